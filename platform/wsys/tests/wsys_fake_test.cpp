// The window-system layer's model on the fake backend: handles, messages,
// injected input, texts, lists and the widget dump.
#include "platform/wsys/wsys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace liskavor {
namespace {

std::vector<WsMessage> gHeard;  // messages the test window procedure got

long recordingProc(const WsMessage& m) {
  gHeard.push_back(m);
  return wsDefaultProc(m);
}

class WsysFakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wsUseFake();
    gHeard.clear();
  }
};

TEST_F(WsysFakeTest, HandlesArePositiveAndNeverTheBoxMarkers) {
  const WsHandle win = wsCreateWindow("W", {10, 20, 300, 200}, recordingProc);
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1000, " OK ", {4, 4, 50, 20});
  EXPECT_GE(win, 2);
  EXPECT_GT(b, win);
  EXPECT_EQ(wsWindowOf(b), win);
  EXPECT_EQ(wsControlId(b), 1000);
  EXPECT_EQ(wsCreateControl(b, WsKind::Button, 1, "x", {}), kWsNone);  // a control is no parent
  EXPECT_EQ(wsScreenRectOf(b), (WsRect{14, 24, 50, 20}));
}

TEST_F(WsysFakeTest, PressStaysPendingUntilDispatchedThenArrivesAsCommand) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1001, " Stop ", {4, 4, 50, 20});
  const WsHandle other = wsCreateControl(win, WsKind::Button, 1002, " Clear ", {60, 4, 50, 20});
  EXPECT_FALSE(wsButtonPressPending(b));
  wsFakePress(b);
  EXPECT_TRUE(wsButtonPressPending(b));
  EXPECT_TRUE(wsButtonPressPending(b));  // peeking takes nothing
  EXPECT_FALSE(wsButtonPressPending(other));
  EXPECT_FALSE(wsButtonPressPending(kWsNone));
  wsFlush();
  EXPECT_TRUE(gHeard.empty());
  wsCheck();
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, kWsMsgCommand);
  EXPECT_EQ(wsLowWord(gHeard[0].wParam), 1001);
  EXPECT_EQ(wsHighWord(gHeard[0].wParam), kWsNotifyClicked);
  EXPECT_EQ(gHeard[0].lParam, b);
  EXPECT_FALSE(wsButtonPressPending(b));
}

TEST_F(WsysFakeTest, UserCloseDestroysWindowAndItsControlsAfterTellingItsProcedure) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1000, "b", {});
  wsFakeUserClose(win);
  ASSERT_EQ(gHeard.size(), 2u);
  EXPECT_EQ(gHeard[0].code, kWsMsgClose);
  EXPECT_EQ(gHeard[1].code, kWsMsgDestroy);
  EXPECT_FALSE(wsExists(win));
  EXPECT_FALSE(wsExists(b));
  EXPECT_TRUE(wsWindows().empty());
}

TEST_F(WsysFakeTest, UserResizeSendsSizeMessageOnlyWhenTheSizeChanges) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  wsFakeUserRect(win, {50, 60, 300, 200});  // a move
  EXPECT_TRUE(gHeard.empty());
  wsFakeUserRect(win, {50, 60, 320, 210});
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, kWsMsgSize);
  EXPECT_EQ(wsLowWord(gHeard[0].lParam), 320);
  EXPECT_EQ(wsHighWord(gHeard[0].lParam), 210);
  EXPECT_EQ(wsRect(win), (WsRect{50, 60, 320, 210}));
}

TEST_F(WsysFakeTest, TextReplaceKeepsTheControlsLimit) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, nullptr);
  const WsHandle t = wsCreateControl(win, WsKind::TextArea, 900, "", {});
  wsTextSetLimit(t, 10);
  struct Case {
    std::string before;
    std::size_t from, to;
    std::string insert;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"", 0, 0, "abc", "abc"},
      {"abcdefgh", 8, 8, "XYZW", "abcdefghXY"},       // cut to the limit
      {"abcdefghij", 0, 5, "12345678", "12345fghij"},  // room of the removed part only
      {"abc", 1, 2, "", "ac"},
      {"abc", 7, 9, "d", "abcd"},                      // positions past the end: append
  };
  for (const Case& c : cases) {
    wsTextSetLimit(t, 0);
    wsSetText(t, c.before);
    wsTextSetLimit(t, 10);
    wsTextReplace(t, c.from, c.to, c.insert);
    EXPECT_EQ(wsText(t), c.after) << c.before << " + " << c.insert;
  }
}

