// The line-mode road in-process: commands typed against a small menu reach
// the registered callbacks with their action texts, the journal receives the
// completed commands, and the interpreter's special tokens, command files
// and refusals behave as a user relies on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/tests/zbline_fixture.h"
#include "ui/wioutput.h"
#include "ui/zbactivate.h"
#include "ui/zblinein.h"

namespace liskavor {
namespace {

const std::vector<const char*> kMenu = {
    "TEST:",
    "UlvarJnl CbkUpd UPD ActTxt \"Init\"",
    "MenuBar \"T\"",
    "{",
    "  PullDownMenu \"Print\" ActTxt \"Pri\"",
    "  {",
    "    MenuButton \"Print\" CbkAcc ACC ActTxt \"+P\"",
    "    MenuButton \"Print File\" CbkAcc ACC ActTxt \"+PF\"",
    "    MenuButton \"A10\" CbkAcc ACC ActTxt \"+A10\"",
    "    MenuButton \"A2\" CbkAcc ACC ActTxt \"+A2\"",
    "    MenuButton \"Old Print\" CbkAcc ACC Obsolete",
    "    MenuButton \"Nobody\" CbkAcc NOBODY",
    "    MenuButton \"Chain\" CbkAcc CHAIN1 ActTxt \"+C\"",
    "    MenuButton \"States\" CbkAcc STATES",
    "  }",
    "  PullDownMenu \"Define\"",
    "  {",
    "    MenuButton \"Wave\"",
    "    {",
    "      DialogBox \"Wave\" ActTxt \"Pri+WSF\" CbkUpd UPD",
    "      {",
    "        Name \"Name\" Ident \"name\"",
    "        Real \"Height\" Ident \"hs\" Default \"1\"",
    "        FinalButtons CbkAcc ACC Action (\"OK\")",
    "      }",
    "    }",
    "  }",
    "  PullDownMenu \"Extra\" IfAppState \"Shown\"",
    "  {",
    "    MenuButton \"One\" CbkAcc ACC",
    "    MenuButton \"Two\" CbkAcc ACC",
    "  }",
    "  MenuButton \"Exit\" Exit CbkAcc EXITCB",
    "}",
};

// A chain of follow-up routines: CHAIN1 asks for CHAIN2 with its own action
// text, CHAIN2 for CHAIN3 with none, CHAIN3 for nothing more.
void chain(const char* self, const char* next, const char* nextAction, std::string* action, int& status) {
  lineCalls().push_back(std::string(self) + "(" + (action ? *action : "") + ")");
  if (next != nullptr) ZbAiPutTxt("NextCallback", next);
  if (nextAction != nullptr) ZbAiPutTxt("NextAction", nextAction);
  status = lineAnswer(self);
}
void CHAIN1(std::string* a, int& s) { chain("CHAIN1", "CHAIN2", "Step+Two", a, s); }
void CHAIN2(std::string* a, int& s) { chain("CHAIN2", "CHAIN3", nullptr, a, s); }
void CHAIN3(std::string* a, int& s) { chain("CHAIN3", nullptr, nullptr, a, s); }

// Requests for application states: a later request cancels an earlier
// opposite one in the same call, also across letter case.
void STATES(std::string* /*action*/, int& status) {
  ZbAiRequestClrAppState("a");
  ZbAiRequestSetAppState("A");
  ZbAiRequestSetAppState("B");
  ZbAiRequestSetAppState("B");
  status = 0;
}

class LineRoadTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    IvRegister(ivRoutine(&CHAIN1), "CHAIN1", kIvConventionC);
    IvRegister(ivRoutine(&CHAIN2), "CHAIN2", kIvConventionC);
    IvRegister(ivRoutine(&CHAIN3), "CHAIN3", kIvConventionC);
    IvRegister(ivRoutine(&STATES), "STATES", kIvConventionC);
    build(kMenu);
    openJournal();
  }
  // Commands at a terminal: refusals are reported and the session goes on.
  void atTerminal() { zblinecom().terminal = true; }
};

TEST_F(LineRoadTest, DialogCommandCallsUpdateAndAcceptAndIsJournalled) {
  EXPECT_EQ(input({"DEFINE WAVE n1 2"}), std::nullopt);
  EXPECT_EQ(lineCalls(), (std::vector<std::string>{"UPD(Pri+WSF+Upd)", "ACC(Pri+WSF+Acc)"}));
  EXPECT_EQ(journal(), "DEFINE WAVE n1 2\n");
  EXPECT_EQ(current(), zbappstate().menuBar);
}

TEST_F(LineRoadTest, WordsChooseAlternativesByAbbreviationAndWildcard) {
  atTerminal();
  struct Case {
    const char* line;
    const char* call;  // expected callback, or null for a refusal
    const char* message;
  };
  const Case cases[] = {
      {"PRINT PRINT", "ACC(Pri+P+Acc)", ""},
      {"P P-F", "ACC(Pri+PF+Acc)", ""},
      {"pri print-f", "ACC(Pri+PF+Acc)", ""},
      {"PRINT PR", nullptr, "Ambiguous input: PR\n"},
      {"PRINT *FILE", "ACC(Pri+PF+Acc)", ""},
      {"PRINT &2", "ACC(Pri+A2+Acc)", ""},
      {"PRINT XYZ", nullptr, "Input: XYZ does not match alternative list\n"},
      {"EXI", nullptr, "Input: EXI does not match alternative list\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    lineCalls().clear();
    ZbLineInput("..");
    err();
    EXPECT_EQ(input({c.line}), std::nullopt);
    if (c.call != nullptr) {
      EXPECT_EQ(lineCalls(), std::vector<std::string>{c.call});
    } else {
      EXPECT_TRUE(lineCalls().empty());
    }
    if (*c.message != '\0') {
      EXPECT_EQ(err(), c.message);
    }
  }
}

// A refused word is shown with its bytes from 0x80 up escaped: a Latin-1
// letter, a non-breaking space pasted into a command.
TEST_F(LineRoadTest, RefusedWordsShowTheirBytesBeyondAsciiEscaped) {
  atTerminal();
  // The request's count is refused only once its file is found.
  { std::ofstream("f.jnl") << "PRINT A2\n"; }
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"PRINT \xe9t\xe9", "Input: \\xE9t\\xE9 does not match alternative list\n"},
      {"PRINT\xc2\xa0" "A2", "Input: PRINT\\xC2\\xA0A2 does not match alternative list\n"},
      {"DEFINE WAVE a 2\xb0", "Height: 2\\xB0 is not a"},
      {"DEFINE WAVE h\xf6he", "Name: h\\xF6he is not a"},
      {"@f \xe9", "Cannot understand input:  @\\xE9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ZbLineInput("..");
    out();
    err();
    EXPECT_EQ(input({c.line}), std::nullopt);
    const std::string said = out() + err();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_TRUE(std::all_of(said.begin(), said.end(), [](char ch) { return (ch & 0x80) == 0; })) << said;
  }
}

