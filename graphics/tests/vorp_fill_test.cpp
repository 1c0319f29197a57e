// Polygons: device styles, hatch and pattern fills, fill definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/tests/recording_driver.h"

namespace liskavor {
namespace {

using Words = std::vector<std::int32_t>;

struct Segment {
  float x0, y0, x1, y1;
};

// The move-draw pairs of a recorded stream (fill words skipped).
std::vector<Segment> segments(const std::vector<RecordedCall>& calls) {
  std::vector<Segment> out;
  float mx = 0, my = 0;
  for (const RecordedCall& c : calls) {
    if (c.operation != kDrvOutput || c.words.size() != 4) continue;
    const float x = wordReal(c.words[1]);
    const float y = wordReal(c.words[2]);
    if (c.words[0] == 0x15) {
      mx = x;
      my = y;
    } else if (c.words[0] == 0x35) {
      out.push_back({mx, my, x, y});
      mx = x;
      my = y;
    }
  }
  return out;
}

int countWord(const std::vector<RecordedCall>& calls, std::int32_t word) {
  int n = 0;
  for (const RecordedCall& c : calls)
    if (c.operation == kDrvOutput && !c.words.empty() && c.words[0] == word) ++n;
  return n;
}

class FillTest : public VorpTest {
 protected:
  void open(std::array<int, 3> caps, bool clip, std::array<float, 4> window = {-1, 2, -1, 2}) {
    rec.install(90, caps);
    NITDEV(90);
    CLICTL(clip ? 1 : 0);
    WINDW(window);
    BGNPIC(1);
    ASSERT_FALSE(vorpStopped());
    rec.clear();
  }
  static constexpr float kSqX[] = {0, 1, 1, 0};
  static constexpr float kSqY[] = {0, 0, 1, 1};
};

TEST_F(FillTest, DeviceStyleOutline) {
  for (bool clip : {false, true}) {
    SCOPED_TRACE(clip);
    vorpReset();
    open({0, 0, 1}, clip);
    POLY(kSqX, kSqY, 4, 1);
    ASSERT_FALSE(vorpStopped());
    ASSERT_GE(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls.front().words, Words{pcWord(8, 11, 1)});
    EXPECT_EQ(rec.calls.back().words, Words{pcWord(8, 11, 0)});
    const std::vector<Segment> s = segments(rec.calls);
    ASSERT_EQ(s.size(), 4u);  // five points: a move and four draws
    EXPECT_EQ(countWord(rec.calls, 0x15), 1);
    EXPECT_EQ(s.back().x1, 0.0f);
    EXPECT_EQ(s.back().y1, 0.0f);
  }
  // Wholly outside with clipping on: only the two fill mode words.
  vorpReset();
  open({0, 0, 1}, true);
  const float fx[] = {5, 6, 6}, fy[] = {5, 5, 6};
  POLY(fx, fy, 3, 2);
  EXPECT_EQ(rec.outputWords(), (Words{pcWord(8, 11, 2), pcWord(8, 11, 0)}));
  // Half outside: the outline is cut at the window edge x = 2.
  rec.clear();
  const float hx[] = {1, 3, 3, 1}, hy[] = {0, 0, 1, 1};
  POLY(hx, hy, 4, 1);
  float xmax = 0;
  for (const Segment& s : segments(rec.calls)) xmax = std::max({xmax, s.x0, s.x1});
  EXPECT_FLOAT_EQ(xmax, 2.0f);
}

TEST_F(FillTest, PackageHatching) {
  struct Case {
    int style;
    float angle;  // degrees
  };
  for (const Case c : {Case{3, 135}, Case{12, 90}, Case{6, 0}, Case{10, 22.5f}}) {
    SCOPED_TRACE(c.style);
    vorpReset();
    open({0, 0, 1}, false);
    POLY(kSqX, kSqY, 4, c.style);
    ASSERT_FALSE(vorpStopped());
    EXPECT_EQ(rec.calls.front().words, Words{pcWord(12, 1, 1)});
    EXPECT_EQ(countWord(rec.calls, pcWord(8, 11, 0)), 0);
    const std::vector<Segment> lines = segments(rec.calls);
    ASSERT_FALSE(lines.empty());
    const double th = c.angle * M_PI / 180.0;
    double total = 0;
    std::vector<double> offsets;
    for (const Segment& s : lines) {
      const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
      total += std::hypot(dx, dy);
      // Every line runs at the hatch angle.
      EXPECT_NEAR(dx * std::sin(th) - dy * std::cos(th), 0.0, 1e-5);
      offsets.push_back(-s.x0 * std::sin(th) + s.y0 * std::cos(th));
      // and stays in the square.
      for (float v : {s.x0, s.y0, s.x1, s.y1}) {
        EXPECT_GE(v, -1e-5f);
        EXPECT_LE(v, 1 + 1e-5f);
      }
    }
    // Area over spacing, within one line's length.
    EXPECT_NEAR(total, 100.0, std::sqrt(2.0));
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i - 1] - offsets[i], 0.01, 1e-4);
  }
}

