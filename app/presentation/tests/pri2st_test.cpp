// PRINT of second-order statistics: the statistics lines and the extremes
// of a heave response of one frequency, whose closed forms were computed
// with python3/numpy (eigh of the 2 x 2 kernel and the Hermite
// transformation written out), the names of the components, the undefined
// statistics and the failures.
#include <cstdlib>

#include "app/rsdirkeep.h"
#include "app/presentation/tests/print_fixture.h"
#include "environment/motab.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

class Pri2stTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    {
      // A constant density 0.5 wherever the statistics ask.
      RsDirectoryKeeper keeper;
      keeper.enter(1);
      functionRow("SPC1", "WAV-SPC-USER", "flat", {2, 0, 8}, {0.1f, 3.0f}, {0.5f, 0.5f});
    }
    msgs();
  }

  // MOTSUM3 and MOTDIF3 with one value at w = 0.8 for direction 90, and the
  // first-order HEAVE value H there (MOTSUMJ, MOTDIFJ and no first order
  // for another motion J).
  static void heave(float sum, float dif, float h, int j = 3) {
    for (const std::string& name : {"MOTSUM" + std::to_string(j), "MOTDIF" + std::to_string(j)}) {
      secondOrderRow(name);
      int st = 0;
      const std::vector<float> f = {0.8f}, re = {name[3] == 'S' ? sum : dif}, im = {0.0f};
      PUT2TD(name, 90.0f, 90.0f, 0.0f, 1, f, f, re, im, st);
      ASSERT_EQ(st, 0);
    }
    if (j == 3) transfer("HEAVE", "RIGID-MOTION", 1, 0.0f, 90.0f, 0.0f, {0.8f}, {h}, {0.0f});
  }

  // The value after "LABEL" in the printed lines.
  static double valueAfter(const std::vector<std::string>& lines, std::string_view label) {
    for (const std::string& l : lines) {
      const std::size_t at = l.find(label);
      if (at != std::string::npos) return std::strtod(l.c_str() + at + label.size(), nullptr);
    }
    ADD_FAILURE() << "no line with " << label << " in\n" << joined(lines);
    return 0.0;
  }
};

TEST_F(Pri2stTest, StatisticsAndExtremesOfAHeaveResponse) {
  // S = 0.5, d = 1, s = 0.5, h = 2 at w = 0.8: eigenvalues 0.75 and 0.25,
  // first-order variance 2: mean 1, variance 3.25, skewness 2.1334623,
  // kurtosis 9.5680473; the derivative's variance 1.92 gives Tz = 8.1746833
  // and with the default duration 21600 s the extremes below.
  heave(0.5f, 1.0f, 2.0f);
  const std::vector<float> p = {0.01f, 0.5f, 1.0f};
  int status = 99;
  PRI2ST("All", "First Order Included", "MOTION-3", "SPC1", "NONE", 90.0f, 3, p, 0.0f, status);
  EXPECT_EQ(status, 0) << msgs();
  const std::vector<std::string> lines = screenLines();
  const std::string all = joined(lines);
  EXPECT_NE(all.find("\nSecond Order Statistics for: MOTION-3\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\nUsing: All frequencies\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n       Response variable: MOTSUM3 and MOTDIF3 and HEAVE\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n       Main direction: 90.00\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n       Wave spectrum: SPC1\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n       Wave spreading function: NONE\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n       Sea state duration: 21600 seconds\n"), std::string::npos) << all;
  EXPECT_NEAR(valueAfter(lines, "Mean value        :"), 1.0, 1e-5);
  EXPECT_NEAR(valueAfter(lines, "Standard deviation:"), 1.8027756, 1e-5);
  EXPECT_NEAR(valueAfter(lines, "Skewness          :"), 2.1334623, 1e-5);
  EXPECT_NEAR(valueAfter(lines, "Kurtosis          :"), 9.5680473, 1e-4);
  // Rows: probability, minimum, maximum; a probability of 1 has no level.
  EXPECT_EQ(count(lines, "0.010000"), 1) << all;
  for (const char* row : {"0.010000  -2.250E+01   4.053E+01", "0.500000  -1.216E+01   2.452E+01",
                          "1.000000 Calc error  Calc error"})
    EXPECT_EQ(count(lines, row), 1) << row << " in\n" << all;
}

