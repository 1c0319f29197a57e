// Fixed-length text operations, keyword matching, number texts and values
// written into fixed-length texts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/lexlib.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

class LexlibNumber : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }
};

TEST(LexlibFixed, TrimmedLengthAndFirstNonBlank) {
  const std::string padding("  \0 \0", 5);
  EXPECT_EQ(LXLENT(padding), 0);
  EXPECT_EQ(LXFNBK(padding), 6);
  const std::string text(" \0AB C\0 ", 8);
  EXPECT_EQ(LXLENT(text), 6);
  EXPECT_EQ(LXFNBK(text), 3);
  EXPECT_EQ(LXLENT(""), 0);
  EXPECT_EQ(LXFNBK(""), 1);
}

TEST(LexlibFixed, OperationsByKeyword) {
  struct Case {
    const char* before;
    const char* operation;
    const char* after;
  } cases[] = {
      {"Mixed 1a", "Upper", "MIXED 1A"},
      {"Mixed 1A", "lower", "mixed 1a"},
      {"GRAPH TITLE ", "Initial", "Graph Title "},
      {"FIRST-ORDER", "Initial", "First-order"},
      {"Graph TITLE", "Initial", "Graph TITLE"},  // a lower-case letter: left alone
      {"  ab c  ", "Left", "ab c    "},
      {"ab c    ", "Right", "    ab c"},
      {" ab c", "Right", " ab c"},  // already ends at the last position
      {"AB        ", "Center", "    AB    "},
      {"AB       ", "Center", "   AB    "},
      {"AB       ", "CenterL", "    AB   "},  // odd blanks lean right on request
      {"Wave Spectrum   ", "+H", "Wave-Spectrum   "},
      {" x-y-z ", "-H", " x y z "},
      {"a\tb\t  ", "-T", "a b   "},
      {"a-b/c d-/", "X:-/", "abc d    "},
      {"  ab  ", "L", "  ab  "},       // "L" alone names no operation
      {"  ab  ", "Zap", "  ab  "},
      {"      ", "Center", "      "},
  };
  for (const Case& c : cases) {
    std::string text(c.before);
    LXTOPR(FText(text.data(), text.size()), c.operation);
    EXPECT_EQ(text, c.after) << "'" << c.before << "' " << c.operation;
  }
}

