// Fuzz target: reading a sequential interface file of unformatted records
// made of arbitrary bytes (see tests/fuzz/rifseq_input.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/rifseq_input.h"

namespace {

std::string gDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDir = liskavor::fuzzScratchSetUp("uiu_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return liskavor::fuzzSequentialInput(gDir, true, data, size);
}
