// The surface module of the graph layer: surfaces z = f(x, y) over a
// rectangular grid seen in perspective or parallel view. This header holds
// its frame: the entry every routine of the module passes, its state
// record, and the view that maps the 3-D box of the graph's x, y and z
// axes onto the plot area.
//
// User coordinates have z up; the core's 3-D pipeline has y up, and the
// view rotates one into the other. The view matrix maps user coordinates
// straight onto the graph page.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graph/grfcom.h"

namespace liskavor {

// The module's state.
struct M3Com {
  std::array<float, 3> eye{1, -1, 1};
  // 0 no view set; 1 perspective, 2 parallel (eye in user axes, scaled);
  // 3 perspective, 4 parallel (eye as VUANG set it, in the pipeline's axes).
  int projection = 0;
  std::array<float, 3> scale{1, 1, 1};
  std::array<bool, 3> scaleGiven{};
  bool viewValid = false;
  bool parallel = true;
  Mat4 view{};
  // The viewing direction (parallel) or eye point (perspective) in user
  // space, homogeneous as (w, x, y, z), each divided by 1 + w.
  std::array<float, 4> eyeUser{};
  float fitScale = 1;
  // Contours: the levels of the last contour map and its grid on the page
  // (node (i, j) at origin + (i - 1, j - 1) * spacing).
  float conFirst = 0, conLast = 0, conStep = 0;
  std::array<float, 2> conOrigin{}, conSpacing{};
  int conColumns = 0, conRows = 0;
  // Gridding of scattered points: the reach in cells and the power of the
  // inverse-distance weight.
  float scatterRadiusX = 2, scatterRadiusY = 2;
  float scatterPower = 2.0f;

  // The surface drawn last: its grid, its z range and how the visibility
  // tests treat it.
  float xmin = 0, ymin = 0, xmax = 1, ymax = 1;
  float dx = 1, dy = 1, rdx = 1, rdy = 1;
  int nx = 0, ny = 0;
  // Capacity of the caller's cell map in words, as PLOMA3 was given it.
  int mapWords = 0;
  float zlo = 0, zhi = 1;
  float floor = 0;  // where missing nodes are drawn
  float tolerance = 1.0e-4f;
  bool hidden = false;
  // 0 both sides of the surface, 1 only its upper side, 2 only its lower.
  int visibleSide = 0;
  // The first and last column (row) count as walls down to the floor.
  bool columnWalls = false, rowWalls = false;
  int meshPen = 1;
  // The last point M3LDRW moved or drew to, and its visibility code.
  std::array<float, 3> previous{};
  int previousCode = 0;
};

M3Com& m3com();
// Back to the state at program start (tests).
void m3Reset();

// Entry of every routine of the module: the graph-layer entry, plus the
// module's own defaults once after each package initialisation. False when
// the routine must not run. Leave through GREXIT.
bool M3ENTR(int number);

// Enters a routine of the module; leaves it when the guard goes out of
// scope, also when a serious error ends the routine early.
class M3Call {
 public:
  explicit M3Call(int number) : entered_(M3ENTR(number)) {}
  ~M3Call() {
    if (entered_) GREXIT();
  }
  M3Call(const M3Call&) = delete;
  M3Call& operator=(const M3Call&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool entered_;
};

void VUANG(float a, float b, float d);
void VUAND(float a, float b, float d);
void VUSCA(float s, int axis);
void M3TRN();
void M3VIEW();
// One axis of the 3-D box: AXIS 1 x, 2 y, 3 z; a negative AXIS takes the
// edge on the other side of the box. Leaves the current-axis record on it,
// so the label and title routines that follow write in the axis's plane.
void AXIS3(int axis);
// The contour map of Z(NX, NY) over the plot area: levels FIRST, FIRST +
// STEP, .. LAST, lines with pen code PEN (labels only when PEN <= 0), each
// labelled with its value where there is room. WORK (NWORK words) is
// scratch: the visited marks, one block of node signs and the point lists.
void PLOCON(std::span<const float> z, int nx, int ny, float first, float last, float step, int pen,
            std::span<int> work, int nwork);
// Scattered points (X, Y, Z) onto the MX x MY matrix ZOUT over the given
// extent by inverse-distance weights; W is work of MX x MY reals.
void PTSMAT(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
            std::span<float> zout, int mx, int my, std::span<float> w, float xmin, float xmax, float ymin,
            float ymax);
// Z(NX, NY) at increasing abscissae X and ordinates Y resampled onto the
// regular MX x MY matrix ZOUT by bilinear interpolation; INDEX is work of
// MX + MY integers.
void IRRMAT(std::span<const float> x, int nx, std::span<const float> y, int ny, std::span<const float> z,
            std::span<float> zout, int mx, int my, std::span<int> index, float xmin, float xmax, float ymin,
            float ymax);
// Builds the view of the current settings and the graph's 3-D box.
void m3BuildView();

// The surface Z(NX, NY) over the given extent as a mesh with hidden lines
// removed. WORK (NWORK words) receives the visibility of every node, 2 bits
// each; M3GRID and M3LIN read it afterwards.
void PLOMA3(std::span<const float> z, int nx, int ny, float xmin, float xmax, float ymin, float ymax,
            std::span<std::int32_t> work, int nwork);
// Grid lines on the walls of the 3-D box, hidden by the surface drawn last
// with the same Z and WORK.
void M3GRID(int option, int nxl, int nyl, int nzl, int mode, int side, std::span<const float> z, int nx,
            std::span<const std::int32_t> work);
// Moves (PEN 0) or draws from the previous point to (X, Y, Z), hidden by
// the surface ZMAT drawn last.
void M3LIN(float x, float y, float z, int pen, std::span<const float> zmat, int nx, std::span<const std::int32_t> work);
// Visibility of the point (X, Y, ZP) against the surface Z: 0 hidden, 1 seen
// from above, 2 seen from below.
int M3VCOD(std::span<const float> z, int nx, float x, float y, float zp);
// The cell map: 2 bits per node (I, J) of the current surface.
void M3MPUT(std::span<std::int32_t> map, int i, int j, int code);
int M3MGET(std::span<const std::int32_t> map, int i, int j);
// Moves or draws to (X, Y, ZP) with hidden parts left out; I, J name the
// grid node the point stands on (I = 0 for any other point).
void M3LDRW(std::span<const float> z, int nx, std::span<const std::int32_t> map, float x, float y, float zp, int i,
            int j, int pen);
// Whether Z, NX and WORK fit the surface drawn last; raises error 11 or 71
// about the argument at the given position of the calling routine when not.
bool m3SurfaceArrays(std::span<const float> z, int nx, std::span<const std::int32_t> work, int zArg, int nxArg,
                     int workArg);

}  // namespace liskavor
