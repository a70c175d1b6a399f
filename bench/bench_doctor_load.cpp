// The doctor cache with 20,000 doctors: loading them from a reply into "MyBox" end to end (probe,
// post, decode, encode, one transaction), against the box store's own replaceAll of the same
// records; and the report form's doctor search over them, the work of one pause in typing, which
// must stay well under a frame (16.7 ms at 60 Hz).
#include "support/ratio_reporter.h"

#include "app_fixture.h"
#include "fake_backend.h"

#include "control/myservice/my_service.h"
#include "control/report/dailyreport_form_con.h"
#include "model/class/drname_for_test.h"
#include "model/function/lookup_caches.h"

#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
constexpr int kDoctors = 20000;

QByteArray reply() {
  QJsonArray rows;
  for (int i = 0; i < kDoctors; ++i)
    rows.append(QJsonObject{{"survey_id", 100000 + i},
                            {"survey_name", QStringLiteral("د. أحمد محمود %1").arg(i)},
                            {"survey_region", QStringLiteral("Region %1").arg(i % 40)},
                            {"survey_pharmacy", QStringLiteral("Pharmacy %1").arg(i % 300)},
                            {"survey_class", "A+"},
                            {"survey_speciality", "Internal medicine"},
                            {"survey_zone", QStringLiteral("القاهرة")}});
  return QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

struct World {
  testing_support::FakeBackend backend;
  std::unique_ptr<testing_support::AppFixture> app;
  World() {
    backend.script("/API2/report/drname.php", testing_support::ScriptedReply::json(reply()));
    testing_support::AppFixture::Options options;
    options.config.base = backend.baseUrl();
    app = std::make_unique<testing_support::AppFixture>(options);
    auto* prefs = app->host().registry().find<MyService>()->preferences;
    prefs->setString("zone", "Cairo");
    prefs->setString("company", "zorv");
  }
  platform::Box* box() { return app->host().registry().find<MyService>()->boxStore()->box("MyBox"); }
};
World* g_world = nullptr;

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
    if (g_world->box()->size() != kDoctors) state.SkipWithError("the box was not filled");
  }
}
BENCHMARK(BM_LoadDoctorsEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ReplaceAllOnly(benchmark::State& state) {
  QList<QVariant> doctors;
  for (const DrnameForTest& d : g_world->box()->valuesAs<DrnameForTest>()) doctors.append(QVariant::fromValue(d));
  for (auto _ : state) g_world->box()->replaceAll(doctors);
}
BENCHMARK(BM_ReplaceAllOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pharmacy's doctors (about one in thirty match), one doctor by name, and nothing at all.
static void BM_DoctorSearch(benchmark::State& state) {
  static const QStringList queries{QStringLiteral("pharmacy 12"), QStringLiteral("محمود 19999"),
                                   QStringLiteral("nobody")};
  const QString query = queries[state.range(0)];
  qsizetype found = 0;
  for (auto _ : state) {
    const QList<DrnameForTest> matches = DailyReporFormtCon::matchingDoctors(*g_world->box(), query);
    found = matches.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = double(found);
}
BENCHMARK(BM_DoctorSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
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
