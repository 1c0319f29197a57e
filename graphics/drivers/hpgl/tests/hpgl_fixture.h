// Shared set-up of the HP-GL driver tests: a fresh package with the HP-GL
// drivers installed, a plot file opened through the package, and blocks of
// picture code sent straight to the current device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/rtsup.h"
#include "graphics/drivers/hpgl/drvhp2.h"
#include "graphics/drivers/hpgl/drvhpl.h"
#include "graphics/tests/pcwords.h"
#include "graphics/tests/recording_driver.h"

namespace liskavor {

inline std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A one-word attribute command.
inline void sendAttr(int cls, int sub, int value) { sendWords({pcWord(cls, sub, static_cast<std::uint32_t>(value))}); }
// A window that makes window coordinates plotter units on a plot area
// whose shorter side is M units.
inline void sendUnitWindow(int m) {
  const float h = static_cast<float>(m) / 2;
  sendWords({pcWord(4, 11, 6), realWord(static_cast<float>(m)), realWord(h), realWord(static_cast<float>(m)),
             realWord(h), realWord(1), realWord(0.5f)});
}

class HpglTest : public VorpTest {
 protected:
  void SetUp() override {
    VorpTest::SetUp();
    hp2Reset();
    hplReset();
    registerHpglDrivers();
  }
  // Opens DEVICE on the plot file with the integer options OPTS (option 1,
  // the descriptor, is put in front).
  void open(int device, std::vector<int> opts = {}) {
    std::remove("out.plt");
    fd_ = NITTTY(device % 100, "out.plt");
    ASSERT_GE(fd_, 0);
    device_ = device;
    opts.insert(opts.begin(), fd_);
    NITOPT(opts, static_cast<int>(opts.size()));
    NITDEV(device);
    ASSERT_FALSE(vorpStopped());
  }
  std::string finish() {
    RLSDEV(device_ % 100);
    EXPECT_FALSE(vorpStopped());
    SYSCLOSE(fd_);
    return slurp("out.plt");
  }
  int fd_ = -1;
  int device_ = 0;
};

// The text between the first FROM and the next UNTIL (or the end).
inline std::string between(const std::string& s, const std::string& from, const std::string& until) {
  const auto a = s.find(from);
  if (a == std::string::npos) return "";
  const auto b = s.find(until, a + from.size());
  return s.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

}  // namespace liskavor
