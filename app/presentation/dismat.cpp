// DISPLAY of body matrices, of the sectional force diagram of transfer
// functions and of specific points.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/presentation/disworkers.h"
#include "app/rsbody.h"
#include "app/rsdirkeep.h"
#include "app/rsmac.h"
#include "app/rstrc.h"
#include "app/rswork.h"
#include "database/rasett.h"
#include "environment/modisp.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

namespace {

// Turns stored results into curves: matrix elements over frequency, sectional force amplitudes
// over section number, and specific points projected on a plane. In each entry point, input that
// cannot be read is passed over, accepted curves are counted through disCurve, and titles and
// disDraw follow only when something was found to show. Messages and legends are composed in the
// same message buffer, so each text must be issued with MSGUSE or taken with disPop before the
// next is begun. DISMAT and DISSFD may enter body directories and hold an RsDirectoryKeeper for
// that reason.
constexpr int kPeriod = 2;
constexpr int kWaveLength = 3;
// Also the distance between columns in the array RSMATG fills, so the element index depends on it
// as well as the range check.
constexpr int kMatrixOrder = 6;
constexpr int kTextLength = 72;
constexpr std::size_t kLegendLength = 60;
// An absolute tolerance. Floats of about 0.016 and more lie further apart than this, so there only
// identical values count as equal; it also decides below which size a common value is treated as
// zero.
constexpr float kEqualTolerance = 1e-9f;

int abscissaAxis() {
  // The start value 1 is neither kPeriod nor kWaveLength: with it the values keep their frequency
  // order and the axis gets the title for angular frequency.
  int value = 1;
  RAGEIC("ABSCISSA AXIS", value);
  return value;
}

std::string frequencyAxisTitle(int axis, std::string_view otherwise) {
  if (axis == kPeriod) return "Wave period (seconds)";
  if (axis == kWaveLength) return "Wave length (m)";
  return std::string(otherwise);
}

void putLegendTitle(std::string_view title) {
  FixedText<kPnLegendLength> text(title);
  PNOLTI("PUT", text.span());
}

// One selection of DISMAT as its messages and legends name it.
struct MatrixSelection {
  std::string passed;     // the selection as the caller gave it
  FixedText<17> owner;    // the qualifier of its matrices, blank without bodies
  std::string text;       // "BODY1" or "BODY1-BODY2"
  std::string firstLine;  // first line of the matrix description
};

// "Cannot display <first line> (i,j) [for <selection>]" as the current
// message line, not yet issued.
void composeCannotDisplay(const MatrixSelection& s, int i, int j) {
  MSGPUT("Cannot display");
  MSGAPT(1, s.firstLine);
  MSGAPT(1, "(");
  MSGAPI(0, i);
  MSGAPT(0, ",");
  MSGAPI(0, j);
  MSGAPT(0, ")");
  if (!s.owner.blank()) {
    MSGAPT(1, "for");
    MSGAPT(1, s.text);
  }
}

void reportForSelection(std::string_view what, const MatrixSelection& s) {
  MSGPUT(what);
  // A blank owner means that no bodies were selected, so the message has no selection to name.
  if (!s.owner.blank()) {
    MSGAPT(1, "for");
    MSGAPT(1, s.text);
  }
  MSGUSE(1);
}

// The values of all points of a matrix display, to give a graph of equal
// values a sensible axis around them.
struct EqualValues {
  bool taken = false;
  // Still true when nothing was added, so it says something only once a value has been taken.
  bool equal = true;
  float reference = 0.0f;
  void add(float v) {
    if (!taken) {
      taken = true;
      reference = v;
    } else if (std::fabs(v - reference) > kEqualTolerance) {
      // Each value is compared with the first one, not with its predecessor, so a slow drift over
      // many points is noticed too.
      equal = false;
    }
  }
};

}  // namespace

