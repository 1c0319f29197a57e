// The rollback file of a page file: every change to the file between two
// commit points is undone as a whole when the process dies before the
// second one, so that the file holds either all of a command or none of it.
// The files it records are known by their identity (platform/fileid.h);
// the note of plot files held open beside the same file is
// platform/plotnote.h.
//
// The file NAME-rollback beside the guarded file (beside the file a
// symbolic link NAME names) holds, in order:
//   header   "LSKRBK04", the kind of transaction (a session's start, a
//            command, a session's close), the guarded file's length when
//            the transaction began, what binds it to that file (the CRC of
//            the file's head record and the words of it that change from
//            session to session, as they were at the begin), and the
//            journal: its length at the begin (-1: no journal), the length
//            and CRC of its last bytes up to there; the guarded file's
//            identity (device, inode, birth time: seconds, nanoseconds);
//            a checksum of the header. The header of "LSKRBK03" is the
//            same without the identity: it is read as ever, its file
//            known by its content alone.
//   images   'I', offset, length, checksum, the old bytes of one record of
//            the guarded file, saved before its first overwrite in place
//   new      'N', offset, count, the checksums of the sectors of a record
//            below the length at the begin as a release is about to write
//            it, with their own checksum
//   marks    'M', its own offset, checksum: appended after every completed
//            sync of the rollback file
//   journal  'J', length, checksum, journal text the transaction writes
//            before its commit, and the command's own text just before
//            its commit record (in the same append)
//   commit   'C', length, checksum, the journal text of the command
//   output   'F', the kind of file (print, plot), whether the transaction
//            makes it anew, its length at the begin, three identities
//            (device, inode, birth time): of the file written (for a file
//            made anew, the file made), of the file of its name then and
//            of the older backup kept aside; the lengths of three names, a
//            checksum, and the names: the file's, that backup's aside, and
//            the one the file was made under (empty: none). A name within
//            the guarded file's folder is relative to it. Appended and
//            synced before the transaction writes the first byte of the
//            file (and, for a file made anew, before it moves the file of
//            its name aside). One layout (outputFields) writes and reads
//            it. A file made anew under a name of its own is recorded
//            before it has that name, with the length -2, and again once
//            it has it: the later record of the same file replaces the
//            earlier. The record 'O' of an earlier version (device and
//            inode of the file of its name then and of the older backup,
//            the two names) is read with the rest, its files known by no
//            identity that shows them.
// All numbers are little-endian; every checksum is a CRC-32 of what it
// follows.
//
// The guarded file's record writes are held in memory (reads see them) and
// go to the file together, at a sync, a close, or when the held records
// exceed a bound: the old images of all of them then reach the rollback
// file with one sync, and a record whose bytes are those already in the
// file is neither imaged nor written. Once such a release has failed, the
// transaction's records all stay held until it is undone. A transaction begins at the first
// held write that follows a commit; its rollback file is made when the
// first held records go out (or journal text is written before).
//
// Invariants (each kept where noted in rollback.cpp):
//  R1 A byte of the guarded file below its length at the begin of the
//     transaction is overwritten only after its old value is in the
//     rollback file and the rollback file is on disk (release).
//  R2 Nothing at all is written to the guarded file before the rollback
//     file's header, and its directory entry, are on disk: the header's
//     length is what an undo cuts the file back to (release).
//  R3 A commit record is written only when the guarded file has been
//     forced to disk since its last write (rbkJournalAppendBegin); it is on
//     disk before the journal is appended to, and the rollback file is
//     removed only after the journal is on disk (rbkJournalAppendEnd). A
//     journal opened after the transaction began is not part of it (its
//     length at the begin is unknown): its text neither makes the
//     rollback file nor waits for it, and is never cut back. A commit
//     record that could not be written or forced to disk, or whose
//     journal text could not be written, is taken back before the
//     transaction is undone (rbkUndo); the 'J' record before it keeps the
//     text, so that an undo left to the next open still cuts back what
//     the journal got of it. A rollback file that cannot be removed once
//     the transaction is complete holds a commit record (one is appended
//     after a quiet commit's), so that it is never undone (removeLog).
//  R4 A record whose checksum does not hold after the last mark was cut
//     short by the end of the process and never acted upon: it and
//     everything after it count as not written. One that does not hold
//     before a mark was on disk whole once: the rollback file is damaged
//     and nothing is done with it (readRollback).
//  R5 Without a valid commit record an undo writes every image back, cuts
//     the guarded file and the journal to their lengths at the begin, and
//     forces both to disk before the rollback file is removed; with one it
//     only completes the journal's text with the recorded one. Both may be
//     repeated after an interruption with the same result. A journal that
//     is to change and cannot be written (nor read) stops the undo before
//     it changes anything: the rollback file stays for a later try.
//  R6 A rollback file is applied only to the file it was written for: the
//     file is at least as long as at the begin, its head record with the
//     images put back is the one the header describes, and every sector
//     of a record that an image covers is either the image's or one a
//     release wrote (bound). Met beside another name in the file's folder,
//     it belongs to the model at its own name while that is the file it
//     was written for (by the identity its header records): another file
//     that it binds (a copy) opens without it. The journal repaired is the
//     one beside the file being opened, and only when it is the one the
//     transaction wrote to: at least as long as at the begin, and what
//     follows that length is the transaction's own text ('J' records, or
//     the commit's), whole or cut short (a commit's text whole may be
//     followed by more lines);
//     with nothing there, its last bytes up to that length
//     must be those of the header (text that follows is known as the
//     transaction's even when a line before it was edited since, while a
//     journal that went on holds other text there). A copy of the files
//     repairs the copy's journal, never the original's.
//  R7 A print or plot file is written by a transaction only after its
//     output record is on disk (rbkBeforeOutput, rbkOutputBegins): its
//     length at the begin, or, for a file the transaction makes anew, the
//     file made (empty, with no name yet), the file of its name, which
//     the open moves to name.bak, and the older name.bak, kept under a
//     name of its own first. Each by an identity that no other file
//     takes, not even once the file is removed (its birth time). An undo
//     at the next open cuts such a file back, or removes the file begun
//     and names both older files back, each only when it is shown to be
//     the recorded file: anything else at those names (a file of the
//     user's put there, the copies in a copied folder, and any file where
//     the file system keeps no birth time) is left, and the undo says
//     where the older files are; a commit forces them to disk first and
//     lets the older backup go. The session holds the older files open
//     while the transaction lasts, which shows them without a birth time.
//     A file made under a name of its own is recorded before it has it
//     (where a file made without a name has it, by its identity), so that
//     a kill leaves no file at a name the rollback file does not hold. A
//     session that takes back a refused command's files itself only has
//     the older backups named back (rbkOutputsTakenBack).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

