/*
 * Hands fixed strings to versionFill, with the fourth field left empty, and registers two version
 * routines under the F77 convention before RAINCB adds the dialogs' callback.
 */
#include "database/raversion.h"

#include "database/racset.h"
#include "database/rkfile.h"
#include "foundation/invokr.h"
#include "foundation/version.h"

namespace liskavor {

void VERSION_5(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"RALIB", "RK Auxiliary library", "D1.5-05", "", "15-FEB-2011 14:18"}, n, s, v, i, r, d);
}

void registerDatabaseRoutines() {
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_5), "VERSION_5");
  AIRGCB(kIvConventionF77, ivRoutine(&VERSION_11), "VERSION_11");
  RAINCB();
}

}  // namespace liskavor
