// Short-term distribution of the peaks of a stationary Gaussian response
// with zero mean, variance m0 and bandwidth epsilon: the Rice distribution,
// and the Rayleigh distribution for a narrow band (epsilon <= 0.1).
//
// MORICE tabulates the probability that a peak falls into each of a row of
// level intervals, the probability that a peak exceeds a level, and the
// level that peaks exceed with a given probability. Faults are written as
// text lines on the caller's unit; the routine never stops the program.
// Arguments and results are single precision; the probabilities are
// evaluated in double so that small tails keep their digits.
#pragma once

#include <span>

namespace liskavor {

// Capacity of the table arrays.
inline constexpr int kRiceMaxLevels = 200;

// Options (ICOPAR): which results are produced.
//   1 table   2 table + exceedance   3 table + level   4 all three
//   5 exceedance   6 level   7 exceedance + level
inline constexpr int kRiceTable = 1;
inline constexpr int kRiceExceedanceOnly = 5;
inline constexpr int kRiceLevelOnly = 6;

// IFLAG of MONEWT.
inline constexpr int kNewtStepTaken = 1;
inline constexpr int kNewtConverged = 2;
inline constexpr int kNewtLimitReached = 3;
inline constexpr int kNewtNoChange = 4;
inline constexpr int kNewtZeroDerivative = 5;

// What MONEWT keeps from the first call of a search to the later ones.
struct MoNewtState {
  int mode = 0;   // IFLAG of the first call: 0 absolute test on F, < 0 relative test
  int limit = 0;  // iteration limit (N of the first call)
};
MoNewtState& monewt();
void resetMonewt();

// stesig     step between the tabulated levels
// nsig       number of tabulated levels (at most kRiceMaxLevels; more are
//            reported and cut to the capacity)
// rmom0      zeroth spectral moment m0 = sigma^2
// epslon     bandwidth, 0 <= epsilon <= 1
// icopar     option 1..7, set to 1 (with a warning) when illegal
// level      response level whose exceedance probability is wanted
// prcent     exceedance probability in percent for the level search
// prob       out: probability elements P(1..nsig) (0 for options 5 to 7)
// mid        out: level mid-points X(1..nsig) (options 1 to 4)
// exceedance out: Q(level)
// found      out: level x_p with Q(x_p) = prcent/100
// unit       file unit that receives the fault lines
void MORICE(float stesig, int nsig, float rmom0, float epslon, int& icopar, float level,
            float prcent, std::span<float> prob, std::span<float> mid, float& exceedance,
            float& found, int unit);

// One Newton-Raphson step with its tests on the iterate x, with f and df at
// x. Call first with iflag <= 0 (0: converged when tol >= |f|; negative:
// when tol >= |f/x/df|) and n = the iteration limit; then again with f and
// df at the new x while iflag is kNewtStepTaken. n counts the steps taken.
void MONEWT(float& x, float f, float df, float tol, int& n, int& iflag);

}  // namespace liskavor
