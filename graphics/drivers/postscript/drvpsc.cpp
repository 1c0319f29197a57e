// The PostScript plot-file driver.
#include "graphics/drivers/postscript/drvpsc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/rtsup.h"
#include "graphics/drvblock.h"
#include "graphics/vorp.h"

namespace liskavor {

namespace {

// Turns picture-code commands from the shared device block into PostScript text. DRVPSC dispatches
// control calls (open, device data, update, escape) and passes picture commands to output(), which
// updates the single PscState gPsc and writes through text(), raw(), integer() and real(). Lines,
// fill outlines and pixel data are gathered or left open in that state, so closePending() has to
// run before output that must not land inside them. Attributes are written only when they differ
// from the last written value, and pageStart() forgets those values. openDevice() must come first:
// it resets the state, writes the header and starts page one, while documentEnd() writes the
// trailer and shuts output off.
PscState gPsc;

// Copied into the first 16 colour entries at open. The first eight must stay in the order of
// kColourBits, because built-in colour fills mix those eight by their bits and not by the current
// colour table.
constexpr std::array<std::array<int, 3>, 16> kDefaultColours = {{{255, 255, 255},
                                                                 {0, 0, 0},
                                                                 {255, 0, 0},
                                                                 {0, 255, 0},
                                                                 {0, 0, 255},
                                                                 {0, 255, 255},
                                                                 {255, 0, 255},
                                                                 {255, 255, 0},
                                                                 {219, 147, 112},
                                                                 {35, 107, 142},
                                                                 {255, 127, 0},
                                                                 {219, 112, 219},
                                                                 {204, 127, 50},
                                                                 {204, 50, 50},
                                                                 {142, 35, 107},
                                                                 {165, 42, 42}}};
// Colour bits (1 red, 2 green, 4 blue) of the eight basic colour indices.
constexpr std::array<int, 8> kColourBits = {7, 0, 1, 2, 4, 6, 5, 3};

// The weights add up to 100, so white gives 25500. Dividing by 25500 yields a grey level from 0 to
// 1, and dividing by 200 yields a 7-bit sample from 0 to 127. Pure red is 30 * 255 = 7650, written
// as 0.3.
int greyOf(const std::array<int, 3>& c) { return 30 * c[0] + 59 * c[1] + 11 * c[2]; }

// ---- Output --------------------------------------------------------------

void writeOut() { gPsc.out.flush(); }

void put(char c) { gPsc.out.put(static_cast<unsigned char>(c)); }

// Driver text: '^' ends the line when the line is not empty.
void text(std::string_view t) {
  PscState& s = gPsc;
  for (const char c : t) {
    if (c == '^') {
      // The column test makes a '^' at the start of a line do nothing, so callers can end a line
      // without knowing whether one has been begun.
      if (s.column > 0) {
        put('\n');
        s.column = 0;
      }
      continue;
    }
    put(c);
    ++s.column;
  }
}

// A text that may hold '^' as a character of its own.
void raw(std::string_view t) {
  for (const char c : t) {
    put(c);
    ++gPsc.column;
  }
}

// The number texts end in a blank, so operands and the operator name after them can be written
// back to back.
void integer(long long v) { raw(pscIntText(v)); }
void real(double v, int d) { raw(pscRealText(v, d)); }
// A number that ends its line: no blank behind it.
void lastInteger(long long v) {
  std::string t = pscIntText(v);
  // Drops the trailing blank that pscIntText puts behind the digits.
  t.pop_back();
  raw(t);
  text("^");
}

// ---- Coordinates and box -------------------------------------------------

void computeScale() {
  PscState& s = gPsc;
  const float u = static_cast<float>(s.unit);
  // A window is held as extent and reference point for x, then the same for y. The offsets make
  // window[1] land on viewport[1] * unit, and likewise for y. A new viewport only clears
  // scaleValid, so the scale is recomputed when the next position needs it, while a new window
  // computes it at once.
  s.sx = s.viewport[0] / s.window[0] * u;
  s.sy = s.viewport[2] / s.window[2] * u;
  s.ox = s.viewport[1] * u - s.window[1] * s.sx;
  s.oy = s.viewport[3] * u - s.window[3] * s.sy;
  s.scaleValid = true;
}

// Extends the box of everything drawn, in plot units, which documentEnd() turns into the bounding
// box.
void grow(float x, float y) {
  PscState& s = gPsc;
  s.bxmin = std::min(s.bxmin, x);
  s.bxmax = std::max(s.bxmax, x);
  s.bymin = std::min(s.bymin, y);
  s.bymax = std::max(s.bymax, y);
}

// Path points are rounded to tenths before they are stored, and paths are written as differences
// with one decimal. The differences therefore add up to the stored points, and rounding errors do
// not build up along a long line.
float tenth(float v) { return std::floor(v * 10.0f + 0.5f) / 10.0f; }

// Reals of the picture code and positions on the page are held to a range
// the writers can print: a window of zero size or an operand that is not a
// number would otherwise reach integer conversions out of their range.
constexpr float kPscLargest = 1.0e6f;
// NaN has to be caught first, because std::clamp would hand it back unchanged. Infinity from a
// zero-size window ends at plus or minus 1.0e6.
float held(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kPscLargest, kPscLargest); }

// ---- Paths ---------------------------------------------------------------

// Writes the buffered polyline (or polygon) with stroke or fill flag S.
void writePoly(bool stroke) {
  // pathState tells how the buffer joins what was written before: 0 or -1 starts a line path, 1
  // continues from the last written point, 2 continues after a jump, 10 starts a polygon and 11
  // continues one. Only the starting states write an absolute point. With stroke set, the path is
  // finished and the state falls back to -1; otherwise it stays open and its points are added to
  // openCount.
  PscState& s = gPsc;
  std::vector<std::array<float, 2>>& p = s.poly;
  const std::size_t n = p.size();
  if (n < 2) return;
  // Applies to a solid two-point line with cap 0 that is not joined to an earlier segment. When it
  // is shorter than the line is wide, it is lengthened to about the line width.
  if (s.lineType == 1 && n == 2 && s.cap == 0 && (s.pathState == 0 || s.pathState == 2)) {
    const float w = s.width;
    float dx = p[1][0] - p[0][0];
    float dy = p[1][1] - p[0][1];
    if (std::fabs(dx) < 0.09f && std::fabs(dy) < 0.09f) {
      // A dot becomes a short horizontal stroke as long as the line width.
      p[0][0] -= std::trunc(5.0f * w) / 10.0f;
      // With a width of 1.5 the start moves left by trunc(7.5) / 10 = 0.7 and the end lies 1.5 to
      // its right.
      p[1] = {p[0][0] + std::trunc(10.0f * w) / 10.0f, p[0][1]};
    } else {
      const float len = std::hypot(dx, dy);
      if (len < w) {
        // Both ends move outwards by half the missing length. For width 6 and length 2, k is 1, so
        // each end moves by 2 and the line becomes 6 long.
        const float k = (w - len) / 2.0f / len;
        const float ex = std::trunc(dx * k * 10.0f) / 10.0f;
        const float ey = std::trunc(dy * k * 10.0f) / 10.0f;
        p[0] = {p[0][0] - ex, p[0][1] - ey};
        p[1] = {p[1][0] + ex, p[1][1] + ey};
      }
    }
  }
  if (s.pathState == 0 || s.pathState == 10 || s.pathState == -1) {
    real(p[0][0], 1);
    real(p[0][1], 1);
    text("VpS^");
  }
  if (s.lineType != 2 || s.pathState >= 10) integer(stroke ? 1 : 0);
  // Segments are written last to first, which leaves the first one on top of PostScript's operand
  // stack. The points (0,0), (10,0), (10,5), stroked as a new solid line, give "0 0 VpS" and then
  // "1 0 5 10 0 2 VpV".
  for (std::size_t i = n - 1; i >= 1; --i) {
    real(p[i][0] - p[i - 1][0], 1);
    real(p[i][1] - p[i - 1][1], 1);
    if (s.column > 63) text("^");
  }
  integer(static_cast<long long>(n - 1));
  if (s.pathState == 2) {
    if (s.column > 60) text("^");
    // The jump is measured from the end of the previous piece, so lastEnd must be updated after
    // each piece, including one whose end was moved by the lengthening above.
    real(p[0][0] - s.lastEnd[0], 1);
    real(p[0][1] - s.lastEnd[1], 1);
    text("VpR^");
  } else if (s.pathState >= 10) {
    text("VpP^");
  } else if (s.lineType == 2) {
    text("Vp2^");
  } else {
    text("VpV^");
  }
  s.lastEnd = p[n - 1];
  if (stroke) {
    s.pathState = -1;
    s.openCount = 0;
    s.newStart = 2;
  } else {
    s.openCount += static_cast<int>(n);
  }
}

// Finishes whatever is in progress: a buffered line is written and stroked, otherwise a path left
// open by an arc is ended, otherwise open pixel output. A single buffered point is dropped, since
// it draws nothing. Calling it with nothing pending writes nothing.
void closePending() {
  PscState& s = gPsc;
  if (s.poly.size() >= 2) {
    writePoly(true);
  } else if (s.pathOpen) {
    text("VpE^");
    s.pathOpen = false;
    s.newStart = 2;
  } else if (s.pixelOpen) {
    text("PxE^");
    s.pixelOpen = false;
    s.imageOpen = false;
  }
  s.poly.clear();
}

// ---- Attributes ----------------------------------------------------------

void writeColour(bool force) {
  PscState& s = gPsc;
  // The force flag is for a change of the colour table, where the index stays the same but the
  // colour behind it may not.
  if (!force && s.colourIndex == s.writtenColour) return;
  // Pending lines must reach the file before the new colour does, or they would be painted in it.
  closePending();
  const std::size_t i = static_cast<std::size_t>(std::clamp(s.colourIndex, 0, 255));
  if (s.colour) {
    for (int c = 0; c < 3; ++c) real(s.rgb[i][static_cast<std::size_t>(c)] / 255.0, 2);
    text("RGB^");
  } else {
    real(s.grey[i] / 25500.0, 3);
    text("Gv^");
  }
  s.writtenColour = s.colourIndex;
}

// Only these types depend on the dash length, so a changed length causes no output for the others.
bool dashed(int type) { return type >= 3 && type <= 9; }

void writeLineType() {
  PscState& s = gPsc;
  if (s.lineType == s.writtenType && (!dashed(s.lineType) || s.dash == s.writtenDash)) return;
  closePending();
  // Type 2 lines are drawn with cap 1. The chosen cap is put back when the type changes from 2 to
  // another one, and neither step is needed if the chosen cap is already 1.
  if (s.cap != 1 && s.lineType != s.writtenType) {
    if (s.lineType == 2) text("1 SlC^");
    else if (s.writtenType == 2) {
      integer(s.cap);
      text("SlC^");
    }
  }
  if (dashed(s.lineType)) {
    // Type 6 borrows pattern 4 at half the unit length. At dash length 1 it writes "4 15 Ldef",
    // while type 4 writes "4 30 Ldef".
    integer(s.lineType == 6 ? 4 : s.lineType);
    integer(static_cast<long long>(s.dash * (s.lineType == 6 ? 15.0f : 30.0f) + 0.5f));
    text("Ldef^");
  } else if (dashed(s.writtenType)) {
    text("Lt1^");
  }
  s.writtenType = s.lineType;
  s.writtenDash = s.dash;
}

void writeWidth(bool anyChange) {
  PscState& s = gPsc;
  const float diff = std::fabs(s.width - s.writtenWidth);
  // Without anyChange, steps of up to 0.1 are ignored. The comparison is with the last written
  // width, not the last requested one, so a series of small steps is written once their sum passes
  // 0.1.
  if (anyChange ? diff == 0.0f : diff <= 0.1f) return;
  closePending();
  real(s.width, 2);
  text("SlW^");
  s.writtenWidth = s.width;
}

// ---- Pages ---------------------------------------------------------------

void pageStart() {
  PscState& s = gPsc;
  ++s.pages;
  text("%%Page: ? ");
  lastInteger(s.pages);
  text("PgSta^");
  integer(s.cap);
  text("SlC ");
  integer(s.join);
  text("SlJ ");
  real(s.miter, 3);
  text("SmL^");
  // These values cannot match a real attribute, so the next write of colour, type or width on the
  // new page is not skipped. Patterns and fonts are likewise sent again at their next use. Cap,
  // join and miter are written above because no later check would repeat them.
  s.writtenColour = -1;
  s.writtenType = -1;
  s.writtenWidth = -1.0f;
  s.writtenDash = -1.0f;
  for (PscUserPattern& u : s.patterns) u.sent = false;
  s.fontDefined.fill(false);
}

void documentEnd() {
  PscState& s = gPsc;
  text("%%Trailer^Vp$End Vp$Ps restore^%%BoundingBox: ");
  std::array<long long, 4> box{};
  if (s.bxmax >= s.bxmin && s.bymax >= s.bymin) {
    // Plot units are 1/300 inch and the box is in points of 1/72 inch, hence 72 / 300 = 0.24.
    const auto t = [](float v) { return static_cast<long long>(std::trunc(0.24f * v)); };
    if (s.rotated) {
      // On a rotated page the plot's y runs along the paper's x, and the plot's x runs down from
      // the top of the paper's y. The largest x therefore gives the lower edge of the box.
      box = {s.xMargin + t(s.bymin), s.yMargin + s.widthC - t(s.bxmax), s.xMargin + t(s.bymax) + 1,
             s.yMargin + s.widthC - t(s.bxmin) + 1};
    } else {
      box = {s.xMargin + t(s.bxmin), s.yMargin + t(s.bymin), s.xMargin + t(s.bxmax) + 1, s.yMargin + t(s.bymax) + 1};
    }
  }
  // Nothing drawn: an empty box rather than an inverted one.
  integer(box[0]);
  integer(box[1]);
  integer(box[2]);
  lastInteger(box[3]);
  text("%%Pages: ");
  lastInteger(s.pages);
  writeOut();
  // From here on output() ignores picture commands until the device is opened again.
  s.open = false;
}

// ---- Raster data ---------------------------------------------------------

void hexByte(int b) {
  static constexpr char kHex[] = "0123456789abcdef";
  raw(std::string{kHex[(b >> 4) & 0xF], kHex[b & 0xF]});
  // Counted so that a long series of pixel rows can be split up. The line break below may fall
  // inside a hex string, where PostScript skips white space.
  ++gPsc.pixelBytes;
  if (gPsc.column > 70) text("^");
}

// Run-length coded samples of colour INDICES.
void runLength(std::span<const int> indices) {
  // A byte below 128 is a sample, and 128 + n repeats the previous sample n times. Samples are
  // therefore cut to 7 bits, and a repeat count stops at 127. Nothing carries over between calls,
  // so each call begins with plain samples.
  PscState& s = gPsc;
  // An index outside the table is drawn as colour 1, which also keeps the lookups below within
  // bounds.
  auto index = [](int i) { return (i >= 256 || i < 0) ? 1 : i; };
  if (!s.colour) {
    int last = -1;
    int count = 0;
    for (const int i : indices) {
      // Three white cells give 25500 / 200 = 127 and then two repeats, written as "7f82".
      const int g = s.grey[static_cast<std::size_t>(index(i))] / 200;
      if (g == last) {
        if (++count == 127) {
          hexByte(255);
          count = 0;
        }
        continue;
      }
      if (count > 0) hexByte(128 + count);
      count = 0;
      hexByte(g);
      last = g;
    }
    if (count > 0) hexByte(128 + count);
    return;
  }
  // Each colour channel has its own runs, and their bytes are interleaved at the cell where a
  // sample or run begins. Three white cells give "7f7f7f828282": three samples at the first cell
  // and three repeat codes at the second.
  std::array<int, 3> last{-1, -1, -1};
  std::array<int, 3> skip{};
  const std::size_t n = indices.size();
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t ch = 0; ch < 3; ++ch) {
      if (skip[ch] > 0) {
        --skip[ch];
        continue;
      }
      const int c = s.rgb[static_cast<std::size_t>(index(indices[k]))][ch] / 2;
      if (c != last[ch]) {
        hexByte(c);
        last[ch] = c;
        continue;
      }
      int e = 1;
      while (k + static_cast<std::size_t>(e) < n && e < 127 &&
             s.rgb[static_cast<std::size_t>(index(indices[k + static_cast<std::size_t>(e)]))][ch] / 2 == c)
        ++e;
      hexByte(128 + e);
      // The repeat code covers this cell and the e - 1 cells after it, which must not produce
      // bytes for this channel.
      skip[ch] = e - 1;
    }
  }
}

