// The rollback file of a page file: every change to the file between two
// commit points is undone as a whole when the process dies before the
// second one, so that the file holds either all of a command or none of it.
//
// The file NAME-rollback beside the guarded file holds, in order:
//   header   "LSKRBK01", the guarded file's length and the journal's length
//            when the transaction began (-1: no journal), the journal's
//            path, a checksum of the header
//   images   'I', offset, length, checksum, the old bytes of one record of
//            the guarded file, saved before its first overwrite in place
//   commit   'C', length, checksum, the journal text of the command
// All numbers are little-endian; every checksum is a CRC-32 of what it
// follows.
//
// Invariants (each kept where noted in rollback.cpp):
//  R1 A byte of the guarded file below its length at the begin of the
//     transaction is overwritten only after its old value is in the
//     rollback file and the rollback file is on disk (rbkBeforeWrite).
//  R2 Nothing at all is written to the guarded file before the rollback
//     file's header, and its directory entry, are on disk: the header's
//     length is what an undo cuts the file back to (rbkBeforeWrite).
//  R3 A commit record is written only when the guarded file has been
//     forced to disk since its last write (rbkJournalAppendBegin); it is on
//     disk before the journal is appended to, and the rollback file is
//     removed only after the journal is on disk (rbkJournalAppendEnd).
//  R4 An image or commit record whose checksum does not hold was cut short
//     by the end of the process and never acted upon: it and everything
//     after it count as not written (readRollback).
//  R5 Without a valid commit record an undo writes every image back, cuts
//     the guarded file and the journal to their lengths at the begin, and
//     forces both to disk before the rollback file is removed; with one it
//     only cuts the journal back and writes the recorded text again. Both
//     may be repeated after an interruption with the same result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace liskavor {

// The name of the rollback file of PATH.
std::string rbkRollbackPath(const std::string& path);

// Forces the directory entry of PATH to disk (a created, renamed or
// removed name is durable only then): 0, or the errno of the failure.
int rbkSyncDirectoryOf(const std::string& path);

// Guards the direct-access unit UNIT whose file is PATH: from now on its
// writes go through rbkBeforeWrite. One unit at a time.
void rbkAttach(int unit, const std::string& path);
// Ends the guard (an open transaction stays on disk as it is).
void rbkDetach();
bool rbkGuards(int unit);

// The journal that commit records are kept for: its descriptor (-1: none)
// and path. Its length at the begin of a transaction is recorded.
void rbkSetJournal(int fd, const std::string& path);

// Called by the file facility before bytes [OFFSET, OFFSET+LENGTH) of the
// guarded file are written. Begins a transaction at the first write after
// a commit. 0, or the file facility's status number of the failure (the
// write must then not be made).
int rbkBeforeWrite(int fd, std::int64_t offset, std::int64_t length);
// Called by the file facility when the guarded file was forced to disk.
void rbkSynced();

// True while a transaction is open (the rollback file exists).
bool rbkActive();

// Before TEXT is appended to the journal: a transaction whose file is on
// disk commits with TEXT (and any journal text written since it began).
// Returns 0 when nothing is to be done or the commit record is on disk;
// else the errno of the failure (nothing has been committed).
int rbkJournalAppendBegin(std::string_view text);
// After the append: the journal is forced to disk and the rollback file
// removed when a commit record was written. 0 or the errno of a failure.
int rbkJournalAppendEnd();
// A commit without journal text: once the guarded file is on disk (forced
// here first when FORCEFILE, for a file whose unit is closed already), the
// journal is forced too and the rollback file removed (the end of a
// session's start and of its close). 0 or an errno.
int rbkCommitQuiet(bool forceFile);

// What opening found beside the file.
enum class RbkRecovery { None, Completed, Undone, Failed };
// Applies a rollback file left beside PATH (R5). DETAIL says why on Failed.
// A rollback file whose file is gone is removed (None).
RbkRecovery rbkRecover(const std::string& path, std::string& detail);
// Undoes the open transaction of the guarded file in the running session
// (R5). The file is sealed: every later write of the unit fails (the
// session's pages in memory no longer match it). Failed leaves the
// rollback file for the next open.
RbkRecovery rbkUndo(std::string& detail);

// Bytes written to rollback files and their syncs since the start of the
// process (cost figures).
struct RbkCounters {
  std::int64_t bytes = 0;
  std::int64_t syncs = 0;
};
RbkCounters rbkCounters();

// Forgets every guard and transaction without touching files (tests).
void rbkReset();

}  // namespace liskavor
