/*
 * Compares the peak probabilities, exceedances and levels from MORICE with the Rice and Rayleigh
 * formulas in double, and drives MONEWT alone through single Newton steps. The fixture resets the
 * print link and the Newton state before each test and collects printed lines, so a test can
 * demand exact messages or silence. Tests reach MORICE through run, which presets the outputs to
 * -1 to tell an untouched value from a computed zero. riceQ serves as the reference both for
 * single values and inside a bisection that finds the expected level.
 */
#include "environment/morice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "environment/molink.h"

namespace liskavor {
namespace {

const std::string kError =
    "     ***** E R R O R ***** E R R O R ***** E R R O R ***** E R R O R *****";
const std::string kWarning = "          *****  WARNING  *****  WARNING  *****  WARNING  ****";

// Rice exceedance probability of a peak, written out in double.
double riceQ(double x, double sigma, double eps) {
  // t is zero for eps = 0 and the quotients below lose their meaning, so narrow-band cases are
  // checked against the Rayleigh form instead. At x = 0 the result is (1 + root) / 2, for example
  // 0.9 for eps = 0.6.
  const double t = std::sqrt(2.0) * eps * sigma;
  const double root = std::sqrt(1 - eps * eps);
  return 0.5 * (1 - std::erf(x / t) +
                std::exp(-x * x / (2 * sigma * sigma)) * root * (1 + std::erf(x * root / t)));
}

class Peaks : public ::testing::Test {
 protected:
  void SetUp() override {
    molinkReset();
    resetMonewt();
    molink().capture = [this](const MoLines& l) {
      EXPECT_EQ(l.unit, 6);
      for (const std::string& line : l.lines) lines.push_back(line);
    };
  }
  // The capture callback holds this fixture's address and must not be called once the test is
  // over, hence the reset here.
  void TearDown() override { molinkReset(); }

