// Named parameters of the data handling system.
#pragma once

#include <cstdint>
#include <string_view>

namespace liskavor {

inline constexpr std::int64_t kParmSet = 1;
inline constexpr std::int64_t kParmGet = 2;

// Sets (IOP 1) the parameter CPAR to IPAR or gets (IOP 2) its value into
// IPAR. Logical parameters read 1 (true) or 0 (false) and are set by 0 or 1
// only. Never changes IERR when it fails; a failure is reported on IW.
void IDHS00(std::string_view CPAR, std::int64_t& IPAR, std::int64_t IOP);

}  // namespace liskavor
