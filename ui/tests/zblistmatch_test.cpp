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

  ZbMenuItem* listBox(const std::vector<std::string>& alternatives, int type = kZbText) {
    ZbMenuItem* box = item(kZbListBox, "Param", "Param");
    setNumber(box, kZbAttrType, type);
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
    {"whole numbers compared as numbers", kZbInteger, &kNumbers, "( 1 12 )", kZbInputDone, "1,12", "", ""},
    {"no abbreviation among whole numbers", kZbInteger, &kNumbers, "( 1 3 )", kZbInputDone, "1",
     "Objects: Cannot match: 3\n", ""},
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

// A number typed at a list of numbers, at the one-choice list and at the
// multiple-choice list alike: the alternative of equal value, else the one
// alternative equal to it at the fewer decimals of the two (rounded half
// away from zero as written); several there are ambiguous and named; whole
// numbers are compared by value and a fraction names none of them. The
// one-choice list journals the alternative; the multiple-choice list the
// number as typed where its value is equal (it names the same on replay),
// the alternative where only its precision made it one.
const std::vector<std::string> kHeadings = {"0.0",   "10.0",  "20.0",  "30.0",  "40.0",  "50.0",  "60.0",
                                            "70.0",  "80.0",  "90.0",  "100.0", "110.0", "120.0", "130.0",
                                            "140.0", "150.0", "160.0", "170.0", "180.0"};
// Circular frequencies 2 pi / T of the periods 25, 15.32, 10, 5, 1.5 and
// 1.05 s, as the model lists them.
const std::vector<std::string> kFrequencies = {"0.251327", "0.41013", "0.628319", "1.25664", "4.18879", "5.98399"};
const std::vector<std::string> kClose = {"0.40987", "0.41013", "0.42"};
const std::vector<std::string> kHalves = {"-0.13", "-0.12", "0.12", "0.13"};
const std::vector<std::string> kFroude = {"0.1", "0.15", "0.2"};
const std::vector<std::string> kElements = {"11", "13", "15", "33", "35", "55"};

struct NumberCase {
  const char* list;
  int type;
  const std::vector<std::string>* alternatives;
  const char* typed;
  // The alternative the number names; none: refused; the alternatives that
  // make it ambiguous, as the refusal names them.
  const char* named;
  const char* mlJournal = "";   // what the multiple-choice list journals
  bool ambiguous = false;
  const char* mlRefusal = "";   // the multiple-choice list's own refusal
};

const NumberCase kNumberCases[] = {
    {"headings", kZbReal, &kHeadings, "10", "10.0", "INCLUDE 10"},
    {"headings", kZbReal, &kHeadings, "10.00", "10.0", "INCLUDE 10.00"},
    {"headings", kZbReal, &kHeadings, "1e1", "10.0", "INCLUDE 1e1"},
    {"headings", kZbReal, &kHeadings, "-0", "0.0", "INCLUDE -0"},
    {"headings", kZbReal, &kHeadings, "10.04", "10.0", "INCLUDE 10.0"},
    {"headings", kZbReal, &kHeadings, "179.96", "180.0", "INCLUDE 180.0"},
    {"headings", kZbReal, &kHeadings, "5", nullptr},
    {"headings", kZbReal, &kHeadings, "18", nullptr},
    {"headings", kZbReal, &kHeadings, "175", nullptr},
    {"frequencies", kZbReal, &kFrequencies, "0.41", "0.41013", "INCLUDE 0.41013"},
    {"frequencies", kZbReal, &kFrequencies, "4.1888", "4.18879", "INCLUDE 4.18879"},
    {"frequencies", kZbReal, &kFrequencies, "5.983986", "5.98399", "INCLUDE 5.98399"},
    {"frequencies", kZbReal, &kFrequencies, "6", "5.98399", "INCLUDE 5.98399"},
    {"frequencies", kZbReal, &kFrequencies, "0.41013", "0.41013", "INCLUDE 0.41013"},
    {"frequencies", kZbReal, &kFrequencies, "0.41014", nullptr},
    {"frequencies", kZbReal, &kFrequencies, "0.5", nullptr},
    {"close frequencies", kZbReal, &kClose, "0.41", "0.40987, 0.41013", "", true},
    {"close frequencies", kZbReal, &kClose, "0.4", "0.40987, 0.41013, 0.42", "", true},
    {"close frequencies", kZbReal, &kClose, "0.4101", "0.41013", "INCLUDE 0.41013"},
    {"close frequencies", kZbReal, &kClose, "0.42", "0.42", "INCLUDE 0.42"},
    {"halves", kZbReal, &kHalves, "0.125", "0.13", "INCLUDE 0.13"},
    {"halves", kZbReal, &kHalves, "-0.125", "-0.13", "INCLUDE -0.13"},
    {"Froude numbers", kZbDouble, &kFroude, "0.10", "0.1", "INCLUDE 0.10"},
    {"Froude numbers", kZbDouble, &kFroude, "0.1000000001", "0.1", "INCLUDE 0.1"},
    {"elements", kZbInteger, &kElements, "015", "15", "INCLUDE 015"},
    {"elements", kZbInteger, &kElements, "+15", "15", "INCLUDE +15"},
    {"elements", kZbInteger, &kElements, "15.0", "15", "INCLUDE 15.0"},
    {"elements", kZbInteger, &kElements, "1.5e1", "15", "INCLUDE 1.5e1"},
    {"elements", kZbInteger, &kElements, "15.4", nullptr, "", false,
     "Cannot understand: 15.4. Please give a whole number.\n"},
    {"elements", kZbInteger, &kElements, "3", nullptr},
    {"reference numbers", kZbInteger, &kNumbers, "01", "1", "INCLUDE 01"},
    {"reference numbers", kZbInteger, &kNumbers, "1", "1", "INCLUDE 1"},
};

TEST_F(ListMatchTest, NumbersAtTheirPrecision) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(std::string(c.typed) + " at the " + c.list);
    const std::string typed = c.typed;
    const bool named = c.named != nullptr && !c.ambiguous;
    {
      SCOPED_TRACE("one-choice list");
      zbjnlcom().log.clear();
      ZbMenuItem* box = listBox(*c.alternatives, c.type);
      EXPECT_EQ(type(box, typed), std::vector<int>{named ? kZbInputDone : kZbInputRefused});
      EXPECT_EQ(zbKindPart<ZbListBoxItem>(box)->value.value_or("<none>"), named ? c.named : "<none>");
      EXPECT_EQ(logged(), named ? c.named : "");
      EXPECT_EQ(err(), named         ? ""
                       : c.ambiguous ? "Ambiguous input: " + typed + " (" + c.named + ")\n"
                                     : "Input: " + typed + " does not match alternative list\n");
    }
    {
      SCOPED_TRACE("multiple-choice list");
      zbjnlcom().log.clear();
      ZbMenuItem* box = mlist(c.type, *c.alternatives);
      const std::vector<int> results = type(box, typed);
      EXPECT_EQ(results.empty() ? -1 : results.back(), named ? kZbInputDone : kZbInputRefused);
      EXPECT_EQ(selection(box), named ? c.named : "");
      EXPECT_EQ(logged(), c.mlJournal);
      const std::string refusal = *c.mlRefusal != '\0' ? c.mlRefusal : "Objects: Cannot match: " + typed + "\n";
      EXPECT_EQ(err(), named ? "" : refusal);
      EXPECT_EQ(out(), c.ambiguous ? "Ambiguous input: " + typed + " (" + c.named + ")\n" : "");
      if (!named) continue;
      // The journal names the same alternative again.
      const std::string journal = logged();
      zbjnlcom().log.clear();
      ZbMenuItem* replayed = mlist(c.type, *c.alternatives);
      const std::vector<int> replayedResults = type(replayed, journal);
      EXPECT_EQ(replayedResults.empty() ? -1 : replayedResults.back(), kZbInputDone);
      EXPECT_EQ(selection(replayed), c.named);
    }
  }
}

