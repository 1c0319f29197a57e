// Short-term responses and the sea-state kernel. The references are
// independent: trapezoidal sums written out here in double, closed-form
// integrals of cos^2 over the spreading sectors, and hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "app/statistics/crstrs.h"
#include "app/statistics/stkernel.h"
#include "app/statistics/strsea.h"
#include "app/statistics/wspuser.h"
#include "app/statistics/tests/statistics_fixture.h"
#include "environment/momom.h"

namespace liskavor {
namespace {

constexpr double kPi = 3.141592653589793;
const std::vector<float> kPair = {0.5f, 1.5f};
const std::vector<float> kOnes = {1.0f, 1.0f};
const std::vector<float> kZeros = {0.0f, 0.0f};

// m0 and m2 of a unit rectangle on 0.5 .. 1.5 rad/s, integrated as the
// program does (201 points) against encounter frequencies of U/g = f and
// heading beta.
void rectangleMoments(double f, double beta, double& m0, double& m2) {
  m0 = m2 = 0.0;
  for (int i = 0; i < 200; ++i) {
    const double wa = 0.5 + i * 0.005, wb = wa + 0.005;
    const double ea = wa + f * wa * wa * std::cos(beta), eb = wb + f * wb * wb * std::cos(beta);
    m0 += 0.0025 * 2.0;
    m2 += 0.0025 * (ea * ea + eb * eb);
  }
}

class ShortTermTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    // The rectangle spectrum: density 1 between 0.5 and 1.5 rad/s, made by
    // the command so that its period is the program's own.
    text("Name", "RECT1");
    text("Descr", "rectangle");
    reals("Freq", kPair);
    reals("Dens", kOnes);
    int status = -9;
    CRWUSR(status);
    ASSERT_EQ(status, 0);
  }
  // The dialog of CREATE SHORT-TERM-RESPONSE.
  void dialog(std::vector<float> dirs, const std::string& prefix, int minS, int maxS, const std::string& spread,
              std::vector<std::string> responses) {
    reals("WavDir", dirs);
    text("Prefix", prefix);
    integer("MinS", minS);
    integer("MaxS", maxS);
    text("WavSpr", spread);
    texts("ResNam", responses);
  }
  int run() {
    int status = -9;
    CRSTRS(RsWorkerArgs{"Cre+STR+Acc", 0, 0}, status);
    return status;
  }
  // The spreading tables of the cosine-squared spreading COS2 about 90 over
  // five stored directions 0, 45, ..., 180 (a folded half circle).
  struct Spread {
    std::vector<float> stored = {0.0f, 45.0f, 90.0f, 135.0f, 180.0f};
    std::vector<int> index = std::vector<int>(10), flag = std::vector<int>(5);
    std::vector<float> w = std::vector<float>(10);
    FixedText<16> type;
  };
  static void cos2About90(Spread& s) {
    cosineSpreading("COS2", 2.0f);
    int status = -9;
    SPRWGT(90.0f, 5, s.stored, "COS2", s.type.span(), s.index, s.flag, s.w, status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(ShortTermTest, UnitResponseInTheRectangleSpectrum) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  dialog({0.0f}, "RECT", 1, 1, "NONE", {"UNIT"});
  EXPECT_EQ(run(), 0);
  const Row r = row("ISTR   1");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.type, "SHO-TRM-RESP");
  EXPECT_EQ(r.txt[0], "UNIT  Dir=0.0  RECT1");
  EXPECT_EQ(r.txt[1], "Zero upcrossing period (s)");
  EXPECT_EQ(r.txt[2], "Significant response (unit per HS)");
  ASSERT_EQ(r.par.size(), 1u);
  EXPECT_EQ(r.par[0], 1.0f);
  ASSERT_EQ(r.frq.size(), 1u);
  EXPECT_NEAR(r.frq[0], 6.03668f, 1e-5);  // the spectrum's own period
  EXPECT_NEAR(r.amp[0], 4.0f, 1e-5);
  EXPECT_NE(messages().find("Created short term response"), std::string::npos);
  EXPECT_EQ(intArray("MAX_ST_RESP")[1], 1);
}

TEST_F(ShortTermTest, ZeroUpcrossingPeriodUsesTheEncounterFrequency) {
  // Forward speed along -x: heading 0 meets the waves head on.
  setCharLength(100.0f);
  const float g = 9.81f;
  const double f = 0.1 * std::sqrt(9.81 * 100.0) / 9.81;
  struct Case {
    float froude, heading;
    double tz;  // hand value, confirmed by the sum below
  };
  for (const Case c : {Case{0.1f, 0.0f, 4.40374}, Case{0.1f, 90.0f, 6.03668}, Case{0.1f, 180.0f, 9.47955},
                       Case{0.0f, 0.0f, 6.03668}}) {
    SCOPED_TRACE(c.heading);
    transfer("UNIT", c.heading, c.froude, kPair, kOnes, kZeros);
    double m0 = 0, m2 = 0;
    rectangleMoments(c.froude > 0 ? f : 0.0, c.heading * kPi / 180.0, m0, m2);
    EXPECT_NEAR(2 * kPi * std::sqrt(m0 / m2), c.tz, 1e-5);
    float period = 0, tz = 0, value = 0;
    int status = -9;
    STRSEA("UNIT", c.heading, c.froude, 0, {}, "RECT1", "NONE", " ", {}, {}, {}, 0, period, tz, value, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(tz, c.tz, 2e-5);
    EXPECT_NEAR(value, 4.0f, 1e-5);  // m0 is an integral over wave frequency
    EXPECT_NEAR(period, 6.03668f, 1e-5);
  }
  (void)g;
  std::vector<float> w = {0.5f, 1.0f};
  ENCFRQ(2, 0.1f, 0.0f, w);
  EXPECT_NEAR(w[0], 0.57982f, 1e-5);
  EXPECT_NEAR(w[1], 1.0f + f, 1e-5);
  w = {0.5f};
  ENCFRQ(1, 0.1f, kStPi / 2.0f, w);
  EXPECT_NEAR(w[0], 0.5f, 1e-6);
}

// Many sea states of one direction at once (the long-term commands' path)
// against the trapezoidal sums written out here: rectangles of densities
// 1, 2 and 0.5 on one grid (the matrix products), and a gamma spectrum
// among them (each sea state on its own). Long-crested at heading 30, and
// short-crested about 90 over five stored directions with the weights of
// the cosine-squared spreading.
TEST_F(ShortTermTest, ManySeaStatesOfADirectionAtOnce) {
  setCharLength(100.0f);
  const float froude = 0.2f;
  const double f = 0.2 * std::sqrt(9.81 * 100.0) / 9.81;
  userSpectrum("RECT2", kPair, {2.0f, 2.0f}, 6.0f);
  userSpectrum("RECTH", kPair, {0.5f, 0.5f}, 6.0f);
  function("GAM1", "WAV-SPC-GAMMA", {0.0f, 2.0f, 8.0f, 0.0f, 5.0f, 4.0f});
  Spread spread;
  cos2About90(spread);
  const auto& [stored, index, flag, w, type] = spread;
  for (float d : stored) transfer("UNIT", d, froude, kPair, kOnes, kZeros);
  transfer("UNIT", 30.0f, froude, kPair, kOnes, kZeros);
  int status = -9;
  const std::vector<FixedText<8>> rects = {FixedText<8>("RECT1"), FixedText<8>("RECT2"), FixedText<8>("RECTH")};
  const std::vector<double> heights = {1.0, 2.0, 0.5};
  struct Case {
    const char* spreading;
    bool withGamma;
  };
  for (const Case c : {Case{"NONE", false}, Case{"COS2", false}, Case{"NONE", true}, Case{"COS2", true}}) {
    SCOPED_TRACE(std::string(c.spreading) + (c.withGamma ? " with a gamma spectrum" : ""));
    const bool shortCrested = std::string(c.spreading) != "NONE";
    std::vector<FixedText<8>> names = rects;
    if (c.withGamma) names.insert(names.begin() + 1, FixedText<8>("GAM1"));
    std::vector<float> value(names.size(), -1.0f), tz(names.size(), -1.0f);
    std::vector<char> lost(names.size(), 1);
    status = -9;
    stSeaStatesByName("UNIT", shortCrested ? 90.0f : 30.0f, froude, 5, stored, names, c.spreading, type.view(), w,
                      index, flag, value, tz, lost, status);
    EXPECT_EQ(lost, std::vector<char>(names.size(), 0));
    ASSERT_EQ(status, 0);
    // The reference moments per unit density.
    double m0 = 0.0, m2 = 0.0;
    if (shortCrested) {
      for (int k = 0; k < 5; ++k) {
        double a = 0.0, b = 0.0;
        rectangleMoments(f, stored[static_cast<std::size_t>(k)] * kPi / 180.0, a, b);
        const float wk = stFoldedWeight(k + 1, 5, w, index, flag);
        m0 += wk * a;
        m2 += wk * b;
      }
    } else {
      rectangleMoments(f, 30.0 * kPi / 180.0, m0, m2);
    }
    for (std::size_t i = 0, r = 0; i < names.size(); ++i) {
      if (names[i].view() == FixedText<8>("GAM1").view()) {
        // The gamma spectrum as one sea state alone gives it.
        float period = 0.0f, t = 0.0f, v = 0.0f;
        int st = -9;
        STRSEA("UNIT", shortCrested ? 90.0f : 30.0f, froude, 5, stored, "GAM1", c.spreading, type.view(), w, index,
               flag, 0, period, t, v, st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(value[i], v);
        EXPECT_EQ(tz[i], t);
        continue;
      }
      const double h = heights[r++];
      EXPECT_NEAR(value[i], 4.0 * std::sqrt(h * m0), 2e-6 * 4.0 * std::sqrt(h * m0)) << names[i].view();
      EXPECT_NEAR(tz[i], 2.0 * kPi * std::sqrt(m0 / m2), 2e-6 * 2.0 * kPi * std::sqrt(m0 / m2)) << names[i].view();
    }
  }
  // A spectrum that cannot be read refuses the whole batch.
  std::vector<FixedText<8>> missing = {FixedText<8>("RECT1"), FixedText<8>("NOSUCH")};
  std::vector<float> value(2), tz(2);
  stSeaStatesByName("UNIT", 30.0f, froude, 5, stored, missing, "NONE", " ", w, index, flag, value, tz, {}, status);
  EXPECT_NE(status, 0);
  EXPECT_NE(messages().find("Cannot find wavespectrum:"), std::string::npos);
}

// Moments below 1E-15 give no statistics. A sea state where a response that
// is not zero falls below them is marked lost, in every path of the kernel
// (the batch of one grid, a gamma spectrum alone, long- and short-crested);
// a response of exactly 0 is none and is not marked, and a small response
// above them keeps its statistics, proportional to its amplitude.
TEST_F(ShortTermTest, MomentsTooSmallForTheStatisticsAreMarked) {
  function("GAM1", "WAV-SPC-GAMMA", {0.0f, 2.0f, 8.0f, 0.0f, 5.0f, 4.0f});
  Spread spread;
  cos2About90(spread);
  const auto& [stored, index, flag, w, type] = spread;
  int status = -9;
  // The response of a unit amplitude in RECT1 (long-crested at 30 or
  // short-crested about 90, no forward speed): 4 sqrt(m0), m0 = 1.
  struct Case {
    float amplitude;
    char lost;
  };
  for (const Case a : {Case{1e-9f, 1}, Case{0.0f, 0}, Case{1e-3f, 0}}) {
    for (const char* spreading : {"NONE", "COS2"}) {
      for (bool withGamma : {false, true}) {
        SCOPED_TRACE(std::to_string(a.amplitude) + " " + spreading + (withGamma ? " with GAM1" : ""));
        for (float d : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f, 180.0f})
          transfer("SMALL", d, 0.0f, kPair, {a.amplitude, a.amplitude}, kZeros);
        std::vector<FixedText<8>> names = {FixedText<8>("RECT1")};
        if (withGamma) names.push_back(FixedText<8>("GAM1"));
        std::vector<float> value(names.size(), -1.0f), tz(names.size(), -1.0f);
        std::vector<char> lost(names.size(), 9);
        const bool shortCrested = std::string(spreading) != "NONE";
        stSeaStatesByName("SMALL", shortCrested ? 90.0f : 30.0f, 0.0f, 5, stored, names, spreading, type.view(), w,
                          index, flag, value, tz, lost, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(lost, std::vector<char>(names.size(), a.lost));
        if (a.amplitude < 1e-6f) {
          EXPECT_EQ(value, std::vector<float>(names.size(), 0.0f));
          EXPECT_EQ(tz, std::vector<float>(names.size(), 0.0f));
        } else {
          EXPECT_NEAR(value[0], 4.0f * a.amplitude, 1e-5f * 4.0f * a.amplitude);
        }
        // One sea state alone says the same.
        float period = 0.0f, t = 0.0f, v = 0.0f;
        bool alone = !a.lost;
        stSeaStateByName("SMALL", shortCrested ? 90.0f : 30.0f, 0.0f, 5, stored, names.back().view(), spreading,
                         type.view(), w, index, flag, 0, period, t, v, alone, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(alone, a.lost != 0);
      }
    }
  }
}

TEST_F(ShortTermTest, DriftForceGivesTheExpectedValue) {
  transfer("DRIFT", 0.0f, 0.0f, kPair, kOnes, kZeros, "DRIFT-FORCE");
  // Height 4: m0 = 4, so the expected value 2 m0 = 8 is told from 4 sqrt(m0).
  userSpectrum("RECT2", kPair, {4.0f, 4.0f}, 6.0f);
  dialog({0.0f}, "RECT", 1, 2, "NONE", {"DRIFT"});
  EXPECT_EQ(run(), 0);
  const Row r = row("ISTR   1");
  ASSERT_EQ(r.amp.size(), 2u);
  EXPECT_NEAR(r.amp[0], 2.0f, 1e-5);
  EXPECT_NEAR(r.amp[1], 8.0f, 1e-5);
  EXPECT_EQ(r.txt[2], "Expected value (unit per HS*HS)");
  EXPECT_EQ(r.txt[0], "DRIFT  Dir=0.0  RECT1-RECT2");
}

TEST_F(ShortTermTest, OneRowPerFroudeNumberWithOnePointPerSpectrum) {
  setForwardSpeed(2);
  for (float fn : {0.0f, 0.2f}) transfer("HEAVE", 45.0f, fn, kPair, {2.0f, 2.0f}, kZeros);
  for (int k = 1; k <= 3; ++k) {
    const float h = static_cast<float>(k * k);
    userSpectrum("JS" + std::to_string(k), kPair, {h, h}, 5.0f + k);
  }
  dialog({45.0f, 10.0f}, "JS", 1, 3, "NONE", {"HEAVE"});  // 10 degrees is not stored: skipped
  EXPECT_EQ(run(), 0);
  for (int n = 1; n <= 2; ++n) {
    const Row r = row("ISTR   " + std::to_string(n));
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.amp.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(r.amp[k - 1], 4.0f * 2.0f * k, 1e-4);  // |H| = 2, m0 = k^2
      EXPECT_EQ(r.frq[k - 1], 5.0f + k);
    }
  }
  EXPECT_EQ(row("ISTR   1").txt[0], "HEAVE  Dir=45.0  Fro=0.0  JS1-JS3");
  EXPECT_EQ(row("ISTR   2").txt[0], "HEAVE  Dir=45.0  Fro=0.2  JS1-JS3");
  EXPECT_FALSE(row("ISTR   3").found);
  const std::string m = messages();
  EXPECT_NE(m.find("Number:    1  using: HEAVE  Dir=45.0  Fro=0.0  JS1-JS3"), std::string::npos) << m;
  EXPECT_NE(m.find("Number:    2"), std::string::npos);
  // A second run makes new rows.
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(row("ISTR   4").found);
}

TEST_F(ShortTermTest, RefusalsAndUnreadableSpectra) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  struct Case {
    std::vector<float> dirs;
    int minS, maxS;
    std::string spread;
    std::vector<std::string> responses;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, 1, 1, "NONE", {"UNIT"}, "No wave directions selected."},
      {{0.0f}, 1, 1, "NOSUCH", {"UNIT"}, "Wave spreading function NOSUCH does not exist."},
      {{0.0f}, 1, 1, "NONE", {}, "No response variable is selected."},
      {{0.0f}, 2, 1, "NONE", {"UNIT"}, "The last wave spectrum number is less than the first."},
      {{0.0f}, 1, 300, "NONE", {"UNIT"}, "At most 201 wave spectra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.dirs.empty()) {
      ZbAiDelete("WavDir");
      text("Prefix", "RECT");
      integer("MinS", c.minS);
      integer("MaxS", c.maxS);
      text("WavSpr", c.spread);
      texts("ResNam", c.responses);
    } else {
      dialog(c.dirs, "RECT", c.minS, c.maxS, c.spread, c.responses);
      if (c.responses.empty()) ZbAiDelete("ResNam");
    }
    EXPECT_EQ(run(), 1);
    EXPECT_NE(messages().find(c.message), std::string::npos);
    EXPECT_FALSE(row("ISTR   1").found);
  }
  // A variable that cannot be taken refuses the command, also when the
  // one after it can.
  dialog({0.0f}, "RECT", 1, 1, "NONE", {"NOPE", "UNIT"});
  EXPECT_EQ(run(), 1);
  messages();
  // RECT2 does not exist: its point is left out, nothing is carried over.
  dialog({0.0f}, "RECT", 1, 2, "NONE", {"UNIT"});
  EXPECT_EQ(run(), 1);
  EXPECT_NE(messages().find("Cannot find wavespectrum: RECT2"), std::string::npos);
  const Row r = row("ISTR   1");
  ASSERT_EQ(r.amp.size(), 1u);
  EXPECT_EQ(r.par[0], 1.0f);
  EXPECT_NEAR(r.amp[0], 4.0f, 1e-5);
}

// A response whose computation passes the largest real number is refused,
// named, and not stored: squared amplitudes of 1e20 overflow, and where the
// spectrum is 0 the overflow times 0 makes the moments NaN, whose
// statistics came out as a response of 0. An amplitude of 1e19 stays within
// range: its response is the closed form 4 A of the unit rectangle.
TEST_F(ShortTermTest, AResponseThatOverflowsIsRefused) {
  text("Name", "TRI1");
  text("Descr", "triangle");
  reals("Freq", {0.5f, 1.0f, 1.5f});
  reals("Dens", {0.0f, 1.0f, 0.0f});
  int status = -9;
  CRWUSR(status);
  ASSERT_EQ(status, 0);
  struct Case {
    const char* spectrum;
    float amplitude;
    bool refused;
  };
  // The first row of the command, BIG's, is number n + 1 of the counter n
  // before it.
  const auto firstRow = [](int before) {
    const std::string n = std::to_string(before + 1);
    return row("ISTR" + std::string(4 - n.size(), ' ') + n);
  };
  for (const Case& c : {Case{"RECT", 1e19f, false}, Case{"RECT", 1e20f, true}, Case{"TRI", 1e20f, true}}) {
    SCOPED_TRACE(std::string(c.spectrum) + " " + std::to_string(c.amplitude));
    transfer("BIG", 0.0f, 0.0f, kPair, {c.amplitude, c.amplitude}, kZeros);
    transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
    dialog({0.0f}, c.spectrum, 1, 1, "NONE", {"BIG", "UNIT"});
    messages();
    const int before = intArray("MAX_ST_RESP")[1];
    EXPECT_EQ(run(), c.refused ? 1 : 0);
    const std::string shown = messages();
    const Row big = firstRow(before);
    if (c.refused) {
      EXPECT_NE(shown.find("The significant response of BIG, direction 0, wave spectrum " + std::string(c.spectrum) +
                           "1,\n"),
                std::string::npos)
          << shown;
      EXPECT_NE(shown.find("is not a finite number"), std::string::npos) << shown;
      EXPECT_EQ(shown.find("Created short term response"), std::string::npos) << shown;
      // The command ends there: neither BIG's row nor UNIT's.
      EXPECT_EQ(intArray("MAX_ST_RESP")[1], before);
      EXPECT_FALSE(big.found);
    } else {
      ASSERT_TRUE(big.found);
      ASSERT_EQ(big.amp.size(), 1u);
      EXPECT_NEAR(big.amp[0], 4.0 * c.amplitude, 1e-5 * 4.0 * c.amplitude);
    }
  }
}

TEST_F(ShortTermTest, GammaSpectrumIsIntegratedExactlyInWaveFrequency) {
  // A unit response from 0.1 to 3.04 rad/s (rising linearly from 0 below,
  // falling as (3.04/w)^4 above) in the gamma spectrum Hs 2, Tz 8, L 5,
  // N 4. Reference: mpmath quadrature of that response times the analytic
  // spectrum: 4 sqrt(m0) = 1.9992911, 2 pi sqrt(m0/m2) = 8.1128692 (the cut
  // tail takes 1.4 % of m2), the same whatever the speed.
  setCharLength(100.0f);
  std::vector<float> frq, ones, zeros;
  for (int j = 0; j < 50; ++j) {
    frq.push_back(0.1f + 0.06f * j);
    ones.push_back(1.0f);
    zeros.push_back(0.0f);
  }
  function("GAM1", "WAV-SPC-GAMMA", {0.0f, 2.0f, 8.0f, 0.0f, 5.0f, 4.0f});
  float tz0 = 0;
  for (float fn : {0.0f, 0.1f}) {
    transfer("UNIT", 0.0f, fn, frq, ones, zeros);
    float period = 0, tz = 0, value = 0;
    int status = -9;
    STRSEA("UNIT", 0.0f, fn, 0, {}, "GAM1", "NONE", " ", {}, {}, {}, 0, period, tz, value, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(value, 1.9992911f, 2e-5);
    EXPECT_EQ(period, 8.0f);
    EXPECT_NEAR(tz, 8.1128692f, 1e-4);
    if (fn == 0.0f) tz0 = tz;
    else EXPECT_EQ(tz, tz0);  // no encounter correction
  }
}

// Rows are numbered 1 to 9999: a command whose rows would pass 9999 is
// refused before it makes any (never a row "ISTR****", which each such row
// would write over). Only the directions a variable holds make rows.
TEST_F(ShortTermTest, RunningNumbersEndAt9999) {
  transfer("UNIT", 0.0f, 0.0f, kPair, kOnes, kZeros);
  transfer("UNIT", 90.0f, 0.0f, kPair, kOnes, kZeros);
  struct Case {
    int counter;
    std::vector<float> dirs;
    std::vector<std::string> responses;
    std::string refusal;  // empty: the rows are made, numbered on from the counter
  };
  const Case cases[] = {
      {9997, {0.0f, 45.0f, 90.0f, 135.0f}, {"UNIT"}, ""},
      {9998, {0.0f, 90.0f}, {"UNIT"}, "Cannot create 2 short term responses, numbered 9999 to 10000:"},
      {9999, {0.0f}, {"NONE1", "UNIT"}, "Cannot create 1 short term response, numbered 10000:"},
      {12000, {90.0f}, {"UNIT"}, "Cannot create 1 short term response, numbered 12001:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    stStoreCounter("MAX_ST_RESP", c.counter);
    messages();
    dialog(c.dirs, "RECT", 1, 1, "NONE", c.responses);
    const int status = run();
    const std::string m = messages();
    if (c.refusal.empty()) {
      EXPECT_EQ(status, 0) << m;
      EXPECT_TRUE(row("ISTR9999").found);
      EXPECT_EQ(intArray("MAX_ST_RESP")[1], 9999);
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(m.find(c.refusal), std::string::npos) << m;
    EXPECT_NE(m.find("running numbers end at 9999. Nothing is created"), std::string::npos) << m;
    EXPECT_EQ(m.find("Created short term response"), std::string::npos) << m;
    EXPECT_EQ(intArray("MAX_ST_RESP")[1], c.counter);
    EXPECT_FALSE(row("ISTR****").found);
  }
  EXPECT_TRUE(row("ISTR9998").found);
  EXPECT_FALSE(row("ISTR9997").found);
}

TEST_F(ShortTermTest, DescriptionLine) {
  struct Case {
    std::string second, first, last, spread;
    int speed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {" ", "JS12", " ", "NONE", 0, "HEAVE  Dir=45.0  JS12"},
      {" ", "JS1", "JS1", "NONE", 0, "HEAVE  Dir=45.0  JS1"},
      {"PITCH", "JS1", "JS9", "COS2", 1, "HEAVE-PITCH  Dir=45.0  Fro=0.3  JS1-JS9  COS2"},
      {"PITCH", "ABCDEFGH", "IJKLMNOP", "SPREADIN", 1, "HEAVE-PITCH  Dir=45.0  Fro=0.3  ABCDEFGH-IJKLM"},
  };
  for (const Case& c : cases) {
    setForwardSpeed(c.speed);
    FixedText<72> d;
    RSDTXT("HEAVE", c.second, 45.0f, c.first, c.last, c.spread, 0.3f, d.span());
    EXPECT_EQ(d.trimmed(), c.expected);
    EXPECT_EQ(d.view().substr(46).find_first_not_of(' '), std::string_view::npos);
  }
}

// The mirror-folded half circle: stored 0, 30, ..., 180 for a body symmetric
// about its x-z plane, cos^2 spreading about 0 degrees.
class FoldedSpreadingTest : public ShortTermTest {
 protected:
  static float response(int deg) { return 1.0f + static_cast<float>(deg) / 180.0f; }
  void SetUp() override {
    ShortTermTest::SetUp();
    for (int d = 0; d <= 180; d += 30) transfer("HEAVE", static_cast<float>(d), 0.0f, kPair,
                                                {response(d), response(d)}, kZeros);
    cosineSpreading("COS2", 2.0f);
  }
};

TEST_F(FoldedSpreadingTest, CandidateAt330TakesTheResponseOf30) {
  std::vector<float> dirs;
  for (int d = 0; d <= 180; d += 30) dirs.push_back(static_cast<float>(d));
  const int n = 7;
  std::vector<int> index(14), flag(7);
  std::vector<float> w(14);
  FixedText<16> type;
  int status = -9;
  SPRWGT(0.0f, n, dirs, "COS2", type.span(), index, flag, w, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(type.trimmed(), "WAV-SPR-COS");
  // Stored 30 (i = 2) has its mirror 330 among the candidates; 150 (i = 6)
  // is more than a quarter turn away and so is its mirror 210.
  EXPECT_GT(index[1], 0);
  EXPECT_GT(index[n + 1], 0);
  EXPECT_EQ(flag[1], 1);
  EXPECT_EQ(index[5], 0);
  EXPECT_EQ(index[n + 5], 0);
  EXPECT_EQ(flag[5], 0);
  // The weight of the 330 candidate is the cos^2 integral over 315..345.
  const auto F = [](double t) { return t / 2 + std::sin(2 * t) / 4; };
  const double r = kPi / 180;
  EXPECT_NEAR(w[static_cast<std::size_t>(index[n + 1] - 1)], (F(-15 * r) - F(-45 * r)) / (kPi / 2), 1e-6);

  // The short-crested value against the sector integrals of cos^2 with the
  // mirrored responses (the rectangle has m0 = 1).
  double m0 = 0;
  for (int rel = -90; rel <= 90; rel += 30) {
    const double a = std::max(rel - 15, -90) * r, b = std::min(rel + 15, 90) * r;
    const double h = response(std::abs(rel));
    m0 += (F(b) - F(a)) / (kPi / 2) * h * h;
  }
  float period = 0, tz = 0, value = 0;
  STRSEA("HEAVE", 0.0f, 0.0f, n, dirs, "RECT1", "COS2", type.view(), w, index, flag, 0, period, tz, value, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(value, 4.0 * std::sqrt(m0), 2e-5);
  EXPECT_NEAR(tz, 6.03668f, 2e-5);
  // Taking the opposite (150 for 330) would have given a plainly different
  // value: the test tells the two apart.
  double opposite = 0;
  for (int rel = -90; rel <= 90; rel += 30) {
    const double a = std::max(rel - 15, -90) * r, b = std::min(rel + 15, 90) * r;
    const double h = response(rel >= 0 ? rel : 180 + rel);
    opposite += (F(b) - F(a)) / (kPi / 2) * h * h;
  }
  EXPECT_GT(std::fabs(4.0 * std::sqrt(opposite) - value), 0.1);

  // Through the command the same value is stored.
  dialog({0.0f}, "RECT", 1, 1, "COS2", {"HEAVE"});
  EXPECT_EQ(run(), 0);
  EXPECT_NEAR(row("ISTR   1").amp[0], value, 1e-6);
  EXPECT_EQ(row("ISTR   1").txt[0], "HEAVE  Dir=0.0  RECT1  COS2");
}

// The mirror image of a half circle is known for the variables of a mirror
// class about the x-z plane. Any other, or a half circle that does not
// start on that plane, is mirrored unchanged and the user is told once,
// naming the variable; a long-crested sea or a full circle needs no mirror.
TEST_F(ShortTermTest, AHalfCircleMirroredWithoutAClassIsNamed) {
  cosineSpreading("COS2", 2.0f);
  for (int d = 0; d <= 180; d += 30) {
    transfer("DECKZ", static_cast<float>(d), 0.0f, kPair, kOnes, kZeros);
    transfer("HEAVE", static_cast<float>(d), 0.0f, kPair, kOnes, kZeros);
    transfer("PITCH", static_cast<float>(d + 90), 0.0f, kPair, kOnes, kZeros);
  }
  for (int d = 0; d < 360; d += 30) transfer("FULL", static_cast<float>(d), 0.0f, kPair, kOnes, kZeros);
  struct Case {
    const char* name;
    const char* spreading;
    const char* said;  // nullptr: nothing
  };
  for (const Case c : {Case{"DECKZ", "COS2", "Response variable DECKZ    has no mirror symmetry class, so"},
                       Case{"PITCH", "COS2", "Response variable PITCH    starts its half circle off the x-z plane, so"},
                       Case{"DECKZ", "NONE", nullptr}, Case{"FULL", "COS2", nullptr},
                       Case{"HEAVE", "COS2", nullptr}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.spreading);
    dialog({90.0f, 120.0f, 150.0f}, "RECT", 1, 1, c.spreading, {c.name});
    EXPECT_EQ(run(), 0);
    const std::string m = messages();
    EXPECT_NE(m.find("Created short term response"), std::string::npos) << m;
    if (c.said == nullptr) {
      EXPECT_EQ(m.find("in a short-crested sea the half circle"), std::string::npos) << m;
      continue;
    }
    const std::size_t at = m.find(c.said);
    ASSERT_NE(at, std::string::npos) << m;
    EXPECT_EQ(m.find(c.said, at + 1), std::string::npos) << m;
    EXPECT_NE(m.find("in a short-crested sea the half circle of directions not stored takes"), std::string::npos);
  }
}

TEST_F(ShortTermTest, FullCircleGivesNoWeightBehindTheMainDirection) {
  for (int d = 0; d < 360; d += 30) {
    const float h = d == 180 ? 100.0f : 1.0f;
    transfer("HEAVE", static_cast<float>(d), 0.0f, kPair, {h, h}, kZeros);
  }
  cosineSpreading("COS2", 2.0f);
  dialog({0.0f}, "RECT", 1, 1, "COS2", {"HEAVE"});
  EXPECT_EQ(run(), 0);
  EXPECT_NEAR(row("ISTR   1").amp[0], 4.0f, 1e-5);  // weights sum to 1
}

// The batch kernel gives what the grid transfer and the trapezoidal
// moments give one spectrum at a time: the same terms summed in another
// order, so equal within single-precision rounding (relative 1e-6).
TEST(ShortTermKernel, BatchEqualsOneSpectrumAtATime) {
  struct Case {
    int nh, nr, ns;
  };
  // One block of (response, heading) pairs; several blocks with a short
  // last one (150 pairs); a single sea state.
  for (const Case& c : {Case{3, 2, 5}, Case{50, 3, 7}, Case{2, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.nh << " headings, " << c.nr << " responses, " << c.ns << " sea states");
    const int nf = 41, nh = c.nh, nr = c.nr, ns = c.ns;
    std::vector<float> grid(nf);
    for (int k = 0; k < nf; ++k) grid[k] = 0.2f + 0.05f * k;
    std::vector<float> enc(nh * nf), mod(nr * nh * nf), density(ns * nf);
    for (int h = 0; h < nh; ++h) {
      std::copy(grid.begin(), grid.end(), enc.begin() + h * nf);
      stEncounter(nf, 0.1f * (h % 4), 0.7f * h, std::span<float>(enc.data() + h * nf, nf));
    }
    // Transfer moduli on their own 15 frequencies, carried onto the grid as
    // the library's grid transfer does.
    const int nt = 15;
    std::vector<float> tf(nt), tfMod(nr * nh * nt);
    for (int j = 0; j < nt; ++j) tf[j] = 0.25f + 0.125f * j;
    for (std::size_t i = 0; i < tfMod.size(); ++i) tfMod[i] = 0.3f + std::sin(0.37f * i) * std::sin(0.37f * i);
    for (int rh = 0; rh < nr * nh; ++rh)
      MOINTG(nt, nf, tf, std::span<const float>(tfMod.data() + rh * nt, nt), grid,
             std::span<float>(mod.data() + rh * nf, nf));
    for (int s = 0; s < ns; ++s)
      for (int k = 0; k < nf; ++k) density[s * nf + k] = std::exp(-std::pow(grid[k] - 0.6f - 0.1f * s, 2.0f) * 4.0f);
    std::vector<StMoments> out(nr * nh * ns);
    stBatchMoments(StBatchInput{nf, nh, nr, ns, grid, enc, mod, density}, out);
    std::vector<float> sr(nf);
    for (int r = 0; r < nr; ++r)
      for (int h = 0; h < nh; ++h)
        for (int s = 0; s < ns; ++s) {
          MORSPG(nt, tf, std::span<const float>(tfMod.data() + (r * nh + h) * nt, nt), nf, grid,
                 std::span<const float>(density.data() + s * nf, nf), sr);
          float m0, m1, m2, m4, hs, tz, eps;
          MOMOMS(nf, grid, std::span<const float>(enc.data() + h * nf, nf), sr, m0, m1, m2, m4, hs, tz, eps);
          const StMoments& b = out[(r * nh + h) * ns + s];
          // Every term is positive (the encounter frequencies stay above
          // zero here), so the tolerance is relative to the moment itself.
          ASSERT_GT(m0, 0.0f);
          EXPECT_NEAR(b.m0, m0, 1e-6 * m0);
          EXPECT_NEAR(b.m1, m1, 1e-6 * m1);
          EXPECT_NEAR(b.m2, m2, 1e-6 * m2);
          EXPECT_NEAR(b.m4, m4, 1e-6 * m4);
        }
  }
}

TEST(ShortTermKernel, SectorWeightsOfADirectionalSpectrum) {
  std::vector<float> w(4);
  stSectorWeights(4, std::vector<float>{0, 90, 180, 270}, w);
  for (float x : w) EXPECT_FLOAT_EQ(x, 0.25f);
  stSectorWeights(3, std::vector<float>{0, 90, 180}, w);
  EXPECT_FLOAT_EQ(w[0], 270.0f / 720.0f);
  EXPECT_FLOAT_EQ(w[1], 180.0f / 720.0f);
  EXPECT_FLOAT_EQ(w[2], 270.0f / 720.0f);
}

}  // namespace
}  // namespace liskavor
