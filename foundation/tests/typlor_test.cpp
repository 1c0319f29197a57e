// The low-level print module: records and page control on a print unit,
// page heads, the screen variant and the misuse reports.
#include "foundation/typlor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/stream_capture.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

constexpr int kUnit = 41;
// A page change is a record of its own holding just the form feed, so a whole record can be
// compared with this string.
const std::string kFormFeed(1, '\f');

// Splits at newlines only, so a form feed stays inside its record. A file that cannot be opened
// gives an empty vector.
std::vector<std::string> readRecords(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> records;
  std::string line;
  while (std::getline(in, line)) records.push_back(line);
  return records;
}

class TyplorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    // With this hook a stop inside the module arrives as a ProcessExit exception that misuseReport
    // can catch, instead of ending the test program.
    setExitHook(throwProcessExit);
    screen_ = std::tmpfile();
    // Both streams share one temporary file, so the screen test can compare everything written as
    // a single text.
    outputSinkBindStreams(screen_, screen_);
  }
  void TearDown() override {
    // The reset comes before fclose, while the stream bound in SetUp is still open.
    resetProcessState();
    std::fclose(screen_);
  }

  // INIPRT and a fresh print file on kUnit.
  void openPrintFile(const std::string& name) {
    INIPRT();
    path_ = name;
    // Status New asks for a file that does not exist yet, so one left by an earlier run has to go
    // first.
    std::remove(name.c_str());
    RioOpenSpec opening;
    opening.file = name;
    opening.status = RioStatus::New;
    int ios = 0;
    rioOpen(kUnit, opening, ios);
    // A failed ASSERT leaves only this helper: INIUNI is then skipped, but the calling test
    // carries on.
    ASSERT_EQ(ios, 0);
    INIUNI(kUnit);
  }

  // Flushes the unit rather than closing it, so a test can look at the file and go on printing.
  std::vector<std::string> records() {
    int ios = 0;
    rioFlush(kUnit, ios);
    return readRecords(path_);
  }

  // Takes a copy because WRLINE needs a writable buffer and blanks it after the write; the
  // caller's string stays as it was.
  void writeLine(std::string text) { WRLINE(FText(text.data(), text.size())); }

  // Records the misuse report would have written: runs BODY with standard
  // output on a file, expects the stop with exit code 1, returns the report.
  template <typename Body>
  std::vector<std::string> misuseReport(Body body) {
    std::remove("report.txt");
    RioOpenSpec opening;
    opening.file = "report.txt";
    opening.status = RioStatus::New;
    int ios = 0;
    // Unit 6 is the standard output unit, where the misuse report goes; connecting it to a file
    // makes the report readable.
    rioOpen(6, opening, ios);
    // Stays -1 when the body returns without a stop, so the check for code 1 fails in that case
    // too.
    int code = -1;
    try {
      body();
    } catch (const ProcessExit& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 1);
    // The close completes the file before it is read, and Keep leaves it on disk for that.
    rioClose(6, RioDisposition::Keep, ios);
    std::vector<std::string> report = readRecords("report.txt");
    // Returns at most three records. The minimum keeps the end iterator valid for a shorter
    // report, whose size the caller then finds wrong.
    return std::vector<std::string>(report.begin(), report.begin() + std::min<std::size_t>(3, report.size()));
  }

  std::FILE* screen_ = nullptr;
  std::string path_;
};

// A page size of zero or less means unlimited and becomes 100000, while 1 is taken as it stands.
// FORTRAN in upper or lower case selects '1' as page control; FORTRAN77 is not that word and
// leaves the form feed.
TEST_F(TyplorTest, ProgramParametersSetPageLengthAndFormFeed) {
  struct Case {
    const char* pageSize;  // null: not given
    const char* formFeed;
    int pageLength;
    char formFeedChar;
  };
  const Case cases[] = {
      {nullptr, nullptr, 60, '\f'},   {"25", "ASCII", 25, '\f'},     {"0", "fortran", 100000, '1'},
      {"-3", "Fortran", 100000, '1'}, {"1", "FORTRAN", 1, '1'},     {nullptr, "FORTRAN77", 60, '\f'},
  };
  for (const Case& c : cases) {
    // Without the reset a parameter from the case before would still be stored: the last case
    // gives no page size and must get 60, not the 1 of its predecessor.
    argStoreReset();
    if (c.pageSize != nullptr) StoreArg(kArgInteger, std::stoi(c.pageSize), 0.0, "PRINT-PAGESIZE", nullptr);
    if (c.formFeed != nullptr) StoreArg(kArgText, 0, 0.0, "PRINT-FORMFEED", c.formFeed);
    INIPRT();
    EXPECT_EQ(GETPAG(), c.pageLength) << (c.pageSize ? c.pageSize : "none");
    EXPECT_EQ(pagcom().formFeed, c.formFeedChar) << (c.formFeed ? c.formFeed : "none");
    // The line counter starts at 100000, which is not below any page length in the table, so the
    // first line printed begins a page.
    EXPECT_EQ(GETLIN(), 100000);
  }
}