TEST_F(WsysFakeTest, LineCountsAndScrolling) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, nullptr);
  const WsHandle t = wsCreateControl(win, WsKind::TextArea, 900, "", {});
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 1}, {"a", 1}, {"a\r\n", 2}, {"a\r\nb\r\nc", 3}, {"\n\n", 3}};
  for (const auto& [text, lines] : cases) {
    wsSetText(t, text);
    EXPECT_EQ(wsTextLineCount(t), lines) << text;
  }
  wsSetText(t, "1\r\n2\r\n3\r\n4\r\n");
  wsTextScrollTo(t, 2);
  EXPECT_EQ(wsTextFirstLine(t), 2);
  wsTextScrollTo(t, 99);
  EXPECT_EQ(wsTextFirstLine(t), 4);
  wsTextScrollTo(t, -3);
  EXPECT_EQ(wsTextFirstLine(t), 0);
}

TEST_F(WsysFakeTest, ListInsertOutsideTheEntriesAppendsAndSortedListsSort) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, nullptr);
  const WsHandle l = wsCreateControl(win, WsKind::List, 10001, "", {});
  wsListInsert(l, 0, "b");    // empty list: appended
  wsListInsert(l, 5, "c");    // past the end: appended
  wsListInsert(l, -1, "d");   // negative: appended
  wsListInsert(l, 0, "a");    // before the first
  wsListSetCurrent(l, 1);
  wsListInsert(l, 1, "x");    // the selection moves along with its entry
  std::vector<std::string> got;
  for (int i = 0; i < wsListCount(l); ++i) got.push_back(wsListText(l, i));
  EXPECT_EQ(got, (std::vector<std::string>{"a", "x", "b", "c", "d"}));
  EXPECT_EQ(wsListCurrent(l), 2);
  wsListDelete(l, 2);
  EXPECT_EQ(wsListCurrent(l), -1);

  const WsHandle s = wsCreateControl(win, WsKind::List, 10002, "", {});
  wsListSetSorted(s, true);
  for (const char* e : {"pear", "apple", "plum", "banana"}) wsListInsert(s, 0, e);
  got.clear();
  for (int i = 0; i < wsListCount(s); ++i) got.push_back(wsListText(s, i));
  EXPECT_EQ(got, (std::vector<std::string>{"apple", "banana", "pear", "plum"}));
}

TEST_F(WsysFakeTest, InjectedTextKeyAndFocusReachTheWindowInOrder) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  const WsHandle in = wsCreateControl(win, WsKind::Input, 10001, "", {});
  const WsHandle in2 = wsCreateControl(win, WsKind::Input, 10002, "", {});
  wsFakeFocus(in);
  wsFakeText(in, "HELLO");
  wsFakeKey(in, kWsKeyReturn);
  wsFakeFocus(in2);
  wsCheck();
  std::vector<int> codes;
  for (const WsMessage& m : gHeard) codes.push_back(m.code);
  EXPECT_EQ(codes, (std::vector<int>{kWsMsgSetFocus, kWsMsgCommand, kWsMsgKeyDown, kWsMsgKillFocus,
                                     kWsMsgSetFocus}));
  EXPECT_EQ(wsHighWord(gHeard[1].wParam), kWsNotifyChange);
  EXPECT_EQ(gHeard[2].wParam, kWsKeyReturn);
  EXPECT_EQ(wsText(in), "HELLO");
  EXPECT_EQ(wsFocused(), in2);
}

