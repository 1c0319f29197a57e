// The picture-code interpreter shared by the screen and printer drivers.
#include "graphics/drivers/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace liskavor {

namespace {

// Turns the command in an output block into attribute changes, positions, driver hooks or calls on
// the drawing target. Positions are mapped to real device coordinates as they arrive, and later
// commands read them from the state, so text and arcs need their end and second point set
// beforehand. Line points and polygon corners share one buffer, which is why buffered lines are
// drawn before a command reuses it or changes what they depend on. The pen state links commands:
// it tells the next line whether to begin again at the current position, and the next string
// whether to follow the last one.
RasterView gView;

// Marker strokes on a grid -2..2: draw flag x 64 + (dx + 2) x 8 + (dy + 2).
constexpr int stroke(bool draw, int dx, int dy) { return (draw ? 64 : 0) + (dx + 2) * 8 + (dy + 2); }
// M moves and D draws. M(-1, -1) is 0 + 8 + 1 = 9 and D(2, 2) is 64 + 32 + 4 = 100; marker()
// undoes this packing.
constexpr int M(int dx, int dy) { return stroke(false, dx, dy); }
constexpr int D(int dx, int dy) { return stroke(true, dx, dy); }

// Each list begins with a move, since marker() starts a new polyline there. Outlines repeat their
// first point to close.
const std::vector<int> kMarkers[8] = {
    {M(-1, -1), D(-1, 1), D(1, 1), D(1, -1), D(-1, -1)},
    {M(-2, -2), D(2, -2), D(0, 2), D(-2, -2)},
    {M(0, -2), D(2, 2), D(-2, 2), D(0, -2)},
    {M(0, -2), D(0, 2), M(-2, 0), D(2, 0)},
    {M(-2, -2), D(2, 2), M(-2, 2), D(2, -2)},
    {M(-2, -2), D(2, -2), D(2, 2), D(-2, 2), D(-2, -2)},
    {M(0, -2), D(2, 0), D(0, 2), D(-2, 0), D(0, -2)},
    {M(-1, -2), D(1, -2), D(2, -1), D(2, 1), D(1, 2), D(-1, 2), D(-2, 1), D(-2, -1), D(-1, -2)},
};

// The twelve characters a national set replaces, and the replacements of
// sets 2-11 in ISO 8859-1.
constexpr std::array<int, 12> kNationalFrom = {'#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'};
// Rows are indexed by set - 2 and columns follow kNationalFrom, so the two tables must stay in the
// same order. Set 4 with '[' takes row 2, column 3, which is 0xC4.
constexpr std::array<std::array<int, 12>, 10> kNationalTo = {{
    {'#', '$', '@', 0xC6, 0xD8, 0xC5, '^', '`', 0xE6, 0xF8, 0xE5, 0xAF},
    {'#', 0xA4, '@', 0xC4, 0xD6, 0xC5, '^', '`', 0xE4, 0xF6, 0xE5, 0xAF},
    {'#', '$', 0xA7, 0xC4, 0xD6, 0xDC, '^', '`', 0xE4, 0xF6, 0xFC, 0xDF},
    {0xA3, '$', 0xE0, 0xB0, 0xE7, 0xA7, '^', '`', 0xE9, 0xF9, 0xE8, 0xA8},
    {0xA3, '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', 0xAF},
    {0xA3, '$', 0xA7, 0xB0, 0xE7, 0xE9, '^', 0xF9, 0xE0, 0xF2, 0xE8, 0xEC},
    {0xA3, '$', 0xA7, 0xA1, 0xD1, 0xBF, '^', '`', 0xB0, 0xF1, 0xE7, '~'},
    {'#', '$', 0xA7, 0xC3, 0xC7, 0xD5, '^', '`', 0xE3, 0xE7, 0xF5, 0xB0},
    {0xA7, '$', '@', 0xC6, 0xD8, 0xC5, '^', '`', 0xE6, 0xF8, 0xE5, '~'},
    {'#', 0xA4, 0xC9, 0xC4, 0xD6, 0xC5, 0xDC, 0xE9, 0xE4, 0xF6, 0xE5, 0xFC},
}};

float real(std::int32_t w) { return wordReal(w); }

}  // namespace

