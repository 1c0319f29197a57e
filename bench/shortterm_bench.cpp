// Response spectra and their moments m0, m1, m2, m4 against encounter
// frequencies for 50 responses x 36 headings x 201 frequencies x 100 sea
// states, three ways in one run:
//   BM_BatchMoments    the batch kernel that the long-term response,
//                      long-term fatigue and workability use for all cells
//                      of a direction (matrix products on one BLAS thread);
//   BM_BareProduct     the bare matrix product of the same shape
//                      (100 x 201 by 201 x 28,800 in double), the bound the
//                      batch kernel is held against;
//   BM_SeaStateAtATime the grid transfer and trapezoidal moments one
//                      spectrum and heading at a time (MORSPG, MOMOMS), as
//                      the short-term response and response-spectrum
//                      commands form each sea state.
// bench/run_shortterm.sh runs it beside the numpy form of the batch
// (bench/shortterm_numpy.py) and reports the times side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/statistics/stkernel.h"
#include "bench/shortterm_inputs.h"
#include "environment/momom.h"
#include "numerics/blas.h"

namespace {

using namespace liskavor;
using namespace liskavor::bench;

constexpr int kMoments = 4;

double sumM0(const std::vector<StMoments>& out) {
  double m0 = 0.0;
  for (const StMoments& m : out) m0 += m.m0;
  return m0;
}

void BM_BatchMoments(benchmark::State& state) {
  const ShortTermInputs in = shortTermInputs();
  std::vector<StMoments> out(static_cast<std::size_t>(kResponses) * kHeadings * kSeaStates);
  const StBatchInput batch{kFrequencies, kHeadings, kResponses, kSeaStates, in.grid, in.encounter, in.modulus,
                           in.spectra};
  for (auto _ : state) {
    stBatchMoments(batch, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sum_m0"] = sumM0(out);
}
BENCHMARK(BM_BatchMoments)->Unit(benchmark::kMillisecond);

void BM_BareProduct(benchmark::State& state) {
  const int columns = kMoments * kResponses * kHeadings;
  std::vector<double> a(static_cast<std::size_t>(kFrequencies) * kSeaStates, 0.5);
  std::vector<double> b(static_cast<std::size_t>(kFrequencies) * columns, 0.25);
  std::vector<double> c(static_cast<std::size_t>(kSeaStates) * columns);
  const BlasSingleThread oneThread;
  for (auto _ : state) {
    cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, kSeaStates, columns, kFrequencies, 1.0, a.data(),
                kFrequencies, b.data(), kFrequencies, 0.0, c.data(), kSeaStates);
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(BM_BareProduct)->Unit(benchmark::kMillisecond);

void BM_SeaStateAtATime(benchmark::State& state) {
  const ShortTermInputs in = shortTermInputs();
  std::vector<StMoments> out(static_cast<std::size_t>(kResponses) * kHeadings * kSeaStates);
  std::vector<float> response(kFrequencies);
  for (auto _ : state) {
    for (int r = 0; r < kResponses; ++r)
      for (int h = 0; h < kHeadings; ++h) {
        const std::size_t rh = static_cast<std::size_t>(r) * kHeadings + h;
        const std::span<const float> mod(in.modulus.data() + rh * kFrequencies, kFrequencies);
        const std::span<const float> enc(in.encounter.data() + static_cast<std::size_t>(h) * kFrequencies,
                                         kFrequencies);
        for (int s = 0; s < kSeaStates; ++s) {
          const std::span<const float> spectrum(in.spectra.data() + static_cast<std::size_t>(s) * kFrequencies,
                                                kFrequencies);
          MORSPG(kFrequencies, in.grid, mod, kFrequencies, in.grid, spectrum, response);
          StMoments& m = out[rh * kSeaStates + s];
          float hs = 0.0f, tz = 0.0f, eps = 0.0f;
          MOMOMS(kFrequencies, in.grid, enc, response, m.m0, m.m1, m.m2, m.m4, hs, tz, eps);
        }
      }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sum_m0"] = sumM0(out);
}
BENCHMARK(BM_SeaStateAtATime)->Unit(benchmark::kMillisecond);

}  // namespace
