// Draws the graphics test sheet on a device: pen codes, markers, fills 1-12,
// colours, arcs and an image; then a page of the stroke fonts 0-7 over all their codes;
// with --hard, a page of the device's own fonts (the 20 font slots of a
// PostScript file); then a graph page (linear and decade axes, grids, a
// curve with a gap, markers, bars, a legend and an arrow), a pie page, a
// contour page (a labelled map of two hills, a hollow and a gap in the data)
// and a surface page (a bump over a 25 x 25 grid with hidden lines removed,
// its 3-D axes, wall grids on the back walls, and marks at the window's
// corners by which check_surface.py finds the page in a rendered image).
//
//   graphics_testsheet --device N --out FILE [--out FILE ...] [--colour] [--hard]
//   graphics_testsheet --device N --fd DESCRIPTOR [--colour] [--hard]
//   graphics_testsheet --device 6 [--colour]
//   graphics_testsheet --device 72 --png DIR [--colour] [--hard]
//
// --option K=V sets integer device option K (2-10) for every open, after
// --colour (which is option 3); the CGM driver takes its encoding, its
// metric mode and its drawing area from such options.
//
// Each --out file gets its own document; the k-th file holds k drawing
// pages and then the font pages, so a reader can tell the files of one run
// apart by their page counts. --fd draws one drawing page to a descriptor
// the caller opened. The printer (device 6) needs no file: it prints the
// drawing page and the font pages, each as a job of its own, on the default
// printer of printer.ini, on pages turned to landscape. The screen (device
// 72) needs no file either: with --png its window is saved as
// DIR/win01-NNN.png at each picture end. Exit status 1 when the package
// refused a call.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/rtsup.h"
#include "graphics/drivers/cgm/drvcgm.h"
#include "graphics/drivers/hpgl/drvhpl.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "graphics/drivers/printer/drvprn.h"
#include "graphics/drivers/screen/drvwin.h"
#include "graphics/graph/grfcom.h"
#include "graphics/graph/surface/m3com.h"
#include "graphics/vorp.h"
#include "platform/gwin/gwin.h"

namespace liskavor {
namespace {

bool refused = false;
bool hard = false;
bool colourful = false;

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

// Picture-code words straight to the device: arcs and images have no
// drawing routine in the package, but the file drivers render them.
void sendWords(std::initializer_list<std::int32_t> words) {
  VorpDeviceState& d = vorpdev();
  d.out[1] = static_cast<std::int32_t>(words.size());
  std::copy(words.begin(), words.end(), d.out.begin() + 2);
  PCSEND();
  check();
}

void sendPoint(int sub, float x, float y) { sendWords({pcWord(5, sub, 0), realWord(x), realWord(y), 0}); }

// A circle, a clockwise quarter and a three-quarter arc; a 16 x 8 image of
// colour stripes.
void arcsAndImage() {
  sendPoint(1, 74, 50);
  sendPoint(5, 74, 50);
  sendPoint(9, 70, 50);
  sendWords({pcWord(8, 8, 0)});
  sendPoint(1, 60, 54);
  sendPoint(5, 64, 50);
  sendPoint(9, 60, 50);
  sendWords({pcWord(8, 9, 1)});
  sendPoint(1, 50, 54);
  sendPoint(5, 54, 50);
  sendPoint(9, 50, 50);
  sendWords({pcWord(8, 8, 0)});
  sendWords({pcWord(11, 4, 6), 1400, 900, 16, 8, 4, 4});
  for (int row = 0; row < 8 && !refused; ++row) {
    VorpDeviceState& d = vorpdev();
    d.out[1] = 3 + 16;
    d.out[2] = pcWord(11, 6, 2 + 16);
    d.out[3] = 0;
    d.out[4] = 0;
    for (int k = 0; k < 16; ++k) d.out[static_cast<std::size_t>(5 + k)] = (k / 2 + row) % 8;
    PCSEND();
    check();
  }
  sendWords({pcWord(11, 5, 0)});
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
  LISKAVOR_SHEET_STEP(arcsAndImage());
  LISKAVOR_SHEET_STEP(ENDPIC());
}

// The characters FROM..TO as a text: codes above 127 through the escape
// for the upper half, the escape character itself doubled.
std::string codes(int from, int to) {
  std::string t;
  for (int c = from; c <= to; ++c) {
    if (c >= 128) t += "*S";
    const char ch = static_cast<char>(c >= 128 ? c - 128 : c);
    t += ch;
    if (c < 128 && ch == '*') t += '*';
  }
  return t;
}

// Every code of the stroke fonts 0-7, four lines a font.
void fontPage(int number) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  LISKAVOR_SHEET_STEP(SOFCHA(1));
  LISKAVOR_SHEET_STEP(CSIZES(1.9f, 2.0f));
  for (int font = 0; font <= 7; ++font) {
    LISKAVOR_SHEET_STEP(CFONT(font));
    std::vector<std::string> lines = {codes(32, 79), codes(80, 127)};
    if (font == 6) {
      lines.push_back(codes(128, 175));
      lines.push_back(codes(224, 241));
    } else if (font <= 4) {
      lines.push_back(codes(160, 207));
      lines.push_back(codes(208, 255));
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const float y = 67.0f - static_cast<float>(font * 4 + static_cast<int>(l)) * 2.1f;
      LISKAVOR_SHEET_STEP(LINE(2, y, 0));
      LISKAVOR_SHEET_STEP(CHARC(lines[l]));
    }
  }
  LISKAVOR_SHEET_STEP(SOFCHA(0));
  LISKAVOR_SHEET_STEP(CFONT(0));
  LISKAVOR_SHEET_STEP(ENDPIC());
}

// The device's own fonts: one line for each of the 20 slots.
void hardPage(int number) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  LISKAVOR_SHEET_STEP(SOFCHA(0));
  LISKAVOR_SHEET_STEP(CSIZES(1.6f, 3.0f));
  for (int slot = 0; slot < 20; ++slot) {
    LISKAVOR_SHEET_STEP(CFONT(slot));
    const float y = 66.0f - static_cast<float>(slot) * 3.4f;
    LISKAVOR_SHEET_STEP(LINE(2, y, 0));
    const std::string text = "Slot " + std::to_string(slot) + ": ABC xyz 0123 [a] (b) *SE*SV*S|";
    LISKAVOR_SHEET_STEP(CHARC(text));
  }
  LISKAVOR_SHEET_STEP(CFONT(0));
  LISKAVOR_SHEET_STEP(ENDPIC());
}