TEST_F(TyplorTest, UnlimitedPageStartsOnePageOnly) {
  StoreArg(kArgInteger, 0, 0.0, "PRINT-PAGESIZE", nullptr);
  openPrintFile("unlimited.lis");
  INIPAG(GETPAG(), 80, 1, true);
  for (int i = 0; i < 500; ++i) writeLine("line " + std::to_string(i));
  const std::vector<std::string> r = records();
  // One form feed and 500 lines. The counter starts level with the page length of 100000, which
  // gives the first page change, and 500 lines cannot reach it again.
  ASSERT_EQ(r.size(), 501u);
  EXPECT_EQ(r[0], kFormFeed);
  EXPECT_EQ(r[1], " line 0");
  EXPECT_EQ(r[500], " line 499");
}

TEST_F(TyplorTest, LinesPagesAndLineFeeds) {
  openPrintFile("pages.lis");
  INIPAG(6, 80, 1, true);
  const std::string_view head[] = {"COL A   COL B"};
  TABHDG(head, 1);
  std::string text = "abc   ";
  WRLINE(FText(text.data(), text.size()));
  EXPECT_EQ(text, "      ") << "blank after write";
  for (int i = 2; i <= 7; ++i) writeLine("row " + std::to_string(i));
  // Each page: form feed, the table heading at its full room, then rows
  // until the counter reaches the page length of 6.
  const std::string fullHeading = " " + std::string("COL A   COL B") + std::string(80 - 13, ' ');
  // The heading counts as one line and the form feed as none: 1 + 5 rows = 6 fills the first page,
  // so row 6 opens the second. The blanks at the end of "abc   " are kept in its record.
  const std::vector<std::string> expected = {kFormFeed, fullHeading, " abc   ", " row 2", " row 3", " row 4", " row 5",
                                             kFormFeed, fullHeading, " row 6", " row 7"};
  EXPECT_EQ(records(), expected);

  // Two line feeds: an empty record after each line, both counted.
  openPrintFile("feeds.lis");
  INIPAG(4, 80, 2, false);
  for (int i = 1; i <= 3; ++i) writeLine("r" + std::to_string(i));
  // Each line counts for two, so r1 and r2 bring the counter to 4, the page length, and r3 starts
  // a new page.
  const std::vector<std::string> feeds = {kFormFeed, " r1", " ", " r2", " ", kFormFeed, " r3", " "};
  EXPECT_EQ(records(), feeds);
}

TEST_F(TyplorTest, LongLineWarnsAndIsCut) {
  openPrintFile("long.lis");
  INIPAG(60, 132, 1, true);
  pagcom().widthClass = kPagClassNormal;
  std::string text(140, 'x');
  // L stands in column 131 and M in column 132, so the last record shows exactly where the cut
  // falls.
  text[130] = 'L';
  text[131] = 'M';
  // WRLINE blanks its buffer, so the expected text must be saved beforehand.
  const std::string written = text;
  WRLINE(FText(text.data(), text.size()));
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], kFormFeed);
  EXPECT_EQ(r[1], " ");
  EXPECT_EQ(r[3], " ");
  EXPECT_EQ(r[4], "  ***WARNING*** FROM PRINT MODULE. ");
  EXPECT_EQ(r[5], " NEXT LINE HAS  140 CHARACTERS - TRUNCATED TO 132");
  // The 132 characters of the warning include the carriage control: 1 + 131 columns of text, which
  // keeps the L and drops the M.
  EXPECT_EQ(r[6], " " + written.substr(0, 131));
  // Seven records less the form feed: the warning block counts as lines of the page too.
  EXPECT_EQ(GETLIN(), 6);
}

TEST_F(TyplorTest, WideClassWritesWholeLinesButHeadsAt131) {
  openPrintFile("wide.lis");
  // The class has to be set before INIPAG, which stops with a misuse report for a width of 200 in
  // the normal class.
  pagcom().widthClass = kPagClassWide;
  INIPAG(60, 200, 1, true);
  const std::string_view main[] = {"MAIN"};
  MAIHDG(main, 1, true);
  // The E marks column 200, so a line cut anywhere would lose it.
  writeLine(std::string(199, 'w') + "E");
  const std::vector<std::string> r = records();
  // The page change of WRLINE: form feed, the main heading at its full
  // room and no empty record after it.
  ASSERT_EQ(r.size(), 3u);
  // Head laid out for 131 columns: "PAGE: " in columns 120 to 125 and the
  // number right-justified in 125 to 130 (a record holds column c at c).
  EXPECT_EQ(r[1].size(), 132u);
  EXPECT_EQ(r[1].substr(120, 11), "PAGE:     1");
  EXPECT_EQ(r[1].substr(36, 4), "MAIN");
  // One carriage control character and all 200 columns.
  EXPECT_EQ(r[2].size(), 201u);
  EXPECT_EQ(r[2].back(), 'E');
}

