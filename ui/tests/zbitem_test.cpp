// Items of the command tree: kinds and attributes, activity, searches,
// program states, the simple kinds' values and line input, and the dialog
// kinds.
#include "ui/zbitem.h"

#include <gtest/gtest.h>

#include "ui/tests/zbtree_fixture.h"
#include "ui/zbdialog.h"
#include "ui/zbkinds.h"
#include "ui/zbstate.h"
#include "ui/zbtoken.h"

namespace liskavor {
namespace {

using ItemsTest = ItemTest;

std::vector<MaybeText> names(std::initializer_list<const char*> texts) {
  std::vector<MaybeText> v;
  for (const char* t : texts) v.emplace_back(t);
  return v;
}

// Builds a line token whose value and typed form are the same text. A null text leaves both unset,
// as the default token needs.
ZbLineToken token(int type, const char* text) {
  ZbLineToken t;
  t.type = type;
  if (text != nullptr) {
    t.value = std::string(text);
    t.typed = std::string(text);
  }
  return t;
}

TEST_F(ItemsTest, NamesOfKindsAndValueTypes) {
  EXPECT_EQ(ZbItemKindName(4), "Fixedmenu");
  EXPECT_EQ(ZbItemKindName(17), "PullDown");
  EXPECT_EQ(ZbItemKindName(30), "??????");
  EXPECT_EQ(ZbItemKindName(-1), "??????");
  EXPECT_EQ(ZbValueTypeName(0), "??????");
  EXPECT_EQ(ZbValueTypeName(5), "Filename");
  EXPECT_EQ(ZbValueTypeName(8), "??????");
}

TEST_F(ItemsTest, KindsAcceptOnlyTheirAttributes) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* menu = make(bar, kZbPullDown, "M");
  ZbMenuItem* label = make(menu, kZbLabel, "L");
  ZbMenuItem* tool = make(mainWindow_, kZbToolBar, "T");
  EXPECT_EQ(setList(label, kZbAttrBitmap, {"b.bmp"}), 1);
  EXPECT_EQ(setList(tool, kZbAttrBitmap, {"b.bmp"}), 0);
  // Tries each attribute number in turn on a ToolBar, which takes 19 to 22 and refuses the rest.
  // The range is written in numbers, so inserting or reordering attributes means adapting it here.
  for (int a = 0; a < kZbAttributeCount; ++a) {
    const bool accepted = setList(tool, a, {"x"}) == 1;
    EXPECT_EQ(accepted, a >= 19 && a <= 22) << "attribute " << a;
  }
  // The common getter never answers Bitmap, even where it is stored.
  ZbAttrArg v;
  EXPECT_EQ(ZbMenuItemGetAttrib(label, kZbAttrBitmap, v), 0);
  // An OptionButton answers Prompt although it cannot be given one.
  ZbMenuItem* options = make(label, kZbOptionMenu, "O");
  ZbMenuItem* option = make(options, kZbOptionButton, "A");
  EXPECT_EQ(setList(option, kZbAttrPrompt, {"p"}), 0);
  EXPECT_EQ(ZbMenuItemGetAttrib(option, kZbAttrPrompt, v), 1);
  EXPECT_EQ(v.list, nullptr);
}

TEST_F(ItemsTest, UnbuiltKindsAreRefusedWithAMessage) {
  // Registering the kind with an empty set of operations makes ZbMenuItemNew refuse it: the result
  // is null, and the message names both the kind and the parent.
  zbRegisterKind(kZbListBox, {});  // a kind without its operations
  EXPECT_EQ(ZbMenuItemNew(mainWindow_, kZbListBox, 0), nullptr);
  // The message waits in the error channel until it is flushed; err() is read after that.
  ZbOutFlush(kZbChannelError, kZbNoBox);
  EXPECT_EQ(err(), "ZbMenuItemNew called with illegal menuitem type: ListBox\nParent is: MainWindow\n");
  ZbAttrArg v;
  EXPECT_EQ(ZbMenuItemSetAttrib(root_, kZbAttrIdent, v), 0);
  EXPECT_EQ(err(), "ZbMenuItemSetAttrib called with illegal menuitem: Root\n");
}

TEST_F(ItemsTest, IdentReplacesAndIfFlagCollectsNames) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* menu = make(bar, kZbPullDown, "M");
  ZbMenuItem* button = make(menu, kZbMenuButton, "B");
  setList(button, kZbAttrIdent, {"a", "b"});
  // The second Ident list takes the place of the first: "a" and "b" are gone and "c" is the sole
  // entry.
  setList(button, kZbAttrIdent, {"c"});
  EXPECT_EQ(LxListCount(button->ident.head()), 1);
  EXPECT_EQ(*button->ident.head()->text, "c");
  setList(button, kZbAttrIfFlag, {"F1", "F2"});
  setList(button, kZbAttrIfFlag, {"F2", "F3"});
  // The item holds just its latest list, F2 and F3, while the shared flagNames keeps what both
  // calls named: F1, F2 and F3, with F2 entered once.
  EXPECT_EQ(LxListCount(button->ifFlag.head()), 2);
  EXPECT_EQ(LxListCount(zbitemcom().flagNames.head()), 3);
}

