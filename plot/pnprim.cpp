// Drawing primitives of a display: a segment, the frame of the window,
// texts at the current position or at a point, and the maker's logo in a
// box of fixed aspect.
#include <algorithm>
#include <cmath>

#include "foundation/messag.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

constexpr float kLogoWidth = 376.0f;
constexpr float kLogoHeight = 588.0f;
constexpr float kLogoOriginX = 8.0f;
constexpr float kLogoOriginY = 12.0f;
// Upper limit on the points of one polygon; pnLogoPolygons drops further points once it is
// reached.
constexpr std::size_t kLogoMaxPoints = 1000;

// One piece of a logo outline: a straight piece to `to`, or a cubic Bezier
// piece through the two control points to `to`.
struct Piece {
  bool curve = false;
  std::array<float, 2> c1{};
  std::array<float, 2> c2{};
  std::array<float, 2> to{};
};

// A closed outline in logo units: its last piece leads back to `start`. The colour is an index
// from 0 to 2 into the three colours PNDKEL chooses.
struct Outline {
  int colour = 0;
  std::array<float, 2> start{};
  std::vector<Piece> pieces;
};

// Our mark: an arched tablet, a wave across its foot and a sail above the
// wave. Outline units, the frame beginning at (8, 12).
const std::vector<Outline>& logoOutlines() {
  // This is also the painting order. PNDKEL fills the outlines one after another, so the tablet
  // must come first or it would cover the wave and the sail.
  static const std::vector<Outline> kOutlines = {
      {0,
       {8, 12},
       {{false, {}, {}, {384, 12}},
        {false, {}, {}, {384, 420}},
        {true, {384, 640}, {8, 640}, {8, 420}},
        {false, {}, {}, {8, 12}}}},
      {1,
       {40, 60},
       {{false, {}, {}, {352, 60}},
        {false, {}, {}, {352, 200}},
        {true, {250, 300}, {150, 100}, {40, 200}},
        {false, {}, {}, {40, 60}}}},
      {2, {100, 280}, {{false, {}, {}, {290, 280}}, {false, {}, {}, {195, 540}}, {false, {}, {}, {100, 280}}}},
  };
  return kOutlines;
}

// Tests x and y alone, edges included; depth plays no part. The point must already be in window
// coordinates.
bool insideWindow(float x, float y) {
  const auto& w = pncommon().window;
  return x >= w[0] && x <= w[1] && y >= w[2] && y <= w[3];
}

}  // namespace

// Walks the pieces of every outline and returns point lists still in logo units; PNDKEL scales
// them into its box. A larger tolerance gives fewer points.
std::vector<PnLogoPolygon> pnLogoPolygons(float tol) {
  std::vector<PnLogoPolygon> result;
  for (const Outline& o : logoOutlines()) {
    PnLogoPolygon poly;
    poly.colour = o.colour;
    poly.points.push_back(o.start);
    const auto add = [&](std::array<float, 2> q) {
      const auto& last = poly.points.back();
      // A point is dropped when both coordinates lie within the tolerance of the last point kept.
      // Comparing with the kept point, not the dropped one, lets small steps add up until one is
      // stored.
      if (std::fabs(q[0] - last[0]) <= tol && std::fabs(q[1] - last[1]) <= tol) return;
      if (poly.points.size() < kLogoMaxPoints) poly.points.push_back(q);
    };
    for (const Piece& piece : o.pieces) {
      if (!piece.curve) {
        add(piece.to);
        continue;
      }
      const std::array<float, 2> p0 = poly.points.back();
      // Ten equal steps of the cubic Bernstein form. For the arch of the tablet, t = 0.5 gives the
      // weights 0.125, 0.375, 0.375, 0.125 and so the point (196, 585).
      for (int k = 1; k <= 10; ++k) {
        const float t = static_cast<float>(k) / 10.0f;
        const float s = 1.0f - t;
        const float b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
        add({b0 * p0[0] + b1 * piece.c1[0] + b2 * piece.c2[0] + b3 * piece.to[0],
             b0 * p0[1] + b1 * piece.c1[1] + b2 * piece.c2[1] + b3 * piece.to[1]});
      }
    }
    result.push_back(std::move(poly));
  }
  return result;
}

