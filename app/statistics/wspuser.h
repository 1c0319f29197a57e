// Wave spectra given point by point: the user spectrum (a FUN row of
// frequencies and densities) and the directional spectrum (a DWC row with
// one DWF row per heading), created and changed from the dialogs' values.
// Status 0 done, 1 refused.
#pragma once

#include <span>

namespace liskavor {

void CRWUSR(int& status);
void CRWU2D(int& status);
void CHWUSR(int& status);
void CHWU2D(int& status);

// Hs and Tz of a spectrum given by N points (ascending frequencies): the
// density interpolated linearly onto 201 equidistant frequencies from the
// lowest to the highest one, and the trapezoidal moments of that grid.
void wspUserHsTz(int n, std::span<const float> frq, std::span<const float> dns, float& hs, float& tz);

// A heading in degrees reduced to [0, 360).
float wspReduceHeading(float degrees);

void registerUserSpectrumWorkers();

}  // namespace liskavor
