// Transfer of the global 6 x 6 matrices of one body (I == J) or of the
// coupling matrices between two bodies (I != J, their positions in the
// file's order) from the current interface file into the matrix tables,
// with a total damping matrix where potential and viscous damping both
// exist.
#pragma once

#include <span>

namespace liskavor {

// Only the first condition of each body takes part. Status 0, or that of
// the last failing database routine.
void RSRIFM(int i, int j, std::span<const int> conditionsI, std::span<const int> conditionsJ, float depth,
            int& status);

}  // namespace liskavor
