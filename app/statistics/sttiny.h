// Sea states whose response is too small for the statistics. Spectral
// moments below kStTiny (1E-15) count as no response at all, which a
// response of exactly 0 relies on; but a response that is not zero and
// only given in units that make its values small (a combination factor of
// 1E-7) loses to that threshold every sea state of the wave environment in
// which its moments per unit wave height fall below it. Its long-term
// levels and fatigue damage then come out too low, or 0, or the sea states
// left weigh too much; its short-term responses come out 0. The commands
// over the wave environment (long-term response, long-term fatigue,
// workability) and over wave spectra (short-term response) note the sea
// states each response lost and say so once for the response, naming its
// directions.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/statistics/estenv.h"

namespace liskavor {

class StTinyNote {
 public:
  // Notes the cells of environment direction E at DIRECTION (degrees) that
  // use a pair marked 1 in PAIRLOST (one entry per pair).
  void notePairs(float direction, const EnvDirection& e, std::span<const char> pairLost);
  // Notes cell C (from 0) of E at DIRECTION.
  void noteCell(float direction, const EnvDirection& e, int c);
  // Notes sea state K (from 0) of the COUNT wave spectra at DIRECTION, all
  // of which occur. Their moments are those of the sea state itself.
  void noteSpectrum(float direction, int k, int count);
  // When a sea state that occurs was noted, issues the warning (severity
  // 1) for response variable NAME, with each direction and how many of its
  // sea states were lost; then forgets what it noted, for the next
  // variable. A cell of probability 0 counts in neither figure: it changes
  // no result.
  void report(std::string_view name);

 private:
  // Whether a sea state that occurs has been noted.
  bool any() const;
  struct Direction {
    float direction = 0.0f;
    std::vector<char> lost;    // per cell
    std::vector<char> occurs;  // per cell
  };
  Direction& of(float direction, const EnvDirection& e);
  Direction& of(float direction, int count);
  std::vector<Direction> dirs_;
  bool bySpectrum_ = false;  // sea states of wave spectra, not per unit height
};

}  // namespace liskavor
