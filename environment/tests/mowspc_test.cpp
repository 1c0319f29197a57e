#include "environment/mowspc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/machine.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> grid(float lower, float upper, int n) {
  std::vector<float> w(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) w[i] = lower + (upper - lower) * static_cast<float>(i) / (n - 1);
  return w;
}

double trapezoidMoment(const std::vector<float>& w, const std::vector<float>& s, int k) {
  double m = 0.0;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    m += 0.5 * (s[i] * std::pow(w[i], k) + s[i + 1] * std::pow(w[i + 1], k)) *
         (static_cast<double>(w[i + 1]) - w[i]);
  }
  return m;
}

double zeroUpcrossingPeriod(const std::vector<float>& w, const std::vector<float>& s) {
  return 2 * kPi * std::sqrt(trapezoidMoment(w, s, 0) / trapezoidMoment(w, s, 2));
}

class Spectra : public ::testing::Test {
 protected:
  void SetUp() override {
    resetMowspc();
    errpkgReset();
  }
  void TearDown() override { EXPECT_EQ(nmErrorNumber(), 0); }

  // MOWSPC with the arguments that most cases leave at their defaults.
  int run(int code, const std::vector<float>& w, std::vector<float>& s, float& hs, float& t,
          float& alpha, float& omegaP, float gamma = 3.3f, float u = 0.0f) {
    int status = -9;
    MOWSPC(code, static_cast<int>(w.size()), w, s, hs, t, alpha, omegaP, u, gamma, 0.07f, 0.09f,
           9.81f, status);
    return status;
  }
};

TEST_F(Spectra, UnknownCodesWriteNothing) {
  const std::vector<float> w = {0.5f, 1.0f};
  for (int code : {0, 7, 8, 9, 10, 13, -1}) {
    std::vector<float> s = {-1.0f, -1.0f};
    float hs = 11, t = 12, alpha = 13, omegaP = 14;
    EXPECT_EQ(run(code, w, s, hs, t, alpha, omegaP), kWspcUnknownCode) << code;
    EXPECT_EQ(s, (std::vector<float>{-1.0f, -1.0f})) << code;
    EXPECT_EQ(hs, 11);
    EXPECT_EQ(t, 12);
    EXPECT_EQ(alpha, 13);
    EXPECT_EQ(omegaP, 14);
  }
}

TEST_F(Spectra, SingleParameterShapesAgainstClosedForms) {
  // Ordinates at a few frequencies against the formulas written out.
  const std::vector<float> w = {0.02f, 0.3f, 0.56f, 0.9f, 2.0f};
  const double hs = 3.0;
  struct Case {
    std::string what;
    int code;
    float t;  // Tz or T1
    double omegaP;
  } cases[] = {
      {"PM", kWspcPiersonMoskowitz, 8.0f, 2 * kPi * 0.71 / 8.0},  // 0.557633
      {"ISSC", kWspcIssc, 8.0f, 2 * kPi / 8.0 / (std::pow(1.25, 0.25) * std::tgamma(0.75))},
  };
  for (const Case& c : cases) {
    std::vector<float> s(w.size());
    float h = static_cast<float>(hs), t = c.t, alpha = 0, omegaP = 0;
    ASSERT_EQ(run(c.code, w, s, h, t, alpha, omegaP), kWspcOk);
    EXPECT_NEAR(omegaP, c.omegaP, 1e-6) << c.what;
    // Both are (5/16) Hs^2 wp^4 w^-5 exp(-1.25 (wp/w)^4).
    for (std::size_t i = 0; i < w.size(); ++i) {
      const double wi = w[i];
      const double expected = wi < 0.1 * (c.code == kWspcIssc ? 2 * kPi / c.t : c.omegaP)
                                  ? 0.0
                                  : 5.0 / 16 * hs * hs * std::pow(c.omegaP, 4) * std::pow(wi, -5) *
                                        std::exp(-1.25 * std::pow(c.omegaP / wi, 4));
      EXPECT_NEAR(s[i], expected, 1e-5 * (1 + expected)) << c.what << " w " << wi;
    }
  }

  // From the wind speed: alpha g^2 w^-5 exp(-1.25 (wp/w)^4).
  std::vector<float> s(w.size());
  float h = 0, t = 0, alpha = 0, omegaP = 0;
  ASSERT_EQ(run(kWspcPiersonMoskowitzWind, w, s, h, t, alpha, omegaP, 1.0f, 10.0f), kWspcOk);
  EXPECT_NEAR(omegaP, 0.877163 * 9.81 / 10.0, 1e-5);
  EXPECT_NEAR(h, 0.2092458 * 100 / 9.81, 1e-5);
  EXPECT_FLOAT_EQ(alpha, 0.0081f);
  const double wp = omegaP;
  EXPECT_NEAR(s[3], 0.0081 * 9.81 * 9.81 * std::pow(0.9, -5) * std::exp(-1.25 * std::pow(wp / 0.9, 4)),
              1e-6);
}

