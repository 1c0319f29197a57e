#include "app/statistics/ltkernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/messag.h"
#include "numerics/expneg.h"

namespace liskavor {

namespace {

constexpr int kSevError = 2;
constexpr int kSevInternal = 5;

bool equalsAny(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (ftEqual(name, n)) return true;
  return false;
}

// Whether the last character of the trimmed name, read as a digit, is at
// most 3; a name that does not end in a digit counts as a moment.
bool forceComponent(std::string_view name) {
  const std::string_view t = ftTrimmed(name);
  if (t.empty()) return false;
  const char c = t.back();
  return c >= '0' && c <= '3';
}

void levelMessage(std::string_view routine, std::string_view field, int i, float value, float xlimit) {
  MSGPUT("ERROR IN INPUT TO S/R " + std::string(routine) + ":");
  MSGPUT(std::string(field) + "( $$$ ) = $$$$$$G$$$$$$");
  MSGPTI(i);
  MSGPTR(value);
  if (field == "RSPLEV") {
    MSGPUT("XLIMIT = $$$$$$G$$$$$$");
    MSGPTR(xlimit);
  }
  MSGUSE(kSevInternal);
}

// A point of CHCKPR: (ln(x - XLIMIT), ln(-ln Q)) of a level x with its
// exceedance Q.
struct GridPoint {
  double x, y;
};
GridPoint gridPoint(float x, float xlimit, double q) {
  return GridPoint{std::log(static_cast<double>(x - xlimit)), std::log(-std::log(q))};
}

// CHCKPR's move of the top level TOP once it is outside [QB, QA]: M points
// in level order (POINT(j), from 0), the target y* = ln(-ln((QA + QB) / 2)).
// At or below the first point's y the new top is half its level, at or
// above the last one's half as much again as its level, and otherwise on
// the line through the first point whose y passes y* (FIRSTABOVE(y*), only
// asked then) and the one before it. FAC is scaled to that top; FLAG -1.
template <class Point, class FirstAbove>
void moveTop(double qb, double qa, std::size_t m, Point&& point, FirstAbove&& firstAbove, float top, float& fac,
             int& flag) {
  const double target = std::log(-std::log((qa + qb) * 0.5));
  const GridPoint front = point(0), back = point(m - 1);
  double xnew = 0.0;
  if (target <= front.y) {
    xnew = 0.5 * std::exp(front.x);
  } else if (target >= back.y) {
    xnew = 1.5 * std::exp(back.x);
  } else {
    const std::size_t j = firstAbove(target);
    const GridPoint a = point(j - 1), b = point(j);
    xnew = std::exp(a.x + (b.x - a.x) * (target - a.y) / (b.y - a.y));
  }
  fac = static_cast<float>(fac * xnew / top);
  flag = -1;
}

}  // namespace

std::string ltLevelRefusal(int level) {
  return "The probability level " + std::to_string(level) + " cannot be computed: -LOG(Q) is at most " +
         std::to_string(kLtMostLevel) + ".";
}

void RSPSCL(std::string_view name, std::string_view type, float rho, float g, float l, int& kind, float& f) {
  const float b = l / 6.5f;
  const std::string_view t = ftTrimmed(type);
  if (t == "EXCITATION-FORCE" || t == "SECTIONAL-FORCE") {
    if (forceComponent(name)) {
      kind = 6;
      f = l / (rho * b * l * l);
    } else {
      kind = 7;
      f = l / (rho * b * l * l * l);
    }
  } else if (t == "RIGID-MOTION") {
    if (equalsAny(name, {"SURGE", "SWAY", "HEAVE"})) {
      kind = 2;
      f = l;
    } else {
      kind = 1;
      f = 1.0f;
    }
  } else if (t == "GENERAL-RESPONSE") {
    kind = 3;
    f = l;
  } else if (t == "RES-VAR-DISP") {
    kind = 1;
    f = 1.0f;
  } else if (t == "RES-VAR-VELOCITY") {
    kind = 4;
    f = l / std::sqrt(g * l);
  } else if (t == "RES-VAR-ACCEL") {
    kind = 5;
    f = l / g;
  } else if (t.substr(0, 7) == "RES-VAR") {
    kind = 3;
    f = l;
  } else if (t == "PANEL-PRESSURE") {
    kind = 8;
    f = 1.0f;
  } else if (t == "SEA-SURFACE-ELEV") {
    kind = 9;
    f = 1.0f;
  }
}

float ltReferenceValue(int kind, float rho, float g, float l) {
  const float b = l / 6.5f;
  switch (kind) {
    case 1: case 8: case 9: return l;
    case 4: return std::sqrt(l * g);
    case 5: return g;
    case 6: return rho * b * l * l;
    case 7: return rho * b * l * l * l;
    default: return 1.0f;
  }
}

void INIRSP(const EnvDirection& e, int n, float hsmax, float l, float fac, std::span<float> rsplev, int& status) {
  status = 0;
  float u = 0.0f;
  for (int k = 0; k < e.npair && static_cast<std::size_t>(k) < e.u.size(); ++k) u = std::max(u, e.u[static_cast<std::size_t>(k)]);
  const float top = 2.0f * fac * hsmax * u / (l * kLtSqrt8);
  n = std::min(n, static_cast<int>(rsplev.size()));
  for (int i = 1; i <= n; ++i) rsplev[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) * top / static_cast<float>(n);
}

void STDPAR(const EnvDirection& e, int k, float g, float hs, float l, float& t, std::span<float> parstd) {
  const auto kz = static_cast<std::size_t>(k - 1);
  parstd[0] = e.u[kz] * hs / l / kLtSqrt8;
  parstd[1] = std::sqrt(l / g) * e.p[kz];
  t = parstd[1] > kLtTiny ? parstd[1] : 0.0f;
}

float CDFSTD(float x, std::span<const float> parstd) {
  if (x < 0.0f) {
    MSGPUT("ERROR INPUT TO S/R CDFSTD, X = $$$$$$$G$$$");
    MSGPTR(x);
    MSGUSE(kSevError);
    return -1.0f;
  }
  if (x < kLtTiny) return 1.0f;
  if (parstd[0] <= kLtTiny) {
    MSGPUT("ERROR INPUT TO S/R CDFSTD, PARSTD(1) = $$$$$$$G$$$");
    MSGPTR(parstd[0]);
    MSGUSE(kSevError);
    return -2.0f;
  }
  const float r = x / parstd[0];
  const float z = r * r;
  if (z > 85.0f) return 0.0f;
  if (z <= kLtTiny) return 1.0f;
  return std::exp(-z);
}

void CHCKPR(std::span<const float> rsplev, std::span<const double> qlong, int n, float xlimit, double qb, double qa,
            float& fac, int& flag, int& status) {
  flag = 0;
  status = 0;
  if (n < 1) {
    fac = 1.0f;
    status = -1;
    return;
  }
  const double q = qlong[static_cast<std::size_t>(n - 1)];
  if (qb <= q && q <= qa) return;
  std::vector<GridPoint> points;
  for (int i = 1; i <= n; ++i) {
    const float x = rsplev[static_cast<std::size_t>(i - 1)];
    const double qi = qlong[static_cast<std::size_t>(i - 1)];
    if (x <= xlimit) {
      levelMessage("CHCKPR", "RSPLEV", i, x, xlimit);
      continue;
    }
    if (qi > 0.0 && qi < 1.0) points.push_back(gridPoint(x, xlimit, qi));
  }
  if (points.empty()) {
    MSGPUT("ERROR IN INPUT TO S/R CHCKPR, NO LEGAL PAIRS");
    MSGPUT("OF RESPONSE AND PROBABILITY FOUND IN INPUT");
    MSGUSE(kSevInternal);
    fac = 1.0f;
    status = -1;
    return;
  }
  moveTop(
      qb, qa, points.size(), [&](std::size_t j) { return points[j]; },
      [&](double target) {
        std::size_t j = 1;
        while (points[j].y <= target) ++j;
        return j;
      },
      rsplev[static_cast<std::size_t>(n - 1)], fac, flag);
}

void LSFIT(std::span<const double> x, std::span<const double> y, std::span<const double> w, int first, int last,
           double& b, double& a, double& resid, int& flag) {
  double sw = 0, sx = 0, sxx = 0, sxy = 0, sy = 0, syy = 0;
  for (int i = first; i <= last; ++i) {
    const auto iz = static_cast<std::size_t>(i - 1);
    sw += w[iz];
    sx += w[iz] * x[iz];
    sxx += w[iz] * x[iz] * x[iz];
    sxy += w[iz] * x[iz] * y[iz];
    sy += w[iz] * y[iz];
    syy += w[iz] * y[iz] * y[iz];
  }
  const double det = sw * sxx - sx * sx;
  resid = 0.0;
  if (std::fabs(det) < 1.0e-18) {
    a = b = 0.0;
    flag = 1;
    MSGPUT("ERROR FROM S/R LSFIT: FAILURE DUE");
    MSGPUT("TO NEAR-ZERO DIVISOR");
    MSGUSE(kSevInternal);
    return;
  }
  b = (sw * sxy - sx * sy) / det;
  a = (sxx * sy - sx * sxy) / det;
  flag = 0;
  const double r = sw > 0.0 ? (syy - b * sxy - a * sy) / sw : 0.0;
  if (r < 0.0) {
    resid = -std::sqrt(-r);
    flag = 2;
  } else {
    resid = std::sqrt(r);
  }
}

void FITLTD(std::span<const float> rsplev, std::span<const double> qlong, int n, float xlimit, LtDstpar& dstpar,
            int& status) {
  status = 0;
  const double norm = static_cast<double>(n) * (n + 1) * (2.0 * n + 1) / 6.0;
  std::vector<double> x, y, w;
  for (int i = 1; i <= n; ++i) {
    const auto iz = static_cast<std::size_t>(i - 1);
    const double u = static_cast<double>(rsplev[iz]) - xlimit;
    if (u <= 0.0) {
      levelMessage("FITLTD", "RSPLEV", i, rsplev[iz], xlimit);
      status = -1;
      continue;
    }
    if (qlong[iz] <= 0.0) {
      levelMessage("FITLTD", "QLONG", i, static_cast<float>(qlong[iz]), xlimit);
      status = -1;
      continue;
    }
    // An exceedance of 1 (a level below every response) has no place on
    // the Weibull scale.
    if (qlong[iz] >= 1.0) continue;
    x.push_back(std::log(u));
    y.push_back(std::log(-std::log(qlong[iz])));
    w.push_back(static_cast<double>(i) * i / norm);
  }
  const int m = static_cast<int>(x.size());
  if (m < 3) {
    MSGPUT("WARNING FROM S/R FITLTD: INSUFFICIENT DATA");
    MSGPUT("POINTS TO FIT DISTRIBUTION, NRSPXX = $$$");
    MSGPTI(m);
    MSGPUT("DUMMY DISTRIBUTION PARAMETERS RETURN");
    MSGUSE(kSevError);
    dstpar = {1.0f, 1.0f, 0.0f, 0.0f};
    status = -1;
    return;
  }
  double b = 0, a = 0, resid = 0;
  int flag = 0;
  LSFIT(x, y, w, 1, m, b, a, resid, flag);
  if (flag == 1) {
    MSGPUT("ERROR IN S/R FITLTD: LEAST SQUARES FIT OF");
    MSGPUT("WEIBULL DISTRIBUTION HAS FAILED");
    MSGUSE(kSevInternal);
    // A zero slope has no scale: the dummy distribution stands in.
    dstpar = {1.0f, 1.0f, 0.0f, 0.0f};
    status = -1;
    return;
  }
  // A residual sum of squares below 0 is rounding of a sum that is 0: the
  // points lie on the line, and a deviation is never negative.
  if (flag == 2) resid = 0.0;
  dstpar = {static_cast<float>(std::exp(-a / b)), static_cast<float>(b), static_cast<float>(resid), 0.0f};
}

float CDFLTD(float x, const LtDstpar& dstpar) {
  if (x < -kLtTiny) {
    MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD,");
    MSGPUT("ILLEGAL ARGUMENT: X= $$$$$$G$$$");
    MSGPTR(x);
    MSGUSE(kSevError);
    return 0.0f;
  }
  if (x <= kLtTiny) return 1.0f;
  if (dstpar[0] < kLtTiny) {
    MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL");
    MSGPUT("WEIBULL SCALE PARAMETER, DSTPAR(1)= $$$$$$G$$$");
    MSGPTR(dstpar[0]);
    MSGUSE(kSevError);
    return 0.0f;
  }
  if (dstpar[1] < kLtTiny) {
    MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL");
    MSGPUT("WEIBULL SLOPE PARAMETER: $$$$$$G$$$");
    MSGPTR(dstpar[1]);
    MSGUSE(kSevError);
    return 0.0f;
  }
  const float z = std::pow(x / dstpar[0], dstpar[1]);
  if (z > 87.0f) return 0.0f;
  if (z <= kLtTiny) return 1.0f;
  return std::exp(-z);
}

namespace {

// The Weibull exceedance of CDFLTD, carried on in double past the exponent
// of 87 where CDFLTD gives 0: the levels of a combination may reach
// exceedances no real holds.
double weibullExceedance(float x, const LtDstpar& dstpar) {
  const float q = CDFLTD(x, dstpar);
  if (q > 0.0f || x <= kLtTiny || dstpar[0] < kLtTiny || dstpar[1] < kLtTiny) return q;
  return std::exp(-std::pow(static_cast<double>(x) / dstpar[0], static_cast<double>(dstpar[1])));
}

}  // namespace

void ALLFIT(std::span<const LtDstpar> dstpar, std::span<const float> tmean, std::span<const float> dirprb, int ndir,
            float xtop, int n, LtDstpar& dstall, float& tall, int& status) {
  status = 0;
  std::vector<float> levels(static_cast<std::size_t>(std::max(n, 0)));
  std::vector<double> q(levels.size(), 0.0);
  for (int i = 1; i <= n; ++i) levels[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) * xtop / static_cast<float>(n);
  double w = 0.0;
  for (int d = 0; d < ndir; ++d) {
    const auto dz = static_cast<std::size_t>(d);
    if (tmean[dz] <= kLtTiny) continue;
    for (int i = 0; i < n; ++i)
      q[static_cast<std::size_t>(i)] +=
          static_cast<double>(dirprb[dz]) * weibullExceedance(levels[static_cast<std::size_t>(i)], dstpar[dz]) / tmean[dz];
    w += static_cast<double>(dirprb[dz]) / tmean[dz];
  }
  if (w < kLtTiny) {
    tall = 0.0f;
    return;
  }
  for (double& v : q) v /= w;
  tall = static_cast<float>(1.0 / w);
  FITLTD(levels, q, n, 0.0f, dstall, status);
}

void GETRSP(std::span<const LtDstpar> dstpar, std::span<const float> tmean, int ndist, std::span<const float> targets,
            int ntarg, int iswxr, std::span<const int> iswltd, float s, std::span<float> values, int& status) {
  status = 0;
  if (iswxr != 1 && iswxr != 2) {
    MSGPUT("ERROR INPUT TO ROUTINE GETRSP ISWXR= $$$");
    MSGPTI(iswxr);
    MSGUSE(kSevError);
    status = -1;
    return;
  }
  ntarg = std::min(ntarg, 10);
  for (int j = 0; j < ndist; ++j) {
    const auto jz = static_cast<std::size_t>(j);
    if (iswltd[jz] != 1) {
      MSGPUT("Error input to routine GETRSP ISWLTD= $$$");
      MSGPTI(iswltd[jz]);
      MSGUSE(kSevError);
      status = -1;
      return;
    }
    const LtDstpar& p = dstpar[jz];
    for (int i = 0; i < ntarg; ++i) {
      const float target = targets[static_cast<std::size_t>(i)];
      double lnq = target;
      if (iswxr == 2)
        lnq = tmean[jz] > kLtTiny ? std::log(tmean[jz] / (static_cast<double>(target) * kLtSecondsPerYear)) : 0.0;
      float v = 0.0f;
      if (lnq < 0.0 && p[1] > kLtTiny) v = static_cast<float>(p[0] * s * std::pow(-lnq, 1.0 / p[1]));
      values[jz * 10 + static_cast<std::size_t>(i)] = v;
    }
  }
}

void TABLKP(std::span<const float> x, std::span<const float> y, int m, std::span<const float> t,
            std::span<float> values, int ntarg, int& status) {
  status = 0;
  for (int i = 0; i < ntarg; ++i) {
    const float target = t[static_cast<std::size_t>(i)];
    float& v = values[static_cast<std::size_t>(i)];
    if (m < 1) {
      v = 0.0f;
      continue;
    }
    int j = 1;
    for (int k = 2; k <= m; ++k)
      if (std::fabs(x[static_cast<std::size_t>(k - 1)] - target) < std::fabs(x[static_cast<std::size_t>(j - 1)] - target)) j = k;
    const auto at = [&](const std::span<const float>& a, int k) { return a[static_cast<std::size_t>(k - 1)]; };
    const float d = at(x, j) - target;
    if (std::fabs(d) <= 1.0e-6f || m == 1) {
      v = at(y, j);
      continue;
    }
    // The two points to draw the line through.
    int lo = 0;
    if (d > 0.0f)
      lo = j == 1 ? 1 : j - 1;
    else
      lo = j == m ? m - 1 : j;
    const float dx = at(x, lo + 1) - at(x, lo);
    if (dx == 0.0f) {
      v = at(y, j);
      continue;
    }
    v = at(y, lo) + (target - at(x, lo)) * (at(y, lo + 1) - at(y, lo)) / dx;
  }
}

namespace {

// ln Q(x) of a mixture at x > 0, formed from its largest term so that no
// level is too rare for a double, and its slope d ln Q / d ln x.
struct MixtureLog {
  double value = 0.0, slope = 0.0;
};

// A term of a mixture that lies this far in the exponent below the largest
// (e^-80 = 1.8E-35 of it) adds nothing to the sum a double holds.
constexpr double kNegligible = 80.0;

// A mixture made ready for its levels to be solved. Its largest scale (of
// a cell of positive weight) gives the largest term at every level. ln Q
// is formed exactly (the exponential of each term in double, as every
// level is in the end) or estimated: the terms through the single-precision
// exponential, for all cells at once in vector code, summed in double. The
// estimate's ln Q lies within a few parts in 1E7 of the exact one, and its
// slope as close: enough to find a level to within 1E-6 at a fraction of
// the cost.
class MixtureSolver {
 public:
  explicit MixtureSolver(const LtMixture& m)
      : m_(m), inverse_(m.scale.size()), e_(m.scale.size()), ze_(m.scale.size()) {
    for (std::size_t c = 0; c < m.scale.size(); ++c) {
      sum_ += m.weight[c];
      if (m.weight[c] > 0.0) smax_ = std::max(smax_, m.scale[c]);
      inverse_[c] = static_cast<float>(1.0 / m.scale[c]);
    }
  }