TEST_F(ItemsTest, ValidityDecidesActivityAndSensitivity) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* item = make(make(bar, kZbPullDown, "M"), kZbMenuButton, "B");
  struct Case {
    int validate, validState;
    bool active, sensitive;
  };
  // With validate set, validState 0 makes the item inactive, 1 makes it active but not sensitive,
  // and -1 makes it both. With validate at 0 the same validState 0 does no harm.
  for (const Case& c : {Case{1, 0, false, false}, Case{1, 1, true, false}, Case{1, -1, true, true},
                        Case{0, 0, true, true}}) {
    item->validate = c.validate;
    item->validState = c.validState;
    EXPECT_EQ(ZbMenuItemIsActive(item), c.active) << c.validate << "/" << c.validState;
    EXPECT_EQ(ZbMenuItemIsSensitive(item), c.sensitive) << c.validate << "/" << c.validState;
  }
}

TEST_F(ItemsTest, LineItemsServeLineModeOnly) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* menu = make(bar, kZbPullDown, "M");
  ZbMenuItem* button = make(menu, kZbMenuButton, "B");
  ZbMenuItem* dialog = make(button, kZbDialogBox, "D");
  ZbMenuItem* inner = make(dialog, kZbPushButton, "P");
  ZbMenuItem* outer = make(menu, kZbPushButton, "Q");
  // The same flag is set on three items in different places: button and outer hang in the menu and
  // become inactive, inner sits in a dialog and stays active.
  for (ZbMenuItem* i : {button, inner, outer}) i->line = 1;
  EXPECT_FALSE(ZbMenuItemIsActive(button));
  EXPECT_FALSE(ZbMenuItemIsActive(outer));
  EXPECT_TRUE(ZbMenuItemIsActive(inner));
  // A MenuButton under a dialog is still not active.
  ZbMenuItem* label = make(dialog, kZbLabel, "L");
  (void)label;
  // Allocated, initialised and linked by hand instead of through make. The allocated type has to
  // match the kind passed to ZbMenuItemInit, and the item is initialised before it is added to the
  // dialog.
  ZbMenuItem* menuInDialog = zbItemAlloc<ZbMenuButtonItem>();
  ZbMenuItemAddChild(dialog, ZbMenuItemInit(menuInDialog, kZbMenuButton));
  menuInDialog->line = 1;
  EXPECT_FALSE(ZbMenuItemIsActive(menuInDialog));
}

TEST_F(ItemsTest, ChildrenOfChoiceButtonsFollowTheChoice) {
  ZbMenuItem* dialog = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbDialogBox, "D");
  ZbMenuItem* box = make(dialog, kZbRadioBox, "Box");
  ZbMenuItem* a = make(box, kZbRadioButton, "A");
  ZbMenuItem* b = make(box, kZbRadioButton, "B");
  ZbMenuItem* fieldA = make(a, kZbInputField, "x", kZbInteger);
  ZbMenuItem* fieldB = make(b, kZbInputField, "y", kZbInteger);
  // Choosing A activates the field below A, and the field below B stays inactive although B itself
  // can be picked.
  ZbMenuItemSetSelected(box, a);
  EXPECT_TRUE(ZbMenuItemIsActive(fieldA));
  EXPECT_FALSE(ZbMenuItemIsActive(fieldB));
  // childrenShown overrides the choice: the field below B becomes active while A is still the
  // selected button.
  zbKindPart<ZbRadioButtonItem>(b)->childrenShown = 1;
  EXPECT_TRUE(ZbMenuItemIsActive(fieldB));
  ZbMenuItem* options = make(dialog, kZbOptionMenu, "Opt");
  ZbMenuItem* o = make(options, kZbOptionButton, "O");
  ZbMenuItem* fieldO = make(o, kZbInputField, "z", kZbInteger);
  // Nothing is chosen in the option menu yet, so the field below its button is inactive; selecting
  // the button turns that round.
  EXPECT_FALSE(ZbMenuItemIsActive(fieldO));
  ZbMenuItemSetSelected(options, o);
  EXPECT_TRUE(ZbMenuItemIsActive(fieldO));
}

TEST_F(ItemsTest, FindIdentByContainmentExceptForFields) {
  ZbMenuItem* dialog = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbDialogBox, "D");
  ZbMenuItem* field = make(dialog, kZbInputField, "F", kZbText);
  setList(field, kZbAttrIdent, {"AB"});
  ZbMenuItem* toggle = make(dialog, kZbToggleButton, "T");
  setList(toggle, kZbAttrIdent, {"XAB"});
  // "A" is part of both Idents, but an input field has to match in full. The field "AB" is passed
  // over and the toggle "XAB" is found, although it comes later.
  EXPECT_EQ(ZbMenuItemFindIdent(dialog, "A"), toggle);
  // Now both would match, the field in full and the toggle by containment, and the earlier child
  // wins.
  EXPECT_EQ(ZbMenuItemFindIdent(dialog, "AB"), field);
  EXPECT_EQ(ZbMenuItemFindIdent(dialog, "Q"), nullptr);
  EXPECT_EQ(ZbMenuItemFindIdent(field, "AB"), nullptr);  // no children
}

