// UTXLIB: the utility module.
//
// Two families of routines live here:
//  - record-I/O routines (upper-case UX names): texts are fixed-length
//    blank-padded fields (ftext.h), statuses are the last `int&` argument;
//  - interface routines (Ux names): texts are std::string, and "no value"
//    is an empty std::optional.
//
// It tells the program where and on what it runs (site idents, host facts,
// dates, ini files, paths, child programs), reaches files through numbered
// units of the record-oriented file facility, and is the single way to end
// the process (UXEXIT with its registered shutdown steps).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

// ---------------------------------------------------------------------------
// Ending the process
// ---------------------------------------------------------------------------

// Thrown by the test exit hook instead of ending the process.
struct ProcessExit {
  int code;
};

using ExitHook = std::function<void(int code)>;
using ShutdownStep = std::function<void()>;

// Registers a step that UXEXIT runs before the process ends (journal
// trailer, print and plot files, model database ...). Steps run in the
// order of registration, each once. Returns an id for removeShutdownStep.
int addShutdownStep(std::string name, ShutdownStep step);

// Drops a step that is no longer needed (its owner closed normally).
// Unknown ids are ignored.
void removeShutdownStep(int id);

// Names of the steps still registered, in the order they would run.
std::vector<std::string> shutdownStepNames();

// Replaces the real exit of UxExit. A hook that returns still lets the
// process end; tests install throwProcessExit. An empty hook restores the
// real exit.
void setExitHook(ExitHook hook);

// The test hook: throws ProcessExit{code}.
[[noreturn]] void throwProcessExit(int code);

// Runs the registered shutdown steps, closes every unit of the
// record-oriented file facility, then ends the process with CODE.
[[noreturn]] void UXEXIT(int code);

// The plain process exit (or the installed hook).
[[noreturn]] void UxExit(int code);

// Walkback report on the standard output unit.
void WALK();
// Clean-up hook before an abnormal stop.
void WINDUP();
// Clears the module's flag word.
void UXCLRF();
// Rows of the terminal screen: always 0 (unknown).
void UXTROW(int& n);

// ---------------------------------------------------------------------------
// Module state
// ---------------------------------------------------------------------------

struct UtxShutdownEntry {
  int id = 0;
  std::string name;
  ShutdownStep step;
};

// Host facts are gathered once; kNotGathered in hostNumber marks a fact not
// asked for yet (the optional texts are empty until gathered).
inline constexpr int kNotGathered = -9999;

struct UtxCommon {
  // Standard units.
  int stdInUnit = 5;
  int stdOutUnit = 6;
  // Flag word cleared by UXCLRF; nobody reads it.
  int flagWord = 0;

  // Site ident table: lines of 70 characters.
  std::vector<FixedText<70>> identTab;

  // Saved facts.
  bool instGathered = false;
  FixedText<50> instText;
  FixedText<50> instProc;
  FixedText<50> instOs;
  int instHost = kNotGathered;
  bool instUpper = false;
  int hostNumber = kNotGathered;
  std::optional<FixedText<80>> computerName;
  std::optional<FixedText<80>> processorText;
  std::optional<FixedText<80>> osText;
  std::optional<FixedText<20>> userName;

  // Children started without waiting, reaped as they end.
  std::vector<long> noWaitChildren;

  // Ending the process.
  std::vector<UtxShutdownEntry> shutdownSteps;
  int nextShutdownId = 1;
  bool exiting = false;
  // The code UXEXIT was given, for its steps (one that reports a failure).
  int exitCode = 0;
  // A file the session must leave whole (the model at its close, the
  // journal's closing lines) could not be written: the process then never
  // ends with success, whatever the road out.
  bool writeFailed = false;
  // Why the last open with status NEW or PRINT failed when an old file of
  // its name could not be moved aside to name + ".bak" (empty otherwise).
  std::string moveAsideFailure;
  // A start building files under names of their own notes the names in
  // the lock file of this name (empty: none noted), after what an earlier
  // holder left noted there; its own names by the name each is to take.
  std::string buildingNoteLock;
  std::string buildingNoteEarlier;
  std::vector<std::pair<std::string, std::string>> buildingNames;
  ExitHook exitHook;
};

UtxCommon& utxcom();
// Back to the state at process start (tests).
void utxReset();

// Fills the site ident table (a site file read at start-up, or a test).
// Lines are cut or padded to 70 characters.
void uxSetIdentLines(std::span<const std::string_view> lines);

// ---------------------------------------------------------------------------
// Installation, host and dates (record-I/O routines)
// ---------------------------------------------------------------------------

// Site ident lookup. VALUES holds the NMAX slots (NMAX is capped at
// values.size()).
void UXIDNT(std::string_view option, std::string_view key, std::span<const FText> values, int nmax,
            int& nfound);
void UXINST(FText inst, FText proc, FText ostext, int& hostno, bool& upper);
bool UXLCAS();
void UXCOMP(FText text);
void UXSYSI(FText text);
void UXHOST(int& n);
void UXOSVR(FText text);
void UXUSER(FText text);
void UXDATE(FText text);
void UXTIME(FText text);
void UXDTIM(FText text);
void UXDFMT(std::string_view source, FText target);

