// The program's standard settings, installed into the settings dictionary
// of a new model file (and again, harmlessly, into an existing one: a key
// that exists keeps its values, so the first definition wins).
#pragma once

#include <string_view>

namespace liskavor {

// Defines every standard setting in its order. PREFIX and MODEL give the
// file prefix and the model name of the file settings, PROGRAM, VERSIONID
// and VERSIONDATE the program's identification; DBUNIT the database unit.
// The two line-type arrays are rewritten every time. Status 0, or the
// first non-zero status of a definition (the settings defined before it
// stay).
void RAINCD(std::string_view prefix, std::string_view model, std::string_view program, std::string_view versionId,
            std::string_view versionDate, std::string_view unused, int dbUnit, int& status);

}  // namespace liskavor
