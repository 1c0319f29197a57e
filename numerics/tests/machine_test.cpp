/*
 * Checks the machine constant tables and the error package that the numerical routines report
 * through. SETERR stores an error number and message and issues a report, EPRINT repeats a pending
 * one, ERROFF clears it, and I8SAVE holds the two values they share: the pending number in slot 1
 * and the recovery mode in slot 2. Reports arrive in NmReportCapture as messages with a severity
 * and lines of text, and nmComposeLines turns such a message into the text shown to the user.
 * Since a pending error changes how the next one is reported, the tests depend on a new capture
 * starting with none.
 */
#include "numerics/machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numerics/nmerrout.h"
#include "numerics/tests/capture.h"

namespace liskavor {
namespace {

TEST(MachineConstants, DoubleConstantsAreIeee) {
  using L = std::numeric_limits<double>;
  EXPECT_NEAR(D1MACH(1), L::min(), 1e-9 * L::min());
  EXPECT_NEAR(D1MACH(2), L::max(), 1e-9 * L::max());
  EXPECT_LE(D1MACH(2), L::max());
  // Entries 3 and 4 are the relative spacings 2^-53 and 2^-52, a factor of two apart; the larger
  // one is what the C++ library calls epsilon.
  EXPECT_NEAR(D1MACH(3), std::ldexp(1.0, -53), 1e-15 * D1MACH(3));
  EXPECT_NEAR(D1MACH(4), L::epsilon(), 1e-15 * L::epsilon());
  EXPECT_NEAR(D1MACH(5), std::log10(2.0), 1e-16);
}

TEST(MachineConstants, IntegerTable) {
  NmReportCapture capture;
  // I1MACH counts from 1 and the array from 0, so entry 9, the largest 32-bit integer, is want[8].
  const int want[] = {5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -127, 127, 56, -127, 127};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(I1MACH(i), want[i - 1]) << i;
  EXPECT_TRUE(capture.messages.empty());
  // These are the nearest indices outside 1 to 16. The expected line starts directly with ERROR,
  // without the leading blank that SETERR puts before a routine's message.
  for (int i : {0, 17}) {
    NmReportCapture bad;
    I1MACH(i);
    ASSERT_EQ(bad.messages.size(), 1u);
    EXPECT_EQ(bad.messages[0].lines.at(0), "ERROR    1 IN I1MACH - I OUT OF BOUNDS");
    EXPECT_NE(nmErrorNumber(), 0);
  }
}

TEST(ErrorPackage, SaveSwitch) {
  NmReportCapture capture;
  // I8SAVE returns the value held before the call and stores the new one only when the last
  // argument is true. So storing 7 returns the old 0, and the next read returns 7 without being
  // changed by the 0 passed in.
  EXPECT_EQ(I8SAVE(2, 0, false), kRecoveryModeRecoverable);
  EXPECT_EQ(I8SAVE(1, 7, true), 0);
  EXPECT_EQ(I8SAVE(1, 0, false), 7);
  ERROFF();
  EXPECT_EQ(nmErrorNumber(), 0);
}

TEST(ErrorPackage, FatalErrorIsReportedAndLeftPending) {
  NmReportCapture capture;
  SETERR("MYROUT  SOMETHING FAILED", 24, 5, kErrorOptionFatal);
  EXPECT_EQ(nmErrorNumber(), 5);
  ASSERT_EQ(capture.messages.size(), 1u);
  EXPECT_EQ(capture.messages[0].isev, kNmSevError);
  // The composed line differs from the stored one: two stars and a blank go in front, followed by
  // the blank the stored line already begins with.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"   **  ERROR    5 IN MYROUT  SOMETHING FAILED"}));
}

TEST(ErrorPackage, MessageIsCutAt72Characters) {
  NmReportCapture capture;
  // 70 + 25 + 5 gives 100 characters, so the cut at 72 keeps the 70 A's and then "BC". The letters
  // after the A's make a cut in the wrong place visible.
  const std::string longText = std::string(70, 'A') + "BCDEFGHIJKLMNOPQRSTUVWXYZ" + "12345";
  ASSERT_EQ(longText.size(), 100u);
  SETERR(longText, 100, 3, kErrorOptionFatal);
  ASSERT_EQ(capture.messages.size(), 1u);
  EXPECT_EQ(capture.messages[0].lines[0], " ERROR    3 IN " + longText.substr(0, 72));
  // The length given wins over the text's own.
  NmReportCapture second;
  SETERR("ABCDEFGH", 4, 1, kErrorOptionFatal);
  EXPECT_EQ(second.messages.at(0).lines[0], " ERROR    1 IN ABCD");
}

// The error number is written as I4 (gfortran's fields in
// platform/tests/data/field_edit_table.txt): a number that does not fit
// gives asterisks, never a longer line.
TEST(ErrorPackage, ErrorNumberIsAnI4Field) {
  struct Case {
    int nerr;
    const char* line;
  };
  // The sign takes a column too: -999 just fills the four, while -1000 needs five and becomes
  // asterisks.
  const Case cases[] = {
      {1, " ERROR    1 IN MYROUT  BAD"},
      {9999, " ERROR 9999 IN MYROUT  BAD"},
      {10000, " ERROR **** IN MYROUT  BAD"},
      {-999, " ERROR -999 IN MYROUT  BAD"},
      {-1000, " ERROR **** IN MYROUT  BAD"},
  };
  for (const Case& c : cases) {
    NmReportCapture capture;
    SETERR("MYROUT  BAD", 11, c.nerr, kErrorOptionFatal);
    ASSERT_EQ(capture.messages.size(), 1u) << c.nerr;
    EXPECT_EQ(capture.messages[0].lines.at(0), c.line) << c.nerr;
  }
}

TEST(ErrorPackage, PrintOnlyWhileAnErrorIsPending) {
  NmReportCapture capture;
  SETERR("X  BAD", 6, 2, kErrorOptionFatal);
  // Empties only the captured reports; the error stays pending in the package, so the one message
  // counted next must come from EPRINT.
  capture.messages.clear();
  EPRINT();
  ASSERT_EQ(capture.messages.size(), 1u);
  EXPECT_EQ(capture.messages[0].lines[0], " ERROR    2 IN X  BAD");
  ERROFF();
  capture.messages.clear();
  EPRINT();
  EXPECT_TRUE(capture.messages.empty());
}

TEST(ErrorPackage, RecoverableErrorDependsOnRecoveryMode) {
  {
    NmReportCapture capture;
    // In the default mode a recoverable error is issued as a warning and its number is cleared at
    // once.
    SETERR("X  WARN", 7, 1, kErrorOptionRecoverable);
    EXPECT_EQ(nmErrorNumber(), 0);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].isev, kNmSevWarning);
  }
  {
    NmReportCapture capture;
    // With the recovery mode set to fatal, the same call keeps its number pending and is raised to
    // error severity.
    I8SAVE(2, kRecoveryModeFatal, true);
    SETERR("X  WARN", 7, 1, kErrorOptionRecoverable);
    EXPECT_EQ(nmErrorNumber(), 1);
    EXPECT_EQ(capture.messages.at(0).isev, kNmSevError);
  }
}

