// Second-order response statistics: the eigen-decomposition and cumulant
// sums against a double-precision second method, the statistics of stored
// quadratic transfer functions against closed forms and against the
// cumulants of the same response written as a quadratic form in real
// Gaussian variables, the checks of the stored data, and the extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "app/statistics/cal2md.h"
#include "app/statistics/tests/statistics_fixture.h"
#include "numerics/blas.h"

namespace liskavor {
namespace {

using Cd = std::complex<double>;
using Cf = std::complex<float>;
constexpr double kPi = 3.14159265358979323846;

// ---- The decomposition against zheev -----------------------------------------

// Eigenvalues (ascending) and eigenvectors of a Hermitian matrix in double
// precision.
void denseEigen(int n, std::vector<Cd>& a, std::vector<double>& w) {
  w.assign(static_cast<std::size_t>(n), 0.0);
  std::vector<double> rwork(static_cast<std::size_t>(std::max(1, 3 * n - 2)));
  int lwork = std::max(1, 4 * n), info = 0;
  std::vector<Cd> work(static_cast<std::size_t>(lwork));
  zheev_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
  ASSERT_EQ(info, 0);
}

// The seven sums from eigenvalues and eigenvectors of the second method.
std::array<double, 7> referenceSums(int n, const std::vector<Cf>& a, const std::vector<Cf>& f) {
  std::vector<Cd> ad(a.begin(), a.end());
  std::vector<double> w;
  denseEigen(n, ad, w);
  std::array<double, 7> s{};
  for (int k = 0; k < n; ++k) {
    Cd dot = 0.0;
    for (int q = 0; q < static_cast<int>(f.size()); ++q)
      dot += Cd(f[static_cast<std::size_t>(q)]) * ad[static_cast<std::size_t>(q + k * n)];
    const double c = std::norm(dot), l = w[static_cast<std::size_t>(k)];
    s[0] += l;
    s[1] += c;
    s[2] += 2 * l * l;
    s[3] += 6 * c * l;
    s[4] += 8 * l * l * l;
    s[5] += 48 * c * l * l;
    s[6] += 48 * l * l * l * l;
  }
  return s;
}

// A Hermitian matrix of order N with standard normal entries (real
// diagonal), column-major.
std::vector<Cf> randomHermitian(std::mt19937& gen, int n) {
  std::normal_distribution<float> g;
  const auto un = static_cast<std::size_t>(n);
  std::vector<Cf> a(un * un);
  for (std::size_t j = 0; j < un; ++j)
    for (std::size_t i = 0; i <= j; ++i) {
      const Cf v(g(gen), i == j ? 0.0f : g(gen));
      a[i + j * un] = v;
      a[j + i * un] = std::conj(v);
    }
  return a;
}

struct RandomCase {
  unsigned seed;
  int n;
  bool firstOrder;
};

class So2RandomKernel : public ::testing::TestWithParam<RandomCase> {};

TEST_P(So2RandomKernel, CumulantSumsEqualTheQuadraticFormIdentities) {
  const RandomCase c = GetParam();
  std::mt19937 gen(c.seed);
  std::normal_distribution<float> g;
  const auto un = static_cast<std::size_t>(c.n);
  const std::vector<Cf> a = randomHermitian(gen, c.n);
  std::vector<Cf> f;
  if (c.firstOrder)
    for (std::size_t i = 0; i < un; ++i) f.emplace_back(g(gen), g(gen));
  const std::array<double, 7> ref = referenceSums(c.n, a, f);

  std::vector<float> results(7);
  int failed = -1;
  float check = -1.0f;
  std::vector<Cf> kernel = a;
  ASSERT_EQ(so2Moments(c.n, kernel, f, results, failed, check), kSo2Done);
  EXPECT_EQ(failed, 0);
  // Each sum against its reference, to single precision of the sum's
  // magnitude (the mean and the odd sums cancel, so the scale is the sum
  // of the absolute terms).
  double scale = 0.0;
  for (double v : ref) scale = std::max(scale, std::fabs(v));
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(results[i], ref[i], 2e-5 * scale + 1e-4) << "sum " << i + 1;
  if (!c.firstOrder) {
    EXPECT_EQ(results[1], 0.0f);
    EXPECT_EQ(results[3], 0.0f);
    EXPECT_EQ(results[5], 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, So2RandomKernel,
                         ::testing::Values(RandomCase{1, 2, true}, RandomCase{2, 2, false}, RandomCase{3, 12, true},
                                           RandomCase{4, 40, true}, RandomCase{5, 40, false},
                                           RandomCase{6, 96, true}, RandomCase{7, 150, true},
                                           RandomCase{8, 130, false}));

// The decomposition alone, eigenvalues only and with eigenvectors, against
// the double-precision one: the eigenvalues agree to single precision of
// the largest, and each returned vector is a unit eigenvector of the
// matrix.
TEST(So2HermitianEigen, EigenvaluesAndVectorsAgainstZheev) {
  struct Case {
    unsigned seed;
    int n;
    char jobz;
  };
  for (const Case& c : {Case{11, 1, 'V'}, Case{12, 7, 'N'}, Case{13, 60, 'N'}, Case{14, 60, 'V'}, Case{15, 120, 'V'}}) {
    SCOPED_TRACE(testing::Message() << "order " << c.n << ", JOBZ " << c.jobz);
    std::mt19937 gen(c.seed);
    const auto un = static_cast<std::size_t>(c.n);
    const std::vector<Cf> a = randomHermitian(gen, c.n);
    std::vector<Cd> ad(a.begin(), a.end());
    std::vector<double> ref;
    denseEigen(c.n, ad, ref);
    std::vector<Cf> work = a;
    std::vector<float> w(un);
    ASSERT_EQ(so2HermitianEigen(c.jobz, c.n, work, w), 0);
    double largest = 1.0;
    for (double l : ref) largest = std::max(largest, std::fabs(l));
    for (std::size_t k = 0; k < un; ++k) EXPECT_NEAR(w[k], ref[k], 1e-5 * largest) << "eigenvalue " << k + 1;
    if (c.jobz != 'V') continue;
    for (std::size_t k = 0; k < un; ++k) {
      double norm = 0.0, residual = 0.0;
      for (std::size_t i = 0; i < un; ++i) {
        Cd av = 0.0;
        for (std::size_t j = 0; j < un; ++j) av += Cd(a[i + j * un]) * Cd(work[j + k * un]);
        residual += std::norm(av - ref[k] * Cd(work[i + k * un]));
        norm += std::norm(Cd(work[i + k * un]));
      }
      EXPECT_NEAR(norm, 1.0, 1e-5) << "vector " << k + 1;
      EXPECT_LT(std::sqrt(residual), 1e-4 * largest) << "vector " << k + 1;
    }
  }
}

TEST(So2Moments, DegenerateEigenvaluesKeepTheFirstOrderVariance) {
  // A multiple of the unit matrix: any orthonormal basis is an eigenbasis,
  // and sum c^2 must still be |f|^2 whatever basis comes back.
  const int n = 6;
  std::vector<Cf> a(36);
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i * 7)] = 0.5f;
  std::vector<Cf> f = {{1, 2}, {0, -1}, {3, 0}, {0.5f, 0.5f}, {-1, 1}, {2, -2}};
  double f2 = 0.0;
  for (const Cf& v : f) f2 += std::norm(v);
  std::vector<float> r(7);
  int failed = 0;
  float check = 0.0f;
  ASSERT_EQ(so2Moments(n, a, f, r, failed, check), kSo2Done);
  EXPECT_NEAR(r[0], 3.0, 1e-5);
  EXPECT_NEAR(r[1], f2, 1e-4 * f2);
  EXPECT_NEAR(r[3], 6 * 0.5 * f2, 1e-4 * f2);
  EXPECT_NEAR(r[5], 48 * 0.25 * f2, 1e-4 * 48 * f2);
}

TEST(So2Moments, TheResidualCheckRefusesAWrongDecomposition) {
  // The decomposition reads the upper triangle only; a lower triangle that
  // disagrees (a fault of assembly) leaves every eigenpair with the
  // residual 3/sqrt(2) against the full matrix. A kernel that is not a
  // number fails as well.
  struct Case {
    int n;
    std::vector<Cf> a;
    int vector;
    double residual;
  };
  const float nan = std::nanf("");
  for (const Case& c : {Case{2, {{1, 0}, {5, 0}, {2, 0}, {1, 0}}, 1, 3.0 / std::sqrt(2.0)},
                        Case{1, {{nan, 0}}, 1, -1.0}}) {
    std::vector<Cf> a = c.a;
    std::vector<float> r(7, -1.0f);
    int failed = 0;
    float check = 0.0f;
    EXPECT_EQ(so2Moments(c.n, a, {}, r, failed, check), kSo2CheckFailed);
    EXPECT_EQ(failed, c.vector);
    if (c.residual > 0) {
      EXPECT_NEAR(check, c.residual, 1e-5);
    }
  }
}

// ---- Extremes --------------------------------------------------------------

struct ExtremeCase {
  float a, mean, sigma, skew, kurt, duration, tz;
  int status;
  double minimum, maximum;  // expected when status is 0
};

class So2Extremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(So2Extremes, LevelsAndStatuses) {
  const ExtremeCase c = GetParam();
  float lo = -777.0f, hi = -777.0f;
  int status = 99;
  EXTRM2(c.a, c.mean, c.sigma, c.skew, c.kurt, c.duration, c.tz, lo, hi, status);
  EXPECT_EQ(status, c.status);
  if (c.status == kExtrm2Done) {
    EXPECT_NEAR(hi, c.maximum, 2e-5 * std::fabs(c.maximum) + 1e-5);
    EXPECT_NEAR(lo, c.minimum, 2e-5 * std::fabs(c.minimum) + 1e-5);
  }
}

// u = sqrt(2 ln(T / (Tz ln(1 / (1 - a))))): with T = 10800, Tz = 10 and
// a = 1 - 1/e, u = sqrt(2 ln 1080) = 3.737570; with Tz = 8 and a = 0.01,
// u = 4.859631 (python3: math.sqrt(2*math.log(10800/(8*math.log(1/0.99))))).
// A softening response (kurtosis 4, skewness 0.5): h4 = (sqrt(2.5) - 1)/18,
// h3 = 0.5/(6 + 36 h4), kappa = 1/sqrt(1 + 2 h3^2 + 6 h4^2), and
// x = mean + sigma kappa (u + h3 (u^2 - 1) + h4 (u^3 - 3 u)).
INSTANTIATE_TEST_SUITE_P(
    Cases, So2Extremes,
    ::testing::Values(
        ExtremeCase{1.0f - 1.0f / 2.7182817f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 10.0f, kExtrm2Done, -3.737570,
                    3.737570},
        ExtremeCase{0.01f, 2.0f, 0.5f, 0.0f, 3.0f, 10800.0f, 8.0f, kExtrm2Done, 2.0 - 0.5 * 4.859631,
                    2.0 + 0.5 * 4.859631},
        // Gaussian kurtosis: the skewness does not matter.
        ExtremeCase{0.01f, 2.0f, 0.5f, 1.0f, 3.0000005f, 10800.0f, 8.0f, kExtrm2Done, 2.0 - 0.5 * 4.859631,
                    2.0 + 0.5 * 4.859631},
        ExtremeCase{0.01f, 1.0f, 2.0f, 0.5f, 4.0f, 10800.0f, 8.0f, kExtrm2Done, 1.0 + 2.0 * -6.4638561,
                    1.0 + 2.0 * 9.5965497},
        ExtremeCase{1.0f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 10.0f, kExtrm2BadProbability, 0, 0},
        ExtremeCase{0.0f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 10.0f, kExtrm2BadProbability, 0, 0},
        // The duration is shorter than Tz ln(1/(1 - a)).
        ExtremeCase{0.5f, 0.0f, 1.0f, 0.0f, 3.0f, 6.0f, 10.0f, kExtrm2NoLevel, 0, 0},
        ExtremeCase{0.5f, 0.0f, 1.0f, 0.0f, 3.0f, 10800.0f, 0.0f, kExtrm2NoLevel, 0, 0},
        // (8/9) 2 - 1 - 1 < 0: no valid model.
        ExtremeCase{0.01f, 0.0f, 1.0f, 1.0f, 2.0f, 10800.0f, 8.0f, kExtrm2NoModel, 0, 0},
        // Neither extreme for a zero standard deviation.
        ExtremeCase{0.01f, 0.0f, 0.0f, 0.0f, 3.0f, 10800.0f, 8.0f, kExtrm2NoModel, 0, 0}));

// ---- Stored second-order data ------------------------------------------------

// One direction pair's values of both quadratic transfer functions on the
// grid (column-major, row: first frequency).
struct PairData {
  std::vector<Cf> sum, dif;
};

// Storing one direction pair of a quadratic transfer function: NF x NF
// values V (column-major, row: first frequency), all pairs when SKIP is
// negative, else without entry SKIP.
struct So2StoredAccess {
  static void store(const std::string& name, float d1, float d2, const std::vector<float>& freqs,
                    const std::vector<Cf>& v, int skip = -1) {
    const std::size_t nf = freqs.size();
    std::vector<float> f1, f2, re, im;
    for (std::size_t k = 0; k < nf; ++k)
      for (std::size_t h = 0; h < nf; ++h) {
        if (static_cast<int>(h + k * nf) == skip) continue;
        f1.push_back(freqs[h]);
        f2.push_back(freqs[k]);
        re.push_back(v[h + k * nf].real());
        im.push_back(v[h + k * nf].imag());
      }
    int status = 0;
    PUT2TD(name, d1, d2, 0.0f, static_cast<int>(f1.size()), f1, f2, re, im, status);
    ASSERT_EQ(status, 0);
  }
};

class So2Stored : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    // Constant density 0.5 over a wide range: S(w) = 0.5 wherever asked.
    userSpectrum("SPC1", {0.1f, 3.0f}, {0.5f, 0.5f}, 8.0f);
    messages();
  }

