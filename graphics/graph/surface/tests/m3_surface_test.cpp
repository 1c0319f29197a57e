// The surface mesh with hidden lines removed: the cell map, refused
// surfaces, a plane seen whole, a peak hiding what lies behind it (checked
// against rays cast by the test itself), missing nodes on the floor, and
// lines drawn on one side of the surface only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "graphics/graph/surface/tests/surface_test.h"

namespace liskavor {
namespace {

constexpr float kGap = 1.0e30f;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A surface sampled on an NX x NY grid over the unit square, column by
// column as PLOMA3 reads it.
struct Grid {
  int nx, ny;
  std::vector<float> z;
  std::vector<std::int32_t> work;
  Grid(int nx_, int ny_, const std::function<float(float, float)>& f) : nx(nx_), ny(ny_) {
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) z.push_back(f(x(i + 1), y(j + 1)));
    work.assign(at((nx * ny + 15) / 16), 0);
  }
  float x(int i) const { return static_cast<float>(i - 1) / static_cast<float>(nx - 1); }
  float y(int j) const { return static_cast<float>(j - 1) / static_cast<float>(ny - 1); }
  float& node(int i, int j) { return z[at(i - 1) + at(j - 1) * at(nx)]; }
  float node(int i, int j) const { return z[at(i - 1) + at(j - 1) * at(nx)]; }
  // The bilinear surface between the nodes.
  double height(double px, double py) const {
    const double u = std::clamp(px, 0.0, 1.0) * (nx - 1), v = std::clamp(py, 0.0, 1.0) * (ny - 1);
    const int i = std::min(static_cast<int>(u), nx - 2) + 1, j = std::min(static_cast<int>(v), ny - 2) + 1;
    const double fx = u - (i - 1), fy = v - (j - 1);
    const double a = node(i, j) + fy * (node(i, j + 1) - node(i, j));
    const double b = node(i + 1, j) + fy * (node(i + 1, j + 1) - node(i + 1, j));
    return a + fx * (b - a);
  }
  void draw() { PLOMA3(z, nx, ny, 0, 1, 0, 1, work, static_cast<int>(work.size())); }
};

// A device open for every case.
class MeshTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    open();
  }
};

// The toward-the-eye direction of VUAND (A, B, 0) in user axes.
std::array<double, 3> towardEye(double a, double b) {
  const double r = 3.14159265358979 / 180;
  return {std::sin(a * r) * std::cos(b * r), -std::cos(a * r) * std::cos(b * r), std::sin(b * r)};
}

TEST_F(MeshTest, CellMapTwoBitsPerNodeWithinTheWords) {
  // 3 x 6 nodes: 18 codes need 36 bits, two words; a third word beyond the
  // map stays untouched.
  Grid g(3, 6, [](float, float) { return 0.0f; });
  std::vector<std::int32_t> work{0, 0, 0x5A5A5A5A};
  PLOMA3(g.z, 3, 6, 0, 1, 0, 1, work, 2);
  ASSERT_FALSE(vorpStopped());
  std::vector<std::uint32_t> expect{0, 0};
  for (int j = 1; j <= 6; ++j) {
    for (int i = 1; i <= 3; ++i) {
      const int code = (i + 2 * j) % 3;
      M3MPUT(work, i, j, code);
      const int k = (i - 1) + (j - 1) * 3;
      expect[at(2 * k / 32)] |= static_cast<std::uint32_t>(code) << (2 * k % 32);
    }
  }
  EXPECT_EQ(static_cast<std::uint32_t>(work[0]), expect[0]);
  EXPECT_EQ(static_cast<std::uint32_t>(work[1]), expect[1]);
  EXPECT_EQ(work[2], 0x5A5A5A5A);
  // Rewriting a code clears its two bits first.
  M3MPUT(work, 3, 6, 2);
  M3MPUT(work, 3, 6, 1);
  EXPECT_EQ(M3MGET(work, 3, 6), 1);
  EXPECT_EQ(M3MGET(work, 2, 6), (2 + 12) % 3);
  // Nodes outside the grid are neither written nor read.
  M3MPUT(work, 4, 6, 3);
  M3MPUT(work, 1, 7, 3);
  EXPECT_EQ(work[2], 0x5A5A5A5A);
  EXPECT_EQ(M3MGET(work, 1, 7), 0);
}

