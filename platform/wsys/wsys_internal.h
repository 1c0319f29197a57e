// The window-system layer's shared model and the interface its backends
// implement. Only platform/wsys/ includes this.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wsys/wsys.h"

namespace liskavor {

// One widget as the layer knows it. The backend mirrors it on the screen
// and hands back what the user changed (pull).
struct WsWidget {
  WsHandle handle = kWsNone;
  WsKind kind = WsKind::Window;
  WsHandle parent = kWsNone;  // the top-level window of a control
  int id = 0;
  std::string label;
  std::string tooltip;
  WsRect rect;  // window: screen; control: client coordinates
  bool visible = false;
  bool enabled = true;
  bool minimised = false;
  WsCursor cursor = WsCursor::Arrow;
  WsHandle owner = kWsNone;  // windows: the window it belongs to
  bool fixedSize = false;     // windows: the user may not resize it
  WsFont font;
  WsWindowProc proc = nullptr;
  std::vector<WsHandle> children;
  // Text areas and inputs.
  std::string text;
  std::size_t limit = 0;  // 0: none
  bool readOnly = false;
  std::size_t selFrom = 0;
  std::size_t selTo = 0;
  int firstLine = 0;
  // Lists and combo boxes.
  std::vector<std::string> items;
  std::vector<bool> selected;
  bool sorted = false;
  int top = 0;
  int current = -1;
  int caret = -1;  // the keyboard's row (wsListCaret)
  bool checked = false;
  // A drawn bitmap and its rectangle in the control.
  int image = 0;
  WsRect imageRect;
  // Menu bars: the entries.
  std::vector<WsMenuEntry> menu;
  // Graphics controls: where their pixels come from.
  WsPixelSource pixels = nullptr;
  // Windows placed by their outer rectangle before their frame was known:
  // the rectangle, and whether its size is meant too (else only its
  // top-left corner).
  std::optional<WsRect> outerWanted;
  bool outerSized = false;
};

// What changed in the model, so the backend can follow.
enum class WsChange { Geometry, Visible, Enabled, Label, Tooltip, Font, Text, Items, Selection, Top, Checked,
                      Minimised, Focus, Menu, Image, Cursor, Owner, FixedSize };

struct WsBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

class WsBackend {
 public:
  virtual ~WsBackend() = default;
  virtual std::string name() const = 0;
  virtual void created(WsWidget& w) = 0;
  virtual void destroyed(WsWidget& w) = 0;
  virtual void changed(WsWidget& w, WsChange what) = 0;
  // REMOVED, which stood at FROM, was replaced by INSERTED (the model
  // already holds the new text).
  virtual void textReplaced(WsWidget& w, std::size_t from, std::string_view removed, std::string_view inserted) = 0;
  // Brings user changes (geometry, selection, check state, input text)
  // into the model.
  virtual void pull(WsWidget& w) = 0;
  virtual bool pressPending(const WsWidget& button) = 0;
  // What the control takes on the screen (see wsShownRect).
  virtual WsRect shownRect(const WsWidget& w) = 0;
  virtual int listRowsShown(const WsWidget& w) = 0;
  virtual std::string shownText(const WsWidget& w) = 0;
  // A menu bar's entries as the toolkit shows them (see wsShownMenu).
  virtual std::vector<std::string> shownMenu(const WsWidget& w) = 0;
  virtual void flush() = 0;
  virtual void check() = 0;
  virtual void wait(double seconds) = 0;
  virtual WsRect screen() = 0;
  virtual void dpi(int& x, int& y) = 0;
  virtual void beep(int hz, int ms) = 0;
  virtual void bell() = 0;
  virtual void busyCursor(bool busy) = 0;
  virtual int scrollbarSize() = 0;
  // A list's frame and the room it leaves on either side of an entry.
  virtual int listTextMargin() { return 8; }
  // Width of TITLE in the bold face a window manager's title bar uses.
  virtual int titleTextWidth(std::string_view title) {
    int width = 0;
    int height = 0;
    measure(WsFont{WsFace::SystemSans, 11}, title, width, height);
    return width;
  }
  virtual void measure(const WsFont& font, std::string_view text, int& width, int& height) = 0;
  virtual int lineHeight(const WsFont& font) = 0;
  // OWNER: the top-level window the box belongs to, kWsNone for none.
  virtual void messageBox(std::string_view caption, std::string_view text, WsIcon icon, WsHandle owner) = 0;
  virtual std::optional<std::string> chooseFile(std::string_view title, const std::vector<WsFileFilter>& filters,
                                                int filterIndex, std::string_view initialDir,
                                                std::string_view initialFile, bool mustExist) = 0;
  virtual std::optional<std::string> chooseFolder(std::string_view title, std::string_view initialDir) = 0;
  virtual int chooseItem(std::string_view title, std::string_view prompt,
                         const std::vector<std::string>& items) = 0;
  virtual WsHandle focused() = 0;
  // Top-level window W, shown, takes the keyboard (wsActivate).
  virtual void activate(const WsWidget& /*w*/) {}
  // The frame a window manager has put around top-level window W (none
  // without a manager); false while it is not known.
  virtual bool frame(const WsWidget& w, WsFrame& frame) = 0;
  // Watches FD, the read end of the layer's wake pipe, while it waits:
  // drains it when it becomes readable and, when the layer gives up
  // (wsGivingUp), ends the box or chooser that is open as if cancelled.
  virtual void watchWake(int /*fd*/) {}
  // The dump's rows of the windows that the toolkit makes by itself (a
  // message box, a file chooser) while they are open (see wsDumpText).
  virtual std::string toolkitWindowsDump() { return {}; }
  // The clipboard. By default the layer keeps it itself; a backend on a
  // real display hands it to the display's clipboard.
  virtual void clipboardPut(const std::string& text) {
    clipboard_ = text;
    clipboardSet_ = true;
  }
  virtual bool clipboardHasText() { return clipboardSet_; }
  virtual std::string clipboardText() { return clipboard_; }
  // Replaces the selection of W by the clipboard's text; types it into a
  // Graphics control (wsTextPaste).
  virtual void paste(WsWidget& w);

