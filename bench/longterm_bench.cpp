// The long-term response and the long-term fatigue of 50 responses over
// the built-in 156-cell scatter diagram KEL-NA in 37 wave directions (201
// frequencies), computed as the commands compute them: per response and
// direction the short-term moments of every (Tz, shape) pair of the
// diagram at once (the batch kernel, as the commands' stSeaStates calls
// it), then
//   long-term response: the level grid with its passes, the mixture of the
//   cells' Rayleigh exceedances and the Weibull fit; per response the
//   combination over the directions and the values at five probability
//   levels;
//   long-term fatigue: the damage rate of every cell over a two-segment
//   S-N curve, weighted by the cells' probabilities.
//
// bench/run_longterm.sh runs it beside the numpy form of the long-term
// response (bench/longterm_numpy.py) on the same inputs; the program
// writes the diagram's cells for that script with --write-cells FILE.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/statistics/crltfa.h"
#include "app/statistics/estenv.h"
#include "app/statistics/ltkernel.h"
#include "app/statistics/stkernel.h"
#include "bench/shortterm_inputs.h"
#include "environment/moscat.h"

namespace {

using namespace liskavor;

using liskavor::bench::kFrequencies;
using liskavor::bench::kResponses;
constexpr int kHeadings = 37;
constexpr float kLength = 100.0f;
constexpr float kGravity = 9.81f;
constexpr int kLevels = 10;
constexpr int kExponents = 5;

// Inputs from closed formulas in single precision, which the numpy script
// builds the same way; the cells come from the built-in diagram.
struct Inputs : liskavor::bench::ShortTermInputs {
  std::vector<float> hs, prob, pairTz;
  std::vector<int> pair;  // from 1
};

Inputs inputs() {
  Inputs in;
  liskavor::bench::fillTransferInputs(in, 0.1f, 0.007f, kHeadings);
  const auto scatters = moStandardScatters();
  for (const MoScatterCell& cell : scatters[0].cells) {
    int pair = 0;
    for (std::size_t k = 0; k < in.pairTz.size() && pair == 0; ++k)
      if (std::fabs(cell.tz - in.pairTz[k]) < 0.01f) pair = static_cast<int>(k) + 1;
    if (pair == 0) {
      in.pairTz.push_back(cell.tz);
      pair = static_cast<int>(in.pairTz.size());
    }
    in.pair.push_back(pair);
    in.hs.push_back(cell.hs);
    in.prob.push_back(static_cast<float>(cell.count) / 100000.0f);
  }
  // Unit-Hs Pierson-Moskowitz spectra of the pairs.
  for (float tz : in.pairTz) {
    const float wp = 4.4610615f / tz;
    const float wp4 = wp * wp * wp * wp;
    for (int k = 0; k < kFrequencies; ++k) {
      const float w = in.grid[k];
      const float w4 = w * w * w * w;
      in.spectra.push_back(0.3125f * wp4 / (w4 * w) * std::exp(-1.25f * wp4 / w4));
    }
  }
  return in;
}

// The moments of every pair of direction H for response R, as the
// commands form them for one direction.
void directionMoments(const Inputs& in, int r, int h, std::vector<StMoments>& moments) {
  const int npair = static_cast<int>(in.pairTz.size());
  const auto rh = static_cast<std::size_t>(r) * kHeadings + static_cast<std::size_t>(h);
  const StBatchInput batch{kFrequencies,
                           1,
                           1,
                           npair,
                           in.grid,
                           std::span<const float>(in.encounter).subspan(static_cast<std::size_t>(h) * kFrequencies,
                                                                        kFrequencies),
                           std::span<const float>(in.modulus).subspan(rh * kFrequencies, kFrequencies),
                           in.spectra};
  stBatchMoments(batch, moments);
}

// The long-term response; returns the sum of every value at the levels.
double longTerm(const Inputs& in, std::vector<StMoments>& moments, EnvDirection& e) {
  const int npair = static_cast<int>(in.pairTz.size());
  const double qa = 1e-10;
  const float root = std::sqrt(kGravity / kLength);
  std::vector<float> levels;
  std::vector<double> qlong;
  std::vector<LtDstpar> dst(kHeadings + 1);
  std::vector<float> tmean(kHeadings + 1), prb(kHeadings, 1.0f / kHeadings), values((kHeadings + 1) * 10);
  const std::vector<int> sw(kHeadings + 1, 1);
  std::vector<float> targets(kExponents);
  for (int i = 0; i < kExponents; ++i) targets[i] = -2.302585f * 2.0f * static_cast<float>(i + 1);
  double sum = 0.0;
  for (int r = 0; r < kResponses; ++r) {
    float xtop = 0.0f;
    for (int h = 0; h < kHeadings; ++h) {
      directionMoments(in, r, h, moments);
      for (int k = 0; k < npair; ++k) {
        const StMoments& m = moments[static_cast<std::size_t>(k)];
        float sig = 0.0f, tz = 0.0f;
        stStatistics(m.m0, m.m2, false, sig, tz);
        e.u[k] = kLength * sig;  // F = L for a heave
        e.p[k] = root * tz;
      }
      LtSeaCache sea;
      int passes = 0;
      ltDirectionSum(e, h + 1, kLevels, kGravity, kLength, qa, 0.0f, {}, sea, levels, qlong, tmean[h], passes);
      xtop = std::max(xtop, levels.back());
      int fitted = 0;
      if (tmean[h] > 0.0f) FITLTD(levels, qlong, kLevels, 0.0f, dst[h], fitted);
    }
    int status = 0;
    ALLFIT(std::span(dst).first(kHeadings), tmean, prb, kHeadings, xtop, kLevels, dst[kHeadings], tmean[kHeadings],
           status);
    GETRSP(dst, tmean, kHeadings + 1, targets, kExponents, 1, sw, 1.0f, values, status);
    for (int j = 0; j <= kHeadings; ++j)
      for (int i = 0; i < kExponents; ++i) sum += values[j * 10 + i];
  }
  return sum;
}

// The long-term fatigue damage summed over responses and directions (each
// direction equally likely), over a two-segment S-N curve with aligned
// tails.
double longTermFatigue(const Inputs& in, std::vector<StMoments>& moments) {
  constexpr std::array<float, 10> kCurve = {3.0f, 40.0f, 0.0f, 12.164f, 5.0f, 0.0f, 0.0f, 15.606f, 0.0f, 0.0f};
  const int npair = static_cast<int>(in.pairTz.size());
  std::vector<float> pairR(static_cast<std::size_t>(npair)), pairT(pairR.size());
  double total = 0.0;
  for (int r = 0; r < kResponses; ++r)
    for (int h = 0; h < kHeadings; ++h) {
      directionMoments(in, r, h, moments);
      for (int k = 0; k < npair; ++k) {
        const StMoments& m = moments[static_cast<std::size_t>(k)];
        stStatistics(m.m0, m.m2, false, pairR[static_cast<std::size_t>(k)], pairT[static_cast<std::size_t>(k)]);
      }
      double damage = 0.0;
      for (std::size_t c = 0; c < in.hs.size(); ++c) {
        const auto k = static_cast<std::size_t>(in.pair[c] - 1);
        int flag = 0;
        damage += ltfCellDamageRate(pairR[k], in.hs[c], pairT[k], 0.1f, kCurve, "Aligned", "Aligned", flag) *
                  in.prob[c];
      }
      total += damage / kHeadings;
    }
  return total;
}

EnvDirection environment(const Inputs& in) {
  EnvDirection e;
  e.wsmode = kEnvCellList;
  e.ncell = static_cast<int>(in.hs.size());
  e.npair = static_cast<int>(in.pairTz.size());
  e.celpai = in.pair;
  e.cellhs = in.hs;
  e.cellpr = in.prob;
  e.pairTz = in.pairTz;
  for (float h : in.hs) e.hsmax = std::max(e.hsmax, h);
  e.u.assign(in.pairTz.size(), 0.0f);
  e.p.assign(in.pairTz.size(), 0.0f);
  e.iswltd = e.iswstd = 1;
  return e;
}

void BM_LongTermResponse(benchmark::State& state) {
  const Inputs in = inputs();
  std::vector<StMoments> moments(in.pairTz.size());
  EnvDirection e = environment(in);
  double sum = 0.0;
  for (auto _ : state) {
    sum = longTerm(in, moments, e);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["sum_values"] = sum;
  state.counters["cells"] = static_cast<double>(in.hs.size());
  state.counters["pairs"] = static_cast<double>(in.pairTz.size());
}
BENCHMARK(BM_LongTermResponse)->Unit(benchmark::kMillisecond);

void BM_LongTermFatigue(benchmark::State& state) {
  const Inputs in = inputs();
  std::vector<StMoments> moments(in.pairTz.size());
  double damage = 0.0;
  for (auto _ : state) {
    damage = longTermFatigue(in, moments);
    benchmark::DoNotOptimize(damage);
  }
  state.counters["damage"] = damage;
}
BENCHMARK(BM_LongTermFatigue)->Unit(benchmark::kMillisecond);

// The cells, one line each: Hs, Tz, probability.
int writeCells(const char* path) {
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return 1;
  const auto scatters = moStandardScatters();
  for (const MoScatterCell& cell : scatters[0].cells)
    std::fprintf(f, "%.9g %.9g %.9g\n", cell.hs, cell.tz, static_cast<float>(cell.count) / 100000.0f);
  return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-cells") == 0) return writeCells(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
