// Writing records to a direct-access file and reading them back.
#include <gtest/gtest.h>

#include <filesystem>

#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

class WriteTest : public RifTest {
 protected:
  void SetUp() override {
    RifTest::SetUp();
    ASSERT_EQ(open("w.uin", "NEW"), "EMPTY");
  }
  static int put(std::string_view name, std::vector<float> values, int nw = -1, int ndim = -1) {
    int n = nw < 0 ? static_cast<int>(values.size()) : nw;
    int d = ndim < 0 ? static_cast<int>(values.size()) : ndim;
    int ierr = 0;
    PRES73(name, n, values, d, ierr);
    return ierr;
  }
  // Selects the output file as input (completing its temporary tables).
  static void readBack() {
    int in = 1, none = 0, ierr = 0;
    SFIL73(in, "KAPLIN", none, "DEFAULT", 0, ierr);
  }
  static std::int64_t entry(std::int64_t p) {
    std::array<std::int64_t, 1> v{};
    EXPECT_TRUE(rifReadIntegers(1, p, v));
    return v[0];
  }
  std::vector<float> record = std::vector<float>(50);
};

TEST_F(WriteTest, TheFirstRecordOfAnUndeclaredTypeMakesItsGroup) {
  EXPECT_EQ(put("WDRESREF", {5, 1, 0, 0.5f, 0}), 0);
  EXPECT_TRUE(group("WDRESREF").temporary());
  EXPECT_EQ(put("WDRESREF", {5, 1, 0, 0.7f, 0}), kRifRecordExists);
  EXPECT_EQ(put("W2HDRIFT", {4, 3, 9, 9}), 0);
  EXPECT_EQ(group("W2HDRIFT").nref(), 1);
  EXPECT_EQ(group("W2HDRIFT").NWTAB, 3);
  readBack();
  int nw = 0, ierr = 0;
  const std::array<int, 1> one{1}, three{3};
  GRES73("WDRESREF", nw, one, 1, record, 50, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[3], 0.5f) << "the second write changed nothing";
  GRES73("W2HDRIFT", nw, three, 1, record, 50, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nw, 4);
}

TEST_F(WriteTest, ReferenceValuesAndTheirRounding) {
  EXPECT_EQ(put("WDRESREF", {5, 0.4f, 0, 0, 0}), kRifZeroReference);
  EXPECT_TRUE(printedContaining("     Reference is zero or negative. IDGR:WDRESREF  NREF:"));
  EXPECT_TRUE(printedContaining(" *** ERROR RETURN FROM PRES73, ERROR FLAG = -7336"));
  EXPECT_EQ(put("WDRESREF", {5, 3e9f, 0, 0, 0}), kRifMaxReference) << "no table is made for it";
  EXPECT_EQ(put("WDRESREF", {5, 0.5f, 0, 0, 0}), 0);
  EXPECT_EQ(group("WDRESREF").NWTAB, 1);
}

// A temporary table becomes the table of its highest reference numbers
// when it is completed: a record that would make that table larger than
// the largest one is refused, and the highest references stay.
TEST_F(WriteTest, ATemporaryTableIsHeldToTheLargestTableItCanBecome) {
  EXPECT_EQ(put("AMDSTIFF", {4, 2000, 1, 1}), 0);
  EXPECT_EQ(put("AMDSTIFF", {4, 1, 2000, 1}), 0);
  EXPECT_EQ(put("AMDSTIFF", {4, 1, 1, 1000}), kRifMaxReference);
  EXPECT_TRUE(printedContaining("     Maximum reference value exceeded. IDGR: AMDSTIFF"));
  const RifGroup& g = group("AMDSTIFF");
  EXPECT_TRUE(g.temporary());
  EXPECT_EQ(g.NWTAB3, 1);
  EXPECT_EQ(g.IDSEQ, 2) << "the refused record is not listed";
}

