#include "ui/zbcbk.h"

#include <algorithm>

#include "foundation/invokr.h"
#include "ui/wioutput.h"
#include "ui/wiviews.h"
#include "ui/zbactivate.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"
#include "ui/zboutput.h"
#include "ui/zbreserved.h"
#include "ui/zbrun.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbCbkCom gCbk;

constexpr const char* kSuffixes[] = {"+Hlp", "+Acc", "+Upd", "+Fil", "+Pck"};

// The lists' own fill sequences must not lose the requests that the routine
// left for the rest of this sequence (follow-up routine, dialogs to update).
void refreshLists(int lineMode, ZbMenuItem* item) {
  if (gCbk.listRefresh == nullptr) return;
  const ZbReservedCom kept = zbreservedcom();
  gCbk.listRefresh(lineMode, item);
  zbreservedcom() = kept;
}

// The routine named by ITEM, else by its enclosing dialog.
MaybeText updateRoutine(ZbMenuItem* item) {
  if (item->cbkUpd) return item->cbkUpd;
  if (ZbMenuItem* dialog = ZbMenuItemAnyDialog(item)) return dialog->cbkUpd;
  return std::nullopt;
}

void fillBuffer(int lineMode, ZbMenuItem* item) {
  // The windows' values may refuse the action (a field's text that is not
  // a value of its type); a refusal of an earlier read is no longer news.
  gCbk.abort = false;
  ZbDialogToBuffer(item);
  if (lineMode == 0) ZbDialogWalk(kZbWalkWindowsToItems, item);
  ZbDialogWalk(kZbWalkItemsToBuffer, item);
}

// A windowed action that will be written to the journal as a line command,
// unless the routine asked for its own journal text.
bool journalled() { return zbactivatecom().journalAction && !zbreservedcom().replacePending; }

// A windowed action cannot be journalled in the middle of a line command
// that is still being typed: the two would be mixed into one line. True
// when the sequence must refuse.
bool journalGuard(ZbMenuItem* item) {
  if (!journalled()) return false;
  if (ZbMenuItemGetExit(item) == 1) ZbExitViaItem();
  if (!ZbJnlPending()) return false;
  ZbOutAppend("Complete linemode command first.\n");
  ZbOutFlush(kZbChannelError, zbMainOwner());
  WiCursorArrow();
  zbactivatecom().status = 1;
  return true;
}

void journalAction(ZbMenuItem* item) {
  if (!journalled()) return;
  zbJnlJournalAction(item);
  zbactivatecom().journalAction = false;
}

// Windowed, the debug lines of the calls go to the main window, not to
// the standard streams: a copy on standard output keeps them where the
// terminal or log that started the program shows them. (Without message
// boxes the flush has written them there already.)
void copyToStandardOutput(const std::string& line) {
  if (!wioutputcom().boxesOn || wioutputcom().hooks.messageBox == nullptr) return;
  zbOutWriteChannel(kZbChannelInformation, line);
}

// The end of a sequence whose command was refused after its routine ran:
// a routine's refusal (REFUSED) has what the command changed taken back.
// Lists refreshed from what the command had made (REFRESHED: after a
// routine that was done) are filled again when it was taken back.
int takenBack(int lineMode, ZbMenuItem* item, bool refused, bool refreshed) {
  if (refused && gCbk.afterRefusal != nullptr) gCbk.afterRefusal();
  if (gCbk.refillAfterRefusal && refreshed) refreshLists(lineMode, item);
  gCbk.refillAfterRefusal = false;
  return kZbCbkRefused;
}

// ---- Dialogs that show what the model holds --------------------------------

ZbMenuItem* showingDialog(int lineMode, ZbMenuItem* item) {
  if (lineMode != 0 || gCbk.showsStoredValues == nullptr) return nullptr;
  ZbMenuItem* dialog = ZbMenuItemDialog(item);
  return dialog != nullptr && dialog->controlWindow != 0 && gCbk.showsStoredValues(dialog) ? dialog : nullptr;
}

void addIdents(const ZbMenuItem* item, std::vector<std::string>& idents) {
  for (const LxTextNode* n = item->ident.head(); n != nullptr; n = n->next)
    if (n->text) idents.push_back(*n->text);
}

