// Figures of the wave numerics checked against closed forms and
// independent integrations written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "environment/modisp.h"
#include "environment/momom.h"
#include "environment/morice.h"
#include "environment/mowspc.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Trapezoidal m_k of ordinates s over the abscissas w, in double.
double trapezoidMoment(const std::vector<float>& w, const std::vector<float>& s, int k) {
  double m = 0.0;
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    const double a = s[i] * std::pow(w[i], k);
    const double b = s[i + 1] * std::pow(w[i + 1], k);
    m += 0.5 * (a + b) * (static_cast<double>(w[i + 1]) - w[i]);
  }
  return m;
}

std::vector<float> grid(float lower, float upper, int n) {
  std::vector<float> w(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) w[i] = lower + (upper - lower) * static_cast<float>(i) / (n - 1);
  return w;
}

struct SeaState {
  double m0ratio;  // trapezoidal m0 / (Hs^2/16)
  double tzratio;  // 2 pi sqrt(m0/m2) / Tz
};

// Ordinates of a spectrum from Hs and Tz on 0.05..6 rad/s (2000 points).
SeaState integrateSpectrum(int code, float gamma) {
  resetMowspc();
  const float hs0 = 4.0f;
  const float tz0 = 10.0f;
  const std::vector<float> w = grid(0.05f, 6.0f, 2000);
  std::vector<float> s(w.size());
  float hs = hs0, t = tz0, alpha = 0.0f, omegaP = 0.0f;
  int status = -9;
  MOWSPC(code, static_cast<int>(w.size()), w, s, hs, t, alpha, omegaP, 0.0f, gamma, 0.07f,
         0.09f, 9.81f, status);
  EXPECT_EQ(status, kWspcOk);
  const double m0 = trapezoidMoment(w, s, 0);
  const double m2 = trapezoidMoment(w, s, 2);
  return {m0 / (hs0 * hs0 / 16.0), 2.0 * kPi * std::sqrt(m0 / m2) / tz0};
}

// JONSWAP from Hs and Tz, then back from the returned alpha and omega_p.
std::pair<double, double> jonswapRoundTrip() {
  resetMowspc();
  const float w[1] = {1.0f};
  float s[1];
  float hs = 3.5f, t = 7.5f, alpha = 0.0f, omegaP = 0.0f;
  int status = -9;
  MOWSPC(kWspcJonswap, 1, w, s, hs, t, alpha, omegaP, 0.0f, 3.3f, 0.07f, 0.09f, 9.81f, status);
  float hsBack = 0.0f, tzBack = 0.0f;
  MOWSPC(kWspcJonswapAlpha, 1, w, s, hsBack, tzBack, alpha, omegaP, 0.0f, 3.3f, 0.07f, 0.09f,
         9.81f, status);
  return {hsBack / 3.5, tzBack / 7.5};
}

// Exact moments of the gamma spectrum with a unit transfer function, and
// the same moments by a fine trapezoid of the closed-form integrand: the
// transfer quantity runs linearly from 0 at zero frequency to the first
// node, is 1 between the nodes and decays as (w_last/omega)^N above.
struct MomentPair {
  double exact[3];
  double reference[3];
};

MomentPair unitTransferMoments() {
  const float hs = 2.5f, tz = 8.0f, l = 5.0f, n = 4.0f;
  const int nodes = 40;
  const std::vector<float> w = grid(0.2f, 4.0f, nodes);
  const std::vector<float> t(nodes, 1.0f);
  float m[3] = {0, 0, 0};
  int status = -9;
  MOSMOM(nodes, w, t, hs, tz, l, n, m, status);
  EXPECT_EQ(status, kMomOk);

  // Gamma spectrum A w^-L exp(-B w^-N) with m0 = Hs^2/16 and period Tz.
  const double wz = 2.0 * kPi / tz;
  const double g1 = std::tgamma((l - 1.0) / n);
  const double g3 = std::tgamma((l - 3.0) / n);
  const double a = hs * hs / 16.0 * n * std::pow(wz, l - 1.0) * std::pow(g1, (l - 3.0) / 2.0) /
                   std::pow(g3, (l - 1.0) / 2.0);
  const double b = std::pow(wz, n) * std::pow(g1 / g3, n / 2.0);
  const double w1 = w.front(), wn = w.back();
  auto transfer = [&](double x) {
    if (x < w1) return x / w1;
    if (x <= wn) return 1.0;
    return std::pow(wn / x, n);
  };
  MomentPair out{};
  const double lo = 1e-3, hi = 80.0;
  const int steps = 800000;
  const double dx = (hi - lo) / steps;
  for (int i = 0; i <= steps; ++i) {
    const double x = lo + i * dx;
    const double f = transfer(x) * a * std::pow(x, -l) * std::exp(-b * std::pow(x, -n));
    const double weight = (i == 0 || i == steps) ? 0.5 * dx : dx;
    for (int k = 0; k < 3; ++k) out.reference[k] += weight * f * std::pow(x, k);
  }
  for (int k = 0; k < 3; ++k) out.exact[k] = m[k];
  return out;
}

