#include "environment/momom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/molink.h"
#include "numerics/gamma.h"
#include "numerics/machine.h"

namespace liskavor {

namespace {

// Single-precision relative machine precision, 2^-23: the tolerance of the
// grid comparisons.
constexpr float kGridEpsilon = 1.1920929e-7f;

int clampCount(int n, std::size_t capacity) {
  if (n <= 0) return 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), capacity));
}

// Replaces the first run of '$' in `line` by `field`.
std::string filled(std::string line, const std::string& field) {
  const auto first = line.find('$');
  if (first == std::string::npos) return line;
  auto last = first;
  while (last < line.size() && line[last] == '$') ++last;
  return line.replace(first, last - first, field);
}

// The limit lines of the exact-moment routines, issued as a warning: the
// computation is refused and the caller reports its failure.
void issueLimit(std::vector<std::string> lines) {
  moEmitLines(MoLines{kMoMessageModule, kMoSevWarning, std::move(lines)});
}

void tooManyFrequencies(int nomg, const char* routine) {
  issueLimit({filled(" TO MANY FREQUENCIES $$$", moIntegerField(nomg, 3)),
              filled(" WHILE ARRAY LIMITATION IS $$$", moIntegerField(kMxOmg, 3)),
              std::string(" REMEDY : CHANGE MXOMG IN ") + routine});
}

void tooHighInterpolation(int npol, const char* routine) {
  issueLimit({filled(" TO HIGH ORDER OF INTERPOLATION $$", moIntegerField(npol, 2)),
              filled(" WHILE   ARRAY   LIMITATION  IS $$", moIntegerField(kMxPol, 2)),
              std::string(" REMEDY : CHANGE MXPOL IN ") + routine});
}

// The lower incomplete gamma function gamma(a, x), a > 0, x >= 0. Below
// x = a + 1 it is summed from its series x^a e^-x sum x^k / (a (a+1) ...
// (a+k)), whose terms are all positive: a tiny x (a last node far above the
// spectral peak) keeps every digit, where Gamma(a) - Gamma(a, x) would be
// rounding noise. Above, that difference loses at most a few bits.
double lowerIncompleteGamma(double a, double x) {
  if (!(x > 0.0)) return 0.0;
  if (x >= a + 1.0) return DGAMMA(a) - DGAMIC(a, x);
  double term = 1.0 / a;
  double sum = term;
  for (int k = 1; k < 1000 && term > sum * 1e-17; ++k) {
    term *= x / (a + k);
    sum += term;
  }
  return std::exp(a * std::log(x) - x) * sum;
}

// The walk shared by the three grid routines. value(k, h) gives what grid
// point k receives for the transfer value h.
template <typename Value>
void gridTransfer(int ntf, std::span<const float> w, std::span<const float> h, int nom,
                  std::span<const float> omega, std::span<float> r, Value value) {
  nom = clampCount(nom, std::min(omega.size(), r.size()));
  ntf = clampCount(ntf, std::min(w.size(), h.size()));
  std::fill_n(r.begin(), nom, 0.0f);
  if (nom < 2 || ntf < 1) return;  // no grid step, or nothing to carry

  const float step = (omega[nom - 1] - omega[0]) / static_cast<float>(nom - 1);
  // a lies at or below b on the grid: the difference is scaled by the step,
  // so that the test is the same whatever the frequency unit.
  const auto atOrBelow = [step](float a, float b) { return (a - b) * step <= kGridEpsilon; };

  // Lower edge: k is the first grid point whose successor reaches W(1).
  int k = 0;
  while (k < nom - 1 && !atOrBelow(w[0], omega[k + 1])) ++k;
  if (k == nom - 1) return;  // the whole grid lies below the transfer range
  if (!atOrBelow(w[0], omega[k])) {
    // Held at the first sample for exactly one grid step below W(1).
    r[k] = value(k, h[0]);
    ++k;
  }

  // Inside: grid points and transfer intervals walked upward together.
  for (int j = 1; j < ntf && k < nom; ++j) {
    const float w0 = w[j - 1];
    const float w1 = w[j];
    while (k < nom && atOrBelow(omega[k], w[j])) {
      // Repeated transfer frequencies carry no interval: take the sample.
      const float hi = (w1 == w0) ? h[j]
                                  : h[j - 1] + (h[j] - h[j - 1]) * (omega[k] - w0) / (w1 - w0);
      r[k] = value(k, hi);
      ++k;
    }
  }
}

}  // namespace

