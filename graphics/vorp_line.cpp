// The point pipeline and clipper; lines, markers, colours and inquiries.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/rtsup.h"
#include "graphics/vorp.h"

namespace liskavor {

namespace {

// Turns user points into picture-code positions and pen changes, and answers inquiries about the
// state behind them. The line calls put target, pen and argument number into the shared VorpState
// and go through LINEXE to PIPELN, which applies the matrix, clips through CLIPLN and sends
// positions. A move sends nothing itself: it only sets movePending, and the next visible draw or
// marker sends the position first. Colours go to the device as table entries or as one of eight
// mapped attribute values, depending on a capability bit. After each call that can stop the
// package, s.stopped is tested before more state is changed.
constexpr int kMaxIndex = 32767;

// The position word of MODE (0, 1: draw; 2: text position; 3: direction
// point) or a move, with the point's three coordinates.
void sendPosition(int sub, const std::array<float, 3>& p) { PCOPND(5, sub, std::span<const float>(p), 3); }

// Point divided by its w, undivided when w is exactly 1.
std::array<float, 3> divided(const std::array<float, 4>& p) {
  if (p[3] == 1.0f) return {p[0], p[1], p[2]};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// Moves P onto the plane of clip bit BIT on the way towards Q.
void toPlane(std::array<float, 3>& p, const std::array<float, 3>& q, int bit) {
  const VorpState& s = vorpcom();
  int axis = 0;
  float b = 0.0f;
  switch (bit) {
    case 1: axis = 0; b = s.winLim[0]; break;
    case 2: axis = 0; b = s.winLim[1]; break;
    case 4: axis = 1; b = s.winLim[2]; break;
    case 8: axis = 1; b = s.winLim[3]; break;
    case 16: axis = 2; b = s.winLim[4]; break;
    default: axis = 2; b = s.winLim[5]; break;
  }
  const std::size_t a = static_cast<std::size_t>(axis);
  // P and Q lie on different sides of the plane, so the divisor is not 0. With x = -4 in P, x = 4
  // in Q and the limit at 0, t = -4 / -8 = 0.5.
  const float t = (p[a] - b) / (p[a] - q[a]);
  for (std::size_t c = 0; c < 3; ++c)
    if (c != a) p[c] = p[c] + (q[c] - p[c]) * t;
  // Set to the limit itself rather than interpolated, so rounding cannot leave the point just
  // outside and OUTCOD no longer reports this bit.
  p[a] = b;
}

// CODE must have one of the six bits set, since with 0 the loop would never end. Callers test for
// that first.
int highestBit(int code) {
  int bit = 32;
  while ((code & bit) == 0) bit >>= 1;
  return bit;
}

// The point of the segment previous..current (homogeneous) at z = zmax w.
std::array<float, 3> eyePlanePoint(const std::array<float, 4>& p0, const std::array<float, 4>& p1, float zmax) {
  const float d = p1[3] * zmax - p1[2];
  const float t = d / (p0[2] + d - zmax * p0[3]);
  const float w = p1[3] + (p0[3] - p1[3]) * t;
  return {(p1[0] + (p0[0] - p1[0]) * t) / w, (p1[1] + (p0[1] - p1[1]) * t) / w, zmax};
}

}  // namespace

// One bit for each violated limit, 0 for a point inside. A point exactly on a limit counts as
// inside, which the clipper relies on after moving a point there. In a two-dimensional window z is
// ignored.
int OUTCOD(const std::array<float, 3>& p) {
  const VorpState& s = vorpcom();
  int code = 0;
  if (p[0] < s.winLim[0]) code += 1;
  else if (p[0] > s.winLim[1]) code += 2;
  if (p[1] < s.winLim[2]) code += 4;
  else if (p[1] > s.winLim[3]) code += 8;
  if (s.winDim != 2) {
    if (p[2] < s.winLim[4]) code += 16;
    else if (p[2] > s.winLim[5]) code += 32;
  }
  return code;
}

// Works on clipStart and clipEnd in place and needs both filled with divided points beforehand.
// clipResult becomes 0 when nothing was cut, 1 when the start moved, 2 when the end moved, 3 for
// both and 4 when nothing is visible.
void CLIPLN() {
  VorpState& s = vorpcom();
  std::array<float, 3>& a = s.clipStart;
  std::array<float, 3>& b = s.clipEnd;
  if (s.winDim != 2) {
    const float w0 = s.previous[3];
    const float w1 = s.input[3];
    const float zmax = s.winLim[5];
    // The current point has no usable w while the previous one has, so the divided end is
    // meaningless and is replaced by the crossing with z = zmax. If the start is already beyond
    // zmax, nothing remains to draw.
    if (w0 >= kVorpTolerance && w1 < kVorpTolerance) {
      if (a[2] > zmax) {
        s.clipResult = 4;
        return;
      }
      b = eyePlanePoint(s.previous, s.input, zmax);
    } else if (w0 < kVorpTolerance) {
      // The mirrored case: the start is replaced, unless the end has no usable w either or lies
      // beyond zmax.
      if (w1 < kVorpTolerance || b[2] > zmax) {
        s.clipResult = 4;
        return;
      }
      a = eyePlanePoint(s.previous, s.input, zmax);
    }
  }
  int ca = OUTCOD(a);
  int cb = OUTCOD(b);
  if (ca == 0 && cb == 0) {
    s.clipResult = 0;
    return;
  }
  int result = 0;
  if (ca != 0) {
    result = 1;
    for (int pass = 0; pass < 3 && ca != 0; ++pass) {
      // A shared bit puts both ends beyond the same limit. The test is repeated after each move,
      // as a miss may show only then: in a window from 0 to 10, the segment (-4, 8) to (4, 16) has
      // codes 1 and 8, but its start moves to (0, 12) with code 8 and the line is rejected.
      if ((ca & cb) != 0) {
        s.clipResult = 4;
        return;
      }
      toPlane(a, b, highestBit(ca));
      ca = OUTCOD(a);
    }
  }
  if (cb != 0) {
    result += 2;
    for (int pass = 0; pass < 3 && cb != 0; ++pass) {
      toPlane(b, a, highestBit(cb));
      cb = OUTCOD(b);
    }
  }
  s.clipResult = result;
}

void PIPELN() {
  VorpState& s = vorpcom();
  std::array<float, 4>& p = s.input;
  if (s.trnSet != 0) {
    // Terms of a coordinate that is exactly 0 are left out, so an infinite
    // matrix element times 0 does not poison the point.
    std::array<float, 4> q{};
    // The matrix is stored by columns, hence 4c + r. A relative point comes with w = 0, so the
    // fourth column, which holds the translation, does not act on an offset.
    for (std::size_t r = 0; r < 4; ++r)
      for (std::size_t c = 0; c < 4; ++c)
        if (p[c] != 0.0f) q[r] += s.ctm[4 * c + r] * p[c];
    p = q;
  }
  // A positive mode marks a relative point, added to the previous one after the matrix and still
  // homogeneous. The sign is dropped afterwards because only the size selects the position word.
  if (s.pointMode > 0)
    for (std::size_t i = 0; i < 4; ++i) p[i] += s.previous[i];
  s.pointMode = std::abs(s.pointMode);
  s.clipResult = 0;
  if (s.pen != 0) {
    s.clipEnd = divided(p);
    if (s.clip != 0 || s.movePending != 0) s.clipStart = divided(s.previous);
    if (s.clip != 0) CLIPLN();
    if (s.clipResult != 4) {
      // The device needs an explicit start when a move is outstanding or when clipping shifted the
      // start; otherwise it already stands there from the last draw.
      if (s.movePending != 0 || s.clipResult == 1 || s.clipResult == 3) sendPosition(1, s.clipStart);
      if (s.stopped) return;
      // The pen is sent only when it differs from the one last sent, and before the position it
      // applies to.
      if (s.pen != s.penSent) {
        PCATTR(8, 1, s.pen);
        if (s.stopped) return;
        s.penSent = s.pen;
      }
      // Modes 0 and 1 give sub-code 3, mode 2 gives 5 and mode 3 gives 9.
      sendPosition(s.pointMode <= 1 ? 3 : 4 * s.pointMode - 3, s.clipEnd);
      if (s.stopped) return;
      s.movePending = 0;
      // A direction point does not become the current position, so previous stays as it was.
      if (s.pointMode == 3) return;
    }
  }
  // The unclipped homogeneous point is kept, so the next segment starts from the true position and
  // not from the window edge.
  s.previous = p;
  // After a cut end, a rejected segment or a move, the device is not at the point just stored, and
  // the next draw must position it first.
  if (s.clipResult > 1 || s.pen == 0) s.movePending = 1;
}

void LINEXE(int routine, int relative) {
  VorpState& s = vorpcom();
  if (relative == 0) {
    s.userPoint = {s.target[0], s.target[1], s.target[2]};
    s.pointMode = 0;
    s.target[3] = 1.0f;
  } else {
    for (std::size_t i = 0; i < 3; ++i) s.userPoint[i] += s.target[i];
    s.pointMode = 1;
    s.target[3] = 0.0f;
  }
  // The argument number set by the caller is put back after ENTCHK, so RNGCHK works with the pen's
  // place in that call: 3 for LINE and LINER, 4 for LINE3.
  const int argument = s.err[2];
  const int pen = s.pen;
  if (!ENTCHK(routine, 0)) return;
  s.err[2] = argument;
  RNGCHK(pen, 0, 255);
  if (s.stopped) return;
  // A pending mark encloses the output of this one call: its word goes out before the point and a
  // zero word after it, and only then is it cleared.
  const bool marked = s.markPending > 0;
  if (marked) PCWORD(3, s.markPending);
  if (s.stopped) return;
  s.input = s.target;
  s.pointMode = relative == 0 ? 0 : 1;
  PIPELN();
  if (s.stopped) return;
  if (marked) {
    PCWORD(3, 0);
    s.markPending = 0;
  }
}

void LINE(float x, float y, int pen) {
  VorpState& s = vorpcom();
  // A two-dimensional line keeps the z of the last user point.
  s.target = {x, y, s.userPoint[2], 1.0f};
  s.pen = pen;
  s.err[2] = 3;
  LINEXE(106, 0);
}

void LINE3(float x, float y, float z, int pen) {
  VorpState& s = vorpcom();
  s.target = {x, y, z, 1.0f};
  s.pen = pen;
  s.err[2] = 4;
  LINEXE(104, 0);
}

void LINER(float dx, float dy, int pen) {
  VorpState& s = vorpcom();
  s.target = {dx, dy, 0.0f, 0.0f};
  s.pen = pen;
  s.err[2] = 3;
  LINEXE(107, 1);
}

void MARKER(int type) {
  VorpState& s = vorpcom();
  if (!ENTCHK(146, 0)) return;
  s.err[2] = 1;
  RNGCHK(type, 0, 255);
  if (s.stopped) return;
  const std::array<float, 4>& h = s.previous;
  const std::array<float, 3> p = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
  // With clipping on, a marker is shown whole or left out, judged by its centre alone.
  if (s.clip != 0) {
    if (h[3] < kVorpTolerance && s.winDim != 2) return;
    if (OUTCOD(p) != 0) return;
  }
  if (s.markerChanged != 0) {
    const float size[] = {s.markerSize};
    PCOPND(4, 6, size, 1);
    if (s.stopped) return;
    s.markerChanged = 0;
  }
  // The marker word carries no position, so an outstanding move has to reach the device first.
  if (s.movePending != 0) {
    sendPosition(1, p);
    if (s.stopped) return;
    s.movePending = 0;
  }
  const bool marked = s.markPending > 0;
  if (marked) PCWORD(3, s.markPending);
  if (s.stopped) return;
  PCATTR(8, 0, type);
  if (s.stopped) return;
  if (marked) PCWORD(3, 0);
  s.markPending = 0;
}

void MSIZE(float size) {
  VorpState& s = vorpcom();
  if (!ENTCHK(198, -1)) return;
  // A size of 0 is accepted; a negative one is reported and the old size stays. A new size is not
  // sent here but with the next visible marker.
  if (size < 0.0f) {
    s.err[2] = 1;
    ERRSIG(112, -1);
    return;
  }
  s.markerSize = size;
  s.markerChanged = 1;
}

void COTIND(int index) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(200, 0)) return;
  s.err[2] = 1;
  RNGCHK(index, 0, kMaxIndex);
  if (s.stopped) return;
  const std::size_t slot = static_cast<std::size_t>(s.currentDevice - 1);
  // Bit 0 of this capability word tells whether the device takes colour table indices. Without it
  // the index goes through the eight-entry map, where everything above 7 uses entry 1.
  if ((d.capability[slot][2] & 1) != 0) {
    const std::int32_t operand[] = {index};
    PCOPND(11, 0, operand, 1);
  } else {
    const int mapped = index > 7 ? 1 : index;
    PCATTR(8, 3, d.colourMap[slot][static_cast<std::size_t>(mapped)]);
  }
  if (s.stopped) return;
  s.colour = index;
}

