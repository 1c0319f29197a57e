/*
 * Checks how transfer functions are carried onto a frequency grid and how spectral moments are
 * formed from the result. The grid tests run three routines on the same samples, since they share
 * one interpolation and differ in what they multiply it by. Trapezoidal moments are compared with
 * hand-worked sums, and exact moments with a fine numerical integral of the same spectrum. The
 * remaining tests cover refused input, where the status, the cleared results and the captured
 * message lines are checked together.
 */
#include "environment/momom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "environment/molink.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The hook installed in SetUp points into this object, so the link state is reset again in
// TearDown before the object goes away.
class Moments : public ::testing::Test {
 protected:
  void SetUp() override {
    molinkReset();
    molink().capture = [this](const MoLines& l) { messages.push_back(l); };
  }
  void TearDown() override { molinkReset(); }
  std::vector<MoLines> messages;
};

std::vector<float> grid(float first, float step, int n) {
  std::vector<float> w(static_cast<std::size_t>(n));
  // Each point is computed from its index rather than by repeated addition, which keeps rounding
  // errors from building up along the grid.
  for (int i = 0; i < n; ++i) w[i] = first + step * static_cast<float>(i);
  return w;
}

// Transfer samples (0.5, 1), (1.0, 3), (1.5, 2) carried onto grids.
TEST_F(Moments, GridTransferEdgesAndInterpolation) {
  const std::vector<float> w = {0.5f, 1.0f, 1.5f};
  const std::vector<float> h = {1.0f, 3.0f, 2.0f};
  struct Case {
    std::string what;
    std::vector<float> omega;
    std::vector<float> expected;  // interpolated H on the grid
  } cases[] = {
      // 0.2 stays 0; 0.4 is the last point below W(1) and holds H(1).
      {"starts below", grid(0.2f, 0.2f, 10), {0, 1, 1.4f, 2.2f, 3, 2.6f, 2.2f, 0, 0, 0}},
      {"starts inside", grid(0.6f, 0.2f, 5), {1.4f, 2.2f, 3, 2.6f, 2.2f}},
      {"starts on W(1)", grid(0.5f, 0.25f, 5), {1, 2, 3, 2.5f, 2}},
      {"wholly below", grid(0.1f, 0.1f, 4), {0, 0, 0, 0}},
      {"wholly above", grid(1.6f, 0.2f, 3), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::size_t n = c.omega.size();
    std::vector<float> s(n), wt(n);
    // Both factors vary with k, so a routine that paired a transfer value with a neighbour's
    // factor would fail.
    for (std::size_t k = 0; k < n; ++k) {
      s[k] = 0.5f + static_cast<float>(k);
      wt[k] = 2.0f - 0.1f * static_cast<float>(k);
    }
    // The -1 makes sure that grid points outside the samples are actively set to 0 and not just
    // skipped.
    std::vector<float> rg(n, -1.0f), rs(n, -1.0f), rw(n, -1.0f);
    MOINTG(3, static_cast<int>(n), w, h, c.omega, rg);
    MORSPG(3, w, h, static_cast<int>(n), c.omega, s, rs);
    // The three results are H, H squared times s, and H times wt. In the case that starts inside
    // the samples, k = 2 has H = 3, s = 2.5 and wt = 1.8, which gives 3, 22.5 and 5.4.
    MOINTW(3, w, h, static_cast<int>(n), c.omega, wt, rw);
    for (std::size_t k = 0; k < n; ++k) {
      const float e = c.expected[k];
      EXPECT_NEAR(rg[k], e, 1e-5) << c.what << " k " << k;
      EXPECT_NEAR(rs[k], e * e * s[k], 1e-4) << c.what << " k " << k;
      EXPECT_NEAR(rw[k], e * wt[k], 1e-5) << c.what << " k " << k;
    }
  }
}

TEST_F(Moments, GridTransferWithOneSampleFillsOnlyTheStepBelow) {
  const float w[1] = {1.0f};
  const float h[1] = {2.0f};
  const std::vector<float> omega = grid(0.2f, 0.2f, 6);
  std::vector<float> r(6, -1.0f);
  // One sample spans no interval, so nothing can be interpolated. The sample at 1.0 still sets the
  // last grid point below it, 0.8 at index 3, while the point at about 1.0 stays 0.
  MOINTG(1, 6, w, h, omega, r);
  EXPECT_EQ(r, (std::vector<float>{0, 0, 0, 2, 0, 0}));
}

TEST_F(Moments, TrapezoidalMomentsAndTheirQuotients) {
  const float twoPi = 6.2831855f;
  struct Case {
    std::string what;
    std::vector<float> x, f, s;
    float m0, m1, m2, m4, hs, tz, eps;
  } cases[] = {
      // One interval of width 1: m_k = (s1 f1^k + s2 f2^k) / 2.
      {"two points", {1, 2}, {1, 2}, {1, 1}, 1.0f, 1.5f, 2.5f, 8.5f, 4.0f,
       twoPi * std::sqrt(1.0f / 2.5f), std::sqrt(1.0f - 2.5f * 2.5f / 8.5f)},
      {"descending x", {2, 1}, {1, 2}, {1, 1}, 1.0f, 1.5f, 2.5f, 8.5f, 4.0f,
       twoPi * std::sqrt(1.0f / 2.5f), std::sqrt(1.0f - 2.5f * 2.5f / 8.5f)},
      {"one point", {1}, {1}, {3}, 0, 0, 0, 0, 0, 0, 0},
      // m2 = m4 = 0 with m0 > 0: no statistics, m0 still returned.
      {"zero frequency", {0, 2}, {0, 0}, {1, 1}, 2.0f, 0, 0, 0, 0, 0, 0},
      // m2 = 0 with m4 > 0: the period's quotient is undefined.
      {"zero m2", {0, 2}, {1, 2}, {-4, 1}, -3.0f, -2.0f, 0.0f, 12.0f, 0, 0, 1.0f},
      // m0 = 0 with m2 > 0: period 0, bandwidth's quotient undefined.
      {"zero m0", {0, 2}, {1, 2}, {-1, 1}, 0.0f, 1.0f, 3.0f, 15.0f, 0, 0, 0},
  };
  // For the two points, m0 = (1+1)/2, m1 = (1+2)/2, m2 = (1+4)/2 and m4 = (1+16)/2. Then hs = 4
  // sqrt(m0) = 4, and eps = sqrt(1 - 6.25/8.5) = 0.514. Descending x must give the same, so
  // interval widths count by size, not sign. Negative ordinates are used to make a single moment
  // vanish: with s = -4 and 1 at frequencies 1 and 2 over a width of 2, m2 = -4 + 4 = 0.
  for (const Case& c : cases) {
    float m0, m1, m2, m4, hs, tz, eps;
    MOMOMS(static_cast<int>(c.x.size()), c.x, c.f, c.s, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_FLOAT_EQ(m0, c.m0) << c.what;
    EXPECT_FLOAT_EQ(m1, c.m1) << c.what;
    EXPECT_FLOAT_EQ(m2, c.m2) << c.what;
    EXPECT_FLOAT_EQ(m4, c.m4) << c.what;
    EXPECT_FLOAT_EQ(hs, c.hs) << c.what;
    EXPECT_FLOAT_EQ(tz, c.tz) << c.what;
    EXPECT_NEAR(eps, c.eps, 1e-6) << c.what;
  }
}

TEST_F(Moments, BandwidthOfANarrowSpectrumNeverTurnsNegative) {
  // All energy at one frequency: m2^2 = m0 m4 up to rounding.
  const float x[2] = {0, 1};
  const float f[2] = {3, 3};
  const float s[2] = {0.7f, 0.7f};
  float m0, m1, m2, m4, hs, tz, eps;
  MOMOMS(2, x, f, s, m0, m1, m2, m4, hs, tz, eps);
  // Rounding can push 1 - m2^2/(m0 m4) slightly below zero, and its square root would then be NaN,
  // which fails this comparison too. The upper bound is loose because the root enlarges the error:
  // 1e-7 becomes about 3e-4.
  EXPECT_GE(eps, 0.0f);
  EXPECT_LT(eps, 1e-3f);
}

// Exact moments of T * S for the gamma spectrum, T linear between nodes,
// from 0 at zero frequency, decaying as (w_last/omega)^N above; the
// reference is a fine trapezoid of the closed-form integrand.
TEST_F(Moments, ExactMomentsOfALinearTransferQuantity) {
  const float hs = 3.0f, tz = 6.0f, l = 5.0f, n = 4.0f;
  const std::vector<float> w = grid(0.3f, 0.1f, 30);  // 0.3 .. 3.2
  std::vector<float> t(w.size());
  // A straight line through the origin is reproduced without error by linear interpolation and by
  // the rise from zero frequency, so any difference from the reference comes from the integration
  // or the tail.
  for (std::size_t j = 0; j < w.size(); ++j) t[j] = 2.0f * w[j];  // T = 2 omega
  float m[3];
  int status = -9;
  MOSMOM(static_cast<int>(w.size()), w, t, hs, tz, l, n, m, status);
  ASSERT_EQ(status, kMomOk);

  // The spectrum is a x^-l exp(-b x^-n). The factors a and b follow from requiring m0 = hs^2/16
  // and m2/m0 = wz^2, with g1 and g3 the gamma functions that appear in m0 and m2. For l = 5 and n
  // = 4, g1 = 1 and g3 = sqrt(pi), so b = wz^4/pi = 0.383.
  const double wz = 2 * kPi / tz;
  const double g1 = std::tgamma((l - 1) / n), g3 = std::tgamma((l - 3) / n);
  const double a = hs * hs / 16.0 * n * std::pow(wz, l - 1) * std::pow(g1, (l - 3) / 2) /
                   std::pow(g3, (l - 1) / 2);
  const double b = std::pow(wz, n) * std::pow(g1 / g3, n / 2);
  const double wn = w.back();
  double ref[3] = {0, 0, 0};
  // The integral cannot start at 0, where the power is infinite and the exponential zero. At 1e-3
  // the exponential has already vanished. Above 80 the integrand falls at least as fast as x^-7,
  // so the rest is negligible.
  const double lo = 1e-3, hi = 80.0;
  const int steps = 800000;
  const double dx = (hi - lo) / steps;
  for (int i = 0; i <= steps; ++i) {
    const double x = lo + i * dx;
    // Above the last node, 3.2, the transfer decays from 6.4 with power n: at twice that frequency
    // it is 6.4/16 = 0.4.
    const double tx = x <= wn ? 2.0 * x : 2.0 * wn * std::pow(wn / x, n);
    const double f = tx * a * std::pow(x, -l) * std::exp(-b * std::pow(x, -n));
    const double weight = (i == 0 || i == steps) ? 0.5 * dx : dx;
    for (int k = 0; k < 3; ++k) ref[k] += weight * f * std::pow(x, k);
  }
  // The ratio is compared rather than the difference, so the three moments are held to the same
  // relative accuracy.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k] / ref[k], 1.0, 1e-5) << "m" << k;
}

TEST_F(Moments, ExactMomentsScaleWithHsSquaredAndVanishWithT) {
  const std::vector<float> w = grid(0.2f, 0.05f, 60);
  std::vector<float> t(w.size(), 1.0f);
  float m1[3], m2[3];
  int status = -9;
  MOSMOM(60, w, t, 1.5f, 7.0f, 5.0f, 4.0f, m1, status);
  ASSERT_EQ(status, kMomOk);  // 60 nodes: at the limit, accepted
  MOSMOM(60, w, t, 3.0f, 7.0f, 5.0f, 4.0f, m2, status);
  // The height enters the spectrum squared, so going from 1.5 to 3.0 multiplies each moment by 4.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(m2[k] / m1[k], 4.0, 1e-5) << k;

  std::vector<float> zero(w.size(), 0.0f);
  MOSMOM(60, w, zero, 3.0f, 7.0f, 5.0f, 4.0f, m2, status);
  // A transfer function of zeros is valid input. Its zero moments come with kMomOk, which
  // separates them from the zeros returned on refusal.
  EXPECT_EQ(status, kMomOk);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m2[k], 0.0f) << k;
  EXPECT_TRUE(messages.empty());
}

TEST_F(Moments, ExactMomentsRefuseInputWithoutMoments) {
  const std::vector<float> w = {0.5f, 1.0f, 1.5f};
  const std::vector<float> t = {1.0f, 1.0f, 1.0f};
  const std::vector<float> unordered = {0.5f, 1.5f, 1.0f};
  const std::vector<float> zeroFirst = {0.0f, 1.0f, 1.5f};
  struct Case {
    std::string what;
    std::vector<float> w;
    float tz, l, n;
  } cases[] = {
      {"L = 3", w, 7.0f, 3.0f, 4.0f},
      {"N = 0", w, 7.0f, 5.0f, 0.0f},
      {"Tz = 0", w, 0.0f, 5.0f, 4.0f},
      {"unordered nodes", unordered, 7.0f, 5.0f, 4.0f},
      {"node at zero frequency", zeroFirst, 7.0f, 5.0f, 4.0f},
  };
  // L = 3 puts the gamma function of (L-3)/N at its pole, N = 0 divides by zero, and Tz = 0 makes
  // the frequency 2 pi/Tz infinite. The nodes must also ascend and lie above zero. Refusal clears
  // the three moments and stays silent, so a caller learns of it from the status alone.
  for (const Case& c : cases) {
    float m[3] = {-1, -1, -1};
    int status = -9;
    MOSMOM(3, c.w, t, 2.0f, c.tz, c.l, c.n, m, status);
    EXPECT_EQ(status, kMomInvalidInput) << c.what;
    for (float v : m) EXPECT_EQ(v, 0.0f) << c.what;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Moments, ExactMomentsRefuseMoreThanSixtyNodes) {
  const std::vector<float> w = grid(0.2f, 0.05f, 61);
  const std::vector<float> t(61, 1.0f);
  float m[3] = {-1, -1, -1};
  int status = 0;
  MOSMOM(61, w, t, 2.0f, 7.0f, 5.0f, 4.0f, m, status);
  // One node over the limit accepted in the scaling test. Unlike invalid input, this refusal has
  // its own status and also emits a message, whose text names GAMMAF although the call was made to
  // MOSMOM.
  EXPECT_EQ(status, kMomLimitExceeded);
  for (float v : m) EXPECT_EQ(v, 0.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].unit, kMoMessageModule);
  EXPECT_EQ(messages[0].lines,
            (std::vector<std::string>{" TO MANY FREQUENCIES  61", " WHILE ARRAY LIMITATION IS  60",
                                      " REMEDY : CHANGE MXOMG IN GAMMAF"}));
}

TEST_F(Moments, TableRoutinesRefuseTheirLimitsWithTheirLines) {
  // The nodes are all equal and the tables below are empty, as these calls are meant to be refused
  // on their counts and orders, not on their data.
  const std::vector<double> nodes(kMxOmg + 2, 1.0);
  MoGammaTail gt{}, gu{};
  MoGammaNodes gw{};
  MoCoefTable coef{};
  double xm = 0.0;
  struct Case {
    std::string what;
    // The callables hold references to the locals above, so they may run only while this test is
    // active.
    std::function<void(int&)> call;
    std::vector<std::string> lines;
  } cases[] = {
      {"GAMMAF moments", [&](int& st) { GAMMAF(3, 10, 1, 5, 4, nodes, 1, gt, gu, gw, st); },
       {" TO HIGH ORDER OF SPECTRAL MOMENTS  3", " WHILE  ARRAY  LIMITATION  IS  2",
        " REMEDY : CHANGE MXMOMT IN GAMMAF"}},
      {"GAMMAF order", [&](int& st) { GAMMAF(2, 10, 4, 5, 4, nodes, 1, gt, gu, gw, st); },
       {" TO HIGH ORDER OF INTERPOLATION  4", " WHILE   ARRAY   LIMITATION  IS  3",
        " REMEDY : CHANGE MXPOL IN GAMMAF"}},
      {"INTP frequencies", [&](int& st) { INTP(4, 1, 61, nodes, nodes, coef, st); },
       {" TO MANY FREQUENCIES  61", " WHILE ARRAY LIMITATION IS  60",
        " REMEDY : CHANGE MXOMG IN INTP"}},
      {"INTP order 4", [&](int& st) { INTP(4, 4, 10, nodes, nodes, coef, st); },
       {" TO HIGH ORDER OF INTERPOLATION  4", " WHILE   ARRAY   LIMITATION  IS  3",
        " REMEDY : CHANGE MXPOL IN INTP"}},
      {"INTP order 0", [&](int& st) { INTP(4, 0, 10, nodes, nodes, coef, st); },
       {" ORDER OF INTERPOLATION  0", " <= 0 has no meaning "}},
      {"INTP order 3", [&](int& st) { INTP(4, 3, 10, nodes, nodes, coef, st); },
       {" QUBIC SPLINES IS NOT INCLUDED"}},
      {"SPCLL order", [&](int& st) { SPCLL(xm, 3, 2, 5, 4, 1, 10, 1, 1, coef, gt, gu, gw, st); },
       {" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED", " REQUESTED SPECTRAL MOMENT IS  3"}},
      {"SPCLL negative", [&](int& st) { SPCLL(xm, -1, 2, 5, 4, 1, 10, 1, 1, coef, gt, gu, gw, st); },
       {" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED", " REQUESTED SPECTRAL MOMENT IS -1"}},
      {"SPCLL frequencies", [&](int& st) { SPCLL(xm, 0, 2, 5, 4, 1, 61, 1, 1, coef, gt, gu, gw, st); },
       {" TO MANY FREQUENCIES  61", " WHILE ARRAY LIMITATION IS  60",
        " REMEDY : CHANGE MXOMG IN SPCLL"}},
      {"SPCLL order 4", [&](int& st) { SPCLL(xm, 0, 2, 5, 4, 4, 10, 1, 1, coef, gt, gu, gw, st); },
       {" TO HIGH ORDER OF INTERPOLATION  4", " WHILE   ARRAY   LIMITATION  IS  3",
        " REMEDY : CHANGE MXPOL IN SPCLL"}},
  };
  // For INTP, order 4 exceeds the array limit of 3, order 3 fits the arrays but is refused because
  // cubic splines are not included, and order 0 has no meaning. The three share one status and can
  // be told apart only by their lines.
  for (const Case& c : cases) {
    // Clearing first lets the size check below prove that this one call emitted exactly one
    // message.
    messages.clear();
    int status = 0;
    c.call(status);
    EXPECT_EQ(status, kMomLimitExceeded) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].lines, c.lines) << c.what;
  }
}

}  // namespace
}  // namespace liskavor
