/*
 * Computes the long-term distribution of a response per wave direction and, if asked, over all
 * directions, either through a Weibull fit or from the mixture of sea states itself. CRLTRS reads
 * the dialog and passes each variable through LTRFIT or LTRTAB to run, which calls longTerm and
 * then store. For each Froude number longTerm first gets the pair responses of all directions,
 * then sums each direction, combines them and turns the distributions into values. One LtCommand
 * serves all variables: it holds the environment, whose pair responses are overwritten each time,
 * and caches spectra and speed curves. Records stay in LtResult until store writes them.
 */
#include "app/statistics/crltrs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/pcdelf.h"
#include "app/rsdirkeep.h"
#include "app/rsltc.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/ltkernel.h"
#include "app/statistics/ltsupport.h"
#include "app/statistics/stfinite.h"
#include "app/statistics/sttiny.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kRefused = 1;
constexpr int kFitLevels = 10;
constexpr int kTableLevels = 200;
constexpr int kMaxPasses = 5;
constexpr int kMaxExponents = 10;
constexpr int kReturnPeriods = 5;
// Lies outside the 0 to 360 degree circle, so the record of all directions cannot be confused with
// that of a real one.
constexpr float kAllDirections = 361.0f;
// Turns a power of ten into a natural logarithm: ln(10^-m) = -m * kLn10.
constexpr float kLn10 = 2.302585f;

float realSetting(std::string_view key) {
  float v = 0.0f;
  RAGERC(key, v);
  return v;
}

// Directories count from 1, so directory 3 reads element 2. A number outside the values read gives
// 1, which keeps the divisions by the characteristic length defined.
float directoryEntry(std::string_view key, int directory) {
  std::array<float, kRsMaxDirectories> values{};
  int count = 0, status = 0;
  RAGERA(key, kRsMaxDirectories, 1, count, values, status);
  if (directory < 1 || directory > std::min(count, kRsMaxDirectories)) return 1.0f;
  return values[static_cast<std::size_t>(directory - 1)];
}

// One LTD record as computed, written once the variable is done.
struct LtRecord {
  float direction = 0.0f;
  float froude = 0.0f;
  std::vector<float> abscissae, values, par;
};

// What the computation of one variable gives.
struct LtResult {
  bool complete = false;  // every Froude number computed
  bool control = false;   // the LTC row is due (the first Froude number got that far)
  std::array<char, 3 * 72> text{};
  std::vector<LtRecord> records;
  StTinyNote tiny;  // sea states too small for the statistics
};

// The per-direction state of one Froude number.
struct LtDirection {
  std::vector<float> levels;
  std::vector<double> qlong;
  LtDstpar dstpar{};
  float tmean = 0.0f;
  int passes = 1;
  LtMixture mixture;  // the distribution itself (without the fit)
};

struct Variable {
  std::string_view name;
  FixedText<16> type;
  int nstored = 0, nfn = 0;
  std::array<float, kRsMaxDirections> stored{};
  std::array<float, kRsMaxFroude> froudes{};
  int kind = 0;
  // f scales the computed response to its normalised form and s scales normalised levels back to
  // stored values.
  float f = 1.0f, s = 1.0f;
};

// The unit-Hs spectrum of pair K of direction D, read on first use.
const StSpectrum* spectrumOf(LtCommand& cmd, int d, int k, int& status) {
  const auto dz = static_cast<std::size_t>(d - 1), kz = static_cast<std::size_t>(k - 1);
  if (cmd.spectra.size() < kEnvMaxDirections) {
    cmd.spectra.resize(kEnvMaxDirections);
    cmd.loaded.resize(kEnvMaxDirections);
  }
  const EnvDirection& e = cmd.env.dir(d);
  if (cmd.spectra[dz].size() != static_cast<std::size_t>(e.npair)) {
    cmd.spectra[dz].assign(static_cast<std::size_t>(e.npair), StSpectrum{});
    cmd.loaded[dz].assign(static_cast<std::size_t>(e.npair), false);
  }
  if (!cmd.loaded[dz][kz]) {
    status = stReadSpectrum(e.shpnam[kz].view(), cmd.spectra[dz][kz]);
    if (status != 0) return nullptr;
    // Marked after a successful read, so a failed spectrum is tried again at the next request.
    cmd.loaded[dz][kz] = true;
  }
  return &cmd.spectra[dz][kz];
}

