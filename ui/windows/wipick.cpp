/*
 * Turns left clicks in graphics windows into picks. WiPickSubclassAdd puts WiPickWndProc in front
 * of a window's own procedure and records the old one, to which messages are then passed on. A
 * press stores its position and keys in the shared state, and the release is compared with them to
 * decide on a pick.
 */
#include "ui/windows/wipick.h"

#include <algorithm>
#include <cstdlib>

#include "ui/windows/wihelpers.h"
#include "ui/zbpick.h"

namespace liskavor {

namespace {

WiPickCom gPicks;

// How far (pixels, each way) a release may lie from its press and still
// count as a click rather than a drag.
constexpr int kPickSlack = 2;

WiPickSubclass* recordOf(WsHandle window) {
  auto it = std::find_if(gPicks.subclasses.begin(), gPicks.subclasses.end(),
                         [&](const WiPickSubclass& s) { return s.window == window; });
  return it != gPicks.subclasses.end() ? &*it : nullptr;
}

}  // namespace

WiPickCom& wipickcom() { return gPicks; }
void wiPickReset() { gPicks = WiPickCom{}; }

int wiPickKeyCode(std::intptr_t keyFlags) {
  if ((keyFlags & kWsKeyFlagShift) != 0) return kWiPickShift;
  if ((keyFlags & kWsKeyFlagControl) != 0) return kWiPickCtrl;
  return kWiPickPlain;
}

// A second add must do nothing: it would record WiPickWndProc as its own predecessor, and messages
// would be forwarded to it without end.
void WiPickSubclassAdd(void* instance, WsHandle window) {
  if (!wsExists(window) || recordOf(window) != nullptr) return;
  WiPickSubclass record;
  record.window = window;
  record.previous = wsSetWindowProc(window, WiPickWndProc);
  record.toolTip = WiToolTipCreate(instance, window, false, std::nullopt);
  if (record.toolTip != 0) WiToolTipAdd(record.toolTip, window, window, std::string(), false);
  gPicks.subclasses.push_back(record);
}

long WiPickWndProc(const WsMessage& m) {
  const WiPickSubclass* record = recordOf(m.window);
  if (record == nullptr) return 0;
  const int x = wsLowWord(m.lParam);
  const int y = wsHighWord(m.lParam);
  bool pick = false;
  int code = kWiPickPlain;
  switch (m.code) {
    case kWsMsgMouseMove:
      gPicks.moveX = x;
      gPicks.moveY = y;
      break;
    case kWsMsgLButtonDown:
      gPicks.pressX = x;
      gPicks.pressY = y;
      gPicks.pressKeys = wiPickKeyCode(m.wParam);
      break;
    case kWsMsgLButtonUp:
      code = wiPickKeyCode(m.wParam);
      // A press at (100,50) released at (102,48) picks; released at (103,50) it does not.
      pick = gPicks.pressKeys == code && std::abs(x - gPicks.pressX) <= kPickSlack &&
             std::abs(y - gPicks.pressY) <= kPickSlack;
      // No key code is 0, so a release without a new press cannot match.
      gPicks.pressKeys = 0;
      break;
    default: break;
  }
  // Copied first, since a subclass added during the call could reallocate the vector under record.
  const WsWindowProc previous = record->previous;
  const WsHandle window = record->window;
  const long result = previous != nullptr ? previous(m) : wsDefaultProc(m);
  // The window's own procedure may have gone with the window.
  if (pick && wsExists(window)) ZbGraPointPicked(window, x, wsRect(window).h - y, 1, code);
  return result;
}

}  // namespace liskavor
