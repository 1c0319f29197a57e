// Records and their blocks: addresses and generations, allocation at the
// high-water mark and from the free ring, joins on release, storage-order
// steps, the liveness tests and the first contents of a new record.
#include "database/tests/rk_data_fixture.h"

namespace liskavor {
namespace {

class RkRecTest : public RkDataTest {
 protected:
  static int create(int tab) {
    int iarec = -1;
    int status = 0;
    RKRECN(tab, iarec, status);
    EXPECT_EQ(status, 0);
    return iarec;
  }
  // A block of table TAB, linked as its record so that its header and
  // trailer are in place for the blocks that follow.
  static int allocate(int tab, int& length) {
    std::int32_t index = 0;
    int iarec = -1;
    int status = 0;
    RKIDAL(tab, length, index, iarec, status);
    EXPECT_EQ(status, 0);
    if (status == 0) RKIRCA(tab, length, index, iarec);
    return iarec;
  }
};

class RkSmallDirectoryTest : public RkRecTest {
 protected:
  RkSmallDirectoryTest() { msdir_ = 2 * kRkPageWords; }
};

TEST_F(RkRecTest, AllocationRoundsAndPlacesBlocks) {
  // Each request after the one before: granted length, address, and the
  // free space left behind when a page had to be closed off.
  struct Step {
    int request, granted, iarec, freeBlocks, freeWords;
  };
  const Step steps[] = {
      {6, 6, 1, 0, 0},                                       // first block of a new directory
      {7, 8, 8 * 6 + 1, 0, 0},                               // odd requests are rounded up
      {4097, 8192, 8 * 4096 + 1, 1, 4096 - 14},              // whole pages from a page start
      {100, 100, 8 * (4096 - 100) + 2, 1, 4096 - 14 - 100},  // split off the end of the remainder
  };
  const int tab = table("T");
  for (const Step& s : steps) {
    int length = s.request;
    EXPECT_EQ(allocate(tab, length), s.iarec) << s.request;
    EXPECT_EQ(length, s.granted) << s.request;
    EXPECT_EQ(rkDct(RkDct::NDDIR), s.freeBlocks) << s.request;
    EXPECT_EQ(rkDct(RkDct::SDDIR), s.freeWords) << s.request;
  }
  // The page remainder stays free under the address of its first word.
  EXPECT_EQ(rkDct(RkDct::IADEL), 8 * 14 + 1);
  expectTiling();
}

TEST_F(RkRecTest, ReusedBlocksRaiseTheGenerationAndOldAddressesDie) {
  const int tab = table("T");
  field("T.I", JIVAR);
  // The only free block is taken whole by a record of its size, each time
  // with the next generation; 7 is followed by 1.
  std::vector<int> seen;
  for (int k = 0; k < 8; ++k) {
    const int iarec = create(tab);
    seen.push_back(iarec);
    RKRECD(tab, iarec);
    EXPECT_EQ(rkDct(RkDct::NDDIR), 1);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));

