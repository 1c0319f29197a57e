// Test helpers for the temporary files that stand in for standard output
// and standard error while a test captures what the program shows.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace liskavor {

// Everything written to F so far; later writes follow it.
inline std::string readStream(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fseek(f, 0, SEEK_END);
  return out;
}

// Empties F.
inline void clearStream(std::FILE* f) {
  std::fflush(f);
  ASSERT_EQ(ftruncate(fileno(f), 0), 0);
  std::rewind(f);
}

}  // namespace liskavor
