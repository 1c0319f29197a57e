/*
 * Supplies the construction, copying, attribute access and value exchange of the simple menu item
 * kinds, and the line-mode input of toggles and text edits. zbSimpleKindsRegister enters four
 * functions for a kind, and those constructors whose items exchange a value also hang a pair of
 * exchange routines on the item's ops. Setters and getters deal with the kind's own fields, found
 * through zbKindPart, and pass other attributes on to the common part. The exchange routines move
 * the value between the item and the store reached by the ZbAi calls, under the item's ident. The
 * line-mode functions work on the same fields, and for a text edit they keep a position in the
 * item from one token to the next.
 */
#include "ui/zbkinds.h"

#include <algorithm>

#include "platform/ftext.h"
#include "ui/wiviews.h"
#include "ui/zbhelpout.h"
#include "ui/zbjournal.h"
#include "ui/zbmenuref.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

// ---- Small helpers ---------------------------------------------------------------------

bool printErrors() { return zbvaluecom().ZbXsPrintLevel > 0; }

// Text gathers through ZbOutAppend and goes out at the flush, so anything appended earlier and not
// yet flushed leaves together with this message.
void warn(std::string_view text) {
  ZbOutAppend(text);
  ZbOutFlushChannel(kZbChannelWarning);
}

// Obeys the print level, which is read at the moment of the call. The TextEdit exchange routines
// call warn directly instead, so their errors are reported at print level 0 too.
void warnIfPrinting(std::string_view text) {
  if (printErrors()) warn(text);
}

// The first text of the ident is the name under which the exchange routines below read and write
// the item's value.
NullableText identOf(const ZbMenuItem* item) { return zbFirstText(item->ident); }

// The whole default list is replaced by a single node, and a null text leaves the item without
// defaults. Both callers test appDef first, so defaults are overwritten just where the
// application's value is to serve as the default.
void setDefaultText(ZbMenuItem* item, NullableText text) {
  item->defaults.reset(text.null() ? nullptr : LxListNodeNewText(text));
}

// Replaces the first label line (a label list is made when there is none).
void setFirstLabel(ZbMenuItem* item, NullableText text) {
  // An existing list keeps its head node and any further label lines; the text of the first line
  // is what changes.
  if (item->label.head() == nullptr) {
    item->label.reset(LxListNodeNewText(text));
    return;
  }
  item->label.head()->text = text.copy();
}

// On/off matching of a word: 1 on, 0 off, -1 no match, -2 ambiguous.
constexpr int kNoMatch = -1;
constexpr int kAmbiguous = -2;
// Full matches are tested first, so that a complete word wins over an abbreviation of the other. A
// word that abbreviates both, as O does for ON and OFF, is ambiguous, while OF can mean OFF alone.
// Both failures are negative, so callers can test for a result below 0.
int matchOnOff(NullableText word) {
  const int on = LxAbbrevMatch("ON", word);
  const int off = LxAbbrevMatch("OFF", word);
  if (on == kLxFullMatch) return 1;
  if (off == kLxFullMatch) return 0;
  if (on != kLxNoMatch && off != kLxNoMatch) return kAmbiguous;
  if (on != kLxNoMatch) return 1;
  if (off != kLxNoMatch) return 0;
  return kNoMatch;
}

// ---- Attribute helpers -------------------------------------------------------------------

int getIfAccepted(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  // A refused attribute returns 0 before VALUE is touched, so the caller's earlier content is
  // still there.
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  return ZbMenuItemGetCommon(item, attribute, value);
}

// Merges NAMES into LIST, skipping texts already there. The head is stored back after each
// insertion because adding to an empty list changes it. Whether a name was new is of no interest
// here, so ADDED is dropped.
void appendUnique(LxTextList& list, const LxTextNode* names) {
  for (const LxTextNode* n = names; n != nullptr; n = n->next) {
    int added = 0;
    list.head() = LxListAddUnique(list.head(), n->text, 1, added);
  }
}

// Tells the application, when it has installed the hook, which item last had its exit attribute
// set. The call is made whatever number was set, 0 included.
void rememberExit(ZbMenuItem* item) {
  if (zbitemcom().hooks.setExitItem != nullptr) zbitemcom().hooks.setExitItem(item);
}

// Builds an item in a fixed order: it is hung under its parent first, then initialised with its
// kind, and the view runs last, when parent and kind are in place. T and KIND must belong
// together, because the setters, getters and exchange routines reach the fields of T through
// zbKindPart.
template <class T>
T* makeItem(ZbMenuItem* parent, int kind, ZbMenuItem* (*view)(ZbMenuItem*)) {
  T* item = zbItemAlloc<T>();
  ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kind);
  view(item);
  return item;
}

// Makes the copy's common part and leaves the fields that T adds to the caller, so a field added
// to a kind's struct also needs a line in that kind's copy function. Unlike makeItem, it calls
// neither ZbMenuItemInit nor a view itself.
template <class T>
T* copyItem(const ZbMenuItem* model, ZbMenuItem* newParent) {
  T* item = zbItemAlloc<T>();
  ZbMenuItemAddChild(newParent, item);
  ZbMenuItemCopyCommon(model, item);
  return item;
}

// ---- Constructors ----------------------------------------------------------------------------

