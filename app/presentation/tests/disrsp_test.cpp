// DISPLAY of response spectra and co-spectra, short-term responses and
// speed-reduction curves, on rows written through the access routines in
// the directories of two bodies. Periods and wave lengths are checked
// against 2 pi / w and the dispersion relation w^2 = g k tanh(k h) solved
// by Newton's method in python3 (g = 9.81).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/presentation/tests/display_fixture.h"
#include "app/rsfwd.h"
#include "environment/motab.h"

namespace liskavor {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Two frequencies are enough to show a reversal of the order, which conversion to periods or wave
// lengths brings about.
const std::vector<float> kFrq = {0.5f, 1.0f};

// Parameters of a spectrum row as the statistics store them: count, m0,
// m1, m2, m4, Hs, Tz, epsilon, depth, Froude number.
std::vector<float> spectrumParameters(float m0, float hs, float tz, float depth) {
  // The moments are fixed fractions of m0, so m0 = 2 gives 1, 0.5 and 0.25, and spectra with
  // different m0 differ in all four. Depth sits at the ninth place, as in the co-spectrum rows.
  return {2.0f, m0, 0.5f * m0, 0.25f * m0, 0.125f * m0, hs, tz, 0.7f, depth, 0.0f};
}

// Rows are stored through row(), which the helpers for the different kinds feed with names from
// rowName(). A worker is then run between begin() and end(). Directory 2 has to be current
// whenever a test displays without naming a body, since that is where the rows go by default.
class DisplaySpectrumTest : public DisplayWorkerTest {
 protected:
  void SetUp() override {
    DisplayWorkerTest::SetUp();
    // The wave lengths expected below were worked out with this value, so it must be set before
    // anything is displayed.
    RACHRC("GRAVITY", 9.81f);
    messages();
  }

  static void inDirectory(int d) {
    int st = 0;
    RSSETD(d, st);
    ASSERT_EQ(st, 0);
  }