// The normalising integrals by the 60-point Gauss-Legendre rule on
// 0.6 <= x <= 4 plus the closed-form tails above 4, evaluated independently
// in Python. They differ from the integrals over the whole axis by the part
// below 0.6 (1.3e-5 of I0) and, for gamma 3.3, by the rule's error at the
// narrow peak (6e-4).
TEST_F(Spectra, JonswapWithoutPeakEnhancementIsPiersonMoskowitz) {
  const std::vector<float> w = {0.4f, 0.6f, 1.0f};
  std::vector<float> s(w.size());
  float hs = 2.0f, t = 6.0f, alpha = 0, omegaP = 0;
  ASSERT_EQ(run(kWspcJonswap, w, s, hs, t, alpha, omegaP, 1.0f), kWspcOk);
  const double i0 = 0.1999870511, i2 = 0.3963282796;  // 1/5 and sqrt(pi/1.25)/4 analytically
  EXPECT_NEAR(mowspc().i0 / i0, 1.0, 1e-8);
  EXPECT_NEAR(mowspc().i2 / i2, 1.0, 1e-8);
  EXPECT_NEAR(omegaP * 6.0 / 4.4632712, 1.0, 1e-6);  // 2 pi sqrt(I0 / I2)
  // alpha g^2 = (Hs^2/16) wp^4 / I0, times the PM shape.
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double expected = 4.0 / 16 / i0 * std::pow(omegaP, 4) * std::pow(w[i], -5) *
                            std::exp(-1.25 * std::pow(omegaP / w[i], 4));
    EXPECT_NEAR(s[i] / expected, 1.0, 1e-5) << w[i];
  }
}

TEST_F(Spectra, JonswapPeakFrequencyForGamma33) {
  const std::vector<float> w = {1.0f};
  std::vector<float> s(1);
  float hs = 2.0f, t = 8.0f, alpha = 0, omegaP = 0;
  ASSERT_EQ(run(kWspcJonswap, w, s, hs, t, alpha, omegaP, 3.3f), kWspcOk);
  EXPECT_NEAR(mowspc().i0 / 0.3048125173, 1.0, 1e-7);
  EXPECT_NEAR(mowspc().i2 / 0.5044902994, 1.0, 1e-7);
  EXPECT_NEAR(omegaP * 8.0 / 4.8839348, 1.0, 1e-6);
}

TEST_F(Spectra, JonswapIntegralsAreReusedForNearlyEqualShapes) {
  const std::vector<float> w = {1.0f};
  std::vector<float> s(1);
  float hs = 2.0f, t = 8.0f, alpha = 0, omegaP = 0;
  ASSERT_EQ(run(kWspcJonswap, w, s, hs, t, alpha, omegaP, 3.3f), kWspcOk);
  const double computed = mowspc().i0;
  mowspc().i0 = 0.25;  // marks the cached value

  ASSERT_EQ(run(kWspcJonswap, w, s, hs, t, alpha, omegaP, 3.3f + 5e-6f), kWspcOk);
  EXPECT_EQ(mowspc().i0, 0.25);  // within 1e-5: reused
  EXPECT_EQ(mowspc().cachedGamma, 3.3f + 5e-6f);

  ASSERT_EQ(run(kWspcJonswap, w, s, hs, t, alpha, omegaP, 3.3f + 2.5e-5f), kWspcOk);
  EXPECT_NEAR(mowspc().i0, computed, 1e-5);  // recomputed
}