// The name of the rollback file of PATH.
std::string rbkRollbackPath(const std::string& path);
// The model file that the rollback file ROLLBACKPATH is written for (its
// name less the rollback file's suffix).
std::string rbkModelOf(const std::string& rollbackPath);

// What ties a rollback file to its guarded file: the file's first
// HEADBYTES bytes (its head record), of which the 32-bit words at
// WORDOFFSETS change from session to session. 0 bytes: the length alone.
struct RbkBinding {
  std::size_t headBytes = 0;
  std::vector<std::size_t> wordOffsets;
};

// What a transaction is, as the user is told of it when it is undone.
enum class RbkKind : char { Start = 'S', Command = 'C', Close = 'E' };

// Guards the direct-access unit UNIT whose file is PATH: from now on its
// record writes go through rbkWrite. One unit at a time. Transactions are
// commands until rbkNextKind says otherwise.
void rbkAttach(int unit, const std::string& path, const RbkBinding& binding = {});
// The kind of the transaction that the next held write begins (one that
// has begun keeps its kind).
void rbkNextKind(RbkKind kind);
// Ends the guard (an open transaction stays on disk as it is).
void rbkDetach();
bool rbkGuards(int unit);
// The guarded file's name as rbkAttach was given it (empty: none).
std::string rbkGuardedFile();

// The journal that commit records are kept for: its descriptor (-1: none)
// and path (made absolute here). Its length and last bytes at the begin of
// a transaction are recorded.
void rbkSetJournal(int fd, const std::string& path);