TEST_F(ItemsTest, CopiesAreLastChildrenWithoutWindowsInOrder) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* menu = make(bar, kZbPullDown, "M");
  ZbMenuItem* dialog = make(make(menu, kZbPushButton, "P"), kZbDialogBox, "D");
  for (const char* l : {"one", "two", "three"}) make(dialog, kZbLabel, l);
  // Stands for a window that belongs to the model. The copy must start at 0, or two items would
  // claim the same window.
  dialog->controlWindow = 7;
  ZbMenuItem* other = make(menu, kZbPushButton, "Q");
  // Gives other a child beforehand, so that the check on nextSibling can tell a copy added last
  // from one added first.
  make(other, kZbSeparator);
  ZbMenuItem* copy = ZbMenuItemCopy(dialog, other);
  // ZbMenuItemCopy makes the item alone and ZbMenuItemCopyTree then adds the children below it.
  // The order string would show each label twice if both copied them.
  ZbMenuItemCopyTree(dialog, copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(other->firstChild->nextSibling, copy);
  EXPECT_EQ(copy->controlWindow, 0);
  std::string order;
  for (ZbMenuItem* c = copy->firstChild; c != nullptr; c = c->nextSibling) order += *c->label.head()->text + " ";
  EXPECT_EQ(order, "one two three ");
  // Deep copies: changing the model leaves the copy alone.
  dialog->firstChild->label.head()->text = "changed";
  EXPECT_EQ(*copy->firstChild->label.head()->text, "one");
}

TEST_F(ItemsTest, DefaultLabelPositions) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* outside = make(bar, kZbPullDown, "M");
  // The result does not say whether a position was set. It is false here, with posLab left empty,
  // and false again for the field inside the radio button, which does get a position.
  EXPECT_FALSE(ZbMenuItemDefaultPos(outside));
  EXPECT_FALSE(outside->posLab.has_value());
  ZbMenuItem* dialog = make(make(outside, kZbPushButton, "P"), kZbDialogBox, "D");
  ZbMenuItem* box = make(dialog, kZbRadioBox, "Box");
  ZbMenuItemSetPos(box, kZbAttrPosInp, 10, 3);
  make(box, kZbRadioButton, "A");
  ZbMenuItem* b = make(box, kZbRadioButton, "B");
  setNumber(b, kZbAttrTransparent, 1);
  ZbMenuItem* inner = make(b, kZbInputField, "x", kZbInteger);
  EXPECT_FALSE(ZbMenuItemDefaultPos(inner));
  ASSERT_TRUE(inner->posLab.has_value());
  // The position follows the box, not the dialog: from PosInp 10, 3 of the box the label ends up 2
  // to the right and 1 further down, at 12, 4.
  EXPECT_FLOAT_EQ(inner->posLab->x, 12.0F);
  EXPECT_FLOAT_EQ(inner->posLab->y, 4.0F);
  ZbMenuItem* label = make(dialog, kZbLabel, "L");
  EXPECT_TRUE(ZbMenuItemDefaultPos(label));
  EXPECT_FLOAT_EQ(label->posLab->x, 1.0F);
  ZbMenuItem* sep = make(dialog, kZbSeparator);
  EXPECT_FALSE(ZbMenuItemDefaultPos(sep));
}

// ---- Program state --------------------------------------------------------------------

TEST_F(ItemsTest, ProgramStateDecidesIfState) {
  ZbMenuItem* item = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  // One match in the list is enough: with "Model" and "Result" given, the state "model" makes the
  // item available, case aside.
  setList(item, kZbAttrIfState, {"Model", "Result"});
  EXPECT_TRUE(ZbMenuItemIfStateOk(item));  // no state at all
  // ZbSetState returns 1 when the state changes and 0 when it does not. The state "None" restricts
  // nothing, just like having no state.
  EXPECT_EQ(ZbSetState("None", nullptr), 1);
  EXPECT_TRUE(ZbMenuItemIfStateOk(item));
  EXPECT_EQ(ZbSetState("model", nullptr), 1);
  EXPECT_TRUE(ZbMenuItemIsAvailable(item));
  EXPECT_EQ(ZbSetState("MODEL", nullptr), 0);  // same state, other case
  // A null state is no change: the call returns 0 and the current state stays as it was.
  EXPECT_EQ(ZbSetState(nullptr, nullptr), 0);
  EXPECT_EQ(ZbSetState("Other", nullptr), 1);
  EXPECT_FALSE(ZbMenuItemIsAvailable(item));
}

