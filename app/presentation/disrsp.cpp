// DISPLAY of response spectra and co-spectra, short-term responses and
// speed-reduction curves: curves the statistics have already stored, one
// per object, at most seven on a graph.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/presentation/disworkers.h"
#include "app/rsdirkeep.h"
#include "app/rsfwd.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "environment/modisp.h"
#include "environment/motab.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

namespace {

constexpr int kCurveLimit = 7;
constexpr int kEncounter = 4;
constexpr std::size_t kLegendLength = 60;
constexpr int kRowTextLength = 72;
constexpr int kShortLineLength = 46;
constexpr int kParameters = 10;
constexpr int kDepthParameter = 8;  // the ninth parameter of a spectrum row
constexpr int kSpectrumParameters = 8;
constexpr int kCoSpectrumParameters = 6;
constexpr std::size_t kPointTextLength = 20;
constexpr std::size_t kPointNameLength = 8;

// The names of the shown parameters 2 onwards of a spectrum and a
// co-spectrum row (the last one shown is the water depth).
constexpr std::array<std::string_view, kSpectrumParameters - 1> kSpectrumNames = {"m0", "m1", "m2", "m4",
                                                                                  "Hs", "Tz", "Depth"};
constexpr std::array<std::string_view, kCoSpectrumParameters - 1> kCoSpectrumNames = {"m0", "CorrCoef", "m01", "m02",
                                                                                      "Depth"};

// A line of a row's three-line text, without trailing blanks.
std::string textLine(std::span<const char> text, int line, int lineLength, int width) {
  const std::size_t start = static_cast<std::size_t>(line - 1) * static_cast<std::size_t>(lineLength);
  return std::string(ftTrimmed(std::string_view(text.data() + start, static_cast<std::size_t>(width))));
}

// The legend composed in the message buffer; whatever did not fit on its
// first line is dropped with it, so that no piece of it reaches a message.
std::string takeLegend() {
  std::string legend = disPop(kLegendLength);
  MSGCLR();
  return legend;
}

// "in body" and the body, when bodies were selected.
void appendBody(bool withBodies, std::string_view body) {
  if (!withBodies) return;
  MSGAPT(1, "in body");
  MSGAPT(1, body);
}

// Ends the message begun in the buffer with the body and TAIL, issues it
// and counts the object that is not displayed.
void skipped(bool withBodies, std::string_view body, std::string_view tail, int& status) {
  appendBody(withBodies, body);
  if (!tail.empty()) MSGAPT(1, tail);
  MSGUSE(1);
  ++status;
}

// The legend of a numbered result: "BODY:  n" or "n", then ":" and the
// description.
std::string numberedLegend(bool withBodies, std::string_view body, int number, std::string_view description) {
  disLegendStart(withBodies, body, std::to_string(number));
  MSGAPT(0, ":");
  MSGAPT(2, description);
  return takeLegend();
}

// With no curve MESSAGE (severity 2) and status -1; else the titles of the
// graph from the last text read, and the graph drawn.
void finish(int curves, std::string_view message, std::string_view xTitle, std::string_view yTitle,
            std::string_view title, int& status) {
  if (curves == 0) {
    MSGPUT(message);
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }
  disAxisTitle("X", xTitle);
  disAxisTitle("Y", yTitle);
  disDrawingTitle(5, title);
  if (!disDraw()) status = kDisNothingDrawn;
}

// Two parameter values count as the same when they agree to a relative
// 1e-6, or to an absolute 1e-6 where either is near zero.
bool sameValue(float a, float b) {
  if (std::fabs(a) <= 1.0e-9f || std::fabs(b) <= 1.0e-9f) return std::fabs(a - b) <= 1.0e-6f;
  return std::fabs(a / b - 1.0f) <= 1.0e-6f;
}

// The parameters shown as point texts: those of the first curve, each
// still marked identical while every later curve agrees with it.
struct SharedParameters {
  int count = 0;
  int curves = 0;
  std::array<float, kParameters> values{};
  std::array<bool, kParameters> identical{};

  void add(std::span<const float> par, int n) {
    if (curves++ == 0) {
      count = n;
      std::copy_n(par.begin(), n, values.begin());
      identical.fill(true);
      return;
    }
    count = std::min(count, n);
    for (int k = 0; k < count; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (!sameValue(values[i], par[i])) identical[i] = false;
    }
  }

