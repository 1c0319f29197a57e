// The WAMIT drift readers: horizontal drift (.8), wave drift damping (.8BD)
// and mean drift in six degrees of freedom (.9).
//
// Lines hold period, two headings, mode, modulus, phase, real and imaginary
// part. Only lines of equal headings (a mean drift, not a bidirectional
// one) are used; the drift of equal headings is real, and its sign is in
// the real part. WAMIT gives the drift in the body's moving frame under
// negative modes, which are not read; no mode is 0. A value given twice at
// one pair (a group of .8, a mode of .9) with other values refuses the
// file, which then holds two runs; one repeated whole changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {

struct DriftLine {
  double period;
  double heading;  // degrees, as the file gives the first
  float heading1;  // rad
  float heading2;
  int mode;
  double re;
};

// The next drift line; kWamLineEnd at the end, kWamLineBad after the
// line's message.
int readDrift(int unit, DriftLine& line, WamLimitCount& skipped) {
  // Lines of eight numbers; the imaginary part of a mean drift is not used.
  double v[8];
  const int read = wamNextLine(unit, v, 7, {3}, skipped);
  if (read != kWamLineOk) return read;
  line = {v[0], v[1], WAMANG("D2R", static_cast<float>(v[1])), WAMANG("D2R", static_cast<float>(v[2])),
          static_cast<int>(v[3]), v[6]};
  if (line.mode == 0) {
    wamModeMessage(unit, 0, true);
    return kWamLineBad;
  }
  return read;
}

// The pair and mode of a drift line as a message names them.
std::string driftText(const DriftLine& line) {
  return "period " + wamNumberText(line.period) + ", heading " + wamNumberText(line.heading) + ", mode " +
         std::to_string(line.mode);
}

