// Field access: moves of every value class, counts and lengths of arrays
// and texts, the page marks and the call count, the key rule, and the
// checks that each check level makes.
#include <functional>

#include "database/rkfile.h"
#include "database/tests/rk_data_fixture.h"

namespace liskavor {
namespace {

// Puts values through the field access routines with JPUT and reads them back with JGET, or
// expects a refusal. Each test first runs define(), which builds table F with fixed-length fields
// and table V with variable-length ones, then takes a record from fixedRecord() or
// variableRecord() and passes the ids kept in the fixture. Later steps often reuse a buffer or a
// count that an earlier call returned, so the order of calls inside a test matters.
class RkFldTest : public RkDataTest {
 public:
  // Public because the ChecksByLevel calls reach the ids through an RkFldTest&, and a derived test
  // class may not read protected members that way.
  int fix_ = 0, var_ = 0;
  int fInt = 0, fReal = 0, fDbl = 0, fArr = 0, fText = 0, fTexts = 0, fKey = 0, fDyn = 0;
  int vArr = 0, vText = 0, vTexts = 0, vReal = 0;

  // Must run before the record helpers: until then all ids are 0. After TearDown() and SetUp() it
  // has to run again.
  void define() {
    fix_ = table("F");
    fInt = field("F.I", JIVAR);
    fReal = field("F.R", JRVAR);
    fDbl = field("F.D", JDVAR);
    fArr = field("F.A", JIARF, 10);
    fText = field("F.C", JCVAF, JNONE, 16);
    fTexts = field("F.CA", JCAFF, 3, 6);
    fKey = field("F.K", JIKEY, JNONE, JNONE, 4);
    fDyn = field("F.DYN", JCARD);
    var_ = table("V");
    vArr = field("V.A", JIARV);
    vText = field("V.C", JCVAV);
    // Only the element length, 4, is fixed here; how many elements there is room for is given per
    // record in variableRecord().
    vTexts = field("V.CA", JCAVF, JNONE, 4);
    vReal = field("V.R", JRARV);
  }

