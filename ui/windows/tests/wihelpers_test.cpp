// The windowed layer's helpers on the fake window system.
#include "ui/windows/wihelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/wioutput.h"
#include "ui/windows/witextw.h"

namespace liskavor {
namespace {

// Drives the windowed layer's helpers against a fake window system and checks the text, selection,
// font, rectangle or file that results. Each test starts from a freshly reset layer and one hidden
// top-level window, in which it makes the controls it needs. Where a helper would ask the user,
// the answers are queued with wsFakeAnswer before the call, in the order in which the dialogs will
// open. Boxes, beeps and dialogs are checked through the fake's log, which a test clears when it
// needs to see one call's entries alone. Most tests are tables of cases run through one loop, with
// the expected value worked out beside the input.
class WiHelpersTest : public ::testing::Test {
 protected:
  // The fake has to be in place before wsCreateWindow, or the window would be asked of the real
  // window system. The resets come before it too, so that no state of an earlier test is left when
  // the window is made.
  void SetUp() override {
    wsUseFake();
    wiLayerReset();
    wiTextWReset();
    wiOutputReset();
    win = wsCreateWindow("W", {0, 0, 600, 400}, nullptr);
  }
  // The output state is reset after a test as well as before it, because one test turns its boxes
  // on and puts its own message box routine into the hooks.
  void TearDown() override { wiOutputReset(); }
  // Parent of the controls and owner of the dialogs. SetUp assigns a new handle for each test, so
  // none may be kept from one test to the next.
  WsHandle win = kWsNone;
};

// WIDTH counts the line end, so it must be at least 2: a smaller one would turn negative and
// become a huge size_t. Line i is filled with the letter i % 26, which makes neighbouring lines
// differ and a cut at the wrong line visible.
std::string lines(int count, int width) {
  // COUNT lines of WIDTH characters each, the last two of them CR LF.
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(static_cast<std::size_t>(width - 2), static_cast<char>('a' + i % 26)) + "\r\n";
  return s;
}

// A line feed gains a carriage return only where none stands before it, so text already converted
// passes through unchanged. In "a\r\n\nb" the first line feed is left alone and just the second
// one is completed. A lone carriage return stays, and null stays null instead of becoming empty
// text.
TEST_F(WiHelpersTest, TextCrLf) {
  const std::vector<std::pair<MaybeString, MaybeString>> cases = {
      {std::nullopt, std::nullopt},
      {"", ""},
      {"abc", "abc"},
      {"a\nb", "a\r\nb"},
      {"\nx", "\r\nx"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"\n", "\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\n\nb", "a\r\n\r\nb"},
      {"\r", "\r"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(WiTextCrLf(in), want) << in.value_or("(null)");
}

// Three outcomes depend on the limit: text that alone reaches it replaces the contents, text that
// would take the total past it first drops the older half, and other text is appended. A limit of
// zero or less switches both the replacing and the cutting off.
TEST_F(WiHelpersTest, EditAppendReplacesCutsOrAppends) {
  const WsHandle edit = wsCreateControl(win, WsKind::TextArea, 900, "", {0, 0, 600, 300});
  const std::string present = lines(290, 100);  // 29000 characters, a line feed at 100k + 99
  ASSERT_EQ(present.size(), 29000u);
  // 2000 characters with the line end, so 29000 + 2000 = 31000 passes the limit of 30000 used
  // below and forces the cut.
  const std::string added = std::string(1998, 'Z') + "\r\n";
  // One append: the control holds "before", "text" is added under "limit", and "after" is the
  // whole text expected.
  struct Case {
    const char* what;
    std::string before;
    std::string text;
    int limit;
    std::string after;
  };
  // The cut normally falls just behind a line feed so that no broken line is left at the top: from
  // 14500 on the first one is at 14599, and the text is kept from 14600. Without a line feed there
  // the cut is at the middle itself: 8 + 2 passes 9, and "abcdefgh" keeps "efgh". New text longer
  // than the limit is still stored whole, not shortened to fit.
  const std::vector<Case> cases = {
      {"empty control", "", "new\n", 100, "new\r\n"},
      {"empty control, no limit", "", "new", 0, "new"},
      {"text as long as the limit", "old\r\n", "0123456789", 10, "0123456789"},
      {"text longer than the limit", "old\r\n", "0123456789abc", 10, "0123456789abc"},
      {"below the limit", "old\r\n", "new\n", 100, "old\r\nnew\r\n"},
      // 14500 is the middle; the first line feed at or after it ends line 145.
      {"older half dropped", present, added, 30000, present.substr(14600) + added},
      {"limit 0 never cuts", present, added, 0, present + added},
      {"negative limit never cuts", present, added, -5, present + added},
      {"no line feed after the middle", "abcdefgh", "XY", 9, "efghXY"},
      {"empty text changes nothing", "old\r\n", "", 0, "old\r\n"},
  };
  for (const Case& c : cases) {
    // The contents are set anew for each case, so the cases don't build on each other and may be
    // reordered, except that the last one leaves the text checked after the loop.
    wsSetText(edit, c.before);
    WiEditAppend(edit, c.text, c.limit);
    EXPECT_EQ(wsText(edit), c.after) << c.what;
  }
  // Null text acts like empty text: the contents left by the last case stay as they are.
  WiEditAppend(edit, std::nullopt, 0);
  EXPECT_EQ(wsText(edit), "old\r\n");
}

// An append has two side effects besides the text: it shows the window that holds the control, and
// it scrolls so that the last line is in view.
TEST_F(WiHelpersTest, EditAppendShowsTheWindowAndScrollsToTheLastLine) {
  // 300 pixels at the fake's system-font line of 24 pixels: 12 lines shown.
  const WsHandle edit = wsCreateControl(win, WsKind::TextArea, 900, "", {0, 0, 600, 300});
  // 300 / 24 is 12.5; a line that is only partly visible does not count.
  EXPECT_EQ(WiEditVisibleLines(edit), 12);
  EXPECT_FALSE(wsVisible(win));
  WiEditAppend(edit, "one\n", 0);
  EXPECT_TRUE(wsVisible(win));
  // "one" and the empty line after it fit into the 12 visible lines, so nothing is scrolled yet.
  EXPECT_EQ(wsTextFirstLine(edit), 0);
  WiEditAppend(edit, lines(20, 10), 0);  // 21 lines and the empty last one
  EXPECT_EQ(WiEditLineCount(edit), 22);
  // The first visible line is the line count less the visible lines, here 10, which puts the empty
  // last line at the bottom.
  EXPECT_EQ(wsTextFirstLine(edit), 22 - 12);
}

// The top entry becomes "first", but no further down than lets "count" entries follow it, and not
// below 0.
TEST_F(WiHelpersTest, ListShowRange) {
  const WsHandle list = wsCreateControl(win, WsKind::List, 10001, "", {});
  WiListShowRange(list, 10, 0);  // an empty list: nothing
  EXPECT_EQ(wsListTop(list), 0);
  for (int i = 0; i < 100; ++i) WiListAdd(list, "entry " + std::to_string(i));
  struct Case {
    int count, first, top;
  };
  // With 100 entries a range of 10 can start at 90 at the latest, so 95 and 91 both give 90 while
  // 5 is taken as it is. A range of 200 would give 100 - 200 = -100, which is raised to 0.
  const std::vector<Case> cases = {
      {10, 95, 90}, {10, 5, 5}, {10, 90, 90}, {10, 91, 90}, {200, 3, 0}, {1, 99, 99},
      {10, -1, 7},  // refused: the top stays where it was
      {0, 50, 7},
      {-3, 50, 7},
  };
  for (const Case& c : cases) {
    // Starting from 7 tells a refused call from one that was limited to 0: a refusal leaves the 7
    // standing.
    wsListSetTop(list, 7);
    WiListShowRange(list, c.count, c.first);
    EXPECT_EQ(wsListTop(list), c.top) << c.count << ", " << c.first;
  }
}

// Goes through the list calls on one growing list, so the order of the steps matters: later
// indices rest on the entries inserted before them.
TEST_F(WiHelpersTest, ListWrappers) {
  const WsHandle list = wsCreateControl(win, WsKind::List, 10001, "", {});
  EXPECT_EQ(WiListInsert(list, 3, "a"), 0);     // empty list: appended
  EXPECT_EQ(WiListInsert(list, 1, "c"), 1);     // index equal to the count: appended
  // Index 1 is now inside the list, so "b" goes in before "c" and moves it to index 2.
  EXPECT_EQ(WiListInsert(list, 1, "b"), 1);
  // Null text inserts nothing; the result is the present count, 3, and not the index asked for.
  // Adding null has no effect either, as the count below shows.
  EXPECT_EQ(WiListInsert(list, 0, std::nullopt), 3);
  WiListAdd(list, std::nullopt);
  EXPECT_EQ(WiListCount(list), 3);
  EXPECT_EQ(WiListText(list, 1), MaybeString("b"));
  EXPECT_EQ(WiListText(list, -1), std::nullopt);
  WiListReplace(list, 1, "B");
  EXPECT_EQ(WiListText(list, 1), MaybeString("B"));
  WiListSelectText(list, "c");
  EXPECT_EQ(WiListCurSel(list), 2);
  // Text that matches no entry clears the selection instead of keeping the old one. The comparison
  // takes the entry's whole text, so the trailing blank in "c " is enough to miss "c".
  for (const MaybeString& none : {MaybeString(), MaybeString(""), MaybeString("   "), MaybeString("zz"),
                                   MaybeString("c ")}) {
    // Entry 0 is selected first so that the -1 expected below can come only from the call under
    // test.
    WiListSetCurSel(list, 0);
    WiListSelectText(list, none);
    EXPECT_EQ(WiListCurSel(list), -1) << none.value_or("(null)");
  }
  WiListSelectText(list, "b");  // case does not matter
  EXPECT_EQ(WiListCurSel(list), 1);

  // A multiple selection list has its own calls: the selected entries come back in list order, and
  // the search for the next one runs forward from the index given, with -1 when none is left.
  const WsHandle multi = wsCreateControl(win, WsKind::MultiList, 10002, "", {});
  for (const char* e : {"p", "q", "r", "s"}) WiListAdd(multi, e);
  WiListSetSel(multi, 1, true);
  WiListSetSel(multi, 3, true);
  int count = 0;
  EXPECT_EQ(WiListSelectedTexts(multi, count), (std::vector<std::string>{"q", "s"}));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(WiListSelCount(multi), 2);
  EXPECT_EQ(WiListNextSelected(multi, 2), 3);
  EXPECT_EQ(WiListNextSelected(multi, 4), -1);
  WiListClear(kWsNone);  // ignored
  WiListClear(multi);
  EXPECT_EQ(WiListCount(multi), 0);
}

// The log keeps the order of the calls, so comparing it whole proves both that the beep of code
// 102 comes before its box and that the other codes don't beep.
TEST_F(WiHelpersTest, MessageBoxByCodeBeepsOnlyForErrorsAndBeforeTheBox) {
  wiWindowsInstall();
  struct Case {
    int code;
    std::string text;
    std::vector<std::string> log;
  };
  // Blanks, tabs and NULs at the end of the text are dropped and one CR LF is put there, so text
  // of blanks alone leaves just the line end. The length 9 is given for "Careful" because a plain
  // literal would end at the first NUL. A code without a title of its own, here 7, gets an empty
  // title and the stop icon, yet no beep.
  const std::vector<Case> cases = {
      {102, "Error opening X.MLG   ", {"beep 440 100", "box 'Error' 'Error opening X.MLG\r\n' stop"}},
      {100, "Done", {"box 'Information' 'Done\r\n' information"}},
      {101, std::string("Careful\0\0", 9), {"box 'Warning' 'Careful\r\n' exclamation"}},
      {110, "Help text \t", {"box 'Help' 'Help text\r\n' question"}},
      {7, "odd", {"box '' 'odd\r\n' stop"}},
      {100, "      ", {"box 'Information' '\r\n' information"}},
  };
  for (const Case& c : cases) {
    wsFakeClearLog();
    AIMSGB(c.code, c.text);
    EXPECT_EQ(wsFakeLog(), c.log) << c.code;
  }
}

// WiRect holds left, top, right and bottom, while the fake's screen is given as a corner and a
// size. The two only look alike here because the screens start at 0, 0.
TEST_F(WiHelpersTest, Rectangles) {
  wsFakeSetScreen({0, 0, 1280, 1024}, 96, 96);
  EXPECT_EQ(WiDesktopRect(), (WiRect{0, 0, 1280, 1024}));
  wsFakeSetScreen({0, 0, 0, 0}, 96, 96);
  EXPECT_EQ(WiDesktopRect(), (WiRect{0, 0, 1024, 768}));  // unreadable desktop
  wsFakeSetScreen({0, 0, 1280, 1024}, 96, 96);

  WiRect r{10, 20, 110, 70};
  // Moving keeps the size: the rectangle is 100 x 50, so the new corner -5, 300 gives 95, 350 as
  // the opposite one.
  WiRectMoveTo(r, -5, 300);
  EXPECT_EQ(r, (WiRect{-5, 300, 95, 350}));

  // A rectangle is shifted, not shrunk. The first one reaches 70 past the right edge and 26 past
  // the bottom, so it moves by just that much, from 1250, 1000 to 1180, 974.
  const std::vector<std::pair<WiRect, WiRect>> keep = {
      {{1250, 1000, 1350, 1050}, {1180, 974, 1280, 1024}},
      {{-40, -10, 60, 40}, {0, 0, 100, 50}},
      {{100, 100, 200, 150}, {100, 100, 200, 150}},
      {{0, 0, 2000, 50}, {0, 0, 2000, 50}},  // wider than the desktop: its left edge stays on it
  };
  for (const auto& [in, want] : keep) {
    WiRect k = in;
    WiRectKeepOnScreen(k);
    EXPECT_EQ(k, want);
  }
  // Each row is the rectangle, the one to centre it in, and the result. The offset is half the
  // difference of the sizes, added to the other's corner: (301 - 100) / 2 = 100 across and (151 -
  // 50) / 2 = 50 down. In the second row 10 - 100 gives -90, and 10 - 50 gives -40.
  const std::vector<std::tuple<WiRect, WiRect, WiRect>> centre = {
      {{0, 0, 100, 50}, {0, 0, 301, 151}, {100, 50, 200, 100}},
      // A bigger rectangle: (100 - 301) / 2 truncates towards zero to -100.
      {{0, 0, 301, 151}, {10, 10, 110, 60}, {-90, -40, 211, 111}},
  };
  for (const auto& [in, other, want] : centre) {
    WiRect c = in;
    WiRectCentre(c, other);
    EXPECT_EQ(c, want);
  }
}

// The size in points is chosen from the desktop's height and resolution, separately for the dialog
// and the fixed font, and then turned into pixels.
TEST_F(WiHelpersTest, FontsFollowTheDesktopAndItsResolution) {
  struct Case {
    WsRect screen;
    int dpi;
    int dialogPixels;
    int fixedPixels;
  };
  // Pixels = points x dpi / 72, rounded: 8 pt at 96 dpi is 10.67 -> 11.
  const std::vector<Case> cases = {
      {{0, 0, 1280, 1024}, 96, 11, 11},   // 8 pt, 8 pt
      {{0, 0, 1600, 1200}, 96, 12, 11},   // 9 pt (taller than 1024), 8 pt
      {{0, 0, 1600, 1200}, 120, 15, 12},  // 9 pt, 7 pt (large fonts on a tall desktop)
      {{0, 0, 1024, 768}, 120, 13, 13},   // 8 pt, 8 pt
  };
  for (const Case& c : cases) {
    // The layer is reset before the screen changes, so that each case begins without font state
    // from the desktop before it.
    wiLayerReset();
    wsFakeSetScreen(c.screen, c.dpi, c.dpi);
    const WsHandle b = wsCreateControl(win, WsKind::Button, wiNextControlId(), "x", {});
    WiSetDialogFont(b, 'V');
    EXPECT_EQ(wsFontOf(b), (WsFont{WsFace::Sans, c.dialogPixels})) << c.screen.h << " " << c.dpi;
    WiSetFixedFont(b, 'C');
    EXPECT_EQ(wsFontOf(b), (WsFont{WsFace::Mono, c.fixedPixels})) << c.screen.h << " " << c.dpi;
    // Neither an absent font nor an unknown handle may disturb the font already set; the fixed
    // font from the step above has to survive both calls.
    WiSetFixedFont(b, 0);  // sets nothing
    WiSetDialogFont(b, 4711);  // no such font handle
    EXPECT_EQ(wsFontOf(b), (WsFont{WsFace::Mono, c.fixedPixels}));
  }
  const WsHandle b = wsCreateControl(win, WsKind::Button, wiNextControlId(), "x", {});
  // A handle from wiFontHandle works where a letter such as 'V' does, and its pixel size is used
  // as given, without regard to the resolution.
  WiSetDialogFont(b, wiFontHandle(WsFont{WsFace::Sans, 20}));
  EXPECT_EQ(wsFontOf(b), (WsFont{WsFace::Sans, 20}));
  // The fake's rule: (6 x 20 + 5) / 10 = 12 wide, 30 high.
  int cw = 0;
  int lh = 0;
  WiFontCharSize(b, cw, lh);
  EXPECT_EQ(cw, 12);
  EXPECT_EQ(lh, 30);
}

// The counter and the layout units are those SetUp's reset leaves, so no identifier may be drawn
// before the first check.
TEST_F(WiHelpersTest, ControlIdentifiersStartAt10001) {
  EXPECT_EQ(wiNextControlId(), 10001);
  EXPECT_EQ(wiNextControlId(), 10002);
  EXPECT_EQ(wilayercom().units.charWidth, 7);
  EXPECT_EQ(wilayercom().units.lineHeight, 21);
  EXPECT_DOUBLE_EQ(wilayercom().units.textFactor, 0.6);
}

// Besides the path the dialog returns two positions in it, counted from 0: that of the last
// separator and that of the extension's dot.
TEST_F(WiHelpersTest, FileOpenDialogFiltersAndPositions) {
  const std::string dir = ::testing::TempDir() + "wihelpers_open";
  // The long folder names make sure that a path is not cut at a fixed buffer length.
  const std::string deep = dir + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');  // past 260
  std::filesystem::create_directories(deep);
  std::ofstream(deep + "/run.jnl") << "x";
  std::ofstream(dir + "/plain") << "x";

  struct Case {
    MaybeString answer;
    MaybeString defaultExt;
    bool mustExist;
    MaybeString path;
    int sep, ext;
  };
  const std::string jnl = deep + "/run.jnl";
  // For "/new.jnl" behind the folder the separator is at dir.size() and the dot 4 further on.
  // "/plain" has no dot, so its position is that of the last character, 5 further on. A missing
  // file that must exist is treated like a cancelled dialog: null, with both positions 0.
  const std::vector<Case> cases = {
      {jnl, std::nullopt, true, jnl, static_cast<int>(deep.size()), static_cast<int>(jnl.size()) - 4},
      // No extension: the position before the text's end.
      {dir + "/plain", std::nullopt, true, dir + "/plain", static_cast<int>(dir.size()),
       static_cast<int>(dir.size()) + 5},
      {dir + "/new", std::string("jnl"), false, dir + "/new.jnl", static_cast<int>(dir.size()),
       static_cast<int>(dir.size()) + 4},
      // A file without a dot that is there ("All files" lists it) is taken
      // as chosen, not completed with the default extension.
      {dir + "/plain", std::string("jnl"), true, dir + "/plain", static_cast<int>(dir.size()),
       static_cast<int>(dir.size()) + 5},
      {dir + "/missing.jnl", std::nullopt, true, std::nullopt, 0, 0},
      {std::nullopt, std::nullopt, false, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    wsFakeClearLog();
    wsFakeAnswer(c.answer);
    // A start value that no result can have shows that both positions are written even when the
    // dialog gives no path.
    int sep = -7;
    int ext = -7;
    // The filter text is pairs of label and pattern separated by bars, so these four parts are two
    // filters, with the first one preselected.
    const MaybeString got = WiFileOpenDialog(win, "Open", "Journal file (*.JNL)|*.jnl|All files (*.*)|*.*", dir,
                                             std::nullopt, c.defaultExt, c.mustExist, false, sep, ext);
    EXPECT_EQ(got, c.path) << c.answer.value_or("(cancel)");
    EXPECT_EQ(sep, c.sep) << c.answer.value_or("(cancel)");
    EXPECT_EQ(ext, c.ext) << c.answer.value_or("(cancel)");
    ASSERT_FALSE(wsFakeLog().empty());
    EXPECT_NE(wsFakeLog().back().find("filters 2 index 1"), std::string::npos) << wsFakeLog().back();
  }
  // Without a filter text the dialog gets no filters, and the preselected index is then 0 instead
  // of 1.
  wsFakeAnswer(std::string("/x"));
  int sep = 0;
  int ext = 0;
  WiFileOpenDialog(win, "Open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false, sep, ext);
  EXPECT_NE(wsFakeLog().back().find("filters 0 index 0"), std::string::npos) << wsFakeLog().back();
}

// A separator is added only if the answer lacks one, so the root stays "/" and callers can append
// a file name directly. Cancel gives empty text, which no chosen folder can give.
TEST_F(WiHelpersTest, BrowseFolderEndsInASeparatorAndCancelGivesEmpty) {
  const std::vector<std::pair<MaybeString, std::string>> cases = {
      {std::string("/"), "/"}, {std::string("/data/runs"), "/data/runs/"}, {std::string("/data/"), "/data/"},
      {std::nullopt, ""}};
  for (const auto& [answer, want] : cases) {
    wsFakeAnswer(answer);
    EXPECT_EQ(WiBrowseFolder(win, "Folder", std::nullopt), want);
  }
}

// A pixel count that does not match the size gives handle 0, and an unknown handle has the size 0
// x 0, so 0 can stand for "no bitmap" in the cases below.
TEST_F(WiHelpersTest, BitmapButtons) {
  const int normal = wsBitmapCreate(2, 1, {0xFF0000, 0x00FF00});
  const int pressed = wsBitmapCreate(1, 3, {1, 2, 3});
  EXPECT_EQ(wsBitmapCreate(2, 2, {1, 2, 3}), 0);  // pixels do not match the size
  int w = -1;
  int h = -1;
  WiBitmapSize(pressed, w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 3);
  WiBitmapSize(99, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  // The handles in "normal", "pressed" and "shown" serve as marks here: the loop makes its own
  // bitmaps and translates them.
  struct Case {
    int action;
    bool selected;
    int normal, pressed;
    bool handled;
    int shown;  // 0: nothing drawn
  };
  // Being handled and drawing are separate results: a focus change, or a button without a normal
  // bitmap, is handled though nothing is drawn, while action 8 is not handled.
  const std::vector<Case> cases = {
      {kWiDrawEntire, false, normal, pressed, true, normal},
      {kWiDrawEntire, true, normal, pressed, true, pressed},
      {kWiDrawSelect, true, normal, 0, true, normal},  // no pressed bitmap: the normal one
      {kWiDrawSelect, false, 0, pressed, true, 0},     // no normal bitmap: nothing
      {kWiDrawFocus, true, normal, pressed, true, 0},
      {8, false, normal, pressed, false, 0},
  };
  for (const Case& c : cases) {
    // A new fake for each case means that no bitmap drawn by the case before can be taken for this
    // one's. The bitmaps must therefore be made again as well.
    wsUseFake();
    const WsHandle w2 = wsCreateWindow("W", {0, 0, 100, 100}, nullptr);
    const WsHandle button = wsCreateControl(w2, WsKind::Button, 10001, "", {0, 0, 40, 30});
    const int n = c.normal == 0 ? 0 : wsBitmapCreate(2, 1, {0xFF0000, 0x00FF00});
    const int p = c.pressed == 0 ? 0 : wsBitmapCreate(1, 3, {1, 2, 3});
    // Maps the mark in the table to the handle made in this pass; 0 stays 0 and means that nothing
    // may have been drawn.
    const int want = c.shown == 0 ? 0 : (c.shown == normal ? n : p);
    WiDrawItem item;
    item.action = c.action;
    item.selected = c.selected;
    item.control = button;
    item.rect = WiRect{3, 4, 43, 34};
    EXPECT_EQ(WiDrawBitmapButton(item, 16, 15, n, p), c.handled) << c.action;
    WsRect where;
    EXPECT_EQ(wsShownBitmap(button, where), want) << c.action << " " << c.selected;
    if (want != 0) {
      // The bitmap is put at the item's top-left corner in the 16 x 15 size passed in, not
      // stretched over the 40 x 30 item.
      EXPECT_EQ(where, (WsRect{3, 4, 16, 15}));
    }
  }
}

// The order counts: the printer dialog is answered with an index from 0, so "1" is the ink jet,
// and "2" is the folder entry that follows the printers.
std::vector<std::string> twoPrinters() { return {"laser", "ink jet"}; }

// A file that can't be opened reads as empty text, so a missing file fails a comparison with
// expected contents instead of stopping the test.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(WiHelpersTest, PrinterSetupWritesTheDefaultPrinterAndCancelKeepsTheFile) {
  const std::string dir = ::testing::TempDir() + "wihelpers_ini";
  // The folder is removed and not made again, so the first set-up must create it, and before that
  // the default entry has only its commas.
  std::filesystem::remove_all(dir);
  ::setenv("ULVAR_INI_DIR", dir.c_str(), 1);
  wilayercom().destinations = twoPrinters;
  EXPECT_EQ(wiDefaultPrinterEntry(), ",,,");

  wsFakeAnswer(std::string("1"));
  WiPrinterSetup(win);
  EXPECT_EQ(readFile(dir + "/printer.ini"), "[windows]\ndevice=ink jet,lp,ink jet\n");
  EXPECT_EQ(wiDefaultPrinterEntry(), "ink jet,lp,ink jet");
  EXPECT_NE(wsFakeLog().back().find("'laser' 'ink jet' 'Folder...'"), std::string::npos);

  // Other sections and keys stay.
  std::ofstream(dir + "/printer.ini") << "; mine\n[Other]\ndevice=keep\n[WINDOWS]\nspooler=yes\ndevice=old\n";
  // A folder is stored as "file:" and its path without the trailing separator. The section is
  // found whatever its case, the key of the same name in [Other] is left alone, and the comment
  // and the spooler line stay where they were.
  const std::string prints = dir + "/prints";
  std::filesystem::create_directories(prints);
  wsFakeAnswer(std::string("2"));
  wsFakeAnswer(prints + "/");
  WiPrinterSetup(win);
  EXPECT_EQ(readFile(dir + "/printer.ini"), "; mine\n[Other]\ndevice=keep\n[WINDOWS]\nspooler=yes\ndevice=file:" + prints +
                                                ",file,file:" + prints + "\n");

  const std::string before = readFile(dir + "/printer.ini");
  wsFakeAnswer(std::nullopt);  // Cancel
  WiPrinterSetup(win);
  // Two answers are queued because choosing the folder entry opens a second dialog; a cancel there
  // must leave the file alone just as one in the first does.
  wsFakeAnswer(std::string("2"));  // the folder, then Cancel in the folder chooser
  wsFakeAnswer(std::nullopt);
  WiPrinterSetup(win);
  EXPECT_EQ(readFile(dir + "/printer.ini"), before);
  ::unsetenv("ULVAR_INI_DIR");
}

// What one call of the message box hook was given; the text is a copy, since the hook receives
// only a view of it.
struct Box {
  int channel;
  ZbWindow owner;
  std::string text;
};
// Global because the hook is a plain function and can't carry a reference to the test. It has to
// be emptied before each case.
std::vector<Box> gBoxes;  // NOLINT: plain callback target
int captureBox(int channel, ZbWindow owner, std::string_view text) {
  gBoxes.push_back({channel, owner, std::string(text)});
  return 1;
}

// The folder chooser takes whatever name is typed into it: a printer
// folder that is not there, or a name that is no folder, is refused when
// it is set up, in a warning box over the window that asked, and the
// printer stays as it was.
TEST_F(WiHelpersTest, PrinterSetupRefusesAFolderThatIsNotThere) {
  const std::string dir = ::testing::TempDir() + "wihelpers_ini_folder";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/a file") << "not a folder\n";
  ::setenv("ULVAR_INI_DIR", dir.c_str(), 1);
  std::ofstream(dir + "/printer.ini") << "[windows]\ndevice=ink jet,lp,ink jet\n";
  wilayercom().destinations = twoPrinters;
  // Boxes must be on and the hook set before the set-up runs, so that the warning arrives in
  // gBoxes.
  wioutputcom().boxesOn = true;
  wioutputcom().hooks.messageBox = captureBox;
  struct Case {
    std::string answer;
    std::string says;
  };
  // The messages name the folder without its trailing separator, and tell a missing folder from a
  // file of that name. The name with '#' and ';' must appear whole, although such characters can
  // begin a comment in an ini file.
  const std::vector<Case> cases = {
      {dir + "/prints/", "No printer is set up: the folder " + dir + "/prints does not exist.\n"},
      {dir + "/xq#7 ;d", "No printer is set up: the folder " + dir + "/xq#7 ;d does not exist.\n"},
      {dir + "/a file", "No printer is set up: " + dir + "/a file is no folder.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    gBoxes.clear();
    wsFakeAnswer(std::string("2"));
    wsFakeAnswer(c.answer);
    WiPrinterSetup(win);
    // Compared after each refusal: the old printer entry must still be there, byte for byte.
    EXPECT_EQ(readFile(dir + "/printer.ini"), "[windows]\ndevice=ink jet,lp,ink jet\n");
    ASSERT_EQ(gBoxes.size(), 1U);
    EXPECT_EQ(gBoxes[0].channel, kZbChannelWarning);
    EXPECT_EQ(gBoxes[0].owner, static_cast<ZbWindow>(win));
    EXPECT_EQ(gBoxes[0].text, c.says);
  }
  ::unsetenv("ULVAR_INI_DIR");
  std::filesystem::remove_all(dir);
}

// The ini file is written under a name of its own and renamed over it: a
// file of the user's at the fixed name it once used, or a link there to
// one, is neither written over nor taken for the ini file.
TEST_F(WiHelpersTest, TheIniFileIsWrittenUnderANameOfItsOwn) {
  const std::string dir = ::testing::TempDir() + "wihelpers_ini_own";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("ULVAR_INI_DIR", dir.c_str(), 1);
  std::ofstream(dir + "/theirs.txt") << "the user's own file\n";
  // The second pass finds the printer.ini of the first, so it also covers replacing an existing
  // file.
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link at printer.ini.new" : "a file at printer.ini.new");
    // Removes the entry itself; if it is a link, its target stays.
    std::filesystem::remove(dir + "/printer.ini.new");
    if (link) {
      // The target is relative and so is resolved from the link's own folder, where theirs.txt
      // lies.
      std::filesystem::create_symlink("theirs.txt", dir + "/printer.ini.new");
    } else {
      std::ofstream(dir + "/printer.ini.new") << "the user's printer.ini.new\n";
    }
    ASSERT_TRUE(wiIniPut("windows", "device", "ink jet,lp,ink jet", "printer.ini"));
    EXPECT_EQ(readFile(dir + "/printer.ini"), "[windows]\ndevice=ink jet,lp,ink jet\n");
    EXPECT_EQ(std::filesystem::is_symlink(dir + "/printer.ini.new"), link);
    // Reading goes through the link, so in the second pass this would show a write that had
    // followed it into the user's file.
    EXPECT_EQ(readFile(dir + "/printer.ini.new"), link ? "the user's own file\n" : "the user's printer.ini.new\n");
    EXPECT_EQ(readFile(dir + "/theirs.txt"), "the user's own file\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted first. The exact list also
    // proves that no temporary file is left behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"printer.ini", "printer.ini.new", "theirs.txt"}));
  }
  ::unsetenv("ULVAR_INI_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace liskavor
