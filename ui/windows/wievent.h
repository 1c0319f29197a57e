// The event registry of the windowed layer.
//
// Controls made for items have no window procedures of their own. Each
// control view registers, for its item, one handler per event type; every
// window procedure of the layer hands each message first to
// WiEventDispatch, which finds the handler by window, event type and the
// control the message comes from. Keys that controls keep to themselves
// (F1, Return) are caught by a key subclass and sent again to the
// dispatcher as a key release at the item's dialog window.
//
// Messages are the window-system layer's: a command message carries the
// control's identifier in the low word and a notification in the high word
// of wParam and the control in lParam. Focus changes and key presses of the
// toolkit are turned into the notifications and key releases of the table
// below by wiDispatchMessage.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wsys/wsys.h"
#include "ui/zbitem.h"

namespace liskavor {

// WiEventType.
inline constexpr int kWiEventClick = 1;
inline constexpr int kWiEventDoubleClick = 2;
inline constexpr int kWiEventHelpKey = 3;
inline constexpr int kWiEventReturnKey = 4;
inline constexpr int kWiEventTextChange = 5;
inline constexpr int kWiEventSelChange = 6;
inline constexpr int kWiEventFocusGained = 7;
inline constexpr int kWiEventFocusLost = 8;
inline constexpr int kWiEventOwnerDraw = 9;

// Messages and notifications beyond the window-system layer's own.
inline constexpr int kWiMsgKeyUp = 0x0101;
inline constexpr int kWiMsgDrawItem = 0x002B;
inline constexpr int kWiKeyF1 = 0x70;
inline constexpr int kWiNotifyListSetFocus = 4;
inline constexpr int kWiNotifyListKillFocus = 5;
inline constexpr int kWiNotifyComboSetFocus = 3;
inline constexpr int kWiNotifyComboKillFocus = 4;
inline constexpr int kWiNotifyComboEditChange = 5;
inline constexpr int kWiNotifyComboSelEndOk = kWsNotifySelEndOk;
inline constexpr int kWiNotifyEditSetFocus = 0x0100;
inline constexpr int kWiNotifyEditKillFocus = 0x0200;

using WiEventHandler = void (*)(ZbMenuItem* item);

struct WiEventRecord {
  WsHandle window = kWsNone;
  ZbMenuItem* item = nullptr;
  int type = 0;
  WiEventHandler handler = nullptr;
};

struct WiKeySubclass {
  WsHandle control = kWsNone;
  ZbMenuItem* item = nullptr;
  std::vector<int> keys;
};

// The event being handled: set just before a handler runs.
struct WiCurrentEvent {
  WsHandle window = kWsNone;
  int message = 0;
  std::intptr_t wParam = 0;
  std::intptr_t lParam = 0;
  int type = 0;
  long handled = 0;
};

struct WiEventCom {
  std::vector<WiEventRecord> records;  // in registration order
  std::vector<WiKeySubclass> subclasses;
  WiCurrentEvent current;
};

WiEventCom& wieventcom();
void wiEventReset();

// With a handler: replaces the handler of the record with OWNER's window,
// ITEM and TYPE, or appends a record; the record. Without a handler:
// removes that record; nullptr.
WiEventRecord* WiEventRegister(ZbMenuItem* owner, ZbMenuItem* item, int type, WiEventHandler handler);
// 0 when no record fired, else the handled flag.
long WiEventDispatch(WsHandle window, int message, std::intptr_t wParam, std::intptr_t lParam);
// Catches KEYS at ITEM's control; nothing without a control or keys.
void WiKeySubclassAdd(ZbMenuItem* item, int count, const int* keys);
// The subclass procedure of CONTROL: a release of a caught key goes to the
// dispatcher at the item's dialog window (true: taken); false otherwise.
bool WiKeyWndProc(WsHandle control, int message, std::intptr_t wParam, std::intptr_t lParam);
const WiCurrentEvent& WiEventCurrent();
// The handled flag a handler hands back.
void WiEventSetHandled(long value);

// A window-system message through the key subclasses and the dispatcher:
// a focus change becomes the focus notifications of the controls' kinds, a
// key press at a control its subclass's key release. 0 when nothing fired.
long wiDispatchMessage(const WsMessage& message);

}  // namespace liskavor
