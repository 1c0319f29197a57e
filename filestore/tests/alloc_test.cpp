#include "filestore/alacct.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "md_fixture.h"

namespace liskavor {
namespace {

class Accounts : public MdTest {
 protected:
  static std::int64_t cd(std::int64_t position) { return ICDR00(kAccountArray, position); }
  // Header word k (1 IASTAT .. 8 IPRFI) of file f.
  static std::int64_t head(std::int64_t f, std::int64_t k) { return cd(10 * f + k); }
  struct Top {
    std::int64_t s, e;
    bool operator==(const Top&) const = default;
  };
  static Top top(std::int64_t f) { return {head(f, 3), head(f, 4)}; }
  // The free-area entries of file f, in chain order, empty ones left out.
  static std::vector<Top> table(std::int64_t f) {
    std::vector<Top> out;
    for (std::int64_t b = head(f, 8); b > 0; b = cd(b))
      for (std::int64_t i = 1; i <= cd(b + 1); ++i)
        if (cd(b + 2 * i) > 0) out.push_back({cd(b + 2 * i), cd(b + 2 * i + 1)});
    return out;
  }
  // Starts with MD-files that get an account from the start-up (their
  // granule is 1: the start-up keeps MNWS 1 as their block size).
  static void startWithStartUpAccounts(std::int64_t files = 1) {
    quiet();
    std::vector<std::int64_t> mnws(static_cast<std::size_t>(files), 1), mmdfu(static_cast<std::size_t>(files), 12);
    for (std::size_t i = 0; i < mmdfu.size(); ++i) mmdfu[i] = 12 + static_cast<std::int64_t>(i);
    const std::array<std::int64_t, 2> mcdfu{10, 11};
    std::int64_t nsf = 0, nwr = 1024;
    OPEN00(30, files, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
    ASSERT_EQ(kaplState().ctrl.IERR, 0);
  }
  // Opens `files` new MD-files with accounts: a fresh account each, IPL1 =
  // IPLU = 1025, granule 1024.
  static void startWithAccount(std::int64_t files = 1) {
    start(files);
    for (std::int64_t f = 1; f <= files; ++f)
      ASSERT_EQ(open(f, freshPath("acct" + std::to_string(f) + ".md"), "NEW", 12), "EMPTY");
    ASSERT_EQ(NWSI02(1), 1024);
  }
};

TEST_F(Accounts, StartUpAccountLayout) {
  startWithStartUpAccounts();
  // Positions 1 to 10; the header of file 1; the CD-array pointers.
  std::vector<std::int64_t> first(10);
  std::int64_t ip = 1;
  NCDR01(kAccountArray, ip, 10, first);
  EXPECT_EQ(first, (std::vector<std::int64_t>{1024, 1021, 0, 0, 0, 0, 0, 0, 0, 21}));
  std::vector<std::int64_t> header(10);
  ip = 11;
  NCDR01(kAccountArray, ip, 10, header);
  EXPECT_EQ(header, (std::vector<std::int64_t>{1, 0, 0, 0, 1025, 137438952961, 1025, 1022, 0, 0}));
  for (std::int64_t p = 21; p <= 50; ++p) EXPECT_EQ(cd(p), p == 30 ? 2043 : 1) << p;
  for (std::int64_t p : {1022, 1500, 2042}) EXPECT_EQ(cd(p), 0);
  // The start-up control information of the scratch MD-file: "SCRATCH",
  // "ALLOCATE" with the header, "IEND".
  std::array<std::int32_t, 40> v{};
  ip = 1;
  mdReadValues(1, ip, 40, v);
  EXPECT_EQ(v[0], 2051);
  EXPECT_EQ(chars(v[1]) + chars(v[2]), "SCRATCH ");
  EXPECT_EQ(v[3], 6);
  EXPECT_EQ(chars(v[10]) + chars(v[11]), "ALLOCATE");
  EXPECT_EQ(v[12], 21);
  EXPECT_EQ(v[13], 1);         // IASTAT, low half
  EXPECT_EQ(v[13 + 2 * 7], 1022);  // IPRFI, low half
  EXPECT_EQ(chars(v[34]), "IEND");
}

TEST_F(Accounts, FirstFitAllocationAndMergingRelease) {
  startWithAccount();
  std::int64_t f = 1;
  // G 1024: 100 values take one granule from word 1025 on.
  EXPECT_EQ(IAMS03(f, 100), 2049);
  EXPECT_EQ(head(1, 5), 2049);
  EXPECT_EQ(IAMS03(f, 100), 4097);
  EXPECT_EQ(IAMI03(f, 2000), 3073);  // two granules, words 3073 .. 5120
  EXPECT_EQ(IAMI03(f, 1), 5121);
  EXPECT_EQ(IAMI03(f, 1), 6145);
  EXPECT_EQ(head(1, 5), 7169);
  // Releasing the last area lowers the end pointer.
  REMI03(1, 6145, 1);
  EXPECT_EQ(head(1, 5), 6145);
  EXPECT_EQ(top(1), (Top{0, 0}));
  // [1025, 2049) becomes the top free area; [3073, 5121) replaces it there
  // and sends the first to the table.
  REMS03(1, 2049, 100);
  EXPECT_EQ(top(1), (Top{1025, 2049}));
  REMI03(1, 3073, 2000);
  EXPECT_EQ(top(1), (Top{3073, 5121}));
  EXPECT_EQ(table(1), (std::vector<Top>{{1025, 2049}}));
  // [2049, 3073) lies between the two: it merges with both.
  REMS03(1, 4097, 100);
  EXPECT_EQ(ierr(), 0);
  EXPECT_EQ(top(1), (Top{1025, 5121}));
  EXPECT_TRUE(table(1).empty());
  // A second release of the same area is refused with a warning.
  kaplState().ctrl.IPSWAL = 0;
  REMS03(1, 4097, 100);
  EXPECT_EQ(ierr(), 1);
  EXPECT_TRUE(printed("     Attempt to release area that was not allocated."));
  EXPECT_EQ(top(1), (Top{1025, 5121}));
  // The next request is served first fit from the bottom of the top area.
  EXPECT_EQ(IAMI03(f, 1), 1025);
  EXPECT_EQ(top(1), (Top{2049, 5121}));
  // Releasing the area at the end while the top area reaches it gives
  // both back to the end.
  REMI03(1, 5121, 1);
  EXPECT_EQ(head(1, 5), 2049);
  EXPECT_EQ(top(1), (Top{0, 0}));
}

TEST_F(Accounts, ReleaseMergesWithTableEntriesAboveAndBelow) {
  startWithAccount();
  std::int64_t f = 1;
  std::vector<std::int64_t> p;
  for (int i = 0; i < 6; ++i) p.push_back(IAMI03(f, 1024));  // words 1025, 2049, ... 6145
  // Free areas at [1025,2049) and [3073,4097) in the table, [5121,6145) on top.
  REMI03(1, p[0], 1024);
  REMI03(1, p[2], 1024);
  REMI03(1, p[4], 1024);
  EXPECT_EQ(top(1), (Top{5121, 6145}));
  EXPECT_EQ(table(1), (std::vector<Top>{{1025, 2049}, {3073, 4097}}));
  // [2049, 3073) touches an entry below and one above.
  REMI03(1, p[1], 1024);
  EXPECT_EQ(table(1), (std::vector<Top>{{1025, 4097}}));
  // [4097, 5121) joins that entry and the top area.
  REMI03(1, p[3], 1024);
  EXPECT_EQ(top(1), (Top{1025, 6145}));
  EXPECT_TRUE(table(1).empty());
}

TEST_F(Accounts, TableGrowsIntoASecondBlock) {
  startWithAccount();
  std::int64_t f = 1;
  std::vector<std::int64_t> p;
  for (int i = 0; i < 1024; ++i) p.push_back(IAMI03(f, 1));
  // Every second area back: the highest is the top area, 510 go to the
  // table, whose first block holds 509 entries.
  for (int i = 0; i < 1022; i += 2) REMI03(1, p[static_cast<std::size_t>(i)], 1);
  ASSERT_EQ(ierr(), 0);
  const std::int64_t firstBlock = head(1, 8);
  EXPECT_EQ(cd(firstBlock + 1), 509);
  const std::int64_t second = cd(firstBlock);
  EXPECT_GT(second, firstBlock);
  EXPECT_EQ(cd(second + 1), 1);
  EXPECT_EQ(table(1).size(), 510u);
}

TEST_F(Accounts, RequestInAFreeAreaThatStraddlesTheFloor) {
  startWithAccount();
  std::int64_t f = 1;
  const std::int64_t a = IAMI03(f, 4096);  // words 1025 .. 5120
  EXPECT_EQ(a, 1025);
  EXPECT_EQ(IAMI03(f, 1), 5121);
  REMI03(1, a, 4096);
  EXPECT_EQ(top(1), (Top{1025, 5121}));
  // Raise the floor IPLU into the free area: the request comes from its top.
  std::int64_t ip = 10 + 7;
  NCDW01(kAccountArray, ip, 1, std::vector<std::int64_t>{3073});
  EXPECT_EQ(IAMI03(f, 1024), 4097);
  EXPECT_EQ(top(1), (Top{1025, 4097}));
  // A request that fits only below the floor goes to the end instead.
  EXPECT_EQ(IAMI03(f, 3072), 6145);
}

TEST_F(Accounts, NegativeFileNumberMovesToAFileOfTheSameKind) {
  startWithAccount(2);
  auto setLimit = [](std::int64_t file, std::int64_t ipl2) {
    std::int64_t ip = 10 * file + 6;
    NCDW01(kAccountArray, ip, 1, std::vector<std::int64_t>{ipl2});
  };
  // File 1 beyond 80 % of its limit: the request goes to file 2.
  setLimit(1, 2100);
  std::int64_t f = -1;
  EXPECT_EQ(IAMI03(f, 1024), 1025);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(ierr(), 0);
  EXPECT_EQ(head(2, 5), 2049);
  // File 2 full as well: the warning comes once, and file 1 is used up to
  // its full limit.
  setLimit(2, 1500);
  kaplState().ctrl.IPSWAL = 0;
  f = -1;
  EXPECT_EQ(IAMI03(f, 1024), 1025);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(ierr(), 3);
  EXPECT_TRUE(printed("     Remaining space in MD-file   -1 is small."));
  // No room left at all.
  f = 1;
  EXPECT_EQ(IAMI03(f, 1024), 0);
  EXPECT_EQ(ierr(), -3);
  EXPECT_TRUE(printedContaining("Allocation not possible or space not available in file"));
}

TEST_F(Accounts, OpenStatusesGiveTheirAccounts) {
  start(2);
  const std::string path = freshPath("acct.md");
  // "NEW" with a positive unit: state 2, ISAV at the header's value pointer.
  EXPECT_EQ(open(1, path, "NEW", 12), "EMPTY");
  EXPECT_EQ(head(1, 1), 2);
  const std::int64_t isav = head(1, 2);
  EXPECT_GT(isav, 0);
  std::int64_t f = 1;
  EXPECT_EQ(IAMD03(f, 10), 1025);
  MACL02(1);
  // "READ": state 3, no block, every allocation refused.
  EXPECT_EQ(open(1, path, "READ", 12), "READ");
  EXPECT_EQ(head(1, 1), 3);
  EXPECT_EQ(head(1, 8), 0);
  EXPECT_EQ(head(1, 5), 2049);  // the saved end pointer
  f = 1;
  EXPECT_EQ(IAMD03(f, 10), 0);
  EXPECT_EQ(ierr(), -319);
  EXPECT_TRUE(printed("     File is protected against writing. IFILE=    1"));
  kaplState().ctrl.IERR = 0;
  MACL02(1);
  // An unknown status keyword.
  std::int64_t mx = 100, p = 1;
  ALMD03(2, 1024, 12, mx, "EXTEND", p);
  EXPECT_EQ(ierr(), -2);
  EXPECT_TRUE(printed("     UNKNOWN FILE STATUS KEYWORD:EXTEND"));
  kaplState().ctrl.IERR = 0;
  // Granule queries.
  EXPECT_EQ(NWSI02(2), 0);  // not open
  NWSI02(0);
  EXPECT_EQ(ierr(), -1);
  EXPECT_TRUE(printed("      IFILE=    0"));
  kaplState().ctrl.IERR = 0;
  // REMD03 on a file that is not open only warns.
  REMD03(2, 1, 1);
  EXPECT_EQ(ierr(), 0);
  EXPECT_TRUE(printed("     Attempt to release area on file that was not open."));
}

TEST_F(Accounts, DamagedAccountInAFileIsNotUsed) {
  start(1);
  const std::string path = freshPath("damaged.md");
  ASSERT_EQ(open(1, path, "NEW", 12), "EMPTY");
  const std::int64_t isav = head(1, 2);
  MACL02(1);
  // The top free area's start (header word 3, two values at ISAV + 4) far
  // above the end pointer, and ISAV itself pointing far into the file.
  std::vector<std::int32_t> v = diskValues(path);
  v[static_cast<std::size_t>(isav - 1 + 4)] = 0x7fffffff;
  v[static_cast<std::size_t>(isav - 1 + 5)] = 0x7fffffff;
  v[static_cast<std::size_t>(isav - 1 + 2)] = 0x40000000;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(4 * v.size()));
  }
  const auto size = std::filesystem::file_size(path);
  kaplState().ctrl.IPSWAL = 0;
  EXPECT_EQ(open(1, path, "OLD", 12), "EMPTY");
  EXPECT_TRUE(printedContaining("IS DAMAGED AND NOT USED."));
  EXPECT_EQ(head(1, 1), 0);
  std::int64_t f = 1;
  EXPECT_EQ(IAMI03(f, 10), 0);
  EXPECT_EQ(ierr(), -3);
  kaplState().ctrl.IERR = 0;
  MACL02(1);
  EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST_F(Accounts, IntegerRequestsOnFilesOfFourByteIntegers) {
  startWithAccount();
  // Values per word 1 while NSPI is 2: integers are 4-byte values.
  entryWord(1, 13) = 1001;
  std::int64_t f = 1;
  EXPECT_EQ(IAMI03(f, 100), 2049);
  REMI03(1, 2049, 100);
  EXPECT_EQ(ierr(), 0);
  EXPECT_EQ(head(1, 5), 1025);
}

}  // namespace
}  // namespace liskavor
