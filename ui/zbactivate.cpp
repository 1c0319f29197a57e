#include "ui/zbactivate.h"

#include "ui/zbcbk.h"
#include "ui/zbdeflist.h"
#include "ui/zbinterrupt.h"
#include "ui/zbkinds.h"
#include "ui/zbline.h"
#include "ui/zbstartup.h"
#include "ui/zboutput.h"
#include "ui/zbstate.h"

namespace liskavor {

namespace {

ZbActivateCom gActivate;

bool hasLine(const ZbMenuItem* item) { return ZbMenuItemGetLine(const_cast<ZbMenuItem*>(item)) != 0; }

bool isTransparentButton(ZbMenuItem* item) {
  return (item->kind == kZbRadioButton || item->kind == kZbOptionButton) && ZbMenuItemGetTransparent(item) != 0;
}

// Depth-first over the dialog's items in the line-mode walk order.
template <class Test>
ZbMenuItem* searchDialog(ZbMenuItem* dialog, Test test) {
  for (ZbMenuItem* p = ZbMenuItemNextSelectable(dialog); p != nullptr; p = ZbMenuItemNextSelectable(p))
    if (test(p)) return p;
  return nullptr;
}

ZbMenuItem* endOfDialog(ZbMenuItem* p, ZbMenuItem* dialog) {
  ZbMenuItem* found = searchDialog(dialog, [](ZbMenuItem* x) {
    return x->kind == kZbPushButton && !hasLine(x) && x->firstChild != nullptr && zbIsDialog(x->firstChild) &&
           ZbMenuItemIsAvailable(x->firstChild);
  });
  if (found != nullptr) return found;
  ZbMenuItem* ret = nullptr;
  ZbMenuItem* shortest = nullptr;
  std::size_t shortestLength = 0;
  // In declaration order: the buttons may lie in groups the walk order
  // skips.
  zbEachInDialog(dialog, [&](ZbMenuItem* x) {
    if (x->kind != kZbPushButton || ZbMenuItemInSelection(x) || !ZbMenuItemIsAvailable(x)) return;
    if (ret == nullptr && ZbMenuItemGetReturn(x) != 0) ret = x;
    if (x->cbkAcc && !hasLine(x) && x->graphics == 0) {
      const std::size_t length = ZbCbkActionTxt(x, kZbCbkAccept).value_or("").size();
      if (shortest == nullptr || length < shortestLength) {
        shortest = x;
        shortestLength = length;
      }
    }
  });
  if (ret != nullptr && ret != p) return ret;
  if (shortest != nullptr && shortest != p) return shortest;
  return nullptr;
}

// The lists a dialog offers come from the model: the DefineLists that its
// items name are filled when it opens, the first time only (a command that
// changes the model fills them again). Without this a list that no command
// has filled yet would offer nothing in a window.
void fillDialogLists(bool lineMode, ZbMenuItem* dialog) {
  zbEachInDialog(dialog, [lineMode](ZbMenuItem* x) {
    for (const LxTextNode* idents : {ZbMenuItemGetList(x), ZbMenuItemGetNotFromList(x)})
      if (idents != nullptr) ZbDefineListFill(lineMode ? 1 : 0, x, idents);
  });
}

}  // namespace

ZbActivateCom& zbactivatecom() { return gActivate; }

void zbactivateReset() { gActivate = ZbActivateCom{}; }

ZbMenuItem* ZbLineFirstChild(ZbMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling)
    if (ZbLineSelectable(c)) return c;
  return nullptr;
}

ZbMenuItem* ZbLineNextItem(ZbMenuItem* p) {
  if (p == nullptr) return nullptr;
  ZbMenuItem* dialog = ZbMenuItemAnyDialog(p);
  if (dialog == nullptr) return ZbLineFirstChild(p);
  if (p->select != 0 && (zbIsDialog(p) || p->kind == kZbOptionButton || p->kind == kZbRadioButton)) return p;
  if (p->kind != kZbSelection) {
    if (ZbMenuItem* child = ZbLineFirstChild(p)) return child;
  }
  for (ZbMenuItem* x = p; x != nullptr && x != dialog; x = x->parent) {
    ZbMenuItem* parent = x->parent;
    if (parent == nullptr) break;
    if (parent->kind == kZbSelection) return parent;
    const bool choice = parent->kind == kZbOptionMenu || parent->kind == kZbRadioBox || parent->select != 0;
    if (choice) continue;
    for (ZbMenuItem* s = x->nextSibling; s != nullptr; s = s->nextSibling)
      if (ZbLineSelectable(s)) return s;
  }
  return endOfDialog(p, dialog);
}

ZbMenuItem* zbLineCandidate(ZbMenuItem* child) {
  const bool outside = ZbMenuItemAnyDialog(child) == nullptr;
  if (child->firstChild != nullptr &&
      ((child->kind == kZbPushButton && outside) || child->kind == kZbMenuButton))
    return child->firstChild;
  return child;
}

bool zbWordMatches(NullableText word, NullableText commandWord) {
  if (word.null()) return true;
  if (commandWord.null()) return false;
  if (LxHasWildcard(word)) return LxWildMatch(word, commandWord, 0);
  return LxAbbrevMatch(commandWord, word) != kLxNoMatch;
}

