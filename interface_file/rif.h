// The results interface file toolkit: the routines of the direct-access
// structure, the file table, pointer-table maintenance and the toolkit's
// start-up. Statuses are RIFSTATUS codes (interface_file/rifcom.h); names of
// data groups are blank-padded 8-character texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "interface_file/rifcom.h"
#include "platform/ftext.h"

namespace liskavor {

// ---------------------------------------------------------------------------
// Data-group lookups and text restoration
// ---------------------------------------------------------------------------

// The data group IDGR for reading: IND (0 when there is none), its number of
// reference numbers and record kind. IERR 0, 7309 (predefined, or known on
// another file) or 7331 (unknown).
void FDGI73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR);
// The same for writing, on the groups of the output file.
void FDGO73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR);
// Restores in place the packed texts of a record of NW values of group IDGR
// just read from the file of file-table slot ISLOT when that file is
// byte-swapped.
void TXTT73(std::string_view IDGR, int ISLOT, std::span<float> REC, int NW);

// ---------------------------------------------------------------------------
// File table
// ---------------------------------------------------------------------------

// Opens MD-file IFILE on PREFIX + NAME + EXT with the open keyword in STATUS;
// STATUS returns "RESULTS" (an existing file, now the input file), "ERROR",
// or what the open left for a new file ("EMPTY").
void OPEN73(int IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT, FText STATUS);
// Selects the input file IIN of kind CINKIND and the output file IOUT of
// kind COUTKIND ("FORMATTED", "UNFORMATTED", "KAPLIN", "DEFAULT" keeps the
// side, "CURRENT" returns its number, anything else frees it; a negative
// number frees that file's slot) and sets the print switch.
void SFIL73(int& IIN, std::string_view CINKIND, int& IOUT, std::string_view COUTKIND, int IPRINT, int& IERR);
// Positions group IDGR of the input file at its start; a non-zero ISQ sets
// its order of sequential reading and the default order.
void RWND73(std::string_view IDGR, int ISQ, int& IERR);
// Closes the current input and output files and releases every group;
// IOPT < 0 then stops the program environment.
void CLOS73(int IOPT, int& IERR);
// Makes results set IREF of the direct-access input file current (0: the
// first set, whose number is returned) and loads its groups.
void CSEL73(int& IREF, int& IERR);

// ---------------------------------------------------------------------------
// Pointer tables and record space
// ---------------------------------------------------------------------------

// Declares group IDGR with type code ITYP and extents ITAB (3 values, <= 0
// unknown) on the output file.
void PTAB73(std::string_view IDGR, std::span<const int> ITAB, int ITYP, int& IERR);
// Completes the temporary table of IDGR on the output file.
void PTCL73(std::string_view IDGR, int& IERR);
// Writes or updates the header of the group at IND on the output file.
void PHED73(std::string_view IDGR, int IND, int NREF, int& IERR);
// Space for a record of NW 4-byte positions in MD-file IFILE, from the chunk
// stream of IREF(1); IFILE 0 gives back the unused space of every stream.
void CHNK73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::int64_t IFILE, std::int64_t& IP,
            std::int64_t NW, int& IERR);

// The record written for a declaration on a sequential output file (values
// from value 1 on), given the type code and the extents.
std::vector<double> rifDeclarationRecord(int ITYP, std::span<const int> ITAB);

// ---------------------------------------------------------------------------
// Toolkit start-up and scratch-array slots
// ---------------------------------------------------------------------------

inline constexpr int kUiftolRefused = -1;
inline constexpr int kUnsNoSlot = -1;
inline constexpr int kUnsInternal = -2;
inline constexpr int kUnsWasNotTaken = 1;
inline constexpr int kUnsNotFound = 1;

