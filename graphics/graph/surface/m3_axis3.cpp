// The axes of the 3-D box: each axis is drawn along one edge of the box,
// chosen from where the eye stands so that it lies on the outside of the
// picture, with its ticks pointing away from the box. The current-axis
// record is left describing the axis in its own plane, so the graph
// layer's label and title routines annotate it as they annotate a plain
// axis.
#include <algorithm>
#include <cmath>

#include "graphics/graph/grfint.h"
#include "graphics/graph/surface/m3com.h"

namespace liskavor {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The eye's signed offset from the box planes of each direction, scaled
// as the view scales that direction: off[k][0] from the start plane,
// off[k][1] from the end plane. A parallel view has one direction for all.
using EyeOffsets = std::array<std::array<float, 2>, 3>;

EyeOffsets eyeOffsets(const M3Com& m, const GrfCom& g) {
  EyeOffsets off{};
  const float w = m.eyeUser[0];
  for (std::size_t k = 0; k < 3; ++k) {
    const float e = m.eyeUser[k + 1];
    const float s = m.scale[k];
    if (m.parallel) {
      off[k] = {e * s, e * s};
    } else {
      off[k] = {(e - w * g.axStart[k]) * s, (e - w * g.axEnd[k]) * s};
    }
  }
  return off;
}

// Ticks of the axis from LO to HI with step ST, as the 2-D axes count them;
// a step that gives no count (zero or not finite) gives no ticks.
void axisTicks(float lo, float hi, float st, float& first, int& count) {
  first = lo;
  count = 0;
  const float t = lo / st;
  if (!std::isfinite(t)) return;
  first = st * grfInt(lo >= 0 ? t + 0.9999f : t - 0.0001f);
  const float n = grfInt((hi - first) / st + 1.0001f);
  if (!std::isfinite(n)) return;
  // A count beyond any drawable number is cut rather than overflowed.
  count = static_cast<int>(std::clamp(n, 0.0f, 1.0e6f));
}

}  // namespace

