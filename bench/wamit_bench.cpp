// The WAMIT import of a run of 200 periods x 36 headings x 6 modes (.GDF,
// .1, .3, .4: 7200 direction-frequency pairs, 93,600 lines) into the scratch
// interface file, and the whole FILE READ of it into the model, against
// copying the same files to /dev/null with cat. A second run has the size
// and shape of a floating wind turbine's WAMIT output (.GDF, .1 with its
// zero- and infinite-frequency lines, .3: 200 periods x 17 headings,
// 2.1 MB), read whole by FILE READ against cat of the same files.
// The model is a new one, made once by the start-up item's accept action.
//
// Then FILE READ of each WAMIT file kind at two sizes, 8x apart in pairs
// (40 periods x 10 headings and 160 x 20; 10 panels or field points), each
// beside the .3 that gives the pairs (.4 alone for motions): the time per
// line of the files read shows whether a kind's cost grows with the file.
// Last, the same lines over 36 and over 360 headings (.5p with 40 panels,
// and .3 alone): the cost of a read should not grow with its headings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/import/wamit.h"
#include "app/pcinit.h"
#include "app/pcread.h"
#include "bench/bench_model.h"
#include "foundation/messag.h"
#include "interface_file/rif.h"
#include "platform/ftext.h"
#include "tests/support/process_state.h"
#include "ui/zboutput.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

constexpr int kPeriods = 200;

struct RunShape {
  const char* dir;
  int headings;
  bool motions;       // a .4 file
  bool limitPeriods;  // .1 begins with the PER = -1 and PER = 0 lines
};

constexpr RunShape kLargeRun{"wamrun", 36, true, false};
constexpr RunShape kTurbineRun{"wamturbine", 17, false, true};

void writeRun(const RunShape& shape) {
  const std::string dir = shape.dir;
  std::filesystem::create_directories(dir);
  std::FILE* gdf = std::fopen((dir + "/ship.GDF").c_str(), "w");
  std::fprintf(gdf, "benchmark ship\n  100.0  9.80665\n  0 0\n  1\n");
  std::fclose(gdf);
  std::FILE* f1 = std::fopen((dir + "/ship.1").c_str(), "w");
  std::FILE* f3 = std::fopen((dir + "/ship.3").c_str(), "w");
  std::FILE* f4 = shape.motions ? std::fopen((dir + "/ship.4").c_str(), "w") : nullptr;
  if (shape.limitPeriods)
    for (const double per : {-1.0, 0.0})
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) std::fprintf(f1, " %13.6E %5d %5d %13.6E\n", per, i, j, 0.1 * i + 0.01 * j);
  for (int p = 0; p < kPeriods; ++p) {
    const double per = 3.0 + 0.1 * p;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        std::fprintf(f1, " %13.6E %5d %5d %13.6E %13.6E\n", per, i, j, 0.1 * i + 0.01 * j, 0.2 * i + per / 100);
    for (int h = 0; h < shape.headings; ++h) {
      for (int m = 1; m <= 6; ++m) {
        const double re = m + per / 100, im = -0.5 * m;
        for (std::FILE* f : {f3, f4})
          if (f != nullptr)
            std::fprintf(f, " %13.6E %10.4f %5d %13.6E %10.4f %13.6E %13.6E\n", per, 10.0 * h, m,
                         std::hypot(re, im), std::atan2(im, re) * 57.29578, re, im);
      }
    }
  }
  for (std::FILE* f : {f1, f3, f4})
    if (f != nullptr) std::fclose(f);
}

void writeRun() { writeRun(kLargeRun); }

void startModel() { startBenchModel("BENCH"); }

