#include "ui/wioutput.h"

#include <csignal>

#include "ui/zbinterrupt.h"

namespace liskavor {

namespace {

WiOutputCom gWiOutput;

// Set by the signal handler, so it must be a lock-free flag outside the
// module's state struct: the handler may touch nothing else.
volatile std::sig_atomic_t gSigintPending = 0;

extern "C" void onSigint(int) {
  if (gSigintPending != 0) {
    // The first Ctrl-C was never noticed: let the second one end the
    // process. SIGINT stays blocked until the handler returns, so the
    // raised signal is delivered then with its default action.
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  gSigintPending = 1;
}

std::string_view trimmedWhite(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0) {
    const char c = text[n - 1];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\0') break;
    --n;
  }
  return text.substr(0, n);
}

}  // namespace

WiOutputCom& wioutputcom() { return gWiOutput; }

void wiOutputReset() {
  wiInterruptReleaseSigint();
  gWiOutput = WiOutputCom();
}

void wiInstallWindowHooks(const WiWindowHooks& hooks) { gWiOutput.hooks = hooks; }

// ---- Message boxes -----------------------------------------------------------

void WiOutputInit(NullableText name, int mode) {
  if (!name.null()) gWiOutput.programName = std::string(name.view());
  if (mode == 1 && gWiOutput.hooks.messageBox != nullptr) gWiOutput.boxesOn = true;
}

int WiMessageBox(int channel, ZbWindow owner, std::string_view text) {
  if (!gWiOutput.boxesOn || gWiOutput.hooks.messageBox == nullptr) return 0;
  return gWiOutput.hooks.messageBox(channel, owner, text);
}

void WiSetMainTitle(NullableText text) {
  if (gWiOutput.hooks.setMainTitle != nullptr) gWiOutput.hooks.setMainTitle(text);
}

void WiCursorWait() {
  if (gWiOutput.hooks.cursorWait != nullptr) gWiOutput.hooks.cursorWait();
}

void WiPrinterSetupOpen() {
  if (gWiOutput.hooks.printerSetup != nullptr) gWiOutput.hooks.printerSetup();
}

void WiCursorArrow() {
  if (gWiOutput.hooks.cursorArrow != nullptr) gWiOutput.hooks.cursorArrow();
}

void AIMSGB(int code, std::string_view text) {
  if (gWiOutput.hooks.messageBoxByCode != nullptr) {
    gWiOutput.hooks.messageBoxByCode(code, text);
    return;
  }
  int channel = kZbChannelError;  // any other code shows as an error
  if (code == kZbChannelInformation || code == kZbChannelWarning || code == kZbChannelQuestion) channel = code;
  std::string line(trimmedWhite(text));
  line += '\n';
  zbOutWriteChannel(channel, line);
}

// ---- The print window --------------------------------------------------------

int WiPrintWindowOpen(NullableText programName, ZbWindow owner) {
  if (gWiOutput.hooks.printWindowOpen == nullptr) return 0;
  return gWiOutput.hooks.printWindowOpen(programName, owner);
}

int WiPrintWindowReset() {
  return gWiOutput.hooks.printWindowReset == nullptr ? 0 : gWiOutput.hooks.printWindowReset();
}

int WiPrintWindowAddLine(std::string_view text) {
  return gWiOutput.hooks.printWindowAddLine == nullptr ? 0 : gWiOutput.hooks.printWindowAddLine(text);
}

int WiPrintWindowStopped() {
  return gWiOutput.hooks.printWindowStopped == nullptr ? 0 : gWiOutput.hooks.printWindowStopped();
}

bool wiPrintWindowExists() {
  return gWiOutput.hooks.printWindowExists != nullptr && gWiOutput.hooks.printWindowExists();
}

// ---- The interrupt dialog ----------------------------------------------------

int WiInterruptShow(NullableText text) {
  return gWiOutput.hooks.interruptShow == nullptr ? 0 : gWiOutput.hooks.interruptShow(text);
}

bool WiInterruptPoll() {
  if (gSigintPending != 0) {
    gSigintPending = 0;
    ZbInterruptSet();
    return true;
  }
  return gWiOutput.hooks.interruptPoll != nullptr && gWiOutput.hooks.interruptPoll();
}

void WiInterruptClose() {
  if (gWiOutput.hooks.interruptClose != nullptr) gWiOutput.hooks.interruptClose();
}

void wiInterruptCatchSigint() {
  struct sigaction action {};
  action.sa_handler = onSigint;
  sigemptyset(&action.sa_mask);
  // Reads at the terminal go on after Ctrl-C; the request is noticed at the
  // next poll, which line mode makes before each line it runs.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  gWiOutput.sigintCaught = true;
}

void wiInterruptReleaseSigint() {
  if (gWiOutput.sigintCaught) {
    std::signal(SIGINT, SIG_DFL);
    gWiOutput.sigintCaught = false;
  }
  gSigintPending = 0;
}

}  // namespace liskavor