TEST_F(Pri2stTest, SecondOrderOnlyNamesAndUndefinedStatistics) {
  struct Case {
    const char* freq;
    float sum, dif;
    const char* names;
    bool undefined;
  };
  for (const Case& c : {Case{"All", 0.5f, 1.0f, "MOTSUM3 and MOTDIF3", false},
                        Case{"Sum", 0.5f, 1.0f, "MOTSUM3", false},
                        Case{"Difference", 0.0f, 0.0f, "MOTDIF3", true}}) {
    SCOPED_TRACE(c.freq);
    heave(c.sum, c.dif, 2.0f);
    const std::vector<float> p = {0.01f};
    int status = 99;
    PRI2ST(c.freq, "Second Order Only", "mot-3", "SPC1", "NONE", 90.0f, 1, p, 0.0f, status);
    EXPECT_EQ(status, 0) << msgs();
    const std::vector<std::string> lines = screenLines();
    const std::string all = joined(lines);
    EXPECT_NE(all.find(std::string("Response variable: ") + c.names + "\n"), std::string::npos) << all;
    EXPECT_EQ(count(lines, "Standard deviation: Undefined"), c.undefined ? 1 : 0) << all;
    EXPECT_EQ(count(lines, "Skewness          : Undefined"), c.undefined ? 1 : 0);
    EXPECT_EQ(count(lines, "Kurtosis          : Undefined"), c.undefined ? 1 : 0);
    EXPECT_EQ(count(lines, "Standard deviation is undefined: Cannot calculate extreme values."), c.undefined ? 1 : 0);
    EXPECT_EQ(count(lines, "0.010000"), c.undefined ? 0 : 1) << all;
  }
}

TEST_F(Pri2stTest, CtrlCStopsAtThePageEndAndTheNextPrintIsWhole) {
  heave(0.5f, 1.0f, 2.0f);
  const std::vector<float> p = {0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f};
  const auto [stopped, whole] = stopThenWhole(
      [&p] {
        int st = 99;
        PRI2ST("All", "First Order Included", "MOTION-3", "SPC1", "NONE", 90.0f, 9, p, 0.0f, st);
        return st;
      },
      12);
  // A stop ends the print as done.
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(whole, 0);
  EXPECT_EQ(count(wholeLines_, "0.500000"), 1) << joined(wholeLines_);
}

TEST_F(Pri2stTest, FailuresAreNotCompleted) {
  struct Case {
    const char* variable;
    const char* order;
    const char* text;
  };
  heave(0.5f, 1.0f, 2.0f);
  heave(0.5f, 1.0f, 0.0f, 5);
  for (const Case& c : {Case{"FOO", "Second Order Only", "PRI2ST called with unimplemented variable: FOO"},
                        // No second-order data of the force.
                        Case{"EXC-1", "Second Order Only", "FRCSUM1"},
                        // Pitch has second-order data but no first order.
                        Case{"MOTION-5", "First Order Included", "First order transfer function PITCH not found"}}) {
    SCOPED_TRACE(c.variable);
    int status = 0;
    PRI2ST("All", c.order, c.variable, "SPC1", "NONE", 90.0f, 0, {}, 0.0f, status);
    EXPECT_EQ(status, -1);
    const std::string m = msgs();
    EXPECT_NE(m.find(c.text), std::string::npos) << m;
    EXPECT_NE(m.find("Print of Second Order Statistics not completed"), std::string::npos) << m;
    EXPECT_TRUE(screenLines().empty());
  }
}

TEST_F(Pri2stTest, ThroughTheCommand) {
  heave(0.5f, 1.0f, 2.0f);
  int xs = 0, stored = 0;
  XSPALT("Freq", "All", xs);
  XSPALT("Order", "First Order Included", xs);
  XSPTXT("Forc", "MOT-3", xs);
  XSPTXT("WavSpc", "SPC1", xs);
  XSPTXT("WavSpr", "NONE", xs);
  XSPREA("Dir", 90.0f, xs);
  const std::vector<float> p = {0.5f};
  XSPRVC("Prob", p, 1, stored, xs);
  ASSERT_EQ(call("Pri+2ST+Acc"), 0) << msgs();
  const std::vector<std::string> lines = screenLines();
  EXPECT_EQ(count(lines, "Second Order Statistics for: MOT-3"), 1) << joined(lines);
  EXPECT_EQ(count(lines, "0.500000  -1.216E+01   2.452E+01"), 1) << joined(lines);
  // A failure refuses the command.
  XSPTXT("Forc", "EXC-2", xs);
  EXPECT_EQ(call("Pri+2ST+Acc"), 1);
  EXPECT_NE(msgs().find("Print of Second Order Statistics not completed"), std::string::npos);
}

}  // namespace
}  // namespace liskavor