void sendUserPattern(int slot) {
  PscState& s = gPsc;
  PscUserPattern& u = s.patterns[static_cast<std::size_t>(slot)];
  // User patterns live in slots 3 to 7 and are numbered from 0 in the PostScript text; fillEnd()
  // subtracts the same 3.
  integer(slot - 3);
  raw("<");
  runLength(u.indices);
  raw(">");
  raw(" ");
  integer(static_cast<long long>(u.indices.size()));
  text("UdP^");
  u.sent = true;
}

// ---- Images --------------------------------------------------------------

void imageBegin(int x, int y, int nx, int ny, int cw, int ch) {
  PscState& s = gPsc;
  closePending();
  const float r = s.pxr;
  // Takes the corner, the cell counts and the cell size in device pixels. It writes the full width
  // and the height of one row, then the corner of the row with the largest y. With pxr 2, x 10, y
  // 20, 4 by 3 cells of 2 by 2 pixels give "16 4 20 48 4 PhS".
  real(static_cast<float>(nx) * static_cast<float>(cw) * r, 3);
  real(static_cast<float>(ch) * r, 3);
  integer(static_cast<long long>(std::trunc(static_cast<float>(x) * r + 0.5f)));
  integer(static_cast<long long>(
      std::trunc(static_cast<float>(y + ny * ch) * r - static_cast<float>(ch) * r + 0.5f)));
  integer(nx);
  text("PhS^");
  s.pixelOpen = true;
  s.imageOpen = true;
  // At least one column, so that imageCells() takes at least one cell per pass and its loop ends.
  s.imageColumns = std::max(nx, 1);
  s.imageReceived = 0;
  grow(static_cast<float>(x) * r, static_cast<float>(y) * r);
  grow(static_cast<float>(x + nx * cw) * r, static_cast<float>(y + ny * ch) * r);
}

