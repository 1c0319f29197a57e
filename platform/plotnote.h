// The note of the plot files a session holds open (layout LSKPLT02). It
// follows the guarded file of the rollback layer (platform/rollback.h),
// whose names it shares, and knows files by their identity
// (platform/fileid.h).
//
// A plot file stays open from drawing to drawing and gets its end (a
// PostScript trailer, the end of a metafile) only when it is closed. A
// session killed between two commands would leave it without that end, so
// the session keeps a note beside the guarded file, NAME-plot (beside the
// file a symbolic link NAME names, as its rollback file), of every plot
// file it holds open: the file by its identity (device, inode and birth
// time), its name (relative to the note's folder where it lies in it), its
// length after its last drawing, a checksum of its last bytes up to there,
// and the bytes its close would write then.
// Layout: "LSKPLT02", the guarded file's identity (device, inode, birth
// time: seconds, nanoseconds), the count of files, per file its numbers
// (device, inode, birth time, length, checksum, the lengths of its end and
// of its name) followed by its end and its name; a CRC-32 of all that. The
// note of "LSKPLT01" is the same without the guarded file's identity: it
// is read as ever.
//
// A note is never found empty or cut short: each one is written whole to
// a file of its own, forced to disk, and only then given the note's name
// (the first one never over a file there, a later one over the note this
// session placed), and the folder is forced to disk. The file is made
// without a name and named through /proc; where that cannot be done, it is
// made exclusively under a name of its own beside the note, NAME-plot.new-
// and the process and a number, which a kill may leave (the next open names
// it). A note is the program's only when this session placed it: a file of
// another's at its name is never written or removed, and while it is there
// the session notes no plot file (rbkNotePlots says why).
//
// A command that draws notes the file as it drew it while the note still
// holds the file as the command began: whether the next open finds the
// command kept or undone, the file is at one of the noted lengths. Between
// commands the note names the open file alone; a session that closes its
// plot files removes it once that close is on disk.
//
// A note belongs to the model it was written for, as a rollback file does:
// met beside another name in the model's folder, it is the note of the
// model opened when that model is the recorded file (a hard link, or a
// model renamed after the kill), and of the model at its own name while
// that one is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fileid.h"

namespace liskavor {

// A plot file the session holds open on FD, named PATH: LENGTH bytes long
// after its last drawing, its close would write END after them.
struct RbkOpenPlot {
  int fd = -1;
  std::string path;
  std::int64_t length = 0;
  std::string end;
  bool operator==(const RbkOpenPlot&) const = default;
};
// The note of plot files left open beside PATH.
std::string rbkPlotNotePath(const std::string& path);
// The note that this session keeps (empty while no file is guarded).
std::string rbkSessionPlotNote();
// The note beside the guarded file holds PLOTS from now on (none: it is
// removed), on disk when this returns 0; else the errno of the failure
// (EEXIST: the note's name holds a file that this session did not place),
// and the note is as before, or gone. Nothing is done while no file is
// guarded.
int rbkNotePlots(const std::vector<RbkOpenPlot>& plots);
// What the note holds now, and whether notes are kept (a file is guarded).
const std::vector<RbkOpenPlot>& rbkNotedPlots();
bool rbkNotesPlots();
// What the open did to a plot file that a note beside the model names.
struct RbkPlotLeft {
  std::string file;
  bool ended = false;    // given the end its close would have written
  // Left as it is: not shown to be the noted file (UNSHOWN: it may be,
  // but nothing shows it whole: the file system keeps no birth time), or
  // the noted file changed since (CHANGED). UNENDED: its bytes are the
  // noted file's without its end (a copy of it, say).
  bool left = false;
  bool unshown = false;
  bool changed = false;
  bool unended = false;
  int error = 0;  // the end could not be written (errno)
};
struct RbkPlotNote {
  std::string note;      // the note's name
  bool foreign = false;  // a file at that name that is no note of ours: left
  // PATH's own note, of another model than the one at PATH (no file is
  // at PATH, or the model renamed after its session was killed is in the
  // folder and another file was put at its name): left for that model,
  // its files not looked at.
  bool another = false;
  std::vector<RbkPlotLeft> files;
};
// Ends the plot files that the notes of the model PATH name, each only
// when it is the noted file and holds its noted bytes (or a part of its
// end after them: an ending interrupted): its end is completed and forced
// to disk. A file that already has its end is left and not told of; any
// other file at a noted name is left and told of. The notes are the one
// beside PATH (unless no file is at PATH, or it was written for another
// file of the folder than PATH's: left, ANOTHER) and one beside another
// name in PATH's folder
// that belongs to PATH's file: written for it (PATH is that model
// renamed, or another name of it), or, of the layout that records no
// model, beside the name of the rollback file APPLIED that the open
// applied to PATH. Each note met is then removed (a file at PATH's note's
// name that is no note of ours is left and told of). Called once the
// rollback file has been applied. The notes met, PATH's own first.
std::vector<RbkPlotNote> rbkEndPlots(const std::string& path, const std::string& applied = std::string());

// ---- For the rollback file's room -------------------------------------------

// The note at FILE, when it is a whole note of ours: true, with the model
// it was written for (none in the layout before, which records none).
bool rbkReadPlotNote(const std::string& file, FileId& model);
// What the name of a note made under a name of its own holds after its
// model's name: the note's suffix and the stem before the process.
std::string rbkUnplacedNoteStem();
// Forgets the note this session keeps without touching files (rbkReset).
void rbkPlotNoteReset();

}  // namespace liskavor
