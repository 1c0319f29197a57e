// The model database against SQLite on the same work: 100,000 records of
// 40 data words (an integer key and 39 integers), inserted with their keys,
// then found by key and read back. The RK side runs with the program's
// pool of 64 frames over a model file, so most of the records live on disk
// and come back through the page pool; SQLite runs with its defaults in one
// transaction per insert run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_database.h"
#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkfile.h"
#include "database/rkfld.h"
#include "database/rkkey.h"
#include "database/rkpool.h"
#include "database/rkrec.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "platform/recio.h"

namespace liskavor {
namespace {

constexpr int kRecords = 100000;
constexpr int kPayload = 39;

// ---- RK ----------------------------------------------------------------------------------

struct RkModel {
  BenchDatabase db{"bench.mod", 0};
  int tab = 0;
  int key = 0;
  int payload = 0;

  RkModel() {
    RKTAB(tab, "R", JINIT, " ");
    int iktab = 0;
    RKFLD(key, "R.KEY", JIKEY, iktab, 100, JNONE, JNONE, " ");
    int none = JNONE;
    RKFLD(payload, "R.PAY", JIARF, none, JNONE, kPayload, JNONE, " ");
    db.closeDirectory();
  }

  void insert(int k) {
    int iarec = -1;
    int status = 0;
    RKRECN(tab, iarec, status);
    if (status != 0) throw std::runtime_error("RKRECN failed");
    std::array<int, kPayload> values{};
    values.fill(k);
    int nval = kPayload;
    int kv = k;
    RKIV1(JPUT, tab, iarec, key, kv);
    RKIA1(JPUT, tab, iarec, payload, values, kPayload, nval);
  }

  void fill() {
    for (int k = 1; k <= kRecords; ++k) insert(k);
  }
};

void BM_RkInsertWithKeys(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      RkModel model;
      state.ResumeTiming();
      model.fill();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RkKeyLookup(benchmark::State& state) {
  RkModel model;
  model.fill();
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> pick(1, kRecords);
  for (auto _ : state) {
    int position = 0;
    int iarec = -1;
    RKKEYI(model.tab, model.key, pick(rng), position, iarec);
    benchmark::DoNotOptimize(iarec);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RkFieldRead(benchmark::State& state) {
  RkModel model;
  model.fill();
  // The records' addresses, in key order.
  std::vector<int> records(kRecords);
  for (int p = 1; p <= kRecords; ++p) RKADIX(model.tab, model.key, JNONE, p, records[static_cast<std::size_t>(p - 1)]);
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  std::array<int, kPayload> values{};
  for (auto _ : state) {
    const int iarec = records[static_cast<std::size_t>(pick(rng))];
    int k = 0;
    int nval = 0;
    RKIV1(JGET, model.tab, iarec, model.key, k);
    RKIA1(JGET, model.tab, iarec, model.payload, values, kPayload, nval);
    benchmark::DoNotOptimize(values);
  }
  state.SetItemsProcessed(state.iterations());
}

// ---- SQLite ------------------------------------------------------------------------------

struct SqlModel {
  sqlite3* db = nullptr;

  SqlModel() {
    std::remove("bench.sqlite");
    if (sqlite3_open("bench.sqlite", &db) != SQLITE_OK) throw std::runtime_error("sqlite3_open failed");
    exec("CREATE TABLE r(id INTEGER PRIMARY KEY, k INTEGER NOT NULL, pay BLOB NOT NULL)");
    exec("CREATE INDEX r_k ON r(k)");
  }
  ~SqlModel() {
    sqlite3_close(db);
    std::remove("bench.sqlite");
  }
  void exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return s;
  }
  void fill() {
    exec("BEGIN");
    sqlite3_stmt* s = prepare("INSERT INTO r(k, pay) VALUES(?, ?)");
    std::array<int, kPayload> values{};
    for (int k = 1; k <= kRecords; ++k) {
      values.fill(k);
      sqlite3_bind_int(s, 1, k);
      sqlite3_bind_blob(s, 2, values.data(), static_cast<int>(sizeof values), SQLITE_STATIC);
      if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    exec("COMMIT");
  }
};

void BM_SqliteInsertWithKeys(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      SqlModel model;
      state.ResumeTiming();
      model.fill();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SqliteKeyLookup(benchmark::State& state) {
  SqlModel model;
  model.fill();
  sqlite3_stmt* s = model.prepare("SELECT id FROM r WHERE k = ? LIMIT 1");
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> pick(1, kRecords);
  for (auto _ : state) {
    sqlite3_bind_int(s, 1, pick(rng));
    if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("key not found");
    benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(state.iterations());
}

void BM_SqliteFieldRead(benchmark::State& state) {
  SqlModel model;
  model.fill();
  sqlite3_stmt* s = model.prepare("SELECT k, pay FROM r WHERE id = ?");
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> pick(1, kRecords);
  std::array<int, kPayload> values{};
  for (auto _ : state) {
    sqlite3_bind_int(s, 1, pick(rng));
    if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("row not found");
    const int k = sqlite3_column_int(s, 0);
    const void* blob = sqlite3_column_blob(s, 1);
    std::memcpy(values.data(), blob, sizeof values);
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(values);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RkInsertWithKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteInsertWithKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RkKeyLookup)->Iterations(200000);
BENCHMARK(BM_SqliteKeyLookup)->Iterations(200000);
BENCHMARK(BM_RkFieldRead)->Iterations(200000);
BENCHMARK(BM_SqliteFieldRead)->Iterations(200000);

}  // namespace
}  // namespace liskavor
