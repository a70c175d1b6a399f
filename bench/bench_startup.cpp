// Process start to the first frame of the window with empty stores, for Velmora and for a bare Qt
// window built alongside.
#include "support/ratio_reporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {
void measure(benchmark::State& state, const char* program) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir home;  // empty stores every time
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationDirPath() + "/" + program, {});
    bool framed = false;
    while (!framed && process.waitForReadyRead(20000)) framed = process.readAll().contains("frame");
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    state.PauseTiming();
    if (!framed) state.SkipWithError("no frame");
    process.waitForFinished(10000);
    state.ResumeTiming();
  }
}
}  // namespace

static void BM_StartupVelmora(benchmark::State& state) { measure(state, "startup_probe_velmora"); }
BENCHMARK(BM_StartupVelmora)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

static void BM_StartupBareQt(benchmark::State& state) { measure(state, "startup_probe_bare"); }
BENCHMARK(BM_StartupBareQt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_StartupVelmora/iterations:20/manual_time", "BM_StartupBareQt/iterations:20/manual_time"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
