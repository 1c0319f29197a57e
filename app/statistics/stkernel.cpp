#include "app/statistics/stkernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "numerics/blas.h"

namespace liskavor {

namespace {

constexpr double kPiD = 3.141592653589793;
constexpr double kHalfPiD = kPiD / 2.0;
constexpr double kTwoPiD = 2.0 * kPiD;

// (Response, heading) pairs whose moment columns are formed and multiplied
// together: 4 x 128 columns of 201 frequencies are 0.8 MB, in the cache
// while the product reads them, and wide enough for the product to run at
// its full rate.
constexpr int kStMomentBlock = 128;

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

bool stFiniteMoments(const StMoments& m, float& value, float& tz) {
  if (std::isfinite(m.m0) && std::isfinite(m.m1) && std::isfinite(m.m2) && std::isfinite(m.m4)) return true;
  value = tz = std::numeric_limits<float>::quiet_NaN();
  return false;
}

bool stBelowTiny(float d1, float d2, float m0) {
  if (!std::isfinite(d1) || !std::isfinite(d2) || !std::isfinite(m0)) return false;
  if (d1 >= kStTiny || d2 >= kStTiny) return false;
  return d1 != 0.0f || d2 != 0.0f || m0 != 0.0f;
}

void stStatistics(float m0, float m2, bool drift, float& value, float& tz) {
  value = 0.0f;
  tz = 0.0f;
  if (!stFiniteMoments(StMoments{m0, 0.0f, m2, 0.0f}, value, tz)) return;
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
                     std::span<const int> flag, float mirrorSign) {
  const int a = index[static_cast<std::size_t>(k - 1)];
  const int b = index[static_cast<std::size_t>(n + k - 1)];
  const int f = flag[static_cast<std::size_t>(k - 1)];
  const auto weight = [w](int c) { return w[static_cast<std::size_t>(c - 1)]; };
  if (a > 0 && f == 1) return weight(a) + mirrorSign * weight(b);
  if (a > 0) return weight(a);
  if (a == 0 && f == 1) return mirrorSign * weight(b);
  return 0.0f;
}

float stMirrorDirection(float a, float d) {
  double m = std::fmod(2.0 * static_cast<double>(a) - d, 360.0);
  if (m < 0.0) m += 360.0;
  const auto r = static_cast<float>(m);
  return r >= 360.0f ? 0.0f : r;
}

bool stOwnMirror(float a, float d, float tol) {
  return std::fabs(std::remainder(2.0 * (static_cast<double>(a) - d), 360.0)) < tol;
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
  const int ns = in.nsea;
  if (nf < 1 || in.nheading < 1 || in.nresponse < 1 || ns < 1) return;
  const auto nfz = static_cast<std::size_t>(nf);
  const auto nsz = static_cast<std::size_t>(ns);
  // The trapezoidal sum over the intervals, sum (a_k g_k + a_k+1 g_k+1)
  // h_k, is the sum over the points of a_k g_k (h_k-1 + h_k): each point's
  // weight is the half-widths of its two intervals.
  std::vector<double> weight(nfz, 0.0);
  for (std::size_t k = 0; k + 1 < nfz; ++k) {
    const double half = std::fabs(static_cast<double>(in.grid[k + 1]) - in.grid[k]) * 0.5;
    weight[k] += half;
    weight[k + 1] += half;
  }
  // The spectra as a matrix of NF rows and NSEA columns (each sea state's
  // densities contiguous, as they come).
  std::vector<double> spectra(nfz * nsz);
  for (std::size_t i = 0; i < spectra.size(); ++i) spectra[i] = in.spectra[i];
  // Per (response, heading) four columns over the frequencies: |H|^2 times
  // the point weight times the encounter frequency to the powers 0, 1, 2
  // and 4. One matrix product with the spectra then gives every moment of
  // every sea state. The columns are made and multiplied a block at a time,
  // so that a block is still in the cache when the product reads it.
  const int pairs = in.nresponse * in.nheading;
  const int perBlock = std::min(pairs, kStMomentBlock);
  std::vector<double> columns(nfz * 4 * static_cast<std::size_t>(perBlock));
  std::vector<double> product(nsz * 4 * static_cast<std::size_t>(perBlock));
  // Many small products in a command's loops: one thread each.
  const BlasSingleThread oneThread;
  for (int first = 0; first < pairs; first += perBlock) {
    const int count = std::min(perBlock, pairs - first);
    for (int b = 0; b < count; ++b) {
      const int rh = first + b;
      const int h = rh % in.nheading;
      const float* mod = in.modulus.data() + static_cast<std::size_t>(rh) * nfz;
      const float* enc = in.encounter.data() + static_cast<std::size_t>(h) * nfz;
      double* g0 = columns.data() + static_cast<std::size_t>(4 * b) * nfz;
      double* g1 = g0 + nfz;
      double* g2 = g1 + nfz;
      double* g4 = g2 + nfz;
      for (std::size_t k = 0; k < nfz; ++k) {
        const double m = mod[k];
        const double f = enc[k];
        const double a = m * m * weight[k];
        const double f2 = f * f;
        g0[k] = a;
        g1[k] = a * f;
        g2[k] = a * f2;
        g4[k] = a * f2 * f2;
      }
    }
    cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, ns, 4 * count, nf, 1.0, spectra.data(), nf,
                columns.data(), nf, 0.0, product.data(), ns);
    for (int b = 0; b < count; ++b) {
      const double* c = product.data() + static_cast<std::size_t>(4 * b) * nsz;
      StMoments* out = moments.data() + static_cast<std::size_t>(first + b) * nsz;
      for (std::size_t si = 0; si < nsz; ++si)
        out[si] = StMoments{static_cast<float>(c[si]), static_cast<float>(c[nsz + si]),
                            static_cast<float>(c[2 * nsz + si]), static_cast<float>(c[3 * nsz + si])};
    }
  }
}

}  // namespace liskavor
