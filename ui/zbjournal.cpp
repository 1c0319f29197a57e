#include "ui/zbjournal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <utility>

#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"
#include "foundation/utxplace.h"
#include "ui/zbactivate.h"
#include "ui/zbcbk.h"
#include "ui/zbdeflist.h"
#include "ui/zbkinds.h"
#include "platform/regularfile.h"
#include "platform/rollback.h"
#include "ui/zbline.h"
#include "ui/zblistbox.h"
#include "ui/zblistkinds.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"
#include "ui/zbreserved.h"
#include "ui/zbscan.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"
#include "ui/zbtoken.h"

namespace liskavor {

namespace {

ZbJournalCom gJnl;

// The lines that open and close a session's part of the journal, before
// their date.
constexpr std::string_view kOpenedLine = "%% Opened   : ";
constexpr std::string_view kClosedLine = "%% Closed   : ";

// A group: the newest node and the older nodes of the same item, up to a
// command start, a "(" that has a text or a LOOP.
void cutGroup() {
  if (gJnl.log.empty()) return;
  ZbMenuItem* item = gJnl.log.back().item;
  gJnl.log.pop_back();
  while (!gJnl.log.empty()) {
    const ZbJnlNode& node = gJnl.log.back();
    if (node.item != item) break;
    if (node.type == kZbTokTop || node.type == kZbTokLoop) break;
    if (node.type == kZbTokOpen && node.text) break;
    gJnl.log.pop_back();
  }
}

void endLine(bool evenEmpty) {
  if (gJnl.column > 0 || evenEmpty) gJnl.lines += '\n';
  gJnl.column = 0;
}

void putWord(const std::string& word, bool first) {
  if (word.empty()) return;
  const int length = static_cast<int>(word.size());
  if (gJnl.column + length + 1 > kZbJnlLineWidth) {
    endLine(false);
  } else if (gJnl.column > 0) {
    gJnl.lines += ' ';
    gJnl.lines += word;
    gJnl.column += length + 1;
    return;
  }
  const int blanks = 4 * gJnl.indent + (first ? 0 : 4) + (gJnl.afterStart ? 2 : 0);
  gJnl.lines.append(static_cast<std::size_t>(blanks), ' ');
  gJnl.lines += word;
  gJnl.column += blanks + length + 1;
}

void startLines() {
  gJnl.lines.clear();
  gJnl.column = 0;
  gJnl.indent = 0;
  gJnl.afterStart = false;
}

// A command undone after its sequence ended (its journal text failed)
// leaves the lists that were filled from what it made: every list is
// filled again from the model as it is now, and the requests that the
// sequence left for its rest are kept.
void refillListsAfterUndo() {
  if (!zbcbkcom().refillAfterRefusal) return;
  zbcbkcom().refillAfterRefusal = false;
  const ZbReservedCom kept = zbreservedcom();
  ZbDefineListRefillFilled();
  zbreservedcom() = kept;
}

// A journal that cannot take a text (a full disk, a file-size limit) has
// what it got of it taken back, so that it never keeps a part of a line:
// the command it should have kept is not taken for recorded (one that
// changed the model is undone), and input that is not typed at a terminal
// ends with a failure, since what it does next could not be replayed.
// Typed at a terminal, the session goes on, and the next text is tried
// again; only a journal that keeps a part it could not take back is
// written no more.
//
// The text goes straight to the descriptor, at the end of the file, so that it
// is in the file when this returns. A command that changed the model is
// committed here: its rollback file takes the text first, then the journal
// does, and the rollback file goes when both are on disk (the command is
// complete then: a rollback file that cannot be removed is told of, and
// neither the command nor its text is taken back). LOST says what the user
// has lost when the text cannot be written.
bool writeRaw(const std::string& text, std::string_view lost = "The command is not journalled.") {
  // What a text that commits a transaction makes complete.
  static constexpr std::string_view kDone = "The command is done and journalled.";
  if (gJnl.file == nullptr || gJnl.failed) return false;
  errno = 0;
  int error = rbkJournalAppendBegin(text);
  // The text reaches the rollback file first: a failure there is its own.
  const bool inRollbackFile = error != 0;
  const int fd = ::fileno(gJnl.file);
  // At the end as it is now: an undo may have cut the file back.
  const off_t start = error == 0 ? ::lseek(fd, 0, SEEK_END) : -1;
  if (error == 0 && start < 0) error = errno;
  std::size_t done = 0;
  while (error == 0 && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno != 0 ? errno : EIO;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (error == 0) error = rbkJournalAppendEnd();
  if (error == 0) {
    zbJnlTellLeftover(kDone);
    return true;
  }
  // Any part of the text goes.
  const bool taken = done > 0;
  if (taken && ::ftruncate(fd, start) == 0) ::fdatasync(fd);
  const std::string file = inRollbackFile ? "rollback file " + rbkRollbackFile()
                                          : "journal file " + gJnl.fileName.value_or("");
  ZbOutAppend("Cannot write the " + file + ": " + std::strerror(error) + "\n" + std::string(lost) + "\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  if (rbkCommitPending() && gJnl.commandNotJournalled != nullptr) {
    gJnl.commandNotJournalled();
    refillListsAfterUndo();
  }
  // The undo cuts the journal back too, when this could not.
  struct stat info {};
  gJnl.failed = taken && (::fstat(fd, &info) != 0 || info.st_size != start);
  return false;
}

// Input that nobody watches does not go on once its journal cannot be
// written: what it does next could not be replayed. A command file that a
// person ran stops there.
void endAfterFailedWrite() {
  ZbLineWriteFailed();
  ZbLineCommandRefused();
}

// Whether the journal open on FILE ends inside a line (a line cut short
// when a session was killed): what follows must start a line of its own.
bool endsInsideLine(std::FILE* file) {
  const int fd = ::fileno(file);
  struct stat info {};
  char last = '\n';
  if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
  return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

// The session's opening lines that could not be written.
constexpr std::string_view kHeaderLost = "The session's start could not be journalled.";

bool writeHeader() {
  std::string header = endsInsideLine(gJnl.file) ? "\n" : "";
  header += "%% \n" + std::string(kOpenedLine) + ZbJnlDate();
  const MaybeText user = zbVersionText("User Name");
  if (user && !LxIsBlank(*user)) header += "  by user: " + *user;
  header += '\n';
  if (const MaybeText module = zbVersionText("Module")) {
    header += "%% Program  : " + *module;
    if (const MaybeText id = zbVersionText("Version ID")) header += "  " + *id;
    if (const MaybeText date = zbVersionText("Version Date")) header += "  " + *date;
    header += '\n';
  }
  const MaybeText installation = zbVersionText("Installation");
  const MaybeText computer = zbVersionText("Computer");
  if (!installation && !computer) {
    header += "%% \n";
    return writeRaw(header, kHeaderLost);
  }
  header += "%% Computer : " + (installation ? *installation : *computer);
  if (installation && computer) header += "  " + *computer;
  if (const MaybeText system = zbVersionText("Oper System")) header += "  " + *system;
  header += "\n%% \n";
  return writeRaw(header, kHeaderLost);
}

// A journal opened to be overwritten keeps the previous file as ".bak".
std::FILE* openJournal(const std::string& path, bool overwrite, int& error) {
  if (overwrite) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) std::rename(path.c_str(), (path + ".bak").c_str());
  }
  return rioOpenRegularStream(path, overwrite ? "w+" : "a+", error);
}

void registerShutdown() {
  if (gJnl.shutdownStep >= 0) return;
  gJnl.shutdownStep = addShutdownStep("journal trailer", [] { ZbJnlClose(); });
}

bool startsWithNew(const std::string& status) {
  return status.size() >= 3 && LxPrefixNoCase(status, "new", 3);
}

// Texts that would scan as something else than a single value token, or as
// another value, must be quoted.
bool readsBackAsItself(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c == '\'' || c == ' ' || c == '\t') return false;
  static constexpr std::string_view kSpecial = "()?#$!;:%@\\";
  if (text.find_first_of(kSpecial) != std::string::npos || text.find("..") != std::string::npos) return false;
  std::size_t position = 0;
  const ZbLineToken token = ZbLineScan(text, position);
  if (position != text.size()) return false;
  if (token.type != kZbTokInteger && token.type != kZbTokReal && token.type != kZbTokName) return false;
  return token.value == text;
}

// ---- Translation of a windowed action ----------------------------------------------------

constexpr std::size_t kMaxVisited = 400;

enum class Walked { On, Ended, Abandoned };

bool isButton(const ZbMenuItem* x) { return x->kind == kZbMenuButton || x->kind == kZbPushButton; }

bool isTransparent(ZbMenuItem* x) {
  return (x->kind == kZbRadioButton || x->kind == kZbOptionButton) && ZbMenuItemGetTransparent(x) != 0;
}

void writeAtOnce() {
  if (gJnl.writeAsYouGo == 1) ZbJnlWriteCommand(0, 1);
}

// The word a label stands for at the prompt, and in its place the texts
// that the item asks the journal to write instead.
void logLabelWord(ZbMenuItem* x, NullableText text) {
  if (text.null()) return;
  ZbJnlLog(kZbTokWord, ZbLineWord(true, text), x);
  if (x->jnlReplace.head() == nullptr) return;
  ZbJnlLog(kZbJnlReplaceMark, nullptr, x);
  for (const LxTextNode* n = x->jnlReplace.head(); n != nullptr; n = n->next) ZbJnlLog(kZbTokText, n->text, x);
}

// A button is named by its label without the dots that say "opens a
// dialog"; a button without label that opens a dialog by the dialog's.
void logButtonWord(ZbMenuItem* b) {
  const bool opensDialog = b->firstChild != nullptr && zbIsDialog(b->firstChild);
  NullableText label = zbLabelText(b);
  if (label.null() && opensDialog) label = zbLabelText(b->firstChild);
  if (label.null()) return;
  std::string text(label.view());
  if (opensDialog || ZbMenuItemGetJumpTarget(b) != nullptr) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  }
  logLabelWord(b, LxStrTrim(text));
}

