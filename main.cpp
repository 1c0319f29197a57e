// liskavor: statistical post-processor of wave responses.
#include <optional>
#include <string>

#include "app/menu/menudesc.h"
#include "app/entry.h"
#include "foundation/utxlib.h"
#include "numerics/blas.h"
#include "ui/windows/wimain.h"
#include "ui/zbmenu.h"

namespace {

// Before the program's own static objects are made (the first constructors
// of the program to run, after those of the shared libraries): the BLAS
// worker threads spin while they wait for work, and every millisecond they
// live costs a millisecond of processor time on each of them.
__attribute__((constructor(101))) void stopBlasThreads() { liskavor::blasStopIdleThreads(); }

}  // namespace

int main(int argc, char** argv) {
  // Before anything is opened: no file may become standard output.
  liskavor::uxSecureProcess();
  // The program's own menus and dialogs, unless MENUFILE names a file.
  liskavor::ZbMenuSetDescription(liskavor::ZbMenuDescription());
  // Without -L the program opens its main window where a display is
  // reachable.
  liskavor::wiInstallWindowedProgram();
  const std::optional<std::string> tail = liskavor::commandLineTail(argc, argv);
  return liskavor::WinMain(nullptr, nullptr, tail ? tail->c_str() : nullptr, 0);
}
