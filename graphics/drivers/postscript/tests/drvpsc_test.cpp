// The PostScript driver through the graphics package: document structure,
// page set-up, paths, raster runs and the number writers.
#include "graphics/drivers/postscript/drvpsc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "foundation/rtsup.h"
#include "graphics/tests/pcwords.h"
#include "graphics/tests/recording_driver.h"

namespace liskavor {
namespace {

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PscTest : public VorpTest {
 protected:
  void SetUp() override {
    VorpTest::SetUp();
    pscReset();
    registerPostscriptDriver();
  }
  // Opens device 90 on FILE with the integer options OPTS (1 is the file).
  void open(std::vector<int> opts = {}) {
    std::remove("out.ps");
    fd_ = NITTTY(90, "out.ps");
    ASSERT_GE(fd_, 0);
    opts.insert(opts.begin(), fd_);
    NITOPT(opts, static_cast<int>(opts.size()));
    NITDEV(90);
    ASSERT_FALSE(vorpStopped());
  }
  std::string finish() {
    RLSDEV(90);
    EXPECT_FALSE(vorpStopped());
    SYSCLOSE(fd_);
    return slurp("out.ps");
  }
  int fd_ = -1;
};

TEST_F(PscTest, PageSetUpByPaperCode) {
  struct Case {
    int paper;
    int c, b, u;
    const char* pgsta;
  };
  const Case cases[] = {
      {0, 791, 555, 2312, "/PgSta{/gpag save def 20 816 translate -90 rotate\n"},
      {1, 555, 791, 2312, "/PgSta{/gpag save def 20 25 translate\n"},
      {2, 1140, 801, 3337, "/PgSta{/gpag save def 20 1165 translate -90 rotate\n"},
      {3, 801, 1140, 3337, "/PgSta{/gpag save def 20 25 translate\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    open({0, 0, c.paper});
    EXPECT_EQ(psccom().widthC, c.c);
    EXPECT_EQ(psccom().heightB, c.b);
    EXPECT_EQ(psccom().unit, c.u);
    const std::string f = finish();
    EXPECT_NE(f.find(c.pgsta), std::string::npos);
    EXPECT_NE(f.find("0.24 dup scale}def/PgEnd{gpag restore showpage}def\n"), std::string::npos);
    // One page, its number right before the line end; no empty line.
    EXPECT_NE(f.find("\n%%Page: ? 1\nPgSta\n0 SlC 0 SlJ 2.613 SmL\n"), std::string::npos);
    EXPECT_EQ(f.find("\n\n"), std::string::npos);
    // Nothing drawn: an empty box, never an inverted one.
    EXPECT_NE(f.find("\n%%BoundingBox: 0 0 0 0\n%%Pages: 1\n"), std::string::npos);
    EXPECT_EQ(f.substr(f.size() - 11), "%%Pages: 1\n");
    vorpReset();
  }
  // Encapsulated: no showpage.
  open({1});
  EXPECT_EQ(finish().find("showpage"), std::string::npos);
}

TEST_F(PscTest, PolylinesShareOnePath) {
  open({0, 0, 1});  // upright, unit square of 2312 dots
  CLICTL(0);
  BGNPIC(1);
  LINE(0.1f, 0.1f, 0);
  LINE(0.2f, 0.1f, 1);
  LINE(0.2f, 0.2f, 1);
  LINE(0.5f, 0.5f, 0);
  LINE(0.6f, 0.5f, 1);
  ENDPIC();
  const std::string f = finish();
  // 0.1 of 2312 dots is 231.2: the first part starts the path unstroked,
  // the second continues it with a relative move (from the end of the
  // first, 462.4, to the move's 1156) and strokes it all.
  EXPECT_NE(f.find("231.2 231.2 VpS\n0 0 231.2 231.2 0 2 VpV\n"), std::string::npos) << f.substr(f.size() - 300);
  EXPECT_NE(f.find("1 231.2 0 1 693.6 693.6 VpR\n"), std::string::npos) << f.substr(f.size() - 300);
  std::smatch m;
  const std::regex box("%%BoundingBox: (\\d+) (\\d+) (\\d+) (\\d+)\n");
  ASSERT_TRUE(std::regex_search(f, m, box));
  // Upright: margin + 0.24 x dots.
  EXPECT_EQ(m[1], "75");   // 20 + trunc(0.24 * 231.2)
  EXPECT_EQ(m[2], "80");   // 25 + 55
  EXPECT_EQ(m[3], "353");  // 20 + trunc(0.24 * 1387.2) + 1
}

TEST_F(PscTest, RasterRunsAndPatternFills) {
  open({0, 0, 1});
  BGNPIC(1);
  VorpDeviceState& d = vorpdev();
  auto row = [&](int x, int y, int n, int index) {
    d.out[1] = 3 + n;
    d.out[2] = pcWord(11, 6, static_cast<std::uint32_t>(2 + n));
    d.out[3] = x;
    d.out[4] = y;
    for (int i = 0; i < n; ++i) d.out[static_cast<std::size_t>(5 + i)] = index;
    PCSEND();
  };
  // 116 cells of black, then more rows until past 10000 hex bytes.
  row(0, 0, 116, 1);
  const std::string first = "PsS\n0 0 <00f3> 116 PxW\n";
  for (int k = 0; k < 120; ++k) {
    d.out[1] = 3 + 116;
    d.out[2] = pcWord(11, 6, 118);
    d.out[3] = 0;
    d.out[4] = k + 1;
    for (int i = 0; i < 116; ++i) d.out[static_cast<std::size_t>(5 + i)] = i % 2;  // no runs: 116 bytes each
    PCSEND();
  }
  ENDPIC();
  const std::string f = finish();
  EXPECT_NE(f.find(first), std::string::npos);
  EXPECT_NE(f.find("PxE PsS\n"), std::string::npos);
}

TEST_F(PscTest, UserPatternOf127EqualCells) {
  // One tile row of 127 black cells, defined in two blocks: one value byte
  // and fe (128 + 126).
  open({0, 0, 1});
  CLICTL(0);
  BGNPIC(1);
  VorpDeviceState& d = vorpdev();
  auto tile = [&](int first, int n) {
    d.out[1] = 4 + n;
    d.out[2] = pcWord(11, 2, static_cast<std::uint32_t>(3 + n));
    d.out[3] = first;
    d.out[4] = 127;
    d.out[5] = 1;
    for (int i = 0; i < n; ++i) d.out[static_cast<std::size_t>(6 + i)] = 1;
    PCSEND();
  };
  tile(3 + 256, 100);
  tile(3, 27);
  PCATTR(8, 11, 3);
  const float pts[][2] = {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.3f}, {0.1f, 0.1f}};
  for (const auto& p : pts) {
    const float xyz[] = {p[0], p[1], 0};
    PCOPND(5, 3, xyz, 3);
  }
  PCATTR(8, 11, 0);
  ENDPIC();
  const std::string f = finish();
  EXPECT_NE(f.find("0 <00fe> 127 UdP\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(f, std::regex("ClP \\d+ [0-9.]+ [0-9.]+ 0 127 \\d+ Fudf\n")));
}

TEST_F(PscTest, ColourPatternFill) {
  open({0, 1, 1});  // colour
  CLICTL(0);
  BGNPIC(1);
  auto attr = [&](int cls, int sub, int v) { PCATTR(cls, sub, v); };
  attr(8, 11, 128);
  const float pts[][2] = {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.3f}, {0.1f, 0.1f}};
  for (const auto& p : pts) {
    const float xyz[] = {p[0], p[1], 0};
    PCOPND(5, 3, xyz, 3);
  }
  attr(8, 11, 0);
  ENDPIC();
  const std::string f = finish();
  EXPECT_TRUE(std::regex_search(f, std::regex("ClP \\d+ [0-9.]+ [0-9.]+ 0 0 0 \\d+ Fpdf\n"))) << f.substr(f.size() - 400);
}

TEST_F(PscTest, TextThroughThePackage) {
  open({0, 0, 1});  // upright, unit square of 2312 dots
  CLICTL(0);
  BGNPIC(1);
  CSIZES(0.02f, 0.04f);
  CFONT(7);
  LINE(0.1f, 0.1f, 0);
  CHARC("Ab");
  CHARC("cd");
  ENDPIC();
  CLRDEV(90, 0);
  BGNPIC(2);
  LINE(0.1f, 0.5f, 0);
  CHARC("Ab");
  ENDPIC();
  const std::string f = finish();
  // Slot 7 outlines slot 4, which is defined first on the same line.
  EXPECT_NE(f.find("\n/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO\n"), std::string::npos);
  // Character step 0.02 x 2312 = 46.24 dots, body width 0.7 of it; height
  // 0.5 x 0.04 x 2312 = 46.24 dots; both times F = 1.37174 (and / 0.7 across).
  EXPECT_NE(f.find("\n[63.43 0 0 63.43 0 0] 7 Sfont\n(Ab) 0 231.2 231.2 GtX\n"), std::string::npos) << f;
  // The second text continues where the first ended.
  EXPECT_NE(f.find("\n(cd) 0 0 Gtx2\n"), std::string::npos);
  // The new page defines its fonts again.
  const auto second = f.find("%%Page: ? 2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(f.find("/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO", second), std::string::npos);
}

TEST_F(PscTest, TextStringsAndFontDefinitions) {
  open({0, 0, 1});
  BGNPIC(1);
  // Positions in window units of 2312 dots: a box 231.2 dots long and
  // 115.6 high.
  auto box = [] {
    sendPoint(1, 0.1f, 0.1f);
    sendPoint(9, 0.1f, 0.15f);
    sendPoint(5, 0.2f, 0.1f);
  };
  // Before any proportions word the width fraction is 0: the text is too
  // small, only its font is defined.
  sendWords({pcWord(8, 13, 1)});
  box();
  sendText({'a', 'b'});
  sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
  struct Case {
    int set;
    std::vector<int> codes;
    const char* written;
  };
  const Case cases[] = {
      {2, {'[', 'x', ']'}, "(\\306x\\305)"},
      {2, {200, 128}, "(\\310\200)"},
      {0, {'(', ')', '\\', '['}, "(\\(\\)\\\\[)"},
      {11, {'@', '^'}, "(\\311\\334)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    sendWords({pcWord(8, 12, static_cast<std::uint32_t>(c.set))});
    box();
    sendText(c.codes);
  }
  // Symbol is used directly: never re-encoded, never replaced.
  sendWords({pcWord(8, 12, 2)});
  sendWords({pcWord(8, 13, 18)});
  box();
  sendText({'['});
  ENDPIC();
  const std::string f = finish();
  EXPECT_NE(f.find("\n/Helvetica /GfB 1 Cfont\n"), std::string::npos);
  // The too-small text wrote nothing after its font definition; the next
  // text in the same slot writes its font matrix.
  EXPECT_EQ(f.find("(ab)"), std::string::npos);
  EXPECT_NE(f.find("/GfB 1 Cfont\n["), std::string::npos);
  for (const Case& c : cases) EXPECT_NE(f.find(c.written), std::string::npos) << c.written;
  EXPECT_NE(f.find("/Symbol findfont ["), std::string::npos);
  EXPECT_NE(f.find("] makefont setfont\n([)"), std::string::npos);
  EXPECT_EQ(f.find("/Symbol /"), std::string::npos);
}

TEST_F(PscTest, LongStringsAndJustifiedShows) {
  open({0, 0, 1});
  BGNPIC(1);
  sendWords({pcWord(4, 7, 2), realWord(0.5f), realWord(0.5f)});
  sendWords({pcWord(4, 4, 1), realWord(0.5f)});
  // Baseline 924.8 dots for 100 characters, up vector 46.24 dots.
  sendPoint(1, 0.1f, 0.1f);
  sendPoint(9, 0.1f, 0.12f);
  sendPoint(5, 0.5f, 0.1f);
  sendText(std::vector<int>(100, 'x'));
  ENDPIC();
  const std::string f = finish();
  // A continuation inside the string once a line passes 70 columns.
  EXPECT_NE(f.find("xx\\\nxx"), std::string::npos);
  // Width fraction 0.5 against 0.7: spacing (0.2 x 10 x F x G) before the
  // string, the justified spacing form with the fraction 0.5 of the
  // nominal length and (n - 1) times the spacing.
  const double space = 0.2 * 9.248 * 1.71526 * 0.87;
  char want[64];
  std::snprintf(want, sizeof want, "0 %.1f 0.5 ", 99 * space);
  EXPECT_NE(f.find(want), std::string::npos) << f.substr(f.size() - 400);
  EXPECT_NE(f.find("GaxJ\n"), std::string::npos);
  // Reference point: S + 0.5 (L - h + o) / L along the baseline.
  EXPECT_NE(f.find(" 691.3 231.2 GaxJ\n"), std::string::npos) << f.substr(f.size() - 400);
}

TEST_F(PscTest, ArcsAndCircles) {
  struct Case {
    const char* what;
    std::array<float, 2> s, p5;
    int direction;
    const char* written;
    const char* box;
  };
  // Centre (0.2, 0.2) of 2312 dots: 462.4; radius 0.1: 231.2 dots.
  const Case cases[] = {
      {"full circle", {0.3f, 0.2f}, {0.3f, 0.2f}, 0, "\n462.4 462.4 231.2 0 360 0 1 GcA\n", "75 80 187 192"},
      // Clockwise from 90 to 0 degrees: one quarter, the box holds only it.
      {"quarter clockwise", {0.2f, 0.3f}, {0.3f, 0.2f}, 1, "\n462.4 462.4 231.2 90 0 1 1 GcA\n", "130 135 187 192"},
      // Counter-clockwise the same ends sweep three quarters.
      {"three quarters", {0.2f, 0.3f}, {0.3f, 0.2f}, 0, "\n462.4 462.4 231.2 90 0 0 1 GcA\n", "75 80 187 192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open({0, 0, 1});
    BGNPIC(1);
    sendPoint(1, c.s[0], c.s[1]);
    sendPoint(5, c.p5[0], c.p5[1]);
    sendPoint(9, 0.2f, 0.2f);
    sendWords({pcWord(8, 8, static_cast<std::uint32_t>(c.direction))});
    ENDPIC();
    const std::string f = finish();
    EXPECT_NE(f.find(c.written), std::string::npos) << f.substr(f.size() - 200);
    EXPECT_NE(f.find(std::string("%%BoundingBox: ") + c.box + "\n"), std::string::npos) << f.substr(f.size() - 200);
    // The open arc is stroked when the page ends.
    EXPECT_NE(f.find("GcA\nVpE\nPgEnd\n"), std::string::npos);
    vorpReset();
  }
  // An arc right after an arc continues its path (digit 0).
  open({0, 0, 1});
  BGNPIC(1);
  sendPoint(1, 0.3f, 0.2f);
  sendPoint(5, 0.2f, 0.3f);
  sendPoint(9, 0.2f, 0.2f);
  sendWords({pcWord(8, 9, 0)});
  sendPoint(5, 0.1f, 0.2f);
  sendWords({pcWord(8, 9, 0)});
  ENDPIC();
  const std::string f = finish();
  EXPECT_NE(f.find("\n462.4 462.4 231.2 0 90 0 1 GcA\n462.4 462.4 231.2 90 180 0 0 GcA\nVpE\n"), std::string::npos);
}

TEST_F(PscTest, ImageRows) {
  open({0, 0, 1});  // 150 dots an inch: raster cells of 2 dots
  BGNPIC(1);
  VorpDeviceState& d = vorpdev();
  auto cells = [&](std::vector<int> indices) {
    d.out[1] = static_cast<std::int32_t>(3 + indices.size());
    d.out[2] = pcWord(11, 6, static_cast<std::uint32_t>(2 + indices.size()));
    d.out[3] = 0;
    d.out[4] = 0;
    std::copy(indices.begin(), indices.end(), d.out.begin() + 5);
    PCSEND();
  };
  sendWords({pcWord(11, 4, 6), 10, 20, 3, 2, 1, 1});
  cells({1, 1, 1});
  cells({0, 0});  // a row may come in parts
  cells({1});
  sendWords({pcWord(11, 5, 0)});
  ENDPIC();
  const std::string f = finish();
  // Width 3 x 1 x 2 dots, row height 2; left edge 20, the top row's lower
  // edge (20 + 2) x 2 - 2 = 42. Black is grey 0, white 127 (7f); runs of
  // equal cells count on from 128.
  EXPECT_NE(f.find("\n6 2 20 42 3 PhS\n<0082> PhP\n<7f8100> PhP\nPxE\n"), std::string::npos)
      << f.substr(f.size() - 300);
  // The box holds the image: 20 to 26 dots across, 40 to 44 up.
  EXPECT_NE(f.find("%%BoundingBox: 24 34 27 36\n"), std::string::npos) << f.substr(f.size() - 100);
}

TEST(PscNumbersTest, WritersKeepEveryDigit) {
  struct Case {
    double v;
    int d;
    const char* text;
  };
  const Case cases[] = {{1234567.25, 1, "1234567.3 "}, {2.613, 3, "2.613 "}, {-0.01, 1, "-0 "}, {12.0, 1, "12 "},
                        {0.5, 2, "0.5 "},            {1.5, 2, "1.5 "},    {-3.25, 1, "-3.3 "}, {7, 0, "7 "}};
  for (const Case& c : cases) EXPECT_EQ(pscRealText(c.v, c.d), c.text) << c.v;
  EXPECT_EQ(pscIntText(1234567), "1234567 ");
  EXPECT_EQ(pscIntText(-42), "-42 ");
}

}  // namespace
}  // namespace liskavor