TEST_F(Spectra, TwoPeakComponentsSplitAtTheFullyDevelopedPeriod) {
  const float hs = 4.0f;
  const float tf = 6.6f * std::cbrt(hs);  // 10.477
  MoTwoPeakComponent c1, c2;
  int status = -1;
  struct Case {
    std::string what;
    bool full;
    float tp;
    bool windDominated;
  } cases[] = {
      {"full, just below Tf", true, tf - 0.01f, true},
      {"full, just above Tf", true, tf + 0.01f, false},
      {"simplified, just below Tf", false, tf - 0.01f, true},
      {"simplified, just above Tf", false, tf + 0.01f, false},
  };
  for (const Case& c : cases) {
    if (c.full) {
      MOTWPF(hs, c.tp, 9.81f, c1, c2, status);
    } else {
      MOTWPS(hs, c.tp, 9.81f, c1, c2, status);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(c1.tp, c.tp) << c.what;
    EXPECT_EQ(c2.gamma, 1.0f) << c.what;
    // The component heights always make up Hs.
    EXPECT_NEAR(c1.hs * c1.hs + c2.hs * c2.hs, hs * hs, 1e-4) << c.what;
    if (c.windDominated) {
      EXPECT_NEAR(c2.tp, tf + 2.0f, 1e-4) << c.what;
      EXPECT_NEAR(c1.hs / hs, 1.0, 1e-3) << c.what;  // Rw -> 1 at Tf
    } else {
      EXPECT_NEAR(c1.hs / hs, 1.0, 1e-3) << c.what;  // Rs -> 1 at Tf
      if (!c.full) {
        EXPECT_NEAR(c2.tp, 6.6 * std::cbrt(c2.hs), 1e-4) << c.what;
      }
    }
  }
  // Wind sea of Hs 4 at Tp 8: eps_l = (Tf - 8)/(Tf - 2 sqrt(Hs)),
  // Rw = 0.7 + 0.3 exp(-(eps_l/0.5)^2),
  // gamma1 = 35 (1 + 3.5 e^-Hs) (2 pi Hs1/(g Tp^2))^0.857.
  MOTWPF(hs, 8.0f, 9.81f, c1, c2, status);
  const double tfd = 6.6 * std::cbrt(4.0);
  const double rw = 0.7 + 0.3 * std::exp(-std::pow((tfd - 8) / (tfd - 4) / 0.5, 2));
  EXPECT_NEAR(c1.hs, rw * 4, 1e-5);
  EXPECT_NEAR(c1.gamma, 35 * (1 + 3.5 * std::exp(-4.0)) * std::pow(2 * kPi * rw * 4 / (9.81 * 64), 0.857),
              1e-5);
  // Far above Tf the swell share tends to 0.6.
  MOTWPF(hs, 24.9f, 9.81f, c1, c2, status);
  EXPECT_NEAR(c1.hs / hs, 0.6, 1e-3);
  // G0(N, 4) with N = 0.5 sqrt(Hs) + 3.2 = 4.2: 4 (N/4)^((N-1)/4) / Gamma((N-1)/4).
  EXPECT_NEAR(c1.g0, 4 * std::pow(4.2 / 4, 0.8) / std::tgamma(0.8), 1e-5);
}

TEST_F(Spectra, TwoPeakSpectraCarryTheirSignificantHeightAndPeriod) {
  const std::vector<float> w = grid(0.1f, 4.0f, 201);
  const float hs0 = 4.0f;
  struct Case {
    int code;
    float tp;
    double m0Tolerance;  // relative to Hs^2/16
  } cases[] = {
      {kWspcTorsethaugen, 8.0f, 1e-5},   // wind-dominated, scaled exactly
      {kWspcTorsethaugen, 16.0f, 1e-5},  // swell-dominated
      {kWspcTorsethaugenSimple, 8.0f, 0.03},  // closed-form levels
      {kWspcTorsethaugenSimple, 16.0f, 0.03},
      {kWspcTorsethaugenGrid, 8.0f, 0.03},
      {kWspcTorsethaugenGrid, 16.0f, 0.03},
  };
  for (const Case& c : cases) {
    std::vector<float> s(w.size());
    float hs = hs0, t = -1, alpha = 77, omegaP = static_cast<float>(2 * kPi / c.tp);
    ASSERT_EQ(run(c.code, w, s, hs, t, alpha, omegaP), kWspcOk) << c.code;
    EXPECT_EQ(alpha, 77) << c.code;
    const double m0 = trapezoidMoment(w, s, 0);
    EXPECT_NEAR(m0 / (hs0 * hs0 / 16.0), 1.0, c.m0Tolerance) << c.code << " Tp " << c.tp;
    EXPECT_NEAR(t / zeroUpcrossingPeriod(w, s), 1.0, 1e-4) << c.code << " Tp " << c.tp;
    // The spectral peak lies at the given peak period.
    std::size_t peak = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (s[i] > s[peak]) peak = i;
    }
    EXPECT_NEAR(w[peak], 2 * kPi / c.tp, 0.02) << c.code << " Tp " << c.tp;
  }
}

