#include "app/pcinit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/import/rsrifo.h"
#include "app/pcexit.h"
#include "app/pcoutfiles.h"
#include "app/rsbody.h"
#include "app/rslstk.h"
#include "app/rsparm.h"
#include "app/rsschema.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/radefs.h"
#include "database/rasess.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkerr.h"
#include "database/rkfile.h"
#include "database/rkid.h"
#include "database/rkpool.h"
#include "environment/moscat.h"
#include "environment/mosncv.h"
#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "foundation/utxlock.h"
#include "foundation/utxplace.h"
#include "plot/plinor.h"
#include "plot/pnfiles.h"
#include "foundation/version.h"
#include "interface_file/rif.h"
#include "ui/zbcbk.h"
#include "ui/zbrun.h"
#include "ui/zbstartup.h"
#include "graphics/grdvce.h"
#include "numerics/problib.h"
#include "ui/zbvalue.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"
#include "platform/recio.h"
#include "platform/plotnote.h"
#include "platform/rollback.h"

namespace liskavor {

namespace {

PcInitCom gInit;  // the session record, reached through pcinitcom()

constexpr int kMessageInfo = 0;
constexpr int kMessageWarning = 2;
constexpr int kMessageBoxed = 100;
constexpr int kMaxDirectories = 10;
// Frames of the RK COMMON block. Every directory of a model is open for the
// whole session and its control block (6 frames with this schema's tables)
// is never evicted, so the default 64 frames run out at the eighth body.
// Ten open directories take 60 frames; the other 68 are working pages, as
// many as the default block has in all.
constexpr int kRkCommonFrames = 128;
constexpr int kDirectoryTables = 96;
constexpr int kDirectoryFields = 288;
constexpr int kDataStructureVersion = 1;
constexpr int kStateNameLength = 12;
constexpr int kCommonDirectory = 1;
constexpr int kAcceptedNotClosed = -19;

std::string_view actionView(FText action) { return std::string_view(action.data(), action.size()); }

void message(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) MSGPUT(line);
  MSGUSE(kMessageInfo);
}

// Puts application states under the reserved name "SetAppState".
int setStates(std::initializer_list<std::string_view> states) {
  std::vector<std::string> names;
  for (std::string_view s : states) {
    names.emplace_back(s);
    names.back().resize(kStateNameLength, ' ');
  }
  std::vector<std::string_view> views(names.begin(), names.end());
  int stored = 0;
  int status = 0;
  XSPTVC("SetAppState", views, static_cast<int>(views.size()), stored, status);
  return status;
}

void fillSessionTexts(PcInitCom& s) {
  VERSION_0(s.program.span(), s.subtitle.span(), s.version.span(), s.implUpdate.span(), s.remark.span(),
            s.date.span());
}

// The write of the model (or of its rollback file) that failed in the open
// transaction, with its error: the refusal of the command names it.
void sayFailedWrite() {
  const RbkFailure failure = rbkFailure();
  if (failure.error == 0) return;
  MSGPUT("The write to " + failure.file + " failed: " + std::strerror(failure.error) + ".");
  MSGUSE(kMessageWarning);
}

// Brings the model file up to date on disk. A write that fails keeps its
// pages (dirty, or held for the file); the user is told at once, with the
// file and the error, not left to believe the work is safe.
bool writeOpenDirectories() {
  int status = 0;
  rkWriteOpenDirectories(status);
  if (status == 0) return true;
  // The file as it is open (a new model is built under a name of its own),
  // else by its name. Why it failed the database's own report has said, or
  // the write of the rollback file that failed says here.
  std::string file = rkUnitFileName(kPcDatabaseUnit);
  if (file == " ") file = pcinitcom().modelFile.str();
  MSGPUT("The model file " + file + " could not be brought up to date on disk.");
  MSGUSE(kMessageWarning);
  sayFailedWrite();
  return false;
}

// The data set the session works on is the one BODY NAME names, as the
// open of the model takes it; the model keeps that name, so after an undo
// it names the data set of the command's begin. A name that SUP does not
// hold leaves the directory as it is.
void enterNamedDataSet() {
  int remembered = 0;
  RSGETD(remembered);
  int status = 0;
  RSSETD(kCommonDirectory, status);
  FixedText<kRsBodyNameLength> name;
  RAGETC("BODY NAME", name.span());
  const int iarec = status == 0 ? rsSupRow(name.view()) : JNOADR;
  const int directory = iarec != JNOADR ? rsSupDirectory(iarec) : remembered;
  if (directory > 0) RSSETD(directory, status);
}

// After the undo, what the session holds of the model in memory (pages,
// directories) is read back from the restored file, so that the session
// goes on with the model as it was before the refused command, on the data
// set it was on then (the command may have left another directory
// current, or one that the undo took away). The caches of the layers
// above follow the database's epochs; the lists filled from the model are
// filled again. A failure to write met by the command is undone with it.
bool reloadModel() {
  if (!rkReloadDirectories(kPcDatabaseUnit)) return false;
  rbkUnseal();
  rkcom().ioFailure = 0;
  zbcbkcom().refillAfterRefusal = true;
  enterNamedDataSet();
  int directory = 0;
  RSGETD(directory);
  if (directory > 0) return true;
  int status = 0;
  RSSETD(kCommonDirectory, status);
  return status == 0;
}

// The directory current as the command began, current again: a refused
// command leaves the session where it was, whatever directory its own
// road made current.
void restoreCommandDirectory() {
  const int directory = pcinitcom().commandDirectory;
  int current = 0;
  RSGETD(current);
  if (directory <= 0 || directory == current) return;
  int status = 0;
  RSSETD(directory, status);
}

// Undoes the open transaction of the model file on disk (the old images
// back, the file cut to its length at the command's begin) and seals the
// file against the pages in memory. False, after saying why, when the file
// could not be set back now: the next open of the model then undoes or
// completes the command.
bool undoTransaction() {
  RbkReport report;
  const RbkRecovery undo = rbkUndo(report);
  if (undo == RbkRecovery::Failed) {
    message({"The command could not be undone now: it is undone when the model file is next opened.", report.detail});
    return false;
  }
  if (undo == RbkRecovery::Completed) {
    message({"The command could not be undone: the model file keeps it, and its journal line is written when the "
             "model file is next opened.",
             report.detail});
    return false;
  }
  return true;
}

// A session that cannot go on (its command could not be undone, or its
// model not read back) lets its files go without writing more: what the
// session holds in memory is no state to keep, and an undo that failed
// left the rollback file, for the next open, with the model and the
// journal as it describes them.
[[noreturn]] void sessionEnds() {
  message({"The session ends."});
  rkAbandonFiles();
  ZbJnlAbandon();
  RSEXIT(kPcExitFailed);
}

// A close of the model that failed (a full disk) leaves the file as its
// last commit made it, and the rollback file of the close, when one was
// written, for the next open, which undoes the close from it; without
// one nothing of the close reached the file. The user is told which write
// failed and what is left. False, for the caller.
bool closeFailed() {
  sayFailedWrite();
  const std::string& rollbackFile = rbkRollbackFile();
  struct stat info {};
  if (rbkActive() && !rollbackFile.empty() && ::stat(rollbackFile.c_str(), &info) == 0) {
    message({"The rollback file " + rollbackFile + " is left beside the model file:",
             "the next open of the model undoes its close from it; the model keeps",
             "every command that the journal holds."});
  } else {
    message({"The model file is not closed: it keeps every command that the journal",
             "holds, and its next open says that it was not closed."});
  }
  return false;
}

// A write of the model that failed (a full disk, a file-size limit, an I/O
// error), or a journal line that could not follow its command, leaves the
// file partly changed or holding a command the journal lacks: the command
// is undone on disk from the rollback file, and the file is sealed against
// the pages in memory, which still hold it. They are read back from the
// file: typed at a terminal, the user goes on (a command file the user ran
// stops there); refused input that nobody watches ends the session by
// itself, and so does the command file given at start, with exit 1, and
// its close then writes the model as the file holds it, not the pages of
// the undone command into a sealed file. An undo that fails itself leaves
// the rollback file, and the next open of the model undoes the command;
// the session cannot go on then.
void undoFailedCommand() {
  pcOutputFilesTakeBack();
  ZbLineWriteFailed();
  const bool undone = undoTransaction();
  if (undone) message({"The command was undone: the model file is as it was before it."});
  zbJnlTellLeftover("");
  if (!pcinitcom().sessionOpen) return;
  if (!undone || !reloadModel()) sessionEnds();
  if (!zblinecom().terminal) return;
  ZbLineCommandRefused();
}

// A command's routine begins on a model file that holds everything done
// before it: what earlier commands that are not journalled (a DISPLAY, say)
// left in the open transaction is committed first, so that a refusal takes
// back this command alone. A journal that failed keeps its transaction for
// the undo that its failure asks for. False when the commit failed: that
// is undone, and the command is refused before it runs.
bool commitBeforeCommand() {
  pcOutputFilesMark();
  if (pcinitcom().sessionOpen) RSGETD(pcinitcom().commandDirectory);
  if (!pcinitcom().sessionOpen || !rbkActive() || rbkCommitPending() || zbjnlcom().failed) return true;
  if (writeOpenDirectories() && rbkCommitQuiet(false) == 0) {
    zbJnlTellLeftover("The model file is up to date.");
    return true;
  }
  message({"The model file was not brought up to date: the command is refused."});
  undoFailedCommand();
  return false;
}

// A command routine that refused after it had changed the model (a FILE
// READ refused midway) leaves those changes in the
// pages in memory and perhaps in the model file: they are undone as the
// recovery at open undoes an interrupted command, every page back and the
// file cut to its length at the command's begin, so that the file holds no
// trace of the command and a later one does not grow it further; the
// session's model is then read back from the file. A refusal that changed
// nothing costs nothing. Either way the session is back on the directory
// it had as the command began. What follows the refusal is the input's
// matter: at a terminal the user goes on, other input ends the session,
// saying that a write failed when one did (a FILE READ that wrote pages as
// it converted, say), not blaming the input.
void undoRefusedCommand() {
  pcOutputFilesTakeBack();
  const std::string undoneLine = std::exchange(pcinitcom().undoneLine, std::string());
  if (!pcinitcom().sessionOpen) return;
  if (rkWriteFailed()) ZbLineWriteFailed();
  sayFailedWrite();
  const bool inFile = rbkActive();
  if ((!inFile && !rkOpenDirectoriesChanged()) || ((!inFile || undoTransaction()) && reloadModel())) {
    restoreCommandDirectory();
    if (!undoneLine.empty()) message({undoneLine});
    zbJnlTellLeftover("");
    return;
  }
  sessionEnds();
}

// A command whose result cannot be saved is refused: it is not journalled,
// and input that is not typed at a terminal ends with a failure. (A message
// log that could not be written refuses nothing: it is a copy of the
// screen, which has shown every message.)
bool writeAfterCommand() {
  // A print or plot file that could not be written: the command is
  // refused, and taken back as one that refused itself.
  if (pcOutputFilesFailed()) {
    undoRefusedCommand();
    return false;
  }
  if (!writeOpenDirectories()) {
    message({"The model file was not brought up to date: the command is refused."});
    undoFailedCommand();
    return false;
  }
  // A journal that keeps a part of a line it could not take back takes no
  // more lines, so a command that changed the model would be undone by the
  // next open: it is refused now, as the session can still say so.
  if (zbjnlcom().file != nullptr && zbjnlcom().failed && rbkActive()) {
    message({"The journal file cannot be written: the command is refused."});
    undoFailedCommand();
    return false;
  }
  // A session without a journal commits here; one with a journal commits
  // as it writes the command's line.
  if (zbjnlcom().file == nullptr) {
    if (rbkCommitQuiet(false) != 0) {
      message({"The model file was not brought up to date: the command is refused."});
      undoFailedCommand();
      return false;
    }
    zbJnlTellLeftover("The command is done.");
  }
  return true;
}

// A model file that the start refused (one that is damaged, say) is left as
// the start found it: what the start had written of it is undone, and its
// directories and file are let go without writing more, so that its close
// adds nothing either.
[[noreturn]] void abandonStart() {
  RbkReport report;
  if (rbkUndo(report) == RbkRecovery::Failed) message({report.detail});
  zbJnlTellLeftover("");
  zbJnlTakeBackStart();
  rkAbandonFiles();
  RSEXIT(kPcExitFailed);
}

// The failure road of the accept action: the step and its status are
// reported and the program ends. A write that failed (of the model file,
// or of a scratch file of the interface-file toolkit: a full disk, a
// file-size limit) is no fault of the program: its file and the system's
// reason are named instead of the advice to call for help.
[[noreturn]] void startFailed(int status) {
  const bool modelWriteFailed = status == -12 || status == -14 || status == -15 || rkWriteFailed();
  MSGPUT("An error occured during initialization");
  MSGPUT("S/R PCINIT, Call to $$$$$$, Status = $$$$$");
  MSGPTS(pcinitcom().step.view());
  MSGPTI(status);
  bool scratchWriteFailed = false;
  const std::vector<std::string> scratch = rsTransferFailureLines(scratchWriteFailed);
  for (const std::string& line : scratch) MSGPUT(line);
  if (!modelWriteFailed && !scratchWriteFailed) MSGPUT("Please contact your ULVAR representative");
  MSGUSE(kMessageInfo);
  abandonStart();
}

// A model whose records do not agree with each other, met as the start
// reads it (WHAT is the first thing found wrong), is refused and left as
// it was. A command of a session that ended in a crash is half in it,
// perhaps: then its rollback file lies beside the name that session used,
// and only an open by that name finds it.
[[noreturn]] void refuseInconsistent(const std::string& modelFile, const std::string& what) {
  MSGPUT("The model file " + modelFile + " cannot be opened:");
  MSGPUT("its records do not agree with each other (" + what + ").");
  struct stat info {};
  if (::stat(modelFile.c_str(), &info) == 0 && info.st_nlink > 1)
    MSGPUT("It has other names: after a crash, open it by the name it was used under.");
  MSGPUT("The model file has not been changed.");
  MSGUSE(kMessageInfo);
  abandonStart();
}

// The journal is opened before the session says it is: a journal that
// cannot be opened (one that is a FIFO or a directory, say) ends the start,
// which leaves the model as it found it. Until the start is complete the
// journal can be taken back: a new one takes its name with the model.
void openJournal() {
  zbJnlHoldStart();
  if (ZbLineJnlOpen() == 0) abandonStart();
}

// A name is never cut to its field: that would open some other file.
[[noreturn]] void tooLong(std::string_view what, std::size_t limit) {
  MSGPUT("The " + std::string(what) + " is longer than " + std::to_string(limit) + " characters.");
  MSGUSE(kMessageInfo);
  RSEXIT(kPcExitFailed);
}

// Without a name the model would be the hidden file ".MOD" beside a
// hidden journal ".JNL": the start is refused before it writes anything,
// and the start-up dialog stays for the name to be typed.
bool modelNameMissing() {
  PcInitCom& s = pcinitcom();
  int status = 0;
  XSGTXT("Model", s.model.span(), status);
  if (status != kXsNoEntry && (status != 0 || !s.model.trimmed().empty())) return false;
  MSGPUT("The model name is missing: type the name of the model file.");
  // In a box of its own: the start-up dialog holds the eye, not the
  // message area behind it.
  MSGUSE(kMessageBoxed + kMessageWarning);
  return true;
}

// The model file that the start-up items name (empty: they name none
// that can be made; the start itself says why).
std::string typedModelFile() {
  int status = 0;
  FixedText<80> prefix;
  FixedText<32> model;
  XSGTXT("Prefix", prefix.span(), status);
  if (status < 0 || status == kXsTextCut) return std::string();
  if (status > 0) prefix = " ";
  XSGTXT("Model", model.span(), status);
  if (status != 0) return std::string();
  FixedText<116> file;
  UXCAT3(prefix.view(), model.view(), pcinitcom().extension.view(), file.span(), status);
  return status != 0 ? std::string() : std::string(file.trimmed());
}

// What a session of the model that was at MODELFILE's name left beside
// it, while no file is at that name (the model renamed or removed since):
// its rollback file and its note of plot files (a model renamed keeps its
// undo and its plot files' ends there), with its lock file when LOCK. No
// start at the name takes them: it names them, and what the user can do.
// Empty: none is there.
std::vector<std::string> leftByAnotherModel(const std::string& modelFile, bool lock) {
  std::vector<RbkFileLeft> files = rbkFilesLeftAt(modelFile);
  if (files.empty()) return {};
  // The model renamed, shown to be the one they were written for, is
  // named in the advice itself.
  std::string renamed;
  for (RbkFileLeft& f : files) {
    if (f.owner.empty() || f.ownerUnshown) continue;
    if (renamed.empty()) renamed = f.owner;
    if (f.owner == renamed) f.owner.clear();
  }
  std::vector<std::string> lines =
      pcFilesLeft(modelFile, files, lock ? std::vector<std::string>{uxLockPath(modelFile)} : std::vector<std::string>{});
  if (!renamed.empty()) {
    lines.push_back("They belong to the model file now at " + renamed + " (renamed):");
    lines.push_back("open it by its new name first: what its last session left undone is put");
    lines.push_back("right there.");
    return lines;
  }
  lines.push_back("They belong to the model last used under that name. If it was renamed,");
  lines.push_back("open it by its new name first: what its last session left undone is put");
  lines.push_back("right there. Otherwise move them away.");
  return lines;
}

// A start that was killed while it built a new model leaves the model and
// its journal under names of their own, which its note in the model's
// lock file tells from other files: each start in that folder names those
// still there, so that the user can keep what they hold or remove them.
// They are never removed for the user.
void sayBuildingsLeft() {
  const std::string modelFile = typedModelFile();
  if (modelFile.empty()) return;
  const std::vector<UxBuildingsLeft> left = uxBuildingsLeft(modelFile);
  for (const UxBuildingsLeft& start : left) {
    const bool one = start.files.size() == 1;
    MSGPUT("A start of model file " + start.name + " that did not complete made " + (one ? "this file:" : "these files:"));
    for (const std::string& file : start.files) MSGPUT("  " + file);
    MSGPUT(one ? "It is left there." : "They are left there.");
  }
  if (!left.empty()) MSGUSE(kMessageInfo);
}

// An Old start names a model to open. When there is no such file (a new
// user's first start offers the default name with status Old), that is
// said in the user's words before the start writes or starts anything, and
// the start-up dialog stays for another name or for status New. A name
// that cannot be made, a folder that is not there and a rollback file left
// for the name are for the start itself to report.
bool oldModelMissing() {
  PcInitCom& s = pcinitcom();
  int status = 0;
  FixedText<16> label;
  XSGALT("Status", label.span(), status);
  if (status != 0 || label.view().substr(0, s.status.size()) != "Old") return false;
  const std::string modelFile = typedModelFile();
  if (modelFile.empty()) return false;
  struct stat info {};
  if (::stat(modelFile.c_str(), &info) == 0 || errno != ENOENT) return false;
  if (!uxFolderProblem(modelFile).empty()) return false;
  MSGPUT("Model file " + modelFile + " does not exist.");
  const std::vector<std::string> left = leftByAnotherModel(modelFile, uxLockLeftAt(modelFile));
  for (const std::string& line : left) MSGPUT(line);
  MSGPUT(left.empty() ? "Give the name of an existing model, or status New to create it."
                      : "Give the name of an existing model.");
  MSGUSE(kMessageBoxed + kMessageWarning);
  return true;
}

// A start at a name where no model file is meets there, besides the lock
// it takes, what a session of the model that was there left: such files
// are never taken. Its rollback file or note refuses the start, which
// would need their names (a new model's first command writes its own
// rollback file there), before anything is changed; the lock file that
// session left is the start's lock, but is neither written nor removed.
// A lock file that a start at the name left when killed while it built
// (noting its files) is the name's own. Called with the name's lock held.
void leaveFilesOfAnotherModel(const std::string& modelFile, bool isNew) {
  struct stat info {};
  if (::stat(modelFile.c_str(), &info) == 0 || errno != ENOENT) return;
  const bool found = uxLockFound(modelFile);
  const std::vector<std::string> left = leftByAnotherModel(modelFile, found);
  if (left.empty()) {
    if (!found || uxLockNoteHeld(modelFile).starts_with(kUxLockNoteHead) || !uxLockLeave(modelFile)) return;
    message({"The lock file " + uxLockPath(modelFile) + ", which an earlier session left,",
             "is this session's lock; it is left as it is.", " "});
    return;
  }
  if (found) uxLockLeave(modelFile);
  MSGPUT("Model file " + modelFile + (isNew ? " cannot be created" : " cannot be opened") +
         ": files of another model are at its names.");
  for (const std::string& line : left) MSGPUT(line);
  MSGPUT("No file has been changed.");
  MSGUSE(kMessageInfo);
  RSEXIT(kPcExitFailed);
}

// One session writes a model at a time: a second one, whether it opens
// the file or would create it anew, is turned away before it touches it.
// The lock's file lies beside the model, so a folder that is missing or
// that this user may not write is the usual reason it cannot be taken.
void lockModel(const std::string& modelFile, bool isNew) {
  const UxLockResult lock = uxLockName(modelFile);
  if (lock == UxLockResult::Taken) return;
  const std::string folder = lock == UxLockResult::Failed ? uxFolderProblem(modelFile) : std::string();
  if (lock == UxLockResult::Busy) {
    MSGPUT("Model file " + modelFile + " is in use by another session.");
  } else if (folder.empty()) {
    MSGPUT("Model file " + modelFile + " cannot be locked for this session.");
  } else {
    MSGPUT("Model file " + modelFile + (isNew ? " cannot be created:" : " cannot be opened:"));
    MSGPUT(folder);
    // Why a model that is there needs a folder it may write.
    struct stat info {};
    if (!isNew && ::stat(modelFile.c_str(), &info) == 0)
      MSGPUT("A session writes its lock, rollback and journal files beside the model.");
  }
  MSGUSE(kMessageInfo);
  RSEXIT(kPcExitFailed);
}

// The name's lock does not see another name of the same file (a symbolic
// or hard link): the file itself is locked too, on its inode. A file that
// cannot be opened for it is left to the open, which says why.
void lockModelInode(const std::string& file, const std::string& shown) {
  struct stat existing {};
  if (::stat(file.c_str(), &existing) != 0) return;
  if (uxLockFile(file) != UxLockResult::Busy) return;
  MSGPUT("Model file " + shown + " is in use by another session.");
  MSGUSE(kMessageInfo);
  RSEXIT(kPcExitFailed);
}

// A session killed while it used the model leaves its traces beside the
// name it used: the rollback file of a command it left half done, its
// journal's last part opened and never closed, its lock file. The model
// file does not record that name. Opened through another name (a hard
// link in another folder) and written there, a model left half done would
// no longer fit the rollback file that waits beside the first name, and
// the command could never be undone: a model that was not closed, has
// more than one name and has no such trace beside this one is refused
// before anything is written. With one name left it opens as any model
// does, so no model is shut out for good.
void refuseUntracedName(const std::string& modelFile) {
  struct stat info {};
  if (::stat(modelFile.c_str(), &info) != 0 || info.st_nlink < 2 || !rkFileLeftOpen(modelFile)) return;
  if (rbkWaitsFor(modelFile) || zbJnlLeftOpen(pcinitJournalOf(modelFile))) return;
  if (::lstat(uxLockPath(modelFile).c_str(), &info) == 0) return;
  MSGPUT("The model file " + modelFile + " is not opened by this name:");
  MSGPUT("its last session did not close it, the file has other names, and");
  MSGPUT("that session left nothing beside this one (a rollback file, its");
  MSGPUT("journal left open, its lock file).");
  MSGPUT("Open it by the name it was used under: there a command left half");
  MSGPUT("done is completed or undone.");
  MSGPUT("If no name of it has a rollback file beside it, remove its other");
  MSGPUT("names (links) and open it again.");
  MSGPUT("The model file has not been changed.");
  MSGUSE(kMessageInfo);
  RSEXIT(kPcExitFailed);
}

// What the undo of a rollback file's transaction brought back (CHANGED:
// whether it changed anything back, else only that it was not completed),
// in the words of what the transaction was.
std::string undoneText(RbkKind kind, const std::string& modelFile, bool changed) {
  switch (kind) {
    case RbkKind::Start:
      return "The start of the last session on model file " + modelFile + " was not completed" +
             (changed ? ": it has been undone." : ".");
    case RbkKind::Close:
      return "The close of model file " + modelFile + " by the last session was not completed" +
             (changed ? ": it has been undone, the commands of that session are kept." : ".");
    case RbkKind::Command: break;
  }
  return "The last command on model file " + modelFile + " was not completed" + (changed ? ": it has been undone." : ".");
}

// Why a rollback file is not applied, and what it has to do with the model
// file; the open is refused and no file is changed.
std::vector<std::string> refusalLines(const RbkReport& report, const std::string& modelFile,
                                      const std::string& rollbackFile) {
  const std::string detail = report.detail.empty() ? " " : report.detail;
  switch (report.refusal) {
    case RbkRefusal::Foreign: {
      std::vector<std::string> lines{
          "The rollback file " + rollbackFile + " was not written for the model file " + modelFile + ":", detail};
      // Deleting it would cost the model it was written for its undo:
      // the way on keeps both.
      if (report.owner.empty()) {
        lines.push_back("It belongs to the model last used under that name, and no file of this folder");
        lines.push_back("is shown to be that model. Its undo is here: if that model was moved elsewhere,");
        lines.push_back("put it back in this folder under a name of its own and open it first. Move the");
        lines.push_back("rollback file away only when that model is not kept.");
      } else if (!report.unshown) {
        lines.push_back("It was written for the model file now at " + report.owner + " (renamed).");
        lines.push_back("Open " + report.owner + " first: the rollback file is applied there, and this start");
        lines.push_back("then goes through.");
      } else {
        lines.push_back("It was written for the model file now at " + report.owner + ", perhaps (renamed):");
        lines.push_back(report.owner + " has the device and inode of that file, and nothing else tells" +
                        " (its file system keeps no birth time).");
        for (std::string& line : pcGiveNameBack(report.owner, modelFile, "the rollback file is applied then."))
          lines.push_back(std::move(line));
      }
      return lines;
    }
    case RbkRefusal::Changed:
      return {"The rollback file " + rollbackFile + " was not written for the model file " + modelFile +
                  " as it is now:",
              detail,
              "The model file changed after the rollback file was written (through another name, perhaps)."};
    case RbkRefusal::Damaged: return {"The rollback file " + rollbackFile + " is damaged:", detail};
    case RbkRefusal::Older:
      return {"The rollback file " + rollbackFile + " was written by an earlier version of the program:", detail};
    case RbkRefusal::Elsewhere: {
      // Where the model opened has the recorded device and inode, a file
      // at the recorded name is another one.
      std::vector<std::string> lines{
          report.ownerGone ? "The rollback file " + rollbackFile + " belongs to the model file " + report.owner +
                                 ", which is no longer there (renamed or removed):"
          : report.unshown ? "The rollback file " + rollbackFile + " belongs to the model file used under the name " +
                                 report.owner + ", which another file holds now:"
                           : "The rollback file " + rollbackFile + " belongs to the model file " + report.owner + ":"};
      if (report.unshown) {
        lines.push_back("the model file " + modelFile +
                        " cannot be shown to be that file (its file system keeps no birth time).");
        for (std::string& line : pcGiveNameBack(modelFile, report.owner, "the rollback file is applied then."))
          lines.push_back(std::move(line));
        return lines;
      }
      lines.push_back("the model file " + modelFile + " is another file with the same content.");
      if (!report.recordedAt.empty())
        lines.push_back("That file is now at " + report.recordedAt + " (renamed): open it first, and the rollback file" +
                        " is applied there.");
      return lines;
    }
    case RbkRefusal::Journal:
      return {"The rollback file " + rollbackFile + " must repair the journal file " + report.journalPath + ":",
              "it cannot be written: " + report.detail};
    case RbkRefusal::Gone: {
      RbkFileLeft left{RbkFileLeft::Kind::Rollback, rollbackFile, report.owner};
      left.headerCut = report.headerCut;
      return pcFilesLeft(modelFile, {left}, {});
    }
    case RbkRefusal::Renamed:
      if (report.unshown) {
        std::vector<std::string> lines{
            "The rollback file " + rollbackFile + " was written for the model file now at " + report.owner +
                " (renamed, perhaps):",
            report.owner + " has the device and inode of that file, and " + modelFile +
                " is another file (its file system keeps no birth time)."};
        for (std::string& line : pcGiveNameBack(report.owner, modelFile, "the rollback file is applied then."))
          lines.push_back(std::move(line));
        return lines;
      }
      return {"The rollback file " + rollbackFile + " was written for the model file now at " + report.owner +
                  " (renamed, perhaps):",
              "the model file " + modelFile + " is another file with the same content.",
              "Open " + report.owner + " first: the rollback file is applied there."};
    case RbkRefusal::Unknown:
    case RbkRefusal::None: break;
  }
  return {"The file " + rollbackFile + " is not a rollback file of this program:", detail};
}

// What a killed session left beside a name whose model is no longer there
// (renamed or removed: its lock, its rollback file, its note of plot
// files) and a note that a killed session did not complete, in the words
// of the open of MODELFILE; the rollback file REFUSED, which the open
// names on its own, aside. None of them can be shown to be the
// program's: they are named at every open in the folder, never removed
// for the user. A name that a session holds is in use.
std::vector<std::string> filesLeftLines(const std::string& modelFile, const std::string& refused = std::string()) {
  std::vector<RbkFileLeft> files = rbkFilesLeft(modelFile, uxNameInUse);
  std::erase_if(files, [&](const RbkFileLeft& f) { return f.file == refused; });
  return pcFilesLeft(modelFile, files, uxLocksLeft(modelFile));
}

// A rollback file beside the model is the trace of a session that ended
// inside a command (or its start or close): that is completed or undone
// before the model is looked at, so that the open finds a whole file. The
// user is told what was completed, and what was undone when anything was;
// a rollback file that cannot be applied to this model, or a journal that
// it must repair and cannot, stops the open before any file is touched.
// Returns what it did: the rollback file it applied (when it applied one)
// and the print and plot files it told of.
struct Recovered {
  std::string rollbackFile;
  std::vector<RbkOutputUndone> told;
};

Recovered recoverModel(const std::string& modelFile) {
  RbkReport report;
  const RbkRecovery recovery = rbkRecover(modelFile, pcinitJournalOf, report);
  const std::string& rollbackFile = report.rollbackPath;
  std::vector<std::string> lines;
  // The previous session ended inside a transaction: with it put right,
  // the open says that the model holds every command it completed, not
  // that it may be incomplete.
  rkcom().uncleanEndRecovered = recovery == RbkRecovery::Completed || recovery == RbkRecovery::Undone;
  switch (recovery) {
    case RbkRecovery::None: return {};
    case RbkRecovery::Completed:
      // One whose journal held its text whole already was complete: its
      // rollback file was left only because it could not be removed, and
      // it is told of only with files it left aside. (A session's start or
      // close is complete once it has a commit record.)
      if (report.kind == RbkKind::Command &&
          (report.changed || !report.journalPath.empty() || !report.outputs.empty()))
        lines.push_back("The last command on model file " + modelFile + " was completed: the model file holds it.");
      for (std::string& line :
           pcOutputFilesUndone(report.outputs, report.kind == RbkKind::Close ? "the close" : "the command"))
        lines.push_back(std::move(line));
      break;
    case RbkRecovery::Undone:
      // Files that it only left as they were are told of in its words too.
      if (report.changed || !report.outputs.empty()) lines.push_back(undoneText(report.kind, modelFile, report.changed));
      for (std::string& line :
           pcOutputFilesUndone(report.outputs, report.kind == RbkKind::Close ? "the close" : "the command"))
        lines.push_back(std::move(line));
      break;
    case RbkRecovery::Refused:
      lines = refusalLines(report, modelFile, rollbackFile);
      // A rollback file of another model at this name: the lock file that
      // its session left is that model's too.
      if ((report.refusal == RbkRefusal::Foreign || report.refusal == RbkRefusal::Gone ||
           report.refusal == RbkRefusal::Renamed) &&
          uxLockFound(modelFile))
        uxLockLeave(modelFile);
      // Refused for a model that is not at its name, the open names what
      // else that model's session left (its lock file, its note of plot
      // files), as an open that goes on does.
      if (report.refusal == RbkRefusal::Elsewhere)
        for (std::string& line : filesLeftLines(modelFile, rollbackFile)) lines.push_back(std::move(line));
      lines.push_back(report.refusal == RbkRefusal::Journal
                          ? "No file has been changed, and the model file is not opened."
                          : "Neither file has been changed, and the model file is not opened.");
      for (const std::string& line : lines) MSGPUT(line);
      MSGUSE(kMessageInfo);
      RSEXIT(kPcExitFailed);
    case RbkRecovery::Failed:
      message({"The model file " + modelFile + " cannot be restored from its rollback file " + rollbackFile + ":",
               report.detail});
      RSEXIT(kPcExitFailed);
  }
  if (!report.journalPath.empty())
    lines.push_back("The journal file " + report.journalPath + " has been left as it is: " + report.journalReason + ".");
  if (!lines.empty()) {
    for (const std::string& line : lines) MSGPUT(line);
    message({" "});
  }
  zbJnlTellLeftover("");
  return {report.rollbackPath, report.outputs};
}

// A plot file that the last session held open is given the end its close
// would have written, now that the model's files are as that session's
// last complete command left them; one that cannot be shown to be the
// file it left is named and left as it is. The note of it may lie beside
// a name the model had then (renamed since, as its rollback file).
void endLeftPlotFiles(const std::string& modelFile, const Recovered& recovered) {
  const std::vector<std::string> lines =
      pcPlotFilesEnded(rbkEndPlots(modelFile, recovered.rollbackFile), recovered.told);
  if (lines.empty()) return;
  for (const std::string& line : lines) MSGPUT(line);
  message({" "});
}

// What killed sessions left in the folder, named (filesLeftLines).
void sayFilesLeft(const std::string& modelFile) {
  const std::vector<std::string> lines = filesLeftLines(modelFile);
  if (lines.empty()) return;
  for (const std::string& line : lines) MSGPUT(line);
  message({" "});
}

// The completed new model and its new journal take the places of their
// names; the files already there are kept as name + ".bak", as every file
// created anew keeps its predecessor. Until then a start that fails has
// moved nothing. A rename that fails puts back those made before it, and
// the start ends as one that failed.
void putInPlace(const std::string& modelFile) {
  PcInitCom& s = pcinitcom();
  const UxPlaced placed = uxPutInPlace(s.buildingFile, modelFile);
  int error = placed.error;
  std::string what = "model file " + modelFile;
  if (error == 0) {
    error = zbJnlStartDone();
    if (error != 0) {
      uxTakeOutOfPlace(s.buildingFile, modelFile, placed);
      what = "journal file " + zbjnlcom().fileName.value_or("");
    }
  }
  if (error != 0) {
    MSGPUT("The new " + what + " cannot be given its name:");
    MSGPUT(std::string(std::strerror(error)) + ".");
    MSGUSE(kMessageInfo);
    abandonStart();
  }
  s.buildingFile.clear();
  rioRenamed(kPcDatabaseUnit, modelFile);
  uxSyncDirectoryOf(modelFile);
}

// The name under which a failure of the calls that follow is reported.
void step(std::string_view name) { pcinitcom().step = name; }

// A non-zero status of a step takes the failure road.
void failOn(int status) {
  if (status != 0) startFailed(status);
}

int openDirectory(int directory, int mode) {
  PcInitCom& s = pcinitcom();
  int mxtab = kDirectoryTables;
  int mxfld = kDirectoryFields;
  int msdir = 0;
  int status = 0;
  FixedText<80> title(s.directoryText.view());
  RKDIRO(kPcDatabaseUnit, directory, mode, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
  return status;
}

void newDatabase() {
  PcInitCom& s = pcinitcom();
  int status = 0;
  message({" ", "============================================", "|                                          |",
           "| ............. Please wait .............. |"});
  MSGPUT("| Initializing the $$$$$$$$$$$ model file  |");
  MSGPTS(s.program.view());
  message({"|                                          |", "============================================", " "});

  s.directoryText = kRsCommonText;
  step("RKDIRO");
  failOn(openDirectory(kCommonDirectory, JNEWRW));
  step("DEDIDT");
  DEDIDT(status);
  failOn(status);
  step("DEDYDT");
  DEDYDT(status);
  failOn(status);
  step("RADADM");
  RADADM(status);
  failOn(status);
  step("RADCTB");
  RADCTB(status);
  failOn(status);
  step("RSINTB");
  RSINTB(status);
  failOn(status);

  s.directoryText = " ";
  step("RKDIRU");
  {
    FixedText<80> title(s.directoryText.view());
    RKDIRU(kPcDatabaseUnit, kCommonDirectory, 0, title.span(), status);
  }
  failOn(status);
  step("DEDCID");
  DEDCID(status);
  failOn(status);

  s.directoryText = "NONE";
  step("RACADM");
  {
    int dbv = kDataStructureVersion;
    FixedText<16> name(s.program.view());
    FixedText<16> version(s.version.view());
    RACADM("INIT", name.span(), version.span(), dbv, s.directoryText.span(), status);
  }
  failOn(status);

  // Said only of a model that is on disk: a full disk is found here.
  step("RKDIRS");
  if (!writeOpenDirectories()) startFailed(-14);
  message({"Initialization completed correctly", " "});
  openJournal();
  message({"NEW journal file created", " "});
  int settingsDirectory = kCommonDirectory;
  RASELD("INSTALL", settingsDirectory);
  message({"Please proceed as follows: ", "--------------------------", " ",
           "Alternative 1 : Read a Hydrodynamic Response File", "                Use the command : FILE ..."});
  message({" ", "Alternative 2 : Define frequency range", "                Use the command : DEFINE ... ", " "});

  step("RAINCD");
  RAINCD(s.prefix.view(), s.model.view(), s.program.view(), s.version.view(), s.date.view(), " ", kPcDatabaseUnit,
         status);
  failOn(status);
  for (std::string_view key : {"VLD SET CMPNAM ", "VLD SET DISPLAY", "VLD SET DRAWING", "VLD SET GRAPH  ",
                               "VLD SET GRA LIN", "VLD SET GRA X  ", "VLD SET GRA Y  ", "VLD SET GRA Z  ",
                               "VLD SET PLOT   ", "VLD SET PRINT  ", "VLD SET TITLE  "})
    RACHIC(key, -1);

  step("RSINCD");
  RSINCD(kPcScratchUnit, status);
  failOn(status);

  RAGETC("BODY NAME", s.bodyName.span());
  RSSUPP(s.bodyName.view(), 0, 0, kRsCommonText, 0, kCommonDirectory, s.date.view(), 0, status);
  failOn(status);
  MOSNOL(status);
  failOn(status);
  MOSNSO(status);
  failOn(status);
  MOSNCN(status);
  failOn(status);
  MOSNRP(status);
  failOn(status);
  MOSTSC(status);
  failOn(status);

  setStates({"Liskavor"});
}

void oldDatabase() {
  PcInitCom& s = pcinitcom();
  int status = 0;
  message({" ", "Accsessing an OLD database..... Please wait", " "});
  openJournal();
  message({"OLD journal file opened", " "});
  step("RKDIRO");
  failOn(openDirectory(kCommonDirectory, JOLDRW));
  step("DEDIDT");
  DEDIDT(status);
  failOn(status);
  step("DEDYDT");
  DEDYDT(status);
  failOn(status);

  s.directoryText = "NONE";
  step("RACADM");
  {
    int dbv = kDataStructureVersion;
    FixedText<16> name(s.program.view());
    FixedText<16> version(s.version.view());
    RACADM("ENTER", name.span(), version.span(), dbv, s.directoryText.span(), status);
  }
  failOn(status);
  int settingsDirectory = kCommonDirectory;
  RASELD("INSTALL", settingsDirectory);

  // Every directory of the database is open before the first command.
  RsWork& w = rswork();
  int count = 0;
  RSLSTK("SUP.NAM", " ", kRsMaxNames, count, w.nameSlots(), kRsNameSlotLength);
  for (int i = 1; i <= count; ++i) {
    s.bodyName = std::string_view(w.nameSlot(i).data(), kRsBodyNameLength);
    step("BODDIR");
    int directory = 0;
    BODDIR("GET", s.bodyName.view(), directory, status);
    failOn(status);
    if (directory == kCommonDirectory) continue;
    step("RKDIRO");
    failOn(openDirectory(directory, JOLDRW));
    step("DEDIDT");
    DEDIDT(status);
    failOn(status);
    step("DEDYDT");
    DEDYDT(status);
    failOn(status);
  }

  RAGETC("BODY NAME", s.bodyName.span());
  step("BODDIR");
  int directory = 0;
  BODDIR("GET", s.bodyName.view(), directory, status);
  // A BODY NAME that SUP does not hold (BODDIR has said so) leaves the
  // directory opened last current.
  if (status == 0) {
    RSSETD(directory, status);
    failOn(status);
  }
  MSGPUT("Your Current Body/Data Set is $$$$$$$$$$$$$$$$");
  MSGPTS(s.bodyName.view());
  message({" "});

  RARSIC(kRaResetAll);
  RARSRC(kRaResetAll);
  RARSTC(kRaResetAll);
}

void commonTail() {
  PcInitCom& s = pcinitcom();
  int status = 0;
  DISINI(status);
  failOn(status);
  INIPRT();
  int printUnit = 0;
  int dumpUnit = 0;
  RAGEIC("FIL PRT UNIT", printUnit);
  RAGEIC("FIL DMP UNIT", dumpUnit);
  RAGETC("SYSTEM NAME ", s.systemName.span());
  PTINIT(dumpUnit, status);
  failOn(status);
  const std::string_view noTitle[] = {" "};
  PTPROG(s.systemName.view(), s.program.view(), s.subtitle.view(), s.version.view(), s.implUpdate.view(),
         s.remark.view(), s.date.view(), 0, noTitle, status);
  failOn(status);
  int index = 0;
  PTFREG("FILE", printUnit, kPtListFile, index, status);
  failOn(status);
  PTFREG("SCREEN", kPcScreenUnit, kPtScreen, index, status);
  failOn(status);
  PTFREG("CSVFILE", printUnit, kPtCsvFile, index, status);
  failOn(status);
  PTFSEL("SCREEN", index, status);
  failOn(status);
  RACHIC("PRINT DESTIN", 1);
}

// The plot library with the application's two graph displays.
void startPlotLibrary() {
  PcInitCom& s = pcinitcom();
  step("PNINIT");
  int status = 0;
  PNINIT(s.program.view(), s.version.view(), "ULVAR PROG VERS DATE", kPcPlotUnit, status);
  failOn(status);
  PNNDIS("GRAPH", "LISKAVOR GRAPH", status);
  failOn(status);
  PNNDIS("GRAPH", "PHASE", status);
  failOn(status);
}

// The display device: on a new file whose Device text begins with "X", the
// first offered device whose name begins with "X" (else the first one);
// otherwise the one the file names. A device that no driver offers leaves
// the name "UNKNOWN": line mode needs no display, so it does not stop the
// start.
void chooseDisplayDevice(bool isNew) {
  PcInitCom& s = pcinitcom();
  step("GRDVCE");
  std::array<FixedText<kDevNameLength>, kPcMaxDevices> names;
  int number = 0;
  int count = 0;
  int status = 0;
  if (isNew && s.device.view().front() == 'X') {
    int capacity = kPcMaxDevices;
    DEVLST("DISPLAY-LIST", names, s.deviceNumbers, capacity, count, status);
    count = std::clamp(count, 0, kPcMaxDevices);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) s.deviceNames[i] = names[i].view();
    int chosen = count > 0 ? 1 : 0;
    for (int i = count; i >= 1; --i)
      if (s.deviceNames[static_cast<std::size_t>(i - 1)].view().front() == 'X') chosen = i;
    if (chosen > 0) {
      number = s.deviceNumbers[static_cast<std::size_t>(chosen - 1)];
      RACHIC("DISP DEVICE", number);
    } else {
      RAGEIC("DISP DEVICE", number);
    }
  } else {
    RAGEIC("DISP DEVICE", number);
  }
  std::array<int, 1> numbers{};
  DEVLST("DISPLAY-DEFAULT", std::span(names).first(1), numbers, number, count, status);
  s.device = names[0].view();
  MSGPUT("Current Graphics Device : $$$$$$$$$$$$$$$");
  MSGPTS(s.device.view());
  message({" "});
}

void accept() {
  PcInitCom& s = pcinitcom();
  int screenUnit = 0, databaseUnit = 0, plotUnit = 0, scratchUnit = 0;
  int status = 0;
  RSSTRT(screenUnit, databaseUnit, plotUnit, scratchUnit, s.step.span(), status);
  if (status != 0) startFailed(status);

  step("XSGTXT");
  XSGTXT("Prefix", s.prefix.span(), status);
  // A start-up item without a prefix entry is a blank prefix.
  if (status == kXsTextCut) tooLong("start-up Prefix", s.prefix.size());
  if (status < 0) startFailed(status);
  if (status > 0) s.prefix = " ";
  XSGTXT("Model", s.model.span(), status);
  if (status == kXsTextCut) tooLong("model name", s.model.size());
  failOn(status);
  step("XSGALT");
  {
    // The record keeps three characters of the label: "Unknown" is "Unk".
    FixedText<16> label;
    XSGALT("Status", label.span(), status);
    failOn(status);
    s.status = label.view().substr(0, s.status.size());
  }
  step("XSGTXT");
  XSGTXT("Device", s.device.span(), status);
  failOn(status);
  const bool isNew = s.status.view() == "New";

  step("RKDBFO");
  UXCAT3(s.prefix.view(), s.model.view(), s.extension.view(), s.modelFile.span(), status);
  if (status == kUxNameTooLong) tooLong("model file name", s.modelFile.size());
  if (status != 0) startFailed(status);
  const std::string modelFile(s.modelFile.trimmed());
  // The file's own lock comes first, so that a model in use through
  // another name is said to be in use; nothing is written (the name's lock
  // file included) before the name is known to be one the model may be
  // opened by.
  lockModelInode(modelFile, modelFile);
  if (!isNew) refuseUntracedName(modelFile);
  lockModel(modelFile, isNew);
  leaveFilesOfAnotherModel(modelFile, isNew);
  endLeftPlotFiles(modelFile, recoverModel(modelFile));
  sayFilesLeft(modelFile);
  // A new model is built under a name of its own and takes its place only
  // when complete: a creation that fails or is killed never leaves a
  // half-built model under the real name. The open makes it exclusively;
  // one that fails has made nothing (or removed what it made), so nothing
  // is removed for it. Its name, and its journal's, are noted in the
  // model's lock file first, for the starts after one that is killed.
  if (isNew) uxNoteBuildingsIn(modelFile);
  const std::string building = isNew ? uxBuildingName(modelFile) : std::string();
  int mxdir = kMaxDirectories;
  // Every write of an old model, its open included, can be undone; a new
  // one is guarded once it has its name.
  if (!isNew) {
    rbkAttach(kPcDatabaseUnit, modelFile, rkRollbackBinding());
    rbkNextKind(RbkKind::Start);
  }
  RKDBFO(kPcDatabaseUnit, isNew ? JNEW : JOLD, isNew ? building : modelFile, mxdir, status);
  if (status != 0 && status != kAcceptedNotClosed) startFailed(status);
  s.buildingFile = building;
  if (!isNew) rkcom().refuseFatal = [modelFile](const std::string& what) { refuseInconsistent(modelFile, what); };
  if (isNew) lockModelInode(s.buildingFile, modelFile);
  // However the run ends from here on, the file is closed properly, so
  // that the next open does not take it for the remains of a crash.
  if (s.closeStep < 0) {
    s.closeStep = addShutdownStep("model database", [] {
      int status = 0;
      // The plot files are ended before the close commits, as EXIT ends
      // them: ended after it, their last bytes would begin a transaction
      // of their own that nothing commits, and the session would leave its
      // rollback file and its note of plot files behind.
      rsCloseOutputFiles();
      RKDBFS(0, 0, status);
      // A close that failed leaves the file unclosed: the session did not
      // end as the user asked.
      if (!pcinitCommitClose(status)) utxcom().writeFailed = true;
      pcinitDropUnfinishedModel();
    });
  }

  if (isNew) {
    newDatabase();
  } else {
    oldDatabase();
  }
  commonTail();
  chooseDisplayDevice(isNew);
  startPlotLibrary();
  // The new or reopened file is on disk as the session begins, and again
  // after every accepted command, so that an interrupted session loses at
  // most the command in progress.
  step("RKDIRS");
  if (!writeOpenDirectories()) startFailed(-14);
  if (isNew) {
    putInPlace(modelFile);
    uxNoteBuildingsIn("");
    rbkAttach(kPcDatabaseUnit, modelFile, rkRollbackBinding());
  } else if (rbkCommitQuiet(false) != 0) {
    startFailed(-14);
  } else {
    zbJnlStartDone();
    zbJnlTellLeftover("The session's start is done.");
  }
  rbkNextKind(RbkKind::Command);
  rkcom().refuseFatal = nullptr;
  s.sessionOpen = true;
  zbcbkcom().afterAccept = writeAfterCommand;
  zbcbkcom().beforeAccept = commitBeforeCommand;
  zbcbkcom().afterRefusal = undoRefusedCommand;
  zbjnlcom().commandNotJournalled = undoFailedCommand;
}

}  // namespace

