// Key names of a table of the current directory.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// Lists the values of the key field KEYFIELD ("TRC.NAM", "SUP.NAM" ...) of
// the current directory in key order into NAMES, a block of texts of
// LENGTH characters each, at most CAPACITY of them (and never more than
// the block holds; more rows are reported and left out). With a non-blank
// TYPEFILTER only rows whose text field TYP begins with the filter (its
// trailing blanks ignored) are listed. COUNT returns the number listed; an
// unknown key field lists nothing.
//
// Transfer functions ("TRC.NAM") with a blank filter are listed group by
// group (rigid motions, excitation forces, then the other kinds), the
// groups after the first two sorted together with a trailing number
// counted by its value; the filter "BASIC" lists rigid motions, excitation
// forces and sectional forces only. Specific points ("SPP.NAM") are sorted.
// A list of transfer functions that leaves some out for want of room says
// how many, as a warning.
void RSLSTK(std::string_view keyField, std::string_view typeFilter, int capacity, int& count, FText names,
            int length);

// Whether every transfer function of the current directory (the body
// named BODY) finds room in the lists of RSLSTK; when not, a warning names
// the limit and, for each group cut, how many and which (a range in key
// order) no list holds, so that no command can choose them.
bool rsSayUnlisted(std::string_view body);

}  // namespace liskavor
