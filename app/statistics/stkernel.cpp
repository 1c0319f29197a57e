#include "app/statistics/stkernel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace liskavor {

namespace {

constexpr double kPiD = 3.141592653589793;
constexpr double kHalfPiD = kPiD / 2.0;
constexpr double kTwoPiD = 2.0 * kPiD;

// An angle taken into [0, 2 pi).
double intoCircle(double a) {
  a = std::fmod(a, kTwoPiD);
  if (a < 0.0) a += kTwoPiD;
  return a;
}

// Whether D lies within a quarter turn of THETA, either way round. Directions
// come in as single-precision radians: a direction stored at exactly a
// quarter turn may land a few units of the last place beyond it, and still
// belongs to the sea.
bool withinQuarterTurn(double d, double theta) {
  double r = intoCircle(d - theta);
  if (r > kPiD) r -= kTwoPiD;
  return std::fabs(r) <= kHalfPiD + 1e-5;
}

}  // namespace

float stSpeedFactor(float froude, float gravity, float length) {
  if (gravity <= 0.0f) return 0.0f;
  const float u = froude * std::sqrt(gravity * length);
  return u / gravity;
}

void stEncounter(int n, float factor, float heading, std::span<float> frq) {
  n = std::min<int>(n, static_cast<int>(frq.size()));
  const float c = factor * std::cos(heading);
  for (int i = 0; i < n; ++i) {
    const float w = frq[static_cast<std::size_t>(i)];
    frq[static_cast<std::size_t>(i)] = w + c * w * w;
  }
}

void stStatistics(float m0, float m2, bool drift, float& value, float& tz) {
  value = 0.0f;
  tz = 0.0f;
  if (!(m0 >= kStTiny || m2 >= kStTiny)) return;
  if (drift)
    value = m0 < 0.0f ? 0.0f : 2.0f * m0;
  else
    value = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
  if (m2 != 0.0f) {
    const float ratio = m0 / m2;
    if (ratio >= 0.0f && std::isfinite(ratio)) tz = kStTwoPi * std::sqrt(ratio);
  }
}

std::vector<float> stFoldCandidates(int n, std::span<const float> dirs, float theta, std::span<int> index,
                                    std::span<int> flag) {
  std::vector<float> candidates;
  if (n < 1) return candidates;
  const double first = dirs[0];
  for (int i = 0; i < n; ++i) {
    flag[static_cast<std::size_t>(i)] = 0;
    index[static_cast<std::size_t>(i)] = 0;
    index[static_cast<std::size_t>(n + i)] = 0;
  }
  for (int i = 0; i < n; ++i) {
    const double d = intoCircle(dirs[static_cast<std::size_t>(i)]);
    if (!withinQuarterTurn(d, theta)) continue;
    candidates.push_back(static_cast<float>(d));
    index[static_cast<std::size_t>(i)] = static_cast<int>(candidates.size());
  }
  // The stored half-circle holds the body's responses on one side of its
  // plane of symmetry through the first direction; a wave from the other
  // side gives the response of its mirror image there.
  for (int i = 0; i < n; ++i) {
    const double d = intoCircle(2.0 * first - dirs[static_cast<std::size_t>(i)]);
    if (!withinQuarterTurn(d, theta)) continue;
    candidates.push_back(static_cast<float>(d));
    index[static_cast<std::size_t>(n + i)] = static_cast<int>(candidates.size());
    flag[static_cast<std::size_t>(i)] = 1;
  }
  return candidates;
}

float stFoldedWeight(int k, int n, std::span<const float> w, std::span<const int> index,
                     std::span<const int> flag) {
  const int a = index[static_cast<std::size_t>(k - 1)];
  const int b = index[static_cast<std::size_t>(n + k - 1)];
  const int f = flag[static_cast<std::size_t>(k - 1)];
  const auto weight = [w](int c) { return w[static_cast<std::size_t>(c - 1)]; };
  if (a > 0 && f == 1) return weight(a) + weight(b);
  if (a > 0) return weight(a);
  if (a == 0 && f == 1) return weight(b);
  return 0.0f;
}

