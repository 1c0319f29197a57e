// Reading sequential interface files: formatted card images and
// unformatted records (the latter written by an independent Python script).
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdlib>
#include <fstream>

#include "interface_file/rif.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

class SeqReadTest : public RifTest {
 protected:
  void select(const std::string& file, bool formatted) {
    RioOpenSpec opening;
    opening.file = file;
    opening.status = RioStatus::Old;
    opening.form = formatted ? RioForm::Formatted : RioForm::Unformatted;
    int ios = 0;
    rioOpen(20, opening, ios);
    ASSERT_EQ(ios, 0);
    int in = 20, none = 0, ierr = 0;
    SFIL73(in, formatted ? "FORMATTED" : "UNFORMATTED", none, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  struct Step {
    std::string name;
    int status;
    int nw;
    std::vector<float> first;  // leading words
  };
  void expectSteps(const std::vector<Step>& steps, int ndim = 100) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      FixedText<8> name;
      int nw = -1, ierr = -1;
      GREC73(name.span(), nw, record, ndim, ierr);
      EXPECT_EQ(ierr, s.status);
      if (s.status == kRifEndOfFile) continue;
      EXPECT_EQ(name.str(), s.name);
      EXPECT_EQ(nw, s.nw);
      for (std::size_t k = 0; k < s.first.size(); ++k) EXPECT_FLOAT_EQ(record[k], s.first[k]) << k;
    }
  }
  std::vector<float> record = std::vector<float>(200);
};

constexpr const char* kCards =
    "W1MOTION  6.00000000E+00  1.00000000E+00  2.00000000E+00  5.00000000E-01\n"
    "NOT READ  2.50000000E-01              25\n"
    "\n"
    "GNODE     1.00000000E+00  2.00000000E+00        3.0D+00            4.+0\n"
    "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n"
    "TEXT      1.00000000E+00  0.00000000E+00  2.00000000E+00  7.20000000E+01\n"
    "first line of text\n"
    "second\n"
    "FORMAT24  2.00000000E+00  2.40000000E+01\n"
    "WDRESREF  5.0000000000000000E+00  3.0000000000000000E+00  0.0000000000000000E+00  1.2500000000000000E+00\n"
    "          9.0000000000000000E+00\n"
    "FORMAT16\n"
    "IEND      3.00000000E+00\n"
    "IEND      0.00000000E+00\n";

