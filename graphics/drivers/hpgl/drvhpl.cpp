// The HP-GL pen-plotter driver.
#include "graphics/drivers/hpgl/drvhpl.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/drivers/hpgl/drvhp2.h"
#include "graphics/drivers/hpgl/hpglnum.h"
#include "graphics/drvblock.h"
#include "graphics/vorp.h"

namespace liskavor {

namespace {

// One state serves all five pen-plotter types. HPOPEN replaces it whole, so opening one of these
// types discards whatever another had pending or recorded as sent.
HplState gHpl;

constexpr int kEsc = 27;
constexpr int kLabelEnd = 7;

// Marker strokes of the small plotters: pen (0 up, 1 down) x 64 + gx x 8 +
// gy, on a grid of quarters of the marker size; shape k runs from
// kStrokeStart[k] to kStrokeStart[k + 1].
constexpr int stroke(int pen, int gx, int gy) { return pen * 64 + gx * 8 + gy; }
// HPMARK takes the codes apart again: stroke(1, 3, 1) is 64 + 24 + 1 = 89, and 89 >> 6 gives pen
// 1, (89 >> 3) & 7 gives 3, 89 & 7 gives 1.
constexpr int kStrokes[] = {
    stroke(0, 1, 1), stroke(1, 1, 3), stroke(1, 3, 3), stroke(1, 3, 1), stroke(1, 1, 1),                    // 0
    stroke(0, 0, 0), stroke(1, 4, 0), stroke(1, 2, 4), stroke(1, 0, 0),                                     // 1
    stroke(0, 2, 0), stroke(1, 4, 4), stroke(1, 0, 4), stroke(1, 2, 0),                                     // 2
    stroke(0, 2, 0), stroke(1, 2, 4), stroke(0, 0, 2), stroke(1, 4, 2),                                     // 3
    stroke(0, 0, 0), stroke(1, 4, 4), stroke(0, 0, 4), stroke(1, 4, 0),                                     // 4
    stroke(0, 0, 0), stroke(1, 4, 0), stroke(1, 4, 4), stroke(1, 0, 4), stroke(1, 0, 0),                    // 5
    stroke(0, 2, 0), stroke(1, 4, 2), stroke(1, 2, 4), stroke(1, 0, 2), stroke(1, 2, 0),                    // 6
    stroke(0, 1, 0), stroke(1, 3, 0), stroke(1, 4, 1), stroke(1, 4, 3), stroke(1, 3, 4), stroke(1, 1, 4),  // 7
    stroke(1, 0, 3), stroke(1, 0, 1), stroke(1, 1, 0),
};
// The table has one more entry than there are shapes, so the last shape also has an end. Adding or
// removing a stroke shifts every later offset.
constexpr int kStrokeStart[] = {0, 5, 9, 13, 17, 21, 26, 31, 40};

// Characters of the marker types 0-14 in the plotter's alternate set.
constexpr std::string_view kMarkerChars = "OCHDEAFBLGIJKNM";

// HP-GL character sets for the national sets 1-11.
constexpr std::array<int, 11> kSetsLarge = {0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
// Indexed by national set minus 1, like the table above. Where the result is 2, 3 or 4,
// labelChar() also translates single characters.
constexpr std::array<int, 11> kSetsSmall = {0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};

// The small plotters' national replacements of the characters 39, 64, 91,
// 92, 93, 94, 96, 123, 124, 125 and 126: one or two codes (second 0: none).
constexpr std::array<int, 11> kNationalCodes = {39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
struct Replacement {
  int k;
  std::array<std::array<int, 2>, 11> codes;
};
// Each row follows the order of kNationalCodes. For set 3 the character 91 is the third entry and
// goes out as 65, 123.
constexpr Replacement kNational[] = {
    {2, {{{39, 0}, {64, 0}, {92, 0}, {91, 0}, {65, 124}, {32, 0}, {96, 0}, {94, 0}, {93, 0}, {97, 126}, {32, 0}}}},
    {3, {{{39, 0}, {64, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {96, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}}}},
    {4, {{{126, 0}, {64, 0}, {65, 123}, {79, 123}, {85, 123}, {32, 94}, {32, 96}, {97, 125}, {111, 125}, {117, 125}, {32, 0}}}},
    {5, {{{126, 0}, {97, 96}, {32, 124}, {92, 0}, {32, 0}, {32, 94}, {32, 96}, {101, 39}, {117, 96}, {101, 96}, {32, 125}}}},
    {7, {{{126, 0}, {64, 0}, {32, 124}, {92, 0}, {101, 39}, {32, 94}, {117, 96}, {97, 96}, {111, 96}, {101, 96}, {105, 96}}}},
    {8, {{{32, 39}, {64, 0}, {92, 0}, {78, 124}, {35, 0}, {32, 94}, {96, 0}, {32, 0}, {110, 126}, {99, 0}, {32, 126}}}},
    {9, {{{32, 39}, {64, 0}, {65, 124}, {67, 0}, {79, 124}, {32, 94}, {96, 0}, {97, 126}, {99, 0}, {111, 126}, {32, 0}}}},
    {10, {{{39, 0}, {64, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {96, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}}}},
    {11, {{{126, 0}, {69, 0}, {65, 123}, {79, 123}, {65, 124}, {85, 123}, {101, 39}, {97, 125}, {111, 125}, {97, 124}, {117, 125}}}},
};

// NaN is caught first because std::clamp would let it through and its conversion to an integer is
// undefined. Fractions are cut towards zero, so 2.7 gives 2 and -2.7 gives -2.
long long units(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<long long>(std::clamp(v, -99999999.0, 99999999.0));
}

// ---- Output --------------------------------------------------------------

void put(int c) { gHpl.out.put(c); }
// The cast keeps bytes above 127 from reaching put() as negative numbers.
void text(std::string_view t) {
  for (const char c : t) put(static_cast<unsigned char>(c));
}
void HPINT(long long v) { text(hpglIntText(v)); }
void HPREAL(double v) { text(hpglRealText(v)); }
void HPFLSH() { gHpl.out.flush(); }

// ---- Plotter on and off, points ------------------------------------------

void HPONOF(bool on) {
  // The flag is set before the test for the 7440, so on that model plotterOn() also sees the
  // plotter as on and does not ask again.
  HplState& s = gHpl;
  s.plotterOn = on;
  // The 7440 takes neither sequence.
  if (s.model == 7440) return;
  put(kEsc);
  text(on ? ".(" : ".)");
}

void plotterOn() {
  if (!gHpl.plotterOn) HPONOF(true);
}

// The buffer written out at a natural break; on a terminal the plotter is
// switched off first, which gives the line back to the terminal (and the
// buffer still goes out, or the terminal would wait for it).
void flushOrOff() {
  if (gHpl.out.fd() == 1) HPONOF(false);
  HPFLSH();
}

// Writes one position and advances the mode from Absolute through StartRelative to InRelative. The
// points (100,100), (150,100), (150,120) go out as PA with 100,100, PR with 50,0 and a comma with
// 0,20. Any code that moves the pen by other means must set the mode back to Absolute, because
// s.last is then out of date.
void HPPLOT(std::array<long long, 2> p, bool down) {
  HplState& s = gHpl;
  if (down != s.penDown) {
    text(down ? "PD" : "PU");
    s.penDown = down;
  }
  // Absolute: "PA" x "," y; then "PR" and the displacement, and each
  // further one after a ",".
  if (s.mode == HplMode::Absolute) {
    text(hpglIntPair("PA", p[0], p[1]));
    s.mode = HplMode::StartRelative;
  } else {
    // Displacements are differences of whole plotter units from the last written point, so no
    // rounding error builds up along a long line.
    text(hpglIntPair(s.mode == HplMode::StartRelative ? "PR" : ",", p[0] - s.last[0], p[1] - s.last[1]));
    s.mode = HplMode::InRelative;
  }
  s.last = p;
}

// A point that would have continued a relative list starts a new one.
void breakRelative() {
  // Needed after another instruction has been written: a following "," and numbers would be read
  // as that instruction's parameters. Absolute mode is left alone, as it already starts afresh.
  if (gHpl.mode == HplMode::InRelative) gHpl.mode = HplMode::StartRelative;
}

// Moves are only remembered in s.cur, so of several moves in a row just the last is written, and
// only when something is drawn there.
void writePendingMove() {
  HplState& s = gHpl;
  if (!s.movePending) return;
  HPPLOT(s.cur, false);
  s.movePending = false;
}

// ---- Plotting area and mapping -------------------------------------------

void computeMapping() {
  // Maps a window to plotter units. Elements 0 and 2 are sizes, 1 and 3 centres; the offset makes
  // the window centre land on the viewport centre. With both sizes 1, both centres 0.5 and g =
  // 7721, the scale is 7721 and the offset is just the area origin.
  HplState& s = gHpl;
  s.xs = static_cast<double>(s.viewport[0]) * s.g / s.window[0];
  s.ys = static_cast<double>(s.viewport[2]) * s.g / s.window[2];
  s.xo = s.viewport[1] * s.g - s.window[1] * s.xs + s.areaX0;
  s.yo = s.viewport[3] * s.g - s.window[3] * s.ys + s.areaY0;
  s.mappingValid = true;
}

// Derives the limits, the unit length g, the answers for deviceData() and the default pattern
// length from model and paper. The 7440 and 7470 do not come here; HPRSET gives them fixed values.
void HPAREA() {
  HplState& s = gHpl;
  long long w = 10;
  long long h = 10;
  bool centred = false;
  if (s.model == 7475) {
    w = s.paper == 3 ? 16158 : 11040;
    h = s.paper == 3 ? 11040 : 7721;
  } else if (s.model == 7550) {
    w = s.paper == 3 ? 15970 : 10870;
    h = s.paper == 3 ? 10870 : 7600;
  } else if (s.model >= 7580) {
    // These models have their origin in the middle of the sheet, so w and h below are half
    // extents: paper 3 runs from -7380 to 7380 and from -5430 to 5430.
    centred = true;
    switch (s.paper) {
      case 0: w = 22790; h = 16340; break;
      case 1: w = 15720; h = 11360; break;
      case 2:
        w = s.model == 7580 ? 10880 : 7475;
        h = s.model == 7580 ? 7860 : 11385;
        break;
      case 3: w = 7380; h = 5430; break;
      case 4: w = 3300; h = 5430; break;
      default:
        // WWHH: width and height in steps of 200 units.
        w = std::max(s.paper / 100, 1) * 200LL;
        // Paper 1812 gives half extents of 3600 and 2400, a sheet of 7200 by 4800 units. The lower
        // bound of 1 keeps a side from becoming zero.
        h = std::max(s.paper % 100, 1) * 200LL;
        break;
    }
  }
  s.limits = centred ? std::array<long long, 4>{-w, -h, w, h} : std::array<long long, 4>{0, 0, w, h};
  const double xe = static_cast<double>(s.limits[2] - s.limits[0]);
  const double ye = static_cast<double>(s.limits[3] - s.limits[1]);
  // The shorter side is the length of one normalised unit. It is kept at 1 or more because it
  // divides below.
  s.g = std::max(std::min(xe, ye), 1.0);
  if (s.model >= 7580) {
    s.areaX0 = static_cast<double>(s.limits[0]);
    s.areaY0 = static_cast<double>(s.limits[1]);
  }
  // The fourth value is the shorter side in metres; HPDRAW uses it to turn marker sizes into
  // centimetres.
  s.deviceReals = {static_cast<float>(xe / s.g), static_cast<float>(ye / s.g), 10000.0f,
                   static_cast<float>(s.model == 7475 ? s.g * 0.0000248756 : s.g * 0.000025),
                   static_cast<float>(1.0 / s.g), 0.6f};
  if (s.fixedScale) {
    s.basePattern = 2.0;
  } else if (s.model > 7550) {
    // LT takes the pattern length as a percentage of the diagonal, so the base is 0.5 cm over the
    // diagonal in centimetres, with 3 cm taken off each side. Paper 3 measures 36.9 by 27.15 cm,
    // which gives a diagonal of about 41.6 and a base of about 1.2. The lower bound prevents a
    // division by zero.
    const double wc = xe * 0.0025;
    const double hc = ye * 0.0025;
    s.basePattern = 50.0 / std::max(std::hypot(wc - 3.0, hc - 3.0), 1e-6);
  } else {
    s.basePattern = s.limits[3] <= 10000 ? 1.623 : 1.099;
  }
  // The 7475 gets its mapping later, from HPPICT at the start of a picture or from a window
  // command.
  if (s.model >= 7550) computeMapping();
}

// ---- Line types ----------------------------------------------------------

void HPLTYP() {
  // The units digit of the pen code picks the pattern and the rest gives its length. Code 25 sends
  // pattern 5 with length 2; code 124 on a 7550 or larger sends pattern -2 with length 2.
  HplState& s = gHpl;
  const int p = s.penCode == 2 ? 1 : s.penCode;
  if (p == s.penCodeSent) return;
  s.penCodeSent = p;
  s.dashSent = s.dash;
  const int d = p % 10;
  int l = p / 10;
  text("LT");
  breakRelative();
  // A bare LT selects the solid line, so no parameters follow.
  if (d <= 2 || d == 9) return;
  constexpr int kPatterns[] = {1, 2, 5, 3, 4, 6};  // units digits 3-8
  const int pattern = kPatterns[d - 3];
  if (s.model >= 7550 && l >= 10) {
    put('-');
    l -= 10;
  }
  HPINT(pattern);
  put(',');
  double length = l;
  // Without a length in the code, the base is scaled by the dash factor. With base 1.623 and
  // factor 1, code 3 (pattern 1) gets 0.8115, code 6 (pattern 3) 1.623 and code 7 (pattern 4)
  // 3.246, the last only when the scale is not fixed.
  if (l == 0) {
    length = s.basePattern * s.dash;
    if (pattern == 1) length /= 2.0;
    if (!s.fixedScale && (pattern == 4 || pattern == 5 || pattern == 6)) length *= 2.0;
  }
  HPREAL(length);
}

// ---- Pending changes -----------------------------------------------------

void HPPEND() {
  // Carries out page and pen changes that were only noted when requested, so repeated requests
  // cost one instruction. It has to run before anything is drawn. The page goes first, so the new
  // pen is fetched for the new sheet.
  HplState& s = gHpl;
  if (!s.pageChangePending && !s.penChangePending) return;
  if (s.model >= 7550 && s.penDown) {
    text("PU");
    s.penDown = false;
    breakRelative();
  }
  if (s.pageChangePending) {
    s.pageChangePending = false;
    if (s.model == 7550) {
      text("PG1;");
      s.mode = HplMode::Absolute;
    } else if (s.model > 7475) {
      if (s.rollFeed) text(s.model == 9001 ? "AH;" : "PG;");
      else text("NR;");
      s.mode = HplMode::Absolute;
      HPAREA();
    }
    // The small plotters change their sheets by hand, which a file
    // cannot ask for: the change is dropped.
  }
  if (s.penChangePending) {
    s.penChangePending = false;
    // HPRSET sets currentPen to -1, so the first request after opening is sent even for pen 1.
    if (s.pendingPen != s.currentPen) {
      s.currentPen = s.pendingPen;
      // The small plotters are moved to a fixed spot with the pen up before the change. This
      // alters s.last but not s.cur, and the pending move set below brings the new pen back to the
      // current point.
      if (s.model == 7440 || s.model == 7475) HPPLOT({0, 0}, false);
      else if (s.model == 7470) HPPLOT({0, 3820}, false);
      text("SP");
      HPINT(s.currentPen);
      breakRelative();
      if (s.model <= 7475) s.movePending = true;
    }
  }
}

// ---- Markers, text, arcs -------------------------------------------------

void HPMARK(int type) {
  // Larger models draw a marker as one character of the alternate set, smaller ones as strokes.
  // Accordingly markerSize is in centimetres for the former and in plotter units for the latter.
  HplState& s = gHpl;
  if (s.model > 7475) {
    writePendingMove();
    if (!s.alternate) {
      text("SA");
      s.alternate = true;
    }
    const float w = s.markerSize;
    const float h = s.markerSize * 5.0f / 3.75f;
    if (std::fabs(w - s.sizeSentW) > 0.01f || std::fabs(h - s.sizeSentH) > 0.01f) {
      text(hpglRealPair("SI", w, h));
      s.sizeSentW = w;
      s.sizeSentH = h;
    }
    // Markers stand upright whatever direction the last text had. Any positive run with zero rise
    // is horizontal, so such a direction is kept.
    if (s.runSent <= 0 || s.riseSent != 0) {
      text("DI20.0,.0");
      s.runSent = 20.0f;
      s.riseSent = 0.0f;
    }
    if (s.slantSent != 0) {
      text("SL");
      s.slantSent = 0;
    }
    text("LB");
    put(type >= 0 && type < static_cast<int>(kMarkerChars.size()) ? kMarkerChars[static_cast<std::size_t>(type)] : 'O');
    put(kLabelEnd);
    // The label leaves the pen one character further on, so the next line must first go back to
    // the marker's position with an absolute move.
    s.movePending = true;
    s.mode = HplMode::Absolute;
    return;
  }
  // Strokes are drawn solid. The caller's pen code is put back at the end while penCodeSent stays
  // 1, so the next line sends its own type again.
  const int keep = s.penCode;
  s.penCode = 1;
  HPLTYP();
  // With size 80, h is 40 and q is 20, so grid values 0 to 4 lie 40 units below to 40 above the
  // point. The minimum size of 5 in HPDRAW still gives q = 1; at 3 the shape would collapse.
  const long long d = units(s.markerSize);
  const long long h = d / 2;
  const long long q = h / 2;
  // Type 8 is shapes 3 and 4 drawn over each other, strokes 13 to 20. Types outside 0 to 8 become
  // shape 0.
  const int shape = type > 8 || type < 0 ? 0 : type;
  const int end = shape == 8 ? kStrokeStart[5] : kStrokeStart[shape + 1];
  const int begin = shape == 8 ? kStrokeStart[3] : kStrokeStart[shape];
  for (int i = begin; i < end; ++i) {
    const int c = kStrokes[i];
    HPPLOT({s.cur[0] - h + q * ((c >> 3) & 7), s.cur[1] - h + q * (c & 7)}, (c >> 6) != 0);
  }
  s.penCode = keep;
  s.movePending = true;
}

bool largeCharSets() {
  const HplState& s = gHpl;
  return s.model >= 7475 || (s.model == 7440 && s.enhanced);
}

// Writes character C of a label, translated for the national set where
// the small plotters' character sets 2-4 need it.
void labelChar(int c, int set) {
  // Writes at most two codes for one character, which is what HPTEXT reserves room for; a longer
  // replacement would need a larger reserve there.
  const HplState& s = gHpl;
  if (set < 2 || set > 4) {
    put(c);
    return;
  }
  if (c == '#' && (s.national == 8 || s.national == 9)) {
    put(' ');
    return;
  }
  if (c == '_') {
    put(' ');
    put('_');
    return;
  }
  for (const Replacement& r : kNational) {
    if (r.k != s.national) continue;
    for (std::size_t i = 0; i < kNationalCodes.size(); ++i) {
      if (kNationalCodes[i] != c) continue;
      put(r.codes[i][0]);
      if (r.codes[i][1] != 0) put(r.codes[i][1]);
      return;
    }
  }
  put(c);
}

// The label runs from s.cur to s.textPos, and s.dirPoint gives the up direction. Those points must
// have been set by class 5 commands beforehand. Size, direction, spacing and slant are derived
// from them and sent only when they differ from what was sent last.
void HPTEXT(std::span<const int> codes) {
  HplState& s = gHpl;
  const int n = static_cast<int>(codes.size());
  HPPEND();
  const int k = s.national;
  const int set = k >= 1 && k <= 11 ? (largeCharSets() ? kSetsLarge : kSetsSmall)[static_cast<std::size_t>(k - 1)] : 0;
  if (set != s.charSetSent) {
    text("CS");
    HPINT(set);
    s.charSetSent = set;
  }
  writePendingMove();
  if (s.penDown) {
    text("PU");
    s.penDown = false;
  }
  const double ex = static_cast<double>(s.textPos[0] - s.cur[0]);
  const double ey = static_cast<double>(s.textPos[1] - s.cur[1]);
  const double ux = static_cast<double>(s.dirPoint[0] - s.cur[0]);
  const double uy = static_cast<double>(s.dirPoint[1] - s.cur[1]);
  const double len = std::hypot(ex, ey);
  // A baseline shorter than one unit has no usable direction and would divide by zero, so the
  // label keeps the attributes already in force.
  if (len >= 1) {
    if (s.model >= 7550 && s.alternate) {
      text("SS");
      s.alternate = false;
    }
    const double cross = ex * uy - ey * ux;
    if (n > 0) {
      // There are 400 units to the centimetre. A baseline of 4000 units for 10 characters with
      // factor 0.67 gives a width of 0.67 cm. The height uses the part of the up vector at right
      // angles to the baseline: 600 units with factor 0.5 give 0.75 cm.
      const float w = static_cast<float>(s.propA * len / n / 400.0);
      const float h = static_cast<float>(s.propB * std::fabs(cross) / len / 400.0);
      if (std::fabs(w - s.sizeSentW) > 0.01f || std::fabs(h - s.sizeSentH) > 0.01f) {
        text(hpglRealPair("SI", w, h));
        s.sizeSentW = w;
        s.sizeSentH = h;
      }
    }
    // The direction is scaled down so that its larger part is at most 127: a baseline of (4000,
    // 1000) becomes (127, 31.75).
    const double big = std::max(std::fabs(ex), std::fabs(ey));
    const double f = big > 127 ? 127 / big : 1.0;
    const float run = static_cast<float>(ex * f);
    const float rise = static_cast<float>(ey * f);
    if (std::fabs(run - s.runSent) > 1 || std::fabs(rise - s.riseSent) > 1) {
      text(hpglRealPair("DI", run, rise));
      s.runSent = run;
      s.riseSent = rise;
    }
    // A normal HP-GL character cell is 1.5 widths by 2 heights. The extra space makes the cell
    // match the share of the baseline each character was given: factors of 2/3 and 0.5 need none,
    // a width factor of 0.5 needs a third. Zero factors are skipped because they divide here.
    if (s.model >= 7550 && s.propA != 0 && s.propB != 0) {
      const float a = 2.0f / (3.0f * s.propA) - 1.0f;
      const float b = 1.0f / (2.0f * s.propB) - 1.0f;
      if (a != s.spaceSentA || b != s.spaceSentB) {
        text(hpglRealPair("ES", a, b));
        s.spaceSentA = a;
        s.spaceSentB = b;
      }
    }
    // This is the tangent of the lean from the perpendicular. Baseline (100, 0) with up vector
    // (20, 100) gives 2000 / 10000 = 0.2. An up vector along the baseline has no slant and counts
    // as 0.
    const float slant = cross == 0 ? 0.0f : static_cast<float>((ex * ux + ey * uy) / cross);
    if (slant != s.slantSent) {
      text("SL");
      if (std::fabs(slant) >= 0.01f) HPREAL(slant);
      s.slantSent = slant;
    }
  }
  // Room for the label with its national replacements (two codes each).
  if (2 * n + s.out.fill() + 4 >= s.out.capacity()) HPFLSH();
  text("LB");
  // Control codes could end the label early or carry instructions of
  // their own: they are left out.
  for (const int code : codes) {
    // The mask comes before the test, so a code such as 0x87 is seen as 7 and dropped instead of
    // ending the label.
    const int c = code & 0x7F;
    if (c >= 32 && c != 127) labelChar(c, set);
  }
  put(kLabelEnd);
  s.cur = s.textPos;
  s.mode = HplMode::Absolute;
}

// Draws from s.cur to s.textPos around the centre s.dirPoint. All three must be set before the
// command arrives.
void HPARC(int direction) {
  HplState& s = gHpl;
  writePendingMove();
  HPLTYP();
  if (!s.penDown) {
    text("PD");
    s.penDown = true;
  }
  double hx = static_cast<double>(s.textPos[0] - s.cur[0]);
  double hy = static_cast<double>(s.textPos[1] - s.cur[1]);
  // Start and end less than one unit apart mean a full circle.
  if (std::fabs(hx) < 1 && std::fabs(hy) < 1) hx = hy = 0;
  double cx = static_cast<double>(s.dirPoint[0] - s.cur[0]);
  double cy = static_cast<double>(s.dirPoint[1] - s.cur[1]);
  if (std::fabs(cx) < 1) cx = 0;
  if (std::fabs(cy) < 1) cy = 0;
  if (cx != 0 || cy != 0) {
    const double cross = hx * cy - hy * cx;
    const double dot = hx * cx + hy * cy;
    // The sweep follows from the angle between the chord and the line to the centre. From (1000,
    // 0) to (0, 1000) around the origin that angle is 45, so the sweep is 90 degrees
    // counterclockwise, or -270 for direction 1. A zero chord gives -90 and so 360, which is kept
    // for both directions.
    const double m = dot == 0 ? -90.0 : std::atan2(cross, dot) * 57.29577951308232;
    double sweep = 2.0 * (90.0 - m);
    if (direction == 1 && sweep != 360.0) sweep -= 360.0;
    const bool far = std::abs(s.dirPoint[0]) > 32767 || std::abs(s.dirPoint[1]) > 32767;
    // On the small models a centre outside this range is not sent; the arc becomes a straight line
    // to its end.
    if (s.model <= 7475 && far) {
      HPPLOT(s.textPos, true);
    } else {
      text(hpglIntPair("AA", s.dirPoint[0], s.dirPoint[1]));
      put(',');
      HPREAL(sweep);
      put(',');
      // The chord angle shrinks with the radius: 5 degrees up to 1600 units, 2 degrees at 4000.
      // Chords thus stay below about 140 units.
      HPREAL(std::min(5.0, 8000.0 / std::hypot(cx, cy)));
    }
  }
  s.cur = s.textPos;
  s.last = s.textPos;
  s.mode = HplMode::Absolute;
}

// Starting a picture restores solid lines, pen 1 and an absolute first position, whatever the last
// picture left. Ending one lifts the pen and writes the buffer out.
void HPPICT(bool begin) {
  HplState& s = gHpl;
  plotterOn();
  if (begin) {
    if (!s.mappingValid) computeMapping();
    s.dash = 1.0f;
    s.mode = HplMode::Absolute;
    s.penCode = 1;
    s.pendingPen = 1;
    s.penChangePending = true;
    return;
  }
  text("PU;");
  s.penDown = false;
  flushOrOff();
}

// ---- Commands ------------------------------------------------------------

void HPDRAW() {
  HplState& s = gHpl;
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
        plotterOn();
        HPPEND();
        const float size = opReal(1);
        if (s.model > 7475) {
          s.markerSize = static_cast<float>(size * s.deviceReals[3] * 100.0);
          // The negated test also catches NaN, which a plain "less than" would let through.
          if (!(s.markerSize >= 0.1f)) s.markerSize = 0.3f;
        } else {
          s.markerSize = static_cast<float>(size * s.g);
          if (!(s.markerSize >= 5.0f)) s.markerSize = 80.0f;
        }
      } else if (sub == 7) {
        // ES is sent only from the 7550 up, so smaller models cannot make up for another character
        // width and keep theirs.
        if (s.model > 7549) s.propA = opReal(1);
        s.propB = opReal(2);
      } else if (sub == 8 || sub == 9) {
        // A new viewport is only stored here. It takes effect with the next window command or
        // other call of computeMapping(), so the viewport should be sent before the window.
        s.viewport = {opReal(1), opReal(2), opReal(3), opReal(4)};
      } else if (sub == 10 || sub == 11) {
        s.window = {opReal(1), opReal(2), opReal(3), opReal(4)};
        computeMapping();
      }
      return;
    case 5: {
      if (sub > 11) return;
      plotterOn();
      // This must precede the conversion below, because a page change can recompute the mapping.
      HPPEND();
      const std::array<long long, 2> p = {units(opReal(1) * s.xs + s.xo), units(opReal(2) * s.ys + s.yo)};
      // Subcodes 8 to 11 set the up point or arc centre, 4 to 7 the text or arc end, 2 and 3 draw,
      // and 0 and 1 move. The first two groups write no position of their own.
      if (sub >= 8) {
        s.dirPoint = p;
      } else if (sub >= 4) {
        s.textPos = p;
      } else if (sub >= 2) {
        if (s.penCode == 2) {
          // Pen code 2 shows a dot at the point only.
          HPLTYP();
          HPPLOT(p, false);
          HPPLOT(p, true);
        } else {
          writePendingMove();
          HPLTYP();
          HPPLOT(p, true);
        }
        s.cur = p;
        s.movePending = false;
      } else {
        s.cur = p;
        s.movePending = true;
      }
      return;
    }
    case 7:
      if (sub == 1) {
        plotterOn();
        const std::vector<int> codes = b.textCodes();
        HPTEXT(codes);
      }
      return;
    case 8:
      switch (sub) {
        case 0:
          plotterOn();
          HPMARK(v);
          return;
        case 1: s.penCode = v; return;
        case 4:
          if (v <= 254) s.pageChangePending = true;
          return;
        case 8:
        case 9:
          // Models without arc support skip the arc and continue from its end point.
          if (s.model > 7470 || (s.model == 7440 && s.enhanced)) {
            HPARC(v);
          } else {
            s.cur = s.textPos;
            s.movePending = true;
          }
          return;
        case 12: s.national = v; return;
        default: return;
      }
    case 10:
      // The value above the low four bits decides, taken as signed: a word of 16 begins a picture,
      // while 0 or a word with the top bit set ends it.
      HPPICT(static_cast<std::int32_t>(b.word) >> 4 > 0);
      return;
    case 11:
      if (sub == 0) {
        const int index = op(1);
        // Pen 0 is accepted and puts the pen away; numbers outside the carousel fall back to pen
        // 1.
        s.pendingPen = index >= 0 && index <= s.pens ? index : 1;
        s.penChangePending = true;
      }
      return;
    case 12:
      if (sub == 3) {
        // The factor comes in tenths, so 25 means 2.5, and 0 means the normal length. Only a
        // dashed type in force has to be sent again, which the -1 brings about.
        s.dash = v == 0 ? 1.0f : static_cast<float>(v) / 10.0f;
        if (s.dash != s.dashSent && s.penCodeSent > 2) s.penCodeSent = -1;
      }
      return;
    default:
      return;
  }
}

// Marks pen, line type and mapping as unknown, so the first use of each is written or computed. It
// reads model and fixedScale, so HPOPEN must set both first.
void HPRSET() {
  HplState& s = gHpl;
  if (s.model <= 7470) {
    s.g = 7649;
    s.basePattern = s.fixedScale ? 2.0 : 1.623;
  }
  s.mappingValid = false;
  s.penDown = false;
  s.currentPen = -1;
  s.penCodeSent = -1;
  if (s.model <= 7475) s.pageChangePending = true;
}

void HPOPEN(int type) {
  HplState& s = gHpl;
  VorpDeviceState& d = vorpdev();
  const auto opt = [&](int k) { return d.ctl[static_cast<std::size_t>(6 + k)]; };
  s = HplState{};
  d.ctl[4] = 0;
  d.ctl[5] = 1;
  d.ctl[6] = 1;
  s.type = type;
  s.national = d.ctl[3] & 0xFF;
  s.out = DrvStream(kHplBufferCapacity, std::max({opt(1), 1, d.ctl[1] & 0xFF}));
  s.fixedScale = opt(6) != 0;
  switch (type) {
    case 4: s.model = 7475; s.pens = 6; break;
    case 9: s.model = 7470; s.pens = 2; break;
    case 18: s.model = 7580; s.pens = 8; break;
    case 83: s.model = 7440; s.pens = 8; break;
    default: s.model = 7550; s.pens = 8; break;
  }
  const int paper = opt(4);
  if (type == 4 || type == 80) {
    s.paper = std::clamp(paper, 3, 4);
  } else if (type == 18) {
    s.paper = paper < 0 ? 1 : paper;
    // The variant replaces the model: 7586 and 9001 are roll-fed, -7586 is the 7586 with single
    // sheets. Paper 0 is allowed for the variants only; the plain 7580 falls back to 1.
    const int variant = opt(5);
    if (variant == 7586 || variant == 9001) {
      s.model = variant;
      s.rollFeed = true;
    } else if (variant == -7586) {
      s.model = 7586;
    } else if (variant == 7585) {
      s.model = 7585;
    } else if (s.paper == 0) {
      s.paper = 1;
    }
  } else {
    s.paper = paper;
  }
  // For type 83 the paper option does not choose a size: the value 1 turns on the larger character
  // sets and arcs.
  s.enhanced = type == 83 && paper == 1;
  HPRSET();
  s.open = true;

  HPONOF(true);
  put(kEsc);
  text(".I30;;17:");
  HPFLSH();
  put(kEsc);
  text(".N;19;:");
  put(kEsc);
  text(".M;0;10:");
  HPFLSH();
  text("DF");
  if (s.model >= 7550) text("AP7CA5");
  text("DT");
  // Defines the byte that ends every later label. It has to follow DF, which restores the default
  // terminator.
  put(kLabelEnd);
  text("VS;");
  // What DF leaves in force.
  s.charSetSent = 0;
  s.slantSent = 0;
  s.runSent = 1;
  s.riseSent = 0;
  s.alternate = false;
  if (s.model == 7475 || s.model >= 7580) {
    HPAREA();
  } else if (s.model == 7550) {
    text("CV0;");
    HPAREA();
  }
  flushOrOff();
}

void HPCLOS() {
  HplState& s = gHpl;
  // A second release, or one without an open, writes nothing.
  if (!s.open) return;
  plotterOn();
  text("SP");
  if (s.model > 7499) {
    if (s.model == 7550) text("PG");
    else if (!s.rollFeed) text("NR");
    else if (s.model == 9001) text("AH");
    else text("PG");
  } else {
    // "SP" has ended any relative list: the park is absolute.
    s.mode = HplMode::Absolute;
    HPPLOT({0, 0}, false);
  }
  // The semicolon completes the last instruction before the plotter is switched off; the flush
  // comes last so that the switch-off sequence goes out too.
  put(';');
  HPONOF(false);
  HPFLSH();
  s.open = false;
}

void deviceData() {
  HplState& s = gHpl;
  VorpDeviceState& d = vorpdev();
  // A waiting page change is carried out first, because on some models it runs HPAREA and could
  // alter the values reported below.
  if (s.model >= 7550 && s.pageChangePending) HPPEND();
  std::array<int, 24> ints = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, 1, 1, 0, s.pens};
  // The same models for which HPDRAW skips arcs.
  if (s.model == 7470 || (s.model == 7440 && !s.enhanced)) ints[14] = 0;
  // The requested counts are limited to the sizes of the two tables, so a larger request gets only
  // the values that exist.
  const int ni = std::clamp(d.ctl[1], 0, 24);
  for (int i = 0; i < ni; ++i) d.out[static_cast<std::size_t>(2 + i)] = ints[static_cast<std::size_t>(i)];
  const int nr = std::clamp(d.ctl[3], 0, 6);
  for (int i = 0; i < nr; ++i) d.out[static_cast<std::size_t>(82 + i)] = realWord(s.deviceReals[static_cast<std::size_t>(i)]);
}

void HPESC() {
  HplState& s = gHpl;
  VorpDeviceState& d = vorpdev();
  const int code = d.ctl[1];
  if (code == 2316) {
    plotterOn();
    text("VS");
    if (d.ctl[4] >= 1) HPINT(units(wordReal(d.out[82])));
    if (s.model >= 7550) {
      text("AS");
      if (d.ctl[4] >= 2) HPINT(units(wordReal(d.out[83])));
    }
    put(';');
  } else if (code == 2324 && d.ctl[2] > 0) {
    plotterOn();
    // The data starts at word 2 of the block, so at most two words fewer than its size can be
    // read.
    const int n = std::min(d.ctl[2], kVorpBlockWords - 2);
    for (int i = 0; i < n; ++i) put(d.out[static_cast<std::size_t>(2 + i)]);
    HPFLSH();
  }
  if (s.out.fd() == 1) HPONOF(false);
  // Raw instructions may have moved the pen, so the next drawing first returns to the current
  // point with an absolute position.
  s.movePending = true;
  s.mode = HplMode::Absolute;
}

void HPCTRL(int type) {
  HplState& s = gHpl;
  VorpDeviceState& d = vorpdev();
  // Only the low six bits carry the operation, so the constants are masked the same way.
  switch (d.ctl[0] & 0x3F) {
    case kCtlOpen & 0x3F:
      HPOPEN(type);
      return;
    case kCtlDeviceData & 0x3F:
      if (s.open) deviceData();
      return;
    case kCtlStatus & 0x3F:
      d.ctl[1] = 0;
      return;
    case 70 & 0x3F:
      // No plotter answers a file: no point is digitised.
      d.ctl[3] = 0;
      return;
    case kCtlUpdate & 0x3F:
      if (s.open) flushOrOff();
      return;
    case 73 & 0x3F:
      if (s.open) HPESC();
      return;
    default:
      return;
  }
}

void dispatch(int type, int operation) {
  HplState& s = gHpl;
  switch (operation) {
    case kDrvOutput:
      HPDRAW();
      s.out.answerFailure(vorpdev().out[0]);
      return;
    case kDrvRelease:
      HPCLOS();
      return;
    case kDrvControl:
      HPCTRL(type);
      return;
    default:
      return;
  }
}

}  // namespace

HplState& hplcom() { return gHpl; }
void hplReset() { gHpl = HplState{}; }

void DRVH04(int operation) { dispatch(4, operation); }
void DRVH09(int operation) { dispatch(9, operation); }
void DRVH18(int operation) { dispatch(18, operation); }
void DRVH80(int operation) { dispatch(80, operation); }
void DRVH83(int operation) { dispatch(83, operation); }

void registerHpglDrivers() {
  vorpInstallDriver(kHp2DeviceType, DRVHP2);
  vorpInstallDriverKeeper(kHp2DeviceType, vorpKeeperOf(hp2com()));
  vorpInstallDriver(4, DRVH04);
  vorpInstallDriver(9, DRVH09);
  vorpInstallDriver(18, DRVH18);
  vorpInstallDriver(80, DRVH80);
  vorpInstallDriver(83, DRVH83);
  // The five pen-plotter types share gHpl, so its keeper is installed once, under type 80.
  vorpInstallDriverKeeper(80, vorpKeeperOf(gHpl));
}

}  // namespace liskavor
