/*
 * Creates the controls inside dialogs, the tool-bar buttons and the menu model, and carries values
 * between the item tree and what the user sees. An install function per item kind fills the item's
 * operation table; create operations make hidden controls or menu entries, update and hide
 * operations follow the item's active and sensitive state, and the two transfer operations copy
 * values either way. Events come back through registered handlers or wiMenuMessage, which record
 * the choice, activate the item and then open, close or update dialogs. All of this shares
 * gControls, and a parent needs its controlWindow before its children are created.
 */
#include "ui/windows/wicontrols.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/utxlib.h"
#include "ui/windows/wibitmaps.h"
#include "ui/windows/widialog.h"
#include "ui/windows/wievent.h"
#include "ui/windows/wihelpkey.h"
#include "ui/windows/wilists.h"
#include "ui/windows/wimain.h"
#include "ui/wiviews.h"
#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbdialog.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"
#include "ui/zboutput.h"
#include "ui/zbpick.h"
#include "ui/zbrun.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

// The one state behind all functions here: menu models, field edit states, button pictures, option
// labels and counters. Its maps are keyed by item pointer, so an entry says nothing useful once
// its item is gone.
WiControlsCom gControls;

// Values of ZbInputFieldItem::valueType that need special handling: the first two may get a browse
// button and turn a blank entry into an empty string, the third keeps its blanks.
constexpr int kValueFilename = 5;
constexpr int kValueDirname = 6;
constexpr int kValueText = 7;
constexpr int kWarningChannel = 101;
constexpr int kErrorChannel = 102;

const WiLayoutUnits& units() { return wilayercom().units; }
// A null item gives kWsNone, so lookups can be chained without a test. The result is a window only
// for real controls: menu entries keep a command id or menu number in controlWindow, and a radio
// box without a label keeps -1.
WsHandle handleOf(const ZbMenuItem* item) { return item != nullptr ? static_cast<WsHandle>(item->controlWindow) : kWsNone; }
WsHandle labelOf(const ZbMenuItem* item) { return item != nullptr ? static_cast<WsHandle>(item->labelWindow) : kWsNone; }

WsHandle dialogWindow(ZbMenuItem* item) { return handleOf(ZbMenuItemDialog(item)); }

std::size_t textLength(const MaybeString& text) { return text ? text->size() : 0; }

// Only spaces and tabs count as blank, and a missing text is blank too; a lone line break is not.
bool blank(const MaybeString& text) {
  return !text || std::all_of(text->begin(), text->end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The blank test comes first, so both searches below are sure to find a character. For "  ab "
// first is 2 and last is 3, which gives substr(2, 2) = "ab".
MaybeString trimmed(const MaybeString& text) {
  if (blank(text)) return std::nullopt;
  const auto first = text->find_first_not_of(" \t");
  const auto last = text->find_last_not_of(" \t");
  return text->substr(first, last - first + 1);
}

// Creates a control in the window of the item's dialog and leaves it hidden until the item's
// update operation shows it. Without an existing dialog window the result is kWsNone, so callers
// test the handle before they register events. RECT is in pixels.
WsHandle makeControl(ZbMenuItem* item, WsKind kind, std::string_view label, WsRect rect, bool fixedFont) {
  const WsHandle window = dialogWindow(item);
  if (!wsExists(window)) return kWsNone;
  const WsHandle h = wsCreateControl(window, kind, wiNextControlId(), label, rect);
  wsShow(h, false);
  if (fixedFont)
    WiSetFixedFont(h, 'C');
  else
    WiSetDialogFont(h, 'V');
  return h;
}

// Events are filed under the item's dialog. A tool-bar button has none, so toolBarButtonCreate
// registers under its bar instead.
void registerEvent(ZbMenuItem* item, int type, WiEventHandler handler) {
  WiEventRegister(ZbMenuItemDialog(item), item, type, handler);
}

void helpHandler(ZbMenuItem* item) { WiHelpKey(item); }

// Every control that takes the focus answers F1 with its help.
void registerHelp(ZbMenuItem* item, bool withReturn) {
  // The handler alone is not enough: the control must also be told to pass on the keys. The count
  // given to WiKeySubclassAdd has to match the array, two keys with Return and one without.
  registerEvent(item, kWiEventHelpKey, helpHandler);
  if (withReturn) {
    const int keys[] = {kWsKeyReturn, kWiKeyF1};
    WiKeySubclassAdd(item, 2, keys);
  } else {
    const int keys[] = {kWiKeyF1};
    WiKeySubclassAdd(item, 1, keys);
  }
}

// Mixed units: POS counts character columns and lines, while W and H are already pixels.
WsRect rectAt(const ZbPos& pos, int w, int h) { return WsRect{wiPixelsX(pos.x), wiPixelsY(pos.y), w, h}; }

void showWithLabel(ZbMenuItem* item, bool enabled) {
  WiControlShow(handleOf(item), enabled);
  WiControlShow(labelOf(item), enabled);
}

void hideWithLabel(ZbMenuItem* item) {
  WiControlHide(handleOf(item));
  WiControlHide(labelOf(item));
}

// Going through the operation table lets a caller hide any kind of child without knowing it; a
// null item or an absent operation is skipped.
void hideOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.hide != nullptr) item->ops.hide(item);
}

void updateOp(ZbMenuItem* item) {
  if (item != nullptr && item->ops.updateAndShow != nullptr) item->ops.updateAndShow(item);
}

bool inToolBar(const ZbMenuItem* item) { return item->parent != nullptr && item->parent->kind == kZbToolBar; }

// The same kinds serve in menus, tool bars and dialogs, and only the place in the tree tells them
// apart. Operations of push and toggle buttons ask this first, because in a menu controlWindow is
// not a window.
bool inMenu(ZbMenuItem* item) { return ZbMenuItemDialog(item) == nullptr && !inToolBar(item); }

// The dialog's update operation after a choice inside it.
void updateDialogOf(ZbMenuItem* item) {
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  updateOp(dialog);
}

// ---- Menu model --------------------------------------------------------------------

// The menu-bar widget follows every change of the model.
void menuChanged() {
  // Before wiMenuBarAttach has named a widget only the model changes; the attachment then shows
  // the whole model at once.
  if (gControls.menuBarWidget != kWsNone) wiMenuBarSync();
}

// A menu whose controlWindow is 0 has no model yet, so nothing can be added to it. Callers keep
// this pointer while other menus are added, so gControls.menus must leave its elements in place
// when it grows.
std::vector<WiMenuEntry>* menuOf(ZbMenuItem* menu) {
  if (menu == nullptr || menu->controlWindow == 0) return nullptr;
  return &gControls.menus[menu];
}

// Toggles and separators are accepted only inside a PullDown. Directly in the bar they are
// refused, and menuInsert then leaves them without an entry.
bool menuAllows(const ZbMenuItem* item) {
  const int k = item->kind;
  if (item->parent != nullptr && item->parent->kind == kZbPullDown)
    return k == kZbMenuButton || k == kZbPullDown || k == kZbPushButton || k == kZbToggleButton || k == kZbSeparator;
  return k == kZbPushButton || k == kZbMenuButton || k == kZbPullDown;
}

// Safe to repeat: an item that already has a number in controlWindow is left alone, as are
// inactive items and items whose parent has no model.
void menuInsert(ZbMenuItem* item) {
  if (!menuAllows(item) || !ZbMenuItemIsActive(item) || item->controlWindow != 0) return;
  std::vector<WiMenuEntry>* menu = menuOf(item->parent);
  if (menu == nullptr) return;
  std::size_t pos = 0;
  // The place is found by counting the siblings in front that have entries now. With siblings A
  // (shown), B (inactive) and C (new), C gets position 1 and not 2.
  for (ZbMenuItem* c = item->parent->firstChild; c != nullptr && c != item; c = c->nextSibling)
    if (c->controlWindow != 0) ++pos;
  WiMenuEntry e;
  e.item = item;
  if (item->kind == kZbSeparator) {
    e.separator = true;
    e.id = wiNextControlId();
    item->controlWindow = e.id;
  } else if (item->kind == kZbPullDown) {
    // A popup gets a menu number instead of a command id, and an empty model of its own. Its
    // children look for that number in their parent, so they can be inserted only after this.
    e.popup = true;
    e.label = zbLabelText(item).copy().value_or("");
    item->controlWindow = gControls.nextMenuHandle++;
    gControls.menus[item];
  } else {
    e.label = ZbMenuItemLabel(item).value_or("?Label?");
    e.checked = item->kind == kZbToggleButton && ZbToggleIsOn(item);
    e.id = wiNextControlId();
    item->controlWindow = e.id;
  }
  // The last sibling goes to the end, as does an item whose position lies past the present
  // entries; the others push later entries down.
  if (item->nextSibling != nullptr && pos < menu->size())
    menu->insert(menu->begin() + static_cast<std::ptrdiff_t>(pos), e);
  else
    menu->push_back(e);
  menuChanged();
}

// The result points into the parent's vector, so it holds only until an entry is added or removed
// there; take it after menuInsert, not before.
WiMenuEntry* entryOf(ZbMenuItem* item) {
  std::vector<WiMenuEntry>* menu = item != nullptr ? menuOf(item->parent) : nullptr;
  if (menu == nullptr) return nullptr;
  for (WiMenuEntry& e : *menu)
    if (e.item == item) return &e;
  return nullptr;
}

