/*
 * Supplies the functions that make, copy, set and get three kinds of items: two kinds of dialog
 * boxes and the row of standard buttons. zbDialogKindsRegister enters them by kind. The buttons
 * are made from a fixed table when the row gets its Action attribute, and take their routines from
 * the row as it is at that moment. Shared state holds the dialogs registered by name, while each
 * dialog box remembers for itself the item armed for a graphics pick.
 */
#include "ui/zbdialog.h"

#include "ui/wiviews.h"
#include "ui/zbkinds.h"
#include "ui/zbpick.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

ZbDialogCom gDialogs;

// One row of the button table. The flags from acceptAndInterrupt to updateList say which settings
// a new button gets: some are copied from the FinalButtons item, others, like del and ret, are set
// on the button alone.
struct StandardButton {
  std::string_view name;
  std::string_view label;
  bool acceptAndInterrupt;
  bool init;
  bool update;
  bool del;
  bool ret;
  bool help;
  bool actTxt;
  bool updateList;
  std::string_view tip;
};

// The blanks in a label count: both the test for an existing button and the way back from button
// to name compare the whole label exactly.
constexpr std::array<StandardButton, 7> kButtons = {{
    {"Apply", " Apply ", true, false, false, false, true, false, false, true,
     "Accept input data and leave dialog open"},
    {"Cancel", " Cancel ", false, false, false, true, false, false, false, false,
     "Cancel input data and close dialog"},
    {"Close", " Close ", false, false, false, true, false, false, false, false, "Close the dialog"},
    {"OK", "  OK  ", true, false, false, true, true, false, false, true, "Accept input data and close dialog"},
    {"Update", " Update ", false, true, true, false, false, false, true, false, "Update the data in the dialog"},
    {"Reset", " Reset ", false, true, true, false, false, false, true, false,
     "Reset data in the dialog to default values"},
    {"Help", " Help ", false, false, false, false, false, true, false, false, "Provide a help message"},
}};

void copyList(LxTextList& to, const LxTextList& from) { to.reset(LxListDup(from.head())); }

// ---- DialogBox ------------------------------------------------------------------------

ZbMenuItem* newDialogBox(ZbMenuItem* parent, int) {
  auto* item = zbItemAlloc<ZbDialogBoxItem>();
  ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbDialogBox);
  WiDialogBoxView(item);
  return item;
}

ZbMenuItem* copyDialogBox(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbDialogBoxItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbItemAlloc<ZbDialogBoxItem>();
  ZbMenuItemAddChild(newParent, item);
  ZbMenuItemCopyCommon(model, item);
  item->accel = m->accel;
  item->topLabel = m->topLabel;
  item->posGlob = m->posGlob;
  item->transient = m->transient;
  // The armed and chosen items are not carried over here; they are pointers, which in a copy would
  // still lead to the items of the model.
  item->windowSlots[0] = m->windowSlots[0];
  return item;
}

int setDialogBox(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* d = zbKindPart<ZbDialogBoxItem>(item);
  if (d == nullptr) return 0;
  ZbMenuItem* parent = item->parent;
  switch (attribute) {
    case kZbAttrAccel: d->accel = value.text; return 1;
    case kZbAttrTopLabel: d->topLabel = value.text; return 1;
    case kZbAttrTransient: d->transient = value.number; return 1;
    case kZbAttrPosGlob:
      // A call without a position is accepted and leaves the old one in place.
      if (value.pos) d->posGlob = *value.pos;
      return 1;
    case kZbAttrChosen: d->chosen = value.item; return 1;
    case kZbAttrGraphics:
    case kZbAttrLine:
    case kZbAttrObsolete:
      // The button that opens a dialog from a menu takes these over, so the
      // menu entry behaves like the dialog it opens.
      ZbMenuItemSetCommon(item, attribute, value);
      // The dialog keeps the value itself in either case. A parent for which ZbMenuItemAnyDialog
      // finds a dialog is left alone; otherwise the attribute is set on the parent too, and that
      // result becomes the answer.
      if (parent != nullptr && ZbMenuItemAnyDialog(parent) == nullptr)
        return ZbMenuItemSetAttrib(parent, attribute, value);
      return 1;
    case kZbAttrIfAppState:
    case kZbAttrIfState:
    case kZbAttrIfFlag:
      ZbMenuItemSetCommon(item, attribute, value);
      // Unlike the group above, these go to the parent wherever it stands, directly as common
      // attributes, and a failure there does not show in the result.
      if (parent != nullptr) ZbMenuItemSetCommon(parent, attribute, value);
      return 1;
    case kZbAttrValidate:
    case kZbAttrValidState:
      ZbMenuItemSetCommon(item, attribute, value);
      if (parent != nullptr) ZbMenuItemSetCommon(parent, attribute, value);
      return 1;
    default: return ZbMenuItemSetCommon(item, attribute, value);
  }
}

