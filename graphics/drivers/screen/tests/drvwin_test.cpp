// The screen driver on the headless window layer: picture code in, pixels
// of the saved PNG images out, checked against the geometry worked out by
// hand; device windows, their errors, and recorded input.
#include "graphics/drivers/screen/drvwin.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "graphics/grdvce.h"
#include "platform/gwin/gwin.h"
#include "tests/support/process_state.h"

namespace liskavor {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// A saved image, read back by cairo's PNG reader.
class Png {
 public:
  explicit Png(const std::string& file) : s_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(s_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0xDEADBEEF;
    const auto* row = cairo_image_surface_get_data(s_) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s_);
    std::uint32_t v = 0;
    std::memcpy(&v, row + 4 * x, 4);
    return v & 0xFFFFFF;
  }
  // Lit (not black) pixels of column X between rows Y0 and Y1.
  int litInColumn(int x, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += at(x, y) != 0;
    return n;
  }
  int lit() const {
    int n = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) n += at(x, y) != 0;
    return n;
  }

 private:
  cairo_surface_t* s_;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    gwReset();
    drvwinReset();
    rasterviewReset();
    dir = fs::current_path() / "png";
    fs::remove_all(dir);
    fs::create_directories(dir);
    gwSetPngDirectory(dir.string());
  }
  void TearDown() override {
    gwReset();
    gwSetPngDirectory("");
    drvwinReset();
  }

  // Opens the device with window 1 of WIDTH x HEIGHT pixels on BACKGROUND.
  void open(int width = 400, int height = 300, int background = 0, int backing = 0) {
    VorpDeviceState& d = vorpdev();
    d.intOpt.fill(0);
    d.intOpt[1] = background;
    d.intOpt[2] = 0;
    d.intOpt[3] = width;
    d.intOpt[4] = 0;
    d.intOpt[5] = height;
    d.intOpt[6] = 1;  // pixels
    d.intOpt[7] = backing;
    d.ctl.fill(0);
    d.ctl[0] = 16 * 256 + 64;
    d.ctl[3] = kWinDeviceType * 256 + 2;
    for (int k = 0; k < 10; ++k) d.ctl[static_cast<std::size_t>(7 + k)] = d.intOpt[static_cast<std::size_t>(k)];
    DRVWIN(kDrvControl);
  }
  void send(std::vector<std::int32_t> words) {
    VorpDeviceState& d = vorpdev();
    d.out[1] = static_cast<int>(words.size());
    std::copy(words.begin(), words.end(), d.out.begin() + 2);
    DRVWIN(kDrvOutput);
  }
  void control(int sub, int word1 = 0) {
    VorpDeviceState& d = vorpdev();
    d.ctl[0] = sub;
    d.ctl[1] = word1;
    DRVWIN(kDrvControl);
  }
  int status() {
    control(67);
    return vorpdev().ctl[1];
  }
  void pos(int sub, float x, float y) { send({pcWord(5, sub, 0), realWord(x), realWord(y), realWord(0)}); }
  void line(float x0, float y0, float x1, float y1) {
    pos(1, x0, y0);
    pos(3, x1, y1);
  }
  void attr(int cls, int sub, int value) { send({pcWord(cls, sub, static_cast<std::uint32_t>(value))}); }
  void colour(int c) { send({pcWord(11, 0, 1), c}); }
  void begin() { send({(1 << 4) | 10}); }
  void end() { send({10}); }
  void clear() { attr(8, 4, 0); }
  void window(int sub, int w, std::vector<std::int32_t> ops) {
    std::vector<std::int32_t> words = {pcWord(2, sub, static_cast<std::uint32_t>(w))};
    words.insert(words.end(), ops.begin(), ops.end());
    send(words);
  }
  // Text from the current point along the baseline to (bx, by) with the up
  // vector ending at (ux, uy), two characters a word.
  void text(const std::string& t, float bx, float by, float ux, float uy) {
    pos(5, bx, by);
    pos(9, ux, uy);
    std::vector<std::int32_t> w = {pcWord(7, 1, static_cast<std::uint32_t>(t.size()))};
    for (std::size_t i = 0; i < t.size(); i += 2) {
      const int hi = static_cast<unsigned char>(t[i]);
      const int lo = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
      w.push_back((hi << 8) | lo);
    }
    send(w);
  }
  std::string lastPng(int window = 1) {
    char name[32];
    std::snprintf(name, sizeof name, "win%02d-%03d.png", window, gwcom().pngSequence);
    return (dir / name).string();
  }

  fs::path dir;
};

TEST_F(ScreenTest, NormalisedUnitsCoverTheSmallerSideWithYUp) {
  open();  // 400 x 300: S = 299
  begin();
  clear();
  line(0, 0, 1, 1);         // pixel (0, 0) to (299, 299), y up
  line(0, 0.25f, 1.3f, 0.25f);  // y = trunc(0.25 x 299 + 0.5) = 75
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.width(), 400);
  ASSERT_EQ(p.height(), 300);
  EXPECT_NE(p.at(0, 299), 0u);    // device (0, 0): the bottom-left pixel
  EXPECT_NE(p.at(299, 0), 0u);    // device (299, 299)
  // Normalised 1 ends at pixel S: beyond it at most the faint shade of
  // the antialiased line's end.
  EXPECT_LT(p.at(300, 0) & 0xFF, 0x40u);
  EXPECT_EQ(p.litInColumn(350, 0, 299), 1);
  EXPECT_NE(p.at(350, 299 - 75), 0u);
  EXPECT_EQ(p.at(390, 299 - 75), 0u);  // 1.3 x 299 + 0.5 = 389
  EXPECT_NE(p.at(389, 299 - 75), 0u);
}

