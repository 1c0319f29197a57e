/*
 * Steps through a file's blocks one at a time. The caller reads a block, looks at its name and
 * then moves on with next or follow, as read itself leaves the position alone. The integer length
 * starts from the file's own and is replaced when a header block is read, which changes how later
 * pointers are put together.
 */
#include "interface_file/rifchain.h"

#include <array>

#include "filestore/mdfile.h"
#include "filestore/mdxfer.h"
#include "interface_file/rifcom.h"

namespace liskavor {

namespace {

// Largest position the walk follows; a damaged block length or IEXT must
// not send it to the end of the address range.
constexpr std::int64_t kMaxPosition = std::int64_t{1} << 40;

}  // namespace

RifChainWalk::RifChainWalk(std::int64_t file) : file_(file), L_(rifIntegerLength(file)) {}

bool RifChainWalk::read(RifBlock& b) {
  b = RifBlock{};
  b.position = position_;
  std::array<std::int32_t, 6> v{};
  std::int64_t p = position_;
  mdReadValues(file_, p, 6, v);
  if (rifKaplFailed()) return false;
  mdRepairSwappedKeyword(file_, v);
  b.name = std::string(ftTrimmed(rifUnpackName(std::span<const std::int32_t>(v.data(), 3))));
  b.IB = v[0] % 256;
  if (b.IB < 2 || b.IB > 3) b.IB = 3;
  const auto ib = static_cast<std::size_t>(b.IB);
  for (std::size_t k = 1; k <= 4 && ib + k - 1 < v.size(); ++k) b.values[k] = v[ib + k - 1];
  b.length = b.values[1];
  // Behind a three-value name, the first six values end at value 3, so value 4 lies at position +
  // 6.
  if (b.IB == 3 && b.length >= 4) {
    std::array<std::int32_t, 1> fourth{};
    p = position_ + 6;
    mdReadValues(file_, p, 1, fourth);
    if (rifKaplFailed()) return false;
    b.values[4] = fourth[0];
  }
  if (b.name == "KAPLIN" || b.name == "SCRATCH") L_ = b.length > 3 ? (b.values[4] == 1 ? 1 : 2) : 1;
  return true;
}

void RifChainWalk::next(const RifBlock& b) {
  // A length of 0 or less still counts as one, so the walk always advances.
  const std::int64_t step = b.IB + std::max<std::int64_t>(b.length, 1);
  position_ = position_ + step < kMaxPosition ? position_ + step : kMaxPosition;
}

std::int64_t RifChainWalk::pointer(const RifBlock& b) const {
  if (L_ == 1 || b.length < 4) return b.values[3];
  // Unsigned halves keep the low one's top bit from spreading into the high one.
  const auto lo = static_cast<std::uint32_t>(b.values[3]);
  const auto hi = static_cast<std::uint32_t>(b.values[4]);
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(hi) << 32) | lo);
}

bool RifChainWalk::follow(const RifBlock& b) {
  const std::int64_t p = pointer(b);
  if (p <= 0 || p >= kMaxPosition) return false;
  position_ = p;
  return true;
}

}  // namespace liskavor
