/*
 * Turns a few sea-state parameters into spectral ordinates on a caller's frequency array, and
 * derives the parameters that were not given. MOWSPC picks a formula by code: the one-peak shapes
 * go through a common relative-frequency loop, and the two-peak codes build a primary and a
 * secondary component, add them and take Tz from the sum. The component routines only split, shape
 * or scale, so they rely on being called in order: parameters, then ordinates, then scaling. One
 * module state keeps the JONSWAP integrals between calls and lends the two-peak codes their work
 * array.
 */
#include "environment/mowspc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "environment/momom.h"
#include "numerics/gamma.h"
#include "numerics/quadrature.h"

namespace liskavor {

namespace {

// Shared by all callers without a lock: calls of MOWSPC with codes 2, 3, 5, 6 and 12 write to it
// and must not overlap.
MoWspcState gMowspc;

constexpr float kTwoPi = 6.2831855f;
constexpr double kTwoPiD = 6.283185307179586;

// Cuts a caller's count to what its arrays hold; a zero or negative count becomes 0, so the loops
// that follow do nothing.
int clampCount(int n, std::size_t capacity) {
  if (n <= 0) return 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), capacity));
}

// Gamma(a) as the complementary incomplete gamma function at 0.
double gammaOf(double a) { return DGAMIC(a, 0.0); }

// Level factor of a peak-enhanced component.
float peakLevelFactor(float gamma) {
  // The branch is needed because a gamma below 1 has a negative logarithm, whose power 1.19 is
  // NaN. The two forms meet at gamma = 1, where both give 1.
  if (gamma > 1.0f) return (1.0f + 1.1f * std::pow(std::log(gamma), 1.19f)) / gamma;
  return 1.0f / gamma;
}

// Normalising factor of the two-peak shape f^-N exp(-(N/M) f^-M).
float shapeNormaliser(float n, float m) {
  // With u = (N/M) f^-M the integral of the shape over all f is Gamma(a) / (M (N/M)^a), and the
  // result is its inverse. N must exceed 1 to keep a positive. For N = M = 4, a = 0.75 and the
  // factor is 4 / 1.2254 = 3.264, the 3.26 written as a constant in the simplified models.
  const float a = (n - 1.0f) / m;
  return m * std::pow(n / m, a) / static_cast<float>(gammaOf(a));
}

// Ordinates of the one-parameter Pierson-Moskowitz shape and its relatives:
// 0 below a tenth of the reference frequency.
template <typename Ordinate>
void fillRelative(int n, std::span<const float> omega, std::span<float> s, float reference,
                  Ordinate ordinate) {
  for (int i = 0; i < n; ++i) {
    const float x = omega[i] / reference;
    // At x = 0 the ordinate formulas would give 0/0 or infinity times 0. The cut loses nothing: at
    // x = 0.1 the factor exp(-1.25/x^4) is exp(-12500), which is 0 in single precision. Negative
    // frequencies also end here.
    s[i] = x < 0.1f ? 0.0f : ordinate(omega[i], x);
  }
}

