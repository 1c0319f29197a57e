// Identifiers of the library's tables and fields found by name and kept
// between calls. They stay valid only while the same directory of the same
// file is open: opening or closing any directory moves the database's
// directory epoch, and the next call looks them up again, so that a second
// model file in one process never sees stale identifiers.
#pragma once

#include <cstdint>

#include "database/rkcom.h"
#include "database/rkdir.h"

namespace liskavor {

struct MoIdCache {
  bool valid = false;
  std::uint64_t epoch = 0;
  int unit = 0;
  int dir = 0;

  bool current() const {
    int u = 0;
    int d = 0;
    RKGETD(u, d);
    return valid && epoch == rkcom().dirEpoch && unit == u && dir == d;
  }
  void keep() {
    RKGETD(unit, dir);
    epoch = rkcom().dirEpoch;
    valid = true;
  }
};

}  // namespace liskavor
