// Tests of the surface module: the graph tests' recording device, the
// module's state reset around each case, and the unit box seen through the
// built view.
#pragma once

#include <array>

#include "graphics/graph/surface/m3com.h"
#include "graphics/graph/tests/graph_test.h"

namespace liskavor {

class SurfaceTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    m3Reset();
  }
  void TearDown() override {
    m3Reset();
    GraphTest::TearDown();
  }
  // The box 0..1 in x, y and z with axis steps STEP, on the default page
  // areas, with a device open.
  void unitBox(float step) {
    open();
    for (int k = 1; k <= 3; ++k) DEFAX(0, 1, step, k);
    ASSERT_FALSE(vorpStopped());
    rec.clear();
  }
  // The page point of user point (x, y, z) through the built view.
  static std::array<float, 3> page(float x, float y, float z) {
    std::array<float, 4> q{};
    VECMAT(m3com().view, {x, y, z, 1}, q);
    return {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
  }
};

}  // namespace liskavor
