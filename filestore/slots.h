// File slots: an open file of the data handling system with its I/O packet,
// the first seven words of a file table entry in KAPLWORK, addressed by
// INDU (the entry's first word). Direct slots move whole sectors of words
// through the CIO layer.
//
// I/O packet words (relative to INDU): +0 length in words (negative: a lower
// bound), +1 sequential position, +2 unit, +3 sector size NWS, +4
// organisation (1 sequential, 2 direct), +5 transfer counter (-1 idle), +6
// CIO handle.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace liskavor {

// Status codes in (ISTAT) of ICAT00.
inline constexpr std::int64_t kStatusNew = 1;
inline constexpr std::int64_t kStatusOld = 2;
inline constexpr std::int64_t kStatusUnknown = 3;
inline constexpr std::int64_t kStatusScratch = 5;
inline constexpr std::int64_t kStatusRead = 6;

// ISTAT out of a direct slot.
inline constexpr std::int64_t kSlotEmptyOld = 0;
inline constexpr std::int64_t kSlotHasData = 3;
inline constexpr std::int64_t kSlotEmpty = 4;
inline constexpr std::int64_t kSlotScratch = 5;
inline constexpr std::int64_t kSlotSwappedReadOnly = 6;

inline constexpr std::int64_t kOrgSequential = 1;
inline constexpr std::int64_t kOrgDirect = 2;

// Largest length of a sequential slot in words.
inline constexpr std::int64_t kMaxSequentialWords = 1000000000;

// Transfer results.
inline constexpr std::int64_t kEndOfData = -3;
inline constexpr std::int64_t kNoWordsWritten = -100;
inline constexpr std::int64_t kDiskFull = -7;
// I/O status of a sequential or record-I/O request while the program has
// no record-I/O facility to serve it.
inline constexpr std::int64_t kNoRecordIo = 9001;

// Opens a slot. Returns 0, or a negative code (-1 .. -5 for bad arguments,
// the handle of a failed direct open). ISTAT in: the status code; out: see
// above. MXPHYS receives the largest length the slot may reach.
std::int64_t ICAT00(std::int64_t INDU, std::int64_t NWS, std::int64_t& MXPHYS, std::int64_t IU,
                    std::string_view CNAME, std::int64_t& ISTAT, std::int64_t IORG);
// The scratch entry: opens a scratch slot at the entry starting at the
// control record's NEXT; a negative IU asks for a sequential slot. On return
// IU holds the packet's INDU.
std::int64_t icat00Scratch(std::int64_t& IU, std::int64_t NWS, std::int64_t& MXPHYS);

// Write and read `n` words at word address A (a multiple of the slot's
// sector size); writes are raised to whole sectors. Return the words moved
// or a negative code (-3 end of data on reading, -7 disk full).
std::int64_t IOUT00(std::int64_t INDU, std::int64_t n, std::span<const std::int64_t> buffer, std::int64_t A,
                    std::int64_t countSlot);
std::int64_t IINP00(std::int64_t INDU, std::int64_t n, std::span<std::int64_t> buffer, std::int64_t A,
                    std::int64_t countSlot);

// IOUT00 (write) or IINP00 for a run of whole sectors that lies apart in
// memory: the pieces, each a whole number of sectors, are moved in turn
// from word address A on with one vectored call. Counter and length word
// as those two; a read is cut at the length word. Writes no report: a
// negative result (-3 end of data, -7 disk full, -1 other) leaves the
// caller to fall back on the single transfer, whose report is the one the
// user sees.
std::int64_t slotTransferRun(bool write, std::int64_t INDU, std::span<const std::span<std::int64_t>> pieces,
                             std::int64_t A, std::int64_t countSlot);

// The last transfer of a direct slot that failed since the last call: the
// name its file was opened under, whether it was a write, and the system's
// error number; or a scratch file that could not be made (OPEN, a write
// too: the scratch folder is missing, full or not writable). False when
// none failed. Taking it forgets it.
struct KaplTransferFailure {
  std::string file;
  bool write = false;
  int error = 0;
  bool open = false;
};
bool kaplTakeTransferFailure(KaplTransferFailure& failure);

std::int64_t IWAT00(std::int64_t INDU);
std::int64_t ICHK00(std::int64_t testedSlot, std::int64_t countSlot);
std::int64_t IBEG00(std::int64_t INDU);
std::int64_t ICLO00(std::int64_t INDU);
std::int64_t IFLU00(std::int64_t INDU);
// Whether the direct slot at INDU holds an open scratch file, one that was
// removed from its directory at the open: what is written to it can only
// be read back while it stays open.
bool slotUnlinked(std::int64_t INDU);
std::int64_t ILNG00(std::int64_t INDU);
std::int64_t IDAX00(std::int64_t operation, std::int64_t unit, std::int64_t record, std::span<std::int64_t> buffer,
                    std::int64_t n);

// Sequential records of a sequential slot.
std::int64_t ITPO00(std::int64_t INDU, std::span<const std::int64_t> buffer);
std::int64_t ITPI00(std::int64_t INDU, std::span<std::int64_t> buffer);
std::int64_t ITPR00(std::int64_t INDU);
std::int64_t ITPB00(std::int64_t INDU);

// Slot number of the slot whose entry starts at INDU (indexes the byte-swap
// mode table).
std::int64_t slotNumber(std::int64_t INDU);

}  // namespace liskavor
