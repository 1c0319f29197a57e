// Gauss quadrature rules after Golub and Welsch's GAUSSQ.
#include "numerics/quadrature.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "numerics/gamma.h"
#include "numerics/machine.h"

namespace liskavor {

namespace {

// Only the zeroth moments of the two Chebyshev kinds and of Hermite use this value.
constexpr double kPi = 3.14159265358979323846264338327950;

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }  // 1-based index

// The test n >= 1 comes first, so a negative n is refused before the cast could turn it into a
// huge size.
bool fits(std::span<const double> s, int n) { return n >= 1 && s.size() >= static_cast<std::size_t>(n); }

void reportShortArrays(std::string_view message) {
  SETERR(message, static_cast<int>(message.size()), 1, kErrorOptionFatal);
}

}  // namespace

void CLASS(int kind, int n, double alpha, double beta, std::span<double> b,
           std::span<double> a, double& muzero) {
  // On refusal a, b and muzero keep the values they had.
  if (!fits(b, n) || !fits(a, n)) {
    reportShortArrays("CLASS  N NOT POSITIVE OR ARRAYS TOO SHORT");
    return;
  }
  const int nm1 = n - 1;
  switch (kind) {
    case kGaussChebyshev1:
      muzero = kPi;
      for (int i = 1; i <= nm1; ++i) {
        a[at(i)] = 0.0;
        b[at(i)] = 0.5;
      }
      // The first Chebyshev coefficient differs from the rest, so this must follow the loop that
      // wrote 0.5 there. With n = 2 the nodes are then +-0.7071, both of weight pi/2.
      if (nm1 >= 1) b[0] = std::sqrt(0.5);
      a[at(n)] = 0.0;
      return;
    case kGaussChebyshev2:
      muzero = kPi / 2.0;
      for (int i = 1; i <= nm1; ++i) {
        a[at(i)] = 0.0;
        b[at(i)] = 0.5;
      }
      a[at(n)] = 0.0;
      return;
    case kGaussHermite:
      muzero = std::sqrt(kPi);
      for (int i = 1; i <= nm1; ++i) {
        a[at(i)] = 0.0;
        b[at(i)] = std::sqrt(i / 2.0);
      }
      a[at(n)] = 0.0;
      return;
    case kGaussJacobi: {
      // Both exponents must exceed -1, or the weight function has no finite integral and the gamma
      // arguments reach zero or below.
      const double ab = alpha + beta;
      double abi = 2.0 + ab;
      muzero = std::pow(2.0, ab + 1.0) * DGAMMA(alpha + 1.0) * DGAMMA(beta + 1.0) / DGAMMA(abi);
      // Row 1 has its own formulas because the general ones can give 0/0: the diagonal when alpha
      // + beta is 0, the off-diagonal when it is -1. With both exponents 0, b[0] is sqrt(4/12) =
      // 0.577, the Legendre value.
      a[0] = (beta - alpha) / abi;
      if (nm1 >= 1)
        b[0] = std::sqrt(4.0 * (1.0 + alpha) * (1.0 + beta) / ((abi + 1.0) * abi * abi));
      const double a2b2 = beta * beta - alpha * alpha;
      for (int i = 2; i <= nm1; ++i) {
        abi = 2.0 * i + ab;
        a[at(i)] = a2b2 / ((abi - 2.0) * abi);
        b[at(i)] = std::sqrt(4.0 * i * (i + alpha) * (i + beta) * (i + ab) /
                             ((abi * abi - 1.0) * abi * abi));
      }
      // For one node the diagonal is A(1) alone; the general formula would
      // give 0/0 there when alpha + beta is 0.
      if (n >= 2) {
        abi = 2.0 * n + ab;
        a[at(n)] = a2b2 / ((abi - 2.0) * abi);
      }
      return;
    }
    case kGaussLaguerre:
      muzero = DGAMMA(alpha + 1.0);
      for (int i = 1; i <= nm1; ++i) {
        a[at(i)] = 2.0 * i - 1.0 + alpha;
        b[at(i)] = std::sqrt(i * (i + alpha));
      }
      a[at(n)] = 2.0 * n - 1.0 + alpha;
      return;
    default:  // Legendre, also for any kind outside 2 to 6
      // alpha and beta play no part here. For n = 2, b[0] is 1/sqrt(3), which leads to nodes
      // +-0.577 of weight 1.
      muzero = 2.0;
      for (int i = 1; i <= nm1; ++i) {
        a[at(i)] = 0.0;
        const double abi = i;
        b[at(i)] = abi / std::sqrt(4.0 * abi * abi - 1.0);
      }
      a[at(n)] = 0.0;
      return;
  }
}

double SOLVE(double shift, int n, std::span<const double> a, std::span<const double> b) {
  if (!fits(a, n) || !fits(b, n)) {
    reportShortArrays("SOLVE  N NOT POSITIVE OR ARRAYS TOO SHORT");
    // NaN carries the failure into whatever the caller computes from the result.
    return std::numeric_limits<double>::quiet_NaN();
  }
  double alpha = a[0] - shift;
  // Elimination runs down the leading n-1 rows and alpha is the current pivot. Neither a[n-1] nor
  // b[n-2] is read, so GAUSSQ can call this before it replaces those two entries.
  for (int i = 2; i <= n - 1; ++i) alpha = a[at(i)] - shift - b[at(i - 1)] * b[at(i - 1)] / alpha;
  return 1.0 / alpha;
}

