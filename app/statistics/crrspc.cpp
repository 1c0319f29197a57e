/*
 * Computes response spectra of single response variables, or co-spectra of pairs, and stores each
 * as a numbered row with its moments and derived statistics. CRRSPC collects and checks the user's
 * selections, makes sure enough running numbers are left, and hands the work to RSCRSP. RSCRSP
 * loops over Froude numbers, wave spectra and selected directions. For each combination it lists
 * the directions the sea comes from, gets one contribution per direction, adds them with weights
 * and writes the row. The running counter is read once at the start of RSCRSP and stored once at
 * its end, so a return in between leaves the stored number as it was.
 */
#include "app/statistics/crrspc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/crstrs.h"
#include "app/statistics/stfinite.h"
#include "app/statistics/strsea.h"
#include "environment/momom.h"
#include "environment/mosort.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
// CRRSPC reports refusals to its caller with kRefused, while RSCRSP uses kFailed or kStNotFinite;
// CRRSPC turns any non-zero status of RSCRSP into kRefused.
constexpr int kRefused = 1;
constexpr int kFailed = -1;
constexpr int kSlot = kRsNameSlotLength;
constexpr int kMaxF = kRsMaxFrequencies;
constexpr int kAuto = 1;
constexpr int kCross = 2;
// A directional spectrum holds its own ordinates for each direction, so RSCRSP reads it again at
// every direction it visits instead of once per spectrum.
constexpr std::string_view kDirectional = "WAV-SPC-US2D";

// Control data and stored directions of one response variable.
struct Variable {
  FixedText<8> name;
  FixedText<16> type;
  float depth = 0.0f;
  int ndir = 0, nfn = 0;
  std::array<float, kRsMaxDirections> dirs{};
  std::array<float, kRsMaxFroude> fns{};
};

// Sets the name, type and depth only. It has to run before readDirections, which looks the
// directions up by the name stored here.
bool readControl(std::string_view name, Variable& v) {
  v.name = FixedText<8>(name);
  std::array<char, 3 * 72> lines;
  int cpx = 0, status = 0;
  RSTRCA("GET", name, v.type.span(), RkTexts{FText(lines), 72}, cpx, v.depth, status);
  return status == 0;
}

bool readDirections(Variable& v) {
  int status = 0;
  RSTRDF(v.name.view(), v.ndir, v.dirs, v.nfn, v.fns, status);
  return status == 0;
}

// Compares by position, not as sets: 0, 90 against 90, 0 does not match although the same
// directions are stored. RSCRSP relies on this because it takes the directions and Froude numbers
// of the first variable and uses them to read the records of both.
bool sameMesh(const Variable& a, const Variable& b, const RsTolerances& tol) {
  if (a.ndir != b.ndir || a.nfn != b.nfn) return false;
  for (int i = 0; i < a.ndir; ++i)
    if (!rsWithin(b.dirs[static_cast<std::size_t>(i)], a.dirs[static_cast<std::size_t>(i)], tol.direction)) return false;
  for (int i = 0; i < a.nfn; ++i)
    if (!rsWithin(b.fns[static_cast<std::size_t>(i)], a.fns[static_cast<std::size_t>(i)], tol.froude)) return false;
  return true;
}

// A direction a sea comes from and the stored direction whose records
// give the responses there: itself, or the direction it is the mirror
// image of.
struct Visit {
  // The heading is where the waves come from and sets the encounter frequencies and the
  // directional ordinates; the stored direction only tells which transfer function record to read.
  // The two differ only on a mirrored visit.
  float heading = 0.0f;
  float stored = 0.0f;
  bool mirrored = false;
};