void PNWSEG(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, int colour,
            int lineType) {
  COTIND(colour);
  LINE3(x[0], y[0], z[0], 0);
  LINE3(x[1], y[1], z[1], lineType);
}

// True when all points lie beyond one and the same side of the window. A segment crossing a corner
// outside the window therefore still counts as possibly visible. With mode 0 the points are taken
// as window coordinates, otherwise USRWIN converts them first.
bool PNWOUT(int mode, int n, std::span<const float> x, std::span<const float> y, std::span<const float> z) {
  const auto& w = pncommon().window;
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size()), static_cast<int>(z.size())});
  // Without points the four flags below would all stay true and report "outside".
  if (n < 1) return false;
  bool left = true, right = true, below = true, above = true;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    float px = x[i], py = y[i], pz = z[i];
    if (mode != 0) USRWIN(x[i], y[i], z[i], px, py, pz);
    left = left && px < w[0];
    right = right && px > w[1];
    below = below && py < w[2];
    above = above && py > w[3];
  }
  return left || right || below || above;
}

void PNDLIN(std::string_view /*tag*/, std::span<const float, 2> x, std::span<const float, 2> y,
            std::span<const float, 2> z, int lineType, int& status) {
  PnCommon& p = pncommon();
  if (p.drawing <= 0) {
    MSGPUT("Programming error using Plinor routine PNDLIN");
    MSGPUT("A display is not being drawn");
    MSGUSE(2);
    status = -1;
    return;
  }
  const int colour = pnPrimitiveColour(2);
  // A line type of -1 stands for the one stored with the selected display.
  const int type = lineType == -1 ? pnDisplay(p.selType, p.selIndex).lineType : lineType;
  // PNWCTR takes writable spans, so the constant end points are copied first.
  std::array<float, 2> cx{x[0], x[1]}, cy{y[0], y[1]}, cz{z[0], z[1]};
  // The points enter the centring box before the visibility test, so a segment outside the window
  // still widens the world box.
  PNWCTR("ADD", 2, cx, cy, cz);
  if (PNWOUT(1, 2, cx, cy, cz)) return;
  status = 0;
  PNWSEG(x, y, z, colour, type);
}

void PNDFRM() {
  if (PNWCHK("Drawing", false, 1, "PNDFRM")) return;
  const auto& w = pncommon().window;
  // The frame is drawn at mid-depth, halfway between the two z limits of the window.
  const float z = (w[4] + w[5]) / 2.0f;
  PNWSCO(0, pnForeground());
  LINE3(w[0], w[2], z, 0);
  LINE3(w[1], w[2], z, 1);
  LINE3(w[1], w[3], z, 1);
  LINE3(w[0], w[3], z, 1);
  LINE3(w[0], w[2], z, 1);
}

void PN2TXT(std::string_view text, int length) {
  const PnCommon& p = pncommon();
  if (PNWCHK("Drawing DIS", false, 1, "PN2TXT")) return;
  // Keep only the translation of the view: a text keeps its place in a
  // turned 3-D view but stays upright and unscaled.
  Mat4 m{};
  // The matrix has to be read before IDEN replaces it. Elements 12 to 14 are its translation, the
  // one part put back by XLAT3.
  SAVTRN(m);
  BGNTRN();
  IDEN();
  XLAT3(m[12], m[13], m[14]);
  CFONT(pnDisplay(p.selType, p.selIndex).font);
  COTIND(pnPrimitiveColour(8));
  // The length is clamped to the text: a negative one draws an empty string, a too large one the
  // whole text.
  CHARC(text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size())))));
  ENDTRN();
}

