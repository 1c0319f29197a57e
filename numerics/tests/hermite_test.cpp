/*
 * Checks the Hermite transformation DISHTR, which turns u into a value x of given mean, sigma,
 * skewness and kurtosis, along with the parameter check DISHCK and the cubic solver DISCUB. The
 * kurtosis selects the path: near 3 the map is linear, above 3 x is a polynomial in u, and below 3
 * x comes from the root of a cubic. Results and status come back through reference arguments, some
 * of which are written only in certain outcomes, so the tests preset them with recognisable
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/problib.h"

namespace liskavor {
namespace {

constexpr double kMean = 2.0;
constexpr double kSigma = 0.5;

// The status starts at -1 and x at -999, so a status of 0 seen by a test was really written by
// DISHTR, and an x left alone stands out.
double transform(double skew, double kurt, int model, double u, int& status) {
  double x = -999.0;
  status = -1;
  DISHTR(kMean, kSigma, skew, kurt, model, u, x, status);
  return x;
}

// The flag has to start at 0 because DISHCK does not reset it when the parameters are valid.
bool valid(double sigma, double skew, double kurt, int model) {
  int flag = 0;
  DISHCK(sigma, skew, kurt, model, flag);
  return flag == 0;
}

TEST(HermiteTransformation, ValidityTable) {
  struct Case {
    double sigma, skew, kurt;
    bool model1, model2;
  };
  // In the Gaussian case the skewness limit is sqrt(5/3) = 1.29099, so 1.29 passes and 1.30 fails.
  // A kurtosis of 3 + 5e-7 still counts as Gaussian, and the limit holds for negative skewness
  // too.
  const Case cases[] = {
      {1.0, 0.0, 3.0, true, true},
      {1.0, 1.29, 3.0, true, true},        // |skew| <= sqrt(5/3) in the Gaussian case
      {1.0, 1.30, 3.0, false, false},
      {1.0, -1.30, 3.0 + 5e-7, false, false},
      {1.0, 0.0, 4.0, true, true},
      {1.0, 1.2, 3.1, false, false},       // softening, not one-to-one
      {1.0, 0.0, 2.5, true, true},
      {1.0, 1.0, 2.0, false, false},       // 8/9 * 2 - 1 - 1 < 0
      {0.0, 0.0, 3.0, false, false},
      {1.0, 0.0, 0.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sigma << " " << c.skew << " " << c.kurt);
    EXPECT_EQ(valid(c.sigma, c.skew, c.kurt, kHermiteModel1), c.model1);
    EXPECT_EQ(valid(c.sigma, c.skew, c.kurt, kHermiteModel2), c.model2);
  }
  // Starting from 1 shows that a later valid check cannot hide an earlier failure recorded in the
  // same flag.
  int flag = 1;
  DISHCK(1.0, 0.0, 3.0, kHermiteModel1, flag);
  EXPECT_EQ(flag, 1);  // a valid check leaves the flag as it was
}

TEST(HermiteTransformation, GaussianCaseIsLinear) {
  // Within 9e-7 of 3 the skewness of 0.8 has no effect: u = 0.3 gives 2 + 0.5 * 0.3 = 2.15.
  for (double kurt : {3.0, 3.0 + 9e-7, 3.0 - 9e-7}) {
    for (double u : {-2.0, 0.3, 3.5}) {
      int status = 0;
      EXPECT_DOUBLE_EQ(transform(0.8, kurt, kHermiteModel2, u, status), kMean + kSigma * u);
      EXPECT_EQ(status, 0);
    }
  }
}

TEST(HermiteTransformation, SofteningWithoutSkewnessIsOdd) {
  // For kurtosis 4 this makes h4 about 0.0323 and kappa about 0.9969; kappa scales the cubic in u.
  const double h4 = (std::sqrt(2.5) - 1.0) / 18.0;
  const double kappa = 1.0 / std::sqrt(1.0 + 6.0 * h4 * h4);
  int status = -1;
  EXPECT_DOUBLE_EQ(transform(0.0, 4.0, kHermiteModel1, 0.0, status), kMean);
  for (double u : {0.5, 1.7, 3.2}) {
    const double up = transform(0.0, 4.0, kHermiteModel1, u, status);
    // The mirrored value uses the other model on purpose: without skewness both models must agree
    // when the kurtosis is above 3.
    const double down = transform(0.0, 4.0, kHermiteModel2, -u, status);
    EXPECT_NEAR(up - kMean, kMean - down, 1e-14);
    EXPECT_NEAR(up, kMean + kSigma * kappa * (u + h4 * (u * u * u - 3.0 * u)), 1e-14);
  }
}

// Hardening: x is found from a cubic; mapped back it must give u.
TEST(HermiteTransformation, HardeningInvertsTheCubic) {
  struct Case {
    double skew, kurt;
    int model;
  };
  for (const Case& c : {Case{0.0, 2.5, 1}, Case{0.3, 2.6, 1}, Case{-0.2, 2.8, 2}, Case{0.0, 2.5, 2}}) {
    SCOPED_TRACE(testing::Message() << c.skew << " " << c.kurt << " model " << c.model);
    double h3 = c.skew / 6.0;
    double h4 = (c.kurt - 3.0) / 24.0;
    double kappa = 1.0;
    if (c.model == 2) {
      // The order matters: h3 and kappa use the corrected h4. For kurtosis 2.8, h4 goes from
      // -0.00833 to -0.01021, and h3 is then divided by 1 - 0.245 = 0.755.
      h4 -= 27.0 * h4 * h4;
      h3 /= std::fabs(1.0 + 24.0 * h4);
      kappa = 1.0 / std::sqrt(1.0 + 10.0 * h3 * h3 + 42.0 * h4 * h4);
    }
    for (double u : {-4.0, -1.0, 0.0, 0.7, 2.5}) {
      int status = -1;
      const double x = transform(c.skew, c.kurt, c.model, u, status);
      ASSERT_EQ(status, 0);
      // Undoes mean, sigma and kappa, and for model 2 the shift 6 h3 h4 as well, to get back the
      // root y that must satisfy the cubic.
      double y = (x - kMean) / (kSigma * kappa);
      if (c.model == 2) y += 6.0 * h3 * h4;
      EXPECT_NEAR(y - h3 * (y * y - 1.0) - h4 * (y * y * y - 3.0 * y), u, 1e-12) << u;
      // Without skewness h3 is 0 and the cubic is odd in y, so -u must give the mirror image of x
      // about the mean.
      if (c.skew == 0.0) {
        EXPECT_NEAR(transform(c.skew, c.kurt, c.model, -u, status) - kMean, kMean - x, 1e-13);
      }
    }
  }
}

TEST(HermiteTransformation, ImpossibleInputs) {
  // The 7.0 survives each call below, showing that x is left alone when no value is computed.
  double x = 7.0;
  int status = 0;
  DISHTR(kMean, 0.0, 0.0, 4.0, kHermiteModel1, 1.0, x, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x, 7.0);
  DISHTR(kMean, 1.0, 0.0, 0.0, kHermiteModel1, 1.0, x, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x, 7.0);
  // An unknown model number leaves x in the hardening case.
  DISHTR(kMean, 1.0, 0.0, 2.5, 3, 1.0, x, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x, 7.0);
}

TEST(HermiteTransformation, CubicRoots) {
  struct Case {
    double a, b, c, d;
    int status;  // 7: untouched
    double root;
  };
  // DISCUB accepts a cubic only if it has a single distinct real root. Success leaves the status
  // untouched, so 7 stays; several distinct roots or a zero leading coefficient set it to 1.
  const Case cases[] = {
      {1, -2, 1, -2, 7, 2.0},      // (y - 2)(y^2 + 1)
      {2, -4, 2, -4, 7, 2.0},      // the same, scaled
      {1, -3, 3, -1, 7, 1.0},      // (y - 1)^3: a triple root is one root
      {1, -6, 11, -6, 1, 0.0},     // three real roots
      {1, 0, -3, 2, 1, 0.0},       // (y - 1)^2 (y + 2): a double root
      {0, 1, 1, 1, 1, 0.0},        // not a cubic
  };
  for (const Case& c : cases) {
    double root = 0.0;
    int status = 7;
    DISCUB(c.a, c.b, c.c, c.d, root, status);
    EXPECT_EQ(status, c.status) << c.a << " " << c.b << " " << c.c << " " << c.d;
    if (c.status == 7) {
      EXPECT_NEAR(root, c.root, 1e-12);
    }
  }
}

}  // namespace
}  // namespace liskavor