PcInitCom& pcinitcom() { return gInit; }

// The model's name with the journal's extension in place of the model's.
std::string pcinitJournalOf(const std::string& model) {
  const std::string extension(pcinitcom().extension.trimmed());
  const std::size_t stem = model.size() - std::min(model.size(), extension.size());
  if (stem == 0 || model.compare(stem, std::string::npos, extension) != 0) return std::string();
  return model.substr(0, stem) + ZbJnlExtension();
}

void pcinitSayWhenUndone(std::string_view line) { gInit.undoneLine = line; }

void pcinitDropUnfinishedModel() {
  if (gInit.buildingFile.empty()) return;
  std::remove(gInit.buildingFile.c_str());
  gInit.buildingFile.clear();
}

bool pcinitCommitClose(int closeStatus) {
  if (closeStatus != 0) return closeFailed();
  // The plot files closed (their ends written) and the close on disk: the
  // note of them goes.
  auto closed = [] {
    if (!pnPlotFileOpen()) rbkNotePlots({});
    return true;
  };
  if (!rbkActive()) return closed();
  // A transaction that began before the close holds a command whose
  // journal line failed (and whose undo failed too): the next open undoes
  // it. One of the close alone is committed.
  if (zbjnlcom().failed && rbkActiveKind() != RbkKind::Close) return true;
  if (rbkCommitQuiet(true) != 0) return closeFailed();
  zbJnlTellLeftover("The model file is closed.");
  return closed();
}

