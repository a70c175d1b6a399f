#pragma once

// The process's memory as the benchmarks read it while the program runs: the kernel's account of
// what is resident, and the allocator's of its heap. Nothing here trims the heap.
#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace bench_support {

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM", "RssAnon", "RssFile").
inline double statusMiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

inline double residentMiB() { return statusMiB("VmRSS"); }

// What the heap holds in use (not what it keeps free).
inline double heapInUseMiB() {
  const struct mallinfo2 heap = mallinfo2();
  return double(heap.uordblks + heap.hblkhd) / (1 << 20);
}

// What the allocator holds free (resident or not): the pages of it that free blocks share with
// blocks in use stay resident.
inline double heapFreeMiB() { return double(mallinfo2().fordblks) / (1 << 20); }

// The highest resident memory from now on (the kernel's mark set back to the present).
inline void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

}  // namespace bench_support