  // A function row NAME in directory DIRECTORY with three text lines, its
  // parameters and its points; directory 2 is current afterwards.
  static void row(int directory, const std::string& name, std::string_view type,
                  const std::array<std::string_view, 3>& text, std::vector<float> par, const std::vector<float>& frq,
                  const std::vector<float>& amp) {
    // Functions of the same name can exist in several directories, so the target is selected
    // before anything is written.
    inDirectory(directory);
    FixedText<16> typ(type);
    std::array<char, 216> lines{};
    lines.fill(' ');
    // Each text takes a field of 72 characters. They serve in turn as description in the legend,
    // title of the X axis and title of the Y axis.
    for (std::size_t i = 0; i < 3; ++i) std::copy(text[i].begin(), text[i].end(), lines.begin() + 72 * i);
    std::array<int, 2> scl{};
    int npar = static_cast<int>(par.size());
    int st = 0;
    // The control data come first and the points are added to them by name.
    MOFNCD("PUT", name, typ.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
    ASSERT_EQ(st, 0);
    // Without frequencies the row keeps its control data alone, which the workers report as not
    // calculated.
    if (!frq.empty()) {
      MOFUNP(name, static_cast<int>(frq.size()), frq, amp, st);
      ASSERT_EQ(st, 0);
    }
    inDirectory(2);
  }

  static std::string rowName(int code, int number) {
    FixedText<8> name;
    int st = 0;
    MORNAM(code, number, name.span(), st);
    EXPECT_EQ(st, 0);
    return std::string(name.view());
  }

  // Response spectrum NUMBER (co-spectrum when CROSS) in DIRECTORY.
  static void spectrum(int number, std::vector<float> par, const std::vector<float>& amp, int directory = 2,
                       bool cross = false, std::string_view type = "RES-SPC-AUTO") {
    // An empty amplitude list stands for a spectrum without points, so the frequencies are dropped
    // with it.
    const std::vector<float> frq = amp.empty() ? std::vector<float>{} : kFrq;
    row(directory, rowName(cross ? kMoNameCoSpectrum : kMoNameSpectrum, number), type,
        {"heave spectrum", "Angular frequency (rad/s)", "Spectral density (m^2 s)"}, std::move(par), frq, amp);
  }

  // Leaves the drawing open for the checks, so the caller has to close it with end().
  static int displaySpectra(bool cross, std::vector<int> numbers, std::vector<std::string> bodies = {}) {
    begin();
    int status = -99;
    DISRSP(cross, bodies, numbers, status);
    return status;
  }

  // The point texts of the selected graph, without trailing blanks.
  static std::vector<std::string> pointTexts() {
    std::vector<std::string> out;
    const PnGraph& g = pnGraph();
    for (int i = 0; i < g.pointTextCount; ++i) out.emplace_back(g.pointTexts[static_cast<std::size_t>(i)].trimmed());
    return out;
  }

  // The value of a point text: the number in its columns 9 to 20.
  static float pointValue(const std::string& text) { return std::stof(text.substr(8)); }
};

// Both rows have the number 1 and differ in their ordinates alone, so the values prove which
// directory each curve was read from. The unknown body between them is reported, does not count in
// the status and does not stop BODY2.
TEST_F(DisplaySpectrumTest, EachBodyDrawsItsOwnSpectrumOfTheSameNumber) {
  spectrum(1, spectrumParameters(2.0f, 5.0f, 8.5f, 0.0f), {1.0f, 2.0f}, 2);
  spectrum(1, spectrumParameters(2.0f, 5.0f, 8.5f, 0.0f), {4.0f, 6.0f}, 3);
  EXPECT_EQ(displaySpectra(false, {1}, {"BODY1", "GHOST", "BODY2"}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "BODY1:  1:  heave spectrum");
  EXPECT_EQ(got[1].legend, "BODY2:  1:  heave spectrum");
  EXPECT_EQ(got[0].y, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(got[1].y, (std::vector<float>{4.0f, 6.0f}));
  EXPECT_EQ(got[1].x, kFrq);
  EXPECT_EQ(axis(0).title.trimmed(), "Angular frequency (rad/s)");
  EXPECT_EQ(axis(1).title.trimmed(), "Spectral density (m^2 s)");
  EXPECT_EQ(title(5), "Response Spectrum");
  // Every parameter agrees: all seven shown, in their order.
  const std::vector<std::string> texts = pointTexts();
  // One heading and seven parameters. The stored epsilon and Froude number are not among those
  // shown.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], "Identical parameters");
  const std::array<std::string_view, 7> names = {"m0", "m1", "m2", "m4", "Hs", "Tz", "Depth"};
  // These follow from m0 = 2 in spectrumParameters(), with the last three passed in directly.
  const std::array<float, 7> values = {2.0f, 1.0f, 0.5f, 0.25f, 5.0f, 8.5f, 0.0f};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(ftTrimmed(texts[i + 1].substr(0, 8)), names[i]);
    EXPECT_EQ(texts[i + 1].size(), 20u) << texts[i + 1];  // right-justified up to column 20
    EXPECT_FLOAT_EQ(pointValue(texts[i + 1]), values[i]);
  }
  const std::string msgs = messages();
  EXPECT_NE(msgs.find("Cannot find a body named: GHOST"), std::string::npos) << msgs;
  EXPECT_EQ(currentDirectory(), 2);
  end();
}

// Period and wave length fall as the frequency rises, so points and ordinates are both turned
// round to keep the abscissa ascending.
TEST_F(DisplaySpectrumTest, PeriodsAndWaveLengthsIncreaseWithTheirOrdinates) {
  struct Case {
    int axis;
    float depth;
    std::vector<float> x;  // for the frequencies 1.0 and 0.5, in that order
    const char* title;
  };
  // Depth 0 is treated as deep water, where the length is 2 pi g / w^2: 61.638 at w = 1, and four
  // times that at 0.5. A depth of 20 shortens the long wave far more, from 246.55 to 161.00, than
  // the short one, from 61.64 to 59.82.
  const std::vector<Case> cases = {
      {2, 0.0f, {static_cast<float>(kTwoPi), static_cast<float>(kTwoPi / 0.5)}, "Wave period (seconds)"},
      {3, 0.0f, {61.638048f, 246.55219f}, "Wave length (m)"},
      {3, 20.0f, {59.819346f, 160.99989f}, "Wave length (m)"},
  };
  for (const Case& c : cases) {
    // The row is written again for each case because the depth is taken from its parameters.
    spectrum(1, spectrumParameters(2.0f, 5.0f, 8.5f, c.depth), {1.0f, 2.0f});
    RACHIC("ABSCISSA AXIS", c.axis);
    EXPECT_EQ(displaySpectra(false, {1}), 0);
    const std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].x.size(), 2u);
    // The tolerance is relative, as the expected values range from about 6 to 247.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(got[0].x[i], c.x[i], 1e-4 * c.x[i]) << c.axis << " " << c.depth;
    EXPECT_EQ(got[0].y, (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(axis(0).title.trimmed(), c.title);
    end();
  }
  // Ordinary frequency is for transfer functions only: the spectrum stays
  // over w with its own title.
  RACHIC("ABSCISSA AXIS", 5);
  EXPECT_EQ(displaySpectra(false, {1}), 0);
  ASSERT_EQ(curves().size(), 1u);
  EXPECT_EQ(curves()[0].x, kFrq);
  EXPECT_EQ(axis(0).title.trimmed(), "Angular frequency (rad/s)");
  end();
}

// The request as a whole is refused with a reason, so the usual closing message that no spectrum
// is displayed must not follow.
TEST_F(DisplaySpectrumTest, EncounterFrequencyIsRefusedWithItsReason) {
  spectrum(1, spectrumParameters(2.0f, 5.0f, 8.5f, 0.0f), {1.0f, 2.0f});
  RACHIC("ABSCISSA AXIS", 4);
  EXPECT_EQ(displaySpectra(false, {1}, {"BODY2"}), kDisNothingDrawn);
  EXPECT_TRUE(curves().empty());
  const std::string msgs = messages();
  // the message runs on to a second line
  EXPECT_NE(msgs.find("Display of response-spectra is not available versus frequency of"), std::string::npos) << msgs;
  EXPECT_NE(msgs.find("encounter"), std::string::npos) << msgs;
  EXPECT_EQ(msgs.find("is displayed"), std::string::npos) << msgs;
  // The refusal has to leave the current directory as it was, even though another body was named.
  EXPECT_EQ(currentDirectory(), 2);
  end();
}

TEST_F(DisplaySpectrumTest, OnlyParametersEqualInEveryCurveAreShown) {
  // Three spectra that differ in m0, m1, m2, m4 and Hs, agree in Tz and depth.
  spectrum(1, spectrumParameters(1.0f, 4.0f, 8.5f, 20.0f), {1.0f, 2.0f});
  spectrum(2, spectrumParameters(2.0f, 5.0f, 8.5f, 20.0f), {1.0f, 2.0f});
  spectrum(3, spectrumParameters(3.0f, 6.0f, 8.5f, 20.0f), {1.0f, 2.0f});
  EXPECT_EQ(displaySpectra(false, {1, 2, 3}), 0);
  EXPECT_EQ(curves().size(), 3u);
  std::vector<std::string> texts = pointTexts();
  // The heading, Tz and Depth. A parameter that differs is left out and the ones after it move up.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Identical parameters");
  EXPECT_EQ(texts[1].substr(0, 8), "Tz      ");
  EXPECT_FLOAT_EQ(pointValue(texts[1]), 8.5f);
  EXPECT_EQ(texts[2].substr(0, 8), "Depth   ");
  EXPECT_FLOAT_EQ(pointValue(texts[2]), 20.0f);
  end();

  // Hs of two spectra: the same within a relative 1e-6, or an absolute
  // 1e-6 when either is at most 1e-9.
  struct Case {
    // The two Hs values to compare, and whether they count as equal.
    float a, b;
    bool same;
  };
  // The pair 1 and 1.0000005 is within the relative limit, 1 and 1.000003 is not. With 1e-10 the
  // absolute limit applies and 8e-7 passes. With 1e-8 the relative one is back, so 5e-7 counts as
  // different although the gap is below 1e-6.
  for (const Case& c : {Case{1.0f, 1.0000005f, true}, Case{1.0f, 1.000003f, false}, Case{0.0f, 5e-7f, true},
                        Case{0.0f, 3e-6f, false}, Case{1e-10f, 8e-7f, true}, Case{1e-8f, 5e-7f, false}}) {
    spectrum(1, spectrumParameters(1.0f, c.a, 8.5f, 20.0f), {1.0f, 2.0f});
    spectrum(2, spectrumParameters(1.0f, c.b, 8.5f, 20.0f), {1.0f, 2.0f});
    EXPECT_EQ(displaySpectra(false, {1, 2}), 0);
    texts = pointTexts();
    // The blank after Hs is part of the padded name field and keeps the match to the whole name.
    const bool shown = std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Hs ", 0) == 0; });
    EXPECT_EQ(shown, c.same) << c.a << " " << c.b;
    // The other six parameters agree in every case, so with the heading there are seven texts, and
    // eight when Hs joins them.
    EXPECT_EQ(texts.size(), c.same ? 8u : 7u);
    end();
  }
}

TEST_F(DisplaySpectrumTest, CoSpectrumShowsItsOwnParametersAndRefusesTheQuadraturePart) {
  // count, m0, correlation, m01, m02, (unused), ..., depth at the ninth
  const std::vector<float> par = {2.0f, 3.0f, 0.5f, 1.5f, 2.5f, 99.0f, 98.0f, 97.0f, 30.0f, 0.0f};
  // The values 99, 98 and 97 mark places that are not shown; one of them among the texts would
  // mean that the parameters are read from wrong positions.
  spectrum(1, par, {1.0f, 2.0f}, 2, true, "RES-SPC-CROSS");
  spectrum(2, par, {1.0f, 2.0f}, 2, true, "RES-SPC-QUADR");
  // The quadrature row is asked for first. It adds 1 to the status, and the row after it is still
  // drawn.
  EXPECT_EQ(displaySpectra(true, {2, 1}), 1);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].legend, "1:  heave spectrum");
  const std::vector<std::string> texts = pointTexts();
  ASSERT_EQ(texts.size(), 6u);
  // One curve has nothing to be compared with, so the heading differs from the "Identical
  // parameters" of several curves.
  EXPECT_EQ(texts[0], "Parameter values");
  const std::array<std::string_view, 5> names = {"m0", "CorrCoef", "m01", "m02", "Depth"};
  const std::array<float, 5> values = {3.0f, 0.5f, 1.5f, 2.5f, 30.0f};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(ftTrimmed(texts[i + 1].substr(0, 8)), names[i]);
    EXPECT_FLOAT_EQ(pointValue(texts[i + 1]), values[i]);
  }
  EXPECT_EQ(title(5), "Response Co Spectrum");
  const std::string msgs = messages();
  // the message runs on to a second line
  EXPECT_NE(msgs.find("Response spectrum        2 RES-SPC-QUADR is of type and will not be"), std::string::npos)
      << msgs;
  EXPECT_NE(msgs.find("displayed"), std::string::npos) << msgs;
  end();
}

