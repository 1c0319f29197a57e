// Devices and plot files: the devices the library has used, the plot file a
// hardcopy device writes into, the initial device options and the drawing
// area, and the workstation-window, plot-scale and escape options.
//
// One plot file collects the drawings as long as its full name (prefix,
// name and the extension of the device) stays the same. A file created anew
// keeps the file it replaces as name + ".bak", and a name that does not fit
// its field is refused before anything is renamed or opened: a cut name
// would write over some other file.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/messag.h"
#include "foundation/rtsup.h"
#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"
#include "graphics/drvstream.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"
#include "platform/plotnote.h"
#include "platform/rollback.h"
#include "plot/plinor.h"
#include "plot/pnfiles.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

PnFileMark gFileMark;  // reached through pnfilemark()

// A plot file of earlier drawings that a failed write closed without its
// end, cut back by the refused command to those drawings, and its length
// then. Moved aside at the next open of its name, it would go over the
// backup that holds the user's own older file: that open writes over it,
// when its name still reaches this very file (held, so that no file put
// there since can pass for it) and it is as long as it was left.
struct LetGoFile {
  std::string name;
  std::int64_t length = -1;
  RioHeldFile file;
};
LetGoFile gLetGo;

// The open plot file as a note holds it, as last worked out: its length
// after its drawings and the end its close would write then.
RbkOpenPlot gEnding;

// Copies of the descriptors of plot files that the note held as a command
// began and that the command closed (it went on in another file): the
// note holds them, not the descriptors closed, until it no longer holds
// those files, so that it reads the very files it means and no file opened
// since is taken for them by the number of its descriptor.
std::vector<int> gNotedClosed;

// The plot file whose note could not be written, said once (its name and
// descriptor; empty: none).
struct UnnotedFile {
  std::string name;
  int handle = -1;
};
UnnotedFile gUnnoted;

// How a device type writes its plot file.
enum class FileKind { None, Record, CStream, Printer };

struct PlotFileDevice {
  std::string_view extension;
  FileKind kind = FileKind::None;
  std::string_view form;  // record I/O only
};

int variantOf(int device) { return std::max(device / 100, 2); }

PlotFileDevice plotFileDevice(int device) {
  switch (device % 100) {
    case 13: return {".PLO", FileKind::Record, "UNFORMATTED"};
    case 35:
      if (variantOf(device) == 3) return {".CGM", FileKind::CStream, ""};
      if (variantOf(device) == 4) return {".CGMT", FileKind::Record, "FORMATTED"};
      return {".CGMC", FileKind::CStream, ""};
    case 90: return {".PS", FileKind::CStream, ""};
    case 93: return {".HPG2", FileKind::CStream, ""};
    case 9: return {".HP74", FileKind::CStream, ""};
    case 80: return {".HP70", FileKind::CStream, ""};
    case 87: return {".LN03", FileKind::CStream, ""};
    case kPnPrinterType: return {".WINP", FileKind::Printer, ""};
    default: return {};
  }
}

// The index in the remembered list of DEVICE, -1 when not remembered.
int rememberedIndex(int device) {
  const PnCommon& p = pncommon();
  for (int i = 0; i < p.deviceCount; ++i)
    if (p.devices[static_cast<std::size_t>(i)] == device) return i;
  return -1;
}

void openFailed(FileKind kind, std::string_view fullName) {
  MSGPUT(kind == FileKind::Record ? "Plinor error: Cannot open plot file (FORTRAN/IO):"
                                  : "Plinor error: Cannot open plot file (C/IO): ");
  MSGPUT(fullName);
}

// Why the plot file FULLNAME could not be opened, in words: a folder of
// its name, its folder, an old file that could not be moved aside, else
// the system's error of the open (ERROR).
std::string openFailureReason(const std::string& fullName, int error) {
  if (uxIsFolder(fullName)) return fullName + " is a folder.";
  if (std::string problem = uxFolderProblem(fullName); !problem.empty()) return problem;
  if (!utxcom().moveAsideFailure.empty()) return utxcom().moveAsideFailure;
  return error != 0 ? std::string(std::strerror(error)) + "." : std::string();
}

// Clears the record of the open plot file; its device is no longer open.
void clearOpenFile(int remembered) {
  PnCommon& p = pncommon();
  gEnding = RbkOpenPlot{};
  gUnnoted = UnnotedFile{};
  const int device = p.openDevice;
  p.openName.clear();
  p.openDevice = 0;
  p.openIsFile = false;
  p.openRecordIo = false;
  const int k = rememberedIndex(device);
  if (k >= 0) p.deviceInit[static_cast<std::size_t>(k)] = false;
  int status = 0;
  PNSDEV(remembered, status);
}

