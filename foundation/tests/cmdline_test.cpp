// The command line and the argument file: what the store holds and what the
// user is told for each kind of token, value and refusal.
#include "foundation/cmdline.h"
#include "tests/support/fifo_writer.h"
#include "tests/support/process_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace liskavor {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Runs command lines and argument files through the parser and compares the store, the error
// counts and the exact words on standard output. The helper parse captures the output of one line,
// and heldValues turns the store into a map for the table of cases. The store outlives a single
// call, so the fixture resets it around each test, and tests with several parts call argStoreReset
// between them. Some tests write files, a symbolic link or a FIFO into the current directory and
// remove them at the end.
struct Held {
  std::optional<std::string> text;  // nullopt: stored without a value
  int intValue = 0;
};

// The store as a map from name to value, for comparing with a case.
std::map<std::string, Held> heldValues() {
  std::map<std::string, Held> out;
  for (const ArgEntry& e : argStore().entries) out[e.name] = Held{e.text, e.intValue};
  return out;
}

struct ParseResult {
  int errors;
  std::string output;
};

ParseResult parse(const std::string& line) {
  // The capture starts before the parser runs and is ended right after it, so output holds the
  // messages of this one line.
  CaptureStdout();
  const int errors = ParseArgString(line.c_str());
  return {errors, GetCapturedStdout()};
}

class CmdlineTest : public ::testing::Test {
 protected:
  // The reset runs on both sides of a test: before it against values from elsewhere in the
  // process, after it so that nothing stays behind for others.
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }
};

