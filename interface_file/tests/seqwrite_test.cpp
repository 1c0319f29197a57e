// Writing records to formatted and unformatted sequential files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "interface_file/rif.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

// Tests select a file through output, write records with PRES73 or declarations with PTAB73, then
// compare the finished file or the printed trace lines. Both helpers work on unit 21, and contents
// closes it, so it must follow the last write of a test. PRES73 takes ndim as the room in the
// array and changes it to the words used when a record is cut, so ndim is set again before a
// record of another size.
class SeqWriteTest : public RifTest {
 protected:
  void output(const std::string& file, bool formatted) {
    RioOpenSpec opening;
    opening.file = file;
    opening.status = RioStatus::Unknown;
    opening.form = formatted ? RioForm::Formatted : RioForm::Unformatted;
    int ios = 0;
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    rioOpen(21, opening, ios);
    ASSERT_EQ(ios, 0);
    int none = 0, out = 21, ierr = 0;
    SFIL73(none, "DEFAULT", out, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  static std::string contents(const std::string& file) {
    int ios = 0;
    // Closing comes first so that buffered output is in the file before the second stream reads
    // it.
    rioClose(21, RioDisposition::Keep, ios);
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(SeqWriteTest, FormattedRecordsOfEachKind) {
  output("out.uif", true);
  std::vector<float> nine{9, 1, 2, 3, 4, 5, 6, 7, 8};
  int ndim = 9, ierr = 0;
  PRES73("W1MOTION", 9, nine, ndim, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<float> model(20, 1.0f);
  model[0] = 20;
  // Only whole cards are written: the count word and two cards of four take 1 + 2 x 4 = 9 words,
  // while a third card would need 13 of the 12 allowed.
  ndim = 12;
  PRES73("GCOORD", 20, model, ndim, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  EXPECT_EQ(ndim, 9);
  const std::array<float, 4> end{0, 0, 0, 0};
  ndim = 4;
  PRES73("IEND", 4, end, ndim, ierr);
  // The GCOORD cards begin with its second word, so the 20 in model[0] does not appear. IEND has
  // its own layout with two decimals.
  EXPECT_EQ(contents("out.uif"),
            "W1MOTION  9.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00\n"
            "          4.00000000E+00  5.00000000E+00  6.00000000E+00  7.00000000E+00\n"
            "          8.00000000E+00\n"
            "GCOORD    1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
            "          1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
            "IEND                0.00            0.00            0.00            0.00\n");
}

TEST_F(SeqWriteTest, DeclarationsAndTheWidthOfEightByteGroups) {
  output("decl.uif", true);
  int ierr = 0;
  const std::array<int, 3> itab{10, 12, 0};
  // The count is negative in a declaration. W2SUM has a fifth word, 24.16, and is followed by a
  // FORMAT24 card; the wider fields start only after that card, so W2SUM itself is still in the
  // narrow form.
  PTAB73("W2SUM", itab, 202, ierr);
  EXPECT_EQ(ierr, 0);
  PTAB73("W1MOTION", itab, 2, ierr);
  const std::array<float, 4> rec{4, 1, 1, 2.5f};
  int ndim = 4;
  PRES73("W1MOTION", 4, rec, ndim, ierr);
  EXPECT_EQ(contents("decl.uif"),
            "W2SUM    -5.00000000E+00  2.02000000E+02  1.00000000E+01  1.20000000E+01\n"
            "          2.41600000E+01\n"
            "FORMAT24            2.00           24.16\n"
            "W1MOTION -4.0000000000000000E+00  2.0000000000000000E+00  1.0000000000000000E+01  1.2000000000000000E+01\n"
            "W1MOTION  4.0000000000000000E+00  1.0000000000000000E+00  1.0000000000000000E+00  2.5000000000000000E+00\n");
}

TEST_F(SeqWriteTest, UnformattedValueRecordsAreCutAtTheArray) {
  output("out.uiu", false);
  std::vector<float> big(3000, 0.5f);
  big[0] = 3000;
  int ndim = 2000, ierr = 0;
  PRES73("W1MOTION", 3000, big, ndim, ierr);
  EXPECT_EQ(ierr, kRifTruncated);
  // The heading takes 4 words and a value record 1024, giving 1028; a second value record would
  // reach 2052, past the 2000 allowed.
  EXPECT_EQ(ndim, 1028);
  const std::string bytes = contents("out.uiu");
  // The heading record (8 + 16 bytes) and one value record of 1024 reals.
  EXPECT_EQ(bytes.size(), (4 + 24 + 4) + (4 + 4096 + 4));
}

TEST_F(SeqWriteTest, UnformattedRecordsAreTracedAboveLevelOne) {
  output("trace.uiu", false);
  // Set after output has chosen the slot. With value records of at most 4 words, the three words
  // left after the heading fit in one.
  rifcom().slots[static_cast<std::size_t>(rifcom().outputSlot)].recordSize = 4;
  rifcom().printSwitch = 3;
  const std::vector<float> rec{7, 1, 2, 3, 4, 5, 6};
  int ndim = 7, ierr = 0;
  PRES73("W1MOTION", 7, rec, ndim, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(printed("     PRES73, IDGR: W1MOTION       7"));
  EXPECT_TRUE(printed("W1MOTION  7.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00"));
  // The numbers are the first word, the last word and the word count of the value record: 5 to 7
  // is 3 words.
  EXPECT_TRUE(printed("     PRES73, IDGR: W1MOTION       5       7       3"));
  EXPECT_TRUE(printed("          4.00000000E+00  5.00000000E+00  6.00000000E+00"));
  lines.clear();
  rifcom().printSwitch = 1;
  PRES73("W1MOTION", 7, rec, ndim, ierr);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace liskavor
