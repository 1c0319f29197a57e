// Shared set-up of the DISPLAY worker tests: a new model with the body
// BODY1 in directory 2 (current), PostScript plot files, and the drawing
// begun as the DISPLAY command begins it, so that a worker runs as it does
// there; the curves it added are then read back from the selected graph.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/presentation/disworkers.h"
#include "app/tests/session_fixture.h"
#include "database/rasett.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "plot/plinor.h"

namespace liskavor {

class DisplayTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2, true);
    int status = 0;
    RSSETD(2, status);
    ASSERT_EQ(status, 0);
    registerPostscriptDriver();
    PnCommon& p = pncommon();
    p.plotPrefix = "dt_";
    p.plotName = "rv";
    p.softChars = 0;
    PNSDEV(90, status);
    ASSERT_EQ(status, 0);
    RACHIC("ABSCISSA AXIS", 1);
    messages();
  }
  void TearDown() override {
    PNEXIT();
    std::remove("dt_rv.PS");
    SessionTest::TearDown();
  }

  // The drawing and the graph display begun, every curve and vector gone,
  // as DISPLAY leaves them before it calls a worker.
  static void begin() {
    PNKCUR(-1);
    PNKVEC(-1);
    int st = 0;
    PNIDIS("GRAPH", kDisGraph, st);
    EXPECT_EQ(st, 0);
    PNGSET(st);
    PNBDRW(st);
    EXPECT_EQ(st, 0);
    PNBDIS("GRAPH", kDisGraph, st);
    EXPECT_EQ(st, 0);
    FixedText<20> adjust("Adjust");
    PNOGAD("PUT", adjust.span());
  }
  static void end() {
    int st = 0;
    PNEDIS(st);
    PNEDRW(st);
  }

  struct Curve {
    std::string legend;
    std::vector<float> x, y;
  };
  // The curves on the selected graph, in drawing order.
  static std::vector<Curve> curves() {
    std::vector<Curve> out;
    const PnGraph& g = pnGraph();
    for (int s = 0; s < g.slotCount; ++s) {
      const PnCurve& c = pncommon().curves.curves[static_cast<std::size_t>(g.slots[static_cast<std::size_t>(s)].curve - 1)];
      Curve k{std::string(c.legend.trimmed()), read(c.x), read(c.y)};
      out.push_back(k);
    }
    return out;
  }
  static std::vector<float> read(int id) {
    std::vector<float> v(300);
    int n = static_cast<int>(v.size());
    int st = 0;
    PNWVRD(id, 1, n, v, st);
    EXPECT_EQ(st, 0);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }

  // The point texts of the selected graph, without trailing blanks.
  static std::vector<std::string> pointTexts() {
    std::vector<std::string> out;
    const PnGraph& g = pnGraph();
    for (int i = 0; i < g.pointTextCount; ++i) out.emplace_back(g.pointTexts[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
  static std::string axisTitle(int axis) { return std::string(pnGraph().axes[static_cast<std::size_t>(axis)].title.trimmed()); }
  static std::string drawingTitle(int line) {
    FixedText<kPnLegendLength> t;
    PNOTIT("GET", line, t.span());
    return std::string(t.trimmed());
  }
};

}  // namespace liskavor