// The N stored directions; with MIRROR, completed by the mirror image of
// each across the first one (those that are not stored already within
// TOL) and ordered round the circle from 0 to 360 degrees.
std::vector<Visit> seaDirections(int n, std::span<const float> dirs, bool mirror, float tol) {
  std::vector<Visit> visits;
  for (int k = 0; k < n; ++k) visits.push_back(Visit{dirs[static_cast<std::size_t>(k)], dirs[static_cast<std::size_t>(k)], false});
  if (!mirror || n < 1) return visits;
  const float first = dirs[0];
  // The remainder brings the difference into -180 to 180, so headings on either side of north
  // still match: 359.9 against 0 gives -0.1, not 359.9.
  const auto stored = [&](float heading) {
    for (int k = 0; k < n; ++k)
      if (std::fabs(std::remainder(static_cast<double>(heading) - dirs[static_cast<std::size_t>(k)], 360.0)) < tol)
        return true;
    return false;
  };
  for (int k = 0; k < n; ++k) {
    const float d = dirs[static_cast<std::size_t>(k)];
    // With stored directions 0, 45, 90, 135 and 180, the images of 0 and 180 across 0 are stored
    // already and add nothing, while those of 45, 90 and 135 add three visits, eight in all.
    const float m = stMirrorDirection(first, d);
    if (!stored(m)) visits.push_back(Visit{m, d, true});
  }
  // Used for ordering only: a heading of -45 sorts as 315, but the visit keeps the value it was
  // made with.
  const auto round = [](float a) {
    const float r = std::fmod(a, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
  };
  // The sector weights are computed from these headings in this order, and RSCRSP then takes
  // weight k-1 for visit k, so the list must not be reordered after the weights are made.
  std::stable_sort(visits.begin(), visits.end(),
                   [&](const Visit& a, const Visit& b) { return round(a.heading) < round(b.heading); });
  return visits;
}

// The ordinates of a directional spectrum for the direction of VISIT; false
// after "Cannot find wavespectrum:", which names the mirror image the
// spectrum lacks.
bool directionalSpectrum(std::string_view name, const Visit& visit, StSpectrum& sp) {
  // The ordinates are looked up at the heading, not at the stored direction, so a mirrored visit
  // needs the spectrum to hold the mirror direction as well. Each call overwrites the frequencies
  // and densities left in SP by the visit before.
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  int status = 0;
  MODWCS(name, visit.heading, sp.n, sp.frq, sp.dns, status);
  keeper.restore();
  if (status == 0) return true;
  MSGPUT("Cannot find wavespectrum:");
  MSGAPT(1, ftTrimmed(name));
  if (visit.mirrored) {
    MSGPUT("It lacks direction $$$$.$$, the mirror image of stored direction $$$$.$$");
    MSGPTR(visit.heading);
    MSGPTR(visit.stored);
  }
  MSGUSE(1);
  return false;
}

// The moments one visited direction contributes.
struct Contribution {
  StMoments m;           // option 1
  float hs = 0, tz = 0, eps = 0;
  float m0c = 0, m01 = 0, m02 = 0;  // option 2
  // Filled for both options, with the response spectrum or the co-spectrum at the wave spectrum's
  // frequencies. It stays all zero for a gamma spectrum, where only moments are computed.
  std::array<float, kMaxF> spectrum{};
};

float modulus(float re, float im) { return std::sqrt(re * re + im * im); }

// Status 0, or that of the exact integration (more than 60 frequencies:
// its limit lines have been issued).
int autoContribution(const StRecord& tf, const StSpectrum& sp, float heading, float factor, Contribution& c) {
  std::array<float, kMaxF> h{};
  if (sp.kind == kStGamma) {
    // MOSMOM is given the squared modulus here, while MORSPG below is given the plain modulus.
    // Swapping the two would change the moments without any error status.
    for (int j = 0; j < tf.n; ++j) h[static_cast<std::size_t>(j)] = tf.re[static_cast<std::size_t>(j)] * tf.re[static_cast<std::size_t>(j)] +
                                                                   tf.im[static_cast<std::size_t>(j)] * tf.im[static_cast<std::size_t>(j)];
    std::array<float, 3> mom{};
    int st = 0;
    MOSMOM(tf.n, tf.frq, h, sp.par[1], sp.par[2], sp.par[4], sp.par[5], mom, st);
    c.m = StMoments{mom[0], mom[1], mom[2], 0.0f};
    return st;
  }
  for (int j = 0; j < tf.n; ++j) h[static_cast<std::size_t>(j)] = modulus(tf.re[static_cast<std::size_t>(j)], tf.im[static_cast<std::size_t>(j)]);
  MORSPG(tf.n, tf.frq, h, sp.n, sp.frq, sp.dns, c.spectrum);
  // The encounter frequencies go into a copy because the wave frequencies in SP are still needed:
  // by the next direction, and as the frequency column of the stored row.
  std::array<float, kMaxF> we{};
  std::copy_n(sp.frq.begin(), kMaxF, we.begin());
  stEncounter(sp.n, factor, heading, we);
  MOMOMS(sp.n, sp.frq, we, c.spectrum, c.m.m0, c.m.m1, c.m.m2, c.m.m4, c.hs, c.tz, c.eps);
  return 0;
}

// Computes three zero moments in one direction: that of the product of the two responses and those
// of each response alone. The last two are what the correlation is later scaled by.
int crossContribution(const StRecord& t1, const StRecord& t2, const StSpectrum& sp, float heading, float factor,
                      Contribution& c) {
  if (sp.kind == kStGamma) {
    // The second variable's frequencies serve both, value by value.
    std::array<float, kMaxF> g1{}, g2{}, gc{};
    const int n = t2.n;
    for (int j = 0; j < n; ++j) {
      const auto jz = static_cast<std::size_t>(j);
      g1[jz] = t1.re[jz] * t1.re[jz] + t1.im[jz] * t1.im[jz];
      g2[jz] = t2.re[jz] * t2.re[jz] + t2.im[jz] * t2.im[jz];
      // This is the real part of one response times the conjugate of the other, so only the
      // in-phase part counts. Responses 1+2i and 3+4i give 3 + 8 = 11; responses 1 and i, a
      // quarter period apart, give 0.
      gc[jz] = t1.re[jz] * t2.re[jz] + t1.im[jz] * t2.im[jz];
    }
    std::array<float, 3> m{};
    int st = 0;
    MOSMOM(n, t2.frq, g1, sp.par[1], sp.par[2], sp.par[4], sp.par[5], m, st);
    c.m01 = m[0];
    // A failed integration returns at once and leaves the contribution half filled. That is
    // harmless only because RSCRSP drops the whole row on a non-zero status.
    if (st != 0) return st;
    MOSMOM(n, t2.frq, g2, sp.par[1], sp.par[2], sp.par[4], sp.par[5], m, st);
    c.m02 = m[0];
    if (st != 0) return st;
    MOSMOM(n, t2.frq, gc, sp.par[1], sp.par[2], sp.par[4], sp.par[5], m, st);
    c.m0c = m[0];
    return st;
  }
  std::array<float, 4 * kMaxF> cols{};
  std::array<float, kMaxF> first{};
  RSPINT(t2.n, sp.n, 0, sp.kind, false, t2.frq, sp.frq, t1.re, t1.im, t2.re, t2.im, kMaxF, first, cols);
  // The columns lie one after another, kMaxF values apart whatever the number of frequencies in
  // use, so the stride here must be the row length handed to RSPINT.
  const auto col = [&cols](int c, int k) { return cols[static_cast<std::size_t>(c * kMaxF + k)]; };
  for (int k = 0; k < sp.n; ++k)
    c.spectrum[static_cast<std::size_t>(k)] =
        (col(0, k) * col(2, k) + col(1, k) * col(3, k)) * sp.dns[static_cast<std::size_t>(k)];
  std::array<float, kMaxF> we{}, a1{}, a2{}, h{};
  std::copy_n(sp.frq.begin(), kMaxF, we.begin());
  stEncounter(sp.n, factor, heading, we);
  for (int j = 0; j < t1.n; ++j) h[static_cast<std::size_t>(j)] = modulus(t1.re[static_cast<std::size_t>(j)], t1.im[static_cast<std::size_t>(j)]);
  MORSPG(t1.n, t1.frq, h, sp.n, sp.frq, sp.dns, a1);
  for (int j = 0; j < t2.n; ++j) h[static_cast<std::size_t>(j)] = modulus(t2.re[static_cast<std::size_t>(j)], t2.im[static_cast<std::size_t>(j)]);
  MORSPG(t2.n, t2.frq, h, sp.n, sp.frq, sp.dns, a2);
  // Only the zero moments are kept from the three calls below; these variables take up the other
  // results and are overwritten each time.
  float m1, m2, m4, hs, tz, eps;
  MOMOMS(sp.n, sp.frq, we, c.spectrum, c.m0c, m1, m2, m4, hs, tz, eps);
  MOMOMS(sp.n, sp.frq, we, a1, c.m01, m1, m2, m4, hs, tz, eps);
  MOMOMS(sp.n, sp.frq, we, a2, c.m02, m1, m2, m4, hs, tz, eps);
  return 0;
}

// 4 sqrt(m0), 2 pi sqrt(m0/m2) and sqrt(1 - mb^2/(m0 mc)) into par[5..7],
// all 0 when the deciding moments d1 and d2 are both below 1e-15.
void statistics(std::array<float, 10>& par, float m0, float m2, float mb, float mc, float d1, float d2) {
  par[5] = par[6] = par[7] = 0.0f;
  if (!(d1 >= kStTiny || d2 >= kStTiny)) return;
  par[5] = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
  if (m2 != 0.0f && m0 / m2 >= 0.0f) par[6] = kStTwoPi * std::sqrt(m0 / m2);
  if (m0 != 0.0f && mc != 0.0f) {
    const double r = 1.0 - static_cast<double>(mb) * mb / (static_cast<double>(m0) * mc);
    if (r >= 0.0) par[7] = static_cast<float>(std::sqrt(r));
  }
}

// sqrt(1 - m2^2/(m0 m4)) from moments summed in double (a narrow spectrum
// leaves a small difference of numbers near 1); 0 when m2 and m4 are both
// below 1e-15 or the radicand is negative or undefined.
float bandwidth(double m0, double m2, double m4) {
  if (!(m2 >= kStTiny || m4 >= kStTiny) || m0 == 0.0 || m4 == 0.0) return 0.0f;
  // Two quotients instead of m2^2/(m0 m4) keep the product of small moments from underflowing.
  // With m0 = 4, m2 = 2 and m4 = 2 the term is 0.5 * 1, and the result is sqrt(0.5), about 0.707.
  const double r = 1.0 - (m2 / m0) * (m2 / m4);
  return r >= 0.0 && std::isfinite(r) ? static_cast<float>(std::sqrt(r)) : 0.0f;
}

// Scales the co-moment by the two responses' own moments: c = 3 with a = 4 and b = 9 gives 3/6 =
// 0.5. The limit on the product avoids dividing by zero when either response vanishes.
float correlation(float c, float a, float b) {
  const float p = a * b;
  return p <= kStTiny ? 0.0f : c / std::sqrt(p);
}

// Only the first and last frequencies are compared, to within 0.01, and the calculation goes on
// after the warning.
void rangeWarning(std::string_view spectrum, const StSpectrum& sp, const StRecord& tf) {
  if (sp.n < 1 || tf.n < 1) return;
  if (std::fabs(sp.frq[0] - tf.frq[0]) <= 0.01f &&
      std::fabs(sp.frq[static_cast<std::size_t>(sp.n - 1)] - tf.frq[static_cast<std::size_t>(tf.n - 1)]) <= 0.01f)
    return;
  MSGPUT("Frequency range of wavespectrum:");
  MSGAPT(1, ftTrimmed(spectrum));
  MSGAPT(1, "is not consistent with frequency range");
  MSGAPT(1, "of transfer function");
  MSGUSE(1);
}

}  // namespace

