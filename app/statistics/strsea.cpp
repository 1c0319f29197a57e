/*
 * Computes the significant response and zero-upcrossing period of a transfer function in one or
 * many sea states. The entry points that take names read the transfer function records and spectra
 * first, form spectral moments per direction, and turn these into statistics; in a short-crested
 * sea the moments are first summed over the stored directions with spreading weights. Those
 * weights and their INDEX and FLAG tables come from stSpreadingWeights, which must have run for
 * the same directions and spreading. Gamma spectra are integrated from their parameters and the
 * others on a frequency grid; numerical spectra sharing one grid go through the batch kernel
 * together.
 */
#include "app/statistics/strsea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rstrc.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/modisp.h"
#include "environment/momom.h"
#include "environment/motab.h"
#include "environment/mowspc.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

// Spectra and spreadings are read from this directory wherever the caller stands. The switch is
// confined to the read, because encfrqFactor takes the body's length from the current directory.
constexpr int kCommonDirectory = 1;
constexpr int kMaxF = kRsMaxFrequencies;
constexpr std::string_view kCosineSpreading = "WAV-SPR-COS";

// The value starts at 0, so a key for which RAGERC writes nothing reads as 0.
float setting(std::string_view key) {
  float v = 0.0f;
  RAGERC(key, v);
  return v;
}

void cannotFind(std::string_view name) {
  MSGPUT("Cannot find wavespectrum:");
  MSGAPT(1, ftTrimmed(name));
  MSGUSE(1);
}

// Halves away from zero.
int nearest(float x) { return static_cast<int>(std::lround(x)); }

// The statistics of a short-crested sea from the moments of its N stored
// directions (the moments of direction k at MOMENTS[k STRIDE]): m0 and m2
// weighted by the spreading and summed in single precision in the order of
// the directions. LOST: whether the sums are too small for the statistics
// (stBelowTiny; never with the drift option).
void spreadStatistics(int n, std::span<const float> dirs, std::string_view sprType, std::span<const float> w,
                      std::span<const int> index, std::span<const int> flag, bool drift,
                      std::span<const StMoments> moments, int stride, float& value, float& tz, bool& lost) {
  // W is numbered by candidate when the set was folded and by stored direction otherwise. This
  // test must therefore agree with the one under which stSpreadingWeights filled W (the 180 degree
  // limit of SPRWGT), or weights are taken from the wrong places.
  const bool folded = stFolded(n, dirs, 180.0f) && ftEqual(sprType, kCosineSpreading);
  float m0 = 0.0f, m2 = 0.0f;
  for (int k = 1; k <= n; ++k) {
    // The stride lets one routine read both layouts: 1 for a plain list of directions, the number
    // of sea states for the batch result, where a direction's sea states lie side by side.
    const StMoments& m = moments[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(stride)];
    const float wk = folded ? stFoldedWeight(k, n, w, index, flag) : w[static_cast<std::size_t>(k - 1)];
    // Moments are averaged, not significant values, since 4 sqrt(m0) is not linear: m0 of 1 and 9
    // with weights 0.5 give m0 = 5 and a value of 8.94, where averaging 4 and 12 would give 8.
    m0 += wk * m.m0;
    m2 += wk * m.m2;
  }
  value = tz = 0.0f;
  lost = false;
  if (n < 1) return;
  stStatistics(m0, m2, drift, value, tz);
  lost = !drift && stBelowTiny(m0, m2, m0);
}

}  // namespace

// U/g for the body of the current directory, so the result depends on which directory is entered
// at the call. One factor serves a whole command as long as the directory and Froude number stay
// the same.
float encfrqFactor(float froude) {
  int directory = 0;
  RSGETD(directory);
  std::array<float, kRsMaxDirectories> lengths{};
  lengths.fill(1.0f);
  int count = 0, status = 0;
  RAGERA("CHAR LENGTH", kRsMaxDirectories, 1, count, lengths, status);
  // A length of 1 stands in when no directory is entered or its number lies past the lengths read:
  // with 3 lengths, directory 4 gets 1.
  const float length =
      directory >= 1 && directory <= std::min(count, kRsMaxDirectories) ? lengths[static_cast<std::size_t>(directory - 1)] : 1.0f;
  return stSpeedFactor(froude, setting("GRAVITY"), length);
}

