#include "app/presentation/priltr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/rsltc.h"
#include "app/rswork.h"
#include "app/rsworkers.h"
#include "app/statistics/crltrs.h"
#include "app/statistics/ltkernel.h"
#include "database/rasett.h"
#include "environment/commands/prframe.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kLevels = 5;
constexpr int kMaxDirections = kRsMaxDirections;
constexpr float kAllDirections = 361.0f;
// The parameters of a record, with how its values were made.
constexpr int kRecordParameters = kLtMadeParameter;
constexpr int kHeadingOption = 3;
constexpr int kValueWidth = 10;

constexpr std::array<PrColumn, 8> kParameterColumns = {{
    {"HEADING", 'F', 7, 2, "Wave direction in degrees"},
    {"Prob", 'F', 7, 3, "Probability of wave direction"},
    {"Period", 'E', 10, 3, "Long term response period"},
    {"Scale", 'E', 10, 3, "Scale parameter"},
    {"Threshold", 'E', 10, 3, "Threshold value"},
    {"Slope", 'E', 10, 3, "Slope parameter"},
    {"ResSD", 'E', 10, 3, "Residual standard deviation"},
    {"NoIter", 'I', 6, 0, "Number of iterations used"},
}};
constexpr PrColumn kHeadingColumn = {"HEADING", 'F', 7, 2, "Wave direction in degrees"};

// One direction's record as the tables use it.
struct Direction {
  float heading = 0.0f;
  bool found = false;
  int nlev = 0;
  std::array<float, 10> levels{}, values{};
  int npar = 0;
  std::array<float, kRecordParameters> r{};
  int kind() const { return static_cast<int>(std::lround(r[8])); }
  bool all() const { return heading == kAllDirections; }
};

Direction readDirection(std::string_view name, float heading, float froude) {
  Direction d;
  d.heading = heading;
  // The record over all directions stores no kind: it is the two-parameter
  // Weibull distribution of the others.
  d.r.fill(0.0f);
  d.r[8] = 1.0f;
  int st = 0;
  d.npar = kRecordParameters;
  RSLTDG(name, heading, froude, d.nlev, d.levels, d.values, d.npar, d.r, st);
  d.found = st == 0;
  return d;
}

// The text of a number in a column heading: a whole number of 1 to ROOM
// digits left-adjusted in ROOM characters, any other in the shortest form
// that reads back as it (so 0.5, 1E5 or 120, never a number cut or
// rounded to another).
std::string headingNumber(float value, std::size_t room) {
  const bool whole = value >= 1.0f && value == std::floor(value);
  if (whole && value < std::pow(10.0f, static_cast<float>(room)))
    return prPad(prInt(static_cast<int>(value)), room);
  return prShortest(value);
}

// Whether the records are of a tabulated distribution (made without the
// fit): each direction's record says so. Those of older models do not: a
// direction with data (a long-term period) stores a Weibull scale when it
// was fitted, while a direction without data stores neither, whichever way
// it was made, and cannot tell.
bool tabulatedRecords(const std::vector<Direction>& dirs) {
  for (const Direction& d : dirs)
    if (d.found && !d.all() && d.npar >= kLtMadeParameter) return d.r[kLtMadeParameter - 1] == kLtMadeWithoutFit;
  return std::any_of(dirs.begin(), dirs.end(),
                     [](const Direction& d) { return d.found && d.r[3] > 0.0f && d.r[4] == 0.0f; });
}

// The number of values at probability levels: a tabulated record holds
// them followed by as many at return periods.
int probabilityCount(const Direction& d, bool tabulated) {
  return std::min(tabulated ? d.nlev / 2 : d.nlev, kLevels);
}

// The places of the values a record holds at probability levels, or (with
// PERIODS) at return periods, and their levels or periods: a tabulated
// record fills the shorter list with 0, which stands for none.
struct Stored {
  std::vector<std::size_t> at;
  std::vector<float> abscissae;
};
Stored storedValues(const Direction& d, bool tabulated, bool periods) {
  const int np = probabilityCount(d, tabulated);
  const int from = periods ? np : 0;
  const int count = periods ? std::min(np, d.nlev - np) : np;
  Stored s;
  for (int j = from; j < from + count; ++j) {
    if (!(d.levels[static_cast<std::size_t>(j)] > 0.0f)) continue;
    s.at.push_back(static_cast<std::size_t>(j));
    s.abscissae.push_back(d.levels[static_cast<std::size_t>(j)]);
  }
  return s;
}

