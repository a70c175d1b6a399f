#pragma once

#include "platform/state/route_table.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class PageTransition;
class SnackbarHost;

// The surface a router draws on: its pages one above the other (only the top one shown), the
// dialogs above them, each over a dimmed barrier, and the snackbars above everything.
class Navigator : public QWidget {
  Q_OBJECT
 public:
  explicit Navigator(QWidget* parent = nullptr);
  // A router kept as this widget's child goes first, while the pages it removes still exist.
  ~Navigator() override;

  SnackbarHost* snackbars() const { return m_snackbars; }

  // Shows the page on top, entering as `transition` says (not while this widget is hidden, nor for
  // a duration of 0); the page below is hidden at once. The page on top holds the focus once it is
  // in place, unless a dialog is open over it.
  void addPage(QWidget* page, Transition transition, int durationMs);
  // Takes the page away (deleted later) and shows the one below.
  void removePage(QWidget* page);
  void addDialogLayer(QWidget* layer);
  void removeDialogLayer(QWidget* layer);

  QWidget* topPage() const;
  // The page entering now, if one is.
  PageTransition* transition() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void restack();
  void animateIn(QWidget* page, Transition transition, int durationMs);
  // Puts an entering page in place at once.
  void finishTransition();
  void focusPage(QWidget* page);

  QList<QPointer<QWidget>> m_pages;
  QList<QPointer<QWidget>> m_layers;
  SnackbarHost* m_snackbars;
  QPointer<PageTransition> m_transition;
  bool m_hadPage = false;
};

}  // namespace platform
