// The session table ADM and the definitions of the settings tables.
//
// ADM holds one record per session of work on a model file: its index
// (from 1), the application and its version, the data structure version,
// the user, the start of the session and the title. DTE of a record is
// "*** NOT CLOSED ***" until an EXIT stores the end of the session.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// Statuses of RACADM.
inline constexpr int kRaNoSessionTable = -1;
inline constexpr int kRaSessionsExist = -2;
inline constexpr int kRaNoSessions = -3;
inline constexpr int kRaUnknownSessionOperation = -4;

// Text lengths of a session record.
inline constexpr int kRaAppNameLength = 16;
inline constexpr int kRaTitleLength = 72;
inline constexpr int kRaDateLength = 24;

// Defines ADM and its nine fields in the current directory (being defined).
void RADADM(int& status);
// Defines DIC, DRC, DDC, DCC, DIA, DRA, DDA and DCA with their fields.
// The catalogue's VAR table must exist (the array tables have dynamic
// fields).
void RADCTB(int& status);
// Session records in the current directory. OPERATION:
//   "INIT"    the first record, from the arguments (-2 when there is one)
//   "ENTER"   a new record for this session; the arguments return the
//             previous session's name, version, data structure version
//             and title. The new record names the application and version
//             given (the previous ones when they are blank) and keeps the
//             previous data structure version and title
//   "CHANGE"  a new record from the arguments
//   "LAST"    the arguments return the last record's values
//   "EXIT"    stores the end of the session into the last record
// In a directory opened for reading only nothing is written. Statuses: the
// constants above, or that of a failed record creation.
void RACADM(std::string_view operation, FText name, FText version, int& dbv, FText title, int& status);

// The access text of now: the date (11 characters), a blank and the time.
FixedText<kRaDateLength> raAccessText();

}  // namespace liskavor
