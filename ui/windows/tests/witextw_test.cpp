// Text windows and the print window on the fake window system. The fake
// measures an 11-pixel font 7 pixels wide and 16 high per character, and
// its scroll bars are 16 pixels.
#include "ui/windows/witextw.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/wioutput.h"
#include "ui/zboutput.h"
#include "ui/zbinterrupt.h"

// posix_spawnp in ghostscriptPages takes the child's environment from here; POSIX leaves the
// declaration to the program.
extern char** environ;

namespace liskavor {
namespace {

// Each test starts from a freshly reset fake with one main window as owner. The print window, the
// button queue, the stop flag and the message-box hook live in module-wide records that outlive a
// test object, hence the resets around every test.
class WiTextWTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wsUseFake();
    // The rectangles expected after tiling count up from this height of 1024: a window 400 high
    // lands at y = 624.
    wsFakeSetScreen({0, 0, 1280, 1024}, 96, 96);
    wiLayerReset();
    wiTextWReset();
    wiOutputReset();
    zboutReset();
    zbInterruptReset();
    wiWindowsInstall();
    owner = wsCreateWindow("main", {0, 0, 800, 600}, nullptr);
  }
  void TearDown() override {
    // The box test installs keepBox and turns boxesOn on, and the hardcopy tests set
    // ULVAR_INI_DIR. Both belong to the process, so they are undone here, before another test can
    // meet them.
    wiOutputReset();
    ::unsetenv("ULVAR_INI_DIR");
  }
  // gtest's fatal assertions need a function returning void, so a failed open is only recorded
  // here and whatever printWindow holds is still returned.
  WiTextWindow* openPrintWindow() {
    EXPECT_EQ(WiPrintWindowOpen("PROG", owner), 1);
    return witextwcom().printWindow;
  }
  WsHandle owner = kWsNone;
};

// Stands in where only the presence of a handler counts: WiTextWAddButton queues nothing when the
// handler is null.
void noop(WiTextWindow*) {}

TEST_F(WiTextWTest, PrintWindowNeedsAnOwnerAndHasFourButtons) {
  // Neither of the two owner values that stand for no window can open the first print window.
  // Until one is open, reset and add-line return 0 and do not create it.
  EXPECT_EQ(WiPrintWindowOpen("PROG", kZbNoBox), 0);
  EXPECT_EQ(WiPrintWindowOpen("PROG", kZbOwnerNoWindow), 0);
  EXPECT_EQ(WiPrintWindowReset(), 0);
  EXPECT_EQ(WiPrintWindowAddLine("x\r\n"), 0);
  EXPECT_FALSE(wiPrintWindowExists());

  WiTextWindow* r = openPrintWindow();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(wiPrintWindowExists());
  EXPECT_EQ(wsLabel(r->window), "PROG    Print");
  EXPECT_EQ(r->name, MaybeString("Print"));
  EXPECT_EQ(r->textLimit, 30000);
  EXPECT_EQ(wsTextLimit(r->edit), 30000u);
  EXPECT_EQ(wsControlId(r->edit), 900);
  EXPECT_FALSE(wsVisible(r->window));  // hidden until the first line
  // The blanks around a label are part of the key that WiTextWButton looks up: " Stop " is found,
  // "Stop" gives kWsNone. The control ids run from 1000 in this order.
  const std::vector<std::tuple<std::string, std::string, int>> buttons = {
      {" Clear ", "Remove all text from window", 1000},
      {" Stop ", "Stop adding text to window", 1001},
      {" Print All ", "Hardcopy of all text", 1002},
      {" Print Selected ", "Hardcopy of selected text", 1003},
  };
  for (const auto& [label, tip, id] : buttons) {
    const WsHandle b = WiTextWButton(r, label);
    ASSERT_NE(b, kWsNone) << label;
    EXPECT_EQ(wsTooltip(b), tip);
    EXPECT_EQ(wsControlId(b), id);
    EXPECT_EQ(wsFontOf(b), (WsFont{WsFace::Sans, 11}));
  }
  EXPECT_EQ(WiTextWButton(r, " STOP "), WiTextWButton(r, " Stop "));  // case does not matter
  EXPECT_EQ(WiTextWButton(r, "Stop"), kWsNone);
  EXPECT_EQ(wsFontOf(r->edit), (WsFont{WsFace::Mono, 11}));

  // A second open only retitles it.
  EXPECT_EQ(WiPrintWindowOpen("OTHER", kZbNoBox), 1);
  // The record is the same one, so pointers to it stay valid. kZbNoBox, refused as owner for the
  // first open, is accepted once the window exists.
  EXPECT_EQ(witextwcom().printWindow, r);
  EXPECT_EQ(wsLabel(r->window), "OTHER    Print");
}