// HEADING is in radians and FRQ is overwritten, so a second call on the same array would shift the
// frequencies twice.
void ENCFRQ(int n, float froude, float heading, std::span<float> frq) {
  if (n < 1) return;
  stEncounter(n, encfrqFactor(froude), heading, frq);
}

// Only the first and last direction are compared, so the list must be in order, with LIMIT in the
// same unit. With a limit of 180, directions 0 to 180 fold and 0 to 330 do not; a single direction
// spans 0 and folds.
bool stFolded(int n, std::span<const float> dirs, float limit) {
  if (n < 1) return false;
  return std::fabs(dirs[static_cast<std::size_t>(n - 1)] - dirs[0]) <= limit;
}

// Returns 1 for a response that keeps its sign in the mirror image about the x-z plane, -1 for one
// that changes it, and 0 when the name has no known class. Apart from the SECL names, the whole
// trimmed name must match.
int stMirrorClass(std::string_view name) {
  const std::string_view n = ftTrimmed(name);
  for (std::string_view s : {"SURGE", "HEAVE", "PITCH", "FORCE1", "FORCE3", "FORCE5"})
    if (n == s) return 1;
  for (std::string_view s : {"SWAY", "ROLL", "YAW", "FORCE2", "FORCE4", "FORCE6"})
    if (n == s) return -1;
  // Names beginning with SECL are classed by their last character: an ending of 3 gives 1, an
  // ending of 4 gives -1, as does any ending other than 1, 3 or 5.
  if (n.substr(0, 4) == "SECL") {
    const char last = n.back();
    return last == '1' || last == '3' || last == '5' ? 1 : -1;
  }
  return 0;
}

// The tests that need no database come first, so the spreading is read only when its type decides.
// A spreading that cannot be read counts as not folding, and the caller is not told of the
// failure.
bool stSpreadingFolds(int n, std::span<const float> dirs, std::string_view sprName, float limit) {
  if (ftEqual(sprName, "NONE") || !stFolded(n, dirs, limit)) return false;
  FixedText<16> type;
  std::array<float, 10> par{};
  // Goes in as the room offered for parameters, matching the 9 elements of PAR that are passed.
  int npar = 9, status = 0;
  std::array<char, 3 * 72> lines;
  std::array<int, 2> scl{};
  {
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    MOFNCD("GET", sprName, type.span(), RkTexts{FText(lines), 72}, scl, npar, std::span<float>(par.data(), 9), status);
  }
  return status == 0 && ftEqual(type.view(), kCosineSpreading);
}

namespace {

// Whether a half circle of stored directions starting at FIRST is bounded
// by the x-z plane, about which the mirror classes are known.
bool startsOnCentrePlane(float first, float tol) { return std::fabs(std::remainder(first, 180.0f)) < tol; }

}  // namespace

// The sign with which a product of two responses enters from the mirrored side: HEAVE with ROLL
// gives 1 x -1 = -1, SWAY with ROLL gives 1. An unknown class, or a half circle not starting at a
// multiple of 180 degrees within TOL, falls back to 1, the plain symmetric treatment.
float stMirrorSign(int c1, int c2, float first, float tol) {
  if (c1 == 0 || c2 == 0 || !startsOnCentrePlane(first, tol)) return 1.0f;
  return static_cast<float>(c1 * c2);
}

