#pragma once

#include "platform/tasks/release_in_background.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <malloc.h>

#include <functional>
#include <memory>

namespace testing_support {

// Holds what is handed to platform::releaseInBackground until release() (or its end), on a pool of
// its own: a test tells so what the UI thread frees itself from what it hands over, e.g. the records
// a page frees when it goes. The shared worker pool stays free (painting and decoding use it).
class ReleaseHold {
 public:
  ReleaseHold() : m_gate(std::make_shared<QSemaphore>()) {
    m_pool.setMaxThreadCount(1);
    // First in the pool's queue: whatever comes after it waits for the gate.
    m_pool.start([gate = m_gate] { gate->acquire(); });
    platform::setReleasePool(&m_pool);
  }
  ~ReleaseHold() {
    release();
    m_pool.waitForDone();
    platform::setReleasePool(nullptr);
  }
  ReleaseHold(const ReleaseHold&) = delete;
  ReleaseHold& operator=(const ReleaseHold&) = delete;

  void release() {
    if (m_released) return;
    m_released = true;
    m_gate->release();
  }

 private:
  std::shared_ptr<QSemaphore> m_gate;
  QThreadPool m_pool;
  bool m_released = false;
};

// The bytes the heap holds in use, over every thread's arena (not what it keeps free).
inline qint64 heapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return qint64(heap.uordblks + heap.hblkhd);
}

// Leaves a screen through `leave` and waits until `gone`, holding what is handed to the release
// pool meanwhile: the turns that take the user away free less than `bytes` of the heap themselves,
// and more than `bytes` is freed once the hold ends. `bytes` is well under what the screen's records
// hold of their own, so that records freed on the UI thread, with what else goes meanwhile (the
// page's widgets, a reply's buffer), would be over it.
inline void checkLeftToWorker(const std::function<void()>& leave, const std::function<bool()>& gone,
                              qint64 bytes) {
#if defined(__SANITIZE_ADDRESS__)
  QSKIP("the address sanitizer's allocator keeps no figures of glibc's heap");
#endif
  // What earlier work handed to a worker is freed before the heap is read.
  QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
  ReleaseHold hold;
  const qint64 open = heapInUse();
  leave();
  QTRY_VERIFY(gone());
  const qint64 left = heapInUse();
  QVERIFY2(open - left < bytes, qPrintable(QStringLiteral("%1 bytes freed").arg(open - left)));
  hold.release();
  QTRY_VERIFY2(heapInUse() < left - bytes, qPrintable(QStringLiteral("%1 bytes").arg(left - heapInUse())));
}

}  // namespace testing_support
