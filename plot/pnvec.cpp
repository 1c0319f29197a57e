// Data vectors, curves and the curve slots of a graph.
//
// The vector pool holds every array a graph will draw, packed without gaps:
// the vectors of one kind fill the first `used` places of their pool in
// table order, so a vector that is deleted (or re-created with another
// length) moves everything behind it down. Vectors and slots are always
// found by id, never by using an id as a table position: ids only grow
// between two kills, while positions change with every deletion.
#include <algorithm>
#include <cmath>

#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"
#include "plot/pnlocal.h"

namespace liskavor {

namespace {

// The largest real of the machine constants: the start of a range scan.
constexpr float kHuge = 1.7014118e38f;
// Reals scanned per piece when a range is taken.
constexpr int kScanPiece = 40;

constexpr std::array<std::string_view, 7> kTypeNames = {"Points", "Histogram", "Bar2D", "Bar3D",
                                                         "Pie2D",  "Surface",   "Contour"};
constexpr std::array<int, 7> kTypeCodes = {kPnPoints, kPnHistogram, kPnBar2D, kPnBar3D, kPnPie2D, kPnSurface, kPnContour};

PnVectorPool& pool() { return pncommon().vectors; }
PnCurveTable& curves() { return pncommon().curves; }

bool curveExists(int curve) { return curve >= 1 && curve < curves().next; }

// Removes table entry K and closes the gap it leaves in its pool.
void removeEntry(int k) {
  PnVectorPool& v = pool();
  const PnVectorEntry gone = v.table[static_cast<std::size_t>(k)];
  if (gone.kind == kPnRealVector) {
    auto begin = v.reals.begin() + (gone.start - 1);
    std::copy(begin + gone.length, v.reals.begin() + v.realsUsed, begin);
    v.realsUsed -= gone.length;
  } else {
    const int size = gone.length * gone.width;
    auto begin = v.labels.begin() + (gone.start - 1);
    std::copy(begin + size, v.labels.begin() + v.labelsUsed, begin);
    v.labelsUsed -= size;
  }
  for (int i = 0; i < v.count; ++i) {
    PnVectorEntry& e = v.table[static_cast<std::size_t>(i)];
    if (i == k || e.kind != gone.kind || e.start <= gone.start) continue;
    e.start -= gone.kind == kPnRealVector ? gone.length : gone.length * gone.width;
  }
  std::copy(v.table.begin() + k + 1, v.table.begin() + v.count, v.table.begin() + k);
  --v.count;
}

int findVectorOfKind(int id, int kind) {
  const int k = pnFindVector(id);
  return k >= 0 && pool().table[static_cast<std::size_t>(k)].kind == kind ? k : -1;
}

// Stores a vector of KIND with N elements of SIZE pool places each, new
// (ID < 1) or in place of vector ID; COPY fills its places. Status 0, 1 no
// room, 2 no vector of that kind with that id.
template <typename Copy>
void storeVector(int& id, int kind, int n, int size, Copy copy, int& status) {
  PnVectorPool& v = pool();
  const bool real = kind == kPnRealVector;
  const int capacity = real ? kPnRealPool : kPnLabelPool;
  int& used = real ? v.realsUsed : v.labelsUsed;
  const long long places = static_cast<long long>(n) * size;
  if (n < 0 || places > capacity) {
    status = 1;
    return;
  }
  int keepId = 0;
  if (id >= 1) {
    const int k = findVectorOfKind(id, kind);
    if (k < 0) {
      status = 2;
      return;
    }
    PnVectorEntry& e = v.table[static_cast<std::size_t>(k)];
    const int old = e.length * (real ? 1 : e.width);
    if (used - old + places > capacity) {
      status = 1;
      return;
    }
    if (e.length == n && (real || e.width == size)) {
      copy(e.start);
      status = 0;
      return;
    }
    keepId = id;
    removeEntry(k);
  } else if (used + places > capacity || v.count >= kPnMaxVectors) {
    status = 1;
    return;
  }
  PnVectorEntry& e = v.table[static_cast<std::size_t>(v.count++)];
  e.id = keepId != 0 ? keepId : v.nextId++;
  e.kind = kind;
  e.start = used + 1;
  e.length = n;
  e.width = real ? 0 : size;
  used += static_cast<int>(places);
  copy(e.start);
  id = e.id;
  status = 0;
}

PnCurve* currentCurve() {
  const int c = curves().current;
  return curveExists(c) ? &curves().curves[static_cast<std::size_t>(c - 1)] : nullptr;
}

// The type code of a type name, 0 when it matches none.
int typeCode(std::string_view name) {
  const int k = LXKWMT(ftStripped(name), kTypeNames, static_cast<int>(kTypeNames.size()));
  return k >= 1 ? kTypeCodes[static_cast<std::size_t>(k - 1)] : 0;
}

// Puts TYPE into slot S; a fill still DEFAULT takes the settings' fill of
// the new kind of curve.
void putType(PnCurveSlot& s, int type) {
  const PnCommon& p = pncommon();
  s.type = type;
  if (s.fill != kPnDefault) return;
  if (type == kPnHistogram) s.fill = p.histFill;
  if (type == kPnBar2D || type == kPnBar3D) s.fill = p.barFill;
  if (type == kPnPie2D) s.fill = p.pieFill;
}

void badType(std::string_view name) {
  MSGPUT("PNOCTY called with illegal curve type:");
  MSGAPT(1, name);
  MSGUSE(2);
}

// The range of N values of the real vector at table entry K.
void scanRange(int k, float& vmin, float& vmax) {
  const PnVectorEntry& e = pool().table[static_cast<std::size_t>(k)];
  vmin = kHuge;
  vmax = -kHuge;
  std::array<float, kScanPiece> piece{};
  for (int first = 1; first <= e.length; first += kScanPiece) {
    int n = kScanPiece;
    int st = 0;
    PNWVRD(e.id, first, n, piece, st);
    for (int i = 0; i < n; ++i) {
      vmin = std::min(vmin, piece[static_cast<std::size_t>(i)]);
      vmax = std::max(vmax, piece[static_cast<std::size_t>(i)]);
    }
  }
}

float valueAt(int id, int index) {
  std::array<float, 1> v{};
  int n = 1;
  int st = 0;
  PNWVRD(id, index, n, v, st);
  return v[0];
}

}  // namespace

// ---------------------------------------------------------------------------
// Look-ups
// ---------------------------------------------------------------------------

int pnFindVector(int id) {
  const PnVectorPool& v = pool();
  for (int i = 0; i < v.count; ++i)
    if (v.table[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

PnGraph& pnGraph() {
  const PnCommon& p = pncommon();
  return pnDisplay(kPnGraph, p.selType == kPnGraph ? p.selIndex : p.reserved).graph;
}

int pnFindSlot(int curve) {
  const PnGraph& g = pnGraph();
  for (int i = 0; i < g.slotCount; ++i)
    if (g.slots[static_cast<std::size_t>(i)].curve == curve) return i;
  return -1;
}

std::string_view pnCurveLegend(int curve) {
  if (!curveExists(curve)) return {};
  return curves().curves[static_cast<std::size_t>(curve - 1)].legend.trimmed();
}

void pnWillNotBeDrawn(std::string_view lead, int slot, std::string_view legend) {
  MSGPUT(lead);
  MSGAPI(1, slot);
  if (!ftTrimmed(legend).empty()) {
    MSGAPT(1, "with legend:");
    MSGAPT(1, ftTrimmed(legend));
  }
  MSGAPT(1, "will not be drawn.");
}

void pnResetGraph(PnGraph& g) {
  // The fixed limits themselves survive a reset; only their use is off.
  std::array<std::array<float, 3>, 3> limits{};
  for (std::size_t a = 0; a < 3; ++a) limits[a] = {g.axes[a].min, g.axes[a].max, g.axes[a].step};
  g = PnGraph{};
  const std::string_view titles[] = {"X", "Y", "Z"};
  for (std::size_t a = 0; a < 3; ++a) {
    g.axes[a].title = titles[a];
    g.axes[a].min = limits[a][0];
    g.axes[a].max = limits[a][1];
    g.axes[a].step = limits[a][2];
  }
}

// ---------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------

void PNSVEC(int& id, int n, std::span<const float> values, int& status) {
  // A count beyond the caller's values would read past them: no room.
  if (n > static_cast<int>(values.size())) {
    status = 1;
    return;
  }
  storeVector(
      id, kPnRealVector, n, 1,
      [&](int start) { std::copy_n(values.begin(), std::max(n, 0), pool().reals.begin() + (start - 1)); }, status);
}

void pnStoreLabels(int& id, int n, int width, std::span<const std::string_view> labels, int& status) {
  if (width < 1 || n > static_cast<int>(labels.size())) {
    status = 1;
    return;
  }
  storeVector(
      id, kPnLabelVector, n, width,
      [&](int start) {
        auto at = pool().labels.begin() + (start - 1);
        for (int i = 0; i < n; ++i, at += width) {
          const std::string text = ftPadded(labels[static_cast<std::size_t>(i)], static_cast<std::size_t>(width));
          std::copy(text.begin(), text.end(), at);
        }
      },
      status);
}

void PNKVEC(int id) {
  PnVectorPool& v = pool();
  if (id < 0) {
    v.count = 0;
    v.realsUsed = 0;
    v.labelsUsed = 0;
    v.nextId = 1;
    return;
  }
  const int k = pnFindVector(id);
  if (k >= 0) removeEntry(k);
}

int PNWVLN(int id) {
  const int k = pnFindVector(id);
  return k < 0 ? 0 : pool().table[static_cast<std::size_t>(k)].length;
}

void PNWVRD(int id, int first, int& n, std::span<float> values, int& status) {
  const int k = findVectorOfKind(id, kPnRealVector);
  if (k < 0) {
    n = 0;
    status = 2;
    return;
  }
  const PnVectorEntry& e = pool().table[static_cast<std::size_t>(k)];
  first = std::max(first, 1);
  n = std::clamp(std::min({n, e.length - first + 1, static_cast<int>(values.size())}), 0, e.length);
  if (n > 0) std::copy_n(pool().reals.begin() + (e.start - 1 + first - 1), n, values.begin());
  status = 0;
}

void PNWLRD(int id, int first, int& n, std::span<FText> texts, int& status) {
  const int k = findVectorOfKind(id, kPnLabelVector);
  if (k < 0) {
    n = 0;
    status = 2;
    return;
  }
  const PnVectorEntry& e = pool().table[static_cast<std::size_t>(k)];
  first = std::max(first, 1);
  n = std::clamp(std::min({n, e.length - first + 1, static_cast<int>(texts.size())}), 0, e.length);
  status = 0;
  for (int i = 0; i < n; ++i) {
    FText t = texts[static_cast<std::size_t>(i)];
    const std::size_t at = static_cast<std::size_t>(e.start - 1 + (first - 1 + i) * e.width);
    ftBlank(t);
    const std::size_t fit = std::min(t.size(), static_cast<std::size_t>(e.width));
    std::copy_n(pool().labels.begin() + static_cast<std::ptrdiff_t>(at), fit, t.begin());
    if (t.size() < static_cast<std::size_t>(e.width)) status = 4;
  }
}

void PNWCRG(std::string_view axis, int curve, float& vmin, float& vmax, int& status) {
  status = 2;
  const int slot = pnFindSlot(curve);
  if (slot < 0 || !curveExists(curve)) return;
  const PnCurveSlot& s = pnGraph().slots[static_cast<std::size_t>(slot)];
  const PnCurve& c = curves().curves[static_cast<std::size_t>(curve - 1)];
  const std::string_view a = ftTrimmed(axis);
  const int id = a == "X" ? c.x : a == "Y" ? c.y : a == "Z" ? c.z : 0;
  if (id == 0) return;
  const int k = pnFindVector(id);
  if (k < 0) return;
  const PnVectorEntry& e = pool().table[static_cast<std::size_t>(k)];
  if (e.kind == kPnLabelVector) {
    vmin = vmax = 0.0f;
    status = 1;
    return;
  }
  status = 0;
  const int n = e.length;
  if (a == "X" && s.type == kPnHistogram && n > 0) {
    // Bin centres: the outer bins reach half a bin beyond the first and
    // last centre, half their width when the widths are given.
    const int kw = findVectorOfKind(c.width, kPnRealVector);
    const int nw = kw >= 0 ? pool().table[static_cast<std::size_t>(kw)].length : 0;
    const float x1 = valueAt(id, 1);
    const float xn = valueAt(id, n);
    if (nw > 0) {
      vmin = x1 - valueAt(c.width, 1) / 2.0f;
      vmax = xn + valueAt(c.width, nw) / 2.0f;
    } else if (n == 1) {
      vmin = x1 - 0.5f;
      vmax = x1 + 0.5f;
    } else {
      vmin = x1 - (valueAt(id, 2) - x1) / 2.0f;
      vmax = xn + (xn - valueAt(id, n - 1)) / 2.0f;
    }
    return;
  }
  scanRange(k, vmin, vmax);
  if (a == "Y" && (s.type == kPnHistogram || s.type == kPnBar2D || s.type == kPnBar3D) && vmin * vmax > 0.0f) {
    if (vmin > 0.0f) vmin = 0.0f;
    if (vmax < 0.0f) vmax = 0.0f;
  }
}

// ---------------------------------------------------------------------------
// Curves
// ---------------------------------------------------------------------------

void PNNCUR(int ix, int iy, int iz, int ilab, std::string_view legend, int& icur, int& status) {
  PnCurveTable& t = curves();
  status = 0;
  if (t.next > kPnMaxCurves) {
    icur = -1;
    t.current = 0;
    return;
  }
  icur = t.next++;
  t.curves[static_cast<std::size_t>(icur - 1)] = PnCurve{};
  t.current = icur;
  const std::pair<int, std::string_view> arrays[] = {{ix, "X"}, {iy, "Y"}, {iz, "Z"}, {ilab, "L"}};
  for (auto [id, name] : arrays) {
    if (id > 0) PNOARR("PUT", name, id);
  }
  std::string text(legend);
  PNOLEG("PUT", text);
}

void PNWCUR(int& icur, int& status) {
  status = 0;
  if (icur < 0) {
    PNNCUR(0, 0, 0, 0, " ", icur, status);
    return;
  }
  if (icur >= curves().next) {
    status = 1;
    return;
  }
  curves().current = icur;
}

void PNOARR(std::string_view option, std::string_view array, int& id) {
  const bool get = pnOptionIs(option, 'G');
  if (!get && !pnOptionIs(option, 'P')) {
    pnUnimplemented("PNOARR", option, 5);
    return;
  }
  PnCurve* c = currentCurve();
  const std::string_view a = ftTrimmed(array);
  int* field = nullptr;
  if (c != nullptr) {
    if (a == "X" || a == "x") field = &c->x;
    else if (a == "Y" || a == "y") field = &c->y;
    else if (a == "Z" || a == "z") field = &c->z;
    else if (pnOptionIs(a, 'L')) field = &c->label;
    else if (pnOptionIs(a, 'A')) field = &c->width;
  }
  if (get) {
    id = field != nullptr ? *field : -1;
    return;
  }
  if (field == nullptr || pool().count == 0 || pnFindVector(id) < 0) return;
  *field = id;
}

void PNOLEG(std::string_view option, FText legend) {
  PnCurve* c = currentCurve();
  if (pnOptionIs(option, 'G')) {
    ftBlank(legend);
    if (c != nullptr) ftAssign(legend, c->legend.view());
  } else if (pnOptionIs(option, 'P')) {
    if (c != nullptr) c->legend = std::string_view(legend.data(), legend.size());
  } else {
    pnUnimplemented("PNOLEG", option, 5);
  }
}

void PNKCUR(int id) {
  if (id >= 0) {
    MSGPUT("PNKCUR currently only supports an ID input value");
    MSGAPT(1, "less than 0");
    MSGUSE(2);
    return;
  }
  curves() = PnCurveTable{};
}

// ---------------------------------------------------------------------------
// Curves in graphs
// ---------------------------------------------------------------------------

void PNOCUR(std::string_view option, int icur, std::string_view ctype, int& status) {
  if (PNWCHK("Selected GRA", false, 1, "PNOCUR")) {
    status = 3;
    return;
  }
  if (!curveExists(icur)) {
    status = 2;
    return;
  }
  status = 0;
  if (!pnOptionIs(option, 'A')) {
    pnUnimplemented("PNOCUR", option, 5);
    return;
  }
  PnGraph& g = pnGraph();
  if (g.slotCount >= kPnMaxCurveSlots) {
    status = 1;
    return;
  }
  // The new slot keeps what its position already holds (the initial
  // attributes, with the settings' line type and marker).
  PnCurveSlot& s = g.slots[static_cast<std::size_t>(g.slotCount++)];
  s.curve = icur;
  const int type = typeCode(ctype);
  if (type == 0) {
    badType(ctype);
    return;
  }
  putType(s, type);
}

void PNOCTY(std::string_view option, int icur, FText ctype) {
  if (PNWCHK("Selected GRA", false, 1, "PNOCTY")) return;
  const int k = pnFindSlot(icur);
  if (k < 0) return;
  PnCurveSlot& s = pnGraph().slots[static_cast<std::size_t>(k)];
  const std::string_view name(ctype.data(), ctype.size());
  if (pnOptionIs(option, 'G')) {
    ftBlank(ctype);
    for (std::size_t i = 0; i < kTypeCodes.size(); ++i)
      if (kTypeCodes[i] == s.type) ftAssign(ctype, kTypeNames[i]);
  } else if (pnOptionIs(option, 'P')) {
    const int type = typeCode(name);
    if (type == 0) {
      badType(name);
      return;
    }
    putType(s, type);
  } else {
    pnUnimplemented("PNOCTY", option, 2);
  }
}

void PNAXYC(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view ctype, int& idx, int& idy, int& icur, int& status) {
  idx = idy = icur = -1;
  status = 0;
  if (n <= 0) return;
  PNSVEC(idx, n, x, status);
  if (status != 0) return;
  PNSVEC(idy, n, y, status);
  if (status != 0) return;
  PNNCUR(idx, idy, -1, -1, legend, icur, status);
  PNOCUR("ADD", icur, ctype, status);
}

}  // namespace liskavor
