// User and directional spectra, and CHANGE WAVE-SPECTRUM through the
// command routine: Hs and Tz of given points, heading order and reduction,
// rotation, the values shown, recomputation, and an accept that names
// another spectrum than the one shown last.
#include "app/statistics/chwspc.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/pcchaf.h"
#include "app/pccref.h"
#include "app/statistics/crwspc.h"
#include "app/statistics/wspuser.h"
#include "app/statistics/tests/wave_fixture.h"
#include "database/rkkey.h"

namespace liskavor {
namespace {

class WspChangeTest : public SpectrumTest {
 protected:
  static float realValue(const char* ident) {
    float v = -1.0f;
    int xs = 0;
    XSGREA(ident, v, xs);
    return v;
  }

  static std::vector<float> parameters(const char* name) {
    int status = 0;
    RSSETD(1, status);
    FixedText<16> type;
    std::array<char, 216> lines;
    std::array<int, 2> scl{};
    std::array<float, 9> par{};
    int npar = 9;
    MOFNCD("GET", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
    RSSETD(2, status);
    return std::vector<float>(par.begin(), par.begin() + (status == 0 ? npar : 0));
  }

  static std::vector<float> ordinates(const char* name, std::vector<float>* frq = nullptr) {
    int status = 0;
    RSSETD(1, status);
    std::array<float, 201> f{}, a{};
    int n = 0;
    MOFUNG(name, n, f, a, status);
    RSSETD(2, status);
    if (frq != nullptr) frq->assign(f.begin(), f.begin() + n);
    return std::vector<float>(a.begin(), a.begin() + n);
  }

  // The headings of a directional spectrum in degrees, as stored.
  static std::vector<float> headings(const char* name) {
    int status = 0;
    RSSETD(1, status);
    int idtab = 0, nam = 0, dir = 0, kind = 0, pos = 0, rec = -1;
    RKIDFN("DWC.NAM", idtab, nam, kind, status);
    RKIDFN("DWC.DIR", idtab, dir, kind, status);
    RKKEYC(idtab, nam, FixedText<8>(name).view(), pos, rec);
    std::array<float, 10> d{};
    int n = 10;
    DEDYAR(JGET, idtab, rec, dir, 1, n, d);
    RSSETD(2, status);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(d[static_cast<std::size_t>(i)] * 57.29578f);
    return out;
  }

  static void jonswap(const char* name, float hs, float tz, float gamma) {
    text("SpcTyp", "JONSWAP");
    text("JSFR", "Single");
    text("SHsAl", "Hs Tz");
    text("Name", name);
    text("Descr", name);
    real("JHs", hs);
    real("JTz", tz);
    real("JSHGam", gamma);
    real("JSHSiA", 0.07f);
    real("JSHSiB", 0.09f);
    ASSERT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  }

  static void directional(const char* name, std::vector<float> head) {
    std::vector<float> frq, dns;
    std::vector<float> heads;
    for (float h : head) {
      for (float f : {1.0f, 0.5f}) {
        heads.push_back(h);
        frq.push_back(f);
        dns.push_back(f * 2.0f);
      }
    }
    text("SpcTyp", "2D User Specified");
    text("Name", name);
    text("Descr", "directional");
    reals("Head", heads);
    reals("Freq-2D", frq);
    reals("Dens-2D", dns);
    ASSERT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  }
};

// Reference Hs and Tz of a spectrum linear between two points: the moments
// by the trapezoidal rule on 201 equidistant frequencies.
void referenceHsTz(double w1, double s1, double w2, double s2, double& hs, double& tz) {
  double m0 = 0.0, m2 = 0.0;
  const double h = (w2 - w1) / 200.0;
  for (int i = 0; i <= 200; ++i) {
    const double w = w1 + i * h;
    const double s = s1 + (s2 - s1) * (w - w1) / (w2 - w1);
    const double weight = (i == 0 || i == 200) ? 0.5 : 1.0;
    m0 += weight * h * s;
    m2 += weight * h * s * w * w;
  }
  hs = 4.0 * std::sqrt(m0);
  tz = 2.0 * 3.14159265358979 * std::sqrt(m0 / m2);
}

TEST_F(WspChangeTest, UserSpectrumHsTzFromTheResampledPoints) {
  text("SpcTyp", "User Specified");
  text("Name", "US1");
  text("Descr", "flat");
  reals("Freq", {1.5f, 0.5f});  // descending: stored ascending
  reals("Dens", {1.0f, 1.0f});
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  EXPECT_NE(messages().find("Created user defined wave spectrum: US1"), std::string::npos);
  double hs = 0.0, tz = 0.0;
  referenceHsTz(0.5, 1.0, 1.5, 1.0, hs, tz);
  EXPECT_NEAR(tz, 6.03668, 1e-5);  // m2 = 1.0833375 by the 201-point trapezoid
  const std::vector<float> par = parameters("US1");
  ASSERT_EQ(par.size(), 3u);
  EXPECT_FLOAT_EQ(par[0], 2.0f);
  EXPECT_NEAR(par[1], hs, 1e-5);
  EXPECT_NEAR(par[2], tz, 1e-4);
  std::vector<float> frq;
  EXPECT_EQ(ordinates("US1", &frq), (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(frq, (std::vector<float>{0.5f, 1.5f}));

  // A sloped spectrum, each density moving with its frequency.
  text("Name", "US2");
  reals("Freq", {2.0f, 0.5f});
  reals("Dens", {0.5f, 3.0f});
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  referenceHsTz(0.5, 3.0, 2.0, 0.5, hs, tz);
  const std::vector<float> sloped = parameters("US2");
  EXPECT_NEAR(sloped[1], hs, 1e-4);
  EXPECT_NEAR(sloped[2], tz, 1e-4);
  EXPECT_EQ(ordinates("US2"), (std::vector<float>{3.0f, 0.5f}));

  // The name is in use now: refused as a whole.
  EXPECT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 1);
  EXPECT_NE(messages().find("The name has already been used."), std::string::npos);
}

TEST_F(WspChangeTest, UserSpectrumChangedThroughItsPoints) {
  text("SpcTyp", "User Specified");
  text("Name", "US1");
  text("Descr", "flat");
  reals("Freq", {0.5f, 1.5f});
  reals("Dens", {1.0f, 1.0f});
  ASSERT_EQ(callback(PCCREF, "Cre+WSP+Acc"), 0);
  messages();
  for (const char* ident : {"Freq", "Dens", "Descr"}) ZbAiDelete(ident);

  text("Name", "US1");
  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Nam+Upd"), 0);
  std::array<float, 10> shown{};
  int n = 0, xs = 0;
  XSGRVC("Freq", shown, 10, n, xs);
  ASSERT_EQ(n, 2);
  EXPECT_FLOAT_EQ(shown[1], 1.5f);

  reals("Freq", {2.0f, 0.5f});
  reals("Dens", {0.5f, 3.0f});
  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Acc"), 0);
  double hs = 0.0, tz = 0.0;
  referenceHsTz(0.5, 3.0, 2.0, 0.5, hs, tz);
  const std::vector<float> changed = parameters("US1");
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_NEAR(changed[1], hs, 1e-4);
  EXPECT_NEAR(changed[2], tz, 1e-4);

  // Every point removed: refused, the stored spectrum stays.
  reals("Freq", {});
  reals("Dens", {});
  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Acc"), 1);
  EXPECT_NE(messages().find("All wave frequencies removed"), std::string::npos);
  EXPECT_EQ(parameters("US1"), changed);
}

TEST_F(WspChangeTest, DirectionalHeadingsSortedReducedAndRotated) {
  directional("D1", {30.0f, 0.0f, -90.0f});
  EXPECT_NE(messages().find("Created user defined 2D wave spectrum: D1"), std::string::npos);
  std::vector<float> h = headings("D1");
  ASSERT_EQ(h.size(), 3u);
  // Ascending after reduction to [0, 360): -90 is kept as 270.
  EXPECT_NEAR(h[0], 0.0f, 1e-3);
  EXPECT_NEAR(h[1], 30.0f, 1e-3);
  EXPECT_NEAR(h[2], 270.0f, 1e-3);
  {
    int status = 0;
    RSSETD(1, status);
    std::array<float, 201> f{}, d{};
    int n = 0;
    MODWCS("D1", 30.0f, n, f, d, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(n, 2);
    EXPECT_FLOAT_EQ(f[0], 0.5f);  // ascending, each density with its frequency
    EXPECT_FLOAT_EQ(d[0], 1.0f);
    RSSETD(2, status);
  }

  // The dialog opens only while some FUN row holds a wave spectrum.
  jonswap("J0", 1.0f, 5.0f, 3.3f);
  directional("D2", {0.0f, 90.0f, 350.0f});
  directional("D3", {350.0f});
  struct Case {
    const char* name;
    float rot;
    std::vector<float> expected;
  };
  for (const Case& c : {Case{"D2", 30.0f, {330.0f, 60.0f, 320.0f}}, Case{"D3", -20.0f, {10.0f}}}) {
    SCOPED_TRACE(c.name);
    text("Name", c.name);
    EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Nam+Upd"), 0);
    EXPECT_FLOAT_EQ(realValue("Rot"), 0.0f);
    real("Rot", c.rot);
    EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Acc"), 0);
    h = headings(c.name);
    ASSERT_EQ(h.size(), c.expected.size());
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], c.expected[i], 1e-3);
    EXPECT_EQ(currentDirectory(), 2);
  }
}

TEST_F(WspChangeTest, ChangeShowsRecomputesAndEditsOnlyTheNamedSpectrum) {
  jonswap("J1", 3.0f, 8.0f, 3.3f);
  jonswap("J2", 2.0f, 6.0f, 3.3f);
  messages();
  // The dialog opens for the first time: no name chosen yet, the first is.
  for (const char* ident : {"Name", "JHs", "JTz", "JSHGam"}) ZbAiDelete(ident);

  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Upd"), 0);
  FixedText<8> shown;
  int xs = 0;
  XSGTXT("Name", shown.span(), xs);
  EXPECT_EQ(shown.str(), "J1");
  EXPECT_FLOAT_EQ(realValue("JHs"), 3.0f);
  EXPECT_FLOAT_EQ(realValue("JTz"), 8.0f);
  EXPECT_FLOAT_EQ(realValue("JSHGam"), 3.3f);
  FixedText<20> type;
  XSGTXT("SpcTyp", type.span(), xs);
  EXPECT_EQ(type.str(), "JONSWAP");

  const std::vector<float> before = ordinates("J1");
  real("JSHGam", 2.0f);
  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Acc"), 0);
  const std::vector<float> par = parameters("J1");
  ASSERT_EQ(par.size(), 9u);
  EXPECT_FLOAT_EQ(par[5], 2.0f);
  EXPECT_FLOAT_EQ(par[8], 1.0f);  // the form is kept
  std::vector<float> frq;
  const std::vector<float> after = ordinates("J1", &frq);
  EXPECT_NE(after, before);
  // The same spectrum made afresh by CREATE has the same ordinates.
  jonswap("J9", 3.0f, 8.0f, 2.0f);
  EXPECT_EQ(ordinates("J9"), after);

  // As a replayed journal may: accept for J2 with no update in between.
  const std::vector<float> j1 = parameters("J1");
  text("Name", "J2");
  real("JHs", 2.0f);
  real("JTz", 6.0f);
  real("JSHGam", 1.5f);
  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Acc"), 0);
  EXPECT_EQ(parameters("J1"), j1);
  EXPECT_FLOAT_EQ(parameters("J2")[5], 1.5f);
  EXPECT_FLOAT_EQ(parameters("J2")[1], 2.0f);
  EXPECT_EQ(currentDirectory(), 2);

  // A name that holds no spectrum is refused with a new try.
  text("Name", "NONE");
  EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Nam+Upd"), 1);
  const std::string refused = messages();
  EXPECT_NE(refused.find("Change wave spectrum: Wave spectrum NONE does not exists or is not"), std::string::npos)
      << refused;
  EXPECT_EQ(ZbXsNewTry(), 1);
}

// Opened again, the dialog keeps the spectrum it showed chosen the last
// time while the model holds it, as every Change dialog keeps its choice;
// one deleted since gives way to the first.
TEST_F(WspChangeTest, OpenedAgainTheChangeKeepsTheSpectrumChosenLast) {
  jonswap("J1", 3.0f, 8.0f, 3.3f);
  jonswap("J2", 2.0f, 6.0f, 3.3f);
  messages();
  struct Case {
    const char* shown;  // what the dialog shows chosen as it opens
    const char* chosen;
    float hs;
  };
  for (const Case& c : {Case{"J2", "J2", 2.0f}, Case{"J7", "J1", 3.0f}}) {
    SCOPED_TRACE(c.shown);
    text("Name", c.shown);
    EXPECT_EQ(callback(PCCHAF, "Cha+WSP+Upd"), 0);
    FixedText<8> shown;
    int xs = 0;
    XSGTXT("Name", shown.span(), xs);
    EXPECT_EQ(shown.str(), c.chosen);
    EXPECT_FLOAT_EQ(realValue("JHs"), c.hs);
  }
}

}  // namespace
}  // namespace liskavor