// The Rice exceedance probability of a level by option 5.
double riceExceedance(float sigma, float epsilon, float level) {
  std::vector<float> prob(kRiceMaxLevels), mid(kRiceMaxLevels);
  int option = kRiceExceedanceOnly;
  float q = -1.0f, found = -1.0f;
  MORICE(0.1f * sigma, 60, sigma * sigma, epsilon, option, level, 50.0f, prob, mid, q, found, 6);
  return q;
}

float cosineWeight(int index) {
  float theta[3] = {static_cast<float>(-kPi / 4), 0.0f, static_cast<float>(kPi / 4)};
  float w[3];
  float total = 0.0f;
  MOCOSP(2, theta, 3, w, total);
  return w[index];
}

TEST(WaveReference, FiguresAgreeWithClosedForms) {
  struct Case {
    std::string what;
    std::function<double()> computed;
    double expected;
    double tolerance;  // absolute
  };
  const double sigma = 1.7;
  const std::vector<Case> cases = {
      // omega^2/g = k tanh(k h), bisection: omega 1, g 9.81, h 10.
      {"wave number at depth 10",
       [] {
         float k = 0.0f;
         int it = 0;
         MODISP(1.0f, k, 9.81f, 10.0f, 0.0f, it);
         return double(k);
       },
       0.121582, 1e-6},
      // 2 pi g / omega^2.
      {"deep-water wave length", [] { return double(MOABSV(kAbscissaWaveLength, 1.0f, 0.0f)); },
       61.638, 1e-3},
      {"PM m0", [] { return integrateSpectrum(kWspcPiersonMoskowitz, 1.0f).m0ratio; }, 1.0, 0.01},
      {"PM Tz", [] { return integrateSpectrum(kWspcPiersonMoskowitz, 1.0f).tzratio; }, 1.0, 0.01},
      {"JONSWAP gamma 1 m0", [] { return integrateSpectrum(kWspcJonswap, 1.0f).m0ratio; }, 1.0, 0.01},
      {"JONSWAP gamma 1 Tz", [] { return integrateSpectrum(kWspcJonswap, 1.0f).tzratio; }, 1.0, 0.01},
      {"JONSWAP gamma 3.3 m0", [] { return integrateSpectrum(kWspcJonswap, 3.3f).m0ratio; }, 1.0, 0.01},
      {"JONSWAP gamma 3.3 Tz", [] { return integrateSpectrum(kWspcJonswap, 3.3f).tzratio; }, 1.0, 0.01},
      {"JONSWAP round trip Hs", [] { return jonswapRoundTrip().first; }, 1.0, 1e-5},
      {"JONSWAP round trip Tz", [] { return jonswapRoundTrip().second; }, 1.0, 1e-5},
      // Sectors [-90,-22.5], [-22.5,22.5], [22.5,90] degrees of cos^2,
      // integral x/2 + sin(2x)/4, over the total pi/2.
      {"cos^2 weight -45", [] { return double(cosineWeight(0)); }, 0.262460, 1e-6},
      {"cos^2 weight 0", [] { return double(cosineWeight(1)); }, 0.475079, 1e-6},
      {"cos^2 weight 45", [] { return double(cosineWeight(2)); }, 0.262460, 1e-6},
      // Rice with epsilon 1 is the Gaussian tail erfc(x / (sqrt 2 sigma)) / 2.
      {"Rice eps 1 at 0", [=] { return riceExceedance(sigma, 1.0f, 0.0f); }, 0.5, 2e-6},
      {"Rice eps 1 at sigma", [=] { return riceExceedance(sigma, 1.0f, sigma); },
       0.5 * std::erfc(1.0 / std::sqrt(2.0)), 2e-6},
      {"Rice eps 1 at 2.5 sigma", [=] { return riceExceedance(sigma, 1.0f, 2.5 * sigma); },
       0.5 * std::erfc(2.5 / std::sqrt(2.0)), 2e-6},
      {"Rice eps 1 at -sigma", [=] { return riceExceedance(sigma, 1.0f, -sigma); },
       0.5 * std::erfc(-1.0 / std::sqrt(2.0)), 2e-6},
      // Q(0) = (1 + sqrt(1 - eps^2)) / 2.
      {"Rice eps 0.5 at 0", [=] { return riceExceedance(sigma, 0.5f, 0.0f); }, 0.933013, 1e-6},
      {"exact m0 / trapezoid",
       [] {
         const MomentPair p = unitTransferMoments();
         return p.exact[0] / p.reference[0];
       },
       1.0, 1e-5},
      {"exact m1 / trapezoid",
       [] {
         const MomentPair p = unitTransferMoments();
         return p.exact[1] / p.reference[1];
       },
       1.0, 1e-5},
      {"exact m2 / trapezoid",
       [] {
         const MomentPair p = unitTransferMoments();
         return p.exact[2] / p.reference[2];
       },
       1.0, 1e-5},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.computed(), c.expected, c.tolerance) << c.what;
}

}  // namespace
}  // namespace liskavor
