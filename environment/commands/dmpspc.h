// Print of the stored ordinates of one function row (table FUN) as pairs
// of angular frequency and ordinate: wave spectra, earthquake spectra and
// damping functions, response spectra and response cross spectra.
#pragma once

#include <string_view>

namespace liskavor {

// Kinds of function DMPSPC prints.
inline constexpr int kDmpEarthquake = 0;   // earthquake spectrum or damping function
inline constexpr int kDmpWaveSpectrum = 1;
inline constexpr int kDmpCrossSpectrum = 4;
inline constexpr int kDmpAutoSpectrum = 5;

// Prints function NAME of KIND to the print destination DESTINATION (1 the
// screen: three pairs a row; else one pair a row, with titles). For kinds
// 4 and 5 NAME is a result name whose running number heads the print.
// Status 0 printed (also when the function does not exist: its message
// has been issued); -1 after a stop, or when a result name carries no
// running number (with a message).
void DMPSPC(int kind, int destination, std::string_view name, int& status);

}  // namespace liskavor
