// Contour maps: the lines of equal value of a matrix over the plot area,
// traced cell by cell, each labelled with its value where there is room.
//
// The caller's work array carries everything that grows with the matrix:
//   - the visited marks, two bits per node in the surface module's cell map
//     layout: bit 0 for the bottom edge of the cell whose lower left corner
//     the node is, bit 1 for its left edge. Every edge of the grid is the
//     bottom or left edge of exactly one node, also the edges on the top
//     row and the right column, so each crossing is traced once per level;
//   - the node signs of the block being scanned for line starts;
//   - three lists of L reals: the x and y page coordinates of the line
//     being traced and its cumulative lengths.
// The matrix is split into at most 8 x 8 blocks whose value ranges let a
// level skip every block it cannot cross.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>

#include "graphics/graph/grfint.h"
#include "graphics/graph/surface/m3com.h"

namespace liskavor {

namespace {

constexpr int kMaxLevels = 1000;
constexpr int kMaxBlocks = 8;
constexpr int kLabelLength = 20;

std::size_t at(long long i) { return static_cast<std::size_t>(i); }

// One contour map in progress.
class ContourMap {
 public:
  ContourMap(std::span<const float> z, int nx, int ny, std::span<int> work, int mapWords, int blockWords, int listLength,
             float limit)
      : z_(z), nx_(nx), ny_(ny), work_(work), mapWords_(mapWords), blockWords_(blockWords), L_(listLength),
        limit_(limit) {}

  // Values at or near the undefined value, and values no arithmetic can
  // take, are missing.
  bool missing(float v) const { return !(std::isfinite(v) && v < limit_); }
  float value(int i, int j) const { return z_[at(static_cast<long long>(j - 1) * nx_ + (i - 1))]; }
  bool defined(int i, int j) const { return !missing(value(i, j)); }

