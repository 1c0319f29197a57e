// The numerical core of the short-term statistics, free of the database:
// encounter frequencies, the moments of a response spectrum on a wave
// spectrum's grid, the folding of a half-circle of stored directions for a
// cosine spreading, and the batch form that computes the moments of many
// responses, headings and sea states from contiguous arrays.
//
// Heading convention: beta is the direction in which the waves travel, in
// the body's axes; the body moves with forward speed U along -x, so beta = 0
// is head seas and the encounter frequency is w + (U/g) w^2 cos(beta).
//
// The batch form computes the trapezoidal moments of the library (MORSPG,
// MOMOMS) as one matrix product per block of responses and headings, with
// the trapezoid's point weights and the encounter-frequency powers folded
// into the transfer side. The terms are the same but summed in another
// order (by the BLAS, in double): a batch result agrees with those routines
// called one spectrum at a time to single-precision rounding, not bit for
// bit.
#pragma once

#include <span>
#include <vector>

namespace liskavor {

inline constexpr float kStPi = 3.1415927f;
inline constexpr float kStTwoPi = 6.2831855f;
inline constexpr float kStDegToRad = kStPi / 180.0f;
// Moments below this are no response at all.
inline constexpr float kStTiny = 1e-15f;

// U/g for the Froude number FROUDE of a body of characteristic length
// LENGTH: U = Fn sqrt(g L).
float stSpeedFactor(float froude, float gravity, float length);

// Turns N wave frequencies into encounter frequencies in place:
// w + factor w^2 cos(heading), heading in radians.
void stEncounter(int n, float factor, float heading, std::span<float> frq);

// Spectral moments m0, m1, m2, m4 of a response spectrum.
struct StMoments {
  float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f;
};

// Significant value 4 sqrt(m0) (2 m0 with the drift option) and
// zero-upcrossing period 2 pi sqrt(m0/m2) of summed moments: both 0 when m0
// and m2 are below 1e-15, each 0 when its radicand is negative; both NaN
// when a moment is not finite (stFiniteMoments).
void stStatistics(float m0, float m2, bool drift, float& value, float& tz);

// Whether finite moments that are not all zero give no statistics because
// the two that decide, D1 and D2, are both below kStTiny (m2 and m4 of the
// numerical kind, m0 and m2 of the exact kind and of a short-crested sum):
// a response too small for the statistics, where a response of exactly 0
// is none at all. M0 is the zeroth moment of the same sum.
bool stBelowTiny(float d1, float d2, float m0);

// Moments that passed the largest real number give no statistics: VALUE
// and TZ become NaN, which a worker refuses to store, where the statistics
// of such moments might come out as 0 (MOMOMS takes moments it cannot use
// as no response). True when every moment is finite.
bool stFiniteMoments(const StMoments& m, float& value, float& tz);

// The folded direction set of a cosine spreading: N stored directions
// (radians, ascending) spanning at most half a circle are completed by
// their mirror images across the first stored direction a (2a - d), which
// carry the responses of the directions they mirror. The candidates within
// a quarter turn of the main direction THETA are numbered 1..m in the order
// stored directions, then mirrors; INDEX(i) and INDEX(n+i) receive the
// candidate numbers of stored direction i and of its mirror (0: not a
// candidate), FLAG(i) is 1 when the mirror of i is a candidate. Returns the
// candidates' directions (radians) in their numbering.
std::vector<float> stFoldCandidates(int n, std::span<const float> dirs, float theta, std::span<int> index,
                                    std::span<int> flag);

// The weight of stored direction K (1-based) of a folded set from the
// candidate weights W and the tables of stFoldCandidates. The weight of the
// mirror candidate counts with MIRRORSIGN: -1 where the response that the
// weight multiplies changes sign in the mirror image (the product of a
// symmetric and an antisymmetric response in a co-spectrum).
float stFoldedWeight(int k, int n, std::span<const float> w, std::span<const int> index,
                     std::span<const int> flag, float mirrorSign = 1.0f);

// The mirror image 2a - d of direction D across the plane through
// direction A (degrees), in [0, 360).
float stMirrorDirection(float a, float d);

// Whether direction D (degrees) is its own mirror image across the plane
// through A, within TOL: D is A or A + 180.
bool stOwnMirror(float a, float d, float tol);

// Sector weights of N directions (degrees, ascending, covering the circle)
// of a directional spectrum: half the angle between each direction's two
// neighbours, taken round the circle, over 360. A single direction has the
// whole circle (weight 1).
void stSectorWeights(int n, std::span<const float> dirs, std::span<float> w);

// The batch kernel. The spectra of NSEA sea states share one grid of NFRQ
// frequencies; each heading has its encounter frequencies on that grid, and
// each response its transfer modulus on the grid for each heading (as the
// library's grid transfer gives it, zero outside its range). MOMENTS
// receives, for response r, heading h and sea state s at
// (r * nheading + h) * nsea + s, the moments of |H|^2 S against the
// encounter frequencies. The products run on one BLAS thread.
struct StBatchInput {
  int nfrq = 0;
  int nheading = 0;
  int nresponse = 0;
  int nsea = 0;
  std::span<const float> grid;       // nfrq
  std::span<const float> encounter;  // nheading x nfrq
  std::span<const float> modulus;    // nresponse x nheading x nfrq
  std::span<const float> spectra;    // nsea x nfrq
};
void stBatchMoments(const StBatchInput& in, std::span<StMoments> moments);

}  // namespace liskavor
