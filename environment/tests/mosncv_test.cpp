// The standard S-N curve library as a new model file holds it: counts per
// group, spot values computed by hand from the published intercepts and
// points, the meeting of the two segments of every two-slope curve, the
// description columns, and the refusals of a second installation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "database/rkrec.h"
#include "environment/tests/molib_fixture.h"

namespace liskavor {
namespace {

// One curve as MOSNCG returns it. The tests use par by index: 0 is the first slope m0, 1 the knee
// stress S0, 2 the logN0 at the knee, 3 the first intercept logA0, 4 the second slope m1 and 7 its
// intercept logA1. npar starts as the capacity.
struct Curve {
  int status = 0;
  std::string type, text, opt1, opt2;
  std::array<float, 10> par{};
  int npar = 10;
  std::array<float, 3> thi{};
};

// Callers check status before they use the rest. The two options come back packed in fields of 20
// characters and are trimmed.
Curve curve(std::string_view name) {
  Curve c;
  FixedText<72> typ, txt;
  std::array<char, 40> opt{};
  MOSNCG(name, typ.span(), txt.span(), RkTexts{FText(opt.data(), opt.size()), 20}, c.par, c.npar, c.thi, c.status);
  c.type = typ.str();
  // Kept at its full 72 characters with trailing blanks, because the column test compares the
  // padding too.
  c.text = std::string(txt.view());
  c.opt1 = std::string(ftTrimmed(std::string_view(opt.data(), 20)));
  c.opt2 = std::string(ftTrimmed(std::string_view(opt.data() + 20, 20)));
  return c;
}

class MosncvTest : public MolibTest {};

TEST_F(MosncvTest, NewFileHoldsAllCurvesWithTheirGroupCounts) {
  installAllCurves();
  const std::vector<std::string> all = names("SNC.NAM", " ", 16);
  ASSERT_EQ(all.size(), 144u);
  // A set drops repeats, so an unchanged size shows that no name occurs twice.
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 144u);
  std::map<std::string, int> groups;
  for (const std::string& name : all) {
    const Curve c = curve(name);
    ASSERT_EQ(c.status, 0) << name;
    ++groups[c.type];
  }
  // The nine counts add up to 144, the total asserted above. Comparing whole maps also catches a
  // curve filed under an unexpected type.
  const std::map<std::string, int> expected{
      {"LIBRARY-KELOLD", 7},  {"LIBRARY-NS", 9},   {"LIBRARY-API", 2},
      {"LIBRARY-NORSOK", 15}, {"LIBRARY-HSE", 24}, {"LIBRARY-DOE", 4},
      {"LIBRARY-ABS", 27},    {"LIBRARY-KELTN61.4-2010", 3}, {"LIBRARY-KELFRM512-2010", 53},
  };
  EXPECT_EQ(groups, expected);
}

TEST_F(MosncvTest, SpotValuesMatchHandConversions) {
  installAllCurves();
  constexpr const char* kArb = "Arbitrary tail";
  constexpr const char* kOne = "Aligned with first";
  constexpr const char* kHor = "Horisontal tail";
  struct Case {
    const char* name;
    std::array<double, 10> par;
    const char* opt1;
    std::array<double, 3> thi;
  };
  // S0 = 10^((a0 + 6 M0 - logN0) / M0) for the intercept form and
  // logA = logN + M log10(S) for the point form, worked out separately.
  const Case cases[] = {
      {"KELC-I", {3, 7.6442e7, 7, 30.65, 5, 0, 46.42, 46.42, 0, 0}, kArb, {0, 0, 0}},
      {"KELC-Ib", {3, 8.3176e7, 7, 30.76, 3, 0, 30.76, 30.76, 0, 0}, kOne, {0, 0, 0}},
      {"KEL-X", {4.1, 3.4e7, 8.30103, 39.1801, 0, 0, 0, 0, 0, 0}, kHor, {0, 0, 0}},
      {"NO-C-S", {3, 1.1586e8, 6, 30.1918, 5, 0, 0, 46.3194, 0, 0}, kArb, {0.025, 0.025, 0.15}},
      {"NO-T-S", {3, 8.341e7, 6, 29.7637, 5, 0, 0, 45.6059, 0, 0}, kArb, {0.032, 0.032, 0.25}},
      {"HSE-T-FC", {3, 2.154e7, 8, 29.9997, 3, 0, 0, 29.9997, 0, 0}, kOne, {0.016, 0.016, 0.3}},
      {"HSE-F2CP", {3, 5.526e7, 6.011, 29.2382, 5, 0, 0, 44.7278, 0, 0}, kArb, {0.016, 0.016, 0.3}},
      {"ABS-F2A", {3, 3.5e7, 7, 29.6322, 5, 0, 0, 44.7229, 0, 0}, kArb, {0.022, 0.0219, 0.25}},
      {"ABS-B-FC", {4, 4.285e7, 8, 38.5278, 4, 0, 0, 38.5278, 0, 0}, kOne, {0.022, 0.0219, 0.25}},
      {"NS-F2-SE", {3, 1.2914e7, 8.30103, 29.6342, 0, 0, 0, 0, 0, 0}, kHor, {0, 0, 0}},
      {"KEL2010_KELC-III", {4, 1.06967e8, 7, 39.117, 5, 0, 47.146, 47.146, 0, 0}, kArb, {0, 0, 0}},
      {"KEL2010_D-SEACP", {3, 8.3432e7, 6, 29.764, 5, 0, 0, 45.606, 0, 0}, kArb, {0.025, 0.025, 0.2}},
      {"KEL2010_B1-SEAFC", {3, 6.4864e7, 7, 30.436, 3, 0, 0, 30.436, 0, 0}, kArb, {0, 0, 0}},
      {"KEL2010_HS-BMAIR", {4.7, 2.3511e8, 6.30103, 45.646, 0, 0, 0, 0, 0, 0}, kHor, {0, 0, 0}},
      {"KEL2010_T-AIR", {3, 5.2642e7, 7, 30.164, 5, 0, 0, 45.606, 0, 0}, kArb, {0.032, 0.032, 0.25}},
  };
  for (const Case& c : cases) {
    const Curve got = curve(c.name);
    ASSERT_EQ(got.status, 0) << c.name;
    EXPECT_EQ(got.npar, 10) << c.name;
    for (std::size_t i = 0; i < 10; ++i) {
      // Entry 1 is a stress of some 10^7 Pa and needs a relative tolerance; the slopes and
      // logarithms take an absolute one.
      const double tol = i == 1 ? 2e-4 * c.par[i] : 2e-4;
      EXPECT_NEAR(got.par[i], c.par[i], tol) << c.name << " PAR(" << i + 1 << ")";
    }
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got.thi[i], static_cast<float>(c.thi[i])) << c.name;
    EXPECT_EQ(got.opt1, c.opt1) << c.name;
    EXPECT_EQ(got.opt2, "Aligned with second") << c.name;
  }
}

