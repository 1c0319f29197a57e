/*
 * Fills the caller's text fields from version constants held here, through a routine registered by
 * name.
 */
#include "interface_file/rifversion.h"

#include "foundation/invokr.h"
#include "foundation/version.h"
#include "ui/zbmain.h"

namespace liskavor {

void VERSION_3(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"UIFTOOL", "Ulvar Interface File Toolkit", "8.3-07", "", "15-FEB-2011 14:19"}, n, s, v, i, r, d);
}

// The registered name is a separate literal, so renaming the function leaves it unchanged.
void registerInterfaceFileRoutines() { AIRGCB(kIvConventionF77, ivRoutine(&VERSION_3), "VERSION_3"); }

}  // namespace liskavor
