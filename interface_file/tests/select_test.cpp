// Opening, selecting, positioning and closing, and the selection of a
// results set of a direct-access file.
#include <gtest/gtest.h>

#include "interface_file/rif.h"
#include "interface_file/tests/rif_fixture.h"

namespace liskavor {
namespace {

using SelectTest = RifTest;

constexpr const char* kTwoSets = R"(
SET 5
GROUP HIERARCH 1 2 0 0
RECORD 4 1 0 0
GROUP WDRESREF 1 3 0 0
RECORD 5 1 0 0.5 0
SET 7
GROUP HIERARCH 1 2 0 0
RECORD 4 1 0 0
RECORD 4 2 0 0
GROUP W1MOTION 2 2 2 0
RECORD 6 2 2 1 2 3
)";

TEST_F(SelectTest, OpeningAnEmptyOldFileWarnsAndStillSelectsIt) {
  ASSERT_EQ(open("empty.uin", "NEW"), "EMPTY");
  int ierr = 0;
  CLOS73(1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(open("empty.uin", "OLD"), "RESULTS");
  EXPECT_TRUE(printed(" Warning from OPEN73: Old file is empty."));
  EXPECT_EQ(rifInputFile(), 1);
  // Selected again with progress lines: the chain has no results.
  int in = -1, none = 0;
  SFIL73(in, "KAPLIN", none, "DEFAULT", 0, ierr);
  in = 1;
  SFIL73(in, "KAPLIN", none, "DEFAULT", 1, ierr);
  EXPECT_EQ(ierr, kRifEmptyFile);
  EXPECT_TRUE(printed("     MD-file:    1 is empty."));
}

// A scratch file (an import's transient copy) packs many short records
// densely, so that it stays in the buffer pool; a file others read keeps
// the layout of a whole pool block per record. Either way every record
// reads back as written.
TEST_F(SelectTest, AScratchFilePacksShortRecordsAndANamedFileKeepsItsLayout) {
  constexpr int kRecords = 300;
  struct Case {
    const char* name;
    const char* keyword;
    std::int64_t atLeast, below;  // bounds of the high-water mark in words
  };
  for (const Case& c : {Case{"named.uin", "NEW", 1024 * kRecords, 1024 * (kRecords + 8)},
                        Case{"", "SCRATCH", 0, 16 * kRecords}}) {
    ASSERT_NE(open(c.name, c.keyword), "ERROR") << c.keyword;
    int ierr = 0;
    for (int r = 1; r <= kRecords; ++r) {
      std::vector<float> values{5, static_cast<float>(r), 0, 0.25f * r, 1};
      int nw = 5, ndim = 5;
      PRES73("WDRESREF", nw, values, ndim, ierr);
      ASSERT_EQ(ierr, 0) << c.keyword << " record " << r;
    }
    const std::int64_t mrc = kaplState().word(19);  // MD-file 1's high-water mark
    EXPECT_GE(mrc, c.atLeast) << c.keyword;
    EXPECT_LT(mrc, c.below) << c.keyword;
    int in = 1, none = 0;
    SFIL73(in, "KAPLIN", none, "DEFAULT", 0, ierr);
    std::vector<float> record(10);
    for (int r = 1; r <= kRecords; ++r) {
      int nw = 0;
      const std::array<int, 1> ref{r};
      GRES73("WDRESREF", nw, ref, 1, record, 10, ierr);
      ASSERT_EQ(ierr, 0) << c.keyword << " record " << r;
      EXPECT_EQ(nw, 5);
      EXPECT_EQ(record[3], 0.25f * r) << c.keyword << " record " << r;
    }
    CLOS73(1, ierr);
    ASSERT_EQ(ierr, 0) << c.keyword;
  }
}

TEST_F(SelectTest, OpeningRefusals) {
  std::array<char, 16> status{};
  ftAssign(status, "READ");
  OPEN73(2, "", "x.uin", "", status);
  EXPECT_EQ(ftTrimmed(std::string_view(status.data(), status.size())), "ERROR");
  EXPECT_TRUE(printed(" Illegal MD-file number=    2"));
  EXPECT_EQ(open("missing.uin", "OLD"), "ERROR");
  EXPECT_TRUE(printed(" Error from OPEN73: Could not open file."));
}

TEST_F(SelectTest, TheFileTableHasTenSlots) {
  int ierr = 0;
  int none = 0;
  for (int unit = 20; unit < 30; ++unit) {
    int in = unit;
    SFIL73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  int in = 30;
  SFIL73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
  EXPECT_EQ(ierr, kRifNoFileSlot);
  EXPECT_EQ(rifcom().fault, "All 10 slots of the table of result files are taken.");
  int current = 0;
  SFIL73(current, "CURRENT", none, "DEFAULT", 0, ierr);
  EXPECT_EQ(ierr, 0) << "DEFAULT and CURRENT need no slot";
  EXPECT_EQ(rifcom().fault, "") << "the reason goes with the failure";
  EXPECT_EQ(current, 29);
  in = -25;
  SFIL73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
  in = 30;
  SFIL73(in, "FORMATTED", none, "DEFAULT", 0, ierr);
  EXPECT_EQ(ierr, 0) << "a freed slot is taken again";
}

TEST_F(SelectTest, ReadingTheFileJustWrittenCompletesItsTemporaryTables) {
  ASSERT_EQ(open("w.uin", "NEW"), "EMPTY");
  int ierr = 0;
  const std::array<int, 3> unknown{0, 0, 0};
  PTAB73("TEMP", unknown, 1, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_TRUE(group("TEMP").temporary());
  int in = 1, none = 0;
  SFIL73(in, "KAPLIN", none, "DEFAULT", 0, ierr);
  EXPECT_FALSE(group("TEMP").temporary());
  EXPECT_GT(group("TEMP").IHTAB, 0);
}

TEST_F(SelectTest, ResultsSetOneFallsBackToTheFirstSet) {
  writeAndOpen("two.uin", kTwoSets);
  struct Case {
    int asked;
    int status;
    int selected;  // IREF on return
    int groups;
    const char* fault;  // told to the user
  } cases[] = {
      {1, 0, 5, 2, ""},                                       // not present: the first set stands in
      {5, 0, 5, 2, ""},                                       // selected already: nothing is read
      {7, 0, 7, 2, ""},                                       // HIERARCH entry reused, the rest reloaded
      {2, kRifSetNotFound, 2, 1, "It holds no results set 2."},  // only set 1 falls back; HIERARCH stays
      {0, 0, 5, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    int iref = c.asked;
    int ierr = 0;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, c.status);
    EXPECT_EQ(iref, c.selected);
    EXPECT_EQ(rifcom().fault, c.fault);
    int n = 0;
    for (int g = 1; g <= rifcom().groupCount; ++g) n += rifcom().names[static_cast<std::size_t>(g - 1)].blank() ? 0 : 1;
    EXPECT_EQ(n, c.groups);
  }
}

TEST_F(SelectTest, HierarchyGroupsSurviveAChangeOfSet) {
  writeAndOpen("two.uin", kTwoSets);
  int iref = 5, ierr = 0;
  CSEL73(iref, ierr);
  ASSERT_EQ(ierr, 0);
  const std::int64_t header = group("HIERARCH").IHTAB;
  iref = 7;
  CSEL73(iref, ierr);
  ASSERT_EQ(ierr, 0);
  // The header of set 7's own HIERARCH replaces it in the kept entry.
  EXPECT_NE(group("HIERARCH").IHTAB, header);
  EXPECT_EQ(group("HIERARCH").NWTAB, 2);
  int IND = 0, NREF = 0, IREC = 0;
  FDGI73("WDRESREF", IND, NREF, IREC, ierr);
  EXPECT_EQ(IND, 0);
  EXPECT_EQ(ierr, kRifNoGroup);
  FDGI73("W1MOTION", IND, NREF, IREC, ierr);
  EXPECT_GT(IND, 0);
  EXPECT_EQ(ierr, 0);
}

TEST_F(SelectTest, DamagedDirectories) {
  struct Case {
    const char* layout;
    int status;
    int groups;
    const char* fault;  // how what the user is told begins ("": nothing)
  } cases[] = {
      // 8195 entries modulo 8192: the three groups.
      {"SET 1\nBIAS 8192\nGROUP A 1 1 0 0\nGROUP B 1 1 0 0\nGROUP C 1 1 0 0\n", 0, 3, ""},
      // An entry whose header has a blank name is skipped.
      {"SET 1\nBLANKHEADER\nGROUP A 1 1 0 0\nGROUP B 1 1 0 0\n", kRifBlankHeaderSkipped, 2,
       "The pointer table header at position "},
      // A count of entries other than those the table holds: one past
      // them reads the word after the table as an entry, one short leaves
      // groups out. Neither is read in part.
      {"SET 1\nBIAS 1\nGROUP A 1 1 0 0\nGROUP B 1 1 0 0\nGROUP C 1 1 0 0\n", kRifHeaderCorrupt, 0,
       "Its directory of pointer tables gives 4 entries,\nbut its table holds 3."},
      {"SET 1\nBIAS -1\nGROUP A 1 1 0 0\nGROUP B 1 1 0 0\nGROUP C 1 1 0 0\n", kRifHeaderCorrupt, 0,
       "Its directory of pointer tables gives 2 entries,\nbut entry 3 past them holds "},
      {"SET 1\nBIAS 8193\nGROUP A 1 1 0 0\nGROUP B 1 1 0 0\nGROUP C 1 1 0 0\n", kRifHeaderCorrupt, 0,
       "Its directory of pointer tables gives 4 entries (8196 modulo 8192),\nbut its table holds 3."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const std::string name = "d" + std::to_string(++n) + ".uin";
    writeAndOpen(name, c.layout);
    int iref = 0, ierr = 0;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, c.status);
    EXPECT_EQ(rifcom().groupCount, c.groups);
    // What the user is told of the damage.
    const std::string& fault = rifcom().fault;
    EXPECT_TRUE(fault.starts_with(c.fault) && (*c.fault == 0) == fault.empty()) << fault;
    CLOS73(1, ierr);
  }
  EXPECT_TRUE(printed(" *** Pointer table header is empty or destroyed."));
}

TEST_F(SelectTest, LookupsOnTheInputSide) {
  writeAndOpen("box.uin", "SET 1\nGROUP W1MOTION 2 2 2 0\nRECORD 6 1 1 0 0 0\n");
  int iref = 0, ierr = 0;
  CSEL73(iref, ierr);
  struct Case {
    const char* name;
    bool found;
    int nref, irec, status;
  } cases[] = {
      {"W1MOTION", true, 2, 0, 0},
      {"GNODE", false, 1, 3, kRifNoGroup},
      {"TDNODE", false, 1, 4, kRifNoGroup},
      {"W2HDRIFT", false, 0, 0, kRifUnknownType},
      {"        ", false, 0, 0, kRifNoGroup},  // a blank slot of the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int IND = -1, NREF = -1, IREC = -1;
    FDGI73(c.name, IND, NREF, IREC, ierr);
    EXPECT_EQ(IND > 0, c.found);
    EXPECT_EQ(NREF, c.nref);
    EXPECT_EQ(IREC, c.irec);
    EXPECT_EQ(ierr, c.status);
  }
}

TEST_F(SelectTest, RewindClearsThePositionOfItsReferences) {
  writeAndOpen("r.uin", "SET 1\nGROUP W1MOTION 2 2 2 0\nRECORD 6 1 1 0 0 0\nGROUP EMPTY 3 1 1 1\n");
  int iref = 0, ierr = 0;
  CSEL73(iref, ierr);
  RifGroup& g = group("W1MOTION");
  g.IDSEQ = g.IDSEQ2 = g.IDSEQ3 = g.IPSEQ = 9;
  RWND73("W1MOTION", 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(g.IDSEQ, 0);
  EXPECT_EQ(g.IDSEQ2, 0);
  EXPECT_EQ(g.IPSEQ, 0);
  EXPECT_EQ(g.IDSEQ3, 9);
  EXPECT_EQ(g.ISQORD, 2);
  EXPECT_EQ(rifcom().defaultOrder, 2);
  RWND73("EMPTY", 0, ierr);
  EXPECT_EQ(ierr, kRifEndOfGroup);
  RWND73("NOSUCH", 0, ierr);
  EXPECT_EQ(ierr, kRifNoGroup);
}

TEST_F(SelectTest, CloseReleasesTheGroupsOfEveryFile) {
  ASSERT_EQ(open("a.uin", "NEW"), "EMPTY");
  int ierr = 0;
  const std::array<int, 3> unknown{0, 0, 0};
  PTAB73("TEMP", unknown, 1, ierr);
  const std::array<int, 3> one{2, 0, 0};
  PTAB73("KEPT", one, 1, ierr);
  // A group of another file (as if loaded earlier) goes too.
  rifcom().groups[static_cast<std::size_t>(rifcom().groupCount)].IFTAB = 7;
  rifcom().names[static_cast<std::size_t>(rifcom().groupCount)] = "OTHER";
  ++rifcom().groupCount;
  CLOS73(1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rifcom().groupCount, 0);
  EXPECT_EQ(rifcom().scratch[1].state, 0) << "the temporary table's array is free again";
  EXPECT_EQ(rifInputFile(), -1);
  EXPECT_EQ(rifOutputFile(), -1);
}

}  // namespace
}  // namespace liskavor
