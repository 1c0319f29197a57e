// DISPLAY of the program's own objects, and PLOT and Refresh, which draw
// the last display again (into the plot file, or where the display went).
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// Callback of the Display dialogs: preparation ("+Upd"), list fills
// ("+Fil") and the display itself ("+Acc"), which draws one graph through
// one display worker and keeps the dialog's values as the replay record.
// Status 0 done, 1 refused (the record and DISPLAY ACTION unchanged, the
// command not journalled).
void PCDISF(FText action, int& status);

// Callback of File > Plot ("Plo+Acc", "Fil+Plo+Acc") and Display >
// Refresh ("Dis+Ref+Acc"): the last display drawn again from its replay
// record, into the plot file for Plot. DISP DESTINA is as before on return.
void PCPLOT(FText action, int& status);

// Registers PCDISF and PCPLOT by name (start-up).
void registerDisplayRoutines();

}  // namespace liskavor
