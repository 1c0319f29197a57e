// The display workers of the environment library and the start of their
// drawing.
#include "environment/commands/modis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "database/rasett.h"
#include "database/rkfld.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/commands/mocmd.h"
#include "environment/modisp.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

namespace {

// A note goes with a single curve that is left out while the rest of the display goes on; a
// warning goes with a display that cannot be shown.
constexpr int kSevNote = 1;
constexpr int kSevWarning = 2;
constexpr int kTextLength = 72;
constexpr int kSpectrumParameters = 9;
constexpr std::size_t kPointText = 20;
// Used both ways: user-defined spreading points are multiplied by it for the degree axis, and the
// cosine directions are divided by it before MOCOSP.
constexpr float kDegreesPerRadian = 57.295776f;
// A cosine-power function: two end points and at most 359 inner ones.
constexpr int kSpreadingPoints = 361;

using PointTexts = std::vector<FixedText<kPointText>>;

// ---- Plot pieces --------------------------------------------------------------

// The first line of the message buffer, cut to LENGTH characters.
std::string popLine(std::size_t length) {
  // The blank fill lets ftTrimmed drop what MSGPOP leaves unwritten. A negative n gives an empty
  // string instead of a line.
  std::string line(length, ' ');
  int n = 0;
  MSGPOP(FText(line.data(), line.size()), n);
  return n < 0 ? std::string() : std::string(ftTrimmed(line));
}

// A curve of N points with LEGEND on the selected graph, added as CTYPE.
// Its id and the X vector's, or 0 when a vector or the curve could not be
// made (what was made is removed again).
int addCurve(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
             std::string_view ctype, int* xVector = nullptr) {
  // The ids start below 1, so the clean-up can tell what was really made. Nothing exists yet when
  // the first vector fails, which is why that case returns at once.
  int ix = -1;
  int iy = -1;
  int st = 0;
  PNSVEC(ix, n, x, st);
  if (st != 0) return 0;
  PNSVEC(iy, n, y, st);
  int icur = 0;
  if (st == 0) PNNCUR(ix, iy, -1, -1, legend, icur, st);
  if (st == 0) PNOCUR("ADD", icur, ctype, st);
  if (st != 0) {
    // The curve goes before the vectors it was built on. The X vector is removed without a test,
    // as this point is reached only once it exists.
    if (icur > 0) PNKCUR(icur);
    if (iy > 0) PNKVEC(iy);
    PNKVEC(ix);
    return 0;
  }
  // Written only on success; MODISF uses it to hang its histogram on the same X vector as the
  // curve.
  if (xVector != nullptr) *xVector = ix;
  return icur;
}

void axisTitle(std::string_view axis, std::string_view title) {
  FixedText<kPnLegendLength> text(title);
  PNOATI("PUT", axis, text.span());
}

void drawingTitle(int line, std::string_view title) {
  FixedText<kPnLegendLength> text(title);
  PNOTIT("PUT", line, text.span());
}

void logarithmic(std::string_view axis) {
  FixedText<8> spacing("LOG");
  PNOASP("PUT", axis, spacing.span());
}

// False when the plot library refuses the drawing. The callers then report kMoNothingDrawn,
// whatever number of skipped curves they had counted.
bool drawGraph() {
  int st = 0;
  PNDGRA(st);
  return st == 0;
}

// A point text: NAME from column 1 and VALUE ("Pretty", 5 digits) right-
// justified in the columns FROM to 20.
FixedText<kPointText> pointText(std::string_view name, float value, std::size_t from) {
  // The value field overwrites the name from column FROM on, so the name must fit in FROM - 1
  // columns. With FROM 9 the value has 20 + 1 - 9 = 12 columns, 9 to 20; with FROM 8 it has 13.
  FixedText<kPointText> text(name);
  const std::size_t width = kPointText + 1 - from;
  int n = 0;
  LXRTXT(value, "Right", "Pretty", 5, text.span().subspan(from - 1, width), static_cast<int>(width), n);
  return text;
}

// The spans point into the elements of texts, so the loop must take them by reference: spans of
// loop copies would dangle before PNOPTX reads them.
void putPointTexts(PointTexts& texts) {
  std::vector<FText> spans;
  for (auto& t : texts) spans.push_back(t.span());
  PNOPTX("PUT", static_cast<int>(spans.size()), spans);
}

// Two parameters of two curves are the same within a relative 1e-6 (an
// absolute 1e-6 where either is at most 1e-9).
bool sameParameter(float a, float b) {
  // Near zero a ratio says nothing: 0 / 0 is NaN and would make two zero parameters differ. With
  // the absolute test 0 and 0 are the same, while 8.0 and 8.1 reach the ratio 0.988 below and
  // differ.
  if (std::fabs(a) <= 1e-9f || std::fabs(b) <= 1e-9f) return std::fabs(a - b) <= 1e-6f;
  return std::fabs(a / b - 1.0f) <= 1e-6f;
}

// ---- Function rows ----------------------------------------------------------

struct FunctionRow {
  FixedText<16> type;
  std::array<char, 3 * kTextLength> text{};
  std::array<float, kSpectrumParameters> par{};
  int npar = 0;
  // K counts from 1, so line(2) starts at character 72. The result is a view into this row and
  // changes when the row is read again.
  std::string_view line(int k) const {
    return ftTrimmed(std::string_view(text.data() + static_cast<std::size_t>(k - 1) * kTextLength, kTextLength));
  }
};

// The control data of NAME with at most CAPACITY parameters; false when
// there is no such row.
bool readControl(std::string_view name, int capacity, FunctionRow& row) {
  // Callers reuse one row for several functions, so texts and parameters of the previous one are
  // cleared first. Parameters the new function lacks then read as zero.
  row.text.fill(' ');
  row.par.fill(0.0f);
  std::array<int, 2> scl{};
  // npar goes in as the room available and comes back as the count. It is clamped on both sides of
  // the call, so the span handed over fits par and later loops over npar stay inside it.
  row.npar = std::clamp(capacity, 0, kSpectrumParameters);
  int st = 0;
  MOFNCD("GET", name, row.type.span(), RkTexts{FText(row.text), kTextLength}, scl, row.npar,
         std::span<float>(row.par).first(static_cast<std::size_t>(row.npar)), st);
  row.npar = std::clamp(row.npar, 0, kSpectrumParameters);
  return st == 0;
}

// ---- Spectra -----------------------------------------------------------------

struct SpectrumNames {
  // Types with fewer than seven names leave the remaining entries empty, and parameterName returns
  // those as blank.
  std::string_view type;
  std::array<std::string_view, 7> names;
};
// The names follow the places the parameters have after MODISW has moved them, not the places in
// which they are stored. Name 1 belongs to par[1]; par[0] has no name.
constexpr std::array<SpectrumNames, 4> kSpectrumNames{{
    {"WAV-SPC-GAMMA", {"Hs", "Tz", "Omega-P", "l", "n"}},
    {"WAV-SPC-TH", {"Hs", "Omega-P"}},
    {"WAV-SPC-OCHIHUBB", {"Hs swell", "Tp swell", "Sh swell", "Hs wind", "Tp wind", "Sh wind"}},
    {"WAV-SPC-ISSC", {"Hs", "T1", "Omega-P"}},
}};
constexpr std::array<std::string_view, 7> kOtherSpectrumNames = {"Hs",    "Tz",      "Omega-P", "Alpha",
                                                                 "Gamma", "Sigma-A", "Sigma-B"};

// Name K (from 1) of a parameter of a spectrum of TYPE; blank beyond the
// names the type has.
std::string_view parameterName(std::string_view type, int k) {
  // The general names serve each type that is not in the table. For WAV-SPC-TH, K = 2 gives
  // "Omega-P" and K = 3 an empty name; K = 0 or 8 falls outside the list and is blank too.
  std::span<const std::string_view> names = kOtherSpectrumNames;
  for (const SpectrumNames& s : kSpectrumNames)
    if (s.type == type) names = s.names;
  if (k < 1 || k > static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(k - 1)];
}

// The spectrum of NAME as a curve on the chosen abscissa: 0 drawn, 1
// reported and left out.
int spectrumCurve(std::string_view kind, std::string_view name, int axis) {
  // Both failures, a missing function and one without values, are reported here, so the caller
  // only has to count the 1 and go on with the next name.
  std::array<float, kMoFunctionValues> frq{};
  std::array<float, kMoFunctionValues> amp{};
  int n = 0;
  int st = 0;
  MOFUNG(name, n, frq, amp, st);
  const FixedText<8> shown(name);
  if (st != 0 || n <= 0) {
    MSGPUT(std::string(kind) + (st != 0 ? " $$$$$$$$ does not exist." : " $$$$$$$$ has not been calculated."));
    MSGPTS(shown.view());
    MSGUSE(kSevNote);
    return 1;
  }
  n = std::min(n, kMoFunctionValues);
  // The conversion reverses the abscissa; the index carries the ordinates
  // along.
  std::array<int, kMoFunctionValues> index{};
  std::iota(index.begin(), index.end(), 0);
  MOABSA(axis, 0.0f, n, frq, index);
  std::array<float, kMoFunctionValues> y{};
  // frq has already been rearranged by MOABSA but amp has not. If index comes back as 2, 1, 0 for
  // three points, y becomes amp[2], amp[1], amp[0] and each ordinate stays with its abscissa.
  for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = amp[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
  if (addCurve(n, frq, y, shown.trimmed(), "Points") == 0) {
    MSGPUT("Too many curves. Display of $$$$$$$$ ignored.");
    MSGPTS(shown.view());
    MSGUSE(kSevNote);
    return 1;
  }
  return 0;
}

// What the drawn wave spectra have in common.
struct CommonParameters {
  // value holds the parameters of the first spectrum, and same tells which of them every later one
  // has matched so far. Only the first kept entries can be compared.
  int drawn = 0;
  int kept = 0;
  std::array<float, kSpectrumParameters> value{};
  std::array<bool, kSpectrumParameters> same{};
  bool firstGamma = false;

  // Each later spectrum is compared with the first, not with its predecessor, and a flag once
  // false stays false. Values 8, 9, 8 in one place therefore count as different. kept shrinks to
  // the shortest parameter list met.
  void add(const FunctionRow& row, int taken) {
    const bool gamma = row.type.trimmed() == "WAV-SPC-GAMMA";
    if (++drawn == 1) {
      kept = taken;
      value = row.par;
      same.fill(true);
      firstGamma = gamma;
      return;
    }
    kept = std::min(kept, taken);
    for (int k = 0; k < kept; ++k)
      if (!sameParameter(value[static_cast<std::size_t>(k)], row.par[static_cast<std::size_t>(k)]))
        same[static_cast<std::size_t>(k)] = false;
    // The gamma type has l and n in places 4 and 5, where other types keep other quantities. Equal
    // numbers there would not mean equal parameters, so both are dropped.
    if (firstGamma && !gamma) same[4] = same[5] = false;
  }
};

}  // namespace

// Readies the graph for a display worker: makes the displays if needed, empties them, then opens a
// drawing with the graph display in it. Status stays 1 until the last step; on success the drawing
// is left open for the curves to be added.
void MODISB(int& status) {
  status = 1;
  // The two displays are made once; one that could not be made is tried
  // again on the next call.
  for (std::string_view display : {kMoGraph, kMoPhase}) {
    int type = 0;
    int index = 0;
    int st = 0;
    PNWFDI("GRAPH", display, type, index, st);
    // A zero status means that the display is already there, so it is not made a second time.
    if (st == 0) continue;
    PNNDIS("GRAPH", display, st);
    if (st != 0) return;
  }
  int st = 0;
  for (std::string_view display : {kMoGraph, kMoPhase}) {
    // Curves are removed before vectors, since a curve refers to the vectors it was made from.
    PNKCUR(-1);
    PNKVEC(-1);
    PNIDIS("GRAPH", display, st);
  }
  PNGSET(st);
  if (st != 0) return;
  PNBDRW(st);
  if (st != 0) return;
  PNBDIS("GRAPH", kMoGraph, st);
  if (st != 0) {
    // The drawing was begun just above and must be ended again here, because the caller sees
    // status 1 and has no open drawing to work with.
    PNEDRW(st);
    return;
  }
  FixedText<20> adjust("Adjust");
  PNOGAD("PUT", adjust.span());
  status = 0;
}

// Finds the type of a named object in any table that has a NAM and a TYP field. The type is
// blanked first, so it is blank whenever the table or the object is not found, and status tells
// the two cases apart.
void MOOTYP(std::string_view cls, std::string_view name, FText type, int& status) {
  ftBlank(type);
  status = kMoTypeFound;
  // Trailing blanks must go before the field name is joined on: "FUN " would otherwise give "FUN
  // .NAM" instead of "FUN.NAM".
  const std::string table(ftTrimmed(cls));
  int idtab = 0;
  int nam = 0;
  int typ = 0;
  int kind = 0;
  int st = 0;
  RKIDFN(table + ".NAM", idtab, nam, kind, st);
  if (st == 0) RKIDFN(table + ".TYP", idtab, typ, kind, st);
  if (st != 0) {
    status = kMoTypeUnknownTable;
    return;
  }
  int position = 0;
  int iarec = JNOADR;
  RKKEYC(idtab, nam, name, position, iarec);
  if (iarec == JNOADR) {
    status = kMoTypeAbsent;
    return;
  }
  int nchr = static_cast<int>(type.size());
  RKCV1(JGET, idtab, iarec, typ, type, nchr);
}

// Draws the named wave spectra in one graph and lists the parameters they share. Status is the
// number of spectra left out, or kMoNothingDrawn when there is no picture.
void MODISW(int count, std::span<const std::string> names, int& status) {
  status = 0;
  int axis = kAbscissaFrequency;
  RAGEIC("ABSCISSA AXIS", axis);
  CommonParameters common;
  FunctionRow last;
  const int n = std::clamp(count, 0, static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    if (spectrumCurve("Wave spectrum", name, axis) != 0) {
      ++status;
      continue;
    }
    readControl(name, kSpectrumParameters, last);
    // Two forms keep their parameters apart from where the others have
    // them: bring them to the common places before comparing.
    int taken = last.npar;
    const std::string_view type = last.type.trimmed();
    if (type == "WAV-SPC-TH") {
      // The fourth value moves to place 2, so places 0 to 2 are in use and "Omega-P" labels the
      // right one.
      last.par[2] = last.par[3];
      taken = 3;
    } else if (type == "WAV-SPC-OCHIHUBB") {
      // Places 3 to 8 move down to 1 to 6. The loop must run upward: going down, place 6 would be
      // overwritten before it is copied to place 4.
      for (int k = 1; k <= 6; ++k) last.par[static_cast<std::size_t>(k)] = last.par[static_cast<std::size_t>(k + 2)];
      taken = 7;
    }
    common.add(last, taken);
  }
  if (common.drawn == 0) {
    MSGPUT("No wave spectrum is displayed");
    MSGUSE(kSevWarning);
    status = kMoNothingDrawn;
    return;
  }
  PointTexts texts;
  texts.emplace_back(common.drawn == 1 ? "Parameter values" : "Identical parameters");
  // Place 0 is skipped because it has no name. The heading counts towards kPnMaxPointTexts. The
  // names come from the last spectrum drawn and the values from the first.
  for (int k = 1; k < common.kept && static_cast<int>(texts.size()) < kPnMaxPointTexts; ++k) {
    if (!common.same[static_cast<std::size_t>(k)]) continue;
    const std::string_view label = parameterName(last.type.trimmed(), k);
    texts.push_back(pointText(label.substr(0, std::min<std::size_t>(label.size(), 8)),
                              common.value[static_cast<std::size_t>(k)], 9));
  }
  // With only the heading in the list no parameter is shared, and no texts are put on the graph.
  if (texts.size() > 1) putPointTexts(texts);
  // Period and wave length have fixed titles since the abscissa was converted; for frequency the
  // title comes from the last spectrum drawn.
  axisTitle("X", axis == kAbscissaPeriod       ? std::string_view("Wave period (seconds)")
                 : axis == kAbscissaWaveLength ? std::string_view("Wave length (m)")
                                               : last.line(2));
  axisTitle("Y", last.line(3));
  drawingTitle(5, "Wave Spectrum");
  if (!drawGraph()) status = kMoNothingDrawn;
}

// Works like MODISW, but on two logarithmic axes, always against frequency and without comparing
// parameters. The control data is read only for the axis titles, which come from the last spectrum
// drawn.
void MODISQ(int count, std::span<const std::string> names, int& status) {
  status = 0;
  logarithmic("X");
  logarithmic("Y");
  FunctionRow last;
  int drawn = 0;
  const int n = std::clamp(count, 0, static_cast<int>(names.size()));
  for (int i = 0; i < n; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    if (spectrumCurve("Earthquake spectrum", name, kAbscissaFrequency) != 0) {
      ++status;
      continue;
    }
    ++drawn;
    readControl(name, kSpectrumParameters, last);
  }
  if (drawn == 0) {
    MSGPUT("No Earthquake spectrum is displayed");
    MSGUSE(kSevWarning);
    status = kMoNothingDrawn;
    return;
  }
  axisTitle("X", last.line(2));
  axisTitle("Y", last.line(3));
  drawingTitle(5, "Earthquake Spectrum");
  if (!drawGraph()) status = kMoNothingDrawn;
}

// Draws one spreading function against direction in degrees. Status starts as kMoNothingDrawn and
// becomes 0 only after the graph is drawn, so each early return already carries the right answer.
void MODISF(std::string_view name, float spacing, int& status) {
  status = kMoNothingDrawn;
  const FixedText<8> shown(name);
  FunctionRow row;
  // A missing function gets its own warning below, so messages are switched off around the lookup.
  // They must be on again before the test, or that warning would be affected as well.
  MSGLVL("OFF", 2);
  const bool found = readControl(name, 1, row);
  MSGLVL("ON", 2);
  if (!found) {
    MSGPUT("Wave spreading function");
    MSGAPT(1, shown.trimmed());
    MSGAPT(1, "does not exist.");
    MSGUSE(kSevWarning);
    return;
  }
  const bool cosine = row.type.trimmed() == "WAV-SPR-COS";
  std::vector<float> x;
  std::vector<float> y;
  int power = 0;
  if (row.type.trimmed() == "WAV-SPR-USER") {
    std::array<float, kMoFunctionValues> frq{};
    std::array<float, kMoFunctionValues> amp{};
    int n = 0;
    int st = 0;
    MOFUNG(name, n, frq, amp, st);
    if (st != 0 || n <= 0) {
      MSGPUT("No points specified for wave spreading function");
      MSGAPT(1, shown.trimmed());
      MSGUSE(kSevWarning);
      return;
    }
    n = std::min(n, kMoFunctionValues);
    for (int i = 0; i < n; ++i) {
      x.push_back(frq[static_cast<std::size_t>(i)] * kDegreesPerRadian);
      y.push_back(amp[static_cast<std::size_t>(i)]);
    }
  } else {
    // Not above the narrowest spacing (a NaN included): more points than
    // the arrays hold.
    if (!(spacing > kMoMinSpacing)) {
      MSGPUT("Spacing too small. Max value is:");
      MSGAPR(1, kMoMinSpacing, "Pretty", 0);
      MSGPUT("Cannot display wave spreading function:");
      MSGAPT(1, shown.trimmed());
      MSGUSE(kSevWarning);
      return;
    }
    // Only one parameter was asked for, the cosine power. Without it the power is 0 and all inner
    // directions weigh the same.
    power = static_cast<int>(std::lround(row.npar > 0 ? row.par[0] : 0.0f));
    x.push_back(-90.0f);
    y.push_back(0.0f);
    double sum = 0.0;
    // One place is kept for the end point at 90. Directions are computed from k rather than summed
    // up, so rounding errors do not build up. Spacing 30 gives inner points -60, -30, 0, 30 and
    // 60; 90 ends the loop.
    for (int k = 1; static_cast<int>(x.size()) < kSpreadingPoints - 1; ++k) {
      const float t = -90.0f + static_cast<float>(k) * spacing;
      if (!(t < 90.0f)) break;
      const float w = std::fabs(std::pow(std::cos(t * std::numbers::pi_v<float> / 180.0f), static_cast<float>(power)));
      x.push_back(t);
      y.push_back(w);
      sum += w;
    }
    // Scales the inner weights to a sum of 1. For spacing 30 and power 2 they are 0.25, 0.75, 1,
    // 0.75, 0.25 with sum 3, so the middle becomes 0.333. A spacing of 180 or more leaves no inner
    // point and a sum of 0, which must not be divided by.
    if (sum > 0.0)
      for (std::size_t i = 1; i < y.size(); ++i) y[i] = static_cast<float>(y[i] / sum);
    x.push_back(90.0f);
    y.push_back(0.0f);
  }
  const int n = static_cast<int>(x.size());
  int ix = -1;
  const int icur = addCurve(n, x, y, " ", "Points", &ix);
  if (icur == 0) return;
  FixedText<20> solid("Solid");
  PNOTYP("PUT", "Curve-Line", icur, solid.span());
  FixedText<20> none("None");
  PNOTYP("PUT", "Curve-Marker", icur, none.span());
  if (cosine) {
    // The weight of each direction's sector, drawn as a histogram on the
    // same directions.
    std::vector<float> theta(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) theta[i] = x[i] / kDegreesPerRadian;
    std::vector<float> sector(x.size());
    float total = 0.0f;
    MOCOSP(power, theta, n, sector, total);
    int iy = -1;
    int st = 0;
    PNSVEC(iy, n, sector, st);
    if (st != 0) return;
    int hist = 0;
    // The histogram shares the X vector of the curve, so sector must have one value for each
    // direction in x.
    PNNCUR(ix, iy, -1, -1, " ", hist, st);
    if (st != 0) return;
    PNOCUR("ADD", hist, "Histogram", st);
    if (st != 0) return;
    FixedText<20> hatched("Hatched");
    PNOTYP("PUT", "Curve-Fill", hist, hatched.span());
  }
  axisTitle("X", "Relative wave direction (Deg)");
  axisTitle("Y", "Weight");
  // The title is put together in the message buffer and taken out again by popLine, so it is never
  // issued as a message.
  MSGPUT("Wave Spreading function:");
  MSGAPT(1, shown.trimmed());
  if (cosine) {
    MSGAPT(0, ", Cos**");
    MSGAPI(0, power);
  }
  drawingTitle(5, popLine(kPnLegendLength));
  drawingTitle(6, row.line(1));
  if (drawGraph()) status = 0;
}

// Draws the named S-N curves on logarithmic axes, with a second, mean curve when a single
// stochastic one is asked for. Status counts the curves left out, or is kMoNothingDrawn.
void MODISN(int count, std::span<const std::string> names, int& status) {
  status = 0;
  int on = 0;
  MOSNSW("GET", on);
  const bool stochastic = on == 1;
  logarithmic("X");
  logarithmic("Y");
  const int n = std::clamp(count, 0, static_cast<int>(names.size()));
  int drawn = 0;
  MoSnCurve last;
  float lastSlk = 0.0f;
  for (int i = 0; i < n; ++i) {
    const std::string& name = names[static_cast<std::size_t>(i)];
    const FixedText<16> shown(name);
    MoSnCurve c;
    if (!moReadSnCurve(shown.view(), c)) {
      MSGPUT("SN curve $$$$$$$$ does not exist.");
      MSGPTS(shown.view());
      MSGUSE(kSevNote);
      ++status;
      continue;
    }
    // The scatter is used only when one curve is requested; among several each is drawn as
    // deterministic alone.
    const float slk = stochastic && n == 1 ? c.slk : 0.0f;
    last = c;
    lastSlk = slk;
    // Stress against cycles along the segments N = 10^(logA - m log10 S).
    const auto& p = c.par;
    const double m0 = p[0], s0 = p[1], logN0 = p[2], logA0 = p[3];
    const double m1 = p[4], s1 = p[5], logN1 = p[6], logA1 = p[7];
    const double m2 = p[8], logA2 = p[9];
    // The line starts one decade of stress above the first knee. With s0 = 100, m0 = 3, logA0 = 12
    // and logN0 = 6 it runs from stress 1000 at 10^(12 - 9) = 1000 cycles to stress 100 at 10^6.
    std::vector<double> stress = {10.0 * s0, s0};
    std::vector<double> cycles = {std::pow(10.0, logA0 - m0 * std::log10(10.0 * s0)), std::pow(10.0, logN0)};
    // A positive s1 means a second knee. Beyond it the curve falls one more decade of stress if it
    // has a third slope; otherwise it runs level.
    if (s1 > 0.0) {
      stress.push_back(s1);
      cycles.push_back(std::pow(10.0, logN1));
      if (m2 > 0.0) {
        stress.push_back(0.1 * s1);
        cycles.push_back(std::pow(10.0, logA2 - m2 * std::log10(0.1 * s1)));
      } else {
        stress.push_back(s1);
        // The level part ends on a whole decade, more than one and at most two decades on: logN1 =
        // 7.3 gives trunc(9.3) = 9, so 10^9 cycles.
        cycles.push_back(std::pow(10.0, std::trunc(logN1 + 2.0)));
      }
    } else if (m1 > 0.0) {
      stress.push_back(0.1 * s0);
      // Without a second knee the second slope runs one decade of stress down from s0. With s0 =
      // 100, m1 = 5 and logA1 = 16 it ends at stress 10 and 10^11 cycles.
      cycles.push_back(std::pow(10.0, logA1 - m1 * std::log10(0.1 * s0)));
    } else {
      stress.push_back(s0);
      cycles.push_back(std::pow(10.0, std::trunc(logN0 + 2.0)));
    }
    const int points = static_cast<int>(stress.size());
    std::vector<float> x(cycles.begin(), cycles.end());
    std::vector<float> y(stress.begin(), stress.end());
    // x and y are captured by reference, so the second call draws the y values changed in between.
    // A refused curve is reported and counted in status here.
    auto curve = [&](std::string_view suffix) {
      MSGPUT(shown.trimmed());
      if (!suffix.empty()) MSGAPT(0, suffix);
      const std::string legend = popLine(40);
      int idx = -1;
      int idy = -1;
      int icur = 0;
      int st = 0;
      PNAXYC(points, x, y, legend, "Points", idx, idy, icur, st);
      if (st == 0) return true;
      MSGPUT("Too many curves. Display of");
      MSGAPT(1, legend);
      MSGAPT(1, "ignored.");
      MSGUSE(kSevNote);
      ++status;
      return false;
    };
    const bool withMean = stochastic && slk > 0.0f;
    if (!curve(withMean ? ", Deterministic" : "")) continue;
    ++drawn;
    // The mean of a stochastic curve lies 2 SLK / m0 decades higher in
    // stress; a curve without a positive slope has none.
    if (withMean && m0 > 0.0) {
      // With slk = 0.2 and m0 = 4 the factor is 10^0.1 = 1.26. It is applied to the double values
      // in stress, not to the y already drawn.
      const double factor = std::pow(10.0, 2.0 * slk / m0);
      for (std::size_t k = 0; k < y.size(); ++k) y[k] = static_cast<float>(stress[k] * factor);
      if (curve(", Stochastic mean")) ++drawn;
    }
  }
  if (drawn == 0) {
    MSGPUT("No SN curve is displayed");
    MSGUSE(kSevWarning);
    status = kMoNothingDrawn;
    return;
  }
  // Parameter values make sense for one S-N curve only: either a single line, or the two lines of
  // one requested curve with its mean.
  if (drawn == 1 || (drawn == 2 && n == 1)) {
    static constexpr std::array<std::string_view, 10> kNames = {"M0", "S0",    "logN0", "logA0", "M1",
                                                                "S1", "logN1", "logA1", "M2",    "logA2"};
    PointTexts texts;
    texts.emplace_back("Parameter values");
    for (std::size_t k = 0; k < kNames.size(); ++k)
      if (last.par[k] > 0.0f) texts.push_back(pointText(kNames[k], last.par[k], 8));
    if (stochastic && texts.size() < kPnMaxPointTexts) {
      // logK0 is logA0 raised by twice the scatter: 12 and 0.2 give 12.4. Room is tested again
      // before the second text, as the first may have filled the list.
      texts.push_back(pointText("logK0", last.par[3] + 2.0f * lastSlk, 8));
      if (texts.size() < kPnMaxPointTexts) texts.push_back(pointText("S(lK0)", lastSlk, 8));
    }
    putPointTexts(texts);
  }
  axisTitle("X", "Number of cycles");
  axisTitle("Y", "Stress");
  drawingTitle(5, "SN curve");
  if (!drawGraph()) status = kMoNothingDrawn;
}

}  // namespace liskavor
