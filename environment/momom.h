// Spectral arithmetic for short-term response statistics.
//
//   Grid transfer   MORSPG, MOINTW, MOINTG carry a transfer function sampled
//                   at its own frequencies onto the equidistant grid of a
//                   wave spectrum (single precision).
//   Trapezoidal     MOMOMS: m0, m1, m2, m4 of a sampled spectrum with the
//   moments         significant value, zero-upcrossing period and bandwidth.
//   Exact moments   MOSMOM: m0, m1, m2 of a piecewise-linear transfer
//                   quantity times the general gamma spectrum, in closed form
//                   with incomplete gamma functions (double precision inside;
//                   helpers MOGNRM, GAMMAF, INTP, SPCLL).
//
// Arrays are the caller's; counts are clamped to the spans' capacity, so a
// wrong count never reads or writes past an array. Nothing here keeps state.
#pragma once

#include <array>
#include <span>

namespace liskavor {

// Limits of the exact-moment tables.
inline constexpr int kMxOmg = 60;   // node frequencies
inline constexpr int kMxMomt = 2;   // highest moment order
inline constexpr int kMxPol = 3;    // highest interpolation order

// Status of MOSMOM, GAMMAF, INTP and SPCLL.
inline constexpr int kMomOk = 0;
// A table limit is exceeded: the limit lines have been issued as a warning
// and nothing was computed.
inline constexpr int kMomLimitExceeded = -1;
// The input admits no moments (L <= 3, N <= 0, Tz <= 0, nodes not positive
// and strictly ascending, an interpolation order this library does not
// offer) or the numerical library reported an error (its error number stays
// set for the caller). No limit lines are issued.
inline constexpr int kMomInvalidInput = -2;

// Exact-moment working tables, in the classic indexing: COEF(p, j) is
// coef[p][j] with p = 0..kMxPol, j = 1..NOMG+1 (column 0 unused);
// GT(k, i) / GU(k, i) are gt[k][i]; GW(m, j) is gw[m][j] with m = 1..6,
// j = 1..NOMG (row 0 and column 0 unused).
// For the tail above the last node, u = beta w(NOMG)^-N and
// s(k) = (L - 1 - k) / N: GT(k, i) is the lower incomplete gamma value
// gamma(s(k) + i, u), computed directly (GT(k, 0) = 0, never used), and
// GU(k, i) the upper one Gamma(s(k) + i, u).
using MoCoefTable = std::array<std::array<double, kMxOmg + 2>, kMxPol + 1>;
using MoGammaTail = std::array<std::array<double, kMxPol + 1>, kMxMomt + 1>;
using MoGammaNodes = std::array<std::array<double, kMxOmg + 1>, kMxMomt + kMxPol + 2>;

// R(k) = |H|^2 * S(k) on the grid omega(1..NOM); H is the transfer modulus
// sampled at W(1..NTF) (ascending). See MOINTG for the edge rules.
void MORSPG(int ntf, std::span<const float> w, std::span<const float> h, int nom,
            std::span<const float> omega, std::span<const float> s, std::span<float> r);

// R(k) = H * WT(k) on the grid (a transfer quantity that enters linearly).
void MOINTW(int ntf, std::span<const float> w, std::span<const float> h, int nom,
            std::span<const float> omega, std::span<const float> wt, std::span<float> r);

// R(k) = H on the grid (note: both counts first). Grid points more than one
// step below W(1) and above W(NTF) are 0; the last grid point below W(1)
// holds H(1); grid points inside are interpolated linearly. Positions are
// compared with the tolerance 2^-23 times the grid step.
void MOINTG(int ntf, int nom, std::span<const float> w, std::span<const float> h,
            std::span<const float> omega, std::span<float> r);

// Trapezoidal moments of S, summed in double and returned as reals: X gives
// the interval widths (either direction), F the frequency in the moment
// weights. Outputs are 0 for NPT < 2; HS, TZ and EPS are 0 when m2 and m4
// are both below 1e-15, and each quotient is 0 where its divisor is 0. EPS
// is formed from the double sums.
void MOMOMS(int npt, std::span<const float> x, std::span<const float> f,
            std::span<const float> s, float& m0, float& m1, float& m2, float& m4,
            float& hs, float& tz, float& eps);

// The significant value 4 sqrt(m0) and zero-upcrossing period
// 2 pi sqrt(m0/m2) of moments, as MOMOMS returns them: both 0 when m2 and
// m4 are below 1e-15, HS 0 for a negative m0, TZ 0 where the quotient is
// undefined or negative.
void moStatistics(float m0, float m2, float m4, float& hs, float& tz);

// Exact m0, m1, m2 (into m[0..2]) of T * S for the general gamma spectrum
// with Hs, Tz, L, N, where T is linear between the nodes (w(j), t(j)),
// j = 1..NOMG, runs from 0 at zero frequency and decays as
// t(NOMG) * (w(NOMG) / omega)^N above the last node. status: kMomOk,
// kMomLimitExceeded (more than kMxOmg nodes) or kMomInvalidInput; m is 0
// unless the status is kMomOk.
void MOSMOM(int nomg, std::span<const float> w, std::span<const float> t, float hs,
            float tz, float l, float n, std::span<float> m, int& status);

// alpha and beta of the unit-Hs gamma spectrum alpha*w^-L*exp(-beta*w^-N),
// whose m0 is 1/16 and whose zero-upcrossing period is tz.
void MOGNRM(double tz, double l, double n, double& alpha, double& beta);

// Lower and upper incomplete gamma tables for moment orders 0..momt and
// interpolation orders 0..npol on the nodes w(0..NOMG). status: kMomOk or
// kMomLimitExceeded (limit lines issued).
void GAMMAF(int momt, int nomg, int npol, double l, double n, std::span<const double> w,
            double beta, MoGammaTail& gt, MoGammaTail& gu, MoGammaNodes& gw, int& status);

// Polynomial pieces of T on the nodes, already differenced for summation by
// parts. Only order 1 is offered: order 2 returns kMomInvalidInput without
// lines; orders 0, 3 and above are refused with their limit lines.
void INTP(double n, int npol, int nomg, std::span<const double> w, std::span<const double> t,
          MoCoefTable& coef, int& status);

// xm = moment of order k of T * S for Hs = 1. The tail term takes the lower
// incomplete values of gt; gu is passed for symmetry with GAMMAF only.
void SPCLL(double& xm, int k, int momt, double l, double n, int npol, int nomg,
           double alpha, double beta, const MoCoefTable& coef, const MoGammaTail& gt,
           const MoGammaTail& gu, const MoGammaNodes& gw, int& status);

}  // namespace liskavor
