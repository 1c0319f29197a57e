// The WAMIT pressure readers: panel pressures (.5p, .5pd, .5pr) and fluid
// pressures in field points (.6 with the point coordinates of .fpt, .6U
// under current).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/import/hdrecords.h"
#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "app/rswork.h"
#include "database/rkcom.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"

namespace liskavor {

namespace {

// Reference numbers are stored in 4-byte reals: above 2^24 neighbouring
// numbers share one real and records would overwrite each other.
constexpr std::int64_t kExactReference = 16777216;

// Calls EACH with the values of every line of the file that is not of a
// limit period, once the integer items ITEMS (0-based columns, each < NEED)
// are checked; rewinds at the end. False after the line's message, or when
// EACH said so (it has given its own message).
template <typename Each>
bool eachLine(int unit, int need, std::span<const int> items, Each&& each) {
  std::vector<double> v(static_cast<std::size_t>(need));
  int count = 0;
  for (;;) {
    const int read = wamReadLine(unit, v, count);
    if (read == kWamLineEnd) break;
    bool ok = read == kWamLineOk && count >= need;
    for (std::size_t k = 0; ok && k < items.size(); ++k) ok = wamIsInteger(v[static_cast<std::size_t>(items[k])]);
    if (!ok) {
      wamBadLine(unit);
      return false;
    }
    if (!wamPeriodKnown(unit, v[0])) return false;
    if (wamLimitPeriod(v[0])) continue;
    if (!each(std::span<const double>(v))) return false;
  }
  wamRewind(unit);
  return true;
}

// The highest values of the integer items ITEMS (0-based columns, each
// < NEED) over the file's lines; false after the line's message.
bool highestItems(int unit, int need, std::span<const int> items, std::span<std::int64_t> highest) {
  std::fill(highest.begin(), highest.end(), 0);
  return eachLine(unit, need, items, [&](std::span<const double> v) {
    for (std::size_t k = 0; k < items.size(); ++k)
      highest[k] = std::max(highest[k], static_cast<std::int64_t>(v[static_cast<std::size_t>(items[k])]));
    return true;
  });
}

void referenceLimit(int unit) {
  MSGPUT("The panel numbering of the WAMIT file needs reference numbers");
  MSGPUT("above");
  MSGAPI(1, static_cast<int>(kExactReference));
  MSGAPT(0, ", which the interface file cannot hold exactly:");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

void panelNumberBelowOne(int unit) {
  MSGPUT("Line");
  MSGAPI(1, wamLineNumber(unit));
  MSGAPT(1, "of WAMIT file holds a panel or symmetry part below 1:");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

// What became of a record written under its references.
enum class Keyed { kWritten, kRepeated, kOther, kFailed };

// Writes RECORD to NAME under its NREF references (the words after its
// length). A record that is there already stays as it is: kRepeated when
// it holds the same words (a line repeated whole), kOther when it holds
// others (the file gives the same references two sets of values).
Keyed putKeyed(std::string_view name, std::span<const float> record, int nref) {
  const int st = wamPut(name, record);
  if (st < 0) return Keyed::kFailed;
  if (st != kRifRecordExists) return Keyed::kWritten;
  std::array<int, 3> refs{};
  for (std::size_t k = 0; k < static_cast<std::size_t>(nref) && k < refs.size(); ++k)
    refs[k] = static_cast<int>(record[k + 1]);
  std::vector<float> held(record.size());
  int nw = 0, ierr = 0;
  GRES73(name, nw, refs, nref, held, static_cast<int>(held.size()), ierr);
  if (ierr != 0) return Keyed::kFailed;
  return nw == static_cast<int>(record.size()) && std::equal(held.begin(), held.end(), record.begin())
             ? Keyed::kRepeated
             : Keyed::kOther;
}

// Refuses the unit's last line, whose record the line that SAME finds
// first (read again from the file's start, WIDTH values a line) wrote
// with other values; WHAT names what the two lines share.
void otherValues(int unit, int width, const std::function<bool(std::span<const double>)>& same,
                 const std::string& what) {
  const int later = wamLineNumber(unit);
  const int earlier = wamFirstLineWhere(unit, width, [&](std::span<const double> v, int count) {
    return count >= width && !wamLimitPeriod(v[0]) && same(v);
  });
  wamRepeatMessage(unit, earlier, later, what);
}

// A panel of a .5p file (its symmetry part and its panel number), or a
// point of a .6 file (0 and its number).
using PanelKey = std::pair<std::int64_t, std::int64_t>;

struct PanelKeyHash {
  std::size_t operator()(const PanelKey& k) const {
    return std::hash<std::int64_t>()(k.first * 1000003 + k.second);
  }
};

// The items (panels, points) of a pressure file met by its first pass, and
// whether the file is a grid: every item once at each direction-frequency
// pair it lists, pair after pair, each line at a pair of the run, no pair
// twice, as WAMIT writes it. Only then is what the body transfer will store
// of the file known before its values are converted.
class ItemGrid {
 public:
  ItemGrid(int npair, std::span<const WamPair> pairs, float dirtol, float frqtol)
      : npair_(std::clamp(npair, 0, static_cast<int>(pairs.size()))), pairs_(pairs), dirtol_(dirtol),
        frqtol_(frqtol), listed_(static_cast<std::size_t>(npair_), false) {}

  // A line of ITEM at the line's PERIOD and HEADING (degrees).
  void add(double period, double heading, const PanelKey& item) {
    if (!started_ || period != period_ || heading != heading_) startRun(period, heading);
    ++runLines_;
    const auto [at, fresh] = runOf_.try_emplace(item, runs_);
    if (fresh) return;
    if (at->second == runs_) regular_ = false;  // twice at one pair
    at->second = runs_;
  }

  // After the last line: whether the file is a grid.
  bool regular() {
    if (started_) endRun();
    return regular_ && started_;
  }
  // The distinct items, in no order.
  std::vector<PanelKey> items() const {
    std::vector<PanelKey> out;
    out.reserve(runOf_.size());
    for (const auto& entry : runOf_) out.push_back(entry.first);
    return out;
  }
  // Whether the file lists pair K (from 0) of the run.
  bool listed(std::size_t k) const { return k < listed_.size() && listed_[k]; }

 private:
  void startRun(double period, double heading) {
    if (started_) endRun();
    started_ = true;
    period_ = period;
    heading_ = heading;
    runLines_ = 0;
    ++runs_;
    if (!regular_) return;
    const int k = wamMatch(0, WAMANG("D2R", static_cast<float>(heading)), wamFrequency(period), npair_, pairs_,
                           dirtol_, frqtol_);
    // A line at no pair fails the conversion; one pair met twice is no grid.
    if (k == 0 || listed_[static_cast<std::size_t>(k - 1)]) {
      regular_ = false;
      return;
    }
    listed_[static_cast<std::size_t>(k - 1)] = true;
  }
  void endRun() {
    // Every pair holds as many items as the first one; with each item once
    // per pair, the first one's count is that of all the file's items only
    // when every pair holds every item, which the end checks.
    if (runLength_ < 0) runLength_ = runLines_;
    if (runLines_ != runLength_ || runLength_ != static_cast<std::int64_t>(runOf_.size())) regular_ = false;
  }

  int npair_;
  std::span<const WamPair> pairs_;
  float dirtol_;
  float frqtol_;
  std::vector<bool> listed_;
  std::unordered_map<PanelKey, std::int64_t, PanelKeyHash> runOf_;  // the last run that holds each item
  bool started_ = false;
  bool regular_ = true;
  double period_ = 0.0;
  double heading_ = 0.0;
  std::int64_t runs_ = 0;
  std::int64_t runLines_ = 0;
  std::int64_t runLength_ = -1;
};

// The values a grid file gives each of its items at each direction of the
// run (the directions as WAMWDR numbered them), as the body transfer reads
// them: the pairs of the direction that the file lists, or none when the
// direction's first pair is not listed and FIRSTPAIR says that the
// transfer names the items from that pair. Empty when the directions of
// the pairs are not known.
std::vector<int> valuesByDirection(const ItemGrid& grid, int npair, bool firstPair) {
  const std::vector<int>& direction = wamcom().pairDirections;
  if (npair < 1 || direction.size() != static_cast<std::size_t>(npair)) return {};
  std::vector<int> values;
  std::vector<bool> first;
  for (std::size_t k = 0; k < direction.size(); ++k) {
    const auto d = static_cast<std::size_t>(std::max(direction[k], 1));
    if (values.size() < d) {
      values.resize(d, 0);
      first.resize(d, true);
    }
    const bool listed = grid.listed(k);
    if (first[d - 1] && firstPair && !listed) values[d - 1] = -1;  // nothing stored at this direction
    first[d - 1] = false;
    if (listed && values[d - 1] >= 0) ++values[d - 1];
  }
  for (int& v : values) v = std::max(v, 0);
  return values;
}

// The distinct panels of a .5p file, ascending by symmetry part and panel,
// met in GRID; false after a line's message.
bool panelsOf(int unit, ItemGrid& grid, std::vector<PanelKey>& panels) {
  const std::array<int, 2> items{2, 3};
  const bool read = eachLine(unit, 8, items, [&](std::span<const double> v) {
    const PanelKey key{static_cast<std::int64_t>(v[2]), static_cast<std::int64_t>(v[3])};
    if (key.first < 1 || key.second < 1) {
      panelNumberBelowOne(unit);
      return false;
    }
    grid.add(v[0], v[1], key);
    return true;
  });
  panels = grid.items();
  std::sort(panels.begin(), panels.end());
  return read;
}

// Whether what the body transfer will store of a grid file fits in the
// body's directory, with FUNCTIONS transfer functions holding VALUES at
// each direction: false after the message. A file whose count is not
// known so early is left to the transfer, which refuses it when the
// directory is full.
bool storedFits(int unit, std::int64_t functions, const std::vector<int>& values) {
  if (values.empty()) return true;
  return wamDirectoryRoom(wamTransferWords(functions, values), unit);
}

// Panel pressures. RADIATION: the lines of .5pr (period, three numbers,
// modulus, phase, real, imaginary), matched by frequency only.
//
// A .5p record goes under (condition, pair, panel index), where the body
// transfer looks for it: the transfer names the panels from the records of a
// heading's first pair, index 1, 2, ... up to the first one missing, and then
// reads that index at every pair of the heading. So each panel of the file
// keeps one index for the whole file, numbered without a gap; words 9 and 10
// name it. The pointer table is sized to exactly that before the first
// record, so no record extends it.
void panelPressures(int unit, std::string_view cname, int npair, std::span<const WamPair> pairs, float dirtol,
                    float frqtol, bool radiation, int& nsym, std::span<const std::string_view> failure, int& status) {
  status = kWamOk;
  auto failed = [&]() {
    wamFailure(failure);
    status = kWamFailed;
  };
  // The one condition (WBODCON reference) the import writes.
  constexpr float kCondition = 1.0f;
  const std::array<int, 3> items{1, 2, 3};
  std::array<std::int64_t, 3> highest{};
  std::vector<PanelKey> panels;
  int ierr = 0;
  if (radiation) {
    if (!highestItems(unit, 8, items, highest)) {
      failed();
      return;
    }
    const std::array<int, 3> extents{0, 0, 0};
    PTAB73(cname, extents, 3, ierr);
  } else {
    ItemGrid grid(npair, pairs, dirtol, frqtol);
    if (!panelsOf(unit, grid, panels)) {
      failed();
      return;
    }
    if (panels.size() > static_cast<std::size_t>(kExactReference)) {
      referenceLimit(unit);
      failed();
      return;
    }
    // The model keeps the pressures of .5p (the transfer names a
    // direction's panels from its first pair).
    if (ftTrimmed(cname) == kHdPanelPressure && grid.regular() &&
        !storedFits(unit, static_cast<std::int64_t>(panels.size()), valuesByDirection(grid, npair, true))) {
      failed();
      return;
    }
    ierr = wamReserve(cname, 3, 1, npair, static_cast<int>(panels.size()));
  }
  if (ierr < 0) {
    failed();
    return;
  }
  // The pair of a line: the pair its period and heading match, by its
  // period alone in .5pr.
  auto pairOf = [&](std::span<const double> v) {
    return radiation ? wamMatch(2, 0.0f, wamFrequency(v[0]), npair, pairs, dirtol, frqtol)
                     : wamMatch(0, WAMANG("D2R", static_cast<float>(v[1])), wamFrequency(v[0]), npair, pairs,
                                dirtol, frqtol);
  };
  WamLimitCount skipped;
  double v[8];
  for (;;) {
    const int read = wamNextLine(unit, v, 8, {}, skipped);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      failed();
      return;
    }
    const float omega = wamFrequency(v[0]);
    int index = 0;
    int st = 0;
    if (radiation)
      WAMMCH(2, 0.0f, omega, npair, pairs, index, dirtol, frqtol, st);
    else
      WAMMCH(0, WAMANG("D2R", static_cast<float>(v[1])), omega, npair, pairs, index, dirtol, frqtol, st);
    if (st != 0) {
      failed();
      return;
    }
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", "PRESSURE", omega, factors);
    const float re = static_cast<float>(v[6] * factors[0]);
    const float im = static_cast<float>(v[7] * factors[0]);
    std::array<float, 10> record{};
    if (!radiation) {
      const PanelKey key{static_cast<std::int64_t>(v[2]), static_cast<std::int64_t>(v[3])};
      const auto at = std::lower_bound(panels.begin(), panels.end(), key);
      if (at == panels.end() || *at != key) {  // the file changed between the passes
        wamBadLine(unit);
        failed();
        return;
      }
      const auto k = static_cast<float>(at - panels.begin() + 1);
      const auto s = static_cast<float>(key.first);
      record = {10.0f, kCondition, static_cast<float>(index), k, s, 1.0f, re, im, static_cast<float>(key.second), s};
    } else {
      // The running number counts the frequency and the three numbers in
      // the order of the file's highest numbers.
      const std::int64_t a = static_cast<std::int64_t>(v[1]), b = static_cast<std::int64_t>(v[2]),
                         c = static_cast<std::int64_t>(v[3]);
      const std::int64_t running = c + highest[2] * ((b - 1) + highest[1] * ((a - 1) + highest[0] * (index - 1)));
      if (running < 1 || running > kExactReference) {
        referenceLimit(unit);
        failed();
        return;
      }
      record = {10.0f, static_cast<float>(running), static_cast<float>(index), static_cast<float>(a),
                static_cast<float>(b), 1.0f, re, im, static_cast<float>(c), static_cast<float>(b)};
    }
    const Keyed put = putKeyed(cname, record, 3);
    if (put == Keyed::kOther) {
      // The line of the same pair and panel (numbers, in .5pr) that came
      // first.
      const std::array<double, 3> items{v[1], v[2], v[3]};
      const int from = radiation ? 0 : 1;
      otherValues(
          unit, 8,
          [&](std::span<const double> w) {
            if (pairOf(w) != index) return false;
            for (int k = from; k < 3; ++k)
              if (w[static_cast<std::size_t>(k) + 1] != items[static_cast<std::size_t>(k)]) return false;
            return true;
          },
          radiation ? "period " + wamNumberText(v[0]) + ", numbers " + wamNumberText(v[1]) + ", " +
                          wamNumberText(v[2]) + " and " + wamNumberText(v[3])
                    : "period " + wamNumberText(v[0]) + ", heading " + wamNumberText(v[1]) + ", symmetry part " +
                          wamNumberText(v[2]) + ", panel " + wamNumberText(v[3]));
    }
    if (put == Keyed::kOther || put == Keyed::kFailed) {
      failed();
      return;
    }
  }
  PTCL73(cname, ierr);
  if (ierr < 0) {
    failed();
    return;
  }
  nsym = radiation ? static_cast<int>(highest[0]) : panels.empty() ? 0 : static_cast<int>(panels.back().first);
  skipped.report(unit);
}

// The values of a current file by heading, frequency and point.
struct CurrentPoint {
  float direction;
  float frequency;
  int point;
  float re;
  float im;
};

// A free-surface elevation of one point at one pair.
struct SurfaceValue {
  int point;
  float re;
  float im;
};

// The elevations of each pair, in the order of the file's lines, packed into
// WSURFACE records (pair index, part 1, 2, ...) of up to
// HdSurfaceElevation::kMaxPoints points.
bool writeSurface(const std::map<int, std::vector<SurfaceValue>>& surface) {
  using L = HdSurfaceElevation;
  std::vector<float> record;
  for (const auto& [index, values] : surface) {
    int part = 0;
    for (std::size_t first = 0; first < values.size(); first += L::kMaxPoints) {
      const std::size_t n = std::min<std::size_t>(L::kMaxPoints, values.size() - first);
      record.assign(static_cast<std::size_t>(L::kFirstPoint - 1), 0.0f);
      record[0] = static_cast<float>(L::kFirstPoint - 1 + L::kPointWords * static_cast<int>(n));
      record[L::kReference - 1] = static_cast<float>(index);
      record[L::kPart - 1] = static_cast<float>(++part);
      record[L::kComplexFlag - 1] = 1.0f;
      record[L::kPoints - 1] = static_cast<float>(n);
      for (std::size_t k = first; k < first + n; ++k) {
        record.push_back(static_cast<float>(values[k].point));
        record.push_back(values[k].re);
        record.push_back(values[k].im);
      }
      if (wamPut(kHdSurfaceElevation, record) < 0) return false;
    }
  }
  return true;
}

// The coordinates of the field points 1 to HIGHEST of the .fpt file open on
// UNIT (lines of point number, x, y, z; WAMIT heads the file with the
// number of points, a line of fewer values) as WFKPOINT records, in the
// order of the file, with the line of each in LINES; false after a line's
// message.
bool pointsOf(int unit, std::int64_t highest, std::vector<std::array<float, 5>>& records, std::vector<int>& lines) {
  // Numbers after the four that are read, as the coordinates file may
  // hold, are passed over: the values converted are the pressures'.
  double v[12];
  int count = 0;
  for (bool first = true;; first = false) {
    const int read = wamReadLine(unit, v, count);
    if (read == kWamLineEnd) return true;
    if (first && read == kWamLineOk && count < 4) continue;
    if (read != kWamLineOk || count < 4 || !wamIsInteger(v[0])) {
      wamBadLine(unit);
      return false;
    }
    if (v[0] < 1 || v[0] > static_cast<double>(highest)) continue;
    records.push_back({5.0f, static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                       static_cast<float>(v[3])});
    lines.push_back(wamLineNumber(unit));
  }
}

void fluidPressures(int unit, int unit2, int unitp, std::string_view cname, int npair,
                    std::span<const WamPair> pairs, float dirtol, float frqtol, int nfsp, float ucur, float grav,
                    std::span<const std::string_view> failure, int& status) {
  status = kWamOk;
  auto failed = [&]() {
    wamFailure(failure);
    status = kWamFailed;
  };
  const std::array<int, 1> items{2};
  std::array<std::int64_t, 1> highest{};
  ItemGrid grid(npair, pairs, dirtol, frqtol);
  const bool read = eachLine(unit, 7, items, [&](std::span<const double> v) {
    const auto point = static_cast<std::int64_t>(v[2]);
    highest[0] = std::max(highest[0], point);
    if (point >= 1) grid.add(v[0], v[1], {0, point});
    return true;
  });
  if (!read) {
    failed();
    return;
  }
  if (highest[0] > kWamMaxPoints) {
    wamLimitMessage("field points", kWamMaxPoints, unit);
    failed();
    return;
  }
  std::vector<std::array<float, 5>> coordinates;
  std::vector<int> coordinateLines;
  if (!pointsOf(unitp, highest[0], coordinates, coordinateLines)) {
    failed();
    return;
  }
  // The last NFSP points of the file lie on the free surface: their values
  // are wave elevations, not pressures, and go into WSURFACE records.
  const std::int64_t lastPressurePoint = highest[0] - std::max(nfsp, 0);
  // The transfer takes the points from 1 on up to the first one without
  // coordinates, each with its pressure and three velocity components, and
  // the elevation of one on or above the free surface.
  if (grid.regular()) {
    enum : char { kNone, kBelow, kSurface };
    std::vector<char> located(static_cast<std::size_t>(highest[0]) + 2, kNone);
    for (const auto& c : coordinates) {
      char& l = located[static_cast<std::size_t>(c[1])];
      l = c[4] >= 0.0f && l != kBelow ? kSurface : kBelow;
    }
    std::int64_t last = 0;
    while (located[static_cast<std::size_t>(last) + 1] != kNone) ++last;
    last = std::min(last, lastPressurePoint);
    std::int64_t functions = 0;
    for (const PanelKey& item : grid.items())
      if (item.second <= last) functions += located[static_cast<std::size_t>(item.second)] == kSurface ? 5 : 4;
    if (!storedFits(unit, functions, valuesByDirection(grid, npair, false))) {
      failed();
      return;
    }
  }
  std::map<int, std::vector<SurfaceValue>> surface;
  std::vector<CurrentPoint> current;
  const float dirTol = wamDirectionTolerance(dirtol);
  double v[7];
  WamLimitCount skipped;
  if (unit2 > 0) {
    WamLimitCount passed;
    for (;;) {
      const int read = wamNextLine(unit2, v, 7, {2}, passed);
      if (read == kWamLineEnd) break;
      if (read != kWamLineOk) {
        failed();
        return;
      }
      current.push_back({WAMANG("D2R", static_cast<float>(v[1])), wamFrequency(v[0]), static_cast<int>(v[2]),
                         static_cast<float>(v[5]), static_cast<float>(v[6])});
    }
  }
  if (wamReserve(cname, 2, npair, static_cast<int>(highest[0])) < 0 ||
      wamReserve(kHdSurfaceElevation, 2, npair, 1) < 0 ||
      wamReserve(kHdFluidPoint, 1, static_cast<int>(highest[0])) < 0) {
    failed();
    return;
  }
  for (;;) {
    const int read = wamNextLine(unit, v, 7, {2}, skipped);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      failed();
      return;
    }
    const int point = static_cast<int>(v[2]);
    if (point < 1) continue;
    const float direction = WAMANG("D2R", static_cast<float>(v[1]));
    const float omega = wamFrequency(v[0]);
    int index = 0;
    int st = 0;
    WAMMCH(0, direction, omega, npair, pairs, index, dirtol, frqtol, st);
    if (st != 0) {
      failed();
      return;
    }
    double re = v[5];
    double im = v[6];
    if (unit2 > 0) {
      const auto match = std::find_if(current.begin(), current.end(), [&](const CurrentPoint& c) {
        return c.point == point && std::fabs(c.direction - direction) <= dirTol &&
               std::fabs(c.frequency - omega) <= frqtol;
      });
      if (match != current.end()) {
        const double tau = static_cast<double>(ucur) * omega / grav;
        re += tau * match->re;
        im += tau * match->im;
      }
    }
    float factors[3];
    if (point > lastPressurePoint) {
      RWDIMF("WAMIT-TO-DIM", "MOTION", omega, factors);
      surface[index].push_back(
          {point, static_cast<float>(re * factors[0]), static_cast<float>(im * factors[0])});
      continue;
    }
    RWDIMF("WAMIT-TO-DIM", "PRESSURE", omega, factors);
    const std::array<float, 12> record{12.0f,
                                       static_cast<float>(index),
                                       static_cast<float>(point),
                                       1.0f,
                                       static_cast<float>(re * factors[0]),
                                       static_cast<float>(im * factors[0])};
    const Keyed put = putKeyed(cname, record, 2);
    if (put == Keyed::kOther)
      otherValues(
          unit, 7,
          [&](std::span<const double> w) {
            return w[2] == v[2] &&
                   wamMatch(0, WAMANG("D2R", static_cast<float>(w[1])), wamFrequency(w[0]), npair, pairs, dirtol,
                            frqtol) == index;
          },
          "period " + wamNumberText(v[0]) + ", heading " + wamNumberText(v[1]) + ", point " + std::to_string(point));
    if (put == Keyed::kOther || put == Keyed::kFailed) {
      failed();
      return;
    }
  }
  if (!writeSurface(surface)) {
    failed();
    return;
  }
  skipped.report(unit);
  for (std::size_t k = 0; k < coordinates.size(); ++k) {
    const Keyed put = putKeyed(kHdFluidPoint, coordinates[k], 1);
    if (put == Keyed::kOther) {
      const auto first = std::find_if(coordinates.begin(), coordinates.end(),
                                      [&](const std::array<float, 5>& c) { return c[1] == coordinates[k][1]; });
      wamRepeatMessage(unitp, coordinateLines[static_cast<std::size_t>(first - coordinates.begin())],
                       coordinateLines[k], "point " + wamNumberText(coordinates[k][1]));
    }
    if (put == Keyed::kOther || put == Keyed::kFailed) {
      failed();
      return;
    }
  }
}

// The distinct values of a file's column pair, numbered from 1 in the order
// met; a value within kWamSecondOrderMatch of a listed one has its number.
class Numbering {
 public:
  int find(float value) const {
    for (std::size_t k = 0; k < values_.size(); ++k)
      if (std::fabs(values_[k] - value) <= kWamSecondOrderMatch) return static_cast<int>(k) + 1;
    return 0;
  }
  int add(float value) {
    const int n = find(value);
    if (n != 0) return n;
    values_.push_back(value);
    return static_cast<int>(values_.size());
  }
  int size() const { return static_cast<int>(values_.size()); }

