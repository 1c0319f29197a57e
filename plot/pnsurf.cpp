// Surfaces and contours of a graph: the interpolated grid drawn as a
// hidden-line mesh in the graph's 3-D view or as contour lines over its
// plain axes, with the data points marked while there are few of them.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "graphics/graph/grfcom.h"
#include "graphics/graph/surface/m3com.h"
#include "numerics/nmutil.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// The most contour levels the graph layer draws.
constexpr int kMaxLevels = 1000;

// Calls EACH with every data point: every grid combination of gridded
// data, else the scattered points.
template <typename Each>
void forEachPoint(std::span<const float> x, std::span<const float> y, std::span<const float> z, Each each) {
  const std::size_t nx = x.size(), ny = y.size();
  if (nx * ny == z.size()) {
    for (std::size_t j = 0; j < ny; ++j)
      for (std::size_t i = 0; i < nx; ++i) each(x[i], y[j], z[i + j * nx]);
    return;
  }
  for (std::size_t k = 0; k < z.size() && k < nx && k < ny; ++k) each(x[k], y[k], z[k]);
}

}  // namespace

bool pnSurfaceAxis(int a) {
  AXIS3(a);
  return !vorpStopped();
}

std::string_view pnDrawSurfaceOrContour(const PnCurveSlot& slot, std::span<const float> x, std::span<const float> y,
                                        std::span<const float> z, std::span<const float> grid, int mx, int my,
                                        int lineType, int marker, bool markPoints) {
  const int nx = static_cast<int>(x.size()), ny = static_cast<int>(y.size());
  const float xmin = VMINST(nx, x, 1), xmax = VMAXST(nx, x, 1);
  const float ymin = VMINST(ny, y, 1), ymax = VMAXST(ny, y, 1);
  const std::size_t points = grid.size();
  // Data points get markers only when there is a marker to draw.
  const bool marked = markPoints && marker > 0;
  try {
    if (slot.type == kPnSurface) {
      std::vector<std::int32_t> work(points + 100);
      PLOMA3(grid, mx, my, xmin, xmax, ymin, ymax, work, static_cast<int>(work.size()));
      if (marked) {
        BGNTRN();
        MODTRN(0);
        M3VIEW();
        forEachPoint(x, y, z, [&](float px, float py, float pz) {
          LINE3(px, py, pz, 0);
          MARKER(marker);
        });
        ENDTRN();
      }
      const PnGraph& g = pnGraph();
      if (g.grid != 0) {
        PNWSCO(0, pnForeground());
        const auto lines = [&](int a) { return g.axes[static_cast<std::size_t>(a)].log ? -9 : 1; };
        M3GRID(32, lines(0), lines(1), lines(2), 1, 1, grid, mx, work);
        M3GRID(64, lines(0), lines(1), lines(2), 2, 1, grid, mx, work);
      }
    } else {
      const int levels = pnContourLevels(slot.levels);
      if (levels >= kMaxLevels) return "Too many contour levels.";
      // Descending levels are the same lines counted from the other end.
      float first = slot.levels[0], last = slot.levels[1], step = slot.levels[2];
      if (step < 0) {
        std::swap(first, last);
        step = -step;
      }
      // The layer needs its node map, its block table and room for four
      // points beyond the grid; a handful of levels may ask for less.
      const std::size_t least = points / 16 + 1 +
                                static_cast<std::size_t>(std::max(6, mx / 8 + 2) * std::max(6, my / 8 + 2)) + 12;
      std::vector<int> work(std::max(points + 300 * static_cast<std::size_t>(std::max(levels, 0)), least));
      PLOCON(grid, mx, my, first, last, step, lineType, work, static_cast<int>(work.size()));
      if (marked) {
        if (static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) == z.size()) {
          forEachPoint(x, y, z, [&](float px, float py, float) {
            const std::array<float, 1> ax{px}, ay{py};
            PLOMAR(ax, ay, 1, marker);
          });
        } else {
          PLOMAR(x, y, nx, marker);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return "Not enough memory.";
  }
  return {};
}

}  // namespace liskavor
