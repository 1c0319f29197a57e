// PRINT RESPONSE-VARIABLE: listings of first- and second-order transfer
// functions.
#include <array>
#include <cmath>
#include <string>

#include "app/presentation/prworkers.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/strsea.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/commands/prframe.h"
#include "environment/modisp.h"

namespace liskavor {

namespace {

// Lists transfer functions, PRIRV1 those of one frequency and PRIRV2 those of frequency pairs.
// Both work by mode: 1 defines the table, 2 prints one variable and 3 removes the table, with the
// index kept in prcom().resvar between calls. As they share that index, one listing has to be
// finished before the other is started. Axis and orientation are read from the settings at each
// call, so they must stay unchanged from mode 1 on, or the values would no longer fit the columns.
// The data pass through the shared work areas rswork() and rs2wrk(), which each print overwrites.
constexpr int kLandscape = 1;
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kSmallestNormal = 1.17549435e-38f;  // 2^-126
// Compared with the squared amplitude, so an amplitude below about 3.2e-8 counts as zero.
constexpr double kZeroSquare = 1e-15;
constexpr int kTextLength = 72;

// Abscissa kinds of ABSCISSA AXIS.
constexpr int kOmega = 1;
constexpr int kPeriod = 2;
// The value 3 has no constant: abscissaColumns and PRIRV1 put the wave length first for any value
// not named here.
constexpr int kEncounter = 4;
constexpr int kHertz = 5;

constexpr PrColumn kFrequencyColumn = {"Frequency", 'F', 8, 3, "Angular frequency, in radians"};
constexpr PrColumn kPeriodColumn = {"Period", 'F', 8, 3, "Wave period, in seconds"};
constexpr PrColumn kLengthColumn = {"WaveLen", 'F', 8, 3, "Wave length"};

// A setting of the current directory's element of a per-directory array.
int directoryInt(std::string_view key) {
  int directory = 1;
  RSGETD(directory);
  std::array<int, kRsMaxDirectories> values{};
  int count = 0;
  int st = 0;
  RAGEIA(key, kRsMaxDirectories, 1, count, values, st);
  // Directories count from 1, the array from 0. The result is 0 when the read fails or the array
  // has no entry for the directory, so a caller cannot tell that from a stored 0.
  return st == 0 && directory >= 1 && directory <= count ? values[static_cast<std::size_t>(directory - 1)] : 0;
}

// The encounter frequency of wave frequency W for Froude number FN and
// heading BETA (radians).
float encounter(float w, float fn, float beta) {
  // ENCFRQ replaces the frequencies in place, hence the array of one.
  std::array<float, 1> frq{w};
  ENCFRQ(1, fn, beta, frq);
  return frq[0];
}

// The three abscissa columns of ABSCISSA AXIS in the order they are
// printed.
std::array<PrColumn, 3> abscissaColumns(int axis) {
  // A copy, so that the description can follow the axis while the column name stays "Frequency".
  PrColumn first = kFrequencyColumn;
  if (axis == kEncounter) first.description = "Angular frequency of encounter, in radians";
  if (axis == kHertz) first.description = "Frequency, in Hertz";
  // The three orders are rotations of frequency, period, length. PRIRV1 arranges its values in the
  // same way for each row, so a change here needs the same change there.
  if (axis == kOmega || axis == kEncounter || axis == kHertz) return {first, kPeriodColumn, kLengthColumn};
  if (axis == kPeriod) return {kPeriodColumn, kLengthColumn, kFrequencyColumn};
  return {kLengthColumn, kFrequencyColumn, kPeriodColumn};
}

bool isAngle(std::string_view name) {
  const std::string_view n = ftTrimmed(name);
  return n == "ROLL" || n == "PITCH" || n == "YAW";
}

// ---- Second order --------------------------------------------------------------

struct PairColumns {
  PrColumn first;
  PrColumn second;
};
constexpr PairColumns kFreqPair = {{"Freq 1", 'F', 8, 3, "Angular frequency along first direction, in radians"},
                                   {"Freq 2", 'F', 8, 3, "Angular frequency along second direction, in radians"}};
constexpr PairColumns kPeriodPair = {{"Period 1", 'F', 8, 3, "Wave period along first direction, in seconds"},
                                     {"Period 2", 'F', 8, 3, "Wave period along second direction, in seconds"}};
constexpr PairColumns kLengthPair = {{"WavLen 1", 'F', 8, 3, "Wave length along first direction"},
                                     {"WavLen 2", 'F', 8, 3, "Wave length along second direction"}};

// The pair kinds (0 frequency, 1 period, 2 wave length) in print order.
std::array<int, 3> pairOrder(int axis) {
  // The result indexes the pairs of values in PRIRV2 as well as the headings, which keeps the two
  // in step. Any axis but 1 and 2 leads with the wave lengths.
  if (axis == kOmega) return {0, 1, 2};
  if (axis == kPeriod) return {1, 0, 2};
  return {2, 0, 1};
}

// Returns a reference to one of the constants above, so it stays valid after the call.
const PairColumns& pairColumns(int kind) {
  return kind == 0 ? kFreqPair : kind == 1 ? kPeriodPair : kLengthPair;
}

}  // namespace

// DIRECTION is in degrees. In mode 2 a variable that cannot be read prints nothing and leaves
// STATUS as the caller set it.
void PRIRV1(int mode, std::string_view name, float direction, float froude, int& status) {
  const int axis = prInt("ABSCISSA AXIS", kOmega);
  const bool landscape = prInt("PRINT ORIENT", 2) == kLandscape;
  PrTable t("RESVAR", prcom().resvar);
  if (mode == 1) {
    const std::array<PrColumn, 3> abscissae = abscissaColumns(axis);
    std::array<PrColumn, 11> columns = {{
        {"Name", 'A', 8, 0, "Name of the response variable"},
        {"WaveDir", 'F', 7, 2, "Global wave direction, in degrees"},
        {"Froude", 'F', 7, 3, "Froude number"},
        abscissae[0],
        {"RealVal", 'E', 10, 3, "Real value of the response variable"},
        {"ImagVal", 'E', 10, 3, "Imaginary value of the response variable"},
        {"Amplitude", 'E', 10, 3, "Absolute amplitude of the response variable"},
        {"Phase", 'F', 8, 3, "Phase angle in degrees"},
        abscissae[1],
        abscissae[2],
        {"Description", 'A', 35, 0, "Descriptive text of the variable (first 35 characters)"},
    }};
    const std::array<std::string_view, 1> titles = {"Response Variable"};
    // Portrait ends after the phase; columns 9 to 11 exist in landscape only, and mode 2 fills
    // them under the same condition.
    if (!t.define(titles, std::span<const PrColumn>(columns).first(landscape ? 11 : 8), PrTable::kNomenclature)) {
      status = kPrStopped;
      return;
    }
    prcom().resvar = t.index();
    status = t.blank(2) && t.bodyLine() && t.spacing() ? kPrDone : kPrStopped;
    return;
  }
  if (mode == 3) {
    t.remove();
    status = kPrDone;
    return;
  }
  if (mode != 2) {
    status = kPrStopped;
    return;
  }

  PrTable::clearPageHeadings();
  FixedText<16> type;
  std::array<char, 3 * kTextLength> text{};
  text.fill(' ');
  int complexFlag = 0;
  float depth = 0.0f;
  int st = 0;
  RSTRCA("GET", name, type.span(), RkTexts{FText(text), kTextLength}, complexFlag, depth, st);
  if (st != 0) return;
  RsWork& w = rswork();
  int n = 0;
  RSTRDG(name, direction, froude, n, w.frequencies, w.realParts, w.imaginaryParts, st);
  if (st != 0) return;
  // Keeps the loops below within the work arrays, and turns a negative count into no rows.
  n = std::clamp(n, 0, kRsMaxFrequencies);

  // Name, direction and Froude number are put once, ahead of the loop, not again for each
  // frequency.
  t.put(1, prPad(name, 8));
  t.put(2, direction);
  t.put(3, froude);
  // Angles are turned into degrees in the work area itself, so 0.1 becomes about 5.73 there. Both
  // parts of a complex value get the same factor, so amplitude and phase still agree with them.
  if (prInt("ORDINATE UNITS", 1) == 2 && isAngle(name)) {
    for (int i = 0; i < n; ++i) {
      w.realParts[static_cast<std::size_t>(i)] *= kRadToDeg;
      if (complexFlag == 1) w.imaginaryParts[static_cast<std::size_t>(i)] *= kRadToDeg;
    }
  }
  const bool general = type.trimmed() == "GENERAL-RESPONSE";
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    float omega = w.frequencies[k];
    // Period and length must be taken from the wave frequency before omega is replaced by the
    // encounter frequency or by Hertz.
    const float period = MOABSV(2, omega, depth);
    const float length = MOABSV(3, omega, depth);
    if (axis == kEncounter) omega = encounter(omega, froude, direction * kDegToRad);
    // Divides by two pi: 3.1416 rad/s is 0.5 Hz.
    if (axis == kHertz) omega = omega * 0.5f / static_cast<float>(M_PI);
    std::array<float, 3> x = {omega, period, length};
    if (axis == kPeriod) x = {period, length, omega};
    if (axis != kOmega && axis != kPeriod && axis != kEncounter && axis != kHertz) x = {length, omega, period};
    t.put(4, x[0]);
    if (complexFlag == 1) {
      const float re = w.realParts[k];
      const float im = w.imaginaryParts[k];
      // The squares are taken in double precision, since those of very small or very large floats
      // would underflow or overflow.
      const float amplitude = static_cast<float>(std::sqrt(static_cast<double>(re) * re + static_cast<double>(im) * im));
      t.put(5, re);
      t.put(6, im);
      t.put(7, amplitude);
      // The angle runs from -180 to 180 degrees: a real part of 0 with an imaginary part of 2
      // gives 90. Without a usable amplitude the angle has no meaning and prints as 0.
      t.put(8, amplitude > kSmallestNormal ? std::atan2(im, re) * kRadToDeg : 0.0f);
    } else {
      // A response that is not complex has its value, sign included, in the amplitude column; the
      // real, imaginary and phase cells are not filled.
      t.put(7, w.realParts[k]);
    }
    if (landscape) {
      if (!general) {
        t.put(9, x[1]);
        t.put(10, x[2]);
      }
      if (i == 0) t.put(11, std::string_view(text.data(), kTextLength));
    }
    if (!t.row()) {
      status = kPrStopped;
      return;
    }
  }
  status = t.blank() ? kPrDone : kPrStopped;
}

