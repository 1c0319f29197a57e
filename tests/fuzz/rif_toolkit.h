// The interface-file toolkit started as at the program's start (print unit
// 6, the data handling system silent, 10 scratch arrays on units 10 and
// 11, one MD-file on unit 12), and stopped with every file it opened
// closed, for the fuzz targets that read or write direct-access interface
// files.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filestore/kaplctrl.h"
#include "filestore/mdfile.h"
#include "interface_file/rif.h"

namespace liskavor {

inline void fuzzStartToolkit() {
  kaplReset(200000);
  rifReset();
  kaplState().lineSink = [](KaplLineKind, std::int64_t, std::string_view) {};
  int ncda = 10;
  const std::array<int, 2> cd{10, 11};
  const std::array<int, 1> md{12};
  int ierr = 0;
  UIFTOL(6, -1, ncda, cd, 1, md, ierr);
  if (ierr != 0) std::abort();
}

// Closes the files of the data handling system, those of its scratch
// arrays included, and forgets the toolkit: a target that starts it again
// for every input leaves no descriptor behind. The interface files are
// closed (CLOS73) before.
inline void fuzzStopToolkit() {
  kaplState().ctrl.IERR = 0;
  MACL02(0);
  kaplState().ctrl.IERR = 0;
  kaplReset(100);
  rifReset();
}

}  // namespace liskavor