void MORSPG(int ntf, std::span<const float> w, std::span<const float> h, int nom,
            std::span<const float> omega, std::span<const float> s, std::span<float> r) {
  nom = clampCount(nom, s.size());
  gridTransfer(ntf, w, h, nom, omega, r, [s](int k, float hk) { return hk * hk * s[k]; });
}

void MOINTW(int ntf, std::span<const float> w, std::span<const float> h, int nom,
            std::span<const float> omega, std::span<const float> wt, std::span<float> r) {
  nom = clampCount(nom, wt.size());
  gridTransfer(ntf, w, h, nom, omega, r, [wt](int k, float hk) { return hk * wt[k]; });
}

void MOINTG(int ntf, int nom, std::span<const float> w, std::span<const float> h,
            std::span<const float> omega, std::span<float> r) {
  gridTransfer(ntf, w, h, nom, omega, r, [](int, float hk) { return hk; });
}

void MOMOMS(int npt, std::span<const float> x, std::span<const float> f,
            std::span<const float> s, float& m0, float& m1, float& m2, float& m4,
            float& hs, float& tz, float& eps) {
  npt = clampCount(npt, std::min({x.size(), f.size(), s.size()}));
  // The sums run in double: the bandwidth of a narrow spectrum is the root
  // of 1 - m2^2/(m0 m4), a small difference of numbers near 1, which sums
  // and quotients in single precision leave wrong in the fifth decimal.
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s4 = 0.0;
  for (int i = 0; i + 1 < npt; ++i) {
    const double half = std::fabs(static_cast<double>(x[i + 1]) - x[i]) * 0.5;
    const double fa = f[i];
    const double fb = f[i + 1];
    const double fa2 = fa * fa;
    const double fb2 = fb * fb;
    s0 += (s[i] + static_cast<double>(s[i + 1])) * half;
    s1 += (s[i] * fa + s[i + 1] * fb) * half;
    s2 += (s[i] * fa2 + s[i + 1] * fb2) * half;
    s4 += (s[i] * fa2 * fa2 + s[i + 1] * fb2 * fb2) * half;
  }
  m0 = static_cast<float>(s0);
  m1 = static_cast<float>(s1);
  m2 = static_cast<float>(s2);
  m4 = static_cast<float>(s4);

  eps = 0.0f;
  moStatistics(m0, m2, m4, hs, tz);
  if (!(m2 >= 1e-15f || m4 >= 1e-15f)) return;
  if (s0 != 0.0 && s4 != 0.0) {
    const double fb = 1.0 - (s2 / s0) * (s2 / s4);
    if (fb >= 0.0 && std::isfinite(fb)) eps = static_cast<float>(std::sqrt(fb));
  }
}

void moStatistics(float m0, float m2, float m4, float& hs, float& tz) {
  hs = tz = 0.0f;
  if (!(m2 >= 1e-15f || m4 >= 1e-15f)) return;
  hs = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
  // Each quotient is formed only when its divisor is not zero; an undefined
  // period or bandwidth is returned as 0, never as infinity or NaN.
  if (m2 != 0.0f) {
    const float ratio = m0 / m2;
    if (ratio >= 0.0f && std::isfinite(ratio)) tz = 6.2831855f * std::sqrt(ratio);
  }
}

void MOGNRM(double tz, double l, double n, double& alpha, double& beta) {
  const double omegaZ = 6.283185307179586 / tz;
  const double g1 = DGAMMA((l - 1.0) / n);
  const double g3 = DGAMMA((l - 3.0) / n);
  double gammaFactor;
  if (g1 > 0.0 && g3 > 0.0) {
    gammaFactor = std::exp(((l - 3.0) / 2.0) * std::log(g1) - ((l - 1.0) / 2.0) * std::log(g3));
  } else {
    gammaFactor = std::pow(g1, (l - 3.0) / 2.0) / std::pow(g3, (l - 1.0) / 2.0);
  }
  alpha = (n / 16.0) * std::pow(omegaZ, l - 1.0) * gammaFactor;
  beta = std::pow(omegaZ, n) * std::pow(g1 / g3, n / 2.0);
}