TEST_F(LineRoadTest, ExitAnswersInFullAndEndsTheSessionWithCodeZero) {
  EXPECT_EQ(input({"EXIT"}), 0);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"EXITCB(+Acc)"});
}

TEST_F(LineRoadTest, AlternativesSortNaturallyExceptTheMenuBar) {
  ZbMenuItem* print = ZbMenuItemFindLabel(zbappstate().menuBar, "Print", false);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(ZbLineMenuAlternatives(print, nullptr),
            (LxTextArray{"A2", "A10", "CHAIN", "NOBODY", "PRINT", "PRINT-FILE", "STATES"}));
  EXPECT_EQ(ZbLineMenuAlternatives(zbappstate().menuBar, nullptr),
            (LxTextArray{"FILE", "PRINT", "DEFINE", "EXIT", "HELP"}));
  EXPECT_EQ(ZbLineMenuAlternatives(print, "PRINT*"), (LxTextArray{"PRINT", "PRINT-FILE"}));
}

TEST_F(LineRoadTest, ObsoleteItemsAnswerOnlyWhileACommandFileIsRead) {
  atTerminal();
  EXPECT_EQ(input({"PRINT OLD-PRINT"}), std::nullopt);
  EXPECT_TRUE(lineCalls().empty());
  ZbLineInput("..");
  { std::ofstream("old.jnl") << "PRINT OLD-PRINT\n"; }
  EXPECT_EQ(input({"@old"}), std::nullopt);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+Acc)"});
}

TEST_F(LineRoadTest, UnregisteredRoutineRefusesTheCommandAndJournalsNothing) {
  atTerminal();
  EXPECT_EQ(input({"PRINT NOBODY"}), std::nullopt);
  EXPECT_EQ(out(), "Unknown: NOBODY(Pri+Acc). Not installed.\n");
  EXPECT_EQ(journal(), "");
  EXPECT_EQ(zbactivatecom().status, 1);
  EXPECT_EQ(current(), zbappstate().menuBar);
}

TEST_F(LineRoadTest, FollowUpRoutinesRunInTurnUntilOneAsksForNothing) {
  EXPECT_EQ(input({"PRINT CHAIN"}), std::nullopt);
  EXPECT_EQ(lineCalls(), (std::vector<std::string>{"CHAIN1(Pri+C+Acc)", "CHAIN2(Step+Two)", "CHAIN3(Pri+C+Acc)"}));
  EXPECT_EQ(journal(), "PRINT CHAIN\n");

  // A follow-up routine that refuses ends the sequence: nothing journalled.
  lineCalls().clear();
  lineAnswers() = {{"CHAIN2", 1}};
  atTerminal();
  EXPECT_EQ(input({"PRINT CHAIN"}), std::nullopt);
  EXPECT_EQ(lineCalls(), (std::vector<std::string>{"CHAIN1(Pri+C+Acc)", "CHAIN2(Step+Two)"}));
  EXPECT_EQ(journal(), "PRINT CHAIN\n");
}

// What the application is told around an accept sequence: before the
// routine runs, after a command that was done, and after a refusal of the
// routine or of a follow-up routine, which takes the command back.
std::vector<std::string>& hookCalls() {
  static std::vector<std::string> calls;  // NOLINT: the hooks are plain functions
  return calls;
}
bool gBeforeAnswer = true;

