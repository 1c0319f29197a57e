// PRINT of the environment library's objects: the command routine of the
// PRINT dialogs, its print workers, the object lookup they share with the
// DISPLAY dialogs and the sorted selection of S-N curves.
//
//   MOCPRI  the PRINT dialogs (fills, updates, OK and Apply)
//   MOPSNC  S-N curve table (a listing: mode 1 begin, 2 one curve, 3 end)
//   MOPWSP  wave spectrum parameters (a listing per spectrum type)
//   MOPWSF  one wave spreading function
//   MOPEQD  one constant damping function
//   MOPSCA  scatter diagram, MOPISS ISSC scatter diagram, MOPWAP
//           all-parameter scatter diagram, MOPNOR Nordenstrom model
//
// Worker statuses: 0 printed; kPrStopped (-1) after the user stopped the
// printed output; a failure (a missing object, a table the print module
// refused, data that cannot be printed) is 1, or -1 where the worker's
// callers only know -1 (MOPWAP, DMPSPC). MOCPRI tells a stop from a
// failure by asking PTSTOP: a stop ends the printing as done, a failure
// refuses the command.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftext.h"

namespace liskavor {

inline constexpr int kMopFailed = 1;

// Listing modes of MOPSNC and MOPWSP.
inline constexpr int kMopBegin = 1;
inline constexpr int kMopRow = 2;
inline constexpr int kMopEnd = 3;

// SFCADR statuses.
inline constexpr int kSfFound = 0;
inline constexpr int kSfHidden = -1;
inline constexpr int kSfAbsent = -2;

// The row of an object of CLASS ("MEM", "JNT", "TYP", "SEC", "MAT" or
// "SNC") named NAME (16 characters): DIR the directory it was found in,
// RECORD its address (-1 when absent). Status kSfFound, kSfHidden (found,
// but its visibility flag is 1) or kSfAbsent. The current directory is the
// same afterwards. Any other class is a programming error that ends the
// program.
void SFCADR(std::string_view cls, std::string_view name, int& dir, int& record, int& status);

// The sorted selection of S-N curves of a DISPLAY or PRINT dialog: the
// society (or the KEL group), the list of names under "Name" followed by
// it, and the settings SN CURVE SOCIETY and SN CURVE GROUP. False when the
// value buffer refused a read; NAMES are 16 characters each.
bool moSortedSnSelection(std::vector<std::string>& names);

// The control data of a function row as MOFNCD "GET" gives it: type,
// the first of its three text lines, its parameters (at most 10).
struct MoFunctionControl {
  std::string type;         // without trailing blanks
  std::string description;  // 72 characters
  std::vector<float> par;
};
// False when there is no such row (MOFNCD has issued its message).
bool moFunctionControl(std::string_view name, MoFunctionControl& control);

void MOCPRI(FText action, int& status);

// Dialog values shared by the PRINT and DISPLAY dialogs.
//
// The names selected under IDENT, LENGTH characters each (at most 1000).
// False when the value buffer refused them; an item without values gives
// none.
bool moSelectedNames(std::string_view ident, std::size_t length, std::vector<std::string>& names);
// The text under IDENT as LENGTH characters; XS the value buffer's status.
std::string moTextValue(std::string_view ident, std::size_t length, int& xs);
// An empty selection: MESSAGE, an empty line (severity 2) and a new try of
// the dialog. Returns the refused callback status.
int moRefuseEmpty(std::string_view message);
// Puts NAMES as the text vector IDENT; the callback status.
int moPutNames(std::string_view ident, const std::vector<std::string>& names);
// The 8-character names of the rows of the key field ("FUN.NAM",
// "WST.NAM") whose type begins with PREFIX (all for a blank one).
std::vector<std::string> moTableNames(std::string_view keyField, std::string_view prefix);
// Every S-N curve name in key order, left-justified; at most 1000, with a
// message when there are more.
std::vector<std::string> moCurveNames();
// Marks IDENT undefined; the callback status.
int moMarkUndefined(std::string_view ident);

// State of the PRINT side: the print-table indices of the open S-N curve
// and spectrum listings, and the spacing of a cosine-power spreading
// function, kept from one print to the next (a function of another type
// prints with the one last held).
struct MopriCom {
  int snIndex = 0;
  int wspIndex = 0;
  float spacing = 30.0f;
};
MopriCom& mopricom();
// Everything back to program start (tests).
void mopriReset();

void MOPSNC(int mode, std::string_view name, int& status);
void MOPWSP(int mode, std::string_view name, int& status);
void MOPWSF(std::string_view name, int orientation, float spacing, int& status);
void MOPEQD(int destination, std::string_view name, std::string_view description, float ratio, int& status);

void MOPSCA(std::string_view name, int destination, float tolHs, int& status);
void MOPISS(std::string_view name, int destination, float tolHs, int& status);
void MOPWAP(std::string_view name, int destination, float tolHs, int& status);
void MOPNOR(std::string_view name, float g, int& status);

}  // namespace liskavor
