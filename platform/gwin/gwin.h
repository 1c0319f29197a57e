// The graphics window layer: the window-system side of the screen driver.
//
// It owns the device windows 1-30 (created, or adopted foreign windows),
// keeps for each a backing bitmap from which the window repaints itself and
// optionally a recording of every drawing call, and performs all drawing:
// polylines, filled polygons, pixel rows, text and colour-table changes. It
// takes device coordinates (pixels, y upward from the bottom of the
// client area) and colour indices and knows nothing of picture code.
//
// The layer draws on its own surfaces; a window system, when one is
// installed (gwSetWindowSystem), shows them. Without one it is headless:
// the screen is a virtual 1280 x 1024 pixel,
// 338 x 270 mm display with 256 colours; a window's client area, its
// backing bitmap and its recording are cairo surfaces (an image surface for
// the first two, a recording surface for the last), drawn with
// antialiasing. Text uses the Liberation fonts in place of Courier New,
// Arial and Times New Roman. A parent handle of 0 stands for a pane of the
// screen's size (line mode has no main window).
//
// The window procedure's rules (GwWindowProc) are functions that a window
// system calls with its messages; the notice to the main window that a new
// graphics window exists goes through the pane callback. The layer never
// waits and dispatches only its own posted messages (GwPumpEvents).
//
// With a PNG directory set (gwSetPngDirectory, or the environment variable
// LISKAVOR_SCREEN_PNG as a debug switch) every open window's client area is
// written to DIR/winNN-SSS.png at each picture end (NN the window, SSS a
// running number of the process). The environment variable
// LISKAVOR_SCREEN_ALIASED=1 (or gwSetAliased) draws without antialiasing,
// to compare the two.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace liskavor {

inline constexpr int kGwWindows = 30;
inline constexpr int kGwClasses = 10;
inline constexpr int kGwScreenWidth = 1280;
inline constexpr int kGwScreenHeight = 1024;
inline constexpr int kGwScreenWidthMm = 338;
inline constexpr int kGwScreenHeightMm = 270;
inline constexpr int kGwColours = 256;
inline constexpr int kGwDefinableColours = 235;
inline constexpr int kGwTextBuffer = 84;
inline constexpr int kGwCellRowMax = 200;

// Messages of the window procedure, numbered as the classic window system.
inline constexpr int kGwCreate = 0x0001;
inline constexpr int kGwDestroy = 0x0002;
inline constexpr int kGwSize = 0x0005;
inline constexpr int kGwPaint = 0x000F;
inline constexpr int kGwClose = 0x0010;
inline constexpr int kGwKeyDown = 0x0100;
inline constexpr int kGwChar = 0x0102;
inline constexpr int kGwMouseMove = 0x0200;
inline constexpr int kGwLButtonDown = 0x0201;
inline constexpr int kGwLButtonUp = 0x0202;
inline constexpr int kGwRButtonDown = 0x0204;
inline constexpr int kGwRButtonUp = 0x0205;
inline constexpr int kGwQueryNewPalette = 0x030F;
inline constexpr int kGwPaletteChanged = 0x0311;
inline constexpr int kGwHotKey = 0x0312;
inline constexpr int kGwCloseRequest = 1122;    // posted: a close was asked for
inline constexpr int kGwDestroyed = 1123;       // posted: a window was destroyed
inline constexpr int kGwSizeRestored = 0;
inline constexpr int kGwSizeMinimized = 1;
inline constexpr int kGwSizeMaximized = 2;
// Key state bits of mouse messages' first parameter and of character and
// key messages' second: the classic mouse flags, and Caps Lock and Alt,
// which the classic system asks the keyboard for instead.
inline constexpr int kGwKeyLButton = 0x0001;
inline constexpr int kGwKeyRButton = 0x0002;
inline constexpr int kGwKeyShift = 0x0004;
inline constexpr int kGwKeyControl = 0x0008;
inline constexpr int kGwKeyCapsLock = 0x0100;
inline constexpr int kGwKeyAlt = 0x0200;

// Window parameters of GwOpenWindow.
struct GwWindowParams {
  bool hidden = false;
  int background = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int backingStore = 0;  // < 0 none, 0 backing bitmap, > 0 also a recording
  bool border = false;
};

