// Routines that the program entry names but that belong to subsystems built
// later: the window layer's instance store, the interface file toolkit's
// version routine, and the display and print callbacks of the wave
// library's commands. The user interface's registration entry and start
// (AIRGCB, ZbInit, ZbStart) and its version routine are the user
// interface's own (ui/zbmain.h).
//
// Each owner removes its routines from here when it brings its own (they are
// weak definitions, so a routine linked in meanwhile wins); until then these
// keep the start-up whole:
//  - the version routines return their records as they will stay;
//  - every callback answers an action text it does not know with
//    "Callback to S/R <name> is illegal. Action code:" and status 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program entry registers the database's SET dialog callback (RAINCB)
// through this header too.
#include "database/racset.h"
#include "platform/ftext.h"
#include "foundation/invokr.h"
#include "ui/zbmain.h"

namespace liskavor {

using WiInstance = void*;

struct InterimCom {
  WiInstance instance = nullptr;  // kept for the window layer's text windows
};

InterimCom& interimcom();
void interimReset();

void WiTextWSetInstance(WiInstance instance);

// Version routines.
void VERSION_3(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Callbacks: the action text and the callback status.
void MOCDIS(FText action, int& status);
void MOCPRI(FText action, int& status);

}  // namespace liskavor
