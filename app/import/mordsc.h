// Scatter diagrams from the current interface file: each WSCATTER diagram
// becomes a wave-statistics row of the current (common) directory, the
// wave-spectrum shape its cells use is made when absent, and a directional
// diagram is assigned to its wave direction.
#pragma once

namespace liskavor {

// Capacity of one diagram.
inline constexpr int kScatterMaxCells = 625;

// Always returns status 0; a diagram that cannot be taken is skipped after
// its message.
void MORDSC(int& status);

}  // namespace liskavor
