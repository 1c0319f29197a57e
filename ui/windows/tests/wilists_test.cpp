// List, matrix and selection views, help by kind, the clipboard and picks
// on the fake window system. Pixel figures are worked out by hand from the
// default layout units (character 7, line 21, text factor 0.6, border 3)
// and the fake's 16-pixel scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/invokr.h"
#include "ui/tests/zbtree_fixture.h"
#include "ui/windows/tests/pick_recorder.h"
#include "ui/windows/tests/wiwindows_fixture.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpkey.h"
#include "ui/windows/wihelpers.h"
#include "ui/windows/wilists.h"
#include "ui/windows/wimain.h"
#include "ui/windows/wipick.h"
#include "ui/wioutput.h"
#include "ui/zbline.h"
#include "ui/zblistbox.h"
#include "ui/zblistkinds.h"
#include "ui/zbcbk.h"
#include "ui/zbinput.h"
#include "ui/zbmatrix.h"
#include "ui/zbmlist.h"
#include "ui/zbpick.h"
#include "ui/zbselect.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

// Message boxes and message-area texts as the main window would get them.
struct Flushed {
  int channel;
  ZbWindow owner;
  std::string text;
};
std::vector<Flushed> gFlushed;  // NOLINT: plain callback target
int captureBox(int channel, ZbWindow owner, std::string_view text) {
  gFlushed.push_back({channel, owner, std::string(text)});
  return 1;
}

class WiListsTest : public WiWindowsTest {
 protected:
  void SetUp() override {
    WiWindowsTest::SetUp();
    zbListKindsRegister();
    wiListsReset();
    wiHelpKeyReset();
    wiPickReset();
    gFlushed.clear();
    wioutputcom().boxesOn = true;
    wioutputcom().hooks.messageBox = captureBox;
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
  }

  static WsHandle h(const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); }

  // The user chooses row ROW of one-choice LIST of dialog_.
  void choose(ZbMenuItem* list, int row) {
    wsListSetCurrent(h(list), row);
    const std::intptr_t w = (static_cast<std::intptr_t>(kWsNotifySelChange) << 16) | wsControlId(h(list));
    wsSendMessage(WsMessage{kWsMsgCommand, h(dialog_), w, h(list)});
  }

  ZbMenuItem* listBox(int kind, std::vector<std::string> alternatives, int height = 6) {
    ZbMenuItem* it = make(dialog_, kind, "Objects");
    ZbMenuItemSetPos(it, kZbAttrPosLab, 1, 2);
    setNumber(it, kZbAttrHeight, height);
    ZbListPart* part = wiListPartOf(it);
    for (const std::string& a : alternatives) part->alternatives.emplace_back(a);
    return it;
  }

  static std::vector<std::string> entries(WsHandle box) {
    std::vector<std::string> out;
    for (int i = 0; i < wsListCount(box); ++i) out.push_back(wsListText(box, i));
    return out;
  }

  static std::vector<int> selectedRows(WsHandle box) {
    std::vector<int> out;
    for (int i = 0; i < wsListCount(box); ++i)
      if (wsListSelected(box, i)) out.push_back(i);
    return out;
  }

  // A Matrix of two text columns "Freq" and "Dens" at (2, 1).
  ZbMenuItem* matrix() {
    ZbMenuItem* mx = make(dialog_, kZbMatrix);
    mx->label = list({"Spectrum", "Freq", "Dens"});
    mx->ident = list({"F", "S"});
    ZbMenuItemSetPos(mx, kZbAttrPosLab, 2, 1);
    return mx;
  }
  static ZbMatrixItem* mx(ZbMenuItem* item) { return zbKindPart<ZbMatrixItem>(item); }
  static ZbMenuItem* button(ZbMenuItem* item, int which) { return wilistscom().matrices[item].buttons[which]; }
  static WsHandle column(ZbMenuItem* item, int k) { return h(mx(item)->fields[k]); }

  // Types a row into the two column fields and presses Return in the last.
  static void typeRow(ZbMenuItem* item, const char* a, const char* b) {
    wsFakeFocus(column(item, 0));
    wsFakeText(column(item, 0), a);
    wsFakeFocus(column(item, 1));
    wsFakeText(column(item, 1), b);
    wsFakeKey(column(item, 1), kWsKeyReturn);
    wsCheck();
  }

  static void fillColumns(ZbMenuItem* item, const char* a, const char* b) {
    wsSetText(column(item, 0), a);
    wsSetText(column(item, 1), b);
  }

  static void selectOnly(WsHandle box, std::initializer_list<int> rows) {
    for (int i = 0; i < wsListCount(box); ++i) wsListSetSelected(box, i, false);
    for (int r : rows) wsListSetSelected(box, r, true);
  }

  // The help texts flushed on the help channel, one line per entry, as the
  // fixtures write them: the five-blank indent removed, empty lines left
  // out, a header as "== title" and a closing line as "==".
  static std::vector<std::string> helpLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line.compare(0, 5, "     ") == 0) line.erase(0, 5);
      if (line.find_first_not_of('-') == std::string::npos) {
        out.push_back("==");
      } else if (line.front() == '-' && line.back() == '-' && line.compare(0, 6, "----  ") != 0) {
        const auto first = line.find_first_not_of("- ");
        const auto last = line.find_last_not_of("- ");
        out.push_back("== " + (first == std::string::npos ? std::string() : line.substr(first, last - first + 1)));
      } else {
        out.push_back(line);
      }
    }
    return out;
  }

  static std::vector<std::string> fixture(const std::string& name) {
    std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/fixtures/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }

  // The lines match the fixture in order; a fixture line "..." skips any
  // lines up to the next fixture line.
  static void expectHelp(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::size_t g = 0;
    for (std::size_t w = 0; w < want.size(); ++w) {
      if (want[w] == "...") {
        ASSERT_LT(w + 1, want.size());
        while (g < got.size() && got[g] != want[w + 1]) ++g;
        continue;
      }
      ASSERT_LT(g, got.size()) << "missing: " << want[w];
      EXPECT_EQ(got[g], want[w]) << "line " << g;
      ++g;
    }
    EXPECT_EQ(g, got.size()) << "extra lines after the fixture";
  }

  // The last text flushed on CHANNEL.
  static const Flushed* lastOn(int channel) {
    for (auto it = gFlushed.rbegin(); it != gFlushed.rend(); ++it)
      if (it->channel == channel) return &*it;
    return nullptr;
  }

  ZbMenuItem* dialog_ = nullptr;
};

