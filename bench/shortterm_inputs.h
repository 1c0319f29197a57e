// The inputs of the short-term benchmark, built from closed formulas in
// single precision so that bench/shortterm_numpy.py builds the very same
// arrays: 50 responses x 36 headings x 201 frequencies x 100 sea states.
#pragma once

#include <cmath>
#include <vector>

namespace liskavor::bench {

inline constexpr int kResponses = 50;
inline constexpr int kHeadings = 36;
inline constexpr int kFrequencies = 201;
inline constexpr int kSeaStates = 100;

struct ShortTermInputs {
  std::vector<float> grid, encounter, modulus, spectra;
};

// The frequency grid from FIRST in steps of STEP, the encounter frequencies
// and the moduli of the transfer functions of HEADINGS headings 10 degrees
// apart; the long-term benchmark builds its inputs the same way on its own
// grid.
inline void fillTransferInputs(ShortTermInputs& in, float first, float step, int headings = kHeadings) {
  in.grid.resize(kFrequencies);
  for (int k = 0; k < kFrequencies; ++k) in.grid[k] = first + step * static_cast<float>(k);
  in.encounter.resize(static_cast<std::size_t>(headings) * kFrequencies);
  in.modulus.resize(static_cast<std::size_t>(kResponses) * headings * kFrequencies);
  for (int h = 0; h < headings; ++h) {
    const float c = std::cos(0.17453292f * static_cast<float>(h));
    for (int k = 0; k < kFrequencies; ++k) {
      const float w = in.grid[k];
      in.encounter[h * kFrequencies + k] = w + 0.05f * c * w * w;
    }
  }
  for (int r = 0; r < kResponses; ++r)
    for (int h = 0; h < headings; ++h) {
      const float c = std::cos(0.17453292f * static_cast<float>(h));
      for (int k = 0; k < kFrequencies; ++k) {
        const float d = in.grid[k] - (0.4f + 0.02f * static_cast<float>(r));
        in.modulus[(static_cast<std::size_t>(r) * headings + h) * kFrequencies + k] =
            (1.0f + 0.5f * c) / (1.0f + 10.0f * d * d);
      }
    }
}

inline ShortTermInputs shortTermInputs() {
  ShortTermInputs in;
  fillTransferInputs(in, 0.2f, 0.009f);
  in.spectra.resize(static_cast<std::size_t>(kSeaStates) * kFrequencies);
  for (int s = 0; s < kSeaStates; ++s)
    for (int k = 0; k < kFrequencies; ++k) {
      const float d = in.grid[k] - (0.4f + 0.012f * static_cast<float>(s));
      in.spectra[s * kFrequencies + k] = std::exp(-8.0f * d * d);
    }
  return in;
}

}  // namespace liskavor::bench
