// Set-up shared by the fuzz targets that hand their input to a reader as a
// file: a scratch folder of their own, standard output silenced, the message
// module started, and the input written whole.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/messag.h"

namespace liskavor {

// Makes $TMPDIR/<name>.XXXXXX (else under /tmp) and returns its path.
inline std::string fuzzScratchSetUp(const char* name) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  int nstars = 5, mstaru = 5;
  MESSAG(6, nstars, mstaru);
  return dir;
}

// For the targets that write plot files: standard output silenced (error
// reports go there; the fuzzer needs only its own) and a descriptor of
// /dev/null returned for the plot file.
inline int fuzzNullPlotFile() {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  const int fd = open("/dev/null", O_WRONLY);
  if (fd < 0) std::abort();
  return fd;
}

// Holds the files the process writes to 64 MB, for LLVMFuzzerInitialize:
// a file that asks for gigabytes of tables (a few numbers of a WAMIT
// pressure file can, legitimately; an interface file's copy refuses more
// than 512 MB of them) fails as on a full disk, in a second, instead of
// taking minutes.
// fuzzIgnoreFileSizeSignal() goes at the start of every input.
inline void fuzzLimitFileSize() {
  constexpr rlim_t kLimit = 64u << 20;
  const rlimit limit{kLimit, kLimit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
}

// A write past the limit fails with EFBIG instead of ending the process
// with SIGXFSZ; set at the first input, since libFuzzer installs its own
// handler of the signal after the initialisation.
inline void fuzzIgnoreFileSizeSignal() {
  static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  if (!ignored) std::abort();
}

inline void fuzzWriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace liskavor
