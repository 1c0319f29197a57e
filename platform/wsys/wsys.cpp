// The window-system layer's model: handles, widgets and their operations.
// The backend follows every change; reads of what the user can change
// (geometry, selection, checks, input text) ask the backend first.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/wsys/wsys_internal.h"

namespace liskavor {

namespace {

// Widgets, windows, bitmaps, the handle counter and the backend all live in this one object. No
// lock guards it, and the signal handler reads only gWakeWrite, below.
WsysCom gWsys;

// The wake pipe's write end, read by a signal handler: a lock-free value
// outside the layer's state, which the handler may not touch.
volatile std::sig_atomic_t gWakeWrite = -1;

// Pulls user changes into the model and returns the widget, or nullptr.
WsWidget* pulled(WsHandle h) {
  // The pointer is good only while the widget stays in the table. A procedure called through
  // wsSend may destroy the widget, so code that sends a message must look the handle up again
  // before it goes on.
  WsWidget* w = wsWidget(h);
  if (w != nullptr) wsBackend().pull(*w);
  return w;
}

// Called after the model already holds the new value: the backend gets the whole widget and reads
// from it whatever the change names.
void changed(WsWidget& w, WsChange what) { wsBackend().changed(w, what); }

// The one-choice kinds, List and Combo, keep their choice in current; MultiList keeps one mark per
// row in selected.
bool isList(const WsWidget& w) {
  return w.kind == WsKind::List || w.kind == WsKind::MultiList || w.kind == WsKind::Combo;
}
bool isText(const WsWidget& w) { return w.kind == WsKind::TextArea || w.kind == WsKind::Input; }

// A Graphics control hears of its own end.
void sendOwnDestroy(WsHandle h) {
  // Other control kinds have no destroy message of their own, so they return here. The procedure
  // may remove widgets, so callers must look up again whatever they still need.
  const WsWidget* w = wsWidget(h);
  if (w == nullptr || w->kind != WsKind::Graphics || w->proc == nullptr) return;
  w->proc(WsMessage{kWsMsgDestroy, h, 0, 0});
}

// Both dimensions travel in the one lParam of a kWsMsgSize message, packed by wsMakeLong as width,
// then height.
std::intptr_t sizeParam(const WsRect& r) { return wsMakeLong(r.w, r.h); }

// The client area of window W whose outer rectangle is to be OUTER (only
// its top-left corner unless SIZED) inside frame F.
WsRect clientInFrame(const WsWidget& w, WsRect outer, bool sized, const WsFrame& f) {
  // For a frame of 4 left, 4 right, 24 top and 4 bottom, the outer rectangle 10, 20, 300 x 200
  // gives the client area 14, 44, 292 x 172. Unless SIZED, the width and height stay those of the
  // widget.
  WsRect r = w.rect;
  r.x = outer.x + f.left;
  r.y = outer.y + f.top;
  if (sized) {
    // An outer rectangle smaller than its own frame would give a zero or negative size; the client
    // area keeps at least one pixel each way.
    r.w = std::max(outer.w - f.left - f.right, 1);
    r.h = std::max(outer.h - f.top - f.bottom, 1);
  }
  return r;
}

// A control has no frame, so its case counts as known and uses the default WsFrame. For a window
// whose frame the backend can't tell yet, the rectangle is applied with the default frame and also
// remembered for placeAgainInFrame.
void placeOuter(WsHandle h, WsRect outer, bool sized) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  WsFrame f;
  const bool known = w->kind != WsKind::Window || wsBackend().frame(*w, f);
  if (!known) f = WsFrame{};
  // The wish is stored only after this call, because wsSetRect resets outerWanted. The widget is
  // then looked up again, as the size message sent from there may have destroyed it.
  wsSetRect(h, clientInFrame(*w, outer, sized, f));
  if (WsWidget* again = wsWidget(h); again != nullptr && !known) {
    again->outerWanted = outer;
    again->outerSized = sized;
  }
}

// A window placed by its outer rectangle before its frame was known is
// placed again once the frame is known.
void placeAgainInFrame(WsHandle h) {
  // Does nothing until there is a stored wish and the backend knows the frame, so it can be called
  // after each event that might reveal the frame. wsSetRect then clears the wish, so the window is
  // placed again only once.
  const WsWidget* w = wsWidget(h);
  WsFrame f;
  if (w == nullptr || !w->outerWanted || !wsBackend().frame(*w, f)) return;
  // clientInFrame takes the wanted rectangle by value and yields a new one, so wsSetRect may reset
  // outerWanted without pulling the data from under this call.
  wsSetRect(h, clientInFrame(*w, *w->outerWanted, w->outerSized, f));
}

// Tells the backend about every widget while the table is still whole, then empties the tables.
// Handles start again at kWsFirstHandle, so one kept from before may later name a different
// widget.
void dropAll() {
  // Windows first go quietly: a reset is no user action, so no procedure
  // hears of it.
  if (gWsys.backend) {
    // Controls go before the windows that hold them, so the backend never sees a control whose
    // window it has already torn down.
    for (auto& [h, w] : gWsys.widgets)
      if (w.kind != WsKind::Window) gWsys.backend->destroyed(w);
    for (auto& [h, w] : gWsys.widgets)
      if (w.kind == WsKind::Window) gWsys.backend->destroyed(w);
  }
  gWsys.widgets.clear();
  gWsys.windows.clear();
  gWsys.bitmaps.clear();
  gWsys.nextHandle = kWsFirstHandle;
}

}  // namespace

WsysCom& wsyscom() { return gWsys; }

// Answers nullptr for kWsNone, for a destroyed widget and for any other handle not in the table.
// Most functions here rely on that and turn calls on a dead handle into a no-op or a neutral
// result.
WsWidget* wsWidget(WsHandle h) {
  auto it = gWsys.widgets.find(h);
  return it == gWsys.widgets.end() ? nullptr : &it->second;
}

// Makes the fake backend on first use, so each operation works before wsUseFake or wsOpenDisplay
// has been called.
WsBackend& wsBackend() {
  if (!gWsys.backend) gWsys.backend = wsMakeFakeBackend();
  return *gWsys.backend;
}

// A message for an unknown window, or one without a procedure, still reaches wsDefaultProc. The
// procedure runs inside this call and may destroy widgets, the receiver among them.
long wsSend(const WsMessage& message) {
  WsWidget* w = wsWidget(message.window);
  if (w == nullptr || w->proc == nullptr) return wsDefaultProc(message);
  return w->proc(message);
}

long wsSendMessage(const WsMessage& message) { return wsSend(message); }

