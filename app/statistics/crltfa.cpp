/*
 * Sums fatigue damage over sea states: the response per unit wave height gives a Rayleigh stress
 * scale, an S-N curve turns that into a damage rate, and cell and direction probabilities weight
 * the rates into one total per Froude number. CRLTFA takes the selections from the dialog, has the
 * environment built once and runs LTFCAL for each chosen variable. LTFCAL keeps its results in
 * memory and checks that they are finite before it deletes the old rows, writes the new row and
 * its records, and adds the totals last. Selected directions and Froude numbers arrive in the
 * shared work area of rswork() and are copied out of it.
 */
#include "app/statistics/crltfa.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/pcdelf.h"
#include "app/rsdirkeep.h"
#include "app/rsltc.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/crltrs.h"
#include "app/statistics/fatdmg.h"
#include "app/statistics/ltsupport.h"
#include "app/statistics/stfinite.h"
#include "app/statistics/strsea.h"
#include "app/statistics/sttiny.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kFailed = -1;
constexpr int kTextLength = 72;
constexpr int kCurveLength = 16;
constexpr int kCurveParameters = 10;
// 1/sqrt(2): the Rayleigh scale of the stress ranges from the significant
// response, q = R Hs / sqrt(2).
constexpr float kRayleighFactor = 0.70710677f;

float setting(std::string_view key) {
  float v = 0.0f;
  RAGERC(key, v);
  return v;
}

// The S-N curve of the common directory.
struct Curve {
  std::array<float, kCurveParameters> par{};
  std::array<char, 2 * kTextLength> options{};
  std::string_view option(int i) const {
    return std::string_view(options.data() + static_cast<std::size_t>(i) * kTextLength, kTextLength);
  }
};

// Returns the status of MOSNCG, 0 when the curve was read. The options are blanked beforehand, so
// they are never raw zero characters.
int readCurve(std::string_view name, Curve& c) {
  RsDirectoryKeeper keeper;
  keeper.enter(kCommonDirectory);
  c.options.fill(' ');
  FixedText<16> type;
  FixedText<kTextLength> text;
  std::array<float, 3> thickness{};
  int npar = kCurveParameters, status = 0;
  MOSNCG(name, type.span(), text.span(), RkTexts{FText(c.options), kTextLength}, c.par, npar, thickness, status);
  return status;
}

// The results of one direction at one Froude number.
struct DirectionResult {
  float direction = 0.0f;
  std::string statistics;
  float probability = 0.0f;
  float damage = 0.0f;
  // One element per cell, in cell order; the four vectors grow together and are stored as parallel
  // lists.
  std::vector<float> hs, tz, occurrence, partial;
};
struct FroudeResult {
  float froude = 0.0f;
  float total = 0.0f;
  std::vector<DirectionResult> directions;
};

// The stored directions of the transfer function and the spreading tables
// of one main direction.
struct Spreading {
  int n = 0;
  std::vector<float> dirs;
  FixedText<16> type;
  std::vector<int> index, flag;
  std::vector<float> w;
};

}  // namespace

// The size decides: 2 Froude numbers need 3 values, and a row with just 2 says nothing. The test
// for a negative NFN comes first because -1 would become size 0 after the addition, match an empty
// span and let back() read past it.
std::optional<bool> ltfMadeWithSpeedReduction(std::span<const float> totals, int nfn) {
  if (nfn < 0 || totals.size() != static_cast<std::size_t>(nfn) + 1) return std::nullopt;
  return totals.back() == kLtMadeWithSpeedReduction;
}

// With R 20 and Hs 3 the scale q is 20 * 0.7071 * 3 = 42.4, and a Tz of 8 gives 0.125 cycles per
// unit time. The tolerance test also keeps a zero period out of the division, provided TOLTZ is
// positive. The 2 passed on is the Weibull shape that makes the distribution a Rayleigh one.
float ltfCellDamageRate(float r, float hs, float tz, float toltz, std::span<const float> par,
                        std::string_view option1, std::string_view option2, int& flag) {
  const float q = r * kRayleighFactor * hs;
  const float n = tz < toltz ? 0.0f : 1.0f / tz;
  float damage = 0.0f;
  FATDMG(q, 2.0f, n, par, option1, option2, damage, flag);
  return damage;
}

