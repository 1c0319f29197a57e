// The plot file of one command. Marked as a command begins (the open plot
// file and its length; the graphics package's record of failed writes
// cleared); a write of it that failed since then is the command's
// failure; a command refused or undone takes back what it drew.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/vorp.h"
#include "platform/plotnote.h"
#include "plot/plinor.h"

namespace liskavor {

struct PnWriteFailure {
  std::string file;  // empty: no write of a plot file failed
  int error = 0;     // errno
};
struct PnFileMark {
  bool active = false;
  std::string markName;  // empty: none was open
  int markHandle = 0;
  bool markRecordIo = false;
  std::int64_t markLength = 0;
  std::string openedName;  // empty: the command opened none
  int openedHandle = 0;
  bool openedRecordIo = false;
  bool openedMovedAside = false;  // an old file of the name became name + ".bak"
  // A plot file of earlier drawings that the command closed (it draws into
  // another) and whose end could not be written.
  PnWriteFailure closeFailure;
  // The view of the displays as the command began: the one selected, the
  // package's transformation of it (and whether one is set), each display's
  // own, the eye positions still to be applied. A serious graphics error
  // restarts the package, which loses its part, in the midst of a drawing
  // that may have changed the rest; the recovery puts them back.
  bool viewMarked = false;
  int selType = 0;
  int selIndex = 0;
  Mat4 ctm{};
  int trnSet = 0;
  std::array<std::array<Mat4, kPnMaxSlots>, 3> transforms{};
  std::array<bool, kPnEyeSlots> eyePending{};
  // The package with the open plot file's device, and its driver's record,
  // as the command began (a character-stream file only). A stop of the
  // package during the command holds that file open (held) instead of
  // closing it: the take-back cuts it back to its length here and goes on
  // in it with the package and the driver put back.
  int markDevice = 0;
  VorpSaved package;
  bool held = false;
  // The note of the plot files left open as the command began: it holds
  // them until the command is kept or taken back (rbkNotePlots).
  std::vector<RbkOpenPlot> note;
};
PnFileMark& pnfilemark();
void pnFileMarkReset();

void pnMarkPlotFile();
PnWriteFailure pnPlotWriteFailure();
// What a take-back did to the plot file.
struct PnTakenBack {
  std::string file;       // empty: the command drew into no plot file
  bool removed = false;   // the command's own new file: closed and removed
  bool restored = false;  // and the old file it had moved aside is back
  bool cutBack = false;   // a file of earlier drawings: cut back to them and
                          // closed (after a failed write, which released it)
  bool goesOn = false;    // a file of earlier drawings: cut back to them, and
                          // the next drawing goes on in it
  bool kept = false;      // a file of earlier drawings, still open, whose
                          // driver cannot be put back: it keeps the
                          // command's drawing
  int error = 0;          // the removal or the cut failed (errno)
};
// After a failed write the plot file is closed (its device released) and,
// when the command opened it, removed, the old file it had moved aside
// named back; a file of earlier drawings is cut back to its length at the
// mark, and stays open to go on from there when the package and its driver
// could be put back as they were (else it is closed). Without a failed
// write a file the command opened is closed and removed likewise, and a
// file of earlier drawings is cut back and goes on the same way; only when
// its driver cannot be put back does it keep the drawing (its device has
// counted it). The mark ends.
PnTakenBack pnTakeBackPlotFile();

// Whether a plot file is open (its close, which writes its end, is to
// come): the note of it stays until then.
bool pnPlotFileOpen();

}  // namespace liskavor
