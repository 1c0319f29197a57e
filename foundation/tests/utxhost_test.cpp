/*
 * Compares host and date routines with values the tests work out again for themselves from the
 * kernel's hostname file, the interface addresses and the local clock, or with fixed cases. Inputs
 * for the key lookups go in through uxSetIdentLines, and results come back in fixed-length fields
 * passed as spans, so cutting and filling are checked along with the values. The identity lines
 * and the installation text outlive a single call, which is why process state is reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/utxlib.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

class UtxHostTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }
};

// One lookup and its outcome. slots needs at least nmax entries, because the loop indexes it once
// per field; slots beyond nfound are expected to hold ",".
struct IdentCase {
  const char* what;
  std::vector<std::string_view> table;
  std::string_view option;
  std::string_view key;
  int nmax;
  std::vector<std::string> slots;  // trimmed
  int nfound;
};

// In the first case the indented line continues the MSIZE entry, so its three words fill slots 1
// to 3, slot 4 becomes "," and nfound is 3. The unindented OTHER line ends the entry.
TEST_F(UtxHostTest, IdentLookupByOption) {
  const IdentCase cases[] = {
      {"GET follows continuation lines",
       {"MSIZE 8000000 HOST1=9000000", "   HOST2=100", "OTHER 1"},
       "GET", "MSIZE", 4, {"8000000", "HOST1=9000000", "HOST2=100", ","}, 3},
      {"GET stops at the next key line",
       {"MSIZE 1 2", "OTHER 3"}, "GET", "MSIZE", 3, {"1", "2", ","}, 2},
      {"GET needs the whole key", {"MSIZEX 1", "MSIZE 2"}, "GET", "MSIZE", 1, {"2"}, 1},
      {"GET of an absent key", {"MSIZE 1"}, "GET", "INSTALLATION", 2, {",", ","}, 0},
      {"IDENTS matches prefixes", {"MODULE-A x", "MODEL y", "XMOD z"}, "IDENTS", "MOD", 3,
       {"MODULE-A", "MODEL", ","}, 2},
      {"IDENTS stops at NMAX", {"MODULE-A x", "MODEL y"}, "IDENTS", "MOD", 1, {"MODULE-A"}, 1},
      {"GET-TAIL with a blank after the colon", {"KEY: some text"}, "GET-TAIL", "KEY", 1,
       {" some text"}, 1},
      {"GET-TAIL of a word", {"KEY:word more"}, "GET-TAIL", "KEY", 2, {"word", ","}, 1},
      {"GET-TAIL needs the colon", {"KEY word"}, "GET-TAIL", "KEY", 1, {","}, 0},
  };
  for (const IdentCase& c : cases) {
    uxSetIdentLines(c.table);
    std::vector<FixedText<20>> fields(static_cast<std::size_t>(c.nmax));
    std::vector<FText> slots;
    for (auto& f : fields) {
      // Filled beforehand so that a slot the lookup skips shows up as a mismatch; an unused slot
      // must be overwritten with ",".
      f = "garbage";
      // The span points into the field's own storage, so fields must not grow or move until the
      // results are read.
      slots.push_back(f.span());
    }
    // No case expects -1, so a lookup that never sets the count fails.
    int nfound = -1;
    UXIDNT(c.option, c.key, slots, c.nmax, nfound);
    EXPECT_EQ(nfound, c.nfound) << c.what;
    for (std::size_t j = 0; j < fields.size(); ++j) {
      // A leading blank of a GET-TAIL value is part of it.
      EXPECT_EQ(std::string(ftTrimmed(fields[j].view())), c.slots[j]) << c.what << " slot " << j + 1;
    }
  }
}

TEST_F(UtxHostTest, InstallationWithEmptyTableIsCommaBlankComputerName) {
  char host[256] = {};
  std::ifstream("/proc/sys/kernel/hostname") >> host;
  FixedText<50> inst, proc, os;
  int hostno = 0;
  // Starts as the opposite of the expected answer, which proves that the call writes it.
  bool upper = true;
  UXINST(inst.span(), proc.span(), os.span(), hostno, upper);
  // With no INSTALLATION line the text part is ",", so a host called node1 gives ", node1", cut to
  // the field's 50 characters.
  EXPECT_EQ(inst.str(), (", " + std::string(host)).substr(0, 50));
  EXPECT_FALSE(upper);
  EXPECT_GT(hostno, 0);
  EXPECT_FALSE(proc.blank());
  EXPECT_NE(os.str().find("Linux"), std::string::npos);

  // Kept for the process: a table filled later changes nothing.
  const std::string_view lines[] = {"INSTALLATION Site-A", "LETTER-CASE UPPER"};
  uxSetIdentLines(lines);
  FixedText<50> again;
  UXINST(again.span(), proc.span(), os.span(), hostno, upper);
  EXPECT_EQ(again, inst);
  EXPECT_FALSE(upper);
  // The letter case alone is asked anew.
  EXPECT_TRUE(UXLCAS());
}

TEST_F(UtxHostTest, InstallationTextAndLetterCaseFromTheTable) {
  const std::string_view lines[] = {"INSTALLATION Site-A extra", "LETTER-CASE upper"};
  uxSetIdentLines(lines);
  FixedText<80> computer;
  UXCOMP(computer.span());
  FixedText<12> inst;  // shorter than the text: its leading characters
  FixedText<50> proc, os;
  int hostno = 0;
  bool upper = true;
  UXINST(inst.span(), proc.span(), os.span(), hostno, upper);
  // Only the first word of the entry is used: with a computer named node1 the text is "Site-A
  // node1", exactly 12 characters, and a longer name loses its end.
  EXPECT_EQ(inst.str(), ("Site-A " + computer.str()).substr(0, 12));
  EXPECT_FALSE(upper);  // "upper" in lower case is not UPPER
}

TEST_F(UtxHostTest, HostNumberFoldsAnInterfaceAddressElseToday) {
  // Holds every acceptable number, since the test does not assume which interface is picked.
  std::set<int> expected;
  namespace fs = std::filesystem;
  // With an error code, a directory that cannot be opened gives an empty loop instead of an
  // exception, leaving only the date number.
  std::error_code ec;
  for (const auto& dev : fs::directory_iterator("/sys/class/net", ec)) {
    std::ifstream in(dev.path() / "address");
    std::string mac;
    in >> mac;
    unsigned b[6];
    if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
      continue;
    // The mask clears the top bit so the sum fits a positive int. Address 00:11:22:33:44:55 gives
    // hex 33225544; the first two bytes play no part.
    expected.insert(static_cast<int>(((b[3] & 127) << 24) + (b[2] << 16) + (b[5] << 8) + b[4]));
  }
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The date as one number: 15 February 2011 is 20110215.
  expected.insert((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday);
  int n = 0;
  UXHOST(n);
  EXPECT_TRUE(expected.count(n)) << n;
}

TEST_F(UtxHostTest, UserAndComputerNamesAreCut) {
  FixedText<80> user;
  UXUSER(user.span());
  EXPECT_LE(user.trimmed().size(), 20u);
  char host[256] = {};
  std::ifstream("/proc/sys/kernel/hostname") >> host;
  FixedText<3> shortHost;
  UXCOMP(shortHost.span());
  EXPECT_EQ(shortHost.str(), ftTrimmed(std::string(host).substr(0, 3)));
  // Goes in as the number of characters wanted and comes back as the number available: a
  // five-letter name gives 2, a one-letter name 1.
  int count = 2;
  FixedText<10> chars;
  UXCCMP(chars.span(), count);
  EXPECT_EQ(count, std::min<int>(2, static_cast<int>(std::string(host).size())));
}

// Six digits are read as year, month, day, so "150211" is 11 February 2015. Source and expected
// text are compared over the whole target, so expected must be targetLength long.
TEST_F(UtxHostTest, DateFormConversions) {
  struct Case {
    std::string_view source;
    std::size_t targetLength;
    std::string_view expected;  // '.' marks a target character left alone
  } cases[] = {
      {"20110215", 11, "15-FEB-2011"},
      {"20110215", 14, "15-FEB-2011..."},
      {"20110215", 10, ".........."},  // too short: untouched
      {"15-FEB-2011", 8, "20110215"},
      {" 5-DEC-2011", 8, "20111205"},  // blank day digit
      {"150211", 9, "11-FEB-15"},
      {"150211", 8, "........"},
      {"11-FEB-15", 6, "150211"},
      {"20111315", 11, "..........."},  // no month 13
      {"2011021", 11, "..........."},   // seven characters: no form
      {"20110215 trailing", 11, "15-FEB-2011"},
  };
  for (const Case& c : cases) {
    std::string target(c.targetLength, '.');
    UXDFMT(c.source, FText(target.data(), target.size()));
    EXPECT_EQ(target, c.expected) << c.source;
  }
}

TEST_F(UtxHostTest, TodayAsTexts) {
  FixedText<12> date;
  UXDATE(date.span());
  EXPECT_TRUE(std::regex_match(date.str(), std::regex("[0-3][0-9]-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-20[0-9][0-9]")))
      << date.str();
  // One character short of the eleven a date needs: the field is blanked, whereas UXDFMT leaves a
  // short target as it was.
  FixedText<10> shortDate("xxxxxxxxxx");
  UXDATE(shortDate.span());
  EXPECT_TRUE(shortDate.blank());
  FixedText<9> time;
  UXTIME(time.span());
  EXPECT_TRUE(std::regex_match(time.str(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << time.str();
  FixedText<8> digits;
  UXDTIM(digits.span());
  char expected[16];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(expected, sizeof expected, "%Y%m%d", &tm);
  EXPECT_EQ(digits.str(), expected);
}

}  // namespace
}  // namespace liskavor
