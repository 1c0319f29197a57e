// The interface-file toolkit's version record and the registration of the
// library's routines by name.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// The toolkit's version record: name, subtitle, version, implementation
// update, remark and date, each blank-padded to or cut at its field.
void VERSION_3(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers the library's routines (its version routine) with the routine
// registry; called once by the program at start.
void registerInterfaceFileRoutines();

}  // namespace liskavor
