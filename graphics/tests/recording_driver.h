// A driver for tests: installed in the slot of a device type with chosen
// capability words, it keeps every output block and every control call it
// receives, so a test can compare the exact picture-code words.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/vorp.h"
#include "platform/recio.h"

namespace liskavor {

struct RecordedCall {
  int type = 0;       // the device type whose slot was called
  int operation = 0;  // 1 open, 2 output, 3 release, 4 control
  std::vector<std::int32_t> words;  // output: the block's words; control: the control word
};

class RecordingDriver {
 public:
  // Puts the recorder into the slot of TYPE; it answers the open with the
  // three capability words.
  void install(int type, std::array<int, 3> capability = {0, 0, 1}) {
    capability_[type] = capability;
    vorpInstallDriver(type, [this, type](int op) { record(type, op); });
  }

  std::vector<RecordedCall> calls;
  // Status the next output blocks answer with.
  int outputStatus = 0;
  // Answer of the status request after open.
  int openAnswer = 0;
  // A device that measures text answers control 74 with the step vector
  // it was given times this factor.
  float extentScale = 1.0f;
  // Device data it answers: reals 1..n.
  std::vector<float> reals{1.0f, 1.0f, 1.0f, 1.0f, 0.001f, 1.0f, 1.0f};

  // Output words of every block since the last clear(), in order.
  std::vector<std::int32_t> outputWords() const {
    std::vector<std::int32_t> all;
    for (const RecordedCall& c : calls)
      if (c.operation == kDrvOutput) all.insert(all.end(), c.words.begin(), c.words.end());
    return all;
  }
  // The control sub-codes (with their arguments: argument x 256 + sub-code).
  std::vector<int> controls() const {
    std::vector<int> all;
    for (const RecordedCall& c : calls)
      if (c.operation == kDrvControl) all.push_back(c.words.front());
    return all;
  }
  void clear() { calls.clear(); }

 private:
  void record(int type, int op) {
    VorpDeviceState& d = vorpdev();
    RecordedCall call{type, op, {}};
    if (op == kDrvOutput) {
      const int n = std::clamp(d.out[1], 0, kVorpBlockWords - 2);
      call.words.assign(d.out.begin() + 2, d.out.begin() + 2 + n);
      // The package's driver probe is no drawing.
      if (!(n >= 1 && d.out[2] == 0)) d.out[0] = outputStatus;
      if (n >= 1 && d.out[2] == 0) return;
    } else if (op == kDrvControl) {
      call.words.push_back(d.ctl[0]);
      switch (d.ctl[0] & 0x3F) {
        case kCtlOpen & 0x3F: {
          const auto& cap = capability_[type];
          d.ctl[4] = cap[0];
          d.ctl[5] = cap[1];
          d.ctl[6] = cap[2];
          break;
        }
        case kCtlStatus & 0x3F:
          d.ctl[1] = openAnswer;
          openAnswer = 0;
          break;
        case kCtlTextExtent & 0x3F:
          d.ctl[2] = realWord(wordReal(d.ctl[2]) * extentScale);
          d.ctl[3] = realWord(wordReal(d.ctl[3]) * extentScale);
          break;
        case kCtlDeviceData & 0x3F:
          for (int i = 0; i < d.ctl[3] && i < static_cast<int>(reals.size()); ++i)
            d.out[static_cast<std::size_t>(82 + i)] = realWord(reals[static_cast<std::size_t>(i)]);
          break;
        default:
          break;
      }
    }
    calls.push_back(std::move(call));
  }

  std::map<int, std::array<int, 3>> capability_;
};

// Package tests: a fresh package, standard output on a file the test reads.
class VorpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rioReset();
    vorpReset();
    vorpDriversReset();
    std::remove("stdout.txt");
    RioOpenSpec opening;
    opening.file = "stdout.txt";
    opening.status = RioStatus::New;
    int ios = 0;
    rioOpen(kRioStdOut, opening, ios);
    ASSERT_EQ(ios, 0);
  }
  void TearDown() override {
    vorpReset();
    vorpDriversReset();
    rioReset();
  }

  // What the package printed since the last call.
  std::string printed() {
    int ios = 0;
    rioFlush(kRioStdOut, ios);
    std::FILE* f = std::fopen("stdout.txt", "rb");
    std::string all;
    if (f != nullptr) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
      std::fclose(f);
    }
    std::string fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
  }

  RecordingDriver rec;

 private:
  std::size_t seen_ = 0;
};

// The seven report lines of an error.
inline std::string shortReport(int number, int severity, int call, int routine, int argument, int value) {
  auto line = [](const char* label, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %-15s %10d\n", label, v);
    return std::string(buf);
  };
  return line("**VORP ERROR", number) + line("* SEVERITY", severity) + line("* CALL NO.", call) +
         line("* ROUTINE NO.", routine) + line("* ARGUMENT NO.", argument) + line("* VALUE", value) +
         line("**VORP VERSION", 9408);
}

}  // namespace liskavor
