// The second-order WAMIT readers: sum- and difference-frequency forces and
// motions (.11s/.11d, .12s/.12d, .16s/.16d) and the diagonal terms of the
// difference-frequency forces from the mean drift (.9).
//
// A second-order result belongs to two wave directions and two
// frequencies; its WDRESREF record of order 2 is found or made by WAM2WR.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "app/import/hdrecords.h"
#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"

namespace liskavor {

namespace {

constexpr std::string_view kSecondOrderFailure = "2nd order quantities from WAMIT files.";

}  // namespace

// Records are numbered from 1 in the group; each order-2 record holds,
// at words 5-9, code 1 (directions) and at words 10-14 code 2
// (frequencies), each as: code, number a, value a, number b, value b.
//
// Asked for every line a reader reads, the highest reference in use is
// taken from the data group as loaded, never found by counting the records
// (a walk of the whole pointer table: a reader quadratic in its lines).
void WamSecondReferences::catchUp() {
  int ierr = 0;
  std::array<int, 3> imax{};
  rifHighestReferences(kHdResultReference, imax, ierr);
  const int highest = ierr == 0 ? imax[0] : 0;
  // Fewer records than read: another file; everything is read again.
  if (highest < highest_) forget();
  std::array<float, 14> rec{};
  for (int r = highest_ + 1; r <= highest; ++r) {
    int nw = 0;
    const std::array<int, 1> ref{r};
    GRES73(kHdResultReference, nw, ref, 1, rec, 14, ierr);
    ++recordsRead_;
    if (ierr != 0 || nw != 14 || rifNearest(rec[2]) != 2) continue;
    add(r, {static_cast<int>(rifNearest(rec[5])), static_cast<int>(rifNearest(rec[7])),
            static_cast<int>(rifNearest(rec[10])), static_cast<int>(rifNearest(rec[12]))},
        {rec[6], rec[8], rec[11], rec[13]});
  }
  highest_ = std::max(highest_, highest);
}

void WamSecondReferences::forget() {
  const std::int64_t read = recordsRead_;
  *this = WamSecondReferences{};
  recordsRead_ = read;
}

void WamSecondReferences::add(int r, const std::array<int, 4>& numbers, const std::array<float, 4>& values) {
  highestDirection_ = std::max({highestDirection_, numbers[0], numbers[1]});
  highestFrequency_ = std::max({highestFrequency_, numbers[2], numbers[3]});
  // A NaN matches nothing and would upset the order.
  bool comparable = true;
  for (std::size_t j = 0; j < 4; ++j) {
    if (std::isnan(values[j])) {
      comparable = false;
      continue;
    }
    byValue_[j / 2].try_emplace(values[j], First{2 * r + static_cast<int>(j % 2), numbers[j]});
  }
  if (!comparable) return;
  byValues_[values[2]][values[3]][values[0]].try_emplace(values[1], r);
}

namespace {

// Calls VISIT(key, value) for the keys of the ordered map M that lie
// within the tolerance of X.
template <typename Map, typename Visit>
void withinMatch(const Map& m, float x, Visit visit) {
  const auto [from, to] = moWindow(x, kWamSecondOrderMatch);
  for (auto it = m.lower_bound(from); it != m.end() && !(to < it->first); ++it)
    if (std::fabs(it->first - x) <= kWamSecondOrderMatch) visit(it->second);
}

}  // namespace

void WamSecondReferences::find(float DIR1, float DIR2, float FRQ1, float FRQ2, int& IREF, int& status) {
  status = kWamOk;
  IREF = 0;
  const std::array<float, 4> wanted{WAMANG("D2R", DIR1), WAMANG("D2R", DIR2), FRQ1, FRQ2};
  catchUp();
  // The first record whose four values match.
  int first = 0;
  withinMatch(byValues_, wanted[2], [&](const auto& f2) {
    withinMatch(f2, wanted[3], [&](const auto& d1) {
      withinMatch(d1, wanted[0], [&](const auto& d2) {
        withinMatch(d2, wanted[1], [&](int r) {
          if (first == 0 || r < first) first = r;
        });
      });
    });
  });
  if (first != 0) {
    IREF = first;
    return;
  }
  // A new record: a value met before keeps the number of its first
  // appearance (in either position: the mirror of a pair of frequencies
  // numbers them as the pair does); new ones are numbered on, the same
  // value twice with one number.
  std::array<int, 4> number{};
  for (std::size_t k = 0; k < 4; ++k) {
    int earliest = 0;
    withinMatch(byValue_[k / 2], wanted[k], [&](const First& f) {
      if (earliest == 0 || f.order < earliest) {
        earliest = f.order;
        number[k] = f.number;
      }
    });
  }
  for (std::size_t k = 0; k < 4; ++k) {
    if (number[k] != 0) continue;
    const std::size_t other = k ^ 1U;
    if (k % 2 == 1 && std::fabs(wanted[k] - wanted[other]) <= kWamSecondOrderMatch) {
      number[k] = number[other];
      continue;
    }
    number[k] = k < 2 ? ++highestDirection_ : ++highestFrequency_;
  }
  IREF = highest_ + 1;
  const std::array<float, 14> record{14.0f,
                                     static_cast<float>(IREF),
                                     2.0f,
                                     2.0f,
                                     1.0f,
                                     static_cast<float>(number[0]),
                                     wanted[0],
                                     static_cast<float>(number[1]),
                                     wanted[1],
                                     2.0f,
                                     static_cast<float>(number[2]),
                                     wanted[2],
                                     static_cast<float>(number[3]),
                                     wanted[3]};
  const int st = wamPut(kHdResultReference, record);
  if (st < 0 || st == kRifRecordExists) {
    IREF = 0;
    status = kWamFailed;
    // What the file now holds is read again at the next call.
    forget();
    return;
  }
  highest_ = IREF;
  add(IREF, number, wanted);
}

void WAM2WR(float DIR1, float DIR2, float FRQ1, float FRQ2, int& IREF, int& status) {
  WamSecondReferences references;
  references.find(DIR1, DIR2, FRQ1, FRQ2, IREF, status);
}

namespace {

// WAM2NM's write: the status of PRES73 (kRifRecordExists when the record is
// there already, and nothing was written), negative when the tables could
// not be declared.
int secondOrderPut(std::string_view CNAME, std::span<const float> RECORD) {
  WamCom& c = wamcom();
  if (!c.secondOrderDeclared) {
    c.secondOrderDeclared = true;
    for (const std::string_view name : {kHdForceSum, kHdForceDifference, kHdMotionSum, kHdMotionDifference})
      if (wamReserve(name, 2, 1, 100) < 0) return kRifAllocTableFailed;
  }
  std::vector<float> record(RECORD.begin(), RECORD.end());
  if (!record.empty()) record[0] = static_cast<float>(record.size());
  return wamPut(CNAME, record);
}

}  // namespace

void WAM2NM(std::string_view CNAME, std::span<const float> RECORD, int& status) {
  const int st = secondOrderPut(CNAME, RECORD);
  status = st < 0 || st == kRifRecordExists ? kWamFailed : kWamOk;
}

void WAMWRK(int N, int M, std::span<const int> INDICES, int& IRUN, int& status) {
  status = kWamOk;
  WamCom& c = wamcom();
  if (INDICES.empty()) {
    // A new map of N x N x M x M running numbers.
    const long long entries = 1LL * N * N * M * M;
    c.workN = N;
    c.workM = M;
    c.workNext = 0;
    c.workMap.clear();
    IRUN = 0;
    if (N < 1 || M < 1 || entries > kWamMaxWorkEntries) {
      status = kWamFailed;
      return;
    }
    c.workMap.assign(static_cast<std::size_t>(entries), 0);
    return;
  }
  if (INDICES.size() < 4) {
    status = kWamFailed;
    return;
  }
  const int n = c.workN, m = c.workM;
  const int i1 = INDICES[0], i2 = INDICES[1], j1 = INDICES[2], j2 = INDICES[3];
  if (i1 < 1 || i1 > n || i2 < 1 || i2 > n || j1 < 1 || j1 > m || j2 < 1 || j2 > m) {
    IRUN = 0;
    status = kWamFailed;
    return;
  }
  const std::size_t at =
      static_cast<std::size_t>(((1LL * (i1 - 1) * n + (i2 - 1)) * m + (j1 - 1)) * m + (j2 - 1));
  int& slot = c.workMap[at];
  if (slot == 0) slot = ++c.workNext;
  IRUN = slot;
}

// ---------------------------------------------------------------------------

namespace {

struct SecondOrderKey {
  int ref;
  int body;
  bool operator<(const SecondOrderKey& o) const { return ref != o.ref ? ref < o.ref : body < o.body; }
};

using SecondOrderValues = std::array<float, 12>;

// Collects the values of the records in the order of their first line.
class SecondOrderCollector {
 public:
  SecondOrderValues& at(int ref, int body) {
    const auto [it, added] = slot_.try_emplace({ref, body}, static_cast<int>(order_.size()));
    if (added) order_.push_back({{ref, body}, {}});
    return order_[static_cast<std::size_t>(it->second)].second;
  }
  const std::vector<std::pair<SecondOrderKey, SecondOrderValues>>& records() const { return order_; }

