// The GRAVITY seam of the wave numerics: the real setting read at every
// call, and the standard value when no model file is open.
#include "environment/molink.h"

#include "database/tests/ra_fixture.h"

namespace liskavor {
namespace {

class MoGravityTest : public RaTest {};

TEST_F(MoGravityTest, ReadsTheSettingAtEveryCall) {
  // No model file: the standard value, and nothing said about it.
  EXPECT_EQ(moGravity(), 9.81f);
  rkcomReset();
  EXPECT_EQ(moGravity(), 9.81f);
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  EXPECT_EQ(messages(), "");

  ASSERT_NO_FATAL_FAILURE(newModel());
  int status = 0;
  RADFRC("GRAVITY", 9.80665f, " ", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(moGravity(), 9.80665f);
  RACHRC("gravity", 9.7f);
  EXPECT_EQ(moGravity(), 9.7f);

  // From a body directory, which stays current.
  ASSERT_EQ(newDirectory(2), 0);
  EXPECT_EQ(moGravity(), 9.7f);
  int dir = 0;
  RSGETD(dir);
  EXPECT_EQ(dir, 2);

  RKDBFS(kRkModelUnit, 1, status);
  EXPECT_EQ(moGravity(), 9.81f);
  EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace liskavor
