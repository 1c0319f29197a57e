/*
 * Creates, copies, links and searches menu items, and passes what differs between kinds to
 * functions registered per kind. A call such as ZbMenuItemNew or ZbMenuItemSetAttrib finds the
 * kind's row in the shared table in gItems, which fills itself on first use, and calls the
 * function stored there. Attributes to be set are first checked against kKindAttributes;
 * attributes to be read are not. Items form a tree through parent, firstChild and nextSibling, and
 * zbDialogOrderNext walks that tree for the searches. Display goes through the ops each item
 * carries itself, not through the kind table.
 */
#include "ui/zbitem.h"

#include <algorithm>
#include <initializer_list>

#include "ui/wiviews.h"
#include "ui/zbdialog.h"
#include "ui/zbinput.h"
#include "ui/zbkinds.h"
#include "ui/zblistkinds.h"
#include "ui/zbmenuref.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

// The one state behind all functions here: the items, their arena, the collected flag names, the
// hooks and the kind table. Other modules reach it through zbitemcom, and zbitemReset puts it back
// to its start.
ZbItemCom gItems;

// Indexed by kind number, so the order must match the numbers in the comments of kKindAttributes:
// InputField stands at 6 in both. A missing entry would compile and leave an empty name at the
// end.
constexpr std::array<std::string_view, kZbItemKindCount> kKindNames = {
    "AttDialogBox", "DefineList", "DialogBox", "FinalButtons", "Fixedmenu",  "GraphicsType",
    "InputField",   "Label",      "ListBox",   "MainWindow",   "Matrix",     "MenuBar",
    "MenuButton",   "MListBox",   "OptionButton", "OptionMenu", "PFListBox", "PullDown",
    "PushButton",   "RadioBox",   "RadioButton", "Root",       "Selection",  "Separator",
    "UlvarDbs",     "UlvarJnl",   "Slider",    "TextEdit",     "ToggleButton", "ToolBar"};

// Indexed by value type, 1 to 7. Entry 0 keeps the numbering aligned and is no type of its own.
constexpr std::array<std::string_view, 8> kValueTypeNames = {"??????", "Integer",  "Real",    "Double",
                                                             "Name",   "Filename", "Dirname", "Text"};

using AttrSet = std::uint64_t;

// Packs attribute numbers into one word, one bit each: attrs({1, 2, 3}) gives 2 + 4 + 8 = 14. The
// numbers must stay below 64, the width of AttrSet.
constexpr AttrSet attrs(std::initializer_list<int> numbers) {
  AttrSet set = 0;
  // The 1 must be an AttrSet: a plain int is too narrow for shifts by numbers such as 53.
  for (int n : numbers) set |= AttrSet{1} << n;
  return set;
}

