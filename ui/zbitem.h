// ZbMenuItem: the item record of the user interface's command tree.
//
// Every menu, dialog, field, button and list of the menu description is one
// item. One common part serves all 30 kinds; each kind adds its own fields
// by deriving from ZbMenuItem (the kind tail). Attributes are numbered
// (ZbAttribute) and reach an item only through ZbMenuItemSetAttrib and
// ZbMenuItemGetAttrib, which pass the request to the setter or getter of the
// item's kind; the kinds hand the attributes that live in the common part
// to ZbMenuItemSetCommon / ZbMenuItemGetCommon.
//
// Items are owned by this module (zbitemcom().items) and live until the
// module is reset: the tree never frees an item, and an unlinked item keeps
// its memory, so pointers held by references and dialogs stay valid.
//
// The kinds that a later part of the program builds (DefineList, ListBox,
// PFListBox, MListBox, Matrix, Selection) enter their operations with
// zbRegisterKind; until then ZbMenuItemNew refuses them like any kind
// without a constructor.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/largeblock.h"
#include "foundation/lexlib.h"
#include "ui/zboutput.h"

namespace liskavor {

// ZbItemKind.
inline constexpr int kZbAttDialogBox = 0;
inline constexpr int kZbDefineList = 1;
inline constexpr int kZbDialogBox = 2;
inline constexpr int kZbFinalButtons = 3;
inline constexpr int kZbFixedmenu = 4;
inline constexpr int kZbGraphicsType = 5;
inline constexpr int kZbInputField = 6;
inline constexpr int kZbLabel = 7;
inline constexpr int kZbListBox = 8;
inline constexpr int kZbMainWindow = 9;
inline constexpr int kZbMatrix = 10;
inline constexpr int kZbMenuBar = 11;
inline constexpr int kZbMenuButton = 12;
inline constexpr int kZbMListBox = 13;
inline constexpr int kZbOptionButton = 14;
inline constexpr int kZbOptionMenu = 15;
inline constexpr int kZbPFListBox = 16;
inline constexpr int kZbPullDown = 17;
inline constexpr int kZbPushButton = 18;
inline constexpr int kZbRadioBox = 19;
inline constexpr int kZbRadioButton = 20;
inline constexpr int kZbRoot = 21;
inline constexpr int kZbSelection = 22;
inline constexpr int kZbSeparator = 23;
inline constexpr int kZbUlvarDbs = 24;
inline constexpr int kZbUlvarJnl = 25;
inline constexpr int kZbSlider = 26;
inline constexpr int kZbTextEdit = 27;
inline constexpr int kZbToggleButton = 28;
inline constexpr int kZbToolBar = 29;
inline constexpr int kZbItemKindCount = 30;
// The reader's stand-in for a RefCopy that is not resolved yet: never a
// kind of the tree proper.
inline constexpr int kZbPlaceholder = -1;

// ZbAttribute.
inline constexpr int kZbAttrAccel = 0;
inline constexpr int kZbAttrAction = 1;
inline constexpr int kZbAttrActTxt = 2;
inline constexpr int kZbAttrAppDef = 3;
inline constexpr int kZbAttrBitmap = 4;
inline constexpr int kZbAttrBounds = 5;
inline constexpr int kZbAttrCbkAcc = 6;
inline constexpr int kZbAttrCbkEch = 7;
inline constexpr int kZbAttrCbkFil = 8;
inline constexpr int kZbAttrCbkHlp = 9;
inline constexpr int kZbAttrCbkPck = 10;
inline constexpr int kZbAttrCbkUpd = 11;
inline constexpr int kZbAttrDefault = 12;
inline constexpr int kZbAttrDelete = 13;
inline constexpr int kZbAttrExit = 14;
inline constexpr int kZbAttrFilter = 15;
inline constexpr int kZbAttrGraphics = 16;
inline constexpr int kZbAttrHeight = 17;
inline constexpr int kZbAttrHelpKey = 18;
inline constexpr int kZbAttrIdent = 19;
inline constexpr int kZbAttrIfAppState = 20;
inline constexpr int kZbAttrIfFlag = 21;
inline constexpr int kZbAttrIfState = 22;
inline constexpr int kZbAttrInit = 23;
inline constexpr int kZbAttrInterrupt = 24;
inline constexpr int kZbAttrJnlNewline = 25;
inline constexpr int kZbAttrJnlReplace = 26;
inline constexpr int kZbAttrJumpTarget = 27;
inline constexpr int kZbAttrLastAsDef = 28;
inline constexpr int kZbAttrLength = 29;
inline constexpr int kZbAttrList = 30;
inline constexpr int kZbAttrLine = 31;
inline constexpr int kZbAttrLoop = 32;
inline constexpr int kZbAttrNoLabel = 33;
inline constexpr int kZbAttrNoLog = 34;
inline constexpr int kZbAttrNotFromList = 35;
inline constexpr int kZbAttrObsolete = 36;
inline constexpr int kZbAttrPosGlob = 37;
inline constexpr int kZbAttrPosInp = 38;
inline constexpr int kZbAttrPosLab = 39;
inline constexpr int kZbAttrPrompt = 40;
inline constexpr int kZbAttrReturn = 41;
inline constexpr int kZbAttrSelect = 42;
inline constexpr int kZbAttrSetState = 43;
inline constexpr int kZbAttrChosen = 44;
inline constexpr int kZbAttrTip = 45;
inline constexpr int kZbAttrTopLabel = 46;
inline constexpr int kZbAttrTransient = 47;
inline constexpr int kZbAttrTransparent = 48;
inline constexpr int kZbAttrType = 49;
inline constexpr int kZbAttrUpdateList = 50;
inline constexpr int kZbAttrUpperCase = 51;
inline constexpr int kZbAttrValidate = 52;
inline constexpr int kZbAttrValidState = 53;
inline constexpr int kZbAttrCurValue = 54;
inline constexpr int kZbAttrWidth = 55;
inline constexpr int kZbAttributeCount = 56;

// Position pair in character units: column, row.
struct ZbPos {
  float x = 0.0F;
  float y = 0.0F;
};

// One interval of a Bounds value. Lower kind 0 none, 1 open, 2 closed;
// upper kind 0 none, 3 open, 4 closed.
inline constexpr int kZbBoundNone = 0;
inline constexpr int kZbLowerOpen = 1;
inline constexpr int kZbLowerClosed = 2;
inline constexpr int kZbUpperOpen = 3;
inline constexpr int kZbUpperClosed = 4;
struct ZbBoundsInterval {
  int lowerKind = kZbBoundNone;
  int upperKind = kZbBoundNone;
  double lower = 0.0;
  double upper = 0.0;
};
// An interval list, in the order given.
using ZbBounds = std::vector<ZbBoundsInterval>;

struct ZbMenuItem;
using ZbItemOp = void (*)(ZbMenuItem* item);

// The nine per-item routine slots; an empty slot is never called.
struct ZbMenuItemOps {
  ZbItemOp windowToItem = nullptr;
  ZbItemOp itemToAi = nullptr;
  ZbItemOp aiToItem = nullptr;
  ZbItemOp vecAiToItem = nullptr;
  ZbItemOp itemToWindow = nullptr;
  ZbItemOp listRefresh = nullptr;
  ZbItemOp createWindow = nullptr;
  ZbItemOp updateAndShow = nullptr;
  ZbItemOp hide = nullptr;
};

// The common part.
struct ZbMenuItem {
  virtual ~ZbMenuItem() = default;