void COTRGB(int start, std::span<const float> red, std::span<const float> green, std::span<const float> blue, int n) {
  if (!ENTCHK(201, 1)) return;
  COTDEF(start, red, green, blue, n, 1);
}

void COTHLS(int start, std::span<const float> hue, std::span<const float> light, std::span<const float> sat, int n) {
  if (!ENTCHK(202, 1)) return;
  COTDEF(start, hue, light, sat, n, 2);
}

void COTDEF(int start, std::span<const float> c1, std::span<const float> c2, std::span<const float> c3, int n,
            int mode) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  s.err[2] = 1;
  RNGCHK(start, 0, kMaxIndex);
  if (s.stopped) return;
  s.err[2] = 5;
  // The upper bound keeps the last index, start + n - 1, below kMaxIndex: from 32700 at most 67
  // entries are allowed.
  RNGCHK(n, 1, kMaxIndex - start);
  if (s.stopped || n < 1) return;
  // Never read past the arrays the caller gave.
  const int have = static_cast<int>(std::min({c1.size(), c2.size(), c3.size()}));
  const int count = std::min(n, have);
  const std::size_t slot = static_cast<std::size_t>(s.currentDevice - 1);
  const bool table = (d.capability[slot][2] & 1) != 0;
  // One start index followed by up to 39 colour triples. A hundred colours from index 10 go out as
  // blocks of 39, 39 and 22, starting at 10, 49 and 88.
  std::array<std::int32_t, 1 + 3 * 39> block{};
  int entries = 0;
  auto flush = [&]() {
    if (entries == 0) return;
    const int keep = d.drawFlag;
    d.drawFlag = -1;  // colour definitions reach the device also while segments are stored
    PCOPND(11, 1, std::span<const std::int32_t>(block.data(), static_cast<std::size_t>(1 + 3 * entries)), 1 + 3 * entries);
    d.drawFlag = keep;
    entries = 0;
  };
  for (int i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    float a = c1[k];
    float b = c2[k];
    float c = c3[k];
    s.err[2] = 3;
    b = RNGCHR(b, 0.0f, 1.0f);
    if (s.stopped) return;
    s.err[2] = 4;
    c = RNGCHR(c, 0.0f, 1.0f);
    if (s.stopped) return;
    s.err[2] = 2;
    a = RNGCHR(a, 0.0f, mode == 1 ? 1.0f : 360.0f);
    if (s.stopped) return;
    if (mode == 2) HLSRGB(a, b, c);
    // The fraction is cut off, so 0.5 becomes 127 and only 1.0 reaches 255.
    const int r = static_cast<int>(a * 255.0f);
    const int g = static_cast<int>(b * 255.0f);
    const int bl = static_cast<int>(c * 255.0f);
    const int index = start + i;
    if (table) {
      if (entries == 0) block[0] = index;
      block[static_cast<std::size_t>(1 + 3 * entries)] = r;
      block[static_cast<std::size_t>(2 + 3 * entries)] = g;
      block[static_cast<std::size_t>(3 + 3 * entries)] = bl;
      if (++entries == 39) flush();
      if (s.stopped) return;
    } else if (index <= 7) {
      d.colourMap[slot][static_cast<std::size_t>(index)] = COTMAP(r, g, bl);
    }
  }
  flush();
}