TEST_F(CmdlineTest, TokensAndValues) {
  struct Expect {
    const char* name;
    std::optional<std::string> text;
    int intValue;
  };
  struct Case {
    const char* line;
    int errors;
    const char* output;  // what the user is told
    // Each entry must be in the store with this text and number; a further entry goes unnoticed
    // unless its name is listed in absent.
    std::vector<Expect> stored;
    std::vector<const char*> absent;
  };
  // For keyword arguments the store holds the full keyword and its number: /STATUS=n is kept as
  // NEW with 1, while an unknown word such as maybe is kept as typed with -1 and without an error.
  // An unquoted slash begins a new argument, so C:/data splits in two. A fourth free word is
  // dropped without a message, and a blank line returns -1.
  const Case cases[] = {
      {"-l", 0, "", {{"INTERFACE", "LINE", 0}}, {}},
      {"-line", 0, "", {{"INTERFACE", "LINE", 0}}, {}},
      {" -LINE ", 0, "", {{"INTERFACE", "LINE", 0}}, {}},
      {"-LINEAR", 1, "Cmd.Line: -LINE must stand by itself.\n", {}, {"INTERFACE"}},
      {"-lx", 1, "Cmd.Line: -l must stand by itself.\n", {}, {"INTERFACE"}},
      {"/INT=line", 0, "", {{"INTERFACE", "LINE", 0}}, {}},
      {"/STATUS=old", 0, "", {{"STATUS", "OLD", 0}}, {}},
      {"/STATUS=n", 0, "", {{"STATUS", "NEW", 1}}, {}},
      {"/STATUS=maybe", 0, "", {{"STATUS", "maybe", -1}}, {}},
      {"/STATUS", 1, "Cmd.Line: /STATUS must have a value.\n", {}, {"STATUS"}},
      {"/PLOT-F=HPGL", 0, "", {}, {"PLOT-FORMAT"}},  // ambiguous keyword: refused silently
      {"/NOHEADER", 0, "", {{"HEADER", "NONE", 0}}, {}},
      {"/NOFORCED", 0, "", {{"FORCED-EXIT", "OFF", 0}}, {}},
      // A switch ignores its value, and says so.
      {"/FORCED=OFF", 0,
       "Cmd.Line: The value of /FORCED-EXIT=OFF is ignored: the switch is on. /NOFORCED-EXIT switches it off.\n",
       {{"FORCED-EXIT", "ON", 1}}, {}},
      {"/NOFORCED-EXIT=ON", 0,
       "Cmd.Line: The value of /NOFORCED-EXIT=ON is ignored: the switch is off. /FORCED-EXIT switches it on.\n",
       {{"FORCED-EXIT", "OFF", 0}}, {}},
      {"/ARGINFO=NONE /FORCED-EXIT=OFF", 0, "", {{"FORCED-EXIT", "ON", 1}}, {}},
      {"/FORCED-EXIT=on /NONETDEBUG=Off", 0, "", {{"FORCED-EXIT", "ON", 1}, {"NETDEBUG", "OFF", 0}}, {}},
      {"/NOPREFIX", 0, "", {{"NOPREFIX", std::nullopt, 0}}, {"PREFIX"}},
      {"/P", 1, "Cmd.Line: Ambiguous match: /P has been ignored.\n", {}, {"P"}},
      {"/PRINT-PAGESIZE=60", 0, "", {{"PRINT-PAGESIZE", "60", 0}}, {}},
      {"/PREFIX=C:/data", 0, "", {{"PREFIX", "C:", 0}, {"data", std::nullopt, 0}}, {}},
      {"/PREFIX='C:/data'", 0, "", {{"PREFIX", "C:/data", 0}}, {}},
      {"/PREFIX=\"my dir/x\" /NAME=''", 0, "", {{"PREFIX", "my dir/x", 0}, {"NAME", "", 0}}, {}},
      {"/PREFIX='open to the end", 0, "", {{"PREFIX", "open to the end", 0}}, {}},
      // Two quotes in a row inside a quoted value stand for one.
      {"/NAME='it''s' /PREFIX=\"a \"\"b\"\"\"", 0, "", {{"NAME", "it's", 0}, {"PREFIX", "a \"b\"", 0}}, {}},
      {"/NAME = abc", 0, "", {{"NAME", "abc", 0}}, {"ARG1"}},
      {"/NAME abc", 0, "", {{"NAME", std::nullopt, 0}, {"ARG1", "abc", 0}}, {}},
      {"a b c d", 0, "", {{"ARG1", "a", 0}, {"ARG2", "b", 0}, {"ARG3", "c", 0}}, {"ARG4"}},
      {"one/NAME=x", 0, "", {{"ARG1", "one", 0}, {"NAME", "x", 0}}, {}},
      {"/PREFIX= /NAME=x", 1, "Cmd.Line: Missing value after /PREFIX= \n", {}, {"PREFIX", "NAME"}},
      {"/NAME=", 1, "Cmd.Line: Missing value after /NAME= \n", {}, {"NAME"}},
      {"/ /NAME=x", 1, "Cmd.Line: Missing command line argument after / \n", {{"NAME", "x", 0}}, {}},
      {"/READ-SUPER=12", 0, "", {{"READ-SUPERELEMENT", "12", 12}}, {}},
      {"/READ-SUPER=1.5", 1, "Cmd.Line: /READ-SUPERELEMENT(=1.5) must have an integer value.\n", {}, {}},
      {"/WINDOW-SIZE", 1, "Cmd.Line: /WINDOW-SIZE must have an integer value.\n", {}, {}},
      {"/NOREAD-SUPER", 0, "", {{"READ-SUPERELEMENT", std::nullopt, 0}}, {}},
      {"/EYEDIR-X=1.5D3", 0, "", {{"EYEDIR-X", "1.5D3", 0}}, {}},
      {"/EYEDIR-X=abc", 1, "Cmd.Line: /EYEDIR-X(=abc) must have a numerical value.\n", {}, {}},
      {"/EYEDIR-Y", 1, "Cmd.Line: /EYEDIR-Y must have a numerical value.\n", {}, {}},
      {"/ARGINFO=NONE /P /Q=", 2, "", {{"ARGINFO", "NONE", 0}}, {}},
      {"/NOARGINFO /P", 1, "", {{"ARGINFO", "NONE", 0}}, {}},
      {"/ARGINFO=ALL /NAME=x /MENUFILE", 0,
       "     /NAME = x\n     /MENUFILE = (Not specified)\n", {{"ARGINFO", "ALL", 2}}, {}},
      {"/ARGINFO=quiet /P", 1, "", {{"ARGINFO", "quiet", -1}}, {}},
      {"   ", -1, "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // All cases run inside one test, so the fixture's reset does not separate them; a name left
    // from one case could satisfy or spoil the next.
    argStoreReset();
    const ParseResult r = parse(c.line);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.output, c.output);
    const auto held = heldValues();
    for (const Expect& e : c.stored) {
      auto it = held.find(e.name);
      // ASSERT stops the test here, because the following lines would read through the end
      // iterator.
      ASSERT_NE(it, held.end()) << e.name;
      EXPECT_EQ(it->second.text, e.text) << e.name;
      EXPECT_EQ(it->second.intValue, e.intValue) << e.name;
    }
    for (const char* name : c.absent) EXPECT_EQ(held.count(name), 0u) << name;
  }
}