// The attribute numbers each kind accepts; kinds without a row accept none.
constexpr std::array<AttrSet, kZbItemKindCount> kKindAttributes = {
    /* 0 AttDialogBox */ attrs({2, 9, 11, 12, 20, 21, 22, 23, 25, 32, 40, 42}),
    /* 1 DefineList */ attrs({2, 8, 19, 21, 49}),
    /* 2 DialogBox */
    attrs({0, 2, 9, 11, 12, 16, 18, 19, 20, 21, 22, 23, 25, 26, 28, 31, 32, 34, 36, 37, 40, 42, 44, 46, 47, 50, 52,
           53}),
    /* 3 FinalButtons */ attrs({1, 2, 6, 9, 11, 18, 19, 20, 21, 22, 23, 24, 38, 39, 50, 52, 53}),
    /* 4 Fixedmenu */ 0,
    /* 5 GraphicsType */ 0,
    /* 6 InputField */
    attrs({2, 3, 5, 6, 7, 9, 10, 11, 12, 18, 19, 20, 21, 22, 23, 25, 28, 29, 35, 38, 39, 40, 42, 46, 49, 50, 51, 52,
           53, 54, 55}),
    /* 7 Label */ attrs({2, 3, 4, 9, 12, 18, 19, 20, 21, 22, 25, 28, 31, 39, 42, 44, 52, 53}),
    /* 8 ListBox */
    attrs({2, 3, 6, 7, 8, 9, 10, 11, 12, 15, 17, 18, 19, 20, 21, 22, 23, 25, 28, 30, 33, 38, 39, 40, 41, 49, 50, 52,
           53, 54, 55}),
    /* 9 MainWindow */ 0,
    /* 10 Matrix */
    attrs({1, 2, 3, 5, 6, 9, 12, 17, 18, 19, 20, 21, 22, 25, 29, 33, 38, 39, 40, 49, 52, 53, 55}),
    /* 11 MenuBar */ attrs({2, 11, 18, 40, 43}),
    /* 12 MenuButton */
    attrs({0, 2, 4, 6, 9, 14, 16, 18, 19, 20, 21, 22, 24, 25, 26, 31, 34, 36, 43, 50, 52, 53}),
    /* 13 MListBox */
    attrs({1, 2, 3, 6, 8, 9, 11, 12, 15, 17, 18, 19, 20, 21, 22, 23, 25, 30, 33, 38, 39, 40, 49, 52, 53, 55}),
    /* 14 OptionButton */
    attrs({2, 6, 9, 11, 12, 13, 18, 19, 20, 21, 22, 23, 24, 25, 27, 32, 42, 44, 48, 50, 52, 53}),
    /* 15 OptionMenu */ attrs({2, 3, 9, 12, 18, 19, 20, 21, 22, 25, 28, 32, 38, 39, 40, 44, 52, 53, 54}),
    /* 16 PFListBox */
    attrs({2, 3, 5, 8, 9, 12, 17, 18, 19, 20, 21, 22, 25, 29, 33, 38, 39, 40, 42, 49, 52, 53, 55}),
    /* 17 PullDown */ attrs({2, 11, 12, 16, 18, 19, 20, 21, 22, 25, 26, 28, 31, 32, 36, 40, 44, 52, 53}),
    /* 18 PushButton */
    attrs({0, 2, 4, 6, 9, 11, 13, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 31, 34, 36, 39, 40, 41, 42, 43,
           45, 50, 52, 53}),
    /* 19 RadioBox */ attrs({2, 3, 9, 12, 18, 19, 20, 21, 22, 25, 28, 32, 38, 39, 40, 44, 52, 53, 54}),
    /* 20 RadioButton */
    attrs({2, 6, 9, 11, 12, 18, 19, 20, 21, 22, 23, 25, 27, 32, 40, 42, 44, 48, 50, 52, 53}),
    /* 21 Root */ 0,
    /* 22 Selection */ attrs({1, 2, 6, 9, 11, 18, 19, 20, 21, 22, 23, 25, 31, 34, 38, 39, 40, 52, 53}),
    /* 23 Separator */ attrs({20, 21, 22, 39, 52, 53}),
    /* 24 UlvarDbs */ attrs({2, 6, 11, 51}),
    /* 25 UlvarJnl */ attrs({2, 6, 11, 51}),
    /* 26 Slider */ 0,
    /* 27 TextEdit */
    attrs({2, 3, 9, 12, 17, 18, 19, 20, 21, 22, 23, 25, 28, 29, 38, 39, 40, 51, 52, 53, 55}),
    /* 28 ToggleButton */ attrs({2, 3, 6, 9, 11, 12, 18, 19, 20, 21, 22, 23, 25, 39, 40, 50, 52, 53, 54}),
    /* 29 ToolBar */ attrs({19, 20, 21, 22}),
};

// Every kind of this build; zbRegisterKind can replace one (tests do).
void registerOwnKinds() {
  zbSimpleKindsRegister();
  zbInputFieldRegister();
  zbDialogKindsRegister();
  zbListKindsRegister();
}

bool validKind(int kind) { return kind >= 0 && kind < kZbItemKindCount; }

void reportIllegal(std::string_view routine, const ZbMenuItem* item) {
  ZbOutAppend(std::string(routine) + " called with illegal menuitem: ");
  ZbOutAppend(ZbItemKindName(item ? item->kind : -1));
  if (item != nullptr && !zbLabelText(item).null()) {
    ZbOutAppend(": ");
    ZbOutAppend(zbLabelText(item));
  }
  ZbOutAppend("\n");
  ZbOutFlush(kZbChannelError, item ? item->labelWindow : kZbNoBox);
}

// The duplicate is made before reset drops the old list, so the value may even be the item's own
// list. The caller keeps its list.
void replaceList(LxTextList& list, const LxTextNode* value) { list.reset(LxListDup(value)); }

// Enters each IfFlag name, once and compared exactly, into the names of
// flags used by items.
void noteFlagNames(const LxTextNode* names) {
  for (const LxTextNode* n = names; n != nullptr; n = n->next) {
    int added = 0;
    // The head is stored back because adding to the list can change it, at the latest when the
    // list was empty. Whether the name was new does not matter here, so the added count is
    // dropped.
    gItems.flagNames.head() = LxListAddUnique(gItems.flagNames.head(), n->text, 1, added);
  }
}

}  // namespace

ZbItemCom& zbitemcom() { return gItems; }

void zbitemReset() {
  gItems.items.clear();
  gItems.arena.reset();
  gItems.flagNames.reset();
  gItems.hooks = ZbItemHooks();
  // Emptying the table first also drops kinds replaced through zbRegisterKind, so a test has to
  // register its replacement after the reset.
  gItems.kinds = {};
  registerOwnKinds();
}

// Overwrites the whole row of the kind; a number out of range is ignored without a message.
// Replace a kind only once the table is filled, because kindOps registers the build's own kinds as
// long as the Label row has no constructor.
void zbRegisterKind(int kind, const ZbKindOps& ops) {
  if (validKind(kind)) gItems.kinds[static_cast<std::size_t>(kind)] = ops;
}

