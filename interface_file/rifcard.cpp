/*
 * Turns names and values into card images and back, as text and as raw bytes. The card routines go
 * through the number routines field by field, and each parser expects the layout that its builder
 * gives. A width of 24 selects the long fields and 8-byte reals, and any other width the short
 * ones, so the same width must be passed both ways. Nothing is kept between calls.
 */
#include "interface_file/rifcard.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/ftext.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

int fieldWidth(int width) { return width == 24 ? 24 : 16; }

std::string_view numberFormat(int width) { return width == 24 ? "(1P,E24.16)" : "(1P,E16.8)"; }
// With BN, blanks inside a field are skipped rather than read as zeros. The digits 123456789
// without a point read as 1.23456789 at width 16. The 1P of the output format is left off, since
// on input it would scale a field without an exponent.
std::string_view readFormat(int width) { return width == 24 ? "(BN,E24.16)" : "(BN,E16.8)"; }

template <typename T>
void put(std::vector<std::byte>& out, T value) {
  std::array<std::byte, sizeof(T)> b{};
  std::memcpy(b.data(), &value, sizeof(T));
  out.insert(out.end(), b.begin(), b.end());
}

// The caller must have checked that the bytes at this offset exist. Copying them avoids a
// misaligned read.
template <typename T>
T get(std::span<const std::byte> in, std::size_t at) {
  T value{};
  std::memcpy(&value, in.data() + at, sizeof(T));
  return value;
}

}  // namespace

// 1234.5 at width 16 becomes 1.23450000E+03 behind two blanks.
std::string rifFormatNumber(double value, int width) {
  std::string field(static_cast<std::size_t>(fieldWidth(width)), ' ');
  int status = 0;
  rioWriteInternal(FText(field.data(), field.size()), numberFormat(width), {value}, status);
  return field;
}

std::string rifFormatFixed(double value) {
  std::string field(16, ' ');
  int status = 0;
  rioWriteInternal(FText(field.data(), field.size()), "(F16.2)", {value}, status);
  return field;
}

bool rifParseNumber(std::string_view field, int width, double& value) {
  value = 0.0;
  if (ftStripped(field).empty()) return true;
  int status = 0;
  // The read goes into a local, so after a failure the caller finds 0 and not part of a number.
  double v = 0.0;
  rioReadInternal(field, readFormat(width), {v}, status);
  if (status != 0 || !std::isfinite(v)) return false;
  value = v;
  return true;
}

int rifToSingle(double value, float& out) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kMin = std::numeric_limits<float>::denorm_min();
  // The largest real rounds to infinity from half a unit above it on: a
  // value below that (3.40282347E+38, as the largest is written with
  // eight decimals) is the largest real itself.
  constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
  // NaN fails every comparison below and would otherwise reach the conversion.
  if (std::isnan(value)) {
    out = 0.0f;
    return kRifSingleOverflow;
  }
  if (std::fabs(value) > kMax) {
    out = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return std::fabs(value) < kRoundsToInfinity ? 0 : kRifSingleOverflow;
  }
  // Denormals are kept: 1E-40 is stored with fewer digits and status 0, while 1E-46 becomes 0 with
  // the underflow status.
  if (value != 0.0 && std::fabs(value) < kMin) {
    out = 0.0f;
    return kRifSingleUnderflow;
  }
  out = static_cast<float>(value);
  return 0;
}

std::string rifFormatCard(std::string_view name, std::span<const double> values, int width) {
  std::string line(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  line.resize(8, ' ');
  // Fewer than four values leave the line short: two at width 16 end it at column 40.
  for (std::size_t k = 0; k < values.size() && k < 4; ++k) line += rifFormatNumber(values[k], width);
  return line;
}

bool rifParseCard(std::string_view line, int width, std::string& name, std::array<double, 4>& values) {
  const auto w = static_cast<std::size_t>(fieldWidth(width));
  std::string padded(line);
  // Padding to 72 or 104 columns keeps each substring below in range; columns past that are
  // ignored.
  padded.resize(std::max<std::size_t>(padded.size(), 8 + 4 * w), ' ');
  name = padded.substr(0, 8);
  values.fill(0.0);
  for (std::size_t k = 0; k < 4; ++k)
    if (!rifParseNumber(std::string_view(padded).substr(8 + k * w, w), width, values[k])) return false;
  return true;
}

std::vector<std::byte> rifUnformattedCard(std::string_view name, std::span<const double> values, int width) {
  std::vector<std::byte> out;
  std::string n(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  n.resize(8, ' ');
  for (char c : n) out.push_back(static_cast<std::byte>(c));
  for (std::size_t k = 0; k < 4; ++k) {
    // Absent values go out as 0, so a card has 24 or 40 bytes, the only lengths that the parser
    // takes.
    const double v = k < values.size() ? values[k] : 0.0;
    if (width == 24) put(out, v);
    else put(out, static_cast<float>(v));
  }
  return out;
}

bool rifParseUnformattedCard(std::span<const std::byte> record, int width, std::string& name,
                             std::array<double, 4>& values) {
  const std::size_t size = width == 24 ? 8 : 4;
  if (record.size() != 8 + 4 * size) return false;
  name.assign(reinterpret_cast<const char*>(record.data()), 8);
  for (std::size_t k = 0; k < 4; ++k)
    values[k] = width == 24 ? get<double>(record, 8 + k * size) : get<float>(record, 8 + k * size);
  return true;
}

std::vector<std::byte> rifUnformattedValues(std::span<const double> values, int width) {
  std::vector<std::byte> out;
  for (double v : values) {
    if (width == 24) put(out, v);
    else put(out, static_cast<float>(v));
  }
  return out;
}

bool rifParseUnformattedValues(std::span<const std::byte> record, int width, std::vector<double>& values) {
  const std::size_t size = width == 24 ? 8 : 4;
  values.clear();
  // The record carries no count, so its length gives it. 12 bytes are three short reals and are
  // refused at width 24, but 16 bytes pass at either width.
  if (record.size() % size != 0) return false;
  for (std::size_t at = 0; at < record.size(); at += size)
    values.push_back(width == 24 ? get<double>(record, at) : get<float>(record, at));
  return true;
}

}  // namespace liskavor