TEST_F(CmdlineTest, RealValueIsKept) {
  parse("/EYEDIR-Z=-.5");
  ASSERT_EQ(argStore().entries.size(), 1u);
  // The number is written without a leading zero, and the converted value is held next to the text
  // in realValue.
  EXPECT_DOUBLE_EQ(argStore().entries[0].realValue, -0.5);
  EXPECT_EQ(argStore().entries[0].type, kArgReal);
}

TEST_F(CmdlineTest, WholeCommandLineAndErrorCount) {
  const char* argv[] = {"LISKAVOR", ""};
  CaptureStdout();
  // ParseArgString returns -1 for a blank line, but the whole command line with an empty tail
  // counts 0 errors and prints nothing.
  EXPECT_EQ(ParseCommandLine(nullptr, 2, argv), 0);  // an empty tail is no error
  EXPECT_EQ(GetCapturedStdout(), "");
  // The kept command line has blanks around the program name even when nothing follows it.
  EXPECT_EQ(ArgCommandLine(), "  LISKAVOR ");
  // Starting from a value that is not expected shows that the call itself sets status to 0.
  int status = -5;
  EXPECT_EQ(ArgGetText("EXECUTABLE", status), "LISKAVOR");
  EXPECT_EQ(status, 0);

  argStoreReset();
  const char* argv2[] = {"LISKAVOR", "-L /ARGINFO=ALL /PREFIX=abc /P /X="};
  CaptureStdout();
  // With ARGINFO=ALL the accepted /PREFIX is echoed in its turn between the messages. The closing
  // line with the count comes from this call; ParseArgString alone does not print it.
  EXPECT_EQ(ParseCommandLine(nullptr, 2, argv2), 2);
  EXPECT_EQ(GetCapturedStdout(),
            "     /PREFIX = abc\n"
            "Cmd.Line: Ambiguous match: /P has been ignored.\n"
            "Cmd.Line: Missing value after /X= \n"
            "Cmd.Line: 2 errors in parsing of command line arguments.\n");

  argStoreReset();
  const char* argv3[] = {"LISKAVOR", "/P"};
  CaptureStdout();
  // ParseArgv is handed the arguments without the program name, hence argv3 + 1 and a count of 1.
  // A single error is worded in the singular.
  EXPECT_EQ(ParseArgv(1, argv3 + 1), 1);
  EXPECT_EQ(GetCapturedStdout(),
            "Cmd.Line: Ambiguous match: /P has been ignored.\n"
            "Cmd.Line: 1 error in parsing of command line arguments.\n");
}

