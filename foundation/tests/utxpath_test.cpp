/*
 * Runs ini lookup, path splitting, program search and process start against real files in a
 * scratch directory. ULVAR_INI_DIR points there, so an ini file a test writes is the one the
 * readers find; the home directory it names then leads to the bin directory where programs are
 * looked up. Started programs are small shell scripts that report through exit codes and output
 * files. Environment variables belong to the whole process, so SetUp records them before changing
 * them and TearDown puts them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

// A scratch directory of the test's own, made absolute, removed at the end.
class UtxPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after the running test, so tests do not share files. It is absolute because it must
    // stay valid when the current directory changes and inside child scripts.
    dir_ = fs::absolute(std::string("utxpath_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Both values have to be recorded before the first setenv, or the test's own directory would
    // be restored as the old value.
    saveEnv("ULVAR_INI_DIR");
    saveEnv("HOME");
    ::setenv("ULVAR_INI_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset is removed again rather than set to an empty text, which getenv
    // would tell apart.
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    resetProcessState();
    fs::remove_all(dir_);
  }
  // Copies the text, because the pointer from getenv may not survive a later setenv of the same
  // name.
  void saveEnv(const char* name) {
    const char* v = std::getenv(name);
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  void write(const fs::path& path, const std::string& text, bool executable = false) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement. That matters for scripts: Linux
    // refuses to execute a file still open for writing.
    std::ofstream(path) << text;
    if (executable) ::chmod(path.c_str(), 0755);
  }
  std::string read(const fs::path& path) {
    std::ifstream in(path);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened reads as an empty text.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all;
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Section and key match regardless of case and surrounding blanks, so "[  Ulvar ]" with "  key  =
// /opt/ulvar  " answers Ulvar/KEY with "/opt/ulvar", carriage return dropped. Quotes keep their
// inner blanks.
TEST_F(UtxPathTest, IniValuesBySectionAndKey) {
  write(dir_ / "suite.ini",
        "; comment\n"
        "[Other]\n"
        "KEY=wrong section\n"
        "[  Ulvar ]\r\n"
        "  key  =  /opt/ulvar  \r\n"
        "Quoted = \"  spaced  \"\n"
        "Empty=\n"
        "Marker=notfound\n"
        "# KEY2=commented\n"
        "[Last]\n"
        "Long=" + std::string(300, 'x') + "\n");
  struct Case {
    const char* section;
    const char* key;
    // An empty text means the key is there without a value; nullopt means it is absent. The
    // 300-character value comes back as its first 254.
    std::optional<std::string> expected;
  } cases[] = {
      {"Ulvar", "KEY", "/opt/ulvar"},
      {"ULVAR", "key", "/opt/ulvar"},
      {"Other", "key", "wrong section"},
      {"Ulvar", "Quoted", "  spaced  "},
      {"Ulvar", "Empty", ""},
      {"Ulvar", "Marker", std::nullopt},  // the reader's default text means absent
      {"Ulvar", "KEY2", std::nullopt},
      {"Missing", "KEY", std::nullopt},
      {"Last", "Long", std::string(254, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UxIniGet(c.section, c.key, "suite.ini"), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(UxIniGet("Ulvar", "KEY", "absent.ini"), std::nullopt);
  EXPECT_EQ(UxIniGet(std::nullopt, "KEY", "suite.ini"), std::nullopt);
}

TEST_F(UtxPathTest, IniDirectoryFallsBackToHomeConfig) {
  ::unsetenv("ULVAR_INI_DIR");
  ::setenv("HOME", dir_.c_str(), 1);
  write(dir_ / ".config/ulvar/ulvar.ini", "[Ulvar]\nULVAR_HOME=/home/suite\n");
  EXPECT_EQ(UxHomeDir(), "/home/suite");
  EXPECT_EQ(UxHomeBinDir(), "/home/suite/bin/");
}

// The same calls are repeated as files appear, so an earlier answer, even "not found", must not be
// remembered. Once both files exist, the grelamor.ini entry wins.
TEST_F(UtxPathTest, HomeDirectoryPrefersTheOtherProduct) {
  EXPECT_EQ(UxHomeDir(), std::nullopt);
  EXPECT_EQ(UxHomeBinDir(), std::nullopt);
  write(dir_ / "ulvar.ini", "[Ulvar]\nULVAR_HOME=/suite\n");
  EXPECT_EQ(UxHomeDir(), "/suite");
  write(dir_ / "grelamor.ini", "[General]\nGRELAMOR_HOME=/grelamor\n");
  EXPECT_EQ(UxHomeDir(), "/grelamor");
}

// Positions count from 0, with -1 for none. In "C:\\dir\\file.tar.gz" the last separator is at 6
// and the extension starts at the first dot after it, 11, so the base is "file", not "file.tar".
// The directory keeps its separator, and an empty base, as for ".cfg", is reported as nullopt.
TEST_F(UtxPathTest, PathSplitting) {
  struct Case {
    OptText path;
    int lastSep;
    int extPos;
    std::optional<std::string> dir;
    std::optional<std::string> base;
  } cases[] = {
      {"C:\\dir\\file.tar.gz", 6, 11, "C:\\dir\\", "file"},
      {"C:\\dir\\.cfg", 6, 7, "C:\\dir\\", std::nullopt},
      {"file.txt", -1, 4, std::nullopt, "file"},
      {"/home/u/run1/model", 12, -1, "/home/u/run1/", "model"},
      {"/a.b/c", 4, -1, "/a.b/", "c"},  // a dot in a directory is no extension
      {"mixed\\dir/name.x", 9, 14, "mixed\\dir/", "name"},
      {std::nullopt, -1, -1, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string label = c.path ? std::string(*c.path) : "null";
    EXPECT_EQ(UxPathLastSep(c.path), c.lastSep) << label;
    EXPECT_EQ(UxPathExtPos(c.path), c.extPos) << label;
    EXPECT_EQ(UxPathDir(c.path), c.dir) << label;
    EXPECT_EQ(UxPathBase(c.path), c.base) << label;
  }
}

TEST_F(UtxPathTest, AccessByModeLetters) {
  const fs::path readable = dir_ / "readable";
  write(readable, "x");
  ::chmod(readable.c_str(), 0444);
  // Without mode letters only existence is asked, which is why the missing file below fails the
  // same call.
  EXPECT_TRUE(UxAccess(readable.string(), ""));
  EXPECT_TRUE(UxAccess(readable.string(), "r"));
  EXPECT_TRUE(UxAccess(readable.string(), "X"));  // asks for read access
  EXPECT_TRUE(UxAccess(readable.string(), "q"));  // other letters ignored
  // Root passes write checks whatever the mode bits say, so this holds only for other users.
  if (::geteuid() != 0) {
    EXPECT_FALSE(UxAccess(readable.string(), "w"));
  }
  EXPECT_FALSE(UxAccess((dir_ / "none").string(), ""));
  EXPECT_FALSE(UxAccess(std::nullopt, "r"));
}

// The reason a new file cannot be made names the folder as the path gives
// it; a folder that takes files gives no reason.
TEST_F(UtxPathTest, FolderProblemNamesTheFolder) {
  const std::string d = dir_.string();
  write(dir_ / "plain", "x");
  fs::create_directories(dir_ / "sub");
  struct Case {
    std::string path;
    std::string reason;
  };
  // Only the folder part is judged; the files named here need not exist. A plain file standing
  // directly in the folder's place is called "not a folder", but a path that goes on below it is
  // reported as not existing.
  const Case cases[] = {
      {d + "/sub/out.csv", ""},
      {d + "/sub//out.csv", ""},
      {"out.csv", ""},
      {"/out.csv", ::geteuid() == 0 ? "" : "The folder / cannot be written."},
      {d + "/nodir/out.csv", "The folder " + d + "/nodir does not exist."},
      {d + "/nodir/deeper/X.MOD", "The folder " + d + "/nodir/deeper does not exist."},
      {d + "/plain/out.csv", d + "/plain is not a folder."},
      {d + "/plain/sub/out.csv", "The folder " + d + "/plain/sub does not exist."},
  };
  for (const Case& c : cases) EXPECT_EQ(uxFolderProblem(c.path), c.reason) << c.path;
  // A folder of a file's name, a link to one included, is told from a
  // file: it is never moved aside for a new file.
  fs::create_directory_symlink(dir_ / "sub", dir_ / "linked");
  EXPECT_TRUE(uxIsFolder(d + "/sub"));
  EXPECT_TRUE(uxIsFolder(d + "/linked"));
  EXPECT_FALSE(uxIsFolder(d + "/plain"));
  EXPECT_FALSE(uxIsFolder(d + "/none"));

  // Root writes any folder: only another user meets a read-only one.
  if (::geteuid() != 0) {
    ::chmod((dir_ / "sub").c_str(), 0555);
    EXPECT_EQ(uxFolderProblem(d + "/sub/out.csv"), "The folder " + d + "/sub cannot be written.");
    ::chmod((dir_ / "sub").c_str(), 0755);
  }
}

TEST_F(UtxPathTest, CurrentDirectoryUpToItsLimit) {
  const fs::path start = fs::current_path();
  EXPECT_EQ(UxCurrentDir(), start.string());
  // Deeper than the reader's largest buffer: unreadable.
  fs::path deep = dir_;
  while (deep.string().size() < 1000) deep /= std::string(60, 'd');
  // Each part is 60 characters, well under the 255 that Linux file systems commonly allow for one
  // name, so only the total length is extreme.
  fs::create_directories(deep);
  fs::current_path(deep);
  const auto result = UxCurrentDir();
  // Goes back before anything is checked, so that later tests and the removal of the scratch
  // directory do not run from inside it.
  fs::current_path(start);
  EXPECT_EQ(result, std::nullopt);
}

// The first argument decides whether the variable ULVAR_Tool may name the program. It is not among
// the saved variables, so the test unsets it itself.
TEST_F(UtxPathTest, FindProgramByEnvironmentThenHome) {
  const fs::path own = dir_ / "own-tool";
  write(own, "#!/bin/sh\n", true);
  ::setenv("ULVAR_Tool", own.c_str(), 1);
  EXPECT_EQ(UxFindProgram(true, "Tool"), own.string());
  EXPECT_EQ(UxFindProgram(false, "Tool"), std::nullopt);

  write(dir_ / "ulvar.ini", "[Ulvar]\nULVAR_HOME=" + dir_.string() + "\n");
  write(dir_ / "bin/tool", "#!/bin/sh\n", true);
  // The variable is still set here but is passed over, and the file found in the home's bin
  // directory has the name in lower case.
  EXPECT_EQ(UxFindProgram(false, "Tool"), dir_.string() + "/bin/tool");
  ::unsetenv("ULVAR_Tool");
}

TEST_F(UtxPathTest, SpawnWaitsAndPassesOneArgumentUnchanged) {
  const fs::path script = dir_ / "child.sh";
  const fs::path out = dir_ / "child.out";
  // The script records its argument count, first argument and own path, separated by bars, then
  // exits with 7 so the returned code can be recognised.
  write(script, "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$0\" > '" + out.string() + "'\nexit 7\n", true);
  // Blanks, a dollar sign and quotes would be split or expanded if a shell handled the argument; a
  // count of 1 and the same text show that none did.
  EXPECT_EQ(UxSpawn(script.string(), "a b $HOME \"q\"", false), 7);
  EXPECT_EQ(read(out), "1|a b $HOME \"q\"|" + script.string());

  EXPECT_EQ(UxSpawnProgram("Title", script.string(), std::nullopt, 87, false), 7);
  EXPECT_EQ(read(out), "0||" + script.string());

  // A program that is not there gives -1, while a null program gives 0, so a 0 does not prove that
  // a child ran.
  EXPECT_EQ(UxSpawn((dir_ / "missing").string(), std::nullopt, false), -1);
  EXPECT_EQ(UxSpawn(std::nullopt, "x", false), 0);
}

TEST_F(UtxPathTest, SpawnWithoutWaitingIsReaped) {
  const fs::path script = dir_ / "quick.sh";
  write(script, "#!/bin/sh\nexit 0\n", true);
  // Without waiting, the result is the child's process id instead of its exit code.
  const long pid = UxSpawn(script.string(), std::nullopt, true);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(utxcom().noWaitChildren.size(), 1u);
  int running = 1;
  // uxReapChildren returns how many children are still running; the loop allows it about 2
  // seconds, 200 rounds of 10 ms, and stops at 0.
  for (int i = 0; i < 200 && running > 0; ++i) {
    running = uxReapChildren();
    if (running > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(running, 0);
  // Reaped: no zombie of that id is left.
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid)) &&
               read("/proc/" + std::to_string(pid) + "/stat").find(") Z ") != std::string::npos);
}

// The version is cut at the first blank and loses a leading V: "V2.1-01 more text" becomes
// "2.1-01". A D or M in front, or a V alone, drops the version but keeps the program, whereas
// "Ulvar Manager" or a null program gives no argument at all.
TEST_F(UtxPathTest, StatusListArgument) {
  struct Case {
    OptText program;
    OptText version;
    std::optional<std::string> expected;
  } cases[] = {
      {"LISKAVOR", "V2.1-01 more text", "/program=LISKAVOR/version=2.1-01"},
      {"LISKAVOR", "2.1-01", "/program=LISKAVOR/version=2.1-01"},
      {"LISKAVOR", "D8.2-02", "/program=LISKAVOR"},
      {"LISKAVOR", "M1.0", "/program=LISKAVOR"},
      {"LISKAVOR", "V", "/program=LISKAVOR"},
      {"LISKAVOR", std::nullopt, "/program=LISKAVOR"},
      {"Ulvar Manager", "V1.0", std::nullopt},
      {std::nullopt, "V1.0", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(uxStatusListArgument(c.program, c.version), c.expected)
        << (c.program ? *c.program : "null") << " " << (c.version ? *c.version : "null");
}

TEST_F(UtxPathTest, StatusListStartsTheProgramFromTheHomeBinDirectory) {
  EXPECT_EQ(UxStartStatusList(), 1);  // nowhere to be found
  const fs::path out = dir_ / "status.out";
  write(dir_ / "ulvar.ini", "[Ulvar]\nULVAR_HOME=" + dir_.string() + "\n");
  write(dir_ / "bin/status", "#!/bin/sh\necho \"$#\" > '" + out.string() + "'\n", true);
  // 0 means only that the program was started; it runs on its own, so its output has to be waited
  // for.
  EXPECT_EQ(UxStartStatusList(), 0);
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The file appears as soon as the shell opens it, possibly before the count is written, so only
  // its presence is checked.
  EXPECT_TRUE(fs::exists(out));
  // Gives the child up to about 2 seconds to end and be reaped before TearDown removes the
  // directory its script lives in.
  for (int i = 0; i < 200 && uxReapChildren() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace
}  // namespace liskavor