// Returns true when the caution was issued. A response without a class gets the second wording
// even if its half circle also starts off the plane; the first is for a known class that cannot be
// applied there.
bool stMirrorCaution(std::string_view tfName, float first, float tol) {
  const bool classed = stMirrorClass(tfName) != 0;
  if (classed && startsOnCentrePlane(first, tol)) return false;
  MSGPUT(classed ? "Response variable $$$$$$$$ starts its half circle off the x-z plane, so"
                 : "Response variable $$$$$$$$ has no mirror symmetry class, so");
  MSGPTS(ftTrimmed(tfName));
  MSGPUT("in a short-crested sea the half circle of directions not stored takes");
  MSGPUT("the responses of the mirrored directions unchanged, as if symmetric");
  MSGUSE(1);
  return true;
}

// The result says whether the sea folds, not whether a message was issued: HEAVE with directions
// from 0 to 180 and a cosine spreading returns true silently.
bool stFoldCaution(std::string_view tfName, int n, std::span<const float> dirs, std::string_view sprName) {
  if (!stSpreadingFolds(n, dirs, sprName, 180.0f)) return false;
  stMirrorCaution(tfName, dirs[0], rsTolerances().direction);
  return true;
}

bool stIsDrift(std::string_view type) {
  const std::string_view t = ftTrimmed(type);
  return t == "DRIFT-FORCE" || t == "MEAN-DRIFT-FORCE";
}