void menuRemove(ZbMenuItem* item) {
  if (std::vector<WiMenuEntry>* menu = menuOf(item->parent)) {
    menu->erase(std::remove_if(menu->begin(), menu->end(), [&](const WiMenuEntry& e) { return e.item == item; }),
                menu->end());
  }
  // Zero marks the item as having no entry, which lets menuInsert add it again when it becomes
  // active.
  item->controlWindow = 0;
  menuChanged();
  ZbMenuItem* first = item->firstChild;
  // A dialog opened from this entry is hidden as well, but only if it is itself inactive or
  // insensitive.
  if (first != nullptr && (!ZbMenuItemIsActive(first) || !ZbMenuItemIsSensitive(first))) hideOp(first);
}

void menuUpdate(ZbMenuItem* item) {
  // Inactive and insensitive differ here: an inactive item loses its entry, an insensitive one
  // keeps it but is disabled. An item that has become active again gets a new entry at its proper
  // place.
  if (!ZbMenuItemIsActive(item)) {
    if (item->controlWindow != 0) menuRemove(item);
    return;
  }
  if (item->controlWindow == 0) menuInsert(item);
  WiMenuEntry* e = entryOf(item);
  if (e == nullptr) return;
  e->enabled = ZbMenuItemIsSensitive(item);
  if (item->kind == kZbToggleButton) e->checked = ZbToggleIsOn(item);
  menuChanged();
  // Whatever the entry leads to cannot stay up while the entry itself is disabled.
  if (!e->enabled) hideOp(item->firstChild);
}

// ---- Labels ------------------------------------------------------------------------

void labelItemToWindow(ZbMenuItem* item) {
  // The width is measured again from the current text, so a label whose text has changed gets a
  // rectangle that fits it. The text is put back only after the rectangle is set.
  const WsHandle h = handleOf(item);
  if (!wsExists(h) || !item->posLab) return;
  const MaybeString text = zbLabelText(item).copy();
  wsSetLabel(h, "");
  wsSetRect(h, rectAt(*item->posLab, wiTextWidth(item, text), units().lineHeight));
  wsSetLabel(h, text.value_or(""));
}

void labelCreate(ZbMenuItem* item) {
  if (item->controlWindow != 0) return;
  // For a Label item the text window is the item's own control; the other kinds keep the text
  // beside their control in labelWindow.
  item->controlWindow = WiLabelCreate(item);
  ZbMenuItemCreateChildren(item);
}

void labelUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  ZbMenuItemUpdateChildren(item);
  WiControlShow(handleOf(item), ZbMenuItemIsSensitive(item));
}

void labelHide(ZbMenuItem* item) {
  ZbMenuItemHideChildren(item);
  WiControlHide(handleOf(item));
}

// ---- Input fields ------------------------------------------------------------------

ZbInputFieldItem* field(ZbMenuItem* item) { return zbKindPart<ZbInputFieldItem>(item); }

// Cells of a Matrix or PFListBox: a bad value in one is reported but does not set fieldError, and
// an empty one is not listed as missing input.
bool inListKind(const ZbMenuItem* item) {
  return item->parent != nullptr && (item->parent->kind == kZbMatrix || item->parent->kind == kZbPFListBox);
}

// The field's text as a value: trimmed (none when blank), but a Text field
// keeps its blanks and is never none.
MaybeString fieldText(ZbMenuItem* item) {
  ZbInputFieldItem* f = field(item);
  MaybeString text = WiWindowText(handleOf(item));
  if (f != nullptr && f->valueType == kValueText) return text.value_or("");
  return trimmed(text);
}

void report(ZbMenuItem* item, MaybeText text, int result) {
  ZbFieldCheckMessage(item, text, result);
  // Remembers which control the last message was about, for whoever reads lastReportOwner.
  gControls.lastReportOwner = handleOf(item);
  ZbOutFlush(kErrorChannel, item->controlWindow);
}

// Runs on Return and on loss of focus. The changed flag makes one edit count once: after a Return
// has checked it, leaving the field does nothing more.
void fieldCommit(ZbMenuItem* item, bool focusLost) {
  WiFieldState& st = gControls.fields[item];
  if (!st.changed) return;
  const MaybeString text = fieldText(item);
  const int result = ZbFieldCheck(item, text);
  if (result == kZbCheckValid) {
    // A valid but missing value changes nothing for the routines, so the item is not activated.
    if (text) ZbMenuItemActivate(false, item);
  } else {
    // Leaving a field blank is not answered with a message, while Return on a blank field is when
    // the check refuses it. The fieldError flag below is set in both cases.
    if (!(focusLost && blank(text))) report(item, text, result);
    // A text that is too long is reported but still used: the item is activated as with a valid
    // value, and no field error is set.
    if (result == kZbFieldTooLong) {
      ZbMenuItemActivate(false, item);
    } else if (!inListKind(item)) {
      gControls.fieldError = true;
    }
  }
  // Looked up afresh instead of through st, because activation runs the item's routine, and if
  // that led to a reset of gControls the old reference would dangle.
  gControls.fields[item].changed = false;
}

// The fields of dialog D (not those of a dialog inside it, nor the cells
// of a list) that the user sees and can fill but left empty, and its
// one-choice lists that offer entries but have none chosen.
void emptyFields(ZbMenuItem* d, std::vector<ZbMenuItem*>& found) {
  // Walks the children in tree order, so the first item found is the one that later owns the
  // message box.
  for (ZbMenuItem* c = d->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbDialogBox) continue;
    const ZbInputFieldItem* f = field(c);
    const WsHandle h = handleOf(c);
    const bool shown = wsExists(h) && wsVisible(h) && wsEnabled(h);
    if (f != nullptr && f->valueType != kValueText && !inListKind(c) && shown && blank(WiWindowText(h)))
      found.push_back(c);
    else if (c->kind == kZbListBox && shown && wsListCount(h) > 0 && wsListCurrent(h) < 0 && !zbLabelText(c).null())
      found.push_back(c);
    // Goes below every kind except a nested dialog box, so fields under labels, radio buttons or
    // groups are found too.
    emptyFields(c, found);
  }
}

// A routine that refuses an action whose value the dialog left empty may
// say nothing: the dialog then names each field it shows empty and each
// list with nothing chosen, once, in one box ("No input to: Tz."), and
// stays for them to be filled.
void reportEmptyFields(ZbMenuItem* button) {
  ZbMenuItem* d = ZbMenuItemAnyDialog(button);
  if (d == nullptr) return;
  // The messages are first collected in the output buffer and flushed once at the end, which gives
  // one box for all of them. With nothing empty there is no output at all.
  std::vector<ZbMenuItem*> empty;
  emptyFields(d, empty);
  if (empty.empty()) return;
  for (ZbMenuItem* c : empty) {
    if (c->kind == kZbListBox) {
      ZbOutAppend("No input to: " + std::string(zbLabelText(c).view()) + ".\n");
      continue;
    }
    MaybeText none;
    ZbFieldCheckMessage(c, none, kZbFieldNoValue);
    // Said now: the field's own Return does not say it again.
    gControls.fields[c].changed = false;
  }
  // The box belongs to the first empty control, which is also recorded as the owner of the report.
  gControls.lastReportOwner = handleOf(empty.front());
  ZbOutFlush(kErrorChannel, empty.front()->controlWindow);
}

