// Response spectra and co-spectra. References: the 201-point trapezoidal
// sums written out here in double, and hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "app/statistics/crrspc.h"
#include "app/statistics/crstrs.h"
#include "app/statistics/tests/statistics_fixture.h"
#include "environment/motab.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.141592653589793;
const std::vector<float> kPair = {0.5f, 1.5f};
const std::vector<float> kOnes = {1.0f, 1.0f};
const std::vector<float> kZeros = {0.0f, 0.0f};

// Moments m0, m1, m2, m4 of density 1 on 0.5 .. 1.5 with 201 points,
// against encounter frequencies of U/g = f at heading beta.
std::array<double, 4> rectangle(double f = 0.0, double beta = 0.0) {
  std::array<double, 4> m{};
  for (int i = 0; i < 200; ++i) {
    const double wa = 0.5 + i * 0.005, wb = wa + 0.005;
    const double ea = wa + f * wa * wa * std::cos(beta), eb = wb + f * wb * wb * std::cos(beta);
    m[0] += 0.0025 * 2;
    m[1] += 0.0025 * (ea + eb);
    m[2] += 0.0025 * (ea * ea + eb * eb);
    m[3] += 0.0025 * (std::pow(ea, 4) + std::pow(eb, 4));
  }
  return m;
}

class ResponseSpectrumTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    userSpectrum("RECT1", kPair, kOnes, 6.03668f);
  }
  int run(const std::vector<float>& dirs, const std::vector<std::string>& spectra, const std::string& spread,
          const std::vector<std::string>& responses, bool co = false) {
    reals("WavDir", dirs);
    texts("WavSpc", spectra);
    text("WavSpr", spread);
    if (co) {
      text("Resp1", responses[0]);
      text("Resp2", responses[1]);
    } else {
      texts("ResNam", responses);
    }
    int status = -9;
    CRRSPC(RsWorkerArgs{co ? "Cre+RCS+Acc" : "Cre+RSp+Acc", 0, 0}, status);
    return status;
  }
};

TEST_F(ResponseSpectrumTest, UnitResponseGivesTheSpectrumsOwnMoments) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros, "RIGID-MOTION", 150.0f);
  EXPECT_EQ(run({0.0f}, {"RECT1"}, "NONE", {"UNIT"}), 0);
  const Row r = row("INRS   1");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.type, "RES-SPC-AUTO");
  EXPECT_EQ(r.txt[0], "UNIT  Dir=0.0  RECT1");
  EXPECT_EQ(r.txt[1], "Angular Frequency (rad/s)");
  EXPECT_EQ(r.txt[2], "Energy density ((l**2)*s)");
  ASSERT_EQ(r.par.size(), 10u);
  const auto m = rectangle();
  EXPECT_NEAR(m[2], 1.0833375, 1e-7);
  EXPECT_EQ(r.par[0], 201.0f);
  EXPECT_NEAR(r.par[1], 1.0, 1e-6);
  EXPECT_NEAR(r.par[2], m[1], 1e-6);
  EXPECT_NEAR(r.par[3], 1.0833375, 1e-6);
  EXPECT_NEAR(r.par[4], m[3], 1e-5);
  EXPECT_NEAR(r.par[5], 4.0, 1e-5);
  EXPECT_NEAR(r.par[6], 6.03668, 1e-5);
  EXPECT_NEAR(r.par[6], 2 * kPi * std::sqrt(m[0] / m[2]), 1e-5);
  EXPECT_NEAR(r.par[7], 0.473357, 2e-6);
  EXPECT_NEAR(r.par[7], std::sqrt(1 - m[2] * m[2] / (m[0] * m[3])), 2e-6);
  EXPECT_EQ(r.par[8], 150.0f);
  EXPECT_EQ(r.par[9], 0.0f);
  ASSERT_EQ(r.frq.size(), 201u);
  EXPECT_FLOAT_EQ(r.frq[0], 0.5f);
  EXPECT_FLOAT_EQ(r.frq[200], 1.5f);
  for (float a : r.amp) EXPECT_NEAR(a, 1.0f, 1e-6);
  EXPECT_NE(messages().find("Created response spectrum"), std::string::npos);
  EXPECT_EQ(intArray("MAX_RE_SPEC")[1], 1);
}

