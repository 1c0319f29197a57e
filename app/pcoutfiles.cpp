#include "app/pcoutfiles.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/pcinit.h"
#include "foundation/messag.h"
#include "foundation/ptfiles.h"
#include "foundation/utxlib.h"
#include "platform/fileid.h"
#include "plot/pnfiles.h"
#include "ui/zbline.h"

namespace liskavor {

namespace {

constexpr int kMessageInfo = 0;
constexpr int kMessageWarning = 2;

using Lines = std::vector<std::string>;

std::string systemError(int error) { return std::string(std::strerror(error)) + "."; }

// A file the command began, removed, and the old file of its name back.
void sayRemoved(Lines& lines, const std::string& kind, const std::string& file, bool restored) {
  lines.push_back("The " + kind + " file " + file + ", begun by the command, is removed" + (restored ? ";" : "."));
  if (restored) lines.push_back(file + ".bak, which it had replaced, is " + file + " again.");
}

void sayNotSetBack(Lines& lines, const std::string& kind, const std::string& file, int error, std::string_view keeps) {
  lines.push_back("The " + kind + " file " + file + " could not be set back:");
  lines.push_back(systemError(error) + " It keeps what the command " + std::string(keeps) + ".");
}

// What a print file holds after the take-back, when the command had
// written to it (or failed to).
void sayPrintFile(Lines& lines, const PtTakenBack& f, bool failed) {
  if (f.written == 0 && !failed && f.error == 0) return;
  if (f.error != 0) {
    sayNotSetBack(lines, "print", f.file, f.error, "printed");
  } else if (f.removed) {
    sayRemoved(lines, "print", f.file, f.restored);
  } else {
    lines.push_back("The print file " + f.file + " holds what it held before the command.");
  }
}

void sayPlotFile(Lines& lines, const PnTakenBack& f) {
  if (f.file.empty()) return;
  if (f.error != 0) {
    sayNotSetBack(lines, "plot", f.file, f.error, "drew");
  } else if (f.removed) {
    sayRemoved(lines, "plot", f.file, f.restored);
  } else if (f.goesOn) {
    lines.push_back("The plot file " + f.file + " holds the drawings made before the command;");
    lines.push_back("the next drawing goes on in it.");
  } else if (f.cutBack) {
    lines.push_back("The plot file " + f.file + " keeps the drawings made before the command but not its end:");
    lines.push_back("it is closed; the next drawing begins it anew, leaving " + f.file + ".bak as it is.");
  } else if (f.kept) {
    lines.push_back("The plot file " + f.file + " keeps the drawing of the command.");
  }
}

// A file left at the name: another file, or one that nothing shows to be
// the command's (its file system keeps no birth time, say).
std::string isNot(const RbkOutputUndone& f) { return f.unshown ? "cannot be shown to be" : "is not"; }

// Where the older files of a file begun are left when the open could not
// name them back (their names hold other files, or they are not the
// recorded ones: copies, say): the names the command moves them to.
void sayLeftAside(Lines& lines, const RbkOutputUndone& f, std::string_view what) {
  if (f.movedTo.empty() && f.keptAt.empty()) return;
  std::string text = "Before it writes " + f.file + ", " + std::string(what) + " moves";
  if (!f.movedTo.empty()) text += " the file of that name to " + f.movedTo;
  if (!f.movedTo.empty() && !f.keptAt.empty()) text += " and";
  if (!f.keptAt.empty()) text += " the older " + f.file + ".bak to " + f.keptAt;
  lines.push_back(text + ":");
  lines.push_back(!f.movedTo.empty() && !f.keptAt.empty() ? "both are left there." : "it is left there.");
}

// The name a file begun was made under before it took its own, where a
// file is left (one that cannot be shown to be the file made).
void sayMadeAt(Lines& lines, const RbkOutputUndone& f, std::string_view what) {
  if (f.madeAt.empty()) return;
  lines.push_back("Before it writes " + f.file + ", " + std::string(what) + " makes it as " + f.madeAt + ":");
  lines.push_back("the file of that name is left there.");
}

// The model file that a rollback file or note left beside a name whose
// model is gone was written for, where it is in the folder under another
// name (not the model MODEL being opened, which the open deals with), once
// for the files of one model (SAID: the one named last).
void sayOwner(Lines& lines, const RbkFileLeft& f, const std::string& model, std::string& said) {
  if (f.owner.empty() || f.owner == model || f.owner == said) return;
  said = f.owner;
  if (f.ownerUnshown)
    lines.push_back("The model file " + f.owner + " has the device and inode of the one it was written for " +
                    "(renamed, perhaps); its file system keeps no birth time to show more.");
  else
    lines.push_back("It was written for the model file now at " + f.owner + " (renamed).");
}

}  // namespace

std::vector<std::string> pcGiveNameBack(const std::string& from, const std::string& to, std::string_view then) {
  Lines lines;
  if (!noFileAt(to)) {
    lines.push_back("To keep both model files, move " + to + " away to a name of its own first, then");
    lines.push_back("give " + from + " back the name " + to + " and open it there: " + std::string(then));
  } else {
    lines.push_back("Give it back the name " + to + " and open it there: " + std::string(then));
  }
  // A model's journal is found by the model's name: one left behind no
  // longer replays to the model, and the journal now at the name would
  // get the model's commands.
  const std::string journal = pcinitJournalOf(from);
  const std::string named = pcinitJournalOf(to);
  if (!journal.empty() && !noFileAt(journal) && !named.empty()) {
    if (!noFileAt(named))
      lines.push_back("Its journal " + journal + " goes with it: move " + named + " away first too, then give " +
                      journal + " the name " + named + ".");
    else
      lines.push_back("Its journal " + journal + " goes with it, to the name " + named + ".");
  }
  return lines;
}

void pcOutputFilesMark() {
  ptMarkFiles();
  pnMarkPlotFile();
}

bool pcOutputFilesFailed() { return !ptWriteFailure().file.empty() || !pnPlotWriteFailure().file.empty(); }

void pcOutputFilesTakeBack() {
  const PtWriteFailure printFailure = ptWriteFailure();
  const PnWriteFailure plotFailure = pnPlotWriteFailure();
  const bool failed = !printFailure.file.empty() || !plotFailure.file.empty();
  Lines lines;
  if (!printFailure.file.empty()) {
    lines.push_back("The print file " + printFailure.file + " could not be written:");
    lines.push_back(systemError(printFailure.error));
  }
  if (!plotFailure.file.empty()) {
    lines.push_back("The plot file " + plotFailure.file + " could not be written:");
    lines.push_back(systemError(plotFailure.error));
  }
  for (const PtTakenBack& f : ptTakeBackFiles()) sayPrintFile(lines, f, f.file == printFailure.file);
  sayPlotFile(lines, pnTakeBackPlotFile());
  // The files are as before the command: the older backups kept aside by
  // its transaction go back to their names.
  rbkOutputsTakenBack();
  if (failed) {
    lines.push_back("The command is refused.");
    // Input that nobody watches ends, saying that a write failed.
    ZbLineWriteFailed("a print or plot file");
  }
  if (lines.empty()) return;
  for (const std::string& line : lines) MSGPUT(line);
  MSGUSE(failed ? kMessageWarning : kMessageInfo);
}

std::vector<std::string> pcOutputFilesUndone(const std::vector<RbkOutputUndone>& files, std::string_view what) {
  Lines lines;
  for (const RbkOutputUndone& f : files) {
    const std::string kind = f.kind == RbkOutputKind::Plot ? "plot" : "print";
    const std::string file = "The " + kind + " file " + f.file;
    if (f.error != 0) {
      sayNotSetBack(lines, kind, f.file, f.error, f.kind == RbkOutputKind::Plot ? "drew" : "printed");
    } else if (f.removed) {
      sayRemoved(lines, kind, f.file, f.restored);
    } else if (f.restored) {
      lines.push_back(f.file + ".bak is " + f.file + " again.");
    } else if (f.left && f.length >= 0) {
      lines.push_back(file + " is left as it is: it " + isNot(f) + " the file that " + std::string(what) +
                      " wrote to;");
      lines.push_back("that file was " + std::to_string(f.length) + " bytes long before " + std::string(what) + ".");
    } else if (f.left) {
      lines.push_back(file + " is left as it is: it " + isNot(f) + " the file that " + std::string(what) + " began.");
    } else if (f.cutBack) {
      lines.push_back(file + " holds what it held before " + std::string(what) + ".");
    }
    sayLeftAside(lines, f, what);
    sayMadeAt(lines, f, what);
  }
  return lines;
}

std::vector<std::string> pcPlotFilesEnded(const std::vector<RbkPlotNote>& notes,
                                          const std::vector<RbkOutputUndone>& told) {
  Lines lines;
  for (const RbkPlotNote& note : notes) {
    if (note.foreign)
      lines.push_back("The file " + note.note + " is not a note of this program's plot files: it is left as it is.");
    if (note.another)
      lines.push_back("The note " + note.note + " of plot files left open is left as it is: it was written for " +
                      "another model file.");
    for (const RbkPlotLeft& f : note.files) {
      const std::string file = "The plot file " + f.file;
      const std::string isNotLeftOpen = std::string(f.unshown ? "cannot be shown to be" : "is not") +
                                        " the file that the last session left open.";
      if (f.ended) {
        lines.push_back(file + ", left open by the last session, is given its end.");
      } else if (f.error != 0) {
        lines.push_back(file + ", left open by the last session, could not be given its end:");
        lines.push_back(systemError(f.error) + " It is left without it.");
      } else if (f.changed) {
        lines.push_back(file + " is left as it is: it changed after the last session left it open.");
      } else if (f.unended) {
        lines.push_back(file + " is left without its end: it " + isNotLeftOpen);
      } else if (std::ranges::none_of(told, [&](const RbkOutputUndone& t) { return t.file == f.file; })) {
        lines.push_back(file + " is left as it is: it " + isNotLeftOpen);
      }
    }
  }
  return lines;
}

std::vector<std::string> pcFilesLeft(const std::string& model, const std::vector<RbkFileLeft>& files,
                                     const std::vector<std::string>& locks) {
  Lines lines;
  const std::string gone = " is no longer there (renamed or removed)";
  std::string said;
  for (const RbkFileLeft& f : files) {
    switch (f.kind) {
      case RbkFileLeft::Kind::Rollback:
        lines.push_back("The rollback file " + f.file + " is left as it is: its model file " + f.model + gone +
                        (f.headerCut ? "," : "."));
        if (f.headerCut) lines.push_back("and its header was cut short, so nothing was written under it.");
        sayOwner(lines, f, model, said);
        break;
      case RbkFileLeft::Kind::Note:
        if (f.unshown) {
          lines.push_back("The note " + f.file + " of plot files left open belongs to the model file " + f.model +
                          ", which" + gone + ":");
          lines.push_back("the model file " + model + " cannot be shown to be that file (its file system keeps no birth time).");
          for (std::string& line : pcGiveNameBack(model, f.model, "the note is read then."))
            lines.push_back(std::move(line));
        } else {
          lines.push_back("The note " + f.file + " of plot files left open is left as it is: its model file " + f.model +
                          gone + ".");
          sayOwner(lines, f, model, said);
        }
        break;
      case RbkFileLeft::Kind::NotANote:
        lines.push_back("The file " + f.file + " is not a note of this program's plot files: it is left as it is.");
        break;
      case RbkFileLeft::Kind::UnplacedNote:
        lines.push_back("The file " + f.file + ", a note of plot files that a session did not complete, is left as it is.");
        break;
    }
  }
  for (const std::string& lock : locks) {
    const std::string locked = lock.substr(0, lock.size() - uxLockPath("").size());
    lines.push_back("The lock file " + lock + " is left as it is: " + locked + gone + ", and no session holds it.");
  }
  return lines;
}

void pcOutputFilesClose() {
  const std::vector<PtWriteFailure> failed = ptCloseFiles();
  if (failed.empty()) return;
  for (const PtWriteFailure& f : failed) {
    MSGPUT("The print file " + f.file + " could not be closed:");
    MSGPUT(std::string(std::strerror(f.error)) + ": the print file is incomplete.");
  }
  MSGUSE(kMessageWarning);
  utxcom().writeFailed = true;
}

}  // namespace liskavor
