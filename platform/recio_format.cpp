// Edit-format conversion, list-directed input and item packing of the
// record-oriented file facility. Nothing here touches a file: the unit layer
// hands records in and takes records out.
//
// Numbers are written from the exact binary value of the item: the C
// library's "%.*e" and "%.*f" conversions round that value correctly (ties
// to even), which is also what gfortran's formatted output does, so a float
// item and the same value as a double give the same text.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recio.h"
#include "platform/recio_internal.h"

namespace liskavor {

// ---- Items ----------------------------------------------------------------

std::int64_t RioOut::intAt(std::size_t i) const {
  // A scalar item keeps its value in the union and has no array pointer, so a null array_ is what
  // tells the two layouts apart. An empty span may also hold a null pointer, but its count is 0
  // and no element of it may be asked for.
  if (array_ == nullptr) return kind_ == Kind::Int64 ? i64_ : i32_;
  if (kind_ == Kind::Int64) return static_cast<const std::int64_t*>(array_)[i];
  return static_cast<const int*>(array_)[i];
}

// Float elements are widened to double, which is exact, so the formatting code can work on a
// double and rioPackItems can narrow the value back to the same four bytes.
double RioOut::realAt(std::size_t i) const {
  if (array_ == nullptr) return kind_ == Kind::Float ? static_cast<double>(f32_) : f64_;
  if (kind_ == Kind::Float) return static_cast<double>(static_cast<const float*>(array_)[i]);
  return static_cast<const double*>(array_)[i];
}

// The method is const although it stores, because the item itself stays as it is and the write
// goes through target_ to the owner's variable. The narrowing to int loses nothing as long as the
// value was first checked against the limits intRange gives, which the callers here do through
// parseInteger.
void RioIn::setInt(std::size_t i, std::int64_t v) const {
  if (kind_ == Kind::Int64) {
    static_cast<std::int64_t*>(target_)[i] = v;
  } else {
    static_cast<int*>(target_)[i] = static_cast<int>(v);
  }
}

// For a float item parseReal has already rounded the text in single precision, so the cast below
// is exact. Handing in a double that was rounded from text in double precision would round twice.
void RioIn::setReal(std::size_t i, double v) const {
  if (kind_ == Kind::Float) {
    static_cast<float*>(target_)[i] = static_cast<float>(v);
  } else {
    static_cast<double*>(target_)[i] = v;
  }
}

// There is no element index: a logical item is built from one bool and has count 1.
void RioIn::setLogical(bool v) const { *static_cast<bool*>(target_) = v; }

namespace {

// Widths beyond this are refused as a format error rather than allocated.
constexpr int kMaxFieldWidth = 100000;

// ---- Format parsing ---------------------------------------------------------

enum class Op { Group, I, F, E, D, G, L, A, X, T, TL, TR, Slash, Colon, P, S, SP, SS, BN, BZ, Lit };

// One descriptor of a parsed format, or a group with its own children. The number fields serve
// several descriptors: w is the field width of data descriptors, the distance of X, TL and TR, the
// column of T, and the signed scale factor of P. For P a w of -1 is a real scale factor, not the
// "not given" mark.
struct FmtNode {
  Op op = Op::Group;
  int repeat = 1;
  int w = -1;  // -1: not given
  int d = -1;
  int e = -1;
  int m = -1;
  std::string text;            // literal
  std::vector<FmtNode> kids;   // group
};

// These descriptors take one list element each time they run. The others act on the position, the
// modes or the record and run even when no element is left.
bool isDataOp(Op op) {
  return op == Op::I || op == Op::F || op == Op::E || op == Op::D || op == Op::G || op == Op::L ||
         op == Op::A;
}

// Starts at `from` because a format that is continued does not go back over the nodes before that
// index. Nested groups are searched from their first child.
bool containsData(const std::vector<FmtNode>& nodes, std::size_t from) {
  for (std::size_t i = from; i < nodes.size(); ++i) {
    if (isDataOp(nodes[i].op)) return true;
    if (nodes[i].op == Op::Group && containsData(nodes[i].kids, 0)) return true;
  }
  return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A recursive descent parser over the format text: parseList reads up to a closing parenthesis,
// parseItem reads one descriptor with the number before it, and a group calls parseList again. A
// false result from an inner step is passed straight up, so the node tree is of use only when
// parse returns true.
class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : s_(text) {}

  // The text must be one parenthesised list. After its closing parenthesis only blanks may follow,
  // so "(I5) X" is refused.
  bool parse(FmtNode& top) {
    top = FmtNode{};
    skipBlanks();
    if (peek() != '(') return false;
    ++i_;
    if (!parseList(top.kids, 0)) return false;
    skipBlanks();
    return i_ == s_.size();
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;

  void skipBlanks() {
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
  }
  // Letters come back in upper case, so descriptors match in either case. Literal texts are read
  // from s_ directly and keep theirs. The end of the text shows as '\0', which no descriptor
  // matches.
  char peek() const { return i_ < s_.size() ? ftUpperChar(s_[i_]) : '\0'; }
  char peekAfterBlanks() {
    skipBlanks();
    return peek();
  }

  // Digits, blanks between them ignored as formats allow.
  bool readNumber(int& value) {
    // "I1 0" reads as I10, since blanks are skipped inside the number as well as before it. On
    // success the position is at the first character that is neither digit nor blank.
    skipBlanks();
    if (!isDigit(peek())) return false;
    long long v = 0;
    while (i_ < s_.size() && (isDigit(s_[i_]) || isBlank(s_[i_]))) {
      if (isDigit(s_[i_])) {
        v = v * 10 + (s_[i_] - '0');
        // Checked after each digit, so v cannot overflow however long the digit string is, and the
        // cast to int below is exact.
        if (v > kMaxFieldWidth) return false;
      }
      ++i_;
    }
    value = static_cast<int>(v);
    return true;
  }

  // Reads items until the closing parenthesis that matches the one its caller stepped over. Commas
  // are skipped where they stand, so they are optional between items: "(1X I5)" and "(1X,I5)" give
  // the same nodes.
  bool parseList(std::vector<FmtNode>& out, int depth) {
    // The recursion is bounded so that a text of many opening parentheses ends as a format error
    // and does not exhaust the stack.
    if (depth > 50) return false;
    for (;;) {
      const char c = peekAfterBlanks();
      if (c == '\0') return false;
      if (c == ')') {
        ++i_;
        return true;
      }
      if (c == ',') {
        ++i_;
        continue;
      }
      if (!parseItem(out, depth)) return false;
    }
  }

  // Expects the position on the opening quote. A doubled quote inside stands for one: 'it''s'
  // gives it's. Blanks and letter case are kept as written, and a text without its closing quote
  // makes the format invalid.
  bool parseLiteral(char quote, std::string& text) {
    ++i_;  // opening quote
    for (;;) {
      if (i_ >= s_.size()) return false;
      const char c = s_[i_++];
      if (c == quote) {
        if (i_ < s_.size() && s_[i_] == quote) {
          text.push_back(quote);
          ++i_;
          continue;
        }
        return true;
      }
      text.push_back(c);
    }
  }

  // The number comes before the letter that says what it means: a repeat count in 3I5, a distance
  // in 3X, a length in 3H, a scale in 3P. It is therefore read first and given its meaning in the
  // switch. Descriptors that take no number in front refuse one there.
  bool parseItem(std::vector<FmtNode>& out, int depth) {
    FmtNode node;
    char c = peekAfterBlanks();
    bool negative = false;
    bool signedNumber = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      signedNumber = true;
      ++i_;
    }
    int n = -1;
    const bool hasNumber = readNumber(n);
    if (signedNumber && !hasNumber) return false;
    c = peekAfterBlanks();
    // Only a scale factor may carry a sign, as in -2P.
    if (signedNumber && c != 'P') return false;
    // A zero is meaningful for P, where 0P switches scaling off, and harmless for X. As a repeat
    // count it is a format error, so the nodes built here have a repeat of at least 1.
    if (hasNumber && n == 0 && c != 'P' && c != 'X') return false;
    switch (c) {
      case '(':
        ++i_;
        node.op = Op::Group;
        node.repeat = hasNumber ? n : 1;
        if (!parseList(node.kids, depth + 1)) return false;
        break;
      case 'P':
        if (!hasNumber) return false;
        ++i_;
        node.op = Op::P;
        node.w = negative ? -n : n;
        break;
      case 'X':
        ++i_;
        node.op = Op::X;
        node.w = hasNumber ? n : 1;
        break;
      case 'H':
        if (!hasNumber) return false;
        ++i_;
        // The n characters after H are taken as they stand, even quotes or parentheses. The length
        // is compared with what remains of the text before substr and the step forward, so i_
        // cannot pass the end.
        if (s_.size() - i_ < static_cast<std::size_t>(n)) return false;
        node.op = Op::Lit;
        node.text = std::string(s_.substr(i_, static_cast<std::size_t>(n)));
        i_ += static_cast<std::size_t>(n);
        break;
      case '/':
        ++i_;
        node.op = Op::Slash;
        node.repeat = hasNumber ? n : 1;
        break;
      case ':':
        if (hasNumber) return false;
        ++i_;
        node.op = Op::Colon;
        break;
      case '\'':
      case '"':
        if (hasNumber) return false;
        node.op = Op::Lit;
        // i_ still stands on the quote here, as parseLiteral steps over it itself and needs to
        // know which of the two quote characters ends the text.
        if (!parseLiteral(s_[i_], node.text)) return false;
        break;
      case 'T': {
        if (hasNumber) return false;
        ++i_;
        const char t = peekAfterBlanks();
        node.op = Op::T;
        if (t == 'L' || t == 'R') {
          node.op = t == 'L' ? Op::TL : Op::TR;
          ++i_;
        }
        if (!readNumber(node.w)) return false;
        // Columns count from 1 and the engines subtract 1 from this value, so T0 would wrap to a
        // huge unsigned position. TL0 and TR0 are accepted, since they move nothing.
        if (node.op == Op::T && node.w < 1) return false;
        break;
      }
      case 'S': {
        if (hasNumber) return false;
        ++i_;
        const char t = peekAfterBlanks();
        node.op = Op::S;
        if (t == 'P' || t == 'S') {
          node.op = t == 'P' ? Op::SP : Op::SS;
          ++i_;
        }
        break;
      }
      case 'B': {
        if (hasNumber) return false;
        ++i_;
        const char t = peekAfterBlanks();
        if (t != 'N' && t != 'Z') return false;
        node.op = t == 'N' ? Op::BN : Op::BZ;
        ++i_;
        break;
      }
      case 'I':
      case 'F':
      case 'E':
      case 'D':
      case 'G':
      case 'L':
      case 'A':
        if (!parseData(c, node)) return false;
        node.repeat = hasNumber ? n : 1;
        break;
      default:
        return false;
    }
    out.push_back(std::move(node));
    return true;
  }

  // Reads what follows a data letter; the repeat count is filled in by parseItem. A may stand
  // without a width, which leaves w at -1, while the other letters need one.
  bool parseData(char letter, FmtNode& node) {
    ++i_;
    switch (letter) {
      case 'I': node.op = Op::I; break;
      case 'F': node.op = Op::F; break;
      case 'E': node.op = Op::E; break;
      case 'D': node.op = Op::D; break;
      case 'G': node.op = Op::G; break;
      case 'L': node.op = Op::L; break;
      default: node.op = Op::A; break;
    }
    if (node.op == Op::A) {
      if (isDigit(peekAfterBlanks())) {
        if (!readNumber(node.w) || node.w < 1) return false;
      }
      return true;
    }
    if (!readNumber(node.w)) return false;
    if (node.op == Op::L) return node.w >= 1;
    const bool needsD = node.op != Op::I;
    // The number after the point goes to a different field by letter: I5.3 sets m to 3, the least
    // number of digits, and F8.2 sets d to 2, the decimals. The point is required for F, E, D and
    // G and optional for I.
    if (peekAfterBlanks() == '.') {
      ++i_;
      int v = 0;
      if (!readNumber(v)) return false;
      (node.op == Op::I ? node.m : node.d) = v;
    } else if (needsD) {
      return false;
    }
    if (node.w == 0 && node.op != Op::I && node.op != Op::F) return false;
    // An E right after the decimals is the exponent width, not a new descriptor: E12.4E3 is one
    // node with e = 3. D has no such part.
    if ((node.op == Op::E || node.op == Op::G) && peekAfterBlanks() == 'E') {
      ++i_;
      if (!readNumber(node.e) || node.e < 1) return false;
    }
    return true;
  }
};

// ---- Number texts -----------------------------------------------------------

std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

// A text that is already as wide as w, or wider, comes back uncut, so callers test the width first
// and put asterisks where it does not fit.
std::string rightJustify(const std::string& s, int w) {
  if (w <= 0 || static_cast<int>(s.size()) >= w) return s;
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// "%.<prec><conv>" of a, in a buffer large enough for any double.
std::string printDouble(double a, int prec, char conv) {
  char conversion[8] = {'%', '.', '*', conv, '\0'};
  // With "%f" the largest double has 309 digits before the point. The 400 spare characters cover
  // these with the sign, the point and the closing NUL, whatever the precision asked for.
  std::vector<char> buf(static_cast<std::size_t>(prec) + 400);
  std::snprintf(buf.data(), buf.size(), conversion, prec, a);
  return std::string(buf.data());
}

// Digits and decimal exponent of a > 0 rounded to n >= 1 significant
// digits: a ~ 0.D x 10^X.
void significantDigits(double a, int n, std::string& digits, int& x) {
  // One digit stands before the point in the "%e" form, so n - 1 decimals give n digits. 123.456
  // with n = 4 prints as 1.235e+02, which gives the digits "1235" and x = 3, that is 0.1235 x
  // 10^3. Picking out digit characters makes the result independent of the decimal point the
  // locale uses.
  const std::string s = printDouble(a, n - 1, 'e');
  digits.clear();
  std::size_t i = 0;
  for (; i < s.size() && s[i] != 'e'; ++i)
    if (isDigit(s[i])) digits.push_back(s[i]);
  // i is on the 'e'. The 1 is added because the point moves from behind the first digit to in
  // front of it. A carry needs no care here: 9.996 to three digits prints as 1.00e+01 and gives x
  // = 2.
  x = std::atoi(s.c_str() + i + 1) + 1;
}

// The decimal integer round(a x 10^p) for a >= 0, without leading zeros.
std::string roundedInteger(double a, int p) {
  std::string out;
  if (a == 0) return "0";
  if (p >= 0) {
    // With p decimals printed, dropping the point multiplies by 10^p: 3.14159 with p = 2 prints
    // "3.14" and gives "314". The library rounds the exact value once, which a multiplication in
    // double before the rounding would not ensure.
    const std::string s = printDouble(a, p, 'f');
    for (char c : s)
      if (isDigit(c)) out.push_back(c);
  } else {
    std::string probe;
    int x = 0;
    // Rounding left of the point is done by asking for fewer significant digits. This first call
    // only finds the magnitude x, from which the number of digits to keep follows.
    significantDigits(a, 18, probe, x);
    const int n = x + p;  // significant digits that survive
    if (n >= 1) {
      std::string digits;
      int x2 = 0;
      significantDigits(a, n, digits, x2);
      // Rounding may carry into a new place, and the added zero makes up for it. For 99960 and p =
      // -2, x is 5 and n is 3; three digits give "100" with x2 = 6, so one zero is added and the
      // result is "1000", the rounding of 999.6.
      out = digits + std::string(static_cast<std::size_t>(x2 - x), '0');
    } else if (n == 0) {
      // The value lies below 10^-p but not below a tenth of it, so the answer is 0 or 1. 60 with p
      // = -2 is 0.6 and gives "1"; 50 is exactly half and goes to the even "0".
      out = (a / std::pow(10.0, -p) > 0.5) ? "1" : "0";
    } else {
      out = "0";
    }
  }
  // "0.05" printed with two decimals leaves "005", which becomes "5". Callers rely on the length
  // being the true number of digits, with zero written as one "0".
  const std::size_t nz = out.find_first_not_of('0');
  return nz == std::string::npos ? "0" : out.substr(nz);
}

// The settings that descriptors such as 1P or SP switch on. An engine keeps one such set for its
// whole run, so a setting stays in force for later descriptors, across new records and when the
// format is continued, until another descriptor changes it.
struct Modes {
  int scale = 0;
  bool plus = false;       // SP in force
  bool blankZero = false;  // BZ in force
};

// For reals the callers pass the sign bit and not a comparison with zero, so a negative zero, or a
// small negative value that rounds to zero, keeps its minus: -0.3 under F5.1 is " -0.3" and under
// F5.0 "  -0.".
std::string signText(bool negative, const Modes& m) {
  if (negative) return "-";
  return m.plus ? "+" : "";
}

// The long word is used when eight characters remain after the sign, otherwise the short one.
// Minus infinity fills a width of 9 as "-Infinity", while a width of 8 gives "-Inf" after four
// blanks. A NaN is written without a sign.
std::string formatInfNan(double v, int w, const Modes& m) {
  if (std::isnan(v)) return w >= 3 ? rightJustify("NaN", w) : stars(w);
  const bool neg = std::signbit(v);
  const std::string sign = neg ? "-" : (m.plus ? "+" : "");
  const int room = w - static_cast<int>(sign.size());
  if (room >= 8) return rightJustify(sign + "Infinity", w);
  if (room >= 3) return rightJustify(sign + "Inf", w);
  return stars(w);
}

std::string formatInt(std::int64_t v, int w, int m, const Modes& modes) {
  const bool neg = v < 0;
  // The magnitude is formed in unsigned arithmetic because the most negative 64-bit value has no
  // positive counterpart and negating it as signed would overflow.
  const std::uint64_t mag = neg ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v)
                                : static_cast<std::uint64_t>(v);
  // Iw.0 writes zero as no digits, so the field is blank. For other values m pads with zeros on
  // the left: 7 under I5.3 is "  007". An m of -1 changes nothing.
  std::string digits = (m == 0 && v == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  const std::string body = signText(neg, modes) + digits;
  if (w == 0) return body;
  if (static_cast<int>(body.size()) > w) return stars(w);
  return rightJustify(body, w);
}

// The value is turned into the integer round(|v| x 10^(d + scale)) and the point is then put d
// digits from the right. 3.14159 under F8.2 gives "314" and so "3.14" after four blanks. With
// scale 2, 0.05 under F6.1 gives "50" and is written "5.0", a hundred times the value.
std::string formatFixed(double v, int w, int d, int scale, const Modes& modes) {
  if (!std::isfinite(v)) return formatInfNan(v, w, modes);
  const bool neg = std::signbit(v);
  const std::string n = roundedInteger(std::fabs(v), d + scale);
  std::string intPart = "0";
  std::string frac;
  // With no more than d digits there is nothing before the point, and the decimals are filled with
  // zeros on the left: "5" with d = 2 becomes "05", and the text 0.05.
  if (static_cast<int>(n.size()) > d) {
    intPart = n.substr(0, n.size() - static_cast<std::size_t>(d));
    frac = n.substr(n.size() - static_cast<std::size_t>(d));
  } else {
    frac = std::string(static_cast<std::size_t>(d) - n.size(), '0') + n;
  }
  const std::string sign = signText(neg, modes);
  std::string body = sign + intPart + "." + frac;
  // The zero before the point is left out when room is short, and always
  // in the least width (F0.d).
  if ((w == 0 || static_cast<int>(body.size()) > w) && intPart == "0" && d > 0) body = sign + "." + frac;
  if (w == 0) return body;
  if (static_cast<int>(body.size()) > w) return stars(w);
  return rightJustify(body, w);
}

// The scale k says how many digits stand before the point, and the exponent is lowered by k to
// keep the value. 1234.5 under 1PE12.4 asks for five digits, "12345" with x = 4, and gives
// "1.2345" with exponent 3, written as 1.2345E+03 after two blanks.
std::string formatExp(double v, int w, int d, int e, int scale, char letter, const Modes& modes) {
  if (!std::isfinite(v)) return formatInfNan(v, w, modes);
  const int k = scale;
  // Outside this range there would be no significant digit left, or more digits before the point
  // than are produced. With d = 0 this also refuses a scale of 0, since no digit would be shown.
  if (k <= -d || k > d + 1) return stars(w);
  // For a positive scale d + 1 digits are shown, k before the point and the rest after it. For
  // zero or a negative scale, -k of the d decimals are zeros and d + k are digits.
  const int nsig = k > 0 ? d + 1 : d + k;
  const double a = std::fabs(v);
  std::string digits;
  int x = 0;
  // Zero has no decimal exponent to print from, so its digits are made here, and x is set so that
  // x - k below comes to 0.
  if (a == 0) {
    digits.assign(static_cast<std::size_t>(nsig), '0');
    x = k;  // printed exponent 0
  } else {
    significantDigits(a, nsig, digits, x);
  }
  std::string mantissa;
  bool optionalZero = false;
  if (k > 0) {
    mantissa = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
  } else {
    mantissa = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
    optionalZero = true;
  }
  const int expo = x - k;
  const int ea = std::abs(expo);
  std::string expText;
  const char esign = expo < 0 ? '-' : '+';
  // A given exponent width is met exactly, with leading zeros, or the field becomes asterisks.
  // Without one, two digits follow the letter; a three-digit exponent takes the letter's place, so
  // that 1E100 under E12.4 ends in "+101" and the field keeps its width.
  if (e > 0) {
    std::string ed = std::to_string(ea);
    if (static_cast<int>(ed.size()) > e) return stars(w);
    expText = std::string(1, letter) + esign + std::string(static_cast<std::size_t>(e) - ed.size(), '0') + ed;
  } else if (ea <= 99) {
    expText = std::string(1, letter) + esign + (ea < 10 ? "0" : "") + std::to_string(ea);
  } else if (ea <= 999) {
    expText = std::string(1, esign) + std::to_string(ea);
  } else {
    return stars(w);
  }
  const std::string sign = signText(std::signbit(v), modes);
  std::string body = sign + mantissa + expText;
  // The zero before the point may go when that makes the text fit: -0.1234E+04 needs eleven
  // columns and -.1234E+04 ten. With a positive scale the digit before the point belongs to the
  // value and stays.
  if (static_cast<int>(body.size()) > w && optionalZero) body = sign + mantissa.substr(1) + expText;
  if (static_cast<int>(body.size()) > w) return stars(w);
  return rightJustify(body, w);
}

// 10^k built by repeated multiplication in T, as gfortran's run time does.
template <class T>
T powerOfTen(int k) {
  // A negative power is one division at the end and not repeated division by ten. The comparisons
  // in generalDecimals depend on the last bit of these results, so the order of operations
  // matters.
  T r = 1;
  for (int i = 0; i < (k >= 0 ? k : -k); ++i) r *= 10;
  return k >= 0 ? r : static_cast<T>(1) / r;
}

// Decimals of the fixed form of G editing, or -1 for the exponent form.
// The magnitude bounds 10^s x (1 - 0.5 x 10^-d) are computed and compared in
// the item's own precision, exactly as gfortran does: for a float 9.95 (in
// truth 9.9499998) and G8.2 the bound 9.95 rounds to the same float, so the
// value counts as two-digit and is written "10." rather than "9.9".
template <class T>
int generalDecimals(T m, int d) {
  const T r = static_cast<T>(0.5);
  const T expD = powerOfTen<T>(d);
  const T rsc = static_cast<T>(1) - r / expD;
  // volatile makes the bound go through storage in type T, so that the comparison cannot use a
  // value kept in a wider register. Without it a value right at a bound could get another number
  // of decimals on some platforms.
  volatile T temp = static_cast<T>(0.1 * rsc);
  const T gap = expD - m;
  // Below the first bound the value would round to less than 0.1, and from 10^d - 0.5 upward it
  // would round to more than d digits before the point. Both cases take the exponent form.
  if (m > 0 && (m < temp || r >= gap)) return -1;
  if (m == 0) return d - 1;
  int low = 0;
  int high = d + 1;
  int lbound = 0;
  int ubound = d + 1;
  int mid = 0;
  // A binary search for the power of ten the value falls under. For 5.0 and d = 2, mid = 1 gives
  // the bound 0.995, which 5 exceeds, so the lower limit becomes 1; mid = 2 gives 9.95, which 5 is
  // below. The limits are now neighbours and the search ends with mid = 2, that is 3 - 2 = 1
  // decimal: "5.0".
  while (low <= high) {
    mid = (low + high) / 2;
    temp = powerOfTen<T>(mid - 1) * rsc;
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        // The value is at or above the bound of mid and so belongs to the next range; mid is moved
        // there because the result is computed from it. An exact match with a bound is treated the
        // same way further down.
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  return d + 1 - mid;
}

// In the fixed form the columns the exponent would have used stay blank, so that the digits of
// both forms line up in a column. 5.0 under G10.2 has four such columns: "5.0" is set in the first
// six and four blanks follow. `single` selects the precision in which the form is chosen.
std::string formatGeneral(double v, bool single, int w, int d, int e, const Modes& modes) {
  if (!std::isfinite(v)) return formatInfNan(v, w, modes);
  if (d == 0) return formatExp(v, w, d, e, modes.scale, 'E', modes);
  const double a = std::fabs(v);
  const int decimals = single ? generalDecimals(static_cast<float>(a), d) : generalDecimals(a, d);
  if (decimals < 0) return formatExp(v, w, d, e, modes.scale, 'E', modes);
  int n = e > 0 ? e + 2 : 4;
  // For a width of 1 or more this leaves at least one column for the number, so the width passed
  // to formatFixed does not become 0, which there means the shortest text.
  if (n >= w) n = w - 1;
  // The scale factor is passed as 0 because it acts on the exponent form alone; applied here it
  // would change the value written.
  const std::string fixed = formatFixed(v, w - n, decimals, 0, modes);
  // A fixed form that does not fit fills the whole field with asterisks.
  if (fixed.find_first_not_of('*') == std::string::npos) return stars(w);
  return fixed + std::string(static_cast<std::size_t>(n), ' ');
}

std::string formatLogical(bool v, int w) { return rightJustify(v ? "T" : "F", w); }

// A wide field has its blanks on the left, and a narrow one keeps the leftmost characters: "abc"
// gives "  abc" under A5 and "ab" under A2. A negative w means no width was given and the text
// goes out whole.
std::string formatText(std::string_view text, int w) {
  if (w < 0) return std::string(text);
  if (static_cast<std::size_t>(w) <= text.size()) return std::string(text.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

// ---- Number fields read ---------------------------------------------------

// A real number text without blanks: [sign] digits [. digits] [exponent],
// the exponent a letter E, D or Q with an optional sign, or a sign alone.
// Without a point, the last `implied` digits are decimals; without an
// exponent the value is divided by 10^scale. Converted in the item's own
// precision so that a float is rounded once.
bool parseReal(std::string_view t, int implied, int scale, bool asFloat, double& out) {
  // The digits are collected without their point and handed to the library as an integer with an
  // exponent: "0.05" becomes "5e-2". The conversion then rounds once, and the locale's decimal
  // point plays no part.
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  const std::string_view rest = t.substr(i);
  if (ftEqualNoCase(rest, "INF") || ftEqualNoCase(rest, "INFINITY")) {
    out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (ftEqualNoCase(rest, "NAN")) {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  std::string mant;
  long long fracDigits = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (isDigit(c)) {
      anyDigit = true;
      // Leading zeros are dropped from the digits but still counted as decimals below, which keeps
      // the place of "0.05" right. An empty digit string thus means that the number is zero.
      if (!(mant.empty() && c == '0')) mant.push_back(c);
      if (point) ++fracDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  bool hasExp = false;
  long long expo = 0;
  // The letter may be missing when the exponent has a sign, so "1.5+3" is 1500. A letter or sign
  // with no digit after it is refused.
  if (i < t.size()) {
    const char c = ftUpperChar(t[i]);
    if (c == 'E' || c == 'D' || c == 'Q') ++i;
    else if (c != '+' && c != '-') return false;
    hasExp = true;
    bool eneg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i) {
      if (!isDigit(t[i])) return false;
      // The exponent stops growing here, so a long digit string cannot overflow it; the remaining
      // digits are still checked. The capped value is far outside the range of a double either
      // way.
      if (expo < 1000000) expo = expo * 10 + (t[i] - '0');
    }
    if (eneg) expo = -expo;
  }
  // The decimals of the descriptor count only when the text has no point: "12345" read with F8.2
  // is 123.45, while "123.4" stays as written. In the same way the scale acts only when the text
  // has no exponent.
  if (!point) fracDigits = implied;
  if (!hasExp) expo -= scale;
  if (mant.empty()) {
    out = neg ? -0.0 : 0.0;
    return true;
  }
  const long long e10 = expo - fracDigits;
  std::string text = (neg ? "-" : "") + mant + "e" + std::to_string(e10);
  // The library sets errno on a range error but does not clear it on success, so an old value
  // would be taken for one. Overflow is refused below; a value too small for the type also raises
  // ERANGE but is accepted as the tiny number or zero it became.
  errno = 0;
  char* end = nullptr;
  double v = 0;
  if (asFloat) {
    v = static_cast<double>(std::strtof(text.c_str(), &end));
  } else {
    v = std::strtod(text.c_str(), &end);
  }
  if (errno == ERANGE && std::isinf(v)) return false;
  out = v;
  return true;
}

// The whole text must be a sign and digits; a point or a stray character makes it fail, and so
// does a sign alone. `out` is written only on success.
bool parseInteger(std::string_view t, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i >= t.size()) return false;
  // Accumulated as a negative number so that the most negative value fits.
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (!isDigit(t[i])) return false;
    const int dgt = t[i] - '0';
    // Tests that v * 10 - dgt stays in range before it is computed, since signed overflow is
    // undefined. The division cuts toward zero, which is the right direction for a negative limit:
    // ...580 may still be followed by 8 but not by 9.
    if (v < (std::numeric_limits<std::int64_t>::min() + dgt) / 10) return false;
    v = v * 10 - dgt;
  }
  if (!neg) {
    // The most negative value was reached without a minus sign, as with 9223372036854775808, and
    // has no positive form.
    if (v == std::numeric_limits<std::int64_t>::min()) return false;
    v = -v;
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

void intRange(RioIn::Kind kind, std::int64_t& lo, std::int64_t& hi) {
  if (kind == RioIn::Kind::Int64) {
    lo = std::numeric_limits<std::int64_t>::min();
    hi = std::numeric_limits<std::int64_t>::max();
  } else {
    lo = std::numeric_limits<int>::min();
    hi = std::numeric_limits<int>::max();
  }
}

// Blanks of a numeric input field: ignored (BN), or zeros after the first
// non-blank (BZ). An all-blank field is empty either way.
std::string squeezeField(std::string_view f, bool blankZero) {
  // "1 2 " becomes "12" under BN and "1020" under BZ, where blanks after the last digit count as
  // zeros too.
  std::string out;
  bool started = false;
  for (char c : f) {
    if (isBlank(c)) {
      if (blankZero && started) out.push_back('0');
      continue;
    }
    started = true;
    out.push_back(c);
  }
  return out;
}

// ---- Walking a format -------------------------------------------------------

template <class Item>
class ItemCursor {
 public:
  // Walks the elements of a list in order, so that an array item is the same as its elements
  // written out one by one.
  explicit ItemCursor(std::span<const Item> items) : items_(items) {}
  // Moves over finished items and over empty spans. It must be called, and return true, before
  // item() and element() are used, since advance() may leave the cursor behind the last element of
  // an item.
  bool more() {
    while (idx_ < items_.size() && elem_ >= items_[idx_].count()) {
      ++idx_;
      elem_ = 0;
    }
    return idx_ < items_.size();
  }
  const Item& item() const { return items_[idx_]; }
  std::size_t element() const { return elem_; }
  void advance() {
    ++elem_;
    ++consumed_;
  }
  std::size_t consumed() const { return consumed_; }

 private:
  std::span<const Item> items_;
  std::size_t idx_ = 0;
  std::size_t elem_ = 0;
  std::size_t consumed_ = 0;
};

// Runs `nodes` from index `from`. Returns a status; `stopped` is set when a
// data descriptor or colon found no item left.
template <class Engine>
int walk(const std::vector<FmtNode>& nodes, std::size_t from, Engine& en, bool& stopped) {
  // Groups call this function again for their children. `stopped` is shared by all depths, so that
  // once the items run out, the enclosing groups and their repeats end as well and no further
  // descriptor takes effect.
  for (std::size_t i = from; i < nodes.size(); ++i) {
    const FmtNode& node = nodes[i];
    for (int r = 0; r < node.repeat; ++r) {
      int st = 0;
      if (node.op == Op::Group) {
        st = walk(node.kids, 0, en, stopped);
      } else if (isDataOp(node.op)) {
        // The test comes before the descriptor runs, so literals and moves that stand before the
        // first unmet data descriptor have already acted: "(I3,' and ',I3)" with one integer still
        // writes " and ".
        if (!en.hasItem()) {
          stopped = true;
          return 0;
        }
        st = en.data(node);
      } else if (node.op == Op::Colon) {
        if (!en.hasItem()) {
          stopped = true;
          return 0;
        }
      } else if (node.op == Op::Slash) {
        st = en.newRecord();
      } else {
        st = en.control(node);
      }
      if (st != 0 || stopped) return st;
    }
  }
  return 0;
}

// Runs the format once from its start and, while items remain, again from the last top-level
// group, each time on a new record. "(A,2(F6.1))" with a text and five reals puts the text and two
// reals on the first record, two reals on the second and one on the third. The Engine decides what
// a descriptor and a new record mean, so output and input share this flow.
template <class Engine>
int runFormat(const FmtNode& top, Engine& en) {
  bool stopped = false;
  int st = walk(top.kids, 0, en, stopped);
  if (st != 0 || stopped || !en.hasItem()) return st;
  std::size_t from = 0;
  for (std::size_t i = 0; i < top.kids.size(); ++i)
    if (top.kids[i].op == Op::Group) from = i;
  // From here on the format would take no element, and the loop below would produce records
  // without end.
  if (!containsData(top.kids, from)) return kIoInfiniteFormatLoop;
  for (;;) {
    st = en.newRecord();
    if (st != 0) return st;
    // Guards the loop by what it achieved: a pass that took no element would find the same state
    // next time and would not end.
    const std::size_t before = en.consumed();
    st = walk(top.kids, from, en, stopped);
    if (st != 0 || stopped || !en.hasItem()) return st;
    if (en.consumed() == before) return kIoInfiniteFormatLoop;
  }
}

// Mode changes common to input and output.
bool applyMode(const FmtNode& node, Modes& m) {
  switch (node.op) {
    case Op::P: m.scale = node.w; return true;
    case Op::S:
    case Op::SS: m.plus = false; return true;
    case Op::SP: m.plus = true; return true;
    case Op::BN: m.blankZero = false; return true;
    case Op::BZ: m.blankZero = true; return true;
    default: return false;
  }
}

// Builds the current record in rec_ and moves finished ones to records_. The position is kept
// apart from the record's length: a move changes only pos_, and blanks appear when something is
// put further on. Moves at the end of a format therefore leave no trailing blanks.
class OutputEngine {
 public:
  OutputEngine(std::span<const RioOut> items, std::vector<std::string>& records)
      : cur_(items), records_(records) {}

  bool hasItem() { return cur_.more(); }
  std::size_t consumed() const { return cur_.consumed(); }

  int newRecord() {
    records_.push_back(rec_);
    rec_.clear();
    pos_ = 0;
    return 0;
  }
  // Hands over the record still being built, even when it is empty, so a successful run yields at
  // least one record. It is to be called once, after runFormat.
  void finish() { records_.push_back(rec_); }

  int control(const FmtNode& node) {
    if (applyMode(node, modes_)) return 0;
    switch (node.op) {
      case Op::X:
      case Op::TR: pos_ += static_cast<std::size_t>(node.w); break;
      // Unsigned positions would wrap below zero, so a move to the left stops at the first column.
      case Op::TL: pos_ -= std::min(pos_, static_cast<std::size_t>(node.w)); break;
      case Op::T: pos_ = static_cast<std::size_t>(node.w - 1); break;
      case Op::Lit: put(node.text); break;
      default: break;
    }
    return 0;
  }

  // Needs hasItem() to have returned true just before, which walk sees to. The element index is
  // read before the cursor advances, and the reference stays valid since the item lives in the
  // caller's list.
  int data(const FmtNode& node) {
    const RioOut& item = cur_.item();
    const std::size_t el = cur_.element();
    cur_.advance();
    using K = RioOut::Kind;
    const K kind = item.kind();
    const bool isInt = kind == K::Int32 || kind == K::Int64;
    const bool isReal = kind == K::Float || kind == K::Double;
    switch (node.op) {
      case Op::I:
        if (!isInt) return kIoFormatTypeMismatch;
        put(formatInt(item.intAt(el), node.w, node.m, modes_));
        return 0;
      case Op::F:
        if (!isReal) return kIoFormatTypeMismatch;
        put(formatFixed(item.realAt(el), node.w, node.d, modes_.scale, modes_));
        return 0;
      case Op::E:
      case Op::D:
        if (!isReal) return kIoFormatTypeMismatch;
        put(formatExp(item.realAt(el), node.w, node.d, node.e, modes_.scale, node.op == Op::D ? 'D' : 'E',
                      modes_));
        return 0;
      case Op::G:
        // G takes the form that suits the item: integers as I, logicals as L, texts as A, each in
        // the full width. The decimals in the descriptor matter for reals only.
        if (isReal) put(formatGeneral(item.realAt(el), kind == K::Float, node.w, node.d, node.e, modes_));
        else if (isInt) put(formatInt(item.intAt(el), node.w, -1, modes_));
        else if (kind == K::Logical) put(formatLogical(item.logical(), node.w));
        else put(formatText(item.text(), node.w));
        return 0;
      case Op::L:
        if (kind != K::Logical) return kIoFormatTypeMismatch;
        put(formatLogical(item.logical(), node.w));
        return 0;
      case Op::A:
        if (kind != K::Text) return kIoFormatTypeMismatch;
        put(formatText(item.text(), node.w));
        return 0;
      default:
        return 0;
    }
  }

 private:
  ItemCursor<RioOut> cur_;
  std::vector<std::string>& records_;
  std::string rec_;
  std::size_t pos_ = 0;
  Modes modes_;

  void put(std::string_view s) {
    // The record is lengthened first because replace must start within it; the gap is filled with
    // blanks. After a move to the left the new text overwrites what stood there, character by
    // character.
    if (rec_.size() < pos_ + s.size()) rec_.resize(pos_ + s.size(), ' ');
    rec_.replace(pos_, s.size(), s);
    pos_ += s.size();
  }
};

// Reads fields out of rec_, which is empty until newRecord has been called once; rioFormatInput
// does this before it runs the format. The record source is held by reference and must outlive the
// engine.
class InputEngine {
 public:
  InputEngine(std::span<const RioIn> items, const RioRecordSource& next, bool commaEndsField)
      : cur_(items), next_(next), commaEndsField_(commaEndsField) {}

  bool hasItem() { return cur_.more(); }
  std::size_t consumed() const { return cur_.consumed(); }

  // A status from the source, such as end of file, goes back through walk and runFormat and ends
  // the read. Items stored before that keep their new values.
  int newRecord() {
    int st = 0;
    next_(rec_, st);
    pos_ = 0;
    return st;
  }

  int control(const FmtNode& node) {
    if (applyMode(node, modes_)) return 0;
    switch (node.op) {
      case Op::X:
      case Op::TR: pos_ += static_cast<std::size_t>(node.w); break;
      case Op::TL: pos_ -= std::min(pos_, static_cast<std::size_t>(node.w)); break;
      case Op::T: pos_ = static_cast<std::size_t>(node.w - 1); break;
      case Op::Lit: pos_ += node.text.size(); break;  // skipped on input
      default: break;
    }
    return 0;
  }

  int data(const FmtNode& node) {
    const RioIn& item = cur_.item();
    const std::size_t el = cur_.element();
    cur_.advance();
    using K = RioIn::Kind;
    const K kind = item.kind();
    const bool isInt = kind == K::Int32 || kind == K::Int64;
    const bool isReal = kind == K::Float || kind == K::Double;
    Op op = node.op;
    // On input G has no rules of its own and is read as the plain descriptor for the item's type.
    if (op == Op::G) op = isReal ? Op::F : isInt ? Op::I : kind == K::Logical ? Op::L : Op::A;
    switch (op) {
      case Op::I: {
        if (!isInt) return kIoFormatTypeMismatch;
        const std::string f = squeezeField(numericField(node.w), modes_.blankZero);
        std::int64_t v = 0;
        std::int64_t lo = 0;
        std::int64_t hi = 0;
        intRange(kind, lo, hi);
        // A blank field, or one past the end of the record, skips the conversion and stores 0.
        // Text that is no integer or lies outside the item's range is an error, and the item then
        // keeps its old value.
        if (!f.empty() && !parseInteger(f, lo, hi, v)) return kIoInputConversionError;
        item.setInt(el, v);
        return 0;
      }
      case Op::F:
      case Op::E:
      case Op::D: {
        if (!isReal) return kIoFormatTypeMismatch;
        const std::string f = squeezeField(numericField(node.w), modes_.blankZero);
        double v = 0;
        // The descriptor's decimals and the scale in force are passed on for texts that lack a
        // point or an exponent. As with integers, an empty field gives zero.
        if (!f.empty() && !parseReal(f, node.d, modes_.scale, kind == K::Float, v)) return kIoInputConversionError;
        item.setReal(el, v);
        return 0;
      }
      case Op::L: {
        if (kind != K::Logical) return kIoFormatTypeMismatch;
        // Blanks are dropped here whatever BZ says, since a zero means nothing in a logical. After
        // an optional point the first letter alone decides, so T, .TRUE. and .t. are the same.
        // Unlike a number, a blank field is an error.
        std::string f = squeezeField(numericField(node.w), false);
        if (!f.empty() && f[0] == '.') f.erase(0, 1);
        if (f.empty()) return kIoInputConversionError;
        const char c = ftUpperChar(f[0]);
        if (c != 'T' && c != 'F') return kIoInputConversionError;
        item.setLogical(c == 'T');
        return 0;
      }
      case Op::A: {
        if (kind != K::Text) return kIoFormatTypeMismatch;
        const FText field = item.textField();
        const std::size_t len = field.size();
        // A without a width takes as many characters as the item holds.
        const std::size_t w = node.w < 0 ? len : static_cast<std::size_t>(node.w);
        const std::string f = rawField(w);
        // When the field is at least as wide as the item, its rightmost characters are kept:
        // "ABCDE" read with A5 into three characters gives "CDE". A narrower field is set at the
        // left of the item.
        if (w >= len) ftAssign(field, std::string_view(f).substr(w - len));
        else ftAssign(field, f);
        return 0;
      }
      default:
        return 0;
    }
  }

 private:
  ItemCursor<RioIn> cur_;
  const RioRecordSource& next_;
  bool commaEndsField_;
  std::string rec_;
  std::size_t pos_ = 0;
  Modes modes_;

  // w characters from the position; past the record's end they read as
  // blanks.
  std::string rawField(std::size_t w) {
    std::string f(w, ' ');
    if (pos_ < rec_.size()) {
      const std::size_t n = std::min(w, rec_.size() - pos_);
      f.replace(0, n, rec_, pos_, n);
    }
    // The position moves by the full width even beyond the record, so that a later T, TL or TR
    // still counts columns as the format lays them out.
    pos_ += w;
    return f;
  }

  // As rawField, but in records of a file a comma inside the field ends it
  // there and the next field begins after the comma (gfortran reads
  // "1.5,2.5" with 2F10.0 as two values; not so from a text in memory).
  std::string numericField(int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (commaEndsField_ && pos_ < rec_.size()) {
      const std::size_t n = std::min(w, rec_.size() - pos_);
      const std::size_t comma = rec_.find(',', pos_);
      // Only a comma within this field's columns counts. In "1.5,2.5" under 2F10.0 the first field
      // is "1.5" and the second starts at "2.5". Two commas in a row give an empty field, which a
      // numeric item takes as zero. Text fields do not pass through here and keep their commas.
      if (comma != std::string::npos && comma < pos_ + n) {
        std::string f = rec_.substr(pos_, comma - pos_);
        pos_ = comma + 1;
        return f;
      }
    }
    return rawField(w);
  }
};

// ---- List-directed input ----------------------------------------------------

class ListReader {
 public:
  explicit ListReader(const RioRecordSource& next) : next_(next) {}

  // Null is an empty place between separators, which leaves its item unchanged but uses it up.
  // Slash ends the whole read.
  enum class Got { Value, Null, Slash };

  // Next value of the list: its text (quoted texts without their quotes).
  int nextValue(Got& got, std::string& text, bool& quoted) {
    quoted = false;
    for (;;) {
      // A new record is fetched only when a value is still wanted and the current one is used up.
      // This lets a list run over several records without reading one too many after its last
      // value.
      if (!haveRecord_ || pos_ >= rec_.size()) {
        // A line end counts as a blank: it joins a comma before or after it
        // into one separator ("1.0," + ",2.0" still holds a null value).
        int st = 0;
        next_(rec_, st);
        if (st != 0) return st;
        haveRecord_ = true;
        pos_ = 0;
        continue;
      }
      const char c = rec_[pos_];
      if (isBlank(c)) {
        ++pos_;
        continue;
      }
      if (c == ',') {
        ++pos_;
        // A comma stands for a missing value when another comma came before it, or when it opens
        // the list. In "1,,2" the first comma is taken along with the 1 and the second yields
        // Null; ",5" yields Null and then 5.
        if (commaBefore_ || first_) {
          first_ = false;
          commaBefore_ = true;
          got = Got::Null;
          return 0;
        }
        commaBefore_ = true;
        continue;
      }
      if (c == '/') {
        got = Got::Slash;
        return 0;
      }
      first_ = false;
      got = Got::Value;
      text.clear();
      if (c == '\'' || c == '"') {
        quoted = true;
        readQuoted(c, text);
      } else {
        // An unquoted value ends at a blank, comma or slash, so a text item that contains one of
        // these has to be quoted in the input.
        while (pos_ < rec_.size() && !isBlank(rec_[pos_]) && rec_[pos_] != ',' && rec_[pos_] != '/')
          text.push_back(rec_[pos_++]);
      }
      // The separator after the value, within this record only: what
      // follows the last value of a read must stay unread.
      while (pos_ < rec_.size() && isBlank(rec_[pos_])) ++pos_;
      commaBefore_ = false;
      if (pos_ < rec_.size() && rec_[pos_] == ',') {
        ++pos_;
        commaBefore_ = true;
      }
      return 0;
    }
  }

  // A read of no items still takes one record.
  int skipRecord() {
    int st = 0;
    next_(rec_, st);
    return st;
  }

 private:
  const RioRecordSource& next_;
  std::string rec_;
  std::size_t pos_ = 0;
  bool haveRecord_ = false;
  bool first_ = true;
  bool commaBefore_ = false;

  // Two quotes in a row stand for one and do not end the text. Without a closing quote the text
  // ends with its record.
  void readQuoted(char quote, std::string& text) {
    ++pos_;
    while (pos_ < rec_.size()) {
      const char c = rec_[pos_++];
      if (c == quote) {
        if (pos_ < rec_.size() && rec_[pos_] == quote) {
          text.push_back(quote);
          ++pos_;
          continue;
        }
        return;
      }
      text.push_back(c);
    }
  }
};

// Splits "r*value" into its repeat count and value; false when the text
// has no repeat count.
bool splitRepeat(const std::string& text, long long& count, std::string& value) {
  const std::size_t star = text.find('*');
  // A leading asterisk has no count before it, so the text is then an ordinary value. So is one
  // where something other than digits stands before the asterisk, as in "a*b".
  if (star == std::string::npos || star == 0) return false;
  long long r = 0;
  for (std::size_t i = 0; i < star; ++i) {
    if (!isDigit(text[i])) return false;
    // Holding the count at this limit after each digit keeps the arithmetic in range for long
    // digit strings. A larger count makes no difference to a list with fewer elements.
    r = std::min<long long>(r * 10 + (text[i] - '0'), 1000000000);
  }
  if (r < 1) return false;
  count = r;
  value = text.substr(star + 1);
  return true;
}

// A quoted value suits only a text item; for numbers and logicals it is a syntax error even if its
// content would convert. A text item takes its characters either way. On an error the item is left
// as it was.
int storeListValue(const RioIn& item, std::size_t el, const std::string& text, bool quoted) {
  using K = RioIn::Kind;
  switch (item.kind()) {
    case K::Int32:
    case K::Int64: {
      std::int64_t lo = 0;
      std::int64_t hi = 0;
      intRange(item.kind(), lo, hi);
      std::int64_t v = 0;
      if (quoted || !parseInteger(text, lo, hi, v)) return kIoListSyntaxError;
      item.setInt(el, v);
      return 0;
    }
    case K::Float:
    case K::Double: {
      double v = 0;
      if (quoted || !parseReal(text, 0, 0, item.kind() == K::Float, v)) return kIoListSyntaxError;
      item.setReal(el, v);
      return 0;
    }
    case K::Logical: {
      std::string_view t = text;
      if (!t.empty() && t[0] == '.') t.remove_prefix(1);
      if (quoted || t.empty() || (ftUpperChar(t[0]) != 'T' && ftUpperChar(t[0]) != 'F')) return kIoListSyntaxError;
      item.setLogical(ftUpperChar(t[0]) == 'T');
      return 0;
    }
    case K::Text:
      ftAssign(item.textField(), text);
      return 0;
  }
  return 0;
}

}  // namespace

// ---- Entry points -----------------------------------------------------------

std::string rioEditInt(std::int64_t value, int w, int m) { return formatInt(value, w, m, Modes{}); }

std::string rioEditFixed(double value, int w, int d, int scale) {
  Modes modes;
  modes.scale = scale;
  return formatFixed(value, w, d, scale, modes);
}

std::string rioEditExp(double value, int w, int d, int e, int scale) {
  Modes modes;
  modes.scale = scale;
  return formatExp(value, w, d, e, scale, 'E', modes);
}

std::string rioEditLogical(bool value, int w) { return formatLogical(value, w); }

// Differs from the float version below only in the precision used to choose between the two forms;
// the digits come from the same conversion.
std::string rioEditGeneral(double value, int w, int d, int e, int scale) {
  Modes modes;
  modes.scale = scale;
  return formatGeneral(value, false, w, d, e, modes);
}

std::string rioEditGeneral(float value, int w, int d, int e, int scale) {
  Modes modes;
  modes.scale = scale;
  return formatGeneral(value, true, w, d, e, modes);
}


// A format that does not parse leaves no records at all. When the run itself fails, for instance
// on a type mismatch, the records built so far are still delivered, with the unfinished one last.
void rioFormat(std::string_view format, std::span<const RioOut> items, std::vector<std::string>& records,
               int& status) {
  records.clear();
  FmtNode top;
  if (!FormatParser(format).parse(top)) {
    status = kIoFormatSyntaxError;
    return;
  }
  OutputEngine en(items, records);
  status = runFormat(top, en);
  en.finish();
}

void rioWriteInternal(FText field, std::string_view format, std::span<const RioOut> items, int& status) {
  std::vector<std::string> records;
  rioFormat(format, items, records, status);
  const std::string_view first = records.empty() ? std::string_view() : std::string_view(records.front());
  // The field is set before the status is looked at, so it gets what was formatted up to an error,
  // or nothing but blanks when the format was invalid.
  ftAssign(field, first);
  if (status != 0) return;
  // A slash at the end of the format also counts, since it starts a second record even if that
  // stays empty.
  if (records.size() > 1 || first.size() > field.size()) status = kIoOutputOverflowsRecord;
}

void rioWriteInternal(FText field, std::string_view format, RioOutList items, int& status) {
  rioWriteInternal(field, format, std::span<const RioOut>(items.begin(), items.size()), status);
}

void rioFormatInput(std::string_view format, std::span<const RioIn> items, const RioRecordSource& next,
                    bool commaEndsField, int& status) {
  FmtNode top;
  // The format is checked before the first record is asked for, so an invalid one consumes no
  // input.
  if (!FormatParser(format).parse(top)) {
    status = kIoFormatSyntaxError;
    return;
  }
  InputEngine en(items, next, commaEndsField);
  status = en.newRecord();
  if (status != 0) return;
  status = runFormat(top, en);
}

// Stores values from the reader into the elements in order. A repeat count covers elements, not
// items, so "3*0" can fill the end of one array and the start of the next. Whatever is left of a
// count when the list is full is dropped.
void rioListInput(std::span<const RioIn> items, const RioRecordSource& next, int& status) {
  ListReader reader(next);
  ItemCursor<RioIn> cur(items);
  status = 0;
  if (!cur.more()) {
    status = reader.skipRecord();
    return;
  }
  long long repeatLeft = 0;
  bool repeatNull = false;
  bool repeatQuoted = false;
  std::string repeatValue;
  while (cur.more()) {
    const RioIn& item = cur.item();
    const std::size_t el = cur.element();
    if (repeatLeft > 0) {
      --repeatLeft;
      // A repeated null still uses up its elements but leaves their values alone: "2*" skips two.
      if (!repeatNull) {
        status = storeListValue(item, el, repeatValue, repeatQuoted);
        if (status != 0) return;
      }
      cur.advance();
      continue;
    }
    ListReader::Got got = ListReader::Got::Null;
    std::string text;
    bool quoted = false;
    status = reader.nextValue(got, text, quoted);
    if (status != 0) return;
    // The status stays 0: a slash is a regular end, and the items not reached, with what is left
    // of an array, keep their values.
    if (got == ListReader::Got::Slash) return;
    if (got == ListReader::Got::Value && !quoted) {
      long long count = 0;
      std::string value;
      // The count and value are only noted here. The loop then continues without advancing, and
      // the branch above stores the value once for each element it covers.
      if (splitRepeat(text, count, value)) {
        repeatLeft = count;
        // Taken before the quotes are removed, so that 2*'' stores two empty texts while 2* leaves
        // two items unchanged.
        repeatNull = value.empty();
        repeatQuoted = false;
        if (!value.empty() && (value[0] == '\'' || value[0] == '"') && value.size() >= 2 &&
            value.back() == value[0]) {
          value = value.substr(1, value.size() - 2);
          repeatQuoted = true;
        }
        repeatValue = value;
        continue;
      }
    }
    if (got == ListReader::Got::Value) {
      status = storeListValue(item, el, text, quoted);
      if (status != 0) return;
    }
    cur.advance();
  }
}

// The text serves as a source with a single record: the first request delivers it and a second one
// reports end of file. Commas do not end fields here, so numeric fields follow their columns
// strictly.
void rioReadInternal(std::string_view text, std::string_view format, std::span<const RioIn> items, int& status) {
  bool given = false;
  RioRecordSource next = [&](std::string& record, int& st) {
    if (given) {
      st = kIoEndOfFile;
      return;
    }
    given = true;
    record.assign(text);
    st = 0;
  };
  rioFormatInput(format, items, next, false, status);
}

void rioReadInternal(std::string_view text, std::string_view format, RioInList items, int& status) {
  rioReadInternal(text, format, std::span<const RioIn>(items.begin(), items.size()), status);
}

// The list cannot go on to another record, so a text with too few values gives end of file. The
// items it did cover have been stored by then.
void rioReadListInternal(std::string_view text, std::span<const RioIn> items, int& status) {
  bool given = false;
  RioRecordSource next = [&](std::string& record, int& st) {
    if (given) {
      st = kIoEndOfFile;
      return;
    }
    given = true;
    record.assign(text);
    st = 0;
  };
  rioListInput(items, next, status);
}

void rioReadListInternal(std::string_view text, RioInList items, int& status) {
  rioReadListInternal(text, std::span<const RioIn>(items.begin(), items.size()), status);
}

// ---- Unformatted items ------------------------------------------------------

namespace {

// The bytes are taken by shifting and not by copying memory, so the file gets the low byte first
// on a host of any byte order: 258 as a 4-byte integer gives 02 01 00 00. T must be 4 or 8 bytes
// wide, or bit_cast does not compile.
template <class T>
void appendLittle(std::vector<std::byte>& out, T value) {
  using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  U bits = std::bit_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<std::byte>(bits & 0xFF));
    bits >>= 8;
  }
}

// The inverse of appendLittle. It starts at the last byte, the highest one, and shifts it up as
// the lower ones follow. The caller makes sure that sizeof(T) bytes are there.
template <class T>
T takeLittle(const std::byte* p) {
  using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  U bits = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) bits = (bits << 8) | static_cast<U>(p[i]);
  return std::bit_cast<T>(bits);
}

// Gives the size in the record, not in memory: a logical takes 4 bytes there whatever the size of
// bool. The length of a text comes from the item, and the caller handles it.
std::size_t elementSize(RioIn::Kind kind) {
  switch (kind) {
    case RioIn::Kind::Int64:
    case RioIn::Kind::Double: return 8;
    default: return 4;
  }
}

}  // namespace

// The result has no lengths, type marks or padding between items, so a reader has to ask for the
// same sizes in the same order.
void rioPackItems(std::span<const RioOut> items, std::vector<std::byte>& bytes) {
  bytes.clear();
  using K = RioOut::Kind;
  for (const RioOut& item : items) {
    for (std::size_t i = 0; i < item.count(); ++i) {
      switch (item.kind()) {
        case K::Int32: appendLittle(bytes, static_cast<std::int32_t>(item.intAt(i))); break;
        case K::Int64: appendLittle(bytes, item.intAt(i)); break;
        // realAt widened the float exactly, so the cast gives back the original value and it takes
        // four bytes.
        case K::Float: appendLittle(bytes, static_cast<float>(item.realAt(i))); break;
        case K::Double: appendLittle(bytes, item.realAt(i)); break;
        case K::Logical: appendLittle(bytes, static_cast<std::int32_t>(item.logical() ? 1 : 0)); break;
        case K::Text:
          for (char c : item.text()) bytes.push_back(static_cast<std::byte>(c));
          break;
      }
    }
  }
}

void rioUnpackItems(std::span<const std::byte> bytes, std::span<const RioIn> items, int& status) {
  status = 0;
  std::size_t at = 0;
  using K = RioIn::Kind;
  for (const RioIn& item : items) {
    for (std::size_t i = 0; i < item.count(); ++i) {
      const std::size_t size = item.kind() == K::Text ? item.textLength() : elementSize(item.kind());
      // The check is made for each element before it is stored, so those before the shortfall keep
      // what they got. `at` does not pass the end of the bytes, so the subtraction cannot wrap.
      // Bytes left over after the last item are ignored.
      if (bytes.size() - at < size) {
        status = kIoInputNeedsTooMuchData;
        return;
      }
      const std::byte* p = bytes.data() + at;
      switch (item.kind()) {
        case K::Int32: item.setInt(i, takeLittle<std::int32_t>(p)); break;
        case K::Int64: item.setInt(i, takeLittle<std::int64_t>(p)); break;
        case K::Float: item.setReal(i, static_cast<double>(takeLittle<float>(p))); break;
        case K::Double: item.setReal(i, takeLittle<double>(p)); break;
        // Any bit set in the 4-byte word counts as true, not just the 1 that rioPackItems writes.
        case K::Logical: item.setLogical(takeLittle<std::int32_t>(p) != 0); break;
        case K::Text: {
          const FText field = item.textField();
          std::memcpy(field.data(), p, size);
          break;
        }
      }
      at += size;
    }
  }
}

}  // namespace liskavor
