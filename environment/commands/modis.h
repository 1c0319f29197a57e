// Drawing the library's objects: the start of a drawing in the library's
// own graph display, the type lookup the DISPLAY dialogs check a name with,
// and the display workers.
//
//   MODISB  begins a drawing with the display "MOLIB GRAPH"
//   MOOTYP  the type of a named row of FUN, SNC, WST or another table
//   MODISW  wave spectra over the abscissa of ABSCISSA AXIS
//   MODISQ  earthquake spectra, both axes logarithmic
//   MODISF  one wave spreading function
//   MODISN  S-N curves, stress against number of cycles, logarithmic
//
// A worker is called inside a drawing begun by MODISB and leaves the
// display being drawn: the caller ends the display and the drawing
// whatever the status. Worker status: 0 when everything named was drawn,
// plus 1 for each object reported and left out, kMoNothingDrawn when no
// curve was made or the graph could not be drawn (MODISF: 0 or
// kMoNothingDrawn).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr std::string_view kMoGraph = "MOLIB GRAPH";
inline constexpr std::string_view kMoPhase = "MOLIB PHASE";
inline constexpr int kMoNothingDrawn = -1;

// MOOTYP statuses.
inline constexpr int kMoTypeFound = 0;
inline constexpr int kMoTypeAbsent = 1;
inline constexpr int kMoTypeUnknownTable = -1;

// The narrowest spacing (degrees) of a cosine-power spreading function
// that can be drawn: 180 / 358, so that at most 359 inner points fit.
inline constexpr float kMoMinSpacing = 0.5027933f;

// Status 0 when "MOLIB GRAPH" is being drawn, 1 when anything failed (no
// display is then being drawn and a drawing begun is ended again).
void MODISB(int& status);

// TYPE (blank unless found) of the row NAME of the table class CLS (3
// characters). Status kMoTypeFound, kMoTypeAbsent or kMoTypeUnknownTable.
void MOOTYP(std::string_view cls, std::string_view name, FText type, int& status);

// The first COUNT of NAMES (8 characters).
void MODISW(int count, std::span<const std::string> names, int& status);
void MODISQ(int count, std::span<const std::string> names, int& status);
// NAME (8 characters); SPACING in degrees between the directions of a
// cosine-power function.
void MODISF(std::string_view name, float spacing, int& status);
// The first COUNT of NAMES (16 characters).
void MODISN(int count, std::span<const std::string> names, int& status);

}  // namespace liskavor
