// The PRINT workers of the program's own objects.
//
// Listing workers take a mode first: 1 defines and starts the table, 2
// prints the rows of one object, 3 deletes the table; any other mode only
// sets the status to -1. Status 0 when the rows were printed, -1 after a
// stop by the user (or a refused table definition); a failed read leaves
// the status as the caller passed it unless a worker says otherwise.
// Single-call workers define, fill and delete their tables in one call.
// Texts are blank-padded; names are the first 8 characters of NAME.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace liskavor {

// Data sets ("Dat") or super elements ("Sup") of directory 1, with the
// current one and its description. Status 0, 1 when the table could not be
// defined.
void PRIDAT(std::string_view kind, int& status);
// The global overview ("All") or the names and descriptions of one kind of
// object ("LTR", "Mat", "RCS", "RSp", "RVa", "STR", "SPP", "WSP", "WSF",
// "WSt", "Wor"). Status 0; 1 when the table could not be defined or the
// kind is unknown.
void PRIOVV(std::string_view kind, int& status);
// The fixed limits of this version. Status 0, 1 when the table could not
// be defined.
void PRILIM(int& status);

// A global matrix of a body or of a coupled pair (IDENT: the body, or a
// qualifier whose third character is "."): the whole 6 x 6 matrix at
// FREQUENCY (PERFREQUENCY) or element ELEMENT (ij) over every stored
// frequency. Status 0 printed, 1 a missing matrix or a refused table
// definition, -1 stopped.
void PRIMTX(std::string_view ident, bool perFrequency, std::string_view kind, float frequency, int element,
            int& status);

// Statistics of stored response spectra (KIND 1) or response cross
// spectra (KIND 2), one row per NUMBER.
void PRIRSP(int mode, int kind, int number, int& status);

// Specific points, one row each.
void PRISPP(int mode, std::string_view name, int& status);
// The wave directions each speed-reduction curve is assigned to.
void PRISCC(int mode, std::string_view name, int& status);
// The points of speed-reduction curves.
void PRISRC(int mode, std::string_view name, int& status);

// First-order response variables at one wave direction (degrees) and
// Froude number.
void PRIRV1(int mode, std::string_view name, float direction, float froude, int& status);
// Second-order response variables at one pair of wave directions.
void PRIRV2(int mode, std::string_view name, float direction1, float direction2, float froude, int& status);

// Short-term statistics of response spectra: DISTRIBUTION 1 Rayleigh, 2
// Rice; OPTION 1 levels, 2 probabilities of exceedance, 3 sea-state
// durations, 4 probabilities (VALUES) with durations (SECOND).
void PRISTS(int mode, int distribution, int option, int number, int count, std::span<const float> values,
            std::span<const float> second, int& status);
// Short-term responses (pairs of zero-upcrossing period and response).
void PRISTR(int mode, int number, int& status);
// Short-term fatigue damage of response spectra over S-N curve SNCURVE
// for COUNT durations (seconds). Mode 2: -1 when a read or the damage
// fails, 1 after a stop. A curve whose tail options have no damage
// formula is refused at mode 1 already (-1), before the table begins.
void PRISTF(int mode, std::string_view snCurve, int number, int count, std::span<const float> durations,
            int& status);

// Second-order statistics of a motion or excitation force (VARIABLE, one
// of EXCITATIONFORCE-1..6 and MOTION-1..6, abbreviable) in the sea state
// of the wave spectrum, the spreading function ("NONE": long-crested) and
// the main direction (degrees) at the Froude number FROUDE: FREQCHOICE
// "Sum", "Difference" or "All", ORDERCHOICE "First Order Included" or not,
// and the extremes for COUNT probabilities of exceedance. Status 0 printed
// or stopped, -1 not completed (after its message).
void PRI2ST(std::string_view freqChoice, std::string_view orderChoice, std::string_view variable,
            std::string_view spcName, std::string_view sprName, float mainDir, int count,
            std::span<const float> probabilities, float froude, int& status);
// Long-term fatigue over Rayleigh sea states of the fatigue object NAME:
// per Froude number the damage of each direction and in total for COUNT
// durations (seconds), and with FORMAT "Full" the damage of every cell.
// Status 0 printed (also after a stop), -1 when a read failed.
void PRILFR(std::string_view format, std::string_view name, int count, std::span<const float> durations,
            int& status);
// Long-term fatigue from the fitted Weibull distribution of the long-term
// response NAME over S-N curve SNCURVE, for COUNT durations. Status as
// PRILFR; -1 also, before any table, for a curve whose tail options have
// no damage formula and for a response made without the Weibull fit (it
// has no Weibull distribution to take a damage from).
void PRILFW(std::string_view name, std::string_view snCurve, int count, std::span<const float> durations,
            int& status);
// A workability analysis: its scatter diagrams, then the workability of
// each variable and of all together, in blocks of directions (6 in
// Portrait, 9 in Landscape, at most 34 in WideAndLong). Status 0 printed,
// -1 stopped or a read failed.
void PRIWOR(std::string_view name, int& status);
// The accept workers of PRINT LONG-TERM-FATIGUE and PRINT WORKABILITY.
void registerFatigueAndWorkabilityPrints();

// The per-listing state of the listing workers: the index of the table
// that mode 1 defined, kept for the mode-2 and mode-3 calls.
struct PrCom {
  int rsfun = 0;
  int strfun = 0;
  int sthfat = 0;
  int resvar = 0;
  int points = 0;
  int spccor = 0;
  int spcurv = 0;
  // The matrix (kind and body) that the frequency list of the open matrix
  // dialog found missing and said so: the dialog's accept does not say it a
  // second time for the same lookup.
  std::string missingMatrix;
};
PrCom& prcom();
void prcomReset();

}  // namespace liskavor