  // Whether there is a distribution: cells, and a total above 0.
  bool any() const { return m_.total > 0.0 && !m_.scale.empty(); }
  // ln Q(0+) = ln(SUM / TOTAL), SUM the cells' weights.
  double lnq0() const { return std::log(sum_ / m_.total); }
  double smax() const { return smax_; }

  MixtureLog exact(double x) const {
    const double zmin = (x / smax_) * (x / smax_);
    double sum = 0.0, sumz = 0.0;
    for (std::size_t c = 0; c < m_.scale.size(); ++c) {
      const double z = (x / m_.scale[c]) * (x / m_.scale[c]);
      if (zmin - z < -kNegligible) continue;
      const double term = m_.weight[c] * std::exp(zmin - z);
      sum += term;
      sumz += term * z;
    }
    return MixtureLog{-zmin + std::log(sum / m_.total), -2.0 * sumz / sum};
  }

  MixtureLog estimate(double x) {
    const std::size_t n = inverse_.size();
    const float xf = static_cast<float>(x);
    const float rmin = xf * static_cast<float>(1.0 / smax_);
    const float zmin = rmin * rmin;
    const float* inv = inverse_.data();
    float* e = e_.data();
    float* ze = ze_.data();
    // Branch-free, so that the compiler makes it vector code (this file is
    // compiled without trapping floating-point operations).
    for (std::size_t c = 0; c < n; ++c) {
      const float r = xf * inv[c];
      const float z = r * r;
      const float d = z - zmin;
      const float t = expNegative(std::clamp(d, 0.0f, kExpNegativeLimit));
      const bool far = d > kExpNegativeLimit;
      e[c] = far ? 0.0f : t;
      ze[c] = far ? 0.0f : t * z;
    }
    const double* w = m_.weight.data();
    std::array<double, 4> sum{}, sumz{};
    std::size_t c = 0;
    for (; c + 4 <= n; c += 4)
      for (std::size_t k = 0; k < 4; ++k) {
        sum[k] += w[c + k] * e[c + k];
        sumz[k] += w[c + k] * ze[c + k];
      }
    for (; c < n; ++c) {
      sum[0] += w[c] * e[c];
      sumz[0] += w[c] * ze[c];
    }
    const double s = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    const double sz = (sumz[0] + sumz[1]) + (sumz[2] + sumz[3]);
    return MixtureLog{-static_cast<double>(zmin) + std::log(s / m_.total), -2.0 * sz / s};
  }

