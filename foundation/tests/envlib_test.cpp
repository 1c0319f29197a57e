// The program environment: dates and day numbers, the key/value store,
// program parameters, the scratch-name prefix, block letters, the banner's
// layouts and the message log with its ".bak".
#include "foundation/envlib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), an independent route to the Julian day number.
long daysFromCivil(long y, unsigned m, unsigned d) {
  // The year is counted from 1 March, so January and February belong to the year before and a leap
  // day is the last day of its year: 2000-02-29 is worked out with y = 1999.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is shifted by 399 first to get the floor;
  // otherwise year -1 would fall into era 0 and yoe would wrap as an unsigned value.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March, from 0. The -3 wraps in unsigned arithmetic, but the sum comes out right:
  // March gives 0 and day 0, April gives 1 and (153 + 2) / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years of 146097 days, and the constant moves the origin from 0000-03-01 to
  // 1970-01-01. For that date era 4 gives 584388 and doe is 135080, which add up to 719468, so the
  // result is 0.
  return era * 146097 + static_cast<long>(doe) - 719468;
}
// Added to a day count from daysFromCivil this gives the Julian day number: 2000-01-01 is day
// 10957, and 2440588 + 10957 = 2451545.
constexpr long kJulianDayOf1970 = 2440588;

// The inverse of daysFromCivil, with the date handed back through the references. It lets the
// two-century loop step by plain day numbers and get a calendar date for each.
void civilFromDays(long z, long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters only on the final day of
  // an era: 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March = 0, so 0 to 9 are March to December and 10 and 11 are January and
  // February, whose calendar year the next statement raises by one.
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// A file that is missing and a file that is empty both give an empty vector, so callers check the
// size before they index into it or look for the file separately.
std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Column (from 1) of the first non-blank character of a line, 0 for none.
int firstColumn(const std::string& line) {
  // Only blanks are skipped; a tab or a carriage-control digit counts as the first character. An
  // empty line gives 0, the same as a blank one.
  const std::size_t p = line.find_first_not_of(' ');
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Fixture for the tests of process-wide state. It resets that state before and after each test, so
// stored keys, cached answers and names do not leak from one test into the next.
class EnvlibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    // An exit inside the tested code then arrives as a ProcessExit exception, which a test can
    // catch, instead of ending the whole test program.
    setExitHook(throwProcessExit);
  }
  void TearDown() override {
    resetProcessState();
  }

  // The banner page written on a file unit, one string per line.
  std::vector<std::string> bannerOnFile(std::string_view option, std::string_view subtitle,
                                        std::string_view remark = "") {
    const fs::path file = fs::current_path() / "banner.txt";
    // Removed beforehand so that the New opening does not meet an earlier page and the lines read
    // back come from this call alone.
    fs::remove(file);
    RioOpenSpec opening;
    // The path text is a named local that outlives the opening, so it stays valid even if the
    // specification only refers to it.
    const std::string name = file.string();
    opening.file = name;
    opening.status = RioStatus::New;
    int ios = 0;
    rioOpen(41, opening, ios);
    // This has to be EXPECT: the ASSERT macros return without a value and cannot be used in a
    // function that returns the lines.
    EXPECT_EQ(ios, 0);
    ENBANR(41, "LISKAVOR", subtitle, "6.3-01", "", remark, "23-Mar-2011", option);
    // Closed before the file is read, since lines still held by the unit would be missing from the
    // page.
    rioClose(41, RioDisposition::Keep, ios);
    auto lines = readLines(file);
    fs::remove(file);
    return lines;
  }
};

