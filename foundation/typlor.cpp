/*
 * Keeps one page state and sends lines with page headings to a print unit or the screen. INIPRT
 * resets the state, INIUNI picks the unit, and INIPAG must come before the heading calls, because
 * headings are laid out for the width in force at that moment. WRLINE tests the line counter
 * before it writes; on a full page CHGPAG leads to startPage, which stamps and writes the stored
 * headings and counts their lines. The screen routines use the same counter. A failed check ends
 * in TYPERR, which does not return.
 */
#include "foundation/typlor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/envlib.h"
#include "foundation/lexlib.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "foundation/version.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"

namespace liskavor {

namespace {

PAGCOM gPagcom;  // the module's one state, reached through pagcom()

// Equal to the starting lineCounter, so the first line still finds the page full and gets its
// headings; with a larger value WRLINE would skip that page start.
constexpr int kUnlimitedPageLength = 100000;
constexpr int kHeadingRoom79 = 48;     // main heading text room on a 79-wide page
constexpr int kLongestRecord = 131;    // what a class 1 or 2 page ever writes of a line

// W': the width the page heads are laid out for.
int headWidth() {
  const PAGCOM& p = gPagcom;
  return p.widthClass == kPagClassWide ? 131 : p.charsPerLine;
}

void requireUnit(std::string_view routine) {
  if (gPagcom.printUnit == 0) TYPERR(routine, "IMPERMISSIBLE FORTRAN UNIT NO.", 0);
}

// Writes TEXT into a heading line from column COLUMN (1-based); what falls
// outside the line is dropped.
template <std::size_t N>
void placeText(FixedText<N>& line, int column, std::string_view text) {
  // The column can be zero or negative on a narrow page: at width 10 the label "PAGE: " starts at
  // column -1, so its first two characters are dropped and "GE: " begins in column 1.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(column) + static_cast<long long>(i);
    if (c >= 1 && c <= static_cast<long long>(N)) line[static_cast<std::size_t>(c - 1)] = text[i];
  }
}

std::string rightJustified(int value, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  int ios = 0;
  rioWriteInternal(FText(field.data(), field.size()), "(I" + std::to_string(width) + ")", {value}, ios);
  return field;
}

// After a write of the print unit failed, nothing more is written to it:
// the file is incomplete already, its owner refuses the command that met
// the failure and cuts the file back, and the lines after a failed one
// would only be written over each other where it failed.
bool unitWritable() { return rioWriteError(gPagcom.printUnit) == 0; }

// A record that carries its own first character.
void writeRawRecord(std::string_view record) {
  // ios is not examined here because the next call asks for the unit's state. Callers keep
  // counting lines after a failure, although nothing more is written.
  if (!unitWritable()) return;
  int ios = 0;
  rioWriteLine(gPagcom.printUnit, record, ios);
}

// One record on the print unit: the carriage-control blank and the line.
void writeRecord(std::string_view chars) {
  std::string record;
  record.reserve(chars.size() + 1);
  record += ' ';
  record += chars;
  writeRawRecord(record);
}

// The first MAXCHARS characters of a heading text without trailing blanks,
// at least one character.
std::string headingPiece(std::string_view text, int maxChars) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(maxChars, 0)));
  std::string piece(ftTrimmed(text.substr(0, n)));
  if (piece.empty()) piece = " ";
  return piece;
}

// The first MAXCHARS characters of a heading text, trailing blanks kept.
std::string_view headingRoom(std::string_view text, int maxChars) {
  return text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(maxChars, 0))));
}

void stampMainHeading() {
  // Fixed fields of the stored first line are overwritten at each page. At width 79 the date fills
  // columns 1 to 11 and five characters of the time 13 to 17, ahead of the text at 19; otherwise
  // they follow the labels that MAIHDG put at 1 and 19.
  PAGCOM& p = gPagcom;
  const int wp = headWidth();
  FixedText<11> date;
  FixedText<8> time;
  UXDATE(date.span());
  UXTIME(time.span());
  if (wp == 79) {
    placeText(p.mainHeading[0], 1, date.view());
    placeText(p.mainHeading[0], 13, time.view().substr(0, 5));
  } else {
    placeText(p.mainHeading[0], 7, date.view());
    placeText(p.mainHeading[0], 25, time.view());
  }
  // The field runs from wp - 6 to wp - 1 and starts on the blank that ends "PAGE: ". At width 132
  // that is 126 to 131, so the cut at 131 loses no digit.
  placeText(p.mainHeading[0], wp - 6, rightJustified(p.pageCounter, 6));
}

