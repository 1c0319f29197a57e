// Event registry, dialog windows and control views on the fake window
// system. Pixel figures are worked out by hand from the default layout
// units (character 7, line 21, text factor 0.6, border 3).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/tests/zbtree_fixture.h"
#include "ui/windows/tests/wiwindows_fixture.h"
#include "ui/windows/wicontrols.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpers.h"
#include "ui/wiviews.h"
#include "foundation/invokr.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"

namespace liskavor {
namespace {

class WiViewsTest : public WiWindowsTest {
 protected:
  ZbMenuItem* dialog(NullableText label = "Dlg", std::optional<ZbPos> posGlob = std::nullopt) {
    ZbMenuItem* d = make(mainWindow_, kZbDialogBox, label);
    zbKindPart<ZbDialogBoxItem>(d)->posGlob = posGlob;
    return d;
  }
  static WsHandle h(const ZbMenuItem* item) { return static_cast<WsHandle>(item->controlWindow); }
  // A control's rectangle in its dialog's client area.
  static WsRect at(const ZbMenuItem* item) { return wsRect(h(item)); }
};

// ---- Layout ----------------------------------------------------------------------

TEST_F(WiViewsTest, ControlsStandWhereTheirUnitsPutThem) {
  ZbMenuItem* d = dialog();
  ZbMenuItem* name = make(d, kZbInputField, "Name", 1);
  ZbMenuItemSetPos(name, kZbAttrPosLab, 1, 2);
  ZbMenuItemSetWidth(name, 10);
  ZbMenuItem* placed = make(d, kZbInputField, "Placed", 2);
  ZbMenuItemSetPos(placed, kZbAttrPosInp, 20, 4);
  ZbMenuItem* box = make(d, kZbRadioBox, "Box");
  ZbMenuItemSetPos(box, kZbAttrPosLab, 1, 5);
  ZbMenuItemSetPos(box, kZbAttrPosInp, 3, 2);
  std::vector<ZbMenuItem*> radios;
  for (const char* l : {"A", "B", "Third"}) radios.push_back(make(box, kZbRadioButton, l));
  ZbMenuItem* fb = make(d, kZbFinalButtons);
  ZbMenuItemSetPos(fb, kZbAttrPosLab, 1, 1);
  ZbMenuItem* ok = make(fb, kZbPushButton, "OK");
  ZbMenuItem* cancel = make(fb, kZbPushButton, "Cancel");
  ZbMenuItem* check = make(d, kZbToggleButton, "Check");
  ZbMenuItemSetPos(check, kZbAttrPosLab, 2, 7);
  WiDialogCreate(d);

  EXPECT_NEAR(wiRadioButtonPos(radios[2]).y, 3.85, 1e-6);
  struct Case {
    const char* what;
    const ZbMenuItem* item;
    WsRect want;
  };
  const std::vector<Case> cases = {
      // 10 x 7 + 2 x 3 = 76 wide, trunc(21 x 0.6 + 6) = 18 high; label of 4 + 3 columns.
      {"field Name", name, {56, 42, 76, 18}},
      {"field with PosInp, Width 20", placed, {140, 84, 146, 18}},
      {"radio 1 at y 1.95", radios[0], {21, 40, 7 + 21, 21}},
      {"radio 3 at y 3.85", radios[2], {21, 80, 35 + 21, 21}},
      // PosInp (1, 1.2): "OK" at 1, "Cancel" at 1 + 2 + 6 = 9.
      {"OK", ok, {7, 25, 2 * 7 + 10, 21}},
      {"Cancel", cancel, {63, 25, 6 * 7 + 10, 21}},
      {"check box", check, {14, 147, 5 * 7 + 21, 21}},
  };
  for (const Case& c : cases) {
    WsRect got = at(c.item);
    // Labels may measure wider than their columns in the fake's font:
    // positions and heights are exact, widths at least the columns.
    EXPECT_EQ(got.x, c.want.x) << c.what;
    EXPECT_EQ(got.y, c.want.y) << c.what;
    EXPECT_EQ(got.h, c.want.h) << c.what;
    if (c.item->kind == kZbInputField || c.item->kind == kZbPushButton)
      EXPECT_EQ(got.w, c.want.w) << c.what;
    else
      EXPECT_GE(got.w, c.want.w) << c.what;
  }
}

// A push button whose Bitmap list names one of the program's pictures
// takes the picture's size (24 x 22 for the DISPLAY dialogs' tool buttons)
// and shows it instead of its label, the insensitive picture while it is
// insensitive; a Bitmap list the program has no picture for leaves a text
// button of the label's width.
TEST_F(WiViewsTest, PushButtonsShowThePicturesOfTheirBitmapList) {
  ZbMenuItem* d = dialog();
  ZbMenuItem* pictured = make(d, kZbPushButton, "Company");
  pictured->bitmap = LxTextList(LxListNodeNewText("StCmp"));
  ZbMenuItemSetPos(pictured, kZbAttrPosLab, 2, 1);
  ZbMenuItem* plain = make(d, kZbPushButton, "Other");
  plain->bitmap = LxTextList(LxListNodeNewText("NoSuchPicture"));
  ZbMenuItemSetPos(plain, kZbAttrPosLab, 8, 1);
  WiDialogCreate(d);
  WiDialogShow(d);
  EXPECT_EQ(at(pictured), (WsRect{14, 21, 24, 22}));
  EXPECT_EQ(wsLabel(h(pictured)), "");
  WsRect where;
  const int normal = wsShownBitmap(h(pictured), where);
  EXPECT_NE(normal, 0);
  EXPECT_EQ(where, (WsRect{0, 0, 24, 22}));
  EXPECT_EQ(at(plain), (WsRect{56, 21, 5 * 7 + 10, 21}));
  EXPECT_EQ(wsLabel(h(plain)), "Other");
  EXPECT_EQ(wsShownBitmap(h(plain), where), 0);

  pictured->disabled = 1;
  pictured->ops.updateAndShow(pictured);
  const int insensitive = wsShownBitmap(h(pictured), where);
  EXPECT_NE(insensitive, 0);
  EXPECT_NE(insensitive, normal);
  pictured->disabled = 0;
  pictured->ops.updateAndShow(pictured);
  EXPECT_EQ(wsShownBitmap(h(pictured), where), normal);
}

TEST_F(WiViewsTest, DialogPlacedFittedAndKeptOnTheDesktop) {
  struct Case {
    std::optional<ZbPos> posGlob;
    int x;
    int y;
  };
  // Without PosGlob: 50 dialog units of 7/4 and 12.6/8 pixels from the
  // main window's client origin.
  const std::vector<Case> cases = {{std::nullopt, 87, 78}, {ZbPos{100, 200}, 100, 200}};
  for (const Case& c : cases) {
    ZbMenuItem* d = dialog("D", c.posGlob);
    WiDialogCreate(d);
    const WsRect r = wsRect(h(d));
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
  }
  // Sticking out at the right and bottom: moved back onto the 1280 x 1024 desktop.
  ZbMenuItem* far = dialog("Far", ZbPos{1250, 1000});
  ZbMenuItem* wide = make(far, kZbInputField, "Wide", 7);
  ZbMenuItemSetPos(wide, kZbAttrPosLab, 1, 1);
  ZbMenuItemSetWidth(wide, 40);
  WiDialogCreate(far);
  WiDialogShow(far);
  const WsRect r = wsRect(h(far));
  EXPECT_LE(r.x + r.w, 1280);
  EXPECT_LE(r.y + r.h, 1024);
  EXPECT_GE(r.x, 0);

  // The shown dialog ends 3 + 3 + 7 = 13 right of and 21 + 6 = 27 below its
  // outermost control, and shrinks when that control is hidden.
  ZbMenuItem* d = dialog("Fit", ZbPos{10, 10});
  ZbMenuItem* a = make(d, kZbInputField, "A", 7);
  ZbMenuItemSetPos(a, kZbAttrPosLab, 1, 1);
  ZbMenuItem* b = make(d, kZbPushButton, "Far button");
  ZbMenuItemSetPos(b, kZbAttrPosLab, 30, 8);
  WiDialogCreate(d);
  WiDialogShow(d);
  WsRect dr = wsScreenRectOf(h(d));
  WsRect br = wsScreenRectOf(h(b));
  EXPECT_EQ(dr.x + dr.w, br.x + br.w + 13);
  EXPECT_EQ(dr.y + dr.h, br.y + br.h + 27);
  EXPECT_TRUE(wsVisible(h(d)));
  b->obsolete = 1;  // no longer active: hidden by the next show
  WiDialogShow(d);
  dr = wsScreenRectOf(h(d));
  const WsRect ar = wsScreenRectOf(h(a));
  const WsRect lr = wsScreenRectOf(static_cast<WsHandle>(a->labelWindow));  // a line high, below the field's end
  EXPECT_FALSE(wsVisible(h(b)));
  EXPECT_EQ(dr.x + dr.w, ar.x + ar.w + 13);
  EXPECT_EQ(dr.y + dr.h, std::max(ar.y + ar.h, lr.y + lr.h) + 27);
}

// Controls the application hides at the top or the bottom of a dialog
// leave no empty band: with the top one hidden, the controls shown stand
// higher by the band (5 rows of 21 pixels); with the one above the last
// row hidden, the last row stands as far below the controls shown above
// it (63 pixels) as it stood below the hidden one. The dialog ends 27
// below the last row, and every control is back at its own place once
// the hidden ones show again.
TEST_F(WiViewsTest, HiddenControlsAtTheTopOrBottomLeaveNoEmptyBand) {
  ZbMenuItem* d = dialog("Band", ZbPos{10, 10});
  ZbMenuItem* top = make(d, kZbPushButton, "Top");
  ZbMenuItemSetPos(top, kZbAttrPosLab, 1, 0.5);
  ZbMenuItem* mid = make(d, kZbPushButton, "Middle");
  ZbMenuItemSetPos(mid, kZbAttrPosLab, 1, 5.5);
  ZbMenuItem* low = make(d, kZbPushButton, "Low");
  ZbMenuItemSetPos(low, kZbAttrPosLab, 12, 8);
  ZbMenuItem* ok = make(d, kZbPushButton, "OK");
  ZbMenuItemSetPos(ok, kZbAttrPosLab, 1, 12);
  ZbMenuItem* cancel = make(d, kZbPushButton, "Cancel");
  ZbMenuItemSetPos(cancel, kZbAttrPosLab, 8, 12);
  WiDialogCreate(d);
  struct Shown {
    bool topShown;
    bool lowShown;
    int midY;
    int lowY;
    int lastRowY;
  };
  // Rows 0.5, 5.5, 8 and 12 are 10, 115, 168 and 252 pixels down; Middle
  // ends at 136, Low at 189.
  const std::vector<Shown> cases = {
      {true, true, 115, 168, 252},   {false, true, 10, 63, 147}, {true, false, 115, 168, 136 + 63},
      {false, false, 10, 63, 31 + 63}, {true, true, 115, 168, 252},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(std::string(c.topShown ? "top shown" : "top hidden") + (c.lowShown ? ", low shown" : ", low hidden"));
    top->obsolete = c.topShown ? 0 : 1;
    low->obsolete = c.lowShown ? 0 : 1;
    WiDialogShow(d);
    EXPECT_EQ(wsVisible(h(top)), c.topShown);
    EXPECT_EQ(wsVisible(h(low)), c.lowShown);
    EXPECT_EQ(at(mid).y, c.midY);
    if (c.lowShown) {
      EXPECT_EQ(at(low).y, c.lowY);
    }
    EXPECT_EQ(at(ok).y, c.lastRowY);
    EXPECT_EQ(at(cancel).y, c.lastRowY);
    if (c.topShown) {
      EXPECT_EQ(at(top).y, 10);
    }
    EXPECT_EQ(wsRect(h(d)).h, c.lastRowY + at(ok).h + 27);
  }
}

// A drop-down list opens its list over the dialog's edge as need be: the
// dialog ends 27 below the closed list (a line of its font and its frame),
// not below the room its six entries take open.
TEST_F(WiViewsTest, ADialogEndsBelowAClosedDropDownList) {
  ZbMenuItem* d = dialog("Drop", ZbPos{10, 10});
  ZbMenuItem* kind = make(d, kZbOptionMenu, "Kind");
  ZbMenuItemSetPos(kind, kZbAttrPosLab, 1, 1);
  for (const char* l : {"One", "Two", "Three", "Four", "Five", "Six"}) make(kind, kZbOptionButton, l);
  WiDialogCreate(d);
  WiDialogShow(d);
  const WsHandle list = h(kind);
  const int closed = wsComboClosedHeight(wsFontOf(list));
  ASSERT_GT(at(kind).h, closed + 27);
  const WsRect dr = wsScreenRectOf(h(d));
  const WsRect lr = wsScreenRectOf(list);
  EXPECT_EQ(dr.y + dr.h, lr.y + closed + 27);
}

// A dialog is wide enough for the window manager to show its whole title
// beside its icon and buttons: the fake draws an 11-pixel face 7 pixels a
// character, so a title of 31 characters needs 217 + 120 pixels; a dialog
// whose controls need more keeps their width.
TEST_F(WiViewsTest, ADialogIsWideEnoughForItsTitle) {
  struct Case {
    const char* title;
    double buttonX;
    int width;
  };
  // The button " OK " (4 characters) at column 1 ends at 7 + 28 + 10; at
  // column 60 it ends at 420 + 38.
  for (const Case& c : {Case{"Read Hydrodynamic Response File", 1, 337}, Case{"Short", 60, 0}}) {
    ZbMenuItem* d = dialog(c.title, ZbPos{10, 10});
    ZbMenuItem* ok = make(d, kZbPushButton, " OK ");
    ZbMenuItemSetPos(ok, kZbAttrPosLab, c.buttonX, 1);
    WiDialogCreate(d);
    WiDialogShow(d);
    const int controls = at(ok).x + at(ok).w + 13;
    EXPECT_EQ(wsRect(h(d)).w, c.width > 0 ? c.width : controls) << c.title;
    EXPECT_GT(wsRect(h(d)).w, controls - 1);
  }
}

// ---- Registry ----------------------------------------------------------------------

int gFired[10];
void count1(ZbMenuItem*) { ++gFired[1]; }
void count2(ZbMenuItem*) { ++gFired[2]; }
void countType(ZbMenuItem*) { ++gFired[WiEventCurrent().type]; }
void setsHandled(ZbMenuItem*) { WiEventSetHandled(7); }

TEST_F(WiViewsTest, RegistryReplacesInPlaceAndFiresByNotification) {
  std::fill(std::begin(gFired), std::end(gFired), 0);
  ZbMenuItem* d = dialog();
  WiDialogCreate(d);
  ZbMenuItem* button = make(d, kZbLabel, "b");  // a plain item carrying controls of our own
  ZbMenuItem* other = make(d, kZbLabel, "o");
  button->controlWindow = wsCreateControl(h(d), WsKind::Button, 501, "B", {0, 0, 40, 20});
  other->controlWindow = wsCreateControl(h(d), WsKind::Button, 502, "O", {0, 30, 40, 20});

  WiEventRegister(d, button, kWiEventClick, count2);
  WiEventRegister(d, other, kWiEventClick, count2);
  WiEventRegister(d, button, kWiEventClick, count1);
  auto& recs = wieventcom().records;
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].item, button);
  EXPECT_EQ(recs[0].handler, &count1);
  EXPECT_EQ(recs[0].window, h(d));

