/*
 * Lays out a geometric row of wave period classes and then fills a matrix with the probability of
 * each class for each visual period. MONOGR widens the range set by the first and last visual
 * period by nsd spreads and hands back the class centres tc and their log step d. MONOPR turns d
 * back into class widths, so it needs the tc and d of one MONOGR call and the same l and g.
 * Neither keeps state.
 */
#include "environment/monord.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace liskavor {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kSqrtTwo = 1.4142135f;
constexpr float kSqrtTwoPi = 2.5066283f;
constexpr float kEpsilon = 1.1920929e-7f;  // 2^-23

// Returning 0 first keeps a negative n from becoming a huge value in the cast to size_t.
int heldTo(int n, std::size_t capacity) {
  if (n <= 0) return 0;
  return static_cast<int>(std::min<std::size_t>({static_cast<std::size_t>(n), capacity,
                                                 static_cast<std::size_t>(kNordMaxClasses)}));
}

}  // namespace

void MONOGR(int ntz, int m, int tzDis, int nsd, float l, float cond, float steep, float g, float at, float bt,
            std::span<const float> tv, float& d, std::span<float> tc, std::span<float> hl) {
  ntz = heldTo(ntz, std::min(tc.size(), hl.size()));
  m = heldTo(m, tv.size());
  d = 0.0f;
  if (ntz < 1 || m < 1) return;
  const float f = std::sqrt(g / l);
  const float lo = at * std::pow(tv[0], bt) * f;
  const float hi = at * std::pow(tv[static_cast<std::size_t>(m - 1)], bt) * f;
  const auto last = static_cast<std::size_t>(ntz - 1);
  const float fnsd = static_cast<float>(nsd);
  if (tzDis > 0) {
    const float s = std::sqrt(std::log(1.0f + cond * cond));
    const float a = std::exp(-fnsd * s);
    tc[0] = lo * a;
    tc[last] = hi / a;
  } else {
    // The logarithms below need a positive lower end, so cond * nsd must stay below 1: 0.2 with 3
    // gives the factor 0.4.
    tc[0] = lo * (1.0f - cond * fnsd);
    tc[last] = hi * (1.0f + cond * fnsd);
  }
  // One class has no step: it keeps the upper end of the range.
  if (ntz >= 2) {
    // Ends of 1 and 16 with 5 classes give d = ln 2 and the classes 1, 2, 4, 8, 16.
    d = std::log(tc[last] / tc[0]) / static_cast<float>(ntz - 1);
    const float logFirst = std::log(tc[0]);
    for (int k = 2; k <= ntz; ++k) {
      tc[static_cast<std::size_t>(k - 1)] = std::exp(logFirst + static_cast<float>(k - 1) * d);
    }
  } else {
    tc[0] = tc[last];
  }
  for (std::size_t k = 0; k <= last; ++k) hl[k] = steep * tc[k] * tc[k] / kTwoPi;
}

void MONOPR(std::span<const float> tc, float d, int ntz, std::span<const float> tv, int m, float at, float bt,
            float cond, float l, int tzDis, float g, float eps, std::span<float> p) {
  ntz = heldTo(ntz, tc.size());
  m = heldTo(m, tv.size());
  // Every entry P(i, j) must fit in the caller's matrix.
  while (ntz > 0 && static_cast<std::size_t>((m - 1) + kNordLeading * (ntz - 1)) >= p.size()) --ntz;
  const float s = std::sqrt(std::log(1.0f + cond * cond));
  const float e = std::exp(0.5f * d);
  // A class reaches from x / e to x * e about its centre x, so its width is x * (e - 1 / e). Each
  // probability below is the density at the centre times this width, not an integral.
  const float w = (e - 1.0f / e) / kSqrtTwoPi;
  const float r = std::sqrt(l / g);
  auto cell = [&](int i, int j) -> float& {
    return p[static_cast<std::size_t>((i - 1) + kNordLeading * (j - 1))];
  };
  for (int i = 1; i <= m; ++i) {
    const float mu = at * std::pow(tv[static_cast<std::size_t>(i - 1)], bt);
    for (int j = 1; j <= ntz; ++j) {
      const float x = tc[static_cast<std::size_t>(j - 1)] * r / mu;
      if (tzDis > 0) {
        const float z = std::log(x) / (kSqrtTwo * s);
        // The log-normal density carries a factor 1 / x that cancels the x of the class width; the
        // normal branch has to keep it.
        cell(i, j) = (w / s) * std::exp(-(z * z));
      } else {
        const float z = (x - 1.0f) / (kSqrtTwo * cond);
        cell(i, j) = x * (w / cond) * std::exp(-(z * z));
      }
    }
  }
  if (m < 2 || ntz < 1) return;
  for (int j = 1; j <= ntz; ++j) {
    for (int i = 2; i <= m; ++i) {
      if (std::fabs(cell(i, j) - eps) <= kEpsilon) cell(i, j) = 0.0f;
    }
  }
}

}  // namespace liskavor
