/*
 * Checks results before they are stored and writes numbers for messages. The single-value test
 * wraps its value in a one-element span, so both forms share one check and one message; an empty
 * span passes.
 */
#include "app/statistics/stfinite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "foundation/messag.h"

namespace liskavor {

bool stFinite(std::span<const float> values, std::string_view what) {
  if (std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) return true;
  MSGPUT(what);
  MSGPUT("is not a finite number: its computation overflowed (passed the");
  MSGPUT("largest real number, 3.40E+38) or was undefined. The command is");
  MSGPUT("refused and nothing of it is stored.");
  MSGUSE(2);
  return false;
}

bool stFinite(float value, std::string_view what) { return stFinite(std::span<const float>(&value, 1), what); }

std::string stNumber(float value) {
  // %g gives six significant digits, so even -1.17549e-38 fits in 32 characters.
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%g", static_cast<double>(value));
  return text.data();
}

}  // namespace liskavor