// Converts in place, so the inputs are copied before the first result is written. Hue 30,
// lightness 0.5 and saturation 1 give m2 = 1 and m1 = 0, and the three calls at 150, 30 and -90
// return 1, 0.5 and 0, an orange.
void HLSRGB(float& c1, float& c2, float& c3) {
  const float h = c1;
  const float l = c2;
  const float sat = c3;
  const float m2 = l <= 0.5f ? l * (1.0f + sat) : l + sat - l * sat;
  const float m1 = 2.0f * l - m2;
  if (sat < 1e-8f) {
    c1 = c2 = c3 = l;
    return;
  }
  c1 = HLSVAL(m1, m2, h + 120.0f);
  c2 = HLSVAL(m1, m2, h);
  c3 = HLSVAL(m1, m2, h - 120.0f);
}

// One channel as a function of hue: rising to 60 degrees, full to 180, falling to 240, then low. A
// single wrap is enough because hues arrive between -120 and 480.
float HLSVAL(float m1, float m2, float hue) {
  if (hue > 360.0f) hue -= 360.0f;
  else if (hue < 0.0f) hue += 360.0f;
  if (hue < 60.0f) return m1 + (m2 - m1) * hue / 60.0f;
  if (hue < 180.0f) return m2;
  if (hue < 240.0f) return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
  return m1;
}