// Text record of GwText: start point (device pixels), colour index, font
// number 0-15, character height in pixels, justification in thousandths.
struct GwTextRecord {
  int x = 0;
  int y = 0;
  int colour = 1;
  int font = 0;
  int height = 0;
  int justification = 0;
};

struct GwWindow {
  int handle = 0;
  int kind = 0;          // as the driver opened it (1 top-level ... 4 adopted)
  int parentHandle = 0;  // the window it lives in, 0 the screen
  int background = 0;
  std::string title;
  bool border = false;
  bool visible = false;
  bool minimised = false;
  int zOrder = 0;
  int left = 0, top = 0;  // outer top-left corner
  int width = 0, height = 0;  // client size
  cairo_surface_t* client = nullptr;   // what the window shows
  cairo_surface_t* backing = nullptr;  // backing bitmap
  int bitmapWidth = 0, bitmapHeight = 0;
  cairo_surface_t* metafile = nullptr; // recording of the drawing calls
  // What was drawn since the last clear, kept (with a backing bitmap) to
  // draw the picture again when the client area takes another size; its
  // coordinates are pixels of a client area of pictureWidth x
  // pictureHeight.
  cairo_surface_t* picture = nullptr;
  int pictureWidth = 0, pictureHeight = 0;
  int maxX = 0, maxY = 0;  // as last asked for with storing
  int state = 0;           // 0, 1 resized, 2 picture lost, +10 close pending
  int cursor = -1;
};

// One input event recorded by the window procedure while a locator waits:
// the event code (3 button down, 4 button up, 5 move, 7 character, 9
// function key, 10 navigation key, 98 close requested, 99 destroyed), its
// value, the device window, the position (window pixels, y downward) and
// the key flags of a mouse, character or key message.
struct GwEvent {
  int event = 0;
  int value = 0;
  int window = 0;
  int x = 0, y = 0;
  int keys = 0;
};

// The rubber band a locator shows while a button is held: a line (7) or a
// rectangle (8) from (x0, y0) to (x1, y1), window pixels, in window N.
struct GwEcho {
  int window = 0;
  int type = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool shown = false;
};

// Layer input state (graphic input).
struct GwInput {
  int event = 0;
  int value = 0;
  int mouseX = 0, mouseY = 0;  // window pixels, y downward
  int mouseWindow = 0;         // device window of the last mouse event, 0 none
  int mouseHandle = 0;
  bool leftDown = false;
  bool rightDown = false;
  int hotKey = 0;
  int inputMode = 0;
  int keys = 0;  // key flags of the last mouse message
  std::vector<float> referenceX, referenceY;
  // While a locator waits, every event in the order of arrival: a press and
  // the release after it may be dispatched in one round.
  bool recording = false;
  std::vector<GwEvent> events;
  GwEcho echo;
};

struct GwPosted {
  int handle;
  int message;
  long wparam;
  long lparam;
};

struct GwState {
  int parentHandle = 0;
  int instance = 0;
  int colours = kGwColours;
  int bitsPerPixel = 8;
  int planes = 1;
  bool colour0Black = true;
  bool palette = false;
  std::array<std::uint32_t, 256> table{};  // 0xRRGGBB by colour index
  int override = -1;
  // The current window.
  int current = 0;
  // Current font and its cache.
  int fontNumber = -1;
  int fontCell = -1;
  int fontEscapement = -1;
  bool fontExists = false;
  std::string fontFamily;  // the Liberation family of the current font
  bool fontBold = false;
  bool fontItalic = false;
  int fontsMade = 0;
  bool fontCachesHeld = false;  // released at exit
  int textColour = -1;
  bool classesRegistered = false;
  std::array<GwWindow, kGwWindows + 1> windows{};  // index 1-30
  int nextHandle = 0x100;
  int zCounter = 0;
  GwInput input;
  std::vector<GwPosted> posted;
  int beeps = 0;
  std::string pngDirectory;
  int pngSequence = 0;
  bool aliased = false;  // drawing without antialiasing (a debug switch)
};

GwState& gwcom();
// Closes every window and frees every surface; back to the start state.
void gwReset();

