// Shared set-up of the extended print module's tests: the start-up sequence
// of the program (low-level module, destinations FILE, SCREEN and CSVFILE),
// screen lines captured from the print bridge, and a compact way to define
// a table.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/cmdline.h"
#include "foundation/messag.h"
#include "foundation/outsink.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"
#include "tests/support/process_state.h"

namespace liskavor {

inline constexpr int kFileUnit = 31;
inline constexpr int kCsvUnit = 32;
inline constexpr int kDumpUnit = 33;

struct ColumnSpec {
  const char* heading;
  const char* description;
  const char* type;
  int width;
  int decimals;
};

inline std::vector<std::string> readRecords(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> records;
  std::string line;
  while (std::getline(in, line)) records.push_back(line);
  return records;
}

class TyplexFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    stopAtPageEnd_ = false;
    // The screen's end-of-page answer is the test's to give.
    outputSinkInstall({.pageEnd = [] { return stopAtPageEnd_ ? kOutPageStop : kOutPageGoOn; }});
    setExitHook(throwProcessExit);
    screen_ = std::tmpfile();
    outputSinkBindStreams(screen_, screen_);
    int nstars = 5;
    int mstaru = 2;
    MESSAG(6, nstars, mstaru);
    MSGDSU(2);
    ASSERT_NO_FATAL_FAILURE(startPrinting());
  }

  // The print modules as a session starts them.
  void startPrinting() {
    int status = 0;
    INIPRT();
    PTINIT(kDumpUnit, status);
    ASSERT_EQ(status, 0);
    PTPROG("ULVAR", "LISKAVOR", "Statistical Post-processor of Wave Responses", "1.0-01", "", "",
           "13-DEC-2026", 0, {}, status);
    ASSERT_EQ(status, 0);
    int index = 0;
    PTFREG("FILE", kFileUnit, kPtListFile, index, status);
    ASSERT_EQ(status, 0);
    PTFREG("SCREEN", 6, kPtScreen, index, status);
    ASSERT_EQ(status, 0);
    PTFREG("CSVFILE", kCsvUnit, kPtCsvFile, index, status);
    ASSERT_EQ(status, 0);
    select("SCREEN");
  }

  void TearDown() override {
    resetProcessState();
    std::fclose(screen_);
  }

  void select(const char* name) {
    int index = 0;
    int status = 0;
    PTFSEL(name, index, status);
    ASSERT_EQ(status, 0);
  }

  // Defines a table of layout kind 3 with its titles and columns; every
  // step must succeed.
  int define(const char* name, std::vector<std::string> titles, std::vector<ColumnSpec> columns) {
    int index = 0;
    bool exists = false;
    int status = 0;
    PTDEFT(name, 3, index, exists, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(exists);
    for (const std::string& t : titles) {
      PTTITL(index, t, status);
      EXPECT_EQ(status, 0) << t;
    }
    PTBEGC(index, status);
    EXPECT_EQ(status, 0);
    int col = 0;
    for (const ColumnSpec& c : columns) {
      ++col;
      PTDCOL(index, 1, col, c.heading, c.description, c.type, status);
      EXPECT_EQ(status, 0) << c.heading;
      if (c.width == 0) continue;  // the table's default width
      PTCFMT(index, 1, col, c.width, c.decimals, status);
      EXPECT_EQ(status, 0) << c.heading;
    }
    PTENDC(index, status);
    EXPECT_EQ(status, 0);
    PTENDD(index, status);
    EXPECT_EQ(status, 0);
    return index;
  }

  int start(const char* name) {
    int index = 0;
    int status = 0;
    PTSTRT(name, index, status);
    EXPECT_EQ(status, 0);
    return index;
  }

  // Screen lines shown since the last call.
  std::string screenText() {
    std::fflush(screen_);
    std::rewind(screen_);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, screen_)) > 0) out.append(buf, n);
    std::fclose(screen_);
    screen_ = std::tmpfile();
    outputSinkBindStreams(screen_, screen_);
    return out;
  }

  std::FILE* screen_ = nullptr;
  // What the screen answers at the end of a page: stop the listing (as an
  // interrupt does) or go on.
  static inline bool stopAtPageEnd_ = false;
};

}  // namespace liskavor
