// DISPLAY RESPONSE-VARIABLE of second order: the amplitude of one variable
// over the frequency pairs of a direction pair (surface or contour), or
// the amplitudes of several along a line of the (w1, w2) plane on which one
// frequency, or their sum or difference, is fixed.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/presentation/disworkers.h"
#include "app/rsdirkeep.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "environment/modisp.h"
#include "foundation/messag.h"
#include "numerics/nmutil.h"
#include "plot/plinor.h"

namespace liskavor {

namespace {

constexpr int kPeriod = 2;
constexpr int kWaveLength = 3;
constexpr int kTextLength = 72;
constexpr std::size_t kLegendLength = 60;
constexpr std::size_t kTitleLength = 60;
constexpr int kMaxCurves = 7;
constexpr float kTinyMaximum = 0.0001f;
constexpr float kThousands = 1.0e6f;

// Fixed quantities and abscissae of the line display.
constexpr int kW1 = 1;
constexpr int kW2 = 2;
constexpr int kDifference = 3;
constexpr int kSum = 4;

int abscissaAxis() {
  int value = 1;
  RAGEIC("ABSCISSA AXIS", value);
  return value;
}

std::string frequencyAxisTitle(int axis, std::string_view otherwise) {
  if (axis == kPeriod) return "Wave period (seconds)";
  if (axis == kWaveLength) return "Wave length (m)";
  return std::string(otherwise);
}

float amplitudeOf(float re, float im) {
  return static_cast<float>(std::hypot(static_cast<double>(re), static_cast<double>(im)));
}

// Control data of a second-order variable: its description lines, complex
// flag and water depth.
struct SecondOrderControl {
  std::array<char, 3 * kTextLength> text{};
  int complexFlag = 0;
  float depth = 0.0f;
  std::string_view line(int n) const {
    return ftTrimmed(std::string_view(text.data() + static_cast<std::size_t>(n - 1) * kTextLength, kTextLength));
  }
};

bool readControl(std::string_view name, SecondOrderControl& c) {
  FixedText<16> type;
  c.text.fill(' ');
  int st = 0;
  RS2TCG("GET", name, type.span(), RkTexts{FText(c.text), kTextLength}, c.complexFlag, c.depth, st);
  return st == 0;
}

// Pairs of a direction pair at Froude number 0 into the second-order work
// arrays, the amplitudes into its fifth array; the number of pairs, 0 when
// there are none.
int readPairs(std::string_view name, float dir1, float dir2) {
  Rs2Work& w = rs2wrk();
  int n = 0;
  int st = 0;
  RS2TDG(name, dir1, dir2, 0.0f, n, w.frequency1, w.frequency2, w.realParts, w.imaginaryParts, st);
  if (st != 0) return 0;
  n = std::clamp(n, 0, kRs2MaxPairs);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
    w.contour[k] = amplitudeOf(w.realParts[k], w.imaginaryParts[k]);
  return n;
}

// The pairs seen as a full grid with w1 varying fastest: P values of w1
// (K), Q of w2 (G), amplitude (a, b) at index b * P + a (from 0).
struct Grid {
  int p = 0;
  int q = 0;
  std::array<float, kRs2MaxPairs> k{};
  std::array<float, kRs2MaxPairs> g{};
};

bool near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

bool makeGrid(int n, float tol, Grid& grid) {
  const Rs2Work& w = rs2wrk();
  int p = 1;
  while (p < n && !near(w.frequency1[static_cast<std::size_t>(p)], w.frequency1[0], tol)) ++p;
  if (n % p != 0) return false;
  const int q = n / p;
  for (int b = 0; b < q; ++b) {
    const std::size_t first = static_cast<std::size_t>(b * p);
    for (int a = 0; a < p; ++a) {
      const std::size_t i = first + static_cast<std::size_t>(a);
      if (!near(w.frequency2[i], w.frequency2[first], tol)) return false;
      if (!near(w.frequency1[i], w.frequency1[static_cast<std::size_t>(a)], tol)) return false;
    }
    grid.g[static_cast<std::size_t>(b)] = w.frequency2[first];
  }
  std::copy_n(w.frequency1.begin(), p, grid.k.begin());
  grid.p = p;
  grid.q = q;
  return true;
}

// Linear interpolation in (x, y) of N points at V, constant beyond both
// ends; a single point is constant everywhere.
float interpolate(int n, std::span<const float> x, std::span<const float> y, float v) {
  if (n < 2) return y[0];
  float value = y[0];
  int st = 0;
  LINTPL("CONST", "CONST", n, x, y, v, value, st);
  return value;
}

// A line through the grid. Over the blocks (X = w2 = G(b)) it meets each
// block at w1 = c0 + c1 w2; over the columns (X = w1 = K(a), or the other
// of sum and difference, 2 K(a) - F) it meets each column at
// w2 = c0 + c1 w1.
struct Line {
  bool overBlocks = false;
  float c0 = 0.0f;
  float c1 = 0.0f;
  bool otherCombination = false;
};

// The line of the fixed quantity IFIX at F against the abscissa IABSC;
// false for a pair that has none.
bool lineOf(int ifix, float f, int iabsc, Line& line) {
  if (ifix == kW1 && iabsc == kW2) {
    line = {true, f, 0.0f, false};
  } else if (ifix == kW2 && iabsc == kW1) {
    line = {false, f, 0.0f, false};
  } else if (ifix == kDifference && iabsc == kW2) {
    line = {true, f, 1.0f, false};
  } else if (ifix == kDifference && (iabsc == kW1 || iabsc == kSum)) {
    line = {false, -f, 1.0f, iabsc == kSum};
  } else if (ifix == kSum && iabsc == kW2) {
    line = {true, f, -1.0f, false};
  } else if (ifix == kSum && (iabsc == kW1 || iabsc == kDifference)) {
    line = {false, f, -1.0f, iabsc == kDifference};
  } else {
    return false;
  }
  return true;
}

// The points of LINE through GRID (fixed value F) into X and Y; their count.
int linePoints(const Grid& grid, const Line& line, float f, std::span<float> x, std::span<float> y) {
  const Rs2Work& w = rs2wrk();
  const std::span<const float> ks(grid.k.data(), static_cast<std::size_t>(grid.p));
  const std::span<const float> gs(grid.g.data(), static_cast<std::size_t>(grid.q));
  if (line.overBlocks) {
    for (std::size_t b = 0; b < gs.size(); ++b) {
      const std::span<const float> block(w.contour.data() + b * ks.size(), ks.size());
      x[b] = gs[b];
      y[b] = interpolate(grid.p, ks, block, line.c0 + line.c1 * gs[b]);
    }
    return grid.q;
  }
  std::array<float, kRs2MaxPairs> column{};
  for (std::size_t a = 0; a < ks.size(); ++a) {
    for (std::size_t b = 0; b < gs.size(); ++b) column[b] = w.contour[b * ks.size() + a];
    x[a] = line.otherCombination ? 2.0f * ks[a] - f : ks[a];
    y[a] = interpolate(grid.q, gs, std::span<const float>(column.data(), gs.size()), line.c0 + line.c1 * ks[a]);
  }
  return grid.p;
}

}  // namespace

void DISRVS(std::string_view type, std::string_view body, std::string_view name, float dir1, float dir2,
            float low, float high, float step, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const int axis = abscissaAxis();
  if (!ftTrimmed(body).empty() && !disEnterBody(ftTrimmed(body))) {
    status = kDisNothingDrawn;
    return;
  }
  SecondOrderControl control;
  if (!readControl(name, control)) {
    status = kDisNothingDrawn;
    return;
  }
  const int n = readPairs(name, dir1, dir2);
  if (n == 0) {
    status = kDisNothingDrawn;
    return;
  }
  Rs2Work& w = rs2wrk();
  const auto un = static_cast<std::size_t>(n);
  float maximum = *std::max_element(w.contour.begin(), w.contour.begin() + n);
  const bool contour = ftTrimmed(type) == "Contour";
  // Amplitudes of millions would need axis labels too wide for the graph.
  const float factor = !contour && maximum >= kThousands ? 0.001f : 1.0f;
  if (factor != 1.0f) {
    for (std::size_t k = 0; k < un; ++k) w.contour[k] *= factor;
    maximum *= factor;
  }
  if (axis != 1) {
    for (std::size_t k = 0; k < un; ++k) {
      w.frequency1[k] = MOABSV(axis, w.frequency1[k], control.depth);
      w.frequency2[k] = MOABSV(axis, w.frequency2[k], control.depth);
    }
  }

  int ix = -1;
  int iy = -1;
  int iz = -1;
  int icur = 0;
  int st = 0;
  PNSVEC(ix, n, w.frequency1, st);
  if (st == 0) PNSVEC(iy, n, w.frequency2, st);
  if (st == 0) PNSVEC(iz, n, w.contour, st);
  if (st == 0) PNNCUR(ix, iy, iz, -1, "", icur, st);
  if (st == 0) PNOCUR("ADD", icur, ftTrimmed(type), st);
  if (st != 0) {
    status = kDisNothingDrawn;
    return;
  }
  if (contour) {
    if (!((high - low) * step > 0.0f)) {
      MSGPUT("Contour levels are unusable:");
      MSGPUT("Min:");
      MSGAPR(1, low, "Pretty", 5);
      MSGAPT(2, "Max:");
      MSGAPR(1, high, "Pretty", 5);
      MSGAPT(2, "Step:");
      MSGAPR(1, step, "Pretty", 5);
      MSGUSE(2);
      status = kDisNothingDrawn;
      return;
    }
    float l = low * factor;
    float h = high * factor;
    float s = step * factor;
    PNOCON("PUT", l, h, s);
  }
  if (maximum <= kTinyMaximum) disFixLimitsUnlessFixed("Z", 0.0f, 1.0f, 0.25f);

  const std::string planeTitle = frequencyAxisTitle(axis, control.line(2));
  disAxisTitle("X", planeTitle);
  disAxisTitle("Y", planeTitle);
  disAxisTitle("Z", factor == 1.0f ? "Amplitude" : "Amplitude / 1000");
  disDrawingTitle(5, "Amplitude of Second order Response Variable");
  if (!ftTrimmed(body).empty()) {
    MSGPUT(ftTrimmed(body));
    MSGAPT(0, ":");
    MSGAPT(2, name);
  } else {
    MSGPUT(name);
  }
  MSGAPT(2, "Dir1=");
  MSGAPT(0, disFixedLeft(dir1, 6, 1));
  MSGAPT(2, "Dir2=");
  MSGAPT(0, disFixedLeft(dir2, 6, 1));
  disDrawingTitle(6, disPop(kTitleLength));
  if (!disDraw()) status = kDisNothingDrawn;
}

void DISRV2(std::span<const std::string> bodies, std::span<const std::string> names,
            std::span<const float> directions1, std::span<const float> directions2, int ifix, float fixed,
            int iabsc, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  float tol = 0.0f;
  RAGERC("TOLERANCE FR", tol);
  const int axis = abscissaAxis();
  const bool withBodies = !bodies.empty();
  int curves = 0;
  float maximum = 0.0f;
  std::string lastXTitle;
  Grid grid;
  std::array<float, kRs2MaxPairs> x{};
  std::array<float, kRs2MaxPairs> y{};
  std::array<int, kRs2MaxPairs> order{};

  const std::size_t bodyLoops = std::max<std::size_t>(bodies.size(), 1);
  for (std::size_t ib = 0; ib < bodyLoops; ++ib) {
    const std::string body = withBodies ? bodies[ib] : std::string();
    if (withBodies && !disEnterBody(body)) continue;
    for (const std::string& name : names) {
      SecondOrderControl control;
      MSGLVL("OFF", 4);
      const bool known = readControl(name, control);
      MSGLVL("ON", 4);
      if (!known) continue;
      if (control.complexFlag != 1) {
        MSGPUT(name);
        MSGAPT(1, "does not contain complex data.");
        MSGAPT(1, "Graph display ignored.");
        MSGUSE(1);
        continue;
      }
      lastXTitle = std::string(control.line(2));
      for (const float dir1 : directions1) {
        for (const float dir2 : directions2) {
          MSGLVL("OFF", 4);
          const int n = readPairs(name, dir1, dir2);
          MSGLVL("ON", 4);
          if (n == 0) continue;
          maximum = std::max(maximum, *std::max_element(rs2wrk().contour.begin(), rs2wrk().contour.begin() + n));
          if (!makeGrid(n, tol, grid)) {
            MSGPUT(name);
            MSGAPT(1, "does not contain all frequency");
            MSGAPT(1, "combinations");
            MSGAPT(2, "at Dir1 =");
            MSGAPT(0, disFixedLeft(dir1, 6, 1));
            MSGAPT(2, " and Dir2 =");
            MSGAPT(0, disFixedLeft(dir2, 6, 1));
            MSGAPT(0, ". Graph display ignored.");
            MSGUSE(1);
            continue;
          }
          const auto tooMany = [&] {
            // One line with all three fields: a name shorter than its field
            // would otherwise pull appended fields in front of the scan.
            MSGPUT("Too many curves. Display of $$$$$$$$ $$$.$ $$$.$");
            MSGPTS(name);
            MSGPTR(dir1);
            MSGPTR(dir2);
            if (withBodies) {
              MSGAPT(1, "in body $$$$$$$$");
              MSGPTS(body);
            }
            MSGAPT(1, "ignored");
            MSGUSE(1);
            ++status;
          };
          if (curves >= kMaxCurves) {
            tooMany();
            continue;
          }
          Line line;
          if (!lineOf(ifix, fixed, iabsc, line)) {
            MSGPUT("DISRV2 called with illegal value of IFIX:");
            MSGAPI(1, ifix);
            MSGAPT(1, "and/or IABSC:");
            MSGAPI(1, iabsc);
            MSGUSE(2);
            status = kDisNothingDrawn;
            return;
          }
          const int np = linePoints(grid, line, fixed, x, y);
          for (int k = 0; k < np; ++k) order[static_cast<std::size_t>(k)] = k;
          MOABSA(axis, control.depth, np, x, order);
          if (axis == kPeriod || axis == kWaveLength) std::reverse(y.begin(), y.begin() + np);

          if (withBodies) {
            MSGPUT(body);
            MSGAPT(0, ":");
            MSGAPT(2, name);
          } else {
            MSGPUT(name);
          }
          MSGAPT(2, "Dir1=");
          MSGAPT(0, disFixedLeft(dir1, 6, 1));
          MSGAPT(2, "Dir2=");
          MSGAPT(0, disFixedLeft(dir2, 6, 1));
          const std::string legend = disPop(kLegendLength);
          if (disCurve(x, y, np, legend, true) == 0) {
            tooMany();
            continue;
          }
          ++curves;
        }
      }
    }
  }

  if (curves == 0) {
    MSGPUT("No Second order response variable is displayed");
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }
  keep.restore();
  if (maximum <= kTinyMaximum) disFixLimitsUnlessFixed("Y", 0.0f, 1.0f, 0.25f);
  // Which frequency the abscissa is, and which quantity was held fixed.
  std::string_view xSuffix;
  std::string_view fixedSuffix;
  switch (ifix) {
    case kW1: xSuffix = " for second direction"; fixedSuffix = "(First direction)"; break;
    case kW2: xSuffix = " for first direction"; fixedSuffix = "(Second direction)"; break;
    default: {
      fixedSuffix = ifix == kDifference ? "(Difference)" : "(Sum)";
      switch (iabsc) {
        case kW1: xSuffix = " for first direction"; break;
        case kW2: xSuffix = " for second direction"; break;
        case kDifference: xSuffix = " for difference"; break;
        default: xSuffix = " for sum"; break;
      }
    }
  }
  disAxisTitle("X", (frequencyAxisTitle(axis, lastXTitle) + std::string(xSuffix)).substr(0, kTitleLength));
  disAxisTitle("Y", "Amplitude");
  disDrawingTitle(5, "Amplitude of Second order Response Variable");
  MSGPUT("Fixed frequency:");
  MSGAPR(1, fixed, "Pretty", 5);
  MSGAPT(1, fixedSuffix);
  disDrawingTitle(6, disPop(kTitleLength));
  if (!disDraw()) status = kDisNothingDrawn;
}

}  // namespace liskavor