TEST_F(EnvlibTest, DayNumbersAreJulianDayNumbersOverTwoCenturies) {
  // Every date from 1900-03-01 to 2100-02-28, in both written forms.
  const long first = daysFromCivil(1900, 3, 1);
  // Between these two dates every fourth year is a leap year, because 2000 is one; the exceptions
  // 1900 and 2100 lie just outside the range.
  const long last = daysFromCivil(2100, 2, 28);
  int mismatches = 0;
  // The mixed spelling of the months also checks that upper, lower and mixed case are all
  // accepted.
  static constexpr const char* kMonthNames[] = {"Jan", "feb", "MAR", "Apr", "may", "JUN",
                                                "Jul", "aug", "SEP", "oct", "Nov", "DEC"};
  for (long z = first; z <= last; ++z) {
    long y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(z, y, m, d);
    const long expected = z + kJulianDayOf1970;
    char shortForm[16];
    char longForm[16];
    std::snprintf(shortForm, sizeof shortForm, "%04ld%02u%02u", y, m, d);
    std::snprintf(longForm, sizeof longForm, "%02u-%s-%04ld", d, kMonthNames[m - 1], y);
    // The JULIAN option answers through the integer; the second date is passed only to fill the
    // argument list.
    FixedText<11> unused;
    int a = 0, b = 0;
    ENDATE("JULIAN", shortForm, unused.span(), a);
    ENDATE("julian", longForm, unused.span(), b);
    if (a != expected || b != expected) {
      // Only the first four wrong dates are reported one by one; the total is checked after the
      // loop, so a systematic error does not flood the output.
      if (++mismatches < 5) ADD_FAILURE() << shortForm << ": " << a << " " << b << " expected " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // A public anchor: 1 January 2000 is Julian day 2451545.
  FixedText<11> unused;
  int jd = 0;
  // This check uses neither of the calendar helpers above, so an error shared by them and the
  // expected values would still show.
  ENDATE("JULIAN", "01-JAN-2000", unused.span(), jd);
  EXPECT_EQ(jd, 2451545);
}

TEST_F(EnvlibTest, DateTexts) {
  // One call of ENDATE. The width is the length of the second date's field, which is input for DIF
  // and output for LONG and SHORT.
  struct Case {
    const char* option;
    const char* date1;
    const char* date2in;
    int width;
    int result;
    const char* date2out;  // nullptr: unchanged
  };
  // The meaning of the result depends on the option: FORMAT tells the written form, DIF gives the
  // first date minus the second in days, and LONG and SHORT give 0 on success. A -1 is therefore
  // an error in most rows but a true difference of one day in the second DIF row.
  const Case cases[] = {
      {"FORMAT", "15-feb-2011", "", 11, 2, nullptr},
      {"FORMAT", "20110215", "", 11, 1, nullptr},
      {"LONG", "20110215", "", 11, 0, "15-FEB-2011"},
      {"LONG", "20110215", "", 12, 0, "15-FEB-2011 "},
      {"LONG", "20110215", "", 10, -1, nullptr},
      {"SHORT", "15-Feb-2011", "", 8, 0, "20110215"},
      {"SHORT", "15-Feb-2011", "", 7, -1, nullptr},
      {"LONG", "201102150", "", 11, -1, nullptr},      // 9 characters
      {"DIF", "01-MAR-2000", "20000229", 11, 1, nullptr},
      {"DIF", "20000229", "01-MAR-2000", 11, -1, nullptr},
      {"dif", "20110101", "20101231 23:59", 14, 1, nullptr},
      {"JULIAN", " 6-APR-2011 11:43", "", 11, 2455658, nullptr},  // time and blank day digit
      {"JULIAN", "20111301", "", 11, -1, nullptr},     // month 13
      {"JULIAN", "20110132", "", 11, -1, nullptr},     // day 32
      {"JULIAN", "15-XYZ-2011", "", 11, -1, nullptr},
      {"JULIAN", "2011021A", "", 11, -1, nullptr},
      {"WEEKDAY", "20110215", "", 11, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.date1);
    // The field is blank-padded to its full width before the call, and the input is clipped to it,
    // so replace never makes the string longer than the case asks for.
    std::string date2(static_cast<std::size_t>(c.width), ' ');
    const std::size_t given = std::min(date2.size(), std::strlen(c.date2in));
    date2.replace(0, given, c.date2in, given);
    const std::string before = date2;
    // A value no case expects, so a call that forgets to set the result fails.
    int result = 12345;
    ENDATE(c.option, c.date1, FText(date2.data(), date2.size()), result);
    EXPECT_EQ(result, c.result);
    // The whole field is compared, padding included: at width 12 the long form must end in a
    // blank, and after an error the field must be exactly as it was.
    EXPECT_EQ(date2, c.date2out ? std::string(c.date2out) : before);
  }
}

TEST_F(EnvlibTest, KeyValueStore) {
  // Filled beforehand to show that GET of an unknown key blanks the field and does not just leave
  // it alone.
  FixedText<90> value("leftover");
  ENKVST("GET", "OUTNAME", value.span());
  EXPECT_TRUE(value.blank());

  FixedText<90> put("first.log");
  ENKVST("PUT", "OUTNAME", put.span());
  put = "second.log";
  // Trailing blanks are not part of a key, so this replaces the first value and adds no second
  // entry.
  ENKVST("PUT", "OUTNAME  ", put.span());
  ENKVST("GET", "OUTNAME", value.span());
  EXPECT_EQ(value.str(), "second.log");
  ENKVST("DROP", "OUTNAME", value.span());  // other options do nothing
  EXPECT_EQ(value.str(), "second.log");

  // OUTNAME already takes one of the 100 places, so K0 to K98 fill the table and K99 is the first
  // key to be turned away.
  for (int i = 0; i < 120; ++i) {
    FixedText<90> v(std::to_string(i));
    ENKVST("PUT", "K" + std::to_string(i), v.span());
  }
  EXPECT_EQ(envcom().kvtab.size(), 100u);  // further new keys are ignored
  ENKVST("GET", "K98", value.span());
  EXPECT_EQ(value.str(), "98");
  ENKVST("GET", "K99", value.span());
  EXPECT_TRUE(value.blank());
}

TEST_F(EnvlibTest, ProgramParametersAndRunMode) {
  ParseArgString("/PRINT-PAGESIZE=60 /RUN-MODE=batch /COMPANY-NAME='A rather long company name' /NAME");
  FixedText<10> text;
  int status = 0;
  ENPRMT("PRINT-PAGESIZE", text.span(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.str(), "60");
  // The value is longer than the ten characters of the field: the part that fits is still
  // delivered, and -4 tells the caller that it was cut.
  ENPRMT("COMPANY-NAME", text.span(), status);
  EXPECT_EQ(status, -4);
  EXPECT_EQ(text.str(), "A rather l");
  ENPRMT("NOT-GIVEN", text.span(), status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(text.blank());

  int value = -1;
  ENPRMI("PRINT-PAGESIZE", value, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 60);
  // NAME was given without a value, which the integer form reports like a missing parameter:
  // status 1 and a zero.
  ENPRMI("NAME", value, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 0);

  EXPECT_TRUE(ENBTCH());
  argStoreReset();  // asked once: the answer stays
  EXPECT_TRUE(ENBTCH());
  // The answer is kept in the envcom state, so only this reset makes ENBTCH ask again, and now the
  // emptied parameter store has no run mode.
  envcomReset();
  EXPECT_FALSE(ENBTCH());

  FixedText<40> line;
  ParseCommandLine(nullptr, 1, std::vector<const char*>{"LISKAVOR"}.data());
  ENCMDL(line.span());
  EXPECT_EQ(line.str(), "  LISKAVOR");
}

TEST_F(EnvlibTest, ScratchPrefix) {
  const char* saved = std::getenv("TMPDIR");
  // Copied at once, because setenv may invalidate the pointer from getenv. Afterwards the pointer
  // is used only to tell an unset variable from an empty one.
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", "/var/tmp/lisk", 1);
  utxcom().userName = FixedText<20>();  // a blank user name
  FixedText<80> name;
  ENSCRN(name.span());
  int pid = 0;
  ENGPID(pid);
  char digits[8];
  // The last four digits of the process id, with leading zeros: 123456 gives 3456 and 42 gives
  // 0042.
  std::snprintf(digits, sizeof digits, "%04d", pid % 10000);
  EXPECT_EQ(name.str(), std::string("/var/tmp/lisk/TMP") + digits);

  // The prefix is built once and kept, so each new combination of directory and user name needs
  // this reset to take effect.
  envcomReset();
  unsetenv("TMPDIR");
  utxcom().userName = FixedText<20>("alice");
  ENSCRN(name.span());
  EXPECT_EQ(name.str(), std::string("/tmp/alice") + digits);  // never the current directory
  setenv("TMPDIR", "/elsewhere", 1);
  ENSCRN(name.span());  // built once
  EXPECT_EQ(name.str(), std::string("/tmp/alice") + digits);

  // A directory that does not fit the field is not cut into another path.
  envcomReset();
  // The directory has 9 + 80 = 89 characters and the field has 80, so the prefix falls back to
  // /tmp.
  setenv("TMPDIR", ("/scratch/" + std::string(80, 'd')).c_str(), 1);
  ENSCRN(name.span());
  EXPECT_EQ(name.str(), std::string("/tmp/alice") + digits);

  // The environment belongs to the whole process; a variable that was unset is removed again and
  // not set to an empty text.
  if (saved) setenv("TMPDIR", savedValue.c_str(), 1);
  else unsetenv("TMPDIR");
  utxReset();
}

TEST_F(EnvlibTest, BlockLetters) {
  std::array<std::array<char, 30>, kEnBlockRows> store{};
  std::array<FText, kEnBlockRows> rows;
  // Each FText is a view on one row of store, so what ENBLKL draws through rows can be read back
  // from store.
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = FText(store[r].data(), store[r].size());
  // The length is given explicitly because the rows are blank-padded fields without a terminating
  // zero.
  auto row = [&](int r) { return std::string(store[static_cast<std::size_t>(r)].data(), 30); };

  int width = -1;
  ENBLKL("lI", '@', rows, width);  // lower case is drawn in capitals; I is narrow
  EXPECT_EQ(width, 7 + 1 + 5);
  // The drawing takes 13 columns and the other 17 of the 30 must be blank, so the rows are filled
  // to their full length.
  EXPECT_EQ(row(0), "@       @@@@@" + std::string(17, ' '));
  EXPECT_EQ(row(6), "@@@@@@@ @@@@@" + std::string(17, ' '));

  // Four 7-column letters need 31 columns: only three fit in 30.
  ENBLKL("HHHH", '*', rows, width);
  // Three letters of 7 columns with two gaps make 23. A letter that does not fit is left out
  // whole, not cut.
  EXPECT_EQ(width, 23);
  EXPECT_EQ(row(3), "******* ******* *******       ");

  // Characters without a glyph are skipped.
  ENBLKL("H#?H", '*', rows, width);
  // Two letters and one gap: a skipped character takes up neither columns nor a gap of its own.
  EXPECT_EQ(width, 15);
  ENBLKL("   ", '*', rows, width);
  EXPECT_EQ(width, 0);
}

TEST_F(EnvlibTest, BannerLayouts) {
  const std::string subtitle = "Statistical Post-processor of Wave Responses";
  // The number of letters in LISKAVOR. Written with blanks between them they take 15 columns and
  // start at column 40 - 8 = 32; the further -1 in the checks turns a column into an index for
  // find.
  const int n = 8;
  const int s = static_cast<int>(subtitle.size());

  EXPECT_TRUE(bannerOnFile("NONE", subtitle).empty());

  {
    SCOPED_TRACE("SHORT");
    const auto lines = bannerOnFile("SHORT", subtitle, "Remark text");
    // Must stop the test when it fails, since the fixed indexes below would otherwise run past the
    // end of the vector.
    ASSERT_GE(lines.size(), 33u);
    EXPECT_EQ(firstColumn(lines[0]), 0);  // no page eject
    EXPECT_EQ(firstColumn(lines[3]), 7);  // logo from line 4, column 7
    EXPECT_NE(firstColumn(lines[12]), 0);  // ten logo rows, then nothing
    EXPECT_EQ(firstColumn(lines[13]), 0);
    EXPECT_EQ(lines[17].find("L I S K A V O R"), static_cast<std::size_t>(40 - n - 1));
    EXPECT_EQ(lines[19].find(subtitle), static_cast<std::size_t>(40 - s / 2 - 1));
    // The subtitle is wider than the spaced name, so it sets the frame.
    const int left = 35 - s / 2;
    // With s = 44 the subtitle covers columns 18 to 61 and the frame runs from column 13 to column
    // 67.
    const int right = 45 + s - s / 2;
    // Line numbers here count from 1, as on the page. The size check also shows that nothing, not
    // even blanks, follows the right edge.
    for (int line : {16, 22}) {
      EXPECT_EQ(firstColumn(lines[static_cast<std::size_t>(line - 1)]), left);
      EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)].size(), static_cast<std::size_t>(right));
    }
    EXPECT_EQ(lines[18][static_cast<std::size_t>(left - 1)], '*');
    EXPECT_EQ(lines[18][static_cast<std::size_t>(right - 1)], '*');
    EXPECT_EQ(lines[25].find("Program id   : 6.3-01"), 2u);
    EXPECT_EQ(lines[25].find("Computer         : "), 42u);
    EXPECT_EQ(lines[26].find("Release date : 23-Mar-2011"), 2u);
    EXPECT_EQ(lines[27].find("Access time  : "), 2u);
    EXPECT_EQ(lines[31].find("Special notes for this program version :"), 2u);
    EXPECT_EQ(lines[32].find("Remark text"), 5u);
    for (const std::string& l : lines) EXPECT_LE(l.size(), 79u);
  }
  {
    SCOPED_TRACE("NARROW");
    const auto lines = bannerOnFile("NARROW", "Short");
    ASSERT_GE(lines.size(), 38u);
    // In Fortran carriage control a 1 in the first column starts a new page; it stands alone on
    // its line here.
    EXPECT_EQ(lines[0], "1");
    // The spaced name is wider than the subtitle: columns 35 - N and 44 + N.
    EXPECT_EQ(firstColumn(lines[19]), 35 - n);
    // With n = 8 the frame covers columns 27 to 52 around a name that covers 32 to 46.
    EXPECT_EQ(lines[19].size(), static_cast<std::size_t>(44 + n));
    EXPECT_EQ(lines[21].find("L I S K A V O R"), static_cast<std::size_t>(40 - n - 1));
    EXPECT_EQ(lines[23].find("Short"), static_cast<std::size_t>(40 - 5 / 2 - 1));
    EXPECT_EQ(firstColumn(lines[25]), 35 - n);
    EXPECT_EQ(lines[33].find("Program id   : "), 2u);
  }
  {
    SCOPED_TRACE("LONG");
    const auto lines = bannerOnFile("LONG", subtitle);
    ASSERT_GE(lines.size(), 48u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(firstColumn(lines[6]), 32);  // logo from line 7, column 32
    // Block letters of LISKAVOR: L, I (narrow), S, K, A, V, O, R.
    const int w = 7 + 5 + 6 * 7 + 7;  // seven blank columns between the eight glyphs
    // The glyphs are w = 61 columns wide, so they start at column 65 - 30 = 35. The two columns
    // before must be blank, and the 13 from there on are the top of L, one gap and the top of I.
    EXPECT_EQ(lines[23].substr(static_cast<std::size_t>(65 - w / 2 - 3), 2), "  ");
    EXPECT_EQ(lines[23].substr(static_cast<std::size_t>(65 - w / 2 - 1), 13), "*       *****");
    EXPECT_EQ(lines[32].find(subtitle), static_cast<std::size_t>(65 - s / 2 - 1));
    const int leftOuter = 58 - w / 2;
    // For w = 61 the outer frame runs from column 28 to column 103, around glyphs in columns 35 to
    // 95.
    const int rightOuter = 72 + w - w / 2;
    // The LONG frame is drawn double: two lines above, two below, and two asterisks at each side.
    for (int line : {20, 21, 36, 37}) {
      EXPECT_EQ(firstColumn(lines[static_cast<std::size_t>(line - 1)]), leftOuter) << line;
      EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)].size(), static_cast<std::size_t>(rightOuter)) << line;
    }
    EXPECT_EQ(lines[27].substr(static_cast<std::size_t>(leftOuter - 1), 2), "**");
    EXPECT_EQ(lines[27].substr(static_cast<std::size_t>(rightOuter - 2), 2), "**");
    EXPECT_EQ(lines[43].find("Program id   : "), 15u);
    EXPECT_EQ(lines[43].find("Computer         : "), 79u);
  }
  {
    SCOPED_TRACE("SHORT/SMALL");
    const auto lines = bannerOnFile("SHORT/SMALL", "Short");
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[4].find("U  L  V  A  R"), 32u);
    EXPECT_EQ(lines[6].find("L I S K A V O R"), static_cast<std::size_t>(40 - n - 1));
    // The frame starts at column 27, one further left than its usual 28, because the spaced name
    // needs the room.
    EXPECT_EQ(firstColumn(lines[2]), 35 - n);  // widened from 28 for the name
    EXPECT_EQ(firstColumn(lines[10]), 35 - n);
    EXPECT_EQ(lines[14].find("Program id   : "), 2u);
  }
  {
    SCOPED_TRACE("second subtitle line");
    // The first 80 characters fill the first subtitle line exactly, so the second part starts the
    // next one and is centred by its own length of 11.
    const std::string longSubtitle = std::string(80, 'a') + "second part";
    const auto lines = bannerOnFile("SHORT", longSubtitle);
    EXPECT_EQ(lines[23].find("second part"), static_cast<std::size_t>(40 - 11 / 2 - 1));
    EXPECT_EQ(lines[27].find("Program id   : "), 2u);  // two lines further down
  }
}

