#include "foundation/interim.h"

#include <cstdio>

#include "foundation/cmdline.h"
#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/version.h"
#include "ui/wioutput.h"
#include "ui/zboutput.h"

namespace liskavor {

// Every stand-in is a weak definition: an owner's own routine, once linked
// in, takes its place without a clash. The owner still removes the stand-in
// here, since the linker does not go looking for a replacement.

namespace {

InterimCom gInterim;  // the stand-ins' one state, reached through interimcom()

constexpr int kCallbackRefused = 1;

// The answer of every callback to an action text it does not know.
void illegalAction(std::string_view routine, FText action, int& status) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(std::string_view(action.data(), action.size()));
  MSGUSE(5);
  status = kCallbackRefused;
}

}  // namespace

InterimCom& interimcom() { return gInterim; }

void interimReset() { gInterim = InterimCom{}; }

[[gnu::weak]] void WiTextWSetInstance(WiInstance instance) { interimcom().instance = instance; }

[[gnu::weak]] void VERSION_3(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"UIFTOOL", "Ulvar Interface File Toolkit", "8.3-07", "", "15-FEB-2011 14:19"}, n, s, v, i, r,
              d);
}

[[gnu::weak]] void MOCDIS(FText action, int& status) { illegalAction("MOCDIS", action, status); }
[[gnu::weak]] void MOCPRI(FText action, int& status) { illegalAction("MOCPRI", action, status); }

}  // namespace liskavor
