// Walking the block chain of an MD-file: blocks of a packed name followed by
// N 4-byte values whose first is N, from position 1 on; "IEXT" continues
// the chain elsewhere.
#pragma once

#include <cstdint>
#include <string>

namespace liskavor {

// Blocks of one walk before the chain is taken as damaged (or looping).
inline constexpr int kRifMaxBlocks = 1000;

struct RifBlock {
  std::int64_t position = 0;  // position of the block's name
  std::string name;           // trimmed
  std::int64_t IB = 3;        // values of the packed name
  std::int64_t length = 0;    // N, value 1
  std::int64_t values[5]{};   // values 1 .. 4 as read (values[1] .. values[4])
};

class RifChainWalk {
 public:
  explicit RifChainWalk(std::int64_t file);
  // Reads the block at the current position (its first six positions and,
  // for a block of at least four values, value 4). False when the data
  // handling system could not read it (its flag is left negative).
  bool read(RifBlock& block);
  // Moves to the block after `block`.
  void next(const RifBlock& block);
  // Moves to the position an "IEXT" block holds; false when it is not a
  // position inside the file.
  bool follow(const RifBlock& block);
  // The 8-byte integer of values 3 and 4 (files of integer length 2) or
  // value 3 (length 1): the pointer a "RESULTS" or "IEXT" block holds.
  std::int64_t pointer(const RifBlock& block) const;
  // Position of the block the next read reads.
  std::int64_t position() const { return position_; }
  // Integer length of the file as the walk has found it so far.
  std::int64_t integerLength() const { return L_; }

 private:
  std::int64_t file_;
  std::int64_t position_ = 1;
  std::int64_t L_ = 1;
};

}  // namespace liskavor
