// The axes of the 3-D box: which edge each axis takes for a view, its
// ticks pointing out of the picture, the opposite edges of negative axis
// numbers, and its labels written in the axis's plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/graph/surface/tests/surface_test.h"

namespace liskavor {
namespace {

struct P2 {
  double x, y;
};

// The convex hull of PTS, counter-clockwise (Andrew's monotone chain).
std::vector<P2> hull(std::vector<P2> pts) {
  std::sort(pts.begin(), pts.end(), [](P2 a, P2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<P2> h(2 * pts.size());
  std::size_t k = 0;
  for (const P2& p : pts) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  h.resize(k - 1);
  return h;
}

// How far P lies outside the convex polygon H (negative inside).
double outside(const std::vector<P2>& h, P2 p) {
  double worst = -1e30;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const P2 a = h[i], b = h[(i + 1) % h.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    worst = std::max(worst, ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / -len);
  }
  return worst;
}

class Axis3Test : public SurfaceTest {
 protected:
  // The unit box, steps 0.25.
  void unitBox() { SurfaceTest::unitBox(0.25f); }
  static P2 page(float x, float y, float z) {
    const auto p = SurfaceTest::page(x, y, z);
    return {p[0], p[1]};
  }
  static std::vector<P2> boxHull() {
    std::vector<P2> c;
    for (int i = 0; i < 8; ++i) c.push_back(page(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
    return hull(c);
  }
  static bool near(P2 a, float x, float y) { return std::hypot(a.x - x, a.y - y) < 2e-5; }

  // One drawn 3-D axis: its line, and its ticks as base and tip.
  struct Drawn {
    Segment line{};
    std::vector<Segment> ticks;
  };
  Drawn axis3(int axis) {
    AXIS3(axis);
    const auto s = segments(drawn());
    Drawn d;
    if (s.empty()) return d;
    d.line = s[0];
    d.ticks.assign(s.begin() + 1, s.end());
    return d;
  }
  // The drawn axis runs along the box edge from A (the axis start) to B,
  // its ticks sit at 0, 0.25, .. 1 along it and point out of the picture.
  static void expectOnEdge(const Drawn& d, std::array<float, 3> a, std::array<float, 3> b) {
    const P2 pa = page(a[0], a[1], a[2]), pb = page(b[0], b[1], b[2]);
    EXPECT_TRUE(near(pa, d.line.x0, d.line.y0) && near(pb, d.line.x1, d.line.y1))
        << "line " << d.line.x0 << "," << d.line.y0 << " .. " << d.line.x1 << "," << d.line.y1 << " edge " << pa.x
        << "," << pa.y << " .. " << pb.x << "," << pb.y;
    ASSERT_EQ(d.ticks.size(), 5u);
    const auto h = boxHull();
    for (std::size_t i = 0; i < 5; ++i) {
      const float f = 0.25f * static_cast<float>(i);
      const P2 at = page(a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2]));
      EXPECT_TRUE(near(at, d.ticks[i].x0, d.ticks[i].y0)) << i;
      // Half the character height 0.025 long, and outside the box's outline.
      EXPECT_NEAR(d.ticks[i].length(), 0.0125, 0.0125 * 0.6) << i;
      EXPECT_GT(outside(h, {d.ticks[i].x1, d.ticks[i].y1}), 1e-3) << i;
    }
  }
};

TEST_F(Axis3Test, VerticalAxisOnOppositeEdges) {
  unitBox();
  struct View {
    bool set;
    float a, b, d;
  } views[] = {
      {false, 0, 0, 0},  {true, 30, 25, 0},   {true, 120, 30, 0},  {true, -150, 20, 0},
      {true, -60, 40, 0}, {true, 0, 20, 0.3f}, {true, 90, 20, 0.3f}, {true, 200, 35, 0.4f},
  };
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << v.a << " " << v.b << " " << v.d);
    if (v.set) VUAND(v.a, v.b, v.d);
    rec.clear();
    const Drawn plus = axis3(3), minus = axis3(-3);
    ASSERT_FALSE(vorpStopped());
    // Which vertical edge of the box each one took.
    auto corner = [&](const Drawn& d) {
      for (int c = 0; c < 4; ++c) {
        const float x = float(c & 1), y = float(c >> 1);
        const P2 p = page(x, y, 0);
        if (near(p, d.line.x0, d.line.y0)) return c;
      }
      return -1;
    };
    const int cp = corner(plus), cm = corner(minus);
    ASSERT_GE(cp, 0);
    EXPECT_EQ(cm, 3 - cp);  // diagonally opposite
    const auto fp = std::array<float, 3>{float(cp & 1), float(cp >> 1), 0};
    const auto fm = std::array<float, 3>{float(cm & 1), float(cm >> 1), 0};
    expectOnEdge(plus, fp, {fp[0], fp[1], 1});
    if (v.d == 0) expectOnEdge(minus, fm, {fm[0], fm[1], 1});
    // The positive one stands on the outline of the picture: leftmost or
    // rightmost of the four vertical edges.
    double lo = 1e30, hi = -1e30;
    for (int c = 0; c < 4; ++c) {
      lo = std::min(lo, page(float(c & 1), float(c >> 1), 0).x);
      hi = std::max(hi, page(float(c & 1), float(c >> 1), 0).x);
    }
    EXPECT_TRUE(std::fabs(plus.line.x0 - lo) < 1e-5 || std::fabs(plus.line.x0 - hi) < 1e-5);
    // The current-axis record describes the 3-D axis, not a plain one.
    EXPECT_EQ(grfcom().currentAxis, 3);
    EXPECT_FALSE(grfcom().axis.plain);
  }
}

TEST_F(Axis3Test, HorizontalAxesOnFrontBottomAndBackTop) {
  unitBox();
  struct View {
    float a, b;
  } views[] = {{35, 25}, {130, 30}, {-150, 20}, {-60, 40}, {10, 70}};
  for (const View& v : views) {
    SCOPED_TRACE(testing::Message() << v.a << " " << v.b);
    VUAND(v.a, v.b, 0);
    rec.clear();
    for (const int dir : {1, 2}) {
      SCOPED_TRACE(dir);
      const Drawn plus = axis3(dir), minus = axis3(-dir);
      ASSERT_FALSE(vorpStopped());
      // Of the two edges along the axis at the floor, the positive axis
      // takes the nearer one (lower on the page); the negative one takes
      // the farther of the two at the top (higher on the page).
      auto edge = [&](int side, float z) {
        std::array<float, 3> a{0, 0, z}, b{0, 0, z};
        a[2 - dir] = b[2 - dir] = float(side);
        b[dir - 1] = 1;
        return std::array<std::array<float, 3>, 2>{a, b};
      };
      auto mid = [&](int side, float z) {
        const auto e = edge(side, z);
        return page((e[0][0] + e[1][0]) / 2, (e[0][1] + e[1][1]) / 2, z).y;
      };
      const int front = mid(0, 0) < mid(1, 0) ? 0 : 1;
      const int back = mid(0, 1) > mid(1, 1) ? 0 : 1;
      const auto ep = edge(front, 0), em = edge(back, 1);
      expectOnEdge(plus, ep[0], ep[1]);
      expectOnEdge(minus, em[0], em[1]);
      EXPECT_EQ(grfcom().currentAxis, dir);
    }
  }
}

TEST_F(Axis3Test, LabelsAndTitleInTheAxisPlane) {
  unitBox();
  for (const int dir : {1, 2}) {
    SCOPED_TRACE(dir);
    const Drawn d = axis3(dir);
    AXLAB(2, 4, 2);
    AXTIT("Heading");
    ASSERT_FALSE(vorpStopped());
    const Drawing text = drawn();
    ASSERT_EQ(text.texts.size(), 6u);
    const char* values[] = {"0.00", "0.25", "0.50", "0.75", "1.00"};
    const auto h = boxHull();
    for (std::size_t i = 0; i < 5; ++i) {
      const DrawnText& t = text.texts[i];
      EXPECT_EQ(t.text, values[i]);
      // Beyond its tick, outside the picture of the box, reading from left
      // to right.
      const double away = std::hypot(t.sx - d.ticks[i].x1, t.sy - d.ticks[i].y1);
      EXPECT_LT(away, 0.06) << i;
      EXPECT_GT(outside(h, {t.sx, t.sy}), 0) << i;
      EXPECT_GT(t.ex, t.sx) << i;
    }
    EXPECT_EQ(text.texts[5].text, "Heading");
    EXPECT_GT(outside(h, {text.texts[5].sx, text.texts[5].sy}), 0);
  }
  // Selecting a plain axis leaves the 3-D one.
  SELAX(1);
  EXPECT_TRUE(grfcom().axis.plain);
}

TEST_F(Axis3Test, RefusedAxisNumbersAndAStepWithoutTicks) {
  unitBox();
  printed();
  for (const int axis : {0, 4, -5}) {
    AXIS3(axis);
    const std::string out = printed();
    EXPECT_EQ(reportField(out, "**VORP ERROR"), 11) << axis << out;
    EXPECT_EQ(reportField(out, "* ROUTINE NO."), 710);
    EXPECT_EQ(reportField(out, "* ARGUMENT NO."), 1);
    EXPECT_TRUE(drawn().path.empty());
  }
  // No step: the axis line alone. (The serious errors released the device.)
  unitBox();
  grfcom().axStep[2] = 0;
  const Drawn d = axis3(3);
  EXPECT_FALSE(vorpStopped());
  EXPECT_NEAR(d.line.length(), page(0, 0, 1).y - page(0, 0, 0).y, 1e-5);
  EXPECT_TRUE(d.ticks.empty());
  EXPECT_EQ(grfcom().axis.tickCount, 0);
}

}  // namespace
}  // namespace liskavor
