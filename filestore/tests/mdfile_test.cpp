#include "filestore/mdfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "filestore/cio.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"
#include "foundation/messag.h"
#include "md_fixture.h"

namespace liskavor {
namespace {

using MdFiles = MdTest;

std::vector<unsigned char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(MdFiles, NewFileBeginsWithTagAndControlRecordsAndOldOneMovesAside) {
  start(1);
  const std::string path = freshPath("first.md");
  writeWords(path, {42});  // an older file of that name
  EXPECT_EQ(open(1, path, "NEW"), "EMPTY");
  ASSERT_EQ(ierr(), 0);
  std::int64_t ipt = 3000;
  const std::vector<double> one{2.5};
  MAWT02(1, ipt, 1, one);
  MACL02(1);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(readWords(path + ".bak"), std::vector<std::int64_t>{42});
  const std::vector<unsigned char> bytes = bytesOf(path);
  // 2051 (3 values, 8 characters), "KAPL", "IN  ", the record length 7.
  const std::vector<unsigned char> head{0x03, 0x08, 0, 0, 'K', 'A', 'P', 'L', 'I', 'N', ' ', ' ', 7, 0, 0, 0};
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16), head);
  EXPECT_EQ(bytes.size() % (8 * 1024), 0u);
  const std::vector<std::int32_t> v = diskValues(path);
  // KAPLIN record: 7, 0, precision 1, NSPI 2, MRC as two values, 0.
  EXPECT_EQ(std::vector<std::int32_t>(v.begin() + 3, v.begin() + 10),
            (std::vector<std::int32_t>{7, 0, 1, 2, 3000, 0, 0}));
  EXPECT_EQ(chars(v[11]) + chars(v[12]), "FILENAME");
  const std::int32_t n = v[13];  // 1 + the packed name's values
  EXPECT_EQ(v[14], (n - 1) + 256 * static_cast<std::int32_t>(path.size()));
  EXPECT_EQ(chars(v[15]), "firs");
  const std::size_t iend = 13 + static_cast<std::size_t>(n);
  EXPECT_EQ(chars(v[iend + 1]) + chars(v[iend + 2]), "IEND    ");
  EXPECT_EQ(std::vector<std::int32_t>(v.begin() + static_cast<long>(iend) + 3, v.begin() + static_cast<long>(iend) + 8),
            (std::vector<std::int32_t>{5, 0, 0, 0, 0}));
  // A second NEW moves this file aside in turn.
  EXPECT_EQ(open(1, path, "NEW"), "EMPTY");
  MACL02(1);
  EXPECT_EQ(bytesOf(path + ".bak"), bytes);
}

// A "KAPLIN" record shortened to five values (its MRC has only one half)
// is read without going past the record.
TEST_F(MdFiles, ShortKaplinRecordIsReadWithinItsLength) {
  start(1);
  const std::string path = freshPath("short.md");
  EXPECT_EQ(open(1, path, "NEW"), "EMPTY");
  MACL02(1);
  ASSERT_EQ(ierr(), 0);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(12);  // the record length, value 4
    const char five[4] = {5, 0, 0, 0};
    file.write(five, 4);
  }
  open(1, path, "OLD");
  MACL02(0);
}

