// Descriptions of general responses and the component names they use.
#include "app/import/rsgrnm.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/tests/session_fixture.h"

namespace liskavor {
namespace {

class RsgrnmTest : public SessionTest {};

// A component number past the names known for its type gives a generic word and a warning: for
// type 4, component 33 yields SIGP3 but 34 yields Stress. Types 0 and 8 yield the general text
// without a warning, although their component is 1.
TEST_F(RsgrnmTest, DescriptionOfEveryResultType) {
  struct Case {
    int type, component, node, point;
    const char* text;
    bool warned;
  };
  // Rows with point 0 are those whose text names a node alone, so the point number does not show
  // in the result.
  for (const Case& c : {Case{4, 1, 12, 3, "SIGXX_Element_12_StrPt_3", false},
                        Case{1, 4, 7, 0, "Dis_RX_Node_7", false},
                        Case{2, 1, 8, 0, "Vel_X_Node_8", false},
                        Case{3, 6, 9, 0, "Acc_RZ_Node_9", false},
                        Case{4, 33, 1, 2, "SIGP3_Element_1_StrPt_2", false},
                        Case{5, 26, 5, 4, "HOOP_Element_5_StrPt_4", false},
                        Case{6, 19, 21, 2, "NXXE_Element_21_Section_2", false},
                        Case{7, 3, 40, 0, "FZ_Node_40", false},
                        Case{1, 7, 11, 0, "Disp_Node_11", true},
                        Case{4, 34, 1, 2, "Stress_Element_1_StrPt_2", true},
                        Case{5, 0, 1, 2, "Strain_Element_1_StrPt_2", true},
                        Case{6, 20, 3, 1, "Force_Element_3_Section_1", true},
                        Case{7, 7, 4, 0, "Force_Node_4", true},
                        Case{0, 1, 1, 1, "General response variable", false},
                        Case{8, 1, 1, 1, "General response variable", false}}) {
    SCOPED_TRACE(c.text);
    std::array<char, 72> text{};
    RSGRNM(c.type, c.component, c.node, c.point, text);
    EXPECT_EQ(std::string(ftTrimmed(std::string_view(text.data(), text.size()))), c.text);
    // Each call must return just the text issued since the last one; otherwise the type 0 row,
    // which follows five warned rows, would still find their warning.
    const std::string shown = messages();
    EXPECT_EQ(shown.find("TYPDEC::CMPNAM WARNING: Comp.") != std::string::npos, c.warned) << shown;
  }
}

TEST_F(RsgrnmTest, DummyComponentNameAndUnknownType) {
  std::array<FixedText<8>, 1> names{};
  const std::array<int, 1> seven{7};
  int status = 0;
  // Component 7 is one past the last named component of type 1. The status reports this, yet a
  // usable name is still stored.
  CMPNAM(1, 1, seven, names, status);
  EXPECT_EQ(status, kCmpOutOfRange);
  EXPECT_EQ(names[0].str(), "COMP7");
  const std::string shown = messages();
  EXPECT_NE(shown.find("Dummy component name generated:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("COMP7"), std::string::npos) << shown;
  CMPNAM(9, 1, seven, names, status);
  EXPECT_EQ(status, kCmpUnknownType);
  EXPECT_NE(messages().find("REPORTED BY ROUTINE \"CMPNAM\"."), std::string::npos);
}

TEST_F(RsgrnmTest, AppendedNumbers) {
  struct Case {
    const char* text;
    // The width is the whole field length, and blanks is the gap before the number; a negative gap
    // counts as none.
    int width, blanks, number;
    const char* result;
  };
  // Digits that do not fit are cut from the right: ABCDEFG in 8 places has room for one, so 123
  // leaves 1.
  for (const Case& c : {Case{"GRES", 8, 0, 12, "GRES12"}, Case{"Point", 10, 1, 7, "Point 7"},
                        Case{"Point", 10, -3, 7, "Point7"}, Case{"ABCDEFGH", 8, 0, 1, "ABCDEFGH"},
                        Case{"ABCDEFG", 8, 0, 123, "ABCDEFG1"}}) {
    std::string field(c.text);
    field.resize(std::size_t(c.width), ' ');
    // The view covers the string's own storage, so the padded field is changed in place.
    APPNUM(FText(field.data(), field.size()), c.blanks, c.number);
    EXPECT_EQ(std::string(ftTrimmed(field)), c.result) << c.text;
  }
}

}  // namespace
}  // namespace liskavor
