// DELETE of the program's own objects: RSDELF removes one object with its
// data records (also used by the statistics to remove an old result before
// storing a new one of the same name), PCDELF is the Delete dialogs'
// command routine.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kRsDelDone = 0;
inline constexpr int kRsDelAbsent = 1;
inline constexpr int kRsDelBadType = -1;

// Deletes the object NAME (its first 8 characters are the key) of deletion
// type TYPE in the current directory: "RESPONSE", "SLAMMING" (LTC with its
// LTD records), "RES-SPC-CROSS", "RES-SPC-AUTO", "SHO-TRM-RESP" and
// "WAV-SPC..." (FUN), "RES-VAR..." (TRC with its TRD records),
// "SPEC-POINT" (SPP), "WORK-ANALY" (WAC with WAD), "FAT-CALC" (FAC with
// FAD). Status 0 deleted, 1 no such object (no message), -1 unknown type.
void RSDELF(std::string_view name, std::string_view type, int& status);

// Callback of the Delete dialogs. Status 0 done, 1 refused.
void PCDELF(FText action, int& status);

// The just-deleted flag and the identifier caches back to their start.
void pcdelfReset();

}  // namespace liskavor
