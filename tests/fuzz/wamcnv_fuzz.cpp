// Fuzz target: the conversion of a whole WAMIT run (WAMCNV) over a set of
// files made from the input, with the options of the input.
//
// The input's first line holds up to 22 whole numbers: the option array
// IOP(1) .. IOP(16), the sum and difference flags, the current flag, the
// current speed in tenths, the number of free-surface points and, not 0,
// the report option. The rest is the run's files, each after a line
// "==.EXT" that names its extension (letters, digits and dots, at most 8
// characters), all of one run name. As FILE READ does, the
// direction-frequency pairs come from the run's .3, else its .2, else its
// .4; a run with none of them takes those of a fixed force file of three
// periods and two headings, so that the other files are converted still.
// Readers share one scratch interface file, second-order readers among them
// (sum, difference and diagonal terms in turn).
//
// What the conversion accepts or refuses is left to it: the target looks
// only for faults (the sanitizers) and for a scratch file that cannot be
// closed. The scratch files are held to 64 MB (tests/fuzz/wam_scratch.h).
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/wamit.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/wam_scratch.h"

namespace {

std::string gDir;
std::vector<liskavor::WamPair> gPairs;

constexpr std::size_t kSettings = 22;

// The whole numbers of the first line, each held within +-100000; those
// missing are 0.
std::array<int, kSettings> settings(std::string_view line) {
  std::array<int, kSettings> values{};
  const std::string text(line);
  const char* p = text.c_str();
  for (std::size_t k = 0; k < kSettings; ++k) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) break;
    values[k] = static_cast<int>(std::max(-100000L, std::min(100000L, v)));
    p = end;
  }
  return values;
}

// Writes the files of the input's sections into SET.
void writeFiles(const std::string& set, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t head = text.find("==", at);
    if (head == std::string_view::npos) return;
    const std::size_t eol = text.find('\n', head);
    const std::string_view ext = text.substr(head + 2, (eol == std::string_view::npos ? text.size() : eol) - head - 2);
    const std::size_t from = eol == std::string_view::npos ? text.size() : eol + 1;
    std::size_t next = text.find("\n==", from);
    next = next == std::string_view::npos ? text.size() : next + 1;
    bool named = !ext.empty() && ext.size() <= 8 && ext[0] == '.';
    for (const char c : ext) named = named && (std::isalnum(static_cast<unsigned char>(c)) || c == '.');
    if (named) {
      const std::string_view body = text.substr(from, next - from);
      liskavor::fuzzWriteFile(set + "/run" + std::string(ext), reinterpret_cast<const std::uint8_t*>(body.data()),
                              body.size());
    }
    at = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace liskavor;
  gDir = fuzzWamSetUp("wamcnv_fuzz");
  gPairs.resize(kWamMaxPairs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = text.find('\n');
  const std::array<int, kSettings> s = settings(text.substr(0, eol));
  const std::string set = gDir + "/set";
  std::error_code error;
  std::filesystem::remove_all(set, error);
  if (!std::filesystem::create_directory(set, error)) std::abort();
  if (eol != std::string_view::npos) writeFiles(set, text.substr(eol + 1));

  wamcomReset();
  fuzzOpenScratch();
  const std::string prefix = set + "/";
  const int M = kWamUnitMain;
  bool opened = false;
  for (const char* ext : {".3", ".2", ".4"})
    if (!opened && wamOpen(M, prefix, "run", ext)) opened = true;
  if (!opened && !wamOpen(M, gDir + "/", "ref", ".3")) std::abort();
  int npair = 0, st = 0;
  WAMWDR(M, 0.005f, 0.001f, npair, gPairs, st);
  wamClose(M);
  if (npair < 0 || npair > kWamMaxPairs) std::abort();
  if (st == kWamOk) {
    const std::array<int, kWamOptionCount> iop{s[0], s[1], s[2],  s[3],  s[4],  s[5],  s[6],  s[7],
                                               s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]};
    int nsym = 0;
    const int nfsp = std::max(0, std::min(s[20], 1000));
    WAMCNV(s[21] != 0 ? "R" : " ", prefix, "run", kWamOptionCount, iop, npair, gPairs, 0.005f, 0.001f, 1025.0f,
           9.80665f, 100.0f, 0.0f, nsym, nfsp, s[16], s[17], s[18], static_cast<float>(s[19]) / 10.0f, st);
  }
  fuzzCloseScratch();
  return 0;
}
