// CREATE WAVE-SPECTRUM of the parametric types through the command
// routine: names and descriptions of series, parameter records, reports,
// refusals, and ordinates checked against the closed-form spectra.
#include "app/statistics/crwspc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/pccref.h"
#include "app/pcdelf.h"
#include "app/rslstk.h"
#include "app/rsmac.h"
#include "app/statistics/tests/wave_fixture.h"

namespace liskavor {
namespace {

// The program's Pierson-Moskowitz spectrum in Hs and Tz, written out here in
// double precision: S = (5/16) Hs^2 wp^4 w^-5 exp(-(5/4)(wp/w)^4) with the
// peak wp = 4.4610615/Tz, and 0 below a tenth of the peak frequency.
double pm(double hs, double tz, double w) {
  // The peak moves inversely with the period: Tz = 4 gives wp = 1.115 rad/s, Tz = 15 gives 0.297.
  const double wp = 4.4610615 / tz;
  // Returning before the power is taken also keeps w = 0 out of pow(w, -5), which would be
  // infinite and turn the product into NaN. For Tz = 4 the cut lies at 0.1115, so the grid points
  // 0.05, 0.07475 and 0.0995 are exactly zero.
  if (w / wp < 0.1) return 0.0;
  return 0.3125 * hs * hs * std::pow(wp, 4.0) * std::pow(w, -5.0) * std::exp(-1.25 * std::pow(wp / w, 4.0));
}

// Adds a read-back helper to the shared fixture, so that a test can run a command through the
// callback and then compare what was stored, independently of the report text.
class CrwspcTest : public SpectrumTest {
 protected:
  // Result of one read. The strings and vectors are filled only when status is 0. The initial -9
  // differs from both the 0 and the -1 that the tests expect, so a status that was never set
  // cannot pass for either.
  struct Spectrum {
    int status = -9;
    std::string type, description;
    std::vector<float> par, frq, amp;
  };
  // Looks a function up by name alone in directory 1; the type is an output, which is how a
  // spreading function stored under a series name can be recognised. The parameter record is
  // fetched first and the ordinates only if the record was found.
  static Spectrum read(const std::string& name) {
    int status = 0;
    // The caller's directory is remembered because the tests assert that directory 2 is current
    // after a callback; a read must not disturb that.
    const int body = currentDirectory();
    RSSETD(1, status);
    Spectrum s;
    FixedText<16> type;
    std::array<char, 216> lines;
    std::array<int, 2> scl{};
    std::array<float, 9> par{};
    // Passed in as the capacity of par and used afterwards as the number of parameters stored, so
    // the size of s.par shows the record's real length.
    int npar = 9;
    MOFNCD("GET", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, s.status);
    if (s.status == 0) {
      s.type = type.str();
      // The buffer has room for three lines of 72 characters; just the first is compared, with its
      // padding trimmed.
      s.description = std::string(ftTrimmed(std::string_view(lines.data(), 72)));
      s.par.assign(par.begin(), par.begin() + npar);
      std::array<float, 201> f{}, a{};
      int n = 0;
      MOFUNG(name, n, f, a, status);
      s.frq.assign(f.begin(), f.begin() + n);
      s.amp.assign(a.begin(), a.begin() + n);
    }
    // Reached for missing names as well, so a lookup that returns -1 also restores the directory.
    RSSETD(body, status);
    return s;
  }
};

TEST_F(CrwspcTest, PiersonMoskowitzFullRangeMatchesTheClosedForm) {
  text("SpcTyp", "Pierson Moskowitz");
  text("PSFR", "Full Range");
  text("Name", "PM");
  text("Descr", " ");
  real("PTzMin", 4.0f);
  real("PTzMax", 15.0f);
  real("PInc", 2.0f);
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Creating full range of Pierson Moskowitz spectra named"), std::string::npos) << shown;
  EXPECT_NE(shown.find("from PM1 (Tz = 4.0) to PM7 (Tz = 15.0)"), std::string::npos) << shown;
  EXPECT_EQ(currentDirectory(), 2);

  // Steps of 2 from 4 reach 14, and the next, 16, would pass the maximum. The maximum itself then
  // closes the series, giving seven spectra with a last step of 1.
  const std::vector<float> tz{4, 6, 8, 10, 12, 14, 15};
  for (std::size_t k = 0; k < tz.size(); ++k) {
    const std::string name = "PM" + std::to_string(k + 1);
    SCOPED_TRACE(name);
    const Spectrum s = read(name);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.type, "WAV-SPC-PM");
    // Record layout for this type: number of ordinates, Hs, Tz, peak frequency.
    ASSERT_EQ(s.par.size(), 4u);
    EXPECT_FLOAT_EQ(s.par[0], 201.0f);
    EXPECT_FLOAT_EQ(s.par[1], 1.0f);  // series are made for Hs = 1
    EXPECT_FLOAT_EQ(s.par[2], tz[k]);
    EXPECT_NEAR(s.par[3], 4.4610615 / tz[k], 1e-5);
    ASSERT_EQ(s.frq.size(), 201u);
    // Largest reference ordinate on the stored grid, needed before the loop below because it
    // scales the absolute part of the tolerance.
    double peak = 0.0;
    for (float w : s.frq) peak = std::max(peak, pm(1.0, tz[k], w));
    for (std::size_t i = 0; i < 201; ++i) {
      // The expected grid is uniform, 201 points from 0.05 to 5.0 with a step of 0.02475.
      const double w = 0.05 + static_cast<double>(i) * (5.0 - 0.05) / 200.0;
      ASSERT_NEAR(s.frq[i], w, 1e-5);
      const double ref = pm(1.0, tz[k], s.frq[i]);
      // The exponential collapses quickly below the peak: at w = 0.2 wp its argument is -1.25 *
      // 625 = -781, which is zero even in double precision. A relative comparison means nothing
      // there, so the ordinate need only be negligible.
      if (ref < 1e-35) {  // below single precision's range
        ASSERT_LT(s.amp[i], 1e-30);
        continue;
      }
      // 1e-5 relative; far out in the tail, where single-precision
      // exponentials of large arguments lose digits, 1e-5 of the peak.
      ASSERT_NEAR(s.amp[i], ref, 1e-5 * ref + 1e-5 * peak) << "w = " << s.frq[i];
    }
  }
  // With a blank description the period text stands alone, without the colon that joins it to a
  // given description.
  EXPECT_EQ(read("PM1").description, "Tz = 4.0");
  // One past the end: proves the series stopped at seven.
  EXPECT_EQ(read("PM8").status, -1);
}

TEST_F(CrwspcTest, JonswapWithGammaOneIsPiersonMoskowitz) {
  text("SpcTyp", "JONSWAP");
  text("JSFR", "Single");
  text("SHsAl", "Hs Tz");
  text("Name", "J1");
  text("Descr", "gamma one");
  real("JHs", 3.0f);
  real("JTz", 8.0f);
  // With gamma 1 the peak enhancement factor is 1 at every frequency, whatever the two sigma
  // values are, so the Pierson-Moskowitz form can serve as reference.
  real("JSHGam", 1.0f);
  real("JSHSiA", 0.07f);
  real("JSHSiB", 0.09f);
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  EXPECT_NE(messages().find("Created Jonswap spectrum J1 with Hs = 3.0 and Tz = 8.0"), std::string::npos);
  const Spectrum s = read("J1");
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.type, "WAV-SPC-JONSWAP");
  EXPECT_EQ(s.description, "gamma one");
  ASSERT_EQ(s.par.size(), 9u);
  EXPECT_FLOAT_EQ(s.par[5], 1.0f);
  EXPECT_FLOAT_EQ(s.par[8], 1.0f);  // given by Hs and Tz
  // The two peak constants differ by 0.05 %: the peak frequencies and the
  // zeroth moments agree within 0.1 %; the ordinates, whose flank moves
  // with the peak, within 0.5 % of the peak ordinate.
  EXPECT_NEAR(s.par[3] / (4.4610615 / 8.0), 1.0, 1e-3);
  double peak = 0.0, m0 = 0.0, m0ref = 0.0;
  for (std::size_t i = 0; i < s.frq.size(); ++i) {
    peak = std::max(peak, pm(3.0, 8.0, s.frq[i]));
    // The trapezoidal rule needs a preceding point, so the first ordinate contributes to the peak
    // but closes no interval.
    if (i == 0) continue;
    const double dw = s.frq[i] - s.frq[i - 1];
    m0 += 0.5 * dw * (s.amp[i] + s.amp[i - 1]);
    m0ref += 0.5 * dw * (pm(3.0, 8.0, s.frq[i]) + pm(3.0, 8.0, s.frq[i - 1]));
  }
  // Both moments are summed over the same grid, so the cut-off tail and the integration error
  // largely cancel in the ratio. The full integral of the reference would be Hs^2/16 = 0.5625.
  EXPECT_NEAR(m0 / m0ref, 1.0, 1e-3);
  for (std::size_t i = 0; i < s.frq.size(); ++i)
    EXPECT_NEAR(s.amp[i], pm(3.0, 8.0, s.frq[i]), 5e-3 * peak) << s.frq[i];
}

