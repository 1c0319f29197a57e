// The wave environment of the long-term computations: pairs and cells of
// scatter diagrams and Nordenstrom models, the unit-Hs spectra and their
// reserved names, the refusals and the probability-sum check. References
// are hand values and the spectra's closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/statistics/estenv.h"
#include "app/statistics/tests/longterm_fixture.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.141592653589793;

class EstenvTest : public LongTermTest {
 protected:
  // ESTENV over DIRS; WSTNAM and WSTPR3 are kept for the checks.
  int run(EnvWrk& env, int mode, const std::vector<float>& dirs, float toltz = 0.01f, float charl = 1.0f) {
    names.assign(dirs.size() * 8 + 8, ' ');
    pr3.assign(dirs.size() + 1, -1.0f);
    int status = -9;
    ESTENV(env, mode, static_cast<int>(dirs.size()), dirs, toltz, 9.81f, charl,
           RkTexts{FText(names.data(), names.size()), 8}, pr3, status);
    return status;
  }
  std::string wstnam(int d) const { return std::string(ftTrimmed(std::string_view(names).substr((d - 1) * 8, 8))); }
  std::string names;
  std::vector<float> pr3;
};

TEST_F(EstenvTest, NoDirectionsWarnsThatTheSumIsZero) {
  EnvWrk env;
  EXPECT_EQ(run(env, kEnvLongTerm, {}), kEnvDone);
  EXPECT_EQ(env.alldir, 0);
  const std::string m = messages();
  EXPECT_NE(m.find("Establishing environmental data for  0 wave directions"), std::string::npos) << m;
  EXPECT_NE(m.find("Sum of wave direction probabilities is zero. Cannot"), std::string::npos) << m;
}

