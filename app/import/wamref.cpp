// The direction-frequency pairs of a WAMIT import: built from the force or
// motion file (WAMWDR) and matched by every reader (WAMMCH).
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// The number of the first listed value within the tolerance, else the
// value appended with the next number (0 when the list is full).
int numberOf(std::vector<float>& list, float value, float tolerance, std::size_t capacity) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (std::fabs(list[k] - value) <= tolerance) return static_cast<int>(k) + 1;
  if (list.size() >= capacity) return 0;
  list.push_back(value);
  return static_cast<int>(list.size());
}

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
  std::vector<float> directions;
  std::vector<float> frequencies;
  WamLimitCount skipped;
  // The listed pairs by frequency, for the test of a pair already listed.
  std::multimap<float, int> byFrequency;
  int reserved = 0;
  double v[3];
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
    const int f = numberOf(frequencies, frequency, FRQTOL, kWamMaxFrequencies);
    const int d = numberOf(directions, direction, dirTol, kWamMaxDirections);
    if (f == 0 || d == 0) {
      wamLimitMessage(f == 0 ? "wave frequencies" : "wave directions",
                      f == 0 ? kWamMaxFrequencies : kWamMaxDirections, UNIT);
      status = kWamFailed;
      return;
    }
    bool listed = false;
    for (auto it = byFrequency.lower_bound(frequency - FRQTOL);
         !listed && it != byFrequency.end() && it->first <= frequency + FRQTOL; ++it) {
      const WamPair& q = PAIRS[static_cast<std::size_t>(it->second)];
      listed = std::fabs(q.direction - direction) <= dirTol && std::fabs(q.frequency - frequency) <= FRQTOL;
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
    byFrequency.emplace(frequency, NPAIR);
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
  // pair in list order among them is the answer.
  const bool byDirection = MODE == 1;
  const std::vector<int>& order = byDirection ? index.byDirection : index.byFrequency;
  const float wanted = byDirection ? DIRECTION : FREQUENCY;
  const float tolerance = byDirection ? dirTol : FRQTOL;
  auto value = [&](int k) {
    const WamPair& p = PAIRS[static_cast<std::size_t>(k)];
    return byDirection ? p.direction : p.frequency;
  };
  auto from = std::lower_bound(order.begin(), order.end(), wanted - tolerance,
                               [&](int k, float v) { return value(k) < v; });
  int best = -1;
  for (auto it = from; it != order.end() && value(*it) <= wanted + tolerance; ++it) {
    const WamPair& p = PAIRS[static_cast<std::size_t>(*it)];
    const bool direction = MODE == 2 || std::fabs(p.direction - DIRECTION) <= dirTol;
    const bool frequency = MODE == 1 || std::fabs(p.frequency - FREQUENCY) <= FRQTOL;
    if (direction && frequency && (best < 0 || *it < best)) best = *it;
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
