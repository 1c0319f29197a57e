// The interrupt request: how a long command is stopped from outside.
//
// The request is set when the user asks to abort (the interrupt dialog's
// Abort button in windowed mode, Ctrl-C in line mode) and read by whoever
// can stop cleanly: the print modules at the end of a screen page
// (AIPAGE), the reading of command input files and the line-mode read loop,
// which turn a pending interrupt into the abort token "..".
#pragma once

#include "foundation/lexlib.h"

namespace liskavor {

struct ZbInterruptCom {
  bool requested = false;
  bool dialogShown = false;
};

ZbInterruptCom& zbinterruptcom();
void zbInterruptReset();

// True when an interrupt was requested; when not yet, asks the window layer
// whether one has just arrived.
bool ZbInterruptPending();
void ZbInterruptSet();
void ZbInterruptClear();
// Shows the interrupt dialog with TEXT (windowed only), marks it shown and
// clears the request.
void ZbInterruptShow(NullableText text);
void ZbInterruptHide();

// Line mode: Ctrl-C requests an interrupt (see wiInterruptCatchSigint);
// SIGTERM and SIGHUP request the end of the session, which the read loop
// carries out through the normal shutdown (the model closed properly, the
// journal trailer written) with exit code 1.
void ZbInterruptCatchSignals();
// SIGTERM and SIGHUP request the end of the session, and so does SIGINT
// when SIGINT_ENDS (the windowed program: its input is the window, not the
// terminal that started it, so there is no next line there for Ctrl-C to
// turn into ".."; Ctrl-C ends the program as it always did, but cleanly).
// The handler also calls WAKE, when given, which must be safe in a signal
// handler, so that a wait for input returns at once. A signal that the
// process was started with ignored (SIGHUP under nohup, SIGINT in a
// background job of a script) stays ignored.
void ZbTerminationCatchSignals(void (*wake)(), bool sigintEnds);
// The first termination signal that has arrived, 0 while none.
int ZbTerminationPending();

}  // namespace liskavor
