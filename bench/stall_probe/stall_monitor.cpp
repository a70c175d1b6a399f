#include "stall_monitor.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <ctime>

namespace {
StallMonitor* g_monitor = nullptr;
constexpr size_t kEventsKept = 4;

qint64 threadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The process's resident memory, from the kernel's own account.
// A line of /proc/self/status in MiB ("VmRSS", "RssAnon", "RssFile", "RssShmem").
double statusMiB(const char* field) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "%s: %%lf kB", field);
  double kib = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, pattern, &kib) == 1) break;
  std::fclose(status);
  return kib / 1024;
}

double residentMiB() { return statusMiB("VmRSS"); }

// The heap in use: what a screen that keeps memory after it has gone adds to, whatever the
// allocator holds free.
double heapInUseMiB() {
#if defined(__GLIBC__)
  return double(mallinfo2().uordblks) / (1 << 20);
#else
  return 0;
#endif
}

// Where the resident memory goes: mapped files (libraries, fonts), shared memory (the window's
// buffers), and the heap, split into what is in use and what the allocator holds free.
QString memoryBreakdown() {
  QString text = QStringLiteral("anon=%1 file=%2 shmem=%3")
                     .arg(statusMiB("RssAnon"), 0, 'f', 1)
                     .arg(statusMiB("RssFile"), 0, 'f', 1)
                     .arg(statusMiB("RssShmem"), 0, 'f', 1);
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  text += QStringLiteral(" heap_in_use=%1 heap_free=%2 heap_mmapped=%3")
              .arg(double(heap.uordblks) / (1 << 20), 0, 'f', 1)
              .arg(double(heap.fordblks) / (1 << 20), 0, 'f', 1)
              .arg(double(heap.hblkhd) / (1 << 20), 0, 'f', 1);
  // What giving the free pages back would leave: the part of the heap's free memory still resident.
  malloc_trim(0);
  text += QStringLiteral(" rss_after_trim=%1").arg(residentMiB(), 0, 'f', 1);
#endif
  return text;
}

QString describe(const char* className, const QString& objectName, QEvent::Type type) {
  const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
  QString text = QString::fromLatin1(className);
  if (!objectName.isEmpty()) text += QLatin1Char('(') + objectName + QLatin1Char(')');
  return text + QLatin1Char(' ') +
         (typeName ? QString::fromLatin1(typeName) : QStringLiteral("Event%1").arg(int(type)));
}
}  // namespace

StallMonitor::StallMonitor(int& argc, char** argv, double budgetMs)
    : QApplication(argc, argv), m_budgetMs(budgetMs) {
  g_monitor = this;
  m_clock.start();
}

StallMonitor::~StallMonitor() {
  qInstallMessageHandler(m_previousHandler);
  g_monitor = nullptr;
}

void StallMonitor::start() {
  QLoggingCategory::setFilterRules(QStringLiteral("velmora.steps.debug=true"));
  m_previousHandler = qInstallMessageHandler(&StallMonitor::messageHandler);
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { endBusy(); });
  connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { beginBusy(); });
}

void StallMonitor::beginBusy() {
  if (m_busy) return;
  m_busy = true;
  m_busyStartNs = m_clock.nsecsElapsed();
  m_busyStartCpuNs = threadCpuNs();
  m_current.clear();
  m_currentSteps.clear();
}

void StallMonitor::endBusy() {
  if (!m_busy) return;
  m_busy = false;
  ++m_iterations;
  const double wallMs = double(m_clock.nsecsElapsed() - m_busyStartNs) / 1e6;
  const double cpuMs = double(threadCpuNs() - m_busyStartCpuNs) / 1e6;
  m_longestMs = std::max(m_longestMs, wallMs);
  // Over half the budget of processor time, the turn leaves the frame's own drawing no room.
  const bool overHalfCpu = cpuMs > m_budgetMs / 2;
  const auto stretch = [&] {
    Stall stall;
    stall.atSeconds = double(m_busyStartNs) / 1e9;
    stall.wallMs = wallMs;
    stall.cpuMs = cpuMs;
    stall.phase = m_phase;
    stall.events = m_current;
    stall.steps = m_currentSteps;
    return stall;
  };
  if (m_turnWatcher) m_turnWatcher(stretch());
  // The probe's own screenshots are not the program's, nor the turn that read the memory at the end
  // of a screen (the allocator's account walks every heap).
  if (m_phase.startsWith(QLatin1String("shot ")) || std::exchange(m_probesOwnTurn, false)) return;
  if (overHalfCpu) ++m_overHalfCpu;
  Screen* screen = m_inScreen ? &m_screen : nullptr;
  if (screen) {
    ++screen->iterations;
    screen->longestMs = std::max(screen->longestMs, wallMs);
    if (overHalfCpu) ++screen->overHalfCpu;
  }
  if (wallMs <= m_budgetMs) {
    if (overHalfCpu) m_busyTurns.push_back(stretch());
    return;
  }
  m_stalls.push_back(stretch());
  if (screen) {
    ++screen->over;
    if (m_stalls.back().cpuMs > m_budgetMs) ++screen->overCpu;
  }
}

