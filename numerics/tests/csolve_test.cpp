/*
 * Checks the single-precision complex solver against LAPACK and against small matrices with known
 * answers. Systems come from seeded generators, LAPACK supplies the reference solution, and CGECO
 * or CGEFA factors a copy whose factors and pivots CGESL then uses. Factoring and solving both
 * overwrite their arguments, so the tests copy whatever they still need afterwards. Other tests
 * look at the condition estimate, at singular input and at the refusal of bad arguments.
 */
#include "numerics/csolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "numerics/blas.h"
#include "numerics/tests/capture.h"

namespace liskavor {
namespace {

using Cf = std::complex<float>;

// Element (i, j) lies at i + j * n, the column order that both LAPACK and the tested routines
// expect.
struct System {
  int n;
  std::vector<Cf> a;  // by columns
  std::vector<Cf> b;
  Cf& at(int i, int j) { return a[static_cast<std::size_t>(i + j * n)]; }  // 0-based
};

// The boost is added to the real part of the diagonal: n keeps the system well conditioned, 0
// leaves it purely random. The generator is taken by reference, so successive calls give different
// systems.
System randomSystem(int n, std::mt19937& rng, float diagonalBoost) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  System s{n, std::vector<Cf>(static_cast<std::size_t>(n * n)), std::vector<Cf>(static_cast<std::size_t>(n))};
  for (Cf& v : s.a) v = Cf(u(rng), u(rng));
  for (int i = 0; i < n; ++i) s.at(i, i) += Cf(diagonalBoost, 0.0f);
  for (Cf& v : s.b) v = Cf(u(rng), u(rng));
  return s;
}

// The system is taken by value because cgesv_ replaces the matrix by its factors and the
// right-hand side by the solution.
std::vector<Cf> lapackSolve(System s) {
  std::vector<int> ipiv(static_cast<std::size_t>(s.n));
  const int nrhs = 1;
  int info = 0;
  cgesv_(&s.n, &nrhs, s.a.data(), &s.n, ipiv.data(), s.b.data(), &s.n, &info);
  EXPECT_EQ(info, 0);
  return s.b;
}

// For 3 + 4i this gives 7, where std::abs would give 5, so the two measures must not be mixed when
// condition numbers are compared.
float cabs1(Cf z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// The 1-norm in the |Re| + |Im| measure that the estimate uses.
float norm1(int n, const std::vector<Cf>& a) {
  // The norm is the largest column sum, so the inner loop runs down one column.
  float best = 0.0f;
  for (int j = 0; j < n; ++j) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += cabs1(a[static_cast<std::size_t>(i + j * n)]);
    best = std::max(best, sum);
  }
  return best;
}

TEST(ComplexSolver, AgreesWithLapackOnWellConditionedSystems) {
  NmReportCapture capture;
  std::mt19937 rng(20261213);
  for (int n : {1, 2, 3, 6, 12, 18}) {
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " trial=" << trial);
      System s = randomSystem(n, rng, static_cast<float>(n));
      const std::vector<Cf> want = lapackSolve(s);

      std::vector<Cf> a = s.a;
      std::vector<Cf> b = s.b;
      std::vector<int> ipvt(static_cast<std::size_t>(n));
      std::vector<Cf> z(static_cast<std::size_t>(n));
      // A reciprocal condition number is never negative, so -1 shows up if CGECO fails to set it.
      float rcond = -1.0f;
      CGECO(a, n, n, ipvt, rcond, z);
      EXPECT_GT(rcond, 0.05f);
      EXPECT_LE(rcond, 1.0f);
      // Pivots are 1-based row numbers. The last step has only row n left to choose, so the last
      // entry must be n.
      EXPECT_EQ(ipvt.back(), n);
      CGESL(a, n, n, ipvt, b, 0);
      for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(b[static_cast<std::size_t>(i)] - want[static_cast<std::size_t>(i)]), 2e-5f) << i;
    }
  }
  // The capture cleared the error state at the start, so a nonzero number here would come from one
  // of these solves.
  EXPECT_EQ(nmErrorNumber(), 0);
}

