/*
 * Keeps a list of handlers and picks the one to run for each window message. Messages enter
 * through wiDispatchMessage, which rewrites focus changes as command notifications and key presses
 * as key releases and passes other codes on unchanged. WiEventDispatch then runs the first record,
 * in registration order, whose window, control and event type fit. Records, key subclasses and the
 * event in progress share one global, so a handler reads its message and sets its answer through
 * WiEventCurrent and WiEventSetHandled.
 */
#include "ui/windows/wievent.h"

#include <algorithm>

#include "ui/zbstate.h"

namespace liskavor {

namespace {

WiEventCom gEvents;

// Read anew for every message, so a record follows its item when controlWindow changes; the
// record's own window stays as it was at registration.
WsHandle controlOf(const ZbMenuItem* item) { return item != nullptr ? static_cast<WsHandle>(item->controlWindow) : kWsNone; }

// Does a message of WINDOW fire the record (the window already matches)?
bool fires(const WiEventRecord& r, int message, std::intptr_t wParam, std::intptr_t lParam, WsHandle focus) {
  const WsHandle c = controlOf(r.item);
  // An item without a control matches nothing; otherwise a command with a zero lParam could pass
  // for its own.
  if (c == kWsNone) return false;
  const bool option = r.item->kind == kZbOptionMenu;
  if (message == kWsMsgCommand) {
    if (static_cast<WsHandle>(lParam) != c) return false;
    const int n = wsHighWord(wParam);
    switch (r.type) {
      case kWiEventClick: return n == kWsNotifyClicked;
      case kWiEventDoubleClick: return n == kWsNotifyDblClk;
      // The combo test needs the option guard, because 5 is also a list's loss of focus.
      case kWiEventTextChange: return n == kWsNotifyChange || (option && n == kWiNotifyComboEditChange);
      case kWiEventSelChange: return option ? n == kWiNotifyComboSelEndOk : n == kWsNotifySelChange;
      case kWiEventFocusGained:
        // The item's kind decides what a number means: 4 is a list gaining the focus but a combo
        // losing it.
        return n == kWiNotifyEditSetFocus || (option ? n == kWiNotifyComboSetFocus : n == kWiNotifyListSetFocus);
      case kWiEventFocusLost:
        return n == kWiNotifyEditKillFocus || (option ? n == kWiNotifyComboKillFocus : n == kWiNotifyListKillFocus);
      default: return false;
    }
  }
  if (message == kWiMsgKeyUp) {
    // A key release is matched by the focused control, not by lParam.
    if (focus != c) return false;
    if (r.type == kWiEventHelpKey) return wParam == kWiKeyF1;
    if (r.type == kWiEventReturnKey) return wParam == kWsKeyReturn;
    return false;
  }
  if (message == kWiMsgDrawItem) return r.type == kWiEventOwnerDraw && wParam == wsControlId(c);
  return false;
}

// The focus notification a control of KIND sends when it gains or loses
// the focus; -1 for controls that send none the registry listens to.
int focusNotification(WsKind kind, bool gained) {
  switch (kind) {
    case WsKind::Input:
    case WsKind::TextArea: return gained ? kWiNotifyEditSetFocus : kWiNotifyEditKillFocus;
    case WsKind::List:
    case WsKind::MultiList: return gained ? kWiNotifyListSetFocus : kWiNotifyListKillFocus;
    case WsKind::Combo: return gained ? kWiNotifyComboSetFocus : kWiNotifyComboKillFocus;
    case WsKind::Button:
    case WsKind::Check:
    case WsKind::Radio: return gained ? 6 : 7;  // a button's own set and kill focus
    default: return -1;
  }
}

}  // namespace

WiEventCom& wieventcom() { return gEvents; }
void wiEventReset() { gEvents = WiEventCom{}; }

// Window, item and type together are the key, so a triple has at most one record. The pointer
// returned points into the vector: a later registration or removal can invalidate it.
WiEventRecord* WiEventRegister(ZbMenuItem* owner, ZbMenuItem* item, int type, WiEventHandler handler) {
  const WsHandle window = owner != nullptr ? static_cast<WsHandle>(owner->controlWindow) : kWsNone;
  auto& records = gEvents.records;
  auto same = [&](const WiEventRecord& r) { return r.window == window && r.item == item && r.type == type; };
  auto it = std::find_if(records.begin(), records.end(), same);
  if (handler == nullptr) {
    if (it != records.end()) records.erase(it);
    return nullptr;
  }
  if (it != records.end()) {
    it->handler = handler;  // keeps its place in the list
    return &*it;
  }
  records.push_back(WiEventRecord{window, item, type, handler});
  return &records.back();
}

long WiEventDispatch(WsHandle window, int message, std::intptr_t wParam, std::intptr_t lParam) {
  const WsHandle focus = wsFocused();
  // Handlers may register further records: walk by index over a copy.
  for (std::size_t i = 0; i < gEvents.records.size(); ++i) {
    const WiEventRecord r = gEvents.records[i];
    if (r.window != window || !fires(r, message, wParam, lParam, focus)) continue;
    // Handled starts at 1, so a handler that sets nothing still stops the search and reports the
    // event as taken.
    gEvents.current = WiCurrentEvent{window, message, wParam, lParam, r.type, 1};
    r.handler(r.item);
    return gEvents.current.handled;
  }
  return 0;
}

void WiKeySubclassAdd(ZbMenuItem* item, int count, const int* keys) {
  const WsHandle c = controlOf(item);
  if (c == kWsNone || count <= 0 || keys == nullptr) return;
  gEvents.subclasses.push_back(WiKeySubclass{c, item, std::vector<int>(keys, keys + count)});
}

bool WiKeyWndProc(WsHandle control, int message, std::intptr_t wParam, std::intptr_t lParam) {
  auto it = std::find_if(gEvents.subclasses.begin(), gEvents.subclasses.end(),
                         [&](const WiKeySubclass& s) { return s.control == control; });
  if (it == gEvents.subclasses.end() || message != kWiMsgKeyUp) return false;
  if (std::find(it->keys.begin(), it->keys.end(), static_cast<int>(wParam)) == it->keys.end()) return false;
  ZbMenuItem* dialog = ZbMenuItemDialog(it->item);
  if (dialog == nullptr) return false;
  // The dispatcher's answer is dropped: true means that the key was in the list and the item has a
  // dialog, even if no handler ran.
  WiEventDispatch(static_cast<WsHandle>(dialog->controlWindow), kWiMsgKeyUp, wParam, lParam);
  return true;
}

const WiCurrentEvent& WiEventCurrent() { return gEvents.current; }
void WiEventSetHandled(long value) { gEvents.current.handled = value; }

long wiDispatchMessage(const WsMessage& m) {
  if (m.code == kWsMsgSetFocus || m.code == kWsMsgKillFocus) {
    const auto control = static_cast<WsHandle>(m.lParam);
    if (!wsExists(control) || wsKindOf(control) == WsKind::Window) return 0;
    const int n = focusNotification(wsKindOf(control), m.code == kWsMsgSetFocus);
    if (n < 0) return 0;
    // Built the way fires takes it apart: control 5 of kind Input gaining the focus gives
    // 0x01000005, whose high word 0x0100 matches kWiEventFocusGained.
    const std::intptr_t w = wsMakeLong(wsControlId(control), n);
    return WiEventDispatch(wsWindowOf(control), kWsMsgCommand, w, control);
  }
  if (m.code == kWsMsgKeyDown) {
    // The toolkit reports the press; the registry listens to the release,
    // which follows it at once.
    const auto control = static_cast<WsHandle>(m.lParam);
    // A press reported at the window itself skips the subclasses. A key that is not caught goes on
    // to the dispatcher below at the message's own window.
    if (control != kWsNone && control != m.window && WiKeyWndProc(control, kWiMsgKeyUp, m.wParam, control)) return 1;
    return WiEventDispatch(m.window, kWiMsgKeyUp, m.wParam, m.lParam);
  }
  return WiEventDispatch(m.window, m.code, m.wParam, m.lParam);
}

}  // namespace liskavor