// A graph: x linear 0..10 at the bottom with its grid, y a decade axis
// 0.1..100 at the left with its logarithmic grid, a plain axis at the top;
// a curve broken at an undefined point, two marker runs, hatched and
// filled bars, a legend and an arrow.
void graphPage(int number) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  const float w[] = {0, 1, 0, 0.7f};
  LISKAVOR_SHEET_STEP(WINDW(w));
  LISKAVOR_SHEET_STEP(CSIZES(0.01f, 0.018f));
  LISKAVOR_SHEET_STEP(MSIZE(0));
  LISKAVOR_SHEET_STEP(DEFPAG(0.12f, 0.72f, 1));
  LISKAVOR_SHEET_STEP(DEFPAG(0.1f, 0.62f, 2));
  const float xs[] = {0.3f, 9.6f};
  LISKAVOR_SHEET_STEP(DEFAXA(xs, 2, 1));
  const float decades[] = {-0.7f, 1.8f};
  LISKAVOR_SHEET_STEP(DEFAXX(decades, 2, 2));
  LISKAVOR_SHEET_STEP(AXIS(1, 1));
  LISKAVOR_SHEET_STEP(AXANOT(1, "BOT"));
  LISKAVOR_SHEET_STEP(AXALAB());
  LISKAVOR_SHEET_STEP(AXTIT("Frequency (rad/s)"));
  LISKAVOR_SHEET_STEP(AXGRD(1, 3));
  LISKAVOR_SHEET_STEP(AXIS(1, 2));
  LISKAVOR_SHEET_STEP(AXXLAB());
  LISKAVOR_SHEET_STEP(AXTIT("Response"));
  LISKAVOR_SHEET_STEP(AXGGRD(9, 2));
  LISKAVOR_SHEET_STEP(AXIS(1, -1));
  std::vector<float> x, y;
  for (int i = 0; i <= 40; ++i) {
    const float t = 0.25f * static_cast<float>(i);
    x.push_back(t);
    // A resonance peak, as decade exponents; undefined between 6 and 7.
    const float v = 1.0f / std::sqrt((1 - t * t / 16) * (1 - t * t / 16) + 0.04f * t * t / 16);
    y.push_back(t > 6.1f && t < 6.9f ? kGrfUndefined : std::log10(v));
  }
  LISKAVOR_SHEET_STEP(PLOTAB(x, y, static_cast<int>(x.size()), 1));
  LISKAVOR_SHEET_STEP(PLOMAR(std::span<const float>(x).first(9), std::span<const float>(y).first(9), 9, 101));
  const float mx[] = {7.5f, 8.5f, 9.5f};
  const float my[] = {-0.5f, -0.6f, -0.8f};
  LISKAVOR_SHEET_STEP(PLOMAR(mx, my, 3, 57));
  const float bx[] = {1, 3};
  const float top[] = {1.5f, 1.2f};
  const float base[] = {-1, -1};
  LISKAVOR_SHEET_STEP(HACREP(2, 0.3f, 1, 0));
  LISKAVOR_SHEET_STEP(HACBAR(bx, top, base, 2, 0.6f, 45, 1));
  LISKAVOR_SHEET_STEP(HACREP(1, 0, 0, 0));
  const float fx[] = {2};
  const float ftop[] = {0.5f};
  LISKAVOR_SHEET_STEP(FILBAR(fx, ftop, base, 1, 0.6f, 5, 1));
  LISKAVOR_SHEET_STEP(LINE(0.76f, 0.6f, 0));
  LISKAVOR_SHEET_STEP(TABLEG(1, -1, "Transfer function"));
  LISKAVOR_SHEET_STEP(TABLEG(1, 101, "Measured"));
  LISKAVOR_SHEET_STEP(TABLEG(1, 57, "Model*Nruns"));
  LISKAVOR_SHEET_STEP(BARLEG(0, 45, "Hatched"));
  LISKAVOR_SHEET_STEP(FILLEG(0, 5, "Filled"));
  LISKAVOR_SHEET_STEP(PLARRW(0.55f, 0.55f, 0.43f, 0.48f, 1, 1, true));
  LISKAVOR_SHEET_STEP(ENDPIC());
}

