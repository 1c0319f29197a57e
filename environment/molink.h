// The wave numerics' two links to services that are wired elsewhere: the
// text lines they issue (warnings, refusals, the fault lines of the peak
// distribution) and the GRAVITY setting.
//
// Every line of the library's numerics leaves through moEmitLines, and g is
// read only through moGravity, so that connecting the message module, the
// record-file units and the settings dictionary touches this file alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace liskavor {

// Unit number that stands for the message module instead of a file unit.
inline constexpr int kMoMessageModule = 0;

// Severity of a warning in the message module.
inline constexpr int kMoSevWarning = 2;

// One group of lines: a message of the message module (unit
// kMoMessageModule; issued with `severity`) or formatted records written one
// per line on a file unit (severity unused).
struct MoLines {
  int unit = kMoMessageModule;
  int severity = kMoSevWarning;
  std::vector<std::string> lines;
};

// Issues a message through the message module or writes the records on
// the file unit.
void moEmitLines(const MoLines& lines);

// An integer as the I`width` edit descriptor writes it, a value as
// F`width`.`decimals` does (the record facility's rioEditInt and
// rioEditFixed; asterisks when it does not fit).
std::string moIntegerField(long long value, int width);
std::string moFixedField(double value, int width, int decimals);

// The standard value of the setting GRAVITY (m/s^2).
inline constexpr float kMoStandardGravity = 9.81f;

// The acceleration of gravity from the real setting GRAVITY (m/s^2), read
// at every call because the setting may change during a session. With no
// model file open it is the standard value.
float moGravity();

// Tests catch the lines here instead of standard error (empty: write them).
struct MoLinkState {
  std::function<void(const MoLines&)> capture;
};
MoLinkState& molink();
void molinkReset();

}  // namespace liskavor