// Moves to the position once, then hands the lines to PN2TXT in turn. Each line but the last ends
// in the escape character and "N".
void PNWTXT(std::string_view /*tag*/, std::span<const float, 3> position, std::span<const std::string_view> texts,
            int count, int& status) {
  if (count < 1) {
    status = -1;
    return;
  }
  count = std::min(count, static_cast<int>(texts.size()));
  char escape = '@';
  PNOESC("GET", escape);
  LINE3(position[0], position[1], position[2], 0);
  for (int i = 0; i < count; ++i) {
    std::string line = ftPadded(texts[static_cast<std::size_t>(i)], 80).substr(0, 80);
    std::size_t n = ftTrimmed(line).size();
    // The two added characters must be counted in n, or PN2TXT would cut them off. They also make
    // a blank middle line non-empty, so it is still sent; a blank last line is skipped.
    if (i + 1 < count) {
      line = line.substr(0, n) + escape + "N";
      n += 2;
    }
    if (!ftTrimmed(line).empty()) PN2TXT(line, static_cast<int>(n));
  }
}

// Derives the missing side from the fixed aspect 376 : 588, then places the box so that the named
// corner, or the centre for "C", falls on (x, y). The box is returned as left, right, bottom, top.
void KELSIZ(std::string_view corner, float x, float y, std::string_view sizeKind, float size,
            std::span<float, 4> box) {
  const std::string_view kind = ftTrimmed(sizeKind);
  float width = 0.0f;
  float height = 0.0f;
  if (kind == "W" || kind == "w") {
    width = size;
    // A width of 0.94 gives a height of 1.47; the "H" branch turns 1.47 back into 0.94.
    height = size * kLogoHeight / kLogoWidth;
  } else if (kind == "H" || kind == "h") {
    height = size;
    width = size * kLogoWidth / kLogoHeight;
  } else {
    MSGPUT("Illegal size kind in KELSIZ:");
    MSGAPT(1, sizeKind);
    MSGSYS("KELSIZ");
  }
  const std::string_view c = ftTrimmed(corner);
  if (c == "UL") {
    box[0] = x, box[1] = x + width, box[2] = y - height, box[3] = y;
  } else if (c == "UR") {
    box[0] = x - width, box[1] = x, box[2] = y - height, box[3] = y;
  } else if (c == "LL") {
    box[0] = x, box[1] = x + width, box[2] = y, box[3] = y + height;
  } else if (c == "LR") {
    box[0] = x - width, box[1] = x, box[2] = y, box[3] = y + height;
  } else if (c == "C") {
    box[0] = x - width / 2, box[1] = x + width / 2, box[2] = y - height / 2, box[3] = y + height / 2;
  } else {
    MSGPUT("Illegal corner code in KELSIZ:");
    MSGAPT(1, corner);
    MSGSYS("KELSIZ");
  }
}

void PNDKEL(std::string_view corner, float x, float y, std::string_view sizeKind, float size,
            std::span<float, 4> box, int& status) {
  const PnCommon& p = pncommon();
  status = -1;
  if (PNWCHK("Drawing DIS", false, 1, "PNDKEL")) return;
  KELSIZ(corner, x, y, sizeKind, size, box);
  std::array<float, 7> data{};
  DATDEV({}, 0, data, 7);
  const float tol = 0.5f * std::min(data[4], data[6]);
  const int third = p.hardcopy ? pnBackground() : pnForeground();
  const auto& logo = p.colourTable.logo;
  // The logo's own colours are used when colour is on and both entries are set, that is, not
  // negative. Otherwise tablet and wave share the foreground and the sail is painted over them in
  // the background colour.
  const bool ownColours = p.colourInUse && logo[0] >= 0 && logo[1] >= 0;
  const std::array<int, 3> colours = ownColours ? std::array<int, 3>{logo[0], logo[1], third}
                                                   : std::array<int, 3>{pnForeground(), pnForeground(), pnBackground()};
  const float z = (p.window[4] + p.window[5]) / 2.0f;
  const float sx = (box[1] - box[0]) / kLogoWidth;
  const float sy = (box[3] - box[2]) / kLogoHeight;
  // The picture in progress is closed because each polygon below gets one of its own; a new one is
  // opened after the loop so that the caller can go on drawing.
  ENDPIC();
  for (const PnLogoPolygon& poly : pnLogoPolygons(tol)) {
    std::vector<float> px, py, pz;
    for (const auto& q : poly.points) {
      // The outline origin (8, 12) is taken off before scaling, so logo x = 8 falls on the left
      // edge and x = 384 on the right one.
      px.push_back(box[0] + (q[0] - kLogoOriginX) * sx);
      py.push_back(box[2] + (q[1] - kLogoOriginY) * sy);
      pz.push_back(z);
    }
    BGNPIC(1);
    COTIND(colours[static_cast<std::size_t>(poly.colour)]);
    POLY3(px, py, pz, static_cast<int>(px.size()), 1);
    ENDPIC();
  }
  BGNPIC(1);
  COTIND(pnForeground());
}