// Two missing texts are equal, but a missing text and an empty one are not. The characters pass
// through unsigned char because toupper is undefined for negative values.
bool sameText(const MaybeString& a, const MaybeString& b, bool ignoreCase) {
  if (!a || !b) return !a && !b;
  if (!ignoreCase) return *a == *b;
  return a->size() == b->size() && std::equal(a->begin(), a->end(), b->begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

void fieldTextChanged(ZbMenuItem* item) {
  ZbInputFieldItem* f = field(item);
  WiFieldState& st = gControls.fields[item];
  // Compared in trimmed form, so adding blanks at either end is no edit. With value and lastSeen
  // "ABC", typing "ABCD" sets changed; in an upper-case field "abc" does not. The flag is only
  // ever set here, so going back to the old text keeps it set until fieldCommit.
  const MaybeString text = trimmed(WiWindowText(handleOf(item)));
  const bool upper = f != nullptr && f->upperCase != 0;
  if (!text) {
    // Emptying the field is an edit only if there was text before.
    if (st.lastSeen) st.changed = true;
  } else if (!sameText(text, st.lastSeen, upper) && !sameText(text, f != nullptr ? f->value : std::nullopt, upper)) {
    st.changed = true;
  }
  st.lastSeen = text;
  // Any typing withdraws the earlier error, since the refused text is no longer what the field
  // holds.
  gControls.fieldError = false;
}

void fieldWindowToItem(ZbMenuItem* item) {
  ZbInputFieldItem* f = field(item);
  if (f == nullptr || !wsExists(handleOf(item))) return;
  MaybeString text = fieldText(item);
  // For file and directory names a blank field means an empty name, not a missing value, and the
  // check below sees it that way.
  if (!text && (f->valueType == kValueFilename || f->valueType == kValueDirname)) text = std::string();
  // One line end at the very end is dropped, which trimming leaves in place because it removes
  // only spaces and tabs: "abc\r\n" becomes "abc".
  if (text && text->size() >= 2 && text->compare(text->size() - 2, 2, "\r\n") == 0) text->resize(text->size() - 2);
  const int result = ZbFieldCheck(item, text);
  if (result != kZbCheckValid && result != kZbFieldTooLong) {
    // A value the field refuses must not reach the routine as "no value":
    // the action is refused with the reason, and the dialog stays as the
    // user left it to be corrected. A dialog that is being opened shows
    // nothing the user typed: what its field still holds from an earlier
    // command (a new object's name, which now names that object) is only
    // dropped, so that the dialog opens with the field empty.
    if (!blank(text) && wsVisible(wsWindowOf(handleOf(item)))) {
      report(item, text, result);
      zbcbkcom().abort = true;
    }
    // From here on the refused text counts as no value; a text that is merely too long does not
    // come this way and is stored whole.
    text.reset();
  }
  f->value = text;
}

void fieldItemToWindow(ZbMenuItem* item) {
  ZbInputFieldItem* f = field(item);
  if (f == nullptr || !wsExists(handleOf(item))) return;
  // A blank value empties the control. A non-blank text set here equals the item's value, so a
  // change event for it does not mark the field as edited by the user.
  wsSetText(handleOf(item), blank(f->value) ? std::string() : *f->value);
}

void fieldUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  showWithLabel(item, ZbMenuItemIsSensitive(item));
  if (ZbMenuItem* b = gControls.fields[item].browse) {
    // The browse button takes over the field's validity first, because its update operation reads
    // that state to decide whether to show itself.
    ZbMenuItemCopyValidity(b, item);
    updateOp(b);
  }
}

void fieldHide(ZbMenuItem* item) {
  hideWithLabel(item);
  hideOp(gControls.fields[item].browse);
}

// Needs the dialog's window to exist. A second call finds controlWindow set and does nothing.
void fieldCreate(ZbMenuItem* item) {
  ZbInputFieldItem* f = field(item);
  if (f == nullptr || item->controlWindow != 0) return;
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  if (dialog == nullptr) return;
  WiFieldState& st = gControls.fields[item];
  // The second name in the item's identifier list, when given, names another field of the same
  // dialog that holds the directory; wiBrowseClicked joins and splits paths between the two.
  if (f->valueType == kValueFilename && item->ident.head() != nullptr && item->ident.head()->next != nullptr)
    st.companion = ZbMenuItemFindIdent(dialog, item->ident.head()->next->text);
  // Made before the input position is worked out, because the label's position is settled while
  // the label is created.
  item->labelWindow = WiLabelCreate(item);
  if (!f->posInp) {
    ZbPos p = item->posLab.value_or(ZbPos{1.0F, 1.0F});
    // The input starts three columns after the label's text: a label of 4 characters at column 1
    // puts it at column 8.
    p.x += static_cast<float>(textLength(zbLabelText(item).copy()) + 3);
    f->posInp = p;
  }
  const WiLayoutUnits& u = units();
  const WsRect rect = rectAt(*f->posInp, f->width * u.charWidth + 2 * kWiBorder, wiOneLineHeight());
  MaybeString initial;
  const MaybeString firstDefault = zbFirstText(item->defaults).copy();
  // Chooses the first text shown. With value "B" and default "A", both flags 0 give "A", while
  // lastAsDef 1 gives "B". With appDef 1 and no value the default is not used and the field starts
  // empty.
  if (f->value && (item->appDef == 1 || item->lastAsDef == 1)) {
    initial = f->value;
  } else if (firstDefault && item->appDef == 0) {
    initial = firstDefault;
    if (f->upperCase != 0)
      for (char& c : *initial) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else {
    initial = f->value;
  }
  const WsHandle h = makeControl(item, WsKind::Input, "", rect, true);
  item->controlWindow = h;
  if (h == kWsNone) return;
  wsSetText(h, initial.value_or(""));
  // The starting text counts as already seen, and the handlers are registered only after it is
  // set, so opening the dialog is not taken for an edit.
  st.lastSeen = trimmed(initial);
  for (int type : {kWiEventFocusGained, kWiEventTextChange, kWiEventFocusLost, kWiEventReturnKey})
    registerEvent(item, type, wiFieldEvent);
  registerHelp(item, true);
  if (item->select != 0 && (f->valueType == kValueFilename || f->valueType == kValueDirname)) {
    // The button is made as a child of the field; wiBrowseClicked relies on that to find the field
    // through its parent.
    ZbMenuItem* b = ZbMenuItemNewLike(item, kZbPushButton, 0);
    if (b == nullptr) return;
    // Two columns after the right end of the field: a field at column 8 with width 20 has its
    // button at column 30.
    ZbMenuItemSetPos(b, kZbAttrPosLab, f->posInp->x + f->width + 2, f->posInp->y);
    b->bitmap = LxTextList(LxListNodeNewText("FILS"));
    b->label = LxTextList(LxListNodeNewText("..."));
    b->tip = f->valueType == kValueDirname ? "Browse for directory" : "Browse for file";
    st.browse = b;
    // pushCreate registers the ordinary press handler for the click, so the chooser's handler has
    // to be registered after this call.
    if (b->ops.createWindow != nullptr) b->ops.createWindow(b);
    registerEvent(b, kWiEventClick, wiBrowseClicked);
  }
}

// ---- Push buttons ------------------------------------------------------------------

// The pictures of a push button's Bitmap list: the normal one (its first
// text + "U"), the pressed one (+ "D") and the insensitive one (its second
// text, else the first + "I"). When any of them loads, the button takes the
// size of the first that does (normal, pressed, insensitive) into RECT and
// shows its normal picture; otherwise it stays a text button.
void loadButtonBitmaps(ZbMenuItem* item, WsRect& rect) {
  const LxTextNode* first = item->bitmap.head();
  if (first == nullptr || !first->text) return;
  const std::string stem = *first->text;
  const LxTextNode* second = first->next;
  WiControlsCom::ButtonBitmaps b;
  b.normal = wiBitmapLoad(stem + "U");
  b.pressed = wiBitmapLoad(stem + "D");
  // The first text is a stem but the second is a complete resource name. A list of only "FILS"
  // gives FILSU, FILSD and FILSI; with a second text "GREY" the insensitive picture is GREY
  // itself.
  b.insensitive = wiBitmapLoad(second != nullptr && second->text ? *second->text : stem + "I");
  bool sized = false;
  for (int bitmap : {b.normal, b.pressed, b.insensitive}) {
    int w = 0;
    int h = 0;
    WiBitmapSize(bitmap, w, h);
    if (w > 0 && !sized) {
      rect.w = w;
      rect.h = h;
      sized = true;
    }
  }
  // An entry in this map is what tells callers that the button is pictured and must get no text;
  // when no picture has a size there is none.
  if (sized) gControls.buttonBitmaps[item] = b;
}

// Draws the picture of a bitmap button for its sensitivity: the
// insensitive picture while insensitive, when there is one.
void drawButtonBitmap(ZbMenuItem* item, bool sensitive) {
  // Does nothing for a text button, so callers need not ask which sort they have.
  auto it = gControls.buttonBitmaps.find(item);
  const WsHandle h = handleOf(item);
  if (it == gControls.buttonBitmaps.end() || !wsExists(h)) return;
  // Without an insensitive picture the normal one stays. If that is missing too the number is 0
  // and nothing is drawn.
  const int bitmap = !sensitive && it->second.insensitive != 0 ? it->second.insensitive : it->second.normal;
  int w = 0;
  int hh = 0;
  WiBitmapSize(bitmap, w, hh);
  if (bitmap != 0) wsDrawBitmap(h, 0, 0, w, hh, bitmap);
}

// A push button of a ToolBar: a child of the main window, which the
// ToolBar's window names while it is made. The main window's layout places
// it and shows it while it is available and sensitive.
void toolBarButtonCreate(ZbMenuItem* item, const MaybeString& label) {
  ZbMenuItem* bar = item->parent;
  const WsHandle window = handleOf(bar);
  if (!wsExists(window)) return;
  const WiLayoutUnits& u = units();
  // The size for a text button: 5 characters of 8 pixels give 5 * 8 + 10 = 50. The next call
  // replaces it when a picture is found.
  WsRect rect{0, 0, static_cast<int>(textLength(label)) * u.charWidth + 10, u.lineHeight};
  loadButtonBitmaps(item, rect);
  const bool pictured = gControls.buttonBitmaps.count(item) != 0;
  // Created directly because makeControl looks for a dialog, and a tool-bar button has none.
  const WsHandle h = wsCreateControl(window, WsKind::Button, wiNextControlId(), pictured ? "" : label.value_or(""), rect);
  if (h == kWsNone) return;
  WiSetDialogFont(h, 'V');
  item->controlWindow = h;
  drawButtonBitmap(item, true);
  // Its events are the main window's: the ToolBar names it now.
  WiEventRegister(bar, item, kWiEventClick, WiPushButtonPressed);
  WiEventRegister(bar, item, kWiEventHelpKey, helpHandler);
  if (item->tip) WiToolTipMain(h, *item->tip);
}

void pushCreate(ZbMenuItem* item) {
  auto* b = zbKindPart<ZbPushButtonItem>(item);
  if (b == nullptr || item->controlWindow != 0) return;
  const bool toolBarButton = inToolBar(item);
  // A button without a label of its own borrows that of its first child, usually what it opens.
  // The label is stored in the item, so later reads of it agree.
  if (item->label.head() == nullptr && item->firstChild != nullptr) {
    const MaybeText childLabel = zbLabelText(item->firstChild).copy();
    if (childLabel) item->label = LxTextList(LxListNodeNewText(childLabel));
  }
  MaybeString label = ZbMenuItemLabel(item);
  // A tool-bar button may do without a label because it can show a picture. Elsewhere the lack is
  // reported and a marker text used, so the button can still be seen and pressed.
  if (!label && !toolBarButton) {
    ZbOutAppend("WARNING: PushButton has no label. ");
    if (const MaybeText parent = zbLabelText(item->parent).copy()) ZbOutAppend("Parent is: " + *parent);
    ZbOutAppend("\n");
    ZbOutFlush(kWarningChannel, kZbOwnerNoWindow);
    label = "?Label?";
  }
  // The menu test must come before any window is made: such a button is only an entry in its
  // parent's model.
  if (inMenu(item)) {
    menuInsert(item);
    return;
  }
  if (toolBarButton) {
    toolBarButtonCreate(item, label);
    return;
  }
  if (ZbMenuItemDialog(item) == nullptr) return;
  const WiLayoutUnits& u = units();
  const ZbPos pos = item->posLab.value_or(ZbPos{1.0F, 1.0F});
  const int width = static_cast<int>(textLength(label)) * u.charWidth + 10;
  WsRect rect = rectAt(pos, width, u.lineHeight);
  loadButtonBitmaps(item, rect);
  const bool pictured = gControls.buttonBitmaps.count(item) != 0;
  const WsHandle h = makeControl(item, WsKind::Button, pictured ? "" : label.value_or(""), rect, false);
  item->controlWindow = h;
  if (h == kWsNone) return;
  drawButtonBitmap(item, true);
  registerEvent(item, kWiEventClick, WiPushButtonPressed);
  registerHelp(item, false);
  if (item->tip) WiToolTipSet(item, item->tip);
  // Only a button the user can reach may answer Return; pushUpdate makes this claim again whenever
  // the button is shown as sensitive.
  if (b->ret != 0 && ZbMenuItemIsReachable(item)) WiDefaultButtonMake(item);
}

void pushUpdate(ZbMenuItem* item) {
  if (inToolBar(item)) return;  // the main window's layout shows it
  if (inMenu(item)) {
    menuUpdate(item);
    return;
  }
  auto* b = zbKindPart<ZbPushButtonItem>(item);
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  const bool sensitive = ZbMenuItemIsSensitive(item);
  drawButtonBitmap(item, sensitive);
  WiControlShow(handleOf(item), sensitive);
  // When the button becomes insensitive, what it opened is hidden with it.
  if (!sensitive) hideOp(item->firstChild);
  if (sensitive && b != nullptr && b->ret != 0) WiDefaultButtonMake(item);
}

void pushHide(ZbMenuItem* item) {
  if (inToolBar(item)) return;
  if (inMenu(item)) {
    if (item->controlWindow != 0) menuRemove(item);
    return;
  }
  WiControlHide(handleOf(item));
  // A child that is still active stays up although its button is hidden; only an inactive one goes
  // too.
  if (item->firstChild != nullptr && !ZbMenuItemIsActive(item->firstChild)) hideOp(item->firstChild);
}

// Opens what a chosen entry leads to: an attached dialog or a dialog.
void openFirstChild(ZbMenuItem* item) {
  ZbMenuItem* first = item->firstChild;
  if (first == nullptr) return;
  // Only the first child counts, and kinds other than these two are left alone.
  if (first->kind == kZbAttDialogBox) WiAttDialogOpen(first);
  if (first->kind == kZbDialogBox) WiDialogOpen(first);
}

// ---- Final buttons -------------------------------------------------------------------

void finalCreate(ZbMenuItem* item) {
  auto* fb = zbKindPart<ZbFinalButtonsItem>(item);
  if (fb == nullptr) return;
  if (!item->posLab) item->posLab = ZbPos{1.0F, 1.0F};
  if (!fb->posInp) fb->posInp = ZbPos{item->posLab->x, item->posLab->y + 0.2F};
  // Lays the buttons out in one row, each a label's length plus 6 columns after the last. From
  // column 1, "OK" stands at 1, "Cancel" at 1 + 2 + 6 = 9 and the next one at 9 + 6 + 6 = 21.
  double x = fb->posInp->x;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    // The first child with a position of its own, or of another kind, ends the automatic row. On a
    // second creation the positions are already there, so they stay as they were.
    if (c->posLab || c->kind != kZbPushButton) break;
    c->posLab = ZbPos{static_cast<float>(x), fb->posInp->y};
    x += static_cast<double>(textLength(ZbMenuItemLabel(c)) + 6);
  }
  // The positions must be set by now, because pushCreate reads them when it places each button.
  ZbMenuItemCreateChildren(item);
}

void finalUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    // The buttons have no say of their own: each takes the group's validity before its update
    // reads it.
    c->validate = item->validate;
    c->disabled = item->disabled;
    c->validState = item->validState;
    updateOp(c);
  }
}

