// RUN EQUATION-SOLVER: motions recomputed from excitation forces and global
// matrices. References: the closed form of an uncoupled degree of freedom,
// x = F / (C - w^2 (M + A) + i w B), evaluated in double precision with
// added mass, damping and force linear in w (so interpolation between
// excitation frequencies is exact), and LAPACK's cgesv on the coupled
// system assembled here from the same matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <cstdio>
#include <map>
#include <random>
#include <tuple>

#include "app/pcdelf.h"
#include "app/pcrunf.h"
#include "app/rsmac.h"
#include "app/statistics/eqsolv.h"
#include "app/statistics/tests/statistics_fixture.h"
#include "numerics/blas.h"

namespace liskavor {
namespace {

using Matrix6 = std::array<float, 36>;
using Cd = std::complex<double>;
const std::array<std::string, 6> kMotions = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

Matrix6 diagonal(const std::array<float, 6>& d) {
  Matrix6 m{};
  for (std::size_t k = 0; k < 6; ++k) m[k + 6 * k] = d[k];
  return m;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Heave of the single-body fixture: M = 1000, C = 5000, A = 200 + 100 w,
// B = 50 + 30 w (potential) + 20 (viscous), F = (300 + 40 w) + i (-80 + 60 w).
constexpr double kM = 1000, kC = 5000, kA0 = 200, kA1 = 100, kB0 = 50, kB1 = 30, kBv = 20;
Cd heaveForce(double w) { return {300 + 40 * w, -80 + 60 * w}; }
Cd heaveMotion(double w) {
  const Cd den(kC - w * w * (kM + kA0 + kA1 * w), w * (kB0 + kB1 * w + kBv));
  return heaveForce(w) / den;
}

class EquationSolverTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    RACHTC("BODY NAME", "BODY1");
    RACHIC("MULTIPLE BODY", 0);
  }

  // Every motion record of the current directory for the directions.
  static std::vector<Record> motions(const std::vector<float>& dirs) {
    std::vector<Record> all;
    for (float d : dirs)
      for (const std::string& m : kMotions) all.push_back(record(m, d, 0.0f));
    return all;
  }

  static void matrix(const std::string& qualifier, const std::string& kind, float frequency, const Matrix6& m) {
    std::array<char, 2 * 72> lines;
    lines.fill(' ');
    std::array<float, 8> par{};
    int npar = 8, status = 0;
    RSMACG("PUT", qualifier, kind, RkTexts{FText(lines), 72}, npar, par, status);
    ASSERT_EQ(status, 0);
    RSMATP(qualifier, kind, frequency, 6, 6, m, status);
    ASSERT_EQ(status, 0);
  }

  // Six forces of the current directory for one direction; FORCEk is the
  // force of unknown k. NFORCES below 6 leaves the last ones out.
  static void forces(float dir, const std::vector<float>& frq, const std::vector<std::vector<Cd>>& values,
                     int nforces = 6, float froude = 0.0f) {
    for (int k = 0; k < nforces; ++k) {
      std::vector<float> re, im;
      for (const Cd& v : values[static_cast<std::size_t>(k)]) {
        re.push_back(static_cast<float>(v.real()));
        im.push_back(static_cast<float>(v.imag()));
      }
      transfer("FORCE" + std::to_string(k + 1), dir, froude, frq, re, im, "EXCITATION-FORCE");
    }
  }

  // Motion records with a marker value 99 at the frequencies given.
  static void oldMotions(float dir, const std::vector<float>& frq, float froude = 0.0f) {
    const std::vector<float> marker(frq.size(), 99.0f);
    for (const std::string& m : kMotions) transfer(m, dir, froude, frq, marker, marker);
  }

  // Which matrices (kind, frequency) a fixture stores: all, or those KEEP
  // takes.
  using Keep = std::function<bool(std::string_view kind, float w)>;

