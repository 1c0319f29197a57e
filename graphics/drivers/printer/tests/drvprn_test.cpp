// The printer driver through the graphics package: one print job per
// cleared picture, the page's geometry in normalised units, the open that
// finds no printer, and a view of its own beside the screen's.
#include "graphics/drivers/printer/drvprn.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/drivers/printer/prnlayer.h"
#include "graphics/drivers/printer/tests/pdf_pages.h"
#include "graphics/tests/recording_driver.h"

namespace liskavor {
namespace {

class DrvPrnTest : public VorpTest {
 protected:
  void SetUp() override {
    VorpTest::SetUp();
    drvprnReset();
    registerPrinterDriver();
    base_ = freshPrintFolder();
    ASSERT_FALSE(base_.empty());
    fs::create_directories(base_ / "jobs");
    ::setenv("ULVAR_INI_DIR", base_.c_str(), 1);
    writePrinterIni(base_, "File:" + (base_ / "jobs").string() + ",winspool,Ne00:");
  }
  void TearDown() override {
    drvprnReset();
    ::unsetenv("ULVAR_INI_DIR");
    if (!base_.empty()) fs::remove_all(base_);
    VorpTest::TearDown();
  }
  // Opens the printer with integer options 1-10 OPTS.
  void open(std::vector<int> opts = {}) {
    NITOPT(opts, static_cast<int>(opts.size()));
    NITDEV(kPrnDeviceType);
    ASSERT_FALSE(vorpStopped()) << printed();
  }
  // One picture word straight to the printer.
  static void word(std::initializer_list<std::int32_t> words) {
    VorpDeviceState& d = vorpdev();
    d.out[1] = static_cast<std::int32_t>(words.size());
    std::copy(words.begin(), words.end(), d.out.begin() + 2);
    PCSEND();
  }
  std::string job(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "job-%03d.pdf", n);
    return (base_ / "jobs" / name).string();
  }
  fs::path base_;
};

TEST_F(DrvPrnTest, EveryClearedPictureIsAPrintJob) {
  open();
  for (int picture = 1; picture <= 2; ++picture) {
    BGNPIC(picture);
    LINE(0.1f, 0.1f, 0);
    LINE(0.5f, 0.1f * static_cast<float>(picture + 1), 1);
    ENDPIC();
    // The second clear finds a blank page: no empty job between.
    CLRDEV(kPrnDeviceType, 0);
    CLRDEV(kPrnDeviceType, 0);
  }
  // A picture that draws nothing visible still ends its page at the clear,
  // but an empty page is no job.
  BGNPIC(3);
  ENDPIC();
  RLSDEV(kPrnDeviceType);
  ASSERT_FALSE(vorpStopped()) << printed();
  EXPECT_EQ(filesIn(base_ / "jobs"), (std::vector<std::string>{"job-001.pdf", "job-002.pdf"}));
  for (int n : {1, 2}) {
    EXPECT_EQ(pdfInfo(job(n), "Pages"), "1");
    EXPECT_EQ(pdfInfo(job(n), "Title"), "VORP Printer");
  }
  // The last picture without a clear ends with the release.
  drvprnReset();
  open();
  BGNPIC(1);
  LINE(0.1f, 0.1f, 0);
  LINE(0.5f, 0.5f, 1);
  ENDPIC();
  RLSDEV(kPrnDeviceType);
  EXPECT_EQ(filesIn(base_ / "jobs").size(), 3u);
}

TEST_F(DrvPrnTest, PageInNormalisedUnits) {
  // The usable page of A4 less 1 mm all round, as the package asks for it:
  // width 1 and height (297 - 2) / (210 - 2); metres per unit 0.208; one
  // pixel (1/600 inch) across in units.
  struct Case {
    int orientation;  // integer option 9
    float width, height;
    float metres;
  };
  const Case cases[] = {
      {0, 1.0f, 295.0f / 208.0f, 0.208f},
      {2, 295.0f / 208.0f, 1.0f, 0.295f * 208.0f / 295.0f},
  };
  for (const Case& c : cases) {
    drvprnReset();
    open({0, 0, 0, 0, 0, 0, 0, 0, c.orientation, 0});
    std::array<int, 25> ints{};
    std::array<float, 6> reals{};
    DATDEV(ints, 25, reals, 6);
    EXPECT_NEAR(reals[0], c.width, 1e-3) << c.orientation;
    EXPECT_NEAR(reals[1], c.height, 1e-3) << c.orientation;
    EXPECT_NEAR(reals[3], c.metres, 1e-3) << c.orientation;
    const double pixelsPerUnit = std::min(c.width, c.height) * 208.0 / 25.4 * 600.0;
    EXPECT_NEAR(1.0 / reals[4], pixelsPerUnit, 3.0) << c.orientation;
    EXPECT_EQ(ints[17], 255) << "colour indices 0-255";
    EXPECT_EQ(ints[18], 2) << "a colour printer";
    RLSDEV(kPrnDeviceType);
  }
}

TEST_F(DrvPrnTest, OriginMarginAndLineWidth) {
  open();
  BGNPIC(1);
  // A square at the origin of the normalised page, and a line of width
  // code 141 (two pen units of 3 pixels).
  const float xs[] = {0, 0.1f, 0.1f, 0};
  const float ys[] = {0, 0, 0.1f, 0.1f};
  POLY(xs, ys, 4, 1);
  word({pcWord(8, 2, 141)});
  LINE(0.3f, 0.5f, 0);
  LINE(0.7f, 0.5f, 1);
  ENDPIC();
  RLSDEV(kPrnDeviceType);
  ASSERT_FALSE(vorpStopped()) << printed();
  const Grey corner = render(job(1), 0, kPageHeight - 800, 800, 800);
  int left = -1;
  int bottom = -1;
  for (int y = kPageHeight - 1; y >= kPageHeight - 800 && bottom < 0; --y)
    for (int x = 0; x < 800; ++x)
      if (corner.dark(x, y)) {
        bottom = kPageHeight - 1 - y;
        break;
      }
  for (int x = 0; x < 800 && left < 0; ++x)
    for (int y = kPageHeight - 800; y < kPageHeight; ++y)
      if (corner.dark(x, y)) {
        left = x;
        break;
      }
  EXPECT_NEAR(left, kMmPixels, 2.0);
  EXPECT_NEAR(bottom, kMmPixels, 2.0);
  // The square's side: a tenth of the usable width, 20.8 mm.
  int side = 0;
  for (int x = left; x < left + 800; ++x) side += corner.dark(x, kPageHeight - 1 - bottom - 100);
  EXPECT_NEAR(side, 20.8 * kMmPixels, 2.0);
  // Across the line, half way along: 6 pixels.
  const int mid = left + static_cast<int>(0.5 * 208.0 * kMmPixels);
  const Grey column = render(job(1), mid, 0, 1, kPageHeight);
  int across = 0;
  for (int y = 0; y < kPageHeight; ++y) across += column.dark(mid, y);
  EXPECT_EQ(across, 6);
}

TEST_F(DrvPrnTest, LandscapeTurnsThePicture) {
  open({0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
  BGNPIC(1);
  // Along the normalised x axis at its bottom, then up its y axis.
  LINE(0, 0, 0);
  LINE(1.2f, 0, 1);
  LINE(0, 0, 0);
  LINE(0, 0.8f, 1);
  ENDPIC();
  RLSDEV(kPrnDeviceType);
  ASSERT_FALSE(vorpStopped()) << printed();
  const Grey leftEdge = render(job(1), 0, 0, 60, kPageHeight);
  const Grey topEdge = render(job(1), 0, 0, kPageWidth, 60);
  // On the upright A4 sheet x runs down its left edge and y to the right
  // along its top: turned a quarter, not mirrored.
  const double unit = 208.0 * kMmPixels;
  int down = 0;
  for (int y = 0; y < kPageHeight; ++y) down += leftEdge.dark(24, y);
  int right = 0;
  for (int x = 0; x < kPageWidth; ++x) right += topEdge.dark(x, 24);
  EXPECT_NEAR(down, 1.2 * unit, 8.0);
  EXPECT_NEAR(right, 0.8 * unit, 8.0);
  EXPECT_FALSE(topEdge.dark(kPageWidth - 30, 24));
  EXPECT_FALSE(leftEdge.dark(24, kPageHeight - 30));
}

TEST_F(DrvPrnTest, NoDefaultPrinterRefusesTheOpen) {
  fs::remove(base_ / "printer.ini");
  NITDEV(kPrnDeviceType);
  EXPECT_TRUE(vorpStopped());
  const std::string report = printed();
  // Error 23 of severity 4, raised by NITDEV (routine 1) for device 6.
  EXPECT_NE(report.find(" **VORP ERROR            23\n * SEVERITY               4\n"), std::string::npos) << report;
  EXPECT_NE(report.find(" * ROUTINE NO.            1\n"), std::string::npos) << report;
  // Nothing is left open: with a printer the next open succeeds.
  writePrinterIni(base_, "file:" + (base_ / "jobs").string() + ",winspool,Ne00:");
  open();
  RLSDEV(kPrnDeviceType);
  EXPECT_TRUE(filesIn(base_ / "jobs").empty());
}

TEST_F(DrvPrnTest, TheScreensViewIsNotThePrinters) {
  rasterviewReset();
  open();
  const float w[] = {0, 10, 0, 10};
  WINDW(w);
  BGNPIC(1);
  LINE(1, 1, 0);
  LINE(5, 5, 1);
  ENDPIC();
  EXPECT_NEAR(drvprncom().view.window[0], 10.0f, 1e-5);
  EXPECT_EQ(rasterview().window, (std::array<float, 4>{1, 0.5f, 1, 0.5f}));
  RLSDEV(kPrnDeviceType);
}

}  // namespace
}  // namespace liskavor
