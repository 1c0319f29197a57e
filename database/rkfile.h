// The model database file: opening, creating and closing it, and bringing
// it up to date on disk between commands.
//
// Record 1 of a file holds the 28-word header and the directory table. The
// header counts the opens and the closes of the file; a file whose counts
// differ was not closed by the program (it ended without RKDBFS), and the
// next open says so and re-derives the file's last record from what can
// actually be read.
#pragma once

#include <string>
#include <string_view>

#include "platform/ftext.h"
#include "platform/rollback.h"

namespace liskavor {

// Opens (JOLD), creates (JNEW) or makes a scratch file (JSCR) on DBUNI.
// MXDIR: directory entries of a new file in, those of an old file out.
void RKDBFO(int dbuni, int jstat, std::string_view fileName, int& mxdir, int& status);
// Closes the directories of the file on DBUNI and the file. OPTION 0 every
// open directory and file (DBUNI 0 only with it), 1 and 3 directories and
// file, kept, 2 directories only, 5 directories, and the file deleted.
// A failed write does not stop the others; its directory and file stay
// open and the first failure is returned.
void RKDBFS(int dbuni, int option, int& status);

// Writes every open directory of every file to disk (dirty pages, control
// areas, directory entries, last records) and keeps it open: called after
// each accepted command, so that an interrupted session loses at most the
// command in progress. The open and close counts are not touched. Returns
// the first failure; the others are still written.
void rkWriteOpenDirectories(int& status);

// Whether a write of a model file has failed since its open directories
// were last written (rkWriteOpenDirectories), a batch of held pages that
// could not go out included: nothing that the command in progress does
// from then on can be kept, and a long one stops early.
bool rkWriteFailed();

// Whether the session holds anything of its open directories that their
// files do not: a dirty page, or a control area that differs from its file
// by more than the counts of accesses that reading raises.
bool rkOpenDirectoriesChanged();

// The way out of a fatal internal or addressing error: every directory is
// released without writing and every file closed as it is, with its close
// count left behind, so that the next open warns.
void rkAbandonFiles();

// Whether the file PATH is a model file that the session which opened it
// last did not close (its open and close counts differ: the session was
// killed, between commands or inside one). Read only; false for a file
// that cannot be read or is no model file, which the open then refuses.
bool rkFileLeftOpen(const std::string& path);

// What ties a model file's rollback file to it: record 1, whose open and
// close counts and last record change from session to session.
RbkBinding rkRollbackBinding();

// The database system's version record.
void VERSION_11(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

}  // namespace liskavor