// While a sequential file is copied (rifLimitTables), the tables of the
// output file together do not pass the entries named: a record whose
// reference numbers would make its table pass what the other tables leave
// is refused before the table is made, counting the table it would make
// (here the ten rows a FILE READ declares); a table grows by doubling only
// as far as that room. A table that grows is replaced, and the space of
// the tables replaced stays in the file: the table being replaced and
// those replaced before count as the others do. A temporary table
// likewise.
TEST_F(WriteTest, TablesAreHeldToTheLimitNamed) {
  int ierr = 0;
  PTAB73("W1MOTION", std::array<int, 3>{10, 12, 0}, 2, ierr);
  ASSERT_EQ(ierr, 0);
  PTAB73("WDRESREF", std::array<int, 3>{1500, 0, 0}, 1, ierr);
  ASSERT_EQ(ierr, 0);
  rifLimitTables({5000, 0});
  EXPECT_EQ(rifTableRoom(&group("W1MOTION")), 3380) << "5000 less the 1500 of WDRESREF and its own 120";
  std::vector<float> motion(16, 0.5f);
  motion[0] = 16;
  motion[1] = 1;
  motion[2] = 100;
  EXPECT_EQ(put("W1MOTION", motion), kRifOutsideTable) << "a table of 10 x 100 entries";
  EXPECT_EQ(group("W1MOTION").NWALL2, 100);
  motion[2] = 251;
  EXPECT_EQ(put("W1MOTION", motion), kRifMaxReference) << "1 x 251 used, a table of 10 x 251";
  EXPECT_EQ(group("W1MOTION").NWTAB2, 100);
  const std::optional<RifTableRefusal> refused = rifTakeTableRefusal();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->name.trimmed(), "W1MOTION");
  EXPECT_EQ(refused->nref, 2);
  EXPECT_EQ(refused->extents, (std::array<std::int64_t, 3>{10, 251, 0}));
  EXPECT_EQ(refused->room, 2380) << "5000 less 1500, the 120 replaced and its own 1000";
  EXPECT_EQ(refused->limit, 5000);
  EXPECT_FALSE(rifTakeTableRefusal().has_value()) << "taken once";
  // 5000 less the 1000 of W1MOTION, the 120 it replaced and its own 1500:
  // WDRESREF grows to 2380, not 3000.
  EXPECT_EQ(put("WDRESREF", {5, 1501, 0, 0, 0}), kRifOutsideTable);
  EXPECT_EQ(group("WDRESREF").NWALL, 2380);
  EXPECT_EQ(put("WDRESREF", {5, 2381, 0, 0, 0}), kRifMaxReference);
  EXPECT_EQ(rifTakeTableRefusal()->room, 0);
  // Nothing is left for a new table, not even a temporary one.
  EXPECT_EQ(put("XQTEMP", {4, 1, 0, 0}), kRifMaxReference);
  // Without limits named only the largest table holds.
  rifLimitTables({});
  EXPECT_EQ(put("W1MOTION", motion), kRifOutsideTable);
  EXPECT_EQ(put("XQTEMP", {4, 1, 0, 0}), 0);
  EXPECT_TRUE(group("XQTEMP").temporary());
}

// References 2, 4, 8, ... each replace the table by one twice as large:
// the tables replaced (together one entry less than the last) stay in
// the file. With 65536 entries named, the chain stops where the tables
// made would pass them, and the file, measured once closed, holds little
// more than they take (8 bytes an entry; each area takes whole allocation
// blocks). Without the replaced tables counted, 1, 2, ..., 32768 and then
// 65436 made the file twice that.
TEST_F(WriteTest, TheLimitNamedBoundsTheFileThroughAChainOfExtensions) {
  constexpr std::int64_t kEntries = 65536;
  int ierr = 0;
  PTAB73("WDRESREF", std::array<int, 3>{1, 0, 0}, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const std::uintmax_t empty = std::filesystem::file_size("w.uin");
  rifLimitTables({kEntries, 0});
  EXPECT_EQ(put("WDRESREF", {5, 1, 0, 0.5f, 0}), 0);
  for (int r = 2; r <= 32768; r *= 2) {
    SCOPED_TRACE(r);
    EXPECT_EQ(put("WDRESREF", {5, float(r), 0, 0.5f, 0}), kRifOutsideTable);
    EXPECT_EQ(group("WDRESREF").NWALL, r);
  }
  EXPECT_EQ(put("WDRESREF", {5, 65436, 0, 0.5f, 0}), kRifMaxReference);
  const std::optional<RifTableRefusal> refused = rifTakeTableRefusal();
  EXPECT_TRUE(refused.has_value() && refused->room == 1) << "65536 less 32768 and the 32767 replaced";
  rifLimitTables({});
  CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0);
  const std::uintmax_t bytes = std::filesystem::file_size("w.uin") - empty;
  EXPECT_LE(bytes, std::uintmax_t{kEntries} * 8 * 3 / 2) << bytes;
}

TEST_F(WriteTest, LongRecordsAndShortArrays) {
  // Count 10, NW 10, NDIM 6: six words written, status 7304.
  EXPECT_EQ(put("WDRESREF", {10, 1, 3, 4, 5, 6}, 10, 6), kRifTruncated);
  // Count 12 given with NW 8: the room of 12 is taken, 8 written.
  EXPECT_EQ(put("WDRESREF", {12, 2, 3, 4, 5, 6, 7, 8}, 8, 8), 0);
  readBack();
  int nw = 0, ierr = 0;
  const std::array<int, 1> two{2};
  GRES73("WDRESREF", nw, two, 1, record, 50, ierr);
  EXPECT_EQ(nw, 12);
  EXPECT_EQ(record[7], 8.0f);
}