 private:
  std::string clipboard_;
  bool clipboardSet_ = false;
};

// The layer's one state.
struct WsysCom {
  std::map<WsHandle, WsWidget> widgets;
  std::vector<WsHandle> windows;  // top-level windows in creation order
  WsHandle nextHandle = kWsFirstHandle;
  std::map<int, WsBitmap> bitmaps;
  std::unique_ptr<WsBackend> backend;
  int unitsCharWidth = 7;
  int unitsLineHeight = 21;
  double unitsFactor = 0.6;
  void (*displayLost)() = nullptr;
  bool (*giveUp)() = nullptr;
  int wakeRead = -1;  // the wake pipe's read end (wsSetGiveUp)
};

WsysCom& wsyscom();
// TEXT without the carriage return of each CR LF pair.
std::string wsWithoutCrOfCrLf(std::string_view text);
// The widget of a handle, nullptr when there is none.
WsWidget* wsWidget(WsHandle h);
// TEXT as one field of the dump: tabs and line feeds become blanks,
// carriage returns go.
std::string wsDumpField(std::string_view text);
// The current backend (the fake when none was chosen).
WsBackend& wsBackend();
// Hands a message to the procedure of its window.
long wsSend(const WsMessage& message);
// Whether boxes and choosers give up (wsSetGiveUp).
bool wsGivingUp();
// A control's command to its window: low word its id, high word CODE.
void wsSendCommand(const WsWidget& control, int code);
// The focus went from FROM to TO (either may be kWsNone): a kill-focus
// message for FROM (wParam TO, lParam FROM), then a set-focus message for
// TO (wParam FROM, lParam TO), each to its top-level window.
void wsSendFocusChange(WsHandle from, WsHandle to);
// Where a control stands on the screen for its rectangle: a closed
// drop-down list is one line high, whatever height it was given for its
// opened list; a check box or radio button takes the height of its mark
// and label in the middle of its row, so that rows of them packed closer
// than their rectangles' height do not cover each other.
WsRect wsControlShownRect(const WsWidget& w);
// Rectangle of the user's change (resize, move) of a window: updates the
// model and sends a size message.
void wsUserRect(WsHandle window, WsRect rect);

std::unique_ptr<WsBackend> wsMakeFakeBackend();
// nullptr when there is no display, no FLTK in this build, or its module
// cannot be loaded (wsys_module.cpp).
std::unique_ptr<WsBackend> wsMakeFltkBackend();

}  // namespace liskavor