// The normalising integrals I0 and I2 of the JONSWAP shape in relative
// frequency, reused while gamma and the two widths stay within 1e-5 of the
// previous call's. The cache always takes this call's values.
void jonswapIntegrals(MoWspcState& st, float gamma, float sigmaA, float sigmaB) {
  // A NaN in any of the three makes its comparison false, so the integrals are then computed anew.
  const bool reuse = st.jonswapCached && std::fabs(gamma - st.cachedGamma) < 1e-5f &&
                     std::fabs(sigmaA - st.cachedSigmaA) < 1e-5f &&
                     std::fabs(sigmaB - st.cachedSigmaB) < 1e-5f;
  if (!reuse) {
    const double endpoints[2] = {0.0, 0.0};
    GAUSSQ(kGaussLegendre, kJonswapGaussPoints, 0.0, 0.0, 0, endpoints, st.gaussWork,
           st.gaussNodes, st.gaussWeights);
    // gamma^r is formed as exp(r ln gamma), which lets it share one exponential with the -1.25/x^4
    // term. Gamma must be positive.
    const double lnGamma = std::log(gamma);  // rounded to single precision
    const double sa = sigmaA;
    const double sb = sigmaB;
    double sum0 = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < kJonswapGaussPoints; ++i) {
      // The rule mapped onto 0.6 <= x <= 4.0; below 0.6 the shape is
      // negligible.
      const double x = 1.7 * st.gaussNodes[i] + 2.3;
      const double sigma = x < 1.0 ? sa : sb;
      const double r = std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sigma * sigma));
      const double x2 = x * x;
      const double e = std::exp(r * lnGamma - 1.25 / (x2 * x2));
      // The 1.7 that belongs to each term, half the length of the interval, is applied once after
      // the loop.
      sum0 += st.gaussWeights[i] * e / (x2 * x2 * x);
      sum2 += st.gaussWeights[i] * e / (x2 * x);
    }
    // Tails above x = 4 with gamma^r taken as 1.
    st.i0 = 1.7 * sum0 + 0.2 * (1.0 - std::exp(-1.25 / 256.0));
    // The I0 tail has a closed form because x^-5 exp(-1.25 x^-4) is a fifth of the derivative of
    // exp(-1.25 x^-4). The I2 tail does not: with v = x^-2 it is half the integral of exp(-1.25
    // v^2) from 0 to 1/16, a little under 1/32, hence the constant.
    st.i2 = 1.7 * sum2 + 0.031199211875597637;
  }
  st.jonswapCached = true;
  st.cachedGamma = gamma;
  st.cachedSigmaA = sigmaA;
  st.cachedSigmaB = sigmaB;
}

void jonswapOrdinates(int n, std::span<const float> omega, std::span<float> s, float alpha,
                      float omegaP, float gamma, float sigmaA, float sigmaB, float g) {
  const float lnGamma = std::log(gamma);
  const float level = alpha * g * g;
  fillRelative(n, omega, s, omegaP, [&](float w, float x) {
    // The side taken at x = 1 does not matter, since dx is 0 there and r is 1 for either width.
    // Neither width may be 0, which would make that point 0/0.
    const double sigma = x < 1.0f ? sigmaA : sigmaB;
    const double dx = static_cast<double>(x) - 1.0;
    const float r = static_cast<float>(std::exp(-dx * dx / (2.0 * sigma * sigma)));
    const float x4 = x * x * x * x;
    const float w2 = w * w;
    return level * std::exp(lnGamma * r - 1.25f / x4) / (w2 * w2 * w);
  });
}

// Codes 3, 5 and 6: the two-peak spectrum. Returns the Tz of the sum.
float twoPeak(int code, int n, std::span<const float> omega, std::span<float> s, float hs,
              float omegaP, float g) {
  MoWspcState& st = gMowspc;
  int status = 0;
  float tz = 0.0f;
  st.tp = kTwoPi / omegaP;
  // The span is valid only for n up to kWspcMaxFrequencies; MOWSPC refuses larger counts before it
  // calls this function.
  const std::span<float> work(st.work.data(), static_cast<std::size_t>(n));

  // The grid model sees only the first and last frequency and assumes equal steps between them. A
  // single frequency gets step 0 instead of a division by zero. Its parameters stay in locals of
  // MOTWGR, so st.primary and st.secondary are left as they were.
  if (code == kWspcTorsethaugenGrid) {
    const float dOmega = n < 2 ? 0.0f : (omega[n - 1] - omega[0]) / static_cast<float>(n - 1);
    MOTWGR(g, kTwoPeakAngular, n, n > 0 ? omega[0] : 0.0f, dOmega, s, hs, st.tp);
  } else {
    const bool full = code == kWspcTorsethaugen;
    if (full) {
      MOTWPF(hs, st.tp, g, st.primary, st.secondary, status);
    } else {
      MOTWPS(hs, st.tp, g, st.primary, st.secondary, status);
    }
    // MOTWCO adds to what it finds, so both arrays must start at zero.
    std::fill_n(s.begin(), n, 0.0f);
    std::fill(work.begin(), work.end(), 0.0f);
    MOTWCO(!full, st.primary, n, omega, s, status);
    // In the full model MOTWCO gives a bare shape without the component's height. Each component
    // must therefore be scaled to its own Hs before the two are added, or their proportions would
    // be lost. The tz returned here is overwritten by the call on the sum.
    if (full) MOHSNM(n, omega, st.primary.hs, st.primary.tp, s, tz, status);
    MOTWCO(!full, st.secondary, n, omega, work, status);
    if (full) MOHSNM(n, omega, st.secondary.hs, st.secondary.tp, work, tz, status);
    for (int i = 0; i < n; ++i) s[i] += work[i];
    if (full) {
      // The squares of the two component heights add up to Hs^2, so this last scaling is a small
      // correction; its tz is the one returned.
      MOHSNM(n, omega, hs, st.tp, s, tz, status);
      return tz;
    }
  }
  // Codes 5 and 6 keep their own levels: only a copy is scaled, for its Tz.
  std::copy_n(s.begin(), n, work.begin());
  // MOHSNM takes tz from a ratio of moments before it scales, so the level of the copy does not
  // affect the result.
  MOHSNM(n, omega, hs, st.tp, work, tz, status);
  return tz;
}

