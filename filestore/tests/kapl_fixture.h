// Shared test fixture of the data handling system: a fresh state per test
// with every line captured, a quiet start-up with reserved MD-file entries,
// and files opened into those entries the way the MD-file open fills them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filestore/bufpool.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplparm.h"
#include "filestore/kaplstart.h"
#include "filestore/slots.h"
#include "tests/support/process_state.h"

namespace liskavor {

struct Captured {
  KaplLineKind kind;
  std::int64_t unit;
  std::string text;
};

class KaplTest : public ::testing::Test {
 protected:
  // Each test works in a folder of its own, so that tests run in parallel
  // never share a file.
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(folder.begin(), folder.end(), '/', '_');
    home_ = std::filesystem::current_path();
    std::filesystem::create_directories(home_ / folder);
    std::filesystem::current_path(home_ / folder);
    resetProcessState();
    fresh(kKaplWorkSize);
  }
  void TearDown() override {
    resetProcessState();
    std::filesystem::current_path(home_);
  }

  void fresh(std::int64_t workSize) {
    kaplReset(workSize);
    lines.clear();
    kaplState().lineSink = [this](KaplLineKind kind, std::int64_t unit, std::string_view text) {
      lines.push_back({kind, unit, std::string(text)});
    };
  }

  bool printed(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Captured& c) { return c.text == text; });
  }
  bool printedContaining(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Captured& c) { return c.text.find(text) != std::string::npos; });
  }

  static void setParm(std::string_view name, std::int64_t value) { IDHS00(name, value, kParmSet); }

  static void quiet() {
    KaplCtrl& c = kaplState().ctrl;
    c.IPSWCD = c.IPSWMD = c.IPSWAL = c.IPSWSA = -1;
  }

  // Starts the system silently with `files` reserved MD-file entries.
  static void startQuiet(std::int64_t files, std::int64_t nwr) {
    quiet();
    std::vector<std::int64_t> mnws(static_cast<std::size_t>(files), 1);
    std::vector<std::int64_t> mmdfu(static_cast<std::size_t>(files), 0);
    std::int64_t nsf = 0;
    std::int64_t NWR = nwr;
    OPEN00(0, files, nsf, NWR, {}, mnws, {}, mmdfu, {});
    ASSERT_EQ(kaplState().ctrl.IERR, 0);
  }

  // Opens `name` into MD-file entry `ifile` as a buffered file with blocks
  // of NWR words; returns its INDX.
  static std::int64_t openEntry(std::int64_t ifile, const std::string& name, std::int64_t status) {
    KaplState& s = kaplState();
    const std::int64_t INDX = kEntryLength * ifile;
    const std::int64_t INDU = INDX - 18;
    std::int64_t istat = status;
    std::int64_t mxphys = 0;
    EXPECT_EQ(ICAT00(INDU, s.ctrl.NWR, mxphys, 20 + ifile, name, istat, kOrgDirect), 0);
    auto entry = [&](std::int64_t p) -> std::int64_t& { return s.word(INDX - 19 + p); };
    entry(11) = -1;
    entry(12) = 0;
    entry(14) = s.ctrl.NWR;
    entry(15) = mxphys;
    entry(16) = INDU;
    entry(17) = INDX;
    entry(18) = INDX;
    entry(19) = 0;
    return INDX;
  }

  // Writes the file's changed buffers back and closes its slot, as the
  // MD-file close does.
  static void flushAndClose(std::int64_t INDX) {
    KaplState& s = kaplState();
    const std::int64_t nwr = s.ctrl.NWR;
    for (std::int64_t E = s.word(INDX - 1); E > INDX; E = s.word(E + kNodeForward)) {
      if (s.word(E + kNodeOwner) <= 0) continue;
      const std::int64_t r = IOUT00(s.word(INDX - 3), nwr,
                                    std::span<const std::int64_t>(s.words(E + kNodeData, nwr), nwr),
                                    s.word(E + kNodeLad), INDX - 18);
      ASSERT_EQ(r, nwr);
    }
    ICLO00(s.word(INDX - 3));
  }

  // Number of buffers in the free chain.
  static std::int64_t freeBuffers() {
    KaplState& s = kaplState();
    const std::int64_t head = s.ctrl.IXHASH;
    std::int64_t n = 0;
    for (std::int64_t E = s.word(head - 1); E != head; E = s.word(E + kNodeForward)) ++n;
    return n;
  }

  // Nodes of a file's chain, most recently used first.
  static std::vector<std::int64_t> chain(std::int64_t head) {
    KaplState& s = kaplState();
    std::vector<std::int64_t> out;
    for (std::int64_t E = s.word(head - 1); E != head && out.size() < 100000; E = s.word(E + kNodeForward))
      out.push_back(E);
    return out;
  }

  std::vector<Captured> lines;

 private:
  std::filesystem::path home_;
};

// A path in the test's working directory, removed first (with its .bak).
inline std::string freshPath(const std::string& name) {
  std::filesystem::remove(name);
  std::filesystem::remove(name + ".bak");
  return name;
}

inline void writeWords(const std::string& path, const std::vector<std::int64_t>& words) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(8 * words.size()));
}

inline std::vector<std::int64_t> readWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int64_t> words(bytes.size() / 8);
  std::copy_n(bytes.data(), 8 * words.size(), reinterpret_cast<char*>(words.data()));
  return words;
}

}  // namespace liskavor
