// The PRINT workers over result rows, transfer functions, matrices,
// specific points and speed-reduction curves, and DMPSPC.
#include <cmath>
#include <sstream>

#include "app/presentation/tests/print_fixture.h"
#include "app/rsfwd.h"
#include "app/rsmac.h"
#include "app/tests/sncurve_fixture.h"

namespace liskavor {
namespace {

using PrintWorkersTest = PrintTest;

// The cells of the comma-separated rows that hold NCELLS cells.
std::vector<std::vector<std::string>> csvRows(const std::vector<std::string>& lines, std::size_t ncells) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& l : lines) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t at = 0; at != std::string::npos; from = at + 1) {
      at = l.find(';', from);
      const std::string cell = l.substr(from, at == std::string::npos ? std::string::npos : at - from);
      const std::size_t first = std::min(cell.find_first_not_of(' '), cell.size());
      cells.emplace_back(ftTrimmed(std::string_view(cell).substr(first)));
    }
    if (cells.size() == ncells) rows.push_back(cells);
  }
  return rows;
}

// ---- DMPSPC -------------------------------------------------------------------

TEST_F(PrintWorkersTest, FunctionOrdinatesThreePairsARowOnTheScreenAndOneInAFile) {
  std::vector<float> frq;
  std::vector<float> amp;
  for (int i = 1; i <= 20; ++i) {
    frq.push_back(0.1f * static_cast<float>(i));
    amp.push_back(static_cast<float>(i));
  }
  int st = 0;
  RSSETD(1, st);
  functionRow("JS20", "WAV-SPC-JONSWAP", "twenty points", {20}, frq, amp);

  DMPSPC(kDmpWaveSpectrum, 1, "JS20", st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "   Print of wave spectrum: JS20"), 1) << joined(lines);
  int rows = 0;
  for (const std::string& l : lines)
    if (l.find("E+0") != std::string::npos || l.find("E-0") != std::string::npos) ++rows;
  EXPECT_EQ(rows, 7) << joined(lines);
  // The last row holds the pairs 19 and 20.
  EXPECT_EQ(count(lines, "2.000E+01"), 1);

  destination(2);
  DMPSPC(kDmpWaveSpectrum, 2, "JS20", st);
  EXPECT_EQ(st, 0);
  lines = fileLines("pt.LIS");
  EXPECT_EQ(count(lines, "Print of wave spectrum: JS20"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "twenty points"), 1);
  rows = 0;
  for (const std::string& l : lines)
    if (l.find("E+0") != std::string::npos || l.find("E-0") != std::string::npos) ++rows;
  EXPECT_EQ(rows, 20) << joined(lines);
  // No headings are left for the pages that follow.
  EXPECT_EQ(pagcom().mainLines + pagcom().subLines + pagcom().tableLines, 0);
}