TEST_F(CmdlineTest, Lookups) {
  // PREFIX and PREFIXES are both given on purpose: one is the beginning of the other, which
  // separates a full match from an ambiguous abbreviation.
  parse("/NETDEBUG /PRINT-PAGESIZE=60 /PREFIX=abc /PREFIXES=x /ARGINFO=ERROR /MODE=fast /NAME");
  // This entry gets a number and no text, so the integer lookup finds it while the text lookup
  // reports status 1.
  ArgSetInt("HWND", 4711);

  struct Case {
    const char* asked;
    int given;
    int intStatus;
    int intValue;
    int textStatus;
    std::optional<std::string> text;
  };
  // The cases show four statuses: 0 for a value found, 1 for a name that is absent or has no value
  // of the kind asked for, 2 for an ambiguous abbreviation, and -1 for a text that is not an
  // integer.
  const Case cases[] = {
      {"NETDBG", 0, 1, 0, 1, std::nullopt},  // not an abbreviation of NETDEBUG
      {"NETD", 1, -1, 0, 0, "ON"},
      {"PRINT-PAGESIZE", 1, 0, 60, 0, "60"},
      {"PREFIX", 1, -1, 0, 0, "abc"},       // the full name wins over PREFIXES
      {"PREF", 0, 2, 0, 2, std::nullopt},   // ambiguous between the two
      {"hwnd", 1, 0, 4711, 1, std::nullopt},
      {"MODE", 1, -1, 0, 0, "fast"},
      {"NAME", 1, 1, 0, 1, std::nullopt},   // given without a value
      {"HEADER", 0, 1, 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(ArgGiven(c.asked), c.given);
    // 99 is none of the expected statuses, so a lookup that forgot to set status would fail the
    // comparison.
    int status = 99;
    const int value = ArgGetInt(c.asked, status);
    EXPECT_EQ(status, c.intStatus);
    // The returned number is compared for status 0 alone; for the other statuses the cases fix no
    // value.
    if (status == 0) {
      EXPECT_EQ(value, c.intValue);
    }
    status = 99;
    EXPECT_EQ(ArgGetText(c.asked, status), c.text);
    EXPECT_EQ(status, c.textStatus);
  }
}

TEST_F(CmdlineTest, StoreHoldsAtMostOneHundredNames) {
  std::string line;
  // The names X1 to X100 fill the store exactly, which the parse without errors confirms.
  for (int i = 1; i <= 100; ++i) line += " /X" + std::to_string(i) + "=v";
  EXPECT_EQ(parse(line).errors, 0);
  // One line tests both sides of the limit: replacing X1 succeeds in the full store, while the new
  // name ONEMORE is the single error.
  const ParseResult r = parse("/X1=again /ONEMORE=1");
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.output, "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
  EXPECT_EQ(argStore().entries.size(), 100u);
  int status = 0;
  EXPECT_EQ(ArgGetText("X1", status), "again");  // replacing needs no room
}

TEST_F(CmdlineTest, ArgumentFileSections) {
  namespace fs = std::filesystem;
  const fs::path file = fs::current_path() / "cmdline_args.arg";
  {
    std::ofstream out(file);
    // Lines before the first section and those under [OTHER] must have no effect. [liskavor]
    // matches in spite of its case, [Ulvar] is read as well, and [LISKAVOR-X] is skipped although
    // it begins with the name asked for. Inside a section the leading slash may be missing.
    out << "/NAME=before-any-section\n"
        << "[OTHER]\n"
        << "/STATUS=OLD\n"
        << "[liskavor]\n"
        << "PREFIX=fromfile\n"
        << "   NAME=first\n"
        << "\n"
        << "/NAME=second\n"
        << "/MODE=\n"
        << "[Ulvar]\n"
        << "STATUS=new /MENUFILE=menu.txt\n"
        << "[LISKAVOR-X]\n"
        << "/HELPFILE=nothere\n";
  }
  // The path is quoted because its slashes would otherwise begin new arguments.
  const std::string tail = "/ARGFILE='" + file.string() + "' /PREFIX=cmd";
  const char* argv[] = {"LISKAVOR", tail.c_str()};
  CaptureStdout();
  const int errors = ParseCommandLine("LISKAVOR", 2, argv);
  const std::string output = GetCapturedStdout();
  // The one error is /MODE= without a value. It yields two lines, the parser's own message and the
  // line it could not interpret, and the blank line in the section is not counted.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(output,
            "Cmd.Line: Missing value after /MODE= \n"
            "Cmd.Line: Cannot interpret: /MODE=\n");
  int status = 0;
  EXPECT_EQ(ArgGetText("PREFIX", status), "cmd");  // the command line wins
  EXPECT_EQ(ArgGetText("NAME", status), "first");  // the first value in the file wins
  EXPECT_EQ(ArgGetText("STATUS", status), "NEW");
  EXPECT_EQ(ArgGetText("MENUFILE", status), "menu.txt");
  EXPECT_EQ(ArgGiven("HELPFILE"), 0);
  // Reading the file must leave the store in replacing mode, or the later /NAME below would be
  // ignored.
  EXPECT_TRUE(argStore().replace);

  // After the file the command line replaces values again.
  parse("/NAME=later");
  EXPECT_EQ(ArgGetText("NAME", status), "later");
  fs::remove(file);
}

