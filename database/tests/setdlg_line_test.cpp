// The Set menu in line mode against a model file with the program's
// standard settings: the SET commands reach RACSET with their action texts,
// what a dialog stores is shown when it opens again, and SET PRINT moves
// the next printed table to a comma-separated file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/racset.h"
#include "database/radefs.h"
#include "database/ragraph.h"
#include "database/rasess.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkid.h"
#include "database/rkpool.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "graphics/grdvce.h"
#include "platform/recio.h"
#include "ui/tests/zbline_fixture.h"
#include "ui/zblistkinds.h"

namespace liskavor {
namespace {

constexpr int kListUnit = 4;

// Prints one small table on the current print destination, as a print
// command of the program does.
void TSTPRT(std::string* action, int& status) {
  lineCalls().push_back("TSTPRT(" + (action != nullptr ? *action : std::string()) + ")");
  status = 1;
  int st = 0;
  int index = 0;
  bool exists = false;
  PTLAYO();
  PTDEFT("SETTAB", 3, index, exists, st);
  if (st != 0) return;
  PTTITL(index, "Sea states", st);
  PTBEGC(index, st);
  PTDCOL(index, 1, 1, "Name", "Sea state", "A", st);
  PTCFMT(index, 1, 1, 8, 0, st);
  PTDCOL(index, 1, 2, "Hs", "Significant wave height", "F", st);
  PTCFMT(index, 1, 2, 8, 2, st);
  PTENDC(index, st);
  PTENDD(index, st);
  PTSTRT("SETTAB", index, st);
  if (st != 0) return;
  PTTEXT(index, " ", st);
  int mode = 2;
  PTHEAD(index, mode, st);
  const std::pair<const char*, float> rows[] = {{"CALM", 0.5f}, {"STORM", 12.25f}};
  for (const auto& [name, hs] : rows) {
    PTPTXT(index, 1, 1, name, st);
    PTPVAL(index, 1, 2, hs, st);
    PTPROW(index, st);
  }
  PTDELT("SETTAB", st);
  status = st == 0 ? 0 : 1;
}

std::vector<const char*> menuLines(std::vector<std::string>& storage) {
  std::ifstream in(std::string(LISKAVOR_TEST_DATA_DIR) + "/setdlg.mnu");
  std::string line;
  while (std::getline(in, line)) storage.push_back(line);
  std::vector<const char*> lines;
  for (const std::string& l : storage) lines.push_back(l.c_str());
  return lines;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SetLineTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    for (const char* f : {"model.mod", "model.mod.bak", "out_table.csv", "out_table.csv.bak"}) std::remove(f);
    try {
      ASSERT_NO_FATAL_FAILURE(newModel());
      ASSERT_NO_FATAL_FAILURE(startPrinting());
      zbListKindsRegister();
      RAINCB();
      IvRegister(ivRoutine(&TSTPRT), "TSTPRT", kIvConventionC);
      ASSERT_NO_FATAL_FAILURE(build(menuLines(menu_)));
    } catch (const ProcessExit& e) {
      FAIL() << "the set-up ended the program (" << e.code << "):\n" << out() << err();
    }
  }

  void TearDown() override {
    int st = 0;
    PTFCLS(1, 0, st);
    RKDBFS(kRkModelUnit, 1, st);
    LineTest::TearDown();
  }