// A residual standard deviation as printed: a fit whose residual sum of
// squares came out below 0 by rounding (stored so by older models) has
// the deviation 0.
float deviation(float stored) { return stored > 0.0f ? stored : 0.0f; }

std::string lineOf(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

void headingCell(PrTable& t, const Direction& d) {
  // A text in a numeric column goes in as a row text; it runs on into the
  // next column, which is blank in this row or starts with a blank.
  if (d.all())
    t.putFrom(1, "All inc.", 2);
  else
    t.put(1, d.heading);
}

// The first table: the distribution parameters of each direction.
bool parameterTable(std::string_view title, std::string_view description, float froude, bool reduced,
                    std::span<const float> headings, std::string_view name, std::vector<Direction>& dirs) {
  PrTable t("LTRTB1");
  const std::array<std::string_view, 1> titles = {title};
  if (!t.define(titles, kParameterColumns, PrTable::kNomenclature)) return false;
  if (!t.blank()) return false;
  if (prInt("MULTIPLE BODY") >= 1 && !t.text("Current body  : " + prPad(prText("BODY NAME"), 8))) return false;
  if (!t.text(description)) return false;
  std::string fn = "Froude number         : ";
  prPlace(fn, 25, prReal(froude, "(F7.3)"));
  if (!t.text(reduced ? std::string(kLtSpeedReductionLine) : fn)) return false;
  if (!t.blank() || !t.text("Parameters used in long term distribution:") || !t.text(lineOf('=', 42)) ||
      !t.blank() || !t.spacing())
    return false;
  dirs.clear();
  for (float h : headings) {
    Direction d = readDirection(name, h, froude);
    dirs.push_back(d);
    if (!d.found) continue;
    headingCell(t, d);
    if (!d.all()) t.put(2, d.r[1]);
    t.put(3, d.r[3]);
    if (d.kind() == 1) {
      t.put(4, d.r[4]);
      t.put(6, d.r[5]);
      t.put(7, deviation(d.r[6]));
    } else {
      for (int c = 4; c <= 6; ++c) t.put(c, d.r[static_cast<std::size_t>(c)]);
      t.put(7, deviation(d.r[7]));
    }
    if (!d.all()) t.putInt(8, static_cast<int>(std::lround(d.r[2])));
    if (!t.row()) return false;
  }
  if (!t.blank() || !t.need(static_cast<int>(headings.size()) + 6, 0)) return false;
  t.remove();
  return true;
}

// A table of HEADING and one E10.3 column per heading text, with the lead-in
// LEAD (and NOTE below it when there is one), and one row of values per
// direction from VALUES (UNDEFINED: the cell prints "Undefined").
bool valueTable(std::string_view name, std::string_view title, const std::vector<std::string>& headings,
                std::string_view lead, std::string_view note, const std::vector<Direction>& dirs,
                const std::vector<std::vector<float>>& values, const std::vector<bool>& undefined) {
  PrTable t(name);
  std::vector<PrColumn> columns = {kHeadingColumn};
  // A heading wider than the values (a level or period beyond the few
  // characters the heading keeps for it) widens its column, so that it
  // stands over its own values whole, also between the semicolons of a
  // comma-separated file.
  for (const std::string& h : headings)
    columns.push_back(PrColumn{h, 'E', std::max(kValueWidth, static_cast<int>(ftTrimmed(h).size())), 3, "DUMMY"});
  const std::array<std::string, 1> titles = {std::string(title)};
  if (!t.define(titles, columns, PrTable::kNoNomenclature, kHeadingOption)) return false;
  if (!t.blank() || !t.text(lead) || !t.text(lineOf('=', static_cast<int>(lead.size()))) ||
      (!note.empty() && !t.text(note)) || !t.blank() || !t.spacing())
    return false;
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (!dirs[i].found) continue;
    headingCell(t, dirs[i]);
    for (std::size_t j = 0; j < headings.size(); ++j) {
      if (undefined[i])
        t.putFrom(static_cast<int>(j) + 2, "Undefined", 1);
      else if (j < values[i].size())
        t.put(static_cast<int>(j) + 2, values[i][j]);
    }
    if (!t.row()) return false;
  }
  if (!t.blank() || !t.need(static_cast<int>(dirs.size()) + 6, 0)) return false;
  t.remove();
  return true;
}

