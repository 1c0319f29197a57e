/*
 * Declares the scratch file's tables one by one through PTAB73, and turns reals that hold integers
 * into ints.
 */
#include "app/import/hdrecords.h"

#include <algorithm>
#include <climits>

#include "interface_file/rif.h"

namespace liskavor {

void RSRIFD(int& status) {
  status = 0;
  for (const HdDeclaration& d : kHdDeclarations) {
    int ierr = 0;
    PTAB73(d.name, kHdInitialExtents, d.typeCode, ierr);
    if (ierr < 0) {
      status = ierr;
      return;
    }
  }
}

int hdInt(double value) {
  const std::int64_t n = rifNearest(value);
  // Clamped while still 64 bits wide, so 3e9 gives INT_MAX rather than a wrapped value.
  return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX));
}

}  // namespace liskavor