// Spreading tables of one direction.
struct Spreading {
  FixedText<16> type;
  std::array<int, 2 * kRsMaxDirections> index{};
  std::array<int, kRsMaxDirections> flag{};
  std::array<float, 2 * kRsMaxDirections> w{};
};

// U and P of every pair of direction D at Froude number FN, and LOST: 1
// for a pair too small for the statistics. Status 0; 1 when a record or
// spectrum is missing (message issued: the variable ends); -1 when the
// spreading weights fail.
int pairResponses(LtCommand& cmd, const Variable& v, int d, float direction, float fn, float g, float l,
                  Spreading& spr, std::vector<char>& lost) {
  EnvDirection& e = cmd.env.dir(d);
  // Sized before the early return, so the caller can pass LOST on even when the direction has no
  // pairs.
  lost.assign(static_cast<std::size_t>(e.npair), 0);
  if (e.npair == 0) return 0;
  const bool shortCrested = !ftEqual(e.sprnam.view(), "NONE");
  int st = 0;
  if (shortCrested) {
    SPRWGT(direction, v.nstored, v.stored, e.sprnam.view(), spr.type.span(), spr.index, spr.flag, spr.w, st);
    if (st != 0) return -1;
  }
  // A long-crested sea needs the record of the wave direction itself. A short-crested one draws on
  // the stored directions, so with 8 of them 8 records are read, in stored order to match the
  // spreading tables.
  const int visits = shortCrested ? v.nstored : 1;
  std::vector<StRecord> records(static_cast<std::size_t>(std::max(visits, 1)));
  for (int k = 0; k < visits; ++k) {
    StRecord& r = records[static_cast<std::size_t>(k)];
    RSTRDG(v.name, shortCrested ? v.stored[static_cast<std::size_t>(k)] : direction, fn, r.n, r.frq, r.re, r.im, st);
    if (st != 0) return 1;
  }
  // Makes periods dimensionless: with g 9.81 and l 100 the factor is 0.313, and a period of 8
  // becomes 2.51.
  const float root = std::sqrt(g / l);
  const auto npair = static_cast<std::size_t>(e.npair);
  std::vector<const StSpectrum*> spectra(npair);
  for (int k = 1; k <= e.npair; ++k) {
    spectra[static_cast<std::size_t>(k - 1)] = spectrumOf(cmd, d, k, st);
    if (spectra[static_cast<std::size_t>(k - 1)] == nullptr) return 1;
  }
  // All pairs of the direction at once.
  std::vector<float> value(npair), tz(npair);
  stSeaStates(records, direction, fn, v.nstored, v.stored, spectra, shortCrested, spr.type.view(), spr.w, spr.index,
              spr.flag, value, tz, lost, st);
  if (st != 0) return 1;
  for (std::size_t k = 0; k < npair; ++k) {
    // Checked before the values enter the environment, where they would spread into the level grid
    // and the sums. The result -1 refuses the command, not just this variable.
    if (!stFinite(std::array<float, 2>{value[k], tz[k]},
                  "The response of " + std::string(ftTrimmed(v.name)) + " per unit Hs, direction " +
                      stNumber(direction) + ", wave spectrum " + std::string(e.shpnam[k].trimmed()) + ","))
      return -1;
    // These fields belong to the environment shared by the whole command, so they hold the current
    // variable and Froude number until the next call overwrites them.
    e.u[k] = v.f * value[k];
    e.p[k] = root * tz[k];
  }
  return 0;
}

