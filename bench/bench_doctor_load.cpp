// The doctor cache with the zone of 20,000 doctors the demo backend serves (`--zone-doctors`):
// loading them from its reply into "MyBox" end to end (probe, post, decode, encode, one
// transaction), against the box store's own replaceAll of the same records; and the report form's
// doctor search over them, the work of one pause in typing, which must stay within a frame
// (16.7 ms at 60 Hz): the search alone (over the box read back from its file, as after a restart;
// with the caches warm, and cold as a pause finds them), and the search as the form shows it, from
// the pause to the listed suggestions laid out and painted.
#include "support/doctor_searches.h"
#include "support/ratio_reporter.h"

#include "app_fixture.h"
#include "demo_backend.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "control/report/dailyreport_form_con.h"
#include "model/class/drname_for_test.h"
#include "model/function/doctor_index.h"
#include "model/function/doctor_index_cache.h"
#include "model/function/lookup_caches.h"

#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"

#include "platform/state/router.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/item_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>

namespace {
constexpr int kDoctors = 20000;
constexpr double kFrameMs = 1000.0 / 60.0;
// The zone the stall probe signs into, filled as the demo backend does for `--zone-doctors`.
const QString kZone = QStringLiteral("البصرة");

struct World {
  demo::DemoBackend backend{0, 0};
  std::unique_ptr<testing_support::AppFixture> app;
  // The same box opened again from its file, its values decoded on a worker as after a restart:
  // where the program's doctors come from, and so the memory layout a search walks.
  std::unique_ptr<platform::BoxStore> reopened;
  World() {
    // As the demo backend's `--zone-doctors 20000` does: after the zone's own few doctors.
    demo::DemoData& data = backend.data();
    data.doctors += demo::fixtures::moreDoctors(data.doctors, data.pharmacies, kZone, kDoctors);
    testing_support::AppFixture::Options options;
    options.config.base = backend.baseUrl();
    app = std::make_unique<testing_support::AppFixture>(options);
    auto* prefs = &app->preferences();
    prefs->setString("zone", kZone);
    prefs->setString("company", demo::kTenant);
    prefs->setString("id", "17");
    prefs->setString("username", "Sara Ali");
  }
  platform::BoxStore* store() { return app->host().registry().find<MyService>()->boxStore(); }
  platform::Box* box() { return store()->box("MyBox"); }
  // The doctors as the program reads them after a restart: decoded from the box's file on a
  // worker, then folded on a worker by the index cache.
  std::shared_ptr<const DoctorIndex> restartedIndex() {
    reopened = std::make_unique<platform::BoxStore>(store()->directory());
    reopened->registerAdapter(std::make_unique<DrnameForTestAdapter>());
    platform::Box* doctors = reopened->openBoxInBackground(QStringLiteral("MyBox"));
    testing_support::await(doctors->loaded(), 60000);
    return testing_support::await(DoctorIndexCache::index(DoctorIndexCache::of(*doctors)), 60000);
  }
};
World* g_world = nullptr;

// The stall probe's searches, then the field emptied (the whole zone).
const QStringList& searchQueries() {
  static const QStringList queries = QStringList(doctorSearches()) << QString();
  return queries;
}

void run(QCoro::Task<> task) {
  bool done = false;
  QEventLoop loop;
  auto body = [](QCoro::Task<> t, bool* d, QEventLoop* l) -> QCoro::Task<> {
    co_await std::move(t);
    *d = true;
    l->quit();
  };
  auto running = body(std::move(task), &done, &loop);
  if (!done) loop.exec();
}
}  // namespace

