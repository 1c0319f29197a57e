// Allocation accounts of MD-files, kept in CD-array 10, and the allocation
// and release of file areas through them.
//
// CD-array 10: position 1 NWR, 2 LBLK = NWR - 3, 10 IPCDA = 10 NMDFRQ + 11,
// 10 i + 1 .. 10 i + 10 the account header of MD-file i, IPCDA + K - 1 the
// next free position of CD-array K, then free-area blocks of LBLK positions.
//
// Header: IASTAT, ISAV, IPSL1, IPSL2 (top free area), IPL1 (end pointer),
// IPL2 (limit + 1), IPLU (protection floor), IPRFI (first block), 0, 0.
// Block at b: b link to the next block (0 last), b + 1 entries in use N,
// b + 2i and b + 2i + 1 entry i as START and END (START 0: empty).
//
// Invariants: free areas are half-open [START, END) with START < END, never
// overlap and lie below IPL1; the top free area has the highest START of
// them all; IPL1 <= IPL2.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace liskavor {

// Account states.
inline constexpr std::int64_t kAccountNone = 0;
inline constexpr std::int64_t kAccountInStore = 1;
inline constexpr std::int64_t kAccountInFile = 2;
inline constexpr std::int64_t kAccountReadOnly = 3;

// The account of MD-file IFILE when it is opened with status STATUS; P is
// the value pointer of its "ALLOCATE" record, moved past it.
void ALMD03(std::int64_t IFILE, std::int64_t NWR, std::int64_t IU, std::int64_t& MXPHYS, std::string_view STATUS,
            std::int64_t& P);

// Values per word, precision code and allocation granule of an MD-file.
std::int64_t MDIP02(std::int64_t IFILE);
std::int64_t MDPR02(std::int64_t IFILE);
std::int64_t NWSI02(std::int64_t IFILE);
// Elements CD-array IA can still take from position IP on.
std::int64_t NCDE03(std::int64_t IA, std::int64_t IP);

// Allocation: pointer of an area of NW values (0 when none); IFILE negative
// lets the request move to later files of the same kind.
std::int64_t IAMI03(std::int64_t& IFILE, std::int64_t NW);
std::int64_t IAMS03(std::int64_t& IFILE, std::int64_t NW);
std::int64_t IAMD03(std::int64_t& IFILE, std::int64_t NW);
// Release of NW values from pointer IP.
void REMI03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
void REMS03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
void REMD03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);

void ALFR03(std::int64_t IFILE, std::int64_t S, std::int64_t E);
void ALTP03(std::int64_t IFILE);
void ALDU03(std::int64_t IFILE);

}  // namespace liskavor