// Each element is a two-digit code, row then column, and gives one curve per selection. Skipped
// elements are reported but not counted: status ends as 0 or kDisNothingDrawn.
void DISMAT(std::span<const std::string> bodies, std::string_view kind, std::span<const int> elements,
            int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const int axis = abscissaAxis();
  EqualValues values;
  int curves = 0;
  std::string drawingTitle;
  std::string yTitle;
  std::array<float, kRsMaxFrequencies> frequencies{};
  std::array<float, kRsMaxFrequencies> x{};
  std::array<float, kRsMaxFrequencies> y{};
  std::array<int, kRsMaxFrequencies> order{};
  std::array<float, kMatrixOrder * kMatrixOrder> matrix{};

  // An empty body list still needs one pass, which reads with a blank owner from the caller's
  // directory.
  const std::size_t selections = std::max<std::size_t>(bodies.size(), 1);
  for (std::size_t b = 0; b < selections; ++b) {
    // A selection that entered a body must not leave the next one there:
    // a coupling matrix or a body-less display reads from the caller's.
    keep.restore();
    MatrixSelection s;
    FixedText<17> first;
    FixedText<17> second;
    if (!bodies.empty()) {
      s.passed = bodies[b];
      int st = 0;
      RSBODS(s.passed, s.owner.span(), first.span(), second.span(), st);
      if (st != 0) {
        MSGPUT("Cannot identify body selection:");
        MSGAPT(1, s.passed);
        MSGUSE(1);
        continue;
      }
      s.text = std::string(first.trimmed());
      if (!second.blank()) s.text += "-" + std::string(second.trimmed());
      // Only a single body is entered. For a pair the matrices are read from the caller's
      // directory, with the owner telling which pair is meant.
      if (second.blank() && !disEnterBody(first.view())) continue;
    }

    // Two description lines of kTextLength characters lie end to end: the first names the matrix,
    // the second becomes the Y axis title.
    std::array<char, 2 * kTextLength> lines{};
    lines.fill(' ');
    std::array<float, 8> parameters{};
    int npar = 0;
    int st = 0;
    RSMACG("GET", s.owner.view(), kind, RkTexts{FText(lines), kTextLength}, npar, parameters, st);
    if (st != 0) {
      reportForSelection("Cannot access matrix data", s);
      continue;
    }
    // Needed later by MOABSA, because a wave length depends on the water depth as well as on the
    // frequency.
    const float depth = parameters[0];
    s.firstLine = std::string(ftTrimmed(std::string_view(lines.data(), kTextLength)));
    // The case is changed on a copy, so that messages keep the description as it was stored.
    FixedText<kTextLength> title(s.firstLine);
    LXTOPR(title.span(), "Upper");
    LXTOPR(title.span(), "Initial");
    // Both titles are replaced by each selection whose description can be read, so the last of
    // them names the whole graph.
    drawingTitle = std::string(title.trimmed());
    yTitle = std::string(ftTrimmed(std::string_view(lines.data() + kTextLength, kTextLength)));

    // Goes in as the room in the array and comes back as the number of frequencies.
    int nfrq = kRsMaxFrequencies;
    RSMATE(s.owner.view(), kind, nfrq, frequencies, st);
    if (st != 0) {
      reportForSelection("Cannot find frequency data", s);
      continue;
    }
    // The count is used as a loop bound on arrays of kRsMaxFrequencies, so it is held within them
    // whatever was returned.
    nfrq = std::clamp(nfrq, 0, kRsMaxFrequencies);

    // Set by an error below -1, which gives up the remaining elements of this selection; a result
    // of -1 drops only the element at hand.
    bool selectionEnded = false;
    for (const int element : elements) {
      if (selectionEnded) break;
      // Code 35 gives i = 3 and j = 5. Codes such as 7 (i = 0), 30 (j = 0) or 123 (i = 12) fall
      // outside 1 to 6 and are refused below, before they could index the matrix.
      const int i = element / 10;
      const int j = element % 10;
      if (i < 1 || i > kMatrixOrder || j < 1 || j > kMatrixOrder || nfrq == 0) {
        if (nfrq == 0) MSGPUT("Cannot find any matrix data.");
        composeCannotDisplay(s, i, j);
        MSGUSE(1);
        continue;
      }
      int n = 0;
      bool missing = false;
      for (int k = 0; k < nfrq; ++k) {
        const float f = frequencies[static_cast<std::size_t>(k)];
        // Set again for every frequency, since RSMATG gets them by name and may change them.
        int rows = kMatrixOrder;
        int cols = kMatrixOrder;
        RSMATG(s.owner.view(), kind, f, rows, cols, matrix, st);
        if (st == -1) {
          missing = true;
          break;
        }
        if (st < -1) {
          selectionEnded = true;
          break;
        }
        // columns lie kMatrixOrder apart
        const float v = matrix[static_cast<std::size_t>((j - 1) * kMatrixOrder + (i - 1))];
        values.add(v);
        x[static_cast<std::size_t>(n)] = f;
        y[static_cast<std::size_t>(n)] = v;
        ++n;
      }
      if (missing) {
        composeCannotDisplay(s, i, j);
        MSGUSE(1);
        continue;
      }
      if (selectionEnded) break;

      // MOABSA is given the identity order, so that it starts from the points as they were read.
      for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k;
      MOABSA(axis, depth, n, x, order);
      // Periods and wave lengths fall as the frequency rises: 0.5 and 1.0 rad/s are about 12.6 and
      // 6.3 s. The ordinates are therefore turned round for these two axes, to stay with their
      // abscissas; only the first n entries are in use.
      if (axis == kPeriod || axis == kWaveLength) std::reverse(y.begin(), y.begin() + n);

      MSGPUT("(");
      MSGAPI(0, i);
      MSGAPT(0, ",");
      MSGAPI(0, j);
      MSGAPT(0, ")");
      if (!s.owner.blank()) MSGAPT(1, s.passed);
      // Taken before disCurve is called, which leaves the buffer free for the message if the curve
      // is refused.
      const std::string legend = disPop(kLegendLength);
      if (disCurve(x, y, n, legend, true) == 0) {
        MSGPUT("Too many curves.");
        composeCannotDisplay(s, i, j);
        MSGUSE(1);
        continue;
      }
      ++curves;
    }
  }

  if (curves == 0) {
    MSGPUT("No matrix element is displayed");
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }

  // Puts a flat curve in the middle of the axis: a common value of 5 gives 0 to 10 in steps of 1,
  // and -5 gives -10 to 0. Around zero that rule would give no extent, so -1 to 1 is used instead.
  if (values.equal) {
    const float v = values.reference;
    if (v < -kEqualTolerance) {
      disFixLimitsUnlessFixed("Y", 2.0f * v, 0.0f, -0.2f * v);
    } else if (v > kEqualTolerance) {
      disFixLimitsUnlessFixed("Y", 0.0f, 2.0f * v, 0.2f * v);
    } else {
      disFixLimitsUnlessFixed("Y", -1.0f, 1.0f, 0.25f);
    }
  }
  disAxisTitle("X", frequencyAxisTitle(axis, "Angular Frequency (rad/s)"));
  disAxisTitle("Y", yTitle);
  putLegendTitle("Matrix Element");
  disDrawingTitle(5, drawingTitle);
  if (!disDraw()) {
    MSGPUT("Display of matrix elements failed");
    MSGUSE(2);
    status = kDisNothingDrawn;
  }
}

