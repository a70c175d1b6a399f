// Combining 20 phone photos (12 megapixels each, JPEG) into the invoice PDF, as the invoice form
// does it: the time of the whole conversion, the peak memory it adds to the process, and how long
// the UI thread goes without running its events meanwhile (the conversion runs on the thread pool;
// the UI thread only waits for its result).
#include "platform/pdf/pictures_pdf.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int kPhotos = 20;
const QSize kPhotoSize(4000, 3000);  // 12 megapixels

QTemporaryDir* g_folder = nullptr;
QStringList g_photos;

// Photos with detail over the whole frame, so that the decoder has real work on every block.
void makePhotos() {
  for (int i = 0; i < kPhotos; ++i) {
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPhotoSize.width(), kPhotoSize.height());
    gradient.setColorAt(0, QColor(20 + 10 * i, 40, 200));
    gradient.setColorAt(1, QColor(250, 220 - 5 * i, 30));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::black, 3));
    for (int y = 0; y < kPhotoSize.height(); y += 37) painter.drawLine(0, y, kPhotoSize.width(), y + 200);
    painter.end();
    const QString path = QDir(g_folder->path()).filePath(QStringLiteral("photo%1.jpg").arg(i));
    image.save(path, "JPEG", 90);
    g_photos << path;
  }
}

// The process's resident memory now and at its peak, in MiB; the peak can be reset.
double statusMiB(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}
void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

struct Run {
  bool done = false;
  QString error;
};

QCoro::Task<> convert(QStringList photos, QString target, std::shared_ptr<Run> run) {
  try {
    const platform::PicturesPdfLayout layout;
    co_await platform::combinePicturesToPdf(photos, target, layout);
  } catch (const platform::PicturesPdfError& error) {
    run->error = error.message();
  }
  run->done = true;
}

void BM_TwentyPhotosToPdf(benchmark::State& state) {
  const QString target = QDir(g_folder->path()).filePath(QStringLiteral("invoice.pdf"));
  double worstGapMs = 0;
  double peakMiB = 0;
  double fileMiB = 0;
  for (auto _ : state) {
    resetPeak();
    const double before = statusMiB("VmRSS:");
    auto run = std::make_shared<Run>();
    // The UI thread's events: a tick every 5 ms, and the longest time between two of them.
    QElapsedTimer sinceTick;
    double gapMs = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      gapMs = std::max(gapMs, sinceTick.nsecsElapsed() / 1e6);
      sinceTick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticks.start();
    convert(g_photos, target, run);
    while (!run->done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    ticks.stop();
    if (!run->error.isEmpty()) state.SkipWithError(run->error.toStdString().c_str());
    worstGapMs = std::max(worstGapMs, gapMs);
    peakMiB = std::max(peakMiB, statusMiB("VmHWM:") - before);
    fileMiB = QFileInfo(target).size() / (1024.0 * 1024.0);
  }
  state.counters["peak_added_MiB"] = peakMiB;
  state.counters["ui_worst_gap_ms"] = worstGapMs;
  state.counters["pdf_MiB"] = fileMiB;
  state.counters["pages"] = kPhotos;
}
BENCHMARK(BM_TwentyPhotosToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QTemporaryDir folder;
  g_folder = &folder;
  makePhotos();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
