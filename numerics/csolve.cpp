// LINPACK's complex general solver with condition estimate, over the
// system BLAS.
#include "numerics/csolve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/blas.h"
#include "numerics/machine.h"

namespace liskavor {

namespace {

using Cf = std::complex<float>;

float cabs1(Cf z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// |z1| carried with the direction of z2, both in the |Re| + |Im| measure.
Cf csign1(Cf z1, Cf z2) { return cabs1(z1) * (z2 / cabs1(z2)); }

// Column-major access with 1-based indices, as the LINPACK text reads.
struct Matrix {
  Cf* base;
  int lda;
  Cf& operator()(int i, int j) const {
    return base[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * lda];
  }
  Cf* ptr(int i, int j) const { return &(*this)(i, j); }
};

void axpy(int n, Cf a, const Cf* x, Cf* y) {
  if (n <= 0) return;
  const int one = 1;
  caxpy_(&n, &a, x, &one, y, &one);
}

void sscal(int n, float s, Cf* x) {
  const int one = 1;
  csscal_(&n, &s, x, &one);
}

float asum(int n, const Cf* x) { return cblas_scasum(n, x, 1); }

// Conjugated dot product sum conj(x(i)) y(i), returned through an argument.
Cf dotc(int n, const Cf* x, const Cf* y) {
  Cf result(0.0f, 0.0f);
  if (n > 0) cblas_cdotc_sub(n, x, 1, y, 1, &result);
  return result;
}

bool shapeFits(std::size_t aSize, int lda, int n) {
  if (n < 1 || lda < n) return false;
  const std::size_t needed =
      static_cast<std::size_t>(lda) * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(n);
  return aSize >= needed;
}

void reportShape(const char* message, int length) {
  SETERR(message, length, 1, kErrorOptionFatal);
}

}  // namespace

void CGEFA(std::span<Cf> a, int lda, int n, std::span<int> ipvt, int& info) {
  if (!shapeFits(a.size(), lda, n) || ipvt.size() < static_cast<std::size_t>(n)) {
    reportShape("CGEFA  N OR LDA DOES NOT FIT THE ARRAYS", 39);
    info = -1;
    return;
  }
  const Matrix m{a.data(), lda};
  info = 0;
  for (int k = 1; k <= n - 1; ++k) {
    const int len = n - k + 1;
    const int one = 1;
    const int l = icamax_(&len, m.ptr(k, k), &one) + k - 1;
    ipvt[static_cast<std::size_t>(k - 1)] = l;
    if (cabs1(m(l, k)) == 0.0f) {
      info = k;
      continue;
    }
    if (l != k) std::swap(m(l, k), m(k, k));
    const Cf t = -Cf(1.0f, 0.0f) / m(k, k);
    const int rest = n - k;
    cscal_(&rest, &t, m.ptr(k + 1, k), &one);
    for (int j = k + 1; j <= n; ++j) {
      const Cf tj = m(l, j);
      if (l != k) {
        m(l, j) = m(k, j);
        m(k, j) = tj;
      }
      axpy(n - k, tj, m.ptr(k + 1, k), m.ptr(k + 1, j));
    }
  }
  ipvt[static_cast<std::size_t>(n - 1)] = n;
  if (cabs1(m(n, n)) == 0.0f) info = n;
}

void CGECO(std::span<Cf> a, int lda, int n, std::span<int> ipvt, float& rcond, std::span<Cf> z) {
  if (!shapeFits(a.size(), lda, n) || ipvt.size() < static_cast<std::size_t>(n) ||
      z.size() < static_cast<std::size_t>(n)) {
    reportShape("CGECO  N OR LDA DOES NOT FIT THE ARRAYS", 39);
    rcond = 0.0f;
    return;
  }
  const Matrix m{a.data(), lda};
  Cf* zz = z.data();
  auto Z = [zz](int i) -> Cf& { return zz[i - 1]; };

  float anorm = 0.0f;
  for (int j = 1; j <= n; ++j) anorm = std::max(anorm, asum(n, m.ptr(1, j)));

  int info = 0;
  CGEFA(a, lda, n, ipvt, info);

  // rcond = 1/(norm(A) * (estimate of norm(inverse(A)))). The estimate is
  // norm(z)/norm(y) where A z = y and ctrans(A) y = e, with the signs of e
  // chosen to make the components of w grow.

  // Solve ctrans(U) w = e.
  Cf ek(1.0f, 0.0f);
  for (int j = 1; j <= n; ++j) Z(j) = Cf(0.0f, 0.0f);
  for (int k = 1; k <= n; ++k) {
    if (cabs1(Z(k)) != 0.0f) ek = csign1(ek, -Z(k));
    if (cabs1(ek - Z(k)) > cabs1(m(k, k))) {
      const float s = cabs1(m(k, k)) / cabs1(ek - Z(k));
      sscal(n, s, zz);
      ek = Cf(s, 0.0f) * ek;
    }
    Cf wk = ek - Z(k);
    Cf wkm = -ek - Z(k);
    float s = cabs1(wk);
    float sm = cabs1(wkm);
    if (cabs1(m(k, k)) != 0.0f) {
      wk /= std::conj(m(k, k));
      wkm /= std::conj(m(k, k));
    } else {
      wk = Cf(1.0f, 0.0f);
      wkm = Cf(1.0f, 0.0f);
    }
    if (k + 1 <= n) {
      for (int j = k + 1; j <= n; ++j) {
        sm += cabs1(Z(j) + wkm * std::conj(m(k, j)));
        Z(j) += wk * std::conj(m(k, j));
        s += cabs1(Z(j));
      }
      if (s < sm) {
        const Cf t = wkm - wk;
        wk = wkm;
        for (int j = k + 1; j <= n; ++j) Z(j) += t * std::conj(m(k, j));
      }
    }
    Z(k) = wk;
  }
  sscal(n, 1.0f / asum(n, zz), zz);

  // Solve ctrans(L) y = w.
  for (int kb = 1; kb <= n; ++kb) {
    const int k = n + 1 - kb;
    if (k < n) Z(k) += dotc(n - k, m.ptr(k + 1, k), &Z(k + 1));
    if (cabs1(Z(k)) > 1.0f) sscal(n, 1.0f / cabs1(Z(k)), zz);
    const int l = ipvt[static_cast<std::size_t>(k - 1)];
    std::swap(Z(l), Z(k));
  }
  sscal(n, 1.0f / asum(n, zz), zz);

  float ynorm = 1.0f;

  // Solve L v = y.
  for (int k = 1; k <= n; ++k) {
    const int l = ipvt[static_cast<std::size_t>(k - 1)];
    const Cf t = Z(l);
    Z(l) = Z(k);
    Z(k) = t;
    if (k < n) axpy(n - k, t, m.ptr(k + 1, k), &Z(k + 1));
    if (cabs1(Z(k)) > 1.0f) {
      const float s = 1.0f / cabs1(Z(k));
      sscal(n, s, zz);
      ynorm *= s;
    }
  }
  {
    const float s = 1.0f / asum(n, zz);
    sscal(n, s, zz);
    ynorm *= s;
  }

  // Solve U z = v.
  for (int kb = 1; kb <= n; ++kb) {
    const int k = n + 1 - kb;
    if (cabs1(Z(k)) > cabs1(m(k, k))) {
      const float s = cabs1(m(k, k)) / cabs1(Z(k));
      sscal(n, s, zz);
      ynorm *= s;
    }
    if (cabs1(m(k, k)) != 0.0f) Z(k) /= m(k, k);
    if (cabs1(m(k, k)) == 0.0f) Z(k) = Cf(1.0f, 0.0f);
    axpy(k - 1, -Z(k), m.ptr(1, k), zz);
  }
  // Make znorm 1.
  {
    const float s = 1.0f / asum(n, zz);
    sscal(n, s, zz);
    ynorm *= s;
  }

  rcond = anorm != 0.0f ? ynorm / anorm : 0.0f;
}

void CGESL(std::span<const Cf> a, int lda, int n, std::span<const int> ipvt, std::span<Cf> b, int job) {
  if (!shapeFits(a.size(), lda, n) || ipvt.size() < static_cast<std::size_t>(n) ||
      b.size() < static_cast<std::size_t>(n)) {
    reportShape("CGESL  N OR LDA DOES NOT FIT THE ARRAYS", 39);
    return;
  }
  // Pivot rows come from CGEFA: row k is exchanged only with a later row.
  for (int k = 1; k <= n; ++k) {
    const int l = ipvt[static_cast<std::size_t>(k - 1)];
    if (l < k || l > n) {
      reportShape("CGESL  PIVOT INDEX OUT OF RANGE", 31);
      return;
    }
  }
  // The BLAS take non-const pointers for inputs they never write.
  const Matrix m{const_cast<Cf*>(a.data()), lda};
  Cf* bb = b.data();
  auto B = [bb](int i) -> Cf& { return bb[i - 1]; };
  auto pivot = [&ipvt](int k) { return ipvt[static_cast<std::size_t>(k - 1)]; };

  if (job == 0) {
    // Solve L y = b, then U x = y.
    for (int k = 1; k <= n - 1; ++k) {
      const int l = pivot(k);
      const Cf t = B(l);
      if (l != k) {
        B(l) = B(k);
        B(k) = t;
      }
      axpy(n - k, t, m.ptr(k + 1, k), &B(k + 1));
    }
    for (int kb = 1; kb <= n; ++kb) {
      const int k = n + 1 - kb;
      B(k) /= m(k, k);
      axpy(k - 1, -B(k), m.ptr(1, k), bb);
    }
    return;
  }

  // Solve ctrans(U) y = b, then ctrans(L) x = y.
  for (int k = 1; k <= n; ++k) {
    const Cf t = dotc(k - 1, m.ptr(1, k), bb);
    B(k) = (B(k) - t) / std::conj(m(k, k));
  }
  for (int kb = 1; kb <= n - 1; ++kb) {
    const int k = n - kb;
    B(k) += dotc(n - k, m.ptr(k + 1, k), &B(k + 1));
    const int l = pivot(k);
    if (l != k) std::swap(B(l), B(k));
  }
}

}  // namespace liskavor
