/*
 * Finds and reads rows of database tables for the listings, and holds the state the PRINT workers
 * share. A field name such as "TRC.NAM" is first resolved to table and field numbers, and these
 * together with a record address drive each read. Callers get record addresses from prKeyRows or
 * prFindRow and hand them to prTextLines or prIntField. An unknown field or the address JNOADR
 * yields an empty or zero result, not an error.
 */
#include "app/presentation/prrows.h"

#include "app/presentation/prworkers.h"

#include <algorithm>
#include <array>

#include "database/rkcom.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

// The single instance behind prcom(). Table indexes survive here between worker calls until
// prcomReset puts back the defaults.
PrCom gPr;

constexpr int kLineLength = 72;
constexpr int kTypeLength = 16;

struct FieldId {
  int tab = 0;
  int fld = 0;
  int kind = 0;
  bool found = false;
};

FieldId fieldId(std::string_view name) {
  FieldId id;
  int st = 0;
  RKIDFN(name, id.tab, id.fld, id.kind, st);
  // The three numbers are meaningful only when this is true; callers must test it before using
  // them.
  id.found = st == 0;
  return id;
}

// The tables whose text is one field of 72 characters; the others keep
// their descriptions as an array of lines.
bool singleText(std::string_view field) {
  // The first four characters decide, dot included, so every field of a listed table counts as
  // single text.
  for (std::string_view table : {"SUP.", "SPP.", "WAC.", "WST.", "FAC."})
    if (field.substr(0, 4) == table) return true;
  return false;
}

std::string fieldPrefix(std::string_view keyField) {
  return std::string(keyField.substr(0, std::min<std::size_t>(4, keyField.size())));
}

}  // namespace

PrCom& prcom() { return gPr; }
void prcomReset() { gPr = PrCom{}; }

std::vector<PrRow> prKeyRows(std::string_view keyField, std::string_view typeFilter, int keyLength) {
  std::vector<PrRow> rows;
  const FieldId key = fieldId(keyField);
  if (!key.found) return rows;
  const std::string_view filter = ftTrimmed(typeFilter);
  FieldId type;
  if (!filter.empty()) {
    // Keeps the table part of the key field, so "TRC.NAM" leads to "TRC.TYP". A table without that
    // field gives no rows when a filter is set.
    type = fieldId(fieldPrefix(keyField) + "TYP");
    if (!type.found) return rows;
  }
  int total = 0;
  RKKYCT(key.tab, total);
  // Positions in key order count from 1. One that yields no record is skipped, so there may be
  // fewer rows than total.
  for (int i = 1; i <= total; ++i) {
    int iarec = JNOADR;
    RKADIX(key.tab, key.fld, JNONE, i, iarec);
    if (iarec == JNOADR) continue;
    if (!filter.empty()) {
      FixedText<kTypeLength> text;
      int nchr = kTypeLength;
      RKCV1(JGET, type.tab, iarec, type.fld, text.span(), nchr);
      // Compares only as many characters as the filter has, so "AB" accepts "ABC". A filter longer
      // than the 16 characters of the type matches nothing.
      if (text.view().substr(0, std::min(filter.size(), text.size())) != filter) continue;
    }
    std::string name(static_cast<std::size_t>(keyLength), ' ');
    int nchr = keyLength;
    RKCV1(JGET, key.tab, iarec, key.fld, FText(name.data(), name.size()), nchr);
    // Null characters become blanks, so the names are blank-padded to their full length.
    for (char& c : name)
      if (c == '\0') c = ' ';
    rows.push_back(PrRow{name, iarec});
  }
  return rows;
}

int prFindRow(std::string_view keyField, std::string_view name) {
  const FieldId key = fieldId(keyField);
  if (!key.found) return JNOADR;
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(key.tab, key.fld, name, position, iarec);
  return iarec;
}

std::vector<std::string> prTextLines(std::string_view field, int iarec, int maxLines) {
  std::vector<std::string> lines;
  const FieldId id = fieldId(field);
  if (!id.found || iarec == JNOADR || maxLines < 1) return lines;
  if (singleText(field)) {
    std::string line(kLineLength, ' ');
    int nchr = kLineLength;
    RKCV1(JGET, id.tab, iarec, id.fld, FText(line.data(), line.size()), nchr);
    lines.push_back(line);
  } else {
    // One block holds all lines end to end, 72 characters each, so line i starts at i * 72.
    std::string block(static_cast<std::size_t>(maxLines) * kLineLength, ' ');
    int nval = 0;
    int nchr = kLineLength;
    RKCA1(JGET, id.tab, iarec, id.fld, RkTexts{FText(block.data(), block.size()), kLineLength}, maxLines, nval,
          nchr);
    // The stored count is not relied on beyond maxLines, since substr would throw for a start past
    // the end of the block.
    nval = std::clamp(nval, 0, maxLines);
    for (int i = 0; i < nval; ++i)
      lines.push_back(block.substr(static_cast<std::size_t>(i) * kLineLength, kLineLength));
  }
  for (std::string& line : lines)
    for (char& c : line)
      if (c == '\0') c = ' ';
  return lines;
}

int prIntField(std::string_view field, int iarec) {
  const FieldId id = fieldId(field);
  int value = 0;
  if (id.found && iarec != JNOADR) RKIV1(JGET, id.tab, iarec, id.fld, value);
  return value;
}

}  // namespace liskavor
