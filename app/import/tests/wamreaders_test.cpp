// The WAMIT readers on synthetic files: pairs, matching, scaling and the
// records each reader writes, checked against the values the fixture
// script computes from WAMIT's definitions of its non-dimensional outputs.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/import/tests/wam_fixture.h"
#include "app/import/wamutil.h"
#include "database/rkcom.h"

namespace liskavor {
namespace {

constexpr float kDirTol = 0.005f;  // degrees, the setting's default
constexpr float kFrqTol = 0.001f;
constexpr float kRho = 1025.0f;
constexpr float kLength = 100.0f;
constexpr float kGravity = 9.80665f;

class WamReaderTest : public WamTest {
 protected:
  void SetUp() override {
    WamTest::SetUp();
    openScratch();
    RWDIMI(kRho, kLength, 1.0f, kGravity, 0.0f);
  }

  // Pairs from the file of EXT of the set in folder "set".
  void pairsFrom(const std::string& ext) {
    ASSERT_TRUE(wamOpen(kWamUnitMain, "set/", "box", ext));
    int st = -9;
    WAMWDR(kWamUnitMain, kDirTol, kFrqTol, npair, pairs, st);
    wamClose(kWamUnitMain);
    ASSERT_EQ(st, 0);
  }

  // Runs READER on the file of EXT.
  template <class Reader>
  int run(const std::string& ext, Reader reader) {
    EXPECT_TRUE(wamOpen(kWamUnitMain, "set/", "box", ext)) << ext;
    int st = -9;
    reader(st);
    wamClose(kWamUnitMain);
    return st;
  }

  static void writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path);
    f << text;
  }

  std::vector<WamPair> pairs = std::vector<WamPair>(kWamMaxPairs);
  int npair = 0;
};

