// Shared set-up of the record, key and field tests: a model file with
// directory 1 open, helpers that define tables and fields, and a scan of
// the directory's blocks that checks that records and free space tile the
// address space without overlapping.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "database/rkfld.h"
#include "database/rkkey.h"
#include "database/rkpage.h"
#include "database/rkrec.h"
#include "database/tests/rk_fixture.h"

namespace liskavor {

class RkDataTest : public RkTest {
 protected:
  void SetUp() override {
    RkTest::SetUp();
    createModel();
    ASSERT_EQ(newDirectory(1, msdir_), 0);
  }

  static int table(std::string_view name, int inist = JINIT) {
    int idtab = 0;
    RKTAB(idtab, name, inist, " ");
    return idtab;
  }

  static int field(std::string_view name, int kind, int lafld = JNONE, int lsfld = JNONE, int lblck = JNONE) {
    int idfld = 0;
    // Key and dynamic fields get a key table chosen by the definition.
    int iktab = rkKindIsKey(kind) || rkKindIsDynamic(kind) ? 0 : JNONE;
    RKFLD(idfld, name, kind, iktab, lblck, lafld, lsfld, " ");
    return idfld;
  }

  static void endDefinition() {
    FixedText<80> title("Directory 1");
    int status = 0;
    RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
    ASSERT_EQ(status, 0);
  }

  static void closeAndReopen(RkDataTest& t) {
    int status = 0;
    RKDBFS(kRkModelUnit, 1, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(t.openModel(), 0);
    ASSERT_EQ(t.openDirectory(1), 0);
  }

  // Word K (from 1) of the block at ADDRESS.
  static std::int32_t blockWord(int address, int k) { return rkWord(rkRecordIndex(address, "TEST") + k - 1); }

  struct Block {
    std::int64_t w;
    std::int64_t length;
    bool free;
  };

  // Every record of every table and every block of the free ring, checked
  // for their own consistency; then sorted, they must tile the address
  // space from 0 to the high-water mark exactly.
  static void expectTiling() {
    std::vector<Block> blocks;
    const int mxtab = rkDct(RkDct::MXTAB);
    for (int t = 1; t <= mxtab; ++t) {
      if (rkTab(t, RkTabW::ICODE) == 0) continue;
      int iarec = -1;
      int count = 0;
      for (;;) {
        RKADAD(t, JALLNX, iarec);
        if (iarec == -1) break;
        ++count;
        const std::int64_t length = blockWord(iarec, 5);
        ASSERT_EQ(blockWord(iarec, 4), t);
        ASSERT_EQ(blockWord(iarec, static_cast<int>(length)), iarec);
        blocks.push_back({iarec / 8, length, false});
      }
      ASSERT_EQ(count, rkRca(t, RkRcaW::NOREC)) << "table " << t;
    }
    std::int64_t freeWords = 0;
    int freeBlocks = 0;
    if (rkDct(RkDct::IADEL) != -1) {
      const int head = rkDct(RkDct::IADEL);
      int a = head;
      do {
        ASSERT_EQ(blockWord(a, 1), -a);
        const std::int64_t length = blockWord(a, 5);
        ASSERT_EQ(blockWord(a, static_cast<int>(length)), -a);
        ASSERT_EQ(blockWord(blockWord(a, 3), 2), a) << "ring links";
        blocks.push_back({a / 8, length, true});
        freeWords += length;
        ++freeBlocks;
        a = blockWord(a, 3);
        ASSERT_LT(freeBlocks, 1000000);
      } while (a != head);
    }
    EXPECT_EQ(freeWords, rkDct(RkDct::SDDIR));
    EXPECT_EQ(freeBlocks, rkDct(RkDct::NDDIR));
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.w < b.w; });
    std::int64_t end = 0;
    for (const Block& b : blocks) {
      ASSERT_EQ(b.w, end) << "gap or overlap at word " << b.w;
      ASSERT_GE(b.length, 6);
      ASSERT_EQ(b.length % 2, 0);
      if (b.length <= kRkPageWords) {
        ASSERT_EQ(b.w / kRkPageWords, (b.w + b.length - 1) / kRkPageWords) << "block crosses a page";
      } else {
        ASSERT_EQ(b.w % kRkPageWords, 0);
      }
      end = b.w + b.length;
    }
    EXPECT_EQ(end, rkDct(RkDct::SZDIR));
  }

  int msdir_ = 0;
};

}  // namespace liskavor
