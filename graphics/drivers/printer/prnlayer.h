// The printer layer: the window layer's drawing operations, for one
// printer drawing context instead of device windows.
//
// The printer is a virtual A4 raster printer of 600 dots per inch. Every
// document is a PDF file of one page drawn with cairo in printer pixels
// (1/600 inch, y downward from the top-left corner of the page). At the end
// of a document with a drawn page the file goes to the default printer of
// printer.ini: `lp -d DEST -t "VORP Printer" FILE`, or, for a device named
// "file:DIR", into DIR as job-NNN.pdf.
//
// The callers (the printer driver) pass device coordinates: pixels of the
// usable page, y upward from its bottom edge. The layer turns them into
// page pixels with its margins and orientation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/drivers/raster/raster.h"

namespace liskavor {

// What the printer tells about itself (its device capabilities).
struct PrnDeviceFacts {
  int horzRes = 4961;   // pixels across the page
  int vertRes = 7016;   // pixels down the page
  int horzSize = 210;   // mm
  int vertSize = 297;   // mm
  int dpi = 600;        // pixels per inch, for the size of the PDF page
  int bitsPixel = 24;
  int planes = 1;
  bool rasterPrinter = true;
};

// The answers of PrnOpen.
struct PrnOpenResult {
  int usableWidth = 0;     // pixels
  int usableHeight = 0;    // pixels
  int usableWidthMm = 0;
  int maxColour = 0;       // number of colours - 1
  int maxColour2 = 0;      // the same again
  int status = 0;          // 0, or -1 without a complete default-printer entry
};

inline constexpr int kPrnColourTable = 256;

// The printer layer's state, for tests to look at.
struct PrnLayerState {
  std::intptr_t parent = 0;
  std::intptr_t instance = 0;
  bool open = false;           // a printer context exists
  int orientation = 0;         // 0, 1 or -1 (turned a quarter turn)
  int width = 0;               // logical page size in pixels
  int height = 0;
  int widthMm = 0;
  int heightMm = 0;
  int mx = 0;                  // margins in pixels (one millimetre)
  int my = 0;
  int penUnit = 1;
  int colours = 2;
  int bitsPixel = 1;
  int planes = 1;
  bool palette = false;
  std::array<std::array<int, 3>, kPrnColourTable> table{};
  int colourOverride = -1;
  int fontNumber = -1;
  int fontCell = -1;
  int fontEscapement = -1;
  int textColour = -1;
  bool pageDrawn = false;
  int documents = 0;           // documents handed over (printed or filed)
  std::string lastJob;         // the file of the last document handed over
};

PrnLayerState& prnlayer();
// Closes what is open (nothing is printed) and forgets everything.
void prnLayerReset();
// The printer that PrnOpen finds; tests may describe another one.
void prnSetDeviceFacts(const PrnDeviceFacts& facts);

void PrnSetParent(std::intptr_t parent, std::intptr_t instance);
// Opens the printer: ORIENTATION 1 portrait, 2 landscape, other values as
// the page is; COLOUROPTION > 0 asks for that many colours + 1, 0 lets a
// raster printer have 256, < 0 uses colour values without a palette.
PrnOpenResult PrnOpen(int colourOption, int orientation);
void PrnDefaultFont();
void PrnDeleteFont();
// Ends the page when something was drawn, ends the document (handing it
// over), and deletes the printer context.
void PrnClose();
// Ends the current document (as PrnClose) and starts the next one.
void PrnNewDocument();

// Polylines, polygons and pixel rows of at most 200 points and strings of
// at most 84 characters, as the interpreter hands them over (raster.h).
void PrnPolyline(std::span<const int> x, std::span<const int> y, int n, const RasterAttributes& attributes);
// Fills a polygon with COLOUR; its outline is COLOUR for polygon state 1,
// colour 0 otherwise.
void PrnPolygon(std::span<const int> x, std::span<const int> y, int n, int colour, int polygonState);
// Fills one polygon with brush colour BRUSH and a one-pixel outline of PEN,
// at page pixels (already turned).
void PrnFillArea(int brush, int pen, std::span<const int> x, std::span<const int> y, int n);
// One row of at most 200 pixels, the low eight bits of each value being a
// colour index, the first pixel at device point (X, Y).
void PrnCellRow(int x, int y, std::span<const int> values, int n);
// Colour-table entries START..START+N-1 from red, green, blue triples (the
// low eight bits of each count).
void PrnSetColours(int start, std::span<const int> triples, int n);
// Draws (MODE 1) or measures the string (one character a value, the low
// byte counting, at most 84) at the escapement in tenths of a degree;
// WIDTH := its width in pixels.
void PrnText(std::span<const int> chars, int n, const RasterTextRecord& record, int escapement, int mode, int& width);
// Arcs are not drawn.
void PrnArc();

}  // namespace liskavor