// sqrt(1 - R^2) for the share R = 1 - c (1 - exp(-(e/width)^2)) of the
// first component, in double: 1 - R^2 = (1 - R)(1 + R) with 1 - R from
// expm1. A period next to Tf gives R within rounding of 1, where the
// single-precision form lost the small second component or made it 0.
double secondShare(double c, double e, double width) {
  // For c = 0.4 and u = 0.001, 1 - R is 4e-7 and the result is sqrt(8e-7), about 0.00089. For
  // large u, R tends to 0.6 and the result to 0.8. Only the square of e counts, so its sign is
  // irrelevant.
  const double u = e / width;
  const double oneMinusR = -c * std::expm1(-u * u);
  return std::sqrt(oneMinusR * (2.0 - oneMinusR));
}

// Swell-dominated and wind-dominated weights of the two-peak models.
struct TwoPeakSplit {
  float tf;  // peak period of a fully developed sea
  float rs;  // swell share of Hs (swell-dominated)
  float rw;  // wind-sea share of Hs (wind-dominated)
  float epsU;
  float swellRest;  // sqrt(1 - rs^2)
  float windRest;   // sqrt(1 - rw^2)
};

// Both distances are 0 at Tp = Tf; epsU reaches 1 at 25 s and epsL at tl. Both are computed, and
// the caller uses those of its own side of Tf. Hs must be positive, and below about 54 m, where Tf
// reaches 25 s and the epsU denominator vanishes.
TwoPeakSplit twoPeakSplit(float hs, float tp, bool clampOutside) {
  TwoPeakSplit sp{};
  sp.tf = 6.6f * std::pow(hs, 1.0f / 3.0f);
  const float tl = 2.0f * std::sqrt(hs);
  float epsU = (tp - sp.tf) / (25.0f - sp.tf);
  float epsL = (sp.tf - tp) / (sp.tf - tl);
  // The same distances in double for the second component, whose size
  // hangs on the small difference Tp - Tf.
  const double tfD = 6.6 * std::cbrt(static_cast<double>(hs));
  const double tlD = 2.0 * std::sqrt(static_cast<double>(hs));
  double epsUD = (tp - tfD) / (25.0 - tfD);
  double epsLD = (tfD - tp) / (tfD - tlD);
  // Only MOTWGP asks for this limit; in the other two models the distances may pass 1, and gamma,
  // which grows with 1 + 6 epsU, goes on rising.
  if (clampOutside && (tp <= tl || tp >= 25.0f)) {
    epsU = epsL = 1.0f;
    epsUD = epsLD = 1.0;
  }
  const float u = epsU / 0.3f;
  const float l = epsL / 0.5f;
  // For Hs = 4 m and Tp = 12 s, Tf is 10.48 s and epsU = 1.523 / 14.523 = 0.105. That gives rs =
  // 0.954 and swellRest = 0.300, so the components are 3.82 m and 1.20 m high.
  sp.rs = 0.6f + 0.4f * std::exp(-u * u);
  sp.rw = 0.7f + 0.3f * std::exp(-l * l);
  sp.epsU = epsU;
  sp.swellRest = static_cast<float>(secondShare(0.4, epsUD, 0.3));
  sp.windRest = static_cast<float>(secondShare(0.3, epsLD, 0.5));
  return sp;
}

}  // namespace

