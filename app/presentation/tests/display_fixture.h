// A model with two bodies and a drawing set up as the DISPLAY command sets
// it up for its workers; the curves, axes and titles of the selected graph
// are read back from the plot library.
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

class DisplayWorkerTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(start("T1", "New"), -1);
    makeBody("BODY1", 2, true);
    makeBody("BODY2", 3, true);
    int status = 0;
    RSSETD(2, status);
    ASSERT_EQ(status, 0);
    registerPostscriptDriver();
    PnCommon& p = pncommon();
    p.plotPrefix = "dw_";
    p.plotName = "graph";
    p.softChars = 0;
    PNSDEV(90, status);
    ASSERT_EQ(status, 0);
    RACHIC("ABSCISSA AXIS", 1);
    messages();
  }
  void TearDown() override {
    // a worker that breaks the plot library's rules is told so there
    EXPECT_EQ(messages().find("Programming error"), std::string::npos);
    PNEXIT();
    std::remove("dw_graph.PS");
    std::remove("dw_graph.PS.bak");
    SessionTest::TearDown();
  }

  // Everything DISPLAY does before it calls a worker.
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
    std::vector<float> x, y, z;
    int type = 0;
  };
  // The curves on the selected graph, in drawing order.
  static std::vector<Curve> curves() {
    std::vector<Curve> out;
    const PnGraph& g = pnGraph();
    for (int s = 0; s < g.slotCount; ++s) {
      const PnCurveSlot& slot = g.slots[static_cast<std::size_t>(s)];
      const PnCurve& c = pncommon().curves.curves[static_cast<std::size_t>(slot.curve - 1)];
      Curve k{std::string(c.legend.trimmed()), read(c.x), read(c.y), c.z > 0 ? read(c.z) : std::vector<float>{},
              slot.type};
      out.push_back(k);
    }
    return out;
  }
  static std::vector<float> read(int id) {
    std::vector<float> v(3000);
    int n = static_cast<int>(v.size());
    int st = 0;
    PNWVRD(id, 1, n, v, st);
    EXPECT_EQ(st, 0);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  // Axis 0 X, 1 Y, 2 Z of the selected graph.
  static const PnAxisOptions& axis(int a) { return pnGraph().axes[static_cast<std::size_t>(a)]; }
  static std::string title(int line) {
    FixedText<60> t;
    PNOTIT("GET", line, t.span());
    return std::string(t.trimmed());
  }
  static std::string legendTitle() { return std::string(pnGraph().legendTitle.trimmed()); }
};

}  // namespace liskavor
