// Number fields and cards of the sequential interface files, against
// fields written and read by gfortran (card_reference.f90 and its output
// card_reference.txt beside this test).
#include "interface_file/rifcard.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <string>

namespace liskavor {
namespace {

TEST(RifCard, NumberFieldsAgreeWithGfortran) {
  std::ifstream reference(std::string(LISKAVOR_TEST_DATA_DIR) + "/card_reference.txt");
  ASSERT_TRUE(reference.is_open());
  int written = 0;
  int read = 0;
  for (std::string line; std::getline(reference, line);) {
    const std::size_t a = line.find('|');
    const std::size_t b = line.find('|', a + 1);
    const std::string kind = line.substr(0, a);
    const int width = kind.substr(1) == "24" ? 24 : 16;
    if (kind[0] == 'W') {
      const double value = std::strtod(line.substr(a + 1, b - a - 1).c_str(), nullptr);
      const std::string field = line.substr(b + 1, line.size() - b - 2);
      EXPECT_EQ(rifFormatNumber(value, width), field) << value;
      ++written;
    } else {
      const std::string field = line.substr(a + 1, b - a - 1);
      const double expected = std::strtod(line.substr(b + 1).c_str(), nullptr);
      double value = -1;
      ASSERT_TRUE(rifParseNumber(field, width, value)) << "[" << field << "]";
      EXPECT_DOUBLE_EQ(value, expected) << "[" << field << "]";
      ++read;
    }
  }
  EXPECT_EQ(written, 24);
  EXPECT_EQ(read, 16);
}

TEST(RifCard, FieldsThatHoldNoNumberAreRefused) {
  for (const char* field : {"     abc        ", "  1.0E+01x      ", "  --1           "}) {
    double value = 0;
    EXPECT_FALSE(rifParseNumber(field, 16, value)) << field;
  }
}

TEST(RifCard, CardsOfBothWidths) {
  const std::array<double, 4> v{2.5, -1.0, 0.0, 9.0};
  EXPECT_EQ(rifFormatCard("W1MOTION", v, 16),
            "W1MOTION  2.50000000E+00 -1.00000000E+00  0.00000000E+00  9.00000000E+00");
  EXPECT_EQ(rifFormatCard("IEND", std::span(v).first(1), 24), "IEND      2.5000000000000000E+00");
  EXPECT_EQ(rifFormatFixed(2.0), "            2.00");
  std::string name;
  std::array<double, 4> back{};
  ASSERT_TRUE(rifParseCard(rifFormatCard("W1MOTION", v, 24), 24, name, back));
  EXPECT_EQ(name, "W1MOTION");
  EXPECT_EQ(back, v);
  // A short card reads as padded with blanks: the missing fields are 0.
  ASSERT_TRUE(rifParseCard("TEXT            25", 16, name, back));
  EXPECT_EQ(name, "TEXT    ");
  EXPECT_DOUBLE_EQ(back[0], 25e-8);
  EXPECT_EQ(back[1], 0.0);
}

TEST(RifCard, SinglePrecisionOfValuesRead) {
  struct Case {
    double value;
    int status;
    float stored;
  } cases[] = {
      {2.5, 0, 2.5f},
      {1e39, kRifSingleOverflow, FLT_MAX},
      // The largest float as eight decimals give it, above it as a double:
      // as a float, it is the largest.
      {3.40282347e38, 0, FLT_MAX},
      {-3.40282347e38, 0, -FLT_MAX},
      {0x1.ffffffp+127, kRifSingleOverflow, FLT_MAX},
      {-1e39, kRifSingleOverflow, -FLT_MAX},
      {1e-50, kRifSingleUnderflow, 0.0f},
      {-1e-50, kRifSingleUnderflow, 0.0f},
      {1e-40, 0, 1e-40f},  // subnormal, still representable
      {0.0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    float out = -7;
    EXPECT_EQ(rifToSingle(c.value, out), c.status) << c.value;
    EXPECT_EQ(out, c.stored) << c.value;
  }
}

}  // namespace
}  // namespace liskavor