void logMenuPath(ZbMenuItem* x) {
  if (x == nullptr) return;
  if (x->kind != kZbMenuBar) logMenuPath(x->parent);
  if (x->kind == kZbMenuBar) {
    ZbJnlLog(kZbTokTop, "#", nullptr);
  } else if (isButton(x)) {
    logButtonWord(x);
    if (x->firstChild == nullptr) writeAtOnce();
  } else if (x->kind != kZbRoot && x->kind != kZbMainWindow) {
    logLabelWord(x, zbLabelText(x));
  }
}

// The child of X on the way down to F.
ZbMenuItem* childToward(ZbMenuItem* x, ZbMenuItem* f) {
  for (ZbMenuItem* p = f; p != nullptr; p = p->parent)
    if (p->parent == x) return p;
  return nullptr;
}

void logTextEdit(ZbMenuItem* x) {
  const auto* edit = zbKindPart<ZbTextEditItem>(x);
  if (edit == nullptr) return;
  ZbJnlLog(kZbTokOpen, "(", x);
  for (const std::string& line : edit->lines) {
    ZbJnlLog(kZbJnlNewlineMark, nullptr, x);
    ZbJnlLog(kZbTokText, ZbJnlQuote(line), x);
  }
  ZbJnlLog(kZbJnlNewlineMark, nullptr, x);
  ZbJnlLog(kZbTokClose, ")", x);
}

