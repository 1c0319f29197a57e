// Response spectra and their moments m0, m1, m2, m4 against encounter
// frequencies for 50 responses x 36 headings x 201 frequencies x 100 sea
// states, the batch kernel of the short-term statistics.
// bench/run_shortterm.sh runs it beside the numpy form of the same
// mathematics (bench/shortterm_numpy.py) and reports both times.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/statistics/stkernel.h"
#include "bench/shortterm_inputs.h"

namespace {

using namespace liskavor;
using namespace liskavor::bench;

void BM_ShortTermMoments(benchmark::State& state) {
  const ShortTermInputs in = shortTermInputs();
  std::vector<StMoments> out(static_cast<std::size_t>(kResponses) * kHeadings * kSeaStates);
  const StBatchInput batch{kFrequencies, kHeadings, kResponses, kSeaStates, in.grid, in.encounter, in.modulus,
                           in.spectra};
  for (auto _ : state) {
    stBatchMoments(batch, out);
    benchmark::DoNotOptimize(out.data());
  }
  double m0 = 0.0;
  for (const StMoments& m : out) m0 += m.m0;
  state.counters["sum_m0"] = m0;
}
BENCHMARK(BM_ShortTermMoments)->Unit(benchmark::kMillisecond);

}  // namespace