bool StallMonitor::notify(QObject* receiver, QEvent* event) {
  // Events of other threads (the network's) are not the UI thread's stalls.
  if (m_depth > 0 || QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
  beginBusy();
  // Read before delivery: the receiver may be gone after it.
  const char* className = receiver->metaObject()->className();
  const QEvent::Type type = event->type();
  const QPointer<QObject> alive(receiver);
  const qint64 start = m_clock.nsecsElapsed();
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  };
  bool handled;
  {
    const Depth depth(m_depth);
    handled = QApplication::notify(receiver, event);
  }
  const double ms = double(m_clock.nsecsElapsed() - start) / 1e6;
  if (ms >= 1.0) {
    const auto shorter =
        std::find_if(m_current.begin(), m_current.end(), [ms](const TopEvent& e) { return e.ms < ms; });
    if (m_current.size() < kEventsKept || shorter != m_current.end()) {
      m_current.insert(shorter, {describe(className, alive ? alive->objectName() : QString(), type), ms});
      if (m_current.size() > kEventsKept) m_current.pop_back();
    }
  }
  return handled;
}

void StallMonitor::noteStep(const QString& text) {
  if (m_busy) m_currentSteps.append(text);
}

void StallMonitor::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (g_monitor && context.category && qstrcmp(context.category, "velmora.steps") == 0) {
    // A worker's steps cost the UI thread nothing: only the UI thread's own are the stalls' causes.
    if (QThread::currentThread() == g_monitor->thread()) g_monitor->noteStep(message);
    return;
  }
  if (g_monitor && g_monitor->m_previousHandler) g_monitor->m_previousHandler(type, context, message);
}

void StallMonitor::beginScreen(const QString& session, const QString& platform, const QString& name,
                               int visit) {
  endScreen();
  m_screen = Screen{session, platform, name, visit};
  m_inScreen = true;
}

void StallMonitor::endScreen() {
  if (!m_inScreen) return;
  m_inScreen = false;
  m_probesOwnTurn = m_busy;
  const Screen& screen = m_screen;
  std::printf(
      "screen session=%s platform=%s screen=%s visit=%d iterations=%lld over=%d over_cpu=%d over_cpu8=%d "
      "longest=%.1f rss_mib=%.1f heap_mib=%.1f complete=%d\n",
      qPrintable(screen.session), qPrintable(screen.platform), qPrintable(screen.name), screen.visit,
      screen.iterations, screen.over, screen.overCpu, screen.overHalfCpu, screen.longestMs, residentMiB(),
      heapInUseMiB(), screen.incomplete.isEmpty() ? 1 : 0);
  for (const QString& why : screen.incomplete) std::printf("  gave up: %s\n", qPrintable(why));
  std::fflush(stdout);
}

void StallMonitor::markIncomplete(const QString& why) {
  if (m_inScreen) m_screen.incomplete << why;
}

void StallMonitor::report(const QString& session, const QString& platform) const {
  const auto print = [&](const char* kind, const Stall& stall) {
    QStringList events;
    for (const TopEvent& e : stall.events)
      events << QStringLiteral("%1 %2 ms").arg(e.what).arg(e.ms, 0, 'f', 1);
    std::printf("%s session=%s platform=%s at=%.2fs wall=%.1fms cpu=%.1fms phase=\"%s\"\n  events: %s\n",
                kind, qPrintable(session), qPrintable(platform), stall.atSeconds, stall.wallMs, stall.cpuMs,
                qPrintable(stall.phase), qPrintable(events.join(QStringLiteral("; "))));
    if (!stall.steps.isEmpty())
      std::printf("  steps: %s\n", qPrintable(stall.steps.join(QStringLiteral("; "))));
  };
  int overByCpu = 0;
  for (const Stall& stall : m_stalls) {
    if (stall.cpuMs > m_budgetMs) ++overByCpu;
    print("stall", stall);
  }
  // Listed after the stalls, under a word of their own, so that what counts the stalls is unchanged.
  for (const Stall& turn : m_busyTurns) print("busy", turn);
  std::printf(
      "summary session=%s platform=%s iterations=%lld over=%d over_cpu=%d over_cpu8=%lld longest=%.1f "
      "rss_mib=%.1f\n",
      qPrintable(session), qPrintable(platform), m_iterations, int(m_stalls.size()), overByCpu, m_overHalfCpu,
      m_longestMs, residentMiB());
  std::printf("memory session=%s platform=%s %s\n", qPrintable(session), qPrintable(platform),
              qPrintable(memoryBreakdown()));
  std::fflush(stdout);
}
