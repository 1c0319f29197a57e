// PRINT of a long-term response: per Froude number the Weibull parameters
// of each wave direction, the responses at the stored probability levels
// and the responses at the return periods: those of the setting RETURN
// PERIOD read off a fitted distribution, those it was created with for a
// tabulated one.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace liskavor {

// Prints the long-term response NAME of the current directory. Status 0
// printed (also when its rows cannot be read: the access routines report
// that), -1 after a stop by the user or a refused table definition.
void PRILTR(std::string_view name, int& status);

// The line that stands for the Froude number of values made with speed
// reduction.
inline constexpr std::string_view kLtSpeedReductionLine = "Speed-reduction is accounted for";

// How the records of long-term response NAME at Froude number FROUDE over
// the wave directions HEADINGS were made: true with speed reduction, false
// at the stored Froude number, nothing when the records do not say (those
// of older models) or none can be read.
std::optional<bool> ltMadeWithSpeedReduction(std::string_view name, float froude, std::span<const float> headings);

// Whether the records of long-term response NAME at Froude number FROUDE
// over the wave directions HEADINGS were made without the Weibull fit,
// that is hold no Weibull distribution (a scale of 0 stands for none).
// Each direction's record says so. Records of older models do not: a
// direction with response cycles (a long-term period) but no Weibull scale
// tells it, as the print lays their values out by; one whose directions
// all lack response cycles cannot tell, and counts as fitted (it has no
// response to take a damage from either way).
bool ltMadeWithoutFit(std::string_view name, float froude, std::span<const float> headings);

// Registers the PRINT worker of long-term responses (the dialog's selected
// names, one PRILTR call each).
void registerLongTermPrint();

}  // namespace liskavor
