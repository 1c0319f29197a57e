// The journal file: every command the user completes is written in
// line-mode syntax, so that the journal replays as a command input file.
//
// Tokens are first collected in the command log as the interpreter accepts
// them; when a command completes, the log is laid out in lines of at most 78
// characters (continuations indented) and written, and the log is cut back.
// The file begins with a "%% " header and ends with a "%% " trailer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// Log-only node types besides the token types.
inline constexpr int kZbJnlReplaceMark = 24;
inline constexpr int kZbJnlNewlineMark = 25;

inline constexpr int kZbJnlLineWidth = 79;

struct ZbJnlNode {
  int type = 0;
  MaybeText text;
  ZbMenuItem* item = nullptr;
  int written = 0;
};

struct ZbJournalCom {
  MaybeText fileName;
  std::FILE* file = nullptr;
  // Oldest first; nodes are added and cut at the back.
  std::vector<ZbJnlNode> log;
  // Layout state.
  std::string lines;
  int column = 0;
  int indent = 0;
  bool afterStart = false;
  int shutdownStep = -1;
  // A write failed and left a part of its text that could not be taken
  // back: the journal is written no more. (A write whose text was taken
  // back leaves the journal as it was, and the next text is tried.)
  bool failed = false;
  // Runs when a command whose model file is on disk could not be
  // committed with its journal text (the commit record or the text failed;
  // entered by the application, which undoes the command there, so that the
  // model holds no command the journal lacks).
  void (*commandNotJournalled)() = nullptr;
  // The graphical action being translated: the item whose action it is,
  // whether each completed command is written at once, and the items the
  // dialog walk has met (a walk that meets one again cannot be replayed).
  ZbMenuItem* stopItem = nullptr;
  int writeAsYouGo = 1;
  std::vector<ZbMenuItem*> visited;
  // While a windowed action is composed, the lines its commands would
  // write are kept here instead (zbJnlComposeAction).
  bool composing = false;
  std::string composed;
  // While the session's start may still fail (zbJnlHoldStart), a journal
  // opened anew is written beside its name, to BUILDING, and takes the
  // name when the start is complete; a journal continued is cut back to
  // STARTLENGTH, its length as the start found it, when the start fails.
  bool startHeld = false;
  std::string building;
  std::int64_t startLength = -1;
};

ZbJournalCom& zbjnlcom();
// Closes an open journal without a trailer and empties the log (tests).
void zbjnlReset();

int ZbJnlOpen(ZbMenuItem* owner);
// The session's start, which opens the journal next, may still fail: until
// zbJnlStartDone the journal moves no file and can be taken back
// (zbJnlTakeBackStart). No effect on a journal open already.
void zbJnlHoldStart();
// The start is complete: a journal built beside its name takes it, a file
// of that name kept as name + ".bak". 0, or the errno of the rename that
// failed (nothing has moved then; the start is to be taken back).
int zbJnlStartDone();
// The start failed: the journal is let go without its closing lines, and
// left as the start found it (one opened anew removed, one continued cut
// back to its length then). The journal's close does this too while the
// start is held.
void zbJnlTakeBackStart();
void ZbJnlReopen(NullableText path, int overwrite);
void ZbJnlClose();
// Closes the journal without its trailer: a session that lets its files go
// (after a command it could not undo) writes nothing more to it, so that
// the next open finds it as the command's rollback file describes it.
void ZbJnlAbandon();
std::string ZbJnlDate();
void ZbJnlLog(int type, NullableText text, ZbMenuItem* item);
void ZbJnlLogOpen(ZbMenuItem* item);
void ZbJnlLogComment(NullableText text);
void ZbJnlLogValue(NullableText text, ZbMenuItem* item);
// The text as the journal writes a value: quoted whenever the scanner
// would not read it back as the same single value.
std::string ZbJnlQuote(NullableText text);
bool ZbJnlPending();
// Every word of the command log has gone to the journal: what the log
// still holds is the loop whose passes those were.
bool ZbJnlAllWritten();
void ZbJnlDrop(int n);
void ZbJnlWriteCommand(int suppress, int drop);
// The command typed so far, laid out as the journal would write it.
std::string ZbJnlCommandText();
void ZbJnlShowCommand();
void ZbJnlOutputListener(int level, std::string_view text);
// Translates the windowed action of ITEM into the line command that does
// the same, in the command log (written at once where a command completes
// when WRITE_AS_YOU_GO is 1).
void ZbJnlLogAction(ZbMenuItem* item, int writeAsYouGo);
// A windowed action that its routine accepted: translated, written, and
// cut from the log, so nothing of it is left to hold up the next command.
void zbJnlJournalAction(ZbMenuItem* item);
// The same translation, but the lines are returned instead of written: an
// accepted dialog's values are taken as the routine saw them, and the lines
// are written once the model holds the command (zbJnlWriteComposed), so
// that their write is the command's commit.
std::string zbJnlComposeAction(ZbMenuItem* item);
// Writes lines that zbJnlComposeAction returned (nothing for none).
void zbJnlWriteComposed(const std::string& lines);
// A transaction made complete whose rollback file could not be removed
// (rbkTakeLeftover): the user is told so, with DONE (what is complete,
// when not told already), and that the file left changes nothing.
void zbJnlTellLeftover(std::string_view done);
// Whether the journal PATH was left by a session that never ended: its last
// session's opening lines have no closing lines after them (a session that
// was killed, or whose process died). False for a journal that cannot be
// read.
bool zbJnlLeftOpen(const std::string& path);

}  // namespace liskavor
