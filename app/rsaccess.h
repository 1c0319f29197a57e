// Pieces shared by the typed table routines of the application: the
// tolerances, the degree/radian factors, reading a control row's parallel
// arrays into the work arrays and finding the element of one direction and
// speed, and the failure messages.
//
// Control rows hold one element per data record in three (or more)
// parallel dynamic arrays: direction (radians), Froude number and record
// address. Callers speak degrees.
#pragma once

#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "platform/ftext.h"

namespace liskavor {

// Statuses of the typed table routines.
inline constexpr int kRsDone = 0;
inline constexpr int kRsMissing = -1;
inline constexpr int kRsNotMatched = -2;
inline constexpr int kRsBadDimension = -3;
inline constexpr int kRsTooMany = 1;

// Conversion factors, as 4-byte reals.
inline constexpr float kRsDegToRad = 0.017453292f;
inline constexpr float kRsRadToDeg = 57.29578f;

// The three matching tolerances of the settings, read afresh on each call.
struct RsTolerances {
  float direction = 0.0f;  // degrees
  float froude = 0.0f;
  float frequency = 0.0f;
};
RsTolerances rsTolerances();

// Whether X matches the stored V within TOL (absolute difference).
inline bool rsWithin(float x, float v, float tol) {
  float d = x - v;
  if (d < 0.0f) d = -d;
  return d <= tol;
}

// The keys of a sorted list that can match X within TOL: a range a little
// wider than the tolerance, so that the rounding of the difference never
// leaves a match outside it. rsWithin decides on the keys in the range.
inline std::pair<float, float> rsWindow(float x, float tol) {
  const double slack = 1e-6 * (std::fabs(double(x)) + std::fabs(double(tol))) + 1e-30;
  return {static_cast<float>(double(x) - double(tol) - slack), static_cast<float>(double(x) + double(tol) + slack)};
}

// The parallel arrays of a control row read into the work arrays, one
// element per pair and at most 10000 each: the directions (converted to
// degrees) into the control-row directions, the Froude numbers into the
// forward speeds and the record addresses. FDIR2 (JNONE when absent) is a
// second direction array, read into the second control-row directions.
struct RsControlArrays {
  int directions = 0;
  int directions2 = 0;
  bool second = false;  // the row has a second direction array
  int froude = 0;
  int addresses = 0;
};
RsControlArrays rsReadControlArrays(int idtab, int iarec, int fdir, int fdir2, int ffws, int fadr);

// The first element k (1-based) whose direction and Froude number match
// within the tolerances, searching only elements whose directions were
// read; 0 when none. DIR2 is used when the row has a second direction.
int rsFindElement(const RsControlArrays& arrays, float direction, float froude, const RsTolerances& tol,
                  float direction2 = 0.0f);

// Parallel lists of a control row held elsewhere than in the work arrays:
// directions (degrees), second directions when SECOND, Froude numbers.
struct RsElementLists {
  std::span<const float> directions;
  std::span<const float> directions2;
  bool second = false;
  std::span<const float> froude;
};
// The same search over such lists.
int rsFindElement(const RsElementLists& lists, float direction, float froude, const RsTolerances& tol,
                  float direction2 = 0.0f);

// Distinct directions (degrees) and Froude numbers of the arrays read, in
// order of first appearance, held to the caller's arrays.
void rsDistinct(const RsControlArrays& arrays, const RsTolerances& tol, int& ndir, std::span<float> dirs, int& nfn,
                std::span<float> fns);

// The row of NAME (padded or cut to 8 characters) in the table IDTAB with
// key field FKEY; JNOADR when there is none or when the identifiers are
// not KNOWN (the directory has no such table).
int rsFindRow(bool known, int idtab, int fkey, std::string_view name);

// The distinct directions (degrees) and Froude numbers of the control row
// NAME (arrays FDIR and FFWS), for the listing routines; a missing row
// gives MISSING (with the name in its field), counts 0 and status -1.
void rsDistinctOfRow(bool known, int idtab, int fnam, int fdir, int ffws, std::string_view name,
                     std::string_view missing, int& ndir, std::span<float> dirs, int& nfn, std::span<float> fns,
                     int& status);

// Creates a record of IDTAB with empty dynamic arrays and writes its 8
// character key. Returns the record, or -1.
int rsCreateKeyed(int idtab, int fkey, std::string_view name);

// The name, padded or cut to 8 characters, as the key fields hold it.
FixedText<8> rsName8(std::string_view name);

// A text field that was never written reads as NULs; callers see blanks.
inline void rsNulsToBlanks(FText text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
}

// Messages of severity 2 (or SEVERITY): LINE1 with the name in its
// $-field, then LINE2 when given.
void rsNamedMessage(std::string_view line1, std::string_view name, std::string_view line2, int severity = 2);
// "<what> $$$$$$$$, for wave direction $$$$G$$$" / "and Froude number
// $$$$G$$$ does not exist." / TAIL.
void rsRecordMessage(std::string_view what, std::string_view name, float direction, float froude,
                     std::string_view tail);

// Dynamic-array moves that report a refusal of the database as false.
bool rsGetReals(int idtab, int iarec, int idfld, int capacity, int& n, std::span<float> values);
bool rsGetInts(int idtab, int iarec, int idfld, int capacity, int& n, std::span<int> values);
// Writes N values from position 1: JPUT into an empty field, else the
// replace operation, so no old value remains behind a shorter set.
bool rsReplaceReals(int idtab, int iarec, int idfld, int n, std::span<const float> values);
bool rsAppendReal(int idtab, int iarec, int idfld, float value);
bool rsAppendInt(int idtab, int iarec, int idfld, int value);
bool rsAppendText(int idtab, int iarec, int idfld, std::string_view text, int length);

}  // namespace liskavor
