// PRINT of long-term fatigue (Rayleigh and Weibull) and of workability
// analyses, on rows written through the access routines. References: hand
// products of the stored damage rates and the durations, and the closed
// form N q^m Gamma(1 + m/h) / A of a single-slope curve.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "app/pcdelf.h"
#include "app/presentation/tests/print_fixture.h"
#include "app/rsltc.h"
#include "app/tests/sncurve_fixture.h"

namespace liskavor {
namespace {

class LongTermPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    registerFatigueAndWorkabilityPrints();
  }
  // A Rayleigh fatigue object: two directions at each of FROUDES, and the
  // stored totals TOTAL (the damages of the Froude numbers, and in a row
  // of a newer model the value that says how they were made).
  static void fatigue(const std::vector<float>& froudes = {0.0f}, std::vector<float> total = {1e-9f}) {
    FixedText<72> text;
    FixedText<16> curve("SN1");
    int n = 0, st = 0;
    RSFACG("PUT", "STRESS", text.span(), curve.span(), n, {}, st);
    ASSERT_EQ(st, 0);
    for (float fn : froudes) {
      RSFADP("STRESS", 0.0f, fn, "S1", 0.3f, 2e-9f, 2, std::vector<float>{1.0f, 2.0f},
             std::vector<float>{6.0f, 8.0f}, std::vector<float>{0.25f, 0.75f}, std::vector<float>{5e-10f, 1.5e-9f},
             st);
      ASSERT_EQ(st, 0);
      RSFADP("STRESS", 90.0f, fn, "S2", 0.5f, 4e-9f, 1, std::vector<float>{3.0f}, std::vector<float>{9.0f},
             std::vector<float>{1.0f}, std::vector<float>{4e-9f}, st);
      ASSERT_EQ(st, 0);
    }
    n = static_cast<int>(total.size());
    RSFACG("TDM", "STRESS", text.span(), curve.span(), n, total, st);
    ASSERT_EQ(st, 0);
  }
  // A workability analysis of N directions (0, 10, 20 ...) over VARIABLES
  // with workability 0.5 + d / 100 in direction d; the first direction's
  // statistics value is 1.0 (a probability), the others 1.5 (occurrences).
  static void workability(int n, const std::vector<std::string>& variables) {
    FixedText<72> text("ops at sea");
    std::vector<float> dirs, occ, values;
    std::string names;
    for (int d = 0; d < n; ++d) {
      dirs.push_back(10.0f * static_cast<float>(d));
      occ.push_back(d == 0 ? 1.0f : 1.5f);
      values.push_back(0.5f + static_cast<float>(d) / 100.0f);
      names += FixedText<8>("S" + std::to_string(d)).view();
    }
    int nd = n, st = 0;
    RSWACG("PUT", "W1", text.span(), nd, dirs, RkTexts{FText(names.data(), names.size()), 8}, occ, st);
    ASSERT_EQ(st, 0);
    float level = 1.5f;
    for (const std::string& v : variables) {
      RSWADP("W1", v, level, n, values, st);
      ASSERT_EQ(st, 0);
      level += 1.0f;
    }
  }
  // The long-term response LTR1 over HEADINGS, each with probability 0.5,
  // period 8 s and the two-parameter Weibull distribution of scale 10 and
  // shape 2, and the single-slope S-N curve SN1 of m 3, log A 12.
  // PARAMETERS: the record's parameters (the last, when there are ten,
  // says how its values were made).
  static void weibullResponse(const std::vector<float>& headings,
                              const std::vector<float>& par = {1.0f, 0.5f, 3.0f, 8.0f, 10.0f, 2.0f, 0.0f, 0.0f, 1.0f}) {
    std::vector<Record> records;
    for (float h : headings) records.push_back({h, par});
    longTermResponse("LTR1", records);
  }
  // A long-term response NAME of the records given (direction and
  // parameters), with the curve SN1 as above.
  struct Record {
    float heading;
    std::vector<float> par;
  };
  static void longTermResponse(const std::string& name, const std::vector<Record>& records) {
    writeSingleSlopeCurve("SN1", 3.0f, 12.0f);
    FixedText<16> type("RESPONSE");
    std::array<char, 216> text{};
    text.fill(' ');
    int st = 0;
    RSLTCG("PUT", name, type.span(), RkTexts{FText(text), 72}, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> levels(10, 1.0f), values(10, 2.0f);
    for (const Record& r : records) {
      RSLTDP(name, r.heading, 0.0f, 10, levels, values, static_cast<int>(r.par.size()), r.par, st);
      ASSERT_EQ(st, 0);
    }
  }
  static int worker(const char* ident, std::vector<std::string> names, const std::string& action) {
    int stored = 0, xs = 0;
    ZbAiDelete(ident);
    std::vector<std::string_view> views(names.begin(), names.end());
    XSPTVC(ident, views, static_cast<int>(views.size()), stored, xs);
    return call(action);
  }
  static void reals(const char* ident, const std::vector<float>& values) {
    int stored = 0, xs = 0;
    ZbAiDelete(ident);
    XSPRVC(ident, values, static_cast<int>(values.size()), stored, xs);
  }
};

TEST_F(LongTermPrintTest, RayleighSummaryAndPartialDamages) {
  fatigue();
  for (const char* format : {"Summary", "Full"}) {
    SCOPED_TRACE(format);
    int st = 9;
    PRILFR(format, "STRESS", 2, std::vector<float>{3600.0f, 7200.0f}, st);
    EXPECT_EQ(st, 0);
    const std::vector<std::string> lines = screenLines();
    EXPECT_EQ(count(lines, "Long term fatigue for: STRESS"), 1) << joined(lines);
    EXPECT_EQ(count(lines, "SN-curve             : SN1"), 1);
    EXPECT_EQ(count(lines, "Froude number        : 0.000"), 1);
    // Damage rate x duration: 2e-9 and 4e-9 per direction, 1e-9 in total.
    for (const char* d : {"7.200E-06", "1.440E-05", "2.880E-05", "3.600E-06"}) EXPECT_GE(count(lines, d), 1) << d;
    EXPECT_EQ(count(lines, "All inc."), 2);
    EXPECT_EQ(count(lines, "0.3000"), 2);  // the probability keeps its digits
    const bool full = std::string(format) == "Full";
    EXPECT_EQ(count(lines, "Cell-prob"), full ? 1 : 0);
    // Partial damage 1.5e-9 x 7200 of the second cell of direction 0.
    EXPECT_EQ(count(lines, "1.080E-05"), full ? 1 : 0) << joined(lines);
  }
  int st = 9;
  PRILFR("Summary", "NOSUCH", 1, std::vector<float>{3600.0f}, st);
  EXPECT_EQ(st, -1);
}

// The Rayleigh summary is headed by how its row was made, whatever the
// setting is by then: at its Froude numbers, or with speed reduction (then
// at the first stored one only). A row of an older model, whose totals do
// not say, is headed by its Froude number, as it always was. The value
// that says how is no total: the "All inc." rows hold the damages.
TEST_F(LongTermPrintTest, RayleighHeadingSaysHowTheRowWasMade) {
  struct Case {
    const char* what;
    std::vector<float> froudes, totals;
    std::vector<const char*> heads;
    std::vector<const char*> alls;  // total damage x 3600 s
  };
  const std::vector<Case> cases = {
      {"at its Froude number", {0.096f}, {1e-9f, 0.0f}, {"Froude number        : 0.096"}, {"3.600E-06"}},
      {"at two Froude numbers",
       {0.096f, 0.2f},
       {1e-9f, 3e-9f, 0.0f},
       {"Froude number        : 0.096", "Froude number        : 0.200"},
       {"3.600E-06", "1.080E-05"}},
      {"with speed reduction", {0.096f}, {2e-9f, 1.0f}, {"Speed-reduction is accounted for"}, {"7.200E-06"}},
      {"older model", {0.096f}, {1e-9f}, {"Froude number        : 0.096"}, {"3.600E-06"}},
  };
  for (const Case& c : cases) {
    for (int on : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (on == 1 ? ", setting on" : ", setting off"));
      int st = 0;
      RSDELF("STRESS", "FAT-CALC", st);
      fatigue(c.froudes, c.totals);
      RACHIA("SPEED_REDUCT", 1, std::vector<int>{on}, 1, st);
      ASSERT_EQ(st, 0);
      PRILFR("Summary", "STRESS", 1, std::vector<float>{3600.0f}, st);
      EXPECT_EQ(st, 0);
      const std::vector<std::string> lines = screenLines();
      EXPECT_EQ(count(lines, "Long term fatigue for: STRESS"), static_cast<int>(c.heads.size())) << joined(lines);
      for (const char* head : c.heads) EXPECT_EQ(count(lines, head), 1) << head << "\n" << joined(lines);
      const bool reduced = std::string(c.heads[0]) == "Speed-reduction is accounted for";
      EXPECT_EQ(count(lines, "Froude number"), reduced ? 0 : static_cast<int>(c.heads.size()));
      EXPECT_EQ(count(lines, "Speed-reduction is accounted for"), reduced ? 1 : 0);
      EXPECT_EQ(count(lines, "All inc."), static_cast<int>(c.alls.size()));
      for (const char* all : c.alls) {
        const auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
          return l.find("All inc.") != std::string::npos && l.find(all) != std::string::npos;
        });
        EXPECT_NE(row, lines.end()) << all << "\n" << joined(lines);
      }
    }
  }
}

