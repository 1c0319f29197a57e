// Shared set-up of the settings tests: a model file made the way the
// program's start-up makes one (catalogue, session table, settings tables,
// the first session record, the settings directory installed, the standard
// settings), and a later session that opens it again in a fresh process.
#pragma once

#include <string>
#include <vector>

#include "database/dedyn.h"
#include "database/radefs.h"
#include "database/rasess.h"
#include "database/rasett.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "database/rkrec.h"
#include "database/tests/rk_fixture.h"
#include "graphics/grdvce.h"
#include "ui/databuf.h"
#include "ui/zbvalue.h"

namespace liskavor {

class RaTest : public RkTest {
 protected:
  void SetUp() override {
    RkTest::SetUp();
    // These tests fill the device lists themselves: none is probed.
    devlstcom().built = true;
  }

  // The layers above the page store, as a reopen of the model file finds
  // them.
  static void resetLayers() {
    rkidcomReset();
    dedyncomReset();
    rasettReset();
  }

  static void endDefinition(int dir) {
    FixedText<80> title("Directory");
    int status = 0;
    RKDIRU(kRkModelUnit, dir, 0, title.span(), status);
    ASSERT_EQ(status, 0);
  }

  // A new model file with directory 1 current, as the start-up makes it.
  void newModel(std::string_view program = "LISKAVOR", std::string_view version = "1.0") {
    createModel();
    ASSERT_EQ(newDirectory(1), 0);
    int status = 0;
    DEDIDT(status);
    DEDYDT(status);
    RADADM(status);
    RADCTB(status);
    ASSERT_NO_FATAL_FAILURE(endDefinition(1));
    DEDCID(status);
    ASSERT_EQ(status, 0);
    FixedText<16> name(program);
    FixedText<16> vers(version);
    FixedText<72> title("NONE");
    int dbv = 3;
    RACADM("INIT", name.span(), vers.span(), dbv, title.span(), status);
    ASSERT_EQ(status, 0);
    int dir = 1;
    RASELD("INSTALL", dir);
    RAINCD("/data/", "hull", "LISKAVOR", "1.0", "01-JAN-2026", " ", kRkModelUnit, status);
    ASSERT_EQ(status, 0);
    for (const char* v : {"CMPNAM", "DISPLAY", "DRAWING", "GRAPH", "GRA LIN", "GRA X", "GRA Y", "GRA Z", "PLOT",
                          "PRINT", "TITLE"}) {
      RACHIC(std::string("VLD SET ") + v, -1);
    }
    messages();
  }

  // Closes the file and opens it again as a later run of the program
  // does: fresh module state, the session record, the settings directory,
  // the reset of the flagged settings. Returns what ENTER gave back.
  struct Previous {
    std::string name, version, title;
    int dbv = 0;
    int status = 0;
  };
  Previous reopenModel(int jstat = JOLDRW, std::string_view program = "LISKAVOR",
                       std::string_view version = "2.0") {
    int status = 0;
    RKDBFS(kRkModelUnit, 1, status);
    EXPECT_EQ(status, 0);
    rkcomReset();
    resetLayers();
    RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
    EXPECT_EQ(openModel(), 0);
    EXPECT_EQ(openDirectory(1, jstat), 0);
    DEDIDT(status);
    DEDYDT(status);
    FixedText<16> name(program);
    FixedText<16> vers(version);
    FixedText<72> title;
    Previous p;
    RACADM("ENTER", name.span(), vers.span(), p.dbv, title.span(), p.status);
    p.name = name.str();
    p.version = vers.str();
    p.title = title.str();
    int dir = 1;
    RASELD("INSTALL", dir);
    RARSIC(kRaResetAll);
    RARSRC(kRaResetAll);
    RARSTC(kRaResetAll);
    return p;
  }

  static int geti(std::string_view key) {
    int v = -999;
    RAGEIC(key, v);
    return v;
  }
  static float getr(std::string_view key) {
    float v = -999.0f;
    RAGERC(key, v);
    return v;
  }
  static double getd(std::string_view key) {
    double v = -999.0;
    RAGEDC(key, v);
    return v;
  }
  static std::string gett(std::string_view key) {
    FixedText<80> v("unchanged");
    RAGETC(key, v.span());
    return v.str();
  }
  static std::vector<int> getia(std::string_view key) {
    std::vector<int> v(100);
    int count = 0;
    int status = 0;
    RAGEIA(key, 100, 1, count, v, status);
    v.resize(static_cast<std::size_t>(count));
    return v;
  }

  // Records of a table of the current directory, by its name.
  static int recordsOf(std::string_view table) {
    int idtab = 0, idfld = 0, kind = 0, status = 0;
    RKIDFN(table, idtab, idfld, kind, status);
    if (status != 0) return -1;
    int n = 0;
    RKKYCT(idtab, n);
    return n;
  }
};

}  // namespace liskavor