  // A header and a line per parameter still identical (the first
  // parameter is never shown), put when there is at least one line.
  void put(std::span<const std::string_view> names) const {
    std::array<FixedText<kPointTextLength>, kPnMaxPointTexts> texts{};
    int n = 0;
    texts[0] = FixedText<kPointTextLength>(curves == 1 ? "Parameter values" : "Identical parameters");
    ++n;
    for (int k = 1; k < count && n < kPnMaxPointTexts; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (!identical[i] || i > names.size()) continue;
      std::string line(kPointTextLength, ' ');
      const std::string_view name = names[i - 1].substr(0, kPointNameLength);
      std::copy(name.begin(), name.end(), line.begin());
      constexpr int kValueWidth = static_cast<int>(kPointTextLength - kPointNameLength);
      int used = 0;
      LXRTXT(values[i], "Right", "Pretty", 5, FText(line.data() + kPointNameLength, kValueWidth), kValueWidth, used);
      texts[static_cast<std::size_t>(n++)] = FixedText<kPointTextLength>(line);
    }
    if (n < 2) return;
    std::array<FText, kPnMaxPointTexts> spans{};
    for (int i = 0; i < n; ++i) spans[static_cast<std::size_t>(i)] = texts[static_cast<std::size_t>(i)].span();
    PNOPTX("PUT", n, std::span<FText>(spans.data(), static_cast<std::size_t>(n)));
  }
};

}  // namespace

void DISRSP(bool cross, std::span<const std::string> bodies, std::span<const int> numbers, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  int axis = kAbscissaFrequency;
  RAGEIC("ABSCISSA AXIS", axis);
  if (axis == kEncounter) {
    // Spectra are stored over wave frequency; the DISPLAY is refused.
    MSGPUT("Display of response-spectra is not available");
    MSGAPT(1, "versus frequency of encounter");
    MSGUSE(1);
    status = kDisNothingDrawn;
    return;
  }
  const bool withBodies = !bodies.empty();
  RsWork& w = rswork();
  SharedParameters shared;
  std::array<char, 3 * kRowTextLength> text{};
  int curves = 0;

  // "Response", "co" for a co-spectrum, then PIECE with the number.
  const auto begun = [&](std::string_view piece, int number) {
    MSGPUT("Response");
    if (cross) MSGAPT(1, "co");
    MSGAPT(1, piece);
    MSGPTI(number);
  };

  disForEachBody(bodies, [&](const std::string& body) {
    for (int number : numbers) {
      FixedText<8> row;
      int st = 0;
      MORNAM(cross ? kMoNameCoSpectrum : kMoNameSpectrum, number, row.span(), st);
      int n = 0;
      if (st == 0) MOFUNG(row.view(), n, w.frequencies, w.ordinates1, st);
      if (st != 0) {
        begun("spectrum $$$$$$$$ does not exist", number);
        skipped(withBodies, body, "", status);
        continue;
      }
      if (n <= 0) {
        begun("spectrum $$$$$$$$", number);
        skipped(withBodies, body, "has not been calculated.", status);
        continue;
      }
      n = std::min(n, kMoFunctionValues);
      FixedText<16> type;
      text.fill(' ');
      std::array<int, 2> scl{};
      std::array<float, kParameters> par{};
      int npar = kParameters;
      MOFNCD("GET", row.view(), type.span(), RkTexts{FText(text), kRowTextLength}, scl, npar, par, st);
      const int taken = cross ? kCoSpectrumParameters : kSpectrumParameters;
      const float depth = par[kDepthParameter];
      par[static_cast<std::size_t>(taken - 1)] = depth;

      if (ftEqual(type.view(), "RES-SPC-QUADR")) {
        MSGPUT("Response spectrum $$$$$$$$");
        MSGPTI(number);
        appendBody(withBodies, body);
        MSGAPT(1, type.view());
        skipped(false, body, "is of type and will not be displayed", status);
        continue;
      }
      bool made = false;
      if (curves < kCurveLimit) {
        disPeriodsOrLengths(axis, depth, n, w.frequencies, w.ordinates1);
        const std::string legend =
            numberedLegend(withBodies, body, number, textLine(text, 1, kRowTextLength, kRowTextLength));
        made = disCurve(w.frequencies, w.ordinates1, n, legend, true) != 0;
      }
      if (!made) {
        MSGPUT("Too many curves. Display of response");
        if (cross) MSGAPT(1, "co");
        MSGAPT(1, "spectrum $$$$$$$$");
        MSGPTI(number);
        skipped(withBodies, body, "ignored", status);
        continue;
      }
      ++curves;
      shared.add(par, taken);
    }
  });

  if (curves > 0) {
    if (cross)
      shared.put(kCoSpectrumNames);
    else
      shared.put(kSpectrumNames);
  }
  std::string xTitle;
  if (axis == kAbscissaPeriod)
    xTitle = "Wave period (seconds)";
  else if (axis == kAbscissaWaveLength)
    xTitle = "Wave length (m)";
  else
    xTitle = textLine(text, 2, kRowTextLength, kRowTextLength);
  finish(curves, cross ? "No Response co spectrum is displayed" : "No Response spectrum is displayed", xTitle,
         textLine(text, 3, kRowTextLength, kRowTextLength), cross ? "Response Co Spectrum" : "Response Spectrum",
         status);
}

