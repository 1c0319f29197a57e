// Fuzz target: opening an MD-file made of arbitrary bytes.
//
// The first input byte chooses the open (status OLD, READ, RESTART, EXTEND or
// ANY, with or without an allocation account, under a ".md" or a ".uin" name,
// which also runs the byte-order detection); the rest is the file. Every run
// starts the data handling system afresh with a small work area, opens the
// file as MD-file 1, reads what its control information claims, allocates
// and releases an area when the file got an account, and closes everything.
//
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplstart.h"
#include "filestore/mdfile.h"
#include "filestore/mdxfer.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

std::string gDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = liskavor::fuzzScratchSetUp("mdopen_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  static constexpr const char* kStatus[] = {"OLD", "READ", "RESTART", "EXTEND", "ANY", "OLD", "READ", "OLD"};
  const std::string status = kStatus[choice & 7];
  const std::int64_t unit = (choice & 8) ? 12 : 0;
  const std::string path = gDir + ((choice & 16) ? "/in.uin" : "/in.md");
  fuzzWriteFile(path, data + 1, size - 1);

  kaplReset(60000);
  KaplState& s = kaplState();
  s.lineSink = [](KaplLineKind, std::int64_t, std::string_view) {};
  s.ctrl.IPSWCD = s.ctrl.IPSWMD = s.ctrl.IPSWAL = s.ctrl.IPSWSA = -1;
  const std::array<std::int64_t, 2> mnws{1, 1}, mmdfu{0, 0};
  const std::array<std::int64_t, 2> mcdfu{10, 11};
  std::int64_t nsf = 0;
  std::int64_t nwr = 256;
  OPEN00(12, 2, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
  if (s.ctrl.IERR != 0) std::abort();

  std::string cname = path;
  cname.resize(300, ' ');
  std::string st = status;
  st.resize(8, ' ');
  MAOP02(1, 1, unit, cname, st);
  if (s.ctrl.IERR >= 0) {
    // Read around what the file claims to hold.
    // The file's MRC may be any 64-bit value; the reads start near it.
    const std::int64_t mrc = std::clamp<std::int64_t>(s.word(19), 1, std::int64_t{1} << 40);
    std::vector<std::int64_t> ints(64);
    std::vector<float> singles(64);
    std::int64_t ipt = mrc > 40 ? mrc - 40 : 1;
    MARI02(1, ipt, 64, ints);
    s.ctrl.IERR = 0;
    ipt = 2 * (mrc > 40 ? mrc - 40 : 1) + 1;
    MARS02(1, ipt, 64, singles);
    s.ctrl.IERR = 0;
    std::int64_t f = 1;
    const std::int64_t p = IAMI03(f, 100);
    if (s.ctrl.IERR >= 0 && p > 0) REMI03(1, p, 100);
  }
  s.ctrl.IERR = 0;
  MACL02(0);
  kaplReset(100);
  return 0;
}