// A pie of five segments: hatched and filled, labels inside and outside
// with arrows and leads, one segment exploded.
void piePage(int number, bool colour) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  const float w[] = {0, 1, 0, 0.7f};
  LISKAVOR_SHEET_STEP(WINDW(w));
  LISKAVOR_SHEET_STEP(CSIZES(0.01f, 0.018f));
  LISKAVOR_SHEET_STEP(DEFPIE(0.45f, 0.35f, 0.2f));
  LISKAVOR_SHEET_STEP(PIESET("DEF", {}, {}));
  const int one[] = {1};
  LISKAVOR_SHEET_STEP(PIESET("SUM", one, {}));
  LISKAVOR_SHEET_STEP(PIESET("DAT  t ", one, {}));
  const float values[] = {40, 25, 20, 10, 5};
  LISKAVOR_SHEET_STEP(PIEDEF(values, 5));
  const char* names[] = {"Hull", "Deck", "Topsides", "Riser", "Misc"};
  LISKAVOR_SHEET_STEP(HACREP(1, 0, 1, 0));
  LISKAVOR_SHEET_STEP(HACSEG(1, names[0], 30));
  LISKAVOR_SHEET_STEP(HACREP(1, 0, 0, 0));
  LISKAVOR_SHEET_STEP(COTIND(colour ? 3 : 1));
  LISKAVOR_SHEET_STEP(FILSEG(2, names[1], colour ? 1 : 7));
  LISKAVOR_SHEET_STEP(COTIND(1));
  LISKAVOR_SHEET_STEP(HACSEG(3, names[2], 120));
  const int exploded[] = {1};
  const float distance[] = {0.03f};
  LISKAVOR_SHEET_STEP(PIESET("EXP", exploded, distance));
  LISKAVOR_SHEET_STEP(HACSEG(4, names[3], -1));
  LISKAVOR_SHEET_STEP(PIESET("EXP", {}, {}));
  const int two[] = {2};
  LISKAVOR_SHEET_STEP(PIESET("ARRLEN", two, {}));
  LISKAVOR_SHEET_STEP(FILSEG(5, names[4], 1));
  LISKAVOR_SHEET_STEP(PIESET("DEF", {}, {}));
  LISKAVOR_SHEET_STEP(ENDPIC());
}

