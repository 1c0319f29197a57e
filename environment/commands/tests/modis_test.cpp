// The display workers of the environment library, each inside a drawing
// begun as the DISPLAY dialogs begin it. Drawn values are checked against
// closed forms: the abscissa conversions 2 pi / w and 2 pi g / w^2, the
// normalised cos^n weights, the sector integrals t/2 + sin(2t)/4 of cos^2
// (reference figures from python3), and the S-N segments
// N = 10^(logA - m log10 S).
#include <cmath>
#include <limits>

#include "environment/commands/mopri.h"
#include "environment/commands/tests/display_fixture.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A point text: NAME from column 1, VALUE right-justified to column 20
// from column FROM.
std::string pointLine(std::string name, std::string_view value, std::size_t from) {
  // The name fills columns 1 to FROM-1, padded or cut by resize. With FROM 9, Hs takes 8 columns
  // and the value 3.0 takes 3, so 20 - 8 - 3 = 9 blanks go between them. The value must fit in the
  // columns left, as the blank count is unsigned and would wrap.
  name.resize(from - 1, ' ');
  return name + std::string(20 - (from - 1) - value.size(), ' ') + std::string(value);
}
std::string spectrumLine(std::string name, std::string_view value) { return pointLine(std::move(name), value, 9); }
std::string curveLine(std::string name, std::string_view value) { return pointLine(std::move(name), value, 8); }

class ModisTest : public DisplayTest {
 protected:
  // Leaves the drawing open so that the test can read curves, titles and texts; the test then
  // calls end() before the next drawing. The preset -99 shows up in the comparison if a worker
  // returns without setting its status.
  static int spectra(void (*worker)(int, std::span<const std::string>, int&), std::vector<std::string> names) {
    begin();
    int status = -99;
    worker(static_cast<int>(names.size()), names, status);
    return status;
  }
  static int spreading(std::string_view name, float spacing) {
    begin();
    int status = -99;
    MODISF(name, spacing, status);
    return status;
  }
  // The row must exist before SLK can be set, as the record number is looked up by name. A nonzero
  // SLK makes MODISN add a mean curve when it draws this curve alone.
  static void curveRow(std::string_view name, std::array<float, 10> par, float slk = 0.0f) {
    addCurve(name, "USER", par);
    const auto [snc, slkField] = ids("SNC.SLK");
    RKRV1(JPUT, snc, row("SNC.NAM", name), slkField, slk);
  }
  // The tolerance is 1e-5 absolute up to a magnitude of 1 and relative above it, so 1e12 cycles
  // may be off by 1e7. A wrong length ends this helper only, and the test goes on.
  static void expectNear(const std::vector<float>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-5 * std::max(1.0, std::fabs(want[i]))) << what << " " << i;
  }
};

// ---- MODISB, MOOTYP, SFCADR -------------------------------------------------

TEST_F(ModisTest, BeginMakesTheTwoDisplaysOnceAndDrawsTheGraph) {
  const int before = pncommon().nextFree[kPnGraph - 1];
  // Both passes expect the same count, before + 2, so the second call has to find the displays of
  // the first instead of making more.
  for (int call = 0; call < 2; ++call) {
    int status = -1;
    MODISB(status);
    ASSERT_EQ(status, 0) << messages();
    const PnCommon& p = pncommon();
    EXPECT_EQ(p.nextFree[kPnGraph - 1], before + 2) << "made on the first call only";
    EXPECT_EQ(p.drawing, kPnGraph);
    EXPECT_EQ(pnDisplay(p.selType, p.selIndex).name.trimmed(), kMoGraph);
    EXPECT_EQ(pnDisplay(p.selType, p.selIndex).graph.adjust, 1);
    end();
  }
  int type = 0, index = 0, st = 0;
  PNWFDI("GRAPH", kMoPhase, type, index, st);
  EXPECT_EQ(st, 0);
}

TEST_F(ModisTest, BeginFailsWithoutLeavingADrawingOpen) {
  RACHIC("DISP DEVICE", 4711);  // no such device
  int status = 0;
  MODISB(status);
  EXPECT_EQ(status, 1);
  EXPECT_LE(pncommon().drawing, 0);
}