TEST_F(PrintWorkersTest, FunctionOrdinatesOfResultsAndTheirFaults) {
  // A row whose count says 250 prints the 201 points stored.
  std::vector<float> frq(201);
  std::vector<float> amp(201, 1.0f);
  for (int i = 0; i < 201; ++i) frq[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i + 1);
  functionRow("INRS  12", "RES-SPC-AUTO", "", {250}, frq, amp);
  destination(2);
  int st = 0;
  DMPSPC(kDmpAutoSpectrum, 2, "INRS  12", st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> lines = fileLines("pt.LIS");
  EXPECT_EQ(count(lines, "Print of auto response spectrum: 12"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "1.000E+00"), 201);

  // A general gamma spectrum has no ordinates; a name without a number.
  destination(1);
  RSSETD(1, st);
  functionRow("GAM", "WAV-SPC-GAMMA", "", {0}, {}, {});
  DMPSPC(kDmpWaveSpectrum, 1, "GAM", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(count(screenLines(), "No spectrum ordinates exist for a general gamma spectrum"), 1);
  DMPSPC(kDmpAutoSpectrum, 1, "GAM", st);
  EXPECT_EQ(st, -1);
  EXPECT_NE(msgs().find("Result name GAM"), std::string::npos);
}

// ---- Short-term statistics and response spectra --------------------------------

struct StsCase {
  int distribution;
  int option;
  std::vector<float> values;
  std::vector<float> second;
  std::vector<std::string> expected;  // texts of the value row
};

TEST_F(PrintWorkersTest, ShortTermStatisticsOfAUnitSpectrum) {
  spectrum(1, 1.0f, 8.0f, 0.0f);
  // References: Q = exp(-x^2/2); x = sqrt(2 ln(1/Q)); N = D/Tz; for a
  // probability p of the largest of N peaks Q = 1 - (1 - p)^(1/N)
  // (python3, double precision).
  const StsCase cases[] = {
      {1, 1, {2.0f}, {}, {"1.353E-01"}},
      {1, 2, {0.01f}, {}, {"3.035E+00"}},
      {1, 3, {10800.0f}, {}, {"1.080E+04", "3.797E+00", "7.407E-04", "1.350E+03"}},
      {1, 4, {0.01f}, {10800.0f}, {"1.080E+04", "4.860E+00", "7.445E-06", "1.350E+03"}},
      {2, 1, {2.0f}, {}, {"1.353E-01"}},
      {2, 2, {0.01f}, {}, {"3.035E+00"}},
  };
  for (const StsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "distribution " << c.distribution << " option " << c.option);
    int st = 0;
    PRISTS(1, c.distribution, c.option, 0, 0, {}, {}, st);
    ASSERT_EQ(st, 0);
    st = 1;
    PRISTS(2, c.distribution, c.option, 1, 1, c.values, c.second, st);
    EXPECT_EQ(st, 0);
    PRISTS(3, 0, 0, 0, 0, {}, {}, st);
    const std::vector<std::string> lines = screenLines();
    const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("       1 ") == 0 || l.find("      1 ") != std::string::npos;
    });
    ASSERT_NE(row, lines.end()) << joined(lines);
    for (const std::string& e : c.expected) EXPECT_NE(row->find(e), std::string::npos) << e << " in " << *row;
  }
}

TEST_F(PrintWorkersTest, ShortDurationIsRaisedToTzWithAWarning) {
  spectrum(1, 1.0f, 8.0f, 0.0f);
  int st = 0;
  PRISTS(1, 1, 3, 0, 0, {}, {}, st);
  const std::vector<float> durations = {4.0f, 16.0f};
  st = 1;
  PRISTS(2, 1, 3, 1, 2, durations, {}, st);
  EXPECT_EQ(st, 0);
  const std::string m = msgs();
  EXPECT_NE(m.find("Sea state duration is less than Tz for the spectrum"), std::string::npos) << m;
  const std::vector<std::string> lines = screenLines();
  // D = Tz, N = 1, Q = 1, level 0.
  EXPECT_EQ(count(lines, "8.000E+00  0.000E+00  1.000E+00  1.000E+00"), 1) << joined(lines);
}

TEST_F(PrintWorkersTest, ResponseSpectraStatisticsThroughTheCommand) {
  spectrum(1, 2.25f, 7.5f, 0.3f);
  spectrum(3, 0.0f, 0.0f, 0.0f);
  int xs = 0;
  XSPALT("Spec", "Spectrum Statistics", xs);
  const std::vector<int> numbers = {1, 2, 3};  // 2 does not exist
  int stored = 0;
  XSPIVC("RefNum", numbers, 3, stored, xs);
  ASSERT_EQ(call("Pri+RSp+Acc"), 0);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "6.000E+00"), 1) << joined(lines);  // 4 sqrt(2.25)
  EXPECT_EQ(count(lines, "7.500"), 1);
  // m0 = 0: significant response 0.
  EXPECT_EQ(count(lines, "     3  0.000E+00"), 1) << joined(lines);
  EXPECT_NE(msgs().find("INRS   2"), std::string::npos);
}

