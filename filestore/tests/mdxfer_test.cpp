#include "filestore/mdxfer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "md_fixture.h"

namespace liskavor {
namespace {

class TypedTransfers : public MdTest {
 protected:
  void SetUp() override {
    MdTest::SetUp();
    start(2);
    path = freshPath("typed.md");
    ASSERT_EQ(open(1, path, "NEW"), "EMPTY");
  }
  static std::vector<float> readS(std::int64_t ipt, std::int64_t nw, std::int64_t* after = nullptr) {
    std::vector<float> v(static_cast<std::size_t>(nw), -1.0f);
    std::int64_t IPT = ipt;
    MARS02(1, IPT, nw, v);
    if (after) *after = IPT;
    return v;
  }
  static void writeS(std::int64_t ipt, const std::vector<float>& v) {
    std::int64_t IPT = ipt;
    MAWS02(1, IPT, static_cast<std::int64_t>(v.size()), v);
    EXPECT_EQ(IPT, ipt + static_cast<std::int64_t>(v.size()));
  }
  std::string path;
};

TEST_F(TypedTransfers, FourByteValuesShareWordsWithoutDisturbingNeighbours) {
  const std::int64_t base = 2 * 2000 + 1;  // value 1 of word 2001, beyond the control information
  writeS(base, {1.0f, 2.0f, 3.0f});
  std::int64_t after = 0;
  EXPECT_EQ(readS(base + 1, 2, &after), (std::vector<float>{2.0f, 3.0f}));
  EXPECT_EQ(after, base + 3);
  // An even value replaces the second half only; an odd one the first.
  writeS(base + 1, {20.0f});
  writeS(base, {10.0f});
  EXPECT_EQ(readS(base, 4), (std::vector<float>{10.0f, 20.0f, 3.0f, 0.0f}));
  writeS(base + 3, {40.0f, 50.0f});  // second half of one word, first of the next
  EXPECT_EQ(readS(base, 6), (std::vector<float>{10.0f, 20.0f, 3.0f, 40.0f, 50.0f, 0.0f}));
  // On the disk the values stand as a plain array of 4-byte reals.
  MACL02(1);
  const std::vector<std::int64_t> words = readWords(path);
  float disk[5];
  std::memcpy(disk, &words[2000], sizeof disk);
  EXPECT_EQ(std::vector<float>(disk, disk + 5), (std::vector<float>{10.0f, 20.0f, 3.0f, 40.0f, 50.0f}));
}

TEST_F(TypedTransfers, EvenValueOnAFreshWordReadsZeroBeside) {
  const std::int64_t base = 2 * 3000 + 1;
  writeS(base + 1, {7.0f});
  EXPECT_EQ(readS(base, 2), (std::vector<float>{0.0f, 7.0f}));
}

TEST_F(TypedTransfers, EightByteValuesRoundTripBitForBit) {
  const std::vector<double> values{0.0,
                                   -0.0,
                                   1.0 / 3.0,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::nan("0x5a5a")};
  std::int64_t ipt = 1500;
  MAWT02(1, ipt, static_cast<std::int64_t>(values.size()), values);
  EXPECT_EQ(ipt, 1500 + static_cast<std::int64_t>(values.size()));
  const std::vector<std::int64_t> ints{std::numeric_limits<std::int64_t>::min(), -1, 0, 1,
                                       std::numeric_limits<std::int64_t>::max()};
  ipt = 1600;
  MAWI02(1, ipt, 5, ints);
  MACL02(1);
  ASSERT_EQ(open(2, path, "OLD"), "OLD");
  std::vector<double> back(values.size());
  ipt = 1500;
  MARD02(2, ipt, static_cast<std::int64_t>(back.size()), back);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(std::memcmp(back.data(), values.data(), 8 * values.size()), 0);
  std::vector<std::int64_t> intsBack(5);
  ipt = 1600;
  MARI02(2, ipt, 5, intsBack);
  EXPECT_EQ(intsBack, ints);
}

TEST_F(TypedTransfers, MixedTransfersMatchAModelAfterReopening) {
  // A model of the file's words from word 1500 on (below lies the control
  // information); reads are checked as the transfers go and after reopening.
  constexpr std::int64_t kFirst = 1500;
  constexpr std::int64_t kWords = 40000;
  std::vector<std::int64_t> model(kWords, 0);
  std::int64_t mrc = kFirst - 1;
  std::mt19937_64 rng(11);
  auto modelFloats = [&](std::int64_t ipt, std::int64_t n) {
    std::vector<float> out(static_cast<std::size_t>(n));
    const auto* bytes = reinterpret_cast<const unsigned char*>(model.data());
    std::memcpy(out.data(), bytes + 4 * (ipt - 1 - 2 * (kFirst - 1)), static_cast<std::size_t>(4 * n));
    return out;
  };
  for (int step = 0; step < 400; ++step) {
    const int kind = static_cast<int>(rng() % 6);
    // Long transfers now and then, so that the direct stretches are used.
    const std::int64_t n = 1 + static_cast<std::int64_t>(rng() % (step % 25 == 0 ? 20000 : 300));
    const std::int64_t word = kFirst + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(kWords - n - 2));
    std::int64_t ipt = 0;
    switch (kind) {
      case 0: {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (auto& x : v) x = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000) - 1000000) / 7.0;
        ipt = word;
        MAWT02(1, ipt, n, v);
        std::memcpy(&model[static_cast<std::size_t>(word - kFirst)], v.data(), 8 * v.size());
        mrc = std::max(mrc, word + n - 1);
        break;
      }
      case 1: {
        std::vector<std::int64_t> v(static_cast<std::size_t>(n));
        for (auto& x : v) x = static_cast<std::int64_t>(rng());
        ipt = word;
        MAWI02(1, ipt, n, v);
        std::copy(v.begin(), v.end(), model.begin() + (word - kFirst));
        mrc = std::max(mrc, word + n - 1);
        break;
      }
      case 2: {
        // 4-byte values from either half of a word.
        const std::int64_t first = 2 * (word - 1) + 1 + static_cast<std::int64_t>(rng() % 2);
        std::vector<float> v(static_cast<std::size_t>(n));
        for (auto& x : v) x = static_cast<float>(rng() % 100000) / 8.0f;
        ipt = first;
        MAWS02(1, ipt, n, v);
        auto* bytes = reinterpret_cast<unsigned char*>(model.data());
        std::memcpy(bytes + 4 * (first - 1 - 2 * (kFirst - 1)), v.data(), 4 * v.size());
        mrc = std::max(mrc, (first + n - 2) / 2 + 1);
        break;
      }
      default: {
        if (word + n - 1 > mrc) break;
        if (kind == 3) {
          std::vector<std::int64_t> v(static_cast<std::size_t>(n));
          ipt = word;
          MARI02(1, ipt, n, v);
          ASSERT_TRUE(std::equal(v.begin(), v.end(), model.begin() + (word - kFirst))) << step;
        } else {
          const std::int64_t first = 2 * (word - 1) + 1 + static_cast<std::int64_t>(rng() % 2);
          if ((first + n - 2) / 2 + 1 > mrc) break;
          std::vector<float> v(static_cast<std::size_t>(n));
          ipt = first;
          MARS02(1, ipt, n, v);
          const std::vector<float> expected = modelFloats(first, n);
          ASSERT_EQ(std::memcmp(v.data(), expected.data(), 4 * v.size()), 0) << step;
        }
      }
    }
    ASSERT_EQ(ierr(), 0) << step;
  }
  MACL02(1);
  ASSERT_EQ(ierr(), 0);
  ASSERT_EQ(open(1, path, "OLD"), "OLD");
  EXPECT_EQ(entryWord(1, 19), mrc);
  std::vector<std::int64_t> all(static_cast<std::size_t>(mrc - kFirst + 1));
  std::int64_t ipt = kFirst;
  MARI02(1, ipt, static_cast<std::int64_t>(all.size()), all);
  ASSERT_EQ(ierr(), 0);
  EXPECT_TRUE(std::equal(all.begin(), all.end(), model.begin()));
}