 private:
  const LtMixture& m_;
  double sum_ = 0.0, smax_ = 0.0;
  std::vector<float> inverse_, e_, ze_;
};

// dy/du of y = ln(-ln Q) against u = ln x is at most 2 for every mixture:
// it is 2 <z> / (-ln Q), <z> the mean of z = (x / s)^2 weighted by the
// terms, and -ln Q = -ln Q(0+) + g(1) with g(t) = -ln of the mean of
// exp(-t z) over the cells, concave and 0 at 0, so that -ln Q >= g'(1) =
// <z>. Far below the level, where Q is a sum near 1 and ln Q is lost in
// its rounding, the ratio of slope to value comes out far larger: Newton
// there steps by next to nothing while the level lies far off, so such a
// point gives no step and the bracket is halved instead. The bound leaves
// room for the estimate's rounding.
constexpr double kMostDyDu = 4.0;

// Newton on y = ln(-ln Q) against u = ln x, which is nearly straight
// (exactly so for one cell), from U and kept inside the bracket [ULO, UHI]
// by bisection; while no level below is known (ULO is -inf), x is halved
// instead. LNQF(x) gives ln Q and its slope. Ends once a step of Newton or
// the bracket is below TOL (CONVERGED) or after MOST evaluations; DYDU
// receives dy/du at the last point evaluated where it is sound. Returns
// the last u.
template <class LnQ>
double newtonLevel(LnQ&& lnqf, double lnq, double u, double& ulo, double& uhi, double tol, int most, bool& converged,
                   double& dydu) {
  const double target = std::log(-lnq);
  converged = false;
  for (int i = 0; i < most; ++i) {
    const MixtureLog f = lnqf(std::exp(u));
    if (f.value > lnq)
      ulo = u;
    else
      uhi = u;
    double next = std::isfinite(ulo) ? 0.5 * (ulo + uhi) : std::min(u, uhi) - std::log(2.0);
    if (f.value < 0.0 && f.slope < 0.0 && f.slope / f.value <= kMostDyDu) {
      dydu = f.slope / f.value;
      const double newton = u - (std::log(-f.value) - target) * f.value / f.slope;
      // A step this small lands on the level, on whichever side of the
      // bracket's end (U itself may be that end).
      if (std::fabs(newton - u) < tol) {
        converged = true;
        return newton;
      }
      if (newton > ulo && newton < uhi) next = newton;
    }
    if (uhi - ulo < tol) {
      converged = true;
      return next;
    }
    u = next;
  }
  return u;
}

// The level u = ln x at which the exceedance of S's mixture is exp(LNQ)
// (below its value above 0, LNQ0), from the guess START (NaN for none).
// Q(x) <= Q(0+) exp(-(x / smax)^2): at x = smax sqrt(LNQ0 - LNQ) the
// exceedance is at most exp(LNQ); that bounds the level, and is the first
// guess where there is none. The level is solved on the estimate to within
// 1E-6 and finished on the exact form: from there one step of Newton lands
// within about 1E-12 (an exact step of more than 1E-7 is followed by
// further exact steps). DYDU as newtonLevel's.
double solveLevel(MixtureSolver& s, double lnq, double lnq0, double start, double& dydu) {
  const double top = std::log(s.smax() * std::sqrt(lnq0 - lnq));
  double ulo = -std::numeric_limits<double>::infinity(), uhi = top;
  double u = std::isfinite(start) ? std::min(start, top) : top;
  bool converged = false;
  u = newtonLevel([&](double x) { return s.estimate(x); }, lnq, u, ulo, uhi, 1e-6, 60, converged, dydu);
  // The estimate's bracket may lie a little beside the exact level (or
  // far, where ln Q is near 0 and its rounding weighs): the exact steps
  // start from the first bracket.
  ulo = -std::numeric_limits<double>::infinity();
  uhi = top;
  return newtonLevel([&](double x) { return s.exact(x); }, lnq, u, ulo, uhi, 1e-7, 200, converged, dydu);
}

// The levels x of the mixture of S at the exceedances exp(LNQ[k]) into
// LEVELS[k]; 0 where LNQ[k] >= 0 or where the mixture never reaches it
// above 0 (just above 0 the exceedance is SUM / TOTAL: a level it does not
// pass is exceeded at every response above 0). The rarest is solved first;
// each next one starts where the straight line y = ln(-ln Q) against ln x
// through the last level, with that level's slope, reaches it.
void mixtureLevels(const LtMixture& m, std::span<const double> lnq, std::span<double> levels) {
  std::fill(levels.begin(), levels.end(), 0.0);
  MixtureSolver s(m);
  if (!s.any()) return;
  const double lnq0 = s.lnq0();
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < lnq.size(); ++k)
    if (lnq[k] < 0.0 && lnq0 > lnq[k]) order.push_back(k);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lnq[a] < lnq[b]; });
  double u = std::numeric_limits<double>::quiet_NaN(), y = 0.0, dydu = 0.0;
  for (std::size_t k : order) {
    const double yk = std::log(-lnq[k]);
    const double start =
        std::isfinite(u) && dydu > 0.0 ? u + (yk - y) / dydu : std::numeric_limits<double>::quiet_NaN();
    u = solveLevel(s, lnq[k], lnq0, start, dydu);
    y = yk;
    levels[k] = std::exp(u);
  }
}

}  // namespace