TEST_F(PrintWorkersTest, ShortTermResponsesFourPairsARowOnTheScreen) {
  std::vector<float> tz;
  std::vector<float> response;
  for (int i = 1; i <= 9; ++i) {
    tz.push_back(static_cast<float>(i));
    response.push_back(0.5f * static_cast<float>(i));
  }
  functionRow("ISTR   5", "SHO-TRM-RESP", "nine periods", {9}, tz, response);
  int xs = 0;
  int stored = 0;
  const std::vector<int> numbers = {5};
  for (int d : {1, 2}) {
    SCOPED_TRACE(d);
    destination(d);
    XSPIVC("RefNum", numbers, 1, stored, xs);
    ASSERT_EQ(call("Pri+STR+Acc"), 0);
    const std::vector<std::string> lines = d == 1 ? screenLines() : fileLines("pt.LIS");
    EXPECT_EQ(count(lines, "   Short Term Response number 5: nine periods"), 1) << joined(lines);
    int rows = 0;
    for (const std::string& l : lines)
      if (l.find("E+0") != std::string::npos || l.find("E-0") != std::string::npos) ++rows;
    EXPECT_EQ(rows, d == 1 ? 3 : 9) << joined(lines);
    EXPECT_EQ(count(lines, d == 1 ? "9.000  4.500E+00" : "   9.000  4.500E+00"), 1);
  }
}

// A single-slope S-N curve in the common directory: inverse slope M,
// log10 of the intercept LOGA, both tails aligned unless TAILS says
// otherwise. The body's directory stays current.
void singleSlopeCurve(std::string_view name, float m, float logA, std::string_view tails = "Aligned") {
  writeSingleSlopeCurve(name, m, logA, tails);
}

TEST_F(PrintWorkersTest, NarrowBandFatigueOfAResponseSpectrum) {
  spectrum(1, 100.0f, 8.0f, 0.0f);
  singleSlopeCurve("USER-1", 3.0f, 12.164f);
  int xs = 0;
  int stored = 0;
  const std::vector<float> durations = {3600.0f, 7200.0f, 10800.0f};
  XSPRVC("Durat", durations, 3, stored, xs);
  const std::vector<int> numbers = {1};
  XSPIVC("RefD", numbers, 1, stored, xs);
  XSPTXT("SncD", "USER-1", xs);
  ASSERT_EQ(call("Pri+STF+Acc"), 0) << msgs();
  const std::vector<std::string> lines = screenLines();
  // Rayleigh ranges of scale sqrt(8 m0), 1/Tz cycles a second over
  // N = 10^logA S^-m: D = T/Tz (2 sqrt(2 m0))^m Gamma(1 + m/2) / 10^logA
  // (python3: 9.2786e-06 for an hour), proportional to the duration.
  for (const char* damage : {"9.279E-06", "1.856E-05", "2.784E-05"})
    EXPECT_EQ(count(lines, damage), 1) << damage << "\n" << joined(lines);
  EXPECT_EQ(count(lines, "1.250E-01"), 3);
  EXPECT_EQ(currentDirectory(), 2);
}

// Tails without a damage formula give no damage to print, not a 0 that
// reads as none: the print is refused naming the curve and its tails,
// once, before its table begins.
TEST_F(PrintWorkersTest, FatigueOverTailsWithoutAFormulaIsRefused) {
  spectrum(1, 100.0f, 8.0f, 0.0f);
  spectrum(2, 100.0f, 8.0f, 0.0f);
  singleSlopeCurve("ARBITR", 3.0f, 12.164f, "Arbitrary tail");
  int xs = 0;
  int stored = 0;
  const std::vector<float> durations = {3600.0f};
  XSPRVC("Durat", durations, 1, stored, xs);
  const std::vector<int> numbers = {1, 2};
  XSPIVC("RefD", numbers, 2, stored, xs);
  XSPTXT("SncD", "ARBITR", xs);
  msgs();
  EXPECT_NE(call("Pri+STF+Acc"), 0);
  const std::string m = msgs();
  const std::string said = "S-N curve ARBITR has tail options without a fatigue damage formula:";
  const std::size_t first = m.find(said);
  EXPECT_NE(first, std::string::npos) << m;
  EXPECT_EQ(m.find(said, first + 1), std::string::npos) << m;
  EXPECT_NE(m.find("Arbitrary tail (second segment) and Arbitrary tail (third segment)."), std::string::npos) << m;
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Short term fatigue, Rayleigh distribution"), 0) << joined(lines);
  EXPECT_EQ(count(lines, "0.000E+00"), 0) << joined(lines);
}

