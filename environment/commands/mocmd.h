// The command side of the environment and fatigue library: the callback
// routines that the menu description names, the workers they hand actions
// to, the selection lists and a few small helpers.
//
// Every command routine runs as one frame: status 0, open the directory
// bracket (MOSDIR "MO"), do the work, close it again on every way out. The
// library's tables live in the settings directory, so the bracket makes
// that directory current for the work and gives the caller its own back.
//
//   MOCASS  ASSIGN dialogs and the rainflow definition
//   MOCCRE  CREATE and CHANGE dialogs
//   MOCDEL  DELETE dialogs
//   MOCLST  fills the library's selection lists
//
// An action text is compared whole (trailing blanks ignored, case
// significant); the three dispatchers look only at characters 5 to 7 and
// leave the rest to the worker.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/rkfld.h"
#include "environment/moids.h"
#include "platform/ftext.h"

namespace liskavor {

// Callback statuses.
inline constexpr int kMoCbkDone = 0;
inline constexpr int kMoCbkRefused = 1;

// MOSDIR statuses.
inline constexpr int kMoDirOk = 0;
inline constexpr int kMoDirNone = -1;
inline constexpr int kMoDirBadOption = -2;

// Severities of the library's command messages.
inline constexpr int kMoSevInfo = 0;
inline constexpr int kMoSevNote = 1;
inline constexpr int kMoSevRefusal = 2;
inline constexpr int kMoSevIllegal = 5;

// Capacities of the selection lists.
inline constexpr int kMoShortNames = 1500;  // 8-character names
inline constexpr int kMoLongNames = 1000;   // 16-character names and directions
inline constexpr int kMoListNames = 1000;   // names of one table or group

// Registers the command routines by name in the named-routine registry.
// The routines that a deletion or a change calls by name (SNMDSN, WSSDEN,
// SNMCSN) are a host program's to register; this program leaves them out.
void registerEnvironmentCommandRoutines();

// The directory bracket: "MO" opens it, "RESET" closes it, "INSTALL"
// records the current directory as the library's. Status kMoDirOk,
// kMoDirNone (no library directory known) or kMoDirBadOption.
void MOSDIR(std::string_view option, int& status);

// The callback routines (action text, status).
void MOCASS(FText action, int& status);
void MOCCRE(FText action, int& status);
void MOCDEL(FText action, int& status);
void MOCLST(FText action, int& status);

// The CREATE/CHANGE workers.
void MOCSNC(FText action, int& status);
void MOCWSF(FText action, int& status);
void MOCWST(FText action, int& status);
void MOCEQS(FText action, int& status);
void MOCEQD(FText action, int& status);

// The ASSIGN workers.
void MOAEQD(FText action, int& status);
void MOAEQS(FText action, int& status);
void MOAWDP(FText action, int& status);
void MOAWSS(FText action, int& status);
void MOAWSF(FText action, int& status);
void MOAWST(FText action, int& status);
void MOAINW(FText action, int& status);
void MOASNT(FText action, int& status);

// The thickness correction of an S-N curve: "GET" reads its three
// values (reference thickness, cut-off thickness, exponent), "PUT" stores
// them (all 0 unless the reference is above 0). Status -1 when no S-N
// curve has the name, -2 for another action, each after a message; left
// alone on success.
void MOTSNC(std::string_view action, std::string_view name, std::span<float> thi, int& status);

// The DELETE workers.
void MODLSN(FText action, int& status);
void MODLWS(FText action, int& status);
void MODLSP(FText action, int& status);
void MODLQS(FText action, int& status);
void MODLQD(FText action, int& status);

// The S-N curve names of one list ident's group (16 characters each, at
// most `capacity`); count is left alone when the group gives no list.
void MOSNGL(std::string_view ident, int capacity, int& count, RkTexts names);

// The deterministic wave directions (DWD) in degrees, in key order; an
// empty list when the model has no such table.
void MODWDA(int capacity, int& count, std::span<float> directions, int& overflow);

// The S-N curve switch: "GET" returns it in value (1 on, 0 off); any other
// option sets it from value.
void MOSNSW(std::string_view option, int& value);

// Position (1-based) of the first of count texts equal to text, -1 when
// none.
int MOTXIX(std::string_view text, std::span<const std::string_view> texts, int count);

// "Callback to S/R <name> is illegal. Action code:", the action text as a
// second line, severity 5; status 1.
void moIllegalAction(std::string_view routine, FText action, int& status);

// "Function ... already exists" / "as function type: ...", severity 2, and
// a new try of the dialog.
void moFunctionExists(std::string_view name, std::string_view type);

// The row whose key ("TAB.NAM") is the name, and its table; JNOADR (-1)
// when there is none or the model has no such table.
int moFindRow(std::string_view keyField, std::string_view name, int& idtab);

// The action text without its trailing blanks.
std::string_view moAction(FText action);

// The S-N curve that the CREATE/CHANGE worker loaded at the last update.
struct MoSnCurve {
  std::string name;  // the accepted name it was loaded for (blank: defaults)
  FixedText<72> text;
  FixedText<72> form;
  FixedText<20> choice2;
  FixedText<20> choice3;
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  float slk = 0.0f;
  float logK0 = 0.0f;
};

// The S-N curve of the name (its slk 0 when the model has no such field);
// false when there is none.
bool moReadSnCurve(std::string_view name, MoSnCurve& curve);
// Whether the model's S-N curves carry the standard deviation of log K0.
bool moSnSlkExists();

// The CHANGE WAVE-STATISTICS dialog's memory of the object whose name was
// chosen last, kept for each kind (scatter, ISSC, Nordenstrom,
// all-parameter): its row and, for the diagrams, the form in which its
// cells were shown.
struct MoWstMemory {
  std::array<int, 4> row{-1, -1, -1, -1};
  std::array<int, 4> cells{};
  std::array<bool, 4> occurrences{};
};

// Identifiers of a table's fields, found by name once per opening.
struct MoFieldIds {
  MoIdCache cache;
  int idtab = -1;
  std::array<int, 8> fields{};
  bool optionalFound = false;  // the last, optional field exists
};

// State of the command side. The directory, the kept curve and the
// deletion marks belong to one model file: they are dropped whenever a
// model file is opened or closed. The S-N curve switch lasts for the run.
struct MoCmdCom {
  std::uint64_t fileEpoch = 0;
  bool epochKnown = false;
  // Directory bracket.
  int libUnit = 0;
  int libDir = -1;  // -1: not recorded
  int callerUnit = 0;
  int callerDir = 0;
  bool bracketOpen = false;
  // S-N curve lists.
  bool snSwitch = true;
  bool groupKnown = false;
  std::string groupPrefix;  // the prefix of MOSNGL's previous call
  // Deletion marks.
  bool statisticsDeleted = false;
  bool spreadingDeleted = false;
  // The kept S-N curve.
  MoSnCurve curve;
  // The spacing of the last cosine-power spreading function displayed; a
  // function of another type is displayed with the one last held.
  float displaySpacing = 30.0f;
  // The wave statistics CHANGE memory.
  MoWstMemory wst;
  // Field identifiers.
  MoFieldIds snc;  // NAM TXT TYP OPT PAR THI SLK
  MoFieldIds dwd;  // DIR ANG
};
MoCmdCom& mocmdcom();
// Everything back to program start (tests).
void mocmdReset();
// Drops the state of the previous model file when another has been opened
// or closed since the last call.
void moFollowModelFile();

}  // namespace liskavor