TEST_F(ModisTest, TypeLookup) {
  addFunction("CP2", "WAV-SPR-COS", {2.0f});
  addCurve("T1", "USER");
  addStatistics("W1", "SCATTER");
  struct Case {
    const char* cls;
    const char* name;
    int status;
    const char* type;
  };
  for (const Case& c : {Case{"FUN", "CP2", kMoTypeFound, "WAV-SPR-COS"}, Case{"FUN", "NONE", kMoTypeAbsent, ""},
                        Case{"SNC", "T1", kMoTypeFound, "USER"}, Case{"WST", "W1", kMoTypeFound, "SCATTER"},
                        Case{"XYZ", "CP2", kMoTypeUnknownTable, ""}}) {
    // The junk must be gone even when nothing is found: an absent name and an unknown table both
    // leave the type blank, each with its own status.
    FixedText<16> type("junk");
    int status = -99;
    MOOTYP(c.cls, c.name, type.span(), status);
    EXPECT_EQ(status, c.status) << c.cls << " " << c.name;
    EXPECT_EQ(type.trimmed(), c.type) << c.cls << " " << c.name;
  }
}

TEST_F(ModisTest, CurveLookupSearchesTheCommonDirectoryAndKeepsTheCurrentOne) {
  addCurve("T1", "USER");
  const int t1 = row("SNC.NAM", "T1");
  ASSERT_EQ(newDirectory(2), 0);
  ASSERT_NO_FATAL_FAILURE(endDefinition(2));
  int status = 0;
  RKDIRC(kRkModelUnit, 2, status);
  ASSERT_EQ(currentDir(), 2);
  int dir = 0, record = -1;
  SFCADR("SNC", "T1", dir, record, status);
  EXPECT_EQ(status, kSfFound);
  EXPECT_EQ(dir, 1);
  EXPECT_EQ(record, t1);
  EXPECT_EQ(currentDir(), 2);
  // A failed search must put the current directory back as well, and it replaces the record found
  // before with -1.
  SFCADR("SNC", "T9", dir, record, status);
  EXPECT_EQ(status, kSfAbsent);
  EXPECT_EQ(record, -1);
  EXPECT_EQ(currentDir(), 2);
}

// ---- MODISW and MODISQ ----------------------------------------------------------

TEST_F(ModisTest, WaveSpectrumOnEachAbscissa) {
  // Period and wave length fall as frequency rises, so on axes 2 and 3 the points come out in
  // reverse order to keep the abscissa rising. For w = 1.6 the period is 2 pi / 1.6 = 3.93 and the
  // length 61.64 / 2.56 = 24.08, both paired with the ordinate 3. The ordinates are only
  // reordered, not rescaled to the new abscissa.
  const std::vector<float> frq = {0.4f, 0.8f, 1.6f};
  const std::vector<float> amp = {1.0f, 2.0f, 3.0f};
  addFunctionRow("S1", "WAV-SPC-JONSWAP", {1, 3, 8, 0.7f, 0.01f, 3.3f, 0.07f, 0.09f}, frq, amp,
                 {"a spectrum", "Angular frequency (rad/s)", "Spectral density (m**2*s)"});
  const double g = 9.81;
  struct Case {
    int axis;
    std::vector<double> x;
    std::vector<double> y;
    const char* xTitle;
  };
  const std::vector<Case> cases = {
      {1, {0.4, 0.8, 1.6}, {1, 2, 3}, "Angular frequency (rad/s)"},
      {2, {2 * kPi / 1.6, 2 * kPi / 0.8, 2 * kPi / 0.4}, {3, 2, 1}, "Wave period (seconds)"},
      {3, {2 * kPi * g / 2.56, 2 * kPi * g / 0.64, 2 * kPi * g / 0.16}, {3, 2, 1}, "Wave length (m)"},
      {5, {0.4, 0.8, 1.6}, {1, 2, 3}, "Angular frequency (rad/s)"},
  };
  for (const Case& c : cases) {
    RACHIC("ABSCISSA AXIS", c.axis);
    EXPECT_EQ(spectra(MODISW, {"S1"}), 0) << messages();
    const auto got = curves();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].legend, "S1");
    expectNear(got[0].x, c.x, "abscissa");
    expectNear(got[0].y, c.y, "ordinate");
    EXPECT_EQ(axisTitle(0), c.xTitle) << c.axis;
    EXPECT_EQ(axisTitle(1), "Spectral density (m**2*s)");
    EXPECT_EQ(title(5), "Wave Spectrum");
    // One spectrum: every parameter after the first with its name.
    const auto texts = pointTexts();
    // Eight parameters less the first leave seven lines, and the heading makes eight texts. The
    // text at index 3 therefore shows the fourth parameter, 0.7.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "Parameter values");
    EXPECT_EQ(texts[1], spectrumLine("Hs", "3.0"));
    EXPECT_EQ(texts[3], spectrumLine("Omega-P", "0.7"));
    EXPECT_EQ(texts[7], spectrumLine("Sigma-B", "9.0E-02"));
    end();
  }
}

