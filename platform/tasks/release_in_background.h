#pragma once

#include "platform/tasks/freed_memory.h"

#include <QThreadPool>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

// The pool the values go to: the shared worker pool unless a test gave one of its own (to hold them
// there and see what the UI thread frees itself). Null gives the shared one back.
QThreadPool* releasePool();
void setReleasePool(QThreadPool* pool);

// Frees `values` on a worker. A list of tens of thousands of records is as many frees (each of
// its texts, maps and variants), hundreds of milliseconds that the UI thread should not spend when
// a list is replaced or a screen goes. Give the values up (std::move): nothing may touch them once
// handed over. Data they share with copies still held elsewhere (implicit sharing) is only let go
// there; the last holder frees it.
template <class... T>
void releaseInBackground(T&&... values) {
  static_assert((!std::is_lvalue_reference_v<T> && ...), "hand the values over with std::move");
  auto held = std::make_shared<std::tuple<std::decay_t<T>...>>(std::forward<T>(values)...);
  QThreadPool* pool = releasePool();
  // The pool is gone only while the program ends: freed here then.
  if (!pool) return;
  // Their pages go back to the system then: the records of a long list are small blocks spread
  // over the heap, which the allocator would otherwise keep.
  pool->start([held = std::move(held)]() mutable {
    held.reset();
    returnFreedMemory();
  });
}

}  // namespace platform
