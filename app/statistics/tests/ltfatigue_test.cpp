// Long-term fatigue: the damage of Rayleigh stress ranges summed over the
// cells and directions of the wave environment. References: the closed
// form p q^3 Gamma(2.5) / (A Tz) of a single-slope curve with m = 3, with
// q = R Hs / sqrt(2) from the short-term response of the cell's unit-Hs
// spectrum; mpmath quadrature of the damage integral for two-segment
// curves (fatigue_reference.py, run by the test); hand ratios.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/pccref.h"
#include "app/rsltc.h"
#include "app/rsfwd.h"
#include "app/statistics/crltfa.h"
#include "app/statistics/crltrs.h"
#include "app/statistics/estenv.h"
#include "app/statistics/strsea.h"
#include "app/statistics/tests/longterm_fixture.h"
#include "app/tests/sncurve_fixture.h"
#include "tests/support/reference_script.h"

namespace liskavor {
namespace {

const std::vector<float> kWide = {0.1f, 4.0f};
const double kGamma25 = 1.329340388179137;  // Gamma(2.5)

struct CellResult {
  bool found = false;
  std::string scatter;
  float probability = 0, damage = 0;
  std::vector<float> hs, tz, occurrence, partial;
};

class LongTermFatigueTest : public LongTermTest {
 protected:
  void SetUp() override {
    LongTermTest::SetUp();
    transfer("STRESS", 0.0f, 0.0f, kWide, {10.0f, 10.0f}, {0.0f, 0.0f});
  }
  static void snCurve(const std::string& name, std::array<float, 10> par, const std::string& opt1,
                      const std::string& opt2) {
    writeSnCurve(name, par, opt1, opt2);
  }
  static void singleSlope(const std::string& name, float m, float logA) {
    snCurve(name, {m, 0.0f, 0.0f, logA, m, 0.0f, 0.0f, logA, 0.0f, 0.0f}, "Aligned with first",
            "Aligned with second");
  }
  int run(const std::string& action, const std::vector<float>& dirs, const std::vector<std::string>& responses,
          const std::string& curve) {
    reals("WavDi1", dirs);
    texts("ResNam", responses);
    text("SncD", curve);
    return callback(PCCREF, action);
  }
  static CellResult cells(const std::string& name, float direction, float froude) {
    CellResult r;
    FixedText<8> scatter;
    int n = 625, st = 0;
    std::vector<float> hs(625), tz(625), occ(625), part(625);
    RSFADG(name, direction, froude, scatter.span(), r.probability, r.damage, n, hs, tz, occ, part, st);
    if (st != 0) return r;
    r.found = true;
    r.scatter = std::string(scatter.trimmed());
    r.hs.assign(hs.begin(), hs.begin() + n);
    r.tz.assign(tz.begin(), tz.begin() + n);
    r.occurrence.assign(occ.begin(), occ.begin() + n);
    r.partial.assign(part.begin(), part.begin() + n);
    return r;
  }
  static std::vector<float> totals(const std::string& name, std::string* curve = nullptr) {
    FixedText<72> text;
    FixedText<16> snc;
    std::vector<float> t(10);
    int n = 10, st = 0;
    RSFACG("GET", name, text.span(), snc.span(), n, t, st);
    if (st != 0) return {};
    if (curve != nullptr) *curve = std::string(snc.trimmed());
    t.resize(static_cast<std::size_t>(n));
    return t;
  }
  // The significant response per unit Hs and the response's Tz of the
  // transfer function in the unit-Hs spectrum of pair K of direction 1,
  // from an environment built here and dropped again.
  void pairResponse(const std::string& tf, float direction, float froude, int k, float& r, float& tz) {
    EnvWrk env;
    std::vector<char> names(8, ' ');
    std::vector<float> pr3(1);
    int st = 0;
    ESTENV(env, kEnvFatigue, 1, std::vector<float>{direction}, settingReal("TOLERANCE TZ"),
           settingReal("GRAVITY"), 1.0f, RkTexts{FText(names), 8}, pr3, st);
    ASSERT_EQ(st, 0);
    float period = 0;
    STRSEA(tf, direction, froude, 0, {}, env.dir(1).shpnam[static_cast<std::size_t>(k - 1)].view(), "NONE", " ", {},
           {}, {}, 0, period, tz, r, st);
    ASSERT_EQ(st, 0);
    messages();
  }
};

TEST_F(LongTermFatigueTest, SingleSlopeDamageFollowsTheClosedForm) {
  // Two cells of one pair (Tz 8), Hs 1 and 2, probabilities 0.3 and 0.3.
  scatter("S1", {1.0f, 2.0f}, {8.0f, 8.0f}, {0.3f, 0.3f});
  direction(0.0f, 1.0f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  float r = 0, tz = 0;
  pairResponse("STRESS", 0.0f, 0.0f, 1, r, tz);
  ASSERT_GT(r, 0.0f);
  ASSERT_EQ(run("Cre+LTF+Acc", {0.0f}, {"STRESS"}, "SN1"), 0) << messages();
  const CellResult c = cells("STRESS", 0.0f, 0.0f);
  ASSERT_TRUE(c.found);
  ASSERT_EQ(c.partial.size(), 2u);
  // D(Hs 2) / D(Hs 1) = 2^3.
  EXPECT_NEAR(c.partial[1] / c.partial[0], 8.0, 8e-6);
  for (int i = 0; i < 2; ++i) {
    const double hs = i + 1;
    const double q = static_cast<double>(r) * hs / std::sqrt(2.0);
    const double expected = 0.3 * q * q * q * kGamma25 / (1e12 * tz);
    EXPECT_NEAR(c.partial[static_cast<std::size_t>(i)], expected, expected * 2e-6) << i;
  }
  EXPECT_EQ(c.hs, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(c.tz, (std::vector<float>{8.0f, 8.0f}));  // the sea state's Tz
  EXPECT_EQ(c.occurrence, (std::vector<float>{0.3f, 0.3f}));
  EXPECT_EQ(c.scatter, "S1");
  EXPECT_FLOAT_EQ(c.damage, c.partial[0] + c.partial[1]);
  std::string curve;
  const std::vector<float> t = totals("STRESS", &curve);
  EXPECT_EQ(curve, "SN1");
  ASSERT_EQ(t.size(), 2u);  // the total, then how it was made
  EXPECT_FLOAT_EQ(t[0], c.damage);
  // The unit-Hs spectra are gone with the command.
  EXPECT_FALSE(commonFunction("#01_0001"));
}

TEST_F(LongTermFatigueTest, DirectionProbabilitiesWeightTheTotalAsTheyAre) {
  // 0.3 + 0.5: no check that they sum to 1.
  transfer("STRESS", 90.0f, 0.0f, kWide, {10.0f, 10.0f}, {0.0f, 0.0f});
  scatter("S1", {2.0f}, {8.0f}, {1.0f});
  direction(0.0f, 0.3f, "S1");
  direction(90.0f, 0.5f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  ASSERT_EQ(run("Cre+LTF+Acc", {0.0f, 90.0f}, {"STRESS"}, "SN1"), 0) << messages();
  const CellResult a = cells("STRESS", 0.0f, 0.0f), b = cells("STRESS", 90.0f, 0.0f);
  ASSERT_TRUE(a.found && b.found);
  EXPECT_FLOAT_EQ(a.probability, 0.3f);
  EXPECT_FLOAT_EQ(b.probability, 0.5f);
  const std::vector<float> t = totals("STRESS");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[0], 0.3 * a.damage + 0.5 * b.damage, 1e-6 * t[0]);
}

TEST_F(LongTermFatigueTest, TwoSegmentCurvesAgreeWithQuadrature) {
  // Hs from far below to far above the bend at 100 of a response near
  // 40 per metre of Hs.
  const std::vector<float> hs = {0.5f, 2.0f, 3.0f, 6.0f};
  scatter("S1", hs, std::vector<float>(hs.size(), 8.0f), std::vector<float>(hs.size(), 0.25f));
  direction(0.0f, 1.0f, "S1");
  const std::array<float, 10> par = {3.0f, 100.0f, 0.0f, 12.0f, 5.0f, 0.0f, 0.0f, 16.0f, 0.0f, 0.0f};
  snCurve("BI", par, "Aligned with first", "Arbitrary tail");
  snCurve("HOR", par, "Horisontal tail", "Aligned with second");
  float r = 0, tz = 0;
  pairResponse("STRESS", 0.0f, 0.0f, 1, r, tz);
  std::vector<std::string> lines;
  for (const char* kind : {"bilinear", "horizontal"})
    for (float h : hs) {
      std::string line = kind;
      const float q = r * 0.70710677f * h;
      for (float v : {q, 2.0f, 1.0f / tz, par[0], par[1], par[3], par[4], par[7]}) line += " " + referenceHex(v);
      lines.push_back(line);
    }
  const auto expected = runReferenceScript(std::string(LISKAVOR_TEST_DATA_DIR) + "/fatigue_reference.py", lines,
                                           "ltfatigue");
  ASSERT_EQ(expected.size(), lines.size()) << "python3 with mpmath is needed for the references";
  std::size_t i = 0;
  for (const char* curve : {"BI", "HOR"}) {
    SCOPED_TRACE(curve);
    ASSERT_EQ(run(i == 0 ? "Cre+LTF+Acc" : "Cha+LTF+Acc", {0.0f}, {"STRESS"}, curve), 0) << messages();
    const CellResult c = cells("STRESS", 0.0f, 0.0f);
    ASSERT_EQ(c.partial.size(), hs.size());
    for (std::size_t k = 0; k < hs.size(); ++k, ++i)
      EXPECT_NEAR(c.partial[k], 0.25 * expected[i][0], 0.25 * expected[i][0] * 4e-6) << lines[i];
  }
}

// A damage the tails give no formula for is not stored as 0, which would
// print as no damage at all: CREATE and CHANGE over such a curve are
// refused naming the curve and its tails, and store nothing.
TEST_F(LongTermFatigueTest, TailsWithoutAFormulaRefuseTheCommand) {
  scatter("S1", {1.0f, 2.0f}, {8.0f, 8.0f}, {0.5f, 0.5f});
  direction(0.0f, 1.0f, "S1");
  const std::array<float, 10> par = {3.0f, 50.0f, 0.0f, 12.0f, 5.0f, 0.0f, 0.0f, 15.0f, 0.0f, 0.0f};
  snCurve("ARB", par, "Arbitrary tail", "Arbitrary tail");
  snCurve("HORARB", par, "Horisontal tail", "Arbitrary tail");
  singleSlope("SN1", 3.0f, 12.0f);
  struct Case {
    const char* curve;
    const char* tails;
  };
  const Case cases[] = {{"ARB", "Arbitrary tail (second segment) and Arbitrary tail (third segment)."},
                        {"HORARB", "Horisontal tail (second segment) and Arbitrary tail (third segment)."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    messages();
    EXPECT_NE(run("Cre+LTF+Acc", {0.0f}, {"STRESS"}, c.curve), 0);
    const std::string m = messages();
    EXPECT_NE(m.find("S-N curve " + std::string(c.curve) + " has tail options without a fatigue damage formula:"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find(c.tails), std::string::npos) << m;
    EXPECT_TRUE(totals("STRESS").empty());
    EXPECT_FALSE(cells("STRESS", 0.0f, 0.0f).found);
  }
  // CHANGE over such a curve keeps the rows made over a good one.
  ASSERT_EQ(run("Cre+LTF+Acc", {0.0f}, {"STRESS"}, "SN1"), 0) << messages();
  const std::vector<float> before = totals("STRESS");
  ASSERT_GT(before.at(0), 0.0f);
  EXPECT_NE(run("Cha+LTF+Acc", {0.0f}, {"STRESS"}, "ARB"), 0);
  std::string curve;
  EXPECT_EQ(totals("STRESS", &curve), before);
  EXPECT_EQ(curve, "SN1");
}

TEST_F(LongTermFatigueTest, PeriodsBelowTheToleranceCountNoCycles) {
  scatter("S1", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  RACHRC("TOLERANCE TZ", 1000.0f);
  ASSERT_EQ(run("Cre+LTF+Acc", {0.0f}, {"STRESS"}, "SN1"), 0) << messages();
  EXPECT_EQ(cells("STRESS", 0.0f, 0.0f).partial, (std::vector<float>{0.0f}));
}

TEST_F(LongTermFatigueTest, CreateAndChangeOfExistingAndMissingRows) {
  scatter("S1", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "S1");
  direction(90.0f, 1.0f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  singleSlope("SN2", 3.0f, 11.0f);  // ten times the damage
  messages();
  // CHANGE of a name without rows: refused, nothing stored.
  EXPECT_EQ(run("Cha+LTF+Acc", {0.0f}, {"STRESS"}, "SN1"), 1);
  std::string m = messages();
  EXPECT_NE(m.find("Long term fatigue does not exist for STRESS"), std::string::npos) << m;
  EXPECT_NE(m.find("It can be created by use of the CREATE command"), std::string::npos) << m;
  EXPECT_NE(m.find("No long term fatigue is changed: the command is refused."), std::string::npos) << m;
  EXPECT_TRUE(totals("STRESS").empty());

  ASSERT_EQ(run("Cre+LTF+Acc", {0.0f}, {"STRESS"}, "SN1"), 0) << messages();
  const float first = cells("STRESS", 0.0f, 0.0f).damage;
  ASSERT_GT(first, 0.0f);
  // A CREATE naming one that exists is refused whole, before anything is
  // computed: neither the existing rows change nor the other variable gets
  // rows.
  transfer("OTHER", 0.0f, 0.0f, kWide, {5.0f, 5.0f}, {0.0f, 0.0f});
  messages();
  for (const std::vector<std::string>& names : {std::vector<std::string>{"STRESS"}, {"OTHER", "STRESS"}}) {
    EXPECT_EQ(run("Cre+LTF+Acc", {0.0f}, names, "SN2"), 1) << names.size();
    m = messages();
    EXPECT_NE(m.find("Long term fatigue already exist for STRESS"), std::string::npos) << m;
    EXPECT_NE(m.find("It can be modified by use of the CHANGE command"), std::string::npos) << m;
    EXPECT_NE(m.find("No long term fatigue is created: the command is refused."), std::string::npos) << m;
    EXPECT_EQ(m.find("Creating long term fatigue"), std::string::npos) << m;
    EXPECT_FLOAT_EQ(cells("STRESS", 0.0f, 0.0f).damage, first);
    EXPECT_TRUE(totals("OTHER").empty());
  }

  // A change that fails (no data at 90 degrees) keeps the old rows.
  EXPECT_EQ(run("Cha+LTF+Acc", {0.0f, 90.0f}, {"STRESS"}, "SN2"), 1);
  std::string curve;
  EXPECT_EQ(totals("STRESS", &curve).size(), 2u);
  EXPECT_EQ(curve, "SN1");
  EXPECT_FLOAT_EQ(cells("STRESS", 0.0f, 0.0f).damage, first);

  // A change that succeeds replaces them.
  ASSERT_EQ(run("Cha+LTF+Acc", {0.0f}, {"STRESS"}, "SN2"), 0) << messages();
  totals("STRESS", &curve);
  EXPECT_EQ(curve, "SN2");
  EXPECT_NEAR(cells("STRESS", 0.0f, 0.0f).damage, 10.0 * first, 1e-5 * 10.0 * first);
  int ndir = 0, nfn = 0, st = 0;
  std::vector<float> d(10), f(10);
  ndir = 10;
  nfn = 10;
  RSFACD("STRESS", ndir, d, nfn, f, st);
  EXPECT_EQ(ndir, 1);
}

TEST_F(LongTermFatigueTest, Refusals) {
  scatter("S1", {1.0f}, {8.0f}, {1.0f});
  direction(0.0f, 1.0f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  transfer("DRIFT", 0.0f, 0.0f, kWide, {1.0f, 1.0f}, {0.0f, 0.0f}, "DRIFT-FORCE");
  messages();
  struct Case {
    const char* what;
    std::vector<float> dirs;
    std::vector<std::string> responses;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no directions", {}, {"STRESS"}, "No wave directions selected."},
      {"no variables", {0.0f}, {}, "No response variable is selected."},
      {"drift force", {0.0f}, {"DRIFT"}, "Cannot include drift forces in a fatigue analysis"},
      {"37 directions", std::vector<float>(37, 0.0f), {"STRESS"}, "At most 36 wave directions"},
      {"unknown curve", {0.0f}, {"STRESS"}, "SN-curve named"},
      // A damage rate of about 1e41 per cell passes the largest real number.
      {"damage overflows", {0.0f}, {"STRESS"}, "The fatigue damage of STRESS, direction 0, Froude number 0,"},
  };
  singleSlope("SNWEAK", 3.0f, -40.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    EXPECT_EQ(run("Cre+LTF+Acc", c.dirs, c.responses,
                  what == "unknown curve" ? "NOSUCH" : what == "damage overflows" ? "SNWEAK" : "SN1"),
              1);
    const std::string m = messages();
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
    EXPECT_TRUE(totals("STRESS").empty());
  }
}

// A stress response whose moments per unit wave height fall below 1E-15
// in a sea state gives it no damage: the command says so once, naming the
// response and the direction that lost its sea state, with and without
// speed reduction. A stress of exactly 0 is not named.
TEST_F(LongTermFatigueTest, AResponseTooSmallForTheStatisticsIsSaid) {
  scatter("S1", {2.0f}, {8.0f}, {1.0f});
  direction(0.0f, 0.5f, "S1");
  direction(90.0f, 0.5f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  transfer("TINY", 0.0f, 0.0f, kWide, {10.0f, 10.0f}, {0.0f, 0.0f});
  transfer("TINY", 90.0f, 0.0f, kWide, {1e-9f, 1e-9f}, {0.0f, 0.0f});
  transfer("ZERO", 0.0f, 0.0f, kWide, {0.0f, 0.0f}, {0.0f, 0.0f});
  transfer("ZERO", 90.0f, 0.0f, kWide, {0.0f, 0.0f}, {0.0f, 0.0f});
  const std::string said = " is too small for the statistics in sea states";
  for (int speedReduct : {0, 1}) {
    SCOPED_TRACE(speedReduct);
    int st = 0;
    RACHIA("SPEED_REDUCT", 1, std::vector<int>{speedReduct}, 1, st);
    const std::string action = speedReduct == 0 ? "Cre+LTF+Acc" : "Cha+LTF+Acc";
    ASSERT_EQ(run(action, {0.0f, 90.0f}, {"TINY"}, "SN1"), 0);
    std::string m = messages();
    const std::size_t first = m.find("Response variable TINY" + said);
    ASSERT_NE(first, std::string::npos) << m;
    EXPECT_EQ(m.find(said, first + said.size()), std::string::npos) << "said twice: " << m;
    EXPECT_EQ(linesWith(m, " of 1)"), std::vector<std::string>{"90 (1 of 1)"}) << m;
    EXPECT_GT(cells("TINY", 0.0f, 0.0f).damage, 0.0f);
    EXPECT_EQ(cells("TINY", 90.0f, 0.0f).damage, 0.0f);

    ASSERT_EQ(run(action, {0.0f, 90.0f}, {"ZERO"}, "SN1"), 0);
    m = messages();
    EXPECT_EQ(m.find(said), std::string::npos) << m;
  }
}

TEST_F(LongTermFatigueTest, SpeedReductionTakesTheResponseAtTheReducedSpeed) {
  // Beam seas: the period does not depend on the speed, the response is
  // 10 at Froude number 0 and 20 at 0.2. The curve keeps Fn 0.1 up to Hs 3,
  // so the cell of Hs 2 sees 15 (damage 1.5^3 that at rest) and the cell
  // of Hs 4 lies beyond the curve.
  transfer("BEAM", 90.0f, 0.0f, kWide, {10.0f, 10.0f}, {0.0f, 0.0f});
  transfer("BEAM", 90.0f, 0.2f, kWide, {20.0f, 20.0f}, {0.0f, 0.0f});
  scatter("S1", {2.0f, 4.0f}, {8.0f, 8.0f}, {0.5f, 0.5f});
  direction(90.0f, 1.0f, "S1");
  singleSlope("SN1", 3.0f, 12.0f);
  ASSERT_EQ(run("Cre+LTF+Acc", {90.0f}, {"BEAM"}, "SN1"), 0) << messages();
  const CellResult still = cells("BEAM", 90.0f, 0.0f);
  ASSERT_EQ(still.partial.size(), 2u);
  // Both Froude numbers, then the row says it was made at them.
  std::vector<float> t = totals("BEAM");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2], kLtMadeAtStoredSpeed);

  text("Name", "CURVE1");
  text("Descr", " ");
  reals("UHs", {1.0f, 3.0f});
  reals("UFro", {0.1f, 0.1f});
  ASSERT_EQ(callback(PCCREF, "Cre+SPR+Acc"), 0);
  {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    std::vector<float> d = {90.0f};
    int n = 1, st = 0;
    RSSPCA("PUT", "CURVE1", n, d, st);
    ASSERT_EQ(st, 0);
  }
  std::vector<int> on = {1};
  int st = 0;
  RACHIA("SPEED_REDUCT", 1, on, 1, st);
  ASSERT_EQ(run("Cha+LTF+Acc", {90.0f}, {"BEAM"}, "SN1"), 0) << messages();
  // Only the first Froude number, then the row says it was made with speed
  // reduction, whatever the setting is when it is printed.
  t = totals("BEAM");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1], kLtMadeWithSpeedReduction);
  const CellResult reduced = cells("BEAM", 90.0f, 0.0f);
  ASSERT_EQ(reduced.partial.size(), 2u);
  EXPECT_NEAR(reduced.partial[0], 3.375 * still.partial[0], 3.375 * still.partial[0] * 1e-5);
  EXPECT_EQ(reduced.partial[1], 0.0f);
}

}  // namespace
}  // namespace liskavor
