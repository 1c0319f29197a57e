// CREATE SHORT-TERM-RESPONSE: the significant response of selected response
// variables in a numbered range of wave spectra, one row "ISTR   n" per
// variable, selected direction and Froude number; and the description line
// that the short-term responses and the response spectra give their rows.
#pragma once

#include <span>
#include <string_view>

#include "app/rsworkers.h"
#include "platform/ftext.h"

namespace liskavor {

// The accept worker of the dialog. Status 0 done, 1 refused.
void CRSTRS(const RsWorkerArgs& args, int& status);

// The rows of one transfer function: NDIR selected directions (degrees),
// NSPC wave-spectrum names in 72-character slots. Status 0, -1 when the
// transfer function has no control data, else the last failing status.
void STRROW(std::string_view tfName, int ndir, int nspc, std::span<const float> dirs, FText spcNames,
            std::string_view sprName, int& status);

// The description line (46 characters used) of a statistics row.
void RSDTXT(std::string_view name, std::string_view second, float direction, std::string_view first,
            std::string_view last, std::string_view sprName, float froude, FText description);

// The body's running number of a numbered result kind ("MAX_ST_RESP" ...)
// in the current directory's slot; and storing it back.
int stCounter(std::string_view key);
void stStoreCounter(std::string_view key, int value);

// The last running number of a numbered result: its name holds four digits.
inline constexpr int kStLastNumber = 9999;

// The rows that a statistics command makes of transfer function TFNAME at
// most: one per stored Froude number and selected direction (of NDIR in
// DIRS, degrees) that the function holds. A name without a row gives none,
// and so does a drift force unless COUNTDRIFT (short-term responses take
// them, response spectra refuse them).
long long stRowsOf(std::string_view tfName, int ndir, std::span<const float> dirs, bool countDrift);

// Whether ROWS more results counted by KEY ("MAX_ST_RESP" ...), numbered on
// from the body's counter, keep within the last running number; when not,
// a refusal (severity 2) names what would be made (ONE result, or MANY),
// their numbers and the limit, and asks for fewer of FEWER.
bool stNumbersLeft(std::string_view key, long long rows, std::string_view one, std::string_view many,
                   std::string_view fewer);

// Writes a statistics row of the current directory: control data (type,
// the three text lines, SCL 1 1, NPAR parameters) and, when NPTS > 0, the
// abscissae and ordinates. Status of the stores.
void stWriteRow(std::string_view name, std::string_view type, std::string_view txt1, std::string_view txt2,
                std::string_view txt3, int npar, std::span<float> par, int npts, std::span<const float> frq,
                std::span<const float> amp, int& status);

// Adds the line "  Number: nnnn  using: TXT1" of a created row to the
// progress message that HEADER starts; a full message buffer is issued
// (severity 0) and the message goes on under the header again, so that no
// line is lost however many rows one call creates.
void stReportRow(bool& started, std::string_view header, int counter, std::string_view txt1);

void registerShortTermWorkers();

}  // namespace liskavor
