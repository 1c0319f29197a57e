// Line-mode run and program exit: the line-mode set-up, the handling of one
// input line (shared by the console, command input files and the start-up
// dialog), the answering of the start-up dialog, the read loop, and the
// exit procedure with the exit through the application's exit item.
#pragma once

#include <string>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

// The fixed text a parent process or an input stream sends to end the
// input; compared with each received line as a whole.
inline constexpr std::string_view kZbEndOfInputMarker = "##ZORBEL-END-OF-INPUT-MARKER-0001##";
static_assert(kZbEndOfInputMarker.size() == 35);

struct ZbRunCom {
  MaybeText pendingContinuation;
  bool startupForcedExit = false;
  MaybeText firstPrompt;
  ZbMenuItem* exitItem = nullptr;
  bool exitDone = false;
  // The token processed last by the last line was "..".
  bool lastWasAbort = false;
  ZbMenuItem* menuBar = nullptr;
  bool talkingToParent = false;
};

ZbRunCom& zbruncom();
void zbrunReset();

// A path that the program itself puts into a command line, quoted.
std::string zbQuotedPath(const std::string& path);

void ZbLineSetup(ZbMenuItem* menuBar);
std::string ZbLineInput(NullableText line);
[[noreturn]] void ZbLineStart();
// Opens the journal of the start-up item's file now, when the application
// is about to say so (ZbLineStart opens it otherwise); 1 when it is open or
// there is none to open, 0 after "Cannot open journal file".
int ZbLineJnlOpen();
// Ends the session after a termination signal (SIGTERM, SIGHUP; SIGINT in the
// windowed program): the normal shutdown, exit 1.
[[noreturn]] void ZbLineTerminate();
[[noreturn]] void ZbLineMainLoop(std::string prompt);
bool ZbLineStartupPrompt(ZbMenuItem* startupItem);
bool ZbJnlDbsExists();
void ZbLineMessage(NullableText text, NullableText second);
[[noreturn]] void ZbExit();
void ZbSetExitItem(ZbMenuItem* item);
[[noreturn]] void ZbExitViaItem();

}  // namespace liskavor
