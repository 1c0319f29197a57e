// The direction-frequency pairs of a WAMIT import: built from the force or
// motion file (WAMWDR) and matched by every reader (WAMMCH).
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/import/hdcheck.h"
#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "app/rsaccess.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// Values numbered in order of first appearance, found by value: a line's
// value takes the number of the first listed value within the tolerance,
// else it is listed with the next number (0 when the list is full).
class NumberedValues {
 public:
  explicit NumberedValues(std::size_t capacity) : capacity_(capacity) {}

  int numberOf(float value, float tolerance) {
    int first = 0;
    if (!std::isnan(value)) {
      const auto [from, to] = rsWindow(value, tolerance);
      for (auto it = sorted_.lower_bound(from); it != sorted_.end() && !(to < it->first); ++it)
        if (rsWithin(it->first, value, tolerance) && (first == 0 || it->second < first)) first = it->second;
    }
    if (first != 0) return first;
    if (count_ >= capacity_) return 0;
    ++count_;
    // A NaN matches nothing and is never looked for.
    if (!std::isnan(value)) sorted_.emplace(value, static_cast<int>(count_));
    return static_cast<int>(count_);
  }

 private:
  std::size_t capacity_;
  std::size_t count_ = 0;
  std::multimap<float, int> sorted_;  // value, number
};

// The pair list sorted by frequency and by direction, rebuilt when the
// list handed in is another one. The readers of one import match against
// one list many thousand times.
const WamPairIndex& pairIndex(std::span<const WamPair> pairs) {
  WamPairIndex& x = wamcom().pairIndex;
  const bool same = x.data == pairs.data() && x.count == pairs.size() &&
                    (pairs.empty() || (x.first.direction == pairs.front().direction &&
                                       x.first.frequency == pairs.front().frequency &&
                                       x.last.direction == pairs.back().direction &&
                                       x.last.frequency == pairs.back().frequency));
  if (same) return x;
  x.data = pairs.data();
  x.count = pairs.size();
  if (!pairs.empty()) x.first = pairs.front(), x.last = pairs.back();
  x.byFrequency.resize(pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) x.byFrequency[k] = static_cast<int>(k);
  x.byDirection = x.byFrequency;
  std::stable_sort(x.byFrequency.begin(), x.byFrequency.end(),
                   [&](int a, int b) { return pairs[static_cast<std::size_t>(a)].frequency < pairs[static_cast<std::size_t>(b)].frequency; });
  std::stable_sort(x.byDirection.begin(), x.byDirection.end(),
                   [&](int a, int b) { return pairs[static_cast<std::size_t>(a)].direction < pairs[static_cast<std::size_t>(b)].direction; });
  x.groups.clear();
  for (const int k : x.byFrequency) {
    const WamPair& p = pairs[static_cast<std::size_t>(k)];
    if (x.groups.empty() || !(x.groups.back().frequency == p.frequency)) x.groups.push_back({p.frequency, k, {}});
    WamFrequencyGroup& g = x.groups.back();
    g.first = std::min(g.first, k);
    // A NaN direction matches nothing and is never looked for.
    if (!std::isnan(p.direction)) g.byDirection.push_back(k);
  }
  for (WamFrequencyGroup& g : x.groups)
    std::stable_sort(g.byDirection.begin(), g.byDirection.end(), [&](int a, int b) {
      return pairs[static_cast<std::size_t>(a)].direction < pairs[static_cast<std::size_t>(b)].direction;
    });
  return x;
}

void establishFailed() {
  MSGPUT("Error detected when establishing");
  MSGPUT("WDRESREF records based on WAMIT files.");
  MSGPUT("The operation has been aborted.");
  MSGUSE(2);
}

}  // namespace