void stSpreadingWeights(float mainDir, int n, std::span<const float> dirs, std::string_view sprName, float foldLimit,
                        FText type, std::span<int> index, std::span<int> flag, std::span<float> w, int& status) {
  status = 0;
  // INDEX holds two tables of N entries, stored directions and then mirrors, so only half its size
  // counts towards N.
  n = std::clamp(n, 0, static_cast<int>(std::min({dirs.size(), flag.size(), index.size() / 2, w.size()})));
  const float tol = setting("TOLER DIR DEG") * kStDegToRad;
  float theta = mainDir * kStDegToRad;
  std::vector<float> rad(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rad[static_cast<std::size_t>(i)] = dirs[static_cast<std::size_t>(i)] * kStDegToRad;

  std::array<float, 10> par{};
  int npar = 9;
  std::array<char, 3 * 72> lines;
  std::array<int, 2> scl{};
  {
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    MOFNCD("GET", sprName, type, RkTexts{FText(lines), 72}, scl, npar, std::span<float>(par.data(), 9), status);
  }
  if (status != 0) return;
  // The power is kept as a real number; rounding rather than truncating keeps a stored 3.9999998
  // at 4.
  const int power = nearest(par[0]);
  int st = 0;
  // W is filled per candidate here. For directions 0, 90, 180 and main direction 0, the stored 0
  // and 90 become candidates 1 and 2, the mirrors 0 and 270 become 3 and 4, and 180 drops out:
  // INDEX is 1 2 0 3 4 0, FLAG is 1 1 0. Direction 90 then weighs w(2) + w(4). THETA needs no
  // shift first, since stFoldCandidates brings angles into one turn itself.
  if (stFolded(n, dirs, foldLimit) && ftEqual(std::string_view(type.data(), type.size()), kCosineSpreading)) {
    const std::vector<float> cand = stFoldCandidates(n, rad, theta, index, flag);
    MOSPRD(kSprdCosinePower, power, {}, {}, static_cast<int>(cand.size()), cand, theta, tol, w, st);
    return;
  }
  // One full turn is added to negative angles, so -30 degrees becomes 330; angles of 360 or more
  // are passed on as they are.
  if (theta < 0.0f) theta += kStTwoPi;
  for (float& d : rad)
    if (d < 0.0f) d += kStTwoPi;
  // Without folding, W has one weight per stored direction, and INDEX and FLAG keep what the
  // caller had in them.
  if (ftEqual(std::string_view(type.data(), type.size()), kCosineSpreading)) {
    MOSPRD(kSprdCosinePower, power, {}, {}, n, rad, theta, tol, w, st);
    return;
  }
  // Any other spreading type is handled as a curve: MOFUNG reads its points, and their number goes
  // to MOSPRD in the argument where the cosine cases pass kSprdCosinePower.
  std::array<float, kMaxF> x{}, y{};
  int np = 0;
  {
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    MOFUNG(sprName, np, x, y, status);
  }
  if (status != 0) return;
  MOSPRD(np, 0, x, y, n, rad, theta, tol, w, st);
}

// The fold limit must stay equal to the one in spreadStatistics, which interprets the weights made
// here.
void SPRWGT(float mainDir, int n, std::span<const float> dirs, std::string_view sprName, FText type,
            std::span<int> index, std::span<int> flag, std::span<float> w, int& status) {
  stSpreadingWeights(mainDir, n, dirs, sprName, 180.0f, type, index, flag, w, status);
}

// OUT1 receives the integrand on the transfer function's own frequencies; unless FIRSTONLY is set,
// OUT2 receives R1, I1, R2 and I2 as columns of length LD, copied for the gamma kind and carried
// to the spectrum's grid otherwise.
void RSPINT(int nt, int ns, int realOpt, int kind, bool firstOnly, std::span<const float> tfFrq,
            std::span<const float> grid, std::span<const float> r1, std::span<const float> i1,
            std::span<const float> r2, std::span<const float> i2, int ld, std::span<float> out1,
            std::span<float> out2) {
  nt = std::clamp(nt, 0, static_cast<int>(std::min({tfFrq.size(), r1.size(), i1.size(), out1.size()})));
  for (int j = 0; j < nt; ++j) {
    const auto jz = static_cast<std::size_t>(j);
    const float re = r1[jz], im = i1[jz];
    // REALOPT takes precedence over the kind. For 3 + 4i the result is 3 with REALOPT, 25 for the
    // gamma kind and 5 for the numerical kind, which stays unsquared because MORSPG and the batch
    // kernel square it after taking it to the grid.
    if (realOpt == 1)
      out1[jz] = re;
    else if (kind == kStGamma)
      out1[jz] = re * re + im * im;
    else
      out1[jz] = std::sqrt(re * re + im * im);
  }
  if (firstOnly) return;
  const std::array<std::span<const float>, 4> columns = {r1, i1, r2, i2};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // The first column that does not fit ends the work and earlier ones are kept: with LD 100 and
    // room for 250, R1 and I1 are written and R2 and I2 are not.
    if (static_cast<std::size_t>(ld) * (c + 1) > out2.size()) return;
    std::span<float> column = out2.subspan(static_cast<std::size_t>(ld) * c, static_cast<std::size_t>(ld));
    if (kind == kStGamma) {
      const int n = std::min({nt, ld, static_cast<int>(columns[c].size())});
      std::copy_n(columns[c].begin(), n, column.begin());
    } else {
      MOINTG(nt, std::min(ns, ld), tfFrq, columns[c], grid, column);
    }
  }
}

// Puts a user's spectrum on kMaxF frequencies between its first and last, so that it is handled
// like the other numerical ones. An empty spectrum still gets N = kMaxF, with frequencies and
// densities of 0.
void stResampleUser(int n, std::span<const float> frq, std::span<const float> dns, StSpectrum& s) {
  s.n = kMaxF;
  s.frq.fill(0.0f);
  s.dns.fill(0.0f);
  if (n < 1) return;
  MOLINS(frq[static_cast<std::size_t>(n - 1)], frq[0], s.frq, kMaxF);
  std::array<float, kMaxF> ones{};
  ones.fill(1.0f);
  // The squared transfer of the densities against a spectrum of ones is the
  // square of the interpolated density.
  MORSPG(n, frq, dns, kMaxF, s.frq, ones, s.dns);
  // A negative value is raised to 0 before the root, which would otherwise give NaN.
  for (float& v : s.dns) v = std::sqrt(std::max(v, 0.0f));
}