void stSectorWeights(int n, std::span<const float> dirs, std::span<float> w) {
  if (n < 1) return;
  if (n == 1) {
    w[0] = 1.0f;
    return;
  }
  const auto d = [dirs](int k) { return dirs[static_cast<std::size_t>(k - 1)]; };
  w[0] = (360.0f - d(n) + d(2)) / 720.0f;
  for (int k = 2; k < n; ++k) w[static_cast<std::size_t>(k - 1)] = (d(k + 1) - d(k - 1)) / 720.0f;
  w[static_cast<std::size_t>(n - 1)] = (d(1) + 360.0f - d(n - 1)) / 720.0f;
}

void stBatchMoments(const StBatchInput& in, std::span<StMoments> moments) {
  const int nf = in.nfrq;
  if (nf < 1 || in.nheading < 1 || in.nresponse < 1 || in.nsea < 1) return;
  const auto nfz = static_cast<std::size_t>(nf);
  // Per interval its half width, per heading and point the encounter
  // frequency and its square, all as the trapezoidal sums form them.
  std::vector<double> half(nfz, 0.0);
  for (int k = 0; k + 1 < nf; ++k)
    half[static_cast<std::size_t>(k)] =
        std::fabs(static_cast<double>(in.grid[static_cast<std::size_t>(k + 1)]) - in.grid[static_cast<std::size_t>(k)]) *
        0.5;
  std::vector<double> f1(static_cast<std::size_t>(in.nheading) * nfz);
  std::vector<double> f2(f1.size());
  for (std::size_t i = 0; i < f1.size(); ++i) {
    f1[i] = in.encounter[i];
    f2[i] = f1[i] * f1[i];
  }
  std::vector<float> h2(nfz);
  constexpr int kBlock = 4;  // sea states summed side by side
  for (int r = 0; r < in.nresponse; ++r) {
    for (int h = 0; h < in.nheading; ++h) {
      const float* mod = in.modulus.data() + (static_cast<std::size_t>(r) * in.nheading + h) * nfz;
      for (std::size_t k = 0; k < nfz; ++k) h2[k] = mod[k] * mod[k];
      const double* fa1 = f1.data() + static_cast<std::size_t>(h) * nfz;
      const double* fa2 = f2.data() + static_cast<std::size_t>(h) * nfz;
      StMoments* out = moments.data() + (static_cast<std::size_t>(r) * in.nheading + h) * in.nsea;
      for (int s0 = 0; s0 < in.nsea; s0 += kBlock) {
        const int nb = std::min(kBlock, in.nsea - s0);
        std::array<const float*, kBlock> density{};
        for (int b = 0; b < kBlock; ++b)
          density[static_cast<std::size_t>(b)] = in.spectra.data() + static_cast<std::size_t>(s0 + std::min(b, nb - 1)) * nfz;
        std::array<double, kBlock> m0{}, m1{}, m2{}, m4{};
        std::array<float, kBlock> sa{};
        for (int b = 0; b < kBlock; ++b) sa[static_cast<std::size_t>(b)] = h2[0] * density[static_cast<std::size_t>(b)][0];
        for (int k = 0; k + 1 < nf; ++k) {
          const auto kz = static_cast<std::size_t>(k);
          const double hw = half[kz];
          const double fa = fa1[kz], fb = fa1[kz + 1];
          const double fa2k = fa2[kz], fb2k = fa2[kz + 1];
          for (int b = 0; b < kBlock; ++b) {
            const auto bz = static_cast<std::size_t>(b);
            const float a = sa[bz];
            const float c = h2[kz + 1] * density[bz][kz + 1];
            m0[bz] += (a + static_cast<double>(c)) * hw;
            m1[bz] += (a * fa + c * fb) * hw;
            m2[bz] += (a * fa2k + c * fb2k) * hw;
            m4[bz] += (a * fa2k * fa2k + c * fb2k * fb2k) * hw;
            sa[bz] = c;
          }
        }
        for (int b = 0; b < nb; ++b) {
          const auto bz = static_cast<std::size_t>(b);
          out[s0 + b] = StMoments{static_cast<float>(m0[bz]), static_cast<float>(m1[bz]), static_cast<float>(m2[bz]),
                                  static_cast<float>(m4[bz])};
        }
      }
    }
  }
}

}  // namespace liskavor
