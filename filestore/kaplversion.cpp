#include "filestore/kaplversion.h"

#include "foundation/invokr.h"
#include "foundation/version.h"

namespace liskavor {

// The data handling system's build tag is ours: nine characters.
void VERSION_4(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"KAPLIN", "General Finite Element Library", "D8.4-02", "LNX-01.00", " 6-APR-2011 11:43"},
              n, s, v, i, r, d);
}

void registerFilestoreRoutines() { AIRGCB(kIvConventionF77, ivRoutine(&VERSION_4), "VERSION_4"); }

}  // namespace liskavor