TEST_F(ResponseSpectrumTest, ForwardSpeedThroughTheEncounterFrequency) {
  setCharLength(100.0f);
  setForwardSpeed(1);
  const double f = 0.1 * std::sqrt(9.81 * 100.0) / 9.81;
  struct Case {
    float heading;
    double tz;
  };
  int number = 0;
  for (const Case c : {Case{0.0f, 4.40374}, Case{90.0f, 6.03668}}) {
    SCOPED_TRACE(c.heading);
    transfer("UNIT", c.heading, 0.1f, kPair, kOnes, kZeros);
    EXPECT_EQ(run({c.heading}, {"RECT1"}, "NONE", {"UNIT"}), 0);
    const Row r = row("INRS   " + std::to_string(++number));
    const auto m = rectangle(f, c.heading * kPi / 180);
    EXPECT_NEAR(2 * kPi * std::sqrt(m[0] / m[2]), c.tz, 1e-5);
    EXPECT_NEAR(r.par[6], c.tz, 2e-5);
    EXPECT_NEAR(r.par[3], m[2], 1e-5);
    EXPECT_NEAR(r.par[1], 1.0, 1e-6);  // m0 is over wave frequency
    EXPECT_EQ(r.par[9], 0.1f);
    EXPECT_NE(r.txt[0].find("Fro=0.1"), std::string::npos);
  }
}

TEST_F(ResponseSpectrumTest, RowsNumberedBySpectrumThenDirection) {
  for (float d : {0.0f, 90.0f}) transfer("UNIT", d, 0.0f, kPair, kOnes, kZeros);
  userSpectrum("RECT2", kPair, {2.0f, 2.0f}, 6.0f);
  EXPECT_EQ(run({0.0f, 90.0f, 45.0f}, {"RECT1", "RECT2"}, "NONE", {"UNIT"}), 0);
  const std::vector<std::string> expected = {"UNIT  Dir=0.0  RECT1", "UNIT  Dir=90.0  RECT1", "UNIT  Dir=0.0  RECT2",
                                             "UNIT  Dir=90.0  RECT2"};
  for (int k = 1; k <= 4; ++k) {
    const Row r = row("INRS   " + std::to_string(k));
    EXPECT_EQ(r.txt[0], expected[k - 1]);
    EXPECT_NEAR(r.par[1], k <= 2 ? 1.0 : 2.0, 1e-6);
  }
  EXPECT_FALSE(row("INRS   5").found);
}

TEST_F(ResponseSpectrumTest, ManyRowsAreAllReported) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  EXPECT_EQ(run({0.0f}, std::vector<std::string>(30, "RECT1"), "NONE", {"UNIT"}), 0);
  EXPECT_TRUE(row("INRS  30").found);
  const std::string m = messages();
  EXPECT_NE(m.find("Number:   30  using: UNIT  Dir=0.0  RECT1"), std::string::npos) << m;
  EXPECT_EQ(m.find("TOO MANY LINES"), std::string::npos) << m;
}

