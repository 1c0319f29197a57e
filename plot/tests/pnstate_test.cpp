// The library's state conditions, its start and end, and the begin and end
// of a drawing with its identification strip.
#include <regex>

#include "plot/tests/plinor_fixture.h"

namespace liskavor {
namespace {

using PnStateTest = PlinorTest;

// The search resumes one character past a hit, so overlapping hits count too: "aa" is found twice
// in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// PNWCHK returns true when the named condition now has the value given as the error value. With no
// drawing begun, "Drawing" with true gives false and "Drawing" with false gives true. The case of
// the name does not matter.
TEST_F(PnStateTest, ConditionsAnswerWhetherTheRequirementIsViolated) {
  start();
  struct Case {
    std::string_view name;
    bool errorValue;
    bool violated;
  };
  // Idle after the start: initialised, the colour table defined, no
  // drawing, nothing selected.
  const Case cases[] = {
      {"Initialized", false, false}, {"Initialized", true, true},   {"Drawing", true, false},
      {"Drawing", false, true},      {"drawing dis", false, true},  {"Selected DIS", false, true},
      {"Selected GRA", true, false}, {"Colour Init", false, false}, {"Colour Init", true, true},
      {"Device Init", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PNWCHK(c.name, c.errorValue, 0, "TEST"), c.violated) << c.name << " " << c.errorValue;
  }
  EXPECT_EQ(shown(), "") << "a check without reporting shows nothing";

  // The third argument 1 turns the report on, and the last one is the routine named in it.
  EXPECT_TRUE(PNWCHK("Drawing", false, 1, "PNEDRW"));
  const std::string lines = shown();
  EXPECT_NE(lines.find("Programming error using Plinor routine: PNEDRW"), std::string::npos) << lines;
  EXPECT_NE(lines.find("PNBDRW has not been called"), std::string::npos) << lines;

  // An unknown name counts as violated and is reported, so a misspelt condition does not pass for
  // a satisfied one.
  EXPECT_TRUE(PNWCHK("Sideways", false, 1, "TEST"));
  EXPECT_NE(shown().find("Illegal OPTION used in call to PNWCHK: Sideways"), std::string::npos);
}

// 0 and 100 are the nearest values outside the range on either side. After the refusal the library
// must behave as if PNINIT had not been called, which PNBDRW and PNEXIT show by their reports.
TEST_F(PnStateTest, IllegalUnitLeavesTheLibraryUninitialised) {
  for (int unit : {0, 100}) {
    pncommonReset();
    int status = 0;
    PNINIT("LISKAVOR", "1.0", "ULVAR", unit, status);
    EXPECT_EQ(status, -1);
    std::string lines = shown();
    EXPECT_NE(lines.find("Error in PNINIT:"), std::string::npos) << lines;
    // The unit is printed right-aligned in three places, so 0 has two more blanks in front of it
    // than 100.
    EXPECT_NE(lines.find(unit == 0 ? "Illegal plot file unit specified :   0" : "Illegal plot file unit specified : 100"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Unit should be in range [1,99]."), std::string::npos);
    PNBDRW(status);
    EXPECT_EQ(status, -2);
    lines = shown();
    EXPECT_NE(lines.find("routine: PNBDRW"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Plinor has not been initialized"), std::string::npos) << lines;
  }
  PNEXIT();
  EXPECT_NE(shown().find("Plinor has not been initialized"), std::string::npos);
}

// The plot file name is taken from the program name when that is one unbroken word. An embedded
// blank, or nothing but blanks, gives PLINOR instead.
TEST_F(PnStateTest, DefaultPlotFileNameFollowsTheProgramName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"LISKAVOR", "LISKAVOR"}, {"MY PROG", "PLINOR"}, {"  ", "PLINOR"}};
  for (const auto& [program, name] : cases) {
    pncommonReset();
    int status = 0;
    PNINIT(program, "1.0", "ULVAR", 18, status);
    EXPECT_EQ(pncommon().plotName, name) << program;
  }
}

// A drawing of -1 means that none is begun, and a selType of 0 that no display is selected. Number
// 1 goes to the reserved display, so nextFree[0] stands at 2. The usable height 0.97 is 1 - 1.5 x
// 0.02, what a strip at font factor 1 leaves.
TEST_F(PnStateTest, StartCreatesOnlyTheReservedDisplayAndSelectsNothing) {
  start();
  const PnCommon& p = pncommon();
  EXPECT_TRUE(p.initialised);
  EXPECT_EQ(p.drawing, -1);
  EXPECT_EQ(p.selType, 0);
  EXPECT_EQ(p.nextFree[0], 2);
  EXPECT_EQ(pnDisplay(kPnGraph, 1).name, "PLINOR RESERVED");
  EXPECT_EQ(p.device, 21);
  EXPECT_FLOAT_EQ(p.usable, 0.97f);
}

TEST_F(PnStateTest, UsableHeightLeavesRoomForTheStrip) {
  // f = 1 - 1.5 h / (window height); the reserved display's window is the
  // unit square on the whole screen, so h = 0.8 / 40 x font factor.
  struct Case {
    std::string_view plotId;
    std::string_view company;
    float fontFactor;
    float f;
  };
  // Either a plot id or a company name makes room for the strip, and with neither the whole height
  // stays usable. Font factor 1.5 gives h = 0.02 x 1.5 = 0.03 and f = 1 - 0.045 = 0.955.
  const Case cases[] = {
      {"ULVAR PROG VERS DATE", "", 1.0f, 1.0f - 1.5f * 0.02f},
      {"", "ACME", 1.0f, 1.0f - 1.5f * 0.02f},
      {"ULVAR", "", 1.5f, 1.0f - 1.5f * 0.03f},
      {"", "", 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    freshProcess();
    start(c.plotId);
    pncommon().company = c.company;
    pncommon().fontFactor = c.fontFactor;
    useDevice(kPnScreenType);
    int status = 0;
    PNBDRW(status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(pncommon().usable, c.f, 1e-6) << c.plotId << "/" << c.company;
    PNEDRW(status);
    EXPECT_EQ(status, 0);
  }
}

TEST_F(PnStateTest, DrawingOrderIsChecked) {
  start();
  useDevice(kPnScreenType);
  int status = 0;
  PNNDIS("GRAPH", "LISKAVOR GRAPH", status);
  ASSERT_EQ(status, 0);
  PNEDRW(status);
  EXPECT_EQ(status, -1) << "no drawing begun";
  PNBDRW(status);
  ASSERT_EQ(status, 0);
  shown();
  PNBDRW(status);
  EXPECT_EQ(status, -2);
  const std::string lines = shown();
  EXPECT_NE(lines.find("Programming error using Plinor routine: PNBDRW"), std::string::npos) << lines;
  EXPECT_NE(lines.find("                PNBDRW has already been called"), std::string::npos) << lines;

  PNBDIS("GRAPH", "LISKAVOR GRAPH", status);
  ASSERT_EQ(status, 0);
  PNEDRW(status);
  EXPECT_EQ(status, -2) << "a display is being drawn";
  // The refused PNEDRW leaves the drawing open, so PNEDIS and then PNEDRW can still close both in
  // the proper order.
  EXPECT_EQ(pncommon().drawing, kPnGraph);
  PNEDIS(status);
  EXPECT_EQ(status, 0);
  PNEDRW(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pncommon().drawing, -1);
  EXPECT_EQ(pncommon().selType, kPnGraph) << "the display stays selected";
}

TEST_F(PnStateTest, SecondDrawingOnTheScreenClearsInsteadOfOpening) {
  start();
  useDevice(kPnScreenType);
  ASSERT_EQ(drawing(), 0);
  ASSERT_EQ(drawing(), 0);
  int opens = 0;
  int clears = 0;
  // One pass over the recorded driver calls counts how often the screen was opened and cleared.
  // The control code sits in the low seven bits of the first word, and that word is read only
  // after the operation has matched.
  for (const RecordedCall& c : screen.calls) {
    if (c.operation == kDrvControl && (c.words.front() & 0x7F) == kCtlOpen) ++opens;
    if (c.operation == kDrvOutput)
      for (std::int32_t w : c.words)
        if (w == pcWord(8, 4, 0)) ++clears;
  }
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(clears, 1);
  // The screen window got its names and the workstation window.
  EXPECT_EQ(vorpdev().nameLen[0], 0) << "the options are consumed by the open";

  PNEXIT();
  int releases = 0;
  for (const RecordedCall& c : screen.calls) releases += c.operation == kDrvRelease ? 1 : 0;
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(PNWDEV("GETini", false));
}

TEST_F(PnStateTest, StripOnAPlotFile) {
  // The template decides what the strip holds; texts reach the
  // PostScript file as strings.
  const std::regex date(R"(\(\d\d [A-Z][A-Za-z][A-Za-z] \d\d\d\d\))");
  // The escaped parentheses are those of the PostScript string. As the date pattern wants the
  // closing one right after the year, a string with a time behind the date does not match it, and
  // the two forms can be told apart.
  const std::regex dateTime(R"(\(\d\d [A-Z][A-Za-z][A-Za-z] \d\d\d\d \d\d:\d\d\))");
  struct Case {
    std::string_view plotId;
    std::string_view company;
    std::string_view line;  // the identification line, empty when none
    bool hasDate;
    bool hasTime;
  };
  // PROG and VERS are replaced by the program name and version, while ULVAR is copied as it
  // stands. DATE and TIME go into a string of their own, and TIME alone brings the date with it.
  const Case cases[] = {
      {"ULVAR PROG VERS DATE", "", "(ULVAR LISKAVOR 1.0)", true, false},
      {"PROG VERS", "ACME", "(LISKAVOR 1.0)", false, false},
      {"TIME", "", "", true, true},
      {"", "", "", false, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    freshProcess();
    start(c.plotId);
    pncommon().company = c.company;
    const std::string name = "strip" + std::to_string(++k);
    remove({name + ".PS"});
    useDevice(90, "", name);
    ASSERT_EQ(drawing(), 0);
    PNEXIT();
    const std::string ps = fileText(name + ".PS");
    if (!c.line.empty()) {
      EXPECT_NE(ps.find(c.line), std::string::npos) << c.plotId << "\n" << ps;
    }
    EXPECT_EQ(ps.find("(ULVAR") != std::string::npos, c.line.find("ULVAR") != std::string::npos) << c.plotId;
    EXPECT_EQ(std::regex_search(ps, c.hasTime ? dateTime : date), c.hasDate) << c.plotId;
    EXPECT_EQ(ps.find("(ACME)") != std::string::npos, !c.company.empty());
    remove({name + ".PS"});
  }
}

TEST_F(PnStateTest, MakersMarkInTheStripMovesTheIdentificationRight) {
  // Three filled polygons in solid style, and the identification line
  // starts a character width right of the mark's box.
  const std::pair<std::string_view, int> cases[] = {{"ULVAR PROG", 0}, {"KEL ULVAR PROG", 3}};
  for (const auto& [plotId, fills] : cases) {
    freshProcess();
    start(plotId);
    useDevice(kPnScreenType);
    screen.clear();
    ASSERT_EQ(drawing(), 0);
    int solid = 0;
    for (std::int32_t w : screen.outputWords()) solid += w == pcWord(8, 11, 1) ? 1 : 0;
    EXPECT_EQ(solid, fills) << plotId;
  }
}

// Both drawings go to one file as two pages, and the second PNEXIT finds nothing left to close, so
// it adds no further message.
TEST_F(PnStateTest, ExitClosesThePlotFileOnce) {
  start();
  remove({"t_plot.PS"});
  useDevice(90);
  ASSERT_EQ(drawing(), 0);
  ASSERT_EQ(drawing(), 0);
  PNEXIT();
  PNEXIT();
  const std::string lines = shown();
  EXPECT_EQ(count(lines, "Opened plot file: t_plot.PS"), 1) << lines;
  EXPECT_EQ(count(lines, "Closed plot file: t_plot.PS"), 1) << lines;
  // The colon belongs to the search text: a "%%Pages:" comment in the file does not count as a
  // page.
  EXPECT_EQ(count(fileText("t_plot.PS"), "%%Page:"), 2);
  EXPECT_NE(fileText("t_plot.PS").find("%%Trailer"), std::string::npos);
  remove({"t_plot.PS"});
}

}  // namespace
}  // namespace liskavor