// The file facility's write of the record of DATA at OFFSET of the guarded
// file open on FD: held. 0, or kIoWriteError for a sealed file. When the
// held records exceed their bound they go to the file; a failure there
// keeps them all held (and read as written) and stops further releases
// of the transaction: the next flush reports it (rbkFailure).
int rbkWrite(int fd, std::int64_t offset, std::span<const std::byte> data);
// A read of the record at OFFSET: true when it is held (DATA then has its
// first bytes).
bool rbkReadHeld(std::int64_t offset, std::span<std::byte> data);
// Sends the held records to the file on FD (R1, R2); WROTE says whether any
// byte of the file changed. 0 or the file facility's status number; after
// a failed release of the transaction, that failure's without a new try.
int rbkFlush(int fd, bool& wrote);
// The failed release of the open transaction: its errno (0: none) and the
// file it met (the guarded file or its rollback file). Kept until the
// transaction ends (a commit or an undo).
struct RbkFailure {
  int error = 0;
  std::string file;
};
RbkFailure rbkFailure();
// Called by the file facility when the guarded file was forced to disk.
void rbkSynced();

// True while a transaction is open (records held or a rollback file), and
// its kind.
bool rbkActive();
RbkKind rbkActiveKind();

// Before TEXT is appended to the journal: a transaction whose file is on
// disk commits with TEXT (and any journal text written since it began).
// Returns 0 when nothing is to be done or the commit record is on disk;
// else the errno of the failure (nothing has been committed).
int rbkJournalAppendBegin(std::string_view text);
// After the append: the journal is forced to disk and the rollback file
// removed when a commit record was written. 0 or the errno of a failure;
// 0 also when only the removal failed (rbkTakeLeftover): the commit is
// complete then.
int rbkJournalAppendEnd();
// Whether a commit, or journal text written before it, has been begun and
// not ended: its record, or the journal text after it, failed or is still
// being written. A failed append then undoes the transaction (rbkUndo).
bool rbkCommitPending();
// The rollback file of the guarded file.
const std::string& rbkRollbackFile();
// A commit without journal text: once the guarded file is on disk (forced
// here first when FORCEFILE, for a file whose unit is closed already), the
// journal is forced too and the rollback file removed (the end of a
// session's start and of its close). 0 or an errno; 0 also when only the
// removal failed and the file left was marked complete (rbkTakeLeftover).
int rbkCommitQuiet(bool forceFile);
// A complete transaction whose rollback file could not be removed
// (REMOVED false), or whose removal could not be forced to disk: the
// errno (0: none) and the file. The file holds a commit record (or, after
// an undo or a recovery, nothing), so that the next open, or the next
// transaction, which writes over it, changes nothing. Returned once, to
// be told.
struct RbkLeftover {
  int error = 0;
  bool removed = false;
  std::string file;
};
RbkLeftover rbkTakeLeftover();

// ---- Print and plot files ---------------------------------------------------

enum class RbkOutputKind : char { Print = 'P', Plot = 'D' };
// Before PATH is made anew (a regular file of the name moved to PATH.bak
// first): the file to be PATH is made here, empty and exclusively, with
// MODE (less the umask), before it has a name (where the file system
// makes no such files, or /proc cannot name it later, under a unique name
// beside PATH, recorded before the file has it); the open
// transaction of the guarded file, begun here when none is, records it on
// disk with the file of the name now (R7), and an older PATH.bak is kept
// under a name of its own, so that an undo can name both files back. The
// caller then moves the file of PATH aside and creates PATH through
// rbkOutputPlace. 0, or the errno of a failure: nothing may be moved or
// made then. Nothing is done while no file is guarded, nor when PATH is a
// folder (the caller refuses it).
int rbkOutputBegins(const std::string& path, RbkOutputKind kind, unsigned mode = 0666);
// When the last rbkOutputBegins failed with EEXIST because every name of
// its own that it tries (the one the file is made under first, or the
// one the older backup is kept under) is taken: those names in words,
// reached from its PATH as the caller gave it; empty otherwise.
const std::string& rbkOutputNamesTaken();
// Creates PATH to write it: the file that rbkOutputBegins made for it takes
// the name, never over a file there (EEXIST), and is returned open for
// reading and writing. -1 with ERROR 0 when none was made for PATH (the
// caller makes the file itself); -1 with ERROR an errno when it could not
// take the name.
int rbkOutputPlace(const std::string& path, int& error);
// The output file PATH is open on FD (a regular file): its length goes to
// the transaction before the transaction's first write of it.
void rbkOutputWatch(int fd, const std::string& path, RbkOutputKind kind);
// Called before every write of FD by the file layers: for a watched output
// file not yet in the open transaction, its record is made durable first.
// 0, or the errno of that failure (the write must not be done).
int rbkBeforeOutput(int fd);
// The session has set back the output files of a refused command itself
// (cut back, the file begun removed and the file it had moved aside named
// back): the older backups kept aside are named back where that left
// their name free, and a transaction that held nothing else ends (its
// rollback file removed). The undo of the transaction in the session
// leaves output files to the session.
void rbkOutputsTakenBack();
// What an open did to one output file, and what it left.
struct RbkOutputUndone {
  RbkOutputKind kind = RbkOutputKind::Print;
  std::string file;
  bool cutBack = false;   // cut back to its length at the begin
  bool removed = false;   // begun by the transaction: removed
  bool restored = false;  // and the file it had moved aside is back
  int error = 0;          // the cut or the removal failed (errno)
  // The file at its name is not the one the transaction began or wrote
  // to (a file put there since, or a copy): left as it is. LENGTH: the
  // length of the file written to at the begin. UNSHOWN: it may be that
  // file, but nothing shows it whole (the file system keeps no birth
  // time, or the record an earlier version wrote holds none), so it is
  // taken as not the transaction's.
  bool left = false;
  bool unshown = false;
  std::int64_t length = -1;
  // Begun: a file at the name the file was made under first, left there
  // (it is not shown to be the file made).
  std::string madeAt;
  // Begun: where the file of its name at the begin, and the older backup
  // kept aside, are left (empty: back at their names, or gone).
  std::string movedTo;
  std::string keptAt;
};