MoWspcState& mowspc() { return gMowspc; }

// Assigns in place, so references from mowspc() stay valid; the next code 2 or 12 call computes
// its integrals again.
void resetMowspc() { gMowspc = MoWspcState{}; }

// For codes 1, 2, 4, 11 and 12 the derived parameters are set before the ordinates and do not
// depend on the grid, so they are returned even when n is 0.
void MOWSPC(int code, int n, std::span<const float> omega, std::span<float> s, float& hs,
            float& t, float& alpha, float& omegaP, float u, float gamma, float sigmaA,
            float sigmaB, float g, int& status) {
  status = kWspcOk;
  n = clampCount(n, std::min(omega.size(), s.size()));
  switch (code) {
    case kWspcPiersonMoskowitz: {
      omegaP = 4.4610615f / t;  // 2 pi * 0.71 / Tz
      // The integral of x^-5 exp(-1.25 x^-4) is 1/5 and d omega is omegaP dx, so m0 = a omegaP / 5
      // = Hs^2/16.
      const float a = 0.3125f * hs * hs / omegaP;
      fillRelative(n, omega, s, omegaP, [a](float, float x) {
        const float x4 = x * x * x * x;
        return a / (x4 * x) * std::exp(-1.25f / x4);
      });
      return;
    }
    case kWspcPiersonMoskowitzWind: {
      omegaP = 0.87716323f * g / u;
      // Follows from the level below: Hs = 4 sqrt(alpha g^2 / (5 omegaP^4)). For U = 10 m/s and g
      // = 9.81, omegaP is 0.8605 rad/s and Hs is 2.13 m by either route.
      hs = 0.20924576f * u * u / g;
      alpha = 0.0081f;
      const float level = alpha * g * g;
      fillRelative(n, omega, s, omegaP, [level](float w, float x) {
        const float x4 = x * x * x * x;
        const float w2 = w * w;
        return level / (w2 * w2 * w) * std::exp(-1.25f / x4);
      });
      return;
    }
    case kWspcIssc: {
      const float omega1 = kTwoPi / t;
      // The shape integrates to 1 / (4 x 0.44347063), and 0.11086766 times that is 1/16, which
      // gives m0 = Hs^2/16.
      const float f = 0.11086766f * hs * hs / omega1;
      // The shape peaks where x^4 = 4 x 0.44347063 / 5, at x = 0.7718.
      omegaP = 0.77177143f * omega1;
      // Relative to the mean frequency, not to the peak.
      fillRelative(n, omega, s, omega1, [f](float, float x) {
        const float x4 = x * x * x * x;
        return f / (x4 * x) * std::exp(-0.44347063f / x4);
      });
      return;
    }
    case kWspcJonswap:
    case kWspcJonswapAlpha: {
      MoWspcState& st = gMowspc;
      jonswapIntegrals(st, gamma, sigmaA, sigmaB);
      const double i0 = st.i0;
      const double i2 = st.i2;
      if (code == kWspcJonswap) {
        // From m0 = alpha g^2 wp^-4 I0 = Hs^2/16 and Tz = 2 pi sqrt(m0/m2)
        // with m2 = alpha g^2 wp^-2 I2.
        omegaP = static_cast<float>(std::sqrt(i0 / i2) * kTwoPi / t);
        const float q = 9.869605f * hs / (g * t * t);  // pi^2 Hs / (g Tz^2)
        // Putting omegaP^4 = (I0/I2)^2 (2 pi / Tz)^4 into alpha = Hs^2 omegaP^4 / (16 g^2 I0)
        // leaves I0/I2^2 times q squared.
        alpha = static_cast<float>(i0 / (i2 * i2) * static_cast<double>(q) * q);
      } else {
        // The same two moment relations solved the other way: the alpha and omegaP that code 2
        // returns give back its Hs and Tz within rounding.
        hs = static_cast<float>(4.0 * std::sqrt(alpha * i0) * g / (omegaP * omegaP));
        t = static_cast<float>(std::sqrt(i0 / i2) * kTwoPi / omegaP);
      }
      jonswapOrdinates(n, omega, s, alpha, omegaP, gamma, sigmaA, sigmaB, g);
      return;
    }
    case kWspcTorsethaugen:
    case kWspcTorsethaugenSimple:
    case kWspcTorsethaugenGrid:
      // The count is already cut to the caller's arrays, so a large n with short arrays is not
      // refused.
      if (n > kWspcMaxFrequencies) {
        status = kWspcTooManyFrequencies;
        return;
      }
      t = twoPeak(code, n, omega, s, hs, omegaP, g);
      return;
    default:
      status = kWspcUnknownCode;
      return;
  }
}

