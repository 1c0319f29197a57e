#include "app/statistics/spdred.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/rsdirkeep.h"
#include "app/rsfwd.h"
#include "app/rslstk.h"
#include "app/rswork.h"
#include "app/statistics/strsea.h"
#include "database/rasett.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kMaxPoints = 10;
// The lookup's own lists: curve names and the directions of one curve.
constexpr int kMaxCurves = 360;
constexpr int kMaxCurveDirections = 360;
constexpr int kTextLength = 72;

}  // namespace

void CRSPDC(std::string_view name, std::string_view description, int& status) {
  status = 0;
  std::array<char, 3 * kTextLength> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), kTextLength), description);
  ftAssign(FText(lines.data() + kTextLength, kTextLength), "Significant wave height");
  ftAssign(FText(lines.data() + 2 * kTextLength, kTextLength), "Froude number");

  std::array<float, kMaxPoints> hs{}, fro{};
  // An empty column reads as "no entry": that is no points, not a failure.
  int nhs = 0, nfro = 0, xs = 0;
  XSGRVC("UHs", hs, kMaxPoints, nhs, xs);
  if (xs == kXsNoEntry) xs = kXsOk;
  if (xs == kXsOk) XSGRVC("UFro", fro, kMaxPoints, nfro, xs);
  if (xs == kXsNoEntry) xs = kXsOk;
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  // The curve has as many points as Froude numbers were read; a height
  // column shorter than that leaves the missing heights at 0, as the matrix
  // shows them.
  if (nfro < 1) {
    MSGPUT("No values for a user specifed Speed-reduction");
    MSGPUT("curve given. The curve is not stored");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  int npts = nfro;
  int st = 0;
  RSSPDA("PUT", name, RkTexts{FText(lines), kTextLength}, npts, hs, fro, st);
  status = st == 0 ? 0 : kRefused;
}

int spdLoadCurves(SpdCurves& curves) {
  curves = SpdCurves{};
  RAGERC("TOLER DIR DEG", curves.tolerance);
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  std::vector<char> names(static_cast<std::size_t>(kMaxCurves) * kRsObjectNameLength, ' ');
  int count = 0;
  RSLSTK("SPD.NAM", " ", kMaxCurves, count, FText(names), kRsObjectNameLength);
  for (int i = 0; i < count; ++i) {
    SpdCurve c;
    c.name = std::string(ftTrimmed(
        std::string_view(names.data() + static_cast<std::size_t>(i) * kRsObjectNameLength, kRsObjectNameLength)));
    c.dirs.resize(kMaxCurveDirections);
    int ndir = kMaxCurveDirections, st = 0;
    RSSPCA("GET", c.name, ndir, c.dirs, st);
    // A curve without assigned directions serves no cell.
    if (st != 0 || ndir < 1) continue;
    c.dirs.resize(static_cast<std::size_t>(ndir));
    std::array<char, 3 * kTextLength> lines;
    lines.fill(' ');
    c.hs.resize(kMaxPoints);
    c.fro.resize(kMaxPoints);
    int npts = kMaxPoints;
    RSSPDA("GET", c.name, RkTexts{FText(lines), kTextLength}, npts, c.hs, c.fro, st);
    if (st != 0) return -1;
    c.hs.resize(static_cast<std::size_t>(npts));
    c.fro.resize(static_cast<std::size_t>(npts));
    curves.curves.push_back(std::move(c));
  }
  return 0;
}

void spdLookup(const SpdCurves& curves, float direction, float hs, std::span<const float> s, int m, float& fa,
               float& fb, float& w, int& flag) {
  m = std::clamp(m, 0, static_cast<int>(s.size()));
  const float s1 = m > 0 ? s[0] : 0.0f;
  fa = fb = s1;
  w = 0.0f;
  flag = kSpdNoCurve;
  const SpdCurve* curve = nullptr;
  for (const SpdCurve& c : curves.curves) {
    if (MOIXTL(direction, c.dirs, static_cast<int>(c.dirs.size()), curves.tolerance) == kIxtlNone) continue;
    curve = &c;
    break;
  }
  if (curve == nullptr) return;

  // The first point whose height reaches the cell's; none: beyond the curve.
  const std::size_t npts = curve->hs.size();
  std::size_t j = 0;
  while (j < npts && curve->hs[j] < hs) ++j;
  if (j == npts) {
    flag = kSpdBeyondCurve;
    return;
  }
  flag = kSpdFound;
  // No extrapolation below the first point.
  const float fn = j == 0 ? curve->fro[0]
                          : curve->fro[j - 1] + (hs - curve->hs[j - 1]) * (curve->fro[j] - curve->fro[j - 1]) /
                                                    (curve->hs[j] - curve->hs[j - 1]);
  if (m < 2) return;
  int k = 0;
  while (k < m && s[static_cast<std::size_t>(k)] < fn) ++k;
  if (k == 0) return;  // at or below the lowest stored Froude number
  if (k == m) {
    // Nothing stored above to interpolate towards: the fastest stored speed.
    fa = fb = s[static_cast<std::size_t>(m - 1)];
    flag = kSpdAboveStored;
    return;
  }
  fa = s[static_cast<std::size_t>(k - 1)];
  fb = s[static_cast<std::size_t>(k)];
  w = (fn - fa) / (fb - fa);
}

