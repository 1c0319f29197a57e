// Dense complex linear systems in single precision with a condition
// estimate: LINPACK's CGECO, CGEFA and CGESL.
//
// A is an n x n matrix stored by columns with leading dimension lda (element
// (i, j), 1-based, at a[(i - 1) + (j - 1) lda]). After CGECO or CGEFA it
// holds U and, below the diagonal, the multipliers of the unit lower L.
// ipvt receives the pivot rows (1-based, ipvt[n-1] = n). Every magnitude
// compared is |Re| + |Im|.
#pragma once

#include <complex>
#include <span>

namespace liskavor {

// Factors A and estimates the reciprocal condition number in the 1-norm
// (0 for a singular or zero matrix, 1 at best). z is a work vector of n; on
// return it holds an approximate null vector when A is close to singular.
void CGECO(std::span<std::complex<float>> a, int lda, int n, std::span<int> ipvt,
           float& rcond, std::span<std::complex<float>> z);

// Factors A. info is 0, or k (1-based) when U(k, k) is exactly 0 (the
// factors are complete but CGESL would divide by zero).
void CGEFA(std::span<std::complex<float>> a, int lda, int n, std::span<int> ipvt, int& info);

// Solves A x = b (job 0) or A^H x = b (any other job) with the factors of
// CGECO or CGEFA; x replaces b.
void CGESL(std::span<const std::complex<float>> a, int lda, int n, std::span<const int> ipvt,
           std::span<std::complex<float>> b, int job);

}  // namespace liskavor
