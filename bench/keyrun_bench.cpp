// A command that writes many rows into a table with a name key, as the
// statistics commands fill the function table: N rows are in the table,
// N more are made with their names, and the directory is written as after
// a command. The rows' names come before every older one (the response
// spectra made after many short-term responses), after them, or at random.
// The model is run with the program's pool of 128 frames; a row is some 80
// words, so the larger tables live mostly on disk. The counter per_row is
// the time of one new row, page_ops_per_row the page operations it takes:
// both should stay flat from N to 8N.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/bench_database.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkfld.h"
#include "database/rkpool.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "platform/ftext.h"
#include "platform/recio.h"

namespace liskavor {
namespace {

constexpr int kFrames = 128;
constexpr int kText = 54;  // three lines of 72 characters, as a function row has

struct RowTable {
  BenchDatabase db{"rows.mod", kFrames * kRkPageWords};
  int tab = 0;
  int name = 0;
  int text = 0;

  RowTable() {
    RKTAB(tab, "FUN", JINIT, " ");
    int iktab = 0;
    RKFLD(name, "FUN.NAM", JCKEY, iktab, 1000, JNONE, 8, " ");
    int none = JNONE;
    RKFLD(text, "FUN.TXT", JIARF, none, JNONE, kText, JNONE, " ");
    db.closeDirectory();
  }

  void add(char prefix, int number) {
    int iarec = -1;
    int status = 0;
    RKRECN(tab, iarec, status);
    if (status != 0) throw std::runtime_error("RKRECN failed");
    char key[16];
    std::snprintf(key, sizeof key, "%c%7d", prefix, number);
    FixedText<8> text8(key);
    int nchr = 8;
    RKCV1(JPUT, tab, iarec, name, text8.span(), nchr);
    std::array<int, kText> words{};
    words.fill(number);
    int nval = kText;
    RKIA1(JPUT, tab, iarec, text, words, kText, nval);
  }

  static void commit() {
    int status = 0;
    rkWriteOpenDirectories(status);
    if (status != 0) throw std::runtime_error("write failed");
  }
};

enum Arrival { kBeforeAll = 0, kAfterAll = 1, kRandom = 2 };

void BM_RkRowsOfACommand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto arrival = static_cast<Arrival>(state.range(1));
  double operations = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      RowTable table;
      std::mt19937 rng(5);
      std::uniform_int_distribution<int> pick(1, 9999999);
      for (int i = 1; i <= n; ++i) table.add('M', arrival == kRandom ? pick(rng) : i);
      RowTable::commit();
      state.ResumeTiming();
      const std::int64_t start = rkWord(RkCtl::TIMEC);
      for (int i = 1; i <= n; ++i) {
        switch (arrival) {
          case kBeforeAll: table.add('A', i); break;
          case kAfterAll: table.add('Z', i); break;
          case kRandom: table.add('M', pick(rng)); break;
        }
      }
      RowTable::commit();
      operations += static_cast<double>(rkWord(RkCtl::TIMEC) - start);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate |
                                                                           benchmark::Counter::kInvert);
  // The pool's clock: page operations per new row, independent of the load.
  state.counters["page_ops_per_row"] = operations / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_RkRowsOfACommand)
    ->ArgsProduct({{2160, 17280}, {kBeforeAll, kAfterAll, kRandom}})
    ->ArgNames({"rows", "arrival"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace liskavor

BENCHMARK_MAIN();