// Starts the toolkit and the data handling system (once per run).
void UIFTOL(int IW, int IWD, int& NCDA, std::span<const int> ICDU, int NMD, std::span<const int> IMDU, int& IERR);
// Takes the first free scratch-array slot.
void UNSGET(std::string_view OWNER, std::string_view DESC, int& ISLOT, int& IERR);
// Frees slot ISLOT (-1: every slot taken by a user).
void UNSFRE(int ISLOT, int& IERR);
// Finds a taken slot of OWNER whose description begins with DESC.
void UNSFND(std::string_view OWNER, FText DESC, int& ISLOT, int& IERR);

}  // namespace liskavor

namespace liskavor {

// ---------------------------------------------------------------------------
// Reading records of the direct-access input file
// ---------------------------------------------------------------------------

// The next record of group IDGR in the group's order of sequential reading:
// NW words into RECORD (at most NDIM). IERR 0, 7303 (end of the group),
// 7304 (cut), 7309, 7321, 7351/7352 (chained groups) or negative.
void GREC73(FText IDGR, int& NW, std::span<float> RECORD, int NDIM, int& IERR);
// The record of group IDGR with the reference numbers IREF(1..NREF).
void GRES73(std::string_view IDGR, int& NW, std::span<const int> IREF, int NREF, std::span<float> RECORD, int NDIM,
            int& IERR);
// The number of records of group IDGR, the highest reference numbers used
// (IMAX, 3 values) and the group's number of reference numbers.
void GNRC73(std::string_view IDGR, int& NREC, std::span<int> IMAX, int& NREF, int& IERR);
// GNRC73's highest reference numbers (IMAX) of group IDGR alone, without
// reading its pointer table, and without GNRC73's messages: for a caller
// that asks again after each record it writes. IERR 0, or GNRC73's status
// for a file that is not direct-access, a group not on the file (IMAX 0)
// or an unknown name.
void rifHighestReferences(std::string_view IDGR, std::span<int> IMAX, int& IERR);
// The reference numbers of the records of group IDGR, a group of one
// reference number, in rising order, found by one pass over its pointer
// table. IERR 0, or GNRC73's status (also for a group of other than one
// reference number), or -7324 when the table cannot be read.
void rifFiledReferences(std::string_view IDGR, std::vector<int>& REFS, int& IERR);
// The same for a group of any number of reference numbers: those of each
// record (its sequence number in a group of none; 0 past the group's
// number of reference numbers), found by one pass over the used part of
// its pointer table, in the group's order of sequential reading 1 (the
// last reference fastest), each filled entry once.
void rifFiledReferenceSets(std::string_view IDGR, std::vector<std::array<int, 3>>& REFS, int& IERR);
// A filled entry of a pointer table: the reference numbers it stands for
// (as rifFiledReferenceSets gives them) and what it holds, the position of
// a record (the group's values counted from 1), or, in a damaged table, a
// value below 0.
struct RifFiledEntry {
  std::array<int, 3> refs{};
  std::int64_t position = 0;
};
// Every entry of the used part of group IDGR's pointer table that is not
// 0, in the order of rifFiledReferenceSets; a group of no reference
// numbers has its NWTAB entries, the record of sequence number k in entry
// k. IERR as rifFiledReferenceSets.
void rifFiledEntries(std::string_view IDGR, std::vector<RifFiledEntry>& ENTRIES, int& IERR);
// The first entry of group IDGR's pointer table past its used extents
// (NWTAB, NWTAB2, NWTAB3) and within its allocated ones that is not 0, in
// the table's order: a record there is one that the group's count and the
// reads by reference within the used extents never reach. False when
// there is none (IERR as rifFiledReferenceSets).
bool rifEntryPastUsed(std::string_view IDGR, RifFiledEntry& ENTRY, int& IERR);
// A record that the integer after group IDGR's pointer table gives the
// position of, whose reference numbers (where the group's kind has them)
// lie past the table's allocated extents and are those of the entry just
// after the table in a table of larger extents: the table is larger than
// its header says, and that entry of it, at least, is lost to the reads.
// Its reference numbers and position; false when the word after the table
// gives no such record (or the group has none of reference numbers), or
// lies past the words the file holds.
bool rifRecordPastTable(std::string_view IDGR, RifFiledEntry& ENTRY, int& IERR);
// The name line (NNAME 1) and text lines of a text record.
void GTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, FText TNAME, int& NNAME, int MAXL,
            std::span<const FText> TEXT, int& NLINES, int& IERR);

}  // namespace liskavor

