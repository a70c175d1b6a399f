// Loading 20,000 doctors from a reply into "MyBox" end to end (probe, post, decode, encode, one
// transaction), against the box store's own replaceAll of the same records.
#include "support/ratio_reporter.h"

#include "app_fixture.h"
#include "fake_backend.h"

#include "control/myservice/my_service.h"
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
