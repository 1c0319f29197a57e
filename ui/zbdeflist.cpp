/*
 * Keeps named lists of texts that a fill routine loads through the value buffer, and passes
 * changes on to the items that show them. A fill clears the buffer, puts the list into it, calls
 * the routine and takes the buffer back. Loading a list stores its names, notes its flag as due
 * for setting or clearing, and reloads the dependants. The noted flags wait in two shared lists
 * until they are applied, which the filling functions do as their last step. Lists are found by
 * Ident among the children of one root, fixed by the first parent given.
 */
#include "ui/zbdeflist.h"

#include <algorithm>

#include "ui/zbcbk.h"
#include "ui/zblistbox.h"
#include "ui/zboutput.h"
#include "ui/zbreserved.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbDefListCom gDefList;

ZbDefineListItem* asList(ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbDefineList ? zbKindPart<ZbDefineListItem>(item) : nullptr;
}
const ZbDefineListItem* asList(const ZbMenuItem* item) {
  return item != nullptr && item->kind == kZbDefineList ? zbKindPart<ZbDefineListItem>(item) : nullptr;
}

ZbMenuItem* constructList(ZbMenuItem* parent, int /*valueType*/) { return ListNew(parent); }

int setList(ZbMenuItem* item, int attribute, const ZbAttrArg& value) {
  auto* list = asList(item);
  if (list == nullptr) return 0;
  if (attribute == kZbAttrType) {
    list->type = value.hasTypes ? value.types[0] : value.number;
    return 1;
  }
  return ZbMenuItemSetCommon(item, attribute, value);
}

int getList(ZbMenuItem* item, int attribute, ZbAttrArg& value) {
  auto* list = asList(item);
  if (list == nullptr || !zbKindAccepts(item->kind, attribute)) return 0;
  if (attribute == kZbAttrType) {
    value = ZbAttrArg();
    value.number = list->type;
    return 1;
  }
  return ZbMenuItemGetCommon(item, attribute, value);
}

void addPending(LxTextList& pending, NullableText ident) {
  int added = 0;
  pending.head() = LxListAddUnique(pending.head(), ident, 1, added);
}

// One list through the fill routine, inside the callback protocol: the
// buffer holds only what this routine sees and leaves.
void fillSequence(ZbDefineListItem* list) {
  // Whatever the buffer held is gone after this step, so a caller must read what it needs from it
  // before the first fill.
  ZbAiClear();
  ZbDialogToBuffer(list);
  ZbCbkFill(1, list);
  ZbBufferToDialog(list);
  // A failing routine must not be asked again and again.
  list->filled = 1;
}

void fillHook(ZbMenuItem* item) {
  auto* list = asList(item);
  if (list == nullptr) return;
  if (list->filled == 0) fillSequence(list);
  // Applied even when this list was filled before, because an earlier load may still have flags
  // waiting.
  ZbDefineListApplyFlags();
}

LxTextArray namesHook(const ZbMenuItem* item) {
  const auto* list = asList(item);
  return list != nullptr ? list->names : LxTextArray{};
}

bool hasWindowedDialog(const ZbMenuItem* item) {
  // The walk starts at the item itself, and the nearest dialog decides alone: an inner dialog
  // without a window gives false even when one further out has a window.
  for (const ZbMenuItem* p = item; p != nullptr; p = p->parent)
    if (zbIsDialog(p)) return p->controlWindow != 0;
  return false;
}

}  // namespace

ZbDefListCom& zbdeflistcom() { return gDefList; }

void zbdeflistReset() {
  gDefList.root = nullptr;
  gDefList.pendingSet.reset();
  gDefList.pendingClear.reset();
}

void zbDefineListRegister() {
  zbRegisterKind(kZbDefineList, {constructList, nullptr, setList, getList});
  zbitemcom().hooks.defineListFill = fillHook;
  zbitemcom().hooks.defineListNames = namesHook;
  zbcbkcom().listRefresh = ZbDefineListRefresh;
}

ZbMenuItem* ListNew(ZbMenuItem* parent) {
  // The first parent given stays the root until zbdeflistReset. A list under another parent is
  // still made after the message, but ZbDefineListFind does not reach it.
  if (gDefList.root == nullptr) {
    gDefList.root = parent;
  } else if (parent != gDefList.root) {
    ZbOutAppend("ListNew called with two different root nodes.");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  }
  auto* list = zbItemAlloc<ZbDefineListItem>();
  if (parent != nullptr) ZbMenuItemAddChild(parent, list);
  ZbMenuItemInit(list, kZbDefineList);
  list->ops.vecAiToItem = ListVecAiToItem;
  list->ops.listRefresh = ZbDefineListShowDependants;
  return list;
}

