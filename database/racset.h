// The common SET dialogs of the "Set" menu: company name, display, drawing,
// plot, print and title, and the dispatch to the SET GRAPH dialogs
// (ragraph.h). One callback, RACSET, serves them all: on update a dialog
// routine copies settings into the dialog's items, on accept it copies the
// items back, and where a setting stands for an outside state it passes the
// change on to the graphics package's device lists or to the print
// destinations.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// Callback statuses.
inline constexpr int kRaCbkDone = 0;
inline constexpr int kRaCbkRefused = 1;

// Capacities of the device lists the dialogs ask for.
inline constexpr int kRaDisplayListRoom = 50;
inline constexpr int kRaPlotListRoom = 10;
// Page length of the comma-separated destination: no page breaks.
inline constexpr int kRaCsvPageLength = 100000;
// Room for a typed print file prefix or name; what does not fit the
// 80-character setting is refused.
inline constexpr int kRaFileTextRoom = 256;

// Registers RACSET by name (blank-padded texts with lengths).
void RAINCB();

// The callback of the Set menu and its dialogs. Status 0 done, 1 refused.
void RACSET(FText action, int& status);

// The dialog routines, called by RACSET with the whole action text. An
// action text a routine does not know is reported and answered with 0.
void RACSTX(std::string_view action, int& status);  // company name, title
void RACSDI(std::string_view action, int& status);  // display
void RACSDR(std::string_view action, int& status);  // drawing
void RACSPL(std::string_view action, int& status);  // plot
void RACSPR(std::string_view action, int& status);  // print

// Module state.
struct RaCsetCom {
  // The file print destination (2 list file, 3 comma-separated file) whose
  // prefix and name the print dialog last confirmed; 0 none yet.
  int lastFileDestination = 0;
};
RaCsetCom& racsetcom();
void racsetReset();

// Shared by the SET dialog routines: the two lines and severity 5 of an
// action text ROUTINE does not know.
void raIllegalAction(std::string_view routine, std::string_view action);

}  // namespace liskavor
