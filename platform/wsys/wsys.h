// The window-system layer: the only code that talks to a window system.
//
// Everything above it works with small positive handles (never 0 or 1,
// which the user interface uses as "no box" and "box without owner"), with
// rectangles in pixels and with messages shaped like a classic window
// system's: a code, the window it is for and two parameters. A control's
// click reaches the window procedure of its top-level window as a command
// message whose low word is the control's identifier and whose high word is
// a notification code; the control's handle is the second parameter.
//
// Two backends share one model of the widgets (kind, parent, label, tool
// tip, geometry, texts, list entries, selection):
//  - FLTK 1.3 on an X display, chosen by wsOpenDisplay();
//  - a deterministic fake (wsUseFake()) that records every call in a log,
//    measures fonts by a fixed rule and takes injected clicks, keys, texts,
//    focus changes and chooser answers. Tests drive the layers above it
//    through the fake.
//
// One thread. While a command runs nothing is dispatched: only wsFlush()
// runs, and wsButtonPressPending() peeks at the input queue for a press on
// a button without taking it, so the button still gets its click later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

using WsHandle = int;
inline constexpr WsHandle kWsNone = 0;
inline constexpr WsHandle kWsFirstHandle = 2;

// A Graphics control shows pixels that its owner keeps (wsSetPixelSource)
// and, unlike the other controls, hands its messages (paint, size,
// destroy, mouse, keys, its tool tip's text request) to its own procedure
// (wsSetWindowProc), the message's window being the control itself.
enum class WsKind { Window, Button, TextArea, List, MultiList, Combo, Check, Radio, Label, Input, MenuBar, Graphics };

struct WsRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const WsRect&) const = default;
};

// Message codes and notification codes (high word of a command's first
// parameter), numbered as the classic window system numbers them.
inline constexpr int kWsMsgDestroy = 0x0002;
inline constexpr int kWsMsgSize = 0x0005;
// A Graphics control is about to show its pixels: its owner brings them up
// to date.
inline constexpr int kWsMsgPaint = 0x000F;
inline constexpr int kWsMsgSetFocus = 0x0007;
inline constexpr int kWsMsgKillFocus = 0x0008;
inline constexpr int kWsMsgClose = 0x0010;
inline constexpr int kWsMsgKeyDown = 0x0100;
inline constexpr int kWsMsgChar = 0x0102;
inline constexpr int kWsMsgCommand = 0x0111;
// A menu-bar title was pressed and its menu is about to open: wParam is
// the identifier of that menu's entry in the bar, lParam the menu bar.
inline constexpr int kWsMsgMenuPopup = 0x0117;
// The first of a program's own messages: a new graphics window announces
// itself to its parent with it, its handle in wParam.
inline constexpr int kWsMsgUser = 0x0400;
inline constexpr int kWsNotifyClicked = 0;        // button clicked, menu entry chosen
inline constexpr int kWsNotifySelChange = 1;      // list or combo selection changed
inline constexpr int kWsNotifyDblClk = 2;         // list entry double-clicked
inline constexpr int kWsNotifyChange = 0x0300;    // text of an input changed
inline constexpr int kWsNotifySelEndOk = 9;       // a combo box's pick confirmed
inline constexpr int kWsKeyReturn = 0x0D;
inline constexpr int kWsKeyEscape = 0x1B;
inline constexpr int kWsKeyF1 = 0x70;

