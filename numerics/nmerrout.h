// The one road by which the numerical library tells the user something.
//
// Every report of the error package and every message of the probability
// library is handed, fully described, to nmerrout: its lines (which may hold
// $-fields), the values for those fields in order, and the severity with
// which it is issued. nmerrout is the only place that knows where messages
// go: the message module.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace liskavor {

// One value put into the next $-field of a message.
struct NmMessageField {
  enum class Kind { Integer, Text, Double };
  Kind kind = Kind::Integer;
  long long integer = 0;
  std::string text;
  double value = 0.0;
};

struct NmMessage {
  std::vector<std::string> lines;        // as put, one text per line
  std::vector<NmMessageField> fields;    // filled into the $-fields in order
  int isev = 0;                          // severity argument of the issue
  bool systemError = false;              // a system error in routine `routine`
  std::string routine;                   // for a system error
};

// Severities with which the numerical library issues its messages.
inline constexpr int kNmSevInformation = 0;
inline constexpr int kNmSevWarning = 1;
inline constexpr int kNmSevError = 2;
inline constexpr int kNmSevCatalogue = 5;  // the probability library's own reports

void nmerrout(const NmMessage& message);

// The lines in the message module's layout (star field of five, fields
// filled), for tests that check texts of captured messages.
std::vector<std::string> nmComposeLines(const NmMessage& message);

// Tests catch messages here instead of standard error (empty: write them).
struct NmErrOutState {
  std::function<void(const NmMessage&)> capture;
};
NmErrOutState& nmerroutState();
void nmerroutReset();

}  // namespace liskavor