bool zbKindAccepts(int kind, int attribute) {
  if (!validKind(kind) || attribute < 0 || attribute >= kZbAttributeCount) return false;
  // The shift moves the attribute's bit to the lowest place, where the mask isolates it. For
  // Separator (kind 23), 39 is in the row and gives true, 40 is not and gives false.
  return (kKindAttributes[static_cast<std::size_t>(kind)] >> attribute & 1U) != 0;
}

// ---- Names ---------------------------------------------------------------------------

MaybeText ZbItemKindName(int kind) {
  if (!validKind(kind)) return std::string("??????");
  return std::string(kKindNames[static_cast<std::size_t>(kind)]);
}

MaybeText ZbValueTypeName(int type) {
  // The lower limit is 1, not 0, so 0 and numbers above 7 get the same question marks.
  if (type < 1 || type > 7) return std::string("??????");
  return std::string(kValueTypeNames[static_cast<std::size_t>(type)]);
}

// ---- Dispatch -------------------------------------------------------------------------

namespace {

const ZbKindOps* kindOps(int kind) {
  // The Label row stands for the whole table: without a constructor there, nothing has been
  // registered yet. This lets items be made before zbitemReset has ever run.
  if (gItems.kinds[static_cast<std::size_t>(kZbLabel)].construct == nullptr) registerOwnKinds();
  if (!validKind(kind)) return nullptr;
  // A valid kind can still have an empty row, so callers test the function they need as well as
  // the pointer. The pointer leads into the shared table, and a later zbRegisterKind changes what
  // it shows.
  return &gItems.kinds[static_cast<std::size_t>(kind)];
}

}  // namespace

// Returns null, after a message, when the kind is out of range or has no constructor, so callers
// must test the result. The parent may be null.
ZbMenuItem* ZbMenuItemNew(ZbMenuItem* parent, int kind, int valueType) {
  const ZbKindOps* ops = kindOps(kind);
  if (ops == nullptr || ops->construct == nullptr) {
    // There is no item to name yet, so the message describes the parent instead, and its label
    // window decides where the message appears.
    ZbOutAppend("ZbMenuItemNew called with illegal menuitem type: ");
    ZbOutAppend(ZbItemKindName(kind));
    ZbOutAppend("\nParent is: ");
    ZbOutAppend(ZbItemKindName(parent ? parent->kind : -1));
    if (parent != nullptr && !zbLabelText(parent).null()) {
      ZbOutAppend(": ");
      ZbOutAppend(zbLabelText(parent));
    }
    ZbOutAppend("\n");
    ZbOutFlush(kZbChannelError, parent ? parent->labelWindow : kZbNoBox);
    return nullptr;
  }
  return ops->construct(parent, valueType);
}

// Makes the copy of a single item through its kind; ZbMenuItemCopyTree calls it for each child and
// descends by itself. A null item gives null silently, a kind without a copy function gives null
// with a message.
ZbMenuItem* ZbMenuItemCopy(const ZbMenuItem* item, ZbMenuItem* newParent) {
  if (item == nullptr) return nullptr;
  const ZbKindOps* ops = kindOps(item->kind);
  if (ops == nullptr || ops->copy == nullptr) {
    reportIllegal("ZbMenuItemCopy", item);
    return nullptr;
  }
  return ops->copy(item, newParent);
}

// Returns 0 when nothing was set. A kind without a setter is reported, while an attribute the kind
// does not accept is refused silently, so a caller that cares must look at the result.
int ZbMenuItemSetAttrib(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  if (item == nullptr) return 0;
  const ZbKindOps* ops = kindOps(item->kind);
  if (ops == nullptr || ops->setAttrib == nullptr) {
    reportIllegal("ZbMenuItemSetAttrib", item);
    return 0;
  }
  if (!zbKindAccepts(item->kind, attribute)) return 0;
  return ops->setAttrib(item, attribute, value);
}

// Unlike the setter, this does not consult kKindAttributes: the kind's own getAttrib has to return
// 0 for attributes it does not know.
int ZbMenuItemGetAttrib(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  if (item == nullptr) return 0;
  const ZbKindOps* ops = kindOps(item->kind);
  if (ops == nullptr || ops->getAttrib == nullptr) {
    reportIllegal("ZbMenuItemGetAttrib", item);
    return 0;
  }
  return ops->getAttrib(item, attribute, value);
}

// ---- Common part and tree ---------------------------------------------------------------

ZbMenuItem* ZbMenuItemInit(ZbMenuItem* item, int kind) {
  if (item == nullptr) return nullptr;
  item->kind = kind;
  // With validate set to 1, -1 is the one state in which ZbMenuItemIsSensitive can say yes, so a
  // new item does not start out blocked.
  item->validState = -1;
  return item;
}

