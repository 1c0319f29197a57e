/*
 * Checks the gamma, log-gamma, incomplete gamma and Chebyshev series routines against closed
 * forms, the C++ library and tabulated values, and then their behaviour on arguments they refuse.
 * The routines return a value and report trouble on the side: an NmReportCapture in scope collects
 * the messages, and nmErrorNumber() tells which error is still pending. In DGAMMA a fatal error
 * gives NaN and stays pending, while a recoverable one gives a usable value and a warning and, in
 * the default mode, is cleared. Some tests end with an error pending or the recovery mode changed,
 * so a new capture has to start from the default state.
 */
#include "numerics/gamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "numerics/machine.h"
#include "numerics/tests/capture.h"

namespace liskavor {
namespace {

constexpr double kSqrtPi = 1.7724538509055160273;

// The allowed error scales with the wanted value: 24.0 at 4e-15 allows 9.6e-14. A wanted value of
// 0 would allow no error at all.
void expectRelative(double got, double want, double tol) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << "want " << want;
}

TEST(GammaFunction, ReferenceValues) {
  NmReportCapture capture;
  struct Case {
    double x, want;
  };
  // The negative half-integers follow from Gamma(x) = Gamma(x + 1) / x: Gamma(-0.5) = sqrt(pi) /
  // -0.5, and dividing that by -1.5 gives 4 sqrt(pi) / 3.
  const Case cases[] = {
      {1.0, 1.0},
      {0.5, kSqrtPi},
      {5.0, 24.0},
      {-0.5, -2.0 * kSqrtPi},
      {-1.5, 4.0 * kSqrtPi / 3.0},
      {10.0, 362880.0},
      // mpmath.gamma at 30 digits:
      {0.001, 999.4237724845954453},
      {3.7, 4.1706517837966040301},
      {-7.3, 0.00041838787301354802133},   // downward recurrence
      {15.5, 334838609873.55645697},       // asymptotic series
      {-11.2, 8.2008351935554078623e-8},   // reflection
      {171.0, 7.2574156153079989674e306},  // 170!
  };
  // At 171 the tolerance becomes 2e-16 * 171 * 5.14, about 1.8e-13. The test is on c.x itself, not
  // its magnitude, so -11.2 keeps the tight 4e-15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Beyond 10 the value is exp of a sum near x log x, whose rounding
    // grows with x.
    expectRelative(DGAMMA(c.x), c.want, c.x > 10.0 ? 2e-16 * c.x * std::log(c.x) : 4e-15);
  }
  EXPECT_EQ(nmErrorNumber(), 0);
  EXPECT_TRUE(capture.messages.empty());
}

TEST(GammaFunction, LogGammaAgreesWithLibrary) {
  NmReportCapture capture;
  // The values 9.99 and 10.01 straddle the change of method at 10. The arguments 1 and 2 must stay
  // out, since log-gamma is zero there and a relative tolerance would shrink to nothing. Negative
  // arguments compare directly because std::lgamma returns the logarithm of the absolute value.
  const std::vector<double> xs = {0.01, 0.3,  0.75, 3.5,   7.25,  9.99,  10.01, 25.5,
                                  170.0, 1e5, 1e12, -0.3, -2.7, -9.5, -10.5, -33.3};
  for (double x : xs) {
    SCOPED_TRACE(x);
    expectRelative(DLNGAM(x), std::lgamma(x), 1e-14);
  }
  EXPECT_TRUE(std::isfinite(DLNGAM(171.0)));
  EXPECT_TRUE(capture.messages.empty());
}

TEST(GammaFunction, SignOfGamma) {
  NmReportCapture capture;
  struct Case {
    double x, sign;
  };
  // Below zero the sign alternates between neighbouring integers: negative on (-1, 0), positive on
  // (-2, -1), and so on. An even integer part means a negative value, so -12.5 gives -1 and -13.5
  // gives +1.
  const Case cases[] = {{2.5, 1.0}, {-0.5, -1.0}, {-1.5, 1.0}, {-2.5, -1.0}, {-12.5, -1.0}, {-13.5, 1.0}};
  for (const Case& c : cases) {
    double lg = 0.0;
    double sg = 0.0;
    DLGAMS(c.x, lg, sg);
    EXPECT_EQ(sg, c.sign) << c.x;
    // The extra 1e-15 keeps the bound from collapsing where log-gamma is small, as at -2.5, where
    // it is only about -0.056.
    EXPECT_NEAR(lg, std::lgamma(c.x), 1e-14 * std::fabs(std::lgamma(c.x)) + 1e-15) << c.x;
  }
}