TEST_F(WamReaderTest, ScalingFactorsFollowWamitsNondimensionalForms) {
  // rho = 1025, L = 100, g = 9.80665, A = 1, omega = 0.5.
  const double r = kRho, L = kLength, g = kGravity, w = 0.5;
  struct Case {
    const char* quantity;
    std::array<double, 3> factors;
  };
  const Case cases[] = {
      {"ADDED-MASS", {r * 1e6, r * 1e8, r * 1e10}},
      {"ADDED-DAMP", {r * w * 1e6, r * w * 1e8, r * w * 1e10}},
      {"RESTORING", {r * g * 1e4, r * g * 1e6, r * g * 1e8}},
      {"FORCE", {r * g * 1e4, r * g * 1e6, kWamNoFactor}},
      {"PRESSURE", {r * g, kWamNoFactor, kWamNoFactor}},
      {"MOTION", {1.0, 1.0 / L, kWamNoFactor}},
      {"VELOCITY", {g / (L * w), kWamNoFactor, kWamNoFactor}},
      {"DRIFT", {r * g * L, r * g * L * L, kWamNoFactor}},
      {"FORCE2", {r * g * L, r * g * L * L, kWamNoFactor}},
      {"MOTION2", {1.0 / L, 1.0 / (L * L), kWamNoFactor}},
      {"PRESS2", {r * g / L, kWamNoFactor, kWamNoFactor}},
      {"NO-SUCH", {kWamNoFactor, kWamNoFactor, kWamNoFactor}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> f{};
    RWDIMF("WAMIT-TO-DIM    ", c.quantity, 0.5f, f);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(f[static_cast<std::size_t>(k)], c.factors[static_cast<std::size_t>(k)],
                  1e-6 * std::fabs(c.factors[static_cast<std::size_t>(k)]))
          << c.quantity << " factor " << k + 1;
  }
  EXPECT_FLOAT_EQ(WAMANG("R2D", 1.0f), 57.295776f);
  EXPECT_FLOAT_EQ(WAMANG("D2R", 90.0f), 90.0f * 0.017453292f);
  EXPECT_EQ(WAMANG("X2Y", 1.0f), 0.0f);
}

TEST_F(WamReaderTest, FactorsBeforeTheScalingIsSetAreRefused) {
  wamcomReset();
  messages();
  std::array<float, 3> f{1, 1, 1};
  RWDIMF("WAMIT-TO-DIM", "FORCE", 1.0f, f);
  EXPECT_EQ(f[0], kWamNoFactor);
  const std::string shown = messages();
  EXPECT_NE(shown.find("The BRESK-WAMIT scaling sub-system"), std::string::npos) << shown;
  EXPECT_NE(shown.find("this entry point (RWDIMF)"), std::string::npos);
}

TEST_F(WamReaderTest, PairsAndFirstOrderRecordsOfAForceAndMotionSet) {
  const auto expected = writeSet("set", "box");
  pairsFrom(".3");
  EXPECT_EQ(npair, 6);  // 3 periods x 2 headings
  EXPECT_NEAR(pairs[1].direction, 3.1415927f / 2, 1e-6f);
  EXPECT_NEAR(pairs[2].frequency, 2 * 3.1415927f / 10, 1e-6f);
  EXPECT_EQ(run(".3", [&](int& st) { WAMEXF(kWamUnitMain, "W1EXFORC", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(run(".4", [&](int& st) { WAMMOT(kWamUnitMain, "W1MOTION", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(run(".1", [&](int& st) { WAMMTX(kWamUnitMain, "W1MATRIX", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(run(".8", [&](int& st) { WAMHDR(kWamUnitMain, "W2HDRIFT", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(run(".9", [&](int& st) { WAMMDR(kWamUnitMain, "W2MDRIFT", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  int nsym = 0;
  EXPECT_EQ(run(".5p",
                [&](int& st) { WAMPNP(kWamUnitMain, "W1PANPRE", npair, pairs, kDirTol, kFrqTol, nsym, st); }),
            0);
  EXPECT_EQ(nsym, 1);
  ASSERT_TRUE(wamOpen(kWamUnitCompanion, "set/", "box", ".fpt"));
  EXPECT_EQ(run(".6",
                [&](int& st) {
                  WAMFPR(kWamUnitMain, kWamUnitCompanion, "WFLUIDKN", npair, pairs, kDirTol, kFrqTol, 0, st);
                }),
            0);
  wamClose(kWamUnitCompanion);
  const std::array<int, 3> units{kWamUnitMain, kWamUnitCompanion, kWamUnitThird};
  ASSERT_TRUE(wamOpen(kWamUnitMain, "set/", "box", ".7x"));
  ASSERT_TRUE(wamOpen(kWamUnitCompanion, "set/", "box", ".7y"));
  ASSERT_TRUE(wamOpen(kWamUnitThird, "set/", "box", ".7z"));
  int st = -9;
  WAMFVL(units, "WFLUIDKN", npair, pairs, kDirTol, kFrqTol, st);
  EXPECT_EQ(st, 0);
  for (const int u : units) wamClose(u);
  expectRecords(expected, {"WDRESREF", "W1EXFORC", "W1MOTION", "W1MATRIX", "W2HDRIFT", "W2MDRIFT", "W1PANPRE",
                           "WFLUIDKN", "WFKPOINT"});
  EXPECT_EQ(recordCount("W1EXFORC"), 6);
  EXPECT_EQ(recordCount("W1MATRIX"), 6);  // 3 frequencies x (added mass, damping)
  EXPECT_EQ(recordCount("W2HDRIFT"), 6);  // the bidirectional lines are passed over
}

TEST_F(WamReaderTest, SecondBodyModesGiveOneRecordPerBodyAndAreSkippedForThePairs) {
  const auto expected = writeSet("set", "box", "--modes 12 --files GDF,2,1");
  messages();
  pairsFrom(".2");
  EXPECT_EQ(npair, 6);
  const std::string shown = messages();
  // Once per line of modes 7 to 12 in the first period-heading block.
  EXPECT_EQ(count(shown, "Multi body results from WAMIT cannot be"), 6) << shown;
  EXPECT_NE(shown.find("converted. Mode number  12 is skipped"), std::string::npos) << shown;
  EXPECT_EQ(run(".2", [&](int& st) { WAMEXF(kWamUnitMain, "W1EXFORC", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(run(".1", [&](int& st) { WAMMTX(kWamUnitMain, "W1MATRIX", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(recordCount("W1EXFORC"), 12);  // bodies 1 and 2 for every pair
  EXPECT_EQ(recordCount("W1MATRIX"), 24);  // 3 frequencies x 4 body pairs x 2 kinds
  expectRecords(expected, {"W1EXFORC", "W1MATRIX"});
}

TEST_F(WamReaderTest, LinesOfAPairThatComeBackCompleteItsRecord) {
  const auto expected = writeSet("set", "box", "--split --files GDF,3");
  pairsFrom(".3");
  EXPECT_EQ(run(".3", [&](int& st) { WAMEXF(kWamUnitMain, "W1EXFORC", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  EXPECT_EQ(recordCount("W1EXFORC"), 6);
  expectRecords(expected, {"W1EXFORC"});
}

// Every panel keeps one index for the whole file, gap-free, in order of
// symmetry part and panel, whatever the order of the lines: the body
// transfer finds the panels through the first pair of a heading and reads
// the same index at every pair. The pointer table is sized once, to exactly
// the condition, the pairs and the panels.
TEST_F(WamReaderTest, PanelPressuresKeepOneIndexPerPanelForEveryPair) {
  // Part 1 holds panels 1 to 4, part 2 panels 1 to 3: 7 panels at 6 pairs.
  const auto expected = writeSet("set", "box", "--files GDF,3,5p --parts 2 --panels 4");
  pairsFrom(".3");
  std::vector<std::string> lines;
  {
    std::ifstream in("set/box.5p");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 42u);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "lines reversed" : "lines in the file's order");
    if (reversed) {
      std::string text;
      for (auto it = lines.rbegin(); it != lines.rend(); ++it) text += *it + "\n";
      writeFile("set/box.5p", text);
      int ierr = 0;
      CLOS73(1, ierr);
      openScratch();
    }
    int nsym = 0;
    EXPECT_EQ(run(".5p",
                  [&](int& st) { WAMPNP(kWamUnitMain, "W1PANPRE", npair, pairs, kDirTol, kFrqTol, nsym, st); }),
              0);
    EXPECT_EQ(nsym, 2);
    EXPECT_EQ(recordCount("W1PANPRE"), 42);
    expectRecords(expected, {"W1PANPRE"});
    EXPECT_TRUE(record("W1PANPRE", {1, 1, 8}).empty());
    int ind = 0, nref = 0, irec = 0, st = 0;
    FDGO73("W1PANPRE", ind, nref, irec, st);
    ASSERT_NE(ind, 0);
    const RifGroup& g = rifGroupAt(ind);
    EXPECT_EQ((std::array<std::int64_t, 3>{g.NWALL, g.NWALL2, g.NWALL3}), (std::array<std::int64_t, 3>{1, 6, 7}));
  }
}

// A panel or symmetry part below 1 has no index: the file is refused on
// the first pass, naming the line, before any record is written.
// A pressure file that lists every panel or point once at each pair it
// lists, pair after pair, is counted at its first pass: one whose values
// cannot fit in the body's directory beside what the files before it take
// is refused there, before any of its records is written. The room left
// is set just below and at what the file needs; a file that is no such
// grid is left to the transfer.
TEST_F(WamReaderTest, PressureFilesThatCannotFitTheBodysDirectoryAreRefusedAtTheirFirstPass) {
  writeSet("set", "box", "--files GDF,3,5p,6,fpt --periods 20,10,5 --headings 0,90 --parts 2 --panels 4 --points 4");
  pairsFrom(".3");
  ASSERT_EQ(npair, 6);
  const std::string panels = [] {
    std::ifstream f("set/box.5p");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  const std::string points = [] {
    std::ifstream f("set/box.6");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  const std::string coordinates = [] {
    std::ifstream f("set/box.fpt");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  // TEXT without its lines at 20 s and 90 degrees (the first pair of that
  // heading), or without its last line.
  auto withoutPair = [](const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      double period = 0, heading = 0;
      words >> period >> heading;
      if (period != 20.0 || heading != 90.0) out += line + "\n";
    }
    return out;
  };
  auto withoutLast = [](const std::string& text) { return text.substr(0, text.rfind('\n', text.size() - 2) + 1); };
  // .fpt without point 3: the transfer stops at the first point without
  // coordinates.
  std::string gap;
  {
    std::istringstream in(coordinates);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("    3 ", 0) != 0) gap += line + "\n";
  }
  struct Case {
    const char* what;
    const char* ext;
    std::string text;
    std::string fpt;
    std::int64_t needs;  // words, counted here from the file; 0: not known early
  };
  const std::vector<int> both{3, 3};
  const Case cases[] = {
      {"panels", ".5p", panels, coordinates, wamTransferWords(7, both)},
      {"panels without the first pair of a heading", ".5p", withoutPair(panels), coordinates,
       wamTransferWords(7, std::vector<int>{3, 0})},
      {"panels, one line short", ".5p", withoutLast(panels), coordinates, 0},
      {"panels, a pair's lines apart", ".5p", panels + panels.substr(0, panels.find('\n') + 1), coordinates, 0},
      // Points 2 and 4 lie on the free surface: their elevations too.
      {"points", ".6", points, coordinates, wamTransferWords(4 * 4 + 2, both)},
      {"points, one pair less", ".6", withoutPair(points), coordinates,
       wamTransferWords(4 * 4 + 2, std::vector<int>{3, 2})},
      {"points without coordinates from point 3", ".6", points, gap, wamTransferWords(4 * 2 + 1, both)},
      {"points, one line short", ".6", withoutLast(points), coordinates, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(std::string("set/box") + c.ext, c.text);
    writeFile("set/box.fpt", c.fpt);
    const std::string record = c.ext == std::string(".5p") ? "W1PANPRE" : "WFLUIDKN";
    for (const std::int64_t room : {c.needs - 1, c.needs}) {
      int ierr = 0;
      CLOS73(1, ierr);
      openScratch();
      messages();
      wamcom().directoryWords = kRkDefaultDirSize - room;
      const int status = c.ext == std::string(".5p") ? run(".5p",
                                                           [&](int& st) {
                                                             int nsym = 0;
                                                             WAMPNP(kWamUnitMain, "W1PANPRE", npair, pairs, kDirTol,
                                                                    kFrqTol, nsym, st);
                                                           })
                                                     : run(".6", [&](int& st) {
                                                         ASSERT_TRUE(wamOpen(kWamUnitCompanion, "set/", "box", ".fpt"));
                                                         WAMFPR(kWamUnitMain, kWamUnitCompanion, "WFLUIDKN", npair,
                                                                pairs, kDirTol, kFrqTol, 0, st);
                                                         wamClose(kWamUnitCompanion);
                                                       });
      const std::string shown = messages();
      const bool refused = c.needs > 0 && room < c.needs;
      EXPECT_EQ(status, refused ? kWamFailed : kWamOk) << room << shown;
      EXPECT_EQ(shown.find("need at least " + std::to_string(kRkDefaultDirSize - room + c.needs) + " words") !=
                    std::string::npos,
                refused)
          << room << shown;
      if (refused) {
        EXPECT_EQ(recordCount(record), 0);
      }
    }
  }
}

TEST_F(WamReaderTest, PanelNumbersBelowOneRefuseThePanelFile) {
  writeSet("set", "box", "--files GDF,3");
  pairsFrom(".3");
  const char* const good = "  20.0  0.0  1  1  1.0  0.0  1.0  0.0\n";
  const char* const cases[] = {"  20.0  0.0  1  0  1.0  0.0  1.0  0.0\n", "  20.0  0.0  0  2  1.0  0.0  1.0  0.0\n",
                               "  20.0  0.0  -1  2  1.0  0.0  1.0  0.0\n"};
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    writeFile("set/box.5p", std::string(good) + bad);
    messages();
    int nsym = 0;
    EXPECT_EQ(run(".5p",
                  [&](int& st) { WAMPNP(kWamUnitMain, "W1PANPRE", npair, pairs, kDirTol, kFrqTol, nsym, st); }),
              kWamFailed);
    const std::string shown = messages();
    EXPECT_NE(shown.find("Line 2 of WAMIT file holds a panel or symmetry part below 1:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("panel pressures from WAMIT files."), std::string::npos) << shown;
    EXPECT_EQ(recordCount("W1PANPRE"), 0);
  }
}

TEST_F(WamReaderTest, LimitPeriodsOfTheMatrixFileAreSkippedAndCounted) {
  const auto expected = writeSet("set", "box", "--limits --files GDF,3,1");
  pairsFrom(".3");
  messages();
  EXPECT_EQ(run(".1", [&](int& st) { WAMMTX(kWamUnitMain, "W1MATRIX", npair, pairs, kDirTol, kFrqTol, st); }), 0);
  const std::string shown = messages();
  EXPECT_NE(shown.find("72 lines with period 0 or -1 (infinite or zero frequency) skipped in"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("set/box.1"), std::string::npos);
  expectRecords(expected, {"W1MATRIX"});
}

TEST_F(WamReaderTest, FailuresNameTheFileAndLine) {
  writeSet("set", "box", "--files GDF,3");
  pairsFrom(".3");
  struct Case {
    const char* text;       // the .1 file
    const char* message;    // a line of the messages
  };
  const Case cases[] = {
      // A period that no pair has: the matrix conversion fails.
      {"  7.0  1  1  0.5  0.5\n", "match found for wave frequency:"},
      {"  20.0  1  1  0.5  zero\n", "Line 1 of WAMIT file cannot be read as numbers:"},
      {"\n\n  20.0  1  1  0.5\n", "Line 3 of WAMIT file cannot be read as numbers:"},  // damping missing
      {"  20.0  1  1  0.5  NaN\n", "Line 1 of WAMIT file cannot be read as numbers:"},
      {"  20.0  1.5  1  0.5  0.5\n", "Line 1 of WAMIT file cannot be read as numbers:"},
      {"  20.0  91  1  0.5  0.5\n", "than the limit of 90."},
  };
  for (const Case& c : cases) {
    writeFile("set/box.1", c.text);
    messages();
    EXPECT_EQ(run(".1", [&](int& st) { WAMMTX(kWamUnitMain, "W1MATRIX", npair, pairs, kDirTol, kFrqTol, st); }),
              kWamFailed)
        << c.text;
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.text << shown;
    EXPECT_NE(shown.find("matrix data from WAMIT files."), std::string::npos) << shown;
  }
}

TEST_F(WamReaderTest, MatchingByModeAndItsMessages) {
  const std::vector<WamPair> list{{0.0f, 0.5f}, {1.5707964f, 0.5f}, {1.5707964f, 1.0f}};
  struct Case {
    int mode;
    float direction;
    float frequency;
    int index;
    const char* message;
  };
  // 0.004 degrees lie inside the direction tolerance of 0.005 degrees, 0.006 outside.
  const float d4 = 0.004f * 0.017453292f, d6 = 0.006f * 0.017453292f;
  const Case cases[] = {
      {0, 1.5707964f + d4, 1.0009f, 3, nullptr},
      {0, 1.5707964f + d6, 1.0f, 0, "frequencies. No match found for direction:"},
      {1, 1.5707964f, 9.0f, 2, nullptr},
      {1, 3.0f, 0.5f, 0, "No match found for direction:"},
      {2, 3.0f, 1.0f, 3, nullptr},
      {2, 0.0f, 0.7f, 0, "match found for wave frequency:"},
  };
  for (const Case& c : cases) {
    messages();
    int index = -1, st = -9;
    WAMMCH(c.mode, c.direction, c.frequency, 3, list, index, kDirTol, kFrqTol, st);
    EXPECT_EQ(index, c.index) << c.mode << " " << c.direction;
    EXPECT_EQ(st, c.index > 0 ? 0 : -1);
    const std::string shown = messages();
    if (c.message != nullptr) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
  }
}

// The first pair in list order whose direction (modes 0 and 1) and
// frequency (modes 0 and 2) lie within the tolerances, counted from 1; 0
// for none.
int firstMatch(const std::vector<WamPair>& list, int mode, float direction, float frequency, float dirTol,
               float frqTol) {
  for (std::size_t k = 0; k < list.size(); ++k) {
    const bool d = mode == 2 || std::fabs(list[k].direction - direction) <= dirTol;
    const bool f = mode == 1 || std::fabs(list[k].frequency - frequency) <= frqTol;
    if (d && f) return static_cast<int>(k) + 1;
  }
  return 0;
}

// Many headings at few frequencies, with pairs within the tolerances of
// earlier and of later ones: every lookup gives the first pair in list
// order that matches, as a walk down the list finds it.
TEST_F(WamReaderTest, MatchingFindsTheFirstPairInListOrderAmongMany) {
  const float deg = 0.017453292f;
  std::vector<WamPair> list;
  for (float w : {1.0f, 0.5f, 0.5008f})
    for (int h = 0; h < 120; ++h) list.push_back({3.0f * h * deg, w});
  // Near a listed direction, within and beyond the tolerance, and one
  // between two pairs that lie apart.
  for (float d : {30.003f, 30.006f, 60.006f, 59.994f}) list.push_back({d * deg, 0.5f});
  list.push_back({90.004f * deg, 0.5004f});
  const float dirTol = wamDirectionTolerance(kDirTol);
  std::vector<std::array<float, 2>> queries;
  for (const WamPair& p : list)
    for (float dd : {0.0f, 0.003f, -0.004f, 0.006f, -0.0065f})
      for (float df : {0.0f, 0.0009f, -0.0011f, 0.0004f}) queries.push_back({p.direction + dd * deg, p.frequency + df});
  queries.push_back({1000.0f, 0.5f});
  int checked = 0;
  for (int mode : {0, 1, 2}) {
    for (const auto& [direction, frequency] : queries) {
      int index = -1, st = -9;
      WAMMCH(mode, direction, frequency, static_cast<int>(list.size()), list, index, kDirTol, kFrqTol, st);
      const int expected = firstMatch(list, mode, direction, frequency, dirTol, kFrqTol);
      ASSERT_EQ(index, expected) << "mode " << mode << " direction " << direction << " frequency " << frequency;
      ASSERT_EQ(st, expected > 0 ? 0 : -1);
      ++checked;
    }
  }
  messages();
  EXPECT_GT(checked, 3000);
}

// The pairs of a file list each direction-frequency pair once: a line
// within both tolerances of a listed pair adds none, whichever listed pair
// it is near, as a walk down the list finds.
TEST_F(WamReaderTest, PairsWithinTheTolerancesOfAListedOneAreNotListedAgain) {
  std::filesystem::create_directories("near");
  std::string text;
  std::vector<std::pair<double, double>> lines;  // period, heading
  for (double per : {6.0, 6.0002, 7.0, 6.0})
    for (double heading : {0.0, 0.003, 10.0, 10.006, 10.003, 20.0, 0.0})
      lines.emplace_back(per, heading);
  for (const auto& [per, heading] : lines) {
    char line[160];
    std::snprintf(line, sizeof line, " %13.6E %10.4f %5d %13.6E %10.4f %13.6E %13.6E\n", per, heading, 1, 1.0, 0.0,
                  1.0, 0.0);
    text += line;
  }
  writeFile("near/box.4", text);
  ASSERT_TRUE(wamOpen(kWamUnitMain, "near/", "box", ".4"));
  int st = -9;
  WAMWDR(kWamUnitMain, kDirTol, kFrqTol, npair, pairs, st);
  wamClose(kWamUnitMain);
  ASSERT_EQ(st, 0);

  const float dirTol = wamDirectionTolerance(kDirTol);
  std::vector<WamPair> expected;
  for (const auto& [per, heading] : lines) {
    const WamPair p{WAMANG("D2R", static_cast<float>(heading)), wamFrequency(per)};
    bool listed = false;
    for (const WamPair& q : expected)
      listed = listed || (std::fabs(q.direction - p.direction) <= dirTol && std::fabs(q.frequency - p.frequency) <= kFrqTol);
    if (!listed) expected.push_back(p);
  }
  ASSERT_EQ(npair, static_cast<int>(expected.size()));
  EXPECT_EQ(npair, 8);  // 0, 10, 10.006, 20 at two frequencies
  for (int k = 0; k < npair; ++k) {
    EXPECT_EQ(pairs[std::size_t(k)].direction, expected[std::size_t(k)].direction) << k;
    EXPECT_EQ(pairs[std::size_t(k)].frequency, expected[std::size_t(k)].frequency) << k;
  }
}

TEST_F(WamReaderTest, DirectionAndFrequencyLimitsRefuseTheFile) {
  writeSet("set", "box", "--nheadings 361 --periods 10 --files 4");
  messages();
  ASSERT_TRUE(wamOpen(kWamUnitMain, "set/", "box", ".4"));
  int st = -9;
  WAMWDR(kWamUnitMain, kDirTol, kFrqTol, npair, pairs, st);
  wamClose(kWamUnitMain);
  EXPECT_EQ(st, kWamFailed);
  const std::string shown = messages();
  EXPECT_NE(shown.find("wave directions than the limit of 360"), std::string::npos) << shown;
  EXPECT_NE(shown.find("set/box.4"), std::string::npos);

  writeSet("set", "box", "--nheadings 37 --nperiods 100 --files 4");
  pairsFrom(".4");
  EXPECT_EQ(npair, 3700);
}

TEST_F(WamReaderTest, ExtensionsAreFoundInEitherCase) {
  std::filesystem::remove_all("set");
  std::filesystem::create_directories("set");
  for (const char* file : {"set/x.gdf", "set/x.4u", "set/x.6u", "set/x.8bd", "set/x.FPT"}) writeFile(file, "1\n");
  for (const char* ext : {".GDF", ".4U", ".6U", ".8BD", ".fpt"}) {
    EXPECT_TRUE(wamOpen(kWamUnitMain, "set/", "x", ext)) << ext;
    wamClose(kWamUnitMain);
  }
  EXPECT_FALSE(wamOpen(kWamUnitMain, "set/", "x", ".9"));
  EXPECT_TRUE(wamOpen(kWamUnitMain, "set/", "x", ".gdf"));
  EXPECT_EQ(wamFileName(kWamUnitMain), "set/x.gdf");
  wamClose(kWamUnitMain);
}

TEST_F(WamReaderTest, LinesAreReadOneAtATime) {
  writeFile("lines.txt", " 1 2 3 4 ULEN GRAV\n\n   \n 1, 2\n 3*0.5 7\n 1.0D+01 2\n");
  ASSERT_TRUE(wamOpen(kWamUnitMain, "", "lines", ".txt"));
  double v[4];
  int n = 0;
  EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineOk);
  EXPECT_EQ(n, 4);  // text after the numbers passed over
  EXPECT_EQ(v[3], 4.0);
  EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineOk);  // blank lines skipped
  EXPECT_EQ(n, 2);  // a short line does not reach into the next
  EXPECT_EQ(wamLineNumber(kWamUnitMain), 4);
  EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineOk);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(v[2], 0.5);
  EXPECT_EQ(v[3], 7.0);
  EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineOk);
  EXPECT_EQ(v[0], 10.0);
  EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineEnd);
  wamClose(kWamUnitMain);
}

// Fortran's number forms read as the list-directed reader read them; the
// references are the decimal values themselves (C++ literals, rounded once
// to double as a correct reader must). Values beyond single precision, in
// which every value is stored, make the line unreadable.
TEST_F(WamReaderTest, NumberFormsAndValuesBeyondSinglePrecision) {
  struct Case {
    const char* line;
    int result;
    std::vector<double> values;
  };
  const double kNaN = std::nan("");
  const Case cases[] = {
      {"1.0D+00 1.E5 +2 .5", kWamLineOk, {1.0, 1.0e5, 2.0, 0.5}},
      {"-3. 1.0d-2 2.5Q1 -0.0", kWamLineOk, {-3.0, 0.01, 25.0, -0.0}},
      {"0.1 0.7 1.1e-1 123456.789", kWamLineOk, {0.1, 0.7, 0.11, 123456.789}},
      {"1.0+05 2.5-1 7", kWamLineOk, {1.0e5, 0.25, 7.0, kNaN}},  // exponent by its sign alone
      {"1, 2 ,3", kWamLineOk, {1.0, 2.0, 3.0, kNaN}},
      {"2*4.5 1", kWamLineOk, {4.5, 4.5, 1.0, kNaN}},
      {"3.4028234e38 -3.4e38 1e-45 0", kWamLineOk, {3.4028234e38, -3.4e38, 1e-45, 0.0}},
      {"1 2 3 4 x y", kWamLineOk, {1.0, 2.0, 3.0, 4.0}},  // text after the numbers of the kind
      {"1 2 3 4 / 5", kWamLineOk, {1.0, 2.0, 3.0, 4.0}},  // a slash ends the list
      {"1 2 3 4 5", kWamLineBad, {}},                      // more numbers than a line of the kind holds
      {"1,5 2 3 4", kWamLineBad, {}},                      // a decimal comma makes two numbers of one
      {"1 2 3 2*4", kWamLineBad, {}},
      {"1 2 3 4 1e400", kWamLineBad, {}},
      {"1e39 1", kWamLineBad, {}},
      {"1 -1e300", kWamLineBad, {}},
      {"1 1.0D+300", kWamLineBad, {}},
      {"1 2 3.5e38", kWamLineBad, {}},
      {"1 1e400", kWamLineBad, {}},
      {"+-1 2", kWamLineBad, {}},
      {"1 Inf", kWamLineBad, {}},
      {"1 2 nan(1) 4", kWamLineBad, {}},
      // NaN is no number: among the line's numbers, or after them as one
      // more, as 1.0 would be.
      {"1 2 3 NaN", kWamLineBad, {}},
      {"1 NaN", kWamLineBad, {}},
      {"1 2 3 4 NaN", kWamLineBad, {}},
      {"1 2 3 4 -nan x", kWamLineBad, {}},
      {"1 2 3 4 1.0 x", kWamLineBad, {}},
      {"1 2.5.3", kWamLineBad, {}},
      {"0x10 1", kWamLineBad, {}},
  };
  for (const Case& c : cases) {
    writeFile("forms.txt", std::string(c.line) + "\n");
    ASSERT_TRUE(wamOpen(kWamUnitMain, "", "forms", ".txt"));
    double v[4];
    int n = 0;
    EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), c.result) << c.line;
    for (std::size_t k = 0; k < c.values.size() && c.result == kWamLineOk; ++k) {
      if (std::isnan(c.values[k])) {
        EXPECT_TRUE(std::isnan(v[k])) << c.line << " value " << k;
        continue;
      }
      EXPECT_EQ(v[k], c.values[k]) << c.line << " value " << k;
      EXPECT_EQ(std::signbit(v[k]), std::signbit(c.values[k])) << c.line << " value " << k;
    }
    wamClose(kWamUnitMain);
  }
}

// A line that cannot be taken says why, naming the file: the end of a
// file cut inside its last line (whatever that line holds), a file with no
// line, more numbers than the line's kind, a number beyond single
// precision (as written, with the largest accepted). A last line with its
// line end, CRLF or not, is whole.
TEST_F(WamReaderTest, LinesThatCannotBeTakenSayWhy) {
  struct Case {
    std::string text;
    int lines;            // read before the answer
    int result;           // the answer after them
    const char* message;  // of wamBadLine
  };
  const Case cases[] = {
      {"1 2 3 4\n5 6 7 -7.9", 1, kWamLineBad, "The WAMIT file ends inside its last line, line 2:"},
      {"1 2 3 4\n5 6 7 8\n  ", 2, kWamLineBad, "The WAMIT file ends inside its last line, line 3:"},
      {"1 2 3 4\r\n5 6 7 8\r", 1, kWamLineBad, "The WAMIT file ends inside its last line, line 2:"},
      {"1 2 3 4\r\n5 6 7 8\r\n", 2, kWamLineEnd, nullptr},
      {"", 0, kWamLineBad, "The WAMIT file is empty:"},
      {"\n  \n\n", 0, kWamLineBad, "The WAMIT file is empty:"},
      {"1 2 3 4\n1 2 3 4,5\n", 1, kWamLineBad, "Line 2 of WAMIT file holds more than 4 numbers:"},
      {"1 2 3 1.0E+45\n", 0, kWamLineBad, "1.0E+45 is out of range: the largest accepted magnitude is 3.4E+38."},
      {"1 2 3 -2*1.0D+40\n", 0, kWamLineBad, "1.0D+40 is out of range: the largest accepted magnitude is 3.4E+38."},
      {"1 2 x 4\n", 0, kWamLineBad, "Line 1 of WAMIT file cannot be read as numbers:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeFile("whole.txt", c.text);
    ASSERT_TRUE(wamOpen(kWamUnitMain, "", "whole", ".txt"));
    double v[4];
    int n = 0;
    for (int k = 0; k < c.lines; ++k) ASSERT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineOk) << k;
    messages();
    EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), c.result);
    if (c.message != nullptr) {
      wamBadLine(kWamUnitMain);
      const std::string shown = messages();
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
      EXPECT_NE(shown.find("whole.txt"), std::string::npos) << shown;
    }
    wamClose(kWamUnitMain);
  }
}

// A line that no WAMIT file has (a NUL byte, more than kWamMaxLine
// characters) is unreadable as soon as it is seen; a sparse file of
// gigabytes of zeros is refused at its first bytes instead of being read
// whole into memory.
TEST_F(WamReaderTest, LinesThatAreNoTextAreRefusedAtOnce) {
  struct Case {
    const char* what;
    std::string text;
    int result;
  };
  const Case cases[] = {
      {"NUL byte", std::string("10.0 0.0 1\0 1.0\n", 17), kWamLineBad},
      {"long line", std::string(kWamMaxLine + 1, '1') + "\n", kWamLineBad},
      {"longest line", std::string(kWamMaxLine - 1, ' ') + "1\n", kWamLineOk},
      {"long line without an end", std::string(kWamMaxLine + 10, ' '), kWamLineBad},
  };
  for (const Case& c : cases) {
    writeFile("text.txt", c.text);
    ASSERT_TRUE(wamOpen(kWamUnitMain, "", "text", ".txt"));
    double v[1];
    int n = 0;
    EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), c.result) << c.what;
    wamClose(kWamUnitMain);
  }
  {
    std::ofstream f("zeros.txt");
  }
  std::filesystem::resize_file("zeros.txt", std::uintmax_t{2} << 30);
  ASSERT_TRUE(wamOpen(kWamUnitMain, "", "zeros", ".txt"));
  double v[1];
  int n = 0;
  EXPECT_EQ(wamReadLine(kWamUnitMain, v, n), kWamLineBad);
  EXPECT_EQ(wamLineNumber(kWamUnitMain), 1);
  wamClose(kWamUnitMain);
  std::filesystem::remove("zeros.txt");
}

}  // namespace
}  // namespace liskavor