TEST_F(MdFiles, OldFileComesBackWithItsHighWaterMarkAndAccount) {
  start(2);
  const std::string path = freshPath("kept.md");
  EXPECT_EQ(open(1, path, "NEW", 12), "EMPTY");
  std::int64_t f = 1;
  const std::int64_t p = IAMD03(f, 100);
  EXPECT_EQ(p, 1025);
  std::vector<double> values(100);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.1 * static_cast<double>(i);
  std::int64_t ipt = p;
  MAWT02(1, ipt, 100, values);
  MACL02(1);
  ASSERT_EQ(ierr(), 0);
  // The "ALLOCATE" record stands before "IEND".
  const std::vector<std::int32_t> v = diskValues(path);
  bool allocateBeforeEnd = false;
  for (std::size_t i = 0; i + 2 < 64; ++i) {
    if (chars(v[i]) + chars(v[i + 1]) == "ALLOCATE") allocateBeforeEnd = true;
    if (chars(v[i]) == "IEND") break;
  }
  EXPECT_TRUE(allocateBeforeEnd);

  EXPECT_EQ(open(2, path, "OLD", 12), "OLD");
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(entryWord(2, 19), 1024 + 100);
  EXPECT_EQ(entryWord(2, 13), 2001);
  std::vector<double> back(100);
  ipt = p;
  MARD02(2, ipt, 100, back);
  EXPECT_EQ(back, values);
  // The account came back: the next area follows the first.
  f = 2;
  EXPECT_EQ(IAMD03(f, 100), 2049);
  MACL02(2);
}

TEST_F(MdFiles, StatusesReadOnlyRawAndErrors) {
  start(3);
  // An OLD file whose high-water mark is not above NWR is "EMPTY".
  const std::string small = freshPath("small.md");
  open(1, small, "NEW");
  MACL02(1);
  EXPECT_EQ(open(1, small, "OLD"), "EMPTY");
  MACL02(1);
  // A "RESULTS" record marks a results file.
  const std::string results = freshPath("res.md");
  open(1, results, "NEW");
  std::int64_t ipt = 200;
  std::vector<std::int32_t> rec{2051, 0, 0, 1};
  std::memcpy(&rec[1], "RESU", 4);
  std::memcpy(&rec[2], "LTS ", 4);
  // Overwrite the "IEND" record's place: find it first.
  MACL02(1);
  std::vector<std::int32_t> v = diskValues(results);
  std::size_t iend = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (chars(v[i]) == "IEND") {
      iend = i - 1;
      break;
    }
  ASSERT_GT(iend, 0u);
  std::vector<std::int32_t> tail{2051, 0, 0, 5, 0, 0, 0, 0};
  std::memcpy(&tail[1], "IEND", 4);
  std::memcpy(&tail[2], "    ", 4);
  v[7] = 5000;  // a high-water mark that covers the records that follow
  std::copy(rec.begin(), rec.end(), v.begin() + static_cast<long>(iend));
  std::copy(tail.begin(), tail.end(), v.begin() + static_cast<long>(iend + rec.size()));
  {
    std::ofstream out(results, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(4 * v.size()));
  }
  kaplState().ctrl.IPSWMD = 1;
  EXPECT_EQ(open(1, results, "OLD"), "RESULTS");
  EXPECT_TRUE(printed("     MD-FILE    1 Is Kaplin direct access Results file."));
  kaplState().ctrl.IPSWMD = -1;
  MACL02(1);
  (void)ipt;

  ASSERT_EQ(ierr(), 0);
  // A first record of length 11 cannot be used.
  const std::string bad = freshPath("bad.md");
  v = diskValues(small);
  v[3] = 11;
  {
    std::ofstream out(bad, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(4 * v.size()));
  }
  EXPECT_EQ(open(2, bad, "OLD"), "ERROR");
  EXPECT_EQ(ierr(), kMdUnusableRecord);
  EXPECT_TRUE(printedContaining(" cannot be processed by this library version."));
  kaplState().ctrl.IERR = 0;
  MACL02(2);
  kaplState().ctrl.IERR = 0;

  // A raw file: block size 64, no control information.
  const std::string raw = freshPath("raw.md");
  writeWords(raw, {});
  EXPECT_EQ(open(3, raw, "OLD", 0, -64), "OLD");
  EXPECT_EQ(entryWord(3, 14), 64);
  EXPECT_EQ(entryWord(3, 19), 0);
  MACL02(3);
  EXPECT_EQ(std::filesystem::file_size(raw), 0u);

  // IFILE 2^30 + 1 is file 1; 0 and NMDF + 1 are wrong numbers.
  const std::string plain = freshPath("plain.md");
  EXPECT_EQ(open((std::int64_t{1} << 30) + 1, plain, "NEW"), "EMPTY");
  EXPECT_NE(entryWord(1, 15), 0);
  for (std::int64_t wrong : {std::int64_t{0}, std::int64_t{4}}) {
    kaplState().ctrl.IERR = 0;
    open(wrong, plain, "OLD");
    EXPECT_EQ(ierr(), kMdOpenBadNumber);
  }
  // Opening an open file again.
  kaplState().ctrl.IERR = 0;
  std::int64_t w = 1;
  const std::vector<double> x{1.0};
  ipt = 1500;
  MAWT02(1, ipt, 1, x);
  open(1, plain, "OLD");
  EXPECT_EQ(ierr(), kMdAlreadyOpen);
  kaplState().ctrl.IERR = 0;
  (void)w;
  // Closing twice: the second close warns.
  MACL02(1);
  EXPECT_EQ(ierr(), 0);
  kaplState().ctrl.IPSWMD = 0;
  MACL02(1);
  EXPECT_EQ(ierr(), kMdNotOpen);
  EXPECT_TRUE(printedContaining(" *** MD-FILE    1 IS NOT OPEN."));
}

