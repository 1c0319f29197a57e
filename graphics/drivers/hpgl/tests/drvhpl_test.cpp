// The HP-GL pen-plotter driver through the graphics package: set-up by
// model, points and relative lists, line types, pages, labels and markers,
// and the number writers.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/drivers/hpgl/hpglnum.h"
#include "graphics/drivers/hpgl/tests/hpgl_fixture.h"

namespace liskavor {
namespace {

constexpr std::int32_t kBeginPicture = (1 << 4) | 10;
constexpr std::int32_t kEndPicture = 10;
const std::string kEsc = "\x1b";

class HplTest : public HpglTest {
 protected:
  // Opens DEVICE writing a file on A4 paper and begins a picture whose
  // window coordinates are plotter units.
  void begin(int device, std::vector<int> opts = {0, 1, 4}) {
    open(device, opts);
    sendWords({kBeginPicture});
    sendUnitWindow(static_cast<int>(hplcom().g));
  }
};

TEST_F(HplTest, SetUpByModel) {
  struct Case {
    int device;
    std::string start;
  };
  const std::string handshake = kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc + ".M;0;10:";
  const Case cases[] = {
      {80, kEsc + ".(" + handshake + "DFAP7CA5DT\x07VS;CV0;"},
      {18, kEsc + ".(" + handshake + "DFAP7CA5DT\x07VS;"},
      {4, kEsc + ".(" + handshake + "DFDT\x07VS;"},
      {9, kEsc + ".(" + handshake + "DFDT\x07VS;"},
      // The 7440 is never switched on or off.
      {83, handshake + "DFDT\x07VS;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    begin(c.device);
    sendPoint(1, 100, 200);
    sendPoint(3, 300, 200);
    sendWords({kEndPicture});
    const std::string f = finish();
    EXPECT_EQ(f.substr(0, c.start.size()), c.start);
    if (c.device == 83) {
      EXPECT_EQ(f.find(kEsc + ".("), std::string::npos);
      EXPECT_EQ(f.find(kEsc + ".)"), std::string::npos);
    } else {
      EXPECT_TRUE(f.ends_with(";" + kEsc + ".)")) << f;
    }
    vorpReset();
  }
}

TEST_F(HplTest, PointsFormRelativeLists) {
  struct Case {
    int device;
    const char* written;
  };
  const Case cases[] = {
      {80, "SP1PA100,200LTPDPR200,0,0,200PU;"},
      // The small plotters park the pen at the origin for the pen change,
      // so the move is relative to it.
      {4, "PA0,0SP1PR100,200LTPDPR200,0,0,200PU;"},
      {83, "PA0,0SP1PR100,200LTPDPR200,0,0,200PU;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    begin(c.device);
    sendPoint(1, 100, 200);
    sendPoint(3, 300, 200);
    sendPoint(3, 300, 400);
    sendWords({kEndPicture});
    const std::string f = finish();
    EXPECT_NE(f.find(c.written), std::string::npos) << f;
    vorpReset();
  }
}

TEST_F(HplTest, PenCodesGiveLineTypes) {
  struct Case {
    int code;
    const char* type;
  };
  // A4 on the 7550: the upper limit 7600 is below 10000, so the base
  // pattern length is 1.623.
  const Case cases[] = {
      {1, "LT"},
      {35, "LT5,3.0"},
      {3, "LT1,.812"},     // half the base length
      {6, "LT3,1.623"},
      {7, "LT4,3.246"},    // double
      {125, "LT-5,2.0"},   // adaptive
      {9, "LT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    begin(80);
    sendAttr(8, 1, c.code);
    sendPoint(1, 0, 0);
    sendPoint(3, 10, 0);
    sendWords({kEndPicture});
    const std::string f = finish();
    EXPECT_EQ(between(f, "PA0,0", "PD"), c.type) << f;
    vorpReset();
  }
}

TEST_F(HplTest, AClearChangesThePageBeforeTheNextDrawing) {
  begin(80);
  sendPoint(1, 100, 200);
  sendPoint(3, 300, 200);
  sendWords({kEndPicture});
  sendAttr(8, 4, 0);
  sendWords({kBeginPicture});
  sendPoint(1, 100, 200);
  sendPoint(3, 300, 200);
  sendWords({kEndPicture});
  const std::string f = finish();
  EXPECT_NE(f.find("PR200,0PU;PG1;PA100,200PDPR200,0PU;"), std::string::npos) << f;
  // The final clear (255) adds no page: the release ejects the last one.
  EXPECT_TRUE(f.ends_with("PDPR200,0PU;SPPG;" + kEsc + ".)")) << f;
}

TEST_F(HplTest, LabelsAndMarkers) {
  begin(80);
  sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
  sendPoint(1, 100, 100);
  sendPoint(9, 100, 160);
  sendPoint(5, 400, 100);
  sendText({'A', 7, 27, 'B'});
  // 0.01 NDC of 7600 units of 0.025 mm is 0.19 cm; height x 5 / 3.75.
  sendWords({pcWord(4, 6, 1), realWord(0.01f)});
  sendPoint(1, 500, 500);
  sendAttr(8, 0, 3);
  sendWords({kEndPicture});
  const std::string f = finish();
  // National set 2 is character set 32 on the large plotters. Baseline 300
  // units for 4 characters: 0.7 x 300 / 4 / 400 = 0.13125 cm; up 60 units:
  // 0.5 x 60 / 400 = 0.075 cm; spacing 2 / 2.1 - 1 and 1 / 1 - 1.
  EXPECT_NE(f.find("SP1CS32PA100,100SI.131,.075DI127.0,.0ES-.048,.0LBAB\x07"), std::string::npos) << f;
  EXPECT_NE(f.find("PA500,500SASI.19,.253LBD\x07PU;"), std::string::npos) << f;
  // Only the set-up and the plotter on and off sequences hold ESC.
  EXPECT_EQ(std::count(f.begin(), f.end(), '\x1b'), 5);

  // The 7470's character sets need national replacements.
  vorpReset();
  begin(9, {0, 1});
  sendWords({pcWord(4, 7, 2), realWord(0.7f), realWord(0.5f)});
  sendAttr(8, 12, 3);
  sendPoint(1, 100, 100);
  sendPoint(9, 100, 160);
  sendPoint(5, 400, 100);
  sendText({'[', '_', '#', '@'});
  sendWords({kEndPicture});
  EXPECT_NE(finish().find("CS3"), std::string::npos);
  EXPECT_NE(slurp("out.plt").find("LBA{ _#@\x07"), std::string::npos);

  // The 7475 strokes its markers: a cross of 0.01 x 7721 units, in
  // quarters of 19 around the point.
  vorpReset();
  begin(4);
  sendWords({pcWord(4, 6, 1), realWord(0.01f)});
  sendPoint(1, 1000, 1000);
  sendAttr(8, 0, 4);
  sendWords({kEndPicture});
  EXPECT_NE(finish().find("LTPR962,962PD,76,76PU,-76,0PD,76,-76PU;"), std::string::npos) << slurp("out.plt");
}

TEST(HplNumbersTest, IntegersAndReals) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {{0.5, ".5"},   {12.0, "12.0"},    {1.25, "1.25"},    {0.005, ".005"},  {2.0, "2.0"},
                        {0.0, ".0"},   {-1.5, "-1.5"},    {12.125, "12.125"}, {0.9996, "1.0"},  {1234.5678, "1234.568"},
                        {1e30, "99999999.0"}};
  for (const Case& c : cases) EXPECT_EQ(hpglRealText(c.v), c.text) << c.v;
  EXPECT_EQ(hpglIntText(-42), "-42");
  EXPECT_EQ(hpglIntText(1000000000000LL), "99999999");
}

}  // namespace
}  // namespace liskavor
