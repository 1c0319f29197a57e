// The indexed text array: every answer is the one the array routines give
// over the same entries, for the rules of name matching (full match,
// abbreviation of hyphen-separated parts, EXIT, blanks, wildcards, case,
// duplicates, numbers), for many random lists and words, and after every
// kind of change of the texts.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/lexlib.h"

namespace liskavor {
namespace {

// A null pointer in the list becomes an absent entry, which is not the same as "", an entry that
// is present but empty. The tables below rely on this difference: "*" finds the empty text but not
// the absent one.
LxTextArray arrayOf(std::initializer_list<const char*> names) {
  LxTextArray a;
  for (const char* n : names) a.push_back(n != nullptr ? MaybeText(n) : std::nullopt);
  return a;
}

// Turns one flag per entry into the ascending list of flagged positions, the form in which the
// index answers, so that the two compare directly: flags {1, 0, 1} give {0, 2}.
std::vector<int> flagged(const std::vector<int>& flags) {
  std::vector<int> found;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] != 0) found.push_back(static_cast<int>(i));
  return found;
}

// The answers of the array routines, the reference for the index.
int referenceAbbrev(const LxTextArray& a, NullableText w) {
  return LxArrayAbbrevMatch(a, static_cast<int>(a.size()), w);
}
std::vector<int> referenceWild(const LxTextArray& a, NullableText p) {
  // The routine writes into the caller's flags, so they need one element for each entry before the
  // call.
  std::vector<int> flags(a.size(), 0);
  LxArrayWildMatch(p, a, static_cast<int>(a.size()), flags, 0);
  return flagged(flags);
}
// Absent entries and a null text go to the comparison as they are, so it alone decides what they
// equal, and the index has to agree with that.
std::vector<int> referenceEqualNoCase(const LxTextArray& a, NullableText t) {
  std::vector<int> found;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LxStrEqualNoCase(a[i], t)) found.push_back(static_cast<int>(i));
  return found;
}
std::vector<int> referenceFloat(const LxTextArray& a, NullableText t) {
  std::vector<int> flags(a.size(), 0);
  LxArrayFloatEqual(t, a, static_cast<int>(a.size()), flags);
  return flagged(flags);
}
std::vector<int> referenceDouble(const LxTextArray& a, NullableText t) {
  std::vector<int> flags(a.size(), 0);
  LxArrayDoubleEqual(t, a, static_cast<int>(a.size()), flags);
  return flagged(flags);
}

// Walks over every entry and compares it with the typed number. Entries that are no numbers are
// passed over, and a typed text that is no number finds nothing. The relation is not transitive:
// 1.0 equals both 1.04 and 1.02 at one decimal, yet 1.04 and 1.02 differ at two. Entries therefore
// cannot be sorted into groups of equal numbers once and for all.
std::vector<int> referenceRounded(const LxTextArray& a, NullableText t) {
  std::vector<int> found;
  LxDecimal typed;
  if (!LxTextToDecimal(t, typed)) return found;
  for (std::size_t i = 0; i < a.size(); ++i) {
    LxDecimal entry;
    if (LxTextToDecimal(a[i], entry) && LxRoundedEqual(entry, typed)) found.push_back(static_cast<int>(i));
  }
  return found;
}

// Puts one word to every kind of question and compares the index with the reference. The array
// must hold the same texts as the index, in the same order, because the answers are positions. The
// checks do not stop at the first difference, so one bad word shows all the questions it breaks.
void expectSameAnswers(const LxTextArray& a, const LxIndexedArray& indexed, NullableText word) {
  // A null word has no text to view and gets its own label; the quotes make blanks and an empty
  // word visible in the message.
  SCOPED_TRACE(word.null() ? std::string("<null>") : "word '" + std::string(word.view()) + "'");
  EXPECT_EQ(indexed.abbrevMatch(word), referenceAbbrev(a, word));
  EXPECT_EQ(indexed.indexNoCase(word), LxArrayIndexNoCase(word, a, static_cast<int>(a.size())));
  EXPECT_EQ(indexed.equalNoCase(word), referenceEqualNoCase(a, word));
  EXPECT_EQ(indexed.wildMatch(word), referenceWild(a, word));
  EXPECT_EQ(indexed.floatEqual(word), referenceFloat(a, word));
  EXPECT_EQ(indexed.doubleEqual(word), referenceDouble(a, word));
  EXPECT_EQ(indexed.roundedEqual(word), referenceRounded(a, word));
}

