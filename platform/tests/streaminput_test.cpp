// Input read once to its end (command files, the argument file): a regular
// file, a FIFO whose writer comes late and pauses, or a character device
// reads whole; a directory or a socket is refused; a wait for a silent
// writer ends on Ctrl-C although its handler restarts reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/recio.h"
#include "platform/regularfile.h"
#include "platform/streaminput.h"
#include "tests/support/fifo_writer.h"

namespace liskavor {
namespace {

using namespace std::chrono_literals;

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readAll(int fd, int& error) {
  std::string all;
  char chunk[3];  // smaller than a line: a line arrives in several reads
  for (;;) {
    const long n = rioReadStreamInput(fd, chunk, sizeof chunk, nullptr, error);
    if (n <= 0) return all;
    all.append(chunk, static_cast<std::size_t>(n));
  }
}

void makeSocket(const std::string& path) {
  ::unlink(path.c_str());
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(s);
}

TEST(StreamInput, ReadsFilesFifosAndDevicesAndRefusesTheRest) {
  spit("stream.txt", "one\ntwo\n");
  ::unlink("stream.fifo");
  ASSERT_EQ(::mkfifo("stream.fifo", 0600), 0);
  ::mkdir("stream.dir", 0755);
  makeSocket("stream.sock");
  struct Case {
    const char* path;
    int error;
    const char* text;
  };
  const Case cases[] = {
      {"stream.txt", 0, "one\ntwo\n"},
      {"stream.fifo", 0, "one\ntwo\n"},
      {"/dev/null", 0, ""},
      {"stream.dir", kIoNotStreamInput, ""},
      {"stream.sock", kIoNotStreamInput, ""},
      {"absent.txt", ENOENT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::thread writer;
    if (std::string(c.path) == "stream.fifo") writer = fifoWriter(c.path, {"on", "e\ntw", "o\n"});
    int error = -1;
    const int fd = rioOpenStreamInput(c.path, error);
    EXPECT_EQ(error, c.error);
    if (fd >= 0) {
      EXPECT_EQ(readAll(fd, error), c.text);
      EXPECT_EQ(error, 0);
      ::close(fd);
    }
    if (writer.joinable()) writer.join();
  }
  EXPECT_NE(rioOpenErrorText(kIoNotStreamInput).find("directory"), std::string::npos);
}

// The same through a unit: lines as the writer sends them, the end when it
// closes the FIFO; a unit that could write is no stream input.
TEST(StreamInput, UnitReadsAFifoLineByLine) {
  ::unlink("unit.fifo");
  ASSERT_EQ(::mkfifo("unit.fifo", 0600), 0);
  std::thread writer = fifoWriter("unit.fifo", {"[LISKAVOR]\n/NA", "ME=A\n", "last"});
  RioOpenSpec opening;
  opening.file = "unit.fifo";
  opening.status = RioStatus::Old;
  opening.readOnly = true;
  opening.streamInput = true;
  int ios = -99;
  rioOpen(21, opening, ios);
  ASSERT_EQ(ios, 0);
  std::string lines;
  std::string line;
  for (rioReadLine(21, line, 80, ios); ios == 0; rioReadLine(21, line, 80, ios)) lines += line + "|";
  EXPECT_EQ(ios, kIoEndOfFile);
  EXPECT_EQ(lines, "[LISKAVOR]|/NAME=A|last|");
  rioClose(21, RioDisposition::Keep, ios);
  writer.join();

  opening.file = "stream.dir";
  ::mkdir("stream.dir", 0755);
  rioOpen(21, opening, ios);
  EXPECT_EQ(ios, kIoNotStreamInput);
  opening.file = "unit.fifo";
  opening.readOnly = false;
  rioOpen(21, opening, ios);
  EXPECT_EQ(ios, kIoInconsistentOpen);
  EXPECT_FALSE(rioIsOpen(21));
}

std::atomic<bool> gInterrupted{false};
extern "C" void onTestInterrupt(int) { gInterrupted = true; }
bool interrupted() { return gInterrupted; }

// A FIFO that no writer ever opens: the wait ends when Ctrl-C arrives,
// although the handler asks for restarted reads (as a terminal session's
// does), and the read gives up with EINTR because STOP says so.
TEST(StreamInput, AWaitForASilentWriterEndsOnCtrlC) {
  ::unlink("silent.fifo");
  ASSERT_EQ(::mkfifo("silent.fifo", 0600), 0);
  struct sigaction action {};
  struct sigaction old {};
  action.sa_handler = onTestInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(::sigaction(SIGINT, &action, &old), 0);
  gInterrupted = false;
  int error = -1;
  const int fd = rioOpenStreamInput("silent.fifo", error);
  ASSERT_GE(fd, 0);
  // The signal is sent from a thread that blocks it, so that it reaches
  // the waiting one.
  std::thread sender([] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::this_thread::sleep_for(200ms);
    ::kill(::getpid(), SIGINT);
  });
  const auto begin = std::chrono::steady_clock::now();
  char byte = 0;
  EXPECT_EQ(rioReadStreamInput(fd, &byte, 1, interrupted, error), -1);
  EXPECT_EQ(error, EINTR);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
  sender.join();
  ::close(fd);
  ::sigaction(SIGINT, &old, nullptr);
}

}  // namespace
}  // namespace liskavor