  // The heave fixture in the current directory: the other five degrees of
  // freedom have non-zero diagonal mass and restoring and zero force, so
  // the system is regular and they stay still. No anchoring matrix.
  static void heaveBody(const std::vector<float>& excitation, const std::vector<float>& dirs, float froude = 0.0f,
                        const Keep& keep = {}) {
    const auto put = [&](const char* kind, float w, const Matrix6& m) {
      if (!keep || keep(kind, w)) matrix(" ", kind, w, m);
    };
    put("BODYMASS", 0.0f, diagonal({900, 900, static_cast<float>(kM), 4e4f, 5e4f, 6e4f}));
    put("RESTORIN", 0.0f, diagonal({10, 20, static_cast<float>(kC), 3e4f, 4e4f, 50}));
    put("VISCOUS", 0.0f, diagonal({0, 0, static_cast<float>(kBv), 0, 0, 0}));
    for (float w : excitation) {
      const double wd = w;
      put("ADDMASS", w, diagonal({100, 100, static_cast<float>(kA0 + kA1 * wd), 1e3f, 1e3f, 1e3f}));
      put("POTENTIA", w, diagonal({5, 5, static_cast<float>(kB0 + kB1 * wd), 7, 7, 7}));
    }
    for (float d : dirs) {
      std::vector<std::vector<Cd>> values(6, std::vector<Cd>(excitation.size()));
      for (std::size_t j = 0; j < excitation.size(); ++j) values[2][j] = heaveForce(excitation[j]);
      forces(d, excitation, values, 6, froude);
    }
  }

  static void expectHeave(const Record& r, float w, std::size_t at) {
    const Cd x = heaveMotion(w);
    EXPECT_NEAR(r.re[at], x.real(), 1e-5 * std::abs(x)) << "w " << w;
    EXPECT_NEAR(r.im[at], x.imag(), 1e-5 * std::abs(x)) << "w " << w;
  }
};

const std::vector<float> kExcitation = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 2.0f, 2.4f};

TEST_F(EquationSolverTest, HeaveAtTheExcitationFrequenciesMatchesTheClosedForm) {
  heaveBody(kExcitation, {0.0f, 90.0f});
  oldMotions(0.0f, {0.5f, 1.0f});
  oldMotions(90.0f, {0.5f, 1.0f});
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{0.0f, 90.0f}, 2, status);
  EXPECT_EQ(status, 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("The motions are solved for Froude number 0"), std::string::npos) << shown;
  // The missing anchoring matrix counts as zero, reported once for all
  // frequencies and directions.
  EXPECT_EQ(count(shown, "Anchoring matrix does not exist"), 1) << shown;
  for (float d : {0.0f, 90.0f}) {
    const Record heave = record("HEAVE", d);
    ASSERT_EQ(heave.frq, kExcitation);  // the old points are replaced
    for (std::size_t j = 0; j < kExcitation.size(); ++j) expectHeave(heave, kExcitation[j], j);
    for (const char* m : {"SURGE", "SWAY", "ROLL", "PITCH", "YAW"}) {
      const Record r = record(m, d);
      ASSERT_EQ(r.frq, kExcitation) << m;
      for (std::size_t j = 0; j < r.frq.size(); ++j) EXPECT_EQ(std::abs(std::complex<float>(r.re[j], r.im[j])), 0.0f);
    }
  }
}

TEST_F(EquationSolverTest, GivenFrequenciesAreInterpolatedAndMergedThroughTheDialog) {
  heaveBody(kExcitation, {30.0f});
  const std::vector<float> stored = {0.2f, 0.6f, 1.0f, 1.4f, 2.4f};
  oldMotions(30.0f, stored);
  // 0.3, 1.1 and 1.9 lie between excitation frequencies and add points;
  // 0.6005 and 2.3995 lie within the frequency tolerance of 0.6 and 2.4,
  // are solved there and replace the stored points; 0.2 is the lowest.
  reals("WavDir", {30.0f});
  alt("AltFrq", "Specified Frequency");
  reals("Freq", {0.3f, 0.6005f, 1.1f, 0.2f, 2.3995f, 1.9f});
  EXPECT_EQ(callback(PCRUNF, "Run+Equ+Acc"), 0);
  EXPECT_EQ(currentDirectory(), 2);
  messages();
  const Record heave = record("HEAVE", 30.0f);
  const std::vector<float> expected = {0.2f, 0.3f, 0.6f, 1.0f, 1.1f, 1.4f, 1.9f, 2.4f};
  ASSERT_EQ(heave.frq, expected);
  for (std::size_t j : {0u, 1u, 2u, 4u, 6u, 7u}) expectHeave(heave, expected[j], j);
  for (std::size_t j : {3u, 5u}) {  // stored points between the new ones stay
    EXPECT_EQ(heave.re[j], 99.0f);
    EXPECT_EQ(heave.im[j], 99.0f);
  }
  const Record sway = record("SWAY", 30.0f);
  ASSERT_EQ(sway.frq, expected);
  EXPECT_EQ(sway.re[1], 0.0f);
  EXPECT_EQ(sway.re[3], 99.0f);
}

