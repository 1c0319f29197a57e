// CREATE and CHANGE WAVE-STATISTICS: what each kind stores, what the
// CHANGE dialog shows, how a CHANGE replaces a row, and the refusals.
#include <cmath>

#include "environment/commands/tests/wst_fixture.h"
#include "foundation/invokr.h"

namespace liskavor {
namespace {

// The registered host routine and the tests meet in this static list. It lives as long as the
// program, so SetUp empties it to keep calls of one test out of the next.
std::vector<std::string>& hostNames() {
  static std::vector<std::string> calls;
  return calls;
}
void statisticsStored(FText name) { hostNames().emplace_back(ftTrimmed(std::string_view(name.data(), name.size()))); }

class MocwstTest : public WstTest {
 protected:
  void SetUp() override {
    WstTest::SetUp();
    hostNames().clear();
  }
  // Each value is computed from the start and not from its neighbour, so rounding does not build
  // up and the tests can compare exactly: seq(3, 1.5f) gives 1.5, 2.5, 3.5.
  static std::vector<float> seq(int n, float first, float step = 1.0f) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(first + step * static_cast<float>(i));
    return v;
  }
  static std::vector<std::string> spNames(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("SP" + std::to_string(i));
    return v;
  }
  void expectDefaultShapesExist() {
    EXPECT_GE(row("FUN.NAM", "PDPM1"), 0);
    EXPECT_GE(row("FUN.NAM", "PDIS"), 0);
  }
};

// The counts 3, 1, 4 add up to 8 and become 0.375, 0.125 and 0.5, which a float holds exactly. The
// parameters are the number of distinct heights, the number of distinct periods and the total. The
// total is what lets the dialog turn 0.375 back into 3.
TEST_F(MocwstTest, OccurrencesAreStoredAsProbabilitiesAndShownAgain) {
  ASSERT_EQ(createOccurrences("OC1", {1, 2, 3}, {5, 6, 7}, {3, 1, 4}), 0);
  const auto s = stored("OC1");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->type, "SCATTER");
  EXPECT_EQ(s->inp, "Occurence");
  EXPECT_EQ(s->text, "diagram");
  EXPECT_EQ(s->prb, (std::vector<float>{0.375f, 0.125f, 0.5f}));
  EXPECT_EQ(s->par, (std::vector<float>{3, 3, 8}));
  EXPECT_EQ(s->spc, (std::vector<std::string>(3, "PDPM1")));
  EXPECT_EQ(s->spr, (std::vector<std::string>(3, "NONE")));
  expectDefaultShapesExist();
  // The line about the total belongs to diagrams given as probabilities; for occurrences it must
  // not appear.
  EXPECT_EQ(messages().find("Total probability"), std::string::npos);