// ---- List part ----------------------------------------------------------------

TEST_F(WiListsTest, ListBoxOfWidthZeroFitsItsLongestAlternative) {
  struct Case {
    int alternatives;
    int width;  // 10 x 7 + 2 x 3 + 2, plus the scroll bar from Height alternatives on
  };
  const std::vector<Case> cases = {{5, 78}, {6, 94}, {9, 94}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.alternatives; ++i) names.push_back(i == 0 ? "ABCDEFGHIJ" : "N" + std::to_string(i));
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* lb = listBox(kZbListBox, names);
    WiDialogCreate(dialog_);
    const WsRect r = wsRect(h(lb));
    EXPECT_EQ(r.w, c.width) << c.alternatives;
    // Height 6: trunc(6 x 21 x 0.6) + 6; below the label at row 2 + 0.85.
    EXPECT_EQ(r.h, 81);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, 59);
    EXPECT_EQ(static_cast<int>(entries(h(lb)).size()), c.alternatives);
  }
}

// A list sized by its entries never shrinks to its frame: with no entry
// yet (its names come when its dialog is filled), or only entries of one
// character, it has room for two: 2 x 7 + 2 x 3 + 2 = 22 pixels.
TEST_F(WiListsTest, ListBoxOfWidthZeroHasRoomForTwoCharactersAtLeast) {
  struct Case {
    std::vector<std::string> names;
    int width;
  };
  const std::vector<Case> cases = {{{}, 22}, {{"7"}, 22}, {{"10", "11"}, 22}, {{"1", "123"}, 29}};
  for (const Case& c : cases) {
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* lb = listBox(kZbMListBox, c.names);
    WiDialogCreate(dialog_);
    EXPECT_EQ(wsRect(h(lb)).w, c.width) << c.names.size();
  }
}

TEST_F(WiListsTest, ChosenEntryIsShownWithTheRowBeforeItOnTop) {
  struct Case {
    int chosen;  // 1-based
    int height;
    int top;     // 0-based first row shown
  };
  // The 9th of 15 with Height 6 shows entries 8 to 13.
  const std::vector<Case> cases = {{9, 6, 7}, {1, 6, 0}, {9, 1, 8}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 1; i <= 15; ++i) names.push_back("E" + std::to_string(i));
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* lb = listBox(kZbListBox, names, c.height);
    zbKindPart<ZbListBoxItem>(lb)->value = "E" + std::to_string(c.chosen);
    WiDialogCreate(dialog_);
    EXPECT_EQ(wsListCurrent(h(lb)), c.chosen - 1);
    EXPECT_EQ(wsListTop(h(lb)), c.top) << c.chosen << " of height " << c.height;
  }
}

TEST_F(WiListsTest, MaskShowsOnlyMatchesAndDropsAMaskedOutChoice) {
  struct Case {
    int lastAsDef;
    std::optional<std::string> chosen;
  };
  const std::vector<Case> cases = {{0, std::nullopt}, {1, "APPLE"}};
  for (const Case& c : cases) {
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* lb = listBox(kZbListBox, {"BANANA", "APPLE", "CHERRY", "AVOCADO"});
    lb->lastAsDef = c.lastAsDef;
    ZbMenuItemSetAttrib(lb, kZbAttrFilter, ZbAttrArg{});
    zbKindPart<ZbListBoxItem>(lb)->value = "BANANA";
    WiDialogCreate(dialog_);
    ZbMenuItem* mask = wiListPartOf(lb)->filterField;
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(entries(h(lb)).size(), 4u);
    // The mask field sits on the row below the label, its input 6.5 columns in.
    EXPECT_EQ(wsRect(h(mask)).x, 52);
    EXPECT_EQ(wsRect(h(mask)).y, 61);

    wsFakeFocus(h(mask));
    wsFakeText(h(mask), "A*");
    wsFakeKey(h(mask), kWsKeyReturn);
    wsCheck();
    EXPECT_EQ(entries(h(lb)), (std::vector<std::string>{"APPLE", "AVOCADO"}));
    EXPECT_EQ(zbKindPart<ZbListBoxItem>(lb)->value, c.chosen) << "LastAsDef " << c.lastAsDef;
    EXPECT_EQ(wsListCurrent(h(lb)), c.chosen ? 0 : -1);
  }
}

TEST_F(WiListsTest, MListBoxSelectsItsChosenNamesAndTakesTheUsersChoice) {
  ZbMenuItem* ml = listBox(kZbMListBox, {"A", "B", "C", "D"});
  ml->defaults = list({"B", "D"});
  WiDialogCreate(dialog_);
  EXPECT_EQ(wsKindOf(h(ml)), WsKind::MultiList);
  EXPECT_EQ(selectedRows(h(ml)), (std::vector<int>{1, 3}));
  selectOnly(h(ml), {0, 2});
  const std::intptr_t w = (static_cast<std::intptr_t>(kWsNotifySelChange) << 16) | wsControlId(h(ml));
  wsSendMessage(WsMessage{kWsMsgCommand, h(dialog_), w, h(ml)});
  EXPECT_EQ(zbKindPart<ZbMListBoxItem>(ml)->selected, (LxTextArray{"A", "C"}));
}

