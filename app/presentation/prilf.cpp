// PRINT of long-term fatigue (Rayleigh sea states, or the Weibull
// distribution of a long-term response) and of workability analyses, with
// the accept workers of their dialogs.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/presentation/priltr.h"
#include "app/presentation/prworkers.h"
#include "app/rsdirkeep.h"
#include "app/rsltc.h"
#include "app/rsworkers.h"
#include "app/rswork.h"
#include "app/statistics/crltfa.h"
#include "app/statistics/fatdmg.h"
#include "environment/commands/prframe.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kFailed = -1;
constexpr int kRefused = 1;
constexpr int kTextLength = 72;
constexpr int kMaxCells = 625;
constexpr int kMaxDirections = 360;
constexpr int kCurveParameters = 10;
constexpr float kAllDirections = 361.0f;
constexpr int kLandscape = 1;
constexpr int kWideAndLong = 3;
// The print module holds 36 columns; two go to the name and the level.
constexpr int kWideBlock = 34;

bool allDirections(float h) { return std::fabs(h - kAllDirections) < 0.01f; }

// The probability columns carry decimals: without them every probability
// below 1 would print as "0.".
constexpr std::array<PrColumn, 5> kSummaryColumns = {{
    {"HEADING", 'F', 9, 0, "Wave direction in degrees"},
    {"Prob", 'F', 9, 4, "Probability of wave direction"},
    {"Scatter", 'A', 10, 0, "Name of scatter diagram"},
    {"Durat", 'E', 10, 3, "Sea state duration"},
    {"Damage", 'E', 10, 3, "Expected total fatigue damage"},
}};
constexpr std::array<PrColumn, 5> kPartialColumns = {{
    {"HEADING", 'F', 9, 0, "Wave direction in degrees"},
    {"Hs", 'E', 10, 3, "Significant wave height"},
    {"Tz", 'E', 10, 3, "Mean zero upcrossing period of the waves"},
    {"Cell-prob", 'F', 10, 6, "Probability of seastate"},
    {"Pdam", 'E', 10, 3, "Expected partial fatigue damage"},
}};
// The duration with digits: E10.0 would print every duration as "0.E+04".
constexpr std::array<PrColumn, 5> kWeibullColumns = {{
    {"HEADING", 'F', 9, 0, "Wave direction in degrees"},
    {"Prob", 'F', 9, 4, "Probability of wave direction"},
    {"Mean-rate", 'E', 10, 3, "Long term mean rate (1/Td) for the response"},
    {"Duration", 'E', 10, 3, "Sea state duration"},
    {"Damage", 'E', 10, 3, "Expected fatigue damage"},
}};
constexpr std::array<PrColumn, 4> kScatterColumns = {{
    {"WaveDir", 'F', 8, 3, "Wave direction in degrees"},
    {"ScatterDiagram", 'A', 14, 0, "Name of scatter diagram assigned to wave direction"},
    {"Occurence", 'I', 9, 0, "Total number of occurencies in scatter diagram"},
    {"Probability", 'E', 11, 4, "Total probability in scatter diagram"},
}};

std::string froudeLine(float fn) {
  std::string line = "Froude number        :";
  prPlace(line, 24, prReal(fn, "(F7.3)"));
  return line;
}

// The heading lines of a fatigue table: the nomenclature block is part of
// the definition; then two blank lines, the object lines, one blank line and
// the column headings.
bool fatigueLeadIn(PrTable& t, std::span<const std::string> objectLines) {
  if (!t.blank(2)) return false;
  for (const std::string& line : objectLines)
    if (!t.text(line)) return false;
  return t.blank() && t.spacing();
}

// One fatigue record of a direction and Froude number.
struct FatigueRecord {
  FixedText<8> scatter;
  float probability = 0.0f, damage = 0.0f;
  int ncell = 0;
  std::vector<float> hs, tz, occurrence, partial;
};