TEST_F(MeshTest, RefusedSurfacesDrawNothing) {
  Grid g(3, 6, [](float x, float y) { return x + y; });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    int nx, ny;
    float xmax, ymax;
    int nwork;
    std::size_t words;
    int error, argument;
  } cases[] = {
      {"one column", 1, 6, 1, 1, 2, 2, 11, 2},
      {"too many rows", 3, 1001, 1, 1, 2, 2, 11, 3},
      {"empty x extent", 3, 6, 0, 1, 2, 2, 11, 4},
      {"x extent not a number", 3, 6, nan, 1, 2, 2, 11, 4},
      {"reversed y extent", 3, 6, 1, -1, 2, 2, 11, 6},
      {"18 nodes in one word", 3, 6, 1, 1, 1, 2, 71, 9},
      {"fewer words than the caller says", 3, 6, 1, 1, 2, 1, 71, 9},
      {"a matrix too short", 4, 6, 1, 1, 2, 2, 11, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> work(c.words, 0x77);
    printed();
    rec.clear();
    PLOMA3(g.z, c.nx, c.ny, 0, c.xmax, 0, c.ymax, work, c.nwork);
    const std::string out = printed();
    EXPECT_EQ(reportField(out, "**VORP ERROR"), c.error) << c.what << out;
    EXPECT_EQ(reportField(out, "* ROUTINE NO."), 700) << c.what;
    EXPECT_EQ(reportField(out, "* ARGUMENT NO."), c.argument) << c.what;
    EXPECT_TRUE(vorpStopped()) << c.what;
    EXPECT_TRUE(segments(drawn()).empty()) << c.what;
    for (const std::int32_t w : work) EXPECT_EQ(w, 0x77) << c.what;
    open();
  }
}

TEST_F(MeshTest, TiltedPlaneShowsEveryEdgeWhole) {
  // z = 0.2 + 0.3x - 0.4y faces the default eye direction (1, -1, 1).
  Grid g(5, 4, [](float x, float y) { return 0.2f + 0.3f * x - 0.4f * y; });
  g.draw();
  ASSERT_FALSE(vorpStopped());
  // The default view is a parallel one; the z axis gets the nice range
  // -0.2 .. 0.5 with step 0.1 around the data.
  EXPECT_TRUE(m3com().parallel);
  EXPECT_NEAR(grfcom().axStart[2], -0.2f, 1e-6);
  EXPECT_NEAR(grfcom().axEnd[2], 0.5f, 1e-6);
  EXPECT_NEAR(grfcom().axStep[2], 0.1f, 1e-6);
  const float r = 1 / std::sqrt(3.0f);
  EXPECT_NEAR(m3com().eyeUser[1], r, 1e-5);
  EXPECT_NEAR(m3com().eyeUser[2], -r, 1e-5);
  const std::vector<Segment> drawnLines = segments(drawn());
  std::vector<std::array<std::array<float, 3>, 2>> edges;
  for (int j = 1; j <= g.ny; ++j)
    for (int i = 1; i <= g.nx; ++i) {
      if (i < g.nx) edges.push_back({page(g.x(i), g.y(j), g.node(i, j)), page(g.x(i + 1), g.y(j), g.node(i + 1, j))});
      if (j < g.ny) edges.push_back({page(g.x(i), g.y(j), g.node(i, j)), page(g.x(i), g.y(j + 1), g.node(i, j + 1))});
    }
  // One line per edge, end to end (either way round).
  ASSERT_EQ(drawnLines.size(), edges.size());
  for (const auto& e : edges) {
    const bool found = std::any_of(drawnLines.begin(), drawnLines.end(), [&](const Segment& s) {
      const auto near = [](double a, double b, double c, double d) { return std::hypot(a - c, b - d) < 1e-5; };
      return (near(s.x0, s.y0, e[0][0], e[0][1]) && near(s.x1, s.y1, e[1][0], e[1][1])) ||
             (near(s.x1, s.y1, e[0][0], e[0][1]) && near(s.x0, s.y0, e[1][0], e[1][1]));
    });
    EXPECT_TRUE(found) << e[0][0] << "," << e[0][1] << " - " << e[1][0] << "," << e[1][1];
  }
}

