// MD-files: direct word files managed by number through their entry in the
// file table (words 1-7 the slot's I/O packet, 9 extension link, 11 NWTR, 12
// pending write-back, 13 NIPREA = 1000 x values per word + precision code,
// 14 block size, 15 KMAX (negative: read only, 0: not open), 16 INDF, 17/18
// buffer chain, 19 MRC), and their control information: a stream of 4-byte
// values from value 1, records of a packed keyword followed by a data record
// that starts with its own length ("KAPLIN" or the status keyword,
// "FILENAME", "ALLOCATE", "RESULTS", "EXTEND", "IEXT", "IEND").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace liskavor {

// Error codes of the open and close.
inline constexpr std::int64_t kMdCloseBadNumber = -201;
inline constexpr std::int64_t kMdOpenBadNumber = -202;
inline constexpr std::int64_t kMdUnusableRecord = -204;
inline constexpr std::int64_t kMdRenameFailed = -205;
inline constexpr std::int64_t kMdBadBlockSize = -206;
inline constexpr std::int64_t kMdAlreadyOpen = -208;
inline constexpr std::int64_t kMdNotOpen = 209;  // a warning
inline constexpr std::int64_t kMdPendingFailed = -211;

// Opens MD-file IFILE (modulo 2^30). NWS: block size, 1 for NWR, negative
// for a raw file without control information. IU: unit, positive also asks
// for an allocation account. STATUS: the keyword in; "EMPTY", "RESULTS",
// "ERROR" or the keyword out. CNAME receives the name of an extension.
void MAOP02(std::int64_t IFILE, std::int64_t NWS, std::int64_t IU, std::span<char> CNAME, std::span<char> STATUS);
// Closes MD-file IFIL and its extensions; 0 closes every file after
// updating their control information, a negative value without.
void MACL02(std::int64_t IFIL);
// Writes back and releases the whole buffer pool.
void CLOS02();
// Makes open MD-file F read only for the rest of its open, so that its
// close writes nothing back (for a file found to be no file of ours).
void mdProtect(std::int64_t F);
// The words that MD-file F holds on disk, known while it is open read only
// and in one piece (no extension file): nothing written since its open can
// wait in the buffer pool, so its length at the open is its length now.
// -1 otherwise. The transfers read zeros past that length, up to the end
// its control information gives.
std::int64_t mdWordsOnDisk(std::int64_t F);

// A control-record keyword (8 characters, blank-padded or cut) packed as
// TPAK73 packs it: the length word and two words of characters.
std::vector<std::int32_t> mdPackKeyword(std::string_view keyword);

// The six 4-byte values of a control-record keyword read from file F: when
// the file was written in the other byte order, their characters are put
// back in reading order (the first value, the packed length, is left alone).
void mdRepairSwappedKeyword(std::int64_t F, std::span<std::int32_t, 6> v);

}  // namespace liskavor
