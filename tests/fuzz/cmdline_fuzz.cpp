// Fuzz target: the command-line parser and the argument-file reader.
//
// The input is split at its first NUL byte: the part before is the
// command-line tail, the part after is the content of the argument file
// (without a NUL, the whole input serves as both). Every run starts from an
// empty argument store, parses the tail with the program's section name, reads
// the file, and asks the store a few questions.
//
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "foundation/cmdline.h"

namespace {

std::string gArgFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The parser reports on standard output; the fuzzer needs only its own.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/cmdline_fuzz.XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) std::abort();
  close(fd);
  gArgFile = path;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string tail = nul == std::string::npos ? input : input.substr(0, nul);
  const std::string file = nul == std::string::npos ? input : input.substr(nul + 1);

  if (std::FILE* f = std::fopen(gArgFile.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }

  argStoreReset();
  const char* vector[] = {"LISKAVOR", tail.c_str()};
  ParseCommandLine(nullptr, 2, vector);
  StoreArg(kArgFileName, 0, 0.0, "ARGFILE", gArgFile.c_str());
  ReadArgFile("LISKAVOR");

  int status = 0;
  for (const char* name : {"PREFIX", "NAME", "STATUS", "INTERFACE", "ARG1", "P", "", tail.c_str()}) {
    (void)ArgGiven(name);
    (void)ArgGetInt(name, status);
    (void)ArgGetText(name, status);
  }
  bool negated = false;
  (void)FindKnownArg(tail.c_str(), negated);
  (void)ArgCommandLine();
  return 0;
}
