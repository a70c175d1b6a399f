#include "platform/tasks/freed_memory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void returnFreedMemory() {
#if defined(__GLIBC__)
  // The requests not yet served; the thread that takes the first serves all that come meanwhile.
  static std::atomic<int> asked{0};
  if (asked.fetch_add(1) != 0) return;
  for (;;) {
    malloc_trim(0);
    int served = 1;
    if (asked.compare_exchange_strong(served, 0)) return;
    // More came while it ran: one more pass frees what they let go of.
    asked.store(1);
  }
#endif
}

}  // namespace platform
