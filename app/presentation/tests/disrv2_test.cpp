// DISPLAY RESPONSE-VARIABLE of second order: surfaces and contours of one
// direction pair, and lines through the frequency plane. Line values are
// checked against linear interpolation written out by hand between the
// neighbouring grid nodes, and against closed forms of a plane amplitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/presentation/tests/display_fixture.h"
#include "app/rstrc.h"

namespace liskavor {
namespace {

// Fills second-order variables with an amplitude given as a function of the two frequencies, draws
// them, and recomputes the expected values from the same function. variable() stores the grid,
// line() runs DISRV2 for curves along one frequency path, and surface() runs DISRVS for a surface
// or contour of one direction pair. Both runners open a drawing and leave it open, so that curves,
// titles and messages can be read before end() closes it. The abscissa setting is changed with
// RACHIC before the runner is called.
constexpr double kTwoPi = 6.283185307179586;
using Amplitude = std::function<float(float, float)>;

class DisplaySecondOrderTest : public DisplayWorkerTest {
 protected:
  // Second-order variable NAME with the pairs of the grid W1 x W2 (w1
  // fastest) for the directions (D1, D2) at Froude number 0; the real part
  // is AMP(w1, w2), the imaginary part 0 (or the amplitude split 3:4 when
  // SPLIT). The first COUNT pairs only, when COUNT is not negative.
  static void variable(const std::string& name, float d1, float d2, const std::vector<float>& w1,
                       const std::vector<float>& w2, const Amplitude& amp, int complexFlag = 1, int count = -1,
                       bool split = false) {
    FixedText<16> type("QTF");
    // Only the second 72-character line is filled; the axis titles start with its text, followed
    // by a suffix that depends on the abscissa.
    std::array<char, 216> lines{};
    lines.fill(' ');
    const std::string second = "Frequency (rad/s)";
    std::copy(second.begin(), second.end(), lines.begin() + 72);
    float depth = 0.0f;
    int st = 0;
    RS2TCG("PUT", name, type.span(), RkTexts{FText(lines), 72}, complexFlag, depth, st);
    ASSERT_EQ(st, 0);
    std::vector<float> f1, f2, re, im;
    // w2 is the outer loop, so the pair (w1[i], w2[j]) lands at index i + j * w1.size(). On a 3 x
    // 3 grid index 3 is (w1[0], w2[1]) and index 8 the last node of both.
    for (float b : w2)
      for (float a : w1) {
        f1.push_back(a);
        f2.push_back(b);
        const float v = amp(a, b);
        // Since 0.6 squared plus 0.8 squared is 1, the modulus is still v, but a worker that
        // ignored either part would give a wrong amplitude.
        re.push_back(split ? 0.6f * v : v);
        im.push_back(split ? 0.8f * v : 0.0f);
      }
    // A shorter count cuts pairs off the end of the list, that is, from the highest w2 first, and
    // so leaves the grid incomplete.
    const int n = count < 0 ? static_cast<int>(f1.size()) : count;
    PUT2TD(name, d1, d2, 0.0f, n, f1, f2, re, im, st);
    ASSERT_EQ(st, 0);
  }
  // Multiplies the step instead of adding it up, so rounding errors do not accumulate along the
  // grid.
  static std::vector<float> range(float first, float step, int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(first + step * static_cast<float>(i));
    return v;
  }

