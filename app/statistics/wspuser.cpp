/*
 * Creates and changes wave spectra given as points in the dialogs. Each command enters directory
 * 1, reads its values and checks them before it writes. A plain spectrum goes through storeUser,
 * which sorts the points, derives Hs and Tz and writes one FUN row; a directional one is grouped
 * by heading and written heading by heading. Changing a directional spectrum only rotates its
 * stored headings. The commands are reached through the worker names registered at the end.
 */
#include "app/statistics/wspuser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsdirkeep.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "database/dedyn.h"
#include "database/rasett.h"
#include "database/rkcom.h"
#include "database/rkid.h"
#include "database/rkkey.h"
#include "environment/momom.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "environment/mowspc.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kMaxPoints = kRsMaxFrequencies;
constexpr int kMaxDirections = 360;
constexpr int kMaxRows = kMaxDirections * kMaxPoints;  // 72360
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

constexpr std::string_view kUserType = "WAV-SPC-USER";
constexpr std::string_view kDirectionalType = "WAV-SPC-US2D";

// The three text lines of a user spectrum.
std::array<char, 216> textLines(std::string_view description) {
  // Three lines of 72 characters lie end to end, starting at 0, 72 and 144; blanks fill what the
  // texts leave over.
  std::array<char, 216> lines;
  lines.fill(' ');
  ftAssign(FText(lines.data(), 72), description);
  ftAssign(FText(lines.data() + 72, 72), "Angular Frequency (rad/s)");
  ftAssign(FText(lines.data() + 144, 72), "Energy density ((l**2)*s)");
  return lines;
}

bool nameInUse(std::string_view name) {
  // Returns true when the name is taken, and the message is then already out, so callers only have
  // to refuse.
  if (!MOKEYX("FUN.NAM", " ", name)) return false;
  MSGPUT("Cannot create wave spectrum $$$$$$$$");
  MSGPTS(name);
  MSGAPT(2, "The name has already been used.");
  MSGUSE(2);
  return true;
}

bool readText(std::string_view ident, FText text) {
  int xs = 0;
  XSGTXT(ident, text, xs);
  return xs == kXsOk;
}

// Sorts N points by ascending frequency and stores them with their Hs and
// Tz as the FUN row NAME (created when new). Status of the stores.
void storeUser(std::string_view name, std::string_view description, int n, std::vector<float>& frq,
               std::vector<float>& dns, int& status) {
  std::vector<int> perm(static_cast<std::size_t>(n));
  // Must come before wspUserHsTz, which takes the first and last points as the ends of its range:
  // 0.9, 0.3, 0.6 left unsorted would give a grid from 0.9 to 0.6. The caller's vectors are
  // reordered in place.
  MOSRTP(kSortAscending, n, frq, dns, perm);
  float hs = 0.0f, tz = 0.0f;
  wspUserHsTz(n, frq, dns, hs, tz);
  FixedText<16> type(kUserType);
  std::array<char, 216> lines = textLines(description);
  std::array<int, 2> scl = {1, 1};
  std::array<float, 3> par = {static_cast<float>(n), hs, tz};
  int npar = 3;
  int st = 0;
  MOFNCD("PUT", name, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
  // The points are written only if the row itself was stored; a failure of either gives status 1.
  if (st == 0) MOFUNP(name, n, frq, dns, st);
  status = st == 0 ? 0 : kRefused;
}

// Name and description of a spectrum to create; false (after the message of
// a name in use) when the command is refused.
bool newSpectrum(FixedText<8>& name, FixedText<72>& description) {
  // The name is checked before the description is read, and not looked up at all if reading it
  // failed.
  if (!readText("Name", name.span()) || nameInUse(name.view())) return false;
  return readText("Descr", description.span());
}

}  // namespace

float wspReduceHeading(float degrees) {
  // fmod keeps the sign of its argument: 725 gives 5 at once, while -30 stays -30 and becomes 330
  // in the next step.
  float h = std::fmod(degrees, 360.0f);
  if (h < 0.0f) h += 360.0f;
  if (h >= 360.0f) h -= 360.0f;  // -1e-6 + 360 rounds to 360
  return h;
}

