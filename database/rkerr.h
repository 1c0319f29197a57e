// RK error reporting and the dump of the RK COMMON block.
//
// Every routine of the database reports a failure through RKERRO with a
// negative error number, its own six-character name, the values that fill
// the number's "$" fields and a text (a file name, a parameter name, or a
// blank). Information and description errors return; the caller has
// already put the number into its status. Fatal errors never return: they
// write the dump file "rkdump.dmp", issue the lines, close the model
// file(s), write the walkback, show the error box and end the program with
// exit code 1.
//
// A fatal internal error (the "should not occur" class) and the record
// addressing errors leave the model file as it was after the last write:
// its directories are released without writing a page, and its close
// counter is not raised, so the next open warns that it was not closed
// properly.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kRkErrLines = 7;
inline constexpr int kRkErrColumns = 79;

// Classes of the catalogue.
inline constexpr int kRkClassInfo = 1;
inline constexpr int kRkClassTable = 2;
inline constexpr int kRkClassField = 3;
inline constexpr int kRkClassProgramming = 4;
inline constexpr int kRkClassInternal = 5;

// What RKIMSG does after issuing the lines.
inline constexpr int kRkReturn = 0;         // information and description errors
inline constexpr int kRkEndClosing = 1;     // fatal: close the files properly, then end
inline constexpr int kRkEndAbandoning = 2;  // fatal: release without writing, then end

using RkErrLines = std::array<std::array<char, kRkErrColumns>, kRkErrLines>;

// Reports error IERR of routine NAME. VALUES fill the "$" fields in turn
// (as many as the number declares; missing ones count as 0). TEXT is the
// file name (-11 .. -19), the parameter (-35, -54), a unit text (-12, -15)
// or a blank.
void RKERRO(int ierr, std::string_view name, std::span<const int> values, std::string_view text);
void RKERRO(int ierr, std::string_view name, std::initializer_list<int> values, std::string_view text);

// While one lives, an allocation refused because its directory is full
// (error -9) is counted but not reported in the database's own lines, so
// that a command that meets the limit can be refused in one plain message
// instead of a report of every record it could not store. full() gives
// the number of the directory found full since the watch began, 0 when
// none was, and size() that directory's size in words.
class RkFullDirectoryWatch {
 public:
  RkFullDirectoryWatch();
  ~RkFullDirectoryWatch();
  RkFullDirectoryWatch(const RkFullDirectoryWatch&) = delete;
  RkFullDirectoryWatch& operator=(const RkFullDirectoryWatch&) = delete;
  int full() const;
  int size() const;

 private:
  std::uint64_t before_;
};

// The class and value count of an error number (class 5, one value, for a
// number that is not in the catalogue).
int rkErrorClass(int ierr);

// Fills the "$" fields of the lines with NVAL values, scanning from line 1,
// column 1.
void RKIDOL(RkErrLines& lines, int count, int nval, std::span<const int> values);
// Issues COUNT lines, one message each; ENDING says what follows
// (kRkReturn, kRkEndClosing, kRkEndAbandoning).
void RKIMSG(int ending, int count, const RkErrLines& lines);

// Writes the dump on unit |UNIT| (a positive unit first opens "rkdump.dmp"
// there and closes it afterwards). PART 0: the whole dump; PART > 0 that
// part of RKDUMP for the current directory.
void RKIDMP(int unit, int part);
// One part (1 to 8) of the dump. Any other part writes nothing and
// returns PART - 1 in PART.
void RKDUMP(int unit, int& part);
// The text of an I/O status.
void RKIIOE(int ios, FText text);
// The walkback report.
void RKIWLK();

// The name of the file open on UNIT (blank when none): the file reports
// (-11 to -19) name the file by its path, also where a unit was written
// or closed, so that the user knows which file failed.
std::string rkUnitFileName(int unit);

// The information that the -19 report gives when the file's last session
// ended without closing it and the rollback file it left has been applied
// since: the file holds every command that session completed, so it is
// not said to be incorrect or incomplete. The counts of opens and closes
// as -19 shows them; FILE the file's name.
void rkReportRecoveredEnd(int opens, int closes, std::string_view file);

// The fatal addressing error for a word outside the block.
[[noreturn]] void rkAddressFault(std::int64_t k);

}  // namespace liskavor