Walked walkDialog(ZbMenuItem* x, ZbMenuItem* focus);

// The end of a loop: each pass was written as its own command, and the
// loop with the words before it is cut, so that nothing of it is written
// again as a command of its own.
void endLoop() {
  if (gJnl.writeAsYouGo != 1) return;
  ZbJnlWriteCommand(0, 1);
  ZbJnlDrop(0);
}

// Each selectable field of a Select container, in a LOOP of its own.
Walked walkLoop(ZbMenuItem* x, ZbMenuItem* focus) {
  bool any = false;
  for (ZbMenuItem* c = x->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind == kZbPushButton || !ZbLineSelectable(c)) continue;
    if (!any) ZbJnlLog(kZbTokLoop, "LOOP", x);
    any = true;
    if (walkDialog(c, focus) == Walked::Abandoned) return Walked::Abandoned;
  }
  if (any) {
    ZbJnlLog(kZbTokEndLoop, "END", x);
    endLoop();
  }
  return Walked::Ended;
}

// The values of the dialog's items, in the order the interpreter would ask
// for them, down to the item whose action this is.
Walked walkDialog(ZbMenuItem* x, ZbMenuItem* focus) {
  for (ZbMenuItem* next = nullptr; x != nullptr; x = next) {
    next = nullptr;
    const bool seen = std::find(gJnl.visited.begin(), gJnl.visited.end(), x) != gJnl.visited.end();
    if (seen && ZbLineSelectable(x)) {
      ZbOutAppend(
          "This command does not comply with the rules for line mode syntax.\nIt has not been logged. A Nolog "
          "attribute should be used.\n");
      ZbOutFlush(kZbChannelWarning, kZbOwnerNoWindow);
      ZbJnlDrop(-2);
      gJnl.visited.clear();
      return Walked::Abandoned;
    }
    if (gJnl.visited.size() < kMaxVisited) gJnl.visited.push_back(x);
    for (int k = 0; k < x->jnlNewline; ++k) ZbJnlLog(kZbJnlNewlineMark, nullptr, x);
    if (x->parent != nullptr && x->parent->select != 0 && x->kind != kZbPushButton && ZbLineSelectable(x))
      logLabelWord(x, zbLabelText(x));
    const bool aboveFocus = focus != nullptr && ZbMenuItemIsBelow(focus, x);
    bool container = false;
    switch (x->kind) {
      case kZbFixedmenu:
      case kZbOptionMenu:
      case kZbRadioBox: {
        ZbJnlLog(kZbTokEnd, nullptr, x);
        ZbMenuItem* child = aboveFocus ? childToward(x, focus) : ZbMenuItemGetSelected(x);
        if (child != nullptr) {
          next = child;
          continue;
        }
        break;
      }
      case kZbInputField:
      case kZbListBox: ZbJnlLogValue(ZbMenuItemGetValue(x), x); break;
      case kZbMatrix:
      case kZbMListBox:
      case kZbSelection:
      case kZbPFListBox:
        if (x->kind == kZbPFListBox && x->select != 0) break;
        zbListKindJournal(x);
        break;
      case kZbTextEdit: logTextEdit(x); break;
      case kZbOptionButton:
      case kZbRadioButton:
        if (!isTransparent(x)) logButtonWord(x);
        container = true;
        break;
      case kZbAttDialogBox:
      case kZbDialogBox:
      case kZbLabel: container = true; break;
      case kZbPushButton:
        if (ZbMenuItemGetLine(x) != 0) logButtonWord(x);
        break;
      case kZbToggleButton: logLabelWord(x, ZbToggleIsOn(x) ? "ON" : "OFF"); break;
      default: break;
    }
    if (container && x->select != 0) {
      if (zbIsDialog(x)) ZbJnlLog(kZbTokEnd, nullptr, x);
      if (aboveFocus) {
        next = childToward(x, focus);
        continue;
      }
      return walkLoop(x, focus);
    }
    if (x->kind == kZbPFListBox && x->select != 0) {
      // Each row by name and value, each followed by what the row asks next.
      ZbJnlLog(kZbTokLoop, "LOOP", x);
      for (int row = 1; row > 0;) {
        row = ZbPFListBoxJournal(x, row);
        if (ZbMenuItem* after = ZbLineNextItem(x); after != nullptr && after != x && !zbIsDialog(after)) {
          if (walkDialog(after, x) == Walked::Abandoned) return Walked::Abandoned;
        }
      }
      ZbJnlLog(kZbTokEndLoop, "END", x);
      endLoop();
      return Walked::Ended;
    }
    if (x == gJnl.stopItem) {
      writeAtOnce();
      return Walked::Ended;
    }
    if (x == focus) return Walked::Ended;
    next = ZbLineNextItem(x);
    if (next == nullptr) {
      writeAtOnce();
      return Walked::Ended;
    }
    if (zbIsDialog(next)) {
      ZbJnlLog(kZbTokDefaults, ";", x);
      writeAtOnce();
      return Walked::Ended;
    }
    if (next->kind == kZbSelection && ZbMenuItemIsBelow(x, next)) return Walked::Ended;
  }
  return Walked::On;
}

