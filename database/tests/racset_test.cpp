// The SET dialog routines against the standard settings of a new model
// file, with the dialog's items put into the named-value buffer as the user
// interface does before it calls RACSET.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "database/racset.h"
#include "database/ragraph.h"
#include "database/tests/ra_fixture.h"
#include "foundation/invokr.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "ui/zbmain.h"

namespace liskavor {
namespace {

class RacsetTest : public RaTest {
 protected:
  void SetUp() override {
    RaTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(newModel());
  }

  // The user interface empties the buffer before every callback.
  static void clearBuffer() {
    databufReset();
    zbvalueReset();
  }

  // The callback as the user interface calls it.
  static int call(std::string_view action) {
    FixedText<40> text(action);
    int status = -7;
    RACSET(text.span(), status);
    return status;
  }

  static void putText(std::string_view ident, std::string_view value) {
    int st = 0;
    XSPTXT(ident, value, st);
    ASSERT_EQ(st, 0) << ident;
  }
  static void putInt(std::string_view ident, int value) {
    int st = 0;
    XSPINT(ident, value, st);
    ASSERT_EQ(st, 0) << ident;
  }
  static void putDouble(std::string_view ident, double value) {
    int st = 0;
    XSPDBL(ident, value, st);
    ASSERT_EQ(st, 0) << ident;
  }
  static void putReal(std::string_view ident, float value) {
    int st = 0;
    XSPREA(ident, value, st);
    ASSERT_EQ(st, 0) << ident;
  }
  static std::string text(std::string_view ident) {
    FixedText<80> v("<none>");
    int st = 0;
    XSGTXT(ident, v.span(), st);
    return st == 0 ? v.str() : "<status " + std::to_string(st) + ">";
  }
  static int integer(std::string_view ident) {
    int v = -999;
    int st = 0;
    XSGINT(ident, v, st);
    return st == 0 ? v : -999;
  }
};

TEST_F(RacsetTest, RegisteredByNameAndUnknownTextsRefusedOnlyByTheDispatcher) {
  ivRegistryReset();
  RAINCB();
  EXPECT_NE(IvFind("RACSET"), nullptr);

  struct Case {
    const char* action;
    int status;
    const char* routine;
  };
  const Case cases[] = {
      {"Set+Xyz+Upd", 1, "RACSET"},   {"Set", 1, "RACSET"},           {"Set+Dis+Foo", 0, "RACSDI"},
      {"Set+Dra+Apply", 0, "RACSDR"}, {"Set+Plo+Acc+X", 0, "RACSPL"}, {"Set+Pri+Fil", 0, "RACSPR"},
      {"Set+Tit+Fil", 0, "RACSTX"},   {"Set+Gra+Zax+Fil", 0, "RACSGZ"}, {"Set+Gra+LOp", 0, "RACSGL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(call(c.action), c.status);
    const std::string shown = messages();
    EXPECT_NE(shown.find("Callback to S/R " + std::string(c.routine) + " is illegal. Action code:"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find(c.action), std::string::npos) << shown;
  }
}

TEST_F(RacsetTest, MenusPublishTheValiditySettings) {
  for (const char* ident : {"CmpNam", "Disp", "Draw", "Graph", "Plot", "Print", "Title"}) putInt(ident, 0);
  ASSERT_EQ(call("Set+Upd"), 0);
  for (const char* ident : {"CmpNam", "Disp", "Draw", "Graph", "Plot", "Print", "Title"})
    EXPECT_EQ(integer(std::string(kZbValidatePrefix) + ident), -1) << ident;

  clearBuffer();
  for (const char* ident : {"Hist", "Line", "Pie", "XAxis", "YAxis", "ZAxis"}) putInt(ident, 0);
  ASSERT_EQ(call("Set+Gra+Upd"), 0);
  const std::pair<const char*, int> expected[] = {{"Hist", 0},  {"Line", -1},  {"Pie", 0},
                                                  {"XAxis", -1}, {"YAxis", -1}, {"ZAxis", -1}};
  for (const auto& [ident, valid] : expected)
    EXPECT_EQ(integer(std::string(kZbValidatePrefix) + ident), valid) << ident;
  // An item the menu does not hold gets no verdict.
  EXPECT_EQ(integer(std::string(kZbValidatePrefix) + "Plot"), -999);
}

TEST_F(RacsetTest, DrawingStoresOnlyTheRealOfTheChosenSizeKind) {
  putText("Char", "Software");
  putText("Font", "Roman Bold");
  putText("Size", "Relative");
  putReal("Smm", 9.0f);
  putReal("Sfa", 1.75f);
  ASSERT_EQ(call("Set+Dra+Acc"), 0);
  EXPECT_EQ(geti("DRAW CHARACT"), 1);
  EXPECT_EQ(geti("DRAW FONT"), 4);
  EXPECT_EQ(geti("DRAW FONT SZ"), 2);
  EXPECT_FLOAT_EQ(getr("DRAW FONT FA"), 1.75f);
  EXPECT_FLOAT_EQ(getr("DRAW FONT MM"), 2.0f);

  // A font that is none of the list refuses; what came before stays.
  putText("Char", "Hardware");
  putText("Font", "Gothic");
  EXPECT_EQ(call("Set+Dra+Acc"), 1);
  EXPECT_EQ(geti("DRAW CHARACT"), 0);
  EXPECT_EQ(geti("DRAW FONT"), 4);
}

TEST_F(RacsetTest, PrintShowsAnOrientationWithoutAButtonOfItsOwn) {
  RACHIC("PRINT ORIENT", 3);
  for (const char* ident : {"Dest", "Page", "Prfx", "Name"}) putText(ident, "x");
  putInt("Pline", 0);
  putInt("Nline", 0);
  ASSERT_EQ(call("Set+Pri+Upd"), 0);
  EXPECT_EQ(text("Page"), "WideAndLong");
  EXPECT_EQ(text("Dest"), "Screen");
  EXPECT_EQ(integer("Nline"), geti("PRINT SCR-HE"));
  EXPECT_EQ(integer("Pline"), 60);
  EXPECT_EQ(text("Prfx"), "/data/");
  EXPECT_EQ(text("Name"), "hull");
}

class RacsetPrintTest : public RacsetTest {
 protected:
  void SetUp() override {
    RacsetTest::SetUp();
    int status = 0;
    INIPRT();
    PTINIT(99, status);
    int index = 0;
    PTFREG("SCREEN", 6, kPtScreen, index, status);
    PTFREG("FILE", 4, kPtListFile, index, status);
    PTFSEL("SCREEN", index, status);
    ASSERT_EQ(status, 0);
  }

  // One accept of the print dialog with every item given.
  int accept(const char* dest, const std::string& prefix, const std::string& name, const char* page = "Portrait") {
    clearBuffer();
    putText("Dest", dest);
    putText("Page", page);
    putInt("Nline", 30);
    putInt("Pline", 50);
    putText("Prfx", prefix);
    putText("Name", name);
    return call("Set+Pri+Acc");
  }

  static const PtDestination& destination(std::string_view name) {
    for (int i = 0; i < ptcom().destinationCount; ++i)
      if (ptcom().destinations[static_cast<std::size_t>(i)].name == name)
        return ptcom().destinations[static_cast<std::size_t>(i)];
    static const PtDestination none;
    ADD_FAILURE() << "no destination " << name;
    return none;
  }
  static int destinationIndex(std::string_view name) {
    int index = 0;
    int status = 0;
    PTFREG(name, 0, kPtListFile, index, status);
    EXPECT_EQ(status, kPtDestinationExists);
    return index;
  }

  // A one-column table with one row, VALUE, on the current destination.
  static void printRow(int value) {
    int index = 0;
    bool exists = false;
    int st = 0;
    PTLAYO();
    PTDEFT("ROW", 3, index, exists, st);
    ASSERT_EQ(st, 0);
    ASSERT_FALSE(exists);
    PTBEGC(index, st);
    PTDCOL(index, 1, 1, "Row", "", "I", st);
    PTCFMT(index, 1, 1, 9, 0, st);
    PTENDC(index, st);
    PTENDD(index, st);
    ASSERT_EQ(st, 0);
    PTSTRT("ROW", index, st);
    ASSERT_EQ(st, 0);
    PTPINT(index, 1, 1, 1000 + value, st);
    PTPROW(index, st);
    ASSERT_EQ(st, 0);
    PTDELT("ROW", st);
  }
  // The rows printRow wrote into the file PATH, in order.
  static std::vector<int> rowsIn(const std::string& path) {
    std::vector<int> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      const std::string_view text = ftStripped(line);
      if (text.size() == 4 && text.front() == '1' && text.find_first_not_of("0123456789") == std::string_view::npos)
        rows.push_back(std::stoi(std::string(text)) - 1000);
    }
    return rows;
  }
  // The banner pages of the file PATH: one for each time it was started.
  static int banners(const std::string& path) {
    std::ifstream in(path);
    int count = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("Program id   :") != std::string::npos) ++count;
    return count;
  }

  static std::string current() {
    return ptcom().current > 0 ? ptcom().destinations[static_cast<std::size_t>(ptcom().current - 1)].name.str() : "";
  }
};

TEST_F(RacsetPrintTest, DestinationsTakeTheirFileAndSize) {
  ASSERT_EQ(accept("File", "out_", "first", "Landscape"), 0);
  EXPECT_EQ(current(), "FILE");
  EXPECT_EQ(geti("PRINT DESTIN"), 2);
  EXPECT_EQ(destination("FILE").fileName.str(), "first");
  EXPECT_EQ(destination("FILE").prefix.str(), "out_");
  EXPECT_EQ(destination("FILE").pageLength, 50);
  EXPECT_EQ(destination("FILE").width, 131);
  EXPECT_EQ(destination("SCREEN").pageLength, 30);
  EXPECT_EQ(racsetcom().lastFileDestination, 2);

  ASSERT_EQ(accept("Csv File", "out_", "second"), 0);
  EXPECT_EQ(current(), "CSVFILE");
  EXPECT_EQ(destination("CSVFILE").kind, kPtCsvFile);
  EXPECT_EQ(destination("CSVFILE").unit, geti("FIL PRT UNIT"));
  EXPECT_EQ(destination("CSVFILE").fileName.str(), "second");
  EXPECT_EQ(destination("CSVFILE").pageLength, kRaCsvPageLength);
  EXPECT_EQ(destination("CSVFILE").width, 79);

  ASSERT_EQ(accept("Screen", "out_", "second"), 0);
  EXPECT_EQ(current(), "SCREEN");
  EXPECT_EQ(geti("PRINT DESTIN"), 1);
}

// Every print of a session stays in the file it was printed to. The print
// file stays open while the dialog is accepted again with its destination
// and name, also after a turn on the screen (no second banner); a name
// changed while the screen was chosen, or only in its case, is another
// file; a file of this session chosen again goes on at its end, under a
// banner of its own.
TEST_F(RacsetPrintTest, EveryPrintOfTheSessionStaysInItsFile) {
  for (const char* f : {"kept.LIS", "other.LIS", "OTHER.LIS"}) {
    std::filesystem::remove(f);
    std::filesystem::remove(std::string(f) + ".bak");
  }
  const int file = destinationIndex("FILE");
  struct Step {
    const char* dest;
    const char* name;
    int fileStatus;  // "FIL PRT STAT" after the accept
  };
  const Step steps[] = {
      {"File", "kept", 0},         // 1: named; opened by the print
      {"File", "kept", file},      // 2: the same again: kept open
      {"Screen", "kept", file},    // 3: the screen; the file stays open
      {"File", "kept", file},      // 4: back to it: still open
      {"Screen", "other", file},   // 5: another name, given on the screen
      {"File", "other", 0},        // 6: that name is the file now
      {"File", "OTHER", 0},        // 7: another file
      {"File", "kept", 0},         // 8: the first file again
  };
  int row = 0;
  for (const Step& step : steps) {
    ++row;
    SCOPED_TRACE(row);
    ASSERT_EQ(accept(step.dest, "", step.name), 0);
    EXPECT_EQ(geti("FIL PRT STAT"), step.fileStatus);
    printRow(row);
  }
  const std::vector<std::pair<const char*, std::vector<int>>> files = {
      {"kept.LIS", {1, 2, 4, 8}}, {"other.LIS", {6}}, {"OTHER.LIS", {7}}};
  for (const auto& [name, rows] : files) {
    EXPECT_EQ(rowsIn(name), rows) << name;
    EXPECT_FALSE(std::filesystem::exists(std::string(name) + ".bak")) << name;
  }
  EXPECT_EQ(banners("kept.LIS"), 2);
}

TEST_F(RacsetPrintTest, FileTextsThatDoNotFitAreRefusedNotCut) {
  const std::string fits(80, 'p');
  ASSERT_EQ(accept("File", "out_", fits), 0);
  EXPECT_EQ(gett("FIL PRT NAME"), fits);
  messages();

  struct Case {
    std::string prefix;
    std::string name;
    const char* message;
  };
  const Case cases[] = {{"out_", fits + "q", "is longer than 80 characters."},
                        {std::string(81, 'd'), "short", "is longer than 80 characters."},
                        {"out_", std::string(300, 'n'), "is longer than 80 characters."},
                        {"out_", "tabl\xc3\xa9", "holds characters that are not 7-bit ASCII."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix.size() * 1000 + c.name.size());
    EXPECT_EQ(accept("Csv File", c.prefix, c.name), 1);
    EXPECT_NE(messages().find(c.message), std::string::npos);
    EXPECT_EQ(gett("FIL PRT NAME"), fits);
    EXPECT_EQ(gett("FIL PRT PRFX"), "out_");
    EXPECT_EQ(current(), "FILE");
  }
}

// A print file that no PRINT could open (its folder is missing, or is a
// file) is refused as it is set, naming the file and the folder; the
// destination keeps the file it had. The list file and the comma-separated
// file alike; a folder that is there takes it.
TEST_F(RacsetPrintTest, FileInAFolderThatCannotTakeItIsRefused) {
  std::filesystem::remove_all("nodir");
  std::ofstream("plain") << "a file, not a folder";
  ASSERT_EQ(accept("File", "out_", "first"), 0);
  messages();

  struct Case {
    const char* dest;
    const char* prefix;
    const char* name;
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"File", "./nodir/", "list", "./nodir/list.LIS", "The folder ./nodir does not exist."},
      {"Csv File", "./nodir/", "table", "./nodir/table.csv", "The folder ./nodir does not exist."},
      {"Csv File", "", "nodir/table", "nodir/table.csv", "The folder nodir does not exist."},
      {"File", "plain/", "list", "plain/list.LIS", "plain is not a folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(accept(c.dest, c.prefix, c.name), 1);
    const std::string said = messages();
    EXPECT_NE(said.find(std::string("The print file ") + c.file + " cannot be created:"), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_EQ(current(), "FILE");
    EXPECT_EQ(destination("FILE").fileName.str(), "first");
    EXPECT_EQ(destination("FILE").prefix.str(), "out_");
  }

  std::filesystem::create_directory("nodir");
  ASSERT_EQ(accept("Csv File", "./nodir/", "table"), 0);
  EXPECT_EQ(current(), "CSVFILE");
  EXPECT_EQ(destination("CSVFILE").prefix.str(), "./nodir/");
  std::filesystem::remove_all("nodir");
  std::filesystem::remove("plain");
}

// The device lists of the graphics package, filled here by hand.
TEST_F(RacsetTest, DisplayDeviceChosenFromTheList) {
  // With no driver present the dialog shows the stored device as unknown.
  putText("Devic", "x");
  ASSERT_EQ(call("Set+Dis+Upd"), 0);
  EXPECT_EQ(text("Devic"), "UNKNOWN");

  devlstcom().display = {{"WINDOWS", 72}, {"DUMMY", 1}};
  clearBuffer();
  ASSERT_EQ(call("Set+Dis+Dev+Fil"), 0);
  std::array<FixedText<20>, 4> names;
  std::array<FText, 4> fields = {names[0].span(), names[1].span(), names[2].span(), names[3].span()};
  int n = 0;
  int st = 0;
  XSGTVC("Devic", fields, 4, n, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(names[1].str(), "DUMMY");

  clearBuffer();
  putText("Devic", "dum");
  ASSERT_EQ(call("Set+Dis+Acc"), 0);
  EXPECT_EQ(geti("DISP DEVICE"), 1);
  EXPECT_EQ(devlstcom().displayDefault, 1);
  ASSERT_EQ(call("Set+Dis+Upd"), 0);
  EXPECT_EQ(text("Devic"), "DUMMY");

  // A name the list does not know is refused, and the user is told why.
  putText("Devic", "PLOTTER");
  messages();
  EXPECT_EQ(call("Set+Dis+Acc"), 1);
  EXPECT_EQ(geti("DISP DEVICE"), 1);
  EXPECT_EQ(messages(), "   ** The graphics device PLOTTER              is not available.\n");

  // A list longer than the dialog takes refuses the fill and the accept.
  devlstcom().display.clear();
  for (int i = 1; i <= kRaDisplayListRoom + 1; ++i) devlstcom().display.push_back({"D" + std::to_string(i), i});
  clearBuffer();
  EXPECT_EQ(call("Set+Dis+Dev+Fil"), 1);
  clearBuffer();
  putText("Devic", "D2");
  EXPECT_EQ(call("Set+Dis+Acc"), 1);
  EXPECT_EQ(geti("DISP DEVICE"), 1);
}

// ---- SET GRAPH -------------------------------------------------------------------

TEST_F(RacsetTest, AxisLimitsAndTitleStoredOnlyWhenChosen) {
  struct Case {
    const char* limit;
    const char* titleKind;
    double min;
    double expectedMin;
    const char* expectedTitle;
  };
  const Case cases[] = {
      {"Free", "Default", 5.0, 0.0, " "},
      {"Fixed", "Default", 5.0, 5.0, " "},
      {"Free", "Specified", 7.0, 5.0, "Heave [m]"},
  };
  RACHDC("GRA Z MIN", 0.0);
  RACHRC("GRA Z MIN", 0.0f);
  RACHTC("GRA Z TITLE", " ");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + " " + c.titleKind);
    clearBuffer();
    putText("Limit", c.limit);
    putDouble("Zmin", c.min);
    putDouble("Zmax", 1.0e9);
    putText("Spac", "Logarithmic");
    putText("TitTyp", c.titleKind);
    putText("Title", "Heave [m]");
    putText("Format", "Fixed");
    ASSERT_EQ(call("Set+Gra+Zax+Acc"), 0);
    EXPECT_DOUBLE_EQ(getd("GRA Z MIN"), c.expectedMin);
    EXPECT_FLOAT_EQ(getr("GRA Z MIN"), static_cast<float>(c.expectedMin));
    EXPECT_EQ(gett("GRA Z TITLE"), std::string(c.expectedTitle) == " " ? "" : c.expectedTitle);
    EXPECT_EQ(geti("GRA Z LOGLIN"), 2);
    EXPECT_EQ(geti("GRA Z DEC-FO"), 2);  // "Fixed" of the format list
  }
  EXPECT_EQ(geti("GRA Z FIX/FR"), 0);
  EXPECT_DOUBLE_EQ(getd("GRA Z MAX"), 1.0e9);
  EXPECT_FLOAT_EQ(getr("GRA Z MAX"), 1.0e9f);

  // "Fixed" of the limit list stores 1, and the dialog shows it again.
  clearBuffer();
  putText("Limit", "Fixed");
  ASSERT_EQ(call("Set+Gra+Zax+Acc"), 0);  // no Title item: that step is passed over
  EXPECT_EQ(geti("GRA Z FIX/FR"), 1);
  putText("Format", "x");
  putText("Title", "x");
  putDouble("Zmin", -1.0);
  ASSERT_EQ(call("Set+Gra+Zax+Upd"), 0);
  EXPECT_EQ(text("Limit"), "Fixed");
  EXPECT_EQ(text("Format"), "Fixed");
  EXPECT_EQ(text("Title"), "Heave [m]");
}

TEST_F(RacsetTest, AxisAcceptFailingOnItsThirdStepKeepsTheFirstTwo) {
  putText("Limit", "Fixed");
  putDouble("Xmin", 2.5);
  putDouble("Xmax", 4.5);
  putText("Spac", "Cubic");
  putText("Format", "Integer");
  EXPECT_EQ(call("Set+Gra+Xax+Acc"), 1);
  EXPECT_EQ(geti("GRA X FIX/FR"), 1);
  EXPECT_DOUBLE_EQ(getd("GRA X MIN"), 2.5);
  EXPECT_DOUBLE_EQ(getd("GRA X MAX"), 4.5);
  EXPECT_NE(geti("GRA X DEC-FO"), 1);
}

TEST_F(RacsetTest, HollowFillStoredAndShown) {
  for (const char* dialog : {"Pie", "His"}) {
    SCOPED_TRACE(dialog);
    const std::string key = std::string(dialog) == "Pie" ? "GRA PIE FILL" : "GRA HIS FILL";
    clearBuffer();
    putText("Fill", "Hollow");
    ASSERT_EQ(call(std::string("Set+Gra+") + dialog + "+Acc"), 0);
    EXPECT_EQ(geti(key), -1);
    putText("Fill", "Solid");
    ASSERT_EQ(call(std::string("Set+Gra+") + dialog + "+Upd"), 0);
    EXPECT_EQ(text("Fill"), "Hollow");
  }
}

TEST_F(RacsetTest, PieSegmentNameStoredOnlyForAnExplodedSegment) {
  putText("Expl", "Off");
  putText("SegNam", "North");
  putText("LabPos", "Inside");
  ASSERT_EQ(call("Set+Gra+Pie+Acc"), 0);
  EXPECT_EQ(gett("GRA PIE SEGM"), "");
  EXPECT_EQ(geti("GRA PIE LAB POS"), 3);
  putText("Expl", "Segment Name");
  ASSERT_EQ(call("Set+Gra+Pie+Acc"), 0);
  EXPECT_EQ(gett("GRA PIE SEGM"), "North");
}

TEST_F(RacsetTest, LineAndMarkerTypesMatchedByAbbreviation) {
  struct Case {
    const char* marker;
    int status;
    int stored;  // element 4 of the marker array afterwards
  };
  const Case cases[] = {
      {"Star", 0, 8}, {"nab", 0, 2}, {"St", 0, 8}, {"Default", 0, -1}, {"D", 1, -1}, {"Zigzag", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    clearBuffer();
    putInt("MLiNo", 4);
    putText("MType", c.marker);
    EXPECT_EQ(call("Set+Gra+LOp+Acc"), c.status);
    const std::vector<int> markers = getia("GRA LIN M-TY");
    ASSERT_GE(markers.size(), 4u);
    EXPECT_EQ(markers[3], c.stored);
  }
  // A line type: the code is the position less 2.
  clearBuffer();
  putInt("LLiNo", 7);
  putText("LType", "end p");
  putDouble("MSiz", 3.0);
  ASSERT_EQ(call("Set+Gra+LOp+Acc"), 0);
  EXPECT_EQ(getia("GRA LIN L-TY").at(6), 2);
  EXPECT_DOUBLE_EQ(getd("GRA LIN M-SI"), 3.0);
  EXPECT_FLOAT_EQ(getr("GRA LIN M-SI"), 3.0f);
  EXPECT_EQ(ragraphcom().lineNumber, 7);
}

TEST_F(RacsetTest, CompanyNameAndTitleLinesRoundTrip) {
  putText("Name", "Ulvar Offshore");
  ASSERT_EQ(call("Set+Cmp+Acc"), 0);
  EXPECT_EQ(gett("COMPANY NAME"), "Ulvar Offshore");
  for (const char* ident : {"Line1", "Line2", "Line3", "Line4"}) putText(ident, std::string("title ") + ident);
  ASSERT_EQ(call("Set+Tit+Acc"), 0);
  EXPECT_EQ(gett("TITLE USER 3"), "title Line3");
  clearBuffer();
  putText("Line4", "x");
  putText("Name", "x");
  ASSERT_EQ(call("Set+Tit+Upd"), 0);
  ASSERT_EQ(call("Set+Cmp+Upd"), 0);
  EXPECT_EQ(text("Line4"), "title Line4");
  EXPECT_EQ(text("Name"), "Ulvar Offshore");
}

}  // namespace
}  // namespace liskavor
