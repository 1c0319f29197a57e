// Displays: named rectangles of a drawing, each with its own viewport,
// window, transformation, centre and character size; created once, reset
// between uses, selected to be worked on and drawn between PNBDIS and
// PNEDIS.
#include <algorithm>
#include <cmath>

#include "foundation/messag.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// Keeps a fixed table of display slots per display type and finds each slot again by type and
// trimmed name. Creation takes the next slot and hands it to the reset, which fills in the
// defaults. Selecting a display first saves the transformation of the one selected before, then
// loads its own window, viewport and transformation into the graphics package. Drawing selects the
// display, marks it in the shared common block and opens a picture; the end of the drawing reads
// centre, frame and transformation back before closing it. While that mark is set, no other
// display can be selected or reset.
int typeNumber(std::string_view typeName) {
  const std::string_view t = ftTrimmed(typeName);
  if (t == "GRAPH") return kPnGraph;
  if (t == "2D") return kPn2D;
  if (t == "3D") return kPn3D;
  return 0;
}

// Looks a display up for ROUTINE and reports a failure: false with status
// 4 (illegal type) or 2 (no such display).
bool lookUp(std::string_view routine, std::string_view typeName, std::string_view name, int& type, int& index,
            int& status) {
  // Starts at zero because PNWFDI writes a status only when it fails. This function likewise
  // leaves the caller's status alone on success.
  int st = 0;
  PNWFDI(typeName, name, type, index, st);
  if (st == kPnBadType) {
    MSGPUT("ERROR: " + std::string(routine) + " called with illegal display type:");
    MSGAPT(1, typeName);
    MSGUSE(2);
    status = kPnBadType;
    return false;
  }
  if (st == kPnNoSuchDisplay) {
    MSGPUT("There is no");
    MSGAPT(1, typeName);
    MSGAPT(1, "display with name:");
    MSGAPT(1, name);
    MSGPUT("Please call PNNDIS before " + std::string(routine) + ".");
    MSGUSE(2);
    status = kPnNoSuchDisplay;
    return false;
  }
  return true;
}

// Comparing with the selection is enough: PNBDIS selects the display before it sets the drawing
// mark, and PNSDIS refuses to select another one until PNEDIS has cleared it.
bool isDrawn(int type, int index) {
  const PnCommon& p = pncommon();
  return p.drawing > 0 && p.selType == type && p.selIndex == index;
}

// The reserved graph display uses the full height instead of the usable part, and PNBDIS skips
// PNWCDF and PNWCTB for it.
bool isReserved(int type, int index) { return type == kPnGraph && index == pncommon().reserved; }

}  // namespace

// The 2D displays come first and the 3D displays start at slot 4, so 3D display 2 has slot 5. A
// graph display has no eye slot, and callers must test for -1 before they index with the result.
int pnEyeSlot(int type, int index) {
  if (type == kPn2D) return index - 1;
  if (type == kPn3D) return 4 + index - 1;
  return -1;
}

// Writes type and index only on a hit and status only on a failure, so a caller must set its
// status to 0 first. The search stays within one type, so displays of different types may have the
// same name.
void PNWFDI(std::string_view typeName, std::string_view name, int& type, int& index, int& status) {
  const int t = typeNumber(typeName);
  if (t == 0) {
    status = kPnBadType;
    return;
  }
  const PnCommon& p = pncommon();
  // Names are held in their 40-character field.
  const std::string_view wanted = ftTrimmed(name.substr(0, std::min<std::size_t>(name.size(), kPnNameLength)));
  // Slots count from 1 and nextFree is the next one to hand out, so the slots in use run from 1 to
  // nextFree - 1. A value of 1 means that the type has no display yet.
  for (int i = 1; i < p.nextFree[static_cast<std::size_t>(t - 1)]; ++i) {
    if (pnDisplay(t, i).name.trimmed() == wanted) {
      type = t;
      index = i;
      return;
    }
  }
  status = kPnNoSuchDisplay;
}

