// The application's named parameters in the settings dictionary of the
// model database: the current body, the display replay record, option
// switches, tolerances and the per-directory counters and ranges. They are
// installed with their defaults once, when a new model file is created, and
// then live in the file. None carries the reset flag, so an existing file
// reopens with the values its last session left.
//
// Per-directory arrays hold one element per database directory (element d
// for directory d, 1 the common data set); their users read and write the
// element of the current directory.
#pragma once

namespace liskavor {

inline constexpr int kRsParmFailed = 1;

// Installs the environment library's parameters and then the application's.
// Status 0; 1 when an installation failed (a failure of the library's
// installation installs nothing of the application's).
void RSINCD(int scratchUnit, int& status);

}  // namespace liskavor