  static void makeRow(const std::string& name) {
    FixedText<16> typ("RIGID-MOTION");
    std::array<char, 3 * 72> lines;
    lines.fill(' ');
    int cpx = 1, status = 0;
    float depth = 0.0f;
    RS2TCG("PUT", name, typ.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    ASSERT_EQ(status, 0);
  }
  static void storePair(const std::string& name, float d1, float d2, const std::vector<float>& freqs,
                        const std::vector<Cf>& v) {
    So2StoredAccess::store(name, d1, d2, freqs, v);
  }

  // The messages shown since the last call as one line: a message wraps
  // at the message width.
  std::string flatMessages() {
    const std::string m = messages();
    std::string flat;
    for (std::size_t i = 0; i < m.size(); ++i) {
      if (m[i] == '\n') {
        while (i + 1 < m.size() && m[i + 1] == ' ') ++i;
        flat += ' ';
      } else {
        flat += m[i];
      }
    }
    return flat;
  }

  static std::vector<float> run(const std::string& quantity, const std::string& spreading, float mainDir,
                                bool first, bool sum, bool dif, int& status, const std::string& firstName = "TF1") {
    std::vector<float> r(7, -1.0f);
    CAL2MD(quantity, "SPC1", spreading, mainDir, 0.0f, firstName, "QTFS", "QTFD", first, sum, dif, r, status);
    return r;
  }
};

// Variance, skewness and kurtosis as the PRINT worker forms them.
struct Stats {
  double mean, variance, skewness, kurtosis;
};
Stats statsOf(const std::vector<float>& r, bool first) {
  Stats s{};
  s.mean = r[0];
  s.variance = first ? r[1] + r[2] : r[2];
  const double sigma = std::sqrt(s.variance);
  s.skewness = ((first ? r[3] : 0.0) + r[4]) / (sigma * sigma * sigma);
  s.kurtosis = ((first ? r[5] : 0.0) + r[6]) / (s.variance * s.variance) + 3.0;
  return s;
}

TEST_F(So2Stored, OneFrequencyLongCrestedClosedForms) {
  // One frequency w = 0.8, S = 0.5: a real difference value d gives two
  // equal eigenvalues S d (mean 2 S d, skewness 2, kurtosis 9); a sum value
  // s gives +-|s| S (mean 0, skewness 0, kurtosis 9).
  struct Case {
    bool sum, dif;
    Cf s, d;
    double mean, skewness, kurtosis, variance;
  };
  const Case cases[] = {
      {false, true, {0, 0}, {1.5f, 0}, 2 * 0.5 * 1.5, 2.0, 9.0, 4 * 0.25 * 2.25},
      {false, true, {0, 0}, {-1.5f, 0}, -2 * 0.5 * 1.5, -2.0, 9.0, 4 * 0.25 * 2.25},
      {true, false, {0.6f, 0.8f}, {0, 0}, 0.0, 0.0, 9.0, 4 * 0.25 * 1.0},
  };
  makeRow("QTFS");
  makeRow("QTFD");
  for (const Case& c : cases) {
    storePair("QTFS", 90.0f, 90.0f, {0.8f}, {c.s});
    storePair("QTFD", 90.0f, 90.0f, {0.8f}, {c.d});
    int status = 99;
    const std::vector<float> r = run("X", "NONE", 90.0f, false, c.sum, c.dif, status);
    ASSERT_EQ(status, 0) << messages();
    const Stats s = statsOf(r, false);
    EXPECT_NEAR(s.mean, c.mean, 1e-6);
    EXPECT_NEAR(s.variance, c.variance, 1e-5);
    EXPECT_NEAR(s.skewness, c.skewness, 1e-5);
    EXPECT_NEAR(s.kurtosis, c.kurtosis, 1e-4);
  }
  EXPECT_EQ(messages(), "");
}

// The response written as a quadratic form in the real Gaussian variables
// X_p, Y_p of the wave amplitudes A_p = sigma_p (X_p + i Y_p) / sqrt 2,
// sigma_p^2 = 2 S(w_H) w_i dw: x = sum_p Re(h_p A_p) + sum_pq Re(D_pq A_p
// conj(A_q) + S_pq A_p A_q) = b.xi + xi' Q xi, whose cumulants are tr Q,
// b.b + 2 tr Q^2, 6 b'Qb + 8 tr Q^3 and 48 b'Q^2 b + 48 tr Q^4.
struct Reference {
  Stats x;
};

std::vector<double> matmul(const std::vector<double>& a, const std::vector<double>& b, std::size_t n) {
  std::vector<double> c(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k)
      for (std::size_t j = 0; j < n; ++j) c[i * n + j] += a[i * n + k] * b[k * n + j];
  return c;
}

Stats quadraticFormStats(const std::vector<double>& sigma, const std::vector<Cd>& h,
                         const std::vector<std::vector<Cd>>& dif, const std::vector<std::vector<Cd>>& sum,
                         bool first) {
  const std::size_t nd = sigma.size(), n = 2 * nd;
  std::vector<double> b(n, 0.0), q(n * n, 0.0);
  const double r2 = std::sqrt(2.0);
  for (std::size_t p = 0; p < nd; ++p) {
    if (first) {
      b[p] = sigma[p] * h[p].real() / r2;
      b[p + nd] = -sigma[p] * h[p].imag() / r2;
    }
    for (std::size_t k = 0; k < nd; ++k) {
      const double c = sigma[p] * sigma[k] / 2.0;
      const Cd d = dif[p][k], s = sum[p][k];
      // xi = (X, Y); the bilinear coefficients, made symmetric below.
      q[p * n + k] += c * (d.real() + s.real());
      q[(p + nd) * n + (k + nd)] += c * (d.real() - s.real());
      q[(p + nd) * n + k] += c * (-d.imag() - s.imag());
      q[p * n + (k + nd)] += c * (d.imag() - s.imag());
    }
  }
  std::vector<double> qs(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) qs[i * n + j] = 0.5 * (q[i * n + j] + q[j * n + i]);
  const std::vector<double> q2 = matmul(qs, qs, n), q3 = matmul(q2, qs, n), q4 = matmul(q2, q2, n);
  double t1 = 0, t2 = 0, t3 = 0, t4 = 0, bb = 0, bqb = 0, bq2b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    t1 += qs[i * n + i];
    t2 += q2[i * n + i];
    t3 += q3[i * n + i];
    t4 += q4[i * n + i];
    bb += b[i] * b[i];
    for (std::size_t j = 0; j < n; ++j) {
      bqb += b[i] * qs[i * n + j] * b[j];
      bq2b += b[i] * q2[i * n + j] * b[j];
    }
  }
  Stats s{};
  s.mean = t1;
  s.variance = bb + 2 * t2;
  const double sd = std::sqrt(s.variance);
  s.skewness = (6 * bqb + 8 * t3) / (sd * sd * sd);
  s.kurtosis = (48 * bq2b + 48 * t4) / (s.variance * s.variance) + 3.0;
  return s;
}