// Appends at the end, so children keep the order in which they were added. The item must come
// without children and must not hang under another parent: its own links are cleared, which would
// lose its children and cut off the siblings behind it. With a null parent it becomes a root of
// its own.
void ZbMenuItemAddChild(ZbMenuItem* parent, ZbMenuItem* item) {
  if (item == nullptr) return;
  item->parent = parent;
  item->firstChild = nullptr;
  item->nextSibling = nullptr;
  if (parent == nullptr) return;
  if (parent->firstChild == nullptr) {
    parent->firstChild = item;
    return;
  }
  ZbMenuItem* last = parent->firstChild;
  while (last->nextSibling != nullptr) last = last->nextSibling;
  last->nextSibling = item;
}

// Walks the links rather than the items, so removing the first child needs no special case: from
// A, B, C, taking out B makes A point to C. An item that is not in its parent's list leaves that
// list unchanged.
void ZbMenuItemUnlink(ZbMenuItem* item) {
  if (item == nullptr || item->parent == nullptr) return;
  ZbMenuItem** link = &item->parent->firstChild;
  while (*link != nullptr && *link != item) link = &(*link)->nextSibling;
  if (*link == item) *link = item->nextSibling;
  // The parent pointer stays, so an unlinked item can still find its way up the tree;
  // ZbMenuItemNewLike relies on this.
  item->nextSibling = nullptr;
}

// Stores the attributes that have a field in ZbMenuItem itself. Returns 1 when the attribute was
// handled and 0 when it is not one of these. Lists are duplicated, so the caller's list need not
// outlive the call.
int ZbMenuItemSetCommon(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  if (item == nullptr) return 0;
  switch (attribute) {
    case kZbAttrActTxt: item->actTxt = value.text; return 1;
    case kZbAttrInterrupt: item->interrupt = value.text; return 1;
    case kZbAttrLoop: item->loop = value.text; return 1;
    case kZbAttrSetState: item->setState = value.text; return 1;
    case kZbAttrTip: item->tip = value.text; return 1;
    case kZbAttrCbkAcc: item->cbkAcc = value.text; return 1;
    case kZbAttrCbkEch: item->cbkEch = value.text; return 1;
    case kZbAttrCbkFil: item->cbkFil = value.text; return 1;
    case kZbAttrCbkHlp: item->cbkHlp = value.text; return 1;
    case kZbAttrCbkPck: item->cbkPck = value.text; return 1;
    case kZbAttrCbkUpd: item->cbkUpd = value.text; return 1;
    case kZbAttrBitmap: replaceList(item->bitmap, value.list); return 1;
    case kZbAttrDefault: replaceList(item->defaults, value.list); return 1;
    case kZbAttrHelpKey: replaceList(item->helpKey, value.list); return 1;
    case kZbAttrIdent: replaceList(item->ident, value.list); return 1;
    case kZbAttrIfAppState: replaceList(item->ifAppState, value.list); return 1;
    case kZbAttrIfFlag:
      replaceList(item->ifFlag, value.list);
      // Names are added to the shared collection but not taken out when the item's list is
      // replaced later.
      noteFlagNames(value.list);
      return 1;
    case kZbAttrIfState: replaceList(item->ifState, value.list); return 1;
    case kZbAttrJnlReplace: replaceList(item->jnlReplace, value.list); return 1;
    case kZbAttrPrompt: replaceList(item->prompt, value.list); return 1;
    case kZbAttrUpdateList: replaceList(item->updateList, value.list); return 1;
    case kZbAttrPosLab:
      // A missing position leaves the old one in place and still counts as handled, so a label
      // position cannot be removed this way.
      if (value.pos) item->posLab = *value.pos;
      return 1;
    // The attribute is a mere switch: its presence sets 1, whatever number comes with it.
    case kZbAttrJnlNewline: item->jnlNewline = 1; return 1;
    case kZbAttrAppDef: item->appDef = value.number; return 1;
    case kZbAttrLastAsDef: item->lastAsDef = value.number; return 1;
    case kZbAttrNoLog: item->noLog = value.number; return 1;
    case kZbAttrSelect: item->select = value.number; return 1;
    case kZbAttrValidate: item->validate = value.number; return 1;
    case kZbAttrValidState: item->validState = value.number; return 1;
    case kZbAttrGraphics: item->graphics = value.number; return 1;
    case kZbAttrInit: item->init = value.number; return 1;
    case kZbAttrLine: item->line = value.number; return 1;
    case kZbAttrObsolete: item->obsolete = value.number; return 1;
    default: return 0;
  }
}

