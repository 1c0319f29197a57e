// The second-order statistics kernel of a short-crested sea of 37
// directions x 50 frequencies (order N = 3700, what a second-order PRINT
// meets): assembling the Hermitian kernel from the blocks of every
// direction pair, the eigen-decomposition alone, and the whole of it with
// the residual check and the cumulant sums. Each runs once: the
// decomposition takes seconds. The peak resident size of the process is
// reported beside the times.
//
// bench/run_secondorder.sh runs it beside numpy.linalg.eigh on the same
// matrix (bench/secondorder_numpy.py), which the program writes with
// --write-kernel FILE (column-major complex64).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/statistics/cal2md.h"

namespace {

using namespace liskavor;

constexpr int kDirections = 37;
constexpr int kFrequencies = 50;
constexpr int kNd = kDirections * kFrequencies;
constexpr int kOrder = 2 * kNd;

struct Inputs {
  std::vector<float> sw;
  std::vector<So2Complex> sum, dif, f;
};

// Smooth synthetic transfer functions: the values of a direction pair
// depend on the frequencies and the directions, the difference diagonal is
// real, and the blocks of one direction are symmetric (sum) or Hermitian
// (difference).
So2Complex sumValue(int i, int j, int h, int k) {
  const float a = 0.1f * static_cast<float>(h + k) + 0.05f * static_cast<float>(i + j);
  return {std::cos(a), std::sin(a) * 0.5f};
}
So2Complex difValue(int i, int j, int h, int k) {
  const float a = 0.07f * static_cast<float>(h - k) + 0.03f * static_cast<float>(j - i);
  return {1.0f / (1.0f + 0.01f * static_cast<float>((h + k) * (i + j + 1))), h == k && i == j ? 0.0f : std::sin(a)};
}

Inputs inputs() {
  Inputs in;
  in.sw.resize(kNd);
  for (int i = 0; i < kDirections; ++i)
    for (int h = 0; h < kFrequencies; ++h) {
      const float w = 0.2f + 0.02f * static_cast<float>(h);
      const float s = 5.0f / std::pow(w, 5.0f) * std::exp(-1.25f / std::pow(w, 4.0f));
      const float spread = std::pow(std::cos((static_cast<float>(i) - 18.0f) * 0.0873f), 2.0f) / 18.5f;
      in.sw[static_cast<std::size_t>(i * kFrequencies + h)] = s * spread;
    }
  in.f.resize(kOrder);
  for (int p = 0; p < kNd; ++p) {
    const So2Complex hp(std::cos(0.01f * static_cast<float>(p)), std::sin(0.02f * static_cast<float>(p)));
    const float scale = 0.5f * std::sqrt(2.0f * in.sw[static_cast<std::size_t>(p)] * 0.02f);
    in.f[static_cast<std::size_t>(p)] = scale * std::conj(hp);
    in.f[static_cast<std::size_t>(p + kNd)] = scale * hp;
  }
  return in;
}

void assemble(const Inputs& in, std::vector<So2Complex>& a) {
  std::vector<So2Complex> sum(kFrequencies * kFrequencies), dif(kFrequencies * kFrequencies);
  for (int i = 1; i <= kDirections; ++i)
    for (int j = i; j <= kDirections; ++j) {
      for (int k = 0; k < kFrequencies; ++k)
        for (int h = 0; h < kFrequencies; ++h) {
          const auto cell = static_cast<std::size_t>(h + k * kFrequencies);
          // One direction: symmetric and Hermitian by construction.
          const int lo = i == j ? std::min(h, k) : h, hi = i == j ? std::max(h, k) : k;
          sum[cell] = sumValue(i, j, lo, hi);
          dif[cell] = i == j && h > k ? std::conj(difValue(i, j, k, h)) : difValue(i, j, h, k);
        }
      so2EnterBlock(kFrequencies, kNd, i, j, 0.02f, in.sw, dif, sum, a);
    }
}

void BM_SecondOrderKernel(benchmark::State& state) {
  const Inputs in = inputs();
  std::vector<So2Complex> a(static_cast<std::size_t>(kOrder) * kOrder);
  for (auto _ : state) {
    assemble(in, a);
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_SecondOrderKernel)->Unit(benchmark::kMillisecond);

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_SecondOrderEigen(benchmark::State& state) {
  const Inputs in = inputs();
  std::vector<So2Complex> a(static_cast<std::size_t>(kOrder) * kOrder);
  std::vector<float> w(kOrder);
  int info = 0;
  for (auto _ : state) {
    state.PauseTiming();
    assemble(in, a);
    state.ResumeTiming();
    info = so2HermitianEigen('V', kOrder, a, w);
    benchmark::DoNotOptimize(w.data());
  }
  state.counters["info"] = info;
  state.counters["lowest"] = w.front();
  state.counters["highest"] = w.back();
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SecondOrderEigen)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SecondOrderStatistics(benchmark::State& state) {
  const Inputs in = inputs();
  std::vector<So2Complex> a(static_cast<std::size_t>(kOrder) * kOrder);
  std::vector<float> results(kSo2Results);
  int failed = 0, status = 0;
  float check = 0.0f;
  for (auto _ : state) {
    assemble(in, a);
    status = so2Moments(kOrder, a, in.f, results, failed, check);
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["status"] = status;
  state.counters["mean"] = results[0];
  state.counters["variance"] = results[1] + results[2];
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SecondOrderStatistics)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The assembled kernel, column-major complex64, for the numpy reference.
int writeKernel(const char* path) {
  const Inputs in = inputs();
  std::vector<So2Complex> a(static_cast<std::size_t>(kOrder) * kOrder);
  assemble(in, a);
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return 1;
  const bool written = std::fwrite(a.data(), sizeof(So2Complex), a.size(), f) == a.size();
  return std::fclose(f) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-kernel") == 0) return writeKernel(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
