// The level-1 BLAS routines the complex solver uses, from the system BLAS.
//
// Subroutines and the integer function ICAMAX are called through their
// Fortran entry points (every argument by address). Functions whose value is
// a real or a complex number are called through the C interface instead:
// how a Fortran compiler returns COMPLEX (and, for some, REAL) function
// values is not one fixed convention, while cblas_cdotc_sub hands the dot
// product back through an argument and cblas_scasum returns a C float.
#pragma once

#include <complex>

extern "C" {

void caxpy_(const int* n, const std::complex<float>* ca, const std::complex<float>* cx,
            const int* incx, std::complex<float>* cy, const int* incy);
void cscal_(const int* n, const std::complex<float>* ca, std::complex<float>* cx, const int* incx);
void csscal_(const int* n, const float* sa, std::complex<float>* cx, const int* incx);
int icamax_(const int* n, const std::complex<float>* cx, const int* incx);

float cblas_scasum(int n, const void* x, int incx);
void cblas_cdotc_sub(int n, const void* x, int incx, const void* y, int incy, void* dotc);

}  // extern "C"

// LAPACK, for the tests only: the complex general solver that the LINPACK
// routines are checked against.
extern "C" void cgesv_(const int* n, const int* nrhs, std::complex<float>* a, const int* lda,
                       int* ipiv, std::complex<float>* b, const int* ldb, int* info);