TEST_F(SeqReadTest, FormattedCards) {
  {
    std::ofstream f("box.uif");
    f << kCards;
  }
  select("box.uif", true);
  expectSteps({
      {"W1MOTION", kRifNoGroup, 6, {6, 1, 2, 0.5f, 0.25f, 25e-8f}},
      {"GNODE", kRifNoGroup, 9, {9, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"TEXT", 0, 5 + 38, {43, 1, 0, 2, 72}},
      {"FORMAT24", kRifFormat24, 0, {}},
      {"WDRESREF", kRifNoGroup, 5, {5, 3, 0, 1.25f, 9}},
      {"IEND", 0, 3, {3, 0, 0}},
      {"IEND", kRifEndOfData, 4, {0}},
      {"", kRifEndOfFile, 0, {}},
  });
  EXPECT_TRUE(printed("     Unsupported data type ignored.        "));
}

// A FORMAT record whose header values no integer holds refuses the file
// instead of being converted to a width.
TEST_F(SeqReadTest, FormatHeaderOutsideTheIntegerRangeRefusesTheFile) {
  for (const char* values : {"  2.00000000E+00 -6.64614000E+35", "  1.00000000E+20  1.60000000E+01",
                             "  1.60000000E+01  3.00000000E+09", "  2.00000000E+00 -3.00000000E+09"}) {
    SCOPED_TRACE(values);
    {
      std::ofstream f("badformat.uif");
      f << "FORMAT  " << values << "\nW1MOTION  2.00000000E+00  1.00000000E+00\n";
    }
    select("badformat.uif", true);
    expectSteps({{"FORMAT", kRifReadFormattedFailed, 0, {}}});
    EXPECT_TRUE(printed("     FORMAT header value out of range."));
  }
}

// A formatted continuation card is read by its position unless its name
// field names a record: then the record ends there, before its count is
// met, and the card heads the next one, as in an unformatted file (a count
// too large would take in the next record's heading as words). A value no
// 4-byte real holds is noted with the line of its card; the largest real,
// as eight decimals give it, is no such value.
TEST_F(SeqReadTest, FormattedCardsNamingARecordEndItAndValuesPastTheRangeAreNoted) {
  {
    std::ofstream f("named.uif");
    f << "W1MOTION  9.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
         "          4.00000000E+00  5.00000000E+00  6.00000000E+00  7.00000000E+00\n"
         "WDRESREF  4.00000000E+00  1.00000000E+00  3.40282347E+38  3.00000000E+00\n"
         "W1MOTION  6.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
         "          4.00000000E+00  1.00000000E+39\n"
         "IEND      0.00000000E+00\n";
  }
  select("named.uif", true);
  expectSteps({{"W1MOTION", kRifNoGroup, 8, {9, 1, 2, 3, 4, 5, 6, 7}}});
  EXPECT_TRUE(rifSequentialInputPosition().endedBeforeCount);
  EXPECT_EQ(rifSequentialInputPosition().valueBeyondAt, 0);
  expectSteps({{"WDRESREF", kRifNoGroup, 4, {4, 1, FLT_MAX, 3}}});
  EXPECT_FALSE(rifSequentialInputPosition().endedBeforeCount);
  EXPECT_EQ(rifSequentialInputPosition().valueBeyondAt, 0);
  expectSteps({{"W1MOTION", kRifNoGroup, 6, {6, 1, 2, 3, 4, FLT_MAX}}});
  EXPECT_EQ(rifSequentialInputPosition().valueBeyondAt, 5);
  EXPECT_EQ(rifSequentialInputPosition().valueBeyond, 1e39);
  expectSteps({{"IEND", kRifEndOfData, 4, {0}}});
  EXPECT_EQ(rifSequentialInputPosition().valueBeyondAt, 0);
}

TEST_F(SeqReadTest, FormattedRecordLongerThanTheArray) {
  {
    std::ofstream f("long.uif");
    f << "W1MOTION  1.00000000E+01  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
         "          4.00000000E+00  5.00000000E+00  6.00000000E+00  7.00000000E+00\n"
         "          8.00000000E+00  9.00000000E+00\n"
         "GNODE     1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
         "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00\n"
         "          9.00000000E+00  1.00000000E+01  1.10000000E+01  1.20000000E+01\n";
  }
  select("long.uif", true);
  expectSteps({{"W1MOTION", kRifTruncated, 8, {10, 1, 2, 3, 4, 5, 6, 7}},
               {"GNODE", kRifTruncated, 9, {9, 1, 2, 3, 4, 5, 6, 7, 8}},
               {"", kRifEndOfFile, 0, {}}},
              9);
  // The cut cards are met as blank cards, one line each.
  int lines = 0;
  for (const std::string& l : this->lines) lines += l == "     Unsupported data type ignored.        " ? 1 : 0;
  EXPECT_EQ(lines, 2);
}

TEST_F(SeqReadTest, ARecordOfTenThousandWords) {
  // Written independently: W1MOTION of 10000 words (value k = k from value
  // 5 on), then IEND.
  {
    std::ofstream f("write_big.py");
    f << R"PY(
def card(name, vals):
    return name.ljust(8) + ''.join('%16.8E' % v for v in vals) + '\n'
out = card('W1MOTION', [10000, 1, 2, 3])
for k in range(5, 10001, 4):
    out += card('', [k, k + 1, k + 2, k + 3])
out += 'IEND    ' + '%16.2f' % 0 * 4 + '\n'
open('big.uif', 'w').write(out)
)PY";
  }
  ASSERT_EQ(std::system("python3 write_big.py"), 0);
  record.resize(10000);
  select("big.uif", true);
  expectSteps({{"W1MOTION", kRifNoGroup, 10000, {10000, 1, 2, 3, 5}}, {"IEND", kRifEndOfData, 4, {0}}}, 10000);
  EXPECT_EQ(record[9999], 10000.0f);
  EXPECT_FALSE(printedContaining("Unsupported data type ignored."));
  int ios = 0;
  rioClose(20, RioDisposition::Keep, ios);
  // One word less: 9996 words, and the last card is met as a blank card.
  select("big.uif", true);
  expectSteps({{"W1MOTION", kRifTruncated, 9996, {10000}}, {"IEND", kRifEndOfData, 4, {0}}}, 9999);
  EXPECT_EQ(record[9995], 9996.0f);
  EXPECT_TRUE(printed("     Unsupported data type ignored.        "));
}

