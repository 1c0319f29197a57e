// The standard scatter diagrams of a new model file: "KEL-NA" (North
// Atlantic) and "KEL-WW" (world-wide trade), Hs against Tz, with the
// Pierson-Moskowitz shape row "PDPM1" that all their cells use.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "environment/moids.h"

namespace liskavor {

inline constexpr int kStscInstalled = 0;
inline constexpr int kStscExists = 1;

// Installs "KEL-NA", then "KEL-WW", then "PDPM1" in the current (common)
// directory. Status kStscExists after a message when a diagram is there
// already: the installation stops at it.
void MOSTSC(int& status);

// One cell of a standard diagram: Hs (m), Tz (s), count per 100000.
struct MoScatterCell {
  float hs;
  float tz;
  int count;
};
struct MoScatter {
  std::string_view name;
  std::string_view text;
  std::vector<MoScatterCell> cells;  // ascending Tz, within it ascending Hs
};
// The two diagrams, in installation order.
std::array<MoScatter, 2> moStandardScatters();

// Number of distinct values of a scatter diagram's Hs or Tz column, two
// values within 0.001 of each other being one class.
int moDistinctValues(const std::vector<float>& values);

struct MoScatCom {
  MoIdCache cache;
  int wstTab = -1;
  int funTab = -1;
  // WST: NAM TXT TYP PAR HSI TZI PRB SPC SPR; FUN: NAM PAR TYP.
  std::array<int, 9> wst{};
  std::array<int, 3> fun{};
};
MoScatCom& moscatcom();
void moscatReset();

}  // namespace liskavor