void GAMMAF(int momt, int nomg, int npol, double l, double n, std::span<const double> w,
            double beta, MoGammaTail& gt, MoGammaTail& gu, MoGammaNodes& gw, int& status) {
  status = kMomOk;
  if (nomg > kMxOmg) {
    tooManyFrequencies(nomg, "GAMMAF");
    status = kMomLimitExceeded;
    return;
  }
  if (momt > kMxMomt) {
    issueLimit({filled(" TO HIGH ORDER OF SPECTRAL MOMENTS $$", moIntegerField(momt, 2)),
                filled(" WHILE  ARRAY  LIMITATION  IS $$", moIntegerField(kMxMomt, 2)),
                " REMEDY : CHANGE MXMOMT IN GAMMAF"});
    status = kMomLimitExceeded;
    return;
  }
  if (npol > kMxPol) {
    tooHighInterpolation(npol, "GAMMAF");
    status = kMomLimitExceeded;
    return;
  }
  if (nomg < 1 || momt < 0 || npol < 0 || w.size() <= static_cast<std::size_t>(nomg)) {
    status = kMomInvalidInput;
    return;
  }

  // The tail integrals need gamma(s + i, uTail) itself: for a last node far
  // above the peak uTail is tiny and the tail term divides it by uTail, so
  // it is never formed as the difference of the complete and upper values.
  const double uTail = beta * std::pow(w[nomg], -n);
  for (int k = 0; k <= momt; ++k) {
    const double sk = (l - 1.0 - k) / n;
    gt[k][0] = 0.0;
    for (int i = 1; i <= npol; ++i) gt[k][i] = lowerIncompleteGamma(sk + i, uTail);
    for (int i = 0; i <= npol; ++i) gu[k][i] = DGAMIC(sk + i, uTail);
  }
  for (int m = 1; m <= momt + npol + 1; ++m) {
    for (int j = 1; j <= nomg; ++j) gw[m][j] = DGAMIC((l - m) / n, beta * std::pow(w[j], -n));
  }
}

void INTP(double n, int npol, int nomg, std::span<const double> w, std::span<const double> t,
          MoCoefTable& coef, int& status) {
  status = kMomOk;
  if (nomg > kMxOmg) {
    tooManyFrequencies(nomg, "INTP");
    status = kMomLimitExceeded;
    return;
  }
  if (npol > kMxPol) {
    tooHighInterpolation(npol, "INTP");
    status = kMomLimitExceeded;
    return;
  }
  if (npol <= 0) {
    issueLimit({filled(" ORDER OF INTERPOLATION $$", moIntegerField(npol, 2)),
                " <= 0 has no meaning "});
    status = kMomLimitExceeded;
    return;
  }
  if (npol == 3) {
    issueLimit({" QUBIC SPLINES IS NOT INCLUDED"});
    status = kMomLimitExceeded;
    return;
  }
  // Parabolic pieces are not offered: no caller asks for them.
  const std::size_t needed = static_cast<std::size_t>(std::max(nomg, 0)) + 1;
  if (npol != 1 || nomg < 1 || w.size() < needed || t.size() < needed) {
    status = kMomInvalidInput;
    return;
  }

  for (auto& row : coef) row.fill(0.0);
  // First interval [0, w(1)]: the line through the origin.
  coef[0][1] = 0.0;
  coef[1][1] = t[1] / w[1];
  for (int j = 1; j < nomg; ++j) {
    const double dw = w[j] - w[j + 1];
    coef[0][j + 1] = (w[j] * t[j + 1] - w[j + 1] * t[j]) / dw;
    coef[1][j + 1] = (t[j] - t[j + 1]) / dw;
  }
  // Tail above the last node: T(omega) = T(NOMG) * (w(NOMG) / omega)^N.
  coef[0][nomg + 1] = 0.0;
  coef[1][nomg + 1] = t[nomg] * std::pow(w[nomg], n);
  // Summation by parts: each node's incomplete gamma value then serves both
  // intervals that meet at it. Column j+1 is still the original when column
  // j is differenced, because j runs upward.
  for (int j = 1; j < nomg; ++j) {
    for (int p = 0; p <= npol; ++p) coef[p][j] -= coef[p][j + 1];
  }
}

