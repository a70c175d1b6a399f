/*
 * Keeps one shared start function for list searches; a mutex guards it and readers get a copy.
 */
#include "platform/tasks/list_filter.h"

#include <QMutex>

namespace platform {

namespace {
QMutex g_startLock;
WorkStart g_start;
}  // namespace

void setFilterStart(WorkStart start) {
  const QMutexLocker lock(&g_startLock);
  g_start = std::move(start);
}

WorkStart filterStart() {
  const QMutexLocker lock(&g_startLock);
  return g_start;
}

}  // namespace platform
