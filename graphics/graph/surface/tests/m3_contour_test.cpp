// Contour maps: lines against closed forms (planes, paraboloid, cone), the
// saddle cells, lines ending at missing values, the label rules, and every
// refused call drawing nothing and writing nothing past the work array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "graphics/graph/surface/tests/surface_test.h"

namespace liskavor {
namespace {

// The default plot area 0.15 .. 0.85 in both directions.
constexpr float kLo = 0.15f, kSpan = 0.7f;

// A matrix of NX x NY values of F over [x0, x1] x [y0, y1], stored column
// by column (x fastest).
struct Field {
  int nx, ny;
  float x0, x1, y0, y1;
  std::vector<float> z;
  Field(int nx_, int ny_, float ax, float bx, float ay, float by, const std::function<float(float, float)>& f)
      : nx(nx_), ny(ny_), x0(ax), x1(bx), y0(ay), y1(by) {
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) z.push_back(f(x(i), y(j)));
  }
  float x(int i) const { return x0 + (x1 - x0) * float(i) / float(nx - 1); }
  float y(int j) const { return y0 + (y1 - y0) * float(j) / float(ny - 1); }
  // Page point back to the field's coordinates.
  double fx(double px) const { return x0 + (px - kLo) / kSpan * (x1 - x0); }
  double fy(double py) const { return y0 + (py - kLo) / kSpan * (y1 - y0); }
  float h() const { return (x1 - x0) / float(nx - 1); }
};

// A run of drawn segments after one move.
using Polyline = std::vector<std::array<double, 2>>;

std::vector<Polyline> polylines(const Drawing& d) {
  std::vector<Polyline> out;
  Polyline cur;
  for (const PenStep& p : d.path) {
    if (!p.draw) {
      if (cur.size() >= 2) out.push_back(cur);
      cur.assign(1, {p.x, p.y});
    } else {
      cur.push_back({p.x, p.y});
    }
  }
  if (cur.size() >= 2) out.push_back(cur);
  return out;
}

class ContourTest : public SurfaceTest {
 protected:
  // Draws the contour map of F with a work array of exactly NWORK words
  // (or the plot library's size when NWORK is 0).
  Drawing contour(const Field& f, float first, float last, float step, int pen = 1, int nwork = 0) {
    if (nwork == 0) nwork = f.nx * f.ny + 300 * (int(std::lround((last - first) / step)) + 1);
    std::vector<int> work(static_cast<std::size_t>(nwork), 0x5a5a5a5a);
    PLOCON(f.z, f.nx, f.ny, first, last, step, pen, work, nwork);
    return drawn();
  }
  // Labels larger than the plot area: none fits, lines stay whole.
  static void noLabels() { CSIZES(0.2f, 0.4f); }
  static float charHeight() {
    std::array<float, 10> chr{};
    DATCHR({}, 0, chr, 10);
    return chr[1];
  }
};

TEST_F(ContourTest, PlaneGivesStraightParallelLines) {
  open();
  // z = x + 0.5 y: lines x + 0.5 y = level. The node values are
  // 0.1 i + 0.0625 j: the levels 0.03 + 0.2 k miss them all, the levels
  // 0.1 + 0.2 k hit some, which the lines then pass just beside.
  const Field f(11, 9, 0, 1, 0, 1, [](float x, float y) { return x + 0.5f * y; });
  const float eps = 1.5f * 1.1f * 0.0002f;  // the range 0 .. 1.5
  struct Case {
    float first;
    double tolerance;
  } cases[] = {{0.03f, 2e-6}, {0.1f, eps + 2e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const Drawing d = contour(f, c.first, c.first + 1.2f, 0.2f);
    ASSERT_FALSE(vorpStopped());
    std::set<int> seen;
    for (const Polyline& p : polylines(d))
      for (const auto& q : p) {
        const double v = f.fx(q[0]) + 0.5 * f.fy(q[1]);
        const int level = int(std::lround((v - c.first) / 0.2));
        const double target = c.first + 0.2 * level;
        EXPECT_NEAR(v, target, c.tolerance) << q[0] << " " << q[1];
        seen.insert(level);
      }
    EXPECT_EQ(seen.size(), 7u);
    // Every label names its line's level.
    for (const DrawnText& t : d.texts) {
      const double v = f.fx(0.5 * (t.sx + t.ex)) + 0.5 * f.fy(0.5 * (t.sy + t.ey));
      const double level = std::stod(t.text);
      EXPECT_NEAR(v, level, 0.03) << t.text;
      EXPECT_GT(std::cos(t.angle()), 0) << t.text;
    }
    EXPECT_FALSE(d.texts.empty());
  }
  // A node exactly on the level counts as lying eps above it: the line
  // passes beside it on the side of the lower values.
  const Field steps(11, 5, 0, 10, 0, 1, [](float x, float) { return x; });
  const auto lines = polylines(contour(steps, 3, 3, 1));
  ASSERT_FALSE(lines.empty());
  const double e = 10 * 1.1 * 0.0002;
  for (const auto& p : lines)
    for (const auto& q : p) EXPECT_NEAR(steps.fx(q[0]), 3 - e / (1 + e), 1e-5);
}

TEST_F(ContourTest, ClosedLinesOnRoundSurfaces) {
  open();
  noLabels();
  const Field bowl(41, 41, -1, 1, -1, 1, [](float x, float y) { return x * x + y * y; });
  const Field cone(41, 41, -1, 1, -1, 1, [](float x, float y) { return std::sqrt(x * x + y * y); });
  const double h = bowl.h();
  for (const float level : {0.1f, 0.3f, 0.5f, 0.9f}) {
    SCOPED_TRACE(level);
    // On the paraboloid the straight crossing of an edge lies inside the
    // circle by at most a quarter of the squared cell size in z.
    const double eps = 2 * 1.1 * 0.0002;
    const Drawing d = contour(bowl, level, level, 1);
    auto lines = polylines(d);
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& q : lines[0]) {
      const double r2 = std::pow(bowl.fx(q[0]), 2) + std::pow(bowl.fy(q[1]), 2);
      EXPECT_LE(r2, level + eps + 1e-5);
      EXPECT_GE(r2, level - h * h / 4 - eps - 1e-5);
    }
    // One closed line.
    EXPECT_NEAR(lines[0].front()[0], lines[0].back()[0], 1e-6);
    EXPECT_NEAR(lines[0].front()[1], lines[0].back()[1], 1e-6);
    // On the cone the circle of the radius of the level, within one cell.
    for (const auto& p : polylines(contour(cone, level, level, 1)))
      for (const auto& q : p) EXPECT_NEAR(std::hypot(cone.fx(q[0]), cone.fy(q[1])), level, h);
  }
}

// The two lines through one cell whose corners alternate around the level:
// the mean of the corners decides which corners the level joins.
TEST_F(ContourTest, SaddleCells) {
  open();
  noLabels();
  // Crossings of the unit cell on the page: bottom, right, top, left.
  struct Case {
    std::array<float, 4> corners;  // (1,1), (2,1), (1,2), (2,2) as stored
    std::set<std::pair<char, char>> joined;
  } cases[] = {
      // Mean above the level: the high corners (1,1) and (2,2) are joined,
      // the lines cut off the low corners (2,1) and (1,2).
      {{3, -1, -1, 1}, {{'B', 'R'}, {'L', 'T'}}},
      // Mean below: the low corners are joined, the high ones cut off.
      {{1, -3, -1, 1}, {{'B', 'L'}, {'R', 'T'}}},
  };
  for (const Case& c : cases) {
    Field f(2, 2, 0, 1, 0, 1, [](float, float) { return 0.0f; });
    f.z.assign(c.corners.begin(), c.corners.end());
    const Drawing d = contour(f, 0, 0, 1);
    ASSERT_FALSE(vorpStopped());
    auto edge = [](const PenStep& p) {
      if (std::fabs(p.y - kLo) < 1e-6) return 'B';
      if (std::fabs(p.x - kLo - kSpan) < 1e-6) return 'R';
      if (std::fabs(p.y - kLo - kSpan) < 1e-6) return 'T';
      if (std::fabs(p.x - kLo) < 1e-6) return 'L';
      return '?';
    };
    std::set<std::pair<char, char>> joined;
    const auto lines = segments(d);
    for (std::size_t k = 0; k < d.path.size(); ++k)
      if (d.path[k].draw) {
        char a = edge(d.path[k - 1]), b = edge(d.path[k]);
        if (a > b) std::swap(a, b);
        joined.insert({a, b});
      }
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(joined, c.joined);
  }
}

// An independent marching-squares pass: every cell's own segments, with
// the same rule for values on the level and for saddles. The traced lines
// must be made of exactly these segments, each drawn once.
struct CellMatch {
  std::size_t expected = 0, drawn = 0;
  std::size_t extra = 0;    // drawn, but no cell has it
  std::size_t missing = 0;  // a cell has it, but it was not drawn
};

CellMatch matchCells(const Field& f, float first, float last, float step, const Drawing& d) {
  float lo = 1e30f, hi = -1e30f;
  for (float v : f.z)
    if (v < 0.9e30f) lo = std::min(lo, v), hi = std::max(hi, v);
  const float eps = (hi - lo) * 1.1f * 0.0002f;
  // Segments by the cell their middle lies in.
  struct Seg {
    double ax, ay, bx, by;
  };
  std::map<std::pair<int, int>, std::vector<Seg>> expected;
  CellMatch m;
  const double dx = kSpan / (f.nx - 1), dy = kSpan / (f.ny - 1);
  for (float v = first; v <= last + 0.001f * step && v <= hi && hi > lo; v += step) {
    if (v < lo) continue;
    auto val = [&](int i, int j) {
      const float z = f.z[std::size_t(j * f.nx + i)];
      if (std::fabs(z - v) <= eps) return z < v ? v - eps : v + eps;
      return z;
    };
    for (int i = 0; i + 1 < f.nx; ++i)
      for (int j = 0; j + 1 < f.ny; ++j) {
        const int ci[] = {i, i + 1, i + 1, i}, cj[] = {j, j, j + 1, j + 1};
        bool gap = false;
        float c[4];
        int mask = 0;
        for (int k = 0; k < 4; ++k) {
          const float raw = f.z[std::size_t(cj[k] * f.nx + ci[k])];
          gap = gap || raw >= 0.9e30f;
          c[k] = val(ci[k], cj[k]);
          if (c[k] >= v) mask |= 1 << k;
        }
        if (gap || mask == 0 || mask == 15) continue;
        // The crossing of edge e (corner e to e + 1).
        auto cross = [&](int e) {
          const int a = e, b = (e + 1) % 4;
          const double t = (v - c[a]) / (c[b] - c[a]);
          const double ax = kLo + ci[a] * dx, ay = kLo + cj[a] * dy, bx = kLo + ci[b] * dx, by = kLo + cj[b] * dy;
          return std::array<double, 2>{ax + t * (bx - ax), ay + t * (by - ay)};
        };
        std::vector<int> edges;
        for (int e = 0; e < 4; ++e)
          if (((mask >> e) & 1) != ((mask >> ((e + 1) % 4)) & 1)) edges.push_back(e);
        std::vector<std::pair<int, int>> pairs;
        if (edges.size() == 2) {
          pairs.push_back({edges[0], edges[1]});
        } else {
          // Saddle: high corners joined when the mean is high, so the lines
          // cut off the two low corners; else the two high ones.
          const bool meanHigh = (c[0] + c[1] + c[2] + c[3]) / 4 >= v;
          for (int k = 0; k < 4; ++k) {
            const bool high = (mask >> k) & 1;
            if (high != meanHigh) pairs.push_back({(k + 3) % 4, k});  // the two edges at corner k
          }
        }
        for (auto [e1, e2] : pairs) {
          const auto p = cross(e1), q = cross(e2);
          expected[{i, j}].push_back({p[0], p[1], q[0], q[1]});
          ++m.expected;
        }
      }
  }
  const auto got = segments(d);
  m.drawn = got.size();
  for (const Segment& g : got) {
    const int i = int(std::floor((0.5 * (g.x0 + g.x1) - kLo) / dx));
    const int j = int(std::floor((0.5 * (g.y0 + g.y1) - kLo) / dy));
    auto& cell = expected[{i, j}];
    auto same = [&](const Seg& e) {
      auto at = [](double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0) < 1e-5; };
      return (at(e.ax, e.ay, g.x0, g.y0) && at(e.bx, e.by, g.x1, g.y1)) ||
             (at(e.ax, e.ay, g.x1, g.y1) && at(e.bx, e.by, g.x0, g.y0));
    };
    const auto it = std::find_if(cell.begin(), cell.end(), same);
    if (it == cell.end()) {
      ++m.extra;
    } else {
      cell.erase(it);
    }
  }
  for (const auto& [cell, segs] : expected) m.missing += segs.size();
  return m;
}

