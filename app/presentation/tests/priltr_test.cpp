// PRINT of long-term responses: the parameter table with the row over all
// directions, the responses at the stored levels, and the responses at the
// return periods (read off the fit, or stored with a tabulated
// distribution). Return-period values are checked against the closed form
// A (ln(N))^(1/B), N = years 31536000 / T the response cycles of the
// long-term period T in the years: a direction's distribution is that of
// the direction given that it occurs (its probability not applied), the
// row over all directions has every direction's cycles in its period.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/presentation/priltr.h"
#include "app/presentation/tests/print_fixture.h"
#include "app/rsltc.h"

namespace liskavor {
namespace {

class PriltrTest : public PrintTest {
 protected:
  static void control(const std::string& name) {
    FixedText<16> type("RESPONSE");
    std::array<char, 3 * 72> text;
    text.fill(' ');
    ftAssign(FText(text.data(), 72), "Long term response for: " + name + " using long crested sea");
    int st = 0;
    RSLTCG("PUT", name, type.span(), RkTexts{FText(text), 72}, st);
    ASSERT_EQ(st, 0);
  }
  static void record(const std::string& name, float dir, std::vector<float> levels, std::vector<float> values,
                     std::vector<float> par) {
    int st = 0;
    RSLTDP(name, dir, 0.0f, static_cast<int>(levels.size()), levels, values, static_cast<int>(par.size()), par, st);
    ASSERT_EQ(st, 0);
  }
  static void returnPeriods(std::vector<float> years) {
    int st = 0;
    RACHRA("RETURN PERIOD", static_cast<int>(years.size()), years, 1, st);
  }
  // The line of the table that begins (after blanks) with HEAD.
  static std::string rowOf(const std::vector<std::string>& lines, std::size_t from, std::string_view head) {
    for (std::size_t i = from; i < lines.size(); ++i) {
      const std::size_t at = lines[i].find_first_not_of(' ');
      if (at != std::string::npos && lines[i].compare(at, head.size(), head) == 0) return lines[i];
    }
    return {};
  }
  static std::size_t lineIndex(const std::vector<std::string>& lines, std::string_view text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
  }
  // The response exceeded once in YEARS by the cycles of long-term period
  // T (s) of a Weibull distribution of scale A and shape B: Q(x) N = 1
  // with N = years 31536000 / T.
  static double returnLevel(double a, double b, double t, double years) {
    return a * std::pow(std::log(years * 31536000.0 / t), 1.0 / b);
  }
  static std::vector<double> numbers(const std::string& line) {
    std::vector<double> out;
    const char* p = line.c_str();
    char* end = nullptr;
    while (*p != '\0') {
      const double v = std::strtod(p, &end);
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    }
    return out;
  }
};

TEST_F(PriltrTest, FittedResponseWithAllDirections) {
  control("HEAVE");
  // S 2, probability 0.5, 3 passes, period 8, scale 4 (x S), shape 2,
  // residual 0.01, kind 1.
  record("HEAVE", 30.0f, {2, 4, 6, 8, 10}, {1, 2, 3, 4, 5}, {2.0f, 0.5f, 3.0f, 8.0f, 4.0f, 2.0f, 0.01f, 0.0f, 1.0f});
  record("HEAVE", 361.0f, {2, 4, 6, 8, 10}, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}, {2.0f, 0.0f, 0.0f, 6.0f, 3.0f, 1.5f, 0.02f, 0.0f});
  returnPeriods({1, 5, 10, 0, 100});
  int status = 9;
  PRILTR("HEAVE", status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> lines = screenLines();
  const std::string all = joined(lines);
  EXPECT_EQ(count(lines, "Parameters used in long term distribution:"), 1) << all;
  EXPECT_EQ(count(lines, "Froude number         : 0.000"), 1) << all;
  EXPECT_EQ(count(lines, "Long term response for: HEAVE using long crested sea"), 1) << all;

  const std::size_t t1 = lineIndex(lines, "Parameters used in long term distribution:");
  // Kind 1: scale, slope, residual; no threshold. The row over all
  // directions has neither probability nor iteration count.
  std::vector<double> v = numbers(rowOf(lines, t1, "30.00"));
  ASSERT_EQ(v.size(), 7u) << all;
  EXPECT_EQ(v, (std::vector<double>{30.0, 0.5, 8.0, 4.0, 2.0, 0.01, 3.0}));
  v = numbers(rowOf(lines, t1, "All inc."));
  EXPECT_EQ(v, (std::vector<double>{6.0, 3.0, 1.5, 0.02})) << all;

  const std::size_t t2 = lineIndex(lines, "Response given probability of exceedance:");
  ASSERT_LT(t2, lines.size());
  EXPECT_EQ(count(lines, "-LOG(Q)=10"), 1) << all;
  EXPECT_EQ(numbers(rowOf(lines, t2, "30.00")), (std::vector<double>{30.0, 1, 2, 3, 4, 5}));

  // Three return periods (the 0 ends the list), read off the fits.
  const std::size_t t3 = lineIndex(lines, "Response given return period in years:");
  ASSERT_LT(t3, lines.size());
  EXPECT_EQ(count(lines, "Years=10"), 1) << all;
  EXPECT_EQ(count(lines, "Years=100"), 0) << all;
  v = numbers(rowOf(lines, t3, "30.00"));
  ASSERT_EQ(v.size(), 4u) << all;
  for (int j = 0; j < 3; ++j) {
    const double e = returnLevel(4.0, 2.0, 8.0, std::array<double, 3>{1, 5, 10}[j]);
    EXPECT_NEAR(v[j + 1], e, 1e-3 * e) << j;
  }
  v = numbers(rowOf(lines, t3, "All inc."));
  ASSERT_EQ(v.size(), 3u) << all;
  EXPECT_NEAR(v[0], returnLevel(3.0, 1.5, 6.0, 1.0), 1e-3 * v[0]);
}

// A direction's return levels are those of the direction given that it
// occurs, as its levels at the probabilities are: the same five values
// whether it holds all the time, 0.3 of it beside a direction of
// probability 0 (which holds no data: period, scale and values 0, and
// prints 0 in as many columns as the others) or 0.3 beside another of 0.7
// (with a row over all directions, read off its own fit and period). None
// is 0.
TEST_F(PriltrTest, AFittedDirectionsReturnLevelsAreConditionalOnIt) {
  struct Case {
    const char* name;
    float probability;
    float other;  // the probability of heading 90; negative: no such row
    bool all;     // a row over all directions
  };
  const std::array<Case, 3> cases = {{{"ALONE", 1.0f, -1.0f, true},
                                      {"WITHZERO", 0.3f, 0.0f, false},
                                      {"BESIDE", 0.3f, 0.7f, true}}};
  const std::array<double, 5> years = {1, 5, 10, 50, 100};
  // S 1, scale 0.3878, shape 1.002, period 9.862 s; over all directions
  // scale 0.35, shape 1.1, period 9.0 s.
  const std::vector<float> values = {1.779f, 3.553f, 5.323f, 7.093f, 8.861f};
  std::vector<std::vector<double>> printed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control(c.name);
    record(c.name, 0.0f, {2, 4, 6, 8, 10}, values,
           {1.0f, c.probability, 4.0f, 9.862f, 0.3878f, 1.002f, 0.01058f, 0.0f, 1.0f});
    if (c.other == 0.0f)
      record(c.name, 90.0f, {2, 4, 6, 8, 10}, {0, 0, 0, 0, 0}, {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    if (c.other > 0.0f)
      record(c.name, 90.0f, {2, 4, 6, 8, 10}, {1, 2, 3, 4, 5},
             {1.0f, c.other, 3.0f, 7.5f, 0.25f, 1.2f, 0.01f, 0.0f, 1.0f});
    if (c.all)
      record(c.name, 361.0f, {2, 4, 6, 8, 10}, {1, 2, 3, 4, 5}, {1.0f, 0.0f, 0.0f, 9.0f, 0.35f, 1.1f, 0.02f, 0.0f});
    int status = 9;
    PRILTR(c.name, status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = screenLines();
    const std::string all = joined(lines);
    const std::size_t t3 = lineIndex(lines, "Response given return period in years:");
    ASSERT_LT(t3, lines.size());
    const std::vector<double> v = numbers(rowOf(lines, t3, "0.00"));
    ASSERT_EQ(v.size(), 6u) << all;
    for (std::size_t j = 0; j < years.size(); ++j) {
      const double e = returnLevel(0.3878, 1.002, 9.862, years[j]);
      EXPECT_NEAR(v[j + 1], e, 1e-3 * e) << years[j] << "\n" << all;
    }
    printed.emplace_back(v.begin() + 1, v.end());
    if (c.other == 0.0f) {
      const std::size_t t2 = lineIndex(lines, "Response given probability of exceedance:");
      EXPECT_EQ(numbers(rowOf(lines, t2, "90.00")), (std::vector<double>{90, 0, 0, 0, 0, 0})) << all;
      EXPECT_EQ(numbers(rowOf(lines, t3, "90.00")), (std::vector<double>{90, 0, 0, 0, 0, 0})) << all;
    }
    if (c.other > 0.0f) {
      const std::vector<double> w = numbers(rowOf(lines, t3, "90.00"));
      ASSERT_EQ(w.size(), 6u) << all;
      for (std::size_t j = 0; j < years.size(); ++j)
        EXPECT_NEAR(w[j + 1], returnLevel(0.25, 1.2, 7.5, years[j]), 1e-3 * w[j + 1]) << years[j];
    }
    if (c.all) {
      const std::vector<double> w = numbers(rowOf(lines, t3, "All inc."));
      ASSERT_EQ(w.size(), 5u) << all;
      for (std::size_t j = 0; j < years.size(); ++j)
        EXPECT_NEAR(w[j], returnLevel(0.35, 1.1, 9.0, years[j]), 1e-3 * w[j]) << years[j];
    }
  }
  // The same printed digits in the three cases.
  EXPECT_EQ(printed[1], printed[0]);
  EXPECT_EQ(printed[2], printed[0]);
}

TEST_F(PriltrTest, TabulatedValuesAreTakenAsStoredAndAZeroReferenceIsUndefined) {
  control("TAB1");
  record("TAB1", 0.0f, {2, 4, 6, 8, 10, 1, 5, 10, 50, 100}, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15},
         {1.0f, 1.0f, 2.0f, 7.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
  int status = 9;
  PRILTR("TAB1", status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> lines = screenLines();
  const std::size_t t3 = lineIndex(lines, "Response given return period in years:");
  EXPECT_EQ(numbers(rowOf(lines, t3, "0.00")), (std::vector<double>{0, 11, 12, 13, 14, 15})) << joined(lines);

  control("ZERO");
  record("ZERO", 0.0f, {2, 4}, {1, 2}, {0.0f, 1.0f, 1.0f, 7.0f, 3.0f, 2.0f, 0.0f, 0.0f, 1.0f});
  PRILTR("ZERO", status);
  EXPECT_EQ(status, 0);
  lines = screenLines();
  EXPECT_EQ(count(lines, "Undefined"), 1) << joined(lines);
}

// The words after HEADING of the column heading line that follows the
// line holding LEAD, cut at blanks or, in a comma-separated file, at the
// semicolons.
std::vector<std::string> headingsAfter(const std::vector<std::string>& lines, std::string_view lead) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(lead) == std::string::npos) ++i;
  while (i < lines.size() && lines[i].find("HEADING") == std::string::npos) ++i;
  std::vector<std::string> words;
  if (i == lines.size()) return words;
  std::string line = lines[i];
  std::replace(line.begin(), line.end(), ';', ' ');
  std::istringstream in(line);
  for (std::string w; in >> w;)
    if (w != "HEADING") words.push_back(w);
  return words;
}

// A tabulated response holds values for the return periods it was created
// with: they stand under those periods whatever RETURN PERIOD holds by the
// print, a period it had none for is no column (never a 0 under a period),
// and a line says so when they are not the periods a creation now would
// store, the setting's: so also for a response of an older model made with
// fewer levels than periods, which stored as many periods as levels. A
// record that says it was made without the fit fills the shorter of its
// lists with 0: a level of 0 is no column either.
TEST_F(PriltrTest, TabulatedValuesStandUnderThePeriodsTheyWereMadeFor) {
  struct Case {
    const char* name;
    std::vector<float> levels, values;  // as created: the exponents, then the periods
    std::vector<float> setting;
    std::vector<std::string> headings;
    std::vector<double> row;
    bool note;
    bool marked = false;  // the record says it was made without the fit
    std::vector<std::string> levelHeadings = {};
  };
  const std::vector<Case> cases = {
      {"CHANGED", {2, 4, 6, 8, 10, 1, 5, 10, 50, 100}, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}, {20, 200, 1000},
       {"Years=1", "Years=5", "Years=10", "Years=50", "Years=100"}, {11, 12, 13, 14, 15}, true},
      {"TWOMADE", {2, 4, 6, 8, 10, 1, 5, 0, 0, 0}, {1, 2, 3, 4, 5, 11, 12, 0, 0, 0}, {1, 5},
       {"Years=1", "Years=5"}, {11, 12}, false},
      {"THREELEV", {2, 4, 6, 1, 5, 10}, {1, 2, 3, 11, 12, 13}, {1, 5, 10, 50, 100},
       {"Years=1", "Years=5", "Years=10"}, {11, 12, 13}, true},
      {"THREECHG", {2, 4, 6, 1, 5, 10}, {1, 2, 3, 11, 12, 13}, {1, 5, 20, 50, 100},
       {"Years=1", "Years=5", "Years=10"}, {11, 12, 13}, true},
      {"TWOTHEN5", {2, 4, 6, 8, 10, 1, 5, 0, 0, 0}, {1, 2, 3, 4, 5, 11, 12, 0, 0, 0}, {1, 5, 10, 50, 100},
       {"Years=1", "Years=5"}, {11, 12}, true},
      {"SAME", {2, 4, 6, 8, 10, 1, 5, 10, 50, 100}, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}, {1, 5, 10, 50, 100},
       {"Years=1", "Years=5", "Years=10", "Years=50", "Years=100"}, {11, 12, 13, 14, 15}, false},
      {"TWOLEV", {2, 4, 0, 0, 0, 1, 5, 10, 50, 100}, {1, 2, 0, 0, 0, 11, 12, 13, 14, 15}, {1, 5, 10, 50, 100},
       {"Years=1", "Years=5", "Years=10", "Years=50", "Years=100"}, {11, 12, 13, 14, 15}, false, true,
       {"-LOG(Q)=2", "-LOG(Q)=4"}},
      {"TWOPER", {2, 4, 6, 1, 5, 0}, {1, 2, 3, 11, 12, 0}, {1, 5},
       {"Years=1", "Years=5"}, {11, 12}, false, true, {"-LOG(Q)=2", "-LOG(Q)=4", "-LOG(Q)=6"}},
  };
  const std::string note = "Only the return periods computed when the response was created are shown.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control(c.name);
    std::vector<float> par = {1.0f, 1.0f, 2.0f, 7.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    if (c.marked) par.push_back(1.0f);
    record(c.name, 0.0f, c.levels, c.values, par);
    std::vector<float> setting = c.setting;
    setting.resize(5, 0.0f);
    returnPeriods(setting);
    int status = 9;
    PRILTR(c.name, status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = screenLines();
    const std::string all = joined(lines);
    EXPECT_EQ(headingsAfter(lines, "Response given return period in years:"), c.headings) << all;
    if (!c.levelHeadings.empty()) {
      EXPECT_EQ(headingsAfter(lines, "Response given probability of exceedance:"), c.levelHeadings) << all;
    }
    const std::size_t t3 = lineIndex(lines, "Response given return period in years:");
    ASSERT_LT(t3, lines.size()) << all;
    std::vector<double> row = numbers(rowOf(lines, t3, "0.00"));
    ASSERT_FALSE(row.empty()) << all;
    row.erase(row.begin());
    EXPECT_EQ(row, c.row) << all;
    EXPECT_EQ(count(lines, note), c.note ? 1 : 0) << all;
    EXPECT_EQ(count(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(t3), lines.end()), "0.000E+00"), 0)
        << all;
  }
}

// A direction without data (no response: no period, no scale) cannot show
// how it was made; its record says so. Made without the fit from the
// levels ( 2 4 ) and five return periods, it prints two levels and the five
// periods, with zeros under each.
TEST_F(PriltrTest, ADirectionWithoutDataIsLabelledByHowItWasMade) {
  control("ROLL");
  record("ROLL", 0.0f, {2, 4, 0, 0, 0, 1, 5, 10, 50, 100}, std::vector<float>(10, 0.0f),
         {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f});
  returnPeriods({1, 5, 10, 50, 100});
  int status = 9;
  PRILTR("ROLL", status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> lines = screenLines();
  const std::string all = joined(lines);
  EXPECT_EQ(headingsAfter(lines, "Response given probability of exceedance:"),
            (std::vector<std::string>{"-LOG(Q)=2", "-LOG(Q)=4"}))
      << all;
  EXPECT_EQ(headingsAfter(lines, "Response given return period in years:"),
            (std::vector<std::string>{"Years=1", "Years=5", "Years=10", "Years=50", "Years=100"}))
      << all;
  const std::size_t t2 = lineIndex(lines, "Response given probability of exceedance:");
  EXPECT_EQ(numbers(rowOf(lines, t2, "0.00")), std::vector<double>(3, 0.0)) << all;
  const std::size_t t3 = lineIndex(lines, "Response given return period in years:");
  EXPECT_EQ(numbers(rowOf(lines, t3, "0.00")), std::vector<double>(6, 0.0)) << all;
  EXPECT_EQ(count(lines, "Only the return periods computed when the response was created are shown."), 0) << all;
}

// A residual standard deviation stored below 0 (by older models, where
// rounding left the residual sum of squares of an exact fit below 0) is
// printed as 0, for the two-parameter fit (R6) and the three-parameter
// one (R7); a positive one as it is.
TEST_F(PriltrTest, AResidualDeviationIsNeverPrintedNegative) {
  struct Case {
    const char* name;
    float kind, r6, r7;
    std::vector<double> row;  // heading, probability, period, scale, (threshold,) slope, deviation, passes
  };
  const std::vector<Case> cases = {
      {"KIND1", 1.0f, -2.919e-7f, 0.0f, {30.0, 0.5, 8.0, 4.0, 2.0, 0.0, 3.0}},
      {"KIND1POS", 1.0f, 2.919e-7f, 0.0f, {30.0, 0.5, 8.0, 4.0, 2.0, 2.919e-7, 3.0}},
      {"KIND2", 2.0f, 1.5f, -3.0e-7f, {30.0, 0.5, 8.0, 4.0, 2.0, 1.5, 0.0, 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control(c.name);
    record(c.name, 30.0f, {2}, {1}, {2.0f, 0.5f, 3.0f, 8.0f, 4.0f, 2.0f, c.r6, c.r7, c.kind, 0.0f});
    int status = 9;
    PRILTR(c.name, status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = screenLines();
    const std::size_t t1 = lineIndex(lines, "Parameters used in long term distribution:");
    const std::string row = rowOf(lines, t1, "30.00");
    EXPECT_EQ(numbers(row), c.row) << joined(lines);
  }
}

// A period or level the heading has no room for in its usual form
// (up to 4 and 2 characters) is written in a form that reads back as it,
// on the screen and in a comma-separated file, over the values of that
// period (here read off the fit: A (ln N)^(1/B)). Whole periods of 1 to
// 9999 and levels of 1 to 99 keep the usual form.
TEST_F(PriltrTest, HeadingsReadBackAsTheirPeriodsAndLevels) {
  control("HEAVE");
  record("HEAVE", 30.0f, {1, 3, 12, 15, 120}, {1, 2, 3, 4, 5}, {2.0f, 1.0f, 3.0f, 8.0f, 4.0f, 2.0f, 0.01f, 0.0f, 1.0f, 0.0f});
  const std::vector<std::string> levels = {"-LOG(Q)=1", "-LOG(Q)=3", "-LOG(Q)=12", "-LOG(Q)=15", "-LOG(Q)=120"};
  const std::vector<std::vector<float>> settings = {{0.5f, 2.5f, 1e4f, 1e5f, 1e6f}, {1.0f, 100.0f, 9999.0f, 0.333f, 0.0f}};
  for (int d : {1, 3}) {
    for (const std::vector<float>& setting : settings) {
      SCOPED_TRACE(setting[0]);
      destination(d);
      returnPeriods(setting);
      int status = 9;
      PRILTR("HEAVE", status);
      EXPECT_EQ(status, 0);
      const std::vector<std::string> lines = d == 1 ? screenLines() : fileLines("pt.csv");
      const std::string all = joined(lines);
      EXPECT_EQ(headingsAfter(lines, "Response given probability of exceedance:"), levels) << all;
      const std::vector<std::string> years = headingsAfter(lines, "Response given return period in years:");
      const std::size_t t3 = lineIndex(lines, "Response given return period in years:");
      std::string row = rowOf(lines, t3, "30.00");
      std::replace(row.begin(), row.end(), ';', ' ');
      const std::vector<double> v = numbers(row);
      std::size_t n = 0;
      while (n < setting.size() && setting[n] > 0.0f) ++n;
      ASSERT_EQ(years.size(), n) << all;
      ASSERT_EQ(v.size(), n + 1) << all;
      for (std::size_t j = 0; j < n; ++j) {
        ASSERT_EQ(years[j].rfind("Years=", 0), 0u) << years[j];
        EXPECT_EQ(std::strtof(years[j].c_str() + 6, nullptr), setting[j]) << years[j];
        const float y = setting[j];
        if (y >= 1.0f && y <= 9999.0f && y == std::floor(y)) {
          EXPECT_EQ(years[j], "Years=" + std::to_string(static_cast<int>(y)));
        }
        const double e = returnLevel(4.0, 2.0, 8.0, y);
        EXPECT_NEAR(v[j + 1], e, 1e-3 * e) << years[j];
      }
    }
  }
}

// The Froude number line says how the values were made, not what the
// setting says at the print: a record made with speed reduction says so,
// one made at its Froude number gives that number. A record of an older
// model holds nine parameters and does not say: it follows the setting.
TEST_F(PriltrTest, TheSpeedLineSaysHowTheValuesWereMade) {
  control("HEAVE");
  const std::vector<float> older = {2.0f, 1.0f, 1.0f, 8.0f, 4.0f, 2.0f, 0.0f, 0.0f, 1.0f};
  // made: the record's flag, or -1 for the older record.
  for (int made : {-1, 0, 1}) {
    std::vector<float> params = older;
    if (made >= 0) params.push_back(static_cast<float>(made));
    record("HEAVE", 30.0f, {2}, {1}, params);
    for (int on : {0, 1}) {
      SCOPED_TRACE(std::to_string(made) + " with the setting " + std::to_string(on));
      int st = 0;
      RACHIA("SPEED_REDUCT", 1, std::vector<int>{on}, 1, st);
      ASSERT_EQ(st, 0);
      PRILTR("HEAVE", st);
      EXPECT_EQ(st, 0);
      const std::vector<std::string> lines = screenLines();
      const int reduced = made < 0 ? on : made;
      EXPECT_EQ(count(lines, "Speed-reduction is accounted for"), reduced) << joined(lines);
      EXPECT_EQ(count(lines, "Froude number         : 0.000"), 1 - reduced);
      EXPECT_EQ(msgs().find("SPEED_REDUCT"), std::string::npos);
    }
  }
}

TEST_F(PriltrTest, CtrlCStopsAtThePageEndAndTheNextPrintIsWhole) {
  control("HEAVE");
  for (float dir : {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f})
    record("HEAVE", dir, {2, 4, 6, 8, 10}, {1, 2, 3, 4, 5}, {2.0f, 0.2f, 3.0f, 8.0f, 4.0f, 2.0f, 0.01f, 0.0f, 1.0f});
  const auto [stopped, whole] = stopThenWhole(
      [] {
        int st = 9;
        PRILTR("HEAVE", st);
        return st;
      },
      12);
  EXPECT_EQ(stopped, -1);
  EXPECT_EQ(whole, 0);
  EXPECT_EQ(count(wholeLines_, "Response given return period in years:"), 1);
}

TEST_F(PriltrTest, ThroughThePrintCommandAndItsRefusal) {
  control("HEAVE");
  record("HEAVE", 30.0f, {2}, {1}, {2.0f, 1.0f, 1.0f, 8.0f, 4.0f, 2.0f, 0.0f, 0.0f, 1.0f});
  registerLongTermPrint();
  int xs = 0, stored = 0;
  const std::vector<std::string_view> names = {"HEAVE"};
  XSPTVC("ResNam", names, 1, stored, xs);
  EXPECT_EQ(call("Pri+LTR+Acc"), 0);
  EXPECT_EQ(count(screenLines(), "Response given return period in years:"), 1);
  ZbAiDelete("ResNam");
  EXPECT_EQ(call("Pri+LTR+Acc"), 1);
  EXPECT_NE(msgs().find("No long term response selected"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