// The columns have no room for name, directions and Froude number, so mode 2 writes them as text
// lines above the rows of each variable.
void PRIRV2(int mode, std::string_view name, float direction1, float direction2, float froude, int& status) {
  const int axis = prInt("ABSCISSA AXIS", kOmega);
  const bool landscape = prInt("PRINT ORIENT", 2) == kLandscape;
  const std::array<int, 3> order = pairOrder(axis);
  PrTable t("RESVAR", prcom().resvar);
  if (mode == 1) {
    std::array<PrColumn, 11> columns = {{
        pairColumns(order[0]).first,
        pairColumns(order[0]).second,
        {"Sum/Diff", 'F', 8, 3, "Sum or Difference frequency, in radians"},
        {"RealVal", 'E', 10, 3, "Real value of the response variable"},
        {"ImagVal", 'E', 10, 3, "Imaginary value of the response variable"},
        {"Amplitude", 'E', 10, 3, "Absolute amplitude of the response variable"},
        {"Phase", 'F', 8, 3, "Phase angle in degrees"},
        pairColumns(order[1]).first,
        pairColumns(order[1]).second,
        pairColumns(order[2]).first,
        pairColumns(order[2]).second,
    }};
    const std::array<std::string_view, 1> titles = {"Response Variable"};
    // Portrait keeps the leading pair and the values; the other two pairs need landscape.
    if (!t.define(titles, std::span<const PrColumn>(columns).first(landscape ? 11 : 7), PrTable::kNomenclature)) {
      status = kPrStopped;
      return;
    }
    prcom().resvar = t.index();
    status = t.blank() ? kPrDone : kPrStopped;
    return;
  }
  if (mode == 3) {
    t.remove();
    status = kPrDone;
    return;
  }
  if (mode != 2) {
    status = kPrStopped;
    return;
  }

  FixedText<16> type;
  std::array<char, 3 * kTextLength> text{};
  text.fill(' ');
  int complexFlag = 0;
  float depth = 0.0f;
  int st = 0;
  RS2TCG("GET", name, type.span(), RkTexts{FText(text), kTextLength}, complexFlag, depth, st);
  if (st != 0) return;
  // Set in advance so that each early return below reports a stop; only reaching the end changes
  // it to done.
  status = kPrStopped;
  if (!t.blank(2) || !t.need(9, 0)) return;
  const std::string label = "Response variable: ";
  if (!t.text(label + std::string(ftTrimmed(name)))) return;
  const std::string_view description = ftTrimmed(std::string_view(text.data(), kTextLength));
  if (!description.empty() && !t.text(label + std::string(description))) return;
  const std::string directions = prPad(prReal(direction1, "(F6.1)", 6) + prReal(direction2, "(F6.1)", 6), 16);
  if (!t.text("Directions       : " + directions)) return;
  // The Froude number is printed only when the current directory has a positive FORWARD SPEED
  // setting; a setting that cannot be read counts as 0.
  if (directoryInt("FORWARD SPEED") > 0 && !t.text("Froude number  : " + prReal(froude, "(F7.3)", 7))) return;
  if (!t.blank() || !t.spacing()) return;

  Rs2Work& w = rs2wrk();
  int n = 0;
  RS2TDG(name, direction1, direction2, froude, n, w.frequency1, w.frequency2, w.realParts, w.imaginaryParts, st);
  // A failed read of the values leaves the heading lines without rows and still ends as done.
  if (st != 0) n = 0;
  n = std::clamp(n, 0, kRs2MaxPairs);
  // The name alone decides: with "SUM" anywhere in it, frequencies 0.8 and 0.5 print as 1.3,
  // otherwise as 0.3.
  const bool sum = std::string_view(name).find("SUM") != std::string_view::npos;
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const float w1 = w.frequency1[k];
    const float w2 = w.frequency2[k];
    const float re = w.realParts[k];
    const float im = w.imaginaryParts[k];
    const double a2 = static_cast<double>(re) * re + static_cast<double>(im) * im;
    const bool zero = a2 < kZeroSquare;
    // The three pairs: frequencies, periods, wave lengths.
    const std::array<std::array<float, 2>, 3> pairs = {{{w1, w2},
                                                          {MOABSV(2, w1, depth), MOABSV(2, w2, depth)},
                                                          {MOABSV(3, w1, depth), MOABSV(3, w2, depth)}}};
    t.put(1, pairs[static_cast<std::size_t>(order[0])][0]);
    t.put(2, pairs[static_cast<std::size_t>(order[0])][1]);
    t.put(3, sum ? w1 + w2 : w1 - w2);
    t.put(4, re);
    t.put(5, im);
    t.put(6, zero ? 0.0f : static_cast<float>(std::sqrt(a2)));
    t.put(7, zero ? 0.0f : std::atan2(im, re) * kRadToDeg);
    if (landscape) {
      for (int p = 1; p <= 2; ++p) {
        const auto& pair = pairs[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])];
        // The remaining pairs go to columns 8 and 9 for p = 1 and to 10 and 11 for p = 2, the
        // order in which mode 1 defined them.
        t.put(6 + 2 * p, pair[0]);
        t.put(7 + 2 * p, pair[1]);
      }
    }
    if (!t.row()) return;
  }
  if (!t.blank(2)) return;
  status = kPrDone;
}

}  // namespace liskavor
