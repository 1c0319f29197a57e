// How a typed word names alternatives of a list in line mode: a full
// match, an abbreviation of each hyphen-separated part, a wildcard
// pattern, a number compared as a number, with ambiguity, no match,
// duplicates and case; for the multiple-selection list and the ListBox,
// on short lists and on a list of 360 wave directions. Each word costs the
// same work whatever the length of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/tests/zblists_fixture.h"

namespace liskavor {
namespace {

class ListMatchTest : public ListKindTest {
 protected:
  ZbMenuItem* mlist(int type, const std::vector<std::string>& alternatives) {
    ZbMenuItem* box = item(kZbMListBox, "Objects", "Objects");
    setNumber(box, kZbAttrType, type);
    load(box, alternatives);
    return box;
  }

  ZbMenuItem* listBox(const std::vector<std::string>& alternatives) {
    ZbMenuItem* box = item(kZbListBox, "Param", "Param");
    load(box, alternatives);
    return box;
  }

  static void load(ZbMenuItem* it, const std::vector<std::string>& names) {
    ZbAiClear();
    LxTextArray a(names.begin(), names.end());
    const ZbListPart* part = it->kind == kZbMListBox ? ZbMListBoxList(it) : ZbListBoxList(it);
    ZbAiPutVecFromText(zbFirstText(it->ident), part->type, static_cast<int>(a.size()), &a);
    it->ops.vecAiToItem(it);
    ZbAiClear();
  }

  static std::string selection(ZbMenuItem* box) { return joined(zbKindPart<ZbMListBoxItem>(box)->selected); }
};

const std::vector<std::string> kMotions = {"HEAVE", "HEAVE-VELOCITY", "PITCH", "PITCH-ACC", "ROLL"};
const std::vector<std::string> kTwice = {"HEAVE", "PITCH", "HEAVE", "heave-x"};
const std::vector<std::string> kDirections = {"0.0", "10.0", "100.0", "350.0"};
const std::vector<std::string> kNumbers = {"1", "2", "10", "12"};

struct MatchCase {
  const char* name;
  int type;
  const std::vector<std::string>* alternatives;
  const char* line;
  int last;             // result of the last token
  const char* after;    // the selection afterwards
  const char* refusal;  // error channel
  const char* note;     // information and warning channels
};

const MatchCase kMListCases[] = {
    {"full match wins over its abbreviations", kZbName, &kMotions, "heave", kZbInputDone, "HEAVE", "", ""},
    {"unique abbreviation", kZbName, &kMotions, "R", kZbInputDone, "ROLL", "", ""},
    {"abbreviation of two names", kZbName, &kMotions, "HEA", kZbInputRefused, "", "Objects: Cannot match: HEA\n",
     "Ambiguous input: HEA\n"},
    {"each part abbreviated", kZbName, &kMotions, "h-v", kZbInputDone, "HEAVE-VELOCITY", "", ""},
    {"a hyphen matched as a character", kZbName, &kMotions, "PITCH-A", kZbInputDone, "PITCH-ACC", "", ""},
    {"wildcards", kZbName, &kMotions, "*-*", kZbInputDone, "HEAVE-VELOCITY,PITCH-ACC", "", ""},
    {"one-character wildcard", kZbName, &kMotions, "R&&L", kZbInputDone, "ROLL", "", ""},
    {"no match", kZbName, &kMotions, "YAW", kZbInputRefused, "", "Objects: Cannot match: YAW\n", ""},
    {"several words in parentheses", kZbName, &kMotions, "( P-A R heave )", kZbInputDone, "HEAVE,PITCH-ACC,ROLL", "",
     ""},
    {"a duplicate typed in full is ambiguous", kZbName, &kTwice, "HEAVE", kZbInputRefused, "",
     "Objects: Cannot match: HEAVE\n", "Ambiguous input: HEAVE\n"},
    {"a pattern selects every duplicate", kZbName, &kTwice, "H*", kZbInputDone, "HEAVE,HEAVE,heave-x", "", ""},
    {"case of the list kept", kZbName, &kTwice, "HEAVE-", kZbInputDone, "heave-x", "", ""},
    {"directions compared as numbers", kZbReal, &kDirections, "( 10 350.00 -0 )", kZbInputDone, "0.0,10.0,350.0", "",
     ""},
    {"a direction that is not in the list", kZbReal, &kDirections, "15", kZbInputRefused, "",
     "Objects: Cannot match: 15\n", ""},
    {"a pattern on directions", kZbReal, &kDirections, "1*", kZbInputDone, "10.0,100.0", "", ""},
    {"whole numbers compared as texts", kZbInteger, &kNumbers, "( 1 12 )", kZbInputDone, "1,12", "", ""},
    {"no abbreviation among whole numbers", kZbInteger, &kNumbers, "( 1 3 )", kZbInputDone, "1", "",
     "Objects: Cannot match: 3\n"},
    {"a group names its values", kZbInteger, &kNumbers, "GROUP 2 12 10", kZbInputDone, "2,12", "", ""},
    {"a fraction is no whole number", kZbInteger, &kNumbers, "1.5", kZbInputRefused, "",
     "Cannot understand: 1.5. Please give a whole number.\n", ""},
    {"a whole number beyond the integers", kZbInteger, &kNumbers, "2147483648", kZbInputRefused, "",
     "2147483648 is out of range: the largest accepted magnitude is 2147483647.\n", ""},
};

TEST_F(ListMatchTest, MultipleSelection) {
  for (const MatchCase& c : kMListCases) {
    SCOPED_TRACE(c.name);
    zbjnlcom().log.clear();
    ZbMenuItem* box = mlist(c.type, *c.alternatives);
    const std::vector<int> results = type(box, c.line);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), c.last);
    EXPECT_EQ(selection(box), c.after);
    EXPECT_EQ(err(), c.refusal);
    EXPECT_EQ(out(), c.note);
  }
}

