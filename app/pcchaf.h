// CHANGE of response variables, body matrices, specific points and wave
// spectra: list fills, the display of the chosen object's stored values,
// and the accept that hands the edited values to the object's worker.
#pragma once

#include <string>

#include "platform/ftext.h"

namespace liskavor {

// Callback of the Change dialogs "Cha+RVa", "Cha+Mat", "Cha+SPP" and
// "Cha+WSP". Status 0 done, 1 refused. The current directory is the same on
// return as on entry.
void PCCHAF(FText action, int& status);

struct ZbMenuItem;
// Whether DIALOG is one of the Change dialogs that show the stored values
// of the object chosen and store what they show (response variable,
// matrix, specific point, wave spectrum, spreading function, wave
// statistics, S-N curve): OK there without an edit does no command. The
// long-term response and fatigue are worked out anew by their Change.
bool pcShowsStoredValues(const ZbMenuItem* dialog);

// What the dialogs' updates remember between calls: the response variable
// shown, the Froude number last read, the wave spectrum chosen.
struct PcChafCom {
  std::string responseName;
  float froude = 0.0f;
  std::string spectrumName;
};
PcChafCom& pcchafcom();
void pcchafReset();

}  // namespace liskavor