// S is cleared first, so nothing of an earlier spectrum survives a failed read. Failing to read
// either the definition or the densities gives the same message and a nonzero status, after which
// S may be only partly filled.
int stReadSpectrum(std::string_view name, StSpectrum& s) {
  s = StSpectrum{};
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  std::array<char, 3 * 72> lines;
  std::array<int, 2> scl{};
  int npar = 9, status = 0;
  MOFNCD("GET", name, s.type.span(), RkTexts{FText(lines), 72}, scl, npar, std::span<float>(s.par.data(), 9), status);
  if (status == 0) {
    s.npar = npar;
    // Only WAV-SPC-GAMMA is integrated from its parameters; the user type counts as numerical once
    // it is resampled.
    s.kind = ftEqual(s.type.view(), "WAV-SPC-GAMMA") ? kStGamma : kStNumerical;
    if (ftEqual(s.type.view(), "WAV-SPC-USER")) {
      std::array<float, kMaxF> frq{}, dns{};
      int n = 0;
      MOFUNG(name, n, frq, dns, status);
      if (status == 0) stResampleUser(n, frq, dns, s);
    } else {
      MOFUNG(name, s.n, s.frq, s.dns, status);
    }
  }
  // The caller's directory is restored before the message is issued and before the caller goes on
  // to encfrqFactor.
  keeper.restore();
  if (status != 0) cannotFind(name);
  return status;
}

// Moments of one direction's response. HEADING (radians) and FACTOR act only in the numerical
// branch, through stEncounter.
int stRecordMoments(const StRecord& tf, const StSpectrum& sp, float heading, float factor, bool drift,
                    StMoments& m, float& hs, float& tz) {
  m = StMoments{};
  hs = tz = 0.0f;
  std::array<float, kMaxF> integrand{};
  RSPINT(tf.n, sp.n, drift ? 1 : 0, sp.kind, true, tf.frq, sp.frq, tf.re, tf.im, {}, {}, kMaxF, integrand, {});
  if (sp.kind == kStGamma) {
    std::array<float, 3> mom{};
    int status = 0;
    MOSMOM(tf.n, tf.frq, integrand, sp.par[1], sp.par[2], sp.par[4], sp.par[5], mom, status);
    if (status != 0) return status;
    // HS and TZ stay 0 in this branch and m4 is set to 0, so the caller has to take the statistics
    // from m0 and m2.
    m = StMoments{mom[0], mom[1], mom[2], 0.0f};
    return 0;
  }
  std::array<float, kMaxF> response{}, we{};
  // The drift integrand is a signed real coefficient. MORSPG squares its transfer, which would
  // lose that sign, so drift goes through MOINTW.
  if (drift)
    MOINTW(tf.n, tf.frq, integrand, sp.n, sp.frq, sp.dns, response);
  else
    MORSPG(tf.n, tf.frq, integrand, sp.n, sp.frq, sp.dns, response);
  // The encounter frequencies are made on a copy because MOMOMS needs both sets. With a factor of
  // 0.5 a wave frequency of 1 becomes 1.5 at heading 0 and 0.5 at heading 180 degrees.
  std::copy_n(sp.frq.begin(), kMaxF, we.begin());
  stEncounter(sp.n, factor, heading, we);
  float eps = 0.0f;
  MOMOMS(sp.n, sp.frq, we, response, m.m0, m.m1, m.m2, m.m4, hs, tz, eps);
  if (drift) hs = 2.0f * m.m0;
  // This has to come last: it replaces HS and TZ by NaN when a moment overflowed, and an
  // assignment after it would hide that. The status stays 0, so the caller recognises the case by
  // the NaN.
  stFiniteMoments(m, hs, tz);
  return 0;
}

