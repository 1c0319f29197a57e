#include "ui/zbline.h"
#include "ui/zbselect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <string_view>

#include "foundation/messag.h"
#include "platform/regularfile.h"
#include "platform/streaminput.h"
#include "ui/wioutput.h"
#include "ui/zbactivate.h"
#include "ui/zbcalc.h"
#include "ui/zbinterrupt.h"
#include "ui/zbjournal.h"
#include "ui/zbkinds.h"
#include "ui/zblinein.h"
#include "ui/zboutput.h"
#include "ui/zbrun.h"
#include "ui/zbscan.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbLineCom gLine;

constexpr int kRunDone = 0;
constexpr int kRunError = 1;
// The "@" request itself could not be carried out (no such file, a bad
// line count ...); what it said is already shown.
constexpr int kRunRefused = 2;
// An interrupt stopped the reading of command input files.
constexpr const char* kFileInterrupted = "Interrupt: the rest of the command input file is not run.\n";
// ";" walks on from field to field; a description cannot hold more items
// than this in one command.
constexpr int kMaxDefaultSteps = 100000;

std::string labelOf(const ZbMenuItem* item) {
  const NullableText label = zbLabelText(item);
  return label.null() ? std::string() : std::string(label.view());
}

void flush(int channel) { ZbOutFlush(channel, kZbOwnerNoWindow); }

void say(int channel, const std::string& text) {
  ZbOutAppend(text);
  flush(channel);
}

bool completesStep(ZbMenuItem* item) {
  switch (item->kind) {
    case kZbDialogBox:
    case kZbAttDialogBox:
    case kZbOptionButton:
    case kZbRadioButton: return item->select == 0;
    case kZbLabel: {
      const auto* label = zbKindPart<ZbLabelItem>(item);
      return label != nullptr && label->lineFlag != 0 && item->select == 0;
    }
    case kZbMenuButton:
    case kZbPushButton: return true;
    default: return false;
  }
}

void logNewlines(ZbMenuItem* item) {
  for (int k = 0; k < item->jnlNewline; ++k) ZbJnlLog(kZbJnlNewlineMark, nullptr, item);
}

void logMarks(ZbMenuItem* item) {
  logNewlines(item);
  if (item->jnlReplace.head() == nullptr) return;
  ZbJnlLog(kZbJnlReplaceMark, nullptr, item);
  for (const LxTextNode* n = item->jnlReplace.head(); n != nullptr; n = n->next) ZbJnlLog(kZbTokText, n->text, item);
}

void pushReached(ZbMenuItem* item) {
  ZbDialogPush(item);
  logNewlines(item);
}

bool isListKind(const ZbMenuItem* item) {
  return item->kind == kZbListBox || item->kind == kZbPFListBox || item->kind == kZbMListBox ||
         item->kind == kZbMatrix || item->kind == kZbSelection;
}

// ".." and "<<<" go first to a list being filled, which may take them by
// turning them into another token. A list that only notes them (and answers
// done) leaves them to the interpreter, which still abandons the command.
bool offerToList(ZbMenuItem* current, ZbLineToken& token) {
  if (current == nullptr || !isListKind(current)) return false;
  int status = 0;
  const int before = token.type;
  ZbTtyMenuItemInput(current, token, status);
  if (status == kZbInputMore && token.type != before) {
    if (token.type != kZbTokEnd) ZbJnlLog(token.type, token.typed, current);
    return true;
  }
  return false;
}

void forcedExit(const std::string& first, const char* banner) {
  ZbOutAppend(first);
  ZbOutAppend("\n\n");
  ZbOutAppend(" ***************************************************\n");
  ZbOutAppend(banner);
  ZbOutAppend(" ***************************************************\n");
  flush(kZbChannelError);
  gLine.failed = true;
  ZbExitViaItem();
}

// A refused line ends the session where nobody watches the input, and in
// the command file given at start, whose caller (a script, a desktop
// launcher) reads the exit code. A person at a terminal or in the main
// window's command field goes on; a command file the person ran stops.
bool refusalEndsSession() { return !gLine.terminal || (gLine.readingCommandFile && gLine.startFile); }

// Where the file with ID lies on the stack; -1 once it is closed.
std::ptrdiff_t filePosition(int id) {
  for (std::size_t k = 0; k < gLine.files.size(); ++k)
    if (gLine.files[k].id == id) return static_cast<std::ptrdiff_t>(k);
  return -1;
}

// The line of piped standard input that runs, named as a command file's
// line; empty at a terminal (where a refusal ends nothing) and for lines
// from anywhere else.
std::string pipedLine() {
  if (gLine.terminal || gLine.consoleLine <= 0) return {};
  return "line " + std::to_string(gLine.consoleLine) + " of standard input";
}

// The refused line, named for the message that ends the input.
std::string refusedLine() {
  if (!gLine.readingCommandFile) {
    const std::string piped = pipedLine();
    return piped.empty() ? "a command was refused" : piped + " was refused";
  }
  const std::ptrdiff_t at = filePosition(gLine.readingFile);
  if (at < 0) return "a command was refused";
  const ZbCommandFile& f = gLine.files[static_cast<std::size_t>(at)];
  return "line " + std::to_string(f.nextLine - 1) + " of " + f.path + " was refused";
}

