// The point pipeline and clipper, lines, markers, colours and inquiries.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/tests/recording_driver.h"

namespace liskavor {
namespace {

using Words = std::vector<std::int32_t>;

// One position word with its three coordinates.
Words pos(int word, float x, float y, float z = 0.0f) { return {word, realWord(x), realWord(y), realWord(z)}; }
// 0x15 is class 5 with sub-code 1, and 0x35 is the same class with sub-code 3. The z word keeps
// its default 0, so both helpers suit only points in the plane z = 0.
Words move(float x, float y) { return pos(0x15, x, y); }
Words draw(float x, float y) { return pos(0x35, x, y); }
// Joins the parts into one flat list, the form outputWords() returns. Block boundaries are lost on
// both sides, so a comparison checks the words and their order but not how they were split into
// blocks.
Words cat(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class LineTest : public VorpTest {
 protected:
  // A device with a colour table, a picture open, window 0..10 square,
  // clipping on.
  void open(std::array<int, 3> caps = {0, 0, 1}) {
    rec.install(90, caps);
    NITDEV(90);
    CLICTL(1);
    const float w[] = {0, 10, 0, 10};
    WINDW(w);
    BGNPIC(1);
    // A failed ASSERT leaves only this helper, not the test that called it, and the clear below is
    // then skipped.
    ASSERT_FALSE(vorpStopped());
    // Drops what opening the device and the picture sent, so that a test compares only its own
    // words.
    rec.clear();
  }
};

// One LINE call: pen 0 moves to the point, and the other values used here draw to it with that pen
// code.
struct Step {
  float x, y;
  int pen;
};

TEST_F(LineTest, ClippingEdgeCases) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Words words;
  };
  // The window is 0..10 both ways. From (15,5) to (5,6) the edge x = 10 is reached halfway, hence
  // the move to (10,5.5). The line from (9,12) to (12,9) keeps x + y = 21 while the corner (10,10)
  // has only 20, so it passes outside. 0x218 is class 8, sub-code 1, value 2: pen code 2, sent
  // before the first draw that uses it.
  const Case cases[] = {
      {"inside: one move, a draw per point", {{1, 1, 0}, {2, 2, 1}, {3, 1, 1}}, cat({move(1, 1), draw(2, 2), draw(3, 1)})},
      {"leaving and re-entering: draw, move, draw",
       {{5, 5, 0}, {15, 5, 1}, {5, 6, 1}},
       cat({move(5, 5), draw(10, 5), move(10, 5.5f), draw(5, 6)})},
      {"past a corner: nothing", {{9, 12, 0}, {12, 9, 1}}, {}},
      {"move outside, then a draw inside: move to the clipped start",
       {{-5, 5, 0}, {5, 5, 1}},
       cat({move(0, 5), draw(5, 5)})},
      {"outside to outside across: entry and exit", {{-5, 5, 0}, {15, 5, 1}}, cat({move(0, 5), draw(10, 5)})},
      {"wholly outside on one side: nothing", {{11, 1, 0}, {12, 9, 1}}, {}},
      {"pen code sent once, again when it changes",
       {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 4, 2}},
       cat({move(1, 1), draw(2, 2), {0x218}, draw(3, 3), draw(4, 4)})},
      {"through a corner region into the window",
       {{-2, -2, 0}, {4, 4, 1}},
       cat({move(0, 0), draw(4, 4)})},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with the pen code 1 sent and a move pending.
    LINE(0, 0, 1);
    // Ends the set-up on a move that has not been sent, so a case that begins with its own move
    // must show only that one.
    LINE(0, 0, 0);
    rec.clear();
    // The cases share one picture. With the sent code fixed at 1, draws with pen 1 emit no pen
    // word, whatever pen the case before ended with.
    vorpcom().penSent = 1;
    for (const Step& s : c.steps) LINE(s.x, s.y, s.pen);
    EXPECT_EQ(rec.outputWords(), c.words);
  }
  EXPECT_FALSE(vorpStopped());
}

TEST_F(LineTest, RelativeLinesAndUnclippedPoints) {
  open();
  CLICTL(0);
  LINE(0, 0, 0);
  LINER(1, 1, 1);
  LINER(1, 1, 1);
  float x, y, z;
  DATUSR(x, y, z);
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{2, 2, 0}));
  // Without clipping a point far outside is drawn as it is.
  LINE(50, -3, 1);
  EXPECT_EQ(rec.outputWords(), cat({move(0, 0), draw(1, 1), draw(2, 2), draw(50, -3)}));
  // A transformation applies to the displacement as a direction: the
  // translation leaves it alone, the scale doubles it.
  rec.clear();
  SCAL(2, 0);
  XLAT3(100, 0, 0);
  // The displacement (1,0) becomes (2,0) under the scale, so the line runs from (50,-3) to
  // (52,-3). Had the translation counted, x would be 100 further on. No move is expected, because
  // the line continues from the last point drawn.
  LINER(1, 0, 1);
  EXPECT_EQ(rec.outputWords(), draw(52, -3));
}

