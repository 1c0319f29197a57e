// The picture-code interpreter shared by the raster drivers: the screen
// driver (device windows of the graphics window layer) and the printer
// driver (one printed page). Both interpret picture code the same way; they
// differ in where they draw and in a few device commands (device windows,
// clears, picture begin, update, highlighting), which the driver supplies by
// deriving from RasterInterpreter.
//
// Device coordinates are pixels, x to the right and y upward; only the
// drawing target turns y downward. A real device coordinate becomes an
// integer by truncation toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/vorp.h"

namespace liskavor {

inline constexpr int kRasterBufferPoints = 200;  // polyline buffer and polygon points
inline constexpr int kRasterRowPiece = 200;      // pixels of one cell-row piece
inline constexpr int kRasterTextCharacters = 84; // what a drawing target draws of one string

// Attributes of a polyline as the target draws it.
struct RasterAttributes {
  int colour = -1;
  int lineType = -1;
  int width = -1;  // pixels, 0 the thinnest
  bool operator==(const RasterAttributes&) const = default;
};

// One string for the target: start point (device pixels), colour index,
// font number 0-15, character height in pixels and the justification in
// thousandths of the string's width.
struct RasterTextRecord {
  int x = 0;
  int y = 0;
  int colour = 1;
  int font = 0;
  int height = 0;
  int justification = 0;
};

// The square and angles of an arc (angles in 1/64 degree, y upward).
struct RasterArc {
  int left = 0;
  int top = 0;
  int side = 0;
  int start = 0;
  int extent = 0;
};

// What the interpreter draws on: the graphics window layer's current window
// or the printer layer's page. Points are device pixels, y upward.
class RasterTarget {
 public:
  virtual ~RasterTarget() = default;
  // One polyline of at most 200 points.
  virtual void polyline(std::span<const int> x, std::span<const int> y, const RasterAttributes& attributes) = 0;
  // The same polyline with the real device positions (FX, FY) of its
  // points, of which X and Y are the truncations; a device that draws only
  // whole pixels ignores them.
  virtual void finePolyline(std::span<const int> x, std::span<const int> y, std::span<const float> /*fx*/,
                            std::span<const float> /*fy*/, const RasterAttributes& attributes) {
    polyline(x, y, attributes);
  }
  // One filled polygon; POLYGONSTATE 1 outlines it in the fill colour, any
  // other value in colour 0.
  virtual void polygon(std::span<const int> x, std::span<const int> y, int colour, int polygonState) = 0;
  // One row of at most 200 pixels of the given colour indices, starting at (x, y).
  virtual void cellRow(int x, int y, std::span<const int> values) = 0;
  // Colour-table entries START.. from N red, green, blue triples (3N values).
  virtual void setColours(int start, std::span<const int> triples, int n) = 0;
  // Draws (DRAW) or measures a string of character codes (ISO 8859-1, one
  // per element); returns its width in pixels.
  virtual int text(std::span<const int> characters, const RasterTextRecord& record, int escapement, bool draw) = 0;
  // Arcs are computed but not visible on these devices.
  virtual void arc(const RasterArc& arc, const RasterAttributes& attributes) = 0;
};

// Device window and device viewport (x size, x centre, y size, y centre) and
// whether the mapping still fits them. Each driver keeps its own record, so
// that a view set up for the screen never moves a picture on the printer
// open beside it; rasterview() is the screen driver's.
struct RasterView {
  std::array<float, 4> window{1, 0.5f, 1, 0.5f};
  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f};
  bool mappingValid = false;
};
RasterView& rasterview();
void rasterviewReset();

// The interpreter's part of a raster driver's state.
struct RasterState {
  int pending = 0;         // error code (number x 10 + severity), 0 none
  int maxColour = 1;       // number of colours - 1
  bool colourDisplay = false;
  int picture = 0;         // > 0 while a picture is open
  float scaleS = 1;        // pixels per normalised unit, x
  float scaleT = 1;        // and y
  float sx = 1, ox = 0, sy = 1, oy = 0;
  std::array<float, 2> current{};
  std::array<float, 2> newPoint{};
  std::array<float, 2> arcEnd{};
  std::array<float, 2> arcCentre{};
  int penState = 0;        // 0 drawing, 1 text continuation pending, 2 new polyline next
  std::array<int, kRasterBufferPoints> bufX{};
  std::array<int, kRasterBufferPoints> bufY{};
  // The real device position of each buffered line point, of which bufX
  // and bufY hold the truncation (for a device that draws between pixels).
  std::array<float, kRasterBufferPoints> fineX{};
  std::array<float, kRasterBufferPoints> fineY{};
  int count = 0;
  RasterAttributes buffered{};
  int colour = 1;
  int lineType = 1;
  int lineWidth = 0;
  int markerScale = 0;
  int national = 0;
  int font = 0;
  int polygonState = 0;
  int drawingMode = 0;     // 0 normal, 1 erase, 2 override colour
  int overrideColour = 1;
  int patternLimit = 0;
  std::array<int, 2> continuation{};
  // Real capabilities 1-6.
  std::array<float, 6> realCap{};
  // Kept over opens.
  float justification = 0;
  float textA = 0;
  float textB = 0;
  int patternBank = 0;
  // Saved attribute set: x, y, text factor B, line type, line width,
  // colour, marker scale, font, national character set.
  std::array<float, 9> saved{};
};

