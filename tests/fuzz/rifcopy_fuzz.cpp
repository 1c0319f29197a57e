// Fuzz target: FILE READ's opening of a results interface file (RSRIFO).
// A sequential one is copied into a scratch direct-access file, and when
// the copy stops at a record it cannot read, the refusal says where (the
// line or record of the file) and why; a direct-access one is opened read
// only and its first results set selected.
//
// The first input byte chooses the form (modulo 3: formatted, .UIF;
// unformatted, .UIU; direct access, .UIN); the rest is the file. A session on a new model is
// started once in the target's scratch folder, for the settings the
// opening reads; every input is then one opening on a toolkit started
// afresh (its own scratch file keeps what every input wrote), and the
// interface file it leaves open is closed again as FILE READ closes it. A
// status other than 0 or -1 is a fault, as is a fatal error.
//
// A pointer table of the scratch file is written whole. The copy makes a
// table that a declaration asks for only as far as its records fill it,
// so that a few bytes no longer write gigabytes (the seed huge_table), and
// refuses a record whose reference numbers would make the tables together
// pass 2^26 entries (512 MB). The files are still held to 64 MB
// (fuzzLimitFileSize): a record that asks for tables between the two fails
// as on a full disk, in a second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/import/rsrifo.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/rif_toolkit.h"

namespace {

std::string gDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = liskavor::fuzzStartSession("rifcopy_fuzz", "RIFCOPY");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  static constexpr const char* kForms[] = {"UIF", "UIU", "UIN"};
  const char* form = kForms[data[0] % 3];
  fuzzIgnoreFileSizeSignal();
  fuzzWriteFile(gDir + "/in." + form, data + 1, size - 1);
  fuzzStopToolkit();
  fuzzStartToolkit();
  int file = 0, status = 0;
  try {
    RSRIFO("", "in", form, file, status);
  } catch (const ProcessExit&) {
    std::abort();
  }
  if (status != 0 && status != -1) std::abort();
  if (status == 0) {
    int ierr = 0;
    CLOS73(0, ierr);
  }
  return 0;
}
