// Reading records of a direct-access file: in sequence, by reference,
// counting, and text records; on fixtures of the test-only writer.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "interface_file/rif.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

class ReadTest : public RifTest {
 protected:
  void load(const std::string& layout, const std::string& keyword = "READ") {
    writeAndOpen("r.uin", layout, keyword);
    int iref = 0, ierr = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // GREC73 of the group: status and word 2 (or 0).
  std::pair<int, float> next(const char* name, int ndim = 100) {
    FixedText<8> n(name);
    int nw = 0, ierr = 0;
    GREC73(n.span(), nw, record, ndim, ierr);
    return {ierr, nw >= 2 ? record[1] : 0.0f};
  }
  std::vector<float> record = std::vector<float>(100);
};

TEST_F(ReadTest, SequentialReadingOfOneReference) {
  load("SET 1\nGROUP WDRESREF 1 6 0 0\nRECORD 5 1 0 0 0\nRECORD 5 4 0 0 0\nRECORD 5 2 0 0 0\n");
  const std::pair<int, float> expected[] = {{0, 1}, {0, 2}, {0, 4}, {kRifEndOfGroup, 0}, {0, 1}};
  for (const auto& e : expected) EXPECT_EQ(next("WDRESREF"), e);
}

TEST_F(ReadTest, SequentialOrdersOfTwoAndThreeReferences) {
  load("SET 1\nGROUP TWO 2 2 3 0\n"
       "RECORD 4 1 1 0\nRECORD 4 1 3 0\nRECORD 4 2 2 0\n"
       "GROUP THREE 3 2 2 2\nRECORD 4 1 2 1\nRECORD 4 2 1 2\nRECORD 4 1 1 2\n");
  auto visit = [&](const char* name, int order) {
    int ierr = 0;
    RWND73(name, order, ierr);
    std::vector<std::array<int, 3>> seen;
    for (int k = 0; k < 10; ++k) {
      FixedText<8> n(name);
      int nw = 0;
      GREC73(n.span(), nw, record, 100, ierr);
      if (ierr != 0) break;
      seen.push_back({static_cast<int>(record[1]), static_cast<int>(record[2]), static_cast<int>(record[3])});
    }
    EXPECT_EQ(ierr, kRifEndOfGroup);
    return seen;
  };
  using V = std::vector<std::array<int, 3>>;
  EXPECT_EQ(visit("TWO", 1), (V{{1, 1, 0}, {1, 3, 0}, {2, 2, 0}}));
  EXPECT_EQ(visit("TWO", 2), (V{{1, 1, 0}, {2, 2, 0}, {1, 3, 0}}));
  EXPECT_EQ(visit("THREE", 1), (V{{1, 1, 2}, {1, 2, 1}, {2, 1, 2}}));
  EXPECT_EQ(visit("THREE", 3), (V{{1, 2, 1}, {1, 1, 2}, {2, 1, 2}}));
}

TEST_F(ReadTest, ChainsAreReadRecordByRecord) {
  load("SET 1\nGROUP BNLOAD 52 2 3 0\nRECORD 7 1 0 9 0 2 11\nRECORD 7 1 0 9 0 2 12\nRECORD 7 2 0 9 0 3 13\n");
  auto value7 = [&](std::pair<int, float>) { return record[6]; };
  std::pair<int, float> r = next("BNLOAD");
  EXPECT_EQ(r.first, kRifChainMore);
  EXPECT_EQ(value7(r), 11);
  r = next("BNLOAD");
  EXPECT_EQ(r.first, kRifChainLast);
  EXPECT_EQ(value7(r), 12);
  r = next("BNLOAD");
  EXPECT_EQ(r.first, kRifChainLast);
  EXPECT_EQ(value7(r), 13);
  EXPECT_EQ(next("BNLOAD").first, kRifEndOfGroup);
}

TEST_F(ReadTest, ARecordLongerThanTheArrayIsCut) {
  load("SET 1\nGROUP WDRESREF 1 1 0 0\nRECORD 6 1 2 3 4 5\nGROUP W2D 201 1 0 0\nRECORD 6 1 2 3 4 1e300\n");
  FixedText<8> n("WDRESREF");
  int nw = 0, ierr = 0;
  GREC73(n.span(), nw, record, 4, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(nw, 4);
  // An eight-byte value beyond single precision is stored as the largest
  // float, never as an undefined value.
  const std::array<int, 1> one{1};
  GRES73("W2D", nw, one, 1, record, 100, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nw, 6);
  EXPECT_EQ(record[5], std::numeric_limits<float>::max());
}

TEST_F(ReadTest, ReadingByReference) {
  load("SET 1\nGROUP WDRESREF 1 12 0 0\nRECORD 5 3 0 0 0\nRECORD 5 10 0 0 0\n"
       "GROUP W1MOTION 2 5 8 0\nRECORD 6 2 3 0 0 0\n"
       "GROUP WRONG 1 4 0 0\nRECORD 5 2 0 0 0\n",
       "OLD");
  struct Case {
    const char* name;
    std::vector<int> iref;
    int status;
  } cases[] = {
      {"WDRESREF", {3}, 0},
      {"WDRESREF", {11}, kRifOutsideTable},  // above the highest used
      {"WDRESREF", {4}, kRifNoRecord},
      {"WDRESREF", {0}, kRifOutsideTable},
      {"W1MOTION", {2, 3}, 0},
      {"W1MOTION", {5, 8}, kRifNoRecord},  // inside the allocated 5 x 8
      {"W1MOTION", {6, 1}, kRifOutsideTable},
      {"GNODE", {1}, kRifNoGroup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.iref[0]));
    int nw = 0, ierr = 0;
    GRES73(c.name, nw, c.iref, static_cast<int>(c.iref.size()), record, 100, ierr);
    EXPECT_EQ(ierr, c.status);
  }
  // A record whose reference value is not the one asked for is destroyed.
  RifGroup& wrong = group("WRONG");
  std::array<std::int64_t, 1> p{};
  ASSERT_TRUE(rifReadIntegers(1, wrong.IPTAB + 2, p));
  const std::array<std::int64_t, 1> moved{p[0]};
  ASSERT_TRUE(rifWriteIntegers(1, wrong.IPTAB + 3, moved));
  wrong.NWTAB = 3;
  int nw = 0, ierr = 0;
  const std::array<int, 1> three{3};
  GRES73("WRONG", nw, three, 1, record, 100, ierr);
  EXPECT_EQ(ierr, kRifRecordDestroyed);
  EXPECT_TRUE(printed("     Record is empty or destroyed. IDGR:WRONG   "));
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356"));
  // Asked with two references, a one-reference group answers by the first.
  const std::array<int, 2> two{10, 99};
  GRES73("WDRESREF", nw, two, 2, record, 100, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[1], 10);
  EXPECT_TRUE(printed("     Wrong number of Reference values. IDGR:WDRESREF"));
}

// A header whose extents are too small leaves entries of its table past
// it: the word just after the table then gives the record of the entry
// that follows the last one in the larger table, whatever extent was cut.
// rifRecordPastTable takes such a record (its reference numbers past the
// extents) for the sign of it. A record there whose numbers lie past the
// extents but are not those of that entry is no entry of the table (the
// word after a complete table may give any position) and is not taken.
// Each group is written whole; the table is then given the extents its
// header would give.
TEST_F(ReadTest, TheRecordAfterATableIsTakenWhereTheEntryJustAfterItWouldStand) {
  load("SET 1\n"
       "GROUP ONE 1 5 0 0\nRECORD 3 1 0\nRECORD 3 2 0\nRECORD 3 3 0\nRECORD 3 4 0\nRECORD 3 5 0\n"
       "GROUP TWO 2 2 3 0\nRECORD 4 1 1 0\nRECORD 4 1 2 0\nRECORD 4 1 3 0\n"
       "RECORD 4 2 1 0\nRECORD 4 2 2 0\nRECORD 4 2 3 0\n"
       "GROUP THREE 3 1 2 3\nRECORD 5 1 1 1 0\nRECORD 5 1 1 2 0\nRECORD 5 1 1 3 0\n"
       "RECORD 5 1 2 1 0\nRECORD 5 1 2 2 0\nRECORD 5 1 2 3 0\n"
       "GROUP FOUR 3 2 1 2\nRECORD 5 1 1 1 0\nRECORD 5 1 1 2 0\nRECORD 5 2 1 1 0\nRECORD 5 2 1 2 0\n"
       "GROUP OTHER1 1 5 0 0\nRECORD 3 1 0\nRECORD 3 2 0\nRECORD 3 3 0\nRECORD 3 4 0\n"
       "RECORD 3 6 0\nFILEDAS 5 0 0\n"
       "GROUP OTHER2 2 1 4 0\nRECORD 4 1 1 0\nRECORD 4 1 2 0\nRECORD 4 1 4 0\nFILEDAS 1 3 0\n"
       "GROUP OTHER3 3 1 1 4\nRECORD 5 1 1 1 0\nRECORD 5 1 1 2 0\nRECORD 5 1 1 4 0\nFILEDAS 1 1 3\n");
  struct Case {
    const char* name;
    std::array<std::int64_t, 3> extents;  // as the header gives them
    std::array<int, 3> taken;             // the record taken; all 0: none
  };
  const Case cases[] = {
      {"ONE", {4, 0, 0}, {5, 0, 0}},
      {"TWO", {1, 3, 0}, {2, 1, 0}},       // the first extent cut
      {"THREE", {1, 1, 3}, {1, 2, 1}},     // the second
      {"THREE", {1, 2, 1}, {1, 1, 3}},     // the third
      {"THREE", {1, 2, 2}, {0, 0, 0}},     // the entry after is 1, 2, 2, within the extents
      {"FOUR", {1, 1, 2}, {2, 1, 1}},      // the first
      {"OTHER1", {4, 0, 0}, {0, 0, 0}},    // 6 where 5 would stand
      {"OTHER2", {1, 2, 0}, {0, 0, 0}},    // 1, 4 where 1, 3 would
      {"OTHER3", {1, 1, 2}, {0, 0, 0}},    // 1, 1, 4 where 1, 1, 3 would
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.extents[0]) + " x " + std::to_string(c.extents[1]) +
                 " x " + std::to_string(c.extents[2]));
    RifGroup& g = group(c.name);
    g.NWALL = g.NWTAB = c.extents[0];
    g.NWALL2 = g.NWTAB2 = c.extents[1];
    g.NWALL3 = g.NWTAB3 = c.extents[2];
    RifFiledEntry entry;
    int ierr = 0;
    const bool taken = rifRecordPastTable(c.name, entry, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(taken, c.taken[0] != 0);
    EXPECT_EQ(entry.refs, c.taken);
    EXPECT_EQ(entry.position > 0, taken);
  }
}