// Returns the procedure that was set before, so that a caller can pass messages on to it or put it
// back. A null result means either an unknown handle or that none was set.
WsWindowProc wsSetWindowProc(WsHandle window, WsWindowProc proc) {
  WsWidget* w = wsWidget(window);
  if (w == nullptr) return nullptr;
  const WsWindowProc before = w->proc;
  w->proc = proc;
  return before;
}

// The command goes to the control's parent window, not to the control: its id and the notify code
// are packed in wParam, its handle is in lParam. Everything is copied into the message first,
// because the procedure may destroy the control.
void wsSendCommand(const WsWidget& control, int code) {
  WsMessage m;
  m.code = kWsMsgCommand;
  m.window = control.parent;
  m.wParam = wsMakeLong(control.id, code);
  m.lParam = control.handle;
  wsSend(m);
}

void wsSendFocusChange(WsHandle from, WsHandle to) {
  // A control's window gets the message on its behalf, with the other party's handle in wParam and
  // the control's own in lParam. The loser is told first; the gainer is looked up only afterwards,
  // so it gets no message if the first procedure destroyed it.
  if (const WsWidget* w = wsWidget(from)) wsSend(WsMessage{kWsMsgKillFocus, w->kind == WsKind::Window ? w->handle : w->parent, to, from});
  if (const WsWidget* w = wsWidget(to)) wsSend(WsMessage{kWsMsgSetFocus, w->kind == WsKind::Window ? w->handle : w->parent, from, to});
}

// For moves and resizes that already happened on the display. The model is updated without calling
// changed, so the backend isn't told to repeat what it reported; a pure move sends no size
// message.
void wsUserRect(WsHandle window, WsRect rect) {
  WsWidget* w = wsWidget(window);
  if (w == nullptr || w->kind != WsKind::Window) return;
  const bool resized = rect.w != w->rect.w || rect.h != w->rect.h;
  w->rect = rect;
  if (resized) wsSend(WsMessage{kWsMsgSize, window, 0, sizeParam(rect)});
  // The manager moves a window it frames: its frame may be known now.
  placeAgainInFrame(window);
}

// Closing destroys the window. The return value 1 tells the caller that the Return key was used up
// by a button; every other message yields 0.
long wsDefaultProc(const WsMessage& message) {
  if (message.code == kWsMsgClose) wsDestroy(message.window);
  if (message.code == kWsMsgKeyDown && message.wParam == kWsKeyReturn) {
    // Return pressed at a push button presses it, as the desktop does in
    // every window.
    const WsWidget* b = wsWidget(static_cast<WsHandle>(message.lParam));
    // lParam carries the handle of the widget the key was pressed at. It must be a visible,
    // enabled button belonging to this very window, or the key is left unused.
    if (b != nullptr && b->kind == WsKind::Button && b->parent == message.window && b->visible && b->enabled) {
      wsSendCommand(*b, kWsNotifyClicked);
      return 1;
    }
  }
  return 0;
}

// ---- Fonts -----------------------------------------------------------------

void wsTextSize(const WsFont& font, std::string_view text, int& width, int& height) {
  wsBackend().measure(font, text, width, height);
}

int wsLineHeight(const WsFont& font) { return wsBackend().lineHeight(font); }

// ---- Backends and the loop -------------------------------------------------

void wsUseFake() {
  // The old backend must hear of its widgets' end before it is replaced, hence dropAll first.
  dropAll();
  gWsys.backend = wsMakeFakeBackend();
}

// All widgets and bitmaps are dropped before the backend is tried, so they are gone even when this
// returns false. In that case the backend in use stays as it was, and the caller may create its
// windows anew on it.
bool wsOpenDisplay() {
  dropAll();
  std::unique_ptr<WsBackend> fltk = wsMakeFltkBackend();
  if (!fltk) return false;
  gWsys.backend = std::move(fltk);
  // wsSetGiveUp registers the wake pipe only with the backend current at that time, so a later one
  // has to be given it here.
  if (gWsys.wakeRead >= 0) gWsys.backend->watchWake(gWsys.wakeRead);
  return true;
}

// The function is stored even when the pipe can't be made. The pipe is created once; later calls
// only exchange the function.
void wsSetGiveUp(bool (*stop)()) {
  gWsys.giveUp = stop;
  if (gWsys.wakeRead >= 0) return;
  int fds[2] = {-1, -1};
  // Non-blocking, so that a signal handler writing to a full pipe returns at once; close-on-exec,
  // so that started programs don't inherit the ends.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  gWsys.wakeRead = fds[0];
  gWakeWrite = fds[1];
  wsBackend().watchWake(gWsys.wakeRead);
}