TEST_F(WiTextWTest, TileAndLayout) {
  WiTextWindow* r = openPrintWindow();
  WiTextWTile();
  // 16 + 80 x 7 wide, 16 + 24 x 16 high, at the desktop's bottom-left.
  EXPECT_EQ(wsRect(r->window), (WsRect{0, 1024 - 400, 576, 400}));
  // (400 - 8 - 24) / 16 = 23 lines: the buttons go below the edit.
  EXPECT_EQ(wsRect(r->edit), (WsRect{0, 0, 576, 368}));
  // A button is its label at 7 pixels a character plus 10, with 4 pixels before each. " Clear "
  // has 7 characters, so 59 wide, and " Stop " starts at 4 + 59 + 4 = 67. The row stands 4 below
  // the edit, at 368 + 4 = 372.
  const std::vector<std::pair<std::string, WsRect>> placed = {
      {" Clear ", {4, 372, 59, 24}},
      {" Stop ", {67, 372, 52, 24}},
      {" Print All ", {123, 372, 87, 24}},
      {" Print Selected ", {214, 372, 122, 24}},
  };
  for (const auto& [label, rect] : placed) EXPECT_EQ(wsRect(WiTextWButton(r, label)), rect) << label;

  // 95 pixels leave (95 - 32) / 16 = 3 lines: the buttons stay, the edit
  // takes everything. 96 leave 4.
  wsFakeUserRect(r->window, {0, 0, 300, 95});
  EXPECT_EQ(wsRect(r->edit), (WsRect{0, 0, 300, 95}));
  // Still at y = 372 from the layout before, which is outside a window 95 high: the small case
  // leaves the buttons unmoved instead of placing them again.
  EXPECT_EQ(wsRect(WiTextWButton(r, " Stop ")), (WsRect{67, 372, 52, 24}));
  wsFakeUserRect(r->window, {0, 0, 300, 96});
  // Four lines of 16 give the edit 64 pixels, which puts the button row at 64 + 4 = 68.
  EXPECT_EQ(wsRect(r->edit), (WsRect{0, 0, 300, 64}));
  EXPECT_EQ(wsRect(WiTextWButton(r, " Stop ")), (WsRect{67, 68, 52, 24}));
}

TEST_F(WiTextWTest, AddButtonIgnoresMissingPartsAndAnEleventh) {
  WiTextWAddButton(std::nullopt, "tip", noop);
  WiTextWAddButton("no handler", "tip", nullptr);
  // A missing label or a missing handler drops the button before it is queued. A missing tip does
  // not: those buttons are queued below and their tooltip reads back as an empty string.
  EXPECT_TRUE(witextwcom().queue.empty());
  for (int i = 0; i < 11; ++i) WiTextWAddButton("b" + std::to_string(i), std::nullopt, noop);
  EXPECT_EQ(witextwcom().queue.size(), 10u);
  // Buttons are queued first and go to the next window made, which empties the queue. Added after
  // WiTextWNew, they would wait for a later window.
  WiTextWindow* r = WiTextWNew(owner, "n", "t", std::nullopt, 10, 5, 100);
  EXPECT_TRUE(witextwcom().queue.empty());
  EXPECT_EQ(WiTextWButton(r, "b9"), r->buttons[9].window);
  EXPECT_EQ(WiTextWButton(r, "b10"), kWsNone);
  EXPECT_EQ(wsTooltip(r->buttons[0].window), "");
}

