// Gauss quadrature rules by the Golub-Welsch method: the nodes are the
// eigenvalues of the Jacobi matrix of the orthogonal polynomials, each
// weight the zeroth moment times the squared first component of its
// normalised eigenvector. Double precision throughout.
//
// Arrays are the caller's, indexed from 0 here where the classic routine
// counts from 1; each must hold at least n elements.
#pragma once

#include <span>

namespace liskavor {

// Kinds of rule (KIND).
inline constexpr int kGaussLegendre = 1;
inline constexpr int kGaussChebyshev1 = 2;
inline constexpr int kGaussChebyshev2 = 3;
inline constexpr int kGaussHermite = 4;
inline constexpr int kGaussJacobi = 5;
inline constexpr int kGaussLaguerre = 6;

// The n-point rule of the given kind into t (nodes, increasing) and w
// (weights). alpha and beta are the Jacobi / Laguerre exponents. kpts: 0 no
// fixed node, 2 both endpts fixed, any other value endpts[0] fixed. endpts
// must hold 2 values when kpts is not 0. b is a work array of n.
void GAUSSQ(int kind, int n, double alpha, double beta, int kpts,
            std::span<const double> endpts, std::span<double> b,
            std::span<double> t, std::span<double> w);

// The Jacobi matrix of the kind: a (diagonal), b (off-diagonal, b[n-1]
// unused) and the zeroth moment muzero.
void CLASS(int kind, int n, double alpha, double beta, std::span<double> b,
           std::span<double> a, double& muzero);

// Last component of the solution of (J - shift I) d = e_n for the
// tridiagonal J with diagonal a and off-diagonal b.
double SOLVE(double shift, int n, std::span<const double> a, std::span<const double> b);

// Implicit QL with shifts on the symmetric tridiagonal matrix (d, e),
// carrying only the first components z of the eigenvectors. On exit d holds
// the eigenvalues in increasing order and z their first components; ierr is
// 0, or the 1-based index of an eigenvalue that did not converge in 30
// iterations (-1 when the arrays are shorter than n).
void GBTQL2(int n, std::span<double> d, std::span<double> e, std::span<double> z, int& ierr);

}  // namespace liskavor
