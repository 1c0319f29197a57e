// DISPLAY RESPONSE-VARIABLE of first order: amplitudes (or amplitude and
// phase, or real and imaginary parts) of transfer functions over the
// abscissa chosen by ABSCISSA AXIS.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/presentation/disworkers.h"
#include "app/rsaccess.h"
#include "app/rsdirkeep.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/strsea.h"
#include "database/rasett.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

namespace {

// Reads one transfer function at a time, derives amplitude and phase from its real and imaginary
// parts, converts the frequencies to the chosen axis and hands the result to disCurve. Amplitude
// curves gather on one graph, while the other two modes stop at the first response accepted. For
// phase and amplitude the order matters: shrinkForPhase makes room before a curve is added, the
// amplitude graph is drawn, and then drawPhase sets the phase graph above it. The arrays in rswork
// are filled anew by each read and changed in place, so nothing may rely on them after the next
// one.
constexpr int kAmplitude = 1;
constexpr int kPhaseAmplitude = 2;
constexpr int kRealImaginary = 3;
constexpr int kDegrees = 2;

constexpr int kOmega = 1;
constexpr int kPeriod = 2;
constexpr int kWaveLength = 3;
constexpr int kEncounter = 4;
constexpr int kHertz = 5;

constexpr double kPi = 3.14159265358979323846;
constexpr float kSmallestNormal = 1.17549435e-38f;  // 2^-126: below it a phase is meaningless
// A largest amplitude at or below this counts as zero when the Y axis is chosen.
constexpr float kTinyMaximum = 0.0001f;
constexpr int kTextLength = 72;
constexpr int kLineLength = 46;
constexpr std::size_t kLegendLength = 60;
constexpr std::size_t kTitleLength = 80;

int setting(std::string_view key, int fallback) {
  int value = fallback;
  RAGEIC(key, value);
  return value;
}

// Turns only the first n values; the arrays passed may be longer, and their unused tail must not
// be moved to the front.
void reverse(std::span<float> values, int n) { std::reverse(values.begin(), values.begin() + n); }

// The part of the current message line that names the variable: the first
// description line for a general response, else its name.
std::string shownName(std::string_view name, std::string_view type, std::string_view firstLine) {
  return ftTrimmed(type) == "GENERAL-RESPONSE" ? std::string(ftTrimmed(firstLine)) : std::string(name);
}

// Carries the user titles from shrinkForPhase to drawPhase. Both take the border between the two
// graphs from top(), so the viewports meet without gap or overlap.
struct PhaseDisplay {
  std::array<FixedText<60>, 4> userTitles{};
  int titled = 0;
  // Each user title in use gives the phase graph more height: the border lies at 0.6 without
  // titles and at 0.4 with all four.
  float top() const { return 0.6f - 0.05f * static_cast<float>(titled); }
};

// Moves the amplitude graph into the lower part of the drawing, below the
// user titles, which the phase graph above it will carry.
bool shrinkForPhase(PhaseDisplay& p) {
  // The titles must be saved and counted first, since top() depends on the count and the loop at
  // the end blanks them.
  for (int i = 0; i < 4; ++i) {
    PNOTIT("GET", i + 1, p.userTitles[static_cast<std::size_t>(i)].span());
    if (!p.userTitles[static_cast<std::size_t>(i)].blank()) ++p.titled;
  }
  int st = 0;
  // The graph is ended, given its new viewport and begun again; a failure at any step gives up the
  // display.
  PNEDIS(st);
  if (st != 0) return false;
  const std::array<float, 4> viewport = {0.0f, 1.0f, 0.0f, p.top()};
  PNSVPT("GRAPH", kDisGraph, viewport, st);
  if (st != 0) return false;
  PNBDIS("GRAPH", kDisGraph, st);
  if (st != 0) return false;
  for (int i = 1; i <= 4; ++i) disDrawingTitle(i, "");
  return true;
}

// The phase graph above the amplitude graph, left being drawn.
bool drawPhase(const PhaseDisplay& p, int phaseCurve, std::string_view xTitle, std::string_view title1,
               std::string_view title2) {
  int st = 0;
  PNEDIS(st);
  if (st != 0) return false;
  PNIDIS("GRAPH", "PHASE", st);
  if (st != 0) return false;
  const std::array<float, 4> phaseView = {0.0f, 1.0f, p.top(), 1.0f};
  PNSVPT("GRAPH", "PHASE", phaseView, st);
  if (st != 0) return false;
  // The amplitude graph has been drawn by now, so its viewport is set back to the full drawing and
  // does not stay shrunk.
  const std::array<float, 4> whole = {0.0f, 1.0f, 0.0f, 1.0f};
  PNSVPT("GRAPH", kDisGraph, whole, st);
  if (st != 0) return false;
  PNBDIS("GRAPH", "PHASE", st);
  if (st != 0) return false;
  FixedText<20> adjust("Adjust");
  PNOGAD("PUT", adjust.span());
  // The titles blanked by shrinkForPhase appear here, at the top of the whole drawing.
  for (int i = 0; i < 4; ++i) disDrawingTitle(i + 1, p.userTitles[static_cast<std::size_t>(i)].view());
  disDrawingTitle(5, title1);
  disDrawingTitle(6, title2);
  // The phase curve was made earlier with the last argument of disCurve false; here it is added,
  // by its number, to the graph just begun.
  PNOCUR("ADD", phaseCurve, "Points", st);
  if (st != 0) return false;
  bool fixed = true;
  // atan2 gives angles from -180 to 180 degrees, so this fixed range holds every phase.
  float low = -180.0f;
  float high = 180.0f;
  float step = 90.0f;
  PNOALM("PUT", "Y", fixed, low, high, step);
  disAxisTitle("X", xTitle);
  disAxisTitle("Y", "Phase");
  return disDraw();
}

}  // namespace

