// The numerical core of the second-order statistics: entering a direction
// pair's block into the kernel, the eigen-decomposition with its check and
// the cumulant sums, and the extremes. Nothing here reads the database.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "app/statistics/cal2md.h"
#include "numerics/blas.h"
#include "numerics/problib.h"

namespace liskavor {

void so2EnterBlock(int nf, int nd, int i, int j, float dw, std::span<const float> sw,
                   std::span<const So2Complex> dif, std::span<const So2Complex> sum, std::span<So2Complex> a) {
  const auto order = static_cast<std::size_t>(2 * nd);
  if (nf < 1 || i < 1 || j < i || static_cast<long>(j) * nf > nd) return;
  if (a.size() < order * order || sw.size() < static_cast<std::size_t>(nd)) return;
  const auto unf = static_cast<std::size_t>(nf);
  if (dif.size() < unf * unf || sum.size() < unf * unf) return;
  auto at = [&](int r, int c) -> So2Complex& {
    return a[static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 1) * order];
  };
  for (int k = 1; k <= nf; ++k) {
    const int last = i == j ? k : nf;
    for (int h = 1; h <= last; ++h) {
      const float si = sw[static_cast<std::size_t>((i - 1) * nf + h - 1)];
      const float sj = sw[static_cast<std::size_t>((j - 1) * nf + k - 1)];
      const float m = dw * std::sqrt(std::max(si * sj, 0.0f));
      const std::size_t cell = static_cast<std::size_t>(h - 1) + static_cast<std::size_t>(k - 1) * unf;
      const So2Complex d = m * dif[cell];
      const So2Complex s2 = m * sum[cell];
      const int p = (i - 1) * nf + h;
      const int q = (j - 1) * nf + k;
      at(p, q) = d;
      at(q, p) = std::conj(d);
      at(p + nd, q + nd) = std::conj(d);
      at(q + nd, p + nd) = d;
      at(p, q + nd) = s2;
      at(q + nd, p) = std::conj(s2);
      at(q, p + nd) = s2;
      at(p + nd, q) = std::conj(s2);
    }
  }
}

namespace {

// The residual check: |A v_k - l_k v_k| for every eigenpair, on the copy of
// the kernel. Returns the first vector (from 1) whose residual passes the
// limit, 0 when all pass. The products A v_k are formed a block of vectors
// at a time (one matrix product per block instead of one matrix-vector
// product per vector): each pass over the kernel then serves a whole block,
// where a product per vector would read all of it N times. R holds N times
// the block's width.
int checkEigenpairs(int n, const std::vector<So2Complex>& copy, std::span<const So2Complex> vectors,
                    std::span<const float> w, std::vector<So2Complex>& r, float& checkValue) {
  float largest = 1.0f;
  for (int k = 0; k < n; ++k) largest = std::max(largest, std::fabs(w[static_cast<std::size_t>(k)]));
  // The residual of a single-precision decomposition grows with the size of
  // the kernel's entries; 0.001 is the limit for a kernel of unit scale.
  const double limit = 0.001 * largest;
  const auto un = static_cast<std::size_t>(n);
  const int block = static_cast<int>(r.size() / un);
  const So2Complex alpha(1.0f, 0.0f), beta(0.0f, 0.0f);
  for (int k0 = 0; k0 < n; k0 += block) {
    const int nb = std::min(block, n - k0);
    const So2Complex* v0 = vectors.data() + static_cast<std::size_t>(k0) * un;
    cgemm_("N", "N", &n, &nb, &n, &alpha, copy.data(), &n, v0, &n, &beta, r.data(), &n, 1, 1);
    for (int b = 0; b < nb; ++b) {
      const int k = k0 + b;
      const So2Complex* v = v0 + static_cast<std::size_t>(b) * un;
      const So2Complex* av = r.data() + static_cast<std::size_t>(b) * un;
      const float l = w[static_cast<std::size_t>(k)];
      double norm = 0.0;
      for (std::size_t q = 0; q < un; ++q) norm += static_cast<double>(std::norm(av[q] - l * v[q]));
      norm = std::sqrt(norm);
      // Written so that a residual that is not a number fails too.
      if (!(norm <= limit)) {
        checkValue = static_cast<float>(norm);
        return k + 1;
      }
    }
  }
  return 0;
}

// Vectors per block of the residual check: wide enough for the matrix
// product to run at its full rate, small beside the kernel itself.
constexpr int kCheckBlock = 64;

}  // namespace

