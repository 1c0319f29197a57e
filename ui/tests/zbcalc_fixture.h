// Shared set-up of the calculator tests: a fresh symbol table with its
// builtins, and the output channels captured in temporary files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/messag.h"
#include "platform/recio.h"
#include "ui/zbcalc.h"
#include "ui/zboutput.h"
#include "tests/support/process_state.h"

namespace liskavor {

// What one statement gave: completion, feeds, and what it printed on the
// information and error channels.
struct CalcRun {
  bool completed = false;
  std::vector<ZbCalcFeed> feeds;
  std::string out;
  std::string err;
};

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    zbOutBindStreams(out_, err_);
    ZbCalcSymbolsInit();
  }
  void TearDown() override {
    resetProcessState();
    std::fclose(out_);
    std::fclose(err_);
  }

  static std::string take(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fflush(f);
    if (ftruncate(fileno(f), 0) != 0) ADD_FAILURE() << "cannot empty the capture file";
    std::rewind(f);
    return text;
  }
  std::string out() { return take(out_); }
  std::string err() { return take(err_); }

  CalcRun run(std::string_view text) {
    CalcRun r;
    ZbCalcOutcome outcome = zbCalcRunStatement(text);
    r.completed = outcome.completed;
    r.feeds = std::move(outcome.feeds);
    r.out = out();
    r.err = err();
    return r;
  }

  // The value a statement feeds into the line; NaN when it feeds nothing.
  double value(std::string_view text) {
    const CalcRun r = run(text);
    EXPECT_TRUE(r.completed) << text << ": " << r.err;
    EXPECT_EQ(r.err, "") << text;
    if (r.feeds.size() != 1) {
      ADD_FAILURE() << text << " fed " << r.feeds.size() << " values";
      return std::nan("");
    }
    return r.feeds[0].value;
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

}  // namespace liskavor