TEST_F(DisplaySpectrumTest, MissingAndUncalculatedSpectraAreNamedAndCounted) {
  spectrum(1, spectrumParameters(2.0f, 5.0f, 8.5f, 0.0f), {1.0f, 2.0f});
  // Stored without points, to be told apart from number 7, which is not stored at all.
  spectrum(3, spectrumParameters(2.0f, 5.0f, 8.5f, 0.0f), {});
  struct Case {
    bool cross;
    std::vector<int> numbers;
    int status;
    std::vector<const char*> texts;
  };
  // The status counts the spectra left out, one missing and one not calculated making 2. Once no
  // curve remains, kDisNothingDrawn replaces the count. The last case asks for co-spectrum 1 while
  // only spectrum 1 exists, which shows that the two are looked up under different names.
  const std::vector<Case> cases = {
      {false, {1, 7, 3}, 2,
       {"Response spectrum        7 does not exist in body BODY1",
        "Response spectrum        3 in body BODY1 has not been calculated."}},
      {false, {7}, kDisNothingDrawn, {"Response spectrum        7 does not exist", "No Response spectrum is displayed"}},
      {true, {1}, kDisNothingDrawn, {"Response co spectrum        1 does not exist", "No Response co spectrum is displayed"}},
  };
  for (const Case& c : cases) {
    const int status = displaySpectra(c.cross, c.numbers, c.status == 2 ? std::vector<std::string>{"BODY1"}
                                                                         : std::vector<std::string>{});
    EXPECT_EQ(status, c.status);
    // Relies on kDisNothingDrawn being negative, while the counts are not.
    EXPECT_EQ(curves().size(), c.status < 0 ? 0u : 1u);
    const std::string msgs = messages();
    for (const char* t : c.texts) EXPECT_NE(msgs.find(t), std::string::npos) << t << "\n" << msgs;
    end();
  }
}