int so2HermitianEigen(char jobz, int n, std::span<So2Complex> a, std::span<float> w) {
  int info = 0;
  {
    int lwork = -1, lrwork = -1, liwork = -1;
    So2Complex bestWork;
    float bestRwork = 0.0f;
    int bestIwork = 0;
    cheevd_(&jobz, "U", &n, a.data(), &n, w.data(), &bestWork, &lwork, &bestRwork, &lrwork, &bestIwork, &liwork,
            &info, 1, 1);
    std::vector<So2Complex> work;
    std::vector<float> rwork;
    std::vector<int> iwork;
    bool room = info == 0;
    if (room) {
      // The sizes come back as single-precision numbers, which above 2^24
      // may round below the true size: the documented minimum sizes are
      // taken where they are larger.
      const bool vectors = jobz == 'V';
      const long long nl = n;
      const long long minWork = vectors ? 2 * nl + nl * nl : nl + 1;
      const long long minRwork = vectors ? 1 + 5 * nl + 2 * nl * nl : nl;
      const long long minIwork = vectors ? 3 + 5 * nl : 1;
      lwork = static_cast<int>(std::max(minWork, static_cast<long long>(bestWork.real())));
      lrwork = static_cast<int>(std::max(minRwork, static_cast<long long>(bestRwork)));
      liwork = static_cast<int>(std::max(minIwork, static_cast<long long>(bestIwork)));
      try {
        work.resize(static_cast<std::size_t>(lwork));
        rwork.resize(static_cast<std::size_t>(lrwork));
        iwork.resize(static_cast<std::size_t>(liwork));
      } catch (const std::bad_alloc&) {
        room = false;
      }
    }
    if (room) {
      cheevd_(&jobz, "U", &n, a.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &lrwork, iwork.data(),
              &liwork, &info, 1, 1);
      return info;
    }
  }
  std::vector<float> rwork(static_cast<std::size_t>(std::max(1, 3 * n - 2)));
  int lwork = -1;
  So2Complex best;
  cheev_(&jobz, "U", &n, a.data(), &n, w.data(), &best, &lwork, rwork.data(), &info, 1, 1);
  // The blocked reduction needs more than the minimum 2N - 1; without the
  // room for it the unblocked one still works.
  const int minimum = std::max(1, 2 * n - 1);
  lwork = std::max(minimum, static_cast<int>(best.real()));
  std::vector<So2Complex> work;
  try {
    work.resize(static_cast<std::size_t>(lwork));
  } catch (const std::bad_alloc&) {
    lwork = minimum;
    work.resize(static_cast<std::size_t>(lwork));
  }
  cheev_(&jobz, "U", &n, a.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
  return info;
}

int so2Moments(int n, std::span<So2Complex> a, std::span<const So2Complex> f, std::span<float> results,
               int& failedVector, float& checkValue) {
  failedVector = 0;
  checkValue = 0.0f;
  std::fill(results.begin(), results.end(), 0.0f);
  const auto un = static_cast<std::size_t>(std::max(n, 0));
  if (n < 1 || a.size() < un * un || results.size() < static_cast<std::size_t>(kSo2Results)) return kSo2Done;
  const bool firstOrder = f.size() >= un;
  try {
    std::vector<float> w(un);
    // The copy for the check is optional: without room for it the
    // decomposition goes on unchecked.
    std::vector<So2Complex> copy;
    std::vector<So2Complex> r;
    try {
      copy.assign(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(un * un));
      r.resize(un * static_cast<std::size_t>(std::min(n, kCheckBlock)));
    } catch (const std::bad_alloc&) {
      std::vector<So2Complex>().swap(copy);
      std::vector<So2Complex>().swap(r);
    }
    const char jobz = firstOrder || !copy.empty() ? 'V' : 'N';
    const int info = so2HermitianEigen(jobz, n, a, w);
    if (info != 0) return kSo2EigenFailed;
    if (!copy.empty()) {
      failedVector = checkEigenpairs(n, copy, a, w, r, checkValue);
      if (failedVector != 0) return kSo2CheckFailed;
    }
    std::vector<So2Complex>().swap(copy);
    std::vector<float> c2;
    if (firstOrder) {
      // c_k = |V^T f|_k: one product with the eigenvectors' matrix.
      std::vector<So2Complex> cv(un);
      const int one = 1;
      const So2Complex alpha(1.0f, 0.0f), beta(0.0f, 0.0f);
      cgemv_("T", &n, &n, &alpha, a.data(), &n, f.data(), &one, &beta, cv.data(), &one, 1);
      c2.resize(un);
      for (std::size_t k = 0; k < un; ++k) c2[k] = std::norm(cv[k]);
    }
    std::array<double, kSo2Results> s{};
    for (std::size_t k = 0; k < un; ++k) {
      const double l = w[k];
      const double c = firstOrder ? static_cast<double>(c2[k]) : 0.0;
      s[0] += l;
      s[1] += c;
      s[2] += 2.0 * l * l;
      s[3] += 6.0 * c * l;
      s[4] += 8.0 * l * l * l;
      s[5] += 48.0 * c * l * l;
      s[6] += 48.0 * l * l * l * l;
    }
    for (std::size_t i = 0; i < s.size(); ++i) results[i] = static_cast<float>(s[i]);
  } catch (const std::bad_alloc&) {
    return kSo2NoMemory;
  }
  return kSo2Done;
}

void EXTRM2(float a, float mean, float sigma, float skewness, float kurtosis, float duration, float tz,
            float& minimum, float& maximum, int& status) {
  if (!(a > 0.0f && a < 1.0f)) {
    status = kExtrm2BadProbability;
    return;
  }
  // The number of independent maxima in the duration at which the level is
  // exceeded once with probability a.
  const double c = static_cast<double>(duration) / (static_cast<double>(tz) * std::log(1.0 / (1.0 - a)));
  if (!(c >= 1.0) || !std::isfinite(c)) {
    status = kExtrm2NoLevel;
    return;
  }
  const double u = std::sqrt(2.0 * std::log(c));
  int model = kHermiteModel2;
  int flag = 0;
  DISHCK(sigma, skewness, kurtosis, model, flag);
  if (flag != 0) {
    model = kHermiteModel1;
    flag = 0;
    DISHCK(sigma, skewness, kurtosis, model, flag);
    if (flag != 0) {
      status = kExtrm2NoModel;
      return;
    }
  }
  double x = 0.0;
  int upper = 0;
  DISHTR(mean, sigma, skewness, kurtosis, model, u, x, upper);
  if (upper == 0) maximum = static_cast<float>(x);
  int lower = 0;
  DISHTR(mean, sigma, skewness, kurtosis, model, -u, x, lower);
  if (lower == 0) minimum = static_cast<float>(x);
  if (upper != 0 && lower != 0)
    status = kExtrm2NoLevel;
  else if (upper != 0)
    status = kExtrm2NoMaximum;
  else if (lower != 0)
    status = kExtrm2NoMinimum;
  else
    status = kExtrm2Done;
}

}  // namespace liskavor
