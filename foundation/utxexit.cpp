// UTXLIB: module state and the end of the process.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {
UtxCommon gUtx;
}  // namespace

UtxCommon& utxcom() { return gUtx; }

void utxReset() { gUtx = UtxCommon{}; }

int addShutdownStep(std::string name, ShutdownStep step) {
  UtxCommon& c = utxcom();
  const int id = c.nextShutdownId++;
  c.shutdownSteps.push_back({id, std::move(name), std::move(step)});
  return id;
}

void removeShutdownStep(int id) {
  auto& steps = utxcom().shutdownSteps;
  std::erase_if(steps, [id](const UtxShutdownEntry& e) { return e.id == id; });
}

std::vector<std::string> shutdownStepNames() {
  std::vector<std::string> names;
  for (const UtxShutdownEntry& e : utxcom().shutdownSteps) names.push_back(e.name);
  return names;
}

void setExitHook(ExitHook hook) { utxcom().exitHook = std::move(hook); }

void throwProcessExit(int code) { throw ProcessExit{code}; }

void UxExit(int code) {
  // Copy the hook: a throwing hook must not leave the state half-changed,
  // and the copy survives a hook that replaces itself.
  ExitHook hook = utxcom().exitHook;
  if (hook) hook(code);
  std::fflush(nullptr);
  std::exit(code);
}

void UXEXIT(int code) {
  UtxCommon& c = utxcom();
  // A step that itself ends the process (a fatal error while closing the
  // model file, say) must not run the steps again: the first UXEXIT keeps
  // the remaining ones, the nested one only ends the process.
  if (!c.exiting) {
    c.exiting = true;
    c.exitCode = code;
    msgTellLogFailure();
    // Cleared again however this block is left (a test hook throws), so a
    // later UXEXIT in the same process runs its steps.
    struct ExitingGuard {
      bool& flag;
      ~ExitingGuard() { flag = false; }
    } guard{c.exiting};
    // Each step is taken off the list before it runs, so it runs once even
    // when a test hook turns the exit into an exception.
    while (!c.shutdownSteps.empty()) {
      UtxShutdownEntry entry = std::move(c.shutdownSteps.front());
      c.shutdownSteps.erase(c.shutdownSteps.begin());
      if (entry.step) entry.step();
    }
    rioCloseAll();
    uxReapChildren();
  }
  if (code == 0 && c.writeFailed) code = 1;
  UxExit(code);
}

void WALK() {
  const int unit = utxcom().stdOutUnit;
  int ios = 0;
  for (std::string_view line : {"        ", "        ", " %PROGRAM WALKBACK BY UTXLIB:WALK:",
                                " _________________________________", "        ", " %NOT IMPLEMENTED"})
    rioWriteLine(unit, line, ios);
}

void WINDUP() {
  int ios = 0;
  rioWriteLine(utxcom().stdOutUnit, " ***** WINDUP DUMMY ROUTINE CALLED", ios);
}

void UXCLRF() { utxcom().flagWord = 0; }

void UXTROW(int& n) { n = 0; }

}  // namespace liskavor