// ---- Response variables ----------------------------------------------------------

TEST_F(PrintWorkersTest, SecondOrderWithoutValuesPrintsItsHeadingLines) {
  FixedText<16> type("W2MOTSUM");
  std::array<char, 216> text{};
  text.fill(' ');
  const std::string_view description = "sum frequency heave";
  std::copy(description.begin(), description.end(), text.begin());
  int complexFlag = 1;
  float depth = 0.0f;
  int st = 0;
  RS2TCG("PUT", "HEAVESUM", type.span(), RkTexts{FText(text), 72}, complexFlag, depth, st);
  ASSERT_EQ(st, 0);
  PRIRV2(1, " ", 0.0f, 0.0f, 0.0f, st);
  ASSERT_EQ(st, 0);
  st = 1;
  PRIRV2(2, "HEAVESUM", 0.0f, 45.0f, 0.0f, st);
  EXPECT_EQ(st, 0);
  PRIRV2(3, " ", 0.0f, 0.0f, 0.0f, st);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Response variable: HEAVESUM"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "Response variable: sum frequency heave"), 1);
  EXPECT_EQ(count(lines, "Directions       :    0.0  45.0"), 1);
  EXPECT_EQ(count(lines, "Froude number"), 0);  // no forward speed in this directory
  st = 1;
  PRIRV2(2, "NOSUCH", 0.0f, 45.0f, 0.0f, st);
  EXPECT_EQ(st, 1);
}

TEST_F(PrintWorkersTest, LandscapeCsvRowsAgreeWithPeriodAndAmplitude) {
  const std::vector<float> w = {0.5f, 1.0f, 1.5f};
  transfer("HEAVE", "RIGID-MOTION", 1, 0.0f, 30.0f, 0.0f, w, {1.0f, -0.5f, 0.0f}, {0.5f, 2.0f, 0.0f}, "heave");
  RACHIC("PRINT ORIENT", 1);
  RACHIC("ABSCISSA AXIS", 2);
  destination(3);
  int xs = 0;
  XSPALT("Order", "First Order", xs);
  const std::array<std::string_view, 1> names = {"HEAVE"};
  int stored = 0;
  XSPTVC("Name", names, 1, stored, xs);
  const std::vector<float> dirs = {30.0f, 45.0f};
  XSPRVC("WavDir", dirs, 2, stored, xs);
  ASSERT_EQ(call("Pri+RVa+Acc"), 0);
  EXPECT_NE(msgs().find("available for response variable"), std::string::npos);

  const std::vector<std::vector<std::string>> rows = csvRows(fileLines("pt.csv"), 11);
  // The heading row, its rule and three rows of values.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][3], "Period");
  int values = 0;
  for (std::size_t r = 2; r < rows.size(); ++r) {
    const std::vector<std::string>& c = rows[r];
    const double period = std::stod(c[3]);
    const double omega = std::stod(c[9]);
    EXPECT_NEAR(period, 2.0 * M_PI / omega, 1.5e-3) << r;
    if (c[4].empty()) continue;
    ++values;
    EXPECT_NEAR(std::stod(c[6]), std::hypot(std::stod(c[4]), std::stod(c[5])), 2e-3) << r;
    // Deep water: L = 2 pi g / w^2.
    EXPECT_NEAR(std::stod(c[8]), 2.0 * M_PI * 9.81 / (omega * omega), 1.5e-3) << r;
  }
  EXPECT_EQ(values, 3);
  // The zero value has phase 0; the wave length at w = 1 is 61.638.
  EXPECT_EQ(rows[4][7], "0.000");
  EXPECT_EQ(rows[3][8], "61.638");
}