TEST_F(MosncvTest, ScatterOfTheCapacityIsStoredWhereGiven) {
  installAllCurves();
  const auto [idtab, slk] = ids("SNC.SLK");
  const std::pair<const char*, float> cases[] = {
      {"KEL-X", 0.4f}, {"NS-B-SEA", 0.1821f}, {"API-X", 0.2838f}, {"API-XP", 0.0f}, {"KELC-I", 0.0f}};
  for (const auto& [name, value] : cases) {
    // Preset to -1 so that an expected zero must really have been read from the row.
    float got = -1.0f;
    RKRV1(JGET, idtab, row("SNC.NAM", name), slk, got);
    EXPECT_FLOAT_EQ(got, value) << name;
  }
}

TEST_F(MosncvTest, TwoSlopeCurvesOfThe2010GroupsMeetAtTheirKnee) {
  installAllCurves();
  int checked = 0;
  for (const std::string& name : names("SNC.NAM", " ", 16)) {
    const Curve c = curve(name);
    if (c.type.find("2010") == std::string::npos || c.opt1 != "Arbitrary tail") continue;
    const double m0 = c.par[0], logN0 = c.par[2], logA0 = c.par[3], m1 = c.par[4], logA1 = c.par[7];
    // Each side is log10 of the stress at which that segment reaches logN0. For KEL2010_D-SEACP
    // they are (29.764 - 6) / 3 = 7.9213 and (45.606 - 6) / 5 = 7.9212.
    EXPECT_NEAR((logA0 - logN0) / m0, (logA1 - logN0) / m1, 2e-4) << name;
    ++checked;
  }
  // The two groups hold 3 + 53 = 56 curves. The count also guards against a filter that matches
  // too little and lets the loop pass unchecked.
  EXPECT_EQ(checked, 54);  // every 2010 curve but KEL2010_HS-BMAIR and KEL2010_KELC-IV
}

