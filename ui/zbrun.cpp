#include "ui/zbrun.h"

#include <ctime>
#include <unistd.h>

#include "foundation/cmdline.h"
#include "foundation/utxlib.h"
#include "ui/databuf.h"
#include "ui/prtalk.h"
#include "ui/zbactivate.h"
#include "ui/zbcalc.h"
#include "ui/zbcbk.h"
#include "ui/zbinterrupt.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"
#include "ui/zblinein.h"
#include "ui/zboutput.h"
#include "ui/zbscan.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

ZbRunCom gRun;

constexpr int kStartupLineLimit = 1000;

void endOfInputLines() {
  ZbOutAppend("\n\n");
  ZbOutAppend(" ***************************************************\n");
  ZbOutAppend(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n");
  ZbOutAppend(" ***************************************************\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
}

// The input entered a command and did not leave it: a dialog, a list or a
// loop's pass still waits for input, or a line continued with a backslash
// waits for its rest. A loop waiting for its next pass, after passes that
// ran, left nothing of what was typed unrun: each pass is a whole command.
bool insideCommand() {
  if (gRun.pendingContinuation) return true;
  if (zblinecom().stack.size() <= 1) return false;
  const ZbMenuItem* current = ZbDialogCurrent();
  return !(current->loop && ZbJnlAllWritten());
}

// WHAT ("The input", "The command file F") ended inside a command: the
// command is named as not run, and the session's exit code says so.
void commandNotRun(const std::string& what) {
  std::string command = ZbJnlCommandText();
  if (gRun.pendingContinuation) {
    if (!command.empty()) command.pop_back();
    const std::string rest = LxStrTrim(*gRun.pendingContinuation).value_or("");
    command += (command.empty() || rest.empty() ? "" : " ") + rest + "\n";
  }
  ZbOutAppend("\n" + what + " ended inside a command, which is not run:\n" + command);
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  zblinecom().failed = true;
}

bool isEndOfInput(const std::string& line) {
  if (line.empty()) return true;
  std::string bare = line;
  while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
  return bare == kZbEndOfInputMarker;
}

MaybeText argumentText(const char* name) {
  int status = 0;
  MaybeText value = ArgGetText(name, status);
  if (status != 0) return std::nullopt;
  return value;
}

[[noreturn]] void failStart() {
  zblinecom().failed = true;
  ZbExit();
}

// The DefineLists whose Idents serve as IfFlag names.
void fillFlagLists() {
  ZbMenuItem* root = gRun.menuBar != nullptr ? ZbMenuItemTop(gRun.menuBar) : nullptr;
  if (root == nullptr || zbitemcom().hooks.defineListFill == nullptr) return;
  for (ZbMenuItem* c = root->firstChild; c != nullptr; c = c->nextSibling) {
    if (c->kind != kZbDefineList) continue;
    const NullableText ident = zbFirstText(c->ident);
    if (ident.null() || LxListFind(zbitemcom().flagNames.head(), ident, 1) == nullptr) continue;
    zbitemcom().hooks.defineListFill(c);
  }
}

// An interrupt of input that nobody watches, whether it arrived while a
// line ran, while the next one was awaited, or stopped a command file that
// the input ran, ends the session. The line in progress has completed or
// was refused: nothing is left half done.
void endIfInterrupted() {
  if (ZbTerminationPending() != 0) ZbLineTerminate();
  if (!zblinecom().inputInterrupted && !ZbInterruptPending()) return;
  ZbLineInputInterrupted();
  ZbExitViaItem();
}

}  // namespace

ZbRunCom& zbruncom() { return gRun; }

// Blanks, "!" and "$" in the path stay part of it.
std::string zbQuotedPath(const std::string& path) {
  std::string out = "'";
  for (char c : path) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

void zbrunReset() { gRun = ZbRunCom{}; }

void ZbLineSetup(ZbMenuItem* menuBar) {
  ZbCalcSymbolsInit();
  ZbCalcSeed(static_cast<std::int32_t>(std::time(nullptr)));
  gRun.menuBar = menuBar;
  zbappstate().menuBar = menuBar;
  ZbPageViewerInit(nullptr, 0);
  ZbDialogReset(menuBar);
  zblinecom().terminal = ::isatty(0) != 0;
  zbitemcom().hooks.setExitItem = ZbSetExitItem;
}

std::string ZbLineInput(NullableText text) {
  // The abort flag tells whoever reads the input that the line stopped: it
  // is set by any of its tokens and kept to the line's end.
  zblinecom().abort = false;
  zblinecom().writeFailed = false;
  zblinecom().failedWrite.clear();
  std::string line = text.null() || text.view().empty() ? std::string(" ") : std::string(text.view());
  if (ZbLineRefuseUnreadable(line)) {
    gRun.pendingContinuation.reset();
    return ZbLinePrompt();
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (gRun.pendingContinuation) {
    line = *gRun.pendingContinuation + line;
    gRun.pendingContinuation.reset();
  }
  if (!line.empty() && line.back() == '\\') {
    line.pop_back();
    gRun.pendingContinuation = line;
    return ">> ";
  }
  zbscancom().calculatorError = false;
  ZbLineTokenize(line);
  // A calculator error in input nobody watches is a refused line like any
  // other; at a terminal the user sees the report and goes on.
  if (zbscancom().calculatorError && (!zblinecom().terminal || zblinecom().readingCommandFile)) {
    zbscancom().calculatorError = false;
    zblinecom().abort = true;
    ZbLineRefuse();
    return ZbLinePrompt();
  }
  gRun.lastWasAbort = false;
  while (!ZbLineQueueEmpty()) {
    ZbLineToken token = ZbLineQueueTake();
    if (zblinecom().startupStage && (token.type == kZbTokTop || token.type == kZbTokFile)) {
      ZbOutAppend(token.typed.value_or("") + " cannot be used at this stage\n");
      ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
      ZbLineQueueClear();
      break;
    }
    gRun.lastWasAbort = token.type == kZbTokAbort;
    ZbLineInterpret(std::move(token));
    ZbLineCheckValid();
    // A line that stops a command file, or input that nobody watches,
    // stops there: what follows on it was meant to run after what was
    // refused or warned about.
    if (zblinecom().abort && (zblinecom().readingCommandFile || !zblinecom().terminal)) {
      ZbLineQueueClear();
      break;
    }
  }
  return ZbLinePrompt();
}

void ZbLineTerminate() {
  ZbOutAppend("\nSession ended by signal " + std::to_string(ZbTerminationPending()) +
              ": the model file and the journal are closed.\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
  zblinecom().failed = true;
  ZbExit();
}

void ZbLineStart() {
  ZbInterruptCatchSignals();
  ZbMenuItem* root = gRun.menuBar != nullptr ? ZbMenuItemTop(gRun.menuBar) : nullptr;
  const int answered = ZbLineJnlDbsPrompt();
  if (answered == 0) failStart();
  if (answered == 1 && ZbJnlOpen(root) == 0) failStart();
  if (ZbCbkStartApplication() != 0) failStart();
  if (gRun.talkingToParent && zbactivatecom().status == 0) PrTlkOpen();
  fillFlagLists();
  const MaybeText file = argumentText("COMMAND-FILE");
  const bool commandFile = file && !LxIsBlank(*file);
  // The line that runs the command file given at start is no line of
  // standard input, which may have answered the start-up.
  zblinecom().consoleLine = 0;
  if (commandFile) {
    zblinecom().startFile = true;
    gRun.firstPrompt = ZbLineInput("@" + zbQuotedPath(*file));
    zblinecom().startFile = false;
    zblinecom().startFileRun = true;
    if (zblinecom().abort) zblinecom().failed = true;
  }
  if (const MaybeText forced = argumentText("FORCED-EXIT"); forced && LxStrEqualNoCase(LxStrTrim(*forced), "ON")) {
    ZbOutAppend("\nProgram exit requested from command line\n");
    // Lines piped in or redirected from a file look as if they were meant
    // to run: say why none of them did.
    if (!commandFile && !gRun.talkingToParent && prTlkConsoleHoldsInput())
      ZbOutAppend("Lines left on standard input are not run: FORCED-EXIT without COMMAND-FILE ends the program at once.\n");
    ZbOutFlush(kZbChannelInformation, kZbOwnerNoWindow);
    if (commandFile && insideCommand()) commandNotRun("The command file " + *file);
    ZbExitViaItem();
  }
  ZbLineMainLoop(gRun.firstPrompt ? *gRun.firstPrompt : ZbLinePromptText(gRun.menuBar).value_or(""));
}

void ZbLineMainLoop(std::string prompt) {
  const bool watched = zblinecom().terminal;
  for (;;) {
    // Input that nobody watches is a command file to whoever wrote it: an
    // interrupt stops its reading before another line runs, with exit 1,
    // instead of dropping one line and running the rest. At a terminal the
    // user who pressed Ctrl-C goes on typing.
    if (!watched) endIfInterrupted();
    ZbInterruptClear();
    PrTlkSet("Parent");
    const MaybeText line = PrTlkReceiveCommand(prompt);
    zblinecom().consoleLine = prtalkcom().lastConsoleLine;
    if (ZbTerminationPending() != 0) ZbLineTerminate();
    if (!watched) endIfInterrupted();
    if (!line) ZbExitViaItem();
    if (isEndOfInput(*line)) {
      if (insideCommand()) commandNotRun("The input");
      endOfInputLines();
      ZbExitViaItem();
    }
    if (ZbInterruptPending()) {
      prompt = ZbLineInput("..");
      ZbInterruptClear();
    } else {
      zblinecom().abort = false;
      prompt = ZbLineInput(*line);
      // Piped input is a command file without a name: a command that was
      // refused on the way ends the session as it would there.
      if (zblinecom().abort && !zblinecom().terminal) ZbLineEndAfterRefusal();
    }
    if (gRun.talkingToParent) {
      PrTlkSet("Parent");
      BfPutTxt("Prompt", prompt);
      PrTlkSendEvent(zbactivatecom().status != 0 ? 1 : 0, 1);
      BfClearBuffer();
    }
  }
}

bool ZbLineStartupPrompt(ZbMenuItem* startupItem) {
  if (startupItem == nullptr || startupItem->parent == nullptr) return false;
  ZbMenuItem* owner = startupItem->parent;
  const int kind = owner->kind;
  owner->kind = kZbMenuBar;
  ZbDialogReset(owner);

  std::vector<std::string> prefilled;
  const MaybeText prefix = argumentText("PREFIX");
  const MaybeText name = argumentText("NAME");
  const MaybeText status = argumentText("STATUS");
  // The file names arrive quoted, so that a path with "/" or "." in it is
  // one text to the field; a missing one is a blank (the field's default).
  auto answer = [](const MaybeText& text) { return text && !LxIsBlank(*text) ? zbQuotedPath(*text) : std::string(" "); };
  if (prefix || name || status) prefilled = {answer(prefix), answer(name), status.value_or(" ")};
  std::size_t nextAnswer = 0;
  std::string prompt = ZbLineInput(zbLabelText(startupItem).copy().value_or(""));
  zblinecom().startupStage = true;
  ZbInterruptClear();

  bool givenUp = false;
  int count = 0;
  for (;;) {
    const bool isPrefilled = nextAnswer < prefilled.size();
    MaybeText line;
    if (isPrefilled) {
      line = prefilled[nextAnswer++];
    } else {
      line = PrTlkReceiveCommand(prompt);
    }
    zblinecom().consoleLine = isPrefilled ? 0 : prtalkcom().lastConsoleLine;
    if (ZbTerminationPending() != 0) ZbLineTerminate();
    if (!line) {
      givenUp = true;
      break;
    }
    if (!isPrefilled && isEndOfInput(*line)) {
      endOfInputLines();
      givenUp = true;
      break;
    }
    if (ZbInterruptPending()) {
      ZbInterruptClear();
      givenUp = true;
      break;
    }
    ZbMenuItem* before = ZbDialogCurrent();
    zblinecom().startupRefused = false;
    zblinecom().abort = false;
    prompt = ZbLineInput(*line);
    // The start's own accept may refuse what was answered (a missing model
    // name, say): the start-up is then not done, and is asked for again.
    const bool acceptRefused = zblinecom().abort && ZbDialogCurrent() == owner;
    const bool refusedHere = zblinecom().startupRefused || acceptRefused;
    if ((isPrefilled && refusedHere && ZbDialogCurrent() == before) || gRun.lastWasAbort) {
      givenUp = true;
      break;
    }
    if (refusedHere && !zblinecom().terminal) {
      givenUp = true;
      break;
    }
    if (ZbDialogCurrent() == owner && !acceptRefused) break;
    if (++count >= kStartupLineLimit) {
      ZbOutAppend("\n\nCommand line argument: Specify database/journal file prefix, name and status\n\n");
      ZbOutAppend(" *********************************\n");
      ZbOutAppend(" *     FORCED EXIT OF PROGRAM    *\n");
      ZbOutAppend(" *********************************\n");
      ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
      givenUp = true;
      break;
    }
    if (acceptRefused) prompt = ZbLineInput(zbLabelText(startupItem).copy().value_or(""));
  }
  owner->kind = kind;
  zblinecom().startupStage = false;
  ZbDialogReset(gRun.menuBar);
  gRun.startupForcedExit = givenUp;
  return !givenUp;
}

int ZbLineJnlOpen() {
  if (gRun.menuBar == nullptr || zbstartupcom().dialog == nullptr) return 1;
  // The journal's header takes the host facts through the value buffer,
  // which still holds what the running callback has put there: it is
  // given back as it was.
  ZbAiSelect();
  BfBuffer* values = BfFindBuffer(kZbValueBufferName);
  BfBuffer* current = databufcom().current;
  const std::optional<BfBuffer> saved = values != nullptr ? std::optional<BfBuffer>(*values) : std::nullopt;
  const int opened = ZbJnlOpen(ZbMenuItemTop(gRun.menuBar));
  if (values != nullptr) *values = *saved;
  databufcom().current = current;
  return opened;
}

bool ZbJnlDbsExists() { return zbstartupcom().dialog != nullptr; }

void ZbLineMessage(NullableText text, NullableText second) {
  ZbOutAppend(text);
  if (!second.null()) ZbOutAppend(" " + std::string(second.view()) + "\n");
  else ZbOutAppend("\n");
  ZbOutFlush(kZbChannelError, kZbOwnerNoWindow);
}

void ZbExit() {
  const int code = zblinecom().failed ? 1 : 0;
  if (!gRun.exitDone) {
    gRun.exitDone = true;
    ZbJnlClose();
    if (gRun.talkingToParent) {
      PrTlkSet("Parent");
      PrTlkSendEvent(-1, 0);
      PrTlkClose();
      PrTlkDelete("Parent");
    }
  }
  UXEXIT(code);
}

void ZbSetExitItem(ZbMenuItem* item) { gRun.exitItem = item; }

void ZbExitViaItem() {
  if (gRun.exitItem != nullptr && !gRun.exitDone) ZbMenuItemActivate(true, gRun.exitItem);
  ZbExit();
}

}  // namespace liskavor
