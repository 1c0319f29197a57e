/*
 * Checks wave numbers, the conversion of frequencies to an abscissa, and the weights that spread a
 * short-crested sea over wave directions. The dispersion tests compare returned numbers with
 * tabulated ones and need no fixture. The spreading tests share one that collects emitted
 * messages, so a status can be checked together with the text that goes with it. Angles are
 * written in degrees and scaled to radians before a call. Outputs often start at impossible
 * values, so a result that was never written shows up.
 */
#include "environment/modisp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "environment/molink.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

// The capture hook lives in process-wide state and holds a pointer to this fixture, so TearDown
// must reset that state before the fixture is destroyed.
class Spreading : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    molink().capture = [this](const MoLines& l) { messages.push_back(l); };
  }
  void TearDown() override { resetProcessState(); }
  std::vector<MoLines> messages;
};

TEST(Dispersion, WaveNumberAndStepCount) {
  struct Case {
    float omega, g, h;
    double k;  // root of omega^2/g = k tanh(kh) by bisection, or omega^2/g
    // A negative number here means the iteration count is not compared.
    int iterations;
  } cases[] = {
      {1.0f, 9.81f, 10.0f, 0.121582, 4},
      {1.0f, 9.81f, 1000.0f, 0.1019368, 0},  // k0 h >= 20: deep water
      {1.0f, 9.81f, 0.0f, 0.1019368, 0},     // no depth: deep water
      {1.0f, 9.81f, -5.0f, 0.1019368, 0},
      {0.0f, 9.81f, 10.0f, 0.0, kDispNoWaveNumber},
      {1.0f, 0.0f, 10.0f, 0.0, kDispNoWaveNumber},
      {0.3f, 9.81f, 2.0f, 0.0679364, -1},  // shallow water
  };
  // For omega 1 and depth 10, k0 = 1/9.81 = 0.10194 and k0 h = 1.02, so the depth matters:
  // 0.121582 tanh(1.21582) gives 0.10194 back. At depth 1000, k0 h is 102 and k0 itself is the
  // answer, with no iteration.
  for (const Case& c : cases) {
    float k = -1.0f;
    int it = -1;
    MODISP(c.omega, k, c.g, c.h, 0.0f, it);
    EXPECT_NEAR(k, c.k, 2e-6) << c.omega << " " << c.h;
    if (c.iterations >= 0) {
      EXPECT_EQ(it, c.iterations) << c.omega << " " << c.h;
    }
  }
}

TEST(Dispersion, AbscissaValue) {
  struct Case {
    int option;
    float omega, h;
    double expected;
  } cases[] = {
      {kAbscissaWaveLength, 1.0f, 0.0f, 61.638},          // 2 pi g / omega^2
      {kAbscissaWaveLength, 1.0f, 10.0f, 51.6783},        // 2 pi / 0.121582
      {kAbscissaPeriod, 0.5f, 10.0f, 12.566371},          // 2 pi / omega
      {kAbscissaFrequency, 0.7f, 10.0f, 0.7},
      {4, 0.7f, 10.0f, 0.7},
      {0, 0.7f, 10.0f, 0.7},
      {kAbscissaPeriod, 0.0f, 0.0f, 0.0},  // infinite period: no value
      {kAbscissaWaveLength, 0.0f, 10.0f, 0.0},
  };
  // Gravity is not an argument, so the wavelengths expected here rest on the standard 9.81: 2 pi
  // 9.81 = 61.638. Options 0 and 4 fall back to the plain frequency.
  for (const Case& c : cases) {
    EXPECT_NEAR(MOABSV(c.option, c.omega, c.h), c.expected, 1e-3)
        << c.option << " " << c.omega << " " << c.h;
  }
}

TEST(Dispersion, AbscissaArrayIsReversedWithItsIndex) {
  float x[5] = {0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
  int index[5] = {1, 2, 3, 4, 5};
  // Periods fall as frequencies rise, so the array is turned round to stay ascending: 8 rad/s, the
  // last entry, becomes 0.785 s in first place and carries its index 5 along.
  MOABSA(kAbscissaPeriod, 0.0f, 5, x, index);
  const float twoPi = 2.0f * kPi;
  const float expected[5] = {twoPi / 8, twoPi / 4, twoPi / 2, twoPi, twoPi / 0.5f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(x[i], expected[i], 1e-5) << i;
    EXPECT_EQ(index[i], 5 - i) << i;
  }

  float y[4] = {0.5f, 1.0f, 2.0f, 4.0f};
  int iy[4] = {1, 2, 3, 4};
  // Frequencies are already ascending, so neither the values nor the indices may move.
  MOABSA(kAbscissaFrequency, 0.0f, 4, y, iy);
  EXPECT_EQ(y[0], 0.5f);
  EXPECT_EQ(y[3], 4.0f);
  EXPECT_EQ(iy[0], 1);
}

TEST_F(Spreading, CosinePowerSectorWeights) {
  // Weights are |C(b) - C(a)| / total over sectors that meet halfway
  // between the directions, C the integral of cos^p (values by quadrature).
  struct Case {
    int p;
    std::vector<float> theta;
    std::vector<double> weights;
    double total;
  } cases[] = {
      {0, {-45 * kDeg, 0, 45 * kDeg}, {0.375, 0.25, 0.375}, 3.14159265},
      {3, {-45 * kDeg, 0, 45 * kDeg}, {0.2269981, 0.5460038, 0.2269981}, 4.0 / 3.0},
      {5, {-45 * kDeg, 0, 45 * kDeg}, {0.1747221, 0.6505558, 0.1747221}, 16.0 / 15.0},
      {2, {30 * kDeg}, {1.0}, 3.14159265 / 2},
  };
  // The reference is not const because MOCOSP can write clipped directions back into theta. For p
  // = 0 the sectors meet at -22.5 and 22.5 degrees and end at -90 and 90, giving 67.5/180 = 0.375
  // outside and 45/180 = 0.25 in the middle.
  for (Case& c : cases) {
    std::vector<float> w(c.theta.size());
    float total = 0.0f;
    MOCOSP(c.p, c.theta, static_cast<int>(c.theta.size()), w, total);
    EXPECT_NEAR(total, c.total, 2e-6) << "p " << c.p;
    for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.weights[i], 2e-6) << "p " << c.p;
  }
}

