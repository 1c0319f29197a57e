// Transformations, window and viewport.
#include <algorithm>
#include <cmath>

#include "graphics/vorp.h"

namespace liskavor {

namespace {

constexpr float kDegree = 0.017453292f;

// Matrices are stored by columns: element (r, c) is at 4c + r, which puts a translation in
// elements 12 to 14. The text routines index the matrix directly and depend on this layout.
float& at(Mat4& m, int r, int c) { return m[static_cast<std::size_t>(4 * c + r)]; }
float at(const Mat4& m, int r, int c) { return m[static_cast<std::size_t>(4 * c + r)]; }

// Notes which argument is about to be checked, so it must run before RNGCHK or ERRSIG.
bool reportArgument(int position) {
  vorpcom().err[2] = position;
  return true;
}

// Sets the window (N = 2 or 3 axes) from limits W; false when an axis is
// too small (error 15 reported, later axes untouched).
bool setWindow(std::span<const float> w, int n) {
  VorpState& s = vorpcom();
  s.winDim = n;
  for (int axis = 0; axis < n; ++axis) {
    const std::size_t k = static_cast<std::size_t>(2 * axis);
    // Limits missing from a short span read as 0; if both are missing the size is 0 and the axis
    // is refused.
    const float lo = k < w.size() ? w[k] : 0.0f;
    const float hi = k + 1 < w.size() ? w[k + 1] : 0.0f;
    const float size = hi - lo;
    // Written as a negation so that a size that is not a number is refused too, as are reversed
    // limits.
    if (!(size >= kVorpTolerance)) {
      reportArgument(1);
      ERRSIG(152, 2 * axis + 1);
      return false;
    }
    s.winLim[k] = lo;
    s.winLim[k + 1] = hi;
    // Each axis keeps its size and centre next to its limits: -1 to 3 gives size 4 and centre 1.
    s.win[k] = size;
    s.win[k + 1] = lo + size / 2;
  }
  s.tolerance = s.win[0] * 1e-6f;
  // Until CSIZES is called, the character size follows the window: 1/80 of its width and 1/40 of
  // its height, so a window of 100 by 100 gives 1.25 by 2.5.
  if (s.charSizeSet == 0) {
    s.charWidth = std::fabs(s.winLim[1] - s.winLim[0]) * 0.0125f;
    s.charHeight = std::fabs(s.winLim[3] - s.winLim[2]) * 0.025f;
  }
  if (s.picture > 0) PCOPND(4, 11, std::span<const float>(s.win), 6);
  return true;
}

}  // namespace

void IDNMAT(Mat4& m) {
  m.fill(0.0f);
  for (int i = 0; i < 4; ++i) at(m, i, i) = 1.0f;
}

void VECMAT(const Mat4& m, const std::array<float, 4>& p, std::array<float, 4>& q) {
  // The sum is built apart from q, so p and q may be the same array; the coordinate conversions
  // below rely on this.
  std::array<float, 4> r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[static_cast<std::size_t>(i)] += at(m, i, j) * p[static_cast<std::size_t>(j)];
  q = r;
}

void MATMUL(const Mat4& a, const Mat4& b, Mat4& c) {
  // C may be the same matrix as A or B, because the product is complete before it is stored. B
  // acts on a point first, then A.
  Mat4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += at(a, i, k) * at(b, k, j);
      at(r, i, j) = sum;
    }
  c = r;
}