bool readRecord(std::string_view name, float h, float fn, FatigueRecord& r) {
  r.hs.assign(kMaxCells, 0.0f);
  r.tz.assign(kMaxCells, 0.0f);
  r.occurrence.assign(kMaxCells, 0.0f);
  r.partial.assign(kMaxCells, 0.0f);
  r.ncell = kMaxCells;
  int st = 0;
  RSFADG(name, h, fn, r.scatter.span(), r.probability, r.damage, r.ncell, r.hs, r.tz, r.occurrence, r.partial, st);
  return st == 0;
}

// Whether the long-term response OBJECT was made without the Weibull fit
// at any of its Froude numbers. Read quietly: a response that cannot be
// read is reported by the print that reads it.
bool madeWithoutFit(std::string_view object) {
  std::vector<float> dirs(kMaxDirections);
  std::array<float, kRsMaxFroude> froudes{};
  int ndir = kMaxDirections, nfn = kRsMaxFroude, st = 0;
  MSGLVL("OFF", 4);
  RSLTCD(object, ndir, dirs, nfn, froudes, st);
  MSGLVL("ON", 4);
  if (st != 0) return false;
  const std::span<const float> headings(dirs.data(), static_cast<std::size_t>(std::clamp(ndir, 0, kMaxDirections)));
  for (int f = 0; f < std::clamp(nfn, 0, kRsMaxFroude); ++f)
    if (ltMadeWithoutFit(object, froudes[static_cast<std::size_t>(f)], headings)) return true;
  return false;
}

// The refusal of a Weibull fatigue damage from the long-term response NAME
// made without the fit. Its records hold no Weibull distribution, and the
// damage of their scale 0 would be a 0 that reads as no damage at all.
void noFitRefusal(std::string_view name) {
  MSGPUT("Long term response");
  MSGAPT(1, ftTrimmed(name));
  MSGAPT(1, "was made without the Weibull fit:");
  MSGPUT("it has no Weibull distribution to take a fatigue damage from.");
  MSGPUT("No Weibull fatigue damage can be computed from it: the command is refused.");
  MSGPUT("Use a response made with RESPONSE-VARIABLE, or CREATE LONG-TERM-FATIGUE");
  MSGPUT("for the damage over the sea states.");
  MSGUSE(2);
}

}  // namespace

