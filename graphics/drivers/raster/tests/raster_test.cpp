// The shared picture-code interpreter against a recording drawing target:
// buffering of polylines, polygons, cell rows, markers, arcs, text
// placement and the attribute codes.
#include "graphics/drivers/raster/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace liskavor {
namespace {

// Holds copies of the points, because the spans handed to a target need not outlive the call.
struct Line {
  std::vector<int> x, y;
  RasterAttributes a;
};
struct Row {
  int x, y;
  std::vector<int> v;
};

// Keeps the calls in the order they arrive, so the tests can check both how the interpreter splits
// its output and what it leaves out.
class Recorder : public RasterTarget {
 public:
  std::vector<Line> lines;
  std::vector<Line> polygons;
  std::vector<Row> rows;
  std::vector<RasterTextRecord> texts;
  std::vector<RasterArc> arcs;
  std::vector<int> colourStarts;
  int width = 37;  // what every string measures

  void polyline(std::span<const int> x, std::span<const int> y, const RasterAttributes& a) override {
    lines.push_back({{x.begin(), x.end()}, {y.begin(), y.end()}, a});
  }
  void polygon(std::span<const int> x, std::span<const int> y, int colour, int state) override {
    // A polygon has no line attributes of its own: its state is stored in the slot of the line
    // type, and that is where the polygon test reads it back.
    polygons.push_back({{x.begin(), x.end()}, {y.begin(), y.end()}, {colour, state, 0}});
  }
  void cellRow(int x, int y, std::span<const int> v) override { rows.push_back({x, y, {v.begin(), v.end()}}); }
  void setColours(int start, std::span<const int>, int) override { colourStarts.push_back(start); }
  int text(std::span<const int>, const RasterTextRecord& r, int, bool draw) override {
    // With draw false the call only measures: the caller gets the width, but no record is kept.
    if (draw) texts.push_back(r);
    return width;
  }
  void arc(const RasterArc& a, const RasterAttributes&) override { arcs.push_back(a); }
};

// An interpreter on a square of 1000 pixels with no device commands of its own.
class Plain : public RasterInterpreter {
 public:
  // The scales are set before computeMapping is called. With 1000 pixels per unit on both axes, a
  // coordinate of 0.1 is pixel 100 in the tests below.
  explicit Plain(RasterState& s, Recorder& r) : RasterInterpreter(s, r) {
    resetForOpen(255);
    s.scaleS = s.scaleT = 1000;
    s.realCap[3] = 0.338f * 1000 / 1279 / 1000;
    computeMapping();
  }
  int clears = 0;

 protected:
  void deviceWindow(int, int, std::span<const std::int32_t>) override {}
  void clearAll() override { ++clears; }
  void releaseAll() override {}
  void beginPicture() override {}
  void updatePicture() override {}
  void highlight(int, int) override {}
  int eraseColour() override { return 0; }
};

class RasterTest : public ::testing::Test {
 protected:
  // The view state lives outside the fixture and would carry over from one test to the next. SetUp
  // runs after the members are constructed, so this reset also follows the computeMapping in
  // Plain's constructor.
  void SetUp() override { rasterviewReset(); }
  // Builds an output block: word 1 holds the number of words and the picture code starts at word
  // 2. The words must fit in the block, since the copy does not check.
  void send(std::vector<std::int32_t> words) {
    d.out[1] = static_cast<int>(words.size());
    std::copy(words.begin(), words.end(), d.out.begin() + 2);
    in.interpret(d);
  }
  // As used below, sub-code 1 moves to a position and 3 draws to it, while 5 and 9 set the two
  // reference points needed by arcs and text.
  void pos(int sub, float x, float y) { send({pcWord(5, sub, 0), realWord(x), realWord(y), realWord(0)}); }
  // The value travels inside the code word itself, so the block is a single word long.
  void attr(int cls, int sub, int value) { send({pcWord(cls, sub, static_cast<std::uint32_t>(value))}); }