TEST_F(CrwspcTest, SeriesNamesDescriptionsAndSkippedDuplicates) {
  // A row of another function type already holds the third name.
  {
    // The blocking row has to be written in directory 1, where the spectra are stored, and
    // directory 2 made current again before the command runs.
    int status = 0;
    RSSETD(1, status);
    FixedText<16> type("WAV-SPR-COS2");
    std::array<char, 216> lines;
    lines.fill(' ');
    std::array<int, 2> scl{1, 1};
    std::array<float, 1> par{2.0f};
    int npar = 1;
    MOFNCD("PUT", "SEAS3", type.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
    RSSETD(2, status);
  }
  text("SpcTyp", "Pierson");
  text("PSFR", "Full");
  // Only the first four characters survive as the stem of the numbered names: SEASTATE gives
  // SEAS1, SEAS2 and so on.
  text("Name", "SEASTATE");
  // This text has 26 characters; the stored descriptions keep 25 of them before ": Tz = ...", so
  // the final r is lost.
  text("Descr", "A description of 27 letter");
  real("PTzMin", 5.0f);
  real("PTzMax", 7.0f);
  // Periods 5.0, 5.5, 6.0, 6.5 and 7.0 map to SEAS1 to SEAS5. The occupied SEAS3 is the one for
  // 6.0.
  real("PInc", 0.5f);
  // A skipped member is reported but does not make the command fail.
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Cannot create wave spectrum SEAS3  The name has already been used."), std::string::npos)
      << shown;
  struct Case {
    const char* name;
    int status;
    const char* description;
  };
  // The number of a skipped name is used up, not handed on: SEAS4 still carries 6.5, not 6.0. An
  // empty description means that it is not compared.
  for (const Case& c : {Case{"SEAS1", 0, "A description of 27 lette: Tz = 5.0"}, Case{"SEAS2", 0, ""},
                        Case{"SEAS4", 0, "A description of 27 lette: Tz = 6.5"},
                        Case{"SEAS5", 0, "A description of 27 lette: Tz = 7.0"}, Case{"SEAS6", -1, ""}}) {
    const Spectrum s = read(c.name);
    EXPECT_EQ(s.status, c.status) << c.name;
    if (*c.description != 0) {
      EXPECT_EQ(s.description, c.description);
    }
  }
  EXPECT_EQ(read("SEAS3").type, "WAV-SPR-COS2");  // left alone
}

TEST_F(CrwspcTest, OneSpectrumPerPeriodClassOfAScatterDiagram) {
  // A new model holds the standard scatter diagrams; take the first.
  int status = 0;
  RSSETD(1, status);
  RsWork& w = rswork();
  int count = 0;
  RSLSTK("WST.NAM", " ", 10, count, w.nameSlots(10), kRsNameSlotLength);
  ASSERT_GT(count, 0);
  const std::string diagram(ftTrimmed(std::string_view(w.nameSlot(1).data(), 8)));
  std::array<float, 625> hs{}, tz{};
  int nHs = 0, nTz = 0;
  // The period classes read here are the expected Tz values, compared in order with the stored
  // spectra further down.
  MOWSTG(diagram, 0.001f, 0.001f, nHs, hs, nTz, tz, status);
  ASSERT_EQ(status, 0);
  ASSERT_GT(nTz, 1);
  RSSETD(2, status);

  text("SpcTyp", "JONSWAP");
  text("JSFR", "Scatter Diagram");
  text("Name", "SCAT");
  text("Descr", " ");
  text("JSDNam", diagram.c_str());
  real("JSDGam", 3.3f);
  real("JSDSiA", 0.07f);
  real("JSDSiB", 0.09f);
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Creating full range of Jonswap spectra using the scatter diagram " + diagram + "."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("The spectra are named from SCAT1 (Tz ="), std::string::npos) << shown;
  // A series holds at most 25 spectra. A diagram with 30 period classes would give SCAT1 to
  // SCAT25, and the check after the loop would expect SCAT26 to be missing.
  const int classes = std::min(nTz, 25);
  for (int k = 1; k <= classes; ++k) {
    const Spectrum s = read("SCAT" + std::to_string(k));
    ASSERT_EQ(s.status, 0) << k;
    EXPECT_FLOAT_EQ(s.par[1], 1.0f);  // Hs 1
    EXPECT_NEAR(s.par[2], tz[static_cast<std::size_t>(k - 1)], 1e-4);
    EXPECT_FLOAT_EQ(s.par[8], 0.0f);  // form 0: made from a scatter diagram
  }
  EXPECT_EQ(read("SCAT" + std::to_string(classes + 1)).status, -1);
}

TEST_F(CrwspcTest, SingleSpectraOfEachTypeKeepTheirParameterLayout) {
  struct Case {
    const char* type;
    const char* range;
    std::vector<std::pair<const char*, float>> values;
    const char* stored;
    std::vector<float> par;  // NAN: not checked here
    const char* report;
  };
  const float nan = std::nanf("");
  const float twoPi = 6.2831855f;
  // The fourth parameter is derived by hand for two types: ISSC with T1 = 6 has its peak at
  // 0.77177143 * 2 pi / 6 = 0.808, Torsethaugen with Tp = 10 at 2 pi / 10 = 0.628.
  for (const Case& c : {
           Case{"ISSC", "ISFR", {{"IHs", 2.0f}, {"IT1", 6.0f}}, "WAV-SPC-ISSC",
                {201.0f, 2.0f, 6.0f, 0.77177143f * twoPi / 6.0f}, "Created ISSC spectrum S1 with Hs = 2.0 and T1 = 6.0"},
           Case{"Torsethaugen", "TSFR", {{"THs", 3.0f}, {"TTp", 10.0f}}, "WAV-SPC-TH",
                {201.0f, 3.0f, nan, twoPi / 10.0f, 10.0f}, "Created Torsethaugen spectrum S1 with Hs = 3.0 and Tz ="},
           Case{"General Gamma", "GSFR", {{"GHs", 2.5f}, {"GTz", 7.0f}, {"GSL", 5.0f}, {"GSN", 4.0f}}, "WAV-SPC-GAMMA",
                {0.0f, 2.5f, 7.0f, 0.0f, 5.0f, 4.0f}, "Created General Gamma spectrum S1 with Hs = 2.5 and Tz = 7.0"},
           Case{"Ochi Hubble", "OHFR",
                {{"OHHss", 2.0f}, {"OHTps", 12.0f}, {"OHShs", 3.0f}, {"OHHsw", 1.5f}, {"OHTpw", 6.0f}, {"OHShw", 2.0f}},
                "WAV-SPC-OCHIHUBB", {201.0f, nan, nan, 2.0f, 12.0f, 3.0f, 1.5f, 6.0f, 2.0f},
                "Created Ochi-Hubble spectrum S1 with Hs swell = 2.0 , Tp swell = 12.0 ,"},
       }) {
    SCOPED_TRACE(c.type);
    {
      int status = 0;
      RSSETD(1, status);
      // Every case stores its result as S1, so the previous one must go first; a name already in
      // use would keep the new spectrum from being created.
      RSDELF("S1", "WAV-SPC", status);
      RSSETD(2, status);
    }
    text("SpcTyp", c.type);
    text(c.range, "Single");
    text("Name", "S1");
    text("Descr", "one");
    for (const auto& [ident, value] : c.values) real(ident, value);
    EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.report), std::string::npos) << shown;
    const Spectrum s = read("S1");
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.type, c.stored);
    // The length is compared exactly, so a missing or additional parameter fails even where the
    // values are marked as unchecked.
    ASSERT_EQ(s.par.size(), c.par.size());
    for (std::size_t i = 0; i < c.par.size(); ++i) {
      if (!std::isnan(c.par[i])) {
        // Absolute near zero and relative for larger values: 1e-5 for an expected 0, 1.3e-4 for an
        // expected 12.
        EXPECT_NEAR(s.par[i], c.par[i], 1e-5f * (1.0f + std::fabs(c.par[i]))) << i;
      }
    }
    // Holds for General Gamma too, although its first parameter is 0 where the others store 201.
    EXPECT_EQ(s.amp.size(), 201u);
  }
}

