/*
 * Checks how texts are packed into 4-byte words and unpacked again, and where message, print-unit
 * and page lines end up. Lines normally land in `lines`, which is cleared between steps so that
 * the indices start at 0 again. One test takes the sink away, and its lines then pass through
 * record I/O into files that are read back. The log-file test reads KAPLIN.MLG as well as the
 * captured copy.
 */
#include "filestore/kaplmsg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/typlor.h"
#include "kapl_fixture.h"
#include "platform/recio.h"

namespace liskavor {
namespace {

class Messages : public KaplTest {};

// Takes the bytes in memory order with an explicit length, as a packed word has no terminator.
std::string wordText(std::int32_t w) { return std::string(reinterpret_cast<const char*>(&w), 4); }

TEST_F(Messages, PackingTexts) {
  struct Case {
    std::string text;
    // The first word is NW + 256 * NCHAR, and NW counts that word too: "ABCDE" needs two text
    // words, so 3 + 256 * 5 = 1283. An empty text still takes one blank word, and 100 characters
    // are cut to 80, giving 21 + 256 * 80 = 20501.
    std::int64_t nchar, nw, first;
    std::string words;  // the characters of words 2 .. NW
  } cases[] = {
      {"SCRATCH ", 8, 3, 2051, "SCRATCH "},
      {"", 0, 2, 2, "    "},
      {"ABCDE", 5, 3, 1283, "ABCDE   "},
      {std::string(100, 'x'), 80, 21, 20501, std::string(80, 'x')},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::int32_t iarr[24];
    // The longest case fills 21 of the 24 words, so the word after NW exists in each case and must
    // still hold -1.
    std::fill(std::begin(iarr), std::end(iarr), -1);
    std::int64_t nchar = -1, nw = -1;
    TPAK73(text, nchar, iarr, nw, 1);
    EXPECT_EQ(nchar, c.nchar) << c.text;
    EXPECT_EQ(nw, c.nw) << c.text;
    EXPECT_EQ(iarr[0], c.first) << c.text;
    std::string packed;
    for (std::int64_t i = 1; i < nw; ++i) packed += wordText(iarr[i]);
    EXPECT_EQ(packed, c.words) << c.text;
    EXPECT_EQ(iarr[nw], -1) << "wrote past word NW";
  }
}

TEST_F(Messages, UnpackingTexts) {
  struct Case {
    std::vector<std::int32_t> words;
    std::string text;  // into a 10-character field
    // NCHAR comes back as 0 when the first word claims more characters than its words can hold,
    // but NW is still returned as given.
    std::int64_t nchar, nw;
  };
  std::int32_t scra, tch;
  std::memcpy(&scra, "SCRA", 4);
  std::memcpy(&tch, "TCH ", 4);
  const Case cases[] = {
      {{2051, scra, tch}, "SCRATCH   ", 8, 3},
      {{2, scra}, "          ", 0, 2},               // no characters
      {{3 + 256 * 9, scra, tch}, "          ", 0, 3},  // nine characters in two words
      {{1 + 256 * 1, scra}, "          ", 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> iarr = c.words;
    char text[10];
    std::int64_t nchar = -1, nw = -1;
    TPAK73(text, nchar, iarr, nw, 2);
    EXPECT_EQ(std::string(text, 10), c.text);
    EXPECT_EQ(nchar, c.nchar);
    EXPECT_EQ(nw, c.nw);
  }
}

TEST_F(Messages, LogLinesWithoutALogUnitGoToThePrintUnit) {
  CMSG00("SOME TEXT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, " ROUTINE CMSG00 CALLED:");
  EXPECT_EQ(lines[1].text, " SOME TEXT");
  EXPECT_EQ(lines[1].unit, 6);
  lines.clear();
  std::int64_t words[3];
  // Only the first four characters of each 8-byte element count, so the blanks after ABCD do not
  // appear in the line.
  std::memcpy(&words[0], "ABCD    ", 8);
  std::memcpy(&words[1], "EFGH    ", 8);
  std::memcpy(&words[2], "IJKL    ", 8);
  CMSGWD(9, words);  // (9 - 1) / 4 = 2 words
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, " ABCDEFGH" + std::string(112, ' '));
  lines.clear();
  // MSGA00 writes the text first and its own name second, the reverse of CMSG00.
  EXPECT_EQ(MSGA00("LINE"), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, " LINE" + std::string(116, ' '));
  EXPECT_EQ(lines[1].text, " ROUTINE MSGA00 CALLED:");
}

TEST_F(Messages, LinesReachThePrintUnitAndThePageModule) {
  // Without a sink, print-unit lines are records of unit IW and WRLINE
  // lines go through the page module to its print unit.
  kaplState().lineSink = nullptr;
  int status = 0;
  rioOpen(41, RioOpenSpec{.file = "iw.txt", .status = RioStatus::Unknown}, status);
  ASSERT_EQ(status, 0);
  rioOpen(42, RioOpenSpec{.file = "page.txt", .status = RioStatus::Unknown}, status);
  ASSERT_EQ(status, 0);
  pagcomReset();
  INIPRT();
  INIUNI(42);
  kaplState().ctrl.IW = 41;
  kaplPrint(" *** ERROR RETURN FROM TEST00 ***");
  kaplWrline(" *** Error in REZ file area allocation.");
  // Both units are closed before the files are read, so that the records are complete on disk.
  rioClose(41, RioDisposition::Keep, status);
  rioClose(42, RioDisposition::Keep, status);
  pagcomReset();
  std::ifstream iw("iw.txt");
  std::string line;
  ASSERT_TRUE(std::getline(iw, line));
  EXPECT_EQ(line, " *** ERROR RETURN FROM TEST00 ***");
  std::ifstream page("page.txt");
  const std::string all((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(" *** Error in REZ file area allocation."), std::string::npos);
}

TEST_F(Messages, LogFileReceivesDatedLines) {
  std::filesystem::remove("KAPLIN.MLG");
  kaplState().IUMLG = 44;
  CMSG00("FIRST");
  CMSG00("SECOND");
  std::ifstream in("KAPLIN.MLG");
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(a.rfind(" FIRST DATE", 0), 0u);
  EXPECT_EQ(b.rfind(" SECOND DATE", 0), 0u);
  EXPECT_NE(a.find(" TIME"), std::string::npos);
  EXPECT_TRUE(printed(a));  // the same dated line on the print unit

  std::filesystem::remove("KAPLIN.MLG");
  std::filesystem::create_directory("KAPLIN.MLG");  // cannot be opened for writing
  lines.clear();
  CMSG00("LOST");
  EXPECT_TRUE(printed(" *** WARNING ***  \"CMSG00\" WAS NOT ABLE TO OPEN THE MESSAGE FILE \"KAPLIN.MLG\"."));
  // When the message file cannot be opened, the text is dropped and only the warning is printed.
  EXPECT_FALSE(printedContaining("LOST"));
  std::filesystem::remove("KAPLIN.MLG");
}

TEST_F(Messages, FortranFields) {
  EXPECT_EQ(rioEditInt(-5, 3), " -5");
  // A number too wide for its field fills it with asterisks instead of losing digits.
  EXPECT_EQ(rioEditInt(12345, 4), "****");
  EXPECT_EQ(rioEditFixed(1.0, 8, 2), "    1.00");
  EXPECT_EQ(rioEditLogical(false, 8), "       F");
}

}  // namespace
}  // namespace liskavor