ZbMenuItem* newLabel(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbLabelItem>(parent, kZbLabel, WiLabelView);
  // The exchange routines are set after makeItem has returned, so they stand over anything the
  // initialisation or the view may have put in ops. The unnamed int parameter is there because the
  // constructors share one signature in the kind table.
  item->ops.itemToAi = LabelItemtoAi;
  item->ops.aiToItem = LabelAiToItem;
  return item;
}

ZbMenuItem* newMenuBar(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbMenuItem>(parent, kZbMenuBar, WiMenuBarView);
  item->prompt.reset(LxListNodeNewText("# "));
  return item;
}

ZbMenuItem* newMenuButton(ZbMenuItem* parent, int) {
  return makeItem<ZbMenuButtonItem>(parent, kZbMenuButton, WiMenuButtonView);
}

ZbMenuItem* newOptionButton(ZbMenuItem* parent, int) {
  return makeItem<ZbOptionButtonItem>(parent, kZbOptionButton, WiOptionButtonView);
}

ZbMenuItem* newOptionMenu(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbOptionMenuItem>(parent, kZbOptionMenu, WiOptionMenuView);
  // Set once the view has run, so this label position holds even if the view chose another.
  item->posLab = ZbPos{1.0F, 1.0F};
  item->ops.itemToAi = OptionMenuItemtoAi;
  item->ops.aiToItem = OptionMenuAiToItem;
  return item;
}

ZbMenuItem* newPullDown(ZbMenuItem* parent, int) {
  return makeItem<ZbPullDownItem>(parent, kZbPullDown, WiPullDownView);
}

ZbMenuItem* newPushButton(ZbMenuItem* parent, int) {
  return makeItem<ZbPushButtonItem>(parent, kZbPushButton, WiPushButtonView);
}

ZbMenuItem* newRadioBox(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbRadioBoxItem>(parent, kZbRadioBox, WiRadioBoxView);
  item->ops.itemToAi = RadioBoxItemtoAi;
  item->ops.aiToItem = RadioBoxAiToItem;
  return item;
}

ZbMenuItem* newRadioButton(ZbMenuItem* parent, int) {
  return makeItem<ZbRadioButtonItem>(parent, kZbRadioButton, WiRadioButtonView);
}

ZbMenuItem* newSeparator(ZbMenuItem* parent, int) {
  return makeItem<ZbMenuItem>(parent, kZbSeparator, WiSeparatorView);
}

ZbMenuItem* newTextEdit(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbTextEditItem>(parent, kZbTextEdit, WiTextEditView);
  item->ops.itemToAi = TextEditItemtoAi;
  item->ops.aiToItem = TextEditAiToItem;
  return item;
}

ZbMenuItem* newToggleButton(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbToggleButtonItem>(parent, kZbToggleButton, WiToggleButtonView);
  item->ops.itemToAi = ToggleBtnItemtoAi;
  item->ops.aiToItem = ToggleBtnAiToItem;
  return item;
}

ZbMenuItem* newToolBar(ZbMenuItem* parent, int) {
  auto* item = makeItem<ZbMenuItem>(parent, kZbToolBar, WiToolBarView);
  item->prompt.reset(LxListNodeNewText("# "));
  return item;
}

// ---- Copies ------------------------------------------------------------------------------------

// MenuBar, Separator and ToolBar: the common part is all there is.
ZbMenuItem* copyPlain(const ZbMenuItem* model, ZbMenuItem* newParent) {
  // These kinds have no struct of their own to look up with zbKindPart, so the model itself is
  // tested for null.
  if (model == nullptr) return nullptr;
  return copyItem<ZbMenuItem>(model, newParent);
}

ZbMenuItem* copyToggle(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbToggleButtonItem>(model);
  if (m == nullptr) return nullptr;
  // The copy starts in the model's state: a copied toggle is never left
  // in an undefined one.
  auto* item = copyItem<ZbToggleButtonItem>(model, newParent);
  item->state = m->state;
  return item;
}

ZbMenuItem* copyLabel(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbLabelItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbLabelItem>(model, newParent);
  item->lineFlag = m->lineFlag;
  return item;
}

ZbMenuItem* copyMenuButton(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbMenuButtonItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbMenuButtonItem>(model, newParent);
  // The exit number is copied directly, not through setMenuButton, so the exit hook hears nothing
  // of the copy.
  item->accel = m->accel;
  item->exit = m->exit;
  return item;
}

ZbMenuItem* copyOptionButton(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbOptionButtonItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbOptionButtonItem>(model, newParent);
  item->del = m->del;
  item->transparent = m->transparent;
  // Runs once the copy exists, since it needs both items. The chosen and jumpTarget pointers are
  // not assigned in this function; what the copy gets of the model's menu reference comes from
  // this call.
  ZbMenuRefDuplicate(model, item);
  return item;
}

ZbMenuItem* copyOptionMenu(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbOptionMenuItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbOptionMenuItem>(model, newParent);
  // The chosen item is left out here, and in copyRadioBox as well: it points to a child of the
  // model, and the copy would otherwise refer into another item's children.
  item->posInp = m->posInp;
  return item;
}

ZbMenuItem* copyPullDown(const ZbMenuItem* model, ZbMenuItem* newParent) {
  if (zbKindPart<ZbPullDownItem>(model) == nullptr) return nullptr;
  return copyItem<ZbPullDownItem>(model, newParent);
}

