// TYPLOR: the low-level print module.
//
// Owns the page state of one print unit (PAGCOM) and writes lines to it with
// page control: page length, line width, extra line feeds, a form-feed record
// at each new page, and three page headings (main, sub and table heading)
// with page number, sub-page number, date and time. A second set of routines
// (WRSCR, NEWSCR, CHGSCR) shows lines on the screen through the output
// sink's print lines (outsink.h) instead, sharing the same counters, without
// form feeds or main and sub headings.
//
// Every record written to the print unit is a carriage-control blank
// followed by the line's characters; a new page is a record holding only the
// form-feed character (or "1" when PRINT-FORMFEED is FORTRAN).
//
// Misuse (bad unit, too many heading lines, a heading that does not fit, a
// page smaller than its headings ...) is reported by TYPERR, which stops the
// program with exit code 1. The extended print module (typlex.h) never hands
// this module a value that a user could set and that would stop it.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kPagMainLines = 5;
inline constexpr int kPagSubLines = 5;
inline constexpr int kPagTableLines = 15;
inline constexpr int kPagHeadingWidth = 132;
// Where the identification and title lines of the page heads begin, and
// the room of a title line on a page 79 wide.
inline constexpr int kPagHeadingColumn = 36;
inline constexpr int kPagHeadingColumn79 = 19;
inline constexpr int kPagSubHeadingRoom79 = 44;
inline constexpr int kPagTableHeadingWidth = 1310;
inline constexpr char kPagAsciiFormFeed = '\f';

// Width classes (PAGCOM widthClass).
inline constexpr int kPagClassNotSet = 0;
inline constexpr int kPagClassNormal = 1;
inline constexpr int kPagClassNarrow = 2;
inline constexpr int kPagClassWide = 3;

// Modes of NEWPAG and NEWSCR.
inline constexpr int kPagNoTableHeading = 0;
inline constexpr int kPagTableHeadingOnNewPage = 1;
inline constexpr int kPagTableHeadingAlways = 2;

struct PAGCOM {
  int printUnit = 6;
  int pageLength = 60;
  int charsPerLine = 132;
  int lineFeeds = 1;
  int lineCounter = 100000;  // starts full, so the first page check starts a page
  int pageCounter = 0;
  int subPageCounter = 0;
  int mainLines = 0;
  int subLines = 0;
  int tableLines = 0;
  int headingTotal = 0;
  int widthClass = kPagClassNotSet;
  bool blankAfterWrite = true;
  char formFeed = kPagAsciiFormFeed;
  std::array<FixedText<kPagHeadingWidth>, kPagMainLines> mainHeading;
  std::array<FixedText<kPagHeadingWidth>, kPagSubLines> subHeading;
  std::array<FixedText<kPagTableHeadingWidth>, kPagTableLines> tableHeading;
};

PAGCOM& pagcom();
// Back to the state before INIPRT (tests).
void pagcomReset();

// Initial values, plus the program parameters PRINT-PAGESIZE and
// PRINT-FORMFEED.
void INIPRT();
void INIUNI(int unit);
void INIPAG(int pageLength, int charsPerLine, int lineFeeds, bool blankAfterWrite);
// LINES hold at least N texts; their length is their length without
// trailing blanks.
void MAIHDG(std::span<const std::string_view> lines, int n, bool resetPageCounter);
void SUBHDG(std::span<const std::string_view> lines, int n, bool resetSubPageCounter);
void TABHDG(std::span<const std::string_view> lines, int n);

// One line of declared length text.size(); blanked afterwards while
// "blank after write" is set.
void WRLINE(FText text);
void CHGPAG(int n);
void NEWPAG(int n, int mode);
int GETPAG();
int GETLIN();

void WRSCR(FText text);
void NEWSCR(int n, int mode);
void CHGSCR(int n);

// Reports misuse and ends the program with exit code 1.
[[noreturn]] void TYPERR(std::string_view routine, std::string_view message, int value);

// The module's version record.
void VERSION_9(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

}  // namespace liskavor
