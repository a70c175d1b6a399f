#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace platform {

class RefreshIndicator;

// A scrolling page that reloads when it is pulled down past its top, as touch screens do, in the
// desktop's ways: dragging the page down with the mouse while it is scrolled to the top, scrolling
// up past the top with a touchpad (or the wheel) on a page that scrolls and was at its top before
// the turn began, or pressing F5 anywhere in its window. A small spinner then shows over the top of
// the page until the asynchronous refresh action has finished; a pull while it runs starts nothing.
// While a dialog or an open list lies over the page, F5 and the pulls do nothing.
//
// A drag that becomes a pull takes the press away from the widget it began on (a button pressed
// there is released outside itself, so it does not click); a press on a text field or a slider
// never becomes a pull.
//
// Object names: "pullToRefresh", "pullToRefreshScroll" (the scroll area), "pullToRefreshIndicator",
// "pullToRefreshWheelRest" (the timer that runs while a wheel turn goes on).
class PullToRefresh : public QWidget {
  Q_OBJECT
 public:
  using Action = std::function<QCoro::Task<>()>;

  explicit PullToRefresh(Action onRefresh, QWidget* parent = nullptr);

  // Shows `content` in the scroll area; the previous content is deleted later.
  void setContent(QWidget* content);
  QWidget* content() const;
  QScrollArea* scrollArea() const { return m_scroll; }
  // A list inside the content that scrolls by itself (a page of a search field over a long list):
  // then the page is at its top when the list is, and the wheel pulls past the list's top.
  void setScrollingList(QAbstractScrollArea* list);
  QWidget* indicator() const;

  // The spinner's arc and the disc behind it.
  void setIndicatorColors(const QColor& arc, const QColor& disc);
  void setStrokeWidth(qreal width);
  qreal strokeWidth() const;
  // How far the page must be pulled (in pixels) before letting go refreshes it.
  void setTriggerDistance(int pixels) { m_trigger = qMax(1, pixels); }
  int triggerDistance() const { return m_trigger; }

  bool isRefreshing() const { return m_refreshing; }
  // Starts the refresh as a pull does; false while one runs (or without an action).
  bool refresh();

 signals:
  void refreshStarted();
  void refreshFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static QCoro::Task<> run(QPointer<PullToRefresh> self, Action action);
  QAbstractScrollArea* scrolled() const;
  bool atTop() const;
  bool scrolls() const;
  bool isOurs(QObject* watched) const;
  bool mouseEvent(QObject* watched, QEvent* event);
  bool wheelEvent(QEvent* event);
  void cancelPressOnTarget();
  void showPull(qreal progress);
  void endPull();
  void finish();
  void place();

  Action m_action;
  QScrollArea* m_scroll;
  QPointer<QAbstractScrollArea> m_list;
  RefreshIndicator* m_indicator;
  int m_trigger = 80;
  bool m_refreshing = false;

  // A press inside the page and what it became.
  bool m_pressed = false;
  bool m_eligible = false;  // it may become a pull
  bool m_pulling = false;
  bool m_cancelling = false;  // our own release, sent to the pressed widget
  QPoint m_pressAt;           // global
  QPointer<QWidget> m_pressTarget;

  // Scrolling past the top, summed while the events keep coming.
  qreal m_overscroll = 0;
  QTimer m_overscrollIdle;        // fires once the wheel has rested: the turn is over
  bool m_wheelTurnSpent = false;  // this turn scrolled the page or refreshed it: it pulls nothing more
};

}  // namespace platform
