// Response spectrum and moments of one sea state: a transfer function per
// wave direction carried onto the spectrum's 201-point grid, its trapezoidal
// moments, and the spreading-weighted sum, for 36 directions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "environment/modisp.h"
#include "environment/momom.h"
#include "environment/mowspc.h"

namespace liskavor {
namespace {

constexpr int kFrequencies = 201;
constexpr int kDirections = 36;
constexpr int kTransferFrequencies = 60;

// The constructor does all the preparation, so both benchmarks build it outside their timing loops
// and only read it while the clock runs.
struct SeaState {
  std::vector<float> omega = std::vector<float>(kFrequencies);
  std::vector<float> spectrum = std::vector<float>(kFrequencies);
  std::vector<float> w = std::vector<float>(kTransferFrequencies);
  std::vector<std::vector<float>> modulus;  // per direction
  std::vector<float> weight = std::vector<float>(kDirections);

  SeaState() {
    MOLINS(4.0f, 0.1f, omega, kFrequencies);
    float hs = 4.0f, tz = 8.0f, alpha = 0.0f, omegaP = 0.0f;
    int status = 0;
    MOWSPC(kWspcJonswap, kFrequencies, omega, spectrum, hs, tz, alpha, omegaP, 0.0f, 3.3f, 0.07f,
           0.09f, 9.81f, status);
    MOLINS(5.0f, 0.05f, w, kTransferFrequencies);
    for (int d = 0; d < kDirections; ++d) {
      std::vector<float> h(kTransferFrequencies);
      // The step is 10 degrees in radians, so d = 35 gives 350 degrees and no direction occurs
      // twice.
      const float beta = 0.17453292f * static_cast<float>(d);
      for (int j = 0; j < kTransferFrequencies; ++j) {
        // A heave-like response: 1 at low frequency, a resonance, decay.
        const float x = w[j] / (0.6f + 0.1f * std::cos(beta));
        // At x = 1 the first term vanishes and h is 1 / sqrt(0.04) = 5. The peak lies at w = 0.7
        // for d = 0 and at 0.5 for d = 18, so the curves differ between directions.
        h[j] = 1.0f / std::sqrt((1 - x * x) * (1 - x * x) + 0.04f * x * x);
      }
      modulus.push_back(std::move(h));
    }
    std::vector<float> theta(kDirections);
    // Dividing by kDirections - 1 puts the last angle on +pi/2, as the first is on -pi/2. These
    // angles serve only the weights; the curves above use beta.
    for (int d = 0; d < kDirections; ++d) theta[d] = -1.5707964f + 3.1415927f * d / (kDirections - 1);
    float total = 0.0f;
    MOCOSP(2, theta, kDirections, weight, total);
  }
};

void BM_ResponseSpectrumAndMoments(benchmark::State& state) {
  const SeaState sea;
  std::vector<float> response(kFrequencies);
  for (auto _ : state) {
    float sum0 = 0.0f, sum2 = 0.0f;
    for (int d = 0; d < kDirections; ++d) {
      // One response buffer serves all directions, so its moments must be taken before the next
      // direction overwrites it.
      MORSPG(kTransferFrequencies, sea.w, sea.modulus[d], kFrequencies, sea.omega, sea.spectrum,
             response);
      float m0, m1, m2, m4, hs, tz, eps;
      MOMOMS(kFrequencies, sea.omega, sea.omega, response, m0, m1, m2, m4, hs, tz, eps);
      sum0 += sea.weight[d] * m0;
      sum2 += sea.weight[d] * m2;
    }
    // Without this the compiler could drop the sums, and the work behind them, as unused.
    benchmark::DoNotOptimize(sum0);
    benchmark::DoNotOptimize(sum2);
  }
  // An item is one direction, so each iteration counts as 36.
  state.SetItemsProcessed(state.iterations() * kDirections);
}
BENCHMARK(BM_ResponseSpectrumAndMoments);

// The same sea state as a gamma spectrum, moments in closed form.
void BM_ExactMoments(benchmark::State& state) {
  const SeaState sea;
  std::vector<std::vector<float>> squared;
  // The squares are formed before the timing loop, so their cost stays out of the measured time.
  for (const auto& h : sea.modulus) {
    std::vector<float> s(h.size());
    for (std::size_t j = 0; j < h.size(); ++j) s[j] = h[j] * h[j];
    squared.push_back(std::move(s));
  }
  for (auto _ : state) {
    float sum0 = 0.0f;
    for (int d = 0; d < kDirections; ++d) {
      float m[3];
      int status = 0;
      MOSMOM(kTransferFrequencies, sea.w, squared[d], 4.0f, 8.0f, 5.0f, 4.0f, m, status);
      if (status != kMomOk) state.SkipWithError("exact moments refused");
      sum0 += sea.weight[d] * m[0];
    }
    benchmark::DoNotOptimize(sum0);
  }
  state.SetItemsProcessed(state.iterations() * kDirections);
}
BENCHMARK(BM_ExactMoments);

}  // namespace
}  // namespace liskavor
