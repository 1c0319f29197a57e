// The settings dictionary: named settings of a project kept in the model
// file, so that they survive from one session to the next.
//
// Scalar settings (one record each) live in DIC (integer), DRC (real), DDC
// (double) and DCC (text of 80 characters) with a default DEF, a current
// value CUR and a flag RES (1: CUR goes back to DEF whenever an existing
// model file is opened). Array settings live in DIA, DRA, DDA and DCA as
// dynamic arrays. Every key is cut or blank-padded to 16 characters
// (scalars) or 24 (arrays) and upper-cased before it is searched or stored,
// so "disp colour" and "DISP COLOUR" name one setting.
//
// The tables lie in one directory, the settings directory. Each routine
// switches to it, works, and switches back to the directory that was
// current, so callers may use it while a body directory is current. The
// switch does not nest: no routine here calls another switching routine
// while it still works on the settings tables.
#pragma once

#include <span>
#include <string_view>

#include "database/rkfld.h"
#include "database/rkidcache.h"
#include "platform/ftext.h"

namespace liskavor {

// Key lengths.
inline constexpr int kRaScalarKey = 16;
inline constexpr int kRaArrayKey = 24;
// Length of a scalar text setting.
inline constexpr int kRaTextLength = 80;
// The key that makes a reset routine reset every flagged setting.
inline constexpr std::string_view kRaResetAll = "**** RESET ****";

// Statuses of RASELD.
inline constexpr int kRaNotInstalled = -1;
inline constexpr int kRaUnknownOperation = -2;

// Statuses of the dialog transfer routines.
inline constexpr int kRaNoItem = -1;
inline constexpr int kRaNoValue = 1;
inline constexpr int kRaBufferFailed = 2;
inline constexpr int kRaNoAlternative = 3;

// ---- Scalar settings -------------------------------------------------------
// Get: VALUE := CUR of KEY. A missing key leaves VALUE as it was and issues
// a warning.
void RAGEIC(std::string_view key, int& value);
void RAGERC(std::string_view key, float& value);
void RAGEDC(std::string_view key, double& value);
void RAGETC(std::string_view key, FText value);
// Change: CUR := VALUE. A missing key is warned about and nothing changes.
void RACHIC(std::string_view key, int value);
void RACHRC(std::string_view key, float value);
void RACHDC(std::string_view key, double value);
void RACHTC(std::string_view key, std::string_view value);
// Reset: CUR := DEF; kRaResetAll resets every setting of the table whose
// RES is 1. Double settings have no reset.
void RARSIC(std::string_view key);
void RARSRC(std::string_view key);
void RARSTC(std::string_view key);
// Define: creates the setting when its key is new (DEF and CUR := VALUE,
// RES := 1 when FLAG is "RESET", else 0); an existing setting is left as
// it is. Status 0 or that of the record creation.
void RADFIC(std::string_view key, int value, std::string_view flag, int& status);
void RADFRC(std::string_view key, float value, std::string_view flag, int& status);
void RADFDC(std::string_view key, double value, std::string_view flag, int& status);
void RADFTC(std::string_view key, std::string_view value, std::string_view flag, int& status);

// True when KEY exists in the table named by CODE ("IC", "RC", "DC", "TC",
// "IA", "RA", "DA", "TA"); any other code gives false.
bool RAKEYX(std::string_view code, std::string_view key);

// ---- Array settings --------------------------------------------------------
// Store: writes N values from index START (1-based), creating the array
// when KEY is new; a start outside 1 .. length appends. Status 0 or that of
// the record creation; N beyond the values given is refused with -1.
void RACHIA(std::string_view key, int n, std::span<const int> values, int start, int& status);
void RACHRA(std::string_view key, int n, std::span<const float> values, int start, int& status);
void RACHTA(std::string_view key, int n, RkTexts values, int start, int& status);
// Get: reads from index START (below 1: 1) COUNT values (0 or less: all to
// the end) into VALUES, at most CAPACITY (held to the span). COUNT returns
// the number delivered. Status 0, -1 for a missing key, or the number of
// values that did not fit.
void RAGEIA(std::string_view key, int capacity, int start, int& count, std::span<int> values, int& status);
void RAGERA(std::string_view key, int capacity, int start, int& count, std::span<float> values, int& status);
void RAGETA(std::string_view key, int capacity, int start, int& count, RkTexts values, int& status);
// Remove: deletes the arrays whose keys match KEY ("*" any run of
// characters, "&" any one character).
void RARSIA(std::string_view key);
void RARSRA(std::string_view key);
void RARSTA(std::string_view key);

// ---- Internal routines -----------------------------------------------------
// Deletes the records of IDTAB (with their dynamic arrays) whose key field
// IDFLD matches PATTERN. Works in the current directory.
void RADELK(std::string_view pattern, int idtab, int idfld);
// The directory switch: "INSTALL" (IARG in: the settings directory), "RA"
// (switch to it; IARG out: status) and "RESET" (switch back; IARG out).
void RASELD(std::string_view operation, int& iarg);
// Per-record routine of the reset-all walk.
void RARSRE(int action, int idtab, int iarec, int& status);

// ---- Dialog transfer routines ------------------------------------------------
// Item (named-value buffer) to setting. VALUE returns what was read (false,
// 0 or blanks when nothing was).
void RAGLOG(std::string_view ident, std::string_view key, int& value, int& status);
void RAGINT(std::string_view ident, std::string_view key, int& value, int& status);
void RAGREA(std::string_view ident, std::string_view key, float& value, int& status);
void RAGDBL(std::string_view ident, std::string_view key, double& value, int& status);
void RAGTXT(std::string_view ident, std::string_view key, FText text, int& status);
// The chosen alternative's position in ALTERNATIVES (first NALT used) minus
// SHIFT goes into the integer setting; POSITION returns the match.
void RAGALT(std::string_view ident, std::string_view key, int shift, int nalt,
            std::span<const std::string_view> alternatives, int& position, int& status);
// Setting to item.
void RAPLOG(std::string_view ident, std::string_view key, int& status);
void RAPINT(std::string_view ident, std::string_view key, int& status);
void RAPREA(std::string_view ident, std::string_view key, int& status);
void RAPDBL(std::string_view ident, std::string_view key, int& status);
void RAPTXT(std::string_view ident, std::string_view key, int& status);
void RAPALT(std::string_view ident, std::string_view key, int shift, int nalt,
            std::span<const std::string_view> alternatives, int& status);

// The get routines, telling besides whether the key was found.
bool raGetInteger(std::string_view key, int& value);
bool raGetReal(std::string_view key, float& value);
bool raGetDouble(std::string_view key, double& value);
bool raGetText(std::string_view key, FText value);

// True when the current directory was opened for reading only: nothing
// of a read-only session is written into the model file.
bool raCurrentReadOnly();

// True when the dictionary can be reached at all: the database is started,
// a settings directory is installed and open. Lets a caller that runs with
// or without a model file fall back to its own default quietly.
bool raDictionaryOpen();

// ---- Module state --------------------------------------------------------------

// Identifiers of one settings table, found by name in the settings
// directory.
struct RaTableIds {
  bool valid = false;
  int tab = 0;
  int nfl = 0;
  int key = 0;
  int def = 0;  // scalar tables
  int cur = 0;
  int res = 0;
  int arr = 0;  // array tables
};

struct RaSettCom {
  // The switch.
  int settingsDir = -1;
  int savedUnit = 0;
  int savedDir = 0;
  bool switched = false;
  // DIC, DRC, DDC, DCC, DIA, DRA, DDA, DCA, resolved for one opening of
  // one directory.
  RaTableIds tables[8];
  RkIdCache cache;
};
RaSettCom& rasettcom();
void rasettReset();

}  // namespace liskavor
