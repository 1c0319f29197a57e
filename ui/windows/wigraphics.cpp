#include "ui/windows/wigraphics.h"

#include <map>

#include "platform/gwin/gwin.h"
#include "ui/windows/wihelpers.h"

namespace liskavor {

namespace {

// Key flags pass from the window system to the device windows unchanged.
static_assert(kWsKeyFlagLButton == kGwKeyLButton && kWsKeyFlagRButton == kGwKeyRButton &&
              kWsKeyFlagShift == kGwKeyShift && kWsKeyFlagControl == kGwKeyControl &&
              kWsKeyFlagCapsLock == kGwKeyCapsLock && kWsKeyFlagAlt == kGwKeyAlt);

// Device windows of kind 1 by their control: the top-level window made
// for each.
struct WiGraphicsCom {
  std::map<WsHandle, WsHandle> frames;
};

WiGraphicsCom gGraphics;

WiGraphicsCom& graphicscom() { return gGraphics; }

WsHandle frameOf(WsHandle control) {
  const auto it = graphicscom().frames.find(control);
  return it == graphicscom().frames.end() ? kWsNone : it->second;
}

// The window the window system moves and sizes for a device window: its
// frame for kind 1, else its control.
WsHandle outer(int handle) {
  const WsHandle frame = frameOf(handle);
  return frame != kWsNone ? frame : handle;
}

// A top-level window that holds one device window: its control fills it,
// and a request to close it is the device window's to answer.
long frameProc(const WsMessage& m) {
  const std::vector<WsHandle> children = wsChildren(m.window);
  const WsHandle control = children.empty() ? kWsNone : children.front();
  switch (m.code) {
    case kWsMsgSize:
      if (control != kWsNone) wsSetRect(control, WsRect{0, 0, wsLowWord(m.lParam), wsHighWord(m.lParam)});
      return 0;
    case kWsMsgClose:
      if (control != kWsNone) return wsSendMessage(WsMessage{kWsMsgClose, control, 0, 0});
      return 0;
    default: return 0;
  }
}

WsHandle makeControl(WsHandle window, WsRect rect, const std::string& title) {
  const WsHandle control = wsCreateControl(window, WsKind::Graphics, wiNextControlId(), title, rect);
  if (control == kWsNone) return kWsNone;
  wsSetWindowProc(control, wiGraphicsWndProc);
  wsSetPixelSource(control, gwClientPixels);
  return control;
}

int create(int kind, int parent, const GwWindowParams& p, int width, int height, const std::string& title) {
  WsHandle control = kWsNone;
  if (kind == 1) {
    const WsHandle frame = wsCreateWindow(title, WsRect{p.left, p.top, width, height}, frameProc);
    if (frame == kWsNone) return 0;
    control = makeControl(frame, WsRect{0, 0, width, height}, title);
    if (control == kWsNone) {
      wsDestroy(frame);
      return 0;
    }
    graphicscom().frames[control] = frame;
    return control;
  }
  // A child: of a top-level window at its client position, or of another
  // device window, which lies in a top-level window itself.
  if (!wsExists(parent)) return 0;
  const WsHandle window = wsWindowOf(parent);
  WsRect rect{p.left, p.top, width, height};
  if (window != parent) {
    const WsRect at = wsRect(parent);
    rect.x += at.x;
    rect.y += at.y;
  }
  control = makeControl(window, rect, title);
  if (control != kWsNone && p.hidden) wsShow(control, false);
  return control;
}

void destroy(int handle) {
  const WsHandle h = outer(handle);
  graphicscom().frames.erase(handle);
  wsDestroy(h);
}

void show(int handle, int how) {
  const WsHandle frame = frameOf(handle);
  if (frame == kWsNone) {
    wsShow(handle, how == 1);
  } else if (how == 2) {
    wsMinimise(frame);
  } else {
    wsShow(frame, how == 1);
  }
}

// The outer top-left corner: a frame's, with the window manager's frame
// around it.
void move(int handle, int x, int y) { wsMoveOuter(outer(handle), x, y); }

void resize(int handle, int width, int height) {
  const WsHandle h = outer(handle);
  const WsRect r = wsRect(h);
  wsSetRect(h, WsRect{r.x, r.y, width, height});
}

void redraw(int handle) {
  wsRedraw(handle);
  wsFlush();
}

// The shapes of the driver's cursor numbers 0 to 16.
WsCursor cursorShape(int number) {
  switch (number) {
    case 1:
    case 2:
    case 4:
    case 9: return WsCursor::Cross;
    case 3: return WsCursor::UpArrow;
    case 5: return WsCursor::Wait;
    case 6: return WsCursor::NoEntry;
    case 7:
    case 12: return WsCursor::SizeNESW;
    case 8: return WsCursor::IBeam;
    case 10: return WsCursor::Help;
    case 11: return WsCursor::ArrowWait;
    case 13: return WsCursor::SizeNWSE;
    case 14: return WsCursor::SizeAll;
    case 15: return WsCursor::SizeNS;
    case 16: return WsCursor::SizeWE;
    default: return WsCursor::Arrow;
  }
}

}  // namespace

long wiGraphicsWndProc(const WsMessage& m) {
  const int handle = m.window;
  switch (m.code) {
    case kWsMsgSize:
      gwClientResized(handle, wsLowWord(m.lParam), wsHighWord(m.lParam));
      return 0;
    case kWsMsgDestroy:
      graphicscom().frames.erase(m.window);
      return GwWindowProc(handle, kGwDestroy, 0, 0);
    case kWsMsgPaint: return GwWindowProc(handle, kGwPaint, 0, 0);
    case kWsMsgClose: return GwWindowProc(handle, kGwClose, 0, 0);
    case kWsMsgMouseMove: return GwWindowProc(handle, kGwMouseMove, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    case kWsMsgLButtonDown: return GwWindowProc(handle, kGwLButtonDown, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    case kWsMsgLButtonUp: return GwWindowProc(handle, kGwLButtonUp, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    case kWsMsgRButtonDown: return GwWindowProc(handle, kGwRButtonDown, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    case kWsMsgRButtonUp: return GwWindowProc(handle, kGwRButtonUp, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    // A Graphics control's key messages carry the key flags second.
    case kWsMsgKeyDown: return GwWindowProc(handle, kGwKeyDown, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    case kWsMsgChar: return GwWindowProc(handle, kGwChar, static_cast<long>(m.wParam), static_cast<long>(m.lParam));
    // The layer's procedure answers no tool-tip text: the text stays empty.
    default: return 0;
  }
}

void wiGraphicsInstall() {
  graphicscom().frames.clear();
  GwWindowSystem system;
  system.create = create;
  system.destroy = destroy;
  system.show = show;
  system.move = move;
  system.resize = resize;
  system.redraw = redraw;
  system.cursor = [](int handle, int number) { wsSetCursor(handle, cursorShape(number)); };
  system.beep = [] { wsBeep(); };
  system.paste = [](int handle) { wsTextPaste(handle); };
  // A locator waiting in a graphics window keeps the whole program served.
  // The fake window system delivers all its queued input at once: after
  // that nothing more can come.
  system.dispatch = [](bool block) {
    if (block) wsWait(0.25);
    else wsCheck();
    return wsBackendName() != "fake";
  };
  // The toolkit on the X display draws its texts through fontconfig.
  system.sharesFonts = wsBackendName() != "fake";
  gwSetWindowSystem(std::move(system));
  gwSetPaneNotice([](int notified, int window) -> int {
    if (notified == 0 || !wsExists(notified)) return 0;
    return static_cast<int>(wsSendMessage(WsMessage{kWsMsgUser, notified, window, 0}));
  });
  gwSetForeignSize([](int handle, int& maxX, int& maxY) {
    if (!wsExists(handle)) return false;
    const WsRect r = wsRect(handle);
    maxX = r.w - 1;
    maxY = r.h - 1;
    return true;
  });
}

}  // namespace liskavor
