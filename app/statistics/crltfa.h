// CREATE and CHANGE LONG-TERM-FATIGUE: the fatigue damage of a stress
// response variable summed over every sea-state cell of every selected wave
// direction, with Rayleigh stress ranges in each cell, stored per cell, per
// direction and in total (FAC row with FAD records).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/rsworkers.h"
#include "app/statistics/estenv.h"
#include "app/statistics/spdred.h"
#include "database/rkfld.h"

namespace liskavor {

// What one fatigue command has already said, so that each warning comes
// once per command, not once per cell.
struct LtfNotes {
  SpdReports speed;
};

// The total damages of a fatigue row, one per Froude number visited, are
// followed by one value: whether the damages were taken at the speeds the
// speed-reduction curves give (kLtMadeWithSpeedReduction) or at the stored
// Froude numbers (kLtMadeAtStoredSpeed), so that a print says how they were
// made whatever the setting is by then. Rows of older models hold the
// damages alone and say nothing.
//
// How a row of NFN Froude numbers whose stored totals are TOTALS was made:
// true with speed reduction, false at the stored Froude numbers, nothing
// when the row does not say.
std::optional<bool> ltfMadeWithSpeedReduction(std::span<const float> totals, int nfn);

// The accept worker of both dialogs (the action tells a creation, "Cre+LTF",
// from a change). Status 0 done, 1 refused.
void CRLTFA(const RsWorkerArgs& args, int& status);

// The computation for one variable NAME over the environment ENV of NDIR
// directions DIRS (degrees) with their wave statistics names WSTNAM
// (elements of 8), over the S-N curve CURVE, with speed reduction when
// SPEEDREDUCT is 1. Everything is computed first; only then is a fatigue
// row of that name replaced by the new one, so a failure leaves the old
// rows as they were. A curve whose tail options have no damage formula
// fails before anything is computed. Status 0 done, otherwise failed
// (message issued).
void LTFCAL(const EnvWrk& env, std::string_view text, std::string_view name, std::string_view curve, int ndir,
            std::span<const float> dirs, RkTexts wstnam, int speedReduct, LtfNotes& notes, int& status);

// The damage per unit time of one cell: significant response per unit Hs
// R, the cell's HS, the response's zero-upcrossing period TZ (no cycles
// below TOLTZ) and the curve's parameters and tail options. FLAG as FATDMG.
float ltfCellDamageRate(float r, float hs, float tz, float toltz, std::span<const float> par,
                        std::string_view option1, std::string_view option2, int& flag);

void registerLongTermFatigueWorkers();

}  // namespace liskavor
