#include "numerics/expneg.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace liskavor {
namespace {

// Units of the last place of FLOAT between V and the exact value REF.
double ulps(float v, double ref) {
  const auto r = static_cast<float>(ref);
  const double ulp = static_cast<double>(r) - std::nextafter(r, 0.0f);
  return std::fabs(static_cast<double>(v) - ref) / ulp;
}

// Against the double-precision exponential: the ends of the range, the
// points where the reduction changes its multiple of ln 2, and every
// 997th single-precision number of the range.
TEST(ExpNegative, WithinOneUnitOfTheLastPlace) {
  std::vector<float> zs = {0.0f,          1e-38f,      1.1754944e-38f, 1e-30f,       1e-7f,
                           0.3465736f,    0.34657362f, 0.6931472f,     1.0f,         2.0794415f,
                           10.0f,         42.0f,       84.999f,        kExpNegativeLimit};
  for (auto bits = std::bit_cast<std::uint32_t>(1e-12f); bits <= std::bit_cast<std::uint32_t>(kExpNegativeLimit);
       bits += 997)
    zs.push_back(std::bit_cast<float>(bits));
  double worst = 0.0;
  float at = 0.0f;
  for (float z : zs) {
    const double e = ulps(expNegative(z), std::exp(-static_cast<double>(z)));
    if (e > worst) {
      worst = e;
      at = z;
    }
  }
  EXPECT_LE(worst, 1.0) << "at z = " << at;
}

TEST(ExpNegative, ExactAtZeroAndTiny) {
  // A zero level's exceedance is exactly 1.
  for (float z : {0.0f, 1.1754944e-38f, 1e-20f}) EXPECT_EQ(expNegative(z), 1.0f) << z;
}

}  // namespace
}  // namespace liskavor