// The comparison is exact, case included, and of two lists with the same Ident the earlier child
// is found.
ZbMenuItem* ZbDefineListFind(NullableText ident) {
  if (ident.null() || gDefList.root == nullptr) return nullptr;
  for (ZbMenuItem* c = gDefList.root->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind != kZbDefineList) continue;
    const NullableText first = zbFirstText(c->ident);
    if (!first.null() && first.view() == ident.view()) return c;
  }
  return nullptr;
}

void ZbDefineListAddDependant(ZbMenuItem* item, const LxTextNode* idents) {
  for (const LxTextNode* n = idents; n != nullptr; n = n->next) {
    // The lists must exist before an item names them: an Ident that finds no list is passed over.
    auto* list = asList(ZbDefineListFind(n->text));
    if (list != nullptr) list->dependants.insert(list->dependants.begin(), item);
  }
}

int ZbDefineListCount(const ZbMenuItem* list) {
  const auto* l = asList(list);
  return l != nullptr ? static_cast<int>(l->names.size()) : 0;
}

// The result points into the list itself, and the next load changes it in place; copy the names to
// keep them longer.
const LxTextArray* ZbDefineListNames(const ZbMenuItem* list) {
  const auto* l = asList(list);
  return l != nullptr ? &l->names : nullptr;
}

int ZbDefineListTotal(const LxTextNode* idents) {
  int total = 0;
  for (const LxTextNode* n = idents; n != nullptr; n = n->next) total += ZbDefineListCount(ZbDefineListFind(n->text));
  return total;
}

LxTextArray ZbDefineListCollect(const LxTextNode* idents, LxTextArray* seconds) {
  LxTextArray all;
  LxTextArray second;
  bool allNames = true;
  bool anySecond = false;
  for (const LxTextNode* n = idents; n != nullptr; n = n->next) {
    const auto* list = asList(ZbDefineListFind(n->text));
    if (list == nullptr) continue;
    if (list->type != kZbName) allNames = false;
    all.insert(all.end(), list->names.begin(), list->names.end());
    second.insert(second.end(), list->seconds.begin(), list->seconds.end());
    anySecond = anySecond || !list->seconds.empty();
    // Fills the places of a list without second texts. With 3 names that have none, followed by 2
    // that do, the array grows to 3 empty entries and then to 5, so entry 3 still belongs to name
    // 3.
    second.resize(all.size());
  }
  // Names are no numbers: they have no second texts to keep in step.
  if (allNames && !all.empty()) LxArraySort(static_cast<int>(all.size()), all);
  if (seconds != nullptr) *seconds = anySecond && !allNames ? std::move(second) : LxTextArray();
  return all;
}

void ListVecAiToItem(ZbMenuItem* item) {
  auto* list = asList(item);
  if (list == nullptr) return;
  list->names.clear();
  list->seconds.clear();
  const NullableText ident = zbFirstText(list->ident);
  int count = 0;
  int status = kXsOk;
  LxTextArray names = ZbAiGetVecAsText(ident, list->type, &count, &status);
  // A missing entry is no error here: it leaves the list empty and its flag due for clearing. Any
  // other failure returns before the flag and the dependants are touched.
  if (status != kXsOk && status != kXsNoEntry) {
    // Keep what the buffer gave, as a partial load would.
    list->names = std::move(names);
    if (zbvaluecom().ZbXsPrintLevel > 0) {
      ZbOutAppend("Error from ListVecAiToItem\n");
      ZbOutFlush(kZbChannelWarning, kZbOwnerNoWindow);
    }
    return;
  }
  if (status == kXsOk) {
    // The count may differ from the size of the array: 5 with 3 names keeps 3, and -1 keeps none.
    // The second texts are fetched afterwards, for the length that remains.
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(names.size()))));
    list->names = std::move(names);
    if (list->type == kZbReal || list->type == kZbDouble || list->type == kZbInteger)
      list->seconds = zbSecondTexts(ident, list->names.size());
  }
  // Sorting cannot part names from second texts here, since only the number types have any.
  if (list->type == kZbName && !list->names.empty())
    LxArraySort(static_cast<int>(list->names.size()), list->names);
  addPending(list->names.empty() ? gDefList.pendingClear : gDefList.pendingSet, ident);
  // A dependant's own reload may register further dependants; walk a copy.
  const std::vector<ZbMenuItem*> dependants = list->dependants;
  for (ZbMenuItem* d : dependants)
    if (d->ops.vecAiToItem != nullptr) d->ops.vecAiToItem(d);
}

