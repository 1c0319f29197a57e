// Pointer tables on the output file: the header forms, creation,
// extension with every entry kept, the refusals, temporary tables and their
// completion, and record chunks.
#include <gtest/gtest.h>

#include "filestore/alacct.h"
#include "filestore/cdstore.h"
#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

class PtabTest : public RifTest {
 protected:
  void SetUp() override {
    RifTest::SetUp();
    ASSERT_EQ(open("out.uin", "NEW"), "EMPTY");
  }

  static int declare(std::string_view name, std::array<int, 3> itab, int code) {
    int ierr = 0;
    PTAB73(name, itab, code, ierr);
    return ierr;
  }

  // The value the test puts into the entry of (r1, r2, r3).
  static std::int64_t mark(std::int64_t a, std::int64_t b, std::int64_t c) { return 1000000 * a + 1000 * b + c; }

  static std::int64_t entryOf(const RifGroup& g, std::int64_t a, std::int64_t b, std::int64_t c) {
    switch (g.nref()) {
      case 2: return g.IPTAB + (a - 1) * g.NWALL2 + b;
      case 3: return g.IPTAB + ((a - 1) * g.NWALL2 + (b - 1)) * g.NWALL3 + c;
      default: return g.IPTAB + a;
    }
  }

  static std::int64_t read(std::int64_t p) {
    std::array<std::int64_t, 1> v{};
    EXPECT_TRUE(rifReadIntegers(1, p, v));
    return v[0];
  }
};

RifGroup extents(int nref, std::int64_t a, std::int64_t b, std::int64_t c) {
  RifGroup g;
  g.NRTAB = 100 + nref;
  g.NWALL = a;
  g.NWALL2 = b;
  g.NWALL3 = c;
  return g;
}

TEST(RifHeaderForm, CompatibleWhileEveryPackedValueStaysBelowTwoToThe31) {
  struct Case {
    int nref;
    std::int64_t a, b, c;
    std::int64_t LH;
    std::int64_t alloc;  // the fifth integer of a compatible header
  } cases[] = {
      {1, 2000000000, 0, 0, 5, 2000000000},
      {2, 21473, 99999, 0, 5, 2147399999},
      {2, 21474, 99999, 0, 7, 0},
      {2, 21473, 100000, 0, 7, 0},
      {3, 2146, 999, 999, 5, 2146999999},
      {3, 2147, 483, 647, 5, 2147483647 - 0},
      // 2147/999/999 would pack to 2,147,999,999: written expanded instead.
      {3, 2147, 999, 999, 9, 0},
      {3, 2147, 484, 0, 9, 0},
      {3, 2148, 1, 1, 9, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.a) + "/" + std::to_string(k.b) + "/" + std::to_string(k.c));
    const std::vector<std::int64_t> w = rifHeaderWords(extents(k.nref, k.a, k.b, k.c));
    ASSERT_EQ(static_cast<std::int64_t>(w.size()), k.LH);
    EXPECT_EQ(w[0], k.LH);
    if (k.LH == 5) {
      EXPECT_EQ(w[4], k.alloc);
      EXPECT_LT(w[4], std::int64_t{1} << 31);
    }
  }
  // 2147/483/647 packs to exactly 2^31 - 1, the largest compatible value.
  EXPECT_EQ(rifHeaderWords(extents(3, 2147, 483, 647))[4], 2147483647);
}

