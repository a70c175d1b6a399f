#pragma once

#include "platform/state/route_table.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace platform {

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

  void addPage(QWidget* page, Transition transition, int durationMs);
  // Takes the page away (deleted later) and shows the one below.
  void removePage(QWidget* page);
  void addDialogLayer(QWidget* layer);
  void removeDialogLayer(QWidget* layer);

  QWidget* topPage() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void restack();
  void animateIn(QWidget* page, Transition transition, int durationMs);

  QList<QPointer<QWidget>> m_pages;
  QList<QPointer<QWidget>> m_layers;
  SnackbarHost* m_snackbars;
};

}  // namespace platform
