// The interface file toolkit's version record, and the registration of the
// toolkit's routines by name.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// UIFTOOL's record.
void VERSION_3(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers VERSION_3 by name.
void registerInterfaceFileRoutines();

}  // namespace liskavor