TEST(GammaFunction, RangeLimits) {
  NmReportCapture capture;
  double xmin = 0.0;
  double xmax = 0.0;
  D9GAML(xmin, xmax);
  // Gamma overflows just above 171.62 and underflows near -170.6.
  EXPECT_NEAR(xmax, 171.61, 0.02);
  EXPECT_NEAR(xmin, -170.56, 0.02);
  // Gamma(171) is 7.26e306, still below 1e307, so this fails if xmax is set too cautiously, at 171
  // or less.
  EXPECT_GT(std::tgamma(xmax), 1e307);
}

TEST(GammaFunction, FatalErrorsAreReportedAndRefused) {
  struct Case {
    double x;
    const char* text;
    int number;
  };
  const Case cases[] = {
      {0.0, " ERROR    4 IN DGAMMA  X IS 0", 4},
      {-3.0, " ERROR    4 IN DGAMMA  X IS A NEGATIVE INTEGER", 4},
      {-20.0, " ERROR    4 IN DGAMMA  X IS A NEGATIVE INTEGER", 4},
      {172.0, " ERROR    3 IN DGAMMA  X SO BIG GAMMA OVERFLOWS", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // A fresh capture for each case is needed: with the previous error still pending, the next one
    // would be reported as a second, unrecovered error and the single expected line would not
    // match.
    NmReportCapture capture;
    EXPECT_TRUE(std::isnan(DGAMMA(c.x)));
    EXPECT_EQ(nmErrorNumber(), c.number);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].isev, kNmSevError);
    ASSERT_EQ(capture.messages[0].lines.size(), 1u);
    EXPECT_EQ(capture.messages[0].lines[0], c.text);
  }
  {
    NmReportCapture capture;
    // Error numbers belong to the routine that raises them: a negative integer is number 3 here
    // but number 4 in DGAMMA.
    EXPECT_TRUE(std::isnan(DLNGAM(-30.0)));
    EXPECT_TRUE(capture.saw("DLNGAM  X IS A NEGATIVE INTEGER"));
    EXPECT_EQ(nmErrorNumber(), 3);
  }
}

TEST(GammaFunction, RecoverableErrorsWarnAndReturnTheirValue) {
  {
    NmReportCapture capture;
    // The argument lies below the lower limit near -170.56, so the true value is too small for a
    // double and 0 is returned with a warning.
    EXPECT_EQ(DGAMMA(-180.5), 0.0);
    EXPECT_TRUE(capture.saw("DGAMMA  X SO SMALL GAMMA UNDERFLOWS"));
    EXPECT_EQ(capture.messages.at(0).isev, kNmSevWarning);
    EXPECT_EQ(nmErrorNumber(), 0);
  }
  {
    NmReportCapture capture;
    // Doubles near 3 are 4.4e-16 apart, so an offset of 1e-10 from the pole is resolved to only
    // about 4e-6 of itself, hence the warning. Both functions get the same rounded x, which is why
    // their results can still be compared.
    const double x = -3.0 + 1e-10;
    const double g = DGAMMA(x);
    EXPECT_TRUE(capture.saw("ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"));
    EXPECT_EQ(nmErrorNumber(), 0);
    EXPECT_NEAR(g, std::tgamma(x), 1e-6 * std::fabs(std::tgamma(x)));
  }
}

TEST(GammaFunction, ModeTwoKeepsRecoverableErrorsPending) {
  NmReportCapture capture;
  // Slot 2 holds the recovery mode. With this mode set, the underflow still returns 0 but its
  // number 2 is kept instead of being cleared.
  I8SAVE(2, kRecoveryModeFatal, true);
  EXPECT_EQ(DGAMMA(-180.5), 0.0);
  EXPECT_EQ(nmErrorNumber(), 2);
}