TEST_F(ContourTest, TracedLinesAreTheCellSegments) {
  open();
  noLabels();
  // Two hills and a pit, with a missing patch cutting some lines open.
  Field f(37, 29, 0, 1, 0, 1, [](float x, float y) {
    return 2 * std::exp(-30 * ((x - 0.3f) * (x - 0.3f) + (y - 0.6f) * (y - 0.6f))) +
           1.5f * std::exp(-40 * ((x - 0.7f) * (x - 0.7f) + (y - 0.35f) * (y - 0.35f))) -
           std::exp(-50 * ((x - 0.75f) * (x - 0.75f) + (y - 0.8f) * (y - 0.8f))) + 0.3f * x * y;
  });
  for (int j = 10; j < 15; ++j)
    for (int i = 14; i < 19; ++i) f.z[std::size_t(j * f.nx + i)] = 1.0e30f;
  const Drawing d = contour(f, -0.75f, 2.0f, 0.25f);
  ASSERT_FALSE(vorpStopped());
  const CellMatch m = matchCells(f, -0.75f, 2.0f, 0.25f, d);
  EXPECT_GT(m.expected, 500u);
  EXPECT_EQ(m.drawn, m.expected);
  EXPECT_EQ(m.extra, 0u) << "segments drawn that no cell has";
  EXPECT_EQ(m.missing, 0u) << "cell segments not drawn";
}

