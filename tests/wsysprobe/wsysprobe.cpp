// The print window on a real display, for probe.sh.
//
// Opens the print window under a hidden owner, tiles it, shows a first
// line and dispatches until the window is up (the widget dump is written
// then), and says "READY". Then it adds a line a millisecond without
// dispatching, as a running command does, until a line comes back stopped
// (a click on " Stop " from outside) or 20 seconds pass. It reports what it
// saw on standard output, one fact a line:
//   READY
//   STOPPED <lines added>  | TIMEOUT
//   PENDING <0|1>          the press still waits in the queue
//   AIPAGE <answer>
//   HANDLER <0|1>          the button's own handler ran once dispatched
//   AFTER-RESET <answer>   the first line after the next reset
//   TEXT <line count> <last line>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ui/wioutput.h"
#include "ui/windows/witextw.h"
#include "ui/zboutput.h"

using namespace liskavor;

namespace {

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  if (!wsOpenDisplay()) {
    std::fputs("wsysprobe: no display\n", stderr);
    return 2;
  }
  wiWindowsInstall();
  const WsHandle owner = wsCreateWindow("owner", {100, 100, 200, 100}, nullptr);
  if (WiPrintWindowOpen("PROBE", owner) != 1) return 3;
  WiTextWTile();
  WiPrintWindowReset();
  WiPrintWindowAddLine("ready\r\n");
  WiTextWindow* print = witextwcom().printWindow;
  const WsHandle stop = WiTextWButton(print, " Stop ");
  auto start = std::chrono::steady_clock::now();
  while (secondsSince(start) < 1.0) wsWait(0.05);
  say("READY");

  start = std::chrono::steady_clock::now();
  int added = 0;
  bool stopped = false;
  while (secondsSince(start) < 20.0) {
    if (WiPrintWindowAddLine("line " + std::to_string(added + 1) + "\r\n") == 2) {
      stopped = true;
      break;
    }
    ++added;
    wsFlush();
    ::usleep(1000);
  }
  say(stopped ? "STOPPED " + std::to_string(added) : std::string("TIMEOUT"));
  say("PENDING " + std::to_string(wsButtonPressPending(stop) ? 1 : 0));
  say("AIPAGE " + std::to_string(AIPAGE()));

  // A new activation clears the stop; the click queued meanwhile reaches
  // the button's handler once the loop dispatches.
  WiPrintWindowReset();
  start = std::chrono::steady_clock::now();
  while (!witextwcom().stop && secondsSince(start) < 5.0) wsWait(0.05);
  say("HANDLER " + std::to_string(witextwcom().stop ? 1 : 0));
  WiPrintWindowReset();
  say("AFTER-RESET " + std::to_string(WiPrintWindowAddLine("after\r\n")));
  std::string text = wsText(print->edit);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  say("TEXT " + std::to_string(wsTextLineCount(print->edit)) + " " + text.substr(text.rfind('\n') + 1));
  return 0;
}
