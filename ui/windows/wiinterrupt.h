// The interrupt dialog: while a command runs to its end inside the window
// procedure, a small dialog with Abort, Close and Dismiss lets the user ask
// for a stop. Nothing is dispatched while the command runs: a poll peeks at
// the queue for a press on Abort and records an interrupt, which the core
// turns into the abort token ".." at the next input.
//
// The dialog is offered only after wiInterruptOffer(true); nothing in the
// program offers it, so as the program stands it is never shown.
#pragma once

#include <array>

#include "foundation/lexlib.h"
#include "ui/zbitem.h"

namespace liskavor {

struct WiInterruptCom {
  ZbMenuItem* dialog = nullptr;  // built on first use under the Root item
  ZbMenuItem* label = nullptr;
  std::array<ZbMenuItem*, 3> buttons{};  // Abort, Close, Dismiss
  bool shown = false;    // open for the callback that is running
  bool offered = false;  // may be shown at all
};

WiInterruptCom& wiinterruptcom();
void wiInterruptReset();

void wiInterruptOffer(bool on);

// Before an item's callbacks, with its Interrupt text: builds the dialog on
// first use (else puts the text into its label), shows it and clears the
// core's interrupt record. 0 and nothing else without a text or when the
// dialog is not offered; otherwise the show operation's result.
int wiInterruptShowWindowed(NullableText text);
// True when a press on Abort waits in the queue: the interrupt is recorded
// and the dialog stays open until the callback ends. A press on Close closes
// the dialog; one on Dismiss closes it and withdraws the offer.
bool wiInterruptPollWindowed();
// After the callbacks: closes the dialog when it is shown.
void wiInterruptCloseWindowed();

}  // namespace liskavor