// Whether the name of the open plot file still reaches the file its
// handle writes (Same when no file is open).
RioNameReach openFileReach() {
  const PnCommon& p = pncommon();
  if (p.openName.empty() || !p.openIsFile) return RioNameReach::Same;
  const std::string name(p.openName.view());
  return p.openRecordIo ? rioUnitNameReaches(p.handle, name) : rioNameReaches(p.handle, name);
}

void closePlotFile(int& status, bool say = true);

// Whether PLOTS hold a file by the descriptor FD.
bool holdsDescriptor(const std::vector<RbkOpenPlot>& plots, int fd) {
  return std::any_of(plots.begin(), plots.end(), [&](const RbkOpenPlot& plot) { return plot.fd == fd; });
}

// Closes the descriptor FD of a plot file: where the note of the command's
// begin holds the file by it, it holds it by a copy from now on. 0, or -1
// with errno.
int closePlotDescriptor(int fd) {
  PnFileMark& m = gFileMark;
  if (holdsDescriptor(m.note, fd)) {
    if (const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); copy >= 0) {
      for (RbkOpenPlot& plot : m.note)
        if (plot.fd == fd) plot.fd = copy;
      gNotedClosed.push_back(copy);
    }
  }
  errno = 0;
  return SYSCLOSE(fd);
}

// The copies that neither the note nor the command's mark holds go.
void releaseNotedFiles() {
  std::erase_if(gNotedClosed, [&](int fd) {
    if (holdsDescriptor(rbkNotedPlots(), fd) || holdsDescriptor(gFileMark.note, fd)) return false;
    SYSCLOSE(fd);
    return true;
  });
}

// What a plot file removed or replaced while it was open is: lost with its
// drawings (at a close), or begun anew under its name (BEGUN).
void sayUnreached(const std::string& file, RioNameReach reach, bool begun) {
  MSGPUT("The plot file " + file + (reach == RioNameReach::Gone ? " was removed" : " was replaced") +
         " while it was open:");
  if (!begun)
    MSGPUT(reach == RioNameReach::Gone ? "its drawings are lost."
                                       : "its drawings are lost; what was put in its place is left as it is.");
  else if (reach == RioNameReach::Gone)
    MSGPUT("it is begun anew.");
  else
    MSGPUT("it is begun anew, and the file put in its place is " + file + ".bak.");
  MSGUSE(1);
}