 protected:
  // EXPECT does not stop the test, so after a failure the caller still gets whatever RKRECN left
  // in iarec.
  int fixedRecord() {
    int iarec = -1, status = 0;
    RKRECN(fix_, iarec, status);
    EXPECT_EQ(status, 0);
    return iarec;
  }
  // sizes[k] belongs to fields[k], so both arrays must keep the same order. Every variable field
  // gets the same room, n.
  int variableRecord(int n = 8) {
    const int sizes[4] = {n, n, n, n};
    const int fields[4] = {vArr, vText, vTexts, vReal};
    int iarec = -1, status = 0;
    RKRECV(var_, 4, sizes, fields, iarec, status);
    EXPECT_EQ(status, 0);
    return iarec;
  }
  static std::string str(std::span<const char> s) { return std::string(s.begin(), s.end()); }
  // Goes from record to word index to page frame; the state is that of the whole frame, not of the
  // record alone.
  static int frameState(int iarec) {
    const std::int64_t f = rkFrameOf(rkRecordIndex(iarec, "TEST"));
    return rkFrame(RkCtl::CDPAG, f);
  }
};

TEST_F(RkFldTest, ScalarsAndMixedEntriesRoundTrip) {
  define();
  const int r = fixedRecord();
  int i = -123456;
  float x = 3.25f;
  double d = -1.0e300;
  std::array<char, 16> t{};
  ftAssign(t, "Hello");
  int nchr = 5;
  // The second entry has JNONE as its field, so it moves nothing and i only fills the argument
  // place. 3.25 is exact in binary, and -1.0e300 would not survive a detour through single
  // precision, so exact comparison is right below.
  RKMX63(JPUT, fix_, r, fInt, i, JNONE, i, fReal, x, fText, t, nchr);
  RKDV1(JPUT, fix_, r, fDbl, d);
  int i2 = 0;
  float x2 = 0;
  double d2 = 0;
  std::array<char, 16> t2{};
  RKIV1(JGET, fix_, r, fInt, i2);
  RKRV1(JGET, fix_, r, fReal, x2);
  RKDV1(JGET, fix_, r, fDbl, d2);
  RKCV1(JGET, fix_, r, fText, t2, nchr);
  EXPECT_EQ(i2, i);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(d2, d);
  EXPECT_EQ(str(t2), "Hello           ");
  // A fixed text comes back with the field's length, 16, and not the 5 characters that were put.
  EXPECT_EQ(nchr, 16);
}

TEST_F(RkFldTest, ArrayCounts) {
  define();
  const int f = fixedRecord();
  const int v = variableRecord(8);
  std::array<int, 10> a{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int nval = 10;
  RKIA1(JPUT, fix_, f, fArr, a, 10, nval);
  // A short caller array gets its part; the count is the field's.
  std::array<int, 2> two{};
  RKIA1(JGET, fix_, f, fArr, two, 2, nval);
  EXPECT_EQ(two, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(nval, 10);

  // Never put: the allocated count.
  std::array<int, 8> got{};
  RKIA1(JGET, var_, v, vArr, got, 8, nval);
  EXPECT_EQ(nval, 8);
  // Fills all eight elements with nines so that the short put below shows what it leaves alone:
  // the get then gives 1, 2, 3, 9, 9.
  std::array<int, 8> eight{9, 9, 9, 9, 9, 9, 9, 9};
  nval = 8;
  RKIA1(JPUT, var_, v, vArr, eight, 8, nval);
  // NDIM 3, NVAL 5: three stored, five counted, 4 and 5 keep their values.
  std::array<int, 3> three{1, 2, 3};
  nval = 5;
  RKIA1(JPUT, var_, v, vArr, three, 3, nval);
  RKIA1(JGET, var_, v, vArr, got, 8, nval);
  EXPECT_EQ(nval, 5);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[2], 3);
  EXPECT_EQ(got[3], 9);
  EXPECT_EQ(got[4], 9);
  // NVAL 0 is an empty variable array.
  nval = 0;
  RKIA1(JPUT, var_, v, vArr, three, 3, nval);
  RKIA1(JGET, var_, v, vArr, got, 8, nval);
  EXPECT_EQ(nval, 0);
  // An empty caller array (no data pointer at all) puts and gets nothing.
  nval = 0;
  RKIA1(JPUT, var_, v, vArr, std::span<int>(), 0, nval);
  RKIA1(JGET, var_, v, vArr, std::span<int>(), 0, nval);
  EXPECT_EQ(nval, 0);
  // Real headers count in reals.
  std::array<float, 4> reals{0.5f, 1.5f, 2.5f, 3.5f};
  nval = 4;
  RKRA1(JPUT, var_, v, vReal, reals, 4, nval);
  std::array<float, 8> reals2{};
  RKRA1(JGET, var_, v, vReal, reals2, 8, nval);
  EXPECT_EQ(nval, 4);
  EXPECT_EQ(reals2[3], 3.5f);
}

TEST_F(RkFldTest, TextsArePaddedCutAndSevenBit) {
  define();
  const int f = fixedRecord();
  const int v = variableRecord(8);
  std::array<char, 16> full{};
  ftAssign(full, "ABCDEFGHIJKLMNOP");
  int nchr = 16;
  // Fills all 16 positions first; if the two-character put did not pad, C to P would still show
  // behind AB.
  RKCV1(JPUT, fix_, f, fText, full, nchr);
  std::array<char, 2> ab{'A', 'B'};
  nchr = 2;
  RKCV1(JPUT, fix_, f, fText, ab, nchr);
  std::array<char, 16> got{};
  RKCV1(JGET, fix_, f, fText, got, nchr);
  EXPECT_EQ(str(got), "AB              ");
  EXPECT_EQ(nchr, 16);

  std::array<char, 4> shorter{};
  std::array<char, 20> longer{};
  // The assignment yields nchr itself, so the length is reset and passed in one step.
  RKCV1(JPUT, fix_, f, fText, full, nchr = 16);
  RKCV1(JGET, fix_, f, fText, shorter, nchr);
  RKCV1(JGET, fix_, f, fText, longer, nchr);
  EXPECT_EQ(str(shorter), "ABCD");
  EXPECT_EQ(str(longer), "ABCDEFGHIJKLMNOP    ");

  // Only the low seven bits are kept: 0xC1 becomes 0x41, 'A', and 0xFF becomes 0x7F.
  std::array<char, 3> high{static_cast<char>(0xC1), 'b', static_cast<char>(0xFF)};
  nchr = 3;
  RKCV1(JPUT, var_, v, vText, high, nchr);
  std::array<char, 3> back{};
  RKCV1(JGET, var_, v, vText, back, nchr);
  EXPECT_EQ(back, (std::array<char, 3>{'A', 'b', 0x7F}));
  EXPECT_EQ(nchr, 3);
  nchr = 0;
  RKCV1(JPUT, var_, v, vText, high, nchr);
  RKCV1(JGET, var_, v, vText, back, nchr);
  EXPECT_EQ(str(back), "   ");
  EXPECT_EQ(nchr, 0);

  // Text arrays: each element its first NCHR characters, blank-padded.
  char in[] = {'o', 'n', 'e', 'X', 't', 'w', 'o', 'Y'};
  int nval = 2;
  nchr = 3;
  // The elements lie 4 characters apart and NCHR is 3, so X and Y are dropped.
  RKCA1(JPUT, fix_, f, fTexts, RkTexts{std::span<char>(in), 4}, 2, nval, nchr);
  char out[3 * 7];
  // Elements are 7 apart here but 6 long in the field, so each gets one more blank. The count is
  // the declared 3, though two were put.
  RKCA1(JGET, fix_, f, fTexts, RkTexts{std::span<char>(out), 7}, 3, nval, nchr);
  EXPECT_EQ(std::string(out, 14), "one    two    ");
  EXPECT_EQ(nval, 3);
  EXPECT_EQ(nchr, 6);
  nval = 1;
  nchr = 4;
  RKCA1(JPUT, var_, v, vTexts, RkTexts{std::span<char>(in), 4}, 2, nval, nchr);
  RKCA1(JGET, var_, v, vTexts, RkTexts{std::span<char>(out), 7}, 3, nval, nchr);
  EXPECT_EQ(std::string(out, 7), "oneX   ");
  EXPECT_EQ(nval, 1);
}

TEST_F(RkFldTest, MarksAndCallCount) {
  define();
  const int r = fixedRecord();
  int status = 0;
  // Writing the pages gives a clean frame to start from; without it the put's mark could not be
  // told from earlier ones.
  rkWriteOpenDirectories(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(frameState(r), RkFrameState::kClean);
  const int before = rkRca(fix_, RkRcaW::NAREC);
  int unused = 0;
  // With JNONE for both fields no value moves, which leaves just the page mark and the call count
  // to observe.
  RKIV2(JGET, fix_, r, JNONE, unused, JNONE, unused);
  EXPECT_EQ(frameState(r), RkFrameState::kClean);
  RKIV2(JPUT, fix_, r, JNONE, unused, JNONE, unused);
  EXPECT_EQ(frameState(r), RkFrameState::kDirty);
  EXPECT_EQ(rkRca(fix_, RkRcaW::NAREC), before + 2);
}

TEST_F(RkFldTest, AnUnchangedKeyDoesNotMove) {
  define();
  std::vector<int> r;
  for (int k = 0; k < 3; ++k) r.push_back(fixedRecord());
  for (int iarec : r) {
    int five = 5;
    // New records get keys 1, 2, 3, so these puts leave three equal keys in the order r[0], r[1],
    // r[2].
    RKIV1(JPUT, fix_, iarec, fKey, five);
  }
  // A rewrite of the value the record holds leaves the order alone.
  int five = 5;
  RKIV1(JPUT, fix_, r[0], fKey, five);
  int first = 0;
  RKADIX(fix_, fKey, JNONE, 1, first);
  EXPECT_EQ(first, r[0]);
  int six = 6;
  // The counterpart: a changed value does move the record, from position 1 to 3, behind the two
  // fives.
  RKIV1(JPUT, fix_, r[0], fKey, six);
  RKADIX(fix_, fKey, JNONE, 3, first);
  EXPECT_EQ(first, r[0]);
}

TEST_F(RkFldTest, ChecksByLevel) {
  struct Case {
    const char* what;
    int level;
    std::function<void(RkFldTest&, int f, int v)> call;
    const char* text;  // nullptr: nothing is detected
  };
  const Case cases[] = {
      {"real in an integer position", 5,
       [](RkFldTest& t, int f, int) {
         int i = 0;
         RKIV1(JGET, t.fix_, f, t.fReal, i);
       },
       "is of wrong kind"},
      {"dynamic text array", 5,
       [](RkFldTest& t, int f, int) {
         int i = 0;
         RKIV1(JGET, t.fix_, f, t.fDyn, i);
       },
       "IDFLD ="},
      {"field of another table", 5,
       [](RkFldTest& t, int f, int) {
         std::array<int, 1> a{};
         int n = 0;
         RKIA1(JGET, t.fix_, f, t.vArr, a, 1, n);
       },
       "does not belong"},
      {"JINS", 5,
       [](RkFldTest& t, int f, int) {
         int i = 0;
         RKIV1(JINS, t.fix_, f, t.fInt, i);
       },
       "Illegal value of JXXX"},
      {"real in an integer position at level 2", 2,
       [](RkFldTest& t, int f, int) {
         // The same call as in the first case; at level 2 the kind is not checked and the call
         // returns.
         int i = 0;
         RKIV1(JGET, t.fix_, f, t.fReal, i);
       },
       nullptr},
      {"field of another table at level 2", 2,
       [](RkFldTest& t, int f, int) {
         float x = 0;
         RKRV1(JGET, t.fix_, f, t.fReal, x);
       },
       nullptr},
      {"record of another table", 5,
       [](RkFldTest& t, int, int v) {
         // Even at level 5 the call is expected to return, so pairing record and table is up to
         // the caller.
         int i = 0;
         RKIV1(JGET, t.fix_, v, t.fInt, i);
       },
       nullptr},
      {"fixed array with no values", 3,
       [](RkFldTest& t, int f, int) {
         std::array<int, 1> a{};
         int n = 0;
         // Zero values are refused for a fixed array, while a variable one takes them as empty, as
         // in ArrayCounts.
         RKIA1(JPUT, t.fix_, f, t.fArr, a, 1, n);
       },
       "Illegal array length"},
      {"text one too long", 3,
       [](RkFldTest& t, int f, int) {
         std::array<char, 17> s{};
         int n = 17;
         RKCV1(JPUT, t.fix_, f, t.fText, s, n);
       },
       "Illegal character string length"},
      {"NDIM beyond the caller's array", 1,
       [](RkFldTest& t, int f, int) {
         std::array<int, 2> a{};
         int n = 0;
         // Expected already at level 1: NDIM 5 claims three elements more than the array has.
         RKIA1(JGET, t.fix_, f, t.fArr, a, 5, n);
       },
       "Illegal array length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fatal end in one case must not reach the next, so each starts on a new model. The calls
    // stay paired: the framework's own SetUp() comes before the first TearDown(), and its
    // TearDown() follows the last SetUp().
    TearDown();
    SetUp();
    define();
    const int f = fixedRecord();
    const int v = variableRecord();
    std::array<char, 16> letters{};
    ftAssign(letters, "ABCDEFGHIJKLMNOP");
    int nchr = 16;
    RKCV1(JPUT, fix_, f, fText, letters, nchr);
    // Set only after the preparation, so that c.level governs nothing but the call under test.
    rkWord(RkCtl::ICHCK) = c.level;
    // The result is -1 when the call simply returns and 1 when it ends fatally.
    const int code = exitCodeOf([&] { c.call(*this, f, v); });
    EXPECT_EQ(code, c.text ? 1 : -1);
    if (c.text) {
      EXPECT_NE(messages().find(c.text), std::string::npos);
    }
  }
}

TEST_F(RkFldTest, ARefusedTextLeavesTheFieldAsItWas) {
  define();
  const int f = fixedRecord();
  std::array<char, 16> letters{};
  ftAssign(letters, "ABCDEFGHIJKLMNOP");
  int nchr = 16;
  RKCV1(JPUT, fix_, f, fText, letters, nchr);
  std::array<char, 17> longer{};
  // Any part copied before the length check would show up as z among the letters.
  ftAssign(longer, "zzzzzzzzzzzzzzzzz");
  nchr = 17;
  ASSERT_EQ(exitCodeOf([&] { RKCV1(JPUT, fix_, f, fText, longer, nchr); }), 1);
  // The fatal end wrote the pages: the file holds the old value.
  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(1), 0);
  std::array<char, 16> got{};
  // Table, field and record numbers from before the fatal end are used again, so they must still
  // hold after the reopen.
  RKCV1(JGET, fix_, f, fText, got, nchr);
  EXPECT_EQ(str(got), "ABCDEFGHIJKLMNOP");
}

}  // namespace
}  // namespace liskavor