  wsFakePress(h(button));
  wsFakeFocus(h(other));  // a button gaining the focus clicks nothing
  wsCheck();
  EXPECT_EQ(gFired[1], 1);
  EXPECT_EQ(gFired[2], 0);

  // Notifications by kind: an OptionMenu fires type 6 on 9, a list on 1.
  ZbMenuItem* option = make(d, kZbOptionMenu, "opt");
  ZbMenuItem* list = make(d, kZbLabel, "list");
  option->controlWindow = wsCreateControl(h(d), WsKind::Combo, 503, "", {0, 60, 40, 20});
  list->controlWindow = wsCreateControl(h(d), WsKind::List, 504, "", {0, 90, 40, 60});
  for (ZbMenuItem* it : {option, list}) WiEventRegister(d, it, kWiEventSelChange, countType);
  auto command = [&](ZbMenuItem* it, int notification) {
    const std::intptr_t w = (static_cast<std::intptr_t>(notification) << 16) | wsControlId(h(it));
    return WiEventDispatch(h(d), kWsMsgCommand, w, h(it));
  };
  struct Case {
    ZbMenuItem* item;
    int notification;
    long result;
  };
  const std::vector<Case> cases = {{option, 9, 1}, {option, 1, 0}, {list, 1, 1}, {list, 9, 0}, {list, 2, 0}};
  for (const Case& c : cases) EXPECT_EQ(command(c.item, c.notification), c.result) << c.notification;
  EXPECT_EQ(gFired[6], 2);

