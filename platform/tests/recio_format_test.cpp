// In-memory conversion: formats with several items, formatted input and
// list-directed input. Expected texts and values are what gfortran writes
// and reads for the same statements.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ftext.h"
#include "platform/recio.h"

namespace liskavor {
namespace {

using Records = std::vector<std::string>;

TEST(RioFormatOutput, ItemListsControlAndReversion) {
  const std::array<int, 5> ia = {1, 22, 333, 4444, 55555};
  const std::array<float, 4> ra = {1.5f, -2.25f, 1.0e5f, 0.001f};
  const std::span<const int> is(ia);
  const std::span<const float> rs(ra);
  struct Case {
    const char* fmt;
    std::vector<RioOut> items;
    Records expected;
  };
  const Case cases[] = {
      {"(1X,A,I5,1P,E12.4)", {"count", 12, 1234.5f}, {" count   12  1.2345E+03"}},
      // The scale factor stays in force and scales F output too.
      {"(1P,E10.3,F8.3)", {1.5f, 2.5f}, {" 1.500E+00  25.000"}},
      {"(3I4)", {is}, {"   1  22 333", "4444****"}},
      // Reversion to the last top-level group, a new record each time.
      {"(I3,(I4,1X,\"x\"))", {is}, {"  1  22 x", " 333 x", "4444 x", "**** x"}},
      // ... including the group's repeat count; literals after the last item
      // are written up to the next data descriptor.
      {"(I3,2(I4,\"y\"),\"z\")", {is}, {"  1  22y 333yz", "4444y****yz"}},
      {"(A,2X,A4,A2,\"|\")", {"ab", "cd", "efgh"}, {"ab    cdef|"}},
      {"(A,T10,A,TL5,A,TR2,A)", {"abc", "def", "X", "Y"}, {"abc    X dYf"}},
      {"(2F6.1/2F6.1)", {rs}, {"   1.5  -2.2", "******   0.0"}},
      {"(4(F6.1,:,\",\"))", {rs}, {"   1.5,  -2.2,******,   0.0"}},
      {"(4(F6.1,\",\"))", {rs}, {"   1.5,  -2.2,******,   0.0,"}},
      {"(L3,L1)", {true, false}, {"  TF"}},
      {"(5HHello,1X,I2)", {7}, {"Hello  7"}},
      {"(G10.3,G6.2,G5.1)", {42, "abcdefg", true}, {"        42abcdef    T"}},
      {"(-1PE12.4,2PE12.4)", {123.456f, 123.456f}, {"  0.0123E+04  12.346E+01"}},
      {"(SP,I4,SS,I4,F6.1)", {5, 5, 1.0f}, {"  +5   5   1.0"}},
      {"('it''s',I2)", {1}, {"it's 1"}},
      // A trailing X moves the position but writes nothing.
      {"(2(I2,1X),/,\"next\")", {1, 2}, {" 1  2", "next"}},
      {"(I2,//,I2)", {1, 2}, {" 1", "", " 2"}},
      {"( 1p e 12 . 4 )", {1234.5}, {"  1.2345E+03"}},
      // Least widths.
      {"(F0.3,\"|\",F0.3,\"|\",F0.3,\"|\",F0.0,\"|\",I0,\"|\",I0,\"|\",F0.2)",
       {0.1f, -0.5f, 123.456f, 2.5f, 0, -17, 0.001f},
       {".100|-.500|123.456|2.|0|-17|.00"}},
      {"(F10.3,F8.3,F5.3)", {1.0e30f, -0.0004f, -0.0004f}, {"**********  -0.000-.000"}},
      {"(\"no items\",I3,\"never\")", {}, {"no items"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records;
    int status = -99;
    rioFormat(c.fmt, c.items, records, status);
    EXPECT_EQ(status, 0) << c.fmt;
    EXPECT_EQ(records, c.expected) << c.fmt;
  }
}

TEST(RioFormatOutput, ErrorsAreReported) {
  struct Case {
    const char* fmt;
    std::vector<RioOut> items;
    int status;
  };
  const Case cases[] = {
      {"F7.3", {1.0f}, kIoFormatSyntaxError},
      {"(F7)", {1.0f}, kIoFormatSyntaxError},
      {"(I5", {1}, kIoFormatSyntaxError},
      {"(Q5)", {1}, kIoFormatSyntaxError},
      {"(E0.3)", {1.0f}, kIoFormatSyntaxError},
      {"(T0,I2)", {1}, kIoFormatSyntaxError},
      {"(I5)", {1.0f}, kIoFormatTypeMismatch},
      {"(F7.3)", {1}, kIoFormatTypeMismatch},
      {"(A)", {2.0}, kIoFormatTypeMismatch},
      {"(L2)", {3}, kIoFormatTypeMismatch},
      // Items left but nothing in the format to take them.
      {"('x')", {1}, kIoInfiniteFormatLoop},
      {"(I2,('x'))", {1, 2}, kIoInfiniteFormatLoop},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records;
    int status = 0;
    rioFormat(c.fmt, c.items, records, status);
    EXPECT_EQ(status, c.status) << c.fmt;
  }
}

TEST(RioFormatOutput, InternalWriteFillsFieldAndReportsOverflow) {
  std::array<char, 8> field{};
  int status = -99;
  rioWriteInternal(field, "(F7.3)", {3.14159f}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string_view(field.data(), 8), "  3.142 ");

  rioWriteInternal(field, "(I5,I5)", {1, 2}, status);
  EXPECT_EQ(status, kIoOutputOverflowsRecord);
  EXPECT_EQ(std::string_view(field.data(), 8), "    1   ");

  rioWriteInternal(field, "(I2/I2)", {1, 2}, status);
  EXPECT_EQ(status, kIoOutputOverflowsRecord);
}

TEST(RioFormatInput, FieldsAsGfortranReadsThem) {
  struct Case {
    const char* text;
    const char* fmt;
    double expected;
  };
  // One real read with F/E/G editing.
  const Case reals[] = {
      {"  150", "(F10.2)", 1.5},          // implied decimals
      {"1.5", "(F10.2)", 1.5},            // a point overrides them
      {"1.5+2", "(F10.0)", 150.0},        // exponent without its letter
      {" 1.5d1 ", "(F7.0)", 15.0},
      {"-.5E-1", "(E10.3)", -0.05},
      {"1.5", "(1P,F10.0)", 0.15},        // the scale factor divides ...
      {"1.5E2", "(1P,F10.0)", 150.0},     // ... unless an exponent is given
      {"123456", "(F6.2)", 1234.56},
      {"", "(F10.0)", 0.0},               // a short record reads as blanks
      {"1 5", "(BZ,F3.0)", 105.0},
      {"1 5", "(F3.0)", 15.0},
      {"   12.5   ", "(G10.0)", 12.5},
  };
  for (const Case& c : reals) {
    double d = -1;
    float f = -1;
    int status = -99;
    rioReadInternal(c.text, c.fmt, {d}, status);
    EXPECT_EQ(status, 0) << c.text << " " << c.fmt;
    EXPECT_DOUBLE_EQ(d, c.expected) << c.text << " " << c.fmt;
    rioReadInternal(c.text, c.fmt, {f}, status);
    EXPECT_EQ(f, static_cast<float>(c.expected)) << c.text << " " << c.fmt;
  }

  struct IntCase {
    const char* text;
    const char* fmt;
    int status;
    int expected;
  };
  const IntCase ints[] = {
      {"  -12", "(I5)", 0, -12},
      {" 12 ", "(I4)", 0, 12},
      {"1 5", "(BZ,I3)", 0, 105},
      {"    ", "(I4)", 0, 0},
      {"1.5", "(I3)", kIoInputConversionError, -1},
      {"2147483648", "(I10)", kIoInputConversionError, -1},
      {"abc", "(F5.0)", kIoFormatTypeMismatch, -1},
  };
  for (const IntCase& c : ints) {
    int v = -1;
    int status = -99;
    rioReadInternal(c.text, c.fmt, {v}, status);
    EXPECT_EQ(status, c.status) << c.text << " " << c.fmt;
    if (c.status == 0) {
      EXPECT_EQ(v, c.expected) << c.text;
    }
  }
  float x = 0;
  int status = 0;
  rioReadInternal("abc", "(F5.0)", {x}, status);
  EXPECT_EQ(status, kIoInputConversionError);
  // No comma ending a field in a text in memory (only in records of files).
  rioReadInternal("1,5", "(F5.0)", {x}, status);
  EXPECT_EQ(status, kIoInputConversionError);
}

TEST(RioFormatInput, TextsLogicalsAndRecords) {
  FixedText<3> s3;
  FixedText<4> s4;
  int status = -99;
  rioReadInternal("abcde", "(A5)", {s3}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s3.view(), "cde");  // the rightmost characters of a wider field
  rioReadInternal("abcde", "(A2)", {s4}, status);
  EXPECT_EQ(s4.view(), "ab  ");
  rioReadInternal("xyz", "(A)", {s4}, status);
  EXPECT_EQ(s4.view(), "xyz ");

  bool t = false;
  bool f = true;
  rioReadInternal("  .TRUE. f", "(L8,L2)", {t, f}, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);

  // A second record wanted from a single text is the end of the data.
  int a = 0;
  int b = 0;
  rioReadInternal("  1", "(I3/I3)", {a, b}, status);
  EXPECT_EQ(status, kIoEndOfFile);
  EXPECT_EQ(a, 1);
}

TEST(RioListInput, WamitLineAndSeparators) {
  float period = 0;
  int i = 0;
  int j = 0;
  float amp = 0;
  float phase = 0;
  int status = -99;
  rioReadListInternal("  1.256637E+02     1     1  1.234681E+04  8.817627E-01", {period, i, j, amp, phase},
                      status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(period, 125.6637f);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(amp, 12346.81f);
  EXPECT_EQ(phase, 0.8817627f);

  // Commas, D exponents, null values, repeat counts, a slash, texts.
  struct Case {
    const char* text;
    std::array<double, 4> expected;  // -1 where the item keeps its value
  };
  const Case cases[] = {
      {"1.5D2 -2.5e-1 +3 .5", {150.0, -0.25, 3.0, 0.5}},
      {",3.0 ,, 4.0", {-1, 3.0, -1, 4.0}},
      {"2*1.5 2* 9", {1.5, 1.5, -1, -1}},
      {"1.0 / 7.0", {1.0, -1, -1, -1}},
      {"1,2,3,4,5", {1, 2, 3, 4}},
      {"1.0-3\t2 3 4", {0.001, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::array<double, 4> v = {-1, -1, -1, -1};
    rioReadListInternal(c.text, {std::span<double>(v)}, status);
    EXPECT_EQ(status, 0) << c.text;
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(v[k], c.expected[k]) << c.text << " item " << k;
  }

  FixedText<6> s;
  int n = 0;
  rioReadListInternal("abc, 'x y' 3", {s, s, n}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.view(), "x y   ");
  EXPECT_EQ(n, 3);
}

TEST(RioListInput, BadValuesAndEnd) {
  int n = 0;
  float x = 0;
  int status = 0;
  rioReadListInternal("1.5", {n}, status);
  EXPECT_EQ(status, kIoListSyntaxError);
  rioReadListInternal("abc", {x}, status);
  EXPECT_EQ(status, kIoListSyntaxError);
  rioReadListInternal("99999999999", {n}, status);
  EXPECT_EQ(status, kIoListSyntaxError);
  // Fewer values than items in the only record: the end of the data.
  int a = 0;
  int b = -1;
  rioReadListInternal("  7  ", {a, b}, status);
  EXPECT_EQ(status, kIoEndOfFile);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -1);
}

}  // namespace
}  // namespace liskavor
