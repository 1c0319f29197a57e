// Shared set-up of the line-mode tests: every module reset, a menu
// description parsed into a fresh tree, test callbacks that record their
// calls, output captured in temporary files and the process exit turned
// into ProcessExit.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/invokr.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "ui/databuf.h"
#include "ui/prtalk.h"
#include "ui/zbactivate.h"
#include "ui/zbcalc.h"
#include "ui/zbcbk.h"
#include "ui/zbdialog.h"
#include "ui/zbinterrupt.h"
#include "ui/zbitem.h"
#include "ui/zbjournal.h"
#include "ui/zbline.h"
#include "ui/zblinein.h"
#include "ui/zbmain.h"
#include "ui/zbmenu.h"
#include "ui/zbmenuref.h"
#include "ui/zboutput.h"
#include "ui/zbreserved.h"
#include "ui/zbrun.h"
#include "ui/zbscan.h"
#include "ui/zbstartup.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"
#include "tests/support/process_state.h"

namespace liskavor {

// What the test callbacks saw, in call order: "NAME(action text)".
inline std::vector<std::string>& lineCalls() {
  static std::vector<std::string> calls;  // NOLINT: the callbacks are plain functions
  return calls;
}

// Status the next calls of a test callback return, by routine name.
inline std::vector<std::pair<std::string, int>>& lineAnswers() {
  static std::vector<std::pair<std::string, int>> answers;  // NOLINT
  return answers;
}

inline int lineAnswer(const std::string& routine) {
  for (const auto& [name, status] : lineAnswers())
    if (name == routine) return status;
  return 0;
}

template <const char* Name>
void recordingCallback(std::string* action, int& status) {
  lineCalls().push_back(std::string(Name) + "(" + (action != nullptr ? *action : "") + ")");
  status = lineAnswer(Name);
}

inline constexpr char kAcc[] = "ACC";
inline constexpr char kUpd[] = "UPD";
inline constexpr char kExit[] = "EXITCB";

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    lineCalls().clear();
    lineAnswers().clear();
    setExitHook(throwProcessExit);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    ASSERT_NE(err_, nullptr);
    zbOutBindStreams(out_, err_);
    IvRegister(ivRoutine(&recordingCallback<kAcc>), kAcc, kIvConventionC);
    IvRegister(ivRoutine(&recordingCallback<kUpd>), kUpd, kIvConventionC);
    IvRegister(ivRoutine(&recordingCallback<kExit>), kExit, kIvConventionC);
  }

  void TearDown() override {
    // Journal and command files closed, the streams unbound before they go.
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }

  // Parses the description (lines without the null end) and sets line
  // mode up at its menu bar; input is not a terminal.
  void build(std::vector<const char*> lines) {
    description_ = std::move(lines);
    description_.push_back(nullptr);
    ZbMenuSetDescription(description_.data());
    zbStartupInstallHooks();
    zbitemcom().hooks.setExitItem = ZbSetExitItem;
    root_ = ZbTreeBuild();
    ASSERT_NE(root_, nullptr);
    ZbLineSetup(zbappstate().menuBar);
    zblinecom().terminal = false;
  }

  // Opens the journal on a file of the working directory.
  void openJournal(const char* name = "test.jnl") { ZbJnlReopen(name, 1); }

  // The journal's command lines (header and trailer left out).
  static std::string journal(const char* name = "test.jnl") {
    std::fflush(zbjnlcom().file);
    std::FILE* f = std::fopen(name, "r");
    if (f == nullptr) return "<no journal>";
    std::string text;
    char line[1024];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::string_view(line).substr(0, 2) != "%%") text += line;
    std::fclose(f);
    return text;
  }

  static std::string drain(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::rewind(f);
    if (ftruncate(fileno(f), 0) != 0) ADD_FAILURE() << "cannot empty capture file";
    return text;
  }
  std::string out() { return drain(out_); }
  std::string err() { return drain(err_); }

  // Runs lines as typed input; the exit code when the program ended.
  std::optional<int> input(std::initializer_list<const char*> lines) {
    try {
      for (const char* line : lines) prompt_ = ZbLineInput(line);
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return std::nullopt;
  }

  ZbMenuItem* current() { return ZbDialogCurrent(); }
  std::string currentLabel() {
    const NullableText label = zbLabelText(current());
    return label.null() ? std::string() : std::string(label.view());
  }

  std::vector<const char*> description_;
  ZbMenuItem* root_ = nullptr;
  std::string prompt_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

}  // namespace liskavor
