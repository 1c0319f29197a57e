/*
 * Dispatches on the exact action text to one of three steps, each of which returns on its own; any
 * other text ends in the illegal-action report. The update step sets the dialog's starting
 * choices, the fill step loads the wave directions of directory 1 into the list, and the accept
 * step reads the choices back and starts the solver. After the first dialog call of a step, the
 * next ones run only while xs is kXsOk, so one failure skips the rest and becomes a refusal.
 */
#include "app/pcrunf.h"

#include <span>

#include "app/rsdirkeep.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "environment/motab.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kCommonDirectory = 1;
constexpr int kRefused = 1;
constexpr int kChoiceCapacity = 5000;

}  // namespace

void PCRUNF(FText actionText, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::string_view action = rsActionText(actionText);
  int xs = 0;
  if (action == "Run+Equ+Upd") {
    XSPUND("WavDir", xs);
    if (xs == kXsOk) XSPALT("AltFrq", "Specified Frequency", xs);
    if (xs == kXsOk) XSPUND("Freq", xs);
    if (xs != kXsOk) status = kRefused;
    return;
  }
  if (action == "Run+Equ+Dir+Fil") {
    keeper.enter(kCommonDirectory);
    RsWork& w = rswork();
    int count = 0, overflow = 0, stored = 0;
    MOFWDA(kRsMaxRecords, count, w.realList, overflow);
    XSPRVC("WavDir", std::span<const float>(w.realList.data(), static_cast<std::size_t>(count)), count, stored, xs);
    if (xs == kXsOk) xs = MOFWDS("WavDir", count);
    if (xs != kXsOk) status = kRefused;
    return;
  }
  if (action == "Run+Equ+Acc") {
    // The chosen directions and frequencies reach the solver through the
    // value buffer it reads them from; here they are only checked.
    RsWork& w = rswork();
    int ndir = 0;
    XSGRVC("WavDir", std::span<float>(w.realList.data(), kChoiceCapacity), kChoiceCapacity, ndir, xs);
    FixedText<30> choice;
    if (xs == kXsOk) XSGALT("AltFrq", choice.span(), xs);
    int nfrq = 0;
    // Frequencies are read only for this choice. With any other, nfrq stays 0 and the worker gets
    // 2 instead of 1.
    const bool specified = choice.trimmed() == "Specified Frequency";
    if (xs == kXsOk && specified)
      XSGRVC("Freq", std::span<float>(w.secondRealList.data(), kChoiceCapacity), kChoiceCapacity, nfrq, xs);
    if (xs != kXsOk) {
      status = kRefused;
      return;
    }
    // The solver reports its own failures; a failed run refuses the command.
    RsWorkerArgs args{action, specified ? 1 : 2, 0};
    rsCallWorker("EQSOLV", "Equation solver", args, status);
    return;
  }
  rsIllegalAction("PCRUNF", actionText, status);
}

}  // namespace liskavor
