// The line-mode interpreter: queued tokens become walks through the item
// tree. Words choose alternatives of the current menu or dialog, values
// fill fields, dialogs are entered and their callbacks run, and a completed
// command is written to the journal. The dialog stack tells where the user
// is; command input files are read here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"
#include "ui/zblistkinds.h"
#include "ui/zbtoken.h"

namespace liskavor {

inline constexpr int kZbMaxInputLine = 999;
// Command input files open inside one another at most.
inline constexpr int kZbMaxCommandFileDepth = 20;
inline constexpr int kZbMaxConsecutiveErrors = 1000;

struct ZbCommandFile {
  // A regular file, or input read once to its end: a FIFO that another
  // program writes into, a character device (platform/streaminput.h).
  int fd = -1;
  bool seekable = false;
  // Bytes read from fd and not yet taken as lines.
  std::string buffer;
  std::string path;
  // The file's canonical path: no file can be opened a second time under
  // another spelling.
  std::string canonical;
  int nextLine = 1;
  // Names the entry while the files below and above it come and go.
  int id = 0;
  // 1 while a request reads the file: a request of one of its lines (or of
  // a file it opened) that names it would read it for ever and is refused.
  // A file left open by "@ file n" is 0 and waits for a request of its own.
  int reading = 0;
};

// A LOOP typed in a dialog: what the dialog's lists held when it was
// typed. Each pass starts from that, as the command of the pass, typed
// whole, would: a pass that includes a name adds it to that, not to what
// the pass before selected.
struct ZbLoopStart {
  ZbMenuItem* item = nullptr;
  std::vector<ZbListValue> lists;
};

struct ZbLineCom {
  // Bottom first; never empty once set up.
  std::vector<ZbMenuItem*> stack;
  ZbMenuItem* commandLevel = nullptr;
  int errorCount = 0;
  bool abort = false;
  bool readingCommandFile = false;
  bool startupStage = false;
  // A token was refused while the start-up dialog was answered.
  bool startupRefused = false;
  // Newest last.
  std::vector<ZbCommandFile> files;
  int lineLimit = 0;
  int lastFileId = 0;
  // The file whose line runs now (its id; 0 for none): not always the
  // newest, which may be one that a line of it left open.
  int readingFile = 0;
  // Input comes from a person at a terminal: a refused line is reported
  // and typed again instead of ending the session.
  bool terminal = false;
  // The session met an error that its exit code must report.
  bool failed = false;
  // An interrupt stopped input that nobody watches, and it was said so:
  // no line after it is run.
  bool inputInterrupted = false;
  // The command file given at start (COMMAND-FILE) is being read: a refused
  // line of it, or of a file it opens, ends the session as input that
  // nobody watches does, also at a terminal and in the main window.
  bool startFile = false;
  // That file has been run: a refused line of standard input after it may
  // come of a missing EXIT at its end or a missing FORCED-EXIT.
  bool startFileRun = false;
  // What stopped the reading of command files ("line 3 of a.jnl was
  // refused"); empty while nothing did.
  std::string fileStop;
  // The command of this line was refused because a write failed, not
  // because of its input; what was written ("the model file or the
  // journal", "a scratch file", "a print or plot file").
  bool writeFailed = false;
  std::string failedWrite;
  // The line of standard input that runs now, from 1 (PrTalkCom's count);
  // 0 while the line comes from anywhere else. Piped input that ends on a
  // refused line names it as a command file's line is named.
  int consoleLine = 0;
  // The loops typed in dialogs; an entry whose item no longer loops is
  // stale.
  std::vector<ZbLoopStart> loopStarts;
};

ZbLineCom& zblinecom();
// Closes the command files and forgets the stack (tests).
void zblineReset();

void ZbLineInterpret(ZbLineToken token);
ZbMenuItem* ZbDialogCurrent();
void ZbDialogPush(ZbMenuItem* item);
ZbMenuItem* ZbDialogPop();
ZbMenuItem* ZbDialogBack(int n);
void ZbDialogReset(ZbMenuItem* item);
bool ZbDialogOnStack(ZbMenuItem* item);
void ZbLineAbort(int n);
// Ends the session after a command refused while the input is not a
// terminal: the input file error banner, then the Exit item (exit code 1).
void ZbLineEndAfterRefusal();
// A command was refused after its line was taken (by its routine, or a
// write that failed). Input that nobody watches and the command file given
// at start end the session here; a command file that a person ran (an "@"
// at a terminal or in the main window's command field) stops after this
// line; typed input goes on.
void ZbLineCommandRefused();
// The command of this line is refused because a write of WHAT failed:
// where that ends the session, its closing lines say so instead of
// blaming the input.
void ZbLineWriteFailed(std::string_view what = "the model file or the journal");
// Refuses, as any refused line, a line longer than kZbMaxInputLine, one
// holding a NUL character (the rest of the input would be read out of
// step, or stored cut at the NUL) or one that is not text (not UTF-8, or
// holding control characters: a binary file, a device). WHERE names the
// line for the message that ends input nobody watches ("line 3 of
// f.jnl"); empty for a line of standard input. False when the line may be
// read.
bool ZbLineRefuseUnreadable(const std::string& line, const std::string& where = {});
// The line just read is refused (already reported): at a terminal the user
// types again; other input ends with the input file error.
void ZbLineRefuse();
void ZbLineCheckValid();
bool ZbLineActivate(ZbMenuItem* item);
std::string ZbLinePrompt();
// The alternatives of the current position for a list to click: texts with
// a blank quoted, the default (put first when it is not one of them) at
// DEFAULTINDEX (-1: none), "END" in a loop, "LOOP" where one may start.
std::vector<std::string> ZbLineAlternatives(int& defaultIndex);
// 0 done, 1 ended in an error, 2 the request was refused (no such file,
// a bad line count ...; already said).
int ZbCommandFileRun();
// Input that nobody watches (a command file, a pipe) was interrupted: says
// once that the rest of it is not run, and marks the session failed.
void ZbLineInputInterrupted();
bool ZbCmdFileActive();
// Drops the count of lines still to read. The reading flags stay with the
// requests that read their files: a request of a nested file that ends
// does not make the files around it look unread.
void ZbCommandFileReset();

}  // namespace liskavor