  VorpDeviceState d;
  RasterState s;
  Recorder rec;
  Plain in{s, rec};
};

TEST_F(RasterTest, NormalisedUnitsCoverThePixelsOfTheSmallerSideRounded) {
  // (0.0004, 0.9996) lands 0.4 pixel in: rounded to pixels 0 and 1000.
  pos(1, 0.0004f, 0.0004f);
  pos(3, 0.9996f, 0.9996f);
  pos(3, 0.5f, 0.2494f);
  // Points stay buffered until something ends the run; without the flush nothing would have been
  // recorded yet.
  in.flush();
  ASSERT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(rec.lines[0].x, (std::vector<int>{0, 1000, 500}));
  EXPECT_EQ(rec.lines[0].y, (std::vector<int>{0, 1000, 249}));
}

TEST_F(RasterTest, WidthCodesGivePixelWidths) {
  struct Case {
    int cls, sub, value, width;
  };
  // The values 140 and 141 pin the step from width 0 to width 2 in class 8. The value 0 comes
  // right after a case that left width 6, so it also shows that the width goes back down.
  for (const Case c : {Case{8, 2, 140, 0}, {8, 2, 141, 2}, {8, 2, 255, 6}, {8, 2, 0, 0}, {12, 2, 15, 0},
                       {12, 2, 25, 2}, {12, 2, 200, 6}}) {
    attr(c.cls, c.sub, c.value);
    EXPECT_EQ(s.lineWidth, c.width) << c.cls << "/" << c.value;
  }
}

TEST_F(RasterTest, LongLinesGoOutInRunsOf200PointsThatJoin) {
  pos(1, 0, 0);
  for (int i = 1; i <= 450; ++i) pos(3, static_cast<float>(i) / 1000.0f, 0.5f);
  in.flush();
  ASSERT_EQ(rec.lines.size(), 3u);
  EXPECT_EQ(rec.lines[0].x.size(), 200u);
  EXPECT_EQ(rec.lines[1].x.size(), 200u);
  // The move and 450 draws make 451 points. Two of them are sent twice, as the end of one run and
  // the start of the next: 200 + 200 + 53 = 453.
  EXPECT_EQ(rec.lines[2].x.size(), 53u);
  // Each run starts where the previous ended.
  EXPECT_EQ(rec.lines[1].x.front(), rec.lines[0].x.back());
  EXPECT_EQ(rec.lines[2].x.front(), rec.lines[1].x.back());
  EXPECT_EQ(rec.lines[2].x.back(), 450);
  // A colour change ends the run and a new one starts at the current point.
  send({pcWord(11, 0, 1), 3});
  pos(3, 0.5f, 0.6f);
  in.flush();
  ASSERT_EQ(rec.lines.size(), 4u);
  EXPECT_EQ(rec.lines[3].x, (std::vector<int>{450, 500}));
  EXPECT_EQ(rec.lines[3].a.colour, 3);
}

TEST_F(RasterTest, PolygonOfManyPointsKeepsTheFirst199AndTheLast) {
  attr(8, 11, 1);
  pos(1, 0, 0);
  for (int i = 1; i <= 250; ++i) pos(3, static_cast<float>(i) / 1000.0f, 0.1f);
  attr(8, 11, 0);
  ASSERT_EQ(rec.polygons.size(), 1u);
  const Line& p = rec.polygons[0];
  ASSERT_EQ(p.x.size(), 200u);
  // The move to (0, 0) gives no vertex, so the first one comes from i = 1. Entry 198 is i = 199,
  // the points 200 to 249 are dropped, and the last slot holds i = 250.
  EXPECT_EQ(p.x[0], 1);
  EXPECT_EQ(p.x[198], 199);
  EXPECT_EQ(p.x[199], 250);
  EXPECT_EQ(p.a.lineType, 1);  // the polygon state: solid
  EXPECT_TRUE(rec.lines.empty());
}

TEST_F(RasterTest, CellRowsComeInPiecesOf200) {
  std::vector<std::int32_t> ops = {10, 20};
  for (int i = 0; i < 450; ++i) ops.push_back(i % 300);
  // Called directly, because 450 cells do not fit in one output block. The start x advances by the
  // cells already sent: 10, 210, 410.
  in.cellRow(ops);
  ASSERT_EQ(rec.rows.size(), 3u);
  EXPECT_EQ(rec.rows[0].x, 10);
  EXPECT_EQ(rec.rows[1].x, 210);
  EXPECT_EQ(rec.rows[2].x, 410);
  EXPECT_EQ(rec.rows[0].v.size(), 200u);
  EXPECT_EQ(rec.rows[1].v.size(), 200u);
  EXPECT_EQ(rec.rows[2].v.size(), 50u);
  EXPECT_EQ(rec.rows[2].v.back(), 449 % 300);
  // Through an output block; an index above the maximum colour index becomes 1.
  send({pcWord(11, 6, 0), 0, 5, 256, 255});
  ASSERT_EQ(rec.rows.size(), 4u);
  EXPECT_EQ(rec.rows[3].y, 5);
  EXPECT_EQ(rec.rows[3].v, (std::vector<int>{1, 255}));
}

TEST_F(RasterTest, MarkerNineIsThePlusAndTheCross) {
  s.markerScale = 8;  // h = 4
  pos(1, 0.1f, 0.1f);
  attr(8, 0, 9);
  ASSERT_EQ(rec.lines.size(), 4u);
  auto seg = [&](int i) {
    return std::vector<int>{rec.lines[i].x[0], rec.lines[i].y[0], rec.lines[i].x[1], rec.lines[i].y[1]};
  };
  // The marker sits at pixel (100, 100) and its arms reach 2h = 8 pixels to either side, hence 92
  // and 108.
  EXPECT_EQ(seg(0), (std::vector<int>{100, 92, 100, 108}));
  EXPECT_EQ(seg(1), (std::vector<int>{92, 100, 108, 100}));
  EXPECT_EQ(seg(2), (std::vector<int>{92, 92, 108, 108}));
  EXPECT_EQ(seg(3), (std::vector<int>{92, 108, 108, 92}));
  for (const Line& l : rec.lines) EXPECT_EQ(l.a, (RasterAttributes{1, 1, 0}));
}

TEST_F(RasterTest, ArcsAreComputedAndMoveTheCurrentPoint) {
  struct Case {
    float ex, ey;
    // Angles are in 64ths of a degree: a quarter turn is 5760 and the full circle 23040. Clockwise
    // extents are negative.
    int direction, start, extent;
  };
  // Centre (500, 500), start (600, 500): a quarter anticlockwise, the same
  // end clockwise, and an end within 2 pixels: the full circle.
  for (const Case c : {Case{0.5f, 0.6f, 0, 0, 90 * 64}, {0.5f, 0.6f, 1, 0, -270 * 64}, {0.6f, 0.5005f, 0, 0, 23040}}) {
    rec.arcs.clear();
    pos(1, 0.6f, 0.5f);
    pos(9, 0.5f, 0.5f);
    pos(5, c.ex, c.ey);
    attr(8, 8, c.direction);
    ASSERT_EQ(rec.arcs.size(), 1u);
    EXPECT_EQ(rec.arcs[0].start, c.start);
    EXPECT_EQ(rec.arcs[0].extent, c.extent);
    // The radius is 100 pixels, so the enclosing square starts at 500 - 100 and has a side of 200.
    EXPECT_EQ(rec.arcs[0].left, 400);
    EXPECT_EQ(rec.arcs[0].side, 200);
    // The current point is kept as an unrounded pixel position plus one half, and it moves to the
    // given end even when the full circle is drawn.
    EXPECT_FLOAT_EQ(s.current[1], c.ey * 1000 + 0.5f);
  }
}

TEST_F(RasterTest, LeftJustifiedTextContinuesWhereTheStringReallyEnded) {
  send({pcWord(4, 7, 0), realWord(0), realWord(1)});
  auto text = [&](float x0, float x1) {
    pos(5, x1, 0.5f);      // end of the baseline
    pos(9, x0, 0.52f);     // end of the up vector: 20 pixels
    // Two characters are packed into one word, the first in the higher byte; the count of 2 goes
    // in the code word.
    send({pcWord(7, 1, 2), ('a' << 8) | 'b'});
  };
  pos(1, 0.1f, 0.5f);
  text(0.1f, 0.2f);
  text(0.2f, 0.3f);  // the package's nominal start is x = 200
  ASSERT_EQ(rec.texts.size(), 2u);
  EXPECT_EQ(rec.texts[0].x, 100);
  EXPECT_EQ(rec.texts[0].height, 20);
  // The first string starts at 100 and measures 37, so the second is placed at 137 instead of its
  // nominal 200.
  EXPECT_EQ(rec.texts[1].x, 100 + rec.width);
  // Too small (B = 0.04: height 0.8 pixel): nothing drawn, the point moves.
  send({pcWord(4, 7, 0), realWord(0), realWord(0.04f)});
  text(0.3f, 0.4f);
  EXPECT_EQ(rec.texts.size(), 2u);
  EXPECT_FLOAT_EQ(s.current[0], 400.5f);
  EXPECT_EQ(s.penState, 2);
}

TEST_F(RasterTest, ColourRepresentationsOutsideTheTableChangeNothing) {
  // With a maximum index of 255, a start of 256 is refused, while 254 is accepted below although
  // its three triples run past the end.
  send({pcWord(11, 1, 0), 256, 1, 2, 3});
  EXPECT_TRUE(rec.colourStarts.empty());
  send({pcWord(11, 1, 0), 254, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(rec.colourStarts, std::vector<int>{254});
  RasterState two;
  Recorder mono;
  Plain m(two, mono);
  m.resetForOpen(1);
  // Only the code and the index are written here. Words 4 to 6 still hold 1, 2, 3 from the
  // previous block, so the triple is complete and the refusal comes from the two-colour device.
  d.out[1] = 5;
  d.out[2] = pcWord(11, 1, 0);
  d.out[3] = 1;
  m.interpret(d);
  EXPECT_TRUE(mono.colourStarts.empty());
}

}  // namespace
}  // namespace liskavor
