// The database system's auxiliary library's version record, and the
// registration of the database's routines by name.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// RALIB's record.
void VERSION_5(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers VERSION_5, the database system's VERSION_11 and the SET dialogs'
// callback (RAINCB).
void registerDatabaseRoutines();

}  // namespace liskavor