// Runs inside a signal handler, so it keeps to the async-signal-safe write and touches nothing of
// gWsys. Before wsSetGiveUp has made the pipe the descriptor is -1 and this does nothing.
void wsWakeFromSignal() {
  const int fd = gWakeWrite;
  if (fd < 0) return;
  // The handler may interrupt code that is about to read errno after a failed call; without
  // restoring it, that code would see the result of this write.
  const int saved = errno;
  const char byte = 1;
  // A full pipe wakes the wait already.
  [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  errno = saved;
}

bool wsGivingUp() { return gWsys.giveUp != nullptr && gWsys.giveUp(); }

// Reads the backend directly and not through wsBackend, so that merely asking for the name doesn't
// create a fake one.
std::string wsBackendName() { return gWsys.backend ? gWsys.backend->name() : std::string("none"); }

void wsFlush() { wsBackend().flush(); }
void wsCheck() { wsBackend().check(); }
void wsWait(double seconds) { wsBackend().wait(seconds); }

bool wsButtonPressPending(WsHandle button) {
  const WsWidget* w = wsWidget(button);
  if (w == nullptr) return false;
  return wsBackend().pressPending(*w);
}

WsRect wsScreenRect() { return wsBackend().screen(); }
void wsScreenDpi(int& x, int& y) { wsBackend().dpi(x, y); }
void wsBeep(int hz, int ms) { wsBackend().beep(hz, ms); }
void wsBeep() { wsBackend().bell(); }
void wsSetBusyCursor(bool busy) { wsBackend().busyCursor(busy); }
void wsOnDisplayLost(void (*handler)()) { gWsys.displayLost = handler; }
int wsScrollbarSize() { return wsBackend().scrollbarSize(); }
int wsListTextMargin() { return wsBackend().listTextMargin(); }

int wsTitleBarWidth(std::string_view title) {
  // Room for the manager's icon at the left and its three buttons at the
  // right, with their spacing.
  constexpr int kTitleBarButtons = 120;
  // A title whose text measures 80 pixels needs 80 + 120 = 200; an empty title asks for no width
  // at all.
  return title.empty() ? 0 : wsBackend().titleTextWidth(title) + kTitleBarButtons;
}

// ---- Widgets ---------------------------------------------------------------

WsHandle wsCreateWindow(std::string_view title, WsRect rect, WsWindowProc proc) {
  WsWidget w;
  w.handle = gWsys.nextHandle++;
  w.kind = WsKind::Window;
  w.label = std::string(title);
  w.rect = rect;
  w.proc = proc;
  // w is moved from here; from now on only the stored widget, through the iterator, may be used.
  auto [it, fresh] = gWsys.widgets.emplace(w.handle, std::move(w));
  (void)fresh;
  gWsys.windows.push_back(it->first);
  wsBackend().created(it->second);
  return it->first;
}

WsHandle wsCreateControl(WsHandle window, WsKind kind, int id, std::string_view label, WsRect rect) {
  WsWidget* parent = wsWidget(window);
  // Controls hang directly from a window and can't nest. wsScreenRectOf and wsWindowOf depend on
  // this when they go up a single level.
  if (parent == nullptr || parent->kind != WsKind::Window || kind == WsKind::Window) return kWsNone;
  WsWidget w;
  w.handle = gWsys.nextHandle++;
  w.kind = kind;
  w.parent = window;
  w.id = id;
  w.label = std::string(label);
  w.rect = rect;
  // A control starts out visible, while wsCreateWindow leaves the flag at its default for wsShow
  // to set.
  w.visible = true;
  const WsHandle h = w.handle;
  gWsys.widgets.emplace(h, std::move(w));
  wsWidget(window)->children.push_back(h);
  wsBackend().created(*wsWidget(h));
  return h;
}

// For a window, its procedure hears first, while its controls still exist; then the Graphics
// controls hear, then the backend lets go of the controls and last of the window. A control on its
// own takes the short path at the end. An unknown handle is ignored.
void wsDestroy(WsHandle h) {
  WsWidget* w = wsWidget(h);
  if (w == nullptr) return;
  if (w->kind == WsKind::Window) {
    WsMessage m;
    m.code = kWsMsgDestroy;
    m.window = h;
    if (w->proc != nullptr) w->proc(m);
    w = wsWidget(h);  // the procedure may have changed the table
    if (w == nullptr) return;
    // A copy, because the procedures called below may destroy controls themselves, which would
    // change the window's own list during the loop.
    const std::vector<WsHandle> children = w->children;
    for (WsHandle c : children) sendOwnDestroy(c);
    for (WsHandle c : children) {
      // A control that a procedure has already destroyed is no longer found; the backend then
      // isn't told a second time, and the erase does nothing.
      if (WsWidget* cw = wsWidget(c)) wsBackend().destroyed(*cw);
      gWsys.widgets.erase(c);
    }
    wsBackend().destroyed(*wsWidget(h));
    gWsys.widgets.erase(h);
    std::erase(gWsys.windows, h);
    // Its windows belong to nobody now; the handle may come back as another.
    for (auto& [other, ow] : gWsys.widgets)
      if (ow.owner == h) ow.owner = kWsNone;
    return;
  }
  sendOwnDestroy(h);
  // The control's procedure may have destroyed it already; the earlier pointer can't be trusted
  // after the call.
  w = wsWidget(h);
  if (w == nullptr) return;
  wsBackend().destroyed(*w);
  // The parent's list is cleared of the handle before the widget is erased, since the parent is
  // read from the widget.
  if (WsWidget* parent = wsWidget(w->parent)) std::erase(parent->children, h);
  gWsys.widgets.erase(h);
}

bool wsExists(WsHandle h) { return wsWidget(h) != nullptr; }

// An unknown handle also answers Window, so a caller that needs to tell the two apart must ask
// wsExists.
WsKind wsKindOf(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? WsKind::Window : w->kind;
}

int wsControlId(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? 0 : w->id;
}

// Maps a window to itself and a control to its parent, so callers can pass either.
WsHandle wsWindowOf(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  if (w == nullptr) return kWsNone;
  return w->kind == WsKind::Window ? h : w->parent;
}

std::vector<WsHandle> wsChildren(WsHandle window) {
  const WsWidget* w = wsWidget(window);
  return w == nullptr ? std::vector<WsHandle>{} : w->children;
}

std::vector<WsHandle> wsWindows() { return gWsys.windows; }

// The widget is pulled first so that a move or resize by the user isn't overwritten by stale
// values when the backend follows the change. Showing also ends the minimised state; hiding leaves
// it.
void wsShow(WsHandle h, bool on) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  w->visible = on;
  if (on) w->minimised = false;
  changed(*w, WsChange::Visible);
  // A frame may become known only when the window is shown, so a placement made earlier by outer
  // rectangle is corrected here.
  if (on) placeAgainInFrame(h);
}

bool wsVisible(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w != nullptr && w->visible;
}

void wsEnable(WsHandle h, bool on) {
  if (WsWidget* w = wsWidget(h)) {
    w->enabled = on;
    changed(*w, WsChange::Enabled);
  }
}

// Reports the widget's own flag only; a control can be enabled while its window is not.
bool wsEnabled(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w != nullptr && w->enabled;
}

void wsSetRect(WsHandle h, WsRect rect) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  // Only windows and Graphics controls hear of a new size. The comparison has to come before the
  // rectangle is stored, and after the pull, so that it measures against what the user last left.
  const bool resized = (w->kind == WsKind::Window || w->kind == WsKind::Graphics) &&
                       (rect.w != w->rect.w || rect.h != w->rect.h);
  w->rect = rect;
  // A direct placement overrides an earlier wish for an outer rectangle; otherwise
  // placeAgainInFrame would later move the window back.
  w->outerWanted.reset();
  changed(*w, WsChange::Geometry);
  // Sent last, since the procedure may destroy the widget and nothing here uses it afterwards.
  if (resized) wsSend(WsMessage{kWsMsgSize, h, 0, sizeParam(rect)});
}

WsRect wsRect(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w == nullptr ? WsRect{} : w->rect;
}

int wsComboClosedHeight(const WsFont& font) { return wsLineHeight(font) + 7; }

int wsMarkShownHeight(const WsFont& font) { return wsLineHeight(font) + 4; }

// The space a control really fills inside its given rectangle. With a line height of 16, a combo
// 200 high shows 23; a check box at y 10 and 30 high shows 20 and is centred at y 15.
WsRect wsControlShownRect(const WsWidget& w) {
  WsRect r = w.rect;
  if (w.kind == WsKind::Combo) r.h = std::min(r.h, wsComboClosedHeight(w.font));
  if (w.kind == WsKind::Check || w.kind == WsKind::Radio) {
    const int h = std::min(r.h, wsMarkShownHeight(w.font));
    r.y += (r.h - h) / 2;
    r.h = h;
  }
  return r;
}