TEST_F(ItemsTest, ApplicationStatesAndFlags) {
  ZbMenuItem* item = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  setList(item, kZbAttrIfAppState, {"Loaded"});
  // Unlike IfState, which lets the item through while no program state is set, IfAppState fails
  // until one of its states has been set.
  EXPECT_FALSE(ZbMenuItemIsAvailable(item));
  // Two spellings of one state: setting both leaves a single entry, since case does not count.
  const auto loaded = names({"LOADED", "loaded"});
  ZbSetAppStates(2, loaded, nullptr);
  EXPECT_EQ(LxListCount(zbappstate().appStates.head()), 1);
  EXPECT_TRUE(ZbMenuItemIsAvailable(item));
  const auto other = names({"Other"});
  ZbClrAppStates(1, other, nullptr);
  // Clearing a state that was not set leaves the others alone.
  EXPECT_EQ(LxListCount(zbappstate().appStates.head()), 1);
  // The count of 1 limits the call to the first name, "LOADED", which is enough to clear the state
  // whichever spelling was stored.
  ZbClrAppStates(1, loaded, nullptr);
  EXPECT_FALSE(ZbMenuItemIsAvailable(item));

  ZbMenuItem* flagged = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "F");
  setList(flagged, kZbAttrIfFlag, {"AlwaysActive"});
  EXPECT_FALSE(ZbMenuItemIsSensitive(flagged));
  const auto always = names({"AlwaysActive"});
  ZbSetAppFlags(1, always, nullptr);
  EXPECT_TRUE(ZbMenuItemIsSensitive(flagged));
  // Obsolete items count as available while a command file is read.
  flagged->obsolete = 1;
  // The flag "AlwaysActive" is set by now, so what makes the item unavailable here is obsolete
  // alone.
  EXPECT_FALSE(ZbMenuItemIsAvailable(flagged));
  zbappstate().cmdFileActive = true;
  EXPECT_TRUE(ZbMenuItemIsAvailable(flagged));
}

TEST_F(ItemsTest, ValueChecks) {
  const ZbBounds closedAtZero = {{kZbLowerClosed, kZbBoundNone, 0.0, 0.0}};
  const ZbBounds openAtZero = {{kZbLowerOpen, kZbBoundNone, 0.0, 0.0}};
  const ZbBounds upTo10 = {{kZbBoundNone, kZbUpperOpen, 0.0, 10.0}};
  struct Case {
    const char* text;
    const ZbBounds* bounds;
    int integer;
  };
  // The result is 1 for an accepted number, 0 for a text that is not a whole number within plus or
  // minus 2147483647, -1 below the lower bound and -2 above the upper one. 0 passes a closed bound
  // at 0 but gives -1 at an open one, and 10 gives -2 at an open upper bound of 10.
  for (const Case& c : {Case{"2.1e3", nullptr, 1}, Case{"1.5", nullptr, 0}, Case{"2147483647", nullptr, 1},
                        Case{"2147483648", nullptr, 0}, Case{"-2147483648", nullptr, 0},
                        Case{"abc", nullptr, 0}, Case{"-1", &closedAtZero, -1}, Case{"0", &closedAtZero, 1},
                        Case{"0", &openAtZero, -1}, Case{"10", &upTo10, -2}, Case{"9", &upTo10, 1}}) {
    EXPECT_EQ(ZbCheckInteger(c.text, c.bounds), c.integer) << c.text;
  }
  EXPECT_EQ(ZbCheckReal("1e39", nullptr), 0);
  EXPECT_EQ(ZbCheckReal("3e38", nullptr), 1);
  // Values other than 0 that single precision holds only as 0 or a
  // denormal (the smallest normal float is 2^-126 = 1.1754943508e-38) are
  // too small, whatever their sign.
  struct Tiny {
    const char* text;
    int result;
  };
  // 1.17e-38 and 1.1755e-38 lie on either side of the smallest normal float. 1e-400 is too small
  // even for a double and would read as 0, yet it must be told apart from -0.0e-400, whose digits
  // are all zero and which is accepted.
  for (const Tiny t : {Tiny{"1e-300", -1}, Tiny{"1e-39", -1}, Tiny{"1.17e-38", -1}, Tiny{"1.1755e-38", 1},
                       Tiny{"0", 1}, Tiny{"-1e-300", -1}, Tiny{"1e-400", -1}, Tiny{"-0.0e-400", 1}, Tiny{"1e-30", 1}})
    EXPECT_EQ(ZbCheckReal(t.text, nullptr), t.result) << t.text;
  // The value that is too large for ZbCheckReal fits a double. The exponent letter D is accepted
  // as well as e.
  EXPECT_EQ(ZbCheckDouble("1e39", nullptr), 1);
  EXPECT_EQ(ZbCheckDouble("1D3", nullptr), 1);
  for (const char* good : {"A_1-b", "9lives", "x"}) EXPECT_EQ(ZbCheckName(good), 1) << good;
  for (const char* bad : {"-a", "_A", "A B", "", "a.b"}) EXPECT_EQ(ZbCheckName(bad), 0) << bad;
}