TEST_F(ScreenTest, WidthCodesDrawOneTwoAndSixPixels) {
  open();
  begin();
  clear();
  const int codes[] = {140, 141, 255};
  for (int i = 0; i < 3; ++i) {
    attr(8, 2, codes[i]);
    const float y = 0.2f + 0.2f * static_cast<float>(i);
    line(0.1f, y, 0.9f, y);
  }
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.litInColumn(150, 200, 299), 1);  // y 60 (row 239)
  EXPECT_EQ(p.litInColumn(150, 130, 199), 2);  // y 120 (row 179)
  EXPECT_EQ(p.litInColumn(150, 60, 129), 6);   // y 180 (row 119)
}

TEST_F(ScreenTest, LinesAreAntialiasedBetweenPixelsAndStraightOnesStaySharp) {
  // Pixel k covers device positions k - 0.5 to k + 0.5 (the mapping
  // rounds); a one-pixel pen covers the area within half a pixel of the
  // line, ending at its end points. Reference coverages by hand:
  //  - a line of slope 1/2 covers sqrt(1 + 1/4) = 1.118 pixels a column;
  //  - a vertical stem from 100 to 104.6 and a dot from 105.8 to 107 (an
  //    "i" at this size) cover pixels 104, 105, 106, 107 by 1, 0.1, 0.7,
  //    0.5: the gap at 105 stays dark. Drawn in whole pixels (aliased),
  //    both end in pixel 105 and merge.
  struct Case {
    bool aliased;
    double column;  // diagonal's coverage summed over column 150
    std::array<double, 4> stem;  // pixels 104-107 of column 200
  };
  for (const Case& c : {Case{false, 1.118, {1, 0.1, 0.7, 0.5}}, Case{true, 1.0, {1, 1, 1, 1}}}) {
    SCOPED_TRACE(c.aliased ? "aliased" : "antialiased");
    gwSetAliased(c.aliased);
    open();
    begin();
    clear();
    const float s = 299;
    line(50 / s, 50 / s, 250 / s, 150 / s);
    line(200 / s, 100 / s, 200 / s, 104.6f / s);
    line(200 / s, 105.8f / s, 200 / s, 107 / s);
    end();
    gwSetAliased(false);
    const Png p(lastPng());
    ASSERT_TRUE(p.ok());
    double column = 0;
    for (int y = 0; y < 300; ++y) column += (p.at(150, y) & 0xFF) / 255.0;
    EXPECT_NEAR(column, c.column, 0.05);
    for (int k = 104; k <= 107; ++k)
      EXPECT_NEAR((p.at(200, 299 - k) & 0xFF) / 255.0, c.stem[static_cast<std::size_t>(k - 104)], 0.08) << k;
    // The straight stem is one column wide, whatever its real x.
    EXPECT_EQ(p.litInColumn(199, 190, 200) + p.litInColumn(201, 190, 200), 0);
  }
}

TEST_F(ScreenTest, PolygonOfTooManyPointsKeepsItsFirst199AndItsLast) {
  open();
  begin();
  clear();
  colour(1);
  attr(8, 11, 1);
  const float s = 299;
  pos(1, 11 / s, 10 / s);
  for (int i = 1; i <= 199; ++i) pos(3, (10.0f + static_cast<float>(i)) / s, 10 / s);
  for (int i = 200; i <= 249; ++i) pos(3, 350 / s, 100 / s);  // a spike to the right, dropped
  pos(3, 100 / s, 200 / s);
  attr(8, 11, 0);
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  EXPECT_NE(p.at(100, 299 - 100), 0u);  // inside the kept triangle
  EXPECT_EQ(p.at(300, 299 - 90), 0u);   // inside the spike only
}

TEST_F(ScreenTest, ArcChangesNoPixelButMovesThePoint) {
  open();
  begin();
  clear();
  line(0.1f, 0.1f, 0.5f, 0.5f);
  pos(9, 0.3f, 0.5f);
  pos(5, 0.3f, 0.7f);
  end();
  const Png a(lastPng());
  begin();
  attr(8, 8, 0);  // the arc: from (0.5, 0.5) about (0.3, 0.5) to (0.3, 0.7)
  pos(3, 0.9f, 0.7f);
  end();
  const Png b(lastPng());
  ASSERT_TRUE(a.ok() && b.ok());
  int changed = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) changed += a.at(x, y) != b.at(x, y) && y > 299 - 200;
  EXPECT_EQ(changed, 0);  // nothing below the new line's row
  // The line goes on from the arc's end point (0.3, 0.7): device (90, 209).
  EXPECT_NE(b.at(150, 299 - 209), 0u);
}

TEST_F(ScreenTest, CellRowsMarkersBackgroundAndOverride) {
  open(500, 300);
  begin();
  clear();
  // A row of 450 cells at (10, 20): red, green, blue in runs of 200.
  std::vector<std::int32_t> ops = {10, 20};
  for (int i = 0; i < 450; ++i) ops.push_back(i < 200 ? 2 : i < 400 ? 3 : 4);
  // An output block holds 123 cells: the first block, then the rest by the
  // interpreter's own entry.
  std::vector<std::int32_t> first = {pcWord(11, 6, 0), 10, 20, 2, 2, 3};
  send(first);
  drvwinCellRow(ops);
  // Marker 9 at (0.5, 0.5) with a scale of 8 pixels.
  drvwincom().raster.markerScale = 8;
  pos(1, 0.5f, 0.5f);
  attr(8, 0, 9);
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  const int row = 299 - 20;
  EXPECT_EQ(p.at(10, row), kRed);
  EXPECT_EQ(p.at(209, row), kRed);
  EXPECT_EQ(p.at(210, row), kGreen);
  EXPECT_EQ(p.at(409, row), kGreen);
  EXPECT_EQ(p.at(410, row), kBlue);
  EXPECT_EQ(p.at(459, row), kBlue);
  EXPECT_EQ(p.at(460, row), 0u);
  // The asterisk: the ends of the plus and of the cross, h = 4 pixels.
  const int cx = 150, cy = 299 - 150;
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 8}, {0, -8}, {8, 0}, {-8, 0}, {8, 8}, {-8, -8}, {8, -8}, {-8, 8}})
    EXPECT_NE(p.at(cx + dx, cy + dy), 0u) << dx << "," << dy;
  EXPECT_EQ(p.at(cx + 4, cy + 8), 0u);
}