WsRect wsShownRect(WsHandle h) {
  WsWidget* w = wsWidget(h);
  if (w == nullptr) return {};
  // Brings the geometry up to date first, as the backend is handed the model's widget for its
  // answer.
  wsBackend().pull(*w);
  return wsBackend().shownRect(*w);
}

int wsListRowsShown(WsHandle h) {
  WsWidget* w = wsWidget(h);
  if (w == nullptr || (w->kind != WsKind::List && w->kind != WsKind::MultiList)) return 0;
  return wsBackend().listRowsShown(*w);
}

// The reverse of clientInFrame: client area 14, 44, 292 x 172 with a frame of 4, 4, 24 and 4 gives
// back 10, 20, 300 x 200. Controls, and windows whose frame isn't known yet, answer their plain
// rectangle.
WsRect wsOuterRect(WsHandle h) {
  const WsWidget* w = pulled(h);
  if (w == nullptr) return {};
  WsFrame f;
  if (w->kind != WsKind::Window || !wsBackend().frame(*w, f)) return w->rect;
  const WsRect& r = w->rect;
  return WsRect{r.x - f.left, r.y - f.top, r.w + f.left + f.right, r.h + f.top + f.bottom};
}

void wsSetOuterRect(WsHandle h, WsRect rect) { placeOuter(h, rect, true); }

// The zero width and height are never used: SIZED is false, so the client area keeps its size.
void wsMoveOuter(WsHandle h, int x, int y) { placeOuter(h, WsRect{x, y, 0, 0}, false); }

// A control's rectangle is relative to its window's client area. A control at 5, 6 in a window at
// 100, 200 is thus at 105, 206 on the screen.
WsRect wsScreenRectOf(WsHandle h) {
  const WsWidget* w = pulled(h);
  if (w == nullptr) return {};
  WsRect r = w->rect;
  if (w->kind != WsKind::Window) {
    const WsRect p = wsRect(w->parent);
    r.x += p.x;
    r.y += p.y;
  }
  return r;
}

void wsSetLabel(WsHandle h, std::string_view label) {
  if (WsWidget* w = wsWidget(h)) {
    w->label = std::string(label);
    changed(*w, WsChange::Label);
  }
}

std::string wsLabel(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? std::string() : w->label;
}

void wsSetTooltip(WsHandle h, std::string_view text) {
  if (WsWidget* w = wsWidget(h)) {
    w->tooltip = std::string(text);
    changed(*w, WsChange::Tooltip);
  }
}

std::string wsTooltip(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? std::string() : w->tooltip;
}

void wsSetFont(WsHandle h, const WsFont& font) {
  if (WsWidget* w = wsWidget(h)) {
    w->font = font;
    changed(*w, WsChange::Font);
  }
}

WsFont wsFontOf(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? WsFont{} : w->font;
}

void wsSetCursor(WsHandle h, WsCursor shape) {
  WsWidget* w = wsWidget(h);
  // Setting the same shape again costs no backend call, so this may be called on every mouse move.
  if (w == nullptr || w->cursor == shape) return;
  w->cursor = shape;
  changed(*w, WsChange::Cursor);
}

WsCursor wsCursorOf(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? WsCursor::Arrow : w->cursor;
}

void wsSetOwner(WsHandle window, WsHandle owner) {
  WsWidget* w = wsWidget(window);
  const WsWidget* o = wsWidget(owner);
  if (w == nullptr || w->kind != WsKind::Window || owner == window) return;
  // An owner that is unknown or isn't a window clears the ownership instead of being refused. A
  // window naming itself has already been turned away above.
  const WsHandle to = o != nullptr && o->kind == WsKind::Window ? owner : kWsNone;
  if (w->owner == to) return;
  w->owner = to;
  changed(*w, WsChange::Owner);
}

WsHandle wsOwnerOf(WsHandle window) {
  const WsWidget* w = wsWidget(window);
  return w == nullptr ? kWsNone : w->owner;
}

void wsSetFixedSize(WsHandle window, bool on) {
  WsWidget* w = wsWidget(window);
  if (w == nullptr || w->kind != WsKind::Window || w->fixedSize == on) return;
  w->fixedSize = on;
  changed(*w, WsChange::FixedSize);
}

bool wsFixedSize(WsHandle window) {
  const WsWidget* w = wsWidget(window);
  return w != nullptr && w->fixedSize;
}

void wsMinimise(WsHandle window) {
  WsWidget* w = pulled(window);
  if (w == nullptr || w->kind != WsKind::Window) return;
  w->minimised = true;
  changed(*w, WsChange::Minimised);
}

void wsRestore(WsHandle window) {
  WsWidget* w = pulled(window);
  if (w == nullptr || w->kind != WsKind::Window) return;
  w->minimised = false;
  changed(*w, WsChange::Minimised);
}

bool wsMinimised(WsHandle window) {
  const WsWidget* w = pulled(window);
  return w != nullptr && w->minimised;
}

void wsRedraw(WsHandle h) {
  // A Graphics control draws only its own pixels again.
  if (WsWidget* w = wsWidget(h)) changed(*w, w->kind == WsKind::Graphics ? WsChange::Image : WsChange::Geometry);
}

void wsFocus(WsHandle h) {
  if (WsWidget* w = wsWidget(h)) changed(*w, WsChange::Focus);
}

void wsActivate(WsHandle h) {
  // A hidden window is left alone, as is a control.
  const WsWidget* w = pulled(h);
  if (w != nullptr && w->kind == WsKind::Window && w->visible) wsBackend().activate(*w);
}

WsHandle wsFocused() { return wsBackend().focused(); }

// ---- Text areas and input fields -------------------------------------------

std::string wsText(WsHandle h) {
  const WsWidget* w = pulled(h);
  if (w == nullptr) return {};
  // Kinds without editable text answer their label, matching wsSetText, which sets the label for
  // them.
  return isText(*w) ? w->text : w->label;
}

void wsSetText(WsHandle h, std::string_view text) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  if (!isText(*w)) {
    wsSetLabel(h, text);
    return;
  }
  // Going through wsTextReplace applies the length limit and leaves the caret at the end. The
  // read-only flag isn't consulted: it holds back the clipboard operations below, not the program.
  wsTextReplace(h, 0, w->text.size(), text);
}

std::size_t wsTextLength(WsHandle h) { return wsText(h).size(); }