// The rules of matching, each answer written down from the rules
// themselves; the array routine and the index must both give it.
struct AbbrevCase {
  const char* name;
  // The table is initialised in place at namespace scope, so the arrays behind these lists live as
  // long as the table does. A nullptr stands for an absent entry.
  std::initializer_list<const char*> entries;
  const char* word;
  int expected;  // index, kLxAmbiguous or kLxNoneMatched
};

// The hyphen cases are the subtle ones. In "SHORT-R" the hyphen meets the name's own hyphen, so R
// is then compared with the T of TERM and fails. In "SHORT--R" the second hyphen meets that T
// instead and skips on to the next hyphen, after which R fits RESPONSE. "10" is ambiguous because
// it begins both 10.0 and 100.0, but not 110.0.
const AbbrevCase kAbbrevCases[] = {
    {"a full match wins over abbreviations", {"LIST", "LISTING", "LIMIT"}, "LIST", 0},
    {"two abbreviations are ambiguous", {"LIST", "LISTING", "LIMIT"}, "LI", kLxAmbiguous},
    {"one abbreviation", {"LIST", "LISTING", "LIMIT"}, "LISTI", 1},
    {"no match", {"LIST", "LISTING", "LIMIT"}, "X", kLxNoneMatched},
    {"case is ignored", {"Wave-Spectrum", "Wave-Statistics"}, "wave-sp", 0},
    {"two full matches are ambiguous", {"A", "a"}, "a", kLxAmbiguous},
    {"duplicates of an abbreviated name are ambiguous", {"HEAVE", "PITCH", "HEAVE"}, "HE", kLxAmbiguous},
    {"duplicates typed in full are ambiguous", {"HEAVE", "PITCH", "HEAVE"}, "heave", kLxAmbiguous},
    {"each part abbreviates", {"SHORT-TERM-RESPONSE", "SHORT-TERM-FATIGUE"}, "S-T-R", 0},
    {"parts abbreviate from the left", {"SHORT-TERM-RESPONSE"}, "SH-TE", 0},
    {"a hyphen matched as a character does not skip", {"SHORT-TERM-RESPONSE"}, "SHORT-R", kLxNoneMatched},
    {"a second hyphen skips", {"SHORT-TERM-RESPONSE"}, "SHORT--R", 0},
    {"a leading hyphen never skips", {"A-B"}, "-B", kLxNoneMatched},
    {"a name with a blank does not skip", {"END POINT-X"}, "E-X", kLxNoneMatched},
    {"EXIT only in full", {"EXIT", "EXTRA"}, "EX", 1},
    {"EXIT in full", {"EXIT", "EXTRA"}, "exit", 0},
    {"a word longer than the name", {"PRINT"}, "PRINTX", kLxNoneMatched},
    {"absent entries are passed over", {nullptr, "ALPHA", nullptr}, "AL", 1},
    {"an empty word matches nothing", {"", "A"}, "", kLxNoneMatched},
    {"numbers as texts", {"10.0", "100.0", "110.0"}, "10", kLxAmbiguous},
    {"a number typed in full", {"10.0", "100.0", "110.0"}, "10.0", 0},
    {"a hyphenated word among many with its first part", {"MOT-1", "MOT-2", "MOTION-3", "MOX-1"}, "MO-3", 2},
};

TEST(LexlibIndex, AbbreviationRules) {
  for (const AbbrevCase& c : kAbbrevCases) {
    SCOPED_TRACE(c.name);
    const LxTextArray a = arrayOf(c.entries);
    const LxIndexedArray indexed(a);
    // The array routine is held to the written answer first; mere agreement would also pass if
    // both sides made the same mistake.
    EXPECT_EQ(referenceAbbrev(a, c.word), c.expected) << "array routine";
    EXPECT_EQ(indexed.abbrevMatch(c.word), c.expected) << "index";
    expectSameAnswers(a, indexed, c.word);
  }
}

// The expected lists hold entry positions in ascending order, and an empty list means that nothing
// may be found.
struct FoundCase {
  const char* name;
  std::initializer_list<const char*> entries;
  const char* word;
  std::vector<int> wild;     // wildMatch
  std::vector<int> floats;   // floatEqual
  std::vector<int> doubles;  // doubleEqual
  std::vector<int> equal;    // equalNoCase
};

