// The screen driver (device type 72, "WINDOWS" in the display list): draws
// the package's picture code in up to 30 numbered device windows of the
// graphics window layer. Window 1 is opened with the device, as a child of
// the main window when device option 16 is set (the plot library passes the
// main window's handle as option 14), else as a top-level window.
//
// While drawing, the driver never waits and never dispatches messages: its
// windows are served by the program's message loop. Only a locator request
// (control sub-code 6, request 3, 201 or 211 in output-block word 2) waits
// for input in the windows of the input list, echoing with a rubber band
// while a button is held, and answers:
//   control-block word 3: how it ended (GwLocatorResult's kind; 0 no input);
//   output-block words 2-5: the window, the value (button, character or
//     key), the key state and, for a navigation key, the buttons held;
//   output-block words 82-83 (reals): the position in normalised units of
//     that window, also kept as the last locator position;
//   words 84-85 (reals): the band's other end point (its anchor or where
//     the button went down), else the anchor point.
#pragma once

#include <array>
#include <string>

#include "graphics/drivers/raster/raster.h"

namespace liskavor {

inline constexpr int kWinDeviceType = 72;
inline constexpr int kWinWindows = 30;
inline constexpr int kWinCapabilities = 27;

// Pending error codes (error number x 10 + severity).
inline constexpr int kWinNotOpen = 1001;
inline constexpr int kWinAlreadyOpen = 1011;
inline constexpr int kWinCloseWindowOne = 1021;
inline constexpr int kWinNoParent = 1031;
inline constexpr int kWinReparentTopLevel = 1041;
inline constexpr int kWinBadNumber = 1051;
inline constexpr int kWinAdopted = 1061;
inline constexpr int kWinNoReferenced = 1071;
inline constexpr int kWinOpenFailed = 234;
inline constexpr int kWinBadRequest = 411;

struct WinWindow {
  int kind = 0;        // 0 closed, 1 top-level, 2 child of a device window, 3 child of a foreign window, 4 adopted
  int parent = 0;      // kind 2: device window; kind 3: minus the foreign handle
  int background = 0;
  bool refresh = false;
  int maxX = 0;
  int maxY = 0;
  float side = 0;      // the window's scale S
  bool keepAlive = false;  // window 1 survives the release
};

// Graphic-input state of the driver.
struct WinInput {
  std::array<int, kWinWindows> list{};
  int count = 0;
  bool followsOutput = true;
  std::array<float, 2> locator{0.5f, 0.5f};
  std::array<float, 2> previous{0.5f, 0.5f};
  int bandType = 0;
  bool bandAnchored = false;
  std::array<float, 2> anchor{0.5f, 0.5f};
  int echo = 0;
  int locatorWindow = 1;
  int cursorEcho = 0;
  bool waitForButton = false;
  bool reportMoves = false;
};

struct DrvWinState {
  RasterState raster;
  int definable = 0;
  int screenMaxX = 0;
  int screenMaxY = 0;
  int screenWidth = 0;
  std::array<WinWindow, kWinWindows + 1> windows{};  // 1-30
  int output = 1;
  int active = 0;  // 0 none
  std::array<int, 16> options{};  // integer device options 1-16 of the open
  WinInput input;
};

DrvWinState& drvwincom();
// Back to the state before the first open (text factors, justification and
// pattern bank included).
void drvwinReset();

// The driver routine.
void DRVWIN(int operation);

// The cell-row command (class 11 sub-code 6) with its operands x, y and
// colour indices of any number: an output block holds at most 123 cells.
void drvwinCellRow(std::span<const std::int32_t> ops);

// Installs DRVWIN in the package's driver table as the screen device; the
// program calls it once at start.
void registerScreenDriver();

}  // namespace liskavor
