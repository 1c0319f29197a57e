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
#include <cstring>

namespace preload {

// The real routine SYMBOL behind the preloaded one.
template <typename Routine>
Routine next(const char* symbol) {
  return reinterpret_cast<Routine>(::dlsym(RTLD_NEXT, symbol));
}

// Whether FD is open on a file whose name matches NAME, a shell pattern
// (an empty or missing name matches nothing). Scratch files are removed
// from their folder as soon as they are open; they keep the name they had
// ("*UIN" matches the scratch interface file of any process).
inline bool fdNamed(int fd, const char* name) {
  if (name == nullptr || *name == '\0') return false;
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
  return ::fnmatch(name, slash != nullptr ? slash + 1 : path, 0) == 0;
}

// A write refused as on a full disk.
inline ssize_t full() {
  errno = ENOSPC;
  return -1;
}

}  // namespace preload
