#include "filestore/kaplctrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace liskavor {
namespace {

// The work array's storage clears ranges by giving whole pages back to the
// kernel and writing only the partial pages at the ends; every word of the
// range must read 0 afterwards and every word outside it keep its value.
TEST(WorkWords, ClearTouchesExactlyTheRange) {
  const auto pageWords = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / sizeof(std::int64_t);
  const std::size_t size = 5 * pageWords + 37;  // the last page only partly used
  struct Case {
    const char* what;
    std::size_t first;
    std::size_t count;
  };
  const Case cases[] = {
      {"inside one page", 3, 10},
      {"one word", pageWords - 1, 1},
      {"exactly one page", pageWords, pageWords},
      {"across a page boundary", pageWords - 2, 4},
      {"whole pages and both partial ends", 7, 3 * pageWords + 11},
      {"from word 1 to the end, as the start-up does", 1, size - 1},
      {"past the end: cut", 4 * pageWords + 5, 10 * pageWords},
      {"nothing", 9, 0},
      {"beyond the array", size, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkWords words(size);
    ASSERT_EQ(words.size(), size);
    for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(words[k], 0) << "fresh word " << k;
    for (std::size_t k = 0; k < size; ++k) words[k] = static_cast<std::int64_t>(k) + 1;
    words.clear(c.first, c.count);
    const std::size_t end = c.first + c.count < size ? c.first + c.count : size;
    std::vector<std::size_t> wrong;
    for (std::size_t k = 0; k < size; ++k) {
      const std::int64_t expected = k >= c.first && k < end ? 0 : static_cast<std::int64_t>(k) + 1;
      if (words[k] != expected) wrong.push_back(k);
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " words wrong, the first " << wrong.front();
  }
}

}  // namespace
}  // namespace liskavor
