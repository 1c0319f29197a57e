// Shared set-up of the database tests: a fresh message module whose output
// is captured, the test exit hook, and a started page pool with the
// program's arguments (10 directory slots, check level 5, units 6, the
// default size).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkerr.h"
#include "database/rkfile.h"
#include "database/rkpool.h"
#include "database/rktab.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/process_state.h"
#include "ui/zboutput.h"

namespace liskavor {

class RkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    setExitHook(throwProcessExit);
    std::remove("model.mod");
    std::remove("model.mod.bak");
    std::remove("rkdump.dmp");
    RKINIT(10, 4, 4, 8, 5, 6, 6, 0);
  }

  void TearDown() override {
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }

  // Everything the message module has shown since the last call.
  std::string messages() {
    std::string text;
    for (std::FILE* f : {out_, err_}) {
      std::fflush(f);
      std::rewind(f);
      int c;
      while ((c = std::fgetc(f)) != EOF) text.push_back(static_cast<char>(c));
      std::fclose(f);
    }
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    return text;
  }

  // The model file on unit 9 with MXDIR 10, created.
  void createModel(const char* name = "model.mod") {
    int mxdir = 10;
    int status = 0;
    RKDBFO(kRkModelUnit, JNEW, name, mxdir, status);
    ASSERT_EQ(status, 0);
  }

  // Opens an existing model file; returns the status.
  int openModel(const char* name = "model.mod") {
    int mxdir = 0;
    int status = 0;
    RKDBFO(kRkModelUnit, JOLD, name, mxdir, status);
    return status;
  }

  int newDirectory(int id, int msdir = 0, int mxtab = 0, int mxfld = 0, int unit = kRkModelUnit,
                   int jtype = JCOMON) {
    FixedText<80> title("Directory " + std::to_string(id));
    int status = 0;
    RKDIRO(unit, id, JNEWRW, 0, jtype, title.span(), mxtab, mxfld, msdir, status);
    return status;
  }

  int openDirectory(int id, int jstat = JOLDRW) {
    FixedText<80> title;
    int mxtab = 0;
    int mxfld = 0;
    int msdir = 0;
    int status = 0;
    RKDIRO(kRkModelUnit, id, jstat, 0, JCOMON, title.span(), mxtab, mxfld, msdir, status);
    return status;
  }

  // Runs F and returns the exit code it ended the process with (-1 when it
  // returned).
  template <typename F>
  int exitCodeOf(F f) {
    try {
      f();
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return -1;
  }

  // The identifier of the table named NAME in the current directory (0:
  // none), read straight from its descriptors.
  static int tableNamed(std::string_view name) {
    const int mxtab = rkDct(RkDct::MXTAB);
    for (int t = 1; t <= mxtab; ++t) {
      if (rkTab(t, RkTabW::ICODE) == 0) continue;
      const std::int64_t word = rkWord(RkCtl::OFTAB) + kRkTableWords * t + RkTabW::NMTAB;
      if (ftEqual(rkUnpackAt(word, 4, 16), name)) return t;
    }
    return 0;
  }

  static std::vector<char> fileBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static std::int32_t fileWord(const std::vector<char>& bytes, std::size_t word) {
    // Little-endian, whatever the host.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * (word - 1);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  }

  static void putFileWord(const char* name, std::size_t word, std::int32_t value) {
    std::fstream io(name, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(4 * (word - 1)));
    const auto v = static_cast<std::uint32_t>(value);
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    io.write(b, 4);
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

}  // namespace liskavor
