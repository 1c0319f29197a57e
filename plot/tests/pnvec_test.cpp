// Data vectors, label vectors, curves and the curve slots of a graph.
#include <numeric>

#include "plot/pnlocal.h"
#include "plot/tests/plinor_fixture.h"

namespace liskavor {
namespace {

// Each test begins with the library started and a new, selected graph display G, because curves
// are added to the slots of the selected graph. The helpers hide the status arguments; add() hands
// its status back so that refusals can be tested.
class PnVecTest : public PlinorTest {
 protected:
  void SetUp() override {
    PlinorTest::SetUp();
    start();
    int status = 0;
    PNNDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
    PNSDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
    shown();
  }
  static int store(std::vector<float> values) {
    int id = 0;
    int status = 0;
    PNSVEC(id, static_cast<int>(values.size()), values, status);
    EXPECT_EQ(status, 0);
    return id;
  }
  // The buffer is three longer than the vector; n goes in as the buffer size and comes back as the
  // number read. For a vector of 2 values n goes from 5 to 2, and a value too many would make the
  // result longer and fail the comparison.
  static std::vector<float> read(int id) {
    std::vector<float> v(static_cast<std::size_t>(PNWVLN(id)) + 3, -99.0f);
    int n = static_cast<int>(v.size());
    int status = 0;
    PNWVRD(id, 1, n, v, status);
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
  // A vector id of -1 leaves that array of the curve empty. The status is 0 even when no curve is
  // left, so a caller has to look for -1 in the result.
  static int curve(int ix, int iy, int iz = -1, int ilab = -1, std::string_view legend = "") {
    int icur = 0;
    int status = 0;
    PNNCUR(ix, iy, iz, ilab, legend, icur, status);
    EXPECT_EQ(status, 0);
    return icur;
  }
  static int add(int icur, std::string_view type) {
    int status = 0;
    PNOCUR("ADD", icur, type, status);
    return status;
  }
  static const PnVectorPool& pool() { return pncommon().vectors; }
};

TEST_F(PnVecTest, RealPoolHoldsTwentyThousandValuesAndAHundredVectors) {
  std::vector<float> big(20000);
  std::iota(big.begin(), big.end(), 1.0f);
  const int id = store(big);
  EXPECT_EQ(PNWVLN(id), 20000);

  // One more value, in a new vector or by growing the full one: refused,
  // nothing moves.
  int fresh = 0;
  int status = 0;
  const std::array<float, 1> one{7.0f};
  PNSVEC(fresh, 1, one, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fresh, 0);
  std::vector<float> bigger(20001, 1.0f);
  int same = id;
  PNSVEC(same, 20001, bigger, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(pool().count, 1);
  EXPECT_EQ(pool().realsUsed, 20000);
  EXPECT_EQ(read(id)[19999], 20000.0f);

  // A negative count is no room either, and changes nothing.
  int neg = -1;
  PNSVEC(neg, -1, one, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(neg, -1);
  EXPECT_EQ(pool().count, 1);

  PNKVEC(-1);
  EXPECT_EQ(store({1.0f}), 1) << "ids restart after all vectors are deleted";
  for (int i = 2; i <= 100; ++i) EXPECT_EQ(store({1.0f}), i);
  int extra = 0;
  PNSVEC(extra, 1, one, status);
  EXPECT_EQ(status, 1) << "the 101st vector, though the pool has room";

  // An id other than 0 must already exist, and 555 was not given out, so the answer is 2 and not
  // the 1 of a full table.
  int missing = 555;
  PNSVEC(missing, 1, one, status);
  EXPECT_EQ(status, 2);
}

TEST_F(PnVecTest, ReplacingAndDeletingKeepsThePoolPacked) {
  const int a = store({1, 2, 3});
  const int b = store({4, 5});
  const int c = store({6, 7, 8, 9});
  // The table index of an id changes when vectors are moved or deleted, so it is looked up again
  // at each call. Starts count from 1: lengths 3, 2 and 4 give 1, 4 and 6.
  const auto startOf = [&](int id) { return pool().table[static_cast<std::size_t>(pnFindVector(id))].start; };
  ASSERT_EQ(startOf(c), 6);

  // Same length: in place.
  int same = a;
  int status = 0;
  const std::array<float, 3> three{10, 20, 30};
  PNSVEC(same, 3, three, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pnFindVector(a), 0);
  EXPECT_EQ(read(a), (std::vector<float>{10, 20, 30}));

  // Another length: same id, moved to the end, the ones behind its old
  // place drop by its old length.
  const std::array<float, 1> single{99};
  // With the old 3 values gone, b drops from 4 to 1 and c from 6 to 3. The single new value lies
  // behind c, at 3 + 4 = 7, and the table entry of a moves from index 0 to 2 as well.
  PNSVEC(same, 1, single, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(same, a);
  EXPECT_EQ(pnFindVector(a), 2);
  EXPECT_EQ(startOf(b), 1);
  EXPECT_EQ(startOf(c), 3);
  EXPECT_EQ(startOf(a), 7);
  EXPECT_EQ(read(b), (std::vector<float>{4, 5}));
  EXPECT_EQ(read(c), (std::vector<float>{6, 7, 8, 9}));
  EXPECT_EQ(read(a), (std::vector<float>{99}));

  // Deleting an id that does not exist, or 0, changes nothing.
  PNKVEC(0);
  PNKVEC(77);
  EXPECT_EQ(pool().count, 3);
  PNKVEC(b);
  EXPECT_EQ(pool().count, 2);
  EXPECT_EQ(pool().realsUsed, 5);
  EXPECT_EQ(read(c), (std::vector<float>{6, 7, 8, 9}));
  EXPECT_EQ(read(a), (std::vector<float>{99}));
  EXPECT_EQ(PNWVLN(b), 0);

  // Reading: from FIRST (below 1 counts as 1), never past the vector.
  std::array<float, 10> out{};
  int n = 10;
  // n is both the room offered and the number read, so it has to be set again where more room is
  // wanted. From place 3 of the 4 values there are 2 left, 8 and 9. A start behind the end gives 0
  // values but still status 0; status 2 is the answer for the deleted b.
  PNWVRD(c, 3, n, out, status);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(out[0], 8.0f);
  n = 2;
  PNWVRD(c, -4, n, out, status);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(out[0], 6.0f);
  n = 5;
  PNWVRD(c, 9, n, out, status);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(status, 0);
  PNWVRD(b, 1, n, out, status);
  EXPECT_EQ(status, 2);
}

TEST_F(PnVecTest, LabelVectorsShareTheTableAndCompactTheirOwnPool) {
  const int r = store({1, 2});
  int l1 = 0, l2 = 0, status = 0;
  const std::string_view first[] = {"ALPHA", "BETA"};
  const std::string_view second[] = {"GAMMA", "DELTA", "EPSILON"};
  // Labels are stored at a fixed width, so the room they take is count times width and not the
  // length of the texts: 2 x 6 = 12 and 3 x 7 = 21 characters.
  pnStoreLabels(l1, 2, 6, first, status);
  ASSERT_EQ(status, 0);
  pnStoreLabels(l2, 3, 7, second, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(pool().labelsUsed, 12 + 21);
  EXPECT_EQ(PNWVLN(l2), 3);

  // The labels of l2 have to move down by the 12 characters of l1; the texts read back below show
  // that its start was adjusted too.
  PNKVEC(l1);
  EXPECT_EQ(pool().labelsUsed, 21);
  EXPECT_EQ(read(r), (std::vector<float>{1, 2})) << "the real pool is untouched";

  // Read back into texts too short for the labels: cut, status 4.
  std::array<FixedText<5>, 3> shortTexts{};
  std::array<FText, 3> spans{shortTexts[0].span(), shortTexts[1].span(), shortTexts[2].span()};
  int n = 3;
  // EPSILON has 7 letters and the texts hold 5. The labels are still delivered, so n stays 3 and
  // the 4 is a warning.
  PNWLRD(l2, 1, n, spans, status);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::string(shortTexts[2].view()), "EPSIL");
  std::array<FixedText<10>, 2> longTexts{};
  std::array<FText, 2> longSpans{longTexts[0].span(), longTexts[1].span()};
  n = 2;
  PNWLRD(l2, 2, n, longSpans, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(longTexts[0].view()), "DELTA     ");
  n = 2;
  PNWLRD(r, 1, n, longSpans, status);
  EXPECT_EQ(status, 2) << "a real vector is no label vector";
  EXPECT_EQ(n, 0);

  // The label pool's own limit.
  int huge = 0;
  std::vector<std::string_view> many(1000, "X");
  pnStoreLabels(huge, 1000, 50, many, status);
  EXPECT_EQ(status, 1);
}

TEST_F(PnVecTest, CurvesAndTheirArrays) {
  const int x = store({1, 2});
  const int y = store({3, 4});
  // Ids of 0 and below mean no vector: the 0 and the -5 given here both read back as -1. PNOARR
  // and PNOLEG work on the current curve, which is the one made last until PNWCUR picks another.
  const int icur = curve(x, y, 0, -5, "First");
  EXPECT_EQ(icur, 1);
  int id = 0;
  PNOARR("GET", "x", id);
  EXPECT_EQ(id, x);
  PNOARR("get", "Z", id);
  EXPECT_EQ(id, -1);
  PNOARR("G", "Label", id);
  EXPECT_EQ(id, -1);
  id = 999;
  PNOARR("PUT", "A", id);  // no vector 999: ignored
  PNOARR("GET", "Aw", id);
  EXPECT_EQ(id, -1);
  id = y;
  PNOARR("PUT", "Abin", id);
  PNOARR("GET", "A", id);
  EXPECT_EQ(id, y);
  PNOARR("GET", "Q", id);
  EXPECT_EQ(id, -1);
  FixedText<70> legend;
  PNOLEG("GET", legend.span());
  EXPECT_EQ(std::string(legend.trimmed()), "First");
  PNOARR("SWAP", "X", id);
  EXPECT_NE(shown().find("PNOARR called with unimplemented option: SWAP"), std::string::npos);

  // Another current curve, and none.
  const int second = curve(-1, -1, -1, -1, "Second");
  PNOARR("GET", "X", id);
  EXPECT_EQ(id, -1) << "a curve with no vectors";
  // PNWCUR takes an existing curve number to make it current, 0 for no current curve, and -1 to
  // make a new one, whose number comes back in pick. With two curves made, 3 is refused and -1
  // then returns 3.
  int pick = 1;
  int status = 0;
  PNWCUR(pick, status);
  EXPECT_EQ(status, 0);
  PNOLEG("GET", legend.span());
  EXPECT_EQ(std::string(legend.trimmed()), "First");
  pick = 3;
  PNWCUR(pick, status);
  EXPECT_EQ(status, 1) << "curve 3 is not made yet";
  pick = 0;
  PNWCUR(pick, status);
  PNOLEG("GET", legend.span());
  EXPECT_TRUE(legend.blank());
  pick = -1;
  PNWCUR(pick, status);
  EXPECT_EQ(pick, second + 1);

  for (int i = pick + 1; i <= 100; ++i) EXPECT_EQ(curve(-1, -1), i);
  EXPECT_EQ(curve(x, y), -1) << "no curve beyond the 100th";
  PNOARR("GET", "X", id);
  EXPECT_EQ(id, -1);

  PNKCUR(3);
  EXPECT_NE(shown().find("PNKCUR currently only supports an ID input value less than 0"), std::string::npos);
  PNKCUR(-1);
  EXPECT_EQ(curve(x, y), 1);
}

TEST_F(PnVecTest, CurveSlotsOfAGraph) {
  const int x = store({1, 2, 3});
  const int icur = curve(x, x);
  EXPECT_EQ(add(0, "Points"), 2);
  EXPECT_EQ(add(icur + 1, "Points"), 2) << "a curve not yet made";
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(add(icur, "Points"), 0) << i;
  EXPECT_EQ(add(icur, "Points"), 1) << "the 51st slot";
  int status = 0;
  PNOCUR("REMOVE", icur, "Points", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(shown().find("PNOCUR called with unimplemented option: REMOVE"), std::string::npos);

  // Not a GRAPH display selected: status 3 after the report.
  pncommon().selType = 0;
  // The 50 slots are still full, so status 3 in place of 1 shows that the selected display is
  // checked before the room.
  EXPECT_EQ(add(icur, "Points"), 3);
  EXPECT_NE(shown().find("No graph display is selected"), std::string::npos);
}

TEST_F(PnVecTest, CurveTypesAndTheirFills) {
  pncommon().histFill = kPnFillHatched;
  pncommon().barFill = kPnFillHollow;
  const int x = store({1, 2, 3});
  const int a = curve(x, x);
  ASSERT_EQ(add(a, "hist"), 0);
  const PnCurveSlot& s = pnGraph().slots[0];
  EXPECT_EQ(s.type, kPnHistogram);
  EXPECT_EQ(s.fill, kPnFillHatched);
  FixedText<12> type("Bar2D");
  // The new slot took its fill from histFill; the change to a bar does not fetch the hollow
  // barFill.
  PNOCTY("PUT", a, type.span());
  EXPECT_EQ(s.type, kPnBar2D);
  EXPECT_EQ(s.fill, kPnFillHatched) << "a fill that is set stays";
  type = "";
  PNOCTY("GET", a, type.span());
  EXPECT_EQ(std::string(type.view()), "Bar2D       ");
  type = "Spline";
  PNOCTY("PUT", a, type.span());
  PNOCTY("XX", a, type.span());
  const std::string lines = shown();
  EXPECT_NE(lines.find("PNOCTY called with illegal curve type: Spline"), std::string::npos) << lines;
  EXPECT_NE(lines.find("PNOCTY called with unimplemented option: XX"), std::string::npos) << lines;
  EXPECT_EQ(s.type, kPnBar2D);
}

TEST_F(PnVecTest, ValueRangesByAxisAndCurveType) {
  struct Case {
    const char* what;
    std::string_view type;
    std::string_view axis;
    std::vector<float> x, y, w;
    float lo, hi;
  };
  // The expected X limits of a histogram are the outer edges of its bars. Centres one apart give
  // half a bar of 0.5 on each side, and a single centre counts as 1 wide. With widths 1 and 3 for
  // centres 1, 2 and 4, the third bar takes the last width, so the range runs from 1 - 0.5 = 0.5
  // to 4 + 1.5 = 5.5.
  const Case cases[] = {
      {"bars include zero", "Bar2D", "Y", {1, 2, 3}, {2, 5, 3}, {}, 0, 5},
      {"points do not", "Points", "Y", {1, 2, 3}, {2, 5, 3}, {}, 2, 5},
      {"negative bars up to zero", "Histogram", "Y", {1, 2}, {-2, -5}, {}, -5, 0},
      {"bars across zero", "Bar3D", "Y", {1, 2}, {-2, 5}, {}, -2, 5},
      {"histogram centres", "Histogram", "X", {1, 2, 3, 4}, {1, 1, 1, 1}, {}, 0.5f, 4.5f},
      {"histogram widths", "Histogram", "X", {1, 2, 4}, {1, 1, 1}, {1, 3}, 0.5f, 5.5f},
      {"one centre", "Histogram", "X", {3}, {1}, {}, 2.5f, 3.5f},
      {"one centre with width", "Histogram", "X", {3}, {1}, {2}, 2, 4},
      {"points X", "Points", "X", {4, -1, 2}, {0, 0, 0}, {}, -1, 4},
  };
  for (const Case& c : cases) {
    PNKVEC(-1);
    PNKCUR(-1);
    int status = 0;
    PNIDIS("GRAPH", "G", status);
    const int ix = store(c.x);
    const int icur = curve(ix, store(c.y));
    if (!c.w.empty()) {
      int iw = store(c.w);
      // PNOARR has no curve argument, so the widths must go in while the curve just made is the
      // current one.
      PNOARR("PUT", "A", iw);
    }
    // The range depends on the curve type, and that is kept in the slot, so the curve must be
    // added before PNWCRG is asked.
    ASSERT_EQ(add(icur, c.type), 0);
    float lo = 0, hi = 0;
    PNWCRG(c.axis, icur, lo, hi, status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_FLOAT_EQ(lo, c.lo) << c.what;
    EXPECT_FLOAT_EQ(hi, c.hi) << c.what;
  }

  // Label vectors, a missing curve, an illegal axis.
  int lab = 0, status = 0;
  const std::string_view names[] = {"A"};
  pnStoreLabels(lab, 1, 1, names, status);
  const int icur = curve(lab, lab);
  ASSERT_EQ(add(icur, "Points"), 0);
  float lo = 9, hi = 9;
  PNWCRG("X", icur, lo, hi, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lo, 0.0f);
  PNWCRG("W", icur, lo, hi, status);
  EXPECT_EQ(status, 2);
  PNWCRG("Z", icur, lo, hi, status);
  EXPECT_EQ(status, 2) << "no Z vector";
  PNWCRG("X", icur + 1, lo, hi, status);
  EXPECT_EQ(status, 2);
}

TEST_F(PnVecTest, OneCallCurve) {
  const std::array<float, 3> x{1, 2, 3}, y{4, 5, 6};
  int idx = 0, idy = 0, icur = 0, status = 9;
  // A count of 0 is no error: the ids and the curve come back as -1 and no slot is taken, which is
  // why the graph holds one slot after the second call.
  PNAXYC(0, x, y, "none", "Points", idx, idy, icur, status);
  EXPECT_EQ(idx, -1);
  EXPECT_EQ(icur, -1);
  EXPECT_EQ(status, 0);
  PNAXYC(3, x, y, "Response", "Points", idx, idy, icur, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read(idy), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(pnGraph().slotCount, 1);
  EXPECT_EQ(pnGraph().slots[0].curve, icur);
  EXPECT_EQ(pnCurveLegend(icur), "Response");
}

}  // namespace
}  // namespace liskavor