void WAMWDR(int UNIT, float DIRTOL, float FRQTOL, int& NPAIR, std::span<WamPair> PAIRS, int& status) {
  status = kWamOk;
  NPAIR = 0;
  wamcom().pairDirections.clear();
  const float dirTol = wamDirectionTolerance(DIRTOL);
  NumberedValues directions(kWamMaxDirections);
  NumberedValues frequencies(kWamMaxFrequencies);
  WamLimitCount skipped;
  // The listed pairs by frequency and, among those of one frequency, by
  // direction, for the test of a pair already listed: a run of many
  // headings lists as many pairs at each frequency.
  std::map<float, std::multimap<float, int>> byFrequency;
  int reserved = 0;
  // Lines of seven numbers, of which the pairs take the first three.
  double v[7];
  for (;;) {
    const int read = wamNextLine(UNIT, v, 3, {2}, skipped);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      establishFailed();
      status = kWamFailed;
      return;
    }
    const int mode = static_cast<int>(v[2]);
    const float direction = WAMANG("D2R", static_cast<float>(v[1]));
    const float frequency = wamFrequency(v[0]);
    // A second body's modes in the first block would make pairs of their
    // own ordering; WAMIT lists every mode of a pair together, so the
    // first pair's lines are where they show.
    if (NPAIR == 1 && mode > 6) {
      MSGPUT("Multi body results from WAMIT cannot be");
      MSGPUT("converted. Mode number $$$ is skipped");
      MSGPTI(mode);
      MSGUSE(1);
      continue;
    }
    // A heading the model cannot file as a direction (past one turn either
    // way) would be read, and its results then found at no direction a
    // user can choose: it is refused as an interface file's is.
    if (!hdDirectionFiled(static_cast<float>(v[1]))) {
      MSGPUT("Line " + std::to_string(wamLineNumber(UNIT)) + " of WAMIT file holds heading " + wamNumberText(v[1]) +
             "; a direction must lie");
      MSGPUT("within one turn, from -360 to 360 degrees:");
      MSGPUT(wamFileName(UNIT));
      MSGUSE(2);
      status = kWamFailed;
      return;
    }
    const int f = frequencies.numberOf(frequency, FRQTOL);
    const int d = directions.numberOf(direction, dirTol);
    if (f == 0 || d == 0) {
      wamLimitMessage(f == 0 ? "wave frequencies" : "wave directions",
                      f == 0 ? kWamMaxFrequencies : kWamMaxDirections, UNIT);
      status = kWamFailed;
      return;
    }
    bool listed = false;
    if (!std::isnan(direction)) {
      const auto [from, to] = rsWindow(direction, dirTol);
      const auto [lowest, highest] = rsWindow(frequency, FRQTOL);
      for (auto group = byFrequency.lower_bound(lowest); !listed && group != byFrequency.end() && !(highest < group->first);
           ++group) {
        for (auto it = group->second.lower_bound(from); !listed && it != group->second.end() && !(to < it->first);
             ++it) {
          const WamPair& q = PAIRS[static_cast<std::size_t>(it->second)];
          listed = rsWithin(q.direction, direction, dirTol) && rsWithin(q.frequency, frequency, FRQTOL);
        }
      }
    }
    if (listed) continue;
    if (NPAIR >= static_cast<int>(PAIRS.size())) {
      wamLimitMessage("direction-frequency pairs", static_cast<int>(PAIRS.size()), UNIT);
      status = kWamFailed;
      return;
    }
    if (NPAIR + 1 > reserved) {
      reserved = std::min(2 * std::max(reserved, 64), static_cast<int>(PAIRS.size()));
      if (wamReserve("WDRESREF", 1, reserved) < 0) {
        establishFailed();
        status = kWamFailed;
        return;
      }
    }
    PAIRS[static_cast<std::size_t>(NPAIR)] = {direction, frequency};
    wamcom().pairDirections.push_back(d);
    if (!std::isnan(direction)) byFrequency[frequency].emplace(direction, NPAIR);
    ++NPAIR;
    const float record[10] = {10.0f, static_cast<float>(NPAIR), 1.0f, 2.0f, 1.0f, static_cast<float>(d),
                              direction, 2.0f, static_cast<float>(f), frequency};
    if (wamPut("WDRESREF", record) < 0) {
      establishFailed();
      status = kWamFailed;
      return;
    }
  }
  skipped.report(UNIT);
}

