// A library preloaded into the program by end-to-end tests (LD_PRELOAD) to
// make the writes to one file fail as they do on a full disk, while every
// other file is written as usual.
//
//   FAILWRITE_NAME  the file's name (the last part of its path)
//   FAILWRITE_WHEN  a path: writes fail only while a file of this name
//                   exists, so a test can fill the "disk" in mid-session;
//                   unset, they always fail.
//   FAILWRITE_ONCE  set (with FAILWRITE_WHEN): the first failing write
//                   removes that file, so one write fails and the next
//                   ones (an undo's among them) find room again.
//   FAILWRITE_SYNC  set: a sync of the file (fsync, fdatasync) fails too,
//                   with EIO, as when the disk could not take what the
//                   writes had left in memory.
//
// A write to that file returns -1 with errno ENOSPC. The program's file
// facility writes with write() and pwrite(), and the data handling system
// with pwritev(), which this library takes over; the real routines are
// found behind it with dlsym(RTLD_NEXT).
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>

#include "preload.h"

namespace {

using preload::full;
using preload::next;

bool failing(int fd) {
  if (!preload::fdNamed(fd, std::getenv("FAILWRITE_NAME"))) return false;
  const char* when = std::getenv("FAILWRITE_WHEN");
  if (when == nullptr || *when == '\0') return true;
  struct stat flag {};
  if (::stat(when, &flag) != 0) return false;
  const char* once = std::getenv("FAILWRITE_ONCE");
  if (once != nullptr && *once != '\0') ::unlink(when);
  return true;
}

bool syncFails(int fd) {
  const char* sync = std::getenv("FAILWRITE_SYNC");
  return sync != nullptr && *sync != '\0' && failing(fd);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t n) {
  if (failing(fd)) return full();
  return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
  if (failing(fd)) return full();
  return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, n, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t offset) {
  if (failing(fd)) return full();
  return next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, n, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  if (failing(fd)) return full();
  return next<ssize_t (*)(int, const struct iovec*, int)>("writev")(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
  if (failing(fd)) return full();
  return next<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev")(fd, iov, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off64_t offset) {
  if (failing(fd)) return full();
  return next<ssize_t (*)(int, const struct iovec*, int, off64_t)>("pwritev64")(fd, iov, count, offset);
}

int fsync(int fd) {
  if (syncFails(fd)) return static_cast<int>(preload::refused(EIO));
  return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  if (syncFails(fd)) return static_cast<int>(preload::refused(EIO));
  return next<int (*)(int)>("fdatasync")(fd);
}

}  // extern "C"
