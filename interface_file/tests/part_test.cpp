// Reading and writing part of a record: by position on a direct-access
// file, and the continuation of records cut on sequential files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

// A direct-access file that is both the input and the output file, so
// what PRES73/PREM73 write GREM73 reads at once.
class PartDirectTest : public RifTest {
 protected:
  void SetUp() override {
    RifTest::SetUp();
    ASSERT_EQ(open("p.uin", "NEW"), "EMPTY");
    int in = 1, none = 0, ierr = 0;
    SFIL73(in, "KAPLIN", none, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  static void declare(std::string_view name, std::array<int, 3> extents, int code) {
    int ierr = 0;
    PTAB73(name, extents, code, ierr);
    ASSERT_EQ(ierr, 0);
  }
  static int put(std::string_view name, std::vector<float> values) {
    int ndim = static_cast<int>(values.size()), ierr = 0;
    PRES73(name, ndim, values, ndim, ierr);
    return ierr;
  }
  // A record of n words (its count) whose value k is k from value 3 on,
  // with reference r as value 2.
  static std::vector<float> numbered(int n, int r) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) v[static_cast<std::size_t>(k - 1)] = static_cast<float>(k);
    v[0] = static_cast<float>(n);
    v[1] = static_cast<float>(r);
    return v;
  }
  static std::int64_t entry(std::int64_t p) {
    std::array<std::int64_t, 1> v{};
    EXPECT_TRUE(rifReadIntegers(1, p, v));
    return v[0];
  }
  struct Got {
    int status;
    int nwr;
    std::vector<float> values;
  };
  Got grem(std::string_view name, std::vector<int> iref, int niref, int iprec, int nrec) {
    std::vector<float> out(100, -1.0f);
    int nwr = -1, ierr = -1;
    GREM73(name, nwr, iref, niref, iprec, out, nrec, ierr);
    out.resize(static_cast<std::size_t>(std::clamp(nwr, 0, 100)));
    return {ierr, nwr, out};
  }
  static int prem(std::string_view name, int nwr, std::vector<int> iref, int niref, int iprec,
                  std::vector<float> values) {
    int nrec = static_cast<int>(values.size()), ierr = -1;
    PREM73(name, nwr, iref, niref, iprec, values, nrec, ierr);
    return ierr;
  }
};