// The Rayleigh parameters and period of each cell at the reduced speed.
// The normalised response per unit Hs of each pair becomes the largest its
// cells have at their reduced speeds, so that the grid of response levels
// spans the responses summed, not those of the first stored Froude number.
// Cells too small for the statistics go to TINY. Status 0, or the failing
// short-term status.
int reducedCells(LtCommand& cmd, const Variable& v, int d, float direction, const Spreading& spr, float l,
                 std::vector<std::array<float, 3>>& parstd, StTinyNote& tiny) {
  EnvDirection& e = cmd.env.dir(d);
  // Loaded on first need and kept in the command, so later directions and variables reuse the
  // curves.
  if (!cmd.curvesLoaded) {
    if (spdLoadCurves(cmd.curves) != 0) return -1;
    cmd.curvesLoaded = true;
  }
  parstd.assign(static_cast<std::size_t>(e.ncell), {0.0f, 0.0f, 0.0f});
  // Clears what pairResponses stored at the first Froude number, since the maximum below must
  // start from 0. The periods in e.p are kept, which is why pairResponses has to run first.
  std::fill(e.u.begin(), e.u.end(), 0.0f);
  for (int c = 0; c < e.ncell; ++c) {
    const auto cz = static_cast<std::size_t>(c);
    const int k = e.celpai[cz];
    const float hs = e.cellhs[cz];
    float tz = 0.0f, value = 0.0f;
    bool lost = false;
    int st = 0;
    strredLoaded(cmd.curves, direction, hs, v.froudes, v.nfn, v.name, v.nstored, v.stored,
                 e.shpnam[static_cast<std::size_t>(k - 1)].view(), e.sprnam.view(), spr.type.view(), spr.w,
                 spr.index, spr.flag, 0, tz, value, lost, cmd.reports, st);
    if (st != 0) return st;
    if (lost) tiny.noteCell(direction, e, c);
    const float u = v.f * value;
    // Cells sharing a pair can have different responses, as their Hs gives them different speeds.
    // With 1.2 and 0.9 the pair keeps 1.2.
    float& pairU = e.u[static_cast<std::size_t>(k - 1)];
    pairU = std::max(pairU, u);
    // The pair holds u per unit Hs, whereas the cell's parameter includes its Hs: u 2, Hs 4 and l
    // 100 give 0.08 before the division by kLtSqrt8.
    parstd[cz] = {u * hs / l / kLtSqrt8, tz, 0.0f};
  }
  return 0;
}

void describe(std::array<char, 3 * 72>& text, std::string_view name, bool fit, const EnvDirection& e) {
  std::string line = "Long term response for: ";
  line += fit ? std::string(FixedText<8>(name).view()) : std::string(ftTrimmed(name));
  line += ' ';
  line += ftEqual(e.sprnam.view(), "NONE") ? "using long crested sea" : "using short crested sea";
  // Three lines of 72 characters lie end to end, at offsets 0, 72 and 144: the title and the names
  // of the two axes.
  text.fill(' ');
  ftAssign(FText(text.data(), 72), line);
  ftAssign(FText(text.data() + 72, 72), "-Log(Q)");
  ftAssign(FText(text.data() + 144, 72), "Long term response");
}

// A Weibull fit whose levels FITLTD refused (its message is issued) is no
// fit of the distribution: the command is refused. Status -1.
int refusedFit(std::string_view name, float direction) {
  MSGPUT(direction == kAllDirections ? "The Weibull fit of $$$$$$$$ over all wave directions is refused."
                                     : "The Weibull fit of $$$$$$$$ for wave direction $$$$F$$$ is refused.");
  MSGPTS(ftTrimmed(name));
  // The text for all directions has no number field, so the direction is supplied for the other
  // text alone.
  if (direction != kAllDirections) MSGPTR(direction);
  MSGUSE(2);
  return -1;
}