void stampSubHeading() {
  PAGCOM& p = gPagcom;
  placeText(p.subHeading[static_cast<std::size_t>(p.subLines - 1)], headWidth() - 6,
            rightJustified(p.subPageCounter, 6));
}

void writeTableHeadingLines() {
  const PAGCOM& p = gPagcom;
  const int room = p.widthClass == kPagClassWide ? p.charsPerLine : std::min(p.charsPerLine, kLongestRecord);
  for (int i = 0; i < p.tableLines; ++i) {
    writeRecord(headingPiece(p.tableHeading[static_cast<std::size_t>(i)].view(), room));
    ++gPagcom.lineCounter;
  }
}

// A new page. FULLROOM: heading lines at their full room with no empty
// record after the main and the sub heading (the page change WRLINE makes
// for itself); otherwise trimmed, each heading followed by an empty record.
void startPage(bool tableHeading, bool fullRoom) {
  PAGCOM& p = gPagcom;
  // Restarted before the headings are written, so it ends up holding the lines they used. The
  // form-feed record is not counted.
  p.lineCounter = 0;
  writeRawRecord(std::string(1, p.formFeed));
  const int roomFull = std::min(p.charsPerLine, kLongestRecord);
  const int roomHead = std::min(headWidth(), kLongestRecord);
  if (p.mainLines > 0) {
    // Raised before stamping, so a counter reset to 0 gives page 1; without a main heading it
    // stands still.
    ++p.pageCounter;
    stampMainHeading();
    for (int i = 0; i < p.mainLines; ++i) {
      const std::string_view text = p.mainHeading[static_cast<std::size_t>(i)].view();
      if (fullRoom) {
        writeRecord(headingRoom(text, roomFull));
      } else {
        writeRecord(headingPiece(text, roomHead));
      }
      ++p.lineCounter;
    }
    if (!fullRoom) {
      writeRecord("");
      ++p.lineCounter;
    }
  }
  if (p.subLines > 0) {
    ++p.subPageCounter;
    stampSubHeading();
    for (int i = 0; i < p.subLines; ++i) {
      const std::string_view text = p.subHeading[static_cast<std::size_t>(i)].view();
      if (fullRoom) {
        writeRecord(headingRoom(text, roomFull));
      } else {
        writeRecord(headingPiece(text, roomHead));
      }
      ++p.lineCounter;
    }
    if (!fullRoom) {
      writeRecord("");
      ++p.lineCounter;
    }
  }
  if (!tableHeading) return;
  if (fullRoom) {
    for (int i = 0; i < p.tableLines; ++i) {
      writeRecord(headingRoom(p.tableHeading[static_cast<std::size_t>(i)].view(), roomFull));
      ++p.lineCounter;
    }
  } else {
    writeTableHeadingLines();
  }
}

bool pageHasRoom(int n) {
  const PAGCOM& p = gPagcom;
  // n = 0 forces a new page. The comparison is strict: with 60 lines, 2 feeds and the counter at
  // 50, n = 4 gives 58 and fits, while n = 5 gives 60 and does not. The product is taken in long
  // long so that a large n cannot overflow.
  return n != 0 && static_cast<long long>(n) * p.lineFeeds + p.lineCounter < p.pageLength;
}

void showOnScreen(std::string_view text) {
  std::string_view shown = ftTrimmed(text);
  outputSink().printLine(shown.empty() ? std::string_view(" ") : shown);
  ++gPagcom.lineCounter;
}

void showTableHeadingLines(int room) {
  const PAGCOM& p = gPagcom;
  for (int i = 0; i < p.tableLines; ++i)
    showOnScreen(headingRoom(p.tableHeading[static_cast<std::size_t>(i)].view(), room));
}