double ltMixtureLevel(const LtMixture& m, double lnq) {
  double level = 0.0;
  mixtureLevels(m, std::span<const double>(&lnq, 1), std::span<double>(&level, 1));
  return level;
}

void ltMixtureValues(const LtMixture& m, float tmean, float s, std::span<const float> exponents,
                     std::span<const float> periods, std::span<float> values) {
  const std::size_t n = exponents.size();
  // An exponent or period that stands for none gets ln Q = 0: no level.
  std::vector<double> lnq(n + periods.size(), 0.0), level(lnq.size(), 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double k = exponents[i];
    if (k > 0.0) lnq[i] = -k * std::log(10.0);
  }
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const double years = periods[i];
    if (years > 0.0 && tmean > 0.0f) lnq[n + i] = std::log(tmean / (years * kLtSecondsPerYear));
  }
  mixtureLevels(m, lnq, level);
  for (std::size_t i = 0; i < lnq.size(); ++i) values[i] = static_cast<float>(s * level[i]);
}

void ALLTAB(std::span<const LtMixture> mixtures, std::span<const float> tmean, std::span<const float> dirprb,
            int ndir, float s, std::span<const float> exponents, std::span<const float> periods,
            std::span<float> values, float& tall) {
  LtMixture all;
  for (int d = 0; d < ndir; ++d) {
    const auto dz = static_cast<std::size_t>(d);
    if (tmean[dz] <= kLtTiny) continue;
    const LtMixture& m = mixtures[dz];
    const double p = dirprb[dz];
    for (std::size_t c = 0; c < m.scale.size(); ++c) {
      all.weight.push_back(p * m.weight[c]);
      all.scale.push_back(m.scale[c]);
    }
    all.total += p * m.total;
  }
  if (all.total < kLtTiny) {
    tall = 0.0f;
    return;
  }
  tall = static_cast<float>(1.0 / all.total);
  ltMixtureValues(all, tall, s, exponents, periods, values);
}

