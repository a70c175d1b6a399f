// What a column chart costs the UI thread per frame, by its number of points: a chart of one
// user's counts as the analysis page shows it (780 x 380, the labels turned by -80 degrees, long
// names), at 10 to 57,000 categories, from its first show until its columns have grown in and
// then once drawn again whole and once in a strip at its bottom (what a scroll of the page
// exposes).
//
// The iteration time is the median processor time of the UI thread's turns that painted the chart
// while its columns grew (the goal: well under 8 ms, half a frame, whatever the count); beside it
// the first frame, the longest frame, the longest turn of any kind from the show to the end of the
// growth (the layout is made in one of them, or taken from a worker), the repaints once grown, the
// frames drawn in the 1500 ms of growth, and the one-minute load average, on which every figure
// depends.
//
//   bench_column_chart [--benchmark_filter=...]   (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "stall_probe/stall_monitor.h"

#include "platform/widgets/column_chart.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
constexpr double kFrameBudgetMs = 16.0;

double loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().split(' ').value(0).toDouble();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

QList<platform::ChartPoint> points(int count) {
  static const QStringList names{"Dr. Nadia Hassan", "Dr. Omar El-Sayed", "زينب حسن",
                                 "Dr. Bassem Nour",  "أبو الخصيب",        "Dr. Mona Adel",
                                 "Cardiomax 10 mg",  "Neurology"};
  QList<platform::ChartPoint> made;
  made.reserve(count);
  for (int i = 0; i < count; ++i)
    made.append({QStringLiteral("%1 %2").arg(names[i % names.size()]).arg(i), double(1 + (i * 37) % 50)});
  return made;
}

StallMonitor* monitor() { return static_cast<StallMonitor*>(qApp); }

// Counts the chart's paints, so that each turn is known by whether it painted.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct Turn {
  double cpuMs = 0;
  bool painted = false;
  bool growing = false;
};

// The turns from `start` (run from the loop, once it first waits) until `done` holds and two more
// turns have run.
std::vector<Turn> turnsOf(platform::ColumnChart& chart, PaintCounter& counter,
                          const std::function<void()>& start, const std::function<bool()>& done) {
  std::vector<Turn> turns;
  bool armed = false;
  int after = -1;
  monitor()->setTurnWatcher([&](const StallMonitor::Stall& turn) {
    if (!armed) return;
    turns.push_back({turn.cpuMs, counter.paints > 0, chart.isGrowing()});
    counter.paints = 0;
  });
  QEventLoop loop;
  const QMetaObject::Connection watch = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (!armed) {
          armed = true;
          counter.paints = 0;
          QMetaObject::invokeMethod(&loop, start, Qt::QueuedConnection);
          return;
        }
        if (after < 0 && done()) after = 0;
        if (after < 0) return;
        if (++after > 2) {
          loop.quit();
          return;
        }
        QMetaObject::invokeMethod(
            &loop, [] {}, Qt::QueuedConnection);
      });
  loop.exec();
  QObject::disconnect(watch);
  monitor()->setTurnWatcher({});
  return turns;
}

double longestPainting(const std::vector<Turn>& turns) {
  double longest = 0;
  for (const Turn& turn : turns)
    if (turn.painted) longest = std::max(longest, turn.cpuMs);
  return longest;
}

void measure(benchmark::State& state) {
  const QList<platform::ChartPoint> data = points(int(state.range(0)));
  std::vector<double> first, frame, worst, longest, whole, strip, frames, load;
  for (auto _ : state) {
    platform::ColumnChart chart;
    PaintCounter counter;
    chart.installEventFilter(&counter);
    chart.setTitle(QStringLiteral("Items"));
    chart.setPoints(data);
    chart.setLabelAngle(-80);
    chart.resize(780, 380);
    load.push_back(loadAverage());
    bool shown = false;
    const std::vector<Turn> growth = turnsOf(
        chart, counter,
        [&] {
          chart.show();
          shown = true;
        },
        [&] { return shown && !chart.isGrowing(); });
    std::vector<double> growing;
    bool firstSeen = false;
    double longestTurn = 0;
    for (const Turn& turn : growth) {
      longestTurn = std::max(longestTurn, turn.cpuMs);
      if (!turn.painted) continue;
      if (!firstSeen) {
        first.push_back(turn.cpuMs);
        firstSeen = true;
      } else if (turn.growing) {
        growing.push_back(turn.cpuMs);
      }
    }
    if (!firstSeen || growing.empty()) {
      state.SkipWithError("the chart did not paint while it grew");
      return;
    }
    longest.push_back(longestTurn);
    frame.push_back(median(growing));
    worst.push_back(*std::max_element(growing.begin(), growing.end()));
    frames.push_back(double(growing.size()) + 1);
    whole.push_back(longestPainting(turnsOf(
        chart, counter, [&] { chart.update(); }, [] { return true; })));
    strip.push_back(longestPainting(turnsOf(
        chart, counter, [&] { chart.update(QRect(0, chart.height() - 60, chart.width(), 60)); },
        [] { return true; })));
    state.SetIterationTime(frame.back() / 1000.0);
  }
  state.counters["first_frame_cpu_ms"] = median(first);
  state.counters["frame_cpu_ms"] = median(frame);
  state.counters["worst_frame_cpu_ms"] = median(worst);
  state.counters["longest_turn_cpu_ms"] = median(longest);
  state.counters["grown_repaint_cpu_ms"] = median(whole);
  state.counters["strip_repaint_cpu_ms"] = median(strip);
  state.counters["frames"] = median(frames);
  state.counters["load_1min"] = median(load);
}
}  // namespace

static void BM_ColumnChartFrames(benchmark::State& state) { measure(state); }
BENCHMARK(BM_ColumnChartFrames)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(57000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  StallMonitor application(argc, argv, kFrameBudgetMs);
  application.start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