// Inverts M in place and returns 0, or -1 when it is singular; after -1 M holds a half-finished
// result and must not be used.
int MATINV(Mat4& m) {
  // Equilibrate columns, then rows, so the pivot test is scale free.
  std::array<float, 4> colScale{1, 1, 1, 1};
  std::array<float, 4> rowScale{1, 1, 1, 1};
  for (int c = 0; c < 4; ++c) {
    float big = 0.0f;
    for (int r = 0; r < 4; ++r) big = std::max(big, std::fabs(at(m, r, c)));
    // A column of zeros keeps scale 1 and is caught later by the pivot test.
    if (big > 0.0f) {
      colScale[static_cast<std::size_t>(c)] = big;
      for (int r = 0; r < 4; ++r) at(m, r, c) /= big;
    }
  }
  for (int r = 0; r < 4; ++r) {
    float big = 0.0f;
    for (int c = 0; c < 4; ++c) big = std::max(big, std::fabs(at(m, r, c)));
    if (big > 0.0f && big < 1.0f) {
      rowScale[static_cast<std::size_t>(r)] = big;
      for (int c = 0; c < 4; ++c) at(m, r, c) /= big;
    }
  }
  // Gauss-Jordan in place with full pivoting.
  std::array<int, 4> pivRow{};
  std::array<int, 4> pivCol{};
  std::array<bool, 4> used{};
  for (int step = 0; step < 4; ++step) {
    // Starts below zero so that even an all-zero remainder yields a candidate for the singularity
    // test.
    float big = -1.0f;
    int pr = 0;
    int pc = 0;
    for (int r = 0; r < 4; ++r) {
      if (used[static_cast<std::size_t>(r)]) continue;
      for (int c = 0; c < 4; ++c) {
        if (used[static_cast<std::size_t>(c)]) continue;
        if (std::fabs(at(m, r, c)) > big) {
          big = std::fabs(at(m, r, c));
          pr = r;
          pc = c;
        }
      }
    }
    if (big <= kVorpTolerance) return -1;
    used[static_cast<std::size_t>(pc)] = true;
    // Brings the pivot onto the diagonal. The exchange is recorded, since the inverse needs the
    // matching column exchange at the end.
    if (pr != pc)
      for (int c = 0; c < 4; ++c) std::swap(at(m, pr, c), at(m, pc, c));
    pivRow[static_cast<std::size_t>(step)] = pr;
    pivCol[static_cast<std::size_t>(step)] = pc;
    const float inv = 1.0f / at(m, pc, pc);
    // The pivot column becomes a column of the inverse in the same storage: it is set to the unit
    // column first, and the row operations then fill it in.
    at(m, pc, pc) = 1.0f;
    for (int c = 0; c < 4; ++c) at(m, pc, c) *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == pc) continue;
      const float f = at(m, r, pc);
      at(m, r, pc) = 0.0f;
      for (int c = 0; c < 4; ++c) at(m, r, c) -= at(m, pc, c) * f;
    }
  }
  // Row exchanges of the matrix turn into column exchanges of its inverse, undone in reverse
  // order.
  for (int step = 3; step >= 0; --step) {
    const int pr = pivRow[static_cast<std::size_t>(step)];
    const int pc = pivCol[static_cast<std::size_t>(step)];
    if (pr != pc)
      for (int r = 0; r < 4; ++r) std::swap(at(m, r, pr), at(m, r, pc));
  }
  // (D_r A D_c)^-1 = D_c^-1 A^-1 D_r^-1 with A scaled by 1/col and 1/row.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) at(m, r, c) = at(m, r, c) / colScale[static_cast<std::size_t>(r)] / rowScale[static_cast<std::size_t>(c)];
  return 0;
}

void TRNUPD() {
  VorpState& s = vorpcom();
  // With no transformation set the current matrix counts as the identity, so the operand is taken
  // over without a product.
  if (s.trnSet == 0) {
    s.ctm = s.operand;
    s.trnSet = -1;
    return;
  }
  // Mode 0 applies the new operation to points before the existing ones, mode 1 after them. A
  // translation by 5 followed by a scaling by 2 maps x to 2x + 5 in mode 0 and to 2(x + 5) in mode
  // 1.
  if (s.trnMode == 0) {
    MATMUL(s.ctm, s.operand, s.product);
  } else {
    MATMUL(s.operand, s.ctm, s.product);
  }
  s.ctm = s.product;
}

void VIEWMT(float ex, float ey, float ez, bool perspective) {
  VorpState& s = vorpcom();
  Mat4& m = s.operand;
  IDNMAT(m);
  const float len = std::sqrt(ex * ex + ey * ey + ez * ez);
  // An eye at the origin gives no viewing direction, so the current transformation is left as it
  // was.
  if (!(len > s.tolerance)) {
    ERRSIG(113, 0);
    return;
  }
  // The third row is the unit vector towards the eye, which turns the eye direction into the z
  // axis. The other two rows are made perpendicular to it.
  at(m, 2, 0) = ex / len;
  at(m, 2, 1) = ey / len;
  at(m, 2, 2) = ez / len;
  // Distance of the eye from the y axis. Near zero the formulas below would divide by it, so an
  // eye on that axis keeps the x axis as the first row.
  const float h = std::sqrt(ex * ex + ez * ez);
  if (std::fabs(h / len) >= 1e-5f) {
    at(m, 0, 0) = ez / h;
    at(m, 0, 1) = 0.0f;
    at(m, 0, 2) = -ex / h;
    at(m, 1, 0) = -ex * ey / (h * len);
    at(m, 1, 1) = h / len;
    at(m, 1, 2) = -ey * ez / (h * len);
  } else {
    at(m, 1, 0) = 0.0f;
    at(m, 1, 1) = ez / len;
    at(m, 1, 2) = -ey / len;
  }
  if (perspective) {
    // Makes the divisor 1 at the origin, falling to 0 at the eye. With the eye at (0, 0, 5), a
    // point at z = 2.5 gets 0.5 and appears twice as large.
    const float l2 = len * len;
    at(m, 3, 0) = -ex / l2;
    at(m, 3, 1) = -ey / l2;
    at(m, 3, 2) = -ez / l2;
    at(m, 3, 3) = 1.0f;
  }
  TRNUPD();
}