TEST_F(ScreenTest, BackgroundMinusTwoIsWhiteWhateverTheTableHolds) {
  open(400, 300, -2);
  send({pcWord(11, 1, 0), 0, 10, 20, 30, 40, 50, 60});  // colours 0 and 1 redefined
  begin();
  clear();
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(p.at(399, 299), 0xFFFFFFu);
}

TEST_F(ScreenTest, OverridePaintsLinesPolygonsAndTextInItsColour) {
  open();
  send({pcWord(13, 4, 1), 2});  // highlight in colour 2 (red), from the next picture
  begin();
  clear();
  colour(3);
  line(0.1f, 0.1f, 0.9f, 0.1f);
  colour(4);
  attr(8, 11, 1);
  pos(1, 0.1f, 0.3f);
  pos(3, 0.4f, 0.3f);
  pos(3, 0.4f, 0.5f);
  pos(3, 0.1f, 0.5f);
  attr(8, 11, 0);
  send({pcWord(4, 7, 0), realWord(0), realWord(1)});
  pos(1, 0.5f, 0.6f);
  text("HHHH", 0.9f, 0.6f, 0.5f, 0.7f);
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  // Antialiased edges shade from the background to red: every pixel is
  // black, red or a red between them.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if ((p.at(x, y) & 0x00FFFF) != 0) colours.insert(p.at(x, y));
  EXPECT_TRUE(colours.empty()) << colours.size() << " colours other than reds, such as " << *colours.begin();
  EXPECT_EQ(p.at(100, 299 - 30), kRed);               // the line
  // The polygon: its points are the three draw positions, a triangle.
  EXPECT_EQ(p.at(100, 299 - 130), kRed);
  EXPECT_GT(p.litInColumn(160, 299 - 220, 299 - 180), 0);  // the text
}

TEST_F(ScreenTest, TextBelowOnePixelDrawsNothingButMovesThePoint) {
  open();
  begin();
  clear();
  send({pcWord(4, 7, 0), realWord(0), realWord(0.2f)});
  pos(1, 0.1f, 0.5f);
  text("ABCD", 0.5f, 0.5f, 0.1f, 0.51f);  // up 3 pixels x 0.2: below one pixel
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.lit(), 0);
  EXPECT_FLOAT_EQ(drvwincom().raster.current[0], 0.5f * 299 + 0.5f);
}

TEST_F(ScreenTest, SecondLeftJustifiedStringStartsWhereTheFirstReallyEnded) {
  open();
  begin();
  clear();
  send({pcWord(4, 7, 0), realWord(0), realWord(1)});
  attr(8, 13, 1);  // Liberation Sans
  // Row A: "abcd" in one string. Row B: "ab" with a nominal baseline far
  // longer than its real width, then "cd".
  pos(1, 0.1f, 0.3f);
  text("abcd", 0.3f, 0.3f, 0.1f, 0.35f);
  pos(1, 0.1f, 0.7f);
  text("ab", 0.6f, 0.7f, 0.1f, 0.75f);
  text("cd", 0.9f, 0.7f, 0.6f, 0.75f);
  end();
  const Png p(lastPng());
  ASSERT_TRUE(p.ok());
  const int yA = 299 - static_cast<int>(0.3f * 299 + 0.5f);
  const int yB = 299 - static_cast<int>(0.7f * 299 + 0.5f);
  auto extent = [&](int baseline) {
    int lo = 1000, hi = -1;
    for (int x = 0; x < 400; ++x)
      for (int y = baseline - 20; y <= baseline + 5; ++y)
        if (p.at(x, y) != 0) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  const auto a = extent(yA);
  const auto b = extent(yB);
  EXPECT_NEAR(a.first, b.first, 1);
  EXPECT_NEAR(a.second, b.second, 1);
  EXPECT_LT(b.second, static_cast<int>(0.6f * 299));  // nothing at the nominal start of "cd"
}

TEST_F(ScreenTest, JustifiedTextTurnedUpTheScreenLiesAsItDoesAlongIt) {
  // A string drawn along x and the same string turned to run up the
  // screen, from the same kind of start, with the same justification: the
  // ink spans the same stretch of its baseline (turned text is justified
  // along its own baseline, as an axis title up the y axis is).
  const std::string label = "Amplitude";
  // The ink's extent along the baseline, in pixels from the start point.
  auto extent = [&](bool turned, float j) {
    gwReset();
    drvwinReset();
    rasterviewReset();
    open();
    begin();
    clear();
    send({pcWord(4, 7, 0), realWord(0), realWord(1)});
    attr(8, 13, 1);
    send({pcWord(4, 4, 0), realWord(j)});
    const float x0 = 0.3f, y0 = 0.15f, length = 0.6f, up = 0.05f;
    pos(1, x0, y0);
    if (turned) text(label, x0, y0 + length, x0 - up, y0);
    else text(label, x0 + length, y0, x0, y0 + up);
    end();
    const Png p(lastPng());
    EXPECT_TRUE(p.ok());
    const int sx = static_cast<int>(x0 * 299 + 0.5f);
    const int sy = 299 - static_cast<int>(y0 * 299 + 0.5f);
    int lo = 100000, hi = -100000, across = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) {
        if (p.at(x, y) == 0) continue;
        const int along = turned ? sy - y : x - sx;
        lo = std::min(lo, along);
        hi = std::max(hi, along);
        across = std::max(across, std::abs(turned ? sx - x : sy - y));
      }
    EXPECT_LT(across, 30) << "ink strays from the baseline, turned " << turned << " j " << j;
    return std::pair{lo, hi};
  };
  for (const float j : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(j);
    const auto along = extent(false, j);
    const auto up = extent(true, j);
    EXPECT_NEAR(up.first, along.first, 2);
    EXPECT_NEAR(up.second, along.second, 2);
  }
}

