// Fuzz target: FILE READ of a results interface file as a whole, from the
// opening (RSRIFO: the copy of a sequential file into a scratch
// direct-access file, or the selection of a direct-access one) through the
// transfer into the model: the bodies found from the WBODCON records, their
// directories, transfer functions, matrices and second-order data, the
// coupling matrices and the scatter diagrams.
//
// The first input byte chooses the form (modulo 3: formatted, .UIF;
// unformatted, .UIU; direct access, .UIN); the rest is the file. A session
// on a new model is started once in the target's scratch folder; every
// input is then one FILE READ as the accept sequence runs it, on a toolkit
// started afresh, and whatever it did to the model is taken back as a
// refused command's changes are, so that every input meets the same empty
// model. Faults: a status other than done or refused, an end of the
// process (a fatal error, or an undo that failed), a read that was done but
// left a body current that the model does not hold, and a model that is
// not as it was once the read is taken back.
//
// The files are held to 64 MB (fuzzLimitFileSize), as in rifcopy_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/pccommon.h"
#include "app/pcread.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "foundation/utxlib.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/rif_toolkit.h"
#include "ui/zbcbk.h"
#include "ui/zbvalue.h"

namespace {

std::string gDir;
std::string gEmpty;

// What a read could change in the model, as text: its data sets and
// scatter diagrams, the current directory and the settings the read sets.
std::string modelState() {
  using namespace liskavor;
  std::string s;
  for (const std::string& n : pcListNames("SUP.NAM", " ", 1, kRsBodyNameLength)) s += "SUP " + n + "\n";
  for (const std::string& n : pcListNames("WST.NAM", " ", 1)) s += "WST " + n + "\n";
  int directory = 0, multiple = 0;
  RSGETD(directory);
  RAGEIC("MULTIPLE BODY", multiple);
  float gravity = 0.0f, density = 0.0f;
  RAGERC("GRAVITY", gravity);
  RAGERC("WATER DENSITY", density);
  FixedText<kRaTextLength> body;
  RAGETC("BODY NAME", body.span());
  return s + std::to_string(directory) + " " + std::to_string(multiple) + " " + std::to_string(gravity) + " " +
         std::to_string(density) + " " + body.str() + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = liskavor::fuzzStartSession("fileread_fuzz", "FILEREAD");
  gEmpty = modelState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  static constexpr const char* kForms[] = {"UIF", "UIU", "UIN"};
  static constexpr const char* kFormats[] = {"UIF Formatted", "UIU Unformatted", "UIN Direct Access"};
  const int form = data[0] % 3;
  fuzzIgnoreFileSizeSignal();
  fuzzWriteFile(gDir + "/in." + kForms[form], data + 1, size - 1);
  fuzzStopToolkit();
  fuzzStartToolkit();
  int xs = 0;
  ZbAiClear();
  XSPALT("Format", kFormats[form], xs);
  XSPTXT("Prefix", "", xs);
  XSPTXT("Name", "in", xs);
  ZbCbkCom& hooks = zbcbkcom();
  std::string action = "Fil+Rea+Acc";
  int status = -1;
  try {
    if (!hooks.beforeAccept()) std::abort();
    PCREAD(FText(action.data(), action.size()), status);
    if (status != kPcReadDone && status != kPcReadRefused) std::abort();
    // A read that was done leaves a body of the model current, or the
    // common directory when the file gave no body.
    if (status == kPcReadDone) {
      int directory = 0;
      RSGETD(directory);
      FixedText<kRaTextLength> body;
      RAGETC("BODY NAME", body.span());
      const std::vector<std::string> sets = pcListNames("SUP.NAM", " ", 1, kRsBodyNameLength);
      bool held = directory == 1;
      for (const std::string& n : sets) held = held || n == body.trimmed();
      if (!held) std::abort();
    }
    hooks.afterRefusal();
  } catch (const ProcessExit&) {
    std::abort();
  }
  if (modelState() != gEmpty) std::abort();
  return 0;
}
