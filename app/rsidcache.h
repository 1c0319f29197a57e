// Identifiers of one table and its fields, looked up by name ("TRC.DIR")
// and kept for the directory they were found in.
//
// The typed table routines are called once per direction, speed and
// response inside the statistics loops, so they must not look their
// identifiers up on every call; but the same table has different
// identifiers in each body's directory, and a second model file may hold
// other ones again. A cache is therefore valid only while the directory
// number it was filled for is the current one and no directory has been
// opened or closed since (the database's directory epoch).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkid.h"

namespace liskavor {

template <std::size_t N>
struct RsTableIds {
  bool valid = false;
  std::uint64_t epoch = 0;
  int unit = 0;
  int dir = 0;
  // Whether every name was found when the cache was filled. A directory
  // without the table gives no identifiers that could address another
  // table's records.
  bool found = false;
  int tab = -1;
  std::array<int, N> fld{};

  // Looks every name up again unless the cache belongs to the current
  // directory; FIELD(i) of the table of NAMES[0]. Returns whether all were
  // found.
  bool refresh(const std::array<std::string_view, N>& names) {
    int u = 0;
    int d = 0;
    RKGETD(u, d);
    if (valid && epoch == rkcom().dirEpoch && unit == u && dir == d) return found;
    found = true;
    for (std::size_t i = 0; i < N; ++i) {
      int t = -1;
      int f = -1;
      int kind = 0;
      int status = 0;
      RKIDFN(names[i], t, f, kind, status);
      if (status != 0) found = false;
      if (i == 0) tab = t;
      fld[i] = f;
    }
    valid = true;
    epoch = rkcom().dirEpoch;
    unit = u;
    dir = d;
    return found;
  }
  void forget() { valid = false; }
};

}  // namespace liskavor
