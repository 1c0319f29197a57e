// Statistics of a response that includes its second-order part, in one sea
// state: the sum- and difference-frequency quadratic transfer functions of
// every pair of wave directions and frequencies form a Hermitian kernel of
// order N = 2 x directions x frequencies; its eigenvalues l_k and
// eigenvectors, with the first-order transfer function, give the mean and
// the cumulant sums (the response is sum_k c_k W_k + l_k W_k^2 over
// independent standard normal W_k), and the Hermite transformation turns
// the four moments into the extremes expected in the sea state's duration.
//
// The PRINT worker calls CAL2MD for the response ("X") and its time
// derivative ("dX") and EXTRM2 once per probability level; nothing is
// stored.
//
// The kernel A is column-major: A(r, c) at (r - 1) + (c - 1) N. Index of
// used direction i and frequency H (both from 1): p = (i - 1) nf + H; the
// second half of the kernel (p + Nd, Nd = N / 2) carries the conjugate
// wave amplitudes.
#pragma once

#include <complex>
#include <span>
#include <string_view>

namespace liskavor {

using So2Complex = std::complex<float>;

// The largest kernel the program builds: 4000 x 4000 complex single
// precision values are 128 MB, and the check keeps a copy.
inline constexpr int kSo2MaxOrder = 4000;
inline constexpr int kSo2MaxDirections = 360;
inline constexpr int kSo2MaxFrequencies = 201;
// Order of the results of CAL2MD.
inline constexpr int kSo2Results = 7;

// Statuses of the decomposition.
inline constexpr int kSo2Done = 0;
inline constexpr int kSo2NoMemory = -1;
inline constexpr int kSo2EigenFailed = -2;
inline constexpr int kSo2CheckFailed = -3;

// Statuses of RS2FRS.
inline constexpr int kRs2frsDone = 0;
inline constexpr int kRs2frsTooMany = 1;
inline constexpr int kRs2frsNoGrid = -2;
inline constexpr int kRs2frsFailed = -1;

// Statuses of EXTRM2.
inline constexpr int kExtrm2Done = 0;
inline constexpr int kExtrm2NoMaximum = 1;
inline constexpr int kExtrm2NoMinimum = 2;
inline constexpr int kExtrm2BadProbability = -1;
inline constexpr int kExtrm2NoLevel = -2;
inline constexpr int kExtrm2NoModel = -3;

// ---- The database-free core ------------------------------------------------

// Enters the block of used directions I <= J into the kernel A of order
// 2 ND: SW holds S(w_H) w_i at (i - 1) NF + H - 1 (spectral density times
// spreading weight), DIF and SUM the difference- and sum-frequency values
// of the direction pair as NF x NF column-major matrices (row: first
// frequency, column: second), already multiplied for a time derivative.
// With M = DW sqrt(S(w_H) w_i S(w_K) w_j), D = M DIF(H, K), S2 = M SUM(H, K):
// A(p, q) = D, A(q, p) = conj D, A(p + Nd, q + Nd) = conj D,
// A(q + Nd, p + Nd) = D, A(p, q + Nd) = A(q, p + Nd) = S2,
// A(q + Nd, p) = A(p + Nd, q) = conj S2. A block of one direction (I = J)
// is entered for H <= K, its other half following from the symmetry the
// caller has checked; a block of two directions is entered whole, since
// its values at (w_H, w_K) and (w_K, w_H) are independent.
void so2EnterBlock(int nf, int nd, int i, int j, float dw, std::span<const float> sw,
                   std::span<const So2Complex> dif, std::span<const So2Complex> sum, std::span<So2Complex> a);

// The eigen-decomposition of the Hermitian kernel A of order N (destroyed:
// it returns holding the eigenvectors) and the seven cumulant sums of
// CAL2MD in RESULTS. F (N values, or empty without the first order) gives
// the first-order coefficients c_k = |sum_q F(q) v_k(q)|. Each eigenpair is
// checked on a copy of A when the copy can be allocated: a residual
// |A v_k - l_k v_k| above 0.001 max(1, max |l|) returns kSo2CheckFailed
// with the vector's number (from 1) and the residual. Statuses kSo2*.
int so2Moments(int n, std::span<So2Complex> a, std::span<const So2Complex> f, std::span<float> results,
               int& failedVector, float& checkValue);

// The eigenvalues (ascending, into W) of the Hermitian matrix A of order N
// from its upper triangle and, for JOBZ 'V', its orthonormal eigenvectors
// (overwriting A column by column); JOBZ 'N' leaves A destroyed. Divide and
// conquer, or the QR iteration when the larger work arrays of the former
// cannot be allocated. Returns LAPACK's INFO (0 done, > 0 no convergence);
// std::bad_alloc when not even the QR iteration's arrays can be had.
int so2HermitianEigen(char jobz, int n, std::span<So2Complex> a, std::span<float> w);

// ---- The routines ----------------------------------------------------------

// The mean and cumulant sums of a second-order response: QUANTITY "X" or
// "dX"; the wave spectrum and the spreading function ("NONE": long-crested)
// of directory 1; the main direction (degrees) and the Froude number; the
// first-order, sum- and difference-frequency transfer functions of the
// current directory; whether the first order must be included; which of
// the quadratic transfer functions take part. RESULTS (7): sum l, sum c^2,
// sum 2 l^2, sum 6 c^2 l, sum 8 l^3, sum 48 c^2 l^2, sum 48 l^4 (the c
// terms 0 when the first order is not used). Status 0, or -1 after the
// message that ends "Cannot calculate moments in second order statistics".
void CAL2MD(std::string_view quantity, std::string_view spcName, std::string_view sprName, float mainDir,
            float froude, std::string_view firstName, std::string_view sumName, std::string_view difName,
            bool firstIncluded, bool sumFlag, bool difFlag, std::span<float> results, int& status);

// The frequency set of the second-order transfer function NAME for the
// direction pair (degrees) and the Froude number: the first frequencies of
// the record up to the first repetition of its first one, at most CAPACITY.
// The record must hold the full NF x NF grid, blocks of equal second
// frequency in the order of the set. Status kRs2frs*; kRs2frsFailed after
// an issued message.
void RS2FRS(std::string_view name, float direction1, float direction2, float froude, int capacity, int& nf,
            std::span<float> freqs, int& status);

// Assembles the kernel (order NN = 2 N NF) from the quadratic transfer
// functions of the N used directions DIRS (degrees) on the NF frequencies
// FREQS, using SUMWORK and DIFWORK (NF x NF each) for one direction pair.
// Status 0, or -1 with its message lines left in the message buffer (or
// already issued by the record access) for the caller to close.
void CAL2KM(std::string_view quantity, std::string_view spcName, std::string_view sprName, float mainDir,
            std::string_view sumName, bool sumFlag, std::string_view difName, bool difFlag, int n,
            std::span<const float> dirs, float froude, int nf, std::span<const float> freqs, int nn,
            std::span<So2Complex> sumWork, std::span<So2Complex> difWork, std::span<So2Complex> a, int& status);

// The expected extremes in a sea state of duration T (seconds) of a
// response with mean, standard deviation, skewness, kurtosis and mean
// zero-upcrossing period TZ, for the probability of exceedance A: the
// standard normal level u = sqrt(2 ln(T / (TZ ln(1 / (1 - A))))) through
// the Hermite transformation (model 2, else model 1). Statuses kExtrm2*.
void EXTRM2(float a, float mean, float sigma, float skewness, float kurtosis, float duration, float tz,
            float& minimum, float& maximum, int& status);

// The spectral density times the spreading weight at every used direction
// and frequency, (i - 1) NF + H - 1, with S interpolated linearly and held
// constant beyond the spectrum's ends. Status 0, or -1 with its message
// lines left in the buffer.
int so2SpectralWeights(std::string_view spcName, std::string_view sprName, float mainDir, int n,
                       std::span<const float> dirs, int nf, std::span<const float> freqs, std::span<float> sw);

}  // namespace liskavor