void SPCLL(double& xm, int k, int momt, double l, double n, int npol, int nomg,
           double alpha, double beta, const MoCoefTable& coef, const MoGammaTail& gt,
           const MoGammaTail& /*gu: the tail needs only the lower values*/, const MoGammaNodes& gw,
           int& status) {
  status = kMomOk;
  xm = 0.0;
  if (k < 0 || k > momt) {
    issueLimit({" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED",
                filled(" REQUESTED SPECTRAL MOMENT IS $$", moIntegerField(k, 2))});
    status = kMomLimitExceeded;
    return;
  }
  if (nomg > kMxOmg) {
    tooManyFrequencies(nomg, "SPCLL");
    status = kMomLimitExceeded;
    return;
  }
  if (npol > kMxPol) {
    tooHighInterpolation(npol, "SPCLL");
    status = kMomLimitExceeded;
    return;
  }
  // The tables hold moment orders up to kMxMomt only.
  if (momt > kMxMomt || nomg < 1 || npol < 0) {
    status = kMomInvalidInput;
    return;
  }

  double nodes = 0.0;
  for (int j = 1; j <= nomg; ++j) {
    for (int p = 0; p <= npol; ++p) {
      nodes += coef[p][j] * std::pow(beta, p / n) * gw[k + 1 + p][j];
    }
  }
  double tail = 0.0;
  for (int p = 0; p <= npol; ++p) {
    tail += coef[p][nomg + 1] * std::pow(beta, -p) * gt[k][p];
  }
  xm = (alpha / n) * std::pow(beta, (1.0 - l + k) / n) * (nodes + tail);
}

void MOSMOM(int nomg, std::span<const float> w, std::span<const float> t, float hs,
            float tz, float l, float n, std::span<float> m, int& status) {
  constexpr int kMomt = 2;
  constexpr int kNpol = 1;
  status = kMomOk;
  const int nm = static_cast<int>(std::min<std::size_t>(m.size(), kMomt + 1));
  std::fill_n(m.begin(), nm, 0.0f);

  // The frequency limit binds first, as in the table routines it guards.
  if (nomg > kMxOmg) {
    tooManyFrequencies(nomg, "GAMMAF");
    status = kMomLimitExceeded;
    return;
  }
  if (nomg < 1) return;  // no nodes: the transfer quantity is 0 everywhere
  if (w.size() < static_cast<std::size_t>(nomg) || t.size() < static_cast<std::size_t>(nomg)) {
    status = kMomInvalidInput;
    return;
  }
  // Below L = 3 the second moment of the spectrum does not exist, and the
  // node pieces need positive, strictly ascending frequencies.
  if (!(l > 3.0f) || !(n > 0.0f) || !(tz > 0.0f) || !(w[0] > 0.0f)) {
    status = kMomInvalidInput;
    return;
  }
  for (int j = 1; j < nomg; ++j) {
    if (!(w[j] > w[j - 1])) {
      status = kMomInvalidInput;
      return;
    }
  }

  std::array<double, kMxOmg + 1> wd{};
  std::array<double, kMxOmg + 1> td{};
  for (int j = 1; j <= nomg; ++j) {
    wd[j] = w[j - 1];
    td[j] = t[j - 1];
  }
  const double ld = l;
  const double nd = n;
  const int errorsBefore = nmErrorNumber();

  double alpha = 0.0;
  double beta = 0.0;
  MOGNRM(tz, ld, nd, alpha, beta);

  MoGammaTail gt{};
  MoGammaTail gu{};
  MoGammaNodes gw{};
  GAMMAF(kMomt, nomg, kNpol, ld, nd, wd, beta, gt, gu, gw, status);
  if (status != kMomOk) return;
  if (errorsBefore == 0 && nmErrorNumber() != 0) {
    status = kMomInvalidInput;  // reported by the numerical library
    return;
  }

  MoCoefTable coef{};
  INTP(nd, kNpol, nomg, wd, td, coef, status);
  if (status != kMomOk) return;

  const float hs2 = hs * hs;
  std::array<double, kMomt + 1> xm{};
  for (int k = 0; k <= kMomt; ++k) {
    SPCLL(xm[k], k, kMomt, ld, nd, kNpol, nomg, alpha, beta, coef, gt, gu, gw, status);
    if (status != kMomOk) return;
  }
  for (int k = 0; k < nm; ++k) m[k] = static_cast<float>(static_cast<double>(hs2) * xm[k]);
}

}  // namespace liskavor
