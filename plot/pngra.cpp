// Graph drawing: the axes prepared from the data or from fixed limits, the
// page laid out within the display's window (drawing titles, legend and
// point texts, shrinking the characters when the room is too small), the
// axes drawn through the graph layer, and every curve or pie drawn.
#include <algorithm>
#include <cmath>

#include "foundation/messag.h"
#include "graphics/graph/grfcom.h"
#include "graphics/graph/surface/m3com.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// Draws the graph of the display being drawn, so a drawing must have been begun. Curves with
// unusable data are dropped first, then each axis gets its limits, and a loop lays out the page,
// shrinking the characters until the plot fits. Only then are titles, texts, axes and curves
// drawn. The layout counts in character sizes, which come from the shared base size and the
// display's factor; PNSCHS changes both, so each pass has to measure again. The first curve
// decides the kind of the whole graph.
enum class GraphKind { Plain, Pie, Surface, Contour };

// Each reduction leaves 80% of the size, so after ten the characters have about 11% of their first
// size.
constexpr int kMaxReductions = 10;

// A graph without curves counts as plain, as does a first curve of a type not listed here.
GraphKind kindOf(const PnGraph& g) {
  if (g.slotCount == 0) return GraphKind::Plain;
  switch (g.slots[0].type) {
    case kPnPie2D: return GraphKind::Pie;
    case kPnSurface: return GraphKind::Surface;
    case kPnContour: return GraphKind::Contour;
    default: return GraphKind::Plain;
  }
}

int axisIndex(std::string_view axis) {
  const std::string_view a = ftTrimmed(axis);
  return a == "X" ? 0 : a == "Y" ? 1 : a == "Z" ? 2 : -1;
}

int textLength(std::string_view text) { return static_cast<int>(ftTrimmed(text).size()); }

// During a drawing the selected display is the one being drawn, so the selection identifies it.
PnDisplay& drawnDisplay() {
  const PnCommon& p = pncommon();
  return pnDisplay(p.selType, p.selIndex);
}

// The size set by the last absolute PNSCHS. A relative call changes neither the base nor the
// factor, so during an enlargement this still gives the normal size.
float cw() { return pncommon().charWidth * drawnDisplay().charFactor; }
float ch() { return pncommon().charHeight * drawnDisplay().charFactor; }

void write(float x, float y, std::string_view text) {
  LINE(x, y, 0);
  CHARC(text);
}

// What the layout measures: legend lines and width, point-text width and
// the drawing titles centred within the longest.
struct Measures {
  int nl = 0;
  float wl = 0, wp = 0;
  std::vector<std::string> titles;
  int ml = 0;
};

// Legends are measured for plain graphs only and point texts for everything but pies, so the other
// measures stay 0 and take no room in the layout.
Measures measure(const PnGraph& g, GraphKind kind) {
  Measures m;
  if (kind == GraphKind::Plain) {
    const int title = textLength(g.legendTitle.view());
    m.wl = static_cast<float>(title) * cw();
    for (int i = 0; i < g.slotCount; ++i) {
      const PnCurveSlot& s = g.slots[static_cast<std::size_t>(i)];
      const int n = textLength(pnCurveLegend(s.curve));
      // A dropped curve or one without a legend takes no legend line.
      if (!s.drawable || n == 0) continue;
      ++m.nl;
      // A legend line needs four character widths besides its text: 10 characters take 14 widths.
      // The legend title is counted without them.
      m.wl = std::max(m.wl, static_cast<float>(n + 4) * cw());
    }
    if (title > 0) ++m.nl;
  }
  if (kind != GraphKind::Pie) {
    for (int i = 0; i < g.pointTextCount; ++i)
      m.wp = std::max(m.wp, static_cast<float>(textLength(g.pointTexts[static_cast<std::size_t>(i)].view())) * cw());
  }
  for (const auto& t : pncommon().titles) {
    if (t.blank()) continue;
    m.titles.emplace_back(ftStripped(t.view()));
    m.ml = std::max(m.ml, static_cast<int>(m.titles.back().size()));
  }
  for (std::string& t : m.titles) {
    // Centres by leading blanks: with a longest title of 20 characters, one of 10 gets 5 blanks.
    // An odd difference is rounded down.
    const std::size_t lead = (static_cast<std::size_t>(m.ml) - t.size()) / 2;
    t = ftPadded(std::string(lead, ' ') + t, kPnLegendLength);
  }
  return m;
}