// Default colours 2-19 (red, green, blue), index i at [i - 2].
inline constexpr int kRasterDefaultColours = 18;
extern const std::array<std::array<int, 3>, kRasterDefaultColours> kRasterDefaultColourTable;

// The character code that national character set SET (0-11) puts in place
// of CODE; codes the set does not replace come back unchanged.
int rasterNationalCode(int set, int code);

// A real device coordinate as an integer pixel: truncated toward zero,
// held to +-1e8 so that wild values never overflow.
int rasterPixel(float v);

// Direction of (dx, dy) in degrees 0 to below 360 (0 above 359.995), -1
// when both components are below 1 in magnitude.
float rasterDirection(float dx, float dy);

class RasterInterpreter {
 public:
  RasterInterpreter(RasterState& state, RasterTarget& target, RasterView& view = rasterview())
      : s_(state), target_(target), view_(view) {}
  virtual ~RasterInterpreter() = default;
  RasterInterpreter(const RasterInterpreter&) = delete;
  RasterInterpreter& operator=(const RasterInterpreter&) = delete;

  RasterState& state() { return s_; }
  RasterView& view() { return view_; }

  // Driver operation 2: interprets the command of the output block.
  void interpret(VorpDeviceState& d);

  // The interpreter fields of an open: everything but the justification,
  // the text factors and the pattern bank, which are kept over opens.
  void resetForOpen(int maxColour);
  // Control sub-code 7 (update): fills a polygon being collected, else
  // draws the buffered polyline.
  void flush();
  // Control sub-code 10 (text extent) with SCALE pixels per normalised unit.
  void textExtent(VorpDeviceState& d, float scale);
  // Control sub-code 3: the pending error into control word 1, cleared.
  void answerStatus(VorpDeviceState& d);
  // Writes min(word 1, INTEGERS.size()) integer and min(word 3, 6) real
  // capabilities into the output block.
  void answerCapabilities(VorpDeviceState& d, std::span<const int> integers);
  // The mapping from the shared device window and viewport with S and T.
  void computeMapping();
  // Draws the buffered polyline when it holds at least 2 points, then
  // empties it; pen state 2.
  void drawBuffer();
  // Class 11 sub-code 6 with its operands x, y and the colour indices, of
  // any number (an output block holds at most 123).
  void cellRow(std::span<const std::int32_t> ops);

 protected:
  // --- what the driver supplies ---
  // Class 2: a device-window command (SUB 0-9) for WINDOW with its operands.
  virtual void deviceWindow(int sub, int window, std::span<const std::int32_t> operands) = 0;
  // Class 8 sub-code 4 below 255 and class 13 sub-code 0.
  virtual void clearAll() = 0;
  // Class 8 sub-code 4 with a value of 255 or more.
  virtual void releaseAll() = 0;
  // Class 10 with a value above 0 (the picture argument is already set).
  virtual void beginPicture() = 0;
  // Class 13 sub-code 1 (the buffered polyline is already drawn).
  virtual void updatePicture() = 0;
  // After a restore of the attribute set.
  virtual void afterRestore() {}
  // Class 13 sub-code 4.
  virtual void highlight(int value, int colour) = 0;
  // The colour of a cell row in drawing modes 1 and 2.
  virtual int eraseColour() = 0;
  // Something was drawn (draw position, text, marker, arc, polygon begin or
  // end, update, restore).
  virtual void drawn() {}

  RasterTarget& target() { return target_; }

 private:
  void positions(int sub, std::span<const std::int32_t> ops);
  void linePoint();
  void appendPolygonPoint();
  void polygonWord(int value);
  void fillPolygon();
  void marker(int number);
  void markerSize(float size);
  void arc(int direction);
  void text(int n, std::span<const std::int32_t> ops);
  int measureOrDraw(std::span<const int> chars, float ux, float uy, float vx, float vy, bool draw, bool& visible);
  void colourRepresentations(std::span<const std::int32_t> ops);
  void saveRestore(int value);
  // Buffered point I at real device position (x, y).
  void bufferPoint(int i, float x, float y);

  RasterState& s_;
  RasterTarget& target_;
  RasterView& view_;
};

}  // namespace liskavor