TEST(ErrorPackage, MisuseReports) {
  struct Case {
    const char* what;
    int nmessg, nerr, iopt;
    std::vector<std::string> lines;
  };
  // With a length of 0 there is no text to quote, so that report is a single line. The other two
  // go on to quote the caller's message with the number given, even when that number is 0.
  const Case cases[] = {
      {"length", 0, 1, 2, {"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."}},
      {"nerr 0", 5, 0, 2,
       {"ERROR    2 IN SETERR - CANNOT HAVE NERR=0", "", " THE CURRENT ERROR MESSAGE FOLLOWS", "", "", "",
        " ERROR    0 IN Y  Z9"}},
      {"iopt", 5, 8, 3,
       {"ERROR    4 IN SETERR - BAD VALUE FOR IOPT", "", " THE CURRENT ERROR MESSAGE FOLLOWS", "", "", "",
        " ERROR    8 IN Y  Z9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NmReportCapture capture;
    SETERR("Y  Z9", c.nmessg, c.nerr, c.iopt);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].lines, c.lines);
    // The case with nerr 0 matters here: the caller's number would look like "no error", so the
    // misuse itself has to leave a nonzero one.
    EXPECT_NE(nmErrorNumber(), 0);
  }
}

TEST(ErrorPackage, SecondErrorBeforeTheFirstIsCleared) {
  NmReportCapture capture;
  SETERR("FIRST  ONE", 10, 4, kErrorOptionFatal);
  // Drops the first report but not the pending error. The package has to keep the text of the
  // first message as well, because the next report quotes both, the earlier one first.
  capture.messages.clear();
  SETERR("SECOND  TWO", 11, 3, kErrorOptionFatal);
  ASSERT_EQ(capture.messages.size(), 1u);
  EXPECT_EQ(capture.messages[0].lines,
            (std::vector<std::string>{"ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.", "",
                                      " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.",
                                      " ERROR    4 IN FIRST  ONE", " ERROR    3 IN SECOND  TWO"}));
  EXPECT_EQ(nmErrorNumber(), 3);
}

TEST(NmMessageRoad, LinesAreComposedWithStarsAndFields) {
  NmMessage m;
  // Each run of $ takes the next entry of fields, and its length is the field width. The number 42
  // in five columns becomes three blanks and 42. The G field is 6 + 1 + 4 = 11 wide with four
  // decimals, and 0.5 leaves its four exponent columns blank, hence the gap before "end".
  m.lines = {"S/R PCINIT, Call to $$$$$$, Status = $$$$$", "Value $$$$$$G$$$$ end"};
  m.fields.resize(3);
  m.fields[0].kind = NmMessageField::Kind::Text;
  m.fields[0].text = "RKDBFO";
  m.fields[1].integer = 42;
  m.fields[2].kind = NmMessageField::Kind::Double;
  m.fields[2].value = 0.5;
  m.isev = 5;  // shown with the highest severity, two stars
  EXPECT_EQ(nmComposeLines(m), (std::vector<std::string>{"   ** S/R PCINIT, Call to RKDBFO, Status =    42",
                                                         "      Value  0.5000     end"}));
  m.isev = 0;
  // Six digits do not fit in five columns, so the field fills with asterisks. Severity 0 puts
  // blanks where the stars were, so the text keeps its position.
  m.fields[1].integer = 123456;
  EXPECT_EQ(nmComposeLines(m).at(0), "      S/R PCINIT, Call to RKDBFO, Status = *****");
}

}  // namespace
}  // namespace liskavor