const std::array<std::array<int, 3>, kRasterDefaultColours> kRasterDefaultColourTable = {{
    {255, 0, 0},     {0, 255, 0},    {0, 0, 255},    {0, 255, 255},  {255, 0, 255},   {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0},  {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107},  {165, 42, 42},  {0, 0, 0},      {192, 192, 192}, {128, 128, 128}, {255, 255, 255},
}};

RasterView& rasterview() { return gView; }
// Assigns into the existing object, so interpreters holding a reference to it see the reset
// values.
void rasterviewReset() { gView = RasterView{}; }

int rasterNationalCode(int set, int code) {
  if (set < 2 || set > 11) return code;
  const auto at = std::find(kNationalFrom.begin(), kNationalFrom.end(), code);
  if (at == kNationalFrom.end()) return code;
  return kNationalTo[static_cast<std::size_t>(set - 2)][static_cast<std::size_t>(at - kNationalFrom.begin())];
}

int rasterPixel(float v) {
  // NaN has to go first: clamp would hand it back, and converting it to int is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e8f, 1.0e8f));
}

float rasterDirection(float dx, float dy) {
  if (std::fabs(dx) < 1 && std::fabs(dy) < 1) return -1;
  // atan2 gives -180 to 180, so the negative half is moved up by a full turn: (0, -5) gives -90
  // and then 270. An angle of -0.001 would become 359.999, which the last test turns into 0.
  float a = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
  if (a < 0) a += 360;
  if (a > 359.995f) a = 0;
  return a;
}

// ---------------------------------------------------------------------------
// Open, status, capabilities, mapping
// ---------------------------------------------------------------------------

void RasterInterpreter::resetForOpen(int maxColour) {
  // The assignment below wipes the whole state, scales and real capabilities included, so a driver
  // has to set those after this call. These four values are carried across it.
  const float j = s_.justification;
  const float a = s_.textA;
  const float b = s_.textB;
  const int bank = s_.patternBank;
  s_ = RasterState{};
  s_.justification = j;
  s_.textA = a;
  s_.textB = b;
  s_.patternBank = bank;
  s_.maxColour = maxColour;
  s_.colourDisplay = maxColour > 1;
  const int m = std::min(maxColour, 26);
  // The highest pattern number polygonWord() accepts. It grows with the colours up to 26: a
  // maxColour of 1 gives 24, and 7 gives 24 * 7 * 8 / 2 = 672.
  s_.patternLimit = 24 * m * (m + 1) / 2;
  RasterView& v = view_;
  v.window = {1, 0.5f, 1, 0.5f};
  v.viewport = {1, 0.5f, 1, 0.5f};
  v.mappingValid = false;
}

void RasterInterpreter::answerStatus(VorpDeviceState& d) {
  d.ctl[1] = s_.pending;
  s_.pending = 0;
}

void RasterInterpreter::answerCapabilities(VorpDeviceState& d, std::span<const int> integers) {
  // A negative request counts as 0 before the cast, where it would otherwise become a huge size.
  // Integers start at out[2] and reals at out[82], which leaves room for 80 integers.
  const std::size_t ni = std::min(static_cast<std::size_t>(std::max(d.ctl[1], 0)), integers.size());
  for (std::size_t i = 0; i < ni; ++i) d.out[2 + i] = integers[i];
  const std::size_t nr = std::min(static_cast<std::size_t>(std::max(d.ctl[3], 0)), s_.realCap.size());
  for (std::size_t i = 0; i < nr; ++i) d.out[82 + i] = realWord(s_.realCap[i]);
}