 private:
  std::vector<float> values_;
};

// Numbers of the two directions and the two frequencies of a line.
using Quadruple = std::array<int, 4>;

constexpr std::string_view kPanelFailure[] = {"Error detected when transferring",
                                             "panel pressures from WAMIT files."};
constexpr std::string_view kRadiationFailure[] = {"Error detected when transferring panel",
                                                 "radiation pressures from WAMIT files."};
constexpr std::string_view kFluidFailure[] = {"Error detected when transferring",
                                             "fluid pressures from WAMIT files."};
constexpr std::string_view kCurrentFailure[] = {"Error detected when transferring",
                                               "fluid pressures with current from", "WAMIT files."};

}  // namespace

void WAMPNP(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& NSYM, int& status) {
  panelPressures(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, false, NSYM, kPanelFailure, status);
}

void WAMRPP(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  int nsym = 0;
  panelPressures(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, true, nsym, kRadiationFailure, status);
}

void WAMFPR(int UNIT, int UNITP, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, int NFSP, int& status) {
  fluidPressures(UNIT, 0, UNITP, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, NFSP, 0.0f, 1.0f,
                 kFluidFailure, status);
}

void WAMFPC(int UNIT, int UNIT2, int UNITP, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, int NFSP, float UCUR, float GRAV, int& status) {
  fluidPressures(UNIT, UNIT2, UNITP, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, NFSP, UCUR, GRAV,
                 kCurrentFailure, status);
}

// Second-order panel pressures: lines of two periods, two headings,
// symmetry part, panel, modulus, phase, real and imaginary part. Every line
// is placed by its own periods and headings, so the order of the file's
// lines does not matter.
void WAMP2P(int UNIT, std::string_view CNAME, int& status) {
  status = kWamOk;
  const std::string_view failure[] = {"Error detected when transferring",
                                      "2nd order panel pressures from WAMIT files."};
  auto failed = [&]() {
    wamFailure(failure);
    status = kWamFailed;
  };
  const bool difference = ftTrimmed(CNAME).ends_with("DIF");
  constexpr int kValues = 10;
  double v[kValues];
  // The next line into V: kWamLineOk, kWamLineEnd, or kWamLineBad after the
  // line's message; LIMIT tells a line of a limit period, which carries no
  // wave frequency.
  auto nextLine = [&](bool& limit) {
    int count = 0;
    const int read = wamReadLine(UNIT, v, count);
    if (read == kWamLineEnd) return kWamLineEnd;
    if (read != kWamLineOk || count < kValues || !wamIsInteger(v[4]) || !wamIsInteger(v[5])) {
      wamBadLine(UNIT);
      return kWamLineBad;
    }
    limit = wamLimitPeriod(v[0]) || wamLimitPeriod(v[1]);
    if (!limit && (v[4] < 1 || v[5] < 1)) {
      panelNumberBelowOne(UNIT);
      return kWamLineBad;
    }
    return kWamLineOk;
  };

  // First pass: the highest symmetry part S and panel P, the directions and
  // frequencies of the file and the combinations it lists, so that a
  // mirrored record is made only where the file has no line of its own.
  Numbering directions, frequencies;
  std::set<Quadruple> listed;
  std::int64_t S = 0, P = 0;
  for (;;) {
    bool limit = false;
    const int read = nextLine(limit);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      failed();
      return;
    }
    if (limit) continue;
    S = std::max(S, static_cast<std::int64_t>(v[4]));
    P = std::max(P, static_cast<std::int64_t>(v[5]));
    const Quadruple q{directions.add(WAMANG("D2R", static_cast<float>(v[2]))),
                      directions.add(WAMANG("D2R", static_cast<float>(v[3]))), frequencies.add(wamFrequency(v[0])),
                      frequencies.add(wamFrequency(v[1]))};
    if (directions.size() > kWamMaxDirections) {
      wamLimitMessage("wave directions", kWamMaxDirections, UNIT);
      failed();
      return;
    }
    if (frequencies.size() > kWamMaxFrequencies) {
      wamLimitMessage("wave frequencies", kWamMaxFrequencies, UNIT);
      failed();
      return;
    }
    listed.insert(q);
  }
  wamRewind(UNIT);
  // Running numbers are given to the listed combinations and to the mirrors
  // of those with two frequencies: the highest is S P times their number.
  std::set<Quadruple> combinations = listed;
  for (const Quadruple& q : listed)
    if (q[2] != q[3]) combinations.insert({q[0], q[1], q[3], q[2]});
  if (static_cast<double>(S) * static_cast<double>(P) * static_cast<double>(combinations.size()) >
      static_cast<double>(kExactReference)) {
    referenceLimit(UNIT);
    failed();
    return;
  }

