// Typed transfers between a caller's array and an open MD-file: 8-byte
// integers and reals take R words each (R the file's precision code), 4-byte
// reals are packed NSPI to a word (value v in word (v - 1) / NSPI + 1, odd
// values in bytes 0 to 3). IPT counts values of the routine's type and is
// moved past the values moved; the outcome is IERR of the control record.
#pragma once

#include <cstdint>
#include <span>

namespace liskavor {

inline constexpr std::int64_t kMdBadArgument = -2;
inline constexpr std::int64_t kMdReadOutside = -3;
inline constexpr std::int64_t kMdWriteOutside = -4;
inline constexpr std::int64_t kMdNotSectorStart = -5;
inline constexpr std::int64_t kMdDirectFailed = -6;
inline constexpr std::int64_t kMdNoSpace = -7;
inline constexpr std::int64_t kMdBadControl = -8;
inline constexpr std::int64_t kMdCannotConvert = -9;
inline constexpr std::int64_t kMdFileNotOpen = -218;
inline constexpr std::int64_t kMdWriteProtected = -219;

void MARI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int64_t> A);
void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<float> A);
void MARD02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<double> A);
void MAWI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int64_t> A);
void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const float> A);
void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const double> A);

// 4-byte integer values through the 4-byte routines (the control
// information and the accounts keep their integers this way).
void mdReadValues(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<std::int32_t> A);
void mdWriteValues(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const std::int32_t> A);

// Sets NW integer items of MD-file IFILE from IP on to the value I.
void MDCI02(std::int64_t IFILE, std::int64_t& IP, std::int64_t NW, std::int64_t I);
// Copies the MB x NB block at (IA, JA) of the MA x NA column-major matrix A
// into B (leading dimension MB). IERR 0 done, -1 refused.
void EXTM11(std::span<const double> A, std::span<double> B, std::int64_t MA, std::int64_t NA, std::int64_t MB,
            std::int64_t NB, std::int64_t IA, std::int64_t JA, std::int64_t& IERR);

}  // namespace liskavor