TEST_F(CrwspcTest, RefusalsAndUnbuiltKinds) {
  text("SpcTyp", "Pierson Moskowitz");
  text("PSFR", "Full Range");
  text("Name", "PM");
  text("Descr", " ");
  // The minimum lies above the maximum on purpose, which is what the first case below is refused
  // for.
  real("PTzMin", 9.0f);
  real("PTzMax", 4.0f);
  real("PInc", 1.0f);
  struct Case {
    const char* action;
    const char* type;
    int status;
    const char* line;
  };
  for (const Case& c :
       {Case{"Cre+WSP+Acc", "Pierson Moskowitz", 1, "equal to minimum Tz value specified"},
        Case{"Cre+RVa+Acc", "", 1, "Response variable is not available in this version."},
        Case{"Cre+WSP+Acc", "Nonsense", 1, ""},
        Case{"Cre+LTF+Acc", "", 1, "Long term fatigue is not available in this version."},
        Case{"Cre+Wor+Acc", "", 1, "Workability analysis is not available in this version."},
        Case{"Cre+WSP+Xyz", "", 1, "Callback to S/R PCCREF is illegal. Action code:"}}) {
    SCOPED_TRACE(std::string(c.action) + " " + c.type);
    // An empty type leaves the field as it was, so the cases after "Nonsense" run with that text
    // still in place. An empty line likewise means that no message is checked.
    if (*c.type != 0) text("SpcTyp", c.type);
    EXPECT_EQ(callback(PCCREF, c.action), c.status);
    const std::string shown = messages();
    if (*c.line != 0) {
      EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
    }
    // Refused commands must restore the directory just as successful ones do.
    EXPECT_EQ(currentDirectory(), 2);
  }
  // The refused range must not leave a first member behind.
  EXPECT_EQ(read("PM1").status, -1);
}

