#include "environment/morice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/molink.h"

namespace liskavor {

namespace {

MoNewtState gMonewt;

constexpr double kPi = 3.14159265358979323846;
constexpr float kSearchTolerance = 1e-5f;
constexpr int kSearchLimit = 100;

const std::string kErrorBanner =
    "     ***** E R R O R ***** E R R O R ***** E R R O R ***** E R R O R *****";
const std::string kWarningBanner =
    "          *****  WARNING  *****  WARNING  *****  WARNING  ****";
const std::string kIndent10 = "          ";
const std::string kIndent9 = "         ";

void writeLines(int unit, std::vector<std::string> lines) {
  moEmitLines(MoLines{unit, kMoSevWarning, std::move(lines)});
}

// The argument checks, in the order the faults are reported. Each fault is
// written and the computation goes on.
void checkArguments(float stesig, int nsig, float sigma, float rmom0, float epslon, int& icopar,
                    float prcent, int unit) {
  if (!(stesig >= 0.0f)) {
    writeLines(unit, {kErrorBanner, kIndent10 + "STESIG HAS BEEN GIVEN A NEGATIVE VALUE"});
  }
  if (nsig > kRiceMaxLevels) writeLines(unit, {kErrorBanner, kIndent10 + "NSIG IS TOO BIG"});
  // NSIG - trunc(3 sigma / STESIG) < 0, in double so that a zero step gives
  // an infinite quotient rather than an undefined conversion.
  const double levelsNeeded = std::trunc(3.0 * sigma / static_cast<double>(stesig));
  if (static_cast<double>(nsig) - levelsNeeded < 0.0) {
    writeLines(unit, {kWarningBanner,
                      kIndent10 + "NSIG IS SO SMALL THAT THE PROBABILITY-ELEMENTS FOR ", "",
                      "THE HIGHER VALUES OF THE VARIABLE WILL BE MISSING"});
  }
  if (!(rmom0 >= 0.0f)) {
    writeLines(unit, {kErrorBanner, kIndent10 + "RMOM0 HAS BEEN GIVEN A NEGATIVE VALUE"});
  }
  if (epslon * (epslon - 1.0f) > 0.0f) {
    writeLines(unit, {kErrorBanner, "     EPSLON IS NEGATIVE OR GREATER THAN ONE"});
  }
  if (icopar < 1 || icopar > 7) {
    icopar = 1;
    writeLines(unit, {kWarningBanner, kIndent10 + "ICOPAR HAS AN ILLEGAL VALUE.",
                      kIndent10 + "THE PROGRAM HAS SET ICOPAR= 1 IN ORDER TO AVOID A ", "",
                      "STOP"});
  }
  if (prcent * (prcent - 100.0f) > 0.0f) {
    writeLines(unit, {kErrorBanner, kIndent10 + "  PRCENT IS NEGATIVE OR GREATER THAN 100"});
  }
}

void writeNewtonFault(int iflag, int unit) {
  std::vector<std::string> lines;
  if (iflag == kNewtLimitReached) {
    lines = {kIndent10 + "ITERATES TO THE ROOT DO NOT CONVERGE WITHIN THE",
             kIndent9 + "MAXIMUM NUMBER OF ITERATIONS SPECIFIED BY",
             kIndent9 + "THE INITIAL VALUE OF N"};
  } else {
    for (const char* text : {"THE NEWTON-RALPHSON ITERATION PROCESS INVOLVES",
                             "SUBTRACTION OF A QUOTIENT FROM THE PREVIOUS ESTIMATE",
                             "OF THE ROOT TO FORM A NEW ITERATE.",
                             "THERE ARE THREE POSSIBILITIES FOR ERRORS IN",
                             "COMPUTATION OF THE QUOTIENT.", "IN THIS CASE THE ERROR IS:"}) {
      lines.push_back(kIndent9 + text);
    }
    if (iflag == kNewtNoChange) {
      lines.push_back(kIndent9 + "ERROR TYPE ONE: UNDERFLOW OCCURS IN THE COMPUTATION OF");
      lines.push_back(kIndent9 + "THE QUOTIENT,RESULTING IN NO CHANGE IN THE ITERATE");
    } else {
      lines.push_back(kIndent9 + "ERROR TYPE TWO : THE DERIVATIVE IS ZERO AND THE");
      lines.push_back(kIndent9 + "QUOTIENT CAN NOT BE CALCULATED");
    }
  }
  writeLines(unit, std::move(lines));
}

// The peak distribution of one process. The probabilities are evaluated in
// double precision with erfc, so that tails far below the single-precision
// rounding of 1 - erf keep their digits; results are stored as reals.
struct PeakDistribution {
  float m0;       // variance, never negative
  float sigma;    // sqrt(m0)
  float epsilon;  // bandwidth within 0..1
  bool rayleigh;  // narrow band

