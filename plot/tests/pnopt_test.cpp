// Graph options and the colour table with its attribute sets.
#include "plot/pnlocal.h"
#include "plot/tests/plinor_fixture.h"

namespace liskavor {
namespace {

// Sets graph options and colours through the PNO and PNW routines and checks what is stored, what
// is read back and which message a refused value gives. Most option routines take an action, PUT
// or GET, and one buffer that serves as input and output, so a test must refill the buffer after a
// GET. SetUp makes GRAPH display "G" current; results are read from pnGraph(), pnDisplay() and
// pncommon(). Some settings need more than that: contour levels need a curve, and PNOTYP needs a
// drawing opened by beginDrawing().
class PnOptTest : public PlinorTest {
 protected:
  void SetUp() override {
    PlinorTest::SetUp();
    start();
    useDevice(kPnScreenType);
    int status = 0;
    PNNDIS("GRAPH", "G", status);
    PNSDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
    shown();
  }
  // A curve added to the graph.
  static int addCurve() {
    // One stored vector serves as both X and Y, giving the points (1, 1) and (2, 2).
    int id = 0, icur = 0, status = 0;
    const std::array<float, 2> v{1, 2};
    PNSVEC(id, 2, v, status);
    PNNCUR(id, id, -1, -1, "", icur, status);
    PNOCUR("ADD", icur, "Points", status);
    return icur;
  }
  void beginDrawing() {
    int status = 0;
    PNBDRW(status);
    ASSERT_EQ(status, 0);
    PNBDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
  }
  // Copies the content without its padding, so that it can be compared with plain text whatever
  // the buffer length N.
  template <std::size_t N>
  static std::string text(const FixedText<N>& t) {
    return std::string(t.trimmed());
  }
};

TEST_F(PnOptTest, AxisTitlesLocksAndSpacing) {
  FixedText<60> title("Heave");
  PNOATI("PUT", "Y", title.span());
  // Actions may be shortened and written in either case: L locks here, "unlock" releases, and P
  // and G stand for PUT and GET. A PUT on a locked title is ignored.
  PNOATI("L", "Y", title.span());
  title = "Pitch";
  PNOATI("PUT", "Y", title.span());
  PNOATI("GET", "Y", title.span());
  EXPECT_EQ(text(title), "Heave") << "locked";
  PNOATI("unlock", "Y", title.span());
  // Filled again because the GET above put "Heave" into the buffer.
  title = "Pitch";
  PNOATI("P", "Y", title.span());
  PNOATI("G", "Y", title.span());
  EXPECT_EQ(text(title), "Pitch");
  PNOATI("GET", "x", title.span());
  EXPECT_EQ(text(title), "Z") << "only X and Y name their axes";

  FixedText<8> spacing("LIN");
  // The bare "L" could begin either word and is taken as LOG; the linear axis needs at least "LIN"
  // here. GET gives back the full LINEAR but the short LOG.
  const struct {
    std::string_view put;
    bool log;
  } cases[] = {{"LIN", false}, {"L", true}, {"Log", true}, {"linear", false}, {"LOGARITHMIC", true}};
  for (const auto& c : cases) {
    spacing = c.put;
    PNOASP("PUT", "X", spacing.span());
    EXPECT_EQ(pnGraph().axes[0].log, c.log) << c.put;
    PNOASP("GET", "X", spacing.span());
    EXPECT_EQ(text(spacing), c.log ? "LOG" : "LINEAR");
  }
  PNOASP("Q", "X", spacing.span());
  EXPECT_NE(shown().find("PNOASP called with unimplemented option: Q"), std::string::npos);
}

TEST_F(PnOptTest, LimitsPointTextsContourLevelsTitlesAndLayout) {
  bool fixed = true;
  float mn = 1, mx = 9, st = 2;
  PNOALM("PUT", "X", fixed, mn, mx, st);
  fixed = false;
  // With fixed false these zeros must not reach the stored limits, so the 9 from the first PUT
  // stays.
  mn = mx = st = 0;
  PNOALM("PUT", "X", fixed, mn, mx, st);
  EXPECT_EQ(pnGraph().axes[0].max, 9.0f) << "not fixed keeps the stored limits";
  mn = -5;
  // While the axis is not fixed, GET reports the flag and leaves the limit arguments alone.
  PNOALM("GET", "X", fixed, mn, mx, st);
  EXPECT_FALSE(fixed);
  EXPECT_EQ(mn, -5.0f) << "left as it was";

  // Five more than the graph keeps: the count stops at 20. A PUT with 0 later clears them.
  std::vector<FixedText<26>> texts(25);
  std::vector<FText> spans;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = "text " + std::to_string(i + 1);
    spans.push_back(texts[i].span());
  }
  PNOPTX("PUT", 25, spans);
  EXPECT_EQ(pnGraph().pointTextCount, 20);
  std::vector<FixedText<26>> back(5);
  std::vector<FText> backSpans;
  for (auto& b : back) backSpans.push_back(b.span());
  PNOPTX("GET", 5, backSpans);
  EXPECT_EQ(text(back[4]), "text 5");
  PNOPTX("PUT", 0, spans);
  EXPECT_EQ(pnGraph().pointTextCount, 0);

