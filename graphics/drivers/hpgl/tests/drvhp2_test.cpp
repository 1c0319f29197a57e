// The HP-GL/2 driver through the graphics package: the PCL job around the
// plot, polyline-encoded positions, attributes, fills, labels, pages and
// failed writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "graphics/drivers/hpgl/hpglnum.h"
#include "graphics/drivers/hpgl/tests/hpgl_fixture.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/grdvce.h"

namespace liskavor {
namespace {

constexpr std::int32_t kBeginPicture = (1 << 4) | 10;
constexpr std::int32_t kEndPicture = 10;

class Hp2Test : public HpglTest {
 protected:
  // Opens device 93 with OPTS and begins a picture whose window
  // coordinates are plotter units.
  void begin(std::vector<int> opts = {}) {
    open(93, opts);
    sendWords({kBeginPicture});
    sendUnitWindow(hp2com().m);
  }
  // The picture's body: what was written after the window word up to the
  // end of the picture.
  std::string body() {
    sendWords({kEndPicture});
    const std::string f = finish();
    const auto at = f.find("DT\x07");
    const auto end = f.rfind("\x1b%0A");  // the job's end at the release
    return at == std::string::npos ? f : f.substr(at + 3, end - at - 3);
  }
};

TEST_F(Hp2Test, JobStartByOptions) {
  struct Case {
    const char* what;
    std::vector<int> opts;  // options 2-8
    std::string start;
    std::string end;
  };
  const std::string pens1 =
      "PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,255,0PC4,0,0,255PC5,0,255,255PC6,255,0,255PC7,255,255,0";
  const Case cases[] = {
      // A4 in landscape: 11200 x 7800 units; frame 11200 x 0.709 = 7940.8
      // and 7800 x 0.709 = 5530.2 decipoints, rounded, plus 180.
      {"default", {},
       "\x1b" "E\x1b&l26a1o1h0E\x1b*p0x0Y\x1b*c8121x5710y0T\x1b%0BINTR0AC;DT\x07",
       "\x1b%0A\x1b" "E\r\n"},
      // Paper 3 in mode 2: 15320 x 11440; portrait swaps the frame: 11440 x
      // 0.709 = 8110.96, 15320 x 0.709 = 10861.88; manual feed.
      {"portrait, manual feed, eight pens", {1, 0, 3, 2, 0, 0, 1},
       "\x1b" "E\x1b&l26a0o2h0E\x1b*p0x0Y\x1b*c8291x11042y0T\x1b%0BINNP8;DT\x07",
       "\x1b%0A\x1b" "E\r\n"},
      // Paper of 297 x 210 mm: 11280 x 7800 units; 11280 x 0.709 = 7997.52.
      {"paper extent", {0, 0, 0, 0, 297, 210, 0},
       "\x1b" "E\x1b&l26a1o1h0E\x1b*p0x0Y\x1b*c8178x5710y0T\x1b%0BINTR0AC;DT\x07",
       "\x1b%0A\x1b" "E\r\n"},
      // Plain HP-GL/2 turns the picture itself; 256 pens with the default
      // colours; the end parks the pen at the origin and ejects the page.
      {"plain, portrait, colour", {0, 1, 0, 1, 0, 0, 1}, "INRO90;IP;NP256TR0AC;DT\x07" + pens1, "PA0,0;SPPG;\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(93, c.opts);
    const std::string f = finish();
    EXPECT_EQ(f, c.start + c.end);
    vorpReset();
  }
}

TEST_F(Hp2Test, PolylineEncodingMatchesTheReference) {
  std::vector<long long> values = {0, 10, -1, 100, -100, 15, 16, -16, 31, 32, 1023, -1024, 32767, -32768, 1000000};
  for (long long v = -600; v <= 600; v += 7) values.push_back(v);
  std::string args;
  for (const long long v : values) args += " " + std::to_string(v);
  const std::string script = std::string(LISKAVOR_TEST_DATA_DIR) + "/pe_reference.py";
  ASSERT_EQ(std::system(("python3 " + script + args + " > pe.txt").c_str()), 0);
  std::ifstream in("pe.txt");
  for (const long long v : values) {
    std::string want;
    ASSERT_TRUE(std::getline(in, want));
    EXPECT_EQ(hp2PeText(v), want) << v;
  }
  // The values of the plotter's own documentation.
  EXPECT_EQ(hp2PeText(0) + hp2PeText(10) + hp2PeText(-1) + hp2PeText(100) + hp2PeText(-100), "_sbGeHe");
}

TEST_F(Hp2Test, PositionsAreRelativeInsideOnePolylineInstruction) {
  begin();
  sendPoint(1, 100, 200);
  sendPoint(3, 110, 200);
  sendPoint(3, 110, 200);  // where the pen is: nothing
  sendPoint(3, 10, 199);
  sendPoint(1, 300, 300);
  sendPoint(3, 300, 310);
  // First the attributes of the picture, the move absolutely, then the
  // draws as displacements (10, 0), (-100, -1); the second move is a pen-up
  // displacement (190, 101) with its closing pair 0, 0, and the draw (0,
  // 10). The picture's end closes PE and lifts the pen.
  EXPECT_EQ(body(), "SP1LTPW.2PA100,200PE7s_Heb<CqIe___s;PU;");
}

TEST_F(Hp2Test, LineTypesAndWidths) {
  struct Case {
    int code;
    int dash;  // dash-factor word, -1 none
    const char* attributes;
  };
  const Case cases[] = {
      {1, -1, "SP1LTPW.2"},
      // Units digit 5 is pattern 5; tens digit 3: 3 percent of the diagonal.
      {35, -1, "SP1LT5,3.0,0PW.2"},
      // Dots: round ends, a half-length pattern (5 mm x 1 / 2) and the width
      // raised to 0.36 mm.
      {3, -1, "SP1LA1,4LT1,2.5,1PW.36"},
      {2, -1, "SP1LA1,4LTPW.36"},
      // Pattern 6 is twice as long.
      {8, -1, "SP1LT6,10.0,1PW.2"},
      // Pen codes from 100 on are adaptive.
      {105, -1, "SP1LT-5,5.0,1PW.2"},
      // Dash factor 2.0 doubles the 5 mm.
      {4, 20, "SP1LT2,10.0,1PW.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    begin();
    sendAttr(8, 1, c.code);
    if (c.dash >= 0) sendAttr(12, 3, c.dash);
    sendPoint(1, 0, 0);
    sendPoint(3, 10, 0);
    const std::string b = body();
    EXPECT_EQ(b.substr(0, b.find("PA")), c.attributes);
    vorpReset();
  }
  // The raised width lasts one stretch; leaving the dots writes "LA" again.
  begin();
  sendAttr(8, 1, 3);
  sendPoint(1, 0, 0);
  sendPoint(3, 10, 0);
  sendPoint(3, 20, 0);
  sendAttr(8, 1, 1);
  sendPoint(3, 30, 0);
  EXPECT_EQ(body(), "SP1LA1,4LT1,2.5,1PW.36PA0,0PE7s_;PW.2PE7s_;LALTPE7s_;PU;");
}

TEST_F(Hp2Test, FillAreasAndTheirOutlineInModeTwo) {
  struct Case {
    const char* what;
    std::vector<int> opts;
    int style;
    const char* written;
  };
  const Case cases[] = {
      // Mode 0 shades with the grey of the colour: black is 100 percent.
      {"shaded", {}, 1, "SP1LTPW.2FT10,100PA0,0PMPE7s__s;PM2FPPU;"},
      // A raster fill of index 5; then the polygon.
      {"raster", {}, 5, "SP1LTPW.2FT11,3PA0,0PMPE7s__s;PM2FPPU;"},
      // Colour fill 138 in mode 1: pen 2 at 30 percent; pen 1 again after.
      {"colour", {0, 0, 0, 1}, 138,
       "PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,255,0PC4,0,0,255PC5,0,255,255PC6,255,0,255PC7,255,255,0"
       "SP2LTPW.2FT10,30PA0,0PMPE7s__s;PM2FPSP1PUPA20,10PE7s_;PU;"},
      // Mode 2 draws the outline only.
      {"outline", {0, 0, 0, 2}, 1, "SP1LTPW.2PA0,0PE7s__s;PU;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin(c.opts);
    sendWords({pcWord(11, 0, 1), 1});
    sendAttr(8, 11, c.style);
    sendPoint(1, 0, 0);
    sendPoint(3, 10, 0);
    sendPoint(3, 10, 10);
    sendAttr(8, 11, 0);
    if (std::string(c.what) == "colour") {
      sendPoint(1, 20, 10);
      sendPoint(3, 30, 10);
    }
    EXPECT_EQ(body(), c.written);
    vorpReset();
  }
}

TEST_F(Hp2Test, LabelsLeaveOutControlCodes) {
  begin();
  sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
  sendPoint(1, 100, 100);
  sendPoint(9, 100, 140);
  sendPoint(5, 340, 100);
  // 'A' with its top bit, the bell (the label's own terminator), ESC, 'B',
  // a bell with the top bit and DEL.
  sendText({0xC1, 7, 27, 'B', 0x87, 127});
  // National set 2 is symbol set 4; font slot 0 typeface 48. Baseline 240
  // units for 6 characters: 0.7 x 240 / 6 / 400 = 0.07 cm wide; the up
  // vector 40 units: 40 x 0.5 / 400 = 0.05 cm high; direction (240, 0)
  // scaled to 127; extra space (0.7 - 0.7) / 0.7.
  EXPECT_EQ(body(), "SP1LTPW.2PA100,100SD1,4,2,1,5,0,6,0,7,48SSSI.07,.05DI127.0,.0ES.0SLLBAB\x07");
}

TEST_F(Hp2Test, MarkersAndArcs) {
  begin();
  // Before any marker size every stroke point is the marker's point.
  sendPoint(1, 100, 100);
  sendAttr(8, 0, 4);
  // 1/64 of 7800 units: d = 121, strokes on quarters of 30 around the
  // point, 60 down and left: the plus of (200, 140)-(200, 260) and
  // (140, 200)-(260, 200).
  sendWords({pcWord(4, 6, 1), realWord(1.0f / 64)});
  sendPoint(1, 200, 200);
  sendAttr(8, 0, 3);
  EXPECT_EQ(body(), "SP1LTPW.2PA100,100PE7<GeOa___Of<XbXb__Of_;PU;");

  struct Case {
    const char* what;
    float sx, sy, ex, ey;
    int direction;
    const char* arc;
  };
  const Case cases[] = {
      {"circle", 1000, 0, 1000, 0, 0, "AA0,0,360.0,5.0;"},
      {"quarter clockwise", 0, 1000, 1000, 0, 1, "AA0,0,-90.0,5.0;"},
      {"three quarters", 0, 1000, 1000, 0, 0, "AA0,0,270.0,5.0;"},
      // A radius of 4000 units: chord angle 8000 / 4000 degrees.
      {"large", 4000, 0, 0, 4000, 0, "AA0,0,90.0,2.0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vorpReset();
    begin();
    sendPoint(1, c.sx, c.sy);
    sendPoint(5, c.ex, c.ey);
    sendPoint(9, 0, 0);
    sendAttr(8, 8, c.direction);
    const std::string b = body();
    EXPECT_EQ(b, "SP1LTPW.2PA" + std::to_string(static_cast<int>(c.sx)) + "," + std::to_string(static_cast<int>(c.sy)) +
                     "PD" + c.arc + "PU;");
  }
}

TEST_F(Hp2Test, PagesInAndOutOfPcl) {
  begin();
  sendPoint(1, 0, 0);
  sendPoint(3, 10, 10);
  sendWords({kEndPicture});
  sendAttr(8, 4, 0);
  sendWords({kBeginPicture});
  sendPoint(1, 0, 0);
  sendPoint(3, 10, 10);
  sendWords({kEndPicture});
  std::string f = finish();
  // Back to PCL, a form feed, HP-GL/2 again; the new page writes its
  // attributes again.
  EXPECT_NE(f.find("ss;PU;\x1b%0A\x0c\x1b%0B\r\nSP1LTPW.2"), std::string::npos) << f;
  EXPECT_TRUE(f.ends_with("ss;PU;\x1b%0A\x1b" "E\r\n")) << f;
  vorpReset();

  // Plain HP-GL/2: the pen goes home with a pen-up displacement, then the
  // page is ejected.
  begin({0, 1});
  sendPoint(1, 0, 0);
  sendPoint(3, 10, 10);
  sendWords({kEndPicture});
  sendAttr(8, 4, 0);
  f = finish();
  EXPECT_NE(f.find("ss;PU;PE7<tt__;PG;\r\n"), std::string::npos) << f;
}

TEST_F(Hp2Test, AFailedWriteIsOneDriverError) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const int opts[] = {full};
  NITOPT(opts, 1);
  NITDEV(93);
  printed();
  sendWords({kBeginPicture});
  EXPECT_TRUE(vorpStopped());
  const std::string out = printed();
  EXPECT_NE(out.find(shortReport(23, 3, 0, 0, 0, -1).substr(0, 56)), std::string::npos) << out;
  std::size_t reports = 0;
  for (auto at = out.find("**VORP ERROR"); at != std::string::npos; at = out.find("**VORP ERROR", at + 1)) ++reports;
  EXPECT_EQ(reports, 1u);
  ::close(full);
}

TEST_F(Hp2Test, DeviceDataAndTheHardcopyList) {
  open(93, {0, 0, 3, 0, 0, 0, 1});  // paper 3, portrait: 16000 x 11200 units
  std::array<int, 24> ints{};
  std::array<float, 6> reals{};
  DATDEV(ints, 24, reals, 6);
  EXPECT_EQ(ints[12], 33);
  EXPECT_EQ(ints[15], 3);
  EXPECT_EQ(ints[17], 1);
  EXPECT_FLOAT_EQ(reals[0], 1.0f);
  EXPECT_FLOAT_EQ(reals[1], 16000.0f / 11200.0f);
  EXPECT_FLOAT_EQ(reals[3], 11200.0f / 40000.0f);  // metres per unit of the package
  finish();

  registerPostscriptDriver();
  devlstReset();
  std::array<FixedText<kDevNameLength>, 10> names;
  std::array<int, 10> numbers{};
  int room = 10;
  int count = 0;
  int status = 0;
  DEVLST("HARDCOPY-LIST", names, numbers, room, count, status);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(names[0].str(), "POSTSCRIPT");
  EXPECT_EQ(names[1].str(), "HPGL-7550");
  EXPECT_EQ(numbers[1], 80);
  EXPECT_EQ(names[2].str(), "HPGL-2");
  EXPECT_EQ(numbers[2], 93);
}

}  // namespace
}  // namespace liskavor
