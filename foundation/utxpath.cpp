// UTXLIB: ini files, home directory, paths and child programs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "foundation/invokr.h"
#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"

// Finds the program's settings and companion programs and runs them as child processes. Settings
// come from small ini files: a directory search yields a path, a line-by-line scan yields the
// value, and the home directory is itself such a value. The program search builds on that, trying
// an environment variable, then the running executable's own directory, then the home's bin
// directory. Spawning uses argument vectors without a shell; children not waited for are kept by
// process id in the state behind utxcom() and reaped at the next spawn or on request.
extern char** environ;

namespace liskavor {

namespace {

// The buffer of the ini reader holds 255 characters with its terminator.
constexpr std::size_t kIniValueMax = 254;
// The comparison in UxIniGet is exact, so a value spelled "NotFound" is still returned as a value.
constexpr std::string_view kIniNotFound = "notfound";

// Carriage returns count as white space, so ini files with CRLF line ends read the same as others.
// The second search cannot fail once the first has found a character.
std::string_view trimWhite(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(b, e - b + 1);
}

// A directory of the wanted name does not count, so uxIniPath goes on to the next directory; a
// link to a regular file does.
bool fileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads KEY of [SECTION] from an ini file: section and key names ignore
// case, lines starting with ';' or '#' are comments, the value loses its
// surrounding white space and one pair of matching quotes.
std::optional<std::string> iniLookup(const std::string& path, std::string_view section,
                                     std::string_view key) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string raw;
  bool inSection = false;
  while (std::getline(in, raw)) {
    const std::string_view line = trimWhite(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without its closing bracket is skipped and leaves the current section in force.
      if (close == std::string_view::npos) continue;
      // A section may appear more than once: each matching header switches the search on again,
      // and the first matching key in file order wins.
      inSection = ftEqualNoCase(trimWhite(line.substr(1, close - 1)), trimWhite(section));
      continue;
    }
    if (!inSection) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!ftEqualNoCase(trimWhite(line.substr(0, eq)), trimWhite(key))) continue;
    std::string_view value = trimWhite(line.substr(eq + 1));
    // White space went before the quotes do, so blanks inside quotes survive. The size test keeps
    // a value that is one lone quote from being taken as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // The cut comes after the quotes are removed, so they do not count towards the limit. "KEY="
    // gives an empty string, which is a found value and not an absent one.
    return std::string(value.substr(0, kIniValueMax));
  }
  return std::nullopt;
}

bool isSep(char c) { return c == '/' || c == '\\'; }

// The exit code of child PID once it has ended (128 + signal number when a
// signal ended it), -1 when it cannot be waited for.
long waitForChild(pid_t pid) {
  int st = 0;
  // A signal arriving in this process can interrupt the wait, which is then repeated; st holds a
  // status only after a successful return.
  while (::waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  // A child killed by signal 9 gives 137.
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return -1;
}

}  // namespace