// Cells of an open image, cut into its rows.
void imageCells(std::span<const int> cells) {
  PscState& s = gPsc;
  while (!cells.empty()) {
    // Commands need not end at a row boundary. A command that stops inside a row leaves its hex
    // string open, and the next one goes on from imageReceived.
    const std::size_t take =
        std::min(cells.size(), static_cast<std::size_t>(s.imageColumns - s.imageReceived));
    if (s.imageReceived == 0) raw("<");
    runLength(cells.first(take));
    s.imageReceived += static_cast<int>(take);
    cells = cells.subspan(take);
    if (s.imageReceived == s.imageColumns) {
      raw("> PhP");
      text("^");
      s.imageReceived = 0;
    }
  }
}

void imageEnd() {
  PscState& s = gPsc;
  if (s.imageOpen) {
    text("PxE^");
    s.pixelOpen = false;
    s.imageOpen = false;
  }
  // The next line has to begin with a position of its own.
  s.newStart = 2;
}

// ---- Arcs ----------------------------------------------------------------

// Direction of (dx, dy) in degrees, 0 to 360, a value above 359.995 as 0.
float direction(float dx, float dy) {
  float a = std::atan2(dy, dx) * 57.29578f;
  if (a < 0) a += 360.0f;
  return a > 359.995f ? 0.0f : a;
}

// An arc or circle from the current point to P5 around P9; V 0 counter-
// clockwise, 1 clockwise.
void arc(int v) {
  PscState& s = gPsc;
  // fresh is written with the arc and says whether it begins a path (1) or goes on from the
  // current one (0). It becomes 0 when a line or arc leads here without a move in between, so that
  // the two are joined. After a move the earlier path is finished first.
  int fresh = 1;
  if (s.poly.size() >= 2) {
    const bool stroke = s.newStart == 2;
    writePoly(stroke);
    s.poly.clear();
    fresh = stroke ? 1 : 0;
  } else if (s.pathOpen) {
    if (s.newStart == 2) {
      text("VpE^");
    } else {
      fresh = 0;
    }
  } else if (s.pixelOpen) {
    text("PxE^");
    s.pixelOpen = false;
    s.imageOpen = false;
  }
  s.poly.clear();
  const float cx = s.p9[0];
  const float cy = s.p9[1];
  // A start within one unit of the centre in both directions has no usable radius or angle, so no
  // arc is written, but the current point still moves to P5.
  if (std::fabs(s.cx - cx) >= 1.0f || std::fabs(s.cy - cy) >= 1.0f) {
    const float r = std::hypot(s.cx - cx, s.cy - cy);
    const float a1 = direction(s.cx - cx, s.cy - cy);
    // An end point within two units of the start means a full circle. Without this case equal
    // angles would give an arc of zero length.
    const bool full = std::fabs(s.cx - s.p5[0]) < 2.0f && std::fabs(s.cy - s.p5[1]) < 2.0f;
    const float a2 = full ? a1 + 360.0f : direction(s.p5[0] - cx, s.p5[1] - cy);
    real(cx, 1);
    real(cy, 1);
    real(r, 1);
    real(a1, 1);
    real(a2, 1);
    integer(v == 0 ? 0 : 1);
    integer(fresh);
    text("GcA^");
    // Counts an arc as one point per 5 degrees towards the limit that draw() sets on an open path,
    // so a full circle counts as 72.
    s.openCount += static_cast<int>(std::fabs(a2 - a1) / 5.0f);
    // The swept angles, counter-clockwise from their start.
    float from = a1;
    float sweep = 0;
    if (full) {
      sweep = 360.0f;
    } else if (v == 0) {
      sweep = std::fmod(a2 - a1 + 360.0f, 360.0f);
    } else {
      sweep = std::fmod(a1 - a2 + 360.0f, 360.0f);
      // A clockwise arc covers the same points as the counter-clockwise one from its end to its
      // start.
      from = a2;
    }
    grow(s.cx, s.cy);
    grow(s.p5[0], s.p5[1]);
    // The box must take in the points where the arc crosses an axis direction, not just its ends.
    // The start is below 360 and the sweep is at most 360, so multiples of 90 up to 630 are
    // enough. An arc from 300 over 90 degrees crosses 360, which adds the point at cx + r.
    for (int k = 0; k < 8; ++k) {
      const float axis = 90.0f * static_cast<float>(k);
      if (axis < from || axis > from + sweep) continue;
      const int q = k % 4;
      grow(cx + (q == 0 ? r : q == 2 ? -r : 0.0f), cy + (q == 1 ? r : q == 3 ? -r : 0.0f));
    }
  }
  s.cx = s.p5[0];
  s.cy = s.p5[1];
  s.pathOpen = true;
  s.newStart = 0;
}

