// The HP-GL/2 plot-file driver.
#include "graphics/drivers/hpgl/drvhp2.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/drivers/hpgl/hpglnum.h"
#include "graphics/drvblock.h"
#include "graphics/vorp.h"

namespace liskavor {

namespace {

// One state serves every function here. Its members without "written" in the name mostly hold what
// the picture code asked for, and the written ones hold what the plotter was last told, so an
// instruction goes out only on a difference. A value of -1 in a written member forces the next
// write.
Hp2State gHp2;

constexpr int kEsc = 27;
constexpr int kLabelEnd = 7;  // the label terminator set with DT
constexpr float kNominalWidth = 0.2f;  // mm
constexpr float kRoundWidth = 0.36f;   // mm: the least width that shows round dots

// The index is the pen number. Modes 1 and 3 send the table with PC at open, mode 0 turns it into
// grey shades, and mode 2 skips it.
constexpr std::array<std::array<int, 3>, 8> kDefaultPens = {
    {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}}};
// HP-GL/2 symbol set of each national character set.
constexpr std::array<int, 12> kSymbolSet = {0, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19};
struct Font {
  int typeface, weight, posture;
};
constexpr std::array<Font, 8> kFonts = {{{48, 0, 0}, {52, 0, 0}, {5, 0, 0}, {5, 0, 1}, {52, 3, 0}, {101, 0, 0}, {5, 3, 0}, {3, 0, 0}}};
// Line-type pattern numbers for the units digits 3-9 of a pen code.
constexpr std::array<int, 7> kPattern = {1, 2, 5, 3, 4, 6, 8};
constexpr std::array<int, 7> kShadeLevel = {2, 5, 15, 30, 40, 60, 90};

// Marker strokes on a 5 x 5 grid: (gx, gy) pairs, {-1, -1} starts a new
// stroke.
struct GridPoint {
  int gx, gy;
};
// marker() tests only gx for a negative value, so no real grid point may have one.
constexpr GridPoint kBreak{-1, -1};
constexpr GridPoint kMarker0[] = {{1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}};
constexpr GridPoint kMarker1[] = {{0, 0}, {4, 0}, {2, 4}, {0, 0}};
constexpr GridPoint kMarker2[] = {{2, 0}, {4, 4}, {0, 4}, {2, 0}};
constexpr GridPoint kMarker3[] = {{2, 0}, {2, 4}, kBreak, {0, 2}, {4, 2}};
constexpr GridPoint kMarker4[] = {{0, 0}, {4, 4}, kBreak, {0, 4}, {4, 0}};
constexpr GridPoint kMarker5[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
constexpr GridPoint kMarker6[] = {{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}};
constexpr GridPoint kMarker7[] = {{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}};
constexpr GridPoint kMarker8[] = {{2, 0}, {2, 4}, kBreak, {0, 2}, {4, 2}, kBreak, {0, 0}, {4, 4}, kBreak, {0, 4}, {4, 0}};
constexpr std::span<const GridPoint> kMarkers[] = {kMarker0, kMarker1, kMarker2, kMarker3, kMarker4,
                                                   kMarker5, kMarker6, kMarker7, kMarker8};

// The weights add up to 100, so the result stays in 0-100 percent of black: white gives 0, black
// 100, and pure red 100 - 30 = 70.
int shadeOf(int r, int g, int b) {
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  return 100 - (30 * r + 59 * g + 11 * b) / 255;
}

// A plotter coordinate from a real: truncated, and held where an HP-GL
// number field ends (a window of zero size maps everything far away).
long long units(float v) {
  // A NaN passes through clamp unchanged, and converting it to an integer is undefined, so it is
  // caught first.
  if (std::isnan(v)) return 0;
  return static_cast<long long>(std::clamp(v, -99999999.0f, 99999999.0f));
}

// ---- Output --------------------------------------------------------------

void put(int c) { gHp2.out.put(c); }
void text(std::string_view t) {
  // The cast keeps bytes above 127 positive on platforms where char is signed.
  for (const char c : t) put(static_cast<unsigned char>(c));
}
void escape(std::string_view t) {
  put(kEsc);
  text(t);
}
void integer(long long v) { text(hpglIntText(v)); }
void real(double v) { text(hpglRealText(v)); }
void flush() { gHp2.out.flush(); }

// Ends an open PE instruction.
void closePe() {
  // Inside PE, characters are read as encoded coordinates, so the mnemonic of a following
  // instruction would be taken as data unless the semicolon comes first.
  if (!gHp2.peOpen) return;
  put(';');
  gHp2.peOpen = false;
}

// ---- Coordinates ---------------------------------------------------------

void computeScale() {
  // The mapping is x * sx + ox. With a viewport extent of 1 at origin 0, m = 7800 and a window
  // extent of 100 starting at 10, sx is 78 and ox is -780, so x = 10 lands on 0 and x = 110 on
  // 7800. The offsets use the scales, so those come first.
  Hp2State& s = gHp2;
  const float m = static_cast<float>(s.m);
  s.sx = s.viewport[0] * m / s.window[0];
  s.sy = s.viewport[2] * m / s.window[2];
  s.ox = s.viewport[1] * m - s.window[1] * s.sx;
  s.oy = s.viewport[3] * m - s.window[3] * s.sy;
  s.scaleValid = true;
}

// Writes position P: absolutely when the absolute flag is set, else as a
// polyline-encoded displacement from the last position written (nothing
// when it has not moved). Without PEN the displacement is a pen-up move
// followed by the pair 0, 0 with the pen down: a dot.
void position(std::array<long long, 2> p, bool pen) {
  Hp2State& s = gHp2;
  // This branch ignores PEN and leaves the pen up. Callers use it to place the start of a stroke,
  // and the next call then draws relative to that point.
  if (s.absolute) {
    closePe();
    if (s.penDown) {
      text("PU");
      s.penDown = false;
    }
    text(hpglIntPair("PA", p[0], p[1]));
    s.absolute = false;
  } else if (p != s.last) {
    // The PE stays open from call to call, so a whole polyline becomes one instruction. Whoever
    // writes another instruction has to close it.
    if (!s.peOpen) {
      text("PE7");
      s.peOpen = true;
    }
    if (!pen) put('<');
    text(hp2PeText(p[0] - s.last[0]));
    text(hp2PeText(p[1] - s.last[1]));
    if (!pen) text("__");
    s.penDown = true;
  }
  // Displacements are taken between truncated positions, not between the reals, so rounding errors
  // do not add up along a polyline.
  s.last = p;
}

std::array<long long, 2> unitsOf(const std::array<float, 2>& p) { return {units(p[0]), units(p[1])}; }

// ---- Attributes ----------------------------------------------------------

void setPen(int pen) {
  Hp2State& s = gHp2;
  s.pen = pen;
  // The flag is only raised here, not cleared on a match, because another attribute may still be
  // waiting. Nothing is written until something is drawn.
  if (s.pen != s.writtenPen) s.attrPending = true;
}

void setLineType(int type) {
  Hp2State& s = gHp2;
  s.lineType = type;
  if (s.lineType != s.writtenType) s.attrPending = true;
}

void writeAttributes() {
  Hp2State& s = gHp2;
  // Cleared before the work, because a raised width sets it again at the end.
  s.attrPending = false;
  if (s.pen != s.writtenPen) {
    closePe();
    text("SP");
    integer(s.pen);
    s.writtenPen = s.pen;
  }
  float width = s.width;
  bool raised = false;
  // The dash factor counts as well as the type, since a pattern length in millimetres is derived
  // from it.
  if (s.lineType != s.writtenType || s.dash != s.writtenDash) {
    closePe();
    // The units digit picks the pattern, the tens digit a length in percent, and a code of 100 or
    // more adds a minus sign. Type 134 has t = 4 and q = 13: a minus, pattern 2, length 3, mode 0.
    // Type 5 has q = 0 and so takes 5 mm times the dash factor, mode 1.
    const int t = s.lineType % 10;
    const int q = s.lineType / 10;
    const int writtenT = s.writtenType < 0 ? -1 : s.writtenType % 10;
    if (t == 2 || t == 3) {
      // Round line ends, so that a dot pattern shows dots.
      text("LA1,4");
      if (width < kRoundWidth) {
        width = kRoundWidth;
        raised = true;
      }
    } else if (writtenT == 2 || writtenT == 3) {
      // LA without parameters restores the default line ends, which is needed only when the type
      // last written had asked for round ones.
      text("LA");
    }
    text("LT");
    // Types whose units digit is below 3 send a bare LT, a solid line. From here t is 3 to 9,
    // which matches the seven entries of kPattern.
    if (t >= 3) {
      if (q >= 10) put('-');
      const int pattern = kPattern[static_cast<std::size_t>(t - 3)];
      integer(pattern);
      put(',');
      float length = 0;
      int modeDigit = 0;
      if (q % 10 != 0) {
        length = static_cast<float>(q % 10);  // percent of the diagonal
      } else {
        length = 5.0f * s.dash;  // millimetres
        modeDigit = 1;
      }
      if (t == 3) length /= 2.0f;
      if (pattern == 6 || pattern == 8) length *= 2.0f;
      real(length);
      put(',');
      integer(modeDigit);
    }
    s.writtenType = s.lineType;
    s.writtenDash = s.dash;
  }
  // The comparison uses the width after any raise, so a dotted stretch following another at the
  // same raised width does not repeat PW.
  if (width != s.writtenWidth) {
    closePe();
    text("PW");
    real(width);
    s.writtenWidth = width;
  }
  // A raised width is for this stretch only: the requested one is written
  // at the next run.
  if (raised) s.attrPending = true;
}

void attributesIfPending() {
  if (gHp2.attrPending) writeAttributes();
}

// ---- Drawing -------------------------------------------------------------

void move(const std::array<float, 2>& p) {
  Hp2State& s = gHp2;
  s.cur = p;
  s.pend = p;
  // Outside a polygon a move is only remembered. Several moves in a row therefore cost nothing,
  // and the next draw, marker, arc or label writes the last one.
  if (s.fillType == 0) {
    s.movePending = 2;
    return;
  }
  // The first vertex of a polygon.
  s.absolute = true;
  // The position goes out before PM because the pen position at that moment becomes the first
  // vertex. The absolute branch also closes an open PE, so PM is not read as coordinates.
  position(unitsOf(p), false);
  text("PM");
  s.movePending = 0;
}

void draw(const std::array<float, 2>& p) {
  Hp2State& s = gHp2;
  attributesIfPending();
  // A type-2 line shows a round dot at each point it reaches.
  const bool dots = s.lineType == 2;
  // For type 2 the pending start is skipped: each point reached is written as a pen-up move and a
  // dot, with no stroke between points.
  if (s.movePending != 0 && !dots) position(unitsOf(s.pend), false);
  position(unitsOf(p), !dots);
  s.movePending = 0;
  s.cur = p;
}

void marker(int type) {
  Hp2State& s = gHp2;
  if (type > 8) type = 0;
  // Markers are drawn with solid strokes. The caller's type is put back afterwards and becomes
  // pending again if it differs.
  const int keep = s.lineType;
  setLineType(1);
  attributesIfPending();
  const long long d = units(s.markerSize);
  const std::array<long long, 2> at = unitsOf(s.pend);
  bool first = true;
  for (const GridPoint& g : kMarkers[static_cast<std::size_t>(type)]) {
    if (g.gx < 0) {
      first = true;
      continue;
    }
    // The grid is centred on the pending point. With d = 80 a grid step is 20 units, so gx 0 to 4
    // gives offsets of -40 to +40. The divisions are whole, so d = 83 gives -41 to +39.
    position({at[0] + (d / 4) * g.gx - d / 2, at[1] + (d / 4) * g.gy - d / 2}, !first);
    first = false;
  }
  setLineType(keep);
  // The pen now rests on the last marker stroke, so a line that follows must first go back to the
  // pending point.
  s.movePending = 2;
}

void arc(int direction) {
  Hp2State& s = gHp2;
  attributesIfPending();
  closePe();
  // The start is written absolutely, which leaves the pen up, hence the PD that follows.
  if (s.movePending != 0) {
    s.absolute = true;
    position(unitsOf(s.pend), false);
  }
  if (!s.penDown) {
    text("PD");
    s.penDown = true;
  }
  // (h, l) runs from the current point to the end point p5, and (u, w) to the centre p9. An end
  // within one unit of the start on both axes is taken as a full circle.
  float h = s.p5[0] - s.cur[0];
  float l = s.p5[1] - s.cur[1];
  if (std::fabs(h) < 1 && std::fabs(l) < 1) h = l = 0;
  float u = s.p9[0] - s.cur[0];
  float w = s.p9[1] - s.cur[1];
  if (std::fabs(u) < 1) u = 0;
  if (std::fabs(w) < 1) w = 0;
  // A centre that coincides with the start gives no radius, so no arc is written. The test also
  // keeps the divisor of the chord step above zero.
  if (std::fabs(u) >= 1 || std::fabs(w) >= 1) {
    const double cross = static_cast<double>(h) * w - static_cast<double>(l) * u;
    const double dot = static_cast<double>(h) * u + static_cast<double>(l) * w;
    const double o = dot == 0 ? -90.0 : std::atan2(cross, dot) * 57.29577951308232;
    // The angle between chord and radius is 90 degrees less half the sweep. From (100, 0) to (0,
    // 100) around (0, 0), cross and dot are both 10000, so o = 45 and the sweep is 90; direction 1
    // makes it -270. A full circle has dot = 0, so o = -90 and the sweep is 360, which is kept for
    // either direction.
    double sweep = (90.0 - o) * 2.0;
    if (direction == 1 && sweep != 360.0) sweep -= 360.0;
    // Large arcs get finer chords: up to a radius of 1600 units the step is 5 degrees, and at 4000
    // it is 2.
    const double chord = std::min(5.0, 8000.0 / std::hypot(static_cast<double>(u), static_cast<double>(w)));
    text(hpglIntPair("AA", units(s.p9[0]), units(s.p9[1])));
    put(',');
    real(sweep);
    put(',');
    real(chord);
    put(';');
  }
  s.cur = s.p5;
  s.pend = s.p5;
  // The next displacement is measured from the arc's end, and with no move pending a following
  // draw continues from there.
  s.last = unitsOf(s.p5);
  s.movePending = 0;
}

// A label of N codes (two per operand word, the first in bits 8-15).
void label(std::span<const int> codes) {
  Hp2State& s = gHp2;
  const int n = static_cast<int>(codes.size());
  attributesIfPending();
  closePe();
  // The value 1, left by a previous label, is not positioned here: the new label carries on from
  // the plotter's own text position. A draw treats 1 and 2 alike and goes to the pending point.
  if (s.movePending == 2) {
    s.absolute = true;
    position(unitsOf(s.pend), false);
  }
  const std::size_t set = static_cast<std::size_t>(s.national >= 0 && s.national < 12 ? s.national : 0);
  const Font& font = kFonts[static_cast<std::size_t>(s.fontSlot)];
  const std::array<int, 4> wanted = {kSymbolSet[set], font.typeface, font.weight, font.posture};
  // The spacing sent below is not part of the comparison, but it differs only for slot 7, whose
  // typeface number no other slot shares.
  if (wanted != s.writtenFont) {
    text("SD1,");
    integer(wanted[0]);
    text(",2,");
    integer(s.fontSlot == 7 ? 0 : 1);
    text(",5,");
    integer(font.posture);
    text(",6,");
    integer(font.weight);
    text(",7,");
    integer(font.typeface);
    text("SS");
    s.writtenFont = wanted;
  }
  const float dx = s.p5[0] - s.cur[0];
  const float dy = s.p5[1] - s.cur[1];
  const float len = std::hypot(dx, dy);
  // A baseline shorter than a plotter unit, or no characters, shows
  // nothing: its sizes and direction are not defined.
  if (len >= 1 && n > 0) {
    // p9 gives the up direction of the text. The cross product c divided by the baseline length is
    // the height of p9 above the baseline.
    const float ux = s.p9[0] - s.cur[0];
    const float uy = s.p9[1] - s.cur[1];
    const float c = dx * uy - dy * ux;
    // There are 400 plotter units to the centimetre that SI expects. A baseline of 4000 units for
    // 10 characters with width factor 0.7 gives 0.7 cm; p9 at 800 units above it with height
    // factor 0.5 gives 1 cm.
    const float cw = s.widthFactor * len / static_cast<float>(n) / 400.0f;
    const float ch = std::fabs(c / len) * s.heightFactor / 400.0f;
    if (std::fabs(cw - s.writtenCharW) > 0.0005f || std::fabs(ch - s.writtenCharH) > 0.0005f) {
      text(hpglRealPair("SI", cw, ch));
      s.writtenCharW = cw;
      s.writtenCharH = ch;
    }
    const float big = std::max(std::fabs(dx), std::fabs(dy));
    // Long baselines are scaled so that the larger component is 127: (4000, 1000) becomes (127,
    // 31.75). The ratio, and so the direction, is unchanged.
    const float k = big > 127.0f ? 127.0f / big : 1.0f;
    const float run = dx * k;
    const float rise = dy * k;
    if (std::fabs(run - s.writtenRun) > 1 || std::fabs(rise - s.writtenRise) > 1) {
      text(hpglRealPair("DI", run, rise));
      s.writtenRun = run;
      s.writtenRise = rise;
    }
    if (s.widthFactor != 0) {
      // A width factor of 0.7 needs no extra space, and 0.5 gives 0.4. Zero is excluded because it
      // is the divisor.
      const float e = (0.7f - s.widthFactor) / s.widthFactor;
      if (std::fabs(e - s.writtenSpace) > 0.0005f) {
        text("ES");
        real(e);
        s.writtenSpace = e;
      }
    }
    // This is the tangent of the lean away from the perpendicular: a baseline along x with p9 at
    // (200, 800) gives 0.25. When p9 lies on the baseline, c is 0 and the text stays upright.
    const float slant = c == 0 ? 0.0f : (dx * ux + dy * uy) / c;
    if (slant != s.writtenSlant) {
      text("SL");
      // Below 0.01 a bare SL goes out, which turns the slant off.
      if (std::fabs(slant) >= 0.01f) real(slant);
      s.writtenSlant = slant;
    }
    // A label is never split across two writes when it fits the buffer.
    if (n + s.out.fill() + 6 >= s.out.capacity()) flush();
    text("LB");
    // Control codes could end the label early or carry instructions of
    // their own: they are left out.
    for (const int code : codes) {
      // Codes are cut to seven bits before the test, so 193 prints as 65, the letter A.
      const int ch7 = code & 0x7F;
      if (ch7 >= 32 && ch7 != 127) put(ch7);
    }
    put(kLabelEnd);
  }
  s.cur = s.p5;
  s.pend = s.p5;
  // Set even when nothing was printed, so that the following output starts from p5 or, for another
  // label, from the text position.
  s.movePending = 1;
  s.absolute = true;
}

// ---- Fills ---------------------------------------------------------------

void fillMode(int v) {
  Hp2State& s = gHp2;
  // The same command opens and closes a fill: the first call picks the fill, move() then starts
  // the polygon, and the next call lands here.
  if (s.fillType != 0) {
    // Any value ends the polygon: close it and fill it.
    closePe();
    text("PM2FP");
    s.absolute = true;
    s.movePending = 2;
    s.fillType = 0;
    // A fill of 128 or above borrowed another pen. Its return stays pending until the next output
    // that needs attributes.
    if (s.savedPen >= 0) {
      setPen(s.savedPen);
      s.savedPen = -1;
    }
    return;
  }
  if (v == 0 || s.mode == 2) return;
  int type = 0;
  int parameter = 0;
  if (v == 1) {
    // With a single pen, colour is shown as grey: the shade index chosen along with the pen looks
    // up a percentage.
    if (s.mode == 0 && s.pen > 0) {
      type = 10;
      parameter = s.shading[static_cast<std::size_t>(std::clamp(s.shade, 0, 255))];
    } else {
      type = 1;
    }
  } else if (v >= 3 && v <= 10) {
    type = 11;
    // The raster fills number from 1, matching the index - 2 that rasterFill() writes, so fill 3
    // uses the pattern defined with index 3.
    parameter = v - 2;
  } else if (v >= 128) {
    if (v - 127 > s.maxFill) return;
    type = 10;
    // Seven shade levels per pen: v = 144 is offset 16, which gives level 2, or 15 percent, and
    // pen 3.
    parameter = kShadeLevel[static_cast<std::size_t>((v - 128) % 7)];
    s.savedPen = s.pen;
    setPen((v - 128) / 7 + 1);
  } else {
    return;
  }
  s.fillType = type;
  setLineType(1);
  // Attributes go out now because the polygon is opened by the next move, which writes none.
  attributesIfPending();
  closePe();
  // Type and parameter are packed into one number, 10 with 30 as 1030. Shading ends at 1100 and
  // raster fills begin at 1101, so the two do not collide.
  if (type * 100 + parameter != s.writtenFill) {
    text("FT");
    integer(type);
    if (type == 10 || type == 11) {
      put(',');
      integer(parameter);
    }
    s.writtenFill = type * 100 + parameter;
  }
}

void rasterFill(std::span<const std::int32_t> ops) {
  Hp2State& s = gHp2;
  if (ops.size() < 3) return;
  const int index = ops[0] & 0xFF;
  if (index > 10) return;
  closePe();
  // A pattern may span several blocks. Only the first writes the header; later ones append their
  // pen numbers, and their words 1 and 2 are passed over.
  if (!s.rasterDefining) {
    text("RF");
    integer(index - 2);
    put(',');
    integer(std::min(ops[1], 64));
    put(',');
    integer(std::min(ops[2], 64));
    s.rasterDefining = true;
  }
  for (std::size_t k = 3; k < ops.size(); ++k) {
    put(',');
    integer(ops[k] > s.pens ? 1 : ops[k]);
  }
  // An index word of 256 or more says that another block follows, so RF is left open.
  if (ops[0] < 256) {
    put(';');
    s.rasterDefining = false;
  }
}

void colourEntries(std::span<const std::int32_t> ops) {
  Hp2State& s = gHp2;
  if (ops.empty() || s.mode == 2) return;
  const int first = ops[0];
  // Only complete triples count; leftover words are ignored.
  const int count = static_cast<int>((ops.size() - 1) / 3);
  // The first index is any word of the picture code: one beyond the table
  // defines nothing (and must not reach the sum below, which would
  // overflow).
  const int limit = s.mode == 0 ? 255 : s.pens;
  if (first < 0 || first > limit) return;
  // Entries past the table are dropped: first = 254 with five triples defines 254 and 255.
  const int last = std::min(first + count - 1, limit);
  for (int i = first; i <= last; ++i) {
    const std::size_t k = 1 + 3 * static_cast<std::size_t>(i - first);
    const int r = ops[k], g = ops[k + 1], b = ops[k + 2];
    if (s.mode == 0) {
      s.shading[static_cast<std::size_t>(i)] = shadeOf(r, g, b);
      continue;
    }
    text("PC");
    integer(i);
    put(',');
    integer(r);
    put(',');
    integer(g);
    put(',');
    integer(b);
  }
}

// ---- Pages and pictures --------------------------------------------------

void beginPicture() {
  Hp2State& s = gHp2;
  if (!s.scaleValid) computeScale();
  s.dash = 1.0f;
  s.lineType = 1;
  s.pen = 1;
  s.shade = 1;
  s.width = kNominalWidth;
  // The defaults above are only requests. writeAttributes() compares them with what was last sent,
  // so unchanged ones are not repeated.
  s.attrPending = true;
  s.absolute = true;
}

void endPicture() {
  Hp2State& s = gHp2;
  closePe();
  if (s.penDown) {
    text("PU;");
    s.penDown = false;
  }
  flush();
}

void pageEnd(int v) {
  Hp2State& s = gHp2;
  if (s.pcl) {
    // A PE left open would swallow what the next page begins with.
    closePe();
    escape("%0A");
    // Values above 254 reset the printer. Otherwise a form feed ejects the page and the printer is
    // switched back to HP-GL/2.
    if (v > 254) {
      escape("E");
    } else {
      put(12);
      escape("%0B");
    }
  } else {
    position({0, 0}, false);
    put(';');
    // The semicolon just written has ended whatever position() left open, so closePe() must not
    // add another.
    s.peOpen = false;
    if (v == 255) text("SP");
    text("PG;");
  }
  put(13);
  put(10);
  // None of these can equal a real request, so the next page sends its pen, fill, line type and
  // width afresh.
  s.writtenPen = -1;
  s.writtenFill = -1;
  s.writtenType = -1;
  s.writtenWidth = -1.0f;
  s.writtenDash = -1.0f;
  s.attrPending = true;
  flush();
}

// ---- Commands ------------------------------------------------------------

void output() {
  Hp2State& s = gHp2;
  VorpDeviceState& d = vorpdev();
  const DrvBlock b = drvBlock(d);
  if (b.count < 1 || !s.open) return;
  const int cls = b.cls;
  const int sub = b.sub;
  const int v = b.value;
  const std::span<const std::int32_t> ops = b.operands;
  auto op = [&](int k) { return b.op(k); };
  auto opReal = [&](int k) { return b.real(k); };
  switch (cls) {
    case 4:
      if (sub == 6) {
        s.markerSize = opReal(1) * static_cast<float>(s.m);
        // Written as a negated comparison so that a NaN falls back to 80 as well.
        if (!(s.markerSize >= 5.0f)) s.markerSize = 80.0f;
      } else if (sub == 7) {
        s.widthFactor = opReal(1);
        s.heightFactor = opReal(2);
      } else if (sub == 8 || sub == 9) {
        s.viewport = {opReal(1), opReal(2), opReal(3), opReal(4)};
        s.scaleValid = false;
      } else if (sub == 10 || sub == 11) {
        s.window = {opReal(1), opReal(2), opReal(3), opReal(4)};
        computeScale();
      }
      return;
    case 5: {
      // A viewport word takes effect at the next picture or window.
      const std::array<float, 2> p = {opReal(1) * s.sx + s.ox, opReal(2) * s.sy + s.oy};
      if (sub <= 2) move(p);
      else if (sub == 3) draw(p);
      else if (sub == 5) s.p5 = p;
      else if (sub == 9) s.p9 = p;
      return;
    }
    case 7:
      if (sub == 1) {
        // The vector is named because label() receives only a view of it.
        const std::vector<int> codes = b.textCodes();
        label(codes);
      }
      return;
    case 8:
      switch (sub) {
        case 0: marker(v == 8 ? 8 : v > 8 ? 0 : v); return;
        case 1: {
          const int t = v % 10;
          // Forgetting the written type makes the next output send LA and LT again, even if type 2
          // was already set.
          if (t == 2) s.writtenType = -1;
          s.lineType = t > 2 ? v : t;
          if (s.writtenType != t) s.attrPending = true;
          return;
        }
        case 4: pageEnd(v); return;
        case 8:
        case 9: arc(v); return;
        case 11: fillMode(v); return;
        case 12: s.national = v; return;
        case 13: s.fontSlot = v >= 8 ? 0 : v; return;
        default: return;
      }
    case 10:
      // The cast keeps the sign, so a word with its top bit set ends the picture too, as does one
      // with nothing above its low four bits.
      if (static_cast<std::int32_t>(b.word) >> 4 <= 0) endPicture();
      else beginPicture();
      return;
    case 11:
      if (sub == 0) {
        // One operand sets both pen and shade, under separate limits. In mode 0, operand 40
        // becomes pen 1 with shade 40, which fillMode() then uses.
        setPen(op(1) > s.pens ? 1 : op(1));
        s.shade = op(1) > s.maxShade ? 1 : op(1);
      } else if (sub == 1) {
        colourEntries(ops);
      } else if (sub == 2 && s.mode != 2) {
        rasterFill(ops);
      }
      return;
    case 12:
      if (sub == 2) {
        // The value counts tenths of the nominal width: 10 gives 0.2 mm, 50 gives 1 mm, and from
        // 250 on the width stays at 5 mm.
        s.width = v == 0 ? kNominalWidth : std::min(kNominalWidth * static_cast<float>(v) / 10.0f, 5.0f);
        if (s.width != s.writtenWidth) s.attrPending = true;
      } else if (sub == 3) {
        s.dash = v == 0 ? 1.0f : static_cast<float>(v) / 10.0f;
        if (s.dash != s.writtenDash) s.attrPending = true;
      }
      return;
    default:
      return;
  }
}

void openDevice() {
  Hp2State& s = gHp2;
  VorpDeviceState& d = vorpdev();
  const auto opt = [&](int k) { return d.ctl[static_cast<std::size_t>(6 + k)]; };
  // Everything from an earlier open is dropped first; the settings below rely on the defaults of a
  // fresh state.
  s = Hp2State{};
  s.out = DrvStream(kHp2BufferCapacity, std::max({opt(1), 1, d.ctl[1] & 0xFF}));
  s.pcl = opt(3) == 0;
  s.portrait = opt(8) > 0;
  s.mode = opt(5) >= 0 && opt(5) <= 3 ? opt(5) : 0;
  s.pens = s.mode == 0 ? 1 : s.mode == 2 ? 7 : 255;
  s.maxShade = 255;
  s.maxFill = s.mode == 0 ? 7 : s.mode == 2 ? 0 : 49;
  s.national = d.ctl[3] & 0xFF;
  const bool narrow = s.mode == 2;
  switch (opt(4)) {
    case 10: s.areaX = 46080; s.areaY = 33200; break;
    case 1: s.areaX = 32160; s.areaY = 22280; break;
    case 2: s.areaX = 23320; s.areaY = 15320; break;
    case 3: s.areaX = narrow ? 15320 : 16000; s.areaY = narrow ? 11440 : 11200; break;
    default: s.areaX = narrow ? 10440 : 11200; s.areaY = 7800; break;
  }
  if (opt(6) > 0 && opt(7) > 0) {
    // A paper of 15 mm or less leaves no plot area: one unit, not none.
    const auto area = [](int mm) { return static_cast<int>(std::clamp(40LL * mm - 600, 1LL, 99999999LL)); };
    s.areaX = area(opt(6));
    s.areaY = area(opt(7));
  }
  // The shorter side is the unit for viewports and marker sizes. Both sides are at least 1, so
  // dividing by it is valid.
  s.m = std::min(s.areaX, s.areaY);
  // Every shade starts as full black. In mode 0 the first eight are then replaced from the default
  // pens.
  for (std::size_t i = 0; i < s.shading.size(); ++i) s.shading[i] = shadeOf(0, 0, 0);
  d.ctl[4] = 0;
  d.ctl[5] = 0;
  d.ctl[6] = s.mode == 2 ? 1 : 1033;
  s.open = true;

  if (s.pcl) {
    const double m = s.m;
    const double across = (s.portrait ? s.areaY : s.areaX) / m;
    const double up = (s.portrait ? s.areaX : s.areaY) / m;
    // For a ratio of 1 and m = 7800 this is 5530 + 180 = 5710.
    const auto frame = [&](double k) { return static_cast<long long>(m * k * 0.709 + 0.5) + 180; };
    escape("E");
    escape("&l26a");
    text(s.portrait ? "0" : "1");
    put('o');
    text(opt(2) == 0 ? "1" : "2");
    text("h0E");
    escape("*p0x0Y");
    escape("*c");
    integer(frame(across));
    put('x');
    integer(frame(up));
    text("y0T");
    escape("%0B");
  }
  text("IN");
  // With PCL the orientation was already chosen by the escape sequence above, so the plot is
  // rotated only without it.
  if (!s.pcl && s.portrait) text("RO90;IP;");
  if (s.mode == 1 || s.mode == 3) text("NP256TR0AC;");
  else if (s.mode == 2) text("NP8;");
  else text("TR0AC;");
  text("DT");
  put(kLabelEnd);
  for (std::size_t i = 0; i < kDefaultPens.size() && s.mode != 2; ++i) {
    const auto& c = kDefaultPens[i];
    if (s.mode == 0) {
      s.shading[i] = shadeOf(c[0], c[1], c[2]);
      continue;
    }
    text("PC");
    integer(static_cast<long long>(i));
    for (const int k : c) {
      put(',');
      integer(k);
    }
  }
  flush();
}

void deviceData() {
  Hp2State& s = gHp2;
  VorpDeviceState& d = vorpdev();
  std::array<int, 24> ints{};
  const std::pair<int, int> set[] = {{10, 1},
                                     {12, 1},
                                     {13, 33},
                                     {14, 8},
                                     {15, 1},
                                     {16, s.mode == 2 ? 1 : 3},
                                     {17, s.mode == 0 || s.mode == 3 ? 1 : 0},
                                     {18, s.pens},
                                     {19, s.mode == 2 ? 0 : 1},
                                     {20, 1},
                                     {21, 8}};
  // The item numbers count from 1, the array from 0. Items not listed are answered as 0.
  for (const auto& [k, v] : set) ints[static_cast<std::size_t>(k - 1)] = v;
  // The caller says how many answers it wants, and the clamp keeps the copy inside the array.
  const int ni = std::clamp(d.ctl[1], 0, 24);
  for (int i = 0; i < ni; ++i) d.out[static_cast<std::size_t>(2 + i)] = ints[static_cast<std::size_t>(i)];
  const float m = static_cast<float>(s.m);
  float across = static_cast<float>(s.areaX) / m;
  float up = static_cast<float>(s.areaY) / m;
  if (s.portrait) std::swap(across, up);
  // The fourth value is the shorter side in metres, at 40000 units each: m = 7800 gives 0.195.
  const float reals[] = {across, up, 10000.0f, m / 40000.0f, 1.0f / m, 5.0f};
  const int nr = std::clamp(d.ctl[3], 0, 6);
  for (int i = 0; i < nr; ++i) d.out[static_cast<std::size_t>(82 + i)] = realWord(reals[i]);
}

void escapeCode() {
  Hp2State& s = gHp2;
  VorpDeviceState& d = vorpdev();
  // Pending attributes and an open PE are written out first, so the raw codes start between
  // instructions.
  attributesIfPending();
  closePe();
  if (d.ctl[1] == 2324) {
    const int n = std::clamp(d.ctl[2], 0, kVorpBlockWords - 2);
    for (int i = 0; i < n; ++i) put(d.out[static_cast<std::size_t>(2 + i)]);
    flush();
  }
  // The raw codes may have moved the pen, so the next output states its position absolutely.
  s.movePending = 2;
  s.absolute = true;
}

}  // namespace

Hp2State& hp2com() { return gHp2; }
void hp2Reset() { gHp2 = Hp2State{}; }

void DRVHP2(int operation) {
  Hp2State& s = gHp2;
  VorpDeviceState& d = vorpdev();
  if (operation == kDrvOutput) {
    output();
    // Asked after each output call, so the caller learns of a stream failure through the first
    // word of its block.
    s.out.answerFailure(d.out[0]);
    return;
  }
  if (operation != kDrvControl) return;
  switch (d.ctl[0] & 0x3F) {
    case kCtlOpen & 0x3F:
      openDevice();
      return;
    case kCtlDeviceData & 0x3F:
      deviceData();
      return;
    case kCtlStatus & 0x3F:
      d.ctl[1] = 0;
      return;
    case kCtlUpdate & 0x3F:
      if (s.open) flush();
      return;
    case 73 & 0x3F:
      if (s.open) escapeCode();
      return;
    default:
      return;
  }
}

}  // namespace liskavor
