// Pieces every DISPLAY worker uses: the body and Froude loops, legends
// composed in the message buffer, curves made from the work arrays.
#include <algorithm>

#include "app/presentation/disworkers.h"
#include "app/rsbody.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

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
  if (n < 0) return {};
  line.resize(std::min(line.size(), static_cast<std::size_t>(n)));
  return std::string(ftTrimmed(line));
}

std::string disFixed(float value, int width, int decimals, std::string_view justification) {
  const std::string format = "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
  std::string text(static_cast<std::size_t>(width), ' ');
  int n = 0;
  LXRTXT(value, justification, format, 0, FText(text.data(), text.size()), width, n);
  return text;
}

std::string disFixedLeft(float value, int width, int decimals) {
  return std::string(ftTrimmed(disFixed(value, width, decimals, "Left")));
}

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

}  // namespace liskavor
