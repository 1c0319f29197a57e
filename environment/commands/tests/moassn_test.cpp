// The ASSIGN workers of the wave environment: probabilities and
// statistics of wave directions, spectrum shapes and spreading functions
// of scatter-diagram cells.
#include <cmath>

#include "environment/commands/tests/wst_fixture.h"

namespace liskavor {
namespace {

// Runs the "Ass+..." actions of MOCASS and checks the rows they leave in the model file. A test
// fills the dialog buffer, calls an accept action, then reads the stored row directly or clears
// the buffer and lets an update action fill it again. SetUp gives each test three wave directions;
// scatter diagrams are created by the tests that need them. Shapes become rows of the FUN table,
// and the cells of a diagram refer to those rows by name, so the helpers look at both sides.
class MoassnTest : public WstTest {
 protected:
  void SetUp() override {
    WstTest::SetUp();
    // Wave directions as a data file would give them: 0, 30 and -45.5
    // degrees.
    for (float degrees : {0.0f, 30.0f, -45.5f}) addDirection(degrees);
  }
  // The row is found later by an integer key, so the key is built here the way the tests expect
  // it: hundredths of a degree, shifted by 360 degrees. 30 becomes 39000, 0 becomes 36000 and
  // -45.5 becomes 31450. The angle is kept beside it in radians.
  static void addDirection(float degrees) {
    const auto [fwd, dir] = ids("FWD.DIR");
    const int sizes[] = {0, 0};
    const int fields[] = {ids("FWD.OMG").second, ids("FWD.RES").second};
    int iarec = -1, status = 0;
    RKRECV(fwd, 2, sizes, fields, iarec, status);
    // A failed assertion leaves this helper but not SetUp, whose loop then goes on to the next
    // direction.
    ASSERT_EQ(status, 0);
    // The shift keeps negative directions down to -360 from giving a negative key. Rounding, not
    // truncating, guards against a product that falls just below a whole number.
    int key = static_cast<int>(std::lround((degrees + 360.0) * 100.0));
    RKIV1(JPUT, fwd, iarec, dir, key);
    float angle = static_cast<float>(degrees * 3.14159265358979 / 180.0);
    RKRV1(JPUT, fwd, iarec, ids("FWD.ANG").second, angle);
    float prb = 0.0f;
    RKRV1(JPUT, fwd, iarec, ids("FWD.PRB").second, prb);
    // The eight letters fill the field exactly; the statistics test expects this text to show as
    // no value in the dialog.
    FixedText<8> sta("UNDEFINE");
    int nchr = 8;
    RKCV1(JPUT, fwd, iarec, ids("FWD.STA").second, sta.span(), nchr);
  }
  static int directionRow(int key) {
    const auto [fwd, dir] = ids("FWD.DIR");
    int position = 0, iarec = -1;
    RKKEYI(fwd, dir, key, position, iarec);
    return iarec;
  }
  static float probability(int key) {
    // No test stores -1, so a read that leaves p untouched cannot pass for a stored probability.
    float p = -1.0f;
    RKRV1(JGET, ids("FWD.DIR").first, directionRow(key), ids("FWD.PRB").second, p);
    return p;
  }
  static std::string statistics(int key) {
    return fieldText(ids("FWD.DIR").first, directionRow(key), "FWD.STA", 8);
  }
  // Goes through the dialog as a user would: the update sets the defaults, the given values
  // replace them, and the accept does the work. The accept's status is returned, so callers can
  // also test refusals.
  int assignShape(const char* name, const char* shape, std::vector<float> jonswap = {3.3f, 0.07f, 0.09f},
                  std::vector<float> gamma = {5.0f, 4.0f}, std::optional<std::array<float, 4>> part = std::nullopt) {
    // An empty list stands for the default Jonswap values; the General Gamma calls pass {} just to
    // reach the next argument.
    if (jonswap.empty()) jonswap = {3.3f, 0.07f, 0.09f};
    ZbAiClear();
    EXPECT_EQ(call(MOCASS, "Ass+WSS+Upd"), 0);
    putText("StaNam", name);
    putText("SpcTyp", shape);
    putReal("Gamma", jonswap[0]);
    putReal("SigmaA", jonswap[1]);
    putReal("SigmaB", jonswap[2]);
    putReal("LFac", gamma[0]);
    putReal("NFac", gamma[1]);
    // Without bounds SeaSta stays as the update left it, which is "All".
    if (part) {
      putText("SeaSta", "Part");
      putReal("LowHs", (*part)[0]);
      putReal("UppHs", (*part)[1]);
      putReal("LowTz", (*part)[2]);
      putReal("UppTz", (*part)[3]);
    }
    return call(MOCASS, "Ass+WSS+Acc");
  }
  // Gives the parameters at their stored length. A function that does not exist gives an empty
  // list, because n stays 0.
  static std::vector<float> funPar(const char* name) {
    const int iarec = row("FUN.NAM", name);
    std::vector<float> par(8, 0.0f);
    int n = 0;
    if (iarec >= 0) RKRA1(JGET, ids("FUN.NAM").first, iarec, ids("FUN.PAR").second, par, 8, n);
    par.resize(static_cast<std::size_t>(n));
    return par;
  }
  static std::string funType(const char* name) {
    return fieldText(ids("FUN.NAM").first, row("FUN.NAM", name), "FUN.TYP", 16);
  }
};

TEST_F(MoassnTest, DirectionProbabilityIsStoredPerDirection) {
  struct Case {
    float degrees;
    int key;
    float prob;
  };
  // These probabilities and directions are exact in binary, so comparing floats for equality is
  // sound here.
  const Case cases[] = {{30.0f, 39000, 0.25f}, {-45.5f, 31450, 0.5f}, {0.0f, 36000, 0.125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ZbAiClear();
    putReal("WavDir", c.degrees);
    putReal("Prob", c.prob);
    ASSERT_EQ(call(MOCASS, "Ass+WDP+Acc"), 0);
    EXPECT_EQ(probability(c.key), c.prob);
    // Clearing first makes sure that the probability shown comes from the stored row and not from
    // the value just typed.
    ZbAiClear();
    putReal("WavDir", c.degrees);
    ASSERT_EQ(call(MOCASS, "Ass+WDP+Dir+Upd"), 0);
    EXPECT_EQ(real("Prob"), c.prob);
  }
  // A direction no row has is passed over.
  ZbAiClear();
  // 31 degrees would have the key 39100, which SetUp never made. The accept still succeeds,
  // without a message.
  putReal("WavDir", 31.0f);
  putReal("Prob", 0.9f);
  EXPECT_EQ(call(MOCASS, "Ass+WDP+Acc"), 0);
  EXPECT_EQ(messages(), "");
  ZbAiClear();
  ASSERT_EQ(call(MOCASS, "Ass+WDP+Dir+Fil"), 0);
  // The list is ascending, although the rows were added in the order 0, 30, -45.5.
  EXPECT_EQ(reals("WavDir"), (std::vector<float>{-45.5f, 0.0f, 30.0f}));
  // MOCASS passes the code on by its middle part, so the refusal of the unknown ending names the
  // worker.
  EXPECT_EQ(call(MOCASS, "Ass+WDP+Xyz"), 1);
  EXPECT_NE(messages().find("Callback to S/R MOAWDP is illegal"), std::string::npos);
}

TEST_F(MoassnTest, DirectionStatisticsAreStoredAsChosenAndShown) {
  ZbAiClear();
  putReal("WavDir", 30.0f);
  ASSERT_EQ(call(MOCASS, "Ass+WSt+Dir+Upd"), 0);
  EXPECT_TRUE(undefinedMark("StaNam")) << "UNDEFINE shows as no value";
  // The buffer is not cleared here, so the accept still finds the 30 degrees put in above.
  putText("StaNam", "KEL-NA");
  ASSERT_EQ(call(MOCASS, "Ass+WSt+Acc"), 0);
  EXPECT_EQ(statistics(39000), "KEL-NA");
  // The row of another direction must stay as SetUp made it.
  EXPECT_EQ(statistics(36000), "UNDEFINE");
  // An unchecked name is stored; the readers report it.
  ZbAiClear();
  putReal("WavDir", 0.0f);
  putText("StaNam", "GONE");
  ASSERT_EQ(call(MOCASS, "Ass+WSt+Acc"), 0);
  EXPECT_EQ(statistics(36000), "GONE");
  ZbAiClear();
  putReal("WavDir", 0.0f);
  ASSERT_EQ(call(MOCASS, "Ass+WSt+Dir+Upd"), 0);
  EXPECT_EQ(text("StaNam"), "GONE");
}

TEST_F(MoassnTest, SpectrumShapesAreSharedByTheirParameters) {
  ASSERT_EQ(createScatter("S1", {1, 2}, {5, 6}, {0.5f, 0.5f}), 0);
  ASSERT_EQ(createScatter("S2", {1, 2}, {5, 6}, {0.5f, 0.5f}), 0);
  ZbAiClear();
  ASSERT_EQ(call(MOCASS, "Ass+WSS+Upd"), 0);
  EXPECT_EQ(text("SpcTyp"), "Pierson Moskowitz");
  EXPECT_EQ(text("SeaSta"), "All");
  EXPECT_EQ(real("Gamma"), 3.3f);
  EXPECT_EQ(real("NFac"), 4.0f);

  ASSERT_EQ(assignShape("S1", "Jonswap"), 0);
  ASSERT_EQ(assignShape("S2", "Jonswap"), 0);
  // Two diagrams with equal parameters lead to a single function row, which both refer to.
  EXPECT_EQ(names("FUN.NAM", "WAV-SHA-JONSWAP", 8), (std::vector<std::string>{"PDJO1"}));
  // The first parameter repeats the number in the name; gamma, SigmaA and SigmaB follow it.
  EXPECT_EQ(funPar("PDJO1"), (std::vector<float>{1, 3.3f, 0.07f, 0.09f}));
  EXPECT_EQ(stored("S1")->spc, (std::vector<std::string>{"PDJO1", "PDJO1"}));
  EXPECT_EQ(stored("S2")->spc, (std::vector<std::string>{"PDJO1", "PDJO1"}));
  // A parameter 0.0001 away is another shape.
  ASSERT_EQ(assignShape("S2", "Jonswap", {3.3f, 0.07f, 0.0901f}), 0);
  EXPECT_EQ(stored("S2")->spc, (std::vector<std::string>{"PDJO2", "PDJO2"}));
  // The next number skips a name that another function holds.
  addFunction("PDJO3", "WAV-SPR-COS");
  // PDJO1 and PDJO2 are Jonswap rows and PDJO3 is taken by a spreading function, so this third
  // shape must get number 4, in its name and in its first parameter.
  ASSERT_EQ(assignShape("S1", "Jonswap", {2.0f, 0.07f, 0.09f}), 0);
  EXPECT_EQ(stored("S1")->spc, (std::vector<std::string>{"PDJO4", "PDJO4"}));
  EXPECT_EQ(funPar("PDJO4"), (std::vector<float>{4, 2.0f, 0.07f, 0.09f}));
  EXPECT_EQ(funType("PDJO3"), "WAV-SPR-COS");

  ASSERT_EQ(assignShape("S1", "General Gamma", {}, {5.0f, 4.0f}), 0);
  ASSERT_EQ(assignShape("S2", "General Gamma", {}, {5.0f, 4.0f}), 0);
  // An abbreviation in lower case is enough to choose General Gamma. The changed first value, 6
  // instead of 5, makes a second row, while S1 keeps PDGM1.
  ASSERT_EQ(assignShape("S2", "gen", {}, {6.0f, 4.0f}), 0);
  EXPECT_EQ(funPar("PDGM1"), (std::vector<float>{1, 5, 4}));
  EXPECT_EQ(funPar("PDGM2"), (std::vector<float>{2, 6, 4}));
  EXPECT_EQ(funType("PDGM2"), "WAV-SHA-GAMMA");
  EXPECT_EQ(stored("S1")->spc, (std::vector<std::string>{"PDGM1", "PDGM1"}));

  ASSERT_EQ(assignShape("S1", "Pierson Moskowitz"), 0);
  EXPECT_EQ(stored("S1")->spc, (std::vector<std::string>{"PDPM1", "PDPM1"}));
}

TEST_F(MoassnTest, GammaTwoAfterTheDefaultJonswapIsTheSecondRow) {
  // The second Jonswap row is PDJO2 when that name is free, and PDJO3 when a user's spreading
  // function already holds it.
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    ASSERT_EQ(createScatter("J", {1}, {5}, {1}), 0);
    if (taken) addFunction("PDJO2", "WAV-SPR-USER");
    ASSERT_EQ(assignShape("J", "Jonswap"), 0);
    ASSERT_EQ(assignShape("J", "Jonswap", {2.0f, 0.07f, 0.09f}), 0);
    EXPECT_EQ(stored("J")->spc, (std::vector<std::string>{taken ? "PDJO3" : "PDJO2"}));
    // Both passes share one model file, so the functions and then the diagram are deleted before
    // the numbering starts again. PDJO3 does not exist after the first pass, hence the test for a
    // row.
    for (const char* n : {"PDJO1", "PDJO2", "PDJO3"})
      if (row("FUN.NAM", n) >= 0) DEDYRD(ids("FUN.NAM").first, row("FUN.NAM", n));
    DEDYRD(ids("WST.NAM").first, row("WST.NAM", "J"));
  }
}

TEST_F(MoassnTest, AFifthDigitIsRefused) {
  ASSERT_EQ(createScatter("S1", {1}, {5}, {1}), 0);
  // The highest number in use is 9999, so a new shape would need 10000. That name would have nine
  // characters, while function names are read here as eight.
  addFunction("PDJO9999", "WAV-SHA-JONSWAP", {9999, 1, 0.07f, 0.09f});
  EXPECT_EQ(assignShape("S1", "Jonswap"), 1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("The next function name PDJO10000 has more than four digits;"), std::string::npos) << shown;
  // The refusal comes before anything is changed: the cell keeps the shape it was created with,
  // and no function row is added.
  EXPECT_EQ(stored("S1")->spc, (std::vector<std::string>{"PDPM1"}));
  EXPECT_EQ(names("FUN.NAM", "WAV-SHA-JONSWAP", 8), (std::vector<std::string>{"PDJO9999"}));
  // The same parameters find the existing row.
  EXPECT_EQ(assignShape("S1", "Jonswap", {1, 0.07f, 0.09f}), 0);
  EXPECT_EQ(stored("S1")->spc, (std::vector<std::string>{"PDJO9999"}));
}

TEST_F(MoassnTest, PartTakesTheCellsInsideTheBoundsIncluded) {
  // With Hs from 1.5 to 1.5 and Tz from 5 to 6, the second and third cells lie on the bounds and
  // are taken. The first has too low an Hs, the fourth too long a Tz and the fifth too high an Hs.
  ASSERT_EQ(createScatter("P", {1.0f, 1.5f, 1.5f, 1.5f, 2.0f}, {4, 5, 6, 7, 6}, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}), 0);
  ASSERT_EQ(assignShape("P", "Jonswap", {3.3f, 0.07f, 0.09f}, {5, 4}, std::array<float, 4>{1.5f, 1.5f, 5.0f, 6.0f}),
            0);
  EXPECT_EQ(stored("P")->spc, (std::vector<std::string>{"PDPM1", "PDJO1", "PDJO1", "PDPM1", "PDPM1"}));
}

TEST_F(MoassnTest, ShapesOfTheWrongKindAreRefused) {
  ASSERT_EQ(createScatter("SC", {1}, {5}, {1}), 0);
  ASSERT_EQ(createScatter("IS", {1}, {5}, {1}, true), 0);
  ZbAiClear();
  // The all-parameter scatter is made through the create dialog, with one value in each list, so
  // it has a single cell.
  putText("Name", "AP");
  putText("Type", "All Param Scatter");
  putText("SpcTyp", "Ochi Hubble");
  putText("InpSpc", "Probability");
  for (const char* ident : {"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw"}) putReals(ident, {1});
  putReals("AProb", {1});
  ASSERT_EQ(call(MOCCRE, "Cre+WSt+APS+Acc"), 0);
  // Drops what the creation may have shown, so that each case reads its own messages.
  messages();
  struct Case {
    const char* name;
    const char* shape;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"SC", "ISSC", {"Wave statistics SC is not of type ISSC-SCATTER. Assign wave", "spectrum."}},
      {"IS", "Jonswap", {"Wave statistics IS is of type ISSC-SCATTER and can not be assiged to", "Jonswap spectrum."}},
      {"IS", "Pierson", {"can not be assiged to", "Pierson Moskowitz spectrum."}},
      {"AP", "General Gamma", {"is of type ALL-PARAM-SCATTER,", "hence a spectrum shape cannot be assigned."}},
      {"GONE", "ISSC", {"does not exist", "It may have been deleted by another command"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + c.shape);
    // Empty for GONE, which has no cells to compare; for the others the shapes must survive the
    // refusal.
    const auto before = stored(c.name);
    EXPECT_EQ(assignShape(c.name, c.shape), 1);
    const std::string shown = messages();
    for (const char* line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << shown;
    if (before) {
      EXPECT_EQ(stored(c.name)->spc, before->spc);
    }
  }
  // The refused General Gamma must not leave an unused function row behind.
  EXPECT_EQ(row("FUN.NAM", "PDGM1"), -1);
  EXPECT_EQ(assignShape("IS", "ISSC"), 0);
  // The ISSC shape has one fixed name without a number.
  EXPECT_EQ(stored("IS")->spc, (std::vector<std::string>{"PDIS"}));
}

TEST_F(MoassnTest, SpreadingIsShownByItsFirstCellAndAssignedToAllOrPart) {
  ASSERT_EQ(createScatter("W", {1, 2, 3}, {5, 6, 7}, {0.2f, 0.3f, 0.5f}), 0);
  addFunction("COS4", "WAV-SPR-COS", {4});
  ZbAiClear();
  ASSERT_EQ(call(MOCASS, "Ass+WSF+Spr+Fil"), 0);
  // NONE is offered beside the stored functions, so that a spreading can also be taken away.
  EXPECT_EQ(texts("SprNam", 8), (std::vector<std::string>{"COS4", "NONE"}));
  ASSERT_EQ(call(MOCASS, "Ass+WSF+Sta+Fil"), 0);
  EXPECT_EQ(texts("StaNam", 8), (std::vector<std::string>{"KEL-NA", "KEL-WW", "W"}));

  const auto assign = [&](const char* spreading, std::optional<std::array<float, 4>> part) {
    ZbAiClear();
    putText("StaNam", "W");
    putText("SprNam", spreading);
    putText("SeaSta", part ? "Part" : "All");
    if (part) {
      putReal("LowHs", (*part)[0]);
      putReal("UppHs", (*part)[1]);
      putReal("LowTz", (*part)[2]);
      putReal("UppTz", (*part)[3]);
    }
    return call(MOCASS, "Ass+WSF+Acc");
  };
  ASSERT_EQ(assign("COS4", std::nullopt), 0);
  EXPECT_EQ(stored("W")->spr, (std::vector<std::string>(3, "COS4")));
  // The second cell (2, 6) is inside. The third has an Hs of 3 on the bound, but its Tz of 7 is
  // above 6.5 and it keeps COS4.
  ASSERT_EQ(assign("NONE", std::array<float, 4>{2, 3, 6, 6.5f}), 0);
  EXPECT_EQ(stored("W")->spr, (std::vector<std::string>{"COS4", "NONE", "COS4"}));
  ASSERT_EQ(assign("NONE", std::array<float, 4>{1, 1, 5, 5}), 0);
  EXPECT_EQ(stored("W")->spr, (std::vector<std::string>{"NONE", "NONE", "COS4"}));

  ZbAiClear();
  putText("StaNam", "W");
  ASSERT_EQ(call(MOCASS, "Ass+WSF+Sta+Upd"), 0);
  // The cells now differ, and the dialog shows the first one's NONE although the third still has
  // COS4.
  EXPECT_EQ(text("SprNam"), "NONE");
  ASSERT_EQ(assign("COS4", std::nullopt), 0);
  ZbAiClear();
  putText("StaNam", "W");
  ASSERT_EQ(call(MOCASS, "Ass+WSF+Sta+Upd"), 0);
  EXPECT_EQ(text("SprNam"), "COS4");

  ZbAiClear();
  putText("StaNam", "GONE");
  EXPECT_EQ(call(MOCASS, "Ass+WSF+Sta+Upd"), 1);
  // The blanks belong to the expected text: the name is shown padded.
  EXPECT_NE(messages().find("Wave statistics GONE         does not exist"), std::string::npos);
  EXPECT_EQ(ZbXsNewTry(), 1);
}

}  // namespace
}  // namespace liskavor