TEST_F(Spreading, CosinePowerClipsDirectionsAndHandlesNone) {
  float theta[2] = {0.0f, 100 * kDeg};
  float w[2];
  float total = -1.0f;
  MOCOSP(2, theta, 2, w, total);
  EXPECT_FLOAT_EQ(theta[1], 1.5707964f);  // clipped in the caller's array
  EXPECT_NEAR(w[0] + w[1], 1.0, 1e-6);

  float none[1] = {0.0f};
  float wn[1] = {-7.0f};
  // A count of zero sets the total to 0 and leaves the weight array alone, which the -7 proves.
  MOCOSP(2, none, 0, wn, total);
  EXPECT_EQ(total, 0.0f);
  EXPECT_EQ(wn[0], -7.0f);
}

TEST_F(Spreading, LongCrestedMatchesOneDirectionAlsoAfterAWrap) {
  const float beta0 = 30 * kDeg;
  const float tol = 0.5f * kDeg;
  const float main[4] = {0.0f, 390 * kDeg, 120 * kDeg, 210 * kDeg};
  float w[4];
  int status = -9;
  // 390 degrees is 30 after one full turn and takes the whole weight; 210, directly opposite, must
  // not match. The relative directions and their weights are empty because a long-crested sea
  // needs none.
  MOSPRD(kSprdLongCrested, 0, {}, {}, 4, main, beta0, tol, w, status);
  EXPECT_EQ(status, kSprdOk);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 1, 0, 0}));
  EXPECT_TRUE(messages.empty());

  const float none[2] = {0.0f, 90 * kDeg};
  MOSPRD(kSprdLongCrested, 0, {}, {}, 2, none, beta0, tol, w, status);
  EXPECT_EQ(status, kSprdNoCorrespondence);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].severity, kMoSevWarning);
  EXPECT_EQ(messages[0].lines,
            (std::vector<std::string>{"Error in correspondence relative and main wave directions",
                                      "Only    0 of    1 matches for main direction    30.000"}));
}

TEST_F(Spreading, CosinePowerWeighsOnlyDirectionsInFront) {
  // Main directions in no particular order; beta0 = 90 deg: 180 and 0 lie
  // exactly 90 deg away (in front, within the tolerance), 270 lies behind.
  const float beta0 = 90 * kDeg;
  const float main[6] = {180 * kDeg, 45 * kDeg, 270 * kDeg, 90 * kDeg, 0.0f, 135 * kDeg};
  float w[6];
  int status = -9;
  // The weights must come back in the order of the main directions, although the sectors are
  // formed between neighbours in angle.
  MOSPRD(kSprdCosinePower, 2, {}, {}, 6, main, beta0, 0.1f * kDeg, w, status);
  EXPECT_EQ(status, kSprdOk);
  // Relative -90, -45, 0, 45, 90 share cos^2 over sectors meeting halfway
  // (|C(b) - C(a)| / (pi/2), C(x) = x/2 + sin(2x)/4); 270 is behind.
  const double expected[6] = {0.0124605, 0.25, 0.0, 0.4750791, 0.0124605, 0.25};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(w[i], expected[i], 2e-6) << i;
}

TEST_F(Spreading, TableWithMissingDirectionReportsAndKeepsMatches) {
  const float beta0 = 30 * kDeg;
  const float rel[3] = {-30 * kDeg, 0.0f, 30 * kDeg};
  const float relW[3] = {0.25f, 0.5f, 0.25f};
  const float main[3] = {60 * kDeg, 30 * kDeg, 180 * kDeg};  // no main at 0 deg
  float w[3];
  int status = -9;
  // The table asks for 0, 30 and 60 degrees. The two that are found keep 0.25 and 0.5 without
  // being rescaled to a sum of 1, and 180, which no entry asks for, gets 0.
  MOSPRD(3, 0, rel, relW, 3, main, beta0, 0.5f * kDeg, w, status);
  EXPECT_EQ(status, kSprdNoCorrespondence);
  EXPECT_EQ(std::vector<float>(w, w + 3), (std::vector<float>{0.25f, 0.5f, 0.0f}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].lines[1], "Only    2 of    3 matches for main direction    30.000");
}

}  // namespace
}  // namespace liskavor