// ---------------------------------------------------------------------------
// Centring box
// ---------------------------------------------------------------------------

void PNWCTR(std::string_view option, int count, std::span<float> x, std::span<float> y, std::span<float> z) {
  PnCommon& p = pncommon();
  PnCentring& b = p.box;
  const std::string_view o = ftTrimmed(option);
  const std::size_t n = static_cast<std::size_t>(
      std::clamp(count, 0, static_cast<int>(std::min({x.size(), y.size(), z.size()}))));
  if (o == "SET") {
    if (n == 0) return;
    b.world = {x[0], x[0], y[0], y[0], z[0], z[0]};
    for (std::size_t i = 1; i < n; ++i) {
      b.world = {std::min(b.world[0], x[i]), std::max(b.world[1], x[i]), std::min(b.world[2], y[i]),
                 std::max(b.world[3], y[i]), std::min(b.world[4], z[i]), std::max(b.world[5], z[i])};
    }
    b.seen = b.world;
    b.added = b.visible = static_cast<int>(n);
  } else if (o == "RESET") {
    const auto& w = p.window;
    b.added = b.visible = 0;
    // The limits are stored swapped, as an empty box. The first ADD replaces them outright, and
    // CENTER without a visible point still yields the middle of the window.
    b.world = {w[1], w[0], w[3], w[2], w[5], w[4]};
    b.seen = b.world;
  } else if (o == "ADD") {
    for (std::size_t i = 0; i < n; ++i) {
      const auto widen = [&](std::array<float, 6>& box, bool first) {
        if (first) {
          box = {x[i], x[i], y[i], y[i], z[i], z[i]};
          return;
        }
        box = {std::min(box[0], x[i]), std::max(box[1], x[i]), std::min(box[2], y[i]),
               std::max(box[3], y[i]), std::min(box[4], z[i]), std::max(box[5], z[i])};
      };
      widen(b.world, b.added == 0);
      ++b.added;
      float wx = 0, wy = 0, wz = 0;
      USRWIN(x[i], y[i], z[i], wx, wy, wz);
      if (insideWindow(wx, wy)) {
        widen(b.seen, b.visible == 0);
        ++b.visible;
      }
    }
  } else if (o == "CENTER") {
    if (n < 1) return;
    x[0] = (b.seen[0] + b.seen[1]) / 2.0f;
    y[0] = (b.seen[2] + b.seen[3]) / 2.0f;
    z[0] = (b.seen[4] + b.seen[5]) / 2.0f;
  } else if (o == "FRAME") {
    if (n < 2) return;
    const auto& wb = b.world;
    // The edge of the new cube is the diagonal of the world box: sides 3, 4 and 12 give 13. Fewer
    // than three points, or a box of no extent, leave the window as it is.
    const float d = std::sqrt((wb[1] - wb[0]) * (wb[1] - wb[0]) + (wb[3] - wb[2]) * (wb[3] - wb[2]) +
                              (wb[5] - wb[4]) * (wb[5] - wb[4]));
    std::array<float, 6> f = p.window;
    if (b.added >= 3 && d > 0.0f) {
      const float mx = (wb[0] + wb[1]) / 2.0f, my = (wb[2] + wb[3]) / 2.0f, mz = (wb[4] + wb[5]) / 2.0f;
      f = {mx - d / 2, mx + d / 2, my - d / 2, my + d / 2, mz - d / 2, mz + d / 2};
      const std::array<float, 4> vp =
          p.selType > 0 ? pnDisplay(p.selType, p.selIndex).viewport : std::array<float, 4>{0, 1, 0, 1};
      PNWSWI(vp, f);
    }
    x[0] = f[0], x[1] = f[1], y[0] = f[2], y[1] = f[3], z[0] = f[4], z[1] = f[5];
  }
}

}  // namespace liskavor