TEST_F(EnvlibTest, MessageLogHoldsTheBannerAndKeepsTheOldOne) {
  const fs::path dir = fs::current_path() / "envlog";
  // A log or backup from an earlier run would be renamed by the first start and spoil the
  // comparison, so the directory must begin empty.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path cwd = fs::current_path();
  // The log name has no directory, so the log and its backup land in the current directory, here
  // one made for this test.
  fs::current_path(dir);

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  outputSinkReset();
  outputSinkBindStreams(out, err);
  msgcomReset();
  int nstars = 5, mstaru = 2;
  MESSAG(6, nstars, mstaru);

  // The first run creates the log and the second moves it to the backup, so afterwards each of the
  // two files must hold one complete run.
  for (int run = 0; run < 2; ++run) {
    int status = -1;
    ENSTRT("LISKAVOR", "Statistical Post-processor of Wave Responses", "6.3-01", " ", " ", "23-Mar-2011",
           "SHORT", status);
    EXPECT_EQ(status, 0);
    MSGPUT("After the banner");
    MSGUSE(0);
    ENSTOP("LISKAVOR");
  }
  const auto log = readLines(dir / "LISKAVOR.MLG");
  ASSERT_TRUE(fs::exists(dir / "LISKAVOR.MLG.bak"));
  const auto bak = readLines(dir / "LISKAVOR.MLG.bak");
  for (const auto* lines : {&log, &bak}) {
    ASSERT_GE(lines->size(), 30u);
    EXPECT_NE((*lines)[17].find("L I S K A V O R"), std::string::npos);
    EXPECT_EQ(lines->back(), "      After the banner");
  }
  // The banner reached the user as one information text on standard output.
  std::fflush(out);
  // A stream that was just written must be flushed or repositioned before it may be read.
  std::rewind(out);
  std::stringstream shown;
  for (int c; (c = std::fgetc(out)) != EOF;) shown << static_cast<char>(c);
  EXPECT_NE(shown.str().find("L I S K A V O R"), std::string::npos);
  // The position at the end of the stream is its length, so 0 means that nothing went to the error
  // stream.
  std::fseek(err, 0, SEEK_END);
  EXPECT_EQ(std::ftell(err), 0);
  EXPECT_EQ(envcom().logName.str(), "LISKAVOR.MLG");

  // The sinks still refer to these two streams, so they are reset before the streams are closed.
  outputSinkReset();
  msgcomReset();
  std::fclose(out);
  std::fclose(err);
  // The old current directory comes back first, so that the test directory is no longer in use
  // when it is removed.
  fs::current_path(cwd);
  fs::remove_all(dir);
}

