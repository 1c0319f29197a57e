// Texts of general responses: the component names of a structural result
// type and the description a general response gets from its result type,
// component, node or element and strain point or section.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// Statuses of CMPNAM.
inline constexpr int kCmpUnknownType = -1;
inline constexpr int kCmpOutOfRange = -2;

// The names (8 characters, blank-padded) of the components COMPONENTS (n
// of them, counted from 1) of result type ITYPE (1 .. 7). A component out
// of its list gets the dummy name "COMP" + number, a warning, status -2,
// and ends the look-up; an unknown type: message, status -1.
void CMPNAM(int itype, int n, std::span<const int> components, std::span<FixedText<8>> names, int& status);

// The description of a general response (72 characters).
void RSGRNM(int itype, int component, int node, int point, FText text);

// Writes NUMBER left-justified after the last non-blank character of TEXT
// and NBLANK blanks (below 0: none), when at least one position is left.
void APPNUM(FText text, int nblank, int number);

}  // namespace liskavor
