// Parametric sea-state spectra: one-sided energy densities per unit angular
// frequency (m^2 s) over omega in rad/s, whose zeroth moment is Hs^2/16.
//
//   MOWSPC  the family selected by a formula code (Pierson-Moskowitz,
//           JONSWAP, ISSC, Torsethaugen two-peak in three variants)
//   MOOCHI  Ochi-Hubble, two components
//   MOGGAM  the general gamma spectrum
//   MOLINS  an equidistant frequency array
//
// The callers read the settings (GRAVITY, the frequency range) and store the
// results; nothing here touches the database or issues a message. Ordinates
// are single precision; the JONSWAP normalisation and the Ochi-Hubble
// ordinates are computed in double precision. A gamma-function argument that
// is not positive is reported by the numerical library, whose error number
// the caller tests.
#pragma once

#include <array>
#include <span>

namespace liskavor {

// Formula codes of MOWSPC.
inline constexpr int kWspcPiersonMoskowitz = 1;
inline constexpr int kWspcJonswap = 2;            // from Hs and Tz
inline constexpr int kWspcTorsethaugen = 3;       // full model
inline constexpr int kWspcIssc = 4;
inline constexpr int kWspcTorsethaugenSimple = 5; // closed-form levels
inline constexpr int kWspcTorsethaugenGrid = 6;   // equidistant grid
inline constexpr int kWspcPiersonMoskowitzWind = 11;
inline constexpr int kWspcJonswapAlpha = 12;      // from alpha and omega_p

// Status of MOWSPC.
inline constexpr int kWspcOk = 0;
inline constexpr int kWspcUnknownCode = -1;
// The two-peak codes work in arrays of kWspcMaxFrequencies: more
// frequencies are refused, nothing is written.
inline constexpr int kWspcTooManyFrequencies = -2;

// The program's frequency limit; every work array here is sized for it.
inline constexpr int kWspcMaxFrequencies = 201;

// Points of the Gauss-Legendre rule of the JONSWAP normalisation.
inline constexpr int kJonswapGaussPoints = 60;

// Frequency mode of the grid routines: angular frequencies (rad/s); any
// other value means frequencies in Hz.
inline constexpr int kTwoPeakAngular = 1;

// One component of the two-peak spectrum, in the argument order of the
// parameter routines: Hsj, Tpj, gamma_j, Nj, Mj, G0j.
struct MoTwoPeakComponent {
  float hs = 0.0f;     // significant height of the component, m
  float tp = 0.0f;     // its peak period, s
  float gamma = 0.0f;  // peak enhancement
  float n = 0.0f;      // high-frequency exponent
  float m = 0.0f;      // spectral width exponent
  float g0 = 0.0f;     // normalising factor of the shape
};

// Module state of MOWSPC, kept for the life of the process.
struct MoWspcState {
  // JONSWAP cache, keyed on gamma, sigma_a and sigma_b of the previous call
  // with code 2 or 12 (empty before the first such call).
  bool jonswapCached = false;
  float cachedGamma = 0.0f;
  float cachedSigmaA = 0.0f;
  float cachedSigmaB = 0.0f;
  double i0 = 0.0;  // integral of x^-5 exp(-1.25 x^-4) gamma^r
  double i2 = 0.0;  // integral of x^-3 exp(-1.25 x^-4) gamma^r
  std::array<double, kJonswapGaussPoints> gaussNodes{};
  std::array<double, kJonswapGaussPoints> gaussWeights{};
  std::array<double, kJonswapGaussPoints> gaussWork{};

  // Two-peak component parameters of the last call with code 3, 5 or 6.
  MoTwoPeakComponent primary;
  MoTwoPeakComponent secondary;
  // Secondary component, and the copy that codes 5 and 6 normalise.
  std::array<float, kWspcMaxFrequencies> work{};
  float tp = 0.0f;  // 2 pi / omega_p of the two-peak codes
};
MoWspcState& mowspc();
void resetMowspc();

// Ordinates S(1..n) at omega(1..n) of the spectrum of formula code `code`,
// with the derived parameters. Which of hs, t, alpha, omegaP are inputs and
// which outputs depends on the code:
//   1  Hs, Tz in t              -> omegaP
//   2  Hs, Tz in t, gamma, sigma_a, sigma_b, g -> omegaP, alpha
//   3, 5, 6  Hs, omegaP, g      -> Tz in t
//   4  Hs, mean period T1 in t  -> omegaP
//   11 U, g                     -> omegaP, Hs, alpha
//   12 alpha, omegaP, gamma, sigma_a, sigma_b, g -> Hs, Tz in t
// status: kWspcOk, kWspcUnknownCode (nothing written) or
// kWspcTooManyFrequencies.
void MOWSPC(int code, int n, std::span<const float> omega, std::span<float> s, float& hs,
            float& t, float& alpha, float& omegaP, float u, float gamma, float sigmaA,
            float sigmaB, float g, int& status);

// x(1..n) equidistant from lower to upper (upper end first in the
// arguments). n = 1 gives lower; n < 1 leaves x unchanged.
void MOLINS(float upper, float lower, std::span<float> x, int n);

// Ochi-Hubble ordinates of two components (significant height, peak period
// and shape lambda of each), with the Hs and Tz of their sum.
void MOOCHI(int n, std::span<const float> omega, float hs1, float tp1, float lambda1,
            float hs2, float tp2, float lambda2, float& hs, float& tz, std::span<float> s);

// General gamma ordinates S = A omega^-L exp(-B omega^-N) for Hs and Tz.
void MOGGAM(int n, std::span<const float> omega, float hs, float tz, float l, float nexp,
            std::span<float> s);

// Two-peak parameters, full model (code 3).
void MOTWPF(float hs, float tp, float g, MoTwoPeakComponent& c1, MoTwoPeakComponent& c2,
            int& status);

// Two-peak parameters, simplified model (code 5).
void MOTWPS(float hs, float tp, float g, MoTwoPeakComponent& c1, MoTwoPeakComponent& c2,
            int& status);

// Adds the ordinates of one component to S; closedForm selects the level
// that makes the component a density per rad/s of zeroth moment ~Hsj^2/16.
void MOTWCO(bool closedForm, const MoTwoPeakComponent& c, int n, std::span<const float> omega,
            std::span<float> s, int& status);

// Scales S to the significant height hs (trapezoidal zeroth moment over
// omega = hs^2/16) and returns the zero-upcrossing period of S in tz.
void MOHSNM(int n, std::span<const float> omega, float hs, float tp, std::span<float> s,
            float& tz, int& status);

// The simplified two-peak spectrum on the grid omegaFirst + (i-1)*dOmega.
void MOTWGR(float g, int frequencyMode, int n, float omegaFirst, float dOmega,
            std::span<float> s, float hs, float tp);

// Parameter step of MOTWGR; gamma2 is always 1, dominance 0 for a
// swell-dominated and 1 for a wind-dominated sea. `unused` is not read.
void MOTWGP(float g, float unused, float hs, float tp, float& hs1, float& tp1, float& gamma1,
            float& hs2, float& tp2, float& gamma2, int& dominance);

// Primary component of MOTWGR; addFlag 1 adds to S, any other value clears
// S first.
void MOTWG1(int frequencyMode, int addFlag, float hs1, float tp1, float gamma1,
            float omegaFirst, float dOmega, int n, std::span<float> s);

// Secondary component of MOTWGR (skipped when tp2 < 1e-12).
void MOTWG2(int frequencyMode, int addFlag, float hs2, float tp2, float omegaFirst,
            float dOmega, int n, std::span<float> s);

}  // namespace liskavor
