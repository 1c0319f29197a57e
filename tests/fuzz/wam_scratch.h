// Set-up shared by the fuzz targets of the WAMIT conversion (wamit_fuzz,
// wamcnv_fuzz): a fixed force file for the direction-frequency pairs, the
// interface-file toolkit started once, as at the program's start, and for
// every input a scratch interface file opened with the import's record
// tables, as FILE READ does it, and closed again.
//
// A file's highest panel and mode numbers size the pointer table of the
// pressure records, which is written whole: a few lines with large numbers
// ask for gigabytes of table, legitimately, and take minutes. The scratch
// files are therefore held to 64 MB (fuzzLimitFileSize): a larger table
// fails as a full disk does, through the readers' own failure path.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/import/hdrecords.h"
#include "interface_file/rif.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/rif_toolkit.h"

namespace liskavor {

// A fixed force file of three periods and two headings, for the pairs of
// a target whose input has none.
inline constexpr char kFuzzWamForces[] =
    " 20.0  0.0  1  1.0  0.0  1.0  0.0\n 20.0 90.0  1  1.0  0.0  1.0  0.0\n"
    " 10.0  0.0  1  1.0  0.0  1.0  0.0\n 10.0 90.0  1  1.0  0.0  1.0  0.0\n"
    "  5.0  0.0  1  1.0  0.0  1.0  0.0\n  5.0 90.0  1  1.0  0.0  1.0  0.0\n";

// For LLVMFuzzerInitialize: the target's scratch folder (returned) with
// the fixed force file in it as ref.3, the files the process writes held
// to 64 MB, and the toolkit started (once: starting it for every input
// made the targets too slow to fuzz).
inline std::string fuzzWamSetUp(const char* name) {
  const std::string dir = fuzzScratchSetUp(name);
  fuzzWriteFile(dir + "/ref.3", reinterpret_cast<const std::uint8_t*>(kFuzzWamForces), sizeof kFuzzWamForces - 1);
  fuzzLimitFileSize();
  fuzzStartToolkit();
  return dir;
}

namespace fuzzwam {

// Opens the scratch interface file and declares the record tables; the
// status of the declarations.
inline int openInterfaceFile() {
  std::array<char, 16> opened;
  opened.fill(' ');
  std::copy_n("SCRATCH", 7, opened.begin());
  OPEN73(1, "", "", "UIN", opened);
  int in = 1, out = 1, ierr = 0;
  SFIL73(in, "KAPLIN", out, "KAPLIN", -1, ierr);
  if (ierr != 0) std::abort();
  RSRIFD(ierr);
  return ierr;
}

}  // namespace fuzzwam

// The scratch interface file of one input, current for input and output.
inline void fuzzOpenScratch() {
  fuzzIgnoreFileSizeSignal();
  if (fuzzwam::openInterfaceFile() >= 0) return;
  // The toolkit's own scratch file outlives the inputs and grows with them,
  // under the same limit: after some thousands of inputs it is full, and
  // the toolkit starts afresh. On a fresh toolkit the declarations must
  // succeed.
  int ierr = 0;
  CLOS73(1, ierr);
  fuzzStopToolkit();
  fuzzStartToolkit();
  if (fuzzwam::openInterfaceFile() < 0) std::abort();
}

// Closes the scratch interface file of the input.
inline void fuzzCloseScratch() {
  int ierr = 0;
  CLOS73(1, ierr);
  if (ierr < 0) std::abort();
}

}  // namespace liskavor
