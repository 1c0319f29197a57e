// Test helper: catches what the numerical library reports, and starts each
// test with a clean error package.
#pragma once

#include <string>
#include <vector>

#include "numerics/machine.h"
#include "numerics/nmerrout.h"

namespace liskavor {

class NmReportCapture {
 public:
  NmReportCapture() {
    errpkgReset();
    nmerroutState().capture = [this](const NmMessage& m) { messages.push_back(m); };
  }
  ~NmReportCapture() {
    nmerroutState().capture = nullptr;
    errpkgReset();
  }
  NmReportCapture(const NmReportCapture&) = delete;
  NmReportCapture& operator=(const NmReportCapture&) = delete;

  // Every line of every message, composed as the user would see it.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const NmMessage& m : messages)
      for (const std::string& l : nmComposeLines(m)) out.push_back(l);
    return out;
  }
  bool saw(const std::string& text) const {
    for (const std::string& l : lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<NmMessage> messages;
};

}  // namespace liskavor