int ZbMenuItemGetCommon(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  if (item == nullptr) return 0;
  // Cleared before the choice, so nothing from an earlier call remains, even when the result is 0.
  value = ZbAttrArg();
  switch (attribute) {
    case kZbAttrActTxt: value.text = item->actTxt; return 1;
    case kZbAttrInterrupt: value.text = item->interrupt; return 1;
    case kZbAttrLoop: value.text = item->loop; return 1;
    case kZbAttrSetState: value.text = item->setState; return 1;
    case kZbAttrTip: value.text = item->tip; return 1;
    case kZbAttrCbkAcc: value.text = item->cbkAcc; return 1;
    case kZbAttrCbkEch: value.text = item->cbkEch; return 1;
    case kZbAttrCbkFil: value.text = item->cbkFil; return 1;
    case kZbAttrCbkHlp: value.text = item->cbkHlp; return 1;
    case kZbAttrCbkPck: value.text = item->cbkPck; return 1;
    case kZbAttrCbkUpd: value.text = item->cbkUpd; return 1;
    // Lists are lent, not duplicated: the pointer leads to the item's own nodes and must not be
    // used after the same attribute has been set again.
    case kZbAttrDefault: value.list = item->defaults.head(); return 1;
    case kZbAttrHelpKey: value.list = item->helpKey.head(); return 1;
    case kZbAttrIdent: value.list = item->ident.head(); return 1;
    case kZbAttrIfAppState: value.list = item->ifAppState.head(); return 1;
    case kZbAttrIfFlag: value.list = item->ifFlag.head(); return 1;
    case kZbAttrIfState: value.list = item->ifState.head(); return 1;
    case kZbAttrJnlReplace: value.list = item->jnlReplace.head(); return 1;
    case kZbAttrPrompt: value.list = item->prompt.head(); return 1;
    case kZbAttrUpdateList: value.list = item->updateList.head(); return 1;
    case kZbAttrPosLab: value.pos = item->posLab; return 1;
    case kZbAttrJnlNewline: value.number = item->jnlNewline; return 1;
    case kZbAttrAppDef: value.number = item->appDef; return 1;
    case kZbAttrLastAsDef: value.number = item->lastAsDef; return 1;
    case kZbAttrNoLog: value.number = item->noLog; return 1;
    case kZbAttrSelect: value.number = item->select; return 1;
    case kZbAttrValidate: value.number = item->validate; return 1;
    case kZbAttrValidState: value.number = item->validState; return 1;
    case kZbAttrGraphics: value.number = item->graphics; return 1;
    case kZbAttrInit: value.number = item->init; return 1;
    case kZbAttrLine: value.number = item->line; return 1;
    case kZbAttrObsolete: value.number = item->obsolete; return 1;
    default: return 0;  // Bitmap included: it is stored but never read back here
  }
}

// Copies field by field, so a field added to ZbMenuItem has to be added here too if copies are to
// carry it. The tree links are left out on purpose of the call: parent, firstChild and nextSibling
// of the new item keep their values.
void ZbMenuItemCopyCommon(const ZbMenuItem* item, ZbMenuItem* newItem) {
  if (item == nullptr || newItem == nullptr) return;
  // Windows belong to the original; the copy starts without any, or both items would act on the
  // same ones.
  newItem->controlWindow = 0;
  newItem->labelWindow = 0;
  newItem->kind = item->kind;
  newItem->appDef = item->appDef;
  newItem->lastAsDef = item->lastAsDef;
  newItem->select = item->select;
  newItem->noLog = item->noLog;
  newItem->init = item->init;
  newItem->validate = item->validate;
  newItem->disabled = item->disabled;
  newItem->validState = item->validState;
  newItem->graphics = item->graphics;
  newItem->line = item->line;
  newItem->obsolete = item->obsolete;
  newItem->jnlNewline = item->jnlNewline;
  replaceList(newItem->label, item->label.head());
  replaceList(newItem->bitmap, item->bitmap.head());
  replaceList(newItem->ident, item->ident.head());
  replaceList(newItem->helpKey, item->helpKey.head());
  replaceList(newItem->prompt, item->prompt.head());
  replaceList(newItem->defaults, item->defaults.head());
  replaceList(newItem->updateList, item->updateList.head());
  replaceList(newItem->ifState, item->ifState.head());
  replaceList(newItem->ifAppState, item->ifAppState.head());
  replaceList(newItem->ifFlag, item->ifFlag.head());
  replaceList(newItem->jnlReplace, item->jnlReplace.head());
  newItem->posLab = item->posLab;
  newItem->tip = item->tip;
  newItem->loop = item->loop;
  newItem->actTxt = item->actTxt;
  newItem->interrupt = item->interrupt;
  newItem->setState = item->setState;
  newItem->cbkAcc = item->cbkAcc;
  newItem->cbkFil = item->cbkFil;
  newItem->cbkUpd = item->cbkUpd;
  newItem->cbkHlp = item->cbkHlp;
  newItem->cbkPck = item->cbkPck;
  newItem->cbkEch = item->cbkEch;
  // The copy is created, shown and hidden by the same functions as the original.
  newItem->ops = item->ops;
}

