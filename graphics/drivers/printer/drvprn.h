// The printer driver (device type 6, WINDOWS-PRINTER): picture code onto
// the printed page through the printer layer. Every picture that the
// application ends with a clear becomes a print job of its own.
#pragma once

#include "graphics/drivers/raster/raster.h"

namespace liskavor {

inline constexpr int kPrnDeviceType = 6;
inline constexpr int kPrnIntegerCapabilities = 25;
inline constexpr int kPrnOpenFailed = 234;  // error 23, severity 4

// The driver's state beside the interpreter's.
struct DrvPrnState {
  RasterState raster;
  RasterView view;         // its own device window, viewport and mapping flag
  bool pageBlank = true;   // nothing drawn since the last clear
  int usableMaxX = 0;      // usable page width - 1, pixels
  int usableMaxY = 0;
  int usableWidthMm = 0;
  bool colourPrinter = false;
  std::array<int, 20> options{};
};

DrvPrnState& drvprncom();
// The driver and its printer layer back to a fresh process (tests).
void drvprnReset();

void DRVPRN(int operation);

// Installs DRVPRN in the graphics package's driver table; the program
// calls it once at start.
void registerPrinterDriver();

}  // namespace liskavor
