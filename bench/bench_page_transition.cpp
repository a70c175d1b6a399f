// The cost of one frame of a page transition at a large window (1920×1080): the report form
// fading in (the default), the profile sliding in, the personal information fading in for half a
// second. A frame is all the UI thread does from one step of the transition's animation to the
// next (the paint and flush of the window for the first, then the step itself), as the event loop
// runs it, timed by the application object. Every transition of the route table must stay within
// 8 ms a frame.
//
// Counted apart, as medians per transition: the move that opens the page (open_ms: its build and
// first layout), what the transition does after it up to its first step (to_first_step_ms), and
// the frame after its last step, which shows the live page (live_page_ms: the page's own first
// paint).
#include "screen_fixture.h"

#include "platform/state/navigator.h"
#include "platform/state/route_table.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <benchmark/benchmark.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr QSize kLargeWindow{1920, 1080};

// Times every event the application delivers, outermost ones only: the UI thread's busy time.
class BusyTimingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  qint64 busyNs = 0;

  bool notify(QObject* receiver, QEvent* event) override {
    if (m_depth > 0) return QApplication::notify(receiver, event);
    ++m_depth;
    QElapsedTimer clock;
    clock.start();
    const bool handled = QApplication::notify(receiver, event);
    busyNs += clock.nsecsElapsed();
    --m_depth;
    return handled;
  }

 private:
  int m_depth = 0;
};

BusyTimingApplication* timing() { return static_cast<BusyTimingApplication*>(qApp); }

struct World {
  std::unique_ptr<testing_support::ScreenFixture> screen;
  World() {
    testing_support::ScreenFixture::Options options;
    options.windowSize = kLargeWindow;
    screen = std::make_unique<testing_support::ScreenFixture>(options);
    screen->openAlone(QStringLiteral("/home"));
    QTest::qWait(1500);  // start-up over, the home's first requests answered
  }
};
World* g_world = nullptr;

World& world() {
  if (!g_world) g_world = new World;
  return *g_world;
}

void waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The transition's animation: one that runs for the route's duration, wherever the navigator keeps
// it (on the page, or on what it paints in the page's place).
QAbstractAnimation* runningTransition(int durationMs) {
  QWidget* navigator = world().screen->router().view();
  for (QAbstractAnimation* animation : navigator->findChildren<QAbstractAnimation*>())
    if (animation->state() == QAbstractAnimation::Running && animation->duration() == durationMs)
      return animation;
  return nullptr;
}

// Runs the event loop until the transition's animation steps (or ends).
void waitForStep(int durationMs) {
  QAbstractAnimation* animation = runningTransition(durationMs);
  if (!animation) return;
  const QPointer<QAbstractAnimation> watched(animation);
  const int at = animation->currentTime();
  waitUntil([&] {
    return !watched || watched->state() != QAbstractAnimation::Running || watched->currentTime() != at;
  });
}

// Opens `route` over the home page; returns how long the opening move took.
double openOverHome(const QString& route) {
  platform::Router& router = world().screen->router();
  while (router.pageCount() > 1) router.back();
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  // Through the router, not the fixture's open, which waits for a page completed on later turns:
  // those turns are the transition's own (to_first_step_ms).
  platform::spawn("a benchmark's page", router.toNamed(route));
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  return ms;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

double busyMsWhile(const std::function<void()>& work) {
  const qint64 busy = timing()->busyNs;
  work();
  return double(timing()->busyNs - busy) / 1e6;
}

void transitionFrame(benchmark::State& state, const QString& route) {
  const platform::RouteDefinition* definition = world().screen->host().routes().resolve(route);
  if (!definition) {
    state.SkipWithError("no such route");
    return;
  }
  const int duration = definition->durationMs;
  std::vector<double> frames, opens, firstSteps, livePages;
  double longest = 0;
  int transitions = 0;
  // Opens the page and runs up to the first step of its transition (what the transition prepares
  // on the turns after the move, and its first step).
  const auto begin = [&] {
    opens.push_back(openOverHome(route));
    ++transitions;
    bool started = false;
    firstSteps.push_back(busyMsWhile([duration, &started] {
      waitUntil([duration] { return runningTransition(duration) != nullptr; }, 1000);
      started = runningTransition(duration);
      waitForStep(duration);
    }));
    return started;
  };
  for (auto _ : state) {
    // One frame: from just after one step of the animation to just after the next, which holds the
    // paint of the first step and the next step itself.
    double ms = 0;
    while (true) {
      if (!runningTransition(duration) && !begin()) {
        state.SkipWithError("the page entered without a transition");
        return;
      }
      ms = busyMsWhile([duration] { waitForStep(duration); });
      if (runningTransition(duration)) break;
      // That was the last step: what follows shows the live page (its own first paint), apart.
      livePages.push_back(ms + busyMsWhile([] { QTest::qWait(30); }));
    }
    longest = std::max(longest, ms);
    frames.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["longest_frame_ms"] = longest;
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) state.counters["p95_frame_ms"] = frames[frames.size() * 95 / 100];
  state.counters["open_ms"] = median(opens);
  state.counters["to_first_step_ms"] = median(firstSteps);
  state.counters["live_page_ms"] = median(livePages);
  state.counters["transitions"] = transitions;
  const QSize size = world().screen->app->window().size();
  state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
}  // namespace

static void BM_TransitionFrameDefaultFade(benchmark::State& state) {
  transitionFrame(state, QStringLiteral("/dailyreportform"));
}
BENCHMARK(BM_TransitionFrameDefaultFade)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

static void BM_TransitionFrameSlide(benchmark::State& state) {
  transitionFrame(state, QStringLiteral("/profile"));
}
BENCHMARK(BM_TransitionFrameSlide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

static void BM_TransitionFrameLongFade(benchmark::State& state) {
  transitionFrame(state, QStringLiteral("/info"));
}
BENCHMARK(BM_TransitionFrameLongFade)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  BusyTimingApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_world;
  return 0;
}
