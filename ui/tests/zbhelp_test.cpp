// The help file and its display, the Help menu's pages and the Debug
// switches.
#include "ui/zbhelp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ftext.h"
#include "foundation/invokr.h"
#include "ui/tests/zbtree_fixture.h"
#include "ui/zbcbk.h"
#include "ui/zbdebug.h"
#include "ui/zbhelpmenu.h"
#include "ui/zblinein.h"
#include "ui/zbmain.h"

namespace liskavor {
namespace {

// The indent in front of each line of help text; a long line that is split gets it again on each
// piece.
const std::string kFive(5, ' ');
// The width of a header line without a title and of the line that closes a help page.
const std::string kDashes(70, '-');

class HelpTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    // The list is static and outlives a test, so addresses from an earlier one have to be removed
    // here.
    browsed().clear();
  }

  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the code under test opens it.
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  static LxTextList keys(std::initializer_list<const char*> texts) { return list(texts); }

  static std::vector<std::string>& browsed() {
    static std::vector<std::string> pages;  // NOLINT: the browser stand-in is a plain function
    return pages;
  }
  // Stands in for the browser start and fails for an address that contains "fail", which a test
  // can bring about through the program name.
  static bool recordBrowser(const std::string& address) {
    browsed().push_back(address);
    return address.find("fail") == std::string::npos;
  }
};

// A file that exercises every marker: text before the first key, comments,
// a section for line mode only, headers and a repeated key.
constexpr const char* kHelpFile =
    "This text comes before any key and is never shown.\n"
    "..KEY.. Wave\n"
    "% a comment\n"
    "Shown everywhere.\n"
    "..header.. Waves\n"
    "..ONLYLINE..\n"
    "Line mode only.\n"
    "..SubHeader.. Typing\n"
    "..ONLYGRAPHICS..\n"
    "Window only.\n"
    "..ONLYOFF..\n"
    "Both again.\n"
    "..key..   OTHER   \n"
    "Other text.\n"
    "..HEADER..\n"
    "..KEY.. wave\n"
    "Second wave entry.\n"
    "..KEY.. Stop\n"
    "Before the stop.\n"
    "..NO MORE..\n"
    "..Some other dotted line\n"
    "After the stop.\n";

TEST_F(HelpTest, EntriesShowByKeyModeAndMarker) {
  write("t.hlp", kHelpFile);
  ASSERT_EQ(ZbHelpFileSet("t.hlp"), 1);
  // A second name is turned down with 2 while a file is in use. other.hlp does not exist and t.hlp
  // goes on being read, as the cases below show.
  ASSERT_EQ(ZbHelpFileSet("other.hlp"), 2);

  // The title and its two blanks take 7 of the 70 columns; the 63 dashes split into 31 and 32,
  // with the odd one on the right.
  const std::string header = kFive + std::string(31, '-') + " Waves " + std::string(32, '-') + "\n\n";
  const std::string subheader = "\n" + kFive + "----  Typing\n\n";
  struct Case {
    const char* name;
    int mode;
    std::initializer_list<const char*> keys;
    int result;
    std::string shown;
  };
  // The results are 0 for text shown, 1 for no matching entry and -1 when the text held the "no
  // more" marker. That marker changes the result but does not end the entry. Keys match without
  // regard to case, and a key that occurs twice shows both entries. The sub-header stands inside
  // the line-mode section and disappears with it in the window.
  const Case cases[] = {
      {"line mode shows the line section; both Wave entries in file order", kZbHelpLineMode, {"WAVE"}, 0,
       kFive + "Shown everywhere.\n" + header + kFive + "Line mode only.\n" + subheader + kFive +
           "Both again.\n" + kFive + "Second wave entry.\n"},
      {"the window leaves out the line section and its sub-header", kZbHelpWindowed, {"wave"}, 0,
       kFive + "Shown everywhere.\n" + header + kFive + "Window only.\n" + kFive + "Both again.\n" + kFive +
           "Second wave entry.\n"},
      {"key trimmed; a header without title is a line of dashes", kZbHelpLineMode, {"nothing", "other"}, 0,
       kFive + "Other text.\n" + "\n" + kFive + kDashes + "\n"},
      {"no more: lines after it still show, other dotted lines do not", kZbHelpLineMode, {"Stop"}, -1,
       kFive + "Before the stop.\n" + kFive + "After the stop.\n"},
      {"no entry matches", kZbHelpLineMode, {"This"}, 1, ""},
  };
  for (const Case& c : cases) {
    // The list needs a name because head() points into it and it must outlive the call.
    const LxTextList list = keys(c.keys);
    EXPECT_EQ(ZbHelpShow(c.mode, list.head()), c.result) << c.name;
    EXPECT_EQ(out(), c.shown) << c.name;
  }
}