void childrenHide(ZbMenuItem* item) { ZbMenuItemHideChildren(item); }

// ---- Radio boxes and buttons ---------------------------------------------------------

struct RadioLabel {
  MaybeString text;
  bool taken = false;
};

// A transparent button shows the label of the item after it on the line, if that item has no
// position of its own. TAKEN records this, so that WiRadioSelect does not hide the button's
// children.
RadioLabel radioLabel(ZbMenuItem* item) {
  RadioLabel r{zbLabelText(item).copy(), false};
  if (ZbMenuItemGetTransparent(item) != 0) {
    ZbMenuItem* next = ZbLineNextItem(item);
    if (next != nullptr && !next->posLab) {
      if (MaybeText l = zbLabelText(next).copy()) {
        r.text = l;
        r.taken = true;
      }
    }
  }
  return r;
}


void radioButtonCreate(ZbMenuItem* item) {
  if (item->controlWindow != 0) return;
  const RadioLabel l = radioLabel(item);
  gControls.labelTaken[item] = l.taken;
  const WiLayoutUnits& u = units();
  // Three character widths beyond the text leave room for the round mark.
  const WsHandle h = makeControl(item, WsKind::Radio, l.text.value_or(""),
                                 rectAt(wiRadioButtonPos(item), wiTextWidth(item, l.text) + 3 * u.charWidth, u.lineHeight),
                                 false);
  item->controlWindow = h;
  if (h == kWsNone) return;
  // The choice is made before the routine runs, so the routine sees the new selection. A nonzero
  // status ends the handling there: no jump target opens, but the button stays chosen.
  registerEvent(item, kWiEventClick, [](ZbMenuItem* it) {
    WiRadioSelect(it);
    if (ZbMenuItemActivate(false, it) != 0) return;
    if (ZbMenuItem* target = ZbMenuItemGetJumpTarget(it)) WiDialogOpen(target);
    WiRadioAutoSelect(it);
  });
  registerHelp(item, false);
  if (item->tip) WiToolTipSet(item, item->tip);
}

