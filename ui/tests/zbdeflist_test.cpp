// Application-defined lists: filling through the fill routine, the flags
// that follow whether a list has names, refresh after a callback, and the
// collection of names for list items.
#include "ui/zbdeflist.h"

#include <gtest/gtest.h>

#include "ui/tests/zblists_fixture.h"

namespace liskavor {
namespace {

class DefineListTest : public ListKindTest {
 protected:
  // A flag has no value of its own: it is set when its name stands in the application's flag list.
  static bool flagSet(const char* name) {
    return LxListFind(zbappstate().appFlags.head(), name, 1) != nullptr;
  }
  static std::string names(const ZbMenuItem* list) { return joined(*ZbDefineListNames(list)); }
};

TEST_F(DefineListTest, FillLoadsNamesAndKeepsTheFlagOfTheIdentInStep) {
  ZbMenuItem* spectra = defineList("WaveSpec");
  ZbMenuItem* curves = defineList("SNCurve");
  // SNCurve is given no names on purpose, so one call covers both a list that gains its flag and
  // one that loses it.
  fillNames()["WaveSpec"] = {"JONSWAP", "PM", "Torsethaugen"};
  // A stale flag must go when the routine leaves no vector at all.
  ZbAiClear();
  LxTextArray stale{std::string("SNCurve")};
  ZbSetAppFlags(1, stale, nullptr);
  LxTextList both = texts({"WaveSpec", "SNCurve"});
  ZbDefineListFill(1, nullptr, both.head());
  // The routine is called once for each list, in the order of the ident list passed in.
  EXPECT_EQ(fillCalls(), (std::vector<std::string>{"WaveSpec", "SNCurve"}));
  EXPECT_EQ(names(spectra), "JONSWAP,PM,Torsethaugen");
  EXPECT_EQ(ZbDefineListCount(curves), 0);
  EXPECT_TRUE(flagSet("WaveSpec"));
  EXPECT_FALSE(flagSet("SNCurve"));
  // Filled lists are not asked again.
  ZbDefineListFill(1, nullptr, both.head());
  // SNCurve came back empty and still counts as filled, so having no names is not a reason to ask
  // again.
  EXPECT_EQ(fillCalls().size(), 2U);
}

// A fill routine that is not built is not registered: the registry's
// warning is the only line, and the list stays empty without an error. A
// registered routine that fails is still reported as an error.
void failingFill(std::string* /*action*/, int& status) { status = 2; }

TEST_F(DefineListTest, AFillRoutineNotInstalledLeavesTheListEmptyWithoutAnError) {
  // Registered under its own name so that the lookup succeeds and the failure comes from the
  // returned status of 2; NOBODY stays unregistered.
  IvRegister(ivRoutine(&failingFill), "FAILFILL", kIvConventionC);
  struct Case {
    const char* ident;
    const char* routine;
    const char* out;
    const char* err;
  };
  // The missing routine is reported on the output channel with the list's ident, the failing one
  // on the error channel with its label.
  const Case cases[] = {
      {"WaveScat", "NOBODY", "Unknown: NOBODY(WaveScat+Fil). Not installed.\n", ""},
      {"SNCurve", "FAILFILL", "",
       "        ZbCbkFill: Error returned from application call back : SN Curve\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident);
    ZbMenuItem* list = defineList(c.ident);
    list->cbkFil = std::string(c.routine);
    // The label differs from the ident, SN Curve against SNCurve, so that the expected message
    // shows which of the two is printed.
    list->label.reset(LxListNodeNewText(std::string(c.ident) == "SNCurve" ? "SN Curve" : "Scatter Diagram"));
    // Drains both channels, so that the comparisons below see only what the fill writes.
    out();
    err();
    LxTextList one = texts({c.ident});
    ZbDefineListFill(1, nullptr, one.head());
    EXPECT_EQ(out(), c.out);
    EXPECT_EQ(err(), c.err);
    EXPECT_EQ(ZbDefineListCount(list), 0);
    EXPECT_FALSE(flagSet(c.ident));
  }
}

TEST_F(DefineListTest, OnlyTheFirstOfTwoListsWithOneIdentIsFoundAndFilled) {
  ZbMenuItem* first = defineList("Scatter");
  ZbMenuItem* second = defineList("Scatter");
  fillNames()["Scatter"] = {"NorthSea"};
  EXPECT_EQ(ZbDefineListFind("Scatter"), first);
  LxTextList idents = texts({"Scatter"});
  ZbDefineListFill(1, nullptr, idents.head());
  EXPECT_EQ(fillCalls().size(), 1U);
  EXPECT_EQ(ZbDefineListCount(first), 1);
  // The second list stays empty for good: fill looks lists up by ident, and the lookup ends at the
  // first match.
  EXPECT_EQ(ZbDefineListCount(second), 0);
  EXPECT_EQ(ZbDefineListFind("scatter"), nullptr) << "Idents compare exactly";
}

TEST_F(DefineListTest, ListsOfTypeNameAreSortedInNaturalOrder) {
  ZbMenuItem* list = defineList("Hs", kZbName);
  fillNames()["Hs"] = {"A10", "a2", "A1"};
  LxTextList idents = texts({"Hs"});
  ZbDefineListFill(1, nullptr, idents.head());
  // Digits compare as numbers and letters without regard to case. Plain byte order would give A1,
  // A10, a2.
  EXPECT_EQ(names(list), "A1,a2,A10");
}

// The refresh after a callback: only the integer 1 under a list's Ident
// asks for a refill, and a list named twice is filled once.
TEST_F(DefineListTest, RefreshRefillsListsMarkedWithTheIntegerOne) {
  struct Case {
    const char* name;
    void (*mark)(const std::string& ident);
    bool inUpdateList;
    int fills;
  };
  // Both the type and the value of the mark count: a real 1.0 or the text "1" asks for nothing.
  // The last case asks in two ways and must still give one fill.
  const Case cases[] = {
      {"integer 1", [](const std::string& i) { ZbAiPutInt(i, 1); }, false, 1},
      {"integer 2", [](const std::string& i) { ZbAiPutInt(i, 2); }, false, 0},
      {"real 1.0", [](const std::string& i) { ZbAiPutRea(i, 1.0F); }, false, 0},
      {"text 1", [](const std::string& i) { ZbAiPutTxt(i, "1"); }, false, 0},
      {"update list only", [](const std::string&) {}, true, 1},
      {"update list and integer 1", [](const std::string& i) { ZbAiPutInt(i, 1); }, true, 1},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new ident, so lists made by earlier cases play no part in its count.
    const std::string ident = "List" + std::to_string(++k);
    defineList(ident.c_str());
    fillNames()[ident] = {"PM"};
    fillCalls().clear();
    ZbMenuItem* button = ZbMenuItemNew(dialog_, kZbPushButton, 0);
    if (c.inUpdateList) button->updateList.reset(LxListNodeNewText(ident));
    // Removes the mark of the previous case before the next one is put in.
    ZbAiClear();
    c.mark(ident);
    ZbDefineListRefresh(1, button);
    EXPECT_EQ(static_cast<int>(fillCalls().size()), c.fills);
  }
}

TEST_F(DefineListTest, RefreshRunsAfterAnAcceptedCallback) {
  ZbMenuItem* list = defineList("WaveSpec");
  fillNames()["WaveSpec"] = {"PM"};
  ZbMenuItem* button = ZbMenuItemNew(dialog_, kZbPushButton, 0);
  button->cbkAcc = std::string(kAcc);
  button->updateList.reset(LxListNodeNewText("WaveSpec"));
  // No refresh is called here directly; the fill recorded below can come only from the accept
  // callback working through the button's update list.
  ASSERT_EQ(ZbCbkAccept(1, button), 0);
  EXPECT_EQ(fillCalls(), std::vector<std::string>{"WaveSpec"});
  EXPECT_EQ(names(list), "PM");
  EXPECT_TRUE(flagSet("WaveSpec"));
}

TEST_F(DefineListTest, CollectSortsOnlyWhenEveryListIsOfTypeName) {
  ZbMenuItem* a = defineList("A", kZbName);
  ZbMenuItem* b = defineList("B", kZbName);
  ZbMenuItem* r = defineList("R", kZbReal);
  fillNames()["A"] = {"S10", "S2"};
  fillNames()["B"] = {"S1", "S11"};
  fillReals()["R"] = {2.5F, 0.5F};
  LxTextList all = texts({"A", "B", "R"});
  ZbDefineListFill(1, nullptr, all.head());
  (void)a;
  (void)b;
  (void)r;
  LxTextList nameAndReal = texts({"A", "R", "Nope"});
  // Each name list was sorted when it was filled, hence S2 before S10, but the real values keep
  // the order of the fill routine. Lists follow one another as asked for, and the unknown ident
  // adds nothing.
  EXPECT_EQ(joined(ZbDefineListCollect(nameAndReal.head())), "S2,S10,2.5,0.5");
  EXPECT_EQ(ZbDefineListTotal(nameAndReal.head()), 4);
  LxTextList twoNames = texts({"B", "A"});
  // With names alone the sort runs across the lists, so S1 from B comes first, then S2 and S10
  // from A, then S11 from B.
  EXPECT_EQ(joined(ZbDefineListCollect(twoNames.head())), "S1,S2,S10,S11");
}

// A global because the refresh hook is a plain function and cannot carry a counter of its own.
int gRefreshed = 0;
void countRefresh(ZbMenuItem*) { ++gRefreshed; }

TEST_F(DefineListTest, FillInModeZeroOfAFilledListRefreshesTheItemInstead) {
  defineList("WaveSpec");
  LxTextList idents = texts({"WaveSpec"});
  ZbDefineListFill(1, nullptr, idents.head());
  ASSERT_EQ(fillCalls().size(), 1U);
  ZbMenuItem* box = item(kZbListBox, "Spec");
  box->ops.listRefresh = countRefresh;
  gRefreshed = 0;
  ZbDefineListFill(0, box, idents.head());
  // Mode 0 on a filled list calls the item's refresh hook once; mode 1 below leaves the hook and
  // the fill routine alone.
  EXPECT_EQ(gRefreshed, 1);
  ZbDefineListFill(1, box, idents.head());
  EXPECT_EQ(gRefreshed, 1);
  EXPECT_EQ(fillCalls().size(), 1U);
}

TEST_F(DefineListTest, ListsOfIfFlagNamesAreFilledAtStart) {
  defineList("WaveSpec");
  // No item names this list in an if-flag, so the start-up fill must pass it by.
  defineList("Unused");
  ZbMenuItem* button = ZbMenuItemNew(dialog_, kZbPushButton, 0);
  setList(button, kZbAttrIfFlag, {"WaveSpec"});
  fillNames()["WaveSpec"] = {"PM"};
  ZbDefineListFillAll();
  EXPECT_EQ(fillCalls(), std::vector<std::string>{"WaveSpec"});
  EXPECT_TRUE(flagSet("WaveSpec"));
}

TEST_F(DefineListTest, AListUnderASecondParentIsReportedAndCannotBeFound) {
  // The first list fixes the parent that lookups search, so the stray one made under the dialog is
  // created but stays out of reach.
  defineList("First");
  ZbMenuItem* stray = ListNew(dialog_);
  stray->ident.reset(LxListNodeNewText("Stray"));
  EXPECT_EQ(err(), "ListNew called with two different root nodes.");
  EXPECT_EQ(ZbDefineListFind("Stray"), nullptr);
}

TEST_F(DefineListTest, AReloadedListReloadsTheListItemsThatShowIt) {
  defineList("WaveSpec");
  ZbMenuItem* box = item(kZbListBox, "Spec");
  setList(box, kZbAttrList, {"WaveSpec"});
  fillNames()["WaveSpec"] = {"PM", "JONSWAP"};
  LxTextList idents = texts({"WaveSpec"});
  ZbDefineListFill(1, nullptr, idents.head());
  EXPECT_EQ(joined(ZbListBoxList(box)->alternatives), "PM,JONSWAP");
  fillNames()["WaveSpec"] = {"Torsethaugen"};
  ZbAiClear();
  // The list is already filled, so without this mark the refresh would leave the old names in
  // place.
  ZbAiPutInt("WaveSpec", 1);
  ZbDefineListRefresh(1, nullptr);
  // The new name replaces the two old ones in the box; it is not added to them.
  EXPECT_EQ(joined(ZbListBoxList(box)->alternatives), "Torsethaugen");
}

}  // namespace
}  // namespace liskavor