// Common part of MAIHDG and SUBHDG: counts and total.
int checkedCount(std::string_view routine, std::string_view tooMany, int n, int maxLines, int oldCount) {
  // The caller passes its old count and stores the returned one afterwards, so setting a heading
  // again does not add it twice: a total of 6 with an old count of 2 and a new one of 3 becomes 7.
  PAGCOM& p = gPagcom;
  if (n > maxLines) TYPERR(routine, tooMany, n);
  n = std::max(n, 0);
  p.headingTotal = p.headingTotal - oldCount + n;
  // The total has to stay below the page length, which leaves at least one line for text.
  if (p.headingTotal >= p.pageLength) TYPERR(routine, "PAGE SIZE LESS THAN HEADING SIZE", p.headingTotal);
  return n;
}

std::string_view lineAt(std::span<const std::string_view> lines, int i) {
  return static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : std::string_view();
}

}  // namespace

PAGCOM& pagcom() { return gPagcom; }

void pagcomReset() { gPagcom = PAGCOM{}; }

void INIPRT() {
  gPagcom = PAGCOM{};
  int status = 0;
  int size = 0;
  ENPRMI("PRINT-PAGESIZE", size, status);
  // A size below 1 asks for an unlimited page; with a status other than 0 the default of 60 stays.
  // INIPAG later replaces the value with its own argument, so a caller that wants this one can
  // read it with GETPAG.
  if (status == 0) gPagcom.pageLength = size >= 1 ? size : kUnlimitedPageLength;
  FixedText<20> formFeed;
  ENPRMT("PRINT-FORMFEED", formFeed.span(), status);
  if (status == 0) {
    LXTOPR(formFeed.span(), "Upper");
    // A "1" in the first column is Fortran's carriage control for a new page. Other settings keep
    // the ASCII form feed.
    if (formFeed == std::string_view("FORTRAN")) gPagcom.formFeed = '1';
  }
}

void INIUNI(int unit) {
  requireUnit("INIUNI");
  if (unit < 1 || unit > 99) TYPERR("INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO.", unit);
  gPagcom.printUnit = unit;
}

void INIPAG(int pageLength, int charsPerLine, int lineFeeds, bool blankAfterWrite) {
  requireUnit("INIPAG");
  PAGCOM& p = gPagcom;
  // A class set through pagcom() beforehand is kept, and a value outside 1 to 3 becomes narrow.
  // The wide class therefore has to be set before a call that asks for more than 132 characters.
  if (p.widthClass < kPagClassNormal || p.widthClass > kPagClassWide) p.widthClass = kPagClassNarrow;
  if (pageLength <= p.headingTotal) TYPERR("INIPAG", "PAGE SIZE LESS THAN HEADING SIZE", p.headingTotal);
  if (charsPerLine > kPagHeadingWidth && p.widthClass < kPagClassWide)
    TYPERR("INIPAG", "TOO MANY CHARACTERS PER LINE", charsPerLine);
  // One line with its feeds must fit below the headings: 60 lines with 10 of headings allow at
  // most 49 feeds, and 10 + 49 is still below 60.
  if (lineFeeds < 1 || lineFeeds > pageLength - p.headingTotal - 1)
    TYPERR("INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", lineFeeds);
  p.pageLength = pageLength;
  p.charsPerLine = charsPerLine;
  p.lineFeeds = lineFeeds;
  p.blankAfterWrite = blankAfterWrite;
}