// Platform parts of the host facts: fill CHARS with up to COUNT characters
// (COUNT in: room, out: characters delivered).
void UXCCMP(FText chars, int& count);
void UXCSYS(FText chars, int& count);
void UXCOSV(FText chars, int& count);
void UXCUSR(FText chars, int& count);

// ---------------------------------------------------------------------------
// Ini files, paths and child programs (interface routines)
// ---------------------------------------------------------------------------

using OptText = std::optional<std::string_view>;

// Value of KEY in [SECTION] of the ini file FILE (a bare file name, looked
// up in the suite's ini directory: $ULVAR_INI_DIR when set, otherwise
// $HOME/.config/ulvar and then /etc/ulvar, the first that holds the file).
std::optional<std::string> UxIniGet(OptText section, OptText key, OptText file);
// The path UxIniGet reads FILE from (empty when no directory holds it).
std::optional<std::string> uxIniPath(std::string_view file);

std::optional<std::string> UxHomeDir();
std::optional<std::string> UxHomeBinDir();
int UxPathLastSep(OptText path);
int UxPathExtPos(OptText path);
std::optional<std::string> UxPathDir(OptText path);
std::optional<std::string> UxPathBase(OptText path);
bool UxAccess(OptText path, std::string_view modes);
std::optional<std::string> UxCurrentDir();
std::optional<std::string> UxFindProgram(bool useEnv, std::string_view name);
// What keeps a new file PATH from being made in its folder, as a sentence
// that names the folder as PATH gives it: "The folder F does not exist.",
// "F is not a folder.", "The folder F cannot be written." ("The current
// folder" for a name without one). Empty when the folder takes new files.
std::string uxFolderProblem(std::string_view path);

// Starts the executable PATH with ARGUMENT as its one argument (no argument
// when absent); neither is split or interpreted by a shell. Waiting: the child's exit code (128 + signal number when a signal
// ended it). Not waiting: the child's process id, and the child is reaped
// later. -1 when it could not be started; 0 for no path.
long UxSpawn(OptText path, OptText argument, bool noWait);
long UxSpawnProgram(std::string_view title, OptText path, OptText argument, int unused,
                    bool noWait);
// Reaps children started without waiting that have ended; returns how
// many are still running.
int uxReapChildren();

// ---------------------------------------------------------------------------
// The default printer and print jobs
// ---------------------------------------------------------------------------

// The default printer: `device` of [windows] in printer.ini (the ini
// directory as for UxIniGet), "device,driver,port".
struct UxPrinterEntry {
  std::string device;
  std::string driver;
  std::string port;
};
// The entry split at its commas: the device name runs to the first comma,
// the driver and the port each end at a comma or a blank. Empty when the
// entry is missing or any of the three is empty.
std::optional<UxPrinterEntry> uxDefaultPrinter();
// The folder of a device name "file:DIR" ("file:" in any case): jobs for
// it are written there as numbered files instead of being printed.
std::optional<std::string> uxPrintFolder(std::string_view device);
// Creates DIR/STEM-NNN.EXT exclusively with the first free number
// 001-999; the open descriptor, PATH its name. -1 when none is free or the
// folder cannot be written.
int uxCreateNumbered(std::string_view dir, std::string_view stem, std::string_view ext,
                     std::string& path);
// Hands FILE to the print spooler as `lp -d DEST -t TITLE FILE`, found on
// PATH and started with an argument vector (no shell), its output
// discarded. lp's exit code (128 + signal when a signal ended it), -1 when
// it could not be started.
int uxSubmitPrintJob(std::string_view dest, std::string_view title, std::string_view file);

int UxStartStatusList();
// The argument text for the status-list program from the PROGRAM and
// VERSION fields of the program's version record (empty: no argument).
std::optional<std::string> uxStatusListArgument(OptText program, OptText version);

// ---------------------------------------------------------------------------
// File units and files (record-I/O routines)
// ---------------------------------------------------------------------------

// Statuses of this module, beside the facility's numbers (platform/recio.h).
inline constexpr int kUxRenameMissing = 1;      // rename source missing
inline constexpr int kUxRenameTooLong = -2;     // a name too long to rename
inline constexpr int kUxPageEof = -3;           // end of file in a page read
inline constexpr int kUxBadPageOp = -999;       // page operation not "R" or "W"
inline constexpr int kUxNameTooLong = 43;       // FILE NAME SPECIFICATION ERROR
inline constexpr int kUxBadArgument = 48;       // INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY
inline constexpr int kUxBadStatus = 45;         // KEYWORD VALUE ERROR IN OPEN STATEMENT

// Longest file name UXOPEN composes.
inline constexpr std::size_t kUxFileNameLength = 255;

