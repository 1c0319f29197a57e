// DISPLAY of body matrices, of the sectional force diagram and of specific
// points. Drawn values are checked against the stored matrices and parts
// (hypot) and against the closed form of the period conversion.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/presentation/tests/display_fixture.h"
#include "app/rsmac.h"
#include "app/rstrc.h"

namespace liskavor {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Ascending order matters: the period test reads this list backwards, since the largest frequency
// gives the shortest period.
const std::vector<float> kMatFrq = {0.4f, 0.8f, 1.2f};

// Tests store matrices with addedMass() in the current directory and draw them with display(),
// which leaves the drawing open. Curves, axes and messages are read while it is open, and each
// test then closes it with end().
class DisplayMatrixTest : public DisplayWorkerTest {
 protected:
  // The added mass of QUALIFIER: element (i, j) at frequency f is
  // VALUE(i, j, f).
  template <typename Value>
  static void addedMass(const char* qualifier, Value value) {
    // Two text lines of 72 characters share this buffer, so it is blanked first to pad both. The
    // messages quote the first line as the name of the matrix, and the second becomes the title of
    // the Y axis.
    std::array<char, 144> lines{};
    lines.fill(' ');
    const std::string first = "added MASS matrix";
    const std::string second = "Added mass (t, tm, tm2)";
    std::copy(first.begin(), first.end(), lines.begin());
    // Offset 72 is where the second text line starts.
    std::copy(second.begin(), second.end(), lines.begin() + 72);
    std::array<float, 8> par{};
    int npar = 8, st = 0;
    RSMACG("PUT", qualifier, "ADDMASS", RkTexts{FText(lines), 72}, npar, par, st);
    ASSERT_EQ(st, 0);
    for (float f : kMatFrq) {
      std::vector<float> m;
      // The row index i runs fastest, so the matrix is stored column by column: element (3,5)
      // lands at index 4 * 6 + 2 = 26. With the loops swapped, the curve (3,5) would show the
      // values of (5,3).
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) m.push_back(value(i, j, f));
      RSMATP(qualifier, "ADDMASS", f, 6, 6, m, st);
      ASSERT_EQ(st, 0);
    }
  }
  // The value carries its own row and column, so a transposed or misplaced element shows at once:
  // (3,5) at 0.4 is 35 * 1.4 = 49. The factor 1 + f also keeps a curve from being constant, which
  // would bring in the fixed axis tested further down.
  static float element(int i, int j, float f) { return static_cast<float>(10 * i + j) * (1.0f + f); }

  // An element is coded as 10 * row + column, so 35 asks for (3,5).
  int display(std::vector<std::string> bodies, std::vector<int> elements) {
    begin();
    // A value no test expects, so a worker that left the status unset would fail the comparison.
    int status = -99;
    DISMAT(bodies, "ADDMASS", elements, status);
    return status;
  }
};

