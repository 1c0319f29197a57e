// The print files of one command (the extended print module, typlex.h).
// A command that is refused or undone leaves nothing of itself in them:
// as it begins, the length of every open print file and the page state of
// the print unit are marked; a take-back cuts each file back to that
// length, so that a retried PRINT prints once, on the page numbers it
// would have had. The module issues no message: its caller does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/typlor.h"

namespace liskavor {

// What the command's print files held as it began.
struct PtFileMark {
  int destination = 0;
  int unit = 0;
  std::string path;
  std::int64_t length = 0;  // the file's length as the command began
};
// A print file that the command opened: a new one (an old file of the
// name moved aside to name + ".bak", or none there), or one of the
// session's own, gone on at its end.
struct PtOpenedFile {
  int destination = 0;
  int unit = 0;
  std::string path;
  bool appended = false;
  std::int64_t lengthBefore = 0;  // appended: its length before the command
  bool movedAside = false;        // new: an old file became path + ".bak"
};
struct PtCommandMark {
  bool active = false;
  std::vector<PtFileMark> files;
  std::vector<PtOpenedFile> opened;
  std::uint64_t sessionFilesMade = 0;  // the serial of the first file the command makes
  // The page state of the print unit (page, sub-page and line counters,
  // headings): a print taken back leaves the page numbers as they were.
  PAGCOM pages;
};
PtCommandMark& ptcommandmark();
void ptCommandMarkReset();

// Marks the print files as a command begins: their lengths, the page state
// of the print unit, the files the session has made.
void ptMarkFiles();
// The print file whose write failed since the mark (the first found), with
// the system's error (errno); an empty path when none failed.
struct PtWriteFailure {
  std::string file;
  int error = 0;
};
PtWriteFailure ptWriteFailure();
// Closes the open print files as the session ends, each forced to disk
// first: the files whose sync or close failed, with the system's error
// (errno). Such a file is incomplete.
std::vector<PtWriteFailure> ptCloseFiles();
// What a take-back did to one print file.
struct PtTakenBack {
  std::string file;
  // Bytes the command had written to it (0: the file holds nothing of the
  // command, nothing was to be taken back).
  std::int64_t written = 0;
  bool removed = false;   // made by the command: removed
  bool restored = false;  // and the file it had moved aside is back
  int error = 0;          // the cut or the removal failed (errno): the
                          // file keeps what the command wrote
};
// Takes back what the command printed to files since the mark: each file
// is cut back to its length at the mark (and written on there by the next
// print); a file the command opened anew is closed and removed, and an old
// file that its open moved aside gets its name back. The page state of the
// print unit is set back as well. The mark ends; without one nothing is
// done.
std::vector<PtTakenBack> ptTakeBackFiles();

}  // namespace liskavor