TEST(ComplexSolver, ConjugateTransposeSolve) {
  std::mt19937 rng(7);
  const int n = 5;
  System s = randomSystem(n, rng, 1.0f);
  // A^H x = b is A' x = b with A' the conjugate transpose, solved by LAPACK.
  System h = s;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) h.at(i, j) = std::conj(s.at(j, i));
  // Solving with h built explicitly gives the reference for job 1, while the plain solution is
  // kept to show that the two really differ.
  const std::vector<Cf> want = lapackSolve(h);
  const std::vector<Cf> plain = lapackSolve(s);

  std::vector<Cf> a = s.a;
  std::vector<Cf> b = s.b;
  std::vector<int> ipvt(n);
  int info = -1;
  CGEFA(a, n, n, ipvt, info);
  ASSERT_EQ(info, 0);
  // A nonzero job solves with the conjugate transpose, using the same factors as the plain solve.
  CGESL(a, n, n, ipvt, b, 1);
  float differsFromPlain = 0.0f;
  for (int i = 0; i < n; ++i) {
    EXPECT_LT(std::abs(b[i] - want[i]), 1e-4f) << i;
    differsFromPlain = std::max(differsFromPlain, std::abs(b[i] - plain[i]));
  }
  // Without this check a system whose two solutions happened to agree would pass even if CGESL
  // ignored job.
  EXPECT_GT(differsFromPlain, 1e-2f);
}

TEST(ComplexSolver, LeadingDimensionLargerThanOrder) {
  std::mt19937 rng(11);
  const int n = 4;
  const int lda = 7;
  System s = randomSystem(n, rng, 4.0f);
  const std::vector<Cf> want = lapackSolve(s);
  // Each column has 4 matrix rows followed by 3 filler rows. The filler value is far from the
  // matrix entries, so a wrong stride would spoil the solution.
  std::vector<Cf> a(static_cast<std::size_t>(lda * n), Cf(99.0f, 99.0f));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i + j * lda)] = s.at(i, j);
  std::vector<Cf> b = s.b;
  std::vector<int> ipvt(n);
  std::vector<Cf> z(n);
  float rcond = 0.0f;
  CGECO(a, lda, n, ipvt, rcond, z);
  CGESL(a, lda, n, ipvt, b, 0);
  for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(b[i] - want[i]), 2e-5f) << i;
  for (int j = 0; j < n; ++j)  // rows beyond n are never touched
    for (int i = n; i < lda; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i + j * lda)], Cf(99.0f, 99.0f));
}

