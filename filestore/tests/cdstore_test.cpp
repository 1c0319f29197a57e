#include "filestore/cdstore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "filestore/bufio.h"
#include "md_fixture.h"

namespace liskavor {
namespace {

class CdArrays : public MdTest {
 protected:
  static std::int64_t& word(std::int64_t k) { return kaplState().word(k); }
  static std::int64_t descriptor(std::int64_t ia) { return kaplState().cd.INDXC + 4 * ia; }

  static void put(std::int64_t ia, std::int64_t ip, const std::vector<std::int64_t>& v, std::int64_t* after = nullptr) {
    std::int64_t IP = ip;
    NCDW01(ia, IP, static_cast<std::int64_t>(v.size()), v);
    if (after) *after = IP;
  }
  static std::vector<std::int64_t> get(std::int64_t ia, std::int64_t ip, std::int64_t nw) {
    std::vector<std::int64_t> v(static_cast<std::size_t>(nw), -1);
    std::int64_t IP = ip;
    NCDR01(ia, IP, nw, v);
    return v;
  }
  // One word of the MASTER-FILE (1-based word address).
  static std::int64_t master(std::int64_t address) {
    std::int64_t v = 0;
    std::int64_t ip = address;
    EXPECT_EQ(IBRD02(kaplState().cd.INDXM, 1, std::span<std::int64_t>(&v, 1), ip), 1);
    return v;
  }
};

TEST_F(CdArrays, StartUpLaysOutEntriesDescriptorsAndClearedIndex) {
  start(1);
  KaplState& s = kaplState();
  EXPECT_EQ(s.ctrl.NCDF, 2);
  // The two entries follow the one MD-file entry; the descriptors follow
  // the CD-FILE's entry, four words each.
  EXPECT_EQ(s.cd.INDXM, 2 * 19);
  EXPECT_EQ(s.cd.INDXC, 3 * 19);
  EXPECT_EQ(s.cd.NMBLK, 30);
  EXPECT_EQ(word(s.cd.INDXM), 30 * 1024);  // highest MASTER-FILE address in use
  for (std::int64_t ia : {1, 30}) {
    const std::int64_t D = descriptor(ia);
    EXPECT_EQ(word(D - 3), word(s.cd.INDXC - 3));
    EXPECT_EQ(word(D - 2), D);
    EXPECT_EQ(word(D - 1), D);
  }
  // CD-array 10 holds the accounts: 1024, 1021 and IPCDA = 21.
  EXPECT_EQ(get(10, 1, 2), (std::vector<std::int64_t>{1024, 1021}));
  EXPECT_EQ(ICDR00(10, 10), 21);
  // The first index block of every array was written as zeros (except
  // array 10, which holds data by now).
  EXPECT_EQ(master(1), 0);
  EXPECT_EQ(master(29 * 1024 + 4), 0);
}

TEST_F(CdArrays, ZeroUnitReservesRoomAndOpensNothing) {
  quiet();
  const std::array<std::int64_t, 1> mnws{1}, mmdfu{0};
  const std::array<std::int64_t, 2> mcdfu{0, 11};
  std::int64_t nsf = 0, nwr = 1024;
  OPEN00(5, 1, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
  ASSERT_EQ(ierr(), 0);
  EXPECT_EQ(kaplState().ctrl.NCDF, 0);
  // The pool begins after the room kept for both entries and 5 descriptors.
  EXPECT_EQ(kaplState().ctrl.IXHASH, (19 + 1) + 2 * 19 + 4 * 5 + 2);
}

TEST_F(CdArrays, LengthGrowsByWritesAndBoundsReads) {
  start(1);
  std::int64_t after = 0;
  put(3, 1, {1, 2, 3, 4, 5}, &after);
  EXPECT_EQ(after, 6);
  EXPECT_EQ(word(descriptor(3)), 5);
  EXPECT_EQ(get(3, 1, 5), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  get(3, 1, 6);
  EXPECT_EQ(ierr(), -3);
  EXPECT_TRUE(printed(" *** Attempt to read outside written data."));
  kaplState().ctrl.IERR = 0;
  // No words: nothing moves and IP stays.
  std::int64_t ip = 4;
  std::vector<std::int64_t> none;
  NCDR01(3, ip, 0, none);
  EXPECT_EQ(ip, 4);
  EXPECT_EQ(ierr(), 0);
  // The one-word read past the end answers 0 with -3.
  EXPECT_EQ(ICDR00(3, 6), 0);
  EXPECT_EQ(ierr(), -3);
  kaplState().ctrl.IERR = 0;
  // Bad arguments.
  for (std::int64_t ia : {0, 31}) {
    ip = 1;
    NCDW01(ia, ip, 1, std::vector<std::int64_t>{1});
    EXPECT_EQ(ierr(), -2) << ia;
    EXPECT_TRUE(printed(" *** Input argument in error."));
    kaplState().ctrl.IERR = 0;
  }
}

TEST_F(CdArrays, BlocksAreCreatedInOrderAndIndexedAcrossIndexBlocks) {
  // A small block size makes the index and the block chain short.
  fresh(4000);
  start(1, 16, 12);
  KaplState& s = kaplState();
  const std::int64_t per = 13;  // values per data block
  const std::int64_t blocksBefore = s.cd.NCBLK;
  // The first write of array 4 at 3 x 13 + 1 creates its blocks 0 to 3.
  put(4, 3 * per + 1, {77});
  EXPECT_EQ(s.cd.NCBLK, blocksBefore + 4);
  // Block 0's CD-FILE address is the first entry of the array's index block.
  const std::int64_t first = master(3 * 16 + 4);
  EXPECT_GT(first, 0);
  EXPECT_EQ(get(4, 3 * per + 1, 1), std::vector<std::int64_t>{77});
  // Position 13 x 13 + 1 needs a second index block of array 4.
  const std::int64_t indexBlocks = s.cd.NMBLK;
  put(4, per * per + 1, {88});
  EXPECT_EQ(s.cd.NMBLK, indexBlocks + 1);
  EXPECT_EQ(master(3 * 16 + 3), indexBlocks * 16 + 1);  // link to it
  EXPECT_EQ(master(indexBlocks * 16 + 2), 3 * 16 + 1);  // and back
  EXPECT_EQ(get(4, per * per + 1, 1), std::vector<std::int64_t>{88});
  EXPECT_EQ(get(4, 3 * per + 1, 1), std::vector<std::int64_t>{77});
}

TEST_F(CdArrays, SpanningTransfersAndASmallPoolKeepEveryValue) {
  // Few buffers: the arrays' blocks are written back and read again many
  // times, through the links, the index and the MASTER-FILE.
  fresh(650);
  start(1, 32, 12);
  ASSERT_LT(kaplState().ctrl.NRBUF, 12);
  const std::int64_t per = 29;
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> model;
  // A transfer across a block boundary (IP = NWR - 4, NW = 10) first.
  std::vector<std::int64_t> across(10);
  for (std::int64_t i = 0; i < 10; ++i) across[static_cast<std::size_t>(i)] = 1000 + i;
  put(2, per - 1, across);
  for (std::int64_t i = 0; i < 10; ++i) model[{2, per - 1 + i}] = 1000 + i;
  std::mt19937_64 rng(7);
  for (int step = 0; step < 600; ++step) {
    const std::int64_t ia = 1 + static_cast<std::int64_t>(rng() % 9);
    if (ia == 10) continue;
    const std::int64_t ip = 1 + static_cast<std::int64_t>(rng() % 400);
    const std::int64_t nw = 1 + static_cast<std::int64_t>(rng() % 70);
    std::vector<std::int64_t> v(static_cast<std::size_t>(nw));
    for (auto& x : v) x = static_cast<std::int64_t>(rng() >> 4);
    put(ia, ip, v);
    ASSERT_EQ(ierr(), 0) << step;
    for (std::int64_t i = 0; i < nw; ++i) model[{ia, ip + i}] = v[static_cast<std::size_t>(i)];
  }
  std::map<std::int64_t, std::int64_t> length;
  for (const auto& [key, value] : model) length[key.first] = std::max(length[key.first], key.second);
  for (const auto& [ia, len] : length) {
    ASSERT_EQ(word(descriptor(ia)), len);
    const std::vector<std::int64_t> all = get(ia, 1, len);
    ASSERT_EQ(ierr(), 0);
    for (std::int64_t p = 1; p <= len; ++p) {
      const auto it = model.find({ia, p});
      // Positions never written inside an array's blocks read as zero.
      EXPECT_EQ(all[static_cast<std::size_t>(p - 1)], it == model.end() ? 0 : it->second) << ia << " " << p;
    }
    // The same values one at a time, backwards (links to preceding blocks).
    for (std::int64_t p = len; p >= 1; p -= 7) EXPECT_EQ(ICDR00(ia, p), all[static_cast<std::size_t>(p - 1)]);
  }
}

TEST_F(CdArrays, FillAndStackAllocation) {
  start(1);
  std::int64_t ip = 1;
  CDAC01(5, ip, 700, 9);  // three pieces of 300 words at most
  EXPECT_EQ(ip, 701);
  const std::vector<std::int64_t> filled = get(5, 1, 700);
  EXPECT_TRUE(std::all_of(filled.begin(), filled.end(), [](std::int64_t v) { return v == 9; }));
  // Allocation at the end of a new array, given back like a stack.
  EXPECT_EQ(IACD03(7, 10), 1);
  EXPECT_EQ(IACD03(7, 0), 11);
  RECD03(7, 1, 5);  // not the most recent area's end: nothing changes
  EXPECT_EQ(IACD03(7, 0), 11);
  RECD03(7, 5, 10);
  EXPECT_EQ(ierr(), -3);
  EXPECT_TRUE(printed("     FIRST FREE ELEMENT IN CD-ARRAY:    11"));
  kaplState().ctrl.IERR = 0;
  RECD03(7, 1, 10);
  EXPECT_EQ(IACD03(7, 0), 1);
  EXPECT_EQ(ierr(), 0);
}

}  // namespace
}  // namespace liskavor
