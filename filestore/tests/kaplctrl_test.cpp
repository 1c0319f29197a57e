#include "filestore/kaplctrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace liskavor {
namespace {

// The work array's storage clears ranges by giving whole pages back to the
// kernel and writing only the partial pages at the ends; every word of the
// range must read 0 afterwards and every word outside it keep its value.
// The same ranges, measured in base pages for a small array and in huge
// pages for one large enough to be mapped in them (where the system has
// huge pages, only whole huge pages may be given back).
TEST(WorkWords, ClearTouchesExactlyTheRange) {
  const auto basePageWords = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / sizeof(std::int64_t);
  const std::size_t hugePageWords = kHugePageBytes / sizeof(std::int64_t);
  struct Layout {
    const char* what;
    std::size_t pageWords;
    std::size_t size;
  };
  const Layout layouts[] = {
      {"base pages", basePageWords, 5 * basePageWords + 37},  // the last page only partly used
      {"huge pages", hugePageWords, 2 * hugePageWords + hugePageWords / 2 + 37},
  };
  // First word and count, each as pages * pageWords + words.
  struct Case {
    const char* what;
    std::ptrdiff_t firstPages;
    std::ptrdiff_t firstWords;
    std::ptrdiff_t countPages;
    std::ptrdiff_t countWords;
    bool toEnd;
  };
  const Case cases[] = {
      {"inside one page", 0, 3, 0, 10, false},
      {"one word", 1, -1, 0, 1, false},
      {"exactly one page", 1, 0, 1, 0, false},
      {"across a page boundary", 1, -2, 0, 4, false},
      {"whole pages and both partial ends", 0, 7, 1, 11, false},
      {"from word 1 to the end, as the start-up does", 0, 1, 0, 0, true},
      {"past the end: cut", 1, 5, 10, 0, false},
      {"nothing", 0, 9, 0, 0, false},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.what);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      WorkWords words(l.size);
      ASSERT_EQ(words.size(), l.size);
      const auto pageWords = static_cast<std::ptrdiff_t>(l.pageWords);
      const auto first = static_cast<std::size_t>(c.firstPages * pageWords + c.firstWords);
      const std::size_t count =
          c.toEnd ? l.size - first : static_cast<std::size_t>(c.countPages * pageWords + c.countWords);
      for (std::size_t k = 0; k < l.size; ++k) ASSERT_EQ(words[k], 0) << "fresh word " << k;
      for (std::size_t k = 0; k < l.size; ++k) words[k] = static_cast<std::int64_t>(k) + 1;
      words.clear(first, count);
      const std::size_t end = first + count < l.size ? first + count : l.size;
      std::vector<std::size_t> wrong;
      for (std::size_t k = 0; k < l.size; ++k) {
        const std::int64_t expected = k >= first && k < end ? 0 : static_cast<std::int64_t>(k) + 1;
        if (words[k] != expected) wrong.push_back(k);
      }
      EXPECT_TRUE(wrong.empty()) << wrong.size() << " words wrong, the first " << wrong.front();
    }
    WorkWords words(l.size);
    words[l.size - 1] = 5;
    words.clear(l.size, 5);  // beyond the array: nothing
    EXPECT_EQ(words[l.size - 1], 5);
  }
}

}  // namespace
}  // namespace liskavor
