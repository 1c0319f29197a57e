// The whole second-order PRINT (PRI2ST: the kernel read from the model and
// assembled, decomposed and checked for the response and for its time
// derivative, the statistics and three extremes printed) of a heave
// response in a short-crested sea of 31 directions x 50 frequencies, kernel
// order 3100: the largest short-crested case of 50 frequencies that one
// model directory can hold. The model is built in a scratch folder through
// the access routines: the difference-frequency function for all 961
// ordered direction pairs (the print wants the full set), 2500 frequency
// pairs each, about 16,000 words a pair; a directory holds at most
// 16,777,216 words, so 37 directions (1369 pairs) or the sum-frequency
// function beside it do not fit. The eigen-solve alone at order 3700 is
// measured by run_secondorder.sh.
//
// A benchmark, not a test: it is never registered with CTest. Run it from
// the Release build:
//   build-release/bench/liskavor_bench_secondorder_print
// It prints the wall and CPU time of the PRINT, the peak resident size,
// and the statistics lines.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>

#include "app/presentation/tests/print_fixture.h"
#include "app/rstrc.h"
#include "app/rsdirkeep.h"

namespace liskavor {
namespace {

constexpr int kDirections = 31;
constexpr int kFrequencies = 50;
using Cf = std::complex<float>;

// A smooth synthetic difference-frequency transfer function, real where the
// two frequencies are equal (for every pair of directions).
Cf difValue(int i, int j, int h, int k) {
  const float a = 0.07f * static_cast<float>(h - k) + 0.03f * static_cast<float>(j - i);
  return {0.01f / (1.0f + 0.01f * static_cast<float>((h + k) * (i + j + 1))),
          h == k ? 0.0f : 0.01f * std::sin(a)};
}

class SecondOrderPrint : public PrintTest {};

TEST_F(SecondOrderPrint, ShortCrested31Directions50Frequencies) {
  {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    functionRow("SPC1", "WAV-SPC-USER", "flat", {2, 0, 8}, {0.1f, 3.0f}, {0.5f, 0.5f});
    functionRow("COS2", "WAV-SPR-COS", "cos squared", {2}, {}, {});
  }
  std::vector<float> freqs(kFrequencies);
  for (int h = 0; h < kFrequencies; ++h) freqs[static_cast<std::size_t>(h)] = 0.2f + 0.02f * static_cast<float>(h);
  secondOrderRow("MOTDIF3");
  // Spread evenly over the 180 degrees around the main direction 90.
  const auto direction = [](int i) { return 180.0f / static_cast<float>(kDirections - 1) * static_cast<float>(i - 1); };
  std::vector<float> f1, f2, dre, dim;
  for (int i = 1; i <= kDirections; ++i) {
    std::vector<float> re(kFrequencies), im(kFrequencies);
    for (int h = 0; h < kFrequencies; ++h) {
      re[static_cast<std::size_t>(h)] = std::cos(0.1f * static_cast<float>(h + i));
      im[static_cast<std::size_t>(h)] = std::sin(0.2f * static_cast<float>(h - i));
    }
    transfer("HEAVE", "RIGID-MOTION", 1, 0.0f, direction(i), 0.0f, freqs, re, im);
    for (int j = 1; j <= kDirections; ++j) {
      f1.clear(), f2.clear(), dre.clear(), dim.clear();
      for (int k = 0; k < kFrequencies; ++k)
        for (int h = 0; h < kFrequencies; ++h) {
          f1.push_back(freqs[static_cast<std::size_t>(h)]);
          f2.push_back(freqs[static_cast<std::size_t>(k)]);
          // Hermitian over the pairs: (j, i) at (k, h) is the conjugate of (i, j) at (h, k).
          const bool upper = i < j || (i == j && h <= k);
          const Cf d = upper ? difValue(i, j, h, k) : std::conj(difValue(j, i, k, h));
          dre.push_back(d.real()), dim.push_back(d.imag());
        }
      int st = 0;
      const int n = static_cast<int>(f1.size());
      PUT2TD("MOTDIF3", direction(i), direction(j), 0.0f, n, f1, f2, dre, dim, st);
      ASSERT_EQ(st, 0) << msgs();
    }
  }
  msgs();
  screenLines();

  const std::vector<float> p = {0.01f, 0.1f, 0.5f};
  int status = 99;
  const auto wall0 = std::chrono::steady_clock::now();
  const std::clock_t cpu0 = std::clock();
  PRI2ST("Difference", "First Order Included", "MOTION-3", "SPC1", "COS2", 90.0f, 3, p, 0.0f, status);
  const std::clock_t cpu1 = std::clock();
  const auto wall1 = std::chrono::steady_clock::now();
  EXPECT_EQ(status, 0) << msgs();
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("second-order PRINT of the difference frequencies, 31 directions x 50 frequencies (order 3100):\n");
  std::printf("  wall %.2f s, CPU %.2f s (all threads), peak resident %.0f MB\n",
              std::chrono::duration<double>(wall1 - wall0).count(),
              static_cast<double>(cpu1 - cpu0) / CLOCKS_PER_SEC, static_cast<double>(u.ru_maxrss) / 1024.0);
  for (const std::string& line : screenLines()) std::printf("  | %s\n", line.c_str());
}

}  // namespace
}  // namespace liskavor
