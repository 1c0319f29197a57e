// The screen driver's locator on a real display, for probe.sh.
//
// Opens the screen device with its window 1 as a top-level window of
// 400 x 300 pixels ("VORP-F 01"), draws a white horizontal line across
// window row 150 on black, dispatches until the window is up and says
// "READY". Then it asks the driver for a locator with a rubber-band line
// (request 201) and waits there for the user. It reports, one fact a line:
//   RESULT <kind> <window> <button> <x> <y> <x0> <y0>
//       how the locator ended and its two end points in window pixels
//       (y downward), turned back from the normalised units it answered;
//   CLEAN <0|1>  the window shows the picture as before, pixel for pixel.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/drivers/screen/drvwin.h"
#include "platform/gwin/gwin.h"
#include "platform/wsys/wsys.h"
#include "ui/windows/wigraphics.h"

using namespace liskavor;

namespace {

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void send(std::vector<std::int32_t> words) {
  VorpDeviceState& d = vorpdev();
  d.out[1] = static_cast<int>(words.size());
  std::copy(words.begin(), words.end(), d.out.begin() + 2);
  DRVWIN(kDrvOutput);
}

void control(int sub, int word1) {
  VorpDeviceState& d = vorpdev();
  d.ctl[0] = sub;
  d.ctl[1] = word1;
  DRVWIN(kDrvControl);
}

void position(int sub, float x, float y) { send({pcWord(5, sub, 0), realWord(x), realWord(y), realWord(0)}); }

std::vector<long> shown() {
  std::vector<long> v;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) v.push_back(gwPixel(1, x, y));
  return v;
}

}  // namespace

int main() {
  if (!wsOpenDisplay()) {
    std::fputs("locprobe: no display\n", stderr);
    return 2;
  }
  wiGraphicsInstall();
  VorpDeviceState& d = vorpdev();
  // Window 1: left 100 to right 500, bottom 0 to top 300, in pixels.
  d.intOpt.fill(0);
  d.intOpt[2] = 100;
  d.intOpt[3] = 500;
  d.intOpt[5] = 300;
  d.intOpt[6] = 1;
  d.ctl.fill(0);
  d.ctl[3] = kWinDeviceType * 256 + 2;
  control(64, 0);
  // S = 299: device y 149 is window row 150.
  send({(1 << 4) | 10});
  send({pcWord(8, 4, 0)});
  position(1, 50 / 299.0f, 149 / 299.0f);
  position(3, 350 / 299.0f, 149 / 299.0f);
  send({10});
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 1.0) wsWait(0.05);
  const std::vector<long> before = shown();
  // A line band (request 201, option 7 on).
  d.ctl[2] = 2;
  d.out[2] = 7;
  d.out[3] = 1;
  control(73, 0x0201);
  say("READY");
  d.out[2] = 0x0201;
  control(70, 0);
  const float side = drvwincom().windows[1].side;
  const int maxY = drvwincom().windows[1].maxY;
  auto px = [&](int word) { return static_cast<int>(std::lround(wordReal(d.out[static_cast<std::size_t>(word)]) * side)); };
  auto py = [&](int word) { return maxY - px(word); };
  say("RESULT " + std::to_string(d.ctl[3]) + " " + std::to_string(d.out[2]) + " " + std::to_string(d.out[3]) + " " +
      std::to_string(px(82)) + " " + std::to_string(py(83)) + " " + std::to_string(px(84)) + " " +
      std::to_string(py(85)));
  say(std::string("CLEAN ") + (shown() == before ? "1" : "0"));
  send({pcWord(8, 4, 255)});
  return 0;
}