// The abscissae of low frequencies are wider than their F8.3 cells (wave
// lengths 2 pi g / w^2 of 10 km and more, periods 2 pi / w of 10,000 s and
// more): each is printed with as many decimals as the cell holds, else
// with a power of ten, and reads back as the value to its last digit; a
// value that fits keeps its three decimals.
TEST_F(PrintWorkersTest, AbscissaeWiderThanTheirCellsReadBack) {
  const std::vector<float> w = {0.0005f, 0.001f, 0.003f, 0.01f, 0.03f, 0.05f, 1.0f};
  transfer("HEAVE", "RIGID-MOTION", 1, 0.0f, 0.0f, 0.0f, w, std::vector<float>(w.size(), 1.0f),
           std::vector<float>(w.size(), 0.0f));
  float g = 0.0f;
  RAGERC("GRAVITY", g);
  RACHIC("PRINT ORIENT", 1);
  RACHIC("ABSCISSA AXIS", 3);
  // Whether a printed cell stands for EXACT to half a unit of its last
  // digit.
  const auto readsBack = [](const std::string& cell, double exact) {
    const std::size_t e = cell.find('E'), point = cell.find('.');
    if (cell.find('*') != std::string::npos || point == std::string::npos) return false;
    const int decimals = static_cast<int>((e == std::string::npos ? cell.size() : e) - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(cell.substr(e + 1));
    return std::fabs(std::stod(cell) - exact) <= 0.5 * std::pow(10.0, exponent - decimals) + 1e-6 * exact;
  };
  for (int d : {1, 3}) {
    SCOPED_TRACE(d == 1 ? "screen" : "comma-separated file");
    destination(d);
    int st = 0;
    PRIRV1(1, " ", 0.0f, 0.0f, st);
    ASSERT_EQ(st, 0);
    PRIRV1(2, "HEAVE", 0.0f, 0.0f, st);
    EXPECT_EQ(st, 0);
    PRIRV1(3, " ", 0.0f, 0.0f, st);
    const std::vector<std::string> lines = d == 1 ? screenLines() : fileLines("pt.csv");
    // Per frequency the cells of wave length, frequency and period: in the
    // file all eleven columns; at the screen's width the first line of a
    // row holds eight, and the wave length is the fifth word from its end.
    std::vector<std::array<std::string, 3>> cells;
    if (d == 3) {
      for (const std::vector<std::string>& c : csvRows(lines, 11))
        if (c[4].find("E+00") != std::string::npos) cells.push_back({c[3], c[8], c[9]});
    } else {
      for (const std::string& l : lines) {
        if (l.find("E+00") == std::string::npos) continue;
        std::istringstream in(l);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.size() >= 5) cells.push_back({words[words.size() - 5], "", ""});
      }
    }
    ASSERT_EQ(cells.size(), w.size()) << joined(lines);
    for (std::size_t i = 0; i < w.size(); ++i) {
      const double omega = w[i];
      const double length = 2.0 * M_PI * g / (omega * omega);
      EXPECT_TRUE(readsBack(cells[i][0], length)) << cells[i][0] << " for " << length;
      if (d == 3) {
        EXPECT_TRUE(readsBack(cells[i][1], omega)) << cells[i][1];
        EXPECT_TRUE(readsBack(cells[i][2], 2.0 * M_PI / omega)) << cells[i][2];
      }
    }
    EXPECT_EQ(cells.back()[0], "61.638");
  }
}

