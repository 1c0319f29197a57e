// The extended print module: definitions and their statuses, table slots
// and stores, the column layout and wrapping, heading lines, cell values,
// nomenclature paragraphs, page handling on files and the screen, and the
// dump file.
#include "foundation/typlex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/tests/typlex_fixture.h"

namespace liskavor {
namespace {

// Each test starts from the freshly started print modules that the fixture sets up, with FILE,
// SCREEN and CSVFILE as destinations 1 to 3 and SCREEN selected. The tests then drive the public
// calls and compare their statuses, the files and the captured screen. Where a result shows
// earlier inside the module than on paper, the helpers below read it from the shared state behind
// ptcom().
class TyplexTest : public TyplexFixture {};

// Maps a table and column, both counted from 1 as in the print calls, to the column's field
// number. The two subtractions are needed because the C++ arrays count from 0.
int field(int table, int column) {
  return ptcom().tables[static_cast<std::size_t>(table - 1)].columnField[static_cast<std::size_t>(column - 1)];
}
// The field number is used here without subtracting 1, since fields are numbered from 1 and the
// first index of the store follows that numbering. In a property such as the heading or the
// description, 0 means that there is none, and -1 in the heading marks a released field.
int property(int f, int p) { return ptcom().itfld[static_cast<std::size_t>(f)][static_cast<std::size_t>(p)]; }

// The row being filled is fixed-length and padded with blanks, so the trailing ones are cut before
// comparing. Leading blanks stay, because they show the column position. The line counts from 0,
// and a value can be read here as soon as it is put, before PTPROW prints the row.
std::string rowText(int line) {
  const auto& row = ptcom().context.row[static_cast<std::size_t>(line)];
  return std::string(ftTrimmed(std::string_view(row.data(), row.size())));
}
std::string headingText(int line) {
  const auto& h = ptcom().context.heading[static_cast<std::size_t>(line)];
  return std::string(ftTrimmed(std::string_view(h.data(), h.size())));
}

// The steps form one running scenario: the expected status of each depends on the definition state
// its predecessors left, so they can't be reordered or run singly. OLD is completed first to give
// the steps a finished table in slot 1, which they use for the existing name and for calls made
// while no definition is open.
TEST_F(TyplexTest, DefinitionStatuses) {
  int index = 0;
  int other = 0;
  bool exists = false;
  int st = 0;
  PTDEFT("OLD", 3, other, exists, st);
  PTBEGC(other, st);
  PTDCOL(other, 1, 1, "N", "", "I", st);
  PTENDC(other, st);
  PTENDD(other, st);
  ASSERT_EQ(st, 0);

  // 1311 is one character more than the ten pieces of 131 that a stored text can take.
  const std::string tooLongTitle(1311, 't');
  const std::string longHeading(61, 'h');
  struct Step {
    const char* what;
    std::function<void(int&)> call;
    int expected;
  };
  // The lambdas capture by reference, so index is read when a step runs and not when the list is
  // built. Steps that must not disturb the open table's number, such as the second definition and
  // the starts, therefore write to other. The heading refused for column 4 still uses up that
  // number: column 5 is accepted next, and the later A73 and A72 steps find column 4 with its type
  // A.
  const std::vector<Step> steps = {
      {"empty name", [&](int& s) { PTDEFT("", 3, index, exists, s); }, kPtBadTableNameLength},
      {"11-character name", [&](int& s) { PTDEFT("ABCDEFGHIJK", 3, index, exists, s); }, kPtBadTableNameLength},
      {"layout kind 5", [&](int& s) { PTDEFT("T", 5, index, exists, s); }, kPtBadLayoutKind},
      {"blank name", [&](int& s) { PTDEFT("   ", 3, index, exists, s); }, kPtBlankText},
      {"title without definition", [&](int& s) { PTTITL(other, "x", s); }, kPtNoDefinitionOpen},
      {"existing name", [&](int& s) { PTDEFT("OLD", 3, index, exists, s); }, kPtOk},
      {"still no definition", [&](int& s) { PTTITL(index, "x", s); }, kPtNoDefinitionOpen},
      {"new table", [&](int& s) { PTDEFT("NEW", 3, index, exists, s); }, kPtOk},
      {"second definition", [&](int& s) { PTDEFT("NEW2", 3, other, exists, s); }, kPtDefinitionOpen},
      {"start while defining", [&](int& s) { PTSTRT("OLD", other, s); }, kPtDefinitionOpen},
      {"title of another table", [&](int& s) { PTTITL(index + 1, "x", s); }, kPtNotBeingDefined},
      {"blank title", [&](int& s) { PTTITL(index, "  ", s); }, kPtBlankText},
      {"1311-character title", [&](int& s) { PTTITL(index, tooLongTitle, s); }, kPtTitleTooLong},
      {"column before block", [&](int& s) { PTDCOL(index, 1, 1, "A", "", "I", s); }, kPtBlockNotOpen},
      {"end without block", [&](int& s) { PTENDD(index, s); }, kPtBlockStillOpen},
      {"begin block", [&](int& s) { PTBEGC(index, s); }, kPtOk},
      {"begin again", [&](int& s) { PTBEGC(index, s); }, kPtBlockOpen},
      {"block 2", [&](int& s) { PTDCOL(index, 2, 1, "A", "", "I", s); }, kPtBadBlock},
      {"column 37", [&](int& s) { PTDCOL(index, 1, 37, "A", "", "I", s); }, kPtColumnTooHigh},
      {"column 0", [&](int& s) { PTDCOL(index, 1, 0, "A", "", "I", s); }, kPtColumnTooLow},
      {"column 2 first", [&](int& s) { PTDCOL(index, 1, 2, "A", "", "I", s); }, kPtColumnNotNext},
      {"type X", [&](int& s) { PTDCOL(index, 1, 1, "A", "", "X", s); }, kPtBadTypeLetter},
      {"column 1", [&](int& s) { PTDCOL(index, 1, 1, "A", "", "F  ", s); }, kPtOk},
      {"column 2", [&](int& s) { PTDCOL(index, 1, 2, "B", "", "E", s); }, kPtOk},
      {"column 2 again", [&](int& s) { PTDCOL(index, 1, 2, "B", "", "I", s); }, kPtColumnDefined},
      {"column 3", [&](int& s) { PTDCOL(index, 1, 3, "C", "", "I", s); }, kPtOk},
      {"column 5", [&](int& s) { PTDCOL(index, 1, 5, "E", "", "I", s); }, kPtColumnNotNext},
      {"61-character heading", [&](int& s) { PTDCOL(index, 1, 4, longHeading, "", "A", s); }, kPtHeadingTooLong},
      {"column 5 after refused heading", [&](int& s) { PTDCOL(index, 1, 5, "E", "", "DF", s); }, kPtOk},
      {"format undefined column", [&](int& s) { PTCFMT(index, 1, 9, 5, 0, s); }, kPtColumnUndefined},
      {"F5.4", [&](int& s) { PTCFMT(index, 1, 1, 5, 4, s); }, kPtBadDecimals},
      {"F5.3", [&](int& s) { PTCFMT(index, 1, 1, 5, 3, s); }, kPtOk},
      {"F2", [&](int& s) { PTCFMT(index, 1, 1, 2, 0, s); }, kPtBadRealWidth},
      {"E6", [&](int& s) { PTCFMT(index, 1, 2, 6, 3, s); }, kPtBadRealWidth},
      {"E7 with any decimals", [&](int& s) { PTCFMT(index, 1, 2, 7, 40, s); }, kPtOk},
      {"I21", [&](int& s) { PTCFMT(index, 1, 3, 21, 0, s); }, kPtBadIntegerWidth},
      {"A73", [&](int& s) { PTCFMT(index, 1, 4, 73, 0, s); }, kPtBadTextWidth},
      {"A72", [&](int& s) { PTCFMT(index, 1, 4, 72, 0, s); }, kPtOk},
      {"end definition with block open", [&](int& s) { PTENDD(index, s); }, kPtBlockStillOpen},
      {"close block", [&](int& s) { PTENDC(index, s); }, kPtOk},
      {"format after close", [&](int& s) { PTCFMT(index, 1, 1, 5, 3, s); }, kPtBlockNotOpen},
      {"second block", [&](int& s) { PTBEGC(index, s); }, kPtHasBlock},
      {"end definition", [&](int& s) { PTENDD(index, s); }, kPtOk},
      {"end again", [&](int& s) { PTENDD(index, s); }, kPtNoDefinitionOpen},
      {"start unknown", [&](int& s) { PTSTRT("NOPE", other, s); }, kPtNoSuchTable},
      {"delete unknown", [&](int& s) { PTDELT("NOPE", s); }, kPtNoSuchTableToDelete},
  };
  for (const Step& step : steps) {
    // The odd starting value makes a call that leaves its status unset fail the comparison, where
    // a 0 would pass as success.
    int s = -999;
    step.call(s);
    EXPECT_EQ(s, step.expected) << step.what;
    // The outputs of this step must be checked inside the loop, because the new-table step soon
    // overwrites both variables. An existing name returns the number of the finished table and
    // opens no definition.
    if (std::string(step.what) == "existing name") {
      EXPECT_TRUE(exists);
      EXPECT_EQ(index, 1);
    }
  }
  // The refused heading left column 4 defined without a heading.
  EXPECT_EQ(property(field(index, 4), kPtPropHeading), 0);
  // The exponent keeps two digits even though column 2 was last given width 7 with 40 decimals.
  EXPECT_EQ(property(field(index, 2), kPtPropExpDigits), 2);
}

TEST_F(TyplexTest, EmptyColumnBlockCanBeCompletedAfterRefusal) {
  int index = 0;
  bool exists = false;
  int st = 0;
  PTDEFT("T", 3, index, exists, st);
  PTBEGC(index, st);
  PTENDC(index, st);
  // Refusing to close an empty block leaves it open, so the column that follows is accepted and
  // the second close succeeds without another PTBEGC.
  EXPECT_EQ(st, kPtNoColumns);
  PTDCOL(index, 1, 1, "A", "", "I", st);
  PTENDC(index, st);
  EXPECT_EQ(st, kPtOk);

  // Layout kind 1: no column ever has a position.
  PTENDD(index, st);
  PTDEFT("K1", 1, index, exists, st);
  PTBEGC(index, st);
  PTDCOL(index, 1, 1, "A", "", "I", st);
  PTENDC(index, st);
  EXPECT_EQ(st, kPtNoPosition);
}

TEST_F(TyplexTest, SixthTableDropsTheOneAfterTheLastDefined) {
  // Lists the names in slot order, so a comparison shows which slot a new table took as well as
  // which table was lost.
  auto names = [] {
    std::vector<std::string> n;
    for (const PtTable& t : ptcom().tables) n.push_back(t.name.str());
    return n;
  };
  for (const char* name : {"T1", "T2", "T3", "T4", "T5"}) define(name, {}, {{"A", "", "I", 4, 0}});
  // All five slots are taken and T5 was defined last in slot 5, so the position after it wraps to
  // slot 1 and T1 gives way. T7 then takes slot 2 in the same manner.
  define("T6", {}, {{"A", "", "I", 4, 0}});
  EXPECT_EQ(names(), (std::vector<std::string>{"T6", "T2", "T3", "T4", "T5"}));
  define("T7", {}, {{"A", "", "I", 4, 0}});
  EXPECT_EQ(names(), (std::vector<std::string>{"T6", "T7", "T3", "T4", "T5"}));
  // A freed slot is reused first; the drop position then restarts from the
  // number of slots in use.
  int st = 0;
  PTDELT("T4", st);
  define("T8", {}, {{"A", "", "I", 4, 0}});
  EXPECT_EQ(names(), (std::vector<std::string>{"T6", "T7", "T3", "T8", "T5"}));
  // With T8 in place five slots are in use, so the drop position is 5 and wraps to slot 1, which
  // costs T6. Counting on from T8 in slot 4 would have dropped T5, and counting on from T7 in slot
  // 2 would have dropped T3.
  define("T9", {}, {{"A", "", "I", 4, 0}});
  EXPECT_EQ(names(), (std::vector<std::string>{"T9", "T7", "T3", "T8", "T5"}));
}

TEST_F(TyplexTest, StoresAreReusedAfterDelete) {
  std::vector<ColumnSpec> columns;
  for (int i = 0; i < 5; ++i) columns.push_back({"HEAD", "A description", "I", 4, 0});
  define("FIVE", {"Title"}, columns);
  const int fields = ptcom().fieldsUsed;
  const int names = ptcom().namesUsed;
  const int texts = ptcom().textsUsed;
  // A table owns four fields besides those of its columns, hence 4 + 5 = 9. The five equal
  // headings take five name entries, and the title and five equal descriptions take six text
  // entries: equal texts are not shared, so deleting one owner can't pull a text from under
  // another.
  EXPECT_EQ(fields, 9);
  EXPECT_EQ(names, 5);
  EXPECT_EQ(texts, 6);
  int st = 0;
  PTDELT("FIVE", st);
  ASSERT_EQ(st, 0);
  // The loop begins at field 1 to include the table's four own fields, which have to be released
  // together with the five column fields. If one stayed behind, the counts after the second
  // definition would grow.
  for (int f = 1; f <= fields; ++f) EXPECT_EQ(property(f, kPtPropHeading), -1) << f;
  define("AGAIN", {"Title"}, columns);
  EXPECT_EQ(ptcom().fieldsUsed, fields);
  EXPECT_EQ(ptcom().namesUsed, names);
  EXPECT_EQ(ptcom().textsUsed, texts);
}

TEST_F(TyplexTest, LongTextsArePieces) {
  const std::string d132 = std::string(131, 'a') + "b";
  std::string d1310;
  // The alphabet repeats every 26 letters while a piece holds 131, which is 5 x 26 + 1. Each of
  // the ten pieces therefore starts one letter later than the one before, a to j, and pieces
  // joined in the wrong order would show.
  for (int i = 0; i < 1310; ++i) d1310 += static_cast<char>('a' + i % 26);
  // A first piece of 131 blanks is an entry of its own: it must not be
  // handed out again for the second piece.
  const std::string blankFirst = std::string(131, ' ') + "X";
  const int t = define("LONG", {}, {{"A", d132.c_str(), "A", 4, 0},
                                    {"B", d1310.c_str(), "A", 4, 0},
                                    {"C", blankFirst.c_str(), "A", 4, 0}});
  // 132 characters need two pieces, 1310 need ten, and the 131 blanks with their X need two. No
  // title is defined, so these 14 are the whole content of the store.
  EXPECT_EQ(ptcom().textsUsed, 2 + 10 + 2);
  struct Case {
    int column;
    const std::string& text;
  };
  for (const Case& c : {Case{1, d132}, Case{2, d1310}, Case{3, blankFirst}}) {
    // The question marks can't occur in the stored texts, so a part of the buffer that PTTXAS
    // failed to fill within the reported length would show up in the comparison.
    std::string joined(1310, '?');
    int length = 0;
    int st = 0;
    PTTXAS(property(field(t, c.column), kPtPropDescription), FText(joined.data(), joined.size()), length, st);
    EXPECT_EQ(length, static_cast<int>(c.text.size())) << c.column;
    EXPECT_EQ(joined.substr(0, static_cast<std::size_t>(length)), c.text) << c.column;
  }
}

TEST_F(TyplexTest, FullTextBufferKeepsWhatWasStored) {
  // 600 entries of 131 characters: four tables of ten 1310-character
  // titles take 400, the fifth's titles 95, its first ten descriptions 100;
  // the eleventh description finds 5 entries left.
  std::string text(1310, ' ');
  for (int i = 0; i < 1310; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);
  int st = 0;
  int index = 0;
  bool exists = false;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    PTDEFT(name, 3, index, exists, st);
    for (int t = 0; t < 10; ++t) {
      // The last title of E has 655 characters, five pieces instead of ten. With a full title
      // there, 500 + 100 entries would fill the store exactly and the eleventh description would
      // find nothing left, so the case of a partly stored text would not be reached.
      PTTITL(index, std::string(name) == "E" && t == 9 ? text.substr(0, 655) : text, st);
      ASSERT_EQ(st, 0);
    }
    PTBEGC(index, st);
    // Tables A to D are closed with one column that has no description, which costs no text entry
    // because headings have a store of their own. E keeps its block open so that the descriptions
    // can be added one column at a time below.
    if (std::string(name) != "E") {
      PTDCOL(index, 1, 1, "X", "", "I", st);
      PTENDC(index, st);
      PTENDD(index, st);
    }
  }
  for (int col = 1; col <= 10; ++col) {
    PTDCOL(index, 1, col, "X", text, "I", st);
    ASSERT_EQ(st, 0) << col;
  }
  // The description needs ten entries and five are free. The call reports the full store, yet the
  // column exists and keeps the first 5 x 131 = 655 characters, which is why column 12 still
  // counts as the next one further on.
  PTDCOL(index, 1, 11, "X", text, "I", st);
  EXPECT_EQ(st, kPtTextBufferFull);
  EXPECT_EQ(ptcom().textsUsed, kPtTextEntries);
  std::string joined(1310, '?');
  int length = 0;
  PTTXAS(property(field(index, 11), kPtPropDescription), FText(joined.data(), joined.size()), length, st);
  EXPECT_EQ(length, 655);
  EXPECT_EQ(joined.substr(0, 655), text.substr(0, 655));
  // No entry left: a title is refused without being added.
  PTTITL(index, "x", st);
  EXPECT_EQ(st, kPtTooManyTitles);
  PTDCOL(index, 1, 12, "X", "more", "I", st);
  // With nothing left to store, the column has no description at all, unlike column 11 with its
  // shortened one. The value 0 lets later readers of the field treat it as a column without a
  // description.
  EXPECT_EQ(st, kPtTextBufferFull);
  EXPECT_EQ(property(field(index, 12), kPtPropDescription), 0);
}

TEST_F(TyplexTest, LayoutOfKind3) {
  struct Case {
    const char* what;
    std::vector<ColumnSpec> columns;
    std::vector<int> valuePositions;
    int tableWidth;
  };
  const std::string heading20(20, 'H');
  // One blank separates print columns. Widths 10, 12 and 8 start at 1, 1 + 10 + 1 = 12 and 12 + 12
  // + 1 = 25, and end at 32. A heading wider than the value widens the column and the value is
  // centred under it: 20 over 8 leaves (20 - 8) / 2 = 6 blanks, so the value starts at 7. Width 0
  // leaves the defaults, 8 for I, 10 for E and 8 for A. In the last case the second column starts
  // at 5 and its value at 5 + (5 - 3) / 2 = 6.
  const Case cases[] = {
      {"widths 10/12/8", {{"", "", "A", 10, 0}, {"", "", "A", 12, 0}, {"", "", "A", 8, 0}}, {1, 12, 25}, 32},
      {"real 8 under a 20-character heading", {{heading20.c_str(), "", "F", 8, 2}}, {7}, 20},
      {"default widths", {{"", "", "I", 0, 0}, {"", "", "E", 0, 0}, {"", "", "A", 0, 0}}, {1, 10, 21}, 28},
      {"heading wider on the right", {{"", "", "I", 3, 0}, {"ABCDE", "", "I", 3, 0}}, {1, 6}, 9},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "L" + std::to_string(++n);
    const int t = define(name.c_str(), {}, c.columns);
    for (std::size_t i = 0; i < c.valuePositions.size(); ++i)
      EXPECT_EQ(property(field(t, static_cast<int>(i) + 1), kPtPropValuePos), c.valuePositions[i])
          << c.what << " column " << i + 1;
    EXPECT_EQ(ptcom().tables[static_cast<std::size_t>(t - 1)].width, c.tableWidth) << c.what;
    int st = 0;
    PTDELT(name, st);
  }
}

TEST_F(TyplexTest, WideTableWrapsAndRightAligns) {
  // The three columns need 30 + 1 + 30 + 1 + 30 = 92 places, more than the screen has. The first
  // two fill 61, and the third goes to a second print line where it is moved right to end at 61
  // too, so it starts at 61 - 30 + 1 = 32.
  define("WRAP", {}, {{"", "", "A", 30, 0}, {"", "", "A", 30, 0}, {"", "", "A", 30, 0}});
  start("WRAP");  // the screen, 79 wide
  const PtContext& x = ptcom().context;
  ASSERT_EQ(x.lineCount, 2);
  ASSERT_EQ(x.lines[0].cellCount, 2);
  EXPECT_EQ(x.lines[0].cells[0].position, 1);
  EXPECT_EQ(x.lines[0].cells[1].position, 32);
  EXPECT_EQ(x.lines[0].end, 61);
  ASSERT_EQ(x.lines[1].cellCount, 1);
  EXPECT_EQ(x.lines[1].cells[0].position, 32);
  // The end of the second line remains 30, its length before it was moved right, so it can't be
  // used to find where the last cell ends on paper.
  EXPECT_EQ(x.lines[1].end, 30);
  // Two print lines of headings plus one dash line, which is as long as the longest print line.
  EXPECT_EQ(x.headingCount, 3);
  EXPECT_EQ(headingText(2), std::string(61, '-'));

  // A single column wider than the destination cannot be printed on it.
  int screen = 0;
  int st = 0;
  PTFSEL("SCREEN", screen, st);
  PTFSIZ(screen, 0, 20, st);
  int index = 0;
  PTSTRT("WRAP", index, st);
  EXPECT_EQ(st, kPtColumnTooWide);
  // WRAP was started successfully before, but the refused start leaves no table started. A row
  // must not be printed with the layout of the earlier, wider destination.
  PTPROW(index, st);
  EXPECT_EQ(st, kPtNotStarted);
}

TEST_F(TyplexTest, HeadingLinesByColumnKind) {
  // The value fields lie at 1-4, 6-9, 11-16 and 22-23. EF centred on 11-16 would stand at 13 and
  // 14, and LONGHEADING, ending at 23, begins at 23 - 11 + 1 = 13, so it covers EF completely.
  // Headings are laid down in column order and a later one wins.
  define("HEAD", {}, {{"AB", "", "I", 4, 0}, {"CD", "", "A", 4, 0}, {"EF", "", "F", 6, 2}, {"LONGHEADING", "", "I", 2, 0}});
  start("HEAD");
  // Integer heading at the end of the value field, text heading at its
  // start, real heading centred on it. The last column's value (width 2)
  // is centred under its print width 11 (value at 22); its heading ends
  // with the value and so reaches left over the real column's heading.
  EXPECT_EQ(headingText(0), "  AB CD     LONGHEADING");
  // The dash line runs to the end of the last value field.
  EXPECT_EQ(headingText(1), std::string(23, '-'));

  // A heading that would begin before column 1 begins at column 1.
  define("FIRST", {}, {{"LONGHEAD", "", "I", 2, 0}, {"", "", "A", 3, 0}});
  start("FIRST");
  // The value of width 2 is centred under 8 places and lies at 4-5. A heading of 8 letters ending
  // at 5 would have to begin at -2, so it is moved to column 1 and reaches past its value.
  EXPECT_EQ(headingText(0), "LONGHEAD");
}

TEST_F(TyplexTest, CellValues) {
  const int t = define("CELLS", {}, {{"", "", "I", 3, 0},
                                     {"", "", "F", 8, 2},
                                     {"", "", "F", 4, 2},
                                     {"", "", "E", 10, 3},
                                     {"", "", "A", 6, 0},
                                     {"", "", "DF", 8, 2}});
  const int index = start("CELLS");
  // Cuts one value field out of the first print line, using the position and width that the layout
  // gave it. The six columns with their gaps take 44 places, so they share that line and the first
  // 60 characters hold them all.
  auto cell = [&](int column) {
    const int f = field(t, column);
    const int pos = property(f, kPtPropValuePos);
    const std::string row = std::string(ptcom().context.row[0].data(), 60);
    return row.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(property(f, kPtPropWidth)));
  };
  struct IntCase {
    int value;
    const char* text;
  };
  // The sign counts as a place: -99 fits a width of 3 and -123 does not. A number that doesn't fit
  // becomes stars with status 0, so a too large value never ends a listing. The order also shows
  // that a put replaces the whole field, since the 0 after -99 comes out with two blanks before
  // it.
  for (const IntCase& c : {IntCase{999, "999"}, IntCase{-123, "***"}, IntCase{-99, "-99"}, IntCase{0, "  0"},
                           IntCase{1000, "***"}}) {
    int st = 0;
    PTPINT(index, 1, 1, c.value, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(cell(1), c.text) << c.value;
  }
  struct RealCase {
    int column;
    float value;
    const char* text;
  };
  // Fortran F and 1PE editing of the single-precision value, as gfortran
  // prints them (typlex_cells_reference.f90).
  const RealCase reals[] = {
      {2, 123456.7f, "********"}, {2, 99999.5f, "99999.50"},    {2, -1234.5f, "-1234.50"},
      {2, -9999.99f, "-9999.99"}, {2, -10000.0f, "********"},   {3, 0.5f, "0.50"},
      {3, -0.5f, "-.50"},         {3, 9.99f, "9.99"},           {3, 10.0f, "****"},
      {4, 12345.6f, " 1.235E+04"}, {4, -0.0012346f, "-1.235E-03"}, {4, 0.0f, " 0.000E+00"},
  };
  // In F4.2 the value -0.5 would need five places as -0.50, so the zero before the point is
  // dropped, while 10.00 has no such zero and becomes stars. In F8.2 99999.50 fills the field
  // exactly, and -10000.00 needs nine places.
  for (const RealCase& c : reals) {
    int st = 0;
    PTPVAL(index, 1, c.column, c.value, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(cell(c.column), c.text) << c.value;
  }
  int st = 0;
  PTPTXT(index, 1, 5, "ABCDEFGH", st);
  EXPECT_EQ(cell(5), "ABCDEF");
  PTPTXT(index, 1, 5, "   ", st);
  EXPECT_EQ(cell(5), "ABCDEF") << "a blank text changes nothing";
  PTPTXT(index, 1, 5, "XY", st);
  EXPECT_EQ(cell(5), "XY    ");
  int mode = 7;
  // A mode outside the known ones is set to 1 in the caller's variable, and the text is then cut
  // to the field. PTPCTX also accepts the integer column here, which PTPTXT refuses below.
  PTPCTX(index, 1, 1, "LONG TEXT", mode, st);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(cell(1), "LON");

  struct StatusCase {
    const char* what;
    std::function<void(int&)> call;
    int expected;
  };
  const StatusCase statuses[] = {
      {"integer into real", [&](int& s) { PTPINT(index, 1, 2, 1, s); }, kPtNotInteger},
      {"real into integer", [&](int& s) { PTPVAL(index, 1, 1, 1.0f, s); }, kPtNotReal},
      {"real into double", [&](int& s) { PTPVAL(index, 1, 6, 1.0f, s); }, kPtNotReal},
      {"text into integer", [&](int& s) { PTPTXT(index, 1, 1, "x", s); }, kPtNotText},
      {"block 2", [&](int& s) { PTPINT(index, 2, 1, 1, s); }, kPtBadBlock},
      {"column 7", [&](int& s) { PTPINT(index, 1, 7, 1, s); }, kPtColumnUndefined},
      {"other table", [&](int& s) { PTPINT(index + 1, 1, 1, 1, s); }, kPtNotStarted},
      {"row of other table", [&](int& s) { PTPROW(index + 1, s); }, kPtNotStarted},
  };
  // A refused put is reported through the status alone, so the calls can follow one another on the
  // same started table.
  for (const StatusCase& c : statuses) {
    int s = -999;
    c.call(s);
    EXPECT_EQ(s, c.expected) << c.what;
  }
}

TEST_F(TyplexTest, ContinuedTextReachesTheEndOfItsPrintLine) {
  define("CTX", {}, {{"", "", "A", 4, 0}, {"", "", "I", 4, 0}});
  const int index = start("CTX");
  int mode = 2;
  int st = 0;
  // Mode 2 lets the text run beyond its own 4 places, over the gap and the integer column. The
  // print line ends at 4 + 1 + 4 = 9, so nine characters remain.
  PTPCTX(index, 1, 1, "A TEXT LONGER THAN THE LINE", mode, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(rowText(0), "A TEXT LO");
  PTPROW(index, st);
  EXPECT_EQ(rowText(0), "") << "the row is blank for the next";
}

// Runs one table's nomenclature through a real list file, since the paragraphs go to a file and
// not to the screen.
class NomenclatureTest : public TyplexFixture {
 protected:
  // Prints the nomenclature of a table on a list file WIDTH wide and
  // returns the records after the "NOMENCLATURE:" line.
  std::vector<std::string> nomenclature(int width, std::vector<ColumnSpec> columns, int& status) {
    // The old file must go before the start opens the unit, or records of an earlier run could
    // take part. Name, selection and width are set before define and start, because the layout is
    // made for the destination current at the start.
    std::remove("NOM.LIS");
    int st = 0;
    PTFFIL("FILE", "", "NOM", st);
    int index = 0;
    PTFSEL("FILE", index, st);
    PTFSIZ(index, 0, width, st);
    PTLAYO();
    define("NOM", {"Nomenclature"}, columns);
    const int table = start("NOM");
    PTNOMC(table, status);
    // The file is closed before it is read back, so that its records are complete on disk. The
    // status of PTNOMC is kept apart from st for the caller, which this call would otherwise
    // overwrite.
    PTFCLS(0, index, st);
    const std::vector<std::string> all = readRecords("NOM.LIS");
    std::vector<std::string> after;
    bool seen = false;
    for (const std::string& r : all) {
      if (seen) after.push_back(r);
      // The flag is raised after the test above it, so the marker record itself is not returned.
      seen = seen || r == " NOMENCLATURE:";
    }
    return after;
  }
};

TEST_F(NomenclatureTest, ParagraphsWithControls) {
  int status = -1;
  // Descriptions start at position 11, after ten places for the heading, and continuation lines
  // keep that indent. At width 79 this leaves 69 characters: the Tz text breaks after "its" at 66,
  // because "second" would bring it to 73. A column without a description prints its heading
  // alone, and one without a heading starts at the indent.
  const std::vector<std::string> r = nomenclature(
      79,
      {{"Hs", "Significant wave height.BR.of the sea state", "F", 8, 2},
       {"Period", "", "F", 8, 2},
       {"", "Spacing after this.SP.and then more", "A", 4, 0},
       {"Tz", "Zero up-crossing period of the response spectrum computed from its second and zeroth moments", "F",
        8, 2}},
      status);
  EXPECT_EQ(status, 0);
  // A blank line is written as one blank after the carriage control.
  const std::vector<std::string> expected = {
      "  ",
      " Hs        Significant wave height",
      "           of the sea state",
      " Period",
      "           Spacing after this",
      "  ",
      "           and then more",
      " Tz        Zero up-crossing period of the response spectrum computed from its",
      "           second and zeroth moments",
  };
  EXPECT_EQ(r, expected);
}

TEST_F(NomenclatureTest, TextWithoutBreakIsRefused) {
  int status = -1;
  const std::string word(70, 'w');
  // The description has no blank and no control to break at, and behind the ten-place indent only
  // 60 of its 70 letters would fit. The call gives a status instead of splitting the word.
  nomenclature(70, {{"Hs", word.c_str(), "F", 8, 2}}, status);
  EXPECT_EQ(status, kPtNomNoBreak);
}

TEST_F(TyplexTest, NomenclatureOnTheScreenPrintsNothing) {
  define("NOM", {}, {{"Hs", "Height", "F", 8, 2}});
  const int index = start("NOM");
  // Discards what the start put on the screen, so that the second reading holds the output of
  // PTNOMC alone.
  screenText();
  int st = -1;
  PTNOMC(index, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(screenText(), "");
}

TEST_F(TyplexTest, ScreenListingStopsOnInterrupt) {
  int screen = 0;
  int st = 0;
  PTFSEL("SCREEN", screen, st);
  PTFSIZ(screen, 6, 0, st);
  PTLAYO();
  define("STOP", {}, {{"N", "", "I", 3, 0}});
  int index = start("STOP");
  PTTEXT(index, "", st);
  int mode = 2;
  PTHEAD(index, mode, st);
  for (int i = 1; i <= 2; ++i) {
    PTPINT(index, 1, 1, i, st);
    PTPROW(index, st);
    ASSERT_EQ(st, 0);
  }
  // These are five lines: the blank text, two heading lines and two rows. With a page length of 6
  // the next row finds the page full, so the hook is asked only from the third row on.
  EXPECT_EQ(screenText(), "\n  N\n---\n  1\n  2\n");
  stopAtPageEnd_ = true;
  PTPINT(index, 1, 1, 3, st);
  PTPROW(index, st);  // the page is full: the hook answers 2
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(PTSTOP());
  // After a stop, output is dropped with status 0 rather than refused. The application can finish
  // its loop without special handling and learns of the stop from PTSTOP.
  PTTEXT(index, "more", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(screenText(), "");
  stopAtPageEnd_ = false;
  // Starting a table clears the stop, so an interrupted listing doesn't silence the following one.
  index = start("STOP");
  EXPECT_FALSE(PTSTOP());
  // Without the interrupt the page restarts with the column headings.
  PTPINT(index, 1, 1, 5, st);
  PTPROW(index, st);
  EXPECT_EQ(screenText(), "  N\n---\n  5\n");
}

TEST_F(TyplexTest, DestinationStatuses) {
  int index = 0;
  int st = 0;
  struct Step {
    const char* what;
    std::function<void(int&)> call;
    int expected;
  };
  // The fixture already holds three destinations, so D4 and D5 take the last two places and D6 is
  // refused. The order matters: the existing name must be tried while index can still be compared
  // with 3, and the limit only shows once both places are taken.
  const std::vector<Step> steps = {
      {"blank name", [&](int& s) { PTFREG("  ", 40, 0, index, s); }, kPtBlankDestinationName},
      {"long name", [&](int& s) { PTFREG("ABCDEFGHIJK", 40, 0, index, s); }, kPtDestinationNameTooLong},
      {"kind 3", [&](int& s) { PTFREG("X", 40, 3, index, s); }, kPtBadDestinationKind},
      {"existing", [&](int& s) { PTFREG("CSVFILE", 40, 0, index, s); }, kPtDestinationExists},
      {"fourth", [&](int& s) { PTFREG("D4", 40, 0, index, s); }, kPtOk},
      {"fifth", [&](int& s) { PTFREG("D5", 41, 0, index, s); }, kPtOk},
      {"sixth", [&](int& s) { PTFREG("D6", 42, 0, index, s); }, kPtTooManyDestinations},
      {"size of 6", [&](int& s) { PTFSIZ(6, 10, 10, s); }, kPtBadDestinationIndex},
      {"file of SCREEN", [&](int& s) { PTFFIL("SCREEN", "", "X", s); }, kPtIsScreen},
      {"file of unknown", [&](int& s) { PTFFIL("NONE", "", "X", s); }, kPtNoSuchDestination},
      {"blank file name", [&](int& s) { PTFFIL("FILE", "", "  ", s); }, kPtBlankFileName},
      {"select unknown", [&](int& s) { PTFSEL("NONE", index, s); }, kPtNoSuchDestination},
      {"select blank", [&](int& s) { PTFSEL("", index, s); }, kPtBlankDestinationName},
  };
  for (const Step& step : steps) {
    int s = -999;
    step.call(s);
    EXPECT_EQ(s, step.expected) << step.what;
    if (std::string(step.what) == "existing") {
      EXPECT_EQ(index, 3);
    }
  }
  const PTCOM& c = ptcom();
  EXPECT_EQ(c.destinations[0].width, 131);
  EXPECT_EQ(c.destinations[0].pageLength, 60);
  EXPECT_EQ(c.destinations[1].width, 79);
  EXPECT_EQ(c.destinations[1].pageLength, 24);
  EXPECT_EQ(c.destinations[2].extension.str(), ".csv");
  // A width above 1310 is cut to 1310 without needing a second call. The 0 that follows means keep
  // the present width; it doesn't bring back the initial 131.
  PTFSIZ(1, 0, 2000, st);
  EXPECT_EQ(c.destinations[0].width, 1310);
  PTFSIZ(1, 0, 0, st);
  EXPECT_EQ(c.destinations[0].width, 1310);
  // Leading blanks of the prefix and the name are removed before they are stored. The extension
  // belongs to the destination and survives a new file name.
  PTFFIL("CSVFILE", "  out/", "  RESULTS", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(c.destinations[2].prefix.str(), "out/");
  EXPECT_EQ(c.destinations[2].fileName.str(), "RESULTS");
  EXPECT_EQ(c.destinations[2].extension.str(), ".csv");
}

TEST_F(TyplexTest, UserSettingsNeverStopThePrint) {
  // A narrow list file with a long title and a page too short for its
  // heads: heads are cut, the page is lengthened with a warning.
  int file = 0;
  int st = 0;
  PTFFIL("FILE", "[]", "NARROW", st);
  PTFSEL("FILE", file, st);
  PTFSIZ(file, 4, 40, st);
  PTLAYO();
  // The title is five times as wide as the destination, so its heading line has to be cut to 40
  // characters.
  define("CUT", {std::string(200, 'T')}, {{"Value", "", "I", 5, 0}});
  std::remove("NARROW.LIS");
  const int index = start("CUT");
  EXPECT_NE(screenText().find("too short for the page headings"), std::string::npos);
  for (int i = 0; i < 12; ++i) {
    PTPINT(index, 1, 1, i, st);
    PTPROW(index, st);
    ASSERT_EQ(st, 0);
  }
  PTFCLS(0, file, st);
  // After the banner: pages of 9 lines, a head of 7 (two identification
  // lines, the title, the column heading and dash lines, two blank lines)
  // and one row; no record wider than the destination.
  int pages = 0;
  // Records before the first form feed belong to the banner page and are left out of the width
  // check. The limit is 41 because a record has one carriage control character before its 40
  // places. Twelve rows with one row to a page give the twelve form feeds.
  for (const std::string& r : readRecords("NARROW.LIS")) {
    pages += r == "\f" ? 1 : 0;
    if (pages > 0) {
      EXPECT_LE(r.size(), 41u) << r;
    }
  }
  EXPECT_EQ(pages, 12);
}

TEST_F(TyplexTest, WideDestinationWithoutLayoutCall) {
  int file = 0;
  int st = 0;
  PTFFIL("FILE", "", "WIDE", st);
  PTFSEL("FILE", file, st);
  PTFSIZ(file, 0, 300, st);
  // The table takes 3 x 72 + 2 = 218 places and stays on one print line at width 300, well beyond
  // the initial 131. The third column starts at 72 + 1 + 72 + 1 + 1 = 147, which explains the 146
  // blanks expected below, after the carriage control.
  define("WIDE", {"Wide"}, {{"Text", "", "A", 72, 0}, {"More", "", "A", 72, 0}, {"Last", "", "A", 72, 0}});
  std::remove("WIDE.LIS");
  const int index = start("WIDE");
  PTPTXT(index, 1, 3, "END", st);
  PTPROW(index, st);
  EXPECT_EQ(st, 0);
  PTFCLS(0, file, st);
  const std::vector<std::string> r = readRecords("WIDE.LIS");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), " " + std::string(146, ' ') + "END");
}

TEST_F(TyplexTest, PageBreakOptionsAndHeadingRepeat) {
  int file = 0;
  int st = 0;
  PTFFIL("FILE", "", "OPTIONS", st);
  PTFSEL("FILE", file, st);
  define("T", {}, {{"N", "", "I", 3, 0}});
  std::remove("OPTIONS.LIS");
  struct Step {
    int option;           // -1: no PTHOPT before the table
    bool headingRepeat;
    int formFeeds;        // new pages the table's output begins
    int optionAfter;
  };
  // 0: every table on a new page; 1: continue; 2: a new page once, then 1;
  // 3: continue once, then 0.
  const Step steps[] = {{0, true, 1, 0}, {1, true, 0, 1}, {2, true, 1, 1}, {-1, true, 0, 1},
                        {3, true, 0, 0}, {-1, false, 1, 0}};
  int before = 0;
  // The cases share one file and one option, and a -1 step runs on what its predecessor left.
  // Option 2 begins a page and turns into 1, so the next table continues; option 3 continues and
  // turns into 0, so the last table begins a page again.
  for (const Step& step : steps) {
    if (step.option >= 0) PTHOPT(step.option, 0);
    const int index = start("T");
    PTSFLG(index, step.headingRepeat, st);
    ASSERT_EQ(st, 0);
    PTPINT(index, 1, 1, 7, st);
    PTPROW(index, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(ptcom().pageBreakOption, step.optionAfter) << step.option;
    int ios = 0;
    // The file stays open across the steps, so its records have to be written out before they can
    // be read back. The form feeds are then counted from the top of the file, and the difference
    // from the previous count belongs to this table.
    rioFlush(kFileUnit, ios);
    const std::vector<std::string> r = readRecords("OPTIONS.LIS");
    int feeds = 0;
    for (const std::string& x : r) feeds += x == "\f" ? 1 : 0;
    EXPECT_EQ(feeds - before, step.formFeeds) << step.option;
    // The column headings precede the row only while the flag is set.
    const bool headed = r.size() >= 3 && r[r.size() - 3] == "   N";
    EXPECT_EQ(headed, step.headingRepeat && step.formFeeds == 1) << step.option;
    before = feeds;
  }
  // PTNEED: a new page when fewer lines remain, headings by mode.
  const int index = start("T");
  PTSFLG(index, true, st);
  // No page of this file holds 1000 lines, so a new one is begun wherever the print stands. The
  // request can't be met even there, and the call still succeeds.
  PTNEED(index, 1000, 1, st);
  EXPECT_EQ(st, 0);
  // Two identification lines and their blank line (no titles: no sub
  // heading), then the heading line and the dash line.
  EXPECT_EQ(GETLIN(), 5);
}

TEST_F(TyplexTest, ClosedFileIsAnErrorNotANewFile) {
  int file = 0;
  int st = 0;
  PTFFIL("FILE", "", "CLOSED", st);
  PTFSEL("FILE", file, st);
  define("T", {}, {{"N", "", "I", 3, 0}});
  std::remove("CLOSED.LIS");
  int index = start("T");
  PTPROW(index, st);
  EXPECT_EQ(st, 0);
  PTFCLS(0, file, st);
  EXPECT_EQ(st, 0);
  // The row is refused and the unit stays closed. The start after it is refused as well, so the
  // closed state belongs to the destination and not to the started table, and only PTFFIL lifts
  // it.
  PTPROW(index, st);
  EXPECT_EQ(st, kPtOpenFailed);
  PTSTRT("T", index, st);
  EXPECT_EQ(st, kPtOpenFailed);
  EXPECT_FALSE(rioIsOpen(kFileUnit));
  // Naming the file again opens it afresh on the next start.
  PTFFIL("FILE", "", "CLOSED2", st);
  std::remove("CLOSED2.LIS");
  index = start("T");
  PTPROW(index, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(rioIsOpen(kFileUnit));
}

// A print file this session created and left, for another file or for the
// other destination on the same unit, goes on at its end when a destination
// comes back to it: moving it aside as a new file would lose the earlier
// prints at the next such turn. A new session starts it anew, the old one
// kept as the backup. A destination whose unit the other one took over is
// refused rather than printed into the other's file.
TEST_F(TyplexTest, ASessionsOwnPrintFileGoesOnAtItsEnd) {
  // Files left by an earlier run would be moved aside as backups at the first start, and the
  // checks on the .bak files would then see them.
  for (const char* f : {"SESSA.LIS", "SESSB.LIS", "SESSA.csv", "SESSA.LIS.bak", "SESSB.LIS.bak", "SESSA.csv.bak"})
    std::remove(f);
  int st = 0;
  int shared = 0;
  // SHARED uses the unit of FILE but is of the comma-separated kind, so the same name SESSA leads
  // to SESSA.csv and the two destinations compete for one unit.
  PTFREG("SHARED", kFileUnit, kPtCsvFile, shared, st);
  ASSERT_EQ(st, 0);
  // Names the file anew each time, which makes the destination open it at the start. The table is
  // deleted at the end because define expects its name to be free on the next call.
  auto print = [&](const char* destination, const char* name, int value) {
    int file = 0;
    PTFFIL(destination, "", name, st);
    ASSERT_EQ(st, 0);
    PTFSEL(destination, file, st);
    define("T", {}, {{"N", "", "I", 4, 0}});
    const int index = start("T");
    PTPINT(index, 1, 1, value, st);
    PTPROW(index, st);
    ASSERT_EQ(st, 0);
    PTDELT("T", st);
  };
  // Keeps the records that, once stripped, are three characters starting with 7. Banner, headings
  // and dashes fall out, and what remains shows which prints reached the file and in what order.
  auto rows = [](const char* path) {
    std::vector<int> found;
    // The rows: "701" in a list file, "701;" in a comma-separated one.
    for (const std::string& r : readRecords(path)) {
      std::string_view t = ftStripped(r);
      if (t.ends_with(';')) t.remove_suffix(1);
      if (t.size() == 3 && t.front() == '7') found.push_back(std::stoi(std::string(t)));
    }
    return found;
  };

  print("FILE", "SESSA", 701);
  print("FILE", "SESSB", 702);
  print("FILE", "SESSA", 703);
  print("SHARED", "SESSA", 704);
  // FILE still counts as open, but its unit holds SESSA.csv now.
  int index = 0;
  PTFSEL("FILE", index, st);
  define("T", {}, {{"N", "", "I", 4, 0}});
  PTSTRT("T", index, st);
  EXPECT_EQ(st, kPtOpenFailed);
  PTDELT("T", st);
  // Naming the file again lets FILE take its unit back from SHARED. Row 705 lands behind 701 and
  // 703, while 704 stays alone in SESSA.csv.
  print("FILE", "SESSA", 705);
  EXPECT_EQ(rows("SESSA.LIS"), (std::vector<int>{701, 703, 705}));
  EXPECT_EQ(rows("SESSB.LIS"), std::vector<int>{702});
  EXPECT_EQ(rows("SESSA.csv"), std::vector<int>{704});
  // readRecords returns nothing for a file that can't be opened, so this holds when no backup was
  // made.
  EXPECT_EQ(readRecords("SESSA.LIS.bak").size(), 0U);

  PTFCLS(1, 0, st);
  // Starting the modules again makes a new session, for which SESSA.LIS is a file it didn't
  // create. Its three rows move to the backup and 706 begins a new file.
  ASSERT_NO_FATAL_FAILURE(startPrinting());
  print("FILE", "SESSA", 706);
  EXPECT_EQ(rows("SESSA.LIS"), std::vector<int>{706});
  EXPECT_EQ(rows("SESSA.LIS.bak"), (std::vector<int>{701, 703, 705}));
  for (const char* f : {"SESSA.LIS", "SESSB.LIS", "SESSA.csv", "SESSA.LIS.bak"}) std::remove(f);
}

TEST_F(TyplexTest, FieldCheckWritesDumpAndStops) {
  define("DUMPED", {"Title of the dumped table"}, {{"A", "Description", "I", 4, 0}, {"B", "", "F", 8, 2}});
  std::remove("PTDUMP.DMP");
  std::remove("report.txt");
  RioOpenSpec opening;
  opening.file = "report.txt";
  opening.status = RioStatus::New;
  int ios = 0;
  // The module reports on unit 6, so connecting that unit to a file lets the test read the report
  // afterwards.
  rioOpen(6, opening, ios);
  int code = -1;
  try {
    // The table has 4 + 2 = 6 fields, so 7 is the first number out of range. The check ends the
    // program, which the fixture's exit hook turns into a ProcessExit that can be caught here;
    // without an exception code would stay -1 and fail the test.
    PTGFPR(1, 7, kPtPropWidth);
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 1);
  rioClose(6, RioDisposition::Keep, ios);
  const std::vector<std::string> report = readRecords("report.txt");
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[0], "***** ILLEGAL USE OF \"TYPLOR\" MODULE *****");
  EXPECT_EQ(report[1], "      SUBROUTINE: PTGFPR");
  EXPECT_EQ(report[2], "     Pointer to ITFLD is out of range 7");

  const std::vector<std::string> dump = readRecords("PTDUMP.DMP");
  ASSERT_GT(dump.size(), 10u);
  EXPECT_EQ(dump[0], "");
  EXPECT_EQ(dump[2], " Number of tables                         :       1");
  EXPECT_EQ(dump[5], " Number of fields used in field buffer    :       6");
  EXPECT_EQ(dump[9], " Number of lines in text buffer           :       2");
  EXPECT_EQ(dump[13], "     Device  1:   0  31   0 131  60");
  std::vector<std::string> fields;
  for (const std::string& r : dump)
    if (r.rfind(" Fld", 0) == 0) fields.push_back(r);
  ASSERT_EQ(fields.size(), 6u);
  // Seven values and sixteen zeros make the 23 properties of a field, each printed three places
  // wide after an eight-character label. The fourth value, 8, is the width an integer column gets
  // without PTCFMT.
  std::string defaultInteger = " Fld  1:  0  0  1  8  0  0  2";
  for (int i = 0; i < 16; ++i) defaultInteger += "  0";
  EXPECT_EQ(fields[0], defaultInteger);
  for (const std::string& f : fields) EXPECT_EQ(f.size(), 8u + 23u * 3u) << f;
  // Column A: heading entry 1, description entry 2 (the title took 1),
  // integer, width 4, value position 1, rule 2 in grid column 1 of line 1.
  EXPECT_EQ(fields[4].substr(8, 24), "  1  2  1  4  0  0  0  1");
  EXPECT_EQ(fields[4].substr(8 + 16 * 3), "  0  0  2  1  1  0  0");
  bool sawText = false;
  // A continuation of 0 means that the text ends with this entry. The text follows on the next
  // record, blank-padded to 1310 characters behind one carriage control character, which is why
  // the loop stops one record early.
  for (std::size_t i = 0; i + 1 < dump.size(); ++i)
    if (dump[i] == " String number:     2 continued on line:    0") {
      sawText = true;
      EXPECT_EQ(dump[i + 1].size(), 1311u);
      EXPECT_EQ(dump[i + 1].substr(0, 12), " Description");
    }
  EXPECT_TRUE(sawText);
}

}  // namespace
}  // namespace liskavor
