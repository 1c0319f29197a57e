// Page operations on the frame that holds a record address, and the check
// that an address names a live record.
//
// A run of frames (a block longer than a page) is one unit for eviction:
// pins, dirty marks and age stamps are kept on its head frame, whichever of
// its frames the address lies in, so that a pinned or changed second page
// keeps the whole run resident and gets it written back.
#pragma once

#include <cstdint>

namespace liskavor {

// Operation codes (the character codes of ")", "*", "+", ",", "-").
inline constexpr int kRkPin = ')';
inline constexpr int kRkUnpin = '*';
inline constexpr int kRkUnpinDirty = '+';
inline constexpr int kRkDirty = ',';
inline constexpr int kRkTouch = '-';

// Pins, unpins, marks dirty and/or touches the frame of IAREC's word in the
// current directory.
void RKPAGE(int code, int iarec);
// Status 0 when IAREC names a live record of the current directory; the
// errors -71, -74 and -75 are fatal.
void RKICAD(int idtab, int iarec, int& status);

}  // namespace liskavor
