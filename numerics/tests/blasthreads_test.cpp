#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/blas.h"

namespace liskavor {
namespace {

int threadsOfProcess() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/task");
  if (d == nullptr) return -1;
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  return n;
}

// After the worker threads are ended, the library keeps its thread count,
// and the first product large enough to share starts the workers again and
// gives the product a plain triple loop gives.
TEST(BlasThreads, StoppedPoolStartsAgainForALargeProduct) {
  const int before = openblas_get_num_threads();
  // Four workers whatever OPENBLAS_NUM_THREADS says, so that the pool has
  // threads to end and to start again.
  openblas_set_num_threads(4);
  const int threadsBefore = threadsOfProcess();
  blasStopIdleThreads();
  EXPECT_EQ(openblas_get_num_threads(), 4);
  EXPECT_LE(threadsOfProcess(), threadsBefore);

  const int n = 400;
  std::vector<double> a(static_cast<std::size_t>(n) * n), b(a.size()), c(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    a[k] = std::sin(static_cast<double>(k));
    b[k] = std::cos(0.5 * static_cast<double>(k));
  }
  const int threadsStopped = threadsOfProcess();
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(), n);
  EXPECT_GT(threadsOfProcess(), threadsStopped);
  double worst = 0.0;
  for (int j = 0; j < n; j += 37) {
    for (int i = 0; i < n; i += 41) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[static_cast<std::size_t>(i + k * n)] * b[static_cast<std::size_t>(k + j * n)];
      worst = std::fmax(worst, std::fabs(s - c[static_cast<std::size_t>(i + j * n)]));
    }
  }
  EXPECT_LT(worst, 1e-11);
  openblas_set_num_threads(before);
}

}  // namespace
}  // namespace liskavor