// Small random matrices, many with whole numbers on the levels, saddles and
// missing nodes, drawn into work arrays of exactly their size: each map is
// its cells' segments, or is refused as too long for its lists.
TEST_F(ContourTest, RandomMatricesAgainstTheirCells) {
  std::mt19937 rng(20261213);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  int refusals = 0, maps = 0;
  open();
  noLabels();
  for (int round = 0; round < 300; ++round) {
    const int nx = uniform(2, 12), ny = uniform(2, 12);
    const bool whole = round % 2 == 0;
    Field f(nx, ny, 0, 1, 0, 1, [&](float, float) {
      if (uniform(0, 9) == 0) return 1.0e30f;
      return whole ? float(uniform(-3, 3)) : std::uniform_real_distribution<float>(-1, 1)(rng);
    });
    const float first = whole ? float(uniform(-3, 0)) : -0.9f;
    const float step = whole ? 1.0f : 0.3f;
    const float last = first + step * float(uniform(0, 6));
    const int least = (nx * ny + 15) / 16 + std::max(6, nx / 8 + 2) * std::max(6, ny / 8 + 2) + 12;
    const int nwork = uniform(0, 3) == 0 ? least + uniform(0, 30) : least + 3 * nx * ny * 4;
    std::vector<int> work(static_cast<std::size_t>(nwork));
    printed();
    PLOCON(f.z, nx, ny, first, last, step, 1, work, nwork);
    const Drawing d = drawn();
    if (vorpStopped()) {
      // Only a line too long for the lists may stop it.
      EXPECT_EQ(reportField(printed(), "**VORP ERROR"), 71);
      ++refusals;
      // The serious error released the device.
      open();
      noLabels();
      continue;
    }
    ++maps;
    const CellMatch m = matchCells(f, first, last, step, d);
    EXPECT_EQ(m.drawn, m.expected) << round;
    EXPECT_EQ(m.extra, 0u) << round;
    EXPECT_EQ(m.missing, 0u) << round;
  }
  EXPECT_GT(refusals, 0);
  EXPECT_GT(maps, 200);
}

