// The WAMIT fluid-velocity reader: the three files .7x, .7y and .7z, read in
// step, complete the WFLUIDKN records of the fluid-pressure reader with the
// particle velocity of each axis. A line that gives a point at a pair other
// velocities than an earlier line gave it refuses the files (they hold two
// runs); one repeated whole changes nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/import/hdrecords.h"
#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"

namespace liskavor {

void WAMFVL(std::span<const int> UNITS, std::string_view CNAME, int NPAIR, std::span<const WamPair> PAIRS,
            float DIRTOL, float FRQTOL, int& status) {
  status = kWamOk;
  constexpr std::string_view kFailure = "fluid velocities from WAMIT files.";
  if (UNITS.size() < 3) {
    wamTransferFailed(kFailure);
    status = kWamFailed;
    return;
  }
  const float dirTol = wamDirectionTolerance(DIRTOL);
  // The lines of the three files that gave each point at each pair its
  // velocities.
  std::unordered_map<std::int64_t, std::array<int, 3>> linesOf;
  WamLimitCount skipped;
  std::array<std::array<double, 7>, 3> v{};
  for (;;) {
    int ended = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      int count = 0;
      const int read = wamReadLine(UNITS[axis], v[axis], count);
      if (read == kWamLineEnd) {
        ++ended;
        continue;
      }
      if (read != kWamLineOk || count < 7 || !wamIsInteger(v[axis][2])) {
        wamBadLine(UNITS[axis]);
        wamTransferFailed(kFailure);
        status = kWamFailed;
        return;
      }
    }
    if (ended == 3) break;
    // The three files list the same periods, headings and points in the
    // same order; a file that ends early or lists another line is not one
    // of a set.
    bool inStep = ended == 0;
    for (std::size_t axis = 1; inStep && axis < 3; ++axis)
      inStep = v[axis][0] == v[0][0] && std::fabs(WAMANG("D2R", static_cast<float>(v[axis][1] - v[0][1]))) <= dirTol &&
               v[axis][2] == v[0][2];
    if (!inStep) {
      MSGPUT("The WAMIT velocity files do not list the same lines; line");
      MSGAPI(1, wamLineNumber(UNITS[0]));
      MSGAPT(1, "of");
      MSGPUT(wamFileName(UNITS[0]));
      MSGUSE(2);
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    if (!wamPeriodKnown(UNITS[0], v[0][0])) {
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    if (wamLimitPeriod(v[0][0])) {
      ++skipped.lines;
      continue;
    }
    const float omega = wamFrequency(v[0][0]);
    const int point = static_cast<int>(v[0][2]);
    int index = 0;
    int st = 0;
    WAMMCH(0, WAMANG("D2R", static_cast<float>(v[0][1])), omega, NPAIR, PAIRS, index, DIRTOL, FRQTOL, st);
    if (st != 0 || point < 1) {
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    const std::array<int, 2> refs{index, point};
    std::array<float, HdFluidKinematics::kWords> record{};
    int nw = 0, ierr = 0;
    GRES73(CNAME, nw, refs, 2, record, HdFluidKinematics::kWords, ierr);
    if (ierr != 0 || nw != HdFluidKinematics::kWords) {
      // A point without pressures still gets its velocities.
      record = {static_cast<float>(HdFluidKinematics::kWords), static_cast<float>(index), static_cast<float>(point),
                1.0f};
    }
    float factors[3];
    RWDIMF("WAMIT-TO-DIM", "VELOCITY", omega, factors);
    std::array<float, 6> velocity{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      velocity[2 * axis] = static_cast<float>(-v[axis][6] * factors[0]);
      velocity[2 * axis + 1] = static_cast<float>(v[axis][5] * factors[0]);
    }
    const std::array<int, 3> lines{wamLineNumber(UNITS[0]), wamLineNumber(UNITS[1]), wamLineNumber(UNITS[2])};
    const auto [at, fresh] = linesOf.try_emplace(static_cast<std::int64_t>(index) << 32 | point, lines);
    if (!fresh) {
      // The file whose two lines differ is named.
      std::size_t axis = 0;
      while (axis < 3 && velocity[2 * axis] == record[6 + 2 * axis] && velocity[2 * axis + 1] == record[7 + 2 * axis])
        ++axis;
      if (axis == 3) continue;
      wamRepeatMessage(UNITS[axis], at->second[axis], lines[axis],
                       "period " + wamNumberText(v[axis][0]) + ", heading " + wamNumberText(v[axis][1]) +
                           ", point " + std::to_string(point));
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
    std::copy(velocity.begin(), velocity.end(), record.begin() + 6);
    int nrec = HdFluidKinematics::kWords;
    PREM73(CNAME, HdFluidKinematics::kWords, refs, 2, 1, record, nrec, ierr);
    if (ierr < 0 || ierr == kRifTruncated || ierr == kRifNoRecord) {
      wamTransferFailed(kFailure);
      status = kWamFailed;
      return;
    }
  }
  skipped.report(UNITS[0]);
}

}  // namespace liskavor