void UXUNIT(int opt, int& lin, int& lout);
// FILE := trimmed PREFIX + NAME + EXT. A name that does not fit FILE
// whole is refused: FILE stays blank and STATUS is kUxNameTooLong.
void UXCAT3(std::string_view prefix, std::string_view name, std::string_view ext, FText file,
            int& status);
// With status NEW or PRINT an old file of the name is moved aside to name
// + ".bak" first; when that move fails, nothing is opened and IOS is the
// move's reason (kIoAccessNotAllowed in a folder we may not write ...),
// told in words by utxcom().moveAsideFailure.
void UXOPEN(int lun, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view status, std::string_view form, int& ios);
// A data file named by the user (results of an analysis): opened like
// UXOPEN with status "READ", but only when it is a regular file; a FIFO, a
// device or a directory gives kIoNotRegularFile without waiting for it.
void uxOpenDataFile(int lun, std::string_view prefix, std::string_view name, std::string_view ext,
                    std::string_view form, int& ios);
void UXCLOS(int lun, int& ios);
void UXCLSE(int lun, int& ios);
void UXCLSD(int lun, int& ios);
// The same with a disposition "KEEP" or "DELETE" (any case); another text
// closes nothing and gives kUxBadStatus.
void UXCLSD(int lun, std::string_view disposition, int& ios);
void UXPGIO(std::string_view op, int lun, int irec, std::span<std::int32_t> buf, int nwords,
            int& ios);
void UXRENM(std::string_view oldName, std::string_view newName, int& ios);
void UXCREN(std::string_view oldName, std::string_view newName, int& ios);
void UXIOER(int ios, FText text);

int UXLENT(std::string_view text);
int UXNBLK(std::string_view text);
void UXUPCS(FText text);
void UXFLDI(FText text, int i1, int i2, int ival);
void UXPACK(std::span<std::int32_t> iwords, std::string_view text, int nwords);
void UXUNPK(FText text, std::span<const std::int32_t> iwords, int nwords);


// ---------------------------------------------------------------------------
// The process's own safety
// ---------------------------------------------------------------------------

// Makes descriptors 0, 1 and 2 valid before anything else is opened (a
// closed one is opened on /dev/null), so that no file the program opens
// later becomes its standard output and receives message text; a file-size
// limit is made an error return of the write instead of a silent death.
void uxSecureProcess();

enum class UxLockResult { Taken, Busy, Failed };

// An exclusive advisory lock on NAME for the rest of the process, held
// through the file NAME + ".lock" (created when missing, removed at a normal
// exit when it is the program's; a killed process leaves it unlocked). Busy when another process holds
// it. Taking the same name twice in one process is Taken.
UxLockResult uxLockName(const std::string& name);
// The lock file of NAME.
std::string uxLockPath(const std::string& name);
// Lets go of NAME's lock and removes its file when it is the program's
// (tests, and a name given up).
void uxUnlockName(const std::string& name);
// Whether the lock file of NAME, whose lock this process holds, was there
// before the lock was taken (left by a session that ended without
// removing it).
bool uxLockFound(const std::string& name);
// The lock file of NAME, whose lock this process holds, is left as it is
// from now on: neither written nor removed, as a file that is not the
// program's (it still serves as the lock). Whether it was the program's
// until then.
bool uxLockLeave(const std::string& name);
// The first line of every note kept in a lock file. A lock file holding
// anything else is no file of this program's: it still serves as the
// lock, but is neither written nor removed.
inline constexpr std::string_view kUxLockNoteHead = "Files of a start under names of their own:\n";
// A note that the holder of NAME's lock keeps in its lock file: a holder
// that is killed leaves it there for those that come after. TEXT, which
// begins with kUxLockNoteHead, replaces the note, on disk when this returns
// 0 (else an errno; EPERM: the lock is not held, or its file is not the
// program's).
int uxLockNote(const std::string& name, const std::string& text);
// The note in the lock file of NAME, which this process holds: what an
// earlier holder left there (empty: none, or the file is not the
// program's).
std::string uxLockNoteHeld(const std::string& name);
// The notes that holders left in the lock files in FOLDER (empty: the
// current folder; else ending in '/') that no process holds now, by the
// name each lock is for (FOLDER and the name, less ".lock").
std::vector<std::pair<std::string, std::string>> uxLockNotesLeft(const std::string& folder);
// Whether a session holds the lock of NAME (this process too).
bool uxNameInUse(const std::string& name);
// Whether the lock file of NAME is one that a session left: the
// program's (see uxLockName), held by no session.
bool uxLockLeftAt(const std::string& name);
// The lock files in the folder of NAME that a killed session left beside
// a name that no file holds now (its model renamed or removed): the
// program's (see uxLockName), held by no session. NAME's own is not
// among them.
std::vector<std::string> uxLocksLeft(const std::string& name);

// Forces what was written to descriptor FD onto the disk (fdatasync);
// 0, or the errno of the failure.
int uxSyncDescriptor(int fd);
// Makes a rename or a new entry in the directory holding PATH durable.
int uxSyncDirectoryOf(const std::string& path);

}  // namespace liskavor
