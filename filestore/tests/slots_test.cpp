/*
 * Drives file slots from open to close: ICAT00 opens one, IOUT00 and IINP00 move whole sectors at
 * zero-based word addresses, and ICLO00 ends it. Results are checked through return codes, packet
 * words, captured trace lines and the files on disk. Most tests use the entry at INDU 1 again and
 * again, so each open slot is closed before the next open. Tests that change TMPDIR or the user
 * name reset the state derived from them before and after.
 */
#include "filestore/slots.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <stdlib.h>

#include "foundation/envlib.h"
#include "foundation/utxlib.h"
#include "kapl_fixture.h"

namespace liskavor {
namespace {

class FileSlots : public KaplTest {
 protected:
  void SetUp() override {
    KaplTest::SetUp();
    fresh(2000);
  }
  // Both INDU and p count from 1, so packetWord(1, 1) is word 1 of the work array.
  std::int64_t& packetWord(std::int64_t INDU, std::int64_t p) { return kaplState().word(INDU + p - 1); }

  // The name in the open trace.
  std::string openedName() const {
    // The first match wins, so a test that opens more than once must clear the lines before the
    // open it asks about.
    const std::string label = " Direct file opened: ";
    for (const Captured& c : lines)
      if (c.text.rfind(label, 0) == 0) return c.text.substr(label.size());
    return "";
  }

  // Opens a direct slot at INDU 1 with sector size nws.
  std::int64_t open(const std::string& name, std::int64_t status, std::int64_t nws, std::int64_t* istatOut = nullptr) {
    // ICAT00 reads the wanted status from istat and overwrites it with the state it found, so the
    // caller's status is copied here first.
    std::int64_t istat = status, mxphys = 0;
    const std::int64_t r = ICAT00(1, nws, mxphys, 9, name, istat, kOrgDirect);
    if (istatOut) *istatOut = istat;
    return r;
  }
};

// An entry takes 19 words: 1 to 19 belong to slot 1, 20 starts slot 2 and 39 starts slot 3.
TEST_F(FileSlots, SlotNumberFollowsTheEntry) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 1}, {19, 1}, {20, 2}, {39, 3}};
  for (auto [indu, slot] : cases) EXPECT_EQ(slotNumber(indu), slot) << indu;
}

TEST_F(FileSlots, ArgumentsAreChecked) {
  struct Case {
    std::int64_t indu, nws, istat, iorg, iu, result;
    std::string detail;
  } cases[] = {
      {0, 8, 3, 2, 7, -1, "     INDU less equal 0          0"},
      {1, 0, 3, 2, 7, -2, "     NWS less equal 0          0"},
      {1, 8, 4, 2, 7, -3, "     Illegal ISTAT :         4"},
      {1, 8, 3, 3, 7, -4, "     Illegal IORG :          3"},
      {1, 8, 3, 2, -1, -5, "     Negative unit number :        -1"},
  };
  // Each case spoils one argument and leaves the others valid, so the code and the detail line
  // point to that argument alone.
  for (const Case& c : cases) {
    lines.clear();
    std::int64_t istat = c.istat, mxphys = 0;
    EXPECT_EQ(ICAT00(c.indu, c.nws, mxphys, c.iu, "args.dat", istat, c.iorg), c.result);
    EXPECT_TRUE(printed("  ** ERROR **, ICAT00 has detected an error ")) << c.detail;
    EXPECT_TRUE(printed(c.detail)) << c.detail;
  }
  // The checks come before any file is created.
  EXPECT_FALSE(std::filesystem::exists("args.dat"));
}

TEST_F(FileSlots, GeneratedNamesAndTheScratchArea) {
  // A short scratch directory: the run's scratch prefix has 80 characters.
  char area[] = "/tmp/lkvXXXXXX";
  // mkdtemp writes the final name over the X's, so area has to be a writable array.
  ASSERT_NE(::mkdtemp(area), nullptr);
  const std::string tmp = area;
  ::setenv("TMPDIR", tmp.c_str(), 1);
  // Follows each change of TMPDIR, so that the next open works out its scratch prefix from the new
  // value.
  envcomReset();
  // The unnamed file of unknown status lands in the working directory; one left by an earlier run
  // would not be reported as empty.
  std::filesystem::remove("REZ0007");
  std::filesystem::create_directories("sub");
  // An empty name is built from SCR or REZ and the unit in four digits, 7 giving 0007. A bare
  // scratch name is put in the scratch area, while one with a directory stays where it says.
  struct Case {
    std::string cname;
    std::int64_t status;
    bool inScratchArea;
    std::string ending;
  } cases[] = {
      {"", kStatusScratch, true, "SCR0007"},
      {"", kStatusUnknown, false, "REZ0007"},
      {"work.dat", kStatusScratch, true, "work.dat"},
      {"sub/keep.dat", kStatusScratch, false, "sub/keep.dat"},
  };
  for (const Case& c : cases) {
    lines.clear();
    std::int64_t istat = c.status, mxphys = 0;
    ASSERT_EQ(ICAT00(1, 8, mxphys, 7, c.cname, istat, kOrgDirect), 0) << c.cname;
    const std::string name = openedName();
    EXPECT_EQ(name.rfind(tmp + "/", 0) == 0, c.inScratchArea) << name;
    EXPECT_EQ(name.substr(name.size() - c.ending.size()), c.ending) << name;
    if (!c.inScratchArea) {
      EXPECT_EQ(name, c.ending);
    }
    // Scratch files leave no name behind; other files stay.
    EXPECT_EQ(std::filesystem::exists(name), c.status != kStatusScratch) << name;
    EXPECT_EQ(istat, c.status == kStatusScratch ? kSlotScratch : kSlotEmpty);
    ICLO00(1);
  }
  ::unsetenv("TMPDIR");
  envcomReset();
  std::filesystem::remove_all(tmp);
}

