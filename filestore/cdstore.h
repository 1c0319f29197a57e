// CD storage: numbered arrays of control data (CD-arrays), 8-byte words
// addressed by position from 1, kept on two direct scratch files.
//
// MASTER-FILE (entry INDXM): block IA is the first index block of CD-array
// IA; further index blocks are appended after block NMBLK. In an index
// block word 2 refers back to the previous index block of the array (its
// first word, 1-based), word 3 to the next one (0: none), words 4 .. NWR give
// the CD-FILE address of the array's data blocks in order (0: not created).
//
// CD-FILE (entry INDXC): data blocks appended in the order they are made.
// Word 1 holds the first position of the block, word 2 the first word of the
// array's preceding block, word 3 that of its following block (0: none), and
// words 4 .. NWR the NWR - 3 values. Every block but the array's block 0 has
// a predecessor, so sequential access walks the links without the index.
//
// Descriptor of CD-array IA: four work-area words ending at D = INDXC + 4 IA:
// D-3 the CD-FILE's packet, D-2 and D-1 the array's ring of buffers (most
// recently used first, D when empty), D the array's length (highest position
// written). A buffer that holds a CD-FILE block hangs in the ring of its
// array; the CD-FILE entry's own ring is empty outside IWRB01.
#pragma once

#include <cstdint>
#include <span>

namespace liskavor {

// The CD-array that holds the allocation accounts.
inline constexpr std::int64_t kAccountArray = 10;

// Opens the CD storage; a negative NCDA asks for a restart and is made
// positive in place. MCDFU holds the units of the MASTER-FILE and CD-FILE.
void CDOP00(std::int64_t& NCDA, std::int64_t NWR, std::span<const std::int64_t> MCDFU);

// Brings the block of CD-array IA that holds position JJ into a buffer
// (INDI is the array's descriptor index). Returns JJ minus the block's first
// position, and leaves the buffer's node index in the current-transfer
// words; a negative code on failure (-1 ring corrupt, -2 CD-FILE, -3
// MASTER-FILE, -4 CD-FILE cannot grow).
std::int64_t IWRB01(std::int64_t IA, std::int64_t JJ, std::int64_t INDI);

// Transfers of CD-arrays by position; status in IERR.
void NCDR01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<std::int64_t> BUF);
void NCDW01(std::int64_t IA, std::int64_t& IP, std::int64_t NW, std::span<const std::int64_t> BUF);
std::int64_t ICDR00(std::int64_t IA, std::int64_t IP);
void CDAC01(std::int64_t IARR, std::int64_t& IP, std::int64_t NW, std::int64_t ICD);
// Space at the end of the used part of a CD-array, handed out like a stack.
std::int64_t IACD03(std::int64_t IARR, std::int64_t NW);
void RECD03(std::int64_t IARR, std::int64_t IP, std::int64_t NW);

// Start-up steps of the allocation accounts.
void ALOP03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN);
void ALRE03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN);
void ALCI03(std::int64_t NWR, std::span<const std::int64_t> MMDFU, std::span<const std::int64_t> MXLEN);

}  // namespace liskavor
