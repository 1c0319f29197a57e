// Fatigue damage of Weibull stress ranges over one- and two-segment S-N
// curves, against damage integrated numerically (python3, Simpson's rule
// with 200000 intervals over the Rayleigh density).
#include "app/statistics/fatdmg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace liskavor {
namespace {

TEST(FatDmgTest, TailOptionsChooseTheSegments) {
  // Rayleigh ranges of sigma 10 (scale sqrt(8 m0), m0 = 100), 1/8 cycles a
  // second; segments m 3, log A 12.164 and m 5, log A 15.606, which meet
  // at S0 = 52.6017.
  const float s0 = static_cast<float>(std::pow(10.0, (15.606 - 12.164) / 2.0));
  const std::array<float, 10> par = {3.0f, s0, 0.0f, 12.164f, 5.0f, 0.0f, 0.0f, 15.606f, 0.0f, 0.0f};
  struct Case {
    const char* option1;
    const char* option2;
    int flag;
    double damage;
  };
  const Case cases[] = {
      {"Aligned with first", "Aligned with second", 0, 2.577396e-09},  // one segment throughout
      {"Aligned with first", "Arbitrary tail", 0, 1.632575e-09},       // second segment below S0
      {"Arbitrary tail", "Aligned with second", 0, 1.632575e-09},
      {"Horisontal tail", "Aligned with second", 0, 5.847074e-10},     // nothing below S0
      {"Horisontal tail", "Arbitrary tail", 1, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option1) + " / " + c.option2);
    float damage = -1.0f;
    int flag = -9;
    FATDMG(std::sqrt(800.0f), 2.0f, 0.125f, par, c.option1, c.option2, damage, flag);
    EXPECT_EQ(flag, c.flag);
    EXPECT_NEAR(damage, c.damage, std::abs(c.damage) * 1e-4);
  }
  float damage = -1.0f;
  int flag = -9;
  FATDMG(0.0f, 2.0f, 0.125f, par, "Aligned", "Aligned", damage, flag);
  EXPECT_EQ(damage, 0.0f);
  EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace liskavor
