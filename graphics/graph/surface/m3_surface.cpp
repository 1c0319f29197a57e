// The surface as a wire mesh with hidden lines removed, the visibility
// test of a point against it, and lines that hide behind it.
//
// A point is visible when the ray from it towards the eye stays on one side
// of the surface: it is followed across the grid lines between the point
// and where it leaves the 3-D box, and compared there with the surface's
// height on that grid line. Passing above at one line and below at another
// means the surface lies in between. The side it stays on is kept as the
// point's code (1 above, 2 below), so that lines can be drawn on the side
// the caller asks for.
#include <algorithm>
#include <cmath>

#include "graphics/graph/grfint.h"
#include "graphics/graph/surface/m3com.h"

namespace liskavor {

namespace {

// Fractions of a cell within which a ray counts as on a grid line.
constexpr float kCellTolerance = 0.01f;
// Halvings of a segment to find where it turns hidden or visible.
constexpr int kHalvings = 10;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// What M3LDRW draws of a segment, by visible-side mode, the code of its
// start and the code of its end: 0 nothing, 3 all, 1 or 2 the part with
// that code, -1 the part with code 1 then that with code 2, -2 the reverse.
constexpr int kDrawTable[3][3][3] = {
    {{0, 1, 2}, {1, 3, -1}, {2, -2, 3}},
    {{0, 1, 0}, {1, 3, 1}, {0, 1, 0}},
    {{0, 0, 2}, {0, 0, 2}, {2, 2, 3}},
};

int drawEntry(int mode, int from, int to) {
  return kDrawTable[std::clamp(mode, 0, 2)][std::clamp(from, 0, 2)][std::clamp(to, 0, 2)];
}

// The comparisons of one ray with the surface.
class RaySides {
 public:
  explicit RaySides(float tolerance) : tolerance_(tolerance) {}
  // False once the ray has passed the surface on both sides: the point is
  // hidden.
  bool compare(float h, float s) {
    if (h > s + tolerance_) {
      if (below_) return false;
      above_ = true;
    } else if (h < s - tolerance_) {
      if (above_) return false;
      below_ = true;
    }
    return true;
  }
  int code() const { return below_ && !above_ ? 2 : 1; }