void ZbDefineListShowDependants(ZbMenuItem* item) {
  auto* list = asList(item);
  if (list == nullptr) return;
  const std::vector<ZbMenuItem*> dependants = list->dependants;
  for (ZbMenuItem* d : dependants)
    if (hasWindowedDialog(d) && d->ops.listRefresh != nullptr) d->ops.listRefresh(d);
}

void ZbDefineListApplyFlags() {
  int count = 0;
  LxTextArray set = LxListToArray(gDefList.pendingSet.head(), count);
  if (count > 0) ZbSetAppFlags(count, set, nullptr);
  LxTextArray clear = LxListToArray(gDefList.pendingClear.head(), count);
  if (count > 0) ZbClrAppFlags(count, clear, nullptr);
  // Emptied once handed over, so a further call without a load in between changes no flag.
  gDefList.pendingSet.reset();
  gDefList.pendingClear.reset();
}

void ZbDefineListNoteFlags(const LxTextNode* names) {
  LxTextList& flags = zbitemcom().flagNames;
  for (const LxTextNode* n = names; n != nullptr; n = n->next) {
    int added = 0;
    flags.head() = LxListAddUnique(flags.head(), n->text, 1, added);
  }
}

void ZbDefineListFill(int mode, ZbMenuItem* item, const LxTextNode* idents) {
  for (const LxTextNode* n = idents; n != nullptr; n = n->next) {
    auto* list = asList(ZbDefineListFind(n->text));
    if (list == nullptr) continue;
    // A list filled before is not asked again; in mode 0 the given item is only refreshed from the
    // names at hand.
    if (list->filled == 0) {
      fillSequence(list);
    } else if (mode == 0 && item != nullptr && item->ops.listRefresh != nullptr) {
      item->ops.listRefresh(item);
    }
  }
  ZbDefineListApplyFlags();
}

void ZbDefineListRefillFilled() {
  if (gDefList.root == nullptr) return;
  for (ZbMenuItem* c = gDefList.root->firstChild; c != nullptr; c = c->nextSibling) {
    auto* list = asList(c);
    if (list == nullptr || list->filled == 0) continue;
    fillSequence(list);
    ZbDefineListShowDependants(c);
  }
  ZbDefineListApplyFlags();
}

void ZbDefineListFillAll() {
  // The flag-name list may grow while lists are filled; walk a copy.
  LxTextList names(LxListDup(zbitemcom().flagNames.head()));
  ZbDefineListFill(1, nullptr, names.head());
}

void ZbDefineListRefresh(int /*mode*/, ZbMenuItem* item) {
  if (gDefList.root == nullptr) return;
  // The Idents to refill are gathered completely before the first fill, because fillSequence
  // clears the buffer that holds the routine's marks. Filling inside the search would lose the
  // marks of the later lists.
  LxTextList refill(LxListDup(item != nullptr ? item->updateList.head() : nullptr));
  for (ZbMenuItem* c = gDefList.root->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind != kZbDefineList) continue;
    const NullableText ident = zbFirstText(c->ident);
    if (ident.null()) continue;
    const MaybeText type = ZbAiGetType(ident);
    int value = 0;
    // The type is asked first, so only an integer counts: INT 1 marks the list, while INT 2 or a
    // text "1" does not.
    if (!type || *type != "INT" || ZbAiGetInt(ident, value) != kXsOk || value != 1) continue;
    int added = 0;
    refill.head() = LxListAddUnique(refill.head(), ident, 1, added);
  }
  for (const LxTextNode* n = refill.head(); n != nullptr; n = n->next) {
    auto* list = asList(ZbDefineListFind(n->text));
    // Refills whether or not the list was filled before, unlike ZbDefineListFill.
    if (list != nullptr) fillSequence(list);
  }
  ZbDefineListApplyFlags();
}

}  // namespace liskavor