  // A step of -0.1 leads away from the end when going from 0 to 1. That is not noticed in the
  // first call, which fails earlier for want of a curve.
  float lo = 0, hi = 1, step = -0.1f;
  PNOCON("PUT", lo, hi, step);
  EXPECT_NE(shown().find("PNOCON called while no curve is active."), std::string::npos);
  addCurve();
  PNOCON("PUT", lo, hi, step);
  std::string lines = shown();
  EXPECT_NE(lines.find("PNOCON called with unusable contour levels:"), std::string::npos) << lines;
  EXPECT_NE(lines.find("This setting is ignored."), std::string::npos) << lines;
  // Swapping the ends makes the same step usable, as it now leads from 1 down to 0.
  lo = 1, hi = 0;
  PNOCON("PUT", lo, hi, step);
  lo = hi = step = 0;
  PNOCON("GET", lo, hi, step);
  EXPECT_EQ(lo, 1.0f);
  EXPECT_EQ(hi, 0.0f);
  EXPECT_FLOAT_EQ(step, -0.1f);

  FixedText<60> title("x");
  PNOTIT("PUT", 3, title.span());
  PNOTIT("GET", 9, title.span());
  EXPECT_TRUE(title.blank());
  PNOTIT("GET", 3, title.span());
  EXPECT_EQ(text(title), "x");

