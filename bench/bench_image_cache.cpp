// Opening the picture cache over a full folder: 4,000 pictures and their index rows, as 200 MB of
// pictures of 50 KB leave it. What the UI thread spends making the cache (processor time), and how
// long the worker takes to open the index and check it against the folder (wall time), which the
// UI thread spent itself when the cache opened in its constructor.
#include "support/ui_turns.h"

#include "platform/boxstore/sqlite_db.h"
#include "platform/net/image_cache.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <ctime>

namespace {
constexpr int kPictures = 4000;

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The folder a full cache leaves: each picture's file and its row.
void fill(const QString& folder) {
  QDir().mkpath(folder);
  platform::SqliteDatabase db(QDir(folder).filePath(QStringLiteral("index.sqlite3")));
  db.exec(
      "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, bytes INTEGER NOT NULL, "
      "last_used INTEGER NOT NULL)");
  const QByteArray bytes(512, 'p');
  db.transaction([&] {
    platform::SqliteStatement insert =
        db.prepare("INSERT INTO entries(key, bytes, last_used) VALUES(?, ?, ?)");
    for (int i = 0; i < kPictures; ++i) {
      const QString key = QString::fromLatin1(
          QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256).toHex());
      QFile file(QDir(folder).filePath(key));
      if (file.open(QIODevice::WriteOnly)) file.write(bytes);
      insert.bindText(1, key);
      insert.bindInt(2, bytes.size());
      insert.bindInt(3, i + 1);
      insert.step();
      insert.reset();
    }
  });
}

void BM_OpenFullCache(benchmark::State& state) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("images"));
  fill(folder);
  QNetworkAccessManager manager;
  double constructCpu = 0;
  double openWall = 0;
  for (auto _ : state) {
    const double cpuBefore = threadCpuMs();
    QElapsedTimer clock;
    clock.start();
    auto cache = std::make_unique<platform::ImageCache>(folder, &manager);
    constructCpu = std::max(constructCpu, threadCpuMs() - cpuBefore);
    while (!cache->isOpen()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    openWall = std::max(openWall, double(clock.nsecsElapsed()) / 1e6);
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    if (cache->totalBytes() != qint64(kPictures) * 512) state.SkipWithError("the index lost pictures");
  }
  state.counters["construct_cpu_ms"] = constructCpu;
  state.counters["open_wall_ms"] = openWall;
  state.counters["pictures"] = kPictures;
  state.counters["load_1min"] = bench_support::loadAverage();
}
BENCHMARK(BM_OpenFullCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