void MAIHDG(std::span<const std::string_view> lines, int n, bool resetPageCounter) {
  requireUnit("MAIHDG");
  PAGCOM& p = gPagcom;
  for (auto& line : p.mainHeading) line = std::string_view();
  n = checkedCount("MAIHDG", "TOO MANY LINES IN MAIN HEADING", n, kPagMainLines, p.mainLines);
  p.mainLines = n;
  const int wp = headWidth();
  // On a page narrower than 50 there is no room at all, and only blank
  // lines fit.
  const int room = std::max(wp == 79 ? kHeadingRoom79 : wp - 50, 0);
  // The texts start to the right of the date and time. At width 132 the room is 82, columns 36 to
  // 117, which ends before "PAGE: " at 121.
  const int column = wp == 79 ? kPagHeadingColumn79 : kPagHeadingColumn;
  for (int i = 0; i < n; ++i) {
    const std::string_view text = ftTrimmed(lineAt(lines, i));
    if (static_cast<int>(text.size()) > room)
      TYPERR("MAIHDG", "MAIN HEADING LINE TOO LONG", static_cast<int>(text.size()));
    placeText(p.mainHeading[static_cast<std::size_t>(i)], column, text);
  }
  if (n > 0) {
    // The labels stay in the stored line, and stampMainHeading fills in the values at each page
    // start. Width 79 goes without date and time labels, since its text already begins at column
    // 19.
    placeText(p.mainHeading[0], wp - 11, "PAGE: ");
    if (wp != 79) {
      placeText(p.mainHeading[0], 1, "DATE: ");
      placeText(p.mainHeading[0], 19, "TIME: ");
    }
  }
  if (resetPageCounter) p.pageCounter = 0;
}

void SUBHDG(std::span<const std::string_view> lines, int n, bool resetSubPageCounter) {
  requireUnit("SUBHDG");
  PAGCOM& p = gPagcom;
  for (auto& line : p.subHeading) line = std::string_view();
  n = checkedCount("SUBHDG", "TOO MANY LINES IN SUB HEADING", n, kPagSubLines, p.subLines);
  p.subLines = n;
  const int wp = headWidth();
  const int room = std::max(wp == 79 ? kPagSubHeadingRoom79 : wp - 54, 0);
  const int column = wp == 79 ? kPagHeadingColumn79 : kPagHeadingColumn;
  for (int i = 0; i < n; ++i) {
    const std::string_view text = ftTrimmed(lineAt(lines, i));
    if (static_cast<int>(text.size()) > room)
      TYPERR("SUBHDG", "SUB HEADING LINE IS TOO LONG", static_cast<int>(text.size()));
    placeText(p.subHeading[static_cast<std::size_t>(i)], column, text);
  }
  if (n > 0) placeText(p.subHeading[static_cast<std::size_t>(n - 1)], wp - 15, "SUB PAGE: ");
  if (resetSubPageCounter) p.subPageCounter = 0;
}

void TABHDG(std::span<const std::string_view> lines, int n) {
  requireUnit("TABHDG");
  PAGCOM& p = gPagcom;
  for (auto& line : p.tableHeading) line = std::string_view();
  n = checkedCount("TABHDG", "TOO MANY LINES IN TABLE HEADING", n, kPagTableLines, p.tableLines);
  p.tableLines = n;
  for (int i = 0; i < n; ++i) {
    const std::string_view text = ftTrimmed(lineAt(lines, i));
    if (static_cast<int>(text.size()) > p.charsPerLine)
      TYPERR("TABHDG", "TABLE HEADING LINE TOO LONG", static_cast<int>(text.size()));
    p.tableHeading[static_cast<std::size_t>(i)] = text;
  }
}

void WRLINE(FText text) {
  requireUnit("WRLINE");
  PAGCOM& p = gPagcom;
  const int length = static_cast<int>(text.size());
  // The warning takes five records: three empty ones, the banner and the formatted line. Room for
  // all five is asked for first, so that a page change does not split them, and they are counted
  // in one step.
  if (length > p.charsPerLine) {
    CHGPAG(5);
    p.lineCounter += 5;
    writeRecord("");
    writeRecord("");
    writeRecord("");
    writeRawRecord("  ***WARNING*** FROM PRINT MODULE. ");
    int ios = 0;
    // This write does not go through writeRawRecord, so it has to ask for the unit's state itself.
    if (unitWritable())
      rioWriteFmt(p.printUnit, "(' NEXT LINE HAS ',I4,' CHARACTERS - TRUNCATED TO',I4)", {length, p.charsPerLine},
                  ios);
  }
  if (p.lineCounter >= p.pageLength) CHGPAG(0);
  int m = std::min(length, p.charsPerLine);
  if (p.widthClass != kPagClassWide) m = std::min(m, kLongestRecord);
  m = std::max(m, 0);
  writeRecord(std::string_view(text.data(), static_cast<std::size_t>(m)));
  ++p.lineCounter;
  // Clears the caller's whole buffer, including what was cut from the record, so it must come
  // after the write.
  if (p.blankAfterWrite) ftBlank(text);
  // The line itself is the first feed, so lineFeeds = 2 adds one empty record. No page check is
  // made in between; the counter may pass pageLength, which the >= test of the next call catches.
  for (int i = 1; i < p.lineFeeds; ++i) {
    writeRecord("");
    ++p.lineCounter;
  }
}

