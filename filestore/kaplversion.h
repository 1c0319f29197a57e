// The data handling system's version record, and the registration of the
// library's routines.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// KAPLIN's record; the start-up of the data handling system reads it
// directly.
void VERSION_4(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers VERSION_4 by name.
void registerFilestoreRoutines();

}  // namespace liskavor
