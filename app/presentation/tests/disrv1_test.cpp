// DISPLAY RESPONSE-VARIABLE of first order, inside a drawing set up as
// the DISPLAY command sets it up. The drawn
// values are compared with hypot/atan2 of the stored parts and with the
// closed forms of the abscissa conversions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/presentation/tests/display_fixture.h"
#include "app/rstrc.h"

namespace liskavor {
namespace {

// Stores small first-order transfer functions through RSTRCA and RSTRDP, lets DISRV1 draw them,
// and compares what lands in the graph state: curves, axis options, title lines and messages. A
// test picks its kind of display with RACHIC before it calls display(), which opens the drawing
// and runs the worker. The results are read while the drawing is open, and end() closes it before
// the next display(). The shared vectors below are parallel: entry i of each belongs to the same
// frequency.
constexpr double kTwoPi = 6.283185307179586;
const std::vector<float> kFrq = {0.25f, 0.5f, 1.0f, 1.5f};
// With kIm this gives moduli 1, 2, 5 and 0 and phases 0, 90, 126.87 and 0 degrees: one purely
// real, one purely imaginary, one second-quadrant and one zero response.
const std::vector<float> kRe = {1.0f, 0.0f, -3.0f, 0.0f};
const std::vector<float> kIm = {0.0f, 2.0f, 4.0f, 0.0f};

class DisplayRv1Test : public DisplayWorkerTest {
 protected:
  void SetUp() override {
    DisplayWorkerTest::SetUp();
    // With both settings at 1 a test that changes nothing gets amplitudes in stored units. Tests
    // for phase, parts or degrees override them before display().
    RACHIC("ORDINATE VALUES", 1);
    RACHIC("ORDINATE UNITS", 1);
  }

  // Stores one variable for one direction and Froude number. The count is taken from kFrq, so re
  // and im must hold four values. A failing ASSERT leaves only this helper; the calling test runs
  // on.
  static void transfer(const std::string& name, float direction, float froude, const std::vector<float>& re,
                       const std::vector<float>& im, std::string_view type = "MOTION") {
    FixedText<16> typ(type);
    // Three text lines of 72 characters, padded with blanks: the first starts at offset 0, the
    // second at 72, and the third stays blank. The second one returns as the abscissa title.
    std::array<char, 216> lines{};
    lines.fill(' ');
    const std::string_view first = "a variable";
    const std::string_view second = "Angular frequency (rad/s)";
    std::copy(first.begin(), first.end(), lines.begin());
    std::copy(second.begin(), second.end(), lines.begin() + 72);
    int flag = 1;
    float depth = 0.0f;
    int st = 0;
    RSTRCA("PUT", name, typ.span(), RkTexts{FText(lines), 72}, flag, depth, st);
    ASSERT_EQ(st, 0);
    RSTRDP(name, direction, froude, static_cast<int>(kFrq.size()), kFrq, re, im, st);
    ASSERT_EQ(st, 0);
  }

