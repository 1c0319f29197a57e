// Fuzz target: reading a sequential interface file (formatted card images
// or unformatted records) made of arbitrary bytes, record by record.
//
// The first input byte chooses the encoding (bit 0: unformatted) and the
// caller's array (bit 1: 9 words, else 10000, so that cut records are
// exercised); the rest is the file. No output file is selected, so the
// declarations a file announces are read but make no tables.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filestore/kaplctrl.h"
#include "interface_file/rif.h"
#include "platform/recio.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

std::string gDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = liskavor::fuzzScratchSetUp("rifseq_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  const bool unformatted = (data[0] & 1) != 0;
  const int ndim = (data[0] & 2) != 0 ? 9 : 10000;
  const std::string path = gDir + "/in.rif";
  fuzzWriteFile(path, data + 1, size - 1);

  rifReset();
  kaplReset(1000);
  kaplState().lineSink = [](KaplLineKind, std::int64_t, std::string_view) {};
  RioOpenSpec opening;
  opening.file = path;
  opening.status = RioStatus::Old;
  opening.form = unformatted ? RioForm::Unformatted : RioForm::Formatted;
  int ios = 0;
  rioOpen(20, opening, ios);
  if (ios != 0) return 0;
  int in = 20, none = 0, ierr = 0;
  SFIL73(in, unformatted ? "UNFORMATTED" : "FORMATTED", none, "DEFAULT", 0, ierr);
  std::vector<float> record(10000);
  for (int k = 0; k < 100000; ++k) {
    std::array<char, 8> name{};
    int nw = 0;
    GREC73(name, nw, record, ndim, ierr);
    if (nw < 0 || nw > ndim) std::abort();
    if (ierr < 0 || ierr == kRifEndOfData || ierr == kRifEndOfSuperelement) break;
  }
  rioClose(20, RioDisposition::Keep, ios);
  rifReset();
  return 0;
}
