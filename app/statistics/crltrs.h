// CREATE and CHANGE LONG-TERM-RESPONSE: the long-term distribution of the
// response amplitudes of selected response variables over every sea state
// the wave environment assigns to the selected directions, and its values
// at the user's probability levels (and, without the Weibull fit, at the
// return periods). One LTC row per variable, one LTD record per direction
// and Froude number, and a record at direction 361.0 that combines all
// directions when their probabilities sum to 1.
//
// The long-term exceedance of a response level x over the cells of a
// direction is the response-cycle weighted mean of the cells' Rayleigh
// exceedances: Q(x) = sum (p_c / T_c) Q_c(x) / sum (p_c / T_c).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/rsworkers.h"
#include "app/statistics/estenv.h"
#include "app/statistics/spdred.h"
#include "app/statistics/strsea.h"

namespace liskavor {

// The record of each direction carries a tenth parameter besides those of
// its distribution: whether its responses were taken at the speeds the
// speed-reduction curves give (1) or at the stored Froude number (0), so
// that a print says how the values were made, whatever the setting is by
// then. Records of older models have nine parameters and say nothing.
inline constexpr int kLtSpeedParameter = 10;
inline constexpr float kLtMadeAtStoredSpeed = 0.0f;
inline constexpr float kLtMadeWithSpeedReduction = 1.0f;
// And an eleventh: whether its values are read off the distribution itself
// (1, made without the Weibull fit) or off its fit (0). A direction without
// data stores neither a period nor a scale, so only this tells how its
// values are laid out: after those at the probability levels, a record
// made without the fit holds as many at return periods.
inline constexpr int kLtMadeParameter = 11;
inline constexpr float kLtMadeByFit = 0.0f;
inline constexpr float kLtMadeWithoutFit = 1.0f;

// What one command carries besides its environment: the unit-Hs spectra as
// loaded for the short-term kernel (read once per command), the
// speed-reduction curves and what of their lookups has been reported.
struct LtCommand {
  EnvWrk env;
  std::vector<std::vector<StSpectrum>> spectra;  // per direction, per pair
  std::vector<std::vector<bool>> loaded;
  SpdCurves curves;
  bool curvesLoaded = false;
  SpdReports reports;
};

// The accept worker ("Cre+LTR" creates, any other action changes). Status
// 0 done, 1 refused after a message.
void CRLTRS(const RsWorkerArgs& args, int& status);

// One variable NAME over the NDIR directions DIRS (degrees) of the
// environment of CMD: LTRFIT with 10 levels and the Weibull fit, LTRTAB
// without it, its values the levels of the distribution itself at every
// probability level and every return period (its records hold as many of
// each, a level or period of 0 standing for none). SPEEDRED: the
// SPEED_REDUCT switch. CHANGE: the
// variable's old rows are replaced only when the computation completes.
// Status 0 done (or ended early after a message), -1 failed.
void LTRFIT(LtCommand& cmd, std::string_view name, int ndir, int speedRed, float rho, float g, float l,
            std::span<const float> dirs, bool change, int& status);
void LTRTAB(LtCommand& cmd, std::string_view name, int ndir, int speedRed, float rho, float g, float l,
            std::span<const float> dirs, bool change, int& status);

void registerLongTermWorkers();

}  // namespace liskavor