int getDialogBox(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* d = zbKindPart<ZbDialogBoxItem>(item);
  if (d == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrAccel: value.text = d->accel; return 1;
    case kZbAttrTopLabel: value.text = d->topLabel; return 1;
    case kZbAttrTransient: value.number = d->transient; return 1;
    case kZbAttrPosGlob: value.pos = d->posGlob; return 1;
    case kZbAttrChosen: value.item = d->chosen; return 1;
    default: return ZbMenuItemGetCommon(item, attribute, value);
  }
}

// ---- AttDialogBox ------------------------------------------------------------------------

ZbMenuItem* newAttDialogBox(ZbMenuItem* parent, int) {
  auto* item = zbItemAlloc<ZbAttDialogBoxItem>();
  ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbAttDialogBox);
  WiAttDialogBoxView(item);
  return item;
}

ZbMenuItem* copyAttDialogBox(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbAttDialogBoxItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbItemAlloc<ZbAttDialogBoxItem>();
  ZbMenuItemAddChild(newParent, item);
  ZbMenuItemCopyCommon(model, item);
  item->windowSlot = m->windowSlot;
  return item;
}

int setAttDialogBox(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  return ZbMenuItemSetCommon(item, attribute, value);
}

int getAttDialogBox(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  return ZbMenuItemGetCommon(item, attribute, value);
}

// ---- FinalButtons ------------------------------------------------------------------------

ZbMenuItem* newFinalButtons(ZbMenuItem* parent, int) {
  auto* item = zbItemAlloc<ZbFinalButtonsItem>();
  ZbMenuItemAddChild(parent, item);
  ZbMenuItemInit(item, kZbFinalButtons);
  WiFinalButtonsView(item);
  return item;
}

ZbMenuItem* copyFinalButtons(const ZbMenuItem* model, ZbMenuItem* newParent) {
  const auto* m = zbKindPart<ZbFinalButtonsItem>(model);
  if (m == nullptr) return nullptr;
  auto* item = zbItemAlloc<ZbFinalButtonsItem>();
  ZbMenuItemAddChild(newParent, item);
  ZbMenuItemCopyCommon(model, item);
  item->posInp = m->posInp;
  return item;
}

// The name is matched without regard to case, so "ok" gives the "OK" entry; null marks a name
// outside the table.
const StandardButton* findButton(NullableText name) {
  for (const StandardButton& b : kButtons)
    if (LxStrEqualNoCase(b.name, name)) return &b;
  return nullptr;
}

// Creates the standard button NAME unless a child already carries its
// label. False for a name outside the table.
bool addStandardButton(ZbMenuItem* fb, NullableText name) {
  const StandardButton* entry = findButton(name);
  if (entry == nullptr) {
    ZbOutAppend("Illegal Action label: " + std::string(name.view()) + "   in FinalBtns item\n");
    ZbOutFlush(kZbChannelError, fb->labelWindow);
    return false;
  }
  bool anyReturn = false;
  for (ZbMenuItem* c = fb->firstChild; c != nullptr; c = c->nextSibling) {
    if (LxStrEqual(zbLabelText(c), entry->label)) return true;
    if (const auto* b = zbKindPart<ZbPushButtonItem>(c); b != nullptr && b->ret != 0) anyReturn = true;
  }
  ZbMenuItem* item = ZbMenuItemNew(fb, kZbPushButton, 0);
  auto* button = zbKindPart<ZbPushButtonItem>(item);
  if (button == nullptr) return false;
  ZbMenuItemCopyStates(fb, item);
  item->label.reset(LxListNodeNewText(entry->label));
  item->noLog = fb->noLog;
  item->tip = std::string(entry->tip);
  // The settings are copied now, not looked up later: cbkAcc, interrupt, cbkUpd, cbkHlp and the
  // lists must stand on the row before Action is set, or the button is made without them.
  if (entry->acceptAndInterrupt) {
    item->cbkAcc = fb->cbkAcc;
    item->interrupt = fb->interrupt;
  }
  if (entry->init) item->init = 1;
  if (entry->update) item->cbkUpd = fb->cbkUpd;
  if (entry->del) button->del = 1;
  // Given only while no child has ret yet. In an empty row "Apply", "OK" gives it to Apply, and
  // the other order gives it to OK.
  if (entry->ret && !anyReturn) button->ret = 1;
  if (entry->help) {
    item->cbkHlp = fb->cbkHlp;
    copyList(item->helpKey, fb->helpKey);
  }
  // Update and Reset take the same cbkUpd but differ in this text, "+Update" against "+Reset".
  if (entry->actTxt) item->actTxt = "+" + std::string(entry->name);
  if (entry->updateList) copyList(item->updateList, fb->updateList);
  if (fb->init != 0 && entry->acceptAndInterrupt) item->init = 1;
  return true;
}