// Return at a push button that a window's procedure passes on presses
// that button; at a hidden or disabled one, at another kind of control or
// at a button of another window it does nothing.
TEST_F(WsysFakeTest, ReturnAtAPushButtonPressesItWhereTheProcedurePassesItOn) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  const WsHandle other = wsCreateWindow("O", {0, 0, 300, 200}, recordingProc);
  wsShow(win, true);
  const WsHandle ok = wsCreateControl(win, WsKind::Button, 10001, "OK", {0, 0, 40, 20});
  const WsHandle hidden = wsCreateControl(win, WsKind::Button, 10002, "Hidden", {0, 0, 40, 20});
  const WsHandle off = wsCreateControl(win, WsKind::Button, 10003, "Off", {0, 0, 40, 20});
  const WsHandle check = wsCreateControl(win, WsKind::Check, 10004, "Check", {0, 0, 40, 20});
  const WsHandle elsewhere = wsCreateControl(other, WsKind::Button, 10005, "Else", {0, 0, 40, 20});
  wsShow(hidden, false);
  wsEnable(off, false);
  struct Case {
    WsHandle at;
    WsHandle window;
    int key;
    int clicked;  // the identifier clicked, 0: none
  };
  const Case cases[] = {
      {ok, win, kWsKeyReturn, 10001},  {ok, win, kWsKeyEscape, 0},   {hidden, win, kWsKeyReturn, 0},
      {off, win, kWsKeyReturn, 0},     {check, win, kWsKeyReturn, 0}, {elsewhere, win, kWsKeyReturn, 0},
  };
  for (const Case& c : cases) {
    gHeard.clear();
    const long result = wsSendMessage(WsMessage{kWsMsgKeyDown, c.window, c.key, c.at});
    int clicked = 0;
    for (const WsMessage& m : gHeard)
      if (m.code == kWsMsgCommand && wsHighWord(m.wParam) == kWsNotifyClicked && m.lParam == c.at)
        clicked = wsLowWord(m.wParam);
    EXPECT_EQ(clicked, c.clicked) << wsLabel(c.at) << " key " << c.key;
    EXPECT_EQ(result, c.clicked != 0 ? 1 : 0) << wsLabel(c.at);
  }
}

TEST_F(WsysFakeTest, DumpListsWindowsThenTheirControlsWithScreenGeometry) {
  wsSetDumpUnits(7, 16, 0.6);
  const WsHandle win = wsCreateWindow("Title    Print", {100, 50, 400, 300}, nullptr);
  const WsHandle t = wsCreateControl(win, WsKind::TextArea, 900, "", {0, 0, 400, 260});
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1000, " Clear ", {4, 264, 59, 24});
  wsSetTooltip(t, "the text");
  wsShow(win, true);
  wsEnable(b, false);
  wsSetText(t, "first\r\nlast one\r\n");
  std::ostringstream want;
  want << "units\t7\t16\t0.6\n"
       << "0\t" << win << "\twindow\tTitle    Print\t100\t50\t400\t300\t1\t1\n"
       << "1\t" << t << "\ttext\tthe text\t100\t50\t400\t260\t1\t1\t3\tlast one\n"
       << "1\t" << b << "\tbutton\t Clear \t104\t314\t59\t24\t1\t0\n";
  EXPECT_EQ(wsDumpText(), want.str());
  ASSERT_TRUE(wsWriteDump("dump.txt"));
  std::ifstream in("dump.txt");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), want.str());
}

// What a field holds, a drop-down list shows and a list has chosen ends its
// row: a script waits for these rather than for a time. Tabs in a value
// would split the row. A list then gives its keyboard's row, its first row
// shown and the rows its height shows (from 1, 0 for none): the keyboard's
// row of a multi-choice list is its first marked row.
TEST_F(WsysFakeTest, DumpEndsTheRowsOfFieldsAndListsWithTheirValues) {
  const WsHandle win = wsCreateWindow("D", {10, 20, 300, 200}, nullptr);
  const WsHandle in = wsCreateControl(win, WsKind::Input, 1, "", {0, 0, 80, 20});
  const WsHandle blank = wsCreateControl(win, WsKind::Input, 2, "", {0, 20, 80, 20});
  const WsHandle combo = wsCreateControl(win, WsKind::Combo, 3, "", {0, 40, 80, 20});
  const WsHandle none = wsCreateControl(win, WsKind::Combo, 4, "", {0, 60, 80, 20});
  const WsHandle multi = wsCreateControl(win, WsKind::MultiList, 5, "", {0, 80, 80, 60});
  const WsHandle single = wsCreateControl(win, WsKind::List, 6, "", {100, 80, 80, 60});
  const WsHandle on = wsCreateControl(win, WsKind::Radio, 7, "New", {100, 0, 80, 20});
  const WsHandle off = wsCreateControl(win, WsKind::Check, 8, "Grid", {100, 20, 80, 20});
  wsShow(win, true);
  wsSetChecked(on, true);
  wsSetText(in, "run/\tship");
  for (const char* t : {"Screen", "File", "Csv File"}) {
    wsListInsert(combo, -1, t);
    wsListInsert(none, -1, t);
    wsListInsert(single, -1, t);
  }
  wsListSetCurrent(combo, 2);
  for (int i = 0; i < 12; ++i) wsListInsert(multi, -1, std::to_string(i));
  for (int row : {0, 2, 10}) wsListSetSelected(multi, row, true);
  struct Case {
    WsHandle control;
    std::string tail;  // the row from its kind on
  };
  const Case cases[] = {
      {in, "input\t\t10\t20\t80\t20\t1\t1\trun/ ship"},
      {blank, "input\t\t10\t40\t80\t20\t1\t1\t"},
      {combo, "combo\t\t10\t60\t80\t20\t1\t1\tCsv File"},
      {none, "combo\t\t10\t80\t80\t20\t1\t1\t"},
      {multi, "multilist\t\t10\t100\t80\t60\t1\t1\t1,3,11\t1\t1\t3"},
      {single, "list\t\t110\t100\t80\t60\t1\t1\t\t0\t1\t3"},
      {on, "radio\tNew\t110\t20\t80\t20\t1\t1\t1"},
      {off, "check\tGrid\t110\t40\t80\t20\t1\t1\t0"},
  };
  const std::string dump = wsDumpText();
  for (const Case& c : cases) {
    const std::string row = "1\t" + std::to_string(c.control) + "\t" + c.tail + "\n";
    EXPECT_NE(dump.find(row), std::string::npos) << row << "in\n" << dump;
  }
}