TEST(ComplexSolver, ConditionEstimates) {
  struct Case {
    const char* what;
    int n;
    std::vector<Cf> a;
    float rcond;  // exact, in the |Re| + |Im| 1-norm
    float tolerance;
  };
  // For the diagonal case the norm is 1 and the inverse has norm 1000, which gives 1e-3. The
  // singular cases have a second column twice the first, and their tolerance of 0 demands an
  // estimate of exactly zero.
  const Case cases[] = {
      {"identity", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0f, 1e-6f},
      // An estimate: within a part in a thousand here.
      {"diagonal", 2, {Cf(1, 0), 0, 0, Cf(0, 1e-3f)}, 1e-3f, 2e-6f},
      {"zero", 2, {0, 0, 0, 0}, 0.0f, 0.0f},
      {"singular rows", 2, {1, 2, 2, 4}, 0.0f, 0.0f},
      {"singular complex", 3,
       {Cf(1, 1), Cf(2, 0), Cf(0, 1), Cf(2, 2), Cf(4, 0), Cf(0, 2), Cf(1, 0), 0, Cf(3, -1)}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Cf> a = c.a;
    std::vector<int> ipvt(c.n);
    std::vector<Cf> z(c.n);
    float rcond = -1.0f;
    CGECO(a, c.n, c.n, ipvt, rcond, z);
    EXPECT_NEAR(rcond, c.rcond, c.tolerance);
    // The caller's singularity test.
    EXPECT_EQ(1.0f + rcond == 1.0f, c.rcond == 0.0f);
  }
}

TEST(ComplexSolver, EstimateTracksTrueConditionNumber) {
  std::mt19937 rng(3);
  for (int n : {3, 6, 12}) {
    System s = randomSystem(n, rng, 0.0f);
    // The true reciprocal condition number from the inverse (LAPACK).
    std::vector<Cf> inv(static_cast<std::size_t>(n * n));
    std::vector<Cf> a0 = s.a;
    for (int i = 0; i < n; ++i) inv[static_cast<std::size_t>(i + i * n)] = 1.0f;
    std::vector<int> ipiv(n);
    int info = 0;
    // Solving for all n columns of the identity at once leaves the inverse in inv.
    cgesv_(&n, &n, a0.data(), &n, ipiv.data(), inv.data(), &n, &info);
    ASSERT_EQ(info, 0);
    const float truth = 1.0f / (norm1(n, s.a) * norm1(n, inv));

    std::vector<Cf> a = s.a;
    std::vector<int> ipvt(n);
    std::vector<Cf> z(n);
    float rcond = 0.0f;
    CGECO(a, n, n, ipvt, rcond, z);
    // The estimator tends to underestimate the norm of the inverse, so rcond usually lies above
    // the truth. The upper limit is therefore wider and grows with n: 12 times the truth for n =
    // 3.
    EXPECT_GT(rcond, 0.5f * truth) << n;
    EXPECT_LT(rcond, 4.0f * n * truth) << n;
  }
}

TEST(ComplexSolver, IdentityLeavesRightHandSide) {
  const int n = 3;
  std::vector<Cf> a = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<int> ipvt(n);
  std::vector<Cf> z(n);
  float rcond = 0.0f;
  CGECO(a, n, n, ipvt, rcond, z);
  std::vector<Cf> b = {Cf(1, 2), Cf(-3, 0.5f), Cf(0, -7)};
  const std::vector<Cf> before = b;
  // The second solve starts from the result of the first. Equality is exact because the identity
  // involves only unit pivots and zero multipliers, so nothing is rounded.
  for (int job : {0, 1}) {
    CGESL(a, n, n, ipvt, b, job);
    EXPECT_EQ(b, before);
  }
}

TEST(ComplexSolver, ZeroFirstColumn) {
  const int n = 3;
  std::vector<Cf> a = {0, 0, 0, Cf(1, 1), 2, 3, 4, Cf(0, 5), 6};
  std::vector<Cf> f = a;
  std::vector<int> ipvt(n);
  int info = 0;
  CGEFA(f, n, n, ipvt, info);
  // info is the 1-based position of the zero pivot, here the first column. The factorisation ran
  // on the copy f, so CGECO below still gets the original matrix.
  EXPECT_EQ(info, 1);
  std::vector<Cf> z(n);
  float rcond = -1.0f;
  CGECO(a, n, n, ipvt, rcond, z);
  EXPECT_EQ(1.0f + rcond, 1.0f);
}

TEST(ComplexSolver, ArraysTooSmallAreRefused) {
  NmReportCapture capture;
  std::vector<Cf> a(3);  // too small for 2 x 2
  std::vector<int> ipvt(2);
  std::vector<Cf> z(2);
  float rcond = 0.5f;
  CGECO(a, 2, 2, ipvt, rcond, z);
  // A refused call reports 0, which the caller's singularity test also rejects.
  EXPECT_EQ(rcond, 0.0f);
  EXPECT_NE(nmErrorNumber(), 0);
  // The first error has to be cleared, or it would satisfy the second check even if CGESL reported
  // nothing.
  ERROFF();
  std::vector<Cf> full = {1, 0, 0, 1};
  // Row 5 does not exist in a system of order 2. The unchanged b shows that the pivots are checked
  // before any element is exchanged.
  std::vector<int> bad = {5, 2};
  std::vector<Cf> b = {1, 1};
  CGESL(full, 2, 2, bad, b, 0);
  EXPECT_NE(nmErrorNumber(), 0);
  EXPECT_EQ(b, (std::vector<Cf>{1, 1}));
}

}  // namespace
}  // namespace liskavor
