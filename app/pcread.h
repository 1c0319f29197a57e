// FILE READ: brings a hydrodynamic results file into the model. Every body
// of the file gets a database directory of its own with its results, a
// SUP row and its settings; the file's scatter diagrams go to the common
// directory.
//
// The read is all or nothing for the model: a file that breaks a limit is
// refused before anything is written, and a failure while a body is being
// transferred removes every directory and row the command made and sets
// every setting it changed back, so the model is as before the command.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kPcReadDone = 0;
inline constexpr int kPcReadRefused = 1;

// Limits of one read.
inline constexpr int kPcReadMaxBodies = 10;      // bodies of a file
inline constexpr int kPcReadMaxConditions = 10;  // forward-speed conditions of a body
inline constexpr int kPcReadMaxDataSets = 10;    // SUP rows, the common area included

// Callback of the dialog "Read" (action "Fil+Rea"): the update action fills
// the dialog, the accept action opens the chosen file and reads it.
void PCREAD(FText action, int& status);

// Continues FILE READ from the interface file that is open and selected as
// the current input (after RSRIFO, or after a converter that wrote a
// scratch interface file): checks the bodies against the model, transfers
// them, their matrices and the scatter diagrams, and closes the file.
// Status kPcReadDone or kPcReadRefused (message issued, model unchanged,
// directory 1 current).
void pcReadOpenFile(int& status);

}  // namespace liskavor