TEST_F(CmdlineTest, ArgumentFileReports) {
  parse("/ARGFILE='no/such/file.arg' /ARGINFO=ALL");
  CaptureStdout();
  EXPECT_EQ(ReadArgFile("LISKAVOR"), -1);
  // At the level ALL a missing file is reported twice, by the note on the argument file and by the
  // error message.
  EXPECT_EQ(GetCapturedStdout(),
            "Arg. file :  no/such/file.arg not found\n"
            "Cmd.Line: Cannot read arg. file no/such/file.arg: 29:FILE NOT FOUND\n");

  argStoreReset();
  EXPECT_EQ(ReadArgFile("LISKAVOR"), -1);  // no ARGFILE at all

  namespace fs = std::filesystem;
  const fs::path file = fs::current_path() / "cmdline_info.arg";
  {
    std::ofstream out(file);
    // An ARGINFO of the file does not override the command line's.
    out << "[LISKAVOR]\n/ARGINFO=NONE\n/P\n";
  }
  argStoreReset();
  parse("/ARGINFO=ALL /ARGFILE=\"" + file.string() + "\"");
  CaptureStdout();
  // The messages about /P also prove that ARGINFO=NONE in the file had no effect, as it would have
  // silenced them.
  EXPECT_EQ(ReadArgFile("liskavor"), 1);
  EXPECT_EQ(GetCapturedStdout(), "Reading arg. file:  " + file.string() +
                                     " \n"
                                     "Cmd.Line: Ambiguous match: /P has been ignored.\n"
                                     "Cmd.Line: Cannot interpret: /P\n");
  fs::remove(file);
}

// A named argument file that is not read, or not read to its end, says so
// at the report level ERROR (the level before any ARGINFO) and counts as
// an error once it was opened; the values before the fault are kept. At
// the level NONE nothing is said.
TEST_F(CmdlineTest, AnArgumentFileThatCannotBeReadSaysSo) {
  namespace fs = std::filesystem;
  fs::create_directories("args.dir");
  // The zero byte is written as a single character, since inside the string literal it would end
  // the text. NAME stands before the faulty line and must survive; STATUS stands after it and must
  // not be read.
  std::ofstream("args.nul") << "[LISKAVOR]\n/NAME=before\n/PRE" << '\0' << "FIX=x\n/STATUS=OLD\n";
  // create_symlink fails on an existing name, so a link left by an interrupted run is removed
  // first.
  fs::remove("args.zero");
  // The link leads to an endless input without a line end, so the reader has to give up by its own
  // limit on the line length.
  fs::create_symlink("/dev/zero", "args.zero");
  struct Case {
    const char* file;
    int result;
    const char* said;
    const char* name;  // NAME afterwards, "" when none
  };
  const Case cases[] = {
      {"no/such.arg", -1, "Cmd.Line: Cannot read arg. file no/such.arg: 29:FILE NOT FOUND\n", ""},
      {"args.dir", -1, "Cmd.Line: Cannot read arg. file args.dir: 614:NOT A FILE TO READ LINES FROM\n", ""},
      {"args.nul", 1, "Cmd.Line: Cannot read arg. file args.nul: 610:LINE TOO LONG OR NOT TEXT\n", "before"},
      {"args.zero", 1, "Cmd.Line: Cannot read arg. file args.zero: 610:LINE TOO LONG OR NOT TEXT\n", ""},
  };
  for (const char* level : {"", " /ARGINFO=NONE"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + level);
      argStoreReset();
      parse(std::string("/ARGFILE='") + c.file + "'" + level);
      CaptureStdout();
      // The result is the same at both report levels; NONE suppresses the message but not the
      // error count.
      EXPECT_EQ(ReadArgFile("LISKAVOR"), c.result);
      EXPECT_EQ(GetCapturedStdout(), *level == '\0' ? c.said : "");
      int status = 0;
      EXPECT_EQ(ArgGetText("NAME", status).value_or(""), c.name);
      EXPECT_EQ(ArgGiven("STATUS"), 0);
    }
  }
  fs::remove_all("args.dir");
  fs::remove("args.nul");
  fs::remove("args.zero");
}

