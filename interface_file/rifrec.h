// Records on a direct-access interface file: reading the reference numbers
// a record carries and following the chains of kind-5 groups.
#pragma once

#include <array>
#include <cstdint>

#include "interface_file/rifcom.h"

namespace liskavor {

// Longest chain followed before it is taken as looping.
inline constexpr std::int64_t kRifMaxChain = 10000000;

// The values of a record of group g (counted from 1) that hold its
// reference numbers, in their order, as many as the group has (at most 3,
// the rest 0): value 2 of a group of one (value 3 for kind 3), values 2
// and 3 of a group of two (2 and 6 for kind 5), values 2, 3 and 4 of a
// group of three.
std::array<int, 3> rifReferenceValues(const RifGroup& g);

// The reference numbers (nearest integers) of the record of group g at
// address p: values 2, 3, 4, or for kind 5 values 2, 6, 4. False when the
// record cannot be read.
bool rifRecordReferences(const RifGroup& g, std::int64_t p, std::array<std::int64_t, 3>& ref);

// The chain word before the record at address p of a group of precision
// ntab on file F: its position in the record's unit, read and written.
bool rifReadChainWord(std::int64_t F, std::int64_t ntab, std::int64_t p, std::int64_t& next);
bool rifWriteChainWord(std::int64_t F, std::int64_t ntab, std::int64_t p, std::int64_t next);

// Appends the record at p to the chain that starts at `first`: the last
// record's chain word receives p and p's own chain word 0. `lastWord`
// returns the address of the record whose chain word was written.
bool rifAppendToChain(std::int64_t F, std::int64_t ntab, std::int64_t first, std::int64_t p, std::int64_t& lastWord);

}  // namespace liskavor