TEST_F(EnvlibTest, LogThatCannotBeOpenedEndsTheProgram) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  outputSinkReset();
  outputSinkBindStreams(out, err);
  // The value stored under OUTNAME replaces the default log name. The directory does not exist, so
  // the opening has to fail.
  FixedText<90> bad("no/such/dir/run.log");
  ENKVST("PUT", "OUTNAME", bad.span());
  try {
    // Must not return: the exit hook turns the end of the program into the exception caught below,
    // with exit code 1.
    ENOLOG("LISKAVOR", 6);
    FAIL() << "expected the program to end";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  std::fflush(err);
  std::rewind(err);
  std::string shown;
  for (int c; (c = std::fgetc(err)) != EOF;) shown += static_cast<char>(c);
  EXPECT_NE(shown.find("Error opening no/such/dir/run.log"), std::string::npos);
  outputSinkReset();
  std::fclose(out);
  std::fclose(err);

  // "NOOPEN": no log at all.
  bad = "NOOPEN";
  ENKVST("PUT", "OUTNAME", bad.span());
  ENOLOG("LISKAVOR", 6);
  // Unit 6 may be open on something else; the check fails only if a file of the name NOOPEN was
  // really opened.
  EXPECT_FALSE(rioInquire(6).open && rioInquire(6).file == "NOOPEN");
}

