// Files a start builds under names of their own: a start that is killed
// leaves them, and the note in its model's lock file that tells them from
// every other file, for the starts that follow in that folder.
#include "foundation/utxplace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/utxlib.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

void make(const std::string& path) { std::ofstream(path) << "built\n"; }

// A start in a child process: it takes the lock of MODEL and notes its
// names, BUILD names its files (and makes them); then the start is killed,
// or, with STAY, waits (alive, holding the lock) until it is killed
// (ALIVE: its pid). Returns the names BUILD gave, once they are given.
std::vector<std::string> start(const std::string& model, const std::function<std::vector<std::string>()>& build,
                               pid_t* alive = nullptr) {
  int ready[2];
  if (::pipe(ready) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    if (uxLockName(model) != UxLockResult::Taken) ::_exit(1);
    uxNoteBuildingsIn(model);
    std::string names;
    for (const std::string& name : build()) names += name + "\n";
    (void)!::write(ready[1], names.data(), names.size());
    ::close(ready[1]);
    if (alive != nullptr) ::pause();
    ::kill(::getpid(), SIGKILL);
  }
  ::close(ready[1]);
  std::string names;
  char buffer[512];
  for (ssize_t n; (n = ::read(ready[0], buffer, sizeof buffer)) > 0;) names.append(buffer, static_cast<std::size_t>(n));
  ::close(ready[0]);
  if (alive != nullptr) *alive = pid;
  else ::waitpid(pid, nullptr, 0);
  std::vector<std::string> built;
  for (std::size_t at = 0, end; (end = names.find('\n', at)) != std::string::npos; at = end + 1)
    built.push_back(names.substr(at, end - at));
  return built;
}

using Left = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The files left, by the name of each lock, for a start of MODEL.
Left left(const std::string& model) {
  Left found;
  for (const UxBuildingsLeft& start : uxBuildingsLeft(model)) found.emplace_back(start.name, start.files);
  return found;
}

// A killed start's files are named by every later start in the folder
// while they are there, never the user's files of names like theirs, nor
// those of a start that is alive; a start that completed no longer notes
// its own names.
TEST(UtxPlace, AKilledStartLeavesItsNamesToTheStartsInItsFolder) {
  const std::string dir = (fs::current_path() / "utxplace").string() + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string model = dir + "M.MOD";
  const std::string journal = dir + "M.JNL";
  const std::string other = dir + "L.MOD";
  // The user's own files at names such a start might give.
  make(model + ".new-abcdef");
  make(journal + ".new-ABC123");

  // Killed with its model and journal built.
  const std::vector<std::string> first = start(model, [&] {
    std::vector<std::string> names{uxBuildingName(model), uxBuildingName(journal)};
    for (const std::string& name : names) make(name);
    return names;
  });
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(left(model), (Left{{model, first}}));
  // A start of another model in the folder names them too; one building
  // now is alive, and its names are its own until it is killed.
  pid_t alive = 0;
  start(
      other,
      [&] {
        make(uxBuildingName(other));
        return std::vector<std::string>{};
      },
      &alive);
  EXPECT_EQ(left(other), (Left{{model, first}}));
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);
  EXPECT_EQ(left(other).size(), 2u);
  fs::remove(other + ".lock");

  // A file the user removed is not named. The next start of the model,
  // killed in turn, leaves the earlier names noted with its own; a name
  // it gave up for another (one taken meanwhile) is not noted.
  fs::remove(first[1]);
  const std::vector<std::string> second = start(model, [&] {
    const std::string givenUp = uxBuildingName(model);
    const std::string built = uxBuildingName(model);
    make(built);
    return std::vector<std::string>{givenUp, built};
  });
  ASSERT_EQ(second.size(), 2u);
  make(second[0]);
  EXPECT_EQ(left(model), (Left{{model, {first[0], second[1]}}}));

  // A start whose files took their names no longer notes its own; killed
  // later in its session, it leaves the earlier names noted.
  const std::vector<std::string> completed = start(model, [&] {
    const std::string built = uxBuildingName(model);
    make(built);
    uxNoteBuildingsIn("");
    return std::vector<std::string>{built};
  });
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(left(model), (Left{{model, {first[0], second[1]}}}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace liskavor
