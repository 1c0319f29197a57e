// CREATE: the command routine behind the Create dialogs of the program's
// own objects and the Change dialogs of long-term objects. It checks new
// names, fills the dialogs' lists, prepares a dialog when it opens and, on
// accept, hands the request to the object's worker (through the worker
// table) or, for a specific point, stores it itself.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kPcRefused = 1;

// Callback of the Create dialogs ("Cre+LTF" ... "Cre+Wor") and of
// "Cha+LTF"/"Cha+LTR". Status 0 done, 1 refused. The current directory is
// the same on return as on entry.
void PCCREF(FText action, int& status);

}  // namespace liskavor