// Seven curves are the limit here. The eighth is named in a message and counted, and the first
// seven stay.
TEST_F(DisplaySpectrumTest, EightShortTermResponsesDrawSevenCurves) {
  // Two characters longer than the legend takes, so the expected text ends in "wx".
  const std::string first = "short-term response of heave in a sea state wxyz";  // 48 characters
  for (int k = 1; k <= 8; ++k)
    row(2, rowName(kMoNameShortTerm, k), "RES-STR", {first, "Zero up-crossing period (s)", "Most probable maximum"},
        {static_cast<float>(k)}, kFrq, {static_cast<float>(k), 2.0f * static_cast<float>(k)});
  begin();
  int status = -99;
  const std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8};
  DISSTR({}, numbers, status);
  EXPECT_EQ(status, 1);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 7u);
  // the description is taken to 46 characters
  EXPECT_EQ(got[0].legend, "1:  " + first.substr(0, 46));
  // The ordinates k and 2k identify the row, so this confirms that the seventh curve is response 7
  // and that the last one was dropped.
  EXPECT_EQ(got[6].y, (std::vector<float>{7.0f, 14.0f}));
  EXPECT_EQ(axis(0).title.trimmed(), "Zero up-crossing period (s)");
  EXPECT_EQ(axis(1).title.trimmed(), "Most probable maximum");
  EXPECT_EQ(title(5), "Short Term Response");
  const std::string msgs = messages();
  EXPECT_NE(msgs.find("Too many curves. Display of short term response      8 ignored"), std::string::npos) << msgs;
  // Searches again behind the first match, to make sure that one message is given and no more.
  EXPECT_EQ(msgs.find("Too many curves", msgs.find("Too many curves") + 1), std::string::npos) << msgs;
  end();

  begin();
  const std::vector<int> missing = {9};
  // The responses were stored for BODY1, so BODY2 has none, and the message has to name the body
  // searched.
  DISSTR(std::vector<std::string>{"BODY2"}, missing, status);
  EXPECT_EQ(status, kDisNothingDrawn);
  const std::string none = messages();
  EXPECT_NE(none.find("Short term response      9 does not exist in body BODY2"), std::string::npos) << none;
  EXPECT_NE(none.find("No short term response is displayed"), std::string::npos) << none;
  EXPECT_EQ(currentDirectory(), 2);
  end();
}

