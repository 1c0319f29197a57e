// The selection lists and their small helpers: what each list holds, the
// order of the user S-N curves, the group that the settings choose, the
// deterministic directions and the switch.
#include <cmath>
#include <numbers>

#include "database/rktab.h"
#include "environment/commands/tests/command_fixture.h"

namespace liskavor {
namespace {

using Names = std::vector<std::string>;

// Runs the fill action of a list and reads back the entries it left in the dialog field of the
// same name.
class MolistTest : public CommandTest {
 protected:
  Names fill(const char* ident, std::size_t width = 16) {
    // The check does not stop the test, as a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(call(MOCLST, std::string(ident) + "+Fil"), 0) << ident;
    return texts(ident, width);
  }
};

TEST_F(MolistTest, EachListHoldsItsTablesRowsOfItsTypes) {
  // Rows are added out of alphabetical order, so the expected order must come from the lists.
  addFunction("SPR-B", "WAV-SPR-USER");
  addFunction("SPR-A", "WAV-SPR-COS");
  addFunction("JS10", "WAV-SPC-JONSWAP");
  addFunction("JS9", "WAV-SPC-JONSWAP");
  addFunction("EQS1", "EQU-SPC-USER");
  addFunction("EQD1", "EQU-DMP-USER");
  // This type belongs to none of the lists below, and its name must not turn up in them.
  addFunction("RSP1", "RES-SPC-QUADR");
  addStatistics("SCAT1", "SCATTER");
  addStatistics("ISSC1", "ISSC-SCATTER");
  addStatistics("NORD", "NORDENSTROM");
  struct Case {
    const char* ident;
    Names names;
  };
  // WaveStat takes the statistics of all three types, whereas WaveScat leaves out the ISSC
  // diagram. As plain text JS10 would come before JS9.
  const std::vector<Case> cases = {
      {"WaveSpr", {"SPR-A", "SPR-B"}},
      {"WaveSprN", {"NONE", "SPR-A", "SPR-B"}},
      {"WaveStat", {"ISSC1", "NORD", "SCAT1"}},
      {"WaveScat", {"SCAT1"}},
      // Spectra in the order of their trailing numbers.
      {"WaveSpec", {"JS9", "JS10"}},
      {"EQSpec", {"EQS1"}},
      {"EQDamp", {"EQD1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident);
    EXPECT_EQ(fill(c.ident, 8), c.names);
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(MolistTest, EmptyTablesGiveEmptyListsWithoutAMessage) {
  struct Case {
    const char* ident;
    Names names;
  };
  // WaveSprN starts with its fixed NONE entry even when there is no spreading function to follow
  // it.
  for (const Case& c : {Case{"WaveSpr", {}}, Case{"WaveSprN", {"NONE"}}, Case{"WaveStat", {}}, Case{"SNCuser", {}},
                        Case{"WaveSpec", {}}, Case{"WaveDirec", {}}, Case{"WaveDirD", {}}}) {
    SCOPED_TRACE(c.ident);
    EXPECT_EQ(fill(c.ident), c.names);
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(MolistTest, UserCurvesComeByGroupUntilAStochasticCurveSortsThem) {
  addCurve("ZED", "USER");
  addCurve("ALPHA", "USER");
  addCurve("BETA", "LOGA");
  addCurve("ABS-LIB", "LIBRARY-ABS");
  // Without a stochastic curve the USER curves come first and the LOGA curves after them, each
  // group in alphabetical order. The library curve is left out.
  EXPECT_EQ(fill("SNCuser"), (Names{"ALPHA", "ZED", "BETA"}));
  addCurve("CAPPA", "STOCHASTIC");
  // One stochastic curve changes the order of the whole list: it is now alphabetical across the
  // types.
  EXPECT_EQ(fill("SNCuser"), (Names{"ALPHA", "BETA", "CAPPA", "ZED"}));
}

TEST_F(MolistTest, CurveGroupsFollowTheirIdentsAndTheSettings) {
  // There is one curve for each library type and one user curve, so a list that picks up a wrong
  // type shows a wrong name at once.
  addCurve("K1", "LIBRARY-KELOLD");
  addCurve("T1", "LIBRARY-KELTN61.4-2010");
  addCurve("F1", "LIBRARY-KELFRM512-2010");
  addCurve("A1", "LIBRARY-ABS");
  addCurve("N1", "LIBRARY-NORSOK");
  addCurve("P1", "LIBRARY-API");
  addCurve("D1", "LIBRARY-DOE");
  addCurve("H1", "LIBRARY-HSE");
  addCurve("S1", "LIBRARY-NS");
  addCurve("U1", "USER");
  const Names all = {"A1", "D1", "F1", "H1", "K1", "N1", "P1", "S1", "T1", "U1"};
  struct Group {
    const char* ident;
    Names names;
  };
  for (const Group& g : {Group{"SNCrvABS", {"A1"}}, Group{"SNCrvAPI", {"P1"}}, Group{"SNCrvKELOld", {"K1"}},
                         Group{"SNCrvKEL2010M512", {"F1"}}, Group{"SNCrvKEL2010N614", {"T1"}},
                         Group{"SNCrvDOE", {"D1"}}, Group{"SNCrvHSE", {"H1"}}, Group{"SNCrvNO", {"N1"}},
                         Group{"SNCrvNS", {"S1"}}, Group{"SNCrvAll", all}, Group{"SNCurve", all}}) {
    SCOPED_TRACE(g.ident);
    EXPECT_EQ(fill(g.ident), g.names);
  }
  // SNCurveNew is a curve group too, though its ident lacks "SNCrv": its
  // fill is not refused.
  struct Case {
    const char* society;
    const char* group;
    Names names;
  };
  // In this order: an unknown society keeps the group of the call before.
  const std::vector<Case> cases = {
      {"KEL", "Older", {"K1"}},        {" ", " ", {"K1"}},
      {"KEL", "TN-61.4-2010", {"T1"}}, {"KEL", "FR-M512-2010", {"F1"}},
      {"ABS", "FR-M512-2010", {"A1"}}, {"QQ", "Older", {"A1"}},
      {"ALL", "Older", all},           {"User", "Older", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.society) + " " + c.group);
    RACHTC("SN CURVE SOCIETY", c.society);
    RACHTC("SN CURVE GROUP", c.group);
    ZbAiClear();
    EXPECT_EQ(fill("SNCurveNew"), c.names);
  }
}

// There is no earlier choice to fall back on, so the list is empty. This holds as long as the
// choice kept by another test does not survive into this one.
TEST_F(MolistTest, UnknownSocietyAtTheFirstCallGivesNoCurves) {
  addCurve("K1", "LIBRARY-KELOLD");
  RACHTC("SN CURVE SOCIETY", "QQ");
  EXPECT_EQ(fill("SNCurveNew"), Names{});
}

// A model whose common directory also holds a table of deterministic wave
// directions (integer key, angle in radians).
class DeterministicDirectionTest : public MolistTest {
 protected:
  void defineTables() override {
    MolistTest::defineTables();
    int idtab = 0;
    RKTAB(idtab, FixedText<16>("DWD").view(), JINIT, FixedText<72>("Deterministic wave directions").view());
    int idfld = 0;
    int iktab = 0;
    RKFLD(idfld, FixedText<16>("DWD.DIR").view(), JIKEY, iktab, 1000, JNONE, JNONE,
          FixedText<72>("Direction number").view());
    // The angle is not a key, so iktab changes from 0 to JNONE, and idfld goes back to 0 for the
    // second field.
    iktab = JNONE;
    idfld = 0;
    RKFLD(idfld, FixedText<16>("DWD.ANG").view(), JRVAR, iktab, JNONE, JNONE, JNONE,
          FixedText<72>("Direction angle").view());
  }

  // The number is a plain key without relation to the angle, which is stored in radians.
  void addDirection(int number, double degrees) {
    const auto [dwd, dir] = ids("DWD.DIR");
    int iarec = -1, status = 0;
    RKRECN(dwd, iarec, status);
    ASSERT_EQ(status, 0);
    RKIV1(JPUT, dwd, iarec, dir, number);
    float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
    RKRV1(JPUT, dwd, iarec, ids("DWD.ANG").second, radians);
  }
};

TEST_F(DeterministicDirectionTest, DirectionsComeInHundredthsOfADegree) {
  struct Case {
    int number;
    double degrees;
    float shown;
  };
  // Rounding does not wrap the angle: 359.996 is shown as 360 and not as 0. The third decimal
  // decides, so 90.004 falls to 90 and 12.345678 rises to 12.35.
  const std::vector<Case> cases = {
      {1, 359.996, 360.0f}, {2, 0.0004, 0.0f}, {3, -45.0, -45.0f}, {4, 90.004, 90.0f}, {5, 12.345678, 12.35f},
  };
  // An assertion inside addDirection ends just that function; this wrapper makes the test stop as
  // well.
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(addDirection(c.number, c.degrees));
  // The comma makes the fill run before the values are read. The texts it returns are dropped.
  const std::vector<float> shown = (fill("WaveDirD"), reals("WaveDirD"));
  ASSERT_EQ(shown.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_NEAR(shown[i], cases[i].shown, 1e-4) << cases[i].degrees;

  std::vector<float> two(2);
  int count = -1, overflow = -1;
  // With room for two of the five directions, two are returned and the other three are counted as
  // overflow.
  MODWDA(2, count, two, overflow);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(overflow, 3);
  EXPECT_NEAR(two[1], 0.0f, 1e-6);
}

TEST(MosnswTest, SwitchIsOnUntilSetOff) {
  // The switch outlives a single test, so it is reset before the first read and again at the end.
  mocmdReset();
  int value = -1;
  MOSNSW("GET", value);
  EXPECT_EQ(value, 1);
  value = 0;
  MOSNSW("SET", value);
  MOSNSW("GET", value);
  EXPECT_EQ(value, 0);
  // A value of 7 is put in, but the switch reads back as 1.
  value = 7;
  MOSNSW("PUT", value);
  MOSNSW("GET", value);
  EXPECT_EQ(value, 1);
  mocmdReset();
}

TEST(MotxixTest, FindsTheFirstEqualText) {
  const std::vector<std::string_view> texts = {"JONSWAP ", "PM", "JONSWAP", "ISSC"};
  struct Case {
    const char* text;
    int count;
    int position;
  };
  // Positions count from 1, and -1 means not found. Trailing blanks do not matter, so JONSWAP
  // matches the padded first entry and not the third. The count limits the search: ISSC is fourth
  // and is missed with a count of 3, and a count of 0 or below finds nothing.
  for (const Case& c : {Case{"JONSWAP", 4, 1}, Case{"PM   ", 4, 2}, Case{"ISSC", 3, -1}, Case{"ISSC", 4, 4},
                        Case{"GAMMA", 4, -1}, Case{"PM", 0, -1}, Case{"PM", -2, -1}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MOTXIX(c.text, texts, c.count), c.position);
  }
}

}  // namespace
}  // namespace liskavor
