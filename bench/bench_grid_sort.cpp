// Sorting a 10,000-row data grid by a text column, with the view brought up to date, against a
// plain std::stable_sort of the same rows by the same column with a collator compare per
// comparison. The grid's sort must stay under one frame (16 ms).
#include "support/ratio_reporter.h"

#include "platform/widgets/data_grid.h"

#include <QApplication>
#include <QCollator>
#include <QRandomGenerator>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace {
constexpr int kRows = 10000;
constexpr double kBudgetMs = 16.0;

QVariant field(const QVariant& record, const char* key) { return record.toMap().value(QLatin1String(key)); }

// Names as the backend sends them: mixed case, accents, many repeats of a first name.
QVariantList makeRows() {
  const QStringList first{"Ahmed", "nadia", "Omar",    "Émile", "bassem",
                          "Mona",  "Sara",  "Youssef", "Hala",  "karim"};
  const QStringList syllables{"al", "ma", "Sa", "ri", "No", "ur", "fa", "zy", "El", "dé", "ka", "mil"};
  QRandomGenerator random(20240611);
  QVariantList rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    QString last;
    const int parts = 2 + int(random.bounded(3));
    for (int p = 0; p < parts; ++p) last += syllables[random.bounded(syllables.size())];
    const QString name = QStringLiteral("Dr. %1 %2").arg(first[random.bounded(first.size())], last);
    rows.append(QVariantMap{{"name", name},
                            {"city", QStringLiteral("City %1").arg(random.bounded(40))},
                            {"count", int(random.bounded(500))}});
  }
  return rows;
}

const QVariantList& rows() {
  static const QVariantList r = makeRows();
  return r;
}

std::unique_ptr<platform::DataGrid> makeGrid() {
  auto grid = std::make_unique<platform::DataGrid>();
  grid->setColumns({
      {"Name", [](const QVariant& r) { return field(r, "name"); }},
      {"City", [](const QVariant& r) { return field(r, "city"); }},
      {"Count", [](const QVariant& r) { return field(r, "count"); }, true},
  });
  grid->setRows(rows());
  grid->resize(1000, 700);
  grid->show();
  QCoreApplication::processEvents();
  return grid;
}

// The sort, then the view's pending layout and paint.
void sortAndShow(platform::DataGrid& grid, Qt::SortOrder order) {
  grid.sortByColumn(0, order);
  QCoreApplication::processEvents();
}
}  // namespace

// Keys already built: each further header tap.
static void BM_GridSortByText(benchmark::State& state) {
  auto grid = makeGrid();
  sortAndShow(*grid, Qt::AscendingOrder);
  bool descending = true;
  for (auto _ : state) {
    sortAndShow(*grid, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    descending = !descending;
  }
}
BENCHMARK(BM_GridSortByText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model alone: the stable sort on cached keys and the persistent indexes.
static void BM_GridModelSortByText(benchmark::State& state) {
  auto grid = makeGrid();
  sortAndShow(*grid, Qt::AscendingOrder);
  bool descending = true;
  for (auto _ : state) {
    grid->model()->sort(0, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    descending = !descending;
  }
}
BENCHMARK(BM_GridModelSortByText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first tap after new rows arrived: the collation keys of the column are built as well.
static void BM_GridFirstSortByText(benchmark::State& state) {
  auto grid = makeGrid();
  for (auto _ : state) {
    state.PauseTiming();
    grid->setRows(rows());
    QCoreApplication::processEvents();
    state.ResumeTiming();
    sortAndShow(*grid, Qt::AscendingOrder);
  }
}
BENCHMARK(BM_GridFirstSortByText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows by the same column, comparing the strings with the same collator each time.
static void BM_StableSortCollator(benchmark::State& state) {
  QStringList names;
  for (const QVariant& r : rows()) names << field(r, "name").toString();
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<int> order(names.size());
  for (auto _ : state) {
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(names[a], names[b]) < 0; });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_StableSortCollator)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// Also says whether the grid's sorts kept within the frame.
class BudgetReporter : public RatioReporter {
 public:
  using RatioReporter::RatioReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    // As the ratios: the median of repetitions when there are some, else the one run.
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (name.rfind("BM_Grid", 0) != 0) continue;
      if (run.run_type == Run::RT_Iteration && !m_medians.count(name))
        m_gridMs[name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        m_medians.insert(name);
        m_gridMs[name] = run.GetAdjustedRealTime();  // in the benchmark's unit, milliseconds
      }
    }
  }
  void Finalize() override {
    RatioReporter::Finalize();
    for (const auto& [name, ms] : m_gridMs) {
      std::printf("%s: %.3f ms, %s the %.0f ms budget\n", name.c_str(), ms,
                  ms < kBudgetMs ? "within" : "OVER", kBudgetMs);
      if (ms >= kBudgetMs) m_over = true;
    }
  }
  bool over() const { return m_over; }

 private:
  std::map<std::string, double> m_gridMs;
  std::set<std::string> m_medians;
  bool m_over = false;
};
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  BudgetReporter reporter({{"BM_GridSortByText/real_time", "BM_StableSortCollator/real_time"},
                           {"BM_GridFirstSortByText/real_time", "BM_StableSortCollator/real_time"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.over() ? 1 : 0;
}