TEST_F(EquationSolverTest, GivenFrequenciesTakeTheExcitationFrequencyTheyMatch) {
  heaveBody(kExcitation, {0.0f});
  oldMotions(0.0f, {0.6f});
  // 0.5996 is taken as 0.6 as well, which the record then holds once.
  std::vector<float> frq = {0.6005f, 0.9f, 1.5996f, 0.5996f};
  int status = -1;
  EQSOLV(kEqGivenFrequencies, frq, 4, std::vector<float>{0.0f}, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(frq, (std::vector<float>{0.6f, 0.9f, 1.6f, 0.6f}));
  const Record heave = record("HEAVE", 0.0f);
  ASSERT_EQ(heave.frq, (std::vector<float>{0.6f, 0.9f, 1.6f}));
  for (std::size_t j = 0; j < heave.frq.size(); ++j) expectHeave(heave, heave.frq[j], j);
}

// Refusals: each leaves every stored motion as it was and names its cause.
TEST_F(EquationSolverTest, RefusalsStoreNothing) {
  const std::vector<float> zeros(kExcitation.size(), 0.0f);
  struct Case {
    const char* what;
    int option;
    std::vector<float> frq;
    std::function<void()> prepare;
    std::vector<const char*> lines;
    Keep keep = {};
  };
  // A body's own mass, stiffness, added mass and damping must be there: a
  // zero in their place gives motions that look like results.
  const auto without = [](std::string_view kind, float w = -1.0f) {
    return [kind, w](std::string_view k, float at) { return k != kind || (w >= 0.0f && at != w); };
  };
  const std::vector<Case> cases = {
      {"below the lowest", 1, {0.5f, 0.1f}, [] {}, {"Frequency", "is outside the", "frequency range of the excitation"}},
      {"above the highest", 1, {2.41f}, [] {}, {"Frequency", "is outside the"}},
      {"five forces", 2, {},
       [] {
         int status = 0;
         RSDELF("FORCE6", "RES-VAR", status);
         ASSERT_EQ(status, 0);
       },
       {"Number of excitation forces is not 6", "The equation solver is terminated"}},
      {"seven forces", 2, {}, [&] { transfer("FORCE7", 0.0f, 0.0f, kExcitation, zeros, zeros, "EXCITATION-FORCE"); },
       {"Number of excitation forces is not 6", "The equation solver is terminated"}},
      {"forces at other frequencies", 2, {},
       [] { transfer("FORCE5", 45.0f, 0.0f, {0.2f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}, "EXCITATION-FORCE"); },
       {"Excitation force FORCE5", "The equation solver is terminated"}},
      {"no force record of a direction", 2, {}, [] {},  // 45 is asked, 50 stored
       {"does not exist", "The equation solver is terminated"}},
      {"a motion variable missing", 2, {},
       [] {
         int status = 0;
         RSDELF("YAW", "RES-VAR", status);
         ASSERT_EQ(status, 0);
       },
       {"Transfer function named YAW", "The equation solver is terminated"}},
      {"202 frequencies", 1, std::vector<float>(202, 1.0f), [] {},
       {"at most 201 frequencies", "The equation solver is terminated"}},
      {"no body mass", 2, {}, [] {},
       {"Body BODY1 has no body mass matrix,", "without which its motions cannot be solved.",
        "CHANGE MATRIX BODY-MATRIX ij value (ij from 11 to 66).", "The equation solver is terminated"},
       without("BODYMASS")},
      {"neither restoring nor anchoring", 1, {0.5f}, [] {},
       {"Body BODY1 has neither a restoring nor an anchoring matrix,",
        "CHANGE MATRIX RESTORING ij value (ij from 11 to 66).", "The equation solver is terminated"},
       without("RESTORIN")},
      {"no added mass", 2, {}, [] {},
       {"Body BODY1 has no added mass matrix,", "Read it with FILE READ from the hydrodynamic results that hold it.",
        "The equation solver is terminated"},
       without("ADDMASS")},
      // 1.1 lies between the excitation frequencies 1.0 and 1.2, and needs
      // both.
      {"no potential damping at a frequency solved", 1, {0.3f, 1.1f}, [] {},
       {"Body BODY1 has no potential damping matrix for frequency 1.0", "The equation solver is terminated"},
       without("POTENTIA", 1.0f)},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    const bool unrecorded = std::string(c.what) == "no force record of a direction";
    heaveBody(kExcitation, {0.0f, unrecorded ? 50.0f : 45.0f}, 0.0f, c.keep);
    oldMotions(0.0f, {0.5f, 1.0f});
    oldMotions(45.0f, {0.5f, 1.0f});
    c.prepare();
    const std::vector<Record> before = motions({0.0f, 45.0f});
    messages();
    std::vector<float> frq = c.frq;
    int status = -1;
    EQSOLV(c.option, frq, static_cast<int>(frq.size()), std::vector<float>{0.0f, 45.0f}, 2, status);
    EXPECT_EQ(status, 1);
    const std::string shown = messages();
    for (const char* line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    EXPECT_EQ(motions({0.0f, 45.0f}), before);
    EXPECT_EQ(currentDirectory(), 2);
  }
}

// The dialog gives no speed: the first Froude number stored for the
// excitation forces is solved for, said, and only its records change.
TEST_F(EquationSolverTest, SolvesAtTheFirstStoredFroudeNumber) {
  heaveBody(kExcitation, {0.0f}, 0.2f);
  heaveBody(kExcitation, {0.0f}, 0.0f);
  oldMotions(0.0f, {0.5f}, 0.0f);
  oldMotions(0.0f, {0.5f}, 0.2f);
  messages();
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{0.0f}, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(messages().find("The motions are solved for Froude number 0.2"), std::string::npos);
  EXPECT_EQ(record("HEAVE", 0.0f, 0.2f).frq, kExcitation);
  EXPECT_EQ(record("HEAVE", 0.0f, 0.0f).frq, std::vector<float>{0.5f});
}

// An anchoring matrix alone is the body's stiffness, and a missing
// viscous damping matrix counts as zero.
TEST_F(EquationSolverTest, AnchoringAloneAndNoViscousDampingSolve) {
  heaveBody(kExcitation, {0.0f}, 0.0f, [](std::string_view kind, float) { return kind != "RESTORIN" && kind != "VISCOUS"; });
  matrix(" ", "ANCHORIN", 0.0f, diagonal({10, 20, static_cast<float>(kC), 3e4f, 4e4f, 50}));
  oldMotions(0.0f, {0.5f});
  messages();
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{0.0f}, 1, status);
  EXPECT_EQ(status, 0);
  const std::string shown = messages();
  EXPECT_EQ(count(shown, "Viscous damping matrix does not exist"), 1) << shown;
  const Record heave = record("HEAVE", 0.0f);
  ASSERT_EQ(heave.frq, kExcitation);
  for (std::size_t j = 0; j < kExcitation.size(); ++j) {
    const double w = kExcitation[j];
    const Cd x = heaveForce(w) / Cd(kC - w * w * (kM + kA0 + kA1 * w), w * (kB0 + kB1 * w));
    EXPECT_NEAR(heave.re[j], x.real(), 1e-5 * std::abs(x)) << "w " << w;
    EXPECT_NEAR(heave.im[j], x.imag(), 1e-5 * std::abs(x)) << "w " << w;
  }
}

// A solve costs the same whatever the number of directions and
// frequencies: the matrices of each frequency are read once for all
// directions, and a direction's forces and motions are read and stored
// without reading every direction's lists again. The model's page
// accesses per solved direction and frequency, for 2 directions at 10 and
// at 80 excitation frequencies, and for 4 and 32 directions at 10 (every
// element of a matrix's or a function's lists lies in a record of its own,
// so a read of the lists costs as many accesses as they hold elements).
TEST_F(EquationSolverTest, ASolveCostsTheSameWhateverTheDirectionsAndFrequencies) {
  auto perSolve = [&](int ndir, int nfrq) {
    TearDown();
    SetUp();
    std::vector<float> excitation, dirs;
    for (int k = 0; k < nfrq; ++k) excitation.push_back(0.2f + 2.2f * static_cast<float>(k) / (nfrq - 1));
    for (int k = 0; k < ndir; ++k) dirs.push_back(5.0f * static_cast<float>(k));
    heaveBody(excitation, dirs);
    for (float d : dirs) oldMotions(d, {0.5f});
    messages();
    const long before = rkWord(RkCtl::ACPAG);
    int status = -1;
    EQSOLV(kEqExcitationFrequencies, {}, 0, dirs, ndir, status);
    const double accesses = static_cast<double>(rkWord(RkCtl::ACPAG) - before);
    EXPECT_EQ(status, 0) << messages();
    expectHeave(record("HEAVE", dirs.back()), excitation.back(), excitation.size() - 1);
    return accesses / (ndir * nfrq);
  };
  const double few = perSolve(2, 10), manyFrequencies = perSolve(2, 80);
  EXPECT_LT(manyFrequencies, 1.5 * few) << "page accesses per solve: " << few << " at 10 frequencies, "
                                        << manyFrequencies << " at 80";
  const double fewDirections = perSolve(4, 10), manyDirections = perSolve(32, 10);
  EXPECT_LT(manyDirections, 1.5 * fewDirections) << "page accesses per solve: " << fewDirections
                                                 << " at 4 directions, " << manyDirections << " at 32";
}

TEST_F(EquationSolverTest, SingularSystemIsRefusedAndNothingIsStored) {
  // Undamped heave with C = w^2 M at w = 2 exactly: the heave row of the
  // system vanishes there. Direction 0 never meets w = 2 and would solve;
  // direction 90 does, so neither is stored.
  matrix(" ", "BODYMASS", 0.0f, diagonal({1, 1, 1, 1, 1, 1}));
  matrix(" ", "RESTORIN", 0.0f, diagonal({1, 1, 4, 1, 1, 1}));
  matrix(" ", "ANCHORIN", 0.0f, Matrix6{});
  matrix(" ", "VISCOUS", 0.0f, Matrix6{});
  for (float w : {1.0f, 2.0f, 3.0f}) {
    matrix(" ", "ADDMASS", w, Matrix6{});
    matrix(" ", "POTENTIA", w, diagonal({1, 1, 0, 1, 1, 1}));
  }
  forces(0.0f, {1.0f, 3.0f}, std::vector<std::vector<Cd>>(6, std::vector<Cd>(2, Cd(1, 0))));
  forces(90.0f, {1.0f, 2.0f, 3.0f}, std::vector<std::vector<Cd>>(6, std::vector<Cd>(3, Cd(1, 0))));
  oldMotions(0.0f, {1.0f, 3.0f});
  oldMotions(90.0f, {1.0f, 2.0f, 3.0f});
  const std::vector<Record> before = motions({0.0f, 90.0f});
  messages();
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{0.0f, 90.0f}, 2, status);
  EXPECT_EQ(status, 1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Singular system of equations for frequency"), std::string::npos) << shown;
  EXPECT_NE(shown.find("2.0"), std::string::npos) << shown;
  EXPECT_EQ(motions({0.0f, 90.0f}), before);
  // Direction 0 alone solves: heave (4 - 1) x = 1 at w = 1.
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{0.0f}, 1, status);
  EXPECT_EQ(status, 0);
  const Record heave = record("HEAVE", 0.0f);
  ASSERT_EQ(heave.frq.size(), 2u);
  EXPECT_NEAR(heave.re[0], 1.0 / 3.0, 1e-6);
}