// The common computation of LTRFIT (FIT) and LTRTAB.
int longTerm(LtCommand& cmd, bool fit, std::string_view name, int ndir, int speedRed, float rho, float g, float l,
             std::span<const float> dirs, LtResult& result) {
  EnvWrk& env = cmd.env;
  std::array<int, kMaxExponents> exps{};
  int count = 0, st = 0;
  RAGEIA("L_T_PROBABILITY", kMaxExponents, 1, count, exps, st);
  if (st != 0) return -1;
  // The list ends at the first exponent below 1, so 2, 4, 8, 0, 6 gives three levels and the 6 is
  // not looked at.
  int n = 0;
  while (n < std::min(count, kMaxExponents) && exps[static_cast<std::size_t>(n)] >= 1) ++n;
  if (n == 0) {
    MSGPUT("No long term probability levels are defined");
    MSGUSE(2);
    return -1;
  }
  // Levels an older model may hold past what can be computed.
  for (int i = 0; i < n; ++i)
    if (!ltLevelComputable(exps[static_cast<std::size_t>(i)])) {
      MSGPUT(ltLevelRefusal(exps[static_cast<std::size_t>(i)]));
      MSGUSE(2);
      return -1;
    }
  std::vector<float> exponents(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) exponents[static_cast<std::size_t>(i)] = static_cast<float>(exps[static_cast<std::size_t>(i)]);
  // Without the fit the record holds the values at every probability level
  // and every return period asked for, as many of each: the shorter list is
  // filled with 0, which stands for none (its value is 0).
  std::vector<float> periods;
  if (!fit) {
    std::array<float, kReturnPeriods> rp{};
    int nrp = 0;
    RAGERA("RETURN PERIOD", kReturnPeriods, 1, nrp, rp, st);
    for (int i = 0; i < std::min(nrp, kReturnPeriods); ++i) {
      // As with the exponents, the first period that is not positive ends the list; written this
      // way the test also stops at an undefined number.
      if (!(rp[static_cast<std::size_t>(i)] > 0.0f)) break;
      periods.push_back(rp[static_cast<std::size_t>(i)]);
    }
    // Four levels and two periods make both lists four long, the last two periods being 0. The
    // equal halves let a reader split the record in the middle.
    const std::size_t m = std::max(exponents.size(), periods.size());
    exponents.resize(m, 0.0f);
    periods.resize(m, 0.0f);
  }

  Variable v;
  v.name = name;
  RSTRDF(name, v.nstored, v.stored, v.nfn, v.froudes, st);
  // Nothing has been recorded at this point, so store will find control false and write nothing,
  // and the command continues.
  if (st != 0) return 0;
  std::array<char, 3 * 72> tfText{};
  int cpx = 0;
  float depth = 0.0f;
  RSTRCA("GET", name, v.type.span(), RkTexts{FText(tfText), 72}, cpx, depth, st);
  if (st != 0) return 0;
  // A drift variable is passed over with a message and does not refuse the command, so others
  // selected with it are still computed.
  if (stIsDrift(v.type.view())) {
    MSGPUT("Cannot create long term response for drift forces");
    MSGUSE(0);
    result.complete = false;
    return 0;
  }
  for (int d = 1; d <= ndir; ++d)
    if (stFoldCaution(name, v.nstored, v.stored, env.dir(d).sprnam.view())) break;
  RSPSCL(name, v.type.view(), rho, g, l, v.kind, v.f);
  v.s = ltReferenceValue(v.kind, rho, g, l);
  const bool reduced = speedRed == 1;
  // With speed reduction a single visit is enough, as the cells use their own speeds; the first
  // stored Froude number then merely serves pairResponses. No stored number means no visit.
  const int visits = reduced ? std::min(v.nfn, 1) : v.nfn;
  const int nlev = fit ? kFitLevels : kTableLevels;

  for (int f = 0; f < visits; ++f) {
    const float fn = v.froudes[static_cast<std::size_t>(f)];
    // Responses for all directions are fetched before any is summed. The spreading tables are kept
    // per direction because reducedCells needs them in the second loop.
    std::vector<Spreading> spreads(static_cast<std::size_t>(ndir));
    for (int d = 1; d <= ndir; ++d) {
      const float direction = dirs[static_cast<std::size_t>(d - 1)];
      std::vector<char> lost;
      const int r = pairResponses(cmd, v, d, direction, fn, g, l, spreads[static_cast<std::size_t>(d - 1)], lost);
      if (r < 0) return -1;
      // Records of earlier Froude numbers stay in the result, but complete remains false.
      if (r > 0) return 0;
      // With speed reduction the cells take their responses at their own
      // speeds, and what they lose is noted there.
      if (!reduced) result.tiny.notePairs(direction, env.dir(d), lost);
    }
    std::vector<LtDirection> per(static_cast<std::size_t>(ndir));
    for (int d = 1; d <= ndir; ++d) {
      EnvDirection& e = env.dir(d);
      LtDirection& out = per[static_cast<std::size_t>(d - 1)];
      const float direction = dirs[static_cast<std::size_t>(d - 1)];
      e.iswltd = 1;
      // The grid reaches down to the rarest level asked for, whatever
      // order the levels were given in, and a table also to its longest
      // return period.
      const double qa = std::pow(10.0, -static_cast<double>(*std::max_element(exponents.begin(), exponents.end())));
      const float years = periods.empty() ? 0.0f : *std::max_element(periods.begin(), periods.end());
      if (f == 0) describe(result.text, name, fit, e);
      if (reduced) {
        MSGPUT("Speed Reduction is inferred. Wave direction: $$$$F$$$");
        MSGPTR(direction);
      } else {
        MSGPUT("Forward speed $$$F$$$$ and wave direction $$$$F$$$");
        MSGPTR(fn);
        MSGPTR(direction);
      }
      MSGUSE(0);
      // Stays empty at stored speeds. When filled, it has one entry per cell, and reducedCells has
      // also replaced e.u by then, so this must precede the sum.
      std::vector<std::array<float, 3>> reducedPar;
      if (reduced && e.ncell > 0) {
        const int rs =
            reducedCells(cmd, v, d, direction, spreads[static_cast<std::size_t>(d - 1)], l, reducedPar, result.tiny);
        if (rs != 0) return -1;
      }
      LtSeaCache sea;
      // The mixture is requested only for the table form; the fit works from the levels and their
      // probabilities.
      const int sum = ltDirectionSum(e, d, nlev, g, l, qa, years, reducedPar, sea, out.levels, out.qlong, out.tmean,
                                     out.passes, fit ? nullptr : &out.mixture);
      // Running out of passes is told apart from other failures: it refuses the command with a
      // message, while the rest end this variable alone.
      if (sum == -2) {
        MSGPUT("The response levels of $$$$$$$$ for wave direction $$$$F$$$ do not reach");
        MSGPTS(ftTrimmed(name));
        MSGPTR(direction);
        MSGPUT("the rarest exceedance asked for in $$ passes.");
        MSGPTI(kLtMostPasses);
        MSGUSE(2);
        return -1;
      }
      if (sum != 0) return 0;
      // Without a positive mean period there is nothing to fit. The direction keeps its zero
      // parameters and still gets a record below.
      if (!(out.tmean > 0.0f)) continue;
      if (fit) {
        FITLTD(out.levels, out.qlong, nlev, 0.0f, out.dstpar, st);
        if (st != 0) return refusedFit(name, direction);
      }
    }

    // Cells at reduced speed have no common Froude number, so their records are stored under 0.
    const float froudeStored = reduced ? 0.0f : fn;
    std::vector<float> abscissae = exponents;
    // Levels come first and periods second: four of each make eight abscissae, and the values
    // follow the same order.
    if (!fit) abscissae.insert(abscissae.end(), periods.begin(), periods.end());
    // The combination over all directions.
    bool all = false;
    LtDstpar dstall{};
    float tall = 0.0f;
    std::vector<float> allValues(abscissae.size(), 0.0f);
    if (env.alldir == 1) {
      if (fit) {
        // The combined fit needs a grid reaching the highest level of any direction, so the
        // largest of the top levels is taken. Directions without levels are left out.
        float xtop = 0.0f;
        std::vector<LtDstpar> dst(static_cast<std::size_t>(ndir));
        std::vector<float> tm(static_cast<std::size_t>(ndir)), pr(static_cast<std::size_t>(ndir));
        for (int d = 0; d < ndir; ++d) {
          const LtDirection& o = per[static_cast<std::size_t>(d)];
          if (!o.levels.empty()) xtop = std::max(xtop, o.levels.back());
          dst[static_cast<std::size_t>(d)] = o.dstpar;
          tm[static_cast<std::size_t>(d)] = o.tmean;
          pr[static_cast<std::size_t>(d)] = env.dir(d + 1).dirprb;
        }
        ALLFIT(dst, tm, pr, ndir, xtop, nlev, dstall, tall, st);
        if (st != 0) return refusedFit(name, kAllDirections);
      } else {
        std::vector<LtMixture> mixtures(static_cast<std::size_t>(ndir));
        std::vector<float> tm(static_cast<std::size_t>(ndir)), pr(static_cast<std::size_t>(ndir));
        for (int d = 0; d < ndir; ++d) {
          const LtDirection& o = per[static_cast<std::size_t>(d)];
          mixtures[static_cast<std::size_t>(d)] = o.mixture;
          tm[static_cast<std::size_t>(d)] = o.tmean;
          pr[static_cast<std::size_t>(d)] = env.dir(d + 1).dirprb;
        }
        ALLTAB(mixtures, tm, pr, ndir, v.s, exponents, periods, allValues, tall);
      }
      // A combination with practically no mean period gets no record of its own.
      all = tall > kLtTiny;
    }

    // Values at the levels.
    std::vector<std::vector<float>> values(static_cast<std::size_t>(ndir));
    if (fit) {
      std::vector<LtDstpar> dst;
      std::vector<float> tm;
      std::vector<int> sw;
      for (int d = 0; d < ndir; ++d) {
        dst.push_back(per[static_cast<std::size_t>(d)].dstpar);
        tm.push_back(per[static_cast<std::size_t>(d)].tmean);
        sw.push_back(1);
      }
      if (all) {
        dst.push_back(dstall);
        tm.push_back(tall);
        sw.push_back(1);
      }
      std::vector<float> targets(static_cast<std::size_t>(n));
      // The targets are natural logarithms of the exceedance probability: exponent 8 becomes
      // -18.42, which is ln(1e-8).
      for (int i = 0; i < n; ++i) targets[static_cast<std::size_t>(i)] = -kLn10 * exponents[static_cast<std::size_t>(i)];
      // GETRSP gets ten places per distribution, which is the most exponents allowed. Direction d
      // starts at d * 10, the third one at 20, and the combination follows the last direction;
      // just the first n places of a block are taken.
      std::vector<float> out(dst.size() * 10, 0.0f);
      GETRSP(dst, tm, static_cast<int>(dst.size()), targets, n, 1, sw, v.s, out, st);
      for (int d = 0; d < ndir; ++d)
        values[static_cast<std::size_t>(d)].assign(out.begin() + d * 10, out.begin() + d * 10 + n);
      if (all) allValues.assign(out.begin() + ndir * 10, out.begin() + ndir * 10 + n);
    } else {
      for (int d = 0; d < ndir; ++d) {
        const LtDirection& o = per[static_cast<std::size_t>(d)];
        // The direction's distribution is that of the direction given that
        // it occurs: its return periods count the cycles of its own mean
        // period, its probability not applied.
        std::vector<float>& out = values[static_cast<std::size_t>(d)];
        out.assign(abscissae.size(), 0.0f);
        // A direction without cycles keeps the zeros assigned above.
        if (o.tmean > 0.0f) ltMixtureValues(o.mixture, o.tmean, v.s, exponents, periods, out);
      }
    }

    // From here on a creation has something to store, even if a later Froude number ends the
    // variable.
    result.control = true;
    for (int d = 0; d < ndir; ++d) {
      const LtDirection& o = per[static_cast<std::size_t>(d)];
      LtRecord r;
      r.direction = dirs[static_cast<std::size_t>(d)];
      r.froude = froudeStored;
      r.abscissae = abscissae;
      r.values = values[static_cast<std::size_t>(d)];
      const float passes = static_cast<float>(o.passes);
      const float made = reduced ? kLtMadeWithSpeedReduction : kLtMadeAtStoredSpeed;
      // The order of these parameters is the layout of the stored record. The first fit parameter
      // is a response scale and is multiplied by s to match the stored values, while the other two
      // go in as they are. The last two entries tell how the record was made: its speeds, and with
      // or without a fit.
      if (fit)
        r.par = {v.s, env.dir(d + 1).dirprb, passes, o.tmean, o.dstpar[0] * v.s, o.dstpar[1], o.dstpar[2], 0.0f, 1.0f,
                 made, kLtMadeByFit};
      else
        r.par = {v.s, env.dir(d + 1).dirprb, passes, o.tmean, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, made, kLtMadeWithoutFit};
      result.records.push_back(std::move(r));
    }
    if (all) {
      LtRecord r;
      r.direction = kAllDirections;
      r.froude = froudeStored;
      r.abscissae = abscissae;
      r.values = allValues;
      // This record has 8 parameters against 11 for a single direction; it ends before the entries
      // on how it was made. Probability and passes have no meaning for the combination and are 0.
      if (fit)
        r.par = {v.s, 0.0f, 0.0f, tall, dstall[0] * v.s, dstall[1], dstall[2], 0.0f};
      else
        r.par = {v.s, 0.0f, 0.0f, tall, 0.0f, 0.0f, 0.0f, 0.0f};
      result.records.push_back(std::move(r));
    }
  }
  result.complete = true;
  return 0;
}

