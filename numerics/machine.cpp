// Machine constants and the PORT-style error package.
#include "numerics/machine.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "numerics/nmerrout.h"
#include "platform/ftext.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr std::size_t kSavedMessageLength = 72;

// The error package's state: the current error number, the recovery mode
// and the saved message with its number.
struct ErrorPackageState {
  int errorNumber = 0;
  int recoveryMode = kRecoveryModeRecoverable;
  std::string savedMessage = std::string(kSavedMessageLength, ' ');
  int savedNumber = 0;
};

ErrorPackageState gErrpkg;

// Machine constants of I1MACH: units, word sizes and ranges of this platform.
constexpr std::array<int, 16> kIntegerConstants = {
    5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -127, 127, 56, -127, 127};

ErrorPackageState& errpkg() { return gErrpkg; }

// The two records that E9RINT writes, " ERROR nnnn IN " and then, over the
// same line by carriage control "+", 14 blanks and the message, read as the
// one line a printer shows: the number, then the message from column 16.
std::string savedErrorLine() {
  const ErrorPackageState& s = errpkg();
  const std::string line = " ERROR " + rioEditInt(s.savedNumber, 4) + " IN " + s.savedMessage;
  return std::string(ftTrimmed(line));
}

void issue(std::vector<std::string> lines, int isev) {
  NmMessage message;
  message.lines = std::move(lines);
  message.isev = isev;
  nmerrout(message);
}

void saveMessage(std::string_view messg, int length, int nerr) {
  ErrorPackageState& s = errpkg();
  const std::size_t n = std::min<std::size_t>(
      {messg.size(), static_cast<std::size_t>(std::max(length, 0)), kSavedMessageLength});
  s.savedMessage.assign(messg.substr(0, n));
  s.savedMessage.resize(kSavedMessageLength, ' ');
  s.savedNumber = nerr;
}

void appendCurrentMessageHeader(std::vector<std::string>& lines, const char* first) {
  lines.emplace_back(first);
  lines.emplace_back("");
  lines.emplace_back(" THE CURRENT ERROR MESSAGE FOLLOWS");
  lines.emplace_back("");
  lines.emplace_back("");
  lines.emplace_back("");
}

}  // namespace

double D1MACH(int i) {
  // The decimal constants of the PORT table for IEEE double precision.
  switch (i) {
    case 1: return 2.225073859e-308;
    case 2: return 1.797693134e+308;
    case 3: return 1.110223024625157e-16;
    case 4: return 2.220446049250314e-16;
    case 5: return 0.3010299956639812;
    default: return 0.0;
  }
}

int I1MACH(int i) {
  if (i >= 1 && i <= 16) return kIntegerConstants[static_cast<std::size_t>(i - 1)];
  // The record began with the carriage-control "1" (new page); the text is
  // what follows it.
  issue({"ERROR    1 IN I1MACH - I OUT OF BOUNDS"}, kNmSevError);
  errpkg().errorNumber = 1;
  return 0;
}

int I8SAVE(int isw, int ivalue, bool set) {
  ErrorPackageState& s = errpkg();
  int* entry = isw == 2 ? &s.recoveryMode : &s.errorNumber;
  const int old = *entry;
  if (set) *entry = ivalue;
  return old;
}

void ERROFF() { I8SAVE(1, 0, true); }

void E9RINT(std::string_view messg, int nw, int nerr, bool save) {
  if (save) {
    saveMessage(messg, nw, nerr);
    return;
  }
  if (errpkg().errorNumber == 0) return;
  issue({savedErrorLine()}, kNmSevError);
}

void EPRINT() { E9RINT("", 1, 0, false); }

void ERSTOP() {
  // Nothing here ends the process: the error number stays set, and the
  // caller refuses the command in progress when it sees it.
}

int nmErrorNumber() { return errpkg().errorNumber; }

void errpkgReset() { errpkg() = ErrorPackageState{}; }

void SETERR(std::string_view messg, int nmessg, int nerr, int iopt) {
  ErrorPackageState& s = errpkg();
  if (nmessg < 1) {
    issue({"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."}, kNmSevError);
    s.errorNumber = 1;
    ERSTOP();
    return;
  }
  const int length = std::min<int>(nmessg, static_cast<int>(kSavedMessageLength));

  if (nerr == 0) {
    std::vector<std::string> lines;
    appendCurrentMessageHeader(lines, "ERROR    2 IN SETERR - CANNOT HAVE NERR=0");
    saveMessage(messg, length, nerr);
    s.errorNumber = 1;
    lines.push_back(savedErrorLine());
    issue(std::move(lines), kNmSevError);
    ERSTOP();
    return;
  }

  const int previous = I8SAVE(1, nerr, true);
  if (previous != 0) {
    std::vector<std::string> lines;
    lines.emplace_back("ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.");
    lines.emplace_back("");
    lines.emplace_back(" THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.");
    lines.push_back(savedErrorLine());
    saveMessage(messg, length, nerr);
    lines.push_back(savedErrorLine());
    issue(std::move(lines), kNmSevError);
    ERSTOP();
    return;
  }

  saveMessage(messg, length, nerr);
  if (iopt == kErrorOptionFatal) {
    issue({savedErrorLine()}, kNmSevError);
    ERSTOP();
    return;
  }
  if (iopt == kErrorOptionRecoverable) {
    if (s.recoveryMode == kRecoveryModeRecoverable) {
      // A recoverable error is a warning: the routine goes on with its
      // value, and the command in progress is not refused for it.
      issue({savedErrorLine()}, kNmSevWarning);
      s.errorNumber = 0;
      return;
    }
    issue({savedErrorLine()}, kNmSevError);
    ERSTOP();
    return;
  }
  std::vector<std::string> lines;
  appendCurrentMessageHeader(lines, "ERROR    4 IN SETERR - BAD VALUE FOR IOPT");
  lines.push_back(savedErrorLine());
  issue(std::move(lines), kNmSevError);
  ERSTOP();
}

}  // namespace liskavor