// What the test's own ray finds of a point on the surface: whether the
// straight line towards the eye crosses the bilinear surface (by more than
// DELTA on both sides), stays on one side (strays by less than a
// hundredth of DELTA to the other), or neither. Within a cell the height of
// the surface along the ray is a quadratic, so its extremes lie at the
// grid-line crossings or at the vertex between two of them.
enum class Seen { Visible, Hidden, Unclear };

Seen castRay(const Grid& g, std::array<double, 3> p, const std::function<std::array<double, 3>(double, double, double)>& eye,
             double delta) {
  const std::array<double, 3> d = eye(p[0], p[1], p[2]);
  // Where the ray leaves the unit square.
  double end = 1e30;
  for (std::size_t k = 0; k < 2; ++k) {
    if (d[k] > 0) end = std::min(end, (1 - p[k]) / d[k]);
    if (d[k] < 0) end = std::min(end, -p[k] / d[k]);
  }
  std::vector<double> ts{0, end};
  for (std::size_t k = 0; k < 2; ++k) {
    const int lines = k == 0 ? g.nx : g.ny;
    for (int n = 0; n < lines; ++n) {
      const double t = (static_cast<double>(n) / (lines - 1) - p[k]) / d[k];
      if (d[k] != 0 && t > 0 && t < end) ts.push_back(t);
    }
  }
  std::sort(ts.begin(), ts.end());
  const auto clearance = [&](double t) { return p[2] + t * d[2] - g.height(p[0] + t * d[0], p[1] + t * d[1]); };
  double lo = 0, hi = 0;
  const auto note = [&](double c) {
    lo = std::min(lo, c);
    hi = std::max(hi, c);
  };
  for (std::size_t n = 0; n + 1 < ts.size(); ++n) {
    const double t0 = ts[n], t1 = ts[n + 1];
    if (t1 - t0 < 1e-12) continue;
    const double c0 = clearance(t0), c1 = clearance(t1), cm = clearance((t0 + t1) / 2);
    note(c1);
    // The parabola through the three values: its vertex, if inside.
    const double curve = c0 - 2 * cm + c1;
    if (std::fabs(curve) > 1e-15) {
      const double u = (c0 - c1) / (2 * curve) + 0.5;  // in units of the piece
      if (u > 0 && u < 1) note(clearance(t0 + u * (t1 - t0)));
    }
  }
  if (lo < -delta && hi > delta) return Seen::Hidden;
  if (lo > -delta / 100 || hi < delta / 100) return Seen::Visible;
  return Seen::Unclear;
}