TEST_F(DisplaySpectrumTest, SpeedReductionCurvesWithAndWithoutPoints) {
  std::array<char, 216> text{};
  text.fill(' ');
  for (std::size_t i = 0; const std::string_view line : {"reduced speed", "Hs (m)", "Froude number"})
    std::copy(line.begin(), line.end(), text.begin() + 72 * i++);
  std::vector<float> hs = {2.0f, 4.0f, 6.0f};
  std::vector<float> fn = {0.3f, 0.2f, 0.1f};
  int npts = 3;
  int st = 0;
  RSSPDA("PUT", "SPD1", RkTexts{FText(text), 72}, npts, hs, fn, st);
  ASSERT_EQ(st, 0);
  // A count of 0 stores the second curve with its texts but no points, although the same arrays
  // are passed.
  npts = 0;
  RSSPDA("PUT", "SPD0", RkTexts{FText(text), 72}, npts, hs, fn, st);
  ASSERT_EQ(st, 0);
  messages();

  struct Case {
    std::vector<std::string> bodies;
    std::vector<std::string> names;
    int status;
    const char* legend;
    std::vector<const char*> texts;
  };
  // The first case leaves out one missing curve and one without points, hence 2. Without a body
  // the legend keeps a leading blank before the name. A null legend marks a case in which nothing
  // is drawn.
  const std::vector<Case> cases = {
      {{}, {"NOSUCH", "SPD0", "SPD1"}, 2, " SPD1: reduced speed",
       {"Speed curve NOSUCH   does not exist", "Speed-reduction curve SPD0 has not been calculated."}},
      {{"BODY1"}, {"SPD1"}, 0, "BODY1: SPD1: reduced speed", {}},
      {{}, {"SPD0"}, kDisNothingDrawn, nullptr,
       {"Speed-reduction curve SPD0 has not been calculated.", "No Speed-reduction curve is displayed"}},
  };
  for (const Case& c : cases) {
    begin();
    int status = -99;
    DISSPC(c.bodies, c.names, status);
    EXPECT_EQ(status, c.status);
    const std::vector<Curve> got = curves();
    if (c.legend != nullptr) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].legend, c.legend);
      EXPECT_EQ(got[0].x, hs);
      EXPECT_EQ(got[0].y, fn);
      EXPECT_EQ(axis(0).title.trimmed(), "Hs (m)");
      EXPECT_EQ(axis(1).title.trimmed(), "Froude number");
      EXPECT_EQ(title(5), "Speed-reduction curve");
    } else {
      EXPECT_TRUE(got.empty());
    }
    const std::string msgs = messages();
    for (const char* t : c.texts) EXPECT_NE(msgs.find(t), std::string::npos) << t << "\n" << msgs;
    end();
    // Cases without a body read the current directory, so each one has to start from directory 2.
    inDirectory(2);
  }
}

}  // namespace
}  // namespace liskavor