  // The range of the defined values, overall and per block.
  void buildBlocks(int bx, int by) {
    bx_ = bx;
    by_ = by;
    nbx_ = std::min(kMaxBlocks, (nx_ - 2) / bx + 1);
    nby_ = std::min(kMaxBlocks, (ny_ - 2) / by + 1);
    lo_ = 1.0e30f;
    hi_ = -1.0e30f;
    for (int b = 0; b < nbx_; ++b)
      for (int c = 0; c < nby_; ++c) {
        float lo = 1.0e30f, hi = -1.0e30f;
        for (int i = b * bx + 1; i <= std::min(nx_, (b + 1) * bx + 1); ++i)
          for (int j = c * by + 1; j <= std::min(ny_, (c + 1) * by + 1); ++j) {
            const float v = value(i, j);
            if (missing(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
          }
        blockLo_[at(b)][at(c)] = lo;
        blockHi_[at(b)][at(c)] = hi;
        lo_ = std::min(lo_, lo);
        hi_ = std::max(hi_, hi);
      }
  }
  float minimum() const { return lo_; }
  float maximum() const { return hi_; }

  void setLevel(float v, float eps) {
    v_ = v;
    eps_ = eps;
    std::fill_n(work_.begin(), mapWords_, 0);
  }

  // A node's value as the level sees it: one within eps of the level is
  // moved off it, so no line runs through a node.
  float adjusted(int i, int j) const {
    const float z = value(i, j);
    if (std::fabs(z - v_) <= eps_) return z < v_ ? v_ - eps_ : v_ + eps_;
    return z;
  }
  // +1 at or above the level, -1 below, 10 missing.
  int sign(int i, int j) const {
    if (!defined(i, j)) return 10;
    return adjusted(i, j) >= v_ ? 1 : -1;
  }

  // Visited marks: BIT 0 the bottom edge, 1 the left edge of node (i, j).
  bool marked(int i, int j, int bit) const {
    const long long k = static_cast<long long>(i - 1) + static_cast<long long>(j - 1) * nx_;
    const auto word = static_cast<std::uint32_t>(work_[at(2 * k / 32)]);
    return (word >> ((2 * k) % 32 + bit)) & 1u;
  }
  void mark(int i, int j, int bit) {
    const long long k = static_cast<long long>(i - 1) + static_cast<long long>(j - 1) * nx_;
    auto word = static_cast<std::uint32_t>(work_[at(2 * k / 32)]);
    word |= 1u << ((2 * k) % 32 + bit);
    work_[at(2 * k / 32)] = static_cast<int>(word);
  }

  // The point lists: x (list 0), y (1) and cumulative length (2) of entry
  // K (from 0). The work array is integers; the reals keep their bits.
  float get(int list, int k) const { return std::bit_cast<float>(work_[listIndex(list, k)]); }
  void put(int list, int k, float v) { work_[listIndex(list, k)] = std::bit_cast<int>(v); }
  void swapEntries(int list, int a, int b) { std::swap(work_[listIndex(list, a)], work_[listIndex(list, b)]); }
  int listCapacity() const { return L_; }

  // The blocks whose range holds the level, and in each the starts of
  // lines: a crossed bottom or left edge not yet traced.
  template <typename Start>
  void scan(Start start) {
    for (int b = 0; b < nbx_; ++b)
      for (int c = 0; c < nby_; ++c) {
        if (!(blockLo_[at(b)][at(c)] <= v_ && v_ <= blockHi_[at(b)][at(c)])) continue;
        const int i0 = b * bx_ + 1, j0 = c * by_ + 1;
        const int i1 = std::min(nx_, i0 + bx_), j1 = std::min(ny_, j0 + by_);
        const int rowLength = bx_ + 1;
        for (int i = i0; i <= i1; ++i)
          for (int j = j0; j <= j1; ++j) blockSign(i - i0, j - j0, rowLength) = sign(i, j);
        for (int i = i0; i <= i1; ++i)
          for (int j = j0; j <= j1; ++j) {
            const int s = blockSign(i - i0, j - j0, rowLength);
            if (i + 1 <= i1 && s + blockSign(i + 1 - i0, j - j0, rowLength) == 0 && !marked(i, j, 0)) {
              if (!start(i, j, 1)) return;
            }
            if (j + 1 <= j1 && s + blockSign(i - i0, j + 1 - j0, rowLength) == 0 && !marked(i, j, 1)) {
              if (!start(i, j, 4)) return;
            }
          }
      }
  }

  float level() const { return v_; }
  int columns() const { return nx_; }
  int rows() const { return ny_; }

 private:
  std::size_t listIndex(int list, int k) const { return at(mapWords_ + blockWords_ + list * L_ + k); }
  int& blockSign(int di, int dj, int rowLength) { return work_[at(mapWords_ + dj * rowLength + di)]; }

  std::span<const float> z_;
  int nx_, ny_;
  std::span<int> work_;
  int mapWords_, blockWords_, L_;
  float limit_;
  int bx_ = 0, by_ = 0, nbx_ = 0, nby_ = 0;
  std::array<std::array<float, kMaxBlocks>, kMaxBlocks> blockLo_{}, blockHi_{};
  float lo_ = 0, hi_ = 0;
  float v_ = 0, eps_ = 0;
};

// The page geometry and text of one map's lines.
struct Page {
  float ox = 0, oy = 0, dx = 1, dy = 1;
  float x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // the plot area
};

// Tracing of one line from a starting edge.
class Tracer {
 public:
  Tracer(ContourMap& map, const Page& page) : map_(map), page_(page) {}

  // Traces the line through the edge E (1 bottom, 4 left) of node (i, j).
  // False when the line is longer than the lists.
  bool trace(int i, int j, int e) {
    n_ = 0;
    closed_ = false;
    if (!add(i, j, e)) return false;
    markEdge(i, j, e);
    // First direction: into the cell above (bottom edge) or to the right
    // (left edge); then, from a dead end, the other way.
    int end = follow(i, j, e);
    if (end < 0) return false;
    if (end == 1) {
      closed_ = true;
      return true;
    }
    reverse();
    end = e == 1 ? follow(i, j - 1, 3) : follow(i - 1, j, 2);
    return end >= 0;
  }
  int points() const { return n_; }
  bool closed() const { return closed_; }

 private:
  // The corners of cell (ci, cj) counter-clockwise: (ci, cj), (ci + 1, cj),
  // (ci + 1, cj + 1), (ci, cj + 1); edge e runs from corner e to e + 1.
  static void corner(int ci, int cj, int c, int& i, int& j) {
    static constexpr int di[] = {0, 1, 1, 0}, dj[] = {0, 0, 1, 1};
    i = ci + di[at(c - 1)];
    j = cj + dj[at(c - 1)];
  }
  static int next(int e) { return e % 4 + 1; }
  static int previous(int e) { return (e + 2) % 4 + 1; }

  // The node and bit that hold edge E of cell (ci, cj).
  static void edgeMark(int ci, int cj, int e, int& i, int& j, int& bit) {
    i = ci;
    j = cj;
    bit = 0;
    if (e == 2) {
      i = ci + 1;
      bit = 1;
    } else if (e == 3) {
      j = cj + 1;
    } else if (e == 4) {
      bit = 1;
    }
  }
  bool markedEdge(int ci, int cj, int e) const {
    int i = 0, j = 0, bit = 0;
    edgeMark(ci, cj, e, i, j, bit);
    return map_.marked(i, j, bit);
  }
  void markEdge(int ci, int cj, int e) {
    int i = 0, j = 0, bit = 0;
    edgeMark(ci, cj, e, i, j, bit);
    map_.mark(i, j, bit);
  }

  // Appends the crossing of edge E of cell (ci, cj); false when the lists
  // are full.
  bool add(int ci, int cj, int e) {
    if (n_ >= map_.listCapacity()) return false;
    int ia = 0, ja = 0, ib = 0, jb = 0;
    corner(ci, cj, e, ia, ja);
    corner(ci, cj, next(e), ib, jb);
    const float za = map_.adjusted(ia, ja), zb = map_.adjusted(ib, jb);
    const float f = (map_.level() - za) / (zb - za);
    const float xa = page_.ox + static_cast<float>(ia - 1) * page_.dx;
    const float ya = page_.oy + static_cast<float>(ja - 1) * page_.dy;
    const float xb = page_.ox + static_cast<float>(ib - 1) * page_.dx;
    const float yb = page_.oy + static_cast<float>(jb - 1) * page_.dy;
    map_.put(0, n_, xa + f * (xb - xa));
    map_.put(1, n_, ya + f * (yb - ya));
    ++n_;
    return true;
  }

  // Follows the line from cell (ci, cj), entered through its edge E, until
  // it closes (1), meets the grid's edge or a missing value (0) or fills
  // the lists (-1).
  int follow(int ci, int cj, int e) {
    while (true) {
      if (ci < 1 || cj < 1 || ci >= map_.columns() || cj >= map_.rows()) return 0;
      std::array<int, 4> s{};
      for (int c = 1; c <= 4; ++c) {
        int i = 0, j = 0;
        corner(ci, cj, c, i, j);
        s[at(c - 1)] = map_.sign(i, j);
      }
      if (std::find(s.begin(), s.end(), 10) != s.end()) return 0;
      auto crossed = [&](int edge) { return s[at(edge - 1)] != s[at(next(edge) - 1)]; };
      const int before = previous(e), after = next(e), opposite = next(after);
      int out = 0;
      if (crossed(before) && crossed(after)) {
        // A saddle: the mean of the corners tells which pair of corners the
        // level joins.
        float mean = 0;
        for (int c = 1; c <= 4; ++c) {
          int i = 0, j = 0;
          corner(ci, cj, c, i, j);
          mean += map_.adjusted(i, j);
        }
        const int centre = mean / 4 >= map_.level() ? 1 : -1;
        out = s[at(e - 1)] != centre ? before : after;
      } else if (crossed(before)) {
        out = before;
      } else if (crossed(opposite)) {
        out = opposite;
      } else if (crossed(after)) {
        out = after;
      } else {
        return 0;
      }
      const bool back = markedEdge(ci, cj, out);
      if (!add(ci, cj, out)) return -1;
      if (back) return 1;
      markEdge(ci, cj, out);
      // Into the neighbour across the exit edge, entering by its opposite.
      static constexpr int stepI[] = {0, 1, 0, -1}, stepJ[] = {-1, 0, 1, 0};
      ci += stepI[at(out - 1)];
      cj += stepJ[at(out - 1)];
      e = next(next(out));
    }
  }

  void reverse() {
    for (int a = 0, b = n_ - 1; a < b; ++a, --b) {
      map_.swapEntries(0, a, b);
      map_.swapEntries(1, a, b);
    }
  }

  ContourMap& map_;
  const Page& page_;
  int n_ = 0;
  bool closed_ = false;
};

// Draws one traced line of N points and labels it.
class LineDrawer {
 public:
  LineDrawer(ContourMap& map, const Page& page, float step, int pen, int labelColour, float h)
      : map_(map), page_(page), step_(step), pen_(pen > 0 ? pen : -1), labelColour_(labelColour), h_(h) {}

  // The level's label: its text and the label box's length and height.
  void setLabel(float v) {
    int kind = 0, width = 0, decimals = 0;
    NICFMT(0, 0, v, kind, width, decimals);
    FixedText<kLabelLength> field;
    int start = 1;
    float w = 0;
    LABTXT(v, kind, width, decimals, start, field.span(), w, kLabelLength);
    // Drawn from its first non-blank character.
    std::string_view t = field.view().substr(at(std::clamp(start, 1, kLabelLength) - 1));
    const std::size_t lead = t.find_first_not_of(' ');
    t = lead == std::string_view::npos ? std::string_view{} : t.substr(lead, t.find_last_not_of(' ') - lead + 1);
    text_.assign(t);
    int lines = 0;
    w = 0;
    if (!text_.empty()) DATCXC(text_, w, lines);
    u_ = w + 2 * 0.5f * h_;
    // The label box: a quarter of the character height above and below the
    // text's body.
    hb_ = 2 * 0.25f * h_ + kVorpBodyHeight * h_;
  }

  void draw(int n, bool closed) {
    auto P = [&](int k) { return std::array<float, 2>{map_.get(0, k), map_.get(1, k)}; };
    // A closed line gets the point after its start once more at its end,
    // so that a label may reach over the closing point.
    int stored = n;
    if (closed && n >= 2 && n < map_.listCapacity()) {
      map_.put(0, n, map_.get(0, 1));
      map_.put(1, n, map_.get(1, 1));
      stored = n + 1;
    }
    map_.put(2, 0, 0);
    for (int k = 1; k < stored; ++k) {
      const auto a = P(k - 1), b = P(k);
      map_.put(2, k, map_.get(2, k - 1) + std::hypot(b[0] - a[0], b[1] - a[1]));
    }
    const float T = map_.get(2, n - 1);
    const bool labelled = n >= 3;
    const float S = std::min(std::max(0.8f - u_, u_), T);
    const float A = std::max(0.2f * T - u_ / 2, u_);
    float acc = closed ? S * 1.0001f + 1.0e-6f : S - A;
    bool labelling = labelled && !text_.empty();

    GRPNT(P(0)[0], P(0)[1], 0);
    int k = 0;
    while (true) {
      if (grfStopped()) return;
      if (labelling && acc >= S) {
        const float remaining = T - map_.get(2, k);
        if (remaining <= u_) {
          labelling = false;
        } else {
          int i = 0;
          if (tryLabel(k, stored, i)) {
            acc = std::hypot(P(i)[0] - mid_[0], P(i)[1] - mid_[1]);
            k = i;
            if (k >= n - 1) return;
            continue;
          }
        }
      }
      if (k >= n - 1) return;
      const auto b = P(k + 1);
      GRPNT(b[0], b[1], pen_);
      acc += map_.get(2, k + 1) - map_.get(2, k);
      ++k;
    }
  }

 private:
  // How steep the matrix is in the grid cell under page point (x, y), in
  // value per page unit.
  float gradient(float x, float y) const {
    const int nx = map_.columns(), ny = map_.rows();
    const int ci = std::clamp(static_cast<int>(grfInt((x - page_.ox) / page_.dx)) + 1, 1, nx - 1);
    const int cj = std::clamp(static_cast<int>(grfInt((y - page_.oy) / page_.dy)) + 1, 1, ny - 1);
    auto diff = [&](int ia, int ja, int ib, int jb) {
      if (!map_.defined(ia, ja) || !map_.defined(ib, jb)) return -1.0f;
      return std::fabs(map_.value(ib, jb) - map_.value(ia, ja));
    };
    auto component = [&](float d1, float d2, float spacing) {
      if (d1 < 0 || d2 < 0) return 0.0f;
      return std::max(d1, d2) / spacing;
    };
    const float gx = component(diff(ci, cj, ci + 1, cj), diff(ci, cj + 1, ci + 1, cj + 1), page_.dx);
    const float gy = component(diff(ci, cj, ci, cj + 1), diff(ci + 1, cj, ci + 1, cj + 1), page_.dy);
    return std::sqrt(gx * gx + gy * gy);
  }

  // Tries a label starting at point K; on success draws it and the line up
  // to the point I where the label ends.
  bool tryLabel(int k, int stored, int& i) {
    const float sx = map_.get(0, k), sy = map_.get(1, k);
    const float g = gradient(sx, sy);
    // Neighbouring lines closer than the label is high: no room.
    if (g != 0 && hb_ > step_ / g) return false;
    // The first point a label length away; the line up to it must be
    // nearly straight.
    i = k + 1;
    float chord = 0;
    for (; i < stored; ++i) {
      chord = std::hypot(map_.get(0, i) - sx, map_.get(1, i) - sy);
      if (chord >= u_) break;
    }
    if (i >= stored) return false;
    const float path = map_.get(2, i) - map_.get(2, k);
    if (!(path > 0) || chord / path < 0.95f) return false;
    // The label's end on the last segment, in fifths of it.
    const float ax = map_.get(0, i - 1), ay = map_.get(1, i - 1);
    const float bx = map_.get(0, i), by = map_.get(1, i);
    float ex = bx, ey = by;
    for (int m = 1; m <= 5; ++m) {
      const float f = 0.2f * static_cast<float>(m);
      const float qx = ax + f * (bx - ax), qy = ay + f * (by - ay);
      if (std::hypot(qx - sx, qy - sy) >= u_) {
        ex = qx;
        ey = qy;
        break;
      }
    }
    float angle = std::atan2(ey - sy, ex - sx);
    // Text that would run to the left is turned round to read upright.
    if (std::cos(angle) < 0) angle += angle > 0 ? -3.1415927f : 3.1415927f;
    const float c = std::cos(angle), s = std::sin(angle);
    mid_ = {(sx + ex) / 2, (sy + ey) / 2};
    std::array<float, 4> bxs{}, bys{};
    auto box = [&](float halfU, float halfH) {
      const float ux = halfU * c, uy = halfU * s, vx = -halfH * s, vy = halfH * c;
      bxs = {mid_[0] - ux - vx, mid_[0] + ux - vx, mid_[0] + ux + vx, mid_[0] - ux + vx};
      bys = {mid_[1] - uy - vy, mid_[1] + uy - vy, mid_[1] + uy + vy, mid_[1] - uy + vy};
    };
    box(u_ / 2 + 0.5f * h_, hb_ / 2 + 0.5f * h_);
    for (std::size_t q = 0; q < 4; ++q)
      if (!(bxs[q] >= page_.x0 && bxs[q] <= page_.x1 && bys[q] >= page_.y0 && bys[q] <= page_.y1)) return false;
    box(u_ / 2, hb_ / 2);
    if (BLKLAB(bxs, bys, 4, 0) != 1) return false;

    // The stretch under the label stays empty.
    GRPNT(ex, ey, 0);
    GRPNT(bx, by, pen_);
    std::array<int, 5> attrs{};
    DATATR(attrs, 5, {}, 0);
    const int lineColour = attrs[4];
    if (lineColour != labelColour_) COTIND(labelColour_);
    GRPNT(mid_[0], mid_[1], 0);
    CROTA(angle);
    CHARC(text_);
    if (lineColour != labelColour_) COTIND(lineColour);
    GRPNT(bx, by, 0);
    return !grfStopped();
  }

  ContourMap& map_;
  const Page& page_;
  float step_;
  int pen_;
  int labelColour_;
  float h_;
  std::string text_;
  float u_ = 0, hb_ = 0;
  std::array<float, 2> mid_{};
};

}  // namespace

void PLOCON(std::span<const float> z, int nx, int ny, float first, float last, float step, int pen,
            std::span<int> work, int nwork) {
  M3Call call(740);
  if (!call) return;
  if (!grfRange(nx, 1, 1000, 2) || !grfRange(ny, 1, 1000, 3)) return;
  M3Com& m = m3com();
  m.conFirst = first;
  m.conLast = last;
  m.conStep = step;
  // Levels: a count that no arithmetic gives (no step, infinite or
  // undefined bounds) is as bad as too many.
  const float count = (last - first) / step;
  if (!(last - first >= 0) || !std::isfinite(count) || grfInt(count) >= kMaxLevels) {
    grfError(152, kMaxLevels, 0);
    return;
  }
  // One column or row spans no cell.
  if (nx < 2 || ny < 2) {
    grfError(732, nx < 2 ? nx : ny, nx < 2 ? 2 : 3);
    return;
  }
  const long long nodes = static_cast<long long>(nx) * ny;
  if (z.size() < static_cast<std::size_t>(nodes)) return;
  // No more words than the array holds.
  const int words = std::clamp(nwork, 0, static_cast<int>(std::min<std::size_t>(work.size(), 1u << 30)));
  const int mapWords = static_cast<int>((nodes + 15) / 16);
  const int blockWords = std::max(6, nx / 8 + 2) * std::max(6, ny / 8 + 2);
  const int L = (words - mapWords - blockWords) / 3;
  if (L < 4) {
    grfError(712, nwork, 9);
    return;
  }

  GrfCom& g = grfcom();
  Page page;
  page.x0 = g.pageStart[0];
  page.x1 = g.pageEnd[0];
  page.y0 = g.pageStart[1];
  page.y1 = g.pageEnd[1];
  page.ox = page.x0;
  page.oy = page.y0;
  page.dx = (page.x1 - page.x0) / static_cast<float>(nx - 1);
  page.dy = (page.y1 - page.y0) / static_cast<float>(ny - 1);
  m.conOrigin = {page.ox, page.oy};
  m.conSpacing = {page.dx, page.dy};
  m.conColumns = nx;
  m.conRows = ny;

  LINE3(page.x0, page.y0, 0, 0);
  if (grfStopped()) return;
  ContourMap map(z, nx, ny, work, mapWords, blockWords, L, 0.9f * g.undefined);
  map.buildBlocks(std::max(5, nx / 8 + 1), std::max(5, ny / 8 + 1));
  const float lo = map.minimum(), hi = map.maximum();
  // The range in double: the difference of two far-apart reals may lie
  // beyond the reals.
  const double range = (static_cast<double>(hi) - lo) * 1.1;
  if (!(range > 0) || first > hi || last < lo) return;
  const auto eps = static_cast<float>(range * 0.0002);

  std::array<float, 10> chr{};
  DATCHR({}, 0, chr, 10);
  std::array<int, 5> attrs{};
  DATATR(attrs, 5, {}, 0);
  CJUST(0.5f, 0.5f * kVorpBodyHeight);
  if (grfStopped()) return;

  Tracer tracer(map, page);
  LineDrawer drawer(map, page, step, pen, attrs[4], chr[1]);
  bool drew = false;
  bool failed = false;
  float v = first;
  for (int levels = 0; levels < kMaxLevels && v <= last + 0.001f * step && v <= hi && !failed;
       ++levels, v += step) {
    if (v < lo) continue;
    map.setLevel(v, eps);
    drawer.setLabel(v);
    if (grfStopped()) return;
    map.scan([&](int i, int j, int e) {
      if (!tracer.trace(i, j, e)) {
        // The line does not fit the lists.
        grfError(714, nwork, 9);
        failed = true;
        return false;
      }
      drawer.draw(tracer.points(), tracer.closed());
      drew = true;
      return !grfStopped();
    });
    if (grfStopped()) return;
  }
  if (failed) return;
  CROTA(chr[7]);
  CJUST(chr[8], chr[9]);
  if (drew) GRPNT(0, 0, -1);
}

}  // namespace liskavor
