// Machine constants and the error package of the numerical library.
//
// D1MACH and I1MACH give machine constants by index, in the numbering of
// the PORT machine-constant routines. The error package records one error
// per process: the current error number (0: none) and the recovery mode.
//
// This program runs the package in its recoverable mode: no error ends the
// process. A fatal error (option 2) is reported, leaves the error number
// set, and its routine returns at once; the caller tests the error number
// (nmErrorNumber) and refuses the command in progress, then clears it with
// ERROFF. A recoverable error (option 1) is reported as a warning and the
// routine goes on with its published value; in recovery mode 1 it leaves the
// error number clear, so it refuses nothing. In recovery mode 2 every error
// leaves the error number set.
#pragma once

#include <string_view>

namespace liskavor {

// Double-precision constant i (1 to 5): 1 smallest positive magnitude,
// 2 largest magnitude, 3 smallest relative spacing, 4 largest relative
// spacing, 5 log10 of the base. Any other index gives 0.
double D1MACH(int i);

// Integer constant i (1 to 16). Any other index reports
// "1ERROR    1 IN I1MACH - I OUT OF BOUNDS", sets the error number and
// returns 0.
int I1MACH(int i);

// Records and reports an error. messg is the message, nmessg its length,
// nerr the error number (not 0), iopt 1 recoverable, 2 fatal.
void SETERR(std::string_view messg, int nmessg, int nerr, int iopt);

// Entry isw (1 error number, 2 recovery mode) as it was; when set is true
// ivalue is stored in it afterwards.
int I8SAVE(int isw, int ivalue, bool set);

// Error number := 0.
void ERROFF();

// save true: keeps messg (padded or cut to 72 characters) and nerr as the
// saved error. save false: reports the saved error when the current error
// number is not 0. nw is the length of messg.
void E9RINT(std::string_view messg, int nw, int nerr, bool save);

// Reports the saved error (E9RINT with save false).
void EPRINT();

// The end of an unrecovered error. The process goes on (the command in
// progress is refused by the caller); the error number stays set.
void ERSTOP();

// The current error number (0 when no error is pending).
int nmErrorNumber();

// Error package state, for tests: error number 0, recovery mode 1, no saved
// message.
void errpkgReset();

inline constexpr int kRecoveryModeRecoverable = 1;
inline constexpr int kRecoveryModeFatal = 2;
inline constexpr int kErrorOptionRecoverable = 1;
inline constexpr int kErrorOptionFatal = 2;

}  // namespace liskavor