static void BM_LoadDoctorsEndToEnd(benchmark::State& state) {
  for (auto _ : state) {
    run(fetchDrAndStoreInBox(g_world->app->host()));
    if (g_world->box()->size() < kDoctors) state.SkipWithError("the box was not filled");
  }
}
BENCHMARK(BM_LoadDoctorsEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ReplaceAllOnly(benchmark::State& state) {
  QList<QVariant> doctors;
  for (const DrnameForTest& d : g_world->box()->valuesAs<DrnameForTest>())
    doctors.append(QVariant::fromValue(d));
  for (auto _ : state) g_world->box()->replaceAll(doctors);
}
BENCHMARK(BM_ReplaceAllOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stall probe's searches over the zone as a restart reads it: names beginning the whole zone's
// Arabic and Latin halves, a pharmacy's doctors, one doctor by name, nothing at all, one letter that
// most doctors hold (as the first key typed finds it), and the field emptied (the whole zone).
static void BM_DoctorSearch(benchmark::State& state) {
  static const QStringList& queries = searchQueries();
  const QString query = queries[state.range(0)];
  qsizetype found = 0;
  // Folded once when the cache is read, as the form does; each pause only compares, and hands the
  // positions of the matches to the list.
  static const std::shared_ptr<const DoctorIndex> index = g_world->restartedIndex();
  for (auto _ : state) {
    const platform::SharedRows matches = DoctorIndex::matchingRows(index, query);
    found = matches->count();
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = double(found);
}
BENCHMARK(BM_DoctorSearch)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same searches as a pause in typing meets them: between two pauses the program (and the rest
// of the machine) ran for most of a second, so nothing of the index is in the core's caches any
// more. Each round first writes over a block larger than the caches the index could stay in.
static void BM_DoctorSearchCold(benchmark::State& state) {
  static const QStringList& queries = searchQueries();
  const QString query = queries[state.range(0)];
  static const std::shared_ptr<const DoctorIndex> index = g_world->restartedIndex();
  static std::vector<char> elsewhere(size_t(state.range(1)) << 20);
  qsizetype found = 0;
  double worstMs = 0;
  for (auto _ : state) {
    for (size_t at = 0; at < elsewhere.size(); at += 64) elsewhere[at] = char(at + size_t(found));
    QElapsedTimer timer;
    timer.start();
    const platform::SharedRows matches = DoctorIndex::matchingRows(index, query);
    found = matches->count();
    benchmark::DoNotOptimize(found);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1000.0);
    worstMs = qMax(worstMs, ms);
  }
  state.counters["matches"] = double(found);
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_DoctorSearchCold)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {64, 512}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Folding the names and pharmacies of the whole zone, once per content of the cache.
static void BM_DoctorIndexBuild(benchmark::State& state) {
  for (auto _ : state) {
    const DoctorIndex index(*g_world->box());
    benchmark::DoNotOptimize(index.size());
  }
}
BENCHMARK(BM_DoctorIndexBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same searches through the report form's doctor field, from the pause in typing (the debounce
// firing) to the suggestions listed and the window's next frame painted; "" is the field emptied by
// typing, which lists the whole zone. The keystroke itself (its repaint of the field) comes before
// the pause and is not counted.
static void BM_DoctorSearchShown(benchmark::State& state) {
  static const QStringList& queries = searchQueries();
  const QString query = queries[state.range(0)];
  platform::Router& router = g_world->app->router();
  if (router.stackNames() != QStringList{QStringLiteral("/dailyreportform")}) {
    router.offAllNamed(QStringLiteral("/dailyreportform"));
    QTest::qWait(50);
  }
  auto* field = router.currentPage()->findChild<platform::AutocompleteField*>();
  auto* debounce = field ? field->findChild<QTimer*>(QStringLiteral("autocompleteDebounce")) : nullptr;
  if (!debounce) return state.SkipWithError("no doctor search on the form");
  QWidget* window = field->window();
  QLineEdit* editor = field->editor();
  editor->setFocus();
  int answers = 0;
  const QMetaObject::Connection counting = QObject::connect(
      field->suggestions(), &QAbstractItemModel::modelReset, field, [&answers] { ++answers; });
  // While the user types the suggestions stay open, as high as the answer before: the opening and
  // the resizing of the overlay (a repaint of the page under it) come before.
  field->setDebounceMs(0);
  editor->setText(QString());
  if (query.isEmpty())
    QTest::keyClicks(editor, QStringLiteral("a"));
  else
    editor->insert(query);
  QTest::keyClick(editor, query.isEmpty() ? Qt::Key_Backspace : Qt::Key_End);
  while (!field->suggestionsOpen()) QCoreApplication::processEvents();
  QTest::qWait(50);
  double worstMs = 0;
  double totalMs = 0;
  qint64 rounds = 0;
  for (auto _ : state) {
    // The text before the last key, shown without a search; then the last key (or the Backspace
    // that empties the field), which arms the debounce; then its repaint.
    field->setDebounceMs(60000);
    editor->setText(query.isEmpty() ? QStringLiteral("x") : query.chopped(1));
    if (query.isEmpty())
      QTest::keyClick(editor, Qt::Key_Backspace);
    else
      editor->insert(query.right(1));
    QCoreApplication::processEvents();
    window->repaint();  // the keystroke's own frame, before the pause
    const int before = answers;
    QElapsedTimer timer;
    timer.start();
    debounce->setInterval(0);  // the pause ends: the running debounce fires at once
    while (answers == before || !field->suggestionsOpen()) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);  // the next frame
    const double ms = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(ms / 1000.0);
    worstMs = qMax(worstMs, ms);
    totalMs += ms;
    ++rounds;
  }
  QObject::disconnect(counting);
  state.counters["rows"] = field->suggestions()->rowCount();
  state.counters["worst_ms"] = worstMs;
  if (rounds > 0 && totalMs / rounds >= kFrameMs) state.SkipWithError("a pause costs more than a frame");
}
BENCHMARK(BM_DoctorSearchShown)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // A blinking caret repaints the report form's card, whose shadow is costly to draw; that cost is
  // the card's, not the search's, and would land at random in the measured pauses.
  QApplication::setCursorFlashTime(0);
  g_world = new World;
  run(fetchDrAndStoreInBox(g_world->app->host()));  // fills the box once for the replaceAll case
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_LoadDoctorsEndToEnd/real_time", "BM_ReplaceAllOnly/real_time"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  delete g_world;
  return 0;
}