void GBTQL2(int n, std::span<double> d, std::span<double> e, std::span<double> z, int& ierr) {
  if (!fits(d, n) || !fits(e, n) || !fits(z, n)) {
    reportShortArrays("GBTQL2  N NOT POSITIVE OR ARRAYS TOO SHORT");
    ierr = -1;
    return;
  }
  const double machep = D1MACH(4);
  ierr = 0;
  // A 1 x 1 matrix is its own eigenvalue, so d and z are already the answer.
  if (n == 1) return;

  e[at(n)] = 0.0;
  for (int l = 1; l <= n; ++l) {
    // The count starts anew for each eigenvalue, so the limit of 30 applies to each one
    // separately.
    int j = 0;
    for (;;) {
      // Look for a small subdiagonal element.
      int m = l;
      for (; m < n; ++m)
        if (std::fabs(e[at(m)]) <= machep * (std::fabs(d[at(m)]) + std::fabs(d[at(m + 1)]))) break;
      double p = d[at(l)];
      // With e[l] negligible, row l has split off and d[l] is an eigenvalue.
      if (m == l) break;
      if (j == 30) {
        ierr = l;
        // This return skips the final ordering, so d and z are left unsorted.
        return;
      }
      ++j;
      // Form the shift.
      double g = (d[at(l + 1)] - p) / (2.0 * e[at(l)]);
      double r = std::sqrt(g * g + 1.0);
      // Giving r the sign of g makes the two terms add in magnitude, so the denominator cannot
      // cancel to nearly zero.
      g = d[at(m)] - p + e[at(l)] / (g + std::copysign(r, g));
      double s = 1.0;
      double c = 1.0;
      p = 0.0;
      // One QL sweep works upwards from row m to row l, each rotation pushing the unwanted element
      // one row further up.
      for (int i = m - 1; i >= l; --i) {
        const double f = s * e[at(i)];
        const double bb = c * e[at(i)];
        // Dividing by the larger of f and g keeps the ratio at most 1 in magnitude, so its square
        // cannot overflow.
        if (std::fabs(f) >= std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          e[at(i + 1)] = f * r;
          s = 1.0 / r;
          c *= s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          e[at(i + 1)] = g * r;
          c = 1.0 / r;
          s *= c;
        }
        g = d[at(i + 1)] - p;
        r = (d[at(i)] - g) * s + 2.0 * c * bb;
        p = s * r;
        d[at(i + 1)] = g + p;
        g = c * r - bb;
        // First component of the eigenvector.
        const double zf = z[at(i + 1)];
        // The matrix rotation is applied to z as well. One row of the eigenvector matrix is enough
        // for the weights, which saves storing n x n values.
        z[at(i + 1)] = s * z[at(i)] + c * zf;
        z[at(i)] = c * z[at(i)] - s * zf;
      }
      d[at(l)] -= p;
      e[at(l)] = g;
      e[at(m)] = 0.0;
    }
  }

  // Order the eigenvalues (selection), their first components with them.
  for (int ii = 2; ii <= n; ++ii) {
    const int i = ii - 1;
    int k = i;
    double p = d[at(i)];
    for (int jj = ii; jj <= n; ++jj) {
      if (d[at(jj)] < p) {
        k = jj;
        p = d[at(jj)];
      }
    }
    if (k == i) continue;
    // p still holds the smallest value found, so d needs no other temporary; afterwards p serves
    // as the temporary for z.
    d[at(k)] = d[at(i)];
    d[at(i)] = p;
    p = z[at(i)];
    z[at(i)] = z[at(k)];
    z[at(k)] = p;
  }
}

void GAUSSQ(int kind, int n, double alpha, double beta, int kpts,
            std::span<const double> endpts, std::span<double> b,
            std::span<double> t, std::span<double> w) {
  // The same limits are checked again in the routines called below, so those checks matter only
  // for direct calls.
  if (!fits(b, n) || !fits(t, n) || !fits(w, n) || (kpts != 0 && endpts.size() < 2)) {
    reportShortArrays("GAUSSQ  N NOT POSITIVE OR ARRAYS TOO SHORT");
    return;
  }
  double muzero = 0.0;
  CLASS(kind, n, alpha, beta, b, t, muzero);

  // Fixed end points change the last row of the Jacobi matrix so that they
  // become eigenvalues. They need at least two nodes.
  if (kpts == 2 && n >= 2) {
    // Both SOLVE results are needed before b and t change. For Legendre with n = 2 and ends -1 and
    // 1, gam is 1 and the other result -1, so t1 = 1, b[0] = 1 and t[1] = 0, a matrix with
    // eigenvalues -1 and 1.
    const double gam = SOLVE(endpts[0], n, t, b);
    const double t1 = (endpts[0] - endpts[1]) / (SOLVE(endpts[1], n, t, b) - gam);
    b[at(n - 1)] = std::sqrt(t1);
    t[at(n)] = endpts[0] + gam * t1;
  } else if (kpts != 0 && kpts != 2 && n >= 2) {
    // For Legendre with n = 2 and the end -1, SOLVE gives 1 and the new diagonal is 1/3 - 1 =
    // -2/3. The eigenvalues are then -1 and 1/3.
    t[at(n)] = SOLVE(endpts[0], n, t, b) * b[at(n - 1)] * b[at(n - 1)] + endpts[0];
  }

  // w starts as the first row of the identity matrix, which the rotations turn into the first
  // components of the normalised eigenvectors.
  w[0] = 1.0;
  for (int i = 2; i <= n; ++i) w[at(i)] = 0.0;
  int ierr = 0;
  // The nodes replace the diagonal in t, and b is overwritten as work space.
  GBTQL2(n, t, b, w, ierr);
  // Squaring removes the arbitrary sign of an eigenvector. The squares sum to 1, so the weights
  // sum to muzero.
  for (int i = 1; i <= n; ++i) w[at(i)] = muzero * w[at(i)] * w[at(i)];
}

}  // namespace liskavor