// ---- Fills ---------------------------------------------------------------

int builtInFills() { return gPsc.colour ? 672 : 24; }

void fillBegin(int v) {
  PscState& s = gPsc;
  // Ignored styles leave fillStyle at 0, so the positions that follow are drawn as ordinary lines.
  // Style 1 draws only the outline.
  if (v == 0 || v == 2 || (v >= 8 && v <= 127)) return;
  if (v >= 128) {
    // The bank extends the fill number in steps of 128. Numbers past the last built-in fill are
    // dropped here, which keeps the pair found by colourPattern() within the eight basic colours.
    v += 128 * s.bank;
    if (v - 127 > builtInFills()) return;
  }
  s.fillStyle = v;
  closePending();
  s.pathState = 10;
  // A pattern goes out once per page, and again after it or the colour table changes. It is sent
  // here, before the outline, because its text must not fall inside the path.
  if (v >= 3 && v <= 7 && !s.patterns[static_cast<std::size_t>(v)].sent && !s.patterns[static_cast<std::size_t>(v)].indices.empty())
    sendUserPattern(v);
  // The fill's own box starts inverted, so the first vertex sets both ends. fillEnd() uses it to
  // work out how many cells cover the area.
  s.fxmin = 10.0f * static_cast<float>(s.unit);
  s.fxmax = 0.0f;
  s.fymin = 10.0f * static_cast<float>(s.unit);
  s.fymax = 0.0f;
}

// Pattern entries (red, green, blue) of colour fill A = v - 128.
std::array<int, 3> colourPattern(int a) {
  // Fills come in groups of 24 mixtures, one group per pair of basic colours i > j, in the order
  // (1,0), (2,0), (2,1), (3,0) and so on. Eight colours make 28 pairs, hence 672 fills. A = 50 is
  // group 2, mixture 2, so i = 2 and j = 1.
  const int k = a / 24;
  const int p = a % 24;
  int i = 1;
  while (i * (i + 1) / 2 <= k) ++i;
  const int j = k - i * (i - 1) / 2;
  const int mi = kColourBits[static_cast<std::size_t>(std::min(i, 7))];
  const int mj = kColourBits[static_cast<std::size_t>(std::clamp(j, 0, 7))];
  std::array<int, 3> out{};
  for (int c = 0; c < 3; ++c) {
    const int bit = 1 << c;
    const bool fi = (mi & bit) != 0;
    const bool fj = (mj & bit) != 0;
    // A channel present in both colours gets 25, in neither 24. If only the second colour has it
    // the entry is p, and if only the first has it, the entry half a cycle of 12 away. For A = 50,
    // red and black with p = 2, the result is 14, 24, 24.
    out[static_cast<std::size_t>(c)] = fi && fj ? 25 : fi ? (p < 12 ? p + 12 : p - 12) : fj ? p : 24;
  }
  return out;
}

void fillEnd() {
  PscState& s = gPsc;
  const int style = s.fillStyle;
  // Two points or fewer enclose no area and are dropped, unless part of the polygon has already
  // been written; that part has to be finished.
  if (s.poly.size() > 2 || s.pathState == 11) {
    if (style == 1) {
      writePoly(true);
    } else {
      writePoly(false);
      const bool user = style >= 3 && style <= 7;
      const PscUserPattern& u = s.patterns[static_cast<std::size_t>(user ? style : 0)];
      const float dx = user ? static_cast<float>(std::max(u.width, 1)) * s.pxr : 8.0f * s.pxr;
      const float dy = user ? static_cast<float>(std::max(u.height, 1)) * s.pxr : 8.0f * s.pxr;
      // Cells start at multiples of their size rather than at the polygon's edge, so the patterns
      // of neighbouring areas line up. With a cell of 16, an area from 40 to 100 starts at 32 and
      // needs trunc(69 / 16) + 1 = 5 cells.
      const float x0 = dx * std::trunc(s.fxmin / dx);
      const long long across = static_cast<long long>(std::trunc((s.fxmax + 1.0f - x0) / dx)) + 1;
      float y0 = 0;
      long long rows = 0;
      if (user) {
        // User patterns are counted from a cell edge above the area downwards, built-in ones from
        // a cell edge at or below it upwards. In both cases rows counts device pixel rows, not
        // cells.
        y0 = dy * std::trunc(s.fymax / dy + 1.0f);
        rows = static_cast<long long>(std::trunc((y0 - s.fymin) / s.pxr)) + 1;
      } else {
        y0 = dy * std::trunc(s.fymin / dy);
        rows = static_cast<long long>(std::trunc((1.0f - y0 + s.fymax) / s.pxr)) + 1;
      }
      raw("ClP ");
      integer(across);
      real(x0, 1);
      real(y0, 1);
      if (user) {
        integer(style - 3);
        integer(u.width);
        integer(rows);
        text("Fudf^");
      } else {
        if (s.colour) {
          for (int e : colourPattern(style - 128)) integer(e);
        } else {
          integer(style - 128);
        }
        integer(rows);
        text("Fpdf^");
      }
      s.pathState = -1;
      s.openCount = 0;
    }
  }
  s.poly.clear();
  s.fillStyle = 0;
  // A line after the fill must not continue from the polygon.
  s.newStart = 2;
}

void fillVertex(float x, float y) {
  PscState& s = gPsc;
  // A full buffer is written without finishing the path. The last point is kept as the start of
  // the next piece, and state 11 makes that piece continue the polygon. fillEnd() also uses this
  // state to know that something has been written.
  if (s.poly.size() >= static_cast<std::size_t>(kPscPolyPoints)) {
    writePoly(false);
    s.pathState = 11;
    s.poly.erase(s.poly.begin(), s.poly.end() - 1);
  }
  s.poly.push_back({tenth(x), tenth(y)});
  s.fxmin = std::min(s.fxmin, x);
  s.fxmax = std::max(s.fxmax, x);
  s.fymin = std::min(s.fymin, y);
  s.fymax = std::max(s.fymax, y);
  grow(x, y);
}

// ---- Text ----------------------------------------------------------------

struct FontSlot {
  std::string_view row;  // the font table's row text
  float height;          // F: font size per dot of character height
  float width;           // G: advance per font size
};