  // The option is returned as well because MORICE takes it by reference and replaces an illegal
  // value.
  struct Result {
    std::vector<float> prob, mid;
    float exceedance = -1, found = -1;
    int option = 0;
  };
  Result run(float stesig, int nsig, float m0, float eps, int option, float level, float prcent) {
    Result r;
    r.prob.assign(kRiceMaxLevels, -1.0f);
    r.mid.assign(kRiceMaxLevels, -1.0f);
    r.option = option;
    MORICE(stesig, nsig, m0, eps, r.option, level, prcent, r.prob, r.mid, r.exceedance, r.found, 6);
    return r;
  }
  std::vector<std::string> lines;
};

TEST_F(Peaks, FormChangesAboveABandwidthOfOneTenth) {
  const float sigma = 2.0f;
  // Rayleigh: exp(-x^2 / (2 m0)); Rice just above 0.1.
  EXPECT_NEAR(run(0.2f, 60, 4, 0.1f, 5, sigma, 50).exceedance, std::exp(-0.5), 1e-6);
  // Just below the switch Rayleigh gives exp(-0.5) = 0.6065, just above it Rice gives 0.6035. That
  // gap is thousands of times the tolerance, so each line proves which form was used.
  EXPECT_NEAR(run(0.2f, 60, 4, 0.1001f, 5, sigma, 50).exceedance, riceQ(2, 2, 0.1001), 1e-6);
  EXPECT_NEAR(run(0.2f, 60, 4, 0.6f, 5, 3.0f, 50).exceedance, riceQ(3, 2, 0.6), 1e-6);
  // A negative level in the Rayleigh form gives 0, in the Rice form Q(x).
  EXPECT_EQ(run(0.2f, 60, 4, 0.05f, 5, -1.0f, 50).exceedance, 0.0f);
  EXPECT_NEAR(run(0.2f, 60, 4, 0.6f, 5, -1.0f, 50).exceedance, riceQ(-1, 2, 0.6), 1e-6);
  EXPECT_TRUE(lines.empty());
}

TEST_F(Peaks, TableOfSixSigmaSumsToTheProbabilityOfAPositivePeak) {
  struct Case {
    float eps;
    double total;  // Q(0): 1 for Rayleigh, (1 + sqrt(1 - eps^2)) / 2 for Rice
  } cases[] = {{0.0f, 1.0}, {0.6f, 0.9}, {1.0f, 0.5}};
  for (const Case& c : cases) {
    const Result r = run(0.15f, 60, 2.25f, c.eps, kRiceTable, 0, 50);  // 60 x 0.1 sigma
    double sum = 0;
    for (int j = 0; j < 60; ++j) sum += r.prob[j];
    // Peaks above 6 sigma are missing from the sum, but even for Rayleigh they hold only exp(-18),
    // about 1.5e-8, well inside the tolerance.
    EXPECT_NEAR(sum, c.total, 2e-6) << c.eps;
    // Mid-points are (j + 0.5) * STESIG with j from 0: half of 0.15 for the first element, 59.5
    // steps for the last.
    EXPECT_FLOAT_EQ(r.mid[0], 0.075f);
    EXPECT_FLOAT_EQ(r.mid[59], 59.5f * 0.15f);
    EXPECT_EQ(r.prob[60], -1.0f);  // nothing beyond NSIG
    // A result that the option does not ask for is set to zero, not left at the -1 it came in
    // with.
    EXPECT_EQ(r.exceedance, 0.0f);
    EXPECT_EQ(r.found, 0.0f);
  }
  // Rice element: Q(x_l) - Q(x_u).
  const Result r = run(0.15f, 60, 2.25f, 0.6f, kRiceTable, 0, 50);
  // Element 10 covers the eleventh step, from 10 * 0.15 = 1.5 to 1.65.
  EXPECT_NEAR(r.prob[10], riceQ(1.5, 1.5, 0.6) - riceQ(1.65, 1.5, 0.6), 1e-6);
  EXPECT_TRUE(lines.empty());
}

TEST_F(Peaks, OptionsSelectTheResults) {
  struct Case {
    int option;
    bool table, exceedance, level;
  } cases[] = {
      {1, true, false, false}, {2, true, true, false}, {3, true, false, true},
      {4, true, true, true},   {5, false, true, false}, {6, false, false, true},
      {7, false, true, true},
  };
  for (const Case& c : cases) {
    const Result r = run(0.2f, 30, 4, 0.5f, c.option, 2.0f, 10);
    // Since run presets -1, a positive value shows that the result was computed, while 0 or -1
    // shows that it was not.
    EXPECT_EQ(r.prob[0] > 0, c.table) << c.option;
    EXPECT_EQ(r.mid[0] != -1.0f, c.table) << c.option;  // options 5-7 leave mid-points
    EXPECT_EQ(r.exceedance > 0, c.exceedance) << c.option;
    EXPECT_EQ(r.found > 0, c.level) << c.option;
    if (!c.table) {
      EXPECT_EQ(r.prob[0], 0.0f) << c.option;
    }
  }
}

TEST_F(Peaks, LevelSearch) {
  const double sigma = 1.5;
  struct Case {
    std::string what;
    float eps;
    float prcent;
    double tolerance;  // on the level, in units of sigma
  } cases[] = {
      // Q(1.1 sigma) < p < Q(0.9 sigma): 15 halvings of 0.2 sigma.
      {"bisection", 0.6f, 50.0f, 0.2 / 32768},
      {"Newton just below the bracket", 0.6f, 60.0f, 1e-4},
      {"Newton above the bracket", 0.6f, 1.0f, 1e-4},
      {"Newton below the bracket", 0.6f, 95.0f, 1e-4},
      {"wide band", 0.95f, 5.0f, 1e-4},
  };
  for (const Case& c : cases) {
    const Result r = run(0.15f, 60, 2.25f, c.eps, kRiceLevelOnly, 0, c.prcent);
    // Reference root of Q(x) = p by bisection in double.
    double lo = -10 * sigma, hi = 10 * sigma;
    // Q falls as x rises, so a value above the target means the root lies higher and lo moves up.
    // 200 halvings of a 30-wide interval go past double resolution, which leaves lo at the root.
    for (int i = 0; i < 200; ++i) {
      const double m = 0.5 * (lo + hi);
      (riceQ(m, sigma, c.eps) > c.prcent / 100.0 ? lo : hi) = m;
    }
    EXPECT_NEAR(r.found / sigma, lo / sigma, c.tolerance) << c.what;
  }
  // Rayleigh: sigma sqrt(2 ln(1/p)), also where a Newton search from
  // 2.5 sigma would leave the positive axis.
  for (float prcent : {0.1f, 13.5f, 50.0f, 90.0f}) {
    const Result r = run(0.15f, 60, 2.25f, 0.05f, kRiceLevelOnly, 0, prcent);
    // For 13.5 percent, 2 ln(1 / 0.135) is about 4.005 and its root about 2.001, so the level is
    // 3.002, close to two sigma. At 100 percent the logarithm is zero and so is the level.
    EXPECT_NEAR(r.found, sigma * std::sqrt(2 * std::log(100.0 / prcent)), 1e-5) << prcent;
  }
  EXPECT_EQ(run(0.15f, 60, 2.25f, 0.05f, kRiceLevelOnly, 0, 100.0f).found, 0.0f);
  // No variance to speak of: no level.
  EXPECT_EQ(run(0.1f, 60, 1e-37f, 0.6f, kRiceLevelOnly, 0, 10.0f).found, 0.0f);
  EXPECT_TRUE(lines.empty());
}

TEST_F(Peaks, ArgumentFaultsAreWrittenAndTheComputationGoesOn) {
  struct Case {
    std::string what;
    float stesig;
    int nsig;
    float m0, eps;
    int option;
    float prcent;
    std::vector<std::string> lines;
  } cases[] = {
      {"negative step", -0.1f, 60, 1, 0.5f, 1, 50,
       {kError, "          STESIG HAS BEEN GIVEN A NEGATIVE VALUE"}},
      {"too many levels", 0.1f, 250, 1, 0.5f, 1, 50, {kError, "          NSIG IS TOO BIG"}},
      {"too few levels", 0.1f, 10, 1, 0.5f, 1, 50,
       {kWarning, "          NSIG IS SO SMALL THAT THE PROBABILITY-ELEMENTS FOR ", "",
        "THE HIGHER VALUES OF THE VARIABLE WILL BE MISSING"}},
      {"negative m0", 0.1f, 60, -1, 0.5f, 1, 50,
       {kError, "          RMOM0 HAS BEEN GIVEN A NEGATIVE VALUE"}},
      {"bandwidth above 1", 0.1f, 60, 1, 1.5f, 1, 50,
       {kError, "     EPSLON IS NEGATIVE OR GREATER THAN ONE"}},
      {"negative bandwidth", 0.1f, 60, 1, -0.5f, 1, 50,
       {kError, "     EPSLON IS NEGATIVE OR GREATER THAN ONE"}},
      {"illegal option", 0.1f, 60, 1, 0.5f, 9, 50,
       {kWarning, "          ICOPAR HAS AN ILLEGAL VALUE.",
        "          THE PROGRAM HAS SET ICOPAR= 1 IN ORDER TO AVOID A ", "", "STOP"}},
      {"negative percentage", 0.1f, 60, 1, 0.5f, 1, -5,
       {kError, "            PRCENT IS NEGATIVE OR GREATER THAN 100"}},
  };
  for (const Case& c : cases) {
    // The fixture collects lines over the whole test, so they are cleared to let each case be
    // compared with its own complete output.
    lines.clear();
    const Result r = run(c.stesig, c.nsig, c.m0, c.eps, c.option, 1.0f, c.prcent);
    EXPECT_EQ(lines, c.lines) << c.what;
    // The table is still produced, finite and within the arrays.
    EXPECT_TRUE(std::isfinite(r.prob[0])) << c.what;
    EXPECT_TRUE(std::isfinite(r.prob[kRiceMaxLevels - 1]) || c.nsig < kRiceMaxLevels) << c.what;
    if (c.option == 9) {
      // The replaced option reaches the caller. With option 1 in force the exceedance stays zero,
      // although level 1 would have given a positive one.
      EXPECT_EQ(r.option, 1);
      EXPECT_EQ(r.exceedance, 0.0f);  // only the table
    }
  }
}

TEST_F(Peaks, ImpossibleProbabilityStillRunsTheSearch) {
  // 150 percent is reported; the Rice search runs with p = 1.5 and, having
  // no root, ends with a Newton fault.
  run(0.15f, 60, 2.25f, 0.6f, kRiceLevelOnly, 0, 150.0f);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], kError);
  EXPECT_EQ(lines[1], "            PRCENT IS NEGATIVE OR GREATER THAN 100");
  // Q never exceeds 1, so no iterate can meet 1.5. Whether the search runs out of steps or meets a
  // vanishing derivative first is left open here.
  const bool newtonFault =
      lines[2] == "          ITERATES TO THE ROOT DO NOT CONVERGE WITHIN THE" ||
      lines[2] == "         THE NEWTON-RALPHSON ITERATION PROCESS INVOLVES";
  EXPECT_TRUE(newtonFault) << lines[2];
}