TEST_F(WsysFakeTest, MenuEntriesAndBitmapsBelongToTheirWidgets) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  const WsHandle bar = wsCreateControl(win, WsKind::MenuBar, 0, "", {0, 0, 300, 24});
  const WsHandle button = wsCreateControl(win, WsKind::Button, 1000, "", {0, 30, 40, 30});
  wsMenuAdd(bar, "File/Open", 10001);
  wsMenuAdd(bar, "File/Exit", 10002);
  wsMenuAdd(button, "Not/A menu", 10003);  // only menu bars take entries
  EXPECT_EQ(wsMenuEntries(bar), (std::vector<std::string>{"File/Open", "File/Exit"}));
  EXPECT_TRUE(wsMenuEntries(button).empty());
  const int bitmap = wsBitmapCreate(1, 1, {0x123456});
  wsDrawBitmap(button, 1, 2, 3, 4, bitmap);
  wsDrawBitmap(button, 9, 9, 9, 9, bitmap + 1);  // no such bitmap: nothing
  WsRect where;
  EXPECT_EQ(wsShownBitmap(button, where), bitmap);
  EXPECT_EQ(where, (WsRect{1, 2, 3, 4}));
  wsUseFake();
  int w = 0;
  int h = 0;
  EXPECT_FALSE(wsBitmapSize(bitmap, w, h));  // a reset drops the bitmaps too
}

// Each title of a bar takes a letter that Alt opens it with, one that no
// title before it took, whatever its case: its first, else the first of a
// later word, else the first other letter or digit free.
TEST_F(WsysFakeTest, EachMenuTitleTakesALetterNoTitleBeforeItTook) {
  constexpr std::size_t kNone = std::string::npos;
  struct Case {
    std::vector<const char*> titles;
    std::vector<std::size_t> keys;
  };
  const Case cases[] = {
      {{"File", "Create", "Define", "Delete", "Display", "Set", "Select", "Help"}, {0, 0, 0, 1, 1, 0, 2, 0}},
      // A later word's first letter before any other letter of the title.
      {{"Show", "Set", "Set Graph"}, {0, 1, 4}},
      // Case does not tell two letters apart; a digit serves; a title
      // with no letter free takes none.
      {{"ab", "AB", "B2", "a"}, {0, 1, 1, kNone}},
      {{"-", "&x"}, {kNone, 1}},
  };
  for (const Case& c : cases) {
    const WsHandle win = wsCreateWindow("W", {0, 0, 600, 350}, recordingProc);
    const WsHandle bar = wsCreateControl(win, WsKind::MenuBar, 0, "", {0, 0, 600, 25});
    std::vector<WsMenuEntry> entries;
    for (const char* t : c.titles) entries.push_back(WsMenuEntry{{t}, 10001, true});
    wsMenuSet(bar, entries);
    EXPECT_EQ(wsMenuAccessKeys(bar), c.keys) << c.titles.front();
  }
}

