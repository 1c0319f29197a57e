// SELECT DATA-SET, which makes a body or the common data set current, and
// the fill of the program-wide list of Froude numbers of the current body.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kPcSelfRefused = 1;

// Callback of the dialog "Sel+Dat": the update shows the current body, the
// fill lists every body and data set, the accept makes the chosen one
// current and keeps it as BODY NAME.
void PCSELF(FText action, int& status);
// Fill callback of the list "FroudeList": at most ten distinct Froude
// numbers of the current directory's transfer functions, ascending.
void PCLSTF(FText action, int& status);

}  // namespace liskavor
