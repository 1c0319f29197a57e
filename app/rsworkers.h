// The one dispatch table between the command routines (CREATE, CHANGE,
// RUN) and the workers that compute and store their objects.
//
// The command routines live in the application layer, the workers in the
// statistics layer above it; the workers register themselves by name at
// start, and a command routine calls a worker only through this table. A
// worker that no library has registered yet refuses its command with
// "<kind> is not available in this version." (status 1), so the command is
// neither carried out nor journalled.
#pragma once

#include <string_view>

#include "platform/ftext.h"

namespace liskavor {

// What a command routine hands its worker: the action text (for workers
// that tell a creation from a change by it), the range mode and the form.
struct RsWorkerArgs {
  std::string_view action;
  int mode = 0;
  int form = 0;
};
using RsWorker = void (*)(const RsWorkerArgs& args, int& status);

// Registers (or replaces) the worker named NAME ("CRWPMS", "CHWJON" ...).
void rsRegisterWorker(std::string_view name, RsWorker worker);
bool rsWorkerRegistered(std::string_view name);
// Calls worker NAME; when none is registered, issues "<KIND> is not
// available in this version." (severity 2) and sets status 1.
void rsCallWorker(std::string_view name, std::string_view kind, const RsWorkerArgs& args, int& status);
// Forgets every registration (tests).
void rsworkersReset();

// The action text of a callback as a view without trailing blanks.
inline std::string_view rsActionText(FText action) {
  return ftTrimmed(std::string_view(action.data(), action.size()));
}
// The refusal of an action text outside a command routine's vocabulary:
// "Callback to S/R <ROUTINE> is illegal. Action code:" and the text on the
// next line, severity 5, status 1.
void rsIllegalAction(std::string_view routine, FText action, int& status);

}  // namespace liskavor
