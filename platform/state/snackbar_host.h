#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

class SnackbarHost;

// One snackbar: what it says, where and for how long it shows, and (optionally) how it looks.
struct SnackbarRequest {
  QString title;
  QString message;
  int durationMs = 3000;
  Qt::Edge position = Qt::TopEdge;  // top or bottom of the window
  int margin = 10;                  // from the window's sides and its top or bottom edge
  // Builds the snackbar's widget; the host positions it. Without one, a plain snackbar is drawn.
  std::function<QWidget*(SnackbarHost&)> build;
  // The page on top when it was raised (the host notes it).
  QPointer<QWidget> page = {};
};

// Shows snackbars one at a time, inside the host widget, in the order they were raised: one raised
// while another shows waits until that one closes (by its own button or its time running out). A
// snackbar tells about the page that was on top when it was raised: once another page is on top
// (one opened over it, or the page closed), it closes, and the waiting ones of that page go. A page
// replaced by another (the stack replaced at the end of the start-up, after a sign-out) hands them
// on to the page that takes its place: the move is the outcome they tell of.
class SnackbarHost : public QObject {
  Q_OBJECT
 public:
  explicit SnackbarHost(QWidget* host);

  void show(SnackbarRequest request);
  // Closes the snackbar on screen; the next waiting one follows. False when none shows.
  bool closeCurrent();
  // Dismisses the one on screen and every waiting one.
  void closeAll();

  bool isShowing() const { return m_current.has_value(); }
  const SnackbarRequest* current() const { return m_current ? &*m_current : nullptr; }
  QWidget* currentWidget() const { return m_widget; }
  const QList<SnackbarRequest>& waiting() const { return m_waiting; }

  // Keeps the widget in place as the host is resized.
  void relayout();
  // The page now on top (the navigator tells); null when none is.
  void setPage(QWidget* page);
  // Between the two, the pages change as one replacement: what shows stays, for the page on top
  // at the end (the router's replacing moves).
  void beginHandover();
  void endHandover();

 signals:
  void changed();

 private:
  void showNext();
  QWidget* buildPlain(const SnackbarRequest& request);

  QWidget* m_host;
  QPointer<QWidget> m_page;
  int m_handovers = 0;
  std::optional<SnackbarRequest> m_current;
  QPointer<QWidget> m_widget;
  QList<SnackbarRequest> m_waiting;
  QTimer m_timer;
};

}  // namespace platform
