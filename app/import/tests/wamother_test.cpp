// The readers the import's own settings do not reach (motions under
// current, drift damping, radiation panel pressures, second-order results)
// and the option array of the conversion, on small hand-written files.
// Expected values follow from WAMIT's definitions with rho = 1000, L = 10,
// g = 10, A = 1.
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/import/tests/wam_fixture.h"

namespace liskavor {
namespace {

constexpr float kPi = 3.1415927f;

class WamOtherTest : public WamTest {
 protected:
  void SetUp() override {
    WamTest::SetUp();
    openScratch();
    RWDIMI(1000.0f, 10.0f, 1.0f, 10.0f, 0.0f);
    // Pairs: period 10 s (omega 0.2 pi) at 0 and 90 degrees.
    pairs = {{0.0f, 0.2f * kPi}, {kPi / 2, 0.2f * kPi}};
  }

  static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path);
    f << text;
  }
  int open(const std::string& file, int unit = kWamUnitMain) {
    EXPECT_TRUE(wamOpen(unit, "", file, "")) << file;
    return unit;
  }

  std::vector<WamPair> pairs;
};

TEST_F(WamOtherTest, MotionsUnderCurrentAddTheCurrentFileTimesTau) {
  // A whole file holds its modes at both pairs of the run.
  writeFile("c.4", " 10.0 0.0 1  0 0  0.0  0.0\n 10.0 0.0 4  0 0  0.0  0.0\n"
                   " 10.0 90.0 1  0 0  2.0  1.0\n 10.0 90.0 4  0 0  3.0 -1.0\n");
  writeFile("c.4u", " 10.0 0.0 1  0 0  0.0  0.0\n 10.0 0.0 4  0 0  0.0  0.0\n"
                    " 10.0 90.0 4  0 0  5.0  7.0\n 10.0 90.0 1  0 0  1.0  0.5\n");
  const int m = open("c.4"), c = open("c.4u", kWamUnitCompanion);
  int st = -9;
  WAMMOC(m, c, "W1MOTION", 2, pairs, 0.005f, 0.001f, 2.0f, 10.0f, st);
  wamClose(m);
  wamClose(c);
  ASSERT_EQ(st, 0);
  const double tau = 2.0 * 0.2 * 3.14159265 / 10.0;  // U omega / g
  const std::vector<float> rec = record("W1MOTION", {1, 2});
  ASSERT_EQ(rec.size(), 16u);
  EXPECT_NEAR(rec[4], 2.0 + tau * 1.0, 1e-5);   // surge, A = 1
  EXPECT_NEAR(rec[5], 1.0 + tau * 0.5, 1e-5);
  EXPECT_NEAR(rec[10], (3.0 + tau * 5.0) / 10.0, 1e-6);  // roll, A / L
  EXPECT_NEAR(rec[11], (-1.0 + tau * 7.0) / 10.0, 1e-6);
}

TEST_F(WamOtherTest, DriftDampingTakesNineLinesOfEqualHeadings) {
  std::string text;
  for (const char* heading : {"0.0", "90.0"})
    for (int k = 1; k <= 9; ++k)
      text += std::string(" 10.0 ") + heading + " " + heading + " " + std::to_string(k) + " 0 0 " + std::to_string(k) +
              ".0 0\n";
  writeFile("d.8bd", text);
  const int m = open("d.8bd");
  int st = -9;
  WAMWDD(m, "W2WDDMAT", 2, pairs, 0.005f, 0.001f, st);
  wamClose(m);
  ASSERT_EQ(st, 0);
  const std::vector<float> rec = record("W2WDDMAT", {1, 1});
  ASSERT_EQ(rec.size(), 12u);
  EXPECT_NEAR(rec[3], 1.0 * 1000 * 10 * 10, 1e-3);    // rho g A^2 L
  EXPECT_NEAR(rec[8], 6.0 * 1000 * 10 * 10, 1e-2);
  EXPECT_NEAR(rec[9], 7.0 * 1000 * 10 * 100, 1e-1);   // rho g A^2 L^2
  EXPECT_NEAR(rec[11], 9.0 * 1000 * 10 * 100, 1e-1);
}