// RECORDS holds one record for DIRECTION in a long-crested sea, otherwise record k belongs to
// stored direction k. When a moment computation fails, PERIOD, TZ and VALUE keep their earlier
// contents.
void stSeaState(std::span<const StRecord> records, float direction, float factor, int n,
                std::span<const float> dirs, const StSpectrum& sp, bool shortCrested, std::string_view sprType,
                std::span<const float> w, std::span<const int> index, std::span<const int> flag, int drift,
                float& period, float& tz, float& value, bool& lost, int& status) {
  status = 0;
  lost = false;
  const bool isDrift = drift == 1;
  if (!shortCrested) {
    StMoments m;
    float hs = 0.0f, t = 0.0f;
    status = stRecordMoments(records[0], sp, direction * kStDegToRad, factor, isDrift, m, hs, t);
    if (status != 0) return;
    // The gamma kind returned moments only, so its statistics are formed here; the numerical kind
    // already has them from MOMOMS. The test for a response too small follows the same split,
    // looking at m0 and m2 or at m2 and m4.
    if (sp.kind == kStGamma) {
      stStatistics(m.m0, m.m2, isDrift, value, tz);
      lost = !isDrift && stBelowTiny(m.m0, m.m2, m.m0);
    } else {
      value = hs;
      tz = t;
      lost = !isDrift && stBelowTiny(m.m2, m.m4, m.m0);
    }
    // PERIOD is the spectrum's own parameter, not a property of the response; that is TZ.
    period = sp.par[2];
    return;
  }
  std::vector<StMoments> moments(static_cast<std::size_t>(std::max(n, 0)));
  for (int k = 1; k <= n; ++k) {
    float hs = 0.0f, t = 0.0f;
    status = stRecordMoments(records[static_cast<std::size_t>(k - 1)], sp, dirs[static_cast<std::size_t>(k - 1)] * kStDegToRad,
                             factor, isDrift, moments[static_cast<std::size_t>(k - 1)], hs, t);
    if (status != 0) return;
  }
  period = sp.par[2];
  spreadStatistics(n, dirs, sprType, w, index, flag, isDrift, moments, 1, value, tz, lost);
}

namespace {

// Whether every spectrum is of the numerical kind on the grid of the first.
bool oneNumericalGrid(std::span<const StSpectrum* const> spectra) {
  const StSpectrum& first = *spectra[0];
  // Needs at least one spectrum. A grid of fewer than two points has no interval to integrate over
  // and is left to the one-at-a-time path.
  if (first.kind != kStNumerical || first.n < 2) return false;
  for (const StSpectrum* sp : spectra) {
    if (sp->kind != kStNumerical || sp->n != first.n) return false;
    // Frequencies must be equal exactly, since the kernel applies the first spectrum's grid and
    // encounter frequencies to the whole set.
    if (!std::equal(sp->frq.begin(), sp->frq.begin() + sp->n, first.frq.begin())) return false;
  }
  return true;
}

}  // namespace

