// The buffer pool: NRBUF buffers of NWR words inside the work area, found
// through a hashing table keyed on (file INDX + block address) and chained
// per file in most-recently-used order.
//
// Invariants the routines keep:
// - A buffer (node N, words N-2 .. N+NWR+2) hangs in exactly one circular
//   chain: the free chain (head IXHASH) or the chain of the file that owns
//   it (head INDX, its links in words INDX-2 and INDX-1). A buffer with a
//   pending early write-back hangs in none; its links are then -INDX.
// - A free buffer has LAD, owner word and stamp 0. An owned buffer has owner
//   word +INDX (changed) or -INDX (unchanged) and LAD a multiple of NWR.
// - Hashing slot h counts the owned buffers whose key (INDX + LAD) mod
//   NWHASH is h: 0 none; a node index when exactly one and known; -1 when
//   exactly one, found through its file's chain; -n for n >= 2.
#pragma once

#include <cstdint>

namespace liskavor {

// Node header word offsets.
inline constexpr std::int64_t kNodeBack = -2;
inline constexpr std::int64_t kNodeForward = -1;
inline constexpr std::int64_t kNodeLad = 0;
inline constexpr std::int64_t kNodeOwner = 1;
inline constexpr std::int64_t kNodeStamp = 2;
inline constexpr std::int64_t kNodeData = 3;

// Error codes.
inline constexpr std::int64_t kPoolTooSmall = -5;
inline constexpr std::int64_t kHashCorrupt = -255;

// Lays the pool out at the control record's NEXT; IERR -5 when fewer than
// three buffers fit.
void BUOP01();
// Looks for the blocks of file INDX that hold words IPM1 .. IPM1+NW-1.
// Returns the buffer of the first block (NW := 0), or -E for the nearest
// buffered block after the start (NW := the words before it), or 0 when no
// block of the range is in the pool (NW unchanged).
std::int64_t IBTS02(std::int64_t INDX, std::int64_t IPM1, std::int64_t unused, std::int64_t& NW);
// Finds a buffer for block LAD of file INDX (IBUF > 0: that buffer), writing
// a changed one back first. Returns its node index at the front of INDX's
// chain, with LAD, owner and stamp cleared, or a negative status.
std::int64_t IBGT02(std::int64_t INDX, std::int64_t LAD, std::int64_t IBUF, std::int64_t unused);
// Checks the hashing table against the files' chains and prints statistics.
void HCHK02();
// Trace of one step of a transfer described by the current-transfer words.
void TRIO02(std::int64_t OP);

// Size of the hashing table for T = 3 x buffers: the first odd number above
// T + 1 that no odd divisor from 3 to round(sqrt) + 1 divides.
std::int64_t hashTableSize(std::int64_t T);

// Helpers shared with the read and write engines.
void poolUnlink(std::int64_t node);
void poolPushFront(std::int64_t head, std::int64_t node);
void poolPushBack(std::int64_t head, std::int64_t node);
std::int64_t& poolSlot(std::int64_t INDX, std::int64_t LAD);
void poolHashInsert(std::int64_t node);
// Takes a block out of the hashing table; false when its slot holds neither
// the buffer nor a collision count.
bool poolHashRemove(std::int64_t node);
// Whether a value is the node index of a buffer (as opposed to a status).
bool poolIsNode(std::int64_t value);
// The buffer that holds block LAD of file INDX, 0 when the block is not in
// the pool. Changes nothing: no chain order, no stamp, no slot.
std::int64_t poolFind(std::int64_t INDX, std::int64_t LAD);
// The buffer that IBGT02 would take next when asked to choose, without
// taking it.
std::int64_t poolNextVictim();
// Longest run of blocks moved by one vectored transfer.
inline constexpr std::int64_t kPoolRunBlocks = 64;
// Ends the early write-back pending on file INDX, if any: the buffer becomes
// unchanged and hangs in the file's chain again. Returns 0 or a negative
// status.
std::int64_t poolEndPending(std::int64_t INDX);

}  // namespace liskavor
