// RK key indexes: one positional index per key field, kept in the records
// of the field's key table, and the finders, counts and walks over them.
//
// An index holds record addresses in key order at positions 1 to N (N the
// table's record count); the keys stay in the records and are read from
// there for each comparison. With block length E and L levels a block at
// level k covers E**k positions; the leaves (level 1) hold record
// addresses, the blocks above hold addresses of the blocks below, and an
// unused entry is -1. Keys compare word by word as signed integers, from
// the first word (forward) or from the last (reverse); equal keys keep the
// order in which their records reached that key.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace liskavor {

// First record whose character key equals KEY (blank-padded or cut to the
// key's length); -1 and the insertion position when none.
void RKKEYC(int idtab, int idfld, std::string_view key, int& position, int& iarec);
// The same for an integer or record-address key.
void RKKEYI(int idtab, int idfld, int key, int& position, int& iarec);
// The same for an integer-array key in order JKSIGN; N: the number of
// integers the caller gives (at least the key's length).
void RKKIA1(int idtab, int idfld, int jksign, std::span<const int> key, int n, int& position, int& iarec);
// Finds a record by the full name of its key field ("TAB.FLD"). N 1: integer
// key KEYS[0]; N <= 0: character key TEXT; N > 1: integer-array key KEYS,
// order from TEXT ("FORWARD", "REVERSE"). Status 0 found, 1 not found, 2
// unknown name. Returns the record or -1.
int RKKFND(std::string_view name, int n, std::span<const int> keys, std::string_view text, int& status);
// The record at position IXKEY (1 .. N) of a key's index.
void RKADIX(int idtab, int idfld, int jksign, int ixkey, int& iarec);
// The table's record count (also returned).
int RKKYCT(int idtab, int& count);

// The routine of a walk: action 1 before, 2 for each record, 3 after; a
// status of -1 returned for a record ends the walk.
using RkWalkRoutine = std::function<void(int action, int idtab, int iarec, int& status)>;
// Calls ROUTINE for every record of IDTAB: in storage order with IDFLD
// JNONE, else in the order of that key (JKSIGN for two-order keys);
// JDIRCT JALLNX or JALLPV. STATUS: -1 when the routine stopped the walk.
void RKWALK(int idtab, int idfld, int jksign, int jdirct, const RkWalkRoutine& routine, int& status);

// Internal operations.
// Search modes: 1 first equal key, 2 last equal key, 3 the record IAREC
// among the equal keys.
void RKIFND(int mode, int idtab, int idfld, int jksign, int n, int nkw, std::span<const std::int32_t> key, int& iarec,
            int& position);
// Argument checks of the finders (key classes 0 any key, 1 integer, 2
// character, 3 integer array).
void RKICKY(int idtab, int idfld, int keyClass, int sorted, int length, int& status);
// Addresses position POS: the leaf's first and last positions, the base
// (entry of position q at pool word BASE + q) and the leaf's address. The
// index's pending entries are put in place first.
void RKARIX(int idfld, int jksign, int pos, int& first, int& last, std::int32_t& base, int& leaf);
// Appends new record IAREC at position N of every key index of IDTAB and
// gives its key fields their first values. On failure nothing of the
// record is left in any index.
void RKIKYA(int nokey, int idtab, int n, std::int32_t index, int iarec, int& status);
// Moves record IAREC to the place of a new key value (NEWKEY, NKW words)
// of field IDFLD before the value is stored. With UNIQUE set and the value
// present, RESULT becomes 0 and nothing moves.
void RKIKYX(int idtab, int iarec, std::int32_t index, int idfld, int nkw, std::span<const std::int32_t> newKey,
            int unique, int& result);
// Moves the entry at position FROM to position TO.
void RKIKYM(int idfld, int jksign, int from, int to);
// Takes record IAREC out of every key index of IDTAB (N records). MODE
// false: the record was just appended at position N.
void RKIKYD(bool mode, int nokey, int idtab, int n, int iarec);

// Number of key words of a key field.
int rkKeyWords(int idfld);

// A new record whose key goes before others (the last record of an index
// moved to an earlier place) does not move every entry after that place on
// by one: it waits at position N, and so do the records made after it,
// until one pass puts them all in their places before the directory is
// written. Meanwhile the finders, RKADIX and the walks see the index in key
// order all the same. RKIKYX of any other record, RKIKYD and RKARIX put the
// waiting entries of their index or table in place first.
//
// Puts in place the pending entries of every key index of directory slot
// SLOT, which must be current; done before the directory is written.
void rkSettleKeys(int slot);
// Whether entries of a key index of directory slot SLOT wait for their
// places.
bool rkHasPendingKeys(int slot);
// Forgets the pending entries of slot SLOT (0: of every slot) without
// writing them, for directories whose pages are given up or read again.
void rkForgetPendingKeys(int slot);

}  // namespace liskavor
