// Grid lines on the walls of the 3-D box around a surface: vertical lines
// at the x and y values, horizontal ones at the z values, hidden where the
// surface drawn last covers them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/graph/grfint.h"
#include "graphics/graph/surface/m3com.h"

namespace liskavor {

namespace {

constexpr float kEdge = 1.0e-6f;

// The values of the grid lines of one axis from LO to HI with tick step S:
// N lines per tick interval, evenly spaced (N > 0) or logarithmically
// (N < 0, as on a decade axis).
std::vector<float> gridValues(float lo, float hi, float s, int n) {
  std::vector<float> out;
  if (n == 0 || !(s > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return out;
  // The tick at or below the axis start, so that lines between the start
  // and the first tick are drawn too.
  float t0 = lo >= 0 ? s * grfInt(lo / s + 0.999f) : s * grfInt(lo / s - 0.001f);
  if (t0 > lo - kEdge) t0 -= s;
  const float count = grfInt((hi - t0) / s + 1.001f);
  if (!(count >= 1 && count <= 1.0e5f)) return out;
  int ticks = static_cast<int>(count);
  if (t0 + static_cast<float>(ticks - 1) * s < hi - kEdge) ++ticks;
  const int lines = std::abs(n);
  for (int m = 0; m < ticks - 1; ++m) {
    const float t = t0 + static_cast<float>(m) * s;
    for (int k = 0; k < lines; ++k) {
      const float fraction = n > 0 ? static_cast<float>(k) / static_cast<float>(n)
                                   : std::log10(1 + static_cast<float>(k) * 9 / static_cast<float>(lines));
      const float v = t + fraction * s;
      if (v < lo - kEdge) continue;
      if (v > hi + kEdge) return out;
      out.push_back(v);
    }
  }
  const float last = t0 + static_cast<float>(ticks - 1) * s;
  if (last <= hi + kEdge) out.push_back(last);
  return out;
}

// Puts back the drawing settings M3GRID changes, however it ends.
class GridSettings {
 public:
  explicit GridSettings(M3Com& m)
      : m_(m), side_(m.visibleSide), hidden_(m.hidden), columnWalls_(m.columnWalls), rowWalls_(m.rowWalls) {}
  ~GridSettings() {
    m_.visibleSide = side_;
    m_.hidden = hidden_;
    m_.columnWalls = columnWalls_;
    m_.rowWalls = rowWalls_;
  }
  GridSettings(const GridSettings&) = delete;
  GridSettings& operator=(const GridSettings&) = delete;
  bool hidden() const { return hidden_; }

 private:
  M3Com& m_;
  int side_;
  bool hidden_, columnWalls_, rowWalls_;
};

}  // namespace

void M3GRID(int option, int nxl, int nyl, int nzl, int mode, int side, std::span<const float> z, int nx,
            std::span<const std::int32_t> work) {
  M3Call call(713);
  if (!call) return;
  M3Com& m = m3com();
  if (!m.viewValid) {
    m3BuildView();
    if (grfStopped()) return;
  }
  if (!grfRange(option, 0, 127, 1) || !grfRange(nxl, -100, 100, 2) || !grfRange(nyl, -100, 100, 3) ||
      !grfRange(nzl, -100, 100, 4) || !grfRange(mode, 0, 2, 5) || !grfRange(side, 0, 2, 6))
    return;
  if (m.hidden && !m3SurfaceArrays(z, nx, work, 7, 8, 9)) return;
  GridSettings saved(m);
  const GrfCom& g = grfcom();
  const float xlo = g.axStart[0], xhi = g.axEnd[0], ylo = g.axStart[1], yhi = g.axEnd[1];
  const float zlo = g.axStart[2], zhi = g.axEnd[2];

  // Walls in the order x = xmin, x = xmax, y = ymin, y = ymax; none chosen
  // means all four.
  const int chosen = (option & 15) != 0 ? option & 15 : 15;
  const bool backOnly = (option & 32) != 0 && (option & 64) == 0;
  const bool frontOnly = (option & 64) != 0 && (option & 32) == 0;
  // A back wall is seen from inside the box: the eye is on the box's side
  // of its plane.
  std::array<bool, 4> back{true, true, true, true};
  if (saved.hidden() || backOnly || frontOnly) {
    const float w = m.eyeUser[0];
    if (m.parallel || w == 0) {
      back = {m.eyeUser[1] > 0, !(m.eyeUser[1] > 0), m.eyeUser[2] > 0, !(m.eyeUser[2] > 0)};
    } else {
      const float xe = m.eyeUser[1] / w, ye = m.eyeUser[2] / w;
      back = {xe > xlo, xe < xhi, ye > ylo, ye < yhi};
    }
  }
  bool columnWalls = side == 2, rowWalls = side == 2;
  if (side == 1) {
    columnWalls = ((chosen & 1) != 0 && !back[0]) || ((chosen & 2) != 0 && !back[1]);
    rowWalls = ((chosen & 4) != 0 && !back[2]) || ((chosen & 8) != 0 && !back[3]);
  }

  BGNTRN();
  MODTRN(0);
  COMP(m.view);
  if (grfStopped()) return;
  const std::vector<float> xs = gridValues(xlo, xhi, g.axStep[0], nxl);
  const std::vector<float> ys = gridValues(ylo, yhi, g.axStep[1], nyl);
  const std::vector<float> zs = gridValues(zlo, zhi, g.axStep[2], nzl);
  for (int wall = 0; wall < 4 && !grfStopped(); ++wall) {
    if ((chosen & (1 << wall)) == 0) continue;
    if ((backOnly && !back[static_cast<std::size_t>(wall)]) || (frontOnly && back[static_cast<std::size_t>(wall)]))
      continue;
    m.visibleSide = mode;
    if (back[static_cast<std::size_t>(wall)]) {
      m.hidden = saved.hidden();
      m.columnWalls = mode != 1 && columnWalls;
      m.rowWalls = mode != 1 && rowWalls;
    } else {
      m.columnWalls = false;
      m.rowWalls = false;
      m.hidden = mode == 0 ? false : saved.hidden();
    }
    // The wall's plane and its horizontal extent.
    const bool xWall = wall < 2;
    const float plane = wall == 0 ? xlo : wall == 1 ? xhi : wall == 2 ? ylo : yhi;
    const auto at = [&](float along, float height) {
      return xWall ? std::array<float, 3>{plane, along, height} : std::array<float, 3>{along, plane, height};
    };
    // Vertical lines up and down in turn.
    bool up = true;
    for (const float v : xWall ? ys : xs) {
      if (grfStopped()) return;
      const auto a = at(v, up ? zlo : zhi), b = at(v, up ? zhi : zlo);
      M3LDRW(z, nx, work, a[0], a[1], a[2], 0, 0, 0);
      M3LDRW(z, nx, work, b[0], b[1], b[2], 0, 0, 1);
      up = !up;
    }
    // Horizontal lines from one end of the wall to the other and back.
    const float from = xWall ? ylo : xlo, to = xWall ? yhi : xhi;
    bool forth = true;
    for (const float v : zs) {
      if (grfStopped()) return;
      const auto a = at(forth ? from : to, v), b = at(forth ? to : from, v);
      M3LIN(a[0], a[1], a[2], 0, z, nx, work);
      M3LIN(b[0], b[1], b[2], 1, z, nx, work);
      forth = !forth;
    }
  }
  if (!grfStopped()) ENDTRN();
}

}  // namespace liskavor
