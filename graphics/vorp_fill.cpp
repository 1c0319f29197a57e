// Polygons and area fills: device interior styles, the homogeneous polygon
// clipper, the package's hatch and pattern fills.
#include <algorithm>
#include <cmath>

#include "graphics/vorp.h"

namespace liskavor {

namespace {

using Vec4 = std::array<float, 4>;
using Vec3 = std::array<float, 3>;

constexpr float kPi = 3.14159265f;

// One entry serves both fills: hatchFill and defineHatch use the angle, patternFill and
// definePattern the cells.
struct FillTable {
  float angleDeg;
  int width;
  int height;
  std::array<int, 8> ones;  // cells with value 1, numbered from 1 row by row (top row first); 0 ends
};
// Entry k belongs to fill index k + 3. The first, 2 by 2 with ones at cells 2 and 3, has the rows
// 0 1 and 1 0.
constexpr FillTable kFills[8] = {
    {135.0f, 2, 2, {2, 3}},          {90.0f, 2, 2, {2, 4}},        {45.0f, 2, 2, {}},
    {0.0f, 4, 4, {1, 6, 8, 11}},     {157.5f, 4, 4, {1, 6, 11, 14}}, {112.5f, 4, 4, {3, 7, 9, 10, 11, 12, 15}},
    {67.5f, 4, 4, {1, 11}},          {22.5f, 4, 4, {6, 9, 10, 11, 14}},
};

const FillTable& tableOf(int index) { return kFills[fillTableIndex(index) - 3]; }

int cellValue(const FillTable& f, int cell) {
  // Cells count from 1, so the zeros that pad the list match none of them; an empty list gives a
  // pattern of zeros.
  return std::find(f.ones.begin(), f.ones.end(), cell) != f.ones.end() ? 1 : 0;
}

// The re-entrant polygon clipper: each plane remembers its first and
// previous vertex; vertices enter at the last plane and leave the first.
struct PlaneMemory {
  // Stays false while no vertex reaches the plane, and close() then skips it.
  bool has = false;
  Vec4 first{};
  Vec4 previous{};
};

// Sutherland-Hodgman clipping, one vertex at a time. Call pass() for each vertex with k = planes -
// 1, then close() once; out then holds the clipped outline with its first point repeated at the
// end, or nothing when the polygon lies outside. Clipping is done before the division by w.
struct PolygonClipper {
  int planes = 4;
  std::array<PlaneMemory, 6> memory{};
  std::vector<Vec3> out;

  // Signed distance inside plane K (>= 0 inside), its coordinate and bound.
  static float inside(const Vec4& p, int k, int& axis, float& bound) {
    const VorpState& s = vorpcom();
    // Planes come in pairs, the lower bound first: k 0 and 1 bound x, 2 and 3 bound y, 4 and 5
    // bound z. Four planes therefore leave z unclipped.
    axis = k / 2;
    bound = s.winLim[static_cast<std::size_t>(k)];
    // Multiplying the bound by w stands in for dividing the point: x = 5, w = 2 and a lower bound
    // of 2 give 5 - 4 = 1, which is inside, as 2.5 is.
    const float d = p[static_cast<std::size_t>(axis)] - bound * p[3];
    return (k % 2 == 0) ? d : -d;
  }

  void pass(const Vec4& v, int k) {
    // Past plane 0 the vertex has met all planes and can be divided by w.
    if (k < 0) {
      out.push_back({v[0] / v[3], v[1] / v[3], v[2] / v[3]});
      return;
    }
    PlaneMemory& m = memory[static_cast<std::size_t>(k)];
    int axis = 0;
    float bound = 0.0f;
    const bool in = inside(v, k, axis, bound) >= 0.0f;
    if (!m.has) {
      m.has = true;
      m.first = v;
    } else if ((inside(m.previous, k, axis, bound) >= 0.0f) != in) {
      // The crossing point goes on before the vertex itself, which keeps the points in order round
      // the outline.
      pass(crossing(m.previous, v, axis, bound), k - 1);
    }
    if (in) pass(v, k - 1);
    // Remembered even when outside, because the next edge starts here.
    m.previous = v;
  }