// Stores a variable's result: for a change only a complete one, after the
// old rows are gone. Status 0 or -1.
int store(std::string_view name, bool change, LtResult& result) {
  // An unfinished change returns before anything is deleted, so the old rows survive.
  if (change && !result.complete) return 0;
  if (!result.control) return 0;
  // All records are checked before the deletion below; checking them one at a time while writing
  // could lose the old rows to a bad last record.
  for (const LtRecord& r : result.records) {
    const std::string what = "The long term response of " + std::string(ftTrimmed(name)) +
                             (r.direction == kAllDirections ? std::string(", all directions")
                                                            : ", direction " + stNumber(r.direction)) +
                             ", Froude number " + stNumber(r.froude) + ",";
    if (!stFinite(r.values, what) || !stFinite(r.par, what)) return -1;
  }
  int st = 0;
  if (change) RSDELF(name, "RESPONSE", st);
  FixedText<16> type("RESPONSE");
  RSLTCG("PUT", name, type.span(), RkTexts{FText(result.text), 72}, st);
  // Without the row no records are written, and the command carries on with the next variable.
  if (st != 0) return 0;
  for (const LtRecord& r : result.records) {
    RSLTDP(name, r.direction, r.froude, static_cast<int>(r.abscissae.size()), r.abscissae, r.values,
           static_cast<int>(r.par.size()), r.par, st);
    if (st != 0) return -1;
  }
  return 0;
}

