// Key names of a table of the current directory, in key order.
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
void RSLSTK(std::string_view keyField, std::string_view typeFilter, int capacity, int& count, FText names,
            int length);

}  // namespace liskavor