void MOLINS(float upper, float lower, std::span<float> x, int n) {
  n = clampCount(n, x.size());
  // One point would make the fraction below 0/0.
  if (n == 1) {
    x[0] = lower;
    return;
  }
  for (int i = 0; i < n; ++i) {
    // The fraction is exactly 1 at the last point. From 0.2 to 2.2 with n = 5 the second value is
    // 0.2 + 0.25 x 2 = 0.7. An upper end below the lower one gives a descending array.
    x[i] = lower + static_cast<float>(i) / static_cast<float>(n - 1) * (upper - lower);
  }
}

void MOOCHI(int n, std::span<const float> omega, float hs1, float tp1, float lambda1,
            float hs2, float tp2, float lambda2, float& hs, float& tz, std::span<float> s) {
  n = clampCount(n, std::min(omega.size(), s.size()));
  std::vector<float> x(static_cast<std::size_t>(n));
  std::vector<float> sj(static_cast<std::size_t>(n));
  float m0 = 0.0f;
  float m2 = 0.0f;
  std::fill_n(s.begin(), n, 0.0f);
  const float hsj[2] = {hs1, hs2};
  const float tpj[2] = {tp1, tp2};
  const float lambdaj[2] = {lambda1, lambda2};
  for (int c = 0; c < 2; ++c) {
    const double omegaM = kTwoPiD / tpj[c];
    const double lambda = lambdaj[c];
    // This q puts the peak at xr = 1 for any lambda, and the level makes each component's m0 equal
    // to its own Hs^2/16. Lambda = 1 gives q = 1.25 and the power -5, the Pierson-Moskowitz shape.
    const double q = (4.0 * lambda + 1.0) / 4.0;
    const double level =
        static_cast<double>(hsj[c]) * hsj[c] / (4.0 * omegaM * gammaOf(lambda)) * std::pow(q, lambda);
    for (int i = 0; i < n; ++i) {
      const double xr = omega[i] / omegaM;
      x[i] = static_cast<float>(xr);
      // The shape tends to 0 at zero frequency.
      sj[i] = xr > 0.0 ? static_cast<float>(level * std::pow(xr, -(4.0 * lambda + 1.0)) *
                                            std::exp(-q / (xr * xr * xr * xr)))
                       : 0.0f;
      s[i] += sj[i];
    }
    float c0, c1, c2, c4, chs, ctz, ceps;
    MOMOMS(n, x, x, sj, c0, c1, c2, c4, chs, ctz, ceps);
    const float wm = static_cast<float>(omegaM);
    // The moments were taken over relative frequency. Going back to omega brings one factor omegaM
    // for d omega and two more for omega^2 in m2. Each component has its own omegaM, so this must
    // happen before the sums.
    m0 += c0 * wm;
    m2 += c2 * wm * wm * wm;
  }
  // Comes from the ordinates on the grid, not from hs1 and hs2: heights of 3 and 4 give close to 5
  // only if the grid covers both components.
  hs = m0 > 0.0f ? 4.0f * std::sqrt(m0) : 0.0f;
  tz = (m2 > 0.0f && m0 >= 0.0f) ? kTwoPi * std::sqrt(m0 / m2) : 0.0f;
}