// The notice to the window that is to hold a new graphics window (the main
// window takes the first one as its graphics pane): NOTIFIED is the
// notified window's handle (0 the screen), WINDOW the new one's. Returns
// the notified window procedure's result.
using GwPaneNotice = std::function<int(int notified, int window)>;
void gwSetPaneNotice(GwPaneNotice notice);
// Client size of a foreign window (maximum x and y); without one installed
// every foreign window, and the handle 0, is a pane of the screen's size.
using GwForeignSize = std::function<bool(int handle, int& maxX, int& maxY)>;
void gwSetForeignSize(GwForeignSize size);

// The window system that shows the device windows (the windowed program).
// Without one the layer is headless: its windows exist only as surfaces.
// With one, every created window is also a window of that system, whose
// handle is the device window's handle; the system shows the window's
// client surface (gwClientPixels) and hands its messages to GwWindowProc,
// and a change of its client size to gwClientResized.
struct GwWindowSystem {
  // Makes a window: KIND 1 top-level at (left, top) of the screen, 2 and 3
  // a child of the window PARENT at (left, top) of its client area; WIDTH x
  // HEIGHT client pixels; hidden until shown. Its handle, 0 when it cannot.
  std::function<int(int kind, int parent, const GwWindowParams& params, int width, int height,
                    const std::string& title)>
      create;
  std::function<void(int handle)> destroy;
  // HOW: 0 hide, 1 show, 2 minimise.
  std::function<void(int handle, int how)> show;
  // Outer top-left corner (screen pixels for a top-level window, else the
  // parent's client pixels).
  std::function<void(int handle, int x, int y)> move;
  // Client size in pixels.
  std::function<void(int handle, int width, int height)> resize;
  // Shows the window's client surface again at once; nothing is dispatched.
  std::function<void(int handle)> redraw;
  // Dispatches the pending input, when BLOCK after waiting for some to
  // come (or a short while). False when no more input can come (a test's
  // window system that has delivered everything it was given).
  std::function<bool(bool block)> dispatch;
  // Shows cursor CURSOR of the cursor table (0 arrow ... 16 horizontal
  // size) while the pointer is over the window.
  std::function<void(int handle, int cursor)> cursor;
  // Rings the display's bell.
  std::function<void()> beep;
  // Types the clipboard's text into window HANDLE: its window procedure
  // gets a character message for each byte, at once or once the display
  // has handed the text over.
  std::function<void(int handle)> paste;
  // The system draws its own text through the process's font library
  // (fontconfig) too: the library's caches then stay to the end of the
  // process, since finishing them while the system holds some aborts.
  bool sharesFonts = false;
};
void gwSetWindowSystem(GwWindowSystem system);
// The pixels window HANDLE shows: rows of 32-bit 0x00RRGGBB values, STRIDE
// bytes apart. False when HANDLE is no device window.
bool gwClientPixels(int handle, const unsigned char*& data, int& width, int& height, int& stride);
// The window system changed the client size of window HANDLE: its client
// surface takes the new size (the old picture stays in its top-left
// corner) and the window procedure sees the size message.
void gwClientResized(int handle, int width, int height);

// Debug switch and test hook: PNG images of every open window at picture end.
void gwSetPngDirectory(const std::string& directory);
// Debug switch: draw without antialiasing (kept over gwReset).
void gwSetAliased(bool aliased);
// At each picture end (the driver calls it): every open window is shown
// again by the window system, and with a PNG directory its client area is
// written as a PNG.
void gwPictureEnd();
// Writes window N's client area to FILE; false when it cannot.
bool gwWritePng(int n, const std::string& file);
// The colour (0xRRGGBB) of pixel (x, y) of window N's client area, y
// downward as on the screen; -1 outside it.
long gwPixel(int n, int x, int y);
// The same of the backing bitmap.
long gwBackingPixel(int n, int x, int y);
// The colour value of colour index I (-3 .. 255) as drawn.
std::uint32_t gwColourValue(int i);

// --- Operations of the screen driver ---
void GwSetParent(int parent, int instance);
// Results: horizontal and vertical resolution, width in mm, number of
// colours - 1, definable colours; status always 0.
void GwInitScreen(int paletteSwitch, int colourScheme, std::array<int, 5>& results, int& status);
void GwOpenWindow(int n, int kind, int parent, const GwWindowParams& params, std::span<const int> title,
                  int titleLength, std::span<const int> name2, int name2Length);
