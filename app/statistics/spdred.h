// Speed reduction: CREATE SPEED-REDUCTION stores a curve of the Froude
// number a vessel keeps at each significant wave height (CRSPDC); the
// long-term computations then take the short-term response of a sea-state
// cell at the reduced Froude number of the cell's Hs and wave direction,
// interpolated linearly between the two stored Froude numbers of the
// transfer function that enclose it (SPDRED finds them, STRRED gives the
// interpolated response).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/rsworkers.h"

namespace liskavor {

// SPDRED flags. A direction without a curve and a reduced Froude number
// above every stored one are not failures: the first keeps the response at
// the lowest stored Froude number, the second takes the highest stored one.
inline constexpr int kSpdFound = 0;
inline constexpr int kSpdBeyondCurve = -1;
inline constexpr int kSpdNoCurve = 1;
inline constexpr int kSpdAboveStored = 2;

// The accept worker of CREATE SPEED-REDUCTION: NAME (8), DESCRIPTION (72)
// and the dialog matrix "Hs Froude" (columns "UHs" and "UFro", at most 10
// rows). Status 0 stored, 1 refused (nothing stored).
void CRSPDC(std::string_view name, std::string_view description, int& status);

// One curve with the directions (degrees) assigned to it.
struct SpdCurve {
  std::string name;
  std::vector<float> dirs, hs, fro;
};
// Every curve of directory 1 in list order, with TOLER DIR DEG. A caller
// that looks up many cells loads them once per command.
struct SpdCurves {
  float tolerance = 0.0f;
  std::vector<SpdCurve> curves;
};
// Reads the curves (the current directory is set back). Status 0, or -1
// after the access routine's message when a curve cannot be read.
int spdLoadCurves(SpdCurves& curves);

// The lookup on loaded curves: see SPDRED.
void spdLookup(const SpdCurves& curves, float direction, float hs, std::span<const float> s, int m, float& fa,
               float& fb, float& w, int& flag);

// DIRECTION (degrees) and HS of a cell; S: the transfer function's M stored
// Froude numbers, ascending. FA, FB: the stored Froude numbers between which
// the response is interpolated with weight W (0 gives FA, 1 gives FB).
// FLAG kSpdFound; kSpdBeyondCurve when HS lies above the direction's curve
// (FA = FB = s(1), W = 0); kSpdNoCurve when no curve serves the direction
// (FA = FB = s(1), W = 0); kSpdAboveStored when the reduced Froude number
// lies above s(M) (FA = FB = s(M), W = 0).
void SPDRED(float direction, float hs, std::span<const float> s, int m, float& fa, float& fb, float& w, int& flag);

// What one command has already reported of its speed-reduction lookups, so
// that each direction without a curve and each transfer function and
// direction whose reduced speed lies above its stored ones is reported once
// per command, not once per cell. Owned by the command; nothing survives it.
class SpdReports {
 public:
  // True the first time KEY is seen.
  bool first(const std::string& key);

 private:
  std::vector<std::string> seen_;
};

// The short-term response of one cell at the reduced speed: DIRECTION
// (degrees), HS, the M stored Froude numbers S, the transfer function
// TFNAME, then STRSEA's arguments from the number of stored directions to
// the drift option in their order. TZ: the zero-upcrossing period, VALUE:
// the significant response, both 0 for a cell beyond its curve. STATUS is
// left as it was unless a short-term computation fails (a transfer function
// without data for the direction at FA or FB): then it is that failure's
// status (its message issued), and the cell must not contribute.
void STRRED(float direction, float hs, std::span<const float> s, int m, std::string_view tfName, int n,
            std::span<const float> dirs, std::string_view spcName, std::string_view sprName,
            std::string_view sprType, std::span<const float> w, std::span<const int> index,
            std::span<const int> flag, int drift, float& tz, float& value, SpdReports& reports, int& status);

// The same on loaded curves (one load per command instead of one per
// cell), and LOST: whether a response the cell takes was too small for the
// statistics (stSeaStateByName) at a speed that has weight in the cell.
void strredLoaded(const SpdCurves& curves, float direction, float hs, std::span<const float> s, int m,
                  std::string_view tfName, int n, std::span<const float> dirs, std::string_view spcName,
                  std::string_view sprName, std::string_view sprType, std::span<const float> w,
                  std::span<const int> index, std::span<const int> flag, int drift, float& tz, float& value,
                  bool& lost, SpdReports& reports, int& status);

void registerSpeedReductionWorkers();

}  // namespace liskavor