TEST_F(HelpTest, LongLinesArriveInPiecesAndMissingFilesShowNothing) {
  // 250 characters: one piece of 199, then the remaining 51; a line of
  // exactly 199 characters leaves no empty line behind.
  const std::string longLine = std::string(199, 'a') + std::string(51, 'b');
  write("long.hlp", "..KEY.. L\n" + longLine + "\n" + std::string(199, 'c') + "\nend\n");
  ASSERT_EQ(ZbHelpFileSet("long.hlp"), 1);
  const LxTextList key = keys({"l"});
  EXPECT_EQ(ZbHelpShow(kZbHelpLineMode, key.head()), 0);
  // Each piece is indented like a line of its own. The 199-character line fills a piece exactly,
  // and its line end must be taken along with it or an empty line would appear before "end".
  EXPECT_EQ(out(), kFive + std::string(199, 'a') + "\n" + kFive + std::string(51, 'b') + "\n" + kFive +
                       std::string(199, 'c') + "\n" + kFive + "end\n");

  // Without the reset the next names would be turned down because a file is already in use, not
  // because they are missing.
  zbhelpReset();
  EXPECT_EQ(ZbHelpFileSet("no-such-file.hlp"), 0);
  EXPECT_EQ(ZbHelpFileSet(nullptr), 0);
  // With no file set, reading reports 1, and showing a key gives the same result as a key that
  // matches nothing.
  EXPECT_EQ(ZbHelpFileRead(), 1);
  EXPECT_EQ(ZbHelpShow(kZbHelpLineMode, key.head()), 1);
  // A directory of that name is not a help file.
  std::filesystem::create_directory("dir.hlp");
  EXPECT_EQ(ZbHelpFileSet("dir.hlp"), 0);
  EXPECT_EQ(out(), "");
}

TEST_F(HelpTest, StartOffersHelpFileArgumentElseProgramPath) {
  std::filesystem::create_directories("bin");
  write("bin/prog.hlp", "..KEY.. A\nfrom the program path\n");
  write("named.hlp", "..KEY.. A\nfrom HELPFILE\n");
  struct Case {
    const char* helpFile;  // HELPFILE argument, none when null
    const char* program;
    MaybeText kept;
  };
  // A HELPFILE argument wins only if the file exists; otherwise the name is made from the program
  // path. An .EXE ending is cut before .hlp is added, so bin/prog.EXE and bin/prog lead to the
  // same file.
  const Case cases[] = {
      {"named.hlp", "bin/prog", std::string("named.hlp")},
      {"missing.hlp", "bin/prog", std::string("bin/prog.hlp")},
      {nullptr, "bin/prog.EXE", std::string("bin/prog.hlp")},
      {nullptr, "bin/prog", std::string("bin/prog.hlp")},
      {nullptr, "p.exe", std::nullopt},  // too short to be cut: "p.exe.hlp"
  };
  for (const Case& c : cases) {
    // File name, help callback and arguments are all kept in shared state, so each case has to
    // clear the three of them to start fresh.
    zbhelpReset();
    zbcbkReset();
    argStoreReset();
    if (c.helpFile != nullptr) SetArg(c.helpFile, "HELPFILE");
    zbHelpInit(c.program);
    EXPECT_EQ(zbhelpcom().fileName, c.kept) << c.program;
    // The help routine is installed even when no file was found, as in the last case.
    EXPECT_NE(zbcbkcom().helpText, nullptr);
  }
}