void PRILFR(std::string_view format, std::string_view name, int count, std::span<const float> durations,
            int& status) {
  status = kPrDone;
  const std::string_view object = ftTrimmed(name.substr(0, std::min<std::size_t>(8, name.size())));
  FixedText<kTextLength> text;
  FixedText<kTextLength> curve;
  // The total damage of each Froude number and the value that says how
  // they were made.
  std::array<float, kRsMaxFroude + 1> totals{};
  int ntot = static_cast<int>(totals.size()), st = 0;
  RSFACG("GET", object, text.span(), curve.span(), ntot, totals, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  std::vector<float> dirs(kMaxDirections);
  std::array<float, kRsMaxFroude> froudes{};
  int ndir = kMaxDirections, nfn = kRsMaxFroude;
  RSFACD(object, ndir, dirs, nfn, froudes, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  // A row of an older model does not say how it was made: it is headed by
  // its Froude number, as it always was.
  const bool reduced =
      ltfMadeWithSpeedReduction(std::span<const float>(totals.data(), static_cast<std::size_t>(std::max(ntot, 0))), nfn)
          .value_or(false);
  count = std::clamp(count, 0, static_cast<int>(durations.size()));
  const bool full = ftTrimmed(format) == "Full";
  for (int f = 0; f < nfn; ++f) {
    const float fn = froudes[static_cast<std::size_t>(f)];
    for (const bool partial : {false, true}) {
      if (partial && !full) break;
      PrTable t("LTFRAY");
      const std::array<std::string_view, 1> titles = {partial ? "Fatigue, partial results"
                                                              : "Long term fatigue, Rayleigh distributions"};
      if (!t.define(titles, partial ? std::span<const PrColumn>(kPartialColumns) : kSummaryColumns,
                    PrTable::kNomenclature)) {
        status = kFailed;
        return;
      }
      std::vector<std::string> lines;
      if (!partial)
        lines = {"Long term fatigue for: " + std::string(object), "SN-curve             : " + std::string(curve.trimmed()),
                 reduced ? std::string(kLtSpeedReductionLine) : froudeLine(fn)};
      if (!fatigueLeadIn(t, lines)) return;  // stopped: status 0
      for (int d = 0; d < ndir; ++d) {
        const float h = dirs[static_cast<std::size_t>(d)];
        FatigueRecord r;
        if (!readRecord(object, h, fn, r)) {
          status = kFailed;
          return;
        }
        if (!t.need(count + 1, 1)) return;
        for (int k = 0; k < count; ++k) {
          const float dk = durations[static_cast<std::size_t>(k)];
          if (!partial) {
            t.put(1, h);
            t.put(2, r.probability);
            t.put(3, r.scatter.trimmed());
            t.put(4, dk);
            t.put(5, r.damage * dk);
            if (!t.row()) return;
            continue;
          }
          for (int c = 0; c < r.ncell; ++c) {
            t.put(1, h);
            t.put(2, r.hs[static_cast<std::size_t>(c)]);
            t.put(3, r.tz[static_cast<std::size_t>(c)]);
            t.put(4, r.occurrence[static_cast<std::size_t>(c)]);
            t.put(5, r.partial[static_cast<std::size_t>(c)] * dk);
            if (!t.row()) return;
          }
        }
      }
      if (!partial) {
        const float total = f < ntot ? totals[static_cast<std::size_t>(f)] : 0.0f;
        for (int k = 0; k < count; ++k) {
          t.putFrom(1, "All inc.", 1);
          t.put(5, total * durations[static_cast<std::size_t>(k)]);
          if (!t.row()) return;
        }
      }
      t.remove();
    }
  }
}

void PRILFW(std::string_view name, std::string_view snCurve, int count, std::span<const float> durations,
            int& status) {
  status = kPrDone;
  const std::string_view object = ftTrimmed(name.substr(0, std::min<std::size_t>(8, name.size())));
  FixedText<16> type;
  std::array<char, 3 * kTextLength> lines{};
  int st = 0;
  RSLTCG("GET", object, type.span(), RkTexts{FText(lines), kTextLength}, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  // No Weibull distribution to take a damage from: refused before the first
  // table.
  if (madeWithoutFit(object)) {
    noFitRefusal(object);
    status = kFailed;
    return;
  }
  std::vector<float> dirs(kMaxDirections);
  std::array<float, kRsMaxFroude> froudes{};
  int ndir = kMaxDirections, nfn = kRsMaxFroude;
  RSLTCD(object, ndir, dirs, nfn, froudes, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  std::array<float, kCurveParameters> par{};
  std::array<char, 2 * kTextLength> options{};
  options.fill(' ');
  {
    RsDirectoryKeeper keeper;
    keeper.enter(1);
    FixedText<16> ctype;
    FixedText<kTextLength> ctext;
    std::array<float, 3> thickness{};
    int npar = kCurveParameters;
    MOSNCG(snCurve, ctype.span(), ctext.span(), RkTexts{FText(options), kTextLength}, par, npar, thickness, st);
    if (st != 0) {
      status = kFailed;
      return;
    }
  }
  const std::string_view option1(options.data(), kTextLength), option2(options.data() + kTextLength, kTextLength);
  // No damage to print over tails without a damage formula: refused before
  // the first table.
  if (!fatTailsHandled(option1, option2)) {
    fatTailsRefusal(snCurve, option1, option2);
    status = kFailed;
    return;
  }
  count = std::clamp(count, 0, static_cast<int>(durations.size()));
  for (int f = 0; f < nfn; ++f) {
    const float fn = froudes[static_cast<std::size_t>(f)];
    PrTable t("LOTFAT");
    const std::array<std::string_view, 1> titles = {"Long term fatigue, Weibull distribution"};
    if (!t.define(titles, kWeibullColumns, PrTable::kNomenclature)) {
      status = kFailed;
      return;
    }
    // The damage is that of the response's distribution, made at the
    // reduced speeds when the response was.
    const bool reduced =
        ltMadeWithSpeedReduction(object, fn, std::span<const float>(dirs.data(), static_cast<std::size_t>(std::max(ndir, 0))))
            .value_or(false);
    const std::array<std::string, 3> head = {"Long term fatigue for: " + std::string(object),
                                             "SN-curve             : " + std::string(ftTrimmed(snCurve)),
                                             reduced ? std::string(kLtSpeedReductionLine) : froudeLine(fn)};
    if (!fatigueLeadIn(t, head)) return;
    for (int d = 0; d < ndir; ++d) {
      const float h = dirs[static_cast<std::size_t>(d)];
      std::array<float, 10> levels{}, values{};
      std::array<float, 20> r{};
      int nlev = static_cast<int>(levels.size()), npar = static_cast<int>(r.size());
      RSLTDG(object, h, fn, nlev, levels, values, npar, r, st);
      if (st != 0) {
        status = kFailed;
        return;
      }
      // Ranges are twice the response amplitudes; 1/R3 cycles a second (a
      // record without a period has none).
      const float rate = r[3] > 0.0f ? 1.0f / r[3] : 0.0f;
      float damage = 0.0f;
      int flag = kFatDone;
      FATDMG(2.0f * r[4], r[5], rate, par, option1, option2, damage, flag);
      if (flag != kFatDone) {
        fatTailsRefusal(snCurve, option1, option2);
        status = kFailed;
        return;
      }
      if (!t.need(count + 1, 1)) return;
      for (int k = 0; k < count; ++k) {
        const float dk = durations[static_cast<std::size_t>(k)];
        if (allDirections(h)) {
          t.putFrom(1, "All inc.", 1);
        } else {
          t.put(1, h);
        }
        t.put(2, r[1]);
        t.put(3, rate);
        t.put(4, dk);
        t.put(5, damage * dk);
        if (!t.row()) return;
      }
    }
    t.remove();
  }
}

void PRIWOR(std::string_view name, int& status) {
  status = kPrDone;
  const std::string_view object = ftTrimmed(name.substr(0, std::min<std::size_t>(8, name.size())));
  FixedText<kTextLength> description;
  std::vector<float> dirs(kMaxDirections), values(kMaxDirections);
  std::vector<char> scatter(static_cast<std::size_t>(kMaxDirections) * 8, ' ');
  int n = kMaxDirections, st = 0;
  RSWACG("GET", object, description.span(), n, dirs, RkTexts{FText(scatter), 8}, values, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  const std::string title2(description.trimmed().substr(0, std::min<std::size_t>(40, description.trimmed().size())));
  {
    PrTable t("WAATB1");
    const std::array<std::string_view, 2> titles = {"Workability Analysis", title2};
    if (!t.define(titles, kScatterColumns, PrTable::kNomenclature)) {
      status = kFailed;
      return;
    }
    if (!t.blank(2) || !t.bodyLine() || !t.text("Workability Analysis " + std::string(object)) || !t.blank() ||
        !t.spacing()) {
      status = kPrStopped;
      return;
    }
    PrTable::clearPageHeadings();
    for (int d = 0; d < n; ++d) {
      const float v = values[static_cast<std::size_t>(d)];
      t.put(1, dirs[static_cast<std::size_t>(d)]);
      t.put(2, ftTrimmed(std::string_view(scatter.data() + static_cast<std::size_t>(d) * 8, 8)));
      if (v <= 1.0f) {
        t.put(4, v);
      } else {
        t.putInt(3, static_cast<int>(std::lround(v)));
      }
      if (!t.row()) {
        status = kPrStopped;
        return;
      }
    }
    if (!t.blank(2)) {
      status = kPrStopped;
      return;
    }
    t.remove();
  }

  RsWork& w = rswork();
  int nr = kRsMaxNames;
  RSWACR(object, nr, RkTexts{w.nameSlots(), kRsNameSlotLength}, st);
  if (st != 0) {
    status = kFailed;
    return;
  }
  std::vector<std::string> variables;
  for (int i = 1; i <= nr; ++i)
    variables.emplace_back(ftTrimmed(std::string_view(w.nameSlot(i).data(), kRsObjectNameLength)));

  const int orient = prInt("PRINT ORIENT", 2);
  const int per = orient == kWideAndLong ? kWideBlock : orient == kLandscape ? 9 : 6;
  const int blocks = n < 1 ? 0 : (n - 1) / per + 1;
  for (int b = 0; b < blocks; ++b) {
    const int first = b * per;
    const int last = std::min(n, first + per);
    std::vector<std::string> headings;
    for (int d = first; d < last; ++d) headings.push_back(prReal(dirs[static_cast<std::size_t>(d)], "(F8.3)", 8));
    std::vector<std::string> descriptions;
    for (const std::string& h : headings) descriptions.push_back("Wave direction: " + h);
    std::vector<PrColumn> columns = {{"RespVar", 'A', 8, 0, "Name of response variable included"},
                                     {"RMSallow", 'E', 10, 3, "Allowable response level"}};
    for (std::size_t i = 0; i < headings.size(); ++i) columns.push_back({headings[i], 'F', 8, 2, descriptions[i]});
    PrTable t("WAATB2");
    const std::array<std::string, 1> titles = {"Workability Analysis"};
    if (!t.define(titles, columns, PrTable::kNoNomenclature, 3)) {
      status = kFailed;
      return;
    }
    if (!t.need(nr + 7, 1) || !t.text("Workability measurement as percentage of occurencies:") ||
        !t.text(std::string(53, '=')) || !t.blank() || !t.spacing()) {
      status = kPrStopped;
      return;
    }
    PrTable::clearPageHeadings();
    for (int r = 1; r <= nr; ++r) {
      const std::string& var = variables[static_cast<std::size_t>(r - 1)];
      float level = 0.0f;
      int nval = kMaxDirections;
      RSWADG(object, var, level, nval, values, st);
      if (st != 0) {
        status = kFailed;
        return;
      }
      const bool combined = r == nr && nr > 1;
      if (combined) {
        t.putFrom(1, std::string(80, '-'), 2);
        if (!t.row()) {
          status = kPrStopped;
          return;
        }
      }
      t.put(1, combined ? std::string_view("Combined") : std::string_view(var));
      // The combination's stored level is only its last variable's; a
      // single variable's is its own.
      if (!combined) t.put(2, level);
      // Stored as the share of the occurrences; the table says per cent.
      for (int d = first; d < last && d < nval; ++d)
        t.put(3 + d - first, 100.0f * values[static_cast<std::size_t>(d)]);
      if (!t.row()) {
        status = kPrStopped;
        return;
      }
    }
    if (!t.blank()) {
      status = kPrStopped;
      return;
    }
    t.remove();
  }
}

namespace {

// The names chosen under IDENT (first 8 characters of each entry).
std::vector<std::string> chosenNames(std::string_view ident) {
  int n = 0, length = 0, xs = 0;
  XSGNVL(ident, n, length, xs);
  std::vector<std::string> names;
  if (xs != kXsOk) return names;
  for (int i = 1; i <= std::min(n, kRsMaxNames); ++i) {
    FixedText<kTextLength> slot;
    XSGTV1(ident, i, slot.span(), xs);
    if (xs == kXsOk) names.emplace_back(ftTrimmed(slot.view().substr(0, 8)));
  }
  return names;
}

std::vector<float> chosenReals(std::string_view ident) {
  std::vector<float> values(kRsMaxRecords);
  int n = 0, xs = 0;
  XSGRVC(ident, values, kRsMaxRecords, n, xs);
  values.resize(xs == kXsOk ? static_cast<std::size_t>(std::clamp(n, 0, kRsMaxRecords)) : 0);
  return values;
}

void refuseAgain(std::string_view message, int level, int& status) {
  MSGPUT(message);
  MSGPUT(" ");
  MSGUSE(2);
  XSNTRY(level);
  status = kRefused;
}

// PRINT of long-term fatigue. The Rayleigh form is chosen among all
// response variables ("*" takes every one), most of which may have no
// long-term fatigue: those are passed over with one line that counts
// them, and the command prints the others. When no chosen one has a
// result, each is reported by its access routine and the command is
// refused; so is a print that failed, and a print of nothing chosen.
void printLongTermFatigue(const RsWorkerArgs&, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  FixedText<20> kind;
  int xs = 0;
  XSGALT("LTFTyp", kind.span(), xs);
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  const bool weibull = kind.trimmed() == "Weibull";
  const std::vector<float> durations = chosenReals(weibull ? "Durat" : "DuratR");
  if (durations.empty()) {
    refuseAgain("No durations specified", 1, status);
    return;
  }
  const std::vector<std::string> names = chosenNames(weibull ? "LrsNam" : "ResNam");
  // An empty selection would print nothing and pass for a print.
  if (names.empty()) {
    refuseAgain(weibull ? "No long term response selected" : "No response variables selected", 1, status);
    return;
  }
  FixedText<kTextLength> other;
  if (weibull) {
    XSGTXT("SncD", other.span(), xs);
  } else {
    XSGALT("Format", other.span(), xs);
    if (xs != kXsOk) ftAssign(other.span(), "Summary"), xs = kXsOk;
  }
  if (xs != kXsOk) {
    status = kRefused;
    return;
  }
  const int count = static_cast<int>(durations.size());
  std::vector<std::string> present;
  for (const std::string& name : names)
    if (weibull ? MOKEYX("LTC.NAM", "RESPONSE", name) : MOKEYX("FAC.NAM", " ", name)) present.push_back(name);
  // A Weibull damage is taken from no response made without the fit: the
  // command is refused naming each such response before anything prints.
  if (weibull) {
    bool refused = false;
    for (const std::string& name : present) {
      if (!madeWithoutFit(name)) continue;
      noFitRefusal(name);
      refused = true;
    }
    if (refused) {
      status = kRefused;
      return;
    }
  }
  const std::size_t without = names.size() - present.size();
  if (present.empty()) {
    present = names;
  } else if (without > 0) {
    MSGPUT(weibull ? "Variables without long term response passed over:"
                   : "Variables without long term fatigue passed over:");
    MSGAPI(1, static_cast<int>(without));
    MSGUSE(1);
  }
  for (const std::string& name : present) {
    int st = 0;
    if (weibull) {
      PRILFW(name, other.view(), count, durations, st);
    } else {
      PRILFR(other.view(), name, count, durations, st);
    }
    if (st != kPrDone) status = kRefused;
  }
}

void printWorkability(const RsWorkerArgs&, int& status) {
  status = 0;
  RsDirectoryKeeper keeper;
  const std::vector<std::string> names = chosenNames("Name");
  if (names.empty()) {
    refuseAgain("No workability analysis selected", 1, status);
    return;
  }
  bool printed = false;
  for (const std::string& name : names) {
    int st = 0;
    PRIWOR(name, st);
    printed = printed || st == kPrDone;
  }
  status = printed ? 0 : kRefused;
}

}  // namespace

void registerFatigueAndWorkabilityPrints() {
  rsRegisterWorker("PRILTF", printLongTermFatigue);
  rsRegisterWorker("PRIWOR", printWorkability);
}

}  // namespace liskavor
