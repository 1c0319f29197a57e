// A command's print files: what a command refused or undone printed is
// taken back out of them, so that the commands around it leave the file
// they would have left without it; and a write of a print file that fails
// is named, with nothing written past it.
#include <sys/resource.h>

#include <csignal>
#include <cerrno>
#include <filesystem>
#include <regex>

#include "foundation/ptfiles.h"
#include "foundation/tests/typlex_fixture.h"
#include "platform/recio_outfile.h"

namespace liskavor {
namespace {

class PrintCommandTest : public TyplexFixture {
 protected:
  // One print command on destination DEST: a table of ROWS rows.
  void print(const char* dest, int rows) {
    select(dest);
    PTLAYO();
    define("T", {"Rows of a print"}, {{"Name", "The row's name", "A", 8, 0}, {"Value", "Its value", "I", 6, 0}});
    const int index = start("T");
    int st = 0;
    PTTEXT(index, " ", st);
    int mode = 2;
    PTHEAD(index, mode, st);
    for (int r = 1; r <= rows; ++r) {
      PTPTXT(index, 1, 1, "ROW" + std::to_string(r), st);
      PTPINT(index, 1, 2, r, st);
      PTPROW(index, st);
    }
    PTDELT("T", st);
  }

  // The file's records, its clock times masked.
  static std::vector<std::string> records(const std::string& path) {
    std::vector<std::string> r = readRecords(path);
    for (std::string& line : r) line = std::regex_replace(line, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "hh:mm:ss");
    return r;
  }

  void restart() {
    int st = 0;
    PTFCLS(1, 0, st);
    resetProcessState();
    outputSinkInstall({});
    setExitHook(throwProcessExit);
    ASSERT_NO_FATAL_FAILURE(startPrinting());
  }
};

// Three commands print; the second is taken back. The file then holds what
// the first and the third alone print, page numbers included, whether the
// second went on a file the first had begun or began its file itself (an
// old file of the name moved aside and named back).
TEST_F(PrintCommandTest, TakenBackCommandLeavesTheFileOfTheOthers) {
  struct Case {
    const char* name;
    const char* first;   // destination of the first command ("" none)
    const char* second;  // of the one taken back
    const char* third;
  };
  const Case cases[] = {
      {"list file begun before", "FILE", "FILE", "FILE"},
      {"comma-separated file begun before", "CSVFILE", "CSVFILE", "CSVFILE"},
      {"file begun by the command taken back", "", "FILE", "FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.second) == "CSVFILE" ? "TB.csv" : "TB.LIS";
    auto run = [&](bool withSecond) {
      restart();
      int st = 0;
      PTFFIL("FILE", "", "TB", st);
      PTFFIL("CSVFILE", "", "TB", st);
      std::remove("TB.LIS.bak");
      std::remove("TB.csv.bak");
      // An old file of the name, from an earlier session.
      { std::ofstream(file) << "old\n"; }
      if (*c.first != '\0') print(c.first, 3);
      ptMarkFiles();
      if (withSecond) {
        print(c.second, 80);  // more than a page
        const std::vector<PtTakenBack> back = ptTakeBackFiles();
        EXPECT_FALSE(back.empty());
      }
      ptMarkFiles();
      print(c.third, 2);
      PTFCLS(1, 0, st);
      return std::make_pair(records(file), readRecords(file + ".bak"));
    };
    const auto reference = run(false);
    const auto taken = run(true);
    EXPECT_EQ(taken.first, reference.first);
    EXPECT_EQ(taken.second, reference.second);
    ASSERT_EQ(reference.second, std::vector<std::string>{"old"});
  }
}

// A print file that stops taking writes (here a file-size limit, EFBIG) is
// named with the system's error; nothing is written past the failed line,
// and the take-back leaves the file as the command found it.
TEST_F(PrintCommandTest, FailedWriteIsNamedAndTakenBack) {
  int st = 0;
  PTFFIL("FILE", "", "FULL", st);
  std::remove("FULL.LIS");
  print("FILE", 2);
  std::int64_t before = 0;
  rioTell(kFileUnit, before, st);
  ASSERT_EQ(st, 0);
  ptMarkFiles();
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = static_cast<rlim_t>(before + 300);
  ::setrlimit(RLIMIT_FSIZE, &limited);
  print("FILE", 200);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);

  const PtWriteFailure failure = ptWriteFailure();
  EXPECT_EQ(failure.file, "FULL.LIS");
  EXPECT_EQ(failure.error, EFBIG);
  // Written up to the limit, and nothing over it afterwards: the file
  // ends in the line that failed, not in one written over it.
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size("FULL.LIS"));
  EXPECT_LE(size, before + 300);
  EXPECT_GT(size, before);

  const std::vector<PtTakenBack> back = ptTakeBackFiles();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].file, "FULL.LIS");
  EXPECT_EQ(back[0].written, size - before);
  EXPECT_EQ(back[0].error, 0);
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size("FULL.LIS")), before);
  EXPECT_TRUE(ptWriteFailure().file.empty());
  // The next print goes on where the file was cut back.
  print("FILE", 1);
  EXPECT_GT(static_cast<std::int64_t>(std::filesystem::file_size("FULL.LIS")), before);
  EXPECT_EQ(records("FULL.LIS").back().find("ROW1"), 1u);
}

}  // namespace
}  // namespace liskavor