// Draws one curve per body, frequency and Froude number, with a point for each section from lower
// to upper. Status counts the curves refused for lack of room, unless nothing is drawn, when it
// becomes kDisNothingDrawn.
void DISSFD(std::span<const std::string> bodies, std::span<const float> frequencies, int dof, float direction,
            int lower, int upper, std::span<const float> froudes, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const std::vector<float> fns = disFroudes(froudes);
  // Taken from the caller's list and not from fns, so that the legend names a Froude number only
  // when one was asked for.
  const bool withFroude = !froudes.empty();
  const bool withBodies = !bodies.empty();
  int curves = 0;
  std::vector<float> sections;
  std::vector<float> amplitudes;

  const std::size_t bodyLoops = std::max<std::size_t>(bodies.size(), 1);
  for (std::size_t b = 0; b < bodyLoops; ++b) {
    const std::string body = withBodies ? bodies[b] : std::string();
    if (withBodies && !disEnterBody(body)) continue;
    for (const float frequency : frequencies) {
      bool sectionMissing = false;
      for (const float fn : fns) {
        sections.clear();
        amplitudes.clear();
        // wide enough that an upper number at the top of the int range ends
        for (long long section = lower; section <= upper; ++section) {
          const int s = static_cast<int>(section);
          const std::string name = disSectionName(s, dof);
          FixedText<16> type;
          std::array<char, 3 * kTextLength> text{};
          int complexFlag = 0;
          float depth = 0.0f;
          int st = 0;
          // Messages are switched off around the reads because a missing section is an expected
          // case here. They must be switched on again before the break below, or later messages
          // would stay off.
          MSGLVL("OFF", 4);
          RSTRCA("GET", name, type.span(), RkTexts{FText(text), kTextLength}, complexFlag, depth, st);
          // Two kinds of gap differ: a section without a function (st) gives up the curve, while a
          // function without a value at this frequency (found) only leaves out its point.
          if (st == 0) {
            float re = 0.0f;
            float im = 0.0f;
            int found = 0;
            RSTRDI(name, direction, fn, frequency, re, im, found);
            if (found == 0) {
              sections.push_back(static_cast<float>(s));
              amplitudes.push_back(
                  static_cast<float>(std::hypot(static_cast<double>(re), static_cast<double>(im))));
            }
          }
          MSGLVL("ON", 4);
          if (st != 0) {
            sectionMissing = true;
            break;
          }
        }
        // A diagram with a gap where a section has no function would look
        // like a real diagram; no curve is drawn for such a frequency.
        if (sectionMissing) break;
        // Also reached when lower is greater than upper, as the section loop then never runs.
        if (sections.empty()) continue;

        if (withBodies) {
          MSGPUT(body);
          MSGAPT(0, ":");
          MSGAPT(2, "Freq=");
        } else {
          MSGPUT("Freq=");
        }
        MSGAPT(0, disFixedLeft(frequency, 10, 3));
        if (withFroude) {
          MSGAPT(2, "Fro=");
          MSGAPT(0, disFixedLeft(fn, 10, 2));
        }
        const std::string legend = disPop(kLegendLength);
        if (disCurve(sections, amplitudes, static_cast<int>(sections.size()), legend, true) == 0) {
          MSGPUT("Too many curves. Display of");
          MSGAPT(1, legend);
          MSGAPT(1, "ignored");
          MSGUSE(1);
          ++status;
          continue;
        }
        ++curves;
      }
    }
  }

  if (curves == 0) {
    MSGPUT("No Sectional force diagram is displayed");
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }
  // The last body entered would otherwise stay current while the titles are set and the graph is
  // drawn.
  keep.restore();
  const std::string_view force = disSectionForceName(dof);
  disAxisTitle("X", "Section number");
  disAxisTitle("Y", force);
  putLegendTitle("Sectional Force Diagram");
  disDrawingTitle(5, "Sectional Force Diagram");
  MSGPUT(force);
  MSGAPT(1, "for Direction");
  MSGAPT(1, disFixedLeft(direction, 10, 1));
  disDrawingTitle(6, disPop(kTextLength));
  if (!disDraw()) status = kDisNothingDrawn;
}