// The drift reader of a fixed group of lines: a qualifying line and the
// next COUNT - 1 lines give COUNT values, the first NFORCE scaled as
// forces and the others as moments; record: words, 1, the pair index, the
// values.
void driftGroups(int unit, std::string_view cname, int npair, std::span<const WamPair> pairs, float dirtol,
                 float frqtol, int count, int nforce, std::string_view failure, int& status) {
  status = kWamOk;
  if (wamReserve(cname, 2, 1, npair) < 0) {
    wamTransferFailed(failure);
    status = kWamFailed;
    return;
  }
  WamLimitCount skipped;
  const float dirTol = wamDirectionTolerance(dirtol);
  // The groups, by the mode of their first line (1 in WAMIT's order), that
  // the file holds at every pair.
  WamCoverage coverage(npair, pairs, dirtol, frqtol, false);
  // By pair: the first line of the group whose record was written, and
  // that line's mode.
  std::vector<int> groupLine(static_cast<std::size_t>(std::max(npair, 0)) + 1, 0);
  std::vector<int> groupMode(groupLine.size(), 0);
  DriftLine line{};
  for (;;) {
    int read = readDrift(unit, line, skipped);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    if (std::fabs(line.heading1 - line.heading2) > dirTol) continue;
    const DriftLine head = line;
    const int headLine = wamLineNumber(unit);
    const float omega = wamFrequency(line.period);
    int index = 0;
    int st = 0;
    WAMMCH(0, line.heading1, omega, npair, pairs, index, dirtol, frqtol, st);
    if (st != 0) {
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    if (line.mode >= 1 && line.mode <= kWamMaxModes) coverage.add(line.mode, index);
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", "DRIFT", omega, factors);
    std::vector<float> record{static_cast<float>(3 + count), 1.0f, static_cast<float>(index)};
    // The components come in WAMIT's fixed order; the mode column of the
    // following lines is not consulted.
    for (int k = 0; k < count; ++k) {
      if (k > 0) {
        read = readDrift(unit, line, skipped);
        if (read != kWamLineOk) {
          if (read == kWamLineEnd) {
            MSGPUT("The WAMIT file ends inside a group of drift lines:");
            MSGPUT(wamFileName(unit));
            MSGUSE(2);
          }
          wamTransferFailed(failure);
          status = kWamFailed;
          return;
        }
      }
      record.push_back(static_cast<float>(line.re * (k < nforce ? factors[0] : factors[1])));
    }
    // A second group of the pair: the record holds the first one. One that
    // begins with another mode (the moving frame's) is not written, as
    // before; one of the same mode must repeat its values.
    const auto p = static_cast<std::size_t>(index);
    if (groupLine[p] == 0) {
      groupLine[p] = headLine;
      groupMode[p] = head.mode;
    } else if (groupMode[p] == head.mode) {
      std::vector<float> held(record.size());
      int nw = 0, ierr = 0;
      const std::array<int, 2> refs{1, index};
      GRES73(cname, nw, refs, 2, held, static_cast<int>(held.size()), ierr);
      if (ierr == 0 && nw == static_cast<int>(record.size()) && held == record) continue;
      if (ierr == 0)
        wamRepeatMessage(unit, groupLine[p], headLine,
                         "period " + wamNumberText(head.period) + ", heading " + wamNumberText(head.heading));
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
    if (wamPut(cname, record) < 0) {
      wamTransferFailed(failure);
      status = kWamFailed;
      return;
    }
  }
  if (!coverage.whole(unit, wamModeText)) {
    wamTransferFailed(failure);
    status = kWamFailed;
    return;
  }
  skipped.report(unit);
}

}  // namespace

void WAMHDR(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  driftGroups(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, 3, 2, "horisontal drift from WAMIT files.", status);
}

void WAMWDD(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  driftGroups(UNIT, CNAME, NPAIR, PAIRS, DIRTOL, FRQTOL, 9, 6, "wave drift damping from WAMIT files.", status);
}

void WAMMDR(int UNIT, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS, float DIRTOL,
            float FRQTOL, int& status) {
  status = kWamOk;
  constexpr std::string_view kFailure = "6 d.o.f drift from WAMIT files.";
  const float dirTol = wamDirectionTolerance(DIRTOL);
  WamLimitCount skipped;
  // Values per pair in the order of the pairs' first lines; a pair whose
  // lines come back later is completed, not written twice.
  std::vector<int> slotOf(static_cast<std::size_t>(NPAIR) + 1, -1);
  struct PairDrift {
    int pair;
    std::array<float, kWamMaxModes> values;
    std::array<int, kWamMaxModes> lines;  // that gave each mode, 0 for none
  };
  std::vector<PairDrift> sets;
  WamCoverage coverage(NPAIR, PAIRS, DIRTOL, FRQTOL, false);
  int bodies = 0;
  DriftLine line{};
  for (;;) {
    const int read = readDrift(UNIT, line, skipped);
    if (read == kWamLineEnd) break;
    if (read != kWamLineOk) {
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    if (std::fabs(line.heading1 - line.heading2) > dirTol || line.mode < 1) continue;
    if (line.mode > kWamMaxModes) {
      wamLimitMessage("modes", kWamMaxModes, UNIT);
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    const float omega = wamFrequency(line.period);
    int index = 0;
    int st = 0;
    WAMMCH(0, line.heading1, omega, NPAIR, PAIRS, index, DIRTOL, FRQTOL, st);
    if (st != 0) {
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", "DRIFT", omega, factors);
    int& slot = slotOf[static_cast<std::size_t>(index)];
    if (slot < 0) {
      slot = static_cast<int>(sets.size());
      sets.push_back({index, {}, {}});
    }
    PairDrift& set = sets[static_cast<std::size_t>(slot)];
    const auto m = static_cast<std::size_t>(line.mode - 1);
    const auto value = static_cast<float>(line.re * (wamTranslational(line.mode) ? factors[0] : factors[1]));
    if (set.lines[m] != 0) {
      if (set.values[m] == value) continue;
      wamRepeatMessage(UNIT, set.lines[m], wamLineNumber(UNIT), driftText(line));
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    set.values[m] = value;
    set.lines[m] = wamLineNumber(UNIT);
    bodies = std::max(bodies, wamBody(line.mode));
    coverage.add(line.mode, index);
  }
  if (!coverage.whole(UNIT, wamModeText)) {
    wamTransferFailed(kFailure);
    status = kWamFailed;
    return;
  }
  if (!sets.empty() && wamReserve(CNAME, 2, bodies, NPAIR) < 0) {
    wamTransferFailed(kFailure);
    status = kWamFailed;
    return;
  }
  for (const PairDrift& set : sets) {
    for (int b = 1; b <= bodies; ++b) {
      std::array<float, 9> record{9.0f, static_cast<float>(b), static_cast<float>(set.pair)};
      std::copy_n(set.values.begin() + 6 * (b - 1), 6, record.begin() + 3);
      if (wamPut(CNAME, record) < 0) {
        wamTransferFailed(kFailure);
        status = kWamFailed;
        return;
      }
    }
  }
  skipped.report(UNIT);
}

}  // namespace liskavor