  // IFIX selects what is held at FIXED: 1 the first frequency, 2 the second, 3 the difference w1 -
  // w2, 4 the sum. IABSC selects the abscissa: 1 the first frequency, 2 the second, 3 the
  // difference, 4 the sum. Not every combination is accepted, as the last check of the
  // fixed-quantity test shows.
  int line(std::vector<std::string> names, std::vector<float> d1, std::vector<float> d2, int ifix, float fixed,
           int iabsc, std::vector<std::string> bodies = {}) {
    begin();
    int status = -99;
    DISRV2(bodies, names, d1, d2, ifix, fixed, iabsc, status);
    return status;
  }
  // The direction pair is fixed at 0 and 90 degrees, so a variable must have been stored for that
  // pair to be found. The low, high and step values are the contour levels; the surface tests
  // leave them at zero.
  int surface(const char* type, const char* name, float low = 0, float high = 0, float step = 0,
              const char* body = "") {
    begin();
    int status = -99;
    DISRVS(type, body, name, 0.0f, 90.0f, low, high, step, status);
    return status;
  }
};

// ---- Lines through the frequency plane ------------------------------------

TEST_F(DisplaySecondOrderTest, AFixedFirstFrequencyInterpolatesBetweenColumns) {
  const std::vector<float> w1 = range(0.2f, 0.1f, 12);
  const std::vector<float> w2 = range(0.3f, 0.15f, 8);
  // Quadratic in the first frequency, so interpolation and the exact function differ: at 0.45 the
  // linear value is 2.05 + b, the exact one 2.025 + b. The tolerance of 1e-4 tells them apart.
  const auto amp = [](float a, float b) { return a * a * 10.0f + b; };
  variable("QTF-SURGE", 0.0f, 90.0f, w1, w2, amp, 1, -1, true);
  struct Case {
    float fixed;
    std::size_t left;  // the column below FIXED; its weight is 1 - t
    float t;
  };
  // The columns run from 0.2 to 1.3. 0.45 lies halfway between columns 2 and 3, and 0.72 a fifth
  // of the way from column 5 to 6. 0.05 and 3.0 lie outside the grid and take the edge columns 0
  // and 11 unchanged.
  for (const Case& c : {Case{0.45f, 2, 0.5f}, Case{0.72f, 5, 0.2f}, Case{0.05f, 0, 0.0f}, Case{3.0f, 11, 0.0f}}) {
    SCOPED_TRACE(c.fixed);
    EXPECT_EQ(line({"QTF-SURGE"}, {0.0f}, {90.0f}, 1, c.fixed, 2), 0);
    const std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].legend, "QTF-SURGE  Dir1=0.0  Dir2=90.0");
    ASSERT_EQ(got[0].x.size(), w2.size());
    for (std::size_t b = 0; b < w2.size(); ++b) {
      // For the last column there is no right neighbour; the index is held at the end, where its
      // weight is 0 anyway.
      const std::size_t right = std::min<std::size_t>(c.left + 1, w1.size() - 1);
      const float expected = (1 - c.t) * amp(w1[c.left], w2[b]) + c.t * amp(w1[right], w2[b]);
      EXPECT_FLOAT_EQ(got[0].x[b], w2[b]);
      EXPECT_NEAR(got[0].y[b], expected, 1e-4f) << b;
    }
    EXPECT_EQ(axis(0).title.trimmed(), "Frequency (rad/s) for second direction");
    EXPECT_EQ(axis(1).title.trimmed(), "Amplitude");
    EXPECT_EQ(title(5), "Amplitude of Second order Response Variable");
    // rfind with position 0 is a test for the beginning of the title. Only the start and the
    // direction suffix are checked, so the number format between them is left open.
    EXPECT_EQ(title(6).rfind("Fixed frequency: ", 0), 0u) << title(6);
    EXPECT_NE(title(6).find(" (First direction)"), std::string::npos) << title(6);
    end();
  }
}