TEST_F(WriteTest, TablesOnTheFileAreExtendedAndAddressedByTheirExtents) {
  int ierr = 0;
  const std::array<int, 3> hundred{100, 0, 0};
  PTAB73("WDRESREF", hundred, 1, ierr);
  ASSERT_EQ(ierr, 0);
  rifcom().printSwitch = 1;
  EXPECT_EQ(put("WDRESREF", {5, 150, 0, 0, 0}), kRifOutsideTable);
  EXPECT_TRUE(printed("     Pointer table extended.WDRESREF       1"));
  // The extent passed is doubled (the writer's table grows geometrically).
  const RifGroup& w = group("WDRESREF");
  EXPECT_EQ(w.NWALL, 200);
  EXPECT_GT(entry(w.IPTAB + 150), 0);
  const std::array<int, 3> fiveByFive{5, 5, 0};
  PTAB73("W1MOTION", fiveByFive, 2, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(put("W1MOTION", {6, 3, 2, 1, 1, 1}), 0);
  const RifGroup& m = group("W1MOTION");
  EXPECT_GT(entry(m.IPTAB + 12), 0);
  EXPECT_EQ(entry(m.IPTAB + 11), 0);
  // The header follows the used extents.
  std::array<std::int64_t, 7> h{};
  ASSERT_TRUE(rifReadIntegers(1, m.IHTAB, h));
  EXPECT_EQ(h[6], 3 * 100000 + 2);
}

// Records whose references rise one by one past a declared table: each
// extension at least doubles the extent passed, so that 300 records
// extend a table of 10 (12) only ceil(log2(300 / 10)) = 5 (ceil(log2(300 /
// 12)) = 5) times, and the words the extensions copy stay below the final
// table. Every record reads back at its references from the file.
TEST_F(WriteTest, RisingReferencesDoubleTheExtentTheyPass) {
  constexpr int kRecords = 300;
  struct Case {
    const char* name;
    int code;
    std::array<int, 3> declared;
    int rising;  // the reference (0, 1, 2) that counts the records; the others are 1
    std::array<std::int64_t, 3> extents;
    int extensions;
  } cases[] = {
      {"ONE", 1, {10, 0, 0}, 0, {320, 0, 0}, 5},
      {"TWOSECND", 2, {10, 12, 0}, 1, {10, 384, 0}, 5},
      {"TWOFIRST", 2, {10, 12, 0}, 0, {320, 12, 0}, 5},
      {"THREE", 3, {10, 12, 10}, 0, {320, 12, 10}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ierr = 0;
    PTAB73(c.name, c.declared, c.code, ierr);
    ASSERT_EQ(ierr, 0);
    rifcom().extensionWordsCopied = 0;
    int extended = 0;
    for (int k = 1; k <= kRecords; ++k) {
      std::array<float, 3> ref{1, 1, 1};
      ref[static_cast<std::size_t>(c.rising)] = static_cast<float>(k);
      const int st = put(c.name, {6, ref[0], ref[1], ref[2], static_cast<float>(k), -1});
      ASSERT_TRUE(st == 0 || st == kRifOutsideTable) << k << ": " << st;
      extended += st == kRifOutsideTable;
    }
    const RifGroup& g = group(c.name);
    EXPECT_EQ(extended, c.extensions);
    EXPECT_EQ((std::array<std::int64_t, 3>{g.NWALL, g.NWALL2, g.NWALL3}), c.extents);
    const std::int64_t table = c.extents[0] * std::max<std::int64_t>(c.extents[1], 1) * std::max<std::int64_t>(c.extents[2], 1) + 1;
    EXPECT_LE(rifcom().extensionWordsCopied, table);
  }
  readBack();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nref = c.code;
    for (int k = 1; k <= kRecords; ++k) {
      std::array<int, 3> ref{1, 1, 1};
      ref[static_cast<std::size_t>(c.rising)] = k;
      int nw = 0, ierr = 0;
      GRES73(c.name, nw, ref, nref, record, 50, ierr);
      ASSERT_EQ(ierr, 0) << k;
      ASSERT_EQ(nw, 6);
      ASSERT_EQ(record[4], static_cast<float>(k));
    }
  }
}

TEST_F(WriteTest, RecordsOfOneReferenceInAChain) {
  int ierr = 0;
  const std::array<int, 3> four{4, 0, 0};
  PTAB73("LOAD1", four, 51, ierr);
  ASSERT_EQ(ierr, 0);
  for (float v : {1.0f, 2.0f, 3.0f}) EXPECT_EQ(put("LOAD1", {5, 2, 0, 0, v}), 0);
  const RifGroup& g = group("LOAD1");
  std::int64_t at = entry(g.IPTAB + 2);
  std::vector<float> seen;
  for (int k = 0; k < 5 && at > 0; ++k) {
    std::vector<float> v(5);
    std::int64_t q = at;
    MARS02(1, q, 5, v);
    seen.push_back(v[4]);
    std::int64_t next = 0;
    ASSERT_TRUE(rifReadChainWord(1, 1, at, next));
    at = next;
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
  readBack();
  int nrec = 0, nref = 0;
  std::array<int, 3> imax{};
  GNRC73("LOAD1", nrec, imax, nref, ierr);
  EXPECT_EQ(nrec, 3);
}

TEST_F(WriteTest, TwoReferenceRecordsThroughATemporaryTable) {
  EXPECT_EQ(put("W1MOTION", {6, 2, 3, 1, 2, 3}), 0);
  EXPECT_EQ(put("W1MOTION", {6, 1, 1, 4, 5, 6}), 0);
  EXPECT_EQ(put("W1MOTION", {6, 2, 3, 7, 8, 9}), 0) << "the duplicate shows when the table is completed";
  readBack();
  const RifGroup& g = group("W1MOTION");
  EXPECT_EQ(g.NWALL, 2);
  EXPECT_EQ(g.NWALL2, 3);
  int nw = 0, ierr = 0;
  const std::array<int, 2> ref{2, 3};
  GRES73("W1MOTION", nw, ref, 2, record, 50, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[3], 1.0f) << "the first record stays entered";
}

TEST_F(WriteTest, DoublePrecisionRecordsRoundTrip) {
  int ierr = 0;
  const std::array<int, 3> two{2, 0, 0};
  PTAB73("W2SUM", two, 201, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(put("W2SUM", {4, 2, 0.1f, -3.5e30f}), 0);
  readBack();
  int nw = 0;
  const std::array<int, 1> r{2};
  GRES73("W2SUM", nw, r, 1, record, 50, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[2], 0.1f);
  EXPECT_EQ(record[3], -3.5e30f);
}

TEST_F(WriteTest, OnlyKnownKindsOfOutput) {
  int none = 0, ierr = 0;
  int out = -1;
  SFIL73(none, "DEFAULT", out, "KAPLIN", 0, ierr);
  out = 0;
  SFIL73(none, "DEFAULT", out, "NONE", 0, ierr);
  EXPECT_EQ(put("WDRESREF", {5, 1, 0, 0, 0}), kRifBadFileType);
  EXPECT_TRUE(printed("     Impossible file type."));
}

// A table loaded from a file that another program wrote (it has a
// directory entry) grows to the record's references exactly: only the
// tables this program makes grow by doubling.
class LoadedTableWriteTest : public RifTest {};

TEST_F(LoadedTableWriteTest, GrowsToTheReferencesExactly) {
  writeAndOpen("old.uin", "SET 1\nGROUP WDRESREF 1 4 0 0\nRECORD 5 1 0 0 0\nGROUP W1MOTION 2 2 3 0\nRECORD 6 1 1 0 0 0\n",
               "OLD");
  int set = 0, ierr = 0;
  CSEL73(set, ierr);
  ASSERT_EQ(ierr, 0);
  int none = 0, out = 1;
  SFIL73(none, "DEFAULT", out, "KAPLIN", 0, ierr);
  ASSERT_GT(group("WDRESREF").IPDIR, 0);
  std::vector<float> one{5, 7, 0, 0, 9}, two{6, 3, 5, 0, 0, 9};
  int ndim = 5;
  PRES73("WDRESREF", 5, one, ndim, ierr);
  EXPECT_EQ(ierr, kRifOutsideTable);
  ndim = 6;
  PRES73("W1MOTION", 6, two, ndim, ierr);
  EXPECT_EQ(ierr, kRifOutsideTable);
  EXPECT_EQ(group("WDRESREF").NWALL, 7);
  EXPECT_EQ(group("W1MOTION").NWALL, 3);
  EXPECT_EQ(group("W1MOTION").NWALL2, 5);
  std::vector<float> back(10);
  int nw = 0;
  GRES73("W1MOTION", nw, std::vector<int>{1, 1}, 2, back, 10, ierr);
  EXPECT_EQ(ierr, 0) << "the old record kept its place";
  GRES73("W1MOTION", nw, std::vector<int>{3, 5}, 2, back, 10, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(back[5], 9.0f);
}

}  // namespace
}  // namespace liskavor
