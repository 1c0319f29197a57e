#include "app/rslstk.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/rswork.h"
#include "database/rkfld.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

constexpr int kWarning = 1;

// The transfer-function groups in the order the lists show them. The first
// two keep their key order; the others are sorted together.
constexpr std::array<std::string_view, 9> kAllGroups = {
    "RIGID-MOTION",     "EXCITATION-FORCE", "MEAN-DRIFT-FORCE", "DRIFT-FORCE",   "SECTIONAL-FORCE",
    "SEA-SURFACE-ELEV", "GENERAL-RESPONSE", "RES-VAR",          "PANEL-PRESSURE"};
constexpr std::array<std::string_view, 3> kBasicGroups = {"RIGID-MOTION", "EXCITATION-FORCE", "SECTIONAL-FORCE"};
constexpr int kUnsortedGroups = 2;

bool typeBegins(const FixedText<16>& type, std::string_view prefix) {
  return type.view().substr(0, prefix.size()) == prefix;
}

// The transfer functions of the current directory by group, each group in
// key order, from one walk over the table; a type of no group is left out.
template <std::size_t N>
std::array<std::vector<std::string>, N> transferGroups(const std::array<std::string_view, N>& groups, int length) {
  std::array<std::vector<std::string>, N> byGroup;
  for (MoKeyRow& row : moKeyRows("TRC.NAM", length)) {
    for (std::size_t g = 0; g < N; ++g) {
      if (!typeBegins(row.type, groups[g])) continue;
      byGroup[g].push_back(std::move(row.name));
      break;
    }
  }
  return byGroup;
}

// Lists the groups one after the other, each with the room the earlier
// ones left, until the list is full. SORTEDFROM receives the number of
// names the unsorted groups gave; the names that found no room are
// counted in LEFTOUT.
template <std::size_t N>
void listGroups(const std::array<std::string_view, N>& groups, int unsortedGroups, int capacity, int& count,
                int& sortedFrom, int& leftOut, FText names, int length) {
  const int slots = length > 0 ? static_cast<int>(names.size()) / length : 0;
  const int room = std::min(capacity, slots);
  sortedFrom = 0;
  leftOut = 0;
  const auto byGroup = transferGroups(groups, length);
  for (std::size_t g = 0; g < N; ++g) {
    for (const std::string& name : byGroup[g]) {
      if (count >= room) {
        ++leftOut;
        continue;
      }
      ftAssign(names.subspan(static_cast<std::size_t>(count) * static_cast<std::size_t>(length),
                             static_cast<std::size_t>(length)),
               name);
      ++count;
    }
    if (static_cast<int>(g) < unsortedGroups) sortedFrom = count;
  }
}

void sayLeftOut(int listed, int leftOut) {
  if (leftOut <= 0) return;
  MSGPUT("A list holds at most " + std::to_string(listed) + " names: " + std::to_string(leftOut) + " of the " +
         std::to_string(listed + leftOut) + " response");
  MSGPUT("variables of this body are left out, and no command can choose them.");
  MSGUSE(kWarning);
}

}  // namespace

void RSLSTK(std::string_view keyField, std::string_view typeFilter, int capacity, int& count, FText names,
            int length) {
  count = 0;
  const std::string_view filter = ftTrimmed(typeFilter);
  int sortedFrom = 0, leftOut = 0;
  if (keyField == "TRC.NAM" && filter.empty()) {
    listGroups(kAllGroups, kUnsortedGroups, capacity, count, sortedFrom, leftOut, names, length);
    sayLeftOut(count, leftOut);
    // When the list filled within the unsorted groups nothing follows them.
    const int sorted = count - sortedFrom;
    if (sorted > 1)
      MOSRTN(sorted, names.subspan(static_cast<std::size_t>(sortedFrom) * static_cast<std::size_t>(length)), length);
    return;
  }
  if (keyField == "TRC.NAM" && filter == "BASIC") {
    listGroups(kBasicGroups, static_cast<int>(kBasicGroups.size()), capacity, count, sortedFrom, leftOut, names,
               length);
    sayLeftOut(count, leftOut);
    return;
  }
  MOFLNA(keyField, typeFilter, capacity, count, RkTexts{names, length});
  if (keyField == "SPP.NAM" && count > 1) MOSRTN(count, names, length);
}

bool rsSayUnlisted(std::string_view body) {
  constexpr auto kListed = static_cast<std::size_t>(kRsMaxNames);
  const auto byGroup = transferGroups(kAllGroups, kRsObjectNameLength);
  std::size_t total = 0;
  for (const auto& group : byGroup) total += group.size();
  if (total <= kListed) return true;
  MSGPUT("Body " + std::string(ftTrimmed(body)) + " has " + std::to_string(total) + " response variables, but a list");
  MSGAPT(1, "holds at most " + std::to_string(kListed) + " names: no command can choose the " +
                std::to_string(total - kListed) + " that every list leaves out:");
  std::size_t listed = 0;
  for (std::size_t g = 0; g < kAllGroups.size(); ++g) {
    const std::vector<std::string>& group = byGroup[g];
    const std::size_t kept = std::min(group.size(), kListed - std::min(listed, kListed));
    listed += group.size();
    if (kept == group.size()) continue;
    const std::string type(kAllGroups[g]);
    if (kept == 0) {
      MSGPUT("  all " + std::to_string(group.size()) + " of type " + type);
      continue;
    }
    MSGPUT("  " + std::to_string(group.size() - kept) + " of type " + type + ",");
    MSGAPT(1, "from " + std::string(ftTrimmed(group[kept])) + " to " + std::string(ftTrimmed(group.back())) +
                  " in character order");
  }
  MSGUSE(kWarning);
  return false;
}

}  // namespace liskavor