TEST_F(WiListsTest, PFListBoxRowFieldStoresItsValueAndMovesOn) {
  ZbMenuItem* pf = make(dialog_, kZbPFListBox, "Values");
  auto* box = zbKindPart<ZbPFListBoxItem>(pf);
  box->rowNames = {"Depth", "Wave height"};
  box->values = {"100", "2"};
  WiDialogCreate(dialog_);
  // Prompts 11 wide, values 3, a gap of 3.
  EXPECT_EQ(entries(h(pf)), (std::vector<std::string>{"Depth         100", "Wave height   2  "}));
  ZbMenuItem* field = box->rowField;
  ASSERT_NE(field, nullptr);
  wsListSetCurrent(h(pf), 0);
  wsFakeFocus(h(field));
  wsFakeText(h(field), "250");
  wsFakeKey(h(field), kWsKeyReturn);
  wsCheck();
  EXPECT_EQ(wsListText(h(pf), 0), "Depth         250");
  EXPECT_EQ(wsListCurrent(h(pf)), 1);
  EXPECT_EQ(wsText(h(field)), "");
  // A value longer than its column widens the column for every row.
  wsFakeText(h(field), "12.345678");
  wsFakeKey(h(field), kWsKeyReturn);
  wsCheck();
  EXPECT_EQ(entries(h(pf)), (std::vector<std::string>{"Depth         250      ", "Wave height   12.345678"}));
  EXPECT_EQ(wsListCurrent(h(pf)), 0);  // wraps to the first row
  pf->ops.windowToItem(pf);
  EXPECT_EQ(box->values, (LxTextArray{"250", "12.345678"}));
}

// ---- Matrix --------------------------------------------------------------------

TEST_F(WiListsTest, MatrixButtonsStandInTwoRowsWithTheirTips) {
  ZbMenuItem* m = matrix();
  WiDialogCreate(dialog_);
  struct Case {
    int which;
    const char* label;
    int x;  // x0 = 2 columns; trunc of (x0 + offset) x 7
    int y;  // row 1 at 1 + 6 x 0.6 + 2 + 0.5 + 0.6 = 7.7, row 2 at 8.8
    const char* tip;
  };
  const std::vector<Case> cases = {
      {kWiMxInclude, "Include", 14, 161, "Include new data"},
      {kWiMxExclude, "Exclude", 80, 161, "Remove selected data"},
      {kWiMxOverwrite, "Overwrite", 147, 161, "Overwrite selected data with new input"},
      {kWiMxInsert, "Insert before", 14, 184, "Insert new input before selected data"},
      {kWiMxClear, "Clear", 122, 184, "Remove all data"},
      {kWiMxHelp, "Help", 175, 184, "Provide a help message"},
  };
  for (const Case& c : cases) {
    ZbMenuItem* b = button(m, c.which);
    ASSERT_NE(b, nullptr) << c.label;
    EXPECT_EQ(wsLabel(h(b)), c.label);
    EXPECT_EQ(wsRect(h(b)).x, c.x) << c.label;
    EXPECT_EQ(wsRect(h(b)).y, c.y) << c.label;
    EXPECT_EQ(wsTooltip(h(b)), c.tip) << c.label;
  }
}

TEST_F(WiListsTest, ReturnMovesThroughTheColumnsAndAddsTheRow) {
  ZbMenuItem* m = matrix();
  WiDialogCreate(dialog_);
  WiDialogShow(dialog_);
  wsFakeFocus(column(m, 0));
  wsFakeText(column(m, 0), "0.5");
  wsFakeKey(column(m, 0), kWsKeyReturn);
  wsCheck();
  EXPECT_EQ(wsFocused(), column(m, 1));
  EXPECT_EQ(wsListCount(h(m)), 0);
  wsFakeText(column(m, 1), "1.25");
  wsFakeKey(column(m, 1), kWsKeyReturn);
  wsCheck();
  EXPECT_EQ(entries(h(m)), (std::vector<std::string>{"0.5   1.25"}));
  EXPECT_EQ(wsFocused(), column(m, 0));
  EXPECT_EQ(wsText(column(m, 0)), "");
  EXPECT_EQ(wsText(column(m, 1)), "");
  // A missing value adds nothing.
  typeRow(m, "", "3");
  EXPECT_EQ(wsListCount(h(m)), 1);
  // Back to the item: the columns are the fields of the rows.
  typeRow(m, "2", "4");
  m->ops.windowToItem(m);
  EXPECT_EQ(mx(m)->rows, 2);
  EXPECT_EQ(mx(m)->cells[0], (LxTextArray{"0.5", "2"}));
  EXPECT_EQ(mx(m)->cells[1], (LxTextArray{"1.25", "4"}));
}

TEST_F(WiListsTest, ReturnOverwritesTheNextRowUntilTheLastIsOverwritten) {
  ZbMenuItem* m = matrix();
  WiDialogCreate(dialog_);
  WiDialogShow(dialog_);
  for (const char* r : {"1", "2", "3"}) typeRow(m, r, r);
  ASSERT_EQ(wsListCount(h(m)), 3);

  // Overwrite of the middle row: the next row is selected and Return overwrites it.
  selectOnly(h(m), {1});
  fillColumns(m, "7", "7");
  wsFakePress(h(button(m, kWiMxOverwrite)));
  wsCheck();
  EXPECT_EQ(entries(h(m)), (std::vector<std::string>{"1   1", "7   7", "3   3"}));
  EXPECT_EQ(selectedRows(h(m)), std::vector<int>{2});
  typeRow(m, "8", "8");
  EXPECT_EQ(entries(h(m)), (std::vector<std::string>{"1   1", "7   7", "8   8"}));
  // That overwrite reached the last row: Return adds again.
  typeRow(m, "9", "9");
  EXPECT_EQ(entries(h(m)), (std::vector<std::string>{"1   1", "7   7", "8   8", "9   9"}));
}

