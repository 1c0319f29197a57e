// Error reports: the composed lines of the catalogue, the fatal end with
// its dump file, and what a fatal error leaves of the model file.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "database/tests/rk_fixture.h"

namespace liskavor {
namespace {

// Compares reports line by line and reads dump and model files back. Fatal ends arrive as
// exceptions from the exit hook, so a test can go on to look at what the ending run left behind.
class RkErrTest : public RkTest {
 protected:
  // The message lines shown, without the message module's indent and
  // without empty lines.
  std::vector<std::string> shownLines() {
    // Fetching the messages also empties the capture, so each call gives what was shown since the
    // one before.
    std::vector<std::string> lines;
    std::istringstream in(messages());
    std::string line;
    while (std::getline(in, line)) {
      if (ftTrimmed(line).empty()) continue;
      // The indent is 6 columns wide. Blanks after it are kept, since continuation lines are
      // recognised by their further 18.
      lines.push_back(std::string(ftTrimmed(line.size() > 6 ? line.substr(6) : line)));
    }
    return lines;
  }

  static std::string fileText(const char* name) {
    const std::vector<char> bytes = fileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
};

// These errors return to the caller. The values fill the number fields of the catalogue's lines in
// order: for -60 the 3, 9 and 2 become error count, unit and directory.
TEST_F(RkErrTest, ReportsThatReturnComposeTheCatalogueLines) {
  const std::string pad(18, ' ');
  struct Case {
    int ierr;
    const char* name;
    std::vector<int> values;
    const char* text;
    std::vector<std::string> lines;
  };
  // Among the edge cases, 123456789 has nine digits for a field of eight and prints as asterisks,
  // a $ in a file name comes out unchanged, and the blank that pads a routine name to six
  // characters is not shown.
  const Case cases[] = {
      {-60, "RKDIRU", {3, 9, 2}, " ",
       {"%RK--------INFO:       3 TABLE and FIELD description errors detected",
        pad + "DIRECTORY DBUNI =        9 and IDDIR =        2 CLOSED"}},
      {-13, "RKDIRO", {-1}, "model.mod",
       {"%RK--------INFO:  Failed to READ from DATABASE file", pad + "model.mod",
        pad + "DATABASE file is empty or incomplete"}},
      {-14, "RKIPWR", {38}, "model.mod",
       {"%RK--------INFO:  Failed to WRITE to DATABASE file", pad + "model.mod",
        pad + "    38:" }},
      {-17, "RKDBFO", {870122, 941101}, "a$b.mod",
       {"%RK--------INFO:  Failed to OPEN DATABASE file", pad + "a$b.mod", pad + "DATABASE file has to be converted",
        pad + "DATABASE file version = 870122  RK version = 941101"}},
      {-31, "RKTAB ", {123456789, 48}, " ",
       {"%RK--------ERROR: TABLE description ERROR detected in RKTAB",
        pad + "IDTAB = ******** is out of range 1 to       48"}},
      {-54, "RKFLD ", {101, 102, 7}, "KDFLD",
       {"%RK--------ERROR: FIELD description ERROR detected in RKFLD", pad + "Illegal value of KDFLD",
        pad + "New value      101 =/      102 Old value", pad + "IDFLD =        7"}},
      {-44, "RKFLD ", {}, " ",
       {"%RK--------ERROR: FIELD description ERROR detected in RKFLD",
        pad + "\"CALL RKTAB\" before \"CALL RKFLD\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ierr);
    messages();
    RKERRO(c.ierr, c.name, c.values, c.text);
    std::vector<std::string> lines = shownLines();
    // The count is checked first because the loop indexes both lists.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The I/O status text is the utility module's: only its start is ours.
      if (c.ierr == -14 && i == 2) {
        EXPECT_EQ(lines[i].substr(0, c.lines[i].size()), c.lines[i]);
      } else {
        EXPECT_EQ(lines[i], c.lines[i]);
      }
    }
  }
}

TEST_F(RkErrTest, NumbersOutsideTheCatalogueEndTheProgramAsInternalErrors) {
  // One positive number and three negative ones that have no entry in the catalogue.
  for (int ierr : {5, -1, -43, -111}) {
    SCOPED_TRACE(ierr);
    // The process survives the thrown exit, so the mark of a fatal error in progress is cleared by
    // hand before the next number.
    rkcom().inFatal = false;
    messages();
    EXPECT_EQ(exitCodeOf([&] { RKERRO(ierr, "RKTEST", {}, " "); }), 1);
    const std::vector<std::string> lines = shownLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "%RK--------FATAL: INTERNAL RK ERROR detected in RKTEST");
    std::string number = std::to_string(ierr);
    // The number stands right-justified in four columns: 5 gets three blanks before it and -111
    // none. A longer number would make the unsigned subtraction wrap round.
    EXPECT_EQ(lines[1], std::string(18, ' ') + "Illegal error number = " + std::string(4 - number.size(), ' ') + number);
  }
}

TEST_F(RkErrTest, FatalErrorWritesTheDumpClosesTheFileAndExitsWithOne) {
  createModel();
  ASSERT_EQ(newDirectory(1), 0);
  int idtab = 0;
  int idfld = 0;
  int iktab = 0;
  RKTAB(idtab, "SES", JINIT, "Session table");
  // The key table number is passed as 0, so the definition makes a table for the key itself. It
  // appears in the dump as table 2, named after the field.
  RKFLD(idfld, "SES.NAME", JCKEY, iktab, 8, JNONE, 16, "Session name");
  messages();

  // Directory 5 was never opened. The report names RKIDRL, the routine that looks for it, and not
  // the RKDIRC called here.
  EXPECT_EQ(exitCodeOf([] {
              int status = 0;
              RKDIRC(kRkModelUnit, 5, status);
            }),
            1);
  const std::string shown = messages();
  EXPECT_NE(shown.find("%RK--------FATAL: PROGRAMMING ERROR detected in RKIDRL"), std::string::npos) << shown;
  EXPECT_NE(shown.find("DIRECTORY DBUNI =        9 and IDDIR =        5"), std::string::npos);
  EXPECT_NE(shown.find("DIRECTORY is NOT OPEN"), std::string::npos);
  EXPECT_NE(shown.find("FATAL SYSTEM ERROR FROM RKERRO"), std::string::npos);

  const std::string dump = fileText("rkdump.dmp");
  for (const char* heading :
       {"FIXED PARAMETERS", "COMMON BLOCK CONTROL TABLE", "PAGES IN COMMON BLOCK", "DIRECTORIES IN COMMON BLOCK",
        "DIRECTORY\n", "TABLES TABLE", "FIELDS TABLE", "RECORD ACCESS TABLE\n", "KEY INFORMATION",
        "VIRTUAL DATA ARRAY", "NAME and DESCRIPTION"})
    EXPECT_NE(dump.find(heading), std::string::npos) << heading;
  // Nothing has been deleted in this directory, so the dump leaves that heading out.
  EXPECT_EQ(dump.find("DELETED AREA LIST"), std::string::npos);
  // The default pool is 262144 words, which is 64 pages of 4096. Its frame 0 belongs to the
  // administration, as the next row checks.
  EXPECT_NE(dump.find("\n SIZIA=      262144\n"), std::string::npos);
  EXPECT_NE(dump.find("\n     0    -11 ADM. COMMON   11      1 CLEAN      0             1\n"), std::string::npos);
  EXPECT_NE(dump.find(" SES.NAME         Session name"), std::string::npos);
  // The table and its key table, each with its code.
  EXPECT_NE(dump.find("    1 SES             21    22    36     1     0     1     1"), std::string::npos);
  EXPECT_NE(dump.find("    2 SES.NAME        -2   127    20     1     0     0     0"), std::string::npos);

  // Closed properly on the way out: the next open has nothing to report.
  rkcomReset();
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  messages();
  ASSERT_EQ(openModel(), 0);
  EXPECT_EQ(messages().find("NOT BEEN CLOSED"), std::string::npos);
  ASSERT_EQ(openDirectory(1), 0);
  EXPECT_EQ(tableNamed("SES"), 1);
}

// While its reader has installed a refusal (a model being opened, whose
// records may not agree), a fatal error is handed to it with its first
// line of text: no fatal lines, no dump; the refusal ends the run itself.
// Later fatal errors are reported as usual.
TEST_F(RkErrTest, AFatalErrorGoesToTheRefusalInstalled) {
  createModel();
  ASSERT_EQ(newDirectory(1), 0);
  std::string handed;
  // The refusal holds a reference to a local string, so it must not be called after this test. It
  // throws 3 because an ordinary fatal end gives 1, which tells the two ways out apart.
  rkcom().refuseFatal = [&](const std::string& what) {
    handed = what;
    throw ProcessExit{3};
  };
  messages();
  EXPECT_EQ(exitCodeOf([] {
              int status = 0;
              RKDIRC(kRkModelUnit, 5, status);
            }),
            3);
  EXPECT_EQ(handed, "DIRECTORY DBUNI =        9 and IDDIR =        5");
  EXPECT_EQ(messages().find("FATAL"), std::string::npos);
  // SetUp removed any earlier dump file, so one found here would come from this error.
  EXPECT_FALSE(std::ifstream("rkdump.dmp").good());
  // The refusal is used once and then taken out, which is why later errors take the usual way.
  EXPECT_FALSE(rkcom().refuseFatal);
}

// An internal error means that the pool may be wrong, so its contents are not written on the way
// out. The two tables lie on either side of the last write to show where the file stops.
TEST_F(RkErrTest, FatalInternalErrorLeavesTheFileAsLastWrittenAndUnclosed) {
  createModel();
  ASSERT_EQ(newDirectory(1), 0);
  int idtab = 0;
  RKTAB(idtab, "KEPT", JINIT, "written by the command write");
  int status = 0;
  rkWriteOpenDirectories(status);
  ASSERT_EQ(status, 0);
  // Back to 0 so that RKTAB defines a new table instead of getting the number of the first.
  idtab = 0;
  RKTAB(idtab, "LOST", JINIT, "defined after it");

  EXPECT_EQ(exitCodeOf([] { RKERRO(-2, "RKTEST", {}, " "); }), 1);
  // The unit is released even though the file is not closed as a database.
  EXPECT_FALSE(rioIsOpen(kRkModelUnit));
  const std::vector<char> bytes = fileBytes("model.mod");
  // Words 5 and 6 of the header count opens and closes. One open against no close is what the next
  // open reports.
  EXPECT_EQ(fileWord(bytes, 5), 1);
  EXPECT_EQ(fileWord(bytes, 6), 0);

  rkcomReset();
  RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  messages();
  ASSERT_EQ(openModel(), 0);
  EXPECT_NE(messages().find("has previously NOT BEEN CLOSED properly"), std::string::npos);
  ASSERT_EQ(openDirectory(1), 0);
  EXPECT_GT(tableNamed("KEPT"), 0);
  EXPECT_EQ(tableNamed("LOST"), 0);
}

// The blocks of a resident page and the ring of deleted areas, with a
// record, two free blocks and a damaged trailer.
TEST_F(RkErrTest, DumpListsTheBlocksOfResidentPagesAndTheDeletedRing) {
  createModel();
  ASSERT_EQ(newDirectory(1, 8192), 0);
  int idtab = 0;
  RKTAB(idtab, "TABLE1", JINIT, "a table");
  std::int32_t rec = 0;
  int status = 0;
  RKIADP(kRkModelUnit, 1, 1, rec, status);
  rkPageRecord(0) = rec;
  int a = 1;
  const std::int32_t idx = RKAFRM(a, 1, 0);
  ASSERT_NE(idx, kRkUndefined);
  // An address is 8 times the word address plus a number below 8: word 6 gives 49 = 48 + 1, word
  // 16 gives 130 = 128 + 2. Free blocks hold their address negated, and the two here form a ring
  // in which each is both previous and next of the other.
  const std::int32_t blocks[][6] = {
      // word address, first word, previous, next, table, length
      {0, 1, -1, -1, 1, 6},
      {6, -49, 130, 130, 0, 10},
      {16, -130, 49, 49, 0, 8},
  };
  for (const auto& b : blocks) {
    // The first five words are the header and the last word repeats the first. For the block at
    // word 6 with length 10, the trailer is word 15 and holds -49.
    for (int k = 0; k < 5; ++k) rkWord(idx + b[0] + k) = b[k + 1];
    rkWord(idx + b[0] + b[5] - 1) = b[1];
  }
  rkWord(idx + 16 + 7) = 999;  // the last block's trailer is damaged
  // The directory words have to match the blocks: 6 + 10 + 8 = 24 words in use, the ring starting
  // at 49, and two free blocks with 10 + 8 = 18 words.
  rkDct(RkDct::SZDIR) = 24;
  rkDct(RkDct::IADEL) = 49;
  rkDct(RkDct::NDDIR) = 2;
  rkDct(RkDct::SDDIR) = 18;
  rkDct(RkDct::MXDEL) = 10;

  // Opening the dump anew keeps the one before as a .bak file, so with this order part 6 is found
  // there and part 7 under the plain name.
  for (int part : {6, 7}) RKIDMP(20, part);  // each opens the dump file anew
  const std::string dump7 = fileText("rkdump.dmp");
  const std::string dump6 = fileText("rkdump.dmp.bak");
  // Builds a row as the dump lays it out, with the word both within the page and within the pool,
  // and the address both whole and modulo 8. Free blocks have no table name.
  auto row6 = [&](int w, int address, int length, const char* table, int prev, int next, const char* error) {
    char buf[200];
    std::snprintf(buf, sizeof buf, " %8d%10d%10d%2d%10d  %-6s%10d%10d  %-8s\n", w, idx + w, address, address % 8,
                  length, table, prev, next, error);
    return std::string(buf);
  };
  EXPECT_NE(dump6.find(row6(0, 1, 6, "TABLE1", -1, -1, "")), std::string::npos) << dump6;
  EXPECT_NE(dump6.find(row6(6, 49, 10, "", 130, 130, "")), std::string::npos) << dump6;
  EXPECT_NE(dump6.find(row6(16, 130, 8, "", 49, 49, "TAIL-ADR")), std::string::npos) << dump6;

  // The ring's rows also show the trailer as found, so the damaged block must print 999 beside its
  // error.
  auto row7 = [](int address, int prev, int next, int length, int tail, const char* error) {
    char buf[200];
    std::snprintf(buf, sizeof buf, " %8d%10d%10d  %-12s%10d%10d  %-8s\n", address, prev, next, "", length, tail, error);
    return std::string(buf);
  };
  EXPECT_NE(dump7.find(" IADEL=          49     SDDIR=          18     NDDIR=           2"), std::string::npos) << dump7;
  EXPECT_NE(dump7.find(row7(49, 130, 130, 10, -49, "")), std::string::npos) << dump7;
  EXPECT_NE(dump7.find(row7(130, 49, 49, 8, 999, "TAIL-ADR")), std::string::npos) << dump7;
}

TEST_F(RkErrTest, DumpPartsOutsideOneToEightWriteNothing) {
  // RKDUMP changes the part number it is given: each of these comes back one lower, 0 as -1 and 9
  // as 8. It therefore needs a variable of its own.
  for (const auto& [part, result] : {std::pair{0, -1}, {9, 8}, {-3, -4}}) {
    int p = part;
    RKDUMP(6, p);
    EXPECT_EQ(p, result);
  }
}

}  // namespace
}  // namespace liskavor