// Where the second segment begins at S0 it must give the first segment's
// logN0 there: a gap is a jump in the number of cycles to failure at the
// knee. The stored values are rounded in their sources (the HSE curves in
// air miss by about 0.016), so a gap up to 0.02 in log10 N is accepted.
TEST_F(MosncvTest, EveryTwoSlopeCurveMeetsAtItsKnee) {
  installAllCurves();
  std::string misses;
  int twoSlope = 0;
  for (const std::string& name : names("SNC.NAM", " ", 16)) {
    const Curve c = curve(name);
    if (c.opt1 != "Arbitrary tail") continue;
    ++twoSlope;
    const double s0 = c.par[1], logN0 = c.par[2], m1 = c.par[4], logA1 = c.par[7];
    // The second segment's log10 N at S0 minus the first segment's. For KELC-I this is 46.42 - 5 *
    // 7.88333 - 7, about 0.003.
    const double gap = logA1 - m1 * std::log10(s0) - logN0;
    // Misses are gathered into one string so that a failure lists each offending curve with its
    // gap, not just the first.
    if (std::fabs(gap) > 0.02) misses += " " + name + " (" + std::to_string(gap) + ")";
  }
  EXPECT_GT(twoSlope, 0);
  EXPECT_EQ(misses, "") << "curves whose segments do not meet at the knee:" << misses;

  // DOE-F: its knee where the segment through (25 MPa, 10^8) reaches 10^7,
  // S0 = 25 * 10^0.2 MPa; logA = logN + M log10(S) worked out separately.
  const Curve doeF = curve("DOE-F");
  ASSERT_EQ(doeF.status, 0);
  // The second segment has logA = 8 + 5 * log10(25e6) = 8 + 5 * 7.39794 = 44.98970. One decade
  // fewer cycles on slope 5 raises the stress by 10^(1/5), from 25 to 39.62 MPa, which is the
  // knee.
  const std::array<double, 10> par{3, 3.962e7, 7, 29.79374, 5, 0, 0, 44.98970, 0, 0};
  for (std::size_t i = 0; i < 10; ++i) {
    const double tol = i == 1 ? 2e-4 * par[i] : 2e-4;
    EXPECT_NEAR(doeF.par[i], par[i], tol) << "DOE-F PAR(" << i + 1 << ")";
  }
  EXPECT_EQ(doeF.opt1, "Arbitrary tail");
}

TEST_F(MosncvTest, NamesAndDescriptionsFollowTheirColumns) {
  installAllCurves();
  for (const char* name : {"HSE-F2IA", "HSE-F2CP", "HSE-F2FC", "HSE-P-CP", "HSE-T-IA", "ABS-F2A", "ABS-F2CP",
                           "ABS-F2FC", "ABS-T-A", "ABS-W-FC", "DOE-F2", "KEL2010_W3-SEAFC"}) {
    EXPECT_NE(row("SNC.NAM", name), -1) << name;
  }
  struct Case {
    const char* name;
    std::string text;
  };
  // Builds the fixed columns: the units start after 45 characters, or the source after 37 in the
  // 2010 groups, and the whole is filled to 72. resize also cuts, so a description longer than its
  // column would lose its end.
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  const Case cases[] = {
      {"KEL-X", pad(pad("Kelvorum X-curve", 45) + "(Units: N/m^2)", 72)},
      {"HSE-F2CP", pad(pad("HSE curve F2 (1.52P) sea CP", 45) + "(Units: N/m^2)", 72)},
      {"ABS-F2FC", pad(pad("ABS curve F2, sea Free Corrosion", 45) + "(Units: N/m^2)", 72)},
      {"KEL2010_KELC-III", pad(pad("Base material air/cathodic protected", 37) + "TN-61.4-2010    (N/m^2)", 72)},
      {"KEL2010_C2-SEAFC", pad(pad("C2-curve sea free corrosion", 37) + "KEL-FR-M512-2010 (N/m^2)", 72)},
      {"KEL2010_T-AIR", pad(pad("T-curve air tubular joint", 37) + "KEL-FR-M512-2010 (N/m^2)", 72)},
  };
  for (const Case& c : cases) EXPECT_EQ(curve(c.name).text, c.text) << c.name;
  // The HSE curves are stored T first, then sea CP, free corrosion, air.
  const auto [idtab, nam] = ids("SNC.NAM");
  std::vector<std::string> hse;
  for (int iarec = -1;;) {
    // Starting from -1, each call moves to the next row and gives -1 again after the last. The
    // checks below depend on this walk following the order of storage.
    RKADAD(idtab, JALLNX, iarec);
    if (iarec == -1) break;
    FixedText<16> name;
    int nchr = 16;
    RKCV1(JGET, idtab, iarec, nam, name.span(), nchr);
    if (name.str().rfind("HSE-", 0) == 0) hse.push_back(name.str());
  }
  ASSERT_EQ(hse.size(), 24u);
  EXPECT_EQ((std::vector<std::string>(hse.begin(), hse.begin() + 5)),
            (std::vector<std::string>{"HSE-T-IA", "HSE-T-FC", "HSE-T-CP", "HSE-P-CP", "HSE-E-CP"}));
  // Three T curves come first, then seven per environment: sea CP from index 3, free corrosion
  // from 3 + 7 = 10 and air from 17, which leaves seven up to 24.
  EXPECT_EQ(hse[10], "HSE-P-FC");
  EXPECT_EQ(hse[17], "HSE-P-IA");
}