struct WsMessage {
  int code = 0;
  WsHandle window = kWsNone;  // the top-level window whose procedure gets it
  std::intptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// A window procedure. What it does not handle it passes to wsDefaultProc.
using WsWindowProc = long (*)(const WsMessage& message);
// Close: destroys the window. Return pressed at one of the window's push
// buttons (the key message's lParam) that is shown and enabled: the
// button's click, 1. Everything else: nothing, 0.
long wsDefaultProc(const WsMessage& message);

// Gives WINDOW a new procedure (a subclass); the one it had before.
WsWindowProc wsSetWindowProc(WsHandle window, WsWindowProc proc);

// Mouse messages: wParam holds the key flags, lParam x (low word) and y
// (high word) in client pixels from the top-left corner.
inline constexpr int kWsMsgMouseMove = 0x0200;
inline constexpr int kWsMsgLButtonDown = 0x0201;
inline constexpr int kWsMsgLButtonUp = 0x0202;
inline constexpr int kWsMsgRButtonDown = 0x0204;
inline constexpr int kWsMsgRButtonUp = 0x0205;
inline constexpr int kWsKeyFlagLButton = 0x0001;
inline constexpr int kWsKeyFlagRButton = 0x0002;
inline constexpr int kWsKeyFlagShift = 0x0004;
inline constexpr int kWsKeyFlagControl = 0x0008;
// Beyond the classic mouse flags: the state of Caps Lock and of the Alt
// key, which a graphic input reports with the position.
inline constexpr int kWsKeyFlagCapsLock = 0x0100;
inline constexpr int kWsKeyFlagAlt = 0x0200;
// The pointer rests over a Graphics control: lParam points at a
// std::string that the procedure fills with the tool tip's text (left
// empty: no tip).
inline constexpr int kWsMsgTipText = 0x004E;

// Hands MESSAGE to the procedure of its window at once (a program's own
// message to a window, such as a new graphics window announcing itself).
long wsSendMessage(const WsMessage& message);

inline constexpr int wsLowWord(std::intptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline constexpr int wsHighWord(std::intptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// LOW and HIGH packed as the two words that wsLowWord and wsHighWord read.
inline constexpr std::intptr_t wsMakeLong(int low, int high) {
  return (static_cast<std::intptr_t>(high & 0xFFFF) << 16) | (low & 0xFFFF);
}

// ---- Fonts -----------------------------------------------------------------

// Faces: the proportional face stands for "MS Sans Serif", the fixed face
// for "Courier New"; the system faces are the toolkit's own.
enum class WsFace { Sans, Mono, SystemSans, SystemMono };
struct WsFont {
  WsFace face = WsFace::SystemSans;
  int pixels = 12;  // character height in pixels
  bool operator==(const WsFont&) const = default;
};

// Width and height in pixels of TEXT in FONT (height: one line).
void wsTextSize(const WsFont& font, std::string_view text, int& width, int& height);
// Distance between two lines of FONT (height plus external leading).
int wsLineHeight(const WsFont& font);

// ---- Backends and the loop -------------------------------------------------

// Drops every widget and switches to the fake backend (tests).
void wsUseFake();
// Opens the X display (DISPLAY) with the FLTK backend; false when there is
// no display or the build has no FLTK. Every widget is dropped first.
bool wsOpenDisplay();
// "fake", "fltk" or "none" (nothing chosen yet: the fake is used).
std::string wsBackendName();

// Sends pending drawing to the display; dispatches nothing.
void wsFlush();
// Dispatches what is pending without blocking.
void wsCheck();
// Dispatches for up to SECONDS (returns earlier when something happened).
void wsWait(double seconds);
// True when a left-button press on BUTTON waits in the input queue. The
// press is left where it is. False for kWsNone.
bool wsButtonPressPending(WsHandle button);

// Screen rectangle and pixels per inch.
WsRect wsScreenRect();
void wsScreenDpi(int& x, int& y);
// Width of a vertical scroll bar (and height of a horizontal one).
int wsScrollbarSize();
// Pixels a list takes across besides the text of its widest entry and its
// scroll bar: its frame and the room it leaves on either side of an entry
// (the fake: 8).
int wsListTextMargin();
// Width a top-level window needs for a window manager to show TITLE whole
// in its title bar, with the manager's icon and buttons beside it; 0 for
// an empty title. An estimate: the manager draws the title in a font of
// its own, taken here as a bold sans face of 11 pixels (8 points at 96
// dpi).
int wsTitleBarWidth(std::string_view title);
// Rings the bell at HZ for MS milliseconds.
void wsBeep(int hz, int ms);
// Rings the bell as the display is set up (its own pitch and length): the
// plain signal that something needs the user's attention.
void wsBeep();
// The wait cursor over every window while BUSY, else the arrow.
void wsSetBusyCursor(bool busy);
// HANDLER runs when the connection to the display is lost; it must end the
// process (the layer ends it with code 1 if the handler returns).
void wsOnDisplayLost(void (*handler)());
// Ending the session from outside (a termination signal). STOP answers
// whether the end has been asked for; from then on message boxes and
// choosers give up at once instead of waiting for the user (a box as if
// closed, a chooser as if cancelled), so that what runs can finish and
// the program end.
void wsSetGiveUp(bool (*stop)());
// Safe in a signal handler (it writes a byte to a pipe that the layer's
// waits watch, once wsSetGiveUp has made it): the wait in progress returns
// at once, and a box or chooser that is open gives up when STOP says so.
void wsWakeFromSignal();

// ---- Widgets ---------------------------------------------------------------

// A top-level window, hidden, at RECT in screen pixels (its client area:
// the toolkit's frame, if any, is the window manager's).
WsHandle wsCreateWindow(std::string_view title, WsRect rect, WsWindowProc proc);
// A control of WINDOW at RECT in the window's client coordinates; visible
// unless the window is hidden. A drop-down list (Combo) is given, as on the
// classic system, the height of its opened list: closed, it shows one line
// of its font (wsComboClosedHeight) from the top of RECT, never more. A
// list has a vertical scroll bar only: entries wider than it are cut.
WsHandle wsCreateControl(WsHandle window, WsKind kind, int id, std::string_view label, WsRect rect);
// Destroys a widget; a window sends its procedure kWsMsgDestroy first and
// takes its controls with it.
void wsDestroy(WsHandle h);
bool wsExists(WsHandle h);
WsKind wsKindOf(WsHandle h);
int wsControlId(WsHandle h);
// The top-level window of a control (a window: itself), kWsNone when none.
WsHandle wsWindowOf(WsHandle h);
// Controls of a window in creation order.
std::vector<WsHandle> wsChildren(WsHandle window);
// Every top-level window in creation order.
std::vector<WsHandle> wsWindows();

void wsShow(WsHandle h, bool on);
bool wsVisible(WsHandle h);
void wsEnable(WsHandle h, bool on);
bool wsEnabled(WsHandle h);
void wsSetRect(WsHandle h, WsRect rect);
// Windows: screen rectangle of the client area; controls: rectangle in the
// window's client coordinates.
WsRect wsRect(WsHandle h);
// Screen rectangle of any widget.
WsRect wsScreenRectOf(WsHandle h);
// The frame a window manager draws around a top-level window: its width
// in pixels on each side.
struct WsFrame {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const WsFrame&) const = default;
};
// The outer rectangle of top-level window H on the screen: its client area
// with the window manager's frame around it. Without a manager, and while
// the frame is not known yet, the client area. A control: as wsRect.
WsRect wsOuterRect(WsHandle h);
// Moves and sizes top-level window H so that its outer rectangle is RECT:
// the client area is RECT less the frame. A control: as wsSetRect.
// A manager frames a window only once it is shown, and says so a moment
// later. Until its frame is known, a window placed by its outer rectangle
// (here or by wsMoveOuter) is placed as if it had none, and placed again
// as soon as the frame is known (when it is shown, or moved by the
// manager), unless the program has placed it by its client area since.
void wsSetOuterRect(WsHandle h, WsRect rect);
// Moves top-level window H so that its outer top-left corner is at (X, Y);
// its size stays. A control: its top-left corner goes there.
void wsMoveOuter(WsHandle h, int x, int y);
// What a control takes on the screen in its window's client coordinates,
// read back from the toolkit: a closed drop-down list is lower than its
// rectangle. A window: as wsRect.
WsRect wsShownRect(WsHandle h);
// Height of a closed drop-down list in FONT: one line, its frame of 3
// pixels a side and a pixel of room.
int wsComboClosedHeight(const WsFont& font);
// A check box or radio button draws its mark and label over this height
// in the middle of its rectangle (the rest of its row stays the dialog's).
int wsMarkShownHeight(const WsFont& font);
// Rows of a list that its height shows at once, whole, in its font.
int wsListRowsShown(WsHandle h);
void wsSetLabel(WsHandle h, std::string_view label);
std::string wsLabel(WsHandle h);
void wsSetTooltip(WsHandle h, std::string_view text);
std::string wsTooltip(WsHandle h);
void wsSetFont(WsHandle h, const WsFont& font);
WsFont wsFontOf(WsHandle h);
// Pointer shapes. A toolkit without a shape shows the nearest it has.
enum class WsCursor { Arrow, Cross, UpArrow, Wait, NoEntry, SizeNESW, IBeam, Help, ArrowWait, SizeNWSE, SizeAll,
                      SizeNS, SizeWE };
// The pointer takes SHAPE while it is over window or control H (every
// widget starts with the arrow). A busy cursor covers it while it lasts.
void wsSetCursor(WsHandle h, WsCursor shape);
WsCursor wsCursorOf(WsHandle h);
// Top-level WINDOW belongs to top-level window OWNER (kWsNone: to none): a
// window manager keeps it above its owner and treats it as the owner's
// dialog. Takes effect when the window is next shown, and at once when it
// is shown already.
void wsSetOwner(WsHandle window, WsHandle owner);
WsHandle wsOwnerOf(WsHandle window);
// Top-level WINDOW keeps the size the program gives it (ON) or lets the
// user resize it (off, as every window starts). A window of fixed size
// offers the window manager no resizing, and its controls keep their
// places whatever size it is given from outside (a manager that ignores
// the hint, a size forced on it without one), so that its own size given
// back shows it as before. The program still sizes it as it likes.
void wsSetFixedSize(WsHandle window, bool on);
bool wsFixedSize(WsHandle window);
void wsMinimise(WsHandle window);
void wsRestore(WsHandle window);
bool wsMinimised(WsHandle window);
void wsRedraw(WsHandle h);
void wsFocus(WsHandle h);
WsHandle wsFocused();
// Gives top-level window H, shown, the keyboard, as the desktop gives it
// to a window that opens: inside it the control that had the keyboard
// last, else its first control that takes keys. Under a window manager
// the manager is asked; without one the layer gives the window the
// keyboard itself once it is on the screen. When such a window is hidden
// while it has the keyboard, the window it belongs to (wsSetOwner) takes
// the keyboard back. The toolkit's own boxes and choosers take the
// keyboard the same way while they are open and give it back to the
// window that had it.
void wsActivate(WsHandle h);

// ---- Text areas and input fields -------------------------------------------
// Positions count bytes of the text as stored. A carriage return before a
// line feed is stored but not shown.

std::string wsText(WsHandle h);
void wsSetText(WsHandle h, std::string_view text);
std::size_t wsTextLength(WsHandle h);
// Replaces [from, to) by TEXT; an insertion that would pass the control's
// limit is cut to fit.
void wsTextReplace(WsHandle h, std::size_t from, std::size_t to, std::string_view text);
void wsTextSetLimit(WsHandle h, std::size_t limit);
std::size_t wsTextLimit(WsHandle h);
// Selection [from, to); from == to: none.
void wsTextSelection(WsHandle h, std::size_t& from, std::size_t& to);
void wsTextSetSelection(WsHandle h, std::size_t from, std::size_t to);
// The text as the screen shows it (without the CR of each CR LF pair),
// read back from the toolkit.
std::string wsShownText(WsHandle h);
// Lines: line feeds + 1.
int wsTextLineCount(WsHandle h);
int wsTextFirstLine(WsHandle h);
void wsTextScrollTo(WsHandle h, int line);

// A read-only text area or input takes no typing, cutting or pasting.
void wsTextSetReadOnly(WsHandle h, bool on);
bool wsTextReadOnly(WsHandle h);

// ---- The clipboard (text only) ---------------------------------------------

// Copies the selected text of a text area or input to the clipboard; cut
// also removes it (not from a read-only control); paste replaces the
// selection by the clipboard's text (not in a read-only control). Pasting
// into a Graphics control types the text: its procedure gets a character
// message for each byte, with no key flags; on a display that hands the
// text over later, it gets them while the layer dispatches.
void wsTextCut(WsHandle h);
void wsTextCopy(WsHandle h);
void wsTextPaste(WsHandle h);
bool wsClipboardHasText();
std::string wsClipboardText();

// ---- Lists, combo boxes, check and radio buttons ---------------------------

int wsListCount(WsHandle h);
std::string wsListText(WsHandle h, int index);
// Inserts before INDEX; an index outside 0 .. count - 1 appends.
void wsListInsert(WsHandle h, int index, std::string_view text);
void wsListDelete(WsHandle h, int index);
void wsListClear(WsHandle h);
void wsListSetSorted(WsHandle h, bool on);
bool wsListSorted(WsHandle h);
int wsListTop(WsHandle h);
void wsListSetTop(WsHandle h, int index);
bool wsListSelected(WsHandle h, int index);
void wsListSetSelected(WsHandle h, int index, bool on);
// Single-selection lists and combo boxes: the selected entry, -1 for none.
int wsListCurrent(WsHandle h);
void wsListSetCurrent(WsHandle h, int index);
// The keyboard's row of a list: where its arrow keys go on from and, in a
// multi-choice list, the row that the space bar marks or clears; -1 for
// none (a one-choice list with nothing chosen, a list without rows). In a
// one-choice list it is the chosen row. In a multi-choice list it is the
// first marked row (the first row when none is marked) whenever the
// program fills the list or changes its marks; the user's keys and clicks
// move it. It is always among the rows shown: a key that moves it scrolls
// it into view, and where the list scrolls away from it (its scroll bar,
// the wheel) it goes to the nearest row shown before a key acts on it.
// Keys: the arrows a row, Page Up and Page Down a page, Home and End (also
// with Ctrl) to the first and the last row.
int wsListCaret(WsHandle h);
void wsSetChecked(WsHandle h, bool on);
bool wsChecked(WsHandle h);

// ---- Bitmaps ---------------------------------------------------------------

// A bitmap of WIDTH x HEIGHT pixels given row by row as 0xRRGGBB; its
// number (from 1) in the layer's bitmap table, 0 when the pixels do not
// match the size.
int wsBitmapCreate(int width, int height, std::vector<std::uint32_t> pixels);
// False (and 0 x 0) for an unknown bitmap.
bool wsBitmapSize(int bitmap, int& width, int& height);
// Draws BITMAP from its origin into control H at X, Y in WIDTH x HEIGHT
// (the control shows it until the next draw).
void wsDrawBitmap(WsHandle h, int x, int y, int width, int height, int bitmap);
// The bitmap a control shows (0: none) and where.
int wsShownBitmap(WsHandle h, WsRect& where);

// ---- Graphics controls -----------------------------------------------------

// The pixels a Graphics control shows, drawn 1:1 from its top-left corner:
// rows of 32-bit 0x00RRGGBB values, STRIDE bytes apart. The source answers
// false when it has none.
using WsPixelSource = bool (*)(WsHandle control, const unsigned char*& data, int& width, int& height, int& stride);
void wsSetPixelSource(WsHandle control, WsPixelSource source);
// Pixel (X, Y) of what a Graphics control shows (0xRRGGBB): it is sent
// the paint message and the pixel is read from its source; -1 outside the
// control or its pixels, or without a source.
long wsGraphicsPixel(WsHandle control, int x, int y);

// ---- Menus -----------------------------------------------------------------

// One entry of a menu bar. LEVELS is its place: the titles of the menus
// above it and its own label last (a '/' in a label is text). A popup
// entry heads a menu (which may stay empty); its identifier is what the
// popup message names. Choosing any other enabled entry sends a command
// message with its identifier (notification 0) and the menu bar in lParam.
struct WsMenuEntry {
  std::vector<std::string> levels;
  int id = 0;
  bool popup = false;
  bool enabled = true;
  bool toggle = false;   // shows a check mark when CHECKED
  bool checked = false;
  bool divider = false;  // a separating line follows the entry
  bool operator==(const WsMenuEntry&) const = default;
};

// A menu bar lays its titles out left to right and, where the next title
// would pass its width, starts a new row below, so that every title stays
// reachable in a narrow window. Each title is its label's width plus 16
// pixels wide; rows are wsMenuBarRowHeight high.
int wsMenuBarRowHeight(WsHandle menuBar);
// The titles' rectangles (in the bar) for a bar WIDTH pixels wide.
std::vector<WsRect> wsMenuBarTitleRects(WsHandle menuBar, int width);
// Height the bar needs at WIDTH: its rows times the row height (one row
// when it has no titles).
int wsMenuBarHeight(WsHandle menuBar, int width);

// The letter of each title (in the order of wsMenuBarTitleRects) that
// opens its menu with Alt, underlined, as its byte position in the title;
// std::string::npos for a title without a letter or digit free. Each
// title takes a letter that no title before it took, ignoring case: its
// first letter, else the first letter of a later word, else the first
// other letter or digit.
std::vector<std::size_t> wsMenuAccessKeys(WsHandle menuBar);

// Adds an entry to a menu bar; PATH is "Menu/Entry".
void wsMenuAdd(WsHandle menuBar, std::string_view path, int id);
// Replaces every entry of a menu bar (nothing happens when they are the
// ones it has).
void wsMenuSet(WsHandle menuBar, const std::vector<WsMenuEntry>& entries);
std::vector<WsMenuEntry> wsMenuItems(WsHandle menuBar);
// The entries' levels joined by '/'.
std::vector<std::string> wsMenuEntries(WsHandle menuBar);
// The entries as the toolkit shows them, read back from it: levels joined
// by '/', " (gray)" after a disabled one, " [x]" after a checked one, "-"
// for a separating line.
std::vector<std::string> wsShownMenu(WsHandle menuBar);

// ---- Boxes and choosers ----------------------------------------------------

enum class WsIcon { None, Information, Exclamation, Stop, Question };
// A modal box with an OK button. With an OWNER (a window or a control of
// one) the box belongs to that window: it stands above it, and the window
// has the keyboard again once the box is closed.
void wsMessageBox(std::string_view caption, std::string_view text, WsIcon icon, WsHandle owner = kWsNone);
struct WsFileFilter {
  std::string description;
  std::string pattern;
};
// A file to open; nullopt when cancelled.
std::optional<std::string> wsChooseFile(std::string_view title, const std::vector<WsFileFilter>& filters,
                                        int filterIndex, std::string_view initialDir,
                                        std::string_view initialFile, bool mustExist);
// A folder; nullopt when cancelled.
std::optional<std::string> wsChooseFolder(std::string_view title, std::string_view initialDir);
// One of ITEMS; -1 when cancelled.
int wsChooseItem(std::string_view title, std::string_view prompt, const std::vector<std::string>& items);

// ---- The widget-tree dump --------------------------------------------------

// The layout units written at the head of the dump.
void wsSetDumpUnits(int charWidth, int lineHeight, double textFactor);
// The dump: a line "units CW LH F", then per widget, windows in creation
// order each followed by its controls, one tab-separated line: depth,
// handle, kind, label (its tool tip when it has no label), screen x, y, w,
// h, visible (0/1), enabled (0/1), and for text areas the line count and
// the last line that holds text; for an input field its text, for a
// drop-down list the entry it shows, for a check or radio button 1 when
// it is on (else 0), for a list the rows chosen (from 1, joined by ","),
// then its keyboard row, its first row shown and the number of rows its
// height shows (rows from 1; 0 for none), so that a script driving the
// program can wait for what it typed or chose to arrive.
// The windows that the toolkit makes by itself follow while they are
// open, in the same columns with handle 0:
//  - a message box: "messagebox", its caption, its rectangle, 1, 1 and its
//    icon (information, exclamation, stop, question or none), then a row
//    "line" for each line of its text;
//  - a file or folder chooser: "chooser", its title and rectangle, then a
//    row "filter" for each entry of its list of filters (the rectangle of
//    that list, and 1 for the one chosen, else 0), a row "file" for each
//    name its file list shows (the rectangle of the list; a folder ends
//    in "/"), a row "name" for the field of the name (its rectangle and
//    the text it shows) and a row "button" for each of its OK and Cancel
//    buttons (1 for the one that has the keyboard, else 0);
//  - the list of wsChooseItem: "chooser", its title and rectangle, a row
//    "item" for each entry (the rectangle of the list, and 1 for the one
//    chosen, else 0) and the rows "button" of its OK and Cancel.
std::string wsDumpText();
// Writes the dump to PATH atomically (a new file renamed over it).
bool wsWriteDump(const std::string& path);

// ---- The fake's injections and log -----------------------------------------

// Everything the fake was asked to do since wsUseFake or wsFakeClearLog.
const std::vector<std::string>& wsFakeLog();
void wsFakeClearLog();
// Queued input, delivered by the next wsCheck or wsWait, in order. A press
// on a button is seen by wsButtonPressPending until it is delivered; it is
// delivered as a click.
void wsFakePress(WsHandle button);
void wsFakeKey(WsHandle control, int key);
void wsFakeText(WsHandle control, std::string_view text);
void wsFakeFocus(WsHandle control);
// A mouse message (kWsMsgMouseMove, kWsMsgLButtonDown ...) to a Graphics
// control with the key flags KEYS at (X, Y) of its client area.
void wsFakeMouse(WsHandle control, int message, int keys, int x, int y);
// The user resizes or moves a window (delivered at once, as a size message).
void wsFakeUserRect(WsHandle window, WsRect rect);
// The user closes a window (delivered at once).
void wsFakeUserClose(WsHandle window);
// The user selects text in a text area.
void wsFakeUserSelect(WsHandle h, std::size_t from, std::size_t to);
// Answers of the next choosers, in order: a text for a file or folder
// chooser, the index (as text) for an item chooser; nullopt cancels.
void wsFakeAnswer(std::optional<std::string> answer);
void wsFakeSetScreen(WsRect screen, int dpiX, int dpiY);
// A window manager's frame around every top-level window, known for a
// window once it is shown (all 0, as at the start: no manager).
void wsFakeSetFrame(WsFrame frame);
// The user presses the title of the top-level menu at INDEX of a menu bar
// (delivered at once, as a popup message), then chooses the entry ID of the
// bar (0: none; a disabled or unknown entry is not chosen).
void wsFakeMenuPick(WsHandle menuBar, int index, int id);

}  // namespace liskavor
