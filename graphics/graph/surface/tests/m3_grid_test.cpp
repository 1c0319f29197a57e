// Grid lines on the walls of the 3-D box: the line values of even and
// logarithmic subdivisions, the choice of back and front walls, refused
// arguments, and the drawing settings left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/graph/surface/tests/surface_test.h"

namespace liskavor {
namespace {

class GridTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    open();
    // x and y 0 .. 1 by 0.5, z 0 .. 2 by 1.
    DEFAX(0, 1, 0.5f, 1);
    DEFAX(0, 1, 0.5f, 2);
    DEFAX(0, 2, 1, 3);
    ASSERT_FALSE(vorpStopped());
  }
};

bool horizontal(const Segment& s) { return std::fabs(s.y1 - s.y0) < 1e-6 && std::fabs(s.x1 - s.x0) > 1e-3; }
bool vertical(const Segment& s) { return std::fabs(s.x1 - s.x0) < 1e-6 && std::fabs(s.y1 - s.y0) > 1e-3; }

TEST_F(GridTest, LineValuesOnTheBackWall) {
  // Seen from +x the wall x = 0 faces the eye: y runs right across the
  // page, z up. The box is 1 wide and 2 high, so the fit puts 0.35 of the
  // page on one unit, around the centre (0.5, 0.5) of the plot area.
  VUAND(90, 0, 0);
  const auto pageY = [](double z) { return 0.5 + (z - 1) * 0.35; };
  const auto pageX = [](double y) { return 0.5 + (y - 0.5) * 0.35; };
  std::vector<double> decades;
  for (int t = 0; t < 2; ++t)
    for (int k = 1; k <= 9; ++k) decades.push_back(t + std::log10(k));
  decades.push_back(2);
  struct Case {
    int nyl, nzl;
    std::vector<double> ys, zs;
  } cases[] = {
      // Nine lines per interval at log10(1) .. log10(9) of the step.
      {0, -9, {}, decades},
      // Two per interval of 0.5 and one per interval of 1.
      {2, 1, {0, 0.25, 0.5, 0.75, 1}, {0, 1, 2}},
      // Three logarithmic lines per interval: 1, 4 and 7 of ten.
      {0, -3, {}, {0, std::log10(4), std::log10(7), 1, 1 + std::log10(4), 1 + std::log10(7), 2}},
  };
  for (const Case& c : cases) {
    M3GRID(1, 0, c.nyl, c.nzl, 0, 0, {}, 0, {});
    ASSERT_FALSE(vorpStopped());
    std::vector<double> ys, zs;
    double direction = 0;
    for (const Segment& s : segments(drawn())) {
      if (horizontal(s)) {
        zs.push_back(s.y0);
        // Across the whole wall, each line the other way round.
        EXPECT_NEAR(std::min(s.x0, s.x1), pageX(0), 1e-5);
        EXPECT_NEAR(std::max(s.x0, s.x1), pageX(1), 1e-5);
        if (direction != 0) {
          EXPECT_LT((s.x1 - s.x0) * direction, 0);
        }
        direction = s.x1 - s.x0;
      } else if (vertical(s)) {
        ys.push_back(s.x0);
        EXPECT_NEAR(std::min(s.y0, s.y1), pageY(0), 1e-5);
        EXPECT_NEAR(std::max(s.y0, s.y1), pageY(2), 1e-5);
      } else {
        ADD_FAILURE() << "slanted line " << s.x0 << "," << s.y0 << " - " << s.x1 << "," << s.y1;
      }
    }
    ASSERT_EQ(zs.size(), c.zs.size()) << c.nzl;
    for (std::size_t k = 0; k < zs.size(); ++k) EXPECT_NEAR(zs[k], pageY(c.zs[k]), 1e-5) << c.nzl << " " << k;
    ASSERT_EQ(ys.size(), c.ys.size()) << c.nyl;
    for (std::size_t k = 0; k < ys.size(); ++k) EXPECT_NEAR(ys[k], pageX(c.ys[k]), 1e-5) << c.nyl << " " << k;
  }
}

TEST_F(GridTest, BackAndFrontWalls) {
  // In perspective from +x, 2 units from the box centre, the far wall
  // x = 0 (a back wall) is 2.5 units from the eye and the near wall x = 1
  // (a front wall) 1.5: its lines look 2.5 / 1.5 times as wide. One
  // horizontal line per z tick (0, 1, 2) on each wall drawn.
  VUAND(90, 0, 0.5f);
  const auto widths = [&](int option) {
    M3GRID(option, 0, 0, 1, 0, 0, {}, 0, {});
    EXPECT_FALSE(vorpStopped());
    std::vector<double> w;
    for (const Segment& s : segments(drawn())) {
      EXPECT_TRUE(horizontal(s));
      w.push_back(std::fabs(s.x1 - s.x0));
    }
    std::sort(w.begin(), w.end());
    return w;
  };
  const std::vector<double> both = widths(3);
  ASSERT_EQ(both.size(), 6u);
  const double far = both.front(), near = both.back();
  EXPECT_NEAR(near / far, 2.5 / 1.5, 1e-4);
  struct Case {
    int option;
    int far, near;
  } cases[] = {{3 + 32, 3, 0}, {3 + 64, 0, 3}, {3 + 32 + 64, 3, 3}, {2, 0, 3}, {1 + 64, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<double> w = widths(c.option);
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [&](double v) { return std::fabs(v - far) < 1e-5; }), c.far)
        << c.option;
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [&](double v) { return std::fabs(v - near) < 1e-5; }), c.near)
        << c.option;
    EXPECT_EQ(static_cast<int>(w.size()), c.far + c.near) << c.option;
  }
}

