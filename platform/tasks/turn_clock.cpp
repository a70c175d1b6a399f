/*
 * Times and numbers the event loop's turns through one event filter on the application. The
 * dispatcher's aboutToBlock sets a flag; the next event seen clears it, raises the number and
 * restarts the timer. Both readings come from that one shared clock.
 */
#include "platform/tasks/turn_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace platform {

namespace {
// Sees every event the application delivers: the first one after the loop's wait starts the turn.
class TurnClock : public QObject {
 public:
  TurnClock() {
    m_sinceFirstEvent.start();
    QCoreApplication::instance()->installEventFilter(this);
  }

  double elapsedMs() {
    watchDispatcher();
    // A wait flagged with no event seen since means the last turn is over, so its time must not
    // count.
    if (thread()->loopLevel() == 0 || m_waited) return 0;
    return double(m_sinceFirstEvent.nsecsElapsed()) / 1e6;
  }

  quint64 number() {
    watchDispatcher();
    return m_turn;
  }

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    if (m_waited) {
      m_waited = false;
      ++m_turn;
      m_sinceFirstEvent.start();
    }
    // False lets the event go on to its receiver.
    return false;
  }

 private:
  void watchDispatcher() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    // Connects only when the dispatcher differs from the last one seen, so repeated readings add
    // no second connection.
    if (dispatcher == m_dispatcher) return;
    m_dispatcher = dispatcher;
    if (dispatcher)
      connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_waited = true; });
  }

  QElapsedTimer m_sinceFirstEvent;
  QPointer<QAbstractEventDispatcher> m_dispatcher;
  bool m_waited = false;
  quint64 m_turn = 0;
};

TurnClock* theClock() {
  if (!QCoreApplication::instance()) return nullptr;
  // Made on first use, with the application it watches, and gone with it.
  static QPointer<TurnClock> clock;
  if (!clock) {
    clock = new TurnClock;
    clock->setParent(QCoreApplication::instance());
  }
  return clock;
}
}  // namespace

double turnElapsedMs() {
  TurnClock* clock = theClock();
  return clock ? clock->elapsedMs() : 0;
}

quint64 turnNumber() {
  TurnClock* clock = theClock();
  return clock ? clock->number() : 0;
}

}  // namespace platform