void BM_WamitImport(benchmark::State& state) {
  writeRun();
  startModel();
  for (auto _ : state) {
    int ifile = 0, status = 0;
    RSWAMI("wamrun/", "ship", ifile, status);
    if (status != 0) state.SkipWithError("the import failed");
    int ierr = 0;
    CLOS73(1, ierr);
  }
}
BENCHMARK(BM_WamitImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole FILE READ: the conversion and the transfer of the body's
// transfer functions and matrices into the model database. Every iteration
// starts on a new model, made outside the timing.
void fileRead(benchmark::State& state, const std::string& prefix) {
  for (auto _ : state) {
    state.PauseTiming();
    startModel();
    int xs = 0;
    ZbAiClear();
    XSPALT("Format", "WAMIT Results", xs);
    XSPTXT("Prefix", prefix, xs);
    XSPTXT("Name", "ship", xs);
    std::string action = "Fil+Rea+Acc";
    int status = 0;
    state.ResumeTiming();
    PCREAD(FText(action.data(), action.size()), status);
    if (status != 0) state.SkipWithError("FILE READ failed");
  }
}

void fileRead(benchmark::State& state, const RunShape& shape) {
  writeRun(shape);
  fileRead(state, std::string(shape.dir) + "/");
}

void catOf(benchmark::State& state, const RunShape& shape) {
  writeRun(shape);
  std::string command = "cat";
  for (const char* ext : {".GDF", ".1", ".3", ".4"})
    if (std::filesystem::exists(std::string(shape.dir) + "/ship" + ext))
      command += std::string(" ") + shape.dir + "/ship" + ext;
  command += " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
}

void BM_WamitFileRead(benchmark::State& state) { fileRead(state, kLargeRun); }
BENCHMARK(BM_WamitFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CatOfTheSameFiles(benchmark::State& state) { catOf(state, kLargeRun); }
BENCHMARK(BM_CatOfTheSameFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The turbine-sized run: FILE READ and cat side by side.
void BM_TurbineRunFileRead(benchmark::State& state) { fileRead(state, kTurbineRun); }
BENCHMARK(BM_TurbineRunFileRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TurbineRunCat(benchmark::State& state) { catOf(state, kTurbineRun); }
BENCHMARK(BM_TurbineRunCat)->Unit(benchmark::kMillisecond)->Iterations(5);

// One WAMIT file kind: the files of its run (names as the test fixture
// script takes them).
struct KindRun {
  const char* kind;
  const char* files;
};

constexpr KindRun kKinds[] = {
    {"3", "GDF,3"},        {"4", "GDF,4"},         {"1", "GDF,3,1"},         {"5p", "GDF,3,5p"},
    {"6", "GDF,3,6,fpt"}, {"7", "GDF,3,6,fpt,7"}, {"8", "GDF,3,8"},         {"9", "GDF,3,9"},
};

// Small and large runs: periods x headings, 8x apart in pairs.
constexpr int kSizes[2][2] = {{40, 10}, {160, 20}};

std::int64_t linesOf(const std::string& path) {
  std::ifstream in(path);
  std::int64_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// FILE READ of the run that the test fixture script writes into DIR with
// OPTIONS (periods, headings, files ...); the counter lines counts the lines
// of all the files the read took. False when the run cannot be written.
bool scriptRunFileRead(benchmark::State& state, const std::string& dir, const std::string& options) {
  const std::string command =
      std::string("python3 ") + LISKAVOR_WAMIT_SET + " " + dir + " ship " + options + " > /dev/null";
  std::filesystem::remove_all(dir);
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("cannot write the run");
    return false;
  }
  std::int64_t lines = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != "expected.txt") lines += linesOf(entry.path().string());
  fileRead(state, dir + "/");
  state.counters["lines"] = static_cast<double>(lines);
  return true;
}

// FILE READ of one kind at one size; the counter s_per_line is the time per
// line of all the files the read took.
void kindFileRead(benchmark::State& state, const KindRun& run, int size) {
  const std::string dir = std::string("wamkind_") + run.kind + "_" + std::to_string(size);
  if (!scriptRunFileRead(state, dir,
                         "--nperiods " + std::to_string(kSizes[size][0]) + " --nheadings " +
                             std::to_string(kSizes[size][1]) + " --panels 10 --points 10 --files " + run.files))
    return;
  const double lines = state.counters["lines"];
  state.counters["s_per_line"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same lines spread over more headings: FILE READ of a .5p run (40
// panels) and of a .3 alone, 36 headings x 100 periods and 360 headings x
// 10 periods. Every heading adds one record to each function, so the wide
// run stores ten times the records with a tenth of the frequencies each;
// its read should cost little more than the narrow one does, within twice.
struct HeadingRun {
  const char* name;
  const char* files;
  int periods;
  int headings;
  int iterations;  // the short reads more often, for a steady figure
};

constexpr HeadingRun kHeadingRuns[] = {
    {"5p/36x100", "GDF,3,5p", 100, 36, 3},
    {"5p/360x10", "GDF,3,5p", 10, 360, 3},
    {"3/36x100", "GDF,3", 100, 36, 10},
    {"3/360x10", "GDF,3", 10, 360, 10},
};

void headingFileRead(benchmark::State& state, const HeadingRun& run) {
  std::string dir = std::string("wamheadings_") + run.name;
  std::replace(dir.begin(), dir.end(), '/', '_');
  if (!scriptRunFileRead(state, dir,
                         "--nperiods " + std::to_string(run.periods) + " --nheadings " +
                             std::to_string(run.headings) + " --panels 40 --files " + run.files))
    return;
  state.counters["headings"] = run.headings;
}

bool registerKinds() {
  for (const KindRun& run : kKinds)
    for (int size = 0; size < 2; ++size)
      benchmark::RegisterBenchmark(
          (std::string("BM_WamitKindFileRead/") + run.kind + (size == 0 ? "/small" : "/large")).c_str(),
          [&run, size](benchmark::State& state) { kindFileRead(state, run, size); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(2);
  for (const HeadingRun& run : kHeadingRuns)
    benchmark::RegisterBenchmark((std::string("BM_WamitHeadingsFileRead/") + run.name).c_str(),
                                 [&run](benchmark::State& state) { headingFileRead(state, run); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(run.iterations);
  return true;
}

[[maybe_unused]] const bool kKindsRegistered = registerKinds();

}  // namespace
}  // namespace liskavor
