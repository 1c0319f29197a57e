#include "platform/streaminput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/recio.h"

namespace liskavor {

namespace {

// How long a wait for input lasts before STOP is asked again: a request
// that arrives without a signal (the windowed mode's Abort button) is
// noticed this late at most.
constexpr long kWaitSliceNanoseconds = 250'000'000;

bool readsAsStream(mode_t mode) { return S_ISREG(mode) || S_ISFIFO(mode) || S_ISCHR(mode); }

// Waits until FD has bytes or its end to read: 1, or 0 when STOP asked to
// give up, or -1 with ERROR on failure. The signals are let through only
// inside the wait, so one that arrives while STOP is asked still ends the
// next wait at once. A regular file is always ready.
int waitReadable(int fd, bool (*stop)(), int& error) {
  sigset_t blocked;
  sigset_t previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGHUP);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  int result = -1;
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    const timespec slice{0, kWaitSliceNanoseconds};
    const int n = ::ppoll(&watched, 1, &slice, &previous);
    if (n > 0) {
      result = 1;  // bytes, the end (POLLHUP) or an error that the read reports
      break;
    }
    if (n < 0 && errno != EINTR) {
      error = errno;
      break;
    }
    if (stop != nullptr && stop()) {
      result = 0;
      break;
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

}  // namespace

int rioOpenStreamInput(const std::string& path, int& error) {
  error = 0;
  // O_NONBLOCK: the open of a FIFO returns before a writer has come, the
  // wait for it is the first read's. O_NOCTTY: a terminal named here does
  // not become ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  if (fd < 0) {
    error = errno;
    // A socket refuses every open (ENXIO).
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && !readsAsStream(st.st_mode)) error = kIoNotStreamInput;
    return -1;
  }
  if (::fstat(fd, &st) != 0) error = errno;
  else if (!readsAsStream(st.st_mode)) error = kIoNotStreamInput;
  if (error != 0) {
    ::close(fd);
    return -1;
  }
  // A FIFO keeps O_NONBLOCK: its reads wait in poll, which a signal ends,
  // never in read, which Ctrl-C (restarting) would not. So does a device,
  // for the same reason; a regular file reads as usual.
  if (S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

long rioReadStreamInput(int fd, char* data, std::size_t size, bool (*stop)(), int& error) {
  error = 0;
  for (;;) {
    // The wait comes first: a FIFO that no writer has opened yet reads as
    // its end, but polls as nothing to read.
    const int ready = waitReadable(fd, stop, error);
    if (ready < 0) return -1;
    if (ready == 0) {
      error = EINTR;
      return -1;
    }
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0) return static_cast<long>(n);
    // Another reader of the FIFO took the bytes, or a signal came.
    if (errno == EAGAIN || errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

}  // namespace liskavor