// A scratch directory whose prefix fills the prefix's whole field is used;
// one character more and the scratch files go to /tmp. Either way the
// scratch file opens.
TEST_F(FileSlots, ScratchPrefixAtItsLongest) {
  char area[] = "/tmp/lkvXXXXXX";
  ASSERT_NE(::mkdtemp(area), nullptr);
  // A fixed name of four letters makes the leaf 9 characters long: the slash, the name and four
  // digits.
  utxcom().userName = FixedText<20>("abcd");
  int pid = 0;
  ENGPID(pid);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", pid % 10000);
  const std::string leaf = std::string("/abcd") + digits;
  // The padding brings directory and leaf to exactly this length. For 80 it is 80 - 9 - 14 - 1 =
  // 56 letters, which gives a directory of 71 characters and a prefix of 80 with the leaf.
  for (const std::size_t length : {kEnScratchPrefixLength - 1, kEnScratchPrefixLength, kEnScratchPrefixLength + 1}) {
    // The directory, "/", the user name and four digits.
    const std::string directory =
        std::string(area) + "/" + std::string(length - leaf.size() - std::string(area).size() - 1, 'd');
    std::filesystem::create_directories(directory);
    ::setenv("TMPDIR", directory.c_str(), 1);
    envcomReset();
    lines.clear();
    std::int64_t istat = kStatusScratch, mxphys = 0;
    ASSERT_EQ(ICAT00(1, 8, mxphys, 7, "", istat, kOrgDirect), 0) << length;
    const std::string expected = (length <= kEnScratchPrefixLength ? directory : std::string("/tmp")) + leaf;
    // Only the start is compared, because a name already taken in /tmp would have a serial after
    // it.
    EXPECT_EQ(openedName().rfind(expected + "SCR0007", 0), 0u) << openedName();
    ICLO00(1);
  }
  ::unsetenv("TMPDIR");
  envcomReset();
  // Undoes the user name set above, which later tests would otherwise inherit.
  utxReset();
  std::filesystem::remove_all(area);
}

TEST_F(FileSlots, ScratchNameTakenByAnotherFileGetsASerial) {
  char area[] = "/tmp/lkvXXXXXX";
  ASSERT_NE(::mkdtemp(area), nullptr);
  const std::string tmp = area;
  ::setenv("TMPDIR", tmp.c_str(), 1);
  envcomReset();
  std::int64_t istat = kStatusScratch, mxphys = 0;
  ASSERT_EQ(ICAT00(1, 8, mxphys, 3, "", istat, kOrgDirect), 0);
  const std::string first = openedName();
  ICLO00(1);
  // The name is free again after the first scratch file, so an ordinary file can be put there.
  writeWords(first, {1});  // someone else holds the name now
  lines.clear();
  // The first open replaced the status with the slot's state, so it must be set again.
  istat = kStatusScratch;
  ASSERT_EQ(ICAT00(1, 8, mxphys, 3, "", istat, kOrgDirect), 0);
  EXPECT_NE(openedName(), first);
  // The serial follows the original name after a dot, and the other file keeps its contents.
  EXPECT_EQ(openedName().rfind(first + ".", 0), 0u);
  EXPECT_EQ(readWords(first), std::vector<std::int64_t>{1});
  ICLO00(1);
  ::unsetenv("TMPDIR");
  envcomReset();
  std::filesystem::remove_all(tmp);
}

TEST_F(FileSlots, EmptyOldFileReadsEndOfData) {
  writeWords(freshPath("empty.dat"), {});
  std::int64_t istat = 0;
  ASSERT_EQ(open("empty.dat", kStatusOld, 64, &istat), 0);
  EXPECT_EQ(istat, kSlotEmptyOld);
  // An empty file is marked by -1 in this word, not 0; after the writes in SectorTransfers it
  // holds 192.
  EXPECT_EQ(packetWord(1, 1), -1);
  std::vector<std::int64_t> buf(64);
  EXPECT_EQ(IINP00(1, 64, buf, 0, 1), kEndOfData);
  ICLO00(1);
  EXPECT_NE(open("missing.dat", kStatusOld, 64), 0);
  EXPECT_TRUE(printed(" *** ERROR ***, ICAT00 has detected CIO I/O  error:"));
}