TEST_F(TyplorTest, PageHeadOf79Columns) {
  openPrintFile("narrow.lis");
  pagcom().widthClass = kPagClassNarrow;
  INIPAG(60, 79, 1, true);
  const std::string_view main[] = {"PROGRAM: LISKAVOR", ""};
  const std::string_view sub[] = {"Title one", "Title two"};
  MAIHDG(main, 2, true);
  SUBHDG(sub, 2, true);
  // Room 0 asks for a new page whatever the counter says: the second call finds only a head on a
  // page of 60 lines and still starts page 2.
  NEWPAG(0, kPagTableHeadingOnNewPage);
  NEWPAG(0, kPagTableHeadingOnNewPage);
  const std::vector<std::string> r = records();
  // Two pages of seven records: form feed, two main lines, an empty record, two sub lines, an
  // empty record.
  ASSERT_EQ(r.size(), 14u);
  // Record = carriage control + line, so column c is r[..][c].
  const std::string& first = r[1];
  EXPECT_TRUE(std::regex_match(first.substr(1, 11), std::regex(R"(\d\d-[A-Z]{3}-\d{4})"))) << first;
  EXPECT_EQ(first[12], ' ');
  EXPECT_TRUE(std::regex_match(first.substr(13, 5), std::regex(R"(\d\d:\d\d)"))) << first;
  EXPECT_EQ(first.substr(19, 17), "PROGRAM: LISKAVOR");
  EXPECT_EQ(first.substr(68, 5), "PAGE:");
  EXPECT_EQ(first.substr(73, 6), "     1");
  // The page number ends in column 78, and the carriage control makes 79.
  EXPECT_EQ(first.size(), 79u);
  EXPECT_EQ(r[2], "  ") << "a blank heading line keeps one character";
  EXPECT_EQ(r[3], " ");
  EXPECT_EQ(r[4], " " + std::string(18, ' ') + "Title one");
  EXPECT_EQ(r[5].substr(19, 9), "Title two");
  EXPECT_EQ(r[5].substr(64, 9), "SUB PAGE:");
  EXPECT_EQ(r[5].substr(73), "     1");
  EXPECT_EQ(r[6], " ");
  EXPECT_EQ(r[7], kFormFeed);
  EXPECT_EQ(r[8].substr(73), "     2");
  // Record 12 is the second sub line of page 2 (7 + 5), so the sub page number has moved on
  // together with the main one.
  EXPECT_EQ(r[12].substr(73), "     2");
}

TEST_F(TyplorTest, WidePageHeadLabels) {
  openPrintFile("labels.lis");
  INIPAG(60, 131, 1, true);
  const std::string_view main[] = {"IDENT"};
  MAIHDG(main, 1, false);
  NEWPAG(0, kPagNoTableHeading);
  const std::string line = records()[1];
  // The wide head labels date and time and shows seconds; the 79-column head has neither labels
  // nor seconds.
  EXPECT_EQ(line.substr(1, 6), "DATE: ");
  EXPECT_TRUE(std::regex_match(line.substr(7, 11), std::regex(R"(\d\d-[A-Z]{3}-\d{4})"))) << line;
  EXPECT_EQ(line.substr(19, 6), "TIME: ");
  EXPECT_TRUE(std::regex_match(line.substr(25, 8), std::regex(R"(\d\d:\d\d:\d\d)"))) << line;
  EXPECT_EQ(line.substr(36, 5), "IDENT");
  // Compared up to the end of the record: a head written by NEWPAG stops after the number in
  // column 130, while WRLINE writes it at its full room of 132 characters.
  EXPECT_EQ(line.substr(120), "PAGE:     1");
}

TEST_F(TyplorTest, NewPageOnlyWhenRoomIsShort) {
  openPrintFile("newpag.lis");
  INIPAG(20, 80, 1, true);
  const std::string_view head[] = {"HEAD"};
  TABHDG(head, 1);
  NEWPAG(0, kPagTableHeadingOnNewPage);  // counter 1
  for (int i = 0; i < 8; ++i) writeLine("x");  // counter 9: eleven lines left
  // 3 + 9 = 12 is below 20, so the page goes on and just the heading is printed, which moves the
  // counter from 9 to 10.
  NEWPAG(3, kPagTableHeadingAlways);     // room: only the heading lines
  EXPECT_EQ(GETLIN(), 10);
  for (int i = 0; i < 8; ++i) writeLine("y");  // counter 18: two left
  NEWPAG(3, kPagNoTableHeading);         // 3 + 18 not below 20: new page
  const std::vector<std::string> r = records();
  // Records 0 and 1 are the form feed and first heading, 2 to 9 the x lines, so the repeated
  // heading is record 10.
  EXPECT_EQ(r[10], " HEAD");
  EXPECT_EQ(r.back(), kFormFeed);
  EXPECT_EQ(GETLIN(), 0);
}

