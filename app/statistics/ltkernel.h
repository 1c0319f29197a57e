// The numerical kernels of the long-term response: the reference value of
// a response kind, the short-term Rayleigh distribution of one sea-state
// cell, the grid of response levels and its adjustment, the two-parameter
// Weibull fit of the long-term exceedances, the combination of directions
// (fitted and tabulated), response values read off a fitted or tabulated
// distribution, and the cell probabilities of a Nordenstrom model.
//
// Inside the long-term computation every response is divided by a
// reference value S of its kind; results are multiplied by S again. The
// Weibull exceedance is Q(x) = exp(-(x / A)^B) (DSTPAR: A, B, residual
// deviation of the fit, location 0). "Tiny" is the smallest normal single
// precision number, 2^-126.
#pragma once

#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/statistics/estenv.h"

namespace liskavor {

inline constexpr float kLtTiny = std::numeric_limits<float>::min();
inline constexpr float kLtSqrt8 = 2.828427f;
inline constexpr double kLtSecondsPerYear = 31536000.0;
// The largest probability level -log10 Q the long-term computation takes:
// 10^-307 is the smallest power of ten a double holds with all its digits
// (a normal number), and the exceedances are carried in double.
inline constexpr int kLtMostLevel = 307;
inline constexpr bool ltLevelComputable(int level) { return level <= kLtMostLevel; }
// The line that refuses the probability level LEVEL, naming the limit.
std::string ltLevelRefusal(int level);
// Weibull parameters: scale, shape, residual deviation, location.
using LtDstpar = std::array<float, 4>;

// Response kind and F = L / S of a transfer function NAME of TYPE, with
// WATER DENSITY RHO, GRAVITY G and CHAR LENGTH L. A type outside the table
// leaves both unchanged.
void RSPSCL(std::string_view name, std::string_view type, float rho, float g, float l, int& kind, float& f);
// The reference value S of a kind (1 for an unknown kind).
float ltReferenceValue(int kind, float rho, float g, float l);

// The kernels that work on one direction take its environment E (direction
// d of the command's EnvWrk).

// N levels i x_top / n of the direction, x_top = 2 FAC HSMAX u / (L
// 2.828427) with u the largest normalised response per unit Hs of the
// direction's pairs (not below 0). Status 0.
void INIRSP(const EnvDirection& e, int n, float hsmax, float l, float fac, std::span<float> rsplev, int& status);

// PARSTD (Rayleigh scale of the normalised amplitude, mean period in s) of
// a cell of pair K (from 1) with significant height HS; T the mean period,
// 0 when not above tiny.
void STDPAR(const EnvDirection& e, int k, float g, float hs, float l, float& t, std::span<float> parstd);

// Rayleigh exceedance of amplitude X; -1 (negative X) or -2 (scale not
// above tiny) after a message.
float CDFSTD(float x, std::span<const float> parstd);

// Whether the top level's exceedance lies in [QB, QA]; otherwise FAC is
// scaled so that the top level moves to the estimated response at the mean
// of the bounds and FLAG becomes -1. STATUS -1 when no level gives a point.
void CHCKPR(std::span<const float> rsplev, std::span<const double> qlong, int n, float xlimit, double qb, double qa,
            float& fac, int& flag, int& status);

// Weighted least-squares Weibull fit of N levels and exceedances. A residual
// sum of squares below 0 (rounding, when the points lie on the line) gives
// the deviation 0. STATUS 0, or -1 when a level was refused (at or below
// XLIMIT, or an exceedance not above 0), fewer than three points were left
// or the least-squares fit failed: its message is issued and DSTPAR is no
// fit of the levels.
void FITLTD(std::span<const float> rsplev, std::span<const double> qlong, int n, float xlimit, LtDstpar& dstpar,
            int& status);

// Weighted straight line y = a + b x over points FIRST..LAST (from 1).
// FLAG 0, 1 (near-zero divisor: a = b = 0) or 2 (negative residual sum).
void LSFIT(std::span<const double> x, std::span<const double> y, std::span<const double> w, int first, int last,
           double& b, double& a, double& resid, int& flag);

// Weibull exceedance of X; 0 after a message for an illegal argument.
float CDFLTD(float x, const LtDstpar& dstpar);

// Combined distribution of NDIR fitted directions with mean periods TMEAN
// and probabilities DIRPRB on N levels up to XTOP; TALL the combined mean
// period (0 when nothing contributes, DSTALL then unchanged). The
// directions' exceedances are carried in double also where a real holds
// none. STATUS as FITLTD's.
void ALLFIT(std::span<const LtDstpar> dstpar, std::span<const float> tmean, std::span<const float> dirprb, int ndir,
            float xtop, int n, LtDstpar& dstall, float& tall, int& status);

// NTARG values of each of NDIST distributions into VALUES (10 per
// distribution). ISWXR 1: targets are ln Q; 2: return periods in years.
// Status 0, or -1 after a message (illegal ISWXR or ISWLTD).
void GETRSP(std::span<const LtDstpar> dstpar, std::span<const float> tmean, int ndist, std::span<const float> targets,
            int ntarg, int iswxr, std::span<const int> iswltd, float s, std::span<float> values, int& status);

// Values of the table (X, Y) of M points at NTARG targets T, linear
// between the neighbours of the nearest point, extrapolated at the ends.
void TABLKP(std::span<const float> x, std::span<const float> y, int m, std::span<const float> t,
            std::span<float> values, int ntarg, int& status);

// A long-term exceedance as the mixture of the Rayleigh distributions it is
// made of: Q(x) = sum w_c exp(-(x / s_c)^2) / TOTAL, over the cells of
// positive weight w_c (p / T) and scale s_c (above tiny). TOTAL also counts
// the weight of cells that are no Rayleigh distribution (a scale of 0), so
// that Q(0+) may lie below 1.
struct LtMixture {
  std::vector<double> weight, scale;
  double total = 0.0;
};

// The level x at which the exceedance of M is exp(LNQ), found on the
// exceedance itself (in double, however rare): 0 when LNQ >= 0 or when the
// mixture never reaches exp(LNQ) above 0.
double ltMixtureLevel(const LtMixture& m, double lnq);

// The levels of M, times S, at the EXPONENTS (-log10 Q) and then at the
// return PERIODS in years (Q = TMEAN / (years x 31536000)) into VALUES
// (EXPONENTS.size() + PERIODS.size() of them). An exponent or period that
// is not above 0 stands for none and gets 0; so do the periods when TMEAN
// is not above 0.
void ltMixtureValues(const LtMixture& m, float tmean, float s, std::span<const float> exponents,
                     std::span<const float> periods, std::span<float> values);

// Combined no-fit distribution of NDIR directions, each given by the
// mixture of its cells, its mean period and its probability: the mixture of
// every direction's cells, each weighted by its direction's probability
// (a direction whose mean period is not above tiny adds nothing). VALUES
// receives its levels times S at the EXPONENTS and then at the PERIODS, as
// ltMixtureValues gives them; TALL the combined mean period (0: nothing
// contributes, VALUES unchanged).
void ALLTAB(std::span<const LtMixture> mixtures, std::span<const float> tmean, std::span<const float> dirprb,
            int ndir, float s, std::span<const float> exponents, std::span<const float> periods,
            std::span<float> values, float& tall);

// Probability of cell C (from 1) of the Nordenstrom direction D with
// environment E; the table of all cells is built on the first call for a
// direction and kept in CACHE.
struct LtSeaCache {
  int direction = 0;
  std::vector<double> p;
};
float PRSEAS(LtSeaCache& cache, const EnvDirection& e, int d, int c, float l);

// The long-term exceedances of direction D (environment E) on NLEV levels.
// The grid must reach the rarest exceedance asked for: QA, or the
// exceedance of a response exceeded once in YEARS (the longest return
// period asked for, 0 for none) when that is rarer. The grid is set
// (INIRSP) and moved (CHCKPR, bounds QA / 100 and QA) until the top
// level's exceedance lies between the bounds, or five passes are made and
// the grid holds QA (its top level's exceedance above 0 and at most QA).
// Each cell's PARSTD comes from STDPAR, or from CELLPAR when it is not
// empty (the cells at a reduced speed). LEVELS and QLONG (sized NLEV)
// receive the grid and Q(x) = sum (p/T) Q_c(x) / sum (p/T), carried in
// double down to where a double ends; TMEAN the long-term mean period
// 1 / sum (p/T), 0 when no cell carries weight (the direction has no
// distribution); PASSES the number of passes; MIXTURE, when given, the
// cells as the last sum counted them, of which QLONG is the exceedance at
// the levels. With MIXTURE, which then stands for the distribution, QLONG
// holds the exceedance only at the levels the passes looked at (the top
// level among them) and NaN at the others; the passes are those every
// level would give. Status 0; -1 when CHCKPR finds no usable level; -2 when
// kLtMostPasses passes leave the grid short of QA (nothing reported: the
// caller names the response).
inline constexpr int kLtPasses = 5;
inline constexpr int kLtMostPasses = 50;
int ltDirectionSum(const EnvDirection& e, int d, int nlev, float g, float l, double qa, float years,
                   std::span<const std::array<float, 3>> cellPar, LtSeaCache& sea, std::vector<float>& levels,
                   std::vector<double>& qlong, float& tmean, int& passes, LtMixture* mixture = nullptr);

}  // namespace liskavor
