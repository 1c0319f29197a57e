// The graphics core and the PostScript driver drawing polylines of 100,000
// points: through a driver that does nothing (the core's own cost) and
// into a PostScript file on /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/vorp.h"

namespace liskavor {
namespace {

constexpr int kPoints = 100000;

void drawPolyline() {
  LINE(0, 0, 0);
  for (int i = 1; i < kPoints; ++i) {
    const float t = static_cast<float>(i) / kPoints;
    LINE(t, 0.5f + 0.4f * std::sin(50.0f * t), 1);
  }
}

void BM_CoreLines(benchmark::State& state) {
  vorpReset();
  vorpInstallDriver(35, [](int op) {
    if (op == kDrvControl && (vorpdev().ctl[0] & 0x3F) == kCtlOpen) vorpdev().ctl[6] = 1;
  });
  CLICTL(1);
  NITDEV(35);
  for (auto _ : state) {
    BGNPIC(1);
    drawPolyline();
    ENDPIC();
  }
  RLSDEV(35);
  vorpDriversReset();
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CoreLines)->Unit(benchmark::kMillisecond);

void BM_PostScriptLines(benchmark::State& state) {
  vorpReset();
  registerPostscriptDriver();
  const int fd = ::open("/dev/null", O_WRONLY);
  CLICTL(1);
  for (auto _ : state) {
    const int opts[] = {fd};
    NITOPT(opts, 1);
    NITDEV(90);
    BGNPIC(1);
    drawPolyline();
    ENDPIC();
    RLSDEV(90);
  }
  ::close(fd);
  vorpDriversReset();
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PostScriptLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liskavor