void IDEN() {
  if (!ENTCHK(26, -1)) return;
  IDNMAT(vorpcom().ctm);
  // Zero lets the conversions and text routines skip the matrix altogether.
  vorpcom().trnSet = 0;
}

void TRAN(const Mat4& m) {
  if (!ENTCHK(24, -1)) return;
  vorpcom().ctm = m;
  // Replaces the current transformation outright; COMP is the call that combines with it.
  vorpcom().trnSet = -1;
}

void SAVTRN(Mat4& m) {
  if (!ENTCHK(34, -1)) return;
  m = vorpcom().ctm;
}

void COMP(const Mat4& m) {
  if (!ENTCHK(25, -1)) return;
  vorpcom().operand = m;
  TRNUPD();
}

void XLAT3(float tx, float ty, float tz) {
  if (!ENTCHK(28, -1)) return;
  Mat4& m = vorpcom().operand;
  IDNMAT(m);
  at(m, 0, 3) = tx;
  at(m, 1, 3) = ty;
  at(m, 2, 3) = tz;
  TRNUPD();
}

void ROTAD(float angle, int axis) {
  VorpState& s = vorpcom();
  if (!ENTCHK(33, -1)) return;
  reportArgument(2);
  axis = RNGCHK(axis, 1, 3);
  if (s.stopped) return;
  const float a = angle * kDegree;
  const float c = std::cos(a);
  const float sn = std::sin(a);
  Mat4& m = s.operand;
  IDNMAT(m);
  // The two axes that turn, in the order that makes the turn
  // counter-clockwise seen from the positive axis.
  const int i = axis % 3;        // x: y, y: z, z: x
  const int j = (axis + 1) % 3;  // x: z, y: x, z: y
  // For axis 3, i is 0 and j is 1, so a turn of 90 degrees takes (1, 0) to (0, 1).
  at(m, i, i) = c;
  at(m, i, j) = -sn;
  at(m, j, i) = sn;
  at(m, j, j) = c;
  TRNUPD();
}

void SCAL(float factor, int axis) {
  VorpState& s = vorpcom();
  if (!ENTCHK(30, -1)) return;
  reportArgument(2);
  axis = RNGCHK(axis, 0, 3);
  if (s.stopped) return;
  Mat4& m = s.operand;
  IDNMAT(m);
  // Axis 0 scales all three axes by the same factor.
  for (int k = 1; k <= 3; ++k)
    if (axis == 0 || axis == k) at(m, k - 1, k - 1) = factor;
  TRNUPD();
}

void AXON(float ex, float ey, float ez) {
  if (!ENTCHK(38, -1)) return;
  VIEWMT(ex, ey, ez, false);
}

void PERS(float ex, float ey, float ez) {
  if (!ENTCHK(37, -1)) return;
  VIEWMT(ex, ey, ez, true);
}

void MODTRN(int mode) {
  VorpState& s = vorpcom();
  if (!ENTCHK(23, -1)) return;
  reportArgument(1);
  mode = RNGCHK(mode, 0, 1);
  if (s.stopped) return;
  s.trnMode = mode;
}

void BGNTRN() {
  VorpState& s = vorpcom();
  if (!ENTCHK(35, -1)) return;
  if (s.depth >= kVorpStackDepth) {
    ERRSIG(162, s.depth);
    return;
  }
  // The modes of all open levels are packed into one integer, the newest in the lowest bit: saving
  // mode 1 and then mode 0 gives 2. At depth 0 any old value is dropped.
  const int previous = s.depth == 0 ? 0 : s.stackModes;
  ++s.depth;
  const std::size_t k = static_cast<std::size_t>(s.depth - 1);
  s.stack[k] = s.ctm;
  // The flag is saved with the matrix, so that an untransformed state is restored as such.
  s.stackFlags[k] = s.trnSet;
  s.stackModes = s.trnMode + 2 * previous;
}

void ENDTRN() {
  VorpState& s = vorpcom();
  if (!ENTCHK(36, -1)) return;
  if (s.depth <= 0) {
    ERRSIG(162, 0);
    return;
  }
  const std::size_t k = static_cast<std::size_t>(s.depth - 1);
  s.ctm = s.stack[k];
  s.trnSet = s.stackFlags[k];
  // Takes the newest mode from the lowest bit, and the halving below uncovers the one before it: 2
  // gives mode 0 and leaves 1.
  s.trnMode = s.stackModes % 2;
  s.stackModes /= 2;
  --s.depth;
}

