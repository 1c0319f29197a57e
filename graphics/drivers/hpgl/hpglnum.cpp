// Number texts of the HP-GL drivers.
#include "graphics/drivers/hpgl/hpglnum.h"

#include <algorithm>
#include <cmath>

namespace liskavor {

namespace {

constexpr long long kLargest = 99999999;

}  // namespace

std::string hpglIntText(long long v) {
  v = std::clamp(v, -kLargest, kLargest);
  return v < 0 ? "-" + std::to_string(-v) : std::to_string(v);
}

std::string hpglRealText(double v) {
  if (std::isnan(v)) v = 0;
  std::string t = v < 0 ? "-" : "";
  // Thousandths, half up: a value just below a decimal step still shows
  // the step, as the rounding 0.0005 of the plotter's own format does.
  const double a = std::min(std::fabs(v), static_cast<double>(kLargest));
  const long long milli = static_cast<long long>(std::floor((a + 0.0005) * 1000.0 + 1e-9));
  const long long whole = milli / 1000;
  const long long frac = milli % 1000;
  if (whole > 0) t += std::to_string(whole);
  t += '.';
  t += static_cast<char>('0' + frac / 100);
  if (frac % 100 != 0) {
    t += static_cast<char>('0' + frac / 10 % 10);
    if (frac % 10 != 0) t += static_cast<char>('0' + frac % 10);
  }
  return t;
}

std::string hpglRealPair(std::string_view mnemonic, double a, double b) {
  return std::string(mnemonic) + hpglRealText(a) + "," + hpglRealText(b);
}

std::string hpglIntPair(std::string_view mnemonic, long long a, long long b) {
  return std::string(mnemonic) + hpglIntText(a) + "," + hpglIntText(b);
}

std::string hp2PeText(long long n) {
  // The magnitude is held where 2|n| + 1 still fits: no device takes more.
  n = std::clamp(n, -(1LL << 60), 1LL << 60);
  unsigned long long u = n >= 0 ? 2ULL * static_cast<unsigned long long>(n)
                                : 2ULL * static_cast<unsigned long long>(-n) + 1ULL;
  std::string t;
  do {
    const unsigned digit = static_cast<unsigned>(u % 32);
    u /= 32;
    t += static_cast<char>((u == 0 ? 95 : 63) + digit);
  } while (u != 0);
  return t;
}

}  // namespace liskavor
