// The SET GRAPH dialogs: the three axes, pie charts, line options and
// histograms. Each routine copies settings into its dialog's items on
// update ("+Upd") and the items back into the settings on accept ("+Acc").
// A failed transfer refuses the accept (status 1) and keeps what earlier
// steps stored; an item the dialog does not have is passed over.
#pragma once

#include <string_view>

namespace liskavor {

void RACSGX(std::string_view action, int& status);
void RACSGY(std::string_view action, int& status);
void RACSGZ(std::string_view action, int& status);
void RACSGP(std::string_view action, int& status);
void RACSGL(std::string_view action, int& status);
void RACSGH(std::string_view action, int& status);

// The line-options dialog's memory for the process: the line number, the
// position of the line type last chosen, the marker line number and the
// position of the marker type last chosen.
struct RaGraphCom {
  int lineNumber = 1;
  int lineTypePosition = 1;
  int markerLineNumber = 1;
  int markerTypePosition = 1;
};
RaGraphCom& ragraphcom();
void ragraphReset();

}  // namespace liskavor