enum class Place { None, Below, Right };

// Short legends and few point texts go below the plot; 8 or more legend lines, or more than 8
// point texts, go to its right. So 7 lines with 8 texts stay below, and one more of either moves
// both.
Place legendPlace(int nl, int points) {
  if (nl == 0) return points == 0 ? Place::None : points > 8 ? Place::Right : Place::Below;
  if (nl < 8) return points > 8 ? Place::Right : Place::Below;
  return Place::Right;
}

// Writes the drawing titles, enlarged, from HEIGHT (in the character
// height before the enlargement) down.
void writeTitles(const Measures& m, float first) {
  if (m.titles.empty()) return;
  PnDisplay& d = drawnDisplay();
  // Taken before the enlargement, so the start is in normal character heights, matching the room
  // the layout left.
  float y = pncommon().window[3] - first * ch();
  // Enlarged from the current size, which the layout may have reduced.
  PNSCHS("RELATIVE", 1.25f * d.charFactor);
  const float w = cw() * 1.25f;
  const float h = ch() * 1.25f;
  for (const std::string& t : m.titles) {
    // All titles start at the same x, half the longest title to the left of 0.5, which is the
    // middle of a graph's window; their own leading blanks do the rest.
    write(0.5f - 0.5f * w * static_cast<float>(m.ml), y, t);
    y -= h;
  }
  // Puts back the normal size, which the texts and axes that follow rely on.
  PNSCHS("ABSOLUTE", d.charFactor);
}

// The log flag chooses between two parallel sets of label routines. A format other than 0, 1 or 2
// is treated as the last one.
void axisLabels(int axis, bool log, int format) {
  switch (format) {
    case 0:
      log ? AXXLAB() : AXALAB();
      return;
    case 1:
      log ? AXGLAB(1, 8, 0) : AXLAB(1, 8, 0);
      return;
    case 2:
      log ? AXGLAB(2, 8, 3) : AXLAB(2, 8, 3);
      return;
    default:
      if (axis == 1) AXANOT(1, "LAST");
      log ? AXGLAB(3, 8, 1) : AXLAB(3, 8, 1);
      if (axis == 1 && !log) AXANOT(1, "BOTH");
  }
}

// The graph routines take a value of 1.0E+30 or more in magnitude for a gap
// in a curve, and an axis that reaches it stops the graphics package: such
// values are refused here, saying so, before anything is drawn.
bool drawable(float v) { return std::fabs(v) < kGrfUndefined; }

}  // namespace