TEST_F(TypedTransfers, ArgumentErrorsAndReadsPastTheHighWaterMark) {
  std::int64_t ipt = 1000;
  std::vector<std::int64_t> buf(4);
  MARI02(1, ipt, 0, buf);  // nothing, no report
  EXPECT_EQ(ierr(), 0);
  EXPECT_EQ(ipt, 1000);
  EXPECT_TRUE(lines.empty());
  MARI02(1, ipt, -1, buf);
  EXPECT_EQ(ierr(), kMdBadArgument);
  EXPECT_TRUE(printed("     Error in input argument."));
  // Entered with a failure pending: nothing is done or written.
  kaplState().ctrl.IERR = -3;
  lines.clear();
  const std::int64_t controlWords = entryWord(1, 19);
  MAWT02(1, ipt, 1, std::vector<double>{1.0});
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(entryWord(1, 19), controlWords);
  // One word beyond MRC on the buffered road: the 8-byte read moves the
  // words up to MRC and fails, the integer read fails in the engine.
  kaplState().ctrl.IERR = 0;
  const std::int64_t mrc = entryWord(1, 19);
  std::vector<double> d(2);
  ipt = mrc;
  MARD02(1, ipt, 2, d);
  EXPECT_EQ(ierr(), kMdReadOutside);
  kaplState().ctrl.IERR = 0;
  ipt = mrc;
  MARI02(1, ipt, 2, buf);
  EXPECT_EQ(ierr(), -1);
  kaplState().ctrl.IERR = 0;
  // More than 1024 integers cannot go through a file of 4-byte integers.
  entryWord(1, 13) = 1001;
  std::vector<std::int64_t> many(1025, 3);
  ipt = 2 * 1500 + 1;
  MAWI02(1, ipt, 1025, many);
  EXPECT_EQ(ierr(), kMdCannotConvert);
  kaplState().ctrl.IERR = 0;
  ipt = 2 * 1500 + 1;
  MAWI02(1, ipt, 1024, many);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(ipt, 2 * 1500 + 1 + 1024);
  std::vector<float> asValues(2);
  ipt = 2 * 1500 + 1;
  mdReadValues(1, ipt, 2, std::span<std::int32_t>(reinterpret_cast<std::int32_t*>(asValues.data()), 2));
  EXPECT_EQ(std::memcmp(asValues.data(), std::vector<std::int32_t>{3, 3}.data(), 8), 0);
}

