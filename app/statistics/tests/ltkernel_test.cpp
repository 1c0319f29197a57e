// The long-term kernels against closed forms: Rayleigh and Weibull
// exceedances, an exact Weibull recovered by the fit, the level-grid
// adjustment on a Rayleigh table, values at return periods, table lookup,
// levels of a mixture of Rayleigh distributions and of the mixture over
// directions, and the Nordenstrom cell masses of a one-component model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/statistics/ltkernel.h"
#include "app/statistics/tests/longterm_fixture.h"

namespace liskavor {
namespace {

using LtKernelTest = LongTermTest;

TEST_F(LtKernelTest, ReferenceValueOfEachKind) {
  // L = 65 makes B = 10.
  const float rho = 1025.0f, g = 9.81f, l = 65.0f;
  struct Case {
    const char* name;
    const char* type;
    int kind;
    double s;
  };
  const Case cases[] = {
      {"HEAVE", "RIGID-MOTION", 2, 1.0},
      {"PITCH", "RIGID-MOTION", 1, 65.0},
      {"D1", "RES-VAR-DISP", 1, 65.0},
      {"V1", "RES-VAR-VELOCITY", 4, std::sqrt(65.0 * 9.81)},
      {"A1", "RES-VAR-ACCEL", 5, 9.81},
      {"C1", "RES-VAR-COMB", 3, 1.0},
      {"G1", "GENERAL-RESPONSE", 3, 1.0},
      {"FORCE3", "EXCITATION-FORCE", 6, 1025.0 * 10 * 65 * 65},
      {"FORCE4", "EXCITATION-FORCE", 7, 1025.0 * 10 * 65 * 65 * 65},
      {"SECT2", "SECTIONAL-FORCE", 6, 1025.0 * 10 * 65 * 65},
      {"P1", "PANEL-PRESSURE", 8, 65.0},
      {"W1", "SEA-SURFACE-ELEV", 9, 65.0},
  };
  for (const Case& c : cases) {
    int kind = -7;
    float f = -7.0f;
    RSPSCL(c.name, c.type, rho, g, l, kind, f);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_NEAR(f, 65.0 / c.s, 1e-6 * 65.0 / c.s) << c.name;
    EXPECT_NEAR(ltReferenceValue(kind, rho, g, l), c.s, 1e-6 * c.s) << c.name;
  }
  int kind = -7;
  float f = -7.0f;
  RSPSCL("X", "MEAN-DRIFT-FORCE", rho, g, l, kind, f);
  EXPECT_EQ(kind, -7);
  EXPECT_EQ(f, -7.0f);
}

TEST_F(LtKernelTest, RayleighAndWeibullExceedances) {
  const std::array<float, 3> par = {2.0f, 8.0f, 0.0f};
  EXPECT_EQ(CDFSTD(0.0f, par), 1.0f);
  EXPECT_NEAR(CDFSTD(2.0f, par), std::exp(-1.0), 1e-7);
  EXPECT_EQ(CDFSTD(20.0f, par), 0.0f);  // z = 100 > 85
  EXPECT_EQ(CDFSTD(-1.0f, par), -1.0f);
  EXPECT_EQ(CDFSTD(1.0f, std::array<float, 3>{0.0f, 8.0f, 0.0f}), -2.0f);
  const std::string m = messages();
  EXPECT_NE(m.find("ERROR INPUT TO S/R CDFSTD, X ="), std::string::npos) << m;
  EXPECT_NE(m.find("ERROR INPUT TO S/R CDFSTD, PARSTD(1) ="), std::string::npos) << m;

  const LtDstpar w = {2.0f, 1.5f, 0.0f, 0.0f};
  EXPECT_EQ(CDFLTD(0.0f, w), 1.0f);
  EXPECT_NEAR(CDFLTD(3.0f, w), std::exp(-std::pow(1.5, 1.5)), 1e-7);
  EXPECT_EQ(CDFLTD(80.0f, w), 0.0f);  // z = 253 > 87
  EXPECT_EQ(CDFLTD(1.0f, LtDstpar{0.0f, 1.5f, 0.0f, 0.0f}), 0.0f);
  EXPECT_NE(messages().find("WEIBULL SCALE PARAMETER"), std::string::npos);
}

TEST_F(LtKernelTest, FitRecoversAnExactWeibull) {
  std::vector<float> x(10);
  std::vector<double> q(10);
  for (int i = 0; i < 10; ++i) {
    x[i] = 0.5f * static_cast<float>(i + 1);
    q[i] = std::exp(-std::pow(x[i] / 2.0, 1.5));
  }
  LtDstpar p{};
  int status = 9;
  FITLTD(x, q, 10, 0.0f, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(p[0], 2.0, 1e-5);
  EXPECT_NEAR(p[1], 1.5, 1e-5);
  EXPECT_NEAR(p[2], 0.0, 1e-5);
  EXPECT_EQ(p[3], 0.0f);
  EXPECT_EQ(messages(), "");

  // Two usable levels: the dummy distribution and the warning with the
  // count; it is no fit of the levels.
  FITLTD(std::vector<float>{1.0f, 2.0f}, std::vector<double>{0.5, 0.1}, 2, 0.0f, p, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(p, (LtDstpar{1.0f, 1.0f, 0.0f, 0.0f}));
  const std::string m = messages();
  EXPECT_NE(m.find("POINTS TO FIT DISTRIBUTION, NRSPXX =   2"), std::string::npos) << m;

  // A level with zero exceedance is reported and left out; the fit of the
  // others is refused with it.
  x.push_back(50.0f);
  q.push_back(0.0);
  FITLTD(x, q, 11, 0.0f, p, status);
  EXPECT_EQ(status, -1);
  EXPECT_NEAR(p[1], 1.5, 1e-4);
  EXPECT_NE(messages().find("QLONG(  11 )"), std::string::npos);
}

// Points on a Weibull line leave no residual: where the residual sum of
// squares comes out below 0 by rounding, the deviation is 0, never
// negative. The table holds exact Weibulls of which some round so.
TEST_F(LtKernelTest, AResidualDeviationIsNeverNegative) {
  int rounded = 0;
  for (float a : {0.3f, 1.0f, 1.239f, 2.0f, 7.5f}) {
    for (float b : {0.8f, 1.5f, 1.891f, 2.0f, 3.1f}) {
      std::vector<float> x(10);
      std::vector<double> q(10), lx(10), ly(10), w(10);
      for (int i = 0; i < 10; ++i) {
        x[i] = a * 0.7f * static_cast<float>(i + 1);
        q[i] = std::exp(-std::pow(static_cast<double>(x[i]) / a, static_cast<double>(b)));
        lx[i] = std::log(static_cast<double>(x[i]));
        ly[i] = std::log(-std::log(q[i]));
        w[i] = (i + 1.0) * (i + 1.0) / 385.0;
      }
      double slope = 0, intercept = 0, r = 0;
      int flag = 0;
      LSFIT(lx, ly, w, 1, 10, slope, intercept, r, flag);
      if (flag == 2) ++rounded;
      LtDstpar p{};
      int status = 9;
      FITLTD(x, q, 10, 0.0f, p, status);
      EXPECT_EQ(status, 0);
      EXPECT_GE(p[2], 0.0f) << a << " " << b;
      EXPECT_LT(p[2], 1e-6f) << a << " " << b;
    }
  }
  EXPECT_GT(rounded, 0) << "no case of the table rounds below 0";
}

TEST_F(LtKernelTest, LeastSquaresOnAWeightedLine) {
  // y = 1 + 2 x with a point off the line; weighted sums worked by hand:
  // points (0,1) (1,3) (2,6) weights 1 1 2.
  const std::vector<double> x = {0, 1, 2}, y = {1, 3, 6}, w = {1, 1, 2};
  double b = 0, a = 0, r = 0;
  int flag = -1;
  LSFIT(x, y, w, 1, 3, b, a, r, flag);
  // Sw 4, Sx 5, Sxx 9, Sxy 27, Sy 16, Syy 82: D = 11.
  EXPECT_NEAR(b, (4.0 * 27 - 5.0 * 16) / 11.0, 1e-12);
  EXPECT_NEAR(a, (9.0 * 16 - 5.0 * 27) / 11.0, 1e-12);
  EXPECT_NEAR(r, std::sqrt((82.0 - b * 27 - a * 16) / 4.0), 1e-12);
  EXPECT_EQ(flag, 0);
  LSFIT(std::vector<double>{1, 1}, std::vector<double>{1, 2}, std::vector<double>{1, 1}, 1, 2, b, a, r, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_NE(messages().find("TO NEAR-ZERO DIVISOR"), std::string::npos);
}

TEST_F(LtKernelTest, LevelGridIsAdjustedTowardsTheTargetExceedance) {
  // A Rayleigh table of scale 1 on levels up to 6 (Q(6) = e^-36), bounds
  // 1e-12 .. 1e-10: the top level moves to sqrt(-ln 5.05e-11), exact on
  // the ln-ln scale.
  const auto table = [](float top, std::vector<float>& x, std::vector<double>& q) {
    x.resize(10);
    q.resize(10);
    for (int i = 0; i < 10; ++i) {
      x[i] = top * static_cast<float>(i + 1) / 10.0f;
      q[i] = std::exp(-static_cast<double>(x[i]) * x[i]);
    }
  };
  std::vector<float> x;
  std::vector<double> q;
  struct Case {
    float top;
    int flag;
    double newTop;
  };
  const double target = std::sqrt(-std::log(5.05e-11));
  for (const Case& c : {Case{6.0f, -1, target}, Case{static_cast<float>(target), 0, target}, Case{3.0f, -1, 4.5}}) {
    table(c.top, x, q);
    float fac = 2.0f;
    int flag = 9, status = 9;
    CHCKPR(x, q, 10, 0.0f, 1e-12, 1e-10, fac, flag, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(flag, c.flag) << c.top;
    EXPECT_NEAR(fac / 2.0f * c.top, c.newTop, 1e-4 * c.newTop) << c.top;
  }
  // No legal pair: every exceedance is 1.
  std::vector<double> ones(10, 1.0);
  float fac = 3.0f;
  int flag = 0, status = 0;
  CHCKPR(x, ones, 10, 0.0f, 1e-12, 1e-10, fac, flag, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(fac, 1.0f);
  EXPECT_NE(messages().find("OF RESPONSE AND PROBABILITY FOUND IN INPUT"), std::string::npos);
}

TEST_F(LtKernelTest, ValuesAtProbabilitiesAndReturnPeriods) {
  const std::vector<LtDstpar> dst = {{2.0f, 1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
  const std::vector<float> tmean = {8.0f, 0.0f};
  const std::vector<int> sw = {1, 1};
  std::vector<float> values(20, -1.0f);
  int status = 9;
  GETRSP(dst, tmean, 2, std::vector<float>{100.0f, 1.0f}, 2, 2, sw, 3.0f, values, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(values[0], 2.0 * 3.0 * std::pow(-std::log(8.0 / 3.1536e9), 1.0 / 1.5), 1e-4);
  EXPECT_NEAR(values[1], 2.0 * 3.0 * std::pow(-std::log(8.0 / 3.1536e7), 1.0 / 1.5), 1e-4);
  EXPECT_EQ(values[10], 0.0f);  // no distribution
  GETRSP(dst, tmean, 1, std::vector<float>{static_cast<float>(-2.302585 * 4)}, 1, 1, sw, 1.0f, values, status);
  EXPECT_NEAR(values[0], 2.0 * std::pow(4 * std::log(10.0), 1.0 / 1.5), 1e-4);
  GETRSP(dst, tmean, 1, std::vector<float>{1.0f}, 1, 3, sw, 1.0f, values, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("ERROR INPUT TO ROUTINE GETRSP ISWXR=   3"), std::string::npos);
}

TEST(LtTableLookup, InterpolatesAndExtrapolates) {
  const std::vector<float> x = {1.0f, 2.0f, 4.0f}, y = {10.0f, 20.0f, 60.0f};
  struct Case {
    float t, value;
  };
  const Case cases[] = {{2.0f, 20.0f}, {1.5f, 15.0f}, {3.0f, 40.0f}, {3.5f, 50.0f},
                        {0.0f, 0.0f},  {5.0f, 80.0f}, {1.2f, 12.0f}};
  for (const Case& c : cases) {
    std::vector<float> out(1, -1.0f);
    int status = 9;
    TABLKP(x, y, 3, std::vector<float>{c.t}, out, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(out[0], c.value, 1e-5) << c.t;
  }
}

// The level of a mixture of Rayleigh distributions is found on its
// exceedance itself: one cell's is s sqrt(-ln Q) at any depth a double
// holds; a mixture whose total counts a cell of scale 0 (Q(0+) = 1/2) has
// the level 0 where it never exceeds Q above 0 and s sqrt(ln(1 / 2Q))
// below; no level at Q >= 1 or without cells. A rare cell of a far wider
// scale bounds the level from above far off, yet the level lies among the
// narrow cells (the references solved in 40 digits).
TEST(LtMixture, TheLevelIsThatOfTheExceedance) {
  struct Case {
    const char* name;
    LtMixture m;
    double lnq, level;
  };
  const double ln10 = std::log(10.0);
  const LtMixture one{{1.0}, {2.0}, 1.0};
  const LtMixture half{{1.0}, {2.0}, 2.0};
  const std::vector<Case> cases = {
      {"one cell at 1E-1", one, -ln10, 2.0 * std::sqrt(ln10)},
      {"one cell at 1E-307", one, -307 * ln10, 2.0 * std::sqrt(307 * ln10)},
      {"half at 1/4", half, std::log(0.25), 2.0 * std::sqrt(std::log(2.0))},
      {"half at 1E-200", half, -200 * ln10, 2.0 * std::sqrt(200 * ln10 - std::log(2.0))},
      {"half above its top", half, std::log(0.6), 0.0},
      {"Q = 1", one, 0.0, 0.0},
      {"Q > 1", one, 0.5, 0.0},
      {"no cells", LtMixture{{}, {}, 1.0}, -ln10, 0.0},
      {"1 in 500 wider by 1E3 at 1E-1", LtMixture{{0.998, 0.002}, {1.0, 1000.0}, 1.0}, -ln10, 1.5234125345020545811},
      {"1 in 500 wider by 1E3 at 1E-2", LtMixture{{0.998, 0.002}, {1.0, 1000.0}, 1.0}, -2 * ln10,
       2.1968865532971054172},
      {"1 in 20 wider by 1E4 at 1E-1", LtMixture{{0.95, 0.05}, {1.0, 1e4}, 1.0}, -ln10, 1.7159367557465665053},
  };
  for (const Case& c : cases) EXPECT_NEAR(ltMixtureLevel(c.m, c.lnq), c.level, 1e-12 * (1.0 + c.level)) << c.name;
}

// The row over all directions is the mixture of the directions' cells,
// each weighted by its direction's probability: at the levels it gives,
// sum p_d sum w_c exp(-(x/s_c)^2) / sum p_d total_d is the exceedance
// asked for (10^-k, or T / (Y 31536000) with T = 1 / sum p_d total_d). A
// direction without a mean period adds nothing; an exponent or period of 0
// gets 0.
TEST(LtMixture, AllDirectionsAreTheMixtureOfTheirCells) {
  const std::vector<LtMixture> dirs = {{{0.5, 0.5}, {1.0, 2.0}, 1.0}, {{0.25}, {10.0}, 0.5}, {{1.0}, {100.0}, 1.0}};
  const std::vector<float> tmean = {1.0f, 2.0f, 0.0f}, prb = {0.7f, 0.3f, 0.5f};
  const std::vector<float> exponents = {2.0f, 40.0f, 0.0f}, periods = {1.0f, 100.0f, 0.0f};
  std::vector<float> values(6, -1.0f);
  float tall = 0.0f;
  ALLTAB(dirs, tmean, prb, 3, 3.0f, exponents, periods, values, tall);
  const double total = 0.7 * 1.0 + 0.3 * 0.5;
  EXPECT_NEAR(tall, 1.0 / total, 1e-6);
  const auto lnq = [&](double x) {
    const double q = 0.7 * (0.5 * std::exp(-x * x) + 0.5 * std::exp(-x * x / 4.0)) + 0.3 * 0.25 * std::exp(-x * x / 100.0);
    return std::log(q / total);
  };
  const std::vector<double> expected = {-2 * std::log(10.0), -40 * std::log(10.0), 0.0,
                                        std::log(tall / 31536000.0), std::log(tall / 3153600000.0), 0.0};
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (expected[k] == 0.0) {
      EXPECT_EQ(values[k], 0.0f) << k;
      continue;
    }
    ASSERT_GT(values[k], 0.0f) << k;
    // The level is stored times S = 3, as a real: ln Q moves by about
    // 2 |ln Q| times its relative rounding.
    EXPECT_NEAR(lnq(values[k] / 3.0), expected[k], 1e-6 * std::fabs(expected[k])) << k;
  }
}

TEST_F(LtKernelTest, CombinationOfEqualDirectionsKeepsTheirDistribution) {
  const std::vector<LtDstpar> dst = {{2.0f, 1.5f, 0.0f, 0.0f}, {2.0f, 1.5f, 0.0f, 0.0f}, {5.0f, 1.0f, 0.0f, 0.0f}};
  const std::vector<float> tmean = {6.0f, 10.0f, 0.0f}, prb = {0.25f, 0.75f, 0.5f};
  LtDstpar all{};
  float tall = 0.0f;
  int status = 9;
  ALLFIT(dst, tmean, prb, 3, 8.0f, 10, all, tall, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(tall, 1.0 / (0.25 / 6.0 + 0.75 / 10.0), 1e-5);
  EXPECT_NEAR(all[0], 2.0, 1e-4);
  EXPECT_NEAR(all[1], 1.5, 1e-4);

  // Levels up to an exceedance of 1E-300, far below what a real holds:
  // the same distribution, fitted without a refused level.
  const float xtop = static_cast<float>(2.0 * std::pow(300.0 * std::log(10.0), 1.0 / 1.5));
  ALLFIT(dst, tmean, prb, 3, xtop, 10, all, tall, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(all[0], 2.0, 1e-4);
  EXPECT_NEAR(all[1], 1.5, 1e-4);
  EXPECT_EQ(messages().find("FITLTD"), std::string::npos);
}

TEST_F(LtKernelTest, NordenstromCellMasses) {
  // One component of weight 1 in one Tz class, the height transform the
  // identity: class j gets exp(-(j-1)) - exp(-j) while its midpoint lies
  // under the class's height limit 2.2 L (L = 1).
  EnvWrk env;
  EnvDirection& e = env.dir(1);
  e.ncomp = 1;
  e.ntzcls = 1;
  e.nhscls = 3;
  e.ncell = 3;
  e.hsmax = 3.0f;
  e.hvscal = 1.0f;
  e.hvexpo = 1.0f;
  e.ncmptb[0] = {1.0f, 0.0f, 1.0f, 1.0f};
  e.norprb[0] = 1.0f;
  e.norcls[0] = 2.2f;
  LtSeaCache cache;
  EXPECT_NEAR(PRSEAS(cache, e, 1, 1, 1.0f), 1.0 - std::exp(-1.0), 1e-6);
  EXPECT_NEAR(PRSEAS(cache, e, 1, 2, 1.0f), std::exp(-1.0) - std::exp(-2.0), 1e-6);
  EXPECT_EQ(PRSEAS(cache, e, 1, 3, 1.0f), 0.0f);  // midpoint 2.5 above 2.2
  EXPECT_NE(messages().find("is low: DPRSUM ="), std::string::npos);
}

}  // namespace
}  // namespace liskavor
