// Data of the common directory (directory 1): the wave-direction rows FWD,
// the speed-reduction curves SPD and their assignment to wave directions
// SPC, and the command that assigns a curve to a direction.
#pragma once

#include <span>
#include <string_view>

#include "database/rkfld.h"
#include "platform/ftext.h"

namespace liskavor {

// The integer key of the FWD row of a direction in degrees: its hundredths
// of a degree, halves away from zero, plus 36000 (-30 gives 33000, 15.5
// gives 37550, -5.625 gives 35437): moDirectionKey, so that the row of
// every direction MOFWDA lists is found by the value listed.
int rsFwdKey(float degrees);

// "GET" reads the FWD row of DIRECTION (degrees): text (72), probability
// and wave statistics name (8); status -1 without a message when absent.
// Any other operation writes them, creating the row. Works in directory 1
// and sets the caller's directory back.
void RSFWDA(std::string_view operation, float direction, FText text, float& probability, FText statistics,
            int& status);
// "GET" reads a speed-reduction curve (text 3 x 72, every point: NPTS out);
// any other operation writes NPTS points, creating the curve. Works in
// directory 1 and sets the caller's directory back.
void RSSPDA(std::string_view operation, std::string_view name, RkTexts text, int& npts, std::span<float> hs,
            std::span<float> froude, int& status);
// "GET" reads the directions assigned to curve NAME (NDIR: capacity in,
// count out; status -1 without a message when none are). "PUT" assigns the
// one direction DIRS[0]: a direction belongs to at most one curve, so any
// other curve that holds it loses its whole assignment. Works in the
// current directory.
void RSSPCA(std::string_view operation, std::string_view name, int& ndir, std::span<float> dirs, int& status);

// Callback of the dialog "Speed-reduction curve wave-direction".
void PCASSC(FText action, int& status);

void rsfwdReset();

}  // namespace liskavor