void pcinitReset() {
  gInit = PcInitCom{};
  rbkReset();
}

void VERSION_0(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"LISKAVOR", "Statistical Post-processor of Wave Responses", "6.3-01", " ", "23-Mar-2011 09:14"}, n,
              s, v, i, r, d);
}

void VERSION_10(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"TYPDEC", "ULVAR data definitions", "D5.5-04", " ", "15-FEB-2011 14:19"}, n, s, v, i, r, d);
}

void RSSTRT(int& screenUnit, int& databaseUnit, int& plotUnit, int& scratchUnit, FText step, int& status) {
  status = 0;
  ftAssign(step, "RKINIT");
  RKINIT(kMaxDirectories, 4, 4, 8, 5, kPcScreenUnit, kPcScreenUnit, kRkCommonFrames * kRkPageWords);
  // The interface-file toolkit, and with it the data handling system, is
  // started once for the run: print unit 6, the data handling system silent,
  // 10 scratch arrays on units 10 and 11, one MD-file on unit 12.
  ftAssign(step, "UIFTOL");
  {
    int ncda = 10;
    const std::array<int, 2> cdUnits{10, 11};
    const std::array<int, 1> mdUnits{12};
    UIFTOL(6, -1, ncda, cdUnits, 1, mdUnits, status);
    if (status != 0) return;
  }
  status = setStates({"EquSolv", "SecStat", "TimeDom", "Fatigue"});
  screenUnit = kPcScreenUnit;
  databaseUnit = kPcDatabaseUnit;
  plotUnit = kPcPlotUnit;
  scratchUnit = kPcScratchUnit;
  rswork().databaseUnit = kPcDatabaseUnit;
}

void PCINIT(FText action, int& status) {
  PcInitCom& s = pcinitcom();
  s.step = " ";
  status = 0;
  fillSessionTexts(s);
  const std::string_view text = actionView(action);
  if (ftEqual(text, "Initiate+Upd")) {
    if (!s.environmentStarted) {
      s.environmentStarted = true;
      int ignored = 0;
      ENSTRT(s.program.view(), s.subtitle.view(), s.version.view(), s.implUpdate.view(), s.remark.view(),
             s.date.view(), "SHORT", ignored);
    }
    status = 0;
    return;
  }
  if (ftEqual(text, "Initiate+Acc")) {
    if (modelNameMissing()) {
      status = kPcInitNoModel;
      return;
    }
    sayBuildingsLeft();
    if (oldModelMissing()) {
      status = kPcInitNoFile;
      return;
    }
    accept();
    status = 0;
    return;
  }
  MSGPUT("Illegal action text in S/R PCINIT:");
  MSGPUT("$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
  MSGPTS(text);
  MSGUSE(kMessageInfo);
  status = kPcInitIllegal;
}

}  // namespace liskavor