TEST_F(ScreenTest, FontNineIsSansItalicAndAColourChangeMakesNoFont) {
  open();
  begin();
  send({pcWord(4, 7, 0), realWord(0), realWord(1)});
  attr(8, 13, 9);
  pos(1, 0.1f, 0.5f);
  text(std::string(30, 'x'), 1.2f, 0.5f, 0.1f, 0.55f);
  const GwState& g = gwcom();
  EXPECT_EQ(g.fontFamily, "Liberation Sans");
  EXPECT_TRUE(g.fontItalic);
  EXPECT_FALSE(g.fontBold);
  const int made = g.fontsMade;
  colour(3);
  pos(1, 0.1f, 0.3f);
  text(std::string(30, 'x'), 1.2f, 0.3f, 0.1f, 0.35f);
  EXPECT_EQ(g.fontsMade, made);
  EXPECT_EQ(g.textColour, 3);
  attr(8, 13, 14);
  pos(1, 0.1f, 0.1f);
  text("Tt", 0.3f, 0.1f, 0.1f, 0.15f);
  EXPECT_EQ(g.fontFamily, "Liberation Serif");
  EXPECT_TRUE(g.fontBold && g.fontItalic);
  EXPECT_EQ(g.fontsMade, made + 1);
  end();
}

TEST_F(ScreenTest, ASecondClearWithoutAPictureRepaintsNothing) {
  open();
  begin();
  clear();
  end();
  clear();  // the first clear after the picture
  line(0.1f, 0.1f, 0.9f, 0.1f);  // drawn outside a picture
  control(71);
  clear();  // refresh still set: nothing is repainted
  EXPECT_NE(gwPixel(1, 100, 299 - 30), 0);
  begin();
  clear();
  EXPECT_EQ(gwPixel(1, 100, 299 - 30), 0);
}

TEST_F(ScreenTest, WindowErrorsArePendingWarningsAndDrawingGoesOn) {
  open();
  begin();
  clear();
  struct Case {
    int sub, window;
    std::vector<std::int32_t> ops;
    int code;
  };
  const Case cases[] = {
      {1, 1, {}, 1021},      // closing window 1
      {0, 1, {1, 0}, 1011},  // opening an open window
      {3, 31, {}, 1051},     // window 31
      {2, 5, {}, 1001},      // a window that is not open
      {0, 6, {2, 7}, 1071},  // a child of a window that is not open
      {9, 1, {2, 0}, 1041},  // re-parenting a top-level window
  };
  for (const Case& c : cases) {
    window(c.sub, c.window, c.ops);
    EXPECT_EQ(status(), c.code) << c.sub << "/" << c.window;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(c.code % 10, 1);
  }
  line(0.1f, 0.1f, 0.9f, 0.1f);
  end();
  const Png p(lastPng());
  EXPECT_NE(p.at(100, 299 - 30), 0u);
  EXPECT_EQ(drvwincom().output, 1);
}

TEST_F(ScreenTest, ClosingAParentClosesItsChildrenAndOutputFallsBackToOne) {
  std::vector<std::pair<int, int>> notices;
  gwSetPaneNotice([&](int notified, int w) {
    notices.emplace_back(notified, w);
    return 0;
  });
  open();
  window(0, 2, {1, 0});  // top-level
  window(0, 3, {2, 2});  // child of 2
  window(0, 4, {2, 3});  // grandchild
  EXPECT_EQ(status(), 0);
  EXPECT_EQ(drvwincom().output, 4);
  // Each new window told its parent: the screen's parent (0) for 1 and 2.
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices[0], std::make_pair(0, GwWindowHandle(1)));
  EXPECT_EQ(notices[2], std::make_pair(GwWindowHandle(2), GwWindowHandle(3)));
  window(1, 2, {});
  EXPECT_EQ(status(), 0);
  for (int w : {2, 3, 4}) {
    EXPECT_EQ(drvwincom().windows[static_cast<std::size_t>(w)].kind, 0) << w;
    EXPECT_EQ(GwWindowHandle(w), 0) << w;
  }
  EXPECT_EQ(drvwincom().output, 1);
  EXPECT_EQ(drvwincom().windows[1].kind, 1);
}

// The row of column X of window 1 where the picture is brightest (the
// horizontal line drawn), -1 when the column shows nothing but its
// background colour BG.
int brightestRow(int x, int height, long bg) {
  int best = -1;
  long most = -1;
  for (int y = 0; y < height; ++y) {
    const long p = gwPixel(1, x, y);
    if (p == bg) continue;
    const long sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    if (sum > most) {
      most = sum;
      best = y;
    }
  }
  return best;
}

// A resized window shows its picture drawn again for the new size, as the
// driver draws a picture there (scaled by the shorter side, from the
// bottom-left corner), on a bitmap of exactly that size, however often
// the size changes; a smaller window shows the whole picture smaller.
TEST_F(ScreenTest, AResizedWindowShowsItsPictureDrawnForTheNewSize) {
  open(200, 100, 4);  // on blue
  begin();
  clear();
  line(0.0f, 0.5f, 1.9f, 0.5f);  // S = 99: device y 50 (row 49), x 0 to 188
  end();
  struct Size {
    int width, height;
    int row;   // the line's row: that of a picture drawn at this size
    int last;  // the last column it reaches (1.9 S)
  };
  // S = 149: device 75, row 74, to 283. S = 59: device 30, row 29, to 112.
  for (const Size& z : {Size{300, 150, 74, 283}, Size{100, 60, 29, 112}, Size{300, 150, 74, 283}}) {
    window(8, 1, {z.width, z.height, 1});
    EXPECT_EQ(gwcom().windows[1].bitmapWidth, z.width);
    EXPECT_EQ(gwcom().windows[1].bitmapHeight, z.height);
    EXPECT_NEAR(brightestRow(z.last / 2, z.height, kBlue), z.row, 1) << z.width << "x" << z.height;
    EXPECT_NE(gwPixel(1, std::min(z.last, z.width - 1) - 2, z.row), kBlue) << z.width << "x" << z.height;
    if (z.last + 3 < z.width) {
      EXPECT_EQ(gwPixel(1, z.last + 3, z.row), kBlue) << z.width << "x" << z.height;
    }
  }
  // The picture drawn anew at this size lies where the redrawn one lay.
  begin();
  clear();
  line(0.0f, 0.5f, 1.9f, 0.5f);
  end();
  EXPECT_EQ(brightestRow(140, 150, kBlue), 74);
}

