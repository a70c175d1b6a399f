/*
 * Stands in front of C library functions by defining symbols of the same names. Each wrapper looks
 * up the next definition once, then either forwards the call or dies, as due() decides. arm() sets
 * the point and restarts the count, which the wrappers share, so one numbering runs across the
 * different kinds of operation.
 */
#include "kill_switch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
long g_killAt = 0;
long g_torn = 0;

template <class F>
F real(const char* name) {
  // RTLD_NEXT skips this definition; a plain lookup could find the wrapper itself and recurse
  // without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool isRegular(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// True when this operation is the one to die at; the caller then writes its torn part and dies.
bool due() {
  if (!g_armed) return false;
  // The increment is atomic, so operations on different threads get different numbers and just one
  // of them matches the kill point.
  const long n = ++g_count;
  return g_killAt > 0 && n == g_killAt;
}

[[noreturn]] void die() {
  raise(SIGKILL);
  _exit(137);
}
}  // namespace

namespace kill_switch {
void arm(long at, long tornBytes) {
  g_killAt = at;
  g_torn = tornBytes;
  g_count = 0;
  // Armed last, so that a thread that sees true also sees the kill point and a count started from
  // 0.
  g_armed = true;
}
long counted() { return g_count; }
}  // namespace kill_switch

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  // The file test comes first because due() counts each call made to it while armed.
  if (isRegular(fd) && due()) {
    // With a torn size of 100, a write of 4096 bytes passes on only its first 100.
    next(fd, buffer, std::min<size_t>(count, size_t(g_torn)));
    die();
  }
  return next(fd, buffer, count);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  if (isRegular(fd) && due()) {
    next(fd, buffer, std::min<size_t>(count, size_t(g_torn)), offset);
    die();
  }
  return next(fd, buffer, count, offset);
}

// These die before the real call, so the chosen operation has no effect at all.
#define VELMORA_KILL_BEFORE(ret, name, params, args) \
  ret name params {                                  \
    static auto next = real<ret(*) params>(#name);   \
    if (due()) die();                                \
    return next args;                                \
  }

VELMORA_KILL_BEFORE(int, ftruncate, (int fd, off_t length), (fd, length))
VELMORA_KILL_BEFORE(int, ftruncate64, (int fd, off64_t length), (fd, length))
VELMORA_KILL_BEFORE(int, fdatasync, (int fd), (fd))
VELMORA_KILL_BEFORE(int, fsync, (int fd), (fd))
VELMORA_KILL_BEFORE(int, rename, (const char* from, const char* to), (from, to))
VELMORA_KILL_BEFORE(int, renameat2,
                    (int fromDir, const char* from, int toDir, const char* to, unsigned flags),
                    (fromDir, from, toDir, to, flags))
VELMORA_KILL_BEFORE(int, link, (const char* from, const char* to), (from, to))
VELMORA_KILL_BEFORE(int, linkat, (int fromDir, const char* from, int toDir, const char* to, int flags),
                    (fromDir, from, toDir, to, flags))
VELMORA_KILL_BEFORE(int, unlink, (const char* path), (path))

}  // extern "C"
