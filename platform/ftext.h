// Fixed-length blank-padded texts.
//
// Record-I/O routines pass names, keys and prefixes as texts of a fixed
// length. Trailing blanks carry no meaning, but cutting and padding are
// visible behaviour, so every routine that hands a text back writes it into
// the caller's field: padded with blanks, or cut to the field's length.
//
//   in-texts   std::string_view (trailing blanks ignored when compared)
//   out-texts  FText = std::span<char> (callee pads or cuts)
//   fields     FixedText<N> (blank-initialised std::array<char, N>)
//   held whole VarText (a text of any length in a load-time state)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

using FText = std::span<char>;

// Text without its trailing blanks.
inline std::string_view ftTrimmed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// Text without its leading and trailing blanks.
inline std::string_view ftStripped(std::string_view text) {
  text = ftTrimmed(text);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

// Copies `source` into `field`, padding with blanks or cutting to its
// length. Returns true when nothing but blanks was cut.
inline bool ftAssign(FText field, std::string_view source) {
  const std::size_t n = std::min(field.size(), source.size());
  std::copy_n(source.data(), n, field.data());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
  return ftTrimmed(source).size() <= field.size();
}

// The text cut or padded with blanks to `width` characters, as a field of
// that length would hold it.
inline std::string ftPadded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Fills a field with blanks.
inline void ftBlank(FText field) { std::fill(field.begin(), field.end(), ' '); }

// Equality ignoring trailing blanks on either side.
inline bool ftEqual(std::string_view a, std::string_view b) {
  return ftTrimmed(a) == ftTrimmed(b);
}

// Ordering as if the shorter text were padded with blanks.
inline int ftCompare(std::string_view a, std::string_view b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

inline char ftUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char ftLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline void ftUpper(FText field) { std::transform(field.begin(), field.end(), field.begin(), ftUpperChar); }
inline void ftLower(FText field) { std::transform(field.begin(), field.end(), field.begin(), ftLowerChar); }

inline std::string ftUpperCopy(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ftUpperChar);
  return out;
}

inline std::string ftLowerCopy(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ftLowerChar);
  return out;
}

// Equality ignoring case and trailing blanks.
inline bool ftEqualNoCase(std::string_view a, std::string_view b) {
  a = ftTrimmed(a);
  b = ftTrimmed(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ftUpperChar(a[i]) != ftUpperChar(b[i])) return false;
  return true;
}

// A blank-initialised text field of N characters.
template <std::size_t N>
struct FixedText {
  std::array<char, N> chars;

  // constexpr, so that the program's large states made of texts are set
  // up when it is loaded rather than blank-filled by code at every start.
  constexpr FixedText() { chars.fill(' '); }
  FixedText(std::string_view text) { ftAssign(span(), text); }  // NOLINT: implicit by design

  FixedText& operator=(std::string_view text) {
    ftAssign(span(), text);
    return *this;
  }

  static constexpr std::size_t size() { return N; }
  FText span() { return FText(chars.data(), N); }
  std::string_view view() const { return std::string_view(chars.data(), N); }
  std::string_view trimmed() const { return ftTrimmed(view()); }
  std::string str() const { return std::string(trimmed()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit by design
  char& operator[](std::size_t i) { return chars[i]; }
  char operator[](std::size_t i) const { return chars[i]; }
  bool blank() const { return trimmed().empty(); }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.chars == b.chars; }
  friend bool operator==(const FixedText& a, std::string_view b) { return ftEqual(a.view(), b); }
};

// A text of any length, held whole, in a state that is set up when the
// program is loaded. std::string cannot be built at compile time by every
// compiler the program is built with (clang with GCC's library refuses
// it); an empty vector can, and is all zeros.
class VarText {
 public:
  constexpr VarText() = default;
  VarText(std::string_view text) : chars_(text.begin(), text.end()) {}  // NOLINT: implicit by design

  VarText& operator=(std::string_view text) {
    chars_.assign(text.begin(), text.end());
    return *this;
  }

  bool empty() const { return chars_.empty(); }
  void clear() { chars_.clear(); }
  std::string_view view() const { return std::string_view(chars_.data(), chars_.size()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit by design

  // Exact comparison: trailing blanks count, as they do in a file name.
  friend bool operator==(const VarText& a, std::string_view b) { return a.view() == b; }

 private:
  std::vector<char> chars_;
};

}  // namespace liskavor