// A line that bends back (x = 0.2 + (y - 0.5)^2 opening to the right) is
// found at its middle by the column scan; it ends at missing patches at
// the top and bottom right and is traced from its middle both ways, as one
// unbroken line.
TEST_F(ContourTest, LineBetweenMissingPatchesIsOneLine) {
  open();
  noLabels();
  Field f(31, 31, 0, 1, 0, 1, [](float x, float y) { return x - (y - 0.5f) * (y - 0.5f); });
  for (int j = 0; j < f.ny; ++j)
    for (int i = 20; i < f.nx; ++i)
      if (j < 6 || j > 24) f.z[std::size_t(j * f.nx + i)] = 1.0e30f;
  const Drawing d = contour(f, 0.37f, 0.37f, 1);
  const auto lines = polylines(d);
  ASSERT_EQ(lines.size(), 1u);
  const Polyline& p = lines[0];
  for (const auto& q : p) EXPECT_NEAR(f.fx(q[0]) - std::pow(f.fy(q[1]) - 0.5, 2), 0.37, 2e-3);
  // From one patch to the other: both ends at the first missing column's
  // neighbour, one below and one above the middle.
  const double xEnd = kLo + kSpan * 19 / 30.0;
  EXPECT_NEAR(std::max(p.front()[0], p.back()[0]), xEnd, kSpan / 30);
  EXPECT_LT(std::min(p.front()[1], p.back()[1]), 0.5);
  EXPECT_GT(std::max(p.front()[1], p.back()[1]), 0.5);
}