// Second texts: a direction on a half hundredth is listed at the
// hundredth away from zero and may also be typed at the other one (16.875
// listed 16.88, also 16.87). They are looked at only where no alternative
// is named by the rules above, so a number that names an alternative
// (16.87 itself, or 16.9 that names two) names what it named without them;
// what they name is journaled as the alternative, in both kinds of list,
// and names it again on replay. The list is filled as the application
// fills it: the values under the item's Ident or through a DefineList,
// the texts beside them.
struct SecondCase {
  const char* typed;
  const char* named;  // none: refused; several: ambiguous
  const char* mlJournal = "";
};
const SecondCase kSecondCases[] = {
    {"5.62", "5.63", "INCLUDE 5.63"},
    {"5.6200", "5.63", "INCLUDE 5.63"},
    {"-16.87", "-16.88", "INCLUDE -16.88"},
    {"28.12", "28.13", "INCLUDE 28.13"},
    {"16.86", "16.87", "INCLUDE 16.87"},
    // Named by the alternatives themselves.
    {"16.87", "16.87", "INCLUDE 16.87"},
    {"16.88", "16.88", "INCLUDE 16.88"},
    {"28.1", "28.13", "INCLUDE 28.13"},
    {"16.9", "16.87, 16.88"},
    // Named by neither.
    {"5.61", nullptr},
    {"-5.62", nullptr},
    {"35", nullptr},
};