void MOGGAM(int n, std::span<const float> omega, float hs, float tz, float l, float nexp,
            std::span<float> s) {
  n = clampCount(n, std::min(omega.size(), s.size()));
  const float omegaZ = kTwoPi / tz;
  // The moments m0 and m2 of A omega^-L exp(-B omega^-N) contain Gamma((L-1)/N) and
  // Gamma((L-3)/N). With N positive, L must exceed 3 or m2 does not exist.
  const float g1 = static_cast<float>(gammaOf((static_cast<double>(l) - 1.0) / nexp));
  const float g3 = static_cast<float>(gammaOf((static_cast<double>(l) - 3.0) / nexp));
  const float a = (hs * hs / 16.0f) * nexp * std::pow(omegaZ, l - 1.0f) *
                  std::pow(g1, (l - 3.0f) / 2.0f) / std::pow(g3, (l - 1.0f) / 2.0f);
  // A and B solve m0 = Hs^2/16 and m0/m2 = 1/omegaZ^2. For L = 5 and N = 4, g1 = 1 and g3 =
  // sqrt(pi), so B = omegaZ^4 / pi and A = Hs^2 omegaZ^4 / (4 pi).
  const float b = std::pow(omegaZ, nexp) * std::pow(g1 / g3, nexp / 2.0f);
  for (int i = 0; i < n; ++i) {
    const float w = omega[i];
    s[i] = w > 0.0f ? a * std::pow(w, -l) * std::exp(-b * std::pow(w, -nexp)) : 0.0f;
  }
}

void MOTWPF(float hs, float tp, float g, MoTwoPeakComponent& c1, MoTwoPeakComponent& c2,
            int& status) {
  status = 0;
  const TwoPeakSplit sp = twoPeakSplit(hs, tp, false);
  const float tf = sp.tf;
  const float nexp = 0.5f * std::sqrt(hs) + 3.2f;
  const float growth = 35.0f * (1.0f + 3.5f * std::exp(-hs));
  if (tp > tf) {  // swell-dominated
    c1.hs = sp.rs * hs;
    c1.tp = tp;
    // The steepness here uses the total Hs and Tf, while the wind-dominated branch uses the
    // component's own height and Tp.
    c1.gamma = growth * std::pow(kTwoPi * hs / (g * tf * tf), 0.857f) * (1.0f + 6.0f * sp.epsU);
    c1.n = nexp;
    c1.m = 4.0f;
    c1.g0 = shapeNormaliser(c1.n, 4.0f);

    c2.hs = sp.swellRest * hs;
    c2.gamma = 1.0f;
    c2.n = nexp;
    c2.m = 4.0f * (1.0f - 0.7f * std::exp(-hs / 3.0f));
    c2.g0 = shapeNormaliser(c2.n, c2.m);
    const float steep = 0.08f * (1.0f - std::exp(-hs / 3.0f));
    // Solves Tp2^(N-1) = G0 Hs2^2 / (16 steep 0.4^N), so c2.g0, c2.hs and c2.n must be set first.
    c2.tp = std::pow(16.0f * steep * std::pow(0.4f, c2.n) / (c2.g0 * c2.hs * c2.hs),
                     -1.0f / (c2.n - 1.0f));
  } else {  // wind-dominated, Tp = Tf included
    c1.hs = sp.rw * hs;
    c1.tp = tp;
    c1.gamma = growth * std::pow(kTwoPi * c1.hs / (g * tp * tp), 0.857f);
    c1.n = nexp;
    c1.m = 4.0f;
    c1.g0 = shapeNormaliser(c1.n, 4.0f);

    c2.hs = sp.windRest * hs;
    c2.tp = tf + 2.0f;
    c2.gamma = 1.0f;
    c2.n = c1.n;
    c2.m = 4.0f;
    // Can be copied because both components have the same N and M in this branch.
    c2.g0 = c1.g0;
  }
}