TEST_F(LongTermPrintTest, WeibullDamageFromTheStoredParameters) {
  // R1 probability 0.5, R3 period 8 s, R4 scale 10, R5 shape 2; ranges of
  // scale 20 over m 3, log A 12: D = (1/8) 20^3 Gamma(2.5) / 1e12 a second.
  weibullResponse({0.0f, 361.0f});
  int st = 0;
  PRILFW("LTR1", "SN1", 2, std::vector<float>{3600.0f, 7200.0f}, st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> lines = screenLines();
  const double rate = 0.125 * 8000.0 * 1.329340388179137 / 1e12;
  char d1[16], d2[16];
  std::snprintf(d1, sizeof d1, "%.3E", rate * 3600.0);
  std::snprintf(d2, sizeof d2, "%.3E", rate * 7200.0);
  EXPECT_EQ(count(lines, d1), 2) << d1 << "\n" << joined(lines);  // direction 0 and all directions
  EXPECT_EQ(count(lines, d2), 2) << d2;
  EXPECT_EQ(count(lines, "All inc."), 2);
  EXPECT_EQ(count(lines, "1.250E-01"), 4);
  EXPECT_EQ(count(lines, "3.600E+03"), 2);  // the duration keeps its digits

  PRILFW("LTR1", "NOSUCH", 1, std::vector<float>{3600.0f}, st);
  EXPECT_EQ(st, -1);
}

// Tails without a damage formula: refused naming the curve and its tails,
// before any table, never a damage of 0 printed in its place.
TEST_F(LongTermPrintTest, WeibullDamageOverTailsWithoutAFormulaIsRefused) {
  weibullResponse({0.0f, 361.0f});
  writeSingleSlopeCurve("ARB", 3.0f, 12.0f, "Arbitrary tail");
  screenLines();
  msgs();
  int st = 0;
  PRILFW("LTR1", "ARB", 1, std::vector<float>{3600.0f}, st);
  EXPECT_EQ(st, -1);
  const std::string m = msgs();
  EXPECT_NE(m.find("S-N curve ARB has tail options without a fatigue damage formula:"), std::string::npos) << m;
  EXPECT_NE(m.find("Arbitrary tail (second segment) and Arbitrary tail (third segment)."), std::string::npos) << m;
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Long term fatigue, Weibull distribution"), 0) << joined(lines);
  EXPECT_EQ(count(lines, "All inc."), 0);
}

// A response made without the Weibull fit has no Weibull distribution: its
// scale of 0 is none, and the damage it gave was a 0 that read as no damage
// at all. Its records say how it was made; those of older models do not,
// and one of them is taken as made without the fit when a direction has
// response cycles (a period) but no scale. A response with no response
// cycles at any direction, fitted or older, keeps its damage of 0.
// Fitted: D = (1/8) 20^3 Gamma(2.5) / 1e12 a second, as above.
TEST_F(LongTermPrintTest, WeibullDamageOfAResponseMadeWithoutTheFitIsRefused) {
  const std::vector<float> fitted = {1.0f, 0.5f, 3.0f, 8.0f, 10.0f, 2.0f, 0.1f, 0.0f, 1.0f, 0.0f, 0.0f};
  const std::vector<float> fittedZero = {1.0f, 0.5f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  const std::vector<float> noFit = {1.0f, 0.5f, 3.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  const std::vector<float> noFitZero = {1.0f, 0.5f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
  const std::vector<float> allNoFit = {1.0f, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const std::vector<float> older9 = {1.0f, 0.5f, 3.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  const std::vector<float> older10Zero = {1.0f, 0.5f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
  const std::vector<float> older10 = {1.0f, 0.5f, 3.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
  const std::vector<float> older9Zero(older10Zero.begin(), older10Zero.begin() + 9);
  struct Case {
    const char* what;
    std::vector<Record> records;
    const char* damage;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"fitted", {{90.0f, fitted}}, "4.786E-06"},
      {"fitted, no response", {{0.0f, fittedZero}, {90.0f, fittedZero}}, "0.000E+00"},
      {"without the fit", {{90.0f, noFit}, {361.0f, allNoFit}}, nullptr},
      {"without the fit, no response", {{90.0f, noFitZero}}, nullptr},
      {"older, without the fit", {{90.0f, older9}, {361.0f, allNoFit}}, nullptr},
      {"older, one direction without response", {{0.0f, older10Zero}, {90.0f, older10}}, nullptr},
      {"older, no response", {{0.0f, older9Zero}, {90.0f, older9Zero}}, "0.000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int st = 0;
    RSDELF("LTR1", "RESPONSE", st);
    longTermResponse("LTR1", c.records);
    screenLines();
    msgs();
    st = 9;
    PRILFW("LTR1", "SN1", 1, std::vector<float>{3600.0f}, st);
    const std::vector<std::string> lines = screenLines();
    const std::string m = msgs();
    const std::size_t said = m.find("Long term response LTR1 was made without the Weibull fit:");
    if (c.damage == nullptr) {
      EXPECT_EQ(st, -1);
      EXPECT_NE(said, std::string::npos) << m;
      EXPECT_NE(m.find("No Weibull fatigue damage can be computed from it: the command is refused."), std::string::npos)
          << m;
      EXPECT_EQ(count(lines, "Long term fatigue, Weibull distribution"), 0) << joined(lines);
      EXPECT_EQ(count(lines, "E+"), 0) << joined(lines);
    } else {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(said, std::string::npos) << m;
      EXPECT_EQ(count(lines, "Long term fatigue, Weibull distribution"), 1) << joined(lines);
      EXPECT_EQ(count(lines, c.damage), static_cast<int>(c.records.size())) << joined(lines);
    }
  }
}

// The damage of a response made with speed reduction is said to be so,
// in place of the Froude number 0 its records are kept under.
TEST_F(LongTermPrintTest, WeibullDamageSaysHowTheResponseWasMade) {
  for (float made : {0.0f, 1.0f}) {
    SCOPED_TRACE(made);
    int st = 0;
    RSDELF("LTR1", "RESPONSE", st);
    weibullResponse({0.0f}, {1.0f, 0.5f, 3.0f, 8.0f, 10.0f, 2.0f, 0.0f, 0.0f, 1.0f, made});
    PRILFW("LTR1", "SN1", 1, std::vector<float>{3600.0f}, st);
    EXPECT_EQ(st, 0);
    const std::vector<std::string> lines = screenLines();
    EXPECT_EQ(count(lines, "Speed-reduction is accounted for"), made == 1.0f ? 1 : 0) << joined(lines);
    EXPECT_EQ(count(lines, "Froude number        : 0.000"), made == 1.0f ? 0 : 1);
  }
}

TEST_F(LongTermPrintTest, WorkabilityBlocksFollowTheOrientation) {
  workability(14, {"HEAVE", "PITCH", "WAA_COMB"});
  struct Case {
    int orient;
    int blocks;
  };
  for (const Case c : {Case{2, 3}, Case{1, 2}, Case{3, 1}}) {
    SCOPED_TRACE(c.orient);
    RACHIC("PRINT ORIENT", c.orient);
    int st = 9;
    PRIWOR("W1", st);
    EXPECT_EQ(st, 0);
    const std::vector<std::string> lines = screenLines();
    EXPECT_EQ(count(lines, "Workability measurement as percentage of occurencies:"), c.blocks) << joined(lines);
    EXPECT_EQ(count(lines, "Workability Analysis W1"), 1);
    EXPECT_EQ(count(lines, "Combined"), c.blocks);
    EXPECT_EQ(count(lines, "Workability Analysis W1"), 1);
    // Every direction's heading once, and 63 per cent for the last one (130).
    EXPECT_EQ(count(lines, "130.000"), 2);  // the scatter table and one block
    EXPECT_EQ(count(lines, "63.00"), 3);    // HEAVE, PITCH and the combination
    // The allowable levels of the single variables, not of the combination.
    EXPECT_EQ(count(lines, "1.500E+00"), c.blocks);
    EXPECT_EQ(count(lines, "3.500E+00"), 0);
  }
}

TEST_F(LongTermPrintTest, WorkabilityScatterValuesAndASingleVariable) {
  workability(2, {"HEAVE"});
  int st = 9;
  PRIWOR("W1", st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> lines = screenLines();
  // 1.0 is a probability, 1.5 an occurrence count rounded to 2.
  EXPECT_EQ(count(lines, "1.0000E+00"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "        2"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "Combined"), 0);
  EXPECT_EQ(count(lines, "HEAVE"), 1);
}

// The workability is stored as the share of the scatter diagram's
// occurrences and printed as the per cent the table's lead-in says: a
// diagram of 1,000 occurrences of which 250 exceed the level of HEAVE and
// 500 that of ROLL (400 workable for both) prints 75.00, 50.00 and 40.00,
// on the screen, in the list file and in the comma-separated file; the
// stored fractions stay. A single variable shows its allowable level; the
// combination, whose stored level is only its last variable's, none.
TEST_F(LongTermPrintTest, WorkabilityIsPrintedInPerCentWithEveryVariablesLevel) {
  FixedText<72> text("per cent");
  std::vector<float> dirs = {0.0f}, occ = {1000.0f};
  std::string names(FixedText<8>("OCC1000").view());
  int nd = 1, st = 0;
  RSWACG("PUT", "W1", text.span(), nd, dirs, RkTexts{FText(names.data(), names.size()), 8}, occ, st);
  ASSERT_EQ(st, 0);
  RSWADP("W1", "HEAVE", 2.5f, 1, std::vector<float>{0.75f}, st);
  ASSERT_EQ(st, 0);
  RSWACG("PUT", "W2", text.span(), nd, dirs, RkTexts{FText(names.data(), names.size()), 8}, occ, st);
  ASSERT_EQ(st, 0);
  RSWADP("W2", "HEAVE", 2.5f, 1, std::vector<float>{0.75f}, st);
  RSWADP("W2", "ROLL", 1.5f, 1, std::vector<float>{0.5f}, st);
  RSWADP("W2", "WAA_COMB", 1.5f, 1, std::vector<float>{0.4f}, st);
  ASSERT_EQ(st, 0);
  struct Row {
    const char* name;
    std::vector<std::string> cells;  // after the name
  };
  struct Case {
    const char* analysis;
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {{"W1", {{"HEAVE", {"2.500E+00", "75.00"}}}},
                                   {"W2",
                                    {{"HEAVE", {"2.500E+00", "75.00"}},
                                     {"ROLL", {"1.500E+00", "50.00"}},
                                     {"Combined", {"40.00"}}}}};
  // The cells of a row that begins with NAME, split at blanks or ';'.
  const auto cellsOf = [](const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::vector<std::string>> found;
    for (const std::string& line : lines) {
      std::vector<std::string> cells;
      std::string cell;
      for (char c : line + ' ') {
        if (c == ' ' || c == ';') {
          if (!cell.empty()) cells.push_back(cell);
          cell.clear();
        } else {
          cell += c;
        }
      }
      if (!cells.empty() && cells[0] == name) found.emplace_back(cells.begin() + 1, cells.end());
    }
    return found;
  };
  for (int d : {1, 2, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.analysis) + " to destination " + std::to_string(d));
      destination(d);
      PRIWOR(c.analysis, st);
      EXPECT_EQ(st, 0);
      const std::vector<std::string> lines = d == 1 ? screenLines() : fileLines(d == 2 ? "pt.LIS" : "pt.csv");
      for (const Row& r : c.rows) {
        const auto found = cellsOf(lines, r.name);
        ASSERT_EQ(found.size(), 1u) << r.name << "\n" << joined(lines);
        EXPECT_EQ(found[0], r.cells) << r.name << "\n" << joined(lines);
      }
    }
  }
  destination(1);
  for (auto [analysis, variable, stored] : {std::tuple{"W1", "HEAVE", 0.75f}, std::tuple{"W2", "WAA_COMB", 0.4f}}) {
    float level = 0.0f;
    std::vector<float> values(4);
    int n = 4;
    RSWADG(analysis, variable, level, n, values, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(values[0], stored) << analysis;
  }
}

TEST_F(LongTermPrintTest, WideWorkabilityOf36DirectionsKeepsEveryColumn) {
  workability(36, {"HEAVE", "PITCH", "WAA_COMB"});
  RACHIC("PRINT ORIENT", 3);
  int st = 9;
  PRIWOR("W1", st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Workability measurement as percentage of occurencies:"), 2) << joined(lines);
  EXPECT_EQ(count(lines, "85.00"), 3);  // direction 350, in the second block
}

TEST_F(LongTermPrintTest, TitlesInTheListFile) {
  fatigue();
  workability(2, {"HEAVE"});
  destination(2);
  int st = 9;
  PRILFR("Full", "STRESS", 1, std::vector<float>{3600.0f}, st);
  EXPECT_EQ(st, 0);
  PRIWOR("W1", st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> lines = fileLines("pt.LIS");
  EXPECT_GE(count(lines, "Long term fatigue, Rayleigh distributions"), 1) << joined(lines);
  EXPECT_GE(count(lines, "Fatigue, partial results"), 1);
  EXPECT_GE(count(lines, "Expected partial fatigue damage"), 1);  // the nomenclature block
  EXPECT_GE(count(lines, "Workability Analysis"), 2);
  EXPECT_GE(count(lines, "ops at sea"), 1);
}

TEST_F(LongTermPrintTest, CtrlCStopsAtThePageEndAndTheNextPrintIsWhole) {
  fatigue();
  workability(14, {"HEAVE", "PITCH", "WAA_COMB"});
  weibullResponse({0.0f, 30.0f, 60.0f, 90.0f, 361.0f});
  struct Case {
    const char* what;
    std::function<void(int&)> print;
    int stoppedStatus;     // a stop ends the fatigue prints as done
    const char* lastLine;  // of the whole print
  };
  const std::vector<float> durations = {3600.0f, 7200.0f};
  const Case cases[] = {
      {"PRILFR", [&](int& st) { PRILFR("Full", "STRESS", 2, durations, st); }, 0, "2.880E-05"},
      {"PRILFW", [&](int& st) { PRILFW("LTR1", "SN1", 2, durations, st); }, 0, "All inc."},
      {"PRIWOR", [](int& st) { PRIWOR("W1", st); }, -1, "Combined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [stopped, whole] = stopThenWhole(
        [&c] {
          int st = 9;
          c.print(st);
          return st;
        },
        12);
    EXPECT_EQ(stopped, c.stoppedStatus);
    EXPECT_EQ(whole, 0);
    // The whole print ends with its own last rows.
    std::string last;
    for (const std::string& l : wholeLines_)
      if (l.find_first_not_of(' ') != std::string::npos) last = l;
    EXPECT_NE(last.find(c.lastLine), std::string::npos) << joined(wholeLines_);
  }
}

TEST_F(LongTermPrintTest, PrintCommandsDriveTheWorkers) {
  fatigue();
  workability(2, {"HEAVE"});
  int xs = 0;
  XSPALT("LTFTyp", "Rayleigh", xs);
  XSPALT("Format", "Summary", xs);
  reals("DuratR", {3600.0f});
  EXPECT_EQ(worker("ResNam", {"STRESS"}, "Pri+LTF+Acc"), 0);
  EXPECT_EQ(count(screenLines(), "7.200E-06"), 1);
  // The response variables chosen ("*" takes them all) without long-term
  // fatigue are passed over and counted; when none has one, each is
  // reported and the command is refused.
  struct Chosen {
    std::vector<std::string> names;
    int status;
    int tables;
    const char* shown;
    const char* notShown;
  };
  for (const Chosen& c :
       {Chosen{{"HEAVE", "STRESS", "NOSUCH"}, 0, 1, "Variables without long term fatigue passed over: 2",
               "does not exist"},
        Chosen{{"HEAVE", "NOSUCH"}, 1, 0, "Long term fatigue named NOSUCH", "passed over"}}) {
    SCOPED_TRACE(c.names.size());
    msgs();
    EXPECT_EQ(worker("ResNam", c.names, "Pri+LTF+Acc"), c.status);
    EXPECT_EQ(count(screenLines(), "7.200E-06"), c.tables);
    const std::string m = msgs();
    EXPECT_NE(m.find(c.shown), std::string::npos) << m;
    EXPECT_EQ(m.find(c.notShown), std::string::npos) << m;
  }
  // No durations.
  reals("DuratR", {});
  msgs();
  EXPECT_EQ(worker("ResNam", {"STRESS"}, "Pri+LTF+Acc"), 1);
  EXPECT_NE(msgs().find("No durations specified"), std::string::npos);

  // The Weibull form refuses the whole command, before anything prints,
  // when one chosen response was made without the fit, naming that one.
  XSPALT("LTFTyp", "Weibull", xs);
  XSPTXT("SncD", "SN1", xs);
  reals("Durat", {3600.0f});
  longTermResponse("FIT", {{90.0f, {1.0f, 0.5f, 3.0f, 8.0f, 10.0f, 2.0f, 0.1f, 0.0f, 1.0f, 0.0f, 0.0f}}});
  longTermResponse("NOFIT", {{90.0f, {1.0f, 0.5f, 3.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f}}});
  struct Weibull {
    std::vector<std::string> names;
    int status;
    int tables;
  };
  for (const Weibull& c : {Weibull{{"FIT"}, 0, 1}, Weibull{{"FIT", "NOFIT"}, 1, 0}, Weibull{{"NOFIT"}, 1, 0}}) {
    SCOPED_TRACE(c.names.back());
    msgs();
    EXPECT_EQ(worker("LrsNam", c.names, "Pri+LTF+Acc"), c.status);
    EXPECT_EQ(count(screenLines(), "Long term fatigue for: "), c.tables);
    const std::string m = msgs();
    EXPECT_EQ(m.find("Long term response FIT was made"), std::string::npos) << m;
    EXPECT_EQ(m.find("Long term response NOFIT was made without the Weibull fit") != std::string::npos, c.status == 1)
        << m;
  }

  // Nothing chosen would print nothing: refused in both forms.
  reals("DuratR", {3600.0f});
  for (const auto& [form, ident, message] :
       {std::tuple{"Weibull", "LrsNam", "No long term response selected"},
        std::tuple{"Rayleigh", "ResNam", "No response variables selected"}}) {
    XSPALT("LTFTyp", form, xs);
    msgs();
    EXPECT_EQ(worker(ident, {}, "Pri+LTF+Acc"), 1) << form;
    EXPECT_NE(msgs().find(message), std::string::npos) << form;
    EXPECT_EQ(count(screenLines(), "Long term fatigue for: "), 0) << form;
  }

  EXPECT_EQ(worker("Name", {"W1"}, "Pri+Wor+Acc"), 0);
  EXPECT_EQ(count(screenLines(), "Workability Analysis W1"), 1);
  EXPECT_EQ(worker("Name", {"NOSUCH"}, "Pri+Wor+Acc"), 1);
  screenLines();
  EXPECT_EQ(currentDirectory(), 2);
}

}  // namespace
}  // namespace liskavor
