// Wave directions typed at the line-mode prompt of a multiple-selection
// list, as in CREATE SHORT-TERM-RESPONSE ( ... ) ( 0.0 10.0 ... ): 360
// directions in parentheses at a list of 36 directions (each typed ten
// times) and at a list of 360, the same with frequencies typed to fewer
// decimals than listed, and at a list of names. The counter per_word is
// the time of one typed word: it should not grow with the list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/process_state.h"
#include "ui/zbitem.h"
#include "ui/zbjournal.h"
#include "ui/zblistkinds.h"
#include "ui/zbmlist.h"
#include "ui/zboutput.h"
#include "ui/zbscan.h"
#include "ui/zbstate.h"
#include "ui/zbvalue.h"

namespace liskavor {
namespace {

constexpr int kWords = 360;

struct TypedList {
  ZbMenuItem* box = nullptr;
  std::vector<ZbLineToken> tokens;

  // A list of the alternatives NAMES of TYPE and the line LINE to type.
  TypedList(int type, const std::vector<std::string>& names, const std::string& line) {
    resetProcessState();
    std::FILE* sink = std::fopen("/dev/null", "w");
    zbOutBindStreams(sink, sink);
    zbListKindsRegister();
    ZbNumberFormats();
    ZbMenuItem* root = ZbMenuItemInit(zbItemAlloc<ZbMenuItem>(), kZbRoot);
    ZbMenuItem* dialog = ZbMenuItemNew(root, kZbDialogBox, 0);
    box = ZbMenuItemNew(dialog, kZbMListBox, 0);
    box->ident.reset(LxListNodeNewText("WavDir"));
    box->label.reset(LxListNodeNewText("Wave Direction"));
    ZbAttrArg typeArg;
    typeArg.number = type;
    ZbMenuItemSetAttrib(box, kZbAttrType, typeArg);
    LxTextArray texts(names.begin(), names.end());
    ZbAiPutVecFromText("WavDir", type, static_cast<int>(texts.size()), &texts);
    box->ops.vecAiToItem(box);
    ZbAiClear();
    std::size_t position = 0;
    for (;;) {
      ZbLineToken t = ZbLineScan(line, position);
      if (t.type == kZbTokEnd) break;
      tokens.push_back(t);
    }
  }

  void type() {
    for (ZbLineToken t : tokens) {
      int status = 0;
      zbListKindInput(box, t, status);
    }
    zbjnlcom().log.clear();
  }
};

std::vector<std::string> directions(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(std::to_string(k * 360 / count) + ".0");
  return names;
}

void BM_TypedDirections(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string line = "(";
  for (int k = 0; k < kWords; ++k) line += " " + std::to_string((k % count) * 360 / count);
  line += " )";
  TypedList list(kZbReal, directions(count), line);
  for (auto _ : state) list.type();
  state.counters["per_word"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWords,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypedDirections)->Arg(36)->Arg(360)->ArgName("directions")->Unit(benchmark::kMicrosecond);

// Frequencies listed to five decimals (k + 0.41013) and typed to two
// (k + 0.41): each word names its frequency only at the fewer decimals.
void BM_TypedAtPrecision(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(std::to_string(k) + ".41013");
  std::string line = "(";
  for (int k = 0; k < kWords; ++k) line += " " + std::to_string(k % count) + ".41";
  line += " )";
  TypedList list(kZbReal, names, line);
  for (auto _ : state) list.type();
  state.counters["per_word"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWords,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypedAtPrecision)->Arg(36)->Arg(360)->ArgName("frequencies")->Unit(benchmark::kMicrosecond);

// Names such as the response variables of many panels, each typed in full
// in lower case.
void BM_TypedNames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back("PANEL" + std::to_string(k) + "-PRESSURE");
  std::string line = "(";
  for (int k = 0; k < kWords; ++k) line += " panel" + std::to_string(k % count) + "-pressure";
  line += " )";
  TypedList list(kZbName, names, line);
  for (auto _ : state) list.type();
  state.counters["per_word"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWords,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypedNames)->Arg(36)->Arg(360)->ArgName("names")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace liskavor

BENCHMARK_MAIN();