// CAUSE completes "The rest of the input is not run because ...".
void inputFileError(const std::string& cause) {
  if (gLine.writeFailed) {
    forcedExit("The rest of the input is not run because a write of " + gLine.failedWrite + " failed.",
               " *     WRITE FAILURE -- FORCED EXIT OF PROGRAM     *\n");
    return;
  }
  std::string first = "Input file error. Please correct command.\n";
  // Standard input read after the command file given at start: the file
  // may lack its EXIT, or the command line FORCED-EXIT. Anywhere else the
  // guess would mislead.
  if (gLine.startFileRun && !gLine.readingCommandFile)
    first += "Forgot Exit at end of input file or\nFORCED-EXIT on command line?\n";
  forcedExit(first + "The rest of the input is not run because " + cause + ".",
             " *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n");
}

// CAUSE: why the rest of the input is not run; empty for the refused line.
void refused(ZbMenuItem* item, const std::string& cause = {}) {
  if (item != nullptr && zbIsDialog(item) && ZbDialogOnStack(item)) {
    say(kZbChannelError, "Recursive command entrance is not allowed. Command aborted.\n");
    ZbLineAbort(-1);
    // Still a refused line: input that nobody watches does not go on as
    // if it had been taken.
    if (!gLine.startupStage && refusalEndsSession()) inputFileError(refusedLine());
    if (gLine.readingCommandFile) gLine.abort = true;
    return;
  }
  ++gLine.errorCount;
  ZbLineQueueClear();
  if (gLine.startupStage) {
    gLine.startupRefused = true;
    return;
  }
  if (refusalEndsSession()) {
    inputFileError(cause.empty() ? refusedLine() : cause);
    return;
  }
  if (gLine.errorCount > kZbMaxConsecutiveErrors) {
    forcedExit("More than 1000 consecutive errors. Aborts execution.",
               " *     TO MANY ERRORS  --  FORCED EXIT OF PROGRAM  *\n");
    return;
  }
  // The abort flag stops the file; the run that reads it says where.
  if (gLine.readingCommandFile) {
    gLine.abort = true;
    return;
  }
  if (gLine.errorCount >= 2) {
    ZbOutAppend("You may use ? or ?? or HELP to get more help");
    if (gLine.errorCount >= 3) ZbOutAppend(", or .. to abort the command");
    ZbOutAppend(".\n");
    flush(kZbChannelInformation);
  }
}

// The newest node of the command log that is not a comment.
const ZbJnlNode* newestWord() {
  const auto& log = zbjnlcom().log;
  const auto newest = std::find_if(log.rbegin(), log.rend(), [](const ZbJnlNode& n) {
    return n.type != kZbTokComment && n.type != kZbTokExpression;
  });
  return newest == log.rend() ? nullptr : &*newest;
}

// A loop's next pass begins when the command log holds nothing of a pass
// after the loop's LOOP (a comment aside): the lists of the loop's dialog
// go back to what they held when the loop began.
void startPass() {
  ZbMenuItem* current = ZbDialogCurrent();
  if (current == nullptr || !current->loop) return;
  const ZbJnlNode* newest = newestWord();
  if (newest == nullptr || newest->type != kZbTokLoop || newest->item != current) return;
  for (const ZbLoopStart& start : gLine.loopStarts)
    if (start.item == current) zbListValuesRestore(start.lists);
}

// The loop of ITEM ends. Its passes are journalled; what the log holds
// after them (a pass begun, or the words of a command whose loop had no
// pass) is no whole command and is not written, while a comment typed in
// the loop is. The log goes back to what it held before the LOOP, and a
// list that was taking a selection at ITEM forgets it.
void endLoop(ZbMenuItem* item) {
  if (isListKind(item)) {
    ZbLineToken abort;
    abort.type = kZbTokAbort;
    abort.value = abort.typed = std::string("..");
    int status = 0;
    ZbTtyMenuItemInput(item, abort, status);
  }
  ZbJnlLog(kZbTokEndLoop, "END", item);
  ZbJnlWriteCommand(1, 0);
  auto& log = zbjnlcom().log;
  for (std::size_t k = log.size(); k-- > 0;) {
    if (log[k].type != kZbTokLoop || log[k].item != item) continue;
    log.erase(log.begin() + static_cast<std::ptrdiff_t>(k), log.end());
    break;
  }
  item->loop.reset();
  std::erase_if(gLine.loopStarts, [item](const ZbLoopStart& start) { return start.item == item; });
}

// Going back pops the current item before it looks for a loop below it.
// The current item may be the one looping (a list that ends the command,
// the last field of a dialog): its next pass starts at it again, so it is
// pushed once more, as after a pass its routine refused, and only that
// second node is popped.
void commandComplete(ZbMenuItem* last) {
  if (ZbMenuItem* current = ZbDialogCurrent(); current != nullptr && current->loop) ZbDialogPush(current);
  ZbDialogBack(0);
  ZbJnlWriteCommand(last != nullptr ? last->noLog : 0, 1);
  startPass();
}

