#include "foundation/largeblock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace liskavor {
namespace {

bool allZero(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t k = 0; k < bytes; ++k)
    if (p[k] != 0) return false;
  return true;
}

// Blocks are zero, at least as long as asked and writable to their last
// byte; large ones start on a huge page and take their last huge page whole
// only when a quarter or more of it is used.
TEST(LargeBlock, SizesAlignmentAndContent) {
  const std::size_t page = 4096;
  struct Case {
    const char* what;
    std::size_t bytes;
    std::size_t mapped;  // 0: a whole number of base pages, not checked further
    bool aligned;
  };
  const Case cases[] = {
      {"one byte", 1, 0, false},
      {"just below the large size", kLargeBlockMinimum - 8, 0, false},
      {"the large size: a whole huge page", kLargeBlockMinimum, kHugePageBytes, true},
      {"a megabyte and a little", (std::size_t{1} << 20) + 40000, kHugePageBytes, true},
      {"one huge page and four bytes: the tail stays in base pages", kHugePageBytes + 4, kHugePageBytes + page, true},
      {"7.6 MiB: the last huge page taken whole", 8000008, 4 * kHugePageBytes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LargeBlock block = largeBlockAllocate(c.bytes);
    ASSERT_NE(block.data, nullptr);
    EXPECT_GE(block.bytes, c.bytes);
    EXPECT_EQ(block.bytes % page, 0U);
    if (c.mapped != 0) {
      EXPECT_EQ(block.bytes, c.mapped);
    }
    if (c.aligned) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data) % kHugePageBytes, 0U);
    } else {
      EXPECT_FALSE(block.hugePages);
    }
    EXPECT_TRUE(allZero(block.data, block.bytes));
    std::memset(block.data, 0xA5, block.bytes);
    EXPECT_EQ(static_cast<unsigned char*>(block.data)[block.bytes - 1], 0xA5);
    const LargeBlock again = largeBlockAt(block.data, c.bytes);
    EXPECT_EQ(again.bytes, block.bytes);
    EXPECT_EQ(largeBlockGranule(block) == kHugePageBytes, block.hugePages);
    largeBlockRelease(block);
  }
}

// A vector with the allocator behaves as any vector, whether its storage is
// a large block or comes from the heap, and when it moves from one to the
// other.
TEST(LargeBlock, VectorAllocator) {
  std::vector<std::int32_t, LargeBlockAllocator<std::int32_t>> v;
  const std::size_t sizes[] = {10, kLargeBlockMinimum / 4 + 1, 3, kHugePageBytes / 4 + 1, 0};
  for (const std::size_t n : sizes) {
    SCOPED_TRACE(n);
    v.assign(n, 7);
    ASSERT_EQ(v.size(), n);
    for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(v[k], 7) << k;
    v.clear();
    v.shrink_to_fit();
  }
  v.resize(kLargeBlockMinimum / sizeof(std::int32_t) + 5);
  EXPECT_TRUE(allZero(v.data(), v.size() * sizeof(std::int32_t)));
}

// The arena hands out aligned pieces that never overlap, also when a piece
// is larger than a huge page and when the arena is used again after a reset.
TEST(LargeBlock, ArenaPiecesAreAlignedAndDisjoint) {
  LargeBlockArena arena;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    struct Piece {
      unsigned char* at;
      std::size_t bytes;
      unsigned char mark;
    };
    std::vector<Piece> pieces;
    const std::size_t sizes[] = {1, 24, 880, 3, 64, 7, 4096};
    const std::size_t aligns[] = {1, 8, 16, 64};
    for (int k = 0; k < 3000; ++k) {
      const std::size_t bytes = k == 100 ? kHugePageBytes + 100 : sizes[static_cast<std::size_t>(k) % std::size(sizes)];
      const std::size_t align = aligns[static_cast<std::size_t>(k) % std::size(aligns)];
      auto* at = static_cast<unsigned char*>(arena.allocate(bytes, align));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % align, 0U) << k;
      ASSERT_TRUE(allZero(at, bytes)) << k;
      const auto mark = static_cast<unsigned char>(k % 251 + 1);
      std::memset(at, mark, bytes);
      pieces.push_back({at, bytes, mark});
    }
    for (const Piece& p : pieces) {
      ASSERT_EQ(p.at[0], p.mark);
      ASSERT_EQ(p.at[p.bytes - 1], p.mark);
    }
    arena.reset();
  }
}

}  // namespace
}  // namespace liskavor
