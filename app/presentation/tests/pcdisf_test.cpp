// DISPLAY, PLOT and Refresh through their callbacks: the dialogs' values
// in the value buffer, the drawing into a PostScript plot file, the replay
// record and the refusals that leave it as it was.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/presentation/disworkers.h"
#include "app/presentation/pcdisf.h"
#include "app/rstrc.h"
#include "app/tests/session_fixture.h"
#include "database/rasett.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/vorp.h"
#include "plot/plinor.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

const std::vector<float> kFrq = {0.5f, 1.0f, 1.5f};

class DisplayCommandTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    removePlots();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2, true);
    int status = 0;
    RSSETD(2, status);
    ASSERT_EQ(status, 0);
    RACHTC("BODY NAME", "BODY1");
    // Every drawing goes to the PostScript file dc_rv.PS, with hardware
    // characters so that legends and titles reach it as texts.
    RACHIC("PLOT DEVICE", kPscDeviceType);
    RACHIC("DISP DEVICE", kPscDeviceType);
    RACHIC("DISP DESTINA", 2);
    RACHTC("FIL PLO PRFX", "dc_");
    RACHTC("FIL PLO NAME", "rv");
    RACHIC("DRAW CHARACT", 0);
    messages();
  }
  void TearDown() override {
    vorpInstallDriver(kPscDeviceType, {});
    registerPostscriptDriver();
    PNEXIT();
    removePlots();
    SessionTest::TearDown();
  }
  static void removePlots() {
    for (const char* f : {"dc_rv.PS", "dc_rv.PS.bak", "dc_other.PS", "dc_other.PS.bak"}) std::remove(f);
  }

  static void transfer(const std::string& name, float direction, float level, float froude = 0.0f) {
    FixedText<16> typ("RIGID-MOTION");
    std::array<char, 216> lines{};
    lines.fill(' ');
    int flag = 1;
    float depth = 0.0f;
    int st = 0;
    RSTRCA("PUT", name, typ.span(), RkTexts{FText(lines), 72}, flag, depth, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> re(kFrq.size(), level);
    const std::vector<float> im(kFrq.size(), 0.0f);
    RSTRDP(name, direction, froude, static_cast<int>(kFrq.size()), kFrq, re, im, st);
    ASSERT_EQ(st, 0);
  }

  // The dialog of a first-order response-variable display.
  static void firstOrder(const std::vector<std::string_view>& names, const std::vector<float>& directions) {
    ZbAiClear();
    int xs = 0;
    int n = 0;
    XSPALT("Order", "First Order", xs);
    if (names.empty())
      XSPUND("RVar", xs);
    else
      XSPTVC("RVar", names, static_cast<int>(names.size()), n, xs);
    if (directions.empty())
      XSPUND("MWavDir", xs);
    else
      XSPRVC("MWavDir", directions, static_cast<int>(directions.size()), n, xs);
  }

  static std::string fileText(const std::string& name) {
    std::fflush(nullptr);
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
  // Pages written so far into the plot file.
  static int pages(const std::string& name = "dc_rv.PS") { return count(fileText(name), "%%Page:"); }

  static int plot(std::string action) { return callback(PCPLOT, std::move(action)); }
  static int display(std::string action) { return callback(PCDISF, std::move(action)); }
};

TEST_F(DisplayCommandTest, ResponseVariablesAreDrawnIntoThePlotFileAndRecorded) {
  transfer("HEAVE", 0.0f, 1.0f);
  transfer("HEAVE", 90.0f, 2.0f);
  firstOrder({"HEAVE"}, {0.0f, 90.0f});
  ASSERT_EQ(display("Dis+RVa+Acc"), 0) << messages();
  EXPECT_EQ(pnGraph().slotCount, 2);
  const std::string ps = fileText("dc_rv.PS");
  EXPECT_EQ(count(ps, "%%Page:"), 1);
  EXPECT_EQ(count(ps, "HEAVE  Dir=90.0"), 1);
  EXPECT_NE(ps.find("Amplitude of Response Variable"), std::string::npos);
  EXPECT_EQ(textSetting("DISPLAY ACTION"), "Dis+RVa+Acc");
  EXPECT_EQ(textSetting("DISPLAY ORIGIN"), "LISKAVOR FREQ");
  EXPECT_EQ(textSetting("DISPLAY ID Order"), "First Order");
  EXPECT_EQ(realArray("DISPLAY ID MWavDir"), (std::vector<float>{0.0f, 90.0f}));
  EXPECT_EQ(currentDirectory(), 2);
}

// PLOT draws the last display again into the plot file, whatever the
// display's own destination, and leaves the destination as it was;
// Refresh draws it where displays go.
TEST_F(DisplayCommandTest, PlotAndRefreshDrawTheLastDisplayAgain) {
  transfer("HEAVE", 0.0f, 1.0f);
  RACHIC("DISP DESTINA", 1);
  RACHIC("DISP DEVICE", kPnScreenType);
  firstOrder({"HEAVE"}, {0.0f});
  ASSERT_EQ(display("Dis+RVa+Acc"), 0) << messages();
  EXPECT_EQ(pages(), 0);

  ZbAiClear();  // the replay needs nothing of the dialog
  ASSERT_EQ(plot("Plo+Acc"), 0) << messages();
  EXPECT_EQ(intSetting("DISP DESTINA"), 1);
  EXPECT_EQ(pages(), 1);
  EXPECT_EQ(pnGraph().slotCount, 1);

  ASSERT_EQ(plot("Fil+Plo+Acc"), 0) << messages();
  EXPECT_EQ(pages(), 2);
  ASSERT_EQ(plot("Dis+Ref+Acc"), 0) << messages();
  EXPECT_EQ(pages(), 2);
  EXPECT_EQ(intSetting("DISP DESTINA"), 1);
  EXPECT_EQ(textSetting("DISPLAY ACTION"), "Dis+RVa+Acc");
}

// A new model file takes its devices among the drivers the program
// starts with: the screen for displays and PostScript for PLOT, with no
// device setting of its own.
TEST_F(DisplayCommandTest, ANewModelDisplaysOnTheScreenAndPlotsPostScript) {
  endRun();
  for (const char* f : {"T1.MOD", "T1.MOD.bak"}) std::remove(f);
  ASSERT_EQ(start("T1", "New"), -1);
  EXPECT_NE(messages().find("Current Graphics Device : WINDOWS"), std::string::npos);
  EXPECT_EQ(intSetting("DISP DEVICE"), kPnScreenType);
  EXPECT_EQ(intSetting("PLOT DEVICE"), kPscDeviceType);
  EXPECT_EQ(intSetting("DISP DESTINA"), 1);
  makeBody("BODY1", 2, true);
  int status = 0;
  RSSETD(2, status);
  transfer("HEAVE", 0.0f, 1.0f);
  RACHTC("FIL PLO PRFX", "dc_");
  RACHTC("FIL PLO NAME", "rv");
  firstOrder({"HEAVE"}, {0.0f});
  ASSERT_EQ(display("Dis+RVa+Acc"), 0) << messages();
  EXPECT_EQ(pages(), 0);
  ASSERT_EQ(plot("Plo+Acc"), 0) << messages();
  EXPECT_EQ(pages(), 1);
}

// With forward speed the Froude numbers are part of the choice: the
// curves are those of the chosen numbers, the choice is kept for PLOT, and
// none chosen is refused.
TEST_F(DisplayCommandTest, FroudeNumbersAreChosenWhenTheBodyHasForwardSpeed) {
  int st = 0;
  RACHIA("FORWARD SPEED", 2, std::vector<int>{-1, 1}, 1, st);
  transfer("HEAVE", 0.0f, 1.0f, 0.0f);
  transfer("HEAVE", 0.0f, 2.0f, 0.1f);
  int xs = 0;
  int n = 0;
  firstOrder({"HEAVE"}, {0.0f});
  XSPUND("Froude", xs);
  EXPECT_EQ(display("Dis+RVa+Acc"), 1);
  EXPECT_NE(messages().find("No Froude number has been selected"), std::string::npos);

  firstOrder({"HEAVE"}, {0.0f});
  XSPRVC("Froude", std::vector<float>{0.1f}, 1, n, xs);
  ASSERT_EQ(display("Dis+RVa+Acc"), 0) << messages();
  ASSERT_EQ(pnGraph().slotCount, 1);
  EXPECT_EQ(realArray("DISPLAY ID Froude"), std::vector<float>{0.1f});
  ZbAiClear();
  ASSERT_EQ(plot("Plo+Acc"), 0) << messages();
  EXPECT_EQ(count(fileText("dc_rv.PS"), "HEAVE  Dir=0.0  Fro=0.10"), 2);
}

TEST_F(DisplayCommandTest, RefreshOfANewModelHasNothingToDraw) {
  RACHIC("DISP DESTINA", 1);
  for (const char* action : {"Dis+Ref+Acc", "Plo+Acc"}) {
    SCOPED_TRACE(action);
    EXPECT_EQ(plot(action), 1);
    EXPECT_NE(messages().find("No display has been performed"), std::string::npos);
    EXPECT_EQ(intSetting("DISP DESTINA"), 1);
  }
  EXPECT_EQ(pages(), 0);
}

TEST_F(DisplayCommandTest, ActionsOutsideTheVocabularyAreIllegal) {
  struct Case {
    void (*routine)(FText, int&);
    const char* action;
    const char* message;
  };
  const Case cases[] = {
      {PCDISF, "Dis+RVa+Xyz", "Callback to S/R PCDISF is illegal. Action code:"},
      {PCDISF, "Dis+Xyz+Acc", "Callback to S/R PCDISF is illegal. Action code:"},
      {PCDISF, "Dis+Xyz+Fil", "Callback to S/R PCDISF is illegal. Action code:"},
      {PCPLOT, "Plo+Upd", "Callback to S/R PCPLOT is illegal. Action code:"},
      {PCPLOT, "Dis+Ref", "Callback to S/R PCPLOT is illegal. Action code:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ZbAiClear();
    EXPECT_EQ(callback(c.routine, c.action), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.action), std::string::npos) << shown;
  }
  EXPECT_EQ(textSetting("DISPLAY ACTION"), "");
}

// A display that draws nothing, an empty choice and a plot file that
// cannot be opened are refused, and the last display stays the one that
// PLOT draws.
TEST_F(DisplayCommandTest, RefusedDisplaysKeepTheRecordOfTheLastOne) {
  transfer("HEAVE", 0.0f, 1.0f);
  firstOrder({"HEAVE"}, {0.0f});
  ASSERT_EQ(display("Dis+RVa+Acc"), 0) << messages();
  ASSERT_EQ(pages(), 1);

  struct Case {
    const char* what;
    std::vector<std::string_view> names;
    std::vector<float> directions;
    std::string prefix;
    const char* message;
    int pagesAfter;  // a refused display that began its drawing still shows its frame
  };
  const Case cases[] = {
      {"nothing drawn", {"NOSUCH"}, {0.0f}, "dc_", "No Response variable is displayed", 2},
      {"no variable chosen", {}, {0.0f}, "dc_", "No Response variable has been selected", 3},
      // the directions are read before the drawing begins
      {"no direction chosen", {"HEAVE"}, {}, "dc_", "No Wave direction has been selected", 3},
      {"plot file name too long", {"HEAVE"}, {0.0f}, std::string(70, 'p'),
       "The plot-file name is longer than 72 characters.", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RACHTC("FIL PLO PRFX", c.prefix);
    firstOrder(c.names, c.directions);
    EXPECT_EQ(display("Dis+RVa+Acc"), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    if (c.prefix == "dc_") {
      EXPECT_EQ(pages(), c.pagesAfter);
    }
    EXPECT_EQ(realArray("DISPLAY ID MWavDir"), std::vector<float>{0.0f});
  }
  // The long name was refused before the worker ran: no curve was made.
  EXPECT_EQ(pnGraph().slotCount, 0);
  EXPECT_EQ(textSetting("DISPLAY ACTION"), "Dis+RVa+Acc");

  RACHTC("FIL PLO PRFX", "dc_");
  ASSERT_EQ(plot("Dis+Ref+Acc"), 0) << messages();
  EXPECT_EQ(count(fileText("dc_rv.PS"), "HEAVE  Dir=0.0"), 2);
}

// The workers not offered yet draw nothing: their displays are refused and
// not recorded.
TEST_F(DisplayCommandTest, DisplaysOfWorkersThatDrawNothingAreRefused) {
  int xs = 0;
  int n = 0;
  struct Case {
    const char* action;
    void (*dialog)(int&, int&);
  };
  const Case cases[] = {
      {"Dis+Mat+AdM+Acc",
       [](int& xs, int& n) { XSPIVC("Elem", std::vector<int>{33, 35}, 2, n, xs); }},
      {"Dis+RSp+Acc", [](int& xs, int& n) { XSPIVC("RSpec", std::vector<int>{1}, 1, n, xs); }},
      {"Dis+SFD+Acc",
       [](int& xs, int& n) {
         XSPINT("DoF", 3, xs);
         XSPREA("WavDir", 0.0f, xs);
         XSPRVC("Freq", std::vector<float>{0.5f}, 1, n, xs);
         XSPINT("LSeq", 1, xs);
         XSPINT("USeq", 2, xs);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ZbAiClear();
    c.dialog(xs, n);
    EXPECT_EQ(display(c.action), 1);
    EXPECT_EQ(textSetting("DISPLAY ACTION"), "");
    messages();
  }
}

// A serious graphics error while drawing releases every device: that
// display is refused, and the next one opens its device and file afresh
// and draws.
TEST_F(DisplayCommandTest, ASeriousGraphicsErrorRefusesOneDisplayAndTheNextDraws) {
  transfer("HEAVE", 0.0f, 1.0f);
  int outputs = 0;
  vorpInstallDriver(kPscDeviceType, [&outputs](int operation) {
    if (operation == kDrvOutput && ++outputs == 20) {
      ERRSIG(33, 0);  // error 3 of severity 3
      return;
    }
    DRVPSC(operation);
  });
  firstOrder({"HEAVE"}, {0.0f});
  messages();
  EXPECT_EQ(display("Dis+RVa+Acc"), 1);
  EXPECT_EQ(textSetting("DISPLAY ACTION"), "");
  EXPECT_EQ(pnGraph().slotCount, 1);  // the curve was made before the error
  // The refusal says why, once, where the user reads it (the package's own
  // report goes to its report unit).
  const std::string m = messages();
  EXPECT_EQ(count(m, "The graphics package stopped on error 3 in routine "), 1) << m;
  EXPECT_NE(m.find("No current buffer."), std::string::npos) << m;
  EXPECT_NE(m.find("The drawing is refused."), std::string::npos) << m;

  firstOrder({"HEAVE"}, {0.0f});
  ASSERT_EQ(display("Dis+RVa+Acc"), 0) << messages();
  EXPECT_EQ(textSetting("DISPLAY ACTION"), "Dis+RVa+Acc");
  PNEXIT();
  const std::string ps = fileText("dc_rv.PS");
  EXPECT_EQ(count(ps, "%%Page:"), 1);
  EXPECT_EQ(count(ps, "HEAVE  Dir=0.0"), 1);
  EXPECT_NE(ps.find("%%Trailer"), std::string::npos);
}

// The replay puts every slot back with the type it was stored with.
TEST_F(DisplayCommandTest, TheReplayKeepsTheTypesOfItsSlots) {
  int st = 0;
  const std::vector<int> elements = {33, 35};
  RACHIA("DISPLAY ID Elem", 2, elements, 1, st);
  const std::vector<float> d5 = {0.0f, 45.0f};
  const std::vector<float> d6 = {90.0f};
  RACHRA("DISPLAY ID MWavDi5", 2, d5, 1, st);
  RACHRA("DISPLAY ID MWavDi6", 1, d6, 1, st);
  RACHTC("DISPLAY ID 2ndType", "Graph");
  RACHRC("DISPLAY ID Fixval", 0.75f);
  RACHIC("DISPLAY ID DoF", 4);
  RACHTC("DISPLAY ACTION", "Dis+Mat+AdM+Acc");
  RACHTC("DISPLAY ORIGIN", "LISKAVOR FREQ");
  EXPECT_EQ(plot("Dis+Ref+Acc"), 1);  // the matrix display draws nothing yet

  std::vector<int> ints(10);
  int n = 0;
  int xs = 0;
  XSGIVC("Elem", ints, 10, n, xs);
  ASSERT_EQ(xs, kXsOk);
  ints.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(ints, elements);
  std::vector<float> reals(10);
  XSGRVC("MWavDi5", reals, 10, n, xs);
  ASSERT_EQ(xs, kXsOk);
  EXPECT_EQ(n, 2);
  XSGRVC("MWavDi6", reals, 10, n, xs);
  EXPECT_EQ(n, 1);
  EXPECT_FLOAT_EQ(reals[0], 90.0f);
  FixedText<20> alt;
  XSGALT("2ndType", alt.span(), xs);
  EXPECT_EQ(alt.trimmed(), "Graph");
  float fixed = 0.0f;
  XSGREA("Fixval", fixed, xs);
  EXPECT_FLOAT_EQ(fixed, 0.75f);
  int dof = 0;
  XSGINT("DoF", dof, xs);
  EXPECT_EQ(dof, 4);
  // Vectors never stored are undefined.
  EXPECT_NE(XSTEST("IDENT", "RCSp"), 0);
  XSGIVC("RCSp", ints, 10, n, xs);
  EXPECT_EQ(n, 0);
}

TEST_F(DisplayCommandTest, ReplaysThatCannotBeDrawnAreRefused) {
  struct Case {
    const char* origin;
    const char* action;
    const char* message;
  };
  const Case cases[] = {
      // Nothing keeps the names of the curves of a speed-reduction display.
      {"LISKAVOR FREQ", "Dis+SPC+Acc", "No Speed-reduction curve has been selected"},
      // The environment library draws its own displays again.
      {"MOLIB", "Dis+WSP+Acc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    RACHTC("DISPLAY ACTION", c.action);
    RACHTC("DISPLAY ORIGIN", c.origin);
    RACHIC("DISP DESTINA", 1);
    EXPECT_EQ(plot("Plo+Acc"), 1);
    const std::string shown = messages();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_EQ(intSetting("DISP DESTINA"), 1);
    EXPECT_EQ(textSetting("DISPLAY ACTION"), c.action);
  }
}

// The dialog's preparation: the second order offered only when a
// second-order variable exists, Froude numbers only with forward speed,
// the body lists only with several bodies.
TEST_F(DisplayCommandTest, ThePreparationOffersWhatTheModelHolds) {
  int xs = 0;
  const auto dialog = [&] {
    ZbAiClear();
    for (std::string_view ident : {"Second", "MBody", "Froude"}) {
      XSPUND(ident, xs);
      XSPVLD(ident, -1, xs);
    }
    XSPALT("Order", "First Order", xs);
    int n = 0;
    XSPTVC("RVar", std::vector<std::string_view>{"OLD"}, 1, n, xs);
  };
  dialog();
  ASSERT_EQ(display("Dis+RVa+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("Second"), 0);
  EXPECT_EQ(ZbAiGetValidity("MBody"), 0);
  EXPECT_EQ(ZbAiGetValidity("Froude"), 0);
  // The old choice is gone: the list starts undefined.
  std::vector<float> none(4);
  FixedText<72> text;
  XSGTXT("RVar", text.span(), xs);
  EXPECT_NE(xs, kXsOk);

  int st = 0;
  RACHIA("FORWARD SPEED", 2, std::vector<int>{-1, 1}, 1, st);
  RACHIC("BODY ON PLOT", 2);
  dialog();
  ASSERT_EQ(display("Dis+RVa+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("MBody"), -1);
  EXPECT_EQ(ZbAiGetValidity("Froude"), -1);
  // A long-term display with speed reduction takes no Froude number.
  RACHIA("SPEED_REDUCT", 1, std::vector<int>{1}, 1, st);
  dialog();
  ASSERT_EQ(display("Dis+LTR+RVa+Upd"), 0);
  EXPECT_EQ(ZbAiGetValidity("Froude"), 0);
}

TEST_F(DisplayCommandTest, ListFillsOfferTheModelsObjects) {
  transfer("HEAVE", 0.0f, 1.0f);
  transfer("PITCH", 0.0f, 1.0f);
  int xs = 0;
  std::vector<std::string> names;
  const auto texts = [&](std::string_view ident) {
    std::string block(10 * 72, ' ');
    std::vector<FText> fields;
    for (int i = 0; i < 10; ++i) fields.emplace_back(block.data() + i * 72, 72);
    int n = 0;
    XSGTVC(ident, fields, 10, n, xs);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(ftTrimmed(std::string_view(fields[static_cast<std::size_t>(i)].data(), 72)));
    return out;
  };
  ZbAiClear();
  ASSERT_EQ(display("Dis+RVa+RVa+Fil"), 0) << messages();
  EXPECT_EQ(texts("RVar"), (std::vector<std::string>{"HEAVE", "PITCH"}));

  ASSERT_EQ(display("Dis+Mat+AdM+Ele+Fil"), 0);
  std::vector<int> elements(40);
  int n = 0;
  XSGIVC("Elem", elements, 40, n, xs);
  ASSERT_EQ(n, 36);
  EXPECT_EQ(elements[0], 11);
  EXPECT_EQ(elements[7], 22);
  EXPECT_EQ(elements[35], 66);

  // Result lists of a new body are empty.
  struct Empty {
    const char* action;
    const char* message;
  };
  for (const Empty& e : {Empty{"Dis+RSp+RSp+Fil", "No Response spectrum exist"},
                         Empty{"Dis+SPC+SPC+Fil", "No Speed-reduction curve exist"},
                         Empty{"Dis+RVa+RVG+Fil", "No Second order response variable exist"}}) {
    SCOPED_TRACE(e.action);
    EXPECT_EQ(display(e.action), 1);
    EXPECT_NE(messages().find(e.message), std::string::npos);
  }
  // Without several bodies the body list is left alone.
  EXPECT_EQ(display("Dis+RVa+Bdy+Fil"), 0);
  EXPECT_EQ(XSTEST("IDENT", "MBody"), 0);
}

}  // namespace
}  // namespace liskavor
