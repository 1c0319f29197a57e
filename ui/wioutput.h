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

// The program instance's handle, kept for the text windows and dialogs of a
// windowed start (line mode leaves it empty).
using WiInstance = void*;

struct WiOutputCom {
  WiInstance instance = nullptr;
  std::string programName;   // title of message boxes
  bool boxesOn = false;      // switched on only by a windowed start
  bool sigintCaught = false;
};

WiOutputCom& wioutputcom();
// Forgets the program name and releases SIGINT (tests).
void wiOutputReset();

// Keeps the program instance's handle; the program entry hands it over once.
void WiTextWSetInstance(WiInstance instance);

// ---- Message boxes ---------------------------------------------------------

// Keeps NAME for message boxes; message boxes are switched on only by a
// windowed start, which this build does not have.
void WiOutputInit(NullableText name, int mode);
// 0 when message boxes are not switched on (the caller then writes the text
// to the standard streams), else 1.
int WiMessageBox(int channel, ZbWindow owner, std::string_view text);
// A message box without owner: code 100 information, 101 warning, 102 error,
// 110 help, any other code an error. In line mode the text (without trailing
// blanks, with a line end) is written on the stream of that channel.
void AIMSGB(int code, std::string_view text);

// ---- The print window ------------------------------------------------------

// Creates the print window when an owner is given; returns 1.
int WiPrintWindowOpen(NullableText programName, ZbWindow owner);
// Re-arms the print window for the next output; returns 1.
int WiPrintWindowReset();
// Adds a line: 0 when there is no print window, 2 when its Stop button was
// pressed, 1 otherwise.
int WiPrintWindowAddLine(std::string_view text);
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