// Each name that can be read becomes a curve of one point. Names that cannot be read are passed
// over without changing status, which counts the points refused for lack of room.
void DISSPP(std::span<const std::string> names, std::string_view plane, int& status) {
  status = 0;
  int found = 0;
  FixedText<kTextLength> lastText;
  std::array<float, 3> last{};
  const std::string_view letters = plane.substr(0, std::min<std::size_t>(plane.size(), 2));
  // The coordinate a letter of the plane's name chooses: X x, Y y, else z.
  const auto pick = [](char letter, const std::array<float, 3>& c) {
    if (letter == 'X') return c[0];
    if (letter == 'Y') return c[1];
    return c[2];
  };
  // A plane name that is too short leaves a blank letter, for which pick returns z and the axis
  // title stays blank.
  const char xLetter = letters.size() > 0 ? letters[0] : ' ';
  const char yLetter = letters.size() > 1 ? letters[1] : ' ';
  std::array<float, 1> x{};
  std::array<float, 1> y{};

  for (const std::string& name : names) {
    FixedText<kTextLength> text;
    std::array<float, 3> c{};
    int st = 0;
    RSSPPG(name, text.span(), c, st);
    if (st != 0) continue;
    // Counts points read, before it is known whether there is room for them, so the message below
    // means that no name could be read.
    ++found;
    lastText = text;
    last = c;
    x[0] = pick(xLetter, c);
    y[0] = pick(yLetter, c);
    if (disCurve(x, y, 1, name, true) == 0) {
      MSGPUT("Too many points. Display of $$$$$$$$");
      MSGPTS(name);
      MSGAPT(1, "ignored");
      MSGUSE(1);
      ++status;
    }
  }

  if (found == 0) {
    MSGPUT("No Specific point is displayed");
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }

  // One point asked for and found: alone it would give the axes no
  // extent, so it is centred in a window of +-10 and its three coordinates
  // are shown beside the graph. When others of the selection are missing
  // the graph is drawn as for several points.
  const bool single = names.size() == 1;
  if (single) {
    const float vx = pick(xLetter, last);
    const float vy = pick(yLetter, last);
    // A point at x = 3 gives an axis from -7 to 13 with a step of 2.
    disFixLimitsUnlessFixed("X", vx - 10.0f, vx + 10.0f, 2.0f);
    disFixLimitsUnlessFixed("Y", vy - 10.0f, vy + 10.0f, 2.0f);
    constexpr std::size_t kPointText = 20;
    constexpr std::size_t kValueColumn = 2;
    std::array<FixedText<kPointText>, 3> texts{};
    std::array<FText, 3> spans{};
    for (std::size_t k = 0; k < 3; ++k) {
      // The axis letter stands in column 0 and the value is set right-justified from column 2 to
      // the end of the 20 characters. The spans refer to these texts, which must therefore live
      // until PNOPTX has been called.
      texts[k] = FixedText<kPointText>(std::string(1, "XYZ"[k]));
      FText value = texts[k].span().subspan(kValueColumn);
      int length = 0;
      LXRTXT(last[k], "Right", "Pretty", 5, value, static_cast<int>(value.size()), length);
      spans[k] = texts[k].span();
    }
    PNOPTX("PUT", 3, spans);
  }
  disAxisTitle("X", std::string(1, xLetter));
  disAxisTitle("Y", std::string(1, yLetter));
  disDrawingTitle(5, "Specific Point");
  if (single) disDrawingTitle(6, lastText.trimmed());
  if (!disDraw()) status = kDisNothingDrawn;
}

}  // namespace liskavor