TEST_F(LineRoadTest, ARefusedCommandIsTakenBackAndNotJournalled) {
  ZbCbkCom& c = zbcbkcom();
  c.beforeAccept = [] {
    hookCalls().push_back("before");
    return gBeforeAnswer;
  };
  c.afterAccept = [] {
    hookCalls().push_back("done");
    return true;
  };
  c.afterRefusal = [] { hookCalls().push_back("refused"); };
  atTerminal();
  struct Case {
    const char* line;
    std::vector<std::pair<std::string, int>> answers;
    bool before;  // what the application answers before the routine
    std::vector<std::string> calls;
    std::vector<std::string> hooks;
    const char* journalled;
  };
  const Case cases[] = {
      {"PRINT PRINT", {}, true, {"ACC(Pri+P+Acc)"}, {"before", "done"}, "PRINT PRINT\n"},
      {"PRINT PRINT", {{"ACC", 1}}, true, {"ACC(Pri+P+Acc)"}, {"before", "refused"}, ""},
      // The follow-up's refusal refuses the command the first routine began.
      {"PRINT CHAIN",
       {{"CHAIN2", 1}},
       true,
       {"CHAIN1(Pri+C+Acc)", "CHAIN2(Step+Two)"},
       {"before", "refused"},
       ""},
      // A model that could not be made to hold what came before: the
      // routine does not run, and there is nothing to take back.
      {"PRINT PRINT", {}, false, {}, {"before"}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    lineCalls().clear();
    hookCalls().clear();
    lineAnswers() = k.answers;
    gBeforeAnswer = k.before;
    const std::string before = journal();
    EXPECT_EQ(input({k.line}), std::nullopt);
    EXPECT_EQ(lineCalls(), k.calls);
    EXPECT_EQ(hookCalls(), k.hooks);
    EXPECT_EQ(journal(), before + k.journalled);
  }
  gBeforeAnswer = true;
}

TEST_F(LineRoadTest, LaterStateRequestCancelsTheOppositeOne) {
  const MaybeText a = std::string("a");
  ZbClrAppStates(1, std::span<const MaybeText>(&a, 1), nullptr);
  EXPECT_EQ(input({"PRINT STATES"}), std::nullopt);
  int count = 0;
  const LxTextArray states = LxListToArray(zbappstate().appStates.head(), count);
  EXPECT_EQ(states, (LxTextArray{"A", "B"}));
}

TEST_F(LineRoadTest, DebugLevelAllAnnouncesCallsAndReportsRefusals) {
  atTerminal();
  zbcbkcom().ZbCbkDebugLevel = kZbCbkDebugAll;
  lineAnswers() = {{"ACC", 1}};
  EXPECT_EQ(input({"PRINT A2"}), std::nullopt);
  EXPECT_EQ(out(), "Calling: ACC(Pri+A2+Acc)\n");
  EXPECT_EQ(err(), "Call of: ACC(Pri+A2+Acc) returned status = 1\n");
}

TEST_F(LineRoadTest, LoopRepeatsTheDialogAndJournalsEachPass) {
  EXPECT_EQ(input({"LOOP"}), std::nullopt);
  EXPECT_EQ(out(), "It is not possible to start a LOOP at the top command level\n");
  EXPECT_EQ(input({"DEFINE WAVE LOOP a 1", "b 2", "END"}), std::nullopt);
  EXPECT_EQ(lineCalls(), (std::vector<std::string>{"UPD(Pri+WSF+Upd)", "ACC(Pri+WSF+Acc)", "ACC(Pri+WSF+Acc)"}));
  EXPECT_EQ(journal(), "DEFINE WAVE a 1\nDEFINE WAVE b 2\n");
  EXPECT_EQ(current(), zbappstate().menuBar);
}

TEST_F(LineRoadTest, BackToLoopLevelAndAbort) {
  EXPECT_EQ(input({"DEFINE WAVE LOOP a <<<"}), std::nullopt);
  EXPECT_EQ(currentLabel(), "Name");
  EXPECT_EQ(input({"c 3", ".."}), std::nullopt);
  EXPECT_EQ(current(), zbappstate().menuBar);
  EXPECT_EQ(journal(), "DEFINE WAVE c 3\n");
  EXPECT_FALSE(ZbJnlPending());
}

// A loop ends in whole commands only: each pass is written as the command
// typed whole, also where the loop is on the field that ends the command
// or inside another loop, and what a loop leaves unfinished (the words
// before a loop that had no pass, a pass begun) is not written. The
// command after it is journalled as typed. "<<<" at the looping field
// keeps the loop.
TEST_F(LineRoadTest, LoopsJournalWholeCommandsOnly) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    const char* journalled;
    int accepts;  // calls of the dialog's accept routine
  };
  const Case cases[] = {
      {"on the last field", {"DEFINE WAVE a LOOP 2", "3", "END", "PRINT A2"},
       "DEFINE WAVE a 2\nDEFINE WAVE a 3\nPRINT A2\n", 2},
      {"last field, ended by ..", {"DEFINE WAVE a LOOP 2", "..", "PRINT A2"}, "DEFINE WAVE a 2\nPRINT A2\n", 1},
      {"<<< at the looping field", {"DEFINE WAVE a LOOP <<<", "2", "<<<", "3", "END", "PRINT A2"},
       "DEFINE WAVE a 2\nDEFINE WAVE a 3\nPRINT A2\n", 2},
      {"nested", {"DEFINE WAVE LOOP a LOOP 1", "2", "END", "b 3", "END", "PRINT A2"},
       "DEFINE WAVE a 1\nDEFINE WAVE a 2\nDEFINE WAVE b 3\nPRINT A2\n", 3},
      {"ended before a pass", {"DEFINE WAVE LOOP END", "PRINT A2"}, "PRINT A2\n", 0},
      {"given up before a pass", {"DEFINE WAVE a LOOP ..", "PRINT A2"}, "PRINT A2\n", 0},
      {"given up in a pass", {"DEFINE WAVE LOOP a 1", "b", "..", "PRINT A2"}, "DEFINE WAVE a 1\nPRINT A2\n", 1},
      {"at a menu", {"PRINT LOOP A2", "A10", "END", "PRINT A2"}, "PRINT A2\nPRINT A10\nPRINT A2\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lineCalls().clear();
    openJournal();
    for (const char* line : c.lines) EXPECT_EQ(input({line}), std::nullopt) << line << "\n" << err();
    EXPECT_EQ(journal(), c.journalled);
    EXPECT_EQ(std::count(lineCalls().begin(), lineCalls().end(), "ACC(Pri+WSF+Acc)"), c.accepts);
    EXPECT_EQ(current(), zbappstate().menuBar);
    EXPECT_FALSE(ZbJnlPending());
    out();
  }
}

TEST_F(LineRoadTest, NestedCommandReturnsToTheInterruptedDialog) {
  EXPECT_EQ(input({"DEFINE WAVE a", "# PRINT A2"}), std::nullopt);
  EXPECT_EQ(currentLabel(), "Height");
  EXPECT_EQ(input({"4"}), std::nullopt);
  EXPECT_EQ(journal(), "PRINT A2\nDEFINE WAVE a 4\n");
  EXPECT_EQ(lineCalls().back(), "ACC(Pri+WSF+Acc)");
}

TEST_F(LineRoadTest, DefaultsToTheEndCompleteTheCommand) {
  EXPECT_EQ(input({"DEFINE WAVE a ;"}), std::nullopt);
  EXPECT_EQ(journal(), "DEFINE WAVE a 1\n");
  // The name has no default: ";" stops there.
  EXPECT_EQ(input({"DEFINE WAVE ;"}), std::nullopt);
  EXPECT_EQ(currentLabel(), "Name");
}

TEST_F(LineRoadTest, PromptShowsTheDefault) {
  EXPECT_EQ(input({"DEFINE WAVE a"}), std::nullopt);
  EXPECT_EQ(prompt_, "Height? /1/");
  EXPECT_EQ(input({"\\"}), std::nullopt);
  EXPECT_EQ(prompt_, ">> ");
}

TEST_F(LineRoadTest, ContinuedLineJoinsTheNext) {
  EXPECT_EQ(ZbLineInput("PRINT \\"), ">> ");
  EXPECT_TRUE(lineCalls().empty());
  ZbLineInput("A2");
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+A2+Acc)"});
}

TEST_F(LineRoadTest, RefusalEndsANonInteractiveSessionWithCodeOne) {
  EXPECT_EQ(input({"DEFINE WAVE a x"}), 1);
  const std::string e = err();
  EXPECT_NE(e.find("Input file error. Please correct command.\n"), std::string::npos) << e;
  EXPECT_NE(e.find(" *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n"), std::string::npos);
  EXPECT_EQ(journal(), "");
}