struct ChoiceCase {
  const char* name;
  const std::vector<std::string>* alternatives;
  const char* line;
  int result;
  const char* value;    // the value afterwards
  const char* refusal;  // error channel
};

const ChoiceCase kListBoxCases[] = {
    {"full match", &kMotions, "pitch", kZbInputDone, "PITCH", ""},
    {"unique abbreviation of the parts", &kMotions, "P-A", kZbInputDone, "PITCH-ACC", ""},
    {"ambiguous", &kMotions, "PI", kZbInputRefused, nullptr, "Ambiguous input: PI\n"},
    {"no match", &kMotions, "YAW", kZbInputRefused, nullptr, "Input: YAW does not match alternative list\n"},
    {"duplicates typed in full", &kTwice, "heave", kZbInputRefused, nullptr, "Ambiguous input: heave\n"},
    {"numbers abbreviate as texts", &kDirections, "10", kZbInputRefused, nullptr, "Ambiguous input: 10\n"},
    {"a number typed in full", &kDirections, "100.0", kZbInputDone, "100.0", ""},
    {"a pattern is no abbreviation", &kMotions, "R*", kZbInputRefused, nullptr,
     "Input: R* does not match alternative list\n"},
};

TEST_F(ListMatchTest, ListBox) {
  for (const ChoiceCase& c : kListBoxCases) {
    SCOPED_TRACE(c.name);
    zbjnlcom().log.clear();
    ZbMenuItem* box = listBox(*c.alternatives);
    EXPECT_EQ(type(box, c.line), std::vector<int>{c.result});
    EXPECT_EQ(zbKindPart<ZbListBoxItem>(box)->value.value_or("<none>"), c.value != nullptr ? c.value : "<none>");
    EXPECT_EQ(err(), c.refusal);
  }
}

// Directions every DEGREES from 0 to 359, as the model lists them.
std::vector<std::string> directions(int step) {
  std::vector<std::string> names;
  for (int d = 0; d < 360; d += step) names.push_back(std::to_string(d) + ".0");
  return names;
}

TEST_F(ListMatchTest, EveryOneOf360DirectionsTyped) {
  ZbMenuItem* box = mlist(kZbReal, directions(1));
  // Typed from the last to the first: the selection keeps the list's order.
  std::string line = "(";
  for (int d = 359; d >= 0; --d) line += " " + std::to_string(d);
  line += " 0 )";
  const std::vector<int> results = type(box, line);
  EXPECT_EQ(results.back(), kZbInputDone);
  std::string all;
  for (const std::string& d : directions(1)) all += (all.empty() ? "" : ",") + d;
  EXPECT_EQ(selection(box), all);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");

  // The second selection starts from the first one.
  zbjnlcom().log.clear();
  EXPECT_EQ(type(box, "( EXCLUDE 1* 2* 3* 4* 5* 6* 7* 8* 9* INCLUDE 10 )").back(), kZbInputDone);
  EXPECT_EQ(selection(box), "0.0,10.0");
}

// Names of a list of N: a letter and a number of three digits, so that
// D012 abbreviates D012X alone and D01* names ten of them at any length.
std::vector<std::string> numberedNames(int n) {
  std::vector<std::string> names;
  for (int k = 0; k < n; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "D%03dX", k);
    names.emplace_back(name);
  }
  return names;
}

// The work of typing 360 words at a list of 36 and at a list of 360, in
// texts compared and numbers read by the text library: each word is found
// through the list's index, so a word at the long list costs only the few
// more steps of its binary searches (some 1.5 times as many), where a walk
// over the list would cost ten times as much. The index is built by a
// first word, outside the count.
TEST_F(ListMatchTest, WorkPerWordDoesNotGrowWithTheList) {
  constexpr int kWords = 360;
  struct Kind {
    const char* name;
    int type;
    std::vector<std::string> (*alternatives)(int n);
    std::string (*word)(int k, int n);
  };
  const Kind kinds[] = {
      {"directions", kZbReal, [](int n) { return directions(360 / n); },
       [](int k, int n) { return std::to_string((k * 360 / n) % 360); }},
      {"names in full", kZbName, numberedNames,
       [](int k, int n) { return numberedNames(n)[static_cast<std::size_t>(k % n)]; }},
      {"abbreviations", kZbName, numberedNames,
       [](int k, int n) { return numberedNames(n)[static_cast<std::size_t>(k % n)].substr(0, 4); }},
      {"patterns", kZbName, numberedNames,
       [](int k, int n) { return numberedNames(n)[static_cast<std::size_t>(k % n)].substr(0, 3) + "*"; }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    auto perWord = [&](int n) {
      ZbMenuItem* box = mlist(kind.type, kind.alternatives(n));
      std::string line = "(";
      for (int k = 0; k < kWords; ++k) line += " " + kind.word(k, n);
      line += " )";
      type(box, "( " + kind.word(0, n) + " )");
      zbjnlcom().log.clear();
      lexcom().comparisons = 0;
      const std::vector<int> results = type(box, line);
      const double work = static_cast<double>(lexcom().comparisons) / kWords;
      EXPECT_EQ(results.back(), kZbInputDone) << err();
      zbjnlcom().log.clear();
      return work;
    };
    const double short36 = perWord(36);
    const double long360 = perWord(360);
    EXPECT_LT(long360, 2.0 * short36) << "steps a word at 36 alternatives " << short36 << ", at 360 " << long360;
  }
}

}  // namespace
}  // namespace liskavor