std::optional<std::string> uxIniPath(std::string_view file) {
  std::vector<std::string> dirs;
  // When the variable is set, its directory is the only one searched; there is no fallback to the
  // other two.
  if (const char* dir = std::getenv("ULVAR_INI_DIR"); dir != nullptr && *dir != '\0') {
    dirs.emplace_back(dir);
  } else {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
      dirs.push_back(std::string(home) + "/.config/ulvar");
    dirs.emplace_back("/etc/ulvar");
  }
  for (const std::string& dir : dirs) {
    std::string path = dir + "/" + std::string(file);
    if (fileExists(path)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> UxIniGet(OptText section, OptText key, OptText file) {
  if (!section || !key || !file || file->empty()) return std::nullopt;
  const std::optional<std::string> path = uxIniPath(*file);
  if (!path) return std::nullopt;
  std::optional<std::string> value = iniLookup(*path, *section, *key);
  if (value && *value == kIniNotFound) return std::nullopt;
  return value;
}

std::optional<std::string> UxHomeDir() {
  // This tests for presence, not content: an empty GRELAMOR_HOME still wins over ULVAR_HOME.
  if (auto home = UxIniGet("General", "GRELAMOR_HOME", "grelamor.ini")) return home;
  return UxIniGet("Ulvar", "ULVAR_HOME", "ulvar.ini");
}

std::optional<std::string> UxHomeBinDir() {
  std::optional<std::string> home = UxHomeDir();
  if (!home) return std::nullopt;
  return *home + "/bin/";
}

// The -1 for "no separator" is relied on by callers, which add 1 to get the start of the file
// name: 0 when there is no folder part.
int UxPathLastSep(OptText path) {
  if (!path) return -1;
  for (std::size_t i = path->size(); i > 0; --i)
    if (isSep((*path)[i - 1])) return static_cast<int>(i - 1);
  return -1;
}

int UxPathExtPos(OptText path) {
  if (!path) return -1;
  const std::size_t from = static_cast<std::size_t>(UxPathLastSep(path) + 1);
  // The first dot of the file name counts, not the last: "a/b.tar.gz" gives 3, so its base is "b".
  // Dots in folder names are passed over.
  const std::size_t dot = path->find('.', from);
  return dot == std::string_view::npos ? -1 : static_cast<int>(dot);
}

std::optional<std::string> UxPathDir(OptText path) {
  const int sep = UxPathLastSep(path);
  if (sep < 0) return std::nullopt;
  // The separator stays on the end, so a file name can be appended directly, as UxFindProgram
  // does.
  return std::string(path->substr(0, static_cast<std::size_t>(sep) + 1));
}

std::optional<std::string> UxPathBase(OptText path) {
  if (!path) return std::nullopt;
  const std::size_t from = static_cast<std::size_t>(UxPathLastSep(path) + 1);
  const int ext = UxPathExtPos(path);
  // A name that begins with its dot, such as "dir/.rc", has no base. A path ending in a separator
  // gives an empty string instead.
  if (ext >= 0 && static_cast<std::size_t>(ext) == from) return std::nullopt;
  const std::size_t end = ext < 0 ? path->size() : static_cast<std::size_t>(ext);
  return std::string(path->substr(from, end - from));
}

bool UxAccess(OptText path, std::string_view modes) {
  if (!path) return false;
  int mode = F_OK;
  for (char m : modes) {
    if (m == 'R' || m == 'r' || m == 'X' || m == 'x') mode |= R_OK;
    if (m == 'W' || m == 'w') mode |= W_OK;
  }
  return ::access(std::string(*path).c_str(), mode) == 0;
}

std::string uxFolderProblem(std::string_view path) {
  // Only "/" separates folders on this system: a backslash is part of a name.
  const std::size_t slash = path.rfind('/');
  // Trailing slashes are dropped, except for the root itself. With "notes.txt/out" stat then finds
  // the file notes.txt and the "is not a folder" answer is reached; with the slash left on, stat
  // would fail with ENOTDIR.
  std::string folder = slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash + 1));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string named = slash == std::string_view::npos ? "The current folder" : "The folder " + folder;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    // Saved at once, because building the message strings could change errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return named + " does not exist.";
    return named + " cannot be reached: " + std::strerror(error) + ".";
  }
  if (!S_ISDIR(info.st_mode)) return folder + " is not a folder.";
  // Search and write: a new entry needs both.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return named + " cannot be written.";
  return {};
}