TEST_F(LineRoadTest, RefusalAtATerminalAsksAgainWithGrowingHints) {
  atTerminal();
  EXPECT_EQ(input({"DEFINE WAVE a x"}), std::nullopt);
  EXPECT_EQ(out().find("You may use"), std::string::npos);
  EXPECT_EQ(input({"y"}), std::nullopt);
  EXPECT_EQ(out(), "You may use ? or ?? or HELP to get more help.\n");
  EXPECT_EQ(input({"z"}), std::nullopt);
  EXPECT_EQ(out(), "You may use ? or ?? or HELP to get more help, or .. to abort the command.\n");
  EXPECT_EQ(currentLabel(), "Height");
  EXPECT_EQ(input({"2"}), std::nullopt);
  EXPECT_EQ(journal(), "DEFINE WAVE a 2\n");
}

TEST_F(LineRoadTest, CommandFilesReadByCountGoOnAndRestart) {
  { std::ofstream("cmds.jnl") << "PRINT A2\nPRINT A10\nPRINT A2\nPRINT A10\n"; }
  EXPECT_EQ(input({"@cmds 3"}), std::nullopt);
  EXPECT_EQ(lineCalls().size(), 3U);
  EXPECT_TRUE(ZbCmdFileActive());
  out();
  EXPECT_EQ(input({"@?"}), std::nullopt);
  EXPECT_EQ(out(), "Reading command input from cmds.jnl at line 4\n");
  EXPECT_EQ(input({"@"}), std::nullopt);
  EXPECT_EQ(lineCalls().size(), 4U);
  EXPECT_FALSE(ZbCmdFileActive());

  EXPECT_EQ(input({"@cmds 1", "@cmds.jnl 1"}), std::nullopt);
  EXPECT_NE(out().find("Reading from start of file: cmds.jnl\n"), std::string::npos);
  EXPECT_EQ(lineCalls().size(), 6U);
  EXPECT_EQ(lineCalls().back(), "ACC(Pri+A2+Acc)");
  EXPECT_EQ(input({"@.."}), std::nullopt);
  EXPECT_EQ(out(), "Closing input file: cmds.jnl\n");
  EXPECT_EQ(input({"@.."}), std::nullopt);
  EXPECT_EQ(out(), "Cannot close a command input file. No file is open.\n");
}

TEST_F(LineRoadTest, AFileLeftOpenWaitsForItsOwnRequest) {
  { std::ofstream("left.jnl") << "PRINT A2\nPRINT A2\nPRINT A2\n"; }
  { std::ofstream("outer.jnl") << "@inner\nPRINT A10\n"; }
  { std::ofstream("inner.jnl") << "PRINT CHAIN\n"; }
  atTerminal();
  EXPECT_EQ(input({"@left 1"}), std::nullopt);
  lineCalls().clear();
  // The files of the request run to their ends, and no further.
  EXPECT_EQ(input({"@outer"}), std::nullopt);
  EXPECT_EQ(lineCalls(), (std::vector<std::string>{"CHAIN1(Pri+C+Acc)", "CHAIN2(Step+Two)", "CHAIN3(Pri+C+Acc)",
                                                   "ACC(Pri+A10+Acc)"}));
  out();
  EXPECT_EQ(input({"@?"}), std::nullopt);
  EXPECT_EQ(out(), "Reading command input from left.jnl at line 2\n");
}

// A count given in a command file reads that many lines of the file it
// names; then the file that asked goes on with its next line, and the
// counted file stays open above it for a later request. A count on the
// outer file counts the outer file's own lines, and what follows a request
// on its line runs after the lines the request reads.
struct CountedRequest {
  const char* what;
  std::vector<const char*> typed;
  std::vector<std::string> calls;
  const char* open;  // what "@?" says afterwards
};

void PrintTo(const CountedRequest& c, std::ostream* os) { *os << c.what; }

class CountedRequestTest : public LineRoadTest, public ::testing::WithParamInterface<CountedRequest> {};

TEST_P(CountedRequestTest, ReadsTheLinesAskedForAndGoesOnInTheFileThatAsked) {
  { std::ofstream("inner.jnl") << "PRINT A2\nPRINT PRINT\nPRINT PRINT-FILE\n"; }
  { std::ofstream("counted.jnl") << "@inner 2\nPRINT A10\n"; }
  { std::ofstream("again.jnl") << "@inner 2\nPRINT A10\n@inner 1\nPRINT A10\n"; }
  { std::ofstream("own.jnl") << "@inner\nPRINT A10\nPRINT A10\n"; }
  atTerminal();
  for (const char* line : GetParam().typed) EXPECT_EQ(input({line}), std::nullopt);
  EXPECT_EQ(lineCalls(), GetParam().calls);
  out();
  EXPECT_EQ(input({"@?"}), std::nullopt);
  EXPECT_EQ(out(), GetParam().open);
}

const char* const kCallA2 = "ACC(Pri+A2+Acc)";
const char* const kCallA10 = "ACC(Pri+A10+Acc)";
const char* const kCallP = "ACC(Pri+P+Acc)";
const char* const kCallPF = "ACC(Pri+PF+Acc)";

