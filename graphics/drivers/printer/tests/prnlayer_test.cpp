// The printer layer: page set-up, documents and jobs, and what lands on the
// page, read back with poppler (pdfinfo, pdftoppm at the printer's 600 dpi).
#include "graphics/drivers/printer/prnlayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/utxlib.h"
#include "tests/support/process_state.h"
#include "tests/support/stream_capture.h"
#include "graphics/drivers/printer/tests/pdf_pages.h"

namespace liskavor {
namespace {

class PrnLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    prnLayerReset();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    outputSinkBindStreams(out_, err_);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    base_ = freshPrintFolder();
    ASSERT_FALSE(base_.empty());
    fs::create_directories(base_ / "jobs");
    ::setenv("ULVAR_INI_DIR", base_.c_str(), 1);
    setPrinter("file:" + (base_ / "jobs").string() + ",winspool,Ne00:");
  }
  void TearDown() override {
    prnLayerReset();
    resetProcessState();
    ::unsetenv("ULVAR_INI_DIR");
    if (!base_.empty()) fs::remove_all(base_);
    std::fclose(out_);
    std::fclose(err_);
  }
  void setPrinter(const std::string& entry) {
    writePrinterIni(base_, entry);
  }
  std::string job(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "job-%03d.pdf", n);
    return (base_ / "jobs" / name).string();
  }
  static void line(int x0, int y0, int x1, int y1, int width) {
    const int xs[] = {x0, x1};
    const int ys[] = {y0, y1};
    PrnPolyline(xs, ys, 2, RasterAttributes{1, 1, width});
  }
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  fs::path base_;
};

TEST_F(PrnLayerTest, DefaultPrinterEntryMustBeComplete) {
  struct Case {
    const char* entry;
    bool ok;
  };
  const Case cases[] = {
      {",,,", false},          {"lp1,winspool", false}, {"lp1,,Ne00:", false}, {",winspool,Ne00:", false},
      {"lp1", false},          {"lp1, ,Ne00:", false},  {"lp1,winspool,Ne00:", true},
      // The device name may hold blanks and semicolons; the driver and the
      // port end at a blank.
      {"a;b c,winspool Ne00:,x", true},
  };
  for (const Case& c : cases) {
    setPrinter(c.entry);
    prnLayerReset();
    EXPECT_EQ(PrnOpen(0, 0).status, c.ok ? 0 : -1) << c.entry;
    EXPECT_EQ(prnlayer().open, c.ok) << c.entry;
  }
  fs::remove(base_ / "printer.ini");
  prnLayerReset();
  EXPECT_EQ(PrnOpen(0, 0).status, -1) << "no printer.ini";
  setPrinter("a;b c,winspool Ne00:,x");
  const std::optional<UxPrinterEntry> e = uxDefaultPrinter();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->device, "a;b c");
  EXPECT_EQ(e->driver, "winspool");
  EXPECT_EQ(e->port, "Ne00:");
}

TEST_F(PrnLayerTest, A4At600DpiPortraitAndLandscape) {
  // A4 of 210 x 297 mm at 600 dpi: 4961 x 7016 pixels, margins of
  // trunc(600 / 25.4) = 23 pixels, pen unit trunc(1.5 * 23.62 / 10) = 3.
  struct Case {
    int orientationOption;
    int orientation;
    int usableWidth, usableHeight, usableMm;
  };
  const Case cases[] = {
      {0, 0, 4961 - 46, 7016 - 46, 208},
      {1, 0, 4961 - 46, 7016 - 46, 208},  // portrait on a portrait page
      {2, -1, 7016 - 46, 4961 - 46, 295},
  };
  for (const Case& c : cases) {
    prnLayerReset();
    const PrnOpenResult r = PrnOpen(0, c.orientationOption);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(prnlayer().orientation, c.orientation);
    EXPECT_EQ(r.usableWidth, c.usableWidth);
    EXPECT_EQ(r.usableHeight, c.usableHeight);
    EXPECT_EQ(r.usableWidthMm, c.usableMm);
    EXPECT_EQ(prnlayer().penUnit, 3);
    EXPECT_EQ(prnlayer().mx, 23);
    EXPECT_EQ(prnlayer().my, 23);
  }
  // Portrait asked on a landscape page turns it the other way.
  prnLayerReset();
  prnSetDeviceFacts({.horzRes = 7016, .vertRes = 4961, .horzSize = 297, .vertSize = 210});
  const PrnOpenResult r = PrnOpen(0, 1);
  EXPECT_EQ(prnlayer().orientation, 1);
  EXPECT_EQ(r.usableWidth, 4961 - 46);
}

