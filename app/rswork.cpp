#include "app/rswork.h"

namespace liskavor {

namespace {

RsWork gWork;
Rs2Work gWork2;

}  // namespace

RsWork& rswork() { return gWork; }

Rs2Work& rs2wrk() { return gWork2; }

void rsworkReset() {
  gWork = RsWork{};
  gWork2 = Rs2Work{};
}

}  // namespace liskavor
