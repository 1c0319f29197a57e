// Small routines on real (single-precision) and integer arrays: table
// interpolation and interval search, a matrix product, angle and period
// conversions, filling, copying, scaling, minimum and maximum.
//
// Arrays are the caller's, indexed from 0 here where the classic routines
// count from 1; matrices are stored by columns. A count or stride that would
// reach past the end of an array is reported through SETERR (machine.h) and
// nothing is written.
#pragma once

#include <span>
#include <string_view>

namespace liskavor {

// LINTPL statuses.
inline constexpr int kLintplInside = 0;
inline constexpr int kLintplBelow = 1;
inline constexpr int kLintplAbove = 2;
inline constexpr int kLintplTooFewPoints = -1;
inline constexpr int kLintplNotIncreasing = -2;
inline constexpr int kLintplArrayTooShort = -3;

// Y at xv by linear interpolation in the table (x, y) of n points. Below the
// table: lowopt beginning with "L"/"l" extrapolates linearly, else Y(1).
// Above: uppopt beginning with "C"/"c" gives Y(N), else extrapolates.
// istat: 0 inside, 1 below, 2 above, -1 n below 2, -2 abscissae not
// increasing (yv not set), -3 n larger than the arrays.
void LINTPL(std::string_view lowopt, std::string_view uppopt, int n, std::span<const float> x,
            std::span<const float> y, float xv, float& yv, int& istat);

// Number of the interval of the n intervals bounded by x[0] < ... < x[n]
// that holds xv: "[" left-closed, "[+" left-closed with the last interval
// closed, "]" right-closed, "+]" right-closed with the first interval
// closed. 0 below, n + 1 above, -1 for n below 1 (or more than x holds),
// -2 for another option.
int INTSRC(std::string_view opt, float xv, int n, std::span<const float> x);

// C := A B with A m x k, B k x n, C m x n (leading dimensions m, k, m).
void MXMPLY(std::span<const float> a, std::span<const float> b, std::span<float> c, int m, int k, int n);

// "R2D": radians to degrees; "D2R": degrees to radians; otherwise 0.
float ANGCNV(std::string_view opt, float angle);

// 2 pi / x, or 0 when |x| is not above 2^-24.
float PERFRQ(float x);

// iarr(1..n) := ival.
void IFILL(int n, int ival, std::span<int> iarr);

// iarr(1..n) := 0.
void IVZERO(int n, std::span<int> iarr);

// Copies n integers with strides in the manner of the BLAS copy routines (a
// negative stride starts from the far end; a source stride 0 repeats the
// first element).
void IVCOPY(int n, std::span<const int> isrc, int incs, std::span<int> idst, int incd);

// Least / greatest of x(1), x(1 + inc), ... (n elements); 0 for n below 1,
// x(1) for inc below 1.
float VMINST(int n, std::span<const float> x, int inc);
float VMAXST(int n, std::span<const float> x, int inc);

// x(1), x(1 + inc), ... (n elements) := a times each.
void VSCALE(int n, float a, std::span<float> x, int inc);

}  // namespace liskavor
