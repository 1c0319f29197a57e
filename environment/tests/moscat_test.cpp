// The standard scatter diagrams of a new model file: cell counts, totals,
// classes, first and last cells, the shape row, and a second installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "environment/tests/molib_fixture.h"

namespace liskavor {
namespace {

// Reads stored rows back through the database calls, so the tests check what the file holds and
// not what the installer computed.
class MoscatTest : public MolibTest {
 protected:
  // n goes in as the capacity of 625 and comes back as the stored count, to which the vector is
  // then cut. Its size is thus the number of cells, which the tests rely on.
  static std::vector<float> cells(int iarec, std::string_view field) {
    const auto [idtab, idfld] = ids(field);
    std::vector<float> v(625);
    int n = 625;
    EXPECT_EQ(DEDYAR(JGET, idtab, iarec, idfld, 1, n, v), 0);
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
  // The texts arrive packed in fields of 8 characters padded with blanks; entry i starts at 8 * i
  // and is trimmed so it can be compared with a plain name.
  static std::vector<std::string> texts(int iarec, std::string_view field) {
    const auto [idtab, idfld] = ids(field);
    std::string chars(625 * 8, ' ');
    int n = 625;
    EXPECT_EQ(DEDYAC(JGET, idtab, iarec, idfld, 1, n, RkTexts{FText(chars.data(), chars.size()), 8}), 0);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(ftTrimmed(std::string_view(chars).substr(8 * i, 8)));
    return out;
  }
  static std::array<float, 3> parameters(int iarec) {
    const auto [idtab, idfld] = ids("WST.PAR");
    std::array<float, 3> par{};
    int n = 3;
    RKRA1(JGET, idtab, iarec, idfld, par, 3, n);
    EXPECT_EQ(n, 3);
    return par;
  }
};

TEST_F(MoscatTest, NewFileHoldsBothDiagramsAndTheShapeRow) {
  // Starts at a value other than the expected one, so the installer must have set it.
  int status = 9;
  MOSTSC(status);
  EXPECT_EQ(status, kStscInstalled);
  const std::string shown = messages();
  // One line per diagram; the totals themselves are checked in WST.PAR.
  const std::string line = "Total probability of the scatter diagram is:";
  // The second search starts one character past the first hit, so a single line cannot count for
  // both diagrams.
  const std::size_t first = shown.find(line);
  ASSERT_NE(first, std::string::npos) << shown;
  EXPECT_NE(shown.find(line, first + 1), std::string::npos) << shown;

  // The third parameter is the total probability, the counts divided by 100000: 100009 counts give
  // 1.00009. A total slightly above one is thus expected for that diagram.
  struct Case {
    const char* name;
    std::size_t cells;
    int counts;
    std::array<float, 3> par;
    float firstHs, firstTz, firstP, lastHs, lastTz, lastP;
  };
  const Case cases[] = {
      {"KEL-NA", 156, 100009, {16, 14, 1.00009f}, 1, 4.5f, 0.00072f, 10, 17.5f, 0.00001f},
      {"KEL-WW", 142, 100000, {14, 14, 1.0f}, 1, 3.5f, 0.00311f, 9, 16.5f, 0.00001f},
  };
  for (const Case& c : cases) {
    const int iarec = row("WST.NAM", c.name);
    ASSERT_NE(iarec, -1) << c.name;
    const auto hs = cells(iarec, "WST.HSI");
    const auto tz = cells(iarec, "WST.TZI");
    const auto prb = cells(iarec, "WST.PRB");
    // Asserted, not just expected, because the loops below index the three arrays by the same cell
    // number.
    ASSERT_EQ(prb.size(), c.cells) << c.name;
    ASSERT_EQ(hs.size(), c.cells);
    ASSERT_EQ(tz.size(), c.cells);
    // Counts back from the probabilities, added exactly.
    long counts = 0;
    // A 4-byte probability such as 0.00072 is not exact, but times 100000 it rounds back to 72.
    // Summing whole counts keeps the total free of accumulated rounding, so one wrong cell shows
    // up.
    for (float p : prb) counts += std::lround(p * 100000.0);
    EXPECT_EQ(counts, c.counts) << c.name;
    const auto par = parameters(iarec);
    EXPECT_EQ(par[0], c.par[0]) << c.name;
    EXPECT_EQ(par[1], c.par[1]) << c.name;
    // The tolerance allows for rounding in single precision yet stays below 1e-5, the weight of
    // one count.
    EXPECT_NEAR(par[2], c.par[2], 2e-6) << c.name;
    EXPECT_EQ(hs.front(), c.firstHs);
    EXPECT_EQ(tz.front(), c.firstTz);
    EXPECT_FLOAT_EQ(prb.front(), c.firstP);
    EXPECT_EQ(hs.back(), c.lastHs);
    EXPECT_EQ(tz.back(), c.lastTz);
    EXPECT_FLOAT_EQ(prb.back(), c.lastP);
    // Ascending Tz classes, ascending Hs within a class.
    for (std::size_t k = 1; k < c.cells; ++k) {
      // Hs values are whole numbers and exact as floats, so equality is sound. Within a Tz class a
      // skipped, repeated or misplaced Hs fails, not just a descending one.
      EXPECT_TRUE(tz[k] > tz[k - 1] || (tz[k] == tz[k - 1] && hs[k] == hs[k - 1] + 1.0f)) << c.name << k;
    }
    const auto shapes = texts(iarec, "WST.SPC");
    const auto spreads = texts(iarec, "WST.SPR");
    ASSERT_EQ(shapes.size(), c.cells);
    ASSERT_EQ(spreads.size(), c.cells);
    // Each cell names the same shape function, the row read back at the end of this test.
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), "PDPM1"), static_cast<long>(c.cells));
    EXPECT_EQ(std::count(spreads.begin(), spreads.end(), "NONE"), static_cast<long>(c.cells));
    FixedText<16> type;
    int nchr = 16;
    const auto [idtab, typ] = ids("WST.TYP");
    RKCV1(JGET, idtab, iarec, typ, type.span(), nchr);
    EXPECT_EQ(type.str(), "SCATTER");
  }
  // The shape row: four parameters, all zero.
  FixedText<16> typ;
  std::array<char, 3 * 72> txt{};
  std::array<int, 2> scl{};
  std::array<float, 10> par{};
  // Goes in as room for ten parameters and comes back as the number stored.
  int npar = 10;
  MOFNCD("GET", "PDPM1", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(typ.str(), "WAV-SHA-PM");
  EXPECT_EQ(npar, 4);
  EXPECT_EQ(par[0] + par[1] + par[2] + par[3], 0.0f);
}

TEST_F(MoscatTest, SecondInstallationStoresNothingAndSaysSo) {
  int status = 0;
  MOSTSC(status);
  // Drops the text of the first installation; otherwise its totals would be found in the check
  // that the second run prints none.
  messages();
  MOSTSC(status);
  EXPECT_EQ(status, kStscExists);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Wave statistics KEL-NA"), std::string::npos) << shown;
  EXPECT_NE(shown.find("already exists"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Total probability"), std::string::npos) << shown;
  EXPECT_EQ(rowCount("WST"), 2);
  EXPECT_EQ(rowCount("FUN"), 1);
}

TEST_F(MoscatTest, OnlyTheSecondDiagramPresentInstallsTheFirstThenStops) {
  // A user diagram under the second name, and a user function PDPM1.
  int iarec = -1, status = 0;
  const int sizes[] = {3};
  const auto [wst, nam] = ids("WST.NAM");
  const int fields[] = {ids("WST.PAR").second};
  DEDYRV(wst, 1, sizes, fields, iarec, status);
  FixedText<8> name("KEL-WW");
  int nchr = 8;
  RKCV1(JPUT, wst, iarec, nam, name.span(), nchr);
  // KEL-NA goes in first, then the taken name KEL-WW stops the run. The first diagram is not
  // rolled back, so the table holds it and the user's row, and the function table stays empty.
  MOSTSC(status);
  EXPECT_EQ(status, kStscExists);
  EXPECT_NE(row("WST.NAM", "KEL-NA"), -1);
  EXPECT_EQ(rowCount("WST"), 2);
  EXPECT_EQ(rowCount("FUN"), 0) << "the shape row comes after the diagrams";
}

TEST_F(MoscatTest, ExistingShapeRowIsLeftAsItIs) {
  FixedText<16> typ("WAV-SPC-USER");
  std::array<char, 3 * 72> txt;
  txt.fill(' ');
  std::array<int, 2> scl{1, 2};
  std::array<float, 2> par{5.0f, 6.0f};
  int npar = 2, status = 0;
  MOFNCD("PUT", "PDPM1", typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
  MOSTSC(status);
  // Unlike a diagram whose name is taken, an existing shape row does not count as a refusal.
  EXPECT_EQ(status, kStscInstalled);
  FixedText<16> got;
  std::array<float, 10> back{};
  // Reset to the full capacity, since the 2 used for storing would hide any extra parameters in
  // the row.
  npar = 10;
  MOFNCD("GET", "PDPM1", got.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, back, status);
  EXPECT_EQ(got.str(), "WAV-SPC-USER");
  EXPECT_EQ(npar, 2);
  EXPECT_EQ(back[1], 6.0f);
}

}  // namespace
}  // namespace liskavor
