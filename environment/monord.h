// The period part of the Nordenstrom long-term wave model.
//
//   MONOGR  Tz classes on a geometric grid about Tz = AT * Tv^BT, and the
//           wave height the steepness allows in each class
//   MONOPR  probability of each Tz class for each visual period, under a
//           log-normal or normal scatter about that relation
//
// Class periods are carried non-dimensional as T * sqrt(g / L) and height
// limits as H / L; the visual periods Tv are in seconds. Single precision
// throughout.
#pragma once

#include <span>

namespace liskavor {

// Most Tz classes and visual periods the model's arrays hold.
inline constexpr int kNordMaxClasses = 25;
// Leading dimension of MONOPR's probability matrix: P(i, j) is element
// (i - 1) + kNordMaxClasses * (j - 1) for visual period i and class j.
inline constexpr int kNordLeading = 25;

// ntz classes (held to 25 and to the capacity of tc and hl), m visual
// periods tv (the first and the last bound the range). tzDis > 0:
// log-normal, otherwise normal. d: the step of the grid in natural log.
// With ntz = 1 the single class is the upper end of the range and d is 0.
void MONOGR(int ntz, int m, int tzDis, int nsd, float l, float cond, float steep, float g, float at, float bt,
            std::span<const float> tv, float& d, std::span<float> tc, std::span<float> hl);

// Fills p(i, j), i = 1..m, j = 1..ntz (see kNordLeading). Entries of the
// visual periods 2..m that lie within the single-precision epsilon of eps
// are set to 0. Counts are held to 25 and to the capacities given.
void MONOPR(std::span<const float> tc, float d, int ntz, std::span<const float> tv, int m, float at, float bt,
            float cond, float l, int tzDis, float g, float eps, std::span<float> p);

}  // namespace liskavor