 private:
  std::map<SecondOrderKey, int> slot_;
  std::vector<std::pair<SecondOrderKey, SecondOrderValues>> order_;
};

// Writes the collected records; with KEEP_EXISTING a record that is there
// already stays as it is, else it fails the write.
bool writeCollected(std::string_view cname, const SecondOrderCollector& collector, bool keepExisting) {
  for (const auto& [key, values] : collector.records()) {
    std::array<float, 16> record{16.0f, static_cast<float>(key.body), static_cast<float>(key.ref), 1.0f};
    std::copy(values.begin(), values.end(), record.begin() + 4);
    const int st = secondOrderPut(cname, record);
    if (st < 0 || (st == kRifRecordExists && !keepExisting)) return false;
  }
  return true;
}

}  // namespace

void WAM2ND(int UNIT, std::string_view CNAME, int& status) {
  status = kWamOk;
  const bool difference = ftTrimmed(CNAME).ends_with("DIF");
  const bool motion = ftTrimmed(CNAME).starts_with("W2MOT");
  SecondOrderCollector collector;
  WamSecondReferences references;
  WamLimitCount skipped;
  double v[9];
  int count = 0;
  for (;;) {
    const int read = wamReadLine(UNIT, v, count);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk || count < 9 || !wamIsInteger(v[4])) {
      wamBadLine(UNIT);
      wamTransferFailed(kSecondOrderFailure);
      status = kWamFailed;
      return;
    }
    if (wamLimitPeriod(v[0]) || wamLimitPeriod(v[1])) {
      ++skipped.lines;
      continue;
    }
    const int mode = static_cast<int>(v[4]);
    if (mode < 1 || mode > kWamMaxModes) {
      wamLimitMessage("modes", kWamMaxModes, UNIT);
      wamTransferFailed(kSecondOrderFailure);
      status = kWamFailed;
      return;
    }
    const float w1 = wamFrequency(v[0]), w2 = wamFrequency(v[1]);
    const float b1 = static_cast<float>(v[2]), b2 = static_cast<float>(v[3]);
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", motion ? "MOTION2" : "FORCE2", w1, factors);
    const double f = wamTranslational(mode) ? factors[0] : factors[1];
    const float re = static_cast<float>(v[7] * f), im = static_cast<float>(v[8] * f);
    const std::size_t slot = static_cast<std::size_t>(2 * ((mode - 1) % 6));
    int ref = 0, st = 0;
    references.find(b1, b2, w1, w2, ref, st);
    if (st != kWamOk) {
      wamTransferFailed(kSecondOrderFailure);
      status = kWamFailed;
      return;
    }
    SecondOrderValues& values = collector.at(ref, wamBody(mode));
    values[slot] = re;
    values[slot + 1] = im;
    // The swapped frequencies carry the same values at the sum frequency
    // and the conjugate ones at the difference frequency.
    if (std::fabs(w1 - w2) > kWamSecondOrderMatch) {
      references.find(b1, b2, w2, w1, ref, st);
      if (st != kWamOk) {
        wamTransferFailed(kSecondOrderFailure);
        status = kWamFailed;
        return;
      }
      SecondOrderValues& mirrored = collector.at(ref, wamBody(mode));
      mirrored[slot] = re;
      mirrored[slot + 1] = difference ? -im : im;
    }
  }
  if (!writeCollected(CNAME, collector, false)) {
    wamTransferFailed(kSecondOrderFailure);
    status = kWamFailed;
    return;
  }
  skipped.report(UNIT);
}