void priltrWorker(const RsWorkerArgs&, int& status) {
  status = 0;
  RsWork& w = rswork();
  std::vector<FText> slots;
  for (int i = 1; i <= kRsMaxNames; ++i) slots.push_back(w.nameSlot(i));
  int n = 0, xs = 0;
  XSGTVC("ResNam", slots, kRsMaxNames, n, xs);
  if (xs != kXsOk || n < 1) {
    MSGPUT("No long term response selected");
    MSGUSE(1);
    status = 1;
    return;
  }
  std::vector<std::string> names;
  for (int i = 0; i < std::min(n, kRsMaxNames); ++i)
    names.emplace_back(ftTrimmed(std::string_view(slots[static_cast<std::size_t>(i)].data(), kRsObjectNameLength)));
  for (const std::string& name : names) {
    int st = 0;
    PRILTR(name, st);
    if (st != 0) {
      status = 1;
      return;
    }
  }
}

}  // namespace

std::optional<bool> ltMadeWithSpeedReduction(std::string_view name, float froude, std::span<const float> headings) {
  // Read quietly: the print reports what it cannot find when it reads the
  // records for its rows.
  MSGLVL("OFF", 4);
  std::optional<bool> made;
  for (float h : headings) {
    if (h == kAllDirections) continue;
    const Direction d = readDirection(name, h, froude);
    if (!d.found) continue;
    if (d.npar >= kLtSpeedParameter) made = d.r[kLtSpeedParameter - 1] == kLtMadeWithSpeedReduction;
    break;
  }
  MSGLVL("ON", 4);
  return made;
}

bool ltMadeWithoutFit(std::string_view name, float froude, std::span<const float> headings) {
  // Read quietly, as above.
  MSGLVL("OFF", 4);
  std::vector<Direction> dirs;
  for (float h : headings) dirs.push_back(readDirection(name, h, froude));
  MSGLVL("ON", 4);
  return tabulatedRecords(dirs);
}

