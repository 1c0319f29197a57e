/*
 * Checks word-addressed file access at two levels. The lower tests open a handle, transfer words
 * with it and close it, reading the outcome from the `error` and `result` arguments. The upper
 * ones open files through numbered slots, where a per-slot mode decides whether each group of four
 * bytes is reversed on reading. Test files are built with plain streams or `writeWords` and
 * checked with `readWords`, so what is on disk is judged apart from the calls under test. The slot
 * mode and the captured lines last until `fresh` resets them.
 */
#include "filestore/cio.h"

#include <gtest/gtest.h>

#include <cstring>

#include "filestore/kaplmsg.h"
#include "kapl_fixture.h"

namespace liskavor {
namespace {

// Adds nothing to the fixture but a suite name, which `SetUp` uses for the test's folder; the
// relative file names below therefore stay apart from those of other suites.
class Cio : public KaplTest {};

// The array of nine holds eight characters and the terminator, which is not copied. Copying bytes
// keeps the text in file order whatever the machine's byte order.
std::int64_t textWord(const char (&chars)[9]) {
  std::int64_t w = 0;
  std::memcpy(&w, chars, 8);
  return w;
}

// A path of exactly `length` characters in nested directories (each part
// shorter than the system's limit on one name).
std::string longPath(std::size_t length) {
  // The directories take 5 + 200 + 1 + 200 = 406 characters, so 512 leaves 105 for the last name
  // after its slash. A `length` below 407 would wrap the unsigned subtraction.
  const std::string dir = "deep/" + std::string(200, 'd') + "/" + std::string(200, 'e');
  std::filesystem::create_directories(dir);
  return dir + "/" + std::string(length - dir.size() - 1, 'f');
}

TEST_F(Cio, NamesUpTo512CharactersAreAccepted) {
  const std::string ok = longPath(512);
  const std::string tooLong = longPath(513);
  std::int64_t error = -1, handle = 0, length = -1;
  CIOOPN(kCioUnknown, error, handle, length, ok + "   ");  // trailing blanks do not count
  EXPECT_GT(handle, 0);
  EXPECT_EQ(error, 0);
  std::int64_t result = 0;
  CIOCLS(handle, error, result);
  EXPECT_EQ(result, 0);

  // One character over the limit is refused with handle -1 while `error` stays 0, so a caller must
  // test the handle and not the error code alone.
  CIOOPN(kCioUnknown, error, handle, length, tooLong);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(std::filesystem::exists(tooLong));
  CIOREN(tooLong, "x", error, result);
  EXPECT_EQ(result, kRenameNameTooLong);
}

TEST_F(Cio, LengthAndReadsCountWholeWords) {
  // Twenty bytes are two whole words and four bytes over: the length is 2, and a request for three
  // words reports 2.
  const std::string path = freshPath("twenty.dat");
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(20, 'x');
  }
  std::int64_t error = 0, handle = 0, length = 0, result = 0;
  CIOOPN(kCioRead, error, handle, length, path);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(length, 2);
  std::int64_t words[3] = {0, 0, 0};
  CIOXFR(handle, 0, 0, 3, words, error, result);
  EXPECT_EQ(result, 2);
  // Start positions count words from 0. Reading beyond the end gives 0 words, which differs from
  // the negative result of a failed transfer.
  CIOXFR(handle, 0, 5, 1, words, error, result);  // past the end
  EXPECT_EQ(result, 0);
  CIOXFR(handle, 1, 0, 1, words, error, result);  // read-only handle
  EXPECT_LT(result, 0);
  EXPECT_NE(error, 0);
  CIOCLS(handle, error, result);
}

TEST_F(Cio, SwappedHandleReversesEachGroupOfFourBytes) {
  const std::string path = freshPath("twelve.dat");
  {
    std::ofstream out(path, std::ios::binary);
    out << "ABCDEFGHIJKL";
  }
  std::int64_t error = 0, handle = 0, length = 0, result = 0;
  CIOOPN(kCioOld, error, handle, length, path);
  ASSERT_GT(handle, 0);
  CIOSWP(handle, 1);
  // Room for two words is needed although the count will be 1: the four bytes after the whole word
  // are delivered and reversed too, as the comparison of 12 bytes shows.
  std::int64_t words[2] = {0, 0};
  CIOXFR(handle, 0, 0, 2, words, error, result);
  EXPECT_EQ(result, 1);  // 12 bytes: one whole word
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(words), 12), "DCBAHGFELKJI");
  CIOXFR(handle, 1, 0, 1, words, error, result);  // never written
  EXPECT_LT(result, 0);
  CIOCLS(handle, error, result);
  EXPECT_EQ(readWords(path).size(), 1u);
}