ZbMenuItem* copyPushButton(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbPushButtonItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbPushButtonItem>(model, newParent);
  item->accel = m->accel;
  item->del = m->del;
  item->exit = m->exit;
  item->ret = m->ret;
  item->windowSlots = m->windowSlots;
  ZbMenuRefDuplicate(model, item);
  return item;
}

ZbMenuItem* copyRadioBox(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbRadioBoxItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbRadioBoxItem>(model, newParent);
  item->posInp = m->posInp;
  return item;
}

ZbMenuItem* copyRadioButton(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbRadioButtonItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbRadioButtonItem>(model, newParent);
  item->transparent = m->transparent;
  // Carried over so that ZbRadioButtonIsSet gives the same answer for the copy as for the model.
  item->childrenShown = m->childrenShown;
  ZbMenuRefDuplicate(model, item);
  return item;
}

ZbMenuItem* copyTextEdit(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbTextEditItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = copyItem<ZbTextEditItem>(model, newParent);
  item->posInp = m->posInp;
  item->height = m->height;
  item->length = m->length;
  item->width = m->width;
  item->upperCase = m->upperCase;
  item->lines = m->lines;
  // The text is copied but the input position is not. A copy made while the model is between its
  // parentheses starts outside them, at the first line, ready for a fresh input.
  item->openingExpected = 1;
  item->cursor = 0;
  return item;
}

// ---- Set and get attribute --------------------------------------------------------------------

void setPos(std::optional<ZbPos>& slot, const ZbAttrArg& value) {
  // A value without a position leaves the slot as it was, so a position once set can be replaced
  // but not cleared this way. The calling setters report success in both cases.
  if (value.pos) slot = *value.pos;
}

int setLabel(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  // The kind's own attributes are tried first, and what remains goes to ZbMenuItemSetCommon, whose
  // result becomes the answer; 0 means that nothing was set. The setters below that have fields of
  // their own follow the same order.
  auto* k = zbKindPart<ZbLabelItem>(item);
  if (k == nullptr) return 0;
  if (attribute == kZbAttrLine) k->lineFlag = value.number;
  else if (attribute == kZbAttrChosen) k->chosen = value.item;
  else return ZbMenuItemSetCommon(item, attribute, value);
  return 1;
}
int getLabel(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbLabelItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  // Cleared before it is filled, because the branches set just one member and the caller's VALUE
  // may still hold a text, number or item from an earlier query.
  value = ZbAttrArg();
  if (attribute == kZbAttrLine) value.number = k->lineFlag;
  else if (attribute == kZbAttrChosen) value.item = k->chosen;
  else return ZbMenuItemGetCommon(item, attribute, value);
  return 1;
}

int setMenuBar(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  // The state is kept on the item and also made current at once through ZbSetState, so setting
  // this attribute has an effect beyond the item.
  if (attribute == kZbAttrSetState) {
    item->setState = value.text;
    ZbSetState(value.text, nullptr);
    return 1;
  }
  return ZbMenuItemSetCommon(item, attribute, value);
}
int getPlain(ZbMenuItem* item, int attribute, ZbAttrArg& value) { return getIfAccepted(item, attribute, value); }
int setPlain(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  return ZbMenuItemSetCommon(item, attribute, value);
}

int setMenuButton(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbMenuButtonItem>(item);
  if (k == nullptr) return 0;
  if (attribute == kZbAttrAccel) {
    k->accel = value.text;
  } else if (attribute == kZbAttrExit) {
    k->exit = value.number;
    // The hook is called after the number is stored, so an application that looks at the item from
    // inside the hook finds the new value.
    rememberExit(item);
  } else {
    return ZbMenuItemSetCommon(item, attribute, value);
  }
  return 1;
}
int getMenuButton(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbMenuButtonItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  if (attribute == kZbAttrAccel) value.text = k->accel;
  else if (attribute == kZbAttrExit) value.number = k->exit;
  else return ZbMenuItemGetCommon(item, attribute, value);
  return 1;
}

