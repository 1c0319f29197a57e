// DISPLAY of long-term responses against -log10 of the probability, against
// wave direction and over the sections, on records written through the
// access routines. The drawn points are the stored levels and responses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/presentation/tests/display_fixture.h"
#include "app/rsltc.h"

namespace liskavor {
namespace {

// Levels -log10(Q) 1 to 10 and their responses: 100 x direction index +
// 10 x Froude number index + level, so that every point says where it
// came from.
const std::vector<float> kLevels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

std::vector<float> responses(float base) {
  std::vector<float> v;
  for (float l : kLevels) v.push_back(base + l);
  return v;
}

class DisplayLongTermTest : public DisplayWorkerTest {
 protected:
  // The control data of a long-term response NAME of TYPE, without records.
  static void control(const std::string& name, std::string_view type = "RESPONSE") {
    FixedText<16> typ(type);
    std::array<char, 216> text{};
    text.fill(' ');
    int st = 0;
    RSLTCG("PUT", name, typ.span(), RkTexts{FText(text), 72}, st);
    ASSERT_EQ(st, 0);
  }
  // A long-term response NAME of TYPE with a record per direction and
  // Froude number; the fifth parameter of every record is FIFTH.
  static void longTerm(const std::string& name, const std::vector<float>& directions, const std::vector<float>& froudes,
                       float fifth = 2.5f, std::string_view type = "RESPONSE") {
    ASSERT_NO_FATAL_FAILURE(control(name, type));
    int st = 0;
    const std::vector<float> par = {1.0f, 0.5f, 3.0f, 8.0f, fifth, 2.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t f = 0; f < froudes.size(); ++f)
      for (std::size_t d = 0; d < directions.size(); ++d) {
        RSLTDP(name, directions[d], froudes[f], 10, kLevels, responses(100.0f * d + 10.0f * f), 9, par, st);
        ASSERT_EQ(st, 0);
      }
  }
};

TEST_F(DisplayLongTermTest, CombinedDirectionIsDrawnForTheNamesThatHaveIt) {
  longTerm("LTR1", {0.0f, 90.0f, 361.0f}, {0.0f, 0.1f});
  longTerm("LTR2", {0.0f, 90.0f}, {0.1f});
  messages();
  const std::vector<float> directions = {0.0f, 90.0f};
  begin();
  int status = -99;
  DISLTQ(false, {}, std::vector<std::string>{"NOSUCH", "LTR1", "LTR2"}, directions, std::vector<float>{0.1f},
         status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(directions.size(), 2u);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 5u);
  const std::array<const char*, 5> legends = {"LTR1  Dir=0.0  Fro=0.10", "LTR1  Dir=90.0  Fro=0.10",
                                              "LTR1  All Inc.  Fro=0.10", "LTR2  Dir=0.0  Fro=0.10",
                                              "LTR2  Dir=90.0  Fro=0.10"};
  const std::array<float, 5> bases = {10, 110, 210, 0, 100};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].legend, legends[i]);
    EXPECT_EQ(got[i].x, kLevels);
    EXPECT_EQ(got[i].y, responses(bases[i])) << i;
  }
  EXPECT_EQ(axis(0).title.trimmed(), "-Log10(Prob)");
  EXPECT_EQ(axis(1).title.trimmed(), "Response");
  EXPECT_EQ(legendTitle(), "Response Variable");
  EXPECT_EQ(title(5), "Long Term Response");
  // nothing missing is reported
  EXPECT_EQ(messages(), "");
  end();
}

TEST_F(DisplayLongTermTest, AllDirectionsOfTheDialogAndTheCombinedOne) {
  longTerm("SP1", {0.0f, 90.0f, 361.0f}, {0.0f}, 2.5f, "SLAMMING");
  std::vector<float> directions;
  for (int d = 0; d < 360; ++d) directions.push_back(static_cast<float>(d));
  begin();
  int status = -99;
  DISLTQ(true, {}, std::vector<std::string>{"SP1"}, directions, {}, status);
  EXPECT_EQ(status, 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].legend, "SP1  Dir=0.0");
  EXPECT_EQ(got[1].legend, "SP1  Dir=90.0");
  EXPECT_EQ(got[2].legend, "SP1  All Inc.");
  EXPECT_EQ(legendTitle(), "Specific Point");
  EXPECT_EQ(title(5), "Long Term Slamming Response");
  end();
}