  const int live = create(tab);
  EXPECT_EQ(live, 2);
  EXPECT_TRUE(RKRECQ(live, tab));
  EXPECT_FALSE(RKRECQ(1, tab));    // an older generation of the same block
  EXPECT_FALSE(RKRECQ(live, 99));  // another table
  rkWord(RkCtl::ICHCK) = 1;
  EXPECT_TRUE(RKRECQ(1, tab));  // level 1 trusts every address
  EXPECT_FALSE(RKRECQ(-1, tab));
}

TEST_F(RkRecTest, CheckingAnAddressTellsDeletedFromUnknown) {
  const int tab = table("T");
  field("T.I", JIVAR);
  const int a = create(tab);
  const int b = create(tab);
  RKRECD(tab, b);
  int status = 0;
  RKICAD(tab, a, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(exitCodeOf([&] { RKICAD(tab, b, status); }), 1);
  EXPECT_NE(messages().find("Attempt to access deleted RECORD"), std::string::npos);
}

TEST_F(RkRecTest, AStaleGenerationIsNoRecord) {
  const int tab = table("T");
  field("T.I", JIVAR);
  const int old = create(tab);
  RKRECD(tab, old);
  ASSERT_EQ(create(tab), old + 1);
  int status = 0;
  EXPECT_EQ(exitCodeOf([&] { RKICAD(tab, old, status); }), 1);
  EXPECT_NE(messages().find("No RECORD with this address"), std::string::npos);
}

TEST_F(RkRecTest, ReleasesJoinFreeNeighboursInsideAPage) {
  const int tab = table("T");
  field("T.I", JIVAR);
  int r[4];
  for (int& x : r) x = create(tab);
  // First, third, then second: the middle one joins both.
  RKRECD(tab, r[0]);
  RKRECD(tab, r[2]);
  EXPECT_EQ(rkDct(RkDct::NDDIR), 2);
  RKRECD(tab, r[1]);
  EXPECT_EQ(rkDct(RkDct::NDDIR), 1);
  EXPECT_EQ(rkDct(RkDct::SDDIR), 24);
  EXPECT_EQ(rkDct(RkDct::MXDEL), 24);
  expectTiling();
  // A smaller record splits it: the free block keeps its first 14 words
  // and the record takes the rest, one generation on.
  const int big = table("B");
  field("B.A", JIARF, 4);  // 20 + 16 bytes: 10 words
  const int again = create(big);
  EXPECT_EQ(again, 8 * 14 + 2);
  EXPECT_EQ(rkDct(RkDct::SDDIR), 14);
  expectTiling();
}

TEST_F(RkRecTest, ABlockAtAPageStartIsNotJoinedWithThePageBefore) {
  const int small = table("S");
  const int big = table("B");
  field("B.A", JIARF, 4084);  // 4090 words: fills page 0 after a 6-word record
  const int tab = table("T");
  field("T.I", JIVAR);
  create(small);
  const int b = create(big);
  const int t1 = create(tab);
  create(tab);
  ASSERT_EQ(b, 8 * 6 + 1);
  ASSERT_EQ(t1, 8 * kRkPageWords + 1);
  RKRECD(big, b);
  RKRECD(tab, t1);
  EXPECT_EQ(rkDct(RkDct::NDDIR), 2);
  expectTiling();
}

TEST_F(RkRecTest, AMultiPageFreeBlockIsSplitOnPageBoundaries) {
  const int four = table("B4");
  field("B4.A", JIARF, 16000);  // 16006 words: four pages
  const int two = table("B2");
  const int a2 = field("B2.A", JIARF, 8000);  // 8007 words: two pages
  const int tab = table("T");
  field("T.I", JIVAR);
  const int big = create(four);
  ASSERT_EQ(big, 1);
  create(tab);
  RKRECD(four, big);
  // The free block keeps its first two pages; the record gets the others,
  // with their own page map and file records.
  const int half = create(two);
  EXPECT_EQ(half, 8 * 2 * kRkPageWords + 2);
  EXPECT_EQ(blockWord(1, 5), 2 * kRkPageWords);
  std::vector<int> values(8000);
  for (int i = 0; i < 8000; ++i) values[static_cast<std::size_t>(i)] = 3 * i + 1;
  int nval = 8000;
  RKIA1(JPUT, two, half, a2, values, 8000, nval);
  expectTiling();
  closeAndReopen(*this);
  std::vector<int> back(8000);
  RKIA1(JGET, two, half, a2, back, 8000, nval);
  EXPECT_EQ(back, values);
  // Released again, it stays a block of its own beside the other half.
  RKRECD(two, half);
  EXPECT_EQ(rkDct(RkDct::NDDIR), 2);
  expectTiling();
}

TEST_F(RkRecTest, StorageOrderSteps) {
  const int tab = table("T");
  field("T.I", JIVAR);
  for (int dir : {JALLNX, JALLPV}) {
    int iarec = -1;
    RKADAD(tab, dir, iarec);
    EXPECT_EQ(iarec, -1);
  }
  const int r[3] = {create(tab), create(tab), create(tab)};
  std::vector<int> backwards;
  for (int iarec = -1;;) {
    RKADAD(tab, JALLPV, iarec);
    if (iarec == -1) break;
    backwards.push_back(iarec);
  }
  EXPECT_EQ(backwards, (std::vector<int>{r[2], r[1], r[0]}));
  RKRECD(tab, r[1]);
  int iarec = r[0];
  RKADAD(tab, JALLNX, iarec);
  EXPECT_EQ(iarec, r[2]);
}

TEST_F(RkRecTest, NewRecordsStartClearedOrAsFound) {
  const int init = table("I", JINIT);
  const int fi = field("I.I", JIVAR);
  const int fa = field("I.A", JAVAR);
  const int fc = field("I.C", JCVAF, JNONE, 4);
  const int fr = field("I.R", JRVAR);
  const int raw = table("N", JNONE);
  const int fn = field("N.I", JIVAR);
  const int a = create(init);
  int i = 7;
  int addr = 7;
  float r = 7.0f;
  std::array<char, 4> c{'x', 'x', 'x', 'x'};
  int nchr = 0;
  RKIV2(JGET, init, a, fi, i, fa, addr);
  RKRV1(JGET, init, a, fr, r);
  RKCV1(JGET, init, a, fc, c, nchr);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(addr, -1);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(c, (std::array<char, 4>{0, 0, 0, 0}));

  // Fresh pages hold the undefined marker; reused space what was there.
  const int n1 = create(raw);
  RKIV1(JGET, raw, n1, fn, i);
  EXPECT_EQ(i, kRkUndefined);
  i = 42;
  RKIV1(JPUT, raw, n1, fn, i);
  RKRECD(raw, n1);
  const int n2 = create(raw);
  ASSERT_EQ(n2 / 8, n1 / 8);
  RKIV1(JGET, raw, n2, fn, i);
  EXPECT_EQ(i, 42);
}

TEST_F(RkSmallDirectoryTest, ARequestBeyondTheDirectoryFailsAfterClosingThePage) {
  const int tab = table("T");
  create(tab);
  int length = 4097;
  std::int32_t index = 0;
  int iarec = 0;
  int status = 0;
  RKIDAL(0, length, index, iarec, status);
  EXPECT_EQ(status, -9);
  EXPECT_EQ(iarec, -1);
  EXPECT_EQ(rkDct(RkDct::SZDIR), kRkPageWords);
  EXPECT_EQ(rkDct(RkDct::NDDIR), 1);
  // The table's creator passes the status on.
  const int big = table("B");
  field("B.A", JIARF, 5000);
  RKRECN(big, iarec, status);
  EXPECT_EQ(status, -9);
  EXPECT_EQ(iarec, -1);
  EXPECT_EQ(rkRca(big, RkRcaW::NOREC), 0);
}

TEST_F(RkRecTest, VariableRecordsGetTheirAreas) {
  const int tab = table("V");
  const int fi = field("V.I", JIVAR);
  const int fa = field("V.A", JIARV);
  const int fd = field("V.D", JDARV);
  const int fc = field("V.C", JCVAV);
  const int sizes[3] = {3, 2, 5};
  const int fields[3] = {fa, fd, fc};
  int iarec = -1;
  int status = 0;
  RKRECV(tab, 3, sizes, fields, iarec, status);
  ASSERT_EQ(status, 0);
  // Fixed part of 76 bytes: 19 words, 20 with the trailer; then 3
  // integers, 2 doubles (4 words) and 5 characters (2 words): 29, even 30.
  EXPECT_EQ(blockWord(iarec, 5), 30);
  for (const auto& [f, n] : {std::pair{fa, 3}, std::pair{fd, 2}, std::pair{fc, 5}}) {
    int la = 0, la2 = 0, ls = 0, ls2 = 0;
    RKFLDL(tab, iarec, f, la, la2, ls, ls2);
    EXPECT_EQ(f == fc ? ls : la, n) << f;
    EXPECT_EQ(f == fc ? ls2 : la2, -1) << f;
  }
  // Each area is its own: writing all of them leaves the others intact.
  std::array<int, 3> ints{1, 2, 3};
  std::array<double, 2> dbls{0.5, -2.25};
  std::array<char, 5> text{'H', 'E', 'L', 'L', 'O'};
  int v = 9, n1 = 3, n2 = 2, nc = 5;
  RKIV1(JPUT, tab, iarec, fi, v);
  RKIA1(JPUT, tab, iarec, fa, ints, 3, n1);
  RKDA1(JPUT, tab, iarec, fd, dbls, 2, n2);
  RKCV1(JPUT, tab, iarec, fc, text, nc);
  std::array<int, 3> ints2{};
  std::array<double, 2> dbls2{};
  std::array<char, 5> text2{};
  RKIA1(JGET, tab, iarec, fa, ints2, 3, n1);
  RKDA1(JGET, tab, iarec, fd, dbls2, 2, n2);
  RKCV1(JGET, tab, iarec, fc, text2, nc);
  RKIV1(JGET, tab, iarec, fi, v);
  EXPECT_EQ(ints2, ints);
  EXPECT_EQ(dbls2, dbls);
  EXPECT_EQ(text2, text);
  EXPECT_EQ(v, 9);
}

TEST_F(RkRecTest, WrongVariableRecordRequestsAreFatal) {
  struct Case {
    const char* what;
    int nvfld;
    std::array<int, 2> sizes;
    bool twice;
    bool fixedTable;
    const char* text;
  };
  const Case cases[] = {
      {"fixed table", 1, {1, 0}, false, true, "is \"fixed length\" kind"},
      {"count", 1, {1, 0}, false, false, ""},
      {"negative size", 2, {-1, 1}, false, false, ""},
      {"listed twice", 2, {1, 1}, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const int fixed = table("F");
    field("F.I", JIVAR);
    const int tab = table("V");
    const int fa = field("V.A", JIARV);
    const int fb = field("V.B", JIARV);
    const int fields[2] = {fa, c.twice ? fa : fb};
    int iarec = 0;
    int status = 0;
    EXPECT_EQ(exitCodeOf([&] { RKRECV(c.fixedTable ? fixed : tab, c.nvfld, c.sizes, fields, iarec, status); }), 1);
    EXPECT_NE(messages().find(c.text), std::string::npos);
  }
}

}  // namespace
}  // namespace liskavor