// Statistics of several sea states without the drift option. Records are arranged as for
// stSeaState; the shortest of SPECTRA, VALUE and TZ sets how many sea states are computed.
void stSeaStates(std::span<const StRecord> records, float direction, float froude, int n,
                 std::span<const float> dirs, std::span<const StSpectrum* const> spectra, bool shortCrested,
                 std::string_view sprType, std::span<const float> w, std::span<const int> index,
                 std::span<const int> flag, std::span<float> value, std::span<float> tz, std::span<char> lost,
                 int& status) {
  status = 0;
  const int nsea = static_cast<int>(std::min({spectra.size(), value.size(), tz.size()}));
  if (nsea < 1) return;
  // Whether sea state S was too small for the statistics, where asked.
  const auto noteLost = [&](int s, bool tiny) {
    // LOST may be empty or shorter than the results; sea states beyond its end are not noted.
    if (static_cast<std::size_t>(s) < lost.size()) lost[static_cast<std::size_t>(s)] = tiny ? 1 : 0;
  };
  // Mixed kinds or grids are computed one by one with a common speed factor. A failure stops the
  // loop, leaving the results of earlier sea states in place and later ones untouched.
  if (!oneNumericalGrid(spectra.first(static_cast<std::size_t>(nsea)))) {
    const float factor = encfrqFactor(froude);
    for (int s = 0; s < nsea; ++s) {
      const auto sz = static_cast<std::size_t>(s);
      float period = 0.0f;
      bool tiny = false;
      stSeaState(records, direction, factor, n, dirs, *spectra[sz], shortCrested, sprType, w, index, flag, 0, period,
                 tz[sz], value[sz], tiny, status);
      if (status != 0) return;
      noteLost(s, tiny);
    }
    return;
  }
  const StSpectrum& grid = *spectra[0];
  const int nf = grid.n;
  const auto nfz = static_cast<std::size_t>(nf);
  // A long-crested sea visits one direction. A short-crested one without stored directions visits
  // none and ends with values and periods of 0.
  const int visits = shortCrested ? std::max(n, 0) : 1;
  const float factor = encfrqFactor(froude);
  // Per visited direction the transfer modulus on the grid (the integrand
  // as the grid transfer carries it) and the encounter frequencies.
  std::vector<float> modulus(static_cast<std::size_t>(visits) * nfz), encounter(modulus.size());
  std::array<float, kMaxF> integrand{};
  for (int k = 0; k < visits; ++k) {
    const StRecord& tf = records[static_cast<std::size_t>(k)];
    RSPINT(tf.n, nf, 0, kStNumerical, true, tf.frq, grid.frq, tf.re, tf.im, {}, {}, kMaxF, integrand, {});
    const auto at = static_cast<std::size_t>(k) * nfz;
    MOINTG(tf.n, nf, tf.frq, integrand, grid.frq, std::span<float>(modulus.data() + at, nfz));
    std::copy_n(grid.frq.begin(), nf, encounter.begin() + static_cast<std::ptrdiff_t>(at));
    const float heading = (shortCrested ? dirs[static_cast<std::size_t>(k)] : direction) * kStDegToRad;
    stEncounter(nf, factor, heading, std::span<float>(encounter.data() + at, nfz));
  }
  std::vector<float> densities(static_cast<std::size_t>(nsea) * nfz);
  for (int s = 0; s < nsea; ++s)
    std::copy_n(spectra[static_cast<std::size_t>(s)]->dns.begin(), nf,
                densities.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(s) * nfz));
  std::vector<StMoments> moments(static_cast<std::size_t>(visits) * static_cast<std::size_t>(nsea));
  // With one response, the moments of direction k (from 0) in sea state s lie at k x nsea + s: for
  // 3 sea states, direction 2 and state 1 are at 7.
  stBatchMoments(StBatchInput{nf, visits, 1, nsea, std::span<const float>(grid.frq.data(), nfz), encounter, modulus,
                              densities},
                 moments);
  for (int s = 0; s < nsea; ++s) {
    const auto sz = static_cast<std::size_t>(s);
    const auto momentsOf = [&](int k) -> const StMoments& {
      return moments[static_cast<std::size_t>(k) * static_cast<std::size_t>(nsea) + sz];
    };
    value[sz] = tz[sz] = 0.0f;
    if (!shortCrested) {
      const StMoments& m = momentsOf(0);
      // Uses m4 as well, as MOMOMS does for a single numerical spectrum; the finiteness check must
      // follow, so that an overflow ends as NaN.
      moStatistics(m.m0, m.m2, m.m4, value[sz], tz[sz]);
      stFiniteMoments(m, value[sz], tz[sz]);
      noteLost(s, stBelowTiny(m.m2, m.m4, m.m0));
      continue;
    }
    bool tiny = false;
    // Starting at this sea state and stepping by NSEA picks its moments direction by direction.
    spreadStatistics(n, dirs, sprType, w, index, flag, false, std::span<const StMoments>(moments).subspan(sz),
                     nsea, value[sz], tz[sz], tiny);
    noteLost(s, tiny);
  }
}

