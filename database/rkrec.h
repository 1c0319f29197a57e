// RK records: blocks of words in a directory's pages, their allocation from
// a free ring (next fit, split and join) or at the high-water mark, and the
// records of fixed- and variable-length tables built on them.
//
// Block layout (words numbered from 1):
//   1        the record's IAREC          | minus the free block's address
//   2, 3     previous / next record of   | previous / next block of the
//            the table (-1 at the ends)  | free ring
//   4        the record's table          | left over
//   5        length of the block in words (header, data, trailer)
//   6..n-1   data (fields at their offsets)
//   n        the record's IAREC          | minus the free block's address
//
// Invariants kept here:
//  - A block starts at an even word address and has an even length >= 6.
//    A block of up to 4096 words lies inside one page; a longer one is a
//    whole number of pages from a page start, addressed from its first page.
//  - No pool index of another page is held across anything that can bring a
//    page in: a routine that works on two blocks pins the first one.
//  - Free blocks never touch each other inside a page: a release joins its
//    free neighbours of the same page.
#pragma once

#include <cstdint>
#include <span>

namespace liskavor {

// Creates a record at the end of a fixed-length table. IAREC -1 on failure.
void RKRECN(int idtab, int& iarec, int& status);
// Creates a record in a variable-length table; ASZFLD(i) elements for the
// variable-length field AIDFLD(i), every such field listed once.
void RKRECV(int idtab, int nvfld, std::span<const int> aszfld, std::span<const int> aidfld, int& iarec, int& status);
// Deletes a live record of IDTAB: out of its key indexes, out of its
// table's chain, its block back to free space.
void RKRECD(int idtab, int iarec);
// One step in storage order (JALLNX / JALLPV); -1 in gives the first / last
// record, -1 out means past the end.
void RKADAD(int idtab, int jdirct, int& iarec);
// True when IAREC is a live record (of IDTAB when IDTAB > 0). Reports nothing.
bool RKRECQ(int iarec, int idtab);

// Internal operations of the record layer.
// Allocates a block of at least LENGTH words (raised to the length
// granted); INDEX is its pool index, IAREC its address.
void RKIDAL(int idtab, int& length, std::int32_t& index, int& iarec, int& status);
// Releases the block at pool INDEX with address IAREC into the free ring.
void RKIDLB(std::int32_t index, int iarec);
// Writes the header and trailer of a new block of LENGTH words and links it
// as table IDTAB's last record.
void RKIRCA(int idtab, int length, std::int32_t index, int iarec);
// Unlinks record IAREC from its table's chain (its words stay for RKIDLB).
void RKIRCD(int idtab, std::int32_t index, int iarec);
// Sets every record-address field of a new record of IDTAB to -1.
void RKIRCI(int idtab, std::int32_t index);

// The pool index of block word 1 of IAREC, bringing its page in; a page
// that cannot be had is the fatal "not available" error.
std::int32_t rkRecordIndex(int iarec, const char* routine);

}  // namespace liskavor
