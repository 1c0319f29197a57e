// Transfer of one body condition's second-order sum- and difference-
// frequency results (excitation forces and motions) from the current
// interface file into the second-order tables of the current directory.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "app/import/hdread.h"

namespace liskavor {

inline constexpr int kRif2Done = 0;
inline constexpr int kRif2Failed = -1;        // a hard error ended the transfer
inline constexpr int kRif2LimitExceeded = 2;  // a count of the file beyond its limit (message issued)

// Capacities.
inline constexpr int kRif2MaxPairs = 360;  // direction pairs per record type and condition

// One condition: its Froude number and WBODCON reference, the water depth;
// LOW and HIGH are widened by the frequencies met.
void RSRIF2(float froude, int condition, float depth, float& low, float& high, int& status);

// Where the second-order transfer of each of CONDITIONS ends before its
// last record type, as it ends at its first hard error: AT, a type whose
// data group the file does not have, or whose records of the condition
// name a result reference that is not of the second order (RECORD, the
// first of them, and its REFERENCE); empty when it ends at none. LEFT: the
// types whose records of the condition it does not transfer then (AT
// itself for such a reference, and the types after AT).
struct Rif2End {
  std::string_view at;
  std::vector<std::int64_t> record;
  int reference = 0;
  std::vector<std::string_view> left;
};
std::map<int, Rif2End> rif2Ends(const std::set<int>& conditions);

// The two values of the first entry of CODE (1: the two directions, 2: the
// two frequencies) of the second-order result reference REF; false when it
// has none.
bool rif2Pair(const HdRecord& ref, int code, float& a, float& b);

// The direction pairs (degrees) of record type TYPE for CONDITION, at most
// CAPACITY, and the complex flag of the first record. Status 0, 1 when a
// further pair did not fit, 2 when the type's group is empty, -1 on an
// error or a missing group.
void GT2WDR(std::string_view type, int condition, int capacity, int& count, std::span<float> dir1,
            std::span<float> dir2, int& complexFlag, int& status);
// The frequency pairs and the values of NCOMP components for one direction
// pair (degrees), at most CAPACITY; REA and IMA hold the components one
// after the other, CAPACITY apart. Status 0, 1 when a further pair did not
// fit, -1 on an error.
void GT2DIR(std::string_view type, int condition, float dir1, float dir2, int ncomp, int capacity, int& count,
            std::span<float> fr1, std::span<float> fr2, std::span<float> rea, std::span<float> ima, float& low,
            float& high, int& status);

}  // namespace liskavor
