// Version records of the numerical libraries, and their registration.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// The probability-distribution library (PROBLIB).
void VERSION_6(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);
// The mathematical library (ARILIB).
void VERSION_12(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers VERSION_6 and VERSION_12 by name.
void registerNumericsRoutines();

}  // namespace liskavor