// An argument file that another program writes into a FIFO: the reader
// waits for the writer, who comes late and writes in pieces, and takes
// every line up to its close.
TEST_F(CmdlineTest, ArgumentFileFromAFifo) {
  ::unlink("args.fifo");
  ASSERT_EQ(::mkfifo("args.fifo", 0600), 0);
  // The writer needs its own thread, because opening a FIFO for reading waits until someone opens
  // it for writing. The pieces split the value of NAME, so the reader must join "from" and "fifo"
  // into one line.
  std::thread writer = fifoWriter("args.fifo", {"[LISKAVOR]\n/NAME=from", "fifo\n", "/STATUS=OLD\n"});
  parse("/ARGFILE=args.fifo");
  CaptureStdout();
  EXPECT_EQ(ReadArgFile("LISKAVOR"), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
  // The checks before this line are EXPECTs, which let the test run on to the join; destroying a
  // thread that was not joined ends the program.
  writer.join();
  int status = 0;
  EXPECT_EQ(ArgGetText("NAME", status), "fromfifo");
  EXPECT_EQ(ArgGetText("STATUS", status), "OLD");
  ::unlink("args.fifo");
}

TEST_F(CmdlineTest, KnownArgumentTable) {
  // Every name must be selectable in full, and "NO" forms exist exactly for
  // the negatable rows.
  for (int row = 0; row < kKnownArgCount; ++row) {
    const KnownArg& arg = KnownArgTable[static_cast<std::size_t>(row)];
    const std::string name(arg.name);
    // Set to the wrong value first, so that the check below proves that the lookup clears it for a
    // plain name.
    bool negated = true;
    EXPECT_EQ(FindKnownArg(name.c_str(), negated), row) << name;
    EXPECT_FALSE(negated);
    const std::string no = "NO" + name;
    const int found = FindKnownArg(no.c_str(), negated);
    if (arg.negatable) {
      EXPECT_EQ(found, row) << no;
      EXPECT_TRUE(negated);
    } else {
      // A name that cannot be negated must not be found with NO in front, not even as an
      // abbreviation of another row.
      EXPECT_EQ(found, kArgUnknown) << no;
    }
    // Keyword lists and the keyword type must go together: a keyword row without words, or words
    // on another type, is an error in the table.
    EXPECT_EQ(arg.type == kArgKeyword, !arg.keywords.empty()) << name;
  }
  bool negated = false;
  // The row number and the count of keywords are fixed here, so inserting a row before this one or
  // changing its list means changing the test as well.
  EXPECT_EQ(FindKnownArg("DISPLAY-DEVICE", negated), 8);
  EXPECT_EQ(KnownArgTable[8].keywords.size(), 20u);
  // NOARG abbreviates more than one negated name, and the lookup must say so instead of choosing
  // one of them.
  EXPECT_EQ(FindKnownArg("NOARG", negated), kArgAmbiguous);
}

}  // namespace
}  // namespace liskavor
