#include "tests/support/process_state.h"

#include "app/pcinit.h"
#include "app/rsbody.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/racset.h"
#include "database/ragraph.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkid.h"
#include "environment/molink.h"
#include "environment/morice.h"
#include "environment/moscat.h"
#include "environment/mosncv.h"
#include "environment/motab.h"
#include "environment/mowspc.h"
#include "filestore/kaplctrl.h"
#include "foundation/cmdline.h"
#include "app/entry.h"
#include "foundation/envlib.h"
#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/ptfiles.h"
#include "foundation/rtsup.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "graphics/drvstream.h"
#include "graphics/grdvce.h"
#include "graphics/vorp.h"
#include "numerics/gamma.h"
#include "numerics/machine.h"
#include "numerics/nmerrout.h"
#include "numerics/problib.h"
#include "plot/plinor.h"
#include "plot/pnfiles.h"
#include "platform/recio.h"
#include "platform/rollback.h"
#include "ui/wioutput.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"

namespace liskavor {

// Every module's reset is referenced weakly: a test program links only the
// libraries its tests use, and a module it does not hold has no state to
// put back. Naming them outright would load the whole program into every
// test program, and the sanitizers' data of the whole program cost each
// test's start several times what most tests take. Each reset lives beside
// the state it puts back, so a program that holds the state holds its reset.
[[gnu::weak]] void pcinitReset();
[[gnu::weak]] void rbkReset();
[[gnu::weak]] void rsbodyReset();
[[gnu::weak]] void rsworkReset();
[[gnu::weak]] void molinkReset();
[[gnu::weak]] void resetMonewt();
[[gnu::weak]] void moscatReset();
[[gnu::weak]] void mosncvReset();
[[gnu::weak]] void motabReset();
[[gnu::weak]] void resetMowspc();
[[gnu::weak]] void dedyncomReset();
[[gnu::weak]] void racsetReset();
[[gnu::weak]] void ragraphReset();
[[gnu::weak]] void rasettReset();
[[gnu::weak]] void rkidcomReset();
[[gnu::weak]] void rkcomReset();
[[gnu::weak]] void kaplReset(std::int64_t workSize);
[[gnu::weak]] void pncommonReset();
[[gnu::weak]] void pnFileMarkReset();
[[gnu::weak]] void drvWriteFailureReset();
[[gnu::weak]] void devlstReset();
[[gnu::weak]] void vorpReset();
[[gnu::weak]] void vorpDriversReset();
[[gnu::weak]] void errpkgReset();
[[gnu::weak]] void gammaReset();
[[gnu::weak]] void discatReset();
[[gnu::weak]] void nmerroutReset();
[[gnu::weak]] void zbReset();
[[gnu::weak]] void zboutReset();
[[gnu::weak]] void wiOutputReset();
[[gnu::weak]] void outputSinkReset();
[[gnu::weak]] void entryReset();
[[gnu::weak]] void argStoreReset();
[[gnu::weak]] void envcomReset();
[[gnu::weak]] void ivRegistryReset();
[[gnu::weak]] void lexcomReset();
[[gnu::weak]] void msgcomReset();
[[gnu::weak]] void pagcomReset();
[[gnu::weak]] void ptcomReset();
[[gnu::weak]] void ptCommandMarkReset();
[[gnu::weak]] void rtsupReset();
[[gnu::weak]] void rioReset();
[[gnu::weak]] void utxReset();

namespace {

void resetIfLinked(void (*reset)()) {
  if (reset != nullptr) reset();
}

}  // namespace

void resetProcessState() {
  // From the top down, so that no module is reset while one above it still
  // holds references into it; the units close last but one, the exit
  // machinery last.
  resetIfLinked(pcinitReset);
  // The start-up module forgets the rollback guard with its own state; a
  // program without it still holds the guard.
  resetIfLinked(rbkReset);
  resetIfLinked(rsbodyReset);
  resetIfLinked(rsworkReset);

  resetIfLinked(molinkReset);
  resetIfLinked(resetMonewt);
  resetIfLinked(moscatReset);
  resetIfLinked(mosncvReset);
  resetIfLinked(motabReset);
  resetIfLinked(resetMowspc);

  resetIfLinked(dedyncomReset);
  resetIfLinked(racsetReset);
  resetIfLinked(ragraphReset);
  resetIfLinked(rasettReset);
  resetIfLinked(rkidcomReset);
  resetIfLinked(rkcomReset);

  if (kaplReset != nullptr) kaplReset();
  resetIfLinked(pncommonReset);
  resetIfLinked(pnFileMarkReset);
  resetIfLinked(drvWriteFailureReset);
  resetIfLinked(devlstReset);
  resetIfLinked(vorpReset);
  resetIfLinked(vorpDriversReset);
  resetIfLinked(errpkgReset);
  resetIfLinked(gammaReset);
  resetIfLinked(discatReset);
  resetIfLinked(nmerroutReset);

  // The UI's own order (callbacks before the list kinds that hook into
  // them), then the parts it leaves alone.
  resetIfLinked(zbReset);
  resetIfLinked(zboutReset);
  resetIfLinked(wiOutputReset);
  resetIfLinked(outputSinkReset);

  resetIfLinked(entryReset);
  resetIfLinked(argStoreReset);
  resetIfLinked(envcomReset);
  resetIfLinked(ivRegistryReset);
  resetIfLinked(lexcomReset);
  resetIfLinked(msgcomReset);
  resetIfLinked(pagcomReset);
  resetIfLinked(ptcomReset);
  resetIfLinked(ptCommandMarkReset);
  resetIfLinked(rtsupReset);

  resetIfLinked(rioReset);
  resetIfLinked(utxReset);
}

}  // namespace liskavor