TEST_F(LineTest, ErrorsOfLines) {
  const float w[] = {0, 10, 0, 10};
  rec.install(90);
  NITDEV(90);
  WINDW(w);
  printed();
  LINE(1, 1, 1);
  EXPECT_EQ(printed(), shortReport(8, 2, 3, 106, 0, 0));
  LINE(2, 2, 1);
  EXPECT_EQ(printed(), "");
  BGNPIC(1);
  rec.clear();
  LINE(2, 2, 256);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(printed(), shortReport(11, 3, 6, 106, 3, 256));
  for (const RecordedCall& c : rec.calls) EXPECT_NE(c.words, draw(2, 2));

  // DATDEV with no device, then device data with real 7 left at 1.0.
  std::array<int, 4> ints{};
  std::array<float, 7> reals{};
  // The stop above restarted the package, so this is call 1 again and no device is open.
  DATDEV(ints, 0, reals, 7);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(printed(), shortReport(4, 3, 1, 300, 0, 0));
  rec.install(90);
  rec.reals = {2.0f, 1.5f, 1.0f, 0.2f, 0.0005f, 1.0f};  // six reals: real 7 stays 1.0
  NITDEV(90);
  DATDEV(ints, 2, reals, 7);
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(reals[0], 2.0f);
  // The recorder writes only as many reals as it has, so real 7 was not answered by the device. It
  // then takes the value of real 5, here 0.0005; the next query shows that a real 7 of the
  // device's own is kept.
  EXPECT_EQ(reals[6], 0.0005f);
  rec.reals = {2.0f, 1.5f, 1.0f, 0.2f, 0.0005f, 1.0f, 0.0004f};
  DATDEV(ints, 2, reals, 7);
  EXPECT_EQ(reals[6], 0.0004f);
}

TEST_F(LineTest, Markers) {
  open();
  MSIZE(0.02f);
  LINE(5, 5, 0);
  MARKER(3);
  MARKER(4);
  LINE(20, 5, 0);
  MARKER(5);  // outside the window: not drawn
  // 0x164 is class 4, sub-code 6 with one operand, the marker size. Both markers stand at (5,5),
  // so the move is sent once, followed by 0x308 and 0x408: class 8, sub-code 0, with the marker
  // number as value.
  EXPECT_EQ(rec.outputWords(), cat({{0x164}, {realWord(0.02f)}, move(5, 5), {0x308, 0x408}}));
  printed();
  // A negative size is an error of severity 2: it is reported, the package goes on, and the
  // earlier 0.02 stays in force.
  MSIZE(-1);
  EXPECT_EQ(printed(), shortReport(11, 2, vorpcom().err[4], 198, 1, -1));
  float size = 0;
  DATMAR(size);
  EXPECT_EQ(size, 0.02f);
}

TEST_F(LineTest, ColourTableBlocks) {
  open();
  std::vector<float> r(50), g(50), b(50);
  for (int i = 0; i < 50; ++i) {
    r[static_cast<std::size_t>(i)] = static_cast<float>(i) / 49.0f;
    g[static_cast<std::size_t>(i)] = 1.0f;
    b[static_cast<std::size_t>(i)] = 0.5f;
  }
  COTRGB(10, r, g, b, 50);
  ASSERT_EQ(rec.calls.size(), 2u);
  const Words& first = rec.calls[0].words;
  const Words& second = rec.calls[1].words;
  // A block holds its start index and three words per colour. The first takes 39 colours, 1 + 3 x
  // 39 = 118 operands, and the second the other 11, 1 + 3 x 11 = 34, starting at index 10 + 39 =
  // 49. Components are scaled by 255 and cut, not rounded: 0.5 gives 127.
  EXPECT_EQ(first[0], pcWord(11, 1, 118));
  EXPECT_EQ(first.size(), 119u);
  EXPECT_EQ(first[1], 10);
  EXPECT_EQ(first[2], 0);
  EXPECT_EQ(first[3], 255);
  EXPECT_EQ(first[4], 127);
  EXPECT_EQ(second[0], pcWord(11, 1, 34));
  EXPECT_EQ(second.size(), 35u);
  EXPECT_EQ(second[1], 49);
  EXPECT_EQ(second[second.size() - 3], 255);
  rec.clear();
  COTIND(12);
  EXPECT_EQ(rec.outputWords(), (Words{pcWord(11, 0, 1), 12}));
}