TEST_F(ItemsTest, ShownLabelsOfDialogOpeners) {
  ZbMenuItem* menu = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  ZbMenuItem* opener = make(menu, kZbPushButton, "Open ");
  make(opener, kZbDialogBox, "Dialog");
  // The dots mark a button that opens a dialog. They go before the trailing blank, so "Open "
  // becomes "Open... ", and a label that already ends in dots gets no more.
  EXPECT_EQ(ZbMenuItemLabel(opener), "Open... ");
  ZbMenuItem* dotted = make(menu, kZbPushButton, "More...");
  make(dotted, kZbDialogBox, "D2");
  EXPECT_EQ(ZbMenuItemLabel(dotted), "More...");
  ZbMenuItem* unlabelled = make(menu, kZbPushButton);
  make(unlabelled, kZbDialogBox, "Settings");
  // A button without a label borrows the one of its dialog, and the dots are added to that.
  EXPECT_EQ(ZbMenuItemLabel(unlabelled), "Settings...");
  EXPECT_EQ(ZbMenuItemLabel(menu), "M");
  // Position 0 maps to pixel 1, not 0.
  EXPECT_EQ(ZbPosToPixelsX(ZbPos{0.0F, 0.0F}), 1);
  EXPECT_EQ(ZbPosToPixelsX(ZbPos{2.0F, 0.0F}), 14);
  EXPECT_EQ(ZbPosToPixelsY(ZbPos{0.0F, 1.5F}), 31);
}

TEST_F(ItemsTest, FindLabelNormalisesWordsAndLooksThroughButtons) {
  ZbMenuItem* bar = make(mainWindow_, kZbMenuBar);
  ZbMenuItem* menu = make(bar, kZbPullDown, "Analysis");
  ZbMenuItem* opener = make(menu, kZbPushButton, "Ignored");
  ZbMenuItem* dialog = make(opener, kZbDialogBox, "Wave Spectrum");
  EXPECT_EQ(ZbMenuItemFindLabel(bar, " analysis ", false), menu);
  EXPECT_EQ(ZbMenuItemFindLabel(menu, "wave spectrum", false), dialog);
  // Blanks at the ends, case and a hyphen in place of a blank make no difference to the match.
  EXPECT_EQ(ZbMenuItemFindLabel(menu, "WAVE-SPECTRUM", false), dialog);
  // A button with a dialog is searched under the label of the dialog, and the result is the
  // dialog. The button's own label finds nothing.
  EXPECT_EQ(ZbMenuItemFindLabel(menu, "Ignored", false), nullptr);
}

TEST_F(ItemsTest, NumberFormatsAreSixAndFourteenDigits) {
  ZbNumberFormats();
  // The formats count significant digits, not decimals: one third comes out as 0.333333 with the
  // float format.
  EXPECT_EQ(lexcom().floatFormat, "%.6g");
  EXPECT_EQ(lexcom().doubleFormat, "%.14g");
}

// ---- Simple kinds ---------------------------------------------------------------------

TEST_F(ItemsTest, ToggleButtonLineInput) {
  ZbMenuItem* dialog = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbDialogBox, "D");
  ZbMenuItem* toggle = make(dialog, kZbToggleButton, "Verbose");
  // In these results 5 means the input is done, 3 that it was refused and 4 that more input is
  // awaited.
  struct Case {
    int type;
    const char* text;
    int result;
    int state;
    const char* message;
  };
  // The cases run in order on one toggle, so the refused ones must leave the state as the last
  // accepted one set it, here off. "of" is long enough to mean Off, while "O" fits both words and
  // is reported as ambiguous.
  for (const Case& c : {Case{kZbTokName, "ON", 5, 1, ""}, Case{kZbTokName, "of", 5, 0, ""},
                        Case{kZbTokName, "on", 5, 1, ""}, Case{kZbTokName, "OFF", 5, 0, ""},
                        Case{kZbTokName, "O", 3, 0, "Input: O does not match: On or Off.\nAmbiguous input: O\n"},
                        Case{kZbTokName, "yes", 3, 0, "Input: yes does not match: On or Off.\n"},
                        Case{kZbTokInteger, "1", 3, 0, "Input: 1 does not match: On or Off.\n"}}) {
    ZbLineToken t = token(c.type, c.text);
    EXPECT_EQ(zbToggleInput(toggle, t), c.result) << c.text;
    EXPECT_EQ(ZbToggleIsOn(toggle), c.state == 1) << c.text;
    EXPECT_EQ(queued(), c.message) << c.text;
    if (c.result == 5) {
      // The typed form is replaced by the full word in upper case, so "of" is recorded as "OFF".
      EXPECT_EQ(t.typed, c.state ? "ON" : "OFF");
    }
  }
  ZbLineToken def = token(kZbTokDefault, nullptr);
  EXPECT_EQ(zbToggleInput(toggle, def), 4);  // no default
  setList(toggle, kZbAttrDefault, {"on"});
  EXPECT_EQ(zbToggleInput(toggle, def), 5);
  EXPECT_TRUE(ZbToggleIsOn(toggle));
  // A Default that is neither word is found out when it is used. The input is refused, and the
  // toggle stays on from the step before.
  setList(toggle, kZbAttrDefault, {"maybe"});
  EXPECT_EQ(zbToggleInput(toggle, def), 3);
  EXPECT_EQ(queued(), "Default value: MAYBE does not match: ON or OFF.\n");
  ZbLineToken abort = token(kZbTokAbort, "..");
  // An abort ends the input for this item with the same result as an accepted value but does not
  // touch the state.
  EXPECT_EQ(zbToggleInput(toggle, abort), 5);
  EXPECT_TRUE(ZbToggleIsOn(toggle));
}