// Titles of the fake's default font (7 pixels a character, 18 a line) are
// 7 x length + 16 wide, from x = 3, on rows of max(25, 18 + 7) = 25 pixels.
// "File" 44, "Create" 58, "Display" 65, "Select" 58, "Set" 37, "Help" 44:
// one row ends at 3 + 306 = 309.
TEST_F(WsysFakeTest, MenuBarWrapsItsTitlesOntoRowsOfItsWidth) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 600, 350}, recordingProc);
  const WsHandle bar = wsCreateControl(win, WsKind::MenuBar, 0, "", {0, 0, 600, 25});
  for (const char* path : {"File/Read", "Create/Wave Spectrum", "Display/Wave Spectrum", "Select/Data Set",
                           "Set/Display", "Help/About", "Help/Index"})
    wsMenuAdd(bar, path, 10001);
  struct Case {
    int width;
    std::vector<WsRect> titles;
    int height;
  };
  const Case cases[] = {
      {320, {{3, 0, 44, 25}, {47, 0, 58, 25}, {105, 0, 65, 25}, {170, 0, 58, 25}, {228, 0, 37, 25}, {265, 0, 44, 25}}, 25},
      // "Set" would end at 265 > 250 - 3: it starts the second row.
      {250, {{3, 0, 44, 25}, {47, 0, 58, 25}, {105, 0, 65, 25}, {170, 0, 58, 25}, {3, 25, 37, 25}, {40, 25, 44, 25}}, 50},
      // Narrower than any title: each has a row of its own.
      {30, {{3, 0, 44, 25}, {3, 25, 58, 25}, {3, 50, 65, 25}, {3, 75, 58, 25}, {3, 100, 37, 25}, {3, 125, 44, 25}}, 150},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wsMenuBarTitleRects(bar, c.width), c.titles) << c.width;
    EXPECT_EQ(wsMenuBarHeight(bar, c.width), c.height) << c.width;
  }
  const WsHandle empty = wsCreateControl(win, WsKind::MenuBar, 0, "", {0, 0, 600, 25});
  EXPECT_TRUE(wsMenuBarTitleRects(empty, 100).empty());
  EXPECT_EQ(wsMenuBarHeight(empty, 100), 25);
  // A larger font makes higher rows.
  wsSetFont(bar, WsFont{WsFace::SystemSans, 24});
  EXPECT_EQ(wsMenuBarRowHeight(bar), 36 + 7);
}

// A drop-down list is given the height of its opened list; closed it shows
// one line of its font, its frame and a pixel of room: the fake's line of
// 11 pixels is 16, the closed list 23 pixels high. A check box or radio
// button shows its mark and label 16 + 4 pixels high in the middle of its
// row. Lists show whole rows of their font inside a frame of 2 pixels a
// side.
TEST_F(WsysFakeTest, ShownRectOfDropDownListsMarksAndRowsOfLists) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  struct Case {
    WsKind kind;
    WsRect rect;
    WsRect shown;
    int rows;
  };
  const Case cases[] = {
      {WsKind::Combo, {10, 20, 90, 120}, {10, 20, 90, 23}, 0},
      {WsKind::Combo, {10, 20, 90, 15}, {10, 20, 90, 15}, 0},
      {WsKind::Radio, {10, 20, 90, 30}, {10, 25, 90, 20}, 0},
      {WsKind::Check, {10, 20, 90, 21}, {10, 20, 90, 20}, 0},
      {WsKind::Radio, {10, 20, 90, 12}, {10, 20, 90, 12}, 0},
      {WsKind::List, {10, 20, 90, 100}, {10, 20, 90, 100}, 6},
      {WsKind::MultiList, {10, 20, 90, 19}, {10, 20, 90, 19}, 0},
      {WsKind::MultiList, {10, 20, 90, 20}, {10, 20, 90, 20}, 1},
      {WsKind::Input, {10, 20, 90, 18}, {10, 20, 90, 18}, 0},
  };
  for (const Case& c : cases) {
    const WsHandle h = wsCreateControl(win, c.kind, 0, "", c.rect);
    wsSetFont(h, WsFont{WsFace::Mono, 11});
    EXPECT_EQ(wsShownRect(h), c.shown) << static_cast<int>(c.kind) << " " << c.rect.h;
    EXPECT_EQ(wsRect(h), c.rect);  // the layer keeps what it was given
    EXPECT_EQ(wsListRowsShown(h), c.rows) << c.rect.h;
  }
  EXPECT_EQ(wsComboClosedHeight(WsFont{WsFace::Sans, 11}), 23);
}

