// Reading rows of a table of the current directory for the listings that
// walk a whole table: key order, a type filter, and the text and integer
// fields of one row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

struct PrRow {
  std::string name;  // the key, KEYLENGTH characters
  int iarec = -1;
};

// The rows of the table of KEYFIELD ("TRC.NAM") in key order whose type
// field (the table's "TYP") begins with TYPEFILTER; every row for a blank
// filter. Nothing when the directory has no such table.
std::vector<PrRow> prKeyRows(std::string_view keyField, std::string_view typeFilter, int keyLength);
// The record of the row whose key is NAME; -1 when none.
int prFindRow(std::string_view keyField, std::string_view name);
// Up to MAXLINES lines (72 characters) of the text field FIELD of a row:
// one line for a single text, the stored lines for a text array.
std::vector<std::string> prTextLines(std::string_view field, int iarec, int maxLines);
// An integer field of a row (0 when unknown).
int prIntField(std::string_view field, int iarec);

}  // namespace liskavor