// Rounds to the levels used in the table, with a middle step for green only, which orange needs.
// (200, 100, 20) becomes (255, 127, 0) and gives 50. A combination not listed, such as (0, 127,
// 0), gives 0, the same as white.
int COTMAP(int red, int green, int blue) {
  const int r = red < 128 ? 0 : 255;
  const int b = blue < 128 ? 0 : 255;
  const int g = green < 64 ? 0 : (green < 192 ? 127 : 255);
  struct Entry {
    int r, g, b, value;
  };
  constexpr Entry kColours[] = {{0, 0, 0, 100},   {255, 255, 255, 0}, {255, 0, 255, 10}, {0, 0, 255, 20}, {0, 255, 0, 30},
                                {255, 255, 0, 40}, {255, 127, 0, 50},  {255, 0, 0, 60},   {0, 255, 255, 70}};
  for (const Entry& e : kColours)
    if (e.r == r && e.g == g && e.b == b) return e.value;
  return 0;
}

void RETAIN(int flag) {
  VorpState& s = vorpcom();
  if (!ENTCHK(166, 3)) return;
  s.err[2] = 1;
  flag = RNGCHK(flag, 0, 1);
  if (s.stopped) return;
  s.retain = flag;
}

void RLSBUF(int /*buffer*/) {
  if (!ENTCHK(7, 3)) return;
  // No picture buffer is ever made in this program.
  ERRSIG(22, 0);
}

