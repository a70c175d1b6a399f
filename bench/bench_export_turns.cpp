// What the export of 10,000 detailed invoice rows to "Invoices.xlsx" costs the UI thread, per turn
// of its event loop: from the tap on "Export" (ExportCon.generateExcelFromApi) until the workbook
// has been written and handed to the desktop, the rows coming from a backend on a thread of its own.
//
// Counted per export, as medians over the iterations: the longest turn by the UI thread's own
// processor time (over 16 ms a frame is lost), the same by wall time, the turns over 16 ms of
// processor time, and the one-minute load average beside them.
#include "app_fixture.h"
#include "stall_probe/stall_monitor.h"
#include "support/ui_turns.h"

#include "control/drug_store/export_con.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <memory>

namespace {
constexpr double kFrameBudgetMs = 16.0;
constexpr int kRows = 10000;

QByteArray invoices() {
  QByteArray body = R"({"status":"success","data":[)";
  for (int i = 0; i < kRows; ++i) {
    if (i) body += ',';
    body += QStringLiteral(
                R"({"invoice_id":%1,"pharmacy_name":"صيدلية النور %2","name":"Velocor %3 mg","quantity":%4,)"
                R"("bounce":%5,"alternative":"","pharmacy_region":"العشار","pharmacy_zone":"البصرة",)"
                R"("pharmacy_no":"07701234567","pharmacy_adress":"البصرة / العشار / قرب المستشفى الجمهوري",)"
                R"("invoice_drugstore_name":"مذخر الخليج-%1","invoice_approve1":"Approved By - Omar Hadi",)"
                R"("invoice_approve2":"Pending"})")
                .arg(1000 + i)
                .arg(i % 300)
                .arg(i % 40)
                .arg(i % 50)
                .arg(i % 7)
                .toUtf8();
  }
  return body + "]}";
}

struct World {
  bench_support::BackendThread backend;
  std::unique_ptr<testing_support::AppFixture> app;
  std::unique_ptr<ExportCon> con;
  QString opened;
  World() {
    backend.script(QStringLiteral("/API2/drug_store/export/export_by_all.php"), invoices());
    testing_support::AppFixture::Options options;
    options.config.base = backend.baseUrl();
    options.config.probeTimeoutMs = 30000;
    options.config.requestInactivityMs = 30000;
    app = std::make_unique<testing_support::AppFixture>(options);
    app->testEngine().channels().setHandler(
        engine::plugin_channels::kOpenFile,
        [this](const QString&, const QVariant& arguments, const engine::ChannelReply& reply) {
          opened = arguments.toMap().value(QStringLiteral("path")).toString();
          reply.success(QVariantMap{{QStringLiteral("type"), QStringLiteral("done")}});
        });
    con = std::make_unique<ExportCon>(app->host());
    con->onInit();
    con->zoneText.setText(QStringLiteral("البصرة"));
    con->setDateRange(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-15"));
  }
};
World* g_world = nullptr;  // made and destroyed inside main, while the application exists
World& world() {
  if (!g_world) g_world = new World;
  return *g_world;
}

QCoro::Task<bool> exportOnce(World& w) {
  w.opened.clear();
  co_await w.con->generateExcelFromApi();
  co_return !w.opened.isEmpty() && QFileInfo(w.opened).size() > 0 && w.con->progress.get() == 100.0;
}
}  // namespace

// The iteration time is the longest turn's processor time.
static void BM_ExportTenThousandInvoices(benchmark::State& state) {
  World& w = world();
  std::vector<double> longestCpu, longestWall, over, load;
  for (auto _ : state) {
    load.push_back(bench_support::loadAverage());
    bool ok = false;
    const std::vector<StallMonitor::Stall> turns =
        bench_support::turnsOf([&w] { return exportOnce(w); }, &ok);
    if (!ok) {
      state.SkipWithError("the export failed");
      return;
    }
    double cpu = 0, wall = 0;
    int slow = 0;
    for (const StallMonitor::Stall& turn : turns) {
      cpu = std::max(cpu, turn.cpuMs);
      wall = std::max(wall, turn.wallMs);
      if (turn.cpuMs > kFrameBudgetMs) ++slow;
    }
    bench_support::printLongTurns("export", turns);
    longestCpu.push_back(cpu);
    longestWall.push_back(wall);
    over.push_back(slow);
    state.SetIterationTime(cpu / 1000.0);
  }
  state.counters["longest_turn_cpu_ms"] = bench_support::median(longestCpu);
  state.counters["worst_turn_cpu_ms"] = *std::max_element(longestCpu.begin(), longestCpu.end());
  state.counters["longest_turn_wall_ms"] = bench_support::median(longestWall);
  state.counters["turns_over_16ms_cpu"] = bench_support::median(over);
  state.counters["load_1min"] = bench_support::median(load);
}
BENCHMARK(BM_ExportTenThousandInvoices)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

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