// Walks on from ITEM to the next item that needs input. True when the
// command goes on (";" may continue), false when it completed or failed.
bool walkOn(ZbMenuItem* item) {
  ZbMenuItem* next = ZbLineNextItem(item);
  for (int guard = 0; guard < kMaxDefaultSteps; ++guard) {
    if (next == nullptr) {
      commandComplete(item);
      return false;
    }
    if (next->kind == kZbSelection && ZbMenuItemIsBelow(item, next)) {
      // The objects of an operation are complete: the Selection performs it
      // and stays current while its group is open.
      if (!ZbLineActivate(next)) return false;
      if (ZbSelectionInParentheses(next)) {
        while (ZbDialogCurrent() != next && ZbDialogCurrent() != gLine.commandLevel && ZbMenuItemIsBelow(ZbDialogCurrent(), next)) ZbDialogPop();
        if (ZbDialogCurrent() != next) ZbDialogPush(next);
        return true;
      }
      item = next;
      next = ZbLineNextItem(next);
      continue;
    }
    if (next->kind == kZbPushButton) {
      if (!ZbLineActivate(next)) return false;
      logMarks(next);
      item = next;
      next = ZbLineNextItem(next);
      continue;
    }
    if (zbIsDialog(next) && !zbLineMenuLike(next)) {
      if (ZbDialogOnStack(next)) {
        say(kZbChannelError, "Recursive command entrance is not allowed. Command aborted.\n");
        ZbLineAbort(-1);
        gLine.abort = true;
        return false;
      }
      if (ZbMenuItemActivate(true, next) != 0) {
        ZbLineAbort(ZbXsNewTry());
        gLine.abort = true;
        return false;
      }
      ZbDialogPush(next);
      item = next;
      next = ZbLineNextItem(next);
      continue;
    }
    pushReached(next);
    return true;
  }
  return false;
}

// One ordinary token at the current item. True when ";" may go on.
bool valueToken(ZbLineToken& token) {
  ZbMenuItem* current = ZbDialogCurrent();
  int status = 0;
  ZbMenuItem* item = ZbTtyMenuItemInput(current, token, status);
  if (status == kZbInputRefused) {
    refused(item);
    return false;
  }
  gLine.errorCount = 0;
  if (status == kZbInputNotTaken) return false;
  if (status == kZbInputAccepted) {
    ZbJnlDrop(0);
    ZbDialogBack(0);
    return false;
  }
  // The journal keeps what replays to the same value.
  std::string text = token.typed.value_or(token.value.value_or(":"));
  if (status == kZbInputDone && item != nullptr && item->kind == kZbInputField)
    text = ZbJnlQuote(ZbMenuItemGetValue(item).value_or(""));
  ZbJnlLog(token.type, text, current);
  if (status == kZbInputMore) {
    // A choice box handed the token to a list of a Transparent child, and
    // the list wants more: after its "(" every word is the list's until
    // ")", also one that names a keyword of the box (a variable SEC beside
    // SECOND-ORDER). The list becomes the current item.
    if (item != nullptr && item != current && !zbIsDefaultToken(token)) ZbDialogPush(item);
    return false;
  }
  if (status == kZbInputFirstChild) {
    item = ZbLineFirstChild(current);
    if (item == nullptr) {
      ZbOutAppend("Error in " + ZbItemKindName(current->kind).value_or("") + " item with label: " + labelOf(current) +
                  "\nCannot find a valid alternative. The command is aborted.\n");
      flush(kZbChannelError);
      ZbLineAbort(0);
      return false;
    }
  }
  if (item == nullptr) return false;
  if (!ZbLineActivate(item)) return false;
  const bool completes = completesStep(item);
  if (status != kZbInputDone) {
    if (completes) {
      logMarks(item);
    } else {
      pushReached(item);
      return true;
    }
  }
  if (item != current && (ZbMenuItemAnyDialog(current) == nullptr ||
                          (item->kind == kZbPushButton && ZbMenuItemGetLine(item) != 0)))
    ZbDialogPush(item);
  return walkOn(item);
}

void defaultsToEnd(ZbLineToken& token) {
  for (int step = 0; step < kMaxDefaultSteps; ++step) {
    ZbMenuItem* current = ZbDialogCurrent();
    if (!ZbLineDefault(current)) return;
    if (!valueToken(token)) return;
    if (ZbDialogCurrent() == current) return;
  }
}

void listFiles() {
  if (gLine.files.empty()) {
    say(kZbChannelWarning, "No input file is open.\n");
    return;
  }
  const ZbCommandFile& newest = gLine.files.back();
  ZbOutAppend("Reading command input from " + newest.path + " at line " + std::to_string(newest.nextLine) + "\n");
  for (std::size_t k = gLine.files.size() - 1; k-- > 0;) {
    const ZbCommandFile& f = gLine.files[k];
    ZbOutAppend("Opened from " + f.path + " at line " + std::to_string(f.nextLine - 1) + "\n");
  }
  flush(kZbChannelWarning);
}

// A file that a request has read to its end need not be the newest: one
// that a line of it left open ("@ file n") may lie above it.
void closeFile(std::size_t position, bool announce, int channel) {
  ZbCommandFile& f = gLine.files[position];
  if (announce) say(channel, "Closing input file: " + f.path + "\n");
  if (f.fd >= 0) ::close(f.fd);
  gLine.files.erase(gLine.files.begin() + static_cast<std::ptrdiff_t>(position));
}

