#include "app/statistics/register.h"

#include "app/pccref.h"
#include "app/pcdelf.h"
#include "app/rsfwd.h"
#include "app/statistics/crwspc.h"
#include "ui/zbmain.h"

namespace liskavor {

void registerStatisticsRoutines() {
  AIRGCB(kIvConventionF77, ivRoutine(&PCCREF), "PCCREF");
  AIRGCB(kIvConventionF77, ivRoutine(&PCASSC), "PCASSC");
  AIRGCB(kIvConventionF77, ivRoutine(&PCDELF), "PCDELF");
  registerParametricSpectrumWorkers();
}

}  // namespace liskavor
