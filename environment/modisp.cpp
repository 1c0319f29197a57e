/*
 * Computes wave numbers from the dispersion relation, turns angular frequencies into periods or
 * wave lengths, and weights main wave directions around a mean direction. MOABSA converts a list
 * through MOABSV, which calls MODISP for a wave length at finite depth. MOSPRD brings the
 * directions into one turn, sorts them and takes the weights from a table or from MOCOSP. Angles
 * are in radians, and no state is kept between calls.
 */
#include "environment/modisp.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/molink.h"
#include "environment/mosort.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kDegreesPerRadian = 57.295776f;

int clampCount(int n, std::size_t capacity) {
  if (n <= 0) return 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), capacity));
}

// Integral of cos^p from 0 to x by the reduction formula, from C0 = x for
// even p and C1 = sin x for odd p.
float cosinePowerIntegral(int p, float x) {
  const float c = std::cos(x);
  const float s = std::sin(x);
  float value = (p % 2 == 0) ? x : s;
  float cosPower = (p % 2 == 0) ? c : c * c;  // cos^(k-1) for the first k
  for (int k = (p % 2 == 0) ? 2 : 3; k <= p; k += 2) {
    const float kf = static_cast<float>(k);
    // For p = 2 one pass gives x/2 + cos x sin x / 2.
    value = ((kf - 1.0f) / kf) * value + cosPower * s / kf;
    cosPower *= c * c;
  }
  return value;
}

void warnNoCorrespondence(int matches, int expected, float beta0) {
  moEmitLines(MoLines{
      kMoMessageModule,
      kMoSevWarning,
      {"Error in correspondence relative and main wave directions",
       "Only " + rioEditInt(matches, 4) + " of " + rioEditInt(expected, 4) +
           " matches for main direction " + rioEditFixed(beta0 * kDegreesPerRadian, 9, 3)}});
}

}  // namespace

void MODISP(float omega, float& k, float g, float h, float tol, int& iterations) {
  // MOABSV passes a tolerance of 0; the floor keeps the iteration from chasing digits that a float
  // does not have.
  tol = std::max(tol, 1e-5f);
  if (omega == 0.0f || g <= 0.0f) {
    k = 0.0f;
    iterations = kDispNoWaveNumber;
    return;
  }
  const float k0 = omega * omega / g;
  // A depth of zero or below stands for deep water. From k0 h = 20 on, tanh is 1 in float
  // precision, so k0 is already the root.
  if (h <= 0.0f || k0 * h >= 20.0f) {
    k = k0;
    iterations = 0;
    return;
  }
  // Newton on k0/k - tanh(kh) = 0 from the deep-water value: the steps are
  // positive and k rises monotonically to the root.
  k = k0;
  iterations = 0;
  while (iterations < kDispMaxSteps) {
    const float t = std::tanh(k * h);
    // The denominator is the derivative with its sign reversed, so the step is added.
    const float delta = (k0 / k - t) / ((1.0f - t * t) * h + k0 / (k * k));
    k += delta;
    ++iterations;
    if (delta / k <= tol) break;
  }
}

float MOABSV(int option, float omega, float h) {
  if (option == kAbscissaPeriod) return omega == 0.0f ? 0.0f : kTwoPi / omega;
  if (option != kAbscissaWaveLength) return omega;
  const float g = moGravity();
  float k = 0.0f;
  if (h <= 0.0f) {
    k = omega * omega / g;
  } else {
    int iterations = 0;
    MODISP(omega, k, g, h, 0.0f, iterations);
  }
  return k == 0.0f ? 0.0f : kTwoPi / k;
}

// Periods and lengths fall as the frequency rises, so the list is reversed while it is converted
// and stays ascending. Frequencies 1 and 2 become 3.14 and 6.28, and index moves along.
void MOABSA(int option, float h, int n, std::span<float> x, std::span<int> index) {
  if (option != kAbscissaPeriod && option != kAbscissaWaveLength) return;
  n = clampCount(n, std::min(x.size(), index.size()));
  for (int j = 0; j < n / 2; ++j) {
    const int mirror = n - 1 - j;
    const float low = MOABSV(option, x[j], h);
    x[j] = MOABSV(option, x[mirror], h);
    x[mirror] = low;
    std::swap(index[j], index[mirror]);
  }
  if (n % 2 == 1) x[n / 2] = MOABSV(option, x[n / 2], h);
}