// Replaces the target's three conditions instead of combining them: a list that is empty in the
// source ends up empty in the target.
void ZbMenuItemCopyStates(const ZbMenuItem* from, ZbMenuItem* to) {
  if (from == nullptr || to == nullptr) return;
  replaceList(to->ifState, from->ifState.head());
  replaceList(to->ifAppState, from->ifAppState.head());
  replaceList(to->ifFlag, from->ifFlag.head());
}

// Copies what lies below the item, not the item itself, depth first and in order. The new parent
// must lie outside the copied subtree, since copies hung there would be met by the same walk.
void ZbMenuItemCopyTree(const ZbMenuItem* item, ZbMenuItem* newParent) {
  if (item == nullptr || newParent == nullptr) return;
  for (const ZbMenuItem* child = item->firstChild; child != nullptr; child = child->nextSibling) {
    if (child->kind == kZbPlaceholder) {
      // A RefCopy inside the copied subtree still waits for its block.
      zbMenuRefCopyPlaceholder(child, newParent);
      continue;
    }
    ZbMenuItem* copy = ZbMenuItemCopy(child, newParent);
    // A child that could not be copied is left out together with everything below it; its siblings
    // are still copied.
    if (copy != nullptr) ZbMenuItemCopyTree(child, copy);
  }
}

// Makes an item that depends on the same states and flags as the model without being listed among
// its children. Null when the kind cannot be constructed.
ZbMenuItem* ZbMenuItemNewLike(ZbMenuItem* model, int kind, int valueType) {
  ZbMenuItem* item = ZbMenuItemNew(model, kind, valueType);
  if (item == nullptr) return nullptr;
  // The model served as parent for the construction only as far as the child list goes: walks over
  // its children will not meet the item, but the item's parent pointer still leads to the model.
  ZbMenuItemUnlink(item);
  ZbMenuItemCopyStates(model, item);
  return item;
}

void ZbMenuItemCreateChildren(ZbMenuItem* item) {
  if (item == nullptr) return;
  // Dialog boxes are not passed over here, unlike in the two functions below. A child without the
  // function is skipped.
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (c->ops.createWindow != nullptr) c->ops.createWindow(c);
}

void ZbMenuItemUpdateChildren(ZbMenuItem* item) {
  if (item == nullptr) return;
  // Passes over DialogBox children but not AttDialogBox ones; ZbMenuItemHideChildren makes the
  // same choice, and the two must agree so that what is hidden can be shown again.
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (c->kind != kZbDialogBox && c->ops.updateAndShow != nullptr) c->ops.updateAndShow(c);
}

void ZbMenuItemHideChildren(ZbMenuItem* item) {
  if (item == nullptr) return;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (c->kind != kZbDialogBox && c->ops.hide != nullptr) c->ops.hide(c);
}

void ZbMenuItemCopyValidity(ZbMenuItem* item, const ZbMenuItem* other) {
  if (item == nullptr || other == nullptr) return;
  item->validate = other->validate;
  item->disabled = other->disabled;
  item->validState = other->validState;
  // Comes last, so the display is refreshed with all three new values.
  if (item->ops.updateAndShow != nullptr) item->ops.updateAndShow(item);
}

// ---- Attribute shortcuts -------------------------------------------------------------

namespace {

int setNumber(ZbMenuItem* item, int attribute, int number) {
  ZbAttrArg v;
  v.number = number;
  return ZbMenuItemSetAttrib(item, attribute, v);
}

}  // namespace

int ZbMenuItemSetAction(ZbMenuItem* item, const LxTextNode* names) {
  ZbAttrArg v;
  v.list = names;
  return ZbMenuItemSetAttrib(item, kZbAttrAction, v);
}
int ZbMenuItemSetBounds(ZbMenuItem* item, const ZbBounds& bounds) {
  ZbAttrArg v;
  // Just the address travels, so a setter that wants to keep the bounds must copy them during the
  // call.
  v.bounds = &bounds;
  return ZbMenuItemSetAttrib(item, kZbAttrBounds, v);
}
int ZbMenuItemSetDelete(ZbMenuItem* item, int flag) { return setNumber(item, kZbAttrDelete, flag); }
int ZbMenuItemSetJumpTarget(ZbMenuItem* item, ZbMenuItem* target) {
  ZbAttrArg v;
  v.item = target;
  return ZbMenuItemSetAttrib(item, kZbAttrJumpTarget, v);
}
int ZbMenuItemSetLength(ZbMenuItem* item, int length) { return setNumber(item, kZbAttrLength, length); }
int ZbMenuItemSetReturn(ZbMenuItem* item, int flag) { return setNumber(item, kZbAttrReturn, flag); }
int ZbMenuItemSetSelected(ZbMenuItem* item, ZbMenuItem* chosen) {
  ZbAttrArg v;
  v.item = chosen;
  return ZbMenuItemSetAttrib(item, kZbAttrChosen, v);
}
int ZbMenuItemSetValue(ZbMenuItem* item, NullableText value) {
  ZbAttrArg v;
  v.text = value.copy();
  return ZbMenuItemSetAttrib(item, kZbAttrCurValue, v);
}
int ZbMenuItemSetWidth(ZbMenuItem* item, int width) { return setNumber(item, kZbAttrWidth, width); }
// The attribute says which position is meant. Coordinates are stored as float, so a double can
// lose digits.
int ZbMenuItemSetPos(ZbMenuItem* item, int attribute, double x, double y) {
  ZbAttrArg v;
  v.pos = ZbPos{static_cast<float>(x), static_cast<float>(y)};
  return ZbMenuItemSetAttrib(item, attribute, v);
}

