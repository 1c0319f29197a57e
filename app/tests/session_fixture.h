// Shared set-up of the application tests: every module the session touches
// starts fresh, the message module's output is captured, the process end
// throws ProcessExit, and a session is started through the start-up item's
// accept action on a model file in the test's scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/pcexit.h"
#include "app/pcinit.h"
#include "app/pcself.h"
#include "app/rsbody.h"
#include "app/rsschema.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkrec.h"
#include "environment/mofram.h"
#include "environment/moscat.h"
#include "environment/mosncv.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "graphics/grdvce.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "ui/databuf.h"
#include "ui/zbcbk.h"
#include "ui/zboutput.h"
#include "ui/zbvalue.h"
#include "tests/support/process_state.h"

namespace liskavor {

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetModules();
    // What an earlier run of the test left of the models it started (a
    // rollback file or note of another model refuses a start at the name).
    for (const std::string model : {"T1", "T2"})
      for (const char* suffix : {".MOD", ".MOD.bak", ".MOD-rollback", ".MOD-plot"}) std::remove((model + suffix).c_str());
  }

  void TearDown() override {
    int status = 0;
    if (rkcom().started) RKDBFS(0, 0, status);
    resetProcessState();
    if (out_ != nullptr) std::fclose(out_);
    if (err_ != nullptr) std::fclose(err_);
    out_ = err_ = nullptr;
  }

  // Every module as a new run of the program finds it; the process end
  // still throws.
  void resetModules() {
    resetProcessState();
    // The drivers join the graphics package before the model file is
    // created, as at the program's start: a new file takes its display and
    // plot devices among them.
    registerGraphicsDrivers();
    setExitHook(throwProcessExit);
    if (out_ != nullptr) std::fclose(out_);
    if (err_ != nullptr) std::fclose(err_);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
  }

  // Everything the message module has shown since the last call.
  std::string messages() {
    std::string text;
    for (std::FILE* f : {out_, err_}) {
      std::fflush(f);
      std::rewind(f);
      for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
      std::fclose(f);
    }
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    return text;
  }

  static int callback(void (*routine)(FText, int&), std::string action) {
    int status = -99;
    routine(FText(action.data(), action.size()), status);
    return status;
  }

  // The accept action ACTION of a command routine as the accept sequence
  // runs it: the model is brought up to date after a command that was
  // done, and a refusal takes back what the routine had changed.
  static int accept(void (*routine)(FText, int&), std::string action) {
    const int status = callback(routine, std::move(action));
    const ZbCbkCom& c = zbcbkcom();
    if (status == 0 && c.afterAccept != nullptr && !c.afterAccept()) return 1;
    if (status == 1 && c.afterRefusal != nullptr) c.afterRefusal();
    return status;
  }

  // The accept action of the start-up item with the given dialog values (a
  // null prefix leaves the Prefix entry out). Returns the exit code when the
  // start ended the process, else -1.
  int start(const char* model, const char* status, const char* prefix = "") {
    int xs = 0;
    ZbAiClear();
    if (prefix != nullptr) XSPTXT("Prefix", prefix, xs);
    XSPTXT("Model", model, xs);
    XSPALT("Status", status, xs);
    XSPTXT("Device", " ", xs);
    try {
      EXPECT_EQ(callback(PCINIT, "Initiate+Acc"), 0);
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return -1;
  }

  // Closes the model file as EXIT would and forgets every module's state,
  // as a new run of the program would start.
  void endRun() {
    int status = 0;
    RKDBFS(0, 0, status);
    ASSERT_EQ(status, 0);
    pcinitCommitClose(status);
    resetModules();
  }

  // A body in directory DIRECTORY: its SUP row, its directory with the
  // per-body tables (and the function table when FUNCTIONS is set, as
  // FILE READ makes it) and its BOD row; a directory of WORDS words (0:
  // the size FILE READ gives). Directory 1 is current afterwards.
  static void makeBody(const std::string& name, int directory, bool functions = false, int words = 0) {
    int status = 0;
    RSSETD(1, status);
    ASSERT_EQ(status, 0);
    RSSUPP(name, -1, -1, "a body", -1, directory, "13-Dec-2026", 0, status);
    ASSERT_EQ(status, 0);
    FixedText<80> title("Directory " + std::to_string(directory));
    int mxtab = 96, mxfld = 288, msdir = words;
    RKDIRO(kPcDatabaseUnit, directory, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    ASSERT_EQ(status, 0);
    DEDIDT(status);
    DEDYDT(status);
    RSINBD(status);
    if (functions) MODFUN(status);
    RKDIRU(kPcDatabaseUnit, directory, 0, title.span(), status);
    ASSERT_EQ(status, 0);
    DEDCID(status);
    int idtab = 0, idfld = 0, kind = 0;
    RKIDFN("BOD.NAM", idtab, idfld, kind, status);
    ASSERT_EQ(status, 0);
    int iarec = -1;
    RKRECN(idtab, iarec, status);
    ASSERT_EQ(status, 0);
    FixedText<16> key(name);
    int nchr = static_cast<int>(name.size());
    RKCV1(JPUT, idtab, iarec, idfld, key.span(), nchr);
    RSSETD(1, status);
  }

  static int currentDirectory() {
    int d = 0;
    RSGETD(d);
    return d;
  }

  static std::string textSetting(std::string_view key) {
    FixedText<kRaTextLength> value;
    RAGETC(key, value.span());
    return std::string(value.trimmed());
  }

  static int intSetting(std::string_view key) {
    int value = -12345;
    RAGEIC(key, value);
    return value;
  }

  static std::vector<int> intArray(std::string_view key) {
    std::vector<int> values(10);
    int count = 0, status = 0;
    RAGEIA(key, 10, 1, count, values, status);
    values.resize(static_cast<std::size_t>(std::max(count, 0)));
    return values;
  }

  static std::vector<float> realArray(std::string_view key) {
    std::vector<float> values(10);
    int count = 0, status = 0;
    RAGERA(key, 10, 1, count, values, status);
    values.resize(static_cast<std::size_t>(std::max(count, 0)));
    return values;
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

}  // namespace liskavor
