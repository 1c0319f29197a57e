// The first-order WAMIT readers: excitation forces (.2, .3), motions (.4,
// with .4U under current) and added mass with damping (.1).
//
// Values are collected per direction-frequency pair and written when the
// file has been read, one record per body and pair. WAMIT lists the lines
// of a pair together, but a file whose lines of one pair are not consecutive
// still gives one complete record per pair: the values met later are merged
// into the pair's values instead of a second record that the interface file
// could not take under the same references. A line that gives a mode (a
// term of the .1) at a pair other values than an earlier line gave it
// refuses the file: it holds two runs, and which one is meant cannot be
// told. A line repeated whole changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// The values of one pair, modes 1 to 60 as (real, imaginary), with the
// line that gave each mode its values. The first body's six modes are held
// in place; the modes of further bodies, which few runs have, are kept only
// when met: room for all sixty in every pair would make a run of thousands
// of pairs fill megabytes of zeros.
struct PairValues {
  static constexpr std::size_t kBodyModes = 6;
  static constexpr std::size_t kBodyWords = 2 * kBodyModes;
  int pair = 0;
  std::array<float, kBodyWords> first{};
  std::array<int, kBodyModes> firstLines{};
  std::vector<float> further;
  std::vector<int> furtherLines;

  // Gives MODE (from 1) the values of line LINE. A mode that has values
  // keeps them: 0 when the line repeats them, else the number of the line
  // that gave them (the file gives the mode two sets of values).
  int take(int mode, float re, float im, int line) {
    const std::size_t m = static_cast<std::size_t>(mode - 1);
    int& from = m < kBodyModes ? firstLines[m] : furtherLine(m - kBodyModes);
    float* values = m < kBodyModes ? &first[2 * m] : &furtherValue(2 * (m - kBodyModes));
    if (from != 0) return values[0] == re && values[1] == im ? 0 : from;
    from = line;
    values[0] = re;
    values[1] = im;
    return 0;
  }
  int& furtherLine(std::size_t k) {
    if (furtherLines.size() <= k) furtherLines.resize((k / kBodyModes + 1) * kBodyModes, 0);
    return furtherLines[k];
  }
  // Word K of the further bodies and the one after it.
  float& furtherValue(std::size_t k) {
    if (further.size() <= k + 1) further.resize((k / kBodyWords + 1) * kBodyWords, 0.0f);
    return further[k];
  }
  // The twelve words of body B (from 1); zeros for modes never met.
  std::array<float, kBodyWords> body(int b) const {
    if (b == 1) return first;
    std::array<float, kBodyWords> out{};
    const std::size_t from = (static_cast<std::size_t>(b) - 2) * kBodyWords;
    for (std::size_t k = 0; k < kBodyWords && from + k < further.size(); ++k) out[k] = further[from + k];
    return out;
  }
};

// Pairs in the order of their first line, with their values.
class PairCollector {
 public:
  // Room for every pair at once: growing the list one pair at a time
  // would copy all sets again at each step.
  explicit PairCollector(int npair) : slotOf_(static_cast<std::size_t>(npair) + 1, -1) {
    sets_.reserve(static_cast<std::size_t>(npair));
  }
  PairValues& at(int pair) {
    int& slot = slotOf_[static_cast<std::size_t>(pair)];
    if (slot < 0) {
      slot = static_cast<int>(sets_.size());
      sets_.push_back({pair, {}, {}, {}, {}});
    }
    return sets_[static_cast<std::size_t>(slot)];
  }
  const std::vector<PairValues>& sets() const { return sets_; }

 private:
  std::vector<int> slotOf_;
  std::vector<PairValues> sets_;
};

// A line of .4U: heading (rad), frequency, mode and the complex value.
struct CurrentLine {
  float direction;
  float frequency;
  int mode;
  float re;
  float im;
};

// Reads the .4U lines; false after the line's message.
bool readCurrentLines(int unit, std::vector<CurrentLine>& lines, WamLimitCount& skipped) {
  double v[7];
  for (;;) {
    const int read = wamNextLine(unit, v, 7, {2}, skipped);
    if (read == kWamLineEnd) return true;
    if (read != kWamLineOk) return false;
    lines.push_back({WAMANG("D2R", static_cast<float>(v[1])), wamFrequency(v[0]), static_cast<int>(v[2]),
                     static_cast<float>(v[5]), static_cast<float>(v[6])});
  }
}

