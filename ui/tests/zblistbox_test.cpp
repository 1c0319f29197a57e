// List items: the ListBox's choice among its alternatives (value exchange
// and line input), the PFListBox's rows, the filter field, and the GROUP
// ranges that the multiple-selection list and the matrix share.
#include "ui/zblistbox.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/tests/zblists_fixture.h"

namespace liskavor {
namespace {

class ListBoxTest : public ListKindTest {};

TEST_F(ListBoxTest, DefaultBecomesTheValueOnlyWhenItNamesOneAlternative) {
  struct Case {
    std::initializer_list<const char*> alternatives;
    int lastAsDef;
    const char* before;
    const char* value;
  };
  const Case cases[] = {
      // Hs abbreviates both: no choice is made.
      {{"HS-TZ", "HS-TP"}, 0, nullptr, nullptr},
      // The Default's own text, not the alternative it abbreviates.
      {{"HS-TZ"}, 0, nullptr, "Hs"},
      // LastAsDef keeps a value that is still an alternative ...
      {{"HS-TZ", "TP"}, 1, "TP", "TP"},
      // ... else takes the Default, else the first alternative.
      {{"HS-TZ", "TP"}, 1, "GONE", "Hs"},
      {{"A", "B"}, 1, "GONE", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "none");
    ZbMenuItem* box = item(kZbListBox, "Param");
    setList(box, kZbAttrDefault, {"Hs"});
    box->lastAsDef = c.lastAsDef;
    auto* lb = zbKindPart<ZbListBoxItem>(box);
    lb->value = c.before != nullptr ? MaybeText(c.before) : std::nullopt;
    loadAlternatives(box, c.alternatives);
    EXPECT_EQ(lb->value.value_or("<none>"), c.value != nullptr ? c.value : "<none>");
  }
}

// A word names an alternative by unique abbreviation. In a list of
// numbers a typed number names the alternative of the same value however
// it is written, else the one equal to it at the fewer decimals of the
// two, and the journal keeps the alternative's text; a number that only
// begins an alternative's text names nothing (heading 5 is not 50.0, 18 is
// not 180.0). Whole-number lists compare values, so element 3 is not
// element 33.
TEST_F(ListBoxTest, LineInputChoosesOneAlternative) {
  struct Case {
    std::initializer_list<const char*> alternatives;
    const char* line;
    int result;
    const char* value;     // the value afterwards
    const char* journal;   // what the journal records
    const char* message;   // refusal text
    int type = kZbText;    // of the alternatives
  };
  const std::initializer_list<const char*> headings = {"0.0", "10.0", "20.0", "50.0", "100.0", "180.0"};
  const Case cases[] = {
      {{"1", "2", "20"}, "2", kZbInputDone, "2", "2", ""},
      {{"10", "11"}, "1", kZbInputRefused, nullptr, "", "Ambiguous input: 1\n"},
      {{"HS-TZ", "TP"}, "h-t", kZbInputDone, "HS-TZ", "HS-TZ", ""},
      {{"HS-TZ", "TP"}, "X", kZbInputRefused, nullptr, "", "Input: X does not match alternative list\n"},
      {{"HS-TZ", "TP"}, "H\xe9", kZbInputRefused, nullptr, "", "Input: H\\xE9 does not match alternative list\n"},
      {{}, "X", kZbInputRefused, nullptr, "", "There is nothing to select.\n"},
      {{"A B", "C"}, "'a b'", kZbInputDone, "A B", "A B", ""},
      // Lists of numbers.
      {headings, "10", kZbInputDone, "10.0", "10.0", "", kZbReal},
      {headings, "10.0", kZbInputDone, "10.0", "10.0", "", kZbReal},
      {headings, "10.00", kZbInputDone, "10.0", "10.0", "", kZbReal},
      {headings, "1e1", kZbInputDone, "10.0", "10.0", "", kZbReal},
      {headings, "-0", kZbInputDone, "0.0", "0.0", "", kZbReal},
      {headings, "5", kZbInputRefused, nullptr, "", "Input: 5 does not match alternative list\n", kZbReal},
      {headings, "18", kZbInputRefused, nullptr, "", "Input: 18 does not match alternative list\n", kZbReal},
      {headings, "1", kZbInputRefused, nullptr, "", "Input: 1 does not match alternative list\n", kZbReal},
      {headings, "X", kZbInputRefused, nullptr, "", "Input: X does not match alternative list\n", kZbReal},
      // ( 15 ) is how a list of several values is written.
      {headings, "(", kZbInputRefused, nullptr, "",
       "Input: ( does not match alternative list\nOnly one value can be chosen here: type it without ( ).\n", kZbReal},
      {headings, ")", kZbInputRefused, nullptr, "",
       "Input: ) does not match alternative list\nOnly one value can be chosen here: type it without ( ).\n", kZbReal},
      // Real values compare in single precision, Double ones in double;
      // 0.1000000001 is no double 0.1, but it is 0.1 at one decimal.
      {{"0.1", "0.15"}, "0.1000000001", kZbInputDone, "0.1", "0.1", "", kZbReal},
      {{"0.1", "0.15"}, "0.10", kZbInputDone, "0.1", "0.1", "", kZbDouble},
      {{"0.1", "0.15"}, "0.1000000001", kZbInputDone, "0.1", "0.1", "", kZbDouble},
      {{"11", "12", "33"}, "33", kZbInputDone, "33", "33", "", kZbInteger},
      {{"11", "12", "33"}, "3", kZbInputRefused, nullptr, "", "Input: 3 does not match alternative list\n", kZbInteger},
      {{"11", "12", "33"}, "1", kZbInputRefused, nullptr, "", "Input: 1 does not match alternative list\n", kZbInteger},
      // A list of texts keeps the abbreviation, numbers or not.
      {{"10.0", "50.0"}, "5", kZbInputDone, "50.0", "50.0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.line);
    zbjnlcom().log.clear();
    ZbMenuItem* box = item(kZbListBox, "Param");
    setNumber(box, kZbAttrType, c.type);
    loadAlternatives(box, c.alternatives);
    EXPECT_EQ(type(box, c.line), std::vector<int>{c.result});
    EXPECT_EQ(zbKindPart<ZbListBoxItem>(box)->value.value_or("<none>"), c.value != nullptr ? c.value : "<none>");
    EXPECT_EQ(logged(), c.journal);
    EXPECT_EQ(err(), c.message);
  }
}

TEST_F(ListBoxTest, DefaultRequestTakesTheDefaultOrAsksForMore) {
  ZbMenuItem* box = item(kZbListBox, "Param");
  loadAlternatives(box, {"PM", "JONSWAP"});
  EXPECT_EQ(type(box, ":"), std::vector<int>{kZbInputMore});
  zbjnlcom().log.clear();
  setList(box, kZbAttrDefault, {"jon"});
  zbKindPart<ZbListBoxItem>(box)->value.reset();
  EXPECT_EQ(type(box, ":"), std::vector<int>{kZbInputDone});
  EXPECT_EQ(logged(), "JONSWAP");
  setList(box, kZbAttrDefault, {"XX"});
  EXPECT_EQ(type(box, ":"), std::vector<int>{kZbInputRefused});
  EXPECT_EQ(err(), "Default value does not match alternative list\n");
}

TEST_F(ListBoxTest, ValueExchangeByTypeAndUndefinedMarker) {
  ZbMenuItem* box = item(kZbListBox, "Period");
  setNumber(box, kZbAttrType, kZbReal);
  ZbAiClear();
  const std::vector<float> periods{2.5F, 10.0F};
  ZbAiPutRvc("Period", periods, 2);
  box->ops.vecAiToItem(box);
  EXPECT_EQ(joined(ZbListBoxList(box)->alternatives), "2.5,10.0");
  ZbAiClear();
  box->ops.itemToAi(box);
  EXPECT_EQ(ZbAiGetType("Period").value_or(""), "UND");
  type(box, "10");
  ZbAiClear();
  box->ops.itemToAi(box);
  float value = 0.0F;
  EXPECT_EQ(ZbAiGetRea("Period", value), kXsOk);
  EXPECT_EQ(value, 10.0F);
  // Back from the application only with AppDef.
  ZbAiClear();
  ZbAiPutTxt("Period", "2.5");
  box->ops.aiToItem(box);
  EXPECT_EQ(ZbMenuItemGetValue(box).value_or(""), "10.0");
  box->appDef = 1;
  box->ops.aiToItem(box);
  EXPECT_EQ(ZbMenuItemGetValue(box).value_or(""), "2.5");
  EXPECT_EQ(zbFirstText(box->defaults).view(), "2.5");
  // A value put back as a number is taken as its text, without a word.
  ZbMenuItem* codes = item(kZbListBox, "Elem");
  setNumber(codes, kZbAttrType, kZbInteger);
  codes->appDef = 1;
  for (const auto& put : std::vector<std::function<void()>>{[] { ZbAiPutInt("Elem", 23); },
                                                            [] { ZbAiPutRea("Elem", 23.0F); }}) {
    ZbAiClear();
    put();
    codes->ops.aiToItem(codes);
    EXPECT_EQ(zbKindPart<ZbListBoxItem>(codes)->value.value_or(""), ZbAiGetType("Elem") == "INT" ? "23" : "23.0");
    EXPECT_EQ(out() + err(), "");
  }
}

TEST_F(ListBoxTest, AttributesOfTheListPartReadBack) {
  ZbMenuItem* box = item(kZbListBox, "Param");
  setNumber(box, kZbAttrHeight, 9);
  setNumber(box, kZbAttrWidth, 33);
  ZbAttrArg v;
  EXPECT_EQ(ZbMenuItemGetAttrib(box, kZbAttrHeight, v), 1);
  EXPECT_EQ(v.number, 9);
  EXPECT_EQ(ZbMenuItemGetAttrib(box, kZbAttrWidth, v), 1);
  EXPECT_EQ(v.number, 33);
}

TEST_F(ListBoxTest, ListAttributeTakesTheTypeOfItsDefineLists) {
  defineList("N1", kZbName);
  defineList("N2", kZbName);
  defineList("R", kZbReal);
  ZbMenuItem* same = item(kZbListBox, "A");
  setList(same, kZbAttrList, {"N1", "N2"});
  EXPECT_EQ(ZbListBoxList(same)->type, kZbName);
  ZbMenuItem* mixed = item(kZbListBox, "B");
  setList(mixed, kZbAttrList, {"N1", "R"});
  EXPECT_EQ(ZbListBoxList(mixed)->type, kZbText);
  ZbMenuItem* none = item(kZbListBox, "C");
  setNumber(none, kZbAttrType, kZbDouble);
  setList(none, kZbAttrList, {"Nope"});
  EXPECT_EQ(ZbListBoxList(none)->type, kZbDouble);
}

TEST_F(ListBoxTest, LineInputFillsTheDefineListsFirst) {
  defineList("WaveSpec", kZbName);
  fillNames()["WaveSpec"] = {"PM", "JONSWAP"};
  ZbMenuItem* box = item(kZbListBox, "Spec");
  setList(box, kZbAttrList, {"WaveSpec"});
  EXPECT_EQ(type(box, "JON"), std::vector<int>{kZbInputDone});
  EXPECT_EQ(fillCalls(), std::vector<std::string>{"WaveSpec"});
  EXPECT_EQ(logged(), "JONSWAP");
}

TEST_F(ListBoxTest, FilterFieldIsExchangedUnderItsOwnIdentInWindowedModeOnly) {
  ZbMenuItem* box = item(kZbListBox, "WaveSpec");
  ZbAttrArg none;
  ASSERT_EQ(ZbMenuItemSetAttrib(box, kZbAttrFilter, none), 1);
  ZbListPart* part = ZbListBoxList(box);
  ASSERT_NE(part->filterField, nullptr);
  EXPECT_EQ(zbLabelText(part->filterField).view(), "Mask:");
  zbmaincom().mode = kZbModeLine;
  ZbAiClear();
  box->ops.itemToAi(box);
  EXPECT_FALSE(ZbAiExists("WaveSpecFilter"));
  zbmaincom().mode = kZbModeWindowed;
  ZbAiPutTxt("WaveSpecFilter", "  S*  ");
  box->ops.aiToItem(box);
  EXPECT_EQ(zbFirstText(part->filterField->ident).view(), "WaveSpecFilter");
  EXPECT_EQ(part->mask.value_or(""), "S*");
  struct Case {
    const char* mask;
    const char* name;
    bool kept;
  };
  const Case cases[] = {{"S*", "Spec1", true}, {"S*", "PM", false}, {"SC", "SCATTER", true},
                        {"SC", "SPEC", false}, {nullptr, "PM", true}};
  for (const Case& c : cases) {
    part->mask = c.mask != nullptr ? MaybeText(c.mask) : std::nullopt;
    EXPECT_EQ(ZbListMatchesMask(part, c.name), c.kept) << (c.mask ? c.mask : "none") << " " << c.name;
  }
  EXPECT_FALSE(ZbListMatchesMask(nullptr, "PM"));
}

class PFListBoxTest : public ListKindTest {
 protected:
  ZbPFListBoxItem* rows(int appDef, std::initializer_list<const char*> values) {
    ZbMenuItem* box = item(kZbPFListBox, "Coef", "Coefficients");
    box->appDef = appDef;
    auto* pf = zbKindPart<ZbPFListBoxItem>(box);
    for (const char* v : values) pf->values.push_back(std::string(v));
    return pf;
  }
};

TEST_F(PFListBoxTest, RowNamesAndValuesMustAgreeInLength) {
  ZbPFListBoxItem* kept = rows(1, {"1", "2"});
  loadAlternatives(kept, {"a", "b", "c"});
  EXPECT_TRUE(kept->rowNames.empty());
  EXPECT_EQ(err(), "Error in PFListBox: Coefficients.     Ident: Coef\nAll columns in a PFListBox must have same length");
  ZbPFListBoxItem* fresh = rows(0, {"1", "2"});
  loadAlternatives(fresh, {"a", "b", "c"});
  EXPECT_EQ(joined(fresh->rowNames), "a,b,c");
  EXPECT_EQ(joined(fresh->values), "      ,      ,      ");
  EXPECT_EQ(err(), "");
}

TEST_F(PFListBoxTest, RowsAreEditedInTurnOrByNameWithSelect) {
  ZbPFListBoxItem* all = rows(0, {});
  setNumber(all, kZbAttrType, kZbReal);
  loadAlternatives(all, {"Surge", "Sway"});
  EXPECT_EQ(type(all, "1.5 2.5"), (std::vector<int>{kZbInputMore, kZbInputDone}));
  EXPECT_EQ(joined(all->values), "1.5,2.5");

  ZbPFListBoxItem* one = rows(0, {});
  one->select = 1;
  setNumber(one, kZbAttrType, kZbReal);
  loadAlternatives(one, {"Surge", "Sway"});
  EXPECT_EQ(type(one, "SW 7"), (std::vector<int>{kZbInputMore, kZbInputDone}));
  EXPECT_EQ(joined(one->values), "      ,7");
  EXPECT_EQ(type(one, "S"), std::vector<int>{kZbInputRefused});
  EXPECT_EQ(err(), "Ambiguous input: S\n");
  EXPECT_EQ(type(one, "Heave"), std::vector<int>{kZbInputRefused});
  EXPECT_EQ(err(), "Input: Heave does not match alternative list.\n");
  EXPECT_EQ(type(one, "("), std::vector<int>{kZbInputRefused});
  EXPECT_EQ(err(), "Input: ( does not match alternative list.\n");
  // A value of the wrong type is refused by the row field.
  EXPECT_EQ(type(one, "Surge abc"), (std::vector<int>{kZbInputMore, kZbInputRefused}));
}

TEST_F(PFListBoxTest, ValuesGoOutOnlyWhenOneIsNotBlank) {
  ZbPFListBoxItem* box = rows(0, {" ", ""});
  ZbAiClear();
  box->ops.itemToAi(box);
  EXPECT_EQ(ZbAiGetType("Coef").value_or(""), "UND");
  box->values[1] = std::string("x y");
  box->ops.itemToAi(box);
  LxTextArray back;
  int count = 0;
  EXPECT_EQ(ZbAiGetTvc("Coef", back, count), kXsOk);
  EXPECT_EQ(count, 2);
  box->rowNames = {std::string("Long name"), std::string("B")};
  EXPECT_EQ(ZbPFListBoxJournal(box, 0), 0);
  EXPECT_EQ(ZbPFListBoxJournal(box, 1), 2);
  EXPECT_EQ(ZbPFListBoxJournal(box, 2), 0);
  EXPECT_EQ(logged(), "' ' 'x y' Long-name ' ' B 'x y'");
}

// GROUP <from> <to> <step>: the values from the smaller to the larger end,
// the larger end included when within a millionth of a step.
TEST(GroupValues, RangesIncludeTheEndWithinAMillionthOfAStep) {
  struct Case {
    double first, last, step;
    long limit;
    bool ok;
    std::vector<double> values;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.25, 100, true, {0.0, 0.25, 0.5, 0.75, 1.0}},
      {1.0, 5.0, 2.0, 100, true, {1.0, 3.0, 5.0}},
      {5.0, 1.0, 2.0, 100, true, {1.0, 3.0, 5.0}},
      {5.0, 1.0, -2.0, 100, true, {1.0, 3.0, 5.0}},
      // 1 - 0.3 is not 0.7 in binary; the end is still reached.
      {0.3, 1.0, 0.1, 100, true, {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
      // An end just short of a step is not reached ...
      {0.0, 0.999, 0.5, 100, true, {0.0, 0.5}},
      // ... one within a millionth of it is.
      {0.0, 0.9999996, 0.5, 100, true, {0.0, 0.5, 1.0}},
      {0.0, 10.0, 1.0, 11, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {0.0, 10.0, 1.0, 10, false, {}},
      {0.0, 1.0e9, 1.0e-9, 1000000, false, {}},
      {0.0, 1.0, 0.0, 100, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    EXPECT_EQ(zbGroupValues(c.first, c.last, c.step, c.limit, values), c.ok) << c.first << " " << c.last << " " << c.step;
    ASSERT_EQ(values.size(), c.values.size()) << c.first << " " << c.last << " " << c.step;
    for (std::size_t k = 0; k < values.size(); ++k) EXPECT_NEAR(values[k], c.values[k], 1e-12);
  }
}

}  // namespace
}  // namespace liskavor
