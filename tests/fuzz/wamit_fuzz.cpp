// Fuzz target: the WAMIT readers on arbitrary file contents.
//
// The first input byte chooses the reader (modulo the number of readers);
// the rest is the file it reads. The pairs come from a fixed force file of
// three periods and two headings, except for the pair builder itself, which
// reads the input. A scratch interface file takes the records, as in the
// import, and is closed again after every input. Every reader must end with
// status 0 or -1, and never write past its buffers.
//
// The scratch files are held to 64 MB (tests/fuzz/wam_scratch.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/import/hdrecords.h"
#include "app/import/wamit.h"
#include "filestore/kaplctrl.h"
#include "interface_file/rif.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/wam_scratch.h"

namespace {

std::string gDir;
// The direction-frequency pairs, allocated once.
std::vector<liskavor::WamPair> gPairs;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace liskavor;
  gDir = fuzzWamSetUp("wamit_fuzz");
  gPairs.resize(kWamMaxPairs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 1) return 0;
  const int choice = data[0] % 16;
  fuzzWriteFile(gDir + "/in.x", data + 1, size - 1);
  // The velocity reader reads three files in step: the input, and the
  // input again twice.
  fuzzWriteFile(gDir + "/in.y", data + 1, size - 1);

  wamcomReset();
  fuzzOpenScratch();
  RWDIMI(1025.0f, 100.0f, 1.0f, 9.80665f, 0.0f);

  const std::string prefix = gDir + "/";
  std::vector<WamPair>& pairs = gPairs;
  int npair = 0, st = 0;
  const bool builder = choice == 0;
  if (!wamOpen(kWamUnitMain, prefix, builder ? "in" : "ref", builder ? ".x" : ".3")) std::abort();
  WAMWDR(kWamUnitMain, 0.005f, 0.001f, npair, pairs, st);
  wamClose(kWamUnitMain);
  if (npair < 0 || npair > kWamMaxPairs || (st != 0 && st != -1)) std::abort();

  if (!builder) {
    const int M = kWamUnitMain, C = kWamUnitCompanion, T = kWamUnitThird;
    if (!wamOpen(M, prefix, "in", ".x") || !wamOpen(C, prefix, "in", ".y") || !wamOpen(T, prefix, "in", ".y"))
      std::abort();
    int nsym = 0;
    const std::array<int, 3> units{M, C, T};
    switch (choice) {
      case 1: WAMEXF(M, "W1EXFORC", npair, pairs, 0.005f, 0.001f, st); break;
      case 2: WAMMOT(M, "W1MOTION", npair, pairs, 0.005f, 0.001f, st); break;
      case 3: WAMMOC(M, C, "W1MOTION", npair, pairs, 0.005f, 0.001f, 2.0f, 9.81f, st); break;
      case 4: WAMMTX(M, "W1MATRIX", npair, pairs, 0.005f, 0.001f, st); break;
      case 5: WAMPNP(M, "W1PANPRE", npair, pairs, 0.005f, 0.001f, nsym, st); break;
      case 6: WAMRPP(M, "W1RPANPR", npair, pairs, 0.005f, 0.001f, st); break;
      case 7: WAMFPR(M, C, "WFLUIDKN", npair, pairs, 0.005f, 0.001f, 0, st); break;
      case 8: WAMFVL(units, "WFLUIDKN", npair, pairs, 0.005f, 0.001f, st); break;
      case 9: WAMHDR(M, "W2HDRIFT", npair, pairs, 0.005f, 0.001f, st); break;
      case 10: WAMWDD(M, "W2WDDMAT", npair, pairs, 0.005f, 0.001f, st); break;
      case 11: WAMMDR(M, "W2MDRIFT", npair, pairs, 0.005f, 0.001f, st); break;
      case 12: WAMP2P(M, "W2PANDIF", st); break;
      case 13: WAM2ND(M, "W2EXFDIF", st); break;
      case 14: WAMDFF(M, "W2EXFDIF", st); break;
      // The last point of the file on the free surface.
      default: WAMFPR(M, C, "WFLUIDKN", npair, pairs, 0.005f, 0.001f, 1, st); break;
    }
    for (const int u : units) wamClose(u);
    if (st != 0 && st != -1) std::abort();
  }
  fuzzCloseScratch();
  return 0;
}
