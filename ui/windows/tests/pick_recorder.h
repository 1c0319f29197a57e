// A pick routine for tests: each pick it is called for is written down as
// "x,y,keys" from the values the pick puts in the value buffer.
#pragma once

#include <string>
#include <vector>

#include "ui/zbvalue.h"

namespace liskavor {

inline std::vector<std::string> gPicked;  // NOLINT: plain callback target

inline void pickRoutine(std::string*, int& status) {
  int x = 0;
  int y = 0;
  MaybeText keys;
  ZbAiGetInt("PickX", x);
  ZbAiGetInt("PickY", y);
  ZbAiGetTxt("PickKeyboard", keys);
  gPicked.push_back(std::to_string(x) + "," + std::to_string(y) + "," + keys.value_or(""));
  status = 0;
}

}  // namespace liskavor
