// The Nordenstrom period model: the class grid against closed forms, the
// class probabilities against the distributions' densities, and a sum over
// a fine grid that must give the whole probability.
#include "environment/monord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace liskavor {
namespace {

constexpr double kTwoPi = 6.283185307179586;

TEST(MonordTest, ClassGridIsGeometricBetweenTheRelationsEnds) {
  const std::vector<float> tv{4.0f, 16.0f};
  std::vector<float> tc(25), hl(25);
  float d = 0.0f;
  // With L equal to g and AT = BT = 1 the relation returns Tv itself, and zero standard deviations
  // leave its ends at 4 and 16. Three classes make two steps, so d = ln(16/4) / 2 = ln 2 and each
  // class period doubles the one before.
  MONOGR(3, 2, 1, 0, 9.81f, 0.1f, 0.05f, 9.81f, 1.0f, 1.0f, tv, d, tc, hl);
  EXPECT_NEAR(d, std::log(2.0), 1e-6);
  const double expected[] = {4.0, 8.0, 16.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(tc[k], expected[k], 2e-5);
    EXPECT_NEAR(hl[k], 0.05 * expected[k] * expected[k] / kTwoPi, 1e-5);
  }
}

TEST(MonordTest, RangeExtendsByStandardDeviationsOfEachDistribution) {
  // L = 4g makes the non-dimensional factor sqrt(g/L) one half; AT = 2 and
  // BT = 0.5 give relation values 2 sqrt(Tv).
  const float g = 9.81f;
  const std::vector<float> tv{4.0f, 9.0f, 16.0f};
  const double lo = 2.0 * 2.0 * 0.5;
  const double hi = 2.0 * 4.0 * 0.5;
  // Log standard deviation for a coefficient of variation of 0.1, about 0.09975.
  const double s = std::sqrt(std::log(1.01));
  struct Case {
    int tzDis;
    double first, last;
  };
  // Two standard deviations out, the normal form gives 0.8 * 2 = 1.6 and 1.2 * 4 = 4.8, the
  // lognormal form about 1.638 and 4.883. The two differ by far more than the tolerance, so the
  // wrong distribution cannot pass.
  const Case cases[] = {{0, 0.8 * lo, 1.2 * hi}, {1, lo * std::exp(-2 * s), hi * std::exp(2 * s)}};
  for (const Case& c : cases) {
    std::vector<float> tc(5), hl(5);
    float d = 0.0f;
    MONOGR(5, 3, c.tzDis, 2, 4.0f * g, 0.1f, 0.1f, g, 2.0f, 0.5f, tv, d, tc, hl);
    EXPECT_NEAR(tc[0], c.first, 1e-5) << c.tzDis;
    EXPECT_NEAR(tc[4], c.last, 1e-5) << c.tzDis;
    EXPECT_NEAR(d, std::log(c.last / c.first) / 4.0, 1e-6) << c.tzDis;
  }
}

TEST(MonordTest, OneClassTakesTheUpperEndWithoutStep) {
  const std::vector<float> tv{4.0f, 16.0f};
  std::vector<float> tc(25, -1.0f), hl(25, -1.0f);
  // Starts at a value the call must overwrite: one class leaves no interval to divide the range
  // by, so the step has to come back as zero.
  float d = 7.0f;
  MONOGR(1, 2, 1, 0, 9.81f, 0.1f, 0.05f, 9.81f, 1.0f, 1.0f, tv, d, tc, hl);
  EXPECT_EQ(d, 0.0f);
  EXPECT_NEAR(tc[0], 16.0f, 1e-5);
  EXPECT_EQ(tc[1], -1.0f);
}

TEST(MonordTest, ProbabilityAtTheRelationsValueIsDensityTimesWidth) {
  // One class at exactly the relation's value: x = 1.
  const float g = 9.81f;
  const float l = g;
  const float d = 0.2f;
  const std::vector<float> tv{8.0f};
  const std::vector<float> tc{1.5f * 8.0f};
  // Class width times the standard normal peak 1/sqrt(2 pi). The class runs from exp(-d/2) to
  // exp(d/2) around x = 1, a width of 2 sinh(0.1), so w is about 0.0799 and the normal case
  // expects 0.0799 / 0.15 = 0.533.
  const double w = 2.0 * std::sinh(0.1) / std::sqrt(kTwoPi);
  const double s = std::sqrt(std::log(1.0 + 0.15 * 0.15));
  for (int tzDis : {1, 0}) {
    std::vector<float> p(625, -1.0f);
    MONOPR(tc, d, 1, tv, 1, 1.5f, 1.0f, 0.15f, l, tzDis, g, 0.00001f, p);
    EXPECT_NEAR(p[0], tzDis > 0 ? w / s : w / 0.15, 1e-5) << tzDis;
    EXPECT_EQ(p[1], -1.0f);
  }
}

TEST(MonordTest, ClassProbabilitiesOfAFineGridSumToOne) {
  const float g = 9.81f;
  const float l = 100.0f;
  const std::vector<float> tv{5.0f, 7.0f, 10.0f};
  for (int tzDis : {1, 0}) {
    std::vector<float> tc(25), hl(25);
    float d = 0.0f;
    // Ends four standard deviations out leave next to nothing outside the grid, and 25 classes
    // give a log step near 0.053 against a spread of 0.08, fine enough for the sum.
    MONOGR(25, 3, tzDis, 4, l, 0.08f, 0.1f, g, 1.2f, 0.9f, tv, d, tc, hl);
    std::vector<float> p(625);
    MONOPR(tc, d, 25, tv, 3, 1.2f, 0.9f, 0.08f, l, tzDis, g, 0.00001f, p);
    for (int i = 0; i < 3; ++i) {
      double sum = 0.0;
      for (int j = 0; j < 25; ++j) sum += p[static_cast<std::size_t>(i + kNordLeading * j)];
      // Mid-point sums of a smooth density over many classes.
      EXPECT_NEAR(sum, 1.0, 0.01) << "tzDis " << tzDis << " period " << i;
    }
  }
}

TEST(MonordTest, FinalPassClearsValuesAtThresholdExceptForTheFirstPeriod) {
  const float g = 9.81f;
  const std::vector<float> tv{8.0f, 8.0f};
  const std::vector<float> tc{8.0f, 9.0f};
  std::vector<float> p(625);
  // Both periods are 8, so their probabilities agree until the final pass. This call yields the
  // value that the next call takes as its threshold, which makes that comparison one of exact
  // equality.
  MONOPR(tc, 0.1f, 2, tv, 2, 1.0f, 1.0f, 0.1f, g, 1, g, 0.5f, p);
  const float atThreshold = p[0];
  const float other = p[kNordLeading];
  MONOPR(tc, 0.1f, 2, tv, 2, 1.0f, 1.0f, 0.1f, g, 1, g, atThreshold, p);
  EXPECT_EQ(p[0], atThreshold);
  EXPECT_EQ(p[1], 0.0f);
  EXPECT_EQ(p[kNordLeading], other);
  EXPECT_EQ(p[kNordLeading + 1], other);
}

TEST(MonordTest, MatrixSmallerThanTheCountsIsNotOverrun) {
  const std::vector<float> tv(25, 8.0f);
  const std::vector<float> tc(25, 8.0f);
  // Thirty cells hold one column of 25 periods and five cells of the next.
  std::vector<float> p(30, -1.0f);
  MONOPR(tc, 0.1f, 25, tv, 25, 1.0f, 1.0f, 0.1f, 9.81f, 1, 9.81f, 0.00001f, p);
  // The first class fits whole; the second would not, and is left out.
  EXPECT_NE(p[0], -1.0f);
  EXPECT_NE(p[24], -1.0f);
  for (std::size_t k = 25; k < p.size(); ++k) EXPECT_EQ(p[k], -1.0f) << k;
}

}  // namespace
}  // namespace liskavor
