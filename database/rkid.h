// The identifier catalogue: table "ID" of every directory maps the name of
// each data table and the full name of each field ("TAB.FLD") to its
// identifiers, so that code finds IDTAB and IDFLD by name at run time.
//
// ID.KEY holds the 16-character name (a character key), ID.TBL three
// integers: (table, -1, 0) for a table, (table, field, logical kind) for a
// field, the logical kind being the dynamic kind of a dynamic-array field
// and -1 for any other. Records are created tables first, then fields in
// field order, so the field records of one table follow each other in
// storage order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "database/rkidcache.h"

namespace liskavor {

// Defines (or finds) table "ID" with ID.KEY and ID.TBL in the current
// directory and records their identifiers. Status 0.
void DEDIDT(int& status);
// Enters every data table and every field of the current directory into
// the catalogue unless already there. Status 0, or -1 when a record cannot
// be created.
void DEDCID(int& status);
// Looks NAME (16 characters significant) up. Status 0 and the three values
// of ID.TBL, or -1 with the outputs unchanged.
void RKIDFN(std::string_view name, int& idtab, int& idfld, int& kind, int& status);
// The first field record of table IDTAB in the catalogue, -1 when none.
void DEDYFT(int idtab, int& iarec);

// Module state.
struct RkIdCom {
  // Identifiers recorded by the most recent DEDIDT.
  int idTab = 0;
  int keyFld = 0;
  int keyTab = 0;
  int tblFld = 0;
  int blockLength = 100;
  // First field record per table number, for one directory.
  RkIdCache indexCache;
  std::array<int, 257> firstField{};
  int highest = 0;
  // Raised whenever the catalogue grows or is made anew, for what is kept
  // from it elsewhere.
  std::uint64_t changes = 0;
};
RkIdCom& rkidcom();
void rkidcomReset();
// Forgets the first-field index (the catalogue has grown).
void rkidForgetIndex();

}  // namespace liskavor