TEST_F(WamOtherTest, RadiationPanelPressuresAreMatchedByFrequency) {
  writeFile("r.5pr", " 10.0  2  1  3  0 0  1.5 -0.5\n 10.0  1  2  1  0 0  2.0  0.0\n");
  const int m = open("r.5pr");
  int st = -9;
  WAMRPP(m, "W1RPANPR", 2, pairs, 0.005f, 0.001f, st);
  wamClose(m);
  ASSERT_EQ(st, 0);
  // Highest items 2, 2, 3: running = c + 3 ((b - 1) + 2 ((a - 1) + 2 (r - 1))).
  const int running = 3 + 3 * ((1 - 1) + 2 * ((2 - 1) + 2 * 0));
  const std::vector<float> rec = record("W1RPANPR", {running, 1, 2});
  ASSERT_EQ(rec.size(), 10u);
  EXPECT_EQ(rec[4], 1.0f);
  EXPECT_NEAR(rec[6], 1.5 * 1000 * 10, 1e-3);  // rho g A
  EXPECT_NEAR(rec[7], -0.5 * 1000 * 10, 1e-3);
  EXPECT_EQ(rec[8], 3.0f);
  EXPECT_EQ(rec[9], 1.0f);
}

TEST_F(WamOtherTest, SecondOrderRecordsAndTheirMirrors) {
  // Periods 10 and 5 s, headings 0 and 0: surge and pitch.
  writeFile("s.12d", " 10.0 5.0 0.0 0.0 1 0 0 2.0 1.0\n 10.0 5.0 0.0 0.0 5 0 0 3.0 -2.0\n");
  writeFile("s.12s", " 10.0 5.0 0.0 0.0 1 0 0 2.0 1.0\n");
  for (const auto& [file, name] : {std::pair{"s.12d", "W2EXFDIF"}, std::pair{"s.12s", "W2EXFSUM"}}) {
    const int m = open(file);
    int st = -9;
    WAM2ND(m, name, st);
    wamClose(m);
    ASSERT_EQ(st, 0) << file;
  }
  // Two second-order references, (w1, w2) and (w2, w1), shared by the sum
  // and difference records.
  const float w1 = 0.2f * kPi, w2 = 0.4f * kPi;
  const std::vector<float> r1 = record("WDRESREF", {1});
  const std::vector<float> r2 = record("WDRESREF", {2});
  ASSERT_EQ(r1.size(), 14u);
  ASSERT_EQ(r2.size(), 14u);
  EXPECT_NEAR(r1[11], w1, 1e-6);
  EXPECT_NEAR(r1[13], w2, 1e-6);
  EXPECT_NEAR(r2[11], w2, 1e-6);
  EXPECT_NEAR(r2[13], w1, 1e-6);
  EXPECT_EQ(r1[10], 1.0f);  // frequency numbers 1 and 2, swapped in the mirror
  EXPECT_EQ(r1[12], 2.0f);
  EXPECT_EQ(r2[10], 2.0f);
  EXPECT_EQ(r2[12], 1.0f);
  EXPECT_EQ(r1[5], r1[7]);  // one number for the one heading
  EXPECT_EQ(recordCount("WDRESREF"), 2);

  const double force = 1000.0 * 10 * 10, moment = force * 10;  // rho g A^2 L, L^2
  const std::vector<float> d = record("W2EXFDIF", {1, 1});
  const std::vector<float> dm = record("W2EXFDIF", {1, 2});
  ASSERT_EQ(d.size(), 16u);
  ASSERT_EQ(dm.size(), 16u);
  EXPECT_NEAR(d[4], 2.0 * force, 1e-2);
  EXPECT_NEAR(d[5], 1.0 * force, 1e-2);
  EXPECT_NEAR(d[12], 3.0 * moment, 1e-1);
  EXPECT_NEAR(d[13], -2.0 * moment, 1e-1);
  EXPECT_NEAR(dm[5], -1.0 * force, 1e-2);  // conjugate at the difference frequency
  EXPECT_NEAR(dm[13], 2.0 * moment, 1e-1);
  const std::vector<float> sm = record("W2EXFSUM", {1, 2});
  ASSERT_EQ(sm.size(), 16u);
  EXPECT_NEAR(sm[5], 1.0 * force, 1e-2);  // the same values at the sum frequency
}

