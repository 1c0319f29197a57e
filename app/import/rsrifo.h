// Opening a hydrodynamic results file for FILE READ. Whatever its encoding,
// afterwards exactly one interface file (MD-file 1) is the current input
// and output file of the interface-file toolkit, and the transfer reads
// only through it: a direct-access file is used in place, a sequential one
// (formatted or unformatted) is copied record by record into a scratch
// direct-access file first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

inline constexpr int kRsRifFile = 1;  // the interface file's MD-file number

// Opens PREFIX + NAME + "." + FORMAT(1:3) ("UIN", "UIF" or "UIU") as the
// current interface file. FILE returns 1. Status 0 done, -1 failed after
// a message.
void RSRIFO(std::string_view prefix, std::string_view name, std::string_view format, int& file, int& status);

// Tells the user of a transfer of the data handling system that failed
// below the import since the last call (a scratch file on a full disk), by
// the file's name and the system's reason, and for a write the scratch
// folder: the layers that met it only say that they could not go on. A
// failed write ends input that nobody watches as a write failure, not as
// an input error. False, and nothing said, when none failed.
bool rsReportTransferFailure();
// The lines of that report, taken as rsReportTransferFailure takes them
// (none when no transfer failed), for a report of the caller's own.
std::vector<std::string> rsTransferFailureLines(bool& write);

}  // namespace liskavor