void DATUSR(float& x, float& y, float& z) {
  if (!ENTCHK(320, -1)) return;
  const VorpState& s = vorpcom();
  // Without a current device the point is reported as zero, whatever was stored last.
  if (s.currentDevice <= 0) {
    x = y = z = 0.0f;
    return;
  }
  x = s.userPoint[0];
  y = s.userPoint[1];
  z = s.userPoint[2];
}

void DATDEV(std::span<int> integers, int ni, std::span<float> reals, int nr) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(300, 1)) return;
  s.err[2] = 2;
  RNGCHK(ni, 0, 80);
  if (s.stopped) return;
  s.err[2] = 4;
  RNGCHK(nr, 0, 40);
  if (s.stopped) return;
  // The reply area holds integers from out[2] and reals from out[82], hence the limits of 80 and
  // 40. Both are preset so that values the driver leaves alone are still defined.
  std::fill(d.out.begin() + 2, d.out.begin() + 2 + ni, 0);
  std::fill(d.out.begin() + 82, d.out.begin() + 82 + nr, realWord(1.0f));
  d.ctl[1] = ni;
  d.ctl[2] = 1;
  d.ctl[3] = nr;
  d.ctl[4] = 81;
  DRVCTL(4, kCtlDeviceData);
  if (s.stopped) return;
  // A driver that gives no vertical raster size leaves real 7 at 1.0.
  if (nr >= 7 && wordReal(d.out[88]) > 0.99f) d.out[88] = d.out[86];
  for (std::size_t i = 0; i < static_cast<std::size_t>(ni) && i < integers.size(); ++i) integers[i] = d.out[2 + i];
  for (std::size_t i = 0; i < static_cast<std::size_t>(nr) && i < reals.size(); ++i) reals[i] = wordReal(d.out[82 + i]);
}

void DATATR(std::span<int> integers, int ni, std::span<float> reals, int nr) {
  VorpState& s = vorpcom();
  if (!ENTCHK(310, -1)) return;
  s.err[2] = 2;
  RNGCHK(ni, 0, 10000);
  if (s.stopped) return;
  s.err[2] = 4;
  RNGCHK(nr, 0, 10000);
  if (s.stopped) return;
  const int attrs[] = {s.outAttr[0], s.outAttr[1], s.outAttr[2], s.outAttr[3], s.colour};
  // Only five integers and two reals exist; further elements of the caller's arrays are left
  // untouched.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::min(ni, 5)) && i < integers.size(); ++i) integers[i] = attrs[i];
  if (nr >= 1 && !reals.empty()) reals[0] = s.outReal;
  // The width is held in tenths, so 25 is returned as 2.5.
  if (nr >= 2 && reals.size() >= 2) reals[1] = static_cast<float>(s.lineWidth) / 10.0f;
}

void DATMAR(float& size) {
  if (!ENTCHK(318, -1)) return;
  size = vorpcom().markerSize;
}

void DATCIR(int& a, int& b) {
  if (!ENTCHK(311, -1)) return;
  a = vorpcom().circleAttr[0];
  b = vorpcom().circleAttr[1];
}

std::string HDRTXT(int kind) {
  if (kind == 1) return "ULVAR(VORP-F)";
  std::array<std::int32_t, 32> chars{};
  int n = 0;
  SYSDATE(kind, chars, n);
  if (n <= 0) return "?";
  std::string text;
  // SYSDATE delivers one character per word, in the low eight bits.
  for (int i = 0; i < n; ++i) text += static_cast<char>(chars[static_cast<std::size_t>(i)] & 0xFF);
  return text;
}

int LENTRM(std::string_view text) { return static_cast<int>(ftTrimmed(text).size()); }

}  // namespace liskavor