TEST_F(WiTextWTest, AnEleventhWindowIsMadeButNeitherFoundNorTiled) {
  std::vector<WiTextWindow*> made;
  for (int i = 0; i < 11; ++i) made.push_back(WiTextWNew(owner, "n", "t" + std::to_string(i), std::nullopt, 10, 2, 100));
  ASSERT_NE(made[10], nullptr);
  EXPECT_NE(made[10]->window, kWsNone);
  EXPECT_EQ(WiTextWFind(made[9]->window), made[9]);
  // The window exists and its record is returned to the caller, but a lookup by handle covers ten
  // windows, so the eleventh gives null.
  EXPECT_EQ(WiTextWFind(made[10]->window), nullptr);
  WiTextWTile();
  // 16 + 2 x 16 = 48 high each, stacked up from the bottom.
  EXPECT_EQ(wsRect(made[0]->window).y, 1024 - 48);
  EXPECT_EQ(wsRect(made[9]->window).y, 1024 - 10 * 48);
  // Tiling passed it by, so it keeps the rectangle it was created with.
  EXPECT_EQ(wsRect(made[10]->window), (WsRect{10, 10, 0, 0}));
}

TEST_F(WiTextWTest, StopCycle) {
  WiTextWindow* r = openPrintWindow();
  const WsHandle stop = WiTextWButton(r, " Stop ");
  EXPECT_EQ(WiPrintWindowReset(), 1);
  EXPECT_EQ(WiPrintWindowAddLine("line 1\r\n"), 1);
  EXPECT_EQ(AIPAGE(), 1);

  // Pressed while the command runs: noticed at the next line, left queued.
  wsFakePress(stop);
  // Add-line returns 1 when the line was taken and 2 when output is stopped, in which case the
  // line is dropped. AIPAGE reports the same two states.
  EXPECT_EQ(WiPrintWindowAddLine("line 2\r\n"), 2);
  // Add-line only looks at the waiting press and does not consume it. The press has to stay queued
  // so that the Stop handler still runs when wsCheck dispatches it.
  EXPECT_TRUE(wsButtonPressPending(stop));
  EXPECT_EQ(WiPrintWindowAddLine("line 3\r\n"), 2);
  EXPECT_EQ(AIPAGE(), 2);
  EXPECT_EQ(wsText(r->edit), "line 1\r\n");
  // The command ends, the loop dispatches, the handler runs.
  wsCheck();
  EXPECT_FALSE(wsButtonPressPending(stop));
  // The press is gone from the queue by now, so this 2 comes from the stop flag that the handler
  // set.
  EXPECT_EQ(WiPrintWindowAddLine("line 4\r\n"), 2);

  // The next activation starts afresh and brings the window back once.
  wsMinimise(r->window);
  ZbPageViewerInit("PROG", owner);
  ZbPageViewerReset();
  EXPECT_EQ(AIPAGE(), 1);
  // The reset ends the stop but leaves the window minimised. The first line after it restores the
  // window, and later lines do not, so a user who minimises it again is left alone until the next
  // reset.
  EXPECT_TRUE(wsMinimised(r->window));
  AIPRTL("  line 5   ");
  EXPECT_FALSE(wsMinimised(r->window));
  wsMinimise(r->window);
  EXPECT_EQ(WiPrintWindowAddLine("line 6\r\n"), 1);
  EXPECT_TRUE(wsMinimised(r->window));
  EXPECT_EQ(wsText(r->edit), "line 1\r\n  line 5\r\nline 6\r\n");

  // The Stop handler itself, as the loop runs it, and a click on Clear.
  wsFakePress(stop);
  wsFakePress(WiTextWButton(r, " Clear "));
  wsCheck();
  // Clear empties the text but does not lift the stop.
  EXPECT_TRUE(witextwcom().stop);
  EXPECT_EQ(wsText(r->edit), "");
}

