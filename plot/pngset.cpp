// The user's look of every graph: the standard settings of the settings
// dictionary transferred into the library's state before each drawing.
#include <algorithm>

#include "database/rasett.h"
#include "foundation/messag.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

int getInt(std::string_view key, int fallback) {
  int v = fallback;
  RAGEIC(key, v);
  return v;
}

float getReal(std::string_view key, float fallback) {
  float v = fallback;
  RAGERC(key, v);
  return v;
}

// A text setting of WIDTH characters; absent keys give FALLBACK.
std::string getText(std::string_view key, std::string_view fallback, std::size_t width) {
  std::string v = ftPadded(fallback, kRaTextLength);
  RAGETC(key, std::span<char>(v.data(), v.size()));
  return v.substr(0, width);
}

// Fill setting to fill code: negative HOLLOW, zero SOLID, positive HATCHED.
int fillCode(int setting) { return setting < 0 ? kPnFillHollow : setting == 0 ? kPnFillSolid : kPnFillHatched; }

// Every GRAPH display created so far, the reserved one first.
template <typename Each>
void forEachGraph(Each each) {
  const PnCommon& p = pncommon();
  for (int i = 1; i < p.nextFree[kPnGraph - 1]; ++i) each(pnDisplay(kPnGraph, i).graph);
}

void warn(std::string_view text, int& status) {
  MSGPUT(text);
  MSGUSE(1);
  status = 1;
}

}  // namespace

