// DISPLAY of the library's objects (wave spectra, spreading functions,
// S-N curves) and the replay of the last one by PLOT and Refresh.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// The Display dialogs' callback (update, list fill, accept).
void MOCDIS(FText action, int& status);

// Redraws the library's last display ("Plo+Acc", "Fil+Plo+Acc",
// "Dis+Ref+Acc") from its replay record.
void MOCPLO(FText action, int& status);

}  // namespace liskavor
