// Curve drawing: one curve of the graph being drawn, with the attributes
// of its slot, through the axes the graph drawing defined: point curves as
// lines and markers, histograms as bars, surfaces and contours from their
// gridded or scattered data, each with its legend line.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/messag.h"
#include "graphics/graph/grfcom.h"
#include "graphics/graph/surface/m3com.h"
#include "numerics/nmutil.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// Indexed by (n - 1) % 7, so the eighth curve starts over with marker 1.
constexpr std::array<int, 7> kMarkerCycle = {1, 3, 5, 2, 4, 6, 7};
constexpr std::array<int, 4> kLineCycle = {1, 4, 3, 5};
// Markers on long point curves: five only, beyond this many points.
constexpr int kAllMarkers = 21;
// Data points of surfaces and contours are marked below this count.
constexpr int kMarkedPoints = 41;
// The largest grid side the graph layer draws.
constexpr int kMaxGrid = 1000;

// Reads the real vector ID whole; false when memory runs out.
bool readAll(int id, std::vector<float>& out) {
  try {
    // The length is asked for first, so that the buffer has its full size before PNWVRD fills it.
    out.assign(static_cast<std::size_t>(PNWVLN(id)), 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  int n = static_cast<int>(out.size());
  int st = 0;
  PNWVRD(id, 1, n, out, st);
  // The vector is cut to n as it stands after the read, and a negative n gives an empty one;
  // callers take size() as the number of values.
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return true;
}

// Works in place and checks nothing: zero becomes minus infinity and a negative value NaN. PNDCUR
// turns away X and Y ranges that reach zero before it calls this.
void toLog(std::vector<float>& v) {
  for (float& x : v) x = std::log10(x);
}

float cw() {
  const PnCommon& p = pncommon();
  return p.charWidth * pnDisplay(p.selType, p.selIndex).charFactor;
}
float ch() {
  const PnCommon& p = pncommon();
  return p.charHeight * pnDisplay(p.selType, p.selIndex).charFactor;
}

}  // namespace

// Only a negative marker is replaced; zero or above is the caller's own choice. Curve 9 gives (9 -
// 1) % 7 = 1 and so marker 3; an n below 1 counts as 1.
void PNWDMK(int n, int& marker) {
  if (marker < 0) marker = kMarkerCycle[static_cast<std::size_t>((std::max(n, 1) - 1) % 7)];
}

// Only a negative type is replaced. With colour in use it becomes solid for every n; without
// colour the curves differ by the cycle, so curve 6 gives 5 % 4 = 1 and type 4.
void PNWDLT(int n, int& ltype) {
  if (ltype >= 0) return;
  ltype = pncommon().colourInUse ? kPnLineSolid : kLineCycle[static_cast<std::size_t>((std::max(n, 1) - 1) % 4)];
}

// The indices returned count from 1. A curve with a blank line keeps all its markers, however long
// it is, since nothing else would show its points.
std::vector<int> pnMarkedPoints(int nx, int lineType) {
  std::vector<int> points;
  if (nx < kAllMarkers || lineType == kPnLineBlank) {
    for (int i = 1; i <= nx; ++i) points.push_back(i);
  } else {
    // Integer division picks the middles of five equal parts: 21 points give 2, 6, 10, 14 and 18;
    // 100 points give 10, 30, 50, 70 and 90.
    for (int i = 0; i < 5; ++i) points.push_back((2 * i + 1) * nx / 10);
  }
  return points;
}

// Works out one bar; i counts from 0 and must be below the length of x. Given widths win over the
// spacing of x, and the centre moves off x[i] only for an inner bin without widths.
void pnHistogramBar(std::span<const float> x, std::span<const float> w, int i, float& centre, float& width) {
  const int nx = static_cast<int>(x.size()), nw = static_cast<int>(w.size());
  const std::size_t k = static_cast<std::size_t>(i);
  centre = x[k];
  width = 1.0f;  // a single bin without widths
  if (nw > 0) {
    // When there are fewer widths than bins, the last one serves the rest: with two widths, bins 2
    // and 3 both take w[1].
    width = w[static_cast<std::size_t>(std::min(i, nw - 1))];
  } else if (nx > 1 && i == 0) {
    width = x[1] - x[0];
  } else if (nx > 1 && i == nx - 1) {
    width = x[k] - x[k - 1];
  } else if (nx > 1) {
    // The edges of an inner bar lie halfway to its neighbours, so that uneven bins meet. For x of
    // 1, 2 and 5 the middle bar runs from 1.5 to 3.5: centre 2.5, width 2.
    centre = (x[k - 1] + 2 * x[k] + x[k + 1]) / 4.0f;
    width = (x[k + 1] - x[k - 1]) / 2.0f;
  }
}

int pnContourLevels(std::span<const float, 3> levels) {
  // Counts steps, not values: 0, 10 and 2.5 give 4. Rounding keeps a quotient just under a whole
  // number from losing a step.
  return static_cast<int>(std::lround(std::fabs((levels[1] - levels[0]) / levels[2])));
}

// Returns 0 with the grid filled, 1 when the counts do not fit, 2 when memory runs out, 3 for no
// area and 4 for too fine a grid. PNDCUR turns each code into its message.
int pnSurfaceGrid(std::span<const float> x, std::span<const float> y, std::span<const float> z, int& mx, int& my,
                  std::vector<float>& grid) {
  const int nx = static_cast<int>(x.size()), ny = static_cast<int>(y.size()), nz = static_cast<int>(z.size());
  const float xmin = VMINST(nx, x, 1), xmax = VMAXST(nx, x, 1);
  const float ymin = VMINST(ny, y, 1), ymax = VMAXST(ny, y, 1);
  // Multiplied as long long, since the product of two int lengths can overflow an int.
  const bool gridded = static_cast<long long>(nx) * ny == nz;
  if (!gridded && !(nx == ny && ny == nz)) return 1;
  // The graph layer stops on what has no area or too fine a grid.
  if (!(xmax > xmin) || !(ymax > ymin)) return 3;
  if (gridded) {
    mx = 2 * nx;
    my = 2 * ny;
  } else {
    // Scattered points get a square grid with about four cells to a point: 100 points give 20 by
    // 20.
    mx = my = 2 * static_cast<int>(std::lround(std::sqrt(static_cast<double>(nx))));
  }
  // Tested before the allocation; gridded data may have up to 500 values a side.
  if (mx > kMaxGrid || my > kMaxGrid) return 4;
  try {
    grid.assign(static_cast<std::size_t>(mx) * static_cast<std::size_t>(my), 0.0f);
    if (gridded) {
      std::vector<int> index(static_cast<std::size_t>(mx + my));
      IRRMAT(x, nx, y, ny, z, grid, mx, my, index, xmin, xmax, ymin, ymax);
    } else {
      std::vector<float> work(grid.size());
      PTSMAT(x, y, z, nx, grid, mx, my, work, xmin, xmax, ymin, ymax);
    }
  } catch (const std::bad_alloc&) {
    return 2;
  }
  return 0;
}

// Sets status to 0 when the curve is drawn, 1 when it is refused, 2 when no drawable slot holds it
// and 3 when the PNWCHK check stops it.
void PNDCUR(int icur, int& status) {
  if (PNWCHK("Drawing GRA", false, 1, "PNDCUR")) {
    status = 3;
    return;
  }
  PnCommon& p = pncommon();
  PnGraph& g = pnDisplay(p.selType, p.selIndex).graph;
  int slot = -1;
  int n = 0;
  int linesBefore = g.legendTitle.blank() ? 0 : 1;
  for (int i = 0; i < g.slotCount; ++i) {
    const PnCurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    // Skipped slots count neither for n nor for the legend lines, so a refused curve leaves no gap
    // in either.
    if (!s.drawable) continue;
    ++n;
    if (s.curve == icur) {
      slot = i;
      break;
    }
    if (!ftTrimmed(pnCurveLegend(s.curve)).empty()) ++linesBefore;
  }
  // The range test on icur guards the index icur - 1 below.
  if (slot < 0 || icur < 1 || icur > kPnMaxCurves) {
    status = 2;
    return;
  }
  PnCurveSlot& s = g.slots[static_cast<std::size_t>(slot)];
  const PnCurve& c = p.curves.curves[static_cast<std::size_t>(icur - 1)];
  const std::string_view legend = c.legend.view();
  const bool logX = g.axes[0].log, logY = g.axes[1].log, logZ = g.axes[2].log;
  // Holds for each early return from here on; only the last statement sets 0.
  status = 1;

  const std::string_view letters[] = {"X", "Y"};
  for (int a = 0; a < 2; ++a) {
    if (!g.axes[static_cast<std::size_t>(a)].log) continue;
    float lo = 0, hi = 0;
    int st = 0;
    PNWCRG(letters[a], icur, lo, hi, st);
    // This return leaves the slot drawable, unlike the refusals below, so a later drawing tries
    // the curve again.
    if (lo > 0.0f) continue;
    MSGPUT("One or more values on the");
    MSGAPT(1, letters[a]);
    MSGAPT(1, "axis is 0 or");
    MSGPUT("negative.");
    MSGUSE(2);
    return;
  }
  // Every refusal below closes with the slot's line and leaves the slot
  // out of this and later drawings of the graph.
  const auto refuse = [&](std::string_view first, std::string_view second = {}) {
    MSGPUT(first);
    if (!second.empty()) MSGAPT(1, second);
    pnWillNotBeDrawn("Curve number", slot + 1, legend);
    MSGUSE(2);
    s.drawable = false;
  };

  const int nx = PNWVLN(c.x);
  if (nx == 0) {
    refuse("The length of the X vector is 0");
    return;
  }
  std::vector<float> x, y, z, w;
  if (!readAll(c.x, x) || !readAll(c.y, y) || !readAll(c.z, z) || !readAll(c.width, w)) {
    refuse("Not enough memory.");
    return;
  }
  if (logX) toLog(x);
  if (logY) toLog(y);
  if (logZ) toLog(z);
  const int ny = static_cast<int>(y.size()), nz = static_cast<int>(z.size());

  PNWSCO(-n, s.colour);
  CSIZES(cw(), ch());
  CFONT(pnDisplay(p.selType, p.selIndex).font);
  // A local copy, so that the slot keeps its negative default and a later drawing chooses afresh.
  int lineType = s.lineType;
  PNWDLT(n, lineType);
  int marker = s.marker;
  if (g.markersOn) {
    PNWDMK(n, marker);
  } else {
    marker = 0;
  }
  if (marker > 0 && g.markerSize > 0.0f) {
    float lx = 0, ly = 0;
    MMLENG("NDC", lx, ly);
    MSIZE(g.markerSize * lx);
  }
  // The legend line: below the ones before it, dropped near the bottom.
  const float legendY = g.legendOrigin[1] - 1.05f * ch() * static_cast<float>(linesBefore);
  // A dropped legend line does not stop the curve itself from being drawn.
  const bool legendShown = !c.legend.blank() && legendY > p.window[2] + ch();
  const std::string legend60 = ftPadded(legend, kPnLegendLength);

  switch (s.type) {
    case kPnPoints: {
      if (nx != ny) {
        refuse("The length of the X and Y vector is not the", "same");
        return;
      }
      if (marker > 0) {
        const std::vector<int> points = pnMarkedPoints(nx, lineType);
        std::vector<float> mx, my;
        for (int k : points) {
          mx.push_back(x[static_cast<std::size_t>(k - 1)]);
          my.push_back(y[static_cast<std::size_t>(k - 1)]);
        }
        PLOMAR(mx, my, static_cast<int>(points.size()), marker);
      }
      // A line needs two points; a single point shows by its marker alone.
      if (lineType > 0 && nx > 1) PLOTAB(x, y, nx, lineType);
      if (legendShown) {
        LINE(g.legendOrigin[0], legendY, 0);
        TABLEG(lineType, marker > 0 ? marker : -1, legend60);
      }
      break;
    }
    case kPnHistogram: {
      if (nx != ny) {
        refuse("The length of the X and Y vector is not the", "same");
        return;
      }
      const int fill = s.fill != kPnDefault ? s.fill : p.colourInUse ? kPnFillSolid : kPnFillHollow;
      const std::array<float, 1> base{0.0f};
      // Bars go out one at a time, because each call takes a single width and the bins may differ.
      for (int i = 0; i < nx; ++i) {
        float centre = 0, width = 0;
        pnHistogramBar(x, w, i, centre, width);
        const std::array<float, 1> at{centre}, top{y[static_cast<std::size_t>(i)]};
        if (fill == kPnFillHollow) PLOBAR(at, top, base, 1, width, 1);
        if (fill == kPnFillHatched) HACBAR(at, top, base, 1, width, 45.0f, 1);
        if (fill == kPnFillSolid) FILBAR(at, top, base, 1, width, 1, 1);
      }
      if (legendShown) {
        LINE(g.legendOrigin[0], legendY, 0);
        if (fill == kPnFillSolid) {
          FILLEG(0.0f, 1, legend60);
        } else {
          // The 45 repeats the hatch angle given to HACBAR, so that the legend matches the bars.
          BARLEG(0.0f, fill == kPnFillHatched ? 45.0f : -1.0f, legend60);
        }
      }
      break;
    }
    case kPnSurface:
    case kPnContour: {
      int mx = 0, my = 0;
      std::vector<float> grid;
      const int st = pnSurfaceGrid(x, y, z, mx, my, grid);
      if (st == 1) {
        refuse("The number of points specified on the X Y and", "Z axis do not match each other.");
        return;
      }
      if (st == 2) {
        refuse("Not enough memory.");
        return;
      }
      if (st == 3) {
        refuse("The X and Y values span no area.");
        return;
      }
      if (st == 4) {
        refuse("Too many points for a surface or contour grid.");
        return;
      }
      const std::string_view why = pnDrawSurfaceOrContour(s, x, y, z, grid, mx, my, lineType, marker,
                                                          nz < kMarkedPoints);
      // An empty text means that it was drawn; otherwise the text is the reason given in the
      // refusal.
      if (!why.empty()) {
        refuse(why);
        return;
      }
      break;
    }
    default:
      break;
  }
  status = 0;
}

}  // namespace liskavor