Walked logDialogPath(ZbMenuItem* dialog, ZbMenuItem* focus) {
  ZbMenuItem* parent = dialog->parent;
  ZbMenuItem* enclosing = parent != nullptr ? ZbMenuItemAnyDialog(parent) : nullptr;
  if (enclosing != nullptr) {
    if (logDialogPath(enclosing, parent) == Walked::Abandoned) return Walked::Abandoned;
  } else {
    logMenuPath(parent);
  }
  gJnl.visited.clear();
  return walkDialog(dialog, focus);
}

}  // namespace

ZbJournalCom& zbjnlcom() { return gJnl; }

void zbJnlTellLeftover(std::string_view done) {
  const RbkLeftover left = rbkTakeLeftover();
  if (left.error == 0) return;
  const std::string why = std::string(": ") + std::strerror(left.error) + ".\n";
  ZbOutAppend(left.removed ? "The removal of the rollback file " + left.file + " could not be forced to disk" + why
                           : "The rollback file " + left.file + " could not be removed" + why);
  if (!done.empty()) ZbOutAppend(std::string(done) + "\n");
  ZbOutAppend("The rollback file left over changes nothing:\n"
              "a later command or the next open of the model file removes it.\n");
  ZbOutFlush(kZbChannelWarning, kZbOwnerNoWindow);
}