// Turns a failed read into an empty argument. The shortcuts below therefore need no checks of
// their own, but their callers cannot tell a refused attribute from one that holds the default.
ZbAttrArg ZbMenuItemGetAttr(ZbMenuItem* item, int attribute) {
  ZbAttrArg v;
  if (ZbMenuItemGetAttrib(item, attribute, v) == 0) return ZbAttrArg();
  return v;
}
int ZbMenuItemGetExit(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrExit).number; }
int ZbMenuItemGetGraphics(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrGraphics).number; }
ZbMenuItem* ZbMenuItemGetJumpTarget(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrJumpTarget).item; }
const LxTextNode* ZbMenuItemGetList(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrList).list; }
int ZbMenuItemGetLine(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrLine).number; }
const LxTextNode* ZbMenuItemGetNotFromList(ZbMenuItem* item) {
  return ZbMenuItemGetAttr(item, kZbAttrNotFromList).list;
}
int ZbMenuItemGetReturn(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrReturn).number; }
ZbMenuItem* ZbMenuItemGetSelected(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrChosen).item; }
int ZbMenuItemGetTransparent(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrTransparent).number; }
MaybeText ZbMenuItemGetValue(ZbMenuItem* item) { return ZbMenuItemGetAttr(item, kZbAttrCurValue).text; }

// ---- Tests and searches ---------------------------------------------------------------

namespace {

ZbMenuItem* chosenOf(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  ZbAttrArg v;
  // Asking first keeps a box kind without a getter from raising an error message for an attribute
  // it does not have.
  if (!zbKindAccepts(item->kind, kZbAttrChosen)) return nullptr;
  if (ZbMenuItemGetAttrib(item, kZbAttrChosen, v) == 0) return nullptr;
  return v.item;
}

}  // namespace

// Decides whether the item takes part at all, from its own conditions and from whether the button
// directly above it is chosen. Whether it can be operated is the separate question of
// ZbMenuItemIsSensitive.
bool ZbMenuItemIsActive(ZbMenuItem* item) {
  if (item == nullptr) return false;
  if (!ZbMenuItemIfStateOk(item) || !ZbMenuItemIfAppStateOk(item)) return false;
  if (item->obsolete != 0) return false;
  // With validate at 1 the state has three outcomes: 0 makes the item inactive, -1 leaves it
  // active and possibly sensitive, and another value such as 1 leaves it active but insensitive.
  if (item->validate == 1 && item->validState == 0) return false;
  ZbMenuItem* parent = item->parent;
  if (parent != nullptr && parent->kind == kZbRadioButton) {
    // An item under a radio button is decided here, as one under an option button is just below,
    // so the line-mode test further down does not apply to them. A missing box gives a null
    // choice, which never equals the parent.
    return chosenOf(parent->parent) == parent || ZbRadioButtonIsSet(parent);
  }
  if (parent != nullptr && parent->kind == kZbOptionButton) {
    return chosenOf(parent->parent) == parent;
  }
  // Line items of menus and of buttons outside dialogs serve line mode only.
  if (item->kind == kZbMenuButton || item->kind == kZbPullDown ||
      (item->kind == kZbPushButton && ZbMenuItemAnyDialog(item) == nullptr)) {
    if (item->line == 1) return false;
  }
  return true;
}

bool ZbMenuItemIsSensitive(ZbMenuItem* item) {
  if (item == nullptr) return false;
  if (!ZbMenuItemIfFlagOk(item)) return false;
  if (item->disabled == 1) return false;
  if (item->validate == 1 && item->validState != -1) return false;
  return true;
}

bool ZbMenuItemIsPickable(ZbMenuItem* item) {
  return item != nullptr && item->cbkPck.has_value() && ZbMenuItemIsActive(item);
}