TEST_F(SeqReadTest, UnformattedRecordsWrittenByAnIndependentWriter) {
  const std::string script = R"PY(
import struct
def rec(b):
    return struct.pack('<i', len(b)) + b + struct.pack('<i', len(b))
def card(name, vals, w=16):
    f = '<4f' if w == 16 else '<4d'
    return rec(name.ljust(8).encode() + struct.pack(f, *vals))
out = b''
out += card('W1MOTION', [9, 1, 2, 3]) + card('', [4, 5, 6, 7]) + card('', [8, 9, 0, 0])
out += card('IRECSIZE', [0, 3, 0, 0])
out += card('WDRESREF', [9, 1, 0, 2]) + rec(struct.pack('<3f', 3, 4, 5)) + rec(struct.pack('<2f', 6, 7))
out += card('GNODE', [1, 2, 3, 4]) + card('', [5, 6, 7, 8])
out += card('FORMAT24', [2, 24, 0, 0])
out += card('W2SUM', [5, 1, 2, 3], 24) + rec(struct.pack('<d', 1e300))
open('box.uiu', 'wb').write(out)
)PY";
  {
    std::ofstream f("write_uiu.py");
    f << script;
  }
  ASSERT_EQ(std::system("python3 write_uiu.py"), 0);
  select("box.uiu", false);
  expectSteps({
      {"W1MOTION", kRifNoGroup, 9, {9, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"WDRESREF", kRifNoGroup, 9, {9, 1, 0, 2, 3, 4, 5, 6, 7}},
      {"GNODE", kRifNoGroup, 9, {9, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"FORMAT24", kRifFormat24, 0, {}},
  });
  // IRECSIZE stays in force; the value beyond single precision is kept
  // defined.
  FixedText<8> name;
  int nw = 0, ierr = 0;
  GREC73(name.span(), nw, record, 100, ierr);
  EXPECT_EQ(name.str(), "W2SUM");
  EXPECT_EQ(nw, 5);
  EXPECT_EQ(record[4], std::numeric_limits<float>::max());
  GREC73(name.span(), nw, record, 100, ierr);
  EXPECT_EQ(ierr, kRifEndOfFile);
}

TEST_F(SeqReadTest, UnformattedRecordsLongerThanTheArray) {
  const std::string script = R"PY(
import struct
def rec(b):
    return struct.pack('<i', len(b)) + b + struct.pack('<i', len(b))
def card(name, vals):
    return rec(name.ljust(8).encode() + struct.pack('<4f', *vals))
out = card('W1MOTION', [9, 1, 2, 3]) + card('', [4, 5, 6, 7]) + card('', [8, 9, 0, 0])
out += card('IRECSIZE', [0, 4, 0, 0])
out += card('WDRESREF', [12, 1, 2, 3]) + rec(struct.pack('<4f', 4, 5, 6, 7)) + rec(struct.pack('<4f', 8, 9, 10, 11))
open('cut.uiu', 'wb').write(out)
)PY";
  {
    std::ofstream f("write_cut.py");
    f << script;
  }
  ASSERT_EQ(std::system("python3 write_cut.py"), 0);
  select("cut.uiu", false);
  // 9 words need room for three whole cards (12); with 10 the third card is
  // left and met as a blank card before the next record. After IRECSIZE a
  // value record that would pass the array is left for the caller to
  // continue with.
  expectSteps({{"W1MOTION", kRifTruncated, 8, {9, 1, 2, 3, 4, 5, 6, 7}},
               {"WDRESREF", kRifTruncated, 8, {12, 1, 2, 3, 4, 5, 6, 7}}},
              10);
  EXPECT_TRUE(printed("     Unsupported data type ignored.        "));
}