void PNNDIS(std::string_view typeName, std::string_view name, int& status) {
  PnCommon& p = pncommon();
  int type = 0;
  int index = 0;
  int st = 0;
  PNWFDI(typeName, name, type, index, st);
  if (st == kPnBadType) {
    MSGPUT("ERROR: PNNDIS called with illegal display type:");
    MSGAPT(1, typeName);
    MSGUSE(2);
    status = kPnBadType;
    return;
  }
  // Here a successful lookup is the error: only "no such display" lets the creation go on.
  if (st == 0) {
    MSGPUT("Cannot initialize new");
    MSGAPT(1, typeName);
    MSGAPT(1, "display with name:");
    MSGAPT(1, name);
    MSGPUT("There is another display with the same name.");
    MSGUSE(2);
    status = kPnDuplicate;
    return;
  }
  status = 0;
  type = typeNumber(typeName);
  int& next = p.nextFree[static_cast<std::size_t>(type - 1)];
  if (next > kPnMaxDisplays[static_cast<std::size_t>(type - 1)]) {
    MSGPUT("No more");
    MSGAPT(1, typeName);
    MSGAPT(1, "displays available.");
    MSGAPT(1, "Cannot initialize new display.");
    MSGUSE(2);
    status = kPnNoSlot;
    return;
  }
  PnDisplay& d = pnDisplay(type, next);
  // Clears the whole slot first, since PNIDIS resets only part of the fields and needs the name in
  // place to find it.
  d = PnDisplay{};
  d.type = type;
  d.index = next;
  d.name = ftTrimmed(name);
  // The slot must count as used before PNIDIS runs, because PNIDIS finds the display by name and
  // the search stops short of nextFree.
  ++next;
  int reset = 0;
  PNIDIS(typeName, name, reset);
}

void PNIDIS(std::string_view typeName, std::string_view name, int& status) {
  PnCommon& p = pncommon();
  int type = 0;
  int index = 0;
  if (!lookUp("PNIDIS", typeName, name, type, index, status)) return;
  // A reset selects its display for a while, which would disturb the picture of another one. The
  // display being drawn may itself be reset.
  if (p.drawing > 0 && !isDrawn(type, index)) {
    MSGPUT("Programming error using Plinor routine PNIDIS");
    MSGPUT("Cannot initialize a display while it is being");
    MSGAPT(1, "drawn");
    MSGUSE(2);
    return;
  }
  const bool drawn = isDrawn(type, index);
  PnDisplay& d = pnDisplay(type, index);
  d.viewport = {0, 1, 0, 1};
  // A graph gets the range 0 to 1 and the centre 0.5 on each axis; a 2D or 3D display gets -1 to 1
  // and the centre 0.
  const float lo = type == kPnGraph ? 0.0f : -1.0f;
  d.frame = {lo, 1, lo, 1, lo, 1};
  // This is the window that PNSDIS later fits to the viewport, so it starts again from the fresh
  // frame.
  d.temp = d.frame;
  const float mid = (lo + 1.0f) / 2.0f;
  d.centre = {mid, mid, mid};

  const bool wasSelected = p.selType == type && p.selIndex == index;
  int rememberedType = 0;
  std::string rememberedName;
  // With nothing selected, or this display already selected, no other display has a transformation
  // to save, so the selection is set directly. Otherwise PNSDIS makes the change, which saves the
  // other display's transformation before IDEN below overwrites the current one.
  if (p.selType == 0 || wasSelected) {
    p.selType = type;
    p.selIndex = index;
  } else {
    rememberedType = p.selType;
    rememberedName = std::string(pnDisplay(p.selType, p.selIndex).name.trimmed());
    int st = 0;
    PNSDIS(typeName, name, st);
  }
  std::array<float, 1> cx{d.centre[0]}, cy{d.centre[1]}, cz{d.centre[2]};
  PNWCTR("SET", 1, cx, cy, cz);

  IDEN();
  // The display being drawn cannot be turned (its picture is open), and
  // the plain view of a graph is the identity anyway: set it directly.
  if (type == kPnGraph && !drawn) {
    const std::array<float, 3> eye{0.0f, 0.0f, 1.0f};
    PNSPOS(2, eye);
  }
  // Stores the transformation just built as the display's own, so the next selection loads the
  // reset view. It has to come before the earlier selection is put back.
  SAVTRN(d.transform);
  d.charFactor = 1.0f;
  d.font = 0;
  d.lineType = 1;
  d.colours = PnColours{};
  p.attributeSets[static_cast<std::size_t>(index - 1)].fill(kPnDefault);
  if (type == kPnGraph) pnResetGraph(d.graph);

  if (rememberedType != 0) {
    int st = 0;
    PNSDIS(pnTypeName(rememberedType), rememberedName, st);
  } else if (!wasSelected) {
    // Nothing was selected on entry, so nothing is left selected. A display that was already
    // selected stays so.
    p.selType = 0;
    p.selIndex = 0;
  }
}