  WiEventRegister(d, list, kWiEventDoubleClick, setsHandled);
  EXPECT_EQ(command(list, 2), 7);
  EXPECT_EQ(WiEventDispatch(main_, kWsMsgCommand, 0, h(button)), 0);  // another window: nothing
  WiEventRegister(d, button, kWiEventClick, nullptr);
  EXPECT_EQ(recs.size(), 4u);
}

TEST_F(WiViewsTest, KeysOfAFieldReachItsHandlersThroughTheDialog) {
  std::fill(std::begin(gFired), std::end(gFired), 0);
  ZbMenuItem* d = dialog();
  ZbMenuItem* f = make(d, kZbInputField, "F", 1);
  WiDialogCreate(d);
  ASSERT_NE(h(f), kWsNone);
  // Replace the field's own handlers by counters.
  for (int type : {kWiEventHelpKey, kWiEventReturnKey, kWiEventFocusGained, kWiEventFocusLost})
    WiEventRegister(d, f, type, countType);
  wsFakeFocus(h(f));
  wsFakeKey(h(f), kWiKeyF1);
  wsFakeKey(h(f), kWsKeyReturn);
  wsFakeKey(h(f), 'A');  // not caught
  wsCheck();
  EXPECT_EQ(gFired[kWiEventFocusGained], 1);
  EXPECT_EQ(gFired[kWiEventHelpKey], 1);
  EXPECT_EQ(gFired[kWiEventReturnKey], 1);
  EXPECT_EQ(gFired[kWiEventFocusLost], 0);
}