// Motions that pass the largest real number (a force of 1e37 on a
// stiffness of 1e-3) are refused and named; the stored motions stay.
TEST_F(EquationSolverTest, AMotionThatOverflowsIsRefused) {
  matrix(" ", "BODYMASS", 0.0f, diagonal({1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f}));
  matrix(" ", "RESTORIN", 0.0f, diagonal({1e-3f, 1e-3f, 1e-3f, 1e-3f, 1e-3f, 1e-3f}));
  for (float w : {1.0f, 2.0f}) {
    matrix(" ", "ADDMASS", w, Matrix6{});
    matrix(" ", "POTENTIA", w, diagonal({1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f}));
  }
  std::vector<std::vector<Cd>> values(6, std::vector<Cd>(2, Cd(1, 0)));
  values[2][1] = Cd(1e37, 0);
  forces(0.0f, {1.0f, 2.0f}, values);
  oldMotions(0.0f, {1.0f, 2.0f});
  const std::vector<Record> before = motions({0.0f});
  messages();
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{0.0f}, 1, status);
  EXPECT_EQ(status, 1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("The HEAVE motion of BODY1, direction 0,"), std::string::npos) << shown;
  EXPECT_NE(shown.find("is not a finite number"), std::string::npos) << shown;
  EXPECT_EQ(motions({0.0f}), before);
}

