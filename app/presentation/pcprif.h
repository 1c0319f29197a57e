// PRINT of the program's own objects: the Print menu's entries and
// dialogs, their preparation and list fills, and the calls of the print
// workers.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// Callback of the Print menu. Status 0 done, 1 refused (nothing printed,
// the command is not journalled).
void PCPRIF(FText action, int& status);

// Registers PCPRIF by name (start-up).
void registerPresentationRoutines();

}  // namespace liskavor