// ---- Fields ------------------------------------------------------------------------

TEST_F(WiViewsTest, FieldCommitReportsRefusalsOnReturnOnly) {
  ZbMenuItem* d = dialog();
  ZbMenuItem* f = make(d, kZbInputField, "Count", 1);
  ZbMenuItem* g = make(d, kZbInputField, "Other", 1);
  WiDialogCreate(d);
  WiDialogShow(d);
  auto& com = wicontrolscom();

  // Typed, emptied and left: the refusal of the empty text is not reported.
  wsFakeFocus(h(f));
  wsFakeText(h(f), "12");
  wsFakeText(h(f), "");
  wsFakeFocus(h(g));
  wsCheck();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(com.lastReportOwner, kWsNone);

  // Return on the empty field: the refusal in a box owned by the field,
  // which keeps the focus, and the field-error flag set.
  wsFakeFocus(h(f));
  wsFakeText(h(f), "3");
  wsFakeText(h(f), " ");
  wsFakeKey(h(f), kWsKeyReturn);
  wsCheck();
  EXPECT_NE(err(), "");
  EXPECT_EQ(com.lastReportOwner, h(f));
  EXPECT_EQ(wsFocused(), h(f));
  EXPECT_TRUE(com.fieldError);
  // A text change clears the flag.
  wsFakeText(h(f), "4");
  wsCheck();
  EXPECT_FALSE(com.fieldError);
}