// Rows are numbered 1 to 9999, spectra and co-spectra each on their own
// counter: a command whose rows would pass 9999 is refused before it makes
// any. Each spectrum makes its rows, each direction held, each Froude
// number; a drift force makes none, and so counts none.
TEST_F(ResponseSpectrumTest, RunningNumbersEndAt9999) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  transfer("UNIT", 90.0f, 0.0f, kPair, kOnes, kZeros);
  transfer("DRIFT", 0.0f, 0.0f, kPair, kOnes, kZeros, "DRIFT-FORCE");
  struct Case {
    bool co;
    int counter;
    std::vector<float> dirs;
    std::vector<std::string> spectra, responses;
    std::string made;     // the last row made, empty when refused
    std::string refusal;  // the refusal's first line
  };
  const Case cases[] = {
      {false, 9996, {0.0f, 90.0f}, {"RECT1", "RECT1"}, {"UNIT"}, "", "Cannot create 4 response spectra, numbered 9997 to 10000:"},
      {false, 9996, {0.0f, 45.0f, 90.0f}, {"RECT1"}, {"UNIT", "DRIFT"}, "INRS9998", ""},
      {false, 9999, {0.0f}, {"RECT1"}, {"DRIFT"}, "", ""},
      {false, 9998, {0.0f}, {"RECT1", "RECT1"}, {"DRIFT", "UNIT"}, "", "Cannot create 2 response spectra, numbered 9999 to 10000:"},
      {true, 9999, {0.0f}, {"RECT1"}, {"UNIT", "UNIT"}, "", "Cannot create 1 response co-spectrum, numbered 10000:"},
      {true, 9998, {0.0f}, {"RECT1"}, {"UNIT", "UNIT"}, "INRC9999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.counter) + (c.co ? " co" : ""));
    const char* counter = c.co ? "MAX_CO_SPEC" : "MAX_RE_SPEC";
    stStoreCounter(counter, c.counter);
    messages();
    const int status = run(c.dirs, c.spectra, "NONE", c.responses, c.co);
    const std::string m = messages();
    if (c.refusal.empty()) {
      EXPECT_EQ(status, 0) << m;
      if (!c.made.empty()) EXPECT_TRUE(row(c.made).found) << c.made;
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(m.find(c.refusal), std::string::npos) << m;
    EXPECT_EQ(m.find("Created response"), std::string::npos) << m;
    EXPECT_EQ(intArray(counter)[1], c.counter);
  }
  EXPECT_FALSE(row("INRS9999").found);
  EXPECT_FALSE(row("INRS****").found);
  EXPECT_FALSE(row("INRC****").found);
}

TEST_F(ResponseSpectrumTest, DirectionalSpectrumWeighsEachQuarterEqually) {
  {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    FixedText<16> typ("WAV-SPC-US2D");
    std::array<char, 3 * 72> lines;
    lines.fill(' ');
    std::array<int, 2> scl = {1, 1};
    std::vector<float> par = {2.0f};
    int npar = 1, status = 0;
    MODWCG("PUT", "DIR2D", typ.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
    ASSERT_EQ(status, 0);
    for (int k = 0; k < 4; ++k) {
      const float d = static_cast<float>(k + 1);
      MODWCR("DIR2D", 2, 90.0f * k, kPair, std::vector<float>{d, d}, status);
      ASSERT_EQ(status, 0);
    }
  }
  for (int k = 0; k < 4; ++k) transfer("UNIT", 90.0f * k, 0.0f, kPair, kOnes, kZeros);
  EXPECT_EQ(run({90.0f}, {"DIR2D"}, "NONE", {"UNIT"}), 0);
  const Row r = row("INRS   1");
  ASSERT_TRUE(r.found);
  // 0.25 x (1 + 2 + 3 + 4).
  EXPECT_NEAR(r.par[1], 2.5, 1e-5);
  EXPECT_NEAR(r.par[5], 4.0 * std::sqrt(2.5), 1e-5);
  // A directional spectrum is used on its own points.
  ASSERT_EQ(r.amp.size(), 2u);
  EXPECT_NEAR(r.amp[1], 2.5f, 1e-5);
}

// A short-crested row's PAR 8 is the bandwidth sqrt(1 - m2^2/(m0 m4)) that
// the Rice distribution takes as epsilon, as on a long-crested row. A cosine
// spreading of very high power puts all the weight on the main direction,
// so the row must carry the long-crested closed form of that direction,
// whatever the other directions hold.
TEST_F(ResponseSpectrumTest, NarrowSpreadingGivesTheLongCrestedBandwidth) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  for (float d : {20.0f, 90.0f, 180.0f, 270.0f, 340.0f}) transfer("UNIT", d, 0.0f, kPair, {3.0f, 0.2f}, kZeros);
  cosineSpreading("COS1000", 1000.0f);
  EXPECT_EQ(run({0.0f}, {"RECT1"}, "COS1000", {"UNIT"}), 0);
  const Row r = row("INRS   1");
  ASSERT_TRUE(r.found);
  const auto m = rectangle();
  const double epsilon = std::sqrt(1 - m[2] * m[2] / (m[0] * m[3]));
  EXPECT_NEAR(epsilon, 0.473357, 1e-6);
  EXPECT_NEAR(r.par[1], m[0], 1e-5);
  EXPECT_NEAR(r.par[4], m[3], 1e-4);
  EXPECT_NEAR(r.par[7], epsilon, 1e-5);
  // The m1-based width sqrt(1 - m1^2/(m0 m2)) is about half of it.
  EXPECT_GT(std::fabs(r.par[7] - std::sqrt(1 - m[1] * m[1] / (m[0] * m[2]))), 0.1);
}

TEST_F(ResponseSpectrumTest, CoSpectra) {
  transfer("HEAVE", 0.0f, 0.0f, kPair, {3.0f, 3.0f}, kZeros);
  transfer("ROTATED", 0.0f, 0.0f, kPair, kZeros, {2.0f, 2.0f});  // in quadrature with HEAVE
  transfer("HALF", 0.0f, 0.0f, kPair, {1.0f, 1.0f}, {1.0f, 1.0f});
  transfer("OTHER", 30.0f, 0.0f, kPair, kOnes, kZeros);
  struct Case {
    std::string second;
    double covariance, correlation, m0b;
  };
  int number = 0;
  for (const Case& c : {Case{"HEAVE", 9.0, 1.0, 9.0}, Case{"ROTATED", 0.0, 0.0, 4.0},
                        Case{"HALF", 3.0, 3.0 / std::sqrt(9.0 * 2.0), 2.0}}) {
    SCOPED_TRACE(c.second);
    EXPECT_EQ(run({0.0f}, {"RECT1"}, "NONE", {"HEAVE", c.second}, true), 0);
    const Row r = row("INRC   " + std::to_string(++number));
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.type, "RES-SPC-CROSS");
    EXPECT_EQ(r.txt[0], "HEAVE-" + c.second + "  Dir=0.0  RECT1");
    EXPECT_NEAR(r.par[1], c.covariance, 1e-5);
    EXPECT_NEAR(r.par[2], c.correlation, 1e-5);
    EXPECT_NEAR(r.par[3], 9.0, 1e-5);
    EXPECT_NEAR(r.par[4], c.m0b, 1e-5);
    EXPECT_EQ(r.par[5], 0.0f);
  }
  EXPECT_NE(messages().find("Created response co spectrum"), std::string::npos);
  EXPECT_EQ(run({0.0f}, {"RECT1"}, "NONE", {"HEAVE", "OTHER"}, true), 1);
  const std::string m = messages();
  EXPECT_NE(m.find("identical for the two response variables."), std::string::npos);
  EXPECT_NE(m.find("Cannot create response co-spectrum from HEAVE and OTHER"), std::string::npos) << m;
}