TEST_F(PartDirectTest, ReadingFromAWordPosition) {
  declare("WDRESREF", {5, 0, 0}, 1);
  ASSERT_EQ(put("WDRESREF", numbered(20, 1)), 0);
  ASSERT_EQ(put("WDRESREF", numbered(6, 3)), 0);
  struct Case {
    int iref, iprec, nrec, status, nwr;
    float first, last;  // the words that come back
  };
  const Case cases[] = {
      {1, 9, 100, 0, 12, 9, 20},               // values 9 .. 20
      {1, 9, 5, kRifTruncated, 5, 9, 13},      // values 9 .. 13
      {1, 21, 100, kRifPointerOutside, 20, 0, 0},  // NWR := the record's length
      {1, 0, 100, kRifPointerOutside, 20, 0, 0},  // before the first word
      {1, 1, 100, 0, 20, 20, 20},              // the whole record, count first
      {3, 6, 100, 0, 1, 6, 6},                 // the last word alone
      {2, 1, 100, kRifNoRecord, 0, 0, 0},        // an empty entry
      {4, 1, 100, kRifOutsideTable, 0, 0, 0},    // beyond the used range
      {0, 1, 100, kRifOutsideTable, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IREF " << c.iref << " IPREC " << c.iprec << " NREC " << c.nrec);
    const Got g = grem("WDRESREF", {c.iref}, 1, c.iprec, c.nrec);
    EXPECT_EQ(g.status, c.status);
    EXPECT_EQ(g.nwr, c.nwr);
    if (c.status == 0 || c.status == kRifTruncated) {
      ASSERT_EQ(g.values.size(), static_cast<std::size_t>(c.nwr));
      EXPECT_EQ(g.values.front(), c.first);
      EXPECT_EQ(g.values.back(), c.last);
    }
  }
  EXPECT_EQ(group("WDRESREF").IDSEQ, 2) << "the last record addressed";
  EXPECT_EQ(grem("NOSUCHGR", {1}, 1, 1, 100).status, kRifNoGroup);
}

TEST_F(PartDirectTest, TwoReferencesNeedACompletedTable) {
  ASSERT_EQ(put("W1MOTION", {6, 2, 3, 1, 2, 3}), 0);
  ASSERT_TRUE(group("W1MOTION").temporary());
  EXPECT_EQ(grem("W1MOTION", {2, 3}, 2, 1, 100).status, kRifTemporaryTable);
  declare("W1EXFORC", {2, 4, 0}, 2);
  ASSERT_EQ(put("W1EXFORC", {7, 2, 3, 10, 20, 30, 40}), 0);
  const Got g = grem("W1EXFORC", {2, 3}, 2, 4, 100);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.values, (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(group("W1EXFORC").IDSEQ2, 3);
  EXPECT_EQ(grem("W1EXFORC", {2, 5}, 2, 1, 100).status, kRifOutsideTable);
}

TEST_F(PartDirectTest, OverwritingInPlace) {
  declare("WDRESREF", {5, 0, 0}, 1);
  ASSERT_EQ(put("WDRESREF", numbered(12, 2)), 0);
  const RifGroup& g = group("WDRESREF");
  const std::int64_t before = entry(g.IPTAB + 2);
  std::vector<float> fresh = numbered(12, 2);
  for (std::size_t k = 2; k < 12; ++k) fresh[k] = 100.0f + static_cast<float>(k);
  EXPECT_EQ(prem("WDRESREF", 12, {2}, 1, 1, fresh), 0);
  EXPECT_EQ(entry(g.IPTAB + 2), before) << "no new area";
  EXPECT_EQ(grem("WDRESREF", {2}, 1, 1, 100).values, fresh);
  // A write that would reach past the record is cut to it; one that starts
  // past it writes nothing.
  int nrec = 4, ierr = 0;
  const std::vector<float> four{1, 2, 3, 4};
  PREM73("WDRESREF", 12, std::vector<int>{2}, 1, 13, four, nrec, ierr);
  EXPECT_EQ(ierr, kRifPointerOutside);
  nrec = 2;
  PREM73("WDRESREF", 12, std::vector<int>{2}, 1, 9, four, nrec, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  const Got back = grem("WDRESREF", {2}, 1, 9, 100);
  EXPECT_EQ(back.values, (std::vector<float>{1, 2, 110, 111}));
}

TEST_F(PartDirectTest, LengtheningMovesTheRecordAndKeepsItsValues) {
  declare("WDRESREF", {5, 0, 0}, 1);
  ASSERT_EQ(put("WDRESREF", numbered(12, 2)), 0);
  const RifGroup& g = group("WDRESREF");
  const std::int64_t old = entry(g.IPTAB + 2);
  const std::vector<float> tail{13, 14, 15, 16, 17, 18, 19, 20};
  EXPECT_EQ(prem("WDRESREF", 20, {2}, 1, 13, tail), 0);
  const std::int64_t moved = entry(g.IPTAB + 2);
  EXPECT_NE(moved, old);
  std::vector<float> whole = numbered(20, 2);
  EXPECT_EQ(grem("WDRESREF", {2}, 1, 1, 100).values, whole) << "count 20, old values 2..12, then RECORD";
  // The old 12 words were given back: the next record of that size takes
  // them.
  ASSERT_EQ(put("WDRESREF", numbered(12, 4)), 0);
  EXPECT_EQ(entry(g.IPTAB + 4), old);
}

TEST_F(PartDirectTest, ARecordWrittenPieceByPiece) {
  declare("WDRESREF", {5, 0, 0}, 1);
  ASSERT_EQ(put("WDRESREF", numbered(5, 1)), 0);
  ASSERT_EQ(put("WDRESREF", numbered(5, 3)), 0);
  // Entry 2 is empty: the first piece creates the record, value 1 among it.
  const std::vector<float> whole = numbered(10, 2);
  // A piece shorter than the rest of the record reports the cut (7304).
  EXPECT_EQ(prem("WDRESREF", 10, {2}, 1, 1, {whole.begin(), whole.begin() + 4}), kRifTruncated);
  EXPECT_EQ(prem("WDRESREF", 10, {2}, 1, 5, {whole.begin() + 4, whole.end()}), 0);
  EXPECT_EQ(grem("WDRESREF", {2}, 1, 1, 100).values, whole);
  // A new reference: PRES73 starts the record (the whole of it allocated,
  // the first piece written), PREM73 adds the rest.
  const std::vector<float> fresh = numbered(9, 5);
  int n1 = 4, ierr = 0;
  PRES73("WDRESREF", 9, fresh, n1, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(prem("WDRESREF", 9, {5}, 1, 5, {fresh.begin() + 4, fresh.end()}), 0);
  EXPECT_EQ(grem("WDRESREF", {5}, 1, 1, 100).values, fresh);
  // A two-reference table on the file grows for a reference beyond it; the
  // record is written all the same.
  declare("W1EXFORC", {2, 2, 0}, 2);
  rifcom().printSwitch = 1;
  const std::vector<float> rec{6, 3, 1, 7, 8, 9};
  EXPECT_EQ(prem("W1EXFORC", 6, {3, 1}, 2, 1, rec), kRifOutsideTable);
  EXPECT_TRUE(printedContaining("     Reference outside pointer table. IDGR:W1EXFORC NIREF:       2 IREF:       3       1"));
  EXPECT_EQ(group("W1EXFORC").NWALL, 4) << "the extent passed is doubled";
  EXPECT_EQ(group("W1EXFORC").NWALL2, 2);
  EXPECT_EQ(group("W1EXFORC").NWTAB, 3);
  EXPECT_EQ(grem("W1EXFORC", {3, 1}, 2, 1, 100).values, rec);
}

TEST_F(PartDirectTest, RefusedWrites) {
  declare("WDRESREF", {5, 0, 0}, 1);
  ASSERT_EQ(put("WDRESREF", numbered(5, 1)), 0);
  declare("LOAD1", {4, 0, 0}, 51);
  ASSERT_EQ(put("LOAD1", {5, 2, 0, 0, 7}), 0);
  struct Case {
    const char* name;
    int nwr;
    std::vector<int> iref;
    int niref;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {"LOAD1", 8, {2}, 1, kRifCannotLengthen, "     Data group type 5. IDGR: LOAD1    cannot be extended by PREM73"},
      {"WDRESREF", 5, {0}, 1, kRifZeroReference, "     Reference is zero or negative. IDGR:WDRESREF  NREF:       1  IREF:       0"},
      {"WDRESREF", 5, {2}, 1, kRifOutsideTable, nullptr},
      {"WDRESREF", 5, {1, 1000}, 2, kRifOutsideTable, nullptr},  // not the table's shape
      {"NOSUCHGR", 5, {1}, 1, kRifNoGroup, "     Pointer table does not exist, IDGR:NOSUCHGR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    EXPECT_EQ(prem(c.name, c.nwr, c.iref, c.niref, 1, {5, 1, 2, 3, 4, 5, 6, 7}), c.status);
    if (c.line) {
      EXPECT_TRUE(printed(c.line));
    }
    EXPECT_EQ(printedContaining(" *** ERROR RETURN FROM PREM73"), c.status < 0);
  }
  EXPECT_EQ(grem("LOAD1", {2}, 1, 1, 100).values, (std::vector<float>{5, 2, 0, 0, 7})) << "nothing changed";
}

// A group of eight-byte values on a file written by another program: a
// lengthened record keeps its old values in full precision.
class PartDoubleTest : public RifTest {};

TEST_F(PartDoubleTest, LengtheningKeepsEightByteValues) {
  writeAndOpen("d.uin", "SET 1\nGROUP DBLREC 201 3 0 0\nRECORD 5 1 0.1 0.2 0.3\n", "OLD");
  int set = 0, ierr = 0;
  CSEL73(set, ierr);
  ASSERT_EQ(ierr, 0);
  int none = 0, out = 1;
  SFIL73(none, "DEFAULT", out, "KAPLIN", 0, ierr);
  const std::vector<float> tail{0.4f, 0.5f, 0.6f};
  int nrec = 3;
  PREM73("DBLREC", 8, std::vector<int>{1}, 1, 6, tail, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  std::array<std::int64_t, 1> q{};
  ASSERT_TRUE(rifReadIntegers(1, group("DBLREC").IPTAB + 1, q));
  std::array<double, 8> d{};
  std::int64_t at = q[0];
  MARD02(1, at, 8, d);
  EXPECT_EQ(d, (std::array<double, 8>{8, 1, 0.1, 0.2, 0.3, 0.4f, 0.5f, 0.6f}));
  std::vector<float> back(8);
  int nwr = 0;
  nrec = 8;
  GREM73("DBLREC", nwr, std::vector<int>{1}, 1, 1, back, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(back, (std::vector<float>{8, 1, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
}

// ---------------------------------------------------------------------------
// Sequential files
// ---------------------------------------------------------------------------

class PartSequentialTest : public RifTest {
 protected:
  static void openUnit(int unit, const std::string& file, bool formatted, RioStatus status) {
    RioOpenSpec opening;
    opening.file = file;
    opening.status = status;
    opening.form = formatted ? RioForm::Formatted : RioForm::Unformatted;
    int ios = 0;
    rioOpen(unit, opening, ios);
    ASSERT_EQ(ios, 0);
  }
  // Selects `in` (unit 20) for reading and `out` (unit 21, when given) for
  // writing.
  static void select(const std::string& in, const std::string& out, bool formatted) {
    const char* kind = formatted ? "FORMATTED" : "UNFORMATTED";
    int iin = 0, iout = 0, ierr = 0;
    if (!in.empty()) {
      openUnit(20, in, formatted, RioStatus::Old);
      iin = 20;
    }
    if (!out.empty()) {
      openUnit(21, out, formatted, RioStatus::Unknown);
      iout = 21;
    }
    SFIL73(iin, in.empty() ? "DEFAULT" : kind, iout, out.empty() ? "DEFAULT" : kind, 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  static std::string contents(const std::string& file) {
    int ios = 0;
    rioClose(21, RioDisposition::Keep, ios);
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static void python(const std::string& script) {
    {
      std::ofstream f("fixture.py");
      f << script;
    }
    ASSERT_EQ(std::system("python3 fixture.py"), 0);
  }
  // Copies the input to the output record by record through an array of
  // `room` words, each cut record continued piece by piece as FILE READ
  // would with GREM73/PREM73.
  void copy(int room) {
    std::vector<float> buf(static_cast<std::size_t>(room));
    for (int guard = 0; guard < 1000; ++guard) {
      FixedText<8> name;
      int nw = 0, ierr = 0;
      GREC73(name.span(), nw, buf, room, ierr);
      if (ierr < 0) return;
      int ndim = nw, st = 0;
      PRES73(name.str(), nw, buf, ndim, st);
      ASSERT_GE(st, 0);
      ASSERT_EQ(ndim, nw) << name.str() << ": every word read fits a whole card here";
      const bool noCount = name.str() == "GNODE";
      int position = nw + 1;
      for (bool cut = ierr == kRifTruncated; cut;) {
        // NWR is in and out for text lines, and counts from the record's
        // start for records without a count.
        int nwr = 0, nrec = room, rst = 0;
        GREM73(name.str(), nwr, {}, 0, position, buf, nrec, rst);
        ASSERT_GE(rst, 0);
        const int words = noCount ? nwr - (position - 1) : nwr;
        position += words;
        cut = rst == kRifTruncated;
        int wrec = words, wst = 0;
        PREM73(name.str(), words, {}, 0, 0, buf, wrec, wst);
        ASSERT_GE(wst, 0);
        ASSERT_EQ(wrec, words);
      }
      if (ierr == kRifEndOfData) return;
    }
  }
};

TEST_F(PartSequentialTest, FormattedRecordsContinuedByPosition) {
  {
    std::ofstream f("in.uif");
    f << "W1MOTION  1.00000000E+01  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
         "          4.00000000E+00  5.00000000E+00  6.00000000E+00  7.00000000E+00\n"
         "          8.00000000E+00  9.00000000E+00\n"
         "GNODE     1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
         "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n"
         "          9.00000000E+00  1.00000000E+01  1.10000000E+01  1.20000000E+01\n"
         "IEND      0.00000000E+00\n";
  }
  select("in.uif", "", true);
  std::vector<float> rec(20, -1.0f);
  FixedText<8> name;
  int nw = 0, ierr = 0;
  GREC73(name.span(), nw, rec, 6, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(nw, 4);
  // Count first: the missing six words, four to a card, cut on whole cards.
  int nrec = 5, nwr = 0;
  GREM73("W1MOTION", nwr, {}, 0, 5, rec, nrec, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(nwr, 4);
  EXPECT_EQ(nrec, 4);
  EXPECT_EQ(std::vector<float>(rec.begin(), rec.begin() + 4), (std::vector<float>{4, 5, 6, 7}));
  nrec = 20;
  GREM73("W1MOTION", nwr, {}, 0, 9, rec, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwr, 2);
  EXPECT_EQ(rec[1], 9.0f);
  // A record without count: the cut card and the ones after it.
  GREC73(name.span(), nw, rec, 6, ierr);
  EXPECT_EQ(name.str(), "GNODE");
  EXPECT_EQ(nw, 5);
  nrec = 20;
  GREM73("GNODE", nwr, {}, 0, 6, rec, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwr, 13);
  EXPECT_EQ(rec[7], 12.0f);
  GREC73(name.span(), nw, rec, 6, ierr);
  EXPECT_EQ(ierr, kRifEndOfData);
  EXPECT_FALSE(printedContaining("Unsupported data type ignored.")) << "every card was taken by its record";
}

TEST_F(PartSequentialTest, UnformattedRecordsContinued) {
  python(R"PY(
import struct
def rec(b):
    return struct.pack('<i', len(b)) + b + struct.pack('<i', len(b))
def card(name, vals):
    return rec(name.ljust(8).encode() + struct.pack('<4f', *vals))
out = card('W1MOTION', [9, 1, 2, 3]) + card('', [4, 5, 6, 7]) + card('', [8, 9, 0, 0])
out += card('IRECSIZE', [0, 4, 0, 0])
out += card('WDRESREF', [12, 1, 2, 3]) + rec(struct.pack('<4f', 4, 5, 6, 7)) + rec(struct.pack('<4f', 8, 9, 10, 11))
out += card('IEND', [0, 0, 0, 0])
open('in.uiu', 'wb').write(out)
)PY");
  select("in.uiu", "", false);
  std::vector<float> rec(20, -1.0f);
  FixedText<8> name;
  int nw = 0, ierr = 0, nwr = 0, nrec = 10;
  GREC73(name.span(), nw, rec, 10, ierr);
  ASSERT_EQ(nw, 8);
  GREM73("W1MOTION", nwr, {}, 0, 9, rec, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwr, 1);
  EXPECT_EQ(rec[0], 8.0f);
  GREC73(name.span(), nw, rec, 10, ierr);
  ASSERT_EQ(name.str(), "WDRESREF");
  ASSERT_EQ(nw, 8);
  // A value record of four cannot go into an array of three.
  nrec = 3;
  GREM73("WDRESREF", nwr, {}, 0, 9, rec, nrec, ierr);
  EXPECT_EQ(ierr, kRifUiuTooLong);
  EXPECT_TRUE(printed("     Record is too long to fit in record array."));
  nrec = 4;
  GREM73("WDRESREF", nwr, {}, 0, 9, rec, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<float>(rec.begin(), rec.begin() + nwr), (std::vector<float>{8, 9, 10, 11}));
  GREC73(name.span(), nw, rec, 10, ierr);
  EXPECT_EQ(ierr, kRifEndOfData);
  EXPECT_FALSE(printedContaining("Unsupported data type ignored."));
}

TEST_F(PartSequentialTest, TextLinesContinued) {
  {
    std::ofstream f("in.uif");
    f << "TEXT      1.00000000E+00  0.00000000E+00  3.00000000E+00  7.20000000E+01\n"
         "line one\n"
         "line two\n"
         "line three\n"
         "IEND      0.00000000E+00\n";
  }
  select("in.uif", "", true);
  std::vector<float> rec(100, -1.0f);
  FixedText<8> name;
  int nw = 0, ierr = 0;
  GREC73(name.span(), nw, rec, 5 + 19 + 10, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(nw, 24);
  int nwr = nw, nrec = 19;
  GREM73("TEXT", nwr, {}, 0, 0, rec, nrec, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(nwr, 43) << "the words of the line are added";
  std::int32_t head = 0;
  std::memcpy(&head, rec.data(), 4);
  EXPECT_EQ(head, 19 + 256 * 72);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 1), 8), "line two");
  nrec = 100;
  GREM73("TEXT", nwr, {}, 0, 0, rec, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwr, 62);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 1), 10), "line three");
  GREC73(name.span(), nw, rec, 100, ierr);
  EXPECT_EQ(ierr, kRifEndOfData);
}

TEST_F(PartSequentialTest, ACopyThroughASmallArrayReproducesTheFile) {
  // Canonical cards written independently: a count-first record of 30
  // words, one without count of 29 and a text of three lines, all longer
  // than the 24 words of the copy's array.
  python(R"PY(
def card(name, vals):
    return name.ljust(8) + ''.join('%16.8E' % v for v in vals) + '\n'
out = card('W1MOTION', [30, 1, 2, 3])
for k in range(5, 31, 4):
    out += card('', list(range(k - 1, min(k + 3, 30))))
out += card('GNODE', [1, 2, 3, 4])
for k in range(6):
    out += card('', [10 * k + j for j in range(4)])
out += card('TEXT', [1, 0, 3, 72])
for line in ['line one', 'line two', 'and three']:
    out += line.ljust(72) + '\n'
out += 'IEND    ' + '%16.2f' % 0 * 4 + '\n'
open('in.uif', 'w').write(out)
)PY");
  select("in.uif", "out.uif", true);
  copy(24);
  std::ifstream f("in.uif", std::ios::binary);
  std::stringstream original;
  original << f.rdbuf();
  EXPECT_EQ(contents("out.uif"), original.str());
}

TEST_F(PartSequentialTest, WritingInPiecesGivesTheSameFileAsWritingWhole) {
  std::vector<float> motion{10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<float> node{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (const bool formatted : {true, false}) {
    SCOPED_TRACE(formatted ? "formatted" : "unformatted");
    const std::string suffix = formatted ? ".uif" : ".uiu";
    // Value records of four in the unformatted files.
    auto valueRecordsOfFour = [&] {
      if (!formatted) rifcom().slots[static_cast<std::size_t>(rifcom().outputSlot)].recordSize = 4;
    };
    select("", "whole" + suffix, formatted);
    valueRecordsOfFour();
    int ndim = 10, ierr = 0;
    PRES73("W1MOTION", 10, motion, ndim, ierr);
    if (formatted) {
      ndim = 13;
      PRES73("GNODE", 13, node, ndim, ierr);
    }
    const std::string whole = contents("whole" + suffix);
    select("", "parts" + suffix, formatted);
    valueRecordsOfFour();
    // Formatted: cut to whole cards; unformatted: after the value record
    // that leaves fewer than four of the words provided.
    ndim = formatted ? 6 : 8;
    PRES73("W1MOTION", 10, motion, ndim, ierr);
    EXPECT_EQ(ierr, kRifTruncated);
    EXPECT_EQ(ndim, formatted ? 4 : 8);
    int nrec = 10 - ndim;
    PREM73("W1MOTION", 10 - ndim, {}, 0, 0, std::span(motion).subspan(static_cast<std::size_t>(ndim)), nrec, ierr);
    EXPECT_EQ(ierr, 0);
    if (formatted) {
      ndim = 9;
      PRES73("GNODE", 13, node, ndim, ierr);
      EXPECT_EQ(ndim, 9);
      nrec = 4;
      PREM73("GNODE", 4, {}, 0, 0, std::span(node).subspan(9), nrec, ierr);
      EXPECT_EQ(ierr, 0);
    } else {
      const std::array<float, 6> gnode{6, 1, 2, 3, 4, 5};
      nrec = 6;
      PREM73("GNODE", 6, {}, 0, 0, gnode, nrec, ierr);
      EXPECT_EQ(ierr, kRifUiuBadKind);
    }
    EXPECT_EQ(contents("parts" + suffix), whole);
  }
}

}  // namespace
}  // namespace liskavor