// Replaces the bytes from FROM up to TO; equal positions insert. With text "hello" and limit 6,
// replacing 1 to 3 by "XYZW" keeps 3 bytes, leaves room for 3, and gives "hXYZlo" with the caret
// at 4.
void wsTextReplace(WsHandle h, std::size_t from, std::size_t to, std::string_view text) {
  WsWidget* w = pulled(h);
  if (w == nullptr || !isText(*w)) return;
  from = std::min(from, w->text.size());
  // FROM is clamped first because it is the lower bound here: std::clamp requires its bounds in
  // order, and a TO before FROM becomes an empty range.
  to = std::clamp(to, from, w->text.size());
  if (w->limit > 0) {
    const std::size_t kept = w->text.size() - (to - from);
    // Text set before the limit was lowered may already exceed it; the test keeps the unsigned
    // subtraction from wrapping round.
    const std::size_t room = kept >= w->limit ? 0 : w->limit - kept;
    if (text.size() > room) text = text.substr(0, room);
  }
  // Taken before the text changes, since the backend is told both what went and what came.
  const std::string removed = w->text.substr(from, to - from);
  w->text.replace(from, to - from, text);
  w->selFrom = w->selTo = from + text.size();
  wsBackend().textReplaced(*w, from, removed, text);
}

// A limit of 0 means none. Text already longer isn't cut; the limit acts on the next
// wsTextReplace.
void wsTextSetLimit(WsHandle h, std::size_t limit) {
  if (WsWidget* w = wsWidget(h)) w->limit = limit;
}

std::size_t wsTextLimit(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? 0 : w->limit;
}

// The stored ends may be in either order; callers get the smaller first. Equal ends mean just a
// caret, and an unknown handle gives 0 and 0.
void wsTextSelection(WsHandle h, std::size_t& from, std::size_t& to) {
  from = to = 0;
  if (const WsWidget* w = pulled(h)) {
    from = std::min(w->selFrom, w->selTo);
    to = std::max(w->selFrom, w->selTo);
  }
}

void wsTextSetSelection(WsHandle h, std::size_t from, std::size_t to) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  w->selFrom = std::min(from, w->text.size());
  w->selTo = std::min(to, w->text.size());
  changed(*w, WsChange::Selection);
}

// Only a CR directly before an LF goes: "a\r\nb\rc" becomes "a\nb\rc", the lone CR staying.
std::string wsWithoutCrOfCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string wsShownText(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w == nullptr ? std::string() : wsBackend().shownText(*w);
}

// Counts line ends plus one, so an empty text has 1 line and "a\nb\n" has 3, the last one empty.
int wsTextLineCount(WsHandle h) {
  const WsWidget* w = pulled(h);
  if (w == nullptr) return 0;
  return static_cast<int>(std::count(w->text.begin(), w->text.end(), '\n')) + 1;
}

int wsTextFirstLine(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w == nullptr ? 0 : w->firstLine;
}

void wsTextScrollTo(WsHandle h, int line) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  // Lines count from 0, so the number of line ends is the index of the last line.
  const int last = static_cast<int>(std::count(w->text.begin(), w->text.end(), '\n'));
  w->firstLine = std::clamp(line, 0, last);
  changed(*w, WsChange::Top);
}

void wsTextSetReadOnly(WsHandle h, bool on) {
  if (WsWidget* w = wsWidget(h)) w->readOnly = on;
}

bool wsTextReadOnly(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w != nullptr && w->readOnly;
}

// ---- The clipboard ---------------------------------------------------------

void WsBackend::paste(WsWidget& w) {
  if (w.kind == WsKind::Graphics) {
    // The handle is copied because the widget itself may be destroyed by the procedure while it
    // handles a character; the loop asks for it again before each one.
    const WsHandle h = w.handle;
    for (const char c : clipboardText()) {
      if (!wsExists(h)) break;
      // Without the cast to unsigned char, bytes from 0x80 up could arrive as negative values
      // where char is signed; 0xE9 is sent as 233.
      wsSend(WsMessage{kWsMsgChar, h, static_cast<unsigned char>(c), 0});
    }
    return;
  }
  std::size_t from = 0;
  std::size_t to = 0;
  // The selection is replaced; with nothing selected both ends are equal and the text is inserted
  // at the caret.
  wsTextSelection(w.handle, from, to);
  wsTextReplace(w.handle, from, to, clipboardText());
}

void wsTextCopy(WsHandle h) {
  const WsWidget* w = pulled(h);
  if (w == nullptr || !isText(*w)) return;
  std::size_t from = 0;
  std::size_t to = 0;
  wsTextSelection(h, from, to);
  // An empty selection leaves the clipboard as it is.
  if (from < to) wsBackend().clipboardPut(w->text.substr(from, to - from));
}

void wsTextCut(WsHandle h) {
  const WsWidget* w = pulled(h);
  if (w == nullptr || !isText(*w)) return;
  std::size_t from = 0;
  std::size_t to = 0;
  wsTextSelection(h, from, to);
  if (from >= to) return;
  wsBackend().clipboardPut(w->text.substr(from, to - from));
  // In a read-only field a cut amounts to a copy.
  if (!w->readOnly) wsTextReplace(h, from, to, "");
}

void wsTextPaste(WsHandle h) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  // A Graphics control is typed into with whatever text the display hands
  // over, none when the clipboard holds none.
  if (w->kind == WsKind::Graphics || (isText(*w) && !w->readOnly && wsBackend().clipboardHasText()))
    wsBackend().paste(*w);
}

bool wsClipboardHasText() { return wsBackend().clipboardHasText(); }
std::string wsClipboardText() { return wsBackend().clipboardText(); }

// ---- Lists, combo boxes, check and radio buttons ---------------------------

namespace {

// The keyboard's row after the program filled a list or changed its
// marks: the chosen row of a one-choice list, the first marked row of a
// multi-choice list, else its first row.
void resetCaret(WsWidget& w) {
  if (w.kind != WsKind::MultiList) {
    w.caret = w.current;
    return;
  }
  const auto marked = std::find(w.selected.begin(), w.selected.end(), true);
  // The nested choice gives the first marked row, else -1 for an empty list, else row 0.
  w.caret = marked != w.selected.end() ? static_cast<int>(marked - w.selected.begin()) : w.items.empty() ? -1 : 0;
}

}  // namespace

int wsListCount(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w == nullptr || !isList(*w) ? 0 : static_cast<int>(w->items.size());
}

std::string wsListText(WsHandle h, int index) {
  const WsWidget* w = pulled(h);
  if (w == nullptr || index < 0 || index >= static_cast<int>(w->items.size())) return {};
  return w->items[static_cast<std::size_t>(index)];
}

