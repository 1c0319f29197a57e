// A new model for the benchmarks that run whole commands in-process: the
// process state of a fresh start, output to /dev/null, and model NAME made
// anew in the current folder by the start-up item's accept action.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/pcinit.h"
#include "foundation/messag.h"
#include "platform/ftext.h"
#include "tests/support/process_state.h"
#include "ui/zboutput.h"
#include "ui/zbvalue.h"

namespace liskavor {

inline void startBenchModel(std::string_view model) {
  resetProcessState();
  std::FILE* sink = std::fopen("/dev/null", "w");
  zbOutBindStreams(sink, sink);
  int nstars = 5, mstaru = 2, xs = 0;
  MESSAG(6, nstars, mstaru);
  const std::string file = std::string(model) + ".MOD";
  for (const std::string& name : {file, file + ".bak"}) std::remove(name.c_str());
  ZbAiClear();
  XSPTXT("Prefix", "", xs);
  XSPTXT("Model", model, xs);
  XSPALT("Status", "New", xs);
  XSPTXT("Device", " ", xs);
  std::string action = "Initiate+Acc";
  int status = 0;
  PCINIT(FText(action.data(), action.size()), status);
  if (status != 0) std::abort();
}

}  // namespace liskavor