void dialogIdents(const ZbMenuItem* item, std::vector<std::string>& idents) {
  for (const ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbDialogBox) continue;
    addIdents(c, idents);
    dialogIdents(c, idents);
  }
}

// What DIALOG's items hold, as its accept routine would receive them
// (the buffer is filled anew from the dialog).
std::map<std::string, std::string> dialogValues(ZbMenuItem* dialog) {
  ZbAiClear();
  fillBuffer(0, dialog);
  gCbk.bufferFilled = true;
  std::vector<std::string> idents;
  dialogIdents(dialog, idents);
  return zbAiValuesOf(idents);
}

// An update of DIALOG's values by its routine (from ITEM, the item whose
// choice asked for it, or the dialog itself when it opens) has ended: the
// values it put, and ITEM's own, are what the program shows. A value the
// routine left alone keeps what it was shown as, so that an edit made
// before another choice still counts.
void noteShown(ZbMenuItem* dialog, ZbMenuItem* item) {
  std::map<std::string, std::string> now = dialogValues(dialog);
  std::map<std::string, std::string>& shown = gCbk.shown[dialog];
  if (item == dialog) {
    shown = std::move(now);
    return;
  }
  gCbk.entryShown.insert(dialog);
  std::vector<std::string> own;
  addIdents(item, own);
  // Without a routine that ran, nothing but ITEM's own choice was put.
  const std::map<std::string, std::string> before = gCbk.beforeUpdate.value_or(now);
  std::vector<std::string> keys;
  for (const auto& [key, value] : now) keys.push_back(key);
  for (const auto& [key, value] : before) keys.push_back(key);
  for (const auto& [key, value] : shown) keys.push_back(key);
  for (const std::string& key : keys) {
    const bool mine = std::any_of(own.begin(), own.end(), [&](const std::string& ident) {
      return key == ident || key == std::string(kZbUndefinedPrefix) + ident;
    });
    const auto b = before.find(key);
    const auto n = now.find(key);
    const bool changed = (b == before.end()) != (n == now.end()) || (b != before.end() && b->second != n->second);
    if (!mine && !changed) continue;
    if (n == now.end()) shown.erase(key);
    else shown[key] = n->second;
  }
}

void stockMessage(std::string* action, int channel) {
  ZbOutAppend("Action text: " + (action != nullptr ? *action : std::string()) + "\n");
  ZbOutFlush(channel, kZbOwnerNoWindow);
}

void CBKMsgErr(std::string* action, int& status) {
  stockMessage(action, kZbChannelWarning);
  status = kZbCbkRefused;
}
void CBKMsgOK(std::string* action, int& status) {
  stockMessage(action, kZbChannelInformation);
  status = kZbCbkDone;
}
void CBKDumErr(std::string* /*action*/, int& status) { status = kZbCbkRefused; }
void CBKDumOK(std::string* /*action*/, int& status) { status = kZbCbkDone; }

}  // namespace

ZbCbkCom& zbcbkcom() { return gCbk; }

void zbcbkReset() { gCbk = ZbCbkCom{}; }

MaybeText ZbCbkActionTxt(const ZbMenuItem* item, int kind) {
  if (kind < kZbCbkHelp || kind > kZbCbkPick) {
    ZbOutAppend("ZbCbkActionTxt called with unknown callback type\n");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    return std::nullopt;
  }
  std::string text = kSuffixes[kind];
  for (const ZbMenuItem* p = item; p != nullptr; p = p->parent)
    if (p->actTxt) text = *p->actTxt + text;
  return text;
}