void AXIS3(int axis) {
  M3Call call(710);
  if (!call) return;
  M3Com& m = m3com();
  if (!m.viewValid) m3BuildView();
  if (grfStopped()) return;
  if (!grfRange(axis, -3, 3, 1)) return;
  if (axis == 0) {
    grfError(113, axis, 1);
    return;
  }
  GrfCom& g = grfcom();
  const int d = std::abs(axis);
  const std::size_t k = at(d - 1);
  BGNTRN();
  MODTRN(0);
  IDEN();
  if (grfStopped()) return;
  // The 3-D axis keeps no cursor among the plain axes' saved ones.
  g.currentAxis = d;
  g.currentSide = 0;

  const EyeOffsets E = eyeOffsets(m, g);
  const std::array<float, 3> s = m.scale;
  // The box corner coordinate of direction K on side I (1 start, 2 end).
  auto plane = [&](std::size_t dir, int i) { return i == 1 ? g.axStart[dir] : g.axEnd[dir]; };
  for (int j = 1; j <= 3; ++j) SCAL(1 / s[at(j - 1)], j);

  bool reversed = false;
  float outward = 1;
  if (d == 3) {
    int ix = 0, iy = 0;
    if (E[0][0] * E[0][1] < 0) {
      // The eye stands between the two x planes.
      ix = E[1][0] <= 0 ? 1 : 2;
      iy = E[0][at(ix - 1)] >= 0 ? 1 : 2;
    } else {
      iy = E[0][0] >= 0 ? 1 : 2;
      ix = E[1][at(iy - 1)] <= 0 ? 1 : 2;
    }
    if (axis < 0) {
      ix = 3 - ix;
      iy = 3 - iy;
    }
    XLAT3(s[0] * plane(0, ix), s[1] * plane(1, iy), s[2] * g.axStart[2]);
    // Local x up the z axis; then the tick direction turns to face out.
    ROTAD(-90, 2);
    const float a = E[0][at(ix - 1)], b = E[1][at(iy - 1)];
    if (std::fabs(a) < std::fabs(b)) {
      ROTAD((b > 0 && axis > 0) || (b < 0 && axis < 0) ? -90.0f : 90.0f, 1);
    } else {
      ROTAD((a > 0 && axis < 0) || (a < 0 && axis > 0) ? 0.0f : 180.0f, 1);
    }
    if (axis < 0) ROTAD(180, 2);
    reversed = axis < 0;
  } else {
    // O is the other horizontal direction.
    const std::size_t o = d == 1 ? 1 : 0;
    const int iz = axis > 0 ? 1 : 2;
    outward = axis > 0 ? -1.0f : 1.0f;
    int side = 0;
    bool firstForm = false;
    if (E[o][0] * E[o][1] < 0) {
      side = std::fabs(E[o][0]) < std::fabs(E[o][1]) ? 1 : 2;
      firstForm = true;
    } else {
      side = E[o][0] >= 0 ? 2 : 1;
    }
    if (E[2][0] < 0) side = 3 - side;
    if (axis < 0) side = 3 - side;
    firstForm = firstForm && axis > 0;
    float base = 0;
    if (d == 1) {
      XLAT3(s[0] * g.axStart[0], s[1] * plane(1, side), s[2] * plane(2, iz));
    } else {
      XLAT3(s[0] * plane(0, side), s[1] * g.axStart[1], s[2] * plane(2, iz));
      base = -90;
      reversed = true;
    }
    // Turned half round where the text would otherwise read backwards.
    const float f = E[o][at(side - 1)];
    const bool turn = firstForm ? f < 0 : f >= 0;
    if (turn) reversed = !reversed;
    ROTAD(turn ? base + 180 : base, 3);
    // The axis plane: upright when the eye looks at it more from the side
    // than from above or below, else lying in the level of the axis.
    const float gz = E[2][at(iz - 1)];
    if (std::fabs(gz) <= std::fabs(f)) {
      ROTAD(90, 1);
    } else if (gz <= 0) {
      ROTAD(180, 1);
    }
  }
  if (grfStopped()) return;

  // The current-axis record in page units of the box's own scale.
  GrfAxis& r = g.axis;
  const float lo = g.axStart[k], hi = g.axEnd[k], st = g.axStep[k];
  const float q = s[k] * m.fitScale;
  r.start = lo;
  r.end = hi;
  r.step = st;
  r.cursor = 0;
  r.outward = outward;
  r.length = (hi - lo) * q;
  axisTicks(lo, hi, st, r.firstTick, r.tickCount);
  r.tickSpacing = st * q;
  r.firstTickOffset = (r.firstTick - lo) * q;
  if (reversed) {
    r.tickSpacing = -r.tickSpacing;
    r.length = -r.length;
    r.firstTickOffset = -r.firstTickOffset;
  }

  // The axis frame: local units back to the page's, through the view.
  Mat4 placement{};
  SAVTRN(placement);
  TRAN(m.view);
  COMP(placement);
  SCAL(1 / m.fitScale, 0);
  SAVTRN(r.frame);
  ENDTRN();
  if (grfStopped()) return;

  // The axis line and its ticks.
  r.plain = false;
  std::array<float, 10> chr{};
  DATCHR({}, 0, chr, 10);
  if (grfStopped()) return;
  const float t = outward * chr[1] * 0.5f;
  BGNTRN();
  MODTRN(0);
  COMP(r.frame);
  if (grfStopped()) return;
  LINE3(0, r.cursor, 0, 0);
  LINE3(r.length, r.cursor, 0, 1);
  float u = r.firstTickOffset;
  LINE3(u, r.cursor, 0, 0);
  for (int i = 0; i < r.tickCount && !grfStopped(); ++i) {
    LINE3(u, r.cursor + t, 0, 1);
    u += r.tickSpacing;
    LINE3(u, r.cursor, 0, 0);
  }
  if (grfStopped()) return;
  r.cursor += t;
  ENDTRN();
}

}  // namespace liskavor