TEST_F(ContourTest, LevelsAndPen) {
  open();
  const Field f(11, 11, 0, 1, 0, 1, [](float x, float) { return x; });
  // One level when first and last agree.
  auto lines = polylines(contour(f, 0.55f, 0.55f, 0.1f));
  ASSERT_FALSE(lines.empty());
  for (const auto& p : lines)
    for (const auto& q : p) EXPECT_NEAR(f.fx(q[0]), 0.55, 1e-5);
  // Levels beyond the data are skipped; a step across the whole range
  // draws the one level inside.
  lines = polylines(contour(f, -0.45f, 1.55f, 1.0f));
  ASSERT_FALSE(lines.empty());
  for (const auto& p : lines)
    for (const auto& q : p) EXPECT_NEAR(f.fx(q[0]), 0.55, 1e-5);
  // Without a pen only the labels.
  const Drawing d = contour(f, 0.15f, 0.85f, 0.35f, 0);
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(d.texts.size(), 3u);
  for (const PenStep& p : d.path) EXPECT_EQ(p.draw, 0);
  // Undefined values count as missing; a range wider than the reals still
  // gives lines on the plot area.
  Field wild = f;
  wild.z[5] = std::numeric_limits<float>::quiet_NaN();
  wild.z[60] = -3.3e38f;
  const Drawing w = contour(wild, 0.35f, 0.75f, 0.2f);
  EXPECT_FALSE(vorpStopped());
  EXPECT_FALSE(segments(w).empty());
  for (const PenStep& p : w.path) {
    EXPECT_TRUE(p.x >= kLo - 1e-6f && p.x <= kLo + kSpan + 1e-6f) << p.x;
    EXPECT_TRUE(p.y >= kLo - 1e-6f && p.y <= kLo + kSpan + 1e-6f) << p.y;
  }
  // The character rotation and justification are as they were.
  std::array<float, 10> chr{};
  DATCHR({}, 0, chr, 10);
  EXPECT_EQ(chr[7], 0);
  EXPECT_EQ(chr[8], 0);
  EXPECT_EQ(chr[9], 0);
}

