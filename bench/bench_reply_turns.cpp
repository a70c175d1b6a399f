// What a large list reply costs the UI thread, per turn of its event loop: a 20 MB reply of 57,000
// rows (the size of the demo's feedback board) fetched through CrudUpdate.newfetchDataWithModelAndList,
// and the same reply through the gateway alone (no decoding). The backend runs on a thread of its
// own, so that its serving is not counted as the client's.
//
// Counted per fetch, as medians over the iterations: the longest turn by the UI thread's own
// processor time (the figure the user feels: over 16 ms a frame is lost), the same by wall time,
// and the turns over 16 ms of processor time. The machine's load (the one-minute average of
// /proc/loadavg) is printed beside every figure: the wall times depend on it.
#include "app_fixture.h"
#include "fake_backend.h"
#include "stall_probe/stall_monitor.h"
#include "support/ui_turns.h"

#include "control/crud/crud.h"

#include "platform/net/http_gateway.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr double kFrameBudgetMs = 16.0;
constexpr int kRows = 57000;

struct Post {
  qint64 id = 0;
  QString title;
  QString body;
};

Post readPost(const QJsonObject& row) {
  Post post;
  post.id = qint64(row.value(QLatin1String("feedback_id")).toDouble());
  post.title = row.value(QLatin1String("feedback_title")).toString();
  post.body = row.value(QLatin1String("feedback_body")).toString();
  return post;
}

// About 350 bytes a row: 20 MB in all.
QByteArray replyBody() {
  QByteArray body = R"({"status":"success","data":[)";
  body.reserve(21 << 20);
  const QByteArray text(250, 'x');
  for (int i = 0; i < kRows; ++i) {
    if (i) body += ',';
    body += R"({"feedback_id":)" + QByteArray::number(i + 1) + R"(,"feedback_title":"Feedback )" +
            QByteArray::number(i) + R"(","feedback_zone":"Basra","feedback_body":")" + text + "\"}";
  }
  return body + "]}";
}

qsizetype g_bodySize = 0;

struct World {
  bench_support::BackendThread backend;
  std::unique_ptr<testing_support::AppFixture> app;
  World() {
    const QByteArray body = replyBody();
    g_bodySize = body.size();
    backend.script(QStringLiteral("/API2/feedback/feedbacks.php"), body);
    testing_support::AppFixture::Options options;
    options.config.base = backend.baseUrl();
    options.config.probeTimeoutMs = 30000;
    options.config.requestInactivityMs = 30000;
    app = std::make_unique<testing_support::AppFixture>(options);
  }
};
World* g_world = nullptr;  // made and destroyed inside main, while the application exists
World& world() {
  if (!g_world) g_world = new World;
  return *g_world;
}

// The fields are made outside the coroutines: GCC 12 mistranslates brace lists inside them.
FormFields fields() { return {{"zone", "Basra"}}; }

// The rows of the last fetch, kept as a screen keeps them: freeing them is not the fetch's cost.
QList<Post> g_kept;

QCoro::Task<bool> fetchRows(AppHost& host) {
  auto result = co_await CrudUpdate(host).newfetchDataWithModelAndList<Post>(
      host.api(QStringLiteral("feedback/feedbacks.php")), fields(), readPost);
  if (result.isFailure()) co_return false;
  g_kept = std::move(result.value());
  co_return g_kept.size() == kRows;
}

QByteArray g_keptBody;

QCoro::Task<bool> postOnly(AppHost& host) {
  platform::HttpReply reply =
      co_await host.gateway().postForm(host.api(QStringLiteral("feedback/feedbacks.php")), fields());
  g_keptBody = std::move(reply.body);
  co_return reply.status == 200 && g_keptBody.size() == g_bodySize;
}

void measure(benchmark::State& state, const char* name, QCoro::Task<bool> (*fetch)(AppHost&)) {
  World& w = world();
  std::vector<double> longestCpu, longestWall, over, count, load;
  for (auto _ : state) {
    load.push_back(bench_support::loadAverage());
    bool ok = false;
    g_kept.clear();
    g_keptBody.clear();
    const std::vector<StallMonitor::Stall> turns =
        bench_support::turnsOf([&w, fetch] { return fetch(w.app->host()); }, &ok);
    if (!ok) {
      state.SkipWithError("the fetch failed");
      return;
    }
    double cpu = 0, wall = 0;
    int slow = 0;
    for (const StallMonitor::Stall& turn : turns) {
      cpu = std::max(cpu, turn.cpuMs);
      wall = std::max(wall, turn.wallMs);
      if (turn.cpuMs > kFrameBudgetMs) ++slow;
    }
    bench_support::printLongTurns(name, turns);
    longestCpu.push_back(cpu);
    longestWall.push_back(wall);
    over.push_back(slow);
    count.push_back(double(turns.size()));
    state.SetIterationTime(cpu / 1000.0);
  }
  state.counters["longest_turn_cpu_ms"] = bench_support::median(longestCpu);
  state.counters["worst_turn_cpu_ms"] = *std::max_element(longestCpu.begin(), longestCpu.end());
  state.counters["longest_turn_wall_ms"] = bench_support::median(longestWall);
  state.counters["turns_over_16ms_cpu"] = bench_support::median(over);
  state.counters["turns"] = bench_support::median(count);
  state.counters["load_1min"] = bench_support::median(load);
  state.counters["body_mib"] = double(g_bodySize) / (1 << 20);
}
}  // namespace

// The iteration time is the longest turn's processor time.
static void BM_ListReply20MB(benchmark::State& state) { measure(state, "list", &fetchRows); }
BENCHMARK(BM_ListReply20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

static void BM_GatewayReply20MB(benchmark::State& state) { measure(state, "gateway", &postOnly); }
BENCHMARK(BM_GatewayReply20MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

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