TEST_F(MeshTest, PeakHidesWhatLiesBehindIt) {
  // A peak of height 1 in front of a low region, seen in parallel from the
  // front left and in perspective from the front right.
  struct Case {
    float a, b, d;
  } cases[] = {{-30, 25, 0}, {35, 20, 0.6f}};
  for (const Case& c : cases) {
    Grid g(21, 21, [](float x, float y) {
      const float r2 = (x - 0.5f) * (x - 0.5f) + (y - 0.3f) * (y - 0.3f);
      return std::exp(-r2 / 0.02f) + 0.1f * y;
    });
    VUAND(c.a, c.b, c.d);
    g.draw();
    ASSERT_FALSE(vorpStopped());
    const std::vector<Segment> lines = segments(drawn());
    // The eye: a direction, or a point 1/D from the box centre.
    const std::array<double, 3> dir = towardEye(c.a, c.b);
    const double zc = (grfcom().axStart[2] + grfcom().axEnd[2]) / 2;
    const auto eye = [&](double x, double y, double z) -> std::array<double, 3> {
      if (c.d == 0) return dir;
      return {0.5 + dir[0] / c.d - x, 0.5 + dir[1] / c.d - y, zc + dir[2] / c.d - z};
    };
    int visible = 0, hidden = 0, cut = 0, wrong = 0;
    for (int j = 1; j <= g.ny; ++j) {
      for (int i = 1; i <= g.nx; ++i) {
        for (int dir2 = 0; dir2 < 2; ++dir2) {
          const int i1 = dir2 == 0 ? i + 1 : i, j1 = dir2 == 0 ? j : j + 1;
          if (i1 > g.nx || j1 > g.ny) continue;
          const std::array<double, 3> a{g.x(i), g.y(j), g.node(i, j)}, b{g.x(i1), g.y(j1), g.node(i1, j1)};
          // The edge's pieces on the page, as parameters along the edge
          // (a perspective view maps the page back through its depth).
          const auto pa = page(a[0], a[1], a[2]), pb = page(b[0], b[1], b[2]);
          const double ex = pb[0] - pa[0], ey = pb[1] - pa[1], e2 = ex * ex + ey * ey;
          const auto along = [&](double px, double py) {
            const double s = ((px - pa[0]) * ex + (py - pa[1]) * ey) / e2;
            const double off = std::fabs((px - pa[0]) * ey - (py - pa[1]) * ex) / std::sqrt(e2);
            return std::pair<double, double>{s, off};
          };
          std::vector<std::pair<double, double>> pieces;
          for (const Segment& s : lines) {
            const auto [s0, off0] = along(s.x0, s.y0);
            const auto [s1, off1] = along(s.x1, s.y1);
            if (off0 > 1e-5 || off1 > 1e-5) continue;
            if (std::min(s0, s1) < -1e-4 || std::max(s0, s1) > 1 + 1e-4 || std::fabs(s1 - s0) < 1e-9) continue;
            pieces.push_back({std::min(s0, s1), std::max(s0, s1)});
          }
          if (!pieces.empty() && (pieces.size() > 1 || pieces[0].first > 1e-4 || pieces[0].second < 1 - 1e-4)) ++cut;
          // Samples along the edge, away from the ends of the pieces by two
          // halving steps of the edge.
          const double margin = 2.0 / 1024;
          for (int k = 0; k <= 10; ++k) {
            const double s = k / 10.0;
            bool drawnHere = false, nearEnd = false;
            for (const auto& [s0, s1] : pieces) {
              if (s >= s0 - 1e-4 && s <= s1 + 1e-4) drawnHere = true;
              if ((std::fabs(s - s0) < margin && s0 > 1e-4) || (std::fabs(s - s1) < margin && s1 < 1 - 1e-4))
                nearEnd = true;
            }
            if (nearEnd) continue;
            // The user point whose image is the page point at s.
            std::array<double, 3> p{};
            double lo = 0, hi = 1;
            for (int it = 0; it < 60; ++it) {
              const double m = (lo + hi) / 2;
              const auto q = page(a[0] + m * (b[0] - a[0]), a[1] + m * (b[1] - a[1]), a[2] + m * (b[2] - a[2]));
              if (((q[0] - pa[0]) * ex + (q[1] - pa[1]) * ey) / e2 < s) lo = m;
              else hi = m;
            }
            for (std::size_t n = 0; n < 3; ++n) p[n] = a[n] + lo * (b[n] - a[n]);
            // The mesh is tested where rays cross grid lines, so a ray
            // that dips under the surface inside one cell only, by less
            // than about 2% of the surface's height, is out of its reach:
            // such points are left out.
            const Seen seen = castRay(g, p, eye, 2e-2);
            if (seen == Seen::Unclear) continue;
            if (seen == Seen::Visible) ++visible;
            else ++hidden;
            if ((seen == Seen::Visible) != drawnHere) {
              ++wrong;
              ADD_FAILURE() << c.a << " " << c.b << " " << c.d << ": edge (" << i << "," << j << ")-(" << i1 << ","
                            << j1 << ") at " << s << (drawnHere ? " drawn but hidden" : " omitted but visible");
            }
          }
        }
      }
    }
    // The peak hides a good part of the mesh and cuts edges.
    EXPECT_GT(hidden, 500) << c.a;
    EXPECT_GT(visible, 5000) << c.a;
    EXPECT_GT(cut, 20) << c.a;
    EXPECT_EQ(wrong, 0) << c.a;
  }
}