// A file of the program's that the open of a model passes over, left as it
// is: beside the name of a model that is no longer there (renamed or
// removed), its rollback file (HEADERCUT: its header was cut short, so
// nothing was written under it) or its note of plot files, or any file
// at such a note's name; and a note that a session began under a name of
// its own and did not complete (beside any model of the folder, the one
// opened too).
struct RbkFileLeft {
  enum class Kind { Rollback, Note, NotANote, UnplacedNote };
  Kind kind = Kind::Rollback;
  std::string file;
  std::string model;  // the model file of its name
  bool headerCut = false;
  // A rollback file or note bound to the model opened by its device and
  // inode, where nothing shows the model to be the file it was written
  // for (the file system keeps no birth time): it is that model's under
  // its recorded name.
  bool unshown = false;
  // A rollback file or note: the file of the folder that it was written
  // for, where one is there under another name (the model renamed after
  // its session was killed); OWNERUNSHOWN: that file has the recorded
  // device and inode, and nothing else tells. Empty: none.
  std::string owner{};
  bool ownerUnshown = false;
};
// What the open of PATH passes over in PATH's folder (after rbkRecover
// and rbkEndPlots), in the order of the names. IGNORED: a model name whose
// session is alive, whose files are left unnamed.
std::vector<RbkFileLeft> rbkFilesLeft(const std::string& path,
                                      const std::function<bool(const std::string& model)>& ignored);
// The files of the program's at PATH's own names (its rollback file and
// its note of plot files) while no file is at PATH: a session of a model
// that was there left them (the model renamed or removed since), so they
// are not the files of a model that a start makes at PATH, and nothing
// that a start at PATH does may take them. None while a file is at PATH.
std::vector<RbkFileLeft> rbkFilesLeftAt(const std::string& path);