TEST_F(PrnLayerTest, ColourCounts) {
  struct Case {
    PrnDeviceFacts facts;
    int option;
    int maxColour;
    bool palette;
  };
  PrnDeviceFacts plotter;
  plotter.bitsPixel = 1;
  plotter.rasterPrinter = false;
  PrnDeviceFacts mono = plotter;
  mono.rasterPrinter = true;
  const Case cases[] = {
      {{}, 0, 255, true},       {{}, 5, 5, true},       {{}, -1, 255, false},
      {plotter, 0, 1, false},   {mono, 0, 255, true},   {plotter, 7, 7, true},
      {{}, 100000, 255, true},  // never beyond the colour table
  };
  for (const Case& c : cases) {
    prnLayerReset();
    prnSetDeviceFacts(c.facts);
    const PrnOpenResult r = PrnOpen(c.option, 0);
    EXPECT_EQ(r.maxColour, c.maxColour) << c.option;
    EXPECT_EQ(r.maxColour2, c.maxColour) << c.option;
    EXPECT_EQ(prnlayer().palette, c.palette) << c.option;
    EXPECT_EQ(prnlayer().table[0], (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(prnlayer().table[1], (std::array<int, 3>{0, 0, 0}));
  }
  // Black and white only: a colour becomes the nearer of the two.
  prnLayerReset();
  prnSetDeviceFacts(plotter);
  PrnOpen(0, 0);
  const int triples[] = {250, 250, 0, 40, 0, 90};
  PrnSetColours(2, triples, 2);
  EXPECT_EQ(prnlayer().table[2], (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(prnlayer().table[3], (std::array<int, 3>{0, 0, 0}));
  prnLayerReset();
  PrnOpen(0, 0);
  PrnSetColours(254, triples, 2);  // the second entry would be 256
  EXPECT_EQ(prnlayer().table[254], (std::array<int, 3>{250, 250, 0}));
}

TEST_F(PrnLayerTest, EveryDrawnDocumentIsOneA4Job) {
  ASSERT_EQ(PrnOpen(0, 0).status, 0);
  line(0, 0, 1000, 1000, 1);
  PrnNewDocument();
  // A document whose page stayed empty leaves no job.
  PrnNewDocument();
  PrnNewDocument();
  line(0, 1000, 1000, 0, 1);
  PrnNewDocument();
  PrnClose();
  EXPECT_EQ(filesIn(base_ / "jobs"), (std::vector<std::string>{"job-001.pdf", "job-002.pdf"}));
  for (int n : {1, 2}) {
    EXPECT_EQ(pdfInfo(job(n), "Pages"), "1") << n;
    EXPECT_EQ(pdfInfo(job(n), "Title"), "VORP Printer") << n;
    // 4961 x 7016 pixels at 600 dpi in points.
    EXPECT_EQ(pdfInfo(job(n), "Page size").substr(0, 20), "595.32 x 841.92 pts ") << n;
  }
  EXPECT_EQ(prnlayer().documents, 2);
  // A second printer in the same folder goes on numbering.
  prnLayerReset();
  PrnOpen(0, 0);
  line(0, 0, 10, 10, 1);
  PrnClose();
  EXPECT_EQ(filesIn(base_ / "jobs").back(), "job-003.pdf");
}

TEST_F(PrnLayerTest, MarginsPenWidthsAndTheTurnedPage) {
  ASSERT_EQ(PrnOpen(0, 0).status, 0);
  // A filled square at the device origin, a width-2 and a width-1 line.
  const int sx[] = {0, 200, 200, 0};
  const int sy[] = {0, 0, 200, 200};
  PrnPolygon(sx, sy, 4, 1, 1);
  line(1000, 3000, 2000, 3000, 2);
  line(3000, 1000, 3000, 2000, 1);
  PrnClose();
  // The first drawn column and the last drawn row: 1 mm from the left and
  // the bottom edge.
  const Grey corner = render(job(1), 0, kPageHeight - 400, 400, 400);
  int left = -1;
  for (int x = 0; x < 400 && left < 0; ++x)
    for (int y = kPageHeight - 400; y < kPageHeight; ++y)
      if (corner.dark(x, y)) {
        left = x;
        break;
      }
  int bottom = -1;
  for (int y = kPageHeight - 1; y >= kPageHeight - 400 && bottom < 0; --y)
    for (int x = 0; x < 400; ++x)
      if (corner.dark(x, y)) {
        bottom = kPageHeight - 1 - y;
        break;
      }
  EXPECT_NEAR(left, kMmPixels, 2.0);
  EXPECT_NEAR(bottom, kMmPixels, 2.0);
  // Pen widths: 2 x 3 and 1 x 3 pixels across the line.
  auto across = [&](int x, int y, bool vertical) {
    const Grey g = render(job(1), x - 20, y - 20, 41, 41);
    int n = 0;
    for (int k = -20; k <= 20; ++k) n += vertical ? g.dark(x + k, y) : g.dark(x, y + k);
    return n;
  };
  EXPECT_EQ(across(1500 + 23, kPageHeight - 3000 - 23, false), 6);
  EXPECT_EQ(across(3000 + 23, kPageHeight - 1500 - 23, true), 3);

  // Landscape: device x runs down the page along its left edge, device y
  // to the right along its top; a turn, not a mirror image.
  prnLayerReset();
  ASSERT_EQ(PrnOpen(0, 2).status, 0);
  line(0, 0, 6000, 0, 2);
  line(0, 0, 0, 4000, 1);
  PrnClose();
  const Grey leftEdge = render(job(2), 0, 0, 60, kPageHeight);
  const Grey topEdge = render(job(2), 0, 0, kPageWidth, 60);
  auto darkRun = [&](bool down, int fixed, int from, int to) {
    int n = 0;
    for (int k = from; k < to; ++k) n += down ? leftEdge.dark(fixed, k) : topEdge.dark(k, fixed);
    return n;
  };
  EXPECT_EQ(darkRun(true, 23, 100, 6000), 5900) << "device x along the page's left edge, downward";
  EXPECT_EQ(darkRun(true, 23, 6100, 7000), 0);
  EXPECT_EQ(darkRun(false, 23, 100, 4000), 3900) << "device y along the page's top edge, rightward";
  EXPECT_EQ(darkRun(false, 23, 4100, 4900), 0);
}

TEST_F(PrnLayerTest, PixelRowsTurnWithThePage) {
  // Five pixels black, white, black, black, white from device (100, 200).
  // In the upright case a white line drawn after them covers part of them:
  // they reach the page in their place among the other drawing.
  const int values[] = {1, 0, 1, 1, 0};
  struct Case {
    PrnDeviceFacts facts;
    int option;
    int x0, y0, dx, dy;  // page pixel of the first value and the step
  };
  PrnDeviceFacts wide;
  wide.horzRes = kPageHeight;
  wide.vertRes = kPageWidth;
  wide.horzSize = 297;
  wide.vertSize = 210;
  const Case cases[] = {
      {{}, 0, 100 + 23, kPageHeight - 200 - 23, 1, 0},
      // Landscape on a portrait page: downward from (y + 23, x + 23).
      {{}, 2, 200 + 23, 100 + 23, 0, 1},
      // Portrait on a landscape page (7016 x 4961): upward, the first value
      // lowest, from (H - y - 23, W - x - 23 - 1).
      {wide, 1, kPageHeight - 200 - 23, kPageWidth - 100 - 23 - 1, 0, -1},
  };
  int n = 0;
  for (const Case& c : cases) {
    prnLayerReset();
    prnSetDeviceFacts(c.facts);
    ASSERT_EQ(PrnOpen(0, c.option).status, 0);
    PrnCellRow(100, 200, values, 5);
    if (c.option == 0) {
      const int xs[] = {103, 104};
      const int ys[] = {200, 200};
      PrnPolyline(xs, ys, 2, RasterAttributes{0, 1, 0});
    }
    PrnClose();
    const Grey g = render(job(++n), std::min(c.x0, c.x0 + 4 * c.dx) - 10, std::min(c.y0, c.y0 + 4 * c.dy) - 10, 25,
                          25, 600, true);
    std::string got;
    for (int i = -1; i <= 5; ++i) got += g.dark(c.x0 + i * c.dx, c.y0 + i * c.dy) ? '#' : '.';
    // Upright, the white line of a 3-pixel pen covers the row from its
    // third pixel on.
    EXPECT_EQ(got, c.option == 0 ? ".#....." : ".#.##..") << c.option;
  }
}

TEST_F(PrnLayerTest, TextRunsAlongTheTurnedPage) {
  const int text[] = {'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M'};
  for (int option : {0, 2}) {
    prnLayerReset();
    ASSERT_EQ(PrnOpen(0, option).status, 0);
    int w = 0;
    PrnText(text, 8, {1000, 1000, 1, 1, 50, 0}, 0, 1, w);
    EXPECT_GT(w, 300);
    PrnClose();
  }
  // The ink's extent: wide on the upright page, tall on the turned one.
  for (int n : {1, 2}) {
    const Grey g = render(job(n), 0, 0, 0, 0, 100);
    int x0 = g.width, x1 = -1, y0 = g.height, y1 = -1;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.dark(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << n;
    if (n == 1) EXPECT_GT(x1 - x0, 3 * (y1 - y0)) << "upright";
    else EXPECT_GT(y1 - y0, 3 * (x1 - x0)) << "turned";
  }
}

TEST_F(PrnLayerTest, TurnedJustifiedTextMovesAlongItsBaseline) {
  // Text turned to run up the upright page, from the same start: left
  // justified it rises from the start, right justified it ends there, in
  // the same column.
  const int text[] = {'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M'};
  int w = 0;
  for (int justification : {0, 1000}) {
    prnLayerReset();
    ASSERT_EQ(PrnOpen(0, 0).status, 0);
    PrnText(text, 8, {1500, 3000, 1, 1, 50, justification}, 900, 1, w);
    EXPECT_GT(w, 300);
    PrnClose();
  }
  struct Ink {
    int x0, x1, y0, y1;
  };
  std::vector<Ink> ink;
  for (int n : {1, 2}) {
    const Grey g = render(job(n), 0, 0, 0, 0, 100);
    Ink k{g.width, -1, g.height, -1};
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.dark(x, y)) k = {std::min(k.x0, x), std::max(k.x1, x), std::min(k.y0, y), std::max(k.y1, y)};
    ASSERT_GE(k.x1, 0) << n;
    ink.push_back(k);
  }
  const Ink& left = ink[0];
  const Ink& right = ink[1];
  EXPECT_GT(left.y1 - left.y0, 3 * (left.x1 - left.x0)) << "runs up the page";
  EXPECT_NEAR(right.x0, left.x0, 1);
  EXPECT_NEAR(right.x1, left.x1, 1);
  EXPECT_NEAR(right.y1 - right.y0, left.y1 - left.y0, 2);
  // The right-justified string lies below the left-justified one by the
  // string's width (600 dots an inch rendered at 100); the page's y runs
  // down.
  EXPECT_NEAR(right.y0 - left.y0, w / 6.0, 1.5);
}

TEST_F(PrnLayerTest, TextWidths) {
  ASSERT_EQ(PrnOpen(0, 0).status, 0);
  auto width = [](int font, int height, std::string_view s) {
    std::vector<int> chars(s.begin(), s.end());
    int w = 0;
    PrnText(chars, static_cast<int>(chars.size()), {0, 0, 1, font, height, 0}, 0, 2, w);
    return w;
  };
  EXPECT_EQ(width(0, 40, "iiii"), width(0, 40, "MMMM")) << "Courier New is monospaced";
  EXPECT_LT(width(1, 40, "iiii"), width(1, 40, "MMMM")) << "Arial is not";
  EXPECT_NEAR(width(1, 80, "MMMM"), 2 * width(1, 40, "MMMM"), 2);
  // Measuring draws nothing; at most 84 characters count.
  EXPECT_FALSE(prnlayer().pageDrawn);
  EXPECT_EQ(width(0, 40, std::string(100, 'x')), width(0, 40, std::string(84, 'x')));
}

// A stand-in for lp: writes its arguments one a line into LPLOG and ends
// with the code in LPCODE.
fs::path fakeLp(const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path lp = dir / "lp";
  std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$LPLOG\"\n"
                       "exit \"${LPCODE:-0}\"\n";
  fs::permissions(lp, fs::perms::owner_all);
  return dir;
}

TEST_F(PrnLayerTest, JobsGoToLpAsOneArgumentEach) {
  const fs::path bin = fakeLp(base_ / "bin");
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  const fs::path log = base_ / "lp.log";
  ::setenv("LPLOG", log.c_str(), 1);
  ::setenv("TMPDIR", base_.c_str(), 1);
  setPrinter("a;b c,winspool,Ne00:");

  ::setenv("LPCODE", "0", 1);
  ASSERT_EQ(PrnOpen(0, 0).status, 0);
  line(0, 0, 100, 100, 1);
  PrnClose();
  std::ifstream in(log);
  std::vector<std::string> args;
  for (std::string a; std::getline(in, a);) args.push_back(a);
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "a;b c");
  EXPECT_EQ(args[2], "-t");
  EXPECT_EQ(args[3], "VORP Printer");
  EXPECT_TRUE(args[4].ends_with(".pdf")) << args[4];
  EXPECT_FALSE(fs::exists(args[4])) << "the spooled file is removed";
  EXPECT_EQ(prnlayer().documents, 1);

  // A refused job is reported and its file kept.
  ::setenv("LPCODE", "3", 1);
  prnLayerReset();
  ASSERT_EQ(PrnOpen(0, 0).status, 0);
  line(0, 0, 100, 100, 1);
  PrnClose();
  const std::string kept = prnlayer().lastJob;
  EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_EQ(pdfInfo(kept, "Pages"), "1");
  EXPECT_EQ(prnlayer().documents, 0);
  // Long message lines continue on the next one after " &" ... "& ".
  const std::string shown =
      std::regex_replace(readStream(out_) + readStream(err_), std::regex(" &\n *& "), "");
  EXPECT_NE(shown.find("lp ended with code    3;"), std::string::npos) << shown;
  EXPECT_NE(shown.find(kept), std::string::npos) << shown;
  ::setenv("PATH", path.c_str(), 1);
  ::unsetenv("TMPDIR");
  ::unsetenv("LPLOG");
  ::unsetenv("LPCODE");
}

}  // namespace
}  // namespace liskavor