void RasterInterpreter::computeMapping() {
  RasterView& v = view_;
  const auto& w = v.window;
  const auto& p = v.viewport;
  // The core never sends an empty window; keep the old mapping if one came.
  if (std::fabs(w[0]) < kVorpTolerance || std::fabs(w[2]) < kVorpTolerance) return;
  // Maps the window centre onto the viewport centre. With window size 2 and centre 1, viewport
  // size 1 and centre 0.5, and scaleS 1000, sx is 500 and ox is 500.5 - 500 = 0.5, so x = 2 lands
  // on 1000.5. The added 0.5 makes the later truncation round positive coordinates to the nearest
  // pixel.
  s_.sx = p[0] / w[0] * s_.scaleS;
  s_.ox = p[1] * s_.scaleS + 0.5f - w[1] * s_.sx;
  s_.sy = p[2] / w[2] * s_.scaleT;
  s_.oy = p[3] * s_.scaleT + 0.5f - w[3] * s_.sy;
  v.mappingValid = true;
}

// ---------------------------------------------------------------------------
// The buffer
// ---------------------------------------------------------------------------

void RasterInterpreter::bufferPoint(int i, float x, float y) {
  const auto k = static_cast<std::size_t>(i);
  // The index is not checked here, so callers keep it below kRasterBufferPoints. Both forms are
  // stored together because finePolyline() takes them as a pair.
  s_.bufX[k] = rasterPixel(x);
  s_.bufY[k] = rasterPixel(y);
  s_.fineX[k] = x;
  s_.fineY[k] = y;
}

void RasterInterpreter::drawBuffer() {
  if (s_.count >= 2) {
    const auto n = static_cast<std::size_t>(s_.count);
    // Uses the attributes recorded with the points, not the current ones, which may have changed
    // since.
    target_.finePolyline(std::span<const int>(s_.bufX.data(), n), std::span<const int>(s_.bufY.data(), n),
                         std::span<const float>(s_.fineX.data(), n), std::span<const float>(s_.fineY.data(), n),
                         s_.buffered);
  }
  s_.count = 0;
  // Makes the next line buffer the current position again as its first point, so a polyline split
  // here stays joined.
  s_.penState = 2;
}

