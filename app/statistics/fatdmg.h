// Expected fatigue damage per unit time of Weibull-distributed stress
// ranges over an S-N curve of one or two segments.
#pragma once

#include <span>
#include <string_view>

namespace liskavor {

inline constexpr int kFatDone = 0;
inline constexpr int kFatTailsNotHandled = 1;

// Q: Weibull scale of the stress ranges, H: its shape, N: ranges per unit
// time. PAR: the S-N curve's parameters M0, S0, logN0, logA0, M1, S1,
// logN1, logA1 (inverse slope, stress at the bend, log10 of the cycles
// there and log10 of the intercept, per segment). OPTION1, OPTION2: the
// curve's tail options; only their first three characters count ("Ali"
// aligned, "Hor" horizontal tail). DAMAGE: the damage per unit time; FLAG
// kFatTailsNotHandled when the options are a combination without a
// closed form: the damage is then 0, never a value left from elsewhere,
// and is no damage: the caller refuses its computation (fatTailsRefusal).
void FATDMG(float q, float h, float n, std::span<const float> par, std::string_view option1,
            std::string_view option2, float& damage, int& flag);

// Whether FATDMG has a damage formula for the tail options OPTION1 (of the
// second segment) and OPTION2 (of the third): one of them must be aligned
// with the segment before it.
bool fatTailsHandled(std::string_view option1, std::string_view option2);

// The refusal of a fatigue damage over the S-N curve CURVE whose tail
// options OPTION1, OPTION2 have no damage formula, naming the curve and
// both options, severity 2. A damage of 0 in its place would read as no
// damage at all, so no such damage is stored or printed.
void fatTailsRefusal(std::string_view curve, std::string_view option1, std::string_view option2);

}  // namespace liskavor