void wspUserHsTz(int n, std::span<const float> frq, std::span<const float> dns, float& hs, float& tz) {
  hs = 0.0f;
  tz = 0.0f;
  // With no points the results stay 0; frq[n - 1] below would lie outside the span.
  if (n < 1) return;
  std::array<float, kMaxPoints> grid{};
  std::array<float, kMaxPoints> ones{};
  std::array<float, kMaxPoints> squared{};
  ones.fill(1.0f);
  MOLINS(frq[static_cast<std::size_t>(n - 1)], frq[0], grid, kMaxPoints);
  // The squared transfer of the densities against a spectrum of ones is the
  // squared interpolated density.
  MORSPG(n, frq, dns, kMaxPoints, grid, ones, squared);
  // Takes the root to get back from the squared density to the density itself. Clipping at 0 first
  // keeps a slightly negative value from turning into NaN.
  for (float& v : squared) v = std::sqrt(std::max(v, 0.0f));
  float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f, eps = 0.0f;
  MOMOMS(kMaxPoints, grid, grid, squared, m0, m1, m2, m4, hs, tz, eps);
  // Too little energy gives Hs and Tz of 0 instead of a division by a vanishing m2. A single point
  // ends here too, because its grid has no width and so no area.
  if (m0 < 1e-15f || m2 < 1e-15f) {
    hs = 0.0f;
    tz = 0.0f;
    return;
  }
  // Both values are set here from the moments, whatever the call left in them. With m0 = 1 and m2
  // = 0.25, Hs is 4 and Tz is 6.283 * 2 = 12.57.
  hs = 4.0f * std::sqrt(m0);
  tz = 6.2831855f * std::sqrt(m0 / m2);
}