void PRILTR(std::string_view name, int& status) {
  status = kPrDone;
  // The switch is an array of one entry per directory; the first counts.
  // It speaks for responses of older models only: newer ones say how they
  // were made.
  std::array<int, 1> speed{};
  int speedCount = 0;
  int speedStatus = 0;
  RAGEIA("SPEED_REDUCT", 1, 1, speedCount, speed, speedStatus);
  const bool reducedNow = speedStatus == 0 && speedCount >= 1 && speed[0] == 1;
  FixedText<16> type;
  std::array<char, 3 * 72> text{};
  text.fill(' ');
  int st = 0;
  RSLTCG("GET", name, type.span(), RkTexts{FText(text), 72}, st);
  if (st != 0) return;
  std::array<float, kMaxDirections> headings{};
  std::array<float, kRsMaxFroude> froudes{};
  int nh = kMaxDirections, nfn = kRsMaxFroude;
  RSLTCD(name, nh, headings, nfn, froudes, st);
  if (st != 0) return;
  std::array<float, kLevels> rp{};
  int nrp = 0;
  RAGERA("RETURN PERIOD", kLevels, 1, nrp, rp, st);
  int periods = 0;
  while (periods < std::min(nrp, kLevels) && rp[static_cast<std::size_t>(periods)] > 0.0f) ++periods;
  const std::vector<float> setting(rp.begin(), rp.begin() + periods);

  const bool response = ftEqual(type.view(), "RESPONSE");
  const std::string title = response ? "Long term response" : "Long term slamming";
  const std::string named = (response ? "Long term response for " : "Long term slamming in ") + std::string(ftTrimmed(name));
  const std::string description(ftTrimmed(std::string_view(text.data(), 72)));
  const std::span<const float> hs(headings.data(), static_cast<std::size_t>(std::max(nh, 0)));

  for (int f = 0; f < nfn; ++f) {
    const float fn = froudes[static_cast<std::size_t>(f)];
    const bool reduced = ltMadeWithSpeedReduction(name, fn, hs).value_or(reducedNow);
    std::vector<Direction> dirs;
    if (!parameterTable(title, description, fn, reduced, hs, name, dirs)) {
      status = kPrStopped;
      return;
    }
    const bool tabulated = tabulatedRecords(dirs);
    // Responses at the probability levels, those of the first direction
    // with a record (every record of a response holds the same ones).
    const Direction* first = nullptr;
    for (const Direction& d : dirs)
      if (d.found && first == nullptr) first = &d;
    const Stored levels = first != nullptr ? storedValues(*first, tabulated, false) : Stored{};
    std::vector<std::string> headingsQ;
    for (float level : levels.abscissae) headingsQ.push_back("-LOG(Q)=" + headingNumber(level, 2));
    std::vector<std::vector<float>> valuesQ;
    const std::vector<bool> none(dirs.size(), false);
    for (const Direction& d : dirs) {
      valuesQ.emplace_back();
      for (std::size_t j : levels.at)
        if (static_cast<int>(j) < d.nlev) valuesQ.back().push_back(d.values[j]);
    }
    if (!valueTable("LTRTB2", named, headingsQ, "Response given probability of exceedance:", "", dirs, valuesQ,
                    none)) {
      status = kPrStopped;
      return;
    }
    // Responses at the return periods: stored with a tabulated
    // distribution, read off the fitted one otherwise. Each distribution
    // counts the cycles of its own long-term period: a direction's is that
    // of the direction given that it occurs (its probability is not
    // applied, as in its levels at the probabilities), the row over all
    // directions weighs every direction by its probability.
    //
    // A tabulated distribution holds values for the periods it was
    // created with, which the setting need not hold any more: its columns
    // are headed by those, and a line says so when they are not the periods
    // a creation now would store, the setting's (so also for a response of
    // an older model, which stored no more periods than levels).
    const Stored periodsMade = tabulated && first != nullptr ? storedValues(*first, true, true) : Stored{};
    const std::vector<float> made = tabulated ? periodsMade.abscissae : setting;
    const std::vector<float>& now = setting;
    std::string note;
    if (made != now) note = "Only the return periods computed when the response was created are shown.";
    std::vector<std::string> headingsY;
    for (float y : made) headingsY.push_back("Years=" + headingNumber(y, 4));
    std::vector<std::vector<float>> valuesY(dirs.size());
    std::vector<bool> undefined(dirs.size(), false);
    if (tabulated) {
      for (std::size_t i = 0; i < dirs.size(); ++i)
        for (std::size_t j : periodsMade.at)
          if (static_cast<int>(j) < dirs[i].nlev) valuesY[i].push_back(dirs[i].values[j]);
    } else {
      std::vector<LtDstpar> dst;
      std::vector<float> tmean;
      std::vector<int> kinds;
      float s = 0.0f;
      for (std::size_t i = 0; i < dirs.size(); ++i) {
        const auto& r = dirs[i].r;
        // The scale is stored times the reference value R0; without one
        // the normalised scale is not defined.
        undefined[i] = r[0] == 0.0f;
        dst.push_back(undefined[i] ? LtDstpar{} : LtDstpar{r[4] / r[0], r[5], r[6], 0.0f});
        tmean.push_back(r[3]);
        kinds.push_back(dirs[i].kind());
        if (s == 0.0f) s = r[0];
      }
      std::vector<float> out(dirs.size() * 10, 0.0f);
      GETRSP(dst, tmean, static_cast<int>(dirs.size()), std::span<const float>(rp.data(), static_cast<std::size_t>(periods)),
             periods, 2, kinds, s, out, st);
      for (std::size_t i = 0; i < dirs.size(); ++i)
        valuesY[i].assign(out.begin() + static_cast<std::ptrdiff_t>(i * 10),
                          out.begin() + static_cast<std::ptrdiff_t>(i * 10 + static_cast<std::size_t>(periods)));
    }
    if (!valueTable("LTRTB3", named, headingsY, "Response given return period in years:", note, dirs, valuesY,
                    undefined)) {
      status = kPrStopped;
      return;
    }
  }
}

void registerLongTermPrint() { rsRegisterWorker("PRILTR", &priltrWorker); }

}  // namespace liskavor