TEST_F(Peaks, NewtonStepOutcomes) {
  struct Step {
    float x, f, df;
  };
  // Mode 0 tests f itself against the tolerance 1e-5, mode -1 the step relative to x: f = 1e-4 and
  // df = 10 at x = 2 give 1e-5 / 2 = 5e-6, which converges although f alone would not. At x = 0
  // there is nothing to divide by, so a step is taken. At x = 1e8 the step of 1e-8 is lost in a
  // 4-byte real, which is the no-change outcome.
  struct Case {
    std::string what;
    int mode, limit;
    std::vector<Step> steps;  // successive calls
    int iflag, n;
    float x;
  } cases[] = {
      {"absolute test", 0, 10, {{2, 1e-6f, 1}}, kNewtConverged, 0, 2},
      {"one step", 0, 10, {{2, 1, 2}}, kNewtStepTaken, 1, 1.5f},
      {"relative test", -1, 10, {{2, 1e-4f, 10}}, kNewtConverged, 0, 2},
      {"relative test skipped near zero", -1, 10, {{0, 1e-9f, 1}}, kNewtStepTaken, 1, -1e-9f},
      {"zero derivative", 0, 10, {{2, 1, 0}}, kNewtZeroDerivative, 0, 2},
      {"no change", 0, 10, {{1e8f, 1, 1e8f}}, kNewtNoChange, 1, 1e8f},
      {"limit", 0, 1, {{2, 1, 2}, {1.5f, 1, 2}}, kNewtLimitReached, 1, 1.5f},
  };
  for (const Case& c : cases) {
    int iflag = c.mode;
    int n = c.limit;
    float x = c.steps[0].x;
    // n goes in as the limit and comes back as the number of steps taken; iflag goes in as the
    // mode and comes back as the outcome. Both are handed on untouched between calls, as an
    // iterating caller would do. With a limit of 1 the second call therefore reports the limit and
    // leaves x at 1.5.
    for (const Step& s : c.steps) MONEWT(x, s.f, s.df, 1e-5f, n, iflag);
    EXPECT_EQ(iflag, c.iflag) << c.what;
    EXPECT_EQ(n, c.n) << c.what;
    EXPECT_FLOAT_EQ(x, c.x) << c.what;
  }
}

}  // namespace
}  // namespace liskavor