TEST_F(WiListsTest, ExcludeRemovesEverySelectedRow) {
  ZbMenuItem* m = matrix();
  WiDialogCreate(dialog_);
  WiDialogShow(dialog_);
  for (const char* r : {"1", "2", "3", "4", "5", "6"}) typeRow(m, r, r);
  selectOnly(h(m), {1, 4});
  wsFakePress(h(button(m, kWiMxExclude)));
  wsCheck();
  EXPECT_EQ(entries(h(m)), (std::vector<std::string>{"1   1", "3   3", "4   4", "6   6"}));
  // Insert before the first selected row; Clear empties the box.
  selectOnly(h(m), {1});
  fillColumns(m, "X", "Y");
  wsFakePress(h(button(m, kWiMxInsert)));
  wsCheck();
  EXPECT_EQ(entries(h(m))[1], "X   Y");
  EXPECT_EQ(selectedRows(h(m)), std::vector<int>{2});
  wsFakePress(h(button(m, kWiMxClear)));
  wsCheck();
  EXPECT_EQ(wsListCount(h(m)), 0);
}

TEST_F(WiListsTest, OverwriteNeedsExactlyOneSelectedRow) {
  struct Case {
    std::vector<int> selected;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{}, "Cannot Overwrite: No item is selected\n"},
      {{0, 2}, "Cannot Overwrite: More than one item is selected\n"},
  };
  for (const Case& c : cases) {
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* m = matrix();
    WiDialogCreate(dialog_);
    WiDialogShow(dialog_);
    for (const char* r : {"1", "2", "3"}) typeRow(m, r, r);
    const std::vector<std::string> before = entries(h(m));
    for (int r = 0; r < 3; ++r) wsListSetSelected(h(m), r, false);
    for (int r : c.selected) wsListSetSelected(h(m), r, true);
    fillColumns(m, "5", "5");
    gFlushed.clear();
    wsFakePress(h(button(m, kWiMxOverwrite)));
    wsCheck();
    const Flushed* warning = lastOn(101);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, c.message);
    EXPECT_EQ(warning->owner, h(m));  // a box owned by the list
    EXPECT_EQ(entries(h(m)), before);
    EXPECT_EQ(wsText(column(m, 0)), "5");  // the input stays for another try
  }
}

// ---- Help ------------------------------------------------------------------------

TEST_F(WiListsTest, F1OnAMatrixButtonShowsTheMatrixHelp) {
  ZbMenuItem* m = matrix();
  WiDialogCreate(dialog_);
  WiDialogShow(dialog_);
  const WsHandle include = h(button(m, kWiMxInclude));
  wsFakeFocus(include);
  wsFakeKey(include, kWiKeyF1);
  wsCheck();
  const Flushed* help = lastOn(110);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->owner, h(m));
  expectHelp(helpLines(help->text), fixture("help_matrix.txt"));
  // The Help button shows the same.
  gFlushed.clear();
  wsFakePress(h(button(m, kWiMxHelp)));
  wsCheck();
  ASSERT_NE(lastOn(110), nullptr);
  EXPECT_EQ(lastOn(110)->text, help->text);
}

TEST_F(WiListsTest, ListKindsExplainThemselves) {
  struct Case {
    int kind;
    bool mask;
    const char* fixture;
  };
  const std::vector<Case> cases = {
      {kZbListBox, true, "help_listbox.txt"},
      {kZbMListBox, false, "help_mlistbox.txt"},
      {kZbPFListBox, false, "help_pflistbox.txt"},
  };
  for (const Case& c : cases) {
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* it = make(dialog_, c.kind, "Objects");
    if (c.kind == kZbPFListBox) {
      zbKindPart<ZbPFListBoxItem>(it)->rowNames = {"A"};
      zbKindPart<ZbPFListBoxItem>(it)->values = {"1"};
    }
    if (c.mask) ZbMenuItemSetAttrib(it, kZbAttrFilter, ZbAttrArg{});
    WiDialogCreate(dialog_);
    gFlushed.clear();
    wsFakeFocus(h(it));
    wsFakeKey(h(it), kWiKeyF1);
    wsCheck();
    const Flushed* help = lastOn(110);
    ASSERT_NE(help, nullptr) << c.fixture;
    EXPECT_EQ(help->owner, h(it));
    SCOPED_TRACE(c.fixture);
    expectHelp(helpLines(help->text), fixture(c.fixture));
  }
}

TEST_F(WiListsTest, SelectionHelpGoesToTheMessageAreaOnly) {
  ZbMenuItem* sel = make(dialog_, kZbSelection, "Objects");
  ZbMenuItemSetPos(sel, kZbAttrPosLab, 1, 1);
  make(sel, kZbPushButton, "Include");
  make(sel, kZbPushButton, "Clear");
  WiDialogCreate(dialog_);
  ZbMenuItem* help = wilistscom().selectionHelp[sel];
  ASSERT_NE(help, nullptr);
  // After "Include" (7 + 3) and "Clear" (5 + 3) from PosInp (1, 2).
  EXPECT_EQ(wsRect(h(help)).x, 133);
  EXPECT_EQ(wsRect(h(help)).y, 42);
  wsFakePress(h(help));
  wsCheck();
  const Flushed* text = lastOn(110);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->owner, kZbNoBox);
  const std::vector<std::string> lines = helpLines(text->text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "== Objects");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Help                 Show this text."), lines.end());
  EXPECT_EQ(lines.back(), "==");
}

void showRoutine(std::string*, int& status) {
  const LxTextArray these = {"alpha", "beta", "gamma"};
  const std::vector<int> marks = {0, 1, 0};
  ZbAiPutTvc("ShowThese", these, 3);
  ZbAiPutIvc("ShowSelect", marks, 3);
  status = 0;
}
void acceptRoutine(std::string*, int& status) { status = 0; }