  static Vec4 crossing(const Vec4& p, const Vec4& q, int axis, float b) {
    const std::size_t a = static_cast<std::size_t>(axis);
    // From x = 0 to x = 4 with w = 1 and the bound at 1, t is 1 / 4. The divisor cannot be 0 here,
    // because callers pass two points on different sides of the plane.
    const float t = (b * p[3] - p[a]) / (b * p[3] - p[a] - b * q[3] + q[a]);
    Vec4 r{};
    for (std::size_t i = 0; i < 4; ++i) r[i] = p[i] + (q[i] - p[i]) * t;
    // Taken from the bound itself, so that rounding in the interpolation cannot leave the point
    // beside the plane.
    r[a] = b * r[3];
    return r;
  }

  void close() {
    // The closing edge of a plane may send a point to the planes below it, so they must be closed
    // later; the loop has to run downwards.
    for (int k = planes - 1; k >= 0; --k) {
      PlaneMemory& m = memory[static_cast<std::size_t>(k)];
      if (!m.has) continue;
      int axis = 0;
      float bound = 0.0f;
      if ((inside(m.previous, k, axis, bound) >= 0.0f) != (inside(m.first, k, axis, bound) >= 0.0f))
        pass(crossing(m.previous, m.first, axis, bound), k - 1);
    }
    if (!out.empty()) out.push_back(out.front());
  }
};

Vec4 transformed(const Vec3& p) {
  const VorpState& s = vorpcom();
  Vec4 q{p[0], p[1], p[2], 1.0f};
  // Without a transformation the point stays as it is with w = 1, so later divisions by w change
  // nothing.
  if (s.trnSet != 0) VECMAT(s.ctm, q, q);
  return q;
}

// Class 5 with three operands: sub 1 moves and sub 3 draws. The drivers may still leave out
// coordinates when storing it.
void sendPoint(int sub, const Vec3& p) { PCOPND(5, sub, std::span<const float>(p), 3); }

void sendPenOne() {
  VorpState& s = vorpcom();
  // penSent remembers what the device was told last and saves a repeated command.
  if (s.penSent == 1) return;
  PCATTR(8, 1, 1);
  s.penSent = 1;
}

// Outline as move and draws with operands.
void sendOutline(const std::vector<Vec3>& pts) {
  for (std::size_t i = 0; i < pts.size() && !vorpStopped(); ++i) sendPoint(i == 0 ? 1 : 3, pts[i]);
}

// Needs a current device: with currentDevice 0 the subtraction would wrap to a huge index.
std::size_t slotIndex() { return static_cast<std::size_t>(vorpcom().currentDevice - 1); }

void defineHatch(int index) {
  VorpDeviceState& d = vorpdev();
  // Only indexes up to 10 are defined here, once for each slot until the device is opened again.
  if (index > 10 || d.hatchSent[slotIndex()][static_cast<std::size_t>(index)]) return;
  // The angle goes out in whole hundredths of a radian: 45 degrees is 78.5 and is sent as 78.
  const std::int32_t ops[] = {index, static_cast<std::int32_t>(100.0f * tableOf(index).angleDeg * kPi / 180.0f)};
  PCOPND(11, 3, ops, 2);
  d.hatchSent[slotIndex()][static_cast<std::size_t>(index)] = true;
}

void definePattern(int index) {
  VorpDeviceState& d = vorpdev();
  if (index > 10 || d.patternSent[slotIndex()][static_cast<std::size_t>(index)]) return;
  const FillTable& f = tableOf(index);
  const int cells = f.width * f.height;
  constexpr int kPerBlock = 119 - 3;
  for (int from = 0; from < cells && !vorpStopped(); from += kPerBlock) {
    const int n = std::min(kPerBlock, cells - from);
    // Three header words precede the cells, and 256 is added to the index while more blocks
    // follow. A 4 by 4 pattern fits in one block of 19 words.
    std::vector<std::int32_t> ops = {from + n < cells ? index + 256 : index, f.width, f.height};
    for (int c = from; c < from + n; ++c) ops.push_back(cellValue(f, c + 1));
    PCOPND(11, 2, ops, static_cast<int>(ops.size()));
  }
  d.patternSent[slotIndex()][static_cast<std::size_t>(index)] = true;
}

// Vertices in window coordinates (divided by w).
std::vector<Vec3> windowVertices(const std::vector<Vec3>& user) {
  std::vector<Vec3> w;
  w.reserve(user.size());
  for (const Vec3& p : user) {
    const Vec4 q = transformed(p);
    w.push_back({q[0] / q[3], q[1] / q[3], q[2] / q[3]});
  }
  return w;
}

struct Crossing {
  float x;
  float z;
};

// Crossings of the closed polygon PTS (x, y, z) with the line y = LINE,
// sorted by x; false when the table would overflow or the count is odd
// (the error is raised).
bool crossings(const std::vector<Vec3>& pts, float line, std::array<Crossing, kVorpMaxCrossings>& table, int& count) {
  count = 0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& a = pts[i];
    // The remainder joins the last vertex to the first, so callers pass the polygon without
    // repeating its first point.
    const Vec3& b = pts[(i + 1) % n];
    // A vertex on the line counts as not below, so it serves one edge only.
    if ((a[1] < line) == (b[1] < line)) continue;
    if (count == kVorpMaxCrossings) {
      ERRSIG(533, count + 1);
      return false;
    }
    // The two ends lie on different sides of the line, so their y values differ and the division
    // is defined. From (0, 0) to (4, 2), the line y = 1 gives t = 0.5 and x = 2.
    const float t = (line - a[1]) / (b[1] - a[1]);
    table[static_cast<std::size_t>(count++)] = {a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t};
  }
  // Crossings are used in pairs as the start and end of a filled stretch, so an odd count cannot
  // be drawn.
  if (count % 2 != 0) {
    ERRSIG(543, count);
    return false;
  }
  // Exchange sort, ascending.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (table[static_cast<std::size_t>(j)].x < table[static_cast<std::size_t>(i)].x)
        std::swap(table[static_cast<std::size_t>(i)], table[static_cast<std::size_t>(j)]);
  return true;
}

// If the device can hatch and knows the index, it gets the definition, the style and the outline.
// Otherwise the hatch lines are worked out here and sent as moves and draws.
void hatchFill(const std::vector<Vec3>& user) {
  VorpState& s = vorpcom();
  const VorpDeviceState& d = vorpdev();
  const std::vector<Vec3> win = windowVertices(user);
  const std::array<int, 5>& cap = d.capability[slotIndex()];
  if ((cap[2] & 16) != 0 && s.fillIndex <= cap[4]) {
    defineHatch(s.fillIndex);
    if (s.stopped) return;
    PCATTR(8, 11, s.fillIndex);
    std::vector<Vec3> closed = win;
    closed.push_back(win.front());
    sendOutline(closed);
    if (s.stopped) return;
    PCATTR(8, 11, 0);
    return;
  }
  sendPenOne();
  if (s.stopped) return;
  const float theta = tableOf(s.fillIndex).angleDeg * kPi / 180.0f;
  const float c = std::cos(theta);
  const float sn = std::sin(theta);
  std::vector<Vec3> turned;
  float ymin = INFINITY;
  float ymax = -INFINITY;
  for (const Vec3& p : win) {
    // Turning the polygon back by theta makes the hatch lines horizontal, so crossings() can work
    // with a fixed y. At 90 degrees (x, y) becomes (y, -x).
    turned.push_back({p[0] * c + p[1] * sn, -p[0] * sn + p[1] * c, p[2]});
    ymin = std::min(ymin, turned.back()[1]);
    ymax = std::max(ymax, turned.back()[1]);
  }
  const float spacing = s.hatchSpacing;
  // The origin is turned the same way. Lines are counted from it and not from the polygon, so
  // neighbouring fills with the same settings line up.
  const float origin = -s.hatchOrigin[0] * sn + s.hatchOrigin[1] * c;
  std::array<Crossing, kVorpMaxCrossings> table{};
  bool leftToRight = true;
  for (long k = static_cast<long>(std::floor((ymax - origin) / spacing)); k * spacing + origin >= ymin; --k) {
    const float line = static_cast<float>(k) * spacing + origin;
    int count = 0;
    if (!crossings(turned, line, table, count)) return;
    // The opposite turn takes a point on the line back to window coordinates.
    auto back = [&](const Crossing& x) -> Vec3 { return {x.x * c - line * sn, x.x * sn + line * c, x.z}; };
    for (int p = 0; p < count / 2; ++p) {
      // Alternate lines run the other way, which spares the pen the long way back. With four
      // crossings the pairs go 0, 1 on one line and 1, 0 on the next, with the ends of each pair
      // exchanged.
      const int pair = leftToRight ? p : count / 2 - 1 - p;
      const Crossing& a = table[static_cast<std::size_t>(2 * pair)];
      const Crossing& b = table[static_cast<std::size_t>(2 * pair + 1)];
      sendPoint(1, back(leftToRight ? a : b));
      if (s.stopped) return;
      sendPoint(3, back(leftToRight ? b : a));
      if (s.stopped) return;
    }
    // A line that met nothing moved no pen, so the direction is kept.
    if (count > 0) leftToRight = !leftToRight;
  }
}

// Takes one of three ways by the capability bits: with 8 the device fills the outline itself, with
// 4 it fills horizontal stretches found here, and with neither each cell value is sent. The last
// two work in raster coordinates.
void patternFill(const std::vector<Vec3>& user) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  const std::array<int, 5>& cap = d.capability[slotIndex()];
  const bool spans = (cap[2] & 4) != 0 && s.fillIndex <= cap[3];
  if ((cap[2] & 8) != 0 && s.fillIndex <= cap[3]) {
    const std::vector<Vec3> win = windowVertices(user);
    definePattern(s.fillIndex);
    if (s.stopped) return;
    PCATTR(8, 11, s.fillIndex);
    std::vector<Vec3> closed = win;
    closed.push_back(win.front());
    sendOutline(closed);
    if (s.stopped) return;
    PCATTR(8, 11, 0);
    return;
  }
  if (spans) definePattern(s.fillIndex);
  if (s.stopped) return;
  std::array<int, 1> ints{};
  std::array<float, 7> reals{};
  // err[4] is kept across the DATDEV call and put back, so that this routine's own value stands
  // for what follows.
  const int keepCall = s.err[4];
  DATDEV(ints, 0, reals, 7);
  if (s.stopped) return;
  s.err[4] = keepCall;
  // The reciprocal of a raster step gives the number of steps along the axis; a step of 0.25 gives
  // 4.
  const float nx = std::floor(1.0f / reals[4]);
  const float ny = std::floor(1.0f / reals[6]);
  std::vector<Vec3> raster;
  float ymin = INFINITY;
  float ymax = -INFINITY;
  for (const Vec3& p : user) {
    Vec4 q = transformed(p);
    const float x = q[0] / q[3];
    const float y = q[1] / q[3];
    // Goes from window to viewport to raster, where vp[0] is the viewport's width and vp[1] its
    // centre. For a window from 0 to 10, width 1, centre 0.5 and nx = 100, x = 5 becomes 50.
    const float xr = (x - s.winLim[0]) * s.vp[0] * nx / s.win[0] + (s.vp[1] - s.vp[0] / 2) * nx;
    // Whole rows are needed here, because the scan below starts at ymax and goes down by 1.
    const float yr = std::trunc((y - s.winLim[2]) * s.vp[2] * ny / s.win[2] + (s.vp[3] - s.vp[2] / 2) * ny);
    raster.push_back({xr, yr, 0.0f});
    ymin = std::min(ymin, yr);
    ymax = std::max(ymax, yr);
  }
  if (!spans) PCATTR(12, 0, 1);
  if (s.stopped) return;
  const FillTable& f = tableOf(s.fillIndex);
  std::array<Crossing, kVorpMaxCrossings> table{};
  // The margin of 0.1 keeps the lowest row in the scan in spite of rounding.
  for (float y = ymax; y >= ymin - 0.1f; y -= 1.0f) {
    int count = 0;
    if (!crossings(raster, y, table, count)) return;
    for (int p = 0; p < count / 2; ++p) {
      const float x1 = table[static_cast<std::size_t>(2 * p)].x;
      const float x2 = table[static_cast<std::size_t>(2 * p + 1)].x;
      if (spans) {
        const std::int32_t ops[] = {static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2), static_cast<std::int32_t>(y)};
        PCOPND(11, 8, ops, 3);
        if (s.stopped) return;
        continue;
      }
      const int yi = static_cast<int>(y);
      // Rows of the table count from the top while y grows upwards: with height 4, y = 3 is row 1
      // and y = 0 is row 4. Adding the height keeps negative y in range, so -1 is row 1 too.
      const int row = f.height - ((yi % f.height + f.height) % f.height);
      // Crossings at 2.3 and 5.7 fill points 2 to 5, those at 2.6 and 5.4 points 3 and 4. A
      // stretch too narrow for a point gives from > to and is skipped.
      const int from = static_cast<int>(x1 + 0.5f);
      const int to = static_cast<int>(x2 - 0.5f);
      for (int x = from; x <= to;) {
        std::vector<std::int32_t> ops = {x, yi};
        // At most 116 cells go out at once behind x and y; a longer stretch goes on from the x
        // reached here.
        for (; x <= to && ops.size() < 2 + 116; ++x) {
          // Counted from raster 0 and not from the polygon's edge, so the pattern runs on across
          // neighbouring polygons.
          const int col = (x % f.width + f.width) % f.width + 1;
          ops.push_back(cellValue(f, (row - 1) * f.width + col));
        }
        PCOPND(11, 6, ops, static_cast<int>(ops.size()));
        if (s.stopped) return;
      }
    }
  }
  if (!spans) PCATTR(12, 0, 0);
}