TEST_F(FillTest, CrossingCountsOnHatchLines) {
  open({0, 0, 1}, false, {-1, 30, -1, 30});
  vorpcom().hatchSpacing = 0.25f;
  // A vertex exactly on a hatch line is one crossing, not two.
  const float tx[] = {0, 1, 0}, ty[] = {0, 0.5f, 1};
  POLY(tx, ty, 3, 6);
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(printed(), "");
  // Lines at .25, .5 (through the vertex), .75 and 1 (the apex); the base
  // line y = 0 has both ends of its edges on it, none below: no crossing.
  EXPECT_EQ(segments(rec.calls).size(), 4u);

  // A comb of 11 teeth has 22 crossings on a line: refused, and nothing is
  // written past the crossing table.
  std::vector<float> cx = {0, 21, 21}, cy = {0, 0, 2};
  for (int t = 10; t >= 0; --t) {
    const float left = static_cast<float>(2 * t);
    for (const auto& [x, y] : {std::pair{left, 2.0f}, std::pair{left, 1.0f}, std::pair{left - 1, 1.0f}, std::pair{left - 1, 2.0f}})
      if (x >= 0) {
        cx.push_back(x);
        cy.push_back(y);
      }
  }
  // The last tooth's inner corners fall below 0: close at the left edge.
  cx.push_back(0);
  cy.push_back(2);
  rec.clear();
  const int call = vorpcom().err[4] + 1;
  POLY(cx, cy, static_cast<int>(cx.size()), 6);
  EXPECT_TRUE(vorpStopped());
  EXPECT_EQ(printed(), shortReport(53, 3, call, 134, 4, 21));
}

TEST_F(FillTest, DeviceHatchDefinitionsOncePerDevice) {
  open({0, 0, 1 | 16}, false);
  const std::int32_t def[] = {pcWord(11, 3, 2), 3, 235};
  POLY(kSqX, kSqY, 4, 3);
  Words got = rec.outputWords();
  ASSERT_GE(got.size(), 5u);
  EXPECT_EQ(Words(got.begin(), got.begin() + 5), (Words{pcWord(12, 1, 1), def[0], def[1], def[2], pcWord(8, 11, 3)}));
  EXPECT_EQ(got.back(), pcWord(8, 11, 0));
  EXPECT_EQ(segments(rec.calls).size(), 4u);
  rec.clear();
  POLY(kSqX, kSqY, 4, 3);
  EXPECT_EQ(countWord(rec.calls, def[0]), 0);
  ENDPIC();
  RLSDEV(90);
  NITDEV(90);
  BGNPIC(2);
  rec.clear();
  POLY(kSqX, kSqY, 4, 3);
  EXPECT_EQ(countWord(rec.calls, def[0]), 1);
  EXPECT_FALSE(vorpStopped());
}

TEST_F(FillTest, PatternFills) {
  // A device that fills patterned polygons gets the tile once.
  open({0, 0, 1 | 8 | 32}, false);
  POLY(kSqX, kSqY, 4, 6);
  Words got = rec.outputWords();
  const Words tile = {pcWord(11, 2, 19), 6, 4, 4, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
  ASSERT_GE(got.size(), 1 + tile.size());
  EXPECT_EQ(got[0], pcWord(12, 1, 2));
  EXPECT_EQ(Words(got.begin() + 1, got.begin() + 1 + static_cast<long>(tile.size())), tile);

  // A device that takes cell rows: a bracketed raster of cells.
  vorpReset();
  rec.reals = {1, 1, 1, 1, 0.25f, 1, 0.25f};  // 4 x 4 raster units per NDC unit
  const float unit[] = {0, 1, 0, 1};
  rec.install(90, {0, 0, 1 | 2 | 32});
  NITDEV(90);
  WINDW(unit);
  BGNPIC(1);
  rec.clear();
  const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 1, 1};
  POLY(x, y, 4, 4);
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(countWord(rec.calls, pcWord(12, 0, 1)), 1);
  EXPECT_EQ(countWord(rec.calls, pcWord(12, 0, 0)), 1);
  int rows = 0;
  for (const RecordedCall& c : rec.calls) {
    if (c.words.empty() || pcClass(c.words[0]) != 11 || pcSub(c.words[0]) != 6) continue;
    ++rows;
    // Tile 4: 2 x 2 with cells 2 and 4 set: odd pixels of every row.
    for (std::size_t i = 3; i < c.words.size(); ++i) EXPECT_EQ(c.words[i], ((c.words[1] + int(i) - 3) % 2 == 1) ? 1 : 0);
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace liskavor