void WINDW(std::span<const float> w) {
  if (!ENTCHK(20, -1)) return;
  setWindow(w, 2);
}

void WINDW3(std::span<const float> w) {
  if (!ENTCHK(21, -1)) return;
  setWindow(w, 3);
}

void DATWIN(std::span<float> w) {
  if (!ENTCHK(306, -1)) return;
  const VorpState& s = vorpcom();
  // Copies low and high limits axis by axis, and fewer than six if the caller's span is shorter.
  std::copy_n(s.winLim.begin(), std::min<std::size_t>(6, w.size()), w.begin());
}

void VPORT(std::span<const float> v) {
  VorpState& s = vorpcom();
  if (!ENTCHK(40, 3)) return;
  for (int axis = 0; axis < 2; ++axis) {
    const std::size_t k = static_cast<std::size_t>(2 * axis);
    const float lo = k < v.size() ? v[k] : 0.0f;
    const float hi = k + 1 < v.size() ? v[k + 1] : 0.0f;
    const float size = hi - lo;
    if (!(size >= kVorpTolerance)) {
      reportArgument(1);
      ERRSIG(152, 2 * axis + 1);
      return;
    }
    // Size and centre, as for the window: 0 to 1 is kept as 1 and 0.5.
    s.vp[k] = size;
    s.vp[k + 1] = lo + size / 2;
  }
  s.vpDim = 2;
}

void USRWIN(float xu, float yu, float zu, float& xw, float& yw, float& zw) {
  if (!ENTCHK(250, -1)) return;
  const VorpState& s = vorpcom();
  std::array<float, 4> p{xu, yu, zu, 1.0f};
  if (s.trnSet != 0) VECMAT(s.ctm, p, p);
  // The division matters once a perspective is set; without one the fourth component normally
  // stays 1.
  xw = p[0] / p[3];
  yw = p[1] / p[3];
  zw = p[2] / p[3];
}

void WINUSR(int fresh, float xw, float yw, float zw, float& xu, float& yu, float& zu) {
  VorpState& s = vorpcom();
  if (!ENTCHK(249, -1)) return;
  reportArgument(1);
  fresh = RNGCHK(fresh, 0, 1);
  if (s.stopped) return;
  // FRESH = 1 inverts the current transformation again; 0 reuses the stored inverse, which is
  // right only if the transformation has not changed since.
  if (fresh == 1) {
    Mat4 m{};
    SAVTRN(m);
    --s.err[4];  // the read does not count as a call
    if (MATINV(m) != 0) {
      ERRSIG(503, -1);
      return;
    }
    // Stored only after a successful inversion, so a singular transformation leaves the earlier
    // inverse in place.
    s.inverse = m;
  }
  std::array<float, 4> p{xw, yw, zw, 1.0f};
  VECMAT(s.inverse, p, p);
  xu = p[0] / p[3];
  yu = p[1] / p[3];
  zu = p[2] / p[3];
}

void WINNDC(float xw, float yw, float zw, float& xn, float& yn, float& zn) {
  if (!ENTCHK(248, -1)) return;
  const VorpState& s = vorpcom();
  const float w[3] = {xw, yw, zw};
  float* n[3] = {&xn, &yn, &zn};
  // Takes the position as a fraction of the window, measured from its middle, and applies it to
  // the viewport: with window 0 to 10 and viewport 0 to 1, 2.5 gives (0.25 - 0.5) * 1 + 0.5 =
  // 0.25.
  for (std::size_t a = 0; a < 3; ++a)
    *n[a] = ((w[a] - s.winLim[2 * a]) / s.win[2 * a] - 0.5f) * s.vp[2 * a] + s.vp[2 * a + 1];
}

void NDCWIN(float xn, float yn, float zn, float& xw, float& yw, float& zw) {
  if (!ENTCHK(247, -1)) return;
  const VorpState& s = vorpcom();
  const float n[3] = {xn, yn, zn};
  float* w[3] = {&xw, &yw, &zw};
  // The exact reverse of WINNDC: with the same window and viewport, 0.25 gives 2.5 again.
  for (std::size_t a = 0; a < 3; ++a)
    *w[a] = (n[a] - s.vp[2 * a + 1] + 0.5f * s.vp[2 * a]) * s.win[2 * a] / s.vp[2 * a] + s.winLim[2 * a];
}

void CLICTL(int on) {
  VorpState& s = vorpcom();
  if (!ENTCHK(22, -1)) return;
  reportArgument(1);
  on = RNGCHK(on, 0, 1);
  if (s.stopped) return;
  // On is stored as -1. The text routines test only for nonzero and set it to 0 for a while when a
  // piece needs no clipping.
  s.clip = on == 1 ? -1 : 0;
}

}  // namespace liskavor