// A labelled contour map on plain axes: closed lines round two hills and a
// hollow, open lines cut by a patch of missing values.
void contourPage(int number) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  const float w[] = {0, 1, 0, 0.7f};
  LISKAVOR_SHEET_STEP(WINDW(w));
  LISKAVOR_SHEET_STEP(CSIZES(0.01f, 0.018f));
  LISKAVOR_SHEET_STEP(DEFPAG(0.12f, 0.72f, 1));
  LISKAVOR_SHEET_STEP(DEFPAG(0.1f, 0.62f, 2));
  LISKAVOR_SHEET_STEP(DEFAX(4, 20, 4, 1));
  LISKAVOR_SHEET_STEP(DEFAX(0, 180, 30, 2));
  LISKAVOR_SHEET_STEP(AXIS(1, 1));
  LISKAVOR_SHEET_STEP(AXALAB());
  LISKAVOR_SHEET_STEP(AXTIT("Period (s)"));
  LISKAVOR_SHEET_STEP(AXIS(1, 2));
  LISKAVOR_SHEET_STEP(AXALAB());
  LISKAVOR_SHEET_STEP(AXTIT("Heading (deg)"));
  constexpr int nx = 41, ny = 31;
  std::vector<float> z;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const float x = static_cast<float>(i) / (nx - 1), y = static_cast<float>(j) / (ny - 1);
      auto bump = [&](float cx, float cy, float k) { return std::exp(-k * ((x - cx) * (x - cx) + (y - cy) * (y - cy))); };
      const bool gap = i >= 30 && i < 35 && j >= 3 && j < 9;
      z.push_back(gap ? kGrfUndefined : 2.2f * bump(0.3f, 0.6f, 12) + 1.6f * bump(0.72f, 0.3f, 20) - bump(0.75f, 0.8f, 40));
    }
  const float first = -0.75f, last = 2.0f, step = 0.25f;
  std::vector<int> work(nx * ny + 300 * 12);
  LISKAVOR_SHEET_STEP(PLOCON(z, nx, ny, first, last, step, 1, work, static_cast<int>(work.size())));
  LISKAVOR_SHEET_STEP(ENDPIC());
}

// A bump of height 1 at (0.45, 0.35) over the unit square on a 25 x 25
// grid, seen in parallel from azimuth -30 and elevation 30 degrees; the
// box's x, y and z run 0 .. 1 by 0.2. check_surface.py holds the same
// numbers.
void surfacePage(int number) {
  LISKAVOR_SHEET_STEP(BGNPIC(number));
  const float w[] = {0, 1, 0, 0.7f};
  LISKAVOR_SHEET_STEP(WINDW(w));
  LISKAVOR_SHEET_STEP(CSIZES(0.01f, 0.018f));
  // Corner marks of the window.
  LISKAVOR_SHEET_STEP(LINE(0, 0.03f, 0));
  LISKAVOR_SHEET_STEP(LINE(0, 0, 1));
  LISKAVOR_SHEET_STEP(LINE(0.03f, 0, 1));
  LISKAVOR_SHEET_STEP(LINE(0.97f, 0.7f, 0));
  LISKAVOR_SHEET_STEP(LINE(1, 0.7f, 1));
  LISKAVOR_SHEET_STEP(LINE(1, 0.67f, 1));
  LISKAVOR_SHEET_STEP(DEFPAG(0.1f, 0.9f, 1));
  LISKAVOR_SHEET_STEP(DEFPAG(0.05f, 0.65f, 2));
  LISKAVOR_SHEET_STEP(DEFPAG(0.1f, 0.9f, 3));
  for (int k = 1; k <= 3; ++k) LISKAVOR_SHEET_STEP(DEFAX(0, 1, 0.2f, k));
  constexpr int n = 25;
  std::vector<float> z;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i) / (n - 1), y = static_cast<float>(j) / (n - 1);
      z.push_back(std::exp(-((x - 0.45f) * (x - 0.45f) + (y - 0.35f) * (y - 0.35f)) / 0.03f));
    }
  }
  std::vector<std::int32_t> work((n * n + 15) / 16);
  LISKAVOR_SHEET_STEP(VUAND(-30, 30, 0));
  LISKAVOR_SHEET_STEP(PLOMA3(z, n, n, 0, 1, 0, 1, work, static_cast<int>(work.size())));
  // Back walls only, one line per tick, hidden where the bump covers them.
  LISKAVOR_SHEET_STEP(M3GRID(32, 1, 1, 1, 0, 1, z, n, work));
  // The three axes on the box's outer edges, labelled in their planes.
  const char* titles[] = {"Period", "Heading", "Height"};
  for (int axis = 1; axis <= 3; ++axis) {
    LISKAVOR_SHEET_STEP(AXIS3(axis));
    LISKAVOR_SHEET_STEP(AXLAB(2, 3, 1));
    LISKAVOR_SHEET_STEP(AXTIT(titles[axis - 1]));
  }
  LISKAVOR_SHEET_STEP(ENDPIC());
}