void PNSDIS(std::string_view typeName, std::string_view name, int& status) {
  PnCommon& p = pncommon();
  int type = 0;
  int index = 0;
  if (!lookUp("PNSDIS", typeName, name, type, index, status)) return;
  // Selecting the display being drawn again is allowed, and the code below then loads its state
  // anew.
  if (p.drawing > 0 && !isDrawn(type, index)) {
    MSGPUT("Another display is currently being drawn.");
    MSGPUT("Cannot select");
    MSGAPT(1, typeName);
    MSGAPT(1, "display with name:");
    MSGAPT(1, name);
    MSGUSE(2);
    status = kPnOtherDrawn;
    return;
  }
  status = 0;
  // The outgoing transformation lives in the graphics package and must be saved before TRAN
  // replaces it. When the same display is selected again, it is saved and loaded straight back.
  if (p.selType > 0) SAVTRN(pnDisplay(p.selType, p.selIndex).transform);
  p.selType = type;
  p.selIndex = index;
  PnDisplay& d = pnDisplay(type, index);
  TRAN(d.transform);

  const float fh = isReserved(type, index) ? 1.0f : p.usable;
  const std::array<float, 4> vp{d.viewport[0], d.viewport[1], d.viewport[2] * fh, d.viewport[3] * fh};
  // Widens the stored window in place. Selecting again with the same viewport finds the two scales
  // already equal and changes nothing.
  PNWSWI(vp, d.temp);
  p.window = d.temp;
  WINDW3(p.window);
  WINDW(std::span<const float>(p.window.data(), 4));
  VPORT(vp);

  std::array<float, 1> cx{d.centre[0]}, cy{d.centre[1]}, cz{d.centre[2]};
  PNWCTR("SET", 1, cx, cy, cz);

  const int slot = pnEyeSlot(type, index);
  // An eye position that waits for this display is applied once, after its transformation has been
  // loaded. Clearing the flag keeps later selections from applying it again over the saved
  // transformation.
  if (slot >= 0 && p.eyePending[static_cast<std::size_t>(slot)]) {
    PNSPOS(2, p.eyes[static_cast<std::size_t>(slot)]);
    p.eyePending[static_cast<std::size_t>(slot)] = false;
  }
}

void PNBDIS(std::string_view typeName, std::string_view name, int& status) {
  PnCommon& p = pncommon();
  // Set ahead so that either check below can simply return with this status.
  status = kPnOtherDrawn;
  if (PNWCHK("Drawing", false, 1, "PNBDIS") || PNWCHK("Drawing DIS", true, 1, "PNBDIS")) return;
  int type = 0;
  int index = 0;
  if (!lookUp("PNBDIS", typeName, name, type, index, status)) return;
  // Must come before the drawing mark is set: with the mark on and another display still selected,
  // PNSDIS would refuse this one.
  PNSDIS(typeName, name, status);
  if (status != 0) return;
  p.drawing = type;
  const bool reserved = isReserved(type, index);
  if (!reserved) {
    PNWCDF("Default", 0, {}, {});
    PNWCTB();
  }

  const PnDisplay& d = pnDisplay(type, index);
  const float fh = reserved ? 1.0f : p.usable;
  const float w = p.area[1] - p.area[0];
  const float h = p.area[3] - p.area[2];
  // Maps the viewport fractions onto the device area in the order x low, x high, y low, y high.
  // With an area from 0 to 2 in x, fractions 0.25 and 0.75 give 0.5 and 1.5. The heights are also
  // scaled by the usable part.
  p.devViewport = {p.area[0] + d.viewport[0] * w, p.area[0] + d.viewport[1] * w, p.area[2] + d.viewport[2] * h * fh,
                   p.area[2] + d.viewport[3] * h * fh};
  VPORT(p.devViewport);

  BGNPIC(1);
  PNWCTR("RESET", 0, {}, {}, {});
  PNWSCO(0, pnForeground());
  // Works only once the drawing mark is set, since PNSCHS returns at once outside a drawing. It
  // renews the base character size for this window.
  PNSCHS("ABSOLUTE", d.charFactor);
}