TEST_F(EstenvTest, PairsByShapeAndPeriodTolerance) {
  // TOLTZ 0.5: 6.25 joins the pair of 6.0 (which keeps Tz 6.0), 6.5 is
  // exactly 0.5 away and makes a pair, the same Tz with another shape makes
  // a pair, and the spreading is that of the last cell.
  function("SHAJ", "WAV-SHA-JONSWAP", {1.0f, 3.3f, 0.07f, 0.09f});
  statistics("S1", "SCATTER", {3.0f, 3.0f, 1.0f}, {1.0f, 2.0f, 3.0f, 4.0f}, {6.0f, 6.25f, 6.5f, 6.0f},
             {0.1f, 0.2f, 0.3f, 0.4f}, {"PDPM1", "PDPM1", "PDPM1", "SHAJ"}, {"NONE", "NONE", "NONE", "COS2"});
  direction(0.0f, 1.0f, "S1");
  EnvWrk env;
  ASSERT_EQ(run(env, kEnvLongTerm, {0.0f}, 0.5f), kEnvDone);
  const EnvDirection& e = env.dir(1);
  EXPECT_EQ(e.wsmode, kEnvCellList);
  EXPECT_EQ(e.ncell, 4);
  EXPECT_EQ(e.npair, 3);
  EXPECT_EQ(e.celpai, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(e.pairTz, (std::vector<float>{6.0f, 6.5f, 6.0f}));
  EXPECT_EQ(e.cellhs, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(e.cellpr, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(e.hsmax, 4.0f);
  EXPECT_EQ(e.sprnam.str(), "COS2");
  EXPECT_EQ(e.iswltd, 1);
  EXPECT_EQ(e.iswstd, 1);
  EXPECT_EQ(e.dirprb, 1.0f);
  EXPECT_EQ(env.alldir, 1);
  EXPECT_EQ(wstnam(1), "S1");
  EXPECT_EQ(pr3[0], 1.0f);
  EXPECT_EQ(e.shpnam[0].str(), "#01_0001");
  EXPECT_EQ(e.shpnam[2].str(), "#01_0003");

  // The rows: Pierson-Moskowitz with its values, JONSWAP with the shape's
  // peak parameters. The grid is the body's frequency range.
  const float lower = directoryReal("LOWER FREQ", 2), upper = directoryReal("UPPER FREQ", 2);
  const Row pm = commonRow("#01_0002");
  ASSERT_TRUE(pm.found);
  EXPECT_EQ(pm.type, "WAV-SPC-PM");
  ASSERT_EQ(pm.par.size(), 4u);
  EXPECT_EQ(pm.par[0], 201.0f);
  EXPECT_EQ(pm.par[1], 1.0f);
  EXPECT_EQ(pm.par[2], 6.5f);
  EXPECT_NEAR(pm.par[3], 4.4610615 / 6.5, 1e-6);
  ASSERT_EQ(pm.frq.size(), 201u);
  EXPECT_FLOAT_EQ(pm.frq.front(), lower);
  EXPECT_FLOAT_EQ(pm.frq.back(), upper);
  // Pierson-Moskowitz by Hs and its peak wp = 2 pi 0.71 / Tz:
  // S = A w^-5 exp(-B w^-4) with B = 5/4 wp^4 and A = 5/16 Hs^2 wp^4.
  const double wp4 = std::pow(2.0 * kPi * 0.71 / 6.5, 4), b = 1.25 * wp4, a = 0.3125 * wp4;
  for (int i : {50, 100, 150}) {
    const double w = pm.frq[static_cast<std::size_t>(i)];
    EXPECT_NEAR(pm.amp[static_cast<std::size_t>(i)], a / std::pow(w, 5) * std::exp(-b / std::pow(w, 4)),
                2e-3 * a / std::pow(w, 5) * std::exp(-b / std::pow(w, 4)) + 1e-9);
  }
  const Row js = commonRow("#01_0003");
  ASSERT_TRUE(js.found);
  EXPECT_EQ(js.type, "WAV-SPC-JONSWAP");
  ASSERT_EQ(js.par.size(), 9u);
  EXPECT_EQ(js.par[2], 6.0f);
  EXPECT_EQ(js.par[5], 3.3f);
  EXPECT_EQ(js.par[6], 0.07f);
  EXPECT_EQ(js.par[7], 0.09f);
  EXPECT_EQ(js.par[8], 1.0f);
  EXPECT_GT(js.par[4], 0.0f);
}

TEST_F(EstenvTest, GammaAndOtherShapesCarryTheirTwoValues) {
  function("SHAG", "WAV-SHA-GAMMA", {1.0f, 5.0f, 4.0f});
  scatter("SG", {2.0f}, {7.0f}, {1.0f}, "SHAG");
  direction(30.0f, 1.0f, "SG");
  EnvWrk env;
  ASSERT_EQ(run(env, kEnvCellsOnly, {30.0f}), kEnvDone);
  const Row r = commonRow("#01_0001");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.type, "WAV-SPC-GAMMA");
  EXPECT_EQ(r.par, (std::vector<float>{0.0f, 1.0f, 7.0f, 0.0f, 5.0f, 4.0f}));
  EXPECT_TRUE(r.frq.empty());
}

TEST_F(EstenvTest, ZeroProbabilityDependsOnTheMode) {
  scatter("S1", {1.0f, 3.0f}, {5.0f, 7.0f}, {0.5f, 0.5f});
  direction(0.0f, 0.0f, "S1");
  direction(90.0f, 1.0f, "S1");
  {
    EnvWrk env;
    ASSERT_EQ(run(env, kEnvLongTerm, {0.0f, 90.0f}), kEnvDone);
    EXPECT_EQ(wstnam(1), "S1");
    EXPECT_EQ(env.dir(1).ncell, 0);
    EXPECT_EQ(env.dir(1).npair, 0);
    EXPECT_EQ(env.dir(2).ncell, 2);
    EXPECT_EQ(env.alldir, 1);
    const std::string m = messages();
    EXPECT_NE(m.find("response is not performed for wave direction"), std::string::npos) << m;
  }
  EnvWrk env;
  ASSERT_EQ(run(env, kEnvCellsOnly, {0.0f, 90.0f}), kEnvDone);
  EXPECT_EQ(env.dir(1).ncell, 2);
  EXPECT_EQ(env.dir(1).dirprb, 0.0f);
  EXPECT_EQ(env.dir(1).shpnam[1].str(), "#01_0002");
  EXPECT_EQ(env.alldir, 0);  // not set in this mode
}

TEST_F(EstenvTest, ProbabilitySumDecidesTheCombination) {
  scatter("S1", {1.0f}, {5.0f}, {1.0f});
  struct Case {
    float p1, p2;
    int alldir;
    const char* warning;
  };
  for (const Case& c : {Case{0.5f, 0.4995f, 1, nullptr}, Case{0.5f, 0.498f, 0, "Sum of wave direction probabilities is"},
                        Case{0.6f, 0.4f, 1, nullptr}}) {
    direction(0.0f, c.p1, "S1");
    direction(180.0f, c.p2, "S1");
    messages();
    EnvWrk env;
    ASSERT_EQ(run(env, kEnvLongTerm, {0.0f, 180.0f}), kEnvDone);
    EXPECT_EQ(env.alldir, c.alldir) << c.p2;
    const std::string m = messages();
    if (c.warning != nullptr) {
      EXPECT_NE(m.find(c.warning), std::string::npos) << m;
      EXPECT_NE(m.find("0.9980"), std::string::npos) << m;
    } else {
      EXPECT_EQ(m.find("Cannot"), std::string::npos) << m;
    }
  }
}

TEST_F(EstenvTest, EmptyStatisticsHaveNoCells) {
  statistics("E1", "SCATTER", {0.0f, 0.0f, 0.0f}, {}, {}, {}, {}, {});
  direction(0.0f, 1.0f, "E1");
  EnvWrk env;
  ASSERT_EQ(run(env, kEnvLongTerm, {0.0f}), kEnvDone);
  EXPECT_EQ(env.dir(1).ncell, 0);
  EXPECT_EQ(env.dir(1).npair, 0);
  EXPECT_EQ(env.dir(1).hsmax, 0.0f);
  EXPECT_EQ(env.dir(1).sprnam.str(), "NONE");
}

TEST_F(EstenvTest, NordenstromClassesAndHeights) {
  // Two visual periods 4 and 16 s, three Tz classes; with L = g the
  // classes are 4, 8 and 16 s (a geometric grid between the relation's
  // ends). Ten Hs classes up to 15 m.
  std::vector<float> par = {1, 1, 1, 2, 10, 3, 1, 0, 15, 1, 1, 0.05f, 1, 1, 0.1f};
  for (float tv : {4.0f, 16.0f}) par.insert(par.end(), {tv, 0.5f, 0.0f, 1.0f, 1.0f});
  statistics("NORD1", "NORDENSTROM", par, {}, {}, {}, {"PDPM1"}, {"NONE"});
  direction(0.0f, 1.0f, "NORD1");
  EnvWrk env;
  ASSERT_EQ(run(env, kEnvLongTerm, {0.0f}, 0.01f, 9.81f), kEnvDone);
  const EnvDirection& e = env.dir(1);
  EXPECT_EQ(e.wsmode, kEnvNordenstrom);
  EXPECT_EQ(e.ncell, 30);
  EXPECT_EQ(e.npair, 3);
  EXPECT_EQ(e.hsmax, 15.0f);
  EXPECT_EQ(e.ncomp, 2);
  EXPECT_EQ(e.ncmptb[1][0], 0.5f);
  for (int m = 0; m < 3; ++m) EXPECT_NEAR(e.pairTz[m], 4.0 * std::pow(2.0, m), 1e-4);
  for (int m = 0; m < 3; ++m)
    for (int j = 0; j < 10; ++j) {
      EXPECT_FLOAT_EQ(e.cellhs[m * 10 + j], 0.75f + 1.5f * j);
      EXPECT_EQ(e.celpai[m * 10 + j], m + 1);
    }
  // The same model refused for the cell-only callers, each named.
  for (const auto& [mode, line] : {std::pair{kEnvCellsOnly, "model. It cannot be used in a workability analysis"},
                                   std::pair{kEnvFatigue, "model. It cannot be used in a long term fatigue analysis"}}) {
    messages();
    EnvWrk cells;
    EXPECT_EQ(run(cells, mode, {0.0f}), kEnvRefused);
    EXPECT_NE(messages().find(line), std::string::npos) << mode;
  }
}

TEST_F(EstenvTest, Refusals) {
  statistics("AP1", "ALL-PARAM-SCATTE", {1.0f, 1.0f, 1.0f}, {1.0f}, {5.0f}, {1.0f}, {"PDPM1"}, {"NONE"});
  scatter("NOSHAPE", {1.0f, 2.0f}, {5.0f, 6.0f}, {0.5f, 0.5f}, "MISSING");
  struct Case {
    std::string statistics;
    int mode;
    std::vector<std::string> lines;
    std::string absent = "";
  };
  // The closing line names the analysis refused: a long-term fatigue is no
  // workability analysis.
  const std::vector<Case> cases = {
      {"NONE", kEnvLongTerm, {"Wave statistics have not been assigned to wave direction", "Cannot calculate long term response"}},
      {"$NONE", kEnvCellsOnly, {"Wave statistics have not been assigned", "Cannot perform workability analysis"}},
      {"NONE", kEnvFatigue, {"Wave statistics have not been assigned", "Cannot calculate long term fatigue"}, "workability"},
      {"GONE", kEnvFatigue, {"Wave statistics with name GONE     does not exist", "Cannot calculate long term fatigue"},
       "workability"},
      {"GONE", kEnvLongTerm, {"Wave statistics with name GONE     does not exist", "but is referred from direction"}},
      {"AP1", kEnvLongTerm, {"Wave statistics with name AP1      is an All-Parameter", "scatter diagram. This is not handled in Liskavor"}},
      {"AP1", kEnvCellsOnly, {"is an All-Parameter"}},
      {"NOSHAPE", kEnvLongTerm, {"Wave spectrum shape with name MISSING  does not exist", "It is used by cell    1 of wave statistics NOSHAPE"}},
  };
  for (const Case& c : cases) {
    direction(45.0f, 1.0f, c.statistics);
    messages();
    EnvWrk env;
    EXPECT_EQ(run(env, c.mode, {45.0f}), kEnvRefused) << c.statistics;
    const std::string m = messages();
    for (const std::string& line : c.lines) EXPECT_NE(m.find(line), std::string::npos) << m;
    if (!c.absent.empty()) {
      EXPECT_EQ(m.find(c.absent), std::string::npos) << m;
    }
  }
  // More than 36 directions are refused before anything is read.
  std::vector<float> many(37);
  for (int i = 0; i < 37; ++i) many[i] = static_cast<float>(i);
  EnvWrk env;
  EXPECT_EQ(run(env, kEnvLongTerm, many), kEnvRefused);
  const std::string m = messages();
  EXPECT_NE(m.find("At most 36 wave directions"), std::string::npos) << m;
  EXPECT_EQ(m.find("Establishing"), std::string::npos) << m;
}

TEST_F(EstenvTest, ScratchSpectraAreOwnedAndRemoved) {
  scatter("S1", {1.0f, 2.0f}, {5.0f, 6.0f}, {0.5f, 0.5f});
  direction(0.0f, 0.5f, "S1");
  direction(10.0f, 0.5f, "S1");
  {
    EnvWrk env;
    ASSERT_EQ(run(env, kEnvLongTerm, {0.0f, 10.0f}), kEnvDone);
    EXPECT_EQ(env.spectra(), (std::vector<std::string>{"#01_0001", "#01_0002", "#02_0001", "#02_0002"}));
    EXPECT_TRUE(commonFunction("#02_0002"));
  }
  for (const char* name : {"#01_0001", "#01_0002", "#02_0001", "#02_0002"}) EXPECT_FALSE(commonFunction(name));
  EXPECT_TRUE(commonFunction("PDPM1"));

  // A row that already holds a reserved name is not ours: it is neither
  // overwritten nor deleted, and the command is refused.
  function("#02_0001", "WAV-SPC-PM", {4.0f, 2.0f, 9.0f, 0.5f});
  {
    EnvWrk env;
    EXPECT_EQ(run(env, kEnvLongTerm, {0.0f, 10.0f}), kEnvRefused);
  }
  const Row kept = commonRow("#02_0001");
  ASSERT_TRUE(kept.found);
  EXPECT_EQ(kept.par, (std::vector<float>{4.0f, 2.0f, 9.0f, 0.5f}));
  EXPECT_FALSE(commonFunction("#01_0001"));
  EXPECT_NE(messages().find("The name is reserved"), std::string::npos);
}

TEST(EnvSpectrumName, FitsEightCharactersForEveryDirectionAndPair) {
  EXPECT_EQ(envSpectrumName(1, 1).str(), "#01_0001");
  EXPECT_EQ(envSpectrumName(36, 2500).str(), "#36_2500");
  EXPECT_EQ(envSpectrumName(14, 7).str(), "#14_0007");
}

}  // namespace
}  // namespace liskavor
