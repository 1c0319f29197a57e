/*
 * Checks the Gauss rules that GAUSSQ computes by integrating functions whose integrals are known
 * in closed form. A helper sizes the arrays, calls GAUSSQ and returns nodes and weights, and a
 * second one sums weight times function value. A plain rule of n nodes is tested up to degree 2n -
 * 1, and a rule with fixed end points up to one degree less for each fixed point. The remaining
 * checks cover node order, known nodes and weights, and the refusal of arrays that are too short.
 */
#include "numerics/quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "numerics/tests/capture.h"

namespace liskavor {
namespace {

// Nodes t and weights w, paired by index and of equal length.
struct Rule {
  std::vector<double> t, w;
};

// kpts is the number of nodes held fixed, taken from endpts; the defaults fix none. alpha and beta
// matter to the Laguerre and Jacobi cases below, and the other tests leave them at 0.
Rule rule(int kind, int n, double alpha = 0.0, double beta = 0.0, int kpts = 0,
          std::vector<double> endpts = {0.0, 0.0}) {
  Rule r{std::vector<double>(n), std::vector<double>(n)};
  std::vector<double> work(n);
  GAUSSQ(kind, n, alpha, beta, kpts, endpts, work, r.t, r.w);
  return r;
}

// f must not include the weight function, which is already in r.w. For Laguerre, f(x) = 1 gives
// the integral of the weight itself.
double integrate(const Rule& r, const std::function<double(double)>& f) {
  double sum = 0.0;
  for (std::size_t i = 0; i < r.t.size(); ++i) sum += r.w[i] * f(r.t[i]);
  return sum;
}

bool hasNode(const Rule& r, double x) {
  for (double t : r.t)
    if (std::fabs(t - x) < 1e-13) return true;
  return false;
}

TEST(GaussRules, LegendreSmallRules) {
  NmReportCapture capture;
  const Rule one = rule(kGaussLegendre, 1);
  EXPECT_NEAR(one.t[0], 0.0, 1e-16);
  // The single weight is the length of the interval from -1 to 1.
  EXPECT_NEAR(one.w[0], 2.0, 1e-15);

  const Rule two = rule(kGaussLegendre, 2);
  // Nodes come in ascending order, so the negative one is first.
  EXPECT_NEAR(two.t[0], -1.0 / std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(two.t[1], 1.0 / std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(two.w[0], 1.0, 1e-15);
  EXPECT_NEAR(two.w[1], 1.0, 1e-15);

  // A kind outside 2 to 6 is Legendre too.
  const Rule other = rule(9, 2);
  EXPECT_NEAR(other.t[1], 1.0 / std::sqrt(3.0), 1e-15);
}

TEST(GaussRules, SixtyPointLegendreOfTheSpectrum) {
  NmReportCapture capture;
  const Rule r = rule(kGaussLegendre, 60);
  double sum = 0.0;
  for (double w : r.w) sum += w;
  EXPECT_NEAR(sum, 2.0, 1e-14);
  // With 60 nodes the rule is exact to degree 119. 118 is the highest even degree within that and
  // has the integral 2/119; 119 is odd and must cancel to 0.
  EXPECT_NEAR(integrate(r, [](double x) { return std::pow(x, 118); }), 2.0 / 119.0, 1e-15);
  EXPECT_NEAR(integrate(r, [](double x) { return std::pow(x, 119); }), 0.0, 1e-15);
  EXPECT_NEAR(integrate(r, [](double x) { return std::exp(x); }), std::exp(1.0) - std::exp(-1.0), 1e-14);
  // Strictly ascending, which also rules out a repeated node.
  for (std::size_t i = 1; i < r.t.size(); ++i) EXPECT_LT(r.t[i - 1], r.t[i]);
  EXPECT_EQ(nmErrorNumber(), 0);
}

// Each rule of n nodes integrates polynomials up to degree 2n - 1 exactly;
// the reference moments are closed forms.
TEST(GaussRules, ClassicalWeightsIntegrateMoments) {
  NmReportCapture capture;
  const double pi = std::numbers::pi;
  struct Case {
    const char* what;
    int kind;
    int n;
    double alpha, beta;
    int degree;
    std::function<double(int)> moment;  // integral of w(x) x^k
  };
  // The degree column is 2n - 1, for example 9 for 5 nodes. The moments check by hand at k = 0:
  // Chebyshev 1 gives gamma(0.5) squared, which is pi, and Laguerre 1.5 gives gamma(2.5).
  const Case cases[] = {
      {"Chebyshev 1", kGaussChebyshev1, 5, 0, 0, 9,
       [](int k) { return k % 2 ? 0.0 : std::tgamma(k / 2.0 + 0.5) * std::tgamma(0.5) / std::tgamma(k / 2.0 + 1.0); }},
      {"Chebyshev 2", kGaussChebyshev2, 4, 0, 0, 7,
       [](int k) { return k % 2 ? 0.0 : std::tgamma(k / 2.0 + 0.5) * std::tgamma(1.5) / std::tgamma(k / 2.0 + 2.0); }},
      {"Hermite", kGaussHermite, 10, 0, 0, 19,
       [](int k) { return k % 2 ? 0.0 : std::tgamma(k / 2.0 + 0.5); }},
      {"Laguerre 1.5", kGaussLaguerre, 5, 1.5, 0, 9, [](int k) { return std::tgamma(k + 2.5); }},
      {"Laguerre 0", kGaussLaguerre, 3, 0.0, 0, 5, [](int k) { return std::tgamma(k + 1.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rule r = rule(c.kind, c.n, c.alpha, c.beta);
    for (int k = 0; k <= c.degree; ++k) {
      const double want = c.moment(k);
      // Odd moments cancel: the rounding scales with the sum of |terms|.
      const double scale = integrate(r, [k](double x) { return std::pow(std::fabs(x), k); });
      EXPECT_NEAR(integrate(r, [k](double x) { return std::pow(x, k); }), want, 1e-13 * std::max(1.0, scale))
          << "k=" << k;
    }
  }
  const Rule cheb = rule(kGaussChebyshev1, 5);
  for (int i = 0; i < 5; ++i) {
    // The minus sign puts the cosines in ascending order: i = 0 gives -cos(pi/10), about -0.951,
    // and i = 2 gives the middle node 0.
    EXPECT_NEAR(cheb.t[i], -std::cos((2 * i + 1) * pi / 10.0), 1e-15);
    EXPECT_NEAR(cheb.w[i], pi / 5.0, 1e-14);
  }
}

// Jacobi: the integral of (1 - x)^a (1 + x)^b (1 + x)^m is the zeroth
// moment of the weight with b + m.
TEST(GaussRules, JacobiWeights) {
  NmReportCapture capture;
  // Integral of the Jacobi weight over -1 to 1. With a = b = 0 it is 2, the Legendre case, and
  // with a = b = -0.5 it is pi.
  auto muzero = [](double a, double b) {
    return std::pow(2.0, a + b + 1.0) * std::tgamma(a + 1.0) * std::tgamma(b + 1.0) / std::tgamma(a + b + 2.0);
  };
  struct Case {
    double alpha, beta;
    int n;
  };
  for (const Case& c : {Case{0.5, 1.5, 6}, Case{-0.5, -0.5, 4}, Case{2.0, -0.3, 5}, Case{0.7, -0.7, 1}}) {
    SCOPED_TRACE(testing::Message() << c.alpha << " " << c.beta << " n=" << c.n);
    const Rule r = rule(kGaussJacobi, c.n, c.alpha, c.beta);
    for (int m = 0; m <= 2 * c.n - 1; ++m) {
      const double want = muzero(c.alpha, c.beta + m);
      // Powers of 1 + x are not negative on the interval, so no moment cancels to 0 and a purely
      // relative tolerance works.
      EXPECT_NEAR(integrate(r, [m](double x) { return std::pow(1.0 + x, m); }), want, 1e-12 * want) << m;
    }
  }
}

// The weight exp(-x) has zeroth and first moments of 1, which forces both the node and the weight
// to 1.
TEST(GaussRules, LaguerreOnePoint) {
  const Rule r = rule(kGaussLaguerre, 1, 0.0);
  EXPECT_NEAR(r.t[0], 1.0, 1e-15);
  EXPECT_NEAR(r.w[0], 1.0, 1e-15);
}

TEST(GaussRules, FixedEndPoints) {
  NmReportCapture capture;
  // Gauss-Lobatto: both ends among the nodes, exact to degree 2n - 3.
  const int n = 6;
  // Two fixed nodes cost two degrees, so 6 nodes reach degree 9 instead of 11.
  const Rule lobatto = rule(kGaussLegendre, n, 0, 0, 2, {-1.0, 1.0});
  EXPECT_TRUE(hasNode(lobatto, -1.0));
  EXPECT_TRUE(hasNode(lobatto, 1.0));
  for (int k = 0; k <= 2 * n - 3; ++k)
    EXPECT_NEAR(integrate(lobatto, [k](double x) { return std::pow(x, k); }), k % 2 ? 0.0 : 2.0 / (k + 1), 1e-14) << k;
  // The 6-point Lobatto end weight is 2 / (n (n - 1)).
  EXPECT_NEAR(lobatto.w[0], 2.0 / 30.0, 1e-14);

  // Gauss-Radau: one end fixed, exact to degree 2n - 2.
  const Rule radau = rule(kGaussLegendre, 5, 0, 0, 1, {-1.0, 0.0});
  EXPECT_TRUE(hasNode(radau, -1.0));
  for (int k = 0; k <= 8; ++k)
    EXPECT_NEAR(integrate(radau, [k](double x) { return std::pow(x, k); }), k % 2 ? 0.0 : 2.0 / (k + 1), 1e-14) << k;
}

TEST(GaussRules, ArraysTooShortAreRefused) {
  NmReportCapture capture;
  // Only w is short, with 2 places for 3 nodes. The 7.0 in t shows whether anything was written
  // before the refusal.
  std::vector<double> work(3), t(3, 7.0), w(2, 7.0);
  GAUSSQ(kGaussLegendre, 3, 0, 0, 0, {}, work, t, w);
  EXPECT_NE(nmErrorNumber(), 0);
  EXPECT_EQ(t, std::vector<double>(3, 7.0));
}

}  // namespace
}  // namespace liskavor
