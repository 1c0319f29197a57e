// Results that are not finite numbers. Single-precision arithmetic passes
// its largest number (3.4E+38) as infinity, and infinity in a sum or a
// product gives infinity or NaN, which the statistics further on may even
// turn into 0. Such a value is never stored as a result: a statistics
// worker checks what it is about to store, and the first value that is not
// a finite number refuses its command (nothing of it is kept) with a
// message that names the value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace liskavor {

// The status a worker returns when a result was not a finite number (its
// message issued): its command is refused whatever else it did.
inline constexpr int kStNotFinite = -900;

// Whether every value is a finite number. When one is not, issues the
// message (severity 2) whose first line is WHAT, the value named, e.g.
// "The significant response of HEAVE, direction 0, wave spectrum JS2".
bool stFinite(std::span<const float> values, std::string_view what);
bool stFinite(float value, std::string_view what);

// A number as a message names it: "0", "22.5", "0.314".
std::string stNumber(float value);

}  // namespace liskavor