// An unformatted count-first record that fills the array and goes on is
// cut (7304), with or without IRECSIZE, as one that passes it is; one that
// the next named record ends before its count is returned as far as it
// goes, and the position says so until the next record is read.
TEST_F(SeqReadTest, UnformattedRecordsThatFillTheArrayOrEndBeforeTheirCount) {
  const std::string script = R"PY(
import struct
def rec(b):
    return struct.pack('<i', len(b)) + b + struct.pack('<i', len(b))
def card(name, vals):
    return rec(name.ljust(8).encode() + struct.pack('<4f', *vals))
fill = card('W1MOTION', [12, 1, 2, 3]) + card('', [4, 5, 6, 7]) + card('', [8, 9, 10, 11])
fill += card('IRECSIZE', [0, 4, 0, 0])
fill += card('WDRESREF', [12, 1, 2, 3]) + rec(struct.pack('<4f', 4, 5, 6, 7)) + rec(struct.pack('<4f', 8, 9, 10, 11))
open('fill.uiu', 'wb').write(fill)
early = card('W1MOTION', [16, 1, 2, 3]) + card('', [4, 5, 6, 7]) + card('W1EXFORC', [4, 1, 2, 3])
open('early.uiu', 'wb').write(early)
)PY";
  {
    std::ofstream f("write_fill.py");
    f << script;
  }
  ASSERT_EQ(std::system("python3 write_fill.py"), 0);
  select("early.uiu", false);
  expectSteps({{"W1MOTION", kRifNoGroup, 8, {16, 1, 2, 3, 4, 5, 6, 7}}});
  EXPECT_TRUE(rifSequentialInputPosition().endedBeforeCount);
  expectSteps({{"W1EXFORC", kRifUnknownType, 4, {4, 1, 2, 3}}});
  EXPECT_FALSE(rifSequentialInputPosition().endedBeforeCount);
  // (IRECSIZE stays with the slot: this file is read second.)
  int ios = 0;
  rioClose(20, RioDisposition::Keep, ios);
  select("fill.uiu", false);
  expectSteps({{"W1MOTION", kRifTruncated, 8, {12, 1, 2, 3, 4, 5, 6, 7}},
               {"WDRESREF", kRifTruncated, 8, {12, 1, 2, 3, 4, 5, 6, 7}}},
              8);
  EXPECT_FALSE(rifSequentialInputPosition().endedBeforeCount);
}

TEST_F(SeqReadTest, UnformattedFramesThatDisagreeAreRefused) {
  {
    std::ofstream f("bad.uiu", std::ios::binary);
    const char bytes[] = {24, 0, 0, 0, 'I', 'E', 'N', 'D', ' ', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0,
                          0,  0, 0, 0, 0,   0,   0,   0,   25,  0,   0,   0};
    f.write(bytes, sizeof bytes);
  }
  select("bad.uiu", false);
  FixedText<8> name;
  int nw = 0, ierr = 0;
  GREC73(name.span(), nw, record, 100, ierr);
  EXPECT_EQ(ierr, kRifReadUnformattedFailed);
  EXPECT_TRUE(printed("     Error reading unformatted results file."));
}

TEST_F(SeqReadTest, DeclarationsMakeGroupsInTheOutputFile) {
  {
    std::ofstream f("decl.uif");
    f << "W2HDRIFT -4.00000000E+00  2.00000000E+00  1.00000000E+01  1.20000000E+01\n"
         "WDRESREF -2.00000000E+00  7.00000000E+00\n"
         "IEND      0.00000000E+00\n";
  }
  ASSERT_EQ(open("copy.uin", "NEW"), "EMPTY");
  select("decl.uif", true);
  expectSteps({{"IEND", kRifEndOfData, 4, {0}}});
  EXPECT_EQ(group("W2HDRIFT").NWALL, 10);
  EXPECT_EQ(group("W2HDRIFT").NWALL2, 12);
  EXPECT_EQ(group("WDRESREF").NWALL, 7);
}

