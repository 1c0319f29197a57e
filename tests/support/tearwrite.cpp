// A library preloaded into the program by the crash tests (LD_PRELOAD): it
// counts the writes to one file and, at a chosen one, ends the process as
// a crash or a full disk would.
//
//   TEARWRITE_NAME   the file's name (the last part of its path)
//   TEARWRITE_MODE   count   only count
//                    tear    write N writes the first half of its bytes,
//                            then the process is killed (SIGKILL)
//                    kill    the process is killed before write N
//                    enospc  write N and every later one fail with ENOSPC
//   TEARWRITE_AT     N (from 1)
//   TEARWRITE_COUNT  a file that holds the count of writes so far, rewritten
//                    at each counted write (it survives a kill)
//
// The program's files are written with write() and pwrite(); the real
// routines are found behind these with dlsym(RTLD_NEXT).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Routine>
Routine next(const char* symbol) {
  return reinterpret_cast<Routine>(::dlsym(RTLD_NEXT, symbol));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);

long gCount = 0;

bool counted(int fd) {
  const char* name = std::getenv("TEARWRITE_NAME");
  if (name == nullptr || *name == '\0') return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash != nullptr ? slash + 1 : path, name) == 0;
}

void record() {
  const char* file = std::getenv("TEARWRITE_COUNT");
  if (file == nullptr || *file == '\0') return;
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%ld\n", gCount);
  next<WriteFn>("write")(fd, text, static_cast<size_t>(n));
  ::close(fd);
}

enum class Act { Pass, Tear, Kill, Fail };

// Counts a write to the watched file and says what to do with it.
Act decide(int fd) {
  if (!counted(fd)) return Act::Pass;
  ++gCount;
  record();
  const char* mode = std::getenv("TEARWRITE_MODE");
  const char* at = std::getenv("TEARWRITE_AT");
  if (mode == nullptr || at == nullptr) return Act::Pass;
  const long n = std::strtol(at, nullptr, 10);
  if (std::strcmp(mode, "enospc") == 0) return gCount >= n ? Act::Fail : Act::Pass;
  if (gCount != n) return Act::Pass;
  if (std::strcmp(mode, "tear") == 0) return Act::Tear;
  if (std::strcmp(mode, "kill") == 0) return Act::Kill;
  return Act::Pass;
}

[[noreturn]] void die() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

ssize_t full() {
  errno = ENOSPC;
  return -1;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t n) {
  switch (decide(fd)) {
    case Act::Fail: return full();
    case Act::Kill: die();
    case Act::Tear:
      next<WriteFn>("write")(fd, data, n / 2);
      die();
    case Act::Pass: break;
  }
  return next<WriteFn>("write")(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
  switch (decide(fd)) {
    case Act::Fail: return full();
    case Act::Kill: die();
    case Act::Tear:
      next<PwriteFn>("pwrite")(fd, data, n / 2, offset);
      die();
    case Act::Pass: break;
  }
  return next<PwriteFn>("pwrite")(fd, data, n, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t offset) {
  switch (decide(fd)) {
    case Act::Fail: return full();
    case Act::Kill: die();
    case Act::Tear:
      next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, n / 2, offset);
      die();
    case Act::Pass: break;
  }
  return next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, n, offset);
}

}  // extern "C"