TEST_F(WiViewsTest, FieldActivatesGoodAndTooLongTexts) {
  struct Case {
    int valueType;
    int length;
    const char* typed;
    bool activated;
    bool error;
  };
  const std::vector<Case> cases = {
      {1, 80, "42", true, false},     // good
      {1, 80, "4x2", false, true},    // wrong form: refused, flag set
      {7, 3, "abcdef", true, false},  // too long: still activated (the core cuts it)
  };
  for (const Case& c : cases) {
    zbappstate().state = std::nullopt;
    wicontrolscom().fieldError = false;
    ZbMenuItem* d = dialog();
    ZbMenuItem* f = make(d, kZbInputField, "V", c.valueType);
    ZbMenuItemSetLength(f, c.length);
    f->setState = "Activated";  // activation sets the program state
    WiDialogCreate(d);
    WiDialogShow(d);
    wsFakeFocus(h(f));
    wsFakeText(h(f), c.typed);
    wsFakeKey(h(f), kWsKeyReturn);
    wsCheck();
    EXPECT_EQ(zbappstate().state.has_value(), c.activated) << c.typed;
    EXPECT_EQ(wicontrolscom().fieldError, c.error) << c.typed;
    err();
  }
}

TEST_F(WiViewsTest, BrowseButtonBuildsTheFileDialogFromTheTypeList) {
  struct Case {
    std::vector<const char*> types;
    const char* answer;
    std::string wantLog;
    std::string wantText;
  };
  // The chooser checks that the path exists: answers lie in a scratch folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wiviews_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"session.jnl", "a.b"}) std::ofstream(dir / name) << "x";
  const std::string folder = dir.string();
  const std::vector<Case> cases = {
      // OLD: must exist; the one pattern gives the default extension "jnl".
      {{"OLD", "*.jnl"}, "session", "filters 1 index 1 dir '", folder + "/session.jnl"},
      {{"*.jnl"}, "a.b", "filters 1 index 1", folder + "/a.b"},
      {{"*.dat", "Data files", "*.*", "All"}, "y", "filters 2 index 1", folder + "/y.dat"},
  };
  for (const Case& c : cases) {
    ZbMenuItem* d = dialog();
    ZbMenuItem* f = make(d, kZbInputField, "File", 5);
    f->select = 1;
    auto* fi = zbKindPart<ZbInputFieldItem>(f);
    LxTextNode* last = nullptr;
    for (const char* t : c.types) last = last == nullptr ? LxListNodeNewText(t) : LxListInsertAfter(last, t);
    fi->type = LxTextList(LxListFirst(last));
    WiDialogCreate(d);
    ZbMenuItem* browse = wicontrolscom().fields[f].browse;
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(wsLabel(h(browse)), "...");
    EXPECT_EQ(wsTooltip(h(browse)), "Browse for file");
    wsFakeClearLog();
    wsFakeAnswer(folder + "/" + c.answer);
    wsFakePress(h(browse));
    wsCheck();
    std::string log;
    for (const std::string& l : wsFakeLog())
      if (l.rfind("choose-file", 0) == 0) log = l;
    EXPECT_NE(log.find(c.wantLog), std::string::npos) << log;
    const bool old = std::string(c.types[0]) == "OLD";
    EXPECT_NE(log.find(old ? "must 1" : "must 0"), std::string::npos) << log;
    EXPECT_EQ(wsText(h(f)), c.wantText);
  }
  std::filesystem::remove_all(dir);
}

