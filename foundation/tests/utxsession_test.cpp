// The process's own safety: standard descriptors made valid before any file
// is opened, and one holder at a time of a named lock, across processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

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
