// exp(-z) for many z at once: a branch-free single-precision exponential
// that the compiler turns into vector code, where the library's expf is
// one call per value. It serves sums of Rayleigh exceedances exp(-(x/s)^2)
// over levels and cells, which call it millions of times.
#pragma once

#include <bit>
#include <cstdint>

namespace liskavor {

// The largest z the routine takes: exp(-85) = 1.2e-37 is still a normal
// single-precision number.
inline constexpr float kExpNegativeLimit = 85.0f;

// exp(-z) for 0 <= z <= 85 within one unit of the last place. The
// argument is split as -z = n ln 2 + r with |r| <= ln 2 / 2 (ln 2 in two
// parts, so that n ln 2 is exact), exp(r) comes from its minimax
// polynomial of degree 7 (the single-precision coefficients of the Cephes
// library), and 2^n is put into the exponent field directly. Outside
// [0, 85] the result is not defined; the caller keeps z inside.
inline float expNegative(float z) {
  const float x = -z;
  // Rounding to the nearest integer by adding and removing 1.5 * 2^23: no
  // library call and no branch, so the loop around it stays vector code.
  constexpr float kRound = 12582912.0f;
  const float n = (x * 1.44269504088896341f + kRound) - kRound;
  float r = x - n * 0.693359375f;
  r = r - n * -2.12194440e-4f;
  float p = 1.9875691500e-4f;
  p = p * r + 1.3981999507e-3f;
  p = p * r + 8.3334519073e-3f;
  p = p * r + 4.1665795894e-2f;
  p = p * r + 1.6666665459e-1f;
  p = p * r + 5.0000001201e-1f;
  p = p * r * r + r + 1.0f;
  const auto scale = std::bit_cast<float>(static_cast<std::uint32_t>(static_cast<std::int32_t>(n) + 127) << 23);
  return p * scale;
}

}  // namespace liskavor