TEST_F(TyplorTest, ScreenPagesGoThroughThePrintBridge) {
  INIPRT();
  INIPAG(4, 10, 1, false);
  const std::string_view head[] = {"H1"};
  TABHDG(head, 1);
  // INIPRT leaves the counter at 100000, which would put a heading before "one". From 0, four
  // lines fill the page and the heading comes before "five".
  pagcom().lineCounter = 0;
  for (std::string t : {"one", "two", "three   ", "four", "five"}) WRSCR(FText(t.data(), t.size()));
  // The longer page keeps a page change out of the truncation check: 12 characters are cut to the
  // width of 10, after a warning.
  INIPAG(60, 10, 1, false);
  std::string longText(12, 'z');
  WRSCR(FText(longText.data(), longText.size()));
  const std::string expected =
      "one\ntwo\nthree\nfour\nH1\nfive\n** Print WARNING: Next line truncated\nzzzzzzzzzz\n";
  EXPECT_EQ(readStream(screen_), expected);
}

TEST_F(TyplorTest, MisuseStopsWithReport) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string routine;
    std::string message;
  };
  const std::string_view six[] = {"1", "2", "3", "4", "5", "6"};
  const std::string_view longMain[] = {std::string_view("0123456789012345678901234567890123456789012345678901234567890123456789012345678901234")};
  const std::string tooWide(133, 'T');
  const std::string_view wideTable[] = {tooWide};
  const Case cases[] = {
      {"six main lines", [&] { MAIHDG(six, 6, false); }, "MAIHDG", "TOO MANY LINES IN MAIN HEADING 6"},
      {"six sub lines", [&] { SUBHDG(six, 6, false); }, "SUBHDG", "TOO MANY LINES IN SUB HEADING 6"},
      {"main line too long", [&] { MAIHDG(longMain, 1, false); }, "MAIHDG", "MAIN HEADING LINE TOO LONG 85"},
      {"table line too long", [&] { TABHDG(wideTable, 1); }, "TABHDG", "TABLE HEADING LINE TOO LONG 133"},
      {"width 200 in class 1",
       [&] {
         // Set inside the call because the loop resets the module state before it runs each case.
         pagcom().widthClass = kPagClassNormal;
         INIPAG(60, 200, 1, true);
       },
       "INIPAG", "TOO MANY CHARACTERS PER LINE 200"},
      {"line feeds", [&] { INIPAG(10, 80, 10, true); }, "INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS 10"},
      {"heading fills the page", [&] {
         // Five heading lines on a page of five would leave no room for a row, so equal sizes are
         // refused as well.
         INIPAG(5, 80, 1, true);
         TABHDG(six, 5);
       },
       "TABHDG", "PAGE SIZE LESS THAN HEADING SIZE 5"},
      {"unit 100", [&] { INIUNI(100); }, "INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO. 100"},
      {"no unit",
       [&] {
         pagcom().printUnit = 0;
         std::string t = "x";
         WRLINE(FText(t.data(), t.size()));
       },
       "WRLINE", "IMPERMISSIBLE FORTRAN UNIT NO. 0"},
  };
  for (const Case& c : cases) {
    // Each case leaves the module through an exception, so width class, page size and unit are set
    // up afresh for the next one.
    pagcomReset();
    INIPRT();
    const std::vector<std::string> report = misuseReport(c.call);
    // Must be an ASSERT, since the three records are indexed right below.
    ASSERT_EQ(report.size(), 3u) << c.what;
    EXPECT_EQ(report[0], "***** ILLEGAL USE OF \"TYPLOR\" MODULE *****") << c.what;
    EXPECT_EQ(report[1], "      SUBROUTINE: " + c.routine) << c.what;
    EXPECT_EQ(report[2], "     " + c.message) << c.what;
  }
}

TEST_F(TyplorTest, WideClassAcceptsWideLines) {
  INIPRT();
  pagcom().widthClass = kPagClassWide;
  // The same call stops with a report in the normal class; here the width is accepted and stored.
  INIPAG(60, 200, 1, true);
  EXPECT_EQ(pagcom().charsPerLine, 200);
}

}  // namespace
}  // namespace liskavor