// The code 70 splits into row 7 and column 0, outside the 6 by 6 matrix. It is named in a message
// but does not count in the status, and the element after it is still drawn.
TEST_F(DisplayMatrixTest, ElementsAgainstFrequencyAndAnImpossibleElement) {
  addedMass("BODY1", element);
  EXPECT_EQ(display({"BODY1"}, {33, 70, 35}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "(3,3) BODY1");
  EXPECT_EQ(got[1].legend, "(3,5) BODY1");
  for (std::size_t k = 0; k < kMatFrq.size(); ++k) {
    EXPECT_FLOAT_EQ(got[0].x[k], kMatFrq[k]);
    EXPECT_FLOAT_EQ(got[0].y[k], 33.0f * (1.0f + kMatFrq[k]));
    EXPECT_FLOAT_EQ(got[1].y[k], 35.0f * (1.0f + kMatFrq[k]));
  }
  // The message quotes the stored name letter for letter, whereas the title shows the same name
  // with capitalised words.
  const std::string shown = messages();
  EXPECT_NE(shown.find("Cannot display added MASS matrix (7,0) for BODY1"), std::string::npos) << shown;
  EXPECT_EQ(title(5), "Added Mass Matrix");
  EXPECT_EQ(axis(0).title.trimmed(), "Angular Frequency (rad/s)");
  EXPECT_EQ(axis(1).title.trimmed(), "Added mass (t, tm, tm2)");
  EXPECT_EQ(legendTitle(), "Matrix Element");
  // The drawn values differ, so the worker leaves the scaling of the Y axis to the plot library.
  EXPECT_FALSE(axis(1).fixed);
  end();

  // Without a body selection the current body's matrices, unnamed.
  EXPECT_EQ(display({}, {33}), 0);
  ASSERT_EQ(curves().size(), 1u);
  EXPECT_EQ(curves()[0].legend, "(3,3)");
  end();
}

// When every drawn value is the same there is no range to scale by. The expected limits then run
// between 0 and twice the value in ten steps: 5 gives 0 to 10 by 1, and -2.5 gives -5 to 0 by 0.5.
// Twice 0 would leave the range empty, so 0 gets -1 to 1 by 0.25.
TEST_F(DisplayMatrixTest, EqualValuesGetAnAxisAroundThem) {
  struct Case {
    float value;
    float low, high, step;
  };
  for (const Case& c : {Case{5.0f, 0.0f, 10.0f, 1.0f}, Case{-2.5f, -5.0f, 0.0f, 0.5f},
                        Case{0.0f, -1.0f, 1.0f, 0.25f}}) {
    SCOPED_TRACE(c.value);
    // Each case writes the same qualifier and frequencies again, so it relies on the new records
    // replacing those of the case before.
    addedMass("BODY1", [&](int, int, float) { return c.value; });
    // Two elements are drawn to show that the values are compared over all curves and not within
    // one curve alone.
    EXPECT_EQ(display({"BODY1"}, {11, 26}), 0);
    const PnAxisOptions& y = axis(1);
    EXPECT_TRUE(y.fixed);
    EXPECT_FLOAT_EQ(y.min, c.low);
    EXPECT_FLOAT_EQ(y.max, c.high);
    EXPECT_FLOAT_EQ(y.step, c.step);
    end();
  }
}

// The constant 5 would otherwise bring the limits 0 to 10. The limits set beforehand win, even
// though the curve then lies outside them.
TEST_F(DisplayMatrixTest, LimitsTheUserFixedAreKept) {
  addedMass("BODY1", [](int, int, float) { return 5.0f; });
  begin();
  bool fixed = true;
  float low = -3.0f, high = 3.0f, step = 3.0f;
  // The limits go in after begin() has selected the graph and before the worker draws. The helper
  // display() leaves no room between the two, so its steps are written out here.
  PNOALM("PUT", "Y", fixed, low, high, step);
  int status = -99;
  DISMAT(std::vector<std::string>{"BODY1"}, "ADDMASS", std::vector<int>{11}, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(axis(1).min, -3.0f);
  EXPECT_FLOAT_EQ(axis(1).max, 3.0f);
  end();
}

// One selection is no body, one is a body without a matrix, and the last is a pair whose matrix is
// stored under both numbers. The first two are reported but leave the status at 0.
TEST_F(DisplayMatrixTest, CouplingSelectionsAndSelectionsThatCannotBeShown) {
  // The value i - j changes sign when row and column are swapped: (1,2) gives -1, and its
  // transpose would give +1.
  addedMass(" 1. 2", [](int i, int j, float) { return static_cast<float>(i - j); });
  const std::vector<std::string> selection = {"NOBODY", "BODY2", "BODY1-BODY2"};
  EXPECT_EQ(display(selection, {12}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].legend, "(1,2) BODY1-BODY2");
  EXPECT_FLOAT_EQ(got[0].y[0], -1.0f);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Cannot identify body selection: NOBODY"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cannot access matrix data for BODY2"), std::string::npos) << shown;
  end();
}

