// What the long-term fatigue and workability commands share: the settings
// they read at the start and the refusal of drift-force variables; and what
// CREATE and CHANGE of long-term responses and fatigue share: the check of
// the chosen variables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

// The settings a command over the wave environment reads once at its
// start: CHAR LENGTH of the current directory's body (0 when the setting
// has no entry for it), GRAVITY, TOLERANCE TZ and SPEED_REDUCT(1).
struct StEnvSettings {
  float charl = 0.0f;
  float grav = 0.0f;
  float toltz = 0.0f;
  int speedReduct = 0;
};
StEnvSettings stEnvSettings();

// Reads the type of transfer function NAME; a drift force is refused with
// DRIFTMESSAGE (severity 0). Status 0 usable, -1 a drift force, else the
// failing read's status (its message issued).
int stNotDrift(std::string_view name, std::string_view driftMessage);

// The response variables chosen under IDENT for a CREATE (CREATE true) or a
// CHANGE of results whose rows are keyed by KEY ("LTC.NAM", "FAC.NAM") and
// that messages call WHAT ("Long term response"). A CREATE of a variable
// that has them, or a CHANGE of one that has none, is reported for each such
// variable (severity 2), and then the whole command is refused: false, and
// nothing may be computed. True with the names (trimmed) otherwise.
bool stChosenForCreateOrChange(std::string_view ident, std::string_view key, std::string_view what, bool create,
                               std::vector<std::string>& names);

}  // namespace liskavor
