// CREATE RESPONSE-VARIABLE on a body of 1,206 and of 9,606 response
// variables, as the user meets it: whole line-mode sessions of the program
// on a model read from a WAMIT run of 1,194 or 9,594 panel pressures beside
// its six motions and six forces (one heading, two periods, written by the
// import tests' fixture script). Each iteration runs a session that makes
// one general combination of two variables and a session that only opens
// the model and ends; the time reported is the CPU time of the first less
// that of the second (the counters session_cpu_s and empty_cpu_s give
// both). The command's dialog fills its lists of response variables, each
// of them all the body's variables, and the list refreshed after it does
// too: 8 times the variables should cost at most 12 times as much.
//
// The program is this build's liskavor, or the one that the environment
// variable LISKAVOR_BENCH_PROGRAM names (a build before a change). The
// models are made in the current folder, once per run of the benchmark.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// The 12 motions and forces of the run beside its panel pressures.
constexpr int kRigidAndForces = 12;

std::string program() {
  const char* given = std::getenv("LISKAVOR_BENCH_PROGRAM");
  return given != nullptr && *given != '\0' ? std::string(given) : std::string(LISKAVOR_PROGRAM);
}

double childrenCpu() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the program on model M of FOLDER with the lines INPUT; the CPU
// seconds of the session, or a negative value when it did not end with 0.
double session(const std::string& folder, const std::string& input, const char* status) {
  const std::string script = folder + "/bench.cmd";
  std::ofstream(script) << input;
  const std::string command = "cd '" + folder + "' && OPENBLAS_NUM_THREADS=1 '" + program() +
                              "' -L /PREFIX=./ /NAME=M /STATUS=" + status + " < bench.cmd > bench.out 2>&1";
  const double before = childrenCpu();
  const int code = std::system(command.c_str());
  const double cpu = childrenCpu() - before;
  return code == 0 ? cpu : -1.0;
}

// The folder of the model whose body has VARIABLES response variables,
// made at its first use in this run.
bool model(int variables, std::string& folder) {
  static std::set<int> made;
  folder = std::filesystem::absolute("listscale_" + std::to_string(variables)).string();
  if (made.count(variables) != 0) return true;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string write = std::string("python3 ") + LISKAVOR_WAMIT_SET + " '" + folder +
                            "/run' ship --nperiods 2 --headings 0 --files GDF,3,4,5p --panels " +
                            std::to_string(variables - kRigidAndForces) + " > /dev/null";
  if (std::system(write.c_str()) != 0) return false;
  if (session(folder, "FILE READ WAMIT-RESULTS 'run/' ship\nEXIT\n", "NEW") < 0) return false;
  made.insert(variables);
  return true;
}

void BM_CreateResponseVariable(benchmark::State& state) {
  const int variables = static_cast<int>(state.range(0));
  std::string folder;
  if (!model(variables, folder)) {
    state.SkipWithError("cannot make the model");
    return;
  }
  static int made = 0;
  double sessions = 0.0, empties = 0.0;
  for (auto _ : state) {
    const std::string create = "CREATE RESPONSE-VARIABLE C" + std::to_string(++made) +
                               " 'bench' GENERAL-COMBINATION ( HEAVE 1 PITCH 2 )\nEXIT\n";
    const double withCommand = session(folder, create, "OLD");
    const double empty = session(folder, "EXIT\n", "OLD");
    if (withCommand < 0 || empty < 0) {
      state.SkipWithError("a session failed: see bench.out in the model's folder");
      return;
    }
    sessions += withCommand;
    empties += empty;
    state.SetIterationTime(std::max(withCommand - empty, 0.0));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["session_cpu_s"] = sessions / n;
  state.counters["empty_cpu_s"] = empties / n;
}
BENCHMARK(BM_CreateResponseVariable)->Arg(1206)->Arg(9606)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