void CHGPAG(int n) {
  requireUnit("CHGPAG");
  if (pageHasRoom(n)) return;
  startPage(true, true);
}

void NEWPAG(int n, int mode) {
  requireUnit("NEWPAG");
  if (pageHasRoom(n)) {
    if (mode == kPagTableHeadingAlways) writeTableHeadingLines();
    return;
  }
  startPage(mode == kPagTableHeadingOnNewPage || mode == kPagTableHeadingAlways, false);
}

int GETPAG() { return gPagcom.pageLength; }

int GETLIN() { return gPagcom.lineCounter; }

void WRSCR(FText text) {
  requireUnit("WRSCR");
  PAGCOM& p = gPagcom;
  const int length = static_cast<int>(text.size());
  if (length > p.charsPerLine) {
    CHGSCR(5);
    p.lineCounter += 5;
    outputSink().printLine("** Print WARNING: Next line truncated");
  }
  if (p.lineCounter >= p.pageLength) CHGSCR(0);
  const int m = std::max(std::min(length, p.charsPerLine), 0);
  showOnScreen(std::string_view(text.data(), static_cast<std::size_t>(m)));
  if (p.blankAfterWrite) ftBlank(text);
  for (int i = 1; i < p.lineFeeds; ++i) showOnScreen(" ");
}

void NEWSCR(int n, int mode) {
  requireUnit("NEWSCR");
  PAGCOM& p = gPagcom;
  if (pageHasRoom(n)) {
    if (mode == kPagTableHeadingAlways) showTableHeadingLines(p.charsPerLine);
    return;
  }
  p.lineCounter = 0;
  if (mode == kPagTableHeadingOnNewPage || mode == kPagTableHeadingAlways) showTableHeadingLines(p.charsPerLine);
}

void CHGSCR(int n) {
  requireUnit("CHGSCR");
  PAGCOM& p = gPagcom;
  if (pageHasRoom(n)) return;
  p.lineCounter = 0;
  // The smallest limit wins, so the table heading is shown with at most 132 characters here, while
  // NEWSCR goes up to charsPerLine.
  showTableHeadingLines(std::min({p.charsPerLine, kPagTableHeadingWidth, kPagHeadingWidth}));
}

void TYPERR(std::string_view routine, std::string_view message, int value) {
  int lin = 0;
  int lout = 0;
  // The report goes to the standard output unit, so a bad print unit number does not keep it from
  // being written.
  UXUNIT(2, lin, lout);
  const std::string records[] = {
      "***** ILLEGAL USE OF \"TYPLOR\" MODULE *****",
      "      SUBROUTINE: " + std::string(ftTrimmed(routine)),
      "     " + std::string(message) + " " + std::to_string(value),
  };
  for (const std::string& record : records) {
    int ios = 0;
    rioWriteLine(lout, record, ios);
    if (ios != 0) {
      // The unit is gone (log closed): the report still reaches the user.
      std::fwrite(record.data(), 1, record.size(), stderr);
      std::fputc('\n', stderr);
    }
  }
  int ios = 0;
  // Flushed before the exit begins, because UXEXIT first runs the shutdown steps and closes the
  // units.
  rioFlush(lout, ios);
  WINDUP();
  WALK();
  UXEXIT(1);
}

void VERSION_9(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"TYPLOR", "ULVAR low-level print module", "D5.3-04", "", "15-FEB-2011 14:17"}, n, s, v, i, r, d);
}

}  // namespace liskavor