void CRWUSR(int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  FixedText<8> name;
  FixedText<72> description;
  if (!newSpectrum(name, description)) {
    status = kRefused;
    return;
  }
  std::vector<float> frq(kMaxPoints), dns(kMaxPoints);
  int nf = 0, nd = 0, xs = 0;
  XSGRVC("Freq", frq, kMaxPoints, nf, xs);
  if (xs == kXsOk) XSGRVC("Dens", dns, kMaxPoints, nd, xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  // Only complete pairs count: 12 frequencies with 10 densities make 10 points.
  const int n = std::min(nf, nd);
  if (n < 1) {
    MSGPUT("No wave frequencies specified");
    MSGPUT("The wave spectrum is not stored");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  storeUser(name.view(), description.trimmed(), n, frq, dns, status);
  MSGPUT("Created user defined wave spectrum:");
  MSGAPT(1, name.trimmed());
  MSGUSE(0);
}

void CHWUSR(int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  FixedText<8> name;
  FixedText<72> description;
  // The name is not checked against existing rows here, unlike in CRWUSR, since storeUser writes
  // to an existing row as well.
  if (!readText("Name", name.span()) || !readText("Descr", description.span())) {
    status = kRefused;
    return;
  }
  std::vector<float> frq(kMaxPoints), dns(kMaxPoints);
  int nf = 0, nd = 0, xs = 0;
  XSGRVC("Freq", frq, kMaxPoints, nf, xs);
  // A bad index on this read is taken as more than 201 frequencies and gets its own message; other
  // failures are refused silently further down.
  if (xs == kXsBadIndex) {
    MSGPUT("Maximum number of frequencies is: $$$");
    MSGPTI(kMaxPoints);
    MSGPUT("This number has been exceeded. Change of");
    MSGPUT("wave spectrum $$$$$$$$ is terminated");
    MSGPTS(name.view());
    MSGUSE(2);
    status = kRefused;
    return;
  }
  if (xs == kXsOk) XSGRVC("Dens", dns, kMaxPoints, nd, xs);
  // A missing entry with no densities read is let through, so that an emptied table reaches the
  // message below with n = 0. This also covers missing frequencies, because the densities are then
  // not read and nd is still 0.
  if (xs != kXsOk && !(nd == 0 && xs == kXsNoEntry)) {
    status = kRefused;
    return;
  }
  const int n = std::min(nf, nd);
  if (n < 1) {
    MSGPUT("All wave frequencies removed");
    MSGPUT("The wave spectrum is not changed");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  storeUser(name.view(), description.trimmed(), n, frq, dns, status);
}

void CRWU2D(int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  FixedText<8> name;
  FixedText<72> description;
  if (!newSpectrum(name, description)) {
    status = kRefused;
    return;
  }
  // Each row is one heading, frequency and density, so the same heading is repeated for each of
  // its frequencies.
  std::vector<float> head(kMaxRows), frq(kMaxRows), dns(kMaxRows);
  int nh = 0, nf = 0, nd = 0, xs = 0;
  XSGRVC("Head", head, kMaxRows, nh, xs);
  if (xs == kXsOk) XSGRVC("Freq-2D", frq, kMaxRows, nf, xs);
  if (xs == kXsOk) XSGRVC("Dens-2D", dns, kMaxRows, nd, xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  const int n = std::min({nh, nf, nd});
  if (n < 1) {
    MSGPUT("Density not given for any headings                  or frequencies");
    MSGPUT("The wave spectrum is not stored");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  // Headings are kept in [0, 360), where the statistics look for them.
  for (int i = 0; i < n; ++i) head[static_cast<std::size_t>(i)] = wspReduceHeading(head[static_cast<std::size_t>(i)]);
  // Headings closer than this many degrees count as one; 0.005 holds unless the read replaces it.
  float tol = 0.005f;
  RAGERC("TOLER DIR DEG", tol);
  std::vector<int> perm(static_cast<std::size_t>(n));
  // The loop below relies on this order: equal headings side by side, with ascending frequencies
  // inside each, as wspUserHsTz needs. Headings are reduced beforehand so that 370 and 10 fall
  // together.
  MOGRPS(kSortAscending, tol, n, head, frq, dns, perm);

  FixedText<16> type(kDirectionalType);
  std::array<char, 216> lines = textLines(description.trimmed());
  int directions = 0;
  // Each pass takes one run of equal headings. For 0, 0, 0, 45, 45 the first pass covers rows 0 to
  // 2 with k = 3, the second rows 3 and 4 with k = 2, and first = 5 ends the loop.
  for (int first = 0; first < n;) {
    int last = first;
    // Compares with the first heading of the run, not with the neighbour, so small steps cannot
    // add up: with 0.005, the headings 10.000, 10.004 and 10.008 split before the third.
    while (last + 1 < n && std::fabs(head[static_cast<std::size_t>(last + 1)] - head[static_cast<std::size_t>(first)]) <= tol)
      ++last;
    const int k = last - first + 1;
    // CHWU2D reads the headings back into an array of this size.
    if (++directions > kMaxDirections) {
      MSGPUT("A directional wave spectrum holds at most 360 headings");
      MSGPUT("The wave spectrum is not stored");
      MSGUSE(2);
      status = kRefused;
      return;
    }
    const auto f = std::span<const float>(frq).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(k));
    const auto d = std::span<const float>(dns).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(k));
    if (k > kMaxPoints) {
      MSGPUT("A heading of a directional wave spectrum holds at most 201 frequencies");
      MSGPUT("The wave spectrum is not stored");
      MSGUSE(2);
      status = kRefused;
      return;
    }
    float hs = 0.0f, tz = 0.0f;
    wspUserHsTz(k, f, d, hs, tz);
    std::array<int, 2> scl = {1, 1};
    std::array<float, 3> par = {static_cast<float>(k), hs, tz};
    int npar = 3;
    int st = 0;
    MODWCG("PUT", name.view(), type.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
    // All points of the run are stored under its first heading.
    MODWCR(name.view(), k, head[static_cast<std::size_t>(first)], f, d, st);
    first = last + 1;
  }
  MSGPUT("Created user defined 2D wave spectrum:");
  MSGAPT(1, name.trimmed());
  MSGUSE(0);
}

void CHWU2D(int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  FixedText<8> name;
  float rot = 0.0f;
  int xs = 0;
  if (!readText("Name", name.span())) {
    status = kRefused;
    return;
  }
  XSGREA("Rot", rot, xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  int idtab = 0, fnam = 0, fdir = 0, fwfd = 0, kind = 0, st = 0;
  RKIDFN("DWC.NAM", idtab, fnam, kind, st);
  if (st == 0) RKIDFN("DWC.DIR", idtab, fdir, kind, st);
  if (st == 0) RKIDFN("DWC.WFD", idtab, fwfd, kind, st);
  // Starts as not found, so a failed field lookup ends in the same message as an unknown name.
  int row = JNOADR;
  if (st == 0) {
    int position = 0;
    RKKEYC(idtab, fnam, FixedText<8>(name.view()).view(), position, row);
  }
  if (row == JNOADR) {
    MSGPUT("Wave spectrum $$$$$$$$ does not exist");
    MSGPTS(name.view());
    MSGUSE(2);
    status = kRefused;
    return;
  }
  int nadr = 0;
  DEDYLN(idtab, row, fwfd, nadr);
  // A spectrum without headings has nothing to rotate, and the command counts as done.
  if (nadr < 1) return;
  std::array<float, kMaxDirections> dirs{};
  // Goes in as the room in dirs and serves below as the number of headings to rotate and write
  // back.
  int n = kMaxDirections;
  if (DEDYAR(JGET, idtab, row, fdir, 1, n, dirs) != 0) {
    status = kRefused;
    return;
  }
  for (int i = 0; i < n; ++i) {
    float& d = dirs[static_cast<std::size_t>(i)];
    // Rotated headings stay in [0, 360), where the statistics look for them.
    d = wspReduceHeading(d * kRadToDeg - rot) * kDegToRad;
  }
  if (n > 0 && DEDYAR(kDedyReplace, idtab, row, fdir, 1, n, dirs) != 0) status = kRefused;
}

void registerUserSpectrumWorkers() {
  // The lambdas fit the commands to the worker signature; none of them uses the worker arguments.
  rsRegisterWorker("CRWUSR", [](const RsWorkerArgs&, int& s) { CRWUSR(s); });
  rsRegisterWorker("CRWU2D", [](const RsWorkerArgs&, int& s) { CRWU2D(s); });
  rsRegisterWorker("CHWUSR", [](const RsWorkerArgs&, int& s) { CHWUSR(s); });
  rsRegisterWorker("CHWU2D", [](const RsWorkerArgs&, int& s) { CHWU2D(s); });
}

}  // namespace liskavor
