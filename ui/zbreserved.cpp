/*
 * Carries state between the items and the value buffer on both sides of a callback.
 * ZbDialogToBuffer publishes the current state and empties the requests kept from the previous
 * call, ZbBufferToDialog reads what the routine asked for into gReserved, and ZbDialogWalk moves
 * item values and validity in the direction its walk number gives. The functions for follow-up
 * work use gReserved and not the buffer, so they must run before the next ZbDialogToBuffer wipes
 * it.
 */
#include "ui/zbreserved.h"
#include "ui/zbselect.h"

#include "ui/databuf.h"
#include "ui/wioutput.h"
#include "ui/zbcbk.h"
#include "ui/zbdialog.h"
#include "ui/zbjournal.h"
#include "ui/zbstate.h"
#include "ui/zbtoken.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbReservedCom gReserved;

// An empty list and a failed put both end in a delete, so the name does not keep the list of an
// earlier call.
void publishList(const char* name, const LxTextList& list) {
  int count = 0;
  const LxTextArray texts = LxListToArray(list.head(), count);
  if (count == 0 || ZbAiPutTvc(name, texts, count) != kXsOk) ZbAiDelete(name);
}

// A request read as texts; empty when absent or unreadable.
LxTextArray requestTexts(const char* name) {
  if (!ZbAiExists(name)) return {};
  LxTextArray texts;
  int count = 0;
  if (ZbAiGetTvc(name, texts, count) != kXsOk) return {};
  texts.resize(static_cast<std::size_t>(std::max(count, 0)));
  return texts;
}

MaybeText requestText(const char* name) {
  if (!ZbAiExists(name)) return std::nullopt;
  MaybeText text;
  if (ZbAiGetTxt(name, text) != kXsOk) return std::nullopt;
  return text;
}

// Kinds not listed count as holding a value, so a new kind without one must be added here. The
// walks from buffer to items and from items to windows depend on it.
bool holdsValue(const ZbMenuItem* item) {
  switch (item->kind) {
    case kZbDialogBox:
    case kZbFinalButtons:
    case kZbFixedmenu:
    case kZbMenuButton:
    case kZbOptionButton:
    case kZbPullDown:
    case kZbPushButton:
    case kZbRadioButton:
    case kZbSelection:
    case kZbSeparator: return false;
    default: return true;
  }
}

bool statesAllow(const ZbMenuItem* item) {
  return ZbMenuItemIfStateOk(item) && ZbMenuItemIfAppStateOk(item) && ZbMenuItemIfFlagOk(item);
}

void visit(int walk, ZbMenuItem* item) {
  const NullableText ident = zbFirstText(item->ident);
  switch (walk) {
    case kZbWalkWindowsToItems:
      if (item->ops.windowToItem != nullptr) item->ops.windowToItem(item);
      else if (!ident.null()) ZbAiDelete(ident);
      break;
    case kZbWalkItemsToBuffer:
      if (ident.null()) break;
      if (item->ops.itemToAi != nullptr) item->ops.itemToAi(item);
      else ZbAiDelete(ident);
      if (item->validate != 0) ZbAiPutValidity(ident, item->validState);
      break;
    case kZbWalkBufferToItems: {
      if (!statesAllow(item)) break;
      bool renewed = false;
      if (item->validate != 0 && !ident.null()) {
        item->validState = ZbAiGetValidity(ident);
        renewed = true;
        // ZbDialogWalk stops climbing at a dialog box, so the item above the box gets the verdict
        // here.
        if (item->kind == kZbDialogBox && item->parent != nullptr) item->parent->validState = item->validState;
      }
      if (!holdsValue(item) || ident.null() || item->appDef == 0) break;
      // With validate set, a value is taken over just when the verdict is -1; after a verdict of
      // 0, say, the item keeps the value it had.
      if (item->validate != 0 && (!renewed || item->validState != -1)) break;
      if (item->ops.aiToItem != nullptr) item->ops.aiToItem(item);
      break;
    }
    case kZbWalkItemsToWindows:
      if (holdsValue(item) && !ident.null() && ZbMenuItemIsAvailable(item) && item->ops.itemToWindow != nullptr)
        item->ops.itemToWindow(item);
      break;
    default: break;
  }
}

bool isMenuLike(const ZbMenuItem* item) {
  return item->kind == kZbFixedmenu || item->kind == kZbMenuBar || item->kind == kZbMenuButton ||
         item->kind == kZbPullDown;
}

// From buffer to items, children come before their parent; the other walks take the parent first.
// With A holding B and B holding C, the order is C, B, A instead of A, B, C. A nested dialog is
// skipped with all below it, because ZbDialogWalk takes dialogs one at a time.
void walkDescendants(int walk, ZbMenuItem* item) {
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (zbIsDialog(c)) continue;
    if (walk != kZbWalkBufferToItems) visit(walk, c);
    walkDescendants(walk, c);
    if (walk == kZbWalkBufferToItems) visit(walk, c);
  }
}

void walkOne(int walk, ZbMenuItem* w) {
  if (isMenuLike(w)) {
    for (ZbMenuItem* c = w->firstChild; c != nullptr; c = c->nextSibling) {
      // A push button with a child stands for that child, which is visited in its place. The menu
      // itself is not visited, nor anything deeper.
      ZbMenuItem* target = c->kind == kZbPushButton && c->firstChild != nullptr ? c->firstChild : c;
      visit(walk, target);
    }
    return;
  }
  if (walk != kZbWalkBufferToItems) visit(walk, w);
  walkDescendants(walk, w);
  if (walk == kZbWalkBufferToItems) visit(walk, w);
}

}  // namespace

ZbReservedCom& zbreservedcom() { return gReserved; }