TEST_F(GridTest, WallsBelowAPlate) {
  // A plate at z = 0.5 in a box 0 .. 1 high, seen from -y at 10 degrees.
  // The rays from the back wall y = 1 below the plate pass under it and
  // leave the grid below its front edge at y = 0: lines there are seen
  // from below, unless the edges count as walls down to the floor.
  DEFAX(0, 1, 0.25f, 3);
  std::vector<float> z(25, 0.5f);
  std::vector<std::int32_t> work(2);
  VUAND(0, 10, 0);
  PLOMA3(z, 5, 5, 0, 1, 0, 1, work, 2);
  ASSERT_FALSE(vorpStopped());
  const auto pageY = [](float level) { return page(0.5f, 1, level)[1]; };
  // The unit box seen 10 degrees from the side is sin 10 + cos 10 high:
  // that fits the plot area's 0.7.
  const double tilt = 10 * 3.14159265358979 / 180;
  const double wall = 0.7 / (std::sin(tilt) + std::cos(tilt));
  struct Case {
    int option, mode, side;
    bool below, above;  // lines at z 0 and 0.25; at z 0.75 and 1
  } cases[] = {
      {8, 0, 0, true, true},    // both sides of the plate
      {8, 0, 2, false, true},   // the plate's edges reach down to the floor
      {8, 0, 1, true, true},    // no front wall chosen: no walls
      {12, 0, 1, false, true},  // the front wall y = 0 chosen: its edge is a wall
      {8, 1, 2, false, true},   // upper side only, walls off
      {8, 2, 0, true, false},   // lower side only
  };
  for (const Case& c : cases) {
    drawn();
    M3GRID(c.option, 0, 0, 1, c.mode, c.side, z, 5, work);
    ASSERT_FALSE(vorpStopped());
    const std::vector<Segment> lines = segments(drawn());
    for (const float level : {0.0f, 0.25f, 0.75f, 1.0f}) {
      // Whole lines across the back wall at that height.
      double length = 0;
      for (const Segment& s : lines)
        if (std::fabs(s.y0 - pageY(level)) < 1e-5 && std::fabs(s.y1 - pageY(level)) < 1e-5) length += s.length();
      const bool expect = level < 0.5f ? c.below : c.above;
      EXPECT_NEAR(length, expect ? wall : 0.0, 1e-4) << c.option << " " << c.mode << " " << c.side << " " << level;
    }
  }
}

TEST_F(GridTest, RefusedArgumentsAndSettingsKept) {
  std::vector<float> z{0, 0.5f, 1, 2};
  std::vector<std::int32_t> work(1);
  PLOMA3(z, 2, 2, 0, 1, 0, 1, work, 1);
  ASSERT_FALSE(vorpStopped());
  drawn();
  struct Case {
    int option, nxl, nyl, nzl, mode, side, nx;
    int argument;
  } cases[] = {
      {128, 0, 0, 1, 0, 0, 2, 1}, {0, -101, 0, 1, 0, 0, 2, 2}, {0, 0, 101, 1, 0, 0, 2, 3},
      {0, 0, 0, 101, 0, 0, 2, 4}, {0, 0, 0, 1, 3, 0, 2, 5},    {0, 0, 0, 1, 0, -1, 2, 6},
      {0, 0, 0, 1, 0, 0, 3, 8},
  };
  for (const Case& c : cases) {
    printed();
    M3GRID(c.option, c.nxl, c.nyl, c.nzl, c.mode, c.side, z, c.nx, work);
    const std::string out = printed();
    EXPECT_EQ(reportField(out, "**VORP ERROR"), 11) << c.argument << out;
    EXPECT_EQ(reportField(out, "* ROUTINE NO."), 713);
    EXPECT_EQ(reportField(out, "* ARGUMENT NO."), c.argument);
    EXPECT_TRUE(segments(drawn()).empty());
    EXPECT_TRUE(m3com().hidden);
    open();
  }
  // A full grid on every wall under every mode leaves the settings as found.
  for (int mode = 0; mode <= 2; ++mode) {
    for (int side = 0; side <= 2; ++side) {
      M3GRID(0, 1, 1, 1, mode, side, z, 2, work);
      ASSERT_FALSE(vorpStopped());
      EXPECT_FALSE(segments(drawn()).empty());
      EXPECT_TRUE(m3com().hidden);
      EXPECT_EQ(m3com().visibleSide, 0);
      EXPECT_FALSE(m3com().columnWalls);
      EXPECT_FALSE(m3com().rowWalls);
    }
  }
  // A view that cannot be inverted stops the grid before it draws.
  VUSCA(0, 1);
  M3GRID(0, 1, 1, 1, 2, 2, z, 2, work);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(reportField(printed(), "**VORP ERROR"), 75);
  EXPECT_TRUE(m3com().hidden);
  EXPECT_EQ(m3com().visibleSide, 0);
}

}  // namespace
}  // namespace liskavor