// items and selected must stay the same length, so every insert and delete touches both. An index
// outside the list, such as -1, appends; a sorted list ignores the index.
void wsListInsert(WsHandle h, int index, std::string_view text) {
  WsWidget* w = pulled(h);
  if (w == nullptr || !isList(*w)) return;
  std::size_t at = w->items.size();
  if (w->sorted) {
    // upper_bound puts a duplicate after its equals and relies on the rows being in order already.
    at = static_cast<std::size_t>(std::upper_bound(w->items.begin(), w->items.end(), std::string(text)) -
                                  w->items.begin());
  } else if (index >= 0 && index < static_cast<int>(w->items.size())) {
    at = static_cast<std::size_t>(index);
  }
  w->items.insert(w->items.begin() + static_cast<std::ptrdiff_t>(at), std::string(text));
  w->selected.insert(w->selected.begin() + static_cast<std::ptrdiff_t>(at), false);
  // The choice stays on the same text: with row 1 chosen, an insert at row 1 moves the choice to
  // row 2.
  if (w->current >= static_cast<int>(at)) ++w->current;
  resetCaret(*w);
  changed(*w, WsChange::Items);
}

void wsListDelete(WsHandle h, int index) {
  WsWidget* w = pulled(h);
  if (w == nullptr || index < 0 || index >= static_cast<int>(w->items.size())) return;
  w->items.erase(w->items.begin() + index);
  w->selected.erase(w->selected.begin() + index);
  // Deleting the chosen row leaves none chosen; deleting one above it moves the choice up, so 3
  // becomes 2 when row 1 goes.
  if (w->current == index) w->current = -1;
  else if (w->current > index) --w->current;
  // The inner max keeps the upper bound at 0 when the last row is gone. With 5 rows and top at 4,
  // deleting one brings top to 3.
  w->top = std::clamp(w->top, 0, std::max(0, static_cast<int>(w->items.size()) - 1));
  resetCaret(*w);
  changed(*w, WsChange::Items);
}

void wsListClear(WsHandle h) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  w->items.clear();
  w->selected.clear();
  w->current = -1;
  w->top = 0;
  w->caret = -1;
  changed(*w, WsChange::Items);
}

// Affects only where later inserts go; rows already present keep their order.
void wsListSetSorted(WsHandle h, bool on) {
  if (WsWidget* w = wsWidget(h)) w->sorted = on;
}

bool wsListSorted(WsHandle h) {
  const WsWidget* w = wsWidget(h);
  return w != nullptr && w->sorted;
}

int wsListTop(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w == nullptr ? 0 : w->top;
}

void wsListSetTop(WsHandle h, int index) {
  WsWidget* w = pulled(h);
  if (w == nullptr || w->items.empty()) return;
  w->top = std::clamp(index, 0, static_cast<int>(w->items.size()) - 1);
  changed(*w, WsChange::Top);
}

bool wsListSelected(WsHandle h, int index) {
  const WsWidget* w = pulled(h);
  if (w == nullptr || index < 0 || index >= static_cast<int>(w->items.size())) return false;
  if (w->kind != WsKind::MultiList) return w->current == index;
  return w->selected[static_cast<std::size_t>(index)];
}

void wsListSetSelected(WsHandle h, int index, bool on) {
  WsWidget* w = pulled(h);
  if (w == nullptr || index < 0 || index >= static_cast<int>(w->items.size())) return;
  if (w->kind != WsKind::MultiList) {
    // In a one-choice list a new choice replaces the old. Turning a row off matters only if it is
    // the chosen one, so switching off another row keeps the choice.
    if (on) w->current = index;
    else if (w->current == index) w->current = -1;
  } else {
    w->selected[static_cast<std::size_t>(index)] = on;
  }
  resetCaret(*w);
  changed(*w, WsChange::Selection);
}

int wsListCurrent(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w == nullptr ? -1 : w->current;
}

void wsListSetCurrent(WsHandle h, int index) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  // Any index outside the list, by custom -1, clears the choice.
  w->current = index >= 0 && index < static_cast<int>(w->items.size()) ? index : -1;
  resetCaret(*w);
  changed(*w, WsChange::Selection);
}

// The row the keyboard acts on, which in a multi-choice list may differ from the marked ones.
// Combos and other kinds have none and answer -1.
int wsListCaret(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w == nullptr || (w->kind != WsKind::List && w->kind != WsKind::MultiList) ? -1 : w->caret;
}

void wsSetChecked(WsHandle h, bool on) {
  if (WsWidget* w = wsWidget(h)) {
    w->checked = on;
    changed(*w, WsChange::Checked);
  }
}

bool wsChecked(WsHandle h) {
  const WsWidget* w = pulled(h);
  return w != nullptr && w->checked;
}

// ---- Bitmaps ---------------------------------------------------------------

int wsBitmapCreate(int width, int height, std::vector<std::uint32_t> pixels) {
  // The product is formed in size_t so that large dimensions don't overflow int. The result 0
  // marks a refused bitmap; valid numbers start at 1.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return 0;
  // Counting on from the table's size gives unused numbers because bitmaps are never removed
  // singly, only all together in dropAll. An erase of one bitmap would make this hand out a number
  // still in use.
  const int number = static_cast<int>(gWsys.bitmaps.size()) + 1;
  gWsys.bitmaps[number] = WsBitmap{width, height, std::move(pixels)};
  return number;
}