int setFinalButtons(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* fb = zbKindPart<ZbFinalButtonsItem>(item);
  if (fb == nullptr) return 0;
  if (attribute == kZbAttrPosInp) {
    if (value.pos) fb->posInp = *value.pos;
    return 1;
  }
  if (attribute != kZbAttrAction) return ZbMenuItemSetCommon(item, attribute, value);
  bool all = true;
  // A bad name does not stop the rest: "OK", "Foo", "Help" makes two buttons and returns 0.
  for (const LxTextNode* n = value.list; n != nullptr; n = n->next)
    if (!addStandardButton(item, n->text)) all = false;
  return all ? 1 : 0;
}

int getFinalButtons(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* fb = zbKindPart<ZbFinalButtonsItem>(item);
  if (fb == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  value = ZbAttrArg();
  if (attribute == kZbAttrPosInp) {
    value.pos = fb->posInp;
    return 1;
  }
  if (attribute != kZbAttrAction) return ZbMenuItemGetCommon(item, attribute, value);
  // The names live in a list kept on the item, so the view stays valid.
  LxTextNode* head = nullptr;
  LxTextNode* last = nullptr;
  // Names come in the order of the children and in the table's spelling. A child whose label is
  // not in the table is passed over.
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    for (const StandardButton& b : kButtons) {
      if (!LxStrEqual(zbLabelText(c), b.label)) continue;
      last = last == nullptr ? (head = LxListNodeNewText(b.name)) : LxListInsertAfter(last, b.name);
      break;
    }
  }
  // This replaces the list of the previous call, so an earlier result must not be used any more;
  // with no standard button the new one is empty.
  fb->actionNames.reset(head);
  value.list = fb->actionNames.head();
  return 1;
}

bool pickCandidate(ZbMenuItem* item) { return ZbMenuItemIsPickable(item); }

}  // namespace

ZbDialogCom& zbdialogcom() { return gDialogs; }

void zbdialogReset() { gDialogs = ZbDialogCom(); }

void zbDialogKindsRegister() {
  zbRegisterKind(kZbDialogBox, {newDialogBox, copyDialogBox, setDialogBox, getDialogBox});
  zbRegisterKind(kZbAttDialogBox, {newAttDialogBox, copyAttDialogBox, setAttDialogBox, getAttDialogBox});
  zbRegisterKind(kZbFinalButtons, {newFinalButtons, copyFinalButtons, setFinalButtons, getFinalButtons});
}

// A dialog has one name at a time: registering it again replaces the old name. Two dialogs may
// bear the same name, and ZbDialogByName then gives the one registered first.
void ZbDialogNameSet(NullableText name, ZbMenuItem* item) {
  if (item == nullptr || item->kind != kZbDialogBox || name.null()) return;
  for (auto& entry : gDialogs.registry) {
    if (entry.second == item) {
      entry.first = std::string(name.view());
      return;
    }
  }
  gDialogs.registry.emplace_back(std::string(name.view()), item);
}

ZbMenuItem* ZbDialogByName(NullableText name) {
  if (name.null()) return nullptr;
  for (const auto& entry : gDialogs.registry)
    if (entry.first == name.view()) return entry.second;
  return nullptr;
}

void ZbPickArmItem(ZbMenuItem* item) {
  auto* dialog = zbKindPart<ZbDialogBoxItem>(ZbMenuItemDialog(item));
  if (dialog == nullptr) return;
  ZbPickArm(item, kZbPickGraphics);
  dialog->armed = item;
}

void ZbPickDisarm(ZbMenuItem* item) {
  auto* dialog = zbKindPart<ZbDialogBoxItem>(ZbMenuItemDialog(item));
  if (dialog != nullptr) dialog->armed = nullptr;
}

void ZbDialogArmPick(ZbMenuItem* item) {
  auto* dialog = zbKindPart<ZbDialogBoxItem>(ZbMenuItemDialog(item));
  if (dialog == nullptr) return;
  // An armed item that is no longer active is forgotten, which leaves room for a new one. An
  // active one stays when it is ITEM itself or passes the ZbMenuItemIsBelow test against it.
  if (dialog->armed != nullptr) {
    if (!ZbMenuItemIsActive(dialog->armed)) {
      ZbPickDisarm(dialog->armed);
    } else if (dialog->armed == item || ZbMenuItemIsBelow(dialog->armed, item)) {
      return;
    }
  }
  ZbMenuItem* candidate = ZbMenuItemSearch(zbDialogOrderNext(item), pickCandidate, zbDialogOrderNext);
  // The first search starts after ITEM; when it finds none, this one starts at the dialog itself
  // and so takes in what comes before ITEM too.
  if (candidate == nullptr) candidate = ZbMenuItemSearch(dialog, pickCandidate, zbDialogOrderNext);
  // A candidate that is neither ITEM nor tied to it by ZbMenuItemIsBelow is not armed, and an
  // earlier active choice then stays.
  if (candidate != nullptr && (candidate == item || ZbMenuItemIsBelow(candidate, item))) ZbPickArmItem(candidate);
}

}  // namespace liskavor
