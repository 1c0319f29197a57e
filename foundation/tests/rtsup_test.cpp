/*
 * Runs the runtime support routines against real sockets, pipes, files and heap blocks and checks
 * what arrives there. The system calls take text as one character per 32-bit word, so words() and
 * chars() convert on the way in and out. A dynamic array is known only by its offset from a
 * caller's base address, so allocating, addressing and freeing it must all name the same base. The
 * routines keep state between calls, and the fixture resets it around each test.
 */
#include "foundation/rtsup.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/recio.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

std::vector<std::int32_t> words(std::string_view text) {
  return std::vector<std::int32_t>(text.begin(), text.end());
}

std::string chars(std::span<const std::int32_t> w, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(w[static_cast<std::size_t>(i)]);
  return s;
}

class RtsupTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }
};

TEST_F(RtsupTest, WriteGoesOutInPiecesOfEightyBytes) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);  // keeps write boundaries
  const std::string text(200, 'w');
  EXPECT_EQ(SYSWRITE(sv[0], words(text), 200), 200);
  // A count of zero or less comes back as it was given.
  EXPECT_EQ(SYSWRITE(sv[0], words(text), 0), 0);
  EXPECT_EQ(SYSWRITE(sv[0], words(text), -4), -4);
  EXPECT_EQ(SYSWRITE(sv[0], words("abc"), 4), -1);  // more than the array holds
  ::close(sv[0]);
  std::vector<ssize_t> pieces;
  char buf[256];
  // Ends when recv returns 0, which needs the sending end closed first; with it open the loop
  // would wait for more.
  for (ssize_t n; (n = ::recv(sv[1], buf, sizeof buf, 0)) > 0;) pieces.push_back(n);
  ::close(sv[1]);
  EXPECT_EQ(pieces, (std::vector<ssize_t>{80, 80, 40}));
}