TEST_F(WamOtherTest, DiagonalTermsOfTheMeanDrift) {
  std::string text;
  for (int k = 1; k <= 6; ++k) text += " 10.0 0.0 0.0 " + std::to_string(k) + " 0 0 " + std::to_string(k) + ".0 0\n";
  writeFile("m.9", text);
  int st = -9;
  int m = open("m.9");
  WAMDFF(m, "W2EXFDIF", st);
  wamClose(m);
  ASSERT_EQ(st, 0);
  m = open("m.9");
  WAMDFM(m, "W2MOTDIF", st);
  wamClose(m);
  ASSERT_EQ(st, 0);
  const std::vector<float> r = record("WDRESREF", {1});
  ASSERT_EQ(r.size(), 14u);
  EXPECT_EQ(r[11], r[13]);  // (omega, omega)
  const std::vector<float> f = record("W2EXFDIF", {1, 1});
  ASSERT_EQ(f.size(), 16u);
  EXPECT_NEAR(f[4], 1.0 * 1e5, 1e-2);
  EXPECT_NEAR(f[14], 6.0 * 1e6, 1.0);
  const std::vector<float> mo = record("W2MOTDIF", {1, 1});
  ASSERT_EQ(mo.size(), 16u);
  for (std::size_t k = 4; k < 16; ++k) EXPECT_EQ(mo[k], 0.0f);
}

// A difference-frequency file that lists its own diagonal pairs (omega,
// omega), read before the diagonal terms of the mean drift as the
// conversion reads them: its records stay as they are, and the mean drift
// adds the pairs the file lacks. Forces rho g A^2 L = 1e5, motions
// A^2 / L = 0.1 (the motions of the mean drift are written as 0).
TEST_F(WamOtherTest, DiagonalTermsOfADifferenceFileStayWhenTheMeanDriftFollows) {
  struct Case {
    const char* file;
    const char* name;
    void (*diagonal)(int, std::string_view, int&);
    double fromFile;
    double fromDrift;
  };
  const Case cases[] = {
      {"q.12d", "W2EXFDIF", WAMDFF, 2.0 * 1e5, 1.0 * 1e5},
      {"q.16d", "W2MOTDIF", WAMDFM, 2.0 * 0.1, 0.0},
  };
  std::string drift;
  for (const char* period : {" 10.0", " 5.0"})
    for (int k = 1; k <= 6; ++k) drift += std::string(period) + " 0.0 0.0 " + std::to_string(k) + " 0 0 1.0 0\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    writeFile("q.9", drift);
    writeFile(c.file, " 10.0 10.0 0.0 0.0 1 0 0 2.0 0.5\n 10.0 5.0 0.0 0.0 1 0 0 3.0 1.0\n");
    int st = -9;
    int m = open(c.file);
    WAM2ND(m, c.name, st);
    wamClose(m);
    ASSERT_EQ(st, 0);
    m = open("q.9");
    c.diagonal(m, c.name, st);
    wamClose(m);
    ASSERT_EQ(st, 0) << messages();
    // References: (10, 10) 1, (10, 5) and its mirror 2 and 3, then (5, 5)
    // of the mean drift 4.
    const std::vector<float> kept = record(c.name, {1, 1});
    const std::vector<float> added = record(c.name, {1, 4});
    ASSERT_EQ(kept.size(), 16u);
    ASSERT_EQ(added.size(), 16u);
    EXPECT_NEAR(kept[4], c.fromFile, 1e-6 * c.fromFile);
    EXPECT_EQ(kept[6], 0.0f);  // sway: not in the file
    EXPECT_NEAR(added[4], c.fromDrift, 1e-6 * c.fromDrift);
  }
}