void PNGSET(int& status) {
  PnCommon& p = pncommon();

  const int display = getInt("DISP DEVICE", p.device);
  const int plot = getInt("PLOT DEVICE", p.device);
  const int destination = getInt("DISP DESTINA", 1);
  int st = 0;
  PNSDEV(destination == 1 ? display : plot, st);
  if (st != 0) warn("WARNING: Display device setting is in error", status);

  std::array<int, 4> window = {getInt("DISP WI LEFT", 60), getInt("DISP WI RIGH", 120), getInt("DISP WI BOTT", 40),
                               getInt("DISP WI TOP", 100)};
  PNOWWS("PUT", window, st);
  if (st != 0) warn("WARNING: Workstation-Window setting is in error", status);

  const std::array<float, 3> eye = {getReal("DRAW EYE X", 0.6f), getReal("DRAW EYE Y", -1.0f),
                                    getReal("DRAW EYE Z", 0.5f)};
  if (eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2] > 0.00001f) p.eyes.fill(eye);

  p.softChars = getInt("DRAW CHARACT", 1);
  p.fontMode = getInt("DRAW FONT SZ", 2);
  p.fontFactor = getReal("DRAW FONT FA", 1.0f);
  p.fontMm = getReal("DRAW FONT MM", 2.0f);
  int scale = getInt("PLOT PAGE-SI", 4);
  PNOPSC("PUT", scale);
  p.screenColour = getInt("DISP COLOUR", 1);
  p.plotColour = getInt("PLOT COLOUR", 0);
  // Held whole: opening the plot file refuses a full name beyond its
  // field rather than cutting it here.
  p.plotPrefix = std::string(ftTrimmed(getText("FIL PLO PRFX", p.plotPrefix, kRaTextLength)));
  p.plotName = std::string(ftTrimmed(getText("FIL PLO NAME", p.plotName, kRaTextLength)));
  p.company = getText("COMPANY NAME", p.company.view(), 60);

  const int font = getInt("DRAW FONT", 0);
  for (int type = 1; type <= 3; ++type)
    for (int i = 1; i < p.nextFree[static_cast<std::size_t>(type - 1)]; ++i) pnDisplay(type, i).font = font;

  const int grid = getInt("DRAW GRID", 1);
  forEachGraph([&](PnGraph& g) { g.grid = grid == 1 ? 3 : grid; });

  // Line types and markers of curves 1 to 50; what the settings do not
  // hold keeps its previous value.
  const auto perCurve = [&](std::string_view key, int PnCurveSlot::*field) {
    std::array<int, kPnMaxCurveSlots> values{};
    values.fill(kPnDefault);
    int count = 0;
    int st2 = 0;
    RAGEIA(key, kPnMaxCurveSlots, 1, count, values, st2);
    if (st2 < 0) return;
    count = std::clamp(count, 0, kPnMaxCurveSlots);
    forEachGraph([&](PnGraph& g) {
      for (int i = 0; i < count; ++i) g.slots[static_cast<std::size_t>(i)].*field = values[static_cast<std::size_t>(i)];
    });
  };
  perCurve("GRA LIN L-TY", &PnCurveSlot::lineType);
  const bool markers = getInt("GRA LIN MARK", 1) == 1;
  const float markerSize = getReal("GRA LIN M-SI", 2.0f);
  forEachGraph([&](PnGraph& g) {
    g.markersOn = markers;
    g.markerSize = markerSize;
  });
  perCurve("GRA LIN M-TY", &PnCurveSlot::marker);
  p.histFill = fillCode(getInt("GRA HIS FILL", 0));
  p.barFill = fillCode(getInt("GRA BAR FILL", -1));
  p.pieFill = fillCode(getInt("GRA PIE FILL", 0));

  // The axes: read once into the reserved graph, then copied to the others.
  PnGraph& first = pnDisplay(kPnGraph, p.reserved).graph;
  const std::string_view letters[] = {"X", "Y", "Z"};
  std::array<bool, 3> userTitle{};
  for (std::size_t a = 0; a < 3; ++a) {
    const std::string key = "GRA " + std::string(letters[a]) + " ";
    PnAxisOptions& o = first.axes[a];
    o.format = getInt(key + "DEC-FO", 0);
    o.fixed = getInt(key + "FIX/FR", 0) == 1;
    if (o.fixed) {
      o.min = getReal(key + "MIN", 0.0f);
      o.max = getReal(key + "MAX", 1.0f);
      o.step = (o.max - o.min) * 0.1f;
    }
    o.log = getInt(key + "LOGLIN", 1) == 2;
    userTitle[a] = getInt(key + "TITLE", 1) != 1;
    if (userTitle[a]) o.title = getText(key + "TITLE", " ", kPnLegendLength);
    // Every display names its axes after it has taken these settings: the
    // lock keeps a title the user chose from being put over, and is
    // released once the user leaves the titles to the displays again.
    o.locked = userTitle[a];
  }
  forEachGraph([&](PnGraph& g) {
    if (&g == &first) return;
    for (std::size_t a = 0; a < 3; ++a) {
      const PnAxisOptions& from = first.axes[a];
      PnAxisOptions& to = g.axes[a];
      to.format = from.format;
      to.fixed = from.fixed;
      if (from.fixed) {
        to.min = from.min;
        to.max = from.max;
        to.step = from.step;
      }
      to.log = from.log;
      if (userTitle[a]) to.title = from.title.view();
      to.locked = from.locked;
    }
  });

  const std::string explode =
      getInt("GRA PIE EXPL", 1) == 2 ? getText("GRA PIE SEGM", " ", kPnLegendLength) : std::string();
  const bool labels = getInt("GRA PIE LAB VIS", 2) == 2;
  const int rotate = getInt("GRA PIE LAB ORI", 1) - 1;
  const bool values = getInt("GRA PIE LAB VAL", 2) == 2;
  const int inside = getInt("GRA PIE LAB POS", 2) - 1;
  forEachGraph([&](PnGraph& g) {
    g.pieExplode = explode;
    g.pieLabels = labels;
    g.pieRotate = rotate;
    g.pieValues = values;
    g.pieInside = inside;
  });

  for (std::size_t i = 0; i < 4; ++i)
    p.titles[i] = getText("TITLE USER " + std::to_string(i + 1), p.titles[i].view(), kPnLegendLength);
  for (std::size_t i = 4; i < p.titles.size(); ++i) p.titles[i] = "";
}

}  // namespace liskavor
