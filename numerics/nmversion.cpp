/*
 * Describes two numerical libraries, each through a routine that passes one fixed record and the
 * caller's six text arguments to versionFill; registerNumericsRoutines hands both to AIRGCB with
 * the names they are registered under.
 */
#include "numerics/nmversion.h"

#include "foundation/invokr.h"
#include "foundation/version.h"

namespace liskavor {

void VERSION_6(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"PROBLIB", "Distribution library", "D4.2-02", "", "15-FEB-2011 14:14"}, n, s, v, i, r, d);
}

void VERSION_12(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"ARILIB", "KELS Mathematical Library", "D5.3-10", "", "15-FEB-2011 14:20"}, n, s, v, i,
              r, d);
}

void registerNumericsRoutines() {
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_6), "VERSION_6");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_12), "VERSION_12");
}

}  // namespace liskavor