void openPlotFile(int& status) {
  PnCommon& p = pncommon();
  const PlotFileDevice dev = plotFileDevice(p.device);
  const std::string full =
      std::string(ftTrimmed(p.plotPrefix)) + std::string(ftTrimmed(p.plotName)) + std::string(dev.extension);
  RioNameReach reach = RioNameReach::Same;
  if (!p.openName.empty() && full == p.openName) {
    reach = openFileReach();
    if (reach == RioNameReach::Same) {
      status = kPnFileDone;
      return;
    }
    // Drawing on would go where no name reaches: the file is let go (its
    // end written into it, unseen) and its name opened as a new plot file.
    int closing = 0;
    closePlotFile(closing, false);
  }
  const int failure = dev.kind == FileKind::Record ? kPnFileRecordOpen : kPnFileCOpen;
  if (dev.kind != FileKind::Printer && full.size() > kPnPlotNameLength) {
    openFailed(dev.kind, full);
    MSGPUT("The plot-file name is longer than 72 characters.");
    MSGUSE(2);
    status = failure;
    return;
  }
  if (!p.openName.empty()) {
    int closing = 0;
    PNOFIL("CLOSE", closing);
  }
  if (full == gLetGo.name) {
    if (gLetGo.file.reachedBy(full) && uxFileLength(full) == gLetGo.length && uxRemoveFile(full) == 0) {
      MSGPUT("The plot file " + full + ", left without its end by a failed write, is begun anew.");
      MSGUSE(1);
    }
    gLetGo = LetGoFile{};
  }
  // Opening a file moves an old one of the name aside: a command taken
  // back names it back. The command's transaction records that first, so
  // that an undo after a crash does so too.
  const bool replacing = dev.kind != FileKind::Printer && uxFileLength(full) >= 0;
  utxcom().moveAsideFailure.clear();
  // (A stream file is made with the mode its own open gives.)
  const unsigned mode = dev.kind == FileKind::CStream ? 0644 : 0666;
  if (const int error = dev.kind == FileKind::Printer ? 0 : rbkOutputBegins(full, RbkOutputKind::Plot, mode);
      error != 0) {
    openFailed(dev.kind, full);
    const std::string& taken = rbkOutputNamesTaken();
    MSGPUT(taken.empty() ? std::string(std::strerror(error)) + "." : taken);
    MSGUSE(2);
    status = failure;
    return;
  }
  if (dev.kind == FileKind::Record) {
    int ios = 0;
    UXOPEN(p.unit, ftTrimmed(p.plotPrefix), ftTrimmed(p.plotName), dev.extension, "NEW", dev.form, ios);
    if (ios != 0) {
      openFailed(dev.kind, full);
      MSGOPR(ios);
      if (const std::string reason = openFailureReason(full, 0); !reason.empty()) MSGPUT(reason);
      MSGUSE(2);
      status = kPnFileRecordOpen;
      return;
    }
    p.handle = p.unit;
  } else if (dev.kind == FileKind::CStream) {
    errno = 0;
    const int fd = NITTTY(p.device % 100, full);
    if (fd < 0) {
      const int error = errno;
      openFailed(dev.kind, full);
      MSGPUT("Error from VORP:NITTTY = $$$$$$$");
      MSGPTI(fd);
      if (const std::string reason = openFailureReason(full, error); !reason.empty()) MSGPUT(reason);
      MSGUSE(2);
      status = kPnFileCOpen;
      return;
    }
    p.handle = fd;
  }
  gEnding = RbkOpenPlot{};
  p.openName = full;
  p.openDevice = p.device;
  p.openIsFile = dev.kind != FileKind::Printer;
  p.openRecordIo = dev.kind == FileKind::Record;
  if (p.openIsFile)
    rbkOutputWatch(p.openRecordIo ? rioDescriptor(p.handle) : p.handle, full, RbkOutputKind::Plot);
  if (PnFileMark& m = pnfilemark(); m.active && p.openIsFile && m.openedName.empty()) {
    m.openedName = full;
    m.openedHandle = p.handle;
    m.openedRecordIo = p.openRecordIo;
    m.openedMovedAside = replacing;
  }
  if (reach != RioNameReach::Same) sayUnreached(full, reach, true);
  if (dev.kind == FileKind::Printer) {
    MSGPUT("Online printer connected");
  } else {
    MSGPUT("Opened plot file:");
    MSGAPT(1, full);
  }
  MSGUSE(0);
  status = kPnFileDone;
}

// The system's error of a write of the open plot file that failed (the
// graphics package keeps the first), 0 when none did.
int openFileWriteError() {
  const PnCommon& p = pncommon();
  const DrvWriteFailure& f = drvWriteFailure();
  return f.error != 0 && f.handle == p.handle && f.recordUnit == p.openRecordIo ? f.error : 0;
}

