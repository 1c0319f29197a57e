// The standard settings of a model file transferred into the library.
#include <sys/stat.h>

#include <cstdio>

#include "database/tests/ra_fixture.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/tests/recording_driver.h"
#include "plot/plinor.h"

namespace liskavor {
namespace {

// Transfers the standard settings of a model into the plot library and checks where they arrive. A
// test writes settings into the model with the RACH routines, calls transfer(), which runs PNGSET,
// and then looks at pncommon() and at the graphs of the displays. A changed setting has no effect
// on the library until the next transfer(). Values put straight into pncommon() or a graph
// beforehand show whether a transfer replaces or keeps them.
class PnGsetTest : public RaTest {
 protected:
  void SetUp() override {
    RaTest::SetUp();
    // A fatal failure inside newModel() would only leave that function; the macro ends SetUp too,
    // so nothing runs on without a model.
    ASSERT_NO_FATAL_FAILURE(newModel());
    screen.install(kPnScreenType);
    registerPostscriptDriver();
    int status = 0;
    PNINIT("LISKAVOR", "1.0", "ULVAR", 18, status);
    ASSERT_EQ(status, 0);
    PNNDIS("GRAPH", "LISKAVOR GRAPH", status);
    PNNDIS("GRAPH", "PHASE", status);
    ASSERT_EQ(status, 0);
    // Points the model at the recording screen installed above, so that a transfer selects that
    // device.
    RACHIC("DISP DEVICE", kPnScreenType);
    messages();
  }
  static int transfer() {
    int status = 0;
    PNGSET(status);
    return status;
  }
  // Display 1 exists before SetUp adds its two, which become 2 and 3. The pointers lead to the
  // live graphs, so they show the state after each transfer.
  static std::vector<PnGraph*> graphs() {
    return {&pnDisplay(kPnGraph, 1).graph, &pnDisplay(kPnGraph, 2).graph, &pnDisplay(kPnGraph, 3).graph};
  }
  RecordingDriver screen;
};

TEST_F(PnGsetTest, DefaultsOfANewModel) {
  // Set to something other than the default, so that the check below proves the transfer wrote it.
  pncommon().eyes[3] = {1, 2, 3};
  EXPECT_EQ(transfer(), 0) << messages();
  const PnCommon& p = pncommon();
  EXPECT_EQ(p.device, kPnScreenType);
  EXPECT_EQ(p.wsWindow, (std::array<int, 4>{60, 120, 40, 100}));
  EXPECT_EQ(p.eyes[3], (std::array<float, 3>{0.6f, -1.0f, 0.5f}));
  EXPECT_EQ(p.plotScale, 4);
  EXPECT_EQ(p.plotName, "hull");
  EXPECT_EQ(p.plotPrefix, "/data/");
  EXPECT_EQ(p.histFill, kPnFillSolid);
  EXPECT_EQ(p.barFill, kPnFillHollow);
  EXPECT_EQ(p.pieFill, kPnFillSolid);
  for (PnGraph* g : graphs()) {
    EXPECT_EQ(g->grid, 3) << "DRAW GRID 1 is grid kind 3";
    EXPECT_TRUE(g->markersOn);
    EXPECT_EQ(g->markerSize, 2.0f);
    EXPECT_EQ(g->slots[0].lineType, -1);
    EXPECT_EQ(g->axes[0].title.trimmed(), "X") << "GRA X TITLE 1 leaves the titles";
    EXPECT_TRUE(g->pieLabels);
    EXPECT_TRUE(g->pieValues);
    EXPECT_EQ(g->pieInside, 1);
    EXPECT_EQ(g->pieRotate, 0);
    EXPECT_TRUE(g->pieExplode.blank());
  }
}

TEST_F(PnGsetTest, GraphSettingsReachEveryGraph) {
  struct Fill {
    int setting, code;
  };
  // The stored setting is not the library's fill code: -1 becomes 0, 0 becomes 2 and 1 stays 1.
  for (const Fill f : {Fill{-1, 0}, Fill{0, 2}, Fill{1, 1}}) {
    RACHIC("GRA HIS FILL", f.setting);
    transfer();
    EXPECT_EQ(pncommon().histFill, f.code) << f.setting;
  }
  RACHIC("DRAW GRID", 2);
  RACHIC("GRA X FIX/FR", 1);
  RACHRC("GRA X MIN", 10.0f);
  RACHRC("GRA X MAX", 60.0f);
  RACHIC("GRA Y LOGLIN", 2);
  // The value 2 turns on the user's own title, and the text is stored under the same key. With 1
  // the text is not used.
  RACHIC("GRA Y TITLE", 2);
  RACHTC("GRA Y TITLE", "Amplitude");
  RACHIC("GRA LIN MARK", 0);
  RACHIC("GRA PIE EXPL", 2);
  RACHTC("GRA PIE SEGM", "Beam");
  RACHIC("GRA PIE LAB ORI", 2);
  const std::array<int, 2> lines{4, 3};
  int status = 0;
  RACHIA("GRA LIN L-TY", 2, lines, 1, status);
  RACHTC("TITLE USER 2", "Second title");
  // The transfer covers as many slots as the model holds values for. Slot 30 lies beyond them and
  // must keep this 5, while slot 2 lies within them and gets the stored -1.
  for (PnGraph* g : graphs()) g->slots[30].lineType = 5;
  // User titles without text in the model are blanked, so this old one must go. Titles count from
  // 1 in the key, which puts user title 2 at index 1.
  pncommon().titles[6] = "old";
  EXPECT_EQ(transfer(), 0);
  for (PnGraph* g : graphs()) {
    EXPECT_EQ(g->grid, 2);
    EXPECT_TRUE(g->axes[0].fixed);
    EXPECT_EQ(g->axes[0].min, 10.0f);
    EXPECT_EQ(g->axes[0].max, 60.0f);
    // No step was stored; it follows from the limits as (60 - 10) / 10 = 5.
    EXPECT_EQ(g->axes[0].step, 5.0f);
    EXPECT_TRUE(g->axes[1].log);
    EXPECT_EQ(g->axes[1].title.trimmed(), "Amplitude");
    EXPECT_FALSE(g->markersOn);
    EXPECT_EQ(g->pieExplode.trimmed(), "Beam");
    EXPECT_EQ(g->pieRotate, 1);
    EXPECT_EQ(g->slots[0].lineType, 4);
    EXPECT_EQ(g->slots[1].lineType, 3);
    EXPECT_EQ(g->slots[2].lineType, -1);
    EXPECT_EQ(g->slots[30].lineType, 5) << "beyond the stored values";
  }
  EXPECT_EQ(pncommon().titles[1].trimmed(), "Second title");
  EXPECT_TRUE(pncommon().titles[6].blank());

  // A blank user title replaces the titles too.
  RACHTC("GRA Y TITLE", " ");
  transfer();
  EXPECT_TRUE(pnDisplay(kPnGraph, 3).graph.axes[1].title.blank());
  // Eye all zero: the eye points stay.
  pncommon().eyes[0] = {1, 2, 3};
  for (const char* key : {"DRAW EYE X", "DRAW EYE Y", "DRAW EYE Z"}) RACHRC(key, 0.0f);
  transfer();
  EXPECT_EQ(pncommon().eyes[0], (std::array<float, 3>{1, 2, 3}));
}

// A display names its axes after the settings are transferred: a title the
// user specified stays, the axes left to the display take its names, and
// with the title back at "Default" the display's own name is drawn again.
TEST_F(PnGsetTest, UserAxisTitleIsNotPutOver) {
  const std::array<std::string_view, 3> axes = {"X", "Y", "Z"};
  // The title of AXIS that a display puts on each graph display.
  const auto shown = [&](std::string_view axis) {
    std::vector<std::string> titles;
    for (const char* display : {"LISKAVOR GRAPH", "PHASE"}) {
      int status = 0;
      PNSDIS("GRAPH", display, status);
      EXPECT_EQ(status, 0);
      FixedText<kPnLegendLength> title("Displays own");
      // PUT and GET share one buffer: if the user's title is protected, PUT changes nothing and
      // GET replaces the text with the stored title.
      PNOATI("PUT", axis, title.span());
      PNOATI("GET", axis, title.span());
      titles.emplace_back(title.trimmed());
    }
    return titles;
  };
  const std::vector<std::string> users(2, "Users title");
  const std::vector<std::string> own(2, "Displays own");
  for (std::string_view user : axes) {
    SCOPED_TRACE(user);
    const std::string key = "GRA " + std::string(user) + " TITLE";
    RACHIC(key, 2);
    RACHTC(key, "Users title");
    EXPECT_EQ(transfer(), 0);
    // The protection works per axis: the two axes without a user title take the display's name on
    // both displays.
    for (std::string_view axis : axes) EXPECT_EQ(shown(axis), axis == user ? users : own) << axis;
    RACHIC(key, 1);
    EXPECT_EQ(transfer(), 0);
    EXPECT_EQ(shown(user), own);
  }
}

TEST_F(PnGsetTest, RefusedDeviceAndWindow) {
  // The left edge at 130 lies beyond the right edge at 120, so the window is refused as a whole.
  RACHIC("DISP WI LEFT", 130);
  EXPECT_EQ(transfer(), 1);
  std::string lines = messages();
  EXPECT_NE(lines.find("WARNING: Workstation-Window setting is in error"), std::string::npos) << lines;
  EXPECT_EQ(pncommon().wsWindow, (std::array<int, 4>{50, 120, 30, 100})) << "the previous window stays";
  // Restored, so that the second refusal is due to the device alone.
  RACHIC("DISP WI LEFT", 60);

  int status = 0;
  PNSDEV(kPnScreenType, status);
  // With a drawing open the device cannot be changed, and the transfer returns 1 although it
  // carries on with the remaining settings.
  PNBDRW(status);
  ASSERT_EQ(status, 0);
  RACHIC("DISP COLOUR", 0);
  EXPECT_EQ(transfer(), 1);
  lines = messages();
  EXPECT_NE(lines.find("WARNING: Display device setting is in error"), std::string::npos) << lines;
  EXPECT_EQ(pncommon().screenColour, 0) << "the other settings still apply";
  PNEDRW(status);
}

TEST_F(PnGsetTest, PlotDestinationWritesThePlotFile) {
  // Removes a file left by an earlier run, which would otherwise satisfy the checks below. The
  // name is made of prefix, name and extension: "gs_", "t", ".PS".
  std::remove("gs_t.PS");
  RACHIC("DISP DESTINA", 2);
  RACHIC("PLOT DEVICE", 90);
  RACHTC("FIL PLO PRFX", "gs_");
  RACHTC("FIL PLO NAME", "t");
  EXPECT_EQ(transfer(), 0);
  int status = 0;
  PNBDRW(status);
  ASSERT_EQ(status, 0) << messages();
  PNEDRW(status);
  // The file is looked at only after the library has been closed down.
  PNEXIT();
  struct stat st{};
  EXPECT_EQ(::stat("gs_t.PS", &st), 0);
  EXPECT_GT(st.st_size, 0);
  std::remove("gs_t.PS");

  // A prefix beyond the plot file's field is held whole, and the file is
  // refused rather than opened under a cut name.
  const std::string longPrefix(75, 'p');
  RACHTC("FIL PLO PRFX", longPrefix);
  EXPECT_EQ(transfer(), 0);
  EXPECT_EQ(pncommon().plotPrefix, longPrefix);
  PNBDRW(status);
  EXPECT_EQ(status, -2);
  EXPECT_NE(messages().find("The plot-file name is longer than 72 characters."), std::string::npos);
}

}  // namespace
}  // namespace liskavor