TEST_F(MdFiles, ReadOnlyFileIsClosedUntouched) {
  start(1);
  const std::string path = freshPath("ro.md");
  open(1, path, "NEW");
  std::int64_t ipt = 5000;
  MAWT02(1, ipt, 1, std::vector<double>{7.0});
  MACL02(1);
  const std::vector<unsigned char> before = bytesOf(path);
  EXPECT_EQ(open(1, path, "READ"), "READ");
  EXPECT_LT(entryWord(1, 15), 0);
  ipt = 5000;
  MAWT02(1, ipt, 1, std::vector<double>{8.0});
  EXPECT_EQ(ierr(), kMdWriteProtected);
  EXPECT_TRUE(printed("     File is protected against writing. IFILE=   1"));
  kaplState().ctrl.IERR = 0;
  MACL02(1);
  EXPECT_EQ(bytesOf(path), before);
}

// A file's close writes the blocks still changed in the pool back to it,
// whether it is closed alone or with all others; a scratch file's are
// dropped, as the file has no name and nobody can read it once closed.
TEST_F(MdFiles, ChangedBlocksAreWrittenBackAtCloseUnlessTheFileIsScratch) {
  struct Case {
    const char* status;
    std::int64_t closeWith;  // MACL02's argument
    std::int64_t written;    // words the close writes to the file
  };
  for (const Case& c : {Case{"NEW", 1, 2048}, Case{"NEW", 0, 2048}, Case{"UNKNOWN", 1, 2048},
                        Case{"SCRATCH", 1, 0}, Case{"SCRATCH", 0, 0}}) {
    const std::string what = std::string(c.status) + " closed by MACL02(" + std::to_string(c.closeWith) + ")";
    fresh(kKaplWorkSize);
    start(1);
    const std::int64_t freeBefore = freeBuffers();
    const bool named = std::string(c.status) != "SCRATCH";
    open(1, named ? freshPath("back.md") : "", c.status);
    ASSERT_EQ(ierr(), 0) << what;
    // Block 0 holds the control information; the word at 3000 changes
    // block 2048 (block 1024, skipped, is cleared on disk at once).
    std::int64_t ipt = 3000;
    MAWT02(1, ipt, 1, std::vector<double>{2.5});
    const std::int64_t indu = entryWord(1, 16);
    IBEG00(indu);
    MACL02(c.closeWith);
    EXPECT_EQ(ierr(), 0) << what;
    EXPECT_EQ(kaplState().word(indu + 5), c.written) << what;
    // The file's buffers are free all the same.
    EXPECT_EQ(freeBuffers(), c.closeWith == 0 ? kaplState().ctrl.NRBUF : freeBefore) << what;
    if (named) {
      const std::vector<std::int64_t> words = readWords("back.md");
      ASSERT_GE(words.size(), 3000u) << what;
      double d = 0;
      std::memcpy(&d, &words[2999], 8);
      EXPECT_EQ(d, 2.5) << what;
    }
    MACL02(0);
    kaplState().ctrl.IERR = 0;
  }
}