void RasterInterpreter::flush() {
  // While a polygon is open the buffer holds its corners, so it is filled and closed rather than
  // drawn as a line.
  if (s_.polygonState != 0) {
    fillPolygon();
    return;
  }
  if (s_.count >= 2) drawBuffer();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void RasterInterpreter::interpret(VorpDeviceState& d) {
  // out[1] counts the command word as well: a count of 3 means the command in out[2] and two
  // operands in out[3] and out[4].
  const int count = std::clamp(d.out[1], 0, kVorpBlockWords - 2);
  if (count == 0) return;
  const std::int32_t w = d.out[2];
  const std::span<const std::int32_t> ops(d.out.data() + 3, static_cast<std::size_t>(count - 1));
  const int cls = pcClass(w);
  const int sub = pcSub(w);
  const int value = static_cast<int>(pcValue(w));
  switch (cls) {
    case 2:
      if (sub <= 9) deviceWindow(sub, value, ops);
      return;
    case 4: {
      // A missing operand reads as 0 here, while the viewport and window commands below ignore a
      // short list altogether.
      auto op = [&](std::size_t i) { return i < ops.size() ? real(ops[i]) : 0.0f; };
      RasterView& v = view_;
      switch (sub) {
        case 4:
          s_.justification = op(0);
          return;
        case 6:
          markerSize(op(0));
          return;
        case 7:
          s_.textA = op(0);
          s_.textB = op(1);
          return;
        case 8:
        case 9:
          if (ops.size() < 4) return;
          v.viewport = {op(0), op(1), op(2), op(3)};
          // The old mapping stays in use until a window command or the driver calls
          // computeMapping(), so a viewport should be sent before its window.
          v.mappingValid = false;
          return;
        case 10:
        case 11:
          if (ops.size() < 4) return;
          v.window = {op(0), op(1), op(2), op(3)};
          computeMapping();
          return;
        default:
          return;
      }
    }
    case 5:
      positions(sub, ops);
      return;
    case 7:
      if (sub == 1) text(value, ops);
      return;
    case 8:
      switch (sub) {
        case 0:
          drawn();
          marker(value);
          return;
        case 1:
          s_.lineType = value > 10 ? 1 : value;
          return;
        case 2: {
          // Each 25.5 steps of the value add a pixel, and a result of 1 or less is stored as 0,
          // the thinnest line. A value of 140 gives 1 and so 0, 141 gives 2, and 255 gives 6.
          const int width = static_cast<int>((static_cast<float>(value) - 115.25f) / 25.5f) + 1;
          s_.lineWidth = width > 1 ? width : 0;
          return;
        }
        case 4:
          if (value >= 255)
            releaseAll();
          else
            clearAll();
          return;
        case 8:
        case 9:
          drawn();
          arc(value);
          return;
        case 11:
          drawn();
          polygonWord(value);
          return;
        case 12:
          s_.national = std::min(value, 11);
          return;
        case 13:
          s_.font = value <= 15 ? value : 0;
          return;
        default:
          return;
      }
    case 10: {
      // The picture number is the whole word above its low four bits, sign included. Zero or less
      // ends the picture, which draws the remaining line.
      const int v = w >> 4;
      s_.picture = v;
      if (v > 0) {
        beginPicture();
      } else if (s_.count >= 2) {
        drawBuffer();
      }
      return;
    }
    case 11:
      if (sub == 0) {
        // A colour change is ignored in the erase and override modes. Otherwise -3 to maxColour is
        // accepted, and anything outside becomes 1.
        if (s_.drawingMode != 0 || ops.empty()) return;
        const int c = ops[0];
        s_.colour = (c > s_.maxColour || c < -3) ? 1 : c;
      } else if (sub == 1) {
        colourRepresentations(ops);
      } else if (sub == 6) {
        cellRow(ops);
      }
      return;
    case 12:
      if (sub == 1) {
        // The unsigned shift keeps the bank from turning negative when the word's top bit is set.
        s_.patternBank = static_cast<int>(static_cast<std::uint32_t>(w) >> 10);
      } else if (sub == 2) {
        // The value counts tenths of a pixel: 35 gives 3, 80 is held to 6, and anything below 20
        // gives the thinnest line.
        const int width = std::min(value / 10, 6);
        s_.lineWidth = width > 1 ? width : 0;
      }
      return;
    case 13:
      switch (sub) {
        case 0:
          clearAll();
          return;
        case 1:
          if (s_.count >= 2) drawBuffer();
          drawn();
          updatePicture();
          return;
        case 2:
          saveRestore(value);
          return;
        case 3:
          s_.drawingMode = value;
          if (s_.count >= 2) drawBuffer();
          return;
        case 4:
          highlight(value, ops.empty() ? 1 : ops[0]);
          return;
        default:
          return;
      }
    default:
      return;
  }
}

void RasterInterpreter::positions(int sub, std::span<const std::int32_t> ops) {
  if (ops.size() < 2) return;
  const float x = real(ops[0]) * s_.sx + s_.ox;
  const float y = real(ops[1]) * s_.sy + s_.oy;
  switch (sub) {
    case 0:
    case 1:
    case 2:
      // A move leaves earlier line points in the buffer; pen state 2 makes linePoint() draw them
      // before it starts anew. Inside a polygon a move adds no corner.
      s_.newPoint = {x, y};
      s_.current = {x, y};
      if (s_.polygonState == 0) s_.penState = 2;
      return;
    case 3:
      s_.newPoint = {x, y};
      drawn();
      if (s_.polygonState != 0)
        appendPolygonPoint();
      else
        linePoint();
      // Must follow linePoint(), which may still need the old position as the start of the line.
      s_.current = {x, y};
      return;
    case 5:
      // Text reads this point too, as the end of its base line, and the centre set by sub-code 9
      // as the point that gives its height.
      s_.newPoint = {x, y};
      s_.arcEnd = {x, y};
      return;
    case 9:
      s_.newPoint = {x, y};
      s_.arcCentre = {x, y};
      return;
    default:
      return;
  }
}

void RasterInterpreter::linePoint() {
  // Points already buffered belong to the old attributes, so they are drawn before the new ones
  // are recorded. The recorded attributes start at -1, so the first line after an open takes this
  // path.
  if (s_.colour != s_.buffered.colour || s_.lineWidth != s_.buffered.width) {
    drawBuffer();
    s_.buffered.colour = s_.colour;
    s_.buffered.width = s_.lineWidth;
  } else if (s_.count == kRasterBufferPoints) {
    // With 200 points buffered, all are drawn, then the current position becomes point 0 and the
    // new one point 1, so no gap appears.
    drawBuffer();
  }
  if (s_.lineType != s_.buffered.lineType) {
    drawBuffer();
    s_.buffered.lineType = s_.lineType;
  }
  // Pen state 1, left by text, also starts a new line: a pending text continuation ends here.
  if (s_.penState == 1 || s_.penState == 2) {
    if (s_.count >= 2) drawBuffer();
    bufferPoint(0, s_.current[0], s_.current[1]);
    s_.count = 1;
  }
  bufferPoint(s_.count, s_.newPoint[0], s_.newPoint[1]);
  ++s_.count;
  s_.penState = 0;
}

void RasterInterpreter::appendPolygonPoint() {
  // A full buffer keeps its first 199 points and the latest one.
  const int at = std::min(s_.count, kRasterBufferPoints - 1);
  // Only the truncated positions are kept, since polygon() takes no real ones.
  s_.bufX[static_cast<std::size_t>(at)] = rasterPixel(s_.newPoint[0]);
  s_.bufY[static_cast<std::size_t>(at)] = rasterPixel(s_.newPoint[1]);
  s_.count = at + 1;
}

void RasterInterpreter::fillPolygon() {
  if (s_.count > 0) {
    const auto n = static_cast<std::size_t>(s_.count);
    // The fill colour is the one in force when the polygon closes, not when it began.
    target_.polygon(std::span<const int>(s_.bufX.data(), n), std::span<const int>(s_.bufY.data(), n), s_.colour,
                    s_.polygonState);
  }
  s_.count = 0;
  s_.penState = 2;
  s_.polygonState = 0;
}

void RasterInterpreter::polygonWord(int v) {
  // Any word closes an open polygon, whatever its value, so starting another takes a second word.
  if (s_.polygonState != 0) {
    fillPolygon();
    return;
  }
  if (v == 0) return;
  if (v == 1 || s_.drawingMode != 0) {
    s_.polygonState = 1;
  } else if (v > 127) {
    // A value of 130 in bank 2 gives k = 130 + 256 = 386, and 386 - 127 = 259 must not exceed
    // patternLimit. That passes with a maxColour of 7 (672) but not with 1 (24). State 0 opens no
    // polygon, so the positions that follow draw lines.
    const int k = v + 128 * s_.patternBank;
    s_.polygonState = (k - 127 <= s_.patternLimit) ? k : 0;
  } else {
    s_.polygonState = 0;
  }
  // The polygon's points start in an empty buffer.
  drawBuffer();
}

// ---------------------------------------------------------------------------
// Markers and arcs
// ---------------------------------------------------------------------------

void RasterInterpreter::markerSize(float size) {
  const float m = s_.realCap[3] * 1000.0f;  // mm per normalised unit
  // Also catches NaN. Without a usable scale the previous marker size stays.
  if (!(m > 0)) return;
  float mm = size * m;
  if (mm < 0.5f) mm = 2.5f;
  // With m = 250 and scaleS = 1000, a size of 0.001 is 0.25 mm and is replaced by 2.5 mm, which is
  // 10 pixels. markerScale becomes 5, and marker() halves it again to a grid step of 2, so strokes
  // reach 4 pixels from the centre.
  const float pixels = mm / m * s_.scaleS;
  s_.markerScale = rasterPixel(pixels) / 2;
}

void RasterInterpreter::marker(int number) {
  if (s_.count >= 2) drawBuffer();
  s_.count = 0;
  // Markers use line type 1 and the thinnest width whatever the current settings. linePoint()
  // compares against this record, so later lines get their own attributes back.
  s_.buffered = {s_.colour, 1, 0};
  const int x0 = rasterPixel(s_.current[0]);
  const int y0 = rasterPixel(s_.current[1]);
  const int h = s_.markerScale / 2;
  std::vector<int> strokes;
  // Numbers from 8 up lay the upright cross over the diagonal one.
  if (number >= 8) {
    strokes = kMarkers[3];
    strokes.insert(strokes.end(), kMarkers[4].begin(), kMarkers[4].end());
  } else {
    strokes = kMarkers[number];
  }
  // Stroke point (dx, dy): whole pixels from the truncated current point,
  // its real position the middle of that pixel.
  auto strokePoint = [&](int i, int dx, int dy) {
    const int x = x0 + dx * h;
    const int y = y0 + dy * h;
    bufferPoint(i, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    // Overwrites what bufferPoint() stored: for x = -3 the pixel middle is -2.5, which truncates
    // to -2, one pixel off.
    s_.bufX[static_cast<std::size_t>(i)] = x;
    s_.bufY[static_cast<std::size_t>(i)] = y;
  };
  for (const int p : strokes) {
    // The remainder by 8 drops the draw flag: 100 / 8 = 12, 12 % 8 = 4, so dx is 2, and 100 % 8 =
    // 4 gives dy 2.
    const int dx = (p / 8) % 8 - 2;
    const int dy = p % 8 - 2;
    if (p >= 64) {
      if (s_.count < kRasterBufferPoints) {
        strokePoint(s_.count, dx, dy);
        ++s_.count;
      }
    } else {
      drawBuffer();
      strokePoint(0, dx, dy);
      s_.count = 1;
    }
  }
  drawBuffer();
}

void RasterInterpreter::arc(int direction) {
  if (s_.count >= 2) drawBuffer();
  s_.count = 0;
  s_.buffered = {s_.colour, s_.lineType, s_.lineWidth};
  const auto& c = s_.arcCentre;
  const auto& p = s_.current;
  const auto& e = s_.arcEnd;
  // A start within a pixel of the centre on both axes has no usable radius, so no arc is sent, yet
  // the position still moves to the end point.
  if (!(std::fabs(p[0] - c[0]) < 1 && std::fabs(p[1] - c[1]) < 1)) {
    const float r = std::hypot(p[0] - c[0], p[1] - c[1]);
    RasterArc a;
    a.left = rasterPixel(c[0] - r);
    // y runs upward, so the top edge is the centre plus the radius.
    a.top = rasterPixel(c[1] + r);
    a.side = rasterPixel(2 * r);
    // A start and end less than 2 pixels apart on both axes mean a full circle.
    if (std::fabs(p[0] - e[0]) < 2 && std::fabs(p[1] - e[1]) < 2) {
      a.start = 0;
      a.extent = 360 * 64;
    } else {
      const float a1 = rasterDirection(p[0] - c[0], p[1] - c[1]);
      const float a2 = rasterDirection(e[0] - c[0], e[1] - c[1]);
      float extent = a2 - a1;
      // Direction 0 runs counter-clockwise, any other value clockwise. From 350 to 10 degrees the
      // difference is -340: direction 0 makes it 20, the other keeps -340.
      if (direction == 0 && extent < 0) extent += 360;
      if (direction != 0 && extent > 0) extent -= 360;
      a.start = rasterPixel(64 * a1);
      a.extent = rasterPixel(64 * extent);
      // A sweep under 1/64 degree truncates to 0, so it is raised to the smallest step.
      if (a.extent == 0) a.extent = 1;
    }
    target_.arc(a, s_.buffered);
  }
  s_.current = s_.arcEnd;
  s_.penState = 2;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// Steps shared by drawing and measuring: returns the width W and whether
// the string was big enough to be drawn.
int RasterInterpreter::measureOrDraw(std::span<const int> chars, float ux, float uy, float vx, float vy, bool draw,
                                     bool& visible) {
  visible = false;
  const int n = static_cast<int>(chars.size());
  if (n <= 0) return 0;
  const float length = std::max(std::hypot(ux, uy), 1.0f);
  const float cell = length / static_cast<float>(n);
  const float cross = ux * vy - uy * vx;
  // cross / length is the height of v measured square to the base line. With u = (100, 0), v = (0,
  // 20) and textB 1 it is 20 pixels. If v lies on the clockwise side of u, cross is negative and
  // nothing is drawn.
  const float h = s_.textB * cross / length;
  if (h < 1 || cross < 1) return 0;
  visible = true;
  const float a = rasterDirection(ux, uy);
  // Tenths of a degree, but in whole degrees: 45.7 becomes 450.
  const int escapement = 10 * rasterPixel(a);
  std::vector<int> codes(chars.begin(), chars.end());
  if (s_.national > 1)
    for (int& c : codes) c = rasterNationalCode(s_.national, c);
  RasterTextRecord rec;
  if (draw && s_.penState == 1) {
    rec.x = s_.continuation[0];
    rec.y = s_.continuation[1];
  } else {
    const float j = s_.justification;
    // Leaves out the gap after the last character. Ten characters over 100 pixels with textA 0.75
    // give 100 - 0.25 * 10 = 97.5, so a justification of 0.5 puts the reference point 48.75 pixels
    // along.
    const float m = length - (1 - s_.textA) * cell;
    rec.x = rasterPixel(s_.current[0] + j * ux * m / length);
    rec.y = rasterPixel(s_.current[1] + j * uy * m / length);
  }
  rec.colour = s_.colour;
  rec.font = s_.font;
  rec.height = rasterPixel(h);
  rec.justification = rasterPixel(1000 * s_.justification);
  const int width = target_.text(codes, rec, escapement, draw);
  // Measuring must not move the continuation of a string already drawn, so it is stored only when
  // drawing.
  if (draw && s_.justification == 0) {
    const float alpha = a * std::numbers::pi_v<float> / 180.0f;
    s_.continuation = {rec.x + rasterPixel(static_cast<float>(width) * std::cos(alpha)),
                       rec.y + rasterPixel(static_cast<float>(width) * std::sin(alpha))};
  }
  return width;
}

void RasterInterpreter::text(int n, std::span<const std::int32_t> ops) {
  // The pen state tells whether this string continues the previous one.
  const int pen = s_.penState;
  drawBuffer();
  s_.penState = pen;
  drawn();
  // Two characters a word, the high byte first.
  const int have = std::min(n, static_cast<int>(ops.size()) * 2);
  std::vector<int> chars;
  chars.reserve(static_cast<std::size_t>(std::max(have, 0)));
  for (int i = 0; i < have; ++i) {
    const auto word = static_cast<std::uint32_t>(ops[static_cast<std::size_t>(i / 2)]);
    // The word 0x4142 yields 0x41 and then 0x42.
    chars.push_back(static_cast<int>(i % 2 == 0 ? (word >> 8) & 0xFF : word & 0xFF));
  }
  const float ux = s_.arcEnd[0] - s_.current[0];
  const float uy = s_.arcEnd[1] - s_.current[1];
  const float vx = s_.arcCentre[0] - s_.current[0];
  const float vy = s_.arcCentre[1] - s_.current[1];
  bool visible = false;
  measureOrDraw(chars, ux, uy, vx, vy, true, visible);
  // Left-justified text continues where it really ended; a string too
  // small to be drawn leaves the next one to start at its nominal end.
  s_.penState = (visible && s_.justification == 0) ? 1 : 2;
  // The position goes to the nominal end, while the real end stays in continuation. A line, or a
  // move outside a polygon, changes the pen state and so drops it.
  s_.current = s_.arcEnd;
}

void RasterInterpreter::textExtent(VorpDeviceState& d, float scale) {
  // A negative word holds the character count: -5 means five characters from out[2] on. Zero or
  // above leaves the block untouched.
  if (d.ctl[1] >= 0) return;
  // Negating in long long avoids overflow for the lowest int.
  const int n = static_cast<int>(std::min(-static_cast<long long>(d.ctl[1]), static_cast<long long>(kVorpBlockWords - 2)));
  std::vector<int> chars;
  for (int i = 0; i < n; ++i) chars.push_back(d.out[static_cast<std::size_t>(2 + i)] & 0xFF);
  const float ux = real(d.ctl[2]) * scale;
  const float uy = real(d.ctl[3]) * scale;
  const float vx = real(d.ctl[4]) * scale;
  const float vy = real(d.ctl[5]) * scale;
  bool visible = false;
  const int width = measureOrDraw(chars, ux, uy, vx, vy, false, visible);
  // The answer replaces the first input vector. At 1000 pixels per unit, a width of 250 returns
  // 0.25.
  d.ctl[2] = realWord(scale > 0 ? static_cast<float>(width) / scale : 0.0f);
  d.ctl[3] = realWord(0.0f);
}

// ---------------------------------------------------------------------------
// Cell rows, colours, save and restore
// ---------------------------------------------------------------------------

void RasterInterpreter::cellRow(std::span<const std::int32_t> ops) {
  if (ops.size() < 2) return;
  if (s_.count >= 2) drawBuffer();
  // Pixels, not mapped: held to the range of mapped points.
  const int x = std::clamp(static_cast<int>(ops[0]), -100000000, 100000000);
  const int y = std::clamp(static_cast<int>(ops[1]), -100000000, 100000000);
  const int k = static_cast<int>(ops.size()) - 2;
  if (k <= 0) return;
  if (s_.drawingMode == 0) {
    std::vector<int> values(ops.begin() + 2, ops.end());
    for (int& v : values)
      if (v > s_.maxColour) v = 1;
    // A row of 450 pixels goes out as 200, 200 and 50, starting at x, x + 200 and x + 400.
    for (int j = 0; j * kRasterRowPiece < k; ++j) {
      const int from = j * kRasterRowPiece;
      const int len = std::min(kRasterRowPiece, k - from);
      target_.cellRow(x + from, y, std::span<const int>(values.data() + from, static_cast<std::size_t>(len)));
    }
    return;
  }
  // In the other modes the colour indices are ignored and the row becomes one line, with x + k - 1
  // as its last pixel.
  const int xs[] = {x, x + k - 1};
  const int ys[] = {y, y};
  target_.polyline(xs, ys, RasterAttributes{eraseColour(), 1, 0});
}

void RasterInterpreter::colourRepresentations(std::span<const std::int32_t> ops) {
  if (ops.empty()) return;
  const int start = ops[0];
  // An incomplete triple at the end is dropped.
  const int n = static_cast<int>(ops.size() - 1) / 3;
  if (start > s_.maxColour || s_.maxColour <= 1 || start < 0 || n <= 0) return;
  if (s_.count >= 2) drawBuffer();
  // Entries beyond the table are cut off: start 10 with 10 triples and a maxColour of 15 gives 15
  // - 10 + 1 = 6.
  const int m = std::min(start + n - 1, s_.maxColour) - start + 1;
  std::vector<int> triples(ops.begin() + 1, ops.begin() + 1 + 3 * m);
  target_.setColours(start, triples, m);
}

void RasterInterpreter::saveRestore(int value) {
  auto& v = s_.saved;
  // Any value other than 1 restores. An open clears the saved set, so a restore before the first
  // save brings back zeros.
  if (value == 1) {
    v = {s_.current[0],
         s_.current[1],
         s_.textB,
         static_cast<float>(s_.lineType),
         static_cast<float>(s_.lineWidth),
         static_cast<float>(s_.colour),
         static_cast<float>(s_.markerScale),
         static_cast<float>(s_.font),
         static_cast<float>(s_.national)};
    return;
  }
  // Draws the pending line before its attributes and position are replaced.
  if (s_.count >= 2) drawBuffer();
  s_.current = {v[0], v[1]};
  s_.textB = v[2];
  s_.lineType = static_cast<int>(v[3]);
  s_.lineWidth = static_cast<int>(v[4]);
  s_.colour = static_cast<int>(v[5]);
  s_.markerScale = static_cast<int>(v[6]);
  s_.font = static_cast<int>(v[7]);
  s_.national = static_cast<int>(v[8]);
  s_.penState = 2;
  drawn();
  afterRestore();
}

}  // namespace liskavor