// In the precision case 0.10000000149011612 is the float nearest to 0.1 written out as a double,
// so both entries are equal as floats but only the first as doubles. A word without wildcards must
// fit the whole text, which is why "1" finds entries 0 and 2 as a pattern while 01 is found only
// as a number.
const FoundCase kFoundCases[] = {
    {"a pattern with a literal start", {"AB1", "ABC1", "ab2", "B1"}, "ab*", {0, 1, 2}, {}, {}, {}},
    {"a pattern that starts with a wildcard", {"AB1", "ABC1", "ab2", "B1"}, "*1", {0, 1, 3}, {}, {}, {}},
    {"one-character wildcard", {"AB1", "ABC1", "ab2", "B1"}, "AB&", {0, 2}, {}, {}, {}},
    {"a star matches everything, absent entries aside", {"A", nullptr, ""}, "*", {0, 2}, {}, {}, {}},
    {"whole numbers against reals", {"10.0", "20.0", "1.0e1", "ten"}, "10", {}, {0, 2}, {0, 2}, {}},
    {"zero and minus zero are equal", {"0.0", "-0.0", "360.0"}, "0", {}, {0, 1}, {0, 1}, {}},
    {"single and double precision differ", {"0.1", "0.10000000149011612"}, "0.1", {0}, {0, 1}, {0}, {0}},
    {"integers equal as texts or as numbers", {"1", "01", "1"}, "1", {0, 2}, {0, 1, 2}, {0, 1, 2}, {0, 2}},
    {"texts equal ignoring case", {"Heave", "HEAVE", "heaves"}, "heave", {0, 1}, {}, {}, {0, 1}},
};

TEST(LexlibIndex, PatternsNumbersAndEqualTexts) {
  for (const FoundCase& c : kFoundCases) {
    SCOPED_TRACE(c.name);
    const LxTextArray a = arrayOf(c.entries);
    const LxIndexedArray indexed(a);
    EXPECT_EQ(indexed.wildMatch(c.word), c.wild);
    EXPECT_EQ(indexed.floatEqual(c.word), c.floats);
    EXPECT_EQ(indexed.doubleEqual(c.word), c.doubles);
    EXPECT_EQ(indexed.equalNoCase(c.word), c.equal);
    // Abbreviations, the first equal text and rounded numbers have no column in the table; here
    // they are checked against the reference.
    expectSameAnswers(a, indexed, c.word);
  }
}

// Random lists and words over a small alphabet, so that prefixes, hyphens,
// duplicates, case, blanks and EXIT meet often.
TEST(LexlibIndex, AgreesWithTheArrayRoutinesOnRandomLists) {
  // The fixed seed makes a failure repeat on the next run. All draws share this generator, so an
  // added or removed draw changes every list and word after it.
  std::mt19937 rng(78);
  const std::string alphabet = "ABab-1 0.";
  // Texts the alphabet cannot spell, such as EXIT, the wildcards and an exponent, together with
  // some it would give only seldom.
  const std::vector<std::string> special = {"EXIT", "exit", "", "-", "*", "&", "A*", "*-*", "1.0", "-0.0", "1e0"};
  auto randomText = [&](int longest) {
    std::uniform_int_distribution<int> length(0, longest);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string t;
    for (int k = length(rng); k > 0; --k) t.push_back(alphabet[pick(rng)]);
    return t;
  };
  std::uniform_int_distribution<int> coin(0, 9);
  for (int list = 0; list < 300; ++list) {
    LxTextArray a;
    // Zero is a possible length, so the empty list is tested too.
    const int n = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int i = 0; i < n; ++i) {
      // One entry in ten is absent, one in ten is special and the rest are random.
      const int c = coin(rng);
      if (c == 0) a.push_back(std::nullopt);
      else if (c == 1) a.push_back(special[static_cast<std::size_t>(i) % special.size()]);
      else a.push_back(randomText(6));
    }
    const LxIndexedArray indexed(a);
    for (int w = 0; w < 30; ++w) {
      const int c = coin(rng);
      std::string word = randomText(5);
      // The test for an empty list must come first, since the remainder by a size of zero is
      // undefined. If the chosen entry is absent, the random word stays.
      if (c == 0 && !a.empty() && a[static_cast<std::size_t>(w) % a.size()]) word = *a[static_cast<std::size_t>(w) % a.size()];
      if (c == 1) word += '*';
      // A wildcard in front leaves the pattern no literal start by which to narrow the search,
      // unlike the star appended above.
      if (c == 2) word = "&" + word;
      if (c == 3) word = special[static_cast<std::size_t>(w) % special.size()];
      expectSameAnswers(a, indexed, word);
      // The helper's checks do not end the test, so it stops here after the first bad word instead
      // of repeating the failure for thousands more.
      if (::testing::Test::HasFailure()) return;
    }
    expectSameAnswers(a, indexed, nullptr);
  }
}