// Status counts the responses refused for lack of room, or is kDisNothingDrawn when the display
// fails. Bodies, functions and records that cannot be read are passed over without being counted.
void DISRV1(std::span<const std::string> bodies, std::span<const std::string> names,
            std::span<const float> directions, std::span<const float> froudes, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  // One record read per curve: the tolerances once.
  const RsToleranceScope tolerances;
  const int axis = setting("ABSCISSA AXIS", kOmega);
  const int mode = setting("ORDINATE VALUES", kAmplitude);
  const bool degrees = setting("ORDINATE UNITS", 1) == kDegrees;
  const bool withFroude = !froudes.empty();
  const bool withBodies = !bodies.empty();
  std::string title1;
  std::string title2;

  PhaseDisplay phase;
  // Must come before the first disCurve, while the graph is still empty.
  if (mode == kPhaseAmplitude && !shrinkForPhase(phase)) {
    status = kDisNothingDrawn;
    return;
  }

  const std::vector<float> fns = disFroudes(froudes);
  RsWork& w = rswork();
  std::array<float, kRsMaxFrequencies> amplitude{};
  std::array<float, kRsMaxFrequencies> phaseDeg{};
  // Kept over all the curves, to tell at the end whether the Y axis needs limits of its own.
  float maximum = 0.0f;
  int curves = 0;
  int phaseCurve = 0;
  std::string lastXTitle;
  // Ends all four loops once a mode that shows a single response has its curves.
  bool done = false;

  const std::size_t bodyLoops = std::max<std::size_t>(bodies.size(), 1);
  for (std::size_t b = 0; b < bodyLoops && !done; ++b) {
    const std::string body = withBodies ? bodies[b] : std::string();
    if (withBodies && !disEnterBody(body)) continue;
    for (const std::string& name : names) {
      if (done) break;
      FixedText<16> type;
      std::array<char, 3 * kTextLength> text{};
      text.fill(' ');
      int complexFlag = 0;
      float depth = 0.0f;
      int st = 0;
      // A name without a stored function is expected here, so messages are off during the read and
      // on again before its result is tested.
      MSGLVL("OFF", 4);
      RSTRCA("GET", name, type.span(), RkTexts{FText(text), kTextLength}, complexFlag, depth, st);
      MSGLVL("ON", 4);
      if (st != 0) continue;
      // Taken from the second description line. Lines start kTextLength apart, but only their
      // first kLineLength characters are used.
      lastXTitle = std::string(ftTrimmed(std::string_view(text.data() + kTextLength, kLineLength)));
      // A function that is not complex has no phase or imaginary part to show, so only the
      // amplitude mode accepts it.
      if (mode != kAmplitude && complexFlag == 0) continue;
      const std::string_view firstLine(text.data(), kLineLength);
      const std::string shown = shownName(name, type.view(), firstLine);

      for (float direction : directions) {
        if (done) break;
        for (float fn : fns) {
          int n = 0;
          MSGLVL("OFF", 4);
          RSTRDG(name, direction, fn, n, w.frequencies, w.realParts, w.imaginaryParts, st);
          MSGLVL("ON", 4);
          // The count sizes the spans and indexes the local arrays below, so it is limited before
          // either is done.
          n = std::clamp(n, 0, kRsMaxFrequencies);
          if (st != 0 || n == 0) continue;
          std::span<float> x(w.frequencies.data(), static_cast<std::size_t>(n));
          std::span<float> re(w.realParts.data(), static_cast<std::size_t>(n));
          std::span<float> im(w.imaginaryParts.data(), static_cast<std::size_t>(n));
          // Only these three exact names are scaled. It must happen before the amplitudes are
          // formed: 0.1 rad becomes about 5.73 degrees, while the phase is unchanged because both
          // parts get the same factor.
          if (degrees && (name == "ROLL" || name == "PITCH" || name == "YAW")) {
            const float factor = static_cast<float>(180.0 / kPi);
            for (int i = 0; i < n; ++i) {
              re[static_cast<std::size_t>(i)] *= factor;
              im[static_cast<std::size_t>(i)] *= factor;
            }
          }
          for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // hypot keeps huge or tiny parts from overflowing or vanishing
            amplitude[k] = static_cast<float>(std::hypot(static_cast<double>(re[k]), static_cast<double>(im[k])));
            phaseDeg[k] = amplitude[k] > kSmallestNormal
                              ? static_cast<float>(std::atan2(static_cast<double>(im[k]), static_cast<double>(re[k])) *
                                                   180.0 / kPi)
                              : 0.0f;
          }
          // Encounter and Hz values replace x point by point and the ordinates keep their places.
          // ENCFRQ takes the direction in radians, hence the conversion.
          if (axis == kEncounter) {
            ENCFRQ(n, fn, static_cast<float>(direction * kPi / 180.0), x);
          } else if (axis == kHertz) {
            // An angular frequency of 6.283 rad/s becomes 1 Hz.
            for (float& v : x) v = static_cast<float>(v / (2.0 * kPi));
          } else if (disPeriodsOrLengths(axis, depth, n, x, amplitude)) {
            // disPeriodsOrLengths gets only x and the amplitudes to rearrange. The other ordinates
            // drawn in these modes must be turned here, or each value would stand at the wrong
            // abscissa.
            if (mode == kPhaseAmplitude) reverse(phaseDeg, n);
            if (mode == kRealImaginary) {
              reverse(re, n);
              reverse(im, n);
            }
          }
          // The real and imaginary parts are drawn in mode 3, but the size
          // of the response is still its amplitude.
          for (int i = 0; i < n; ++i) maximum = std::max(maximum, amplitude[static_cast<std::size_t>(i)]);

          bool made = false;
          if (mode == kAmplitude) {
            if (withBodies) {
              MSGPUT(body);
              MSGAPT(0, ":");
              MSGAPT(2, name);
            } else {
              MSGPUT(shown);
            }
            MSGAPT(2, "Dir=");
            MSGAPT(0, disFixedLeft(direction, 6, 1));
            if (withFroude) {
              MSGAPT(2, "Fro=");
              MSGAPT(0, disFixedLeft(fn, 6, 2));
            }
            const std::string legend = disPop(kLegendLength);
            made = disCurve(x, amplitude, n, legend, true) != 0;
            if (made && curves == 0) title1 = "Amplitude of Response Variable";
          } else if (mode == kPhaseAmplitude) {
            made = disCurve(x, amplitude, n, "", true) != 0;
            if (made) {
              // The number is kept because drawPhase needs it after the amplitude graph is drawn.
              phaseCurve = disCurve(x, phaseDeg, n, "", false);
              made = phaseCurve != 0;
            }
          } else {
            // The imaginary part is tried only when the real part was accepted; the response
            // counts as made when both were.
            made = disCurve(x, re, n, "Real part", true) != 0 && disCurve(x, im, n, "Imaginary part", true) != 0;
          }

          if (!made) {
            // The $ fields are filled by the MSGPTS and MSGPTR calls that follow, so each value
            // must come after the text holding its field.
            MSGPUT("Too many curves. Display of $$$$$$$$ $$$.$");
            MSGPTS(name);
            MSGPTR(direction);
            if (withFroude) {
              MSGAPT(1, " $$.$$");
              MSGPTR(fn);
            }
            if (withBodies) {
              MSGAPT(1, "in body $$$$$$$$");
              MSGPTS(body);
            }
            MSGAPT(1, "ignored");
            MSGUSE(1);
            ++status;
            continue;
          }
          ++curves;
          // These modes have no legend that identifies the response, so the two title lines name
          // its variable, direction, Froude number and body.
          if (mode != kAmplitude) {
            if (ftTrimmed(type.view()) == "GENERAL-RESPONSE") {
              MSGPUT(mode == kPhaseAmplitude ? "Phase and Amplitude of" : "Real and Imaginary part of");
              MSGAPT(1, ftTrimmed(firstLine));
            } else if (mode == kPhaseAmplitude) {
              MSGPUT("Phase and Amplitude of Response Variable:");
              MSGAPT(1, name);
            } else {
              MSGPUT("Real and Imaginary part of Response");
              MSGAPT(1, "Variable:");
              MSGAPT(1, name);
            }
            title1 = disPop(kTitleLength);
            MSGPUT("for Direction:");
            MSGAPR(1, direction, "Pretty", 5);
            if (withFroude) {
              MSGAPT(1, "and Froude number:");
              MSGAPT(1, disFixed(fn, 13, 2, "Right"));
            }
            if (withBodies) {
              MSGAPT(1, "and Body:");
              MSGAPT(1, body);
            }
            title2 = disPop(kTitleLength);
            done = true;
            // Leaves the Froude number loop; the outer loops stop on done.
            break;
          }
        }
      }
    }
  }

  if (curves == 0) {
    MSGPUT("No Response variable is displayed");
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }

  keep.restore();
  bool fixed = false;
  float low = 0.0f;
  float high = 0.0f;
  float step = 0.0f;
  PNOALM("GET", "Y", fixed, low, high, step);
  // With a largest amplitude of 0.00005, say, the axis runs from 0 to 1 in steps of 0.25, so
  // numerical noise is not magnified to fill the graph. Limits already fixed are kept.
  if (maximum <= kTinyMaximum && !fixed) {
    fixed = true;
    low = 0.0f;
    high = 1.0f;
    step = 0.25f;
    PNOALM("PUT", "Y", fixed, low, high, step);
  }
  std::string xTitle;
  switch (axis) {
    case kPeriod: xTitle = "Wave period (seconds)"; break;
    case kWaveLength: xTitle = "Wave length (m)"; break;
    case kEncounter: xTitle = "Angular Frequency of Encounter (rad/s)"; break;
    case kHertz: xTitle = "Frequency (Hz)"; break;
    // For angular frequency the stored text is used, from the last function that could be read.
    default: xTitle = lastXTitle; break;
  }
  disAxisTitle("X", xTitle);
  disAxisTitle("Y", mode == kRealImaginary ? "Real / Imaginary part" : "Amplitude");
  // With a phase graph these titles belong above it, so drawPhase sets them instead.
  if (mode != kPhaseAmplitude) {
    disDrawingTitle(5, title1);
    disDrawingTitle(6, title2);
  }
  if (!disDraw()) {
    status = kDisNothingDrawn;
    return;
  }
  // Runs only after disDraw has succeeded, because drawPhase ends the amplitude graph before it
  // begins its own.
  if (mode == kPhaseAmplitude && !drawPhase(phase, phaseCurve, xTitle, title1, title2)) status = kDisNothingDrawn;
}

}  // namespace liskavor