// A body symmetric about its x-z plane stored over half a circle (0, 30,
// ..., 180 degrees): the other half is its mirror image, where a symmetric
// response keeps its value and an antisymmetric one changes sign. The
// responses are written as functions of the direction (even for HEAVE and
// PITCH, odd for ROLL and SWAY), constant over frequency, so that the
// reference can take every direction of the full circle from the functions
// themselves, without any mirror image.
class HalfCircleTest : public ResponseSpectrumTest {
 protected:
  struct Response {
    const char* name;
    double (*re)(double);
    double (*im)(double);
  };
  static const std::vector<Response>& responses() {
    static const std::vector<Response> table = {
        {"HEAVE", [](double b) { return 1.0 + 0.5 * std::cos(b); }, [](double b) { return 0.3 * std::cos(b) + 0.2 * std::cos(2 * b); }},
        {"PITCH", [](double b) { return 0.4 * std::cos(b); }, [](double b) { return 0.7 + 0.1 * std::cos(b); }},
        {"ROLL", [](double b) { return 0.8 * std::sin(b); }, [](double b) { return 0.6 * std::sin(b) + 0.2 * std::sin(2 * b); }},
        {"SWAY", [](double b) { return 0.5 * std::sin(b) + 0.3 * std::sin(2 * b); }, [](double b) { return 0.4 * std::sin(b); }},
        // A point off the x-z plane: heave plus 15 times roll, of no class.
        {"DECKZ", [](double b) { return 1.0 + 0.5 * std::cos(b) + 12.0 * std::sin(b); },
         [](double b) { return 0.3 * std::cos(b) + 0.2 * std::cos(2 * b) + 9.0 * std::sin(b) + 3.0 * std::sin(2 * b); }},
    };
    return table;
  }
  static const Response& response(const std::string& name) {
    for (const Response& r : responses())
      if (name == r.name) return r;
    return responses()[0];
  }
  void SetUp() override {
    ResponseSpectrumTest::SetUp();
    for (const Response& r : responses())
      for (int d = 0; d <= 180; d += 30) {
        const double b = d * kPi / 180;
        const auto re = static_cast<float>(r.re(b)), im = static_cast<float>(r.im(b));
        transfer(r.name, static_cast<float>(d), 0.0f, kPair, {re, re}, {im, im});
      }
  }
  // Re(H1 conj H2) at direction B (radians).
  static double product(const Response& a, const Response& b, double beta) {
    return a.re(beta) * b.re(beta) + a.im(beta) * b.im(beta);
  }
};