float PRSEAS(LtSeaCache& cache, const EnvDirection& e, int d, int c, float l) {
  if (cache.direction != d) {
    cache.direction = d;
    cache.p.assign(static_cast<std::size_t>(std::max(e.ncell, 0)), 0.0);
    const float dh = e.nhscls > 0 ? e.hsmax / static_cast<float>(e.nhscls) : 0.0f;
    for (int m = 1; m <= e.ntzcls; ++m) {
      for (int k = 1; k <= e.ncomp; ++k) {
        const auto& comp = e.ncmptb[static_cast<std::size_t>(k - 1)];
        const float a = comp[0], b = comp[1], cc = comp[2], dd = comp[3];
        const double w = static_cast<double>(a) * e.norprb[static_cast<std::size_t>((k - 1) + kEnvMaxClasses * (m - 1))];
        float f = 1.0f;
        float previous = b;
        for (int j = 1; j <= e.nhscls; ++j) {
          const float v = std::pow(static_cast<float>(j) * dh / e.hvscal, 1.0f / e.hvexpo);
          float mass = 0.0f;
          if (v > previous) {
            const float fnew = std::pow(std::exp(-(v - b) / cc), dd);
            mass = f - fnew;
            f = fnew;
            previous = v;
          }
          if ((static_cast<float>(j) - 0.5f) * dh <= e.norcls[static_cast<std::size_t>(m - 1)] * l)
            cache.p[static_cast<std::size_t>((m - 1) * e.nhscls + j - 1)] += w * mass;
        }
      }
    }
    double sum = 0.0;
    for (double v : cache.p) sum += v;
    if (sum < 0.99) {
      MSGPUT("Warning from routine PRSEAS, sum of scatter diagram");
      MSGPUT("is low: DPRSUM = $$$$$$G$$$");
      MSGPTD(sum);
      MSGUSE(kSevError);
    }
  }
  if (c < 1 || static_cast<std::size_t>(c) > cache.p.size()) return 0.0f;
  return static_cast<float>(cache.p[static_cast<std::size_t>(c - 1)]);
}