// SAY: the messages of a close; a close that takes back a refused
// command's file says what it did instead. A plot file whose end could
// not be written, or that could not be forced to disk or closed, is
// incomplete: the close says so, naming the file and the system's error,
// and fails.
void closePlotFile(int& status, bool say) {
  PnCommon& p = pncommon();
  status = kPnFileDone;
  if (p.openName.empty()) return;
  const RioNameReach reach = openFileReach();
  const int remembered = p.device;
  int st = 0;
  PNSDEV(p.openDevice, st);
  // Releasing the device writes the end of its file (a PostScript
  // trailer, for one).
  bool failed = false;
  if (PNWDEV("GETini", false)) {
    SELDEV(p.openDevice);
    RLSDEV(p.openDevice);
    failed = vorpStopped();
  }
  int error = p.openIsFile ? openFileWriteError() : 0;
  // The failed write is this file's: a file opened after it may get its
  // descriptor.
  if (error != 0) drvWriteFailureReset();
  int closeIos = 0;
  if (p.openIsFile && p.openRecordIo) {
    int ios = 0;
    rioSync(p.handle, ios);
    if (ios != 0 && error == 0) error = errno != 0 ? errno : EIO;
    UXCLOS(p.handle, closeIos);
  } else if (p.openIsFile) {
    if (const int synced = uxSyncDescriptor(p.handle); synced != 0 && error == 0) error = synced;
    if (closePlotDescriptor(p.handle) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  }
  failed = failed || error != 0 || closeIos != 0;
  if (PnFileMark& m = gFileMark; failed && say && m.active && m.closeFailure.file.empty())
    m.closeFailure = {std::string(p.openName.view()), error != 0 ? error : EIO};
  if (failed && say) {
    if (closeIos != 0) {
      MSGPUT("Plinor error: Cannot close plot file (FORTRAN/IO):");
      MSGPUT("FORTRAN plot file unit = $$$$$");
      MSGPTI(p.handle);
      MSGOPR(closeIos);
    } else {
      MSGPUT(p.openRecordIo ? "Plinor error: Cannot close plot file (FORTRAN/IO):"
                            : "Plinor error: Cannot close plot file (C/IO): ");
    }
    MSGPUT(p.openName);
    MSGPUT(error != 0 ? std::string(std::strerror(error)) + ": the plot file is incomplete."
                      : std::string("The plot file is incomplete."));
    MSGUSE(2);
  }
  if (failed) {
    clearOpenFile(remembered);
    status = kPnFileClose;
    return;
  }
  if (say && reach != RioNameReach::Same) {
    sayUnreached(std::string(p.openName.view()), reach, false);
  } else if (say && p.openIsFile) {
    MSGPUT("Closed plot file:");
    MSGAPT(1, p.openName);
    MSGUSE(0);
  } else if (say) {
    MSGPUT("Plot flushed to printer");
    MSGUSE(0);
  }
  clearOpenFile(remembered);
}

// The open plot file as a note of plot files left open holds it (false:
// none that a note can end: no file open, one written with record I/O, one
// whose name no longer reaches it, a drawing in progress, a driver whose
// record cannot be put back). Its end is what its close writes now: the
// device is released as the close releases it, with the writes of the file
// kept aside, and the package and the driver are put back as they were, so
// that the next drawing goes on as if nothing had been asked.
bool openPlotNote(RbkOpenPlot& plot) {
  const PnCommon& p = pncommon();
  if (p.openName.empty() || !p.openIsFile || p.openRecordIo || p.drawing != -1 ||
      openFileReach() != RioNameReach::Same)
    return false;
  const int k = rememberedIndex(p.openDevice);
  if (k < 0 || !p.deviceInit[static_cast<std::size_t>(k)]) return false;
  const std::string name(p.openName.view());
  const std::int64_t length = uxFileLength(name);
  if (length < 0) return false;
  if (gEnding.fd == p.handle && gEnding.path == name && gEnding.length == length) {
    plot = gEnding;
    return true;
  }
  const VorpSaved saved = vorpSaveDevice(p.openDevice % 100);
  if (!saved.valid) return false;
  RtsupCommon& r = rtsupcom();
  r.captureFd = p.handle;
  r.captured.clear();
  SELDEV(p.openDevice);
  RLSDEV(p.openDevice);
  r.captureFd = -1;
  const bool released = !vorpStopped();
  vorpRestoreDevice(saved);
  std::string end = std::exchange(r.captured, std::string());
  if (!released) return false;
  gEnding = {p.handle, name, length, std::move(end)};
  plot = gEnding;
  return true;
}

// A note of the open plot file that could not be written (ERROR, an errno;
// EEXIST: the note's name holds a file that the session did not write) is
// said once for each file opened: the drawing is not refused for it, but
// a kill would leave the file without its end.
void sayUnnoted(int error) {
  const PnCommon& p = pncommon();
  if (p.openName.empty() || !p.openIsFile || p.openRecordIo) return;
  const std::string name(p.openName.view());
  if (gUnnoted.name == name && gUnnoted.handle == p.handle) return;
  gUnnoted = {name, p.handle};
  MSGPUT("The plot file " + name + " cannot be noted in " + rbkSessionPlotNote() +
         ", which lets the next open end it:");
  MSGPUT(error == EEXIST ? std::string("a file at that name was not written by this session; it is left as it is.")
                         : std::string(std::strerror(error)) + ".");
  MSGPUT("If the session is killed before it closes the plot file, the file is left without its end.");
  MSGUSE(1);
}

// The note of the plot files left open holds PLOTS and the open plot file;
// UNNOTED instead while a file is open that cannot be noted as it is (a
// drawing left unfinished, say). A note that cannot be written leaves the
// file as a kill left it before notes were kept: the drawing is not
// refused for it, and the session says so.
void notePlotFiles(std::vector<RbkOpenPlot> plots, const std::vector<RbkOpenPlot>& unnoted) {
  if (!rbkNotesPlots()) return;
  RbkOpenPlot plot;
  if (openPlotNote(plot)) {
    if (std::find(plots.begin(), plots.end(), plot) == plots.end()) plots.push_back(plot);
  } else if (pnPlotFileOpen()) {
    plots = unnoted;
  }
  if (const int error = rbkNotePlots(plots); error != 0) sayUnnoted(error);
}

// The view of the displays as the command began.
void putBackView(const PnFileMark& m) {
  if (!m.viewMarked) return;
  PnCommon& p = pncommon();
  p.selType = m.selType;
  p.selIndex = m.selIndex;
  for (std::size_t t = 0; t < m.transforms.size(); ++t)
    for (std::size_t i = 0; i < m.transforms[t].size(); ++i) p.displays[t][i].transform = m.transforms[t][i];
  p.eyePending = m.eyePending;
  TRAN(m.ctm);
  vorpcom().trnSet = m.trnSet;
}

// The plot file of the drawings before the command, after a failed write
// or a stop of the package (which released its device and held the file
// open): cut back to its length as the command began, it stays the open
// plot file, and the package and its driver are put back as they were
// then, so that the next drawing goes on in it as if the command had not
// run. False when that cannot be done (the file is not the one marked, its
// name no longer reaches it, the package cannot be put back, the cut
// fails): the file is then as the command left it, and a held file is
// closed, as the stop left it. The package is known to go back before the
// file is cut, and the cut is the last step that can fail: a file cut for
// a package that then stayed out would be taken for one that holds the
// command's drawing.
bool goOnInMarkedFile(PnFileMark& m) {
  PnCommon& p = pncommon();
  const bool held = std::exchange(m.held, false);
  const bool open = !held && p.openName == m.markName && p.handle == m.markHandle && p.openIsFile &&
                    !p.openRecordIo && p.drawing == -1;
  if (!held && !open) return false;
  const int k = rememberedIndex(m.markDevice);
  if (k < 0 || (held && !p.openName.empty()) || rioNameReaches(m.markHandle, m.markName) != RioNameReach::Same ||
      !vorpDeviceRestorable(m.package) || uxCutDescriptor(m.markHandle, m.markLength) != 0) {
    if (held) closePlotDescriptor(m.markHandle);
    return false;
  }
  vorpRestoreDevice(m.package);
  p.openName = m.markName;
  p.openDevice = m.markDevice;
  p.openIsFile = true;
  p.openRecordIo = false;
  p.handle = m.markHandle;
  p.deviceInit[static_cast<std::size_t>(k)] = true;
  if (open) putBackView(m);
  return true;
}

}  // namespace