TEST_F(WiListsTest, SelectionActionsListTheValuesOrMarkTheSelectionChanged) {
  IvRegister(ivRoutine(&showRoutine), "SHOW", kIvConventionC);
  IvRegister(ivRoutine(&acceptRoutine), "ACC", kIvConventionC);
  ZbMenuItem* sel = make(dialog_, kZbSelection, "Objects");
  ZbMenuItem* include = make(sel, kZbPushButton, "Include");
  ZbMenuItem* listing = make(sel, kZbPushButton, "List");
  include->cbkAcc = std::string("ACC");
  listing->cbkAcc = std::string("SHOW");
  WiDialogCreate(dialog_);
  WiDialogShow(dialog_);
  auto* s = zbKindPart<ZbSelectionItem>(sel);
  EXPECT_EQ(WiDialogDefaultId(h(dialog_)), wsControlId(h(include)));

  wsFakePress(h(listing));
  wsCheck();
  const Flushed* shown = lastOn(100);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->owner, h(sel));
  EXPECT_EQ(shown->text.rfind("Available values (selected values are shown in parentheses):\n", 0), 0u);
  EXPECT_NE(shown->text.find("(beta)"), std::string::npos);
  EXPECT_NE(shown->text.find("alpha"), std::string::npos);
  EXPECT_EQ(s->modified, 0);

  wsFakePress(h(include));
  wsCheck();
  EXPECT_EQ(s->modified, 1);
  // An update of the sensitive Selection clears the mark again.
  sel->ops.updateAndShow(sel);
  EXPECT_EQ(s->modified, 0);
}

TEST_F(WiListsTest, DoubleClicksPressTheDefaultOrFillTheRowField) {
  struct Case {
    int init;
    int ret;
    bool pressed;
  };
  const std::vector<Case> cases = {{0, 0, true}, {1, 0, false}, {1, 1, true}};
  for (const Case& c : cases) {
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* lb = listBox(kZbListBox, {"A", "B"});
    lb->init = c.init;
    zbKindPart<ZbListBoxItem>(lb)->ret = c.ret;
    ZbMenuItem* ok = make(dialog_, kZbPushButton, "OK");
    ok->cbkAcc = std::string("ACC");
    ok->setState = "Pressed";
    zbappstate().state = std::nullopt;
    WiDialogCreate(dialog_);
    WiDialogShow(dialog_);
    WiDialogSetDefault(h(dialog_), h(ok));
    const std::intptr_t w = (static_cast<std::intptr_t>(kWsNotifyDblClk) << 16) | wsControlId(h(lb));
    wsSendMessage(WsMessage{kWsMsgCommand, h(dialog_), w, h(lb)});
    EXPECT_EQ(zbappstate().state.has_value(), c.pressed) << "Init " << c.init << " Return " << c.ret;
  }
  // A PFListBox's double click hands the row's value to the row field.
  dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
  ZbMenuItem* pf = make(dialog_, kZbPFListBox, "Values");
  zbKindPart<ZbPFListBoxItem>(pf)->rowNames = {"Depth", "Period"};
  zbKindPart<ZbPFListBoxItem>(pf)->values = {"100", "8.5"};
  WiDialogCreate(dialog_);
  wsListSetCurrent(h(pf), 1);
  const std::intptr_t w = (static_cast<std::intptr_t>(kWsNotifyDblClk) << 16) | wsControlId(h(pf));
  wsSendMessage(WsMessage{kWsMsgCommand, h(dialog_), w, h(pf)});
  EXPECT_EQ(wsText(h(zbKindPart<ZbPFListBoxItem>(pf)->rowField)), "8.5");
}

void refuseSilently(std::string*, int& status) { status = 1; }

// An OK that the dialog's routine refuses without a word, with a one-choice
// list that offers entries but has none chosen: the dialog names the list
// in an error box owned by it and stays. A list with an entry chosen, one
// without entries and a multi-choice list are not named.
TEST_F(WiListsTest, ARefusedOkNamesAOneChoiceListWithNothingChosen) {
  IvRegister(ivRoutine(&refuseSilently), "REFUSE", kIvConventionC);
  struct Case {
    int kind;
    std::vector<std::string> alternatives;
    int chosen;  // -1: none
    bool named;
  };
  const std::vector<Case> cases = {
      {kZbListBox, {"COMMON"}, -1, true},
      {kZbListBox, {"BODY1", "COMMON"}, -1, true},
      {kZbListBox, {"COMMON"}, 0, false},
      {kZbListBox, {}, -1, false},
      {kZbMListBox, {"COMMON"}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.alternatives.size()) + " entries, kind " + std::to_string(c.kind) + ", chosen " +
                 std::to_string(c.chosen));
    gFlushed.clear();
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    ZbMenuItem* lb = listBox(c.kind, c.alternatives);
    ZbMenuItem* ok = make(dialog_, kZbPushButton, "OK");
    ok->cbkAcc = std::string("REFUSE");
    WiDialogCreate(dialog_);
    WiDialogShow(dialog_);
    if (c.chosen >= 0) wsListSetCurrent(h(lb), c.chosen);
    wsFakePress(h(ok));
    wsCheck();
    const Flushed* error = lastOn(102);
    if (c.named) {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->text, "No input to: Objects.\n");
      EXPECT_EQ(error->owner, static_cast<ZbWindow>(lb->controlWindow));
    } else {
      EXPECT_EQ(error, nullptr) << error->text;
    }
    EXPECT_TRUE(wsVisible(h(dialog_)));
  }
}

// The name chosen in the Name list, whose description ("values of" the
// name) an application's update routine shows.
std::string showDescription() {
  FixedText<8> name;
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  XSPTXT("Descr", "values of " + std::string(name.trimmed()), xs);
  return std::string(name.trimmed());
}