  const std::array<int, 3> extents{0, 0, 0};
  int ierr = 0;
  PTAB73(CNAME, extents, 3, ierr);
  if (ierr < 0) {
    failed();
    return;
  }
  int irun = 0, st = 0;
  if (!listed.empty()) {
    WAMWRK(directions.size(), frequencies.size(), {}, irun, st);
    if (st != kWamOk) {
      wamLimitMessage("combinations of directions and frequencies", static_cast<int>(kWamMaxWorkEntries), UNIT);
      failed();
      return;
    }
  }
  // The second-order WDRESREF of each running number, found once.
  std::vector<int> referenceOf;
  WamSecondReferences references;
  auto put = [&](const Quadruple& q, float dir1, float dir2, float w1, float w2, double re, double im) {
    WAMWRK(0, 0, q, irun, st);
    if (st != kWamOk) return false;
    if (referenceOf.size() < static_cast<std::size_t>(irun)) referenceOf.resize(static_cast<std::size_t>(irun), 0);
    int& r = referenceOf[static_cast<std::size_t>(irun - 1)];
    if (r == 0) {
      references.find(dir1, dir2, w1, w2, r, st);
      if (st != kWamOk) return false;
    }
    const std::int64_t s = static_cast<std::int64_t>(v[4]), panel = static_cast<std::int64_t>(v[5]);
    const std::int64_t running = panel + ((irun - 1) * S + s - 1) * P;
    const std::array<float, HdSecondOrderPanelPressure::kWords> record{
        static_cast<float>(HdSecondOrderPanelPressure::kWords),
        static_cast<float>(running),
        static_cast<float>(r),
        1.0f,
        static_cast<float>(s),
        1.0f,
        static_cast<float>(re),
        static_cast<float>(im),
        static_cast<float>(panel),
        static_cast<float>(s)};
    return wamPut(CNAME, record) >= 0;
  };

