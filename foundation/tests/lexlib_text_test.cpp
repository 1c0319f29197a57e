// Texts that may be absent, name matching, natural order, quoting, fixed
// layouts, text lists and text arrays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/lexlib.h"

namespace liskavor {
namespace {

std::vector<std::string> texts(const LxTextArray& array) {
  std::vector<std::string> out;
  for (const MaybeText& t : array) out.push_back(t ? *t : "<null>");
  return out;
}

TEST(LexlibText, AbsentTextsGiveTheNeutralAnswers) {
  EXPECT_EQ(LxStrLen(nullptr), 0);
  EXPECT_FALSE(LxStrDup(nullptr));
  EXPECT_FALSE(LxStrNDup(nullptr, 3));
  EXPECT_FALSE(LxIsBlank(nullptr));
  EXPECT_TRUE(LxIsEmpty(nullptr));
  EXPECT_TRUE(LxIsEmpty(""));
  EXPECT_FALSE(LxStrCat(nullptr, nullptr));
  EXPECT_EQ(LxStrCat(nullptr, "b"), "b");
  EXPECT_FALSE(LxStrEqual(nullptr, nullptr));
  EXPECT_EQ(LxStrPos(nullptr, "abc"), -1);
  EXPECT_FALSE(LxWildMatch("*", nullptr, 0));
  EXPECT_EQ(LxAbbrevMatch(nullptr, "A"), 0);
  EXPECT_FALSE(LxNameMatch("A", nullptr));
  EXPECT_FALSE(LxQuote(nullptr, '\''));
  EXPECT_FALSE(LxQuote("a", '\0'));
}

TEST(LexlibText, CopiesTrimAndCase) {
  EXPECT_EQ(LxStrNDup("abcdef", 3), "abc");
  EXPECT_EQ(LxStrNDup("ab", 5), "ab");
  EXPECT_TRUE(LxIsBlank(" \t\r\n"));
  EXPECT_FALSE(LxIsBlank(" x "));

  EXPECT_EQ(LxStrTrim(" \t a b \n"), "a b");
  EXPECT_FALSE(LxStrTrim(""));
  EXPECT_FALSE(LxStrTrim(" \t\n"));

  MaybeText held;
  EXPECT_EQ(LxStrAppend(held, "ab").view(), "ab");
  EXPECT_EQ(held, "ab");  // an empty holder receives a copy
  LxStrAppend(held, nullptr);
  EXPECT_EQ(held, "ab");
  LxStrAppend(held, "Cd");
  EXPECT_EQ(held, "abCd");
  LxStrCase(held, 'u');
  EXPECT_EQ(held, "ABCD");
  LxStrCase(held, 'x');
  EXPECT_EQ(held, "ABCD");
  LxStrCase(held, 'L');
  EXPECT_EQ(held, "abcd");
  EXPECT_EQ(LxStrReplace(held, std::string("new")), "new");
  LxStrFree(held);
  EXPECT_FALSE(held);

  // Only ASCII letters change case.
  EXPECT_EQ(LxStrUpper("a\xe9z1"), "A\xe9Z1");
  EXPECT_EQ(LxStrLower("A-Z"), "a-z");
}

TEST(LexlibText, ComparisonAndSearch) {
  struct Case {
    const char* a;
    const char* b;
    int n;
    bool nEqual;
    bool prefixNoCase;
  } cases[] = {
      {"ABCD", "ABCX", 3, true, true},   {"ABCD", "ABCX", 4, false, false},
      {"AB", "AB", 5, true, true},       // both end together within n
      {"AB", "ABC", 3, false, false},    // one ends within n, the other not
      {"abc", "ABD", 2, false, true},    {"x", "y", 0, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LxStrNEqual(c.a, c.b, c.n), c.nEqual) << c.a << " " << c.b << " " << c.n;
    EXPECT_EQ(LxPrefixNoCase(c.a, c.b, c.n), c.prefixNoCase) << c.a << " " << c.b << " " << c.n;
  }
  EXPECT_TRUE(LxStrEqualNoCase("Surge", "sURGE"));
  EXPECT_FALSE(LxStrEqualNoCase("Surge", "SurgeX"));
  EXPECT_EQ(LxStrPos("lo", "hello world"), 3);
  EXPECT_EQ(LxStrPos("LO", "hello world"), -1);
  EXPECT_EQ(LxStrPosNoCase("LO", "hello world"), 3);
  EXPECT_EQ(LxStrPos("xyz", "xy"), -1);
}

TEST(LexlibText, AbbreviationOfHyphenSeparatedParts) {
  struct Case {
    const char* name;
    const char* word;
    int answer;
  } cases[] = {
      {"SHORT-TERM-RESPONSE", "short", 19},
      {"SHORT-TERM-RESPONSE", "S-T-R", 19},
      {"SHORT-TERM-RESPONSE", "SH-TE", 19},
      {"SHORT-TERM-RESPONSE", "short-term-response", kLxFullMatch},
      {"SHORT-TERM-RESPONSE", "SHORT-R", kLxNoMatch},  // the hyphen matched as a character
      {"SHORT-TERM-RESPONSE", "SHORT--R", 19},
      {"SHORT-TERM-RESPONSE", "S-X", kLxNoMatch},
      {"SHORT-TERM-RESPONSE", "S-T-R-X", kLxNoMatch},  // no part left to skip to
      {"EXIT", "EX", kLxNoMatch},                       // EXIT only in full
      {"Exit", "exit", kLxFullMatch},
      {"PRINT", "PRINTX", kLxNoMatch},
      {"A-B", "-B", kLxNoMatch},  // a leading hyphen never skips
      {"End Point-X", "E-X", kLxNoMatch},  // a name with a blank allows no skipping
      {"End Point", "end p", 9},
      {"A", "", kLxNoMatch},
  };
  for (const Case& c : cases) EXPECT_EQ(LxAbbrevMatch(c.name, c.word), c.answer) << c.name << " / " << c.word;
}

TEST(LexlibText, UniqueAbbreviationOverListsAndArrays) {
  struct Case {
    std::vector<const char*> names;
    const char* word;
    int answer;
  } cases[] = {
      {{"LIST", "LISTING", "LIMIT"}, "LIST", 0},  // a full match wins
      {{"LIST", "LISTING", "LIMIT"}, "LI", kLxAmbiguous},
      {{"LIST", "LISTING", "LIMIT"}, "LISTI", 1},
      {{"LIST", "LISTING", "LIMIT"}, "X", kLxNoneMatched},
      {{"LISTING", "LIMIT", "LIST"}, "list", 2},  // also when seen last
      {{"A", "a"}, "a", kLxAmbiguous},            // two full matches
      {{"A", "a", "AB"}, "a", kLxAmbiguous},
      {{"SHORT-TERM", "SPECTRUM"}, "S-T", 0},
  };
  for (const Case& c : cases) {
    LxTextArray array;
    LxTextList list;
    for (const char* name : c.names) {
      array.emplace_back(name);
      int added = 0;
      list.head() = LxListAddUnique(list.head(), name, 1, added);
    }
    EXPECT_EQ(LxArrayAbbrevMatch(array, static_cast<int>(array.size()), c.word), c.answer) << c.word;
    EXPECT_EQ(LxListAbbrevMatch(list.head(), c.word), c.answer) << c.word;
  }
  // An absent entry is no match, but keeps its index.
  LxTextArray withHole{std::nullopt, "SURGE"};
  EXPECT_EQ(LxArrayAbbrevMatch(withHole, 2, "SU"), 1);
  EXPECT_EQ(LxArrayAbbrevMatch(withHole, 0, "SU"), kLxNoneMatched);
  EXPECT_EQ(LxArrayAbbrevMatch(withHole, 2, nullptr), kLxNoneMatched);
}

TEST(LexlibText, WildcardsAndNameMatching) {
  struct Case {
    const char* pattern;
    const char* text;
    int exact;
    bool match;
  } cases[] = {
      {"*", "", 0, true},     {"&", "", 0, false},      {"", "", 0, true},     {"", "a", 0, false},
      {"a*c", "ABC", 0, true}, {"a*c", "ABC", 1, false}, {"*B&", "abc", 0, true}, {"S*-1", "SURGE-1", 0, true},
      {"?", "?", 0, true},    {"?", "a", 0, false},     // the question mark is no wildcard
      // "&" right after "*" takes exactly the next character: the run before
      // it is not widened to let the "&" match later.
      {"*&", "a", 0, true},   {"*&", "ab", 0, false},   {"*&&", "abc", 0, false}, {"*&b", "xxb", 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LxWildMatch(c.pattern, c.text, c.exact), c.match) << c.pattern << " / " << c.text;

  EXPECT_TRUE(LxHasWildcard("A&"));
  EXPECT_FALSE(LxHasWildcard("A?"));
  // A pattern with a wildcard is never taken as an abbreviation.
  EXPECT_TRUE(LxNameMatch("SHORT-TERM", "S-T"));
  EXPECT_FALSE(LxNameMatch("SHORT-TERM", "S-T*"));
  EXPECT_TRUE(LxNameMatch("SHORT-TERM", "s*m"));
  EXPECT_FALSE(LxNameMatch("EXIT", "EX"));
}

TEST(LexlibText, NaturalOrder) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"A2", "A10", -1}, {"A10", "A2", 1}, {"a2", "A2", 0}, {"AB", "ABC", -1}, {"ABC", "AB", 1},
      {"A02", "A2", 1},  // leading zeros are kept: "A02" meets "A 2"
      {"B1", "A10", 1},   {"X9", "Y", -1},  {"\xe9", "A", -1},  // codes above 127 first
      {nullptr, "A", -1}, {"A", nullptr, 1}, {nullptr, nullptr, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LxCompareNatural(c.a, c.b), c.order) << (c.a ? c.a : "<null>") << " / " << (c.b ? c.b : "<null>");
}

TEST(LexlibText, SortPutsNamesInNaturalOrder) {
  struct Case {
    std::vector<MaybeText> input;
    std::vector<std::string> sorted;
  } cases[] = {
      {{"B1", "A10", "A2", "a3", "A"}, {"A", "A2", "a3", "A10", "B1"}},
      {{"P10", "P9", "P1", std::nullopt, "P100", "P11", "P2", "Q", "P"},
       {"<null>", "P", "P1", "P2", "P9", "P10", "P11", "P100", "Q"}},
      {{"z"}, {"z"}},
  };
  for (Case& c : cases) {
    LxArraySort(static_cast<int>(c.input.size()), c.input);
    EXPECT_EQ(texts(c.input), c.sorted);
  }
  // Equal names are never exchanged, but a gap can carry one past its
  // equal: with gap 3 first, the "A" at the end jumps over "a".
  LxTextArray equal{"B", "a", "x", "A"};
  LxArraySort(4, equal);
  EXPECT_EQ(texts(equal), (std::vector<std::string>{"A", "a", "B", "x"}));
  // The count limits the sort; it never reaches past the array.
  LxTextArray partial{"C", "B", "A"};
  LxArraySort(2, partial);
  EXPECT_EQ(texts(partial), (std::vector<std::string>{"B", "C", "A"}));
  LxArraySort(99, partial);
  EXPECT_EQ(texts(partial), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(LexlibText, QuotingAndUnquoting) {
  struct QuoteCase {
    const char* text;
    const char* quoted;
    const char* quotedIfBlank;
  } quotes[] = {
      {"it's", "'it''s'", "it's"},
      {"", "' '", "' '"},
      {"'done'", "'done'", "'done'"},
      {"'", "'", "'"},
      {"a b", "'a b'", "'a b'"},
  };
  for (const QuoteCase& c : quotes) {
    EXPECT_EQ(LxQuote(c.text, '\''), c.quoted) << c.text;
    EXPECT_EQ(LxQuoteIfBlank(c.text, '\''), c.quotedIfBlank) << c.text;
  }

  struct UnquoteCase {
    const char* text;
    int from;
    MaybeText token;
    int to;
  } unquotes[] = {
      {"'it''s'", 0, "it's", 7},
      {"''", 0, " ", 2},
      {"x 'ab' y", 2, "ab", 6},
      {"'abc", 0, std::nullopt, 0},   // no closing quote
      {"abc'", 0, std::nullopt, 0},   // no quote at the position
      {"'a'", 3, std::nullopt, 3},    // position past the end
      {"'a'", -1, std::nullopt, -1},
  };
  for (const UnquoteCase& c : unquotes) {
    int position = c.from;
    EXPECT_EQ(LxUnquote(c.text, '\'', position), c.token) << c.text;
    EXPECT_EQ(position, c.to) << c.text;
  }
}

TEST(LexlibText, FixedLayoutFields) {
  const int widths[] = {3, 2};
  EXPECT_EQ(texts(LxSplitFields("ab", 2, widths, 1)), (std::vector<std::string>{"ab ", "  "}));
  EXPECT_EQ(texts(LxSplitFields("abcdefgh", 2, widths, 1)), (std::vector<std::string>{"abc", "ef"}));
  EXPECT_TRUE(LxSplitFields("ab", 0, widths, 1).empty());
  EXPECT_TRUE(LxSplitFields(nullptr, 2, widths, 1).empty());

  const MaybeText parts[] = {"x", "yy"};
  EXPECT_EQ(LxJoinFields(parts, 2, widths, 1), "x   yy");
  const MaybeText withHole[] = {std::nullopt, "yy"};
  EXPECT_EQ(LxJoinFields(withHole, 2, widths, 1), "    yy");
  // A long text runs on into the next field, which its own text overwrites;
  // the last text is cut at the end instead of running past it.
  const MaybeText tooLong[] = {"abcdef", "yyyy"};
  EXPECT_EQ(LxJoinFields(tooLong, 2, widths, 1), "abcdyy");
  EXPECT_FALSE(LxJoinFields(parts, 0, widths, 1));
}

TEST(LexlibText, ListsKeepLinksAndOwnership) {
  LxTextList list;
  int flag = -1;
  for (const char* name : {"Surge", "Sway", "Heave"}) list.head() = LxListAddUnique(list.head(), name, 1, flag);
  list.head() = LxListAddUnique(list.head(), "SURGE", 0, flag);  // found ignoring case
  EXPECT_EQ(flag, 0);
  list.head() = LxListAddUnique(list.head(), "SURGE", 1, flag);  // not found by exact case
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(LxListCount(list.head()), 4);

  LxTextNode* sway = LxListFind(list.head(), "sway", 0);
  ASSERT_NE(sway, nullptr);
  EXPECT_EQ(LxListFind(list.head(), "sway", 1), nullptr);
  EXPECT_EQ(LxListFirst(sway), list.head());
  EXPECT_EQ(*LxListLast(sway)->text, "SURGE");
  EXPECT_EQ(LxListNth(sway, 0).view(), "Sway");  // the node's own text
  EXPECT_EQ(LxListNth(sway, -1).view(), "Surge");
  EXPECT_EQ(LxListNth(sway, 2).view(), "SURGE");
  EXPECT_TRUE(LxListNth(sway, 3).null());
  EXPECT_TRUE(LxListNth(sway, -2).null());

  int position = 0;
  EXPECT_EQ(LxListFindSub(list.head(), "EAV", 0, position), sway->next);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(LxListFindSub(list.head(), "EAV", 1, position), nullptr);
  EXPECT_EQ(position, -1);

  LxListInsertBefore(sway, "Roll");
  LxListInsertAfter(sway, "Pitch");
  LxTextList copy(LxListDup(list.head()));
  int count = 0;
  const std::vector<std::string> order{"Surge", "Roll", "Sway", "Pitch", "Heave", "SURGE"};
  EXPECT_EQ(texts(LxListToArray(copy.head(), count)), order);
  EXPECT_EQ(count, 6);

  // Removing the head's own text hands back the second node.
  LxTextNode* second = list.head()->next;
  list.head() = LxListRemove(list.head(), "Surge", 1, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(list.head(), second);
  EXPECT_EQ(list.head()->previous, nullptr);
  LxTextNode* head = list.head();
  list.head() = LxListRemove(list.head(), "Yaw", 1, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(list.head(), head);

  // Freeing a node in the middle joins its neighbours.
  LxListNodeFree(LxListFind(list.head(), "Pitch", 1));
  EXPECT_EQ(texts(LxListToArray(list.head(), count)), (std::vector<std::string>{"Roll", "Sway", "Heave", "SURGE"}));
  EXPECT_EQ(*LxListFind(list.head(), "Heave", 1)->previous->text, "Sway");

  int flags[4] = {9, 9, 9, 9};
  EXPECT_EQ(LxListWildMatch("s*", list.head(), flags, 0), 2);
  EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{0, 1, 0, 1}));
  // The copy is independent of the original.
  EXPECT_EQ(LxListCount(copy.head()), 6);
  // A null list.
  EXPECT_EQ(LxListCount(nullptr), 0);
  EXPECT_EQ(LxListFirst(nullptr), nullptr);
  EXPECT_TRUE(LxListToArray(nullptr, count).empty());
  EXPECT_EQ(count, 0);
}

TEST(LexlibText, ArraysCountedAndSearched) {
  EXPECT_TRUE(LxArrayNew(0).empty());
  LxTextArray array = LxArrayNew(4);
  ASSERT_EQ(array.size(), 4u);
  EXPECT_FALSE(array[0]);
  array[0] = "Alpha";
  array[2] = "beta";
  array[3] = "Gamma-Ray";
  EXPECT_EQ(LxArrayMaxLen(4, array), 9);
  EXPECT_EQ(LxArrayMaxLen(3, array), 5);
  EXPECT_EQ(LxArrayIndex("beta", array, 4), 2);
  EXPECT_EQ(LxArrayIndex("BETA", array, 4), -1);
  EXPECT_EQ(LxArrayIndexNoCase("BETA", array, 4), 2);
  EXPECT_EQ(LxArrayIndexNoCase("BETA", array, 2), -1);
  EXPECT_EQ(LxArrayIndex(nullptr, array, 4), -1);

  int flags[4] = {7, 7, 7, 7};
  EXPECT_EQ(LxArrayWildMatch("*a", array, 4, flags, 0), 2);
  EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(LxArrayWildMatch(nullptr, array, 4, flags, 0), 0);
  EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{0, 0, 0, 0}));

  LxTextArray copy = LxArrayDup(4, array);
  EXPECT_EQ(texts(copy), texts(array));
  copy[0] = "changed";
  EXPECT_EQ(array[0], "Alpha");
  LxArrayFree(4, copy);
  EXPECT_TRUE(copy.empty());
}

}  // namespace
}  // namespace liskavor
