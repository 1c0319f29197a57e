#include "app/statistics/crwork.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/rsdirkeep.h"
#include "app/rsltc.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/ltsupport.h"
#include "app/statistics/stfinite.h"
#include "app/statistics/strsea.h"
#include "app/statistics/sttiny.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kRefused = 1;
constexpr int kFailed = -1;
constexpr int kTextLength = 72;
constexpr int kNameLength = 8;
constexpr std::string_view kCombined = "WAA_COMB";

std::string_view entryName(RkTexts names, int i) {
  const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(names.length);
  return std::string_view(names.chars.data() + at, std::min<std::size_t>(kNameLength, names.length));
}

// A blank name would ask whether any variable exists at all.
bool variableExists(std::string_view var) { return !ftTrimmed(var).empty() && MOKEYX("TRC.NAM", " ", var); }

void refuse(int& status) {
  MSGUSE(2);
  status = kRefused;
}

}  // namespace

float wrkCount(const EnvDirection& e, std::span<const float> r, float level, std::span<char> workable) {
  float w = 0.0f;
  for (int c = 0; c < e.ncell; ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    const float response = e.cellhs[i] * r[static_cast<std::size_t>(e.celpai[i] - 1)];
    if (level >= response) {
      w += e.cellpr[i];
    } else {
      workable[i] = 0;
    }
  }
  return w;
}