// While a sequential file is copied (rifLimitTables), a declaration whose
// table would pass the entries a declaration may make is what its writer
// expected, not a table to make: it makes no table beyond what its group
// has (one entry per reference number for a new group), however many
// entries it declares; one within that limit makes its table as
// declared. The records then extend the tables as far as their
// reference numbers need, and nothing is refused.
TEST_F(SeqReadTest, ALargeDeclarationMakesNoTableAheadOfItsRecords) {
  std::ofstream("decl.uif") << "W2HDRIFT -4.00000000E+00  2.00000000E+00  3.00000000E+01  4.00000000E+01\n"
                               "W1MOTION -4.00000000E+00  2.00000000E+00  3.00000000E+01  4.10000000E+01\n"
                               "WDRESREF -2.00000000E+00  2.14748365E+09\n"
                               "W1EXFORC -4.00000000E+00  2.00000000E+00  1.00000000E+01  5.00000000E+03\n"
                               "XTAB3    -5.00000000E+00  3.00000000E+00  2.14748365E+09  2.14748365E+09\n"
                               "          2.14748365E+09\n"
                               "WDRESREF  5.00000000E+00  1.00000000E+05  0.00000000E+00  0.00000000E+00\n"
                               "          0.00000000E+00\n"
                               "W1MOTION  4.00000000E+00  3.00000000E+00  5.00000000E+03  0.00000000E+00\n"
                               "XTAB3     4.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n"
                               "IEND      0.00000000E+00\n";
  ASSERT_EQ(open("copy.uin", "NEW"), "EMPTY");
  int ierr = 0;
  // As FILE READ declares its own groups.
  PTAB73("W1EXFORC", std::array<int, 3>{10, 12, 10}, 2, ierr);
  ASSERT_EQ(ierr, 0);
  select("decl.uif", true);
  rifLimitTables({1000000, 1200});
  struct Table {
    const char* name;
    std::array<std::int64_t, 3> declared, copied;
  };
  const std::vector<Table> tables{
      {"W2HDRIFT", {30, 40, 0}, {30, 40, 0}},  // 1200 entries: as declared
      {"W1MOTION", {1, 1, 0}, {3, 5000, 0}},   // 1230
      {"WDRESREF", {1, 0, 0}, {100000, 0, 0}},
      {"W1EXFORC", {10, 12, 0}, {10, 12, 0}},  // its own table, not 10 x 5000
      {"XTAB3", {1, 1, 1}, {2, 3, 4}},
  };
  auto expectTables = [&](bool copied) {
    for (const Table& t : tables) {
      SCOPED_TRACE(t.name);
      const RifGroup& g = group(t.name);
      const auto& want = copied ? t.copied : t.declared;
      EXPECT_EQ(g.NWALL, want[0]);
      if (g.nref() >= 2) {
        EXPECT_EQ(g.NWALL2, want[1]);
      }
      if (g.nref() == 3) {
        EXPECT_EQ(g.NWALL3, want[2]);
      }
    }
  };
  // The declarations are read with the first record.
  FixedText<8> name;
  int nw = 0;
  GREC73(name.span(), nw, record, 100, ierr);
  ASSERT_EQ(name.str(), "WDRESREF");
  expectTables(false);
  // The copy: each record extends its table to its reference numbers.
  for (; name.trimmed() != "IEND"; GREC73(name.span(), nw, record, 100, ierr)) {
    ASSERT_GE(ierr, 0);
    int ndim = 100, written = 0;
    PRES73(name.view(), nw, record, ndim, written);
    EXPECT_GE(written, 0) << name.str();
  }
  expectTables(true);
  EXPECT_FALSE(rifTakeTableRefusal().has_value());
}

TEST_F(SeqReadTest, TraceLinesFollowThePrintLevel) {
  {
    std::ofstream f("trace.uif");
    f << "W1MOTION  4.00000000E+00  1.00000000E+00  2.00000000E+00  2.50000000E+00\n"
         "TEXT      1.00000000E+00  0.00000000E+00  1.00000000E+00  7.20000000E+01\n"
         "a line\n"
         "TDNODE    4.00000000E+00  1.00000000E+00  1.04000000E+02  0.00000000E+00\n"
         "        NODE\n";
  }
  const std::string heading = std::string(19, ' ') + "W1MOTION  4.00000000E+00  1.00000000E+00  2.00000000E+00  2.50000000E+00";
  const std::string textLine = "     a line" + std::string(66, ' ');
  struct Case {
    int level;
    bool name, echo, text, tdLine;
  };
  for (const Case& c : {Case{0, false, false, false, false}, Case{1, true, false, true, false}, Case{2, true, true, true, true}}) {
    SCOPED_TRACE(c.level);
    lines.clear();
    select("trace.uif", true);
    rifcom().printSwitch = c.level;
    expectSteps({{"W1MOTION", kRifNoGroup, 4, {4}}, {"TEXT", 0, 24, {24}}, {"TDNODE", kRifNoGroup, 6, {6}}});
    EXPECT_EQ(printed("     GREC73, IDGR: W1MOTION"), c.name);
    EXPECT_EQ(printed(heading), c.echo);
    EXPECT_EQ(printedContaining("TEXT      1.00000000E+00"), c.text) << "DATE and TEXT headings from level 1";
    EXPECT_EQ(printed(textLine), c.text);
    EXPECT_EQ(printed("        NODE"), c.tdLine);
    int ios = 0;
    rioClose(20, RioDisposition::Keep, ios);
  }
}

}  // namespace
}  // namespace liskavor
