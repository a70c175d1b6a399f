#pragma once

#include "platform/tasks/release_in_background.h"

#include <QSemaphore>
#include <QThreadPool>

#include <malloc.h>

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

}  // namespace testing_support
