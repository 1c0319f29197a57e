// Table, array and conversion utilities in single precision.
#include "numerics/nmutil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/ftext.h"
#include "numerics/machine.h"

namespace liskavor {

namespace {

// These single-precision helpers interpolate in tables, find intervals, multiply matrices, convert
// angles and frequencies, and run strided loops over arrays. Elements are addressed by 1-based
// indices, which at turns into span offsets without a check, so sizes are tested before elements
// are touched. The matrix, fill, copy, extremum and scaling routines hand a size failure to
// reportShort and return without touching their output, leaving the error number set for the
// caller to test. LINTPL and INTSRC answer through a status or return code instead.
constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kSmallestSpacing = 5.9604645e-8f;  // 2^-24

std::size_t at(long long i) { return static_cast<std::size_t>(i - 1); }  // 1-based index

// The 1-based index of the first element of a strided run of n (BLAS rule).
long long firstIndex(int n, int inc) { return inc < 0 ? static_cast<long long>(1 - n) * inc + 1 : 1; }

// The largest 1-based index a strided run of n elements touches.
long long lastIndex(int n, int inc) {
  // With n = 3 and inc = -2 the run visits 5, 3, 1, so its highest index is the starting one. With
  // inc = 0 it stays on index 1.
  return inc < 0 ? firstIndex(n, inc) : 1 + static_cast<long long>(n - 1) * inc;
}

bool reaches(std::size_t size, long long index) { return index >= 1 && static_cast<unsigned long long>(index) <= size; }

// SETERR returns even for a fatal error, so each caller must leave by itself. The length has to
// follow the text, because a smaller value cuts the saved message.
void reportShort(const char* message, int length) { SETERR(message, length, 1, kErrorOptionFatal); }

char firstChar(std::string_view text) { return text.empty() ? ' ' : text.front(); }

// The one-element source that IVZERO copies with stride 0.
constexpr int kZeroSource[1] = {0};

}  // namespace

// The scan checks ordering only as far as it goes, so a disorder beyond the interval found goes
// unnoticed. For x = 1, 2, 4 and y = 10, 20, 40, xv = 3 gives 20 + 1 * 20 / 2 = 30.
void LINTPL(std::string_view lowopt, std::string_view uppopt, int n, std::span<const float> x,
            std::span<const float> y, float xv, float& yv, int& istat) {
  if (n < 2) {
    istat = kLintplTooFewPoints;
    return;
  }
  if (static_cast<std::size_t>(n) > x.size() || static_cast<std::size_t>(n) > y.size()) {
    istat = kLintplArrayTooShort;
    return;
  }
  auto X = [&x](int i) { return x[at(i)]; };
  auto Y = [&y](int i) { return y[at(i)]; };

  if (xv < X(1)) {
    const char low = firstChar(lowopt);
    if (low == 'L' || low == 'l') {
      if (!(X(1) < X(2))) {
        istat = kLintplNotIncreasing;
        return;
      }
      yv = Y(1) + (xv - X(1)) * (Y(2) - Y(1)) / (X(2) - X(1));
    } else {
      // Below the table the end value is held unless L is asked for; above it the last segment is
      // extended unless C is asked for.
      yv = Y(1);
    }
    istat = kLintplBelow;
    return;
  }

  // A value equal to an inner abscissa X(k) comes from the interval ending
  // at X(k).
  for (int i = 1; i <= n - 1; ++i) {
    if (X(i + 1) <= X(i)) {
      istat = kLintplNotIncreasing;
      return;
    }
    if (xv <= X(i + 1)) {
      yv = Y(i) + (xv - X(i)) * (Y(i + 1) - Y(i)) / (X(i + 1) - X(i));
      istat = kLintplInside;
      return;
    }
  }

  istat = kLintplAbove;
  const char upp = firstChar(uppopt);
  if (upp == 'C' || upp == 'c')
    yv = Y(n);
  else
    yv = Y(n - 1) + (xv - X(n - 1)) * (Y(n) - Y(n - 1)) / (X(n) - X(n - 1));
}

// The n intervals need n + 1 bounds. Results 1 to n name an interval, 0 means below, n + 1 above,
// -1 a bad size and -2 an unknown option. With bounds 0, 10, 20, xv = 10 gives 2 under "[" but 1
// under "]", and xv = 20 gives 3 under "[" but 2 under "[+".
int INTSRC(std::string_view opt, float xv, int n, std::span<const float> x) {
  if (n < 1 || static_cast<std::size_t>(n) + 1 > x.size()) return -1;
  auto X = [&x](int i) { return x[at(i)]; };
  const std::string_view option = ftTrimmed(opt);

  if (!option.empty() && option.front() == '[') {
    if (xv < X(1)) return 0;
    if (xv >= X(n + 1)) return (option == "[+" && xv == X(n + 1)) ? n : n + 1;
    for (int i = 1; i <= n; ++i)
      if (X(i) <= xv && xv < X(i + 1)) return i;
    return n + 1;  // bounds not increasing
  }
  if (option == "]" || option == "+]") {
    if (xv <= X(1)) return (option == "+]" && xv == X(1)) ? 1 : 0;
    if (xv > X(n + 1)) return n + 1;
    for (int i = 1; i <= n; ++i)
      if (X(i) < xv && xv <= X(i + 1)) return i;
    return n + 1;  // bounds not increasing
  }
  return -2;
}

// Matrices are stored by columns: zero-based element (i, j) of c sits at i + j * m. c must not
// overlap a or b, which are still being read while it is written. With k of 0 or less, c is filled
// with zeros.
void MXMPLY(std::span<const float> a, std::span<const float> b, std::span<float> c, int m, int k, int n) {
  if (m < 1 || n < 1) return;
  const std::size_t mm = static_cast<std::size_t>(m);
  const std::size_t kk = static_cast<std::size_t>(std::max(k, 0));
  const std::size_t nn = static_cast<std::size_t>(n);
  if (a.size() < mm * kk || b.size() < kk * nn || c.size() < mm * nn) {
    reportShort("MXMPLY  MATRIX LARGER THAN ITS ARRAY", 36);
    return;
  }
  for (std::size_t i = 0; i < mm; ++i) {
    for (std::size_t j = 0; j < nn; ++j) {
      float sum = 0.0f;
      for (std::size_t l = 0; l < kk; ++l) sum += a[i + l * mm] * b[l + j * kk];
      c[i + j * mm] = sum;
    }
  }
}

float ANGCNV(std::string_view opt, float angle) {
  const std::string_view option = ftTrimmed(opt);
  if (option == "R2D") return angle * kRadiansToDegrees;
  if (option == "D2R") return angle * kDegreesToRadians;
  return 0.0f;
}

float PERFRQ(float x) {
  // The negated test also sends a NaN to 0.
  if (!(std::fabs(x) > kSmallestSpacing)) return 0.0f;
  return kTwoPi / x;
}

void IFILL(int n, int ival, std::span<int> iarr) {
  if (n < 1) return;
  if (static_cast<std::size_t>(n) > iarr.size()) {
    reportShort("IFILL  N LARGER THAN THE ARRAY", 30);
    return;
  }
  for (int i = 1; i <= n; ++i) iarr[at(i)] = ival;
}

void IVZERO(int n, std::span<int> iarr) {
  if (n < 1) return;
  // Stride 0 rereads the single zero, so a one-element source passes the length check for any n.
  IVCOPY(n, kZeroSource, 0, iarr, 1);
}

void IVCOPY(int n, std::span<const int> isrc, int incs, std::span<int> idst, int incd) {
  if (n < 1) return;
  if (!reaches(isrc.size(), lastIndex(n, incs)) || !reaches(idst.size(), lastIndex(n, incd))) {
    reportShort("IVCOPY  STRIDED RUN LONGER THAN ITS ARRAY", 41);
    return;
  }
  // A negative stride starts at the far end, so incs = -1 with incd = 1 reverses the run.
  long long is = firstIndex(n, incs);
  long long id = firstIndex(n, incd);
  for (int i = 0; i < n; ++i, is += incs, id += incd) idst[at(id)] = isrc[at(is)];
}

float VMINST(int n, std::span<const float> x, int inc) {
  if (n < 1 || x.empty()) return 0.0f;
  if (inc < 1) return x[0];
  if (!reaches(x.size(), lastIndex(n, inc))) {
    reportShort("VMINST  STRIDED RUN LONGER THAN ITS ARRAY", 41);
    return 0.0f;
  }
  // A NaN fails the comparison, so later ones are skipped, but one in the first element stays as
  // the result.
  float least = x[0];
  for (long long i = 1 + inc; i <= lastIndex(n, inc); i += inc)
    if (x[at(i)] < least) least = x[at(i)];
  return least;
}

float VMAXST(int n, std::span<const float> x, int inc) {
  if (n < 1 || x.empty()) return 0.0f;
  if (inc < 1) return x[0];
  if (!reaches(x.size(), lastIndex(n, inc))) {
    reportShort("VMAXST  STRIDED RUN LONGER THAN ITS ARRAY", 41);
    return 0.0f;
  }
  float greatest = x[0];
  for (long long i = 1 + inc; i <= lastIndex(n, inc); i += inc)
    if (x[at(i)] > greatest) greatest = x[at(i)];
  return greatest;
}

void VSCALE(int n, float a, std::span<float> x, int inc) {
  if (n < 1 || a == 1.0f) return;
  if (inc < 1 || !reaches(x.size(), lastIndex(n, inc))) {
    reportShort("VSCALE  STRIDED RUN LONGER THAN ITS ARRAY", 41);
    return;
  }
  const long long last = lastIndex(n, inc);
  // Storing zero outright also clears infinities and NaNs, which a multiplication would turn into
  // or keep as NaN.
  if (a == 0.0f) {
    for (long long i = 1; i <= last; i += inc) x[at(i)] = 0.0f;
  } else if (a == -1.0f) {
    for (long long i = 1; i <= last; i += inc) x[at(i)] = -x[at(i)];
  } else {
    for (long long i = 1; i <= last; i += inc) x[at(i)] *= a;
  }
}

}  // namespace liskavor