// Second-order panel pressures: rho g A^2 / L = 1000. Periods 10 s (frequency
// number 1) and 5 s (2), one heading (0 degrees); S = 1, P = 2. The running
// number of a record is panel + ((n - 1) S + s - 1) P with n the running
// number of its directions and frequencies, given in the order first met.
TEST_F(WamOtherTest, SecondOrderPanelPressuresAndTheirMirrors) {
  const std::string lines =
      " 10.0  5.0  0.0  0.0  1  1  0 0  2.0  1.0\n"
      " 10.0  5.0  0.0  0.0  1  2  0 0  3.0 -2.0\n"
      " 10.0 10.0  0.0  0.0  1  2  0 0  4.0  0.5\n";
  struct Record {
    int running;
    int ref;
    double re;
    double im;
    int panel;
  };
  struct Case {
    const char* file;
    const char* name;
    std::string text;
    std::vector<Record> records;
  };
  const Case cases[] = {
      // (10, 5) is n = 1 and its mirror (5, 10) n = 2, conjugate at the
      // difference frequency; (10, 10) is n = 3 and has no mirror.
      {"p.13d", "W2PANDIF", lines,
       {{1, 1, 2000, 1000, 1}, {3, 2, 2000, -1000, 1}, {2, 1, 3000, -2000, 2}, {4, 2, 3000, 2000, 2},
        {6, 3, 4000, 500, 2}}},
      // The same values at the sum frequency.
      {"p.13s", "W2PANSUM", lines,
       {{1, 1, 2000, 1000, 1}, {3, 2, 2000, 1000, 1}, {2, 1, 3000, -2000, 2}, {4, 2, 3000, -2000, 2},
        {6, 3, 4000, 500, 2}}},
      // A file that lists the swapped frequencies itself gets no mirrors:
      // its own line (5, 10) is n = 3, its records keep the file's values.
      // Lines of a limit period are passed over.
      {"q.13d", "W2PANDIF", lines + " 5.0 10.0  0.0  0.0  1  1  0 0  7.0  3.0\n -1.0 5.0  0.0  0.0  1  1  0 0  9.0  9.0\n",
       {{1, 1, 2000, 1000, 1}, {2, 1, 3000, -2000, 2}, {4, 2, 4000, 500, 2}, {5, 3, 7000, 3000, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    writeFile(c.file, c.text);
    const int m = open(c.file);
    int st = -9;
    WAMP2P(m, c.name, st);
    wamClose(m);
    ASSERT_EQ(st, 0) << messages();
    EXPECT_EQ(recordCount(c.name), static_cast<int>(c.records.size()));
    for (const Record& r : c.records) {
      const std::vector<float> rec = record(c.name, {r.running, r.ref, 1});
      ASSERT_EQ(rec.size(), 10u) << r.running;
      const std::vector<float> want{10, static_cast<float>(r.running), static_cast<float>(r.ref), 1, 1, 1,
                                    static_cast<float>(r.re), static_cast<float>(r.im), static_cast<float>(r.panel), 1};
      for (std::size_t k = 0; k < 10; ++k) EXPECT_NEAR(rec[k], want[k], 1e-3) << r.running << " word " << k + 1;
    }
    // The second-order references: (w10, w5), (w5, w10), (w10, w10) in the
    // order first met.
    const float w10 = 0.2f * kPi, w5 = 0.4f * kPi;
    const bool swappedSecond = c.records.size() == 5;
    const std::array<std::pair<float, float>, 3> refs{
        {{w10, w5}, swappedSecond ? std::pair{w5, w10} : std::pair{w10, w10},
         swappedSecond ? std::pair{w10, w10} : std::pair{w5, w10}}};
    for (std::size_t k = 0; k < refs.size(); ++k) {
      const std::vector<float> r = record("WDRESREF", {static_cast<int>(k + 1)});
      ASSERT_EQ(r.size(), 14u) << k;
      EXPECT_NEAR(r[11], refs[k].first, 1e-6) << k;
      EXPECT_NEAR(r[13], refs[k].second, 1e-6) << k;
    }
  }
}

TEST_F(WamOtherTest, SecondOrderPanelPressureFailures) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {" 10.0 5.0 0.0 0.0 1 1 0 0 2.0\n", "Line 1 of WAMIT file cannot be read as numbers:"},
      {"\n 10.0 5.0 0.0 0.0 1 1.5 0 0 2.0 1.0\n", "Line 2 of WAMIT file cannot be read as numbers:"},
      {" 10.0 5.0 0.0 0.0 1 1 0 0 2.0 1.0\n 10.0 5.0 0.0 0.0 1 0 0 0 2.0 1.0\n",
       "Line 2 of WAMIT file holds a panel or symmetry part below 1:"},
      // 2^23 panels and three combinations ((10, 5), its mirror, (10, 10))
      // need running numbers beyond what a 4-byte real holds exactly.
      {" 10.0 5.0 0.0 0.0 1 8388608 0 0 2.0 1.0\n 10.0 10.0 0.0 0.0 1 1 0 0 2.0 1.0\n",
       "which the interface file cannot hold exactly:"},
  };
  for (const Case& c : cases) {
    writeFile("f.13s", c.text);
    messages();
    const int m = open("f.13s");
    int st = -9;
    WAMP2P(m, "W2PANSUM", st);
    wamClose(m);
    EXPECT_EQ(st, kWamFailed) << c.text;
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.text << shown;
    EXPECT_NE(shown.find("f.13s"), std::string::npos) << shown;
    EXPECT_NE(shown.find("2nd order panel pressures from WAMIT files."), std::string::npos) << shown;
  }
}

// Points above the highest number less the free-surface points carry wave
// elevations (factor A = 1), packed per pair into WSURFACE records; the
// others stay pressures (rho g A = 10000).
TEST_F(WamOtherTest, FreeSurfacePointsArePackedIntoSurfaceRecords) {
  writeFile("fs.6",
            " 10.0  0.0 1  0 0  1.0  0.5\n 10.0  0.0 2  0 0  0.2 -0.1\n 10.0  0.0 3  0 0  0.3  0.4\n"
            " 10.0 90.0 3  0 0  0.7  0.0\n 10.0 90.0 1  0 0  2.0  0.0\n");
  writeFile("fs.fpt", " 3\n 1 0.0 0.0 -5.0\n 2 10.0 0.0 0.0\n 3 20.0 0.0 0.0\n");
  const int m = open("fs.6"), p = open("fs.fpt", kWamUnitCompanion);
  int st = -9;
  WAMFPR(m, p, "WFLUIDKN", 2, pairs, 0.005f, 0.001f, 2, st);
  wamClose(m);
  wamClose(p);
  ASSERT_EQ(st, 0) << messages();
  EXPECT_EQ(recordCount("WFLUIDKN"), 2);
  const std::vector<float> k1 = record("WFLUIDKN", {1, 1});
  ASSERT_EQ(k1.size(), 12u);
  EXPECT_NEAR(k1[4], 10000.0, 1e-2);
  EXPECT_NEAR(k1[5], 5000.0, 1e-2);
  EXPECT_TRUE(record("WFLUIDKN", {1, 2}).empty());
  const std::vector<std::vector<float>> want{{11, 1, 1, 1, 2, 2, 0.2f, -0.1f, 3, 0.3f, 0.4f},
                                             {8, 2, 1, 1, 1, 3, 0.7f, 0.0f}};
  EXPECT_EQ(recordCount("WSURFACE"), 2);
  for (const std::vector<float>& w : want) {
    const std::vector<float> got = record("WSURFACE", {static_cast<int>(w[1]), 1});
    ASSERT_EQ(got.size(), w.size());
    for (std::size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(got[k], w[k], 1e-6) << w[1] << " word " << k + 1;
  }
  // Every point of the coordinate file keeps its coordinates.
  for (int point = 1; point <= 3; ++point) EXPECT_EQ(record("WFKPOINT", {point}).size(), 5u) << point;
  EXPECT_FLOAT_EQ(record("WFKPOINT", {3})[2], 20.0f);
}

TEST_F(WamOtherTest, SurfaceRecordsHoldAtMost338Points) {
  // Point 1 is a pressure point, points 2 .. 341 lie on the free surface.
  std::string six, fpt = " 341\n";
  for (int point = 1; point <= 341; ++point) {
    six += " 10.0 0.0 " + std::to_string(point) + " 0 0 " + std::to_string(point) + ".0 -1.0\n";
    fpt += " " + std::to_string(point) + " 1.0 2.0 0.0\n";
  }
  writeFile("big.6", six);
  writeFile("big.fpt", fpt);
  const int m = open("big.6"), p = open("big.fpt", kWamUnitCompanion);
  int st = -9;
  WAMFPR(m, p, "WFLUIDKN", 2, pairs, 0.005f, 0.001f, 340, st);
  wamClose(m);
  wamClose(p);
  ASSERT_EQ(st, 0) << messages();
  const std::vector<float> first = record("WSURFACE", {1, 1});
  const std::vector<float> second = record("WSURFACE", {1, 2});
  ASSERT_EQ(first.size(), 5u + 3 * 338);
  ASSERT_EQ(second.size(), 5u + 3 * 2);
  EXPECT_EQ(first[4], 338.0f);
  EXPECT_EQ(first[5], 2.0f);
  EXPECT_EQ(first[6], 2.0f);
  EXPECT_EQ(first[first.size() - 3], 339.0f);
  EXPECT_EQ(first[first.size() - 2], 339.0f);
  EXPECT_EQ(second[2], 2.0f);
  EXPECT_EQ(second[4], 2.0f);
  EXPECT_EQ(second[5], 340.0f);
  EXPECT_EQ(second[8], 341.0f);
  EXPECT_EQ(second[10], -1.0f);
  EXPECT_TRUE(record("WSURFACE", {1, 3}).empty());
}

TEST_F(WamOtherTest, RunningNumbersOfIndexQuadruples) {
  int run = -1, st = -9;
  WAMWRK(2, 3, {}, run, st);
  ASSERT_EQ(st, 0);
  const std::array<std::array<int, 4>, 4> quads{{{1, 2, 3, 1}, {2, 2, 1, 1}, {1, 2, 3, 1}, {3, 1, 1, 1}}};
  const int want[] = {1, 2, 1, 0};
  for (std::size_t k = 0; k < quads.size(); ++k) {
    WAMWRK(0, 0, quads[k], run, st);
    EXPECT_EQ(run, want[k]) << k;
    EXPECT_EQ(st, want[k] > 0 ? 0 : -1);
  }
}

TEST_F(WamOtherTest, TheConversionReadsSecondOrderPanelPressuresByItsFlags) {
  struct Case {
    int iop13;
    int isum;
    int idif;
    bool sum;         // W2PANSUM records written
    bool difference;  // W2PANDIF records written
  };
  const Case cases[] = {
      {1, 1, 0, true, false}, {1, 0, 1, false, true}, {1, 1, 1, true, true}, {0, 1, 1, false, false},
      {2, 1, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iop13 << c.isum << c.idif);
    TearDown();
    SetUp();
    for (const char* file : {"run.13s", "run.13d"}) writeFile(file, " 10.0 5.0 0.0 0.0 1 1 0 0 2.0 1.0\n");
    std::array<int, 16> iop{};
    iop[12] = c.iop13;
    int nsym = 0, st = -9;
    WAMCNV("R", "", "run", 16, iop, 2, pairs, 0.005f, 0.001f, 1000.0f, 10.0f, 10.0f, 0.0f, nsym, 0, c.isum, c.idif,
           0, 0.0f, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(recordCount("W2PANSUM") > 0, c.sum);
    EXPECT_EQ(recordCount("W2PANDIF") > 0, c.difference);
    const std::string shown = messages();
    EXPECT_EQ(count(shown, "Now reading results from WAMIT file:"), int{c.sum} + int{c.difference}) << shown;
    if (c.sum) {
      EXPECT_NE(shown.find("run.13s"), std::string::npos) << shown;
    }
  }
}

TEST_F(WamOtherTest, TheOptionArrayMustHoldSixteenEntries) {
  const std::array<int, 15> iop{};
  int nsym = 0, st = -9;
  WAMCNV(" ", "", "none", 15, iop, 2, pairs, 0.005f, 0.001f, 1000.0f, 10.0f, 10.0f, 0.0f, nsym, 0, 0, 0, 0, 0.0f,
         st);
  EXPECT_EQ(st, kWamFailed);
  EXPECT_NE(messages().find("Array IOP does not have the required length"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
