// Transformations, window and viewport, and the matrix inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphics/tests/recording_driver.h"

namespace liskavor {
namespace {

class TransformTest : public VorpTest {
 protected:
  std::array<float, 3> map(float x, float y, float z) {
    std::array<float, 3> w{};
    USRWIN(x, y, z, w[0], w[1], w[2]);
    return w;
  }
};

void expectNear(const std::array<float, 3>& got, const std::array<float, 3>& want, float tol = 1e-6f) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST_F(TransformTest, CompositionOrderAndElementaryMatrices) {
  IDEN();
  ROTAD(90, 3);
  expectNear(map(1, 0, 0), {0, 1, 0});
  IDEN();
  ROTAD(90, 1);
  expectNear(map(0, 1, 0), {0, 0, 1});
  IDEN();
  ROTAD(90, 2);
  expectNear(map(0, 0, 1), {1, 0, 0});

  struct Case {
    int mode;
    float x;
  };
  // Mode 0: the new matrix acts first (scale, then translate); mode 1 after.
  for (const Case c : {Case{0, 3}, Case{1, 4}}) {
    IDEN();
    MODTRN(c.mode);
    XLAT3(1, 0, 0);
    SCAL(2, 0);
    expectNear(map(1, 0, 0), {c.x, 0, 0});
  }
  MODTRN(0);

  // TRAN marks the transformation as set even for the identity: a following
  // composition multiplies instead of replacing.
  Mat4 id{};
  IDNMAT(id);
  TRAN(id);
  EXPECT_EQ(vorpcom().trnSet, -1);

  // Eye on the y axis: the degenerate rows, all finite; z up maps to -y.
  IDEN();
  AXON(0, 5, 0);
  Mat4 m{};
  SAVTRN(m);
  for (float v : m) EXPECT_TRUE(std::isfinite(v));
  expectNear(map(0, 0, 1), {0, -1, 0});
  // A general eye: the viewing direction becomes +z, y stays upright.
  IDEN();
  AXON(3, 4, 12);
  expectNear(map(3, 4, 12), {0, 0, 13}, 1e-5f);
  const std::array<float, 3> up = map(0, 1, 0);
  EXPECT_NEAR(up[0], 0, 1e-6);
  EXPECT_GT(up[1], 0);
  // Perspective: points in the plane through the origin keep their size.
  IDEN();
  PERS(0, 0, 10);
  expectNear(map(2, 3, 0), {2, 3, 0}, 1e-6f);
  expectNear(map(2, 0, 5), {4, 0, 10}, 1e-5f);
}

TEST_F(TransformTest, StackAndErrors) {
  IDEN();
  BGNTRN();
  MODTRN(1);
  XLAT3(5, 0, 0);
  ENDTRN();
  EXPECT_EQ(vorpcom().trnMode, 0);
  expectNear(map(1, 0, 0), {1, 0, 0});
  for (int i = 0; i < 10; ++i) BGNTRN();
  printed();
  const int call = vorpcom().err[4] + 1;
  BGNTRN();
  EXPECT_EQ(printed(), shortReport(16, 2, call, 35, 0, 10));
  EXPECT_EQ(vorpcom().depth, 10);
  EXPECT_FALSE(vorpStopped());

  const float flat[] = {2, 2, 0, 1};
  WINDW(flat);
  EXPECT_EQ(printed(), shortReport(15, 2, call + 1, 20, 1, 1));
  EXPECT_EQ(vorpcom().winDim, 2);
  const float yflat[] = {0, 4, 1, 1};
  WINDW(yflat);
  EXPECT_EQ(printed(), shortReport(15, 2, call + 2, 20, 1, 3));
  EXPECT_FLOAT_EQ(vorpcom().winLim[1], 4);  // x was taken before y failed

  SCAL(2, 4);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(printed(), shortReport(11, 3, call + 3, 30, 2, 4));
  AXON(0, 0, 0);
  EXPECT_TRUE(vorpStopped());

  // Inverting a singular transformation: error 50 stops the call.
  const Mat4 singular = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  TRAN(singular);
  float x = 0, y = 0, z = 0;
  WINUSR(1, 1, 1, 1, x, y, z);
  EXPECT_TRUE(vorpStopped());
  EXPECT_NE(printed().find(" **VORP ERROR            50"), std::string::npos);
}

// Random orthogonal factor from a Householder reflection.
Mat4 householder(std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::array<double, 4> v{};
  double n = 0;
  for (double& e : v) {
    e = u(gen);
    n += e * e;
  }
  Mat4 q{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      q[static_cast<std::size_t>(4 * c + r)] =
          static_cast<float>((r == c ? 1.0 : 0.0) - 2 * v[static_cast<std::size_t>(r)] * v[static_cast<std::size_t>(c)] / n);
  return q;
}

TEST(MatinvTest, InverseTimesMatrixIsIdentity) {
  std::mt19937 gen(20261213);
  std::uniform_real_distribution<double> sv(1.0, 99.0);
  std::uniform_int_distribution<int> scale(-3, 3);
  for (int trial = 0; trial < 200; ++trial) {
    // M = Q1 diag(s) Q2 with singular values in [1, 99] (condition below
    // 100), scaled by a power of ten to exercise the equilibration.
    const Mat4 q1 = householder(gen);
    const Mat4 q2 = householder(gen);
    const double k = std::pow(10.0, scale(gen));
    std::array<double, 4> s{};
    for (double& e : s) e = sv(gen) * k;
    Mat4 m{};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int j = 0; j < 4; ++j) sum += double(q1[4 * j + r]) * s[static_cast<std::size_t>(j)] * double(q2[4 * c + j]);
        m[static_cast<std::size_t>(4 * c + r)] = static_cast<float>(sum);
      }
    Mat4 inv = m;
    ASSERT_EQ(MATINV(inv), 0) << trial;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int j = 0; j < 4; ++j) sum += double(inv[4 * j + r]) * double(m[4 * c + j]);
        ASSERT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-5) << trial << " " << r << c;
      }
  }
  Mat4 twoEqualRows = {1, 1, 3, 0, 2, 2, 1, 0, 3, 3, 2, 0, 0, 0, 0, 1};
  EXPECT_EQ(MATINV(twoEqualRows), -1);
  Mat4 zero{};
  EXPECT_EQ(MATINV(zero), -1);
}

