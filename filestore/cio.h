// The CIO layer: 64-bit word-addressed transfers on POSIX file descriptors,
// with the byte-swap flag of files written in the other byte order, plus the
// byte-swap mode table of the file slots and the move-aside of an old file
// before a NEW open.
//
// A word is 8 bytes; word address n is byte offset 8n. Error out-arguments
// are set to 0 on entry and receive errno on failure.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace liskavor {

// Open modes, which are the status codes of the file slots.
inline constexpr std::int64_t kCioNew = 1;
inline constexpr std::int64_t kCioOld = 2;
inline constexpr std::int64_t kCioUnknown = 3;
inline constexpr std::int64_t kCioScratch = 5;
inline constexpr std::int64_t kCioRead = 6;

// Longest file name (without trailing blanks) the layer accepts.
inline constexpr std::size_t kMaxFileName = 512;
// Largest length of a direct word file in words: 2^37 - 512.
inline constexpr std::int64_t kMaxDirectWords = 137438952960;

// Rename results.
inline constexpr std::int64_t kRenameNothing = 1;
inline constexpr std::int64_t kRenameNameTooLong = -17;
inline constexpr std::int64_t kRenameNotWritable = -18;
inline constexpr std::int64_t kRenameTargetStays = -16;
// DAOP00 result when an old file could not be moved aside.
inline constexpr std::int64_t kMoveAsideFailed = -205;

// Opens `name` (trailing blanks dropped) by mode. handle < 1 on failure:
// -1 with error 0 for a name longer than 512 characters, else the failing
// call's value with errno. length receives the file's length in words.
// A SCRATCH file is removed from its directory at once, so that it vanishes
// when the handle is closed or the process ends, however it ends.
void CIOOPN(std::int64_t mode, std::int64_t& error, std::int64_t& handle, std::int64_t& length,
            std::string_view name);

// Moves `count` words between `buffer` and the file at word address
// `address`: operation 1 writes, anything else reads. result: the whole
// words moved (0 at or past the end of the file on reading), or negative
// with errno in error. A write that cannot be completed is a failure.
void CIOXFR(std::int64_t handle, std::int64_t operation, std::int64_t address, std::int64_t count,
            std::span<std::int64_t> buffer, std::int64_t& error, std::int64_t& result);

// CIOXFR for words that lie apart in memory: the pieces are moved in turn,
// from word address `address` on, with one vectored call (the buffer pool
// moves runs of blocks this way). Each piece is a whole number of words;
// error and result as CIOXFR.
void cioTransferPieces(std::int64_t handle, std::int64_t operation, std::int64_t address,
                       std::span<const std::span<std::int64_t>> pieces, std::int64_t& error, std::int64_t& result);

// Whether `handle` holds a file opened SCRATCH: it has no name any more, so
// nothing written to it can be read once the handle is closed.
bool cioUnlinked(std::int64_t handle);

void CIOCMT(std::int64_t handle, std::int64_t& error, std::int64_t& result);
void CIOCLS(std::int64_t handle, std::int64_t& error, std::int64_t& result);
void CIOSWP(std::int64_t handle, std::int64_t flag);
void CIOREN(std::string_view oldName, std::string_view newName, std::int64_t& error, std::int64_t& result);

// Byte-swap mode of file slot `slot`: value 0 asks, any other value is
// stored. Modes: -2 detect at next open, 2 swapped (detected), 1 swapped by
// request, other negative values native.
std::int64_t ISWP00(std::int64_t value, std::int64_t slot);

// Before a NEW open (status 1) moves an existing file to its name followed
// by ".bak". Returns 0, or -205 after reporting a failed rename.
std::int64_t DAOP00(std::string_view name, std::int64_t status);

}  // namespace liskavor