bool wsBitmapSize(int bitmap, int& width, int& height) {
  width = height = 0;
  auto it = gWsys.bitmaps.find(bitmap);
  if (it == gWsys.bitmaps.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void wsDrawBitmap(WsHandle h, int x, int y, int width, int height, int bitmap) {
  WsWidget* w = wsWidget(h);
  if (w == nullptr || gWsys.bitmaps.count(bitmap) == 0) return;
  // The widget keeps the bitmap's number and not its pixels. A later call replaces the earlier
  // image, so a widget shows one at a time.
  w->image = bitmap;
  w->imageRect = WsRect{x, y, width, height};
  changed(*w, WsChange::Image);
}

int wsShownBitmap(WsHandle h, WsRect& where) {
  const WsWidget* w = wsWidget(h);
  if (w == nullptr) return 0;
  where = w->imageRect;
  return w->image;
}

// ---- Graphics controls -----------------------------------------------------

void wsSetPixelSource(WsHandle control, WsPixelSource source) {
  WsWidget* w = wsWidget(control);
  if (w == nullptr || w->kind != WsKind::Graphics) return;
  w->pixels = source;
  changed(*w, WsChange::Image);
}

long wsGraphicsPixel(WsHandle control, int x, int y) {
  const WsWidget* w = wsWidget(control);
  if (w == nullptr || w->kind != WsKind::Graphics || w->pixels == nullptr) return -1;
  // The control gets the chance to paint before its pixels are read. Its procedure may also
  // destroy it or take the pixel source away, hence the second lookup and test.
  wsSend(WsMessage{kWsMsgPaint, control, 0, 0});
  w = wsWidget(control);
  const unsigned char* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  if (w == nullptr || w->pixels == nullptr || !w->pixels(control, data, width, height, stride)) return -1;
  // The buffer and the control may differ in size; a pixel must lie in both, which also keeps the
  // read below inside the buffer.
  if (x < 0 || y < 0 || x >= std::min(width, w->rect.w) || y >= std::min(height, w->rect.h)) return -1;
  std::uint32_t v = 0;
  // Each pixel takes 4 bytes and each row STRIDE bytes: x 5, y 2 with a stride of 400 reads at
  // 820. memcpy avoids any demand on alignment.
  std::memcpy(&v, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
  // Only the low 24 bits are returned, so a pixel is never negative and can't be mistaken for the
  // failure value -1.
  return static_cast<long>(v & 0xFFFFFF);
}

// ---- Menus -----------------------------------------------------------------

void wsMenuAdd(WsHandle menuBar, std::string_view path, int id) {
  WsWidget* w = wsWidget(menuBar);
  if (w == nullptr || w->kind != WsKind::MenuBar) return;
  WsMenuEntry e;
  e.id = id;
  std::size_t start = 0;
  // Splits the path at each slash: "File/Open" gives the levels "File" and "Open". The part after
  // the last slash is added below the loop, so a path without one becomes a single level.
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', start)) {
    e.levels.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  e.levels.emplace_back(path.substr(start));
  w->menu.push_back(std::move(e));
  changed(*w, WsChange::Menu);
}

void wsMenuSet(WsHandle menuBar, const std::vector<WsMenuEntry>& entries) {
  WsWidget* w = wsWidget(menuBar);
  // An unchanged menu is not passed on, so a program may set its menu repeatedly without making
  // the backend rebuild it.
  if (w == nullptr || w->kind != WsKind::MenuBar || w->menu == entries) return;
  w->menu = entries;
  changed(*w, WsChange::Menu);
}

namespace {

// The bar's titles in order: every entry of the first level, and a title
// that deeper entries only imply.
std::vector<std::string> menuTitles(const WsWidget& bar) {
  std::vector<std::string> titles;
  for (const WsMenuEntry& e : bar.menu) {
    if (e.levels.empty()) continue;
    const std::string& t = e.levels.front();
    // "File/Open", "File/Save" and "Help" give the titles File and Help. A single-level entry
    // always adds a title of its own; a deeper one adds its first level only if it isn't there
    // yet.
    if (e.levels.size() == 1 || std::find(titles.begin(), titles.end(), t) == titles.end()) titles.push_back(t);
  }
  return titles;
}

constexpr int kMenuTitleLead = 3;   // pixels before the first title of a row
constexpr int kMenuTitlePad = 16;   // a title is its label's width plus this

}  // namespace

int wsMenuBarRowHeight(WsHandle menuBar) {
  const WsWidget* w = wsWidget(menuBar);
  const WsFont font = w == nullptr ? WsFont{} : w->font;
  // A row is at least 25 pixels: a line height of 16 gives 25, one of 20 gives 27.
  return std::max(25, wsLineHeight(font) + 7);
}

// Lays titles from left to right and wraps when a row is full. In a width of 200, labels 60, 80
// and 50 wide take 76, 96 and 66: the first two start at 3 and 79, the third would end at 241,
// past 197, and starts the second row.
std::vector<WsRect> wsMenuBarTitleRects(WsHandle menuBar, int width) {
  std::vector<WsRect> rects;
  const WsWidget* w = wsWidget(menuBar);
  if (w == nullptr || w->kind != WsKind::MenuBar) return rects;
  const int rowHeight = wsMenuBarRowHeight(menuBar);
  int x = kMenuTitleLead;
  int y = 0;
  for (const std::string& title : menuTitles(*w)) {
    int tw = 0;
    int th = 0;
    wsTextSize(w->font, title, tw, th);
    tw += kMenuTitlePad;
    // A title wider than the whole bar still gets a row of its own.
    if (x > kMenuTitleLead && x + tw > width - kMenuTitleLead) {
      x = kMenuTitleLead;
      y += rowHeight;
    }
    rects.push_back(WsRect{x, y, tw, rowHeight});
    x += tw;
  }
  return rects;
}

// One position per title, in the order of menuTitles, or npos when no character is left. "File",
// "Format" and "Find" give 0, 1 and 1: F is taken after the first, leaving o and then i.
std::vector<std::size_t> wsMenuAccessKeys(WsHandle menuBar) {
  std::vector<std::size_t> keys;
  const WsWidget* w = wsWidget(menuBar);
  if (w == nullptr || w->kind != WsKind::MenuBar) return keys;
  std::string taken;
  for (const std::string& title : menuTitles(*w)) {
    auto free = [&](std::size_t i) {
      const auto c = static_cast<unsigned char>(title[i]);
      // Only ASCII letters and digits qualify, so part of a multi-byte character is never picked.
      // Comparing in lower case makes F and f the same key.
      return c < 0x80 && std::isalnum(c) != 0 && taken.find(static_cast<char>(std::tolower(c))) == std::string::npos;
    };
    auto wordStart = [&](std::size_t i) { return i == 0 || title[i - 1] == ' '; };
    std::size_t key = std::string::npos;
    // Three passes from best to worst: the title's first character, then the start of any word,
    // then any other position.
    for (int round = 0; round < 3 && key == std::string::npos; ++round) {
      for (std::size_t i = 0; i < title.size() && key == std::string::npos; ++i) {
        const bool candidate = round == 0 ? i == 0 : round == 1 ? wordStart(i) : !wordStart(i);
        if (candidate && free(i)) key = i;
      }
    }
    if (key != std::string::npos) taken += static_cast<char>(std::tolower(static_cast<unsigned char>(title[key])));
    keys.push_back(key);
  }
  return keys;
}

int wsMenuBarHeight(WsHandle menuBar, int width) {
  const std::vector<WsRect> rects = wsMenuBarTitleRects(menuBar, width);
  const int rowHeight = wsMenuBarRowHeight(menuBar);
  // Rows only ever move down, so the last title is on the lowest one. A bar without titles still
  // takes one row.
  return rects.empty() ? rowHeight : rects.back().y + rowHeight;
}

std::vector<WsMenuEntry> wsMenuItems(WsHandle menuBar) {
  const WsWidget* w = wsWidget(menuBar);
  return w == nullptr ? std::vector<WsMenuEntry>{} : w->menu;
}

std::vector<std::string> wsMenuEntries(WsHandle menuBar) {
  std::vector<std::string> out;
  for (const WsMenuEntry& e : wsMenuItems(menuBar)) {
    std::string path;
    // Joins the levels with slashes, the form that wsMenuAdd takes.
    for (const std::string& l : e.levels) path += (path.empty() ? "" : "/") + l;
    out.push_back(path);
  }
  return out;
}

std::vector<std::string> wsShownMenu(WsHandle menuBar) {
  const WsWidget* w = wsWidget(menuBar);
  if (w == nullptr || w->kind != WsKind::MenuBar) return {};
  return wsBackend().shownMenu(*w);
}

// ---- Boxes and choosers ----------------------------------------------------

// While the session is being ended from outside, no box or chooser waits
// for a user who may be gone.
void wsMessageBox(std::string_view caption, std::string_view text, WsIcon icon, WsHandle owner) {
  if (wsGivingUp()) return;
  // The owner may be given as a control; the backend is handed the window it belongs to.
  wsBackend().messageBox(caption, text, icon, wsWindowOf(owner));
}

std::optional<std::string> wsChooseFile(std::string_view title, const std::vector<WsFileFilter>& filters,
                                        int filterIndex, std::string_view initialDir,
                                        std::string_view initialFile, bool mustExist) {
  if (wsGivingUp()) return std::nullopt;
  return wsBackend().chooseFile(title, filters, filterIndex, initialDir, initialFile, mustExist);
}

std::optional<std::string> wsChooseFolder(std::string_view title, std::string_view initialDir) {
  if (wsGivingUp()) return std::nullopt;
  return wsBackend().chooseFolder(title, initialDir);
}

int wsChooseItem(std::string_view title, std::string_view prompt, const std::vector<std::string>& items) {
  // Giving up answers -1, which no item has as its index.
  if (wsGivingUp()) return -1;
  return wsBackend().chooseItem(title, prompt, items);
}

// ---- The widget-tree dump --------------------------------------------------

// Tabs and line ends would break the dump's lines and fields.
std::string wsDumpField(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\t' || c == '\n') out += ' ';
    else if (c != '\r') out += c;
  }
  return out;
}

// The layer itself doesn't calculate with these values; they are only printed in the first line of
// the dump.
void wsSetDumpUnits(int charWidth, int lineHeight, double textFactor) {
  gWsys.unitsCharWidth = charWidth;
  gWsys.unitsLineHeight = lineHeight;
  gWsys.unitsFactor = textFactor;
}

namespace {

const char* kindName(WsKind kind) {
  // There is no default case, so a compiler can warn when a new kind is missing here. The names
  // are part of the dump's format.
  switch (kind) {
    case WsKind::Window: return "window";
    case WsKind::Button: return "button";
    case WsKind::TextArea: return "text";
    case WsKind::List: return "list";
    case WsKind::MultiList: return "multilist";
    case WsKind::Combo: return "combo";
    case WsKind::Check: return "check";
    case WsKind::Radio: return "radio";
    case WsKind::Label: return "label";
    case WsKind::Input: return "input";
    case WsKind::MenuBar: return "menubar";
    case WsKind::Graphics: return "graphics";
  }
  return "?";
}

// Every line starts with the same ten fields, from depth to enabled, and the kind decides which
// fields follow. Positions are screen coordinates, and a widget without a label shows its tooltip
// instead.
void dumpWidget(std::ostringstream& out, WsHandle h, int depth) {
  WsWidget* w = pulled(h);
  if (w == nullptr) return;
  const WsRect r = wsScreenRectOf(h);
  out << depth << '\t' << h << '\t' << kindName(w->kind) << '\t'
      << wsDumpField(w->label.empty() ? w->tooltip : w->label) << '\t' << r.x << '\t' << r.y << '\t' << r.w << '\t'
      << r.h << '\t' << (w->visible ? 1 : 0) << '\t' << (w->enabled ? 1 : 0);
  if (w->kind == WsKind::TextArea) {
    const std::string& t = w->text;
    std::string last;
    std::size_t begin = 0;
    // Finds the last line that isn't empty: "one\r\ntwo\n" reports 3 lines and "two". When no line
    // end is left, end is the text's size and begin passes it, which ends the loop.
    while (begin <= t.size()) {
      std::size_t end = t.find('\n', begin);
      if (end == std::string::npos) end = t.size();
      std::string_view line(t.data() + begin, end - begin);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!line.empty()) last = std::string(line);
      begin = end + 1;
    }
    out << '\t' << std::count(t.begin(), t.end(), '\n') + 1 << '\t' << wsDumpField(last);
  } else if (w->kind == WsKind::Input) {
    out << '\t' << wsDumpField(w->text);
  } else if (w->kind == WsKind::Combo) {
    // A combo with no choice still gets its field, left empty, so the number of fields stays fixed
    // for the kind.
    const bool shows = w->current >= 0 && static_cast<std::size_t>(w->current) < w->items.size();
    out << '\t' << (shows ? wsDumpField(w->items[static_cast<std::size_t>(w->current)]) : std::string());
  } else if (w->kind == WsKind::Check || w->kind == WsKind::Radio) {
    out << '\t' << (w->checked ? 1 : 0);
  } else if (w->kind == WsKind::List || w->kind == WsKind::MultiList) {
    out << '\t';
    const char* comma = "";
    // Marked rows are written counting from 1 and separated by commas, as in "1,3"; no mark gives
    // an empty field.
    for (std::size_t i = 0; i < w->selected.size(); ++i)
      if (w->selected[i]) {
        out << comma << i + 1;
        comma = ",";
      }
    const int rows = static_cast<int>(w->items.size());
    // Caret and top row also count from 1, so that 0 can stand for no caret or an empty list.
    out << '\t' << (w->caret >= 0 && w->caret < rows ? w->caret + 1 : 0) << '\t' << (rows > 0 ? w->top + 1 : 0)
        << '\t' << wsBackend().listRowsShown(*w);
  }
  out << '\n';
}

}  // namespace

std::string wsDumpText() {
  std::ostringstream out;
  out << "units\t" << gWsys.unitsCharWidth << '\t' << gWsys.unitsLineHeight << '\t' << gWsys.unitsFactor << '\n';
  for (WsHandle win : gWsys.windows) {
    dumpWidget(out, win, 0);
    // Controls follow their window directly at depth 1, in the order they were created, so a
    // reader can assign them without a parent field.
    for (WsHandle c : wsChildren(win)) dumpWidget(out, c, 1);
  }
  out << wsBackend().toolkitWindowsDump();
  return out.str();
}

bool wsWriteDump(const std::string& path) {
  // The text goes to a neighbouring file that is then renamed over the target, so a reader finds
  // either the previous dump or the whole new one, never half of it. Being in the same directory
  // keeps both on one file system, which rename needs.
  const std::string tmp = path + ".new";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (f == nullptr) return false;
  const std::string text = wsDumpText();
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is closed in either case, as fclose comes first in the test. Its result counts too,
  // because buffered data may fail to be written only then.
  if (std::fclose(f) != 0 || !ok) {
    std::remove(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace liskavor
