// Draws the graphics test sheet on a device: pen codes, markers, fills 1-12
// and colours.
//
//   graphics_testsheet --device N --out FILE [--out FILE ...] [--colour]
//   graphics_testsheet --device N --fd DESCRIPTOR [--colour]
//
// Each --out file gets its own document; the k-th file holds k pages, so a
// reader can tell the files of one run apart by their page counts. --fd
// draws one page to a descriptor the caller opened. Exit status 1 when the
// package refused a call.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/rtsup.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/vorp.h"

namespace liskavor {
namespace {

bool refused = false;

// True once the package has refused a call: the sheet stops there, as the
// program's own command would.
bool check() {
  if (vorpStopped()) refused = true;
  return refused;
}

void box(float x, float y, float w, float h, int style) {
  const float xs[] = {x, x + w, x + w, x};
  const float ys[] = {y, y, y + h, y + h};
  POLY(xs, ys, 4, style);
  check();
}

#define LISKAVOR_SHEET_STEP(call) \
  do {                            \
    call;                         \
    if (check()) return;          \
  } while (false)

void page(int number) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  // Pen codes.
  for (int k = 1; k <= 9; ++k) {
    const float y = 66.0f - static_cast<float>(k) * 3.0f;
    LISKAVOR_SHEET_STEP(LINE(5, y, 0));
    LISKAVOR_SHEET_STEP(LINE(40, y, k));
  }
  // Markers 0-8.
  MSIZE(0.02f);
  for (int t = 0; t <= 8; ++t) {
    LISKAVOR_SHEET_STEP(LINE(50.0f + static_cast<float>(t) * 5.0f, 62, 0));
    LISKAVOR_SHEET_STEP(MARKER(t));
  }
  // Fills 1-12.
  for (int f = 1; f <= 12; ++f) {
    const int col = (f - 1) % 6;
    const int row = (f - 1) / 6;
    LISKAVOR_SHEET_STEP(COTIND(1));
    LISKAVOR_SHEET_STEP(box(5.0f + static_cast<float>(col) * 15.0f, 30.0f - static_cast<float>(row) * 14.0f, 12, 11, f));
  }
  // Colours: the default table, then redefined entries 16-23.
  std::vector<float> r, g, b;
  for (int i = 0; i < 8; ++i) {
    r.push_back(static_cast<float>(i) / 7.0f);
    g.push_back(0.5f);
    b.push_back(1.0f - static_cast<float>(i) / 7.0f);
  }
  LISKAVOR_SHEET_STEP(COTRGB(16, r, g, b, 8));
  for (int c = 0; c < 24; ++c) {
    LISKAVOR_SHEET_STEP(COTIND(c));
    LISKAVOR_SHEET_STEP(box(5.0f + static_cast<float>(c) * 4.0f, 1, 3.5f, 3.5f, 1));
  }
  LISKAVOR_SHEET_STEP(COTIND(1));
  LISKAVOR_SHEET_STEP(ENDPIC());
}

void sheet(int device, int pages) {
  const float w[] = {0, 100, 0, 70};
  WINDW(w);
  const float v[] = {0, 1.4f, 0, 0.98f};
  VPORT(v);
  for (int p = 1; p <= pages && !refused; ++p) {
    if (p > 1) CLRDEV(device, 0);
    if (check()) return;
    page(p);
  }
  // A refusal has released every device already.
  if (refused) return;
  RLSDEV(device);
  check();
}

int run(int argc, char** argv) {
  int device = 90;
  int fd = -1;
  bool colour = false;
  std::vector<std::string> outs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--device" && i + 1 < argc) device = std::atoi(argv[++i]);
    else if (a == "--out" && i + 1 < argc) outs.emplace_back(argv[++i]);
    else if (a == "--fd" && i + 1 < argc) fd = std::atoi(argv[++i]);
    else if (a == "--colour") colour = true;
    else {
      std::fprintf(stderr, "usage: graphics_testsheet --device N (--out FILE ... | --fd N) [--colour]\n");
      return 2;
    }
  }
  registerPostscriptDriver();
  CLICTL(1);
  const int type = device % 100;
  auto openDevice = [&](int descriptor) {
    const int opts[] = {descriptor, 0, colour ? 1 : 0};
    NITOPT(opts, 3);
    NITDEV(device);
    check();
  };
  if (fd >= 0) {
    openDevice(fd);
    if (!refused) sheet(type, 1);
    return refused ? 1 : 0;
  }
  for (std::size_t k = 0; k < outs.size() && !refused; ++k) {
    const int descriptor = NITTTY(type, outs[k]);
    if (descriptor < 0) {
      std::fprintf(stderr, "cannot open %s\n", outs[k].c_str());
      return 1;
    }
    openDevice(descriptor);
    if (!refused) sheet(type, static_cast<int>(k) + 1);
    if (descriptor != 99) SYSCLOSE(descriptor);
  }
  return refused ? 1 : 0;
}

}  // namespace
}  // namespace liskavor

int main(int argc, char** argv) { return liskavor::run(argc, argv); }