TEST_F(TransformTest, WindowViewportRoundTrip) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-100, 100);
  std::uniform_real_distribution<float> ndc(0, 1);
  for (int trial = 0; trial < 100; ++trial) {
    float a = u(gen), b = u(gen), c = u(gen), d = u(gen), e = u(gen), f = u(gen);
    const float w[] = {std::min(a, b), std::max(a, b) + 1, std::min(c, d), std::max(c, d) + 1, std::min(e, f), std::max(e, f) + 1};
    WINDW3(w);
    float p = ndc(gen), q = ndc(gen), r = ndc(gen), t = ndc(gen);
    const float v[] = {std::min(p, q), std::max(p, q) + 0.01f, std::min(r, t), std::max(r, t) + 0.01f};
    VPORT(v);
    const float x = u(gen), y = u(gen), z = u(gen);
    float xn, yn, zn, xw, yw, zw;
    WINNDC(x, y, z, xn, yn, zn);
    // Independent form of the mapping: linear from window onto viewport.
    EXPECT_NEAR(xn, v[0] + (x - w[0]) / (w[1] - w[0]) * (v[1] - v[0]), 1e-4 * (1 + std::fabs(xn)));
    NDCWIN(xn, yn, zn, xw, yw, zw);
    const float scale = 1e-5f * 200;
    EXPECT_NEAR(xw, x, scale);
    EXPECT_NEAR(yw, y, scale);
    EXPECT_NEAR(zw, z, scale);
  }
  EXPECT_FALSE(vorpStopped());
  // WINUSR inverts USRWIN.
  IDEN();
  ROTAD(30, 3);
  XLAT3(1, 2, 3);
  SCAL(2, 0);
  float xw, yw, zw, xu, yu, zu;
  USRWIN(1, -2, 0.5f, xw, yw, zw);
  WINUSR(1, xw, yw, zw, xu, yu, zu);
  expectNear({xu, yu, zu}, {1, -2, 0.5f}, 1e-5f);
}

}  // namespace
}  // namespace liskavor