TEST_F(MeshTest, MissingNodesLieOnTheFloor) {
  // z from 1.0 at the front left down to 0; the front right node missing.
  Grid g(3, 3, [](float x, float y) { return 1.0f - 0.2f * x - 0.8f * y; });
  g.node(3, 1) = kGap;
  VUAND(-20, 35, 0);
  g.draw();
  ASSERT_FALSE(vorpStopped());
  EXPECT_FLOAT_EQ(grfcom().axStart[2], 0);
  const std::vector<PenStep> path = drawn().path;
  const auto visits = [&](double x, double y, double z) {
    const auto p = page(x, y, z);
    return std::any_of(path.begin(), path.end(),
                       [&](const PenStep& s) { return std::hypot(s.x - p[0], s.y - p[1]) < 1e-5; });
  };
  // The missing node on the floor, its neighbours stepping down to it.
  EXPECT_TRUE(visits(1, 0, 0));
  EXPECT_TRUE(visits(0.5, 0, 0));
  EXPECT_TRUE(visits(1, 0.5, 0));
  EXPECT_TRUE(visits(0.5, 0, 0.9));
  EXPECT_TRUE(visits(1, 0.5, 0.4));
  // Never at a height of its own.
  for (const float z : {0.8f, 0.9f, 1.0f}) EXPECT_FALSE(visits(1, 0, z));
  // A surface without a single defined node comes out flat.
  Grid empty(2, 2, [](float, float) { return kGap; });
  empty.draw();
  EXPECT_FALSE(vorpStopped());
  EXPECT_LT(grfcom().axStart[2], grfcom().axEnd[2]);
}

TEST_F(MeshTest, LinesOnOneSideOfTheSurface) {
  // A plate at z = 0 over the front half and a cliff falling away behind
  // it, seen from the front at 20 degrees: the plate shows its upper side,
  // the cliff (under the plate's front edge) its lower side.
  Grid g(11, 11, [](float, float y) { return y <= 0.5f ? 0.0f : -3.0f * (y - 0.5f); });
  VUAND(20, 20, 0);
  g.draw();
  ASSERT_FALSE(vorpStopped());
  EXPECT_EQ(M3VCOD(g.z, g.nx, 0.3f, 0.2f, 0), 1);
  EXPECT_EQ(M3VCOD(g.z, g.nx, 0.3f, 0.7f, -0.6f), 2);
  drawn();
  const auto length = [&](double y0, double y1) {
    const auto p = page(0.3, y0, g.height(0.3, y0)), q = page(0.3, y1, g.height(0.3, y1));
    return std::hypot(q[0] - p[0], q[1] - p[1]);
  };
  const double plate = length(0, 0.5), cliff = length(0.5, 1);
  // Free lines are drawn in the surface's view, as the plot library does.
  BGNTRN();
  M3VIEW();
  struct Case {
    int side;
    double expect;
  } cases[] = {{0, plate + cliff}, {1, plate}, {2, cliff}};
  for (const Case& c : cases) {
    m3com().visibleSide = c.side;
    M3LIN(0.3f, 0, 0, 0, g.z, g.nx, g.work);
    M3LIN(0.3f, 0.5f, 0, 1, g.z, g.nx, g.work);
    M3LIN(0.3f, 1, -1.5f, 1, g.z, g.nx, g.work);
    ASSERT_FALSE(vorpStopped());
    double total = 0;
    for (const Segment& s : segments(drawn())) total += s.length();
    // Up to one halving step of the cliff segment either way.
    EXPECT_NEAR(total, c.expect, cliff / 512) << c.side;
  }
  m3com().visibleSide = 0;
  ENDTRN();
  // Lines that do not belong to this surface are refused.
  M3LIN(0.3f, 1, 0, 1, std::span<const float>(g.z).first(50), g.nx, g.work);
  EXPECT_EQ(reportField(printed(), "* ARGUMENT NO."), 5);
  M3LIN(0.3f, 1, 0, 1, g.z, g.nx + 1, g.work);
  EXPECT_EQ(reportField(printed(), "* ARGUMENT NO."), 6);
}

}  // namespace
}  // namespace liskavor
