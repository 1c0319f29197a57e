/*
 * Runs the start-up routine OPEN00 with different file counts, units and record lengths, then
 * checks the error flag, the printed report and the words laid out in the work array. Tests build
 * their arguments with `reserved`, change the one or two values of interest and pass them to
 * `run`. OPEN00 writes some of the arguments back, so they are inspected afterwards as well. A
 * test that starts more than once calls `fresh` in between, so that each start has its own state.
 */
#include "filestore/kaplstart.h"

#include <gtest/gtest.h>

#include "kapl_fixture.h"

namespace liskavor {
namespace {

class StartUp : public KaplTest {
 protected:
  struct Args {
    std::int64_t ncda = 0, nmdf = 0, nsf = 0, nwr = 0;
    std::vector<std::int64_t> mnwsr, mnws, mcdfu = {0, 0}, mmdfu, msfu;
  };
  // Takes the arguments by reference because OPEN00 changes them: NWR 0 comes back as 1024 and NSF
  // -1 as 1.
  std::int64_t run(Args& a) {
    OPEN00(a.ncda, a.nmdf, a.nsf, a.nwr, a.mnwsr, a.mnws, a.mcdfu, a.mmdfu, a.msfu);
    return kaplState().ctrl.IERR;
  }
  // Gives every file unit 0, which reserves an entry without opening a file, and sizes the arrays
  // to match the counts.
  static Args reserved(std::int64_t files, std::int64_t saves) {
    Args a;
    a.nmdf = files;
    a.mnws.assign(static_cast<std::size_t>(files), 1);
    a.mmdfu.assign(static_cast<std::size_t>(files), 0);
    a.nsf = saves;
    a.mnwsr.assign(static_cast<std::size_t>(saves), 100);
    a.msfu.assign(static_cast<std::size_t>(saves), 0);
    return a;
  }
};

TEST_F(StartUp, ArgumentChecks) {
  struct Case {
    const char* what;
    Args args;
    std::int64_t ierr;
  };
  std::vector<Case> cases;
  cases.push_back({"NMDF 25 and NSF 25", reserved(25, 25), 0});
  {
    Args a = reserved(1, 0);
    a.ncda = 201;
    cases.push_back({"NCDA 201", a, kOpenBadNcda});
  }
  cases.push_back({"NMDF 26", reserved(26, 0), kOpenBadNmdf});
  cases.push_back({"NSF 26", reserved(0, 26), kOpenBadNsf});
  {
    Args a = reserved(1, 0);
    a.nwr = 1000000;
    cases.push_back({"NWR = LENGT", a, kOpenBadNwr});
  }
  {
    // Two neighbouring lengths pin down the limit: 499944 is accepted and 499945 is not. The list
    // stores copies, so `a` can be changed after the first push.
    Args a = reserved(0, 1);
    a.mnwsr = {499944};
    cases.push_back({"record 499944", a, 0});
    a.mnwsr = {499945};
    cases.push_back({"record 499945", a, kOpenBadRecordLength});
  }
  {
    Args a = reserved(1, 0);
    a.ncda = 9;
    cases.push_back({"unit 0 with 9 CD-arrays", a, 0});
    // Nine CD-arrays are enough while the file has unit 0, but not once it has a real unit.
    a.mmdfu = {12};
    cases.push_back({"unit 12 with 9 CD-arrays", a, kOpenBadNcda});
  }
  {
    Args a = reserved(1, 0);
    a.ncda = 1;
    a.mcdfu = {-1, 0};
    cases.push_back({"negative CD unit", a, kOpenBadCdUnits});
  }
  {
    Args a = reserved(2, 0);
    a.mnws.pop_back();  // the array holds fewer values than NMDF
    cases.push_back({"short MNWS", a, kOpenBadNmdf});
  }
  for (Case& c : cases) {
    fresh(kKaplWorkSize);
    quiet();
    std::int64_t ierr = run(c.args);
    EXPECT_EQ(ierr, c.ierr) << c.what;
    // The error line must appear exactly when the start fails, even though printing is turned
    // down.
    EXPECT_EQ(printed(" *** ERROR RETURN FROM OPEN00 ***"), c.ierr != 0) << c.what;
  }
}

TEST_F(StartUp, SilentStartWritesNothingAndLaysOutEntriesAndPool) {
  quiet();
  Args a = reserved(2, 1);
  EXPECT_EQ(run(a), 0);
  EXPECT_TRUE(lines.empty());
  KaplCtrl& c = kaplState().ctrl;
  EXPECT_EQ(a.nwr, 1024);
  EXPECT_EQ(c.NMDF, 2);
  EXPECT_EQ(c.NSF, 1);
  // Reserved MD-file entry 2: words 11, 13, 14, 17, 18 of 20..38.
  EXPECT_EQ(kaplState().word(38 - 19 + 11), -1);
  // Word p of entry i is word 19 * i - 19 + p of the array, so this is word 32.
  EXPECT_EQ(kaplState().word(38 - 19 + 13), 1);
  EXPECT_EQ(kaplState().word(38 - 19 + 14), 1);
  EXPECT_EQ(kaplState().word(38 - 19 + 17), 38);
  EXPECT_EQ(kaplState().word(38 - 19 + 18), 38);
  // Save-file entry 1 (entry 3) holds its record length; the pool follows.
  EXPECT_EQ(kaplState().word(57 - 19 + 14), 100);
  // Three entries of 19 words fill words 1 to 57, so the pool begins at 58.
  EXPECT_EQ(c.IXHASH, 58 + 2);
  EXPECT_EQ(kaplState().word(0), 19);
}

TEST_F(StartUp, ReportsFollowThePrintSwitch) {
  Args a = reserved(1, 0);
  EXPECT_EQ(run(a), 0);
  EXPECT_TRUE(printed("\f    CONTROL INFORMATION FROM KAPLIN DATA HANDLING SYSTEM."));
  EXPECT_TRUE(printed("     *****************************************************"));
  EXPECT_TRUE(printed("     Subroutine library version : KAPLIN D8.4-02/ 6-APR-2011/DP "));
  EXPECT_TRUE(printed("     MD-FILE    1 RESERVED IO PACKET WITH INDEX   1"));
  EXPECT_FALSE(printedContaining("ENTERING OPEN00"));

  fresh(kKaplWorkSize);
  kaplState().ctrl.IPSWAL = 3;
  a = reserved(1, 0);
  // The entering line shows the 1 as passed in, before it is raised to 1024.
  a.nwr = 1;
  EXPECT_EQ(run(a), 0);
  EXPECT_TRUE(printed("     ENTERING OPEN00 : NCDA=   0 NMDF=   1 NSF=   0 NWR=    1"));
  EXPECT_TRUE(printed("     MNWS="));
  EXPECT_TRUE(printed("          1"));
  EXPECT_TRUE(printed("     LEAVING OPEN00"));
  EXPECT_EQ(a.nwr, 1024);
}

TEST_F(StartUp, NegativeSaveFileCountAsksForARestart) {
  quiet();
  Args a = reserved(0, 1);
  // The sign only carries the restart request; the count that comes back is positive.
  a.nsf = -1;
  EXPECT_EQ(run(a), 0);
  EXPECT_EQ(a.nsf, 1);
  EXPECT_EQ(kaplState().ctrl.NSF, 1);
}

TEST_F(StartUp, TooSmallWorkAreaFailsTheStart) {
  // One entry takes 19 of the 3000 words, which leaves the 2981 in the message; a buffer of 1029
  // words is NWR = 1024 plus 5.
  fresh(3000);
  Args a = reserved(1, 0);
  EXPECT_EQ(run(a), kOpenStepFailed);
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM MDOP00 ***"));
  EXPECT_TRUE(printed("     *** BUFFER AREA    2981 WORDS TOO SMALL FOR BUFFER SIZE 1029 WORDS ***"));
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM OPEN00 ***"));
  EXPECT_TRUE(printed("     ERROR FLAG = -1"));
}

TEST_F(StartUp, FileWithAUnitIsOpenedAsScratch) {
  // MD-files with units need the allocation accounts in CD-array 10.
  quiet();
  Args a = reserved(1, 0);
  a.ncda = 10;
  a.mmdfu = {12};
  a.mcdfu = {10, 11};
  EXPECT_EQ(run(a), 0);
  EXPECT_EQ(kaplState().word(1 + 2), 12);              // unit in the packet
  EXPECT_EQ(kaplState().word(1 + 3), 1024);            // sector size NWR
  EXPECT_EQ(kaplState().word(15), 137438952960);       // maximum length
  // NSPI is stored times 1000 with the precision added: 2 * 1000 + 1.
  EXPECT_EQ(kaplState().word(13), 2000 + 1);           // NSPI and precision
}

TEST_F(StartUp, SaveFiles) {
  struct Case {
    std::int64_t msfu;
    std::int64_t ierr;
  } cases[] = {
      {-13, 0},               // direct scratch file on unit 13
      {13, kOpenStepFailed},  // sequential: no record-I/O facility in this program
  };
  for (const Case& c : cases) {
    fresh(kKaplWorkSize);
    quiet();
    Args a = reserved(0, 1);
    a.mnwsr = {64};
    a.msfu = {c.msfu};
    EXPECT_EQ(run(a), c.ierr) << c.msfu;
    // A failed start is checked by its message alone, as the words below are expected only after a
    // successful one.
    if (c.ierr != 0) {
      EXPECT_TRUE(printed(" *** ERROR RETURN FROM SAOP00 ***"));
      continue;
    }
    KaplState& s = kaplState();
    EXPECT_EQ(s.word(14), 64);              // record length
    // The limit is the same as for the MD-file with 1024-word sectors, so it does not vary with
    // the record length of 64.
    EXPECT_EQ(s.word(15), 137438952960);    // maximum length of a direct file
    EXPECT_EQ(s.word(16), 1);               // the packet's INDU
    EXPECT_EQ(s.word(1 + 2), 13);           // unit
    EXPECT_EQ(s.word(1 + 5), 0);            // transfers are counted
    // The single entry ends at word 19, so the pool begins at 20.
    EXPECT_EQ(s.ctrl.IXHASH, 20 + 2);
  }
}

TEST_F(StartUp, StartCounterAndRestartSwitch) {
  EXPECT_EQ(NSTA00(), 0);
  ISTA00();
  ISTA00();
  EXPECT_EQ(NSTA00(), 2);
  EXPECT_EQ(IRST00(), 0);
  SRST00(3);
  EXPECT_EQ(IRST00(), 3);
  char text[30];
  LVER00(text);
  // The version text fills all 30 characters, including the final blank, and has no terminator,
  // hence the explicit length.
  EXPECT_EQ(std::string(text, 30), "KAPLIN D8.4-02/ 6-APR-2011/DP ");
}

}  // namespace
}  // namespace liskavor
