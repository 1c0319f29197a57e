// Transfer-function access: control rows, records found by direction and
// Froude number within the tolerances, replacement on a second store,
// single values, distinct lists, second-order direction sets and counts.
#include "app/rstrc.h"

#include <array>
#include <vector>

#include "app/rsaccess.h"
#include "app/tests/session_fixture.h"
#include "database/rkkey.h"

namespace liskavor {
namespace {

class RsTrcTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    rstrcReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    int status = 0;
    RSSETD(2, status);
    ASSERT_EQ(status, 0);
    messages();
  }

  static int putControl(const char* name, const char* type) {
    FixedText<16> t(type);
    std::array<FixedText<72>, 3> text;
    std::array<char, 216> lines;
    lines.fill(' ');
    int cpx = 1;
    float depth = 100.0f;
    int status = -9;
    RSTRCA("PUT", name, t.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    return status;
  }

  static int store(const char* name, float dir, float fn, std::vector<float> frq, float scale) {
    std::vector<float> re, im;
    for (float f : frq) {
      re.push_back(scale * f);
      im.push_back(-scale * f);
    }
    int status = -9;
    RSTRDP(name, dir, fn, static_cast<int>(frq.size()), frq, re, im, status);
    return status;
  }

  struct Read {
    int status;
    std::vector<float> frq, re;
  };
  static Read read(const char* name, float dir, float fn) {
    std::array<float, 201> f{}, r{}, i{};
    int n = -1;
    Read out{};
    RSTRDG(name, dir, fn, n, f, r, i, out.status);
    out.frq.assign(f.begin(), f.begin() + std::max(n, 0));
    out.re.assign(r.begin(), r.begin() + std::max(n, 0));
    return out;
  }
};

TEST_F(RsTrcTest, ControlDataRoundTripAndMissingRow) {
  FixedText<16> type("RIGID-MOTION");
  std::array<char, 216> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), "first line");
  ftAssign(FText(lines.data() + 144, 72), "third line");
  int cpx = 1, status = -9;
  float depth = 250.0f;
  RSTRCA("PUT", "HEAVE", type.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
  ASSERT_EQ(status, 0);

  FixedText<16> gotType;
  std::array<char, 216> got;
  got.fill('#');
  int gotCpx = 0;
  float gotDepth = 0.0f;
  RSTRCA("GET", "HEAVE", gotType.span(), RkTexts{FText(got), 72}, gotCpx, gotDepth, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gotType.str(), "RIGID-MOTION");
  EXPECT_EQ(ftTrimmed(std::string_view(got.data(), 72)), "first line");
  EXPECT_EQ(ftTrimmed(std::string_view(got.data() + 144, 72)), "third line");
  EXPECT_EQ(gotCpx, 1);
  EXPECT_FLOAT_EQ(gotDepth, 250.0f);
  messages();

  // A new row has empty direction and speed lists.
  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = -1, nfn = -1;
  RSTRDF("HEAVE", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ndir, 0);
  EXPECT_EQ(nfn, 0);

  RSTRCA("GET", "ROLL", gotType.span(), RkTexts{FText(got), 72}, gotCpx, gotDepth, status);
  EXPECT_EQ(status, -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Transfer function named ROLL     does not exist"), std::string::npos) << shown;
  EXPECT_NE(shown.find("No transfer function control data returned"), std::string::npos) << shown;
}

TEST_F(RsTrcTest, RecordsAreFoundWithinTolerancesFirstStoredWins) {
  ASSERT_EQ(putControl("SURGE", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("SURGE", 0.0f, 0.0f, {0.5f, 1.0f}, 1.0f), 0);
  ASSERT_EQ(store("SURGE", 0.003f, 0.0f, {0.5f, 1.0f}, 2.0f), 0);  // within 0.005 of the first
  ASSERT_EQ(store("SURGE", 90.0f, 0.1f, {0.5f, 1.0f, 1.5f}, 3.0f), 0);

  struct Case {
    float dir, fn;
    int status;
    float firstReal;  // tells which record answered
  };
  for (const Case& c : {Case{0.004f, 0.0f, 0, 1.0f}, Case{0.0f, 0.0004f, 0, 1.0f}, Case{90.0f, 0.1f, 0, 1.5f},
                        Case{0.006f, 0.0f, -1, 0.0f}, Case{0.0f, 0.0006f, -1, 0.0f}, Case{45.0f, 0.0f, -1, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.dir) + " " + std::to_string(c.fn));
    const Read r = read("SURGE", c.dir, c.fn);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
      EXPECT_FLOAT_EQ(r.re.at(0), c.firstReal);
    }
  }
  const std::string shown = messages();
  EXPECT_NE(shown.find("Transfer function SURGE   , for wave direction"), std::string::npos) << shown;
  EXPECT_NE(shown.find("and Froude number"), std::string::npos) << shown;

  // A larger direction tolerance merges what a smaller one kept apart.
  RACHRC("TOLER DIR DEG", 0.01f);
  EXPECT_EQ(read("SURGE", 0.006f, 0.0f).status, 0);

  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = 0, nfn = 0, status = -9;
  RSTRDF("SURGE", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(status, 0);
  // Distinct within the tolerances, in order of first appearance.
  ASSERT_EQ(ndir, 2);
  EXPECT_NEAR(dirs[0], 0.0f, 1e-5);
  EXPECT_NEAR(dirs[1], 90.0f, 1e-3);
  ASSERT_EQ(nfn, 2);
  EXPECT_FLOAT_EQ(fns[1], 0.1f);
}

// A ship run: 37 headings (0 to 360 step 10) at 10 forward speeds gives a
// control row of 370 pairs, more than the distinct directions an object may
// have. Every pair is found, storing one again replaces it, and the
// distinct lists hold all 37 headings and 10 speeds.
TEST_F(RsTrcTest, RowsOfMoreThan360PairsKeepEveryPair) {
  ASSERT_EQ(putControl("ROLL", "RIGID-MOTION"), 0);
  for (int f = 0; f < 10; ++f) {
    for (int d = 0; d <= 36; ++d) {
      ASSERT_EQ(store("ROLL", 10.0f * d, 0.05f * f, {0.5f, 1.0f}, 1.0f + d + 100.0f * f), 0);
    }
  }
  for (const auto& [d, f] : {std::pair{0, 0}, std::pair{36, 9}, std::pair{25, 9}, std::pair{0, 9}}) {
    SCOPED_TRACE(std::to_string(d) + " " + std::to_string(f));
    const Read r = read("ROLL", 10.0f * d, 0.05f * f);
    ASSERT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.re.at(0), 0.5f * (1.0f + d + 100.0f * f));
  }
  ASSERT_EQ(store("ROLL", 360.0f, 0.45f, {0.5f, 1.0f}, 7.0f), 0);
  EXPECT_FLOAT_EQ(read("ROLL", 360.0f, 0.45f).re.at(0), 3.5f);

  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = 0, nfn = 0, status = -9;
  RSTRDF("ROLL", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ndir, 37);
  EXPECT_EQ(nfn, 10);
  EXPECT_NEAR(fns[9], 0.45f, 1e-6);
}

TEST_F(RsTrcTest, StoringAgainReplacesAlsoWithFewerFrequencies) {
  ASSERT_EQ(putControl("HEAVE", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("HEAVE", 30.0f, 0.0f, {0.2f, 0.4f, 0.6f, 0.8f}, 1.0f), 0);
  ASSERT_EQ(store("HEAVE", 30.0f, 0.0f, {0.3f, 0.5f}, 4.0f), 0);
  const Read r = read("HEAVE", 30.0f, 0.0f);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frq, (std::vector<float>{0.3f, 0.5f}));
  EXPECT_EQ(r.re, (std::vector<float>{1.2f, 2.0f}));
  std::array<float, 360> dirs{};
  std::array<float, 10> fns{};
  int ndir = 0, nfn = 0, status = 0;
  RSTRDF("HEAVE", ndir, dirs, nfn, fns, status);
  EXPECT_EQ(ndir, 1);  // one record, not two

  // No control row: nothing stored, and the caller is told.
  EXPECT_EQ(store("PITCH", 0.0f, 0.0f, {0.5f}, 1.0f), -1);
  EXPECT_NE(messages().find("No transfer function data stored"), std::string::npos);
}

TEST_F(RsTrcTest, ValueAtOneFrequency) {
  ASSERT_EQ(putControl("ROLL", "RIGID-MOTION"), 0);
  ASSERT_EQ(store("ROLL", 0.0f, 0.0f, {0.5f, 1.0f, 1.5f}, 2.0f), 0);
  struct Case {
    float frequency;
    int status;
    float re, im;
  };
  for (const Case& c : {Case{1.0f, 0, 2.0f, -2.0f}, Case{1.0009f, 0, 2.0f, -2.0f}, Case{1.5f, 0, 3.0f, -3.0f},
                        Case{1.002f, -2, 0.0f, 0.0f}}) {
    float re = 0.0f, im = 0.0f;
    int status = -9;
    RSTRDI("ROLL", 0.0f, 0.0f, c.frequency, re, im, status);
    EXPECT_EQ(status, c.status) << c.frequency;
    if (c.status == 0) {
      EXPECT_FLOAT_EQ(re, c.re);
      EXPECT_FLOAT_EQ(im, c.im);
    }
  }
  EXPECT_EQ(messages().find("does not exist"), std::string::npos);  // -2 comes without a message
}

// A second-order function with the given (dir1, dir2) pairs at Froude 0.
class Rs2TcdTest : public RsTrcTest {
 protected:
  static void pairs(const char* name, const std::vector<std::pair<float, float>>& dirs) {
    FixedText<16> t("W2MOTDIF");
    std::array<char, 216> lines;
    lines.fill(' ');
    int cpx = 1, status = 0;
    float depth = 0.0f;
    RS2TCG("PUT", name, t.span(), RkTexts{FText(lines), 72}, cpx, depth, status);
    ASSERT_EQ(status, 0);
    int idtab = 0, d1 = 0, d2 = 0, fws = 0, kind = 0;
    RKIDFN("2TC.DI1", idtab, d1, kind, status);
    RKIDFN("2TC.DI2", idtab, d2, kind, status);
    RKIDFN("2TC.FWS", idtab, fws, kind, status);
    int nam = 0, pos = 0, rec = -1;
    RKIDFN("2TC.NAM", idtab, nam, kind, status);
    RKKEYC(idtab, nam, FixedText<8>(name).view(), pos, rec);
    ASSERT_NE(rec, -1);
    for (auto [a, b] : dirs) {
      int one = 1;
      float v[1] = {a * 0.017453292f};
      DEDYAR(JAPP, idtab, rec, d1, 1, one, v);
      v[0] = b * 0.017453292f;
      DEDYAR(JAPP, idtab, rec, d2, 1, one, v);
      v[0] = 0.0f;
      DEDYAR(JAPP, idtab, rec, fws, 1, one, v);
    }
  }
};

TEST_F(Rs2TcdTest, DirectionSetsOfSecondOrderFunctions) {
  std::vector<std::pair<float, float>> grid;
  for (float a : {90.0f, 0.0f, 45.0f})
    for (float b : {90.0f, 0.0f, 45.0f}) grid.emplace_back(a, b);
  pairs("FULL", grid);
  pairs("SHORT", std::vector<std::pair<float, float>>(grid.begin(), grid.end() - 1));
  std::vector<std::pair<float, float>> four;
  for (float a : {0.0f, 30.0f, 60.0f, 90.0f})
    for (float b : {0.0f, 30.0f, 60.0f, 90.0f}) four.emplace_back(a, b);
  pairs("FOUR", four);

  struct Case {
    const char* name;
    int capacity;
    int status;
    std::vector<float> dirs;
  };
  for (const Case& c : {Case{"FULL", 10, 0, {0.0f, 45.0f, 90.0f}}, Case{"SHORT", 10, -2, {0.0f, 45.0f, 90.0f}},
                        Case{"FOUR", 3, 1, {0.0f, 30.0f, 60.0f}}, Case{"FOUR", 4, 0, {0.0f, 30.0f, 60.0f, 90.0f}}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.capacity));
    std::array<float, 10> dirs{};
    int n = -1, status = -9;
    RS2TCD(c.name, 0.0f, c.capacity, n, dirs, status);
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(n, static_cast<int>(c.dirs.size()));
    std::vector<float> got(dirs.begin(), dirs.begin() + n);
    if (c.status == 1) std::sort(got.begin(), got.end());  // returned before the sort
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], c.dirs[static_cast<std::size_t>(i)], 1e-3);
  }

  std::array<float, 10> dirs{};
  int n = -1, status = 0;
  RS2TCD("NONE", 0.0f, 10, n, dirs, status);
  EXPECT_EQ(status, -1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Second order transfer function named NONE does not exist. Cannot read"),
            std::string::npos) << shown;
}

TEST_F(RsTrcTest, CountsByTypePrefix) {
  for (auto [name, type] : {std::pair<const char*, const char*>{"D1", "DRIFT-FORCE"}, {"D2", "MEAN-DRIFT-FORCE"},
                            {"D3", "DRIFT-FORCE"}, {"M1", "RIGID-MOTION"}})
    ASSERT_EQ(putControl(name, type), 0);
  struct Case {
    const char* filter;
    int count;
  };
  for (const Case& c : {Case{"DRIFT-FORCE", 2}, Case{"MEAN", 1}, Case{" ", 4}, Case{"RIGID-MOTION    ", 1},
                        Case{"WAVE", 0}}) {
    int count = -1;
    RSNTYP("TRC.NAM", c.filter, count);
    EXPECT_EQ(count, c.count) << c.filter;
  }
}

}  // namespace
}  // namespace liskavor
