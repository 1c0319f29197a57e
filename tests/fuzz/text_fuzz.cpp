// Fuzz target: the graphics package's text engine and the PostScript
// driver's text writer.
//
// The first six bytes choose the settings: software or device characters,
// the font (0-127), rotation, justification, clipping and the character
// size; the rest is the text, drawn with CHARC at a point that may lie
// partly outside the window and measured with DATCXC. The plot file goes
// to /dev/null.
//
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/vorp.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

int gNull = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gNull = liskavor::fuzzNullPlotFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liskavor;
  if (size < 6) return 0;
  vorpReset();
  pscReset();
  registerPostscriptDriver();
  const int options[] = {gNull};
  NITOPT(options, 1);
  NITDEV(90);
  if (vorpStopped()) return 0;
  const float window[] = {0, 10, 0, 10};
  WINDW(window);
  CLICTL(data[4] & 1);
  BGNPIC(1);
  SOFCHA(data[0] & 1);
  CFONT(data[1] & 0x7F);
  CROTAD(static_cast<float>(data[2]) * 360.0f / 256.0f);
  CJUST(static_cast<float>(data[3] & 0xF) / 8.0f, static_cast<float>(data[3] >> 4) / 8.0f);
  const float w = 0.05f + static_cast<float>(data[5] & 0xF) * 0.2f;
  CSIZES(w, 2 * w);
  LINE(static_cast<float>(data[4] >> 1) * 0.1f - 1.0f, 5, 0);
  const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);
  float width = 0;
  int lines = 0;
  DATCXC(text, width, lines);
  if (!vorpStopped()) CHARC(text);
  if (!vorpStopped()) ENDPIC();
  if (!vorpStopped()) RLSDEV(90);
  vorpReset();
  return 0;
}
