// Shared set-up of the display tests: the command tests' model file, the
// plot library started as the program starts it, a recording driver as the
// screen and the PostScript driver for plot files, and helpers that read
// back what the last drawing put on the library's graph.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/rasett.h"
#include "environment/commands/modis.h"
#include "environment/commands/tests/command_fixture.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/tests/recording_driver.h"
#include "plot/plinor.h"

namespace liskavor {

class DisplayTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    screen.install(kPnScreenType);
    registerPostscriptDriver();
    int status = 0;
    PNINIT("LISKAVOR", "1.0", "ULVAR PROG VERS DATE", 18, status);
    ASSERT_EQ(status, 0);
    // The application's own displays come first, as at start-up.
    PNNDIS("GRAPH", "LISKAVOR GRAPH", status);
    PNNDIS("GRAPH", "PHASE", status);
    ASSERT_EQ(status, 0);
    RACHIC("DISP DEVICE", kPnScreenType);
    RACHIC("DISP DESTINA", 1);
    messages();
  }
  void TearDown() override {
    PNEXIT();
    CommandTest::TearDown();
  }

  // Begins a drawing as the DISPLAY command does; the worker is then
  // called and end() closes it.
  static void begin() {
    int status = -1;
    MODISB(status);
    ASSERT_EQ(status, 0);
  }
  static void end() {
    int st = 0;
    PNEDIS(st);
    PNEDRW(st);
  }

  struct Curve {
    std::string legend;
    int type = 0;
    int lineType = 0;
    int marker = 0;
    int fill = 0;
    int xVector = 0;
    std::vector<float> x, y;
  };
  // The curves of the library's graph, in drawing order.
  static std::vector<Curve> curves() {
    std::vector<Curve> out;
    const PnGraph& g = graph();
    for (int s = 0; s < g.slotCount; ++s) {
      const PnCurveSlot& slot = g.slots[static_cast<std::size_t>(s)];
      const PnCurve& c = pncommon().curves.curves[static_cast<std::size_t>(slot.curve - 1)];
      out.push_back({std::string(c.legend.trimmed()), slot.type, slot.lineType, slot.marker, slot.fill, c.x, read(c.x),
                     read(c.y)});
    }
    return out;
  }
  static std::vector<float> read(int id) {
    std::vector<float> v(500);
    int n = static_cast<int>(v.size());
    int st = 0;
    PNWVRD(id, 1, n, v, st);
    EXPECT_EQ(st, 0);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  // The graph part of "MOLIB GRAPH".
  static const PnGraph& graph() {
    int type = 0, index = 0, st = 0;
    PNWFDI("GRAPH", kMoGraph, type, index, st);
    EXPECT_EQ(st, 0);
    return pnDisplay(type, index).graph;
  }
  // Its point texts, without trailing blanks.
  static std::vector<std::string> pointTexts() {
    std::vector<std::string> out;
    const PnGraph& g = graph();
    for (int i = 0; i < g.pointTextCount; ++i) out.emplace_back(g.pointTexts[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  static std::string axisTitle(int axis) { return graph().axes[static_cast<std::size_t>(axis)].title.str(); }
  static std::string title(int line) { return pncommon().titles[static_cast<std::size_t>(line - 1)].str(); }

  // A function row with three text lines, parameters and values.
  static void addFunctionRow(std::string_view name, std::string_view type, std::vector<float> par,
                             std::vector<float> frq = {}, std::vector<float> amp = {},
                             std::array<std::string_view, 3> lines = {"description", "X title", "Y title"}) {
    FixedText<16> typ(type);
    std::array<char, 3 * 72> txt;
    txt.fill(' ');
    for (std::size_t i = 0; i < 3; ++i) std::copy(lines[i].begin(), lines[i].end(), txt.begin() + 72 * i);
    std::array<int, 2> scl = {1, 1};
    int npar = static_cast<int>(par.size());
    int status = 0;
    MOFNCD("PUT", name, typ.span(), RkTexts{FText(txt.data(), txt.size()), 72}, scl, npar, par, status);
    ASSERT_EQ(status, 0) << name;
    if (frq.empty()) return;
    MOFUNP(name, static_cast<int>(frq.size()), frq, amp, status);
    ASSERT_EQ(status, 0) << name;
  }

  static std::string fileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  RecordingDriver screen;
};

}  // namespace liskavor
