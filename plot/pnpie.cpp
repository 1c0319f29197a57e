// Pie charts: every drawable Pie2D slot of a pie graph is one pie, placed
// in a grid of cells over the pie area, its segments the values of the
// curve's X vector, named by its Label vector, its legend written under it.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "graphics/graph/grfcom.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// Columns and rows of the cells for P pies.
std::array<int, 2> cells(int pies) {
  if (pies <= 1) return {1, 1};
  if (pies == 2) return {2, 1};
  if (pies <= 4) return {2, 2};
  if (pies <= 6) return {3, 2};
  if (pies <= 9) return {3, 3};
  // From ten pies on the rows stay at four and the columns grow: 10 pies give 13 / 4 = 3 columns,
  // 13 pies give 4.
  return {(pies + 3) / 4, 4};
}

// How far (in cells) the pie at place Q moves right so that an incomplete
// last row is centred.
float centring(int pies, int q) {
  // One cell is free in the last row here, so half a cell centres it: 5 pies in 3 columns leave
  // places 3 and 4 there. The cases must follow the grid in cells(); counts above 15 are not
  // shifted.
  if ((pies == 3 && q == 2) || (pies == 5 && q > 2) || (pies == 8 && q > 5) || (pies == 11 && q > 8) ||
      (pies == 15 && q > 11))
    return 0.5f;
  // Two free cells: 7 pies leave place 6 alone in a row of three.
  if ((pies == 7 && q == 6) || (pies == 10 && q > 8) || (pies == 14 && q > 11)) return 1.0f;
  if (pies == 13 && q == 12) return 1.5f;
  return 0.0f;
}

// PIESET takes its values as arrays; this wraps one integer and one real for it.
void pieset(std::string_view option, int value, float real = 0.0f) {
  const std::array<int, 1> i{value};
  const std::array<float, 1> r{real};
  PIESET(option, i, r);
}

}  // namespace

void pnPieCell(int pies, int q, float left, float right, float top, float bottom, float& xc, float& yc,
               float& radius, float& cellBottom) {
  const auto [c, r] = cells(pies);
  const float w = (right - left) / static_cast<float>(c);
  const float h = (top - bottom) / static_cast<float>(r);
  const float cellLeft = left + static_cast<float>(q % c) * w + centring(pies, q) * w;
  const float cellTop = top - static_cast<float>((q / c) % r) * h;
  // Pies take a smaller share of their cell as columns are added: 0.75 for one, 0.65 for two, 0.55
  // for three, 0.45 from four on.
  const float f = 0.75f - 0.1f * static_cast<float>(std::min(c - 1, 3));
  radius = f * std::min(w, h) / 2.0f;
  xc = cellLeft + w / 2.0f;
  // Raises the centre a little above the middle of the cell, which leaves more room below for the
  // legend.
  yc = (cellTop - h / 2.0f) + radius * 0.5f * (1.0f - f);
  cellBottom = cellTop - h;
}

