#include "app/rswork.h"

#include <memory>

namespace liskavor {

namespace {

// Made on first use: its megabyte of blank name slots is not written at
// the start of every run, most of which never reach these arrays.
std::unique_ptr<RsWork> gWork;
Rs2Work gWork2;

}  // namespace

RsWork& rswork() {
  if (!gWork) gWork = std::make_unique<RsWork>();
  return *gWork;
}

Rs2Work& rs2wrk() { return gWork2; }

void rsworkReset() {
  // In place, so that a reference taken before stays valid.
  if (gWork) *gWork = RsWork{};
  gWork2 = Rs2Work{};
}

}  // namespace liskavor