TEST_F(HelpTest, ItemHelpShowsItsKeysAndNoMoreStopsTheGeneralHelp) {
  write("t.hlp", kHelpFile);
  // Installs the help routine without choosing a file, which leaves the next line free to set one.
  zbHelpInit(nullptr);
  ZbHelpFileSet("t.hlp");
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* menu = make(bar, kZbPullDown, "Define");
  make(menu, kZbMenuButton, "Wave");
  setList(menu, kZbAttrHelpKey, {"other"});

  // "??" at a menu: its text, its alternatives, then the selection help
  // without the wildcard part.
  ZbLineHelpFull(menu, nullptr);
  const std::string shown = out();
  // Position 0 matters: the item's own text has to come before the alternatives and the general
  // help.
  EXPECT_EQ(shown.find(kFive + "Other text.\n"), 0U) << shown;
  EXPECT_NE(shown.find("WAVE"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" Line mode selection "), std::string::npos) << shown;
  EXPECT_NE(shown.find("----  Abbreviation:"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Wildcards:"), std::string::npos) << shown;

  setList(menu, kZbAttrHelpKey, {"stop"});
  // The -1 passes through the callback unchanged, and it is what makes the full help below stop
  // after the item's own text.
  EXPECT_EQ(ZbCbkHelp(1, menu), -1);
  EXPECT_EQ(out(), kFive + "Before the stop.\n" + kFive + "After the stop.\n");
  ZbLineHelpFull(menu, nullptr);
  EXPECT_EQ(out(), kFive + "Before the stop.\n" + kFive + "After the stop.\n");
}

TEST_F(HelpTest, HelpPagesEndWithTheClosingLine) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  zbmaincom().mode = kZbModeLine;
  // The routines are looked up by name further down, which depends on the menu having been built
  // first.
  ZbHelpMenuBuild(bar, false, "LISKAVOR");
  const std::string closing = "\n" + kFive + kDashes + "\n";
  const char* routines[] = {"HelpUlvarCbk",    "HelpAboutCbk",     "HelpSupportCbk",  "HelpCIFCbk",
                            "HelpLineCommCbk", "HelpLineDefCbk",   "HelpLineSelCbk",  "HelpLineOtherCbk",
                            "HelpProgOverCbk", "HelpProgExprCbk",  "HelpProgBuiltinCbk", "HelpProgVarCbk"};
  for (const char* routine : routines) {
    // Starts at a value no page returns, so a routine that forgets to set its status fails the
    // check.
    int status = 7;
    std::string action = "Hlp+X+Acc";
    // The registry returns an untyped routine, so nothing checks this cast; it has to match the
    // callbacks' real signature, an action text and a status reference.
    auto* call = reinterpret_cast<void (*)(std::string*, int&)>(IvLookup(routine));
    ASSERT_NE(call, nullptr) << routine;
    call(&action, status);
    EXPECT_EQ(status, 0) << routine;
    const std::string text = out();
    // An ASSERT because a shorter text would make the subtraction below wrap and substr throw.
    ASSERT_GE(text.size(), closing.size()) << routine;
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing) << routine;
    EXPECT_EQ(text.find("password"), std::string::npos) << routine;
  }
}

