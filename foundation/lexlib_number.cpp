// Number texts: reading numbers, the two process-wide output formats, tidy
// number texts and values written into fixed-length texts.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/lexlib.h"
#include "platform/recio.h"

namespace liskavor {
namespace {

LexCommon gLexcom;

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Precision of the default output format, measured on this machine's
// arithmetic: the number of times 0.1 can be multiplied in before 1 + value
// no longer differs from 1, less one.
template <class Real>
int measuredPrecision() {
  Real value = 1;
  int k = -1;
  for (;;) {
    value = static_cast<Real>(value * static_cast<Real>(0.1));
    ++k;
    volatile double sum = 1.0 + static_cast<double>(value);
    if (sum == 1.0) break;
  }
  return k > 1 ? k - 1 : k;
}

std::string defaultFormat(int precision) { return "%." + std::to_string(precision) + "g"; }

// A format is used only when it converts exactly one double: anything else
// would read arguments that are not there.
bool convertsOneDouble(std::string_view format) {
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    ++i;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    if (i >= format.size() || std::string_view("eEfFgGaA").find(format[i]) == std::string_view::npos) return false;
    ++conversions;
  }
  return conversions == 1;
}

const std::string& formatOf(MaybeText& slot, bool singlePrecision) {
  if (!slot || !convertsOneDouble(*slot))
    slot = defaultFormat(singlePrecision ? measuredPrecision<float>() : measuredPrecision<double>());
  return *slot;
}

std::string writeWith(const std::string& format, double value) {
  char buffer[512];
  // The format has been checked to convert exactly one double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
#pragma GCC diagnostic pop
  if (n < 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

template <class Number>
int arrayNumberEqual(NullableText text, std::span<const MaybeText> array, int n, std::span<int> flags,
                     bool (*read)(NullableText, Number&)) {
  n = std::clamp(n, 0, static_cast<int>(array.size()));
  std::fill(flags.begin(), flags.begin() + std::min(flags.size(), static_cast<std::size_t>(n)), 0);
  Number wanted{};
  if (text.null() || array.empty() || !read(text, wanted)) return 0;
  int matches = 0;
  for (int i = 0; i < n; ++i) {
    Number entry{};
    if (read(array[i], entry) && entry == wanted) {
      if (static_cast<std::size_t>(i) < flags.size()) flags[i] = 1;
      ++matches;
    }
  }
  return matches;
}

// Tidies a "Pretty" field as written: leading blanks go, a zero exponent at
// the very end of the work field goes, trailing zeros of the fraction go
// (the first digit after the point stays). Returns the number's length.
int tidyPretty(std::string& work, bool doublePrecision) {
  const std::size_t fieldLength = work.size();
  const std::size_t start = work.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  work.erase(0, start);
  work.resize(fieldLength, ' ');

  const std::size_t point = work.find('.');
  if (point != std::string::npos) {
    // The exponent starts at its letter, or at its sign when three digits
    // leave no room for the letter.
    std::size_t exponent = point + 1;
    while (exponent < work.size() && work[exponent] >= '0' && work[exponent] <= '9') ++exponent;
    const bool hasExponent = exponent < work.size() && work[exponent] != ' ';
    if (hasExponent && exponent + 4 == fieldLength) {
      const std::string_view tail(work.data() + exponent, 4);
      if (tail == "E+00" || (doublePrecision && tail == "D+00")) work.replace(exponent, 4, 4, ' ');
    }
    std::size_t digitsEnd = exponent;
    while (digitsEnd > point + 2 && work[digitsEnd - 1] == '0') --digitsEnd;
    if (digitsEnd < exponent) {
      const std::string rest = work.substr(exponent);
      work.erase(digitsEnd);
      work += rest;
      work.resize(fieldLength, ' ');
    }
  }
  const std::size_t blank = work.find(' ');
  return static_cast<int>(blank == std::string::npos ? fieldLength : blank);
}

// The work field for a value, or false when the value cannot be written.
bool writeWorkField(double value, bool doublePrecision, std::string_view format, int digits, int resultLength,
                    std::string& work, int& n) {
  const int fieldLength = doublePrecision ? 30 : 24;
  work.assign(static_cast<std::size_t>(fieldLength), ' ');
  n = 0;
  if (!format.empty() && format[0] == '(') {
    int status = 0;
    rioWriteInternal(FText(work.data(), work.size()), format, {value}, status);
    if (status != 0) return false;
    const std::size_t first = work.find_first_not_of(' ');
    if (first != std::string::npos) {
      const std::size_t last = work.find_last_not_of(' ');
      work = work.substr(first, last - first + 1);
      n = static_cast<int>(work.size());
    }
    return true;
  }
  if (format.empty() || format[0] != 'P') return true;  // nothing written

  int d = digits == 0 ? (doublePrecision ? 11 : 6) : std::min(digits, 35);
  const double magnitude = std::fabs(value);
  const bool negative = value < 0;
  bool exponentForm = magnitude > 0 && (magnitude < 0.1 || magnitude > std::pow(10.0, d));
  int w = 0;
  if (!exponentForm) {
    const int s = negative ? 5 : 4;
    w = std::min(resultLength + s, fieldLength);
    if (d > w - s) {
      d = w - s;
      exponentForm = magnitude > std::pow(10.0, d);
    }
  }
  if (exponentForm) {
    w = std::min(resultLength, fieldLength);
    d = std::min(d, w - (negative ? 7 : 6));
  }
  d = std::max(d, 0);
  // Scale factor 1 and the G descriptor: fixed notation from 0.1 up to
  // 10^d, else one digit before the point and an exponent.
  const std::string edit = "(1PG" + std::to_string(w) + "." + std::to_string(d) + ")";
  int status = 0;
  rioWriteInternal(FText(work.data(), work.size()), edit, {value}, status);
  if (status != 0) return false;
  n = tidyPretty(work, doublePrecision);
  return true;
}

void valueText(double value, bool doublePrecision, std::string_view justification, std::string_view format,
               int digits, FText text, int width, int& length) {
  const int capacity = static_cast<int>(text.size());
  std::string work;
  int n = 0;
  if (!writeWorkField(value, doublePrecision, ftTrimmed(format), digits, capacity, work, n)) {
    const int stars = std::clamp(width, 0, capacity);
    std::fill_n(text.begin(), stars, '*');
    length = stars;
    return;
  }
  n = std::max(n, 0);
  const std::string_view number(work.data(), static_cast<std::size_t>(n));
  const char how = justification.empty() ? ' ' : justification[0];
  if (how == 'C' || how == 'R') {
    ftBlank(text);
    const int before = std::max(how == 'C' ? (width - n) / 2 : width - n, 0);
    if (before < capacity) ftAssign(text.subspan(static_cast<std::size_t>(before)), number);
    length = std::clamp(width, 0, capacity);
    return;
  }
  ftAssign(text, number);
  length = std::min(n, capacity);
}

}  // namespace

LexCommon& lexcom() { return gLexcom; }

void lexcomReset() { lexcom() = LexCommon{}; }

bool LxTextToDouble(NullableText text, double& value) {
  ++lexcom().comparisons;
  value = 0.0;
  if (text.null() || LxIsBlank(text) || text.view().empty()) return false;
  std::string copy(text.view());
  if (std::string_view("0123456789.+-").find(copy[0]) == std::string_view::npos) return false;
  for (char& c : copy)
    if (c == 'd' || c == 'D') c = 'e';
  // Decimal only: the C library would also read hexadecimal.
  if (copy.find_first_of("xX") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return false;
  for (const char* p = end; *p != '\0'; ++p)
    if (!isWhite(*p)) return false;
  return value > -DBL_MAX && value < DBL_MAX;
}

bool LxTextToInt(NullableText text, int& value) {
  double v = 0.0;
  if (!LxTextToDouble(text, v)) return false;
  if (v != std::trunc(v) || !(v > -2147483647.0 && v < 2147483647.0)) return false;
  value = static_cast<int>(v);
  return true;
}

bool LxTextToFloat(NullableText text, float& value) {
  double v = 0.0;
  if (!LxTextToDouble(text, v)) return false;
  if (!(v > -3.4028235e38 && v < 3.4028235e38)) return false;
  value = static_cast<float>(v);
  return true;
}

void LxSetFloatFormat(NullableText format) {
  lexcom().floatFormat = format.null() ? defaultFormat(measuredPrecision<float>()) : std::string(format.view());
}

void LxSetDoubleFormat(NullableText format) {
  lexcom().doubleFormat = format.null() ? defaultFormat(measuredPrecision<double>()) : std::string(format.view());
}

std::string LxIntToText(int value) { return std::to_string(value); }

std::string LxFloatToText(float value) {
  return *LxTidyNumber(writeWith(formatOf(lexcom().floatFormat, true), static_cast<double>(value)));
}

std::string LxDoubleToText(double value) {
  return *LxTidyNumber(writeWith(formatOf(lexcom().doubleFormat, false), value));
}

MaybeText LxTidyNumber(NullableText text) {
  if (text.null()) return std::nullopt;
  const std::string_view t = text.view();
  // "inf" and "nan" are no number to tidy: ".0" would only damage them.
  if (t.find_first_of("0123456789") == std::string_view::npos) return std::string(t);
  std::size_t split = t.find('e');
  if (split == std::string_view::npos) split = t.find('E');
  if (split == std::string_view::npos) split = t.size();
  std::string mantissa(t.substr(0, split));
  const std::string_view exponent = t.substr(split);
  if (t.find('.') != std::string_view::npos) {
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  }
  if (!mantissa.empty() && mantissa.back() == '.')
    mantissa += '0';
  else if (mantissa.find('.') == std::string::npos)
    mantissa += ".0";
  if (exponent.find_first_of("123456789") != std::string_view::npos) mantissa += exponent;
  return mantissa;
}

int LxArrayFloatEqual(NullableText text, std::span<const MaybeText> array, int n, std::span<int> flags) {
  return arrayNumberEqual<float>(text, array, n, flags, LxTextToFloat);
}

int LxArrayDoubleEqual(NullableText text, std::span<const MaybeText> array, int n, std::span<int> flags) {
  return arrayNumberEqual<double>(text, array, n, flags, LxTextToDouble);
}

bool LxTextToDecimal(NullableText text, LxDecimal& number) {
  number = LxDecimal{};
  double value = 0.0;
  if (!LxTextToDouble(text, value)) return false;
  // What LxTextToDouble reads is a decimal number (it refuses
  // hexadecimal, infinities and NaN) followed by white space at most.
  const std::string_view t = text.view();
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') number.negative = t[i++] == '-';
  long fraction = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (point) ++fraction;
      if (c != '0' || !number.digits.empty()) number.digits += c;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  long exponent = 0;
  if (i < t.size() && std::string_view("eEdD").find(t[i]) != std::string_view::npos) {
    ++i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    // Far past any double: the number is 0 (its digits may be kept) or
    // was refused as too large above.
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 100000L);
    if (negativeExponent) exponent = -exponent;
  }
  for (; i < t.size(); ++i)
    if (!isWhite(t[i])) return false;
  const long decimals = fraction - exponent;
  // A finite value leaves at most some 310 zeros to write out.
  if (decimals < 0 && !number.digits.empty()) number.digits.append(static_cast<std::size_t>(-decimals), '0');
  number.decimals = static_cast<int>(std::max(decimals, 0L));
  return true;
}

namespace {

// The digits of N rounded half away from zero to D decimals (D at most
// N's own): only the first digit dropped decides. No leading zeros.
std::string roundedDigits(const LxDecimal& n, int d) {
  const std::size_t drop = static_cast<std::size_t>(n.decimals - d);
  const std::size_t length = n.digits.size();
  if (drop == 0) return n.digits;
  // The first digit dropped lies before the first digit written: a zero.
  if (drop > length) return std::string();
  // A prefix of digits without leading zeros has none either.
  std::string kept = n.digits.substr(0, length - drop);
  if (n.digits[length - drop] < '5') return kept;
  std::size_t k = kept.size();
  while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
  if (k == 0) kept.insert(kept.begin(), '1');
  else ++kept[k - 1];
  return kept;
}

}  // namespace

bool LxRoundedEqual(const LxDecimal& a, const LxDecimal& b) {
  ++lexcom().comparisons;
  const int d = std::min(a.decimals, b.decimals);
  const std::string x = roundedDigits(a, d);
  if (x != roundedDigits(b, d)) return false;
  // Zero has no sign.
  return x.empty() || a.negative == b.negative;
}

void LXRTXT(float value, std::string_view justification, std::string_view format, int digits, FText text,
            int width, int& length) {
  valueText(static_cast<double>(value), false, justification, format, digits, text, width, length);
}

void LXDTXT(double value, std::string_view justification, std::string_view format, int digits, FText text,
            int width, int& length) {
  valueText(value, true, justification, format, digits, text, width, length);
}

}  // namespace liskavor
