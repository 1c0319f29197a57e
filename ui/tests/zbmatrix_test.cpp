// The matrix item: column set-up from Idents, labels and prompts, the
// row-editing language (actions, positions, patterns, GROUP ranges,
// parentheses), the table listing, the value exchange with its all-or-none
// rule, and journal forms that replay to the same table.
#include "ui/zbmatrix.h"

#include <gtest/gtest.h>

#include "ui/tests/zblists_fixture.h"

namespace liskavor {
namespace {

// Tests build an item with matrix() or spectrum(), type at it, and read it back with table().
// err() must hand over just the text since the previous call, so read a report before checking the
// next.
class MatrixTest : public ListKindTest {
 protected:
  // Takes one label more than idents: the first names the matrix and the others head its columns.
  // ZbMatrixSetup is left to the caller, because a test may still add prompts or change the types.
  ZbMenuItem* matrix(std::initializer_list<const char*> idents, std::initializer_list<const char*> labels,
                     int type = kZbReal) {
    ZbMenuItem* m = ZbMenuItemNew(dialog_, kZbMatrix, 0);
    m->ident = texts(idents);
    m->label = texts(labels);
    ZbAttrArg v;
    v.hasTypes = true;
    v.types.fill(type);
    EXPECT_EQ(ZbMenuItemSetAttrib(m, kZbAttrType, v), 1);
    return m;
  }
  // A spectrum table of frequency and density.
  ZbMenuItem* spectrum(std::initializer_list<std::pair<const char*, const char*>> rows = {}) {
    ZbMenuItem* m = matrix({"Freq", "Dens"}, {"Spectrum", "Frequency", "Density"});
    ZbMatrixSetup(m);
    // Position 0 appends, so the rows keep the order in which the test lists them.
    for (const auto& [f, d] : rows) ZbMatrixInsertRows(m, 0, LxTextArray{std::string(f), std::string(d)});
    return m;
  }
  // Rows are parted by a blank and cells by a comma, as in "1,10 2,20". Cells are stored by column
  // first, then by row, and an empty table gives an empty string.
  static std::string table(ZbMenuItem* m) {
    auto* mx = zbKindPart<ZbMatrixItem>(m);
    std::string out;
    for (int r = 0; r < mx->rows; ++r) {
      if (!out.empty()) out += ' ';
      for (int k = 0; k < mx->columns; ++k)
        out += (k > 0 ? "," : "") + mx->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)].value_or("");
    }
    return out;
  }
};