void DISSTR(std::span<const std::string> bodies, std::span<const int> numbers, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const bool withBodies = !bodies.empty();
  RsWork& w = rswork();
  std::array<char, 3 * kRowTextLength> text{};
  int curves = 0;

  disForEachBody(bodies, [&](const std::string& body) {
    for (int number : numbers) {
      FixedText<8> row;
      int st = 0;
      MORNAM(kMoNameShortTerm, number, row.span(), st);
      int n = 0;
      if (st == 0) MOFUNG(row.view(), n, w.frequencies, w.ordinates1, st);
      if (st != 0 || n <= 0) {
        MSGPUT(st != 0 ? "Short term response $$$$$$ does not exist" : "Short term response $$$$$$");
        MSGPTI(number);
        skipped(withBodies, body, st != 0 ? "" : "has not been calculated.", status);
        continue;
      }
      n = std::min(n, kMoFunctionValues);
      FixedText<16> type;
      text.fill(' ');
      std::array<int, 2> scl{};
      std::array<float, kParameters> par{};  // not shown; only the text is needed
      int npar = 0;
      MOFNCD("GET", row.view(), type.span(), RkTexts{FText(text), kRowTextLength}, scl, npar, par, st);
      const bool made =
          curves < kCurveLimit &&
          disCurve(w.frequencies, w.ordinates1, n,
                   numberedLegend(withBodies, body, number, textLine(text, 1, kRowTextLength, kShortLineLength)),
                   true) != 0;
      if (!made) {
        MSGPUT("Too many curves. Display of short term response");
        MSGAPT(1, "$$$$$$");
        MSGPTI(number);
        skipped(withBodies, body, "ignored", status);
        continue;
      }
      ++curves;
    }
  });

  finish(curves, "No short term response is displayed", textLine(text, 2, kRowTextLength, kShortLineLength),
         textLine(text, 3, kRowTextLength, kShortLineLength), "Short Term Response", status);
}

void DISSPC(std::span<const std::string> bodies, std::span<const std::string> names, int& status) {
  status = 0;
  const bool withBodies = !bodies.empty();
  RsWork& w = rswork();
  std::array<char, 3 * kRowTextLength> text{};
  int curves = 0;

  disForEachBody(bodies, [&](const std::string& body) {
    for (const std::string& name : names) {
      text.fill(' ');
      int npts = 0;
      int st = 0;
      RSSPDA("GET", name, RkTexts{FText(text), kRowTextLength}, npts, w.realList, w.secondRealList, st);
      // The names fill a field of 8 characters in these messages.
      if (st != 0 || npts <= 0) {
        MSGPUT(st != 0 ? "Speed curve $$$$$$$$ does not exist" : "Speed-reduction curve $$$$$$$$");
        MSGPTS(ftTrimmed(name));
        skipped(withBodies, body, st != 0 ? "" : "has not been calculated.", status);
        continue;
      }
      bool made = false;
      if (curves < kCurveLimit) {
        MSGCLR();
        if (withBodies) {
          MSGPUT(body);
          MSGAPT(0, ":");
        }
        // Without a body the legend begins with the blank before the name.
        MSGAPT(1, name);
        MSGAPT(0, ":");
        MSGAPT(1, textLine(text, 1, kRowTextLength, kShortLineLength));
        made = disCurve(w.realList, w.secondRealList, npts, takeLegend(), true) != 0;
      }
      if (!made) {
        MSGPUT("Too many curves. Display of Speed-reduction curve");
        MSGAPT(1, "$$$$$$$$");
        MSGPTS(ftTrimmed(name));
        skipped(withBodies, body, "ignored", status);
        continue;
      }
      ++curves;
    }
  });

  finish(curves, "No Speed-reduction curve is displayed", textLine(text, 2, kRowTextLength, kShortLineLength),
         textLine(text, 3, kRowTextLength, kShortLineLength), "Speed-reduction curve", status);
}

}  // namespace liskavor
