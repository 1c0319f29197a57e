// The program entry: what the install table registers, the argument vector,
// the Linux command-line tail, and a whole start that runs the user
// interface's read loop until the input ends.
#include "app/entry.h"

#include "app/presentation/pcdisf.h"
#include "app/presentation/pcprif.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/menu/menudesc.h"
#include "app/pcinit.h"
#include "app/pcread.h"
#include "foundation/cmdline.h"
#include "foundation/envlib.h"
#include "foundation/invokr.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/stream_capture.h"
#include "ui/prtalk.h"
#include "ui/wioutput.h"
#include "ui/zbcbk.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// A fresh process whose end throws ProcessExit.
void resetAll() {
  resetProcessState();
  // Set after the reset so that it is in force whatever the reset does. Throwing instead of ending
  // the process lets a test catch the exit code.
  setExitHook(throwProcessExit);
}

// Resets the process state before and after each test, so that neither the install table nor
// output bindings carry over from one to the next.
class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override { resetProcessState(); }
};

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Every routine that the program's menu description names in a callback
// slot, read from the description's text itself.
std::set<std::string> routinesNamedByTheMenu() {
  // The second group is the routine: CbkAcc PCINIT yields PCINIT. Slot and name must stand on the
  // same line, as the lines are searched one by one. The expression is static so that it is
  // compiled only once.
  static const std::regex slot(R"(\bCbk(Acc|Fil|Upd|Hlp|Pck|Ech)\s+([A-Za-z_][A-Za-z0-9_]*))");
  std::set<std::string> names;
  for (const char* const* line = ZbMenuDescription(); *line != nullptr; ++line) {
    // The match iterators point into this string, so it has to be a named object that outlives the
    // inner loop.
    const std::string text(*line);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it)
      names.insert((*it)[2].str());
  }
  return names;
}

TEST_F(EntryTest, InstallTableLeavesNoGapsAndNoTwins) {
  InstallRoutines();
  std::set<std::string> seen;
  for (const IvEntry& e : ivRegistry().entries) {
    // Names of this convention match ignoring case: two spellings would be
    // one routine hiding another.
    EXPECT_TRUE(seen.insert(upper(e.name)).second) << "registered twice: " << e.name;
    EXPECT_EQ(e.convention, kIvConventionF77) << e.name;
    EXPECT_NE(e.routine, nullptr) << e.name;
  }
  // The version list is read up to the first missing name: all nineteen.
  for (int i = 0; i <= 18; ++i) {
    const std::string name = "VERSION_" + std::to_string(i);
    ASSERT_NE(IvLookup(name.c_str()), nullptr) << name;
    // A missing field is turned into a blank, so that missing and blank fail the same way.
    EXPECT_NE(IvVersionField(name.c_str(), "PROGRAM").value_or(" "), " ") << name;
  }
  EXPECT_EQ(IvLookup("VERSION_19"), nullptr);

  // Lookup ignores case as well, so each spelling must lead to the same routine.
  EXPECT_EQ(IvLookup("version_0"), IvLookup("VERSION_0"));
  EXPECT_EQ(IvLookup("Version_0"), IvLookup("VERSION_0"));
  EXPECT_EQ(IvLookup("pcinit"), ivRoutine(&PCINIT));
  EXPECT_EQ(IvLookup("VERSION_19"), nullptr);
  EXPECT_EQ(IvLookup("PCDISF"), ivRoutine(&PCDISF));
  EXPECT_EQ(IvLookup("PCPLOT"), ivRoutine(&PCPLOT));
  EXPECT_EQ(IvLookup("PCPRIF"), ivRoutine(&PCPRIF));
  EXPECT_EQ(IvLookup("PCREAD"), ivRoutine(&PCREAD));
  // Installing also sets up the message system, with these two settings.
  EXPECT_TRUE(msgcom().initialised);
  EXPECT_EQ(msgcom().lstaru, 2);
  EXPECT_EQ(msgcom().nstars, 5);
}

