// The window layer's message, print-window and interrupt services, in the
// form they take in line mode.
//
// Zorbel calls these in both modes. In line mode there are no message
// boxes, no print window and no interrupt dialog:
//  - message boxes stay switched off, so every flushed text is written to
//    the standard streams by the output queue, and AIMSGB writes its text
//    on the stream of its channel;
//  - the print window never exists, so print lines are written to standard
//    output by AIPRTL;
//  - an interrupt is Ctrl-C: once wiInterruptCatchSigint has run, SIGINT
//    records an interrupt request that the next poll hands to Zorbel.
#pragma once

#include <string>
#include <string_view>

#include "foundation/lexlib.h"
#include "ui/zboutput.h"

namespace liskavor {

// The windowed layer (ui/windows) sits above this one; a windowed start
// installs its print window and message box here. Without them every
// routine below keeps its line-mode form.
struct WiWindowHooks {
  int (*printWindowOpen)(NullableText title, ZbWindow owner) = nullptr;
  int (*printWindowReset)() = nullptr;
  int (*printWindowAddLine)(NullableText text) = nullptr;
  int (*printWindowStopped)() = nullptr;
  bool (*printWindowExists)() = nullptr;
  void (*messageBoxByCode)(int code, std::string_view text) = nullptr;
  // The main window's: message boxes by channel (see WiMessageBox), the
  // title, and the cursor around callbacks.
  int (*messageBox)(int channel, ZbWindow owner, std::string_view text) = nullptr;
  void (*setMainTitle)(NullableText text) = nullptr;
  void (*cursorWait)() = nullptr;
  void (*cursorArrow)() = nullptr;
  void (*printerSetup)() = nullptr;
  // The interrupt dialog (see WiInterruptShow, WiInterruptPoll and
  // WiInterruptClose).
  int (*interruptShow)(NullableText text) = nullptr;
  bool (*interruptPoll)() = nullptr;
  void (*interruptClose)() = nullptr;
};

struct WiOutputCom {
  std::string programName;   // title of message boxes
  bool boxesOn = false;      // switched on only by a windowed start
  bool sigintCaught = false;
  WiWindowHooks hooks;
};

// Installs the windowed layer's routines (all or none of them).
void wiInstallWindowHooks(const WiWindowHooks& hooks);

WiOutputCom& wioutputcom();
// Forgets the program name and releases SIGINT (tests).
void wiOutputReset();

// ---- Message boxes ---------------------------------------------------------

// Keeps NAME for message boxes and as the program title; mode 1 switches
// message boxes on when a windowed start has installed the main window's.
void WiOutputInit(NullableText name, int mode);
// 0 when message boxes are not switched on (the caller then writes the text
// to the standard streams), else 1.
int WiMessageBox(int channel, ZbWindow owner, std::string_view text);
// The main window's title: the program title and TEXT (windowed only).
void WiSetMainTitle(NullableText text);
// The wait cursor while a callback runs, the arrow after (windowed only).
void WiCursorWait();
void WiCursorArrow();
// File > Select Printer...: the printer set-up (windowed only).
void WiPrinterSetupOpen();
// A message box without owner: code 100 information, 101 warning, 102 error,
// 110 help, any other code an error. In line mode the text (without trailing
// blanks, with a line end) is written on the stream of that channel.
void AIMSGB(int code, std::string_view text);

// ---- The print window ------------------------------------------------------

// Creates the print window when an owner is given; 1 when a print window
// exists afterwards, else 0.
int WiPrintWindowOpen(NullableText programName, ZbWindow owner);
// Re-arms the print window for the next output; 1 when there is one, else 0.
int WiPrintWindowReset();
// Adds a line: 0 when there is no print window, 2 when its Stop button was
// pressed, 1 otherwise.
int WiPrintWindowAddLine(std::string_view text);
// 2 when the print window was stopped, 1 when there is one, 0 without one.
int WiPrintWindowStopped();
bool wiPrintWindowExists();

// ---- The interrupt dialog --------------------------------------------------

// Shows the interrupt dialog (windowed only); 0 in line mode.
int WiInterruptShow(NullableText text);
// True when an interrupt has arrived since the last poll; it is recorded
// through ZbInterruptSet.
bool WiInterruptPoll();
void WiInterruptClose();

// Line mode: Ctrl-C (SIGINT) requests an interrupt instead of ending the
// process. A second Ctrl-C before the first was noticed ends the process as
// usual, so a command that never polls can still be stopped.
void wiInterruptCatchSigint();
// Back to the default action of SIGINT.
void wiInterruptReleaseSigint();

}  // namespace liskavor