TEST_F(RtsupTest, ReadLineKeepsWhatFollowsTheNewline) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const std::string input = "first line\nsecond\n123456789012345\n" + std::string(200, 'x') + "\nlast";
  // The whole input, 239 bytes, goes into the pipe before anything reads it, so it has to fit the
  // pipe's buffer; a much longer one would block here.
  ASSERT_EQ(::write(p[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(p[1]);

  std::vector<std::int32_t> out(300, 0);
  struct Expect {
    int max;
    std::string line;
  } lines[] = {
      {80, "first line"},
      {80, "second"},
      {10, "1234567890"},  // the rest of the line is dropped
      {300, std::string(200, 'x')},
      {80, "last"},  // end of input ends the line
      {80, ""},
  };
  // Order matters: each call goes on where the one before stopped. After the line cut at 10 the
  // next call returns the x's, so 12345 and its newline were consumed as well.
  for (const Expect& e : lines) {
    const int n = SYSRDLIN(p[0], out, e.max);
    EXPECT_EQ(chars(out, n), e.line);
  }
  SYSCLOSE(p[0]);
}

TEST_F(RtsupTest, SleepDurations) {
  // Zero becomes 1000; negative values and those above 10000 become 10000; values between pass
  // unchanged, as 250 does.
  const std::pair<int, int> cases[] = {{0, 1000}, {60000, 10000}, {-5, 10000}, {250, 250}, {10000, 10000}, {10001, 10000}};
  for (const auto& [ms, expected] : cases) EXPECT_EQ(sysSleepMillis(ms), expected) << ms;
}

TEST_F(RtsupTest, DateTexts) {
  std::vector<std::int32_t> out(30, 0);
  int n = -1;
  char before[32], after[32];
  // The clock may tick during the call, so ctime is taken on both sides and either text is
  // accepted. Only 24 characters count: ctime's newline is left off.
  std::time_t t = std::time(nullptr);
  ctime_r(&t, before);
  SYSDATE(5, out, n);
  t = std::time(nullptr);
  ctime_r(&t, after);
  ASSERT_EQ(n, 24);
  const std::string whole = chars(out, n);
  EXPECT_TRUE(whole == std::string(before, 24) || whole == std::string(after, 24)) << whole;

  SYSDATE(4, out, n);
  EXPECT_EQ(n, 8);
  EXPECT_TRUE(std::regex_match(chars(out, n), std::regex("\\d\\d:\\d\\d:\\d\\d")));
  SYSDATE(3, out, n);
  EXPECT_EQ(n, 15);
  EXPECT_TRUE(std::regex_match(chars(out, n), std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d{4}")))
      << chars(out, n);
  SYSDATE(7, out, n);
  EXPECT_EQ(n, 0);
}

TEST_F(RtsupTest, OpenCreatesOrEmptiesAndCloses) {
  const std::string name = "rtsup_sysopen.bin";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // SYSOPEN. Being longer than "new", it would show behind it if the file were not emptied.
  std::ofstream(name) << "old contents that must go";
  int fd = SYSOPEN(words(name), static_cast<int>(name.size()));
  ASSERT_GE(fd, 0);
  EXPECT_EQ(SYSWRITE(fd, words("new"), 3), 3);
  EXPECT_EQ(SYSCLOSE(fd), 0);
  std::ifstream in(name);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "new");
  // A long name is opened whole, never cut to a shorter one.
  const std::string longName(120, 'n');
  fd = SYSOPEN(words(longName), 120);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(SYSCLOSE(fd), 0);
  EXPECT_TRUE(std::filesystem::exists(longName));
  EXPECT_FALSE(std::filesystem::exists(longName.substr(0, 79)));
  std::filesystem::remove(longName);
  std::filesystem::remove(name);
  // A failed write is reported.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EQ(SYSWRITE(full, words("abc"), 3), -1);
  ::close(full);
}

TEST_F(RtsupTest, MoveWordsThroughAnAllocatedBlock) {
  std::intptr_t addr = 0;
  SYSALLOC(40, addr);
  ASSERT_NE(addr, 0);
  std::vector<std::int32_t> in = {11, 22, 33}, out(3, 0);
  // Positions count from 1, so 2 is the block's second word, index 1. The last argument sets the
  // direction: 1 copies into the block, 0 out of it.
  SYSMOVW(addr, 2, in, 3, 1);
  EXPECT_EQ(reinterpret_cast<std::int32_t*>(addr)[1], 11);
  SYSMOVW(addr, 2, out, 3, 0);
  EXPECT_EQ(out, in);
  EXPECT_EQ(SYSADDR(in.data()), reinterpret_cast<std::intptr_t>(in.data()));
  SYSFREE(addr);
}

// Writes every element of a fresh 8-byte dynamic array (the sanitizer
// catches one outside its block) and frees it through its offset.
void exerciseDyn8(const char* base, std::ptrdiff_t n) {
  DYNOFFSET offset = 0;
  DYNAL8(n, base, offset);
  ASSERT_NE(offset, 0);
  // malloc_usable_size needs an address malloc returned, so the start of the block is looked up;
  // the first element can lie a few bytes behind it.
  const auto block = reinterpret_cast<std::uintptr_t>(DYNLKP(base, offset, false));
  const std::size_t size = malloc_usable_size(reinterpret_cast<void*>(block));
  for (std::ptrdiff_t i = 1; i <= n; ++i) {
    const std::uintptr_t a = dynElementAddress(base, offset, i, 8);
    // With a base at remainder 3 the elements lie at remainder 3 too, a whole number of 8-byte
    // steps from the base.
    EXPECT_EQ(a % 8, reinterpret_cast<std::uintptr_t>(base) % 8);
    EXPECT_GE(a, block);
    EXPECT_LE(a + 8, block + size);
    std::memset(reinterpret_cast<void*>(a), 0x5A, 8);
  }
  DYNFR8(base, offset);
  EXPECT_EQ(offset, 0);
}

TEST_F(RtsupTest, EightByteArraysLieOnTheBaseAlignmentInsideTheirBlock) {
  alignas(8) char onStack[16] = {};
  std::vector<char> onHeap(1 << 20);  // large: mapped apart from small blocks
  for (int shift = 0; shift < 8; ++shift) {
    exerciseDyn8(onStack + shift, 5);
    exerciseDyn8(onHeap.data() + 8 + shift, 3);
  }
  // Shifted arrays were registered and their slots freed again: the
  // registry grew by one step and holds nothing now.
  const auto& shifts = rtsupcom().shifts;
  EXPECT_EQ(shifts.size(), 100u);
  for (const auto& s : shifts) EXPECT_EQ(s.second, 0u);

  DYNOFFSET none = 0;
  DYNAL8(0, onStack, none);
  EXPECT_EQ(none, 0);
}

TEST_F(RtsupTest, FourByteArraysGrowAndShrink) {
  std::int32_t base[1] = {0};
  auto at = [&](DYNOFFSET off, std::ptrdiff_t i) {
    return reinterpret_cast<std::int32_t*>(dynElementAddress(base, off, i, 4));
  };
  DYNOFFSET offset = 0;
  int status = -1;
  DYNRE4(10, base, offset, status);  // allocates
  ASSERT_EQ(status, 0);
  ASSERT_NE(offset, 0);
  for (int i = 1; i <= 10; ++i) *at(offset, i) = i * i;
  DYNRE4(100000, base, offset, status);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(*at(offset, i), i * i);
  *at(offset, 100000) = 1;
  // A count of 0 frees the array and sets the offset back to 0, the value that means no array.
  DYNRE4(0, base, offset, status);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(status, 0);

  DYNAL4(4, base, offset);
  ASSERT_NE(offset, 0);
  *at(offset, 4) = 4;
  DYNFR4(base, offset);
  EXPECT_EQ(offset, 0);

  char bytes[3];
  DYNALB(7, bytes + 1, offset);
  ASSERT_NE(offset, 0);
  reinterpret_cast<char*>(dynElementAddress(bytes + 1, offset, 7, 1))[0] = 'z';
  DYNFRB(bytes + 1, offset);
  EXPECT_EQ(offset, 0);
  EXPECT_TRUE(DYNALN(8, 16));
  EXPECT_FALSE(DYNALN(8, 12));
}

TEST_F(RtsupTest, MachineConstants) {
  EXPECT_EQ(RMCONS(1), std::nextafter(FLT_MIN, 1.0f));
  EXPECT_EQ(RMCONS(2), 1.7014118e38f);
  EXPECT_EQ(RMCONS(3), FLT_EPSILON / 2);
  EXPECT_EQ(RMCONS(4), FLT_EPSILON);
  EXPECT_NEAR(RMCONS(5), 0.30103, 1e-6);
  EXPECT_EQ(RMCONS(6), 0.0f);
}

TEST_F(RtsupTest, IntegerTexts) {
  // Centring puts the odd blank on the right: 12 in width 5 has three to spare, one in front and
  // two behind. The count returned is the width, except for left-justified numbers, where it is
  // the length of sign and digits. A number too long fills the width with stars.
  struct Case {
    int value;
    const char* just;
    int width;
    std::string text;  // 8 characters
    int nchar;
  } cases[] = {
      {123, "C", 8, "  123   ", 8},
      {12, "Centre", 5, " 12     ", 5},
      {123, "R", 6, "   123  ", 6},
      {123, "Z", 6, "000123  ", 6},
      {-12, "Z", 6, "-00012  ", 6},
      {-12, "L", 6, "-12     ", 3},
      {7, "", 6, "7       ", 1},
      {1234567, "R", 4, "****    ", 4},
  };
  for (const Case& c : cases) {
    std::string text(8, '#');
    int nchar = -1;
    ITOTXT(c.value, c.just, FText(text.data(), text.size()), c.width, nchar);
    EXPECT_EQ(text, c.text) << c.value << " " << c.just << " " << c.width;
    EXPECT_EQ(nchar, c.nchar) << c.value << " " << c.just << " " << c.width;
  }
}

TEST_F(RtsupTest, NumberTexts) {
  // Values out of range are held at 2147483647 on either side of zero, and fractions are cut
  // toward zero: -2.5 gives -2. Blank text is 0 without an error, unlike "abc".
  struct Case {
    std::string_view text;
    int integer;
    int status;
  } cases[] = {
      {"3000000000", 2147483647, kTxtOutOfRange},
      {"-3000000000", -2147483647, kTxtOutOfRange},
      {"2147483647", 2147483647, 0},
      {"2.5", 2, kTxtNotWhole},
      {"-2.5", -2, kTxtNotWhole},
      {"  42   ", 42, 0},
      {"1.5D2", 150, 0},
      {"1E3", 1000, 0},
      {"-.5e1", -5, 0},
      {"abc", 0, kTxtNoDigits},
      {"", 0, 0},
      {"     ", 0, 0},
  };
  for (const Case& c : cases) {
    int status = -99;
    EXPECT_EQ(TXTOIN(c.text, status), c.integer) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
  int status = 0;
  EXPECT_EQ(TXTOIN("12x", status), 0);
  EXPECT_GT(status, 0);  // the facility's conversion error
  // The status is still positive from the call above, so the 0 below shows that success clears it.
  EXPECT_DOUBLE_EQ(TXTORL("1.25E-2", status), 0.0125);
  EXPECT_EQ(status, 0);
}

TEST_F(RtsupTest, AppendToAText) {
  // N blanks go between the last nonblank character and the added text, a negative N counting as
  // 0, and what passes the end is cut. "ABC  " with N 1 leaves only column 5, room for D.
  struct Case {
    std::string text;
    int n;
    std::string_view add;
    std::string expected;
  } cases[] = {
      {"ABC  ", 1, "DEF", "ABC D"},
      {"ABC  ", 0, "DEF", "ABCDE"},
      {"AB   ", -3, "XY", "ABXY "},
      {"     ", 0, "Q", "Q    "},
      {"ABC  ", 2, "DEF", "ABC  "},  // nothing of ADD fits
      {"ABC  ", 0, "", "ABC  "},
  };
  for (Case c : cases) {
    APPTXT(FText(c.text.data(), c.text.size()), c.n, c.add);
    EXPECT_EQ(c.text, c.expected) << c.add << " " << c.n;
  }
}

TEST_F(RtsupTest, WildcardsOnBlankPaddedTexts) {
  EXPECT_TRUE(LXWILD("PRINT DESTIN    ", 16, "PRINT*  ", 8));
  EXPECT_FALSE(LXWILD("print destin", 12, "PRINT*", 6));  // exact: case counts
  EXPECT_TRUE(LXWILD("ABC", 3, "A&C", 3));
  EXPECT_TRUE(LXWILD("ABCD", 2, "AB*", 2));  // only the counted characters
  EXPECT_FALSE(LXWILD("ABC", -1, "A", 1));
  int status = -1;
  // Unlike LXWILD above, LXWILS matches lower case against upper.
  LXWILS("print destin", "PRI*", 0, status);
  EXPECT_EQ(status, kLxWildMatch);
  LXWILS("print", "PRX*", 0, status);
  EXPECT_EQ(status, kLxWildNoMatch);
  int n = 5;
  ENZERO(n);
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace liskavor
