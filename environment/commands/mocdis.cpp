// DISPLAY of the library's objects and its replay.
// Not drawn yet: every display and replay is refused.
#include "environment/commands/mocdis.h"

namespace liskavor {

void MOCDIS(FText, int& status) { status = 1; }

void MOCPLO(FText, int& status) { status = 1; }

}  // namespace liskavor
