// Dynamic arrays: fields whose element count changes during the life of a
// record. The field holds a 6-word descriptor (logical kind, first VAR
// record, VAR table, storage field, element count, last VAR record); the
// elements live in a chain of records of table "VAR": integer and real
// arrays in chunks of up to 5000 elements per record, character arrays one
// record per text.
//
// The access routines report their errors as messages (severity 2) and
// return what was done so far; their function value is 0 when the request
// was carried out and 1 when a message refused it, so that a caller never
// takes a refused read for data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "database/rkfld.h"
#include "database/rkidcache.h"

namespace liskavor {

inline constexpr int kDedyChunk = 5000;
inline constexpr int kDedySlots = 576;

// Operation codes besides JPUT, JGET and JAPP: clear, then append.
inline constexpr int kDedyReplace = 5;

// Defines (or finds) table "VAR" and resets the dynamic-field slots.
void DEDYDT(int& status);
// Defines a dynamic field (6-integer descriptor) of the table being
// defined and records its logical kind.
void DEDYFD(int& idfld, std::string_view name, int kind, std::string_view description);
// The logical kind recorded for field IDFLD (-1: not dynamic).
int dedyFieldKind(int idfld);

// Creates a record whose dynamic fields start empty.
void RKDYRN(int idtab, int& iarec, int& status);
void DEDYRV(int idtab, int nvfld, std::span<const int> aszfld, std::span<const int> aidfld, int& iarec, int& status);
// Writes an empty descriptor of logical kind KIND.
void DEDYIF(int idtab, int idfld, int iarec, int kind);
// Clears every dynamic field of the record, then deletes it.
void DEDYRD(int idtab, int iarec);

// Put, get, append or replace elements IPOS .. IPOS+N-1 (see the codes).
int DEDYIA(int op, int idtab, int iarec, int idfld, int ipos, int& n, std::span<int> values);
int DEDYAR(int op, int idtab, int iarec, int idfld, int ipos, int& n, std::span<float> values);
int DEDYAC(int op, int idtab, int iarec, int idfld, int ipos, int& n, RkTexts texts);
// Deletes the chain and leaves the descriptor empty.
void DEDYCL(int idtab, int iarec, int idfld);
// The element count.
void DEDYLN(int idtab, int iarec, int idfld, int& n);
// The dimensions of RKFLDL; for a dynamic field the element count (0 and
// -1 without storage) in the first two.
void DEDYFL(int idtab, int iarec, int idfld, int& la, int& la2, int& ls, int& ls2);

// Module state.
struct DedynCom {
  std::array<int, kDedySlots + 1> slots{};
  // Identifiers of the VAR table for one directory.
  RkIdCache varCache;
  int varTab = 0;
  int pointFld = 0;
  int intFld = 0;
  int reaFld = 0;
  int dblFld = 0;
  int chrFld = 0;
  // Raised by every routine that writes an array or a descriptor, so that
  // a layer that keeps a copy of some arrays can tell whether anything else
  // wrote since its own last write.
  std::uint64_t writes = 0;
};
DedynCom& dedyncom();
void dedyncomReset();

}  // namespace liskavor