// Three directions 0, 90, 180 about the main direction 90 with a user
// spreading function of unequal weights, three frequencies; the blocks of
// different directions have unrelated values at (w_H, w_K) and (w_K, w_H),
// and the pair (j, i) holds what the pair (i, j) implies.
TEST_F(So2Stored, ShortCrestedMatchesTheQuadraticForm) {
  const std::vector<float> dirs = {0.0f, 90.0f, 180.0f};
  const std::vector<float> freqs = {0.5f, 0.7f, 0.9f};
  const std::vector<double> weights = {0.2, 0.5, 0.3};
  const std::size_t nf = 3, ndir = 3;
  // Relative directions -90, 0, 90 degrees in radians.
  function("SPR1", "WAV-SPR-USER", {3.0f}, {-1.5707964f, 0.0f, 1.5707964f}, {0.2f, 0.5f, 0.3f});
  makeRow("QTFS");
  makeRow("QTFD");
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  // pairs[i][j]: values of direction pair (i, j).
  std::vector<std::vector<PairData>> pairs(ndir, std::vector<PairData>(ndir));
  for (std::size_t i = 0; i < ndir; ++i)
    for (std::size_t j = i; j < ndir; ++j) {
      PairData& p = pairs[i][j];
      p.sum.resize(nf * nf);
      p.dif.resize(nf * nf);
      for (std::size_t k = 0; k < nf; ++k)
        for (std::size_t h = 0; h < nf; ++h) {
          if (i == j && h > k) continue;
          p.sum[h + k * nf] = Cf(u(gen), u(gen));
          p.dif[h + k * nf] = Cf(u(gen), h == k ? 0.0f : u(gen));
          if (i == j) {
            p.sum[k + h * nf] = p.sum[h + k * nf];
            p.dif[k + h * nf] = std::conj(p.dif[h + k * nf]);
          }
        }
      if (i != j) {
        PairData& t = pairs[j][i];
        t.sum.resize(nf * nf);
        t.dif.resize(nf * nf);
        for (std::size_t k = 0; k < nf; ++k)
          for (std::size_t h = 0; h < nf; ++h) {
            t.sum[k + h * nf] = p.sum[h + k * nf];
            t.dif[k + h * nf] = std::conj(p.dif[h + k * nf]);
          }
      }
    }
  for (std::size_t i = 0; i < ndir; ++i)
    for (std::size_t j = 0; j < ndir; ++j) {
      storePair("QTFS", dirs[i], dirs[j], freqs, pairs[i][j].sum);
      storePair("QTFD", dirs[i], dirs[j], freqs, pairs[i][j].dif);
    }
  std::vector<Cd> h(ndir * nf);
  for (std::size_t i = 0; i < ndir; ++i) {
    std::vector<float> re, im;
    for (std::size_t k = 0; k < nf; ++k) {
      re.push_back(u(gen));
      im.push_back(u(gen));
      h[i * nf + k] = Cd(re.back(), im.back());
    }
    transfer("TF1", dirs[i], 0.0f, freqs, re, im);
  }
  messages();

  const double dw = 0.2;
  std::vector<double> sigma(ndir * nf);
  for (std::size_t i = 0; i < ndir; ++i)
    for (std::size_t k = 0; k < nf; ++k) sigma[i * nf + k] = std::sqrt(2 * 0.5 * weights[i] * dw);

  struct Case {
    const char* quantity;
    bool first, sum, dif;
  };
  for (const Case c : {Case{"X", true, true, true}, Case{"X", false, true, true}, Case{"X", false, false, true},
                       Case{"X", true, true, false}, Case{"dX", true, true, true}}) {
    SCOPED_TRACE(std::string(c.quantity) + (c.first ? " first" : "") + (c.sum ? " sum" : "") + (c.dif ? " dif" : ""));
    const bool derivative = std::string(c.quantity) == "dX";
    // Dense matrices over all (direction, frequency) pairs p, q.
    std::vector<std::vector<Cd>> dif(ndir * nf, std::vector<Cd>(ndir * nf)), sum = dif;
    std::vector<Cd> hh(ndir * nf);
    for (std::size_t i = 0; i < ndir; ++i)
      for (std::size_t j = 0; j < ndir; ++j)
        for (std::size_t a = 0; a < nf; ++a)
          for (std::size_t b = 0; b < nf; ++b) {
            const double wa = freqs[a], wb = freqs[b];
            Cd s = c.sum ? Cd(pairs[i][j].sum[a + b * nf]) : 0.0;
            Cd d = c.dif ? Cd(pairs[i][j].dif[a + b * nf]) : 0.0;
            if (derivative) {
              s *= Cd(0, wa + wb);
              d *= Cd(0, wa - wb);
            }
            sum[i * nf + a][j * nf + b] = s;
            dif[i * nf + a][j * nf + b] = d;
          }
    for (std::size_t p = 0; p < ndir * nf; ++p) hh[p] = derivative ? h[p] * Cd(0, freqs[p % nf]) : h[p];
    const Stats ref = quadraticFormStats(sigma, hh, dif, sum, c.first);
    // The first-order variance alone is the classic sum S w dw |h|^2.
    if (c.first) {
      double m0 = 0.0;
      for (std::size_t p = 0; p < ndir * nf; ++p) m0 += 0.5 * weights[p / nf] * dw * std::norm(hh[p]);
      int status = 0;
      const std::vector<float> r = run(c.quantity, "SPR1", 90.0f, true, c.sum, c.dif, status);
      ASSERT_EQ(status, 0) << messages();
      EXPECT_NEAR(r[1], m0, 1e-5 * m0);
    }
    int status = 0;
    const std::vector<float> r = run(c.quantity, "SPR1", 90.0f, c.first, c.sum, c.dif, status);
    ASSERT_EQ(status, 0) << messages();
    const Stats s = statsOf(r, c.first);
    EXPECT_NEAR(s.mean, ref.mean, 1e-5 + 1e-5 * std::fabs(ref.mean));
    EXPECT_NEAR(s.variance, ref.variance, 1e-5 * ref.variance);
    EXPECT_NEAR(s.skewness, ref.skewness, 1e-4);
    EXPECT_NEAR(s.kurtosis, ref.kurtosis, 1e-4);
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(So2Stored, TheWindowAboutTheMainDirectionSpansHalfACircle) {
  // Directions 0, 15, ..., 180 about the main direction 90: the window is
  // all 13. One frequency, difference values d_i = i^2 on the own blocks
  // and 0 between directions: mean = 2 S sum_i w_i d_i with the user
  // weights.
  std::vector<float> dirs, rel, wts;
  double expected = 0.0;
  for (int i = 0; i < 13; ++i) {
    dirs.push_back(15.0f * static_cast<float>(i));
    rel.push_back(static_cast<float>((15.0 * i - 90.0) * kPi / 180.0));
    wts.push_back(static_cast<float>(i + 1) / 91.0f);
    expected += 2 * 0.5 * wts.back() * static_cast<double>((i + 1) * (i + 1));
  }
  function("SPR1", "WAV-SPR-USER", {13.0f}, rel, wts);
  makeRow("QTFD");
  for (int i = 0; i < 13; ++i)
    for (int j = 0; j < 13; ++j)
      storePair("QTFD", dirs[static_cast<std::size_t>(i)], dirs[static_cast<std::size_t>(j)], {0.8f},
                {Cf(i == j ? static_cast<float>((i + 1) * (i + 1)) : 0.0f, 0.0f)});
  int status = 0;
  const std::vector<float> r = run("X", "SPR1", 90.0f, false, false, true, status);
  ASSERT_EQ(status, 0) << messages();
  EXPECT_NEAR(r[0], expected, 1e-4 * expected);
  // Main direction 0 has nothing a quarter turn below it.
  run("X", "SPR1", 0.0f, false, false, true, status);
  EXPECT_EQ(status, -1);
  const std::string m = flatMessages();
  EXPECT_NE(m.find("The directions stored with QTFD do not span 180 degrees around the main direction: 0.00"),
            std::string::npos)
      << m;
}

TEST_F(So2Stored, FirstOrderIsAnErrorOnlyWhenIncluded) {
  makeRow("QTFD");
  storePair("QTFD", 90.0f, 90.0f, {0.8f}, {Cf(1.5f, 0.0f)});
  struct Case {
    std::vector<float> frq;  // empty: no first-order function at all
    const char* text;
  };
  const Case cases[] = {
      {{}, "First order transfer function TF1 not found for wave direction 90.00 and Froude number 0.00"},
      {{0.8f, 0.9f}, "is different from that for the second"},
      {{0.85f}, "The frequency meshes for TF1 and the second order transfer"},
  };
  for (const Case& c : cases) {
    if (!c.frq.empty()) {
      std::vector<float> z(c.frq.size(), 1.0f);
      transfer("TF1", 90.0f, 0.0f, c.frq, z, z);
    }
    messages();
    int status = 0;
    run("X", "NONE", 90.0f, true, false, true, status);
    EXPECT_EQ(status, -1);
    const std::string m = flatMessages();
    EXPECT_NE(m.find(c.text), std::string::npos) << m;
    EXPECT_NE(m.find("Cannot calculate moments in second order statistics"), std::string::npos) << m;
    // Not included: the second order alone, silently.
    const std::vector<float> r = run("X", "NONE", 90.0f, false, false, true, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(r[0], 1.5, 1e-6);
    EXPECT_EQ(r[1], 0.0f);
    EXPECT_EQ(messages(), "");
  }
}

// Each refusal of stored data: its message, then the closing line. Every
// case stores its data into a new model.
struct RefusalCase {
  const char* what;
  void (*store)();
  bool sum, dif;
  float mainDir;
  const char* spreading;
  const char* text;
};

void storeD(float a, float b, const std::vector<float>& f, const std::vector<Cf>& v, int skip = -1) {
  So2StoredAccess::store("QTFD", a, b, f, v, skip);
}
void storeS(float a, float b, const std::vector<float>& f, const std::vector<Cf>& v) {
  So2StoredAccess::store("QTFS", a, b, f, v);
}

const RefusalCase kRefusals[] = {
    {"imaginary diagonal 1e-7",
     [] { storeD(90, 90, {0.5f, 0.7f}, {{1, 1e-7f}, {0.5f, 0.25f}, {0.5f, -0.25f}, {2, 0}}); }, false, true, 90,
     "NONE", "A difference frequency transfer function failed the check for a real diagonal."},
    {"not Hermitian", [] { storeD(90, 90, {0.5f, 0.7f}, {{1, 0}, {0.5f, 0.25f}, {0.5f, 0.25f}, {2, 0}}); }, false,
     true, 90, "NONE", "A long crested difference frequency transfer function failed the check for conjugate symmetry."},
    {"sum not symmetric", [] { storeS(90, 90, {0.5f, 0.7f}, {{1, 0}, {0.5f, 0.25f}, {0.5f, -0.25f}, {2, 0}}); },
     true, false, 90, "NONE", "A long crested sum frequency transfer function failed the check for symmetry."},
    {"a pair missing", [] { storeD(90, 90, {0.5f, 0.7f}, {{1, 0}, {0.5f, 0.25f}, {0.5f, -0.25f}, {2, 0}}, 2); },
     false, true, 90, "NONE", "The frequencies stored with QTFD do not form an orthogonal set."},
    {"frequencies not equidistant", [] { storeD(90, 90, {0.5f, 0.7f, 1.0f}, std::vector<Cf>(9, Cf(1, 0))); }, false,
     true, 90, "NONE", "The set of frequencies for QTFD is not equidistant."},
    {"main direction not stored", [] { storeD(90, 90, {0.5f}, {Cf(1, 0)}); }, false, true, 45, "NONE",
     "The main direction 45.00 is not stored with QTFD"},
    {"directions not equidistant",
     [] {
       for (float a : {0.0f, 30.0f, 90.0f})
         for (float b : {0.0f, 30.0f, 90.0f}) storeD(a, b, {0.5f}, {Cf(1, 0)});
     },
     false, true, 90, "NONE", "The set of directions for QTFD is not equidistant."},
    {"directions not a full set",
     [] {
       storeD(0, 0, {0.5f}, {Cf(1, 0)});
       storeD(0, 90, {0.5f}, {Cf(1, 0)});
       storeD(90, 90, {0.5f}, {Cf(1, 0)});
     },
     false, true, 90, "NONE", "The directions stored with QTFD do not form an orthogonal set."},
    {"no data", [] {}, false, true, 90, "NONE", "There is no direction stored for QTFD"},
    {"sum and difference meshes differ",
     [] {
       storeD(90, 90, {0.5f}, {Cf(1, 0)});
       storeS(90, 90, {0.5f, 0.7f}, std::vector<Cf>(4, Cf(1, 0)));
     },
     true, true, 90, "NONE", "The frequency meshes for QTFS and QTFD contain different numbers of frequencies."},
    {"frequencies differ",
     [] {
       storeD(90, 90, {0.5f}, {Cf(1, 0)});
       storeS(90, 90, {0.6f}, {Cf(1, 0)});
     },
     true, true, 90, "NONE", "The frequency meshes for QTFS and QTFD are not the same."},
    {"direction windows differ",
     [] {
       for (float a : {0.0f, 90.0f, 180.0f})
         for (float b : {0.0f, 90.0f, 180.0f}) storeD(a, b, {0.5f}, {Cf(1, 0)});
       for (float a : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f})
         for (float b : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f}) storeS(a, b, {0.5f}, {Cf(1, 0)});
     },
     true, true, 90, "SPR1", "The relevant direction meshes for QTFS and QTFD contain different numbers of directions."},
    {"spreading missing",
     [] {
       for (float a : {0.0f, 90.0f, 180.0f})
         for (float b : {0.0f, 90.0f, 180.0f}) storeD(a, b, {0.5f}, {Cf(1, 0)});
     },
     false, true, 90, "NOSUCH", "Cannot find wave spreading function: NOSUCH"},
    {"spectrum missing", [] { storeD(90, 90, {0.5f}, {Cf(1, 0)}); }, false, true, 90, "NONE",
     "Cannot find data for wave spectrum: NOSPC"},
};

class So2Refusal : public So2Stored, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(So2Refusal, MessageThenClosingLine) {
  const RefusalCase c = GetParam();
  cosineSpreading("SPR1", 2.0f);
  makeRow("QTFS");
  makeRow("QTFD");
  c.store();
  messages();
  int status = 0;
  std::vector<float> r(7, -1.0f);
  const bool noSpectrum = std::string(c.what) == "spectrum missing";
  CAL2MD("X", noSpectrum ? "NOSPC" : "SPC1", c.spreading, c.mainDir, 0.0f, "TF1", "QTFS", "QTFD", false, c.sum,
         c.dif, r, status);
  EXPECT_EQ(status, -1);
  const std::string m = flatMessages();
  EXPECT_NE(m.find(c.text), std::string::npos) << m;
  EXPECT_NE(m.find("Cannot calculate moments in second order statistics"), std::string::npos) << m;
  for (float v : r) EXPECT_EQ(v, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, So2Refusal, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace liskavor