  WamLimitCount skipped;
  for (;;) {
    bool limit = false;
    const int read = nextLine(limit);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      failed();
      return;
    }
    if (limit) {
      ++skipped.lines;
      continue;
    }
    const float dir1 = static_cast<float>(v[2]), dir2 = static_cast<float>(v[3]);
    const float w1 = wamFrequency(v[0]), w2 = wamFrequency(v[1]);
    const Quadruple q{directions.find(WAMANG("D2R", dir1)), directions.find(WAMANG("D2R", dir2)),
                      frequencies.find(w1), frequencies.find(w2)};
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", "PRESS2", w1, factors);
    const double re = v[8] * factors[0], im = v[9] * factors[0];
    if (!put(q, dir1, dir2, w1, w2, re, im)) {
      failed();
      return;
    }
    // The swapped frequencies: the same pressure at the sum frequency, its
    // conjugate at the difference frequency.
    const Quadruple mirror{q[0], q[1], q[3], q[2]};
    if (q[2] != q[3] && listed.count(mirror) == 0 && !put(mirror, dir1, dir2, w2, w1, re, difference ? -im : im)) {
      failed();
      return;
    }
  }
  PTCL73(CNAME, ierr);
  if (ierr < 0) {
    failed();
    return;
  }
  skipped.report(UNIT);
}