// A cancelled chooser gives nothing to put in the field: the text the user
// typed stays, and nothing is taken for a change of it.
TEST_F(WiViewsTest, ACancelledChooserLeavesTheFieldAsItWas) {
  struct Case {
    int valueType;
    const char* tip;
  };
  for (const Case& c : {Case{kZbFilename, "Browse for file"}, Case{kZbDirname, "Browse for directory"}}) {
    SCOPED_TRACE(c.tip);
    ZbMenuItem* d = dialog();
    ZbMenuItem* f = make(d, kZbInputField, "Where", c.valueType);
    f->select = 1;
    WiDialogCreate(d);
    ZbMenuItem* browse = wicontrolscom().fields[f].browse;
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(wsTooltip(h(browse)), c.tip);
    wsFakeFocus(h(f));
    wsFakeText(h(f), "typed/by/hand");
    wsCheck();
    wicontrolscom().fields[f].changed = false;
    wsFakeAnswer(std::nullopt);
    wsFakePress(h(browse));
    wsCheck();
    EXPECT_EQ(wsText(h(f)), "typed/by/hand");
    EXPECT_FALSE(wicontrolscom().fields[f].changed);
  }
}

// ---- Dialogs -------------------------------------------------------------------------

TEST_F(WiViewsTest, OpenListAttachedDialogsAndSubtreeDisable) {
  ZbMenuItem* d = dialog("Parent", ZbPos{20, 20});
  ZbMenuItem* before = make(d, kZbPushButton, "Before");
  ZbMenuItemSetPos(before, kZbAttrPosLab, 1, 1);
  ZbMenuItem* att = make(d, kZbAttDialogBox, "Att");
  ZbMenuItem* close = make(att, kZbPushButton, "Close");
  ZbMenuItemSetPos(close, kZbAttrPosLab, 1, 3);
  ZbMenuItemSetDelete(close, 1);
  ZbMenuItem* after = make(d, kZbPushButton, "After");
  ZbMenuItemSetPos(after, kZbAttrPosLab, 1, 5);

  EXPECT_EQ(WiDialogOpen(d), 0);
  EXPECT_EQ(WiDialogOpen(d), 0);
  EXPECT_EQ(widialogcom().open.size(), 1u);
  EXPECT_EQ(WiDialogOpen(before), 0);  // not a dialog: nothing
  EXPECT_TRUE(wsVisible(h(d)));       // the activation showed it

  // The first nested dialog stops the walk: "After" stays enabled.
  WiSubtreeDisable(d);
  EXPECT_EQ(before->disabled, 1);
  EXPECT_FALSE(wsEnabled(h(before)));
  EXPECT_EQ(after->disabled, 0);
  EXPECT_TRUE(wsEnabled(h(after)));
  WiSubtreeEnable(d);
  EXPECT_EQ(before->disabled, 0);
  EXPECT_TRUE(wsEnabled(h(before)));

  EXPECT_EQ(WiAttDialogOpen(att), 0);
  EXPECT_FALSE(wsEnabled(h(before)));
  EXPECT_TRUE(wsVisible(h(close)));
  EXPECT_TRUE(wsEnabled(h(close)));
  // Its Delete button closes the attached dialog only.
  wsFakePress(h(close));
  wsCheck();
  EXPECT_TRUE(wsVisible(h(d)));
  EXPECT_EQ(widialogcom().open.size(), 1u);
  EXPECT_TRUE(wsEnabled(h(before)));
  EXPECT_EQ(before->disabled, 0);
  EXPECT_TRUE(wsVisible(h(before)));
  // Closing from the dialog itself hides it and takes it off the list.
  WiDialogClose(before);
  EXPECT_FALSE(wsVisible(h(d)));
  EXPECT_TRUE(widialogcom().open.empty());
  WiDialogOpen(d);
  EXPECT_EQ(widialogcom().open.size(), 1u);
}

void asksForSecond(std::string* /*action*/, int& status) {
  int st = 0;
  XSPTXT("OpenDialog", "SECOND", st);
  status = 0;
}

