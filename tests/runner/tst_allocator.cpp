// The allocator as the program sets it up: the UI thread's arena is its own, so that what the
// workers allocate and free never waits in the UI thread's free lists for its next allocation to
// sort out.
#include "allocator.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// The bytes the UI thread's arena (glibc's first heap) holds in use, as malloc_info reports them:
// what it has of the system less what it keeps free.
qint64 uiArenaInUse() {
#if defined(__GLIBC__)
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (!out) return -1;
  malloc_info(0, out);
  std::fclose(out);
  const QString info = QString::fromUtf8(text, qsizetype(size));
  std::free(text);
  const qsizetype begin = info.indexOf(QLatin1String("<heap nr=\"0\">"));
  const qsizetype end = info.indexOf(QLatin1String("</heap>"), begin);
  if (begin < 0 || end < 0) return -1;
  const QString heap = info.mid(begin, end - begin);
  static const QRegularExpression system(QStringLiteral("<system type=\"current\" size=\"(\\d+)\""));
  static const QRegularExpression free(
      QStringLiteral("<total type=\"(?:fast|rest)\" count=\"\\d+\" size=\"(\\d+)\""));
  const QRegularExpressionMatch held = system.match(heap);
  if (!held.hasMatch()) return -1;
  qint64 inUse = held.captured(1).toLongLong();
  for (auto it = free.globalMatch(heap); it.hasNext();) inUse -= it.next().captured(1).toLongLong();
  return inUse;
#else
  return 0;
#endif
}
}  // namespace

class TestAllocator : public QObject {
  Q_OBJECT
 private slots:
  // Every worker of a full pool, all of them at once, allocates tens of thousands of small blocks
  // (the records and texts of a parsed reply): none of them comes from the UI thread's arena, whose
  // free lists then never hold what a worker lets go of.
  void workersAllocateInArenasOfTheirOwn() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("glibc's arenas only");
#endif
    constexpr size_t kBlocks = 20000;
    constexpr size_t kBlockSize = 48;
    const int workers = QThread::idealThreadCount();
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    std::vector<std::vector<void*>> blocks(static_cast<size_t>(workers), std::vector<void*>(kBlocks));
    QSemaphore started;
    QSemaphore go;
    QSemaphore allocated;
    QSemaphore done;
    for (int w = 0; w < workers; ++w) {
      pool.start([&, w] {
        started.release();
        go.acquire();
        for (void*& block : blocks[size_t(w)]) block = std::malloc(kBlockSize);
        allocated.release();
        done.acquire();
        for (void* block : blocks[size_t(w)]) std::free(block);
      });
    }
    // On threads of their own, all of them running at once, as a busy pool runs.
    started.acquire(workers);
    const qint64 before = uiArenaInUse();
    QVERIFY(before >= 0);
    go.release(workers);
    allocated.acquire(workers);
    const qint64 during = uiArenaInUse();
    done.release(workers);
    QVERIFY(pool.waitForDone(60000));
    // Well under one worker's share.
    QVERIFY2(
        during - before < qint64(kBlocks * kBlockSize / 4),
        qPrintable(
            QStringLiteral("the UI thread's arena went from %1 to %2 bytes in use").arg(before).arg(during)));
  }
};

int main(int argc, char** argv) {
  // Before the first thread, as the program does.
  runner::setUpAllocator();
  QCoreApplication application(argc, argv);
  TestAllocator test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_allocator.moc"
