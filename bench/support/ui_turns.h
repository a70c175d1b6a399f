#pragma once

// What the benchmarks that count the UI thread's turns share: a fake backend on a thread of its own
// (its serving is not the client's work), the turns a task takes, and the machine's load.
#include "fake_backend.h"
#include "stall_probe/stall_monitor.h"

#include <QAbstractEventDispatcher>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace bench_support {

// The one-minute load average of /proc/loadavg: the figures depend on it.
inline double loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().split(' ').value(0).toDouble();
}

// The backend on a thread of its own; made, scripted and destroyed there.
class BackendThread {
 public:
  BackendThread() {
    m_thread.start();
    m_context.moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        &m_context, [this] { m_backend = new testing_support::FakeBackend; }, Qt::BlockingQueuedConnection);
  }
  ~BackendThread() {
    QMetaObject::invokeMethod(
        &m_context, [this] { delete m_backend; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
  }
  void script(const QString& path, const QByteArray& body) {
    QMetaObject::invokeMethod(
        &m_context,
        [this, path, body] { m_backend->script(path, testing_support::ScriptedReply::json(body)); },
        Qt::BlockingQueuedConnection);
  }
  QUrl baseUrl() const { return m_backend->baseUrl(); }

 private:
  QThread m_thread;
  QObject m_context;
  testing_support::FakeBackend* m_backend = nullptr;
};

inline StallMonitor* monitor() { return static_cast<StallMonitor*>(qApp); }

// Runs the event loop until the task that `start` makes is done, keeping every turn it took. The
// task starts from the loop once it first waits: the stretch under way until then (the benchmark's
// own code) is not the task's.
inline std::vector<StallMonitor::Stall> turnsOf(const std::function<QCoro::Task<bool>()>& start, bool* ok) {
  std::vector<StallMonitor::Stall> turns;
  bool armed = false;
  monitor()->setTurnWatcher([&turns, &armed](const StallMonitor::Stall& turn) {
    if (armed) turns.push_back(turn);
  });
  QEventLoop loop;
  bool done = false;
  auto body = [](QCoro::Task<bool> t, bool* finished, bool* good, QEventLoop* l) -> QCoro::Task<> {
    try {
      *good = co_await std::move(t);
    } catch (...) {
      *good = false;
    }
    *finished = true;
    l->quit();
  };
  std::optional<QCoro::Task<>> running;
  const QMetaObject::Connection arm = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (armed) return;
        armed = true;
        QMetaObject::invokeMethod(
            &loop, [&] { running.emplace(body(start(), &done, ok, &loop)); }, Qt::QueuedConnection);
      });
  loop.exec();
  QObject::disconnect(arm);
  monitor()->setTurnWatcher({});
  return turns;
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// With BENCH_TURNS_OVER_MS=N, every turn over N ms of processor time goes to the standard error
// with the longest events inside it, for finding what a long turn holds.
inline void printLongTurns(const char* what, const std::vector<StallMonitor::Stall>& turns) {
  static const double over = qEnvironmentVariableIsSet("BENCH_TURNS_OVER_MS")
                                 ? qEnvironmentVariable("BENCH_TURNS_OVER_MS").toDouble()
                                 : -1;
  if (over < 0) return;
  for (size_t i = 0; i < turns.size(); ++i) {
    if (turns[i].cpuMs <= over) continue;
    QStringList events;
    for (const StallMonitor::TopEvent& event : turns[i].events)
      events << QStringLiteral("%1 %2 ms").arg(event.what).arg(event.ms, 0, 'f', 1);
    std::fprintf(stderr, "%s turn %zu of %zu: cpu %.1f ms (wall %.1f): %s\n", what, i, turns.size(),
                 turns[i].cpuMs, turns[i].wallMs, qPrintable(events.join(QStringLiteral("; "))));
  }
}
}  // namespace bench_support