// A file opened read only has a negative KMAX, so the 8-byte pieces of
// the buffered road past MRC are empty: a read that reaches past the
// written words, whatever the disk holds after them, fails with "outside
// written data" and hands back nothing, never the zeros of the caller's
// array. A read that ends at MRC moves the words.
TEST_F(TypedTransfers, ReadsOfAReadOnlyFilePastItsWrittenWordsFail) {
  std::vector<std::int64_t> written(8);
  for (std::size_t k = 0; k < written.size(); ++k) written[k] = static_cast<std::int64_t>(k) + 11;
  std::int64_t ipt = 3001;
  MAWI02(1, ipt, 8, written);
  ASSERT_EQ(ierr(), 0);
  MACL02(1);
  open(1, path, "READ");
  ASSERT_EQ(ierr(), 0);
  const std::int64_t mrc = entryWord(1, 19);
  ASSERT_EQ(mrc, 3008);
  ASSERT_LT(entryWord(1, 15), 0);
  struct Case {
    const char* routine;
    std::int64_t from;
    std::int64_t n;
    bool moves;
  };
  const Case cases[] = {
      {"MARI02", mrc - 1, 2, true},  {"MARI02", mrc - 1, 3, false}, {"MARI02", mrc + 1, 1, false},
      {"MARD02", mrc - 7, 8, true},  {"MARD02", mrc - 7, 9, false}, {"MARD02", mrc + 1, 2, false},
      {"MARS02", 2 * mrc - 1, 2, true}, {"MARS02", 2 * mrc - 1, 3, false}, {"MARS02", 2 * mrc + 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " from " + std::to_string(c.from) + ", " + std::to_string(c.n));
    kaplState().ctrl.IERR = 0;
    std::int64_t p = c.from;
    // The last 8 bytes the read handed back: word 3008 when it moved the
    // words, the caller's own -7 when it failed.
    std::int64_t last = 0;
    const std::string routine = c.routine;
    if (routine == "MARI02") {
      std::vector<std::int64_t> v(static_cast<std::size_t>(c.n), -7);
      MARI02(1, p, c.n, v);
      last = v.back();
    } else if (routine == "MARD02") {
      std::vector<double> v(static_cast<std::size_t>(c.n), std::bit_cast<double>(std::int64_t{-7}));
      MARD02(1, p, c.n, v);
      last = std::bit_cast<std::int64_t>(v.back());
    } else {
      std::vector<std::int32_t> v(static_cast<std::size_t>(c.n), -7);
      mdReadValues(1, p, c.n, v);
      last = c.moves ? (std::int64_t{v[1]} << 32) | static_cast<std::uint32_t>(v[0]) : v.back();
    }
    EXPECT_EQ(ierr(), c.moves ? 0 : kMdReadOutside);
    EXPECT_EQ(last, c.moves ? written.back() : -7);
  }
  kaplState().ctrl.IERR = 0;
}