// The extents a writer asks for when a record passes a table: at least
// double each extent passed, the rest kept; within the largest table
// (2,147,300,000 entries) as far as the references allow; exactly the
// references for a table loaded from a file (one with a directory entry).
TEST(RifTableGrowth, PassedExtentsDoubleWithinTheLargestTable) {
  struct Case {
    const char* what;
    int nref;
    std::array<std::int64_t, 3> ext, ref;
    std::int64_t IPDIR;
    std::array<int, 3> grown;
  } cases[] = {
      {"doubled", 1, {100, 0, 0}, {150, 0, 0}, 0, {200, 0, 0}},
      {"a reference beyond the double", 1, {100, 0, 0}, {250, 0, 0}, 0, {250, 0, 0}},
      {"no references: the sequence number", 0, {8, 0, 0}, {9, 0, 0}, 0, {16, 0, 0}},
      {"the double held at the largest table", 1, {2000000000, 0, 0}, {2000000001, 0, 0}, 0, {2147300000, 0, 0}},
      {"only the passed extent grows", 3, {10, 12, 10}, {11, 3, 1}, 0, {20, 12, 10}},
      {"two passed", 3, {10, 12, 10}, {11, 13, 1}, 0, {20, 24, 10}},
      // 42000 x 100000 is too large: the first extent takes what fits.
      {"growth cut to the largest product", 2, {21000, 100000, 0}, {21001, 1, 0}, 0, {21473, 100000, 0}},
      // 6 x 1e8 x 6 is too large. The third is cut back first: 2147300000 /
      // (6 x 1e8) = 3 is below its reference, so 4; still too large, the
      // first then takes 2147300000 / (1e8 x 4) = 5.
      {"both cut back", 3, {3, 100000000, 3}, {4, 1, 4}, 0, {5, 100000000, 4}},
      // Not even the references fit: they are asked for, and refused.
      {"references beyond the largest table", 2, {7, 300000000, 0}, {8, 1, 0}, 0, {8, 300000000, 0}},
      {"a loaded table grows exactly", 2, {10, 12, 0}, {11, 30, 0}, 57, {11, 30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RifGroup g = extents(c.nref, c.ext[0], c.ext[1], c.ext[2]);
    g.IPDIR = c.IPDIR;
    const std::array<int, 3> got = rifGrownExtents(g, c.ref);
    const std::size_t n = static_cast<std::size_t>(std::max(c.nref, 1));
    for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(got[k], c.grown[k]) << "extent " << k + 1;
  }
}

TEST(RifHeaderForm, StoredCodeLosesItsHundredsForSinglePrecision) {
  struct Case {
    std::int64_t code, stored;
  } cases[] = {{121, 21}, {221, 221}, {100, 0}, {152, 52}, {203, 203}};
  for (const Case& c : cases) {
    RifGroup g;
    g.NRTAB = c.code;
    EXPECT_EQ(rifHeaderWords(g)[1], c.stored) << c.code;
  }
}

TEST(RifHeaderForm, ACompatibleHeaderIsUnpackedInSixtyFourBits) {
  // A foreign writer's packed 2147/999/999 (above 2^31) reads back whole.
  const std::array<std::int64_t, 5> h{5, 3, 99, 2147999999, 2147999999};
  RifGroup g;
  ASSERT_TRUE(rifHeaderRead(h, g));
  EXPECT_EQ(g.NRTAB, 103);
  EXPECT_EQ(g.NWALL, 2147);
  EXPECT_EQ(g.NWALL2, 999);
  EXPECT_EQ(g.NWALL3, 999);
  EXPECT_EQ(g.NWTAB3, 999);
  const std::array<std::int64_t, 7> two{7, 202, 50, 3, 30000, 4, 70000};
  ASSERT_TRUE(rifHeaderRead(two, g));
  EXPECT_EQ(g.NRTAB, 202);
  EXPECT_EQ(g.NWALL, 30000);
  EXPECT_EQ(g.NWALL2, 70000);
  const std::array<std::int64_t, 5> oneExpanded{7, 1, 50, 3, 4};
  EXPECT_FALSE(rifHeaderRead(oneExpanded, g)) << "one reference is always compatible";
  const std::array<std::int64_t, 5> badLength{6, 1, 50, 3, 4};
  EXPECT_FALSE(rifHeaderRead(badLength, g));
}

TEST_F(PtabTest, ATwoReferenceTableOfTenByTwelveTakes121Words) {
  ASSERT_EQ(declare("GRPA", {10, 12, 10}, 2), 0);
  const RifGroup a = group("GRPA");
  EXPECT_EQ(a.NWALL, 10);
  EXPECT_EQ(a.NWALL2, 12);
  EXPECT_EQ(a.IPTAB, a.IHTAB + 3 + 5);
  EXPECT_EQ(rifcom().streamCount, 10) << "kind 0 of single precision prepares the chunk streams";
  EXPECT_EQ(rifTableExtent(a) + 1, 121);
  // Header, table and word 0 are allocated in one piece of IB + LH +
  // extent + 1 integers; the file hands out whole blocks of 1024, so a
  // piece of exactly 1024 leaves the next table at the next block and one
  // integer more pushes it one block further.
  struct Case {
    const char* name;
    int code;
    std::array<int, 3> itab;
    std::int64_t step;
  } cases[] = {{"K1015", 12, {5, 203, 0}, 1024},
               {"K1020", 12, {5, 204, 0}, 2048},
               {"O1015", 1, {1015, 0, 0}, 1024},
               {"O1016", 1, {1016, 0, 0}, 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(declare(c.name, c.itab, c.code), 0);
    const std::int64_t at = group(c.name).IHTAB;
    ASSERT_EQ(declare(std::string(c.name) + "N", {1, 0, 0}, 1), 0);
    EXPECT_EQ(group(std::string(c.name) + "N").IHTAB - at, c.step);
  }
  // Header on file: the packed name then LH, code, IPTAB, USED, ALLOC.
  std::array<std::int64_t, 8> h{};
  ASSERT_TRUE(rifReadIntegers(1, a.IHTAB, h));
  const auto name = rifPackName("GRPA");
  EXPECT_EQ(h[0], name[0]);
  EXPECT_EQ(h[3], 5);
  EXPECT_EQ(h[4], 2);
  EXPECT_EQ(h[5], a.IPTAB);
  EXPECT_EQ(h[6], 0);
  EXPECT_EQ(h[7], 10 * 100000 + 12);
}

TEST_F(PtabTest, ExtendingKeepsEveryEntryAndShrinkingIsRefused) {
  struct Case {
    const char* name;
    int code;
    std::array<int, 3> first, used, second, third;
  } cases[] = {
      {"ONE", 1, {10, 0, 0}, {8, 0, 0}, {20, 0, 0}, {33, 0, 0}},
      {"TWO", 2, {10, 12, 0}, {8, 12, 0}, {10, 20, 0}, {15, 21, 0}},
      {"THREE", 3, {4, 5, 6}, {3, 5, 4}, {6, 5, 6}, {6, 7, 9}},
      // Inner extents narrowed to the used ones: the used entries lie far
      // apart in the old table (rows of 200 x 200) and close in the new.
      {"NARROW", 3, {4, 200, 200}, {3, 5, 4}, {4, 5, 4}, {6, 7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(declare(c.name, c.first, c.code), 0);
    RifGroup* g = &group(c.name);
    const int n2 = std::max(c.used[1], 1);
    const int n3 = std::max(c.used[2], 1);
    for (int a = 1; a <= c.used[0]; ++a)
      for (int b = 1; b <= n2; ++b)
        for (int d = 1; d <= n3; ++d) {
          const std::array<std::int64_t, 1> v{mark(a, b, d)};
          ASSERT_TRUE(rifWriteIntegers(1, entryOf(*g, a, b, d), v));
        }
    g->NWTAB = c.used[0];
    g->NWTAB2 = c.used[1];
    g->NWTAB3 = c.used[2];
    for (const auto& ext : {c.second, c.third}) {
      ASSERT_EQ(declare(c.name, ext, c.code), 0);
      g = &group(c.name);
      EXPECT_EQ(g->NWALL, ext[0]);
      EXPECT_EQ(g->NWTAB, c.used[0]);
      for (int a = 1; a <= c.used[0]; ++a)
        for (int b = 1; b <= n2; ++b)
          for (int d = 1; d <= n3; ++d) ASSERT_EQ(read(entryOf(*g, a, b, d)), mark(a, b, d)) << a << "," << b << "," << d;
      // Entries beyond the used ones are empty in the new table.
      EXPECT_EQ(read(entryOf(*g, ext[0], std::max(ext[1], 1), std::max(ext[2], 1))), 0);
    }
    EXPECT_EQ(declare(c.name, c.third, c.code), kRifTableExists);
    EXPECT_EQ(declare(c.name, {c.used[0] - 1, c.third[1], c.third[2]}, c.code), kRifReduceIgnored);
    EXPECT_TRUE(printed("     Attempt to reduce pointer table size is ignored."));
  }
}

TEST_F(PtabTest, TheRefusals) {
  EXPECT_EQ(declare("BIG", {21474, 99999, 0}, 2), kRifMaxReference);
  EXPECT_EQ(declare("BIG", {50000, 50000, 0}, 2), kRifMaxReference);
  EXPECT_EQ(declare("BIG3", {2000, 2000, 1000}, 3), kRifMaxReference);
  EXPECT_EQ(declare("BIG1", {2147483647, 0, 0}, 1), kRifMaxReference) << "one reference number too";
  EXPECT_TRUE(printedContaining("     Maximum reference value exceeded. IDGR: BIG     "));
  EXPECT_EQ(rifcom().groupCount, 0) << "a refused declaration leaves no group";
  EXPECT_EQ(declare("FOUR", {1, 1, 1}, 4), kRifCreateFailed);
  for (int k = 1; k <= kRifMaxGroups; ++k) ASSERT_EQ(declare("G" + std::to_string(k), {1, 0, 0}, 1), 0) << k;
  EXPECT_EQ(declare("G201", {1, 0, 0}, 1), kRifTooManyGroups);
  EXPECT_TRUE(printed("     Too many pointer tables. IDGR: G201    "));
  EXPECT_EQ(rifcom().groupCount, kRifMaxGroups);
}

TEST_F(PtabTest, PredefinedNamesKeepTheirKindAndTakeOnlyThePrecision) {
  ASSERT_EQ(declare("GNODE", {5, 0, 0}, 299), 0);
  EXPECT_EQ(group("GNODE").NRTAB, 231);
  ASSERT_EQ(declare("W1MOTION", {2, 3, 0}, 7), 0);
  EXPECT_EQ(group("W1MOTION").NRTAB, 102);
}

// Writes a single-precision record at space from the chunk streams and
// returns its address.
std::int64_t writeRecord(std::vector<float> values, std::int64_t lead = 0) {
  std::int64_t ip = 0;
  int ierr = 0;
  const std::array<int, 1> ref{1};
  CHNK73("T", ref, 1, 1, ip, static_cast<std::int64_t>(values.size()) + lead, ierr);
  EXPECT_EQ(ierr, 0);
  std::int64_t q = ip + lead;
  MAWS02(1, q, static_cast<std::int64_t>(values.size()), values);
  return ip + lead;
}

void addToList(RifGroup& g, std::int64_t p, std::int64_t a, std::int64_t b) {
  std::int64_t q = g.IPTAB + 1 + g.IDSEQ;
  const std::array<std::int64_t, 1> v{p};
  NCDW01(g.IATAB, q, 1, v);
  ++g.IDSEQ;
  g.NWTAB = std::max(g.NWTAB, a);
  g.NWTAB2 = std::max(g.NWTAB2, b);
}

TEST_F(PtabTest, CompletingATemporaryTable) {
  // Kind 2: the second record with the same references is not entered.
  ASSERT_EQ(declare("MODEL", {0, 0, 0}, 22), 0);
  RifGroup& m = group("MODEL");
  ASSERT_TRUE(m.temporary());
  const std::int64_t p1 = writeRecord({5, 2, 3, 0, 7});
  const std::int64_t p2 = writeRecord({5, 1, 1, 0, 8});
  const std::int64_t p3 = writeRecord({5, 2, 3, 0, 9});
  addToList(m, p1, 2, 3);
  addToList(m, p2, 1, 1);
  addToList(m, p3, 2, 3);
  int ierr = 0;
  PTCL73("MODEL", ierr);
  EXPECT_EQ(ierr, kRifRecordExists);
  const RifGroup& done = group("MODEL");
  EXPECT_FALSE(done.temporary());
  EXPECT_EQ(done.NWALL, 2);
  EXPECT_EQ(done.NWALL2, 3);
  EXPECT_EQ(read(entryOf(done, 2, 3, 0)), p1) << "the first record stays entered";
  EXPECT_EQ(read(entryOf(done, 1, 1, 0)), p2);
  EXPECT_EQ(read(entryOf(done, 1, 2, 0)), 0);

  // Kind 5: records of the same references form a chain.
  ASSERT_EQ(declare("LOADS", {0, 0, 0}, 52), 0);
  RifGroup& l = group("LOADS");
  const std::int64_t L = rifIntegerLength(1);
  const std::int64_t q1 = writeRecord({6, 1, 0, 0, 0, 2}, L);
  const std::int64_t q2 = writeRecord({6, 1, 0, 0, 0, 2}, L);
  ASSERT_TRUE(rifWriteChainWord(1, 1, q1, 0));
  ASSERT_TRUE(rifWriteChainWord(1, 1, q2, 0));
  addToList(l, q1, 1, 2);
  addToList(l, q2, 1, 2);
  PTCL73("LOADS", ierr);
  EXPECT_EQ(ierr, 0);
  const RifGroup& chained = group("LOADS");
  EXPECT_EQ(read(entryOf(chained, 1, 2, 0)), q1);
  std::int64_t next = -1;
  ASSERT_TRUE(rifReadChainWord(1, 1, q1, next));
  EXPECT_EQ(next, q2);
  ASSERT_TRUE(rifReadChainWord(1, 1, q2, next));
  EXPECT_EQ(next, 0);
  // Both scratch arrays are back in the slot table.
  EXPECT_EQ(rifcom().scratch[1].state, 0);
  EXPECT_EQ(rifcom().scratch[2].state, 0);
}

TEST_F(PtabTest, ChunksAreRoundedAndLargeRecordsBypassTheStreams) {
  std::int64_t a = 0, b = 0, c = 0;
  int ierr = 0;
  const std::array<int, 1> ref{3};
  CHNK73("T", ref, 1, 1, a, 3, ierr);
  CHNK73("T", ref, 1, 1, b, 3, ierr);
  EXPECT_EQ(b - a, 4) << "3 values take 4 positions";
  EXPECT_EQ(rifcom().streamCount, 3);
  CHNK73("T", ref, 1, 1, c, 2048, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NE(c, b + 4);
  EXPECT_EQ(rifcom().streams[3].position, b + 4) << "the stream did not move";
  // Every chunk ends just before a position of 1 modulo the chunk size.
  const RifChunkStream& s = rifcom().streams[3];
  EXPECT_EQ((s.position + s.remaining) % 2048, 1);
}

}  // namespace
}  // namespace liskavor
