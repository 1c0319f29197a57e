// Dialog windows: every DialogBox item is a modeless window built at run
// time and fitted to the controls that are shown; an AttDialogBox lives in
// the window of its enclosing dialog and, while open, disables the rest of
// it. Also the operations all control views share: showing, hiding and
// measuring controls, default buttons, tool tips.
//
// Dialogs are never destroyed: closing hides the window and takes the
// dialog out of the open list; opening again reuses the window.
//
// Keys follow the desktop: Return on a push button that has the focus
// presses that button, anywhere else in a dialog its default button;
// Escape leaves every dialog as its Cancel (or Close) does. A dialog whose
// Cancel and Close all lie in branches hidden at the moment shows a Close
// of the layer's, so that it can always be left.
#pragma once

#include <map>
#include <vector>

#include "platform/wsys/wsys.h"
#include "ui/windows/wihelpers.h"
#include "ui/zbitem.h"

namespace liskavor {

struct WiDialogCom {
  // DialogBox items whose window is open, in the order they were opened.
  std::vector<ZbMenuItem*> open;
  // Extent of the controls shown since the last reset, screen pixels.
  bool extentSet = false;
  int extentRight = 0;
  int extentBottom = 0;
  // The window dialogs belong to (the main window).
  WsHandle mainWindow = kWsNone;
  // The default push button of each DialogBox and AttDialogBox item.
  std::map<const ZbMenuItem*, WsHandle> defaultButton;
  // Dialogs whose tool-tip window exists.
  std::map<const ZbMenuItem*, int> toolTip;
  // Where a dialog's control belongs (the top of its rectangle as the
  // control's view placed it) and where the dialog showed it, higher by
  // the empty bands of hidden controls at the dialog's top and bottom.
  struct Placed {
    int own = 0;
    int shown = 0;
  };
  std::map<WsHandle, Placed> placed;
  // The FinalButtons item of the Close that a dialog shows where its own
  // buttons give no way out, by DialogBox item (made when first needed).
  std::map<const ZbMenuItem*, ZbMenuItem*> wayOut;
};

WiDialogCom& widialogcom();
void wiDialogReset();
void wiSetMainWindow(WsHandle window);

// Margins of a fitted dialog beyond its outermost control.
inline constexpr int kWiBorder = 3;

// Installers (DialogBox, AttDialogBox).
void wiDialogBoxInstall(ZbMenuItem* item);
void wiAttDialogBoxInstall(ZbMenuItem* item);

int WiDialogOpen(ZbMenuItem* item);
int WiAttDialogOpen(ZbMenuItem* item);
void WiDialogCreate(ZbMenuItem* item);
void WiDialogShow(ZbMenuItem* item);
void WiDialogClose(ZbMenuItem* item);
long WiDialogProc(const WsMessage& message);

void WiControlShow(WsHandle window, bool enabled);
void WiControlHide(WsHandle window);
WiRect WiControlRect(ZbMenuItem* item);
void WiDialogGrow(ZbMenuItem* dialog, int right, int bottom);
void WiToolTipSet(ZbMenuItem* item, const MaybeString& text);
void WiDefaultButtonMake(ZbMenuItem* item);
void WiDefaultButtonApply(ZbMenuItem* item, bool on);
void WiDialogPressDefault(ZbMenuItem* item);
// Escape in the dialog of ITEM: clicks its Cancel button, or its Close
// button where it has no Cancel (of the attached dialog when one is open,
// the rest of the dialog being disabled then); where neither is enabled,
// closes the dialog as its frame's close button does. A dialog whose own
// buttons show neither is given a Close of the layer's when it is shown.
void wiDialogPressCancel(ZbMenuItem* item);
void WiRadioAutoSelect(ZbMenuItem* item);
void WiSubtreeDisable(ZbMenuItem* item);
void WiSubtreeEnable(ZbMenuItem* item);

// The dialog (DialogBox or AttDialogBox) nearest ITEM, itself included.
ZbMenuItem* wiNearestDialog(ZbMenuItem* item);
// The open dialog whose window is WINDOW.
ZbMenuItem* wiDialogOfWindow(WsHandle window);

}  // namespace liskavor