bool pnHasPlotFile(int type) { return plotFileDevice(type).kind != FileKind::None; }

std::string_view pnPlotExtension(int device) { return plotFileDevice(device).extension; }

bool pnHardcopyType(int type) {
  switch (type) {
    case 6: case 9: case 13: case 35: case 80: case 87: case 90: case 93: return true;
    default: return false;
  }
}

void pnForgetPlotFile() {
  PnCommon& p = pncommon();
  if (p.openName.empty() || p.openDevice != p.device) return;
  if (p.openIsFile && p.openRecordIo) {
    int ios = 0;
    UXCLOS(p.handle, ios);
  } else if (p.openIsFile) {
    closePlotDescriptor(p.handle);
  }
  p.openName.clear();
  p.openDevice = 0;
  p.openIsFile = false;
  p.openRecordIo = false;
}

void pnFlushPlotFile() {
  PnCommon& p = pncommon();
  if (p.openName.empty() || !p.openIsFile || p.openDevice != p.device) return;
  if (vorpcom().currentDevice > 0) DRVCTL(0, kCtlUpdate);
  if (p.openRecordIo) {
    int ios = 0;
    rioFlush(p.handle, ios);
  }
  // The drawing is noted with the file as the command began: a kill
  // leaves it at one of the two, whether the command is kept or undone.
  const std::vector<RbkOpenPlot> before = gFileMark.active ? gFileMark.note : std::vector<RbkOpenPlot>{};
  notePlotFiles(before, before);
}

namespace {

// What stopped the package, at the terminal: its report goes only to the
// package's report unit.
void sayStop() {
  std::array<int, 7> record{};
  if (!vorpTakeStop(record)) return;
  const std::string_view routine = ftTrimmed(vorpRoutineName(record[1]));
  MSGPUT("The graphics package stopped on error " + std::to_string(record[0]) + " in routine " +
         (routine.empty() ? std::to_string(record[1]) : std::string(routine)) + ":");
  if (const std::string text = vorpErrorText(record[0]); !text.empty()) MSGPUT(text);
  MSGPUT("The drawing is refused.");
  MSGUSE(2);
}

}  // namespace