void radioButtonUpdate(ZbMenuItem* item) {
  ZbMenuItem* box = item->parent;
  if (!ZbMenuItemIsActive(box) || !ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  // A button is usable only when both it and its box are.
  const bool sensitive = ZbMenuItemIsSensitive(box) && ZbMenuItemIsSensitive(item);
  if (sensitive && ZbMenuItemGetSelected(box) == item) {
    ZbMenuItemUpdateChildren(item);
    WiControlShow(handleOf(item), true);
    return;
  }
  // When the button is not both chosen and sensitive, the check mark on the screen decides: a
  // checked but insensitive button still updates its children, an unchecked one hides them.
  if (wsChecked(handleOf(item)))
    ZbMenuItemUpdateChildren(item);
  else
    ZbMenuItemHideChildren(item);
  WiControlShow(handleOf(item), sensitive);
}

void radioButtonHide(ZbMenuItem* item) {
  ZbMenuItemHideChildren(item);
  WiControlHide(handleOf(item));
}

void radioBoxItemToWindow(ZbMenuItem* box) {
  ZbMenuItem* chosen = ZbMenuItemGetSelected(box);
  for (ZbMenuItem* c = box->firstChild; c != nullptr; c = c->nextSibling)
    if (ZbMenuItemIsActive(c) && wsExists(handleOf(c))) wsSetChecked(handleOf(c), c == chosen);
}

void radioBoxWindowToItem(ZbMenuItem* box) {
  ZbMenuItem* chosen = nullptr;
  // Takes the first checked button and stops. If none is checked the box ends up with no
  // selection.
  for (ZbMenuItem* c = box->firstChild; c != nullptr && chosen == nullptr; c = c->nextSibling)
    if (ZbMenuItemIsActive(c) && wsExists(handleOf(c)) && wsChecked(handleOf(c))) chosen = c;
  ZbMenuItemSetSelected(box, chosen);
}

// Finds the child whose label equals the box's first default, ignoring case; option menus use it
// too. No default, or none that matches, gives null.
ZbMenuItem* defaultChoice(ZbMenuItem* box) {
  const NullableText d = zbFirstText(box->defaults);
  for (ZbMenuItem* c = box->firstChild; c != nullptr && !d.null(); c = c->nextSibling) {
    const MaybeText l = ZbMenuItemLabel(c);
    if (l && sameText(l, d.copy(), true)) return c;
  }
  return nullptr;
}

void radioBoxCreate(ZbMenuItem* box) {
  auto* rb = zbKindPart<ZbRadioBoxItem>(box);
  if (rb == nullptr || box->controlWindow != 0) return;
  box->labelWindow = WiLabelCreate(box);
  if (!rb->posInp) {
    const ZbPos p = box->posLab.value_or(ZbPos{1.0F, 1.0F});
    rb->posInp = ZbPos{p.x + 2.0F, p.y + 1.0F};
  }
  // Without a label -1 marks the box as created, so that the guard above stops a second creation.
  // Code for the box's window therefore uses labelOf, not handleOf.
  box->controlWindow = box->labelWindow != 0 ? box->labelWindow : -1;
  // Two passes, since creating a radio button does not create what hangs below it: first all the
  // buttons, then their children.
  for (ZbMenuItem* c = box->firstChild; c != nullptr; c = c->nextSibling)
    if (c->ops.createWindow != nullptr) c->ops.createWindow(c);
  for (ZbMenuItem* c = box->firstChild; c != nullptr; c = c->nextSibling) ZbMenuItemCreateChildren(c);
  ZbMenuItem* chosen = ZbMenuItemGetSelected(box);
  // An available earlier choice is kept. Otherwise, unless appDef is set, lastAsDef picks the
  // first available button and a plain box its default, which may leave nothing chosen. Nothing is
  // activated here.
  if ((chosen == nullptr || !ZbMenuItemIsAvailable(chosen)) && box->appDef == 0) {
    ZbMenuItem* pick = box->lastAsDef != 0 ? ZbMenuItemFirstAvailable(box) : defaultChoice(box);
    if (pick != nullptr) ZbMenuItemSetSelected(box, pick);
  }
  // Last, because the marks can only be set once the buttons exist and the selection is settled.
  radioBoxItemToWindow(box);
}

void radioBoxUpdate(ZbMenuItem* box) {
  if (!ZbMenuItemIsActive(box)) {
    hideOp(box);
    return;
  }
  ZbMenuItemUpdateChildren(box);
  WiControlShow(labelOf(box), ZbMenuItemIsSensitive(box));
}

void radioBoxHide(ZbMenuItem* box) {
  ZbMenuItemHideChildren(box);
  WiControlHide(labelOf(box));
}

// ---- Toggle buttons ------------------------------------------------------------------

void togglePressed(ZbMenuItem* item) {
  auto* t = zbKindPart<ZbToggleButtonItem>(item);
  if (t == nullptr) return;
  if (inMenu(item)) {
    // A menu entry has no check mark of its own to read back, so the state is flipped here and
    // copied to the entry. In a dialog the toolkit has changed the mark, and toggleWindowToItem
    // fetches it.
    t->state = t->state != 0 ? 0 : 1;
    if (WiMenuEntry* e = entryOf(item)) e->checked = t->state != 0;
    menuChanged();
  }
  if (ZbMenuItemActivate(false, item) == 0) WiRadioAutoSelect(item);
}

void toggleCreate(ZbMenuItem* item) {
  auto* t = zbKindPart<ZbToggleButtonItem>(item);
  if (t == nullptr || item->controlWindow != 0) return;
  if (inMenu(item)) {
    menuInsert(item);
    return;
  }
  const MaybeString label = zbLabelText(item).copy();
  const WiLayoutUnits& u = units();
  const ZbPos pos = item->posLab.value_or(ZbPos{1.0F, 1.0F});
  const WsHandle h =
      makeControl(item, WsKind::Check, label.value_or(""), rectAt(pos, wiTextWidth(item, label) + 3 * u.charWidth, u.lineHeight), false);
  item->controlWindow = h;
  if (h == kWsNone) return;
  const MaybeText d = zbFirstText(item->defaults).copy();
  // Only the default "ON", in any case of letters, switches the toggle on; any other leaves the
  // state as it is.
  if (d && sameText(d, std::string("ON"), true)) {
    t->state = 1;
    wsSetChecked(h, true);
  }
  registerEvent(item, kWiEventClick, togglePressed);
  registerHelp(item, false);
}

void toggleWindowToItem(ZbMenuItem* item) {
  auto* t = zbKindPart<ZbToggleButtonItem>(item);
  // Menu toggles are left out: their state is already kept in the item, and their controlWindow is
  // a command id.
  if (t != nullptr && !inMenu(item) && wsExists(handleOf(item))) t->state = wsChecked(handleOf(item)) ? 1 : 0;
}

void toggleItemToWindow(ZbMenuItem* item) {
  if (inMenu(item)) {
    if (WiMenuEntry* e = entryOf(item)) e->checked = ZbToggleIsOn(item);
    menuChanged();
    return;
  }
  if (wsExists(handleOf(item))) wsSetChecked(handleOf(item), ZbToggleIsOn(item));
}

void toggleUpdate(ZbMenuItem* item) {
  if (inMenu(item)) {
    menuUpdate(item);
    return;
  }
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  WiControlShow(handleOf(item), ZbMenuItemIsSensitive(item));
}

void toggleHide(ZbMenuItem* item) {
  if (inMenu(item)) {
    if (item->controlWindow != 0) menuRemove(item);
    return;
  }
  WiControlHide(handleOf(item));
}

// ---- Text edits ----------------------------------------------------------------------

void textEditItemToWindow(ZbMenuItem* item) {
  auto* t = zbKindPart<ZbTextEditItem>(item);
  if (t == nullptr || !wsExists(handleOf(item))) return;
  std::string text;
  // Every line gets a line end, the last one too: {"a", "b"} becomes "a\r\nb\r\n".
  for (const std::string& line : t->lines) text += line + "\r\n";
  wsSetText(handleOf(item), text);
}

void textEditWindowToItem(ZbMenuItem* item) {
  auto* t = zbKindPart<ZbTextEditItem>(item);
  if (t == nullptr || !wsExists(handleOf(item))) return;
  const std::string text = wsText(handleOf(item));
  t->lines.clear();
  // The control's line count decides how many lines are stored, not the number of line ends in the
  // text; past the end of the text the loop adds empty lines.
  const int n = WiEditLineCount(handleOf(item));
  if (n < 1) return;
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    t->lines.push_back(text.substr(at, end - at));
    at = end;
    // At most one \r and one \n are skipped, so "\r\n", "\r" and "\n" each end one line and empty
    // lines survive: "a\n\nb" with a count of 3 gives "a", "" and "b".
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
}

void textEditCreate(ZbMenuItem* item) {
  auto* t = zbKindPart<ZbTextEditItem>(item);
  if (t == nullptr || item->controlWindow != 0) return;
  item->labelWindow = WiLabelCreate(item);
  if (!t->posInp) {
    const ZbPos p = item->posLab.value_or(ZbPos{1.0F, 1.0F});
    // The text area starts just under its label, 0.85 of a line lower.
    t->posInp = ZbPos{p.x, p.y + 0.85F};
  }
  const WiLayoutUnits& u = units();
  const int w = t->width * u.charWidth + 2 * kWiBorder + wsScrollbarSize();
  const int h = static_cast<int>(t->height * u.lineHeight * u.textFactor) + 2 * kWiBorder;
  const WsHandle c = makeControl(item, WsKind::TextArea, "", rectAt(*t->posInp, w, h), true);
  item->controlWindow = c;
  if (c == kWsNone) return;
  registerEvent(item, kWiEventFocusGained, [](ZbMenuItem* it) {
    if (WiEventCurrent().type != kWiEventFocusGained) return;
    WiRadioAutoSelect(it);
    WiClipboardTarget(handleOf(it), it);
  });
  registerHelp(item, false);
  // Defaults fill the area only when it holds nothing; lines from earlier use are shown again
  // instead.
  if (t->lines.empty())
    for (const LxTextNode* n = item->defaults.head(); n != nullptr; n = n->next) t->lines.push_back(n->text.value_or(""));
  textEditItemToWindow(item);
}

void textEditUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  showWithLabel(item, ZbMenuItemIsSensitive(item));
}

// ---- Option menus --------------------------------------------------------------------


void optionItemToWindow(ZbMenuItem* item) {
  const WsHandle h = handleOf(item);
  if (!wsExists(h)) return;
  ZbMenuItem* chosen = ZbMenuItemGetSelected(item);
  // A copy of the labels now in the combo, in its order; optionAtSelection needs it to turn a
  // position back into a child, so it must change together with the combo.
  std::vector<std::string>& shown = gControls.shownLabels[item];
  int position = -1;
  // Refilled the first time, and each time for menus marked in rebuild, whose entries can come and
  // go. Only available children are added, so a position counts the shown ones.
  if (gControls.rebuild[item] || shown.empty()) {
    shown.clear();
    WiComboClear(h);
    for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
      if (!ZbMenuItemIsAvailable(c)) continue;
      if (c == chosen) position = static_cast<int>(shown.size());
      shown.push_back(ZbMenuItemLabel(c).value_or(""));
      WiComboAdd(h, shown.back());
    }
  } else {
    // Without a refill the position among all children is taken as the position in the list. This
    // holds only while no child was left out, hence the rebuild mark set in optionCreate.
    int i = 0;
    for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling, ++i)
      if (c == chosen) position = i;
  }
  WiComboSetCurSel(h, position);
  updateOp(item);
}

