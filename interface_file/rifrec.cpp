/*
 * Reads a table record in its group's precision, takes the reference numbers out of it, and links
 * records through an integer kept directly ahead of each one. The link is read and written by a
 * matching pair of functions, and appending uses both: it follows links from the first record to
 * the one holding 0, then writes there. A failed transfer shows in the shared flag behind
 * rifKaplFailed, which is tested after each transfer and turned into false.
 */
#include "interface_file/rifrec.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "filestore/mdxfer.h"

namespace liskavor {

std::array<int, 3> rifReferenceValues(const RifGroup& g) {
  switch (g.nref()) {
    case 0: return {0, 0, 0};
    case 1: return {g.irec() == 3 ? 3 : 2, 0, 0};
    case 2: return {2, g.irec() == 5 ? 6 : 3, 0};
    default: return {2, 3, 4};
  }
}

bool rifRecordReferences(const RifGroup& g, std::int64_t p, std::array<std::int64_t, 3>& ref) {
  // For kind 5 this gives at least 6 values, so value 6 is there to be read below.
  const std::int64_t n = std::max(g.nref(), g.irec()) + 1;
  // At least 4 places, zero-filled: a group with one reference number and kind 1 reads 2 values,
  // and the other two references come out as 0.
  std::vector<double> v(static_cast<std::size_t>(std::max<std::int64_t>(n, 4)), 0.0);
  std::int64_t q = p;
  if (g.ntab() == 2) {
    MARD02(g.IFTAB, q, n, v);
  } else {
    std::vector<float> f(static_cast<std::size_t>(n));
    MARS02(g.IFTAB, q, n, f);
    std::copy(f.begin(), f.end(), v.begin());
  }
  if (rifKaplFailed()) return false;
  const auto value = [&](std::size_t k) { return k <= v.size() ? rifNearest(v[k - 1]) : 0; };
  ref = {value(2), value(3), value(4)};
  if (g.irec() == 5) ref[1] = value(6);
  return true;
}

bool rifReadChainWord(std::int64_t F, std::int64_t ntab, std::int64_t p, std::int64_t& next) {
  next = 0;
  if (ntab == 2) {
    if (p <= 1) return false;
    std::array<double, 1> d{};
    std::int64_t q = p - 1;
    MARD02(F, q, 1, d);
    if (rifKaplFailed()) return false;
    // The 8 bytes hold the integer's bits, not a number in floating point, so they are
    // reinterpreted and not converted.
    next = std::bit_cast<std::int64_t>(d[0]);
    return true;
  }
  // An integer takes L 4-byte words; with L 2 and p 11 the link lies in words 9 and 10.
  const std::int64_t L = rifIntegerLength(F);
  if (p <= L) return false;
  std::array<std::int32_t, 2> w{};
  std::int64_t q = p - L;
  mdReadValues(F, q, L, w);
  if (rifKaplFailed()) return false;
  // The low half comes first and passes through an unsigned type, as its sign bit would otherwise
  // spread over the high half.
  next = L == 1 ? w[0]
                : static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(w[1])) << 32) |
                                            static_cast<std::uint32_t>(w[0]));
  return true;
}

bool rifWriteChainWord(std::int64_t F, std::int64_t ntab, std::int64_t p, std::int64_t next) {
  if (ntab == 2) {
    if (p <= 1) return false;
    const std::array<double, 1> d{std::bit_cast<double>(next)};
    std::int64_t q = p - 1;
    MAWT02(F, q, 1, d);
    return !rifKaplFailed();
  }
  const std::int64_t L = rifIntegerLength(F);
  if (p <= L) return false;
  const std::array<std::int32_t, 2> w{static_cast<std::int32_t>(static_cast<std::uint32_t>(next)),
                                      static_cast<std::int32_t>(static_cast<std::uint64_t>(next) >> 32)};
  std::int64_t q = p - L;
  mdWriteValues(F, q, L, w);
  return !rifKaplFailed();
}

bool rifAppendToChain(std::int64_t F, std::int64_t ntab, std::int64_t first, std::int64_t p, std::int64_t& lastWord) {
  std::int64_t at = first;
  // With 100 linked to 200 and 200 holding 0, appending 300 writes 300 ahead of 200 and 0 ahead of
  // 300, and lastWord becomes 200.
  for (std::int64_t steps = 0; steps < kRifMaxChain; ++steps) {
    std::int64_t next = 0;
    if (!rifReadChainWord(F, ntab, at, next)) return false;
    if (next == 0) {
      if (at == p) return false;  // the record is in the chain already
      if (!rifWriteChainWord(F, ntab, at, p) || !rifWriteChainWord(F, ntab, p, 0)) return false;
      lastWord = at;
      return true;
    }
    // A negative link or one to the record itself means damage; longer loops end at the step
    // limit.
    if (next < 0 || next == at) return false;
    at = next;
  }
  return false;
}

}  // namespace liskavor
