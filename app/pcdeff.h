// DEFINE: the Define menu's dialogs of the program's own settings
// (constants, frequency range, long-term probability levels, presentation
// options, return periods, speed reduction, structure orientation). On
// opening a dialog the current values of the settings are copied into it;
// on accept the dialog values are copied back. Nothing else is stored.
#pragma once

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kPcDeffRefused = 1;
// Probability levels and return periods a user may define.
inline constexpr int kPcDeffMaxLevels = 5;

// The callback of the Define dialogs; status 0 done, 1 refused.
void PCDEFF(FText action, int& status);

}  // namespace liskavor
