// PRINT of short-term statistics and short-term responses, read from the
// result rows of the function table of the current directory.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/presentation/prworkers.h"
#include "app/rsdirkeep.h"
#include "app/statistics/fatdmg.h"
#include "environment/commands/prframe.h"
#include "environment/morice.h"
#include "environment/motab.h"
#include "foundation/messag.h"

namespace liskavor {

namespace {

constexpr int kLandscape = 1;
constexpr int kScreen = 1;
// Periods, deviations and probabilities not above this count as zero, which keeps them out of
// divisions and logarithms.
constexpr float kTiny = 1e-30f;
constexpr int kTextLength = 72;
constexpr int kParameters = 9;
constexpr int kRiceLevels = 60;
constexpr int kRiceExceedance = 5;
constexpr int kRiceLevel = 6;
constexpr int kFaultUnit = 6;

// A result row's control data.
struct ResultRow {
  // Room for three lines of 72 characters, of which description() shows only the first.
  std::array<char, 3 * kTextLength> text{};
  std::array<float, kParameters> par{};
  std::string_view description() const { return std::string_view(text.data(), kTextLength); }
};

// Works in two steps: MORNAM turns the code and number into a row name, then MOFNCD fetches that
// row's text and parameters. False if either step reports a nonzero status, and the row must not
// be used then.
bool readResult(int code, int number, ResultRow& row) {
  FixedText<8> name;
  int st = 0;
  MORNAM(code, number, name.span(), st);
  if (st != 0) return false;
  FixedText<16> type;
  row.text.fill(' ');
  std::array<int, 2> scl{};
  int npar = kParameters;
  MOFNCD("GET", name.view(), type.span(), RkTexts{FText(row.text), kTextLength}, scl, npar, row.par, st);
  return st == 0;
}

// Rice peak distribution: the probability that a peak exceeds LEVEL
// (option 5) or the level a peak exceeds with probability Q (option 6).
float rice(int option, float sigma, float epsilon, float level, float q) {
  std::array<float, kRiceLevels> prob{};
  std::array<float, kRiceLevels> mid{};
  float exceedance = 0.0f;
  float found = 0.0f;
  int icopar = option;
  // Q is a fraction here but goes in multiplied by 100, so 0.01 is passed as 1. The first argument
  // scales with sigma, so the 60 levels follow the size of the response.
  MORICE(0.1f * sigma, kRiceLevels, sigma * sigma, epsilon, icopar, level, 100.0f * q, prob, mid, exceedance, found,
         kFaultUnit);
  return option == kRiceExceedance ? exceedance : found;
}

// An S-N curve of the common directory: its parameters and tail options.
struct SnCurve {
  std::array<float, 10> par{};
  std::array<char, 2 * kTextLength> options{};
  // Cuts the i-th block of 72 characters out of the joined text; option(1) starts at character 72.
  // Only 0 and 1 are valid.
  std::string_view option(int i) const {
    return std::string_view(options.data() + static_cast<std::size_t>(i) * kTextLength, kTextLength);
  }
};

// False when MOSNCG fails; the curve may then hold only its initial blanks and zeros.
bool readSnCurve(std::string_view name, SnCurve& curve) {
  RsDirectoryKeeper keeper;
  keeper.enter(1);
  curve.options.fill(' ');
  FixedText<16> type;
  FixedText<kTextLength> text;
  std::array<float, 3> thickness{};
  int npar = static_cast<int>(curve.par.size());
  int st = 0;
  MOSNCG(name, type.span(), text.span(), RkTexts{FText(curve.options), kTextLength}, curve.par, npar, thickness, st);
  return st == 0;
}

// Inverts q = exp(-(x/sigma)^2 / 2). For q = 0.01 this gives about 3.03 sigma, and for q = 1 it
// gives 0. A q above 1 would put a negative number under the root, so callers must keep q within 0
// to 1.
float rayleighLevel(float sigma, double q) { return static_cast<float>(sigma * std::sqrt(2.0 * std::log(1.0 / q))); }

constexpr PrColumn kNumber = {"Number", 'I', 8, 0, "Response spectrum reference number"};
constexpr PrColumn kStandDev = {"StandDev", 'E', 10, 3, "Standard deviation in the response spectrum"};
constexpr PrColumn kEpsilon = {"Epsilon", 'E', 10, 3, "Epsilon parameter in the response spectrum"};
constexpr PrColumn kDescription = {"Description", 'A', 50, 0, "Description of the response spectrum"};

}  // namespace

void PRISTS(int mode, int distribution, int option, int number, int count, std::span<const float> values,
            std::span<const float> second, int& status) {
  // Every distribution other than 1 is treated as Rice.
  const bool rayleigh = distribution == 1;
  const bool landscape = prInt("PRINT ORIENT", 2) == kLandscape;
  PrTable t("RSPFUN", prcom().rsfun);
  if (mode == 1) {
    static constexpr std::array<std::string_view, 4> kSecondTitles = {
        "Probability of exceedance for a random wave", "Response level corresponding to given Q(x)",
        "Estimate of the most probable largest level", "Response level corresponding to given Q(x)"};
    const std::array<std::string_view, 2> titles = {
        rayleigh ? "Short Term Statistics, Rayleigh distribution" : "Short Term Statistics, Rice distribution",
        kSecondTitles[static_cast<std::size_t>(std::clamp(option, 1, 4) - 1)]};
    std::vector<PrColumn> columns = {kNumber, kStandDev};
    if (option == 1) {
      columns.push_back({"RespLevel", 'E', 10, 3, "Response level in the distribution"});
      columns.push_back({"Prob-Q(x)", 'E', 10, 3, "Probability of exceedance in the distribution"});
    } else if (option == 2) {
      columns.push_back({"Prob-Q(x)", 'E', 10, 3, "Probability of exceedance in the distribution"});
      columns.push_back({"RespLevel", 'E', 10, 3, "Response level in the distribution"});
    } else {
      columns.push_back({"Duration", 'E', 10, 3, "Sea state duration"});
      columns.push_back({"RespLevel", 'E', 10, 3,
                         rayleigh ? "Response level in the Rayleigh distribution"
                                  : "Response level in the Rice distribution"});
      columns.push_back({"Prob-Q(x)", 'E', 10, 3,
                         rayleigh ? "Probability of exceedance in the Rayleigh distribution"
                                  : "Probability of exceedance in the Rice distribution"});
      columns.push_back({"NumberTz", 'E', 10, 3, "Number of zero upcrossing periods"});
    }
    columns.push_back(kEpsilon);
    // Must stay last: it becomes column 6 for options 1 and 2 and column 8 for the others, and
    // mode 2 puts the text at exactly those numbers.
    if (landscape) columns.push_back(kDescription);
    if (!t.define(titles, columns, PrTable::kNomenclature)) {
      status = kPrStopped;
      return;
    }
    prcom().rsfun = t.index();
    status = t.blank(2) && t.bodyLine() && t.spacing() ? kPrDone : kPrStopped;
    return;
  }
  if (mode == 3) {
    t.remove();
    status = kPrDone;
    return;
  }
  // Set ahead of the work so that each early return below reports a stop, including a spectrum
  // that cannot be read.
  status = kPrStopped;
  if (mode != 2) return;

  ResultRow row;
  if (!readResult(kMoNameSpectrum, number, row)) return;
  const float m0 = row.par[1];
  const float tz = row.par[6];
  const float epsilon = row.par[7];
  // A negative m0 is taken as 0, which keeps the root from giving NaN.
  const float sigma = std::sqrt(std::max(m0, 0.0f));
  count = std::clamp(count, 0, static_cast<int>(values.size()));
  if (!t.need(count + 1, 1)) return;
  t.putInt(1, number);
  t.put(2, sigma);
  // These first cells are put once, ahead of the loop; the loop itself fills only columns 3 and
  // up.
  if (landscape) t.put(option <= 2 ? 6 : 8, row.description());

  for (int i = 0; i < count; ++i) {
    const float v = values[static_cast<std::size_t>(i)];
    if (option == 1) {
      // Stays 0 when the spectrum has no period or no deviation, which avoids dividing by sigma.
      // Otherwise, under Rayleigh, a level of 2 sigma gives exp(-2), about 0.135.
      float q = 0.0f;
      if (tz > kTiny && sigma > kTiny)
        q = rayleigh ? static_cast<float>(std::exp(-0.5 * std::pow(v / sigma, 2.0))) : rice(kRiceExceedance, sigma, epsilon, v, 0.0f);
      t.put(3, v);
      t.put(4, q);
      t.put(5, epsilon);
    } else if (option == 2) {
      // The level grows without bound as the probability goes to 0, so a value not above kTiny
      // prints 1e30 and never reaches the logarithm.
      float level = 1.0e30f;
      if (v > kTiny) level = rayleigh ? rayleighLevel(sigma, v) : rice(kRiceLevel, sigma, epsilon, 0.0f, v);
      t.put(3, v);
      t.put(4, level);
      t.put(5, epsilon);
    } else {
      // Option 3: the duration is the value; option 4: the value is the
      // probability that the largest of the peaks exceeds the level.
      float duration = option == 3 ? v : (i < static_cast<int>(second.size()) ? second[static_cast<std::size_t>(i)] : 0.0f);
      float level = 0.0f;
      double q = 0.0;
      double n = 0.0;
      if (duration > kTiny && tz > kTiny) {
        // Fewer than one period would make n less than 1 and, for option 3, q = 1/n greater than
        // 1, for which rayleighLevel has no real root. Raising the duration to Tz gives n = 1, q =
        // 1 and level 0.
        if (rayleigh && duration < tz) {
          MSGPUT("Sea state duration is less than Tz for the spectrum");
          MSGPUT("The duration is set equal to Tz");
          MSGUSE(2);
          duration = tz;
        }
        // The number of peaks in the sea state. With 3600 s and Tz = 10 s Rayleigh counts 360;
        // Rice divides by sqrt(1 - epsilon^2) as well, so epsilon = 0.6 gives 3600 / (10 * 0.8) =
        // 450.
        n = rayleigh ? static_cast<double>(duration) / tz
                     : static_cast<double>(duration) / (tz * std::sqrt(std::max(0.0, 1.0 - static_cast<double>(epsilon) * epsilon)));
        // 1 - (1 - p)^(1/N) without the cancellation that single
        // precision would suffer for small p.
        q = option == 3 ? 1.0 / n : -std::expm1(std::log1p(-static_cast<double>(v)) / n);
        level = rayleigh ? rayleighLevel(sigma, q) : rice(kRiceLevel, sigma, epsilon, 0.0f, static_cast<float>(q));
      }
      t.put(3, duration);
      t.put(4, level);
      // A spectrum without energy shows only its duration and level; the other three cells are not
      // put.
      if (m0 > kTiny) {
        t.put(5, static_cast<float>(q));
        t.put(6, static_cast<float>(n));
        t.put(7, epsilon);
      }
    }
    if (!t.row()) return;
  }
  // Closes a group of two or more rows with one further row for which no cell has been put.
  if (count >= 2 && !t.row()) return;
  status = kPrDone;
}

void PRISTR(int mode, int number, int& status) {
  // Four period and response pairs stand side by side on the screen, one pair per row elsewhere.
  // Mode 1 and mode 2 both derive this number, so the destination must not change between them or
  // the cells would miss the columns defined.
  const int pairs = prInt("PRINT DESTIN", kScreen) == kScreen ? 4 : 1;
  PrTable t("STRFUN", prcom().strfun);
  if (mode == 1) {
    static constexpr PrColumn kTz = {"Tz", 'F', 8, 3, "Zero upcrossing period specified"};
    static constexpr PrColumn kResponse = {"Response", 'E', 10, 3, "Short term response as 4*sqrt(m0)"};
    std::vector<PrColumn> columns;
    for (int p = 0; p < pairs; ++p) {
      columns.push_back(kTz);
      columns.push_back(kResponse);
    }
    const std::array<std::string_view, 1> titles = {"Short term Response"};
    if (!t.define(titles, columns, PrTable::kNoNomenclature)) {
      status = kPrStopped;
      return;
    }
    prcom().strfun = t.index();
    status = t.blank(2) && t.bodyLine() ? kPrDone : kPrStopped;
    return;
  }
  if (mode == 3) {
    t.remove();
    status = kPrDone;
    return;
  }
  if (mode != 2) {
    status = kPrStopped;
    return;
  }
  ResultRow row;
  // Comes before the status is set, so a failed read leaves the caller's value, unlike in PRISTS
  // and PRISTF.
  if (!readResult(kMoNameShortTerm, number, row)) return;
  status = kPrStopped;
  const std::string line = "   Short Term Response number " + prInt(number) + ": " +
                           std::string(ftTrimmed(row.description()));
  if (!t.text(line) || !t.spacing()) return;
  FixedText<8> name;
  int st = 0;
  // The name is built again because readResult keeps its own copy local, and MOFUNG needs it to
  // fetch the points.
  MORNAM(kMoNameShortTerm, number, name.span(), st);
  std::array<float, kMoFunctionValues> tz{};
  std::array<float, kMoFunctionValues> response{};
  int n = 0;
  MOFUNG(name.view(), n, tz, response, st);
  // A function that cannot be read is listed as one without points: the heading line stays, no
  // rows follow and the status still ends as done.
  if (st != 0) n = 0;
  n = std::clamp(n, 0, kMoFunctionValues);
  // Rounds the row count up: 10 points in 4 pairs need (10 - 1) / 4 + 1 = 3 rows.
  if (n > 0 && !t.need((n - 1) / pairs + 1, 1)) return;
  for (int first = 0; first < n; first += pairs) {
    // Points run across the row before going down. The second condition ends the last row early,
    // so 10 points leave two pairs in the third row.
    for (int j = 0; j < pairs && first + j < n; ++j) {
      t.put(2 * j + 1, tz[static_cast<std::size_t>(first + j)]);
      t.put(2 * j + 2, response[static_cast<std::size_t>(first + j)]);
    }
    if (!t.row()) return;
  }
  if (!t.blank()) return;
  status = kPrDone;
}

void PRISTF(int mode, std::string_view snCurve, int number, int count, std::span<const float> durations,
            int& status) {
  static constexpr std::array<PrColumn, 5> kColumns = {{
      {"Number", 'I', 6, 0, "Response spectrum used"},
      {"SN-curve", 'A', 16, 0, "Name of the SN curve"},
      {"Duration", 'E', 10, 0, "Sea state duration"},
      {"Mean-rate", 'E', 10, 3, "Mean rate (1/TZ) for the response"},
      {"Damage", 'E', 10, 3, "Expected fatigue damage"},
  }};
  constexpr int kStoppedRows = 1;
  PrTable t("STHFAT", prcom().sthfat);
  if (mode == 1) {
    // A curve whose tails have no damage formula gives no damage to print:
    // refused once, before the table begins, rather than at every spectrum.
    if (SnCurve sn; readSnCurve(snCurve, sn) && !fatTailsHandled(sn.option(0), sn.option(1))) {
      fatTailsRefusal(snCurve, sn.option(0), sn.option(1));
      status = kPrStopped;
      return;
    }
    const std::array<std::string_view, 1> titles = {"Short term fatigue, Rayleigh distribution"};
    if (!t.define(titles, kColumns, PrTable::kNomenclature)) {
      status = kPrStopped;
      return;
    }
    prcom().sthfat = t.index();
    status = t.blank(2) && t.spacing() ? kPrDone : kPrStopped;
    return;
  }
  if (mode == 3) {
    t.remove();
    status = kPrDone;
    return;
  }
  status = kPrStopped;
  if (mode != 2) return;

  PrTable::clearPageHeadings();
  ResultRow row;
  if (!readResult(kMoNameSpectrum, number, row)) return;
  const float m0 = std::max(row.par[1], 0.0f);
  const float tz = row.par[6];

  // The S-N curve lives in the common directory.
  SnCurve sn;
  if (!readSnCurve(snCurve, sn)) return;
  // A spectrum without a zero-upcrossing period has no cycles to count.
  const float rate = tz > kTiny ? 1.0f / tz : 0.0f;
  float damage = 0.0f;
  int flag = 0;
  // Rayleigh stress ranges follow a Weibull distribution with shape 2 and scale sqrt(8 * m0),
  // which is 2 * sqrt(2) * sigma; m0 = 2 gives a scale of 4. The call is made once, since the
  // duration enters only as a factor in the rows.
  FATDMG(std::sqrt(8.0f * m0), 2.0f, rate, sn.par, sn.option(0), sn.option(1), damage, flag);
  // A curve without a damage formula for its tails has no damage to print.
  if (flag != 0) {
    fatTailsRefusal(snCurve, sn.option(0), sn.option(1));
    return;
  }

  count = std::clamp(count, 0, static_cast<int>(durations.size()));
  // Changed only after the reads and the damage have succeeded, so that from here on an early
  // return means a stop and not a failure.
  status = kStoppedRows;
  if (!t.need(count + 1, 1)) return;
  for (int k = 0; k < count; ++k) {
    const float d = durations[static_cast<std::size_t>(k)];
    t.putInt(1, number);
    t.put(2, ftTrimmed(snCurve));
    t.put(3, d);
    t.put(4, rate);
    // The rate is in cycles per second, so the damage is per second too and scales linearly:
    // doubling the duration doubles the printed value.
    t.put(5, damage * d);
    if (!t.row() || !t.blank()) return;
  }
  status = kPrDone;
}

}  // namespace liskavor