void closeNewest(bool announce, int channel) { closeFile(gLine.files.size() - 1, announce, channel); }

std::string canonicalPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

bool hasExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < path.size();
}

// A name without an extension means a file of the journal's kind; one that
// names none such, but a file as it stands (a file chosen from "All files"
// whose name has no dot), means that file.
std::string commandFilePath(std::string path) {
  if (hasExtension(path)) return path;
  const std::string extended = path + ZbJnlExtension();
  struct stat st {};
  const auto isFileLike = [&st](const std::string& p) { return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode); };
  return !isFileLike(extended) && isFileLike(path) ? path : extended;
}

// The length of the UTF-8 character that starts LINE, or 0 where none
// does: a longer spelling of a shorter character, a half of a UTF-16 pair,
// a code past Unicode and the second range of control characters are none.
std::size_t utf8CharacterSize(std::string_view line) {
  const auto lead = static_cast<unsigned char>(line[0]);
  std::size_t size = 0;
  char32_t code = 0;
  char32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    size = 2;
    code = lead & 0x1F;
    lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3;
    code = lead & 0x0F;
    lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4;
    code = lead & 0x07;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (line.size() < size) return 0;
  for (std::size_t j = 1; j < size; ++j) {
    const auto next = static_cast<unsigned char>(line[j]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < lowest || code < 0xA0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return size;
}

// Whether LINE is text: UTF-8 characters (ASCII among them) without
// control characters but the tab and the form feed. A byte from 0xA0 up
// that starts no UTF-8 character is taken as a Latin-1 letter, so that
// command files and journals written at a Latin-1 terminal still run.
// What a binary file or a device gives is not text (it holds control
// characters of one range or the other), and echoed it could drive the
// terminal that shows it (an escape sequence); stored it would damage the
// journal.
bool isText(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size()) {
    const auto lead = static_cast<unsigned char>(line[k]);
    if (lead < 0x80) {
      if ((lead < 0x20 && lead != '\t' && lead != '\f') || lead == 0x7F) return false;
      ++k;
      continue;
    }
    const std::size_t size = utf8CharacterSize(line.substr(k));
    if (size == 0 && lead < 0xA0) return false;
    k += size == 0 ? 1 : size;
  }
  return true;
}

enum class LineRead { Line, End, Interrupted, Failed };

// A wait for the next line of a FIFO or a device gives up on Ctrl-C or a
// request to end the session, as the reading of every file stops there.
bool commandInputStop() { return ZbInterruptPending(); }

// Takes the next line of F, its line end included, into LINE (the last
// line of a file may have none). A line that is already longer than the
// longest accepted is handed over without waiting for its end: it is
// refused, which ends the reading, and a device that never sends a line
// end is not read for ever. ERROR is set on Failed.
LineRead readLine(ZbCommandFile& f, std::string& line, int& error) {
  line.clear();
  for (;;) {
    const std::size_t end = f.buffer.find('\n');
    if (end != std::string::npos) {
      line.assign(f.buffer, 0, end + 1);
      f.buffer.erase(0, end + 1);
      return LineRead::Line;
    }
    // Measured as the refusal measures it: a "\r" before the line end is
    // no part of the line.
    std::size_t body = f.buffer.size();
    while (body > 0 && f.buffer[body - 1] == '\r') --body;
    if (body > static_cast<std::size_t>(kZbMaxInputLine)) {
      line.swap(f.buffer);
      f.buffer.clear();
      return LineRead::Line;
    }
    char chunk[4096];
    const long n = rioReadStreamInput(f.fd, chunk, sizeof chunk, commandInputStop, error);
    if (n < 0) return error == EINTR ? LineRead::Interrupted : LineRead::Failed;
    if (n == 0) {
      if (f.buffer.empty()) return LineRead::End;
      line.swap(f.buffer);
      f.buffer.clear();
      return LineRead::Line;
    }
    f.buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

int failRun() {
  ZbCommandFileReset();
  return kRunRefused;
}

int openRequested(const ZbLineToken& token) {
  const std::string path = commandFilePath(token.value.value_or(""));
  const std::string canonical = canonicalPath(path);
  // Reading the journal that is being written would replay every command
  // into the file being read, which then never ends.
  if (zbjnlcom().file != nullptr && zbjnlcom().fileName && canonicalPath(*zbjnlcom().fileName) == canonical) {
    say(kZbChannelWarning, "Cannot read the journal file that is being written: " + path + "\n");
    return failRun();
  }
  for (std::size_t k = 0; k < gLine.files.size(); ++k) {
    if (gLine.files[k].canonical != canonical) continue;
    // Only a file left open after reading part of it starts over, also
    // one that a line of the file being read left open; one that is being
    // read and names itself would start over for ever.
    if (k + 1 == gLine.files.size() && gLine.files[k].reading == 0) {
      ZbCommandFile& f = gLine.files[k];
      // What a FIFO or a device gave is gone: reading goes on with what
      // comes next, and the user is told so.
      if (!f.seekable || ::lseek(f.fd, 0, SEEK_SET) != 0) {
        say(kZbChannelWarning, "Cannot read from start of file: " + f.path +
                                   "\nA pipe or a device is read once: reading goes on at line " +
                                   std::to_string(f.nextLine) + ".\n");
        return kRunDone;
      }
      say(kZbChannelInformation, "Reading from start of file: " + f.path + "\n");
      f.buffer.clear();
      f.nextLine = 1;
      return kRunDone;
    }
    say(kZbChannelWarning, path +
                               "  is already in use as an input file\nIt is not possible to read recursively from "
                               "the same file.\n");
    return failRun();
  }
  if (gLine.files.size() >= static_cast<std::size_t>(kZbMaxCommandFileDepth)) {
    say(kZbChannelWarning, "Cannot open file: " + path + "\nCommand input files can be nested " +
                               std::to_string(kZbMaxCommandFileDepth) + " deep at most.\n");
    return failRun();
  }
  int error = 0;
  const int fd = rioOpenStreamInput(path, error);
  if (fd < 0) {
    say(kZbChannelWarning, "Cannot open file: " + path + "\n" + rioOpenErrorText(error) + "\n");
    return failRun();
  }
  struct stat st {};
  say(kZbChannelInformation, "Reading from file: " + path + "\n");
  ZbCommandFile entry;
  entry.fd = fd;
  entry.seekable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  entry.path = path;
  entry.canonical = canonical;
  entry.id = ++gLine.lastFileId;
  gLine.files.push_back(std::move(entry));
  return kRunDone;
}

// ".." without a list to take it: the loops of the command in progress end
// (their passes stay journalled) and the command is given up. A command
// that "#" interrupted goes on with its own loops.
void abandonCommand() {
  for (std::size_t k = gLine.stack.size(); k-- > 0;) {
    ZbMenuItem* item = gLine.stack[k];
    if (item == gLine.commandLevel) break;
    if (item->loop) endLoop(item);
  }
  ZbJnlDrop(-2);
  ZbDialogBack(-1);
}

// The first stop is the one that counts: the runs of the files that
// opened the stopped one stop after it.
void noteFileStop(const std::string& what) {
  if (gLine.fileStop.empty()) gLine.fileStop = what;
}

// A command file that a person ran stopped at a line: it is closed with
// every file opened from it, so that none of their later lines runs by a
// later "@", and the person is told where it stopped. The command it left
// half done is given up: the person did not type it and cannot finish the
// refused line. What followed the request on its line was to run after the
// file.
void endStoppedFiles(std::size_t first) {
  ZbLineQueueClear();
  abandonCommand();
  std::string what = gLine.fileStop.empty() ? std::string("a line was refused") : gLine.fileStop;
  what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
  const bool nested = gLine.files.size() > first + 1;
  say(kZbChannelWarning, what + (nested ? ": the rest of it and of the command input files that opened it is not run.\n"
                                         : ": the rest of the command input file is not run.\n"));
  while (gLine.files.size() > first) closeNewest(true, kZbChannelInformation);
  gLine.fileStop.clear();
}

void setReading(bool reading) {
  gLine.readingCommandFile = reading;
  zbappstate().cmdFileActive = reading;
  zbscancom().readingCommandFile = reading;
}

}  // namespace

ZbLineCom& zblinecom() { return gLine; }

void zblineReset() {
  for (ZbCommandFile& f : gLine.files)
    if (f.fd >= 0) ::close(f.fd);
  gLine = ZbLineCom{};
}

ZbMenuItem* ZbDialogCurrent() {
  if (gLine.stack.empty()) {
    if (gLine.commandLevel == nullptr) return nullptr;
    gLine.stack.push_back(gLine.commandLevel);
  }
  return gLine.stack.back();
}

void ZbDialogPush(ZbMenuItem* item) {
  if (item != nullptr) gLine.stack.push_back(item);
}

ZbMenuItem* ZbDialogPop() {
  if (gLine.stack.empty()) return nullptr;
  ZbMenuItem* item = gLine.stack.back();
  gLine.stack.pop_back();
  if (item->loop && (gLine.stack.empty() || gLine.stack.back() != item)) item->loop.reset();
  return item;
}

ZbMenuItem* ZbDialogBack(int n) {
  if (n < 0) {
    while (!gLine.stack.empty())
      if (ZbDialogPop() == gLine.commandLevel) break;
  } else if (n == 0) {
    while (!gLine.stack.empty()) {
      if (ZbDialogPop() == gLine.commandLevel) break;
      if (!gLine.stack.empty() && gLine.stack.back()->loop) break;
    }
  } else {
    for (int k = 1; k < n && !gLine.stack.empty(); ++k) ZbDialogPop();
  }
  if (gLine.stack.empty() && gLine.commandLevel != nullptr) gLine.stack.push_back(gLine.commandLevel);
  return gLine.stack.empty() ? nullptr : gLine.stack.back();
}

void ZbDialogReset(ZbMenuItem* item) {
  gLine.commandLevel = item;
  gLine.stack.clear();
  if (item != nullptr) gLine.stack.push_back(item);
}

bool ZbDialogOnStack(ZbMenuItem* item) {
  ZbMenuItem* dialog = ZbMenuItemAnyDialog(item);
  if (dialog == nullptr) return false;
  for (ZbMenuItem* s : gLine.stack)
    if (s == dialog) return true;
  return false;
}

void ZbLineEndAfterRefusal() { inputFileError(gLine.fileStop.empty() ? refusedLine() : gLine.fileStop); }

void ZbLineWriteFailed(std::string_view what) {
  // The first write that failed is the one the command met.
  if (!gLine.writeFailed) gLine.failedWrite = what;
  gLine.writeFailed = true;
}

void ZbLineCommandRefused() {
  if (refusalEndsSession()) ZbLineEndAfterRefusal();
  if (!gLine.readingCommandFile) return;
  // Nothing after the command on its line runs either.
  ZbLineQueueClear();
  gLine.abort = true;
}

void ZbLineRefuse() { refused(nullptr); }

bool ZbLineRefuseUnreadable(const std::string& line, const std::string& where) {
  std::size_t length = line.size();
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
  std::string fault;
  if (length > static_cast<std::size_t>(kZbMaxInputLine)) {
    fault = "Input line longer than " + std::to_string(kZbMaxInputLine) + " characters refused.\n";
  } else if (line.find('\0') != std::string::npos) {
    fault = "Input line holding a NUL character refused.\n";
  } else if (!isText(std::string_view(line).substr(0, length))) {
    fault = "Input line holding characters that are not text refused.\n";
  } else {
    return false;
  }
  say(kZbChannelError, fault);
  gLine.abort = true;
  const std::string named = where.empty() ? pipedLine() : where;
  refused(nullptr, (named.empty() ? std::string("a line of it") : named) + " cannot be read as a command");
  return true;
}

void ZbLineAbort(int n) {
  ZbLineQueueClear();
  ZbDialogBack(n);
  ZbJnlDrop(n);
  // Going back further than the loop level (a routine that asks for it, a
  // recursive command) ends the loops it passes; the cut stops at their
  // LOOP, and what was typed before it is given up with them.
  for (const ZbJnlNode* newest = newestWord();
       newest != nullptr && newest->type == kZbTokLoop && newest->item != nullptr && !newest->item->loop;
       newest = newestWord())
    ZbJnlDrop(0);
  gLine.errorCount = 0;
  startPass();
}

void ZbLineCheckValid() {
  for (std::size_t k = gLine.stack.size(); k-- > 0;) {
    ZbMenuItem* item = gLine.stack[k];
    if (item == gLine.commandLevel) break;
    if (ZbMenuItemIfStateOk(item) && ZbMenuItemIfAppStateOk(item) && ZbMenuItemIfFlagOk(item)) continue;
    say(kZbChannelInformation, "The following command is presently not valid and is therefore aborted:\n");
    ZbJnlShowCommand();
    ZbLineQueueClear();
    ZbDialogBack(-1);
    ZbJnlDrop(-2);
    gLine.errorCount = 0;
    gLine.abort = true;
    return;
  }
}

bool ZbLineActivate(ZbMenuItem* item) {
  if (item == nullptr) return false;
  if (item->kind == kZbSelection ? ZbSelectionPerform(item) == 0 : ZbMenuItemActivate(true, item) == 0) return true;
  const int newTry = ZbXsNewTry();
  ZbMenuItem* current = ZbDialogCurrent();
  if (newTry == 0 && current != nullptr && current->loop) ZbDialogPush(item);
  ZbLineAbort(newTry);
  gLine.abort = true;
  return false;
}

void ZbLineInterpret(ZbLineToken token) {
  ZbMenuItem* current = ZbDialogCurrent();
  if (current == nullptr) return;
  switch (token.type) {
    case kZbTokEnd: return;
    case kZbTokDefaults: defaultsToEnd(token); return;
    case kZbTokAbort:
      if (offerToList(current, token)) return;
      abandonCommand();
      return;
    case kZbTokLoopLevel:
      if (offerToList(current, token)) return;
      if (current->loop) {
        // At the looping item itself (a list that ends the command): the
        // pass begun there is given up and the loop goes on, as it does
        // where the loop is on an earlier field.
        const ZbJnlNode* newest = newestWord();
        if (newest != nullptr && newest->type == kZbTokLoop && newest->item == current) {
          ZbLineQueueClear();
          gLine.errorCount = 0;
          return;
        }
        ZbDialogPush(current);
      }
      ZbLineAbort(0);
      return;
    case kZbTokHelp: ZbLineHelpList(current, token.value); return;
    case kZbTokFullHelp: ZbLineHelpFull(current, token.value); return;
    case kZbTokShow: ZbJnlShowCommand(); return;
    case kZbTokTop:
      gLine.errorCount = 0;
      ZbDialogPush(gLine.commandLevel);
      ZbJnlLog(kZbTokTop, "#", nullptr);
      return;
    case kZbTokComment:
    case kZbTokExpression: {
      gLine.errorCount = 0;
      const std::string typed = token.typed.value_or("");
      if (typed.rfind("%%", 0) == 0) return;
      ZbJnlLog(kZbTokComment, typed, nullptr);
      if (current == gLine.commandLevel && zbjnlcom().log.size() == 1) ZbJnlWriteCommand(0, 1);
      return;
    }
    case kZbTokFileList: listFiles(); return;
    case kZbTokFile: {
      const bool wasReading = gLine.readingCommandFile;
      const int result = ZbCommandFileRun();
      setReading(wasReading);
      if (result == kRunDone) return;
      gLine.abort = true;
      gLine.failed = gLine.failed || !gLine.terminal;
      // What follows a request that could not be carried out on its line
      // was meant to run after the file's commands: it goes with the
      // request, as the rest of any refused line does, and input that
      // nobody watches ends there.
      if (result == kRunRefused) refused(nullptr);
      return;
    }
    case kZbTokFileClose:
      if (gLine.files.empty()) say(kZbChannelWarning, "Cannot close a command input file. No file is open.\n");
      else closeNewest(true, kZbChannelWarning);
      return;
    case kZbTokLoop: {
      gLine.errorCount = 0;
      if (current == gLine.commandLevel) {
        say(kZbChannelWarning, "It is not possible to start a LOOP at the top command level\n");
      } else if (current->loop) {
        say(kZbChannelWarning, "Repeated use of LOOP ignored\n");
      } else if (ZbMenuItemSelection(current) != nullptr) {
        say(kZbChannelWarning, "LOOP cannot be used inside a selection.\n");
      } else {
        current->loop = std::string("End");
        ZbJnlLog(kZbTokLoop, "LOOP", current);
        std::erase_if(gLine.loopStarts, [current](const ZbLoopStart& start) {
          return start.item == current || !start.item->loop;
        });
        gLine.loopStarts.push_back(ZbLoopStart{current, zbListValuesSave(ZbMenuItemAnyDialog(current))});
        return;
      }
      gLine.abort = true;
      return;
    }
    case kZbTokEndLoop: {
      gLine.errorCount = 0;
      if (current->loop) {
        endLoop(current);
        // Back at the loop around this one, or out of the command: the log
        // keeps what was typed before that loop's pass.
        ZbDialogBack(0);
        ZbJnlDrop(0);
        startPass();
        return;
      }
      std::string text = "No loop is in effect at: " + labelOf(current) + "\n";
      say(kZbChannelWarning, text);
      gLine.abort = true;
      return;
    }
    default: valueToken(token); return;
  }
}

std::string ZbLinePrompt() {
  // What the last input made the program say is complete now.
  msgTellLogFailure();
  ZbMenuItem* current = ZbDialogCurrent();
  const std::string prompt = ZbLinePromptText(current).value_or("");
  const MaybeText def = ZbLineDefault(current);
  double value = 0.0;
  if (def && LxTextToDouble(*def, value)) ZbCalcSetVariable("default", "Default value", value);
  if (current == gLine.commandLevel) return def ? prompt + "/" + *def + "/" : prompt;
  return def ? prompt + "? /" + *def + "/" : prompt + "? ";
}

int ZbCommandFileRun() {
  // A count belongs to the request it follows: one without a count reads
  // its file to the end, also from a file read by count.
  gLine.lineLimit = 0;
  ZbLineToken token = ZbLineQueueTake();
  const bool named = token.type == kZbTokName || token.type == kZbTokWord || token.type == kZbTokText;
  const bool bare = token.type == kZbTokEnd;
  if (named) {
    if (const int opened = openRequested(token); opened != kRunDone) return opened;
    token = ZbLineQueueTake();
  }
  if (token.type != kZbTokEnd) {
    if (token.type != kZbTokInteger) {
      say(kZbChannelWarning, "Cannot understand input:  @" + zbShownWord(token.typed.value_or("")) +
                                 "\nPlease use HELP COMMAND-INPUT-FILE to get more information.\n");
      return failRun();
    }
    if (token.intValue < 1) {
      say(kZbChannelWarning, "Please specify a positive number of lines to read.\n");
      return failRun();
    }
    gLine.lineLimit = token.intValue;
  }
  if (bare && gLine.readingCommandFile) {
    ZbCommandFileReset();
    return kRunDone;
  }
  if (gLine.files.empty()) {
    say(kZbChannelWarning, "No input file is open.\n");
    return kRunDone;
  }
  // The wait cursor for the whole file; a file read from a file has it
  // already.
  const bool outermost = !gLine.readingCommandFile;
  // The file this request reads; the files above it are opened from it.
  // Its lines run until its end or the count; a file a line of it opens is
  // read by the request of that line, and one left open there ("@ file n")
  // waits above it for a request of its own while this one goes on.
  const std::size_t first = gLine.files.size() - 1;
  const int id = gLine.files[first].id;
  const int wasReading = gLine.files[first].reading;
  const int outerFile = gLine.readingFile;
  gLine.files[first].reading = 1;
  if (outermost) {
    WiCursorWait();
    gLine.fileStop.clear();
  }
  setReading(true);
  // What follows the request on its line runs after the lines it reads, not
  // among the tokens of the first of them.
  std::deque<ZbLineToken> rest;
  rest.swap(zbscancom().queue);
  const int limit = gLine.lineLimit;
  int read = 0;
  gLine.abort = false;
  bool interrupted = false;
  std::string line;
  for (;;) {
    if (ZbTerminationPending() != 0) ZbLineTerminate();
    if (gLine.abort || (limit > 0 && read >= limit)) break;
    // A line of it may have closed it ("@..").
    const std::ptrdiff_t at = filePosition(id);
    if (at < 0) break;
    if (ZbInterruptPending()) {
      interrupted = true;
      break;
    }
    const auto position = static_cast<std::size_t>(at);
    ZbCommandFile& f = gLine.files[position];
    int error = 0;
    const LineRead got = readLine(f, line, error);
    if (got == LineRead::Interrupted) {
      // Waiting for a FIFO's next line: neither the line that comes nor
      // any after it is run.
      if (ZbTerminationPending() != 0) ZbLineTerminate();
      interrupted = true;
      break;
    }
    if (got == LineRead::Failed) {
      // A file that fails half way is no file read to its end: the lines
      // after the failure did not run.
      say(kZbChannelError, "Cannot read file: " + f.path + "\n" + std::strerror(error) + "\n");
      noteFileStop(f.path + " could not be read to its end");
      closeFile(position, false, kZbChannelError);
      gLine.abort = true;
      break;
    }
    if (got == LineRead::End) {
      closeFile(position, true, kZbChannelInformation);
      break;
    }
    ++f.nextLine;
    ++read;
    gLine.readingFile = id;
    // F may not outlive the line: a request on it opens or closes files.
    const std::string where = "line " + std::to_string(f.nextLine - 1) + " of " + f.path;
    // A line that cannot be read as a command (a binary file, a device) is
    // refused before anything of it is shown or logged; the refusal ends
    // the reading.
    if (ZbLineRefuseUnreadable(line, where)) {
      noteFileStop(where + " cannot be read as a command");
      continue;
    }
    say(kZbChannelEcho, line.back() == '\n' ? line : line + "\n");
    if (line.back() == '\n' && (line.size() < 2 || line[line.size() - 2] != '\r')) line.insert(line.size() - 1, "\r");
    ZbLineInput(line);
    if (gLine.abort) noteFileStop(where + " was refused");
  }
  gLine.readingFile = outerFile;
  if (const std::ptrdiff_t at = filePosition(id); at >= 0)
    gLine.files[static_cast<std::size_t>(at)].reading = wasReading;
  // The command file given at start stops only to end the session, at once,
  // whatever stopped it: the interpreter, the command's routine, a warning
  // or a file that could not be read. Its caller reads the exit code.
  if (gLine.abort && gLine.startFile) ZbLineEndAfterRefusal();
  // The interrupt stops every file being read: a file read from a file
  // leaves the request to the run that reads the file around it, which
  // would otherwise go on with the rest of the inner file.
  if (outermost) ZbInterruptClear();
  // Input that nobody watches had lines skipped that a calling script
  // believes were run: the session's exit code must say so. At a terminal
  // the user who pressed the key (also to give up waiting for a FIFO's
  // writer) is told so and goes on typing.
  if (interrupted) {
    // What followed the request on its line was to run after the file.
    ZbLineQueueClear();
    if (!gLine.terminal) {
      gLine.failed = true;
      if (outermost) ZbLineInputInterrupted();
    } else if (outermost) {
      say(kZbChannelWarning, kFileInterrupted);
    }
  } else if (outermost && gLine.abort && gLine.terminal && !gLine.startFile) {
    endStoppedFiles(first);
  }
  if (outermost) WiCursorArrow();
  ZbCommandFileReset();
  // A run that stopped takes the rest of its line along, as any refused
  // line does.
  if (!gLine.abort && !interrupted)
    zbscancom().queue.insert(zbscancom().queue.begin(), std::make_move_iterator(rest.begin()),
                             std::make_move_iterator(rest.end()));
  return gLine.abort ? kRunError : kRunDone;
}

std::vector<std::string> ZbLineAlternatives(int& defaultIndex) {
  defaultIndex = -1;
  std::vector<std::string> out;
  ZbMenuItem* current = ZbDialogCurrent();
  if (current == nullptr) return out;
  for (const MaybeText& w : ZbLineItemAlternatives(current))
    if (w) out.push_back(*w);
  if (const MaybeText def = LxStrTrim(ZbLineDefault(current)); def && !def->empty()) {
    auto it = std::find(out.begin(), out.end(), *def);
    if (it == out.end()) it = out.insert(out.begin(), *def);
    defaultIndex = static_cast<int>(it - out.begin());
  }
  for (std::string& t : out)
    if (t.find(' ') != std::string::npos) t = "'" + t + "'";
  bool inTransparentButton = false;
  for (ZbMenuItem* p = current->parent; p != nullptr && !inTransparentButton; p = p->parent)
    inTransparentButton = p->kind == kZbRadioButton && ZbMenuItemGetTransparent(p) != 0;
  if (current->loop && current->kind != kZbMListBox) out.emplace_back("END");
  else if (current == zbappstate().menuBar || inTransparentButton || current->kind == kZbMListBox) out.emplace_back("LOOP");
  return out;
}

void ZbLineInputInterrupted() {
  gLine.failed = true;
  if (gLine.inputInterrupted) return;
  gLine.inputInterrupted = true;
  // Standard input, a pipe or a file given to it, is no command input file.
  say(kZbChannelWarning,
      gLine.readingCommandFile ? kFileInterrupted : "Interrupt: the rest of the command input is not run.\n");
}

bool ZbCmdFileActive() { return !gLine.files.empty(); }

void ZbCommandFileReset() { gLine.lineLimit = 0; }

}  // namespace liskavor
