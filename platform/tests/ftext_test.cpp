/*
 * Checks fixed-length text, where a short value is filled with blanks and a long one is cut, first
 * through the free functions on a raw buffer and then through FixedText, which keeps its length
 * across assignments.
 */
#include "platform/ftext.h"

#include <gtest/gtest.h>

namespace liskavor {
namespace {

TEST(FixedText, AssignPadsOrCutsToTheField) {
  struct Case {
    std::string_view source;
    std::string_view field;
    bool intact;
  } cases[] = {
      {"AB", "AB    ", true},
      {"ABCDEF", "ABCDEF", true},
      {"ABCDEFG", "ABCDEF", false},
      {"ABCDEF   ", "ABCDEF", true},  // only blanks cut
      {"", "      ", true},
  };
  for (const Case& c : cases) {
    // Left unset on purpose of the check: the blanks found after the text must come from ftAssign
    // itself.
    char buf[6];
    EXPECT_EQ(ftAssign(FText(buf, 6), c.source), c.intact) << c.source;
    EXPECT_EQ(std::string_view(buf, 6), c.field) << c.source;
    // The same field as a text of its own.
    EXPECT_EQ(ftPadded(c.source, 6), c.field) << c.source;
  }
  EXPECT_EQ(ftPadded("AB", 0), "");
}

TEST(FixedText, ComparisonIgnoresTrailingBlanksOnly) {
  EXPECT_TRUE(ftEqual("ABC", "ABC   "));
  EXPECT_FALSE(ftEqual(" ABC", "ABC"));
  EXPECT_EQ(ftCompare("AB", "AB  "), 0);
  EXPECT_LT(ftCompare("AB", "AB!"), 0);  // '!' sorts after the padding blank
  EXPECT_GT(ftCompare("ABC", "AB"), 0);
  EXPECT_TRUE(ftEqualNoCase("Surge  ", "SURGE"));
  EXPECT_FALSE(ftEqualNoCase("SURGEX", "SURGE"));
}

TEST(FixedText, FieldStartsBlankAndKeepsItsLength) {
  FixedText<8> name;
  EXPECT_TRUE(name.blank());
  name = "HEAVE-AMPLITUDE";
  EXPECT_EQ(name.view(), "HEAVE-AM");
  // The shorter text must also blank out "E-AM", left over from the value before.
  name = "ROLL";
  EXPECT_EQ(name.view(), "ROLL    ");
  EXPECT_EQ(name.str(), "ROLL");
  EXPECT_TRUE(name == "ROLL");
  // Changes the field in place through its span, so the next view sees the lower case.
  ftLower(name.span());
  EXPECT_EQ(name.trimmed(), "roll");
}

}  // namespace
}  // namespace liskavor