namespace {

// The words of the model directory that the body transfer's records take
// at the least, as the schema lays them out (a test holds them against a
// transfer): a transfer function's control row with its key; at each
// heading its data record with the three chains of its frequencies, real
// and imaginary parts, and the heading's elements of the control row's
// lists of directions, Froude numbers and record addresses; and the three
// numbers of each value.
constexpr std::int64_t kFunctionWords = 86;
constexpr std::int64_t kHeadingWords = 177;
constexpr std::int64_t kValueWords = 3;

}  // namespace

std::int64_t wamTransferWords(std::int64_t functions, std::span<const int> values) {
  std::int64_t perFunction = kFunctionWords;
  bool stored = false;
  for (const int n : values) {
    if (n <= 0) continue;
    stored = true;
    perFunction += kHeadingWords + kValueWords * std::min(n, kRsMaxFrequencies);
  }
  return stored ? std::max<std::int64_t>(functions, 0) * perFunction : 0;
}

bool wamDirectoryRoom(std::int64_t words, int unit) {
  std::int64_t& total = wamcom().directoryWords;
  total += words;
  if (total <= kRkDefaultDirSize) return true;
  MSGPUT("The pressures of the WAMIT run need at least " + std::to_string(total) + " words");
  MSGPUT("of the body's directory in the model with this file, more than");
  MSGPUT("its size of " + std::to_string(kRkDefaultDirSize) + " words. The file cannot be converted:");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
  return false;
}

}  // namespace liskavor
