// The Hermite transformation of PROBLIB: a standard normal u mapped to a
// response with given mean, standard deviation, skewness and kurtosis.
#include <cmath>

#include "numerics/problib.h"

namespace liskavor {

namespace {

struct HermiteCoefficients {
  double h3 = 0.0;
  double h4 = 0.0;
  double kappa = 1.0;
};

// Kurtosis within this distance of 3 is the Gaussian case.
constexpr double kGaussianKurtosisTolerance = 1e-6;

bool gaussian(double kurtosis) { return std::fabs(kurtosis - 3.0) < kGaussianKurtosisTolerance; }

// Softening (kurtosis above 3): the same for both models.
HermiteCoefficients softening(double skewness, double kurtosis) {
  HermiteCoefficients c;
  c.h4 = (std::sqrt(1.0 + 1.5 * (kurtosis - 3.0)) - 1.0) / 18.0;
  c.h3 = skewness / (6.0 + 36.0 * c.h4);
  c.kappa = 1.0 / std::sqrt(1.0 + 2.0 * c.h3 * c.h3 + 6.0 * c.h4 * c.h4);
  return c;
}

// Hardening (kurtosis below 3): model 2 refines the model-1 values.
HermiteCoefficients hardening(double skewness, double kurtosis, int model) {
  HermiteCoefficients c;
  c.h3 = skewness / 6.0;
  c.h4 = (kurtosis - 3.0) / 24.0;
  if (model == kHermiteModel2) {
    c.h4 -= 27.0 * c.h4 * c.h4;
    c.h3 /= std::fabs(1.0 + 24.0 * c.h4);
    c.kappa = 1.0 / std::sqrt(1.0 + 10.0 * c.h3 * c.h3 + 42.0 * c.h4 * c.h4);
  }
  return c;
}

double realCubeRoot(double v) { return v < 0.0 ? -std::cbrt(-v) : std::cbrt(v); }

}  // namespace

void DISHCK(double sigma, double skewness, double kurtosis, int model, int& flag) {
  if (sigma <= 0.0 || kurtosis <= 0.0) {
    flag = 1;
    return;
  }
  if ((8.0 / 9.0) * kurtosis - 1.0 - skewness * skewness < 0.0) {
    flag = 1;
    return;
  }
  if (gaussian(kurtosis)) return;
  // The transformation is one-to-one when its derivative keeps its sign:
  // the discriminant of that quadratic must not be positive.
  const bool soft = kurtosis > 3.0;
  const HermiteCoefficients c = soft ? softening(skewness, kurtosis) : hardening(skewness, kurtosis, model);
  const double d = soft ? 1.0 - 3.0 * c.h4 : -1.0 - 3.0 * c.h4;
  if (4.0 * c.h3 * c.h3 - 12.0 * c.h4 * d > 0.0) flag = 1;
}

void DISHTR(double mean, double sigma, double skewness, double kurtosis, int model, double u,
            double& x, int& status) {
  if (sigma <= 0.0 || kurtosis <= 0.0) {
    status = 1;
    return;
  }
  status = 0;
  if (gaussian(kurtosis)) {
    x = mean + sigma * u;
    return;
  }
  DisCatalogue& cat = discat();
  if (kurtosis > 3.0) {
    const HermiteCoefficients c = softening(skewness, kurtosis);
    cat.h3 = c.h3;
    cat.h4 = c.h4;
    const double y = c.kappa * (u + c.h3 * (u * u - 1.0) + c.h4 * (u * u * u - 3.0 * u));
    x = mean + sigma * y;
    return;
  }
  if (model != kHermiteModel1 && model != kHermiteModel2) return;
  const HermiteCoefficients c = hardening(skewness, kurtosis, model);
  cat.h3 = c.h3;
  cat.h4 = c.h4;
  // y solves u = y - h3 (y^2 - 1) - h4 (y^3 - 3 y).
  double y = 0.0;
  DISCUB(c.h4, c.h3, -1.0 - 3.0 * c.h4, u - c.h3, y, status);
  if (status != 0) return;
  cat.cubicRoot = y;
  x = model == kHermiteModel1 ? mean + sigma * c.kappa * y
                              : mean + sigma * c.kappa * (y - 6.0 * c.h3 * c.h4);
}

void DISCUB(double a, double b, double c, double d, double& root, int& status) {
  if (a == 0.0) {  // not a cubic: no root by this formula
    status = 1;
    return;
  }
  const double bb = b / a;
  const double cc = c / a;
  const double dd = d / a;
  const double q = cc / 3.0 - bb * bb / 9.0;
  const double r = (bb * cc - 3.0 * dd) / 6.0 - bb * bb * bb / 27.0;
  const double delta = q * q * q + r * r;
  if (delta < 0.0 || (delta == 0.0 && 4.0 * bb * bb - 12.0 * cc > 1e-10)) {
    status = 1;
    return;
  }
  const double s = std::sqrt(delta);
  root = realCubeRoot(r + s) + realCubeRoot(r - s) - bb / 3.0;
}

}  // namespace liskavor
