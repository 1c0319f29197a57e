/*
 * Checks how UXEXIT ends the process, together with the standard unit numbers and the lines
 * written to them. UXEXIT runs the registered shutdown steps, closes open record units and ends
 * with the given code. In the fixture a hook turns that end into a ProcessExit exception, so one
 * test can end several times and look at the state in between. Steps and unit numbers are shared
 * by the whole process, hence the reset around each fixture test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

class UtxExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    setExitHook(throwProcessExit);
  }
  void TearDown() override { resetProcessState(); }
};

// Gives the code carried by the exception, or -12345, which no test expects, if UXEXIT returns
// without throwing.
int exitCodeOf(int code) {
  try {
    UXEXIT(code);
  } catch (const ProcessExit& e) {
    return e.code;
  }
  return -12345;
}

TEST_F(UtxExitTest, RunsStepsInRegistrationOrderOnceThenThrowsWithTheCode) {
  // The steps hold this vector by reference, so none may still be waiting to run when the test
  // body ends.
  std::vector<std::string> ran;
  addShutdownStep("journal", [&] { ran.push_back("journal"); });
  const int print = addShutdownStep("print", [&] { ran.push_back("print"); });
  addShutdownStep("model", [&] { ran.push_back("model"); });
  removeShutdownStep(print);
  removeShutdownStep(9999);  // unknown ids are ignored

  EXPECT_EQ(exitCodeOf(1), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"journal", "model"}));
  EXPECT_TRUE(shutdownStepNames().empty());

  // A second end (the test survived the first) finds nothing left to run.
  EXPECT_EQ(exitCodeOf(0), 0);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(UtxExitTest, StepThatEndsTheProcessDoesNotRunTheStepsAgain) {
  std::vector<std::string> ran;
  addShutdownStep("first", [&] {
    ran.push_back("first");
    UXEXIT(1);  // a fatal error while shutting down
  });
  addShutdownStep("second", [&] { ran.push_back("second"); });

  // The code of the inner UXEXIT replaces the outer 0. A step leaves the list before it runs,
  // otherwise the inner call would start "first" again.
  EXPECT_EQ(exitCodeOf(0), 1);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  // The step that was not reached still runs at the next end.
  EXPECT_EQ(shutdownStepNames(), std::vector<std::string>{"second"});
  EXPECT_EQ(exitCodeOf(0), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UtxExitTest, ClosesOpenUnitsBeforeExiting) {
  int ios = 0;
  RioOpenSpec opening;
  opening.file = "utxexit_units.txt";
  opening.status = RioStatus::Unknown;
  rioOpen(21, opening, ios);
  ASSERT_EQ(ios, 0);
  rioWriteLine(21, "kept", ios);
  // The test never closes unit 21 itself, so the line read back below got to the file through
  // UXEXIT.
  EXPECT_EQ(exitCodeOf(2), 2);
  EXPECT_FALSE(rioIsOpen(21));
  std::ifstream in("utxexit_units.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "kept");
}

// Uses no fixture and so sets no throwing hook: the child process started by EXPECT_EXIT really
// ends, and its code and error output are checked from outside.
TEST(UtxExitProcess, RealExitRunsStepsAndUsesTheCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        utxReset();
        addShutdownStep("say", [] { std::fputs("step ran\n", stderr); });
        UXEXIT(3);
      },
      ::testing::ExitedWithCode(3), "step ran");
}

TEST_F(UtxExitTest, WalkbackAndWindupLinesGoToTheStandardOutputUnit) {
  int ios = 0;
  RioOpenSpec opening;
  opening.file = "utxexit_walk.txt";
  opening.status = RioStatus::Unknown;
  rioOpen(22, opening, ios);
  ASSERT_EQ(ios, 0);
  int lin = 5, lout = 22;
  // Option 1 stores the two numbers, which sends the lines of WINDUP and WALK to unit 22.
  UXUNIT(1, lin, lout);
  WINDUP();
  WALK();
  rioClose(22, RioDisposition::Keep, ios);

  std::ifstream in("utxexit_walk.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      " ***** WINDUP DUMMY ROUTINE CALLED",
      "        ",
      "        ",
      " %PROGRAM WALKBACK BY UTXLIB:WALK:",
      " _________________________________",
      "        ",
      " %NOT IMPLEMENTED",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(UtxExitTest, StandardUnitsAndTerminalRows) {
  int lin = 0, lout = 0;
  UXUNIT(2, lin, lout);
  EXPECT_EQ(lin, 5);
  EXPECT_EQ(lout, 6);
  lin = 15;
  lout = 16;
  UXUNIT(1, lin, lout);
  // Zeroed so that option 3 can be seen to leave them alone and option 2 to fetch the stored pair.
  lin = lout = 0;
  UXUNIT(3, lin, lout);  // other options do nothing
  EXPECT_EQ(lin, 0);
  UXUNIT(2, lin, lout);
  EXPECT_EQ(lin, 15);
  EXPECT_EQ(lout, 16);
  int rows = -1;
  UXTROW(rows);
  EXPECT_EQ(rows, 0);
}

}  // namespace
}  // namespace liskavor