int ZbCbkCall(NullableText routine, NullableText action) {
  const std::string name = routine.null() ? std::string() : std::string(routine.view());
  const std::string shown = routine.null() ? "(NULL)" : name;
  const std::string actionText = action.null() ? std::string() : std::string(action.view());
  if (gCbk.ZbCbkDebugLevel > kZbCbkDebugError) {
    const std::string calling = "Calling: " + shown + "(" + actionText + ")\n";
    ZbOutAppend(calling);
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    copyToStandardOutput(calling);
  }
  int status = 0;
  std::string text = actionText;
  gCbk.inCallback = true;
  const bool registered = !routine.null() && IvLookup(name.c_str()) != nullptr;
  WiCursorWait();
  if (registered) IvCallByName(name.c_str(), &text, status);
  WiCursorArrow();
  gCbk.inCallback = false;
  if (!registered) {
    // A routine that is not there cannot have done the command: it is
    // refused, so it is never journalled as done.
    const std::string unknown = "Unknown: " + shown + "(" + actionText + "). Not installed.\n";
    ZbOutAppend(unknown);
    ZbOutFlush(kZbChannelWarning, kZbOwnerNoWindow);
    if (gCbk.ZbCbkDebugLevel > kZbCbkDebugOff) copyToStandardOutput(unknown);
    return kZbCbkRefused;
  }
  if (gCbk.ZbCbkDebugLevel > kZbCbkDebugOff && status != 0) {
    const std::string returned =
        "Call of: " + shown + "(" + actionText + ") returned status = " + std::to_string(status) + "\n";
    ZbOutAppend(returned);
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    copyToStandardOutput(returned);
  }
  return status;
}

ZbWindow zbMessageOwner(ZbMenuItem* item) {
  // A dialog not yet shown has no window: its boxes stay in the message area.
  const ZbMenuItem* dialog = ZbMenuItemDialog(item);
  return dialog != nullptr ? dialog->controlWindow : kZbOwnerNoWindow;
}

int ZbCbkUpdate(int lineMode, ZbMenuItem* item) {
  if (item == nullptr) return 0;
  ZbOutSetWindow(zbMessageOwner(item));
  ZbAiClear();
  const MaybeText routine = updateRoutine(item);
  if (!routine) return 0;
  fillBuffer(lineMode, item);
  gCbk.bufferFilled = true;
  if (gCbk.abort) {
    gCbk.abort = false;
    return kZbCbkRefused;
  }
  if (journalGuard(item)) return kZbCbkRefused;
  if (ZbMenuItem* dialog = showingDialog(lineMode, item)) {
    std::vector<std::string> idents;
    dialogIdents(dialog, idents);
    gCbk.beforeUpdate = zbAiValuesOf(idents);
  }
  const int status = ZbCbkCall(*routine, ZbCbkActionTxt(item, kZbCbkUpdate));
  if (status == kZbCbkStop) ZbExit();
  ZbBufferToDialog(item);
  if (status == kZbCbkRefused) return kZbCbkRefused;
  ZbDialogWalk(kZbWalkBufferToItems, item);
  if (lineMode == 0) ZbDialogWalk(kZbWalkItemsToWindows, item);
  if (ZbMenuItemGetExit(item) == 1) ZbExit();
  ZbMenuItem* toOpen = status == kZbCbkDone && lineMode == 0 ? ZbOpenDialogRequested() : nullptr;
  journalAction(item);
  refreshLists(lineMode, item);
  ZbUpdateDialogs();
  if (toOpen != nullptr) wiRequestDialogOpen(toOpen);
  return status;
}