// Two coupled bodies: every kind of matrix dense, with coupling blocks in
// both directions, solved at the excitation frequencies.
class TwoBodyTest : public EquationSolverTest {
 protected:
  void SetUp() override {
    EquationSolverTest::SetUp();
    makeBody("BODY2", 3, true);
    RACHIC("MULTIPLE BODY", 1);
    int status = 0;
    RSSETD(2, status);
  }

  static constexpr std::array<const char*, 4> kStatic = {"BODYMASS", "RESTORIN", "ANCHORIN", "VISCOUS"};
  static constexpr std::array<const char*, 2> kDynamic = {"ADDMASS", "POTENTIA"};
  static constexpr std::array<float, 3> kFrq = {0.4f, 0.9f, 1.3f};
  static constexpr float kDir = 60.0f;

  // Kind index: 0..3 static, 4..5 dynamic at frequency index f.
  std::map<std::tuple<int, int, int, int>, Matrix6> blocks_;  // (i, j, kind, f)
  std::vector<std::vector<Cd>> force_ = std::vector<std::vector<Cd>>(12, std::vector<Cd>(3));

  Matrix6 randomMatrix(std::mt19937& gen, bool own, float scale) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Matrix6 m{};
    for (float& v : m) v = scale * 0.2f * u(gen);
    if (own)
      for (std::size_t k = 0; k < 6; ++k) m[k + 6 * k] += scale * (2.0f + u(gen));
    return m;
  }

  // Stores every matrix; ZERO_COUPLING stores the coupling blocks as zeros.
  void build(bool zeroCoupling) {
    std::mt19937 gen(12345);
    const std::array<float, 6> scales = {100.0f, 800.0f, 50.0f, 10.0f, 60.0f, 15.0f};
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        const bool own = i == j;
        char q[32];
        std::snprintf(q, sizeof q, "%2d.%2d", i + 1, j + 1);
        const std::string qualifier = own ? " " : q;
        if (own) {
          int status = 0;
          RSSETD(2 + i, status);
        }
        for (int k = 0; k < 6; ++k) {
          const int nf = k < 4 ? 1 : 3;
          for (int f = 0; f < nf; ++f) {
            Matrix6 m = randomMatrix(gen, own, scales[static_cast<std::size_t>(k)]);
            if (!own && zeroCoupling) m.fill(0.0f);
            blocks_[{i, j, k, f}] = m;
            const char* kind = k < 4 ? kStatic[static_cast<std::size_t>(k)] : kDynamic[static_cast<std::size_t>(k - 4)];
            matrix(qualifier, kind, k < 4 ? 0.0f : kFrq[static_cast<std::size_t>(f)], m);
          }
        }
      }
    }
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    for (int b = 0; b < 2; ++b) {
      int status = 0;
      RSSETD(2 + b, status);
      std::vector<std::vector<Cd>> values(6, std::vector<Cd>(3));
      for (int k = 0; k < 6; ++k)
        for (int f = 0; f < 3; ++f) {
          const Cd v(static_cast<float>(u(gen)), static_cast<float>(u(gen)));
          values[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)] = v;
          force_[static_cast<std::size_t>(6 * b + k)][static_cast<std::size_t>(f)] = v;
        }
      forces(kDir, std::vector<float>(kFrq.begin(), kFrq.end()), values);
      oldMotions(kDir, {0.4f});
    }
    int status = 0;
    RSSETD(2, status);
  }

  // The solution of cgesv for the system at frequency index F.
  std::vector<std::complex<float>> reference(int f) {
    const float w = kFrq[static_cast<std::size_t>(f)];
    std::vector<std::complex<float>> a(144), b(12);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const auto& m = blocks_.at({i, j, 0, 0});
        const auto& c = blocks_.at({i, j, 1, 0});
        const auto& ca = blocks_.at({i, j, 2, 0});
        const auto& bv = blocks_.at({i, j, 3, 0});
        const auto& am = blocks_.at({i, j, 4, f});
        const auto& bp = blocks_.at({i, j, 5, f});
        for (int col = 0; col < 6; ++col)
          for (int row = 0; row < 6; ++row) {
            const auto t = static_cast<std::size_t>(row + 6 * col);
            a[static_cast<std::size_t>((6 * i + row) + 12 * (6 * j + col))] =
                std::complex<float>(c[t] + ca[t] - w * w * (m[t] + am[t]), w * (bp[t] + bv[t]));
          }
      }
    for (std::size_t u = 0; u < 12; ++u) b[u] = std::complex<float>(force_[u][static_cast<std::size_t>(f)]);
    std::array<int, 12> ipiv{};
    int n = 12, nrhs = 1, info = 0;
    cgesv_(&n, &nrhs, a.data(), &n, ipiv.data(), b.data(), &n, &info);
    EXPECT_EQ(info, 0);
    return b;
  }

  // The solved motions of both bodies at frequency index F.
  static std::vector<std::complex<float>> solved(int f) {
    std::vector<std::complex<float>> x;
    for (int b = 0; b < 2; ++b) {
      int status = 0;
      RSSETD(2 + b, status);
      for (const std::string& m : kMotions) {
        const Record r = record(m, kDir);
        EXPECT_EQ(r.frq.size(), 3u) << m;
        if (r.frq.size() != 3u) return {};
        x.emplace_back(r.re[static_cast<std::size_t>(f)], r.im[static_cast<std::size_t>(f)]);
      }
    }
    int status = 0;
    RSSETD(2, status);
    return x;
  }

  static double relativeError(const std::vector<std::complex<float>>& x,
                              const std::vector<std::complex<float>>& y) {
    double num = 0, den = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      num = std::max(num, static_cast<double>(std::abs(x[k] - y[k])));
      den = std::max(den, static_cast<double>(std::abs(y[k])));
    }
    return num / den;
  }
};

