#include "allocator.h"

#include <QThread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace runner {

namespace {
// The threads beside the shared worker pool's: the box store's writers, the network's, the
// desktop bus's and the display connection's, with room to spare.
constexpr int kOtherThreads = 8;
}  // namespace

void setUpAllocator() {
#if defined(__GLIBC__)
  // An arena for every thread that runs at once. Past that bound glibc hands the threads the arenas
  // there are in turn, the UI thread's among them: a worker on it fills the UI thread's free lists
  // with the small blocks of its parse, and the UI thread's next large allocation, which sorts them
  // first, costs a time that grows with the list the worker went through. What the workers' arenas
  // hold free goes back to the system after each large release (platform::returnFreedMemory).
  mallopt(M_ARENA_MAX, 1 + QThread::idealThreadCount() + kOtherThreads);
  // Buffers of 64 KiB and more (a reply's chunks, its whole body, a parse's tables) are mapped on
  // their own and go back to the system when freed; glibc would otherwise raise this bound after
  // each such free, and the next large buffers left holes between the long-lived records.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

}  // namespace runner
