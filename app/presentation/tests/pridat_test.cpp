// PRINT LIMITATIONS, PRINT OVERVIEW and PRINT DATA-SET.
#include "app/presentation/tests/print_fixture.h"

namespace liskavor {
namespace {

using PrintListsTest = PrintTest;

TEST_F(PrintListsTest, LimitationsListTheFixedLimitsWithTheVersion) {
  RACHTC("VERSION ID", "6.3-01");
  ASSERT_EQ(call("Pri+Lim+Acc"), 0);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Maximum Number of"), 8) << joined(lines);
  EXPECT_EQ(count(lines, "Maximum Length of"), 2);
  struct Case {
    std::string_view label;
    std::string_view value;
  };
  // Each label is padded with blanks to exactly 50 characters, so whatever follows it on the
  // printed line is the value field.
  const Case cases[] = {
      {"Maximum Number of Siginficant Wave Heights      : ", "25"},
      {"Maximum Number of Freq. comb. in 2nd order trf. : ", "2500"},
      {"Maximum Number of General Responses             : ", "10000"},
      {"Maximum Length of User given text strings       : ", "50"},
  };
  for (const Case& c : cases) {
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(c.label) != std::string::npos; });
    // Stops here when the label is missing, because the checks below dereference the iterator.
    ASSERT_NE(it, lines.end()) << c.label;
    const std::size_t at = it->find(c.label) + c.label.size();
    EXPECT_EQ(at, it->find(c.label) + 50u);  // the value starts at column 51 of the line
    // The whole rest of the line is compared, not just its start, so a printed 2500 cannot pass
    // where 25 is expected.
    EXPECT_EQ(ftTrimmed(it->substr(at)), c.value) << *it;
  }
}

TEST_F(PrintListsTest, GlobalOverviewOfANewModelCountsTheBuiltInStatistics) {
  ASSERT_EQ(call("Pri+Ovv+All+Acc"), 0);
  const std::vector<std::string> lines = screenLines();
  const std::string all = joined(lines);
  int rows = 0;
  for (const std::string& l : lines) {
    const std::size_t eq = l.find('=');
    // Only lines with an equals sign and one of these three phrases are count rows; titles and
    // blank lines must not reach the number parsing below, where std::stoi throws on text without
    // a number.
    const bool counted = l.find("Created") != std::string::npos || l.find("Read From") != std::string::npos ||
                         l.find("Calculated") != std::string::npos;
    if (eq == std::string::npos || !counted) continue;
    ++rows;
    // Takes the last word of the row: the inner search skips trailing blanks, the outer one finds
    // the blank before the word. A row ending in "= 2  " gives 2.
    const int value = std::stoi(l.substr(l.find_last_of(' ', l.find_last_not_of(' ')) + 1));
    EXPECT_EQ(value, l.find("Wave Statistics Created") != std::string::npos ? 2 : 0) << l;
  }
  EXPECT_EQ(rows, 19) << all;  // and the empty ninth row
  EXPECT_LT(all.find("Second Order Responses Read From File"), all.find("First Order Response Variables Created"));
  // The print must leave the body's directory current, since the commands that follow work in
  // whichever directory is current.
  EXPECT_EQ(currentDirectory(), 2);
}

TEST_F(PrintListsTest, OverviewOfResponseSpectraShowsTheRunningNumbers) {
  // Stored out of order on purpose: the rows are expected as 3, 7, 12, which is neither the order
  // of storing nor the text order, where 12 would come first.
  for (int n : {12, 3, 7}) spectrum(n, 1.0f, 8.0f, 0.0f, "spectrum " + std::to_string(n));
  transfer("HEAVE", "RIGID-MOTION", 1, 0.0f, 0.0f, 0.0f, {0.5f}, {1.0f}, {0.0f}, "heave motion");
  transfer("PITCH", "RIGID-MOTION", 1, 0.0f, 0.0f, 0.0f, {0.5f}, {1.0f}, {0.0f});
  ASSERT_EQ(call("Pri+Ovv+RSp+Acc"), 0);
  std::vector<std::string> lines = screenLines();
  std::vector<std::string> rows;
  for (const std::string& l : lines)
    if (l.find("spectrum ") != std::string::npos) rows.push_back(l);
  // The rows are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(rows.size(), 3u) << joined(lines);
  // The running numbers are right-aligned in four columns, so 3 has three blanks before it and 12
  // has two.
  EXPECT_NE(rows[0].find("   3     spectrum 3"), std::string::npos) << rows[0];
  EXPECT_NE(rows[2].find("  12     spectrum 12"), std::string::npos) << rows[2];

  ASSERT_EQ(call("Pri+Ovv+RVa+Acc"), 0);
  lines = screenLines();
  EXPECT_EQ(count(lines, "HEAVE    heave motion"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "PITCH    a variable"), 1);

  // The scatter diagrams live in the common directory.
  ASSERT_EQ(call("Pri+Ovv+WSt+Acc"), 0);
  lines = screenLines();
  EXPECT_EQ(count(lines, "KEL-NA   KEL North Atlantic"), 1) << joined(lines);
  EXPECT_EQ(currentDirectory(), 2);
}

TEST_F(PrintListsTest, DataSetsListTheBodiesAndTheCurrentOne) {
  ASSERT_EQ(call("Pri+Dat+Acc"), 0);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "COMMON           Directory 1 for Common Data"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "BODY1            a body"), 1);
  EXPECT_EQ(count(lines, "Current data set is : BODY1"), 1);
  EXPECT_EQ(currentDirectory(), 2);

  // The same listing can be asked for under Sup, and then the closing line says super element
  // instead of data set.
  ASSERT_EQ(call("Pri+Sup+Acc"), 0);
  EXPECT_EQ(count(screenLines(), "Current super element is : BODY1"), 1);
}

// Titles are page headings of a file: the list file shows them.
TEST_F(PrintListsTest, TitlesInAListFile) {
  RACHTC("VERSION ID", "6.3-01");
  transfer("HEAVE", "RIGID-MOTION", 1, 0.0f, 0.0f, 0.0f, {0.5f}, {1.0f}, {0.0f}, "heave motion");
  destination(2);
  ASSERT_EQ(call("Pri+Ovv+All+Acc"), 0);
  ASSERT_EQ(call("Pri+Lim+Acc"), 0);
  ASSERT_EQ(call("Pri+Ovv+RVa+Acc"), 0);
  ASSERT_EQ(call("Pri+Dat+Acc"), 0);
  // The file is read once after all four prints, so each of them must add to it without replacing
  // what the earlier ones wrote.
  const std::vector<std::string> lines = fileLines("pt.LIS");
  EXPECT_EQ(count(lines, "Wave Statistics Created"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "Maximum Number of"), 8);
  for (const char* title : {"Global overview", "Limitations in version:", "6.3-01      of LISKAVOR",
                            "Overview of Response Variables", "Data sets"})
    EXPECT_GE(count(lines, title), 1) << title;
  EXPECT_TRUE(screenLines().empty());
}

}  // namespace
}  // namespace liskavor
