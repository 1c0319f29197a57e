// The start-up item answered in line mode, the journal name it gives, the
// File menu the interface adds, and the order of Zorbel's two start calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ui/tests/zbline_fixture.h"

namespace liskavor {
namespace {

// Gives the source lines of a small menu definition: startup stands on its own line ahead of the
// menu bar, and fileMenu goes inside the bar before the Exit button. An empty string leaves a
// blank line, so that part is simply not declared. EXITCB is the callback the exit test looks for.
std::vector<const char*> menu(const char* startup, const char* fileMenu) {
  return {"TEST:", startup, "MenuBar \"T\"", "{", fileMenu, "  MenuButton \"Exit\" Exit CbkAcc EXITCB", "}"};
}

// An accept of the start-up item that refuses a blank model name, as the
// application's does.
int gNamedCalls = 0;  // NOLINT: plain callback target
// Status 1 refuses the accept and 0 lets it pass. Only an absent model or a blank one is refused;
// a name cut to the 32 characters of the field still passes.
void NAMED(std::string* /*action*/, int& status) {
  // Counted before the check, so refused accepts are counted too.
  ++gNamedCalls;
  FixedText<32> model;
  int xs = 0;
  XSGTXT("Model", model.span(), xs);
  status = xs == kXsNoEntry || model.trimmed().empty() ? 1 : 0;
}

// Adds a console file to the line mode fixture. The fixture owns the file: console() opens it and
// hands it to the prompts, and TearDown takes it back before closing it.
class StartupTest : public LineTest {
 protected:
  // Console lines for the answers that the arguments do not give.
  void console(const char* lines) {
    console_ = std::tmpfile();
    std::fputs(lines, console_);
    // Writing leaves the position at the end of the file; without the rewind the first prompt
    // would read end of input instead of the first line.
    std::rewind(console_);
    prTlkSetConsole(console_);
  }
  void TearDown() override {
    // The prompts must let go of the console before the file is closed, or they would hold a dead
    // stream.
    prTlkSetConsole(nullptr);
    if (console_ != nullptr) std::fclose(console_);
    LineTest::TearDown();
  }
  std::FILE* console_ = nullptr;
};

TEST_F(StartupTest, JournalNameFromPrefixNameAndStatus) {
  struct Case {
    const char* prefix;
    const char* name;
    const char* status;
    const char* startup;
    const char* file;
    const char* fileStatus;
  };
  // The name is prefix, then NAME, then the extension: "p_" and "n1" give p_n1.jnl. A null or
  // blank prefix adds nothing, and without NAME the name is TEST, as in run/x.TEST.jnl. With
  // UlvarDbs UpperCase only the extension changes, so n3 becomes n3.JNL. STATUS is matched without
  // regard to case, and without it the status is Old.
  const Case cases[] = {
      {"p_", "n1", "NEW", "UlvarJnl CbkUpd UPD", "p_n1.jnl", "New"},
      {nullptr, "n2", nullptr, "UlvarJnl CbkUpd UPD", "n2.jnl", "Old"},
      {" ", "n3", "old", "UlvarDbs UpperCase CbkUpd UPD", "n3.JNL", "Old"},
      {"run/x.", nullptr, "new", "UlvarJnl CbkUpd UPD", "run/x.TEST.jnl", "New"},
      {"it's ", "a b", "new", "UlvarJnl CbkUpd UPD", "it's a b.jnl", "New"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The framework has already set the fixture up once, so each pass tears it down and builds it
    // again; otherwise the arguments of one case would still be there in the next. The framework
    // tears down the last one.
    TearDown();
    SetUp();
    if (c.prefix != nullptr) SetArg(c.prefix, "PREFIX");
    if (c.name != nullptr) SetArg(c.name, "NAME");
    if (c.status != nullptr) SetArg(c.status, "STATUS");
    build(menu(c.startup, ""));
    // The prompt gives 1 for a start-up that was answered, 0 for one given up and -1 when no
    // start-up item is declared.
    EXPECT_EQ(ZbLineJnlDbsPrompt(), 1);
    EXPECT_EQ(ZbJnlDbsFilename(root_).value_or("") + ZbJnlExtension(), c.file);
    EXPECT_EQ(ZbJnlDbsStatus(root_), c.fileStatus);
    EXPECT_EQ(lineCalls().front(), "UPD(+Upd)");
    // The start-up item must not remain the current one: the user goes on from the menu bar.
    EXPECT_EQ(current(), zbappstate().menuBar);
  }
}

// The status keeps its default, Old, when the argument names neither button; it is the prompt that
// turns the argument down.
TEST_F(StartupTest, UnknownStatusMatchesNoButton) {
  SetArg("UNKNOWN", "STATUS");
  build(menu("UlvarJnl", ""));
  EXPECT_EQ(ZbJnlDbsStatus(root_), "Old");
  // Answered in line mode, the argument is refused and the start-up given up.
  EXPECT_EQ(ZbLineJnlDbsPrompt(), 0);
}

TEST_F(StartupTest, ConsoleAnswersTakeTheDefaultsAndRefuseHashAndAt) {
  // The first two lines are refused, each with its own message, and neither uses up a question.
  // The three blank lines after them answer prefix, name and status, which gives TEST and Old.
  console("# PRINT\n@cmds\n\n\n\n");
  build(menu("UlvarJnl", ""));
  EXPECT_EQ(ZbLineJnlDbsPrompt(), 1);
  EXPECT_EQ(err(), "# cannot be used at this stage\n@ cannot be used at this stage\n");
  EXPECT_EQ(ZbJnlDbsFilename(root_), "TEST");
  EXPECT_EQ(ZbJnlDbsStatus(root_), "Old");
}

TEST_F(StartupTest, AbortOrEndOfInputGivesTheStartUpUp) {
  // The first case aborts at the first question; the second is an empty file, so the first read
  // already meets the end of input.
  for (const char* lines : {"..\n", ""}) {
    SCOPED_TRACE(lines);
    TearDown();
    SetUp();
    console(lines);
    build(menu("UlvarJnl", ""));
    EXPECT_EQ(ZbLineJnlDbsPrompt(), 0);
    EXPECT_EQ(current(), zbappstate().menuBar);
  }
}

// A start-up whose accept refuses what was answered is not done: at a
// terminal the values are asked for again, from the first; answers that
// nobody watches (arguments, a pipe) give the start-up up.
TEST_F(StartupTest, ARefusedAcceptIsAskedForAgainAtATerminalAndGivenUpElsewhere) {
  struct Case {
    const char* what;
    bool terminal;
    const char* name;  // the NAME argument (with PREFIX and STATUS), or none
    const char* lines;
    int answered;
    int calls;
    const char* file;
  };
  // A round takes three answers: prefix, name, status. In the first case round one reads " ", ''
  // and new, and NAMED refuses the empty name; round two reads " ", T and " ", which gives T.JNL.
  // The blank status of round two keeps the New of round one and does not fall back to Old. The
  // second case spends its arguments as round one and reads only round two from the console.
  const Case cases[] = {
      {"terminal", true, nullptr, " \n''\nnew\n \nT\n \n", 1, 2, "T.JNL"},
      {"arguments at a terminal", true, " ", "\nT\n\n", 1, 2, "T.JNL"},
      {"pipe", false, nullptr, " \n''\nnew\n \nT\n \n", 0, 1, ""},
      {"arguments", false, " ", "\nT\n\n", 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    IvRegister(ivRoutine(&NAMED), "NAMED", kIvConventionC);
    // The counter is a global that setting up the fixture does not touch, so each case has to
    // clear it.
    gNamedCalls = 0;
    if (c.name != nullptr) {
      SetArg(" ", "PREFIX");
      SetArg(c.name, "NAME");
      SetArg("NEW", "STATUS");
    }
    console(c.lines);
    build(menu("UlvarDbs UpperCase CbkUpd UPD CbkAcc NAMED", ""));
    // The console is a temporary file in every case, so the flag is set by hand. The first and
    // third cases read the same lines and differ only in this flag.
    zblinecom().terminal = c.terminal;
    EXPECT_EQ(ZbLineJnlDbsPrompt(), c.answered);
    EXPECT_EQ(gNamedCalls, c.calls);
    if (c.answered == 1) {
      EXPECT_EQ(ZbJnlDbsFilename(root_).value_or("") + ZbJnlExtension(), c.file);
      EXPECT_EQ(ZbJnlDbsStatus(root_), "New");
    }
    EXPECT_EQ(current(), zbappstate().menuBar);
  }
}

TEST_F(StartupTest, NoStartupDeclarationNoPrompt) {
  build(menu("", ""));
  EXPECT_EQ(ZbLineJnlDbsPrompt(), -1);
  // With no start-up item to ask, the status reads New, whereas an unanswered item gives Old.
  EXPECT_EQ(ZbJnlDbsStatus(root_), "New");
}

TEST_F(StartupTest, FileMenuIsAddedFirstOrAppendedToAnExistingOne) {
  build(menu("", ""));
  ZbMenuItem* first = zbappstate().menuBar->firstChild;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(zbLabelText(first).view(), "File");
  EXPECT_EQ(LxListCount(nullptr), 0);

  TearDown();
  SetUp();
  // Here File already exists and is not the first menu, so the additions have to find it by its
  // label.
  build(menu("", "  PullDownMenu \"Other\" { MenuButton \"X\" }\n  PullDownMenu \"File\" { MenuButton \"Open\" }"));
  ZbMenuItem* file = ZbMenuItemFindLabel(zbappstate().menuBar, "File", false);
  ASSERT_NE(file, nullptr);
  std::vector<std::string> labels;
  for (ZbMenuItem* c = file->firstChild; c != nullptr; c = c->nextSibling)
    labels.push_back(c->kind == kZbSeparator ? "-" : std::string(zbLabelText(c).view()));
  // The menu's own Open stays first, and a separator divides it from what the interface appends.
  EXPECT_EQ(labels, (std::vector<std::string>{"Open", "-", "Select Printer...", "-", "Enable Command Line Input",
                                              "Show Clipboard Buttons"}));
  // Counts the File menus on the bar: the additions must not have made a second one beside the
  // declared one.
  int files = 0;
  for (ZbMenuItem* c = zbappstate().menuBar->firstChild; c != nullptr; c = c->nextSibling)
    files += LxStrEqual(zbLabelText(c), "File") ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(StartupTest, EnableCommandLineInputShowsOnlyWhileItsStateIsSet) {
  build(menu("", ""));
  ZbMenuItem* file = zbappstate().menuBar->firstChild;
  ZbMenuItem* enable = nullptr;
  for (ZbMenuItem* c = file->firstChild; c != nullptr; c = c->nextSibling)
    if (LxStrEqual(zbLabelText(c), "Enable Command Line Input")) enable = c;
  ASSERT_NE(enable, nullptr);
  EXPECT_FALSE(ZbMenuItemIsAvailable(enable));
  const MaybeText state = std::string("NoLinemodeToolbar");
  // The span covers the single local text, so state has to outlive the call.
  ZbSetAppStates(1, std::span<const MaybeText>(&state, 1), nullptr);
  EXPECT_TRUE(ZbMenuItemIsAvailable(enable));
  // Accepting the item uses up its own condition: it is available before the call and no longer
  // afterwards.
  EXPECT_EQ(ZbCbkAccept(1, enable), 0);
  EXPECT_FALSE(ZbMenuItemIsAvailable(enable));
}

TEST_F(StartupTest, StartBeforeInitIsAProgrammingError) {
  std::vector<std::string> vector{"TEST"};
  testing::internal::CaptureStdout();
  // No exit gives -1, so the value stays only if ZbStart returns without ending the process.
  int code = -1;
  try {
    ZbStart(1, vector);
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "PROGRAMMING ERROR: ZbInit has not been called before ZbStart.\n");
  EXPECT_EQ(code, 1);
}

// The exit hook throws ProcessExit instead of ending the process, so the test can look at the
// journal afterwards and exit a second time.
TEST_F(StartupTest, ExitRunsTheExitItemWritesTheTrailerOnceAndEndsWithZero) {
  build(menu("UlvarJnl", ""));
  openJournal();
  int code = -1;
  try {
    ZbExitViaItem();
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(lineCalls(), std::vector<std::string>{"EXITCB(+Acc)"});
  EXPECT_EQ(zbjnlcom().file, nullptr);
  // A second exit (from a handler during the exit) writes nothing more.
  try {
    ZbExit();
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  std::ifstream in("test.jnl");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first and the last place of the word are the same when the trailer was written once; a
  // second trailer would move the last one.
  EXPECT_EQ(text.find("Closed"), text.rfind("Closed"));
}

}  // namespace
}  // namespace liskavor
