// Shared set-up of the PRINT tests: a new model with one body, screen
// print lines captured, the page end answered by the test (go on or
// stop), result rows and transfer functions written through the access
// routines, and the list and comma-separated files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/presentation/pcprif.h"
#include "app/presentation/prworkers.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/tests/session_fixture.h"
#include "database/rasett.h"
#include "environment/commands/dmpspc.h"
#include "foundation/outsink.h"
#include "foundation/typlex.h"
#include "ui/wioutput.h"
#include "ui/zbinterrupt.h"
#include "ui/zboutput.h"

namespace liskavor {

class PrintTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    prcomReset();
    for (const char* f : {"pt.LIS", "pt.csv", "pt.LIS.bak", "pt.csv.bak"}) std::remove(f);
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2, true);
    int status = 0;
    RSSETD(2, status);
    ASSERT_EQ(status, 0);
    RACHTC("BODY NAME", "BODY1");
    messages();
    bindScreen();
  }

  void TearDown() override {
    int st = 0;
    PTFCLS(1, 0, st);
    outputSinkReset();
    SessionTest::TearDown();
  }

  void bindScreen() {
    stopAfterPages_ = -1;
    printed_.clear();
    rebind();
  }

  // The session's output bridges, with the screen print lines captured and
  // the page end answered by the test.
  static void rebind() {
    outputSinkInstall({AIMSGL, AIOUTL, [](std::string_view text) { printed_.emplace_back(text); },
                       [] {
                         if (stopAfterPages_ < 0) return kOutPageGoOn;
                         return stopAfterPages_-- == 0 ? kOutPageStop : kOutPageGoOn;
                       },
                       AIMSGB});
  }

  // The messages shown since the last call (the screen capture stays).
  std::string msgs() {
    std::string text = messages();
    rebind();
    return text;
  }

  // Every screen print line since the last call.
  std::vector<std::string> screenLines() {
    std::vector<std::string> lines;
    lines.swap(printed_);
    return lines;
  }

  // Sends the next tables to the list file (2) or the comma-separated
  // file (3) pt.LIS / pt.csv, or back to the screen (1).
  static void destination(int d) {
    static constexpr std::array<std::string_view, 3> kNames = {"SCREEN", "FILE", "CSVFILE"};
    int st = 0;
    if (d > 1) {
      PTFFIL(kNames[static_cast<std::size_t>(d - 1)], "", "pt", st);
      ASSERT_EQ(st, 0);
      // A file this session printed to would be continued: each naming
      // starts one of its own here.
      std::remove(d == 2 ? "pt.LIS" : "pt.csv");
    }
    int index = 0;
    PTFSEL(kNames[static_cast<std::size_t>(d - 1)], index, st);
    ASSERT_EQ(st, 0);
    RACHIC("PRINT DESTIN", d);
  }

  // The records of a print file after its destination is closed.
  static std::vector<std::string> fileLines(const std::string& path) {
    int st = 0;
    PTFCLS(1, 0, st);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static int count(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }

  // A function row of the current directory: type, description, the
  // parameters and the points (frequency, ordinate).
  static void functionRow(const std::string& name, std::string_view type, std::string_view text,
                          std::vector<float> par, const std::vector<float>& frq, const std::vector<float>& amp) {
    FixedText<16> typ(type);
    std::array<char, 216> lines{};
    lines.fill(' ');
    std::copy(text.begin(), text.end(), lines.begin());
    std::array<int, 2> scl{};
    int npar = static_cast<int>(par.size());
    int st = 0;
    MOFNCD("PUT", name, typ.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
    ASSERT_EQ(st, 0);
    if (frq.empty()) return;
    MOFUNP(name, static_cast<int>(frq.size()), frq, amp, st);
    ASSERT_EQ(st, 0);
  }

  // A response spectrum row (MORNAM code 5) with m0, m1, m2, m4, Tz and
  // epsilon.
  static void spectrum(int number, float m0, float tz, float epsilon, std::string_view text = "spectrum") {
    FixedText<8> name;
    int st = 0;
    MORNAM(kMoNameSpectrum, number, name.span(), st);
    ASSERT_EQ(st, 0);
    functionRow(std::string(name.view()), "RES-SPC-AUTO", text, {0, m0, 0.1f, 0.2f, 0.4f, 0, tz, epsilon, 0}, {}, {});
  }

  // The row of a second-order transfer function (a rigid-body motion) of
  // the current directory, without records.
  static void secondOrderRow(const std::string& name) {
    FixedText<16> typ("RIGID-MOTION");
    std::array<char, 216> lines{};
    lines.fill(' ');
    int cpx = 1, st = 0;
    float depth = 0.0f;
    RS2TCG("PUT", name, typ.span(), RkTexts{FText(lines), 72}, cpx, depth, st);
    ASSERT_EQ(st, 0);
  }

  // A first-order transfer function of the current directory.
  static void transfer(const std::string& name, std::string_view type, int complexFlag, float depth,
                       float direction, float froude, const std::vector<float>& frq, const std::vector<float>& re,
                       const std::vector<float>& im, std::string_view text = "a variable") {
    FixedText<16> typ(type);
    std::array<char, 216> lines{};
    lines.fill(' ');
    std::copy(text.begin(), text.end(), lines.begin());
    int flag = complexFlag;
    int st = 0;
    RSTRCA("PUT", name, typ.span(), RkTexts{FText(lines), 72}, flag, depth, st);
    ASSERT_EQ(st, 0);
    RSTRDP(name, direction, froude, static_cast<int>(frq.size()), frq, re, im, st);
    ASSERT_EQ(st, 0);
  }

  // Ctrl-C during a listing at the screen (screen pages of PAGELENGTH
  // lines): with an interrupt pending, PRINT stops at its first page end;
  // once the interrupt is consumed it runs again without a stop. The
  // stopped listing ends within its first page and is the beginning of the
  // whole one, which the second run prints (kept in wholeLines_). Returns
  // the statuses of the two runs.
  std::pair<int, int> stopThenWhole(const std::function<int()>& print, int pageLength) {
    int st = 0;
    int screen = 0;
    PTFSEL("SCREEN", screen, st);
    PTFSIZ(screen, pageLength, 79, st);
    EXPECT_EQ(st, 0);
    // The session's own end-of-page answer, which reads the interrupt.
    outputSinkInstall({AIMSGL, AIOUTL, [](std::string_view text) { printed_.emplace_back(text); }, AIPAGE, AIMSGB});
    ZbInterruptSet();
    const int stoppedStatus = print();
    const std::vector<std::string> stopped = screenLines();
    // The read loop turns the interrupt into the abort token of the next
    // input line.
    ZbInterruptClear();
    const int wholeStatus = print();
    const std::vector<std::string> whole = screenLines();
    rebind();
    EXPECT_FALSE(stopped.empty());
    EXPECT_LE(static_cast<int>(stopped.size()), pageLength) << joined(stopped);
    EXPECT_GT(whole.size(), stopped.size()) << joined(whole);
    EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), whole.begin()))
        << "stopped:\n" << joined(stopped) << "whole:\n" << joined(whole);
    wholeLines_ = whole;
    return {stoppedStatus, wholeStatus};
  }

  static int call(std::string action) {
    int status = -99;
    PCPRIF(FText(action.data(), action.size()), status);
    return status;
  }

  static inline std::vector<std::string> printed_;
  std::vector<std::string> wholeLines_;  // the second run of stopThenWhole
  static inline int stopAfterPages_ = -1;
};

}  // namespace liskavor