// Rows with two names are written as they stand, followed by the slot number. The short /Gf rows
// are outline fonts derived from another slot, and slots 18 and 19 are selected directly by their
// font name. The order must match outlineBase() and the slot tests in defineFont() and showText().
constexpr std::array<FontSlot, 20> kFontSlots = {{
    {"/Courier /GfA ", 1.71526f, 0.87f},
    {"/Helvetica /GfB ", 1.37174f, 0.80f},
    {"/Times-Roman /GfC ", 1.51057f, 0.72f},
    {"/Times-Italic /GfD ", 1.51515f, 0.72f},
    {"/Helvetica-Bold /GfE ", 1.37174f, 0.80f},
    {"/Bookman-Light /GfF ", 1.46843f, 0.89f},
    {"/Times-Bold /GfG ", 1.46843f, 0.72f},
    {"/GfH", 1.37174f, 0.80f},
    {"/AvantGarde-Book /GfI ", 1.35318f, 0.80f},
    {"/NewCenturySchlbk-Roman /GfJ ", 1.38504f, 0.80f},
    {"/Palatino-Roman /GfK ", 1.44092f, 0.72f},
    {"/Bookman-Demi /GfL ", 1.46843f, 0.94f},
    {"/AvantGarde-Demi /GfM ", 1.35318f, 0.80f},
    {"/NewCenturySchlbk-Bold /GfN ", 1.38504f, 0.81f},
    {"/Palatino-Bold /GfO ", 1.46413f, 0.72f},
    {"/GfP", 1.46843f, 0.94f},
    {"/GfQ", 1.35318f, 0.80f},
    {"/ZapfChancery-MediumItalic /GfR ", 1.70358f, 0.63f},
    {"/Symbol", 1.48588f, 0.71f},
    {"/ZapfDingbats", 1.33511f, 1.15f},
}};

// Outline slots and the slot whose font they outline.
int outlineBase(int slot) { return slot == 7 ? 4 : slot == 15 ? 11 : slot == 16 ? 12 : -1; }

// The ISO-Latin-1 code that national set SET writes for character C, or 0.
int nationalCode(int set, int c) {
  struct Replacement {
    char c;
    int code;
  };
  static constexpr std::array<std::array<Replacement, 12>, 10> kSets = {{
      {{{'[', 0306}, {'\\', 0330}, {']', 0305}, {'{', 0346}, {'|', 0370}, {'}', 0345}, {'~', 0257}}},
      {{{'$', 0244}, {'[', 0304}, {'\\', 0326}, {']', 0305}, {'{', 0344}, {'|', 0366}, {'}', 0345}, {'~', 0257}}},
      {{{'@', 0247}, {'[', 0304}, {'\\', 0326}, {']', 0334}, {'{', 0344}, {'|', 0366}, {'}', 0374}, {'~', 0337}}},
      {{{'#', 0243}, {'@', 0340}, {'[', 0260}, {'\\', 0347}, {']', 0247}, {'{', 0351}, {'|', 0371}, {'}', 0350},
        {'~', 0250}}},
      {{{'#', 0243}, {'~', 0257}}},
      {{{'#', 0243}, {'@', 0247}, {'[', 0260}, {'\\', 0347}, {']', 0351}, {'`', 0371}, {'{', 0340}, {'|', 0362},
        {'}', 0350}, {'~', 0354}}},
      {{{'#', 0243}, {'@', 0247}, {'[', 0241}, {'\\', 0321}, {']', 0277}, {'{', 0260}, {'|', 0361}, {'}', 0347}}},
      {{{'@', 0247}, {'[', 0303}, {'\\', 0307}, {']', 0325}, {'{', 0343}, {'|', 0347}, {'}', 0365}, {'~', 0260}}},
      {{{'#', 0247}, {'[', 0306}, {'\\', 0330}, {']', 0305}, {'{', 0346}, {'|', 0370}, {'}', 0345}}},
      {{{'$', 0244}, {'@', 0311}, {'[', 0304}, {'\\', 0326}, {']', 0305}, {'^', 0334}, {'`', 0351}, {'{', 0344},
        {'|', 0366}, {'}', 0345}, {'~', 0374}}},
  }};
  // Sets 0 and 1 replace nothing. Rows shorter than 12 are filled up with zero entries, which the
  // code test in the loop skips.
  if (set < 2 || set > 11) return 0;
  for (const Replacement& r : kSets[static_cast<std::size_t>(set - 2)])
    if (r.code != 0 && static_cast<unsigned char>(r.c) == c) return r.code;
  return 0;
}

void octal(int c) {
  raw("\\");
  // Three digits are written even for small codes, so a digit that follows in the text cannot be
  // taken as part of the code. 0344 gives \344.
  raw(std::string{static_cast<char>('0' + ((c >> 6) & 7)), static_cast<char>('0' + ((c >> 3) & 7)),
                  static_cast<char>('0' + (c & 7))});
}

// Defines the current slot's font when this page has not seen it; returns
// whether the font counts as changed.
bool defineFont() {
  PscState& s = gPsc;
  const int slot = s.fontSlot;
  const std::size_t k = static_cast<std::size_t>(slot);
  bool changed = false;
  if (s.fontDefined[k]) {
    // A font already known on this page still counts as changed if another slot was used last,
    // since its size then has to be selected again.
    changed = slot != s.lastSlot;
  } else {
    if (const int base = outlineBase(slot); base >= 0) {
      const std::size_t b = static_cast<std::size_t>(base);
      // The outline refers to its base font, so that one must be defined first, and is marked so
      // that it is not defined twice.
      if (!s.fontDefined[b]) {
        raw(kFontSlots[b].row);
        integer(base);
        raw("Cfont ");
        s.fontDefined[b] = true;
      }
      raw(kFontSlots[k].row.substr(0, 4));
      raw(" ");
      integer(slot);
      integer(base);
      text("MfO^");
    } else if (slot <= 17) {
      raw(kFontSlots[k].row);
      integer(slot);
      text("Cfont^");
    }
    // Slots 18 and 19 write no definition, but are still marked, so their first use on a page
    // counts as a change.
    s.fontDefined[k] = true;
    changed = true;
  }
  s.lastSlot = slot;
  return changed;
}