ZbMenuItem* optionAtSelection(ZbMenuItem* item) {
  const int sel = WiComboCurSel(handleOf(item));
  const std::vector<std::string>& shown = gControls.shownLabels[item];
  if (sel < 0 || sel >= static_cast<int>(shown.size())) return nullptr;
  // Goes from position to label to child, because the combo may lack some children. With two equal
  // labels the first child is returned, so labels within a menu need to differ.
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (ZbMenuItemLabel(c).value_or("") == shown[static_cast<std::size_t>(sel)]) return c;
  return nullptr;
}

void optionWindowToItem(ZbMenuItem* item) {
  if (wsExists(handleOf(item))) ZbMenuItemSetSelected(item, optionAtSelection(item));
}

void optionChosen(ZbMenuItem* item) {
  ZbMenuItem* child = optionAtSelection(item);
  if (child == nullptr) return;
  // Selected before the activation, so that the entry's routine finds itself chosen. If the
  // routine refuses, nothing is opened or closed, but the selection stays.
  ZbMenuItemSetSelected(item, child);
  if (ZbMenuItemActivate(false, child) != 0) return;
  openFirstChild(child);
  auto* ob = zbKindPart<ZbOptionButtonItem>(child);
  // An entry marked del closes the dialog, so updating that dialog is left out; the jump target
  // opens only after the close.
  if (ob != nullptr && ob->del != 0)
    WiDialogClose(item);
  else if (child->init == 0)
    updateDialogOf(item);
  if (ob != nullptr && ob->jumpTarget != nullptr) WiDialogOpen(ob->jumpTarget);
  WiRadioAutoSelect(item);
}

void optionCreate(ZbMenuItem* item) {
  auto* om = zbKindPart<ZbOptionMenuItem>(item);
  if (om == nullptr || item->controlWindow != 0) return;
  item->labelWindow = WiLabelCreate(item);
  if (!om->posInp) {
    ZbPos p = item->posLab.value_or(ZbPos{1.0F, 1.0F});
    p.x += static_cast<float>(textLength(zbLabelText(item).copy()) + 1);
    om->posInp = p;
  }
  const WiLayoutUnits& u = units();
  int widest = 0;
  std::size_t longest = 0;
  int count = 0;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling, ++count) {
    const MaybeString l = ZbMenuItemLabel(c);
    int w = wiTextWidth(item, l) + 2;
    // An entry that leads to a dialog is given three more character widths.
    if (c->firstChild != nullptr && c->firstChild->kind == kZbDialogBox) w += 3 * u.charWidth;
    widest = std::max(widest, w);
    longest = std::max(longest, textLength(l));
    // Any condition on an entry means its availability may change while the dialog is up, so the
    // list must be filled anew each time.
    if (c->validate != 0 || c->ifState.head() != nullptr || c->ifAppState.head() != nullptr || c->ifFlag.head() != nullptr)
      gControls.rebuild[item] = true;
  }
  const int width = std::max(widest, static_cast<int>(longest) * u.charWidth) + 2 * kWiBorder + wsScrollbarSize();
  // The height covers the opened list as well as the closed box. With 3 entries, a line height of
  // 20 and a text factor of 1 it is 60 + 20 + 2 pixels plus the two borders.
  const int height = static_cast<int>(count * u.textFactor * u.lineHeight) + 2 * kWiBorder + u.lineHeight + 2;
  const WsHandle h = makeControl(item, WsKind::Combo, "", rectAt(*om->posInp, width, height), false);
  item->controlWindow = h;
  if (h == kWsNone) return;
  ZbMenuItemCreateChildren(item);
  ZbMenuItem* chosen = ZbMenuItemGetSelected(item);
  // A choice that is no longer available is replaced by the default, and failing that by the first
  // available entry. Only a menu with nothing available stays without a selection.
  if (chosen == nullptr || !ZbMenuItemIsAvailable(chosen)) {
    chosen = defaultChoice(item);
    if (chosen == nullptr) chosen = ZbMenuItemFirstAvailable(item);
    if (chosen != nullptr) ZbMenuItemSetSelected(item, chosen);
  }
  if (chosen != nullptr) optionItemToWindow(item);
  registerEvent(item, kWiEventSelChange, optionChosen);
  registerHelp(item, false);
}

void optionUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  showWithLabel(item, ZbMenuItemIsSensitive(item));
  ZbMenuItemUpdateChildren(item);
}

void optionHide(ZbMenuItem* item) {
  ZbMenuItemHideChildren(item);
  hideWithLabel(item);
}

void optionButtonCreate(ZbMenuItem* item) { ZbMenuItemCreateChildren(item); }

void optionButtonUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  // Only what belongs to the chosen entry is shown, and only while that entry is sensitive; the
  // children of the others are hidden.
  if (ZbMenuItemGetSelected(item->parent) == item && ZbMenuItemIsSensitive(item))
    ZbMenuItemUpdateChildren(item);
  else
    ZbMenuItemHideChildren(item);
}

// ---- Menus ---------------------------------------------------------------------------

void separatorCreate(ZbMenuItem* item) {
  if (inMenu(item)) menuInsert(item);
}

void menuEntryUpdate(ZbMenuItem* item) { menuUpdate(item); }
void menuEntryHide(ZbMenuItem* item) {
  if (item->controlWindow != 0) menuRemove(item);
}

void pullDownCreate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item) || item->controlWindow != 0) return;
  // First the entry, then the children: until this call gives the PullDown a number, menuOf finds
  // no menu for them to enter.
  menuInsert(item);
  ZbMenuItemCreateChildren(item);
}

void pullDownUpdate(ZbMenuItem* item) {
  if (!ZbMenuItemIsActive(item)) {
    hideOp(item);
    return;
  }
  if (item->controlWindow == 0) menuInsert(item);
  if (WiMenuEntry* e = entryOf(item)) e->enabled = ZbMenuItemIsSensitive(item);
  menuChanged();
  // Children without an entry, such as those of a PullDown that was just put back, are inserted by
  // their own updates.
  ZbMenuItemUpdateChildren(item);
}

void pullDownHide(ZbMenuItem* item) {
  // The children go first, while the PullDown still has its number; with that at 0 their entries
  // could not be found.
  ZbMenuItemHideChildren(item);
  if (std::vector<WiMenuEntry>* menu = menuOf(item->parent))
    menu->erase(std::remove_if(menu->begin(), menu->end(), [&](const WiMenuEntry& e) { return e.item == item; }),
                menu->end());
  gControls.menus.erase(item);
  item->controlWindow = 0;
  menuChanged();
}

void menuButtonCreate(ZbMenuItem* item) {
  if (ZbMenuItemIsActive(item) && item->controlWindow == 0) menuInsert(item);
}

void menuBarCreate(ZbMenuItem* item) {
  if (item->controlWindow == 0) {
    // The bar's number only marks its model as present; the widget that shows it is attached
    // separately.
    item->controlWindow = gControls.nextMenuHandle++;
    gControls.menus[item];
  }
  ZbMenuItemCreateChildren(item);
}

void menuBarUpdate(ZbMenuItem* item) {
  if (ZbMenuItemIsActive(item)) ZbMenuItemUpdateChildren(item);
}

// An operation that may be called and has no effect, for kinds with nothing to do at that point.
void nothing(ZbMenuItem*) {}

void setOps(ZbMenuItem* item, ZbItemOp create, ZbItemOp update, ZbItemOp hide, ZbItemOp toItem, ZbItemOp toWindow) {
  // Null is allowed: updateOp and hideOp test for it before they call.
  item->ops.createWindow = create;
  item->ops.updateAndShow = update;
  item->ops.hide = hide;
  item->ops.windowToItem = toItem;
  item->ops.itemToWindow = toWindow;
}

}  // namespace

WiControlsCom& wicontrolscom() { return gControls; }
void wiControlsReset() {
  // Forgets the tables, the counters and the attached bar. Windows that exist and the numbers
  // stored in items are not touched.
  gControls = WiControlsCom{};
}

// Cuts off fractions of a pixel and never goes below 1. With characters 8 pixels wide, 2.5 columns
// give 20 and 0 gives 1.
int wiPixelsX(double x) { return std::max(1, static_cast<int>(x * units().charWidth)); }
int wiPixelsY(double y) { return std::max(1, static_cast<int>(y * units().lineHeight)); }
int wiOneLineHeight() { return static_cast<int>(units().lineHeight * units().textFactor + 2 * kWiBorder); }

int wiTextWidth(ZbMenuItem* item, const MaybeString& text) {
  const int extent = WiTextExtent(dialogWindow(item), text);
  // The larger of the measured width and the count of characters times the unit width: 5
  // characters measured at 33 pixels with a unit of 8 give 40. A missing text counts as length 0.
  return std::max(extent, static_cast<int>(textLength(text)) * units().charWidth);
}

WsHandle WiLabelCreate(ZbMenuItem* item) {
  // Without a position there is no label. The position must be set when this test passes, since it
  // is used below without another check.
  if (!ZbMenuItemDefaultPos(item)) return kWsNone;
  const MaybeString text = zbLabelText(item).copy();
  return makeControl(item, WsKind::Label, text.value_or(""),
                     rectAt(*item->posLab, wiTextWidth(item, text), units().lineHeight), false);
}

ZbPos wiRadioButtonPos(ZbMenuItem* item) {
  auto* rb = zbKindPart<ZbRadioBoxItem>(item->parent);
  ZbPos base = rb != nullptr && rb->posInp ? *rb->posInp : ZbPos{1.0F, 1.0F};
  int index = 0;
  for (ZbMenuItem* c = item->parent != nullptr ? item->parent->firstChild : nullptr; c != nullptr && c != item;
       c = c->nextSibling)
    ++index;
  return ZbPos{base.x, static_cast<float>(static_cast<double>(base.y) - 0.05 + 0.95 * index)};
}