TEST(LexlibFixed, KeywordMatching) {
  struct Case {
    const char* word;
    std::vector<std::string_view> keywords;
    int answer;
  } cases[] = {
      {"SURGE", {"SURGE", "SWAY"}, 1},
      {"S", {"SURGE", "SWAY"}, -2},
      {"sw   ", {"SURGE", "SWAY"}, 2},
      {"X", {"SURGE", "SWAY"}, 0},
      {"SURGEX", {"SURGE", "SWAY"}, 1},  // a longer word matches its beginning
      {"EXCITATIONFORCE-1", {"EXCITATIONFORCE-1", "EXCITATIONFORCE-2"}, 1},
      {"M-1", {"MOTION-1", "MOTION-2"}, 1},
      {"M-", {"MOTION-1", "MOTION-2"}, 0},
      {"first", {"First Order", "Second Order"}, 1},
      {"F-O", {"First Order"}, 0},  // a blank ends the search for a hyphen
      {"   ", {"SURGE", "    "}, 2},
      {"", {"SURGE"}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LXKWMT(c.word, c.keywords, static_cast<int>(c.keywords.size())), c.answer) << c.word;
  const std::vector<std::string_view> two{"SURGE", "SWAY"};
  EXPECT_EQ(LXKWMT("SW", two, 0), 0);
  EXPECT_EQ(LXKWMT("SW", two, 9), 2);  // the count never reaches past the list
}

TEST(LexlibFixed, VersionRecordIsCutOrPadded) {
  FixedText<20> name;
  char subtitle[10];
  FixedText<20> version;
  FixedText<20> implupd;
  FixedText<100> remark;
  FixedText<20> date;
  VERSION_17(name.span(), FText(subtitle, 10), version.span(), implupd.span(), remark.span(), date.span());
  EXPECT_EQ(name.view(), "LEXLIB              ");
  EXPECT_EQ(std::string_view(subtitle, 10), "Text handl");
  EXPECT_EQ(version, "D2.5-02");
  EXPECT_TRUE(implupd.blank());
  EXPECT_TRUE(remark.blank());
  EXPECT_EQ(date, "15-FEB-2011 14:14");
}

TEST_F(LexlibNumber, ReadingNumbers) {
  struct Case {
    const char* text;
    bool isDouble;
    double value;
  } cases[] = {
      {"1.5D3", true, 1500.0}, {"-.5", true, -0.5},   {"+2e-3", true, 0.002}, {"7 \t", true, 7.0},
      {" 1", false, 0},        {"1.5x", false, 0},    {"1.5e", false, 0},     {"", false, 0},
      {" \t", false, 0},       {"+", false, 0},       {".", false, 0},        {"1e400", false, 0},
      {"-1e400", false, 0},    {"0x10", false, 0},    {"inf", false, 0},      {"-inf", false, 0},
      {"nan", false, 0},
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(LxTextToDouble(c.text, value), c.isDouble) << c.text;
    if (c.isDouble) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  double unused = 0;
  EXPECT_FALSE(LxTextToDouble(nullptr, unused));

  struct IntCase {
    const char* text;
    bool isInt;
    int value;
  } ints[] = {
      {"2.0", true, 2},           {"1e3", true, 1000},         {"-2147483646", true, -2147483646},
      {"2147483647", false, 0},   {"-2147483647", false, 0},   {"1.5", false, 0},
      {"x", false, 0},
  };
  for (const IntCase& c : ints) {
    int value = -99;
    EXPECT_EQ(LxTextToInt(c.text, value), c.isInt) << c.text;
    EXPECT_EQ(value, c.isInt ? c.value : -99) << c.text;  // stored only when read
  }

  float f = -99;
  EXPECT_FALSE(LxTextToFloat("3.4028235e38", f));
  EXPECT_EQ(f, -99);
  EXPECT_TRUE(LxTextToFloat("-3.4e38", f));
  EXPECT_EQ(f, -3.4e38f);
  EXPECT_TRUE(LxTextToFloat("0.1", f));
  EXPECT_EQ(f, 0.1f);
}

TEST_F(LexlibNumber, TidyNumberTexts) {
  struct Case {
    const char* text;
    const char* tidy;
  } cases[] = {
      {"100", "100.0"},       {"1.500", "1.5"},       {"2.5e+000", "2.5"},   {"1e+020", "1.0e+020"},
      {"0.000", "0.0"},       {"-0", "-0.0"},         {"1.50E-05", "1.5E-05"}, {"120", "120.0"},
      {"0.33333333333333", "0.33333333333333"},       {"inf", "inf"},        {"-nan", "-nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(LxTidyNumber(c.text), c.tidy) << c.text;
  EXPECT_FALSE(LxTidyNumber(nullptr));
}

TEST_F(LexlibNumber, NumbersAsTexts) {
  EXPECT_EQ(LxIntToText(-42), "-42");
  // Default formats: 14 significant digits on IEEE arithmetic.
  EXPECT_EQ(LxDoubleToText(1.0 / 3.0), "0.33333333333333");
  EXPECT_EQ(LxDoubleToText(100.0), "100.0");
  EXPECT_EQ(LxDoubleToText(1e20), "1.0e+20");
  EXPECT_EQ(LxDoubleToText(-2.5e-7), "-2.5e-07");
  EXPECT_EQ(LxDoubleToText(0.0), "0.0");
  EXPECT_EQ(LxFloatToText(0.1f), "0.10000000149012");  // the float widened, then 14 digits
  LxSetFloatFormat(nullptr);
  LxSetDoubleFormat(nullptr);
  EXPECT_EQ(lexcom().floatFormat, "%.14g");
  EXPECT_EQ(lexcom().doubleFormat, "%.14g");

  // The precisions the user interface measures at start.
  LxSetFloatFormat("%.6g");
  EXPECT_EQ(LxFloatToText(0.1f), "0.1");
  EXPECT_EQ(LxFloatToText(123456789.0f), "1.23457e+08");
  // A format that would not convert exactly one double is not used.
  LxSetDoubleFormat("%s");
  EXPECT_EQ(LxDoubleToText(100.0), "100.0");
  LxSetDoubleFormat("%.3f %.3f");
  EXPECT_EQ(LxDoubleToText(1.0 / 3.0), "0.33333333333333");
  LxSetDoubleFormat("%.3f%%");  // a literal percent sign is no conversion
  EXPECT_EQ(LxDoubleToText(0.5), "0.500%");
}

TEST_F(LexlibNumber, ArraysOfNumberTexts) {
  const LxTextArray entries{"0.10", "1e-1", "x", std::nullopt, "0.100000001", "1D-1"};
  int flags[6] = {9, 9, 9, 9, 9, 9};
  // 0.100000001 is another double than 0.1, but the same float.
  EXPECT_EQ(LxArrayFloatEqual("0.1", entries, 6, flags), 4);
  EXPECT_EQ(std::vector<int>(flags, flags + 6), (std::vector<int>{1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(LxArrayDoubleEqual("0.1", entries, 6, flags), 3);
  EXPECT_EQ(std::vector<int>(flags, flags + 6), (std::vector<int>{1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(LxArrayDoubleEqual("zero", entries, 6, flags), 0);
  EXPECT_EQ(std::vector<int>(flags, flags + 6), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// Numbers read as the decimal digits written in them, with their count of
// decimals as if written out without an exponent.
TEST_F(LexlibNumber, DecimalDigitsOfNumberTexts) {
  struct Case {
    const char* text;
    bool read;
    bool negative;
    const char* digits;
    int decimals;
  } cases[] = {
      {"0.410", true, false, "410", 3},    {"4.10e-1", true, false, "410", 3},  {"1.5e3", true, false, "1500", 0},
      {"-0.0", true, true, "", 1},         {"+015", true, false, "15", 0},      {".5", true, false, "5", 1},
      {"5.", true, false, "5", 0},         {"1.5D-3 ", true, false, "15", 4},   {"1.0e+20", true, false,
       "100000000000000000000", 0},        {"0e400", true, false, "", 0},       {"1e-400", true, false, "1", 400},
      {" 1", false, false, "", 0},         {"1e", false, false, "", 0},         {"0x10", false, false, "", 0},
      {"-inf", false, false, "", 0},       {"1e400", false, false, "", 0},      {"ten", false, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LxDecimal n;
    ASSERT_EQ(LxTextToDecimal(c.text, n), c.read);
    if (!c.read) continue;
    EXPECT_EQ(n.negative, c.negative);
    EXPECT_EQ(n.digits, c.digits);
    EXPECT_EQ(n.decimals, c.decimals);
  }
  LxDecimal n;
  EXPECT_FALSE(LxTextToDecimal(nullptr, n));
}

bool roundedEqual(const char* a, const char* b) {
  LxDecimal x, y;
  return LxTextToDecimal(a, x) && LxTextToDecimal(b, y) && LxRoundedEqual(x, y);
}

// Two numbers equal at the fewer decimals of the two, rounded half away
// from zero on the digits as written, whatever binary floating point
// would make of them (0.125 is exact in binary and would round to even).
TEST_F(LexlibNumber, NumbersEqualAtTheFewerDecimals) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"0.41", "0.41013", true},    {"4.1888", "4.18879", true},   {"5.983986", "5.98399", true},
      {"0.41014", "0.41013", false}, {"0.4100", "0.40987", false}, {"0.410", "0.40987", true},
      {"5", "10.0", false},          {"18", "20.0", false},         {"10", "10.0", true},
      {"9.96", "10.0", true},        {"99.95", "100.0", true},      {"0.125", "0.13", true},
      {"0.125", "0.12", false},      {"-0.125", "-0.13", true},     {"-0.125", "-0.12", false},
      {"0.125", "-0.13", false},     {"0.04", "-0.0", true},        {"-0.05", "0.0", false},
      {"1e-3", "0.0012", true},      {"1.0e-03", "0.0012", false},  {"1.5e3", "1500.4", true},
      {"1.5e3", "1500.5", false},    {"015", "+15.0", true},        {"0.5", "1", true},
      {"0.4999", "1", false},        {"1d1", "10.04", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundedEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(roundedEqual(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
  EXPECT_FALSE(roundedEqual("X", "1"));
}

// Against whole numbers of millionths rounded by integer division: random
// values of up to six decimals, written plainly or with an exponent.
TEST_F(LexlibNumber, RoundingAgreesWithIntegerArithmetic) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<long long> millionths(-3000000, 3000000);
  std::uniform_int_distribution<int> places(0, 6);
  std::uniform_int_distribution<int> coin(0, 1);
  // VALUE millionths cut to PLACES decimals (its last digits dropped).
  auto text = [&](long long value, int decimals, bool exponent) {
    const long long unit = static_cast<long long>(std::pow(10, 6 - decimals));
    const long long cut = value / unit;
    const std::string digits = std::to_string(cut < 0 ? -cut : cut);
    if (exponent) return std::string(cut < 0 ? "-" : "") + digits + "e-" + std::to_string(decimals);
    const int zeros = std::max(0, decimals + 1 - static_cast<int>(digits.size()));
    const std::string padded = std::string(static_cast<std::size_t>(zeros), '0') + digits;
    const std::string whole = padded.substr(0, padded.size() - static_cast<std::size_t>(decimals));
    return std::string(cut < 0 ? "-" : "") + whole + (decimals > 0 ? "." + padded.substr(whole.size()) : "");
  };
  // Half away from zero, at D decimals, of X units of 10^-DX.
  auto rounded = [](long long x, int dx, int d) {
    const long long unit = static_cast<long long>(std::pow(10, dx - d));
    const long long q = (x < 0 ? -x : x) / unit, r = (x < 0 ? -x : x) % unit;
    const long long m = q + (2 * r >= unit ? 1 : 0);
    return x < 0 ? -m : m;
  };
  for (int k = 0; k < 5000; ++k) {
    const int da = places(rng), db = places(rng);
    const long long va = millionths(rng);
    // Half the pairs lie close together, where the rounding decides.
    const long long vb = coin(rng) == 0 ? millionths(rng) : va + millionths(rng) / 100000;
    const std::string a = text(va, da, coin(rng) == 1), b = text(vb, db, coin(rng) == 1);
    const long long ua = va / static_cast<long long>(std::pow(10, 6 - da));
    const long long ub = vb / static_cast<long long>(std::pow(10, 6 - db));
    const int d = std::min(da, db);
    const bool expected = rounded(ua, da, d) == rounded(ub, db, d);
    ASSERT_EQ(roundedEqual(a.c_str(), b.c_str()), expected) << a << " " << b;
  }
}

struct ValueCase {
  double value;
  const char* justification;
  const char* format;
  int digits;
  int textLength;
  int width;
  const char* text;  // the result text in full
  int length;
};

void expectValueText(const ValueCase& c, bool single) {
  std::string text(static_cast<std::size_t>(c.textLength), ' ');
  int length = -1;
  if (single)
    LXRTXT(static_cast<float>(c.value), c.justification, c.format, c.digits, FText(text.data(), text.size()),
           c.width, length);
  else
    LXDTXT(c.value, c.justification, c.format, c.digits, FText(text.data(), text.size()), c.width, length);
  EXPECT_EQ(text, c.text) << c.value << " " << c.format << " " << c.justification;
  EXPECT_EQ(length, c.length) << c.value << " " << c.format << " " << c.justification;
}

TEST_F(LexlibNumber, PrettyValues) {
  const ValueCase cases[] = {
      {123.456, "Left", "Pretty", 6, 12, 12, "123.456     ", 7},
      {0.001, "Left", "Pretty", 6, 12, 12, "1.0E-03     ", 7},
      {1.0, "Left", "Pretty", 6, 12, 12, "1.0         ", 3},
      {-2.5, "Right", "Pretty", 6, 12, 12, "        -2.5", 12},
      {1.0, "Center", "Pretty", 6, 9, 9, "   1.0   ", 9},
      {-0.001, "Left", "Pretty", 6, 12, 12, "-1.0E-03    ", 8},
      {1.5e10, "Left", "Pretty", 6, 12, 12, "1.5E+10     ", 7},
      {0.0, "Left", "Pretty", 0, 10, 10, "0.0       ", 3},
      {0.1, "Left", "Pretty", 3, 8, 8, "0.1     ", 3},
      // Rounded to three digits there is no digit after the point to keep.
      {99.96, "Left", "Pretty", 3, 8, 8, "100.    ", 4},
      {1234.6, "Left", "Pretty", 3, 10, 10, "1.235E+03 ", 9},  // above 10^3: exponent form
      {0.15, "Left", "Pretty", 0, 12, 12, "0.15        ", 4},  // 0 digits stand for 6
      // Six digits and the point do not fit six characters: the field as
      // written, asterisks.
      {123456.0, "Left", "Pretty", 6, 6, 6, "******", 6},
  };
  for (const ValueCase& c : cases) expectValueText(c, true);
  // The double routine's default is 11 digits.
  expectValueText({1.0 / 3.0, "Left", "Pretty", 0, 20, 20, "0.33333333333       ", 13}, false);
  expectValueText({1e-100, "Left", "Pretty", 4, 12, 12, "1.0-100     ", 7}, false);
}

TEST_F(LexlibNumber, EditFormatsAndFailures) {
  const ValueCase cases[] = {
      {3.14159, "Left", "(F7.3)", 0, 10, 10, "3.142     ", 5},
      {3.14159, "Right", "(F7.3)  ", 0, 10, 10, "     3.142", 10},
      {12346.0, "Left", "(1PE10.3)", 0, 12, 12, "1.235E+04   ", 9},
      {1.0, "Left", "(1PE10.3)", 0, 12, 12, "1.000E+00   ", 9},  // no tidying here
      // A field wider than the work field cannot be written.
      {1.0, "Left", "(F40.3)", 0, 12, 8, "********    ", 8},
      {1.0, "Left", "(Q7.3)", 0, 6, 4, "****  ", 4},
      // A format keyword outside the table writes nothing.
      {1.0, "Left", "Short", 0, 6, 6, "      ", 0},
      {1.0, "Right", "Short", 0, 6, 5, "      ", 5},
  };
  for (const ValueCase& c : cases) expectValueText(c, true);
  // The double routine's work field holds 30 characters.
  expectValueText({1.0, "Left", "(F28.3)", 0, 8, 8, "1.000   ", 5}, false);
}

// Edit formats against fields written by gfortran (the program and the case
// list are kept beside this test).
TEST_F(LexlibNumber, EditFormatsAgreeWithGfortran) {
  std::ifstream reference(std::string(LISKAVOR_TEST_DATA_DIR) + "/lexlib_edit_reference.txt");
  ASSERT_TRUE(reference.is_open());
  int checked = 0;
  for (std::string line; std::getline(reference, line);) {
    const std::size_t a = line.find('|');
    const std::size_t b = line.find('|', a + 1);
    const std::string format = line.substr(0, a);
    const double value = std::strtod(line.substr(a + 1, b - a - 1).c_str(), nullptr);
    const std::string field = line.substr(b + 1, line.size() - b - 2);
    const std::string number(ftStripped(field));
    std::string text(40, ' ');
    int length = 0;
    LXDTXT(value, "Left", format, 0, FText(text.data(), text.size()), 40, length);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), number) << format << " " << value;
    ++checked;
  }
  EXPECT_GT(checked, 700);
}

}  // namespace
}  // namespace liskavor
