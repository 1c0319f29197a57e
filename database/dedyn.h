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
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>
#include <unordered_map>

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

// Records watched for writes, for a layer above that keeps copies of some
// records' arrays between calls: it watches a record before it reads it,
// notes the write count (DedynCom::writes) after the read, and trusts its
// copy while dedyWrittenSince says no. Any write to an array or descriptor
// of a watched record, or its deletion, stamps the record with the write
// count. Watching is by table and record only, so a write in another
// directory to a record of the same numbers counts too: a copy is read
// again needlessly, never trusted wrongly.
void dedyWatch(int idtab, int iarec);
// True when the record was written after the write count SEEN, or is not
// watched (any longer).
bool dedyWrittenSince(int idtab, int iarec, std::uint64_t seen);
// Stops watching every record: every copy is then read again.
void dedyUnwatchAll();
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
  // Those of every directory met since a directory was last opened or
  // closed (the epoch they belong to), by unit and directory: a settings
  // read goes to directory 1 and back, and must not look the identifiers
  // of both up again every time.
  std::uint64_t varEpoch = 0;
  std::map<std::pair<int, int>, std::array<int, 6>> varKnown;
  // The dynamic fields (field, logical kind) of the tables whose records
  // were made or deleted, by unit, directory and table, as the catalogue
  // gave them at the epoch and count of catalogue changes kept.
  std::uint64_t fieldsEpoch = 0;
  std::uint64_t fieldsChanges = 0;
  std::map<std::array<int, 3>, std::vector<std::pair<int, int>>> dynamicFields;
  // Raised by every routine that writes an array or a descriptor, so that
  // a layer that keeps a copy of some arrays can tell whether anything else
  // wrote since its own last write; it never goes back, not even at a reset.
  std::uint64_t writes = 0;
  // Watched records (table and record in one key) with the write count
  // of their last write, or of the moment they came to be watched.
  std::unordered_map<std::uint64_t, std::uint64_t> watched;
};
DedynCom& dedyncom();
void dedyncomReset();

}  // namespace liskavor
