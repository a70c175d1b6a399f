#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
namespace platform {
class SnackbarHost;
}

// The frame of a page: the app bar on top, the body (scrolling when it is taller than the window),
// an optional floating button at the bottom right and an optional bar at the bottom.
//
// The floating button has a strip of its own under the body, so that it never covers the body's
// last line (a grid's summary row, the end of a list); and while a snackbar shows where the
// button would be, the button stands above it.
class PageScaffold : public QWidget {
  Q_OBJECT
 public:
  struct Parts {
    QWidget* appBar = nullptr;
    QWidget* body = nullptr;
    QWidget* floatingButton = nullptr;
    QWidget* bottomBar = nullptr;
    bool scroll = true;
  };
  explicit PageScaffold(Parts parts, QWidget* parent = nullptr);
  QWidget* body() const { return m_body; }
  QWidget* floatingButton() const { return m_floating; }
  // Gives a page built over several turns its floating button with its last part: a control joins
  // the window's Tab order at its end, and the button comes after the body's controls. Once only.
  void setFloatingButton(QWidget* button);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addFloatingStrip();
  void placeFloating();
  void watchSnackbars();
  QWidget* m_body;
  QWidget* m_floating;
  QWidget* m_bottom;
  QWidget* m_content;
  QVBoxLayout* m_column = nullptr;
  QList<QPointer<platform::SnackbarHost>> m_snackbars;
  QPointer<QWidget> m_watchedSnackbar;
};
