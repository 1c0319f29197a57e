// Item activation and line-mode navigation: what happens when an item is
// chosen (program state, accept callback, dialog open sequence), and the
// rules by which line mode walks the tree: which alternatives a word
// matches and which item needs input next.
#pragma once

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

struct ZbActivateCom {
  // The status of the last activation: 0 done, 1 refused or failed.
  int status = 0;
  // A windowed action that is to be journalled as a line command, and one
  // in progress. Line mode never sets them.
  bool journalAction = false;
  bool actionInProgress = false;
};

ZbActivateCom& zbactivatecom();
void zbactivateReset();

// Every item of the dialog ITEM (not entering inner dialogs), in
// declaration order.
template <class Visit>
void zbEachInDialog(ZbMenuItem* item, Visit visit) {
  for (ZbMenuItem* c = item->firstChild; c != nullptr; c = c->nextSibling) {
    visit(c);
    if (!zbIsDialog(c)) zbEachInDialog(c, visit);
  }
}

int ZbMenuItemActivate(bool lineMode, ZbMenuItem* item);
// The owner of messages that belong to the main window.
ZbWindow zbMainOwner();
ZbMenuItem* ZbLineFirstChild(ZbMenuItem* item);
ZbMenuItem* ZbLineNextItem(ZbMenuItem* item);
// The command words of the menu's alternatives that WORD matches (all
// without a word); the MenuBar's in declaration order, others sorted.
LxTextArray ZbLineMenuAlternatives(ZbMenuItem* menu, NullableText word);
// The candidate that stands for CHILD among a menu's alternatives.
ZbMenuItem* zbLineCandidate(ZbMenuItem* child);
// True when WORD matches the command word as a wildcard pattern or as an
// abbreviation of each hyphen-separated part.
bool zbWordMatches(NullableText word, NullableText commandWord);
LxTextArray ZbMatchAlternative(NullableText word, const LxTextArray& names, int count, const int* marks, bool keep);
void ZbLineNoMatch(const LxTextArray& list, NullableText word);

}  // namespace liskavor
