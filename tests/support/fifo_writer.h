// A writer at the other end of a FIFO, in a thread of its own, for tests of
// readers that take a named pipe as their input.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace liskavor {

// After DELAY, opens the FIFO at PATH for writing, writes PIECES with a
// pause of 100 ms after each (so that the reader meets an empty pipe
// between them) and closes it. A reader that never opens the FIFO lets the
// writer give up after 10 s, which fails the test instead of holding it.
inline std::thread fifoWriter(std::string path, std::vector<std::string> pieces,
                              std::chrono::milliseconds delay = std::chrono::milliseconds(300)) {
  return std::thread([path = std::move(path), pieces = std::move(pieces), delay] {
    std::this_thread::sleep_for(delay);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int fd = -1;
    // Without a reader a writer's open without O_NONBLOCK would wait for
    // ever; with it, it fails (ENXIO) until the reader comes.
    while ((fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (const std::string& piece : pieces) {
      if (::write(fd, piece.data(), piece.size()) < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(fd);
  });
}

}  // namespace liskavor
