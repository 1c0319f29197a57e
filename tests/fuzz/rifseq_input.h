// The body of the fuzz targets that read a sequential interface file
// (formatted card images: uif_fuzz; unformatted records: uiu_fuzz) made of
// arbitrary bytes, record by record.
//
// The first input byte chooses the caller's array (bit 1: 9 words, else
// 10000, so that cut records are exercised; bit 2: cut records are
// continued with GREM73 in pieces of 5 words); the rest is the file. No
// output file is selected, so the declarations a file announces are read
// but make no tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filestore/kaplctrl.h"
#include "interface_file/rif.h"
#include "platform/recio.h"
#include "tests/fuzz/fuzz_files.h"

namespace liskavor {

inline int fuzzSequentialInput(const std::string& dir, bool unformatted, const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int ndim = (data[0] & 2) != 0 ? 9 : 10000;
  const bool continued = (data[0] & 4) != 0;
  const std::string path = dir + "/in.rif";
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
    // The rest of a cut record, a few pieces of it.
    for (int piece = 0; continued && ierr == kRifTruncated && piece < 100; ++piece) {
      int nwr = 0, nrec = 5;
      GREM73(std::string_view(name.data(), name.size()), nwr, {}, 0, nw + 1, record, nrec, ierr);
      if (nrec < 0 || nrec > 5) std::abort();
      if (ierr < 0) break;
    }
    if (ierr < 0) break;
  }
  rioClose(20, RioDisposition::Keep, ios);
  rifReset();
  return 0;
}

}  // namespace liskavor