// Cosine-squared spreading about a direction of 0, 30, ..., 180 degrees:
// the reference sums the twelve directions of the full circle, each with
// the integral of cos^2 over its sector (the sectors meet halfway and tile
// the half turn in front of the main direction). The rectangle spectrum
// has m0 = 1, so each moment is the weighted sum of the products. HEAVE and
// ROLL are uncorrelated in head and following seas by symmetry.
TEST_F(HalfCircleTest, CoSpectraTakeTheMirrorImageWithTheSignOfTheClasses) {
  cosineSpreading("COS2", 2.0f);
  const auto F = [](double t) { return t / 2 + std::sin(2 * t) / 4; };
  const auto reference = [&](const Response& a, const Response& b, int main) {
    double m = 0;
    for (int rel = -90; rel <= 90; rel += 30) {
      const double lo = std::max(rel - 15, -90) * kPi / 180, hi = std::min(rel + 15, 90) * kPi / 180;
      m += (F(hi) - F(lo)) / (kPi / 2) * product(a, b, (main + rel) * kPi / 180);
    }
    return m;
  };
  struct Case {
    const char *first, *second;
    bool mixed;  // one symmetric, one antisymmetric
  };
  int number = 0;
  for (const Case c : {Case{"HEAVE", "ROLL", true}, Case{"ROLL", "PITCH", true}, Case{"HEAVE", "PITCH", false},
                       Case{"SWAY", "ROLL", false}}) {
    for (int main : {0, 30, 150, 180}) {
      SCOPED_TRACE(std::string(c.first) + "-" + c.second + " about " + std::to_string(main));
      const Response &a = response(c.first), &b = response(c.second);
      ASSERT_EQ(run({static_cast<float>(main)}, {"RECT1"}, "COS2", {c.first, c.second}, true), 0);
      const std::string counter = std::to_string(++number);
      const Row r = row("INRC" + std::string(4 - counter.size(), ' ') + counter);
      ASSERT_TRUE(r.found);
      const double cov = reference(a, b, main), m01 = reference(a, a, main), m02 = reference(b, b, main);
      EXPECT_NEAR(r.par[1], cov, 2e-6);
      EXPECT_NEAR(r.par[2], cov / std::sqrt(m01 * m02), 2e-6);
      EXPECT_NEAR(r.par[3], m01, 2e-6);
      EXPECT_NEAR(r.par[4], m02, 2e-6);
      if (c.mixed && (main == 0 || main == 180)) {
        EXPECT_NEAR(r.par[2], 0.0, 2e-6);
      }
    }
  }
  EXPECT_EQ(messages().find("mirror symmetry class"), std::string::npos);
}

