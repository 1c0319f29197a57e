#include "app/rslstk.h"

#include <algorithm>
#include <array>

#include "database/rkfld.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

// The transfer-function groups in the order the lists show them. The first
// two keep their key order; the others are sorted together.
constexpr std::array<std::string_view, 9> kAllGroups = {
    "RIGID-MOTION",     "EXCITATION-FORCE", "MEAN-DRIFT-FORCE", "DRIFT-FORCE",   "SECTIONAL-FORCE",
    "SEA-SURFACE-ELEV", "GENERAL-RESPONSE", "RES-VAR",          "PANEL-PRESSURE"};
constexpr std::array<std::string_view, 3> kBasicGroups = {"RIGID-MOTION", "EXCITATION-FORCE", "SECTIONAL-FORCE"};
constexpr int kUnsortedGroups = 2;

// Lists the groups one after the other, each with the room the earlier
// ones left, and stops as soon as the list is full. SORTEDFROM receives the
// number of names the unsorted groups gave.
template <std::size_t N>
void listGroups(const std::array<std::string_view, N>& groups, int unsortedGroups, int capacity, int& count,
                int& sortedFrom, FText names, int length) {
  const int slots = length > 0 ? static_cast<int>(names.size()) / length : 0;
  const int room = std::min(capacity, slots);
  sortedFrom = 0;
  for (std::size_t g = 0; g < groups.size() && count < room; ++g) {
    int found = 0;
    FText rest = names.subspan(static_cast<std::size_t>(count) * static_cast<std::size_t>(length));
    MOFLNA("TRC.NAM", groups[g], room - count, found, RkTexts{rest, length});
    count += found;
    if (static_cast<int>(g) < unsortedGroups) sortedFrom = count;
  }
}

}  // namespace

void RSLSTK(std::string_view keyField, std::string_view typeFilter, int capacity, int& count, FText names,
            int length) {
  count = 0;
  const std::string_view filter = ftTrimmed(typeFilter);
  int sortedFrom = 0;
  if (keyField == "TRC.NAM" && filter.empty()) {
    listGroups(kAllGroups, kUnsortedGroups, capacity, count, sortedFrom, names, length);
    // When the list filled within the unsorted groups nothing follows them.
    const int sorted = count - sortedFrom;
    if (sorted > 1)
      MOSRTN(sorted, names.subspan(static_cast<std::size_t>(sortedFrom) * static_cast<std::size_t>(length)), length);
    return;
  }
  if (keyField == "TRC.NAM" && filter == "BASIC") {
    listGroups(kBasicGroups, static_cast<int>(kBasicGroups.size()), capacity, count, sortedFrom, names, length);
    return;
  }
  MOFLNA(keyField, typeFilter, capacity, count, RkTexts{names, length});
  if (keyField == "SPP.NAM" && count > 1) MOSRTN(count, names, length);
}

}  // namespace liskavor
