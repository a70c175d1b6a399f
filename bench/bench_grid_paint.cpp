// What the paint after a page step of the survey's doctor grid costs the UI thread: a region's
// doctors in the grid (its ten columns, the names frozen, a laptop's window), at 5,000 and 57,000
// rows, in the application's theme, names in Arabic and in Latin letters, the other columns repeating their
// texts as a region's doctors do (a class, a speciality, a pharmacy, the zone, the clinic time).
//
// Each iteration steps the rows one page down by the scroll bar, as the stall probe does, and
// counts the processor time of the UI thread while the events that step posted run: the new page
// of rows painted whole. Beside it the same by wall time and the one-minute load average, on which
// every figure depends.
//
// BM_GridWheelEndToEnd goes through a grid of doctors with names of their own (as a region's
// are: thousands of texts no row shares) from its top to its end by the mouse wheel, a notch a
// turn, and gives the longest turn and the turns over 8 ms of processor time: what the grid keeps
// of the texts it wrote is bounded, and what it lets go of must not come in one turn.
//
//   bench_grid_paint [--benchmark_filter=...]   (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "model/class/survey_model.h"
#include "model/survey/survey_data_table.h"
#include "model/theme/apptheme.h"

#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {
double loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().split(' ').value(0).toDouble();
}

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QList<SurveyModel> regionDoctors(int count, bool ownNames = false) {
  static const QStringList arabic{"كرار", "مصطفى", "فاطمة", "سجاد", "رنا", "زهراء", "ليلى", "جعفر"};
  static const QStringList families{"الجبوري", "الموسوي", "الزبيدي", "الساعدي", "التميمي"};
  static const QStringList latin{"Dina", "Layla", "Yousif", "Omar", "Sara", "Ali"};
  static const QStringList latinFamilies{"Jawad", "Hassan", "Saleh", "Kadhim", "Al-Obaidi", "Al-Mousawi"};
  static const QStringList classes{"A+", "A", "B+", "B", "C+", "C", "Z"};
  static const QStringList specialities{"Orthopedics", "Dermatology",      "Neurology",  "Urology",
                                        "Cardiology",  "General Practice", "Gynecology", "Pediatrics"};
  static const QStringList pharmacies{"Ibn Sina Pharmacy", "صيدلية الرحمة"};
  static const QStringList times{"Evening", "Morning", "Full time"};
  static const QStringList offs{"الجمعة", "الجمعة, السبت", "الجمعة, الأربعاء", "الجمعة, الاثنين"};
  static const QStringList statuses{"Extended", "Loyal", "Not prescribing", "Back to us", "Usual"};
  QRandomGenerator random(20261217);
  const auto any = [&random](const QStringList& list) { return list.at(random.bounded(list.size())); };
  QList<SurveyModel> doctors;
  doctors.reserve(count);
  for (int i = 0; i < count; ++i) {
    const bool inArabic = i % 2 == 0;
    const QString name = inArabic ? QStringLiteral("د. ") + any(arabic) + u' ' + any(families)
                                  : QStringLiteral("Dr. ") + any(latin) + u' ' + any(latinFamilies);
    const QString shown = ownNames ? name + u' ' + QString::number(i + 1) : name;
    const QJsonObject json{{"survey_id", i + 1},
                           {"survey_name", shown},
                           {"survey_class", any(classes)},
                           {"survey_speciality", any(specialities)},
                           {"survey_pharmacy", any(pharmacies)},
                           {"survey_region", "الجزائر"},
                           {"survey_zone", "البصرة"},
                           {"survey_day", any(times)},
                           {"survey_off", any(offs)},
                           {"survey_prescribed", any(statuses)},
                           {"survey_notes", "Visited twice, asks for samples"},
                           {"survey_creation", "2026-11-01 10:00:00"}};
    doctors.append(SurveyModel::fromJson(json));
  }
  return doctors;
}

struct Grid {
  explicit Grid(int rows, bool ownNames = false) {
    grid.resize(800, 600);
    grid.setColumns(SurveyDataTable::buildRow());
    grid.setFrozenColumns(1);
    grid.setRows(platform::itemsOf(regionDoctors(rows, ownNames)));
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    QTest::qWait(50);
  }
  // One page down (from the top again at the end): the processor and wall time of what it posted.
  std::pair<double, double> pageStep() {
    QScrollBar* bar = grid.view()->verticalScrollBar();
    if (bar->value() >= bar->maximum()) {
      bar->setValue(0);
      QCoreApplication::processEvents();
    }
    const double before = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    return {threadCpuMs() - before, double(wall.nsecsElapsed()) / 1e6};
  }
  // A notch of the wheel down over the rows, and what it posted: the processor time of it all.
  double wheelNotch() {
    QWidget* viewport = grid.view()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    const double before = threadCpuMs();
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
    QCoreApplication::processEvents();
    return threadCpuMs() - before;
  }
  bool atEnd() const {
    const QScrollBar* bar = grid.view()->verticalScrollBar();
    return bar->value() >= bar->maximum();
  }
  platform::DataGrid grid;
};

void measure(benchmark::State& state) {
  Grid grid(int(state.range(0)));
  std::vector<double> cpu, wall, load;
  for (int warm = 0; warm < 5; ++warm) grid.pageStep();
  for (auto _ : state) {
    load.push_back(loadAverage());
    const auto [cpuMs, wallMs] = grid.pageStep();
    cpu.push_back(cpuMs);
    wall.push_back(wallMs);
    state.SetIterationTime(cpuMs / 1000.0);
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
  };
  state.counters["paint_cpu_ms"] = median(cpu);
  state.counters["worst_cpu_ms"] = cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end());
  state.counters["paint_wall_ms"] = median(wall);
  state.counters["load_1min"] = median(load);
}

void wheelEndToEnd(benchmark::State& state) {
  Grid grid(int(state.range(0)), true);
  std::vector<double> load;
  double longest = 0;
  int turns = 0;
  int over8 = 0;
  for (auto _ : state) {
    grid.grid.view()->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    double total = 0;
    load.push_back(loadAverage());
    while (!grid.atEnd()) {
      const double cpuMs = grid.wheelNotch();
      total += cpuMs;
      longest = std::max(longest, cpuMs);
      over8 += cpuMs > 8 ? 1 : 0;
      ++turns;
    }
    load.push_back(loadAverage());
    state.SetIterationTime(total / 1000.0);
  }
  state.counters["turns"] = turns;
  state.counters["longest_cpu_ms"] = longest;
  state.counters["over8_cpu"] = over8;
  state.counters["load_1min"] = load.empty() ? 0 : *std::max_element(load.begin(), load.end());
}
}  // namespace

static void BM_GridPageStepPaint(benchmark::State& state) { measure(state); }
BENCHMARK(BM_GridPageStepPaint)
    ->Arg(5000)
    ->Arg(57000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

static void BM_GridWheelEndToEnd(benchmark::State& state) { wheelEndToEnd(state); }
BENCHMARK(BM_GridWheelEndToEnd)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The application's style, palette and style sheet, whose fonts the cells are written in.
  AppTheme::apply(AppTheme::lightMode());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
