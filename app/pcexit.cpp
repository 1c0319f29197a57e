#include "app/pcexit.h"

#include "app/pcinit.h"
#include "app/pcoutfiles.h"
#include "database/rasett.h"
#include "database/rkfile.h"
#include "filestore/mdfile.h"
#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/rollback.h"
#include "plot/plinor.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"

namespace liskavor {

namespace {

constexpr int kMessageInfo = 0;

}  // namespace

void PCEXIT(FText /*action*/, int& status) {
  status = 0;
  // The line-mode road also leaves through this item when it stops on a
  // refused line of a command file or a pipe; the exit code says so.
  RSEXIT(zblinecom().failed ? kPcExitFailed : kPcExitNormal);
}

void rsCloseOutputFiles() {
  // What the close writes, the ends of print and plot files with it, is
  // the close's transaction.
  rbkNextKind(RbkKind::Close);
  pcOutputFilesClose();
  if (raDictionaryOpen()) {
    int printStatus = 0;
    RAGEIC("FIL PRT STAT", printStatus);
    if (printStatus > 0) {
      int printUnit = 0;
      int ios = 0;
      RAGEIC("FIL PRT UNIT", printUnit);
      UXCLSE(printUnit, ios);
    }
  }
  // A start that failed before the plot library began has nothing to
  // close, and no programming error to report about it.
  if (PNWINI(2) == 0) PNEXIT();
}

void RSEXIT(int exitCode) {
  rsCloseOutputFiles();
  PcInitCom& s = pcinitcom();
  if (s.closeStep >= 0) removeShutdownStep(s.closeStep);
  s.closeStep = -1;
  int status = 0;
  rbkNextKind(RbkKind::Close);
  RKDBFS(0, 0, status);
  // A model file that could not be closed is no session that ended as the
  // user asked, whatever ended it.
  if (!pcinitCommitClose(status)) utxcom().writeFailed = true;
  pcinitDropUnfinishedModel();
  MACL02(0);
  // The journal's closing lines follow the model's close; a failure to
  // write them is said before the session says it is terminated.
  ZbJnlClose();
  MSGPUT(" ");
  MSGPUT("Your LISKAVOR session is terminated");
  MSGPUT(" ");
  MSGUSE(kMessageInfo);
  ENSTOP("LISKAVOR");
  s.sessionOpen = false;
  UXEXIT(exitCode);
}

}  // namespace liskavor
