// What a driver reads from the output block: the one command in it, with
// its class, sub-code, value and operands, and the character codes of a
// text command.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/vorp.h"

namespace liskavor {

struct DrvBlock {
  int count = 0;  // words in the block (command word and operands)
  std::int32_t word = 0;
  int cls = 0, sub = 0, value = 0;
  std::span<const std::int32_t> operands;

  // Operand K (from 1), 0 beyond the block.
  std::int32_t op(int k) const {
    return k >= 1 && k <= static_cast<int>(operands.size()) ? operands[static_cast<std::size_t>(k - 1)] : 0;
  }
  float real(int k) const { return wordReal(op(k)); }

  // The character codes of a text command: VALUE codes two to a word, the
  // first in bits 8-15, as many as the block holds.
  std::vector<int> textCodes() const {
    std::vector<int> codes;
    for (int i = 0; i < value && 1 + i / 2 <= static_cast<int>(operands.size()); ++i) {
      const auto w = static_cast<std::uint32_t>(op(1 + i / 2));
      codes.push_back(static_cast<int>(i % 2 == 0 ? (w >> 8) & 0xFF : w & 0xFF));
    }
    return codes;
  }
};

// The command of the current output block (count 0 when it holds none).
inline DrvBlock drvBlock(const VorpDeviceState& d) {
  DrvBlock b;
  b.count = std::clamp(d.out[1], 0, kVorpBlockWords - 2);
  if (b.count < 1) return b;
  b.word = d.out[2];
  b.cls = pcClass(b.word);
  b.sub = pcSub(b.word);
  b.value = static_cast<int>(pcValue(b.word));
  b.operands = std::span<const std::int32_t>(d.out.data() + 3, static_cast<std::size_t>(b.count - 1));
  return b;
}

}  // namespace liskavor