TEST_F(PrintWorkersTest, FirstOrderOptionsAndAbscissae) {
  const std::vector<float> w = {1.0f};
  transfer("ROLL", "RIGID-MOTION", 1, 0.0f, 0.0f, 0.0f, w, {0.01f}, {0.0f});
  transfer("ROLLX", "RIGID-MOTION", 1, 0.0f, 0.0f, 0.0f, w, {0.01f}, {0.0f});
  transfer("GEN", "GENERAL-RESPONSE", 0, 0.0f, 0.0f, 0.0f, w, {2.0f}, {0.0f}, "a general response");
  RACHIC("ORDINATE UNITS", 2);
  RACHIC("PRINT ORIENT", 1);
  int st = 0;
  PRIRV1(1, " ", 0.0f, 0.0f, st);
  ASSERT_EQ(st, 0);
  for (const char* name : {"ROLL", "ROLLX", "GEN"}) {
    st = 1;
    PRIRV1(2, name, 0.0f, 0.0f, st);
    EXPECT_EQ(st, 0) << name;
  }
  PRIRV1(3, " ", 0.0f, 0.0f, st);
  const std::vector<std::string> lines = screenLines();
  // Degrees for ROLL only (0.01 rad = 0.573 deg).
  EXPECT_EQ(count(lines, "ROLL        0.00   0.000    1.000   5.730E-01  0.000E+00  5.730E-01"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "ROLLX       0.00   0.000    1.000   1.000E-02  0.000E+00  1.000E-02"), 1);
  // Without the complex flag only the amplitude; a general response has
  // no extra abscissae but its description (on the row's second line at
  // the screen's width).
  const auto gen = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("GEN ") == 0; });
  ASSERT_NE(gen, lines.end());
  EXPECT_EQ(*gen, "GEN         0.00   0.000    1.000                         2.000E+00");
  ASSERT_NE(gen + 1, lines.end());
  EXPECT_EQ(*(gen + 1), std::string(41, ' ') + "a general response");
}

// ---- Matrices ------------------------------------------------------------------

