// Pieces every DISPLAY worker uses: the body and Froude loops, legends
// composed in the message buffer, curves made from the work arrays.
#include <algorithm>
#include <array>

#include "app/presentation/disworkers.h"
#include "app/rsbody.h"
#include "environment/modisp.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

// An empty choice becomes a single 0, so that a caller's loop over speeds still runs once. Whether
// the legend names the speed must be decided from the original list.
std::vector<float> disFroudes(std::span<const float> froudes) {
  if (froudes.empty()) return {0.0f};
  return {froudes.begin(), froudes.end()};
}

bool disEnterBody(std::string_view body) {
  int st = 0;
  RSBODD(body, st);
  if (st == 0) return true;
  MSGPUT("Cannot find a body named:");
  MSGAPT(1, body);
  MSGUSE(1);
  return false;
}

std::string disPop(std::size_t length) {
  std::string line(length, ' ');
  int n = 0;
  MSGPOP(FText(line.data(), line.size()), n);
  // A negative count gives an empty string, and a count above the length asked for is cut to it
  // before trailing blanks go.
  if (n < 0) return {};
  line.resize(std::min(line.size(), static_cast<std::size_t>(n)));
  return std::string(ftTrimmed(line));
}

std::string disFixed(float value, int width, int decimals, std::string_view justification) {
  // Builds a Fortran edit descriptor: width 10 and 2 decimals give "(F10.2)".
  const std::string format = "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
  std::string text(static_cast<std::size_t>(width), ' ');
  int n = 0;
  LXRTXT(value, justification, format, 0, FText(text.data(), text.size()), width, n);
  return text;
}

std::string disFixedLeft(float value, int width, int decimals) {
  return std::string(ftTrimmed(disFixed(value, width, decimals, "Left")));
}

// Stores both vectors, then makes a curve that refers to them by number. Each failure removes what
// was made so far, the curve before its vectors, and returns 0, so nothing is left behind in the
// plot library. With add false the curve is made but not put on the graph.
int disCurve(std::span<const float> x, std::span<const float> y, int n, std::string_view legend, bool add) {
  int ix = -1;
  int iy = -1;
  int st = 0;
  PNSVEC(ix, n, x, st);
  if (st != 0) return 0;
  PNSVEC(iy, n, y, st);
  if (st != 0) {
    PNKVEC(ix);
    return 0;
  }
  int icur = 0;
  PNNCUR(ix, iy, -1, -1, legend, icur, st);
  if (st != 0) {
    PNKVEC(iy);
    PNKVEC(ix);
    return 0;
  }
  if (add) {
    PNOCUR("ADD", icur, "Points", st);
    if (st != 0) {
      PNKCUR(icur);
      PNKVEC(iy);
      PNKVEC(ix);
      return 0;
    }
  }
  return icur;
}

void disAxisTitle(std::string_view axis, std::string_view title) {
  FixedText<kPnLegendLength> text(title);
  PNOATI("PUT", axis, text.span());
}

void disDrawingTitle(int line, std::string_view title) {
  FixedText<kPnLegendLength> text(title);
  PNOTIT("PUT", line, text.span());
}

bool disDraw() {
  int st = 0;
  PNDGRA(st);
  return st == 0;
}

void disFixLimitsUnlessFixed(std::string_view axis, float low, float high, float step) {
  bool fixed = false;
  float l = 0.0f;
  float h = 0.0f;
  float s = 0.0f;
  // Asks first, so limits that are already fixed win over the ones passed in.
  PNOALM("GET", axis, fixed, l, h, s);
  if (fixed) return;
  fixed = true;
  PNOALM("PUT", axis, fixed, low, high, step);
}

bool disPeriodsOrLengths(int axis, float depth, int n, std::span<float> x, std::span<float> companion) {
  if (axis != kAbscissaPeriod && axis != kAbscissaWaveLength) return false;
  // Bounds n by both spans and by the size of the order array; a negative n becomes 0.
  n = std::clamp(n, 0, static_cast<int>(std::min<std::size_t>({x.size(), companion.size(), kMoFunctionValues})));
  std::array<int, kMoFunctionValues> order{};
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  MOABSA(axis, depth, n, x, order);
  // Turns the companion values end for end, {5, 7, 9} to {9, 7, 5}. They stay paired with x only
  // if MOABSA hands x back in reversed order.
  std::reverse(companion.begin(), companion.begin() + n);
  return true;
}

std::string_view disSectionForceName(int dof) {
  constexpr std::array<std::string_view, 6> kNames = {
      "Axial force in X direction",    "Shear force in Y direction",  "Shear force in Z direction",
      "Torsional moment about X axis", "Bending moment about Y axis", "Bending moment about Z axis"};
  if (dof < 1 || dof > 6) return {};
  return kNames[static_cast<std::size_t>(dof - 1)];
}

std::string disSectionName(int section, int dof) {
  // Section 12 with dof 5 gives "SECL125". Eight characters hold a section of up to three digits
  // beside a one-digit dof.
  return ("SECL" + std::to_string(section) + std::to_string(dof)).substr(0, 8);
}

void disForEachBody(std::span<const std::string> bodies, const std::function<void(const std::string&)>& pass) {
  // Without bodies the pass runs once, with an empty name and in the directory already current.
  // Otherwise a body that cannot be entered is reported and skipped, and the loop goes on.
  if (bodies.empty()) {
    pass(std::string());
    return;
  }
  for (const std::string& body : bodies)
    if (disEnterBody(body)) pass(body);
}

void disLegendStart(bool withBodies, std::string_view body, std::string_view object) {
  // Clears the buffer so that no earlier text gets into the legend. The caller appends its own
  // parts and takes the line with disPop; body HULL and object HEAVE start it as "HULL:  HEAVE".
  MSGCLR();
  if (withBodies) {
    MSGPUT(body);
    MSGAPT(0, ":");
    MSGAPT(2, object);
  } else {
    MSGPUT(object);
  }
}

}  // namespace liskavor