// An application's update routine for a dialog that changes a stored
// entry: opening the dialog empties its description; choosing an entry in
// the Name list (Init) shows that entry's description.
int gOpened = 0;  // NOLINT: plain callback target
void loadEntry(std::string* action, int& status) {
  status = 0;
  int xs = kXsOk;
  if (action->find("+Nam+Upd") != std::string::npos) {
    showDescription();
  } else {
    ++gOpened;
    XSPUND("Descr", xs);
  }
}

// A dialog opened again puts its own values into its fields, while its
// Name list still shows the entry chosen the last time: the dialog shows
// that entry's values, not its own, for whatever shows chosen it acts on.
// Opened with nothing chosen, it keeps its own.
TEST_F(WiListsTest, ADialogOpenedAgainShowsTheValuesOfTheEntryItShowsChosen) {
  IvRegister(ivRoutine(&loadEntry), "LOADER", kIvConventionC);
  dialog_->cbkUpd = std::string("LOADER");
  dialog_->actTxt = std::string("Cha+Ent");
  ZbMenuItem* names = listBox(kZbListBox, {"COS4", "COS6"});
  names->ident = list({"Name"});
  names->actTxt = std::string("+Nam");
  names->init = 1;
  ZbMenuItem* descr = make(dialog_, kZbInputField, "Description", 7);
  descr->ident = list({"Descr"});
  descr->appDef = 1;
  ZbMenuItemSetPos(descr, kZbAttrPosLab, 1, 9);
  gOpened = 0;
  ASSERT_EQ(WiDialogOpen(dialog_), 0);
  EXPECT_EQ(wsText(h(descr)), "");
  // COS6 chosen.
  choose(names, 1);
  EXPECT_EQ(wsText(h(descr)), "values of COS6");
  WiDialogClose(dialog_);
  // Opened again: COS6 is shown chosen, with its values.
  ASSERT_EQ(WiDialogOpen(dialog_), 0);
  EXPECT_EQ(gOpened, 2);
  EXPECT_EQ(wsListCurrent(h(names)), 1);
  EXPECT_EQ(wsText(h(descr)), "values of COS6");
}

// A Change dialog's routines: choosing an entry in the Name list (Init)
// shows its description and its value, which has more digits than a field
// shows; choosing a case in the Case list (Init) shows only the value of
// that case. The accept counts its calls and keeps what it was given.
int gStores = 0;          // NOLINT: plain callback target
std::string gStoredText;  // NOLINT
float gStoredValue = 0;   // NOLINT
void loadStored(std::string* action, int& status) {
  status = 0;
  int xs = kXsOk;
  if (action->find("+Nam+Upd") != std::string::npos) {
    XSPREA("Value", showDescription() == "COS4" ? 0.123456789f : 4.0f, xs);
  } else if (action->find("+Cas+Upd") != std::string::npos) {
    XSPREA("Value", 2.0f / 3.0f, xs);
  }
}
void storeShown(std::string*, int& status) {
  ++gStores;
  FixedText<40> text;
  int xs = kXsOk;
  XSGTXT("Descr", text.span(), xs);
  gStoredText = text.trimmed();
  XSGREA("Value", gStoredValue, xs);
  status = 0;
}

