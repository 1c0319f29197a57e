// Start-up steps of the CD storage and of the allocation accounts that the
// system's start-up calls. Until those modules exist, these steps refuse
// with IERR -1 and a line saying so (pending_steps.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace liskavor {

// Opens the CD storage; a negative NCDA asks for a restart and is made
// positive in place.
void CDOP00(std::int64_t& NCDA, std::int64_t NWR, std::span<const std::int64_t> MCDFU);

// Allocation accounts: open new ones, re-open existing ones, and write each
// MD-file's control information.
void ALOP03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN);
void ALRE03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN);
void ALCI03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN);

}  // namespace liskavor