ZbMenuItem* ZbMenuItemFindPickable(ZbMenuItem* item) {
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  if (dialog == nullptr) return nullptr;
  // First what follows the item up to the end of the dialog, then the dialog from its start. With
  // the order D, A, B, C and a search from B, C is tried first, then D, A and B itself, so the
  // item is found again if no other is pickable.
  for (ZbMenuItem* p = zbDialogOrderNext(item); p != nullptr; p = zbDialogOrderNext(p))
    if (ZbMenuItemIsPickable(p)) return p;
  for (ZbMenuItem* p = dialog; p != nullptr; p = zbDialogOrderNext(p))
    if (ZbMenuItemIsPickable(p)) return p;
  return nullptr;
}

ZbMenuItem* ZbMenuItemFindIdent(ZbMenuItem* item, NullableText ident) {
  if (item == nullptr || item->firstChild == nullptr || ident.null()) return nullptr;
  // The walk does not stop at the item's last child: unless the item is a dialog, it goes on with
  // what follows up to the end of the enclosing dialog.
  for (ZbMenuItem* p = item->firstChild; p != nullptr; p = zbDialogOrderNext(p)) {
    if (p->kind == kZbInputField) {
      // An input field must match its first name exactly. Other kinds match when the text occurs
      // anywhere in one of their names, so "AB" finds a button named "XABY" but not a field of
      // that name.
      NullableText first = zbFirstText(p->ident);
      if (!first.null() && first.view() == ident.view()) return p;
      continue;
    }
    for (const LxTextNode* n = p->ident.head(); n != nullptr; n = n->next)
      if (n->text && n->text->find(ident.view()) != std::string::npos) return p;
  }
  return nullptr;
}

// Fills in a label position where none is set and tells whether there is a label to place. Outside
// a dialog it changes nothing and returns false.
bool ZbMenuItemDefaultPos(ZbMenuItem* item) {
  if (item == nullptr || ZbMenuItemDialog(item) == nullptr) return false;
  if (!item->posLab) {
    auto* button = zbKindPart<ZbRadioButtonItem>(item->parent);
    if (button != nullptr && button->transparent == 1) {
      // Transparent buttons stack their first child's label below the
      // box's input position, two columns in. Without that position the
      // box's own label position, else (1, 1), is the anchor.
      ZbMenuItem* box = button->parent;
      std::optional<ZbPos> anchor;
      if (auto* rb = zbKindPart<ZbRadioBoxItem>(box)) anchor = rb->posInp;
      if (!anchor && box != nullptr) anchor = box->posLab;
      ZbPos pos = anchor.value_or(ZbPos{1.0F, 1.0F});
      // With the box's input position at (3, 5), the third child of the box gets x = 3 + 2 = 5
      // and, one row for each child before it, y = 5 + 2 = 7.
      pos.x += 2.0F;
      if (box != nullptr)
        for (ZbMenuItem* c = box->firstChild; c != nullptr && c != button; c = c->nextSibling) pos.y += 1.0F;
      // Kept in the item, so the position is worked out once and does not follow later changes to
      // the box.
      item->posLab = pos;
      return false;
    }
    item->posLab = ZbPos{1.0F, 1.0F};
  }
  return !zbLabelText(item).null();
}

// ---- Helpers -----------------------------------------------------------------------------

NullableText zbFirstText(const LxTextList& list) {
  const LxTextNode* head = list.head();
  if (head == nullptr) return nullptr;
  return NullableText(head->text);
}

NullableText zbLabelText(const ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  return zbFirstText(item->label);
}

bool zbIsDialog(const ZbMenuItem* item) {
  return item != nullptr && (item->kind == kZbDialogBox || item->kind == kZbAttDialogBox);
}

// Starts from the top of the tree whichever item is given, and looks at direct children of the
// root alone. The first list whose first name matches exactly wins; further names are ignored.
ZbMenuItem* zbFindDefineList(ZbMenuItem* item, NullableText ident) {
  if (ident.null()) return nullptr;
  ZbMenuItem* root = ZbMenuItemTop(item);
  for (ZbMenuItem* c = root ? root->firstChild : nullptr; c != nullptr; c = c->nextSibling) {
    if (c->kind != kZbDefineList) continue;
    const NullableText first = zbFirstText(c->ident);
    if (!first.null() && first.view() == ident.view()) return c;
  }
  return nullptr;
}

// Gives the next item with parents before their children, and null at the end of the dialog. For a
// dialog D holding A (with A1 and A2) and B, repeated calls from D give A, A1, A2, B and then
// null.
ZbMenuItem* zbDialogOrderNext(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  if (item->firstChild != nullptr && !zbIsDialog(item->firstChild)) return item->firstChild;
  // Starts with the item itself, not its parent, so a dialog that has no child to enter ends the
  // walk instead of running on into its siblings.
  for (ZbMenuItem* p = item; p != nullptr; p = p->parent) {
    if (zbIsDialog(p)) return nullptr;  // the end of the enclosing dialog
    if (p->nextSibling != nullptr) return p->nextSibling;
  }
  return nullptr;
}

}  // namespace liskavor
