// Long-term responses (LTC with LTD records), workability analyses (WAC
// with WAD records) and long-term fatigue (FAC with FAD records) of the
// current directory.
//
// As for transfer functions: a row is found by its 8-character name; a
// data record belongs to one wave direction and Froude number (to one
// response variable for workability) and is reached through the control
// row's address array; directions are exchanged in degrees and stored in
// radians; a failure is reported with a message of severity 2 and status
// -1, and a count out-argument is then 0. Counts passed with arrays are a
// capacity in and the number read out, never more than the capacity (nor
// than the array holds).
#pragma once

#include <span>
#include <string_view>

#include "database/rkfld.h"
#include "platform/ftext.h"

namespace liskavor {

// "PUT" writes type (16) and text (3 x 72), creating the row when absent;
// any other operation reads them.
void RSLTCG(std::string_view operation, std::string_view name, FText type, RkTexts text, int& status);
// Distinct directions (degrees) and Froude numbers, in order of first
// appearance.
void RSLTCD(std::string_view name, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status);
// The LTD record of one direction and Froude number: levels and values (at
// most 10) and the parameters (NPAR: capacity in, count out).
void RSLTDG(std::string_view name, float direction, float froude, int& nlev, std::span<float> levels,
            std::span<float> values, int& npar, std::span<float> par, int& status);
// The value at the first stored level within 0.0001 of LEVEL; -2 without a
// message when there is none.
void RSLTDQ(std::string_view name, float direction, float froude, float level, float& value, int& status);
// Stores the LTD record of one direction and Froude number, replacing what
// a matching record held.
void RSLTDP(std::string_view name, float direction, float froude, int nlev, std::span<const float> levels,
            std::span<const float> values, int npar, std::span<const float> par, int& status);

// "PUT" writes the text (72) and the per-direction arrays, creating the row
// when absent: NDIR directions (degrees; converted to radians in place for
// the write and back to degrees afterwards), scatter-diagram names and
// occurrences. Any other operation reads them (NDIR: capacity in, count
// out).
void RSWACG(std::string_view operation, std::string_view name, FText text, int& ndir, std::span<float> dirs,
            RkTexts scatter, std::span<float> occurrences, int& status);
// The response-variable names of an analysis (NRSP: capacity in, count out).
void RSWACR(std::string_view name, int& nrsp, RkTexts responses, int& status);
// The allowable level and the values of one response variable.
void RSWADG(std::string_view name, std::string_view response, float& level, int& nval, std::span<float> values,
            int& status);
// Stores the values of one response variable; a response already stored
// keeps its first allowable level.
void RSWADP(std::string_view name, std::string_view response, float level, int nval, std::span<const float> values,
            int& status);

// "GET" reads text (72), S-N curve name (16) and the total damage values
// (NDMG: capacity in, count out; after the damages, the value that says how
// they were made, see app/statistics/crltfa.h); "PUT" writes text and curve
// name; "TDM" writes the total damage values only. Any operation but "GET" creates a missing
// row.
void RSFACG(std::string_view operation, std::string_view name, FText text, FText curve, int& ndmg,
            std::span<float> damage, int& status);
// Distinct directions (degrees) and Froude numbers.
void RSFACD(std::string_view name, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status);
// One fatigue record: its scatter-diagram name, direction probability and
// damage, and its cells (NCELL: capacity in, count out).
void RSFADG(std::string_view name, float direction, float froude, FText scatter, float& probability, float& damage,
            int& ncell, std::span<float> hs, std::span<float> tz, std::span<float> occurrences,
            std::span<float> partial, int& status);
// Stores one fatigue record. A matching record gets the new cells; its
// scatter name, probability and damage stay as first stored.
void RSFADP(std::string_view name, float direction, float froude, std::string_view scatter, float probability,
            float damage, int ncell, std::span<const float> hs, std::span<const float> tz,
            std::span<const float> occurrences, std::span<const float> partial, int& status);

void rsltcReset();

}  // namespace liskavor