void MOTWPS(float hs, float tp, float g, MoTwoPeakComponent& c1, MoTwoPeakComponent& c2,
            int& status) {
  status = 0;
  const TwoPeakSplit sp = twoPeakSplit(hs, tp, false);
  c1.n = c1.m = c2.n = c2.m = 4.0f;
  c1.g0 = c2.g0 = 3.26f;
  c2.gamma = 1.0f;
  c1.tp = tp;
  if (tp > sp.tf) {
    c1.hs = sp.rs * hs;
    c1.gamma = 35.0f * std::pow(kTwoPi * hs / (g * sp.tf * sp.tf), 0.857f) * (1.0f + 6.0f * sp.epsU);
    c2.hs = sp.swellRest * hs;
    // The Tf relation applied to the second component's own height: 1.2 m gives about 7.0 s.
    c2.tp = 6.6f * std::pow(c2.hs, 1.0f / 3.0f);
  } else {
    c1.hs = sp.rw * hs;
    c1.gamma = 35.0f * std::pow(kTwoPi * c1.hs / (g * tp * tp), 0.857f);
    c2.hs = sp.windRest * hs;
    c2.tp = sp.tf + 2.0f;
  }
}

void MOTWCO(bool closedForm, const MoTwoPeakComponent& c, int n, std::span<const float> omega,
            std::span<float> s, int& status) {
  status = 0;
  n = clampCount(n, std::min(omega.size(), s.size()));
  // The closed form includes Hs and the factor 1/(2 pi) for a density per rad/s. Otherwise the
  // level is only the shape's, and the caller must scale the result with MOHSNM.
  const float level = closedForm
                          ? c.g0 * peakLevelFactor(c.gamma) * c.hs * c.hs * c.tp / (16.0f * kTwoPi)
                          : c.g0;
  for (int i = 0; i < n; ++i) {
    const float f = omega[i] * c.tp / kTwoPi;
    if (!(f > 0.0f)) continue;  // the shape tends to 0 at zero frequency
    const float sigma = f < 1.0f ? 0.07f : 0.09f;
    const float d = f - 1.0f;
    const float peak = std::pow(c.gamma, std::exp(-d * d / (2.0f * sigma * sigma)));
    s[i] += level * std::pow(f, -c.n) * std::exp(-(c.n / c.m) * std::pow(f, -c.m)) * peak;
  }
}

void MOHSNM(int n, std::span<const float> omega, float hs, float tp, std::span<float> s,
            float& tz, int& status) {
  status = 0;
  // Ordinates past the 201st are neither counted in the moments nor scaled.
  n = clampCount(n, std::min({omega.size(), s.size(), std::size_t{kWspcMaxFrequencies}}));
  const float c = kTwoPi / tp;
  std::array<float, kWspcMaxFrequencies> x{};
  for (int i = 0; i < n; ++i) x[i] = omega[i] / c;
  float m0, m1, m2, m4, hsc, tzx, eps;
  const std::span<const float> xs(x.data(), static_cast<std::size_t>(n));
  MOMOMS(n, xs, xs, s, m0, m1, m2, m4, hsc, tzx, eps);
  if (m2 <= 0.0f) m2 = 1e-6f;
  // Relative moments make m0/m2 larger by (2 pi / tp)^2 than in omega, so tp takes the place of 2
  // pi. The floor on m2 above prevents a division by zero.
  tz = m0 > 0.0f ? tp * std::sqrt(m0 / m2) : 0.0f;
  if (hsc <= 0.0f) hsc = 1.0f;  // all ordinates zero: they stay zero
  // The squared ratio corrects the height, and dividing by c turns a density over relative
  // frequency into one per rad/s. With hs = 4, hsc = 2 and c = 0.5 the factor is 8. A second call
  // with the same hs and tp changes nothing beyond rounding.
  const float scale = (hs / hsc) * (hs / hsc) / c;
  for (int i = 0; i < n; ++i) s[i] *= scale;
}