void WiPushButtonPressed(ZbMenuItem* item) { wiPushButtonPress(item); }

int wiPushButtonPress(ZbMenuItem* item) {
  auto* b = zbKindPart<ZbPushButtonItem>(item);
  if (b == nullptr) return 1;
  // The count of flushed messages before the activation shows afterwards whether the routine said
  // anything itself.
  const unsigned long said = zboutcom().flushes;
  const int status = ZbMenuItemActivate(false, item);
  if (status != 0) {
    // A refusal that came with its own message needs no second one, so the empty fields are named
    // only when the count has not moved.
    if (item->cbkAcc && zboutcom().flushes == said) reportEmptyFields(item);
    return status;
  }
  if (b->exit != 0) ZbExit();
  openFirstChild(item);
  // The order matters: the child opens first, then the button's dialog closes, then the jump
  // target opens. While the start-up mark is on the dialog is not closed here.
  if (b->del != 0 && !gControls.startupMark) WiDialogClose(item);
  if (b->jumpTarget != nullptr) WiDialogOpen(b->jumpTarget);
  return 0;
}

WsHandle wiMakeControl(ZbMenuItem* item, WsKind kind, std::string_view label, WsRect rect, bool fixedFont) {
  return makeControl(item, kind, label, rect, fixedFont);
}
void wiRegisterEvent(ZbMenuItem* item, int type, WiEventHandler handler) { registerEvent(item, type, handler); }
void wiRegisterHelp(ZbMenuItem* item, bool withReturn) { registerHelp(item, withReturn); }

void wiControlsStartupMark(bool on) { gControls.startupMark = on; }

void WiRadioSelect(ZbMenuItem* item) {
  if (item == nullptr || item->parent == nullptr) return;
  ZbMenuItem* box = item->parent;
  // A click has checked the button in the toolkit already: whether it was
  // chosen before is the box's to say, and the others are unchecked here in
  // any case, or two buttons of one box would show checked.
  const bool chosen = ZbMenuItemGetSelected(box) == item;
  for (ZbMenuItem* c = box->firstChild; c != nullptr; c = c->nextSibling)
    if (wsExists(handleOf(c))) wsSetChecked(handleOf(c), c == item);
  // A second click on the chosen button has only put the check marks right; the children and the
  // dialog need no update.
  if (chosen && wsExists(handleOf(item))) return;
  ZbMenuItemSetSelected(box, item);
  ZbMenuItemUpdateChildren(item);
  // Children of the other buttons are hidden, except where a button shows the label of the item
  // beside it.
  for (ZbMenuItem* c = box->firstChild; c != nullptr; c = c->nextSibling)
    if (c != item && !gControls.labelTaken[c]) ZbMenuItemHideChildren(c);
  // Items with init set do not cause an update of the whole dialog.
  if (item->init == 0) updateDialogOf(item);
}

void wiFieldEvent(ZbMenuItem* item) {
  // One handler is registered for all four events of a field, so the kind must be read from the
  // current event.
  switch (WiEventCurrent().type) {
    case kWiEventReturnKey: fieldCommit(item, false); break;
    case kWiEventTextChange: fieldTextChanged(item); break;
    case kWiEventFocusGained:
      WiRadioAutoSelect(item);
      gControls.fieldError = false;
      if (item->cbkPck) ZbPickArmItem(item);
      WiClipboardTarget(handleOf(item), item);
      break;
    case kWiEventFocusLost: fieldCommit(item, true); break;
    default: break;
  }
}

void wiBrowseClicked(ZbMenuItem* button) {
  ZbMenuItem* item = button->parent;
  ZbInputFieldItem* f = field(item);
  if (f == nullptr) return;
  WiFieldState& st = gControls.fields[item];
  ZbMenuItem* c = st.companion;
  const std::string own = trimmed(WiWindowText(handleOf(item))).value_or("");
  // With a directory field the two are joined for the chooser: "/data" and "a.dat" give
  // "/data/a.dat". The slash is added only when the directory is not empty and lacks it.
  std::string joined = own;
  if (c != nullptr) {
    std::string dir = trimmed(WiWindowText(handleOf(c))).value_or("");
    if (!dir.empty() && dir.back() != '/') dir += '/';
    joined = dir + own;
  }
  MaybeString initialDir = UxPathDir(joined);
  const MaybeString initialFile = UxPathBase(joined);
  // Only a field that stands alone falls back on the current directory; an empty directory field
  // does not.
  if (c == nullptr && (!initialDir || initialDir->empty())) initialDir = UxCurrentDir();
  const MaybeString title = f->topLabel ? f->topLabel : zbLabelText(item).copy();
  bool mustExist = false;
  std::vector<std::string> texts;
  for (const LxTextNode* n = f->type.head(); n != nullptr; n = n->next) texts.push_back(n->text.value_or(""));
  std::size_t at = 0;
  // The type list is an optional "OLD", which demands an existing file, followed by pairs of
  // pattern and description. {"OLD", "*.dat", "Data files"} gives the filter "Data files|*.dat|"
  // and the extension "dat".
  if (!texts.empty() && sameText(texts[0], std::string("OLD"), true)) {
    mustExist = true;
    at = 1;
  }
  std::string filter;
  MaybeString defaultExt;
  for (std::size_t i = at; i < texts.size(); i += 2) {
    std::string pattern = texts[i];
    if (f->upperCase != 0)
      for (char& ch : pattern) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string description = i + 1 < texts.size() ? texts[i + 1] : pattern;
    filter += description + "|" + pattern + "|";
    // Only the first pattern can supply the default extension, and only if it is "*." plus one to
    // three characters without another star; "*.html" supplies none.
    if (i == at && pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 && pattern.size() <= 5 &&
        pattern.find('*', 2) == std::string::npos)
      defaultExt = pattern.substr(2);
  }
  std::string result;
  if (f->valueType == kValueDirname) {
    result = WiBrowseFolder(dialogWindow(item), title, initialDir);
  } else {
    int sep = 0;
    int ext = 0;
    result = WiFileOpenDialog(dialogWindow(item), title, filter.empty() ? MaybeString() : MaybeString(filter),
                              initialDir, initialFile, defaultExt, mustExist, true, sep, ext)
                 .value_or("");
    const MaybeString cwd = UxCurrentDir();
    if (cwd && !result.empty() && UxPathDir(result).value_or("") == *cwd) result = UxPathBase(result).value_or(result);
  }
  // A cancelled chooser (or a choice it would not let through) gives no
  // path: the fields keep what the user typed, and so does the start-up
  // status.
  if (result.empty()) return;
  if (c != nullptr) {
    wsSetText(handleOf(c), UxPathDir(result).value_or(""));
    std::string base = UxPathBase(result).value_or("");
    // A lone dot at the end of the name is dropped: "plan." is stored as "plan".
    if (!base.empty() && base.back() == '.') base.pop_back();
    wsSetText(handleOf(item), base);
    // A file chosen for the start opens when it can be read and written;
    // any other is to be made. The status follows only while the start-up
    // dialog runs.
    ZbJnlDbsSetStatus(UxAccess(result, "rw") ? "Old" : "New");
  } else {
    wsSetText(handleOf(item), result);
  }
  // Marked by hand, so that the chosen path is checked and used at the next Return or loss of
  // focus even if setting the text raised no event.
  st.changed = true;
}

const std::vector<WiMenuEntry>& wiMenuEntries(const ZbMenuItem* menu) { return gControls.menus[menu]; }

void wiMenuCommand(int id) {
  // The item is found first and acted on after the loops, because its action may change the very
  // menus being searched. Separators, popups and disabled entries never match, so a late command
  // for a greyed entry is ignored.
  ZbMenuItem* item = nullptr;
  for (auto& [menu, entries] : gControls.menus)
    for (const WiMenuEntry& e : entries)
      if (e.id == id && !e.popup && !e.separator && e.enabled) item = e.item;
  if (item == nullptr) return;
  if (item->kind == kZbPushButton) {
    WiPushButtonPressed(item);
  } else if (item->kind == kZbToggleButton) {
    togglePressed(item);
  } else if (item->kind == kZbMenuButton) {
    if (ZbMenuItemActivate(false, item) != 0) return;
    if (ZbMenuItemGetExit(item) != 0) ZbExit();
    if (item->firstChild != nullptr && item->firstChild->kind == kZbDialogBox) WiDialogOpen(item->firstChild);
  }
}

void wiPullDownRefresh(ZbMenuItem* item) {
  // The PullDown's own routine runs first, as it may change which entries apply; if it refuses,
  // the menu stays as it was.
  if (item == nullptr || ZbMenuItemActivate(false, item) != 0) return;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (ZbMenuItemIsActive(c) && c->controlWindow == 0) menuInsert(c);
  ZbMenuItemUpdateChildren(item);
}