// In a dialog that changes a stored entry to the values it shows of it, an
// OK or Apply that finds every value as the program put it there does no
// command: the accept is not called, so nothing is stored again through
// texts that keep fewer digits than the entry. An edit is stored, also one
// made before another choice that reloads other values only; a value
// typed back as it was shown is none; with nothing chosen the accept is
// called, which refuses the OK.
TEST_F(WiListsTest, AnOkWithoutAnEditInAChangeDialogDoesNoCommand) {
  IvRegister(ivRoutine(&loadStored), "LOADSTORED", kIvConventionC);
  IvRegister(ivRoutine(&storeShown), "STORESHOWN", kIvConventionC);
  zbcbkcom().showsStoredValues = [](const ZbMenuItem* d) { return d != nullptr && d->actTxt == "Cha+Ent"; };
  struct Dialog {
    ZbMenuItem* names;
    ZbMenuItem* cases;
    ZbMenuItem* descr;
    ZbMenuItem* value;
    ZbMenuItem* ok;
    ZbMenuItem* apply;
  };
  auto build = [&] {
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    dialog_->cbkUpd = std::string("LOADSTORED");
    dialog_->actTxt = std::string("Cha+Ent");
    Dialog d{};
    d.names = listBox(kZbListBox, {"COS4", "COS6"});
    d.names->ident = list({"Name"});
    d.names->actTxt = std::string("+Nam");
    d.names->init = 1;
    d.cases = listBox(kZbListBox, {"A", "B"});
    d.cases->ident = list({"Case"});
    d.cases->actTxt = std::string("+Cas");
    d.cases->init = 1;
    ZbMenuItemSetPos(d.cases, kZbAttrPosLab, 20, 2);
    d.descr = make(dialog_, kZbInputField, "Description", kZbText);
    d.descr->ident = list({"Descr"});
    d.descr->appDef = 1;
    ZbMenuItemSetPos(d.descr, kZbAttrPosLab, 1, 9);
    d.value = make(dialog_, kZbInputField, "Value", kZbReal);
    d.value->ident = list({"Value"});
    d.value->appDef = 1;
    ZbMenuItemSetPos(d.value, kZbAttrPosLab, 1, 10);
    d.ok = make(dialog_, kZbPushButton, "OK");
    d.ok->cbkAcc = std::string("STORESHOWN");
    ZbMenuItemSetPos(d.ok, kZbAttrPosLab, 1, 12);
    d.apply = make(dialog_, kZbPushButton, "Apply");
    d.apply->cbkAcc = std::string("STORESHOWN");
    ZbMenuItemSetPos(d.apply, kZbAttrPosLab, 10, 12);
    return d;
  };
  auto type = [&](ZbMenuItem* field, const char* text) {
    wsFakeFocus(h(field));
    wsCheck();
    wsSetText(h(field), "");
    wsFakeText(h(field), text);
    wsCheck();
  };
  auto press = [&](ZbMenuItem* button) {
    wsFakePress(h(button));
    wsCheck();
  };
  struct Case {
    const char* what;
    std::function<void(const Dialog&)> steps;
    int stores;
    std::string text;  // what the last store got
    float value;
  };
  const std::vector<Case> cases = {
      {"nothing chosen, OK", [&](const Dialog& d) { press(d.ok); }, 1, "", 0.0f},
      {"COS4 chosen, OK", [&](const Dialog& d) { choose(d.names, 0), press(d.ok); }, 0, "", 0.0f},
      {"COS4 chosen, Apply twice", [&](const Dialog& d) { choose(d.names, 0), press(d.apply), press(d.apply); }, 0,
       "", 0.0f},
      {"COS4 chosen, the description typed, OK",
       [&](const Dialog& d) { choose(d.names, 0), type(d.descr, "mine"), press(d.ok); }, 1, "mine", 0.123456789f},
      {"COS4 chosen, the value typed, Apply, Apply again",
       [&](const Dialog& d) { choose(d.names, 0), type(d.value, "0.5"), press(d.apply), press(d.apply); }, 1,
       "values of COS4", 0.5f},
      {"the description typed, then COS6 chosen, OK",
       [&](const Dialog& d) { type(d.descr, "mine"), choose(d.names, 1), press(d.ok); }, 0, "", 0.0f},
      {"COS6 chosen, the description typed, then a case chosen that shows another value, OK",
       [&](const Dialog& d) { choose(d.names, 1), type(d.descr, "mine"), choose(d.cases, 1), press(d.ok); }, 1,
       "mine", 2.0f / 3.0f},
      {"COS6 chosen, its value typed as it was shown, OK",
       [&](const Dialog& d) { choose(d.names, 1), type(d.value, "4"), press(d.ok); }, 0, "", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Dialog d = build();
    ASSERT_EQ(WiDialogOpen(dialog_), 0);
    gStores = 0;
    gStoredText.clear();
    gStoredValue = 0.0f;
    c.steps(d);
    EXPECT_EQ(gStores, c.stores);
    EXPECT_EQ(gStoredText, c.text);
    EXPECT_EQ(gStoredValue, c.value);
    WiDialogClose(dialog_);
  }
  zbcbkcom().showsStoredValues = nullptr;
}

// The update of a dialog whose list offers an entry it cannot change (a
// built-in scatter diagram): choosing it is refused; choosing another
// shows that entry's description.
void loadChangeable(std::string* action, int& status) {
  status = 0;
  if (action->find("+Nam+Upd") == std::string::npos) return;
  FixedText<8> name;
  int xs = kXsOk;
  XSGTXT("Name", name.span(), xs);
  if (name.trimmed() == "KEL-NA") status = 1;
  else showDescription();
}

// A choice in a list whose update the program refuses is not taken: the
// list shows the entry chosen before, or none, and the dialog goes on
// showing that entry's values, never the refused entry chosen with the
// values of another.
TEST_F(WiListsTest, AChoiceTheProgramRefusesLeavesTheListAsItWas) {
  IvRegister(ivRoutine(&loadChangeable), "LOADCHANGEABLE", kIvConventionC);
  struct Case {
    int before;  // the row chosen first, -1: none
    int shown;
    std::string descr;
  };
  for (const Case& c : {Case{0, 0, "values of DIAG1"}, Case{-1, -1, ""}}) {
    SCOPED_TRACE("chosen before: " + std::to_string(c.before));
    dialog_ = make(mainWindow_, kZbDialogBox, "Dlg");
    dialog_->cbkUpd = std::string("LOADCHANGEABLE");
    dialog_->actTxt = std::string("Cha+WSt");
    ZbMenuItem* names = listBox(kZbListBox, {"DIAG1", "KEL-NA"});
    names->ident = list({"Name"});
    names->actTxt = std::string("+Nam");
    names->init = 1;
    ZbMenuItem* descr = make(dialog_, kZbInputField, "Description", kZbText);
    descr->ident = list({"Descr"});
    descr->appDef = 1;
    ZbMenuItemSetPos(descr, kZbAttrPosLab, 1, 9);
    ASSERT_EQ(WiDialogOpen(dialog_), 0);
    if (c.before >= 0) choose(names, c.before);
    choose(names, 1);
    EXPECT_EQ(wsListCurrent(h(names)), c.shown);
    EXPECT_EQ(wsText(h(descr)), c.descr);
    const MaybeText value = zbKindPart<ZbListBoxItem>(names)->value;
    EXPECT_EQ(value.value_or("-"), c.before >= 0 ? "DIAG1" : "-");
    WiDialogClose(dialog_);
  }
}

// ---- Picks -----------------------------------------------------------------------

int gOwnMessages = 0;  // NOLINT
long countingProc(const WsMessage& m) {
  if (m.code == kWsMsgLButtonUp || m.code == kWsMsgLButtonDown) ++gOwnMessages;
  return wsDefaultProc(m);
}

TEST_F(WiListsTest, AClickWithoutDraggingIsAPick) {
  IvRegister(ivRoutine(&pickRoutine), "PCK", kIvConventionC);
  ZbMenuItem* field = make(dialog_, kZbInputField, "Point", 7);
  field->cbkPck = std::string("PCK");
  WiDialogCreate(dialog_);
  const WsHandle pane = wsCreateWindow("Graphics", {0, 0, 400, 300}, countingProc);
  WiPickSubclassAdd(nullptr, pane);
  auto at = [](int x, int y) { return (static_cast<std::intptr_t>(y) << 16) | x; };
  struct Case {
    int pressX, pressY, pressKeys, releaseX, releaseY, releaseKeys;
    const char* picked;  // "" for none
  };
  const int both = kWsKeyFlagShift | kWsKeyFlagControl;
  const std::vector<Case> cases = {
      {100, 50, 0, 102, 48, 0, "102,252,None"},
      {100, 50, 0, 103, 50, 0, ""},
      {100, 50, 0, 98, 53, 0, ""},
      {100, 50, kWsKeyFlagShift, 100, 50, 0, ""},
      {100, 50, both, 100, 50, both, "100,250,Shift"},
      {10, 20, kWsKeyFlagControl, 11, 21, kWsKeyFlagControl, "11,279,Ctrl"},
  };
  for (const Case& c : cases) {
    ZbPickArmItem(field);
    gPicked.clear();
    gOwnMessages = 0;
    wsSendMessage(WsMessage{kWsMsgLButtonDown, pane, c.pressKeys, at(c.pressX, c.pressY)});
    wsSendMessage(WsMessage{kWsMsgLButtonUp, pane, c.releaseKeys, at(c.releaseX, c.releaseY)});
    EXPECT_EQ(gOwnMessages, 2) << "the window's own procedure sees every message";
    if (*c.picked == '\0') {
      EXPECT_TRUE(gPicked.empty()) << c.releaseX << "," << c.releaseY;
    } else {
      EXPECT_EQ(gPicked, std::vector<std::string>{c.picked});
    }
  }
  // Nothing armed: no pick.
  zbpickcom().armed = nullptr;
  gPicked.clear();
  wsSendMessage(WsMessage{kWsMsgLButtonDown, pane, 0, at(5, 5)});
  wsSendMessage(WsMessage{kWsMsgLButtonUp, pane, 0, at(5, 5)});
  EXPECT_TRUE(gPicked.empty());
}

std::vector<std::string> gHits;  // NOLINT
void hitRoutine(std::string*, int& status) {
  LxTextArray values;
  for (const std::string& h : gHits) values.emplace_back(h);
  ZbAiPutTvc("PickHitValue", values, static_cast<int>(values.size()));
  status = 0;
}

TEST_F(WiListsTest, APickedValueFillsTheArmedFieldAndIsAnnounced) {
  IvRegister(ivRoutine(&hitRoutine), "HIT", kIvConventionC);
  ZbMenuItem* field = make(dialog_, kZbInputField, "Point", 7);
  field->cbkPck = std::string("HIT");
  WiDialogCreate(dialog_);
  ZbPickArmItem(field);
  gHits = {"12.5"};
  ZbGraPointPicked(77, 1, 2, 1, 1);
  const Flushed* info = lastOn(100);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text, "Picked: 12.5\n");
  EXPECT_EQ(info->owner, kZbNoBox);
  EXPECT_EQ(zbKindPart<ZbInputFieldItem>(field)->value, MaybeText("12.5"));
}

