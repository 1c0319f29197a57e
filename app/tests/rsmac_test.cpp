// Global matrices (own and coupling matrices, one record per frequency,
// dimension checks) and specific points.
#include "app/rsmac.h"

#include <array>
#include <utility>
#include <vector>

#include "app/tests/session_fixture.h"
#include "database/rkkey.h"

namespace liskavor {
namespace {

class RsMacTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    rsmacReset();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2);
    makeBody("BODY2", 3);
    int status = 0;
    RSSETD(2, status);
    messages();
  }

  static int control(const char* qualifier, const char* kind) {
    std::array<char, 144> lines;
    lines.fill(' ');
    std::array<float, 8> par{1, 2, 3, 4, 5, 6, 7, 8};
    int npar = 0, status = -9;
    RSMACG("PUT", qualifier, kind, RkTexts{FText(lines), 72}, npar, par, status);
    return status;
  }

  // A ROWS x COLS matrix whose element (i, j) (from 1) is 10 i + j + BASE.
  static std::vector<float> matrix(int rows, int cols, float base) {
    std::vector<float> m;
    for (int j = 1; j <= cols; ++j)
      for (int i = 1; i <= rows; ++i) m.push_back(static_cast<float>(10 * i + j) + base);
    return m;
  }
};

TEST_F(RsMacTest, CouplingMatrixLivesInTheCommonDirectory) {
  bool coupling = false;
  EXPECT_EQ(rsMatrixKey(" 1. 2", "ADDMASS", coupling).view(), "ADD 1. 2");
  EXPECT_TRUE(coupling);
  EXPECT_EQ(rsMatrixKey(" ", "ADDMASS", coupling).view(), "ADDMASS ");
  EXPECT_FALSE(coupling);

  ASSERT_EQ(control(" 1. 2", "ADDMASS"), 0);
  EXPECT_EQ(currentDirectory(), 2);
  const std::vector<float> m = matrix(6, 6, 0.5f);
  int status = -9;
  RSMATP(" 1. 2", "ADDMASS", 0.5f, 6, 6, m, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(currentDirectory(), 2);

  for (int dir : {3, 1, 2}) {
    SCOPED_TRACE(dir);
    RSSETD(dir, status);
    std::vector<float> got(36, 0.0f);
    int rows = 6, cols = 6;
    RSMATG(" 1. 2", "ADDMASS", 0.5f, rows, cols, got, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, m);
    EXPECT_EQ(currentDirectory(), dir);
    // The body's own added mass does not exist: the failure path restores too.
    RSMATG(" ", "ADDMASS", 0.5f, rows, cols, got, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(currentDirectory(), dir);
  }
  EXPECT_NE(messages().find("Added mass matrix does not exist"), std::string::npos);

  // The row is in directory 1 under the combined key.
  RSSETD(1, status);
  int idtab = 0, nam = 0, kind = 0, pos = 0, rec = -1;
  RKIDFN("MAC.NAM", idtab, nam, kind, status);
  RKKEYC(idtab, nam, "ADD 1. 2", pos, rec);
  EXPECT_NE(rec, -1);
}

TEST_F(RsMacTest, OneRecordPerFrequencyAndDimensionChecks) {
  ASSERT_EQ(control(" ", "BODYMASS"), 0);
  const std::vector<float> first = matrix(6, 6, 0.0f);
  const std::vector<float> second = matrix(6, 6, 100.0f);
  int status = -9;
  RSMATP(" ", "BODYMASS", 0.5f, 6, 6, first, status);
  RSMATP(" ", "BODYMASS", 0.5005f, 6, 6, second, status);  // within TOLERANCE FR 0.001
  ASSERT_EQ(status, 0);
  std::array<float, 10> frq{};
  int nfrq = 10;
  RSMATE(" ", "BODYMASS", nfrq, frq, status);
  EXPECT_EQ(nfrq, 1);
  EXPECT_FLOAT_EQ(frq[0], 0.5f);

  std::vector<float> got(72, -7.0f);
  int rows = 6, cols = 6;
  RSMATG(" ", "BODYMASS", 0.5f, rows, cols, got, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 36), second);
  messages();

  std::vector<float> untouched(72, -7.0f);
  rows = 6;
  cols = 12;
  RSMATG(" ", "BODYMASS", 0.5f, rows, cols, untouched, status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(untouched, std::vector<float>(72, -7.0f));
  std::string shown = messages();
  EXPECT_NE(shown.find("MATRIX( 6, 6) stored. This does not match requested"), std::string::npos) << shown;
  EXPECT_NE(shown.find("dimension MATRIX( 6,12). No matrix data returned"), std::string::npos) << shown;

  rows = cols = 6;
  RSMATG(" ", "BODYMASS", 0.7f, rows, cols, got, status);
  EXPECT_EQ(status, -2);
  shown = messages();
  EXPECT_NE(shown.find(".700"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("matrix"), std::string::npos) << shown;  // the frequency alone
  RSMATG(" ", "ADDMASS", 0.7f, rows, cols, got, status);
  EXPECT_EQ(status, -1);

  // Control text and parameters come back.
  std::array<char, 144> lines;
  std::array<float, 8> par{};
  int npar = 0;
  RSMACG("GET", " ", "BODYMASS", RkTexts{FText(lines), 72}, npar, par, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(npar, 8);
  EXPECT_FLOAT_EQ(par[7], 8.0f);
  RSMACG("GET", " ", "VISCOUS", RkTexts{FText(lines), 72}, npar, par, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("Viscous damping matrix does not exist"), std::string::npos);
}

// A run of stores through one holder of the row's lists, as FILE READ makes
// them, leaves the row as the same stores through RSMATP would: a frequency
// stored before the run, one met twice within TOLERANCE FR and new ones each
// keep one record, in the order first met.
TEST_F(RsMacTest, StoresThroughOneHolderMatchTheRowStoreByStore) {
  struct Store {
    float frequency;
    float base;
  };
  const std::vector<Store> stores = {{0.3f, 0}, {0.4f, 10}, {0.2f, 20}, {0.3005f, 30}, {0.5f, 40}, {0.4f, 50}};
  // Frequency -> the base of the last values stored for it.
  const std::vector<std::pair<float, float>> expected = {{0.2f, 20}, {0.3f, 30}, {0.4f, 50}, {0.5f, 40}, {0.1f, 70}};
  for (const char* qualifier : {" ", " 1. 2"}) {
    SCOPED_TRACE(qualifier);
    RsMatrixLists lists;
    int status = -9;
    // No row yet: refused, and the holder is read again once the row is there.
    rsMatrixPut(lists, qualifier, "POTENTIA", 0.2f, 6, 6, matrix(6, 6, 0), status);
    EXPECT_EQ(status, -1);
    EXPECT_NE(messages().find("No matrix data stored"), std::string::npos);
    ASSERT_EQ(control(qualifier, "POTENTIA"), 0);
    RSMATP(qualifier, "POTENTIA", 0.2f, 6, 6, matrix(6, 6, 60), status);
    ASSERT_EQ(status, 0);
    for (const Store& s : stores) {
      rsMatrixPut(lists, qualifier, "POTENTIA", s.frequency, 6, 6, matrix(6, 6, s.base), status);
      ASSERT_EQ(status, 0);
      EXPECT_EQ(currentDirectory(), 2);
    }
    // RSMATP after the run sees what the holder stored.
    RSMATP(qualifier, "POTENTIA", 0.1f, 6, 6, matrix(6, 6, 70), status);
    ASSERT_EQ(status, 0);
    std::array<float, 10> frq{};
    int nfrq = 10;
    RSMATE(qualifier, "POTENTIA", nfrq, frq, status);
    ASSERT_EQ(nfrq, 5);
    EXPECT_EQ(std::vector<float>(frq.begin(), frq.begin() + 5), (std::vector<float>{0.2f, 0.3f, 0.4f, 0.5f, 0.1f}));
    for (const auto& [frequency, base] : expected) {
      std::vector<float> got(36, -7.0f);
      int rows = 6, cols = 6;
      RSMATG(qualifier, "POTENTIA", frequency, rows, cols, got, status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(got, matrix(6, 6, base)) << frequency;
    }
    messages();
  }
}

TEST_F(RsMacTest, SpecificPoints) {
  int status = -9;
  RSSETD(1, status);
  const std::array<float, 3> p{1.0f, -2.0f, 3.5f};
  RSSPPP(1, "P1", "bow", p, status);
  EXPECT_EQ(status, 0);
  const std::array<float, 3> q{9.0f, 9.0f, 9.0f};
  struct Case {
    int mode;
    const char* name;
    int status;
    const char* line;
  };
  for (const Case& c : {Case{1, "P1", 1, "Specific point named P1       already exist"},
                        Case{2, "P2", 1, "Changing the specific point is terminated"}}) {
    RSSPPP(c.mode, c.name, "other", q, status);
    EXPECT_EQ(status, c.status);
    EXPECT_NE(messages().find(c.line), std::string::npos) << c.line;
  }
  FixedText<72> text;
  std::array<float, 3> got{};
  RSSPPG("P1", text.span(), got, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.str(), "bow");  // the refused create changed nothing
  EXPECT_EQ(got, p);
  RSSPPP(2, "P1", "stern", q, status);
  RSSPPG("P1", text.span(), got, status);
  EXPECT_EQ(text.str(), "stern");
  EXPECT_EQ(got, q);
  RSSPPG("P9", text.span(), got, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(messages().find("Specific point: P9       does not exist"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