bool pnRecoverReleasedDevices() {
  PnCommon& p = pncommon();
  bool initialised = false;
  for (int i = 0; i < p.deviceCount; ++i) initialised = initialised || p.deviceInit[static_cast<std::size_t>(i)];
  if (!initialised) return false;
  for (int slot : vorpdev().deviceSlot)
    if (slot != 0) return false;
  sayStop();
  if (PnFileMark& m = gFileMark; m.active && m.package.valid && p.openIsFile && !p.openRecordIo &&
                                 p.openName == m.markName && p.handle == m.markHandle) {
    // The file of the drawings before the command: the take-back goes on
    // in it.
    m.held = true;
  } else if (!p.openName.empty()) {
    if (p.openRecordIo) {
      int ios = 0;
      UXCLOS(p.handle, ios);
    } else if (p.openIsFile) {
      closePlotDescriptor(p.handle);
    }
  }
  p.openName.clear();
  p.openDevice = 0;
  p.openIsFile = false;
  p.openRecordIo = false;
  p.deviceInit.fill(false);
  p.drawing = -1;
  p.devViewport = p.area;
  // The package starts afresh at its next call, its settings back at their
  // defaults: the ones this library keeps in it are made again (the escape
  // character, clipping) and the view of the displays is put back as the
  // command began, or the drawings after this one would not be those of a
  // session that met no such error.
  char escape = p.escape;
  PNOESC("PUT", escape);
  CLICTL(1);
  putBackView(gFileMark);
  return true;
}

PnFileMark& pnfilemark() { return gFileMark; }
void pnFileMarkReset() {
  gFileMark = PnFileMark{};
  gLetGo = LetGoFile{};
  gEnding = RbkOpenPlot{};
  for (const int fd : gNotedClosed) SYSCLOSE(fd);
  gNotedClosed.clear();
  gUnnoted = UnnotedFile{};
}

void pnMarkPlotFile() {
  const PnCommon& p = pncommon();
  PnFileMark& m = gFileMark;
  // A stop of an earlier command was said with it, or belonged to no
  // drawing.
  std::array<int, 7> stop{};
  vorpTakeStop(stop);
  // A file held for a take-back that did not come is let go, as the stop
  // that released it left it.
  if (m.held) closePlotDescriptor(m.markHandle);
  m = PnFileMark{};
  // The commands before are kept or taken back: the note names the open
  // plot file alone (unless a transaction is still open, which a kill
  // would undo).
  if (!rbkActive()) notePlotFiles({}, rbkNotedPlots());
  m.note = rbkNotedPlots();
  releaseNotedFiles();
  m.active = true;
  drvWriteFailureReset();
  m.viewMarked = true;
  m.selType = p.selType;
  m.selIndex = p.selIndex;
  m.ctm = vorpcom().ctm;
  m.trnSet = vorpcom().trnSet;
  for (std::size_t t = 0; t < m.transforms.size(); ++t)
    for (std::size_t i = 0; i < m.transforms[t].size(); ++i) m.transforms[t][i] = p.displays[t][i].transform;
  m.eyePending = p.eyePending;
  if (p.openName.empty() || !p.openIsFile) return;
  // Each drawing is on disk when it ends (PNEDRW): between commands the
  // file's length is that of its drawings so far.
  const std::string name(p.openName.view());
  const std::int64_t length = uxFileLength(name);
  if (length < 0) return;
  m.markName = name;
  m.markHandle = p.handle;
  m.markRecordIo = p.openRecordIo;
  m.markLength = length;
  m.markDevice = p.openDevice;
  if (!p.openRecordIo) m.package = vorpSaveDevice(p.openDevice % 100);
}

PnWriteFailure pnPlotWriteFailure() {
  const PnCommon& p = pncommon();
  const PnFileMark& m = gFileMark;
  const DrvWriteFailure& f = drvWriteFailure();
  if (f.error == 0) return m.closeFailure;
  // The file whose descriptor (or unit) failed: the one open now, the one
  // the command opened, or the one open as it began.
  if (!p.openName.empty() && p.openIsFile && f.handle == p.handle && f.recordUnit == p.openRecordIo)
    return {std::string(p.openName.view()), f.error};
  if (!m.openedName.empty() && f.handle == m.openedHandle && f.recordUnit == m.openedRecordIo)
    return {m.openedName, f.error};
  if (!m.markName.empty() && f.handle == m.markHandle && f.recordUnit == m.markRecordIo)
    return {m.markName, f.error};
  return m.closeFailure;
}