TEST_F(TypedTransfers, LargeTransferTraceAndReadOnlyCodes) {
  kaplState().ctrl.IPSWMD = 1;
  std::vector<std::int64_t> big(10000, 1);
  std::int64_t ipt = 1500;
  MAWI02(1, ipt, 10000, big);
  EXPECT_TRUE(printed("     Large MD transfer:  IFILE=   1  IPT=        1500  NW=     10000"));
  EXPECT_FALSE(printedContaining("ENTERING MAWI02"));
  kaplState().ctrl.IPSWMD = -1;
  MACL02(1);
  open(1, path, "READ");
  ipt = 1500;
  MAWI02(1, ipt, 1, big);
  EXPECT_EQ(ierr(), kMdWriteOutside);
  kaplState().ctrl.IERR = 0;
  MAWT02(1, ipt, 1, std::vector<double>{1.0});
  EXPECT_EQ(ierr(), kMdWriteProtected);
}

TEST_F(TypedTransfers, DirectRoadMovesWholeSectors) {
  // An unbuffered file with sectors of 64 words (a negative block size).
  MACL02(1);
  writeWords(freshPath("direct.md"), std::vector<std::int64_t>(256, 5));
  open(2, "direct.md", "OLD", 0, -64);
  entryWord(2, 14) = -64;
  entryWord(2, 19) = 256;
  std::vector<std::int64_t> v(10);
  std::int64_t ipt = 1;
  MARI02(2, ipt, 10, v);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(ipt, 65);
  EXPECT_EQ(v, std::vector<std::int64_t>(10, 5));
  ipt = 33;
  MARI02(2, ipt, 10, v);
  EXPECT_EQ(ierr(), kMdNotSectorStart);
  kaplState().ctrl.IERR = 0;
  // A write of 70 words covers two whole sectors and raises MRC.
  std::vector<std::int64_t> w(70, 9);
  ipt = 257;
  MAWI02(2, ipt, 70, w);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(ipt, 257 + 128);
  EXPECT_EQ(entryWord(2, 19), 256 + 70);
  // A read may end one word beyond MRC on this road.
  std::vector<std::int64_t> r(71);
  ipt = 257;
  MARI02(2, ipt, 71, r);
  EXPECT_EQ(ierr(), 0);
  MACL02(2);
}

}  // namespace
}  // namespace liskavor
