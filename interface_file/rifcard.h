// Card images of the sequential interface files: a name of 8 characters
// and four numbers of 16 or 24 columns (formatted files), or the name and
// four 4- or 8-byte reals (unformatted files, one record per card).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

// A number field of a card: exponent form with one digit before the point
// and 8 (width 16) or 16 (width 24) after it, right-justified.
std::string rifFormatNumber(double value, int width);
// The fixed form of IEND and FORMAT cards: 16 wide with 2 decimals.
std::string rifFormatFixed(double value);

// Reads a number field: blanks ignored, an all-blank field is 0, a field
// without a decimal point has 8 (width 16) or 16 (width 24) implied
// decimals, the exponent is E or D with an optional sign or a bare sign.
// False when the field holds no number.
bool rifParseNumber(std::string_view field, int width, double& value);

// Single precision of a value read: 0 done; 1 overflow, a value that
// rounds to an infinity, an infinity or NaN (the largest float with the
// value's sign is stored, 0 for NaN); 2 underflow (0 is stored).
inline constexpr int kRifSingleOverflow = 1;
inline constexpr int kRifSingleUnderflow = 2;
int rifToSingle(double value, float& out);

// A formatted card: name (columns 1-8) and the first `count` values.
std::string rifFormatCard(std::string_view name, std::span<const double> values, int width);
// Splits a formatted card into its name and four values; a short line
// reads as padded with blanks. False (and the values read so far) when a
// field holds no number.
bool rifParseCard(std::string_view line, int width, std::string& name, std::array<double, 4>& values);

// An unformatted card record: 8 name bytes and four reals of 4 (width 16)
// or 8 (width 24) bytes, little-endian.
std::vector<std::byte> rifUnformattedCard(std::string_view name, std::span<const double> values, int width);
// Its parts; false when the record has another length.
bool rifParseUnformattedCard(std::span<const std::byte> record, int width, std::string& name,
                             std::array<double, 4>& values);
// A value record of k reals; and its values (false on a length that is no
// whole number of reals).
std::vector<std::byte> rifUnformattedValues(std::span<const double> values, int width);
bool rifParseUnformattedValues(std::span<const std::byte> record, int width, std::vector<double>& values);

}  // namespace liskavor