namespace {

PnTakenBack takeBackPlotFile() {
  PnCommon& p = pncommon();
  PnFileMark& m = gFileMark;
  PnTakenBack done;
  if (!m.active) return done;
  const PnWriteFailure failure = pnPlotWriteFailure();
  drvWriteFailureReset();
  // A serious graphics error (a failed write among them) released every
  // device during the command; the record of them goes with it.
  pnRecoverReleasedDevices();
  m.active = false;
  const std::string& opened = m.openedName;
  const std::string& marked = m.markName;
  const std::string open(p.openName.view());
  const bool drawing = p.drawing != -1;
  const bool drawnInto = !marked.empty() && open == marked && uxFileLength(marked) > m.markLength;
  // The file of earlier drawings, let go by a stop, failed or drawn into:
  // back to those drawings, and on in it.
  const bool failedThere = !failure.file.empty() && failure.file == marked;
  if (m.package.valid && (m.held || failedThere || drawnInto) && goOnInMarkedFile(m)) {
    done.file = marked;
    done.goesOn = true;
    return done;
  }
  // The file the command wrote to: one it opened, or the one open as it
  // began that it drew into or failed to write.
  std::string file = opened;
  if (file.empty() && !marked.empty() && (!failure.file.empty() || drawnInto)) file = marked;
  if (file.empty()) return done;
  done.file = file;
  const bool ownFile = file == opened;
  // Still open: a new file of the command's is let go to be removed; a
  // file of earlier drawings whose write failed is let go to be cut back.
  if (open == file && !drawing && (ownFile || !failure.file.empty())) {
    int st = 0;
    closePlotFile(st, false);
  }
  if (p.openName.view() == file) {
    done.kept = true;
    return done;
  }
  if (ownFile) {
    // A special file of the name (a pipe, say) was opened as it is: it is
    // the user's, not the command's to remove.
    if (uxFileLength(file) < 0) return PnTakenBack{};
    done.error = uxRemoveFile(file);
    done.removed = done.error == 0;
    if (done.removed && m.openedMovedAside) {
      int ios = 0;
      UXRENM(file + ".bak", file, ios);
      done.restored = ios == 0;
    }
    return done;
  }
  done.error = uxCutFile(file, m.markLength);
  done.cutBack = done.error == 0;
  if (done.cutBack) gLetGo = {file, m.markLength, RioHeldFile::atPath(file)};
  return done;
}

}  // namespace

PnTakenBack pnTakeBackPlotFile() {
  const bool active = gFileMark.active;
  const PnTakenBack done = takeBackPlotFile();
  // The plot file is as the command began (or let go): so is the note.
  if (active) notePlotFiles({}, gFileMark.note);
  return done;
}

bool pnPlotFileOpen() { return !pncommon().openName.empty() && pncommon().openIsFile; }

void PNSDEV(int device, int& status) {
  PnCommon& p = pncommon();
  if (PNWCHK("Initialized", false, 1, "PNSDEV") || PNWCHK("Drawing", true, 1, "PNSDEV")) {
    status = -2;
    return;
  }
  status = 0;
  p.device = device;
  const int k = rememberedIndex(device);
  if (k >= 0) {
    if (p.deviceInit[static_cast<std::size_t>(k)]) SELDEV(device);
  } else {
    const int slot = std::min(p.deviceCount, kPnMaxDevices - 1);
    p.devices[static_cast<std::size_t>(slot)] = device;
    p.deviceInit[static_cast<std::size_t>(slot)] = false;
    p.deviceCount = slot + 1;
  }
  p.hardcopy = pnHardcopyType(device % 100);
}

bool PNWDEV(std::string_view option, bool value) {
  PnCommon& p = pncommon();
  const int k = rememberedIndex(p.device);
  const std::string_view o = ftTrimmed(option);
  if (o == "PUTini") {
    if (k >= 0) p.deviceInit[static_cast<std::size_t>(k)] = value;
    return value;
  }
  if (o == "GETini") return k >= 0 && p.deviceInit[static_cast<std::size_t>(k)];
  MSGPUT("Error in PNWDEV:");
  MSGPUT("Unknown option :");
  MSGAPT(1, option);
  MSGUSE(2);
  return false;
}

void PNOFIL(std::string_view option, int& status) {
  if (!pnHasPlotFile(pncommon().device % 100)) {
    status = kPnFileNone;
    return;
  }
  if (pnOptionIs(option, 'O')) {
    openPlotFile(status);
  } else if (pnOptionIs(option, 'C')) {
    closePlotFile(status);
  } else {
    MSGPUT("PNOFIL called with illegal OPTION:");
    MSGAPT(1, option);
    MSGUSE(2);
    status = kPnFileBadOption;
  }
}

