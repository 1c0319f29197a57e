// Picture-code blocks for driver tests: a block of words sent straight to
// the current device, a position word, and a text word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/vorp.h"

namespace liskavor {

// Sends one block of picture-code words to the current device.
inline void sendWords(std::initializer_list<std::int32_t> words) {
  VorpDeviceState& d = vorpdev();
  d.out[1] = static_cast<std::int32_t>(words.size());
  std::copy(words.begin(), words.end(), d.out.begin() + 2);
  PCSEND();
}
inline void sendPoint(int sub, float x, float y) { sendWords({pcWord(5, sub, 0), realWord(x), realWord(y), 0}); }
// A text word for the characters CODES, two to a word.
inline void sendText(const std::vector<int>& codes) {
  VorpDeviceState& d = vorpdev();
  const std::size_t n = codes.size();
  d.out[1] = static_cast<std::int32_t>(1 + (n + 1) / 2);
  d.out[2] = pcWord(7, 1, static_cast<std::uint32_t>(n));
  for (std::size_t i = 0; i < (n + 1) / 2; ++i)
    d.out[3 + i] = (codes[2 * i] << 8) | (2 * i + 1 < n ? codes[2 * i + 1] : 0);
  PCSEND();
}

}  // namespace liskavor