TEST_F(MosncvTest, SecondInstallationStopsAtTheFirstCurveWithItsMessage) {
  installAllCurves();
  // Discards what the installation printed, so the messages examined below come from the refusals
  // alone.
  messages();
  struct Case {
    void (*installer)(int&);
    std::string text;
  };
  const Case cases[] = {
      {MOSNOL, "of type: LIBRARY-KELOLD"},
      {MOSNSO, "of type: LIBRARY-KELOLD"},
      {MOSNCN, "SN-curve KEL2010_KELC-I already exists of type: LIBRARY-KELTN61.4-2010"},
      {MOSNRP, "SN-curve KEL2010_B1-AIR already exists of type: LIBRARY-KELFRM512-2010"},
  };
  for (const Case& c : cases) {
    int status = 0;
    c.installer(status);
    EXPECT_EQ(status, kSnNotInstalled);
    const std::string shown = messages();
    EXPECT_NE(shown.find("already exists"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  }
  // Four refused runs have added nothing to the table.
  EXPECT_EQ(rowCount("SNC"), 144);
}

TEST_F(MosncvTest, ClashInTheMiddleKeepsTheCurvesBeforeIt) {
  // A user curve named like the third older curve.
  const auto [idtab, nam] = ids("SNC.NAM");
  int iarec = -1, status = 0;
  RKRECN(idtab, iarec, status);
  FixedText<16> name("KELC-II");
  int nchr = 16;
  RKCV1(JPUT, idtab, iarec, nam, name.span(), nchr);
  // Two curves are stored before the name KELC-II is found taken. They stay, which with the user's
  // row makes three, and the curves after the clash are not attempted.
  MOSNOL(status);
  EXPECT_EQ(status, kSnNotInstalled);
  EXPECT_EQ(rowCount("SNC"), 3);
  EXPECT_NE(row("SNC.NAM", "KELC-Ib"), -1);
  EXPECT_EQ(row("SNC.NAM", "KELC-III"), -1);
}

// Replaces the table definition with one that has no SNC.SLK, the field in which the scatter of
// the capacity is kept elsewhere.
class MosncvNoScatterTest : public MolibTest {
 protected:
  void defineTables() override {
    int idtab = 0;
    RKTAB(idtab, "SNC", JINIT, " ");
    // la is the number of elements (10 for PAR, 3 for THI, 2 for OPT) and ls the text length;
    // JNONE stands where one does not apply.
    struct Def {
      const char* name;
      int kind, la, ls;
    };
    const Def defs[] = {{"SNC.NAM", JCKEY, JNONE, 16}, {"SNC.TXT", JCVAF, JNONE, 72}, {"SNC.TYP", JCVAF, JNONE, 72},
                        {"SNC.OPT", JCAFF, 2, 72},      {"SNC.PAR", JRARF, 10, JNONE}, {"SNC.THI", JRARF, 3, JNONE},
                        {"SNC.UTS", JIVAR, JNONE, JNONE}};
    for (const Def& d : defs) {
      int idfld = 0;
      const bool key = d.kind == JCKEY;
      int iktab = key ? 0 : JNONE;
      RKFLD(idfld, d.name, d.kind, iktab, key ? 1000 : JNONE, d.la, d.ls, " ");
    }
  }
};

TEST_F(MosncvNoScatterTest, CurvesAreStoredWithoutTheScatterField) {
  installAllCurves();
  EXPECT_EQ(rowCount("SNC"), 144);
  // KEL-X is a telling choice: with the full tables it has a scatter of 0.4 to store, so here the
  // installer meets a value with no field to take it and must still keep the rest of the curve.
  EXPECT_NEAR(curve("KEL-X").par[3], 39.1801, 2e-4);
}

}  // namespace
}  // namespace liskavor
