// The cost of opening the report form from the home page and of leaving it again, as the tab and
// the app bar's home button do (the whole stack replaced through the real router), per turn of the
// event loop: every iteration from the move until the page is in place and painted, and what the
// named steps inside them took. Signed in as a representative with a cached zone of doctors, at the
// program's default window size (offscreen; `QT_QPA_PLATFORM=xcb` with `DISPLAY` for an X server).
//
// Counted per opening and per leaving, as medians: the longest turn (the figure the user feels: over
// 16 ms a frame is lost), the turn that builds the page, the page's build, its show and the picture
// its transition takes, and the number of turns over 16 ms.
#include "screen_fixture.h"
#include "stall_probe/stall_monitor.h"

#include "platform/state/navigator.h"
#include "platform/state/router.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {
constexpr double kFrameBudgetMs = 16.0;
constexpr int kSettleMs = 150;  // after the page is in place: the deletions and paints it posted

QByteArray doctorList(int count) {
  QByteArray body = R"({"status":"success","data":[)";
  for (int i = 0; i < count; ++i) {
    if (i) body += ',';
    body += QStringLiteral(R"({"survey_id":%1,"survey_name":"Doctor %1","survey_region":"Al-Ashar",)"
                           R"("survey_pharmacy":"Pharmacy %2","survey_class":"A","survey_speciality":)"
                           R"("Cardiology","survey_zone":"Basra"})")
                .arg(i + 1)
                .arg(i % 40)
                .toUtf8();
  }
  return body + "]}";
}

// The event loop's iterations while recording: each busy stretch between two waits, as the stall
// probe's monitor sees it, with the named steps ("velmora.steps") that ran inside it.
class TurnClock {
 public:
  using Turn = StallMonitor::Stall;

  TurnClock() {
    monitor()->setTurnWatcher([this](const Turn& turn) {
      if (m_recording && m_armed) m_turns.push_back(turn);
    });
  }
  ~TurnClock() { monitor()->setTurnWatcher({}); }

  // Runs the event loop from a queued `move` until `done` holds, then `kSettleMs` more; returns the
  // turns it took.
  std::vector<Turn> record(const std::function<void()>& move, const std::function<bool()>& done) {
    // The turns of the move before go, with the room they took (a scroll of 100,000 turns would keep
    // megabytes, counted in the memory once home).
    std::vector<Turn>().swap(m_turns);
    m_recording = true;
    QEventLoop loop;
    QTimer poll;
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (!done()) return;
      poll.stop();
      settle.start(kSettleMs);
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The move is posted once the loop first waits: the stretch under way until then (the
    // benchmark's own code since the last move) is not the move's.
    m_armed = false;
    const QMetaObject::Connection arm =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         [this, &loop, &move, &poll] {
                           if (m_armed) return;
                           m_armed = true;
                           QMetaObject::invokeMethod(&loop, move, Qt::QueuedConnection);
                           poll.start(2);
                         });
    timeout.start(10000);
    loop.exec();
    QObject::disconnect(arm);
    m_recording = false;
    return m_turns;
  }

 private:
  static StallMonitor* monitor() { return static_cast<StallMonitor*>(qApp); }

  bool m_recording = false;
  bool m_armed = false;
  std::vector<Turn> m_turns;
};

struct World {
  std::unique_ptr<testing_support::ScreenFixture> screen;
  std::unique_ptr<TurnClock> clock;
  World() {
    testing_support::ScreenFixture::Options options;
    options.session = {{"username", "Sara Ali"}, {"zone", "Basra"}, {"rule", "0"}};
    options.windowSize = QSize(1100, 760);  // the program's first window
    screen = std::make_unique<testing_support::ScreenFixture>(options);
    screen->backend.script("/API2/report/drname.php", testing_support::ScriptedReply::json(doctorList(2000)));
    screen->backend.script(
        "/API2/report/report_item.php",
        testing_support::ScriptedReply::json(
            R"({"status":"success","data":[{"report_item_name":"Cardiomax 10 mg"},{"report_item_name":"Zorvex"}]})"));
    screen->openAlone(QStringLiteral("/home"));
    QTest::qWait(1500);  // start-up over, the home's first requests answered
    // Once through, so that the caches the form fills are filled and the fonts it uses loaded.
    screen->openAlone(QStringLiteral("/dailyreportform"));
    QTest::qWait(1500);
    screen->openAlone(QStringLiteral("/home"));
    QTest::qWait(800);
    clock = std::make_unique<TurnClock>();
  }
};
World* g_world = nullptr;

World& world() {
  if (!g_world) g_world = new World;
  return *g_world;
}