TEST_F(DisplaySecondOrderTest, EveryFixedQuantityAndAbscissa) {
  // A plane amplitude is exact under linear interpolation; beyond the grid
  // the edge value holds, so w2 is clamped to the stored range.
  const std::vector<float> w1 = range(0.4f, 0.1f, 6);  // 0.4 .. 0.9
  const std::vector<float> w2 = range(0.2f, 0.2f, 5);  // 0.2 .. 1.0
  const auto amp = [](float a, float b) { return 1.0f + a + 2.0f * b; };
  // The two clamps stand for the edge rule on the frequency that is derived from the other one.
  const auto clampW1 = [&](float v) { return std::clamp(v, w1.front(), w1.back()); };
  const auto clampW2 = [&](float v) { return std::clamp(v, w2.front(), w2.back()); };
  variable("QTF", 0.0f, 0.0f, w1, w2, amp);
  struct Case {
    int ifix, iabsc;
    float fixed;
    // The curve has one point per node of the frequency it runs along, and the other frequency
    // follows from the fixed quantity. This flag says which of the two grids supplies the points.
    bool overW2;                      // one point per w2, else per w1
    // The abscissa uses the unclamped partner frequency. With difference 0.3 and w1 = 0.4, w2
    // would be 0.1, so the sum is drawn at 0.5, although the amplitude is taken at the clamped w2
    // = 0.2 and is 1.8.
    std::function<float(float)> x;    // from the w1 or w2 of the point
    std::function<float(float)> y;
    const char* xSuffix;
    const char* fixedSuffix;
  };
  const float f = 0.3f;
  // The sums and differences follow from the fixed value: with w2 = w1 - f the sum is 2 * w1 - f,
  // and with w2 = 1 - w1 the difference is 2 * w1 - 1, which is -0.2 at w1 = 0.4.
  const std::vector<Case> cases = {
      {1, 2, 0.65f, true, [](float g) { return g; }, [&](float g) { return amp(0.65f, g); }, " for second direction",
       "(First direction)"},
      {2, 1, 0.5f, false, [](float k) { return k; }, [&](float k) { return amp(k, 0.5f); }, " for first direction",
       "(Second direction)"},
      {3, 1, f, false, [](float k) { return k; }, [&](float k) { return amp(k, clampW2(k - f)); },
       " for first direction", "(Difference)"},
      {3, 2, f, true, [](float g) { return g; }, [&](float g) { return amp(clampW1(f + g), g); },
       " for second direction", "(Difference)"},
      {3, 4, f, false, [&](float k) { return 2 * k - f; }, [&](float k) { return amp(k, clampW2(k - f)); },
       " for sum", "(Difference)"},
      {4, 1, 1.0f, false, [](float k) { return k; }, [&](float k) { return amp(k, clampW2(1.0f - k)); },
       " for first direction", "(Sum)"},
      {4, 2, 1.0f, true, [](float g) { return g; }, [&](float g) { return amp(clampW1(1.0f - g), g); },
       " for second direction", "(Sum)"},
      {4, 3, 1.0f, false, [](float k) { return 2 * k - 1.0f; }, [&](float k) { return amp(k, clampW2(1.0f - k)); },
       " for difference", "(Sum)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ifix) + "/" + std::to_string(c.iabsc));
    EXPECT_EQ(line({"QTF"}, {0.0f}, {0.0f}, c.ifix, c.fixed, c.iabsc), 0);
    const std::vector<Curve> got = curves();
    ASSERT_EQ(got.size(), 1u);
    const std::vector<float>& along = c.overW2 ? w2 : w1;
    ASSERT_EQ(got[0].x.size(), along.size());
    for (std::size_t i = 0; i < along.size(); ++i) {
      EXPECT_NEAR(got[0].x[i], c.x(along[i]), 1e-6f) << i;
      EXPECT_NEAR(got[0].y[i], c.y(along[i]), 1e-5f) << i;
    }
    EXPECT_EQ(axis(0).title.trimmed(), std::string("Frequency (rad/s)") + c.xSuffix);
    EXPECT_EQ(title(6).substr(title(6).size() - std::string(c.fixedSuffix).size()), c.fixedSuffix);
    end();
  }

  // A fixed first frequency cannot also be the abscissa, since the points would share one x. The
  // variable itself is stored and usable, so the refusal comes from this combination alone.
  EXPECT_EQ(line({"QTF"}, {0.0f}, {0.0f}, 1, 0.5f, 1), kDisNothingDrawn);
  EXPECT_NE(messages().find("DISRV2 called with illegal value of IFIX: 1 and/or IABSC: 1"), std::string::npos);
  end();
}

TEST_F(DisplaySecondOrderTest, PeriodsAscendWithTheirAmplitudes) {
  const std::vector<float> w1 = range(0.5f, 0.25f, 4);
  const std::vector<float> w2 = range(0.5f, 0.5f, 3);
  const auto amp = [](float a, float b) { return a + 10.0f * b; };
  variable("QTF", 0.0f, 0.0f, w1, w2, amp);
  RACHIC("ABSCISSA AXIS", 2);
  // The fixed value remains a frequency even though the axis shows periods: 1.0 is the middle node
  // of w2, so no interpolation enters. Read as a period it would mean 6.28 rad/s, beyond the grid.
  EXPECT_EQ(line({"QTF"}, {0.0f}, {0.0f}, 2, 1.0f, 1), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  const std::size_t n = w1.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Periods fall as frequencies rise, so the points come out in reverse order. Point 0 belongs
    // to 1.25 rad/s, with period 5.03 s and amplitude 11.25.
    const float k = w1[n - 1 - i];
    EXPECT_NEAR(got[0].x[i], kTwoPi / k, 1e-5);
    EXPECT_FLOAT_EQ(got[0].y[i], amp(k, 1.0f));
  }
  EXPECT_EQ(axis(0).title.trimmed(), "Wave period (seconds) for first direction");
  end();
}

TEST_F(DisplaySecondOrderTest, IncompleteGridsAndRealVariablesAreNamedAndLeftOut) {
  const std::vector<float> w1 = range(0.2f, 0.1f, 10);
  const std::vector<float> w2 = range(0.3f, 0.1f, 10);
  const auto amp = [](float a, float b) { return a + b; };
  variable("QTF", 0.0f, 0.0f, w1, w2, amp);
  // 95 of the 100 pairs: the last five first frequencies are missing at the highest second
  // frequency. The pair of directions 0 and 0 above stays complete.
  variable("QTF", 0.0f, 90.0f, w1, w2, amp, 1, 95);
  variable("REAL", 0.0f, 0.0f, w1, w2, amp, 0);
  // One usable curve is enough for status 0; the curves left out show up only in the messages.
  EXPECT_EQ(line({"QTF", "REAL", "NONE"}, {0.0f}, {0.0f, 90.0f}, 2, 0.5f, 1), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].legend, "QTF  Dir1=0.0  Dir2=0.0");
  const std::string shown = messages();
  // the message module folds the long line after "Dir2"
  EXPECT_NE(shown.find("QTF does not contain all frequency combinations  at Dir1 =0.0   and Dir2"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("=90.0. Graph display ignored."), std::string::npos) << shown;
  EXPECT_NE(shown.find("REAL does not contain complex data. Graph display ignored."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("NONE"), std::string::npos) << shown;  // read silently
  end();

  // Asking for the incomplete direction pair alone leaves no curve at all, and the status changes
  // accordingly.
  EXPECT_EQ(line({"QTF"}, {0.0f}, {90.0f}, 2, 0.5f, 1), kDisNothingDrawn);
  EXPECT_NE(messages().find("No Second order response variable is displayed"), std::string::npos);
  end();
}

TEST_F(DisplaySecondOrderTest, SevenCurvesAtMostAndBodiesInLegends) {
  const std::vector<float> w = range(0.5f, 0.5f, 3);
  const auto amp = [](float a, float b) { return a * b; };
  const std::vector<float> dirs = {0.0f, 45.0f, 90.0f};
  for (const char* name : {"QA", "QB"})
    for (float d1 : dirs)
      for (float d2 : dirs) variable(name, d1, d2, w, w, amp);
  // Two names times nine direction pairs make 18 curves. Seven are drawn, and the status is the
  // number left over, 18 - 7 = 11.
  EXPECT_EQ(line({"QA", "QB"}, dirs, dirs, 1, 0.7f, 2, {"BODY1"}), 11);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].legend, "BODY1:  QA  Dir1=0.0  Dir2=0.0");
  // The second direction varies fastest, then the first, then the name, so curve 6 is the third
  // first direction with the first second direction. The next in line, QA at 90 and 45, is the
  // first to be refused.
  EXPECT_EQ(got[6].legend, "BODY1:  QA  Dir1=90.0  Dir2=0.0");
  const std::string shown = messages();
  EXPECT_NE(shown.find("Too many curves. Display of QA        90.0  45.0 in body BODY1 ignored"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("ILLEGAL USE"), std::string::npos) << shown;
  end();
}

// ---- Surfaces and contours -------------------------------------------------

TEST_F(DisplaySecondOrderTest, AHugeSurfaceIsDrawnInThousands) {
  const std::vector<float> w1 = range(0.2f, 0.2f, 5);
  const std::vector<float> w2 = range(0.3f, 0.2f, 4);
  // The amplitudes run from 120000 to 1.8e6, so the drawn heights are 120 to 1800 and the axis
  // title carries the divisor.
  const auto amp = [](float a, float b) { return 2.0e6f * a * b; };
  variable("QTF", 0.0f, 90.0f, w1, w2, amp, 1, -1, true);
  EXPECT_EQ(surface("Surface", "QTF"), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, kPnSurface);
  ASSERT_EQ(got[0].z.size(), w1.size() * w2.size());
  // The expected height is computed from the point's own x and y, so this checks that the three
  // arrays belong together, whatever their order.
  for (std::size_t i = 0; i < got[0].z.size(); ++i)
    EXPECT_NEAR(got[0].z[i], amp(got[0].x[i], got[0].y[i]) / 1000.0f, 1e-2f) << i;
  EXPECT_EQ(axis(0).title.trimmed(), "Frequency (rad/s)");
  EXPECT_EQ(axis(1).title.trimmed(), "Frequency (rad/s)");
  EXPECT_EQ(axis(2).title.trimmed(), "Amplitude / 1000");
  EXPECT_EQ(title(5), "Amplitude of Second order Response Variable");
  EXPECT_EQ(title(6), "QTF  Dir1=0.0  Dir2=90.0");
  end();
}

TEST_F(DisplaySecondOrderTest, ASmallSurfaceInPeriodsWithABody) {
  const std::vector<float> w1 = range(0.5f, 0.5f, 3);
  const std::vector<float> w2 = range(0.5f, 0.25f, 3);
  variable("QTF", 0.0f, 90.0f, w1, w2, [](float a, float b) { return 1e-5f * a * b; });
  RACHIC("ABSCISSA AXIS", 2);
  EXPECT_EQ(surface("Surface", "QTF", 0, 0, 0, "BODY1"), 0);
  const std::vector<Curve> got = curves();
  ASSERT_EQ(got.size(), 1u);
  // the pairs keep their order; only their values become periods
  EXPECT_NEAR(got[0].x[0], kTwoPi / 0.5, 1e-5);
  // Index 8 is the last node of both grids, frequencies 1.5 and 1.0. Its height below is 1.5e-5,
  // computed from the frequencies and not from the periods.
  EXPECT_NEAR(got[0].y[8], kTwoPi / 1.0, 1e-5);
  EXPECT_NEAR(got[0].z[8], 1e-5f * 1.5f * 1.0f, 1e-9f);
  const PnAxisOptions& z = axis(2);
  // With heights of at most 1.5e-5 the axis is fixed up to 1 instead of being fitted to the data.
  EXPECT_TRUE(z.fixed);
  EXPECT_FLOAT_EQ(z.max, 1.0f);
  EXPECT_FLOAT_EQ(z.step, 0.25f);
  EXPECT_EQ(z.title.trimmed(), "Amplitude");
  EXPECT_EQ(axis(0).title.trimmed(), "Wave period (seconds)");
  EXPECT_EQ(title(6), "BODY1:  QTF  Dir1=0.0  Dir2=90.0");
  end();
}

TEST_F(DisplaySecondOrderTest, ContourLevels) {
  const std::vector<float> w1 = range(0.2f, 0.2f, 5);
  const std::vector<float> w2 = range(0.3f, 0.2f, 4);
  variable("QTF", 0.0f, 90.0f, w1, w2, [](float a, float b) { return 10.0f * (a + b); });
  // The grid amplitudes range from 5 to 19, while the levels asked for run from 2 to 12. The slot
  // must hold the requested low, high and step, not values fitted to the data.
  EXPECT_EQ(surface("Contour", "QTF", 2.0f, 12.0f, 2.0f), 0);
  ASSERT_EQ(curves().size(), 1u);
  EXPECT_EQ(curves()[0].type, kPnContour);
  const PnCurveSlot& slot = pnGraph().slots[0];
  EXPECT_FLOAT_EQ(slot.levels[0], 2.0f);
  EXPECT_FLOAT_EQ(slot.levels[1], 12.0f);
  EXPECT_FLOAT_EQ(slot.levels[2], 2.0f);
  end();

  // The low level lies above the high one, so the contour is refused even though the same variable
  // was just drawn.
  EXPECT_EQ(surface("Contour", "QTF", 5.0f, 1.0f, 1.0f), kDisNothingDrawn);
  const std::string shown = messages();
  EXPECT_NE(shown.find("Contour levels are unusable:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Min:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Step:"), std::string::npos) << shown;
  end();
}

TEST_F(DisplaySecondOrderTest, SurfacesThatCannotBeRead) {
  // Unlike DISRV2, which passes over a missing name silently, a missing variable here must leave
  // its name in the messages.
  EXPECT_EQ(surface("Surface", "NONE"), kDisNothingDrawn);
  EXPECT_NE(messages().find("NONE"), std::string::npos);  // the access routine says what is missing
  end();
  EXPECT_EQ(surface("Surface", "NONE", 0, 0, 0, "GHOST"), kDisNothingDrawn);
  EXPECT_NE(messages().find("Cannot find a body named: GHOST"), std::string::npos);
  // The failed search for a body must leave directory 2 as the current one.
  EXPECT_EQ(currentDirectory(), 2);
  end();
}

}  // namespace
}  // namespace liskavor
