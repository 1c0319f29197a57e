/*
 * Drives the buffered word transfers IBRD02 and IBWT02 against real files and compares the words
 * returned, the pool's own words and the bytes on disk. Each test builds a fresh store, opens an
 * entry, sets its length by hand where the file already has contents, and then transfers by
 * 1-based word position. Blocks are 1024 words with startQuiet(1, 0) and 8 words in the tests that
 * need many small blocks. Written data may sit in a changed buffer until the buffer is reused or
 * flushAndClose runs, so a check of the disk depends on where it stands in the test. The random
 * test repeats all this against an in-memory model and checks the pool's chains and hashing table
 * after every step.
 */
#include "filestore/bufio.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "filestore/bufpool.h"
#include "kapl_fixture.h"

namespace liskavor {
namespace {

// INDX, the value openEntry returns, is an index into the store's word array: word(INDX) holds the
// file's length in words and word(INDX - 3) its slot. INDX also serves as the head of the file's
// buffer chain.
class BufferedIo : public KaplTest {
 protected:
  std::int64_t& word(std::int64_t k) { return kaplState().word(k); }

  // Passes a copy of the position, so the caller's value stays as it was, and checks that a
  // successful transfer moved the copy on by the words written. A negative result is an error code
  // and goes back to the caller unchecked.
  std::int64_t write(std::int64_t INDX, std::int64_t ip, std::vector<std::int64_t> values) {
    std::int64_t IP = ip;
    const std::int64_t r = IBWT02(INDX, static_cast<std::int64_t>(values.size()), values, IP);
    if (r >= 0) {
      EXPECT_EQ(IP, ip + r);
    }
    return r;
  }

  std::vector<std::int64_t> read(std::int64_t INDX, std::int64_t ip, std::int64_t nw, std::int64_t* status = nullptr) {
    // The -999 fill makes words the transfer did not touch stand out. A negative count is clamped
    // to zero here because it would otherwise turn into a huge unsigned size, while IBRD02 still
    // receives the original count.
    std::vector<std::int64_t> out(static_cast<std::size_t>(std::max<std::int64_t>(nw, 0)), -999);
    std::int64_t IP = ip;
    const std::int64_t r = IBRD02(INDX, nw, out, IP);
    // Without a status pointer the read has to succeed in full; with one the caller judges the
    // result.
    if (status) {
      *status = r;
    } else {
      EXPECT_EQ(r, nw);
    }
    return out;
  }

  // Words moved on the file's slot during `action` (its transfer counter).
  template <typename F>
  std::int64_t wordsMoved(std::int64_t INDX, F action) {
    // The counter is cleared before the action and read after it, so the result covers this action
    // alone. Changes that stay in a buffer do not count.
    const std::int64_t slot = word(INDX - 3);
    IBEG00(slot);
    action();
    return ICHK00(slot, slot);
  }

  // Takes the 0-based address of a block, not a word position: word 1025 lies in block 1024. A
  // positive result is the buffer holding that block.
  std::int64_t bufferOf(std::int64_t INDX, std::int64_t address) {
    std::int64_t nw = 1;
    return IBTS02(INDX, address, 0, nw);
  }

  // WORDS words FIRST, FIRST + 1, ...
  static std::vector<std::int64_t> ascending(std::int64_t words, std::int64_t first) {
    std::vector<std::int64_t> values(static_cast<std::size_t>(words));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = first + static_cast<std::int64_t>(i);
    return values;
  }

