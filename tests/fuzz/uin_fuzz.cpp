// Fuzz target: opening and walking a direct-access interface file made of
// arbitrary bytes (the seeds are valid files written by the test-only
// writer, so mutations patch real block chains, directories and headers).
//
// The first input byte chooses the results set asked for (0, 1 or its own
// value); the rest is the file. Every run starts the data handling system
// and the toolkit afresh, opens the file for reading, selects the set,
// positions every loaded group, reads its pointer table and follows the
// chains it points to, reads a few records of it in order and part of its
// first record, and closes everything, the descriptors of the data handling
// system's scratch arrays included.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filestore/kaplctrl.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/rif_toolkit.h"

namespace {

std::string gDir;

// Reads the first entries of a group's table and follows a few chains.
void walkGroup(const liskavor::RifGroup& g) {
  using namespace liskavor;
  if (g.temporary() || g.IPTAB <= 0) return;
  const std::int64_t n = std::min<std::int64_t>(rifTableExtent(g), 64);
  std::array<std::int64_t, 64> entries{};
  if (!rifReadIntegers(g.IFTAB, g.IPTAB + 1, std::span(entries.data(), static_cast<std::size_t>(n)))) {
    rifKaplClear();
    return;
  }
  for (std::int64_t k = 0; k < n; ++k) {
    std::int64_t at = entries[static_cast<std::size_t>(k)];
    for (int step = 0; step < 8 && at > 0; ++step) {
      std::array<std::int64_t, 3> ref{};
      if (!rifRecordReferences(g, at, ref)) break;
      if (g.irec() != 5) break;
      std::int64_t next = 0;
      if (!rifReadChainWord(g.IFTAB, g.ntab(), at, next)) break;
      at = next;
    }
    rifKaplClear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = liskavor::fuzzScratchSetUp("uin_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::string path = gDir + "/in.uin";
  fuzzWriteFile(path, data + 1, size - 1);

  fuzzStartToolkit();
  int ierr = 0;

  std::array<char, 16> status{};
  status.fill(' ');
  std::copy_n("READ", 4, status.begin());
  OPEN73(1, "", path, "", status);
  if (std::string_view(status.data(), 7) == "RESULTS") {
    int set = choice < 2 ? choice : choice % 8;
    CSEL73(set, ierr);
    const RifCom& r = rifcom();
    for (int g = 1; g <= r.groupCount; ++g) {
      const std::string_view name = r.names[static_cast<std::size_t>(g - 1)].view();
      int IND = 0, NREF = 0, IREC = 0;
      FDGI73(name, IND, NREF, IREC, ierr);
      RWND73(name, 1, ierr);
      walkGroup(r.groups[static_cast<std::size_t>(g - 1)]);
      // A few records in the group's order, then part of the first one.
      std::array<float, 64> record{};
      for (int k = 0; k < 4; ++k) {
        FixedText<8> wanted(name);
        int nw = 0;
        GREC73(wanted.span(), nw, record, 64, ierr);
        if (nw < 0 || nw > 64) std::abort();
        if (ierr < 0 || ierr == kRifEndOfGroup) break;
      }
      const std::array<int, 3> first{1, 1, 1};
      int nwr = 0, nrec = 32;
      GREM73(name, nwr, first, NREF, 1 + choice % 16, record, nrec, ierr);
      if (ierr == 0 && (nwr < 0 || nwr > 32)) std::abort();
      kaplState().ctrl.IERR = 0;
    }
  }
  CLOS73(1, ierr);
  fuzzStopToolkit();
  return 0;
}
