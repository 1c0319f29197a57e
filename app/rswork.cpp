#include "app/rswork.h"

#include "foundation/largeblock.h"

namespace liskavor {

namespace {

// Made on first use, in a large block of its own: its megabyte of blank
// name slots is written at once, in huge pages where the system has them.
LargeBlockPtr<RsWork> gWork;
Rs2Work gWork2;

}  // namespace

RsWork& rswork() {
  if (!gWork) gWork = makeLargeBlockObject<RsWork>();
  return *gWork;
}

Rs2Work& rs2wrk() { return gWork2; }

void rsworkReset() {
  // In place, so that a reference taken before stays valid.
  if (gWork) *gWork = RsWork{};
  gWork2 = Rs2Work{};
}

}  // namespace liskavor