void LTFCAL(const EnvWrk& env, std::string_view text, std::string_view name, std::string_view curve, int ndir,
            std::span<const float> dirs, RkTexts wstnam, int speedReduct, LtfNotes& notes, int& status) {
  status = 0;
  const float toltz = setting("TOLERANCE TZ");
  Curve sn;
  if (const int st = readCurve(curve, sn); st != 0) {
    status = st;
    return;
  }
  // A curve without a damage formula for its tails refuses the command
  // before anything is computed: a damage of 0 stored in its place would
  // later print as no damage at all.
  if (!fatTailsHandled(sn.option(0), sn.option(1))) {
    fatTailsRefusal(curve, sn.option(0), sn.option(1));
    status = kFailed;
    return;
  }
  RsWork& work = rswork();
  Spreading spr;
  int nfn = 0, st = 0;
  spr.dirs.resize(kRsMaxDirections);
  RSTRDF(name, spr.n, spr.dirs, nfn, work.froudeNumbers, st);
  if (st != 0) {
    status = st;
    return;
  }
  // A copy, cut to the count read; a count below 0 is taken as none.
  std::vector<float> froudes(work.froudeNumbers.begin(), work.froudeNumbers.begin() + std::max(nfn, 0));
  // The lookup of the reduced speed wants the stored Froude numbers in
  // ascending order.
  std::vector<float> ascending = froudes;
  std::sort(ascending.begin(), ascending.end());
  SpdCurves curves;
  // Each cell finds its own speed from the curves, so one visit replaces the loop over stored
  // Froude numbers. The cut must come after the sorted copy is made, because the speed lookup
  // still needs all the stored numbers.
  if (speedReduct == 1) {
    if (froudes.size() > 1) froudes.resize(1);
    if (spdLoadCurves(curves) != 0) {
      status = kFailed;
      return;
    }
  }

  if (st = stNotDrift(name, "Cannot include drift forces in a fatigue analysis"); st != 0) {
    status = st;
    return;
  }

  spr.index.resize(static_cast<std::size_t>(2 * std::max(spr.n, 1)));
  spr.flag.resize(static_cast<std::size_t>(std::max(spr.n, 1)));
  spr.w.resize(static_cast<std::size_t>(std::max(spr.n, 1)));
  // Stops at the first direction that draws the caution, so it is not repeated for the others.
  for (int d = 1; d <= ndir; ++d)
    if (stFoldCaution(name, spr.n, spr.dirs, env.dir(d).sprnam.view())) break;
  std::vector<FroudeResult> results;
  StTinyNote tiny;
  for (float fn : froudes) {
    MSGPUT("Response variable $$$$$$$$ is analysed");
    MSGPTS(name);
    MSGUSE(0);
    FroudeResult fr;
    fr.froude = fn;
    for (int d = 1; d <= ndir; ++d) {
      const EnvDirection& e = env.dir(d);
      // Directions count from 1 in the environment but from 0 in DIRS and in the packed names.
      const float direction = dirs[static_cast<std::size_t>(d - 1)];
      DirectionResult dr;
      dr.direction = direction;
      dr.statistics = std::string(ftTrimmed(std::string_view(wstnam.chars.data() + (d - 1) * wstnam.length, 8)));
      dr.probability = e.dirprb;
      const std::string_view sprName = e.sprnam.view();
      // The spreading tables are filled here for short-crested seas alone. With "NONE" they keep
      // what an earlier direction left, so the calls below must go by the spreading name.
      if (!ftEqual(sprName, "NONE")) {
        SPRWGT(direction, spr.n, spr.dirs, sprName, spr.type.span(), spr.index, spr.flag, spr.w, st);
        if (st != 0) {
          status = kFailed;
          return;
        }
      }
      // Without speed reduction the response per unit Hs belongs to the
      // pair; it is computed for all pairs of the direction at once and
      // scaled by each cell's Hs.
      std::vector<float> pairR(static_cast<std::size_t>(e.npair), 0.0f), pairT(static_cast<std::size_t>(e.npair), 0.0f);
      std::vector<char> pairLost(pairR.size(), 0);
      if (speedReduct != 1 && e.ncell > 0) {
        stSeaStatesByName(name, direction, fn, spr.n, spr.dirs, std::span(e.shpnam).first(pairR.size()), sprName,
                          spr.type.view(), spr.w, spr.index, spr.flag, pairR, pairT, pairLost, st);
        if (st != 0) {
          status = st;
          return;
        }
        tiny.notePairs(direction, e, pairLost);
      }
      for (int c = 0; c < e.ncell; ++c) {
        // Cells name their pair counting from 1: pair 3 is element 2. Several cells may share a
        // pair and then differ in Hs.
        const int k = e.celpai[static_cast<std::size_t>(c)] - 1;
        const float hs = e.cellhs[static_cast<std::size_t>(c)];
        const std::string_view spc = e.shpnam[static_cast<std::size_t>(k)].view();
        float r = 0.0f, tz = 0.0f;
        if (speedReduct == 1) {
          bool lost = false;
          // The response depends on Hs here, since Hs sets the speed, so it is computed cell by
          // cell. What comes back is still per unit Hs; ltfCellDamageRate multiplies by Hs in both
          // branches.
          strredLoaded(curves, direction, hs, ascending, static_cast<int>(ascending.size()), name, spr.n, spr.dirs,
                       spc, sprName, spr.type.view(), spr.w, spr.index, spr.flag, 0, tz, r, lost, notes.speed, st);
          if (st != 0) {
            status = st;
            return;
          }
          if (lost) tiny.noteCell(direction, e, c);
        } else {
          r = pairR[static_cast<std::size_t>(k)];
          tz = pairT[static_cast<std::size_t>(k)];
        }
        int flag = kFatDone;
        const float rate = ltfCellDamageRate(r, hs, tz, toltz, sn.par, sn.option(0), sn.option(1), flag);
        // The tail options were accepted before the loop, but FATDMG can still report that it gave
        // no damage. Nothing has been stored yet, so returning here leaves the old rows in place.
        if (flag != kFatDone) {
          fatTailsRefusal(curve, sn.option(0), sn.option(1));
          status = kFailed;
          return;
        }
        // The cell's share is its rate times its probability: 2e-9 at 0.05 adds 1e-10 to the
        // direction's damage.
        const float partial = rate * e.cellpr[static_cast<std::size_t>(c)];
        dr.hs.push_back(hs);
        // The period kept for the record is that of the sea state, not the response period tz used
        // for counting cycles.
        dr.tz.push_back(e.pairTz[static_cast<std::size_t>(k)]);
        dr.occurrence.push_back(e.cellpr[static_cast<std::size_t>(c)]);
        dr.partial.push_back(partial);
        dr.damage += partial;
      }
      // The direction's own damage stays unweighted in its record; the probability enters in the
      // total. Damages 4e-9 and 8e-9 at probabilities 0.25 and 0.75 give 1e-9 + 6e-9 = 7e-9.
      fr.total += dr.probability * dr.damage;
      fr.directions.push_back(std::move(dr));
    }
    results.push_back(std::move(fr));
  }

  // This needs the finished results, since a total is complete once its last direction is added.
  // It must stay ahead of the deletion below, so that an infinite or undefined damage costs no
  // stored row.
  for (const FroudeResult& fr : results) {
    for (const DirectionResult& dr : fr.directions) {
      const std::string what = "The fatigue damage of " + std::string(ftTrimmed(name)) + ", direction " +
                               stNumber(dr.direction) + ", Froude number " + stNumber(fr.froude) + ",";
      if (!stFinite(dr.partial, what) || !stFinite(std::array<float, 2>{dr.damage, fr.total}, what)) {
        status = kStNotFinite;
        return;
      }
    }
  }
  // Everything is computed: the old rows of this name go now, never before.
  if (MOKEYX("FAC.NAM", " ", name)) {
    RSDELF(name, "FAT-CALC", st);
    if (st != 0) {
      status = st;
      return;
    }
  }
  FixedText<kTextLength> txt(text);
  FixedText<kCurveLength> snc(curve);
  // The row is created with no totals, its direction records follow, and the "TDM" call fills in
  // the totals once the records are written.
  int ndmg = 0;
  RSFACG("PUT", name, txt.span(), snc.span(), ndmg, {}, st);
  if (st != 0) {
    status = st;
    return;
  }
  std::vector<float> totals;
  for (const FroudeResult& fr : results) {
    for (const DirectionResult& dr : fr.directions) {
      RSFADP(name, dr.direction, fr.froude, dr.statistics, dr.probability, dr.damage,
             static_cast<int>(dr.hs.size()), dr.hs, dr.tz, dr.occurrence, dr.partial, st);
      if (st != 0) {
        status = st;
        return;
      }
    }
    totals.push_back(fr.total);
  }
  // The marker goes behind the totals, so two Froude numbers store three values and a run with
  // speed reduction two. ltfMadeWithSpeedReduction relies on this one extra element.
  totals.push_back(speedReduct == 1 ? kLtMadeWithSpeedReduction : kLtMadeAtStoredSpeed);
  ndmg = static_cast<int>(totals.size());
  RSFACG("TDM", name, txt.span(), snc.span(), ndmg, totals, st);
  if (st != 0) {
    status = st;
    return;
  }
  // Sea states too small for the statistics are reported after storing, so a failed run says
  // nothing of them.
  tiny.report(name);
}

