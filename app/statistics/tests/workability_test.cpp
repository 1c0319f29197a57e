// Workability: the summed probability of the sea states in which each
// response variable (and all of them at once) stays within its allowable
// level. The cell responses are the short-term responses of the pairs'
// unit-Hs spectra times the cells' Hs; the references are hand sums of the
// cell probabilities.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/pccref.h"
#include "app/rsltc.h"
#include "app/statistics/crwork.h"
#include "app/statistics/estenv.h"
#include "app/statistics/strsea.h"
#include "app/statistics/tests/longterm_fixture.h"

namespace liskavor {
namespace {

const std::vector<float> kWide = {0.1f, 4.0f};

struct Analysis {
  bool found = false;
  std::string text;
  std::vector<float> dirs, occurrence;
  std::vector<std::string> scatter, variables;
};

class WorkabilityTest : public LongTermTest {
 protected:
  void SetUp() override {
    LongTermTest::SetUp();
    // HEAVE answers long waves only, PITCH short ones.
    for (float d : {0.0f, 90.0f}) {
      transfer("HEAVE", d, 0.0f, {0.1f, 0.6f, 0.61f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {0, 0, 0, 0});
      transfer("PITCH", d, 0.0f, {0.1f, 0.99f, 1.0f, 4.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 0, 0});
    }
    // Cells: (Hs 1, Tz 4) short waves, (Hs 1, Tz 14) long waves, (Hs 0.01,
    // Tz 8) calm.
    scatter("S1", {1.0f, 1.0f, 0.01f}, {4.0f, 14.0f, 8.0f}, {0.2f, 0.3f, 0.5f});
    direction(0.0f, 1.0f, "S1");
    direction(90.0f, 0.0f, "S1");
  }
  int run(const std::string& name, const std::vector<std::string>& responses, const std::vector<float>& levels,
          const std::vector<float>& dirs, const std::string& description = "ops") {
    text("Name", name);
    text("Descr", description);
    texts("Resp", responses);
    reals("Allow", levels);
    reals("WavDir", dirs);
    return callback(PCCREF, "Cre+Wor+Acc");
  }
  // The response per unit Hs of each pair of direction DIRECTION.
  std::vector<float> pairResponses(const std::string& tf, float direction) {
    EnvWrk env;
    std::vector<char> names(8, ' ');
    std::vector<float> pr3(1);
    int st = 0;
    ESTENV(env, kEnvCellsOnly, 1, std::vector<float>{direction}, settingReal("TOLERANCE TZ"),
           settingReal("GRAVITY"), 1.0f, RkTexts{FText(names), 8}, pr3, st);
    EXPECT_EQ(st, 0);
    std::vector<float> r;
    for (int k = 1; k <= env.dir(1).npair; ++k) {
      float period = 0, tz = 0, value = 0;
      STRSEA(tf, direction, 0.0f, 0, {}, env.dir(1).shpnam[static_cast<std::size_t>(k - 1)].view(), "NONE", " ",
             {}, {}, {}, 0, period, tz, value, st);
      EXPECT_EQ(st, 0);
      r.push_back(value);
    }
    messages();
    return r;
  }
  static Analysis analysis(const std::string& name) {
    Analysis a;
    FixedText<72> text;
    std::vector<float> dirs(40), occ(40);
    std::vector<char> sca(40 * 8, ' ');
    int n = 40, st = 0;
    RSWACG("GET", name, text.span(), n, dirs, RkTexts{FText(sca), 8}, occ, st);
    if (st != 0) return a;
    a.found = true;
    a.text = std::string(text.trimmed());
    a.dirs.assign(dirs.begin(), dirs.begin() + n);
    a.occurrence.assign(occ.begin(), occ.begin() + n);
    for (int i = 0; i < n; ++i) a.scatter.emplace_back(ftTrimmed(std::string_view(sca.data(), sca.size()).substr(i * 8u, 8)));
    std::vector<char> vars(20 * 8, ' ');
    int nv = 20;
    RSWACR(name, nv, RkTexts{FText(vars), 8}, st);
    for (int i = 0; i < nv; ++i) a.variables.emplace_back(ftTrimmed(std::string_view(vars.data(), vars.size()).substr(i * 8u, 8)));
    return a;
  }
  static std::vector<float> values(const std::string& name, const std::string& variable, float* level = nullptr) {
    std::vector<float> v(40);
    float l = 0;
    int n = 40, st = 0;
    RSWADG(name, variable, l, n, v, st);
    if (st != 0) return {};
    if (level != nullptr) *level = l;
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
};

TEST_F(WorkabilityTest, EveryCellWithinAHighLevel) {
  // Direction 90 has probability 0 and still shows workability 1.
  ASSERT_EQ(run("W1", {"heave"}, {1000.0f}, {0.0f, 90.0f}), 0) << messages();
  const Analysis a = analysis("W1");
  ASSERT_TRUE(a.found);
  EXPECT_EQ(a.text, "ops");
  EXPECT_EQ(a.dirs, (std::vector<float>{0.0f, 90.0f}));
  EXPECT_EQ(a.scatter, (std::vector<std::string>{"S1", "S1"}));
  EXPECT_FLOAT_EQ(a.occurrence[0], 1.0f);  // the diagram's total probability
  EXPECT_EQ(a.variables, (std::vector<std::string>{"HEAVE"}));  // upper-cased; no combined entry
  float level = 0;
  const std::vector<float> w = values("W1", "HEAVE", &level);
  EXPECT_EQ(level, 1000.0f);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_NEAR(w[0], 1.0f, 1e-6);
  EXPECT_NEAR(w[1], 1.0f, 1e-6);
  // The unit-Hs spectra are gone with the command.
  EXPECT_FALSE(commonFunction("#01_0001"));
}

// A response whose moments per unit wave height fall below 1E-15 in a sea
// state has no value there and counts as workable at any level: the
// analysis says so once for that variable, naming the direction and how
// many of its sea states were lost (all three: the threshold applies per
// unit wave height, whatever a cell's Hs). HEAVE, analysed with it, is not
// named.
TEST_F(WorkabilityTest, AResponseTooSmallForTheStatisticsIsSaid) {
  for (float d : {0.0f, 90.0f})
    transfer("TINY", d, 0.0f, {0.1f, 0.6f, 0.61f, 4.0f}, {1e-9f, 1e-9f, 0.0f, 0.0f}, {0, 0, 0, 0});
  ASSERT_EQ(run("W1", {"HEAVE", "TINY"}, {1000.0f, 1e-12f}, {0.0f}), 0);
  const std::string m = messages();
  const std::string said = " is too small for the statistics in sea states";
  const std::size_t first = m.find("Response variable TINY" + said);
  ASSERT_NE(first, std::string::npos) << m;
  EXPECT_EQ(m.find(said, first + said.size()), std::string::npos) << "said twice: " << m;
  EXPECT_EQ(m.find("Response variable HEAVE" + said), std::string::npos) << m;
  EXPECT_EQ(linesWith(m, " of 3)"), std::vector<std::string>{"0 (3 of 3)"}) << m;
  // Every cell counts as workable, as for no response.
  EXPECT_NEAR(values("W1", "TINY")[0], 1.0f, 1e-6);
}

TEST_F(WorkabilityTest, ALevelEqualToACellResponseCountsTheCell) {
  // Pairs in cell order: Tz 4, Tz 14, Tz 8; the long-wave cell has Hs 1.
  const std::vector<float> r = pairResponses("HEAVE", 0.0f);
  ASSERT_EQ(r.size(), 3u);
  ASSERT_GT(r[1], r[0]);
  ASSERT_GT(r[1], 0.01f * r[2]);
  const float at = 1.0f * r[1];
  struct Case {
    float level;
    float expected;
  };
  // At the long-wave cell's response every cell counts; just below it that
  // cell drops out (the others stay far below).
  for (const Case c : {Case{at, 1.0f}, Case{std::nextafter(at, 0.0f), 0.7f}}) {
    SCOPED_TRACE(c.level);
    ASSERT_EQ(run("W1", {"HEAVE"}, {c.level}, {0.0f}), 0) << messages();
    EXPECT_NEAR(values("W1", "HEAVE")[0], c.expected, 1e-6);
  }
}

TEST_F(WorkabilityTest, EachVariableAndTheCombination) {
  const std::vector<float> heave = pairResponses("HEAVE", 0.0f), pitch = pairResponses("PITCH", 0.0f);
  ASSERT_EQ(heave.size(), 3u);
  // HEAVE excludes the long-wave cell, PITCH the short-wave one.
  const float heaveLevel = 0.5f * (heave[0] + heave[1]);
  const float pitchLevel = 0.5f * (pitch[0] + pitch[1]);
  ASSERT_GT(heave[1], heaveLevel);
  ASSERT_LT(heave[0], heaveLevel);
  ASSERT_GT(pitch[0], pitchLevel);
  ASSERT_LT(pitch[1], pitchLevel);
  ASSERT_EQ(run("W2", {"HEAVE", "PITCH"}, {heaveLevel, pitchLevel}, {0.0f}), 0) << messages();
  EXPECT_NEAR(values("W2", "HEAVE")[0], 0.2f + 0.5f, 1e-6);
  EXPECT_NEAR(values("W2", "PITCH")[0], 0.3f + 0.5f, 1e-6);
  float level = 0;
  EXPECT_NEAR(values("W2", "WAA_COMB", &level)[0], 0.5f, 1e-6);
  EXPECT_EQ(level, pitchLevel);  // the last variable's level

  // Again with another description and direction list: replaced, not added.
  ASSERT_EQ(run("W2", {"HEAVE", "PITCH"}, {heaveLevel, 1000.0f}, {0.0f, 90.0f}, "second"), 0) << messages();
  const Analysis a = analysis("W2");
  EXPECT_EQ(a.text, "second");
  EXPECT_EQ(a.dirs.size(), 2u);
  EXPECT_EQ(a.variables, (std::vector<std::string>{"HEAVE", "PITCH", "WAA_COMB"}));
  EXPECT_NEAR(values("W2", "PITCH")[1], 1.0f, 1e-6);
  EXPECT_NEAR(values("W2", "WAA_COMB")[0], 0.7f, 1e-6);
}

TEST_F(WorkabilityTest, RefusalsStoreNothing) {
  transfer("DRIFT", 0.0f, 0.0f, kWide, {1.0f, 1.0f}, {0.0f, 0.0f}, "DRIFT-FORCE");
  // Its squared amplitude passes the largest real number: its response is
  // no number, which counted as above every level.
  transfer("BIG", 0.0f, 0.0f, kWide, {1e20f, 1e20f}, {0.0f, 0.0f});
  messages();
  struct Case {
    const char* what;
    std::vector<std::string> responses;
    std::vector<float> levels, dirs;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no variables", {}, {}, {0.0f}, "No response variables specified"},
      {"unknown variable", {"HEAVE", "NOSUCH"}, {1.0f, 1.0f}, {0.0f}, "Combination terminated"},
      {"blank variable", {" "}, {1.0f}, {0.0f}, "Combination terminated"},
      {"no directions", {"HEAVE"}, {1.0f}, {}, "No wave directions selected."},
      {"no levels", {"HEAVE"}, {}, {0.0f}, "Workability analysis is terminated."},
      {"drift force", {"HEAVE", "DRIFT"}, {1.0f, 1.0f}, {0.0f}, "Cannot included drift forces in a workability analysis"},
      {"37 directions", {"HEAVE"}, {1.0f}, std::vector<float>(37, 0.0f), "At most 36 wave directions"},
      {"no data for a direction", {"HEAVE"}, {1.0f}, {0.0f, 45.0f}, "does not exist"},
      {"a response that overflows", {"HEAVE", "BIG"}, {1.0f, 1.0f}, {0.0f},
       "The response of BIG per unit Hs, direction 0, wave spectrum"},
  };
  direction(45.0f, 0.0f, "S1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run("WX", c.responses, c.levels, c.dirs), 1);
    const std::string m = messages();
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
    EXPECT_FALSE(analysis("WX").found);
  }
}

TEST_F(WorkabilityTest, MoreLevelsThanNamesSkipTheUnnamedEntries) {
  messages();
  ASSERT_EQ(run("W3", {"HEAVE"}, {1000.0f, 5.0f}, {0.0f}), 0);
  EXPECT_NE(messages().find("This is skipped in the workability analysis"), std::string::npos);
  EXPECT_EQ(analysis("W3").variables, (std::vector<std::string>{"HEAVE"}));
}

TEST_F(WorkabilityTest, CountingOnAGivenEnvironment) {
  // Two pairs; responses per unit Hs 1 and 3.
  EnvDirection e;
  e.ncell = 4;
  e.npair = 2;
  e.celpai = {1, 2, 1, 2};
  e.cellhs = {1.0f, 1.0f, 2.0f, 0.5f};
  e.cellpr = {0.1f, 0.2f, 0.3f, 0.4f};
  const std::vector<float> r = {1.0f, 3.0f};
  struct Case {
    float level;
    float expected;
    std::vector<char> workable;
  };
  // Cell responses 1, 3, 2, 1.5.
  const Case cases[] = {{0.5f, 0.0f, {0, 0, 0, 0}},
                        {1.0f, 0.1f, {1, 0, 0, 0}},
                        {1.5f, 0.5f, {1, 0, 0, 1}},
                        {2.0f, 0.8f, {1, 0, 1, 1}},
                        {3.0f, 1.0f, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::vector<char> workable(4, 1);
    EXPECT_NEAR(wrkCount(e, r, c.level, workable), c.expected, 1e-6);
    EXPECT_EQ(workable, c.workable);
  }
}

}  // namespace
}  // namespace liskavor