int ZbCbkAccept(int lineMode, ZbMenuItem* item) {
  if (item == nullptr) return 0;
  ZbOutSetWindow(zbMessageOwner(item));
  int status = 0;
  MaybeText next;
  MaybeText nextAction;
  ZbMenuItem* toOpen = nullptr;
  ZbMenuItem* const showing = showingDialog(lineMode, item);
  if (item->cbkAcc) {
    ZbAiClear();
    fillBuffer(lineMode, item);
    if (gCbk.abort) {
      gCbk.abort = false;
      return kZbCbkRefused;
    }
    if (showing != nullptr && gCbk.shown.count(showing) != 0) {
      std::vector<std::string> idents;
      dialogIdents(showing, idents);
      const std::map<std::string, std::string> values = zbAiValuesOf(idents);
      if (gCbk.entryShown.count(showing) != 0 && values == gCbk.shown[showing]) {
        // Nothing was edited: the model already holds what the dialog
        // shows, and no command is done or journalled.
        zbactivatecom().journalAction = false;
        zbactivatecom().actionInProgress = false;
        return kZbCbkDone;
      }
    }
    if (journalGuard(item)) return kZbCbkRefused;
    if (gCbk.beforeAccept != nullptr && !gCbk.beforeAccept()) return kZbCbkRefused;
    status = ZbCbkCall(*item->cbkAcc, ZbCbkActionTxt(item, kZbCbkAccept));
    ZbBufferToDialog(item);
    if (status == kZbCbkRefused) return takenBack(lineMode, item, true, false);
    if (status == kZbCbkStop) ZbExit();
    if (ZbMenuItemGetExit(item) != 0) ZbExit();
    if (status == kZbCbkDone) ZbNextCallbackTake(next, nextAction);
    if (status == kZbCbkDone && lineMode == 0) toOpen = ZbOpenDialogRequested();
  }
  // A windowed action's line command is made from the values the routine
  // took, before the lists refreshed after it change what the dialog
  // shows; it is written last, once the model holds the command, so that
  // its write commits the command as a typed line's does.
  const bool journalling = journalled();
  std::string journalLines;
  if (journalling) {
    journalLines = zbJnlComposeAction(item);
    zbactivatecom().journalAction = false;
  }
  if (status == kZbCbkDone) refreshLists(lineMode, item);
  ZbUpdateDialogs();
  while (next && status == kZbCbkDone) {
    // The follow-up routine sees the buffer as the previous one left it.
    ZbDialogToBuffer(item);
    const MaybeText action = nextAction ? nextAction : ZbCbkActionTxt(item, kZbCbkAccept);
    status = ZbCbkCall(*next, action);
    ZbBufferToDialog(item);
    if (status != kZbCbkDone) break;
    refreshLists(lineMode, item);
    ZbUpdateDialogs();
    next.reset();
    nextAction.reset();
    ZbNextCallbackTake(next, nextAction);
  }
  // A command taken back, whether a follow-up routine refused it or its
  // result could not be kept, is not journalled.
  if (status == kZbCbkRefused) return takenBack(lineMode, item, true, true);
  if (status == kZbCbkDone && gCbk.afterAccept != nullptr && !gCbk.afterAccept())
    return takenBack(lineMode, item, false, true);
  // A follow-up routine that stopped leaves the accepted action journalled,
  // as the routine before it did its part.
  if (journalling) zbJnlWriteComposed(journalLines);
  if (status == kZbCbkStop) ZbExit();
  // The model now holds what the dialog shows.
  if (showing != nullptr && status == kZbCbkDone) noteShown(showing, showing);
  if (toOpen != nullptr) wiRequestDialogOpen(toOpen);
  return status;
}

int ZbCbkDialogOpen(int lineMode, ZbMenuItem* dialog) {
  if (dialog == nullptr) return 0;
  gCbk.bufferFilled = false;
  gCbk.beforeUpdate.reset();
  int status = ZbCbkUpdate(lineMode, dialog);
  zbactivatecom().actionInProgress = false;
  if (status == kZbCbkStop) ZbExit();
  if (status == kZbCbkRefused) return kZbCbkRefused;
  auto fill = [&](ZbMenuItem* item) {
    if (!gCbk.bufferFilled) {
      fillBuffer(lineMode, dialog);
      gCbk.bufferFilled = true;
    }
    status = ZbCbkFill(lineMode, item);
    if (status == kZbCbkStop) ZbExit();
    return status != kZbCbkRefused;
  };
  for (ZbMenuItem* item = dialog; item != nullptr; item = ZbMenuItemNextAvailable(item)) {
    if (item != dialog && !ZbMenuItemIsBelow(item, dialog)) break;
    if (ZbMenuItemHasFill(item) && !fill(item)) return kZbCbkRefused;
  }
  if (dialog->kind == kZbDialogBox) {
    for (ZbMenuItem* item = dialog; item != nullptr; item = ZbMenuItemNextAvailable(item)) {
      if (item != dialog && !ZbMenuItemIsBelow(item, dialog)) break;
      if (ZbMenuItemHasList(item) && ZbMenuItemHasFill(item) && !fill(item)) return kZbCbkRefused;
    }
  }
  if (ZbMenuItem* showing = showingDialog(lineMode, dialog); showing != nullptr && status == kZbCbkDone) {
    if (showing == dialog) gCbk.entryShown.erase(showing);
    noteShown(showing, dialog);
  }
  gCbk.beforeUpdate.reset();
  return status;
}

