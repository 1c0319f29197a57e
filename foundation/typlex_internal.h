// Helpers shared by the source files of the extended print module.
#pragma once

#include <string>
#include <string_view>

#include "foundation/typlex.h"

namespace liskavor {

// Length without trailing blanks.
inline int ptLength(std::string_view text) { return static_cast<int>(ftTrimmed(text).size()); }

// Index of the table called NAME, 0 when there is none.
int ptFindTable(std::string_view name);

// The column's heading (trimmed; empty without one).
std::string_view ptColumnHeading(int field);

// The table being defined, after the checks common to the definition
// routines (8 and 17). Null when STATUS is set.
PtTable* ptDefinedTable(int index, int& status);

// Releases everything the table in slot INDEX owns and frees the slot.
void ptFreeTable(int index);

// The long text starting at entry FIRST, joined.
std::string ptJoinedText(int first);

// Whether file destination D is marked open and its unit holds its file.
bool ptFileOpen(const PtDestination& d);

}  // namespace liskavor