void zbjnlReset() {
  ZbJnlAbandon();
  if (gJnl.shutdownStep >= 0) removeShutdownStep(gJnl.shutdownStep);
  gJnl = ZbJournalCom{};
}

std::string ZbJnlDate() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string month = local.tm_mon >= 0 && local.tm_mon < 12 ? kMonths[local.tm_mon] : "???";
  return two(local.tm_mday) + "-" + month + "-" + std::to_string(local.tm_year + 1900) + "  " +
         two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec);
}

int ZbJnlOpen(ZbMenuItem* owner) {
  if (gJnl.file != nullptr) return 1;  // opened already, as the session began
  const std::string name = ZbJnlDbsFilename(owner).value_or("") + ZbJnlExtension();
  const std::string status = ZbJnlDbsStatus(owner).value_or("New");
  ZbVersionInfo(0);
  int error = 0;
  // A start that may still fail moves no journal aside: the new one is
  // written beside it (a folder of the name is never moved, so it is
  // refused now, not when the start is done).
  const bool aside = gJnl.startHeld && startsWithNew(status);
  std::FILE* file = nullptr;
  if (aside && uxIsFolder(name)) {
    error = EISDIR;
  } else if (aside) {
    // Under a name of its own, made here: a name taken since it was
    // chosen is passed over, never written over or removed.
    std::string building;
    for (int attempt = 0; attempt < 10 && file == nullptr; ++attempt) {
      building = uxBuildingName(name);
      file = rioOpenRegularStream(building, "w+x", error);
      if (file == nullptr && error != EEXIST) break;
    }
    if (file != nullptr) gJnl.building = building;
  } else {
    file = openJournal(name, startsWithNew(status), error);
  }
  if (file == nullptr) {
    ZbOutAppend("Cannot open journal file: " + name + " with status: " + status + "\n");
    ZbOutAppend(rioOpenErrorText(error) + "\n");
    ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
    return 0;
  }
  gJnl.file = file;
  gJnl.fileName = name;
  if (gJnl.startHeld && !aside) {
    struct stat info {};
    gJnl.startLength = ::fstat(::fileno(file), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
  }
  rbkSetJournal(::fileno(file), name);
  registerShutdown();
  if (writeHeader()) return 1;
  // The session ends before it starts: a journal without its opening lines
  // takes no closing lines either.
  ZbJnlAbandon();
  return 0;
}

void ZbJnlReopen(NullableText path, int overwrite) {
  ZbJnlClose();
  if (path.null() || path.view().empty()) return;
  int error = 0;
  std::FILE* file = openJournal(std::string(path.view()), overwrite != 0, error);
  if (file == nullptr) return;
  gJnl.file = file;
  gJnl.fileName = path.copy();
  rbkSetJournal(::fileno(file), std::string(path.view()));
  registerShutdown();
  if (!writeHeader()) endAfterFailedWrite();
}

void zbJnlHoldStart() {
  if (gJnl.file != nullptr) return;
  gJnl.startHeld = true;
  gJnl.building.clear();
  gJnl.startLength = -1;
}

int zbJnlStartDone() {
  if (!gJnl.startHeld) return 0;
  if (!gJnl.building.empty()) {
    const std::string name = gJnl.fileName.value_or("");
    const UxPlaced placed = uxPutInPlace(gJnl.building, name);
    if (placed.error != 0) return placed.error;
    gJnl.building.clear();
    if (gJnl.file != nullptr) rbkSetJournal(::fileno(gJnl.file), name);
  }
  gJnl.startHeld = false;
  gJnl.startLength = -1;
  return 0;
}

void zbJnlTakeBackStart() {
  if (!gJnl.startHeld) return;
  gJnl.startHeld = false;
  // What the start wrote to a journal it continued goes (its opening lines,
  // and the line end put before them when the journal ended inside a line).
  if (gJnl.file != nullptr && gJnl.startLength >= 0) {
    const int fd = ::fileno(gJnl.file);
    if (::ftruncate(fd, gJnl.startLength) == 0) ::fdatasync(fd);
  }
  ZbJnlAbandon();
  if (!gJnl.building.empty()) ::unlink(gJnl.building.c_str());
  gJnl.building.clear();
  gJnl.startLength = -1;
}

void ZbJnlClose() {
  // A start that did not complete leaves the journal as it found it.
  if (gJnl.startHeld) {
    zbJnlTakeBackStart();
    return;
  }
  if (gJnl.file == nullptr) return;
  // A session whose journal is not closed did not end as the user asked.
  if (!writeRaw("%% \n" + std::string(kClosedLine) + ZbJnlDate() + "\n%% \n",
                "The session's close could not be journalled."))
    utxcom().writeFailed = true;
  ZbJnlAbandon();
}

void ZbJnlAbandon() {
  if (gJnl.file == nullptr) return;
  rbkSetJournal(-1, "");
  std::fclose(gJnl.file);
  gJnl.file = nullptr;
  gJnl.fileName.reset();
}

void ZbJnlLog(int type, NullableText text, ZbMenuItem* item) {
  ZbJnlNode node;
  node.type = type;
  if ((type == kZbTokDefault || type == kZbTokDefaults) && !text.null()) {
    if (text.view() == ")") node.type = kZbTokClose;
    if (text.view() == "(") node.type = kZbTokOpen;
  }
  node.text = text.copy();
  node.item = item;
  gJnl.log.push_back(std::move(node));
}

void ZbJnlLogOpen(ZbMenuItem* item) { ZbJnlLog(kZbTokOpen, nullptr, item); }

void ZbJnlLogComment(NullableText text) {
  if (text.null()) return;
  std::string t(text.view());
  if (!t.empty() && t.back() == '\n') t.back() = ' ';
  ZbJnlLog(kZbTokComment, t, nullptr);
}

void ZbJnlLogValue(NullableText text, ZbMenuItem* item) {
  if (text.null()) return;
  std::string t(text.view());
  if (!t.empty() && t.back() == '\n') t.pop_back();
  ZbJnlLog(kZbTokText, ZbJnlQuote(t), item);
}

std::string ZbJnlQuote(NullableText text) {
  std::string t(text.null() ? std::string_view() : text.view());
  if (!t.empty() && t.back() == '\n') t.back() = ' ';
  if (readsBackAsItself(t)) return t;
  // Quoted in full, apostrophes doubled, even when the text already looks
  // enclosed: replaying must give back the very same text.
  if (t.empty()) return "' '";
  std::string out = "'";
  for (char c : t) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

bool ZbJnlPending() { return !gJnl.log.empty(); }

bool ZbJnlAllWritten() {
  for (const ZbJnlNode& node : gJnl.log) {
    switch (node.type) {
      case kZbTokLoop:
      case kZbTokEndLoop:
      case kZbTokComment:
      case kZbTokExpression:
      case kZbJnlReplaceMark:
      case kZbJnlNewlineMark: continue;
      default:
        if (node.written == 0) return false;
    }
  }
  return true;
}

void ZbJnlDrop(int n) {
  auto& log = gJnl.log;
  if (log.empty()) return;
  if (n == -2) {
    while (!log.empty()) {
      const bool wasStart = log.back().type == kZbTokTop;
      cutGroup();
      if (wasStart) break;
    }
    return;
  }
  if (n == -1 || n == 0) {
    cutGroup();
    while (!log.empty()) {
      const ZbJnlNode& node = log.back();
      if (node.type == kZbTokLoop || (n == -1 && node.type == kZbTokOpen)) break;
      if (node.type == kZbTokTop) {
        log.pop_back();
        break;
      }
      cutGroup();
    }
    return;
  }
  int cut = 0;
  while (cut < n && !log.empty()) {
    const int type = log.back().type;
    cutGroup();
    if (type != kZbTokLoop && type != kZbTokOpen) ++cut;
  }
}

void ZbJnlWriteCommand(int suppress, int drop) {
  startLines();
  auto& log = gJnl.log;
  if (!log.empty()) {
    bool s = suppress != 0;
    int opened = 0;
    int closed = 0;
    int replaced = 0;
    std::size_t stop = log.size();
    for (std::size_t k = log.size(); k-- > 0;) {
      if (log[k].type == kZbTokTop) {
        stop = k;
        break;
      }
      const ZbJnlNode& node = log[k];
      if (node.item != nullptr && node.item->noLog != 0) s = true;
      if (node.written != 0 && node.type == kZbTokOpen && node.text) ++opened;
      if (node.written != 0 && node.type == kZbTokClose) ++closed;
      if (node.type == kZbJnlReplaceMark) ++replaced;
    }
    std::size_t start = 0;
    if (stop < log.size()) {
      if (opened == closed) {
        log[stop].written = 1;
        start = stop + 1;
      } else {
        gJnl.indent = 1;
        start = stop;
      }
    }
    const bool newestIsEnd = log.back().type == kZbTokEndLoop;
    bool first = true;
    for (std::size_t k = start; k < log.size(); ++k) {
      ZbJnlNode& node = log[k];
      const bool done = node.written != 0 && (closed < opened || newestIsEnd);
      const std::string text = node.text.value_or("");
      switch (node.type) {
        case kZbTokTop:
          if (!done && !s) putWord(text, first);
          gJnl.afterStart = true;
          first = false;
          break;
        case kZbTokComment:
        case kZbTokExpression:
          if (done && (node.type == kZbTokComment || replaced > 0)) break;
          endLine(false);
          putWord(text, first);
          endLine(false);
          node.written = 1;
          break;
        case kZbTokLoop:
        case kZbTokEndLoop: break;
        case kZbTokOpen:
          node.written = 1;
          if (node.text && !done && !s && replaced <= 0) putWord(text, first);
          break;
        case kZbTokClose:
          if (!done && !s && replaced <= 0) putWord(text, first);
          node.written = 1;
          break;
        case kZbJnlReplaceMark: --replaced; break;
        case kZbJnlNewlineMark:
          if (!done && !s && replaced <= 0) endLine(true);
          break;
        default:
          if (node.text) {
            if (replaced > 0) {
              node.written = 1;
              break;
            }
            if (!done && !s) putWord(text, first);
            first = false;
          }
          node.written = 1;
          break;
      }
    }
    endLine(false);
  }
  // The start-up item's answers are not commands of the session: the
  // journal, opened as the model is, does not keep them.
  const bool keep = !gJnl.lines.empty() && gJnl.file != nullptr && !zblinecom().startupStage;
  if (keep && gJnl.composing) {
    gJnl.composed += gJnl.lines;
    if (drop != 0) ZbJnlDrop(0);
    return;
  }
  const bool failed = keep && !writeRaw(gJnl.lines);
  if (drop != 0) ZbJnlDrop(0);
  if (failed) endAfterFailedWrite();
}

std::string ZbJnlCommandText() {
  startLines();
  bool first = true;
  for (const ZbJnlNode& node : gJnl.log) {
    const std::string text = node.text.value_or("");
    switch (node.type) {
      case kZbTokTop:
        gJnl.indent = 0;
        endLine(false);
        putWord(text, true);
        gJnl.afterStart = true;
        first = true;
        break;
      case kZbTokComment:
      case kZbTokExpression: break;
      case kZbTokLoop:
      case kZbTokOpen:
        if (node.text) putWord(text, first);
        break;
      case kZbTokEndLoop:
      case kZbTokClose: putWord(text, first); break;
      case kZbJnlNewlineMark: endLine(false); break;
      default:
        if (node.text) {
          putWord(text, first);
          first = false;
        }
        break;
    }
  }
  endLine(false);
  std::string text = std::move(gJnl.lines);
  startLines();
  return text;
}

void ZbJnlShowCommand() {
  ZbOutAppend(ZbJnlCommandText());
  ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
}

void ZbJnlOutputListener(int level, std::string_view text) {
  if (level < 0) return;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const std::string line(text.substr(begin, end - begin));
    ZbJnlLog(kZbTokComment, level > 0 ? std::string(static_cast<std::size_t>(level), '%') + " " + line : line,
             nullptr);
    if (last) break;
    begin = end + 1;
  }
}

}  // namespace liskavor

