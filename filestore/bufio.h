// The buffered read and write engines of the data handling system: any
// number of consecutive words at any word position of a file, through the
// buffer pool, with long stretches of blocks not in the pool moved directly
// between the caller's array and the file.
#pragma once

#include <cstdint>
#include <span>

namespace liskavor {

// Engine failure statuses.
inline constexpr std::int64_t kXferDirectFailed = -1;
inline constexpr std::int64_t kXferClearFailed = -2;
inline constexpr std::int64_t kXferBlockReadFailed = -3;
inline constexpr std::int64_t kXferBadArguments = -4;
inline constexpr std::int64_t kXferNoBuffer = -6;
inline constexpr std::int64_t kXferDiskFull = -7;
inline constexpr std::int64_t kXferNegativeLength = -9;
inline constexpr std::int64_t kXferPendingFailed = -11;
inline constexpr std::int64_t kXferEarlyWriteFailed = -12;
inline constexpr std::int64_t kXferBeyondEnd = -20;
inline constexpr std::int64_t kXferHashCorrupt = -255;

// Reads NW words of file INDX from 1-based word position IP into BUF.
// Returns NW (IP moved past the words) or a negative status. A read may end
// one word past the file's length; that word reads as IZERO.
std::int64_t IBRD02(std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> BUF, std::int64_t& IP);
// Writes NW words of BUF to file INDX from word position IP.
std::int64_t IBWT02(std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> BUF, std::int64_t& IP);
// Copies N words from source to target in ascending order (nothing for N <= 0).
void WCPY02(std::span<const std::int64_t> source, std::span<std::int64_t> target, std::int64_t N);
// Gives file INDX a second control packet; returns the index of its last
// word, or -1 when the reserve above the buffers has no room left.
std::int64_t IPAK02(std::int64_t INDX);

}  // namespace liskavor