TEST_F(WiTextWTest, LinesGetTheirLineEndAndSetTheReceivedFlag) {
  WiTextWindow* r = openPrintWindow();
  // A missing line is accepted with 1 but does not count as received, unlike the empty string
  // below, which shows as a blank line.
  EXPECT_EQ(wiPrintWindowAddLineWindowed(std::nullopt), 1);
  EXPECT_FALSE(wiPrintWindowTakeReceived());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc\r\n"}, {"", "\r\n"}, {"x\n", "x\r\n"}, {"y\r\n", "y\r\n"}};
  for (const auto& [line, shown] : cases) {
    wsSetText(r->edit, "");
    EXPECT_EQ(wiPrintWindowAddLineWindowed(line), 1);
    EXPECT_EQ(wsText(r->edit), shown) << line;
  }
  EXPECT_TRUE(wsVisible(r->window));
  EXPECT_TRUE(wiPrintWindowTakeReceived());
  // Taking the flag also clears it, so a second call without a new line in between gives false.
  EXPECT_FALSE(wiPrintWindowTakeReceived());
}

TEST_F(WiTextWTest, TrimmingStartsWithTheFirstReset) {
  WiTextWindow* r = openPrintWindow();
  // 98 characters and the line end make 100, so the limit of 30000 is reached at exactly 300 lines
  // and 310 lines overrun it.
  const std::string line = std::string(98, 'p') + "\r\n";
  for (int i = 0; i < 310; ++i) WiPrintWindowAddLine(line);
  // Not armed: only the control's own limit holds the text.
  EXPECT_EQ(wsTextLength(r->edit), 30000u);
  wsSetText(r->edit, "");
  WiPrintWindowReset();
  for (int i = 0; i < 310; ++i) WiPrintWindowAddLine(line);
  // Armed: at 300 lines the next drops the older half (through the line
  // feed after position 15000, that is 151 lines) and 9 more follow.
  EXPECT_EQ(wsTextLength(r->edit), (310u - 151u) * 100u);
}

TEST_F(WiTextWTest, AClosedWindowReturnsAtItsSavedRectangle) {
  WiTextWindow* r = openPrintWindow();
  WiPrintWindowAddLine("first\r\n");
  WiTextWTile();
  wsFakeUserRect(r->window, {200, 150, 500, 300});
  wsFakeUserClose(r->window);
  // The record outlives its window: r stays usable, with its handles set to none and the last
  // rectangle saved.
  EXPECT_EQ(r->window, kWsNone);
  EXPECT_EQ(r->edit, kWsNone);
  EXPECT_EQ(WiTextWButton(r, " Stop "), kWsNone);
  // WiRect holds corners where WsRect holds a size: 200 + 500 = 700 and 150 + 300 = 450.
  EXPECT_EQ(r->rectangle, (WiRect{200, 150, 700, 450}));

  EXPECT_EQ(WiPrintWindowAddLine("again\r\n"), 1);
  ASSERT_NE(r->window, kWsNone);
  EXPECT_EQ(wsRect(r->window), (WsRect{200, 150, 500, 300}));
  EXPECT_TRUE(wsVisible(r->window));
  // The window is built anew by the added line, so the text from before the close is gone, while
  // the buttons and their tips are back.
  EXPECT_EQ(wsText(r->edit), "again\r\n");
  EXPECT_EQ(wsTooltip(WiTextWButton(r, " Print Selected ")), "Hardcopy of selected text");
  EXPECT_EQ(WiTextWFind(r->window), r);
}