  // Probability that a peak exceeds x.
  double exceedance(double x) const {
    // No variance: every peak lies at 0.
    if (m0 == 0.0f) return x <= 0.0 ? 1.0 : 0.0;
    const double v = m0;
    const double gauss = std::exp(-x * x / (2.0 * v));
    if (rayleigh) return gauss;
    const double eps = epsilon;
    const double t = std::sqrt(2.0 * v) * eps;
    const double root = std::sqrt((1.0 - eps) * (1.0 + eps));
    // 1 + erf(y) = erfc(-y): no cancellation for negative levels either.
    return 0.5 * (std::erfc(x / t) + gauss * root * std::erfc(-x * root / t));
  }

  // Derivative of the Rice exceedance: minus the peak density.
  double exceedanceSlope(double x) const {
    const double v = m0;
    const double eps = epsilon;
    const double c1 = 1.0 / std::sqrt(2.0 * kPi * v);
    const double c2 = std::sqrt((1.0 - eps) * (1.0 + eps) / v);
    const double narrow = std::exp(-x * x / (2.0 * eps * eps * v));
    const double wide = std::exp(-x * x / (2.0 * v));
    return -c1 * (eps * narrow + x * std::sqrt(kPi / 2.0) * c2 * wide *
                                     std::erfc(-x * c2 / (std::sqrt(2.0) * eps)));
  }
};

// The Rice level search: 15 halvings when [0.9 sigma, 1.1 sigma] brackets
// the level, Newton-Raphson otherwise. Newton works on log(Q(x) / p) with
// the absolute test, which stops Q within a relative 1e-5 of p: a test on
// Q - p itself would stop anywhere Q < 1e-5 and give far too low levels for
// small probabilities. A probability of 0, whose level is infinite, is
// taken as the tolerance, as in the Rayleigh form.
void riceLevel(const PeakDistribution& d, float p, float& found, int unit) {
  const float low = 0.9f * d.sigma;
  const float high = 1.1f * d.sigma;
  const double qLow = d.exceedance(low);
  const double qHigh = d.exceedance(high);
  if (qLow - p > 0.0 && qHigh - p < 0.0) {
    float a = low;
    float b = high;
    for (int i = 0; i < 15; ++i) {
      const float midpoint = 0.5f * (a + b);
      const double diff = d.exceedance(midpoint) - p;
      if (diff <= 0.0) b = midpoint;
      if (diff >= 0.0) a = midpoint;
    }
    found = 0.5f * (a + b);
    return;
  }
  found = qHigh >= p ? high : low;
  const double logP = std::log(p > 0.0f ? static_cast<double>(p) : kSearchTolerance);
  int n = kSearchLimit;
  int iflag = 0;
  do {
    const double q = d.exceedance(found);
    const auto f = static_cast<float>(std::log(q) - logP);
    const auto df = static_cast<float>(d.exceedanceSlope(found) / q);
    MONEWT(found, f, df, kSearchTolerance, n, iflag);
  } while (iflag == kNewtStepTaken);
  if (iflag != kNewtConverged) writeNewtonFault(iflag, unit);
}

}  // namespace

MoNewtState& monewt() { return gMonewt; }

void resetMonewt() { gMonewt = MoNewtState{}; }

void MORICE(float stesig, int nsig, float rmom0, float epslon, int& icopar, float level,
            float prcent, std::span<float> prob, std::span<float> mid, float& exceedance,
            float& found, int unit) {
  exceedance = 0.0f;
  found = 0.0f;
  const float reportedSigma = rmom0 > 0.0f ? std::sqrt(rmom0) : 0.0f;
  checkArguments(stesig, nsig, reportedSigma, rmom0, epslon, icopar, prcent, unit);

  // After the report the computation goes on with values it can use: a
  // negative m0 as 0, a bandwidth above 1 as 1, a table cut to the arrays.
  PeakDistribution d{};
  d.m0 = rmom0 > 0.0f ? rmom0 : 0.0f;
  d.sigma = std::sqrt(d.m0);
  d.rayleigh = epslon - 0.1f <= 0.0f;
  d.epsilon = std::min(epslon, 1.0f);
  const int levels = std::clamp(nsig, 0, static_cast<int>(std::min(
                                             {prob.size(), mid.size(),
                                              static_cast<std::size_t>(kRiceMaxLevels)})));
  const float p = prcent / 100.0f;

  const bool table = icopar <= 4;
  const bool wantExceedance = icopar == 2 || icopar == 4 || icopar == 5 || icopar == 7;
  const bool wantLevel = icopar == 3 || icopar == 4 || icopar == 6 || icopar == 7;

  if (table) {
    for (int j = 0; j < levels; ++j) {
      mid[j] = (static_cast<float>(j) + 0.5f) * stesig;
      const float xl = static_cast<float>(j) * stesig;
      const float xu = static_cast<float>(j + 1) * stesig;
      if (d.rayleigh && d.m0 > 0.0f) {
        prob[j] = (1.0f - std::exp(-xu * xu / (2.0f * d.m0))) -
                  (1.0f - std::exp(-xl * xl / (2.0f * d.m0)));
      } else {
        prob[j] = static_cast<float>(d.exceedance(xl) - d.exceedance(xu));
      }
    }
  } else {
    std::fill_n(prob.begin(), levels, 0.0f);
  }

  if (wantExceedance) {
    exceedance = (d.rayleigh && level < 0.0f) ? 0.0f : static_cast<float>(d.exceedance(level));
  }

  if (!wantLevel || d.m0 < 1e-36f) return;
  if (d.rayleigh) {
    // Closed form of exp(-x^2 / (2 m0)) = p. The level for p <= 0, which
    // is infinite, is taken where the search's absolute test would stop.
    const float pe = p > 0.0f ? p : kSearchTolerance;
    found = pe >= 1.0f ? 0.0f : d.sigma * std::sqrt(2.0f * std::log(1.0f / pe));
    return;
  }
  riceLevel(d, p, found, unit);
}

void MONEWT(float& x, float f, float df, float tol, int& n, int& iflag) {
  MoNewtState& st = gMonewt;
  if (iflag <= 0) {
    st.mode = iflag;
    st.limit = n;
    n = 0;
    iflag = kNewtStepTaken;
  }
  bool converged;
  if (st.mode == 0) {
    converged = tol >= std::fabs(f);
  } else {
    converged = std::fabs(x) >= 1e-34f && tol >= std::fabs(f / x / df);
  }
  if (converged) {
    iflag = kNewtConverged;
    return;
  }
  if (n == st.limit) {
    iflag = kNewtLimitReached;
    return;
  }
  if (df == 0.0f) {
    iflag = kNewtZeroDerivative;
    return;
  }
  ++n;
  const float previous = x;
  x = x - f / df;
  if (x == previous) iflag = kNewtNoChange;
}

}  // namespace liskavor