// The page `route` is on show, in place (its transition over) and painted.
bool inPlace(const char* objectName) {
  platform::Router& router = world().screen->router();
  QWidget* page = router.currentPage();
  return page && page->isVisible() && !router.view()->transition() &&
         (!objectName || page->findChild<QWidget*>(QString::fromLatin1(objectName)) ||
          page->objectName() == QLatin1String(objectName));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// What one move cost: its longest turn, the turn of the build, the named steps, the turns over budget.
struct MoveFigures {
  std::vector<double> longest, buildTurn, overBudget, deleteOld;
  std::map<QString, std::vector<double>> steps;

  void add(const std::vector<TurnClock::Turn>& turns, const QString& route) {
    static const QRegularExpression timed(QStringLiteral("^(.*) ([0-9.]+) ms$"));
    double most = 0, build = 0;
    int over = 0;
    for (const TurnClock::Turn& turn : turns) {
      most = std::max(most, turn.wallMs);
      if (turn.wallMs > kFrameBudgetMs) ++over;
      for (const QString& step : turn.steps) {
        const QRegularExpressionMatch match = timed.match(step);
        if (!match.hasMatch()) continue;
        QString name = match.captured(1);
        if (name.endsWith(route)) name.chop(route.size() + 1);
        steps[name].push_back(match.captured(2).toDouble());
        if (name == QLatin1String("build the page")) build = turn.wallMs;
      }
    }
    // The page it replaced, deleted in a turn of its own.
    double deletion = 0;
    for (const TurnClock::Turn& turn : turns)
      for (const StallMonitor::TopEvent& event : turn.events)
        if (event.what.endsWith(QLatin1String(" DeferredDelete"))) deletion = std::max(deletion, event.ms);
    deleteOld.push_back(deletion);
    longest.push_back(most);
    buildTurn.push_back(build);
    overBudget.push_back(over);
  }

  void report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "_longest_turn_ms"] = median(longest);
    state.counters[prefix + "_worst_turn_ms"] =
        longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    state.counters[prefix + "_build_turn_ms"] = median(buildTurn);
    state.counters[prefix + "_turns_over_16ms"] = median(overBudget);
    state.counters[prefix + "_delete_replaced_ms"] = median(deleteOld);
    for (const auto& [name, values] : steps) {
      if (name == QLatin1String("build the page") || name == QLatin1String("show the page") ||
          name == QLatin1String("take the page's picture") ||
          name == QLatin1String("build the rest of the page"))
        state.counters[prefix + "_" +
                       QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString() + "_ms"] =
            median(values);
    }
  }
};

// With BENCH_TURNS_OVER_MS=N, every turn of a move over N ms goes to the standard error with what
// ran in it, for finding what a long turn holds.
void printTurns(const char* move, const std::vector<TurnClock::Turn>& turns) {
  static const double over = qEnvironmentVariableIsSet("BENCH_TURNS_OVER_MS")
                                 ? qEnvironmentVariable("BENCH_TURNS_OVER_MS").toDouble()
                                 : -1;
  if (over < 0) return;
  for (size_t i = 0; i < turns.size(); ++i) {
    if (turns[i].wallMs <= over) continue;
    QStringList events;
    for (const StallMonitor::TopEvent& event : turns[i].events)
      events << QStringLiteral("%1 %2 ms").arg(event.what).arg(event.ms, 0, 'f', 1);
    std::fprintf(stderr, "%s turn %zu: %.1f ms (cpu %.1f): %s | %s\n", move, i, turns[i].wallMs,
                 turns[i].cpuMs, qPrintable(events.join(QStringLiteral("; "))),
                 qPrintable(turns[i].steps.join(QStringLiteral("; "))));
  }
}

void openAndLeave(benchmark::State& state) {
  World& w = world();
  platform::Router& router = w.screen->router();
  MoveFigures opening, leaving;
  for (auto _ : state) {
    const auto open = w.clock->record([&router] { router.offAllNamed(QStringLiteral("/dailyreportform")); },
                                      [] { return inPlace("doctorSearchField"); });
    const auto leave = w.clock->record([&router] { router.offAllNamed(QStringLiteral("/home")); },
                                       [] { return inPlace("homePage"); });
    printTurns("open", open);
    printTurns("leave", leave);
    opening.add(open, QStringLiteral("/dailyreportform"));
    leaving.add(leave, QStringLiteral("/home"));
    state.SetIterationTime(std::max(opening.longest.back(), leaving.longest.back()) / 1000.0);
  }
  opening.report(state, "open");
  leaving.report(state, "leave");
  const QSize size = w.screen->app->window().size();
  state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
}  // namespace

static void BM_ReportFormOpenAndLeave(benchmark::State& state) { openAndLeave(state); }
BENCHMARK(BM_ReportFormOpenAndLeave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  StallMonitor application(argc, argv, kFrameBudgetMs);
  application.start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_world;
  return 0;
}