TEST_F(Spectra, TwoPeakCodesRefuseMoreFrequenciesThanTheirWorkArrays) {
  const std::vector<float> w = grid(0.1f, 4.0f, kWspcMaxFrequencies + 1);
  std::vector<float> s(w.size(), -1.0f);
  float hs = 4, t = -1, alpha = 0, omegaP = 0.6f;
  EXPECT_EQ(run(kWspcTorsethaugen, w, s, hs, t, alpha, omegaP), kWspcTooManyFrequencies);
  EXPECT_EQ(s[0], -1.0f);
  EXPECT_EQ(t, -1);
}

TEST_F(Spectra, NoFrequenciesStillGiveDerivedParameters) {
  const std::vector<float> none;
  std::vector<float> s;
  float hs = 3.0f, t = 8.0f, alpha = 0, omegaP = 0;
  EXPECT_EQ(run(kWspcPiersonMoskowitz, none, s, hs, t, alpha, omegaP), kWspcOk);
  EXPECT_NEAR(omegaP, 0.557633, 1e-6);
  omegaP = 0.6f;
  EXPECT_EQ(run(kWspcTorsethaugen, none, s, hs, t, alpha, omegaP), kWspcOk);
  EXPECT_EQ(t, 0.0f);
}

TEST_F(Spectra, GeneralGammaAndOchiHubble) {
  const std::vector<float> w = grid(0.05f, 12.0f, 4000);
  std::vector<float> s(w.size());
  // L = 5, N = 4 is the Pierson-Moskowitz shape.
  MOGGAM(static_cast<int>(w.size()), w, 2.0f, 9.0f, 5.0f, 4.0f, s);
  EXPECT_NEAR(trapezoidMoment(w, s, 0) / (4.0 / 16), 1.0, 1e-3);
  EXPECT_NEAR(zeroUpcrossingPeriod(w, s) / 9.0, 1.0, 2e-3);

  // One Ochi-Hubble component of shape 1: the PM shape of Hs1 and Tp1.
  float hs = 0, tz = 0;
  MOOCHI(static_cast<int>(w.size()), w, 3.0f, 12.0f, 1.0f, 0.0f, 7.0f, 2.0f, hs, tz, s);
  EXPECT_NEAR(hs / 3.0, 1.0, 1e-3);
  EXPECT_NEAR(tz / zeroUpcrossingPeriod(w, s), 1.0, 1e-4);
  // PM: Tz = Tp sqrt(I0 / I2) / ... = 2 pi / wp * sqrt(0.2 / 0.3963327).
  EXPECT_NEAR(tz / (12.0 * std::sqrt(0.2 / 0.3963327)), 1.0, 3e-3);

  // Two components: the returned Hs is that of the sum.
  MOOCHI(static_cast<int>(w.size()), w, 2.0f, 14.0f, 3.0f, 3.0f, 7.0f, 1.5f, hs, tz, s);
  EXPECT_NEAR(hs / (4 * std::sqrt(trapezoidMoment(w, s, 0))), 1.0, 1e-3);
  EXPECT_NEAR(hs / std::sqrt(2.0 * 2.0 + 3.0 * 3.0), 1.0, 2e-3);
}

TEST_F(Spectra, EquidistantFrequencies) {
  std::vector<float> x(5, -1.0f);
  MOLINS(2.0f, 1.0f, x, 5);
  EXPECT_EQ(x, (std::vector<float>{1.0f, 1.25f, 1.5f, 1.75f, 2.0f}));
  MOLINS(3.0f, 0.5f, x, 2);
  EXPECT_EQ(x[0], 0.5f);
  EXPECT_EQ(x[1], 3.0f);
  std::vector<float> y(2, -1.0f);
  MOLINS(3.0f, 0.5f, y, 0);
  EXPECT_EQ(y, (std::vector<float>{-1.0f, -1.0f}));
  MOLINS(3.0f, 0.5f, y, 1);
  EXPECT_EQ(y[0], 0.5f);
}

}  // namespace
}  // namespace liskavor
