// Transfer functions of the current directory: first-order ones (control
// rows TRC, one TRD data record per wave direction and Froude number) and
// second-order ones (2TC with 2TD records per direction pair and Froude
// number).
//
// Every routine works in the current directory and neither changes nor
// restores it. Directions are given and returned in degrees and stored in
// radians. A record is found by the first element of the control row whose
// direction lies within "TOLER DIR DEG" and whose Froude number lies within
// "TOLER FROUDE" of the values asked, so the record stored first wins.
//
// Statuses: 0 done; -1 no such row or record (after a message of severity
// 2); -2 RSTRDI: no frequency within "TOLERANCE FR" (no message), RS2TCD:
// the direction pairs are no square grid; 1 RS2TCD: more directions than
// the capacity.
#pragma once

#include <span>
#include <string_view>

#include "app/rsaccess.h"
#include "database/rkfld.h"
#include "platform/ftext.h"

namespace liskavor {

// Control data of a TRC row: "PUT" writes type (16), the three description
// lines (72), complex flag and water depth, creating the row when absent;
// any other operation reads them.
void RSTRCA(std::string_view operation, std::string_view name, FText type, RkTexts text, int& complexFlag,
            float& depth, int& status);
// The same for a 2TC row.
void RS2TCG(std::string_view operation, std::string_view name, FText type, RkTexts text, int& complexFlag,
            float& depth, int& status);

// The TRD record of one direction and Froude number: at most 201
// frequencies (and as many as the arrays hold) with real and imaginary
// parts.
void RSTRDG(std::string_view name, float direction, float froude, int& nfrq, std::span<float> frq,
            std::span<float> rea, std::span<float> ima, int& status);
// Stores the TRD record of one direction and Froude number, adding it when
// absent; the values replace what the record held.
void RSTRDP(std::string_view name, float direction, float froude, int nfrq, std::span<const float> frq,
            std::span<const float> rea, std::span<const float> ima, int& status);
// The value at one frequency.
void RSTRDI(std::string_view name, float direction, float froude, float frequency, float& rea, float& ima,
            int& status);
// The distinct directions (degrees) and Froude numbers held, in order of
// first appearance.
void RSTRDF(std::string_view name, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns, int& status);

// The 2TD record of one direction pair and Froude number (at most 2500
// pairs).
void RS2TDG(std::string_view name, float direction1, float direction2, float froude, int& npairs,
            std::span<float> fr1, std::span<float> fr2, std::span<float> rea, std::span<float> ima, int& status);
// Stores the 2TD record of one direction pair and Froude number, adding it
// when absent: the NPAIRS frequency pairs sorted by the second frequency,
// pairs whose second frequency lies within "TOLERANCE FR" of their group's
// first sorted by the first frequency. The row must exist (RS2TCG "PUT").
void PUT2TD(std::string_view name, float direction1, float direction2, float froude, int npairs,
            std::span<const float> fr1, std::span<const float> fr2, std::span<const float> rea,
            std::span<const float> ima, int& status);
// The direction set (ascending, degrees) of a second-order transfer
// function at one Froude number.
void RS2TCD(std::string_view name, float froude, int capacity, int& ndir, std::span<float> dirs, int& status);

// Number of rows of the table of KEYFIELD ("TRC.NAM") whose type begins
// with the filter (all rows for a blank filter).
void RSNTYP(std::string_view keyField, std::string_view typeFilter, int& count);

// The stores of one transfer: while a batch is alive, RSTRDP and PUT2TD
// read the tolerances once instead of at every store (a tolerance scope).
// The control rows' lists are held in memory between calls whether or not
// a batch is alive (rsRowLists). A batch belongs around one transfer loop
// of one command.
class RsStoreBatch {
 private:
  RsToleranceScope tolerances_;
};

// Forgets the kept identifiers and held lists (tests, a new model).
void rstrcReset();

}  // namespace liskavor
