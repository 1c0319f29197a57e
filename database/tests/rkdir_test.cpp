// Directories: sizes and defaults, the slot and table checks, the close
// modes, switching the current directory, and refusing a damaged entry.
#include "database/tests/rk_fixture.h"

namespace liskavor {
namespace {

// Adds a count of control frames and a fresh start to the shared set-up. The checks read the slot,
// control and directory words of the current directory straight from the pool, so they have to
// come while it is open; what reached the file is read from its bytes after a write or close.
class RkDirTest : public RkTest {
 protected:
  // Frames owned by the control block of SLOT.
  static int controlFrames(int slot) {
    // Frames count from 0, and a frame of a control block carries minus its slot number as owner,
    // so the frames of slot 1 are those holding -1.
    int n = 0;
    for (int f = 0; f < rkWord(RkCtl::MXPAG); ++f) n += rkFrame(RkCtl::ALPAG, f) == -slot;
    return n;
  }

  // Brings file units, pool and model file back to the state after SetUp, for loops whose passes
  // end in a fatal error or a refused open. RKINIT takes the same arguments as SetUp, and the old
  // file goes after the resets and before createModel makes a new one.
  void restart() {
    rioReset();
    rkcomReset();
    RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
    std::remove("model.mod");
    createModel();
  }
};

// Each case creates a directory in a new file, checks the sizes handed back and the layout in the
// pool, then closes, measures the file and reads everything back.
TEST_F(RkDirTest, CreationFixesSizesAndCapacities) {
  struct Case {
    int msdir, mxtab, mxfld;
    int msdirOut, mxtabOut, mxfldOut, szddt, frames, records;
  };
  // Frames hold SZDDT, page index and page map; the file's records hold the first two. By default
  // that is 6366 + 4096 + 4096 = 14558 words in 4 frames of 4096, but 6366 + 4096 = 10462 words in
  // 3 records. With 5000 words asked for, 6366 + 2 + 2 fills 2 frames.
  const Case cases[] = {
      // 5000 words round up to two pages.
      {5000, 0, 0, 8192, 48, 144, 6366, 2, 2},
      // The default: 4096 pages, a page index of 4096 words, SZDDT + 8192
      // words of control block.
      {0, 0, 0, 16777216, 48, 144, 6366, 4, 3},
      {4096, 2, 3, 4096, 2, 3, 201, 1, 1},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msdir);
    // The directory number rises with each case while the slot stays 1, which shows that the two
    // are independent.
    ++id;
    createModel();
    FixedText<80> title("Body directory: HULL");
    int mxtab = c.mxtab, mxfld = c.mxfld, msdir = c.msdir, status = 0;
    RKDIRO(kRkModelUnit, id, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(msdir, c.msdirOut);
    EXPECT_EQ(mxtab, c.mxtabOut);
    EXPECT_EQ(mxfld, c.mxfldOut);
    const int slot = rkWord(RkCtl::CCDIR);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(rkSlot(RkSlot::SZDDT, slot), c.szddt);
    EXPECT_EQ(controlFrames(slot), c.frames);
    // Record 1 is the file's header and the control area follows it, so with 2 records of control
    // area the last record is 3.
    EXPECT_EQ(rkSlot(RkSlot::LSTRC, slot), 1 + c.records);
    // Page index and page map empty, the offsets by the formulas.
    const int a = rkSlot(RkSlot::CMDIR, slot);
    // A table takes 29 words, so 48 tables put the field offset at a + 1391. The -1 makes it the
    // word before the fields.
    EXPECT_EQ(rkWord(RkCtl::OFFLD), a + 29 * c.mxtabOut - 1);
    // The page index follows the SZDDT words with one word for each page, and the page map follows
    // the index. For 8192 words they start at a + 6366 and a + 6368.
    EXPECT_EQ(rkWord(RkCtl::OFDBA), a + c.szddt);
    EXPECT_EQ(rkWord(RkCtl::OFCMA), a + c.szddt + c.msdirOut / 4096);
    EXPECT_EQ(rkPageRecord(0), kRkUndefined);
    EXPECT_EQ(rkPageMap(c.msdirOut / 4096 - 1), kRkUndefined);
    EXPECT_EQ(rkDct(RkDct::IADEL), -1);
    int status2 = 0;
    RKDBFS(kRkModelUnit, 1, status2);
    ASSERT_EQ(status2, 0);
    // A record is 4096 words of 4 bytes. The first case gives 3 records, 49152 bytes.
    EXPECT_EQ(fileBytes("model.mod").size(), (1u + c.records) * 16384);

    // Reopened, everything comes back from the file.
    ASSERT_EQ(openModel(), 0);
    FixedText<80> back;
    // Zeroed so that the sizes compared below can come from nowhere but the file.
    mxtab = mxfld = msdir = 0;
    RKDIRO(kRkModelUnit, id, JOLDR, 0, JCOMON, back.span(), mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(back.trimmed(), "Body directory: HULL");
    EXPECT_EQ(std::vector<int>({mxtab, mxfld, msdir}), std::vector<int>({c.mxtabOut, c.mxfldOut, c.msdirOut}));
    EXPECT_NE(rkUnpackAt(rkWord(RkCtl::OFDCT) + RkDct::RTIME, 5, 18), std::string(18, ' '));
    // The directory was opened again, so it is closed here before the next pass creates its file.
    RKDBFS(0, 0, status);
  }
}

// A directory opened only to be read writes nothing back, neither at the
// open nor at the close: the directory's records stay byte for byte.
TEST_F(RkDirTest, ReadOnlyDirectoryLeavesItsRecordsUntouched) {
  createModel();
  ASSERT_EQ(newDirectory(1, 8192), 0);
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  const std::vector<char> before = fileBytes("model.mod");

  ASSERT_EQ(openModel(), 0);
  ASSERT_EQ(openDirectory(1, JOLDR), 0);
  int unit = kRkModelUnit;
  int id = 1;
  RKDIRS(unit, id, 2, status);  // the per-command write
  ASSERT_EQ(status, 0);
  RKDBFS(kRkModelUnit, 1, status);
  ASSERT_EQ(status, 0);
  const std::vector<char> after = fileBytes("model.mod");

  // The sizes must agree first, because this form of std::equal reads as many bytes from the
  // second range as the first one has.
  ASSERT_EQ(after.size(), before.size());
  // The header record keeps the file's open and close counts; the rest is
  // the directory's.
  EXPECT_TRUE(std::equal(before.begin() + 16384, before.end(), after.begin() + 16384));
}

// Every one of these stops the program with a programming error.
TEST_F(RkDirTest, MisuseOfDirectoriesIsFatal) {
  struct Case {
    const char* what;
    // A plain function pointer, so each call is a lambda without captures that declares its own
    // arguments.
    void (*call)();
    const char* text;
  };
  const Case cases[] = {
      {"already defined", [] {
         FixedText<80> t;
         int a = 0, b = 0, m = 4096, s = 0;
         RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
         // Closing the directory first makes the second creation fail on the file's entry for it,
         // not on the check for an open directory.
         int u = kRkModelUnit, id = 1;
         RKDIRS(u, id, 1, s);
         RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "DIRECTORY ALREADY defined on DATABASE file"},
      {"not defined", [] {
         FixedText<80> t;
         int a = 0, b = 0, m = 0, s = 0;
         RKDIRO(kRkModelUnit, 2, JOLDRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "DIRECTORY NOT defined on DATABASE file"},
      {"number beyond MXDIR", [] {
         FixedText<80> t;
         int a = 0, b = 0, m = 4096, s = 0;
         // createModel gives the file 10 directory numbers, so 11 is the first one beyond them.
         RKDIRO(kRkModelUnit, 11, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "IDDIR =       11 is out of range 1 to       10"},
      {"already open", [] {
         FixedText<80> t;
         int a = 0, b = 0, m = 4096, s = 0;
         RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
         RKDIRO(kRkModelUnit, 1, JOLDRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "DIRECTORY is already OPEN"},
      {"eleventh directory", [] {
         FixedText<80> t;
         int s = 0;
         // RKINIT allows 10 directories, and one table and one field each keep their control
         // blocks small. The sizes are set anew in each pass because RKDIRO writes to them.
         for (int id = 1; id <= 10; ++id) {
           int a = 1, b = 1, m = 4096;
           RKDIRO(kRkModelUnit, id, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
         }
         int a = 1, b = 1, m = 4096;
         // Unit 0 is used because the file's own ten numbers are all taken; the slot limit must be
         // what stops this call.
         RKDIRO(0, 1, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "Too many DIRECTORIES in COMMON maximum is       10"},
      {"kind", [] {
         FixedText<80> t;
         int a = 0, b = 0, m = 4096, s = 0;
         RKDIRO(kRkModelUnit, 1, JNEWRW, 0, 50, t.span(), a, b, m, s);
       },
       "Illegal value of PARAM =   50"},
      {"size limit", [] {
         FixedText<80> t;
         // This is 2**28 + 2, refused as it stands. The next case, 2**28 + 1, passes that check
         // but rounds up to 268439552, which is over 2**28.
         int a = 0, b = 0, m = 268435458, s = 0;
         RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "Illegal value of MSDIR =    268435458"},
      {"size limit once rounded", [] {
         FixedText<80> t;
         int a = 0, b = 0, m = 268435457, s = 0;
         RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, t.span(), a, b, m, s);
       },
       "is greater than 2**(8*JNBYIN-JNGBTS-1)"},
      {"close mode 4", [] {
         int u = kRkModelUnit, id = 1, s = 0;
         // No directory is open here, so the message also shows that the mode is checked before
         // the search for the directory. The same holds for unit 0 in the next case.
         RKDIRS(u, id, 4, s);
       },
       "Illegal value of xxSTAT =    4"},
      {"write a directory of unit 0", [] {
         int u = 0, id = 1, s = 0;
         RKDIRS(u, id, 1, s);
       },
       "DBUNI =        0 has to be positive"},
      {"close what is not open", [] {
         int u = kRkModelUnit, id = 3, s = 0;
         RKDIRS(u, id, 1, s);
       },
       "DIRECTORY is NOT OPEN"},
      {"no directory to close", [] {
         int s = 0;
         RKDBFS(kRkModelUnit, 1, s);
       },
       "No DIRECTORY to be processed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Drops what the restart has shown, so that the texts are looked for in the output of the call
    // alone.
    messages();
    // The exit hook throws, which brings the exit code back here; a call that returned would give
    // -1.
    EXPECT_EQ(exitCodeOf(c.call), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find("%RK--------FATAL: PROGRAMMING ERROR detected in RK"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  }
}

TEST_F(RkDirTest, CurrentDirectoryFollowsOpensSwitchesAndCloses) {
  createModel();
  ASSERT_EQ(newDirectory(1, 4096), 0);
  ASSERT_EQ(newDirectory(2, 4096), 0);
  int unit = -1, id = -1, status = 0;
  RKGETD(unit, id);
  // Opening a directory makes it current, so the second one is.
  EXPECT_EQ(std::pair(unit, id), std::pair(kRkModelUnit, 2));
  // Zero for both unit and number leaves the current directory as it is.
  RKDIRC(0, 0, status);
  EXPECT_EQ(status, 0);
  RSGETD(id);
  EXPECT_EQ(id, 2);
  RSSETD(1, status);
  RSGETD(id);
  EXPECT_EQ(id, 1);

  // Closing another directory leaves the current one current.
  unit = kRkModelUnit;
  id = 2;
  RKDIRS(unit, id, 1, status);
  ASSERT_EQ(status, 0);
  RSGETD(id);
  EXPECT_EQ(id, 1);
  // Closing the current one leaves none.
  unit = kRkModelUnit;
  id = 1;
  RKDIRS(unit, id, 1, status);
  RKGETD(unit, id);
  EXPECT_EQ(std::pair(unit, id), std::pair(0, 0));
  // With no current directory its offsets are undefined, and the one frame still in use is the
  // pool's own administration.
  EXPECT_EQ(rkWord(RkCtl::OFCMA), kRkUndefined);
  EXPECT_EQ(rkWord(RkCtl::NOPAG), 1);
}

TEST_F(RkDirTest, ModeTwoKeepsTheDirectoryAndModeFiveDeletesIt) {
  createModel();
  ASSERT_EQ(newDirectory(1, 4096), 0);
  int idtab = 0;
  RKTAB(idtab, "T", JINIT, "kept");
  // A dirty data page of the directory, made by hand.
  std::int32_t rec = 0;
  int status = 0;
  // Reserves a record of the file and enters it for page 0, so that the page has a place to be
  // written to.
  RKIADP(kRkModelUnit, 1, 1, rec, status);
  rkPageRecord(0) = rec;
  int a = 1;
  const std::int32_t index = RKAFRM(a, 1, 0);
  ASSERT_NE(index, kRkUndefined);
  // The page is changed directly in the pool, so it has to be marked dirty by hand for the write
  // to pick it up.
  rkWord(index + 10) = 77;
  rkFrame(RkCtl::CDPAG, rkFrameOf(index)) = RkFrameState::kDirty;

  int unit = kRkModelUnit, id = 1;
  RKDIRS(unit, id, 2, status);
  ASSERT_EQ(status, 0);
  RKGETD(unit, id);
  EXPECT_EQ(std::pair(unit, id), std::pair(kRkModelUnit, 1));
  // Mode 2 writes the page but leaves it resident and still marked dirty, unlike the command write
  // further down.
  EXPECT_EQ(rkFrame(RkCtl::CDPAG, rkFrameOf(index)), RkFrameState::kDirty);
  EXPECT_EQ(rkPageMap(0), index);
  const std::vector<char> bytes = fileBytes("model.mod");
  // File words count from 1, so offset 10 within the page is word 11 of its record.
  EXPECT_EQ(fileWord(bytes, static_cast<std::size_t>(rec - 1) * 4096 + 11), 77);

  // The command write leaves it clean.
  rkWriteOpenDirectories(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(rkFrame(RkCtl::CDPAG, rkFrameOf(index)), RkFrameState::kClean);

  unit = kRkModelUnit;
  id = 1;
  RKDIRS(unit, id, 5, status);
  ASSERT_EQ(status, 0);
  // Word 29 of the header is the entry of directory 1 that locates its control area; zero marks
  // the number as unused.
  EXPECT_EQ(fileWord(fileBytes("model.mod"), 29), 0);
  // The number is free again.
  ASSERT_EQ(newDirectory(1, 4096), 0);
  EXPECT_EQ(tableNamed("T"), 0);
}

TEST_F(RkDirTest, DefinitionErrorsDiscardTheDirectoryAtTheEndOfItsDefinition) {
  createModel();
  ASSERT_EQ(newDirectory(1), 0);
  int idtab = 0;
  // The bad value 7 does not stop the program: RKTAB returns, the error is counted, and RKDIRU
  // acts on the count when the definition ends.
  RKTAB(idtab, "T", 7, "bad initialisation");
  messages();
  FixedText<80> title;
  int status = 0;
  RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
  EXPECT_EQ(status, -60);
  EXPECT_NE(messages().find("%RK--------INFO:       1 TABLE and FIELD description errors detected"),
            std::string::npos);
  EXPECT_EQ(rkWord(RkCtl::NODIR), 0);
  EXPECT_EQ(rkWord(RkCtl::CCDIR), 0);
  EXPECT_EQ(rkWord(RkCtl::NOPAG), 1);
}

TEST_F(RkDirTest, DamagedDirectoryEntryIsRefusedWithoutUsingASlot) {
  // Positions are words of the header record, counted from 1, and belong to the entry of directory
  // 1.
  const std::pair<std::size_t, std::int32_t> damages[] = {
      {30, 5},        // SZDDT that no capacities give
      {31, 1000},     // MSDIR not a whole number of pages
      {29, 400},      // control area beyond the end of the file
      {30, 2000000},  // a control block larger than the pool
  };
  for (const auto& [word, value] : damages) {
    SCOPED_TRACE(word);
    restart();
    ASSERT_EQ(newDirectory(1), 0);
    int status = 0;
    RKDBFS(kRkModelUnit, 1, status);
    putFileWord("model.mod", word, value);
    // The file itself still opens, since the damage lies in one directory's entry; the refusal
    // comes when that directory is opened.
    ASSERT_EQ(openModel(), 0);
    messages();
    EXPECT_EQ(openDirectory(1), -16);
    EXPECT_NE(messages().find("File is not a DATABASE file created by RK"), std::string::npos);
    EXPECT_EQ(rkWord(RkCtl::NODIR), 0);
    // A refused open must hold neither a slot nor frames, or repeated attempts would use up the
    // pool.
    EXPECT_EQ(rkWord(RkCtl::NOPAG), 1);
  }
  // A control block whose capacities disagree with its size.
  restart();
  ASSERT_EQ(newDirectory(1), 0);
  int status = 0;
  RKDBFS(kRkModelUnit, 1, status);
  // Word 4097 is the first word of record 2, where the control area begins. It now says 49 tables,
  // while the header entry still has the size that belongs to 48.
  putFileWord("model.mod", 4096 + 1, 49);
  ASSERT_EQ(openModel(), 0);
  EXPECT_EQ(openDirectory(1), -16);
  EXPECT_EQ(rkWord(RkCtl::NOPAG), 1);
}

}  // namespace
}  // namespace liskavor
