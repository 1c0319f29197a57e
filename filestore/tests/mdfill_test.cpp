/*
 * Fills ranges of a file with one value through MDCI02 and copies a block out of a matrix with
 * EXTM11. The fill tests open file 1 through the fixture, fill, then read the words back with
 * MARI02; the trace lines the fixture captures show how the fill was cut into MAWI02 calls. MDCI02
 * and MARI02 advance the address they are given, so it is set again before each read back.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <regex>

#include "filestore/kaplstart.h"
#include "md_fixture.h"

namespace liskavor {
namespace {

using ConstantFill = MdTest;

// The NW of every MAWI02 call, from its entry traces.
std::vector<std::int64_t> chunkSizes(const std::vector<Captured>& lines) {
  std::vector<std::int64_t> out;
  const std::regex entry(R"(ENTERING MAWI02: IFILE=\s*\d+\s+IPT=\s*-?\d+\s+NW=\s*(\d+))");
  for (const Captured& c : lines) {
    std::smatch m;
    if (std::regex_search(c.text, m, entry)) out.push_back(std::stoll(m[1]));
  }
  return out;
}

// The chunk is the largest multiple of the granule that fits in 1024 words: granule 10 gives 1020,
// so 2500 becomes 1020 + 1020 + 460. A granule of 2000 does not fit, and the chunk is then 1024
// itself.
TEST_F(ConstantFill, ChunksAreWholeGranulesOfTheFillBuffer) {
  struct Case {
    std::int64_t nwr, granule, nw;
    std::vector<std::int64_t> chunks;
  } cases[] = {
      {1000, 10, 2500, {1020, 1020, 460}},
      {2000, 2000, 2500, {1024, 1024, 452}},
      {1024, 1024, 1024, {1024}},
  };
  for (const Case& c : cases) {
    fresh(kKaplWorkSize);
    start(1, c.nwr);
    const std::string path = freshPath("fill.md");
    ASSERT_EQ(open(1, path, "NEW", 0, c.granule), "EMPTY");
    ASSERT_EQ(NWSI02(1), c.granule);
    // The entry traces that chunkSizes reads need this level; clearing the lines next drops what
    // the open wrote.
    kaplState().ctrl.IPSWMD = 2;
    lines.clear();
    const std::int64_t first = 3 * c.nwr + 1;
    std::int64_t ip = first;
    MDCI02(1, ip, c.nw, -7);
    ASSERT_EQ(ierr(), 0);
    EXPECT_EQ(ip, first + c.nw);
    EXPECT_EQ(chunkSizes(lines), c.chunks) << c.granule;
    kaplState().ctrl.IPSWMD = -1;
    // One element more than is read, preset to 1: a count of exactly nw also shows that the read
    // stopped in time.
    std::vector<std::int64_t> back(static_cast<std::size_t>(c.nw + 1), 1);
    ip = first;
    MARI02(1, ip, c.nw, back);
    EXPECT_EQ(std::count(back.begin(), back.end(), -7), c.nw);
    MACL02(1);
  }
}

TEST_F(ConstantFill, NothingToFillAndFailures) {
  start(1);
  open(1, freshPath("f.md"), "NEW");
  std::int64_t ip = 5000;
  lines.clear();
  MDCI02(1, ip, 0, 1);
  EXPECT_EQ(ip, 5000);
  EXPECT_EQ(ierr(), 0);
  EXPECT_TRUE(lines.empty());
  // File 2 does not exist: the granule query fails and the fill reports -1.
  MDCI02(2, ip, 10, 1);
  EXPECT_EQ(ierr(), -1);
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM MDCI02 ***"));
}

TEST_F(ConstantFill, LargeFillSavesAndRestoresTheWorkArea) {
  // A small NWORK makes a fill of more than 10 x NWORK items take the large
  // road through a scratch area of the file.
  start(1);
  // 10 x 3000 is 30000, so the 35000 items below take the large road.
  std::int64_t nwork = 3000;
  IDHS00("NWORK", nwork, 1);
  open(1, freshPath("big.md"), "NEW", 12);
  KaplState& s = kaplState();
  s.rwork.assign(3004, 0);
  // Each word gets a different value, so a restore shifted by even one word would show.
  for (std::size_t i = 4; i < s.rwork.size(); ++i) s.rwork[i] = static_cast<std::int64_t>(i) * 3;
  const std::vector<std::int64_t> saved = s.rwork;
  std::int64_t f = 1;
  const std::int64_t area = IAMI03(f, 35000);
  std::int64_t ip = area;
  MDCI02(1, ip, 35000, 11);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(ip, area + 35000);
  EXPECT_EQ(s.rwork, saved);
  std::vector<std::int64_t> back(35000);
  ip = area;
  MARI02(1, ip, 35000, back);
  EXPECT_EQ(std::count(back.begin(), back.end(), 11), 35000);
  // The scratch area went back: the end pointer follows the filled area.
  EXPECT_EQ(ICDR00(kAccountArray, 15), area + 35840);
}

TEST(SubMatrix, CopiesTheBlockOrRefuses) {
  std::vector<double> a(144);
  std::iota(a.begin(), a.end(), 0.0);  // a(i, j) = (j - 1) x 12 + (i - 1)
  std::vector<double> b(36, -1.0);
  // Preset to a nonzero value, so the 0 expected below must come from EXTM11.
  std::int64_t ierr = 5;
  EXTM11(a, b, 12, 12, 6, 6, 7, 7, ierr);
  EXPECT_EQ(ierr, 0);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b[static_cast<std::size_t>(j * 6 + i)], (6 + j) * 12 + (6 + i));
  std::fill(b.begin(), b.end(), -1.0);
  // Rows 8 to 13 would run past the 12 rows of a, and a block of 0 rows is refused too; b must
  // stay untouched.
  struct Bad {
    std::int64_t mb, ia;
  } bad[] = {{6, 8}, {0, 1}};
  for (const Bad& c : bad) {
    EXTM11(a, b, 12, 12, c.mb, 6, c.ia, 7, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](double v) { return v == -1.0; }));
  }
}

}  // namespace
}  // namespace liskavor