// Needs ascending directions and clamps them in place. For p = 2 and directions -pi/4, 0 and pi/4
// the sectors meet at -pi/8 and pi/8, and the weights are about 0.26, 0.48 and 0.26. The total
// returned is the sum before scaling.
void MOCOSP(int p, std::span<float> theta, int n, std::span<float> w, float& total) {
  n = clampCount(n, std::min(theta.size(), w.size()));
  for (int i = 0; i < n; ++i) theta[i] = std::clamp(theta[i], -kHalfPi, kHalfPi);
  total = 0.0f;
  if (n < 1) return;
  for (int i = 0; i < n; ++i) {
    // Sectors meet halfway between neighbours and tile -pi/2..pi/2.
    const float a = i == 0 ? -kHalfPi : theta[i] - (theta[i] - theta[i - 1]) / 2.0f;
    const float b = i == n - 1 ? kHalfPi : theta[i] + (theta[i + 1] - theta[i]) / 2.0f;
    w[i] = std::fabs(cosinePowerIntegral(p, b) - cosinePowerIntegral(p, a));
    total += w[i];
  }
  if (total == 0.0f) return;
  for (int i = 0; i < n; ++i) w[i] /= total;
}

void MOSPRD(int nspr, int p, std::span<const float> relDir, std::span<const float> relW, int n,
            std::span<const float> mainDir, float beta0, float tol, std::span<float> w,
            int& status) {
  status = kSprdOk;
  n = clampCount(n, std::min(mainDir.size(), w.size()));
  const auto count = static_cast<std::size_t>(n);

  // Relative directions brought into one turn, -pi/2 - tol .. 3pi/2 - tol.
  std::vector<float> r(count);
  int nfront = 0;
  for (std::size_t i = 0; i < count; ++i) {
    r[i] = mainDir[i] - beta0;
    // With a mean direction of 0, 350 degrees becomes -10 and so counts as in front.
    if (r[i] > kThreeHalfPi - tol) r[i] -= kTwoPi;
    if (r[i] < -kHalfPi - tol) r[i] += kTwoPi;
    if (r[i] < kHalfPi + tol) ++nfront;
  }

  if (nspr == kSprdLongCrested) {
    int matches = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const bool match = std::fabs(r[i]) < tol;
      w[i] = match ? 1.0f : 0.0f;
      if (match) ++matches;
    }
    // The weights are already written when the status reports a missing or double match.
    if (matches != 1) {
      warnNoCorrespondence(matches, 1, beta0);
      status = kSprdNoCorrespondence;
    }
    return;
  }

  std::vector<int> perm(count);
  MOSRTI(kSortAscending, n, r, perm);
  std::vector<float> sorted(count, 0.0f);
  if (nspr >= 2) {
    const int nTable = clampCount(nspr, std::min(relDir.size(), relW.size()));
    int matches = 0;
    for (std::size_t i = 0; i < count; ++i) {
      for (int j = 0; j < nTable; ++j) {
        if (std::fabs(r[i] - relDir[j]) < tol) {
          sorted[i] = relW[j];  // a later matching direction overwrites
          ++matches;
        }
      }
    }
    // Compared with the full nspr, so a table direction without a main direction is reported,
    // though the weights found are still returned.
    if (matches != nspr) {
      warnNoCorrespondence(matches, nspr, beta0);
      status = kSprdNoCorrespondence;
    }
  } else if (nspr == kSprdCosinePower) {
    // Only the directions in front of the mean direction share the sea;
    // sorted ascending, they are the first nfront.
    float total = 0.0f;
    MOCOSP(p, std::span<float>(r.data(), static_cast<std::size_t>(nfront)), nfront, sorted, total);
  }
  // perm holds the original positions, counted from 1, and puts each weight back in the caller's
  // order.
  for (std::size_t i = 0; i < count; ++i) w[static_cast<std::size_t>(perm[i] - 1)] = sorted[i];
}

}  // namespace liskavor