// ---- Clipboard -------------------------------------------------------------------

TEST_F(WiListsTest, ClipboardActsOnTheLastEditControl) {
  const WsHandle win = wsCreateWindow("W", {0, 0, 300, 200}, nullptr);
  const WsHandle area = wsCreateControl(win, WsKind::TextArea, 1, "", {0, 0, 200, 100});
  const WsHandle input = wsCreateControl(win, WsKind::Input, 2, "", {0, 120, 200, 20});
  wsShow(win, true);
  wsSetText(area, "hello world");
  wsTextSetReadOnly(area, true);
  wsSetText(input, "abc");

  WiClipboardAction(kWiClipboardCopy);  // no target yet: nothing
  EXPECT_FALSE(wsClipboardHasText());
  WiClipboardTarget(area, nullptr);
  WiClipboardAction(kWiClipboardPaste);  // nothing on the clipboard
  EXPECT_EQ(wsText(area), "hello world");
  wsFakeUserSelect(area, 6, 11);
  WiClipboardAction(kWiClipboardCopy);
  EXPECT_EQ(wsClipboardText(), "world");
  // Read-only: cut copies only, paste changes nothing.
  wsFakeUserSelect(area, 0, 5);
  WiClipboardAction(kWiClipboardCut);
  EXPECT_EQ(wsClipboardText(), "hello");
  WiClipboardAction(kWiClipboardPaste);
  EXPECT_EQ(wsText(area), "hello world");

  WiClipboardTarget(input, nullptr);
  wsFakeUserSelect(input, 1, 2);
  WiClipboardAction(kWiClipboardPaste);
  EXPECT_EQ(wsText(input), "ahelloc");
  wsFakeUserSelect(input, 0, 1);
  WiClipboardAction(kWiClipboardCut);
  EXPECT_EQ(wsText(input), "helloc");
  EXPECT_EQ(wsClipboardText(), "a");
  // A hidden or disabled target takes nothing.
  wsEnable(input, false);
  WiClipboardAction(kWiClipboardPaste);
  EXPECT_EQ(wsText(input), "helloc");
  wsEnable(input, true);
  wsShow(input, false);
  WiClipboardAction(kWiClipboardPaste);
  EXPECT_EQ(wsText(input), "helloc");
  WiClipboardAction(99);
}

TEST_F(WiListsTest, MainWindowCopiesFromItsMessageAreaAndPastesNothingIntoIt) {
  wiMainReset();
  ASSERT_TRUE(wiMainWindowCreate("TEST"));
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  make(bar, kZbPushButton, "EXIT");
  zbappstate().menuBar = bar;
  ZbDialogReset(bar);
  WiMainWindowBuild(root_);
  wsShow(wimaincom().window, true);
  const WsHandle area = wimaincom().messageArea;
  WiMessageAreaAppend(std::string("first message"));
  const std::string before = wsText(area);
  wsFakeFocus(area);
  wsCheck();
  wsFakeUserSelect(area, 0, 5);
  wsFakePress(wimaincom().toolButtons.at(kWiIdCopy));
  wsCheck();
  EXPECT_EQ(wsClipboardText(), "first");
  wsFakePress(wimaincom().toolButtons.at(kWiIdPaste));
  wsCheck();
  EXPECT_EQ(wsText(area), before);
}

}  // namespace
}  // namespace liskavor