TEST(IncompleteGammaFunction, ClosedForms) {
  NmReportCapture capture;
  for (double x : {1e-3, 0.2, 0.9, 1.0, 2.5, 10.0, 40.0}) {
    SCOPED_TRACE(x);
    expectRelative(DGAMIC(1.0, x), std::exp(-x), 2e-14);
    expectRelative(DGAMIC(0.5, x), kSqrtPi * std::erfc(std::sqrt(x)), 2e-13);
    // a = 0 is the exponential integral E1(x) = -Ei(-x).
    expectRelative(DGAMIC(0.0, x), -std::expint(-x), 1e-13);
  }
  // At x = 0 the integral runs over the whole range and equals the complete gamma function, which
  // holds only for a > 0.
  for (double a : {0.3, 1.0, 2.5, 6.0}) expectRelative(DGAMIC(a, 0.0), std::tgamma(a), 1e-14);
  EXPECT_EQ(nmErrorNumber(), 0);
}

// Reference values from mpmath.gammainc(a, x) at 30 digits.
TEST(IncompleteGammaFunction, AllRangesOfA) {
  NmReportCapture capture;
  struct Case {
    double a, x, want;
  };
  // The pair -1.0005 and -0.9995 brackets the pole of Gamma(a) at -1. Gamma(a) alone is about 2000
  // in size there, while the result stays near 0.653, so a formula that subtracts large terms
  // would lose digits.
  const Case cases[] = {
      {0, 0.1, 1.8229239584193906159},
      {0, 3.5, 0.0069701398575483929193},
      {-0.5, 0.2, 1.7929924720994257609},
      {-0.5, 2, 0.030098757100186466344},
      {-1, 0.3, 1.5637174172632129325},
      {-1, 1.5, 0.048733857692320567387},
      {-2, 0.05, 181.96753989939062779},
      {-2, 4, 0.0001725850591056238369},
      {-2.5, 0.7, 0.35118296608911354902},
      {-3, 0.9, 0.13417328722814140503},
      {-3, 10, 3.3041014105470106453e-9},
      {-0.75, 0.01, 38.593204082665683555},
      {-4.333333333333333, 2.2, 0.00052839115018619019171},
      {-1.0005, 0.5, 0.65336664751393280227},
      {-0.9995, 0.5, 0.65320883549960402652},
      {-5, 0.3, 56.801472977443046493},
      {-5, 30, 1.0744440608874758959e-22},
      {1e-4, 0.5, 0.55977062240825282359},
      {0.25, 0.4, 0.67316009232030393897},
      {2.5, 1.7, 0.84887678945832064276},
      {7, 3, 695.87385457763433102},
      {3, 12, 0.001044516100065795659},
      {30, 25, 7.2316425105390712973e+30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a=" << c.a << " x=" << c.x);
    expectRelative(DGAMIC(c.a, c.x), c.want, 1e-12);
  }
  EXPECT_EQ(nmErrorNumber(), 0);
}

// Gamma(a + 1, x) = a Gamma(a, x) + x^a e^-x ties the negative-a branches to
// the positive ones.
TEST(IncompleteGammaFunction, RecurrenceAcrossBranches) {
  NmReportCapture capture;
  for (double a : {-3.7, -2.0, -1.25, -0.5, -0.001, 0.0, 0.4}) {
    for (double x : {0.05, 0.6, 1.0, 3.0, 12.0}) {
      SCOPED_TRACE(testing::Message() << "a=" << a << " x=" << x);
      const double lhs = DGAMIC(a + 1.0, x);
      const double rhs = a * DGAMIC(a, x) + std::pow(x, a) * std::exp(-x);
      // The bound includes the size of a Gamma(a, x) because the two terms on the right can nearly
      // cancel. At a = -3.7, x = 0.05 both are near 6e4 in size and leave only about 1e3.
      EXPECT_NEAR(lhs, rhs, 1e-12 * (std::fabs(lhs) + std::fabs(a * DGAMIC(a, x))));
    }
  }
}

TEST(IncompleteGammaFunction, Errors) {
  {
    NmReportCapture capture;
    EXPECT_TRUE(std::isnan(DGAMIC(1.0, -0.5)));
    EXPECT_TRUE(capture.saw("DGAMIC  X IS NEGATIVE"));
    EXPECT_EQ(nmErrorNumber(), 2);
  }
  {
    NmReportCapture capture;
    // NaN makes every ordered comparison false, so a range check such as x < 0 does not catch it;
    // it still has to come out as NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(DGAMIC(nan, 1.0)));
    EXPECT_TRUE(std::isnan(DGAMIC(0.5, nan)));
    EXPECT_TRUE(std::isnan(DGAMMA(nan)));
    double lg = 0, sg = 0;
    DLGAMS(nan, lg, sg);
    EXPECT_TRUE(std::isnan(lg));
  }
  // For a <= 0 the integrand is not integrable at 0, so no value exists; a = 0 is the boundary
  // case.
  for (double a : {0.0, -1.5}) {
    NmReportCapture capture;
    EXPECT_TRUE(std::isnan(DGAMIC(a, 0.0)));
    EXPECT_TRUE(capture.saw("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED"));
    EXPECT_EQ(nmErrorNumber(), 3);
  }
}

TEST(IncompleteGammaFunction, UnderflowDoesNotEraseAnEarlierError) {
  NmReportCapture capture;
  DGAMMA(0.0);  // an error the caller has not looked at yet
  ASSERT_EQ(nmErrorNumber(), 4);
  // The value is 801 e^-800, about e^-793, while the smallest positive double is near e^-745.
  // Handling this underflow must not clear the pending number.
  EXPECT_EQ(DGAMIC(2.0, 800.0), 0.0);  // exponent far below the underflow limit
  EXPECT_NE(nmErrorNumber(), 0);
}

TEST(ChebyshevSeries, SeriesSumAndTermCount) {
  NmReportCapture capture;
  // 0.5 * 2 T0 + 0 T1 + 1 T2 = 2 x^2.
  const double cs[] = {2.0, 0.0, 1.0};
  for (double x : {-1.0, -0.3, 0.0, 0.8}) EXPECT_NEAR(DCSEVL(x, cs, 3), 2.0 * x * x, 1e-15);

  // INITDS sums magnitudes from the end. Stopping at three terms drops 1e-6 + 1e-9, which is still
  // below the 1e-5 allowed.
  const double series[] = {1.0, 0.5, 1e-3, 1e-6, 1e-9};
  EXPECT_EQ(INITDS(series, 5, 1e-5f), 3);   // 1e-9 + 1e-6 + 1e-3 first exceeds 1e-5 at term 3
  EXPECT_EQ(nmErrorNumber(), 0);

  EXPECT_EQ(INITDS(series, 5, 1e-10f), 5);  // the last term alone exceeds eta
  EXPECT_TRUE(capture.saw("INITDS  ETA MAY BE TOO SMALL"));
}

TEST(ChebyshevSeries, CallerErrors) {
  const double cs[] = {1.0, 2.0};
  {
    NmReportCapture capture;
    EXPECT_TRUE(std::isnan(DCSEVL(0.0, cs, 0)));
    EXPECT_TRUE(capture.saw("DCSEVL  NUMBER OF TERMS LE 0"));
  }
  {
    NmReportCapture capture;
    // An argument outside the interval is a recoverable error, so a message is given but no number
    // stays pending; too few terms, above, gives NaN.
    DCSEVL(1.5, cs, 2);
    EXPECT_TRUE(capture.saw("DCSEVL  X OUTSIDE (-1,+1)"));
    EXPECT_EQ(nmErrorNumber(), 0);
  }
  {
    NmReportCapture capture;
    EXPECT_TRUE(std::isnan(D9LGMC(9.0)));
    EXPECT_TRUE(capture.saw("D9LGMC  X MUST BE GE 10"));
  }
}

}  // namespace
}  // namespace liskavor