 private:
  float tolerance_;
  bool above_ = false, below_ = false;
};

// One direction of the grid as a ray pass sees it: the grid lines it
// crosses run across axis a, the heights along them vary with axis b.
struct PassGeometry {
  float pa, pb;          // the point
  float da, db;          // the ray direction
  float amin, amax, step, bmin, bmax, bstep;
  int na, nb;            // grid lines across a and b
  bool walls;            // first and last line reach down to the floor
  bool rowPass;          // the second pass: the point's own line counts once
};

// Reads the surface with the pass's indices (ia across a, ib along b).
template <class Height>
bool rayPass(const PassGeometry& g, float pz, float dz, const M3Com& m, float tolerance, bool& ownCell,
             RaySides& sides, Height height) {
  const float floor = m.floor;
  const float undefined = grfcom().undefined;
  const auto defined = [undefined](float v) { return v < undefined && std::isfinite(v); };
  // Where the ray leaves the box: the far edge of b, or of z when the ray
  // climbs or falls noticeably from one line to the next.
  float tExit;
  if (std::fabs(g.db) >= grfcom().tolerance) {
    tExit = ((g.db > 0 ? g.bmax : g.bmin) - g.pb) / g.db;
  } else {
    tExit = ((g.da > 0 ? g.amax : g.amin) - g.pa) / g.da;
  }
  if (std::fabs(dz / g.da * g.step) > tolerance) tExit = std::min(tExit, ((dz > 0 ? m.zhi : m.zlo) - pz) / dz);
  const float ua = (g.pa - g.amin) / g.step + 1;
  const float ue = (g.pa + tExit * g.da - g.amin) / g.step + 1;
  if (!std::isfinite(ua) || !std::isfinite(ue)) return true;
  const float top = static_cast<float>(g.na);
  // The crossings run from the point towards the eye; clamping in reals
  // keeps a far point's index from overflowing.
  int first, last, dir;
  if (g.da > 0) {
    first = static_cast<int>(std::clamp(std::ceil(ua - kCellTolerance), 1.0f, top + 1));
    last = static_cast<int>(std::clamp(std::floor(ue + kCellTolerance), 0.0f, top));
    dir = 1;
  } else {
    first = static_cast<int>(std::clamp(std::floor(ua + kCellTolerance), 0.0f, top));
    last = static_cast<int>(std::clamp(std::ceil(ue - kCellTolerance), 1.0f, top + 1));
    dir = -1;
  }
  const float shift = g.db >= 0 ? kCellTolerance : -kCellTolerance;
  for (int i = first; dir * (last - i) >= 0; i += dir) {
    const float t = (g.amin + static_cast<float>(i - 1) * g.step - g.pa) / g.da;
    const float b = g.pb + t * g.db;
    const float h = pz + t * dz;
    const float v = (b - g.bmin) / g.bstep + 1;
    const float jr = std::trunc(v + shift);
    if (!(jr >= 0 && jr <= static_cast<float>(g.nb))) continue;
    int j = static_cast<int>(jr);
    // Just outside the last or first line: onto the edge, or no crossing.
    if (j == g.nb) {
      if (v > static_cast<float>(g.nb) + kCellTolerance) continue;
      j = g.nb - 1;
    } else if (j == 0) {
      if (v < 1 - kCellTolerance) continue;
      j = 1;
    }
    const float f = v - static_cast<float>(j);
    const float z1 = height(i, j), z2 = height(i, j + 1);
    const bool both = defined(z1) && defined(z2);
    const float s = both ? z1 + f * (z2 - z1) : floor;
    if (std::fabs(static_cast<float>(i) - ua) <= kCellTolerance) {
      // The point's own grid line: the heights there are the point's own,
      // unless a gap next to it on the eye's side drops the line to the
      // floor.
      if (g.rowPass && !ownCell) continue;
      ownCell = false;
      const int n = i + dir;
      const bool open = n < 1 || n > g.na || (defined(height(n, j)) && defined(height(n, j + 1)));
      if (!sides.compare(h, both && open ? s : floor)) return false;
      continue;
    }
    if (!sides.compare(h, s)) return false;
    if (!both) continue;
    // A line beside a gap, or a wall at the edge, reaches down to the floor.
    bool wall;
    if (i == 1 || i == g.na) {
      wall = g.walls;
    } else {
      wall = !defined(height(i - 1, j)) || !defined(height(i - 1, j + 1)) || !defined(height(i + 1, j)) ||
             !defined(height(i + 1, j + 1));
    }
    if (wall && !sides.compare(h, floor)) return false;
  }
  return true;
}

// The code of a point whose height is known to stand on a node (I, J):
// the stored one where it must hold, a fresh test otherwise.
int nodeCode(std::span<const float> z, int nx, std::span<const std::int32_t> map, float x, float y, float zp, int i,
             int j) {
  const float zn = z[at(i - 1) + at(j - 1) * at(nx)];
  const int q = M3MGET(map, i, j);
  if (std::fabs(zn - zp) < std::fabs(zn) * 1.0e-5f) return q;
  if (zp >= zn) return q == 1 ? q : M3VCOD(z, nx, x, y, zp);
  return q == 2 ? q : M3VCOD(z, nx, x, y, zp);
}

// Where on the segment A..B the code turns to or from S: ten halvings,
// each keeping the half whose ends differ in having code S.
std::array<float, 3> boundary(std::span<const float> z, int nx, std::array<float, 3> a, int codeA,
                              std::array<float, 3> b, int s) {
  const bool startHas = codeA == s;
  std::array<float, 3> mid = a;
  for (int k = 0; k < kHalvings; ++k) {
    for (std::size_t c = 0; c < 3; ++c) mid[c] = (a[c] + b[c]) / 2;
    const bool has = M3VCOD(z, nx, mid[0], mid[1], mid[2]) == s;
    if (has != startHas) {
      b = mid;
    } else {
      a = mid;
    }
  }
  return mid;
}

}  // namespace

bool m3SurfaceArrays(std::span<const float> z, int nx, std::span<const std::int32_t> work, int zArg, int nxArg,
                   int workArg) {
  const M3Com& m = m3com();
  if (nx != m.nx) {
    grfError(113, nx, nxArg);
    return false;
  }
  if (z.size() < at(m.nx) * at(m.ny)) {
    grfError(113, static_cast<int>(std::min<std::size_t>(z.size(), 1u << 30)), zArg);
    return false;
  }
  if (work.size() < at(m.mapWords)) {
    grfError(714, static_cast<int>(std::min<std::size_t>(work.size(), 1u << 30)), workArg);
    return false;
  }
  return true;
}

void M3MPUT(std::span<std::int32_t> map, int i, int j, int code) {
  const M3Com& m = m3com();
  if (i < 1 || i > m.nx || j < 1 || j > m.ny) return;
  const std::size_t k = at(i - 1) + at(j - 1) * at(m.nx);
  const std::size_t word = 2 * k / 32;
  if (word >= at(m.mapWords) || word >= map.size()) return;
  const unsigned shift = static_cast<unsigned>(2 * k % 32);
  auto bits = static_cast<std::uint32_t>(map[word]);
  bits = (bits & ~(3u << shift)) | ((static_cast<std::uint32_t>(code) & 3u) << shift);
  map[word] = static_cast<std::int32_t>(bits);
}

int M3MGET(std::span<const std::int32_t> map, int i, int j) {
  const M3Com& m = m3com();
  if (i < 1 || i > m.nx || j < 1 || j > m.ny) return 0;
  const std::size_t k = at(i - 1) + at(j - 1) * at(m.nx);
  const std::size_t word = 2 * k / 32;
  if (word >= at(m.mapWords) || word >= map.size()) return 0;
  const unsigned shift = static_cast<unsigned>(2 * k % 32);
  return static_cast<int>((static_cast<std::uint32_t>(map[word]) >> shift) & 3u);
}

int M3VCOD(std::span<const float> z, int nx, float x, float y, float zp) {
  const M3Com& m = m3com();
  const float tolerance = m.tolerance;
  const float small = grfcom().tolerance;
  const float w = m.eyeUser[0];
  const float dx = m.eyeUser[1] - w * x, dy = m.eyeUser[2] - w * y, dz = m.eyeUser[3] - w * zp;
  const auto node = [&](int i, int j) { return z[at(i - 1) + at(j - 1) * at(nx)]; };
  RaySides sides(tolerance);
  bool ownCell = true;
  if (std::fabs(dx) >= small) {
    const PassGeometry g{x, y, dx, dy, m.xmin, m.xmax, m.dx, m.ymin, m.ymax, m.dy, m.nx, m.ny, m.columnWalls, false};
    if (!rayPass(g, zp, dz, m, tolerance, ownCell, sides, node)) return 0;
  }
  if (std::fabs(dy) >= small) {
    const PassGeometry g{y, x, dy, dx, m.ymin, m.ymax, m.dy, m.xmin, m.xmax, m.dx, m.ny, m.nx, m.rowWalls, true};
    if (!rayPass(g, zp, dz, m, tolerance, ownCell, sides, [&](int j, int i) { return node(i, j); })) return 0;
  }
  if (ownCell) {
    const float u = (x - m.xmin) * m.rdx + 1, v = (y - m.ymin) * m.rdy + 1;
    if (u >= 1 && u <= static_cast<float>(m.nx) && v >= 1 && v <= static_cast<float>(m.ny)) {
      const int i = std::min(static_cast<int>(u), m.nx - 1), j = std::min(static_cast<int>(v), m.ny - 1);
      const float fx = u - static_cast<float>(i), fy = v - static_cast<float>(j);
      const float z00 = node(i, j), z10 = node(i + 1, j), z01 = node(i, j + 1), z11 = node(i + 1, j + 1);
      const float undefined = grfcom().undefined;
      float s = m.floor;
      if (z00 < undefined && z10 < undefined && z01 < undefined && z11 < undefined) {
        const float a = z00 + fy * (z01 - z00), b = z10 + fy * (z11 - z10);
        s = a + fx * (b - a);
      }
      if (!sides.compare(zp, s)) return 0;
    }
  }
  return sides.code();
}

void M3LDRW(std::span<const float> z, int nx, std::span<const std::int32_t> map, float x, float y, float zp, int i,
            int j, int pen) {
  M3Com& m = m3com();
  if (!m.hidden) {
    LINE3(x, y, zp, pen);
    m.previous = {x, y, zp};
    m.previousCode = 1;
    return;
  }
  const int c = i == 0 ? M3VCOD(z, nx, x, y, zp) : nodeCode(z, nx, map, x, y, zp, i, j);
  const std::array<float, 3> p1{x, y, zp};
  if (pen == 0) {
    if (c != 0) LINE3(x, y, zp, 0);
  } else {
    const int v = drawEntry(m.visibleSide, m.previousCode, c);
    if (v == 3) {
      LINE3(x, y, zp, pen);
    } else if (v != 0) {
      const int first = std::abs(v);
      const int sides[2] = {first, 3 - first};
      for (int pass = 0; pass < (v < 0 ? 2 : 1); ++pass) {
        const int s = sides[pass];
        const std::array<float, 3> b = boundary(z, nx, m.previous, m.previousCode, p1, s);
        if (c == s) {
          LINE3(b[0], b[1], b[2], 0);
          LINE3(x, y, zp, pen);
        } else {
          LINE3(b[0], b[1], b[2], pen);
        }
      }
    }
  }
  m.previous = p1;
  m.previousCode = c;
}

void M3LIN(float x, float y, float z, int pen, std::span<const float> zmat, int nx,
           std::span<const std::int32_t> work) {
  M3Call call(708);
  if (!call) return;
  M3Com& m = m3com();
  if (!m.hidden) {
    LINE3(x, y, z, pen);
    return;
  }
  if (!m3SurfaceArrays(zmat, nx, work, 5, 6, 7)) return;
  if (pen == 0 || pen == 2) {
    M3LDRW(zmat, nx, work, x, y, z, 0, 0, pen);
    return;
  }
  const float small = grfcom().tolerance;
  const std::array<float, 3> p0 = m.previous;
  const float ex = x - p0[0], ey = y - p0[1], ez = z - p0[2];
  if (std::fabs(ex) < small && std::fabs(ey) < small) {
    M3LDRW(zmat, nx, work, x, y, z, 0, 0, pen);
    return;
  }
  const int mode = m.visibleSide;
  const auto side = [mode](int code) { return (mode == 1 && code == 2) || (mode == 2 && code == 1) ? 0 : code; };
  const auto point = [&](float t) { return std::array<float, 3>{p0[0] + t * ex, p0[1] + t * ey, p0[2] + t * ez}; };
  const auto code = [&](float t) {
    const auto q = point(t);
    return M3VCOD(zmat, nx, q[0], q[1], q[2]);
  };
  const auto draw = [&](float t) {
    const auto q = t >= 1 ? std::array<float, 3>{x, y, z} : point(t);
    M3LDRW(zmat, nx, work, q[0], q[1], q[2], 0, 0, pen);
  };
  // The grid lines the segment crosses inside the grid, in each direction:
  // the next one's index and parameter (2 once there is none).
  struct Crossings {
    float from, delta, lo, step, last;
    float k = 0, t = 2, every = 1;
    void next() {
      if (delta > 0) k += 1;
      else k -= 1;
      aim();
    }
    void aim() { t = k >= 0 && k <= last ? (lo + k * step - from) / delta : 2; }
    void start() {
      if (std::fabs(delta) <= grfcom().tolerance) return;
      every = step / std::fabs(delta);
      const float u = (from - lo) / step;
      k = delta > 0 ? std::max(std::floor(u) + 1, 0.0f) : std::min(std::ceil(u) - 1, last);
      aim();
    }
  };
  Crossings cx{p0[0], ex, m.xmin, m.dx, static_cast<float>(m.nx - 1)};
  Crossings cy{p0[1], ey, m.ymin, m.dy, static_cast<float>(m.ny - 1)};
  cx.start();
  cy.start();
  const float sx = cx.every, sy = cy.every;
  const float smaller = std::min(sx, sy);
  int current = side(m.previousCode);
  float tLast = 0, tDrawn = 0;
  while (!grfStopped()) {
    const float t = std::min({cx.t, cy.t, 1.0f});
    if (cx.t <= t) cx.next();
    if (cy.t <= t) cy.next();
    const int q = t >= 1 ? M3VCOD(zmat, nx, x, y, z) : code(t);
    if (side(q) != current) {
      // The side changed within the interval: find where, in pieces of at
      // most a tenth of a cell.
      const float pieces = std::min(10.0f, std::trunc((t - tLast) * 10 / smaller) + 1);
      const int n = static_cast<int>(std::max(1.0f, pieces));
      float previousEnd = tLast;
      for (int k = 1; k <= n; ++k) {
        const float te = k == n ? t : tLast + (t - tLast) * static_cast<float>(k) / static_cast<float>(n);
        const int ce = side(k == n ? q : code(te));
        if (ce != current) {
          if (previousEnd > tDrawn) draw(previousEnd);
          draw(te);
          tDrawn = te;
          current = ce;
        }
        previousEnd = te;
      }
    }
    tLast = t;
    if (t >= 1) break;
  }
  if (tDrawn < 1 && !grfStopped()) draw(1);
}

void PLOMA3(std::span<const float> z, int nx, int ny, float xmin, float xmax, float ymin, float ymax,
            std::span<std::int32_t> work, int nwork) {
  M3Call call(700);
  if (!call) return;
  if (!grfRange(nx, 2, 1000, 2) || !grfRange(ny, 2, 1000, 3)) return;
  const std::size_t nodes = at(nx) * at(ny);
  if (z.size() < nodes) {
    grfError(113, static_cast<int>(std::min<std::size_t>(z.size(), 1u << 30)), 1);
    return;
  }
  const float dx = (xmax - xmin) / static_cast<float>(nx - 1);
  const float dy = (ymax - ymin) / static_cast<float>(ny - 1);
  // An empty or reversed extent, or one no real can span, has no cells.
  if (!(xmax > xmin) || !std::isfinite(dx) || dx <= 0) {
    grfError(114, 0, 4);
    return;
  }
  if (!(ymax > ymin) || !std::isfinite(dy) || dy <= 0) {
    grfError(114, 0, 6);
    return;
  }
  const int words = static_cast<int>((nodes + 15) / 16);
  // The map must fit what the caller says it has and what it really has.
  if (nwork < words || work.size() < at(words)) {
    grfError(714, nwork, 9);
    return;
  }
  M3Com& m = m3com();
  GrfCom& g = grfcom();
  m.xmin = xmin;
  m.xmax = xmax;
  m.ymin = ymin;
  m.ymax = ymax;
  m.dx = dx;
  m.dy = dy;
  m.rdx = 1 / dx;
  m.rdy = 1 / dy;
  m.nx = nx;
  m.ny = ny;
  m.mapWords = words;
  if (!g.axDefined[0]) {
    g.axStart[0] = xmin;
    g.axEnd[0] = xmax;
  }
  if (!g.axDefined[1]) {
    g.axStart[1] = ymin;
    g.axEnd[1] = ymax;
  }
  const auto defined = [&g](float v) { return v < g.undefined && std::isfinite(v); };
  float zlo, zhi;
  if (!g.axDefined[2]) {
    float lo = 1.0e30f, hi = -1.0e30f;
    bool any = false;
    for (std::size_t k = 0; k < nodes; ++k) {
      if (!defined(z[k])) continue;
      lo = std::min(lo, z[k]);
      hi = std::max(hi, z[k]);
      any = true;
    }
    // A surface with no defined node is drawn flat at zero.
    if (!any) lo = hi = 0;
    if (hi - lo < g.tolerance) hi = std::max(lo * 1.001f, lo + 0.001f * (xmax - xmin));
    float step = 0;
    NICLAB(lo, hi, 5, zlo, zhi, step);
    if (grfStopped()) return;
    g.axStep[2] = step;
  } else {
    zlo = g.axStart[2];
    zhi = g.axEnd[2];
  }
  m.zlo = zlo;
  m.zhi = zhi;
  m.tolerance = (zhi - zlo) * 0.0001f;
  m.floor = zlo;
  g.axStart[2] = zlo;
  g.axEnd[2] = zhi;
  for (std::size_t k = 0; k < 2; ++k) {
    if (g.axDefined[k]) continue;
    float lo = 0, hi = 0, step = 0;
    NICLAB(g.axStart[k], g.axEnd[k], 5, lo, hi, step);
    if (grfStopped()) return;
    g.axStep[k] = step;
  }
  m.hidden = true;
  m3BuildView();
  if (grfStopped()) return;
  BGNTRN();
  MODTRN(0);
  COMP(m.view);
  if (grfStopped()) return;

  const auto height = [&](int i, int j) { return z[at(i - 1) + at(j - 1) * at(nx)]; };
  const auto xAt = [&](int i) { return xmin + static_cast<float>(i - 1) * dx; };
  const auto yAt = [&](int j) { return ymin + static_cast<float>(j - 1) * dy; };
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) {
      const float h = height(i, j);
      M3MPUT(work, i, j, M3VCOD(z, nx, xAt(i), yAt(j), defined(h) ? h : m.floor));
    }
  }
  const std::span<const std::int32_t> map = work;
  // One line of the mesh through the nodes NODE(1) .. NODE(COUNT), forwards
  // or backwards; missing nodes lie on the floor, with steps up and down
  // where the surface resumes.
  const auto meshLine = [&](int count, bool backwards, auto node) {
    int ia = 0, ja = 0;
    for (int k = 1; k <= count && !grfStopped(); ++k) {
      int ib, jb;
      node(backwards ? count + 1 - k : k, ib, jb);
      const float zb = height(ib, jb);
      const bool bDefined = defined(zb);
      if (k == 1) {
        M3LDRW(z, nx, map, xAt(ib), yAt(jb), bDefined ? zb : m.floor, ib, jb, 0);
      } else {
        const float za = height(ia, ja);
        const bool aDefined = defined(za);
        if (aDefined && !bDefined) M3LDRW(z, nx, map, xAt(ia), yAt(ja), m.floor, ia, ja, m.meshPen);
        if (!(aDefined && bDefined)) M3LDRW(z, nx, map, xAt(ib), yAt(jb), m.floor, ib, jb, m.meshPen);
        if (bDefined) M3LDRW(z, nx, map, xAt(ib), yAt(jb), zb, ib, jb, m.meshPen);
      }
      ia = ib;
      ja = jb;
    }
  };
  for (int j = 1; j <= ny && !grfStopped(); ++j)
    meshLine(nx, j % 2 == 0, [j](int k, int& i, int& jj) {
      i = k;
      jj = j;
    });
  for (int i = 1; i <= nx && !grfStopped(); ++i)
    meshLine(ny, i % 2 == 0, [i](int k, int& ii, int& j) {
      ii = i;
      j = k;
    });
  if (!grfStopped()) ENDTRN();
}

}  // namespace liskavor