void CRLTFA(const RsWorkerArgs& args, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const bool change = args.action.substr(0, 3) == "Cha";
  const StEnvSettings set = stEnvSettings();

  RsWork& work = rswork();
  int ndir = 0, xs = 0, st = 0;
  XSGRVC("WavDi1", work.realList, kRsMaxRecords, ndir, xs);
  // A missing entry counts as an empty selection, so the user gets the message below instead of a
  // refusal without one.
  if (xs == kXsNoEntry) ndir = 0, xs = kXsOk;
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  if (ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  // Copied because the shared list may be reused while the variables are computed; LTFCAL and
  // ESTENV work on this vector.
  const std::vector<float> dirs(work.realList.begin(), work.realList.begin() + ndir);
  EnvWrk env;
  std::vector<char> names(static_cast<std::size_t>(ndir) * 8, ' ');
  std::vector<float> pr3(static_cast<std::size_t>(ndir), 0.0f);
  ESTENV(env, kEnvFatigue, ndir, dirs, set.toltz, set.grav, set.charl, RkTexts{FText(names), 8}, pr3, st);
  if (st != kEnvDone) {
    status = kRefused;
    return;
  }

  int nres = 0, length = 0;
  XSGNVL("ResNam", nres, length, xs);
  if (xs != kXsOk) nres = 0;
  if (nres < 1) {
    MSGPUT("No response variable is selected.");
    MSGUSE(2);
    status = kRefused;
    return;
  }
  std::vector<std::string> chosen;
  if (!stChosenForCreateOrChange("ResNam", "FAC.NAM", "Long term fatigue", !change, chosen)) {
    status = kRefused;
    return;
  }
  // Lives outside the loop so that speed warnings already given for one variable are known to the
  // next.
  LtfNotes notes;
  for (const std::string& chosenName : chosen) {
    const FixedText<8> name(chosenName);
    FixedText<kCurveLength> curve;
    XSGTXT("SncD", curve.span(), xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    MSGPUT("Creating long term fatigue for variable $$$$$$$$ ");
    MSGPTS(name.view());
    MSGUSE(0);
    LTFCAL(env, " ", name.view(), curve.view(), ndir, dirs, RkTexts{FText(names), 8}, set.speedReduct, notes, st);
    // The first failure ends the command. Variables finished before it keep their new rows, as
    // nothing is undone.
    if (st != 0) {
      status = kRefused;
      return;
    }
  }
}

void registerLongTermFatigueWorkers() { rsRegisterWorker("CRLTFA", CRLTFA); }

}  // namespace liskavor