TEST_F(ItemsTest, ToggleButtonValueExchange) {
  ZbMenuItem* toggle = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbToggleButton, "T");
  setList(toggle, kZbAttrIdent, {"verbose"});
  setText(toggle, kZbAttrCurValue, "on");
  // The state goes to the application as an integer, 1 for on, although it was set as text.
  toggle->ops.itemToAi(toggle);
  int value = 0;
  EXPECT_EQ(ZbAiGetInt("verbose", value), kXsOk);
  EXPECT_EQ(value, 1);
  ZbAiDelete("verbose");
  // With no entry to read, the toggle falls back to off instead of keeping its state.
  toggle->ops.aiToItem(toggle);
  EXPECT_FALSE(ZbToggleIsOn(toggle));
  EXPECT_EQ(setText(toggle, kZbAttrCurValue, "o"), 0);  // ambiguous
  EXPECT_EQ(ZbMenuItemGetValue(toggle), "Off");
}

TEST_F(ItemsTest, TextEditLineInput) {
  ZbMenuItem* edit = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbTextEdit, "Notes");
  auto* k = zbKindPart<ZbTextEditItem>(edit);
  // Passes the tokens one at a time to the same item and returns the result of the last. Whether a
  // parenthesis is open is remembered between the calls, not in the tokens.
  const auto feed = [&](std::initializer_list<std::pair<int, const char*>> tokens) {
    int last = 0;
    for (const auto& [type, text] : tokens) {
      ZbLineToken t = token(type, text);
      last = zbTextEditInput(edit, t);
    }
    return last;
  };
  EXPECT_EQ(feed({{kZbTokOpen, "("}, {kZbTokName, "a"}, {kZbTokName, "b"}, {kZbTokClose, ")"}}), 5);
  EXPECT_EQ(k->lines, (std::vector<std::string>{"a", "b"}));
  // An opening directly followed by a closing parenthesis is valid input and empties the text.
  EXPECT_EQ(feed({{kZbTokOpen, "("}, {kZbTokClose, ")"}}), 5);
  EXPECT_TRUE(k->lines.empty());
  k->lines = {"x", "y", "z"};
  // A single value without parentheses replaces the first line alone and ends the input at once;
  // "y" and "z" stay.
  EXPECT_EQ(feed({{kZbTokName, "c"}}), 5);
  EXPECT_EQ(k->lines, (std::vector<std::string>{"c", "y", "z"}));
  // ":" repeated walks through the lines and keeps them.
  std::vector<std::string> journal;
  int result = 0;
  // The loop runs while the item asks for more. Three lines take five rounds: the opening
  // parenthesis, one round for each line, and the closing one, which ends the input with 5.
  do {
    ZbLineToken t = token(kZbTokDefault, nullptr);
    result = zbTextEditInput(edit, t);
    journal.push_back(t.typed.value_or(""));
  } while (result == 4);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(journal, (std::vector<std::string>{"(", "c", "y", "z", ")"}));
  EXPECT_EQ(k->lines.size(), 3U);
  // The second parenthesis is ignored with a message and the input stays open, which is why the
  // result is 4. The next token is therefore judged as a line of text.
  EXPECT_EQ(feed({{kZbTokOpen, "("}, {kZbTokOpen, "("}}), 4);
  EXPECT_EQ(out(), "Repeated use of text input start ignored: (\n");
  ZbLineToken bad = token(kZbTokHelp, "?");
  EXPECT_EQ(zbTextEditInput(edit, bad), 3);
  EXPECT_EQ(queued(), "? is not a proper text value\n");
  EXPECT_EQ(zbTextEditHelpLine(edit), "<TEXT> not longer than 132 characters.");
}

