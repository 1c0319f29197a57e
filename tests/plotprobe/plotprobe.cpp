// plotprobe: makes drawings with the plot library from its arguments, one
// step each:
//   device=N       the current device (PNSDEV)
//   prefix=TEXT    the plot-file prefix ("-" for none)
//   name=TEXT      the plot-file name
//   chars=hardware|software
//   draw           one drawing: a display with a diagonal, frame and strip
//   graph          one drawing of a graph: two curves with legends and a
//                  legend title, two drawing titles, three point texts and
//                  a logarithmic Y axis
//   surface        one drawing of a surface graph of a saddle over a grid,
//                  its axes titled "Period axis", "Heading axis" and
//                  "Response axis"
//   contour        the same data as a contour graph, levels -1 to 1
//   closefd        closes the plot file's descriptor behind the library's
//                  back and then the plot file (a failing close)
//   exit           ends the library (PNEXIT)
//   kill           the process kills itself with SIGKILL
// Every status that is not 0 is printed as "STEP status N". The process
// ends through UXEXIT, as the program does.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "graphics/drivers/postscript/drvpsc.h"
#include "plot/plinor.h"

using namespace liskavor;

namespace {

void report(std::string_view step, int status) {
  if (status != 0) std::printf("%.*s status %d\n", static_cast<int>(step.size()), step.data(), status);
  std::fflush(stdout);
}

void draw() {
  int status = 0;
  PNBDRW(status);
  report("PNBDRW", status);
  if (status != 0) return;
  PNBDIS("GRAPH", "LISKAVOR GRAPH", status);
  report("PNBDIS", status);
  const std::array<float, 2> x{0.1f, 0.9f};
  const std::array<float, 2> y{0.1f, 0.9f};
  const std::array<float, 2> z{0.0f, 0.0f};
  PNDLIN("", x, y, z, 1, status);
  PNDFRM();
  PNEDIS(status);
  report("PNEDIS", status);
  PNEDRW(status);
  report("PNEDRW", status);
}

void graph() {
  int status = 0;
  PNBDRW(status);
  report("PNBDRW", status);
  if (status != 0) return;
  PNIDIS("GRAPH", "LISKAVOR GRAPH", status);
  PNSDIS("GRAPH", "LISKAVOR GRAPH", status);
  const std::array<float, 5> x{1, 2, 3, 4, 5};
  const std::array<float, 5> y1{1, 10, 100, 1000, 10000};
  const std::array<float, 5> y2{3, 5, 20, 40, 400};
  int idx = 0, idy = 0, icur = 0;
  PNAXYC(5, x, y1, "Heave response", "Points", idx, idy, icur, status);
  report("PNAXYC", status);
  PNAXYC(5, x, y2, "Pitch response", "Points", idx, idy, icur, status);
  report("PNAXYC", status);
  FixedText<3> log("LOG");
  PNOASP("PUT", "Y", log.span());
  FixedText<60> text("Significant responses");
  PNOLTI("PUT", text.span());
  text = "Drawing title one";
  PNOTIT("PUT", 1, text.span());
  text = "Second drawing title";
  PNOTIT("PUT", 2, text.span());
  std::array<FixedText<26>, 3> points{FixedText<26>("Hs = 3.5 m"), FixedText<26>("Tz = 8.0 s"),
                                      FixedText<26>("Heading 180 deg")};
  std::array<FText, 3> spans{points[0].span(), points[1].span(), points[2].span()};
  PNOPTX("PUT", 3, spans);
  PNBDIS("GRAPH", "LISKAVOR GRAPH", status);
  report("PNBDIS", status);
  PNDGRA(status);
  report("PNDGRA", status);
  PNEDIS(status);
  report("PNEDIS", status);
  PNEDRW(status);
  report("PNEDRW", status);
}

void field(std::string_view type) {
  int status = 0;
  PNBDRW(status);
  report("PNBDRW", status);
  if (status != 0) return;
  PNIDIS("GRAPH", "LISKAVOR GRAPH", status);
  PNSDIS("GRAPH", "LISKAVOR GRAPH", status);
  const std::array<float, 5> x{4, 6, 8, 10, 12};
  const std::array<float, 4> y{0, 60, 120, 180};
  std::array<float, 20> z{};
  for (std::size_t j = 0; j < y.size(); ++j)
    for (std::size_t i = 0; i < x.size(); ++i) z[i + j * x.size()] = (x[i] - 8) / 4 * (y[j] - 90) / 90;
  int ix = 0, iy = 0, iz = 0, icur = 0;
  PNSVEC(ix, 5, x, status);
  PNSVEC(iy, 4, y, status);
  PNSVEC(iz, 20, z, status);
  PNNCUR(ix, iy, iz, -1, "Saddle", icur, status);
  PNOCUR("ADD", icur, type, status);
  report("PNOCUR", status);
  float lo = -1, hi = 1, step = 0.25f;
  PNOCON("PUT", lo, hi, step);
  const std::pair<std::string_view, std::string_view> titles[] = {
      {"X", "Period axis"}, {"Y", "Heading axis"}, {"Z", "Response axis"}};
  for (const auto& [axis, title] : titles) {
    FixedText<60> text(title);
    PNOATI("PUT", axis, text.span());
  }
  PNBDIS("GRAPH", "LISKAVOR GRAPH", status);
  report("PNBDIS", status);
  PNDGRA(status);
  report("PNDGRA", status);
  PNEDIS(status);
  PNEDRW(status);
  report("PNEDRW", status);
}

}  // namespace

int main(int argc, char** argv) {
  int nstars = 5;
  int mstaru = 2;
  MESSAG(6, nstars, mstaru);
  registerPostscriptDriver();
  // This build has no CGM or neutral-file driver: silent stand-ins let the
  // record-I/O plot files be opened and closed.
  vorpInstallDriver(35, [](int) {});
  vorpInstallDriver(13, [](int) {});

  int status = 0;
  PNINIT("LISKAVOR", "1.0", "ULVAR PROG VERS DATE", 18, status);
  report("PNINIT", status);
  PNNDIS("GRAPH", "LISKAVOR GRAPH", status);
  report("PNNDIS", status);
  PnCommon& p = pncommon();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    const std::string key = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    if (key == "device") {
      PNSDEV(std::atoi(value.c_str()), status);
      report("PNSDEV", status);
    } else if (key == "prefix") {
      p.plotPrefix = value == "-" ? std::string() : value;
    } else if (key == "name") {
      p.plotName = value;
    } else if (key == "chars") {
      p.softChars = value == "software" ? 1 : 0;
    } else if (key == "draw") {
      draw();
    } else if (key == "graph") {
      graph();
    } else if (key == "surface") {
      field("Surface");
    } else if (key == "contour") {
      field("Contour");
    } else if (key == "closefd") {
      ::close(p.handle);
      PNOFIL("CLOSE", status);
      report("PNOFIL", status);
    } else if (key == "exit") {
      PNEXIT();
    } else if (key == "kill") {
      ::kill(::getpid(), SIGKILL);
    } else {
      std::fprintf(stderr, "plotprobe: unknown step %s\n", arg.c_str());
      UXEXIT(2);
    }
  }
  UXEXIT(0);
}