// A variable whose name gives no mirror class is taken as symmetric over the
// missing half circle, and the user is told so, naming it; long-crested
// seas and a full circle of directions need no mirror image.
TEST_F(HalfCircleTest, AVariableOfNoClassIsNamedWhenMirrored) {
  cosineSpreading("COS2", 2.0f);
  for (int d = 0; d < 360; d += 30) transfer("FULL", static_cast<float>(d), 0.0f, kPair, kOnes, kZeros);
  struct Case {
    std::vector<std::string> names;
    const char* spreading;
    bool co;
    const char* named;  // nullptr: no warning
  };
  const std::vector<Case> cases = {
      {{"DECKZ"}, "COS2", false, "Response variable DECKZ    has no mirror symmetry class, so"},
      {{"HEAVE", "DECKZ"}, "COS2", true, "Response variable DECKZ    has no mirror symmetry class, so"},
      {{"DECKZ"}, "NONE", false, nullptr},
      {{"FULL"}, "COS2", false, nullptr},
      {{"HEAVE"}, "COS2", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.back() + " " + c.spreading);
    ASSERT_EQ(run({0.0f, 30.0f}, {"RECT1"}, c.spreading, c.names, c.co), 0);
    const std::string m = messages();
    if (c.named == nullptr) {
      EXPECT_EQ(m.find("mirror symmetry class"), std::string::npos) << m;
      continue;
    }
    // Once for the command, whatever the number of rows.
    const std::size_t at = m.find(c.named);
    ASSERT_NE(at, std::string::npos) << m;
    EXPECT_EQ(m.find(c.named, at + 1), std::string::npos) << m;
    EXPECT_NE(m.find("the responses of the mirrored directions unchanged, as if symmetric"), std::string::npos) << m;
    EXPECT_EQ(m.find("HEAVE    has no"), std::string::npos) << m;
  }
}

// A directional spectrum on a body stored over half a circle: the sea from
// the other half acts on the mirror image. Headings 0, 30, ..., 330 hold
// the spectrum, so each of the twelve directions of the completed circle
// has the sector weight 1/12.
TEST_F(HalfCircleTest, DirectionalSeaOverTheMirroredHalfCircle) {
  // Densities per heading: all ones (isotropic), or one heading only.
  const auto directional = [](const std::string& name, int only) {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    FixedText<16> typ("WAV-SPC-US2D");
    std::array<char, 3 * 72> lines;
    lines.fill(' ');
    std::array<int, 2> scl = {1, 1};
    std::vector<float> par = {2.0f};
    int npar = 1, status = 0;
    MODWCG("PUT", name, typ.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
    ASSERT_EQ(status, 0);
    for (int d = 0; d < 360; d += 30) {
      const float v = only < 0 || d == only ? 1.0f : 0.0f;
      MODWCR(name, 2, static_cast<float>(d), kPair, std::vector<float>{v, v}, status);
      ASSERT_EQ(status, 0);
    }
  };
  directional("ISO", -1);
  directional("FROM90", 90);
  directional("FROM270", 270);
  const auto circle = [](const Response& a, const Response& b, int only) {
    double m = 0;
    for (int d = 0; d < 360; d += 30)
      if (only < 0 || d == only) m += product(a, b, d * kPi / 180) / 12;
    return m;
  };
  struct Case {
    const char* spectrum;
    int only;
    const char *first, *second;
  };
  int autos = 0, cos = 0;
  for (const Case c : {Case{"ISO", -1, "HEAVE", nullptr}, Case{"FROM90", 90, "HEAVE", nullptr},
                       Case{"FROM270", 270, "HEAVE", nullptr}, Case{"FROM270", 270, "ROLL", nullptr},
                       Case{"ISO", -1, "HEAVE", "ROLL"}, Case{"FROM270", 270, "HEAVE", "ROLL"},
                       Case{"FROM270", 270, "SWAY", "ROLL"}}) {
    SCOPED_TRACE(std::string(c.spectrum) + " " + c.first + (c.second ? std::string("-") + c.second : ""));
    const Response& a = response(c.first);
    const Response& b = response(c.second ? c.second : c.first);
    const bool co = c.second != nullptr;
    ASSERT_EQ(run({90.0f}, {c.spectrum}, "NONE", co ? std::vector<std::string>{c.first, c.second}
                                                     : std::vector<std::string>{c.first},
                  co),
              0);
    const Row r = row(co ? "INRC   " + std::to_string(++cos) : "INRS   " + std::to_string(++autos));
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.par[1], circle(a, b, c.only), 2e-6);
    if (co) {
      EXPECT_NEAR(r.par[3], circle(a, a, c.only), 2e-6);
      EXPECT_NEAR(r.par[4], circle(b, b, c.only), 2e-6);
    }
  }
  // The sea from 270 acts as its mirror image from 90 does.
  EXPECT_NEAR(row("INRS   3").par[1], row("INRS   2").par[1], 1e-7);
  EXPECT_GT(row("INRS   3").par[1], 0.08);
  // Isotropic: no correlation of a symmetric and an antisymmetric response.
  EXPECT_NEAR(row("INRC   1").par[2], 0.0, 1e-6);

  // A spectrum without the mirrored headings cannot give the sea there.
  {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    FixedText<16> typ("WAV-SPC-US2D");
    std::array<char, 3 * 72> lines;
    lines.fill(' ');
    std::array<int, 2> scl = {1, 1};
    std::vector<float> par = {2.0f};
    int npar = 1, status = 0;
    MODWCG("PUT", "HALF", typ.span(), RkTexts{FText(lines), 72}, scl, npar, par, status);
    for (int d = 0; d <= 180; d += 30) MODWCR("HALF", 2, static_cast<float>(d), kPair, kOnes, status);
    ASSERT_EQ(status, 0);
  }
  messages();
  EXPECT_EQ(run({90.0f}, {"HALF"}, "NONE", {"HEAVE"}), 0);
  const std::string m = messages();
  EXPECT_NE(m.find("Cannot find wavespectrum: HALF"), std::string::npos) << m;
  EXPECT_NE(m.find("It lacks direction  210.00, the mirror image of stored direction  150.00"), std::string::npos)
      << m;
  EXPECT_FALSE(row("INRS   " + std::to_string(autos + 1)).found);
}

