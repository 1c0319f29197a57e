// Helpers shared by the WAMIT readers.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/wamit.h"

namespace liskavor {

// The direction tolerance, given in degrees, as an angle in radians.
float wamDirectionTolerance(float degrees);
// Second-order results: directions (rad) and frequencies (rad/s) that
// agree within this are the same.
inline constexpr float kWamSecondOrderMatch = 0.001f;

// Whether a value read from a file is a whole number (mode and point
// numbers).
inline bool wamIsInteger(double v) { return std::fabs(v) < 2.0e9 && v == std::floor(v); }
// WAMIT's limits: period 0 (infinite frequency) and -1 (zero frequency); a
// period not above the machine precision has no wave frequency either.
bool wamLimitPeriod(double period);
// The angular frequency of a period (s).
float wamFrequency(double period);
// Translational modes (1, 2, 3 of each body) take a quantity's first factor.
inline bool wamTranslational(int mode) {
  const int m = mode % 6;
  return m >= 1 && m <= 3;
}
// The body of a mode number (from 1).
inline int wamBody(int mode) { return (mode + 5) / 6; }

// A number of a line as a message shows it ("10", "-54.88").
std::string wamNumberText(double v);

// False, after the message naming the unit's last line, when PERIOD is
// below 0 and not -1: WAMIT writes -1 for the zero frequency and no other
// period below 0, so such a line is no limit line to pass over.
bool wamPeriodKnown(int unit, double period);

// Refuses the unit's last line for its mode MODE, below 1. The drift files
// (DRIFT) give their values in the body's moving frame under negative
// modes, so there only 0 is refused.
void wamModeMessage(int unit, int mode, bool drift);

// Refuses line LATER of the file open on UNIT: it gives WHAT ("period 10,
// heading 0, mode 3") other values than line EARLIER gave it, as a file
// that holds two runs does. Which of the two is meant cannot be told.
void wamRepeatMessage(int unit, int earlier, int later, std::string_view what);
// Names the line of UNIT last read as the one whose period (and heading)
// matched no pair of the run, after WAMMCH's lines.
void wamUnmatchedMessage(int unit, bool heading);

// The number of the first line of the unit, read again from its start
// with WIDTH values, at which SAME(values, count) holds; 0 when none does.
// For the message of a repeated line, whose first line a reader that keeps
// no line numbers looks for once, when it fails.
int wamFirstLineWhere(int unit, int width, const std::function<bool(std::span<const double>, int)>& same);

// Lines of a file skipped for a limit period; report() issues one
// information line naming their number and the file.
struct WamLimitCount {
  int lines = 0;
  void report(int unit) const;
};

// The next data line of the unit with at least NEED values, those at the
// positions INTEGERS (from 0) whole numbers; lines of a limit period are
// counted in SKIPPED and passed over. kWamLineOk, kWamLineEnd, or
// kWamLineBad after the line's message.
int wamNextLine(int unit, std::span<double> values, int need, std::initializer_list<int> integers,
                WamLimitCount& skipped);

// The pairs of the run at which each item of a file (a mode; in a file of
// frequencies alone, a term of two modes) has a line. WAMIT writes every
// item it computed at every period and heading of the run, so a file that
// holds an item must hold it at each of them: one that lacks some was cut
// short, or is not of the run. An item that has no line at all (a mode the
// run left out) is no gap.
class WamCoverage {
 public:
  // BYFREQUENCY: the file's lines are matched by frequency alone (WAMMCH
  // mode 2), and it must hold each frequency of the run.
  WamCoverage(int npair, std::span<const WamPair> pairs, float dirtol, float frqtol, bool byFrequency);
  // A line of ITEM (0 or more) at the pair WAMMCH gave it (from 1), or, with
  // PAIR 0, a line at no wave frequency that still shows the item held.
  void add(int item, int pair);
  // True when each item held is there at every pair (or frequency) of the
  // run; otherwise false after the message naming the file open on UNIT,
  // the first period and heading that the first item lacks, and that item
  // as ITEMTEXT words it ("mode 3").
  bool whole(int unit, std::string (*itemText)(int item)) const;

 private:
  std::span<const WamPair> pairs_;
  bool byFrequency_;
  std::vector<int> wanted_;  // the pairs (from 1) a whole file holds each item at
  std::vector<int> slotOf_;  // by pair: its place in wanted_, or -1
  std::map<int, std::vector<bool>> held_;  // by item: the places of wanted_ it is held at
};

// "mode M", an item of WamCoverage.
inline std::string wamModeText(int mode) { return "mode " + std::to_string(mode); }

// Issues a reader's failure lines followed by "The operation has been
// aborted.".
void wamFailure(std::span<const std::string_view> lines);

// Refuses a file that passes one of the conversion's limits.
void wamLimitMessage(std::string_view what, int limit, int unit);

// Writes a record to the current output file: the status of PRES73 (0,
// positive notices, or negative).
int wamPut(std::string_view name, std::span<const float> record);

// Makes the pointer table of NAME hold at least the extents given (first,
// second, third reference), so that the records that follow do not extend
// it one reference at a time. The status of PTAB73 (negative: failed).
int wamReserve(std::string_view name, int nref, int first, int second = 0, int third = 0);

// What the body transfer stores of FUNCTIONS transfer functions in the
// body's directory of the model, at the least (words): each function's
// control row with its key, and at each heading h where it has VALUES[h]
// values (at most the transfer's 201) a data record of the frequencies,
// real and imaginary parts, with the heading's entries in the control
// row's lists.
std::int64_t wamTransferWords(std::int64_t functions, std::span<const int> values);
// Adds WORDS, what a pressure file will store at the least, to what the
// files converted before it store; false, after the message naming the
// file open on UNIT, when together they cannot fit in a body's directory.
bool wamDirectoryRoom(std::int64_t words, int unit);

// The reader's failure: "Error detected when transferring", WHAT (the
// reader's quantity line) and "The operation has been aborted.".
void wamTransferFailed(std::string_view what);

}  // namespace liskavor