void PNEDIS(int& status) {
  PnCommon& p = pncommon();
  status = 1;
  if (PNWCHK("Drawing DIS", false, 1, "PNEDIS")) return;
  status = 0;
  PnDisplay& d = pnDisplay(p.selType, p.selIndex);
  if (d.type == kPn2D || d.type == kPn3D) {
    // The point passed lies 5% in from the lower left corner of the device viewport and the size
    // is 3% of its width: a viewport from 0 to 1 both ways gives 0.05, 0.05 and 0.03.
    const auto& v = p.devViewport;
    PNWAXT(d.type, v[0] + 0.05f * (v[1] - v[0]), v[2] + 0.05f * (v[3] - v[2]), 0.03f * (v[1] - v[0]));
  }
  std::array<float, 1> cx{}, cy{}, cz{};
  // Centre, frame and transformation may have changed during the drawing, so they are read back
  // into the display while its picture is still open.
  PNWCTR("CENTER", 1, cx, cy, cz);
  d.centre = {cx[0], cy[0], cz[0]};
  std::array<float, 2> fx{}, fy{}, fz{};
  PNWCTR("FRAME", 2, fx, fy, fz);
  d.frame = {fx[0], fx[1], fy[0], fy[1], fz[0], fz[1]};
  SAVTRN(d.transform);
  ENDPIC();
  p.devViewport = p.area;
  // From here on other displays can be selected and reset again. This display stays the selected
  // one.
  p.drawing = 0;
  VPORT(p.area);
}

void PNSVPT(std::string_view typeName, std::string_view name, std::span<const float, 4> viewport, int& status) {
  int type = 0;
  int index = 0;
  if (!lookUp("PNSVPT", typeName, name, type, index, status)) return;
  if (isDrawn(type, index)) {
    MSGPUT("Illegal attempt to change the viewport of");
    MSGAPT(1, typeName);
    MSGAPT(1, "display with name:");
    MSGAPT(1, name);
    MSGAPT(0, ". The viewport cannot be changed while the");
    MSGPUT("display is being drawn.");
    MSGUSE(2);
    status = kPnOtherDrawn;
    return;
  }
  // Written as negated comparisons so that a NaN coordinate is refused as well as an empty or
  // reversed range.
  if (!(viewport[0] < viewport[1]) || !(viewport[2] < viewport[3])) {
    MSGPUT("Attempt to set viewport with illegal");
    MSGAPT(1, "coordinates:");
    const std::string_view labels[] = {"   VPT(1) = Xlo =", "   VPT(2) = Xhi =", "   VPT(3) = Ylo =",
                                       "   VPT(4) = Yhi ="};
    for (std::size_t i = 0; i < 4; ++i) {
      MSGPUT(labels[i]);
      MSGAPR(1, viewport[i], "Pretty", 5);
    }
    MSGUSE(2);
    status = kPnBadViewport;
    return;
  }
  // Only stores the values; they reach the graphics package the next time the display is selected
  // or drawn, even if it is the selected one now. The status is not written on success.
  std::copy(viewport.begin(), viewport.end(), pnDisplay(type, index).viewport.begin());
}