  // A new model file with the standard settings, the Set menu's items
  // marked valid, as the program's start-up leaves it.
  static void newModel() {
    RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
    int status = 0;
    int mxdir = 10;
    RKDBFO(kRkModelUnit, JNEW, "model.mod", mxdir, status);
    ASSERT_EQ(status, 0);
    FixedText<80> title("Common");
    int mxtab = 0, mxfld = 0, msdir = 0;
    RKDIRO(kRkModelUnit, 1, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    DEDIDT(status);
    DEDYDT(status);
    RADADM(status);
    RADCTB(status);
    RKDIRU(kRkModelUnit, 1, 0, title.span(), status);
    ASSERT_EQ(status, 0);
    DEDCID(status);
    int dir = 1;
    RASELD("INSTALL", dir);
    RAINCD("[]", "hull", "LISKAVOR", "1.0", "13-DEC-2026", " ", kRkModelUnit, status);
    ASSERT_EQ(status, 0);
    for (const char* v : {"CMPNAM", "DISPLAY", "DRAWING", "GRAPH", "GRA LIN", "GRA X", "GRA Y", "GRA Z", "PLOT",
                          "PRINT", "TITLE"})
      RACHIC(std::string("VLD SET ") + v, -1);
  }

  // The print modules with the screen and the list file, the screen
  // current; the comma-separated destination is left to SET PRINT.
  static void startPrinting() {
    int status = 0;
    INIPRT();
    PTINIT(99, status);
    ASSERT_EQ(status, 0);
    PTPROG("ULVAR", "LISKAVOR", "Test", "1.0", "", "", "13-DEC-2026", 0, {}, status);
    int index = 0;
    PTFREG("SCREEN", 6, kPtScreen, index, status);
    ASSERT_EQ(status, 0);
    PTFREG("FILE", kListUnit, kPtListFile, index, status);
    ASSERT_EQ(status, 0);
    PTFSEL("SCREEN", index, status);
    ASSERT_EQ(status, 0);
  }

  static int geti(std::string_view key) {
    int v = -999;
    RAGEIC(key, v);
    return v;
  }

  std::vector<std::string> menu_;
};

// The destination a table goes to follows SET PRINT: the screen first, then
// the comma-separated file named by the dialog, with no page breaks, and
// the screen again.
TEST_F(SetLineTest, SetPrintSendsTheNextTableToTheCommaSeparatedFile) {
  ASSERT_EQ(input({"TABLE"}), std::nullopt);
  EXPECT_NE(out().find("STORM       12.25"), std::string::npos);
  EXPECT_FALSE(std::ifstream("out_table.csv").good());

  ASSERT_EQ(input({"SET PRINT FILE out_ table", "SET PRINT DESTINATION CSV-FILE"}), std::nullopt);
  EXPECT_EQ(geti("PRINT DESTIN"), 3);
  const int csv = ptcom().current;
  ASSERT_GT(csv, 0);
  const PtDestination& d = ptcom().destinations[static_cast<std::size_t>(csv - 1)];
  EXPECT_EQ(d.name.str(), "CSVFILE");
  EXPECT_EQ(d.kind, kPtCsvFile);
  EXPECT_EQ(d.pageLength, kRaCsvPageLength);
  EXPECT_EQ(d.width, 79);  // the standard orientation, portrait

  out();
  ASSERT_EQ(input({"TABLE"}), std::nullopt);
  EXPECT_EQ(out().find("STORM"), std::string::npos) << "the table still went to the screen";
  std::fflush(nullptr);
  const std::string text = fileText("out_table.csv");
  EXPECT_NE(text.find(" CALM    ;    0.50\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" STORM   ;   12.25\n"), std::string::npos) << text;

  ASSERT_EQ(input({"SET PRINT DESTINATION SCREEN", "TABLE"}), std::nullopt);
  EXPECT_EQ(geti("PRINT DESTIN"), 1);
  EXPECT_NE(out().find("STORM       12.25"), std::string::npos);
}

// What SET DRAWING stores is what the dialog shows when it opens again.
TEST_F(SetLineTest, SetDrawingChangesAreShownWhenTheDialogOpensAgain) {
  struct Case {
    const char* command;
    const char* key;
    int stored;
    const char* query;
    const char* shown;
  };
  const Case cases[] = {
      {"SET DRAWING CHARACTER-TYPE HARDWARE", "DRAW CHARACT", 0, "SET DRAWING CHARACTER-TYPE ?", "/HARDWARE/"},
      {"SET DRAWING CHARACTER-TYPE SOFTWARE", "DRAW CHARACT", 1, "SET DRAWING CHARACTER-TYPE ?", "/SOFTWARE/"},
      {"SET DRAWING FONT-TYPE ROMAN-BOLD", "DRAW FONT", 4, "SET DRAWING FONT-TYPE ?", "/ROMAN-BOLD/"},
      {"SET DRAWING FONT-TYPE SIMPLE", "DRAW FONT", 0, "SET DRAWING FONT-TYPE ?", "/SIMPLE/"},
      {"SET DRAWING FONT-SIZE ABSOLUTE 3.5", "DRAW FONT SZ", 1, "SET DRAWING FONT-SIZE ?", "/ABSOLUTE/"},
      {"SET DRAWING GRID OFF", "DRAW GRID", 0, "SET DRAWING GRID ?", "/OFF/"},
      {"SET DRAWING FRAME ON", "DRAW FRAME", 1, "SET DRAWING FRAME ?", "/ON/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(input({c.command}), std::nullopt) << out();
    EXPECT_EQ(geti(c.key), c.stored);
    ASSERT_EQ(input({c.query}), std::nullopt);
    EXPECT_NE(prompt_.find(c.shown), std::string::npos) << prompt_;
    ASSERT_EQ(input({".."}), std::nullopt);
  }
  float mm = 0.0f;
  RAGERC("DRAW FONT MM", mm);
  EXPECT_FLOAT_EQ(mm, 3.5f);

  // The size factor of "Relative" is stored; the width in mm is left.
  ASSERT_EQ(input({"SET DRAWING FONT-SIZE RELATIVE 1.5"}), std::nullopt);
  float fa = 0.0f;
  RAGERC("DRAW FONT FA", fa);
  RAGERC("DRAW FONT MM", mm);
  EXPECT_EQ(geti("DRAW FONT SZ"), 2);
  EXPECT_FLOAT_EQ(fa, 1.5f);
  EXPECT_FLOAT_EQ(mm, 3.5f);
  ASSERT_EQ(input({"SET DRAWING FONT-SIZE RELATIVE ?"}), std::nullopt);
  EXPECT_NE(prompt_.find("/1.5/"), std::string::npos) << prompt_;
}

std::vector<int> intArray(std::string_view key) {
  std::vector<int> v(40);
  int count = 0;
  int status = 0;
  RAGEIA(key, 40, 1, count, v, status);
  v.resize(static_cast<std::size_t>(std::max(count, 0)));
  return v;
}

// A marker chosen for one line is stored there and shown again; reopening
// the dialog shows the stored type of the line, so an OK that changes
// something else never writes a remembered type over a stored one.
TEST_F(SetLineTest, LineOptionsShowAndKeepTheStoredTypes) {
  ASSERT_EQ(input({"SET GRAPH LINE-OPTIONS MARKER-TYPE 3 STAR"}), std::nullopt);
  std::vector<int> markers = intArray("GRA LIN M-TY");
  ASSERT_GE(markers.size(), 3u);
  EXPECT_EQ(markers[2], 8);
  ASSERT_EQ(input({"SET GRAPH LINE-OPTIONS MARKER-TYPE ?"}), std::nullopt);
  EXPECT_NE(prompt_.find("/3/"), std::string::npos) << prompt_;
  ASSERT_EQ(input({"3 ?"}), std::nullopt);
  EXPECT_NE(prompt_.find("/STAR/"), std::string::npos) << prompt_;
  ASSERT_EQ(input({".."}), std::nullopt);

  ASSERT_EQ(input({"SET GRAPH LINE-OPTIONS LINE-TYPE 2 DASHED"}), std::nullopt);
  EXPECT_EQ(intArray("GRA LIN L-TY").at(1), 4);
  // Line 2 and marker line 3 changed behind the dialog's back.
  int status = 0;
  const std::array<int, 1> dotted = {3};
  RACHIA("GRA LIN L-TY", 1, dotted, 2, status);
  const std::array<int, 1> plus = {3};
  RACHIA("GRA LIN M-TY", 1, plus, 3, status);
  ASSERT_EQ(input({"SET GRAPH LINE-OPTIONS MARKER OFF"}), std::nullopt);
  EXPECT_EQ(geti("GRA LIN MARK"), 0);
  EXPECT_EQ(intArray("GRA LIN L-TY").at(1), 3);
  EXPECT_EQ(intArray("GRA LIN M-TY").at(2), 3);
}

}  // namespace
}  // namespace liskavor