namespace {

// One cell as the sums use it: its weight p/T and its Rayleigh scale; a
// cell whose period is not above tiny has no entry.
struct SumCell {
  double weight;
  std::array<float, 3> parstd;
};

// The cells of a direction, gathered once for all passes of its grid.
std::vector<SumCell> sumCellsOf(const EnvDirection& e, int d, float g, float l,
                                std::span<const std::array<float, 3>> cellPar, LtSeaCache& sea) {
  std::vector<SumCell> cells;
  cells.reserve(static_cast<std::size_t>(std::max(e.ncell, 0)));
  for (int c = 1; c <= e.ncell; ++c) {
    const auto cz = static_cast<std::size_t>(c - 1);
    const float p = e.wsmode == kEnvNordenstrom ? PRSEAS(sea, e, d, c, l) : e.cellpr[cz];
    std::array<float, 3> parstd{};
    float t = 0.0f;
    if (!cellPar.empty()) {
      parstd = cellPar[cz];
      t = parstd[1];
    } else {
      STDPAR(e, e.celpai[cz], g, e.cellhs[cz], l, t, parstd);
    }
    if (!(t > kLtTiny)) continue;
    cells.push_back(SumCell{static_cast<double>(p) / t, parstd});
  }
  return cells;
}

// The exponent of the largest-scale cell past which levelSum forms the
// cells' exceedances shifted; at levels below it they are formed as they
// always were, bit for bit.
constexpr float kShiftFrom = 40.0f;

// The weighted sum of the cells' Rayleigh exceedances exp(-(x / s)^2) at
// the level X >= tiny, over cells of scale SIGMA (above tiny) and weight
// WEIGHT; TOP is the largest scale of a cell of positive weight. The
// exceedances of all cells are formed first, branch-free, in a loop the
// compiler turns into vector code (an exponent beyond 85 gives 0: the
// exceedance is below the smallest normal number; this file is compiled
// without trapping floating-point operations, so that the selections may
// be vector code); the sum runs in double in four interleaved parts.
//
// A rare level's exceedances lie below what a real holds (e^-85 is
// 1.2E-37): once the exponent z0 = (x / top)^2 of the largest cell passes
// kShiftFrom, each cell's exceedance is formed as e^-(z - shift) with
// shift = z0 - kShiftFrom, and the sum is multiplied by e^-shift in
// double. The largest cell then holds e^-40 and every cell within e^-45 of
// it counts, whatever the level, down to where a double ends.
double levelSum(float x, std::span<const float> sigma, std::span<const double> weight, float top,
                std::vector<float>& q) {
  const std::size_t m = sigma.size();
  float* qv = q.data();
  const float* sv = sigma.data();
  const float r0 = x / top;
  const float shift = std::max(r0 * r0 - kShiftFrom, 0.0f);
  for (std::size_t c = 0; c < m; ++c) {
    const float r = x / sv[c];
    const float z = r * r - shift;
    const float e = expNegative(std::clamp(z, 0.0f, kExpNegativeLimit));
    qv[c] = z > kExpNegativeLimit ? 0.0f : e;
  }
  std::array<double, 4> part{};
  std::size_t c = 0;
  for (; c + 4 <= m; c += 4)
    for (std::size_t k = 0; k < 4; ++k) part[k] += qv[c + k] * weight[c + k];
  for (; c < m; ++c) part[0] += qv[c] * weight[c];
  const double sum = (part[0] + part[1]) + (part[2] + part[3]);
  return shift > 0.0f ? sum * std::exp(-static_cast<double>(shift)) : sum;
}

// The long-term exceedances of a direction's cells on the levels of one
// pass, Q(x) = sum (p/T) Q_c(x) / sum (p/T). A pass seldom needs them all:
// the grid is judged by its top level, and only a grid that CHCKPR moves
// by interpolation, or one the Weibull line moves, asks for others. The
// cells that are Rayleigh distributions at levels not below 0 are
// therefore summed level by level, when a level is first asked for; each
// level's sum is formed alone, so that it is the same whichever levels are
// asked and in which order. Cells whose exceedance CDFSTD gives (its
// messages come cell by cell) are summed over all levels when the levels
// are set; a cell CDFSTD refuses is dropped: it adds no further level and
// no weight.
class LevelSums {
 public:
  explicit LevelSums(std::span<const SumCell> cells) : cells_(cells) {}

