// The PostScript plot-file driver (device type 90): one PostScript text
// file with a header and prolog, one page per picture frame, and a trailer
// with the bounding box when the device is released.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/drvstream.h"

namespace liskavor {

inline constexpr int kPscDeviceType = 90;
inline constexpr int kPscBufferCapacity = 300;
inline constexpr int kPscPolyPoints = 100;

struct PscUserPattern {
  int width = 0;
  int height = 0;
  std::vector<int> indices;
  bool sent = false;
  bool defining = false;
};

struct PscState {
  DrvStream out{kPscBufferCapacity};
  int column = 0;

  bool colour = false;
  bool eps = false;
  bool rotated = true;
  int paper = 0;
  int dpi = 150;
  float pxr = 2.0f;
  int xMargin = 20;
  int yMargin = 25;
  int widthC = 0;
  int heightB = 0;
  int unit = 0;

  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f};
  std::array<float, 4> window{1, 0.5f, 1, 0.5f};
  float sx = 0, sy = 0, ox = 0, oy = 0;
  bool scaleValid = false;

  float cx = 0, cy = 0;
  std::array<float, 2> p5{}, p9{};
  float bxmin = 0, bxmax = 0, bymin = 0, bymax = 0;

  std::vector<std::array<float, 2>> poly;
  int pathState = -1;
  int newStart = 2;
  bool pathOpen = false;
  int openCount = 0;
  std::array<float, 2> lastEnd{};  // end of the polyline written last

  int lineType = 1, writtenType = -1;
  float dash = 1.0f, writtenDash = -1.0f;
  float width = 1.5f, writtenWidth = -1.0f;
  int colourIndex = 1, writtenColour = -1;
  float markerSize = 14.7f;
  std::array<std::array<int, 3>, 256> rgb{};
  std::array<int, 256> grey{};

  int fillStyle = 0;
  int bank = 0;
  float fxmin = 0, fxmax = 0, fymin = 0, fymax = 0;
  bool pixelOpen = false;
  // An image (PhS) holds the pixel context open: its row width in cells and
  // the cells received for the current row.
  bool imageOpen = false;
  int imageColumns = 0;
  int imageReceived = 0;
  int pixelBytes = 0;
  std::array<PscUserPattern, 8> patterns{};
  int definingSlot = -1;

  // Text: font slot, national character set, proportions (width fraction
  // m, height factor k), justification factor, the slots defined on this
  // page and the font matrix last written.
  int fontSlot = 0;
  int national = 0;
  float propM = 0, propK = 0;
  float justJ = 0;
  std::array<bool, 20> fontDefined{};
  int lastSlot = -1;
  float lastO = 0, lastW = 0, lastT = 0;
  float lastAngle = 0;

  int cap = 0, join = 0;
  float miter = 2.613f;
  int pages = 0;
  bool open = false;
};

PscState& psccom();
void pscReset();

void DRVPSC(int operation);

// Installs DRVPSC in the graphics package's driver table; the program
// calls it once at start.
void registerPostscriptDriver();

// Number texts of the driver's writers (exposed for tests): the integer
// with its trailing blank, and the real with D decimals (0-3).
std::string pscIntText(long long v);
std::string pscRealText(double v, int d);
// The prolog text, with '^' for its line ends, for the current options.
std::string pscPrologText(const PscState& s);

}  // namespace liskavor