TEST_F(LineTest, ColourMapWithoutTable) {
  open({0, 0, 0});
  COTIND(12);
  // Without a colour table the index goes through a map of eight entries. Index 12 lies beyond it
  // and is sent as value 0, while DATATR below still reports 12.
  EXPECT_EQ(rec.outputWords(), Words{pcWord(8, 3, 0)});
  std::array<int, 5> attrs{};
  std::array<float, 2> reals{};
  DATATR(attrs, 5, reals, 2);
  EXPECT_EQ(attrs[4], 12);
  EXPECT_EQ(reals[1], 1.0f);
  const float r[] = {1}, g[] = {0.5f}, b[] = {0};
  COTRGB(3, r, g, b, 1);
  EXPECT_EQ(vorpdev().colourMap[0][3], 50);
  COTRGB(9, r, g, b, 1);  // beyond the map: nothing changes
  EXPECT_EQ(vorpdev().colourMap[0], (std::array<int, 8>{100, 0, 60, 50, 20, 50, 10, 40}));
  struct MapCase {
    int r, g, b, value;
  };
  // The two cases with green 191 and 192 differ by a single step yet give 50 and 40, so they pin
  // the border between two codes.
  for (const MapCase& c : {MapCase{0, 0, 0, 100}, MapCase{255, 255, 255, 0}, MapCase{200, 10, 220, 10},
                           MapCase{10, 100, 130, 0}, MapCase{255, 191, 0, 50}, MapCase{255, 192, 0, 40},
                           MapCase{0, 255, 255, 70}, MapCase{128, 63, 127, 60}})
    EXPECT_EQ(COTMAP(c.r, c.g, c.b), c.value) << c.r << " " << c.g << " " << c.b;
}

TEST(HlsTest, MatchesTheColorsysConversion) {
  // Reference values from Python's colorsys.hls_to_rgb(h / 360, l, s).
  struct Case {
    float h, l, s;
    double r, g, b;
  };
  // Hue is in degrees, lightness and saturation run from 0 to 1. For {30, 0.75, 0.4} the upper
  // level is 0.75 + 0.4 - 0.3 = 0.85 and the lower 2 x 0.75 - 0.85 = 0.65; hue 30 is halfway
  // through the first sixth, so green is 0.75.
  const Case cases[] = {
      {0, 0.5, 1, 1.000000000, 0.000000000, 0.000000000},   {120, 0.5, 1, 0.000000000, 1.000000000, 0.000000000},
      {240, 0.25, 0.5, 0.125000000, 0.125000000, 0.375000000}, {30, 0.75, 0.4, 0.850000000, 0.750000000, 0.650000000},
      {200, 0.6, 0.9, 0.240000000, 0.720000000, 0.960000000}, {359, 0.1, 0.3, 0.130000000, 0.070000000, 0.071000000},
      {90, 0.5, 0, 0.500000000, 0.500000000, 0.500000000},   {300, 0.4, 1, 0.800000000, 0.000000000, 0.800000000},
      {60, 0.9, 0.2, 0.920000000, 0.920000000, 0.880000000},
  };
  for (const Case& c : cases) {
    float a = c.h, b = c.l, d = c.s;
    // HLSRGB overwrites its arguments with red, green and blue, so it works on copies of the const
    // case.
    HLSRGB(a, b, d);
    EXPECT_NEAR(a, c.r, 1e-6) << c.h;
    EXPECT_NEAR(b, c.g, 1e-6) << c.h;
    EXPECT_NEAR(d, c.b, 1e-6) << c.h;
  }
}

TEST(HeaderTextTest, Kinds) {
  EXPECT_EQ(HDRTXT(1), "ULVAR(VORP-F)");
  EXPECT_EQ(HDRTXT(2), "?");
  // For kinds 4 and 5 only the width is checked, not the text.
  EXPECT_EQ(HDRTXT(4).size(), 8u);
  EXPECT_EQ(HDRTXT(5).size(), 24u);
  EXPECT_EQ(LENTRM("ab  "), 2);
  EXPECT_EQ(LENTRM("   "), 0);
}

}  // namespace
}  // namespace liskavor