// A 3 x 2 picture, 16 bytes a row (the last 4 unused), that its owner
// brightens at every paint.
struct Picture {
  std::uint32_t pixels[2][4] = {{0x112233, 0x445566, 0x778899, 0}, {0xAABBCC, 0xDDEEFF, 0x010203, 0}};
  int paints = 0;
};
Picture gPicture;  // NOLINT: plain callback target
bool pictureSource(WsHandle, const unsigned char*& data, int& width, int& height, int& stride) {
  data = reinterpret_cast<const unsigned char*>(gPicture.pixels);
  width = 3;
  height = 2;
  stride = 16;
  return true;
}
long paintingProc(const WsMessage& m) {
  gHeard.push_back(m);
  if (m.code == kWsMsgPaint) ++gPicture.paints;
  return 0;
}

TEST_F(WsysFakeTest, AGraphicsControlHearsItsOwnMessagesAndShowsItsOwnersPixels) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, recordingProc);
  const WsHandle g = wsCreateControl(win, WsKind::Graphics, 7, "pane", {5, 6, 100, 80});
  wsSetWindowProc(g, paintingProc);
  EXPECT_EQ(wsGraphicsPixel(g, 0, 0), -1);  // no source yet
  wsSetPixelSource(g, pictureSource);
  gPicture.paints = 0;
  gHeard.clear();
  struct Case {
    int x, y;
    long want;
  };
  for (const Case& c : {Case{0, 0, 0x112233}, Case{2, 0, 0x778899}, Case{1, 1, 0xDDEEFF}, Case{3, 0, -1},
                        Case{0, 2, -1}, Case{-1, 0, -1}})
    EXPECT_EQ(wsGraphicsPixel(g, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(gPicture.paints, 6);
  // A new size reaches the control itself, not its window; a move alone
  // sends nothing.
  gHeard.clear();
  wsSetRect(g, {9, 9, 100, 80});
  EXPECT_TRUE(gHeard.empty());
  wsSetRect(g, {9, 9, 120, 90});
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, kWsMsgSize);
  EXPECT_EQ(gHeard[0].window, g);
  EXPECT_EQ(wsLowWord(gHeard[0].lParam), 120);
  EXPECT_EQ(wsHighWord(gHeard[0].lParam), 90);
  // Its window's end is its end too: the window hears of it first.
  gHeard.clear();
  wsDestroy(win);
  ASSERT_EQ(gHeard.size(), 2u);
  EXPECT_EQ(gHeard[0].code, kWsMsgDestroy);
  EXPECT_EQ(gHeard[0].window, win);
  EXPECT_EQ(gHeard[1].code, kWsMsgDestroy);
  EXPECT_EQ(gHeard[1].window, g);
  EXPECT_FALSE(wsExists(g));
}

