// Access to the library's tables by name: whether a row exists, the names
// of a table, the control data and data arrays of functions and
// directional spectra, wave directions, scatter-diagram classes, S-N
// curves, and the numbered names of computed results.
//
// Every routine works on the current directory: the common directory for
// FWD, SNC, WST, DWC and DWF, the common or a body directory for FUN.
// Routines that fill a caller's array check its capacity first and refuse
// (kMoTooSmall, after a message) what does not fit.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/rkfld.h"
#include "environment/moids.h"
#include "platform/ftext.h"

namespace liskavor {

// Statuses.
inline constexpr int kMoOk = 0;
inline constexpr int kMoNotFound = -1;
inline constexpr int kMoTooSmall = -2;    // the caller's array cannot hold the data
inline constexpr int kMoNoDirection = -3; // no stored direction within the tolerance
inline constexpr int kMoDwcMissing = 1;   // MODWCG get of a spectrum not in DWC

// Capacities of the data the routines read.
inline constexpr int kMoFunctionValues = 201;
inline constexpr int kMoScatterCells = 625;
inline constexpr int kMoDirections = 360;

// Result-name codes of MORNAM.
inline constexpr int kMoNameOwn = 0;
inline constexpr int kMoNameCoSpectrum = 4;   // "INRC"
inline constexpr int kMoNameSpectrum = 5;     // "INRS"
inline constexpr int kMoNameShortTerm = 6;    // "ISTR"

// Does a row exist: any row (blank prefix and name), the named row (blank
// prefix), any row whose type begins with the prefix (blank name), or the
// named row with a type that begins with the prefix.
bool MOKEYX(std::string_view keyField, std::string_view typePrefix, std::string_view name);

// Names of the rows whose type begins with the prefix (all rows for a blank
// prefix), in key order; wave spectra ("FUN.NAM", "WAV-SPC") in numeric
// order of a trailing number. At most mtxt names (and no more than `names`
// holds); more matching rows: a message and ntxt = mtxt.
void MOFLNA(std::string_view keyField, std::string_view typePrefix, int mtxt, int& ntxt, RkTexts names);

// Every row of a key field's table in key order, read once each: its key
// (as LENGTH characters) and the first 16 characters of its type. None for
// a key field the current directory does not have. For lists made of
// several type groups: one walk instead of one per group.
struct MoKeyRow {
  std::string name;
  FixedText<16> type;
};
std::vector<MoKeyRow> moKeyRows(std::string_view keyField, int length);

// Control data of a FUN (MOFNCD) or DWC (MODWCG) row: "PUT" creates the row
// when it is new and writes, anything else reads. txt: three texts; scl:
// two integers; npar in: the parameters to move (more than par holds is
// refused, kMoTooSmall), out: the number moved.
void MOFNCD(std::string_view operation, std::string_view name, FText typ, RkTexts txt, std::span<int> scl,
            int& npar, std::span<float> par, int& status);
void MODWCG(std::string_view operation, std::string_view name, FText typ, RkTexts txt, std::span<int> scl,
            int& npar, std::span<float> par, int& status);

// Data arrays of a FUN row: at most 201 values are read; the arrays must
// hold 201.
void MOFUNG(std::string_view name, int& n, std::span<float> frq, std::span<float> amp, int& status);
// Stores n abscissa and ordinate values of an existing FUN row, replacing
// what it held; n beyond either array is refused (kMoTooSmall).
void MOFUNP(std::string_view name, int n, std::span<const float> frq, std::span<const float> amp, int& status);

// Wave directions of FWD in degrees rounded to two decimals, in key order
// (moAngleHundredths of each row's angle).
void MOFWDA(int capacity, int& count, std::span<float> angles, int& overflow);

// Puts beside a list of FWD's first COUNT directions (MOFWDA) under IDENT
// the texts they may also be typed as (zbSecondTextsIdent): the other
// hundredth of each direction on a half hundredth (moAngleOtherHundredths,
// "16.87" beside 16.88), nothing for the others; none at all, rather than
// those of an earlier fill, when no direction has one. The value-buffer
// status.
int MOFWDS(std::string_view ident, int count);

// One wave direction, one hundredth of a degree. A direction row (FWD,
// DWD) holds the direction's angle in radians and is keyed by its
// hundredths plus 36000; the lists offer it at its hundredth; a number
// typed into such a list names the alternative it equals at two decimals,
// halves away from zero. These three must name the same hundredth, or a
// direction listed cannot be found by its key and a heading typed as the
// file gives it names no alternative. So the key is taken from the angle
// the row stores, by the same rounding as the list: halves away from zero
// on both sides of 0, and a value within the rounding of 4-byte reals of a
// half hundredth (kMoHalfBand of its size) is on it.
inline constexpr double kMoHalfBand = 0x1p-21;
inline constexpr int kMoKeyOffset = 36000;
// What moDirectionKey gives for a direction without a key (NaN, infinite,
// or past the integers): below every key of a direction.
inline constexpr int kMoNoDirectionKey = -2147483647 - 1;
// The angle in radians that a direction row of DEGREES stores.
float moDirectionAngle(float degrees);
// The whole hundredths of a degree of ANGLE (radians), as the lists show
// them (NaN and infinities pass through).
double moAngleHundredths(float angle);
// For an ANGLE on a half hundredth of a degree (as moAngleHundredths
// takes it), the whole hundredths on its other side, nearer 0: 1687 for
// 16.875, listed as 16.88; -1687 for -16.875. Both lie within the
// direction tolerance of the angle, and earlier versions listed many such
// angles at this one, so a list offers it too. NaN for any other angle.
double moAngleOtherHundredths(float angle);
// The key of the direction row of DEGREES.
int moDirectionKey(float degrees);
// The row of DEGREES in a direction table (IDTAB, its key field and angle
// field), JNOADR when it has none. Versions before this rule keyed a
// direction by (direction + 360) x 100 in 4-byte reals, halves up: a
// negative one on a half hundredth a hundredth nearer 0, and one within
// the rounding of those reals of a half hundredth at either side. A row of
// a model they made is found at the key next to the direction's when its
// angle lists at the direction's hundredth. An angle field below 0 looks
// at the key alone.
int moDirectionRow(int idtab, int keyField, int angleField, float degrees);

// The distinct Hs and Tz values of a scatter diagram (within the
// tolerances), ascending. The arrays must hold 625 values.
void MOWSTG(std::string_view name, float tolHs, float tolTz, int& nHs, std::span<float> hs, int& nTz,
            std::span<float> tz, int& status);

// Writes (MODWCR) or reads (MODWCS) the data of one direction (degrees) of
// a directional spectrum; directions within "TOLER DIR DEG" are one.
void MODWCR(std::string_view name, int n, float direction, std::span<const float> frq, std::span<const float> dns,
            int& status);
void MODWCS(std::string_view name, float direction, int& n, std::span<float> frq, std::span<float> dns,
            int& status);

// An S-N curve: type, text, the two option texts, npar > 0: the parameters
// (npar out: the number a curve has), and the thickness correction (3).
void MOSNCG(std::string_view name, FText typ, FText txt, RkTexts opt, std::span<float> par, int& npar,
            std::span<float> thi, int& status);

// Result names: a 4-character prefix and a number 1..9999 right-justified
// in characters 5 to 8.
void MORNAM(int code, int number, FText name, int& status);
void MORNUM(std::string_view name, int& number, int& status);

// Module state: the identifiers kept between calls.
struct MoTabCom {
  MoIdCache funCache;  // FUN: NAM TXT TYP SCL PAR FRQ AMP
  int funTab = -1;
  std::array<int, 7> fun{};
  MoIdCache dwcCache;  // DWC: NAM TYP TXT SCL PAR DIR WFD; DWF: FRQ DNS
  int dwcTab = -1;
  std::array<int, 7> dwc{};
  int dwfTab = -1;
  std::array<int, 2> dwf{};
  MoIdCache fwdCache;  // FWD: DIR ANG
  int fwdTab = -1;
  std::array<int, 2> fwd{};
  MoIdCache wstCache;  // WST: NAM HSI TZI PRB
  int wstTab = -1;
  std::array<int, 4> wst{};
  MoIdCache sncCache;  // SNC: NAM TXT TYP OPT PAR THI
  int sncTab = -1;
  std::array<int, 6> snc{};
  int lastDwf = -1;    // the DWF row MODWCS read last
};
MoTabCom& motabcom();
void motabReset();

}  // namespace liskavor
