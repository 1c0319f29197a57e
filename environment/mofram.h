// The environment and fatigue library's frame: its version record and its
// registration, the definers of its six tables and
// the installation of its settings.
//
// Tables (layout owned here for the whole program):
//   FUN  named functions (wave spectra, shapes, spreading, responses ...)
//   FWD  wave directions of the hydrodynamic results
//   SNC  S-N curves
//   WST  wave statistics (scatter diagrams, long-term models)
//   DWC  directional (two-dimensional user) wave spectra
//   DWF  one row per direction of a DWC spectrum, reached through DWC.WFD
#pragma once

#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

void VERSION_2(FText name, FText subtitle, FText version, FText implUpdate, FText remark, FText date);

// Registers VERSION_2 by name. The library's command routines (MOCASS,
// MOCCRE, MOCDEL, MOCDIS, MOCPRI, MOCLST) are registered with the commands
// themselves (registerEnvironmentCommandRoutines).
void registerEnvironmentRoutines();

// Each defines its table and fields in the current directory (between
// RKDIRO and RKDIRU). Status is always 0: a refused definition is reported
// by the database itself.
void MODFUN(int& status);
void MODFWD(int& status);
void MODSNC(int& status);
void MODWST(int& status);
void MODDWC(int& status);
void MODDWF(int& status);

// Settings of the library, in the order they are defined.
enum class MoSettingType { Text, Integer, Real };
struct MoSetting {
  std::string_view key;
  MoSettingType type;
  std::string_view text;  // Text settings
  int integer;            // Integer settings
  float real;             // Real settings
};
std::span<const MoSetting> moSettings();

// Defines every setting of moSettings() in order in the settings
// dictionary, none of them reset at session start; a key that exists keeps
// its value. Status 0 when all were defined, 1 at the first refusal (the
// later ones are not defined).
void MOSETD(int& status);

}  // namespace liskavor