// STATUS returns 0 when the pie was drawn, 1 when its data stopped it, 2 when the curve has no
// drawable pie, and 3 when the check for a GRAPH display failed.
void PNWPIE(int icur, float left, float right, float top, float bottom, int& status) {
  if (PNWCHK("Drawing GRA", false, 1, "PNWPIE")) {
    status = 3;
    return;
  }
  PnCommon& p = pncommon();
  PnDisplay& d = pnDisplay(p.selType, p.selIndex);
  PnGraph& g = d.graph;
  int pies = 0, q = 0, slot = -1;
  // The loop runs through all slots even after the match, because the cell size depends on the
  // total number of drawable pies. Q is the place of the first slot that shows ICUR.
  for (int i = 0; i < g.slotCount; ++i) {
    const PnCurveSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (!s.drawable || s.type != kPnPie2D) continue;
    if (slot < 0 && s.curve == icur) {
      slot = i;
      q = pies;
    }
    ++pies;
  }
  if (slot < 0 || icur < 1 || icur > kPnMaxCurves) {
    status = 2;
    return;
  }
  PnCurveSlot& s = g.slots[static_cast<std::size_t>(slot)];
  const PnCurve& c = p.curves.curves[static_cast<std::size_t>(icur - 1)];
  const std::string_view legend = c.legend.trimmed();
  // Set ahead, so that every early return below reports failure without setting it again.
  status = 1;
  // Besides the message, this clears the drawable flag, so later calls neither draw the slot nor
  // give it a cell. The caller still has to return.
  const auto refuse = [&](std::string_view text, std::string_view more = {}) {
    MSGPUT(text);
    if (!more.empty()) MSGAPT(1, more);
    pnWillNotBeDrawn("Pie number", slot + 1, legend);
    MSGUSE(2);
    s.drawable = false;
  };

  int n = PNWVLN(c.x);
  const bool labelled = pnFindVector(c.label) >= 0;
  int l = labelled ? PNWVLN(c.label) : 0;
  if (n == 0) {
    refuse("No pie segment sizes defined.");
    return;
  }
  if (l > 0 && l != n) {
    refuse("Number of pie segment labels does not match", "number of values");
    return;
  }
  // Too many segments only bring a warning; the label count is cut along with N so that the two
  // still match.
  if (n > kPnMaxPieSegments) {
    MSGPUT("The number of segments in a pie cannot be larger");
    MSGAPT(1, "than");
    MSGAPI(1, kPnMaxPieSegments);
    MSGPUT("Only the first");
    MSGAPI(1, kPnMaxPieSegments);
    MSGAPT(1, "segments will be drawn");
    if (!legend.empty()) {
      MSGAPT(1, "for pie:");
      MSGAPT(1, legend);
    }
    MSGUSE(1);
    n = kPnMaxPieSegments;
    if (l > 0) l = kPnMaxPieSegments;
  }
  std::vector<float> values;
  try {
    values.assign(static_cast<std::size_t>(n), 0.0f);
  } catch (const std::bad_alloc&) {
    refuse("Not enough memory.");
    return;
  }
  int got = n;
  int st = 0;
  PNWVRD(c.x, 1, got, values, st);
  if (st != 0 || got != n) {
    refuse("Cannot access pie segment values.");
    return;
  }
  // The graph layer cannot divide a pie whose sizes add up to nothing.
  float sum = 0.0f;
  for (float v : values) sum += std::fabs(v);
  // Written as a negated test so that a sum that is not a number is refused as well.
  if (!(sum >= 1.0e-6f)) {
    refuse("The pie segment sizes add up to 0.");
    return;
  }
  std::array<FixedText<kPnLegendLength>, kPnMaxPieSegments> labels{};
  // Without labels the array stays blank, but L is set to N so that the loops over names cover
  // every segment.
  if (l == 0) {
    l = n;
  } else {
    std::array<FText, kPnMaxPieSegments> texts{};
    // Each text refers to the storage in labels, so the read below fills that array directly.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = labels[i].span();
    int read = l;
    PNWLRD(c.label, 1, read, std::span<FText>(texts.data(), static_cast<std::size_t>(l)), st);
    if (st == 2) return;
  }

  const float cw = p.charWidth * d.charFactor;
  const float ch = p.charHeight * d.charFactor;
  CSIZES(cw, ch);
  CFONT(d.font);
  float xc = 0, yc = 0, radius = 0, cellBottom = 0;
  pnPieCell(pies, q, left, right, top, bottom, xc, yc, radius, cellBottom);
  DEFPIE(xc, yc, radius);
  PIEDEF(values, n);

  // The slot's own fill wins; by default pies are solid when colour is in use and hollow
  // otherwise.
  const int fill = s.fill != kPnDefault ? s.fill : p.colourInUse ? kPnFillSolid : kPnFillHollow;
  int exploded = 0;
  if (!g.pieExplode.blank()) {
    std::vector<std::string_view> names;
    for (int i = 0; i < l; ++i) names.push_back(labels[static_cast<std::size_t>(i)].trimmed());
    // The match is a position from 1, like the segment numbers in the loop below; no match becomes
    // 0, which equals no segment.
    exploded = std::max(0, LXKWMT(ftStripped(g.pieExplode.view()), names, l));
  }
  // Shrinks with the rows: 0.04 for a single row, 0.01 for four.
  const float distance = 0.04f / static_cast<float>(cells(pies)[1]);

  if (!legend.empty()) {
    // Starts half the text width left of the centre, three character heights below the pie but
    // never under the cell bottom.
    LINE(xc - 0.5f * cw * static_cast<float>(legend.size()), std::max(yc - radius - 3 * ch, cellBottom), 0);
    CHARC(legend);
  }

  // Comes before the other settings, which are then put on top of the defaults.
  pieset("DEFAULT", 0);
  if (g.pieLabels && g.pieValues) {
    pieset("DATA", 0);
    pieset("PERCENT", 1);
  } else {
    pieset("PERCENT", 0);
    pieset("DATA", 0);
  }
  pieset("INSIDE", g.pieInside);
  pieset("ROTATE", g.pieRotate);
  for (std::string_view key : {"OUTLINE", "FRAMECOL", "TEXTCOL"}) pieset(key, pnForeground());

  float angle = 30.0f;
  int hatched = 0;
  for (int i = 1; i <= n; ++i) {
    PNWSCO(-i, kPnDefault);
    const std::string text =
        ftPadded(g.pieLabels ? labels[static_cast<std::size_t>(i - 1)].view() : std::string_view{}, kPnLegendLength);
    if (i == exploded) {
      pieset("EXPLODE", 1, distance);
    } else {
      // Switched off for each other segment, so that the setting does not carry over from the
      // exploded one.
      pieset("EXPLODE", 0);
    }
    if (fill == kPnFillHollow) {
      HACSEG(i, text, -1.0f);
    } else if (fill == kPnFillHatched) {
      // Neighbouring hatched segments differ twice: the pattern argument alternates 1, 0, 1 and
      // the angle goes 30, 45, 60.
      ++hatched;
      HACREP(1, 0.0f, hatched % 2 == 1 ? 1 : 0, 0.0f);
      HACSEG(i, text, angle);
      angle += 15.0f;
    } else {
      FILSEG(i, text, 1);
    }
  }
  status = 0;
}

}  // namespace liskavor