// A window placed by its outer rectangle under a window manager's frame
// (4 pixels at the sides and bottom, a 20-pixel title bar): its client area
// is the rectangle less the frame. While the frame is not known (the fake
// knows it once the window is shown) the window is placed as if it had
// none, and again when it is shown. A move keeps the size.
TEST_F(WsysFakeTest, AWindowPlacedByItsOuterRectangleLeavesItsFrameInside) {
  const WsFrame frame{4, 4, 20, 4};
  struct Case {
    const char* name;
    WsFrame frame;
    bool shown;
    bool move;            // a move to (50, 60), else the outer rectangle (10, 10, 300, 200)
    WsRect clientBefore;  // right after
    WsRect client;        // once shown
  };
  for (const Case& c : {
           Case{"no manager", {}, true, false, {10, 10, 300, 200}, {10, 10, 300, 200}},
           Case{"framed", frame, true, false, {14, 30, 292, 176}, {14, 30, 292, 176}},
           Case{"framed once shown", frame, false, false, {10, 10, 300, 200}, {14, 30, 292, 176}},
           Case{"move, no manager", {}, false, true, {50, 60, 400, 250}, {50, 60, 400, 250}},
           Case{"move, framed", frame, true, true, {54, 80, 400, 250}, {54, 80, 400, 250}},
           Case{"move, framed once shown", frame, false, true, {50, 60, 400, 250}, {54, 80, 400, 250}},
       }) {
    SCOPED_TRACE(c.name);
    wsUseFake();
    wsFakeSetFrame(c.frame);
    gHeard.clear();
    const WsHandle win = wsCreateWindow("W", {100, 100, 400, 250}, recordingProc);
    wsShow(win, c.shown);
    if (c.move) wsMoveOuter(win, 50, 60);
    else wsSetOuterRect(win, {10, 10, 300, 200});
    EXPECT_EQ(wsRect(win), c.clientBefore);
    wsShow(win, true);
    EXPECT_EQ(wsRect(win), c.client);
    const WsRect& r = c.client;
    EXPECT_EQ(wsOuterRect(win), (WsRect{r.x - c.frame.left, r.y - c.frame.top, r.w + c.frame.left + c.frame.right,
                                        r.h + c.frame.top + c.frame.bottom}));
    // The procedure heard the client size it has.
    if (r.w != 400 || r.h != 250) {
      ASSERT_FALSE(gHeard.empty());
      EXPECT_EQ(gHeard.back().code, kWsMsgSize);
      EXPECT_EQ(gHeard.back().lParam, wsMakeLong(r.w, r.h));
    }
  }
  // A window the program places by its client area before it is shown
  // stays there: the outer rectangle asked for earlier is dropped.
  wsUseFake();
  wsFakeSetFrame(frame);
  const WsHandle win = wsCreateWindow("W", {100, 100, 400, 250}, recordingProc);
  wsSetOuterRect(win, {10, 10, 300, 200});
  wsSetRect(win, {70, 80, 200, 100});
  wsShow(win, true);
  EXPECT_EQ(wsRect(win), (WsRect{70, 80, 200, 100}));
  // A control is placed by its rectangle: it has no frame.
  const WsHandle b = wsCreateControl(win, WsKind::Button, 1, "b", {1, 2, 30, 20});
  wsMoveOuter(b, 5, 6);
  EXPECT_EQ(wsRect(b), (WsRect{5, 6, 30, 20}));
  EXPECT_EQ(wsOuterRect(b), (WsRect{5, 6, 30, 20}));
}

// Pasting into a Graphics control types the clipboard's text: one
// character message per byte, in order, with no key flags. With nothing on
// the clipboard nothing is typed.
TEST_F(WsysFakeTest, PastingIntoAGraphicsControlTypesTheClipboardsText) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, wsDefaultProc);
  const WsHandle g = wsCreateControl(win, WsKind::Graphics, 1, "pane", {0, 0, 100, 100});
  wsSetWindowProc(g, recordingProc);
  wsTextPaste(g);
  EXPECT_TRUE(gHeard.empty());
  const WsHandle field = wsCreateControl(win, WsKind::Input, 2, "", {0, 110, 100, 20});
  wsSetText(field, "a 1.5\xE9");
  wsTextSetSelection(field, 1, 6);
  wsTextCopy(field);
  wsTextPaste(g);
  const std::string typed = " 1.5\xE9";
  ASSERT_EQ(gHeard.size(), typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(gHeard[i].code, kWsMsgChar) << i;
    EXPECT_EQ(gHeard[i].window, g) << i;
    EXPECT_EQ(gHeard[i].wParam, static_cast<unsigned char>(typed[i])) << i;
    EXPECT_EQ(gHeard[i].lParam, 0) << i;
  }
}

TEST_F(WsysFakeTest, ChoosersTakeTheInjectedAnswersInOrder) {
  wsFakeAnswer(std::string("/tmp/a.jnl"));
  wsFakeAnswer(std::nullopt);
  wsFakeAnswer(std::string("1"));
  wsFakeAnswer(std::string("7"));
  EXPECT_EQ(wsChooseFile("Open", {{"Journal", "*.jnl"}}, 1, "", "", true), std::optional<std::string>("/tmp/a.jnl"));
  EXPECT_EQ(wsChooseFolder("Folder", ""), std::nullopt);
  EXPECT_EQ(wsChooseItem("Printer", "Choose", {"a", "b"}), 1);
  EXPECT_EQ(wsChooseItem("Printer", "Choose", {"a", "b"}), -1);  // out of range: cancelled
  EXPECT_EQ(wsChooseItem("Printer", "Choose", {"a", "b"}), -1);  // no answer left: cancelled
}

}  // namespace
}  // namespace liskavor