  FixedText<10> adj("a");
  PNOGAD("PUT", adj.span());
  EXPECT_EQ(pnGraph().adjust, 1);
  adj = "fixed";
  PNOGAD("P", adj.span());
  EXPECT_EQ(pnGraph().adjust, 0);
  // An illegal word is reported and leaves the stored value alone, so GET still returns "Fixed"
  // from the PUT before.
  adj = "x";
  PNOGAD("PUT", adj.span());
  PNOGAD("GET", adj.span());
  EXPECT_EQ(text(adj), "Fixed");
  EXPECT_NE(shown().find("PNOGAD called with illegal CADJ: x"), std::string::npos);
}

TEST_F(PnOptTest, TypesOfFontsLinesMarkersAndFills) {
  const int icur = addCurve();
  // A name may be shortened: "DASH-D" is enough for DASH-DOT, line type 5. A single "D" is refused
  // further down and the type stays 5.
  FixedText<20> type("DASH-D");
  PNOTYP("PUT", "CURVE-LINE", icur, type.span());
  EXPECT_NE(shown().find("A display is not being drawn"), std::string::npos) << "only while drawing";
  beginDrawing();
  PNOTYP("PUT", "CURVE-LINE", icur, type.span());
  EXPECT_EQ(pnGraph().slots[0].lineType, 5);
  type = "D";
  PNOTYP("PUT", "curve-l", icur, type.span());
  EXPECT_NE(shown().find("PNOTYP called with illegal TYPE: D when setting curve-l"), std::string::npos);
  EXPECT_EQ(pnGraph().slots[0].lineType, 5);
  PNOTYP("GET", "CURVE-LINE", icur, type.span());
  EXPECT_EQ(text(type), "DASH-DOT");

  const struct {
    std::string_view object, put, get;
  } cases[] = {{"CURVE-MARKER", "squ", "SQUARE"}, {"CURVE-MARKER", "default", "DEFAULT"},
               {"CURVE-FILL", "hat", "HATCHED"},  {"TEXT", "COMPLEX-I", "COMPLEX-ITALIC"}};
  for (const auto& c : cases) {
    type = c.put;
    PNOTYP("PUT", c.object, icur, type.span());
    // Emptied so that the comparison sees what GET wrote and not the short form just put in.
    type = "";
    PNOTYP("GET", c.object, icur, type.span());
    EXPECT_EQ(text(type), c.get) << c.object;
  }
  // Number 2 is display "G", as display 1 is there before SetUp creates it.
  pnDisplay(kPnGraph, 2).font = 0;
  type = "x";
  PNOTYP("GET", "TEXT", icur, type.span());
  EXPECT_TRUE(type.blank()) << "the default font has no name";
  PNOTYP("PUT", "SHAPE", icur, type.span());
  EXPECT_NE(shown().find("PNOTYP called with illegal OBJECT: SHAPE"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

TEST_F(PnOptTest, DefaultTableGoesToThePackageFromIndexTwo) {
  const PnColourTable& t = pncommon().colourTable;
  ASSERT_EQ(t.count, 34);
  // The logo takes the two indexes right after the 34 colours of the table.
  EXPECT_EQ(t.logo, (std::array<int, 2>{35, 36}));

  // What reaches the device: the package turns HLS into 0..255 RGB; pure
  // red, green and blue must arrive at indexes 2, 3 and 4.
  screen.clear();
  beginDrawing();
  const std::vector<std::int32_t> w = screen.outputWords();
  // The first index, then red, green and blue for each colour in turn. The search needs these ten
  // words as one unbroken run.
  const std::vector<std::int32_t> want = {2, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  EXPECT_NE(std::search(w.begin(), w.end(), want.begin(), want.end()), w.end());

}

TEST_F(PnOptTest, MonoAndSpecifiedTables) {
  PNWCDF("Mono-Red", 5, {}, {});
  const PnColourTable& t = pncommon().colourTable;
  // The shades follow the first two entries of the table, so 5 shades give a count of 7 and the
  // logo gets 8 and 9.
  EXPECT_EQ(t.count, 7);
  EXPECT_EQ(t.logo, (std::array<int, 2>{8, 9}));
  // Lightness falls in even steps from 86 to 14: (86 - 14) / 4 = 18 for five shades. Hue 120 is
  // red here, at full saturation.
  const float want[] = {86, 68, 50, 32, 14};
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_NEAR(t.hls[j + 2][1], want[j], 1e-4) << j;
    EXPECT_EQ(t.hls[j + 2][0], 120.0f);
    EXPECT_EQ(t.hls[j + 2][2], 100.0f);
  }
  // 253 + 2 = 255 leaves no index for the logo. With 251 shades the count is 253 and the logo just
  // fits at 254 and 255.
  PNWCDF("Mono-Blue", 253, {}, {});
  EXPECT_EQ(t.count, 255);
  EXPECT_EQ(t.logo, (std::array<int, 2>{-1, -1})) << "no room below 256";
  PNWCDF("Mono-Grey", 251, {}, {});
  EXPECT_EQ(t.logo, (std::array<int, 2>{254, 255}));
  PNWCDF("Mono-Grey", 1, {}, {});
  EXPECT_EQ(t.count, 3);
  // One shade has no range to divide and takes the middle of 86 and 14.
  EXPECT_EQ(t.hls[2][1], 50.0f) << "a single shade";

  const std::string_view names[] = {"Sea", "Sky"};
  // Each triple is hue, lightness and saturation. The two colours land at indexes 2 and 3, after
  // the first two entries.
  const std::array<float, 3> hls[] = {{200, 40, 80}, {220, 70, 60}};
  PNWCDF("Specified", 2, names, hls);
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.names[3].trimmed(), "Sky");
  // Colour names are matched in either case, also those given by the caller, and GET returns them
  // in capitals.
  FixedText<20> colour("sky");
  PNOCOL("PUT", "LINE", 0, colour.span());
  PNOCOL("GET", "LINE", 0, colour.span());
  EXPECT_EQ(text(colour), "SKY");

  // Unlike colour names, the table name must match exactly. An unknown one leaves an empty table,
  // which PNWCTB then reports as not initialised.
  PNWCDF("default", 0, {}, {});
  EXPECT_EQ(t.count, 0) << "names are compared exactly";
  PNWCTB();
  EXPECT_NE(shown().find("The colour table has not been initialized"), std::string::npos);
}

TEST_F(PnOptTest, ObjectColoursByName) {
  const int icur = addCurve();
  FixedText<20> colour("red");
  PNOCOL("PUT", "LINE", 0, colour.span());
  PNOCOL("GET", "LINE", 0, colour.span());
  EXPECT_EQ(text(colour), "RED");
  // A shortened colour name is completed, so GET returns the full YELLOW-GREEN.
  colour = "YELLOW-G";
  PNOCOL("PUT", "LINE", 0, colour.span());
  PNOCOL("GET", "LINE", 0, colour.span());
  EXPECT_EQ(text(colour), "YELLOW-GREEN");

  colour = "CYAN";
  // Number 0 sets the polygon edges together, so edge 10 reads back as CYAN. Edge 11 is out of
  // range: a blank and a message.
  PNOCOL("PUT", "POLYGON-EDGE", 0, colour.span());
  PNOCOL("GET", "POLYGON-EDGE", 10, colour.span());
  EXPECT_EQ(text(colour), "CYAN");
  PNOCOL("GET", "POLYGON-EDGE", 11, colour.span());
  EXPECT_TRUE(colour.blank());
  EXPECT_NE(shown().find("PNOCOL called with GET and illegal polygon edge number: 11"), std::string::npos);

  colour = "blue";
  PNOCOL("PUT", "CURVE", icur, colour.span());
  EXPECT_EQ(pnGraph().slots[0].colour, 4);
  // A curve number that is not in the graph gives a blank instead of keeping the buffer's old
  // text.
  PNOCOL("GET", "CURVE", icur + 7, colour.span());
  EXPECT_TRUE(colour.blank());
  // "def" is short for DEFAULT and takes the curve's own colour away again.
  colour = "def";
  PNOCOL("PUT", "CURVE", icur, colour.span());
  PNOCOL("GET", "CURVE", icur, colour.span());
  EXPECT_EQ(text(colour), "DEFAULT");

  // A GRAPH display keeps no element colours.
  colour = "RED";
  PNOCOL("PUT", "ELEMENT-NODE", 0, colour.span());
  PNOCOL("GET", "ELEMENT-NODE", 0, colour.span());
  EXPECT_TRUE(colour.blank());

  colour = "PUCE";
  PNOCOL("PUT", "TEXT", 0, colour.span());
  PNOCOL("PUT", "WIDGET", 0, colour.span());
  const std::string lines = shown();
  EXPECT_NE(lines.find("PNOCOL called with illegal COLOUR: PUCE"), std::string::npos) << lines;
  EXPECT_NE(lines.find("PNOCOL called with illegal OBJECT: WIDGET"), std::string::npos) << lines;

  PNWCIN("LINE", "ELEMENT-EDGE");
  // The first index is the display number less one, so 1 belongs to display 2, "G". The second
  // stands for the LINE primitive, and 7 for the element edge.
  EXPECT_EQ(pncommon().attributeSets[1][1], 7);
  // PNWCIN links a primitive to a high-level object. CURVE is not a primitive and NODE is not such
  // an object, so both calls are refused with their own message.
  PNWCIN("CURVE", "DEFAULT");
  PNWCIN("LINE", "NODE");
  const std::string more = shown();
  EXPECT_NE(more.find("PNWCIN called with illegal primitive: CURVE"), std::string::npos) << more;
  EXPECT_NE(more.find("PNWCIN called with illegal high-level object: NODE"), std::string::npos) << more;
}

TEST_F(PnOptTest, PrimitivesTakeTheColourOfTheirAttributeSet) {
  int status = 0;
  PNNDIS("2D", "D", status);
  PNSDIS("2D", "D", status);
  ASSERT_EQ(status, 0);
  FixedText<20> colour("RED");
  PNOCOL("PUT", "ELEMENT-EDGE", 0, colour.span());
  colour = "CYAN";
  PNOCOL("PUT", "LINE", 0, colour.span());
  // Without colour in use the result would be 1 for anything but the background, and the sets
  // could not be told apart.
  pncommon().colourInUse = true;
  EXPECT_EQ(pnPrimitiveColour(2), 5) << "its own colour";
  // From here on LINE takes the element edge's RED, index 2, in place of its own CYAN, index 5.
  // Text has no such link and is unaffected.
  PNWCIN("LINE", "ELEMENT-EDGE");
  EXPECT_EQ(pnPrimitiveColour(2), 2) << "the element edge's colour";
  EXPECT_EQ(pnPrimitiveColour(8), 1) << "text keeps its default";
  // The selection belongs to the display number: GRAPH display 1 shares
  // it, but has no element colours and falls back to the default.
  PNSDIS("GRAPH", "PLINOR RESERVED", status);
  EXPECT_EQ(pncommon().attributeSets[0][1], 7);
  EXPECT_EQ(pnPrimitiveColour(2), 1);
}

TEST_F(PnOptTest, DefaultColourRules) {
  PnCommon& p = pncommon();
  p.colourInUse = true;
  struct Case {
    int object, colour, index;
  };
  // A colour of -1 asks for the object's default, which differs from object to object. A colour
  // that has been set passes through unchanged, as 2 does for object -3, and so does the
  // background, 0.
  const Case colourCases[] = {
      {-1, -1, 7},  {-2, -1, 5}, {-4, -1, 1}, {-13, -1, 13}, {-14, -1, 7}, {-27, -1, 7},
      {2, -1, 1},   {5, -1, 7},  {6, -1, 5},  {7, -1, 2},    {8, -1, 1},   {-3, 2, 2},
      {2, 0, 0},
  };
  for (const Case& c : colourCases) EXPECT_EQ(PNWGCO(c.object, c.colour), c.index) << c.object << " " << c.colour;
  // An object number without a default still gets a usable index, 1, along with the message.
  EXPECT_EQ(PNWGCO(9, -1), 1);
  const std::string lines = shown();
  // One message line, wrapped on the screen.
  EXPECT_NE(lines.find("Illegal use of PNWGCO: Trying to get a default colour for an unknown"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("object number: 9"), std::string::npos) << lines;
  p.colourInUse = false;
  // Without colours the index is reduced to two values: 0 stays the background, and 2, 33 or a
  // default asked for with -1 become 1.
  const Case monoCases[] = {{-1, 2, 1}, {-5, -1, 1}, {8, 0, 0}, {2, 33, 1}};
  for (const Case& c : monoCases) EXPECT_EQ(PNWGCO(c.object, c.colour), c.index) << c.object << " " << c.colour;
  EXPECT_EQ(PNWGCO(9, -1), 1) << "everything but the background is the foreground";
}

}  // namespace
}  // namespace liskavor
