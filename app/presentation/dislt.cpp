// DISPLAY of long-term responses: against -log10 of the probability of
// exceedance, against wave direction at one probability level, and as a
// sectional force diagram over the sections.
//
// Every read is silent: a name, direction, Froude number or section
// without data is simply left out; only a curve the plot library refuses
// is reported.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/presentation/disworkers.h"
#include "app/rsdirkeep.h"
#include "app/rsltc.h"
#include "app/rswork.h"
#include "app/statistics/crltrs.h"
#include "environment/mosort.h"
#include "foundation/messag.h"
#include "plot/plinor.h"

namespace liskavor {

namespace {

constexpr float kAllDirections = 361.0f;
constexpr int kLevels = 10;
constexpr int kRecordParameters = kLtMadeParameter;
constexpr int kProbabilityLevels = 5;  // of a tabulated record, the rest are return periods
constexpr std::size_t kLegendLength = 60;
constexpr std::size_t kTitleLength = 72;
constexpr int kTextLength = 72;
// How near a probability level asked for must be to a stored one.
constexpr float kLevelTolerance = 0.0001f;

bool allDirections(float direction) { return std::lround(direction) == std::lround(kAllDirections); }

// The access routines report what they cannot find; here a missing piece
// is only left out.
class Quiet {
 public:
  Quiet() { MSGLVL("OFF", 4); }
  ~Quiet() { MSGLVL("ON", 4); }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
};

// The directions and Froude numbers of long-term response NAME, or false
// when it has no control data.
struct Stored {
  int ndir = 0;
  std::array<float, kRsMaxDirections> directions{};
  int nfn = 0;
  std::array<float, kRsMaxFroude> froudes{};
};
bool readStored(std::string_view name, Stored& s) {
  Quiet quiet;
  FixedText<16> type;
  std::array<char, 3 * kTextLength> text{};
  text.fill(' ');
  int st = 0;
  RSLTCG("GET", name, type.span(), RkTexts{FText(text), kTextLength}, st);
  if (st != 0) return false;
  s.ndir = kRsMaxDirections;
  s.nfn = kRsMaxFroude;
  RSLTCD(name, s.ndir, s.directions, s.nfn, s.froudes, st);
  s.ndir = std::clamp(s.ndir, 0, kRsMaxDirections);
  return st == 0;
}

// The record of NAME at DIRECTION and FROUDE, read quietly: its levels
// and responses, and its parameters. False when there is none.
struct LtRecord {
  int nlev = 0;
  std::array<float, kLevels> levels{};
  std::array<float, kLevels> values{};
  std::array<float, kRecordParameters> par{};
};
bool readRecord(std::string_view name, float direction, float froude, LtRecord& r) {
  Quiet quiet;
  int npar = kRecordParameters;
  int st = 0;
  RSLTDG(name, direction, froude, r.nlev, r.levels, r.values, npar, r.par, st);
  if (st != 0 || r.nlev <= 0) return false;
  r.nlev = std::min(r.nlev, kLevels);
  // A record made without the fit (tabulated) holds as many responses at
  // return periods behind those at its probability levels, and says how it
  // was made. An older record does not: a long-term period without a
  // Weibull scale tells it, while a record without data cannot tell, and
  // its zeros stand at the first levels.
  if (npar >= kLtMadeParameter)
    r.nlev = r.par[kLtMadeParameter - 1] == kLtMadeWithoutFit ? r.nlev / 2 : r.nlev;
  else if (r.par[4] == 0.0f)
    r.nlev = r.par[3] > 0.0f ? r.nlev / 2 : std::min(r.nlev, kProbabilityLevels);
  // A tabulated record with fewer levels than return periods fills its
  // levels with 0, which stands for none.
  while (r.nlev > 0 && !(r.levels[static_cast<std::size_t>(r.nlev - 1)] > 0.0f)) --r.nlev;
  if (r.nlev <= 0) return false;
  return true;
}

// The response at PROBABILITY, when it is one of the record's probability
// levels (not one of its return periods).
bool levelAt(std::string_view name, float direction, float froude, float probability, float& value) {
  LtRecord r;
  if (!readRecord(name, direction, froude, r)) return false;
  const int i = MOIXTL(probability, r.levels, r.nlev, kLevelTolerance);
  if (i == kIxtlNone) return false;
  value = r.values[static_cast<std::size_t>(i - 1)];
  return true;
}

void appendFroude(bool withFroude, float froude) {
  if (!withFroude) return;
  MSGAPT(2, "Fro=");
  MSGAPT(0, disFixedLeft(froude, 10, 2));
}

// The curve of LEGEND, or "Too many curves" for it; true when it was made.
bool curveOrReport(std::span<const float> x, std::span<const float> y, int n, const std::string& legend, int& status) {
  if (disCurve(x, y, n, legend, true) != 0) return true;
  MSGPUT("Too many curves. Display of");
  MSGAPT(1, legend);
  MSGAPT(1, "ignored");
  MSGUSE(1);
  ++status;
  return false;
}

std::string takeLegend() {
  std::string legend = disPop(kLegendLength);
  MSGCLR();
  return legend;
}

// The drawing's sixth title line: the pieces, one blank apart, and the
// probability level.
std::string probabilityTitle(std::initializer_list<std::string_view> pieces, float probability) {
  MSGCLR();
  for (std::string_view piece : pieces) MSGAPT(1, piece);
  MSGAPT(1, disFixedLeft(probability, 10, 4));
  const std::string title = disPop(kTitleLength);
  MSGCLR();
  return std::string(ftStripped(title));
}

// With no curve "No long term response is displayed" and status -1; else
// the titles (a blank legend title or line 6 is left alone) and the graph
// drawn, in the directory the worker was called in.
void finish(int curves, RsDirectoryKeeper& keep, std::string_view xTitle, std::string_view yTitle,
            std::string_view legendTitle, std::string_view title5, std::string_view title6, int& status) {
  if (curves == 0) {
    MSGPUT("No long term response is displayed");
    MSGUSE(2);
    status = kDisNothingDrawn;
    return;
  }
  keep.restore();
  disAxisTitle("X", xTitle);
  disAxisTitle("Y", yTitle);
  if (!legendTitle.empty()) {
    FixedText<kPnLegendLength> text(legendTitle);
    PNOLTI("PUT", text.span());
  }
  disDrawingTitle(5, title5);
  if (!title6.empty()) disDrawingTitle(6, title6);
  if (!disDraw()) status = kDisNothingDrawn;
}

std::string_view legendTitle(bool slamming) { return slamming ? "Specific Point" : "Response Variable"; }
std::string_view responseTitle(bool slamming) { return slamming ? "Long Term Slamming Response" : "Long Term Response"; }

}  // namespace

void DISLTQ(bool slamming, std::span<const std::string> bodies, std::span<const std::string> names,
            std::span<const float> directions, std::span<const float> froudes, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const bool withBodies = !bodies.empty();
  const bool withFroude = !froudes.empty();
  const std::vector<float> fns = disFroudes(froudes);
  // The caller's directions, with the combined one added for a name that
  // has it; the caller's own list is never touched.
  std::vector<float> dirs(directions.begin(), directions.end());
  dirs.reserve(directions.size() + 1);
  int curves = 0;

  disForEachBody(bodies, [&](const std::string& body) {
    for (const std::string& name : names) {
      Stored stored;
      if (!readStored(name, stored)) continue;
      dirs.resize(directions.size());
      if (stored.ndir > 0 && allDirections(stored.directions[static_cast<std::size_t>(stored.ndir - 1)]))
        dirs.push_back(kAllDirections);
      for (float fn : fns) {
        for (float direction : dirs) {
          LtRecord r;
          if (!readRecord(name, direction, fn, r)) continue;
          disLegendStart(withBodies, body, name);
          if (allDirections(direction)) {
            MSGAPT(2, "All Inc.");
          } else {
            MSGAPT(2, "Dir=");
            MSGAPT(0, disFixedLeft(direction, 10, 1));
          }
          appendFroude(withFroude, fn);
          if (curveOrReport(r.levels, r.values, r.nlev, takeLegend(), status)) ++curves;
        }
      }
    }
  });

  finish(curves, keep, "-Log10(Prob)", "Response", legendTitle(slamming), responseTitle(slamming), "", status);
}

void DISLTD(bool slamming, std::span<const std::string> bodies, std::span<const std::string> names,
            float probability, std::span<const float> froudes, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const bool withBodies = !bodies.empty();
  const bool withFroude = !froudes.empty();
  const std::vector<float> fns = disFroudes(froudes);
  std::array<float, kRsMaxDirections> x{};
  std::array<float, kRsMaxDirections> y{};
  int curves = 0;

  disForEachBody(bodies, [&](const std::string& body) {
    for (const std::string& name : names) {
      Stored stored;
      if (!readStored(name, stored)) continue;
      for (float fn : fns) {
        int n = 0;
        for (int d = 0; d < stored.ndir; ++d) {
          const float direction = stored.directions[static_cast<std::size_t>(d)];
          float value = 0.0f;
          if (allDirections(direction) || !levelAt(name, direction, fn, probability, value)) continue;
          x[static_cast<std::size_t>(n)] = direction;
          y[static_cast<std::size_t>(n)] = value;
          ++n;
        }
        if (n == 0) continue;
        disLegendStart(withBodies, body, name);
        appendFroude(withFroude, fn);
        if (curveOrReport(x, y, n, takeLegend(), status)) ++curves;
      }
    }
  });

  finish(curves, keep, "Wave Direction", "Response", legendTitle(slamming), responseTitle(slamming),
         probabilityTitle({"Probability level:"}, probability), status);
}

void DISLTS(std::span<const std::string> bodies, int dof, float probability, std::span<const float> directions,
            int lower, int upper, std::span<const float> froudes, int& status) {
  status = 0;
  RsDirectoryKeeper keep;
  const bool withBodies = !bodies.empty();
  const bool withFroude = !froudes.empty();
  const std::vector<float> fns = disFroudes(froudes);
  const int sections = std::max(upper - lower + 1, 0);
  std::vector<float> x(static_cast<std::size_t>(sections));
  std::vector<float> y(static_cast<std::size_t>(sections));
  int curves = 0;

  disForEachBody(bodies, [&](const std::string& body) {
    for (float fn : fns) {
      for (float direction : directions) {
        int n = 0;
        for (int s = lower; s <= upper; ++s) {
          const std::string name = disSectionName(s, dof);
          FixedText<16> type;
          std::array<char, 3 * kTextLength> text{};
          text.fill(' ');
          int st = 0;
          {
            Quiet quiet;
            RSLTCG("GET", name, type.span(), RkTexts{FText(text), kTextLength}, st);
          }
          float value = 0.0f;
          if (st != 0 || !levelAt(name, direction, fn, probability, value)) continue;
          x[static_cast<std::size_t>(n)] = static_cast<float>(s);
          y[static_cast<std::size_t>(n)] = value;
          ++n;
        }
        if (n == 0) continue;
        MSGCLR();
        if (withBodies) {
          MSGPUT(body);
          MSGAPT(0, ":");
          MSGAPT(2, "Dir=");
        } else {
          MSGPUT("Dir=");
        }
        MSGAPT(0, disFixedLeft(direction, 10, 1));
        appendFroude(withFroude, fn);
        if (curveOrReport(x, y, n, takeLegend(), status)) ++curves;
      }
    }
  });

  const std::string_view force = disSectionForceName(dof);
  finish(curves, keep, "Section number", force, "", "Long Term Response, Sectional Force Diagram",
         probabilityTitle({force, "for probability level"}, probability), status);
}

}  // namespace liskavor