TEST_F(ListMatchTest, SecondTextsNameAnAlternativeOnlyWhereNoneIsNamed) {
  const std::vector<float> values = {-16.88f, 5.63f, 16.87f, 16.88f, 28.13f};
  const std::vector<std::string> seconds = {"-16.87", "5.62", "16.86", "16.87", "28.12"};
  defineList("WaveDirec", kZbReal);
  fillReals()["WaveDirec"] = values;
  fillNames()[zbSecondTextsIdent("WaveDirec")] = seconds;
  // Each kind filled under its Ident, or through the DefineList.
  auto fill = [&](ZbMenuItem* box, bool defined) {
    setNumber(box, kZbAttrType, kZbReal);
    if (defined) {
      setList(box, kZbAttrList, {"WaveDirec"});
      ZbListFillOnce(1, box, *(box->kind == kZbMListBox ? ZbMListBoxList(box) : ZbListBoxList(box)));
      return;
    }
    ZbAiClear();
    ZbAiPutRvc(zbFirstText(box->ident).view(), values, static_cast<int>(values.size()));
    LxTextArray texts(seconds.begin(), seconds.end());
    ZbAiPutTvc(zbSecondTextsIdent(zbFirstText(box->ident).view()), texts, static_cast<int>(texts.size()));
    box->ops.vecAiToItem(box);
    ZbAiClear();
  };
  for (const bool defined : {false, true}) {
    for (const SecondCase& c : kSecondCases) {
      SCOPED_TRACE(std::string(c.typed) + (defined ? " through the DefineList" : " under the Ident"));
      const std::string typed = c.typed;
      const bool ambiguous = c.named != nullptr && std::string(c.named).find(',') != std::string::npos;
      const bool named = c.named != nullptr && !ambiguous;
      {
        SCOPED_TRACE("one-choice list");
        zbjnlcom().log.clear();
        ZbMenuItem* box = item(kZbListBox, "Param", "Param");
        fill(box, defined);
        ASSERT_EQ(ZbListBoxList(box)->seconds.size(), values.size());
        EXPECT_EQ(type(box, typed), std::vector<int>{named ? kZbInputDone : kZbInputRefused});
        EXPECT_EQ(zbKindPart<ZbListBoxItem>(box)->value.value_or("<none>"), named ? c.named : "<none>");
        EXPECT_EQ(logged(), named ? c.named : "");
        EXPECT_EQ(err(), named       ? ""
                         : ambiguous ? "Ambiguous input: " + typed + " (" + c.named + ")\n"
                                     : "Input: " + typed + " does not match alternative list\n");
      }
      {
        SCOPED_TRACE("multiple-choice list");
        zbjnlcom().log.clear();
        ZbMenuItem* box = item(kZbMListBox, "Objects", "Objects");
        fill(box, defined);
        const std::vector<int> results = type(box, typed);
        EXPECT_EQ(results.empty() ? -1 : results.back(), named ? kZbInputDone : kZbInputRefused);
        EXPECT_EQ(selection(box), named ? c.named : "");
        EXPECT_EQ(logged(), c.mlJournal);
        EXPECT_EQ(err(), named ? "" : "Objects: Cannot match: " + typed + "\n");
        out();
        if (!named) continue;
        const std::string journal = logged();
        zbjnlcom().log.clear();
        ZbMenuItem* replayed = item(kZbMListBox, "Objects", "Objects");
        fill(replayed, defined);
        type(replayed, journal);
        EXPECT_EQ(selection(replayed), c.named);
      }
    }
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

// N numbers k + 0.41013, each named by k + 0.41 alone.
std::vector<std::string> frequencies(int n) {
  std::vector<std::string> names;
  for (int k = 0; k < n; ++k) names.push_back(std::to_string(k) + ".41013");
  return names;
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
      // Numbers that name their alternative only at the fewer decimals.
      {"directions to more decimals", kZbReal, [](int n) { return directions(360 / n); },
       [](int k, int n) { return std::to_string((k * 360 / n) % 360) + ".04"; }},
      {"frequencies to fewer decimals", kZbReal, frequencies,
       [](int k, int n) { return std::to_string(k % n) + ".41"; }},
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
      // The words name every alternative.
      EXPECT_EQ(zbKindPart<ZbMListBoxItem>(box)->selected.size(), static_cast<std::size_t>(n)) << out();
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