TEST_F(MatrixTest, ColumnsFollowIdentsAndLabels) {
  struct Case {
    int idents;
    int labels;
    int columns;
    const char* firstLabel;
    const char* message;
  };
  // The column count is the smaller of the idents and the labels less one, capped at ten. Two
  // idents with two labels leave min(2, 1) = 1 column; 12 with 13 would give 12 but stop at 10.
  // After a report the set-up still goes on with the columns that fit.
  const Case cases[] = {
      {2, 3, 2, "L1", ""},
      {2, 2, 1, "L1", "The number of Idents and Labels do not match in Matrix\n"},
      {12, 13, 10, "L1", "Too many columns in Matrix.\nThe maximal number of columns in a Matrix is: 10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idents);
    ZbMenuItem* m = ZbMenuItemNew(dialog_, kZbMatrix, 0);
    for (int k = 0; k < c.idents; ++k) {
      const std::string ident = "I" + std::to_string(k);
      if (k == 0) m->ident.reset(LxListNodeNewText(ident));
      else LxListInsertAfter(LxListLast(m->ident.head()), ident);
    }
    for (int k = 0; k < c.labels; ++k) {
      const std::string label = "L" + std::to_string(k);
      if (k == 0) m->label.reset(LxListNodeNewText(label));
      else LxListInsertAfter(LxListLast(m->label.head()), label);
    }
    ZbMatrixSetup(m);
    auto* mx = zbKindPart<ZbMatrixItem>(m);
    EXPECT_EQ(mx->columns, c.columns);
    EXPECT_EQ(zbLabelText(mx->fields[0]).view(), c.firstLabel);
    const std::string text = err();
    EXPECT_EQ(text.substr(0, std::string(c.message).size()), c.message);
    if (*c.message != '\0') {
      EXPECT_NE(text.find("Ident   0 :   I0\n"), std::string::npos);
    }
    // Set-up happens once.
    ZbMatrixSetup(m);
    EXPECT_EQ(err(), "");
  }
}

TEST_F(MatrixTest, PromptsOfTheWrongCountAreDropped) {
  ZbMenuItem* m = matrix({"X", "Y"}, {"M", "A", "B"});
  // The prompts must equal the idents in number, not the labels. A wrong count drops the whole
  // list instead of padding it.
  m->prompt = texts({"only one"});
  ZbMatrixSetup(m);
  EXPECT_EQ(err(),
            "Illegal number of Prompts in Matrix. The number of Prompts and Idents must be equal.\n"
            "The Prompts are ignored.\nPrompt  0 :   only one\nIdent   0 :   X\nIdent   1 :   Y\n"
            "Label   0 :   M\nLabel   1 :   A\nLabel   2 :   B\n");
  EXPECT_EQ(m->prompt.head(), nullptr);
}

// One typed line and what it leads to: last is the result of its final word, and a null refusal
// means the error text is not compared. Keep this an aggregate: brace initialisation at namespace
// scope is what keeps the arrays behind before alive for the whole run.
struct RowCase {
  const char* name;
  std::initializer_list<std::pair<const char*, const char*>> before;
  const char* line;
  int last;
  const char* after;
  const char* journal;
  const char* refusal;
};

// In the OVERWRITE case in parentheses, 3 * finds the row 3,30; 7 70, 8 80 and 9 90 replace it and
// the two rows below, and 6 60, having no row left, is appended. With INS-B 4 40, the row 2 20
// goes in front of 4,40, and 3 30 follows 2 20 but still precedes 4,40. A value refused in the
// middle of a row leaves the accepted words in the journal, as INCLUDE 1 shows.
const RowCase kRowCases[] = {
    {"one row outside parentheses", {}, "1.0 2.0", kZbInputDone, "1.0,2.0", "INCLUDE 1.0 2.0", ""},
    {"rows inside parentheses", {}, "( 1 2 3 4 )", kZbInputDone, "1,2 3,4", "( INCLUDE 1 2 3 4 )", ""},
    {"ONLY replaces the table", {{"1", "2"}, {"3", "4"}}, "ONLY 5 6", kZbInputDone, "5,6", "ONLY 5 6", ""},
    {"EXCLUDE with a pattern", {{"5", "1"}, {"3", "4"}, {"5", "2"}}, "EXCLUDE 5 *", kZbInputDone, "3,4",
     "EXCLUDE 5 *", ""},
    {"EXCLUDE compares numbers", {{"5.0", "1"}, {"3", "4"}}, "EXCLUDE 5 1.00", kZbInputDone, "3,4",
     "EXCLUDE 5 1.00", ""},
    {"OVERWRITE inside parentheses runs on and appends",
     {{"1", "10"}, {"2", "20"}, {"3", "30"}, {"4", "40"}, {"5", "50"}},
     "( OVERWRITE 3 * 7 70 8 80 9 90 6 60 )", kZbInputDone, "1,10 2,20 7,70 8,80 9,90 6,60",
     "( OVERWRITE 3 * 7 70 8 80 9 90 6 60 )", ""},
    {"OVERWRITE outside parentheses takes one row", {{"1", "10"}, {"2", "20"}, {"3", "30"}},
     "OVERWRITE 2 20 5 50", kZbInputDone, "1,10 5,50 3,30", "OVERWRITE 2 20 5 50", ""},
    {"INSERT-BEFORE a named row", {{"1", "10"}, {"3", "30"}}, "INSERT 3 * 2 20", kZbInputDone, "1,10 2,20 3,30",
     "INSERT-BEFORE 3 * 2 20", ""},
    {"INSERT-BEFORE keeps inserting in order", {{"1", "10"}, {"4", "40"}}, "( INS-B 4 40 2 20 3 30 )",
     kZbInputDone, "1,10 2,20 3,30 4,40", "( INSERT-BEFORE 4 40 2 20 3 30 )", ""},
    {"a position on an empty table", {}, "INSERT-BEFORE", kZbInputRefused, "", "",
     "Cannot select a value, there is none available.\n"},
    {"a position that names nothing", {{"1", "10"}}, "OVERWRITE 2", kZbInputRefused, "1,10", "OVERWRITE",
     "2 does not match anything.\n"},
    {"an ambiguous action word", {}, "O", kZbInputRefused, "", "", "Ambiguous input: O\n"},
    {"a value of the wrong type", {}, "1 abc", kZbInputRefused, "", "INCLUDE 1", nullptr},
    {"a parenthesis after the action word", {}, "ONLY (", kZbInputRefused, "", "ONLY",
     "Paranthesis cannot be set after first input.\n"},
    {"LIST is not journalled", {}, "( LIST 1 2 )", kZbInputDone, "1,2", "( INCLUDE 1 2 )", ""},
    {"loop level takes back a half row", {}, "( 1 2 3 <<< 5 6 )", kZbInputDone, "1,2 5,6",
     "( INCLUDE 1 2 5 6 )", ""},
};

TEST_F(MatrixTest, RowEditing) {
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    zbjnlcom().log.clear();
    ZbMenuItem* m = spectrum(c.before);
    const std::vector<int> results = type(m, c.line);
    EXPECT_EQ(results.back(), c.last);
    EXPECT_EQ(table(m), c.after);
    EXPECT_EQ(logged(), c.journal);
    if (c.refusal != nullptr) EXPECT_EQ(err(), c.refusal);
    else err();
    out();
  }
}