TEST_F(DisplayLongTermTest, TabulatedRecordsShowOnlyTheirProbabilityLevels) {
  struct Case {
    float fifth;
    std::size_t points;
  };
  for (const Case& c : {Case{0.0f, 5}, Case{2.5f, 10}}) {
    longTerm("LTR1", {0.0f}, {0.0f}, c.fifth);
    begin();
    int status = -99;
    DISLTQ(false, std::vector<std::string>{"BODY1"}, std::vector<std::string>{"LTR1"}, std::vector<float>{0.0f}, {},
           status);
    EXPECT_EQ(status, 0);
    const std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].legend, "BODY1:  LTR1  Dir=0.0");
    EXPECT_EQ(got[0].x.size(), c.points) << c.fifth;
    const std::vector<float> all = responses(0.0f);
    EXPECT_EQ(got[0].y, std::vector<float>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.points)));
    end();
  }
}

// A tabulated record of three probability levels holds the responses at
// three return periods behind them (1, 5 and 10 years): the curve has the
// three levels only, and the response at the level 5 is none, though 5 is
// one of its periods. A record that says it was made without the fit holds
// as many levels as periods, the levels not asked for 0: its curve has the
// levels asked for, also for a direction without data (no period), whose
// layout only that tells.
TEST_F(DisplayLongTermTest, ATabulatedRecordsReturnPeriodsAreNoLevels) {
  struct Case {
    const char* name;
    std::vector<float> levels, values, par, x;
  };
  const std::vector<float> older = {1.0f, 1.0f, 3.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
  std::vector<float> made = older;
  made.push_back(1.0f);
  std::vector<float> noData = made;
  noData[3] = 0.0f;
  const std::vector<Case> cases = {
      {"TAB3", {2, 4, 6, 1, 5, 10}, {1, 2, 3, 11, 12, 13}, older, {2, 4, 6}},
      {"TAB2", {2, 4, 0, 0, 0, 1, 5, 10, 50, 100}, {1, 2, 0, 0, 0, 11, 12, 13, 14, 15}, made, {2, 4}},
      {"NODATA", {2, 4, 0, 0, 0, 1, 5, 10, 50, 100}, std::vector<float>(10, 0.0f), noData, {2, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NO_FATAL_FAILURE(control(k.name));
    int st = 0;
    for (float direction : {0.0f, 90.0f}) {
      RSLTDP(k.name, direction, 0.0f, static_cast<int>(k.levels.size()), k.levels, k.values,
             static_cast<int>(k.par.size()), k.par, st);
      ASSERT_EQ(st, 0);
    }
    begin();
    int status = -99;
    DISLTQ(false, {}, std::vector<std::string>{k.name}, std::vector<float>{0.0f}, {}, status);
    EXPECT_EQ(status, 0);
    std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, k.x);
    EXPECT_EQ(got[0].y, std::vector<float>(k.values.begin(), k.values.begin() + static_cast<std::ptrdiff_t>(k.x.size())));
    end();
    struct Level {
      float level;
      bool found;
    };
    for (const Level& c : {Level{4.0f, true}, Level{5.0f, false}}) {
      SCOPED_TRACE(c.level);
      messages();
      begin();
      DISLTD(false, {}, std::vector<std::string>{k.name}, c.level, {}, status);
      got = curves();
      if (!c.found) {
        EXPECT_EQ(status, kDisNothingDrawn);
        EXPECT_TRUE(got.empty());
      } else {
        EXPECT_EQ(status, 0);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].y, std::vector<float>(2, k.values[1]));
      }
      end();
    }
  }
}

