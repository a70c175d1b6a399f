// A 5,000-row list reply decoded into records through CrudUpdate.newfetchDataWithModelAndList against
// the fake backend, against a bare JSON parse of the same body with the same field reads; the two
// run by turns, so that their ratio compares one state of the machine.
#include "support/interleaved_pair.h"

#include "app_fixture.h"
#include "fake_backend.h"
#include "test_await.h"

#include "control/crud/crud.h"

#include "platform/net/http_gateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
constexpr int kRows = 5000;
const char* kKeys[] = {"report_id",         "report_drname",   "report_zone",     "report_class",
                       "report_speciality", "report_products", "report_response", "report_date",
                       "report_user",       "report_note"};

struct Report {
  QString fields[10];
};

Report readReport(const QJsonObject& row) {
  Report report;
  for (int i = 0; i < 10; ++i) {
    const QJsonValue value = row.value(QLatin1String(kKeys[i]));
    if (!value.isString()) throw std::invalid_argument("not a text");
    report.fields[i] = value.toString();
  }
  return report;
}

QByteArray body() {
  QJsonArray rows;
  for (int r = 0; r < kRows; ++r) {
    QJsonObject row;
    for (int i = 0; i < 10; ++i)
      row.insert(QLatin1String(kKeys[i]), QStringLiteral("قيمة %1 value %2").arg(r).arg(i));
    rows.append(row);
  }
  return QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

struct World {
  QByteArray reply = body();
  testing_support::FakeBackend backend;
  std::unique_ptr<testing_support::AppFixture> app;
  World() {
    backend.script("/API2/report/all.php", testing_support::ScriptedReply::json(reply));
    testing_support::AppFixture::Options options;
    options.config.base = backend.baseUrl();
    app = std::make_unique<testing_support::AppFixture>(options);
  }
};

// Runs the event loop until the task is done: QTest's wait polls in 10 ms steps, which would be
// measured as well.
template <class T>
T run(QCoro::Task<T> task) {
  std::optional<T> result;
  QEventLoop loop;
  auto body = [](QCoro::Task<T> t, std::optional<T>* out, QEventLoop* l) -> QCoro::Task<> {
    out->emplace(co_await std::move(t));
    l->quit();
  };
  auto running = body(std::move(task), &result, &loop);
  if (!result) loop.exec();
  return std::move(*result);
}

World* g_world = nullptr;  // made and destroyed inside main, while the application exists

World& world() {
  if (!g_world) g_world = new World;
  return *g_world;
}
}  // namespace

namespace {
// Times `work` in seconds; nothing when it reports a failure.
std::optional<double> timed(const std::function<bool()>& work) {
  QElapsedTimer clock;
  clock.start();
  const bool ok = work();
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  return ok ? std::optional<double>(seconds) : std::nullopt;
}

bool newFetchDecode() {
  World& w = world();
  auto result = run(CrudUpdate(w.app->host())
                        .newfetchDataWithModelAndList<Report>(w.app->host().api("report/all.php"),
                                                              {{"month", "1"}}, readReport));
  return !result.isFailure() && result.value().size() == kRows;
}

bool bareParse() {
  World& w = world();
  // A fresh copy each time, as a reply off the network is.
  const QByteArray body(w.reply.constData(), w.reply.size());
  const QJsonObject object = QJsonDocument::fromJson(body).object();
  const QJsonArray rows = object.value("data").toArray();
  QList<Report> list;
  list.reserve(rows.size());
  for (const QJsonValue& row : rows) list.append(readReport(row.toObject()));
  benchmark::DoNotOptimize(list.size());
  return list.size() == kRows;
}
}  // namespace

// The iteration time is the decode through the request layer; baseline_ms is the bare parse and
// ratio the first over the second (medians).
static void BM_NewFetchDecodeVsBareParse(benchmark::State& state) {
  world();  // the backend and the application, before the first timing
  runInterleaved(
      state, [] { return timed(newFetchDecode); }, [] { return timed(bareParse); });
}
BENCHMARK(BM_NewFetchDecodeVsBareParse)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// Only the exchanges (probe and post) without any decoding, to show where the time goes.
static void BM_ExchangeOnly(benchmark::State& state) {
  World& w = world();
  const QUrl url = w.app->host().api("report/all.php");
  for (auto _ : state) {
    benchmark::DoNotOptimize(run(w.app->host().gateway().probe()));
    benchmark::DoNotOptimize(run(w.app->host().gateway().postForm(url, {{"month", "1"}})).body.size());
  }
}
BENCHMARK(BM_ExchangeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_world;
  return 0;
}