void zbreservedReset() { gReserved = ZbReservedCom{}; }

// Must run before the routine is called: an old request still in the buffer would look like a new
// one to ZbBufferToDialog.
void ZbDialogToBuffer(ZbMenuItem* item) {
  publishList("CurAppState", zbappstate().appStates);
  ZbAiDelete("SetAppState");
  ZbAiDelete("ClrAppState");
  publishList("CurAppFlag", zbappstate().appFlags);
  if (gReserved.helpItemsPending) {
    ZbAiPutVecFromText("HelpItemList", gReserved.helpItemsType, static_cast<int>(gReserved.helpItems.size()),
                       &gReserved.helpItems);
  } else {
    ZbAiDelete("HelpItemList");
  }
  const bool inSelection = item != nullptr && item->parent != nullptr && item->parent->kind == kZbSelection;
  if (inSelection) {
    ZbAiDelete("ShowThese");
    ZbAiDelete("ShowSelect");
  }
  ZbAiPutInt("FirstSelectn", inSelection && ZbSelectionFirst(item->parent) ? 1 : 0);
  for (const char* name :
       {"NextCallback", "NextAction", "OpenDialog", "UpdateDialog", "MainTitle", "JnlFilename", "JnlOverwrite",
        "JnlTextReplace"})
    ZbAiDelete(name);
  // The kept copies go together with the names, or ZbNextCallbackTake could hand out the previous
  // routine again. jnlOverwrite is not reset and holds until a new JnlOverwrite replaces it.
  gReserved.nextCallback.reset();
  gReserved.nextAction.reset();
  gReserved.openDialog.reset();
  gReserved.updateDialogs.clear();
  gReserved.mainTitle.reset();
  gReserved.jnlFilename.reset();
  gReserved.jnlTextReplace.reset();
}

void ZbBufferToDialog(ZbMenuItem* item) {
  auto apply = [&](const char* name, void (*routine)(int, std::span<const MaybeText>, ZbMenuItem*)) {
    const LxTextArray names = requestTexts(name);
    if (!names.empty()) routine(static_cast<int>(names.size()), names, item);
  };
  apply("SetAppState", ZbSetAppStates);
  apply("ClrAppState", ZbClrAppStates);
  apply("SetAppFlag", ZbSetAppFlags);
  apply("ClrAppFlag", ZbClrAppFlags);
  gReserved.nextCallback = requestText("NextCallback");
  gReserved.nextAction = requestText("NextAction");
  gReserved.openDialog = requestText("OpenDialog");
  gReserved.updateDialogs = requestTexts("UpdateDialog");
  if (MaybeText title = requestText("MainTitle")) {
    WiSetMainTitle(*title);
    gReserved.mainTitle = std::move(title);
  }
  if (MaybeText file = requestText("JnlFilename")) gReserved.jnlFilename = std::move(file);
  if (ZbAiExists("JnlOverwrite")) {
    int overwrite = 0;
    if (ZbAiGetInt("JnlOverwrite", overwrite) == kXsOk) gReserved.jnlOverwrite = overwrite;
  }
  // Comes after both names are read, so that an overwrite setting sent with the file name applies
  // to this opening.
  if (gReserved.jnlFilename) ZbJnlReopen(*gReserved.jnlFilename, gReserved.jnlOverwrite);
  if (MaybeText replace = requestText("JnlTextReplace")) {
    gReserved.jnlTextReplace = replace;
    ZbJnlLog(kZbTokTop, "#", nullptr);
    ZbJnlLog(kZbTokText, *replace, nullptr);
    ZbJnlWriteCommand(0, 1);
    gReserved.replacePending = true;
  } else {
    gReserved.replacePending = false;
  }
}

void ZbDialogWalk(int walk, ZbMenuItem* item) {
  if (item == nullptr) return;
  ZbMenuItem* dialog = ZbMenuItemAnyDialog(item);
  if (dialog == nullptr) {
    walkOne(walk, item);
  } else {
    // Climbs from the innermost dialog outwards, up to and including the nearest dialog box. Each
    // level needs its own walk because walkDescendants leaves nested dialogs out.
    for (ZbMenuItem* d = dialog; d != nullptr; d = ZbMenuItemAnyDialog(d->parent)) {
      walkOne(walk, d);
      if (d->kind == kZbDialogBox) break;
    }
  }
  const int dump = zbvaluecom().ZbBufferDumpSwitch;
  // Switch 1 dumps the buffer after it was filled, 2 after it was read back, 3 both times.
  const bool after1 = walk == kZbWalkItemsToBuffer && (dump == 1 || dump == 3);
  const bool after2 = walk == kZbWalkBufferToItems && (dump == 2 || dump == 3);
  if (after1 || after2) {
    ZbAiSelect();
    BfBufWrite(nullptr);
  }
}

// Copies without clearing, so a second call gives the same answer until the next callback renews
// the state. The action is handed over even when the result is false.
bool ZbNextCallbackTake(MaybeText& routine, MaybeText& action) {
  routine = gReserved.nextCallback;
  action = gReserved.nextAction;
  return routine.has_value();
}

ZbMenuItem* ZbOpenDialogRequested() {
  if (!gReserved.openDialog) return nullptr;
  return ZbDialogByName(*gReserved.openDialog);
}

void ZbUpdateDialogs() {
  // Each update empties the kept state again: work on a copy.
  const LxTextArray names = gReserved.updateDialogs;
  for (const MaybeText& name : names) {
    ZbMenuItem* dialog = ZbDialogByName(name);
    if (dialog == nullptr || dialog->controlWindow == 0 || !ZbMenuItemIsSensitive(dialog)) continue;
    ZbCbkUpdate(0, dialog);
  }
}

}  // namespace liskavor
