// A session on a new model for the fuzz targets that run FILE READ's
// routines: the target's scratch folder made (fuzz_files.h) and made the
// working folder, its files held to 64 MB, the process end turned into an
// exception, and the start-up item's accept action run on model MODEL.
// Any failure of the start aborts.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/pcinit.h"
#include "foundation/utxlib.h"
#include "tests/fuzz/fuzz_files.h"
#include "ui/zbvalue.h"

namespace liskavor {

// Returns the scratch folder.
inline std::string fuzzStartSession(const char* target, const char* model) {
  std::string dir = fuzzScratchSetUp(target);
  if (chdir(dir.c_str()) != 0) std::abort();
  fuzzLimitFileSize();
  setExitHook(throwProcessExit);
  int xs = 0;
  ZbAiClear();
  XSPTXT("Prefix", "", xs);
  XSPTXT("Model", model, xs);
  XSPALT("Status", "New", xs);
  XSPTXT("Device", " ", xs);
  std::string action = "Initiate+Acc";
  int status = -1;
  try {
    PCINIT(FText(action.data(), action.size()), status);
  } catch (const ProcessExit&) {
    std::abort();
  }
  if (status != 0) std::abort();
  return dir;
}

}  // namespace liskavor