namespace {

// The entries of MENU under the titles LEVELS, in the widget's form.
void menuEntriesOf(const ZbMenuItem* menu, const std::vector<std::string>& levels, std::vector<WsMenuEntry>& out) {
  auto it = gControls.menus.find(menu);
  if (it == gControls.menus.end()) return;
  // Kept as an index because OUT grows, which would make a pointer stale. After a popup it still
  // names the popup itself and not the last entry inside it, so a line falls between the right
  // two.
  std::size_t last = out.size();  // this menu's last entry in OUT; none yet
  bool any = false;
  for (const WiMenuEntry& e : it->second) {
    if (e.separator) {
      // A line between two entries: the toolkit draws it below the first.
      if (any) out[last].divider = true;
      continue;
    }
    WsMenuEntry w;
    // Each entry carries its full path, and a popup comes just before its contents: {"File"} and
    // then {"File", "Open"}.
    w.levels = levels;
    w.levels.push_back(e.label);
    w.enabled = e.enabled;
    w.popup = e.popup;
    // A popup is known to the widget by its menu number, which comes back in the popup message and
    // is compared in wiMenuMessage.
    w.id = e.popup ? static_cast<int>(e.item->controlWindow) : e.id;
    w.toggle = e.item != nullptr && e.item->kind == kZbToggleButton;
    w.checked = e.checked;
    last = out.size();
    any = true;
    out.push_back(w);
    if (e.popup) menuEntriesOf(e.item, w.levels, out);
  }
}

// The PullDowns shown in MENU's entries and in theirs, in the order the
// bar shows them.
void barPullDowns(const ZbMenuItem* menu, std::vector<ZbMenuItem*>& out) {
  auto it = gControls.menus.find(menu);
  if (it == gControls.menus.end()) return;
  for (const WiMenuEntry& e : it->second) {
    if (!e.popup || e.item == nullptr || e.item->kind != kZbPullDown) continue;
    out.push_back(e.item);
    barPullDowns(e.item, out);
  }
}

}  // namespace

void wiMenuBarAttach(ZbMenuItem* bar, WsHandle widget) {
  gControls.menuBarItem = bar;
  gControls.menuBarWidget = widget;
  // Both fields must be set before this, since the sync does nothing without an item or an
  // existing widget.
  wiMenuBarSync();
}

void wiMenuBarSync() {
  if (gControls.menuBarItem == nullptr || !wsExists(gControls.menuBarWidget)) return;
  // The whole bar is rebuilt from the model at each call, so the widget cannot keep entries that
  // the model has lost.
  std::vector<WsMenuEntry> entries;
  menuEntriesOf(gControls.menuBarItem, {}, entries);
  wsMenuSet(gControls.menuBarWidget, entries);
  // Titles that come or go may change the rows the main window's bar
  // needs, and with them the client area below it.
  const WsHandle bar = gControls.menuBarWidget;
  // Laid out again only for the main window's bar, and only when the rows needed at its present
  // width differ from its height.
  if (bar == wimaincom().menuBar && wsMenuBarHeight(bar, wsRect(bar).w) != wsRect(bar).h) wiMainToolBarLayout();
}

long wiMenuMessage(const WsMessage& m) {
  // A result of 0 leaves the message to others: it came from another control, or no bar is
  // attached. 1 means it was dealt with.
  if (gControls.menuBarWidget == kWsNone || static_cast<WsHandle>(m.lParam) != gControls.menuBarWidget) return 0;
  if (m.code == kWsMsgMenuPopup) {
    // The title pressed names its menu, which is brought up to date first.
    // The toolkit then opens the other titles' menus, and the menus inside
    // them, as the pointer or the arrow keys reach them, without a word:
    // every menu of the bar is brought up to date now, so that each shows
    // what the model holds (an entry that needs an S-N curve is not left
    // grey from before the model was opened).
    std::vector<ZbMenuItem*> pullDowns;
    // The list is complete before the first refresh, because refreshing changes the entry vectors
    // that this walk goes through.
    barPullDowns(gControls.menuBarItem, pullDowns);
    // Moves the pressed menu to the front and keeps the others in the order of the bar.
    std::stable_partition(pullDowns.begin(), pullDowns.end(), [&](const ZbMenuItem* menu) {
      return static_cast<std::intptr_t>(menu->controlWindow) == m.wParam;
    });
    // The number is tested at each step, since refreshing one menu can take another out of the
    // model and leave it with 0.
    for (ZbMenuItem* menu : pullDowns)
      if (menu->controlWindow != 0) wiPullDownRefresh(menu);
    wiMenuBarSync();
    return 1;
  }
  if (m.code == kWsMsgCommand && wsHighWord(m.wParam) == kWsNotifyClicked) {
    wiMenuCommand(wsLowWord(m.wParam));
    wiMenuBarSync();
    return 1;
  }
  return 0;
}

void wiInputFieldInstall(ZbMenuItem* item) {
  setOps(item, fieldCreate, fieldUpdate, fieldHide, fieldWindowToItem, fieldItemToWindow);
}
void wiPushButtonInstall(ZbMenuItem* item) {
  setOps(item, pushCreate, pushUpdate, pushHide, nullptr, nullptr);
  // A button starts with no windows recorded in its slots.
  if (auto* b = zbKindPart<ZbPushButtonItem>(item)) b->windowSlots.fill(nullptr);
}
void wiFinalButtonsInstall(ZbMenuItem* item) { setOps(item, finalCreate, finalUpdate, childrenHide, nullptr, nullptr); }
void wiLabelInstall(ZbMenuItem* item) { setOps(item, labelCreate, labelUpdate, labelHide, nothing, labelItemToWindow); }
void wiRadioBoxInstall(ZbMenuItem* item) {
  setOps(item, radioBoxCreate, radioBoxUpdate, radioBoxHide, radioBoxWindowToItem, radioBoxItemToWindow);
}
void wiRadioButtonInstall(ZbMenuItem* item) {
  setOps(item, radioButtonCreate, radioButtonUpdate, radioButtonHide, nullptr, nullptr);
}
void wiToggleButtonInstall(ZbMenuItem* item) {
  setOps(item, toggleCreate, toggleUpdate, toggleHide, toggleWindowToItem, toggleItemToWindow);
}
void wiTextEditInstall(ZbMenuItem* item) {
  setOps(item, textEditCreate, textEditUpdate, [](ZbMenuItem* it) { hideWithLabel(it); }, textEditWindowToItem,
         textEditItemToWindow);
}
void wiOptionMenuInstall(ZbMenuItem* item) {
  setOps(item, optionCreate, optionUpdate, optionHide, optionWindowToItem, optionItemToWindow);
}
void wiOptionButtonInstall(ZbMenuItem* item) {
  setOps(item, optionButtonCreate, optionButtonUpdate, childrenHide, nullptr, nullptr);
}
void wiSeparatorInstall(ZbMenuItem* item) { setOps(item, separatorCreate, menuEntryUpdate, menuEntryHide, nullptr, nullptr); }
void wiPullDownInstall(ZbMenuItem* item) { setOps(item, pullDownCreate, pullDownUpdate, pullDownHide, nullptr, nullptr); }
void wiMenuButtonInstall(ZbMenuItem* item) {
  setOps(item, menuButtonCreate, menuEntryUpdate, menuEntryHide, nullptr, nullptr);
}
void wiMenuBarInstall(ZbMenuItem* item) { setOps(item, menuBarCreate, menuBarUpdate, nothing, nullptr, nullptr); }
// Update and hide do nothing because the main window's layout decides what the bar shows; only
// creation is passed on to the buttons.
void wiToolBarInstall(ZbMenuItem* item) {
  setOps(item, [](ZbMenuItem* it) { ZbMenuItemCreateChildren(it); }, nothing, nothing, nullptr, nullptr);
}

void wiInstallControlViews() {
  WiViewTable t;
  // The table is indexed by the kind number itself, so byKind must be large enough for the highest
  // kind used below.
  auto at = [&](int kind) -> WiViewInstaller& { return t.byKind[static_cast<std::size_t>(kind)]; };
  at(kZbDialogBox) = wiDialogBoxInstall;
  at(kZbAttDialogBox) = wiAttDialogBoxInstall;
  at(kZbInputField) = wiInputFieldInstall;
  at(kZbPushButton) = wiPushButtonInstall;
  at(kZbFinalButtons) = wiFinalButtonsInstall;
  at(kZbLabel) = wiLabelInstall;
  at(kZbRadioBox) = wiRadioBoxInstall;
  at(kZbRadioButton) = wiRadioButtonInstall;
  at(kZbToggleButton) = wiToggleButtonInstall;
  at(kZbTextEdit) = wiTextEditInstall;
  at(kZbOptionMenu) = wiOptionMenuInstall;
  at(kZbOptionButton) = wiOptionButtonInstall;
  at(kZbSeparator) = wiSeparatorInstall;
  at(kZbPullDown) = wiPullDownInstall;
  at(kZbMenuButton) = wiMenuButtonInstall;
  at(kZbMenuBar) = wiMenuBarInstall;
  at(kZbToolBar) = wiToolBarInstall;
  at(kZbListBox) = wiListBoxInstall;
  at(kZbMListBox) = wiMListBoxInstall;
  at(kZbPFListBox) = wiPFListBoxInstall;
  at(kZbMatrix) = wiMatrixInstall;
  at(kZbSelection) = wiSelectionInstall;
  t.dialogOpen = WiDialogOpen;
  // A pick in line-mode picking types its value as a command line.
  zbpickcom().lineInput = [](const std::string& line) { WiLineInput(false, line); };
  t.toolBarLayout = wiMainToolBarLayout;
  // Installed last, when the table and its two hooks are filled in.
  wiInstallViewTable(t);
}

}  // namespace liskavor