TEST_F(Cio, PiecesApartInMemoryMoveAsOneStretchOfTheFile) {
  const std::string path = freshPath("pieces.dat");
  std::int64_t error = 0, handle = 0, length = 0, result = 0;
  CIOOPN(kCioUnknown, error, handle, length, path);
  ASSERT_GT(handle, 0);
  std::int64_t a[2] = {11, 12};
  std::int64_t b[3] = {21, 22, 23};
  const std::span<std::int64_t> written[] = {a, b};
  // Writing starts at word 4 of an empty file, so words 0 to 3 become a gap that reads as zeros
  // and the file ends up 4 + 5 = 9 words long.
  cioTransferPieces(handle, 1, 4, written, error, result);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(readWords(path), (std::vector<std::int64_t>{0, 0, 0, 0, 11, 12, 21, 22, 23}));

  // Read back cut differently, from word 3; a stretch past the end of the
  // file gives the whole words there are.
  std::int64_t c[1] = {-1};
  std::int64_t d[4] = {-1, -1, -1, -1};
  const std::span<std::int64_t> read[] = {c, d};
  cioTransferPieces(handle, 0, 3, read, error, result);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(std::vector<std::int64_t>(d, d + 4), (std::vector<std::int64_t>{11, 12, 21, 22}));
  // Only words 7 and 8 remain of the nine. The first fills `c` and the second goes to `d[0]`, so a
  // short read fills the pieces in order.
  cioTransferPieces(handle, 0, 7, read, error, result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(c[0], 22);
  EXPECT_EQ(d[0], 23);

  // A swapped handle reverses the groups of four bytes of every piece and
  // is never written.
  CIOSWP(handle, 1);
  cioTransferPieces(handle, 0, 4, read, error, result);
  EXPECT_EQ(result, 5);
  // On a little-endian machine 11 is stored as 0B 00 00 00; reversed, its low half is 00 00 00 0B,
  // which is 11 x 2^24.
  EXPECT_EQ(c[0], std::int64_t{11} << 24);
  EXPECT_EQ(d[3], std::int64_t{23} << 24);
  cioTransferPieces(handle, 1, 4, written, error, result);
  EXPECT_LT(result, 0);
  CIOCLS(handle, error, result);
  EXPECT_EQ(readWords(path).size(), 9u);
}

TEST_F(Cio, ScratchFileIsGoneOnceOpened) {
  const std::string path = freshPath("scratch.tmp");
  std::int64_t error = 0, handle = 0, length = 0, result = 0;
  CIOOPN(kCioScratch, error, handle, length, path);
  ASSERT_GT(handle, 0);
  // The name is gone while the handle is open, yet the write and read below still work through it;
  // no later open can reach the data by name.
  EXPECT_FALSE(std::filesystem::exists(path));
  std::int64_t w[1] = {77};
  CIOXFR(handle, 1, 3, 1, w, error, result);
  EXPECT_EQ(result, 1);
  w[0] = 0;
  CIOXFR(handle, 0, 3, 1, w, error, result);
  EXPECT_EQ(w[0], 77);
  CIOCLS(handle, error, result);
}

TEST_F(Cio, NewFileMovesTheOldOneAside) {
  const std::string path = freshPath("moved.dat");
  writeWords(path + ".bak", {1});
  writeWords(path, {2, 2});
  // The two files differ in length and content, so the check of the .bak file shows which one
  // survived. The blanks after the name must be ignored for the move to find it.
  EXPECT_EQ(DAOP00(path + "  ", kCioNew), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(readWords(path + ".bak"), (std::vector<std::int64_t>{2, 2}));  // earlier .bak replaced
  EXPECT_EQ(DAOP00(path, kCioNew), 0);  // nothing to move
  EXPECT_EQ(DAOP00(path + ".bak", kCioOld), 0);
  EXPECT_TRUE(std::filesystem::exists(path + ".bak"));
  std::int64_t error = 0, result = 0;
  CIOREN("missing.dat", "other.dat", error, result);
  EXPECT_EQ(result, kRenameNothing);

  // A target that cannot be removed (a directory that is not empty).
  std::filesystem::remove_all("blocked.dat.bak");
  // The tree is removed just before this because `freshPath` uses a plain `remove`, which throws
  // on a directory that is not empty, such as one left by an interrupted run.
  const std::string blocked = freshPath("blocked.dat");
  std::filesystem::create_directories(blocked + ".bak/inside");
  writeWords(blocked, {3});
  CIOREN(blocked, blocked + ".bak", error, result);
  EXPECT_EQ(result, kRenameTargetStays);
  EXPECT_NE(error, 0);
  lines.clear();
  EXPECT_EQ(DAOP00(blocked, kCioNew), kMoveAsideFailed);
  EXPECT_TRUE(printed(" *** ERROR ***, DAOP00 has detected CIO Rename  error:"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Captured& c) {
    return c.kind == KaplLineKind::PageModule && c.text.rfind("     ", 0) == 0 && c.text.size() > 5;
  }));
  // A failed move must leave the old file under its own name with its data.
  EXPECT_EQ(readWords(blocked), std::vector<std::int64_t>{3});
  std::filesystem::remove_all(blocked + ".bak");
}

// A first argument of 0 asks for the mode and 1 stores mode 1. Slot 4 still answers -2, so storing
// for slot 3 touches no neighbour.
TEST_F(Cio, SwapModeTableAnswersAndStores) {
  EXPECT_EQ(ISWP00(0, 3), -2);
  EXPECT_EQ(ISWP00(1, 3), 1);
  EXPECT_EQ(ISWP00(0, 3), 1);
  EXPECT_EQ(ISWP00(0, 4), -2);
}

TEST_F(Cio, ByteOrderIsDetectedOnInterfaceFiles) {
  const std::int64_t tag = textWord("KAPL    ");
  struct Case {
    std::string name;
    std::vector<std::int64_t> words;
    std::int64_t status;
    std::int64_t mode;   // slot mode after the open
    std::int64_t istat;  // status out
  } cases[] = {
      {"swap.UIN", {65536, tag}, kStatusOld, 2, kSlotSwappedReadOnly},
      {"swap.uin", {65536, tag}, kStatusRead, 2, kSlotHasData},
      {"edge.UIN", {65535, tag}, kStatusOld, -2, kSlotHasData},
      {"short.UIN", {65536}, kStatusOld, -2, kSlotHasData},
      {"notag.UIN", {65536, 0}, kStatusOld, -2, kSlotHasData},
      {"swap.DAT", {65536, tag}, kStatusOld, -2, kSlotHasData},
      {".UIN", {65536, tag}, kStatusOld, -2, kSlotHasData},
      {"new.UIN", {65536, tag}, kStatusUnknown, -2, kSlotHasData},
  };
  for (const Case& c : cases) {
    // Without a new state, the mode and printed lines of the previous row could satisfy this row's
    // checks.
    fresh(1000);
    writeWords(freshPath(c.name), c.words);
    std::int64_t istat = c.status, mxphys = 0;
    ASSERT_EQ(ICAT00(20, 1, mxphys, 12, c.name, istat, kOrgDirect), 0) << c.name;
    // Index 20 in the open and slot 2 here mean the same file: entries are 19 words long, so the
    // second begins at 19 x 2 - 18 = 20.
    EXPECT_EQ(ISWP00(0, 2), c.mode) << c.name;
    EXPECT_EQ(istat, c.istat) << c.name;
    EXPECT_EQ(printed(" File is swapped, only read access is allowed."), c.istat == kSlotSwappedReadOnly)
        << c.name;
    EXPECT_EQ(printed(c.mode == 2 ? " File is swapped (autodetect)" : " File is native"), true) << c.name;
    if (c.mode == 2) {
      // The words now read with each group of four bytes reversed.
      std::int64_t w[2] = {0, 0};
      ASSERT_EQ(IINP00(20, 1, w, 0, 20), 1);
      unsigned char b[8], expect[8];
      std::memcpy(b, w, 8);
      std::memcpy(expect, &c.words[0], 8);
      EXPECT_EQ(b[0], expect[3]);
      EXPECT_EQ(b[3], expect[0]);
      EXPECT_EQ(b[4], expect[7]);
    }
    ICLO00(20);
  }
}

// Uses one state throughout, since the point is what a slot remembers between opens: a detected
// mode 2 is dropped when the next file is native, but a requested mode 1 survives and suppresses
// detection.
TEST_F(Cio, SlotDetectedSwappedGoesBackToDetectionOnItsNextOpen) {
  const std::int64_t tag = textWord("KAPL    ");
  writeWords(freshPath("a.UIN"), {65536, tag});
  writeWords(freshPath("b.UIN"), {1, tag});
  std::int64_t istat = kStatusRead, mxphys = 0;
  ASSERT_EQ(ICAT00(20, 1, mxphys, 12, "a.UIN", istat, kOrgDirect), 0);
  EXPECT_EQ(ISWP00(0, 2), 2);
  ICLO00(20);
  istat = kStatusRead;
  ASSERT_EQ(ICAT00(20, 1, mxphys, 12, "b.UIN", istat, kOrgDirect), 0);
  EXPECT_EQ(ISWP00(0, 2), -2);
  ICLO00(20);
  // A mode forced by request stays, and the open does not swap by it.
  ISWP00(1, 2);
  istat = kStatusRead;
  ASSERT_EQ(ICAT00(20, 1, mxphys, 12, "a.UIN", istat, kOrgDirect), 0);
  EXPECT_EQ(ISWP00(0, 2), 1);
  EXPECT_TRUE(printed(" File is swapped (forced)"));
  std::int64_t w[1] = {0};
  ASSERT_EQ(IINP00(20, 1, w, 0, 20), 1);
  // The same file was detected as swapped above; under the forced mode its first word arrives as
  // stored.
  EXPECT_EQ(w[0], 65536);
  ICLO00(20);
}

TEST_F(Cio, PackedTextOfASwappedSlotIsRepaired) {
  // Slot 2 native: nothing changes.
  std::int64_t text[2] = {2 + 256 * 4, textWord("ARCS    ")};
  EXPECT_EQ(SWTX73(2, text), 0);
  EXPECT_EQ(text[1], textWord("ARCS    "));
  ISWP00(2, 2);
  // Only the order within four bytes changes: ARCS becomes SCRA, and the four blanks after it look
  // the same reversed.
  EXPECT_EQ(SWTX73(2, text), 2);
  EXPECT_EQ(text[1], textWord("SCRA    "));
}

}  // namespace
}  // namespace liskavor