LxTextArray ZbLineMenuAlternatives(ZbMenuItem* menu, NullableText word) {
  LxTextArray words;
  if (menu == nullptr) return words;
  for (ZbMenuItem* child = menu->firstChild; child != nullptr; child = child->nextSibling) {
    ZbMenuItem* candidate = zbLineCandidate(child);
    if (!ZbLineSelectable(candidate) || isTransparentButton(candidate)) continue;
    MaybeText command = ZbLineWord(true, zbLabelText(candidate));
    if (!command || command->empty()) continue;
    if (!zbWordMatches(word, *command)) continue;
    if (menu->kind == kZbMenuBar) {
      words.push_back(std::move(command));
      continue;
    }
    auto at = words.begin();
    while (at != words.end() && LxCompareNatural(*at, *command) <= 0) ++at;
    words.insert(at, std::move(command));
  }
  return words;
}

LxTextArray ZbMatchAlternative(NullableText word, const LxTextArray& names, int count, const int* marks,
                               bool keep) {
  LxTextArray out;
  for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i) {
    const MaybeText command = keep ? names[static_cast<std::size_t>(i)] : ZbLineWord(true, names[static_cast<std::size_t>(i)]);
    if (!command || !zbWordMatches(word, *command)) continue;
    const bool marked = marks != nullptr && marks[i] != 0;
    out.push_back(marked ? "(" + *command + ")" : *command);
  }
  return out;
}

void ZbLineNoMatch(const LxTextArray& list, NullableText word) {
  if (list.empty() && !word.null()) {
    ZbOutAppend("     There is no item matching or starting with: " + std::string(word.view()) + "\n");
    return;
  }
  LxTextNode* head = nullptr;
  LxTextNode* last = nullptr;
  for (const MaybeText& text : list)
    last = last == nullptr ? (head = LxListNodeNewText(text)) : LxListInsertAfter(last, text);
  LxTextList owned(head);
  ZbOutColumns(owned.head());
}

ZbWindow zbMainOwner() {
  const ZbMenuItem* menuBar = zbappstate().menuBar;
  if (menuBar == nullptr || menuBar->parent == nullptr || menuBar->parent->controlWindow == 0) return kZbOwnerNoWindow;
  return menuBar->parent->controlWindow;
}

// Whether a windowed activation of ITEM completes a command that the
// journal must keep as a line command: a button that opens no dialog line
// mode could enter, or an item after which line mode would ask nothing.
bool completesCommand(ZbMenuItem* item) {
  if (!item->cbkAcc && !(item->init != 0 && hasLine(item))) return false;
  // The start-up dialog's answers open the journal; they are no command.
  const ZbMenuItem* startup = zbstartupcom().dialog;
  if (startup != nullptr && (item == startup || ZbMenuItemIsBelow(item, startup))) return false;
  if (item->kind == kZbPushButton) {
    // A button of a Selection is journalled by the Selection's own action.
    if (ZbMenuItemInSelection(item)) return false;
    return item->firstChild == nullptr || !ZbLineSelectable(item->firstChild);
  }
  return ZbLineNextItem(item) == nullptr;
}

int ZbMenuItemActivate(bool lineMode, ZbMenuItem* item) {
  gActivate.journalAction = false;
  gActivate.status = 0;
  if (item == nullptr) return 0;
  if (zbIsDialog(item)) fillDialogLists(lineMode, item);
  if (!lineMode) {
    ZbMenuItem* dialog = ZbMenuItemAnyDialog(item);
    if (dialog != nullptr && ZbDialogOnStack(dialog)) {
      ZbOutAppend("This dialogbox is active in linemode.\nPlease go back to linemode and complete the command.\n");
      ZbOutFlush(kZbChannelError, zbMainOwner());
      gActivate.status = 1;
      return 1;
    }
    gActivate.journalAction = completesCommand(item);
    gActivate.actionInProgress = gActivate.journalAction;
  }
  if (item->kind == kZbSelection) return 0;
  int status = 0;
  if (item->setState) ZbSetState(*item->setState, item);
  ZbPageViewerReset();
  const bool accepts = item->cbkAcc.has_value();
  if (accepts) {
    ZbInterruptShow(item->interrupt);
    status = ZbCbkAccept(lineMode ? 1 : 0, item);
    ZbInterruptHide();
    if (status != 0) {
      gActivate.status = 1;
      return status;
    }
  }
  if (ZbMenuItemAnyDialog(item) != nullptr) {
    if (zbIsDialog(item) || item->init != 0) {
      if (!accepts) ZbInterruptShow(item->interrupt);
      status = ZbCbkDialogOpen(lineMode ? 1 : 0, item);
      // A windowed open shows the dialog's window (line mode has no view).
      if (!lineMode && status == 0) {
        ZbMenuItem* dialog = ZbMenuItemDialog(item);
        if (dialog != nullptr && dialog->ops.updateAndShow != nullptr) dialog->ops.updateAndShow(dialog);
      }
    }
  } else if (item->cbkUpd) {
    if (!accepts) ZbInterruptShow(item->interrupt);
    status = ZbCbkUpdate(lineMode ? 1 : 0, item);
  }
  ZbInterruptHide();
  if (!lineMode) ZbInterruptClear();
  gActivate.status = status != 0 ? 1 : 0;
  return status;
}

}  // namespace liskavor
