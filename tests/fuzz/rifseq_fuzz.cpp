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
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "platform/recio.h"

namespace {

std::string gDir;

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/rifseq_fuzz.XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  gDir = dir;
  int nstars = 5, mstaru = 5;
  liskavor::MESSAG(6, nstars, mstaru);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  const bool unformatted = (data[0] & 1) != 0;
  const int ndim = (data[0] & 2) != 0 ? 9 : 10000;
  const std::string path = gDir + "/in.rif";
  writeFile(path, data + 1, size - 1);

  rifReset();
  kaplReset(1000);
  kaplState().lineSink = [](KaplLineKind, std::int64_t, std::string_view) {};
  RioOpenSpec spec;
  spec.file = path;
  spec.status = RioStatus::Old;
  spec.form = unformatted ? RioForm::Unformatted : RioForm::Formatted;
  int ios = 0;
  rioOpen(20, spec, ios);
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
