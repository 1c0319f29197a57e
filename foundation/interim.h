// Routines that the program entry names but that belong to subsystems built
// later: the window layer's instance store, the version routines of the
// application, the wave library, the interface file toolkit, the print
// modules and the database, and the callbacks of the application, the
// database's SET dialogs and the wave library's commands. The user
// interface's registration entry and start (AIRGCB, ZbInit, ZbStart) and its
// version routine are the user interface's own (ui/zbmain.h).
//
// Each owner removes its routines from here when it brings its own (they are
// weak definitions, so a routine linked in meanwhile wins); until then these
// keep the start-up whole:
//  - the version routines return their records as they will stay;
//  - every callback answers an action text it does not know with
//    "Callback to S/R <name> is illegal. Action code:" and status 1; PCINIT
//    also starts the program environment on "Initiate+Upd".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program entry registers the database's SET dialog callback (RAINCB)
// through this header too.
#include "database/racset.h"
#include "foundation/ftext.h"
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

// Installer of the wave library.
void MOREGC();

// Version routines.
void VERSION_0(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_2(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_3(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_10(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
void VERSION_11(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Callbacks: the action text and the callback status.
void PCASSC(FText action, int& status);
void PCCHAF(FText action, int& status);
void PCCREF(FText action, int& status);
void PCDEFF(FText action, int& status);
void PCDELF(FText action, int& status);
void PCDISF(FText action, int& status);
void PCEXIT(FText action, int& status);
void PCINIT(FText action, int& status);
void PCPLOT(FText action, int& status);
void PCPRIF(FText action, int& status);
void PCREAD(FText action, int& status);
void PCRUNF(FText action, int& status);
void PCSELF(FText action, int& status);
void PCLSTF(FText action, int& status);
void MOCASS(FText action, int& status);
void MOCCRE(FText action, int& status);
void MOCDEL(FText action, int& status);
void MOCDIS(FText action, int& status);
void MOCPRI(FText action, int& status);
void MOCLST(FText action, int& status);

}  // namespace liskavor