TEST_F(WiViewsTest, ACallbackOpensTheDialogItAsksFor) {
  ivRegistryReset();
  IvRegister(ivRoutine(&asksForSecond), "ASKS", kIvConventionC);
  ZbMenuItem* first = dialog("First");
  ZbMenuItem* go = make(first, kZbPushButton, "Go");
  go->cbkAcc = "ASKS";
  ZbMenuItem* second = dialog("Second");
  ZbDialogNameSet("SECOND", second);
  WiDialogOpen(first);
  ASSERT_EQ(second->controlWindow, 0);
  wsFakePress(h(go));
  wsCheck();
  ASSERT_NE(second->controlWindow, 0);
  EXPECT_TRUE(wsVisible(h(second)));
  EXPECT_EQ(widialogcom().open.size(), 2u);
}

TEST_F(WiViewsTest, DefaultButtonTakesReturn) {
  ZbMenuItem* d = dialog();
  ZbMenuItem* ok = make(d, kZbPushButton, "OK");
  ZbMenuItemSetReturn(ok, 1);
  ok->setState = "Pressed";
  ZbMenuItem* f = make(d, kZbInputField, "F", 7);
  ZbMenuItemSetPos(f, kZbAttrPosLab, 1, 3);
  WiDialogCreate(d);
  WiDialogShow(d);
  EXPECT_EQ(WiDialogDefaultId(h(d)), wsControlId(h(ok)));
  wsFakeFocus(h(f));
  wsFakeKey(h(f), kWsKeyReturn);
  wsCheck();
  ASSERT_TRUE(zbappstate().state.has_value());
  EXPECT_EQ(*zbappstate().state, "Pressed");
}

TEST_F(WiViewsTest, PullDownEntriesGrayAndComeBackInPlace) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* pd = make(bar, kZbPullDown, "File");
  ZbMenuItem* a = make(pd, kZbPushButton, "Open");
  ZbMenuItem* b = make(pd, kZbPushButton, "Save");
  ZbMenuItem* c = make(pd, kZbPushButton, "Quit");
  (void)a;
  (void)c;
  bar->ops.createWindow(bar);
  auto labels = [&] {
    std::string s;
    for (const WiMenuEntry& e : wiMenuEntries(pd)) s += e.label + (e.enabled ? "" : "(gray)") + ";";
    return s;
  };
  EXPECT_EQ(labels(), "Open;Save;Quit;");
  ASSERT_EQ(wiMenuEntries(bar).size(), 1u);
  EXPECT_TRUE(wiMenuEntries(bar)[0].popup);
  b->disabled = 1;
  pd->ops.updateAndShow(pd);
  EXPECT_EQ(labels(), "Open;Save(gray);Quit;");
  b->disabled = 0;
  b->obsolete = 1;
  pd->ops.updateAndShow(pd);
  EXPECT_EQ(labels(), "Open;Quit;");
  EXPECT_EQ(b->controlWindow, 0);
  b->obsolete = 0;
  pd->ops.updateAndShow(pd);
  EXPECT_EQ(labels(), "Open;Save;Quit;");
  // A chosen entry presses its button.
  b->setState = "Saved";
  wiMenuCommand(static_cast<int>(b->controlWindow));
  ASSERT_TRUE(zbappstate().state.has_value());
  EXPECT_EQ(*zbappstate().state, "Saved");
}

int gPullDownRefreshes = 0;
ZbMenuItem* gComesBack = nullptr;
void refreshBringsBack(std::string*, int& status) {
  ++gPullDownRefreshes;
  gComesBack->obsolete = 0;
  status = 0;
}