int setOptionButton(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbOptionButtonItem>(item);
  if (k == nullptr) return 0;
  switch (attribute) {
    case kZbAttrDelete: k->del = value.number; return 1;
    case kZbAttrTransparent: k->transparent = value.number; return 1;
    case kZbAttrJumpTarget: k->jumpTarget = value.item; return 1;
    case kZbAttrChosen: k->chosen = value.item; return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}
int getOptionButton(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbOptionButtonItem>(item);
  if (k == nullptr) return 0;
  // Clearing comes before the acceptance test, so that the prompt answer below returns an empty
  // value. As a result an attribute that zbKindAccepts refuses also clears VALUE here, while the
  // other kinds' getters leave it untouched in that case.
  value = ZbAttrArg();
  // Prompt is answered (always empty) although the setter refuses it.
  if (attribute == kZbAttrPrompt) return 1;
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  switch (attribute) {
    case kZbAttrDelete: value.number = k->del; return 1;
    case kZbAttrTransparent: value.number = k->transparent; return 1;
    case kZbAttrJumpTarget: value.item = k->jumpTarget; return 1;
    case kZbAttrChosen: value.item = k->chosen; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

// RadioBox and OptionMenu share PosInp, the chosen child and the value.
int setChoiceBox(ZbMenuItem* item, std::optional<ZbPos>& posInp, ZbMenuItem*& chosen, int attribute,
                 const ZbAttrArg& value) {
  // POSINP and CHOSEN are references to the fields of the caller's struct, so assignments here
  // change the item itself. This lets two unrelated structs share one body.
  switch (attribute) {
    case kZbAttrPosInp: setPos(posInp, value); return 1;
    case kZbAttrChosen: chosen = value.item; return 1;
    case kZbAttrCurValue: {
      // The value of a choice box is held as the child whose label it matches. A text that matches
      // no selectable child returns 0, and the earlier choice stays.
      ZbMenuItem* child = zbChoiceMatch(item, value.text);
      if (child == nullptr) return 0;
      chosen = child;
      return 1;
    }
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}
int getChoiceBox(ZbMenuItem* item, const std::optional<ZbPos>& posInp, ZbMenuItem* chosen, int attribute,
                 ZbAttrArg& value) {
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrPosInp: value.pos = posInp; return 1;
    case kZbAttrChosen: value.item = chosen; return 1;
    // Read from the chosen child's label at each query and not stored separately, so the value
    // follows when that label is changed.
    case kZbAttrCurValue: value.text = zbLabelText(chosen).copy(); return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}
int setOptionMenu(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbOptionMenuItem>(item);
  return k == nullptr ? 0 : setChoiceBox(item, k->posInp, k->chosen, attribute, value);
}
int getOptionMenu(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbOptionMenuItem>(item);
  return k == nullptr ? 0 : getChoiceBox(item, k->posInp, k->chosen, attribute, value);
}
int setRadioBox(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbRadioBoxItem>(item);
  return k == nullptr ? 0 : setChoiceBox(item, k->posInp, k->chosen, attribute, value);
}
int getRadioBox(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbRadioBoxItem>(item);
  return k == nullptr ? 0 : getChoiceBox(item, k->posInp, k->chosen, attribute, value);
}

int setPullDown(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbPullDownItem>(item);
  if (k == nullptr) return 0;
  switch (attribute) {
    // A menu declared again under the same label merges its conditions.
    case kZbAttrIfAppState: appendUnique(item->ifAppState, value.list); return 1;
    case kZbAttrIfState: appendUnique(item->ifState, value.list); return 1;
    case kZbAttrIfFlag: {
      appendUnique(item->ifFlag, value.list);
      // The flag names are also collected in a list in zbitemcom that is shared between items. A
      // name already there is not entered twice: a menu with flag A that is declared again with A
      // and B leaves A and B in both lists.
      for (const LxTextNode* n = value.list; n != nullptr; n = n->next) {
        int added = 0;
        zbitemcom().flagNames.head() = LxListAddUnique(zbitemcom().flagNames.head(), n->text, 1, added);
      }
      return 1;
    }
    case kZbAttrChosen: k->chosen = value.item; return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}
int getPullDown(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbPullDownItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  if (attribute == kZbAttrChosen) {
    value.item = k->chosen;
    return 1;
  }
  return ZbMenuItemGetCommon(item, attribute, value);
}

int setPushButton(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbPushButtonItem>(item);
  if (k == nullptr) return 0;
  switch (attribute) {
    case kZbAttrAccel: k->accel = value.text; return 1;
    case kZbAttrDelete: k->del = value.number; return 1;
    case kZbAttrExit:
      k->exit = value.number;
      // As for a menu button, the number is stored first and the hook is told afterwards.
      rememberExit(item);
      return 1;
    case kZbAttrReturn: k->ret = value.number; return 1;
    case kZbAttrJumpTarget: k->jumpTarget = value.item; return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}
int getPushButton(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbPushButtonItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrAccel: value.text = k->accel; return 1;
    case kZbAttrDelete: value.number = k->del; return 1;
    case kZbAttrExit: value.number = k->exit; return 1;
    case kZbAttrReturn: value.number = k->ret; return 1;
    case kZbAttrJumpTarget: value.item = k->jumpTarget; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

int setRadioButton(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbRadioButtonItem>(item);
  if (k == nullptr) return 0;
  switch (attribute) {
    case kZbAttrTransparent: k->transparent = value.number; return 1;
    case kZbAttrJumpTarget: k->jumpTarget = value.item; return 1;
    case kZbAttrChosen: k->chosen = value.item; return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}
int getRadioButton(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbRadioButtonItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrTransparent: value.number = k->transparent; return 1;
    case kZbAttrJumpTarget: value.item = k->jumpTarget; return 1;
    case kZbAttrChosen: value.item = k->chosen; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

int setTextEdit(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr) return 0;
  switch (attribute) {
    case kZbAttrHeight: k->height = value.number; return 1;
    case kZbAttrLength: k->length = value.number; return 1;
    // The width is stored in 16 bits, so a number must lie between -32768 and 32767 to be read
    // back unchanged.
    case kZbAttrWidth: k->width = static_cast<std::int16_t>(value.number); return 1;
    case kZbAttrUpperCase: k->upperCase = value.number; return 1;
    case kZbAttrPosInp: setPos(k->posInp, value); return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}
int getTextEdit(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrHeight: value.number = k->height; return 1;
    case kZbAttrLength: value.number = k->length; return 1;
    case kZbAttrWidth: value.number = k->width; return 1;
    case kZbAttrUpperCase: value.number = k->upperCase; return 1;
    case kZbAttrPosInp: value.pos = k->posInp; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

int setToggle(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* k = zbKindPart<ZbToggleButtonItem>(item);
  if (k == nullptr) return 0;
  if (attribute != kZbAttrCurValue) return ZbMenuItemSetCommon(item, attribute, value);
  const int on = matchOnOff(value.text);
  // Covers both a word that does not match and an ambiguous one; the toggle keeps its state and
  // the caller sees 0. Unambiguous abbreviations are accepted here just as in line mode.
  if (on < 0) return 0;
  k->state = on;
  return 1;
}
int getToggle(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* k = zbKindPart<ZbToggleButtonItem>(item);
  if (k == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  if (attribute == kZbAttrCurValue) {
    // Attribute readers get this mixed-case spelling, whereas the defaults and the line mode use
    // ON and OFF in capitals.
    value.text = std::string(k->state != 0 ? "On" : "Off");
    return 1;
  }
  return ZbMenuItemGetCommon(item, attribute, value);
}

// ---- Choice boxes' value exchange ------------------------------------------------------------

ZbMenuItem*& chosenSlot(ZbMenuItem* box) {
  // Returns the field itself, so that the caller can assign through it. BOX must be a radio box or
  // an option menu: the second lookup is not tested for null, and both routines that lead here
  // check the kind beforehand.
  if (auto* rb = zbKindPart<ZbRadioBoxItem>(box)) return rb->chosen;
  return zbKindPart<ZbOptionMenuItem>(box)->chosen;
}

void choiceAiToItem(ZbMenuItem* item, std::string_view routine, int missChannel, std::string_view kindWord) {
  ZbMenuItem*& chosen = chosenSlot(item);
  MaybeText text;
  const int status = ZbAiGetTxt(identOf(item), text);
  // No entry means that the value is undefined, so the choice is cleared. This mirrors the other
  // direction, where a box without a choice is written with ZbAiSetUndefined. Any other failure
  // keeps the earlier choice.
  if (status == kXsNoEntry) {
    chosen = nullptr;
    return;
  }
  if (status != kXsOk) {
    warnIfPrinting("Error from " + std::string(routine) + "\n");
    return;
  }
  if (!text) return;
  ZbMenuItem* child = zbChoiceMatch(item, *text);
  if (child == nullptr) {
    const std::string label(zbLabelText(item).view());
    // A value that matches no child is reported whatever the print level, since it comes from the
    // application's data. MISSCHANNEL decides how it is flushed: radio boxes pass the error
    // channel and option menus the warning channel.
    ZbOutAppend(*text + " isn't a legal alternative in " + std::string(kindWord) + ": " + label + "\n");
    ZbOutFlushChannel(missChannel == kZbChannelError ? 2 : 1);
    // The first available child stands in for the unmatched value, so the box still ends with a
    // legal choice. If none is available, the earlier choice is left alone.
    child = ZbMenuItemFirstAvailable(item);
    if (child == nullptr) return;
  }
  chosen = child;
  if (item->appDef != 0) setDefaultText(item, *text);
}

}  // namespace

// ---- Registration ------------------------------------------------------------------------------

void zbSimpleKindsRegister() {
  // The order within an entry is constructor, copy, setter, getter. The plain kinds share their
  // functions, apart from the menu bar's setter, which has the state attribute to handle. A kind
  // missing from this table would have none of its functions registered here.
  zbRegisterKind(kZbLabel, {newLabel, copyLabel, setLabel, getLabel});
  zbRegisterKind(kZbMenuBar, {newMenuBar, copyPlain, setMenuBar, getPlain});
  zbRegisterKind(kZbMenuButton, {newMenuButton, copyMenuButton, setMenuButton, getMenuButton});
  zbRegisterKind(kZbOptionButton, {newOptionButton, copyOptionButton, setOptionButton, getOptionButton});
  zbRegisterKind(kZbOptionMenu, {newOptionMenu, copyOptionMenu, setOptionMenu, getOptionMenu});
  zbRegisterKind(kZbPullDown, {newPullDown, copyPullDown, setPullDown, getPullDown});
  zbRegisterKind(kZbPushButton, {newPushButton, copyPushButton, setPushButton, getPushButton});
  zbRegisterKind(kZbRadioBox, {newRadioBox, copyRadioBox, setRadioBox, getRadioBox});
  zbRegisterKind(kZbRadioButton, {newRadioButton, copyRadioButton, setRadioButton, getRadioButton});
  zbRegisterKind(kZbSeparator, {newSeparator, copyPlain, setPlain, getPlain});
  zbRegisterKind(kZbTextEdit, {newTextEdit, copyTextEdit, setTextEdit, getTextEdit});
  zbRegisterKind(kZbToggleButton, {newToggleButton, copyToggle, setToggle, getToggle});
  zbRegisterKind(kZbToolBar, {newToolBar, copyPlain, setPlain, getPlain});
}

// ---- Read-back ---------------------------------------------------------------------------------

bool ZbToggleIsOn(const ZbMenuItem* item) {
  // An item of another kind answers false, which a caller cannot tell from a toggle that is off.
  const auto* k = zbKindPart<ZbToggleButtonItem>(item);
  return k != nullptr && k->state != 0;
}

bool ZbRadioButtonIsSet(const ZbMenuItem* item) {
  const auto* k = zbKindPart<ZbRadioButtonItem>(item);
  // The answer comes from childrenShown and not from the box's chosen child. No setter in the
  // attribute table above writes that field.
  return k != nullptr && k->childrenShown != 0;
}

ZbMenuItem* zbChoiceMatch(ZbMenuItem* box, NullableText text) {
  if (box == nullptr || text.null()) return nullptr;
  // The wanted text and the labels both pass through ZbLineWord, so they are compared in the same
  // form. The comparison is for equality, with no abbreviations. Children that cannot be selected
  // or have no label are skipped, and of two equal labels the earlier sibling wins.
  const MaybeText wanted = ZbLineWord(true, text);
  for (ZbMenuItem* c = box->firstChild; c != nullptr; c = c->nextSibling) {
    if (!ZbLineSelectable(c) || zbLabelText(c).null()) continue;
    if (ZbLineWord(true, zbLabelText(c)) == wanted) return c;
  }
  return nullptr;
}

// ---- Value exchange ------------------------------------------------------------------------------

void ToggleBtnItemtoAi(ZbMenuItem* item) {
  auto* k = zbKindPart<ZbToggleButtonItem>(item);
  if (k == nullptr) return;
  // The state is normalised to 1 or 0 on the way out, so a reader can rely on those two numbers.
  if (ZbAiPutInt(identOf(item), k->state != 0 ? 1 : 0) != kXsOk) warnIfPrinting("Error from ToggleBtnItemtoAi\n");
}

void ToggleBtnAiToItem(ZbMenuItem* item) {
  auto* k = zbKindPart<ZbToggleButtonItem>(item);
  if (k == nullptr) return;
  int value = 0;
  const int status = ZbAiGetInt(identOf(item), value);
  if (status != kXsOk) {
    // Every failed read turns the toggle off, so no old state survives. A missing entry or one of
    // another type is taken as an ordinary case and passes without a message.
    k->state = 0;
    if (status != kXsNoEntry && status != kXsWrongType) warnIfPrinting("Error from ToggleBtnAiToItem\n");
    return;
  }
  k->state = value != 0 ? 1 : 0;
  // Under appDef the item's default follows the value just read, so the two agree the next time
  // the default is consulted.
  if (item->appDef != 0) setDefaultText(item, k->state != 0 ? "ON" : "OFF");
}

void TextEditItemtoAi(ZbMenuItem* item) {
  auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr) return;
  int status = kXsOk;
  if (k->lines.empty()) {
    // A text without lines is written as undefined and not as an empty array. TextEditAiToItem
    // does the reverse and turns a missing entry into no lines, so an empty text survives the
    // round trip.
    status = ZbAiSetUndefined(identOf(item));
  } else {
    std::vector<MaybeText> lines(k->lines.begin(), k->lines.end());
    status = ZbAiPutTvc(identOf(item), lines, static_cast<int>(lines.size()));
  }
  if (status != kXsOk) warn("Error from TextEditItemtoAi\n");
}

void TextEditAiToItem(ZbMenuItem* item) {
  auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr) return;
  LxTextArray values;
  int count = 0;
  int status = ZbAiGetTvc(identOf(item), values, count);
  // The value may be a single text and not an array. It is then read again as one and treated as
  // an array of length 1. STATUS is overwritten by the second read, so the tests below judge that
  // read and its result is used just when it succeeded.
  if (status == kXsWrongType) {
    MaybeText text;
    status = ZbAiGetTxt(identOf(item), text);
    values.assign(1, text);
    count = 1;
  }
  if (status == kXsNoEntry) {
    k->lines.clear();
    // When the application supplies the defaults, a missing value means that there is no default
    // either. Otherwise the declared defaults stay.
    if (item->appDef != 0) item->defaults.reset();
    return;
  }
  if (status != kXsOk) {
    warn("Error from TextEditAiToItem\n");
    return;
  }
  k->lines.clear();
  // The count and the array are returned separately, and the smaller one limits the loop: a count
  // of 5 with 3 elements reads 3. A null element becomes an empty line, so later lines keep their
  // positions.
  const int n = std::min<int>(count, static_cast<int>(values.size()));
  for (int i = 0; i < n; ++i) k->lines.push_back(values[static_cast<std::size_t>(i)].value_or(""));
}

void RadioBoxItemtoAi(ZbMenuItem* item) {
  auto* k = zbKindPart<ZbRadioBoxItem>(item);
  if (k == nullptr) return;
  // Before writing, a radio box without a choice takes its declared default, and failing that its
  // first available child. The result is stored in the item, so it remains chosen afterwards. The
  // value is written as undefined just when neither search finds a child.
  if (k->chosen == nullptr) k->chosen = zbChoiceMatch(item, zbFirstText(item->defaults));
  if (k->chosen == nullptr) k->chosen = ZbMenuItemFirstAvailable(item);
  const int status = k->chosen == nullptr ? ZbAiSetUndefined(identOf(item))
                                          : ZbAiPutTxt(identOf(item), zbLabelText(k->chosen));
  if (status != kXsOk) warnIfPrinting("Error from RadioBoxItemtoAi\n");
}

void RadioBoxAiToItem(ZbMenuItem* item) {
  if (zbKindPart<ZbRadioBoxItem>(item) == nullptr) return;
  choiceAiToItem(item, "RadioBoxAiToItem", kZbChannelError, "RadioBox");
}

void OptionMenuItemtoAi(ZbMenuItem* item) {
  auto* k = zbKindPart<ZbOptionMenuItem>(item);
  if (k == nullptr) return;
  // Unlike a radio box, an option menu without a choice stays without one, and its value is
  // written as undefined.
  const int status = k->chosen == nullptr ? ZbAiSetUndefined(identOf(item))
                                          : ZbAiPutTxt(identOf(item), zbLabelText(k->chosen));
  if (status != kXsOk) warnIfPrinting("Error from OptionMenuItemtoAi\n");
}

void OptionMenuAiToItem(ZbMenuItem* item) {
  if (zbKindPart<ZbOptionMenuItem>(item) == nullptr) return;
  choiceAiToItem(item, "OptionMenuAiToItem", kZbChannelWarning, "OptionMenu");
}

void LabelItemtoAi(ZbMenuItem* item) {
  // The label belongs to the common part of an item, so there is no kind to check here, just null.
  if (item == nullptr) return;
  const NullableText label = zbLabelText(item);
  const int status = label.null() ? ZbAiSetUndefined(identOf(item)) : ZbAiPutTxt(identOf(item), label);
  if (status != kXsOk) warnIfPrinting("Error from LabelItemtoAi\n");
}

void LabelAiToItem(ZbMenuItem* item) {
  if (item == nullptr) return;
  MaybeText text;
  const int status = ZbAiGetTxt(identOf(item), text);
  if (status == kXsNoEntry) {
    // A missing value blanks the first label line whether or not appDef is set. A value that is
    // found replaces the line only under appDef.
    setFirstLabel(item, " ");
    return;
  }
  if (status != kXsOk) {
    warnIfPrinting("Error from LabelAiToItem\n");
    return;
  }
  if (item->appDef != 0 && text) setFirstLabel(item, *text);
}

// ---- ToggleButton line mode --------------------------------------------------------------------

int zbToggleInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* k = zbKindPart<ZbToggleButtonItem>(item);
  if (k == nullptr) return kZbInputRefused;
  // An abort or a change of loop level ends the input with the toggle's state unchanged.
  if (token.type == kZbTokAbort || token.type == kZbTokLoopLevel) return kZbInputDone;
  int on = kNoMatch;
  if (token.type == kZbTokName) {
    // The state is assigned at the end of the function, so a refused word leaves the toggle as it
    // was. An ambiguous word gets the second message line in addition to the first.
    on = matchOnOff(token.value);
    if (on < 0) {
      ZbOutAppend("Input: " + std::string(NullableText(token.value).view()) + " does not match: On or Off.\n");
      if (on == kAmbiguous) ZbOutAppend("Ambiguous input: " + std::string(NullableText(token.typed).view()) + "\n");
      return kZbInputRefused;
    }
  } else if (zbIsDefaultToken(token)) {
    const MaybeText def = zbToggleDefault(item);
    // With no default to take, more input is asked for, without a message and without touching the
    // state.
    if (!def) return kZbInputMore;
    on = matchOnOff(*def);
    if (on < 0) {
      ZbOutAppend("Default value: " + *def + " does not match: ON or OFF.\n");
      if (on == kAmbiguous) ZbOutAppend("Ambiguous input: " + *def + "\n");
      return kZbInputRefused;
    }
  } else {
    ZbOutAppend("Input: " + std::string(NullableText(token.typed).view()) + " does not match: On or Off.\n");
    return kZbInputRefused;
  }
  k->state = on;
  // The token leaves with the full word in place of what was typed: OF becomes OFF, and a default
  // token becomes the word it stood for.
  token.typed = std::string(on != 0 ? "ON" : "OFF");
  return kZbInputDone;
}

std::string zbToggleHelpLine() { return "Please select:  ON   or:  OFF"; }

LxTextArray zbToggleAlternatives() { return {std::string("ON"), std::string("OFF")}; }

MaybeText zbToggleDefault(const ZbMenuItem* item) {
  const auto* k = zbKindPart<ZbToggleButtonItem>(item);
  if (k == nullptr) return std::nullopt;
  // With either flag set, the current state is the default and the declared defaults are not
  // consulted. A declared default is returned without checking that it means on or off;
  // zbToggleInput makes that check when the default is taken.
  if (item->appDef != 0 || item->lastAsDef != 0) return std::string(k->state != 0 ? "ON" : "OFF");
  const NullableText def = zbFirstText(item->defaults);
  if (def.null()) return std::nullopt;
  return ZbLineWord(true, def);
}

// ---- TextEdit line mode ----------------------------------------------------------------------------

int zbTextEditInput(ZbMenuItem* item, ZbLineToken& token) {
  auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr) return kZbInputRefused;
  const auto lineCount = static_cast<int>(k->lines.size());
  // The lines can change between two tokens, since TextEditAiToItem replaces them without moving
  // the cursor. Clamping brings the cursor back into range before it is used as an index. The
  // position one past the last line is legal and means that the next value adds a line.
  k->cursor = std::clamp(k->cursor, 0, lineCount);
  if (zbIsValueToken(token)) {
    std::string text(NullableText(token.value).view());
    // The token's typed text is raised to capitals along with the value, so both show what was
    // stored.
    if (k->upperCase != 0) {
      text = ftUpperCopy(text);
      if (token.typed) token.typed = ftUpperCopy(*token.typed);
    }
    if (k->cursor == lineCount) k->lines.push_back(text);
    else k->lines[static_cast<std::size_t>(k->cursor)] = text;
    // openingExpected is 1 outside the parentheses, where a single value completes the input.
    // Inside them it is 0, and the cursor moves on to await another value or the closing.
    if (k->openingExpected != 0) {
      k->cursor = 0;
      return kZbInputDone;
    }
    ++k->cursor;
    return kZbInputMore;
  }
  switch (token.type) {
    case kZbTokOpen:
      // An opening starts again at the first line, so the values that follow overwrite the old
      // text from the top. A second opening is reported and changes neither the lines nor the
      // cursor.
      if (k->openingExpected != 0) {
        k->openingExpected = 0;
        k->cursor = 0;
        token.typed = std::string("(");
      } else {
        ZbOutAppend("Repeated use of text input start ignored: (\n");
        ZbOutFlushChannel(0);
      }
      return kZbInputMore;
    case kZbTokClose:
      // A closing without an opening keeps the text and is shown as an opened and closed pair.
      // Otherwise the lines after the cursor are cut: with old lines X, Y, Z the input ( A B )
      // overwrites two lines, the cursor stands at 2, and A, B remain.
      if (k->openingExpected != 0) token.typed = std::string("( )");
      else k->lines.resize(static_cast<std::size_t>(k->cursor));
      k->openingExpected = 1;
      k->cursor = 0;
      return kZbInputDone;
    case kZbTokDefault:
    case kZbTokDefaults:
      // Repeated defaults replay the existing text as if it had been typed. With lines A and B,
      // four default tokens become (, A, B and ), and the last one completes the input.
      if (k->openingExpected != 0) {
        k->openingExpected = 0;
        k->cursor = 0;
        token.typed = std::string("(");
        return kZbInputMore;
      }
      if (k->cursor < lineCount) {
        // The line is quoted by the journal's rule, because a line with blanks would not be read
        // back as one value if it stood there bare.
        token.typed = ZbJnlQuote(k->lines[static_cast<std::size_t>(k->cursor)]);
        ++k->cursor;
        return kZbInputMore;
      }
      // The cursor is past the last line here, so unlike an explicit closing there is nothing to
      // cut.
      token.typed = std::string(")");
      k->openingExpected = 1;
      k->cursor = 0;
      return kZbInputDone;
    case kZbTokAbort:
    case kZbTokLoopLevel:
      // Only the input position is reset, so that the next input begins with an opening again.
      // Lines already entered stay in the item.
      k->openingExpected = 1;
      k->cursor = 0;
      return kZbInputDone;
    default:
      ZbOutAppend(zbShownWord(NullableText(token.typed).view()) + " is not a proper text value\n");
      return kZbInputRefused;
  }
}

std::string zbTextEditHelpLine(const ZbMenuItem* item) {
  const auto* k = zbKindPart<ZbTextEditItem>(item);
  std::string text = "<TEXT>";
  // A length of 0 or below states no limit, and the help text then leaves it out.
  if (k != nullptr && k->length > 0) text += " not longer than " + std::to_string(k->length) + " characters";
  return text + ".";
}

void zbTextEditHelpFull() {
  ZbHelpHeader("Text input");
  ZbHelpLine("A text must be enclosed in '' if it contains blank(s) or special");
  ZbHelpLine("characters.");
  ZbHelpLine("");
  ZbHelpLine("If more than one line is input, the text input must be opened with");
  ZbHelpLine("a left paranthesis: ( and closed with a right paranthesis: )");
}

LxTextArray zbTextEditAlternatives(const ZbMenuItem* item) {
  const auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr) return {};
  if (k->openingExpected != 0) return {std::string("(")};
  LxTextArray out;
  // The cursor is tested and not clamped, because the item is const here and the lines may have
  // become fewer since the last token. The current line is offered as it is stored, while
  // zbTextEditDefault returns it quoted.
  if (k->cursor >= 0 && k->cursor < static_cast<int>(k->lines.size()))
    out.push_back(k->lines[static_cast<std::size_t>(k->cursor)]);
  out.push_back(std::string(")"));
  return out;
}

MaybeText zbTextEditDefault(const ZbMenuItem* item) {
  const auto* k = zbKindPart<ZbTextEditItem>(item);
  if (k == nullptr) return std::nullopt;
  // The three cases follow the default branch of zbTextEditInput in the same order: opening,
  // current line, closing. They must be changed together, or the default shown would differ from
  // the one taken.
  if (k->openingExpected != 0) return std::string("(");
  if (k->cursor >= 0 && k->cursor < static_cast<int>(k->lines.size()))
    return ZbJnlQuote(k->lines[static_cast<std::size_t>(k->cursor)]);
  return std::string(")");
}

}  // namespace liskavor
