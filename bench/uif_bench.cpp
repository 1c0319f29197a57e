// FILE READ of a formatted results interface file: one body, the six
// rigid-body motions at 37 headings and 25, 50, 100 or 200 frequencies
// (each record a WDRESREF and a W1MOTION), converted into the scratch
// interface file and transferred into a new model. The counter per_line is
// the time per line of the file: it should stay flat from the smallest to
// the largest size, 8 times the smallest (the conversion and the transfer
// grow with the file, not with its square). 200 frequencies is near the
// model's limit of a transfer function (201).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/pcread.h"
#include "bench/bench_model.h"
#include "platform/ftext.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

constexpr int kHeadings = 37;

// Writes record NAME with its words (the count first, as the file has it)
// four to a card; returns the number of lines written.
std::int64_t card(std::FILE* f, const char* name, const std::vector<double>& words) {
  std::vector<double> all{static_cast<double>(words.size() + 1)};
  all.insert(all.end(), words.begin(), words.end());
  std::int64_t lines = 0;
  for (std::size_t k = 0; k < all.size(); k += 4, ++lines) {
    std::fprintf(f, "%-8s", k == 0 ? name : "");
    for (std::size_t i = k; i < k + 4; ++i) std::fprintf(f, "%16.8E", i < all.size() ? all[i] : 0.0);
    std::fprintf(f, "\n");
  }
  return lines;
}

// The file of `frequencies` frequencies as NAME.UIF; returns its lines.
std::int64_t writeUif(const std::string& name, int frequencies) {
  std::FILE* f = std::fopen((name + ".UIF").c_str(), "w");
  std::int64_t lines = card(f, "WGLOBDEF", {9.81, 1025.0, 0, 0});
  lines += card(f, "WBODCON", {1, 1, 1, 1, 1, 0.0});
  std::vector<double> body(31, 0.0);
  body[0] = 1;
  body[1] = 100.0;
  lines += card(f, "WBODY", body);
  int r = 0;
  for (int h = 0; h < kHeadings; ++h) {
    const double heading = h * M_PI / 18.0;
    for (int k = 0; k < frequencies; ++k) {
      const double omega = 0.1 + 1.9 * k / frequencies;
      ++r;
      lines += card(f, "WDRESREF", {double(r), 1, 2, 1, double(h + 1), heading, 2, double(k + 1), omega});
      const double a = 1 / (1 + omega * omega), b = -0.2 * omega;
      lines += card(f, "W1MOTION",
                    {1, double(r), 1, a, b, 2 * a, 2 * b, 3 * a, 3 * b, 4 * a, 4 * b, 5 * a, 5 * b, 6 * a, 6 * b});
    }
  }
  std::fprintf(f, "%-8s%16.8E%16.8E%16.8E%16.8E\n", "IEND", 0.0, 0.0, 0.0, 0.0);
  ++lines;
  std::fclose(f);
  return lines;
}

void BM_UifFileRead(benchmark::State& state) {
  const int frequencies = static_cast<int>(state.range(0));
  const std::string name = "MOTIONS" + std::to_string(frequencies);
  const std::int64_t lines = writeUif(name, frequencies);
  for (auto _ : state) {
    state.PauseTiming();
    startBenchModel("UIFBENCH");
    int xs = 0;
    ZbAiClear();
    XSPALT("Format", "UIF Formatted", xs);
    XSPTXT("Prefix", "", xs);
    XSPTXT("Name", name, xs);
    std::string action = "Fil+Rea+Acc";
    int status = 0;
    state.ResumeTiming();
    PCREAD(FText(action.data(), action.size()), status);
    if (status != 0) state.SkipWithError("FILE READ failed");
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_UifFileRead)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace liskavor
