// The process's own safety: standard descriptors made valid before any file
// is opened, and one holder at a time of a named lock, across processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/utxlib.h"
#include "foundation/utxlock.h"

namespace liskavor {
namespace {

// Runs BODY in a child process; its exit code (-1 when it did not exit).
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UtxSession, ClosedStandardDescriptorsAreNeverGivenToAFile) {
  // Each set of closed descriptors: a file opened afterwards gets none of 0..2.
  for (const std::vector<int>& closed : {std::vector<int>{0}, {1, 2}, {0, 1, 2}}) {
    const int code = inChild([&] {
      for (int fd : closed) ::close(fd);
      uxSecureProcess();
      const int fd = ::open("secure.txt", O_RDWR | O_CREAT | O_TRUNC, 0644);
      for (int k = 0; k <= 2; ++k)
        if (::fcntl(k, F_GETFD) == -1) return 2;
      return fd > 2 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "closed " << closed.size();
  }
  std::remove("secure.txt");
}

TEST(UtxSession, ALockedNameIsBusyForOtherProcessesUntilReleased) {
  const std::string name = "locked.MOD";
  ASSERT_EQ(uxLockName(name), UxLockResult::Taken);
  EXPECT_TRUE(std::filesystem::exists(uxLockPath(name)));
  // Taking it again in the same process is no change.
  EXPECT_EQ(uxLockName(name), UxLockResult::Taken);
  EXPECT_EQ(inChild([&] { return static_cast<int>(uxLockName(name)); }), static_cast<int>(UxLockResult::Busy));
  // Another name is free.
  EXPECT_EQ(inChild([] { return static_cast<int>(uxLockName("other.MOD")); }),
            static_cast<int>(UxLockResult::Taken));

  uxUnlockName(name);
  EXPECT_FALSE(std::filesystem::exists(uxLockPath(name)));
  EXPECT_EQ(inChild([&] { return static_cast<int>(uxLockName(name)); }), static_cast<int>(UxLockResult::Taken));
  // The child's lock went with it (its file stays behind, unlocked).
  EXPECT_EQ(uxLockName(name), UxLockResult::Taken);
  uxUnlockName(name);
  std::remove(uxLockPath("other.MOD").c_str());
}

TEST(UtxSession, ALockFileLeftByAKilledHolderIsTakenOver) {
  const std::string name = "killed.MOD";
  const pid_t pid = ::fork();
  if (pid == 0) {
    uxLockName(name);
    ::pause();
    ::_exit(0);
  }
  for (int k = 0; k < 500 && !std::filesystem::exists(uxLockPath(name)); ++k) ::usleep(10000);
  ::usleep(50000);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(uxLockPath(name)));
  EXPECT_EQ(uxLockName(name), UxLockResult::Taken);
  uxUnlockName(name);
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A lock file the program made (or left when killed) takes its holder's
// note and goes at the end. Anything else found at the lock's name (a
// user's file, a symbolic link, a file of two names) still serves as the
// lock, but is neither written nor removed.
TEST(UtxSession, OnlyALockFileTheProgramMadeIsWrittenOrRemoved) {
  namespace fs = std::filesystem;
  const std::string note = std::string(kUxLockNoteHead) + "M.MOD.new-abc123\n";
  const auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
  write("target.txt", "the user's text\n");
  write("empty.txt", "");
  struct Case {
    std::string name;
    std::function<void(const std::string&)> put;  // what is at the lock's name before
    bool ours;
  };
  const std::vector<Case> cases{
      {"fresh.MOD", [](const std::string&) {}, true},
      {"left.MOD", [&](const std::string& lock) { write(lock, note); }, true},
      {"leftempty.MOD", [&](const std::string& lock) { write(lock, ""); }, true},
      {"user.MOD", [&](const std::string& lock) { write(lock, "my own notes\n"); }, false},
      {"symlink.MOD", [](const std::string& lock) { fs::create_symlink("target.txt", lock); }, false},
      {"symempty.MOD", [](const std::string& lock) { fs::create_symlink("empty.txt", lock); }, false},
      {"hard.MOD", [](const std::string& lock) { fs::create_hard_link("empty.txt", lock); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lock = uxLockPath(c.name);
    std::remove(lock.c_str());
    c.put(lock);
    const std::string before = fs::exists(lock) ? contentOf(lock) : std::string();
    ASSERT_EQ(uxLockName(c.name), UxLockResult::Taken);
    EXPECT_EQ(inChild([&] { return static_cast<int>(uxLockName(c.name)); }), static_cast<int>(UxLockResult::Busy));
    EXPECT_EQ(uxLockNote(c.name, note) == 0, c.ours);
    if (c.ours) {
      EXPECT_EQ(uxLockNoteHeld(c.name), note);
    } else {
      EXPECT_EQ(uxLockNoteHeld(c.name), "");
      EXPECT_EQ(contentOf(lock), before);
    }
    uxUnlockName(c.name);
    EXPECT_EQ(fs::exists(fs::symlink_status(lock)), !c.ours);
    if (!c.ours) {
      EXPECT_EQ(contentOf(lock), before);
    }
    std::remove(lock.c_str());
  }
  EXPECT_EQ(contentOf("target.txt"), "the user's text\n");
  EXPECT_EQ(contentOf("empty.txt"), "");
  EXPECT_TRUE(fs::is_regular_file("empty.txt"));
  std::remove("target.txt");
  std::remove("empty.txt");
}

// A lock file found at the name (one that an earlier session left) is told
// from one made for the lock, and is told as left without taking it. Left
// by its holder as it is, it still serves as the lock but is neither
// written nor removed: it stays as it was found.
TEST(UtxSession, ALockFileFoundAtTheNameIsToldAndCanBeLeftAsItIs) {
  namespace fs = std::filesystem;
  const std::string note = std::string(kUxLockNoteHead) + "N.MOD.new-abc123\n";
  const struct {
    const char* name;
    const char* before;  // nullptr: no file at the lock's name
  } cases[] = {{"made.MOD", nullptr}, {"found.MOD", ""}, {"foundnote.MOD", note.c_str()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lock = uxLockPath(c.name);
    std::remove(lock.c_str());
    if (c.before != nullptr) std::ofstream(lock) << c.before;
    const bool found = c.before != nullptr;
    EXPECT_EQ(uxLockLeftAt(c.name), found);
    ASSERT_EQ(uxLockName(c.name), UxLockResult::Taken);
    EXPECT_EQ(uxLockFound(c.name), found);
    EXPECT_FALSE(uxLockLeftAt(c.name));
    EXPECT_TRUE(uxLockLeave(c.name));
    EXPECT_FALSE(uxLockLeave(c.name));
    EXPECT_NE(uxLockNote(c.name, note), 0);
    EXPECT_EQ(inChild([&] { return static_cast<int>(uxLockName(c.name)); }), static_cast<int>(UxLockResult::Busy));
    uxUnlockName(c.name);
    ASSERT_TRUE(fs::exists(lock));
    EXPECT_EQ(contentOf(lock), found ? std::string(c.before) : std::string());
    EXPECT_TRUE(uxLockLeftAt(c.name));
    std::remove(lock.c_str());
  }
}

// The lock on a file holds on its inode: another session reaching the same
// file through a symbolic or a hard link, or after a rename, finds it busy;
// another file is free; a missing file cannot be locked.
TEST(UtxSession, AFileLockedOnItsInodeIsBusyUnderEveryNameOfIt) {
  namespace fs = std::filesystem;
  for (const char* name : {"inode.MOD", "alias.MOD", "hard.MOD", "moved.MOD", "free.MOD"}) std::remove(name);
  for (const char* name : {"inode.MOD", "free.MOD"}) std::fclose(std::fopen(name, "w"));
  fs::create_symlink("inode.MOD", "alias.MOD");
  fs::create_hard_link("inode.MOD", "hard.MOD");
  ASSERT_EQ(uxLockFile("inode.MOD"), UxLockResult::Taken);
  // Taken again in the holding process, also under another name.
  EXPECT_EQ(uxLockFile("alias.MOD"), UxLockResult::Taken);
  const struct {
    const char* name;
    UxLockResult expected;
  } cases[] = {{"inode.MOD", UxLockResult::Busy},
               {"alias.MOD", UxLockResult::Busy},
               {"hard.MOD", UxLockResult::Busy},
               {"free.MOD", UxLockResult::Taken},
               {"missing.MOD", UxLockResult::Failed}};
  for (const auto& c : cases) {
    EXPECT_EQ(inChild([&] { return static_cast<int>(uxLockFile(c.name)); }), static_cast<int>(c.expected)) << c.name;
  }
  fs::rename("inode.MOD", "moved.MOD");
  EXPECT_EQ(inChild([] { return static_cast<int>(uxLockFile("moved.MOD")); }), static_cast<int>(UxLockResult::Busy));
  uxUnlockFile("inode.MOD");
  uxUnlockFile("alias.MOD");
  EXPECT_EQ(inChild([] { return static_cast<int>(uxLockFile("moved.MOD")); }), static_cast<int>(UxLockResult::Taken));
  for (const char* name : {"alias.MOD", "hard.MOD", "moved.MOD", "free.MOD"}) std::remove(name);
}

}  // namespace
}  // namespace liskavor