namespace {

// The records of the visited directions: the given one for a long-crested
// sea, else the N stored ones. Status 0 or that of the failing read.
std::vector<StRecord> readRecords(std::string_view tfName, float direction, float froude, int n,
                                  std::span<const float> dirs, bool shortCrested, int& status) {
  status = 0;
  const int visits = shortCrested ? std::max(n, 0) : 1;
  // At least one record is made even when no direction is visited. A failed read leaves the later
  // records empty, so the status must be checked before they are used.
  std::vector<StRecord> records(static_cast<std::size_t>(std::max(visits, 1)));
  for (int k = 0; k < visits; ++k) {
    StRecord& r = records[static_cast<std::size_t>(k)];
    const float d = shortCrested ? dirs[static_cast<std::size_t>(k)] : direction;
    RSTRDG(tfName, d, froude, r.n, r.frq, r.re, r.im, status);
    if (status != 0) break;
  }
  return records;
}

}  // namespace

void stSeaStatesByName(std::string_view tfName, float direction, float froude, int n, std::span<const float> dirs,
                       std::span<const FixedText<8>> spcNames, std::string_view sprName, std::string_view sprType,
                       std::span<const float> w, std::span<const int> index, std::span<const int> flag,
                       std::span<float> value, std::span<float> tz, std::span<char> lost, int& status) {
  const bool shortCrested = !ftEqual(sprName, "NONE");
  const std::vector<StRecord> records = readRecords(tfName, direction, froude, n, dirs, shortCrested, status);
  if (status != 0) return;
  // Sized before the loop, so the addresses collected in LOADED stay valid. A spectrum that cannot
  // be read ends the call before any sea state is computed.
  std::vector<StSpectrum> spectra(spcNames.size());
  std::vector<const StSpectrum*> loaded(spcNames.size());
  for (std::size_t s = 0; s < spcNames.size(); ++s) {
    status = stReadSpectrum(spcNames[s].view(), spectra[s]);
    if (status != 0) return;
    loaded[s] = &spectra[s];
  }
  stSeaStates(records, direction, froude, n, dirs, loaded, shortCrested, sprType, w, index, flag, value, tz, lost,
              status);
}

void stSeaStateByName(std::string_view tfName, float direction, float froude, int n, std::span<const float> dirs,
                      std::string_view spcName, std::string_view sprName, std::string_view sprType,
                      std::span<const float> w, std::span<const int> index, std::span<const int> flag, int drift,
                      float& period, float& tz, float& value, bool& lost, int& status) {
  // Cleared before the reads, so an early return does not leave an old value behind.
  lost = false;
  const bool shortCrested = !ftEqual(sprName, "NONE");
  const std::vector<StRecord> records = readRecords(tfName, direction, froude, n, dirs, shortCrested, status);
  if (status != 0) return;
  StSpectrum sp;
  status = stReadSpectrum(spcName, sp);
  if (status != 0) return;
  stSeaState(records, direction, encfrqFactor(froude), n, dirs, sp, shortCrested, sprType, w, index, flag, drift,
             period, tz, value, lost, status);
}

// The form for callers that do not ask whether the response was too small; that answer is dropped
// here.
void STRSEA(std::string_view tfName, float direction, float froude, int n, std::span<const float> dirs,
            std::string_view spcName, std::string_view sprName, std::string_view sprType,
            std::span<const float> w, std::span<const int> index, std::span<const int> flag, int drift,
            float& period, float& tz, float& value, int& status) {
  bool lost = false;
  stSeaStateByName(tfName, direction, froude, n, dirs, spcName, sprName, sprType, w, index, flag, drift, period, tz,
                   value, lost, status);
}

}  // namespace liskavor