// What opening found beside the file. Refused: a rollback file that is not
// applied (REFUSAL says why), and nothing has been changed.
enum class RbkRecovery { None, Completed, Undone, Failed, Refused };
enum class RbkRefusal {
  None,
  Foreign,  // written for another file (R6; OWNER: the file of the folder it was written for, if any)
  Changed,  // written for this file, which has been written since (through another name)
  Journal,  // the journal to be repaired cannot be written (R5)
  Elsewhere,  // bound to this file, but written for another file, which is not shown at its own name
  Gone,       // beside the name of a model that is no longer there (renamed or removed): left for it
  Renamed,    // written for another file of the folder (OWNER: the model renamed), not the one at its name
  Damaged,  // a record that was on disk whole fails its checksum (R4)
  Older,    // written by an earlier version, which did not bind it
  Unknown,  // no rollback file of ours at all
};
struct RbkReport {
  RbkKind kind = RbkKind::Command;
  // Undone: whether any byte of the file or the journal was changed back;
  // Completed: whether the journal's text was completed (it may hold it
  // whole already).
  bool changed = false;
  RbkRefusal refusal = RbkRefusal::None;
  // Why, on Failed or Refused.
  std::string detail;
  // The rollback file met (not always the one of the file's own name).
  std::string rollbackPath;
  // Elsewhere: the file that the rollback file belongs to, and whether no
  // file is at that name now. UNSHOWN: the model opened has the device
  // and inode of the file it was written for, but nothing shows it to be
  // that file (the file system keeps no birth time): at the recorded name
  // the rollback file is applied by its own name. Renamed, and Foreign
  // (empty when none is there): the file of the folder that it was
  // written for (UNSHOWN: that file has its device and inode, and nothing
  // else tells). Gone: HEADERCUT, its header was cut short, so nothing was
  // written under it.
  std::string owner;
  bool ownerGone = false;
  bool unshown = false;
  bool headerCut = false;
  // Elsewhere, where the model opened is another file (a copy): the file
  // of the folder shown to be the one it was written for, under a third
  // name (the model renamed since); empty when none is there.
  std::string recordedAt;
  // A journal that the header names and that was left alone (R6): its path
  // and why; empty when there was none or it was repaired. On a Journal
  // refusal, the journal that cannot be written (DETAIL says why).
  std::string journalPath;
  std::string journalReason;
  // Undone: the print and plot files set back or left (the last first);
  // Completed: the older backups left aside.
  std::vector<RbkOutputUndone> outputs;
};
// The journal that a session writes beside the model file MODEL.
using RbkJournalOf = std::function<std::string(const std::string& model)>;
// Applies a rollback file left beside PATH (R5, R6), with the journal
// JOURNALOF of the name the rollback file was written for (PATH, or the
// file a symbolic link PATH names). One that cannot be removed once
// applied is emptied and left (rbkTakeLeftover). A rollback file beside
// PATH's name while no file is at PATH belongs to the model that was
// there (renamed since, whose open applies it, or removed): it is left as
// it is (Gone). One written for another file of the folder than the one
// at PATH (the model renamed after the kill, a copy of it put at its name)
// is that file's: left as it is (Renamed, OWNER that file); with another
// model put at its name it is refused as not that model's (Foreign, OWNER
// that file), however new the model at the name is.
// When PATH's name has none, a rollback file in its folder bound to it is
// applied when PATH's file is the file it was written for (a hard link, or
// renamed), with the journal beside that name; it is passed over when the
// model at its own name is that file (PATH is a copy of it, which opens);
// and refused (Elsewhere) else: the file it was written for is not at its
// name (renamed, removed, replaced) or not shown to be the file there
// (UNSHOWN: PATH has its device and inode, and nothing else tells). A
// file at its own name with the recorded device and inode, where nothing
// else tells (no birth time), is taken to be the recorded one for PATH's
// sake: PATH, another file (a copy), opens without it. One of the
// layout that records no file is applied when its own name is PATH's file
// or none, and refused when that name is another file.
RbkRecovery rbkRecover(const std::string& path, const RbkJournalOf& journalOf, RbkReport& report);
// Whether rbkRecover(PATH) would meet a rollback file (to apply it or to
// refuse it): the one of PATH's name, or one in its folder bound to the
// file. Nothing is changed.
bool rbkWaitsFor(const std::string& path);
// Undoes the open transaction of the guarded file in the running session
// (R5), a commit whose journal text failed included (R3). The file is
// sealed: every later write of the unit fails (the session's pages in
// memory no longer match it). Failed leaves the rollback file for the next
// open; Completed says that a commit could not be taken back, so the
// command stays in the file and the next open writes its journal text. A
// rollback file that cannot be removed after the undo is emptied and left
// (rbkTakeLeftover): the undo is done.
RbkRecovery rbkUndo(RbkReport& report);
// Lets the session write the file again once what it holds in memory has
// been read back from the restored file.
void rbkUnseal();

// Bytes written to rollback files and their syncs, bytes written to the
// guarded file, and the journal's syncs at commits, since the start of the
// process (cost figures).
struct RbkCounters {
  std::int64_t bytes = 0;
  std::int64_t syncs = 0;
  std::int64_t fileBytes = 0;
  std::int64_t journalSyncs = 0;
};
RbkCounters rbkCounters();

// Held records beyond BYTES go to the file at once (0: every write goes
// out alone, so that tests see the file after each one).
void rbkHoldLimit(std::size_t bytes);

// Forgets every guard and transaction, and the note of plot files,
// without touching files (tests).
void rbkReset();

}  // namespace liskavor