namespace liskavor {

// ---------------------------------------------------------------------------
// Writing records
// ---------------------------------------------------------------------------

// Writes the record CNAME of NW words (RECORD provides NDIM) to the output
// file. IERR 0, 7304 (only NDIM words written), 7305 (table extended), 7307
// (record exists, nothing written) or negative.
void PRES73(std::string_view CNAME, int NW, std::span<const float> RECORD, int& NDIM, int& IERR);

// The reference numbers under which PRES73 files a record of NW values of
// group IDGR on the direct-access output file (rifcom().lastWrite keeps
// those of the last call). False when the output file has no such group.
bool rifOutputReferences(std::string_view IDGR, std::span<const float> RECORD, int NW,
                         std::array<std::int64_t, 3>& ref);
// Reads the record that kept the last PRES73 from writing (status 7307:
// one is filed under the same reference numbers) into RECORD, NW its
// words (cut to RECORD's size). False when there was none or it cannot be
// read.
bool rifReadExistingRecord(std::span<float> RECORD, int& NW);

// ---------------------------------------------------------------------------
// Reading and writing part of a record
// ---------------------------------------------------------------------------
//
// Direct-access files (kind KAPLIN): the record of group CNAME with the
// reference numbers IREF(1..NIREF) is addressed as by GRES73/PRES73 (NIREF
// 0 or 1: IREF(1) is the reference, or the sequence number of a group
// without references), and the part starts at word IPREC of the record
// (1 = its count). The group's current position moves to that record.
//
// Sequential files (FORMATTED, UNFORMATTED): IREF, NIREF and IPREC address
// nothing; the routines continue the record that the last GREC73 (GREM73)
// or PRES73 (PREM73) cut with status 7304, in pieces as large as the
// caller's array allows.

// Reads words IPREC .. of the record into RECORD (at most NREC words).
// NWR returns the words placed; on a sequential text record it is in and
// out (the words of each line are added to it). IERR 0, 7304 (NREC words
// returned; on sequential files NREC := the words placed and the rest is
// left for the next call), 7305 (reference outside the table), 7306 (no
// record), 7309 (no group), 7321 (two-reference table still temporary),
// 7332 (IPREC beyond the record; NWR := its length) or negative.
void GREM73(std::string_view CNAME, int& NWR, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<float> RECORD, int& NREC, int& IERR);

// Writes RECORD(1..) at word IPREC of the record. Direct access: the record
// must hold NWR words; a shorter one is lengthened (its values kept) and a
// missing one created with NWR words (value 1 is then only what RECORD
// writes there). At most NREC words are written (7304 when fewer than the
// record's NWR - IPREC + 1). Sequential: writes the next NWR words of the
// record the last write cut (7304 and NREC := the words written when
// NWR > NREC). IERR 0, 7304, 7305 (table extended, written; or reference
// outside the table, nothing written), 7306, 7309, 7332 or negative.
//
// PREM73 makes no group, and with one reference number (or none) it only
// addresses entries within the group's used range. A new record is written
// piece by piece on a direct-access file by starting it with PRES73, which
// makes the group and the entry and allocates the whole record:
//   n1 = size of the first piece (values 1 .. n1, value 1 = NW);
//   PRES73(name, NW, first, n1, ierr);                   // 7304: n1 written
//   PREM73(name, NW, IREF, NIREF, 1 + n1, next, n2, ierr);
//   ...                                                   // 7304 until the last
// Every piece that ends before the record does returns 7304: the words
// given were written.
void PREM73(std::string_view CNAME, int NWR, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const float> RECORD, int& NREC, int& IERR);

}  // namespace liskavor
