// A library preloaded into the program by the crash tests (LD_PRELOAD): it
// counts the writes to one file and, at a chosen one, ends the process as
// a crash or a full disk would.
//
//   TEARWRITE_NAME   the file's name (the last part of its path)
//   TEARWRITE_MODE   count   only count
//                    tear    write N writes the first half of its bytes,
//                            then the process is killed (SIGKILL)
//                    kill    the process is killed before write N
//                    stop    the process stops (SIGSTOP) before write N;
//                            continued (SIGCONT), it does the write and
//                            goes on: a session held in mid-command
//                    enospc  write N and every later one fail with ENOSPC
//                            (or with the error TEARWRITE_ERROR names:
//                            EIO, EFBIG, EDQUOT)
//                    once    write N alone fails so
//                    short   write N writes the first half of its bytes
//                            and returns their count, and every later one
//                            fails with ENOSPC (or TEARWRITE_ERROR's), as
//                            on a disk that fills up
//                    full    from write N on, a write that would make its
//                            file longer fails with ENOSPC (or
//                            TEARWRITE_ERROR's); one within the file's
//                            length goes through, as on a full disk
//   TEARWRITE_AT     N (from 1)
//   TEARWRITE_COUNT  a file that holds the count of writes so far, rewritten
//                    at each counted write (it survives a kill)
//   TEARWRITE_TRUNCATES  set: a cut of the file (ftruncate) counts as one of
//                    its writes (torn, it is killed before it)
//   TEARWRITE_TRACE  a file that each counted write adds a line to: its
//                    number, the name of its file, its call ("write",
//                    "pwrite", "writev", "pwritev", "ftruncate"), the
//                    offset it writes at (-1: the file's position) or the
//                    length it cuts the file to, and its number of bytes
//
// The removals (unlink) of the files whose name TEARWRITE_REMOVE_NAME
// matches are counted on their own:
//   TEARWRITE_REMOVE_AT    N (from 1)
//   TEARWRITE_REMOVE_MODE  once    removal N fails (the default)
//                          on      removal N and every later one fail
//                          sync    removal N is done, and the sync of a
//                                  folder that follows it fails
//   with the error TEARWRITE_ERROR names (EIO when unset; also EACCES,
//   EROFS).
//
// TEARWRITE_UNNAMED=refused refuses every file opened without a name
// (O_TMPFILE) as a file system that makes none does (EOPNOTSUPP).
//
// TEARWRITE_NOBIRTH set: statx tells no birth time of any file, as a file
// system that keeps none (ext4 made with 128-byte inodes).
//
// TEARWRITE_CLOCK set to a count of seconds since 1970: time() tells that
// moment, always. The writes of a session then do not hang on when it runs
// (a page that holds the time of its last change goes out only when that
// time changed, so a session that crosses a second makes one write more),
// and a write counted in one session is the same write in the next.
//
// The program's files are written with write() and pwrite(), and the data
// handling system's runs of blocks with pwritev(); the real routines are
// found behind these with dlsym(RTLD_NEXT).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "preload.h"

namespace {

using preload::next;

using WriteFn = ssize_t (*)(int, const void*, size_t);

long gCount = 0;

bool counted(int fd) { return preload::fdNamed(fd, std::getenv("TEARWRITE_NAME")); }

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

void trace(int fd, const char* call, long long offset, size_t bytes) {
  const char* file = std::getenv("TEARWRITE_TRACE");
  if (file == nullptr || *file == '\0') return;
  const int out = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) return;
  char name[PATH_MAX];
  if (!preload::fdBaseName(fd, name, sizeof name)) std::snprintf(name, sizeof name, "?");
  char line[PATH_MAX + 64];
  const int n = std::snprintf(line, sizeof line, "%ld %s %s %lld %zu\n", gCount, name, call, offset, bytes);
  next<WriteFn>("write")(out, line, static_cast<size_t>(std::min<long>(n, sizeof line - 1)));
  ::close(out);
}

enum class Act { Pass, Tear, Kill, Fail, Short };

