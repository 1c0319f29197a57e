/*
 * Keeps one entry per direction with two parallel flag arrays, one for the sea states lost and one
 * for those that can occur. The note calls find or create the entry and set the lost flags. The
 * report reads both arrays together, prints the counts and empties the store, so the notes of one
 * variable must all come before its report and before the first note of the next.
 */
#include "app/statistics/sttiny.h"

#include <algorithm>
#include <string>

#include "app/statistics/stfinite.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// The message lines hold at most this many characters.
constexpr std::size_t kLineWidth = 72;

}  // namespace

// Directions match by exact float equality. COUNT sizes the arrays only when the entry is created.
// The reference returned holds only until another direction is added, which may move the entries.
StTinyNote::Direction& StTinyNote::of(float direction, int count) {
  const auto same = [direction](const Direction& d) { return d.direction == direction; };
  auto it = std::find_if(dirs_.begin(), dirs_.end(), same);
  if (it != dirs_.end()) return *it;
  Direction d;
  d.direction = direction;
  d.lost.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
  d.occurs.assign(static_cast<std::size_t>(std::max(count, 0)), 1);
  dirs_.push_back(std::move(d));
  return dirs_.back();
}

StTinyNote::Direction& StTinyNote::of(float direction, const EnvDirection& e) {
  // Asked before the call below, which creates a missing entry, so that the probabilities are
  // copied in only once.
  const bool known = std::any_of(dirs_.begin(), dirs_.end(), [direction](const Direction& d) {
    return d.direction == direction;
  });
  Direction& d = of(direction, e.ncell);
  // The cells of a scatter diagram carry their probabilities; those of a
  // Nordenstrom model get theirs in the sums, and all may occur.
  if (!known && e.wsmode == kEnvCellList)
    for (std::size_t c = 0; c < d.occurs.size() && c < e.cellpr.size(); ++c) d.occurs[c] = e.cellpr[c] != 0.0f;
  return d;
}

void StTinyNote::notePairs(float direction, const EnvDirection& e, std::span<const char> pairLost) {
  if (std::none_of(pairLost.begin(), pairLost.end(), [](char l) { return l != 0; })) return;
  Direction& d = of(direction, e);
  for (std::size_t c = 0; c < d.lost.size() && c < e.celpai.size(); ++c) {
    // Pair numbers count from 1: a cell with pair 3 looks at pairLost[2]. A number of 0 wraps to a
    // huge index and fails the range test.
    const auto k = static_cast<std::size_t>(e.celpai[c] - 1);
    if (k < pairLost.size() && pairLost[k] != 0) d.lost[c] = 1;
  }
}

void StTinyNote::noteCell(float direction, const EnvDirection& e, int c) {
  Direction& d = of(direction, e);
  if (c >= 0 && static_cast<std::size_t>(c) < d.lost.size()) d.lost[static_cast<std::size_t>(c)] = 1;
}

void StTinyNote::noteSpectrum(float direction, int k, int count) {
  bySpectrum_ = true;
  Direction& d = of(direction, count);
  if (k >= 0 && static_cast<std::size_t>(k) < d.lost.size()) d.lost[static_cast<std::size_t>(k)] = 1;
}

bool StTinyNote::any() const {
  for (const Direction& d : dirs_)
    for (std::size_t c = 0; c < d.lost.size(); ++c)
      if (d.lost[c] != 0 && d.occurs[c] != 0) return true;
  return false;
}

void StTinyNote::report(std::string_view name) {
  if (any()) {
    MSGPUT("Response variable " + std::string(ftTrimmed(name)) + " is too small for the statistics in sea states");
    // The environment's sea states are computed per unit wave height and
    // scaled afterwards; a wave spectrum's sea state is taken as it is.
    MSGPUT(bySpectrum_ ? "where its spectral moments are below 1E-15: they"
                       : "where its spectral moments per unit wave height are below 1E-15: they");
    MSGPUT("count as no response. Sea states lost of those that occur, by direction:");
    std::string line;
    for (const Direction& d : dirs_) {
      int lost = 0, occur = 0;
      for (std::size_t c = 0; c < d.lost.size(); ++c) {
        occur += d.occurs[c] != 0;
        lost += d.lost[c] != 0 && d.occurs[c] != 0;
      }
      if (lost == 0) continue;
      const std::string item =
          stNumber(d.direction) + " (" + std::to_string(lost) + " of " + std::to_string(occur) + ")";
      // The 2 is the separator: a line of 60 characters and an item of 11 make 73, so the item
      // starts a new line.
      if (!line.empty() && line.size() + 2 + item.size() > kLineWidth) {
        MSGPUT(line);
        line.clear();
      }
      line += line.empty() ? "  " + item : ", " + item;
    }
    // Never empty here, since any() held and so at least one direction added an item.
    MSGPUT(line);
    MSGPUT("Unless the response is meant to be that small, give it in units in");
    MSGPUT("which its values are larger.");
    MSGUSE(1);
  }
  dirs_.clear();
  bySpectrum_ = false;
}

}  // namespace liskavor