// The menus in a menu-bar widget: grayed, removed and checked entries, a
// line between entries; a pressed title refreshes its PullDown before its
// menu opens, and a chosen entry is pressed.
TEST_F(WiViewsTest, MenuBarWidgetFollowsItsPullDowns) {
  IvRegister(ivRoutine(&refreshBringsBack), "REFRESH", kIvConventionC);
  const WsHandle frame = wsCreateWindow("Frame", {0, 0, 900, 700},
                                        [](const WsMessage& m) { return wiMenuMessage(m) != 0 ? 1L : wsDefaultProc(m); });
  const WsHandle barWidget = wsCreateControl(frame, WsKind::MenuBar, 0, "", {0, 0, 900, 25});
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* file = make(bar, kZbPullDown, "File");
  ZbMenuItem* open = make(file, kZbPushButton, "Open");
  ZbMenuItem* gone = make(file, kZbPushButton, "Gone");
  make(file, kZbSeparator);
  ZbMenuItem* wrap = make(file, kZbToggleButton, "Wrap");
  ZbMenuItem* view = make(bar, kZbPullDown, "View");
  ZbMenuItem* zoom = make(view, kZbPushButton, "Zoom");
  file->cbkUpd = std::string("REFRESH");
  gComesBack = gone;
  gone->obsolete = 1;
  open->disabled = 1;
  zbKindPart<ZbToggleButtonItem>(wrap)->state = 1;
  bar->ops.createWindow(bar);
  bar->ops.updateAndShow(bar);
  wiMenuBarAttach(bar, barWidget);
  EXPECT_EQ(wsShownMenu(barWidget), (std::vector<std::string>{"File", "File/Open (gray)", "-", "File/Wrap [x]",
                                                               "View", "View/Zoom"}));
  // Pressing "View" refreshes File too (the toolkit opens File's menu
  // when the pointer moves there, without a word): "Gone" is back at its
  // place before any menu opens; pressing "File" refreshes it again.
  wsFakeMenuPick(barWidget, 1, 0);
  EXPECT_EQ(gPullDownRefreshes, 1);
  EXPECT_EQ(wsShownMenu(barWidget), (std::vector<std::string>{"File", "File/Open (gray)", "File/Gone", "-",
                                                               "File/Wrap [x]", "View", "View/Zoom"}));
  wsFakeMenuPick(barWidget, 0, 0);
  EXPECT_EQ(gPullDownRefreshes, 2);
  // A grayed entry cannot be chosen; an enabled one is pressed.
  open->setState = "Opened";
  wsFakeMenuPick(barWidget, 0, static_cast<int>(open->controlWindow));
  EXPECT_FALSE(zbappstate().state.has_value() && *zbappstate().state == "Opened");
  zoom->setState = "Zoomed";
  wsFakeMenuPick(barWidget, 1, static_cast<int>(zoom->controlWindow));
  ASSERT_TRUE(zbappstate().state.has_value());
  EXPECT_EQ(*zbappstate().state, "Zoomed");
  // A menu toggle chosen flips its check mark.
  wsFakeMenuPick(barWidget, 0, static_cast<int>(wrap->controlWindow));
  EXPECT_EQ(wsShownMenu(barWidget).back(), "View/Zoom");
  EXPECT_EQ(wsShownMenu(barWidget)[4], "File/Wrap");
}

// An entry that needs a flag set (IfFlag, here what the model holds) shows
// the flag's state in every menu of the bar, nested menus too, whichever
// title is pressed: the toolkit opens the other titles' menus as the
// pointer or the arrow keys reach them, without a word. The flag is set
// after the bar was made, as a model's lists are filled after the main
// window is built.
TEST_F(WiViewsTest, EveryMenuOfTheBarFollowsTheFlagsWhicheverTitleIsPressed) {
  const WsHandle frame = wsCreateWindow("Frame", {0, 0, 900, 700},
                                        [](const WsMessage& m) { return wiMenuMessage(m) != 0 ? 1L : wsDefaultProc(m); });
  const WsHandle barWidget = wsCreateControl(frame, WsKind::MenuBar, 0, "", {0, 0, 900, 25});
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  make(make(bar, kZbPullDown, "File"), kZbPushButton, "Exit");
  setList(make(make(bar, kZbPullDown, "Change"), kZbPushButton, "SN curve"), kZbAttrIfFlag, {"SNCurve"});
  ZbMenuItem* display = make(bar, kZbPullDown, "Display");
  setList(make(make(display, kZbPullDown, "Long Term"), kZbPushButton, "SN curve"), kZbAttrIfFlag, {"SNCurve"});
  bar->ops.createWindow(bar);
  bar->ops.updateAndShow(bar);
  wiMenuBarAttach(bar, barWidget);
  const std::vector<std::string> gray = {"File", "File/Exit", "Change", "Change/SN curve (gray)", "Display",
                                         "Display/Long Term", "Display/Long Term/SN curve (gray)"};
  const std::vector<std::string> enabled = {"File", "File/Exit", "Change", "Change/SN curve", "Display",
                                            "Display/Long Term", "Display/Long Term/SN curve"};
  ASSERT_EQ(wsShownMenu(barWidget), gray);
  const LxTextArray flag{std::string("SNCurve")};
  struct Step {
    bool flagSet;
    int title;
  };
  for (const Step& step : {Step{true, 0}, Step{false, 2}, Step{true, 1}, Step{false, 0}}) {
    SCOPED_TRACE(std::string(step.flagSet ? "flag set" : "flag cleared") + ", title " + std::to_string(step.title));
    if (step.flagSet) ZbSetAppFlags(1, flag, nullptr);
    else ZbClrAppFlags(1, flag, nullptr);
    wsFakeMenuPick(barWidget, step.title, 0);
    EXPECT_EQ(wsShownMenu(barWidget), step.flagSet ? enabled : gray);
  }
}

}  // namespace
}  // namespace liskavor