// Only the first letter of the option counts, in either case. A remembers the factor in the
// display and measures the base character size anew; R scales the existing base for now and leaves
// the remembered factor alone.
void PNSCHS(std::string_view option, float factor) {
  PnCommon& p = pncommon();
  if (p.drawing <= 0) return;
  const std::string_view o = ftStripped(option);
  const char letter = o.empty() ? ' ' : ftUpperChar(o.front());
  if (letter != 'A' && letter != 'R') {
    MSGPUT("PNSCHS called with illegal OPTION:");
    MSGAPT(1, option);
    MSGAPT(1, "and factor:");
    MSGAPR(1, factor, "Pretty", 5);
    MSGUSE(5);
    return;
  }
  if (letter == 'A') {
    pnDisplay(p.selType, p.selIndex).charFactor = factor;
    // The corners of the drawing area in window units; under the identity
    // a window point is its own user point.
    const auto& a = p.area;
    std::array<float, 3> p0{}, p1{}, p2{};
    NDCWIN(a[0], a[2], 0.5f, p0[0], p0[1], p0[2]);
    NDCWIN(a[1], a[2], 0.5f, p1[0], p1[1], p1[2]);
    NDCWIN(a[1], a[3], 0.5f, p2[0], p2[1], p2[2]);
    const auto dist = [](const std::array<float, 3>& u, const std::array<float, 3>& v) {
      return std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
    };
    if (p.fontMode == 1) {
      if (p.hardcopy) {
        const float shortSide = static_cast<float>(p.pageSize[static_cast<std::size_t>(p.plotScale)][1]);
        // Turns millimetres into window units by the share of the page side they cover: 3 mm on a
        // side of 200 in a window 1 wide gives 0.015.
        p.charWidth = (p1[0] - p0[0]) * p.fontMm / shortSide;
      } else {
        std::array<float, 7> data{};
        DATDEV({}, 0, data, 7);
        // A device that reports no positive size gives a width of 0 instead of a division by zero.
        p.charWidth = data[3] > 0.0f ? (p1[0] - p0[0]) * p.fontMm * 0.001f / data[3] : 0.0f;
      }
      p.charHeight = 2.0f * p.charWidth;
    } else {
      // Without millimetres the size follows the window: with a font factor of 1, a character is
      // 1/100 of its width and 1/50 of its height.
      p.charWidth = dist(p1, p0) * p.fontFactor * 0.8f / 80.0f;
      p.charHeight = dist(p2, p1) * p.fontFactor * 0.8f / 40.0f;
    }
  }
  // The base is kept without the factor, so code that wants the size in force has to multiply by
  // the factor itself.
  CSIZES(p.charWidth * factor, p.charHeight * factor);
}

// Makes a window unit equally long in x and y by widening the window about its middle in the
// direction with room to spare; the viewport stays as it is.
void PNWSWI(std::span<const float, 4> viewport, std::span<float, 6> window) {
  const float vw = viewport[1] - viewport[0];
  const float vh = viewport[3] - viewport[2];
  const float ww = window[1] - window[0];
  const float wh = window[3] - window[2];
  const float wd = window[5] - window[4];
  if (!(vw > 0.0f) || !(vh > 0.0f) || !(ww > 0.0f) || !(wh > 0.0f) || !(wd > 0.0f)) {
    MSGPUT("PNWSWI called with illegal window or viewport");
    MSGPUT("         Window       Viewport");
    MSGPUT(" Xlo   $$$$$$G$$$$  $$$$$$G$$$$");
    MSGPUT(" Xup   $$$$$$G$$$$  $$$$$$G$$$$");
    MSGPUT(" Ylo   $$$$$$G$$$$  $$$$$$G$$$$");
    MSGPUT(" Yup   $$$$$$G$$$$  $$$$$$G$$$$");
    MSGPUT(" Zlo   $$$$$$G$$$$");
    MSGPUT(" Zup   $$$$$$G$$$$");
    for (std::size_t i = 0; i < 4; ++i) {
      MSGPTR(window[i]);
      MSGPTR(viewport[i]);
    }
    MSGPTR(window[4]);
    MSGPTR(window[5]);
    MSGSYS("PNWSWI");
  }
  const float sx = vw / ww;
  const float sy = vh / wh;
  // Viewport 1 by 0.5 and window -1 to 1 on each axis give sx 0.5 and sy 0.25. Then dx is (1 /
  // 0.25 - 2) / 2 = 1 and x runs from -2 to 2, while y is kept. The depth is set to 1 / sy, here
  // also -2 to 2. Scales within 0.001 of each other leave the window untouched, depth included.
  if (sy + 0.001f < sx) {
    const float dx = (vw / sy - ww) / 2.0f;
    const float dz = (1.0f / sy - wd) / 2.0f;
    window[0] -= dx;
    window[1] += dx;
    window[4] -= dz;
    window[5] += dz;
  } else if (sx + 0.001f < sy) {
    const float dy = (vh / sx - wh) / 2.0f;
    const float dz = (1.0f / sx - wd) / 2.0f;
    window[2] -= dy;
    window[3] += dy;
    window[4] -= dz;
    window[5] += dz;
  }
}

}  // namespace liskavor