TEST_F(MdFiles, CloseAllUpdatesEveryFileAndReleasesThePool) {
  start(3);
  std::vector<std::string> paths;
  for (std::int64_t f = 1; f <= 3; ++f) {
    paths.push_back(freshPath("all" + std::to_string(f) + ".md"));
    open(f, paths.back(), "NEW");
    std::int64_t ipt = 2000 * f;
    MAWT02(f, ipt, 1, std::vector<double>{static_cast<double>(f)});
  }
  MACL02(0);
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(freeBuffers(), kaplState().ctrl.NRBUF);
  for (std::int64_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(entryWord(f, 15), 0);
    const std::vector<std::int32_t> v = diskValues(paths[static_cast<std::size_t>(f - 1)]);
    EXPECT_EQ(v[7], 2000 * f);  // MRC in the first record
    std::vector<std::int64_t> words = readWords(paths[static_cast<std::size_t>(f - 1)]);
    double d = 0;
    std::memcpy(&d, &words[static_cast<std::size_t>(2000 * f - 1)], 8);
    EXPECT_EQ(d, static_cast<double>(f));
  }
}

TEST_F(MdFiles, SwappedInterfaceFileIsDetectedAndReadOnly) {
  // What a machine of the other byte order writes: 4-byte values with their
  // bytes reversed; the first two words pass the byte-order detection (a
  // word 0 above 65535 and "KAPL    " in word 1). The first keyword has 12
  // characters, so that "KAPL" falls into word 1.
  start(1);
  msgcomReset();
  int nstars = 5, mstaru = 5;
  MESSAG(6, nstars, mstaru);
  auto be = [](std::int32_t v) { return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(v))); };
  auto text = [](const char* four) {
    std::int32_t v = 0;
    std::memcpy(&v, four, 4);
    return v;
  };
  std::vector<std::int32_t> values{be(4 + 256 * 12), text("DATA"), text("KAPL"), text("    "), be(3), be(0), be(0), 0};
  const std::vector<float> payload{1.5f, -2.25f, 1.0e30f, 3.0f};
  for (float f : payload) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    values.push_back(be(bits));
  }
  values.resize(2048, 0);
  const std::string path = freshPath("swapped.uin");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(4 * values.size()));
  }
  const std::vector<unsigned char> before = bytesOf(path);
  EXPECT_EQ(open(1, path, "OLD"), "OLD");
  ASSERT_EQ(ierr(), 0);
  EXPECT_LT(entryWord(1, 15), 0);
  EXPECT_EQ(ISWP00(0, 1), 2);
  // The 4-byte values come back in this machine's order.
  std::vector<float> back(4);
  std::int64_t ipt = 9;
  MARS02(1, ipt, 4, back);
  EXPECT_EQ(back, payload);
  // The keyword's characters are restored when it is read.
  std::array<std::int32_t, 6> raw{};
  ipt = 1;
  mdReadValues(1, ipt, 6, raw);
  EXPECT_EQ(raw[0], 4 + 256 * 12);
  EXPECT_EQ(chars(raw[2]), "LPAK");  // as read; SWTX73 turns it back
  std::array<std::int64_t, 6> words{};
  for (std::size_t i = 0; i < 6; ++i) std::memcpy(&words[i], &raw[i], 4);
  words[0] = raw[0];
  SWTX73(1, words);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&words[2]), 8), "KAPL    ");
  ipt = 9;
  MAWS02(1, ipt, 1, std::vector<float>{0.0f});
  EXPECT_EQ(ierr(), kMdWriteProtected);
  kaplState().ctrl.IERR = 0;
  MACL02(1);
  EXPECT_EQ(bytesOf(path), before);
}

}  // namespace
}  // namespace liskavor