void PNOWWS(std::string_view option, std::span<int, 4> window, int& status) {
  PnCommon& p = pncommon();
  if (pnOptionIs(option, 'G')) {
    std::copy(p.wsWindow.begin(), p.wsWindow.end(), window.begin());
    status = 0;
    return;
  }
  if (!pnOptionIs(option, 'P')) {
    pnUnimplemented("PNOWWS", option, 2);
    status = 0;
    return;
  }
  const int left = window[0], right = window[1], bottom = window[2], top = window[3];
  status = 0;
  if (left < 0 || left > 120) status = -1;
  if (right < 0 || right > 120) status = -2;
  if (bottom < 0 || bottom > 100) status = -3;
  if (top < 0 || top > 100) status = -4;
  if (right <= left) status = -5;
  if (top <= bottom) status = -6;
  if (status == 0) std::copy(window.begin(), window.end(), p.wsWindow.begin());
}

void PNOPSC(std::string_view option, int& scale) {
  PnCommon& p = pncommon();
  if (pnOptionIs(option, 'G')) {
    scale = p.plotScale;
  } else if (pnOptionIs(option, 'P')) {
    if (scale < 0 || scale > 5) {
      MSGPUT("PNOPSC called with illegal plot scale:");
      MSGAPI(1, scale);
      MSGUSE(2);
      return;
    }
    p.plotScale = scale == 0 ? kPnDefaultScale : scale;
  } else {
    pnUnimplemented("PNOPSC", option, 2);
  }
}

void PNOESC(std::string_view option, char& character) {
  PnCommon& p = pncommon();
  if (pnOptionIs(option, 'G')) {
    character = p.escape;
  } else if (pnOptionIs(option, 'P')) {
    p.escape = character;
    CESCAP(character);
  } else {
    pnUnimplemented("PNOESC", option, 2);
  }
}

void PNWDOP(int device, int capacity, std::span<int> options, int& count) {
  const PnCommon& p = pncommon();
  std::array<int, 10> o{};
  const auto& page = p.pageSize[static_cast<std::size_t>(std::min(p.plotScale, 4))];
  const int longSide = page[0];
  const int shortSide = page[1];
  const int handle = p.handle;
  count = 0;
  switch (device % 100) {
    case 13: o[0] = handle; count = 1; break;
    case 9:
    case 87: o[0] = handle; o[2] = 1; count = 3; break;
    case 35:
      o = {handle, 1, variantOf(device), 0, 0, longSide / 10, shortSide / 10, 1, 0, 0};
      count = 8;
      break;
    case kPnScreenType:
      o = {0, 0, p.wsWindow[0], p.wsWindow[1], p.wsWindow[2], p.wsWindow[3], 0, 1, 0, 15};
      count = 10;
      break;
    case 80: o = {handle, 0, 1, p.plotScale, 0, 0, 0, 0, 0, 0}; count = 4; break;
    case 90: o = {handle, 0, p.plotColour, 0, 0, longSide, shortSide, 0, 0, 0}; count = 7; break;
    case 93: o = {handle, 0, 0, 0, p.plotColour, longSide, shortSide, 0, 0, 0}; count = 8; break;
    default: break;
  }
  count = std::clamp(std::min(count, capacity), 0, static_cast<int>(options.size()));
  std::copy_n(o.begin(), count, options.begin());
}

void PNWDAR(int device, std::span<float, 4> area) {
  const PnCommon& p = pncommon();
  const int type = device % 100;
  if (type == kPnScreenType) {
    area[0] = 0.0f;
    area[1] = 1.0f;
    area[2] = 0.0f;
    area[3] = 1.0f;
    return;
  }
  std::array<float, 7> data{};
  DATDEV({}, 0, data, 7);
  float a = data[0];
  const float b = data[1];
  const float u = data[3];
  if (type == 13) a = std::min(a, 1.3f * b);
  if (pnHardcopyType(type) && u > 0.0f) {
    float t = 0.94f;
    float m = 0.03f;
    if (type == 13) {
      t = 1.0f;
      m = 0.0f;
    } else if (type == 93) {
      t = 0.86f;
      m = 0.0f;
    }
    const float page = static_cast<float>(p.pageSize[static_cast<std::size_t>(p.plotScale)][1]) / 1000.0f;
    const float g = (t - m) / 2.0f;
    area[0] = (a / 2.0f - g) * page / u;
    area[1] = (a / 2.0f + g) * page / u;
    area[2] = m * page / u;
    area[3] = t * page / u;
    return;
  }
  area[0] = a - 1.0f;
  area[1] = a;
  area[2] = b - 1.0f;
  area[3] = b;
}

}  // namespace liskavor
