// Graph drawing: axis preparation, layout, curves, histograms, surface and
// contour data, and pies.
#include <cmath>

#include "graphics/graph/grfcom.h"
#include "plot/pnlocal.h"
#include "plot/tests/plinor_fixture.h"

namespace liskavor {
namespace {

// Runs graphs through axis preparation, drawing, surface gridding and pie layout, and checks
// limits, status codes, messages and the shared state behind pnGraph(), pnDisplay() and piecom().
// SetUp starts the library and makes GRAPH display "G" current; a test then stores vectors, joins
// them into curves and sets axis options. From there it either asks PNWAXE for the limits or calls
// begin() and then draw(), which must come in that order. A test that draws repeatedly closes with
// PNEDIS and PNEDRW before the next round. Some tests call the layout helpers directly, with no
// drawing open.
class PnGraTest : public PlinorTest {
 protected:
  void SetUp() override {
    PlinorTest::SetUp();
    start();
    useDevice(kPnScreenType);
    int status = 0;
    PNNDIS("GRAPH", "G", status);
    PNSDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
    // shown() hands over the text gathered since its last call, so this drops the start-up
    // messages and a test's first read holds its own output.
    shown();
  }
  // Stores the values and returns the id that PNSVEC writes. An empty vector is stored with status
  // 0 as well; its length is objected to when the graph is drawn.
  static int vec(std::vector<float> v) {
    int id = 0, status = 0;
    PNSVEC(id, static_cast<int>(v.size()), v, status);
    EXPECT_EQ(status, 0);
    return id;
  }
  // Turns the data into stored vectors, joins them into a curve and adds it to the current graph.
  // An id of -1 stands for "no such vector". The vec calls are arguments of one call, so C++ does
  // not fix which of them runs first, and nothing may rely on the order of the ids.
  static int addCurve(std::vector<float> x, std::vector<float> y, std::string_view type, std::string_view legend = "",
                      std::vector<float> z = {}) {
    int icur = 0, status = 0;
    PNNCUR(vec(std::move(x)), vec(std::move(y)), z.empty() ? -1 : vec(std::move(z)), -1, legend, icur, status);
    PNOCUR("ADD", icur, type, status);
    EXPECT_EQ(status, 0);
    return icur;
  }
  static void fixAxis(std::string_view axis, float lo, float hi, float step) {
    bool fixed = true;
    PNOALM("PUT", axis, fixed, lo, hi, step);
  }
  static void logAxis(std::string_view axis) {
    FixedText<3> log("LOG");
    PNOASP("PUT", axis, log.span());
  }
  // Opens the drawing first and the display within it. It returns void because the ASSERT macros
  // need that; a failure here leaves begin() but not the test that called it.
  void begin() {
    int status = 0;
    PNBDRW(status);
    ASSERT_EQ(status, 0);
    PNBDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
  }
  // Returns the status for the caller to judge: 0 when drawn, 1 when the graph is refused, 3 when
  // no display is open.
  static int draw() {
    int status = 0;
    PNDGRA(status);
    return status;
  }
  // The messages with their screen wrapping undone: every run of blanks
  // and line ends is one blank.
  std::string flat() {
    std::string out;
    for (char ch : shown()) {
      const bool blank = ch == ' ' || ch == '\n';
      // Text is added one blank at a time, so "a \n  b" becomes "a b". A leading run still leaves
      // one blank, since out is empty then.
      if (blank && !out.empty() && out.back() == ' ') continue;
      out.push_back(blank ? ' ' : ch);
    }
    return out;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(PnGraTest, AxesFromDataAndFixedLimits) {
  struct Case {
    const char* what;
    std::vector<float> y;
    bool fixed, log;
    float lo, hi, step;  // fixed limits
    float wantLo, wantHi, wantStep;
    std::string_view message;
  };
  // With spread data the limits are the extremes, and 1 to 3 gets ten steps of 0.2. Identical
  // values are widened: 5 gives 2.5 to 7.5, -2 gives -3 to -1.5, and 0 gives -1 to 1. Logarithmic
  // limits come back as decades, so fixed limits 1 and 100 give 0 and 2 with a step of 1, whatever
  // step was fixed. A fixed step of 0 on 0 to 10 is replaced by 1.
  const Case cases[] = {
      {"spread", {1, 3, 2}, false, false, 0, 0, 0, 1, 3, 0.2f, ""},
      {"all five", {5, 5, 5}, false, false, 0, 0, 0, 2.5f, 7.5f, 0, "The Y values are all identical."},
      {"all minus two", {-2, -2, -2}, false, false, 0, 0, 0, -3, -1.5f, 0, "Using axis limits:"},
      {"all zero", {0, 0, 0}, false, false, 0, 0, 0, -1, 1, 0, "values are all identical."},
      {"fixed log", {1, 2, 3}, true, true, 1, 100, 7, 0, 2, 1, ""},
      {"fixed step 0", {1, 2, 3}, true, false, 0, 10, 0, 0, 10, 1,
       "The step between ticks on the Y axis is not positive. A default value has been used."},
      {"log decades", {10, 1000, 100}, false, true, 0, 0, 0, 1, 3, 1, ""},
  };
  for (const Case& c : cases) {
    // Each case starts afresh. Without the reset, the logarithmic spacing of "fixed log" would
    // still hold in "fixed step 0", which expects 0 to 10 rather than decades.
    PNKVEC(-1);
    PNKCUR(-1);
    int status = 0;
    PNIDIS("GRAPH", "G", status);
    addCurve({1, 2, 3}, c.y, "Points");
    if (c.fixed) fixAxis("Y", c.lo, c.hi, c.step);
    if (c.log) logAxis("Y");
    std::array<float, 2> limits{};
    // Starts at a value no case expects, so a step left unset fails the comparison.
    float step = -9;
    PNWAXE("Y", limits, step, status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_FLOAT_EQ(limits[0], c.wantLo) << c.what;
    EXPECT_FLOAT_EQ(limits[1], c.wantHi) << c.what;
    // A wantStep of 0 means the step is not compared, as in the cases with identical values.
    if (c.wantStep != 0) {
      EXPECT_FLOAT_EQ(step, c.wantStep) << c.what;
    }
    // Read even when no message is expected, so that the text of one case cannot be found in the
    // next.
    const std::string lines = flat();
    if (!c.message.empty()) {
      EXPECT_NE(lines.find(c.message), std::string::npos) << c.what << "\n" << lines;
    }
  }
}

TEST_F(PnGraTest, UnusableAxes) {
  // Fixed logarithmic limits must both be positive.
  addCurve({1, 2}, {1, 2}, "Points");
  fixAxis("X", -1, 10, 1);
  logAxis("X");
  std::array<float, 2> limits{};
  float step = 0;
  int status = 0;
  PNWAXE("X", limits, step, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(flat().find("The fixed limits on the X axis are not both positive. Please change the limits or"),
            std::string::npos);
  // The axis name is compared exactly: a small x is refused with the same status 1 as unusable
  // limits.
  PNWAXE("x", limits, step, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(shown().find("PNWAXE called with illegal AXIS value: x"), std::string::npos);

  // A logarithmic axis from the data drops the slot that reaches 0; the
  // others set the limits, in decades.
  PNIDIS("GRAPH", "G", status);
  addCurve({1, 2}, {0, 10}, "Points", "Zero");
  addCurve({1, 2}, {1, 100}, "Points");
  logAxis("Y");
  PNWAXE("Y", limits, step, status);
  EXPECT_EQ(status, 0);
  // These are the logarithms of 1 and 100 from the second curve. The call still returns 0 because
  // one drawable curve is left.
  EXPECT_FLOAT_EQ(limits[0], 0);
  EXPECT_FLOAT_EQ(limits[1], 2);
  EXPECT_FALSE(pnGraph().slots[0].drawable);
  const std::string lines = flat();
  EXPECT_NE(lines.find("One or more values on the Y axis is 0 or negative."), std::string::npos) << lines;
  EXPECT_NE(lines.find("Graph number 1 with legend: Zero will not be drawn."), std::string::npos) << lines;
}

// The graph layer takes 1.0E+30 and beyond for a gap, and an axis that
// reaches it stops the package: such a graph is refused, saying why, before
// the package sees it.
TEST_F(PnGraTest, ValuesOfTheGapMarkerAreRefused) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    bool fixed;
    int status;
    std::string_view message;
  };
  // Data below the marker can still be refused: identical values of 8.0E+29 are widened by half,
  // giving 4.0E+29 to 1.2E+30. Fixed limits up to 2.0E+30 are refused with harmless data too. In
  // the last case the axis ends at the largest value, 9.9E+29, and the graph is drawn.
  const Case cases[] = {
      {"one Y value", {1, 2, 3}, {1, 1.0e30f, 2}, false, 1,
       "Graph number 1 with legend: Big has Y values of 1.0E+30 or more in magnitude, which cannot be drawn. "
       "No display has been performed."},
      {"a negative Y value", {1, 2, 3}, {1, -2.0e30f, 2}, false, 1, "has Y values of 1.0E+30 or more"},
      {"an X value", {1, 2, 3.0e30f}, {1, 2, 3}, false, 1, "has X values of 1.0E+30 or more"},
      {"identical values whose axis reaches it", {1, 2, 3}, {8.0e29f, 8.0e29f, 8.0e29f}, false, 1,
       "The Y axis would run from 4.0E+29 to 1.2E+30 An axis that reaches 1.0E+30 in magnitude cannot be drawn. "
       "No display has been performed."},
      {"fixed limits", {1, 2, 3}, {1, 2, 3}, true, 1, "The Y axis would run from 0.0 to 2.0E+30"},
      {"just below", {1, 2, 3}, {1, 9.9e29f, 2}, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PNKVEC(-1);
    PNKCUR(-1);
    int status = 0;
    PNIDIS("GRAPH", "G", status);
    addCurve(c.x, c.y, "Points", "Big");
    if (c.fixed) fixAxis("Y", 0, 2.0e30f, 1.0e29f);
    begin();
    EXPECT_EQ(draw(), c.status);
    const std::string lines = flat();
    if (!c.message.empty()) {
      EXPECT_NE(lines.find(c.message), std::string::npos) << lines;
    }
    // The refusal must come from this library: neither the package's own error text nor its
    // stopped state may appear.
    EXPECT_EQ(lines.find("VORP ERROR"), std::string::npos) << lines;
    EXPECT_FALSE(vorpStopped());
    // The display and the drawing are closed after a refusal as well, since the next case opens
    // them again. Closing must not stop the package either.
    PNEDIS(status);
    PNEDRW(status);
    EXPECT_FALSE(vorpStopped());
  }
}

TEST_F(PnGraTest, NothingDrawable) {
  begin();
  int icur = 0, status = 0;
  PNNCUR(vec({}), vec({}), -1, -1, "Empty", icur, status);
  PNOCUR("ADD", icur, "Points", status);
  // Three X values against two Y values. This curve has no legend, so its message gives the graph
  // number alone.
  addCurve({1, 2, 3}, {1, 2}, "Points");
  EXPECT_EQ(draw(), 1);
  const std::string lines = flat();
  EXPECT_NE(lines.find("The length of the X vector is 0"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Graph number 1 with legend: Empty will not be drawn."), std::string::npos) << lines;
  EXPECT_NE(lines.find("The length of the X and Y vector is not the same"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Graph number 2 will not be drawn."), std::string::npos) << lines;
  EXPECT_NE(lines.find("There is no graph with legal data. No display has been performed."), std::string::npos)
      << lines;
  int st = 0;
  // The first draw marked both slots as not drawable, and a second draw passes over them without
  // repeating the complaint.
  PNDGRA(st);
  EXPECT_EQ(count(shown(), "The length of the X vector is 0"), 0) << "an undrawable slot stays out quietly";
  PNEDIS(st);
  PNEDRW(st);
  // With the display and the drawing closed there is nothing to draw into, which gives status 3
  // rather than 1.
  PNDGRA(st);
  EXPECT_EQ(st, 3);
}

TEST_F(PnGraTest, SmallViewportsShrinkTheCharacters) {
  struct Case {
    float size;
    int status;
    std::string_view last;
  };
  // The characters are reduced in steps until the graph fits. A side of 0.05 succeeds with a
  // smaller factor; 0.004 is still too small after the last step, so the draw is refused and the
  // factor goes back to 1.
  const Case cases[] = {{0.05f, 0, ""}, {0.004f, 1, "Viewport is too small - adjustment of character size failed."}};
  for (const Case& c : cases) {
    int status = 0;
    PNIDIS("GRAPH", "G", status);
    const std::array<float, 4> vp{0, c.size, 0, c.size};
    PNSVPT("GRAPH", "G", vp, status);
    addCurve({1, 2, 3}, {1, 4, 9}, "Points", "Squares");
    begin();
    EXPECT_EQ(draw(), c.status) << c.size;
    const std::string lines = flat();
    // The notice comes once per draw, however many reductions follow.
    EXPECT_EQ(count(lines, "Viewport is too small - adjusting character size."), 1) << lines;
    if (!c.last.empty()) {
      EXPECT_NE(lines.find(c.last), std::string::npos) << lines;
      EXPECT_EQ(pnDisplay(kPnGraph, 2).charFactor, 1.0f) << "restored";
    } else {
      EXPECT_LT(pnDisplay(kPnGraph, 2).charFactor, 1.0f);
      // The floor is ten reductions by 0.8, about 0.107; the 0.999 leaves room for rounding.
      EXPECT_GE(pnDisplay(kPnGraph, 2).charFactor, std::pow(0.8f, 10.0f) * 0.999f);
    }
    PNEDIS(status);
    PNEDRW(status);
  }
}

TEST_F(PnGraTest, PointMarkersAndHistogramBars) {
  const auto seq = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  };
  // Point numbers count from 1. Up to 20 points are all marked; beyond that a curve with a line
  // gets five marks. For 21 points the step is 21 / 5 = 4 and the first mark is 4 / 2 = 2; for 100
  // points the step is 20, starting at 10.
  EXPECT_EQ(pnMarkedPoints(20, 1), seq(1, 20));
  EXPECT_EQ(pnMarkedPoints(21, 1), (std::vector<int>{2, 6, 10, 14, 18}));
  EXPECT_EQ(pnMarkedPoints(21, 0), seq(1, 21)) << "no line: every point";
  EXPECT_EQ(pnMarkedPoints(100, 4), (std::vector<int>{10, 30, 50, 70, 90}));

  struct Bar {
    std::vector<float> x, w;
    std::vector<std::array<float, 2>> want;  // centre, width
  };
  // Without widths a bar reaches halfway to its neighbours. For X values 1, 2, 4 the middle bar
  // runs from 1.5 to 3, so its centre is 2.25 and not 2, and its width 1.5. An end bar mirrors its
  // one neighbour: the last runs from 3 to 5. A lone bar gets width 1. Given widths keep the bar
  // centred on X, and the last width serves the bars beyond the list.
  const Bar bars[] = {
      {{1, 2, 4}, {}, {{1, 1}, {2.25f, 1.5f}, {4, 2}}},
      {{3}, {}, {{3, 1}}},
      {{3}, {2}, {{3, 2}}},
      {{1, 2, 4}, {1, 3}, {{1, 1}, {2, 3}, {4, 3}}},
  };
  for (const Bar& b : bars) {
    for (std::size_t i = 0; i < b.want.size(); ++i) {
      float centre = 0, width = 0;
      pnHistogramBar(b.x, b.w, static_cast<int>(i), centre, width);
      EXPECT_FLOAT_EQ(centre, b.want[i][0]) << i;
      EXPECT_FLOAT_EQ(width, b.want[i][1]) << i;
    }
  }
}

TEST_F(PnGraTest, SurfaceAndContourData) {
  // The result is the number of whole steps between the ends: 1 / 0.25 gives 4, and going down, -1
  // / -0.3 = 3.33 gives 3.
  const std::array<float, 3> levels{0, 1, 0.25f};
  EXPECT_EQ(pnContourLevels(levels), 4);
  const std::array<float, 3> down{1, 0, -0.3f};
  EXPECT_EQ(pnContourLevels(down), 3);

  // Gridded: a plane, which bilinear interpolation reproduces exactly.
  const std::vector<float> x{0, 1, 3}, y{0, 2, 4, 5};
  std::vector<float> z;
  // X runs fastest in Z, the same order in which the result is indexed below as i + j * mx.
  for (float yj : y)
    for (float xi : x) z.push_back(xi + 2 * yj);
  int mx = 0, my = 0;
  std::vector<float> grid;
  // Twelve Z values for 3 X and 4 Y values are read as a grid. The result has twice as many points
  // each way, 6 by 8, evenly spaced from the first coordinate to the last.
  ASSERT_EQ(pnSurfaceGrid(x, y, z, mx, my, grid), 0);
  EXPECT_EQ(mx, 6);
  EXPECT_EQ(my, 8);
  for (int j = 0; j < my; ++j) {
    for (int i = 0; i < mx; ++i) {
      const float gx = 3.0f * static_cast<float>(i) / 5.0f, gy = 5.0f * static_cast<float>(j) / 7.0f;
      EXPECT_NEAR(grid[static_cast<std::size_t>(i + j * mx)], gx + 2 * gy, 1e-4) << i << " " << j;
    }
  }
  // Scattered: five points on a 4 x 4 grid; six values do not match.
  const std::vector<float> sx{0, 1, 0, 1, 0.5f}, sy{0, 0, 1, 1, 0.5f}, sz{1, 1, 1, 1, 1};
  // Five Z values for five X and five Y values are read as scattered points, since a grid would
  // need 25.
  ASSERT_EQ(pnSurfaceGrid(sx, sy, sz, mx, my, grid), 0);
  EXPECT_EQ(mx, 4);
  EXPECT_EQ(my, 4);
  for (float v : grid) EXPECT_NEAR(v, 1.0f, 1e-5) << "a constant stays constant";
  const std::vector<float> six{1, 1, 1, 1, 1, 1};
  // Six fits neither reading, 25 for a grid or 5 for scattered points, so status 1 comes back.
  EXPECT_EQ(pnSurfaceGrid(sx, sy, six, mx, my, grid), 1);

  // Drawn in a contour graph, the mismatch is reported for its slot.
  addCurve(sx, sy, "Contour", "Field", six);
  begin();
  draw();
  const std::string lines = flat();
  EXPECT_NE(lines.find("The number of points specified on the X Y and Z axis do not match each other."),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("Curve number 1 with legend: Field will not be drawn."), std::string::npos) << lines;
}

TEST_F(PnGraTest, SurfaceAndContourGraphsDraw) {
  // z = x y over a 4 x 3 grid: a saddle, as a surface and as contours.
  const std::vector<float> x{-1, 0, 1, 2}, y{-1, 0, 1};
  std::vector<float> z;
  for (float yj : y)
    for (float xi : x) z.push_back(xi * yj);
  struct Case {
    std::string_view type;
    std::array<float, 3> levels;
  };
  // The third case runs the levels downwards with a negative step. The surface has a range of 0.2
  // with a step of 1, less than one whole step, and must still draw.
  const Case cases[] = {{"Surface", {0, 0.2f, 1}}, {"Contour", {-1, 1, 0.25f}}, {"Contour", {1, -1, -0.5f}}};
  for (const Case& c : cases) {
    int status = 0;
    PNIDIS("GRAPH", "G", status);
    addCurve(x, y, c.type, "Saddle", z);
    float lo = c.levels[0], hi = c.levels[1], step = c.levels[2];
    // Contour levels belong to a curve, so this has to follow addCurve.
    PNOCON("PUT", lo, hi, step);
    begin();
    EXPECT_EQ(draw(), 0) << c.type;
    const std::string lines = flat();
    EXPECT_EQ(lines.find("VORP ERROR"), std::string::npos) << c.type << "\n" << lines;
    EXPECT_TRUE(pnGraph().slots[0].drawable) << c.type;
    EXPECT_FALSE(vorpStopped()) << c.type;
    PNEDIS(status);
    PNEDRW(status);
  }
  // Flat in X: no area to draw over, refused before the graph layer.
  int status = 0;
  PNIDIS("GRAPH", "G", status);
  // Three Z values for three points are taken as scattered, and with X at 1 throughout the points
  // lie on one line.
  addCurve({1, 1, 1}, {0, 1, 2}, "Contour", "", {1, 2, 3});
  begin();
  draw();
  const std::string lines = flat();
  EXPECT_NE(lines.find("The X and Y values span no area."), std::string::npos) << lines;
  EXPECT_EQ(lines.find("VORP ERROR"), std::string::npos) << lines;
  EXPECT_FALSE(vorpStopped());
}

TEST_F(PnGraTest, PlainGraphDraws) {
  addCurve({1, 2, 3, 4}, {1, 10, 100, 1000}, "Points", "Rising");
  addCurve({1, 2, 3, 4}, {2, 3, 5, 8}, "Histogram", "Bins");
  FixedText<60> title("Responses");
  PNOLTI("PUT", title.span());
  begin();
  // A point curve and a histogram share one pair of axes here. The messages are read only if the
  // comparison fails.
  EXPECT_EQ(draw(), 0) << shown();
  const PnGraph& g = pnGraph();
  EXPECT_TRUE(g.slots[0].drawable);
  EXPECT_TRUE(g.slots[1].drawable);
  EXPECT_FALSE(vorpStopped());
}

// ---------------------------------------------------------------------------
// Pies
// ---------------------------------------------------------------------------

TEST_F(PnGraTest, PieCells) {
  struct Case {
    int pies, q;
    float xc, cellBottom, radius;
  };
  const float third = 1.0f / 3.0f;
  // Columns grow with the number of pies: 1, 2, 3, 4 and 5 for 1, 3, 10, 13 and 17 pies. The
  // radius is a share of half the smaller cell side, and the share shrinks as well: 0.75, 0.65,
  // 0.55, 0.45. For 3 pies that is 0.65 * 0.25 = 0.1625. With five columns a short last row is not
  // centred: pie 16 of 17 stands in the second column, at 1.5 * 0.2 = 0.3.
  const Case cases[] = {
      {1, 0, 0.5f, 0.0f, 0.375f},
      {3, 0, 0.25f, 0.5f, 0.1625f},
      {3, 1, 0.75f, 0.5f, 0.1625f},
      {3, 2, 0.5f, 0.0f, 0.1625f},                      // centred under the two above
      {10, 8, 2.5f * third, 0.25f, 0.55f * 0.25f / 2},  // full third row
      {10, 9, 0.5f, 0.0f, 0.55f * 0.25f / 2},           // tenth alone, centred
      {17, 16, 0.3f, 0.0f, 0.45f * 0.2f / 2},           // five columns, no centring
      {13, 12, 0.5f, 0.0f, 0.45f * 0.25f / 2},
  };
  for (const Case& c : cases) {
    float xc = 0, yc = 0, r = 0, cb = 0;
    // The area is the unit square. Pies count from 0 and rows fill from the top down, so the first
    // of three has its cell bottom at 0.5 and the last at 0.
    pnPieCell(c.pies, c.q, 0, 1, 1, 0, xc, yc, r, cb);
    EXPECT_NEAR(xc, c.xc, 1e-6) << c.pies << " " << c.q;
    EXPECT_NEAR(cb, c.cellBottom, 1e-6) << c.pies << " " << c.q;
    EXPECT_NEAR(r, c.radius, 1e-6) << c.pies << " " << c.q;
  }
  // Height: lifted by half the room the smaller pie leaves.
  float xc = 0, yc = 0, r = 0, cb = 0;
  pnPieCell(3, 2, 0, 1, 1, 0, xc, yc, r, cb);
  // The cell runs from 0 to 0.5, so its middle is 0.25; the lift adds about 0.028.
  EXPECT_NEAR(yc, 0.25f + 0.1625f * 0.5f * 0.35f, 1e-6);
}

TEST_F(PnGraTest, PieSegmentsLabelsAndExplosion) {
  std::vector<float> many(35);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<float>(i + 1);
  // Pies take their values from X. The 35 segments are cut to 30, with a message, and the pie is
  // still drawn.
  addCurve(many, {}, "Pie2D", "Many");

  int icur = 0, status = 0, labels = 0;
  const std::string_view four[] = {"A", "B", "C", "D"};
  // Four labels for the five values below: a mismatch that refuses this pie alone, so the draw as
  // a whole still returns 0.
  pnStoreLabels(labels, 4, 1, four, status);
  PNNCUR(vec({1, 2, 3, 4, 5}), -1, -1, labels, "Odd", icur, status);
  PNOCUR("ADD", icur, "Pie2D", status);

  int named = 0;
  const std::string_view three[] = {"Alpha", "Beta", "Gamma"};
  pnStoreLabels(named, 3, 5, three, status);
  PNNCUR(vec({1, 2, 3}), -1, -1, named, "Named", icur, status);
  PNOCUR("ADD", icur, "Pie2D", status);
  // The start of a label is enough to pick the segment: "Gam" selects "Gamma".
  pnGraph().pieExplode = "Gam";

  begin();
  EXPECT_EQ(draw(), 0);
  const std::string lines = flat();
  EXPECT_NE(lines.find("The number of segments in a pie cannot be larger than 30"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Only the first 30 segments will be drawn for pie: Many"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Number of pie segment labels does not match number of values"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Pie number 2 with legend: Odd will not be drawn."), std::string::npos) << lines;
  EXPECT_FALSE(pnGraph().slots[1].drawable);
  // The last pie drawn: three segments, its last one pulled out by 0.04
  // over the rows (two pies: one row).
  EXPECT_EQ(piecom().segments, 3);
  EXPECT_EQ(piecom().opt.exp, 1);
  EXPECT_FLOAT_EQ(piecom().opt.expDistance, 0.04f);
}

}  // namespace
}  // namespace liskavor
