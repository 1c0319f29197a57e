// The BLAS and LAPACK routines of the program, from OpenBLAS: the level-1
// routines the complex solver uses, the Hermitian eigen-decomposition with
// the copy and the products that the second-order statistics check it with,
// and the matrix product that forms the spectral moments of many sea states
// at once.
//
// Subroutines and the integer function ICAMAX are called through their
// Fortran entry points (every argument by address). Functions whose value is
// a real or a complex number are called through the C interface instead:
// how a Fortran compiler returns COMPLEX (and, for some, REAL) function
// values is not one fixed convention, while cblas_cdotc_sub hands the dot
// product back through an argument and cblas_scasum returns a C float.
#pragma once

#include <cblas.h>

#include <complex>
#include <cstddef>

extern "C" {

void caxpy_(const int* n, const std::complex<float>* ca, const std::complex<float>* cx,
            const int* incx, std::complex<float>* cy, const int* incy);
void cscal_(const int* n, const std::complex<float>* ca, std::complex<float>* cx, const int* incx);
void csscal_(const int* n, const float* sa, std::complex<float>* cx, const int* incx);
int icamax_(const int* n, const std::complex<float>* cx, const int* incx);

void ccopy_(const int* n, const std::complex<float>* cx, const int* incx, std::complex<float>* cy,
            const int* incy);
// y := alpha op(A) x + beta y; TRANS "N", "T" or "C". The trailing length
// is the hidden length of the character argument (gfortran's convention).
void cgemv_(const char* trans, const int* m, const int* n, const std::complex<float>* alpha,
            const std::complex<float>* a, const int* lda, const std::complex<float>* x, const int* incx,
            const std::complex<float>* beta, std::complex<float>* y, const int* incy, std::size_t transLength);

// Eigenvalues (ascending, in W) and, with JOBZ "V", orthonormal
// eigenvectors (overwriting A column by column) of a Hermitian matrix of
// which the UPLO triangle is read. LWORK -1 asks for the best work size in
// WORK(1). INFO 0 done, < 0 a bad argument, > 0 no convergence.
void cheev_(const char* jobz, const char* uplo, const int* n, std::complex<float>* a, const int* lda, float* w,
            std::complex<float>* work, const int* lwork, float* rwork, int* info, std::size_t jobzLength,
            std::size_t uploLength);
// The same decomposition by divide and conquer: much faster for large
// orders with eigenvectors, at the price of larger work arrays (RWORK of
// LRWORK reals and IWORK of LIWORK integers besides WORK). LWORK, LRWORK
// and LIWORK -1 ask for the best sizes in WORK(1), RWORK(1) and IWORK(1).
void cheevd_(const char* jobz, const char* uplo, const int* n, std::complex<float>* a, const int* lda, float* w,
             std::complex<float>* work, const int* lwork, float* rwork, const int* lrwork, int* iwork,
             const int* liwork, int* info, std::size_t jobzLength, std::size_t uploLength);

// C := alpha op(A) op(B) + beta C, column-major; TRANSA/TRANSB "N", "T" or
// "C".
void cgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const std::complex<float>* alpha, const std::complex<float>* a, const int* lda,
            const std::complex<float>* b, const int* ldb, const std::complex<float>* beta, std::complex<float>* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);

}  // extern "C"

namespace liskavor {

// Ends the worker threads that OpenBLAS started when it was loaded; the
// library starts them again when a kernel first asks for them. Called once,
// as early as the program can.
void blasStopIdleThreads();

// Runs the BLAS calls made during its lifetime on one thread, and gives the
// library back the thread count it had (OPENBLAS_NUM_THREADS, or all cores)
// afterwards. Kernels that the program calls many times on small blocks use
// it: waking and joining threads for a product of a few hundred thousand
// operations costs more than the product, and the large decompositions
// keep every thread the user allowed.
class BlasSingleThread {
 public:
  BlasSingleThread() : previous_(openblas_get_num_threads()) {
    if (previous_ > 1) openblas_set_num_threads(1);
  }
  ~BlasSingleThread() {
    if (previous_ > 1) openblas_set_num_threads(previous_);
  }
  BlasSingleThread(const BlasSingleThread&) = delete;
  BlasSingleThread& operator=(const BlasSingleThread&) = delete;

 private:
  int previous_;
};

}  // namespace liskavor

// LAPACK, for the tests only: the complex general solver that the LINPACK
// routines are checked against.
extern "C" void cgesv_(const int* n, const int* nrhs, std::complex<float>* a, const int* lda,
                       int* ipiv, std::complex<float>* b, const int* ldb, int* info);

// The double-precision Hermitian eigen-decomposition, for the tests only: the
// second method the single-precision statistics are checked against.
extern "C" void zheev_(const char* jobz, const char* uplo, const int* n, std::complex<double>* a, const int* lda,
                       double* w, std::complex<double>* work, const int* lwork, double* rwork, int* info,
                       std::size_t jobzLength, std::size_t uploLength);
