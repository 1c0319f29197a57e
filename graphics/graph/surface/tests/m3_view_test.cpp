// The surface module's view: default and set directions, parallel and
// perspective projection, axis scales and the fit into the plot area.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graph/surface/tests/surface_test.h"

namespace liskavor {
namespace {

class ViewTest : public SurfaceTest {
 protected:
  void unitBox() { SurfaceTest::unitBox(0.5f); }
  static void build() {
    m3BuildView();
    ASSERT_TRUE(m3com().viewValid);
  }
};

TEST_F(ViewTest, DefaultIsParallelFromFrontRightAbove) {
  unitBox();
  build();
  EXPECT_TRUE(m3com().parallel);
  // Points along the direction (1, -1, 1) fall on one page point.
  const auto a = page(0.5f, 0.5f, 0.5f), b = page(0.7f, 0.3f, 0.7f);
  EXPECT_NEAR(a[0], b[0], 1e-5);
  EXPECT_NEAR(a[1], b[1], 1e-5);
  // The box centre lands on the centre of the plot area; z goes up the page.
  EXPECT_NEAR(a[0], 0.5f, 1e-5);
  EXPECT_NEAR(a[1], 0.5f, 1e-5);
  EXPECT_GT(page(0.5f, 0.5f, 1)[1], a[1]);
  // The viewing direction back in user space.
  const float r = 1 / std::sqrt(3.0f);
  EXPECT_NEAR(m3com().eyeUser[0], 0, 1e-6);
  EXPECT_NEAR(m3com().eyeUser[1], r, 1e-5);
  EXPECT_NEAR(m3com().eyeUser[2], -r, 1e-5);
  EXPECT_NEAR(m3com().eyeUser[3], r, 1e-5);
}

TEST_F(ViewTest, DirectionsInDegrees) {
  unitBox();
  struct Case {
    float a, b;
    std::array<float, 3> along;  // the viewing direction: no page movement
    std::array<float, 3> right;  // moves right on the page
  } cases[] = {
      {0, 0, {0, 1, 0}, {1, 0, 0}},    // from -y
      {90, 0, {1, 0, 0}, {0, 1, 0}},   // from +x
      {0, 90, {0, 0, 1}, {1, 0, 0}},   // from above
  };
  for (const Case& c : cases) {
    VUAND(c.a, c.b, 0);
    EXPECT_FALSE(m3com().viewValid);
    build();
    EXPECT_TRUE(m3com().parallel);
    const auto o = page(0.5f, 0.5f, 0.5f);
    const auto p = page(0.5f + 0.2f * c.along[0], 0.5f + 0.2f * c.along[1], 0.5f + 0.2f * c.along[2]);
    const auto q = page(0.5f + 0.2f * c.right[0], 0.5f + 0.2f * c.right[1], 0.5f + 0.2f * c.right[2]);
    EXPECT_NEAR(p[0], o[0], 1e-5) << c.a << " " << c.b;
    EXPECT_NEAR(p[1], o[1], 1e-5) << c.a << " " << c.b;
    // The box is seen face on: its width 1 fills the 0.7 of the plot area.
    EXPECT_NEAR(q[0] - o[0], 0.2f * 0.7f, 1e-5) << c.a << " " << c.b;
    EXPECT_NEAR(q[1], o[1], 1e-5);
  }
}

TEST_F(ViewTest, DistanceFactor) {
  unitBox();
  printed();
  struct Case {
    float d;
    bool error;
    bool parallel;
  } cases[] = {{0, false, true}, {3, false, false}, {-1, true, false}};
  for (const Case& c : cases) {
    VUANG(0.3f, 0.4f, c.d);
    const std::string out = printed();
    EXPECT_EQ(reportField(out, "**VORP ERROR"), c.error ? 11 : -1) << c.d << out;
    if (c.error) {
      EXPECT_EQ(reportField(out, "* ROUTINE NO."), 723);
      EXPECT_EQ(reportField(out, "* ARGUMENT NO."), 3);
    }
    build();
    EXPECT_EQ(m3com().parallel, c.parallel) << c.d;
  }
  // In degrees a negative factor turns into a parallel view.
  VUAND(20, 30, -2);
  EXPECT_EQ(reportField(printed(), "**VORP ERROR"), 11);
  EXPECT_EQ(m3com().projection, 4);
  // A perspective view from 1/0.2 = 5 units in front of the box centre: two
  // equal edges 4.5 and 5.5 units from the eye look 5.5 : 4.5 long.
  VUAND(0, 0, 0.2f);
  build();
  const float nearEdge = page(1, 0, 0.5f)[0] - page(0, 0, 0.5f)[0];
  const float farEdge = page(1, 1, 0.5f)[0] - page(0, 1, 0.5f)[0];
  EXPECT_NEAR(nearEdge / farEdge, 5.5f / 4.5f, 1e-4);
}

TEST_F(ViewTest, AxisScaleAndFit) {
  unitBox();
  VUAND(0, 0, 0);
  VUSCA(2, 3);
  build();
  // Seen from -y the box is 1 wide and 2 high: the height fills the 0.7.
  EXPECT_NEAR(page(1, 0, 0)[0] - page(0, 0, 0)[0], 0.35f, 1e-5);
  EXPECT_NEAR(page(0, 0, 1)[1] - page(0, 0, 0)[1], 0.7f, 1e-5);
  // From any side every corner stays inside the plot area.
  VUAND(35, 25, 0);
  build();
  float lo = 1, hi = 0;
  for (int c = 0; c < 8; ++c) {
    const auto p = page(c & 1, (c >> 1) & 1, (c >> 2) & 1);
    for (int k = 0; k < 2; ++k) {
      EXPECT_GE(p[static_cast<std::size_t>(k)], 0.15f - 1e-5);
      EXPECT_LE(p[static_cast<std::size_t>(k)], 0.85f + 1e-5);
      lo = std::min(lo, p[static_cast<std::size_t>(k)]);
      hi = std::max(hi, p[static_cast<std::size_t>(k)]);
    }
  }
  EXPECT_TRUE(std::fabs(lo - 0.15f) < 1e-5 || std::fabs(hi - 0.85f) < 1e-5);
  // The axis number is checked.
  VUSCA(2, 4);
  const std::string out = printed();
  EXPECT_EQ(reportField(out, "**VORP ERROR"), 11) << out;
  EXPECT_EQ(reportField(out, "* ARGUMENT NO."), 2);
}

TEST_F(ViewTest, DegenerateBox) {
  unitBox();
  VUAND(0, 0, 0);
  // A flat box: the fit comes from the other directions.
  grfcom().axEnd[2] = 0;
  build();
  EXPECT_NEAR(m3com().fitScale, 0.7f, 1e-5);
  // A point: nothing bounds the scale.
  grfcom().axEnd = {0, 0, 0};
  m3com().viewValid = false;
  build();
  EXPECT_FLOAT_EQ(m3com().fitScale, 1.0e30f);
}

TEST_F(ViewTest, BuildLeavesTheCoreTransformation) {
  unitBox();
  const Mat4 before = vorpcom().ctm;
  build();
  EXPECT_EQ(vorpcom().ctm, before);
  // M3TRN composes the view onto the current transformation.
  BGNTRN();
  M3TRN();
  const Mat4 composed = vorpcom().ctm;
  ENDTRN();
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(composed[i], m3com().view[i], 1e-6);
}

}  // namespace
}  // namespace liskavor
