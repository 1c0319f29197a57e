// The line-mode scanner: how typed text becomes tokens.
#include <gtest/gtest.h>

#include "ui/tests/zbline_fixture.h"

namespace liskavor {
namespace {

// Turns a typed line into tokens through the shared line queue and compares type, value and typed
// text of each. The scan helper empties the queue, tokenizes the line and takes tokens until none
// are left, so their order is checked too. Besides plain tokens the tests cover command files,
// unclosed quotes and expressions between dollar signs, whose value is put back into the line.
struct Scanned {
  int type;
  std::string value;  // "-" for none
  std::string typed;
};

std::vector<Scanned> scan(const std::string& line) {
  ZbLineQueueClear();
  ZbLineTokenize(line);
  std::vector<Scanned> tokens;
  while (!ZbLineQueueEmpty()) {
    const ZbLineToken t = ZbLineQueueTake();
    tokens.push_back({t.type, t.value.value_or("-"), t.typed.value_or("-")});
  }
  return tokens;
}

// EXPECT_EQ on vectors compares their elements with this. It has to live in the namespace of
// Scanned to be found from inside the library.
bool operator==(const Scanned& a, const Scanned& b) {
  return a.type == b.type && a.value == b.value && a.typed == b.typed;
}
void PrintTo(const Scanned& s, std::ostream* os) { *os << "{" << s.type << ", " << s.value << ", " << s.typed << "}"; }

class ScanTest : public LineTest {};

TEST_F(ScanTest, LinesBecomeTokens) {
  struct Case {
    const char* line;
    std::vector<Scanned> tokens;
  };
  // Value and typed text can differ: loop keeps its case in the value but is typed as LOOP, and ''
  // gives one blank. A point or an exponent, D included, makes a number type 2, while a sign alone
  // leaves it type 1. A line of blanks acts as ":" with no typed text, but "!" gives no token.
  const Case cases[] = {
      {"a b)", {{4, "a", "a"}, {4, "b", "b"}, {22, ")", ")"}}},
      {"(a", {{21, "(", "("}, {4, "a", "a"}}},
      {"#FILE", {{10, "#", "#"}, {4, "FILE", "FILE"}}},
      {"@cmds 5", {{17, "@", "@"}, {4, "cmds", "cmds"}, {1, "5", "5"}}},
      {"loop End LOOPS", {{18, "loop", "LOOP"}, {19, "End", "END"}, {4, "LOOPS", "LOOPS"}}},
      {"?? abc?? abc? ?abc ?", {{14, "-", "??"}, {14, "abc", "abc??"}, {8, "abc", "abc?"}, {8, "abc", "?abc"}, {8, "-", "?"}}},
      {"12 12.0 1E3 -4 +7 1.5D2", {{1, "12", "12"}, {2, "12.0", "12.0"}, {2, "1E3", "1E3"}, {1, "-4", "-4"},
                                   {1, "+7", "+7"}, {2, "1.5D2", "1.5D2"}}},
      {"'it''s' ''", {{3, "it's", "'it''s'"}, {3, " ", "''"}}},
      {": ; .. <<< -? @? @..", {{6, ":", ":"}, {7, ";", ";"}, {9, "..", ".."}, {23, "<<<", "<<<"},
                               {15, "-?", "-?"}, {16, "@?", "@?"}, {20, "@..", "@.."}}},
      {"a+b x_1 9z", {{5, "a+b", "a+b"}, {4, "x_1", "x_1"}, {4, "9z", "9z"}}},
      {"word % the rest ; of it\r\n", {{4, "word", "word"}, {11, "% the rest ; of it", "% the rest ; of it"}}},
      {"!", {}},
      {"", {{6, ":", "-"}}},
      {"   \t", {{6, ":", "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(scan(c.line), c.tokens);
  }
}

TEST_F(ScanTest, EmptyLineOfACommandFileDoesNothing) {
  // At the terminal an empty line means ":"; in a command file the same line must not trigger a
  // default.
  zbscancom().readingCommandFile = true;
  EXPECT_TRUE(scan("").empty());
}

TEST_F(ScanTest, MissingClosingQuoteIsAddedWithAWarning) {
  EXPECT_EQ(scan("name 'a b c"), (std::vector<Scanned>{{4, "name", "name"}, {3, "a b c", "'a b c'"}}));
  EXPECT_EQ(err(), "Warning: Added missing ' at end of: 'a b c\n");
}

TEST_F(ScanTest, DollarExpressionRunsAndItsValueTakesItsPlace) {
  // The calculator's symbols are set up before the first expression is evaluated.
  ZbCalcSymbolsInit();
  // Each expression leaves a comment token with its source, then its value. 2*3 comes back as the
  // whole number 6, while 1/4 gives the real 0.25, so the division is not a whole-number one.
  EXPECT_EQ(scan("x $ 2*3 $ $1/4$ y"),
            (std::vector<Scanned>{{4, "x", "x"},
                                  {11, "% $ 2*3 $", "% $ 2*3 $"},
                                  {1, "6", "6"},
                                  {11, "% $1/4$", "% $1/4$"},
                                  {2, "0.25", "0.25"},
                                  {4, "y", "y"}}));
  // A statement that fails drops the rest of the line.
  const std::vector<Scanned> failed = scan("x $ 1+ $ y");
  ASSERT_FALSE(failed.empty());
  // The comment is the last token: neither a value nor the y after the expression follows it.
  EXPECT_EQ(failed.back().type, kZbTokComment);
}

}  // namespace
}  // namespace liskavor
