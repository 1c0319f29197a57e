// Hidden-line removal of a 200 x 200 surface: the visibility of every
// node and the mesh cut where the surface hides it, drawn through a driver
// that does nothing, so the figure is the surface module's own cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/graph/grfcom.h"
#include "graphics/graph/surface/m3com.h"
#include "graphics/vorp.h"

namespace liskavor {
namespace {

constexpr int kNodes = 200;

// Two peaks and a ripple: enough relief for a good share of hidden lines.
std::vector<float> surface() {
  std::vector<float> z;
  for (int j = 0; j < kNodes; ++j) {
    for (int i = 0; i < kNodes; ++i) {
      const float x = static_cast<float>(i) / (kNodes - 1), y = static_cast<float>(j) / (kNodes - 1);
      const float a = (x - 0.3f) * (x - 0.3f) + (y - 0.35f) * (y - 0.35f);
      const float b = (x - 0.7f) * (x - 0.7f) + (y - 0.6f) * (y - 0.6f);
      z.push_back(std::exp(-a / 0.01f) + 0.6f * std::exp(-b / 0.02f) + 0.05f * std::sin(20 * x) * std::cos(15 * y));
    }
  }
  return z;
}

void BM_HiddenLineSurface(benchmark::State& state) {
  vorpReset();
  grfReset();
  m3Reset();
  vorpInstallDriver(35, [](int op) {
    if (op == kDrvControl && (vorpdev().ctl[0] & 0x3F) == kCtlOpen) vorpdev().ctl[6] = 1;
  });
  CLICTL(1);
  NITDEV(35);
  const std::vector<float> z = surface();
  std::vector<std::int32_t> work((kNodes * kNodes + 15) / 16);
  for (auto _ : state) {
    BGNPIC(1);
    VUAND(-30, 30, 0);
    PLOMA3(z, kNodes, kNodes, 0, 1, 0, 1, work, static_cast<int>(work.size()));
    M3GRID(0, 1, 1, 1, 0, 1, z, kNodes, work);
    ENDPIC();
    if (vorpStopped()) state.SkipWithError("the surface was refused");
  }
  RLSDEV(35);
  vorpDriversReset();
  state.SetItemsProcessed(state.iterations() * kNodes * kNodes);
}
BENCHMARK(BM_HiddenLineSurface)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liskavor