TEST_F(PrintWorkersTest, MatrixElementOverFrequenciesAndWholeMatrixAtOne) {
  std::array<char, 144> text{};
  text.fill(' ');
  std::array<float, 8> par{};  // water depth 0: deep water
  int npar = 0;
  int st = 0;
  for (const char* kind : {"ADDMASS", "BODYMASS"}) {
    RSMACG("PUT", "BODY1", kind, RkTexts{FText(text), 72}, npar, par, st);
    ASSERT_EQ(st, 0);
  }
  std::vector<float> m(36);
  for (float w : {0.5f, 1.0f}) {
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) m[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = 10.0f * i + j + w;
    RSMATP("BODY1", "ADDMASS", w, 6, 6, m, st);
    ASSERT_EQ(st, 0);
    RSMATP("BODY1", "BODYMASS", w, 6, 6, m, st);
  }
  PRIMTX("BODY1", false, "ADDMASS", 0.0f, 35, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> lines = screenLines();
  // M(3,5) at 0.5 and 1.0 with T = 2 pi / w and L = 2 pi g / w^2
  // (python3: 12.566, 246.55; 6.2832, 61.638).
  EXPECT_EQ(count(lines, "0.500  3.550E+01  1.257E+01  2.466E+02"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "3.600E+01  6.283E+00  6.164E+01"), 1);

  PRIMTX("BODY1", true, "ADDMASS", 1.0f, 11, st);
  EXPECT_EQ(st, 0);
  lines = screenLines();
  EXPECT_EQ(count(lines, "Matrix given for frequency:   1.000"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "  6  6.200E+01  6.300E+01  6.400E+01  6.500E+01  6.600E+01  6.700E+01"), 1);
  PRIMTX("BODY1", true, "BODYMASS", 1.0f, 11, st);
  EXPECT_EQ(st, 0);
  lines = screenLines();
  EXPECT_EQ(count(lines, "Matrix given for frequency"), 0) << joined(lines);
  EXPECT_EQ(count(lines, "  6  6.200E+01  6.300E+01  6.400E+01  6.500E+01  6.600E+01  6.700E+01"), 1);

  // The titles, in a list file.
  destination(2);
  PRIMTX("BODY1", false, "ADDMASS", 0.0f, 35, st);
  PRIMTX("BODY1", true, "ADDMASS", 0.5f, 11, st);
  lines = fileLines("pt.LIS");
  EXPECT_EQ(count(lines, "Print of matrix: ADDMASS"), 2) << joined(lines);
  EXPECT_EQ(count(lines, "Element number: 35  for body BODY1"), 1);
  EXPECT_EQ(count(lines, "Current body: BODY1"), 1);
  destination(1);

  // A matrix that does not exist refuses the command.
  PRIMTX("BODY1", true, "DAMPING", 1.0f, 11, st);
  EXPECT_EQ(st, 1);
}

// ---- Specific points and speed-reduction curves ----------------------------------

TEST_F(PrintWorkersTest, SpecificPointDescriptionIsCutByOrientation) {
  int st = 0;
  RSSETD(1, st);
  const std::string text = "a description that runs on well past thirty characters";
  const std::array<float, 3> xyz = {1.0f, -2.0f, 3.5f};
  RSSPPP(1, "P1", text, xyz, st);
  ASSERT_EQ(st, 0);
  for (int orient : {2, 1}) {
    RACHIC("PRINT ORIENT", orient);
    PRISPP(1, " ", st);
    ASSERT_EQ(st, 0);
    st = 1;
    PRISPP(2, "P1", st);
    EXPECT_EQ(st, 0);
    PRISPP(3, " ", st);
    const std::vector<std::string> lines = screenLines();
    const std::size_t cut = orient == 2 ? 30 : text.size();
    EXPECT_EQ(count(lines, text.substr(0, cut)), 1) << joined(lines);
    EXPECT_EQ(count(lines, text.substr(0, cut + 1)), orient == 2 ? 0 : 1);
    EXPECT_EQ(count(lines, "1.000E+00 -2.000E+00  3.500E+00"), 1) << joined(lines);
  }
}

TEST_F(PrintWorkersTest, SpeedReductionCurveAndItsDirections) {
  int st = 0;
  RSSETD(1, st);
  std::array<char, 216> text{};
  text.fill(' ');
  std::vector<float> hs = {1.0f, 3.0f};
  std::vector<float> fn = {0.2f, 0.1f};
  int n = 2;
  RSSPDA("PUT", "SC1", RkTexts{FText(text), 72}, n, hs, fn, st);
  ASSERT_EQ(st, 0);
  for (float d : {0.0f, 30.0f, 60.0f}) {
    std::array<float, 1> dir = {d};
    int nd = 1;
    RSSPCA("PUT", "SC1", nd, dir, st);
    ASSERT_EQ(st, 0);
  }
  RSSETD(2, st);
  int xs = 0;
  const std::array<std::string_view, 1> names = {"SC1"};
  int stored = 0;
  XSPTVC("Name", names, 1, stored, xs);
  ASSERT_EQ(call("Pri+SPC+Acc"), 0);
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "SC1"), 2);  // once per table
  EXPECT_EQ(count(lines, "60.00"), 1);
  EXPECT_EQ(count(lines, "3.000  1.000E-01"), 1) << joined(lines);
  EXPECT_EQ(currentDirectory(), 2);
}

// ---- The command -----------------------------------------------------------------