TEST_F(HelpTest, AboutHelpListsOnlyTheEntriesThatExist) {
  int status = 1;
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  zbmaincom().mode = kZbModeLine;
  // This bar has no help of its own and the program is the status list program itself, so neither
  // Overall nor the status entry is offered.
  ZbHelpMenuBuild(bar, false, "STATUS");
  HelpAboutCbk(nullptr, status);
  std::string text = out();
  EXPECT_EQ(text.find("Select: Overall"), std::string::npos);
  EXPECT_EQ(text.find("Select: Status List program"), std::string::npos);
  EXPECT_NE(text.find(kFive + "Select: Command Input File   to get information about using\n" + kFive +
                      "                             command input files.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("----  Context sensitive help in line mode:\n\n" + kFive +
                      "Type: ?    to get basic information about the type of input expected.\n" + kFive +
                      "Type: ??   to get more specific information.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("using the mouse"), std::string::npos);

  ZbMenuItem* other = make(mainWindow_, kZbMenuBar);
  // A help callback on the bar is enough to bring in Overall, and the other program name brings in
  // the status list entry.
  other->cbkHlp = std::string("BarHelp");
  ZbHelpMenuBuild(other, false, "LISKAVOR");
  HelpAboutCbk(nullptr, status);
  text = out();
  EXPECT_NE(text.find("Select: Overall"), std::string::npos);
  EXPECT_NE(text.find("Select: Status List program"), std::string::npos);
}

TEST_F(HelpTest, OverallShowsTheMenuBarHelpAndWindowsAddTheMouseHelp) {
  write("t.hlp", kHelpFile);
  zbHelpInit(nullptr);
  ZbHelpFileSet("t.hlp");
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  setList(bar, kZbAttrHelpKey, {"Stop"});
  ZbHelpMenuBuild(bar, true, "LISKAVOR");
  EXPECT_TRUE(zbhelpcom().overallAdded);
  int status = 1;
  zbmaincom().mode = kZbModeLine;
  HelpOverAllCbk(nullptr, status);
  EXPECT_EQ(status, 0);  // the text's "no more" is not a failure
  // The text's own last line is followed by the same blank line and dashes that close the other
  // pages.
  EXPECT_EQ(out(), kFive + "Before the stop.\n" + kFive + "After the stop.\n\n" + kFive + kDashes + "\n");

  // The About page follows the mode at the moment of the call; the menu is not built again for the
  // change to show.
  zbmaincom().mode = kZbModeWindowed;
  HelpAboutCbk(nullptr, status);
  const std::string text = out();
  EXPECT_NE(text.find("Select: Overall              to get general information about this"), std::string::npos)
      << text;
  EXPECT_NE(text.find("----  Context sensitive help using the mouse:\n\n" + kFive +
                      "Help may be accessed on the currently selected item by pressing\n" + kFive +
                      "the Help key: (F1)\n"),
            std::string::npos)
      << text;
}

// The four C strings come in the order name, version, implementation update, date. They share one
// type, so a swap would compile and show only in the printed table.
void fakeVersion(FText name, FText subtitle, FText version, FText implUpdate, FText date, const char* n,
                 const char* v, const char* i, const char* d) {
  ftAssign(name, n);
  ftAssign(subtitle, "A subtitle");
  ftAssign(version, v);
  ftAssign(implUpdate, i);
  ftAssign(date, d);
}
// The fifth text is left unnamed in all these routines and is not filled in.
void version0(FText n, FText s, FText v, FText i, FText, FText d) {
  fakeVersion(n, s, v, i, d, "LISKAVOR", "1.2", "LNX-01.00", "01-JAN-2026");
}
void version1(FText n, FText s, FText v, FText i, FText, FText d) {
  fakeVersion(n, s, v, i, d, "NUMLIB", "3.4", "NONE", "02-FEB-2025");
}
void version2(FText n, FText s, FText v, FText i, FText, FText d) {
  fakeVersion(n, s, v, i, d, "TEXTLIB", "5.6", "fix 7", "03-MAR-2024");
}
// Has an empty date, which is what keeps this library out of the table.
void version3(FText n, FText s, FText v, FText i, FText, FText d) {
  fakeVersion(n, s, v, i, d, "NODATE", "7.8", "", "");
}
// Registered as number 5 with no number 4, which makes the gap that ends the search.
void version5(FText n, FText s, FText v, FText i, FText, FText d) {
  fakeVersion(n, s, v, i, d, "AFTERGAP", "9.9", "", "04-APR-2023");
}

TEST_F(HelpTest, SupportListsTheVersionsOfEveryLibraryUpToTheFirstGap) {
  IvRegister(ivRoutine(&version0), "VERSION_0", kIvConventionC);
  IvRegister(ivRoutine(&version1), "VERSION_1", kIvConventionC);
  IvRegister(ivRoutine(&version2), "VERSION_2", kIvConventionC);
  IvRegister(ivRoutine(&version3), "VERSION_3", kIvConventionC);
  IvRegister(ivRoutine(&version5), "VERSION_5", kIvConventionC);
  int status = 1;
  HelpSupportCbk(nullptr, status);
  EXPECT_EQ(status, 0);
  const std::string text = out();
  // Number 0 describes the program and fills this block; the libraries start at number 1.
  const std::string table = "\n" + kFive + "Please enclose the following information with a support request:\n\n" +
                            kFive + "Program          :  LISKAVOR  1.2\n" + kFive +
                            "Impl. update     :  LNX-01.00\n" + kFive + "Program date     :  01-JAN-2026\n";
  EXPECT_NE(text.find(table), std::string::npos) << text;
  // The value depends on the machine, so only its label is checked.
  EXPECT_NE(text.find(kFive + "CPU id           :  "), std::string::npos) << text;
  // An implementation update of NONE prints as an empty column, while other text such as "fix 7"
  // is shown as it stands.
  const std::string libraries = "\n" + kFive + "Library      Version      Date               Implementation update\n" +
                                kFive + "NUMLIB       3.4          02-FEB-2025      \n" + kFive +
                                "TEXTLIB      5.6          03-MAR-2024        fix 7\n";
  EXPECT_NE(text.find(libraries), std::string::npos) << text;
  EXPECT_EQ(text.find("NODATE"), std::string::npos);
  EXPECT_EQ(text.find("AFTERGAP"), std::string::npos);
  EXPECT_NE(text.find("example.invalid"), std::string::npos);
}

TEST_F(HelpTest, WebEntriesOpenThePagesOfTheProgram) {
  // Set before any callback runs, so that the test records addresses and starts no real browser.
  zbhelpcom().openBrowser = recordBrowser;
  struct Case {
    const char* program;
    const char* action;
    int status;
    const char* message;
    const char* page;  // none when no page is opened
  };
  // LISKAVOR gets pages of its own; ULVAR MANAGER gets the general status page and STATUS the
  // general manual page. The Upd action must do nothing at all, so its expected status is the 5
  // set before the call.
  const Case cases[] = {
      {"LISKAVOR", "Hlp+Sta+Web+Acc", 0, "Starting web browser to read status list ...\n",
       "https://www.example.invalid/status/LISKAVOR/LISKAVOR.html"},
      {"ULVAR MANAGER", "Hlp+Sta+Web+Acc", 0, "Starting web browser to read status list ...\n",
       "https://www.example.invalid/status/status.html"},
      {"LISKAVOR", "Hlp+Man+Web+Acc", 0, "Starting web browser to locate user manual ...\n",
       "https://www.example.invalid/manuals/LISKAVOR_UM.pdf"},
      {"STATUS", "Hlp+Man+Web+Acc", 0, "Starting web browser to locate user manual ...\n",
       "https://www.example.invalid/manuals/manuals.html"},
      {"LISKAVOR", "Hlp+Man+Web+Upd", 5, "", nullptr},
  };
  for (const Case& c : cases) {
    browsed().clear();
    zbmaincom().programName = c.program;
    std::string action = c.action;
    int status = 5;
    ZbHelpStatusCbk(&action, status);
    EXPECT_EQ(status, c.status) << c.action;
    EXPECT_EQ(out(), c.message);
    EXPECT_EQ(browsed(), c.page != nullptr ? std::vector<std::string>{c.page} : std::vector<std::string>{});
  }
  // No status-list program is installed beside the test program.
  zbmaincom().programName = "LISKAVOR";
  std::string run = "Hlp+Sta+Run+Acc";
  int runStatus = 0;
  ZbHelpStatusCbk(&run, runStatus);
  // The start is announced before the program is looked for, so the failed run leaves a line on
  // both channels.
  EXPECT_EQ(runStatus, 1);
  EXPECT_EQ(out(), "Starting status list program...\n");
  EXPECT_EQ(err(), "Cannot find status list program\n");

  // A browser that cannot be started is reported, not passed over.
  zbmaincom().programName = "fail";
  std::string action = "Hlp+Man+Web+Acc";
  int status = 0;
  ZbHelpStatusCbk(&action, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err(), "Cannot start web browser\n");
}

TEST_F(HelpTest, DebugMenuIsFoundOnlyAsAPullDown) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* debug = make(bar, kZbPullDown, "DEBUG");
  ZbDebugMenuFind(bar);
  // The title is DEBUG in capitals, so the match does not depend on case.
  EXPECT_EQ(zbdebugcom().debugMenu, debug);
  ZbMenuItem* other = make(mainWindow_, kZbMenuBar);
  make(other, kZbMenuButton, "Debug");
  ZbDebugMenuFind(other);
  EXPECT_EQ(zbdebugcom().debugMenu, debug);  // the previous choice stays
  // An empty bar clears the choice, unlike the bar above whose Debug entry is a plain button and
  // leaves it as it was.
  ZbDebugMenuFind(make(mainWindow_, kZbMenuBar));
  EXPECT_EQ(zbdebugcom().debugMenu, nullptr);

  int status = 0;
  std::string action = "Dbg+Vis+Acc";
  ZbDebugVisCbk(&action, status);
  EXPECT_EQ(status, 1);  // no Debug menu

  ZbDebugMenuFind(bar);
  debug->obsolete = 1;
  struct Case {
    const char* action;
    int status;
    int obsolete;
  };
  // Showing twice must do no harm, and hiding sets obsolete back to 1. The Upd action is refused
  // with status 1 and leaves the menu as the case before it did.
  for (const Case& c : {Case{"Dbg+Vis+Acc", 0, 0}, Case{"Dbg+Vis+Acc", 0, 0}, Case{"Dbg+Hid+Acc", 0, 1},
                        Case{"Dbg+Vis+Upd", 1, 1}}) {
    action = c.action;
    ZbDebugVisCbk(&action, status);
    EXPECT_EQ(status, c.status) << c.action;
    EXPECT_EQ(debug->obsolete, c.obsolete) << c.action;
  }
}

TEST_F(HelpTest, DebugCallbackDialogShowsAndSetsTheSwitches) {
  ZbAiSelect();
  zbcbkcom().ZbCbkDebugLevel = kZbCbkDebugError;
  // The switch values and their texts belong together: 2 reads "To Zorbel" here, and "From Zorbel"
  // is stored as 1 further down.
  zbvaluecom().ZbBufferDumpSwitch = 2;
  int status = 1;
  // Upd copies the switches into the dialog's fields, and Acc later copies the fields back, so the
  // test edits the fields between the two calls.
  std::string action = "Dbg+Cbk+Upd";
  ZbDebugCbkCbk(&action, status);
  EXPECT_EQ(status, 0);
  MaybeText text;
  EXPECT_EQ(ZbAiGetTxt("Header", text), 0);
  EXPECT_EQ(text, "Error");
  EXPECT_EQ(ZbAiGetTxt("XSPr", text), 0);
  EXPECT_EQ(text, "Off");
  EXPECT_EQ(ZbAiGetTxt("Buffer", text), 0);
  EXPECT_EQ(text, "To Zorbel");

  // Header unchanged, XS print switch and dump switch changed.
  ZbAiPutTxt("XSPr", "All");
  ZbAiPutTxt("Buffer", "From Zorbel");
  action = "Dbg+Cbk+Acc";
  ZbDebugCbkCbk(&action, status);
  EXPECT_EQ(status, 0);
  // A line is printed only for a switch whose value changes, so the unchanged Header field gives
  // none.
  EXPECT_EQ(out(), "Setting XS print switch to: All\nSetting data buffer dump switch to: From Zorbel\n");
  EXPECT_EQ(zbcbkcom().ZbCbkDebugLevel, kZbCbkDebugError);
  EXPECT_EQ(zbvaluecom().ZbXsPrintLevel, kZbXsPrintAll);
  EXPECT_EQ(zbvaluecom().ZbBufferDumpSwitch, 1);

  // A field that is not in the buffer.
  ZbAiDelete("Buffer");
  ZbDebugCbkCbk(&action, status);
  // The action is still Acc. The missing field is reported, and the other two already match their
  // switches, so no "Setting" line may follow.
  EXPECT_EQ(err(), "Cannot get data buffer dump switch\n");
  EXPECT_EQ(out().find("Setting"), std::string::npos);

  action = "Dbg+Cbk+Pck";
  ZbDebugCbkCbk(&action, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err(), "ZbDebugCbkCbk called with illegal Action: Dbg+Cbk+Pck\n");
  // A null action must be caught before its text is read, and it has a message of its own.
  ZbDebugCbkCbk(nullptr, status);
  EXPECT_EQ(err(), "ZbDebugCbkCbk called with NULL Action text\n");
}

}  // namespace
}  // namespace liskavor