void SPDRED(float direction, float hs, std::span<const float> s, int m, float& fa, float& fb, float& w, int& flag) {
  SpdCurves curves;
  if (spdLoadCurves(curves) != 0) curves.curves.clear();
  spdLookup(curves, direction, hs, s, m, fa, fb, w, flag);
}

bool SpdReports::first(const std::string& key) {
  if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) return false;
  seen_.push_back(key);
  return true;
}

namespace {

std::string directionKey(std::string_view what, std::string_view tfName, float direction) {
  char number[32];
  std::snprintf(number, sizeof number, "%.4f", static_cast<double>(direction));
  return std::string(what) + "|" + std::string(ftTrimmed(tfName)) + "|" + number;
}

void reportCase(int flag, std::string_view tfName, float direction, float fa, SpdReports& reports) {
  if (flag == kSpdNoCurve && reports.first(directionKey("none", "", direction))) {
    MSGPUT("No speed-reduction curve is assigned to wave direction $$$$G$$$");
    MSGPTR(direction);
    MSGPUT("The responses at the lowest stored Froude number are used");
    MSGUSE(1);
  } else if (flag == kSpdAboveStored && reports.first(directionKey("above", tfName, direction))) {
    MSGPUT("Reduced Froude number above the highest stored one of $$$$$$$$");
    MSGPTS(tfName);
    MSGPUT("for wave direction $$$$G$$$");
    MSGPTR(direction);
    MSGPUT("The responses at Froude number $$$$G$$$ are used");
    MSGPTR(fa);
    MSGUSE(1);
  }
}

}  // namespace

void strredLoaded(const SpdCurves& curves, float direction, float hs, std::span<const float> s, int m,
                  std::string_view tfName, int n, std::span<const float> dirs, std::string_view spcName,
                  std::string_view sprName, std::string_view sprType, std::span<const float> w,
                  std::span<const int> index, std::span<const int> flag, int drift, float& tz, float& value,
                  bool& lost, SpdReports& reports, int& status) {
  float fa = 0.0f, fb = 0.0f, weight = 0.0f;
  int found = kSpdFound;
  spdLookup(curves, direction, hs, s, m, fa, fb, weight, found);
  tz = 0.0f;
  value = 0.0f;
  lost = false;
  // A cell beyond its curve drops out of the sums: no response is needed.
  if (found == kSpdBeyondCurve) return;
  reportCase(found, tfName, direction, fa, reports);

  float period = 0.0f, ta = 0.0f, ra = 0.0f;
  bool lostA = false, lostB = false;
  int st = 0;
  stSeaStateByName(tfName, direction, fa, n, dirs, spcName, sprName, sprType, w, index, flag, drift, period, ta, ra,
                   lostA, st);
  if (st != 0) {
    status = st;
    return;
  }
  float tb = ta, rb = ra;
  if (fb != fa) {
    stSeaStateByName(tfName, direction, fb, n, dirs, spcName, sprName, sprType, w, index, flag, drift, period, tb,
                     rb, lostB, st);
    if (st != 0) {
      status = st;
      return;
    }
  }
  // The cell takes what was lost at either speed that has weight in it.
  lost = (lostA && weight != 1.0f) || (lostB && weight != 0.0f);
  tz = ta + weight * (tb - ta);
  value = ra + weight * (rb - ra);
}

void STRRED(float direction, float hs, std::span<const float> s, int m, std::string_view tfName, int n,
            std::span<const float> dirs, std::string_view spcName, std::string_view sprName,
            std::string_view sprType, std::span<const float> w, std::span<const int> index,
            std::span<const int> flag, int drift, float& tz, float& value, SpdReports& reports, int& status) {
  SpdCurves curves;
  tz = 0.0f;
  value = 0.0f;
  if (spdLoadCurves(curves) != 0) {
    status = -1;
    return;
  }
  bool lost = false;
  strredLoaded(curves, direction, hs, s, m, tfName, n, dirs, spcName, sprName, sprType, w, index, flag, drift, tz,
               value, lost, reports, status);
}

void registerSpeedReductionWorkers() {
  rsRegisterWorker("CRSPDC", [](const RsWorkerArgs&, int& status) {
    FixedText<8> name;
    FixedText<72> description;
    int xs = 0;
    XSGTXT("Name", name.span(), xs);
    if (xs == kXsOk) XSGTXT("Descr", description.span(), xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    RsDirectoryKeeper keeper;
    CRSPDC(name.view(), description.trimmed(), status);
  });
}

}  // namespace liskavor