// Makes the rows for one variable (kAuto) or one pair (kCross). The checks that concern the whole
// call come first; after them a failed lookup or integration costs only the row or the spectrum
// concerned. A value that is not finite ends the call with kStNotFinite.
void RSCRSP(int option, std::string_view name1, std::string_view name2, int ndir, int nspc,
            std::span<const float> dirs, FText spcNames, std::string_view sprName, int& status) {
  status = 0;
  const std::string_view counterKey = option == kCross ? "MAX_CO_SPEC" : "MAX_RE_SPEC";
  int counter = stCounter(counterKey);
  const RsTolerances tol = rsTolerances();
  const bool shortCrested = !ftEqual(sprName, "NONE");
  FixedText<16> spreadingType;
  if (shortCrested) {
    RsDirectoryKeeper keeper;
    keeper.enter(kCommonDirectory);
    FixedText<16>& type = spreadingType;
    std::array<char, 3 * 72> lines;
    std::array<int, 2> scl{};
    std::array<float, 9> par{};
    int npar = 9, st = 0;
    MOFNCD("GET", sprName, type.span(), RkTexts{FText(lines), 72}, scl, npar, par, st);
    if (st != 0) {
      status = kFailed;
      return;
    }
  }
  Variable v1, v2;
  if (!readControl(name1, v1) || (option == kCross && !readControl(name2, v2))) {
    status = kFailed;
    return;
  }
  // A drift force variable gets a message but leaves the status at 0, so in a list of variables it
  // does not by itself refuse the command.
  if (stIsDrift(v1.type.view()) || (option == kCross && stIsDrift(v2.type.view()))) {
    MSGPUT("Cannot create response spectrum for drift forces");
    MSGUSE(0);
    return;
  }
  if (!readDirections(v1) || (option == kCross && !readDirections(v2))) {
    status = kFailed;
    return;
  }
  const int n = v1.ndir;
  const bool folded = stFolded(n, v1.dirs, 180.0f + tol.direction);
  // The stored directions by value, for the directions asked.
  const MoValueIndex storedByValue(v1.dirs, n);
  if (option == kCross && !sameMesh(v1, v2, tol)) {
    MSGPUT("Directions and Froude numbers must be");
    MSGPUT("identical for the two response variables.");
    MSGPUT("Cannot create response co-spectrum from");
    MSGAPT(1, v1.name.trimmed());
    MSGAPT(1, "and");
    MSGAPT(1, v2.name.trimmed());
    MSGUSE(2);
    status = kFailed;
    return;
  }
  // Names are packed in slots of kSlot characters without separators, so name k starts at k *
  // kSlot. CRRSPC fills the buffer with the same stride.
  const auto slot = [&](int k) {
    return std::string_view(spcNames.data() + static_cast<std::size_t>(k) * kSlot, kSlot);
  };
  // Over half a circle the other half is the mirror image: a co-spectrum
  // of a symmetric and an antisymmetric response changes sign there. A
  // variable of no known class is warned of once, the first time a sea
  // takes its mirror image.
  const int class1 = stMirrorClass(name1);
  const float mirrorSign = option == kCross ? stMirrorSign(class1, stMirrorClass(name2), v1.dirs[0], tol.direction) : 1.0f;
  bool cautioned = false;
  const auto caution = [&](bool& started) {
    if (cautioned) return;
    cautioned = true;
    // Report lines already gathered are issued first and the flag is cleared, so the caution does
    // not end up among them and the next row starts a new report.
    if (started) MSGUSE(0);
    started = false;
    stMirrorCaution(name1, v1.dirs[0], tol.direction);
    if (option == kCross && !ftEqual(name2, name1)) stMirrorCaution(name2, v1.dirs[0], tol.direction);
  };
  FixedText<16> sprType;
  // The weights need room for twice the stored directions, because a directional spectrum over
  // half a circle also visits their mirror images.
  std::array<int, 2 * kRsMaxDirections> index{};
  std::array<int, kRsMaxDirections> flag{};
  std::array<float, 2 * kRsMaxDirections> w{};
  bool messageStarted = false;

  // At most one row is made per Froude number, spectrum and selected direction: 2, 3 and 4 of them
  // give up to 24 rows.
  for (int f = 0; f < v1.nfn; ++f) {
    const float froude = v1.fns[static_cast<std::size_t>(f)];
    const float factor = encfrqFactor(froude);
    for (int s = 0; s < nspc; ++s) {
      const std::string_view spcName = slot(s);
      // A directional spectrum is looked for first, then a function row.
      StSpectrum control;
      bool directional = false;
      {
        RsDirectoryKeeper keeper;
        keeper.enter(kCommonDirectory);
        std::array<char, 3 * 72> lines;
        std::array<int, 2> scl{};
        int npar = 9, st = 0;
        MODWCG("GET", spcName, control.type.span(), RkTexts{FText(lines), 72}, scl, npar,
               std::span<float>(control.par.data(), 9), st);
        directional = st == 0 && ftEqual(control.type.view(), kDirectional);
      }
      StSpectrum sp;
      if (!directional && stReadSpectrum(spcName, sp) != 0) continue;
      // For a directional spectrum this carries over the control data alone; the frequencies and
      // densities come with each visit further down.
      if (directional) sp = control;
      const bool gamma = !directional && sp.kind == kStGamma;
      // A directional spectrum visits the same directions whatever direction is selected, so once
      // one is missing the remaining selections would fail too. The flag stops them, but only for
      // the current Froude number.
      bool spectrumFailed = false;
      for (int i = 0; i < ndir && !spectrumFailed; ++i) {
        const float selected = dirs[static_cast<std::size_t>(i)];
        // A selected direction that the variable does not hold is passed over without a row.
        if (storedByValue.first(selected, tol.direction) == kIxtlNone) continue;
        const bool all = shortCrested || directional;
        // The directions the sea comes from: with a directional spectrum
        // over half a circle, the stored ones completed by their mirror
        // images round the circle.
        const std::vector<Visit> visits = all ? seaDirections(n, v1.dirs, directional && folded, tol.direction)
                                              : std::vector<Visit>{Visit{selected, selected, false}};
        if (directional) {
          std::vector<float> headings;
          for (const Visit& v : visits) headings.push_back(v.heading);
          stSectorWeights(static_cast<int>(visits.size()), headings, w);
        } else if (shortCrested) {
          int st = 0;
          stSpreadingWeights(selected, n, v1.dirs, sprName, 180.0f + tol.direction, sprType.span(), index, flag, w, st);
          if (st != 0) continue;
        }
        // With spreading, the stored half circle is visited once and the mirrored half is worked
        // into the weights. A directional spectrum has the mirror images as visits of their own,
        // so it must not be folded a second time here.
        const bool foldedLookup = shortCrested && !directional && folded && ftEqual(sprType.view(), "WAV-SPR-COS");
        if (foldedLookup || (directional && folded)) caution(messageStarted);
        // The sums are kept in double until the bandwidth is taken, which needs the small
        // difference between numbers close to 1.
        double s0 = 0, s1 = 0, s2 = 0, s4 = 0, sc = 0, sa = 0, sb = 0;
        std::array<float, kMaxF> summed{};
        Contribution last;
        int lastCount = 0;  // frequencies of the second variable's last record
        bool abandoned = false;
        for (int k = 1; k <= static_cast<int>(visits.size()); ++k) {
          const Visit& visit = visits[static_cast<std::size_t>(k - 1)];
          const float d = visit.heading;
          StRecord t1, t2;
          int st = 0;
          // Records are read at the stored direction, also for a mirrored visit, since the
          // variable holds nothing at the mirror heading.
          RSTRDG(name1, visit.stored, froude, t1.n, t1.frq, t1.re, t1.im, st);
          if (st == 0 && option == kCross) RSTRDG(name2, visit.stored, froude, t2.n, t2.frq, t2.re, t2.im, st);
          if (st != 0) {
            abandoned = true;
            break;
          }
          if (directional && !directionalSpectrum(spcName, visit, sp)) {
            abandoned = spectrumFailed = true;
            break;
          }
          if (!gamma) rangeWarning(spcName, sp, option == kCross ? t2 : t1);
          Contribution c;
          // A transfer function beyond the exact integration's limit gives
          // no row rather than moments of zero.
          const int integrated = option == kCross ? crossContribution(t1, t2, sp, d * kStDegToRad, factor, c)
                                                  : autoContribution(t1, sp, d * kStDegToRad, factor, c);
          if (integrated != 0) {
            abandoned = true;
            break;
          }
          // The weight of the direction, and the one of the co-spectrum's
          // product, which takes the mirror image with its sign.
          const bool ownMirror = stOwnMirror(v1.dirs[0], visit.stored, tol.direction);
          const auto weight = [&](float sign) {
            return !all           ? 1.0f
                   : foldedLookup ? stFoldedWeight(k, n, w, index, flag, ownMirror ? 1.0f : sign)
                                  : w[static_cast<std::size_t>(k - 1)] * (visit.mirrored ? sign : 1.0f);
          };
          const float wk = weight(1.0f);
          // Only the product of two responses can change sign under mirroring. With weight 0.2,
          // sign -1 and a co-moment of 5, a mirrored visit adds -1 to sc, while sa and sb are
          // still increased with +0.2.
          const float wc = option == kCross ? weight(mirrorSign) : wk;
          s0 += wk * c.m.m0;
          s1 += wk * c.m.m1;
          s2 += wk * c.m.m2;
          s4 += wk * c.m.m4;
          sc += wc * c.m0c;
          sa += wk * c.m01;
          sb += wk * c.m02;
          if (!gamma)
            for (int j = 0; j < sp.n; ++j) summed[static_cast<std::size_t>(j)] += wc * c.spectrum[static_cast<std::size_t>(j)];
          last = c;
          lastCount = t2.n;
        }
        // One failed direction drops the whole row, because a sum that lacks a direction would
        // look like a valid but smaller response.
        if (abandoned) continue;

        std::array<float, 10> par{};
        // The positions 1 to 4 differ between the row types: m0, m1, m2 and m4 for a spectrum;
        // co-moment, correlation and the two own moments for a co-spectrum. A reader has to know
        // the type before using them.
        par[0] = static_cast<float>(gamma && option == kCross ? lastCount : sp.n);
        if (option == kAuto) {
          par[1] = static_cast<float>(s0);
          par[2] = static_cast<float>(s1);
          par[3] = static_cast<float>(s2);
          par[4] = static_cast<float>(s4);
          if (gamma) {
            // The exact moments stop at m2: the width sqrt(1 - m1^2/(m0 m2)).
            statistics(par, par[1], par[3], par[2], par[3], par[1], par[3]);
          } else if (all) {
            // Hs and Tz of the weighted sums; PAR 8 is the bandwidth
            // sqrt(1 - m2^2/(m0 m4)) as on long-crested rows, because the
            // short-term statistics read it as the Rice distribution's
            // epsilon whatever the sea.
            statistics(par, par[1], par[3], par[2], par[3], par[1], par[3]);
            par[7] = bandwidth(s0, s2, s4);
          } else {
            // With a single visit of weight 1 the values MOMOMS returned can be taken over as they
            // are.
            par[5] = last.hs;
            par[6] = last.tz;
            par[7] = last.eps;
          }
        } else {
          par[1] = static_cast<float>(sc);
          par[3] = static_cast<float>(sa);
          par[4] = static_cast<float>(sb);
          par[2] = correlation(par[1], par[3], par[4]);
          if (all) statistics(par, par[1], par[3], par[2], par[3], par[1], par[3]);
        }
        par[8] = v1.depth;
        par[9] = froude;

        const std::span<const float> ordinates(all ? summed.data() : last.spectrum.data(),
                                               static_cast<std::size_t>(gamma ? 0 : sp.n));
        const std::string what = std::string(option == kCross ? "The response co-spectrum of " : "The response spectrum of ") +
                                 std::string(ftTrimmed(name1)) +
                                 (option == kCross ? " and " + std::string(ftTrimmed(name2)) : std::string()) +
                                 ", direction " + stNumber(selected) + ", wave spectrum " +
                                 std::string(ftTrimmed(spcName)) + ",";
        // The check comes before the counter is raised and the row written, so a refused row uses
        // up no number. The return also skips storing the counter.
        if (!stFinite(par, what) || !stFinite(ordinates, what)) {
          // The rows made so far go with the refused command: so do the
          // lines that would say they were made.
          if (messageStarted) MSGCLR();
          status = kStNotFinite;
          return;
        }
        FixedText<46> txt1;
        RSDTXT(name1, option == kCross ? name2 : " ", selected, spcName, " ", sprName, froude, txt1.span());
        ++counter;
        FixedText<8> rowName;
        int st = 0;
        MORNAM(option == kCross ? kMoNameCoSpectrum : kMoNameSpectrum, counter, rowName.span(), st);
        stWriteRow(rowName.view(), option == kCross ? "RES-SPC-CROSS" : "RES-SPC-AUTO", txt1.view(),
                   "Angular Frequency (rad/s)", "Energy density ((l**2)*s)", 10, par, gamma ? 0 : sp.n, sp.frq,
                   all ? summed : last.spectrum, st);
        if (st != 0) {
          status = kFailed;
          break;
        }
        stReportRow(messageStarted, option == kCross ? "Created response co spectrum" : "Created response spectrum",
                    counter, txt1.view());
      }
    }
  }
  if (messageStarted) MSGUSE(0);
  stStoreCounter(counterKey, counter);
}

