// Gamma function, its logarithm and the complementary incomplete gamma
// function in double precision, with the auxiliary routines they share.
//
// These follow the FNLIB special-function routines routine by routine
// (same thresholds, Chebyshev series and iteration limits). Errors go to
// SETERR (machine.h): after a fatal error a routine returns a quiet NaN and
// leaves the error number set for its caller to test; after a recoverable
// one it returns its usual value.
#pragma once

#include <span>

namespace liskavor {

// Gamma(x).
double DGAMMA(double x);

// log |Gamma(x)|.
double DLNGAM(double x);

// dlgam := log |Gamma(x)|; sgngam := the sign of Gamma(x) (+1 or -1).
void DLGAMS(double x, double& dlgam, double& sgngam);

// Complementary incomplete gamma function Gamma(a, x) = integral from x to
// infinity of t^(a-1) e^-t dt, for every real a and x >= 0 (x = 0 needs
// a > 0 and gives Gamma(a)).
double DGAMIC(double a, double x);

// log Gamma(a, x) for large x (x > a and x >= 1); alx = log x.
double D9LGIC(double a, double x, double alx);

// log of Tricomi's incomplete gamma gamma*(a, x) for 0 < x <= a;
// algap1 = log Gamma(a + 1).
double D9LGIT(double a, double x, double algap1);

// Tricomi's gamma*(a, x) for small x; algap1 = log |Gamma(a + 1)|,
// sgngam = its sign, alx = log x.
double D9GMIT(double a, double x, double algap1, double sgngam, double alx);

// Gamma(a, x) for a near a negative integer (or 0) and x < 1; alx = log x.
double D9GMIC(double a, double x, double alx);

// log Gamma(x) - (log sqrt(2 pi) + (x - 0.5) log x - x), for x >= 10.
double D9LGMC(double x);

// The range [xmin, xmax] outside which Gamma under- or overflows.
void D9GAML(double& xmin, double& xmax);

// Sum of the first n terms of the Chebyshev series cs at x (Clenshaw).
double DCSEVL(double x, std::span<const double> cs, int n);

// Drops the constants the routines above compute on their first call.
void gammaReset();

// Number of terms of the series os (nos coefficients) needed for accuracy eta.
int INITDS(std::span<const double> os, int nos, float eta);

}  // namespace liskavor