// The reader of complex first-order values by pair and mode: lines hold
// period, heading, mode, modulus, phase, real and imaginary part. With
// CURRENT, each value is combined with the companion line of the same
// heading, frequency and mode: value + tau x companion, tau = U omega / g.
void firstOrder(int unit, std::string_view cname, int npair, std::span<const WamPair> pairs, float dirtol,
                float frqtol, std::string_view quantity, std::string_view failure,
                const std::vector<CurrentLine>* current, float ucur, float grav, int& status) {
  status = kWamOk;
  PairCollector collector(npair);
  WamCoverage coverage(npair, pairs, dirtol, frqtol, false);
  WamLimitCount skipped;
  int bodies = 0;
  double v[7];
  const float dirTol = wamDirectionTolerance(dirtol);
  for (;;) {
    const int read = wamNextLine(unit, v, 7, {2}, skipped);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    const int mode = static_cast<int>(v[2]);
    if (mode < 1) {
      wamModeMessage(unit, mode, false);
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    if (mode > kWamMaxModes) {
      wamLimitMessage("modes", kWamMaxModes, unit);
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    const float direction = WAMANG("D2R", static_cast<float>(v[1]));
    const float omega = wamFrequency(v[0]);
    int index = 0;
    int st = 0;
    WAMMCH(0, direction, omega, npair, pairs, index, dirtol, frqtol, st);
    if (st != 0) {
      wamUnmatchedMessage(unit, true);
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    double re = v[5];
    double im = v[6];
    if (current != nullptr) {
      const auto match = std::find_if(current->begin(), current->end(), [&](const CurrentLine& c) {
        return c.mode == mode && std::fabs(c.direction - direction) <= dirTol &&
               std::fabs(c.frequency - omega) <= frqtol;
      });
      if (match == current->end()) {
        MSGPUT("No line of the current file matches line");
        MSGAPI(1, wamLineNumber(unit));
        MSGAPT(1, "of WAMIT file:");
        MSGPUT(wamFileName(unit));
        MSGUSE(2);
        wamTransferFailed(failure);
        status = kWamFailed;
        return;
      }
      const double tau = static_cast<double>(ucur) * omega / grav;
      re += tau * match->re;
      im += tau * match->im;
    }
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", quantity, omega, factors);
    const double factor = wamTranslational(mode) ? factors[0] : factors[1];
    bodies = std::max(bodies, wamBody(mode));
    const int earlier = collector.at(index).take(mode, static_cast<float>(re * factor),
                                                 static_cast<float>(im * factor), wamLineNumber(unit));
    if (earlier != 0) {
      wamRepeatMessage(unit, earlier, wamLineNumber(unit),
                       "period " + wamNumberText(v[0]) + ", heading " + wamNumberText(v[1]) + ", mode " +
                           std::to_string(mode));
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    coverage.add(mode, index);
  }
  if (!coverage.whole(unit, wamModeText)) {
    wamTransferFailed(failure);
    status = kWamFailed;
    return;
  }
  if (!collector.sets().empty() && wamReserve(cname, 2, bodies, npair) < 0) {
    wamTransferFailed(failure);
    status = kWamFailed;
    return;
  }
  for (const PairValues& set : collector.sets()) {
    for (int b = 1; b <= bodies; ++b) {
      std::array<float, 16> record{16.0f, static_cast<float>(b), static_cast<float>(set.pair), 1.0f};
      const std::array<float, PairValues::kBodyWords> values = set.body(b);
      std::copy_n(values.begin(), values.size(), record.begin() + 4);
      if (wamPut(cname, record) < 0) {
        wamTransferFailed(failure);
        status = kWamFailed;
        return;
      }
    }
  }
  skipped.report(unit);
}

}  // namespace

void WAMEXF(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  firstOrder(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, "FORCE", "excitation forces from WAMIT files.", nullptr,
             0.0f, 1.0f, status);
}

void WAMMOT(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  firstOrder(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, "MOTION", "motions from WAMIT files.", nullptr, 0.0f,
             1.0f, status);
}

void WAMMOC(int UNIT, int UNIT2, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, float UCUR, float GRAV, int& status) {
  std::vector<CurrentLine> current;
  WamLimitCount skipped;
  if (!readCurrentLines(UNIT2, current, skipped)) {
    wamTransferFailed("motions from WAMIT files.");
    status = kWamFailed;
    return;
  }
  firstOrder(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, "MOTION", "motions from WAMIT files.", &current, UCUR,
             GRAV, status);
}

// ---------------------------------------------------------------------------
// Added mass and damping
// ---------------------------------------------------------------------------

namespace {

struct MatrixTerm {
  int i;
  int j;
  float mass;
  float damping;
  int line;  // of the file, that gave the term
};

struct FrequencyTerms {
  int pair = 0;
  std::vector<MatrixTerm> terms;
};

}  // namespace

void WAMMTX(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  status = kWamOk;
  constexpr std::string_view kFailure = "matrix data from WAMIT files.";
  std::vector<int> slotOf(static_cast<std::size_t>(NPAIR) + 1, -1);
  std::vector<FrequencyTerms> sets;
  // Each term of two modes that the file holds at every frequency of the
  // run; the limit lines show a term held.
  WamCoverage coverage(NPAIR, PAIRS, DIRTOL, FRQTOL, true);
  auto term = [](int i, int j) { return (i - 1) * kWamMaxMatrixModes + (j - 1); };
  // Where each term of a frequency is held, by the frequency's set and the
  // term: a second line of it is looked up in one step.
  std::unordered_map<std::int64_t, std::size_t> termAt;
  WamLimitCount skipped;
  int bodies = 0;
  double v[5];
  int count = 0;
  for (;;) {
    const int read = wamReadLine(UNIT, v, count);
    if (read == kWamLineEnd) break;
    // The limit lines hold the added mass alone (four columns).
    const bool limit = read == kWamLineOk && count >= 1 && wamLimitPeriod(v[0]);
    if (read != kWamLineOk || count < (limit ? 4 : 5) || !wamIsInteger(v[1]) || !wamIsInteger(v[2])) {
      wamBadLine(UNIT);
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    const int i = static_cast<int>(v[1]);
    const int j = static_cast<int>(v[2]);
    bool ok = wamPeriodKnown(UNIT, v[0]);
    if (ok && (i < 1 || j < 1)) {
      wamModeMessage(UNIT, std::min(i, j), false);
      ok = false;
    }
    if (ok && (i > kWamMaxMatrixModes || j > kWamMaxMatrixModes)) {
      wamLimitMessage("modes", kWamMaxMatrixModes, UNIT);
      ok = false;
    }
    if (!ok) {
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    if (limit) {
      ++skipped.lines;
      coverage.add(term(i, j), 0);
      continue;
    }
    const float omega = wamFrequency(v[0]);
    int index = 0;
    int st = 0;
    WAMMCH(2, 0.0f, omega, NPAIR, PAIRS, index, DIRTOL, FRQTOL, st);
    if (st != 0) {
      wamUnmatchedMessage(UNIT, false);
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    float mass[3];
    float damping[3];
    RWDIMF("WAMIT-TO-DIM", "ADDED-MASS", omega, mass);
    RWDIMF("WAMIT-TO-DIM", "ADDED-DAMP", omega, damping);
    const int kind = (wamTranslational(i) ? 0 : 1) + (wamTranslational(j) ? 0 : 1);
    int& slot = slotOf[static_cast<std::size_t>(index)];
    if (slot < 0) {
      slot = static_cast<int>(sets.size());
      sets.push_back({index, {}});
    }
    std::vector<MatrixTerm>& terms = sets[static_cast<std::size_t>(slot)].terms;
    const MatrixTerm t{i, j, static_cast<float>(v[3] * mass[kind]), static_cast<float>(v[4] * damping[kind]),
                       wamLineNumber(UNIT)};
    const auto [at, fresh] =
        termAt.try_emplace(static_cast<std::int64_t>(slot) * kWamMaxMatrixModes * kWamMaxMatrixModes + term(i, j),
                           terms.size());
    if (!fresh) {
      const MatrixTerm& held = terms[at->second];
      if (held.mass == t.mass && held.damping == t.damping) continue;
      wamRepeatMessage(UNIT, held.line, wamLineNumber(UNIT),
                       "period " + wamNumberText(v[0]) + ", modes " + std::to_string(i) + " and " + std::to_string(j));
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    terms.push_back(t);
    bodies = std::max({bodies, wamBody(i), wamBody(j)});
    coverage.add(term(i, j), index);
  }
  const auto termText = [](int t) {
    return "modes " + std::to_string(t / kWamMaxMatrixModes + 1) + " and " + std::to_string(t % kWamMaxMatrixModes + 1);
  };
  if (!coverage.whole(UNIT, termText)) {
    wamTransferFailed(kFailure);
    status = kWamFailed;
    return;
  }
  if (!sets.empty() && wamReserve(CNAME, 1, static_cast<int>(sets.size()) * bodies * bodies * 2) < 0) {
    wamTransferFailed(kFailure);
    status = kWamFailed;
    return;
  }
  int running = 0;
  const int n = 6 * bodies;
  std::vector<float> mass(static_cast<std::size_t>(n * n));
  std::vector<float> damping(mass.size());
  for (const FrequencyTerms& set : sets) {
    std::fill(mass.begin(), mass.end(), 0.0f);
    std::fill(damping.begin(), damping.end(), 0.0f);
    for (const MatrixTerm& t : set.terms) {
      const std::size_t at = static_cast<std::size_t>((t.i - 1) + n * (t.j - 1));
      mass[at] = t.mass;
      damping[at] = t.damping;
    }
    for (int rb = 1; rb <= bodies; ++rb) {
      for (int cb = 1; cb <= bodies; ++cb) {
        for (const int kind : {12, 21}) {
          const std::vector<float>& full = kind == 12 ? mass : damping;
          std::array<float, 42> record{42.0f, static_cast<float>(++running), static_cast<float>(rb),
                                       static_cast<float>(cb), static_cast<float>(set.pair),
                                       static_cast<float>(kind)};
          // The 6 x 6 block of the body pair, column by column.
          for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
              record[static_cast<std::size_t>(6 + r + 6 * c)] =
                  full[static_cast<std::size_t>((6 * (rb - 1) + r) + n * (6 * (cb - 1) + c))];
          if (wamPut(CNAME, record) < 0) {
            wamTransferFailed(kFailure);
            status = kWamFailed;
            return;
          }
        }
      }
    }
  }
  skipped.report(UNIT);
}

}  // namespace liskavor