void run(bool fit, LtCommand& cmd, std::string_view name, int ndir, int speedRed, float rho, float g, float l,
         std::span<const float> dirs, bool change, int& status) {
  LtResult result;
  status = longTerm(cmd, fit, name, ndir, speedRed, rho, g, l, dirs, result);
  // A refused computation never reaches store, so the stored rows stay untouched.
  if (status != 0) return;
  status = store(name, change, result);
  // Said of what is stored: a change that did not complete keeps the old rows.
  if (status == 0 && result.control && (!change || result.complete)) result.tiny.report(name);
}

}  // namespace

void LTRFIT(LtCommand& cmd, std::string_view name, int ndir, int speedRed, float rho, float g, float l,
            std::span<const float> dirs, bool change, int& status) {
  run(true, cmd, name, ndir, speedRed, rho, g, l, dirs, change, status);
}

void LTRTAB(LtCommand& cmd, std::string_view name, int ndir, int speedRed, float rho, float g, float l,
            std::span<const float> dirs, bool change, int& status) {
  run(false, cmd, name, ndir, speedRed, rho, g, l, dirs, change, status);
}

void CRLTRS(const RsWorkerArgs& args, int& status) {
  status = 0;
  const bool create = args.action.substr(0, 3) == "Cre";
  RsDirectoryKeeper keeper;
  const float charl = directoryEntry("CHAR LENGTH", keeper.saved());
  const float rho = realSetting("WATER DENSITY");
  const float grav = realSetting("GRAVITY");
  const float toltz = realSetting("TOLERANCE TZ");
  std::array<int, 1> speed{};
  int count = 0, st = 0;
  RAGEIA("SPEED_REDUCT", 1, 1, count, speed, st);
  // With no stored setting the speed reduction is off.
  const int speedRed = count >= 1 ? speed[0] : 0;

  FixedText<32> alternative;
  int xs = 0;
  XSGALT("LTRTyp", alternative.span(), xs);
  // The alternative picks the form of the computation and also which fields of the dialog hold the
  // names and directions; any other answer is refused.
  bool fit = true;
  if (xs == kXsOk && ftEqual(alternative.view(), "Response Variable")) {
    fit = true;
  } else if (xs == kXsOk && ftEqual(alternative.view(), "No Weibull-fit")) {
    fit = false;
  } else {
    status = kRefused;
    return;
  }
  const std::string_view namesIdent = fit ? "ResNam" : "ResNamNW";
  const std::string_view dirsIdent = fit ? "WavDi1" : "WavDi1NW";

  RsWork& work = rswork();
  int ndir = 0;
  XSGRVC(dirsIdent, work.realList, kRsMaxRecords, ndir, xs);
  if (xs != kXsOk || ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  // Copied out of the shared work area, because the span handed to each computation must stay
  // unchanged for the whole command.
  const std::vector<float> dirs(work.realList.begin(), work.realList.begin() + ndir);
  // Declared outside the loop so that spectra and speed curves read for one variable serve the
  // following ones.
  LtCommand cmd;
  std::vector<char> wstnam(static_cast<std::size_t>(std::max(ndir, 1)) * 8, ' ');
  std::vector<float> wstpr3(static_cast<std::size_t>(std::max(ndir, 1)), 0.0f);
  ESTENV(cmd.env, kEnvLongTerm, ndir, dirs, toltz, grav, charl, RkTexts{FText(wstnam.data(), wstnam.size()), 8},
         wstpr3, st);
  if (st != 0) {
    status = kRefused;
    return;
  }
  int nres = 0, length = 0;
  XSGNVL(namesIdent, nres, length, xs);
  if (xs != kXsOk || nres < 1) {
    MSGPUT("No response variable is selected.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  std::vector<std::string> chosen;
  if (!stChosenForCreateOrChange(namesIdent, "LTC.NAM", "Long term response", create, chosen)) {
    status = kRefused;
    // The environment has been built by now, so its spectra have to be dropped on this way out as
    // well.
    cmd.env.dropSpectra();
    return;
  }
  for (const std::string& chosenName : chosen) {
    const FixedText<8> name(chosenName);
    MSGPUT("Creating long term response for variable $$$$$$$$ ");
    MSGPTS(name.trimmed());
    MSGUSE(0);
    int ls = 0;
    if (fit)
      LTRFIT(cmd, name.view(), ndir, speedRed, rho, grav, charl, dirs, !create, ls);
    else
      LTRTAB(cmd, name.view(), ndir, speedRed, rho, grav, charl, dirs, !create, ls);
    if (ls != 0) {
      status = kRefused;
      // Leaves the loop instead of returning, so that the spectra are still dropped below.
      // Variables stored before the failure remain.
      break;
    }
  }
  // The unit-Hs spectra go with the command, also when it failed.
  cmd.env.dropSpectra();
}

void registerLongTermWorkers() { rsRegisterWorker("CRLTRS", &CRLTRS); }

}  // namespace liskavor
