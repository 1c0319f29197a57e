// The end of a session: EXIT closes the print file, the model database and
// the data handling system, in this order, and ends the process.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

// Exit codes of RSEXIT: the session ended as the user asked, or its start
// failed.
inline constexpr int kPcExitNormal = 0;
inline constexpr int kPcExitFailed = 1;

// Accept callback of File > Exit: ends the session with code 0, or 1 when
// line mode is stopping on a refused line; does not return.
void PCEXIT(FText action, int& status);
// Ends the program with the exit code; does not return.
[[noreturn]] void RSEXIT(int exitCode = kPcExitNormal);
// Closes the print file and ends every plot file (their last bytes are
// the close's, written before the model's close commits); the first step
// of every end of a session, RSEXIT's and the one a signal or a fatal
// error takes.
void rsCloseOutputFiles();

}  // namespace liskavor
