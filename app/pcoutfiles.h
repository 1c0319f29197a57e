// The print and plot files of one command, as the session's commands see
// them: marked as a command begins, checked as it ends (a write of one of
// them that failed refuses the command, naming the file and the system's
// error, as a failed write of the model is named), and taken back with a
// command that is refused or undone, so that a retried command leaves the
// files as one that never failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/plotnote.h"
#include "platform/rollback.h"

namespace liskavor {

// As a command begins: the lengths of the open print and plot files.
void pcOutputFilesMark();
// Whether a write of a print or plot file failed since the mark.
bool pcOutputFilesFailed();
// The command is refused or undone: a failed write of an output file is
// said (the input that nobody watches then ends as after a failed write),
// and what the command wrote to the files is taken back, saying what each
// file holds now. Without a mark nothing is done.
void pcOutputFilesTakeBack();
// As the session ends: the print files closed, each forced to disk first;
// one that could not be is named with the system's error, and the session
// ends with a failure.
void pcOutputFilesClose();
// What the open after an interrupted command (WHAT: "the command", "the
// close") did to its print and plot files, and where it left files that
// it could not set back, as the open tells the user.
std::vector<std::string> pcOutputFilesUndone(const std::vector<RbkOutputUndone>& files, std::string_view what);
// What the open did to the plot files that the last session left open
// (NOTES), as the open tells the user: a file left as it is that the undo
// of a command told of already (TOLD) is not named again.
std::vector<std::string> pcPlotFilesEnded(const std::vector<RbkPlotNote>& notes,
                                          const std::vector<RbkOutputUndone>& told);
// What the open of the model MODEL passes over of the program's files
// (FILES, and the lock files LOCKS), as the open tells the user.
std::vector<std::string> pcFilesLeft(const std::string& model, const std::vector<RbkFileLeft>& files,
                                     const std::vector<std::string>& locks);
// The advice to give the model file FROM (renamed after its session was
// killed, say) back the name TO and open it there, after which THEN
// holds, in words that are safe to follow as they stand: a file at TO is
// moved away first, to keep both, and FROM's journal goes with it (a
// journal at its new name moved away first too).
std::vector<std::string> pcGiveNameBack(const std::string& from, const std::string& to, std::string_view then);

}  // namespace liskavor