// Lists of numbers written with 0 to 6 decimals, some with an exponent,
// and numbers typed near their entries at other precisions: the index,
// which tests only the entries near the typed value, finds what a walk
// over every entry finds.
TEST(LexlibIndex, NumbersAtTheFewerDecimalsAgreeWithAWalk) {
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> spread(-50.0, 50.0);
  std::uniform_int_distribution<int> places(0, 6);
  std::uniform_int_distribution<int> coin(0, 3);
  // The exponent form stands for a smaller number, not for the same one: 12.3 with one decimal
  // becomes "12.3e-1", which is 1.23 and counts two decimals. Entries can thus have up to twelve
  // decimals.
  auto written = [&](double value, int decimals) {
    char text[64];
    if (coin(rng) == 0) std::snprintf(text, sizeof text, "%.*fe-%d", decimals, value, decimals);
    else std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text);
  };
  for (int list = 0; list < 200; ++list) {
    LxTextArray a;
    std::vector<double> values;
    const int n = std::uniform_int_distribution<int>(0, 60)(rng);
    // Entries bunched together on some lists, so that several share a value
    // at few decimals.
    const double scale = coin(rng) == 0 ? 0.01 : 1.0;
    for (int i = 0; i < n; ++i) {
      // The value is kept even when the entry becomes "X", so words are also typed near numbers
      // that the list does not contain.
      values.push_back(spread(rng) * scale);
      a.push_back(coin(rng) == 0 ? MaybeText("X") : MaybeText(written(values.back(), places(rng))));
    }
    const LxIndexedArray indexed(a);
    for (int w = 0; w < 40; ++w) {
      const double near = values.empty() ? spread(rng) : values[static_cast<std::size_t>(w) % values.size()];
      // The shift is at most 50 * 1e-4 * 3 = 0.015 either way, and none at all when the coin gives
      // 0. At few decimals the word often still equals its entry, at many it often does not.
      const std::string word = written(near + spread(rng) * 1e-4 * coin(rng), places(rng));
      SCOPED_TRACE("word " + word);
      EXPECT_EQ(indexed.roundedEqual(word), referenceRounded(a, word));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Every change of the texts is seen by the next question.
TEST(LexlibIndex, ChangesAreSeen) {
  LxIndexedArray indexed(arrayOf({"HEAVE", "PITCH"}));
  // These questions come before the first change on purpose: anything the index keeps from
  // answering them must not survive the additions below.
  EXPECT_EQ(indexed.abbrevMatch("HE"), 0);
  EXPECT_EQ(indexed.floatEqual("1"), std::vector<int>{});

  indexed.push_back(std::string("HEADING"));
  EXPECT_EQ(indexed.abbrevMatch("HE"), kLxAmbiguous);
  indexed.emplace_back("1.0");
  EXPECT_EQ(indexed.floatEqual("1"), std::vector<int>{3});

  // Assigning a plain array replaces all the texts, so HEAVE and HEADING must be gone and
  // positions count from the new list.
  indexed = arrayOf({"ROLL", "1.0", "1"});
  EXPECT_EQ(indexed.abbrevMatch("HE"), kLxNoneMatched);
  EXPECT_EQ(indexed.floatEqual("1"), (std::vector<int>{1, 2}));
  EXPECT_EQ(indexed.roundedEqual("1.04"), (std::vector<int>{1, 2}));
  indexed.push_back(std::string("1.02"));
  // 1.02 and 1.04 both have two decimals and differ there, so the new entry is not found. Typed as
  // 1.0, the comparison falls to one decimal, where 1.02 becomes 1.0 and is found.
  EXPECT_EQ(indexed.roundedEqual("1.04"), (std::vector<int>{1, 2}));
  EXPECT_EQ(indexed.roundedEqual("1.0"), (std::vector<int>{1, 2, 3}));

  LxIndexedArray copy(indexed);
  indexed.clear();
  EXPECT_EQ(indexed.abbrevMatch("R"), kLxNoneMatched);
  EXPECT_EQ(indexed.doubleEqual("1"), std::vector<int>{});
  EXPECT_EQ(copy.abbrevMatch("R"), 0) << "a copy keeps its own texts";

  LxIndexedArray moved(std::move(copy));
  EXPECT_EQ(moved.abbrevMatch("R"), 0);
  // Assigns to an object that has been moved from, which must then answer from its new texts.
  copy = moved;
  EXPECT_EQ(copy.indexNoCase("roll"), 0);
  // Both questions are needed: Y shows that the new text is found, R that nothing of the replaced
  // list remains.
  moved = LxIndexedArray(arrayOf({"YAW"}));
  EXPECT_EQ(moved.abbrevMatch("Y"), 0);
  EXPECT_EQ(moved.abbrevMatch("R"), kLxNoneMatched);
}

}  // namespace
}  // namespace liskavor