  ZbMenuItem* parent = nullptr;
  ZbMenuItem* nextSibling = nullptr;
  ZbMenuItem* firstChild = nullptr;
  ZbWindow controlWindow = 0;
  ZbWindow labelWindow = 0;
  int kind = 0;
  LxTextList label;
  LxTextList bitmap;
  LxTextList ident;
  LxTextList helpKey;
  LxTextList prompt;
  LxTextList defaults;  // attribute Default
  int appDef = 0;
  int lastAsDef = 0;
  MaybeText tip;
  MaybeText loop;
  int select = 0;
  int noLog = 0;
  std::optional<ZbPos> posLab;
  MaybeText actTxt;
  int init = 0;
  MaybeText cbkAcc;
  MaybeText cbkFil;
  MaybeText cbkUpd;
  MaybeText cbkHlp;
  MaybeText cbkPck;
  MaybeText cbkEch;
  ZbMenuItemOps ops;
  LxTextList updateList;
  MaybeText interrupt;
  MaybeText setState;
  LxTextList ifState;
  LxTextList ifAppState;
  LxTextList ifFlag;
  int validate = 0;
  int disabled = 0;
  int validState = -1;
  int graphics = 0;
  int line = 0;
  int obsolete = 0;
  LxTextList jnlReplace;
  int jnlNewline = 0;
  // The Root item's name (the menu description's name) and which start-up
  // declaration it saw (1 UlvarDbs, 0 UlvarJnl, -1 none). Root only.
  MaybeText rootName;
  int rootDbs = -1;
};

// The kind tail of ITEM when it was made as T, else null.
template <class T>
T* zbKindPart(ZbMenuItem* item) {
  return dynamic_cast<T*>(item);
}
template <class T>
const T* zbKindPart(const ZbMenuItem* item) {
  return dynamic_cast<const T*>(item);
}

// An attribute value as the setters take it and the getters give it back.
// Which member counts depends on the attribute's value form: text (also a
// routine name), list, number (whole number, flag, integer, first type
// code), pos, bounds, item; types holds all ten codes of a Type attribute
// given as codes (hasTypes).
struct ZbAttrArg {
  MaybeText text;
  const LxTextNode* list = nullptr;
  int number = 0;
  std::optional<ZbPos> pos;
  const ZbBounds* bounds = nullptr;
  ZbMenuItem* item = nullptr;
  bool hasTypes = false;
  std::array<int, 10> types{};
};

// Per-kind operations: construct (parent, value type), copy (model, new
// parent), set and get attribute (1 when the kind answers the number).
struct ZbKindOps {
  ZbMenuItem* (*construct)(ZbMenuItem* parent, int valueType) = nullptr;
  ZbMenuItem* (*copy)(const ZbMenuItem* model, ZbMenuItem* newParent) = nullptr;
  int (*setAttrib)(ZbMenuItem* item, int attribute, const ZbAttrArg& value) = nullptr;
  int (*getAttrib)(ZbMenuItem* item, int attribute, ZbAttrArg& value) = nullptr;
};

// Services of later parts of the user interface that the items call. Each
// is entered by its owner; an empty hook does nothing (or answers none).
struct ZbItemHooks {
  // The exit procedure's item (the Exit attribute).
  void (*setExitItem)(ZbMenuItem* item) = nullptr;
  // Fills a DefineList's names from the application.
  void (*defineListFill)(ZbMenuItem* defineList) = nullptr;
  // The current names of a DefineList.
  LxTextArray (*defineListNames)(const ZbMenuItem* defineList) = nullptr;
  // Builds the start-up dialog under the Root (dbs 1 for UlvarDbs) and
  // routes the start-up declaration's attributes (1 when taken).
  ZbMenuItem* (*startupBuild)(ZbMenuItem* root, int dbs) = nullptr;
  int (*startupAttrib)(int attribute, const ZbAttrArg& value) = nullptr;
};

// Ends an item made in the items' arena; its memory goes with the arena.
struct ZbItemDestroy {
  void operator()(ZbMenuItem* item) const { item->~ZbMenuItem(); }
};

struct ZbItemCom {
  // The items' memory: the menu description makes a few thousand items
  // (about 2 MB) at start, and they live until the module is reset. Taken
  // one by one from the heap they would be a page fault every few items.
  LargeBlockArena arena;
  std::vector<std::unique_ptr<ZbMenuItem, ZbItemDestroy>> items;
  ZbItemHooks hooks;
  std::array<ZbKindOps, kZbItemKindCount> kinds{};
  // Names of every IfFlag used by an item, each once.
  LxTextList flagNames;
};

ZbItemCom& zbitemcom();
// Frees every item and re-enters the kinds built here (tests).
void zbitemReset();

// Enters (or replaces) the operations of a kind.
void zbRegisterKind(int kind, const ZbKindOps& ops);

// Takes ownership of a newly made item record.
template <class T>
T* zbItemAlloc() {
  ZbItemCom& com = zbitemcom();
  // Room first, so that the item once made always finds its owner.
  if (com.items.size() == com.items.capacity()) com.items.reserve(std::max<std::size_t>(64, 2 * com.items.size()));
  T* item = ::new (com.arena.allocate(sizeof(T), alignof(T))) T();
  com.items.emplace_back(item);
  return item;
}

// The attribute numbers a kind accepts (its setter refuses all others).
bool zbKindAccepts(int kind, int attribute);

// ---- Names -------------------------------------------------------------------

MaybeText ZbItemKindName(int kind);
MaybeText ZbValueTypeName(int type);

// ---- Dispatch by kind ------------------------------------------------------------

ZbMenuItem* ZbMenuItemNew(ZbMenuItem* parent, int kind, int valueType);
ZbMenuItem* ZbMenuItemCopy(const ZbMenuItem* item, ZbMenuItem* newParent);
int ZbMenuItemSetAttrib(ZbMenuItem* item, int attribute, const ZbAttrArg& value);
int ZbMenuItemGetAttrib(ZbMenuItem* item, int attribute, ZbAttrArg& value);

// ---- Common part and tree --------------------------------------------------------

ZbMenuItem* ZbMenuItemInit(ZbMenuItem* item, int kind);
void ZbMenuItemAddChild(ZbMenuItem* parent, ZbMenuItem* item);
void ZbMenuItemUnlink(ZbMenuItem* item);
int ZbMenuItemSetCommon(ZbMenuItem* item, int attribute, const ZbAttrArg& value);
int ZbMenuItemGetCommon(ZbMenuItem* item, int attribute, ZbAttrArg& value);
void ZbMenuItemCopyCommon(const ZbMenuItem* item, ZbMenuItem* newItem);
void ZbMenuItemCopyStates(const ZbMenuItem* from, ZbMenuItem* to);
void ZbMenuItemCopyTree(const ZbMenuItem* item, ZbMenuItem* newParent);
ZbMenuItem* ZbMenuItemNewLike(ZbMenuItem* model, int kind, int valueType);
void ZbMenuItemCreateChildren(ZbMenuItem* item);
void ZbMenuItemUpdateChildren(ZbMenuItem* item);
void ZbMenuItemHideChildren(ZbMenuItem* item);
void ZbMenuItemCopyValidity(ZbMenuItem* item, const ZbMenuItem* other);

// ---- Attribute shortcuts -------------------------------------------------------

int ZbMenuItemSetAction(ZbMenuItem* item, const LxTextNode* names);
int ZbMenuItemSetBounds(ZbMenuItem* item, const ZbBounds& bounds);
int ZbMenuItemSetDelete(ZbMenuItem* item, int flag);
int ZbMenuItemSetJumpTarget(ZbMenuItem* item, ZbMenuItem* target);
int ZbMenuItemSetLength(ZbMenuItem* item, int length);
int ZbMenuItemSetReturn(ZbMenuItem* item, int flag);
int ZbMenuItemSetSelected(ZbMenuItem* item, ZbMenuItem* chosen);
int ZbMenuItemSetValue(ZbMenuItem* item, NullableText value);
int ZbMenuItemSetWidth(ZbMenuItem* item, int width);
int ZbMenuItemSetPos(ZbMenuItem* item, int attribute, double x, double y);
// The attribute's value as ZbAttrArg; an empty value when the kind does not
// answer.
ZbAttrArg ZbMenuItemGetAttr(ZbMenuItem* item, int attribute);
int ZbMenuItemGetExit(ZbMenuItem* item);
int ZbMenuItemGetGraphics(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemGetJumpTarget(ZbMenuItem* item);
const LxTextNode* ZbMenuItemGetList(ZbMenuItem* item);
int ZbMenuItemGetLine(ZbMenuItem* item);
const LxTextNode* ZbMenuItemGetNotFromList(ZbMenuItem* item);
int ZbMenuItemGetReturn(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemGetSelected(ZbMenuItem* item);
int ZbMenuItemGetTransparent(ZbMenuItem* item);
MaybeText ZbMenuItemGetValue(ZbMenuItem* item);

// ---- Tests and searches ----------------------------------------------------------

bool ZbMenuItemIsActive(ZbMenuItem* item);
bool ZbMenuItemIsSensitive(ZbMenuItem* item);
bool ZbMenuItemIsPickable(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemFindPickable(ZbMenuItem* item);
ZbMenuItem* ZbMenuItemFindIdent(ZbMenuItem* item, NullableText ident);
bool ZbMenuItemDefaultPos(ZbMenuItem* item);

// ---- Small helpers shared by the kinds ---------------------------------------------

// The first text of a list, or none.
NullableText zbFirstText(const LxTextList& list);
// The item's first label text, or none.
NullableText zbLabelText(const ZbMenuItem* item);
bool zbIsDialog(const ZbMenuItem* item);
// The DefineList of the tree (the Root's children) whose first Ident is
// IDENT; ITEM is any item of the tree.
ZbMenuItem* zbFindDefineList(ZbMenuItem* item, NullableText ident);
// The next item in dialog order (first child unless it is a dialog, else
// the next sibling going up), never leaving the enclosing dialog.
ZbMenuItem* zbDialogOrderNext(ZbMenuItem* item);

}  // namespace liskavor