TEST_F(TwoBodyTest, CoupledSystemMatchesLapack) {
  build(false);
  messages();
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{kDir}, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(currentDirectory(), 2);
  const std::string shown = messages();
  EXPECT_EQ(shown.find("does not exist"), std::string::npos) << shown;
  for (int f = 0; f < 3; ++f) {
    const auto x = solved(f);
    ASSERT_EQ(x.size(), 12u);
    EXPECT_LT(relativeError(x, reference(f)), 1e-4) << "frequency " << f;
  }
}

TEST_F(TwoBodyTest, ZeroCouplingGivesEachBodyAlone) {
  build(true);
  int status = -1;
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{kDir}, 1, status);
  ASSERT_EQ(status, 0);
  std::vector<std::vector<std::complex<float>>> together;
  for (int f = 0; f < 3; ++f) together.push_back(solved(f));
  // Each body alone, as the current body of a single-body run.
  RACHIC("MULTIPLE BODY", 0);
  for (int b = 0; b < 2; ++b) {
    RSSETD(2 + b, status);
    RACHTC("BODY NAME", b == 0 ? "BODY1" : "BODY2");
    EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{kDir}, 1, status);
    ASSERT_EQ(status, 0);
  }
  RSSETD(2, status);
  for (int f = 0; f < 3; ++f) {
    const auto alone = solved(f);
    ASSERT_EQ(alone.size(), 12u);
    EXPECT_LT(relativeError(together[static_cast<std::size_t>(f)], alone), 1e-6) << "frequency " << f;
    EXPECT_LT(relativeError(alone, reference(f)), 1e-4) << "frequency " << f;
  }
}

TEST_F(TwoBodyTest, MoreThanThreeBodiesAreRefused) {
  build(false);
  makeBody("BODY3", 4, true);
  makeBody("BODY4", 5, true);
  int status = 0;
  RSSETD(2, status);
  messages();
  EQSOLV(kEqExcitationFrequencies, {}, 0, std::vector<float>{kDir}, 1, status);
  EXPECT_EQ(status, 1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("at most 3 bodies"), std::string::npos) << shown;
  EXPECT_NE(shown.find("The equation solver is terminated"), std::string::npos) << shown;
  EXPECT_EQ(record("HEAVE", kDir).frq, std::vector<float>{0.4f});  // as stored
}

}  // namespace
}  // namespace liskavor