TEST_F(DisplayLongTermTest, CurvesOverTheLibraryLimitAreReportedOneByOne) {
  // The graph holds 50 curves; the 51st direction is named and counted.
  std::vector<float> directions;
  for (int d = 0; d < 51; ++d) directions.push_back(static_cast<float>(d));
  longTerm("LTR1", directions, {0.0f});
  messages();
  begin();
  int status = -99;
  DISLTQ(false, {}, std::vector<std::string>{"LTR1"}, directions, {}, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(curves().size(), 50u);
  const std::string msgs = messages();
  EXPECT_NE(msgs.find("Too many curves. Display of LTR1  Dir=50.0 ignored"), std::string::npos) << msgs;
  end();
}

TEST_F(DisplayLongTermTest, ResponseAgainstDirectionAtOneProbabilityLevel) {
  longTerm("LTR1", {0.0f, 90.0f, 180.0f, 361.0f}, {0.0f, 0.1f});
  struct Case {
    float probability;
    int status;
  };
  for (const Case& c : {Case{3.0f, 0}, Case{3.5f, kDisNothingDrawn}}) {
    messages();
    begin();
    int status = -99;
    DISLTD(false, {}, std::vector<std::string>{"LTR1"}, c.probability, std::vector<float>{0.1f}, status);
    EXPECT_EQ(status, c.status) << c.probability;
    const std::vector<Curve> got = curves();
    const std::string msgs = messages();
    if (c.status == 0) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].legend, "LTR1  Fro=0.10");
      // the combined direction is not a point of the curve
      EXPECT_EQ(got[0].x, (std::vector<float>{0.0f, 90.0f, 180.0f}));
      EXPECT_EQ(got[0].y, (std::vector<float>{13.0f, 113.0f, 213.0f}));
      EXPECT_EQ(axis(0).title.trimmed(), "Wave Direction");
      EXPECT_EQ(axis(1).title.trimmed(), "Response");
      EXPECT_EQ(title(5), "Long Term Response");
      EXPECT_EQ(title(6), "Probability level: 3.0000");
      EXPECT_EQ(msgs, "");
    } else {
      EXPECT_TRUE(got.empty());
      EXPECT_NE(msgs.find("No long term response is displayed"), std::string::npos) << msgs;
    }
    end();
  }
}

TEST_F(DisplayLongTermTest, SectionalForceDiagramLeavesOutSectionsWithoutData) {
  // SECL<s>3 for the sections 1 to 20 but 5 to 8; directions 0 and 45.
  for (int s = 1; s <= 20; ++s)
    if (s < 5 || s > 8) longTerm("SECL" + std::to_string(s) + "3", {0.0f, 45.0f}, {0.0f});
  messages();
  begin();
  int status = -99;
  DISLTS(std::vector<std::string>{"BODY1"}, 3, 2.0f, std::vector<float>{0.0f, 45.0f, 10.0f}, 1, 20, {}, status);
  EXPECT_EQ(status, 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "BODY1:  Dir=0.0");
  EXPECT_EQ(got[1].legend, "BODY1:  Dir=45.0");
  std::vector<float> sections;
  for (int s = 1; s <= 20; ++s)
    if (s < 5 || s > 8) sections.push_back(static_cast<float>(s));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, sections);
    EXPECT_EQ(got[i].y, std::vector<float>(16, 100.0f * static_cast<float>(i) + 2.0f));
  }
  EXPECT_EQ(axis(0).title.trimmed(), "Section number");
  EXPECT_EQ(axis(1).title.trimmed(), "Shear force in Z direction");
  EXPECT_EQ(title(5), "Long Term Response, Sectional Force Diagram");
  EXPECT_EQ(title(6), "Shear force in Z direction for probability level 2.0000");
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(currentDirectory(), 2);
  end();
}

TEST_F(DisplayLongTermTest, SectionNamesAndForceNames) {
  EXPECT_EQ(disSectionName(12, 3), "SECL123");
  EXPECT_EQ(disSectionName(1234, 6), "SECL1234");
  struct Case {
    int dof;
    std::string_view name;
  };
  for (const Case& c : {Case{1, "Axial force in X direction"}, Case{4, "Torsional moment about X axis"},
                        Case{6, "Bending moment about Z axis"}, Case{7, ""}})
    EXPECT_EQ(disSectionForceName(c.dof), c.name) << c.dof;
}

}  // namespace
}  // namespace liskavor
