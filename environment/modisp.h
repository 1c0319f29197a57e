// Wave dispersion, abscissa conversion and direction spreading.
//
//   MODISP  wave number k from omega^2/g = k tanh(k h)
//   MOABSV  one angular frequency as the chosen abscissa value
//   MOABSA  an array of them, reversed so that it stays ascending
//   MOCOSP  sector weights of a cos^p spreading function
//   MOSPRD  weight of each main wave direction for a spreading function
//
// Single precision throughout; directions in radians; a depth h <= 0 means
// deep water.
#pragma once

#include <span>

namespace liskavor {

// Abscissa options (the setting ABSCISSA AXIS).
inline constexpr int kAbscissaFrequency = 1;   // omega, rad/s
inline constexpr int kAbscissaPeriod = 2;      // 2 pi / omega, s
inline constexpr int kAbscissaWaveLength = 3;  // 2 pi / k, m

// Iteration counts of MODISP that are signs rather than counts.
inline constexpr int kDispNoWaveNumber = 1000;  // omega = 0 or g <= 0: k = 0
inline constexpr int kDispMaxSteps = 200;

// Status of MOSPRD.
inline constexpr int kSprdOk = 0;
inline constexpr int kSprdNoCorrespondence = -1;

// Spreading-function kinds by their number of directions (nspr).
inline constexpr int kSprdCosinePower = 0;
inline constexpr int kSprdLongCrested = 1;

// Wave number k (1/m) at angular frequency omega, gravity g and depth h.
// tol below 1e-5 is taken as 1e-5. iterations: Newton steps taken; 0 when
// the deep-water value omega^2/g is used (h <= 0 or k0 h >= 20),
// kDispNoWaveNumber when k is set to 0, kDispMaxSteps when the iteration
// did not converge (the last k is returned).
void MODISP(float omega, float& k, float g, float h, float tol, int& iterations);

// The abscissa value of omega for `option`: omega itself, the period
// 2 pi / omega, or the wave length 2 pi / k at depth h with g from the
// GRAVITY setting. At omega = 0 period and wave length are infinite; 0 is
// returned for them instead.
float MOABSV(int option, float omega, float h);

// Options 2 and 3: converts x(1..n) with MOABSV and reverses it, together
// with its integer companion `index`; an ascending frequency array becomes
// an ascending array of periods or wave lengths. Other options change
// nothing.
void MOABSA(int option, float h, int n, std::span<float> x, std::span<int> index);

// Normalised sector weights w(1..n) of cos^p over the directions theta
// (ascending); theta is clipped to [-pi/2, pi/2] in place. total is the sum
// of the weights before normalising (0 and nothing else when n < 1).
void MOCOSP(int p, std::span<float> theta, int n, std::span<float> w, float& total);

// Weights w(1..n) of the main directions mainDir for a spreading function:
// nspr = 0 cos^p, nspr = 1 long-crested, nspr >= 2 a table of relative
// directions relDir with weights relW. beta0 is the mean wave direction,
// tol the matching tolerance (radians). status kSprdNoCorrespondence (after
// a warning) when the directions do not correspond; the weights found are
// still returned.
void MOSPRD(int nspr, int p, std::span<const float> relDir, std::span<const float> relW, int n,
            std::span<const float> mainDir, float beta0, float tol, std::span<float> w,
            int& status);

}  // namespace liskavor