// Gives the limits and tick step of one axis, as exponents of ten for a logarithmic axis. It may
// also drop curves from the graph, so PNDGRA looks for remaining curves only after its axes are
// prepared.
void PNWAXE(std::string_view axis, std::span<float, 2> limits, float& step, int& status) {
  const int a = axisIndex(axis);
  if (a < 0) {
    MSGPUT("PNWAXE called with illegal AXIS value:");
    MSGAPT(1, axis);
    MSGUSE(2);
    status = 1;
    return;
  }
  const std::string_view letter = std::array<std::string_view, 3>{"X", "Y", "Z"}[static_cast<std::size_t>(a)];
  PnGraph& g = pnGraph();
  const PnAxisOptions& o = g.axes[static_cast<std::size_t>(a)];
  // On an axis that is not fixed, the first usable curve replaces these limits; they stay only if
  // no curve is left.
  limits[0] = o.min;
  limits[1] = o.max;
  if (!o.fixed) {
    bool first = true;
    for (int i = 0; i < g.slotCount; ++i) {
      PnCurveSlot& s = g.slots[static_cast<std::size_t>(i)];
      if (!s.drawable) continue;
      float lo = 0, hi = 0;
      int st = 0;
      PNWCRG(letter, s.curve, lo, hi, st);
      if (st == 2) {
        MSGPUT("Internal storage confusion. Cannot find ID");
        MSGAPT(1, "for");
        MSGAPT(1, letter);
        MSGAPT(1, "vector in graph number");
        MSGAPI(1, i + 1);
        MSGUSE(5);
        status = 1;
        return;
      }
      // Values this large refuse the whole graph, whereas the test for a logarithmic axis below
      // drops just the one curve.
      if (!drawable(lo) || !drawable(hi)) {
        MSGPUT("Graph number");
        MSGAPI(1, i + 1);
        if (!ftTrimmed(pnCurveLegend(s.curve)).empty()) {
          MSGAPT(1, "with legend:");
          MSGAPT(1, ftTrimmed(pnCurveLegend(s.curve)));
        }
        MSGPUT("has");
        MSGAPT(1, letter);
        MSGAPT(1, "values of 1.0E+30 or more in magnitude,");
        MSGAPT(1, "which cannot be drawn.");
        MSGPUT("No display has been performed.");
        MSGUSE(2);
        status = 1;
        return;
      }
      if (o.log && !(lo > 0.0f)) {
        MSGPUT("One or more values on the");
        MSGAPT(1, letter);
        MSGAPT(1, "axis is 0 or");
        MSGAPT(1, "negative.");
        pnWillNotBeDrawn("Graph number", i + 1, pnCurveLegend(s.curve));
        MSGUSE(2);
        // The mark stays in the slot, so axes prepared after this one, the legend and the drawing
        // loop skip the curve too.
        s.drawable = false;
        continue;
      }
      if (first) {
        limits[0] = lo;
        limits[1] = hi;
        first = false;
      } else {
        limits[0] = std::min(limits[0], lo);
        limits[1] = std::max(limits[1], hi);
      }
    }
    // A tenth of the range. PNDGRA passes the step on only for fixed axes.
    step = (limits[1] - limits[0]) * 0.1f;
  } else if (!o.log) {
    step = o.step;
    if (!(step > 0.0f)) {
      MSGPUT("The step between ticks on the");
      MSGAPT(1, letter);
      MSGAPT(1, "axis is not");
      MSGAPT(1, "positive. A default value has been used.");
      MSGUSE(2);
      // Fixed limits 0 and 50 without a usable step give a step of 5.
      step = (limits[1] - limits[0]) * 0.1f;
    }
  } else if (!(limits[0] > 0.0f) || !(limits[1] > 0.0f)) {
    MSGPUT("The fixed limits on the");
    MSGAPT(1, letter);
    MSGAPT(1, "axis are not");
    MSGAPT(1, "both positive. Please change the limits or");
    MSGAPT(1, "select a linear axis.");
    MSGUSE(2);
    status = 1;
    return;
  }
  if (o.log) {
    // Limits 1 and 1000 become 0 and 3, and the step of 1 is then one decade. The guard matters
    // when no curve has replaced the preset limits, which may be zero or negative.
    for (float& v : limits)
      if (v > 0.0f) v = std::log10(v);
    step = 1.0f;
  }
  // An axis needs some length, so a single value is spread out: 4 gives 2 to 6, 0 gives -1 to 1
  // and -4 gives -6 to -3. On a logarithmic axis this applies to the exponent, so values that are
  // all 100 run from 1 to 3.
  if (limits[1] - limits[0] == 0.0f) {
    const float v = limits[0];
    if (v > 0.0f) {
      limits[0] = 0.5f * v;
      limits[1] = 1.5f * v;
    } else if (v == 0.0f) {
      limits[0] = -1.0f;
      limits[1] = 1.0f;
    } else {
      limits[0] = 1.5f * v;
      limits[1] = 0.75f * v;
    }
    MSGPUT("The");
    MSGAPT(1, letter);
    MSGAPT(1, "values are all identical.");
    MSGPUT("Using axis limits: ");
    MSGAPR(1, limits[0], "Pretty", 5);
    MSGAPR(1, limits[1], "Pretty", 5);
    MSGUSE(1);
  }
  // Tested again after the spreading, which can carry a legal value past the bound: 0.8E+30 would
  // give an upper limit of 1.2E+30. Exponents cannot get that large, so logarithmic axes are
  // exempt.
  if (!o.log && (!drawable(limits[0]) || !drawable(limits[1]))) {
    MSGPUT("The");
    MSGAPT(1, letter);
    MSGAPT(1, "axis would run from");
    MSGAPR(1, limits[0], "Pretty", 5);
    MSGAPT(1, "to");
    MSGAPR(1, limits[1], "Pretty", 5);
    MSGPUT("An axis that reaches 1.0E+30 in magnitude cannot be drawn.");
    MSGPUT("No display has been performed.");
    MSGUSE(2);
    status = 1;
    return;
  }
  status = 0;
}