TEST_F(EntryTest, EveryRoutineTheMenuNamesIsRegisteredOrRefused) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // Output goes to temporary files so that the text of each refusal can be read back.
  zbOutBindStreams(out, err);
  InstallRoutines();
  const std::set<std::string> named = routinesNamedByTheMenu();
  // Guards against a search that finds nothing, which would let the loop below pass without
  // checking a single name.
  ASSERT_TRUE(named.contains("PCINIT"));
  int registered = 0;
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    // The user interface registers its own debugging callbacks when it
    // starts.
    if (name.starts_with("Zb")) continue;
    if (IvLookup(name.c_str()) != nullptr) {
      ++registered;
      continue;
    }
    // Not built: the call is refused by name, and says so.
    clearStream(out);
    // The stream was cleared just before, so the whole text can be compared with the one line for
    // this name, including the action passed in.
    EXPECT_EQ(ZbCbkCall(name, "Probe+Act"), kZbCbkRefused);
    EXPECT_EQ(readStream(out), "Unknown: " + name + "(Probe+Act). Not installed.\n");
  }
  // Without this the test would also pass with an empty install table, every name being properly
  // refused.
  EXPECT_GT(registered, 0);
  // Output is reset before its two files are closed, so that it is not left bound to closed
  // streams.
  zboutReset();
  std::fclose(out);
  std::fclose(err);
}

TEST_F(EntryTest, RecordsOfTheOtherLibraries) {
  InstallRoutines();
  struct Row {
    const char *routine, *name, *subtitle, *version, *date;
    // Blank for the rows that give no value of their own; only the KAPLIN row does.
    const char* impl = " ";
  };
  const Row rows[] = {
      {"VERSION_0", "LISKAVOR", "Statistical Post-processor of Wave Responses", "6.3-01", "23-Mar-2011 09:14"},
      {"VERSION_1", "ZORBELB", "ULVAR User Interface Environment", "D3.3-15", "15-FEB-2011 14:16"},
      {"VERSION_2", "MOLIB", "Environment and Fatigue module", "D3.5-12", "15-FEB-2011 14:19"},
      {"VERSION_3", "UIFTOOL", "Ulvar Interface File Toolkit", "8.3-07", "15-FEB-2011 14:19"},
      {"VERSION_4", "KAPLIN", "General Finite Element Library", "D8.4-02", " 6-APR-2011 11:43", "LNX-01.00"},
      {"VERSION_5", "RALIB", "RK Auxiliary library", "D1.5-05", "15-FEB-2011 14:18"},
      {"VERSION_6", "PROBLIB", "Distribution library", "D4.2-02", "15-FEB-2011 14:14"},
      {"VERSION_8", "TYPLEX", "ULVAR Extended Print Module", "D5.5-05", "15-FEB-2011 14:17"},
      {"VERSION_9", "TYPLOR", "ULVAR low-level print module", "D5.3-04", "15-FEB-2011 14:17"},
      {"VERSION_10", "TYPDEC", "ULVAR data definitions", "D5.5-04", "15-FEB-2011 14:19"},
      {"VERSION_11", "RK", " ", "D6.5-09", "15-FEB-2011 14:17"},
      {"VERSION_12", "ARILIB", "KELS Mathematical Library", "D5.3-10", "15-FEB-2011 14:20"},
      {"VERSION_17", "LEXLIB", "Text handling routines", "D2.5-02", "15-FEB-2011 14:14"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.routine);
    // One letter is enough to name a field; the install table test asks for the same one as
    // PROGRAM. Values are compared exactly, so a leading blank in a date counts.
    EXPECT_EQ(IvVersionField(r.routine, "P"), r.name);
    EXPECT_EQ(IvVersionField(r.routine, "S"), r.subtitle);
    EXPECT_EQ(IvVersionField(r.routine, "V"), r.version);
    EXPECT_EQ(IvVersionField(r.routine, "I"), r.impl);
    // This field is expected to be blank in each record, so the rows have no column for it.
    EXPECT_EQ(IvVersionField(r.routine, "R"), " ");
    EXPECT_EQ(IvVersionField(r.routine, "D"), r.date);
  }
}