void CRRSPC(const RsWorkerArgs& args, int& status) {
  status = 0;
  RsWork& work = rswork();
  const auto refuse = [&status](std::string_view text) {
    MSGPUT(text);
    MSGUSE(2);
    status = kRefused;
  };
  int ndir = 0, xs = 0;
  XSGRVC("WavDir", work.realList, kRsMaxRecords, ndir, xs);
  if (xs != kXsOk || ndir < 1) return refuse("No wave directions selected.");
  // The selection is copied out because the list lies in the shared work area, which later calls
  // may reuse.
  const std::vector<float> dirs(work.realList.begin(), work.realList.begin() + ndir);

  int nspc = 0, length = 0;
  XSGNVL("WavSpc", nspc, length, xs);
  if (xs != kXsOk || nspc < 1) return refuse("No wave spectra selected.");
  // Spectra selected beyond kRsMaxNames are dropped without a message.
  nspc = std::min(nspc, kRsMaxNames);
  std::vector<char> names(static_cast<std::size_t>(nspc) * kSlot, ' ');
  for (int k = 0; k < nspc; ++k) {
    XSGTV1("WavSpc", k + 1, FText(names.data() + static_cast<std::size_t>(k) * kSlot, kSlot), xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
  }
  FixedText<8> spread;
  XSGTXT("WavSpr", spread.span(), xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  if (!ftEqual(spread.view(), "NONE")) {
    bool known = false;
    {
      // The existence test runs in the common directory, the same one in which RSCRSP reads the
      // spreading function.
      RsDirectoryKeeper keeper;
      keeper.enter(kCommonDirectory);
      known = MOKEYX("FUN.NAM", " ", spread.view());
    }
    if (!known) return refuse("Wave spreading function " + std::string(spread.trimmed()) + " does not exist.");
  }
  const FText slots(names.data(), names.size());
  // One worker serves both commands: an action containing RCS makes a co-spectrum of Resp1 and
  // Resp2, any other makes a spectrum for each variable in ResNam.
  if (args.action.find("RCS") == std::string_view::npos) {
    int nres = 0;
    XSGNVL("ResNam", nres, length, xs);
    if (xs != kXsOk || nres < 1) return refuse("No response variable is selected.");
    std::vector<FixedText<8>> variables(static_cast<std::size_t>(nres));
    long long rows = 0;
    for (int r = 1; r <= nres; ++r) {
      FixedText<8>& tf = variables[static_cast<std::size_t>(r - 1)];
      XSGTV1("ResNam", r, tf.span(), xs);
      if (xs != kXsOk) {
        status = kRefused;
        return;
      }
      rows += stRowsOf(tf.view(), ndir, dirs, false) * nspc;
    }
    // The rows are numbered before any is made: a command that would pass
    // the last running number makes none.
    if (!stNumbersLeft("MAX_RE_SPEC", rows, "response spectrum", "response spectra",
                       "response variables, wave directions or wave spectra")) {
      status = kRefused;
      return;
    }
    // One variable that fails refuses the command, whatever the variables
    // after it do.
    int failed = 0;
    for (const FixedText<8>& tf : variables) {
      int st = 0;
      RSCRSP(kAuto, tf.view(), " ", ndir, nspc, dirs, slots, spread.view(), st);
      // Keeps the first failure, so a later variable that succeeds cannot clear it. A result that
      // is not finite ends the loop, since the rows go with the refused command and further work
      // would be lost.
      if (failed == 0) failed = st;
      if (st == kStNotFinite) break;
    }
    status = failed == 0 ? 0 : kRefused;
    return;
  }
  FixedText<8> resp1, resp2;
  XSGTXT("Resp1", resp1.span(), xs);
  if (xs < 0) {
    status = kRefused;
    return;
  }
  XSGTXT("Resp2", resp2.span(), xs);
  if (xs < 0) {
    status = kRefused;
    return;
  }
  // Only the first variable is counted, because RSCRSP goes through its directions and Froude
  // numbers and requires the second to match them.
  if (!stNumbersLeft("MAX_CO_SPEC", stRowsOf(resp1.view(), ndir, dirs, false) * nspc, "response co-spectrum",
                     "response co-spectra", "wave directions or wave spectra")) {
    status = kRefused;
    return;
  }
  int st = 0;
  RSCRSP(kCross, resp1.view(), resp2.view(), ndir, nspc, dirs, slots, spread.view(), st);
  status = st == 0 ? 0 : kRefused;
}

void registerResponseSpectrumWorkers() { rsRegisterWorker("CRRSPC", &CRRSPC); }

}  // namespace liskavor
