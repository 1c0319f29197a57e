// The page pool: the control table's layout, frame allocation with its
// least-recently-used choice and tie rules, runs of frames for long
// blocks, write-back of dirty runs (on a full disk too), and the failure
// when nothing can be evicted.
#include <sys/resource.h>

#include <csignal>

#include "database/rkpage.h"
#include "database/tests/rk_data_fixture.h"
#include "platform/rollback.h"

namespace liskavor {
namespace {

using RkPoolTest = RkTest;

TEST_F(RkPoolTest, StartLaysOutTheControlTableByTheFormulas) {
  // 64 frames and 10 slots: the slot arrays begin at 4*64 + 54.
  const std::pair<int, int> words[] = {
      {RkCtl::SIZIA, 262144}, {RkCtl::MXPAG, 64},  {RkCtl::NOPAG, 1},    {RkCtl::RBPAG, 0},
      {RkCtl::TIMEC, 1},      {RkCtl::ICHCK, 5},   {RkCtl::ALPAG, 49},   {RkCtl::FXPAG, 113},
      {RkCtl::CDPAG, 177},    {RkCtl::TMPAG, 241}, {RkSlot::UNDIR, 309}, {RkSlot::IDDIR, 319},
      {RkSlot::NEDIR, 359},   {RkSlot::TXDIR, 369}, {RkSlot::CMDIR, 569}, {RkSlot::LSTRC, 609},
      {RkCtl::SLOTEND, 620},  {RkCtl::MCDIR, 10},  {RkCtl::CCDIR, 0},    {RkCtl::OFDCT, kRkUndefined},
  };
  for (const auto& [word, value] : words) EXPECT_EQ(rkWord(word), value) << "word " << word;
  EXPECT_EQ(rkFrame(RkCtl::ALPAG, 0), -11);
  EXPECT_EQ(rkFrame(RkCtl::ALPAG, 1), 0);

  int version, nbyin, nbyre, nbydp, title, pages, length;
  RKINQP(version, nbyin, nbyre, nbydp, title, pages, length);
  EXPECT_EQ(std::vector<int>({version, nbyin, nbyre, nbydp, title, pages, length}),
            std::vector<int>({941101, 4, 4, 8, 80, 64, 4096}));

  // Check level clamped into 1..5.
  rkcomReset();
  RKINIT(10, 4, 4, 8, 9, 6, 6, 0);
  EXPECT_EQ(rkWord(RkCtl::ICHCK), 5);
}

TEST_F(RkPoolTest, StartArgumentsAreCheckedFatally) {
  struct Case {
    int mcdir, nbyin, nbyre, nbydp, sizia;
    const char* text;
  };
  const Case cases[] = {
      {10, 8, 4, 8, 0, "Number of bytes per INTEGER do not correspond"},
      {10, 4, 8, 8, 0, "Number of bytes per REAL do not correspond"},
      {10, 4, 4, 4, 0, "Number of bytes per DOUBLE PRECISION do not correspond"},
      {0, 4, 4, 8, 0, "MCDIR =        0 has to be positive"},
      {10, 4, 4, 8, 400, "would exceeds size of RK COMMON block =          400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rkcomReset();
    messages();
    EXPECT_EQ(exitCodeOf([&] { RKINIT(c.mcdir, c.nbyin, c.nbyre, c.nbydp, 5, 6, 6, c.sizia); }), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find("%RK--------FATAL: PROGRAMMING ERROR detected in RKINIT"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  }
}

// A pool of 8 frames: frame 0 the control table, frame 1 the control block
// of a directory of 8 pages, frames 2 to 7 for its pages. Every page of the
// file starts with a block that names its own address and length.
class RkPoolPagesTest : public RkTest {
 protected:
  void SetUp() override {
    RkTest::SetUp();
    rkcomReset();
    RKINIT(10, 4, 4, 8, 5, 6, 6, 8 * 4096);
    createModel();
    ASSERT_EQ(newDirectory(1, 8 * 4096, 1, 1), 0);
    ASSERT_EQ(rkFrame(RkCtl::ALPAG, 1), -1);
    for (int p = 0; p < 8; ++p) {
      std::int32_t rec = 0;
      int status = 0;
      RKIADP(kRkModelUnit, 1, 1, rec, status);
      ASSERT_EQ(status, 0);
      rkPageRecord(p) = rec;
      writeBlock(p, 4096);
    }
  }

  // A block at the start of page P, LENGTH words long (whole pages beyond
  // one page), with a marker word at the start of each of its pages.
  void writeBlock(int p, int length) {
    const int pages = (length - 1) / 4096 + 1;
    std::vector<std::int32_t> words(static_cast<std::size_t>(pages) * 4096, 0);
    const std::int32_t address = 8 * 4096 * p + 1;
    words[0] = address;
    words[1] = -1;
    words[2] = -1;
    words[3] = 1;
    words[4] = length;
    for (int k = 1; k < pages; ++k) words[static_cast<std::size_t>(k) * 4096] = 1000 * p + k;
    words[static_cast<std::size_t>(length) - 1] = address;
    int ios = 0;
    RKIWRW(kRkModelUnit, 4096, rkPageRecord(p), 1, 1, static_cast<std::int64_t>(words.size()), words, ios);
    ASSERT_EQ(ios, 0);
  }

  static int address(int p) { return 8 * 4096 * p + 1; }

  // Brings page P in and returns its frame.
  static std::int64_t load(int p, int len = 1) {
    int a = address(p);
    const std::int32_t index = RKAFRM(a, len, 0);
    EXPECT_NE(index, kRkUndefined);
    return rkFrameOf(index);
  }

  static bool resident(int p) { return rkPageMap(p) != kRkUndefined; }

  // The pool's own bookkeeping agrees with its frames.
  static void expectConsistent() {
    int used = 0;
    for (int f = 0; f < 8; ++f) used += rkFrame(RkCtl::ALPAG, f) != 0;
    EXPECT_EQ(rkWord(RkCtl::NOPAG), used);
    for (int p = 0; p < 8; ++p) {
      if (!resident(p)) continue;
      const std::int64_t f = rkFrameOf(rkPageMap(p));
      EXPECT_EQ(rkFrame(RkCtl::ALPAG, f), 1) << "page " << p;
      EXPECT_GT(rkFrame(RkCtl::TMPAG, f), 0) << "page " << p;
      EXPECT_EQ(rkWord(rkPageMap(p)), address(p));
    }
  }
};

TEST_F(RkPoolPagesTest, LeastRecentlyUsedRunIsEvictedAndTiesGoToTheFirstMet) {
  for (int p = 0; p < 6; ++p) EXPECT_EQ(load(p), p + 2);
  // All six were stamped with the same clock: the first met from RBPAG
  // (frame 0) goes, then the walk starts after it.
  EXPECT_EQ(load(6), 2);
  EXPECT_FALSE(resident(0));
  EXPECT_EQ(rkWord(RkCtl::RBPAG), 3);
  EXPECT_EQ(load(7), 3);
  EXPECT_FALSE(resident(1));
  expectConsistent();

  // Touching makes a run young: pages 2 .. 5 and 6 are touched, 7 is now
  // the oldest and goes.
  for (int p : {2, 3, 4, 5, 6}) RKPAGE(kRkTouch, address(p));
  EXPECT_EQ(load(0), 3);
  EXPECT_FALSE(resident(7));
  expectConsistent();
}

TEST_F(RkPoolPagesTest, StampsFromBeforeTheClockWrappedCountAsOlder) {
  for (int p = 0; p < 6; ++p) load(p);
  rkWord(RkCtl::TIMEC) = JMXINT - 1;
  RKPAGE(kRkTouch, address(0));  // stamp 2147483647
  for (int p = 1; p < 6; ++p) RKPAGE(kRkTouch, address(p));  // 1 .. 5
  EXPECT_EQ(rkWord(RkCtl::TIMEC), 5);
  EXPECT_EQ(rkFrame(RkCtl::TMPAG, 2), JMXINT);
  load(6);
  EXPECT_FALSE(resident(0));
  EXPECT_TRUE(resident(1));
}

TEST_F(RkPoolPagesTest, DirtyRunIsWrittenBackBeforeItsFrameIsReused) {
  for (int p = 0; p < 6; ++p) load(p);
  rkWord(rkPageMap(0) + 100) = 4242;
  RKPAGE(kRkDirty, address(0));
  for (int p = 1; p < 6; ++p) RKPAGE(kRkTouch, address(p));
  load(6);
  ASSERT_FALSE(resident(0));
  for (int p = 1; p < 6; ++p) RKPAGE(kRkTouch, address(p));
  RKPAGE(kRkTouch, address(6));
  load(0);
  EXPECT_EQ(rkWord(rkPageMap(0) + 100), 4242);
  expectConsistent();
}

TEST_F(RkPoolPagesTest, LongBlocksComeInAsOneRunOfContiguousFrames) {
  writeBlock(0, 2 * 4096);
  writeBlock(2, 3 * 4096);
  // A caller length of 4097 words: two frames at once.
  const std::int64_t f = load(0, 4097);
  EXPECT_EQ(rkRunLength(f), 2);
  EXPECT_LT(rkFrame(RkCtl::TMPAG, f + 1), 0);
  EXPECT_EQ(rkWord((f + 1) * 4096 + 1), 1);  // the marker of the block's second page
  EXPECT_FALSE(resident(1));                 // no map entry of its own
  // A caller length of 1 for a three-page block: re-read as three frames.
  const std::int64_t g = load(2, 1);
  EXPECT_EQ(rkRunLength(g), 3);
  EXPECT_EQ(rkWord((g + 2) * 4096 + 1), 2002);
  expectConsistent();

  // The long run, once the oldest, gives way to a one-page block; its
  // continuation frames are freed with it.
  RKPAGE(kRkTouch, address(0));
  load(5);
  load(6);
  EXPECT_FALSE(resident(2));
  EXPECT_EQ(rkWord(RkCtl::NOPAG), 2 + 2 + 1 + 1);
  expectConsistent();
}

TEST_F(RkPoolPagesTest, PinnedFramesAreNeverEvictedAndAFullPoolIsReported) {
  for (int p = 0; p < 6; ++p) {
    load(p);
    RKPAGE(kRkPin, address(p));
  }
  messages();
  int a = address(6);
  EXPECT_EQ(RKAFRM(a, 1, 0), kRkUndefined);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Insufficient contiguous FREE PAGES in RK COMMON block"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Size of requested area =         4096 integer words"), std::string::npos) << shown;
  EXPECT_FALSE(fileBytes("rkdump.dmp").empty());
  for (int p = 0; p < 6; ++p) EXPECT_TRUE(resident(p));

  // Unpinned, the oldest goes again.
  RKPAGE(kRkUnpin, address(3));
  EXPECT_EQ(load(6), 5);
  EXPECT_FALSE(resident(3));
  expectConsistent();
}

TEST_F(RkPoolPagesTest, AbsentPageIsAnErrorForPageOperationsAtLevelFive) {
  EXPECT_EQ(exitCodeOf([] { RKPAGE(kRkTouch, 8 * 4096 * 3 + 1); }), 1);
  EXPECT_NE(messages().find("Record      98305 Page        3 is not available"), std::string::npos);
}


// A model file guarded by its rollback file, on a disk that fills while a
// command writes more pages than the pool holds (a file-size limit: at
// the model file's length, or 0 for the rollback file). The pages the pool
// writes out to make room stay with the rollback file: every record reads
// back as written however often the pool turns over, never a page "not
// available"; the write that brings the file up to date reports the
// failure, with its file and error; the undo gives the file as it was.
using RkFullDiskTest = RkDataTest;

TEST_F(RkFullDiskTest, PagesWrittenOutOnAFullDiskReadBackAndTheFailureIsReported) {
  struct Case {
    const char* what;
    bool rollbackFails;
  };
  constexpr int kRecords = 160;  // one page each, more than the pool's frames
  for (const Case& c : {Case{"the model file cannot grow", false}, Case{"the rollback file cannot be written", true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const int tab = table("P");
    const int value = field("P.V", JIVAR);
    field("P.A", JIARF, 4000);
    endDefinition();
    rbkAttach(kRkModelUnit, "model.mod", rkRollbackBinding());
    const std::vector<char> before = fileBytes("model.mod");
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::vector<int> records;
    const int code = exitCodeOf([&] {
      for (int k = 0; k < kRecords; ++k) {
        int iarec = -1;
        int status = 0;
        RKRECN(tab, iarec, status);
        ASSERT_EQ(status, 0) << "record " << k;
        int v = 1000 + k;
        RKIV1(JPUT, tab, iarec, value, v);
        records.push_back(iarec);
      }
      // The disk fills, and the records held so far go out with the next
      // page written to make room: each record is read, changed and read
      // again while the pool turns over.
      rlimit full = unlimited;
      full.rlim_cur = c.rollbackFails ? 0 : static_cast<rlim_t>(before.size());
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
      rbkHoldLimit(0);
      for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kRecords; ++k) {
          int v = 0;
          RKIV1(JGET, tab, records[static_cast<std::size_t>(k)], value, v);
          EXPECT_EQ(v, 1000 * (pass + 1) + k) << "record " << k << ", pass " << pass;
          v = 1000 * (pass + 2) + k;
          RKIV1(JPUT, tab, records[static_cast<std::size_t>(k)], value, v);
        }
      }
    });
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    std::signal(SIGXFSZ, oldHandler);
    // The disk has room again, but the failed command is not to be saved.
    int status = 0;
    if (code == -1) rkWriteOpenDirectories(status);
    const std::string shown = messages();
    EXPECT_EQ(code, -1) << shown;
    EXPECT_EQ(records.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(shown.find("PROGRAMMING ERROR"), std::string::npos) << shown;
    EXPECT_EQ(status, -14);
    EXPECT_NE(shown.find("Failed to WRITE to DATABASE file"), std::string::npos) << shown;
    const RbkFailure failure = rbkFailure();
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_EQ(failure.file, c.rollbackFails ? rbkRollbackPath("model.mod") : std::string("model.mod"));

    RbkReport report;
    EXPECT_EQ(rbkUndo(report), RbkRecovery::Undone) << report.detail;
    EXPECT_EQ(fileBytes("model.mod"), before);
  }
}

}  // namespace
}  // namespace liskavor