// Pages of a PostScript file as ghostscript's bounding-box device counts
// them (one "%%BoundingBox" line a page).
int ghostscriptPages(const std::string& file) {
  int err[2];
  if (::pipe(err) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The bbox device reports on stderr, so that is what goes into the pipe; stdout is discarded.
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<std::string> args = {"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", file};
  // These pointers lead into the strings of args, which must stay alive and unchanged until the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, "gs", &actions, nullptr, argv.data(), environ);
  // Next the parent closes its own write end. While that stayed open the read loop would never see
  // the end of the file and would hang.
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  std::string out;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(err[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(err[0]);
  // Without a child there is nothing to wait for. -1 cannot be mistaken for a page count.
  if (rc != 0) return -1;
  int st = 0;
  ::waitpid(pid, &st, 0);
  int pages = 0;
  // The two percent signs directly before the name keep the %%HiResBoundingBox lines, which the
  // device also prints, out of the count.
  for (std::size_t at = out.find("%%BoundingBox"); at != std::string::npos; at = out.find("%%BoundingBox", at + 1))
    ++pages;
  return pages;
}

// A directory is iterated in no fixed order. Sorted, the zero-padded hardcopy numbers put the
// newest file last, which the callers rely on when they take back().
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(WiTextWTest, HardcopyToAFolderPrinter) {
  const std::filesystem::path base = std::filesystem::absolute("hardcopy_case");
  // Files left by an earlier run would upset the counts and the numbering from 001.
  std::filesystem::remove_all(base);
  const std::filesystem::path out = base / "out";
  std::filesystem::create_directories(out);
  ::setenv("ULVAR_INI_DIR", base.c_str(), 1);
  WiTextWindow* r = openPrintWindow();

  // No printer set up: nothing anywhere.
  WiPrintWindowAddLine("x\r\n");
  WiTextWPrintAll(r);
  EXPECT_TRUE(filesIn(out).empty());

  ASSERT_TRUE(wiIniPut("windows", "device", "FILE:" + out.string() + ",file,file:" + out.string(), "printer.ini"));
  // An empty window and an empty selection print nothing.
  WiTextWClear(r);
  WiTextWPrintAll(r);
  WiTextWPrintSelected(r);
  EXPECT_TRUE(filesIn(out).empty());

  struct Case {
    int lines;
    int pages;
  };
  // A page takes 64 lines, so 65 need a second page and 130 = 64 + 64 + 2 a third. Each case adds
  // one file, which is then the last in the folder.
  for (const Case c : {Case{64, 1}, Case{65, 2}, Case{130, 3}, Case{1, 1}}) {
    WiTextWClear(r);
    for (int i = 0; i < c.lines; ++i) AIPRTL("line " + std::to_string(i + 1) + " (with) \\ brackets");
    WiTextWPrintAll(r);
    const auto files = filesIn(out);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(ghostscriptPages(files.back().string()), c.pages) << c.lines << " lines";
  }
  const auto files = filesIn(out);
  // Four jobs, four files, numbered from 001: the prints refused above used up no number.
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].filename(), "hardcopy-001.ps");
  EXPECT_EQ(files[3].filename(), "hardcopy-004.ps");

  // The selection alone: lines 2 and 3 of a 130-line window.
  WiTextWClear(r);
  for (int i = 0; i < 130; ++i) AIPRTL("sel " + std::to_string(i));
  const std::string text = wsText(r->edit);
  const std::size_t from = text.find("sel 1\r\n");
  // The range runs from the start of "sel 1" up to the start of "sel 3", so it holds two lines and
  // fits one page where the whole window would need three. Searching with the line end keeps "sel
  // 10" from matching.
  wsFakeUserSelect(r->edit, from, text.find("sel 3\r\n"));
  WiTextWPrintSelected(r);
  ASSERT_EQ(filesIn(out).size(), 5u);
  EXPECT_EQ(ghostscriptPages(filesIn(out).back().string()), 1);
}

TEST_F(WiTextWTest, HardcopyWithAMissingFieldPrintsNothing) {
  const std::filesystem::path base = std::filesystem::absolute("hardcopy_missing");
  std::filesystem::remove_all(base);
  const std::filesystem::path out = base / "out";
  std::filesystem::create_directories(out);
  ::setenv("ULVAR_INI_DIR", base.c_str(), 1);
  WiTextWindow* r = openPrintWindow();
  WiPrintWindowAddLine("x\r\n");
  const std::string dir = "file:" + out.string();
  // The entry needs three comma-separated fields, all filled. These leave out the third, the
  // second, the first, the last two and all of them.
  for (const std::string& entry : {dir + ",file,", dir + ",," + dir, "," + dir + "," + dir, dir, std::string(",,,")}) {
    ASSERT_TRUE(wiIniPut("windows", "device", entry, "printer.ini"));
    WiTextWPrintAll(r);
    EXPECT_TRUE(filesIn(out).empty()) << entry;
  }
}

struct SaidInABox {
  int channel = 0;
  ZbWindow owner = kZbNoBox;
  std::string text;
};
std::vector<SaidInABox> gBoxes;
int keepBox(int channel, ZbWindow owner, std::string_view text) {
  // The text arrives as a view, so it is copied to stay valid after the call.
  gBoxes.push_back({channel, owner, std::string(text)});
  return 1;
}

// A hardcopy that cannot be made says why, in a warning box over the
// print window: no printer set up, a folder printer whose folder cannot
// take a file, a spooler that cannot be started or refuses the job, an
// empty window and an empty selection. One written into a printer folder
// names its file in an information box; one that a spooler takes says
// nothing.
TEST_F(WiTextWTest, AHardcopySaysWhyItWasNotMadeAndWhereItWasWritten) {
  const std::filesystem::path base = std::filesystem::absolute("hardcopy_refused");
  std::filesystem::remove_all(base);
  const std::filesystem::path out = base / "out";
  const std::filesystem::path bin = base / "bin";
  std::filesystem::create_directories(out);
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(bin / "takes");
  // A spooler that refuses every job, and one that takes it.
  for (const auto& [lp, code] : {std::pair{bin / "lp", 3}, std::pair{bin / "takes" / "lp", 0}}) {
    std::ofstream(lp) << "#!/bin/sh\nexit " << code << "\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  }
  std::ofstream(base / "plain") << "x";
  ::setenv("ULVAR_INI_DIR", base.c_str(), 1);
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  WiTextWindow* r = openPrintWindow();
  wioutputcom().boxesOn = true;
  wioutputcom().hooks.messageBox = keepBox;

  const std::string noFolder = (base / "gone").string();
  const std::string plain = (base / "plain").string();
  const std::string folder = "file:" + out.string() + ",file,x";
  struct Case {
    std::string what;
    std::string device;  // the printer entry
    std::string searchPath;
    WiTextWHandler press;
    std::string text;  // the window's text
    bool selectLast;   // its last line selected, else nothing
    int channel;
    std::vector<std::string> lines;  // empty: nothing said
  };
  // The order matters at the end: the two folder-printer cases expect hardcopy-001 and
  // hardcopy-002, so no case before them may write a file.
  const std::vector<Case> cases = {
      {"no printer", ",,,", path, WiTextWPrintAll, "x\r\n", false, kZbChannelWarning,
       {"No hardcopy: no printer is set up.",
        "Choose one with File > Select Printer... and press the button again."}},
      {"a folder that is not there", "file:" + noFolder + ",file,x", path, WiTextWPrintAll, "x\r\n", false,
       kZbChannelWarning,
       {"No hardcopy: no file can be made in the folder " + noFolder + ":", "No such file or directory."}},
      {"a file for a folder", "file:" + plain + ",file,x", path, WiTextWPrintAll, "x\r\n", false, kZbChannelWarning,
       {"No hardcopy: no file can be made in the folder " + plain + ":", "Not a directory."}},
      {"no spooler", "office,lp,office", bin.string() + "/none", WiTextWPrintAll, "x\r\n", false, kZbChannelWarning,
       {"No hardcopy: the print command lp cannot be started."}},
      {"a spooler that refuses", "office,lp,office", bin.string(), WiTextWPrintAll, "x\r\n", false, kZbChannelWarning,
       {"No hardcopy: the printer office did not take it (lp ended with code 3)."}},
      {"an empty window", folder, path, WiTextWPrintAll, "", false, kZbChannelWarning,
       {"No hardcopy: the window holds no text."}},
      {"nothing selected", folder, path, WiTextWPrintSelected, "x\r\n", false, kZbChannelWarning,
       {"No hardcopy: no text is selected.", "Select the text to print and press the button again."}},
      {"nothing selected in an empty window", folder, path, WiTextWPrintSelected, "", false, kZbChannelWarning,
       {"No hardcopy: no text is selected.", "Select the text to print and press the button again."}},
      {"a spooler that takes it", "office,lp,office", (bin / "takes").string(), WiTextWPrintAll, "x\r\n", false, 0, {}},
      {"a folder printer", folder, path, WiTextWPrintAll, "x\r\n", false, kZbChannelInformation,
       {"Hardcopy written to the file " + (out / "hardcopy-001.ps").string() + "."}},
      {"the selection to a folder printer", folder, path, WiTextWPrintSelected, "x\r\ny\r\n", true,
       kZbChannelInformation, {"Hardcopy written to the file " + (out / "hardcopy-002.ps").string() + "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WiTextWClear(r);
    if (!c.text.empty()) WiPrintWindowAddLine(c.text);
    // For "x\r\ny\r\n" the first line feed is at 2, so the selection is 3 to 6, the second line
    // with its end.
    if (c.selectLast) wsFakeUserSelect(r->edit, c.text.find('\n') + 1, c.text.size());
    gBoxes.clear();
    ASSERT_TRUE(wiIniPut("windows", "device", c.device, "printer.ini"));
    ::setenv("PATH", c.searchPath.c_str(), 1);
    // PATH is swapped for the press alone, since lp is looked up through it, and put back before
    // anything else runs.
    c.press(r);
    ::setenv("PATH", path.c_str(), 1);
    if (c.lines.empty()) {
      // gtest evaluates the streamed message only on failure, so front() is not called on an empty
      // vector.
      EXPECT_TRUE(gBoxes.empty()) << gBoxes.front().text;
      continue;
    }
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].channel, c.channel);
    EXPECT_EQ(gBoxes[0].owner, static_cast<ZbWindow>(r->window));
    std::string want;
    for (const std::string& line : c.lines) want += line + "\n";
    EXPECT_EQ(gBoxes[0].text, want);
  }
  // Only the folder printer's two jobs were written.
  EXPECT_EQ(filesIn(out).size(), 2u);
  // The lp script and the folder "takes", both made above: no job left anything here.
  EXPECT_EQ(filesIn(bin).size(), 2u);
}

TEST(WiHardcopyPostScript, LinesPagesAndEscapes) {
  // Exactly one page of lines is one page, not one and an empty one.
  std::string page;
  for (int i = 0; i < 64; ++i) page += "l\r\n";
  const std::string ps = wiHardcopyPostScript("Print", page);
  EXPECT_NE(ps.find("%%Pages: 1\n"), std::string::npos);
  EXPECT_EQ(ps.find("%%Page: 2"), std::string::npos);
  const std::string odd = wiHardcopyPostScript("J", "a(b)c\\d\r\n\r\nx\ty\r\n");
  // Brackets and backslashes get a backslash inside a PostScript string, and a tab becomes octal
  // 011. The first line stands at 796 and a line step is 12, so the third stands at 796 - 24 =
  // 772.
  EXPECT_NE(odd.find("(a\\(b\\)c\\\\d) 36 796 L\n"), std::string::npos) << odd;
  // The empty second line only moves on: the third is two steps down.
  EXPECT_NE(odd.find("(x\\011y) 36 772 L\n"), std::string::npos) << odd;
}

}  // namespace
}  // namespace liskavor
