// The WAMIT pressure readers: panel pressures (.5p, .5pd, .5pr) and fluid
// pressures in field points (.6 with the point coordinates of .fpt, .6U
// under current).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"

namespace liskavor {

namespace {

// Reference numbers are stored in 4-byte reals: above 2^24 neighbouring
// numbers share one real and records would overwrite each other.
constexpr std::int64_t kExactReference = 16777216;

// The highest values of the integer items ITEMS (0-based columns, each
// < NEED) over the file's lines; false after the line's message.
bool highestItems(int unit, int need, std::span<const int> items, std::span<std::int64_t> highest) {
  std::fill(highest.begin(), highest.end(), 0);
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
    if (wamLimitPeriod(v[0])) continue;
    for (std::size_t k = 0; k < items.size(); ++k)
      highest[k] = std::max(highest[k], static_cast<std::int64_t>(v[static_cast<std::size_t>(items[k])]));
  }
  wamRewind(unit);
  return true;
}

void referenceLimit(int unit) {
  MSGPUT("The panel numbering of the WAMIT file needs reference numbers");
  MSGPUT("above");
  MSGAPI(1, static_cast<int>(kExactReference));
  MSGAPT(0, ", which the interface file cannot hold exactly:");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

// Panel pressures. RADIATION: the lines of .5pr (period, three numbers,
// modulus, phase, real, imaginary), matched by frequency only.
void panelPressures(int unit, std::string_view cname, int npair, std::span<const WamPair> pairs, float dirtol,
                    float frqtol, bool radiation, int& nsym, std::span<const std::string_view> failure, int& status) {
  status = kWamOk;
  auto failed = [&]() {
    wamFailure(failure);
    status = kWamFailed;
  };
  const std::array<int, 3> items{1, 2, 3};
  std::array<std::int64_t, 3> highest{};
  // .5p: symmetry part (item 3) and panel (item 4); .5pr: items 2 to 4.
  const std::span<const int> wanted = radiation ? std::span<const int>(items) : std::span<const int>(items).subspan(1);
  if (!highestItems(unit, 8, wanted, highest)) {
    failed();
    return;
  }
  const std::array<int, 3> extents{0, 0, 0};
  int ierr = 0;
  PTAB73(cname, extents, 3, ierr);
  if (ierr < 0) {
    failed();
    return;
  }
  WamLimitCount skipped;
  double v[8];
  std::int64_t running = 0;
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
      const std::int64_t S = highest[0], P = highest[1];
      const std::int64_t s = static_cast<std::int64_t>(v[2]), panel = static_cast<std::int64_t>(v[3]);
      running = panel + ((index - 1) * S + s - 1) * P;
      record = {10.0f, static_cast<float>(running), static_cast<float>(index), 1.0f, static_cast<float>(s), 1.0f,
                re, im, static_cast<float>(panel), static_cast<float>(s)};
    } else {
      // The running number counts the frequency and the three numbers in
      // the order of the file's highest numbers.
      const std::int64_t a = static_cast<std::int64_t>(v[1]), b = static_cast<std::int64_t>(v[2]),
                         c = static_cast<std::int64_t>(v[3]);
      running = c + highest[2] * ((b - 1) + highest[1] * ((a - 1) + highest[0] * (index - 1)));
      record = {10.0f, static_cast<float>(running), static_cast<float>(index), static_cast<float>(a),
                static_cast<float>(b), 1.0f, re, im, static_cast<float>(c), static_cast<float>(b)};
    }
    if (running < 1 || running > kExactReference) {
      referenceLimit(unit);
      failed();
      return;
    }
    if (wamPut(cname, record) < 0) {
      failed();
      return;
    }
  }
  PTCL73(cname, ierr);
  if (ierr < 0) {
    failed();
    return;
  }
  nsym = static_cast<int>(highest[0]);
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
  if (!highestItems(unit, 7, items, highest)) {
    failed();
    return;
  }
  if (highest[0] > kWamMaxPoints) {
    wamLimitMessage("field points", kWamMaxPoints, unit);
    failed();
    return;
  }
  // Points above the highest number less the free-surface points are
  // free-surface elevations, which this import does not take.
  const std::int64_t lastPressurePoint = highest[0] - std::max(nfsp, 0);
  std::vector<CurrentPoint> current;
  const float dirTol = wamDirectionTolerance(dirtol);
  double v[7];
  int count = 0;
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
      wamReserve("WFKPOINT", 1, static_cast<int>(highest[0])) < 0) {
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
    if (point < 1 || point > lastPressurePoint) continue;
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
    RWDIMF("WAMIT-TO-DIM", "PRESSURE", omega, factors);
    const std::array<float, 12> record{12.0f,
                                       static_cast<float>(index),
                                       static_cast<float>(point),
                                       1.0f,
                                       static_cast<float>(re * factors[0]),
                                       static_cast<float>(im * factors[0])};
    if (wamPut(cname, record) < 0) {
      failed();
      return;
    }
  }
  skipped.report(unit);
  // The coordinates: lines of point number, x, y, z. WAMIT heads the file
  // with the number of points, a line of fewer values.
  for (bool first = true;; first = false) {
    const int read = wamReadLine(unitp, v, count);
    if (read == kWamLineEnd) break;
    if (first && read == kWamLineOk && count < 4) continue;
    if (read != kWamLineOk || count < 4 || !wamIsInteger(v[0])) {
      wamBadLine(unitp);
      failed();
      return;
    }
    if (v[0] < 1 || v[0] > static_cast<double>(lastPressurePoint)) continue;
    const std::array<float, 5> record{5.0f, static_cast<float>(v[0]), static_cast<float>(v[1]),
                                      static_cast<float>(v[2]), static_cast<float>(v[3])};
    if (wamPut("WFKPOINT", record) < 0) {
      failed();
      return;
    }
  }
}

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

}  // namespace liskavor
