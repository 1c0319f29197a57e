// Small array utilities of the library: exchange sorts that carry companion
// arrays and return the permutation of the former positions, grouping of
// close keys, names in numeric order, and matching within a tolerance.
//
//   MOSRTI  sorts x
//   MOSRTP  sorts x, moving the real companion y
//   MOSRT3  sorts x, moving two companions a and b
//   MOGRPS  sorts x, then sorts each group of close x values by y
//   MOSRTN  sorts names so that a trailing number counts by its value
//   MOIXTL  first list entry within a tolerance of a value
//   MoValueIndex  the same answer from a list indexed by value
//
// Option 1 sorts ascending, any other value descending. The exchange sort
// is not stable and treats the two directions differently (equal keys are
// exchanged when descending): callers rely on exactly this tie order.
// Counts above the capacity of the arrays given are held to it.
#pragma once

#include <cmath>
#include <map>
#include <span>
#include <utility>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kSortAscending = 1;
inline constexpr int kSortDescending = 2;

// MOIXTL's answer when no entry lies within the tolerance.
inline constexpr int kIxtlNone = -1;

void MOSRTI(int option, int n, std::span<float> x, std::span<int> perm);
void MOSRTP(int option, int n, std::span<float> x, std::span<float> y, std::span<int> perm);
void MOSRT3(int option, int n, std::span<float> x, std::span<float> a, std::span<float> b, std::span<int> perm);
void MOSRT3(int option, int n, std::span<float> x, std::span<int> a, std::span<int> b, std::span<int> perm);

// Sorts x (carrying y, a and perm), cuts the sorted x into groups whose
// neighbours lie within tol (the last entry joins only when strictly within
// tol) and sorts each group of two or more by y, carrying a and perm.
void MOGRPS(int option, float tol, int n, std::span<float> x, std::span<float> y, std::span<float> a,
            std::span<int> perm);
void MOGRPS(int option, float tol, int n, std::span<float> x, std::span<float> y, std::span<int> a,
            std::span<int> perm);

// Sorts n names of `length` characters each (at most 80), stored one after
// the other in `names`; the names come back unchanged, only reordered.
void MOSRTN(int n, FText names, int length);

// Whether V lies within TOL of W: the test of every match within a
// tolerance (directions, forward speeds, frequencies, levels). The values
// are 4-byte reals that stand for decimals and went through conversions (a
// heading read in degrees, stored in radians, read back in degrees and
// listed to the hundredth), which leave them within some 2^-21 of their
// size of what they stand for. A difference past TOL by no more than
// kMoMatchSlack of the larger of V and W is that rounding, not a value
// further away: a heading on a half hundredth of a degree lies exactly the
// tolerance 0.005 from the hundredth it is listed as, and is found there.
// The slack is never more than an eighth of TOL, so a tolerance finer than
// the values' rounding (or 0) asks for the values themselves as before.
// A negative or NaN tolerance, and a NaN value, match nothing.
inline constexpr double kMoMatchSlack = 0x1p-20;
inline double moMatchSlack(double size, float tol) { return std::fmin(kMoMatchSlack * size, 0.125 * double(tol)); }
inline bool moWithin(float v, float w, float tol) {
  if (!(tol >= 0.0f)) return false;
  const double d = std::fabs(double(v) - double(w));
  if (d <= double(tol)) return true;
  if (!std::isfinite(d)) return false;
  const double size = std::fmax(std::fabs(double(v)), std::fabs(double(w)));
  return d <= double(tol) + moMatchSlack(size, tol);
}

// The first position i (1-based) with moWithin(v, list(i), tol), else
// kIxtlNone.
int MOIXTL(float v, std::span<const float> list, int n, float tol);

// The keys of a sorted list that can lie within TOL of X: a range wider
// than the tolerance and its slack, so that the rounding of the bounds
// never leaves a match outside it. moWithin decides on the keys in range.
inline std::pair<float, float> moWindow(float x, float tol) {
  const double reach = double(tol) + 2.0 * moMatchSlack(std::fabs(double(x)) + std::fabs(double(tol)), tol) +
                       0x1p-20 * std::fabs(double(x)) + 1e-30;
  return {static_cast<float>(double(x) - reach), static_cast<float>(double(x) + reach)};
}

// A list of values indexed by value: first() gives MOIXTL's answer (the
// first position whose value lies within the tolerance) at a cost that
// grows with the log of the list and the values in the tolerance's
// window, not with the list. Looking every entry of one list up in another
// with MOIXTL costs the product of their lengths; with the index, about
// their sum.
class MoValueIndex {
 public:
  MoValueIndex() = default;
  // The first N values of LIST (held to its size).
  MoValueIndex(std::span<const float> list, int n);
  // Appends V as the next position.
  void append(float v);
  // MOIXTL(v, list, size(), tol) of the values appended.
  int first(float v, float tol) const;
  int size() const { return count_; }
  void clear();

 private:
  // A NaN matches nothing and is left out.
  std::multimap<float, int> byValue_;
  int count_ = 0;
};

}  // namespace liskavor