TEST_F(EnvlibTest, DirectAccessOpen) {
  const fs::path file = fs::current_path() / "envda.MOD";
  fs::remove(file);
  fs::remove(fs::path(file.string() + ".bak"));
  { std::ofstream(file) << "old contents"; }
  // The final slash is part of the text: directory, name and extension together give the path held
  // in file.
  const std::string dir = fs::current_path().string() + "/";
  int ios = -1;
  // The file exists already, so a NEW opening has to move it to the backup name before it creates
  // its own.
  ENOPDA(42, dir, "envda", ".MOD", "NEW", 8, "UNFORMATTED", ios);
  ASSERT_EQ(ios, 0);
  EXPECT_TRUE(fs::exists(fs::path(file.string() + ".bak")));
  std::array<std::byte, 4> word{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};
  // Four bytes go into record 2 while record 1 was never written. The file must still hold two
  // whole records, 2 * 32 = 64 bytes.
  rioWriteRec(42, 2, word, ios);
  ASSERT_EQ(ios, 0);
  rioClose(42, RioDisposition::Keep, ios);
  EXPECT_EQ(fs::file_size(file), 2u * 4u * 8u);  // record length 8 words = 32 bytes

  ENOPDA(42, "", "", "", "SCRATCH", 4, "UNFORMATTED", ios);
  EXPECT_EQ(ios, 0);
  EXPECT_TRUE(rioInquire(42).scratch);
  rioClose(42, RioDisposition::Keep, ios);

  ENOPDA(42, dir, "missing", ".MOD", "OLD", 8, "UNFORMATTED", ios);
  // A missing OLD file is reported through ios, without ending the program.
  EXPECT_NE(ios, 0);
  fs::remove(file);
  fs::remove(fs::path(file.string() + ".bak"));
}

