// The one frame of every PRINT worker (the program's own and the
// environment library's): a table defined from a constant
// list of titles and columns, its lead-in lines, its rows and its
// deletion, all through the extended print module.
//
// A worker describes its table as data (PrColumn tables) and lets PrTable
// run the life of it:
//
//   PrTable t("POINTS");
//   if (!t.define(titles, columns, PrTable::kNoNomenclature)) return failed;
//   if (!t.blank(2) || !t.spacing()) return stopped;
//   for each object: t.put(1, name); ...; if (!t.row()) return stopped;
//   t.remove();
//
// Every line routine answers false once the user has stopped the printed
// output, so that the worker returns at once: the stop lasts until the next
// table is started, and a stopped listing keeps its table defined (the next
// definition of the same name deletes it first).
//
// The statuses of the definition calls are tested: a table or column that
// the print module refuses is reported with the name of the table and the
// failing routine, and define() answers false, so the command is refused
// instead of printing a table with columns missing.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// Worker statuses.
inline constexpr int kPrDone = 0;
inline constexpr int kPrStopped = -1;

// One column: heading, type letter ("I", "F", "E", "A"), width, decimals
// and the description that the nomenclature block prints.
struct PrColumn {
  std::string_view heading;
  char type = 'A';
  int width = 0;
  int decimals = 0;
  std::string_view description;
};

class PrTable {
 public:
  static constexpr bool kNomenclature = true;
  static constexpr bool kNoNomenclature = false;

  // NAME: the table's name (at most 10 characters). INDEX: the index of a
  // table defined by an earlier call of the same listing (0: none yet).
  explicit PrTable(std::string_view name, int index = 0) : name_(name), index_(index) {}

  // PTLAYO, PTDEFT (deleting an old table of the name until none is left),
  // the titles (blank ones add none), the columns, PTENDC, PTENDD, the
  // heading option when HEADINGOPTION is not 0, PTSTRT and, when asked, the
  // nomenclature block. False after a message when a call failed.
  bool define(std::span<const std::string_view> titles, std::span<const PrColumn> columns, bool nomenclature,
              int headingOption = 0);
  // The same for a table whose columns are put together at run time.
  bool define(std::span<const std::string> titles, std::span<const PrColumn> columns, bool nomenclature,
              int headingOption = 0);

  int index() const { return index_; }

  // One text line; false when the output is stopped.
  bool text(std::string_view line);
  // N blank lines.
  bool blank(int n = 1);
  // "Current body: " and BODY NAME (8 characters), then one blank line,
  // when MULTIPLE BODY is 1 or more.
  bool bodyLine();
  // The column headings before the first row (PTHEAD mode 2).
  bool spacing();
  // A new page unless N more lines fit (mode 1: with column headings).
  bool need(int n, int mode);

  // Cells of the current row (block 1).
  void put(int column, std::string_view text);
  void put(int column, float value);
  void putInt(int column, int value);
  void putFrom(int column, std::string_view text, int mode);
  // Prints the current row; false when the output is stopped.
  bool row();

  // Deletes the table's definition (a missing table is no error).
  void remove();

  // Removes the main, sub and table headings of the print unit for the
  // pages that follow.
  static void clearPageHeadings();
  // Whether the user has stopped the printed output.
  static bool stopped();

 private:
  bool defineAll(std::span<const std::string_view> titles, std::span<const PrColumn> columns, bool nomenclature,
                 int headingOption);
  bool failed(std::string_view routine, int status);

  std::string name_;
  int index_ = 0;
};

// Settings as the workers read them.
int prInt(std::string_view key, int fallback = 0);
float prReal(std::string_view key, float fallback = 0.0f);
std::string prText(std::string_view key);

// A real written with an edit format such as "(F7.3)", without blanks
// (WIDTH 0) or right-adjusted in WIDTH characters.
std::string prReal(float value, std::string_view format, int width = 0);
// An integer without blanks.
std::string prInt(int value);
// The shortest text that reads back as VALUE: 0.5, 2.5, 100, 1E5, 1.5E-7.
std::string prShortest(float value);
// TEXT blank-padded (or cut) to LENGTH characters.
std::string prPad(std::string_view text, std::size_t length);
// TEXT placed from COLUMN (from 1) of LINE, which is first padded to
// COLUMN - 1 characters.
void prPlace(std::string& line, int column, std::string_view text);


}  // namespace liskavor