// BODY1 holds a 3 by 3 matrix where 6 by 6 is wanted, while BODY2 is complete. BODY1 comes first
// in the selection, so the curves of BODY2 prove that the drawing goes on after it.
TEST_F(DisplayMatrixTest, AMatrixOfAnotherSizeEndsItsSelectionOnly) {
  int st = 0;
  // A matrix is written to the current directory, so directory 3 of BODY2 is selected for its data
  // and directory 2 is restored before BODY1 is written.
  RSSETD(3, st);
  addedMass("BODY2", element);
  RSSETD(2, st);
  std::array<char, 144> lines{};
  lines.fill(' ');
  std::array<float, 8> par{};
  int npar = 8;
  RSMACG("PUT", "BODY1", "ADDMASS", RkTexts{FText(lines), 72}, npar, par, st);
  const std::vector<float> small(9, 1.0f);
  for (float f : kMatFrq) RSMATP("BODY1", "ADDMASS", f, 3, 3, small, st);
  ASSERT_EQ(st, 0);
  // Drops what the writing reported, so that the count of size messages below covers the display
  // alone.
  messages();
  EXPECT_EQ(display({"BODY1", "BODY2"}, {11, 22}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "(1,1) BODY2");
  EXPECT_EQ(got[1].legend, "(2,2) BODY2");
  const std::string shown = messages();
  // the reading routine reports the size once; the rest of BODY1 is skipped
  const std::size_t first = shown.find("This does not match requested");
  // This has to stop the test when nothing is found: npos + 1 wraps to 0, and the search for a
  // second message would start again from the beginning.
  ASSERT_NE(first, std::string::npos) << shown;
  EXPECT_EQ(shown.find("This does not match requested", first + 1), std::string::npos) << shown;
  // The elements (1,1) and (2,2) are possible ones, so the size must not be reported as a wrong
  // element as well.
  EXPECT_EQ(shown.find("Cannot display"), std::string::npos) << shown;
  end();
}

// The codes 0 and 77 lie just below and just above the valid rows and columns 1 to 6. Each is
// named, and as no curve remains the status is kDisNothingDrawn and a closing message follows.
TEST_F(DisplayMatrixTest, NothingDrawnIsRefused) {
  addedMass("BODY1", element);
  EXPECT_EQ(display({"BODY1"}, {0, 77}), kDisNothingDrawn);
  const std::string shown = messages();
  EXPECT_NE(shown.find("(0,0) for BODY1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("(7,7) for BODY1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("No matrix element is displayed"), std::string::npos) << shown;
  end();
}

TEST_F(DisplayMatrixTest, PeriodsAscendWithTheirValues) {
  addedMass("BODY1", element);
  // Code 2 selects wave periods. It needs no resetting here, because SetUp puts the abscissa back
  // to 1 for the next test.
  RACHIC("ABSCISSA AXIS", 2);
  EXPECT_EQ(display({"BODY1"}, {44}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  const std::size_t n = kMatFrq.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Point k of the curve belongs to the stored frequency counted from the end. The first point
    // is 1.2, with the period 5.236 and the value 44 * 2.2 = 96.8; the last is 0.4, with the
    // period 15.708.
    const float f = kMatFrq[n - 1 - k];
    EXPECT_NEAR(got[0].x[k], kTwoPi / f, 1e-5);
    EXPECT_FLOAT_EQ(got[0].y[k], 44.0f * (1.0f + f));
  }
  EXPECT_EQ(axis(0).title.trimmed(), "Wave period (seconds)");
  end();
}

// ---------------------------------------------------------------------------

const std::vector<float> kSecFrq = {0.5f, 1.0f};

// Sections are stored one transfer function each, and the diagram gathers one value from each of
// them, so a curve runs over sections at a fixed frequency and speed. The helper display() keeps
// the degree of freedom at 3 and the direction at 30, matching what section() stores.
class DisplaySectionTest : public DisplayWorkerTest {
 protected:
  // The section function SECL<s><dof> with the parts (s, s * f) at every
  // stored frequency f for the direction 30 and the Froude numbers.
  static void section(int s, int dof, std::vector<float> froudes = {0.0f}) {
    // Section number and degree of freedom are joined without a separator: section 2 with degree
    // of freedom 4 is SECL24.
    const std::string name = "SECL" + std::to_string(s) + std::to_string(dof);
    FixedText<16> type("LOAD");
    std::array<char, 216> lines{};
    lines.fill(' ');
    int flag = 1, st = 0;
    float depth = 0.0f;
    RSTRCA("PUT", name, type.span(), RkTexts{FText(lines), 72}, flag, depth, st);
    ASSERT_EQ(st, 0);
    std::vector<float> re, im;
    for (float f : kSecFrq) {
      re.push_back(static_cast<float>(s));
      im.push_back(static_cast<float>(s) * f);
    }
    for (float fn : froudes) {
      // Every Froude number gets the same parts, so curves of different speeds are told apart by
      // their legends and not by their values.
      RSTRDP(name, 30.0f, fn, static_cast<int>(kSecFrq.size()), kSecFrq, re, im, st);
      ASSERT_EQ(st, 0);
    }
  }
  // The modulus of the parts stored by section(), in double precision before rounding: section 2
  // at 0.5 has the parts 2 and 1, hence 2.236.
  static float amplitude(int s, float f) { return static_cast<float>(std::hypot(double(s), double(s) * f)); }

  // An empty body list reads the current directory and leaves the body out of the legend. Without
  // Froude numbers the legend has no speed either.
  int display(std::vector<std::string> bodies, std::vector<float> frequencies, std::vector<float> froudes = {},
              int lower = 1, int upper = 3) {
    begin();
    int status = -99;
    DISSFD(bodies, frequencies, 3, 30.0f, lower, upper, froudes, status);
    return status;
  }
};

TEST_F(DisplaySectionTest, OneCurvePerStoredFrequencyOverTheSections) {
  for (int s = 1; s <= 3; ++s) section(s, 3);
  section(2, 4);  // another degree of freedom is not drawn
  // 0.75 lies between the stored frequencies: no points, no curve
  EXPECT_EQ(display({}, {0.5f, 0.75f, 1.0f}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "Freq=0.500");
  EXPECT_EQ(got[1].legend, "Freq=1.000");
  for (std::size_t c = 0; c < 2; ++c) {
    // Stops the test before the loop indexes points that are not there.
    ASSERT_EQ(got[c].x.size(), 3u);
    for (int s = 1; s <= 3; ++s) {
      EXPECT_FLOAT_EQ(got[c].x[static_cast<std::size_t>(s - 1)], static_cast<float>(s));
      EXPECT_FLOAT_EQ(got[c].y[static_cast<std::size_t>(s - 1)], amplitude(s, kSecFrq[c]));
    }
  }
  EXPECT_EQ(axis(0).title.trimmed(), "Section number");
  EXPECT_EQ(axis(1).title.trimmed(), "Shear force in Z direction");
  EXPECT_EQ(legendTitle(), "Sectional Force Diagram");
  EXPECT_EQ(title(5), "Sectional Force Diagram");
  EXPECT_EQ(title(6), "Shear force in Z direction for Direction 30.0");
  EXPECT_EQ(messages().find("does not exist"), std::string::npos);  // the reads are silent
  end();
}

// A section that does not exist costs its body every curve, at both speeds, without changing the
// status. BODY2 is asked for first, so BODY1 must still be drawn after it.
TEST_F(DisplaySectionTest, ABodyWithASectionMissingGetsNoCurve) {
  for (int s = 1; s <= 3; ++s) section(s, 3, {0.0f, 0.1f});
  int st = 0;
  RSSETD(3, st);
  // Sections 1 and 3 are written for BODY2 in directory 3, which leaves the gap at section 2.
  section(1, 3, {0.0f, 0.1f});
  section(3, 3, {0.0f, 0.1f});
  RSSETD(2, st);
  EXPECT_EQ(display({"BODY2", "BODY1"}, {1.0f}, {0.0f, 0.1f}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "BODY1:  Freq=1.000  Fro=0.00");
  EXPECT_EQ(got[1].legend, "BODY1:  Freq=1.000  Fro=0.10");
  EXPECT_EQ(currentDirectory(), 2);
  end();
}

// Here section 2 exists but has no record for the speed 0.2. That drops one point and not the
// curve, unlike a section that is missing altogether.
TEST_F(DisplaySectionTest, ASpeedWithoutValuesLeavesItsPointsOut) {
  section(1, 3, {0.0f, 0.2f});
  section(2, 3, {0.0f});
  EXPECT_EQ(display({}, {0.5f}, {0.0f, 0.2f}, 1, 2), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].legend, "Freq=0.500  Fro=0.20");
  ASSERT_EQ(got[1].x.size(), 1u);
  EXPECT_FLOAT_EQ(got[1].y[0], amplitude(1, 0.5f));
  end();
}

// Section 2 of the range 1 to 2 is missing, so the single curve is given up and nothing is left to
// draw.
TEST_F(DisplaySectionTest, NothingDrawnIsRefused) {
  section(1, 3);
  EXPECT_EQ(display({}, {0.5f}, {}, 1, 2), kDisNothingDrawn);
  EXPECT_NE(messages().find("No Sectional force diagram is displayed"), std::string::npos);
  end();
}

// ---------------------------------------------------------------------------

class DisplayPointTest : public DisplayWorkerTest {
 protected:
  // The points are stored with directory 1 selected, and it stays current while the tests draw.
  // All six coordinates differ, so a wrong choice of coordinate cannot go unnoticed.
  void SetUp() override {
    DisplayWorkerTest::SetUp();
    int st = 0;
    RSSETD(1, st);
    point("P1", "point one", {1.0f, 2.0f, 3.0f});
    point("P2", "point two", {-4.0f, 5.5f, 60.0f});
  }
  static void point(const char* name, const char* text, std::array<float, 3> xyz) {
    int st = 0;
    RSSPPP(1, name, text, xyz, st);
    ASSERT_EQ(st, 0);
  }
  int display(std::vector<std::string> names, const char* plane) {
    begin();
    int status = -99;
    DISSPP(names, plane, status);
    return status;
  }
};

// A single point has no extent to scale by, so each axis reaches 10 to either side of it in steps
// of 2: Y = 2 gives -8 to 12 and Z = 3 gives -7 to 13. The text lines list all three coordinates,
// including X, which the plane leaves out.
TEST_F(DisplayPointTest, OnePointIsCentredAndItsCoordinatesShown) {
  EXPECT_EQ(display({"P1"}, "YZ Plane"), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].legend, "P1");
  EXPECT_EQ(got[0].x, std::vector<float>{2.0f});
  EXPECT_EQ(got[0].y, std::vector<float>{3.0f});
  struct Limits {
    float low, high;
  };
  for (const auto& [a, l] : {std::pair{0, Limits{-8.0f, 12.0f}}, std::pair{1, Limits{-7.0f, 13.0f}}}) {
    EXPECT_TRUE(axis(a).fixed) << a;
    EXPECT_FLOAT_EQ(axis(a).min, l.low) << a;
    EXPECT_FLOAT_EQ(axis(a).max, l.high) << a;
    EXPECT_FLOAT_EQ(axis(a).step, 2.0f) << a;
  }
  EXPECT_EQ(axis(0).title.trimmed(), "Y");
  EXPECT_EQ(axis(1).title.trimmed(), "Z");
  const PnGraph& g = pnGraph();
  ASSERT_EQ(g.pointTextCount, 3);
  const std::array<float, 3> xyz = {1.0f, 2.0f, 3.0f};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string text(g.pointTexts[k].view().substr(0, 20));
    // Character k of "XYZ" is the expected label of line k.
    EXPECT_EQ(text[0], "XYZ"[k]);
    EXPECT_EQ(text[1], ' ');
    EXPECT_NE(text[19], ' ') << text;  // right-justified in columns 3 to 20
    // The number is read from column 3 on; stof skips the blanks that right-justify it.
    EXPECT_FLOAT_EQ(std::stof(text.substr(2)), xyz[k]) << text;
  }
  EXPECT_EQ(title(5), "Specific Point");
  EXPECT_EQ(title(6), "point one");
  end();
}

TEST_F(DisplayPointTest, PlanesChooseTheCoordinates) {
  struct Case {
    const char* plane;
    float x1, y1, x2, y2;
  };
  for (const Case& c : {Case{"XY Plane", 1, 2, -4, 5.5f}, Case{"XZ Plane", 1, 3, -4, 60}}) {
    SCOPED_TRACE(c.plane);
    EXPECT_EQ(display({"P1", "P2"}, c.plane), 0);
    const std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].legend, "P2");
    EXPECT_FLOAT_EQ(got[0].x[0], c.x1);
    EXPECT_FLOAT_EQ(got[0].y[0], c.y1);
    EXPECT_FLOAT_EQ(got[1].x[0], c.x2);
    EXPECT_FLOAT_EQ(got[1].y[0], c.y2);
    EXPECT_FALSE(axis(0).fixed);
    EXPECT_EQ(pnGraph().pointTextCount, 0);
    EXPECT_EQ(title(6), "");
    end();
  }
}

// What counts is how many points are asked for, not how many are drawn: GONE and P2 give a single
// curve, yet no centred axes and no coordinate texts. The missing point is named but leaves the
// status at 0.
TEST_F(DisplayPointTest, MissingPoints) {
  EXPECT_EQ(display({"GONE", "P2"}, "XY Plane"), 0);
  EXPECT_NE(messages().find("Specific point: GONE"), std::string::npos);
  EXPECT_EQ(curves().size(), 1u);
  EXPECT_EQ(pnGraph().pointTextCount, 0);
  EXPECT_FALSE(axis(0).fixed);
  end();

  EXPECT_EQ(display({"GONE"}, "XY Plane"), kDisNothingDrawn);
  EXPECT_NE(messages().find("No Specific point is displayed"), std::string::npos);
  end();
}

}  // namespace
}  // namespace liskavor
