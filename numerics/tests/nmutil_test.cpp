/*
 * Checks table interpolation, interval search, angle and period conversion, and helpers that work
 * on strided arrays and matrices. LINTPL and INTSRC report their outcome through codes, while
 * VSCALE and IVCOPY refuse a count that does not fit the array by raising an error and leaving the
 * data alone. Expected results come from small tables worked by hand, except for the strided copy
 * and the matrix product, which are compared with the BLAS routines scopy and sgemm.
 */
#include "numerics/nmutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/tests/capture.h"

// These are Fortran routines, called by their symbol names with a trailing underscore. Arguments
// go by address, so even constants such as alpha and beta need a named variable at the call.
extern "C" void scopy_(const int* n, const float* x, const int* incx, float* y, const int* incy);
extern "C" void sgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k,
                       const float* alpha, const float* a, const int* lda, const float* b, const int* ldb,
                       const float* beta, float* c, const int* ldc);

namespace liskavor {
namespace {

TEST(Lintpl, TableOfCases) {
  NmReportCapture capture;
  const std::vector<float> x = {0, 1, 2};
  const std::vector<float> y = {0, 10, 20};
  struct Case {
    const char* low;
    const char* upp;
    float xv;
    float yv;
    int istat;
  };
  // Both end points count as inside. Beyond them a constant option holds the end value, while a
  // linear one extends the last segment: at 3 that gives 20 + 10 * (3 - 2) = 30. Lower case and
  // longer words are accepted for the options.
  const Case cases[] = {
      {"CONST", "CONST", 0.5f, 5.0f, kLintplInside},
      {"CONST", "CONST", 0.0f, 0.0f, kLintplInside},
      {"CONST", "CONST", 2.0f, 20.0f, kLintplInside},
      {"CONST", "CONST", 3.0f, 20.0f, kLintplAbove},
      {"CONST", "LINEAR", 3.0f, 30.0f, kLintplAbove},
      {"CONST", "constant", 3.0f, 20.0f, kLintplAbove},
      {"LINEAR", "CONST", -1.0f, -10.0f, kLintplBelow},
      {"linear", "CONST", -1.0f, -10.0f, kLintplBelow},
      {"CONST", "CONST", -1.0f, 0.0f, kLintplBelow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.upp << " " << c.xv);
    // Both start at values that no case expects, so an output left unwritten fails the test.
    float yv = -99.0f;
    int istat = -99;
    LINTPL(c.low, c.upp, 3, x, y, c.xv, yv, istat);
    EXPECT_EQ(istat, c.istat);
    EXPECT_FLOAT_EQ(yv, c.yv);
  }
}

TEST(Lintpl, InnerAbscissaTakesTheIntervalEndingThere) {
  // A jump at x = 1: the value there is the left interval's end value.
  const std::vector<float> x = {0, 1, 1.0001f, 2};
  const std::vector<float> y = {0, 1, 5, 5};
  float yv = 0;
  int istat = 0;
  LINTPL("C", "C", 4, x, y, 1.0f, yv, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_FLOAT_EQ(yv, 1.0f);
}

TEST(Lintpl, UnusableTables) {
  NmReportCapture capture;
  // The repeated abscissa 1 would make an interval of zero width, and interpolating over it would
  // divide by zero. The table is refused and yv keeps its 42.
  const std::vector<float> flat = {0, 1, 1, 2};
  const std::vector<float> y = {0, 1, 2, 3};
  float yv = 42.0f;
  int istat = 0;
  LINTPL("C", "C", 4, flat, y, 1.5f, yv, istat);
  EXPECT_EQ(istat, kLintplNotIncreasing);
  EXPECT_EQ(yv, 42.0f);

  LINTPL("C", "C", 1, flat, y, 0.5f, yv, istat);
  EXPECT_EQ(istat, kLintplTooFewPoints);

  // The point lies below both abscissae, so the order of the table has to be checked for
  // extrapolation too, not only when searching inside.
  const std::vector<float> backwards = {1, 0};
  LINTPL("L", "C", 2, backwards, y, -1.0f, yv, istat);
  EXPECT_EQ(istat, kLintplNotIncreasing);
  EXPECT_EQ(yv, 42.0f);

  // The count claims five points while the arrays hold four; this must be caught before the
  // missing one is read.
  LINTPL("C", "C", 5, flat, y, 0.5f, yv, istat);
  EXPECT_EQ(istat, kLintplArrayTooShort);
  EXPECT_EQ(yv, 42.0f);
}

TEST(Intsrc, BracketRules) {
  const std::vector<float> bounds = {0, 1, 2};
  struct Case {
    const char* opt;
    float xv;
    int want;
  };
  // Three bounds make intervals 1 and 2; 0 means below and 3 above. The bracket names the closed
  // end, so 1.0 falls in interval 2 with "[" and in 1 with "]". A plus also closes the outer end
  // left open: with "[+" the value 2.0 is in interval 2 instead of above. An unknown option gives
  // -2, and a trailing blank is ignored.
  const Case cases[] = {
      {"[", 1.0f, 2},  {"]", 1.0f, 1},  {"[", 2.0f, 3},   {"[+", 2.0f, 2}, {"]", 0.0f, 0},
      {"+]", 0.0f, 1}, {"[", -5.0f, 0}, {"]", -5.0f, 0},  {"(", 0.5f, -2}, {"[", 0.5f, 1},
      {"]", 1.5f, 2},  {"]", 2.5f, 3},  {"+]", 2.0f, 2},  {"[+", 0.0f, 1}, {"[+ ", 2.0f, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(INTSRC(c.opt, c.xv, 2, bounds), c.want) << c.opt << " " << c.xv;
  EXPECT_EQ(INTSRC("[", 0.5f, 0, bounds), -1);
  EXPECT_EQ(INTSRC("[", 0.5f, 3, bounds), -1);  // 4 bounds needed, 3 given
}

TEST(AngleAndPeriod, AnglesAndPeriods) {
  EXPECT_FLOAT_EQ(ANGCNV("R2D", std::numbers::pi_v<float>), 180.0f);
  EXPECT_FLOAT_EQ(ANGCNV("D2R", 90.0f), std::numbers::pi_v<float> / 2.0f);
  // The conversion codes are case-sensitive, and an unknown one gives 0 instead of the unconverted
  // angle.
  EXPECT_EQ(ANGCNV("r2d", 1.0f), 0.0f);
  EXPECT_EQ(ANGCNV("XYZ", 1.0f), 0.0f);
  EXPECT_EQ(PERFRQ(0.0f), 0.0f);
  // PERFRQ returns 2 pi / x. An argument this close to zero gives 0 instead of a quotient above
  // 1e8, while -0.5 keeps its sign and gives -4 pi.
  EXPECT_EQ(PERFRQ(5e-8f), 0.0f);
  EXPECT_FLOAT_EQ(PERFRQ(2.0f * std::numbers::pi_v<float>), 1.0f);
  EXPECT_FLOAT_EQ(PERFRQ(-0.5f), -4.0f * std::numbers::pi_v<float>);
}

TEST(NmArrays, ScaleSelectedElementsOnly) {
  NmReportCapture capture;
  struct Case {
    float a;
    std::vector<float> want;
  };
  // Three elements at stride 3 are the first, fourth and seventh: 1, 4 and 7 become 2.5, 10 and
  // 17.5, and those between keep their values.
  const Case cases[] = {
      {0.0f, {0, 2, 3, 0, 5, 6, 0, 8}},
      {-1.0f, {-1, 2, 3, -4, 5, 6, -7, 8}},
      {2.5f, {2.5f, 2, 3, 10, 5, 6, 17.5f, 8}},
      {1.0f, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    std::vector<float> x = {1, 2, 3, 4, 5, 6, 7, 8};
    VSCALE(3, c.a, x, 3);
    EXPECT_EQ(x, c.want) << c.a;
  }
  std::vector<float> x = {1, 2, 3};
  // The whole call is refused: not even the three elements that exist are set to zero.
  VSCALE(4, 0.0f, x, 1);  // one element too many
  EXPECT_EQ(x, (std::vector<float>{1, 2, 3}));
  EXPECT_NE(nmErrorNumber(), 0);
}

// The strides follow the BLAS copy routines: checked against scopy.
TEST(NmArrays, StridedCopyMatchesBlas) {
  NmReportCapture capture;
  struct Case {
    int n, incs, incd;
  };
  // A negative stride starts at the far end. In the second case the source gives 1, 3, 5 and the
  // target is filled at positions 4, 2, 0, so dst[4] is 1 and dst[0] is 5. A source stride of 0
  // repeats the first element.
  for (const Case& c : {Case{4, 1, 1}, Case{3, 2, -2}, Case{3, -1, 3}, Case{4, 0, 1}, Case{2, -3, -1}}) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.incs << " " << c.incd);
    // The targets start at -1, a value absent from the source, so a write to a wrong position
    // shows up too.
    std::vector<int> src(12), dst(12, -1);
    std::vector<float> fsrc(12), fdst(12, -1.0f);
    for (int i = 0; i < 12; ++i) src[i] = i + 1, fsrc[i] = static_cast<float>(i + 1);
    IVCOPY(c.n, src, c.incs, dst, c.incd);
    scopy_(&c.n, fsrc.data(), &c.incs, fdst.data(), &c.incd);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<float>(dst[i]), fdst[i]) << i;
  }
  std::vector<int> small(2, 5);
  IVCOPY(3, std::vector<int>(9, 1), 1, small, 1);
  EXPECT_EQ(small, (std::vector<int>{5, 5}));
  EXPECT_NE(nmErrorNumber(), 0);
}

TEST(NmArrays, FillZeroMinMax) {
  std::vector<int> a(5, 9);
  IFILL(3, 4, a);
  EXPECT_EQ(a, (std::vector<int>{4, 4, 4, 9, 9}));
  IVZERO(2, a);
  EXPECT_EQ(a, (std::vector<int>{0, 0, 4, 9, 9}));
  // A count of 0 is allowed and changes nothing.
  IVZERO(0, a);
  EXPECT_EQ(a[2], 4);

  const std::vector<float> x = {3, -8, 5, 9, -1, 2, 7};
  EXPECT_EQ(VMINST(7, x, 1), -8.0f);
  EXPECT_EQ(VMAXST(7, x, 1), 9.0f);
  EXPECT_EQ(VMINST(3, x, 2), -1.0f);  // 3, 5, -1
  EXPECT_EQ(VMAXST(3, x, 3), 9.0f);   // 3, 9, 7
  // With no elements the result is 0, and a stride of 0 looks at the first element again and
  // again, which gives 3.
  EXPECT_EQ(VMINST(0, x, 1), 0.0f);
  EXPECT_EQ(VMAXST(5, x, 0), 3.0f);
}

TEST(NmArrays, MatrixProductMatchesBlas) {
  const int m = 3, k = 4, n = 2;
  // Filling c with 99 shows that MXMPLY overwrites the result instead of adding to it, as sgemm
  // does with beta = 0.
  std::vector<float> a(m * k), b(k * n), c(m * n, 99.0f), ref(m * n, 0.0f);
  for (int i = 0; i < m * k; ++i) a[i] = 0.5f * static_cast<float>(i) - 2.0f;
  for (int i = 0; i < k * n; ++i) b[i] = 1.0f / static_cast<float>(i + 1);
  MXMPLY(a, b, c, m, k, n);
  const float one = 1.0f, zero = 0.0f;
  // The matrices are stored by columns, so the leading dimensions are the row counts m, k and m.
  // The sizes go in as m, n, k here, but as m, k, n in MXMPLY.
  sgemm_("N", "N", &m, &n, &k, &one, a.data(), &m, b.data(), &k, &zero, ref.data(), &m);
  for (int i = 0; i < m * n; ++i) EXPECT_NEAR(c[i], ref[i], 1e-5f) << i;
}

}  // namespace
}  // namespace liskavor
