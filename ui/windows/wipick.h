// Picking in a graphics window: the window is subclassed so that a left
// click released close to where it was pressed, with the same keys held,
// becomes a graphics pick for the item armed for picking.
#pragma once

#include <vector>

#include "platform/wsys/wsys.h"

namespace liskavor {

// Key codes of a pick (Shift wins over Ctrl).
inline constexpr int kWiPickPlain = 1;
inline constexpr int kWiPickShift = 2;
inline constexpr int kWiPickCtrl = 3;

struct WiPickSubclass {
  WsHandle window = kWsNone;
  WsWindowProc previous = nullptr;
  int toolTip = 0;
};

struct WiPickCom {
  std::vector<WiPickSubclass> subclasses;  // in the order added
  int pressX = 0;
  int pressY = 0;
  int pressKeys = 0;  // 0: no press seen
  int moveX = 0;
  int moveY = 0;
};

WiPickCom& wipickcom();
void wiPickReset();

// The pick code of a mouse message's key flags.
int wiPickKeyCode(std::intptr_t keyFlags);
void WiPickSubclassAdd(void* instance, WsHandle window);
long WiPickWndProc(const WsMessage& message);

}  // namespace liskavor