  // Writes ascending(WORDS, FIRST) to PATH, opens it as old MD-file 1 and
  // sets its length to all of them; returns the file's entry.
  std::int64_t openAscending(const std::string& path, std::int64_t words, std::int64_t first) {
    writeWords(path, ascending(words, first));
    const std::int64_t INDX = openEntry(1, path, kStatusOld);
    // IBRD02 checks its range against this word, so it must be set before the first read.
    word(INDX) = words;
    return INDX;
  }
};

TEST_F(BufferedIo, ReadAcrossABlockBoundaryUsesBothBlocks) {
  fresh(40000);
  startQuiet(1, 0);
  const std::string path = freshPath("cross.dat");
  const std::int64_t INDX = openAscending(path, 2048, 1);
  const std::int64_t before = freeBuffers();
  // Words 1023 and 1024 end block 0 and word 1025 starts block 1024, so three words cost two
  // buffers.
  EXPECT_EQ(read(INDX, 1023, 3), (std::vector<std::int64_t>{1023, 1024, 1025}));
  EXPECT_EQ(freeBuffers(), before - 2);
  EXPECT_GT(bufferOf(INDX, 0), 0);
  EXPECT_GT(bufferOf(INDX, 1024), 0);
}

TEST_F(BufferedIo, ReadRangeIsCheckedAgainstTheFileLength) {
  fresh(40000);
  startQuiet(1, 0);
  setParm("IZERO", 7);
  const std::string path = freshPath("range.dat");
  writeWords(path, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  const std::int64_t INDX = openEntry(1, path, kStatusOld);
  word(INDX) = 10;
  // With a length of 10 a read may reach word 11, one past the end: position 10 with 2 words
  // passes, 3 words would reach word 12 and fails. A zero count succeeds and does nothing, while a
  // negative count or position 0 is a bad argument.
  struct Case {
    std::int64_t ip, nw, status;
    std::vector<std::int64_t> words;
  } cases[] = {
      {10, 2, 2, {20, 7}},  // the word after the end reads as IZERO
      {10, 3, kXferBeyondEnd, {}},
      {4, 0, 0, {}},
      {4, -1, kXferBadArguments, {}},
      {0, 1, kXferBadArguments, {}},
  };
  for (const Case& c : cases) {
    std::int64_t status = 0;
    std::int64_t IP = c.ip;
    std::vector<std::int64_t> out(static_cast<std::size_t>(std::max<std::int64_t>(c.nw, 0)));
    status = IBRD02(INDX, c.nw, out, IP);
    EXPECT_EQ(status, c.status) << c.ip << "," << c.nw;
    if (status >= 0) {
      EXPECT_EQ(out, c.words) << c.ip << "," << c.nw;
      EXPECT_EQ(IP, c.ip + c.nw);
    } else {
      // A refused read leaves the position where it was, so a caller can retry from it.
      EXPECT_EQ(IP, c.ip);
      EXPECT_TRUE(printed(" *** ERROR RETURN FROM IBRD02 ***"));
    }
  }
  // An empty write is accepted too and changes neither the position nor the file length.
  std::int64_t IP = 1;
  std::vector<std::int64_t> none;
  EXPECT_EQ(IBWT02(INDX, 0, none, IP), 0);
  EXPECT_EQ(IP, 1);
  EXPECT_EQ(word(INDX), 10);
}

TEST_F(BufferedIo, PartialLastBlockIsFilledWithIzero) {
  fresh(40000);
  startQuiet(1, 0);
  setParm("IZERO", -5);
  const std::string path = freshPath("partial.dat");
  const std::int64_t INDX = openAscending(path, 1500, 100);
  // Word 1499 holds 100 + 1498 = 1598, and word 1501 lies one past the end, so it reads as IZERO.
  EXPECT_EQ(read(INDX, 1499, 3), (std::vector<std::int64_t>{1598, 1599, -5}));
  const std::int64_t E = bufferOf(INDX, 1024);
  ASSERT_GT(E, 0);
  // Word 1500 has address 1499, which is offset 1499 - 1024 = 475 in block 1024. From offset 476
  // to 1023 the buffer must hold IZERO, because those words were not on disk.
  EXPECT_EQ(word(E + kNodeData + 475), 1599);
  EXPECT_EQ(word(E + kNodeData + 476), -5);
  EXPECT_EQ(word(E + kNodeData + 1023), -5);
}

TEST_F(BufferedIo, ShortWriteGoesThroughBuffersLongWriteGoesDirect) {
  fresh(60000);
  startQuiet(2, 0);
  // Sixteen blocks of distinct values, so a block put in the wrong place would show in the
  // comparison.
  std::vector<std::int64_t> values(16384);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 3 * static_cast<std::int64_t>(i) + 1;

  const std::string shortPath = freshPath("short.dat");
  const std::int64_t A = openEntry(1, shortPath, kStatusNew);
  const std::int64_t freeBefore = freeBuffers();
  EXPECT_EQ(write(A, 1, std::vector<std::int64_t>(values.begin(), values.begin() + 2048)), 2048);
  EXPECT_EQ(word(A), 2048);
  // 2048 words fill exactly two blocks, hence two buffers. A positive owner word marks a buffer as
  // changed; an unchanged one carries the negative of INDX.
  EXPECT_EQ(freeBuffers(), freeBefore - 2);
  for (std::int64_t E : chain(A)) EXPECT_EQ(word(E + kNodeOwner), A);  // changed, not yet on disk
  EXPECT_TRUE(readWords(shortPath).empty());

  const std::string longPath = freshPath("long.dat");
  const std::int64_t B = openEntry(2, longPath, kStatusNew);
  EXPECT_EQ(write(B, 1, values), 16384);
  EXPECT_EQ(word(B), 16384);
  EXPECT_TRUE(chain(B).empty());
  // The two buffers missing here are still those of the first file; the long write took none.
  EXPECT_EQ(freeBuffers(), freeBefore - 2);
  EXPECT_EQ(readWords(longPath), values);
  EXPECT_EQ(read(B, 1, 16384), values);  // read back directly as well
  EXPECT_TRUE(chain(B).empty());
}

TEST_F(BufferedIo, WritingPastTheEndClearsTheSkippedBlocks) {
  struct Case {
    bool lzero;
    std::size_t diskWords;
  } cases[] = {{true, 4096}, {false, 0}};
  for (const Case& c : cases) {
    fresh(40000);
    startQuiet(1, 0);
    setParm("IZERO", 5);
    setParm("LZERO", c.lzero ? 1 : 0);
    const std::string path = freshPath("skip.dat");
    const std::int64_t INDX = openEntry(1, path, kStatusNew);
    // Word 5000 has address 4999, so it lies in block 4096 at offset 903. Blocks 0, 1024, 2048 and
    // 3072 are skipped: with LZERO on they reach the disk as 4096 words of IZERO, with it off
    // nothing is written yet.
    EXPECT_EQ(write(INDX, 5000, {42}), 1);
    EXPECT_EQ(word(INDX), 5000);

    const std::vector<std::int64_t> disk = readWords(path);
    EXPECT_EQ(disk.size(), c.diskWords) << c.lzero;
    EXPECT_TRUE(std::all_of(disk.begin(), disk.end(), [](std::int64_t x) { return x == 5; }));

    const std::vector<std::int64_t> nodes = chain(INDX);
    ASSERT_EQ(nodes.size(), 1u);
    const std::int64_t E = nodes[0];
    EXPECT_EQ(word(E + kNodeLad), 4096);
    EXPECT_EQ(word(E + kNodeOwner), INDX);
    // The word next to the written one must be IZERO in both cases, since the new block is filled
    // before the single word goes in.
    EXPECT_EQ(word(E + kNodeData + 903), 42);
    EXPECT_EQ(word(E + kNodeData + 902), 5);
  }
}

TEST_F(BufferedIo, PartialBlockWriteReadsTheBlockFirstWholeBlockWriteDoesNot) {
  fresh(40000);
  startQuiet(1, 0);
  const std::string path = freshPath("middle.dat");
  const std::int64_t INDX = openAscending(path, 2048, 1000);

  // One word changes part of block 0, so its other 1023 words must come from disk first. The
  // second write replaces all of block 1024 and needs no read. Neither counts a write, because
  // both blocks stay in their buffers.
  EXPECT_EQ(wordsMoved(INDX, [&] { write(INDX, 10, {-1}); }), 1024);
  EXPECT_EQ(wordsMoved(INDX, [&] { write(INDX, 1025, std::vector<std::int64_t>(1024, -2)); }), 0);

  // The flush has to come before the comparison, as both changes exist only in buffers until then.
  flushAndClose(INDX);
  std::vector<std::int64_t> expected = ascending(2048, 1000);
  expected[9] = -1;
  std::fill(expected.begin() + 1024, expected.end(), -2);
  EXPECT_EQ(readWords(path), expected);
}

TEST_F(BufferedIo, DirectWriteStopsAtABlockThePoolHolds) {
  fresh(40000);
  startQuiet(1, 0);
  // Lowers the limit so that the three-block write below can go direct, while the first write of
  // exactly 1024 words still lands in a buffer.
  setParm("DIRTRA", 1024);
  const std::string path = freshPath("stretch.dat");
  const std::int64_t INDX = openEntry(1, path, kStatusNew);
  EXPECT_EQ(write(INDX, 2049, std::vector<std::int64_t>(1024, 7)), 1024);  // block 2048 changed in the pool
  const std::int64_t E = bufferOf(INDX, 2048);
  ASSERT_GT(E, 0);
  EXPECT_EQ(write(INDX, 1, std::vector<std::int64_t>(3072, 9)), 3072);
  // Blocks 0 and 1024 went straight to the disk; block 2048 was changed in
  // its buffer, which is still the only one the file has.
  EXPECT_EQ(chain(INDX), std::vector<std::int64_t>{E});
  EXPECT_EQ(word(E + kNodeData), 9);
  // The disk ends after 2048 words because the nines for block 2048 are still in its buffer.
  // Writing that block directly would leave the older sevens in the pool, to be served to readers
  // or flushed over the new data.
  EXPECT_EQ(readWords(path), std::vector<std::int64_t>(2048, 9));
  flushAndClose(INDX);
  EXPECT_EQ(readWords(path), std::vector<std::int64_t>(3072, 9));
}

// A model of the file store checks every word read, while a pool of five
// buffers of 8 words shared by two files forces buffers to be stolen, blocks
// to collide in the 17-slot hashing table and changed blocks to be written
// back; the files are then closed, the whole system started again, and every
// word read back.
class RandomisedAgainstModel : public BufferedIo,
                               public ::testing::WithParamInterface<std::tuple<std::int64_t, bool>> {};

// The pool's own invariants, checked from its words.
void checkPool(const std::vector<std::int64_t>& files) {
  KaplState& s = kaplState();
  // IXHASH is both the head of the free chain and the base of the hashing table, whose slots start
  // at IXHASH + 3.
  const std::int64_t IX = s.ctrl.IXHASH;
  std::set<std::int64_t> seen;
  std::int64_t owned = 0;
  // Follows one circular chain from the word before its head until it returns to the head,
  // checking every back link on the way. The set of seen buffers is shared by all walks, so a
  // buffer in two chains, or a chain looping into itself, fails instead of running on.
  auto walk = [&](std::int64_t head, std::int64_t owner) {
    std::int64_t prev = head;
    for (std::int64_t E = s.word(head - 1); E != head; E = s.word(E + kNodeForward)) {
      ASSERT_TRUE(seen.insert(E).second) << "buffer in two chains";
      ASSERT_EQ(s.word(E + kNodeBack), prev);
      prev = E;
      if (owner == 0) {
        ASSERT_EQ(s.word(E + kNodeOwner), 0);
        continue;
      }
      // The sign tells changed from unchanged, so only the magnitude has to name the file.
      ASSERT_EQ(std::abs(s.word(E + kNodeOwner)), owner);
      ASSERT_EQ(s.word(E + kNodeLad) % s.ctrl.NWR, 0);
      // A block hashes to (INDX + block address) modulo NWHASH. A slot holds the buffer itself
      // while one block maps to it, and a negative number once several do.
      const std::int64_t slot = s.word(IX + 3 + (owner + s.word(E + kNodeLad)) % s.NWHASH);
      ASSERT_TRUE(slot == E || slot < 0);
      ++owned;
    }
  };
  walk(IX, 0);
  for (std::int64_t f : files) walk(f, f);
  // Together the free chain and the file chains must account for every buffer, so none is lost.
  ASSERT_EQ(static_cast<std::int64_t>(seen.size()), s.ctrl.NRBUF);
  std::int64_t counted = 0;
  for (std::int64_t h = 0; h < s.NWHASH; ++h) {
    const std::int64_t v = s.word(IX + 3 + h);
    // A negative slot is minus the number of blocks sharing it: slots 57, 0 and -2 count as 1 + 0
    // + 2 = 3. The total must equal the buffers owned by files.
    counted += v > 0 ? 1 : -v;
  }
  ASSERT_EQ(counted, owned);
}

TEST_P(RandomisedAgainstModel, EveryWordReadsBackAsWritten) {
  const auto [dirtra, lzero] = GetParam();
  fresh(330);
  startQuiet(2, 8);
  // The checks further down count on exactly these sizes, so a change in the store's layout shows
  // here first.
  ASSERT_EQ(kaplState().ctrl.NRBUF, 5);
  ASSERT_EQ(kaplState().NWHASH, 17);
  setParm("DIRTRA", dirtra);
  setParm("LZERO", lzero ? 1 : 0);

  const std::string names[2] = {freshPath("model1.dat"), freshPath("model2.dat")};
  std::vector<std::int64_t> files = {openEntry(1, names[0], kStatusNew), openEntry(2, names[1], kStatusNew)};
  std::vector<std::int64_t> model[2];
  // The seed is fixed for each parameter pair, so a failing operation number can be reproduced.
  std::mt19937_64 rng(20261213 + static_cast<unsigned>(dirtra) + (lzero ? 1 : 0));
  auto uniform = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };

  bool collided = false;
  std::set<std::pair<int, std::int64_t>> blocks;
  for (int op = 0; op < 4000; ++op) {
    const int f = static_cast<int>(uniform(0, 1));
    std::vector<std::int64_t>& m = model[f];
    const std::int64_t INDX = files[static_cast<std::size_t>(f)];
    // An empty file has to be written first; afterwards about six operations in ten are writes.
    if (m.empty() || uniform(0, 9) < 6) {
      const std::int64_t ip = uniform(1, 240);
      std::vector<std::int64_t> values(static_cast<std::size_t>(uniform(1, 40)));
      // The shift clears the top bit, which keeps the values non-negative as signed words.
      for (auto& x : values) x = static_cast<std::int64_t>(rng() >> 1);
      ASSERT_EQ(write(INDX, ip, values), static_cast<std::int64_t>(values.size()));
      const std::size_t end = static_cast<std::size_t>(ip - 1) + values.size();
      // A write beyond the end leaves a gap that must read as zero, the IZERO value this test runs
      // with, whether or not LZERO had it cleared on disk.
      if (m.size() < end) m.resize(end, 0);
      std::copy(values.begin(), values.end(), m.begin() + (ip - 1));
      // Collects the blocks touched: position 7 with 4 words ends at word 10 and covers blocks 0
      // and 1.
      for (std::int64_t b = (ip - 1) / 8; b <= static_cast<std::int64_t>(end - 1) / 8; ++b) blocks.insert({f, b});
    } else {
      const std::int64_t L = static_cast<std::int64_t>(m.size());
      const std::int64_t ip = uniform(1, L + 1);
      // Allows one word past the end: with L = 10 and position 10 at most 2 words are read, and
      // word 11 must be zero. A read of 48 words spans at least six blocks, more than the pool has
      // buffers.
      const std::int64_t nw = uniform(0, std::min<std::int64_t>(48, L + 1 - (ip - 1)));
      const std::vector<std::int64_t> got = read(INDX, ip, nw);
      for (std::int64_t i = 0; i < nw; ++i) {
        const std::size_t k = static_cast<std::size_t>(ip - 1 + i);
        ASSERT_EQ(got[static_cast<std::size_t>(i)], k < m.size() ? m[k] : 0) << "op " << op << " word " << k + 1;
      }
    }
    ASSERT_EQ(word(INDX), static_cast<std::int64_t>(m.size()));
    checkPool(files);
    const KaplState& s = kaplState();
    // Remembers whether a slot was ever shared; without a collision the run would say nothing
    // about that path.
    for (std::int64_t h = 0; h < s.NWHASH; ++h) collided = collided || kaplState().word(s.ctrl.IXHASH + 3 + h) < 0;
  }
  EXPECT_TRUE(collided);
  EXPECT_GT(blocks.size(), 5u * 4);  // far more blocks than buffers: buffers were stolen

  // Changed blocks reached the disk when their buffers were taken over.
  const std::vector<std::int64_t> onDisk = readWords(names[0]);
  // Zeros are left out because cleared blocks would match the model without any written data
  // having reached the disk.
  std::int64_t matching = 0;
  for (std::size_t k = 0; k < std::min(onDisk.size(), model[0].size()); ++k)
    matching += onDisk[k] != 0 && onDisk[k] == model[0][k];
  EXPECT_GT(matching, 0);

  // Both files are flushed before the store is started again, so everything read from here on
  // comes from the disk.
  for (std::int64_t INDX : files) flushAndClose(INDX);
  fresh(330);
  startQuiet(2, 8);
  files = {openEntry(1, names[0], kStatusOld), openEntry(2, names[1], kStatusOld)};
  for (int f = 0; f < 2; ++f) {
    const std::int64_t L = static_cast<std::int64_t>(model[f].size());
    // The reopened entry gets its length from the model, as the range check needs it.
    word(files[static_cast<std::size_t>(f)]) = L;
    std::vector<std::int64_t> all;
    for (std::int64_t ip = 1; ip <= L;) {
      const std::int64_t nw = std::min<std::int64_t>(uniform(1, 30), L - ip + 1);
      const std::vector<std::int64_t> part = read(files[static_cast<std::size_t>(f)], ip, nw);
      all.insert(all.end(), part.begin(), part.end());
      ip += nw;
    }
    EXPECT_EQ(all, model[f]) << "file " << f + 1;
    // The same contents once more in a single transfer, which can take a different path from the
    // small pieces above.
    EXPECT_EQ(read(files[static_cast<std::size_t>(f)], 1, L), model[f]) << "file " << f + 1;
  }
}

// No transfer here exceeds 279 words, so a DIRTRA of 16000 keeps them all in the buffers. 16 is
// two blocks and mixes both paths, and 0 favours direct transfers as far as possible. LZERO varies
// alongside.
INSTANTIATE_TEST_SUITE_P(PoolOfFiveBuffers, RandomisedAgainstModel,
                         ::testing::Values(std::make_tuple(std::int64_t{16000}, true),
                                           std::make_tuple(std::int64_t{16000}, false),
                                           std::make_tuple(std::int64_t{16}, true),
                                           std::make_tuple(std::int64_t{0}, false)));

// Once the block before a missing one is in the pool the file is being read
// front to back: the blocks after it come in with it, each word of the file
// is read from disk once, and a partial last block reads as IZERO after its
// end.
TEST_F(BufferedIo, ReadingFrontToBackBringsTheFollowingBlocksInAhead) {
  fresh(1000);
  startQuiet(1, 8);
  // At most a quarter of the pool is filled ahead of the reader.
  const std::int64_t ahead = kaplState().ctrl.NRBUF / 4;
  ASSERT_GE(ahead, 3);
  const std::string path = freshPath("ahead.dat");
  const std::int64_t INDX = openAscending(path, 396, 1000);
  // The file must have blocks left beyond the stretch read ahead, or the check that reading stops
  // there would prove nothing.
  ASSERT_LT(8 * (ahead + 2), 396);
  EXPECT_EQ(read(INDX, 1, 1)[0], 1000);
  // Block 0 has no block before it, so the first read does not count as front to back and brings
  // in nothing else. Reading block 8 next finds block 0 in the pool and starts the reading ahead.
  EXPECT_EQ(poolFind(INDX, 8), 0);
  EXPECT_EQ(read(INDX, 9, 1)[0], 1008);
  for (std::int64_t k = 1; k <= ahead; ++k) EXPECT_GT(poolFind(INDX, 8 + 8 * k), 0) << k;
  EXPECT_EQ(poolFind(INDX, 8 + 8 * (ahead + 1)), 0);

  fresh(1000);
  startQuiet(1, 8);
  const std::int64_t INDX2 = openEntry(1, path, kStatusOld);
  word(INDX2) = 396;
  std::vector<std::int64_t> got;
  // 396 words are 49 blocks and a half. Only the 4 words that exist in the last block are moved,
  // and position 397 is answered with IZERO from the same buffer, so the count equals the file
  // length.
  const std::int64_t moved = wordsMoved(INDX2, [&] {
    for (std::int64_t ip = 1; ip <= 397; ++ip) got.push_back(read(INDX2, ip, 1)[0]);
  });
  EXPECT_EQ(moved, 396);
  std::vector<std::int64_t> expected = ascending(396, 1000);
  expected.push_back(0);
  EXPECT_EQ(got, expected);
}

// Reading ahead takes only buffers that need no writing: a changed block is
// written when a transfer needs its buffer, never for a block nobody asked for.
TEST_F(BufferedIo, ReadingAheadLeavesChangedBuffersAlone) {
  fresh(1000);
  startQuiet(1, 8);
  const std::int64_t nrbuf = kaplState().ctrl.NRBUF;
  const std::string path = freshPath("ahead.dat");
  // Room for twice as many blocks as are changed, plus 16 at the front. The changed blocks start
  // at address 128 and leave every second one out, so their own reads do not start reading ahead
  // and blocks 0, 8 and 16 stay out of the pool.
  writeWords(path, std::vector<std::int64_t>(8 * 2 * (nrbuf + 8), 5));
  const std::int64_t INDX = openEntry(1, path, kStatusOld);
  word(INDX) = 8 * 2 * (nrbuf + 8);
  // Every buffer changed, no two of them next to each other on the file.
  for (std::int64_t b = 0; b < nrbuf; ++b) ASSERT_EQ(write(INDX, 8 * 2 * (b + 8) + 1, {-b}), 1);
  const std::int64_t moved = wordsMoved(INDX, [&] {
    read(INDX, 1, 1);
    read(INDX, 9, 1);
  });
  // Two blocks written back to make room, two read.
  EXPECT_EQ(moved, 32);
  // Block 16 would be next in line, but each buffer it could take is changed or was just filled by
  // the reads.
  EXPECT_EQ(poolFind(INDX, 16), 0);
  std::int64_t changed = 0;
  for (std::int64_t E : chain(INDX)) changed += word(E + kNodeOwner) == INDX;
  EXPECT_EQ(changed, nrbuf - 2);
}

TEST_F(BufferedIo, FullDiskWhileClearingSkippedBlocksLosesNothing) {
  // Every write to this device fails for lack of space, which stands for a full disk without
  // filling one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fresh(40000);
  startQuiet(1, 0);
  const std::int64_t INDX = openEntry(1, "/dev/full", kStatusOld);
  word(INDX) = 0;
  const std::int64_t freeBefore = freeBuffers();
  // The failure comes from clearing the four skipped blocks; the single word would merely have
  // changed a buffer.
  EXPECT_EQ(write(INDX, 5000, {42}), kXferDiskFull);
  EXPECT_EQ(kaplState().ctrl.IERR, kDiskFull);
  EXPECT_TRUE(printedContaining("     Unable to extend file. IST="));
  EXPECT_TRUE(printed(" *** ERROR RETURN FROM IBWT02 ***"));
  // No buffer claims a block that was never written; the length stays.
  EXPECT_EQ(freeBuffers(), freeBefore);
  EXPECT_EQ(word(INDX), 0);
}

TEST_F(BufferedIo, TraceLinesOfATransfer) {
  fresh(40000);
  startQuiet(1, 0);
  const std::string path = freshPath("trace.dat");
  writeWords(path, std::vector<std::int64_t>(10, 4));
  const std::int64_t INDX = openEntry(1, path, kStatusOld);
  word(INDX) = 10;
  kaplState().ctrl.IPSWMD = 3;
  // Drops the lines printed by the start and the opening, so the indexes below count from the
  // transfer.
  lines.clear();
  read(INDX, 2, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text,
            " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF"
            "   IACCL LADASY");
  // Read against the heading: operation 1, unit 1, INDX 19, N 1. INDX 19 holds for the first entry
  // of a fresh store, so a different entry layout changes this text.
  EXPECT_EQ(lines[1].text.substr(0, 26), " IBRD  1    1   19    1   ");
  EXPECT_EQ(lines[2].text.substr(0, 8), " IBRD  2");
  EXPECT_EQ(lines[1].text.size(), 61u + 8 + 8 + 8 + 21 + 8);  // the columns up to LADASY
}

TEST_F(BufferedIo, WordCopyCopiesAscendingAndIgnoresNonPositiveCounts) {
  std::vector<std::int64_t> src = {1, 2, 3, 4};
  std::vector<std::int64_t> dst(4, 0);
  WCPY02(src, dst, 0);
  // A negative count must copy nothing, like zero, rather than wrap round to a huge length.
  WCPY02(src, dst, -3);
  EXPECT_EQ(dst, (std::vector<std::int64_t>{0, 0, 0, 0}));
  WCPY02(src, dst, 3);
  EXPECT_EQ(dst, (std::vector<std::int64_t>{1, 2, 3, 0}));
}

TEST_F(BufferedIo, SecondControlPacketComesFromTheReserveAboveTheBuffers) {
  fresh(40000);
  startQuiet(1, 0);
  const std::int64_t INDX = openEntry(1, freshPath("packet.dat"), kStatusNew);
  KaplState& s = kaplState();
  // Each buffer takes NWR + 5 words, 1029 here, and its index points at the third of them, so the
  // last one ends NWR + 2 words after its index.
  const std::int64_t lastBufferWord = s.firstNode + (s.mainBuffers - 1) * (s.ctrl.NWR + 5) + s.ctrl.NWR + 2;
  std::set<std::int64_t> packets;
  // Takes packets until the reserve is used up, which IPAK02 reports with a negative value and a
  // message.
  for (;;) {
    const std::int64_t v = IPAK02(INDX);
    if (v < 0) break;
    // A packet also uses words below the index returned, so its low end is what must clear the
    // buffers.
    EXPECT_GT(v - 18, lastBufferWord);
    EXPECT_EQ(word(v - 3), word(INDX - 3));  // a copy of the file's entry
    packets.insert(v);
    ASSERT_LT(packets.size(), 100u);
  }
  EXPECT_GE(packets.size(), 10u);  // the 199-word reserve holds ten packets
  EXPECT_TRUE(printedContaining("IPAK02"));
}

}  // namespace
}  // namespace liskavor
