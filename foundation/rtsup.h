// Support routines for record-I/O code: raw output and line input on file
// descriptors, addresses and heap blocks, sleeping, dynamic arrays addressed
// as offsets from a base array, single-precision machine constants, number
// texts, wildcard matching of blank-padded texts and an empty hook.
//
// Several system routines exchange texts as arrays of integer words with
// one character each (the character in the low byte), with a count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

// A dynamic array's offset from its base array: element i (from 1) of the
// array is element OFFSET + i of the base. 0 means no storage.
using DYNOFFSET = std::ptrdiff_t;

// Status of DYNRE4 when memory ran out.
inline constexpr int kDynNoMemory = 9999;
// Statuses of TXTORL and TXTOIN besides the facility's conversion errors.
inline constexpr int kTxtOutOfRange = -1;
inline constexpr int kTxtNotWhole = -2;
inline constexpr int kTxtNoDigits = -3;
// Status of LXWILS.
inline constexpr int kLxWildMatch = 1;
inline constexpr int kLxWildNoMatch = 0;
inline constexpr int kLxWildNoMemory = -99;

struct RtsupCommon {
  // Bytes that SYSRDLIN read past a line end, kept for the next line of the
  // same descriptor.
  std::map<int, std::string> pendingInput;
  // Shift registry of the 8-byte arrays: (address used, address allocated);
  // an empty slot is (0, 0).
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> shifts;
  // Writes of this descriptor are kept in CAPTURED instead of written (-1:
  // none): the plot library learns so what a plot file's close would write
  // after its drawings, without writing it.
  int captureFd = -1;
  std::string captured;
};

RtsupCommon& rtsupcom();
void rtsupReset();

// ---- System routines ------------------------------------------------------

// Writes the first N characters to FD (0 means standard output) in pieces of
// at most 80 bytes; returns N (N of 0 or less writes nothing). -1 when N is
// above the capacity of CHARS or when a write fails.
int SYSWRITE(int fd, std::span<const std::int32_t> chars, int n);
// Reads one line from FD (1 means standard input): at most MAX characters
// are stored, the rest of the line is dropped; returns the number stored.
int SYSRDLIN(int fd, std::span<std::int32_t> chars, int max);
std::intptr_t SYSADDR(const void* x);
// Copies N 4-byte words between ARRAY and the area beginning at word OFFSET
// (from 1) of ADDR: into the area when INTO is not 0.
void SYSMOVW(std::intptr_t addr, std::ptrdiff_t offset, std::span<std::int32_t> array, int n, int into);
void SYSALLOC(std::ptrdiff_t n, std::intptr_t& addr);
void SYSFREE(std::intptr_t addr);
void SYSSLEEP(int ms);
// Milliseconds that SYSSLEEP sleeps for MS.
int sysSleepMillis(int ms);
// Opens (creates, empties) the file named by the first N characters for
// reading and writing; returns the descriptor, negative on failure. The
// whole name is used, whatever its length.
int SYSOPEN(std::span<const std::int32_t> name, int n);
int SYSCLOSE(int fd);
void SYSDATE(int kind, std::span<std::int32_t> chars, int& n);

// ---- Dynamic arrays -------------------------------------------------------

void DYNAL8(std::ptrdiff_t n, const void* base, DYNOFFSET& offset);
void DYNFR8(const void* base, DYNOFFSET& offset);
void DYNAL4(std::ptrdiff_t n, const void* base, DYNOFFSET& offset);
void DYNALB(std::ptrdiff_t n, const void* base, DYNOFFSET& offset);
void DYNFR4(const void* base, DYNOFFSET& offset);
void DYNFRB(const void* base, DYNOFFSET& offset);
void DYNRE4(std::ptrdiff_t n, const void* base, DYNOFFSET& offset, int& status);
bool DYNALN(std::uintptr_t a, std::uintptr_t b);
// Offset for an 8-byte array in BLOCK, registering a shift when needed; 0
// when the registration failed.
DYNOFFSET DYNREG(const void* base, void* block);
// Allocated address of the 8-byte array at OFFSET; DROP empties its slot.
void* DYNLKP(const void* base, DYNOFFSET offset, bool drop);

// Address of element i (from 1) of a dynamic array of ELEMENT-byte words.
inline std::uintptr_t dynElementAddress(const void* base, DYNOFFSET offset, std::ptrdiff_t i,
                                        std::size_t element) {
  return reinterpret_cast<std::uintptr_t>(base) +
         static_cast<std::uintptr_t>((offset + i - 1) * static_cast<std::ptrdiff_t>(element));
}

// ---- Numbers and texts ----------------------------------------------------

float RMCONS(int i);
void ITOTXT(int value, std::string_view just, FText text, int width, int& nchar);
double TXTORL(std::string_view text, int& status);
int TXTOIN(std::string_view text, int& status);
void APPTXT(FText text, int n, std::string_view add);
bool LXWILD(std::string_view text, int ntext, std::string_view pattern, int npattern);
void LXWILS(std::string_view text, std::string_view pattern, int exact, int& status);
void ENZERO(int& n);

}  // namespace liskavor