TEST_F(MatrixTest, JournalReplaysToTheSameTable) {
  for (const RowCase& c : kRowCases) {
    // A refused line leaves an unfinished journal such as INCLUDE 1, which cannot end in
    // kZbInputDone when replayed.
    if (c.last != kZbInputDone) continue;
    SCOPED_TRACE(c.name);
    zbjnlcom().log.clear();
    ZbMenuItem* first = spectrum(c.before);
    type(first, c.line);
    const std::string journal = logged();
    zbjnlcom().log.clear();
    // The replay must start from the same rows, since EXCLUDE, OVERWRITE and INSERT-BEFORE find
    // their place by the contents of the table.
    ZbMenuItem* replayed = spectrum(c.before);
    EXPECT_EQ(type(replayed, journal).back(), kZbInputDone);
    EXPECT_EQ(table(replayed), table(first));
    out();
  }
}

TEST_F(MatrixTest, GroupsInAOneColumnMatrix) {
  struct Case {
    const char* line;
    std::vector<int> results;
    const char* after;
    const char* refusal;
  };
  // There is one result per word: 4 while the line goes on, 5 when it is complete, 3 for a refused
  // word. G 1 0 -0.5 counts down, yet the table holds its values in rising order. The step must
  // lead from FROM towards TO, and 0 to 1e9 by 1e-3 would need about 1e12 values, far over the
  // limit of 1000000. Equal ends are refused before a step is read.
  const Case cases[] = {
      {"GROUP 0 1 0.25", {4, 4, 4, 5}, "0.0 0.25 0.5 0.75 1.0", ""},
      {"G 1 0 -0.5", {4, 4, 4, 5}, "0.0 0.5 1.0", ""},
      {"( GROUP 0 0.2 0.1 GROUP 3 4 1 )", {4, 4, 4, 4, 4, 4, 4, 4, 4, 5}, "0.0 0.1 0.2 3.0 4.0", ""},
      {"GROUP 1 1", {4, 4, 3}, "", "The group TO value: 1 must be different from the group  FROM value: 1\n"},
      {"GROUP 1 0 0.25",
       {4, 4, 4, 3},
       "",
       "The group STEP value: 0.25 will create an infinite number of values\nGroup FROM: 1    Group TO: 0\n"},
      {"GROUP 0 1 -0.25",
       {4, 4, 4, 3},
       "",
       "The group STEP value: -0.25 will create an infinite number of values\nGroup FROM: 0    Group TO: 1\n"},
      {"GROUP 0 1e9 1e-3", {4, 4, 4, 3}, "",
       "The group STEP value: 0.001 will give more than 1000000 values\nGroup FROM: 0    Group TO: 1e+09\n"},
      {"GROUP 0 X", {4, 4, 3}, "", "Cannot understand: X. Please finish the group specification.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ZbMenuItem* m = matrix({"T"}, {"Periods", "Period"});
    EXPECT_EQ(type(m, c.line), c.results);
    EXPECT_EQ(table(m), c.after);
    EXPECT_EQ(err(), c.refusal);
  }
  // Two columns have no GROUP: the word is a value of the first column.
  ZbMenuItem* two = spectrum();
  EXPECT_EQ(type(two, "GROUP"), std::vector<int>{kZbInputRefused});
  err();
}

TEST_F(MatrixTest, ActionRequiredAndItsDefault) {
  ZbMenuItem* m = spectrum({{"1", "10"}});
  // REQUIRED is not an action itself: it makes the first word name one, so the plain value 1 is
  // refused where it would otherwise begin an INCLUDE row.
  setList(m, kZbAttrAction, {"ONLY", "REQUIRED"});
  EXPECT_EQ(ZbMatrixDefault(m).value_or("<none>"), "ONLY");
  EXPECT_EQ(type(m, "1"), std::vector<int>{kZbInputRefused});
  EXPECT_EQ(err(), "Cannot understand: 1.\n");
  zbjnlcom().log.clear();
  // The colon takes the default ONLY, so 2,20 replaces the old row, and the journal gets the
  // action word instead of the colon.
  EXPECT_EQ(type(m, ": 2 20"), (std::vector<int>{kZbInputMore, kZbInputMore, kZbInputDone}));
  EXPECT_EQ(logged(), "ONLY 2 20");
  EXPECT_EQ(table(m), "2,20");
  // With the table complete, the default closes the input.
  setList(m, kZbAttrAction, {"INCLUDE"});
  // The flag is cleared directly in the part, so the check below does not depend on whether the
  // new list takes back REQUIRED.
  zbKindPart<ZbMatrixItem>(m)->required = 0;
  EXPECT_EQ(ZbMatrixDefault(m).value_or("<none>"), ")");
  zbjnlcom().log.clear();
  EXPECT_EQ(type(m, ":"), std::vector<int>{kZbInputDone});
  EXPECT_EQ(logged(), "( )");
}

TEST_F(MatrixTest, ListShowsTheTableInColumns) {
  ZbMenuItem* m = matrix({"Name", "Hs"}, {"Sea states", "State", "Hs"}, kZbText);
  ZbAttrArg v;
  v.hasTypes = true;
  v.types = {kZbText, kZbReal, 7, 7, 7, 7, 7, 7, 7, 7};
  ZbMenuItemSetAttrib(m, kZbAttrType, v);
  ZbMatrixList(m);
  EXPECT_EQ(out(), "No values have been entered.");
  ZbMatrixInsertRows(m, 0, LxTextArray{std::string("North Sea"), std::string("12.5")});
  ZbMatrixInsertRows(m, 0, LxTextArray{std::string("Gulf"), std::string("3")});
  ZbMatrixList(m);
  // The text column is as wide as 'North Sea' quoted, plus two; the
  // number column as wide as its label.
  EXPECT_EQ(out(),
            "State           Hs  \n"
            "'North Sea'     12.5\n"
            "Gulf            3   \n");
}

TEST_F(MatrixTest, ValueExchangeIsAllColumnsOrNone) {
  ZbMenuItem* m = spectrum({{"1", "10"}, {"2", "20"}});
  ZbAiClear();
  m->ops.itemToAi(m);
  std::vector<float> dens;
  int count = 0;
  ASSERT_EQ(ZbAiGetRvc("Dens", dens, count), kXsOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(dens[1], 20.0F);
  // Back only with AppDef.
  m->ops.aiToItem(m);
  EXPECT_EQ(table(m), "");
  m->appDef = 1;
  m->ops.aiToItem(m);
  EXPECT_EQ(table(m), "1.0,10.0 2.0,20.0");
  // Columns of lengths 3 and 4: nothing is kept.
  ZbAiClear();
  const std::vector<float> three{1, 2, 3};
  const std::vector<float> four{1, 2, 3, 4};
  // The first column is valid by itself, but the second differs in length, so the table stays
  // empty and the report names the second.
  ZbAiPutRvc("Freq", three, 3);
  ZbAiPutRvc("Dens", four, 4);
  m->ops.aiToItem(m);
  EXPECT_EQ(table(m), "");
  EXPECT_EQ(err(), "Error in Matrix: Density.     Ident: Dens\nAll columns in a matrix must have same length");
  // An empty table marks every column undefined.
  ZbAiClear();
  m->ops.itemToAi(m);
  EXPECT_EQ(ZbAiGetType("Freq").value_or(""), "UND");
  EXPECT_EQ(ZbAiGetType("Dens").value_or(""), "UND");
}

TEST_F(MatrixTest, DialogJournalWritesTheWholeTable) {
  ZbMenuItem* m = spectrum({{"1", "10"}, {"22", "2"}});
  // The table is written as one ONLY in parentheses, so a replay replaces the rows it finds, here
  // 9,9. Values are padded to the width of their column: two blanks follow the 1 because 22 is two
  // characters wide.
  ZbMatrixJournal(m);
  EXPECT_EQ(logged(), "( ONLY 1  10 22 2 )");
  const std::string journal = logged();
  zbjnlcom().log.clear();
  ZbMenuItem* replayed = spectrum({{"9", "9"}});
  type(replayed, journal);
  EXPECT_EQ(table(replayed), table(m));
}

}  // namespace
}  // namespace liskavor