bool uxIsFolder(std::string_view path) {
  struct stat info {};
  return ::stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> UxCurrentDir() {
  // Asked with a growing buffer; a directory longer than the last size
  // counts as unreadable.
  for (std::size_t size = 50; size <= 950; size += 50) {
    std::vector<char> buf(size);
    if (::getcwd(buf.data(), size) != nullptr) return std::string(buf.data());
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> UxFindProgram(bool useEnv, std::string_view name) {
  // File names are tried in lower case, while the variable keeps the caller's spelling:
  // "STATUS_MOTIF" looks up ULVAR_STATUS_MOTIF but the file status_motif.
  const std::string lower = ftLowerCopy(name);
  if (useEnv) {
    const std::string var = "ULVAR_" + std::string(name);
    if (const char* value = std::getenv(var.c_str()); value != nullptr && UxAccess(value, "x"))
      return std::string(value);
  }
  std::vector<char> self(4096);
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n > 0) {
    // readlink adds no terminator, so the length has to come from n.
    const std::string exe(self.data(), static_cast<std::size_t>(n));
    if (std::optional<std::string> dir = UxPathDir(exe)) {
      std::string candidate = *dir + lower;
      if (UxAccess(candidate, "x")) return candidate;
    }
  }
  std::optional<std::string> bin = UxHomeBinDir();
  std::string candidate = (bin ? *bin : std::string()) + lower;
  if (UxAccess(candidate, "x")) return candidate;
  return std::nullopt;
}

int uxReapChildren() {
  auto& kids = utxcom().noWaitChildren;
  // Each child is asked for by its own id, so the status of a child that waitForChild is waiting
  // for is never taken here. WNOHANG gives 0 while the child still runs.
  std::erase_if(kids, [](long pid) {
    int st = 0;
    const pid_t r = ::waitpid(static_cast<pid_t>(pid), &st, WNOHANG);
    // Ended (r == pid) or no longer our child (r < 0): forget it.
    return r != 0;
  });
  return static_cast<int>(kids.size());
}

long UxSpawn(OptText path, OptText argument, bool noWait) {
  if (!path) return 0;
  // Reaping before each start keeps ended children from piling up as zombies.
  uxReapChildren();
  // An argument vector: the path and the argument text reach the child as
  // they are, whatever blanks or quotes they hold.
  std::string program(*path);
  std::string arg = argument ? std::string(*argument) : std::string();
  // argv points into program and arg, so both strings must stay alive and unchanged until the
  // spawn returns. An empty argument is passed on as an empty string; an absent one adds no entry.
  std::vector<char*> argv{program.data()};
  if (argument) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  if (noWait) {
    utxcom().noWaitChildren.push_back(pid);
    return pid;
  }
  return waitForChild(pid);
}

int uxSubmitPrintJob(std::string_view dest, std::string_view title, std::string_view file) {
  std::string program = "lp";
  std::string d = "-d";
  std::string t = "-t";
  std::string destArg(dest);
  std::string titleArg(title);
  std::string fileArg(file);
  char* argv[] = {program.data(), d.data(), destArg.data(), t.data(), titleArg.data(), fileArg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These redirections apply in the child alone; this process keeps its own output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  return static_cast<int>(waitForChild(pid));
}

long UxSpawnProgram(std::string_view /*title*/, OptText path, OptText argument, int /*unused*/,
                    bool noWait) {
  return UxSpawn(path, argument, noWait);
}

std::optional<std::string> uxStatusListArgument(OptText program, OptText version) {
  // No argument at all is given for the manager, whatever its version.
  if (!program || ftEqualNoCase(*program, "ULVAR MANAGER")) return std::nullopt;
  std::string argument = "/program=" + std::string(*program);
  if (version) {
    // The version ends at its first blank and loses one leading V: program "PLOT" with "V5.2 X"
    // gives "/program=PLOT/version=5.2". If D or M then leads, or nothing is left, the version
    // part is omitted.
    std::string_view v = version->substr(0, version->find(' '));
    if (!v.empty() && v.front() == 'V') v.remove_prefix(1);
    if (!v.empty() && v.front() != 'D' && v.front() != 'M') argument += "/version=" + std::string(v);
  }
  return argument;
}

int UxStartStatusList() {
  const std::optional<std::string> program = IvVersionField("VERSION_0", "PROGRAM");
  const std::optional<std::string> version = IvVersionField("VERSION_0", "VERSION");
  // The views passed here point into program and version, which outlive the call; the result is a
  // string of its own.
  const std::optional<std::string> argument =
      uxStatusListArgument(program ? OptText(*program) : std::nullopt,
                           version ? OptText(*version) : std::nullopt);
  std::optional<std::string> executable = UxFindProgram(false, "STATUS_MOTIF");
  if (!executable) executable = UxFindProgram(false, "status");
  if (!executable) return 1;
  UxSpawnProgram("Status List", *executable, argument ? OptText(*argument) : std::nullopt, 87, true);
  return 0;
}

}  // namespace liskavor