TEST_F(ModisTest, SpectraShowOnlyTheParametersTheyShare) {
  RACHIC("ABSCISSA AXIS", 1);
  const std::vector<float> frq = {0.5f, 1.0f};
  const std::vector<float> amp = {1.0f, 1.0f};
  // TH keeps its peak frequency in the fourth place; equal Hs, different
  // peak frequencies.
  addFunctionRow("TH1", "WAV-SPC-TH", {2, 3.0f, 0, 0.8f}, frq, amp);
  addFunctionRow("TH2", "WAV-SPC-TH", {2, 3.0f, 0, 1.1f}, frq, amp);
  // Equal values, but the first is a gamma spectrum and the second not:
  // its fifth and sixth parameters count as different.
  addFunctionRow("G1", "WAV-SPC-GAMMA", {1, 3.0f, 8.0f, 0.7f, 1.0f, 2.0f}, frq, amp);
  addFunctionRow("J1", "WAV-SPC-JONSWAP", {1, 3.0f, 8.0f, 0.7f, 1.0f, 2.0f, 0.07f, 0.09f}, frq, amp);
  // Tiny values are the same within 1e-6 absolute.
  addFunctionRow("P1", "WAV-SPC-PM", {1, 4.0f, 1e-10f}, frq, amp);
  // 4.0000001f rounds to 4.0f, so the Hs values are equal; 5e-7 and 1e-10 differ by less than 1e-6
  // although their ratio is 5000.
  addFunctionRow("P2", "WAV-SPC-PM", {1, 4.0000001f, 5e-7f}, frq, amp);
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> texts;
  };
  // The first parameter is equal within each pair and still gets no line. In the TH pair the third
  // values are both 0 and give no line either, which leaves Hs alone. For P1 and P2 the text shows
  // the value of the first spectrum, 1.0E-10.
  const std::vector<Case> cases = {
      {{"TH1", "TH2"}, {"Identical parameters", spectrumLine("Hs", "3.0")}},
      {{"G1", "J1"},
       {"Identical parameters", spectrumLine("Hs", "3.0"), spectrumLine("Tz", "8.0"), spectrumLine("Omega-P", "0.7")}},
      {{"P1", "P2"}, {"Identical parameters", spectrumLine("Hs", "4.0"), spectrumLine("Tz", "1.0E-10")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spectra(MODISW, c.names), 0) << messages();
    EXPECT_EQ(curves().size(), c.names.size());
    EXPECT_EQ(pointTexts(), c.texts) << c.names[0];
    end();
  }
}

