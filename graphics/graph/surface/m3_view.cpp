// The surface module's entry and state, the view settings and the build
// of the view that fits the projected 3-D box into the plot area.
#include <algorithm>
#include <cmath>

#include "graphics/graph/grfint.h"
#include "graphics/graph/surface/m3com.h"

namespace liskavor {

namespace {

// The module's flag among the package's initialisation flags.
constexpr std::size_t kSurfaceInitFlag = 3;
constexpr float kDegree = 0.017453292f;

M3Com gM3;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

M3Com& m3com() { return gM3; }
void m3Reset() { gM3 = M3Com{}; }

bool M3ENTR(int number) {
  // GRENTR brings up the core and the graph defaults when they are due.
  const bool entered = GRENTR(number);
  VorpDeviceState& d = vorpdev();
  if (d.initFlags[kSurfaceInitFlag] == 0) {
    gM3 = M3Com{};
    d.initFlags[kSurfaceInitFlag] = 1;
  }
  return entered;
}

void VUANG(float a, float b, float d) {
  M3Call call(723);
  if (!call) return;
  if (d < 0 && grfError(112, -1, 3)) return;
  const float div = d > 0 ? d : 0.001f;
  gM3.eye = {std::sin(a) * std::cos(b) / div, std::sin(b) / div, std::cos(a) * std::cos(b) / div};
  gM3.projection = d != 0 ? 3 : 4;
  gM3.viewValid = false;
}

void VUAND(float a, float b, float d) {
  M3Call call(724);
  if (!call) return;
  if (d < 0) {
    if (grfError(112, -1, 3)) return;
    d = 0;
  }
  VUANG(a * kDegree, b * kDegree, d);
}

void VUSCA(float s, int axis) {
  M3Call call(725);
  if (!call) return;
  if (!grfRange(axis, 1, 3, 2)) return;
  gM3.scale[at(axis - 1)] = s;
  gM3.scaleGiven[at(axis - 1)] = true;
  gM3.viewValid = false;
}

void m3BuildView() {
  M3Com& m = gM3;
  const GrfCom& g = grfcom();
  for (std::size_t k = 0; k < 3; ++k)
    if (!m.scaleGiven[k]) m.scale[k] = 1.0f;
  const float sx = m.scale[0], sy = m.scale[1], sz = m.scale[2];
  if (m.projection == 0) {
    m.eye = {1, -1, 1};
    m.projection = 2;
  }
  std::array<float, 3> e = m.eye;
  bool perspective = m.projection == 3;
  if (m.projection == 1 || m.projection == 2) {
    e = {m.eye[0] * sx, m.eye[2] * sz, -m.eye[1] * sy};
    perspective = m.projection == 1;
  }
  std::array<float, 3> c{};
  for (std::size_t k = 0; k < 3; ++k) c[k] = (g.axStart[k] + g.axEnd[k]) / 2;

  BGNTRN();
  MODTRN(0);
  IDEN();
  if (perspective) {
    PERS(e[0], e[1], e[2]);
  } else {
    AXON(e[0], e[1], e[2]);
  }
  m.parallel = !perspective;
  XLAT3(-sx * c[0], -sz * c[2], sy * c[1]);
  // User z onto the pipeline's y.
  ROTAD(-90, 1);
  for (int k = 1; k <= 3; ++k)
    if (m.scaleGiven[at(k - 1)]) SCAL(m.scale[at(k - 1)], k);
  SAVTRN(m.view);

  Mat4 inverse = m.view;
  if (MATINV(inverse) != 0) {
    // A fatal error: the package has released everything, and any further
    // call of it here would clear the stop the callers must see.
    grfError(754, 0, 0);
    return;
  }
  std::array<float, 4> q{};
  VECMAT(inverse, {0, 0, 1, 0}, q);
  const float w1 = 1 + q[3];
  m.eyeUser = {q[3] / w1, q[0] / w1, q[1] / w1, q[2] / w1};

  std::array<float, 3> lo{1.0e30f, 1.0e30f, 1.0e30f}, hi{-1.0e30f, -1.0e30f, -1.0e30f};
  for (int corner = 0; corner < 8; ++corner) {
    std::array<float, 4> p{}, r{};
    for (std::size_t k = 0; k < 3; ++k) p[k] = (corner >> k) & 1 ? g.axEnd[k] : g.axStart[k];
    p[3] = 1;
    VECMAT(m.view, p, r);
    for (std::size_t k = 0; k < 3; ++k) {
      const float v = r[k] / r[3];
      lo[k] = std::min(lo[k], v);
      hi[k] = std::max(hi[k], v);
    }
  }
  IDEN();
  MODTRN(0);
  XLAT3((g.pageStart[0] + g.pageEnd[0]) / 2, (g.pageStart[1] + g.pageEnd[1]) / 2,
        (g.pageStart[2] + g.pageEnd[2]) / 2);
  // A direction the box does not extend in gives no bound.
  float fit = 1.0e30f;
  for (std::size_t k = 0; k < 3; ++k) {
    const float extent = hi[k] - lo[k];
    if (extent > 0) fit = std::min(fit, (g.pageEnd[k] - g.pageStart[k]) / extent);
  }
  m.fitScale = fit;
  SCAL(fit, 0);
  XLAT3(-(lo[0] + hi[0]) / 2, -(lo[1] + hi[1]) / 2, -(lo[2] + hi[2]) / 2);
  COMP(m.view);
  SAVTRN(m.view);
  ENDTRN();
  m.viewValid = true;
}

void M3TRN() {
  M3Call call(706);
  if (!call) return;
  if (!gM3.viewValid) m3BuildView();
  if (grfStopped()) return;
  COMP(gM3.view);
}

void M3VIEW() { M3TRN(); }

}  // namespace liskavor