// Common body of POLY and POLY3. Styles 1 and 2, and patterns the device has no bit for, are sent
// as an outline for the device to fill; for the others the vertices are gathered in s.collected,
// clipped if needed, and passed to hatchFill or patternFill.
void polygon(int routine, std::span<const float> x, std::span<const float> y, std::span<const float> z, int n, int style,
             int nArgument) {
  VorpState& s = vorpcom();
  const VorpDeviceState& d = vorpdev();
  if (!ENTCHK(routine, 0)) return;
  s.err[2] = nArgument;
  RNGCHK(n, 3, kVorpMaxVertices);
  if (s.stopped) return;
  s.err[2] = nArgument + 1;
  RNGCHK(style, 1, 127);
  if (s.stopped) return;
  // Never read past the caller's arrays.
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (!z.empty()) n = std::min(n, static_cast<int>(z.size()));
  const std::array<int, 5>& cap = d.capability[slotIndex()];
  int method = 0;
  if (style >= 3) {
    s.fillIndex = style;
    // Method 1 is hatch and 2 is pattern. A set option wins; otherwise bit 32 of the device
    // decides. Styles 1 and 2 keep method 0.
    method = s.fillMethodOption != 0 ? s.fillMethodOption : ((cap[2] & 32) != 0 ? 2 : 1);
    PCATTR(12, 1, method);
    if (s.stopped) return;
  }
  const bool marked = s.markPending > 0;
  if (marked) PCWORD(3, s.markPending);
  if (s.stopped) return;
  // The local copy decides about clipping from here on, and each way out below must call restore()
  // to give the caller's setting back.
  const int clip = s.clip;
  s.clip = 0;
  int deviceStyle = style <= 2 ? style : 0;
  // A device with none of the bits 2, 4 and 8 gets style 2 in place of a pattern.
  if (method == 2 && (cap[2] & (2 | 4 | 8)) == 0) deviceStyle = 2;
  const bool packageFill = deviceStyle == 0;
  if (!packageFill) PCATTR(8, 11, deviceStyle);
  const float zUser = s.userPoint[2];
  auto vertex = [&](int i) -> Vec3 {
    const std::size_t k = static_cast<std::size_t>(i);
    return {x[k], y[k], z.empty() ? zUser : z[k]};
  };
  const Vec3 first = vertex(0);
  s.userPoint = first;
  s.collected.clear();
  bool overflow = false;
  auto collect = [&](const Vec3& p) {
    if (overflow) return;
    // Clipping can add vertices, so the limit checked on n does not cover this list. The flag
    // makes the error appear once.
    if (s.collected.size() >= static_cast<std::size_t>(kVorpMaxVertices)) {
      overflow = true;
      ERRSIG(512, kVorpMaxVertices);
      return;
    }
    s.collected.push_back(p);
  };
  auto restore = [&]() { s.clip = clip; };
  if (!s.stopped) {
    if (clip == 0) {
      // The extra round at i == n returns to the first vertex and closes the outline. The
      // package's own fills close the polygon themselves and take just the n vertices.
      for (int i = 0; i <= n && !s.stopped; ++i) {
        const Vec3 p = vertex(i == n ? 0 : i);
        if (packageFill) {
          if (i < n) collect(p);
          continue;
        }
        s.input = {p[0], p[1], p[2], 1.0f};
        s.pointMode = 0;
        s.pen = i == 0 ? 0 : 1;
        PIPELN();
      }
    } else {
      PolygonClipper clipper;
      clipper.planes = s.winDim == 2 ? 4 : 6;
      for (int i = 0; i < n; ++i) clipper.pass(transformed(vertex(i)), clipper.planes - 1);
      clipper.close();
      if (!clipper.out.empty()) sendPenOne();
      if (packageFill) {
        // Clipped points are in window coordinates, but the fills expect user coordinates and
        // transform them again, so the transformation is undone first.
        Mat4 inverse = s.ctm;
        if (s.trnSet != 0 && MATINV(inverse) != 0) {
          ERRSIG(503, -1);
          restore();
          return;
        }
        // Leaves out the repeated closing point; written as i + 1, the test also holds for an
        // empty list, where size() - 1 would wrap.
        for (std::size_t i = 0; i + 1 < clipper.out.size(); ++i) {
          Vec3 p = clipper.out[i];
          if (s.trnSet != 0) {
            Vec4 q{};
            VECMAT(inverse, {p[0], p[1], p[2], 1.0f}, q);
            p = {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
          }
          collect(p);
        }
      } else {
        sendOutline(clipper.out);
      }
    }
  }
  if (s.stopped) {
    restore();
    return;
  }
  // A polygon wholly outside the window leaves no vertices, and nothing is filled.
  if (packageFill && s.collected.size() >= 3) {
    if (method == 1) hatchFill(s.collected);
    else patternFill(s.collected);
  }
  if (s.stopped) {
    restore();
    return;
  }
  // The device must leave the fill style again, or later lines would still count as part of a
  // polygon.
  if (!packageFill) PCATTR(8, 11, 0);
  if (marked && !s.stopped) PCWORD(3, 0);
  s.markPending = 0;
  restore();
}

}  // namespace

int fillTableIndex(int i) {
  // Indexes below 3 use the first table entry, and those above 10 repeat the eight entries: 11
  // gives 3, 18 gives 10 and 19 gives 3 again.
  if (i < 3) return 3;
  if (i <= 10) return i;
  return 3 + (i - 11) % 8;
}

// The last argument is the position of n in the call, 3 here and 4 in POLY3; polygon() adds 1 for
// the style.
void POLY(std::span<const float> x, std::span<const float> y, int n, int style) { polygon(134, x, y, {}, n, style, 3); }

// An empty Z takes the current user z, as POLY does.
void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n, int style) {
  polygon(132, x, y, z, n, style, 4);
}

}  // namespace liskavor