namespace liskavor {

void ZbJnlLogAction(ZbMenuItem* item, int writeAsYouGo) {
  if (item == nullptr) return;
  gJnl.stopItem = item;
  gJnl.writeAsYouGo = writeAsYouGo;
  if (item->graphics == 0 && item->noLog == 0) {
    ZbMenuItem* dialog = ZbMenuItemAnyDialog(item);
    if (dialog == nullptr) {
      logMenuPath(item);
    } else if (dialog->noLog == 0) {
      logDialogPath(dialog, ZbLineSelectable(item) ? item : nullptr);
    }
  }
  gJnl.stopItem = nullptr;
  gJnl.writeAsYouGo = 1;
  gJnl.visited.clear();
}

void zbJnlJournalAction(ZbMenuItem* item) {
  const std::size_t before = gJnl.log.size();
  ZbJnlLogAction(item, 1);
  ZbJnlWriteCommand(0, 1);
  if (gJnl.log.size() > before) gJnl.log.resize(before);
}

std::string zbJnlComposeAction(ZbMenuItem* item) {
  gJnl.composing = true;
  gJnl.composed.clear();
  zbJnlJournalAction(item);
  gJnl.composing = false;
  return std::exchange(gJnl.composed, std::string());
}

void zbJnlWriteComposed(const std::string& lines) {
  if (lines.empty() || gJnl.file == nullptr) return;
  if (!writeRaw(lines)) endAfterFailedWrite();
}

bool zbJnlLeftOpen(const std::string& path) {
  int error = 0;
  std::FILE* file = rioOpenRegularStream(path, "r", error);
  if (file == nullptr) return false;
  // The last line that opens or closes a session says how the last one
  // ended; journals are read whole only for a model left open.
  bool open = false;
  char* line = nullptr;
  std::size_t capacity = 0;
  while (::getline(&line, &capacity, file) >= 0) {
    const std::string_view text(line);
    if (text.starts_with(kOpenedLine)) open = true;
    if (text.starts_with(kClosedLine)) open = false;
  }
  std::free(line);
  std::fclose(file);
  return open;
}

}  // namespace liskavor
