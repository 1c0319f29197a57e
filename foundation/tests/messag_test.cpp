// The message module: composing, fields, issuing, suppression, last status
// and misuse reports, observed where the user sees them (standard streams)
// and in the message log.
#include "foundation/messag.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/stream_capture.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

// Gives each test a fresh message module whose three outputs can be read back: two temporary files
// take the place of standard output and standard error, and unit 6 is a new log file. Tests fill
// the buffer, then either empty it with popAll() to see the composed lines or issue it and read
// out(), err() and log().
class MessagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    outputSinkBindStreams(out_, err_);
    // A fatal report would end the whole test program. With this hook it throws ProcessExit, which
    // a test can catch to check the exit code and then go on to read the log.
    setExitHook(throwProcessExit);
    // The log is opened with status New, so a file left by an earlier test has to go first.
    std::remove("test.mlg");
    RioOpenSpec opening;
    opening.file = "test.mlg";
    opening.status = RioStatus::New;
    int ios = 0;
    rioOpen(6, opening, ios);
    ASSERT_EQ(ios, 0);
    // MESSAG may correct both counts in place, so they are variables. Five columns for stars and
    // at most two stars explain the "   ** " and "    * " prefixes expected below; the default
    // severity of 2 is what ISEV -1 falls back to.
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    MSGDSU(2);
  }
  void TearDown() override {
    // The reset comes before the closes, so the streams are still open while the process state
    // that refers to them is being cleared.
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }

  std::string out() { return readStream(out_); }
  std::string err() { return readStream(err_); }
  // The unit stays open while a test reads the log through a second stream, so records still held
  // by the unit are flushed first. The whole file is returned, from the start of the test.
  std::string log() {
    int ios = 0;
    rioFlush(6, ios);
    std::ifstream in("test.mlg");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Every used line of the buffer, taken out with MSGPOP.
  std::vector<std::string> popAll() {
    std::vector<std::string> lines;
    std::array<char, 80> text;
    int length = 0;
    for (;;) {
      MSGPOP(FText(text), length);
      // A negative length marks the empty buffer. Length 0 is a blank line and belongs in the
      // result, so the test must not be "<= 0". Popping also empties the buffer, which lets
      // table-driven tests start each case afresh.
      if (length < 0) break;
      lines.emplace_back(text.data(), static_cast<std::size_t>(length));
    }
    return lines;
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

// ---- Composing ---------------------------------------------------------------

TEST_F(MessagTest, LongLinesAreContinuedWithAmpersands) {
  std::string s200;
  for (int i = 0; i < 200; ++i) s200 += static_cast<char>('A' + i % 26);
  const std::string s80(80, 'x');
  std::string s81(81, 'y');
  // The digits sit at indexes 78 to 80, so they show exactly which characters move on: a continued
  // line holds 78 characters plus " &", and "123" follows on the next.
  s81[78] = '1';
  s81[79] = '2';
  s81[80] = '3';

  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A line of 80 characters still fits. Longer text gives 78 characters to the first line and 76
  // to a middle one, which also spends two columns on its leading "& ". For 200 characters the
  // cuts therefore fall at 78 and 78 + 76 = 154, leaving 46 for the last line.
  const std::vector<Case> cases = {
      {s80, {s80}},
      {s81, {std::string(78, 'y') + " &", "& 123"}},
      {s200, {s200.substr(0, 78) + " &", "& " + s200.substr(78, 76) + " &", "& " + s200.substr(154)}},
      {"trailing blanks go   ", {"trailing blanks go"}},
      // A piece ends after its last blank: no word is split.
      {std::string(70, 'a') + " bbbbbbbbbb cc", {std::string(70, 'a') + "  &", "& bbbbbbbbbb cc"}},
      {std::string(60, 'a') + " " + std::string(30, 'b') + " " + std::string(60, 'c') + " dd",
       {std::string(60, 'a') + "  &", "& " + std::string(30, 'b') + "  &", "& " + std::string(60, 'c') + " dd"}},
  };
  for (const Case& c : cases) {
    MSGPUT(c.text);
    EXPECT_EQ(popAll(), c.lines) << c.text.size();
  }
}

TEST_F(MessagTest, TwentyFifthLineClearsTheBufferWithARepairableReport) {
  for (int i = 1; i <= 24; ++i) MSGPUT("line " + std::to_string(i));
  MSGPUT("the 25th");
  const std::string l = log();
  EXPECT_NE(l.find("      SUBROUTINE: MSGPUT\n"), std::string::npos);
  EXPECT_NE(l.find("      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24\n"), std::string::npos);
  EXPECT_NE(l.find("      CONTENTS OF MESSAGE BUFFER:\n      line 1\n"), std::string::npos);
  EXPECT_EQ(popAll(), std::vector<std::string>{"the 25th"});
  // Not fatal, and the next report would be fatal again.
  EXPECT_TRUE(msgcom().abortNext);
}

TEST_F(MessagTest, AppendedTextBreaksAtTheLastBlankBeforeColumn73) {
  struct Case {
    std::string current;
    int n;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string a60(60, 'a');
  // In the first case 60 letters and a gap of one put "bbbbb" in columns 62 to 66 and "ccccc" in
  // 68 to 72. The blank after it is in column 73, the last place where a cut is allowed, so "ddddd
  // eeeee" moves on.
  const std::vector<Case> cases = {
      // Ends beyond column 73: cut at the blank in column 73, the rest on a new line.
      {a60, 1, "bbbbb ccccc ddddd eeeee", {a60 + " bbbbb ccccc", "ddddd eeeee"}},
      // Fits wholly.
      {a60, 1, "bbbbb ccccc", {a60 + " bbbbb ccccc"}},
      // No blank within the limit: the whole text goes to a new line.
      {a60, 1, "bbbbbbbbbbbbbbbbbbbb", {a60, "bbbbbbbbbbbbbbbbbbbb"}},
      // Starting beyond the limit.
      {std::string(73, 'a'), 0, "b", {std::string(73, 'a'), "b"}},
      // A negative gap counts as none.
      {"ab", -3, "cd", {"abcd"}},
      // No line yet: line 1 is started.
      {"", 2, "x", {"  x"}},
  };
  for (const Case& c : cases) {
    // MSGPUT with an empty text would store a blank line, so the case without a current line has
    // to skip the call.
    if (!c.current.empty()) MSGPUT(c.current);
    MSGAPT(c.n, c.text);
    EXPECT_EQ(popAll(), c.lines) << c.text;
  }
}

TEST_F(MessagTest, AppendedNumbers) {
  MSGPUT("Count:");
  MSGAPI(1, -42);
  MSGAPR(1, 123.456f, "Pretty", 6);
  MSGAPD(2, 0.001, "Pretty", 6);
  // The two blanks before 1.0E-03 are the gap of 2 passed to MSGAPD; the number texts bring no
  // padding of their own.
  EXPECT_EQ(popAll(), std::vector<std::string>{"Count: -42 123.456  1.0E-03"});
}

TEST_F(MessagTest, IoErrorTextBecomesALine) {
  MSGPUT("Cannot open LISKAVOR.MOD");
  MSGOPR(29);
  EXPECT_EQ(popAll(), (std::vector<std::string>{"Cannot open LISKAVOR.MOD", "    29:FILE NOT FOUND"}));
}

// ---- Fields ------------------------------------------------------------------

TEST_F(MessagTest, IntegerAndTextFieldsFillOrOverflowWithAsterisks) {
  const std::string line = "S/R PCINIT, Call to $$$$$$, Status = $$$$$";
  struct Case {
    std::string text;
    int value;
    std::string expected;
  };
  // The text field is six wide and filled from the left, the integer field five wide and filled
  // from the right. A sign takes a column: -1234 just fits, -12345 needs six and gives asterisks.
  // Trailing blanks of a text do not count, so "RKDBFO   " fits although "RKDBFOX" does not.
  const std::vector<Case> cases = {
      {"RKDBFO", 42, "S/R PCINIT, Call to RKDBFO, Status =    42"},
      {"RK", -1234, "S/R PCINIT, Call to RK    , Status = -1234"},
      {"RKDBFOX", 123456, "S/R PCINIT, Call to ******, Status = *****"},
      {"RKDBFO   ", -12345, "S/R PCINIT, Call to RKDBFO, Status = *****"},
  };
  for (const Case& c : cases) {
    MSGPUT(line);
    MSGPTS(c.text);
    MSGPTI(c.value);
    EXPECT_EQ(popAll(), std::vector<std::string>{c.expected}) << c.text;
  }
}

TEST_F(MessagTest, RealFieldsFollowTheirLetter) {
  // Expected texts as gfortran writes the values with Gw.d, Fw.d and 1PEw.d.
  struct Case {
    std::string field;
    double value;
    bool isFloat;
    std::string expected;
  };
  // The letter or point counts towards the width, and the dollars after it give the decimals:
  // "$$$.$$" is six wide with two decimals, so 1234.50 with its seven characters overflows.
  // "$$$$$E$$$" is nine wide, just enough for 1.234E+04 but not with a minus sign. In "F$$" the
  // leading zero is dropped to make .25 fit.
  const std::vector<Case> cases = {
      {"$$$$$$G$$$", 0.5, true, " 0.500    "},
      {"$$$$$$G$$$", 12345.0, true, " 0.123E+05"},
      {"$$$$$$G$$$", 0.05, true, " 0.500E-01"},
      {"$$$$$$G$$$", 999.4, true, "  999.    "},
      {"$$$.$$", 3.14159, true, "  3.14"},
      {"$$$F$$", -0.5, true, " -0.50"},
      {"$$$.$$", 1234.5, true, "******"},
      {"$$$$$E$$$", 12345.0, true, "1.234E+04"},
      {"$$$$$E$$$", -12345.0, true, "*********"},
      {"$$$$$$$E$$$", -0.000123456, true, " -1.235E-04"},
      {"F$$", 0.25, true, ".25"},
      {"$$$$$$$$$$.$$$$$$", 1.0 / 3.0, false, "         0.333333"},
      {"$$$$$$$E$$$$$", 6.02214076e23, false, "  6.02214E+23"},
      {"$$$$", 1.5, true, "****"},  // no letter: not a field for a real
  };
  for (const Case& c : cases) {
    // The angle brackets enclose the field, so that blanks on either side of the value show in the
    // comparison.
    MSGPUT("<" + c.field + ">");
    if (c.isFloat)
      MSGPTR(static_cast<float>(c.value));
    else
      MSGPTD(c.value);
    EXPECT_EQ(popAll(), std::vector<std::string>{"<" + c.expected + ">"}) << c.field << " " << c.value;
  }
}

TEST_F(MessagTest, FieldsAreFoundInOrderAcrossLines) {
  MSGPUT("a $$$ b");
  MSGPUT("G$$$$$$ and $$.$");
  int line = 0, column = 0, width = 0, decimals = 0;
  char format = '?';
  struct Expect {
    int line, column, width, decimals;
    char format;
  };
  // Lines and columns count from 1. In the second line "G$$$$$$" takes columns 1 to 7 and " and "
  // 8 to 12, so "$$.$" starts in column 13. No field is filled between the calls, so each search
  // has to go on from the field found before.
  const std::vector<Expect> expected = {{1, 3, 3, 0, 'I'}, {2, 1, 7, 6, 'G'}, {2, 13, 4, 1, 'F'}};
  for (const Expect& e : expected) {
    FINDLC(line, column, width, decimals, format);
    EXPECT_EQ((std::vector<int>{line, column, width, decimals, format}),
              (std::vector<int>{e.line, e.column, e.width, e.decimals, e.format}));
  }
}

TEST_F(MessagTest, ValueWithoutAFieldIsAppendedAfterOneReport) {
  MSGPUT("S/R PCINIT, Call to $$$$$$, Status = $$$$$");
  MSGPTS("RKDBFO");
  MSGPTI(7);
  // Both fields are used up by now, so 42 is appended after a gap of one.
  MSGPTI(42);
  const std::string l = log();
  EXPECT_NE(l.find("      SUBROUTINE: FINDLC\n      $$ FIELD NOT FOUND, J="), std::string::npos);
  // The first and last occurrence being the same proves that the report was written once.
  EXPECT_EQ(l.find("FIELD NOT FOUND"), l.rfind("FIELD NOT FOUND"));
  EXPECT_EQ(popAll(), std::vector<std::string>{"S/R PCINIT, Call to RKDBFO, Status =     7 42"});

  // Reals and texts without a field are appended too, reals in their tidy form.
  MSGPUT("Values:");
  MSGPTR(2.5f);
  MSGPTD(0.001);
  MSGPTS("m/s");
  EXPECT_EQ(popAll(), std::vector<std::string>{"Values: 2.5 1.0E-03 m/s"});
}

TEST_F(MessagTest, StaleFieldsOfAnEarlierMessageAreNotReused) {
  MSGPUT("first");
  MSGPUT("second $$$$");
  MSGUSE(0);
  MSGPUT("only line");
  MSGPTI(5);
  EXPECT_EQ(popAll(), std::vector<std::string>{"only line 5"});
}

TEST_F(MessagTest, FieldEndingWithTwoLettersIsFatal) {
  MSGPUT("bad $$.$$E here");
  try {
    MSGPTR(1.0f);
    FAIL() << "no exit";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  const std::string l = log();
  // A blank line is a record with one blank in the log, hence " \n" here, whereas the standard
  // streams receive a bare line end.
  EXPECT_NE(l.find("***** ILLEGAL USE OF \"MESSAG\" MODULE *****\n"
                   "      SUBROUTINE: FINDLC\n"
                   "      $$ FIELD MAY NOT END WITH . E F G        0\n"
                   "      CONTENTS OF MESSAGE BUFFER:\n"
                   "      bad $$.$$E here\n"
                   " \n"),
            std::string::npos);
  EXPECT_NE(l.find(" ***** WINDUP DUMMY ROUTINE CALLED\n"), std::string::npos);
  EXPECT_NE(l.find(" %PROGRAM WALKBACK BY UTXLIB:WALK:\n"), std::string::npos);
}

// ---- Issuing -----------------------------------------------------------------

TEST_F(MessagTest, SeverityGivesStarsAndChannel) {
  struct Case {
    int isev;
    std::string shown;
    bool onStderr;
  };
  const std::string text = "Initialization completed correctly";
  // Limiting to MSTARU comes before the choice of channel: 5 and 99 become 2, which is below the
  // initial IERR of 4, so they go to standard output. The stars end in column 5, the NSTARS width,
  // and a blank separates them from the text.
  const std::vector<Case> cases = {
      {2, "   ** " + text + "\n", false},     // a warning
      {102, "   ** " + text + "\n", false},   // a warning in a box
      {0, "      " + text + "\n", false},     // information
      {1, "    * " + text + "\n", false},
      {5, "   ** " + text + "\n", false},     // clamped to MSTARU
      {-1, "   ** " + text + "\n", false},    // default severity
      {99, "   ** " + text + "\n", false},
      {-100, "      " + text + "\n", false},  // question or help
  };
  for (const Case& c : cases) {
    clearStream(out_);
    MSGPUT(text);
    MSGUSE(c.isev);
    EXPECT_EQ(out(), c.shown) << c.isev;
    EXPECT_EQ(msgcom().linesUsed, 0);
  }
  EXPECT_EQ(err(), "");
  // Every issued message reached the log.
  EXPECT_NE(log().find("   ** " + text + "\n      " + text + "\n"), std::string::npos);
}

TEST_F(MessagTest, ErrorClassGoesToStandardError) {
  MSGSEV(2, 1);  // severity 2 becomes an error, 1 a warning
  MSGPUT("first line");
  MSGPUT("");
  MSGPUT("third line");
  MSGUSE(2);
  // Stars appear on the first line alone; later lines are indented by the same six columns, and a
  // blank line gets no indent.
  EXPECT_EQ(err(), "   ** first line\n\n      third line\n");
  MSGPUT("warned");
  MSGUSE(1);
  EXPECT_EQ(out(), "    * warned\n");
}

TEST_F(MessagTest, IllegalSeverityIsReportedAndUsesTheDefault) {
  MSGDSU(1);
  MSGPUT("hello");
  MSGUSE(-7);
  EXPECT_EQ(out(), "    * hello\n");
  EXPECT_NE(log().find("      SUBROUTINE: MSGUSE\n      ILLEGAL VALUE OF ISEV=       -7\n"), std::string::npos);
}

TEST_F(MessagTest, EmptyBufferShowsNothing) {
  MSGUSE(2);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(log(), "");
}

TEST_F(MessagTest, SuppressionCountersBracketMessages) {
  // OFF raises the counter of each severity from 0 to the given level, and ON lowers them; a
  // message is shown when its counter is back at zero. For severities 0, 1, 2 the counters go 1 1
  // 1, then 2 1 1 and 1 1 1 for the nested pair, and 0 0 0 after ON with level 2. A suppressed
  // message is still removed from the buffer.
  MSGLVL("OFF", 2);
  MSGPUT("hidden");
  MSGUSE(1);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(msgcom().linesUsed, 0);

  MSGLVL("OFF", 0);  // nested: severity 0 counted twice
  MSGLVL("ON", 0);
  MSGPUT("still hidden");
  MSGUSE(0);
  EXPECT_EQ(out(), "");

  MSGLVL("ON", 2);
  MSGPUT("shown");
  MSGUSE(1);
  EXPECT_EQ(out(), "    * shown\n");

  MSGLVL("ON", 2);  // unbalanced: repairable
  EXPECT_NE(log().find("      SUBROUTINE: MSGLVL\n      ILLEGAL \"ON: CALL. LEVEL=        2\n"), std::string::npos);

  MSGLVL("OFF", 1);
  MSGLVL("RESET", 0);
  MSGPUT("after reset");
  MSGUSE(0);
  // The stream still holds "shown" from above, so the text is searched for instead of compared
  // whole.
  EXPECT_NE(out().find("      after reset\n"), std::string::npos);
}

TEST_F(MessagTest, UnknownLevelOptionIsFatal) {
  EXPECT_THROW(
      {
        try {
          // Options are matched by exact case, so "on" is unknown. The inner catch checks the exit
          // code and rethrows, since EXPECT_THROW needs to see the exception itself.
          MSGLVL("on", 1);
        } catch (const ProcessExit& e) {
          EXPECT_EQ(e.code, 1);
          throw;
        }
      },
      ProcessExit);
  EXPECT_NE(log().find("      SUBROUTINE: MSGLVL\n      ILLEGAL VALUE OF OPTION = on        0\n"), std::string::npos);
}

// ---- Set-up and misuse ---------------------------------------------------------

TEST_F(MessagTest, SetUpRepairsValuesThatDoNotFit) {
  int nstars = 1;
  int mstaru = 12;
  MESSAG(6, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 10);
  MSGDSU(11);
  EXPECT_EQ(msgcom().lstaru, 10);
  // The call is refused because the two limits are equal, and IERR keeps its value of 4; the 3 in
  // the report below is the rejected argument.
  MSGSEV(3, 3);
  EXPECT_EQ(msgcom().ierr, 4);
  const std::string l = log();
  for (const char* report : {"      MSTARU TOO LARGE. MAX VALUE USED:       10\n",
                             "      NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10\n",
                             "      ILLEGAL VALUE OF LSTARU. USING:       10\n",
                             "      CALL IGNORED: IWAR MUST BE < IERR. IERR:        3\n"})
    EXPECT_NE(l.find(report), std::string::npos) << report;
  MSGPUT("ten");
  MSGUSE(7);  // at or above IERR: an error
  // MSTARU is now 10, so severity 7 is not reduced: seven stars right-aligned in ten columns, then
  // a blank.
  EXPECT_EQ(err(), "   ******* ten\n");
}

TEST_F(MessagTest, UseBeforeInitialisationIsFatalUnlessAnnounced) {
  // This undoes the set-up made by the fixture. "NO ABORT" then excuses a single report: the first
  // MSGPUT is reported and returns, abortNext is true again, and the second one ends the process.
  msgcomReset();
  MSGERR("NO ABORT", "", 0);
  MSGPUT("survives");
  EXPECT_TRUE(msgcom().abortNext);
  try {
    MSGPUT("dies");
    FAIL() << "no exit";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  const std::string l = log();
  EXPECT_NE(l.find("***** ILLEGAL USE OF \"MESSAG\" MODULE *****\n"
                   "      SUBROUTINE: MSGICK\n"
                   "      MESSAG HAS NOT BEEN INITIALISED        0\n"),
            std::string::npos);
}

TEST_F(MessagTest, SystemErrorShowsTheBufferAndEnds) {
  MSGPUT("Unexpected table kind");
  try {
    MSGSYS("PCREAD");
    FAIL() << "no exit";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  const std::string shown = "***** SYSTEM ERROR IN ROUTINE: PCREAD *****\n      Unexpected table kind\n\n";
  EXPECT_EQ(err(), shown);
  // The log copy is one character longer because its blank line holds a blank. Comparing just the
  // beginning leaves room for whatever the ending process logs afterwards.
  EXPECT_EQ(log().substr(0, shown.size() + 1), "***** SYSTEM ERROR IN ROUTINE: PCREAD *****\n      Unexpected table kind\n \n");
  EXPECT_EQ(msgcom().linesUsed, 0);
}

// ---- Message log -------------------------------------------------------------

TEST_F(MessagTest, LogWritesOneRecordPerLine) {
  // The length is an upper limit: 100 exceeds the text and adds nothing, while 3 cuts the next
  // text to "cut".
  MSGLOG("one\n\nthree  \nfour   ", 100);
  MSGLOG("cut here", 3);
  // Only the end of the text loses its blanks; inner lines are kept as they are.
  EXPECT_EQ(log(), "one\n \nthree  \nfour\ncut\n");
}

TEST_F(MessagTest, LogSkipsStandardOutputAndStartsOnceTheLogIsOpen) {
  int ios = 0;
  rioClose(6, RioDisposition::Keep, ios);
  // Text logged while unit 6 is standard output is dropped, not saved up for later, so "before the
  // log" is missing even after the file is opened again.
  rioReset();  // unit 6 back on standard output
  MSGLOG("before the log", 14);
  RioOpenSpec opening;
  opening.file = "test.mlg";
  opening.status = RioStatus::Unknown;
  rioOpen(6, opening, ios);
  ASSERT_EQ(ios, 0);
  MSGLOG("after", 5);
  EXPECT_EQ(log(), "after\n");
  // Unit 0 means that there is no message log; the call returns without writing.
  msgcom().messageUnit = 0;
  MSGLOG("no unit", 7);
  EXPECT_EQ(log(), "after\n");
}

// A log on a full disk: the failure is told once, what follows is still
// shown, nothing more goes to the log, and the session ends as it would
// have without it (the log is a copy of the screen, not the session's
// data).
TEST_F(MessagTest, LogThatCannotBeWrittenIsReportedOnceAndFailsNothing) {
  int ios = 0;
  rioClose(6, RioDisposition::Keep, ios);
  RioOpenSpec opening;
  // On Linux this device can be opened, but writes to it fail as on a full disk. It already
  // exists, hence the status Old, and unit 6 had to be released from test.mlg first.
  opening.file = "/dev/full";
  opening.status = RioStatus::Old;
  rioOpen(6, opening, ios);
  ASSERT_EQ(ios, 0);
  for (const char* text : {"first message", "second message"}) {
    MSGPUT(text);
    MSGUSE(0);
  }
  EXPECT_TRUE(msgcom().logFailed);
  // Starts at a value other than 0, so a missing exit cannot pass for a successful one.
  int code = -1;
  try {
    UXEXIT(0);
    FAIL() << "UXEXIT returned";
  } catch (const ProcessExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  // Both streams are joined because the test does not fix which of them carries the report.
  const std::string shown = out() + err();
  const std::string report = "Cannot write the message log /dev/full: ";
  const std::size_t at = shown.find(report);
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.find(report, at + 1), std::string::npos) << shown;
  EXPECT_NE(shown.find("messages are shown on the screen only"), std::string::npos) << shown;
  EXPECT_NE(shown.find("first message"), std::string::npos) << shown;
  EXPECT_NE(shown.find("second message"), std::string::npos) << shown;
}

// ---- Last status -------------------------------------------------------------

TEST_F(MessagTest, LastStatusIsKeptAndCleared) {
  MSGSTS("ZORBEL", "XSGTVC", -3, kMsgStatusError);
  int code = 0, severity = 0;
  MSGSTA(code, severity);
  EXPECT_EQ(code, -3);
  EXPECT_EQ(severity, 2);
  EXPECT_TRUE(MSGSER());
  EXPECT_TRUE(MsgStatusNotOk());
  std::array<char, 10> module, routine;
  MSGSTN(FText(module), FText(routine));
  // Names come back blank-padded to the size of the caller's array, without a terminating null, so
  // the length is given explicitly.
  EXPECT_EQ(std::string(module.data(), 10), "ZORBEL    ");
  EXPECT_EQ(std::string(routine.data(), 10), "XSGTVC    ");
  EXPECT_EQ(msgcom().linesUsed, 0);  // printing is off
  MSGSTC();
  EXPECT_EQ(MsgStatusCode(), 0);
  EXPECT_FALSE(MsgStatusIsError());
  EXPECT_TRUE(msgcom().statusModule.blank());

  // A missing module name is stored as blank, while the code and severity are still set.
  MsgSetStatus(nullptr, "ROUT", 5, 1);
  EXPECT_TRUE(msgcom().statusModule.blank());
  EXPECT_EQ(MsgStatusSeverity(), 1);
}

TEST_F(MessagTest, StatusPrintingComposesStatusAndTraceLines) {
  MSGSTP("S", -1);
  int value = 0;
  MSGSTG("s", value);
  EXPECT_EQ(value, -1);
  // With status printing on, setting a status also puts a line in the buffer. A blank routine or
  // module name drops its part of the sentence, and severity 9, which has no name, reads UNKNOWN.
  MSGSTS("ZORBEL", "XSGTVC", -3, 2);
  MSGSTS(" ", "RKDBFO", 0, 0);
  MSGSTS("DATABUF", " ", 7, 9);
  MSGTRC("MOD", "ROUT", "entered");
  EXPECT_EQ(popAll(), (std::vector<std::string>{"ERROR (status -3) set by XSGTVC in ZORBEL",
                                                "OK (status 0) set by RKDBFO", "UNKNOWN (status 7) in DATABUF",
                                                "TRACE: entered set by ROUT in MOD"}));
}

TEST_F(MessagTest, IssuingByStatus) {
  struct Case {
    int severity;
    int mode;
    std::string shown;
  };
  // The mode chooses between error or warning severity and adds 100 for a box: with a failed
  // status mode 3 gives IERR = 4 and mode 2 gives 104. Four is reduced to two stars before the
  // channel is chosen, so even the errors appear on standard output here.
  const std::vector<Case> cases = {
      {2, 3, "   ** failed\n"},  // ISEV IERR = 4: clamped to two stars, no box
      {2, 2, "   ** failed\n"},  // ISEV 104: a box
      {1, 5, "   ** failed\n"},  // ISEV IWAR = 2
      {0, 0, "      failed\n"},  // ISEV 100
      {0, 1, "      failed\n"},  // ISEV 0
      {2, -1, ""},               // only emptied
  };
  for (const Case& c : cases) {
    clearStream(out_);
    MSGSTS("M", "R", 1, c.severity);
    MSGPUT("failed");
    MSGSTU(c.mode);
    EXPECT_EQ(out(), c.shown) << c.severity << " " << c.mode;
    EXPECT_EQ(msgcom().linesUsed, 0);
    // Issuing by status also consumes the status, and mode -1 does so too although it shows
    // nothing.
    EXPECT_EQ(MsgStatusCode(), 0);
  }
}

TEST_F(MessagTest, InterfaceRoutinesIgnoreMissingTexts) {
  MsgPut(nullptr);
  // Unlike MSGPUT, which keeps an empty text as a blank line, MsgPut stores nothing for it.
  MsgPut("");
  MsgAppendText(1, nullptr);
  EXPECT_EQ(msgcom().linesUsed, 0);
  MsgPut("Value");
  MsgAppendInt(1, 3);
  MsgAppendText(2, "units");
  EXPECT_EQ(popAll(), std::vector<std::string>{"Value 3  units"});
}

}  // namespace
}  // namespace liskavor