TEST_F(ItemsTest, ChoiceBoxesExchangeTheirChoice) {
  ZbMenuItem* dialog = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbDialogBox, "D");
  ZbMenuItem* box = make(dialog, kZbRadioBox, "Mode");
  setList(box, kZbAttrIdent, {"mode"});
  ZbMenuItem* fast = make(box, kZbRadioButton, "Fast");
  ZbMenuItem* exact = make(box, kZbRadioButton, "Exact Mode");
  // Nothing chosen, no Default: the first available button goes out.
  box->ops.itemToAi(box);
  MaybeText text;
  ZbAiGetTxt("mode", text);
  EXPECT_EQ(text, "Fast");
  EXPECT_EQ(ZbMenuItemGetSelected(box), fast);
  // The text from the application is matched to the button labels without regard to case.
  ZbAiPutTxt("mode", "exact mode");
  box->ops.aiToItem(box);
  EXPECT_EQ(ZbMenuItemGetSelected(box), exact);
  ZbAiPutTxt("mode", "Nonsense");
  box->ops.aiToItem(box);
  // An unknown text does not leave the old choice standing: the box goes back from "Exact Mode" to
  // its first button and reports the text.
  EXPECT_EQ(ZbMenuItemGetSelected(box), fast);
  EXPECT_EQ(err(), "Nonsense isn't a legal alternative in RadioBox: Mode\n");

  ZbMenuItem* menu = make(dialog, kZbOptionMenu, "Unit");
  setList(menu, kZbAttrIdent, {"unit"});
  make(menu, kZbOptionButton, "Metre");
  ZbAiPutTxt("unit", "Furlong");
  menu->ops.aiToItem(menu);
  // The option menu falls back in the same way, but its message goes to the output channel,
  // whereas the radio box uses the error channel.
  EXPECT_EQ(out(), "Furlong isn't a legal alternative in OptionMenu: Unit\n");
  EXPECT_EQ(ZbMenuItemGetValue(menu), "Metre");
  // Setting the value directly is stricter than the exchange: an unknown text is refused with 0
  // instead of being replaced by the first button.
  EXPECT_EQ(setText(menu, kZbAttrCurValue, "Furlong"), 0);
}

TEST_F(ItemsTest, LabelsShowABlankWhenTheirEntryGoes) {
  ZbMenuItem* dialog = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbDialogBox, "D");
  ZbMenuItem* label = make(dialog, kZbLabel, "Status");
  setList(label, kZbAttrIdent, {"status"});
  ZbAiPutTxt("status", "Changed");
  label->ops.aiToItem(label);
  EXPECT_EQ(*label->label.head()->text, "Status");  // no AppDef
  label->appDef = 1;
  label->ops.aiToItem(label);
  EXPECT_EQ(*label->label.head()->text, "Changed");
  // Taking appDef away again shows that the blank depends on the missing entry, not on that flag.
  label->appDef = 0;
  ZbAiDelete("status");
  label->ops.aiToItem(label);
  EXPECT_EQ(*label->label.head()->text, " ");
}

TEST_F(ItemsTest, PullDownConditionsAccumulate) {
  ZbMenuItem* menu = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  setList(menu, kZbAttrIfState, {"A"});
  setList(menu, kZbAttrIfState, {"A", "B"});
  // For a PullDown a second IfState list adds to the first: "A" is not repeated and "B" goes to
  // the end. The Ident list of a MenuButton is replaced instead.
  EXPECT_EQ(LxListCount(menu->ifState.head()), 2);
  EXPECT_EQ(*LxListLast(menu->ifState.head())->text, "B");
}

// ---- Dialog kinds ------------------------------------------------------------------------

std::vector<std::string> labelsOf(ZbMenuItem* parent) {
  std::vector<std::string> out;
  for (ZbMenuItem* c = parent->firstChild; c != nullptr; c = c->nextSibling)
    out.push_back(std::string(zbLabelText(c).view()));
  return out;
}