void GwMakeCurrent(int n);
void GwWindowOp(int operation, int n, int a, int b);
// Mode 3: N is a foreign handle. Results: maximum x, maximum y, 0, 0.
void GwClientSize(int mode, int n, bool store, std::array<int, 4>& results);
int GwWindowHandle(int n);
void GwDefaultFont();
void GwDeleteFont();
void GwClearWindow(int n);
void GwSetOverride(int mode, int colour);
void GwPolyline(std::span<const int> x, std::span<const int> y, int n, int colour, int lineType, int width);
// GwPolyline with the real device positions (FX, FY) of the points, of
// which X and Y are the truncations: drawn between pixels, antialiased,
// except where a segment is vertical or horizontal in whole pixels.
void gwPolylineFine(std::span<const int> x, std::span<const int> y, std::span<const float> fx,
                    std::span<const float> fy, int n, int colour, int lineType, int width);
void GwPolygon(std::span<const int> x, std::span<const int> y, int n, int colour, int polygonState);
void GwCellRow(int x, int y, std::span<const int> values, int n);
void GwSetColours(int start, std::span<const int> triples, int n);
// Mode 1 draws, any other measures; returns the width in pixels.
int GwText(std::span<const int> characters, int n, const GwTextRecord& record, int escapement, int mode);
void GwArc(std::span<const int> parameters, std::span<const int> attributes);

// --- Graphic input ---
// Dispatches the layer's posted messages; results: last mouse x and y, the
// button state of REQUEST (1 left, 2 right) and the device window of the
// last mouse event (0 none).
void GwPumpEvents(int request, std::array<int, 4>& results);

// What a locator asks for: ECHO 7 a line, 8 a rectangle from the anchor
// while a button is held, 0 none, negative a cursor echo; WAITFORBUTTON
// ends a locator without echo at the press instead of the release;
// REPORTMOVES ends it at a pointer motion; ANCHORED starts the band at
// (anchorX, anchorY) (window pixels, y downward) instead of at the press.
struct GwLocatorRequest {
  int echo = 0;
  bool waitForButton = false;
  bool reportMoves = false;
  bool anchored = false;
  int anchorX = 0, anchorY = 0;
};
// How a locator ended: KIND 0 no input can come, 1 a position (VALUE the
// button), 2 a character, 3 a function key (1-16), 4 a navigation key
// (VALUE the key, BUTTONS 1 left, 2 right, 3 both), 5 a pointer motion, 11
// a window resized, 12 a window repainted without its picture, 13 a window
// closed (VALUE its number). WINDOW and (x, y) the position in window
// pixels, y downward; (x0, y0) the band's start; KEYS bit 0 Shift, bit 1
// Caps Lock, bit 2 Ctrl, bit 3 Alt.
struct GwLocatorResult {
  int kind = 0;
  int value = 0;
  int window = 0;
  int x = 0, y = 0;
  int x0 = 0, y0 = 0;
  int buttons = 0;
  int keys = 0;
};
// Waits for input in the COUNT device windows of WINDOWS, echoing as
// REQUEST asks; events of other windows are ignored. Ends with kind 0
// when no more input can come or none of the windows is left.
void GwLocator(const GwLocatorRequest& request, std::span<const int> windows, int count, GwLocatorResult& result);
void GwLocatorPoints(std::span<const float> x, std::span<const float> y, int n);
// Cursor number CURSOR (0-16) of window N, shown by the window system
// unless the window has that number already; -1 makes the window's cursor
// the default arrow again.
void GwSetCursor(int n, int cursor);
void GwScrollCmd(int request, std::span<const int> operands, int& answer);
// Counts the beep and rings the window system's bell.
void GwBeep();

// --- The window procedure's rules, for the window system ---
int GwWindowProc(int handle, int message, long wparam, long lparam);
// The device window (1-30) of HANDLE, 0 when none.
int gwWindowOf(int handle);

// The pen of a polyline in CR: PEN pixels wide, dashed by line type (3 dot,
// 4 dash, 5 dash-dot, others solid) in lengths of the pen's width. The
// printer layer draws with the same pens.
void gwSetPen(cairo_t* cr, int lineType, int pen);

}  // namespace liskavor