TEST_F(ReadTest, ReferenceValuesAreRoundedToTheNearestInteger) {
  load("SET 1\nGROUP WDRESREF 1 4 0 0\nRECORD 5 2.9999 0 0 0\n");
  int nw = 0, ierr = 0;
  const std::array<int, 1> three{3};
  GRES73("WDRESREF", nw, three, 1, record, 100, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nw, 5);
}

TEST_F(ReadTest, Counting) {
  load("SET 1\nGROUP SEQ 0 7 0 0\nRECORD 2 0\nRECORD 2 0\nRECORD 2 0\nRECORD 2 0\nRECORD 2 0\nRECORD 2 0\nRECORD 2 0\n"
       "GROUP TWO 2 4 4 0\nRECORD 4 1 2 0\nRECORD 4 3 1 0\n"
       "GROUP BNLOAD 52 2 3 0\nRECORD 7 1 0 9 0 2 11\nRECORD 7 1 0 9 0 2 12\nRECORD 7 2 0 9 0 3 13\n");
  struct Case {
    const char* name;
    int nrec, nref, status;
    std::array<int, 3> imax;
  } cases[] = {
      {"SEQ", 7, 0, 0, {7, -1, -1}},
      {"TWO", 2, 2, 0, {3, 2, -1}},
      {"BNLOAD", 3, 2, 0, {2, 3, -1}},
      {"GNODE", 0, 1, kRifNoGroup, {0, -1, -1}},
      {"W2HDRIFT", 0, 0, kRifUnknownType, {0, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int nrec = -1, nref = -1, ierr = -1;
    std::array<int, 3> imax{-1, -1, -1};
    GNRC73(c.name, nrec, imax, nref, ierr);
    EXPECT_EQ(ierr, c.status);
    EXPECT_EQ(nrec, c.nrec);
    EXPECT_EQ(nref, c.nref);
    EXPECT_EQ(imax, c.imax);
  }
}

// Appends a packed text line to record values (the words' bit patterns,
// carried exactly as doubles).
void pack(std::vector<double>& values, const std::string& line) {
  std::string text = line;
  const auto nchar = static_cast<std::int32_t>(text.size());
  const std::int32_t nw = (nchar - 1) / 4 + 2;
  text.resize(static_cast<std::size_t>(4 * (nw - 1)), ' ');
  values.push_back(std::bit_cast<float>(nw + 256 * nchar));
  for (std::int32_t k = 0; k < nw - 1; ++k) {
    std::int32_t w = 0;
    std::memcpy(&w, text.data() + 4 * k, 4);
    values.push_back(std::bit_cast<float>(w));
  }
}

TEST_F(ReadTest, TextRecords) {
  const std::string a(72, 'a'), b = "Second line" + std::string(61, ' '), c = "third" + std::string(67, ' ');
  UinRecord text{{0, 0, 0, 3, 72}};
  for (const std::string& line : {a, b, c}) pack(text.values, line);
  text.values[0] = static_cast<double>(text.values.size());
  UinRecord td{{0, 7, 108, 172}};
  for (const std::string line : {"NODE-A  ", "first text line", "second one text"}) pack(td.values, line);
  td.values[0] = static_cast<double>(td.values.size());
  UinSet set;
  set.groups.push_back({"TEXT", 40, {1, 0, 0}, {text}});
  set.groups.push_back({"TDNODE", 41, {7, 0, 0}, {td}});
  std::string error;
  ASSERT_TRUE(writeUinFile("t.uin", {set}, error)) << error;
  ASSERT_EQ(open("t.uin", "READ"), "RESULTS");
  int iref = 0, status = 0;
  CSEL73(iref, status);
  ASSERT_EQ(status, 0);
  FixedText<8> name;
  std::array<FixedText<72>, 2> lines;
  std::array<FText, 2> spans{lines[0].span(), lines[1].span()};
  int nname = -1, nlines = -1, ierr = -1;
  const std::array<int, 1> one{1};
  GTXT73("TEXT", one, 0, name.span(), nname, 2, spans, nlines, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nname, 0);
  EXPECT_EQ(nlines, 2) << "lines beyond MAXL are dropped without a status";
  EXPECT_EQ(lines[0].str(), a);
  EXPECT_EQ(lines[1].str(), "Second line");
  const std::array<int, 1> seven{7};
  GTXT73("TDNODE", seven, 1, name.span(), nname, 2, spans, nlines, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nname, 1);
  EXPECT_EQ(name.str(), "NODE-A");
  EXPECT_EQ(nlines, 1);
  EXPECT_EQ(lines[0].str(), "first text line");
}

}  // namespace
}  // namespace liskavor