TEST_F(ItemsTest, FinalButtonsFromTheStandardTable) {
  ZbMenuItem* dialog = make(make(make(mainWindow_, kZbMenuBar), kZbMenuButton, "B"), kZbDialogBox, "D");
  ZbMenuItem* fb = make(dialog, kZbFinalButtons);
  // The callback and the conditions are set before the actions, because each button takes its copy
  // when the action list creates it.
  setText(fb, kZbAttrCbkAcc, "Accept");
  setList(fb, kZbAttrIfState, {"S"});
  // "ok" repeats "OK" in another case. No second button is made, and the call still succeeds.
  EXPECT_EQ(setList(fb, kZbAttrAction, {"OK", "Apply", "Cancel", "ok"}), 1);
  EXPECT_EQ(labelsOf(fb), (std::vector<std::string>{"  OK  ", " Apply ", " Cancel "}));
  ZbMenuItem* ok = fb->firstChild;
  ZbMenuItem* apply = ok->nextSibling;
  ZbMenuItem* cancel = apply->nextSibling;
  EXPECT_EQ(ZbMenuItemGetReturn(ok), 1);
  EXPECT_EQ(ZbMenuItemGetReturn(apply), 0);
  EXPECT_EQ(ok->cbkAcc, "Accept");
  // Cancel takes over the IfState of the FinalButtons but not the accept callback, which has no
  // place on a button that drops the input.
  EXPECT_FALSE(cancel->cbkAcc.has_value());
  EXPECT_EQ(*cancel->ifState.head()->text, "S");
  EXPECT_EQ(cancel->tip, "Cancel input data and close dialog");
  EXPECT_EQ(ZbMenuItemGetAttr(cancel, kZbAttrDelete).number, 1);
  // Later attributes of the FinalButtons do not reach existing buttons.
  setText(fb, kZbAttrCbkAcc, "Later");
  // The result 0 reports "Bogus", but "Update", which stands before it, has been created all the
  // same. A failed call can thus leave new buttons behind.
  EXPECT_EQ(setList(fb, kZbAttrAction, {"Update", "Bogus"}), 0);
  EXPECT_EQ(err(), "Illegal Action label: Bogus   in FinalBtns item\n");
  ZbMenuItem* update = cancel->nextSibling;
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->actTxt, "+Update");
  EXPECT_EQ(update->init, 1);
  EXPECT_EQ(ok->cbkAcc, "Accept");
  const ZbAttrArg action = ZbMenuItemGetAttr(fb, kZbAttrAction);
  int count = 0;
  const LxTextArray names = LxListToArray(action.list, count);
  // The list comes back with the plain action names in the order of the buttons, without the
  // padding of the labels, the repeated "ok" or the refused "Bogus".
  EXPECT_EQ(names, (LxTextArray{"OK", "Apply", "Cancel", "Update"}));
}

TEST_F(ItemsTest, DialogAttributesReachTheOpeningButton) {
  ZbMenuItem* menu = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  ZbMenuItem* opener = make(menu, kZbPushButton, "Open");
  ZbMenuItem* dialog = make(opener, kZbDialogBox, "D");
  setList(dialog, kZbAttrIfState, {"A"});
  // The condition set on the dialog is passed up to the button that opens it, so the button is
  // unavailable whenever the dialog would be.
  EXPECT_EQ(*opener->ifState.head()->text, "A");
  EXPECT_EQ(setNumber(dialog, kZbAttrGraphics, 1), 1);
  EXPECT_EQ(opener->graphics, 1);
  // A button inside a dialog keeps its own Graphics.
  ZbMenuItem* inner = make(dialog, kZbPushButton, "Inner");
  ZbMenuItem* nested = make(inner, kZbDialogBox, "Nested");
  setNumber(nested, kZbAttrGraphics, 1);
  EXPECT_EQ(inner->graphics, 0);
  // Graphics stopped at the dialog, but IfState is still passed on to a button that sits inside
  // another dialog.
  setList(nested, kZbAttrIfState, {"B"});
  EXPECT_EQ(*inner->ifState.head()->text, "B");
}

TEST_F(ItemsTest, DialogRegistryKeepsTheLastName) {
  ZbMenuItem* menu = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  ZbMenuItem* dialog = make(make(menu, kZbPushButton, "P"), kZbDialogBox, "D");
  ZbDialogNameSet("First", dialog);
  // A dialog has one name at a time: the second call removes "First" from the registry.
  ZbDialogNameSet("Second", dialog);
  ZbDialogNameSet("Label", menu);  // not a dialog
  EXPECT_EQ(ZbDialogByName("First"), nullptr);
  EXPECT_EQ(ZbDialogByName("Second"), dialog);
  // Dialog names are compared with their case, unlike menu labels and program states.
  EXPECT_EQ(ZbDialogByName("second"), nullptr);
  EXPECT_EQ(zbdialogcom().registry.size(), 1U);
}

TEST_F(ItemsTest, ShowingADialogArmsTheNextPickableField) {
  ZbMenuItem* menu = make(make(mainWindow_, kZbMenuBar), kZbPullDown, "M");
  ZbMenuItem* dialog = make(make(menu, kZbPushButton, "P"), kZbDialogBox, "D");
  ZbMenuItem* first = make(dialog, kZbInputField, "x", kZbReal);
  ZbMenuItem* second = make(dialog, kZbInputField, "y", kZbReal);
  setText(first, kZbAttrCbkPck, "Pick");
  setText(second, kZbAttrCbkPck, "Pick");
  // No program state is set yet, so this condition does not hold the first field back and it is
  // the one armed below.
  setList(first, kZbAttrIfState, {"Picking"});
  ZbDialogArmPick(dialog);
  auto* d = zbKindPart<ZbDialogBoxItem>(dialog);
  EXPECT_EQ(d->armed, first);
  // "Other" makes the first field unavailable. Arming again has to pass over it and move on to the
  // second, not keep the earlier choice.
  ZbSetState("Other", nullptr);
  ZbDialogArmPick(dialog);
  EXPECT_EQ(d->armed, second);
}

}  // namespace
}  // namespace liskavor