// Whether a write of BYTES at OFFSET (-1: at the file's position, its end
// for a file opened to append) makes the file open on FD longer.
bool grows(int fd, long long offset, size_t bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return true;
  long long at = offset;
  if (at < 0) at = (::fcntl(fd, F_GETFL) & O_APPEND) != 0 ? info.st_size : ::lseek(fd, 0, SEEK_CUR);
  return at < 0 || at + static_cast<long long>(bytes) > info.st_size;
}

// Counts a write (CALL, of BYTES at OFFSET) to the watched file and says
// what to do with it.
Act decide(int fd, const char* call, long long offset, size_t bytes) {
  if (!counted(fd)) return Act::Pass;
  ++gCount;
  record();
  trace(fd, call, offset, bytes);
  const char* mode = std::getenv("TEARWRITE_MODE");
  const char* at = std::getenv("TEARWRITE_AT");
  if (mode == nullptr || at == nullptr) return Act::Pass;
  const long n = std::strtol(at, nullptr, 10);
  if (std::strcmp(mode, "enospc") == 0) return gCount >= n ? Act::Fail : Act::Pass;
  if (std::strcmp(mode, "once") == 0) return gCount == n ? Act::Fail : Act::Pass;
  if (std::strcmp(mode, "full") == 0) return gCount >= n && grows(fd, offset, bytes) ? Act::Fail : Act::Pass;
  if (std::strcmp(mode, "short") == 0) return gCount < n ? Act::Pass : gCount == n ? Act::Short : Act::Fail;
  if (gCount != n) return Act::Pass;
  if (std::strcmp(mode, "tear") == 0) return Act::Tear;
  if (std::strcmp(mode, "kill") == 0) return Act::Kill;
  if (std::strcmp(mode, "stop") == 0) ::raise(SIGSTOP);
  return Act::Pass;
}

[[noreturn]] void die() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

// The offset of a positioned write; -1 for one at the file's position.
long long offsetOf() { return -1; }
template <typename Offset>
long long offsetOf(Offset offset) {
  return static_cast<long long>(offset);
}

// The write of N bytes (at OFFSET for the positioned forms) through the
// real routine SYMBOL, or what the chosen write does instead.
template <typename Fn, typename... Offset>
ssize_t guarded(const char* symbol, int fd, const void* data, size_t n, Offset... offset) {
  const Fn real = next<Fn>(symbol);
  switch (decide(fd, symbol, offsetOf(offset...), n)) {
    case Act::Fail: return preload::refused(preload::errorNamed("TEARWRITE_ERROR"));
    case Act::Kill: die();
    case Act::Tear:
      real(fd, data, n / 2, offset...);
      die();
    case Act::Short:
      // A write of one byte has no half: it fails as the later ones do.
      if (n / 2 == 0) return preload::refused(preload::errorNamed("TEARWRITE_ERROR"));
      return real(fd, data, n / 2, offset...);
    case Act::Pass: break;
  }
  return real(fd, data, n, offset...);
}

// The vectored forms: a torn write keeps the first half of all the pieces'
// bytes together.
template <typename Fn, typename... Offset>
ssize_t guardedVector(const char* symbol, int fd, const struct iovec* iov, int count, Offset... offset) {
  const Fn real = next<Fn>(symbol);
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += iov[i].iov_len;
  const Act act = decide(fd, symbol, offsetOf(offset...), total);
  switch (act) {
    case Act::Fail: return preload::refused(preload::errorNamed("TEARWRITE_ERROR"));
    case Act::Kill: die();
    case Act::Tear:
    case Act::Short: {
      size_t left = total / 2;
      if (left == 0 && act == Act::Short) return preload::refused(preload::errorNamed("TEARWRITE_ERROR"));
      int kept = 0;
      struct iovec cut[IOV_MAX];
      for (int i = 0; i < count && i < IOV_MAX && left > 0; ++i, ++kept) {
        cut[i] = iov[i];
        if (cut[i].iov_len > left) cut[i].iov_len = left;
        left -= cut[i].iov_len;
      }
      const ssize_t written = real(fd, cut, kept, offset...);
      if (act == Act::Short) return written;
      die();
    }
    case Act::Pass: break;
  }
  return real(fd, iov, count, offset...);
}

