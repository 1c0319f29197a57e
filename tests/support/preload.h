// What the libraries that the end-to-end tests preload (LD_PRELOAD) share:
// they take over the program's writes to one file, named by the last part
// of its path, and hand every other write to the real routine behind them.
#pragma once

#include <dlfcn.h>
#include <fnmatch.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace preload {

// The real routine SYMBOL behind the preloaded one.
template <typename Routine>
Routine next(const char* symbol) {
  return reinterpret_cast<Routine>(::dlsym(RTLD_NEXT, symbol));
}

// The last part of the path of the file open on FD, into NAME of SIZE
// bytes; false when it cannot be told. Scratch files are removed from
// their folder as soon as they are open; they keep the name they had.
inline bool fdBaseName(int fd, char* name, std::size_t size) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  static constexpr char kDeleted[] = " (deleted)";
  const std::size_t length = static_cast<std::size_t>(n);
  if (length > sizeof kDeleted - 1 && std::strcmp(path + length - (sizeof kDeleted - 1), kDeleted) == 0)
    path[length - (sizeof kDeleted - 1)] = '\0';
  const char* slash = std::strrchr(path, '/');
  std::snprintf(name, size, "%s", slash != nullptr ? slash + 1 : path);
  return true;
}

// Whether FD is open on a file whose name matches NAME, a shell pattern
// (an empty or missing name matches nothing). "*UIN" matches the scratch
// interface file of any process.
inline bool fdNamed(int fd, const char* name) {
  if (name == nullptr || *name == '\0') return false;
  char base[PATH_MAX];
  return fdBaseName(fd, base, sizeof base) && ::fnmatch(name, base, 0) == 0;
}

// A write refused as on a full disk.
inline ssize_t full() {
  errno = ENOSPC;
  return -1;
}

// The error that the environment variable VARIABLE names ("ENOSPC",
// "EIO", "EFBIG", "EDQUOT", "EACCES", "EROFS"); ENOSPC when it is unset or
// names no other.
inline int errorNamed(const char* variable) {
  const char* name = std::getenv(variable);
  if (name == nullptr) return ENOSPC;
  if (std::strcmp(name, "EIO") == 0) return EIO;
  if (std::strcmp(name, "EFBIG") == 0) return EFBIG;
  if (std::strcmp(name, "EDQUOT") == 0) return EDQUOT;
  if (std::strcmp(name, "EACCES") == 0) return EACCES;
  if (std::strcmp(name, "EROFS") == 0) return EROFS;
  return ENOSPC;
}

// A write refused with ERROR.
inline ssize_t refused(int error) {
  errno = error;
  return -1;
}

}  // namespace preload