int ZbCbkFill(int lineMode, ZbMenuItem* item) {
  if (item == nullptr || !item->cbkFil) return 0;
  ZbOutSetWindow(zbMessageOwner(item));
  const NullableText ident = zbFirstText(item->ident);
  const bool listKind = item->kind == kZbListBox || item->kind == kZbPFListBox;
  if (listKind && !ident.null()) ZbAiSetUndefined(ident);
  // A fill routine that is not installed has said so in the registry's
  // warning; its list simply stays empty, which is no error of the routine.
  const bool installed = IvLookup(item->cbkFil->c_str()) != nullptr;
  int status = ZbCbkCall(*item->cbkFil, ZbCbkActionTxt(item, kZbCbkFill));
  if (!installed) status = 0;
  if (status != 0) {
    ZbOutAppend("        ZbCbkFill: Error returned from application call back : " +
                std::string(zbLabelText(item).null() ? std::string_view() : zbLabelText(item).view()) + "\n");
    ZbOutFlush(kZbChannelError, item->controlWindow);
    if (status == kZbCbkStop) ZbExit();
    if (status == kZbCbkRefused) return kZbCbkRefused;
  }
  if (item->ops.vecAiToItem != nullptr) item->ops.vecAiToItem(item);
  if (item->ops.listRefresh != nullptr) item->ops.listRefresh(item);
  if (listKind && !ident.null()) {
    ZbAiSetUndefined(ident);
    if (item->ops.itemToAi != nullptr) item->ops.itemToAi(item);
  }
  (void)lineMode;
  return status;
}

int ZbCbkHelp(int lineMode, ZbMenuItem* item) {
  if (item == nullptr) return 0;
  ZbOutSetWindow(zbMessageOwner(item));
  int shown = 0;
  if (item->helpKey.head() != nullptr && gCbk.helpText != nullptr) shown = gCbk.helpText(lineMode, item);
  if (item->cbkHlp) {
    ZbAiClear();
    fillBuffer(lineMode, item);
    const int status = ZbCbkCall(*item->cbkHlp, ZbCbkActionTxt(item, kZbCbkHelp));
    if (status == kZbCbkStop) {
      ZbExit();
    }
    if (status != 0) return status;
  }
  return shown == -1 ? -1 : 0;
}

int ZbCbkHelpItems(ZbMenuItem* item, NullableText word, const LxTextArray& alternatives, int valueType) {
  ZbReservedCom& reserved = zbreservedcom();
  if (!word.null() && item != nullptr && item->cbkHlp) {
    // The alternatives as the list holds them (not as command words), so
    // that the routine finds its own names.
    reserved.helpItems =
        ZbMatchAlternative(word, alternatives, static_cast<int>(alternatives.size()), nullptr, true);
    reserved.helpItemsType = valueType;
    reserved.helpItemsPending = true;
  }
  const int status = ZbCbkHelp(1, item);
  reserved.helpItemsPending = false;
  reserved.helpItems.clear();
  return status;
}

int ZbCbkStartApplication() {
  if (IvLookup("StartApplication") == nullptr) return 0;
  ZbMenuItem* menuBar = zbappstate().menuBar;
  ZbAiClear();
  ZbDialogToBuffer(menuBar);
  const int status = ZbCbkCall("StartApplication", " ");
  if (status != 0) return status;
  ZbBufferToDialog(menuBar);
  return 0;
}

void ZbCbkInstallStock() {
  IvRegister(ivRoutine(&CBKMsgErr), "CBKMsgErr", kIvConventionC);
  IvRegister(ivRoutine(&CBKMsgOK), "CBKMsgOK", kIvConventionC);
  IvRegister(ivRoutine(&CBKDumErr), "CBKDumErr", kIvConventionC);
  IvRegister(ivRoutine(&CBKDumOK), "CBKDumOK", kIvConventionC);
}

bool ZbMenuItemHasFill(const ZbMenuItem* item) { return item != nullptr && item->cbkFil.has_value(); }

bool ZbMenuItemHasList(ZbMenuItem* item) { return item != nullptr && ZbMenuItemGetList(item) != nullptr; }

bool ZbMenuItemHasListRef(ZbMenuItem* item) {
  return item != nullptr && (ZbMenuItemGetList(item) != nullptr || ZbMenuItemGetNotFromList(item) != nullptr);
}

}  // namespace liskavor