TEST_F(PrintWorkersTest, RefusalsOfTheCommand) {
  struct Case {
    std::string action;
    std::string message;
  };
  const Case cases[] = {
      {"Pri+Wor+Acc", "Print of workability analysis is not available in this version."},
      {"Pri+LTR+Acc", "Print of long term response is not available in this version."},
      {"Pri+STR+Acc", "No short term responses selected"},
      {"Pri+STF+Acc", "No durations specified"},
      {"Pri+SPP+Acc", "No specific point selected"},
      {"Pri+Xyz+Acc", "Callback to S/R PCPRIF is illegal. Action code:"},
      {"Pri+Mat+Tot+Acc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ZbAiClear();
    EXPECT_EQ(call(c.action), 1);
    EXPECT_NE(msgs().find(c.message), std::string::npos);
  }
}

// The dialog's frequency list, filled as it opens, and its accept look the
// same matrix up for one command: a missing matrix is said once. A second
// accept is a lookup of its own.
TEST_F(PrintWorkersTest, AMissingMatrixIsSaidOncePerLookup) {
  const auto said = [](const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("Added mass matrix does not exist"); at != std::string::npos;
         at = text.find("Added mass matrix does not exist", at + 1))
      ++n;
    return n;
  };
  ZbAiClear();
  ASSERT_EQ(call("Pri+Mat+AdM+Upd"), 0);
  EXPECT_EQ(call("Pri+Mat+AdM+Fre+Fil"), 0);
  int xs = 0;
  XSPALT("PreMod", "Single Element", xs);
  XSPINT("Elem", 33, xs);
  EXPECT_EQ(call("Pri+Mat+AdM+Acc"), 1);
  std::string shown = msgs();
  EXPECT_EQ(said(shown), 1) << shown;
  EXPECT_EQ(call("Pri+Mat+AdM+Acc"), 1);
  shown = msgs();
  EXPECT_EQ(said(shown), 1) << shown;
}

TEST_F(PrintWorkersTest, DialogPreparationAndListFills) {
  ZbAiClear();
  ASSERT_EQ(call("Pri+STS+Upd"), 0);
  FixedText<20> text;
  int xs = 0;
  XSGALT("Dist", text.span(), xs);
  EXPECT_EQ(text.trimmed(), "Rayleigh");
  XSGALT("Input", text.span(), xs);
  EXPECT_EQ(text.trimmed(), "Sea State Duration");

  for (int n : {4, 9}) spectrum(n, 1.0f, 8.0f, 0.0f);
  ASSERT_EQ(call("Pri+RSp+MNm+Fil"), 0);
  std::array<int, 4> numbers{};
  int count = 0;
  XSGIVC("RefNum", numbers, 4, count, xs);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(numbers[0], 4);
  EXPECT_EQ(numbers[1], 9);

  ASSERT_EQ(call("Pri+Mat+AdM+Ele+Fil"), 0);
  std::array<int, 40> elements{};
  XSGIVC("Elem", elements, 40, count, xs);
  EXPECT_EQ(count, 36);
  EXPECT_EQ(elements[6], 21);
  EXPECT_EQ(elements[35], 66);
}

TEST_F(PrintWorkersTest, AStopEndsTheListingAndTheNextPrintIsWhole) {
  for (int n = 1; n <= 40; ++n) spectrum(n, 1.0f, 8.0f, 0.0f);
  std::vector<int> numbers;
  for (int n = 1; n <= 40; ++n) numbers.push_back(n);
  int xs = 0;
  int stored = 0;
  XSPALT("Spec", "Spectrum Statistics", xs);
  XSPIVC("RefNum", numbers, 40, stored, xs);
  stopAfterPages_ = 0;  // the first page end stops
  call("Pri+RSp+Acc");
  const int stoppedRows = count(screenLines(), "8.000  1.000E+00");
  EXPECT_GT(stoppedRows, 0);
  EXPECT_LT(stoppedRows, 40);
  stopAfterPages_ = -1;
  XSPALT("Spec", "Spectrum Statistics", xs);
  XSPIVC("RefNum", numbers, 40, stored, xs);
  EXPECT_EQ(call("Pri+RSp+Acc"), 0);
  EXPECT_EQ(count(screenLines(), "8.000  1.000E+00"), 40);
}

}  // namespace
}  // namespace liskavor