TEST_F(CrwspcTest, NameChecksAndDialogPreparation) {
  text("SpcTyp", "Pierson Moskowitz");
  text("PSFR", "Single");
  text("Name", "WS1");
  text("Descr", "one");
  real("PHs", 2.0f);
  real("PTz", 7.0f);
  ASSERT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  EXPECT_NE(messages().find("Created Pierson Moskowitz spectrum WS1 with Hs = 2.0 and Tz = 7.0"), std::string::npos);

  // Checks the name alone, without creating anything. The message shows the name padded to eight
  // characters, hence the run of blanks expected below.
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Nam+Acc"), 1);
  EXPECT_NE(messages().find("The name WS1      is already in use"), std::string::npos);
  EXPECT_EQ(ZbXsNewTry(), 1);
  text("Name", "WS2");
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Nam+Acc"), 0);

  // Preparation: a new model holds the standard scatter diagrams.
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("PSDVal"), -1);
  for (const char* ident : {"JSHGam", "JSDGam", "JFAGam"}) {
    // Starts at 0 so that 3.3 can only come from the field being read.
    float gamma = 0.0f;
    int xs = 0;
    XSGREA(ident, gamma, xs);
    EXPECT_FLOAT_EQ(gamma, 3.3f) << ident;
  }
  // Without a response variable the response-variable buttons of the
  // long-term dialog are made unavailable, written as logical false.
  int status = 0;
  RSSETD(1, status);
  const std::array<float, 3> p{0, 0, 0};
  RSSPPP(1, "P1", "point", p, status);
  RSSETD(2, status);
  EXPECT_EQ(callback(PCCREF, "Cre+LTR+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("RVarBtn"), 0);
  // The counterpart of the check above: preparation does not simply switch off every button of the
  // dialog.
  EXPECT_EQ(ZbAiGetValidity("SlamBtn"), -1);

  // The spreading-function list always ends in NONE.
  EXPECT_EQ(callback(PCCREF, "Cre+STR+Spr+Fil"), 0);
  EXPECT_EQ(callback(PCCREF, "Cre+RSp+Spc+Fil"), 0);
  // Unlike the two lists before it, an empty list of response variables is refused with a message.
  EXPECT_EQ(callback(PCCREF, "Cre+RSp+RNm+Fil"), 1);
  EXPECT_NE(messages().find("No response variables exist"), std::string::npos);
  EXPECT_EQ(currentDirectory(), 2);
}

}  // namespace
}  // namespace liskavor