TEST_F(ScreenTest, AWindowTheUserResizesShowsItsPictureAtTheNewSizeTillTheNextPicture) {
  open(200, 100, 4);  // S = 99, on blue
  begin();
  clear();
  line(0.0f, 0.5f, 1.9f, 0.5f);  // device y 50 (row 49), x 0 to 188
  end();
  // The window system reports the new client size, then paints.
  gwClientResized(GwWindowHandle(1), 300, 250);
  GwWindowProc(GwWindowHandle(1), kGwPaint, 0, 0);
  EXPECT_EQ(gwcom().windows[1].state, 1);
  // As a picture drawn at the new size: S = 249, y 0.5 is device 125 (row
  // 124), x to 1.9 S = 473, past the window's edge.
  struct Pixel {
    int x, y;
    long colour;
  };
  for (const Pixel& p : {Pixel{150, 49, kBlue}, Pixel{150, 124, 0xFFFFFF}, Pixel{299, 124, 0xFFFFFF},
                         Pixel{10, 200, kBlue}}) {
    EXPECT_EQ(gwPixel(1, p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(gwBackingPixel(1, p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  EXPECT_EQ(brightestRow(150, 250, kBlue), 124);
  // The picture drawn again (as a refresh does) at the new size: the same.
  begin();
  clear();
  line(0.0f, 0.5f, 1.9f, 0.5f);
  end();
  for (const Pixel& p : {Pixel{150, 49, kBlue}, Pixel{150, 124, 0xFFFFFF}, Pixel{299, 124, 0xFFFFFF}})
    EXPECT_EQ(gwPixel(1, p.x, p.y), p.colour) << p.x << "," << p.y;
  EXPECT_FLOAT_EQ(drvwincom().windows[1].side, 249.0f);
}

// What is drawn after a resize, before the next clear, joins the picture
// in the new size's pixels: a second resize draws both again together.
TEST_F(ScreenTest, DrawingAfterAResizeJoinsThePictureAtTheNewSize) {
  open(200, 100, 4);
  begin();
  clear();
  line(0.0f, 0.5f, 1.9f, 0.5f);  // row 49 at S = 99
  end();
  gwClientResized(GwWindowHandle(1), 300, 250);
  GwWindowProc(GwWindowHandle(1), kGwPaint, 0, 0);
  begin();
  line(0.0f, 0.25f, 1.9f, 0.25f);  // S = 249: device 62 (row 187)
  end();
  EXPECT_EQ(brightestRow(100, 250, kBlue), 124);
  gwClientResized(GwWindowHandle(1), 200, 100);
  GwWindowProc(GwWindowHandle(1), kGwPaint, 0, 0);
  // Back at S = 99: the first line on row 49, the second on row 74
  // (device 25).
  EXPECT_NEAR(brightestRow(100, 100, kBlue), 49, 1);
  EXPECT_NE(gwPixel(1, 100, 74), kBlue);
  EXPECT_EQ(gwPixel(1, 100, 60), kBlue);
}

TEST_F(ScreenTest, WindowWithoutBackingStoreLosesItsPicture) {
  open(200, 100, 0, -1);
  begin();
  clear();
  line(0.0f, 0.5f, 1.9f, 0.5f);
  end();
  EXPECT_NE(gwPixel(1, 100, 99 - 50), 0);
  GwWindowProc(GwWindowHandle(1), kGwPaint, 0, 0);
  EXPECT_EQ(gwPixel(1, 100, 99 - 50), 0);
  EXPECT_EQ(gwcom().windows[1].state, 2);
}

TEST_F(ScreenTest, SyntheticMessagesAreRecordedAsInput) {
  open();
  const int h = GwWindowHandle(1);
  const GwInput& in = gwcom().input;
  struct Case {
    int message;
    long wparam, lparam;
    int event, value;
  };
  const Case cases[] = {
      {kGwLButtonDown, kGwKeyLButton, (40L << 16) | 30, 3, 1},
      {kGwChar, 'a', 0, 7, 97},
      {kGwKeyDown, 0x74, 0, 9, 5},
      {kGwKeyDown, 0x25, 0, 10, 0x25},
      {kGwRButtonUp, 0, 0, 4, 2},
  };
  for (const Case& c : cases) {
    GwWindowProc(h, c.message, c.wparam, c.lparam);
    EXPECT_EQ(in.event, c.event) << c.message;
    EXPECT_EQ(in.value, c.value) << c.message;
  }
  EXPECT_EQ(in.mouseWindow, 1);
  // A close request is posted, recorded when dispatched; the window stays.
  GwWindowProc(h, kGwClose, 0, 0);
  EXPECT_EQ(gwcom().windows[1].state, 10);
  VorpDeviceState& d = vorpdev();
  control(8, 4 * 256 + 1);  // sample the left button (request 401)
  EXPECT_EQ(in.event, 98);
  EXPECT_EQ(in.value, 1);
  EXPECT_EQ(d.out[2], 1);
  EXPECT_EQ(GwWindowHandle(1), h);
  // Without a window system nothing more can come: a locator request
  // answers "no input".
  d.ctl[3] = 7;
  d.out[2] = 3;
  control(6);
  EXPECT_EQ(d.ctl[3], 0);
  // Refresh flag of window 1 set up by request 902; an unknown request 411.
  d.ctl[2] = 2;
  d.out[2] = 1;
  d.out[3] = 1;
  control(9, 9 * 256 + 2);
  EXPECT_FALSE(drvwincom().windows[1].refresh);
  d.ctl[2] = 0;
  control(9, 9 * 256 + 99);
  EXPECT_EQ(status(), 411);
}

TEST_F(ScreenTest, DeviceTextIsMeasuredInTheWindowLayersFont) {
  registerScreenDriver();
  VORP();
  NITDEV(kWinDeviceType);
  ASSERT_FALSE(vorpStopped());
  BGNPIC(1);
  // Advance widths per em of the Liberation fonts: Sans "i" 455/2048 and
  // "M" 1706/2048; Mono every character 1229/2048.
  struct Case {
    int font;
    double ratio;
  };
  for (const Case c : {Case{1, 455.0 / 1706.0}, Case{0, 1.0}}) {
    CFONT(c.font);
    float narrow = 0, wide = 0;
    int lines = 0;
    DATCXC("iiii", narrow, lines);
    DATCXC("MMMM", wide, lines);
    ASSERT_FALSE(vorpStopped());
    ASSERT_GT(wide, 0);
    EXPECT_NEAR(narrow / wide, c.ratio, 0.06) << "font " << c.font;
  }
  ENDPIC();
  RLSDEV(kWinDeviceType);
  EXPECT_FALSE(vorpStopped());
  EXPECT_EQ(GwWindowHandle(1), 0);
}

TEST_F(ScreenTest, ArbitraryPictureCodeNeverFaults) {
  // Blocks of random words of every class, with operands from wild reals to
  // window numbers and counts past the block's end; the sanitizers watch.
  open(120, 90);
  begin();
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const float reals[] = {0.5f, -3.0f, 1e30f, -1e30f, 0.0f, 2.0f, 1e-7f};
  for (int i = 0; i < 4000; ++i) {
    const int cls = static_cast<int>(next() % 14);
    const int sub = static_cast<int>(next() % 16);
    const std::uint32_t value = next() % 4 == 0 ? next() % 0xFFFFFF : next() % 40;
    std::vector<std::int32_t> w = {pcWord(cls, sub, value)};
    const int n = static_cast<int>(next() % 8);
    for (int k = 0; k < n; ++k)
      w.push_back(next() % 2 == 0 ? realWord(reals[next() % 7]) : static_cast<std::int32_t>(next() % 64) - 8);
    if (cls == 8 && sub == 4) continue;  // keep the device open
    send(w);
    if (i % 97 == 0) control(static_cast<int>(next() % 12), -static_cast<int>(next() % 5));
  }
  end();
  SUCCEED();
}

// Graphic input through the driver routine: a window system of the test
// hands the window procedure one round of messages each time the locator
// dispatches, and looks at the window between rounds.
class LocatorTest : public ScreenTest {
 protected:
  struct Message {
    int message;
    long wparam;
    int x, y;
    int window = 1;
  };
  using Round = std::vector<Message>;

  // Window 1 (400 x 300, S = 299) with a white horizontal line at window
  // row 150 from x 50 to 350.
  void SetUp() override {
    ScreenTest::SetUp();
    open();
    begin();
    clear();
    line(50 / 299.0f, 149 / 299.0f, 350 / 299.0f, 149 / 299.0f);
    end();
    before_ = snapshot();
  }

  // Sends ROUNDS, one per dispatch, and keeps what the window shows just
  // before each round is delivered.
  void script(std::vector<Round> rounds) {
    rounds_ = std::move(rounds);
    next_ = 0;
    seen_.clear();
    dispatches_ = 0;
    GwWindowSystem system;
    system.dispatch = [this](bool) {
      ++dispatches_;
      if (next_ >= rounds_.size()) return false;
      seen_.push_back(snapshot());
      for (const Message& m : rounds_[next_]) {
        const long lparam = (static_cast<long>(m.y) << 16) | m.x;
        GwWindowProc(GwWindowHandle(m.window), m.message, m.wparam, lparam);
      }
      ++next_;
      return true;
    };
    gwSetWindowSystem(std::move(system));
  }

  // Set-up (control sub-code 9) of REQUEST with integer and real options.
  void setUp(int request, std::vector<int> ints, std::vector<float> reals = {}) {
    VorpDeviceState& d = vorpdev();
    d.ctl[2] = static_cast<int>(ints.size());
    d.ctl[4] = static_cast<int>(reals.size());
    for (std::size_t i = 0; i < ints.size(); ++i) d.out[2 + i] = ints[i];
    for (std::size_t i = 0; i < reals.size(); ++i) d.out[82 + i] = realWord(reals[i]);
    control(73, request);
  }

  // A locator request (control sub-code 6); the kind it answers.
  int locate(int request) {
    VorpDeviceState& d = vorpdev();
    d.out[2] = request;
    d.ctl[3] = -1;
    control(70);
    return d.ctl[3];
  }
  float outReal(int word) { return wordReal(vorpdev().out[static_cast<std::size_t>(word)]); }

  static std::vector<long> snapshot() {
    std::vector<long> v;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) v.push_back(gwPixel(1, x, y));
    return v;
  }
  static long at(const std::vector<long>& shot, int x, int y) { return shot[static_cast<std::size_t>(y * 400 + x)]; }

  static constexpr int kLine = 0x0201;      // request 201
  static constexpr int kPlain = 3;          // request 3
  std::vector<long> before_;
  std::vector<Round> rounds_;
  std::size_t next_ = 0;
  std::vector<std::vector<long>> seen_;
  int dispatches_ = 0;
};

TEST_F(LocatorTest, ARubberBandLineFollowsThePointerInInvertedColoursAndGoesWithoutTrace) {
  struct Case {
    const char* name;
    std::vector<int> options;  // set-up of request 201
    std::vector<float> anchor; // option 5 of request 3, normalised
    int startX, startY;        // the band's first end point, window pixels
  };
  const Case cases[] = {
      {"from the press", {7, 1}, {}, 100, 100},
      // Anchored at (0.1, 0.9): window pixel (trunc 29.9, trunc 299 - 269.1).
      {"anchored", {17, 1}, {0.1f, 0.9f}, 29, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.anchor.empty()) setUp(kPlain, {5, 0}, c.anchor);
    setUp(kLine, c.options);
    // The pointer moves in, is pressed at (100, 100), dragged across the
    // white line to (100, 200) and released at (200, 250).
    script({{{kGwMouseMove, 0, 80, 80}},
            {{kGwLButtonDown, kGwKeyLButton, 100, 100}},
            {{kGwMouseMove, kGwKeyLButton, 100, 200}},
            {{kGwMouseMove, kGwKeyLButton, 200, 250}, {kGwLButtonUp, kGwKeyShift, 200, 250}}});
    ASSERT_EQ(locate(kLine), 1);
    ASSERT_EQ(seen_.size(), 4u);
    const std::vector<long>& pressed = seen_[2];  // after the press
    const std::vector<long>& dragged = seen_[3];  // after the drag to (100, 200)
    // The band runs from its first end point to the pointer, inverted:
    // black turns white and the white line, where it is crossed, black.
    if (c.startX == 100) {
      EXPECT_EQ(at(pressed, 100, 100), 0x000000);  // a band of no length
      EXPECT_EQ(at(dragged, 100, 120), 0xFFFFFF);
      EXPECT_EQ(at(dragged, 100, 150), 0x000000);
      EXPECT_EQ(at(dragged, 101, 150), 0xFFFFFF);
      EXPECT_EQ(at(dragged, 100, 199), 0xFFFFFF);
    } else {
      EXPECT_EQ(at(pressed, 29, 29), 0xFFFFFF);
      EXPECT_EQ(at(pressed, 100, 100), 0xFFFFFF);
      EXPECT_EQ(at(dragged, 29, 29), 0xFFFFFF);
      EXPECT_EQ(at(dragged, 100, 200), 0xFFFFFF);
      EXPECT_EQ(at(dragged, 100, 100), 0x000000);  // the band moved on
    }
    // The picture itself never changed, and the band left no pixel behind.
    EXPECT_EQ(gwBackingPixel(1, 100, 120), 0x000000);
    EXPECT_EQ(snapshot(), before_);
    const VorpDeviceState& d = vorpdev();
    EXPECT_EQ(d.out[2], 1);  // window
    EXPECT_EQ(d.out[3], 1);  // left button
    EXPECT_EQ(d.out[4], 1);  // Shift held at the release
    // Both end points in normalised units: x / 299, (299 - y) / 299.
    EXPECT_NEAR(outReal(82), 200 / 299.0f, 1e-6);
    EXPECT_NEAR(outReal(83), 49 / 299.0f, 1e-6);
    EXPECT_NEAR(outReal(84), c.startX / 299.0f, 1e-6);
    EXPECT_NEAR(outReal(85), (299 - c.startY) / 299.0f, 1e-6);
    EXPECT_FLOAT_EQ(drvwincom().input.locator[0], outReal(82));
    // The cursors are back as they were.
    EXPECT_EQ(gwcom().windows[1].cursor, -1);
  }
}

TEST_F(LocatorTest, ARectangleBandIsADottedOutlineThatGoesWithoutTrace) {
  setUp(kLine, {8, 1});
  script({{{kGwLButtonDown, kGwKeyLButton, 100, 100}},
          {{kGwMouseMove, kGwKeyLButton, 160, 200}},
          {{kGwLButtonUp, 0, 160, 200}}});
  ASSERT_EQ(locate(kLine), 1);
  ASSERT_EQ(seen_.size(), 3u);
  const std::vector<long>& dragged = seen_[2];
  // Every other pixel of each side is inverted; inside, nothing is.
  int top = 0, left = 0;
  for (int x = 101; x < 160; ++x) top += at(dragged, x, 100) == 0xFFFFFF;
  for (int y = 101; y < 150; ++y) left += at(dragged, 100, y) == 0xFFFFFF;
  EXPECT_NEAR(top, 30, 1);
  EXPECT_NEAR(left, 25, 1);
  EXPECT_EQ(at(dragged, 130, 120), 0x000000);
  EXPECT_EQ(at(dragged, 130, 150), 0xFFFFFF);  // the picture's white line
  EXPECT_EQ(snapshot(), before_);
  EXPECT_NEAR(outReal(84), 100 / 299.0f, 1e-6);
  EXPECT_NEAR(outReal(82), 160 / 299.0f, 1e-6);
}

TEST_F(LocatorTest, EachRequestEndsOnItsOwnInput) {
  struct Case {
    const char* name;
    int request;
    std::vector<int> options;  // set-up of the request, 0 none
    std::vector<Round> rounds;
    int kind, value;
    float x, y;  // expected position for kinds 1 and 5
  };
  const Case cases[] = {
      // No echo: the release ends it, the press alone does not.
      {"release", kPlain, {}, {{{kGwRButtonDown, kGwKeyRButton, 10, 20}}, {{kGwRButtonUp, 0, 30, 99}}}, 1, 2, 30, 200},
      // Waiting for the button: the press ends it.
      {"press", kLine, {11, 1}, {{{kGwLButtonDown, kGwKeyLButton, 299, 0}}}, 1, 1, 299, 299},
      // Moves reported: the first motion ends it.
      {"move", kPlain, {32, 1}, {{{kGwMouseMove, 0, 0, 299}, {kGwLButtonDown, kGwKeyLButton, 5, 5}}}, 5, 0, 0, 0},
      {"character", kPlain, {}, {{{kGwChar, 'q', 0, 0}}}, 2, 'q', -1, -1},
      {"function key", kPlain, {}, {{{kGwKeyDown, 0x73, 0, 0}}}, 3, 4, -1, -1},
      // A navigation key with the left button held.
      {"navigation", kPlain, {}, {{{kGwMouseMove, kGwKeyLButton, 1, 1}}, {{kGwKeyDown, 0x26, 0, 0}}}, 4, 0x26, -1, -1},
      // Input in a window that is not listed is not seen; then nothing
      // more comes.
      {"other window", kPlain, {}, {{{kGwLButtonUp, 0, 30, 30, 2}}}, 0, 0, -1, -1},
  };
  window(0, 2, {1, 0});  // a second window, not in the input list
  window(3, 1, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drvwincom().input.waitForButton = false;
    drvwincom().input.reportMoves = false;
    if (!c.options.empty()) setUp(c.request, c.options);
    script(c.rounds);
    EXPECT_EQ(locate(c.request), c.kind);
    const VorpDeviceState& d = vorpdev();
    EXPECT_EQ(d.out[3], c.value);
    if (c.kind == 4) {
      EXPECT_EQ(d.out[5], 1);
    }
    if (c.x >= 0) {
      EXPECT_NEAR(outReal(82), c.x / 299.0f, 1e-6);
      EXPECT_NEAR(outReal(83), c.y / 299.0f, 1e-6);
    }
  }
}

TEST_F(LocatorTest, WindowEventsEndItOnlyInInputMode) {
  // A close request, then a resize.
  const std::vector<Round> rounds = {{{kGwClose, 0, 0, 0}}};
  script(rounds);
  EXPECT_EQ(locate(kPlain), 0);  // not in input mode: nothing ends it
  gwcom().windows[1].state = 0;
  setUp(0x0900 + 11, {1});       // request 911: input mode on
  script(rounds);
  EXPECT_EQ(locate(kPlain), 13);
  EXPECT_EQ(vorpdev().out[3], 1);
  gwcom().windows[1].state = 0;
  gwClientResized(GwWindowHandle(1), 500, 300);  // the user resized it meanwhile
  script({});
  EXPECT_EQ(locate(kPlain), 11);
  EXPECT_EQ(gwcom().windows[1].state, 0);
}

TEST_F(LocatorTest, NothingToWaitForAnswersNoInputAtOnce) {
  struct Case {
    const char* name;
    int request;
    bool emptyList;
  };
  for (const Case& c : {Case{"unknown request", 0x0401, false}, Case{"empty input list", kPlain, true}}) {
    SCOPED_TRACE(c.name);
    if (c.emptyList) setUp(0x0802, {0, 0});  // request 802: no window
    script({{{kGwLButtonUp, 0, 1, 1}}});
    EXPECT_EQ(locate(c.request), 0);
    EXPECT_EQ(dispatches_, 0);
  }
}

// The set-up requests that the window system answers: 901 shows a cursor
// of the table on the window (once per change of number; -1 the arrow
// again), 4 rings the bell. Bad and closed windows are refused.
TEST_F(LocatorTest, CursorsAndTheBellGoToTheWindowSystem) {
  std::vector<std::pair<int, int>> shown;  // (window handle, cursor number)
  int bells = 0;
  GwWindowSystem system;
  system.cursor = [&](int handle, int cursor) { shown.emplace_back(handle, cursor); };
  system.beep = [&] { ++bells; };
  gwSetWindowSystem(std::move(system));
  const int h = GwWindowHandle(1);
  struct Case {
    std::vector<int> options;  // of request 901
    std::vector<std::pair<int, int>> shown;
    int status;
  };
  const Case cases[] = {
      {{1, 13}, {{h, 13}}, 0},
      {{1, 13}, {}, 0},      // the window has that cursor already
      {{1, 16}, {{h, 16}}, 0},
      {{1, -1}, {{h, 0}}, 0},  // the arrow again, the window's default
      {{1, -1}, {}, 0},      // default already: no change
      {{1, 0}, {{h, 0}}, 0},
      {{1, 17}, {}, 0},      // no such cursor
      {{1}, {}, 0},          // one option only: nothing
      {{31, 1}, {}, 1051},   // no such window
      {{2, 1}, {}, 1001},    // a window that is not open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    shown.clear();
    setUp(0x0901, c.options);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(status(), c.status);
  }
  setUp(4, {});
  setUp(4, {});
  EXPECT_EQ(bells, 2);
  EXPECT_EQ(gwcom().beeps, 2);
}

// The key state that ends a locator with the position or the key: bit 0
// Shift, bit 1 Caps Lock, bit 2 Ctrl, bit 3 Alt, from the flags of the
// message that ended it.
TEST_F(LocatorTest, TheResultCarriesShiftCapsLockCtrlAndAlt) {
  struct Case {
    const char* name;
    Message message;
    int kind;
    int keys;
  };
  const Case cases[] = {
      {"release, nothing held", {kGwLButtonUp, 0, 10, 10}, 1, 0},
      {"release with Caps Lock on", {kGwLButtonUp, kGwKeyCapsLock, 10, 10}, 1, 2},
      {"release with Alt", {kGwLButtonUp, kGwKeyAlt, 10, 10}, 1, 8},
      {"release with all four", {kGwLButtonUp, kGwKeyShift | kGwKeyCapsLock | kGwKeyControl | kGwKeyAlt, 10, 10}, 1, 15},
      // A key message carries its flags as its second parameter (here
      // Alt and Shift), which the test's window system sends as (y << 16) | x.
      {"character with Alt and Shift", {kGwChar, 'q', kGwKeyAlt | kGwKeyShift, 0}, 2, 9},
      {"function key with Ctrl", {kGwKeyDown, 0x72, kGwKeyControl, 0}, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script({{c.message}});
    EXPECT_EQ(locate(kPlain), c.kind);
    EXPECT_EQ(vorpdev().out[4], c.keys);
  }
}

TEST(ScreenDeviceList, TheScreenIsOfferedAsWindows) {
  resetProcessState();
  registerScreenDriver();
  std::array<FixedText<kDevNameLength>, 4> names;
  std::array<int, 4> numbers{};
  int number = 4, count = 0, status = 0;
  DEVLST("DISPLAY-LIST", names, numbers, number, count, status);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(names[0].str(), "WINDOWS");
  EXPECT_EQ(numbers[0], 72);
  EXPECT_EQ(names[1].str(), "DUMMY");
  resetProcessState();
}

}  // namespace
}  // namespace liskavor