TEST_F(ContourTest, LabelsWhereThereIsRoom) {
  open();
  const float H = charHeight();
  // Vertical lines z = x across 0.7 of the page: their spacing is the step
  // times 0.7. A label needs the spacing to reach its box height, H.
  const Field plane(11, 11, 0, 1, 0, 1, [](float x, float) { return x; });
  for (const float step : {0.05f, 0.03f}) {
    const Drawing d = contour(plane, 0.2f, 0.8f, step);
    const bool room = step * kSpan >= H;
    EXPECT_EQ(!d.texts.empty(), room) << step;
  }
  // A circle only a little wider than its label bends too much for it;
  // a wide one takes labels, every one reading upright and sitting in a
  // gap of the line.
  const Field bowl(61, 61, -1, 1, -1, 1, [](float x, float y) { return x * x + y * y; });
  struct Circle {
    float radius;  // in the field; on the page times 0.35
    bool labelled;
  } circles[] = {{0.151f, false}, {0.8f, true}};
  // The small one is wider than a label is long, but the label's stretch
  // of it is an arc of more than 1.1 radii, whose chord is below 0.95 of
  // it (sin(a) / a < 0.95 for a > 0.55).
  float w = 0;
  int lines = 0;
  DATCXC(".0228", w, lines);
  const double u = w + H, r = 0.151 * 0.35;
  ASSERT_GT(2 * r, u);
  ASSERT_GT(u / (2 * r), std::sin(0.56));
  for (const Circle& c : circles) {
    SCOPED_TRACE(c.radius);
    const float level = c.radius * c.radius;
    const Drawing d = contour(bowl, level, level, 10);
    ASSERT_EQ(!d.texts.empty(), c.labelled);
    if (!c.labelled) continue;
    // The first label at the line's start: its centre half a label length
    // further along the circle.
    const auto first = d.path.at(1);  // after the move to the plot area's corner
    const double lu = std::hypot(d.texts[0].ex - d.texts[0].sx, d.texts[0].ey - d.texts[0].sy) + H;
    const double mx = 0.5 * (d.texts[0].sx + d.texts[0].ex), my = 0.5 * (d.texts[0].sy + d.texts[0].ey);
    EXPECT_NEAR(std::hypot(mx - first.x, my - first.y), lu / 2, 0.25 * lu);
    EXPECT_GE(d.texts.size(), 3u);
    const auto segs = segments(d);
    for (const DrawnText& t : d.texts) {
      EXPECT_GE(std::cos(t.angle()), -1e-6) << t.text;
      EXPECT_NEAR(std::stod(t.text), level, 1e-4);
      const double cx = 0.5 * (t.sx + t.ex), cy = 0.5 * (t.sy + t.ey);
      double nearest = 1e30;
      for (const Segment& s : segs) {
        const double vx = s.x1 - s.x0, vy = s.y1 - s.y0;
        const double len2 = vx * vx + vy * vy;
        const double w = len2 > 0 ? std::clamp(((cx - s.x0) * vx + (cy - s.y0) * vy) / len2, 0.0, 1.0) : 0;
        nearest = std::min(nearest, std::hypot(s.x0 + w * vx - cx, s.y0 + w * vy - cy));
      }
      EXPECT_GT(nearest, 0.4 * lu) << t.text;
    }
  }
}

TEST_F(ContourTest, RefusedCallsDrawNothing) {
  open();
  const Field f(11, 11, 0, 1, 0, 1, [](float x, float) { return x; });
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    int nx, ny;
    float first, last, step;
    int nwork;
    int error;
    bool stops;
  } cases[] = {
      {"first above last", 11, 11, 0.6f, 0.5f, 0.1f, 0, 15, false},
      {"no step", 11, 11, 0.1f, 0.5f, 0, 0, 15, false},
      {"no step, one level", 11, 11, 0.5f, 0.5f, 0, 0, 15, false},
      {"infinite last", 11, 11, 0.1f, inf, 0.1f, 0, 15, false},
      {"undefined first", 11, 11, nan, 0.5f, 0.1f, 0, 15, false},
      {"1000 levels", 11, 11, 0, 1000, 1, 0, 15, false},
      {"one column", 1, 11, 0.1f, 0.5f, 0.1f, 0, 73, false},
      {"one row", 11, 1, 0.1f, 0.5f, 0.1f, 0, 73, false},
      {"no columns", 0, 11, 0.1f, 0.5f, 0.1f, 0, 11, true},
      {"too many rows", 11, 1001, 0.1f, 0.5f, 0.1f, 0, 11, true},
      // 121 nodes: 8 map words and 36 block words; 3 x 3 list entries.
      {"lists below 4", 11, 11, 0.1f, 0.5f, 0.1f, 8 + 36 + 11, 71, false},
  };
  printed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int nwork = c.nwork ? c.nwork : 1000;
    std::vector<int> work(static_cast<std::size_t>(nwork));
    PLOCON(f.z, c.nx, c.ny, c.first, c.last, c.step, 1, work, nwork);
    EXPECT_EQ(vorpStopped(), c.stops);
    const std::string out = printed();
    EXPECT_EQ(reportField(out, "**VORP ERROR"), c.error) << out;
    EXPECT_EQ(reportField(out, "* ROUTINE NO."), 740);
    EXPECT_TRUE(drawn().path.empty());
  }
  // A line longer than the lists: refused with the serious error, and
  // nothing written past the work array (its exact size under ASan).
  open();
  const int nwork = 8 + 36 + 3 * 6;
  std::vector<int> work(static_cast<std::size_t>(nwork));
  PLOCON(f.z, 11, 11, 0.55f, 0.55f, 1, 1, work, nwork);
  EXPECT_TRUE(vorpStopped());
  const std::string out = printed();
  EXPECT_EQ(reportField(out, "**VORP ERROR"), 71) << out;
  EXPECT_EQ(reportField(out, "* SEVERITY"), 4) << out;
}

}  // namespace
}  // namespace liskavor