void showText(std::span<const int> codes) {
  PscState& s = gPsc;
  closePending();
  const int n = static_cast<int>(codes.size());
  // A text without characters has no step per character: nothing to write.
  if (n == 0) return;
  const bool changed = defineFont();
  const FontSlot& font = kFontSlots[static_cast<std::size_t>(s.fontSlot)];
  const float dx = s.p5[0] - s.cx;
  const float dy = s.p5[1] - s.cy;
  const float len = std::hypot(dx, dy);
  const float ux = s.p9[0] - s.cx;
  const float uy = s.p9[1] - s.cy;
  const float cross = dx * uy - dy * ux;
  // The text runs from the current point to P5, and P9 gives the up direction. h is the step per
  // character, o the character width and w the height measured at right angles to the baseline.
  // For 10 characters over 200 units with propM 0.7, h is 20 and o is 14.
  const float h = len / static_cast<float>(n);
  const float o = h * s.propM;
  const float w = len > 0 ? s.propK * cross / len : 0;
  float a = std::atan2(dy, dx) * 57.29578f;
  if (a < 0) a += 360.0f;
  if (a > 359.995f) a = 0;
  // Text below one unit in either size is not written, but the current point and the box still
  // advance. This includes a zero-length baseline and a negative height, and it keeps the division
  // by cross below away from zero.
  const bool tooSmall = o < 1.0f || w < 1.0f;
  if (!tooSmall) {
    const float slant = (dx * ux + dy * uy) / cross;
    // A font matrix is written only when the font, size or slant has changed noticeably, so
    // consecutive pieces of text in one style share it.
    if (changed || std::fabs(o - s.lastO) >= 0.1f || std::fabs(w - s.lastW) >= 0.1f ||
        std::fabs(slant - s.lastT) >= 0.01f) {
      const bool direct = s.fontSlot >= 18;
      if (direct) {
        raw(font.row);
        raw(" findfont ");
      }
      const float d = font.height * w;
      raw("[");
      real(o * font.height / 0.7f, 2);
      raw("0 ");
      real(slant * d, 2);
      real(d, 2);
      raw("0 0] ");
      if (direct) {
        text("makefont setfont^");
      } else {
        integer(s.fontSlot);
        text("Sfont^");
      }
      s.lastO = o;
      s.lastW = w;
      s.lastT = slant;
    }
    // 0.7 is the character width to step ratio that needs no correction. With another ratio, extra
    // space per character is written and the operators that take it are used.
    const bool spacing = std::fabs(0.7f - s.propM) > 0.01f;
    const float space = (0.7f - s.propM) * h * font.height * font.width;
    if (spacing) real(space, 2);
    // Starts a new line if the string would probably run past the usual length.
    if (s.column > 60 - n) text("^");
    raw("(");
    for (const int c : codes) {
      if (s.column > 70) {
        // A backslash before a line end inside a PostScript string makes the interpreter ignore
        // both, so the text itself is not changed.
        raw("\\");
        text("^");
      }
      const int replaced = s.fontSlot < 18 ? nationalCode(s.national, c) : 0;
      if (replaced != 0) {
        octal(replaced);
      } else if (c == '(' || c == ')' || c == '\\') {
        raw("\\");
        raw(std::string(1, static_cast<char>(c)));
      } else if (c > 128) {
        octal(c);
      } else {
        raw(std::string(1, static_cast<char>(c)));
      }
    }
    raw(") ");
    if (s.column >= 45) text("^");
    // This text follows another one without a move or a drawn line between them, so no position is
    // written and only the turn from the previous angle is given.
    if (s.newStart == 1) {
      real(a - s.lastAngle, 2);
      real(s.lastAngle, 2);
      text(spacing ? "Gax2" : "Gtx2");
    } else if (s.justJ != 0) {
      real(a, 1);
      if (spacing) real(static_cast<float>(n - 1) * space, 1);
      real(s.justJ, 2);
      // The reference point lies at the fraction justJ of the visible length, which leaves out the
      // gap behind the last character. With length 200, h 20, o 14 and justJ 0.5, it is 0.5 * 194
      // = 97 units along the baseline.
      const float f = s.justJ * (len - h + o) / len;
      real(s.cx + f * dx, 1);
      real(s.cy + f * dy, 1);
      text(spacing ? "GaxJ" : "GtxJ");
    } else {
      real(a, 1);
      real(s.cx, 1);
      real(s.cy, 1);
      text(spacing ? "GaX" : "GtX");
    }
    text("^");
  }
  // The end point, the up point and the corner opposite the start. The start itself entered the
  // box when the pen was moved or drawn there.
  grow(s.p5[0], s.p5[1]);
  grow(s.p9[0], s.p9[1]);
  grow(s.p5[0] + s.p9[0] - s.cx, s.p5[1] + s.p9[1] - s.cy);
  s.cx = s.p5[0];
  s.cy = s.p5[1];
  s.lastAngle = tooSmall ? 0 : a;
  // After justified text the next one needs its own position, so only unjustified text can be
  // continued.
  s.newStart = s.justJ == 0 ? 1 : 2;
}

// ---- Drawing -------------------------------------------------------------

void draw(float x, float y) {
  PscState& s = gPsc;
  if (s.newStart != 0) {
    if (s.poly.size() >= 2) {
      // After a move the pending line may stay in the same path, with the jump written as a
      // relative offset. It is stroked instead once the open path passes 500 points, and for type
      // 2 lines, which are not joined in this way.
      const bool stroke = s.openCount + static_cast<int>(s.poly.size()) > 500 || s.lineType == 2;
      writePoly(stroke);
      s.pathState = stroke ? 0 : 2;
    } else {
      closePending();
      s.pathState = 0;
    }
    s.poly = {{tenth(s.cx), tenth(s.cy)}};
  } else if (s.pathOpen) {
    s.pathOpen = false;
    s.pathState = 1;
    // A line straight after an arc continues the arc's path, so no starting point is written for
    // it.
    s.poly = {{tenth(s.cx), tenth(s.cy)}};
  } else if (s.poly.size() >= static_cast<std::size_t>(kPscPolyPoints)) {
    const bool stroke = s.openCount + static_cast<int>(s.poly.size()) > 500 || s.lineType == 2;
    writePoly(stroke);
    s.pathState = stroke ? 0 : 1;
    // The last written point stays as the start of the next piece, so the line has no gap where
    // the buffer was split.
    s.poly.erase(s.poly.begin(), s.poly.end() - 1);
  }
  s.poly.push_back({tenth(x), tenth(y)});
  s.newStart = 0;
}