  // Takes the LEVELS of a pass (increasing; kept, as QLONG is) and returns
  // the weight sum W (p/T). QLONG (sized as LEVELS) holds NaN at every
  // level until it is asked for.
  double set(std::span<const float> levels, std::vector<double>& qlong) {
    levels_ = levels;
    qlong_ = &qlong;
    const std::size_t n = levels.size();
    std::fill(qlong.begin(), qlong.end(), std::numeric_limits<double>::quiet_NaN());
    known_.assign(n, false);
    other_.assign(n, 0.0);
    sigma_.clear();
    weight_.clear();
    legalWeight_ = 0.0;
    top_ = 0.0f;
    w_ = 0.0;
    const bool legalLevels = n == 0 || levels[0] >= 0.0f;
    for (const SumCell& cell : cells_) {
      if (legalLevels && cell.parstd[0] > kLtTiny) {
        sigma_.push_back(cell.parstd[0]);
        weight_.push_back(cell.weight);
        legalWeight_ += cell.weight;
        if (cell.weight > 0.0) top_ = std::max(top_, cell.parstd[0]);
        continue;
      }
      bool dropped = false;
      for (std::size_t i = 0; i < n; ++i) {
        const float q = CDFSTD(levels[i], cell.parstd);
        if (q < 0.0f) {
          dropped = true;
          break;
        }
        other_[i] += q * cell.weight;
      }
      if (!dropped) w_ += cell.weight;
    }
    if (!sigma_.empty()) w_ += legalWeight_;
    q_.resize(sigma_.size());
    return w_;
  }

  // Q at level I (from 0), divided by W when W is above tiny.
  double at(std::size_t i) {
    if (known_[i]) return (*qlong_)[i];
    double q = other_[i];
    if (!sigma_.empty())
      // A level below tiny is exceeded for certain.
      q += levels_[i] < kLtTiny ? legalWeight_
           : top_ > 0.0f        ? levelSum(levels_[i], sigma_, weight_, top_, q_)
                                : 0.0;
    if (w_ > kLtTiny) q /= w_;
    known_[i] = true;
    (*qlong_)[i] = q;
    return q;
  }

  void all() {
    for (std::size_t i = 0; i < levels_.size(); ++i) at(i);
  }

  // Whether the exceedances formed so far fall (do not rise) with the
  // level.
  bool falling() const {
    double last = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      if (!known_[i]) continue;
      if (!((*qlong_)[i] <= last)) return false;
      last = (*qlong_)[i];
    }
    return true;
  }

 private:
  std::span<const SumCell> cells_;
  std::span<const float> levels_;
  std::vector<double>* qlong_ = nullptr;
  std::vector<bool> known_;
  std::vector<double> other_;  // the cells CDFSTD gives, per level
  std::vector<float> sigma_, q_;
  std::vector<double> weight_;
  double legalWeight_ = 0.0, w_ = 0.0;
  float top_ = 0.0f;
};