TEST_F(ModisTest, MissingSpectraAreCountedAndNoneDrawnIsRefused) {
  addFunctionRow("S1", "WAV-SPC-PM", {1, 3, 8}, {0.5f, 1.0f}, {1.0f, 2.0f});
  // Without points the row exists but holds no calculated spectrum. It counts as missing just like
  // an absent name, which makes the status 2 below, while the good spectrum between the two is
  // still drawn.
  addFunctionRow("EMPTY", "WAV-SPC-PM", {1, 3, 8});
  EXPECT_EQ(spectra(MODISW, {"NOPE", "S1", "EMPTY"}), 2);
  std::string shown = messages();
  EXPECT_NE(shown.find("Wave spectrum NOPE     does not exist."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Wave spectrum EMPTY    has not been calculated."), std::string::npos) << shown;
  EXPECT_EQ(curves().size(), 1u);
  end();

  // With nothing drawn the status is a code of its own instead of the count of missing names, and
  // the drawing still has to be ended.
  EXPECT_EQ(spectra(MODISW, {"NOPE", "EMPTY"}), kMoNothingDrawn);
  shown = messages();
  EXPECT_NE(shown.find("No wave spectrum is displayed"), std::string::npos) << shown;
  EXPECT_TRUE(curves().empty());
  end();
}

TEST_F(ModisTest, EarthquakeSpectraOnLogarithmicAxes) {
  RACHIC("ABSCISSA AXIS", 2);  // not for earthquake spectra
  addFunctionRow("EQ1", "EQU-SPC-USER", {1}, {0.1f, 1.0f, 10.0f}, {0.5f, 2.0f, 1.0f},
                 {"quake", "Period (s)", "Acceleration (g)"});
  EXPECT_EQ(spectra(MODISQ, {"EQ1", "EQ9"}), 1);
  std::string shown = messages();
  EXPECT_NE(shown.find("Earthquake spectrum EQ9      does not exist."), std::string::npos) << shown;
  const auto got = curves();
  ASSERT_EQ(got.size(), 1u);
  // If setting 2 were applied, 10 would turn into 2 pi / 10 = 0.63 and the order would be
  // reversed; the stored values show that MODISQ ignores it.
  expectNear(got[0].x, {0.1, 1.0, 10.0}, "as stored");
  EXPECT_TRUE(graph().axes[0].log);
  EXPECT_TRUE(graph().axes[1].log);
  EXPECT_EQ(axisTitle(0), "Period (s)");
  EXPECT_EQ(axisTitle(1), "Acceleration (g)");
  EXPECT_EQ(title(5), "Earthquake Spectrum");
  end();
  EXPECT_EQ(spectra(MODISQ, {"EQ9"}), kMoNothingDrawn);
  EXPECT_NE(messages().find("No Earthquake spectrum is displayed"), std::string::npos);
  end();
}

// ---- MODISF ---------------------------------------------------------------------

TEST_F(ModisTest, CosinePowerFunctionWithItsSectorWeights) {
  addFunctionRow("CP2", "WAV-SPR-COS", {2.0f}, {}, {}, {"cosine squared", "", ""});
  EXPECT_EQ(spreading("CP2", 30.0f), 0) << messages();
  const auto got = curves();
  ASSERT_EQ(got.size(), 2u);
  const std::vector<double> x = {-90, -60, -30, 0, 30, 60, 90};
  // cos^2 at the inner points (1/4, 3/4, 1, 3/4, 1/4) over their sum 3.
  expectNear(got[0].x, x, "directions");
  expectNear(got[0].y, {0, 1.0 / 12, 0.25, 1.0 / 3, 0.25, 1.0 / 12, 0}, "weights");
  EXPECT_EQ(got[0].type, kPnPoints);
  EXPECT_EQ(got[0].lineType, kPnLineSolid);
  EXPECT_EQ(got[0].marker, 0) << "no markers";
  EXPECT_EQ(got[0].legend, "");
  // The integrals t/2 + sin(2t)/4 between the midpoints, normalised.
  EXPECT_EQ(got[1].xVector, got[0].xVector) << "the same directions";
  EXPECT_EQ(got[1].type, kPnHistogram);
  EXPECT_EQ(got[1].fill, kPnFillHatched);
  ASSERT_EQ(got[1].y.size(), 7u);
  // The sectors are bounded by the midpoints at 15, 45 and 75 degrees on either side. The middle
  // one gives 2 (0.2618 / 2 + 0.5 / 4) = 0.5118, which over the whole integral pi / 2 is 0.3258.
  // The end sectors span only 75 to 90 degrees, so they are small but not zero, unlike the point
  // weights there.
  const std::vector<double> sector = {0.003756, 0.087089, 0.246244, 0.325822, 0.246244, 0.087089, 0.003756};
  for (std::size_t i = 0; i < sector.size(); ++i) EXPECT_NEAR(got[1].y[i], sector[i], 2e-6) << i;
  EXPECT_EQ(axisTitle(0), "Relative wave direction (Deg)");
  EXPECT_EQ(axisTitle(1), "Weight");
  EXPECT_EQ(title(5), "Wave Spreading function: CP2, Cos**2");
  EXPECT_EQ(title(6), "cosine squared");
  end();
}

TEST_F(ModisTest, CosinePowerSpacing) {
  addFunctionRow("CP4", "WAV-SPR-COS", {3.6f});  // rounded to the power 4
  struct Case {
    float spacing;
    int points;  // 0: refused
  };
  // Inner points -90 + k s below 90: k < 180 / s.
  for (const Case& c : {Case{0.5f, 0}, Case{kMoMinSpacing, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                        Case{0.51f, 354}, Case{45.0f, 5}, Case{100.0f, 3}, Case{180.0f, 2}}) {
    // The limit itself is refused, and so is NaN, for which a plain less-than test would be false.
    // For 0.51 the quotient is 352.9, so k runs from 1 to 352 and the two ends make 354 points;
    // for 100 only k = 1 is left, at 10 degrees, which makes 3.
    const int status = spreading("CP4", c.spacing);
    const std::string shown = messages();
    if (c.points == 0) {
      EXPECT_EQ(status, kMoNothingDrawn) << c.spacing;
      EXPECT_NE(shown.find("Spacing too small. Max value is: 0.502793"), std::string::npos) << shown;
      EXPECT_NE(shown.find("Cannot display wave spreading function: CP4"), std::string::npos) << shown;
      EXPECT_TRUE(curves().empty());
    } else {
      EXPECT_EQ(status, 0) << c.spacing << shown;
      const auto got = curves();
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].x.size(), static_cast<std::size_t>(c.points)) << c.spacing;
      double sum = 0.0;
      for (float w : got[0].y) sum += w;
      // At 180 degrees there are just the two ends, whose weights are 0. With no inner sum to
      // divide by, the result must still be 0; a NaN would fail this check.
      EXPECT_NEAR(sum, c.points > 2 ? 1.0 : 0.0, 1e-5) << c.spacing;
      EXPECT_EQ(title(5), "Wave Spreading function: CP4, Cos**4");
    }
    end();
  }
  // At 45 degrees: cos^4 of -45, 0, 45 is 1/4, 1, 1/4, over 3/2.
  spreading("CP4", 45.0f);
  expectNear(curves()[0].y, {0, 1.0 / 6, 2.0 / 3, 1.0 / 6, 0}, "cos^4 weights");
  end();
}

TEST_F(ModisTest, UserSpreadingFunctionInDegrees) {
  // The first parameter is the number of points, 3 here and 0 for U0. Directions are stored in
  // radians, so 0.5 is drawn at 28.65 degrees.
  addFunctionRow("U1", "WAV-SPR-USER", {3}, {-0.5f, 0.0f, 0.5f}, {0.25f, 0.5f, 0.25f}, {"user", "", ""});
  addFunctionRow("U0", "WAV-SPR-USER", {0});
  // A spacing of 0.1 is refused for a cosine power, but a user function is drawn at its own points
  // and does not depend on it.
  EXPECT_EQ(spreading("U1", 0.1f), 0) << messages();
  const auto got = curves();
  ASSERT_EQ(got.size(), 1u) << "no sector histogram";
  expectNear(got[0].x, {-0.5 * 57.295776, 0.0, 0.5 * 57.295776}, "degrees");
  expectNear(got[0].y, {0.25, 0.5, 0.25}, "weights as stored");
  EXPECT_EQ(title(5), "Wave Spreading function: U1");
  EXPECT_EQ(title(6), "user");
  end();

  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"U0", "No points specified for wave spreading function U0"},
                        Case{"NOPE", "Wave spreading function NOPE does not exist."}}) {
    EXPECT_EQ(spreading(c.name, 30.0f), kMoNothingDrawn);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Function named"), std::string::npos) << "the lookup is silent: " << shown;
    EXPECT_TRUE(curves().empty());
    end();
  }
}