INSTANTIATE_TEST_SUITE_P(
    Roads, CountedRequestTest,
    ::testing::Values(
        CountedRequest{
            "nested", {"@counted"}, {kCallA2, kCallP, kCallA10}, "Reading command input from inner.jnl at line 3\n"},
        // "@" alone at the terminal reads on the file left open.
        CountedRequest{"readon", {"@counted", "@"}, {kCallA2, kCallP, kCallA10, kCallPF}, "No input file is open.\n"},
        // A later request for it starts it again.
        CountedRequest{"again",
                       {"@again"},
                       {kCallA2, kCallP, kCallA10, kCallA2, kCallA10},
                       "Reading command input from inner.jnl at line 2\n"},
        CountedRequest{"outer",
                       {"@own 2"},
                       {kCallA2, kCallP, kCallPF, kCallA10},
                       "Reading command input from own.jnl at line 3\n"},
        // What follows the request on its line runs after the lines it reads.
        CountedRequest{
            "after", {"@inner 1 PRINT A10"}, {kCallA2, kCallA10}, "Reading command input from inner.jnl at line 2\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LineRoadTest, TheWaitCursorStaysForTheWholeCommandFile) {
  { std::ofstream("outer.jnl") << "PRINT A2\n@inner\nPRINT A10\n"; }
  { std::ofstream("inner.jnl") << "PRINT A2\n"; }
  static std::vector<std::string> events;
  events.clear();
  WiWindowHooks& hooks = wioutputcom().hooks;
  hooks.cursorWait = [] { events.push_back("wait"); };
  hooks.cursorArrow = [] { events.push_back("arrow"); };
  EXPECT_EQ(input({"@outer"}), std::nullopt);
  hooks.cursorWait = nullptr;
  hooks.cursorArrow = nullptr;
  EXPECT_EQ(lineCalls().size(), 3U);
  // The file's wait first and its arrow last; each of the three callbacks
  // between sets and restores its own, the inner file none.
  ASSERT_EQ(events.size(), 8U);
  EXPECT_EQ(events.front(), "wait");
  EXPECT_EQ(events.back(), "arrow");
  EXPECT_EQ(std::count(events.begin(), events.end(), "wait"), 4);
}

TEST_F(LineRoadTest, AFileCannotReadItselfUnderAnotherSpelling) {
  { std::ofstream("outer.jnl") << "@inner\nPRINT A2\n"; }
  { std::ofstream("inner.jnl") << "@./outer.jnl\n"; }
  atTerminal();
  // The request is a refused line of a command file: both files stop.
  EXPECT_EQ(input({"@outer"}), std::nullopt);
  EXPECT_NE(out().find("./outer.jnl  is already in use as an input file\n"
                       "It is not possible to read recursively from the same file.\n"),
            std::string::npos);
  EXPECT_TRUE(lineCalls().empty());
  EXPECT_FALSE(ZbCmdFileActive());
}

TEST_F(LineRoadTest, CommandFileRequestErrors) {
  atTerminal();
  struct Case {
    const char* line;
    const char* message;
  };
  { std::ofstream("f.jnl") << "PRINT A2\n"; }
  const Case cases[] = {
      {"@missing", "Cannot open file: missing.jnl\n"},
      {"@f x", "Cannot understand input:  @x\nPlease use HELP COMMAND-INPUT-FILE to get more information.\n"},
      {"@f 0", "Please specify a positive number of lines to read.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(input({c.line}), std::nullopt);
    const std::string o = out();
    EXPECT_NE(o.find(c.message), std::string::npos) << o;
    if (ZbCmdFileActive()) ZbLineInput("@..");
    out();
  }
  EXPECT_EQ(input({"@"}), std::nullopt);
  EXPECT_EQ(out(), "No input file is open.\n");
}

// A name without an extension reads the journal's kind of file; only when
// there is none such and the name stands for a file as it is (one without
// a dot, as a file chooser's "All files" offers it) is that file read.
TEST_F(LineRoadTest, ANameWithoutExtensionReadsTheFileAsNamedOnlyWhenNoJournalKindIsThere) {
  atTerminal();
  { std::ofstream("plain") << "PRINT A2\n"; }
  { std::ofstream("both") << "PRINT A2\n"; }
  { std::ofstream("both.jnl") << "PRINT A10\n"; }
  ::mkdir("folder", 0700);
  struct Case {
    const char* line;
    const char* said;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"@plain", "Reading from file: plain\n", {"ACC(Pri+A2+Acc)"}},
      {"@both", "Reading from file: both.jnl\n", {"ACC(Pri+A10+Acc)"}},
      {"@folder", "Cannot open file: folder.jnl\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    lineCalls().clear();
    EXPECT_EQ(input({c.line}), std::nullopt);
    const std::string o = out();
    EXPECT_NE(o.find(c.said), std::string::npos) << o;
    EXPECT_EQ(lineCalls(), c.calls);
  }
  ::rmdir("folder");
  for (const char* name : {"plain", "both", "both.jnl"}) std::remove(name);
}

TEST_F(LineRoadTest, ARefusedFileRequestTakesTheRestOfItsLineAlong) {
  atTerminal();
  { std::ofstream("f.jnl") << "PRINT A10\n"; }
  struct Case {
    const char* line;
    const char* message;
  };
  // What follows the request on its line was meant to run after the file:
  // none of it runs, not even an EXIT, and no number is taken as an answer
  // at the menu.
  const Case cases[] = {
      {"@missing PRINT A2", "Cannot open file: missing.jnl\n"},
      {"@missing 3", "Cannot open file: missing.jnl\n"},
      {"@missing EXIT", "Cannot open file: missing.jnl\n"},
      {"@test PRINT A2", "Cannot read the journal file that is being written: test.jnl\n"},
      {"@f x PRINT A2", "Cannot understand input:  @x\n"},
      {"@f 0 PRINT A2", "Please specify a positive number of lines to read.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(input({c.line}), std::nullopt);
    const std::string said = out() + err();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(said.find("does not match"), std::string::npos) << said;
    EXPECT_TRUE(lineCalls().empty());
    if (ZbCmdFileActive()) ZbLineInput("@..");
    out();
  }
  // The session goes on at the next typed line.
  EXPECT_EQ(input({"PRINT A2"}), std::nullopt);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+A2+Acc)"});
  EXPECT_EQ(journal(), "PRINT A2\n");
}

// A refused request in input that nobody watches: piped input, a command
// file it runs, or the command file given at start, also at a terminal.
struct UnwatchedRequest {
  const char* what;
  bool terminal;
  bool startFile;
  const char* typed;
  const char* cause;
  // The one callback that ran before the input stopped, if any, and what
  // it journalled.
  const char* ran = nullptr;
  const char* journalled = "";
};

void PrintTo(const UnwatchedRequest& r, std::ostream* os) { *os << r.what; }

class UnwatchedRequestTest : public LineRoadTest, public ::testing::WithParamInterface<UnwatchedRequest> {};

TEST_P(UnwatchedRequestTest, EndsTheSessionWithNothingAfterItRun) {
  { std::ofstream("outer.jnl") << "@missing PRINT A2\nPRINT A10\n"; }
  { std::ofstream("nest.jnl") << "@outer\nPRINT A10\n"; }
  { std::ofstream("chain.jnl") << "PRINT CHAIN\nPRINT A10\n"; }
  { std::ofstream("nestchain.jnl") << "@chain\nPRINT A10\n"; }
  { std::ofstream("loopline.jnl") << "LOOP PRINT A2\nPRINT A10\n"; }
  { std::ofstream("left.jnl") << "PRINT A2\nPRINT A2\n"; }
  { std::ofstream("leaver.jnl") << "@left 1\nPRINT NOSUCH\nPRINT A10\n"; }
  lineAnswers() = {{"CHAIN1", 1}};
  zblinecom().terminal = GetParam().terminal;
  zblinecom().startFile = GetParam().startFile;
  EXPECT_EQ(input({GetParam().typed, "PRINT A10"}), 1);
  std::vector<std::string> calls = {"EXITCB(+Acc)"};
  if (GetParam().ran != nullptr) calls.insert(calls.begin(), GetParam().ran);
  EXPECT_EQ(lineCalls(), calls);
  EXPECT_EQ(journal(), GetParam().journalled);
  const std::string e = err();
  EXPECT_NE(e.find("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"), std::string::npos) << e;
  EXPECT_NE(e.find(std::string("The rest of the input is not run because ") + GetParam().cause + ".\n"),
            std::string::npos)
      << e;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, UnwatchedRequestTest,
    ::testing::Values(UnwatchedRequest{"piped", false, false, "@missing PRINT A2", "a command was refused"},
                      UnwatchedRequest{"pipedfile", false, false, "@outer", "line 1 of outer.jnl was refused"},
                      UnwatchedRequest{"startfile", true, true, "@outer", "line 1 of outer.jnl was refused"},
                      UnwatchedRequest{"startnested", true, true, "@nest", "line 1 of outer.jnl was refused"},
                      // Whatever stops the command file given at start ends the
                      // session at once: a warning, the command's own routine.
                      UnwatchedRequest{"startwarning", true, true, "@loopline", "line 1 of loopline.jnl was refused"},
                      UnwatchedRequest{"startroutine", true, true, "@chain", "line 1 of chain.jnl was refused",
                                       "CHAIN1(Pri+C+Acc)"},
                      UnwatchedRequest{"startnestedroutine", true, true, "@nestchain",
                                       "line 1 of chain.jnl was refused", "CHAIN1(Pri+C+Acc)"},
                      // The file whose line is refused is named, not the newer
                      // one that a line of it left open.
                      UnwatchedRequest{"pipedleftopen", false, false, "@leaver", "line 2 of leaver.jnl was refused",
                                       "ACC(Pri+A2+Acc)", "PRINT A2\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// The guess at a missing EXIT or FORCED-EXIT is made only for standard
// input read after the command file given at start, which it can explain.
struct ExitGuess {
  const char* what;
  bool afterStartFile;
  const char* typed;
  bool guess;
};

void PrintTo(const ExitGuess& g, std::ostream* os) { *os << g.what; }

class ExitGuessTest : public LineRoadTest, public ::testing::WithParamInterface<ExitGuess> {};

TEST_P(ExitGuessTest, OnlyAfterTheStartFile) {
  { std::ofstream("typo.jnl") << "PRINT NOSUCH\n"; }
  zblinecom().startFileRun = GetParam().afterStartFile;
  EXPECT_EQ(input({GetParam().typed}), 1);
  const std::string e = err();
  EXPECT_NE(e.find("Input file error. Please correct command.\n"), std::string::npos) << e;
  EXPECT_EQ(e.find("Forgot Exit at end of input file or\nFORCED-EXIT on command line?\n") != std::string::npos,
            GetParam().guess)
      << e;
}

INSTANTIATE_TEST_SUITE_P(Roads, ExitGuessTest,
                         ::testing::Values(ExitGuess{"piped", false, "PRINT NOSUCH", false},
                                           ExitGuess{"pipedrequest", true, "@typo", false},
                                           ExitGuess{"pipedafterstartfile", true, "PRINT NOSUCH", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Input that ends inside a command, piped or typed: the command is named
// as not run and the session ends with exit 1. Input that ends at the
// prompt after whole commands, after a command given up with "..", or at a
// loop whose passes ran (each a whole command) ends with exit 0.
struct EndOfInput {
  const char* what;
  const char* lines;  // the whole input
  int code;
  const char* named;  // the command named as not run; none for exit 0
  const char* journalled = "";
  bool terminal = false;
};

void PrintTo(const EndOfInput& e, std::ostream* os) { *os << e.what; }

class EndOfInputTest : public LineRoadTest, public ::testing::WithParamInterface<EndOfInput> {};

TEST_P(EndOfInputTest, InsideACommandNamesItAndEndsWithCodeOne) {
  zblinecom().terminal = GetParam().terminal;
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  std::fputs(GetParam().lines, console);
  std::rewind(console);
  prTlkSetConsole(console);
  int code = -1;
  testing::internal::CaptureStdout();  // the prompts
  try {
    ZbLineMainLoop("T");
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  testing::internal::GetCapturedStdout();
  prTlkSetConsole(nullptr);
  std::fclose(console);
  EXPECT_EQ(code, GetParam().code);
  EXPECT_EQ(lineCalls().back(), "EXITCB(+Acc)");
  EXPECT_EQ(journal(), GetParam().journalled);
  const std::string e = err();
  EXPECT_NE(e.find(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n"), std::string::npos) << e;
  const std::string said = "\nThe input ended inside a command, which is not run:\n";
  if (GetParam().named == nullptr) EXPECT_EQ(e.find(said), std::string::npos) << e;
  else EXPECT_NE(e.find(said + GetParam().named + "\n"), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EndOfInputTest,
    ::testing::Values(EndOfInput{"whole", "PRINT A2\n", 0, nullptr, "PRINT A2\n"},
                      EndOfInput{"wholewithoutlineend", "PRINT A2", 0, nullptr, "PRINT A2\n"},
                      EndOfInput{"abandoned", "DEFINE WAVE a\n..\n", 0, nullptr},
                      EndOfInput{"looppassesran", "DEFINE WAVE LOOP a 1\n", 0, nullptr, "DEFINE WAVE a 1\n"},
                      EndOfInput{"dialog", "DEFINE WAVE a\n", 1, "DEFINE WAVE a"},
                      EndOfInput{"dialogwithoutlineend", "DEFINE WAVE a", 1, "DEFINE WAVE a"},
                      EndOfInput{"terminal", "DEFINE WAVE a\n", 1, "DEFINE WAVE a", "", true},
                      EndOfInput{"menu", "PRINT\n", 1, "PRINT"},
                      EndOfInput{"continued", "PRINT A2 \\\n", 1, "PRINT A2"},
                      EndOfInput{"loopbeforeanypass", "DEFINE WAVE LOOP\n", 1, "DEFINE WAVE LOOP"},
                      EndOfInput{"looppassbegun", "DEFINE WAVE LOOP a 1\nb\n", 1, "DEFINE WAVE LOOP b",
                                 "DEFINE WAVE a 1\n"},
                      // A command typed inside another completes; the other
                      // does not.
                      EndOfInput{"nested", "DEFINE WAVE a\n# PRINT A2\n", 1, "DEFINE WAVE a", "PRINT A2\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// A refused line of a command file that a person ran (an "@" typed at a
// terminal or in the main window's command field) ends that file and the
// files it opened, says where, and the person goes on. A file left open
// by an earlier request stays open.
struct WatchedStop {
  const char* what;
  const char* typed;
  std::vector<std::string> calls;  // of the file, before it stopped
  const char* said;
  std::vector<const char*> closed;
};

void PrintTo(const WatchedStop& w, std::ostream* os) { *os << w.what; }

class WatchedStopTest : public LineRoadTest, public ::testing::WithParamInterface<WatchedStop> {};

TEST_P(WatchedStopTest, EndsTheFileAndThePersonGoesOn) {
  { std::ofstream("typo.jnl") << "PRINT A2\nPRINT NOSUCH\nPRINT A10\n"; }
  { std::ofstream("outer.jnl") << "@missing PRINT A2\nPRINT A10\n"; }
  { std::ofstream("nest.jnl") << "PRINT A2\n@typo\nPRINT A10\n"; }
  { std::ofstream("chain.jnl") << "PRINT CHAIN\nPRINT A10\n"; }
  { std::ofstream("looping.jnl") << "LOOP\nPRINT A10\n"; }
  { std::ofstream("loopline.jnl") << "LOOP PRINT A2\nPRINT A10\n"; }
  { std::ofstream("nestline.jnl") << "@typo 5 PRINT A2\nPRINT A10\n"; }
  { std::ofstream("bin.jnl", std::ios::binary) << "PRINT A2\nPRINT \x1b[2J\nPRINT A10\n"; }
  { std::ofstream("left.jnl") << "PRINT A2\nPRINT A2\n"; }
  lineAnswers() = {{"CHAIN1", 1}};
  atTerminal();
  EXPECT_EQ(input({"@left 1"}), std::nullopt);
  lineCalls().clear();
  out();
  EXPECT_EQ(input({GetParam().typed}), std::nullopt);
  EXPECT_EQ(lineCalls(), GetParam().calls);
  const std::string o = out();
  std::string said = std::string(GetParam().said);
  for (const char* f : GetParam().closed) said += std::string("Closing input file: ") + f + "\n";
  EXPECT_NE(o.find(said), std::string::npos) << o;
  EXPECT_EQ(o.find("You may use"), std::string::npos) << o;
  EXPECT_EQ(err().find("INPUT FILE ERROR"), std::string::npos);
  // The command the file left half done is given up.
  EXPECT_EQ(current(), zbappstate().menuBar);
  // Only the file left open before is open still; the person's next line runs.
  out();
  EXPECT_EQ(input({"@?"}), std::nullopt);
  EXPECT_EQ(out(), "Reading command input from left.jnl at line 2\n");
  lineCalls().clear();
  EXPECT_EQ(input({"PRINT A10"}), std::nullopt);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+A10+Acc)"});
}

const std::vector<std::string> kA2 = {"ACC(Pri+A2+Acc)"};

INSTANTIATE_TEST_SUITE_P(
    Roads, WatchedStopTest,
    ::testing::Values(
        WatchedStop{"word", "@typo", kA2,
                    "Line 2 of typo.jnl was refused: the rest of the command input file is not run.\n", {"typo.jnl"}},
        WatchedStop{"request", "@outer", {},
                    "Line 1 of outer.jnl was refused: the rest of the command input file is not run.\n", {"outer.jnl"}},
        WatchedStop{"nested", "@nest", {"ACC(Pri+A2+Acc)", "ACC(Pri+A2+Acc)"},
                    "Line 2 of typo.jnl was refused: the rest of it and of the command input files that opened it is "
                    "not run.\n",
                    {"typo.jnl", "nest.jnl"}},
        WatchedStop{"routine", "@chain", {"CHAIN1(Pri+C+Acc)"},
                    "Line 1 of chain.jnl was refused: the rest of the command input file is not run.\n", {"chain.jnl"}},
        WatchedStop{"loop", "@looping", {},
                    "Line 1 of looping.jnl was refused: the rest of the command input file is not run.\n",
                    {"looping.jnl"}},
        // What follows the stop on its line does not run either.
        WatchedStop{"loopline", "@loopline", {},
                    "Line 1 of loopline.jnl was refused: the rest of the command input file is not run.\n",
                    {"loopline.jnl"}},
        WatchedStop{"nestline", "@nestline", kA2,
                    "Line 2 of typo.jnl was refused: the rest of it and of the command input files that opened it is "
                    "not run.\n",
                    {"typo.jnl", "nestline.jnl"}},
        WatchedStop{"notext", "@bin", kA2,
                    "Line 2 of bin.jnl cannot be read as a command: the rest of the command input file is not run.\n",
                    {"bin.jnl"}}),
    [](const auto& info) { return std::string(info.param.what); });

// A line of a command file that is no command line (a binary file, a
// device) is refused before anything of it is echoed or logged, and the
// session says which line ended the input.
struct UnreadableLine {
  const char* what;
  std::string bytes;
  const char* message;
};

void PrintTo(const UnreadableLine& l, std::ostream* os) { *os << l.what; }

class UnreadableLineTest : public LineRoadTest, public ::testing::WithParamInterface<UnreadableLine> {};

TEST_P(UnreadableLineTest, IsRefusedBeforeItIsEchoed) {
  { std::ofstream("bin.jnl", std::ios::binary) << "PRINT A2\n" << GetParam().bytes << "\nPRINT A10\n"; }
  EXPECT_EQ(input({"@bin"}), 1);
  EXPECT_EQ(lineCalls(), (std::vector<std::string>{"ACC(Pri+A2+Acc)", "EXITCB(+Acc)"}));
  const std::string o = out();
  EXPECT_EQ(o.find("PRINT ZZ"), std::string::npos) << o;
  const std::string e = err();
  EXPECT_NE(e.find(GetParam().message), std::string::npos) << e;
  EXPECT_NE(e.find("The rest of the input is not run because line 2 of bin.jnl cannot be read as a command."),
            std::string::npos)
      << e;
  EXPECT_EQ(journal(), "PRINT A2\n");
}

constexpr const char* kNotText = "Input line holding characters that are not text refused.\n";

INSTANTIATE_TEST_SUITE_P(
    Bytes, UnreadableLineTest,
    ::testing::Values(
        UnreadableLine{"nul", std::string("PRINT ZZ\0 A10", 13), "Input line holding a NUL character refused.\n"},
        UnreadableLine{"escape", "PRINT ZZ \x1b[2J", kNotText}, UnreadableLine{"delete", "PRINT ZZ \x7f", kNotText},
        UnreadableLine{"c1", "PRINT ZZ \xc2\x9b", kNotText}, UnreadableLine{"c1latin1", "PRINT ZZ \x9b", kNotText},
        UnreadableLine{"overlong", "PRINT ZZ \xc0\x80", kNotText},
        UnreadableLine{"surrogate", "PRINT ZZ \xed\xa0\x80", kNotText},
        UnreadableLine{"cut", "PRINT ZZ \xe2\x82", kNotText},
        UnreadableLine{"long", "PRINT ZZ " + std::string(1000, 'A'), "Input line longer than 999 characters refused.\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LineRoadTest, TextInOtherScriptsIsALineLikeAnyOther) {
  // UTF-8 letters, a tab and a form feed are text, and so are the letters
  // of a file written at a Latin-1 terminal: the comments are journalled
  // as they were written.
  {
    std::ofstream("text.jnl") << "% H\xc3\xb6he \xe2\x89\xa5 2 m\t\xe2\x80\x93 \xf0\x9f\x8c\x8a\f\n"
                                 "% H\xf6he \xb1 0.5 m\nPRINT A2\n";
  }
  atTerminal();
  EXPECT_EQ(input({"@text"}), std::nullopt);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+A2+Acc)"});
  EXPECT_NE(journal().find("H\xc3\xb6he \xe2\x89\xa5 2 m"), std::string::npos) << journal();
  EXPECT_NE(journal().find("H\xf6he \xb1 0.5 m"), std::string::npos) << journal();
}

TEST_F(LineRoadTest, ATypedLineThatIsNotTextIsRefusedAndTheUserGoesOn) {
  atTerminal();
  for (const char* line : {"PRINT A2 \x1b[2J", "PRINT \xff\x9f"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(input({line}), std::nullopt);
    EXPECT_EQ(err(), "Input line holding characters that are not text refused.\n");
    EXPECT_TRUE(lineCalls().empty());
  }
  EXPECT_EQ(input({"PRINT A2"}), std::nullopt);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+A2+Acc)"});
}

TEST_F(LineRoadTest, AnInterruptWhileAFifoIsAwaitedIsSaidAndTheUserGoesOn) {
  // A FIFO that nobody writes into: the reading waits for a writer until
  // the interrupt, which the second poll brings (the first is made before
  // the wait).
  ::unlink("wait.jnl");
  ASSERT_EQ(::mkfifo("wait.jnl", 0600), 0);
  static int polls;
  polls = 0;
  wioutputcom().hooks.interruptPoll = [] {
    if (++polls < 2) return false;
    ZbInterruptSet();
    return true;
  };
  atTerminal();
  EXPECT_EQ(input({"@wait 1 PRINT A2"}), std::nullopt);
  wioutputcom().hooks.interruptPoll = nullptr;
  EXPECT_GE(polls, 2);
  EXPECT_NE(out().find("Interrupt: the rest of the command input file is not run.\n"), std::string::npos);
  EXPECT_TRUE(lineCalls().empty());
  EXPECT_FALSE(ZbInterruptPending());
  EXPECT_EQ(input({"PRINT A10"}), std::nullopt);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"ACC(Pri+A10+Acc)"});
  ::unlink("wait.jnl");
}

TEST_F(LineRoadTest, CommentsAndExpressionsAreJournalledAtTheCommandLevel) {
  // A remark stands alone; the journal's own "%%" lines are not copied; an
  // expression's value takes its place, the expression stays as a remark.
  EXPECT_EQ(input({"% remark", "%% header line", "DEFINE WAVE a $ 2*3 $"}), std::nullopt);
  EXPECT_EQ(journal(), "% remark\nDEFINE WAVE a\n    % $ 2*3 $\n    6\n");
  EXPECT_EQ(lineCalls().back(), "ACC(Pri+WSF+Acc)");
}

TEST_F(LineRoadTest, ReadingTheJournalBeingWrittenIsRefused) {
  atTerminal();
  EXPECT_EQ(input({"PRINT A2", "@test"}), std::nullopt);
  EXPECT_NE(out().find("Cannot read the journal file that is being written: test.jnl\n"), std::string::npos);
  EXPECT_EQ(lineCalls().size(), 1U);
  EXPECT_EQ(journal(), "PRINT A2\n");
}

TEST_F(LineRoadTest, CommandThatBecomesInvalidWhileTypedIsAborted) {
  const MaybeText shown = std::string("Shown");
  ZbSetAppStates(1, std::span<const MaybeText>(&shown, 1), nullptr);
  EXPECT_EQ(input({"EXTRA"}), std::nullopt);
  EXPECT_EQ(currentLabel(), "Extra");
  ZbClrAppStates(1, std::span<const MaybeText>(&shown, 1), nullptr);
  out();
  EXPECT_EQ(input({"-?"}), std::nullopt);
  EXPECT_EQ(out(), "EXTRA\nThe following command is presently not valid and is therefore aborted:\nEXTRA\n");
  EXPECT_EQ(current(), zbappstate().menuBar);
  EXPECT_FALSE(ZbJnlPending());
}

}  // namespace
}  // namespace liskavor