  ASSERT_EQ(load("OC1"), 0);
  EXPECT_EQ(ints("Occur"), (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(reals("OccHs"), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(text("Type"), "Scatter Diagram");
  const auto set = texts("SetAppState", 18);
  const auto clr = texts("ClrAppState", 18);
  EXPECT_EQ(set, (std::vector<std::string>{"ScatDia", "InpOccu"}));
  EXPECT_EQ(clr, (std::vector<std::string>{"IsscScat", "NordS", "AllParScat", "InpProb"}));
}

TEST_F(MocwstTest, ProbabilitiesAreStoredAsGivenWithTheirTotal) {
  ASSERT_EQ(createScatter("PR1", {1, 2}, {5, 6}, {0.5f, 0.48f}), 0);
  const std::string shown = messages();
  // Fortran G10.3 of 0.98 (gfortran: "0.980").
  EXPECT_NE(shown.find("Total probability of scatter diagram PR1 is:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("0.980"), std::string::npos) << shown;
  const auto s = stored("PR1");
  ASSERT_TRUE(s);
  // The values are not scaled to add up to 1. The sum of 0.98 is only reported and kept as the
  // third parameter, where an occurrence diagram keeps its count.
  EXPECT_EQ(s->prb, (std::vector<float>{0.5f, 0.48f}));
  EXPECT_FLOAT_EQ(s->par[2], 0.98f);
  EXPECT_EQ(s->inp, "Probability");
}

TEST_F(MocwstTest, DistinctCoordinatesCountWithinOneThousandth) {
  struct Case {
    std::vector<float> hs, tz;
    float nHs, nTz;
  };
  // In the first row 1.0005 lies within 0.001 of 1.0 and is not counted again, while 1.002 is, so
  // three heights count as 2. Each row keeps the other coordinate simple, so that the two counts
  // can be told apart.
  const Case cases[] = {
      {{1.0f, 1.0005f, 1.002f}, {5, 5, 5}, 2, 1},
      {{1, 2, 3}, {4, 4.001f, 4.0011f}, 3, 2},
      {{2, 2, 2}, {7, 8, 9}, 1, 3},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "D" + std::to_string(++i);
    ASSERT_EQ(createScatter(name.c_str(), c.hs, c.tz, {0.2f, 0.3f, 0.5f}), 0);
    const auto s = stored(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->par[0], c.nHs) << name;
    EXPECT_EQ(s->par[1], c.nTz) << name;
  }
}

TEST_F(MocwstTest, DiagramsThatCannotBeStoredAreRefusedWithNothingWritten) {
  struct Case {
    const char* what;
    bool occurrences;
    std::vector<int> occ;
    std::vector<const char*> lines;
  };
  // Counts of 3 and -1 add up to 2, which is above 0, so the negative cell needs a check of its
  // own; cells are numbered from 1. The line break in the first row is where the console wraps the
  // message.
  const Case cases[] = {
      {"no cells", false, {}, {"Total probability of scatter diagram NC is:", "No cells in the diagram specified. The\n",
                               "scatter diagram is not stored"}},
      {"total 0", true, {0, 0}, {"occurrences is not above 0", "scatter diagram is not stored"}},
      {"negative count", true, {3, -1}, {"occurrences of cell   2 is negative", "scatter diagram is not stored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row count is taken before the call, so that a row written without its name would also be
    // noticed, which the search for NC alone would miss.
    const int rows = rowCount("WST");
    const int status = c.occurrences ? createOccurrences("NC", {1, 2}, {5, 6}, c.occ) : createScatter("NC", {}, {}, {});
    EXPECT_EQ(status, 1);
    const std::string shown = messages();
    for (const char* line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << shown;
    EXPECT_EQ(rowCount("WST"), rows);
    EXPECT_EQ(row("WST.NAM", "NC"), -1);
  }
}

TEST_F(MocwstTest, RowsWithoutAFormOpenByTheirTotal) {
  // With the form left blank, the total decides: 10 still opens as probabilities and 10.5 as
  // occurrences. For 10.5 the counts are 0.25 * 10.5 = 2.625, rounded to 3, and 7.875, rounded to
  // 8.
  const std::pair<float, bool> cases[] = {{1000.0f, true}, {10.0f, false}, {1.0f, false}, {10.5f, true}};
  for (auto [total, occurrences] : cases) {
    SCOPED_TRACE(total);
    ASSERT_EQ(createScatter("NOINP", {1, 2}, {5, 6}, {0.25f, 0.75f}), 0);
    const int wst = ids("WST.NAM").first;
    const int iarec = row("WST.NAM", "NOINP");
    // The form is blanked and the total overwritten directly in the stored row, because a diagram
    // created through the dialog has its form filled in.
    FixedText<72> blank;
    int nchr = 72;
    RKCV1(JPUT, wst, iarec, ids("WST.INP").second, blank.span(), nchr);
    std::array<float, 3> par = {2, 2, total};
    int n = 3;
    RKRA1(JPUT, wst, iarec, ids("WST.PAR").second, par, 3, n);
    ASSERT_EQ(load("NOINP"), 0);
    if (occurrences) {
      // NINT of probability times total.
      EXPECT_EQ(ints("Occur"), (std::vector<int>{static_cast<int>(std::lround(0.25 * total)),
                                                 static_cast<int>(std::lround(0.75 * total))}));
      EXPECT_EQ(texts("SetAppState", 18), (std::vector<std::string>{"ScatDia", "InpOccu"}));
    } else {
      EXPECT_EQ(reals("Prob"), (std::vector<float>{0.25f, 0.75f}));
      EXPECT_EQ(texts("SetAppState", 18), (std::vector<std::string>{"ScatDia", "InpProb"}));
    }
    // The next case creates the same name, and CREATE refuses a name that exists.
    DEDYRD(wst, iarec);
  }
}

TEST_F(MocwstTest, ChangeOfTheCellCountReplacesTheRowAndKeepsSpreadingWhereItCan) {
  struct Case {
    int from, to;
    std::vector<std::string> expected;
  };
  // When the diagram grows from 10 to 12 cells, every cell gets the spreading function of the
  // first. When it shrinks from 12 to 10, the first ten cells keep their own.
  const Case cases[] = {
      {10, 12, std::vector<std::string>(12, "SP1")},
      {12, 10, spNames(10)},
  };
  IvRegister(ivRoutine(&statisticsStored), "WSSNEW", kIvConventionF77);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    ASSERT_EQ(createScatter("CH", seq(c.from, 1), seq(c.from, 4), std::vector<float>(static_cast<std::size_t>(c.from), 0.05f)),
              0);
    setSpreading("CH", spNames(c.from));
    const int before = row("WST.NAM", "CH");
    ASSERT_EQ(load("CH"), 0);
    EXPECT_EQ(reals("ProHs").size(), static_cast<std::size_t>(c.from));
    // What the creation and the load reported is dropped here, so that the checks below see the
    // effects of the CHANGE alone.
    messages();
    hostNames().clear();
    // The items are not cleared after the load, so the name, type and form from it still apply;
    // only the three columns are replaced. They must all have the new length.
    putReals("ProHs", seq(c.to, 2));
    putReals("ProTz", seq(c.to, 5));
    putReals("Prob", std::vector<float>(static_cast<std::size_t>(c.to), 0.1f));
    ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
    const std::string shown = messages();
    // One line, which the console wraps.
    EXPECT_NE(shown.find("The number of wave statistics data for CH has changed. Check assigned"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("wave spreading."), std::string::npos) << shown;
    const auto s = stored("CH");
    ASSERT_TRUE(s);
    // A new count gives a new row, so a row number kept from before the CHANGE no longer names the
    // diagram. The old row must be gone and just one row may carry the name.
    EXPECT_NE(s->iarec, before);
    EXPECT_FALSE(RKRECQ(before, ids("WST.NAM").first)) << "the old row is gone";
    EXPECT_EQ(s->spr, c.expected);
    EXPECT_EQ(s->spc, (std::vector<std::string>(static_cast<std::size_t>(c.to), "PDPM1")));
    EXPECT_EQ(s->hs, seq(c.to, 2));
    EXPECT_EQ(rowsNamed("CH"), 1);
    EXPECT_EQ(hostNames(), (std::vector<std::string>{"CH"}));
    // A second accept of the same dialog changes the same object again.
    ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
    EXPECT_EQ(rowsNamed("CH"), 1);
    expectDefaultShapesExist();
    DEDYRD(ids("WST.NAM").first, row("WST.NAM", "CH"));
  }
}

TEST_F(MocwstTest, SameCountChangeRewritesTheRowAndResetsShapes) {
  ASSERT_EQ(createScatter("SC", {1, 2, 3}, {4, 5, 6}, {0.2f, 0.3f, 0.5f}), 0);
  setSpreading("SC", {"SA", "SB", "SC"});
  const int wst = ids("WST.NAM").first;
  const int iarec = row("WST.NAM", "SC");
  // The array call takes the names as one text of 8-character fields, so each name is padded to 8
  // before they are joined.
  std::string jon = std::string(FixedText<8>("PDJO1").view()) + std::string(FixedText<8>("PDJO1").view()) +
                    std::string(FixedText<8>("PDJO1").view());
  int n = 3;
  DEDYAC(kDedyReplace, wst, iarec, ids("WST.SPC").second, 1, n, RkTexts{FText(jon.data(), jon.size()), 8});
  ASSERT_EQ(load("SC"), 0);
  putReals("Prob", {0.1f, 0.1f, 0.8f});
  putText("Descr", "new text");
  ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
  const auto s = stored("SC");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->iarec, iarec);
  EXPECT_EQ(s->text, "new text");
  EXPECT_EQ(s->prb, (std::vector<float>{0.1f, 0.1f, 0.8f}));
  // An accept sets the shapes back to PDPM1 even when the cell count is unchanged, but the
  // spreading functions stay, and so does the row.
  EXPECT_EQ(s->spc, (std::vector<std::string>(3, "PDPM1")));
  EXPECT_EQ(s->spr, (std::vector<std::string>{"SA", "SB", "SC"}));
  EXPECT_EQ(messages().find("has changed"), std::string::npos);
}

TEST_F(MocwstTest, AJournalThatLoadsOneObjectAndAcceptsAnotherChangesOnlyTheOther) {
  ASSERT_EQ(createScatter("A", {1, 2}, {4, 5}, {0.5f, 0.5f}), 0);
  ASSERT_EQ(createScatter("B", {1, 2, 3}, {4, 5, 6}, {0.2f, 0.3f, 0.5f}), 0);
  setSpreading("A", {"SA1", "SA2"});
  setSpreading("B", {"SB1", "SB2", "SB3"});
  ASSERT_EQ(load("A"), 0);
  // Only the name and the columns are exchanged, so the dialog still holds the type and form
  // loaded from A. The count must be compared with the 3 cells of B, not with the 2 of A, and the
  // spreading has to come from B.
  putText("Name", "B");
  putReals("ProHs", {7, 8});
  putReals("ProTz", {9, 10});
  putReals("Prob", {0.6f, 0.4f});
  ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
  const auto a = stored("A");
  const auto b = stored("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->hs, (std::vector<float>{1, 2}));
  EXPECT_EQ(a->spr, (std::vector<std::string>{"SA1", "SA2"}));
  EXPECT_EQ(b->hs, (std::vector<float>{7, 8}));
  EXPECT_EQ(b->spr, (std::vector<std::string>{"SB1", "SB2"}));
  EXPECT_EQ(rowsNamed("A"), 1);
  EXPECT_EQ(rowsNamed("B"), 1);
}

TEST_F(MocwstTest, StandardDiagramsCannotBeChangedNorCreatedAgain) {
  for (const char* name : {"KEL-NA", "KEL-WW"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(load(name), 1);
    EXPECT_NE(messages().find(std::string(name) + " scatter can not be changed."), std::string::npos);
  }
  // With the row deleted, the refusal can no longer come from finding the name in the model. The
  // names of the standard diagrams are reserved in themselves.
  DEDYRD(ids("WST.NAM").first, row("WST.NAM", "KEL-NA"));
  EXPECT_EQ(createScatter("KEL-NA", {1}, {5}, {1}), 1);
  EXPECT_NE(messages().find("KEL-NA scatter can not be changed."), std::string::npos);
  EXPECT_EQ(row("WST.NAM", "KEL-NA"), -1);
}

TEST_F(MocwstTest, NameTestsAndTheActionsWithoutWork) {
  putText("Name", "KEL-WW");
  EXPECT_EQ(call(MOCCRE, "Cre+WSt+Nam+Acc"), 1);
  EXPECT_NE(messages().find("Wave statistics KEL-WW       already exists"), std::string::npos);
  EXPECT_EQ(ZbXsNewTry(), 1);
  ZbAiClear();
  putText("Name", "FRESH");
  EXPECT_EQ(call(MOCCRE, "Cre+WSt+Nam+Acc"), 0);
  putText("Name", "NOPE");
  EXPECT_EQ(call(MOCCRE, "Cha+WSt+Nam+Upd"), 1);
  EXPECT_NE(messages().find("Wave statistics NOPE does not exists"), std::string::npos);
  ZbAiClear();
  EXPECT_EQ(call(MOCCRE, "Cha+WSt+Upd"), 0);
  EXPECT_EQ(call(MOCCRE, "Cha+WSt+Nam+Fil"), 0);
  // FRESH is not in the list: accepting a name in the name step tests it but stores nothing.
  EXPECT_EQ(texts("Name", 8), (std::vector<std::string>{"KEL-NA", "KEL-WW"}));
  EXPECT_EQ(call(MOCCRE, "Cre+WSt+Xyz"), 1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Callback to S/R MOCWST is illegal. Action code:\n"), std::string::npos) << shown;
  // CREATE of an existing name and CHANGE of a missing one: no message.
  EXPECT_EQ(createScatter("KEL-WW", {1}, {5}, {1}) == 1 && createScatter("X1", {1}, {5}, {1}) == 0, true);
  // Creating X1 reports its total probability, which has to be dropped before the check below that
  // a missing name is refused without a message.
  messages();
  ZbAiClear();
  putText("Name", "MISSING");
  putText("Type", "Scatter Diagram");
  EXPECT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 1);
  EXPECT_EQ(messages(), "");
}

TEST_F(MocwstTest, CreateDialogOpensWithItsDefaults) {
  ASSERT_EQ(call(MOCCRE, "Cre+WSt+Upd"), 0);
  EXPECT_EQ(text("Type"), "Scatter Diagram");
  EXPECT_EQ(text("Input"), "Probability");
  for (const char* ident : {"ProHs", "Occur", "IOccT1", "Tv", "Gamma"}) EXPECT_TRUE(undefinedMark(ident)) << ident;
  EXPECT_EQ(integer("NTz"), 20);
  EXPECT_EQ(text("TzDis"), "Normal");
  EXPECT_EQ(integer("NSD"), 3);
  EXPECT_EQ(integer("NHs"), 11);
  EXPECT_EQ(real("AT"), 2.83f);
  EXPECT_EQ(real("Steep"), 0.143f);
  EXPECT_EQ(real("MaxHs"), 21.0f);
}

class NordenstromTest : public MocwstTest {
 protected:
  // The CREATE dialog as it opens, with a weather table and the type.
  int create(const char* name, const char* dist = nullptr, int nTz = 20) {
    // Unlike the scatter tests, this keeps the items that the opening has filled in, and the
    // accept stores them. Only the name, type, weather table and Tz count are put, and the
    // distribution when one is given.
    ZbAiClear();
    EXPECT_EQ(call(MOCCRE, "Cre+WSt+Upd"), 0);
    putText("Name", name);
    putText("Type", "Nordenstrom");
    putWeather();
    if (dist) putText("TzDis", dist);
    putInt("NTz", nTz);
    return call(MOCCRE, "Cre+WSt+Nor+Acc");
  }
  // The five columns form one table: position i in each belongs to weather row i, so they need
  // equal lengths. The ragged test replaces H0 with a shorter one afterwards.
  void putWeather() {
    putReals("Tv", {4, 6, 8});
    putReals("ProTv", {0.2f, 0.5f, 0.3f});
    putReals("H0", {0.5f, 1.0f, 1.5f});
    putReals("HcH0", {1.1f, 1.2f, 1.3f});
    putReals("Gamma", {1.4f, 1.5f, 1.6f});
  }
};

TEST_F(NordenstromTest, DefaultsAndThreeRowsAreStoredInTheParameterLayout) {
  IvRegister(ivRoutine(&statisticsStored), "WSSNEW", kIvConventionF77);
  ASSERT_EQ(create("NS1"), 0);
  const auto s = stored("NS1");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->type, "NORDENSTROM");
  ASSERT_EQ(s->par.size(), 215u);
  // The first 15 parameters describe the model. Index 4 is NHs, 5 is NTz, 6 is the distribution
  // with 0 for Normal and 1 for Log Normal, 8 is MaxHs, 11 is Steep and 12 is AT.
  EXPECT_EQ(std::vector<float>(s->par.begin(), s->par.begin() + 15),
            (std::vector<float>{1, 1, 1, 3, 11, 20, 0, 3, 21.0f, 1.68f, 0.75f, 0.143f, 2.83f, 0.44f, 0.12f}));
  // The weather rows follow from index 15, five values to a row in the order Tv, ProTv, H0, HcH0,
  // Gamma. The second row thus starts at index 20 with 6, 0.5, 1.0, 1.2, 1.5.
  EXPECT_EQ(std::vector<float>(s->par.begin() + 15, s->par.begin() + 30),
            (std::vector<float>{4, 0.2f, 0.5f, 1.1f, 1.4f, 6, 0.5f, 1.0f, 1.2f, 1.5f, 8, 0.3f, 1.5f, 1.3f, 1.6f}));
  // A model has one shape and one spreading function for the whole, where a scatter diagram has
  // one for each cell.
  EXPECT_EQ(s->spc, (std::vector<std::string>{"PDPM1"}));
  EXPECT_EQ(s->spr, (std::vector<std::string>{"NONE"}));
  EXPECT_TRUE(s->hs.empty());
  EXPECT_EQ(hostNames(), (std::vector<std::string>{"NS1"}));
  expectDefaultShapesExist();

  ASSERT_EQ(create("NS2", "Log Normal"), 0);
  ASSERT_EQ(load("NS2"), 0);
  EXPECT_EQ(text("TzDis"), "Log Normal");
  EXPECT_EQ(reals("Gamma"), (std::vector<float>{1.4f, 1.5f, 1.6f}));
  EXPECT_EQ(integer("NHs"), 11);
  EXPECT_EQ(texts("SetAppState", 18), (std::vector<std::string>{"NordS", "InpProb", "InpOccu"}));
  hostNames().clear();
  const int before = row("WST.NAM", "NS2");
  setSpreading("NS2", {"SPX"});
  putInt("NTz", 12);
  ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
  const auto c = stored("NS2");
  ASSERT_TRUE(c);
  // Changing NTz does not change the size of the stored arrays, so the row is kept, and with it
  // the spreading function. The distribution must survive as 1 from the loaded dialog.
  EXPECT_EQ(c->iarec, before);
  EXPECT_EQ(c->par[5], 12.0f);
  EXPECT_EQ(c->par[6], 1.0f);
  EXPECT_EQ(std::vector<float>(c->par.begin(), c->par.begin() + 3), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(c->spr, (std::vector<std::string>{"SPX"}));
  EXPECT_TRUE(hostNames().empty()) << "CHANGE of a model tells no host";
}

TEST_F(NordenstromTest, TzClassesOutsideTheRangeAndRaggedColumnsAreRefused) {
  // 1 and 26 lie just outside the range on either side, and 25 below shows that the upper limit
  // itself is accepted.
  for (int nTz : {1, 26}) {
    SCOPED_TRACE(nTz);
    EXPECT_EQ(create("BAD", nullptr, nTz), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find("Number of Tz " + std::to_string(nTz) + " is outside the range 2 ... 25. The"),
              std::string::npos)
        << shown;
    EXPECT_EQ(row("WST.NAM", "BAD"), -1);
  }
  EXPECT_EQ(create("OK", nullptr, 25), 0);
  ZbAiClear();
  EXPECT_EQ(call(MOCCRE, "Cre+WSt+Upd"), 0);
  putText("Name", "RAG");
  putText("Type", "Nordenstrom");
  putWeather();
  putReals("H0", {0.5f, 1.0f});
  EXPECT_EQ(call(MOCCRE, "Cre+WSt+Nor+Acc"), 1);
  EXPECT_NE(messages().find("unequal lengths"), std::string::npos);
  EXPECT_EQ(row("WST.NAM", "RAG"), -1);
}

class AllParamTest : public MocwstTest {
 protected:
  int create(const char* name, int cells, const char* action = "Cre+WSt+APS+Acc") {
    ZbAiClear();
    putText("Name", name);
    putText("Type", "All Param Scatter");
    putText("SpcTyp", "Ochi Hubble");
    putText("InpSpc", "Probability");
    put(cells);
    return call(MOCCRE, action);
  }
  // Each column starts at a value of its own, so a column stored in the wrong place shows up in
  // the comparisons. The probabilities are equal shares of 1.
  void put(int cells) {
    putReals("PHss", seq(cells, 1));
    putReals("PTps", seq(cells, 8));
    putReals("PShs", seq(cells, 1.5f));
    putReals("PHsw", seq(cells, 0.5f));
    putReals("PTpw", seq(cells, 4));
    putReals("PShw", seq(cells, 2.5f));
    putReals("AProb", std::vector<float>(static_cast<std::size_t>(cells), 1.0f / static_cast<float>(cells)));
  }
  // A function that does not exist gives an empty vector, because n stays 0 and the room for 8
  // values is cut down to n.
  static std::vector<float> funPar(const char* name) {
    const int iarec = row("FUN.NAM", name);
    std::vector<float> par(8, 0.0f);
    int n = 0;
    if (iarec >= 0) RKRA1(JGET, ids("FUN.NAM").first, iarec, ids("FUN.PAR").second, par, 8, n);
    par.resize(static_cast<std::size_t>(n));
    return par;
  }
};

TEST_F(AllParamTest, ShapeFunctionsTakeTheNextFreeNumbers) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> before;
    std::vector<std::string> expected;
  };
  // Numbering starts one above the number of Ochi-Hubble functions and skips names in use. In the
  // second case two exist, so it starts at 3, and PDOH4 is passed over although its function has
  // another type, giving 3, 5, 6.
  const Case cases[] = {
      {{{"PDOH1", "WAV-SHA-OCHIHUBB"}, {"PDOH2", "WAV-SHA-OCHIHUBB"}}, {"PDOH3", "PDOH4", "PDOH5"}},
      {{{"PDOH1", "WAV-SHA-OCHIHUBB"}, {"PDOH2", "WAV-SHA-OCHIHUBB"}, {"PDOH4", "WAV-SPR-USER"}},
       {"PDOH3", "PDOH5", "PDOH6"}},
      {{}, {"PDOH1", "PDOH2", "PDOH3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected[0] + c.expected[2]);
    for (auto [name, type] : c.before) addFunction(name, type);
    ASSERT_EQ(create("AP", 3), 0);
    const auto s = stored("AP");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->type, "ALL-PARAM-SCATTER");
    EXPECT_EQ(s->asp, "Ochi Hubble");
    EXPECT_EQ(s->spc, c.expected);
    for (std::size_t i = 0; i < 3; ++i) {
      // The digits after "PDOH" are also the first parameter of the function. After it come PShs,
      // PHsw, PTpw and PShw of the cell, whose columns start at 1.5, 0.5, 4 and 2.5. PHss and PTps
      // go into the diagram's own row instead.
      const float number = std::stof(c.expected[i].substr(4));
      const float fi = static_cast<float>(i);
      EXPECT_EQ(funPar(c.expected[i].c_str()), (std::vector<float>{number, 1.5f + fi, 0.5f + fi, 4 + fi, 2.5f + fi}));
    }
    EXPECT_EQ(s->hs, seq(3, 1));
    EXPECT_EQ(s->tz, seq(3, 8));
    // Fresh model for the next case.
    for (const std::string& name : names("FUN.NAM", "WAV-SHA-OCHIHUBB", 8)) DEDYRD(ids("FUN.NAM").first, row("FUN.NAM", name));
    // In the second case PDOH4 is a spreading function, so the loop over the Ochi-Hubble names
    // does not reach it. In the first case that loop has already deleted it, hence the test for
    // the row.
    if (row("FUN.NAM", "PDOH4") >= 0) DEDYRD(ids("FUN.NAM").first, row("FUN.NAM", "PDOH4"));
    DEDYRD(ids("WST.NAM").first, row("WST.NAM", "AP"));
  }
}

TEST_F(AllParamTest, AShapeFunctionDeletedElsewhereIsReportedWhenShown) {
  ASSERT_EQ(create("AP", 2), 0);
  DEDYRD(ids("FUN.NAM").first, row("FUN.NAM", "PDOH2"));
  messages();
  ASSERT_EQ(load("AP"), 0);
  EXPECT_NE(messages().find("The shape function PDOH2 of the diagram does not exist"), std::string::npos);
  // The load still succeeds: the cell without its function is shown with 0, so the columns keep
  // their common length and the other cell its values.
  EXPECT_EQ(reals("PShs"), (std::vector<float>{1.5f, 0.0f}));
  // Accepting again gives the cell a new function.
  ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
  const auto s = stored("AP");
  EXPECT_EQ(s->spc[0], "PDOH1");
  EXPECT_GE(row("FUN.NAM", s->spc[1]), 0);
}

TEST_F(AllParamTest, ChangeKeepsOrRenumbersTheShapeFunctions) {
  ASSERT_EQ(create("AP", 3), 0);
  ASSERT_EQ(load("AP"), 0);
  EXPECT_EQ(reals("PShw"), seq(3, 2.5f));
  EXPECT_EQ(texts("SetAppState", 18), (std::vector<std::string>{"AllParScat", "InpProb"}));
  putReals("PHsw", {9, 9, 9});
  ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
  auto s = stored("AP");
  EXPECT_EQ(s->spc, (std::vector<std::string>{"PDOH1", "PDOH2", "PDOH3"}));
  // With the same count the functions are rewritten under their old names. PDOH2 belongs to the
  // second cell, so it holds 2, then 2.5, the new 9, then 5 and 3.5.
  EXPECT_EQ(funPar("PDOH2"), (std::vector<float>{2, 2.5f, 9, 5, 3.5f}));
  // Another count: the old functions go, the new ones are numbered after
  // the Ochi-Hubble functions that remain.
  addFunction("PDOH7", "WAV-SHA-OCHIHUBB");
  ZbAiClear();
  ASSERT_EQ(load("AP"), 0);
  put(2);
  ASSERT_EQ(call(MOCCRE, "Cha+WSt+Acc"), 0);
  s = stored("AP");
  // Once the three old functions are gone, PDOH7 is the only Ochi-Hubble function left. The count
  // of 1 makes the numbering start at 2, so neither the freed PDOH1 nor a number above 7 is taken.
  EXPECT_EQ(s->spc, (std::vector<std::string>{"PDOH2", "PDOH3"}));
  EXPECT_EQ(row("FUN.NAM", "PDOH1"), -1);
  EXPECT_EQ(funPar("PDOH2")[0], 2.0f);
  EXPECT_EQ(rowsNamed("AP"), 1);
}

}  // namespace
}  // namespace liskavor
