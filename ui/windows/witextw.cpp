/*
 * Keeps text windows as records that outlive their on-screen windows, and builds the print window
 * on top of them. Buttons are queued first, then WiTextWNew moves the queue into a new record and
 * creates the window. Closing a window only clears its handles and saves its rectangle, so the
 * next WiTextWAddText can create it again from the record. The print functions share the stop
 * flag, which a dispatched press or a peeked one sets and a reset clears. wiWindowsInstall
 * connects them to the output layer.
 */
#include "ui/windows/witextw.h"

#include <algorithm>

#include "platform/ftext.h"
#include "ui/wioutput.h"

namespace liskavor {

namespace {

WiTextWCom gTextW;

constexpr int kExtraButtonWidth = 10;
constexpr int kExtraButtonHeight = 8;
constexpr int kGap = 4;
constexpr int kFirstButtonId = 1000;

constexpr std::string_view kPrintName = "Print";
constexpr std::string_view kPrintTitleSuffix = "    Print";
constexpr std::string_view kPrintIcon = "PRINTWIN";
constexpr int kPrintColumns = 80;
constexpr int kPrintRows = 24;
constexpr int kPrintTextLimit = 30000;
constexpr std::string_view kStopLabel = " Stop ";

// The lengths must agree too, so "Stop" does not match " Stop ": the blanks belong to the label.
bool sameLabel(std::string_view a, std::string_view b) { return a.size() == b.size() && ftEqualNoCase(a, b); }

// Counts up to the first entry without a label, the same end that WiTextWCreate uses, so the
// layout touches only buttons that were created.
int labelledButtons(const WiTextWindow& r) {
  int n = 0;
  while (n < kWiTextWMaxButtons && r.buttons[static_cast<std::size_t>(n)].label) ++n;
  return n;
}


// A press waiting on the print window's Stop button stops the print.
void notePendingStop() {
  if (WiButtonPressPending(WiTextWButton(gTextW.printWindow, kStopLabel))) gTextW.stop = true;
}

}  // namespace

WiTextWCom& witextwcom() { return gTextW; }

// Frees the records, so a WiTextWindow pointer obtained earlier must not be used afterwards. No
// window is destroyed here.
void wiTextWReset() { gTextW = WiTextWCom{}; }

// ---- Records ---------------------------------------------------------------

void WiTextWSetInstance(void* instance) { gTextW.instance = instance; }

void WiTextWInit() {}

void WiTextWAddButton(const MaybeString& label, const MaybeString& tooltip, WiTextWHandler handler) {
  // An entry without label or handler, or beyond the tenth, is dropped without notice. The bound
  // also keeps the index in WiTextWNew within the record's fixed button array.
  if (!label || handler == nullptr || gTextW.queue.size() >= kWiTextWMaxButtons) return;
  gTextW.queue.push_back({*label, tooltip, handler});
}

WiTextWindow* WiTextWNew(WsHandle owner, const MaybeString& name, const MaybeString& title,
                         const MaybeString& iconName, int columns, int rows, int textLimit) {
  auto record = std::make_unique<WiTextWindow>();
  record->owner = owner;
  record->name = name;
  record->title = title;
  record->iconName = iconName;
  record->columns = static_cast<std::int16_t>(columns);
  record->rows = static_cast<std::int16_t>(rows);
  record->textLimit = textLimit;
  record->editId = 900;
  for (std::size_t i = 0; i < gTextW.queue.size(); ++i) {
    WiTextWButtonEntry& b = record->buttons[i];
    b.label = gTextW.queue[i].label;
    b.toolTip = gTextW.queue[i].toolTip;
    b.handler = gTextW.queue[i].handler;
    b.id = kFirstButtonId + static_cast<int>(i);
  }
  // Emptied so that the next window starts without these buttons.
  gTextW.queue.clear();
  // The record is held by a unique_ptr, so this pointer stays valid when the vector grows.
  WiTextWindow* r = record.get();
  gTextW.records.push_back(std::move(record));
  // An eleventh window is made but never listed: no message and no tiling
  // reaches it.
  if (gTextW.listed.size() < kWiTextWMaxListed) gTextW.listed.push_back(r);
  WiTextWCreate(r);
  return r;
}

// Serves both the first creation and the return of a closed window, so everything it needs comes
// from the record. A record that already has a window is left alone.
void WiTextWCreate(WiTextWindow* r) {
  if (r == nullptr || r->window != kWsNone) return;
  // The record stores edges, the window system wants sizes: left 40 and right 640 give a width of
  // 600. The initial rectangle of four tens gives a window of size 0 by 0.
  const WiRect& g = r->rectangle;
  r->window = wsCreateWindow(r->title.value_or(""), WsRect{g.left, g.top, g.right - g.left, g.bottom - g.top},
                             WiTextWndProc);
  r->edit = wsCreateControl(r->window, WsKind::TextArea, r->editId, "", WsRect{10, 10, 10, 10});
  r->toolTip = WiToolTipCreate(gTextW.instance, r->window, true, std::nullopt);
  wsTextSetLimit(r->edit, r->textLimit > 0 ? static_cast<std::size_t>(r->textLimit) : 0);
  for (int i = 0; i < kWiTextWMaxButtons; ++i) {
    WiTextWButtonEntry& b = r->buttons[static_cast<std::size_t>(i)];
    if (!b.label) break;
    b.id = kFirstButtonId + i;
    b.window = wsCreateControl(r->window, WsKind::Button, b.id, *b.label, WsRect{0, 0, 0, 0});
    WiSetDialogFont(b.window, 'V');
    if (b.toolTip) WiToolTipAdd(r->toolTip, r->window, b.window, b.toolTip, false);
  }
  WiSetFixedFont(r->edit, 'C');
  // Comes after the fonts are set, because the layout measures the buttons' font; until then the
  // buttons have no size.
  WiTextWLayout(r);
}

void WiTextWLayout(WiTextWindow* r) {
  if (r == nullptr || r->window == kWsNone) return;
  const WsRect win = wsRect(r->window);
  const int clientTop = 0;
  const int clientRight = win.w;
  int editBottom = win.h;
  const int count = labelledButtons(*r);
  int charWidth = 0;
  int lineHeight = 0;
  int buttonHeight = 0;
  bool placeButtons = false;
  if (count > 0) {
    WiFontCharSize(r->buttons[0].window, charWidth, lineHeight);
    buttonHeight = lineHeight + kExtraButtonHeight;
    // Buttons get their row only if more than three text lines remain above it. With a line height
    // of 16 the buttons are 24 high: a window 200 high leaves 168 / 16 = 10 lines, so the text
    // ends at 168 and the buttons start at 172. At 90 high only 3 lines remain, and the text takes
    // the whole window.
    const int lines = lineHeight > 0 ? (win.h - 2 * kGap - clientTop - buttonHeight) / lineHeight : 0;
    if (lines > 3) {
      editBottom = win.h - 2 * kGap - buttonHeight;
      placeButtons = true;
    }
  }
  wsSetRect(r->edit, WsRect{0, clientTop, clientRight, editBottom - clientTop});
  if (!placeButtons) return;
  int x = kGap;
  const int y = editBottom + kGap;
  for (int i = 0; i < count; ++i) {
    const WiTextWButtonEntry& b = r->buttons[static_cast<std::size_t>(i)];
    // With characters 8 wide, " Stop " takes 6 * 8 + 10 = 58, and the next button starts at 4 + 58
    // + 4 = 66.
    const int width = static_cast<int>(b.label->size()) * charWidth + kExtraButtonWidth;
    wsSetRect(b.window, WsRect{x, y, width, buttonHeight});
    x += width + kGap;
  }
}

// An absent name or title leaves the stored one unchanged, which is how the print window is
// retitled without touching its name.
void WiTextWSetText(WiTextWindow* r, const MaybeString& name, const MaybeString& title) {
  if (r == nullptr) return;
  if (name) r->name = name;
  if (title) {
    r->title = title;
    if (r->window != kWsNone) wsSetLabel(r->window, *title);
  }
}

void WiTextWSetMode(WiTextWindow* r, int mode) {
  if (r != nullptr) r->mode = mode;
}

void WiTextWShowNext(WiTextWindow* r) {
  // Has no effect while the window is closed, but a flag set earlier survives the closing.
  if (r != nullptr && r->edit != kWsNone) r->trimArmed = true;
}

void WiTextWShow(WiTextWindow* r) {
  if (r == nullptr) return;
  if (r->window == kWsNone) WiTextWCreate(r);
  // wsShow runs once for each created window; the destroy message clears the flag so that a
  // recreated window is shown again.
  if (!r->shown) {
    wsShow(r->window, true);
    r->shown = true;
  }
}

void WiTextWAddText(WiTextWindow* r, const MaybeString& text) {
  if (r == nullptr) return;
  // The record's limit goes along only when WiTextWShowNext has armed it and the mode is 0;
  // otherwise 0 is passed.
  const int limit = r->trimArmed && r->mode == 0 ? r->textLimit : 0;
  // Must come before the append: after a close the edit handle is kWsNone, and this call creates a
  // new one.
  WiTextWShow(r);
  WiEditAppend(r->edit, text, limit);
}

void WiTextWRestore(WiTextWindow* r) {
  if (r != nullptr && r->window != kWsNone) wsRestore(r->window);
}

void WiTextWTile() {
  const WiRect desk = WiDesktopRect();
  int k = 0;
  for (WiTextWindow* r : gTextW.listed) {
    if (r->window == kWsNone) break;
    int charWidth = 0;
    int lineHeight = 0;
    WiFontCharSize(r->edit, charWidth, lineHeight);
    const int bar = wsScrollbarSize();
    // The window manager draws the frame, so the outer size is the client
    // size here.
    const int width = bar + r->columns * charWidth;
    const int height = bar + r->rows * lineHeight;
    ++k;
    // Windows are stacked upwards from the bottom of the desktop. With characters 8 by 16, a
    // scroll bar of 16 and 24 rows of 80 columns, each is 656 by 400; on a desktop ending at 1000
    // their tops are at 600 and 200.
    wsSetRect(r->window, WsRect{desk.left, desk.bottom - k * height, width, height});
    if (r->owner != kWsNone) wsRedraw(r->owner);
  }
}

WiTextWindow* WiTextWFind(WsHandle window) {
  // Closed records hold kWsNone as their window, so without this test the search would return one
  // of them.
  if (window == kWsNone) return nullptr;
  for (WiTextWindow* r : gTextW.listed)
    if (r->window == window) return r;
  return nullptr;
}

WsHandle WiTextWButton(WiTextWindow* r, std::string_view label) {
  if (r == nullptr) return kWsNone;
  for (const WiTextWButtonEntry& b : r->buttons)
    if (b.label && sameLabel(*b.label, label)) return b.window;
  return kWsNone;
}

long WiTextWndProc(const WsMessage& m) {
  WiTextWindow* r = WiTextWFind(m.window);
  switch (m.code) {
    case kWsMsgDestroy:
      if (r != nullptr) {
        // Kept so that the next text brings the window back where the user
        // left it, with the same buttons.
        const WsRect g = wsRect(r->window);
        // Converted back to edges, the form WiTextWCreate reads.
        r->rectangle = WiRect{g.x, g.y, g.x + g.w, g.y + g.h};
        r->window = kWsNone;
        r->edit = kWsNone;
        r->shown = false;
        for (WiTextWButtonEntry& b : r->buttons) b.window = kWsNone;
      }
      return 0;
    case kWsMsgSize:
      // A size message that arrives while the window is still being created finds no edit control
      // yet and is ignored.
      if (r != nullptr && r->edit != kWsNone) WiTextWLayout(r);
      return 0;
    case kWsMsgCommand:
      if (r == nullptr) return 0;
      for (const WiTextWButtonEntry& b : r->buttons) {
        // Unused slots and closed buttons hold kWsNone and must not match a message that carries
        // that value.
        if (b.window != kWsNone && b.window == static_cast<WsHandle>(m.lParam)) {
          if (b.handler != nullptr) b.handler(r);
          return 0;
        }
      }
      return wsDefaultProc(m);
    default:
      return wsDefaultProc(m);
  }
}

// ---- Button handlers -----------------------------------------------------------

void WiTextWClear(WiTextWindow* r) {
  if (r != nullptr && r->edit != kWsNone) wsSetText(r->edit, "");
}

void WiPrintWindowStop(WiTextWindow* r) {
  // Handles a press that was dispatched normally; one still waiting in the input queue is found by
  // notePendingStop. Both set the same flag.
  if (r != nullptr && r == gTextW.printWindow) gTextW.stop = true;
}

// A press that prints nothing says why, as a hardcopy that cannot be made
// does: nothing else shows the user that no job went out.
void WiTextWPrintAll(WiTextWindow* r) {
  if (r == nullptr || r->edit == kWsNone) return;
  const MaybeString text = WiWindowText(r->edit);
  if (!text) {
    wiHardcopyRefused(r, {"No hardcopy: the window holds no text."});
    return;
  }
  WiTextWHardcopy(r, text);
}

void WiTextWPrintSelected(WiTextWindow* r) {
  if (r == nullptr || r->edit == kWsNone) return;
  const MaybeString text = WiEditSelectedText(r->edit);
  if (!text) {
    wiHardcopyRefused(r, {"No hardcopy: no text is selected.",
                          "Select the text to print and press the button again."});
    return;
  }
  WiTextWHardcopy(r, text);
}

// ---- The print window ------------------------------------------------------------

int wiPrintWindowOpenWindowed(const MaybeString& title, WsHandle owner) {
  const std::string full = title.value_or("") + std::string(kPrintTitleSuffix);
  // There is one print window: a later open only changes its title and ignores the owner.
  if (gTextW.printWindow != nullptr) {
    WiTextWSetText(gTextW.printWindow, std::nullopt, full);
    return 1;
  }
  // Tested before the buttons are queued, since they would otherwise stay in the queue and turn up
  // on the next window made.
  if (owner == kWsNone) return 0;
  WiTextWAddButton(" Clear ", "Remove all text from window", WiTextWClear);
  WiTextWAddButton(std::string(kStopLabel), "Stop adding text to window", WiPrintWindowStop);
  WiTextWAddButton(" Print All ", "Hardcopy of all text", WiTextWPrintAll);
  WiTextWAddButton(" Print Selected ", "Hardcopy of selected text", WiTextWPrintSelected);
  WiTextWindow* r = WiTextWNew(owner, std::string(kPrintName), full, std::string(kPrintIcon), kPrintColumns,
                               kPrintRows, kPrintTextLimit);
  if (r == nullptr) return 0;
  gTextW.printWindow = r;
  WiTextWSetMode(r, 0);
  return 1;
}

int wiPrintWindowResetWindowed() {
  if (gTextW.printWindow == nullptr) return 0;
  // Prepares for a new print: the text limit is armed, an earlier stop is forgotten, and the first
  // line will restore the window.
  WiTextWShowNext(gTextW.printWindow);
  gTextW.stop = false;
  gTextW.restoreOnNextLine = true;
  return 1;
}

int wiPrintWindowAddLineWindowed(const MaybeString& text) {
  // Absent text counts as accepted, even after a stop or without a window. Otherwise 2 means
  // stopped, 0 no print window and 1 line added.
  if (!text) return 1;
  notePendingStop();
  if (gTextW.stop) return 2;
  if (gTextW.printWindow == nullptr) return 0;
  gTextW.receivedText = true;
  std::string line = *text;
  // Adds the line end only where it is missing, so an empty text becomes one blank line.
  if (line.empty() || line.back() != '\n') line += '\n';
  WiTextWAddText(gTextW.printWindow, line);
  // Done after the append, which recreates a closed window, and only for the first line after a
  // reset, so a window the user minimizes during the print stays that way.
  if (gTextW.restoreOnNextLine) {
    WiTextWRestore(gTextW.printWindow);
    gTextW.restoreOnNextLine = false;
  }
  return 1;
}

int wiPrintWindowStoppedWindowed() {
  // Lets a caller ask between lines, with the same results: 2 stopped, 1 window present, 0 none. A
  // stop outranks a missing window.
  notePendingStop();
  if (gTextW.stop) return 2;
  return gTextW.printWindow != nullptr ? 1 : 0;
}

bool wiPrintWindowTakeReceived() {
  const bool was = gTextW.receivedText;
  gTextW.receivedText = false;
  return was;
}

namespace {

// Owners are window handles; the output layer's markers for "no box" and
// "box without owner" are no windows.
WsHandle ownerWindow(ZbWindow owner) {
  return owner > kZbOwnerNoWindow ? static_cast<WsHandle>(owner) : kWsNone;
}

int hookOpen(NullableText title, ZbWindow owner) {
  // An owner that is only a marker arrives as kWsNone, so such a call can retitle the print window
  // but not make the first one.
  return wiPrintWindowOpenWindowed(title.copy(), ownerWindow(owner));
}
int hookAddLine(NullableText text) { return wiPrintWindowAddLineWindowed(text.copy()); }
bool hookExists() { return gTextW.printWindow != nullptr; }

}  // namespace

void wiWindowsInstall() {
  WiWindowHooks hooks;
  hooks.printWindowOpen = hookOpen;
  hooks.printWindowReset = wiPrintWindowResetWindowed;
  hooks.printWindowAddLine = hookAddLine;
  hooks.printWindowStopped = wiPrintWindowStoppedWindowed;
  hooks.printWindowExists = hookExists;
  hooks.messageBoxByCode = wiMessageBoxByCode;
  // The whole hook set is replaced, so hooks installed earlier do not survive unless they are set
  // here.
  wiInstallWindowHooks(hooks);
}

}  // namespace liskavor
