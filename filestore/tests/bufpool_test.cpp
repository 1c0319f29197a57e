#include "filestore/bufpool.h"

#include <gtest/gtest.h>

#include "filestore/bufio.h"
#include "foundation/utxlib.h"
#include "kapl_fixture.h"

namespace liskavor {
namespace {

class BufferPool : public KaplTest {
 protected:
  std::int64_t& word(std::int64_t k) { return kaplState().word(k); }
  std::int64_t slotOf(std::int64_t INDX, std::int64_t lad) {
    KaplState& s = kaplState();
    return word(s.ctrl.IXHASH + 3 + (INDX + lad) % s.NWHASH);
  }
  void readWord(std::int64_t INDX, std::int64_t ip) {
    std::int64_t v = 0;
    std::int64_t IP = ip;
    ASSERT_EQ(IBRD02(INDX, 1, std::span<std::int64_t>(&v, 1), IP), 1);
  }
  void writeWord(std::int64_t INDX, std::int64_t ip, std::int64_t value) {
    std::int64_t IP = ip;
    ASSERT_EQ(IBWT02(INDX, 1, std::span<const std::int64_t>(&value, 1), IP), 1);
  }
  // A tiny pool: five buffers of 8 words, a 17-slot table, one file of 400
  // words whose blocks read as their own addresses.
  std::int64_t tinyPoolWithFile() {
    fresh(330);
    startQuiet(2, 8);
    const std::string path = freshPath("pool.dat");
    std::vector<std::int64_t> disk(400);
    for (std::size_t i = 0; i < disk.size(); ++i) disk[i] = static_cast<std::int64_t>(i);
    writeWords(path, disk);
    const std::int64_t INDX = openEntry(1, path, kStatusOld);
    word(INDX) = 400;
    return INDX;
  }
};

TEST_F(BufferPool, HashTableSizeRule) {
  // Independent reference: the smallest prime above T + 1 (the divisor
  // test coincides with primality for these sizes).
  const std::pair<std::int64_t, std::int64_t> cases[] = {{9, 11}, {10, 13}, {300, 307}, {2946, 2953}, {15, 17}};
  for (auto [T, size] : cases) EXPECT_EQ(hashTableSize(T), size) << T;
}

TEST_F(BufferPool, WorkedLayoutWithExtendedArea) {
  KaplState& s = kaplState();
  s.ctrl.NEXT = 1000;
  setParm("LENEXT", 16000);
  BUOP01();
  ASSERT_EQ(s.ctrl.IERR, 0);
  EXPECT_EQ(s.ctrl.IXHASH, 1002);
  EXPECT_EQ(word(1002 + 1), 2953);           // NWHASH
  EXPECT_EQ(s.ctrl.NEXT, 3960);              // first main buffer
  EXPECT_EQ(s.mainBuffers, 967);             // NBM = NBMAIN
  EXPECT_EQ(s.ctrl.NRBUF, 982);              // with NBX = 15 extended buffers
  EXPECT_EQ(s.XL - s.XF + 1, 16000 - 3);
  EXPECT_EQ(word(1002), s.XF);
  const std::int64_t lastMain = 3960 + 966 * 1029;
  EXPECT_EQ(lastMain + 1024 + 2, 999000);    // the top 1000 words stay free
  // The free chain: main buffers ascending, then the extended ones.
  const std::vector<std::int64_t> free = chain(1002);
  ASSERT_EQ(free.size(), 982u);
  EXPECT_EQ(free.front(), 3960);
  EXPECT_EQ(free[966], lastMain);
  EXPECT_EQ(free[967], s.XF);
  EXPECT_EQ(free.back(), s.XF + 14 * 1029);
  EXPECT_TRUE(printed("     HASHING TABLE WITH   2953 ENTRIES AT INDEX 1002"));
  EXPECT_TRUE(printed("     BUFFER AREA=  996040 BUFFER SIZE=  1024 NUMBER OF BUFFERS=  967"));
  EXPECT_TRUE(printed("     EXTENDED BUFFER AREA=       15997 BUFFER SIZE=  1024 NUMBER OF BUFFERS=   15"));
}

TEST_F(BufferPool, SmallExtendedAreasBuildNoBuffers) {
  struct Case {
    std::int64_t lenext;
    std::int64_t nwhash;  // 3 x (NBX + 967) -> first prime above
    bool warning;
  } cases[] = {
      {1024, 2903, false},  // not above NWR: no area
      {2061, 2909, false},  // two buffers: allocated, counted, not built
      {1030, 2903, true},   // room for none
  };
  for (const Case& c : cases) {
    fresh(kKaplWorkSize);
    KaplState& s = kaplState();
    s.ctrl.NEXT = 1000;
    setParm("LENEXT", c.lenext);
    BUOP01();
    EXPECT_EQ(s.ctrl.NRBUF, s.mainBuffers) << c.lenext;
    EXPECT_EQ(s.NWHASH, c.nwhash) << c.lenext;
    EXPECT_EQ(printedContaining("EXTENDED BUFFER AREA NOT ALLOCATED."), c.warning) << c.lenext;
  }
}

TEST_F(BufferPool, TooSmallAreaIsRefused) {
  fresh(2000);
  KaplState& s = kaplState();
  s.ctrl.NEXT = 20;
  BUOP01();
  EXPECT_EQ(s.ctrl.IERR, kPoolTooSmall);
  EXPECT_EQ(s.ctrl.NEXT, 23);
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG = -5"));
  EXPECT_TRUE(printed("     Insufficient buffer area: LENGTH=  2000 NEXT=   23 LNGTBF= 1029"));
}

TEST_F(BufferPool, LookupReportsTheNearestBufferedBlock) {
  const std::int64_t INDX = tinyPoolWithFile();
  readWord(INDX, 17);  // block 16 in the pool
  const std::int64_t E = chain(INDX).front();
  struct Case {
    std::int64_t ipm1, nw;
    std::int64_t result, nwAfter;
  } cases[] = {
      {0, 24, -E, 16},    // third block buffered: move the 16 words before it without the pool
      {3, 20, -E, 13},
      {0, 16, 0, 16},     // none of the range buffered
      {24, 100, 0, 100},
      {20, 1, E, 0},      // hit
  };
  for (const Case& c : cases) {
    std::int64_t nw = c.nw;
    EXPECT_EQ(IBTS02(INDX, c.ipm1, 0, nw), c.result) << c.ipm1;
    EXPECT_EQ(nw, c.nwAfter) << c.ipm1;
  }
}

TEST_F(BufferPool, HitMovesTheBufferToTheFrontOfItsChain) {
  const std::int64_t INDX = tinyPoolWithFile();
  readWord(INDX, 1);
  readWord(INDX, 9);
  readWord(INDX, 17);
  const std::vector<std::int64_t> before = chain(INDX);  // blocks 16, 8, 0
  std::int64_t nw = 1;
  EXPECT_EQ(IBTS02(INDX, 0, 0, nw), before[2]);
  EXPECT_EQ(chain(INDX), (std::vector<std::int64_t>{before[2], before[0], before[1]}));
  nw = 1;
  EXPECT_EQ(IBTS02(INDX, 0, 0, nw), before[2]);
  EXPECT_EQ(chain(INDX), (std::vector<std::int64_t>{before[2], before[0], before[1]}));
}

TEST_F(BufferPool, CollidingBlocksShareASlot) {
  const std::int64_t INDX = tinyPoolWithFile();
  // (19 + 0) mod 17 = (19 + 136) mod 17 = 2.
  readWord(INDX, 1);
  const std::int64_t first = chain(INDX).front();
  EXPECT_EQ(slotOf(INDX, 0), first);
  readWord(INDX, 137);
  const std::int64_t second = chain(INDX).front();
  EXPECT_EQ(slotOf(INDX, 0), -2);
  // Taking over the second block's buffer (for block 48, as the engines
  // would set it up) leaves one block in the slot.
  EXPECT_EQ(IBGT02(INDX, 48, second, 0), second);
  EXPECT_EQ(slotOf(INDX, 0), -1);
  word(second + kNodeLad) = 48;
  word(second + kNodeOwner) = -INDX;
  poolHashInsert(second);
  // The next lookup finds the remaining block through the chain and names
  // it in the slot again.
  std::int64_t nw = 1;
  EXPECT_EQ(IBTS02(INDX, 0, 0, nw), first);
  EXPECT_EQ(slotOf(INDX, 0), first);
}

TEST_F(BufferPool, StealingTakesTheLeastRecentlyUsedBuffer) {
  const std::int64_t INDX = tinyPoolWithFile();
  KaplState& s = kaplState();
  for (std::int64_t b = 0; b < 5; ++b) readWord(INDX, 8 * b + 1);  // blocks 0..32, pool full
  readWord(INDX, 1);                                                 // block 0 used again
  std::int64_t holder8 = 0;
  for (std::int64_t E : chain(INDX))
    if (word(E + kNodeLad) == 8) holder8 = E;
  ASSERT_GT(holder8, 0);
  readWord(INDX, 81);  // block 80: block 8 is now the oldest
  EXPECT_EQ(word(holder8 + kNodeLad), 80);
  EXPECT_EQ(s.ctrl.NRBUF, 5);
  EXPECT_EQ(freeBuffers(), 0);
}

TEST_F(BufferPool, FirstMainBufferWinsWhenStampsAreEqual) {
  const std::int64_t INDX = tinyPoolWithFile();
  KaplState& s = kaplState();
  for (std::int64_t b = 0; b < 5; ++b) readWord(INDX, 8 * b + 1);
  for (std::int64_t E : chain(INDX)) word(E + kNodeStamp) = 7;
  EXPECT_EQ(IBGT02(INDX, 0, 0, 0), s.ctrl.NEXT);
}

TEST_F(BufferPool, TakingOverWritesBackOnlyChangedBuffers) {
  const std::int64_t INDX = tinyPoolWithFile();
  const std::int64_t slot = word(INDX - 3);
  readWord(INDX, 1);
  const std::int64_t clean = chain(INDX).front();
  IBEG00(slot);
  EXPECT_EQ(IBGT02(INDX, 0, clean, 0), clean);
  EXPECT_EQ(ICHK00(slot, slot), 0);

  writeWord(INDX, 42, -42);  // block 40 changed
  const std::int64_t dirty = chain(INDX).front();
  IBEG00(slot);
  EXPECT_EQ(IBGT02(INDX, 0, dirty, 0), dirty);
  EXPECT_EQ(ICHK00(slot, slot), 8);
  ICLO00(slot);
  const std::vector<std::int64_t> disk = readWords("pool.dat");
  EXPECT_EQ(disk[41], -42);
  EXPECT_EQ(disk[40], 40);
}

// Blocks are written back in the order their buffers grow old, which on a
// file written front to back is their order on the file: the changed blocks
// that follow the one taken over go with it in the same transfer.
TEST_F(BufferPool, TakingOverWritesTheChangedBlocksThatFollowWithIt) {
  const std::int64_t INDX = tinyPoolWithFile();
  const std::int64_t slot = word(INDX - 3);
  writeWord(INDX, 41, -41);
  writeWord(INDX, 49, -49);
  writeWord(INDX, 57, -57);
  readWord(INDX, 65);        // unchanged: the run ends before it
  writeWord(INDX, 73, -73);  // changed, but not next to the run
  auto holder = [&](std::int64_t lad) {
    for (std::int64_t E : chain(INDX))
      if (word(E + kNodeLad) == lad) return E;
    return std::int64_t{0};
  };
  const std::int64_t first = holder(40);
  IBEG00(slot);
  EXPECT_EQ(IBGT02(INDX, 0, first, 0), first);
  EXPECT_EQ(ICHK00(slot, slot), 24);
  // The blocks written with it stay in the pool, now unchanged.
  EXPECT_EQ(word(holder(48) + kNodeOwner), -INDX);
  EXPECT_EQ(word(holder(56) + kNodeOwner), -INDX);
  EXPECT_EQ(word(holder(72) + kNodeOwner), INDX);
  ICLO00(slot);
  const std::vector<std::int64_t> disk = readWords("pool.dat");
  EXPECT_EQ(disk[40], -41);
  EXPECT_EQ(disk[48], -49);
  EXPECT_EQ(disk[56], -57);
  EXPECT_EQ(disk[72], 72);
  EXPECT_EQ(disk[47], 47);
}

// The block taken over and the changed block after it would go in one
// transfer; the disk is full, so both stay changed in the pool and the
// report is that of the block taken over.
TEST_F(BufferPool, FailedWriteBackKeepsEveryChangedBlock) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fresh(330);
  startQuiet(1, 8);
  const std::int64_t INDX = openEntry(1, "/dev/full", kStatusOld);
  word(INDX) = 0;
  writeWord(INDX, 3, 33);
  writeWord(INDX, 11, 44);
  const std::int64_t second = chain(INDX).front();
  const std::int64_t E = chain(INDX).back();
  EXPECT_EQ(IBGT02(INDX, 0, E, 0), kDiskFull);
  EXPECT_EQ(kaplState().ctrl.IERR, kDiskFull);
  EXPECT_TRUE(printedContaining(" *** ERROR FROM IBGT02 *** ERROR WRITING BUFFER TO FILE"));
  EXPECT_TRUE(printedContaining("Error writing to file 1 at pointer"));
  // The blocks are still the file's, changed, and found by the table.
  EXPECT_EQ(chain(INDX), (std::vector<std::int64_t>{second, E}));
  EXPECT_EQ(word(E + kNodeOwner), INDX);
  EXPECT_EQ(word(second + kNodeOwner), INDX);
  EXPECT_EQ(word(E + kNodeData + 2), 33);
  EXPECT_EQ(word(second + kNodeData + 2), 44);
  std::int64_t nw = 1;
  EXPECT_EQ(IBTS02(INDX, 2, 0, nw), E);
}

TEST_F(BufferPool, CheckReportsAConsistentTable) {
  const std::int64_t INDX = tinyPoolWithFile();
  readWord(INDX, 17);
  const std::int64_t block16 = chain(INDX).front();
  readWord(INDX, 1);
  readWord(INDX, 137);
  lines.clear();
  HCHK02();
  EXPECT_EQ(kaplState().ctrl.IERR, 0);
  EXPECT_TRUE(printed("     Hashing table size    17"));
  EXPECT_TRUE(printed("     Collision entries      2"));
  EXPECT_TRUE(printed("     Active entries         1"));
  EXPECT_TRUE(printed("     Free Buffers           2"));
  // Break the table on purpose: the slot of blocks 0 and 136 names the
  // buffer of block 16.
  word(kaplState().ctrl.IXHASH + 3 + 2) = block16;
  HCHK02();
  EXPECT_EQ(kaplState().ctrl.IERR, kHashCorrupt);
  EXPECT_TRUE(printed(" ERROR  HCHK02 Hash table entry is wrong."));
  EXPECT_TRUE(printed(" HCHK02 Undetected error in hashing table."));
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM HCHK02 ***"));
}

// An index outside the work area means a corrupt pool: the process ends as
// every fatal error does, through its shutdown steps, rather than aborting
// past them or writing on.
TEST_F(BufferPool, IndexOutsideTheWorkAreaEndsTheProcessThroughItsShutdown) {
  bool stepRan = false;
  const int step = addShutdownStep("test", [&] { stepRan = true; });
  setExitHook(throwProcessExit);
  const std::int64_t size = static_cast<std::int64_t>(kaplState().ctrl.KAPLWORK.size());
  for (const std::int64_t k : {size, std::int64_t{-1}, size + 1000}) {
    stepRan = false;
    int code = -1;
    try {
      word(k);
    } catch (const ProcessExit& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 1) << k;
    if (k == size) {
      EXPECT_TRUE(stepRan);
    }
  }
  setExitHook(nullptr);
  removeShutdownStep(step);
}

}  // namespace
}  // namespace liskavor
