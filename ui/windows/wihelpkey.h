// Help and the clipboard, shared by the main window, the dialogs and the
// control views.
//
// Help: F1 on a control, and the Help buttons of a Matrix and a Selection,
// show the item's help text from the help file, run its help callback and
// then explain how a control of the item's kind is used, in an
// information box owned by the control (a Selection's explanation goes to
// the message area only).
//
// Clipboard: the tool bar's cut, copy and paste act on the edit control the
// user last worked in, the clipboard target.
#pragma once

#include "platform/wsys/wsys.h"
#include "ui/zbitem.h"

namespace liskavor {

inline constexpr int kWiClipboardCut = 1;
inline constexpr int kWiClipboardCopy = 2;
inline constexpr int kWiClipboardPaste = 3;

struct WiHelpKeyCom {
  WsHandle clipboardWindow = kWsNone;
  ZbMenuItem* clipboardItem = nullptr;
};

WiHelpKeyCom& wihelpkeycom();
void wiHelpKeyReset();

// The help of ITEM (a push button of a Matrix or a Selection helps its
// owner): -1 when the program is to stop, else the help's result.
int WiHelpKey(ZbMenuItem* item);
// WiHelpKey as an event handler.
void wiHelpKeyEvent(ZbMenuItem* item);
// The help of the item's kind, flushed on the question-and-help channel.
int WiKindHelp(ZbMenuItem* item);

void WiClipboardTarget(WsHandle window, ZbMenuItem* item);
// 1 cut, 2 copy, 3 paste (only when the clipboard holds text); nothing
// without a target, for a hidden or disabled one, or another action.
void WiClipboardAction(int action);

}  // namespace liskavor