// The first index in [LO, HI) at which PRED holds, for a PRED that holds
// from some index on; HI when it holds nowhere. The ends are looked at
// first: most searches end there.
template <class Pred>
std::size_t firstWhere(std::size_t lo, std::size_t hi, Pred&& pred) {
  if (lo >= hi || pred(lo)) return lo;
  if (!pred(hi - 1)) return hi;
  ++lo;
  --hi;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// CHCKPR (XLIMIT 0, bounds QB and QA) on the grid of SUMS, forming only the
// exceedances it needs: the top level's and, when that lies outside the
// bounds, those of the first and the last level whose exceedance lies
// strictly between 0 and 1 and of the two levels around the target, found
// by bisection. The exceedance falls with the level: the levels lie
// apart by at least 1/200 of the top, across which it falls by far more
// than its rounding, so that these are the levels CHCKPR finds by reading
// them all. Should the exceedances formed not fall, or the levels start at
// 0, CHCKPR reads them all.
void checkGrid(std::span<const float> levels, LevelSums& sums, std::vector<double>& qlong, double qb, double qa,
               float& fac, int& flag, int& status) {
  const std::size_t n = levels.size();
  flag = 0;
  status = 0;
  const double top = sums.at(n - 1);
  if (qb <= top && top <= qa) return;
  if (levels[0] > 0.0f) {
    const std::size_t first = firstWhere(0, n, [&](std::size_t i) { return sums.at(i) < 1.0; });
    const std::size_t end = firstWhere(first, n, [&](std::size_t i) { return !(sums.at(i) > 0.0); });
    if (first < end) {
      const auto point = [&](std::size_t j) { return gridPoint(levels[first + j], 0.0f, sums.at(first + j)); };
      const auto above = [&](double target) {
        return firstWhere(1, end - first, [&](std::size_t j) { return point(j).y > target; });
      };
      float moved = fac;
      int movedFlag = 0;
      moveTop(qb, qa, end - first, point, above, levels[n - 1], moved, movedFlag);
      if (sums.falling()) {
        fac = moved;
        flag = movedFlag;
        return;
      }
    }
  }
  sums.all();
  CHCKPR(levels, qlong, static_cast<int>(n), 0.0f, qb, qa, fac, flag, status);
}

// The mixture whose exceedance LevelSums forms at LEVELS with the weight
// sum W: the cells it took as Rayleigh distributions (a cell whose
// exceedance CDFSTD gives is one of scale 0, or dropped, and adds no term).
void mixtureOf(std::span<const SumCell> cells, std::span<const float> levels, double w, LtMixture& m) {
  m = LtMixture{};
  m.total = w;
  if (!levels.empty() && levels[0] < 0.0f) return;
  for (const SumCell& cell : cells) {
    if (!(cell.parstd[0] > kLtTiny) || !(cell.weight > 0.0)) continue;
    m.weight.push_back(cell.weight);
    m.scale.push_back(cell.parstd[0]);
  }
}

// The factor FAC that moves the top level to the exceedance Q on the
// Weibull line, ln(-ln Q) against ln x, through the last two levels whose
// exceedances lie strictly between 0 and 1. False, FAC unchanged, when
// there are not two such levels or the line does not rise.
bool tailStep(std::span<const float> levels, LevelSums& qlong, double q, float& fac) {
  std::array<double, 2> x{}, y{};
  int found = 0;
  for (std::size_t i = levels.size(); i-- > 0 && found < 2;) {
    if (!(levels[i] > 0.0f)) continue;
    const double qi = qlong.at(i);
    if (!(qi > 0.0 && qi < 1.0)) continue;
    x[static_cast<std::size_t>(found)] = std::log(static_cast<double>(levels[i]));
    y[static_cast<std::size_t>(found)] = std::log(-std::log(qi));
    ++found;
  }
  if (found < 2 || !(y[0] > y[1]) || !(x[0] > x[1])) return false;
  const double target = std::log(-std::log(q));
  const double xnew = std::exp(x[0] + (target - y[0]) * (x[0] - x[1]) / (y[0] - y[1]));
  fac = static_cast<float>(fac * xnew / levels.back());
  return true;
}

}  // namespace

int ltDirectionSum(const EnvDirection& e, int d, int nlev, float g, float l, double qa, float years,
                   std::span<const std::array<float, 3>> cellPar, LtSeaCache& sea, std::vector<float>& levels,
                   std::vector<double>& qlong, float& tmean, int& passes, LtMixture* mixture) {
  levels.assign(static_cast<std::size_t>(nlev), 0.0f);
  qlong.assign(static_cast<std::size_t>(nlev), 0.0);
  passes = 1;
  float fac = 1.0f;
  int st = 0;
  const std::vector<SumCell> cells = sumCellsOf(e, d, g, l, cellPar, sea);
  LevelSums sums(cells);
  if (mixture != nullptr) *mixture = LtMixture{};
  // A distribution read off the grid (the fit) needs every level; one
  // given by its mixture needs only those the passes look at.
  const bool everyLevel = mixture == nullptr;
  for (;;) {
    INIRSP(e, nlev, e.hsmax, l, fac, levels, st);
    const double w = sums.set(levels, qlong);
    if (everyLevel || !(w > kLtTiny)) sums.all();
    if (!(w > kLtTiny)) {
      tmean = 0.0f;
      return 0;
    }
    tmean = static_cast<float>(1.0 / w);
    if (mixture != nullptr) mixtureOf(cells, levels, w, *mixture);
    // A response exceeded once in YEARS: exceedance T / (YEARS 31536000).
    if (passes == 1 && years > 0.0f) qa = std::min(qa, tmean / (static_cast<double>(years) * kLtSecondsPerYear));
    if (nlev < 1) return 0;
    // After five passes the grid stands once it holds QA: a level asked
    // for is then read inside the grid, never past its end.
    const double top = sums.at(levels.size() - 1);
    if (passes >= kLtPasses && top > 0.0 && top <= qa) return 0;
    if (passes >= kLtMostPasses) return -2;
    // Past five passes the grid is still short of QA, or its top lies past
    // where a double ends. CHCKPR's steps of half as much again would take
    // many passes there, and may overshoot into exceedances of 0 and back:
    // the top moves along the Weibull line of the last two levels instead,
    // which a tail of Rayleigh distributions follows closely.
    if (passes >= kLtPasses && tailStep(levels, sums, (qa + qa / 100.0) * 0.5, fac)) {
      ++passes;
      continue;
    }
    int flag = 0;
    if (everyLevel)
      CHCKPR(levels, qlong, nlev, 0.0f, qa / 100.0, qa, fac, flag, st);
    else
      checkGrid(levels, sums, qlong, qa / 100.0, qa, fac, flag, st);
    if (st < 0) return -1;
    if (flag == 0) return 0;
    ++passes;
  }
}

}  // namespace liskavor