TEST_F(FileSlots, SectorTransfers) {
  ASSERT_EQ(open(freshPath("sectors.dat"), kStatusNew, 64), 0);
  // Two full sectors long, since a request for 70 words takes 128 from the array.
  std::vector<std::int64_t> buf(128);
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<std::int64_t>(i);
  // 70 words at 64 write two whole sectors.
  EXPECT_EQ(IOUT00(1, 70, buf, 64, 1), 128);
  // The write began at word 64 and covered 128 words, so it ends at 192; the file has that length
  // although its first sector was never written.
  EXPECT_EQ(packetWord(1, 1), 192);
  EXPECT_EQ(readWords("sectors.dat").size(), 192u);
  // Whole sectors must come from the caller's array.
  EXPECT_EQ(IOUT00(1, 70, std::span<const std::int64_t>(buf).first(70), 0, 1), -1);
  EXPECT_EQ(IOUT00(1, 64, buf, 32, 1), -1);
  EXPECT_TRUE(printed(" *** Transfer address not at start of sector :         32"));
  ICLO00(1);

  writeWords(freshPath("w150.dat"), std::vector<std::int64_t>(150, 5));
  writeWords(freshPath("w128.dat"), std::vector<std::int64_t>(128, 5));
  // A read at the end returns the words that are there: 150 - 128 = 22. Starting exactly at the
  // end, or beyond it as 192 does, gives end of data instead of a count of 0.
  struct Case {
    std::string file;
    std::int64_t address, result;
  } cases[] = {{"w150.dat", 128, 22}, {"w128.dat", 128, kEndOfData}, {"w150.dat", 192, kEndOfData}};
  for (const Case& c : cases) {
    ASSERT_EQ(open(c.file, kStatusRead, 64), 0);
    std::vector<std::int64_t> in(64);
    EXPECT_EQ(IINP00(1, 64, in, c.address, 1), c.result) << c.file << " " << c.address;
    ICLO00(1);
  }
}

TEST_F(FileSlots, TransferCounter) {
  writeWords(freshPath("count.dat"), std::vector<std::int64_t>(256, 1));
  ASSERT_EQ(open("count.dat", kStatusOld, 64), 0);
  std::vector<std::int64_t> in(64);
  EXPECT_EQ(ICHK00(1, 1), 0);  // idle
  // Counting runs from here to IWAT00. The two reads add up to 2 x 64 = 128 words, which ICHK00
  // hands over once; the read after IWAT00 is not counted.
  IBEG00(1);
  IINP00(1, 64, in, 0, 1);
  IINP00(1, 64, in, 64, 1);
  EXPECT_EQ(ICHK00(1, 1), 128);
  EXPECT_EQ(ICHK00(1, 1), 0);
  IWAT00(1);
  IINP00(1, 64, in, 128, 1);
  EXPECT_EQ(ICHK00(1, 1), 0);
  EXPECT_EQ(ILNG00(1), 256);
  ICLO00(1);
}

// The failure is kept, by the file's name and the system's reason, for the
// command that caused it to tell, once.
TEST_F(FileSlots, FullDiskSetsTheErrorFlag) {
  // On Linux this device accepts an open but fails each write with ENOSPC, so a full disk can be
  // had without filling one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  KaplTransferFailure failure;
  // Nothing may be pending at the start, or the failure taken below could be an older one.
  EXPECT_FALSE(kaplTakeTransferFailure(failure));
  std::int64_t istat = kStatusOld, mxphys = 0;
  ASSERT_EQ(ICAT00(1, 8, mxphys, 9, "/dev/full", istat, kOrgDirect), 0);
  std::vector<std::int64_t> buf(8, 1);
  EXPECT_EQ(IOUT00(1, 8, buf, 0, 1), kDiskFull);
  EXPECT_EQ(kaplState().ctrl.IERR, kDiskFull);
  EXPECT_TRUE(printed(" *** ERROR ***  Error detected in IOUT00 "));
  ASSERT_TRUE(kaplTakeTransferFailure(failure));
  EXPECT_EQ(failure.file, "/dev/full");
  EXPECT_TRUE(failure.write);
  EXPECT_EQ(failure.error, ENOSPC);
  // Taking the failure also clears it, so a second call finds none.
  EXPECT_FALSE(kaplTakeTransferFailure(failure));
  ICLO00(1);
}

TEST_F(FileSlots, SequentialSlotsAreRefusedWithoutTouchingFiles) {
  writeWords(freshPath("tape.dat"), {9});
  std::int64_t istat = kStatusNew, mxphys = 0;
  EXPECT_LT(ICAT00(1, 8, mxphys, 9, "tape.dat", istat, kOrgSequential), 0);
  EXPECT_TRUE(printed(" *** ERROR ***, ICAT00 has detected I/O error:"));
  // The status is new and the file exists, yet no backup copy appears: the refusal comes before
  // the old file is touched.
  EXPECT_FALSE(std::filesystem::exists("tape.dat.bak"));
  std::vector<std::int64_t> rec(8);
  EXPECT_LT(ITPO00(1, rec), 0);
  EXPECT_LT(ITPI00(1, rec), 0);
  EXPECT_EQ(IDAX00(3, 9, 1, rec, 8), -999);
}

}  // namespace
}  // namespace liskavor
