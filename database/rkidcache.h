// Identifiers of tables and fields found by name and kept between calls.
//
// They stay valid only while the same directory of the same file is open:
// opening or closing any directory moves the database's directory epoch,
// and the next lookup finds them again, so that a second model file in one
// process never sees stale identifiers.
#pragma once

#include <cstdint>

#include "database/rkcom.h"
#include "database/rkdir.h"

namespace liskavor {

struct RkIdCache {
  bool valid = false;
  std::uint64_t epoch = 0;
  int unit = 0;
  int dir = 0;

  // Kept for the current directory, and no directory opened or closed since.
  bool current() const {
    int u = 0;
    int d = 0;
    RKGETD(u, d);
    return valid && epoch == rkcom().dirEpoch && unit == u && dir == d;
  }
  // Kept since the last directory was opened or closed, whichever directory
  // is current now (for identifiers of one fixed directory).
  bool currentForAnyDirectory() const { return valid && epoch == rkcom().dirEpoch; }
  // The identifiers just found belong to the current directory.
  void keep() {
    RKGETD(unit, dir);
    epoch = rkcom().dirEpoch;
    valid = true;
  }
  void drop() { valid = false; }
};

}  // namespace liskavor