void MOTWGP(float g, float /*unused*/, float hs, float tp, float& hs1, float& tp1, float& gamma1,
            float& hs2, float& tp2, float& gamma2, int& dominance) {
  const TwoPeakSplit sp = twoPeakSplit(hs, tp, true);
  // The other two models use 0.857, so the gammas of codes 5 and 6 differ slightly for the same
  // sea.
  constexpr float kSixSevenths = 0.85714287f;
  tp1 = tp;
  gamma2 = 1.0f;
  if (tp > sp.tf) {
    dominance = 0;
    hs1 = sp.rs * hs;
    gamma1 = 35.0f * std::pow(kTwoPi * hs / (g * sp.tf * sp.tf), kSixSevenths) * (1.0f + 6.0f * sp.epsU);
    hs2 = sp.swellRest * hs;
    tp2 = 6.6f * std::pow(hs2, 1.0f / 3.0f);
  } else {
    dominance = 1;
    hs1 = sp.rw * hs;
    gamma1 = 35.0f * std::pow(kTwoPi * hs1 / (g * tp * tp), kSixSevenths);
    hs2 = sp.windRest * hs;
    tp2 = sp.tf + 2.0f;
  }
}

void MOTWG1(int frequencyMode, int addFlag, float hs1, float tp1, float gamma1,
            float omegaFirst, float dOmega, int n, std::span<float> s) {
  n = clampCount(n, s.size());
  if (addFlag != 1) std::fill_n(s.begin(), n, 0.0f);
  const bool angular = frequencyMode == kTwoPeakAngular;
  // In Hz mode f is simply w tp and the density is per Hz, so the 2 pi drops out of both the level
  // and f.
  const float perRadian = angular ? kTwoPi : 1.0f;
  const float level = (hs1 * hs1 * tp1 / 16.0f) * 3.26f * peakLevelFactor(gamma1) / perRadian;
  for (int i = 0; i < n; ++i) {
    const float w = omegaFirst + static_cast<float>(i) * dOmega;
    if (w <= 0.0f) continue;
    const float f = w * tp1 / perRadian;
    const float sigma = f > 1.0f ? 0.09f : 0.07f;
    const float d = (f - 1.0f) / sigma;
    const float y = 1.0f / (f * f * f * f);
    s[i] += level * y * std::exp(-y) * std::pow(gamma1, std::exp(-d * d / 2.0f));
  }
}

void MOTWG2(int frequencyMode, int addFlag, float hs2, float tp2, float omegaFirst,
            float dOmega, int n, std::span<float> s) {
  n = clampCount(n, s.size());
  if (addFlag != 1) std::fill_n(s.begin(), n, 0.0f);
  // Comes after the clearing, so without addFlag 1 a skipped component still leaves zeros in S.
  if (tp2 < 1e-12f) return;
  const bool angular = frequencyMode == kTwoPeakAngular;
  const float perRadian = angular ? kTwoPi : 1.0f;
  const float level = (hs2 * hs2 * tp2 / 16.0f) * 3.26f / perRadian;
  for (int i = 0; i < n; ++i) {
    const float w = omegaFirst + static_cast<float>(i) * dOmega;
    if (w <= 0.0f) continue;
    const float f = w * tp2 / perRadian;
    const float y = 1.0f / (f * f * f * f);
    // Here f is below about 0.376 and y exp(-y) is under 1e-20. The skip also keeps an infinite y,
    // from a tiny f, from becoming infinity times 0.
    if (y > 50.0f) continue;
    s[i] += level * y * std::exp(-y);
  }
}

void MOTWGR(float g, int frequencyMode, int n, float omegaFirst, float dOmega,
            std::span<float> s, float hs, float tp) {
  float hs1, tp1, gamma1, hs2, tp2, gamma2;
  int dominance;
  MOTWGP(g, 0.0f, hs, tp, hs1, tp1, gamma1, hs2, tp2, gamma2, dominance);
  // The primary must come first: its flag 0 clears S, and flag 1 then adds the secondary to it.
  MOTWG1(frequencyMode, 0, hs1, tp1, gamma1, omegaFirst, dOmega, n, s);
  MOTWG2(frequencyMode, 1, hs2, tp2, omegaFirst, dOmega, n, s);
}

}  // namespace liskavor
