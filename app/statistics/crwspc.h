// Workers of CREATE WAVE-SPECTRUM for the parametric types: each evaluates
// its spectrum on the 201-point grid of the current body's frequency range
// and stores it as a FUN row of the common directory, one spectrum (mode
// Single), a series over a range of periods or peak frequencies (Full
// Range) or one per period class of a scatter diagram (Scatter Diagram).
// They read their values from the dialog by Ident and report their own
// messages; status 0 done (also when a spectrum of a series was skipped
// for its name), 1 refused.
#pragma once

#include "app/rsworkers.h"

namespace liskavor {

// Range modes.
inline constexpr int kWspFullRange = 1;
inline constexpr int kWspScatter = 2;
inline constexpr int kWspSingle = 3;
// JONSWAP parameter forms.
inline constexpr int kWspFormScatter = 0;
inline constexpr int kWspFormHsTz = 1;
inline constexpr int kWspFormAlpha = 2;

void CRWPMS(int mode, int& status);
void CRWISS(int mode, int& status);
void CRWTOR(int mode, int& status);
void CRWJON(int mode, int form, int& status);
void CRWGAM(int mode, int& status);
void CRWOCH(int mode, int& status);

// Registers the workers above in the worker table.
void registerParametricSpectrumWorkers();

}  // namespace liskavor