namespace {

// The diagonal terms (omega, omega) of the difference-frequency results from
// the mean drift file: a line of mode 0 or more and the next five lines give
// the six components. ZERO writes them as 0 (the motions).
void diagonal(int unit, std::string_view cname, bool zero, std::span<const std::string_view> failure,
              int& status) {
  status = kWamOk;
  auto failed = [&]() {
    wamFailure(failure);
    status = kWamFailed;
  };
  SecondOrderCollector collector;
  WamSecondReferences references;
  WamLimitCount skipped;
  double v[8];
  auto next = [&]() { return wamNextLine(unit, v, 8, {3}, skipped); };
  for (;;) {
    int read = next();
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      failed();
      return;
    }
    if (v[3] < 0) continue;
    const float w = wamFrequency(v[0]);
    int ref = 0, st = 0;
    references.find(static_cast<float>(v[1]), static_cast<float>(v[2]), w, w, ref, st);
    if (st != kWamOk) {
      failed();
      return;
    }
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", "FORCE2", w, factors);
    SecondOrderValues& values = collector.at(ref, 1);
    for (int k = 0; k < 6; ++k) {
      if (k > 0 && (read = next()) != kWamLineOk) {
        failed();
        return;
      }
      const double f = zero ? 0.0 : (k < 3 ? factors[0] : factors[1]);
      values[static_cast<std::size_t>(2 * k)] = static_cast<float>(v[6] * f);
      values[static_cast<std::size_t>(2 * k + 1)] = static_cast<float>(v[7] * f);
    }
  }
  // A difference-frequency file read before this one (.11d or .12d, .16d)
  // holds the diagonal terms of its own pairs: those records stay.
  if (!writeCollected(cname, collector, true)) {
    failed();
    return;
  }
  skipped.report(unit);
}

constexpr std::string_view kDiagonalForces[] = {"Error detected when transferring ",
                                               "diagonal terms of difference-frequency ",
                                               "excitation forces from WAMIT files."};
constexpr std::string_view kDiagonalMotions[] = {"Error detected when transferring ",
                                                "diagonal terms of difference-frequency ",
                                                "motions from WAMIT files."};

}  // namespace

void WAMDFF(int UNIT, std::string_view CNAME, int& status) { diagonal(UNIT, CNAME, false, kDiagonalForces, status); }

void WAMDFM(int UNIT, std::string_view CNAME, int& status) { diagonal(UNIT, CNAME, true, kDiagonalMotions, status); }

}  // namespace liskavor
