// The buffer protocol around every callback: before the call the user
// interface publishes its state under reserved names of the value buffer and
// writes the dialog's item values under their Idents; after the call it
// applies the requests the routine left (application states and flags,
// follow-up routine, dialogs to open or update, journal requests) and copies
// values and validity verdicts back into the items.
#pragma once

#include <string>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Walk numbers.
inline constexpr int kZbWalkWindowsToItems = 0;
inline constexpr int kZbWalkItemsToBuffer = 1;
inline constexpr int kZbWalkBufferToItems = 2;
inline constexpr int kZbWalkItemsToWindows = 3;

struct ZbReservedCom {
  MaybeText nextCallback;
  MaybeText nextAction;
  MaybeText openDialog;
  LxTextArray updateDialogs;
  MaybeText mainTitle;
  MaybeText jnlFilename;
  MaybeText jnlTextReplace;
  int jnlOverwrite = 0;
  bool replacePending = false;
  // The alternatives published as "HelpItemList" during a help call.
  bool helpItemsPending = false;
  LxTextArray helpItems;
  int helpItemsType = 7;
};

ZbReservedCom& zbreservedcom();
void zbreservedReset();

void ZbDialogToBuffer(ZbMenuItem* item);
void ZbBufferToDialog(ZbMenuItem* item);
void ZbDialogWalk(int walk, ZbMenuItem* item);
// The pending follow-up routine and its action text; false when none.
bool ZbNextCallbackTake(MaybeText& routine, MaybeText& action);
ZbMenuItem* ZbOpenDialogRequested();
void ZbUpdateDialogs();

}  // namespace liskavor