void PNDGRA(int& status) {
  if (PNWCHK("Drawing GRA", false, 1, "PNDGRA")) {
    status = 3;
    return;
  }
  status = 0;
  PnCommon& p = pncommon();
  PnDisplay& d = drawnDisplay();
  PnGraph& g = d.graph;
  PNWSCO(0, pnForeground());
  CFONT(d.font);
  // Kept so that a layout that fails after every reduction can put the size back.
  const float remembered = d.charFactor;
  const GraphKind kind = kindOf(g);

  for (int i = 0; i < g.slotCount; ++i) {
    PnCurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable || s.curve < 1 || s.curve > kPnMaxCurves) continue;
    const PnCurve& c = p.curves.curves[static_cast<std::size_t>(s.curve - 1)];
    const int nx = PNWVLN(c.x);
    if (nx == 0) {
      MSGPUT("The length of the X vector is 0");
    } else if (kind == GraphKind::Plain && nx != PNWVLN(c.y)) {
      MSGPUT("The length of the X and Y vector is not");
      MSGAPT(1, "the same");
    } else {
      // A curve in order skips the report below, which the two faults share.
      continue;
    }
    pnWillNotBeDrawn("Graph number", i + 1, c.legend.view());
    MSGUSE(2);
    s.drawable = false;
  }

  std::array<std::array<float, 2>, 3> limits{};
  std::array<float, 3> steps{};
  // A contour graph has only X and Y axes here; a pie has none and skips their preparation.
  const int axes = kind == GraphKind::Surface ? 3 : 2;
  if (kind != GraphKind::Pie) {
    for (int a = 0; a < axes; ++a) {
      int st = 0;
      PNWAXE(std::array<std::string_view, 3>{"X", "Y", "Z"}[static_cast<std::size_t>(a)],
             limits[static_cast<std::size_t>(a)], steps[static_cast<std::size_t>(a)], st);
      if (st != 0) {
        status = 1;
        return;
      }
    }
  }
  // Comes after the axes because PNWAXE can drop the last remaining curve.
  const bool anyDrawable =
      std::any_of(g.slots.begin(), g.slots.begin() + g.slotCount, [](const PnCurveSlot& s) { return s.drawable; });
  if (!anyDrawable) {
    MSGPUT("There is no graph with legal data.");
    MSGAPT(1, "No display has been performed.");
    MSGUSE(2);
    status = 1;
    return;
  }

  const auto& w = p.window;
  const float left = w[0], right = w[1], bottom = w[2], top = w[3];
  // With adjustment the margins follow the texts that are really there; without it, fixed
  // allowances are used.
  const bool adjust = g.adjust == 1;
  Measures m;
  Place place = Place::None;
  std::array<float, 4> pieArea{};
  float plotRight = 0, plotTop = 0, plotBottom = 0;
  for (int reductions = 0;; ++reductions) {
    m = measure(g, kind);
    // Two titles take 1.25 * 3.5 = 4.375 character heights, following their enlargement; without
    // titles nothing is kept free.
    const float titleDrop = m.titles.empty() ? 0.0f : 1.25f * (static_cast<float>(m.titles.size()) + 1.5f) * ch();
    bool fits = true;
    if (kind == GraphKind::Pie) {
      // Ordered left, right, bottom, top. A pie takes whatever room is left, so the loop ends here
      // without a test of fit.
      pieArea = {left + 2 * cw(), right - 2 * cw(), bottom + ch(), top - ch() - titleDrop};
      break;
    }
    place = legendPlace(m.nl, g.pointTextCount);
    const float wm = std::max(m.wl, m.wp);
    float l = left + 2 * ch();
    if (!(adjust && g.axes[1].title.blank())) l += 2 * ch();
    float r = right - 5 * cw();
    // To the right, the plot gives up the wider of legend and point texts plus margins, or a fixed
    // 26 character widths.
    if (place == Place::Right) r = adjust ? right - 5 * cw() - wm - 4 * cw() : right - 26 * cw();
    if (l < r) {
      DEFPAG(l, r, 1);
      const float t = top - 2 * ch() - titleDrop;
      float b = bottom + 2 * ch();
      if (!(adjust && g.axes[0].title.blank())) b += ch();
      // Legend and point texts stand side by side below the plot, so the longer list counts: 5
      // lines and 3 texts take 7 heights. The fixed 9 covers the longest lists that legendPlace
      // puts here.
      if (place == Place::Below)
        b += adjust ? static_cast<float>(std::max(g.pointTextCount, m.nl) + 2) * ch() : 9 * ch();
      if (b < t) {
        DEFPAG(b, t, 2);
        plotRight = r;
        plotTop = t;
        plotBottom = b;
      } else {
        fits = false;
      }
    } else {
      fits = false;
    }
    if (fits) break;
    if (reductions == kMaxReductions) {
      MSGPUT("Viewport is too small -");
      MSGAPT(1, "adjustment of character size failed.");
      MSGUSE(2);
      // Nothing has been drawn yet; the size goes back to what it was on entry.
      PNSCHS("ABSOLUTE", remembered);
      status = 1;
      return;
    }
    // The message is given once, however many reductions follow.
    if (reductions == 0) {
      MSGPUT("Viewport is too small -");
      MSGAPT(1, "adjusting character size.");
      MSGUSE(1);
    }
    // The absolute option stores the new factor in the display, so the reductions build on each
    // other: 1, 0.8, 0.64 and so on.
    PNSCHS("ABSOLUTE", d.charFactor * 0.8f);
  }

  if (kind == GraphKind::Pie) {
    writeTitles(m, 2.0f);
  } else {
    for (int a = 0; a < axes; ++a) {
      const PnAxisOptions& o = g.axes[static_cast<std::size_t>(a)];
      auto& lim = limits[static_cast<std::size_t>(a)];
      // Fixed limits are passed on with their step; the other axes hand over just the range of the
      // data, as exponents when logarithmic.
      if (o.fixed) {
        DEFAX(lim[0], lim[1], steps[static_cast<std::size_t>(a)], a + 1);
      } else if (o.log) {
        DEFAXX(lim, 2, a + 1);
      } else {
        DEFAXA(lim, 2, a + 1);
      }
    }
    if (kind == GraphKind::Surface) {
      std::array<float, 3> extent{};
      for (std::size_t a = 0; a < 3; ++a) {
        extent[a] = std::fabs(limits[a][1] - limits[a][0]);
        // The extents are divisors below, so an axis without length has to end the drawing here.
        if (extent[a] != 0.0f) continue;
        MSGPUT("Upper and lower bound on the");
        MSGAPT(1, std::array<std::string_view, 3>{"X", "Y", "Z"}[a]);
        MSGAPT(1, "axsis is the");
        MSGPUT("same point. Surface plot is therefore not");
        MSGPUT("possible");
        MSGUSE(1);
        status = 1;
        return;
      }
      // The factors even out the proportions: extents 10, 5 and 2 give 2 for Y and 2.5 for Z,
      // which makes Y as long as X and Z half as long.
      VUSCA(extent[0] / extent[1], 2);
      VUSCA(0.5f * extent[0] / extent[2], 3);
      VUAND(50.0f, 40.0f,
            1.0f / (5.0f * std::sqrt(extent[0] * extent[0] + extent[1] * extent[1] + extent[2] * extent[2])));
    }
    writeTitles(m, 3.0f);

    // Legend and point texts.
    const float xTitleRoom = adjust && g.axes[0].title.blank() ? 0.0f : ch();
    // Below the plot the texts start further down if the X axis title needs its line. The origin
    // is kept in the graph because the frame around the legend uses it again at the end.
    g.legendOrigin = place == Place::Right ? std::array<float, 2>{plotRight + 3 * cw(), plotTop - ch()}
                                           : std::array<float, 2>{left + 3 * cw(), plotBottom - 3.5f * ch() - xTitleRoom};
    if (!g.legendTitle.blank()) write(g.legendOrigin[0], g.legendOrigin[1], g.legendTitle.view());
    if (g.pointTextCount > 0) {
      float x = g.legendOrigin[0];
      float y = g.legendOrigin[1];
      // On the right the point texts stand under the legend: 5 legend lines move them down by 6.6
      // character heights.
      if (place == Place::Right && m.nl > 0) y -= static_cast<float>(m.nl + 1) * 1.1f * ch();
      // Below the plot they move to the right edge instead, placed by the widest text, which
      // leaves the left side to the legend.
      if (place == Place::Below) x = right - m.wp - 3 * cw();
      // Reaches one character width past the texts on each side, from one height above the first
      // line to half a height below the last: 4 texts end 3.5 heights below the start.
      PLOREC(x - cw(), x + m.wp + cw(), y - (static_cast<float>(g.pointTextCount) - 0.5f) * ch(), y + ch(), 1);
      for (int i = 0; i < g.pointTextCount; ++i)
        write(x, y - static_cast<float>(i) * ch(), g.pointTexts[static_cast<std::size_t>(i)].view());
    }

    PNWSCO(0, pnForeground());
    for (int a = 1; a <= axes; ++a) {
      const PnAxisOptions& o = g.axes[static_cast<std::size_t>(a - 1)];
      if (kind == GraphKind::Surface) {
        if (!pnSurfaceAxis(a)) {
          status = 1;
          return;
        }
      } else {
        PNSCHS("RELATIVE", d.charFactor);
        AXIS(1, a);
      }
      axisLabels(a, o.log, o.format);
      if (g.grid != 0 && kind != GraphKind::Surface) o.log ? AXGGRD(9, g.grid) : AXGRD(1, g.grid);
      PNSCHS("ABSOLUTE", d.charFactor);
      AXTIT(o.title.view());
    }
  }

  for (int i = 0; i < g.slotCount; ++i) {
    const PnCurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable) continue;
    int st = 0;
    if (kind == GraphKind::Pie) {
      // The area is stored with the bottom before the top, but this call takes the top first.
      PNWPIE(s.curve, pieArea[0], pieArea[1], pieArea[3], pieArea[2], st);
    } else {
      PNDCUR(s.curve, st);
    }
  }

  PNWSCO(0, pnForeground());
  // Uses the lines and width measured in the final layout pass, so the frame matches the reduced
  // characters. With 5 lines it reaches 4.5 * 1.05 = 4.725 heights below the origin.
  if (m.nl > 0) {
    const auto& o = g.legendOrigin;
    PLOREC(o[0] - cw(), o[0] + m.wl + cw(), o[1] - (static_cast<float>(m.nl) - 0.5f) * 1.05f * ch(), o[1] + ch(), 1);
  }
  status = 0;
}

}  // namespace liskavor