TEST_F(EnvlibTest, SmallServices) {
  FixedText<12> text("xxxxxxxxxxxx");
  ENSERR(2, text.span());
  // The expected text is cut to the field. On Linux message 2 is longer than 12 characters, so the
  // zero fill below is checked only where the system's text is shorter.
  const std::string expected = std::string(std::strerror(2)).substr(0, 12);
  EXPECT_EQ(std::string(text.view()).substr(0, expected.size()), expected);
  if (expected.size() < 12) {
    EXPECT_EQ(text[expected.size()], '\0');  // NUL-filled, not blank
  }

  setenv("LISKAVOR_ENV_TEST", "value 1", 1);
  FixedText<20> value;
  // Trailing blanks in the name are ignored, as they would be in a padded Fortran field.
  ENGENV("LISKAVOR_ENV_TEST  ", value.span());
  EXPECT_EQ(value.str(), "value 1");
  ENGENV(std::string(256, 'A'), value.span());
  EXPECT_TRUE(value.blank());
  // ENGETE takes the name and returns the value as character codes, one to an integer.
  std::vector<int> name = {'L', 'I', 'S', 'K', 'A', 'V', 'O', 'R', '_', 'E', 'N', 'V', '_', 'T', 'E', 'S', 'T'};
  std::vector<int> room(5, 0);
  // The value has seven characters and the room five, so it is cut and the count returned is the
  // number stored.
  EXPECT_EQ(ENGETE(name, room), 5);
  EXPECT_EQ(room[4], 'e');
  unsetenv("LISKAVOR_ENV_TEST");
  EXPECT_EQ(ENGETE(name, room), 0);

  int t = 0;
  ENELAP(t);
  EXPECT_EQ(t, 0);
  t = 0;
  ENCPUT(t);
  EXPECT_GE(t, 0);

  FixedText<20> pname("first");
  ENPNAM("P", pname.span());
  FixedText<20> blank;
  ENPNAM("p", blank.span());  // a blank name is not stored
  FixedText<20> got;
  ENPNAM("G", got.span());
  EXPECT_EQ(got.str(), "first");
  EXPECT_EQ(ENUPC1('q'), 'Q');
  // Lies 32 above the opening bracket, as q lies 32 above Q, so a conversion without a check for
  // letters would change it.
  EXPECT_EQ(ENUPC1('{'), '{');

  int size = -1;
  ENMSIZ("", size);
  EXPECT_EQ(size, 0);  // the program's site ident table is empty
}

}  // namespace
}  // namespace liskavor