void WRKCMP(const EnvWrk& env, std::string_view name, std::string_view description, int nvar, RkTexts names,
            std::span<const float> levels, int ndir, std::span<const float> dirs, RkTexts wstnam,
            std::span<const float> wstpr3, int& status) {
  status = 0;
  if (nvar < 1) return;
  // The first variable's stored directions serve the spreading of every
  // variable, and its first Froude number is used for all.
  std::vector<float> stored(kRsMaxDirections);
  std::array<float, kRsMaxFroude> froudes{};
  int nstored = 0, nfn = 0, st = 0;
  RSTRDF(entryName(names, 0), nstored, stored, nfn, froudes, st);
  if (st != 0 || nfn < 1) {
    status = kFailed;
    return;
  }
  const float froude = froudes[0];
  const std::size_t nsd = static_cast<std::size_t>(std::max(nstored, 1));
  FixedText<16> sprType;
  std::vector<int> index(2 * nsd), flag(nsd);
  std::vector<float> weights(nsd);

  std::vector<std::vector<char>> workable(static_cast<std::size_t>(ndir));
  for (int d = 1; d <= ndir; ++d)
    workable[static_cast<std::size_t>(d - 1)].assign(static_cast<std::size_t>(env.dir(d).ncell), 1);
  std::vector<std::vector<float>> values(static_cast<std::size_t>(nvar), std::vector<float>(ndir, 0.0f));
  std::vector<StTinyNote> tiny(static_cast<std::size_t>(nvar));

  for (int m = 0; m < nvar; ++m) {
    const std::string_view var = entryName(names, m);
    if (stNotDrift(var, "Cannot included drift forces in a workability analysis") != 0) {
      status = kFailed;
      return;
    }
    MSGPUT("Response variable $$$$$$$$ is analysed");
    MSGPTS(var);
    MSGUSE(0);
    for (int d = 1; d <= ndir; ++d)
      if (stFoldCaution(var, nstored, stored, env.dir(d).sprnam.view())) break;
    for (int d = 1; d <= ndir; ++d) {
      const EnvDirection& e = env.dir(d);
      const float direction = dirs[static_cast<std::size_t>(d - 1)];
      const std::string_view sprName = e.sprnam.view();
      if (!ftEqual(sprName, "NONE")) {
        SPRWGT(direction, nstored, stored, sprName, sprType.span(), index, flag, weights, st);
        if (st != 0) {
          status = kFailed;
          return;
        }
      }
      // The responses of every pair of the direction at once.
      std::vector<float> r(static_cast<std::size_t>(e.npair), 0.0f), tz(r.size(), 0.0f);
      std::vector<char> lost(r.size(), 0);
      stSeaStatesByName(var, direction, froude, nstored, stored, std::span(e.shpnam).first(r.size()), sprName,
                        sprType.view(), weights, index, flag, r, tz, lost, st);
      if (st != 0) {
        status = kFailed;
        return;
      }
      // A sea state lost counts as workable at every level.
      tiny[static_cast<std::size_t>(m)].notePairs(direction, e, lost);
      // A response that is not a number would count as above every level.
      for (std::size_t k = 0; k < r.size(); ++k) {
        if (!stFinite(r[k], "The response of " + std::string(ftTrimmed(var)) + " per unit Hs, direction " +
                                stNumber(direction) + ", wave spectrum " + std::string(e.shpnam[k].trimmed()) + ",")) {
          status = kFailed;
          return;
        }
      }
      values[static_cast<std::size_t>(m)][static_cast<std::size_t>(d - 1)] =
          wrkCount(e, r, levels[static_cast<std::size_t>(m)], workable[static_cast<std::size_t>(d - 1)]);
    }
  }

  // Everything is computed: store the analysis.
  FixedText<kTextLength> txt(description);
  std::vector<float> degrees(dirs.begin(), dirs.begin() + ndir);
  std::vector<float> pr3(wstpr3.begin(), wstpr3.begin() + ndir);
  int n = ndir;
  RSWACG("PUT", name, txt.span(), n, degrees, wstnam, pr3, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  for (int m = 0; m < nvar; ++m) {
    RSWADP(name, entryName(names, m), levels[static_cast<std::size_t>(m)], ndir, values[static_cast<std::size_t>(m)],
           st);
    if (st != 0) {
      status = kFailed;
      return;
    }
  }
  if (nvar > 1) {
    std::vector<float> all(static_cast<std::size_t>(ndir), 0.0f);
    for (int d = 1; d <= ndir; ++d) {
      const EnvDirection& e = env.dir(d);
      for (int c = 0; c < e.ncell; ++c)
        if (workable[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(c)] != 0)
          all[static_cast<std::size_t>(d - 1)] += e.cellpr[static_cast<std::size_t>(c)];
    }
    RSWADP(name, kCombined, levels[static_cast<std::size_t>(nvar - 1)], ndir, all, st);
    if (st != 0) {
      status = kFailed;
      return;
    }
  }
  for (int m = 0; m < nvar; ++m) tiny[static_cast<std::size_t>(m)].report(entryName(names, m));
}

void CRWORK(int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const StEnvSettings set = stEnvSettings();
  int st = 0;

  FixedText<kNameLength> name;
  FixedText<kTextLength> description;
  int xs = 0;
  XSGTXT("Name", name.span(), xs);
  if (xs == kXsOk) XSGTXT("Descr", description.span(), xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  RsWork& work = rswork();
  int nnames = 0, length = 0;
  XSGNVL("Resp", nnames, length, xs);
  if (xs != kXsOk) nnames = 0;
  nnames = std::min(nnames, kRsMaxNames);
  if (nnames < 1) {
    MSGPUT("No response variables specified");
    refuse(status);
    return;
  }
  std::vector<char> names(static_cast<std::size_t>(nnames) * kTextLength, ' ');
  for (int i = 0; i < nnames; ++i) {
    FText slot(names.data() + static_cast<std::size_t>(i) * kTextLength, kTextLength);
    XSGTV1("Resp", i + 1, slot, xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    LXTOPR(slot, "Upper");
    const std::string_view var = std::string_view(slot.data(), kNameLength);
    if (!variableExists(var)) {
      MSGPUT("Response variable $$$$$$$$ does not exist");
      MSGPTS(var);
      MSGPUT("Combination terminated");
      refuse(status);
      return;
    }
  }

  std::vector<float> levels(kRsMaxRecords, 0.0f);
  int nvar = 0, ndir = 0;
  XSGRVC("Allow", levels, kRsMaxRecords, nvar, xs);
  if (xs == kXsNoEntry) nvar = 0, xs = kXsOk;
  if (xs == kXsOk) XSGRVC("WavDir", work.realList, kRsMaxRecords, ndir, xs);
  if (xs == kXsNoEntry) ndir = 0, xs = kXsOk;
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  if (ndir < 1) {
    MSGPUT("No wave directions selected.");
    refuse(status);
    return;
  }
  const std::vector<float> dirs(work.realList.begin(), work.realList.begin() + ndir);

  // The count of levels decides how many entries are analysed; an entry
  // without a name (or no longer a variable) is skipped with its level.
  std::vector<char> kept;
  std::vector<float> keptLevels;
  for (int i = 0; i < nvar; ++i) {
    std::string_view var = "        ";
    if (i < nnames) var = std::string_view(names.data() + static_cast<std::size_t>(i) * kTextLength, kNameLength);
    if (i >= nnames || !variableExists(var)) {
      MSGPUT("Response variable $$$$$$$$ does not exist");
      MSGPTS(var);
      MSGPUT("This is skipped in the workability analysis");
      MSGUSE(2);
      continue;
    }
    kept.insert(kept.end(), names.begin() + static_cast<std::ptrdiff_t>(i) * kTextLength,
                names.begin() + static_cast<std::ptrdiff_t>(i + 1) * kTextLength);
    keptLevels.push_back(levels[static_cast<std::size_t>(i)]);
  }
  if (keptLevels.empty()) {
    MSGPUT("No response variable specified exists.");
    MSGPUT("Workability analysis is terminated.");
    refuse(status);
    return;
  }

  EnvWrk env;
  std::vector<char> wstnam(static_cast<std::size_t>(ndir) * kNameLength, ' ');
  std::vector<float> wstpr3(static_cast<std::size_t>(ndir), 0.0f);
  ESTENV(env, kEnvCellsOnly, ndir, dirs, set.toltz, set.grav, set.charl, RkTexts{FText(wstnam), kNameLength}, wstpr3, st);
  if (st != kEnvDone) {
    status = kRefused;
    return;
  }
  WRKCMP(env, name.view(), description.view(), static_cast<int>(keptLevels.size()), RkTexts{FText(kept), kTextLength},
         keptLevels, ndir, dirs, RkTexts{FText(wstnam), kNameLength}, wstpr3, st);
  if (st != 0) status = kRefused;
  // The unit-Hs spectra go with the environment.
}

void registerWorkabilityWorkers() {
  rsRegisterWorker("CRWORK", [](const RsWorkerArgs&, int& status) { CRWORK(status); });
}

}  // namespace liskavor
