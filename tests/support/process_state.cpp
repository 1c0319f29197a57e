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
#include "ui/wioutput.h"
#include "ui/zbmain.h"
#include "ui/zboutput.h"

namespace liskavor {

void resetProcessState() {
  // From the top down, so that no module is reset while one above it still
  // holds references into it; the units close last but one, the exit
  // machinery last.
  pcinitReset();
  rsbodyReset();
  rsworkReset();

  molinkReset();
  resetMonewt();
  moscatReset();
  mosncvReset();
  motabReset();
  resetMowspc();

  dedyncomReset();
  racsetReset();
  ragraphReset();
  rasettReset();
  rkidcomReset();
  rkcomReset();

  kaplReset();
  pncommonReset();
  pnFileMarkReset();
  drvWriteFailureReset();
  devlstReset();
  vorpReset();
  vorpDriversReset();
  errpkgReset();
  gammaReset();
  discatReset();
  nmerroutReset();

  // The UI's own order (callbacks before the list kinds that hook into
  // them), then the parts it leaves alone.
  zbReset();
  zboutReset();
  wiOutputReset();
  outputSinkReset();

  entryReset();
  argStoreReset();
  envcomReset();
  ivRegistryReset();
  lexcomReset();
  msgcomReset();
  pagcomReset();
  ptcomReset();
  ptCommandMarkReset();
  rtsupReset();

  rioReset();
  utxReset();
}

}  // namespace liskavor
