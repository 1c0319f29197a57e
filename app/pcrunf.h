// RUN EQUATION-SOLVER: the command routine of the dialog "Run+Equ" that
// hands the chosen wave directions and frequencies to the equation-of-
// motion solver of the current body.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// Callback of "Run+Equ". Status 0 done, 1 refused (also when the solver
// fails, so that a failed run is never taken for a done one).
void PCRUNF(FText action, int& status);

}  // namespace liskavor
