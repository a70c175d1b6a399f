// What a header tap on the report grid costs the UI thread, per turn of its event loop: the month's
// reports in the report database's grid (its fifteen columns, the timestamps frozen, the summary
// row, a laptop's window), at 100, 10,000 and 57,000 rows (the longest month of a large zone).
//
// Counted from the tap on "Dr Name" until the rows show the order and the grid has been painted:
// the first tap after the rows came (the column's collation keys are built then), and the next one
// (the order reversed, the keys built already). The iteration time is the longest turn's processor
// time on the UI thread (the goal: 8 ms, half a frame); beside it the same by wall time, the turns
// the move took, and the one-minute load average, on which every figure depends.
//
//   bench_grid_sort [--benchmark_filter=...]   (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "stall_probe/stall_monitor.h"

#include "control/report/database_by_date_table.h"

#include "platform/widgets/data_grid.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {
constexpr double kFrameBudgetMs = 16.0;
constexpr int kNameColumn = 2;  // "Dr Name"

double loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().split(' ').value(0).toDouble();
}

// Report rows as the backend sends them over a month; about one in nine entered late.
QList<DailyReportModel> monthReports(int count) {
  static const QStringList classes{"A+", "A", "B", "C"};
  static const QStringList specialities{"Cardiology", "Internal Medicine", "Pediatrics", "Dermatology",
                                        "Neurology",  "Orthopedics",       "ENT",        "Gynecology"};
  static const QStringList products{"Zorvex", "Cardiomax 10 mg", "Neurofen", "Dermacalm", "Pedisol"};
  static const QStringList responses{"Reminder", "Positive", "Negative", "Need more follow-up"};
  static const QStringList first{"Ahmed", "nadia", "Omar", "Émile", "bassem", "Mona", "Sara", "Youssef"};
  QRandomGenerator random(20261217);
  const QDate start(2026, 11, 1);
  QList<DailyReportModel> reports;
  reports.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QDate day = start.addDays(random.bounded(30));
    const QDate entered = i % 9 == 0 ? day.addDays(1 + random.bounded(2)) : day;
    const QString time = QStringLiteral("%1:%2:00")
                             .arg(8 + random.bounded(10), 2, 10, QChar('0'))
                             .arg(random.bounded(60), 2, 10, QChar('0'));
    const QJsonObject row{
        {"report_id", i + 1},
        {"dr_id", 1000 + random.bounded(5000)},
        {"report_timestamp", entered.toString("yyyy-MM-dd") + QLatin1Char(' ') + time},
        {"report_fieldate", day.toString("yyyy-MM-dd")},
        {"report_drname",
         QStringLiteral("Dr. %1 %2").arg(first[random.bounded(first.size())]).arg(random.bounded(5000))},
        {"report_class", classes[random.bounded(classes.size())]},
        {"report_speciality", specialities[random.bounded(specialities.size())]},
        {"report_pharmacy", QStringLiteral("Pharmacy %1").arg(random.bounded(200))},
        {"report_region", QStringLiteral("Region %1").arg(random.bounded(30))},
        {"report_zone", "Basra"},
        {"report_sequence", QStringLiteral("%1 times").arg(1 + random.bounded(4))},
        {"report_items", products[random.bounded(products.size())]},
        {"report_responses", responses[random.bounded(responses.size())]},
        {"report_visited", "Alone"},
        {"report_needs", "None"},
        {"report_issue_description", ""},
        {"report_note", "Samples"},
        {"users_id", 1 + random.bounded(3)},
        {"report_usersname", "Sara Ali"},
    };
    reports.append(DailyReportModel::fromJson(row));
  }
  return reports;
}

LateEntrySettings settings() { return LateEntrySettings{}; }

const DatabaseByDateTable& table(int rows) {
  static std::map<int, std::unique_ptr<DatabaseByDateTable>> tables;
  std::unique_ptr<DatabaseByDateTable>& made = tables[rows];
  if (!made) made = std::make_unique<DatabaseByDateTable>(monthReports(rows), &settings);
  return *made;
}

StallMonitor* monitor() { return static_cast<StallMonitor*>(qApp); }

