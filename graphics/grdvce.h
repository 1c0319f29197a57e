// The graphics package's device lists: the display devices and the
// hardcopy devices whose drivers are present, and the default device of
// each list. The database's SET DISPLAY and SET PLOT dialogs and the
// application's start-up and settings ask only this routine of the package.
//
// The lists are built on the first question from the compiled lists, each
// device offered only when the package's probe finds its driver present.
// Lists installed beforehand (tests) count as built.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kDevNameLength = 20;
// The display device "WINDOWS".
inline constexpr int kDevWindows = 72;

// Statuses of DEVLST.
inline constexpr int kDevListTooLong = -1;
inline constexpr int kDevDefaultUnknown = -2;
inline constexpr int kDevNumberUnknown = -3;
inline constexpr int kDevBadKeyword = -99;

// KEYWORD (compared with trailing blanks ignored):
//   "DISPLAY-LIST", "HARDCOPY-LIST": at most NUMBER (the capacity, held to
//     the spans) names and numbers; COUNT the number copied; status the
//     position of the default device among them (1 when it is not there),
//     or -1 when the list is longer than the capacity
//   "DISPLAY-DEFAULT", "HARDCOPY-DEFAULT": NUMBER above 0 becomes the
//     default (offered or not); NAMES[0] and NUMBER return the default with
//     status 0, or the name "UNKNOWN" with -2 when it is not offered
//   "DEVICE-NAME": NAMES[0] the name of device NUMBER; status 1 display,
//     2 hardcopy, -3 and "UNKNOWN" for neither
//   anything else: -99
void DEVLST(std::string_view keyword, std::span<FixedText<kDevNameLength>> names, std::span<int> numbers, int& number,
            int& count, int& status);

// The lists as offered, in order, and the two defaults (device numbers).
struct DevLstCom {
  std::vector<std::pair<std::string, int>> display;
  std::vector<std::pair<std::string, int>> hardcopy;
  int displayDefault = 0;
  int hardcopyDefault = 0;
  bool built = false;
};
DevLstCom& devlstcom();
void devlstReset();

}  // namespace liskavor