// A cut of the file to LENGTH through the real routine SYMBOL, counted as
// a write when TEARWRITE_TRUNCATES is set.
template <typename Length>
int cut(const char* symbol, int fd, Length length) {
  const auto real = next<int (*)(int, Length)>(symbol);
  const char* truncates = std::getenv("TEARWRITE_TRUNCATES");
  if (truncates == nullptr || *truncates == '\0') return real(fd, length);
  switch (decide(fd, "ftruncate", static_cast<long long>(length), 0)) {
    case Act::Fail:
    case Act::Short: return static_cast<int>(preload::refused(preload::errorNamed("TEARWRITE_ERROR")));
    case Act::Kill:
    case Act::Tear: die();
    case Act::Pass: break;
  }
  return real(fd, length);
}

long gRemovals = 0;
// A removal was let through whose folder's sync is to fail.
bool gFailFolderSync = false;

// The error of a removal or a sync that is made to fail.
int removalError() { return std::getenv("TEARWRITE_ERROR") == nullptr ? EIO : preload::errorNamed("TEARWRITE_ERROR"); }

// Whether the removal of PATH fails; a removal let through may arm the
// failure of the next folder sync.
bool removalFails(const char* path) {
  const char* pattern = std::getenv("TEARWRITE_REMOVE_NAME");
  if (pattern == nullptr || *pattern == '\0' || path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  if (::fnmatch(pattern, slash != nullptr ? slash + 1 : path, 0) != 0) return false;
  ++gRemovals;
  const char* at = std::getenv("TEARWRITE_REMOVE_AT");
  const char* mode = std::getenv("TEARWRITE_REMOVE_MODE");
  const long n = at != nullptr ? std::strtol(at, nullptr, 10) : 0;
  if (mode != nullptr && std::strcmp(mode, "on") == 0) return gRemovals >= n;
  if (gRemovals != n) return false;
  if (mode != nullptr && std::strcmp(mode, "sync") == 0) {
    gFailFolderSync = true;
    return false;
  }
  return true;
}

bool isFolder(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    std::va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  const char* unnamed = std::getenv("TEARWRITE_UNNAMED");
  if ((flags & O_TMPFILE) == O_TMPFILE && unnamed != nullptr && std::strcmp(unnamed, "refused") == 0)
    return static_cast<int>(preload::refused(EOPNOTSUPP));
  return next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int statx(int dir, const char* __restrict path, int flags, unsigned mask, struct statx* __restrict info) noexcept {
  const int result =
      next<int (*)(int, const char*, int, unsigned, struct statx*)>("statx")(dir, path, flags, mask, info);
  if (result == 0 && std::getenv("TEARWRITE_NOBIRTH") != nullptr) info->stx_mask &= ~static_cast<unsigned>(STATX_BTIME);
  return result;
}

time_t time(time_t* at) noexcept {
  const char* clock = std::getenv("TEARWRITE_CLOCK");
  const time_t now = clock != nullptr ? static_cast<time_t>(std::strtoll(clock, nullptr, 10))
                                      : next<time_t (*)(time_t*)>("time")(nullptr);
  if (at != nullptr) *at = now;
  return now;
}

int unlink(const char* path) noexcept {
  if (removalFails(path)) return static_cast<int>(preload::refused(removalError()));
  return next<int (*)(const char*)>("unlink")(path);
}

int fsync(int fd) {
  if (gFailFolderSync && isFolder(fd)) {
    gFailFolderSync = false;
    return static_cast<int>(preload::refused(removalError()));
  }
  return next<int (*)(int)>("fsync")(fd);
}

int ftruncate(int fd, off_t length) noexcept { return cut("ftruncate", fd, length); }

int ftruncate64(int fd, off64_t length) noexcept { return cut("ftruncate64", fd, length); }

ssize_t write(int fd, const void* data, size_t n) { return guarded<WriteFn>("write", fd, data, n); }

ssize_t pwrite(int fd, const void* data, size_t n, off_t offset) {
  return guarded<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite", fd, data, n, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t offset) {
  return guarded<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64", fd, data, n, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  return guardedVector<ssize_t (*)(int, const struct iovec*, int)>("writev", fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
  return guardedVector<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev", fd, iov, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off64_t offset) {
  return guardedVector<ssize_t (*)(int, const struct iovec*, int, off64_t)>("pwritev64", fd, iov, count, offset);
}

}  // extern "C"