// The turns from `start` (run from the loop, once it first waits) until `done` holds and the turns
// that follows have run: the paint and the delayed layout the change posted.
std::vector<StallMonitor::Stall> turnsOf(const std::function<void()>& start,
                                         const std::function<bool()>& done) {
  std::vector<StallMonitor::Stall> turns;
  bool armed = false;
  int after = -1;  // turns run since `done` held
  monitor()->setTurnWatcher([&](const StallMonitor::Stall& turn) {
    if (armed) turns.push_back(turn);
  });
  QEventLoop loop;
  const QMetaObject::Connection watch = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (!armed) {
          armed = true;
          QMetaObject::invokeMethod(&loop, start, Qt::QueuedConnection);
          return;
        }
        if (after < 0 && done()) after = 0;
        if (after < 0) return;  // waits for the worker, or for what the tap posted
        if (++after > 2) {
          loop.quit();
          return;
        }
        // Nothing else may be posted: a turn of its own keeps the loop going to the next check.
        QMetaObject::invokeMethod(
            &loop, [] {}, Qt::QueuedConnection);
      });
  loop.exec();
  QObject::disconnect(watch);
  monitor()->setTurnWatcher({});
  return turns;
}

// Runs the loop until what is posted has run.
void settle() {
  turnsOf([] {}, [] { return true; });
}

struct Grid {
  explicit Grid(int rows) : rowCount(rows) {
    grid.setSummaryRows({DatabaseByDateTable::summaryRow()});
    grid.setFrozenColumns(1);
    grid.resize(1200, 800);
    grid.show();
    grid.setColumns(table(rows).buildRow());
    settle();
  }
  // The month's rows again, in the server's order: the keys go with the old ones.
  void fresh() {
    grid.setRows(table(rowCount).gridRows);
    settle();
  }
  // A tap on the header, until the rows show its order.
  std::vector<StallMonitor::Stall> tap() {
    int layouts = 0;
    const QMetaObject::Connection counting =
        QObject::connect(grid.model(), &QAbstractItemModel::layoutChanged, &grid, [&layouts] { ++layouts; });
    QHeaderView* header = grid.view()->horizontalHeader();
    const std::vector<StallMonitor::Stall> turns =
        turnsOf([header] { emit header->sectionClicked(kNameColumn); }, [&layouts] { return layouts > 0; });
    QObject::disconnect(counting);
    return turns;
  }
  int rowCount;
  platform::DataGrid grid;
};

void report(benchmark::State& state, std::vector<double>& cpu, std::vector<double>& wall,
            std::vector<double>& turns, std::vector<double>& load) {
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
  };
  state.counters["longest_turn_cpu_ms"] = median(cpu);
  state.counters["worst_turn_cpu_ms"] = cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end());
  state.counters["longest_turn_wall_ms"] = median(wall);
  state.counters["turns"] = median(turns);
  state.counters["load_1min"] = median(load);
}

void measure(benchmark::State& state, bool reversal) {
  Grid grid(int(state.range(0)));
  std::vector<double> cpu, wall, turns, load;
  for (auto _ : state) {
    grid.fresh();
    if (reversal) grid.tap();
    load.push_back(loadAverage());
    const std::vector<StallMonitor::Stall> taken = grid.tap();
    const bool ascending = grid.grid.sortOrder() == Qt::AscendingOrder;
    if (grid.grid.sortColumn() != kNameColumn || ascending == reversal) {
      state.SkipWithError("the grid is not in the order tapped");
      return;
    }
    double longestCpu = 0, longestWall = 0;
    for (const StallMonitor::Stall& turn : taken) {
      longestCpu = std::max(longestCpu, turn.cpuMs);
      longestWall = std::max(longestWall, turn.wallMs);
    }
    cpu.push_back(longestCpu);
    wall.push_back(longestWall);
    turns.push_back(double(taken.size()));
    state.SetIterationTime(longestCpu / 1000.0);
  }
  report(state, cpu, wall, turns, load);
}
}  // namespace

// The first tap after the rows came: the keys of "Dr Name" are built, then the rows sorted.
static void BM_GridFirstTap(benchmark::State& state) { measure(state, false); }
BENCHMARK(BM_GridFirstTap)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(57000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

// The second tap on the same header: the order reversed with the keys already built.
static void BM_GridReversal(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_GridReversal)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(57000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  StallMonitor application(argc, argv, kFrameBudgetMs);
  application.start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