void output() {
  PscState& s = gPsc;
  VorpDeviceState& d = vorpdev();
  const int count = std::clamp(d.out[1], 0, kVorpBlockWords - 2);
  if (count < 1 || !s.open) return;
  const std::int32_t w = d.out[2];
  const int cls = pcClass(w);
  const int sub = pcSub(w);
  const int v = static_cast<int>(pcValue(w));
  // Words past the end of the command read as 0, so a short command cannot pick up what an earlier
  // one left in the block.
  auto op = [&](int k) { return k < count ? d.out[static_cast<std::size_t>(2 + k)] : 0; };
  auto opReal = [&](int k) { return held(wordReal(op(k))); };
  switch (cls) {
    case 4:
      if (sub == 6) {
        s.markerSize = opReal(1) * static_cast<float>(s.unit) * 0.5f;
        if (s.markerSize < 3.0f) s.markerSize = 14.7f;
      } else if (sub == 8 || sub == 9) {
        s.viewport = {opReal(1), opReal(2), opReal(3), opReal(4)};
        s.scaleValid = false;
      } else if (sub == 10 || sub == 11) {
        s.window = {opReal(1), opReal(2), opReal(3), opReal(4)};
        computeScale();
      } else if (sub == 7) {
        s.propM = opReal(1);
        s.propK = opReal(2);
      } else if (sub == 4) {
        s.justJ = opReal(1);
      }
      return;
    case 5: {
      if (!s.scaleValid) computeScale();
      const float x = held(opReal(1) * s.sx + s.ox);
      const float y = held(opReal(2) * s.sy + s.oy);
      if (sub <= 2) {
        s.cx = x;
        s.cy = y;
        // A move inside a fill changes the current point but adds no vertex and breaks no outline.
        if (s.fillStyle == 0) s.newStart = 2;
        grow(x, y);
      } else if (sub == 3) {
        if (s.fillStyle != 0) {
          fillVertex(x, y);
        } else {
          draw(x, y);
          grow(x, y);
        }
        s.cx = x;
        s.cy = y;
      } else if (sub == 5) {
        s.p5 = {x, y};
      } else if (sub == 9) {
        s.p9 = {x, y};
      }
      return;
    }
    case 8:
      switch (sub) {
        case 0:
          closePending();
          integer(v > 8 ? 0 : v);
          real(s.markerSize, 1);
          real(s.cx, 1);
          real(s.cy, 1);
          text("Mark^");
          s.newStart = 2;
          {
            const float h = s.markerSize / 2.0f;
            grow(s.cx - h, s.cy - h);
            grow(s.cx + h, s.cy + h);
          }
          return;
        case 1:
          s.lineType = v > 9 ? 1 : v;
          writeLineType();
          return;
        case 2:
          // The scale has two parts: 0 to 127 grow up to just below 1.5, and 128 to 255 go from
          // 1.5 to 12. The lower limit of 0.01 keeps value 0 from giving a width of zero.
          s.width = v < 128 ? std::max(static_cast<float>(v) / 128.0f * 1.5f, 0.01f)
                            : 1.5f + static_cast<float>(v - 128) * (12.0f - 1.5f) / 127.0f;
          writeWidth(false);
          return;
        case 4:
          closePending();
          text("PgEnd^");
          // Value 255 ends the document. Other values begin the next page at once.
          if (v == 255) {
            documentEnd();
          } else {
            pageStart();
          }
          return;
        case 11:
          if (s.fillStyle == 0) fillBegin(v);
          else fillEnd();
          return;
        case 8:
        case 9:
          if (s.fillStyle == 0) arc(v);
          return;
        case 12:
          s.national = v > 10 ? 11 : v;
          return;
        case 13:
          s.fontSlot = v >= 20 ? 0 : v;
          return;
        default:
          return;
      }
    case 7:
      if (sub == 1) {
        showText(drvBlock(d).textCodes());
      }
      return;
    case 10:
      if (static_cast<std::int32_t>(static_cast<std::uint32_t>(w)) >> 4 <= 0) {
        closePending();
        writeOut();
        return;
      }
      if (!s.scaleValid) computeScale();
      s.colourIndex = 1;
      s.lineType = 1;
      s.dash = 1.0f;
      s.width = 1.5f;
      writeColour(false);
      writeLineType();
      writeWidth(false);
      s.pathState = -1;
      s.openCount = 0;
      return;
    case 11:
      switch (sub) {
        case 0:
          s.colourIndex = op(1) > 255 ? 1 : op(1);
          writeColour(false);
          return;
        case 1: {
          const int first = op(1);
          if (first < 0 || first > 255) return;
          // Two words are the command and the first index, and the rest are groups of red, green
          // and blue. Incomplete groups are dropped, and entries past 255 are cut off.
          const int entries = (count - 2) / 3;
          const int last = std::min(first + entries - 1, 255);
          for (int i = first; i <= last; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const int base = 2 + 3 * (i - first);
            const auto level = [&](int j) { return std::clamp(op(j), 0, 255); };
            s.rgb[k] = {level(base), level(base + 1), level(base + 2)};
            s.grey[k] = greyOf(s.rgb[k]);
          }
          // The current colour has just been redefined under the same index, so it must be written
          // even though the index has not changed.
          if (s.colourIndex >= first && s.colourIndex <= last) {
            writeColour(true);
            writeOut();
          }
          // Patterns are sent as colour samples, not as indices, so copies already in the file no
          // longer match the table.
          for (PscUserPattern& u : s.patterns) u.sent = false;
          return;
        }
        case 2: {
          int from = 1;
          // A pattern may arrive in several commands. The slot and size are taken from the first
          // one only, and definingSlot keeps the slot until the last.
          if (s.definingSlot < 0) {
            const int slot = op(1) & 0xFF;
            if (slot > 7) return;
            PscUserPattern& u = s.patterns[static_cast<std::size_t>(slot)];
            u.width = std::clamp(op(2), 1, 1024);
            // The limit keeps width times height within the 1024 cells that are stored.
            u.height = std::clamp(op(3), 1, 1024 / u.width);
            u.indices.clear();
            u.sent = false;
            s.definingSlot = slot;
          }
          from = 4;
          PscUserPattern& u = s.patterns[static_cast<std::size_t>(s.definingSlot)];
          for (int k = from; k < count && u.indices.size() < 1024; ++k) u.indices.push_back(op(k) >= 256 ? 1 : op(k));
          // A first operand of 256 or more says that further cells follow: 259 is slot 3 with more
          // to come, 3 is its last part.
          if (op(1) < 256) s.definingSlot = -1;
          return;
        }
        case 4:
        {
          // Raster positions and counts held like the reals above.
          const auto held = [&](int k) { return std::clamp(op(k), -10000, 10000); };
          imageBegin(held(1), held(2), held(3), held(4), held(5), held(6));
        }
          return;
        case 5:
          imageEnd();
          return;
        case 6: {
          const int n = count - 3;
          if (n < 1) return;
          // While an image is open, this command supplies its cells and its position words are not
          // used.
          if (s.imageOpen) {
            std::vector<int> cells;
            for (int k = 3; k < count; ++k) cells.push_back(op(k));
            imageCells(cells);
            return;
          }
          if (!s.pixelOpen) {
            closePending();
            text("PsS^");
            s.pixelOpen = true;
            s.pixelBytes = 0;
          } else if (s.pixelBytes > 10000) {
            // Closes and reopens the pixel output after 10000 bytes, so that one section does not
            // grow without limit.
            text("PxE PsS^");
            s.pixelBytes = 0;
          }
          const float x = static_cast<float>(op(1)) * s.pxr;
          const float y = static_cast<float>(op(2)) * s.pxr;
          real(x, 1);
          real(y, 1);
          raw("<");
          std::vector<int> cells;
          for (int k = 3; k < count; ++k) cells.push_back(op(k));
          runLength(cells);
          raw(">");
          raw(" ");
          integer(n);
          text("PxW^");
          grow(x, y);
          grow(x + static_cast<float>(n) * s.pxr, y + s.pxr);
          s.newStart = 2;
          return;
        }
        default:
          return;
      }
    case 12:
      if (sub == 1) {
        s.bank = v / 4;
      } else if (sub == 2) {
        s.width = v == 0 ? 0.01f : static_cast<float>(v) / 10.0f * 1.5f;
        writeWidth(true);
      } else if (sub == 3) {
        s.dash = v == 0 ? 1.0f : static_cast<float>(v) / 10.0f;
        writeLineType();
      }
      return;
    default:
      return;
  }
}