// ---- MODISN ---------------------------------------------------------------------

TEST_F(ModisTest, SnCurveSegments) {
  struct Case {
    const char* name;
    std::array<float, 10> par;  // M0 S0 logN0 logA0 M1 S1 logN1 logA1 M2 logA2
    std::vector<double> cycles;
    std::vector<double> stress;
  };
  // The first point lies at ten times S0: for T1 log N is 13 - 3 * 3 = 4 at stress 1000, then 13 -
  // 3 * 2 = 7 at S0 and 17 - 5 * 1 = 12 at a tenth of S0. FLAT ends at 7.6 + 2 = 9.6, cut to 1e9,
  // and CUT at 12.5 + 2 = 14.5, cut to 1e14.
  const std::vector<Case> cases = {
      // Default tail: m 5 below S0.
      {"T1", {3, 100, 7, 13, 5, 0, 0, 17, 0, 0}, {1e4, 1e7, 1e12}, {1000, 100, 10}},
      // No second slope: a flat end two decades on, whole decades.
      {"FLAT", {3, 100, 7.6f, 13.6f, 0, 0, 0, 0, 0, 0}, {std::pow(10.0, 4.6), std::pow(10.0, 7.6), 1e9}, {1000, 100, 100}},
      // Three segments, the last with slope 7.
      {"THREE", {3, 100, 7, 13, 5, 10, 12, 17, 7, 19}, {1e4, 1e7, 1e12, 1e19}, {1000, 100, 10, 1}},
      // Three segments, the last flat.
      {"CUT", {3, 100, 7, 13, 5, 10, 12.5f, 17, 0, 0}, {1e4, 1e7, std::pow(10.0, 12.5), 1e14}, {1000, 100, 10, 10}},
  };
  for (const Case& c : cases) curveRow(c.name, c.par);
  for (const Case& c : cases) {
    EXPECT_EQ(spectra(MODISN, {c.name}), 0) << messages();
    const auto got = curves();
    ASSERT_EQ(got.size(), 1u) << c.name;
    EXPECT_EQ(got[0].legend, c.name);
    expectNear(got[0].x, c.cycles, c.name);
    expectNear(got[0].y, c.stress, c.name);
    end();
  }
}

