/*
 * Holds an atomic override of the pool for background frees; while it is null, callers get Qt's
 * global pool.
 */
#include "platform/tasks/release_in_background.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<QThreadPool*> g_pool{nullptr};
}  // namespace

QThreadPool* releasePool() {
  QThreadPool* pool = g_pool.load();
  return pool ? pool : QThreadPool::globalInstance();
}

void setReleasePool(QThreadPool* pool) { g_pool.store(pool); }

}  // namespace platform
