// Start-up of the data handling system: OPEN00 and the routines that lay out
// the file table, plus the start counter and the restart switch.
#pragma once

#include <cstdint>
#include <span>

namespace liskavor {

// OPEN00 failure codes (in IERR).
inline constexpr std::int64_t kOpenStepFailed = -1;
inline constexpr std::int64_t kOpenBadNcda = -2;
inline constexpr std::int64_t kOpenBadNmdf = -3;
inline constexpr std::int64_t kOpenBadNsf = -4;
inline constexpr std::int64_t kOpenBadNwr = -5;
inline constexpr std::int64_t kOpenBadRecordLength = -6;
inline constexpr std::int64_t kOpenBadCdUnits = -8;

// Starts the system; status in IERR. NSF < 0 asks for a restart and is made
// positive in place; NWR <= 1 keeps the current buffer size and receives it.
// The arrays must hold NSF (MNWSR, MSFU), NMDF (MNWS, MMDFU) and, when NCDA
// > 0, 2 (MCDFU) values.
void OPEN00(std::int64_t NCDA, std::int64_t NMDF, std::int64_t& NSF, std::int64_t& NWR,
            std::span<const std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
            std::span<const std::int64_t> MSFU);

// Lays out the MD-file entries; MXLEN receives each opened file's maximum
// length in words.
void MDOP00(std::int64_t NMDF, std::int64_t NWR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MMDFU, std::span<std::int64_t> MXLEN);
// Lays out the save-file entries.
void SAOP00(std::int64_t NSF, std::span<const std::int64_t> MNWSR, std::span<const std::int64_t> MSFU);

void ISTA00();
std::int32_t NSTA00();
void SRST00(std::int32_t IVAL);
std::int32_t IRST00();

// The library version text, 30 characters: "KAPLIN D8.4-02/ 6-APR-2011/DP".
void LVER00(std::span<char> TEXT);

}  // namespace liskavor
