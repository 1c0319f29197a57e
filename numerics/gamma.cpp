// Gamma function, log-gamma and the complementary incomplete gamma function
// after the FNLIB routines in double precision.
#include "numerics/gamma.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "numerics/machine.h"

namespace liskavor {

namespace {

// Evaluates Gamma, log-gamma and the upper incomplete gamma function from truncated Chebyshev
// series, Taylor series and continued fractions. DGAMIC is the widest entry point: it picks an
// expansion by the size of x and a, and the helpers hand back mostly logarithms, so that large
// factors cancel before the final exp. DLNGAM and DGAMMA sit below it and share the large-argument
// correction D9LGMC. Series lengths and machine limits are worked out on first use and kept in one
// global, gGamma, which gammaReset empties. Errors go through SETERR, followed by NaN or the
// limiting value as the result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846264338327950;
constexpr double kLogSqrt2Pi = 0.91893853320467274178032973640562;  // log sqrt(2 pi)
// Constant of the reflection formula for negative x: log(pi) - log sqrt(2 pi).
constexpr double kLogSqrtPiOver2 = 0.225791352644727432363097614947441;  // log sqrt(pi/2)
constexpr double kEuler = 0.57721566490153286060651209008240;

// Chebyshev series of Gamma(1 + y) - 0.9375 on 0 <= y < 1 (argument 2y - 1).
constexpr std::array<double, 42> kGamcs = {
    +.8571195590989331421920062399942e-2,  +.4415381324841006757191315771652e-2,
    +.5685043681599363378632664588789e-1,  -.4219835396418560501012500186624e-2,
    +.1326808181212460220584006796352e-2,  -.1893024529798880432523947023886e-3,
    +.3606925327441245256578082217225e-4,  -.6056761904460864218485548290365e-5,
    +.1055829546302283344731823509093e-5,  -.1811967365542384048291855891166e-6,
    +.3117724964715322277790254593169e-7,  -.5354219639019687140874081024347e-8,
    +.9193275519859588946887786825940e-9,  -.1577941280288339761767423273953e-9,
    +.2707980622934954543266540433089e-10, -.4646818653825730144081661058933e-11,
    +.7973350192007419656460767175359e-12, -.1368078209830916025799499172309e-12,
    +.2347319486563800657233471771688e-13, -.4027432614949066932766570534699e-14,
    +.6910051747372100912138336975257e-15, -.1185584500221992907052387126192e-15,
    +.2034148542496373955201026051932e-16, -.3490054341717405849274012949108e-17,
    +.5987993856485305567135051066026e-18, -.1027378057872228074490069778431e-18,
    +.1762702816060529824942759660748e-19, -.3024320653735306260958772112042e-20,
    +.5188914660218397839717833550506e-21, -.8902770842456576692449251601066e-22,
    +.1527474068493342602274596891306e-22, -.2620731256187362900257328332799e-23,
    +.4496464047830538670331046570666e-24, -.7714712731336877911703901525333e-25,
    +.1323635453126044036486572714666e-25, -.2270999412942928816702313813333e-26,
    +.3896418998003991449320816639999e-27, -.6685198115125953327792127999999e-28,
    +.1146998663140024384347618933333e-28, -.1967938586345134677295103999999e-29,
    +.3376448816585338090334890666666e-30, -.5793070335782135784625493333333e-31};

// Chebyshev series of x times the log-gamma correction for x >= 10
// (argument 2 (10/x)^2 - 1).
constexpr std::array<double, 15> kAlgmcs = {
    +.1666389480451863247205729650822e+0, -.1384948176067563840732986059135e-4,
    +.9810825646924729426157171547487e-8, -.1809129475572494194263306266719e-10,
    +.6221098041892605227126015543416e-13, -.3399615005417721944303330599666e-15,
    +.2683181998482698748957538846666e-17, -.2868042435334643284144622399999e-19,
    +.3962837061046434803679306666666e-21, -.6831888753985766870111999999999e-23,
    +.1429227355942498147573333333333e-24, -.3547598158101070547199999999999e-26,
    +.1025680058010470912000000000000e-27, -.3401102254316748799999999999999e-29,
    +.1276642195630062933333333333333e-30};

// Constants each routine computes on its first call and keeps.
struct GammaConstants {
  // DGAMMA
  int ngam = 0;
  // Arguments between these two give a Gamma that neither underflows nor overflows, about -170.57
  // and 171.61 in IEEE double precision.
  double gammaXmin = 0.0;
  double gammaXmax = 0.0;
  // Relative distance from a negative integer below which about half the digits of the result are
  // lost.
  double dxrel = 0.0;
  // DLNGAM
  double lngamXmax = 0.0;
  double lngamDxrel = 0.0;
  // D9LGMC
  int nalgm = 0;
  // From here on 1/(12x) alone is exact to working precision, because the next term of the
  // correction is smaller by a factor of about 30 x^2.
  double lgmcXbig = 0.0;
  double lgmcXmax = 0.0;
  // DGAMIC and its auxiliaries
  double eps = 0.0;
  // sqeps marks a result that has lost half its digits through cancellation; alneps is the
  // logarithm beyond which adding 1 changes nothing; bot is the lowest logarithm whose exp is
  // still a normal number.
  double sqeps = 0.0;
  double alneps = 0.0;
  double bot = 0.0;
};

// One flag for each group of constants, set only after its group is filled. A new constant belongs
// under the flag of the routine that computes it, or it may be read as 0.
struct GammaState {
  bool dgammaReady = false;
  bool dlngamReady = false;
  bool d9lgmcReady = false;
  bool incompleteReady = false;
  GammaConstants c;
};

GammaState gGamma;

GammaState& gammaState() { return gGamma; }

// Counts the message length itself, so texts can be edited freely. Callers go on to give a result
// of their own afterwards, so none of them relies on SETERR ending the program.
void fatal(const char* message, int nerr) {
  SETERR(message, static_cast<int>(std::char_traits<char>::length(message)), nerr, kErrorOptionFatal);
}

void recoverable(const char* message, int nerr) {
  SETERR(message, static_cast<int>(std::char_traits<char>::length(message)), nerr,
         kErrorOptionRecoverable);
}

// Shared by DGAMIC and its helpers, each of which fetches the constants through this function, so
// the helpers can also be called on their own.
const GammaConstants& incompleteConstants() {
  GammaState& s = gammaState();
  if (!s.incompleteReady) {
    s.c.eps = 0.5 * D1MACH(3);
    s.c.sqeps = std::sqrt(D1MACH(4));
    s.c.alneps = -std::log(D1MACH(3));
    s.c.bot = std::log(D1MACH(1));
    s.incompleteReady = true;
  }
  return s.c;
}

// Fortran AINT: truncation towards zero.
double aint(double x) { return std::trunc(x); }

double signOf(double magnitude, double sign) { return std::copysign(std::fabs(magnitude), sign); }

}  // namespace

// Clears the flags together with the values, so every routine computes its constants again at its
// next call.
void gammaReset() { gGamma = GammaState{}; }

// Clenshaw's recurrence from the last term down, which needs no explicit Chebyshev polynomials.
// The first coefficient counts half: with n = 1, b0 = cs[0] and the result is cs[0] / 2. Series
// passed in must follow that convention.
double DCSEVL(double x, std::span<const double> cs, int n) {
  if (n < 1) {
    fatal("DCSEVL  NUMBER OF TERMS LE 0", 2);
    return kNaN;
  }
  if (n > 1000) {
    fatal("DCSEVL  NUMBER OF TERMS GT 1000", 3);
    return kNaN;
  }
  if (static_cast<std::size_t>(n) > cs.size()) {
    fatal("DCSEVL  NUMBER OF TERMS GT SERIES LENGTH", 3);
    return kNaN;
  }
  // Only a warning: the sum is still formed. The margin of 0.1 lets through arguments that
  // rounding has pushed slightly past the ends of the interval.
  if (x < -1.1 || x > 1.1) recoverable("DCSEVL  X OUTSIDE (-1,+1)", 1);

  const double twox = 2.0 * x;
  double b0 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
  for (int i = n; i >= 1; --i) {
    b2 = b1;
    b1 = b0;
    b0 = twox * b1 - b2 + cs[static_cast<std::size_t>(i - 1)];
  }
  return 0.5 * (b0 - b2);
}

// Finds how many terms to keep so that the dropped ones sum to no more than eta. For kAlgmcs with
// eta = 1.1e-16, terms 15 down to 7 add up to about 3e-18 and term 6 lifts the sum to 3.4e-16, so
// 6 is returned.
int INITDS(std::span<const double> os, int nos, float eta) {
  if (nos < 1) {
    fatal("INITDS  NUMBER OF COEFFICIENTS LT 1", 2);
    return 0;
  }
  nos = std::min(nos, static_cast<int>(os.size()));
  // The magnitudes are summed in single precision, from the last term.
  float err = 0.0f;
  int i = nos;
  for (int ii = 1; ii <= nos; ++ii) {
    i = nos + 1 - ii;
    err += std::fabs(static_cast<float>(os[static_cast<std::size_t>(i - 1)]));
    if (err > eta) break;
  }
  // The last term alone already exceeds eta, so the series is too short for the accuracy asked. An
  // empty series also ends here, with 0 terms.
  if (i == nos) fatal("INITDS  ETA MAY BE TOO SMALL", 1);
  return i;
}

// Finds the safe range of DGAMMA by Newton's method on the logarithm of Stirling's formula. Both
// the function and its derivative are multiplied by the unknown, which is why the step reads x * f
// / (x log x + 0.5) or its counterpart with - 0.5.
void D9GAML(double& xmin, double& xmax) {
  const double alnsml = std::log(D1MACH(1));
  // Works with y = -xmin, positive, so that its logarithm exists; the sign is restored after
  // convergence. 0.2258 is log sqrt(pi/2), from reflection with |sin(pi y)| at its largest, 1.
  xmin = -alnsml;
  bool found = false;
  for (int i = 1; i <= 10; ++i) {
    const double xold = xmin;
    const double xln = std::log(xmin);
    xmin -= xmin * ((xmin + 0.5) * xln - xmin - 0.2258 + alnsml) / (xmin * xln + 0.5);
    if (std::fabs(xmin - xold) < 0.005) {
      found = true;
      break;
    }
  }
  if (!found) {
    fatal("D9GAML  UNABLE TO FIND XMIN", 1);
    xmin = xmax = kNaN;
    return;
  }
  // Moves the limit inwards by more than the 0.005 tolerance of the iteration, so the remaining
  // error cannot put it outside the true range.
  xmin = -xmin + 0.01;

  const double alnbig = std::log(D1MACH(2));
  xmax = alnbig;
  found = false;
  for (int i = 1; i <= 20; ++i) {
    const double xold = xmax;
    const double xln = std::log(xmax);
    xmax -= xmax * ((xmax - 0.5) * xln - xmax + 0.9189 - alnbig) / (xmax * xln - 0.5);
    if (std::fabs(xmax - xold) < 0.005) {
      found = true;
      break;
    }
  }
  if (!found) {
    fatal("D9GAML  UNABLE TO FIND XMAX", 2);
    xmin = xmax = kNaN;
    return;
  }
  xmax -= 0.01;
  // Keeps 1 - x within xmax for every x that is accepted.
  xmin = std::max(xmin, 1.0 - xmax);
}

// Correction that turns Stirling's formula into log-gamma for x >= 10. The series holds x times
// the correction, hence the division by x; its argument is 1 at x = 10, -0.5 at x = 20 and tends
// to -1.
double D9LGMC(double x) {
  GammaState& s = gammaState();
  if (!s.d9lgmcReady) {
    s.c.nalgm = INITDS(kAlgmcs, 15, static_cast<float>(D1MACH(3)));
    s.c.lgmcXbig = 1.0 / std::sqrt(D1MACH(3));
    // Logarithms keep the two bounds from overflowing on the way; the smaller one wins. Beyond it
    // 1/(12x) would fall below the smallest normal number.
    s.c.lgmcXmax = std::exp(std::min(std::log(D1MACH(2) / 12.0), -std::log(12.0 * D1MACH(1))));
    s.d9lgmcReady = true;
  }
  if (x < 10.0) {
    fatal("D9LGMC  X MUST BE GE 10", 1);
    return kNaN;
  }
  if (x >= s.c.lgmcXmax) {
    recoverable("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 2);
    return 0.0;
  }
  if (x < s.c.lgmcXbig) return DCSEVL(2.0 * (10.0 / x) * (10.0 / x) - 1.0, kAlgmcs, s.c.nalgm) / x;
  return 1.0 / (12.0 * x);
}

double DGAMMA(double x) {
  GammaState& s = gammaState();
  if (!s.dgammaReady) {
    s.c.ngam = INITDS(kGamcs, 42, 0.1f * static_cast<float>(D1MACH(3)));
    D9GAML(s.c.gammaXmin, s.c.gammaXmax);
    s.c.dxrel = std::sqrt(D1MACH(4));
    s.dgammaReady = true;
  }
  if (std::isnan(x)) return x;
  const double y = std::fabs(x);
  if (y <= 10.0) {
    // Gamma(1 + y) on 0 <= y < 1, then the recurrence up or down to x.
    // (x is at most 10 in magnitude here, so the integer part fits.)
    int n = static_cast<int>(x);
    // The cast truncates towards zero, so negative x needs one less to leave frac in [0, 1]. x =
    // -0.5 gives n = -1 and frac = 0.5.
    if (x < 0.0) --n;
    const double frac = x - n;
    --n;
    double value = 0.9375 + DCSEVL(2.0 * frac - 1.0, kGamcs, s.c.ngam);
    if (n == 0) return value;
    if (n > 0) {
      // Climbs from Gamma(1 + frac) to Gamma(x). For x = 3.5, n is 2 and Gamma(1.5) = 0.8862 is
      // multiplied by 1.5 and 2.5, giving 3.3234.
      for (int i = 1; i <= n; ++i) value *= frac + i;
      return value;
    }
    n = -n;
    if (x == 0.0) {
      fatal("DGAMMA  X IS 0", 4);
      return kNaN;
    }
    // Here n counts the divisions to come, and the pole must be caught before them. x = -1 arrives
    // with n = 3, so x + n - 2 = 0, and the second divisor would be x + 1 = 0.
    if (x < 0.0 && x + n - 2 == 0.0) {
      fatal("DGAMMA  X IS A NEGATIVE INTEGER", 4);
      return kNaN;
    }
    // For negative x, aint(x - 0.5) is the nearest integer: -2.7 gives -3. The recurrence divides
    // by the small distance to it, which magnifies the rounding of x.
    if (x < -0.5 && std::fabs((x - aint(x - 0.5)) / x) < s.c.dxrel)
      recoverable("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1);
    for (int i = 1; i <= n; ++i) value /= x + (i - 1);
    return value;
  }

  if (x > s.c.gammaXmax) {
    fatal("DGAMMA  X SO BIG GAMMA OVERFLOWS", 3);
    return kNaN;
  }
  if (x < s.c.gammaXmin) {
    recoverable("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 2);
    return 0.0;
  }
  // A negative integer is a pole. sin(pi y) of a large integer y is not
  // exactly 0 in floating point, so it is recognised by its value.
  if (x < 0.0 && x == aint(x)) {
    fatal("DGAMMA  X IS A NEGATIVE INTEGER", 4);
    return kNaN;
  }
  // Stirling's formula for |x|, summed as a logarithm; y > 10 here, as D9LGMC requires.
  const double value = std::exp((y - 0.5) * std::log(y) - y + kLogSqrt2Pi + D9LGMC(y));
  if (x > 0.0) return value;
  if (std::fabs((x - aint(x - 0.5)) / x) < s.c.dxrel)
    recoverable("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 1);
  const double sinpiy = std::sin(kPi * y);
  if (sinpiy == 0.0) {
    fatal("DGAMMA  X IS A NEGATIVE INTEGER", 4);
    return kNaN;
  }
  // Reflection: Gamma(-y) = -pi / (y sin(pi y) Gamma(y)), with the sign coming from the sine.
  return -kPi / (y * sinpiy * value);
}

double DLNGAM(double x) {
  GammaState& s = gammaState();
  if (!s.dlngamReady) {
    s.c.lngamXmax = D1MACH(2) / std::log(D1MACH(2));
    s.c.lngamDxrel = std::sqrt(D1MACH(4));
    s.dlngamReady = true;
  }
  const double y = std::fabs(x);
  // DGAMMA cannot overflow through size alone in this range, and it reports the poles at 0 and the
  // negative integers itself.
  if (y <= 10.0) return std::log(std::fabs(DGAMMA(x)));

  if (y > s.c.lngamXmax) {
    fatal("DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS", 2);
    return kNaN;
  }
  if (x > 0.0) return kLogSqrt2Pi + (x - 0.5) * std::log(x) - x + D9LGMC(y);

  const double sinpiy = std::fabs(std::sin(kPi * y));
  if (sinpiy == 0.0 || x == aint(x)) {  // see DGAMMA: a pole, whatever sin says
    fatal("DLNGAM  X IS A NEGATIVE INTEGER", 3);
    return kNaN;
  }
  if (std::fabs((x - aint(x - 0.5)) / x) < s.c.lngamDxrel)
    recoverable("DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1);
  return kLogSqrtPiOver2 + (x - 0.5) * std::log(y) - x - std::log(sinpiy) - D9LGMC(y);
}

// Splits Gamma(x) into log|Gamma(x)| and its sign, which the logarithm loses. The sign alternates
// between negative integers: x = -0.5 has parity 0 and gives -1, x = -1.5 has parity 1 and gives
// +1.
void DLGAMS(double x, double& dlgam, double& sgngam) {
  dlgam = DLNGAM(x);
  sgngam = 1.0;
  if (x > 0.0 || std::isnan(x)) return;
  const int parity = static_cast<int>(std::fmod(-aint(x), 2.0) + 0.1);
  if (parity == 0) sgngam = -1.0;
}

// Log of the upper incomplete gamma function for x large beside a, with the continued fraction
// rewritten as a sum whose terms are running products of r. For a = 1 the first t is 0, the sum
// stays 1 and the result is -x, matching Gamma(1, x) = exp(-x).
double D9LGIC(double a, double x, double alx) {
  const double eps = incompleteConstants().eps;
  const double xpa = x + 1.0 - a;
  const double xma = x - 1.0 - a;
  double r = 0.0;
  double p = 1.0;
  double sum = p;
  bool converged = false;
  for (int k = 1; k <= 300; ++k) {
    const double fk = k;
    const double t = fk * (a - fk) * (1.0 + r);
    r = -t / ((xma + 2.0 * fk) * (xpa + 2.0 * fk) + t);
    p *= r;
    sum += p;
    if (std::fabs(p) < eps * sum) {
      converged = true;
      break;
    }
  }
  if (!converged) {
    fatal("D9LGIC  NO CONVERGENCE IN 300 TERMS OF CONTINUED FRACTION", 1);
    return kNaN;
  }
  return a * alx - x + std::log(sum / xpa);
}

// Log of Tricomi's function x^(-a) P(a, x), where P is the regularised lower incomplete gamma
// function, for 0 < x <= a. algap1 must be log Gamma(a + 1).
double D9LGIT(double a, double x, double algap1) {
  const GammaConstants& c = incompleteConstants();
  if (x <= 0.0 || a < x) {
    fatal("D9LGIT  X SHOULD BE GT 0.0 AND LE A", 2);
    return kNaN;
  }
  const double ax = a + x;
  const double a1x = ax + 1.0;
  double r = 0.0;
  double p = 1.0;
  double sum = p;
  bool converged = false;
  for (int k = 1; k <= 200; ++k) {
    const double fk = k;
    const double t = (a + fk) * x * (1.0 + r);
    r = t / ((ax + fk) * (a1x + fk) - t);
    p *= r;
    sum += p;
    if (std::fabs(p) < c.eps * sum) {
      converged = true;
      break;
    }
  }
  if (!converged) {
    fatal("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 3);
    return kNaN;
  }
  const double hstar = 1.0 - x * sum / a1x;
  if (hstar < c.sqeps) recoverable("D9LGIT  RESULT LESS THAN HALF PRECISION", 1);
  return -x - algap1 - std::log(hstar);
}

// Tricomi's function itself, sign included, by Taylor series; DGAMIC uses it for x < 1. algap1 and
// sgngam must describe Gamma(a + 1), and alx is log(x).
double D9GMIT(double a, double x, double algap1, double sgngam, double alx) {
  const GammaConstants& c = incompleteConstants();
  if (x <= 0.0) {
    fatal("D9GMIT  X SHOULD BE GT 0", 1);
    return kNaN;
  }
  // a = ma + aeps with ma the integer nearest to a (halves away from 0).
  const double ma = a < 0.0 ? aint(a - 0.5) : aint(a + 0.5);
  const double aeps = a - ma;
  // Below -0.5 the series runs on the fractional part, so the divisors ae + fk stay at 0.5 or
  // more; a finite sum then carries the result down to a. For a = -2.3, ma = -2 and aeps = -0.3.
  const double ae = a < -0.5 ? aeps : a;

  double t = 1.0;
  double te = ae;
  double sum = t;
  bool converged = false;
  for (int k = 1; k <= 200; ++k) {
    const double fk = k;
    te = -x * te / fk;
    t = te / (ae + fk);
    sum += t;
    if (std::fabs(t) < c.eps * std::fabs(sum)) {
      converged = true;
      break;
    }
  }
  if (!converged) {
    fatal("D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES", 2);
    return kNaN;
  }
  if (a >= -0.5) return std::exp(-algap1 + std::log(sum));

  double algs = -DLNGAM(1.0 + aeps) + std::log(sum);
  sum = 1.0;
  const long long m = static_cast<long long>(-ma) - 1;
  t = 1.0;
  for (long long k = 1; k <= m; ++k) {
    t = x * t / (aeps - static_cast<double>(m + 1 - k));
    sum += t;
    if (std::fabs(t) < c.eps * std::fabs(sum)) break;
  }
  algs -= ma * alx;
  // At a negative integer the second part vanishes and x^(-ma) is left: a = -2, x = 0.5 gives
  // 0.25.
  if (sum == 0.0 || aeps == 0.0) return std::exp(algs);

  double result = 0.0;
  const double sgng2 = sgngam * std::copysign(1.0, sum);
  const double alg2 = -x - algap1 + std::log(std::fabs(sum));
  // A part whose logarithm lies below bot is left out and counts as 0, so its exp is not taken.
  if (alg2 > c.bot) result = sgng2 * std::exp(alg2);
  if (algs > c.bot) result += std::exp(algs);
  return result;
}

double D9GMIC(double a, double x, double alx) {
  const GammaConstants& c = incompleteConstants();
  if (a > 0.0) {
    fatal("D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER", 2);
    return kNaN;
  }
  if (x <= 0.0) {
    fatal("D9GMIC  X MUST BE GT ZERO", 3);
    return kNaN;
  }
  // Rounds -a to the nearest integer: a = -2 gives 2. From here on only m is used, so the result
  // is that of the integer order, and the caller must make sure a is close enough.
  const long long m = static_cast<long long>(-(a - 0.5));
  const double fm = static_cast<double>(m);

  double te = 1.0;
  double t = 1.0;
  double sum = t;
  bool converged = false;
  for (int k = 1; k <= 200; ++k) {
    const double fkp1 = k + 1;
    te = -x * te / (fm + fkp1);
    t = te / fkp1;
    sum += t;
    if (std::fabs(t) < c.eps * sum) {
      converged = true;
      break;
    }
  }
  if (!converged) {
    fatal("D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 4);
    return kNaN;
  }
  // With m = 0 this is the exponential integral E1(x); higher orders build on the same expression.
  double result = -alx - kEuler + x * sum / (fm + 1.0);
  if (m == 0) return result;
  if (m == 1) return -result - 1.0 + 1.0 / x;

  te = fm;
  t = 1.0;
  sum = t;
  for (long long k = 1; k <= m - 1; ++k) {
    const double fk = static_cast<double>(k);
    te = -x * te / fk;
    t = te / (fm - fk);
    sum += t;
    if (std::fabs(t) < c.eps * std::fabs(sum)) break;
  }
  // Adds the harmonic number of m, 1.5 for m = 2, which belongs to the logarithmic part of the
  // expansion.
  for (long long k = 1; k <= m; ++k) result += 1.0 / static_cast<double>(k);

  const double sgng = (m % 2 == 1) ? -1.0 : 1.0;
  const double alng = std::log(result) - DLNGAM(fm + 1.0);
  result = 0.0;
  if (alng > c.bot) result = sgng * std::exp(alng);
  // Adds the finite sum times x^(-m) / m through logarithms, since the power can be huge for small
  // x.
  if (sum != 0.0) result += signOf(std::exp(-fm * alx + std::log(std::fabs(sum) / fm)), sum);
  if (result == 0.0 && sum == 0.0) recoverable("D9GMIC  RESULT UNDERFLOWS", 1);
  return result;
}

double DGAMIC(double a, double x) {
  const GammaConstants& c = incompleteConstants();
  if (std::isnan(a) || std::isnan(x)) return kNaN;
  if (x < 0.0) {
    fatal("DGAMIC  X IS NEGATIVE", 2);
    return kNaN;
  }
  if (x == 0.0) {
    if (a <= 0.0) {
      fatal("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED", 3);
      return kNaN;
    }
    // At x = 0 the integral is complete: Gamma(a + 1) / a = Gamma(a).
    return std::exp(DLNGAM(a + 1.0) - std::log(a));
  }

  // The published routine clears the error state before an exponent that
  // underflows; only what this call itself raised is cleared here, so that an
  // error a caller has not yet looked at is never lost.
  const int errorOnEntry = nmErrorNumber();
  auto clearOwnErrors = [errorOnEntry] { I8SAVE(1, errorOnEntry, true); };

  const double alx = std::log(x);
  // a = 0 counts as positive. Adding half of this sign before truncation rounds to the nearest
  // integer, so a = -2.3 gives ainta = -2 and aeps = -0.3.
  const double sga = a != 0.0 ? std::copysign(1.0, a) : 1.0;
  const double ainta = aint(a + 0.5 * sga);
  const double aeps = a - ainta;

  double algap1 = 0.0;
  double sgngam = 1.0;
  double alngs = 0.0;
  double sgngs = 1.0;
  bool gstarZero = false;

  if (x < 1.0) {
    // Close to 0 or a negative integer the general route subtracts nearly equal large numbers. e
    // estimates how strongly the result depends on aeps; when that effect is below eps, the
    // integer order is used instead. Exact integers have aeps = 0 and leave here, so they never
    // reach the poles of DLGAMS.
    if (a <= 0.5 && std::fabs(aeps) <= 0.001) {
      double e = 2.0;
      if (-ainta > 1.0) e = 2.0 * (-ainta + 2.0) / (ainta * ainta - 1.0);
      e -= alx * std::pow(x, -0.001);
      if (e * std::fabs(aeps) <= c.eps) return D9GMIC(a, x, alx);
    }
    DLGAMS(a + 1.0, algap1, sgngam);
    const double gstar = D9GMIT(a, x, algap1, sgngam, alx);
    if (gstar == 0.0) {
      gstarZero = true;
    } else {
      alngs = std::log(std::fabs(gstar));
      sgngs = std::copysign(1.0, gstar);
    }
  } else {
    // For a < x the continued fraction gives the answer directly. What remains has a >= x >= 1, so
    // Gamma(a + 1) is positive and both signs are 1.
    if (a < x) return std::exp(D9LGIC(a, x, alx));
    sgngam = 1.0;
    algap1 = DLNGAM(a + 1.0);
    sgngs = 1.0;
    alngs = D9LGIT(a, x, algap1);
  }

  // h is the factor 1 - x^a g, g being Tricomi's function, and the result is h Gamma(a), with
  // Gamma(a) taken as Gamma(a + 1) / a. If g is 0, h stays 1.
  double h = 1.0;
  if (!gstarZero) {
    double t = a * alx + alngs;
    // x^a g is so large that the 1 in h is lost in rounding, so the product is formed from
    // logarithms alone, with the minus sign carried in sgng.
    if (t > c.alneps) {
      const double sgng = -sgngs * sga * sgngam;
      t += algap1 - std::log(std::fabs(a));
      if (t < c.bot) clearOwnErrors();
      return sgng * std::exp(t);
    }
    // Below -alneps the subtraction would not change 1, so h is left alone.
    if (t > -c.alneps) h = 1.0 - sgngs * std::exp(t);
    if (std::fabs(h) < c.sqeps) recoverable("DGAMIC  RESULT LT HALF PRECISION", 1);
  }
  const double sgng = std::copysign(1.0, h) * sga * sgngam;
  const double t = std::log(std::fabs(h)) + algap1 - std::log(std::fabs(a));
  // The result underflows, so errors raised on the way to it no longer matter.
  if (t < c.bot) clearOwnErrors();
  return sgng * std::exp(t);
}

}  // namespace liskavor