TEST_F(EntryTest, UnknownActionTextIsRefused) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  zbOutBindStreams(out, err);
  InstallRoutines();
  for (const char* routine : {"PCDEFF", "PCINIT", "RACSET"}) {
    std::string action = "Ass+SPC+Dir+Acc";
    int status = 0;
    // The two results are separate: the call itself must succeed with 0, while the routine reports
    // its refusal through status.
    ASSERT_EQ(IvCallByName(routine, &action, status), 0);
    EXPECT_EQ(status, 1) << routine;
  }
  // The written text may still sit in the buffer, and a stream must be flushed or repositioned
  // between writing and reading.
  std::fflush(out);
  std::rewind(out);
  std::string shown;
  // c is an int because EOF has to differ from each possible character.
  for (int c; (c = std::fgetc(out)) != EOF;) shown += static_cast<char>(c);
  // Severity 5 is shown with the two stars of the highest severity, as a warning.
  EXPECT_NE(shown.find("   ** Callback to S/R PCDEFF is illegal. Action code:\n      Ass+SPC+Dir+Acc\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Callback to S/R RACSET is illegal."), std::string::npos);
  zboutReset();
  std::fclose(out);
  std::fclose(err);
}

TEST_F(EntryTest, CommandLineTailKeepsValuesWhole) {
  struct Case {
    std::vector<const char*> argv;
    // No arguments at all gives no tail, while one empty argument gives an empty one; the first
    // two cases tell these apart.
    std::optional<std::string> tail;
  };
  // A value with a slash or a blank is put in double quotes, and a plain one such as DEMO stays as
  // it is. A value that contains double quotes gets single quotes instead, with its own single
  // quotes doubled: it's "x" becomes 'it''s "x"'.
  const Case cases[] = {
      {{"liskavor"}, std::nullopt},
      {{"liskavor", ""}, ""},
      {{"liskavor", "-L", "/NAME=DEMO"}, "-L /NAME=DEMO"},
      {{"liskavor", "/PREFIX=/home/u/run1/"}, "/PREFIX=\"/home/u/run1/\""},
      {{"liskavor", "/NAME=my model", "x"}, "/NAME=\"my model\" x"},
      {{"liskavor", "/NAME=say \"hi\""}, "/NAME='say \"hi\"'"},
      // Quotes the user gave are the command language's; a quote in a
      // value that is not one quoted text is kept.
      {{"liskavor", "/NAME='my model'"}, "/NAME='my model'"},
      {{"liskavor", "/PREFIX=", "\"./my dir/\""}, "/PREFIX= \"./my dir/\""},
      {{"liskavor", "/NAME='a'b"}, "/NAME=\"'a'b\""},
      {{"liskavor", "/NAME=it's \"x\""}, "/NAME='it''s \"x\"'"},
      {{"liskavor", "/PREFIX=", "/tmp/x/"}, "/PREFIX= \"/tmp/x/\""},
      {{"liskavor", "/PREFIX", "=", "a b"}, "/PREFIX = \"a b\""},
      // An option after "=" is not its value: the parser reports the value missing.
      {{"liskavor", "/NAME=", "/STATUS=NEW"}, "/NAME= /STATUS=NEW"},
      {{"liskavor", "/NAME=", "/FORCED-EXIT"}, "/NAME= /FORCED-EXIT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandLineTail(static_cast<int>(c.argv.size()), c.argv.data()), c.tail);
  }

  // What the parser makes of a joined tail: the model name and every
  // other file name without the quotes the user put around it.
  struct Stored {
    const char* word;
    const char* name;
    const char* value;
  };
  // Each word goes through commandLineTail and then the parser, so quotes added by the first must
  // be gone after the second. Case is kept in names, but the status value comes out in capitals.
  const Stored stored[] = {
      {"/PREFIX=/home/u/run1/", "PREFIX", "/home/u/run1/"},
      {"/NAME=my model", "NAME", "my model"},
      {"/NAME='my model'", "NAME", "my model"},
      {"/NAME=\"my model\"", "NAME", "my model"},
      {"/PREFIX='./my dir/'", "PREFIX", "./my dir/"},
      {"/COMMAND-FILE='run 1.cmd'", "COMMAND-FILE", "run 1.cmd"},
      {"/ARGFILE='my args'", "ARGFILE", "my args"},
      {"/NAME='it''s'", "NAME", "it's"},
      {"/NAME=it's \"x\"", "NAME", "it's \"x\""},
      {"/NAME='a'b", "NAME", "'a'b"},
      {"/STATUS='new'", "STATUS", "NEW"},
  };
  for (const Stored& c : stored) {
    SCOPED_TRACE(c.word);
    // Several neighbouring cases expect the same value, such as my model for NAME; without the
    // reset, a parse that stored nothing could pass on the value of the case before.
    argStoreReset();
    const char* words[] = {"liskavor", c.word};
    // Dereferencing is allowed because a word after the program name always gives a tail.
    const std::string tail = *commandLineTail(2, words);
    // The parser gets the whole tail as one argument after the program name. The pointer is into
    // tail, which therefore has to live until the parse is over.
    const char* vector[] = {"LISKAVOR", tail.c_str()};
    CaptureStdout();
    EXPECT_EQ(ParseCommandLine(nullptr, 2, vector), 0);
    // Complaints about the arguments would show up here, so an empty output means that the word
    // was accepted as it stands.
    EXPECT_EQ(GetCapturedStdout(), "");
    int status = 0;
    EXPECT_EQ(ArgGetText(c.name, status), c.value);
  }
}

TEST_F(EntryTest, StartRunsTheReadLoopUntilTheInputEnds) {
  // The start writes its files into the current directory, so the test moves to one of its own. It
  // is emptied first because files left by an earlier run could satisfy the existence checks at
  // the end.
  const fs::path dir = fs::current_path() / "entrystart";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  // No console input at all.
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);

  struct Case {
    const char* tail;
    int code;  // 1: the start-up item found no answer; 0: the input ended
  };
  for (const Case& c : {Case{nullptr, 1}, Case{"-L /ARGINFO=ALL /PREFIX=abc /STATUS=NEW /P", 0}}) {
    SCOPED_TRACE(c.tail ? c.tail : "no tail");
    // Each case is a separate program start, so the state is reset inside the loop too; the
    // console has to be set again after that.
    resetAll();
    prTlkSetConsole(console);
    CaptureStdout();
    // Matches neither expected code, so a WinMain that returns without ending the process fails
    // the test.
    int code = -1;
    try {
      WinMain(nullptr, nullptr, c.tail, 0);
    } catch (const ProcessExit& e) {
      code = e.code;
    }
    // Taken after the catch, so that the capture is ended even when WinMain leaves by the
    // exception.
    const std::string shown = GetCapturedStdout();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(shown.find("Illegal exit from Zorbel main program."), std::string::npos);
    EXPECT_NE(shown.find("L I S K A V O R"), std::string::npos);  // the environment started
    int status = 0;
    EXPECT_EQ(ArgGetText("EXECUTABLE", status), "LISKAVOR");
    if (c.tail == nullptr) {
      // Without a tail the vector holds just the program name; with one, the whole tail is the
      // second entry.
      EXPECT_EQ(entrycom().count, 1);
      EXPECT_EQ(entrycom().vector, std::vector<std::string>{"LISKAVOR"});
    } else {
      EXPECT_EQ(entrycom().count, 2);
      // Position 0 means that the parser's report comes before anything else the start prints. /P
      // is reported as ambiguous and skipped, while the options before it still take effect.
      EXPECT_EQ(shown.find("     /PREFIX = abc\n"
                           "     /STATUS = NEW\n"
                           "Cmd.Line: Ambiguous match: /P has been ignored.\n"
                           "Cmd.Line: 1 error in parsing of command line arguments.\n"),
                0u);
      // Comes from -L in the tail.
      EXPECT_EQ(ArgGetText("INTERFACE", status), "LINE");
      // The prefix is put straight in front of the file name, with no separator.
      EXPECT_TRUE(fs::exists(dir / "abcLISKAVOR.JNL"));
    }
  }
  // The console is released before its file is closed.
  prTlkSetConsole(nullptr);
  std::fclose(console);
  // These two names carry no prefix, although the second start was given one.
  EXPECT_TRUE(fs::exists(dir / "LISKAVOR.MLG"));
  EXPECT_TRUE(fs::exists(dir / "LISKAVOR.MLG.bak"));
  rioReset();
  // Leaves the directory before removing it, and puts back the working directory for the tests
  // that follow.
  fs::current_path(cwd);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace liskavor
