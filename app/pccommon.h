// Small pieces the CREATE and CHANGE command routines share: the parts of
// an action text, key-name lists of a directory, text-vector puts and the
// refusal that asks the line-mode interpreter for a new try.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/rswork.h"

namespace liskavor {

// "The current directory" where a directory number is asked for.
inline constexpr int kPcCurrentDirectory = 0;

// LENGTH characters of ACTION from position FROM (0-based); empty beyond
// its end.
std::string_view pcPart(std::string_view action, std::size_t from, std::size_t length);
// The key names of KEYFIELD under FILTER, listed in DIRECTORY (the current
// one for kPcCurrentDirectory), each cut to LENGTH characters and trimmed.
std::vector<std::string> pcListNames(std::string_view keyField, std::string_view filter, int directory,
                                     int length = kRsObjectNameLength);
// Puts NAMES under IDENT as a text vector; the value-buffer status.
int pcPutTexts(std::string_view ident, const std::vector<std::string>& names);
// Puts VALUES under IDENT as an integer or a real vector; the value-buffer
// status.
int pcPutInts(std::string_view ident, const std::vector<int>& values);
int pcPutReals(std::string_view ident, std::span<const float> values);
// The running numbers of the function table's result rows whose names
// FILTER selects, in the current directory.
std::vector<int> pcResultNumbers(std::string_view filter);
// A refusal (severity 2, LINE2 when not empty) that keeps the interpreter
// at the dialog for a new try; status 1.
void pcRefuseAgain(std::string_view line1, std::string_view line2, int& status);

}  // namespace liskavor