// A spectrum or a moment that passes the largest real number (the squared
// amplitude 1e40) is refused, named, and not stored; the command ends there.
TEST_F(ResponseSpectrumTest, ASpectrumThatOverflowsIsRefused) {
  transfer("BIG", 0.0f, 0.0f, kPair, {1e20f, 1e20f}, kZeros);
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  struct Case {
    bool co;
    const char* named;
    const char* row;
  };
  for (const Case& c : {Case{false, "The response spectrum of BIG, direction 0, wave spectrum RECT1,", "INRS   1"},
                        Case{true, "The response co-spectrum of UNIT and BIG, direction 0, wave spectrum RECT1,",
                             "INRC   1"}}) {
    SCOPED_TRACE(c.named);
    EXPECT_EQ(run({0.0f}, {"RECT1"}, "NONE", c.co ? std::vector<std::string>{"UNIT", "BIG"}
                                                     : std::vector<std::string>{"BIG", "UNIT"},
                  c.co),
              1);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.named), std::string::npos) << shown;
    EXPECT_NE(shown.find("is not a finite number"), std::string::npos) << shown;
    EXPECT_FALSE(row(c.row).found);
  }
}

TEST_F(ResponseSpectrumTest, RefusalsAndDriftForces) {
  transfer("DRIFT", 0.0f, 0.0f, kPair, kOnes, kZeros, "MEAN-DRIFT-FORCE");
  EXPECT_EQ(run({0.0f}, {"RECT1"}, "NONE", {"DRIFT"}), 0);
  EXPECT_NE(messages().find("Cannot create response spectrum for drift forces"), std::string::npos);
  EXPECT_FALSE(row("INRS   1").found);
  ZbAiDelete("WavSpc");
  reals("WavDir", {0.0f});
  int status = -9;
  CRRSPC(RsWorkerArgs{"Cre+RSp+Acc", 0, 0}, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(messages().find("No wave spectra selected."), std::string::npos);
  EXPECT_EQ(run({0.0f}, {"RECT1"}, "COSX", {"DRIFT"}), 1);
  EXPECT_NE(messages().find("Wave spreading function COSX does not exist."), std::string::npos);
  // A variable that cannot be taken refuses the command, also when the
  // one after it can.
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  EXPECT_EQ(run({0.0f}, {"RECT1"}, "NONE", {"NOPE", "UNIT"}), 1);
}

}  // namespace
}  // namespace liskavor