TEST_F(ModisTest, OneSnCurveWithItsParameters) {
  curveRow("T1", {3, 100, 7, 13, 5, 0, 0, 17, 0, 0});
  EXPECT_EQ(spectra(MODISN, {"T1"}), 0) << messages();
  EXPECT_EQ(curves().size(), 1u) << "no uncertainty, no mean curve";
  EXPECT_TRUE(graph().axes[0].log);
  EXPECT_TRUE(graph().axes[1].log);
  EXPECT_EQ(axisTitle(0), "Number of cycles");
  EXPECT_EQ(axisTitle(1), "Stress");
  EXPECT_EQ(title(5), "SN curve");
  // Parameters that are 0, here S1, logN1, M2 and logA2, get no line. The last two lines appear
  // regardless: logK0 is logA0 plus twice SLK, here 13.0, and S(lK0) is SLK itself.
  EXPECT_EQ(pointTexts(), (std::vector<std::string>{"Parameter values", curveLine("M0", "3.0"), curveLine("S0", "100.0"),
                                                    curveLine("logN0", "7.0"), curveLine("logA0", "13.0"), curveLine("M1", "5.0"),
                                                    curveLine("logA1", "17.0"), curveLine("logK0", "13.0"), curveLine("S(lK0)", "0.0")}));
  end();
}

TEST_F(ModisTest, StochasticCurveAddsItsMean) {
  curveRow("T1", {3, 100, 7, 13, 5, 0, 0, 17, 0, 0}, 0.2f);
  // The two logA values make both segments meet at S0: 7 + 3 log10 50 = 12.0969 and 7 + 5 log10 50
  // = 15.4949.
  curveRow("T2", {3, 50, 7, 12.096910f, 5, 0, 0, 15.494850f, 0, 0});
  EXPECT_EQ(spectra(MODISN, {"T1"}), 0) << messages();
  auto got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "T1, Deterministic");
  EXPECT_EQ(got[1].legend, "T1, Stochastic mean");
  // 10^(2 * 0.2 / 3) = 1.35936 higher in stress at the same cycles.
  expectNear(got[1].x, {1e4, 1e7, 1e12}, "cycles");
  // logA0 rises by 2 * 0.2 to 13.4, and dividing that rise by the slope 3 gives the stress
  // exponent. The tail is raised by the same factor, 10 to 13.5936, although its slope is 5.
  expectNear(got[1].y, {1359.36, 135.936, 13.5936}, "mean stress");
  const auto texts = pointTexts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 2], curveLine("logK0", "13.4"));
  EXPECT_EQ(texts.back(), curveLine("S(lK0)", "0.2"));
  end();

  // Two curves: neither mean curves nor point texts.
  EXPECT_EQ(spectra(MODISN, {"T1", "T2"}), 0) << messages();
  // T1 still has its uncertainty of 0.2, but beside a second curve its legend loses the suffix and
  // its mean is left out.
  got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "T1");
  EXPECT_EQ(got[1].legend, "T2");
  EXPECT_TRUE(pointTexts().empty());
  end();
}

TEST_F(ModisTest, MissingSnCurves) {
  curveRow("T1", {3, 100, 7, 13, 5, 0, 0, 17, 0, 0});
  EXPECT_EQ(spectra(MODISN, {"GONE", "T1"}), 1);
  std::string shown = messages();
  EXPECT_NE(shown.find("SN curve GONE     does not exist."), std::string::npos) << shown;
  EXPECT_EQ(curves().size(), 1u);
  EXPECT_EQ(pointTexts().front(), "Parameter values") << "one curve drawn";
  end();
  // The empty list has no missing name to count, yet it is refused like a list whose one name is
  // absent: what decides is whether a curve was drawn.
  for (const std::vector<std::string>& names : {std::vector<std::string>{"GONE"}, std::vector<std::string>{}}) {
    EXPECT_EQ(spectra(MODISN, names), kMoNothingDrawn);
    shown = messages();
    EXPECT_NE(shown.find("No SN curve is displayed"), std::string::npos) << shown;
    end();
  }
}

}  // namespace
}  // namespace liskavor