void sheet(int device, int pages, bool fonts) {
  const float w[] = {0, 100, 0, 70};
  WINDW(w);
  const float v[] = {0, 1.4f, 0, 0.98f};
  VPORT(v);
  for (int p = 1; p <= pages && !refused; ++p) {
    if (p > 1) CLRDEV(device, 0);
    if (check()) return;
    page(p);
  }
  if (fonts && !refused) {
    CLRDEV(device, 0);
    if (!check()) fontPage(pages + 1);
    int next = pages + 2;
    if (hard && !refused) {
      CLRDEV(device, 0);
      if (!check()) hardPage(next++);
    }
    if (!refused) {
      CLRDEV(device, 0);
      if (!check()) graphPage(next++);
    }
    if (!refused) {
      CLRDEV(device, 0);
      if (!check()) piePage(next++, colourful);
    }
    if (!refused) {
      CLRDEV(device, 0);
      if (!check()) contourPage(next++);
    }
    if (!refused) {
      CLRDEV(device, 0);
      if (!check()) surfacePage(next++);
    }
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
  std::vector<std::pair<int, int>> options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--device" && i + 1 < argc) device = std::atoi(argv[++i]);
    else if (a == "--out" && i + 1 < argc) outs.emplace_back(argv[++i]);
    else if (a == "--fd" && i + 1 < argc) fd = std::atoi(argv[++i]);
    else if (a == "--png" && i + 1 < argc) gwSetPngDirectory(argv[++i]);
    else if (a == "--colour") colour = true;
    else if (a == "--hard") hard = true;
    else if (a == "--option" && i + 1 < argc && std::string(argv[i + 1]).find('=') != std::string::npos) {
      const std::string kv = argv[++i];
      const int k = std::atoi(kv.c_str());
      if (k < 2 || k > 10) {
        std::fprintf(stderr, "graphics_testsheet: option %s out of 2-10\n", kv.c_str());
        return 2;
      }
      options.emplace_back(k, std::atoi(kv.c_str() + kv.find('=') + 1));
    }
    else {
      std::fprintf(stderr, "usage: graphics_testsheet --device N (--out FILE ... | --fd N | --png DIR) [--colour] [--hard] "
                           "[--option K=V ...]\n");
      return 2;
    }
  }
  colourful = colour;
  registerPostscriptDriver();
  registerCgmDriver();
  registerHpglDrivers();
  registerPrinterDriver();
  registerScreenDriver();
  CLICTL(1);
  const int type = device % 100;
  auto openDevice = [&](int descriptor) {
    std::array<int, 10> opts{descriptor, 0, colour ? 1 : 0};
    int n = 3;
    for (const auto& [k, v] : options) {
      opts[static_cast<std::size_t>(k - 1)] = v;
      n = std::max(n, k);
    }
    NITOPT(opts, n);
    NITDEV(device);
    check();
  };
  if (type == kPrnDeviceType) {
    // The sheet is wider than tall: the printer turns its page (option 9).
    const int opts[] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    NITOPT(opts, 10);
    NITDEV(device);
    check();
    if (!refused) sheet(type, 1, true);
    return refused ? 1 : 0;
  }
  if (type == kWinDeviceType) {
    openDevice(0);
    if (!refused) sheet(type, 1, true);
    return refused ? 1 : 0;
  }
  if (fd >= 0) {
    openDevice(fd);
    if (!refused) sheet(type, 1, false);
    return refused ? 1 : 0;
  }
  for (std::size_t k = 0; k < outs.size() && !refused; ++k) {
    const int descriptor = NITTTY(type, outs[k]);
    if (descriptor < 0) {
      std::fprintf(stderr, "cannot open %s\n", outs[k].c_str());
      return 1;
    }
    openDevice(descriptor);
    if (!refused) sheet(type, static_cast<int>(k) + 1, true);
    if (descriptor != 99) SYSCLOSE(descriptor);
  }
  return refused ? 1 : 0;
}

}  // namespace
}  // namespace liskavor

int main(int argc, char** argv) { return liskavor::run(argc, argv); }