int wamMatch(int MODE, float DIRECTION, float FREQUENCY, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
             float FRQTOL) {
  const float dirTol = wamDirectionTolerance(DIRTOL);
  const int n = std::max(0, std::min(NPAIR, static_cast<int>(PAIRS.size())));
  const WamPairIndex& index = pairIndex(PAIRS.first(static_cast<std::size_t>(n)));
  // The candidates lie in the sorted range of the value matched; the first
  // pair in list order among them is the answer. Matching a frequency, the
  // pairs of each frequency value in range are looked at by direction, so
  // a run of many headings costs no more than one of few.
  int best = -1;
  auto take = [&best](int k) {
    if (best < 0 || k < best) best = k;
  };
  const auto [low, high] = rsWindow(DIRECTION, dirTol);
  if (MODE == 1) {
    const std::vector<int>& order = index.byDirection;
    auto from = std::lower_bound(order.begin(), order.end(), low, [&](int k, float v) {
      return PAIRS[static_cast<std::size_t>(k)].direction < v;
    });
    for (auto it = from; it != order.end() && !(high < PAIRS[static_cast<std::size_t>(*it)].direction); ++it)
      if (rsWithin(PAIRS[static_cast<std::size_t>(*it)].direction, DIRECTION, dirTol)) take(*it);
  } else {
    const auto [lowest, highest] = rsWindow(FREQUENCY, FRQTOL);
    auto group = std::lower_bound(index.groups.begin(), index.groups.end(), lowest,
                                  [](const WamFrequencyGroup& g, float v) { return g.frequency < v; });
    for (; group != index.groups.end() && !(highest < group->frequency); ++group) {
      if (!rsWithin(group->frequency, FREQUENCY, FRQTOL)) continue;
      if (MODE == 2) {
        take(group->first);
        continue;
      }
      const std::vector<int>& order = group->byDirection;
      auto from = std::lower_bound(order.begin(), order.end(), low, [&](int k, float v) {
        return PAIRS[static_cast<std::size_t>(k)].direction < v;
      });
      for (auto it = from; it != order.end() && !(high < PAIRS[static_cast<std::size_t>(*it)].direction); ++it)
        if (rsWithin(PAIRS[static_cast<std::size_t>(*it)].direction, DIRECTION, dirTol)) take(*it);
    }
  }
  return best + 1;
}

void WAMMCH(int MODE, float DIRECTION, float FREQUENCY, int NPAIR, std::span<const WamPair> PAIRS, int& INDEX,
            float DIRTOL, float FRQTOL, int& status) {
  status = kWamOk;
  INDEX = wamMatch(MODE, DIRECTION, FREQUENCY, NPAIR, PAIRS, DIRTOL, FRQTOL);
  if (INDEX > 0) return;
  status = kWamFailed;
  const float degrees = WAMANG("R2D", DIRECTION);
  if (MODE == 0) {
    MSGPUT("Error detected when matching directions and");
    MSGPUT("frequencies. No match found for direction:");
    MSGPUT("$$$$$$G$$$ and frequency: $$$$$$G$$$");
    MSGPTR(degrees);
    MSGPTR(FREQUENCY);
  } else if (MODE == 1) {
    MSGPUT("Error detected when matching wave directions");
    MSGPUT("No match found for direction: $$$$$$G$$$");
    MSGPTR(degrees);
  } else {
    MSGPUT("Error detected when matching frequencies. No");
    MSGPUT("match found for wave frequency: $$$$$$G$$$");
    MSGPTR(FREQUENCY);
  }
  MSGUSE(2);
}

}  // namespace liskavor