  // Runs the worker in a drawing set up as DISPLAY sets it up and returns
  // its status with the drawing still open (end() closes it).
  static int display(std::vector<std::string> names, std::vector<float> directions, std::vector<float> froudes = {},
                     std::vector<std::string> bodies = {}) {
    begin();
    // Any value but 0 will do here, so that a worker which never sets the status cannot pass for a
    // success.
    int status = -99;
    DISRV1(bodies, names, directions, froudes, status);
    return status;
  }
};

TEST_F(DisplayRv1Test, AmplitudeCurvesPerDirectionAreTheModuliOfTheStoredParts) {
  transfer("HEAVE", 0.0f, 0.0f, kRe, kIm);
  // A flat curve of 2 for the second direction, so curves drawn in swapped order would fail.
  transfer("HEAVE", 90.0f, 0.0f, {2, 2, 2, 2}, {0, 0, 0, 0});
  EXPECT_EQ(display({"HEAVE"}, {0.0f, 90.0f}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "HEAVE  Dir=0.0");
  EXPECT_EQ(got[1].legend, "HEAVE  Dir=90.0");
  ASSERT_EQ(got[0].y.size(), kFrq.size());
  for (std::size_t i = 0; i < kFrq.size(); ++i) {
    EXPECT_FLOAT_EQ(got[0].x[i], kFrq[i]);
    EXPECT_FLOAT_EQ(got[0].y[i], static_cast<float>(std::hypot(double(kRe[i]), double(kIm[i])))) << i;
    EXPECT_FLOAT_EQ(got[1].y[i], 2.0f);
  }
  EXPECT_EQ(pnGraph().axes[0].title.trimmed(), "Angular frequency (rad/s)");
  EXPECT_EQ(pnGraph().axes[1].title.trimmed(), "Amplitude");
  FixedText<60> t5;
  PNOTIT("GET", 5, t5.span());
  EXPECT_EQ(t5.trimmed(), "Amplitude of Response Variable");
  end();
}

TEST_F(DisplayRv1Test, OnlyTheRotationsThemselvesAreShownInDegrees) {
  transfer("ROLL", 0.0f, 0.0f, kRe, kIm);
  // Same data under both names, so a difference between the two curves can only come from the
  // name.
  transfer("ROLL-X", 0.0f, 0.0f, kRe, kIm);
  RACHIC("ORDINATE UNITS", 2);
  ASSERT_EQ(display({"ROLL", "ROLL-X"}, {0.0f}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  for (std::size_t i = 0; i < kFrq.size(); ++i) {
    const double amp = std::hypot(double(kRe[i]), double(kIm[i]));
    // kTwoPi / 2 is pi. The third point has modulus 5, shown as 286.48 for ROLL but as 5 for
    // ROLL-X. The 1 + amp keeps the tolerance above zero where the response is 0.
    EXPECT_NEAR(got[0].y[i], amp * 180.0 / (kTwoPi / 2), 1e-4 * (1 + amp)) << i;
    EXPECT_FLOAT_EQ(got[1].y[i], static_cast<float>(amp)) << i;
  }
  end();
}

TEST_F(DisplayRv1Test, AbscissaConversionsIncreaseAndCarryTheirValues) {
  transfer("HEAVE", 0.0f, 0.0f, kRe, kIm);
  struct Case {
    int axis;
    const char* title;
  };
  for (const Case& c : {Case{2, "Wave period (seconds)"}, Case{5, "Frequency (Hz)"}}) {
    RACHIC("ABSCISSA AXIS", c.axis);
    EXPECT_EQ(display({"HEAVE"}, {0.0f}), 0) << c.axis;
    const std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 1u);
    const std::size_t n = kFrq.size();
    for (std::size_t i = 0; i < n; ++i) {
      // the period reverses the order, so point i belongs to frequency n-1-i
      const std::size_t k = c.axis == 2 ? n - 1 - i : i;
      // Frequency 0.25 becomes a period of 25.13 s and 1.5 one of 4.19 s, so point 0 of the period
      // curve is the last stored frequency, with modulus 0. In Hz the order stays and 0.25 becomes
      // 0.0398.
      const double x = c.axis == 2 ? kTwoPi / kFrq[k] : kFrq[k] / kTwoPi;
      EXPECT_NEAR(got[0].x[i], x, 1e-5 * x) << c.axis << " " << i;
      EXPECT_FLOAT_EQ(got[0].y[i], static_cast<float>(std::hypot(double(kRe[k]), double(kIm[k]))));
    }
    EXPECT_EQ(pnGraph().axes[0].title.trimmed(), c.title);
    end();
  }
}

TEST_F(DisplayRv1Test, RealImaginaryPartsAndTheZeroResponseFallback) {
  transfer("BIG", 0.0f, 0.0f, {3.0e5f, 0, 0, 0}, {4.0e5f, 0, 0, 0});
  transfer("ZERO", 0.0f, 0.0f, {0, 0, 0, 0}, {0, 0, 0, 0});
  RACHIC("ORDINATE VALUES", 3);
  // a big response first, so that a stale amplitude could not hide the zero
  ASSERT_EQ(display({"BIG"}, {0.0f}), 0);
  std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].legend, "Real part");
  EXPECT_EQ(got[1].legend, "Imaginary part");
  EXPECT_FLOAT_EQ(got[0].y[0], 3.0e5f);
  EXPECT_FLOAT_EQ(got[1].y[0], 4.0e5f);
  EXPECT_FALSE(pnGraph().axes[1].fixed);
  end();

  ASSERT_EQ(display({"ZERO"}, {0.0f}), 0);
  const PnAxisOptions& y = pnGraph().axes[1];
  // A response of zeros gets a fixed ordinate from 0 to 1, while BIG above left the axis unfixed.
  EXPECT_TRUE(y.fixed);
  EXPECT_FLOAT_EQ(y.min, 0.0f);
  EXPECT_FLOAT_EQ(y.max, 1.0f);
  EXPECT_FLOAT_EQ(y.step, 0.25f);
  EXPECT_EQ(y.title.trimmed(), "Real / Imaginary part");
  end();
}

TEST_F(DisplayRv1Test, PhaseGraphAboveTheAmplitudeGraph) {
  transfer("HEAVE", 45.0f, 0.0f, kRe, kIm);
  RACHIC("ORDINATE VALUES", 2);
  // MISSING has nothing stored and is passed over: the status is still 0, and the title names
  // HEAVE alone.
  ASSERT_EQ(display({"MISSING", "HEAVE"}, {45.0f}), 0);
  // the worker leaves the phase display selected
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  for (std::size_t i = 0; i < kFrq.size(); ++i) {
    const double amp = std::hypot(double(kRe[i]), double(kIm[i]));
    // atan2 keeps the quadrant: (-3, 4) gives 126.87 degrees, where a plain arctangent of the
    // quotient would give -53.13. A zero response is drawn with phase 0.
    const double phase = amp > 0 ? std::atan2(double(kIm[i]), double(kRe[i])) * 180.0 / (kTwoPi / 2) : 0.0;
    EXPECT_NEAR(got[0].y[i], phase, 1e-4) << i;
  }
  EXPECT_EQ(pnGraph().axes[1].title.trimmed(), "Phase");
  FixedText<60> t5;
  PNOTIT("GET", 5, t5.span());
  EXPECT_EQ(t5.trimmed(), "Phase and Amplitude of Response Variable: HEAVE");
  end();
}

TEST_F(DisplayRv1Test, NothingToDrawIsReportedAndRefused) {
  // The drawing is opened before the worker refuses, so end() is still due afterwards.
  EXPECT_EQ(display({"NOSUCH"}, {0.0f}), kDisNothingDrawn);
  EXPECT_NE(messages().find("No Response variable is displayed"), std::string::npos);
  end();
}

TEST_F(DisplayRv1Test, BodiesNameTheirCurvesAndAnUnknownBodyIsSkipped) {
  transfer("HEAVE", 45.0f, 0.1f, kRe, kIm);
  // GHOST comes first, so the worker has to carry on to BODY1 after failing to find it. Asking for
  // a Froude number adds the Fro part to the legend.
  EXPECT_EQ(display({"HEAVE"}, {45.0f}, {0.1f}, {"GHOST", "BODY1"}), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].legend, "BODY1:  HEAVE  Dir=45.0  Fro=0.10");
  const std::string msgs = messages();
  EXPECT_NE(msgs.find("Cannot find a body named:"), std::string::npos);
  EXPECT_NE(msgs.find("GHOST"), std::string::npos);
  int d = 0;
  RSGETD(d);
  EXPECT_EQ(d, 2);
  end();
}

}  // namespace
}  // namespace liskavor