void openDevice() {
  PscState& s = gPsc;
  VorpDeviceState& d = vorpdev();
  const auto opt = [&](int k) { return d.ctl[static_cast<std::size_t>(6 + k)]; };
  // The state of an earlier plot is dropped completely, so the options have to be stored after
  // this line.
  s = PscState{};
  s.out = DrvStream(kPscBufferCapacity, std::max({opt(1), 1, d.ctl[1] & 0x7F}));
  s.eps = opt(2) == 1;
  s.colour = opt(3) == 1;
  s.paper = opt(4);
  if (s.paper > 3) s.paper = 0;
  if (s.paper < 0) s.paper = 3;
  s.rotated = s.paper == 0 || s.paper == 2;
  s.national = std::min(d.ctl[3] & 0xFF, 11);
  s.dpi = opt(5) > 0 ? opt(5) : 150;
  // Size of one device pixel in plot units of 1/300 inch. The default of 150 dots per inch gives
  // 2.
  s.pxr = 300.0f / static_cast<float>(s.dpi);
  d.ctl[4] = 0;
  d.ctl[5] = 0;
  d.ctl[6] = 683;
  for (std::size_t i = 0; i < kDefaultColours.size(); ++i) {
    s.rgb[i] = kDefaultColours[i];
    s.grey[i] = greyOf(kDefaultColours[i]);
  }
  const auto points = [](int mm) { return static_cast<int>(std::floor(mm / 25.4 * 72.0 + 0.5)); };
  s.xMargin = opt(8) > 0 ? points(opt(8)) : 20;
  s.yMargin = opt(9) > 0 ? points(opt(9)) : 25;
  double lx = 0;
  double ly = 0;
  if (opt(6) >= 1 && opt(7) >= 1) {
    lx = opt(6);
    ly = opt(7);
  } else {
    constexpr std::array<std::array<double, 2>, 4> kPaper = {{{297, 210}, {210, 297}, {420, 297}, {297, 420}}};
    lx = kPaper[static_cast<std::size_t>(s.paper)][0];
    ly = kPaper[static_cast<std::size_t>(s.paper)][1];
  }
  const int wx = static_cast<int>(lx / 25.4 * 72.0);
  const int wy = static_cast<int>(ly / 25.4 * 72.0);
  if (s.rotated) {
    // Margins belong to the paper, so on a rotated page the plot's width loses the y margin at
    // both ends. For the 297 by 210 sheet with default margins, widthC is 841 - 50 = 791 and
    // heightB is 595 - 40 = 555.
    s.widthC = wx - 2 * s.yMargin;
    s.heightB = wy - 2 * s.xMargin;
  } else {
    s.widthC = wx - 2 * s.xMargin;
    s.heightB = wy - 2 * s.yMargin;
  }
  const int m = std::min(s.widthC, s.heightB);
  // The shorter side in units of 1/300 inch, to which viewport coordinates are scaled. 555 points
  // give 2312.
  s.unit = static_cast<int>(m / 72.0 * 300.0);
  s.bxmin = s.bymin = 10.0f * static_cast<float>(s.unit);
  s.bxmax = s.bymax = 0.0f;
  s.open = true;
  text("%!PS-Adobe-2.0 EPSF-1.2^%%Title: VORP-F PostScript file^%%Creator: ");
  // Header texts go through raw(), because text() would turn a '^' in them into a line end.
  raw(HDRTXT(1).substr(0, 40));
  text("^%%CreationDate: ");
  raw(HDRTXT(5));
  text("^%%For: ");
  raw(HDRTXT(2));
  text("^%%Pages: (atend)^%%BoundingBox: (atend)^%%EndComments^");
  text(pscPrologText(s));
  pageStart();
}

void deviceData() {
  PscState& s = gPsc;
  VorpDeviceState& d = vorpdev();
  std::array<int, 24> ints{};
  const std::pair<int, int> set[] = {{10, 1}, {12, 1}, {13, 33}, {14, 20}, {15, 1},  {16, 3},
                                     {17, s.colour ? 0 : 1}, {18, 255}, {19, 1}, {20, 2}, {21, 5}, {23, 1}};
  // The list holds 1-based positions, and positions not listed stay 0. At most as many values are
  // returned as the caller asked for.
  for (const auto& [k, v] : set) ints[static_cast<std::size_t>(k - 1)] = v;
  const int ni = std::clamp(d.ctl[1], 0, 24);
  for (int i = 0; i < ni; ++i) d.out[static_cast<std::size_t>(2 + i)] = ints[static_cast<std::size_t>(i)];
  const float m = static_cast<float>(std::min(s.widthC, s.heightB));
  const float u = static_cast<float>(s.unit);
  // The first two values are the sides relative to the shorter one, so one of them is 1. The
  // fourth is the length of the shorter side in metres.
  const float reals[] = {static_cast<float>(s.widthC) / m, static_cast<float>(s.heightB) / m, 10000.0f,
                         u / 300.0f * 0.0254f, s.pxr / (u + 0.1f), 5.0f};
  const int nr = std::clamp(d.ctl[3], 0, 6);
  for (int i = 0; i < nr; ++i) d.out[static_cast<std::size_t>(82 + i)] = realWord(reals[i]);
}

void escape() {
  PscState& s = gPsc;
  VorpDeviceState& d = vorpdev();
  // Pending lines are finished first, so that a new cap or join does not apply to them. The new
  // values are also kept in the state for the pages that follow.
  closePending();
  const int code = d.ctl[1];
  const int ni = d.ctl[2];
  const int nr = d.ctl[4];
  if (code == 2335 && ni > 0) {
    s.cap = std::clamp(d.out[2], 0, 2);
    integer(s.cap);
    text("SlC^");
  } else if (code == 2336) {
    if (ni > 0) {
      s.join = std::clamp(d.out[2], 0, 2);
      integer(s.join);
      text("SlJ^");
    }
    if (nr > 0) {
      s.miter = wordReal(d.out[82]);
      real(s.miter, 3);
      text("SmL^");
    }
  }
}

}  // namespace

PscState& psccom() { return gPsc; }
void pscReset() { gPsc = PscState{}; }

std::string pscIntText(long long v) {
  // Every digit is written: a cut number would move the drawing.
  std::string t = v < 0 ? "-" : "";
  t += std::to_string(v < 0 ? -v : v);
  return t + " ";
}

std::string pscRealText(double v, int d) {
  static constexpr long long kScale[] = {1, 10, 100, 1000};
  d = std::clamp(d, 0, 3);
  if (std::isnan(v)) v = 0;
  // Keeps the scaled value at or below 1.0e15, which fits the integer conversion.
  v = std::clamp(v, -1.0e12, 1.0e12);
  std::string t = v < 0 ? "-" : "";
  // Rounded half up on the scaled value, so 3.25 gives 3.3 whatever the
  // binary form of 3.25 + 0.05 is.
  const long long scaled = static_cast<long long>(std::floor(std::fabs(v) * static_cast<double>(kScale[d]) + 0.5 + 1e-9));
  const long long whole = scaled / kScale[d];
  const long long frac = scaled % kScale[d];
  t += std::to_string(whole);
  if (frac > 0) {
    std::string digits = std::to_string(frac);
    // Restores the zeros lost when the fraction became an integer. 5.05 with two decimals has the
    // fraction 5, which becomes "05". Trailing zeros are then removed, so 5.50 is written as 5.5.
    digits.insert(0, static_cast<std::size_t>(d) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    t += "." + digits;
  }
  return t + " ";
}

void DRVPSC(int operation) {
  PscState& s = gPsc;
  VorpDeviceState& d = vorpdev();
  if (operation == kDrvOutput) {
    output();
    // A plot file that could not be written is reported once, through the
    // block in progress or the next one.
    s.out.answerFailure(d.out[0]);
    return;
  }
  if (operation != kDrvControl) return;
  // Only the low six bits choose the control function, so the case labels are masked in the same
  // way.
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
      if (!s.open) return;
      // Update finishes pending lines before flushing, so the file then holds everything drawn so
      // far.
      closePending();
      writeOut();
      return;
    case 73 & 0x3F:
      if (!s.open) return;
      escape();
      return;
    default:
      return;
  }
}

void registerPostscriptDriver() {
  vorpInstallDriver(kPscDeviceType, DRVPSC);
  vorpInstallDriverKeeper(kPscDeviceType, vorpKeeperOf(gPsc));
}

}  // namespace liskavor
