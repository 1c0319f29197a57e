#include "app/pcdeff.h"

#include <algorithm>
#include <array>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "app/rswork.h"
#include "app/statistics/ltkernel.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "foundation/messag.h"
#include "ui/zbvalue.h"

namespace liskavor {

namespace {

constexpr int kMessageRefusal = 2;
constexpr int kMessageIllegal = 5;
constexpr int kArrayRoom = 10;
constexpr int kStateNameLength = 12;

// Alternative lists; a setting holds the position of the chosen text,
// counted from 1 (no shift).
constexpr int kNoShift = 0;
constexpr std::array<std::string_view, 2> kBodies = {"Single", "All"};
constexpr std::array<std::string_view, 5> kAbscissae = {"Angular Frequency", "Period", "Wave Length",
                                                         "Encounter Frequency", "Ordinary Frequency"};
constexpr std::array<std::string_view, 3> kOrdinateValues = {"Amplitude", "Phase Amplitude", "Real Imaginary"};
constexpr std::array<std::string_view, 2> kOrdinateUnits = {"Radians", "Degrees"};
// Not the order the dialog shows them in: the stored index follows the text.
constexpr std::array<std::string_view, 4> kSecondOrder = {"First Direction", "Second Direction", "Difference",
                                                           "Sum"};

struct Alternative {
  std::string_view ident;
  std::string_view key;
  std::span<const std::string_view> texts;
};

const std::array<Alternative, 7> kPresentation = {{
    {"SimBod", "BODY ON PLOT", kBodies},
    {"AbsAxi", "ABSCISSA AXIS", kAbscissae},
    {"OrdVal", "ORDINATE VALUES", kOrdinateValues},
    {"OrdUni", "ORDINATE UNITS", kOrdinateUnits},
    {"SOFixed", "SECOND ORDER FIXED", kSecondOrder},
    {"SOSumX", "SECOND ORDER SUMX", kSecondOrder},
    {"SODifX", "SECOND ORDER DIFX", kSecondOrder},
}};

struct RealItem {
  std::string_view ident;
  std::string_view key;
};

const std::array<RealItem, 5> kConstants = {{{"Grav", "GRAVITY"},
                                             {"Dens", "WATER DENSITY"},
                                             {"HsTol", "TOLERANCE HS"},
                                             {"TzTol", "TOLERANCE TZ"},
                                             {"FrTol", "TOLERANCE FR"}}};
const std::array<RealItem, 3> kContours = {{{"ConLow", "RVAR CONTOUR LOW"},
                                            {"ConHigh", "RVAR CONTOUR HIGH"},
                                            {"ConStep", "RVAR CONTOUR STEP"}}};

// Each helper returns true when its transfer succeeded; the first failing
// transfer ends the request.
bool putReals(std::span<const RealItem> items) {
  for (const RealItem& item : items) {
    int status = 0;
    RAPREA(item.ident, item.key, status);
    if (status != 0) return false;
  }
  return true;
}

bool getReals(std::span<const RealItem> items) {
  for (const RealItem& item : items) {
    int status = 0;
    float value = 0.0f;
    RAGREA(item.ident, item.key, value, status);
    if (status != 0) return false;
  }
  return true;
}

bool putAlternative(const Alternative& a) {
  int status = 0;
  RAPALT(a.ident, a.key, kNoShift, static_cast<int>(a.texts.size()), a.texts, status);
  return status == 0;
}

bool getAlternative(const Alternative& a, int& position) {
  int status = 0;
  RAGALT(a.ident, a.key, kNoShift, static_cast<int>(a.texts.size()), a.texts, position, status);
  return status == 0;
}

// One application state set or cleared through the reserved names.
bool requestState(std::string_view request, std::string_view state) {
  std::string name(state);
  name.resize(kStateNameLength, ' ');
  const std::array<std::string_view, 1> names = {name};
  int stored = 0;
  int status = 0;
  XSPTVC(request, names, 1, stored, status);
  return status == 0;
}

int currentDirectory() {
  int directory = 0;
  RSGETD(directory);
  return std::clamp(directory, 1, kArrayRoom);
}

// The element of the current directory of a per-directory real array.
bool putDirectoryElement(std::string_view ident, std::string_view key) {
  RsWork& w = rswork();
  int count = 0;
  int status = 0;
  RAGERA(key, kArrayRoom, 1, count, std::span<float>(w.realList.data(), kArrayRoom), status);
  if (status != 0) return false;
  const int d = currentDirectory();
  if (d > count) return false;
  XSPREA(ident, w.realList[static_cast<std::size_t>(d - 1)], status);
  return status == 0;
}

bool getDirectoryElement(std::string_view ident, std::string_view key) {
  float value = 0.0f;
  int status = 0;
  XSGREA(ident, value, status);
  if (status != 0) return false;
  const std::array<float, 1> one = {value};
  RACHRA(key, 1, one, currentDirectory(), status);
  return status == 0;
}

// A range whose lower limit is not below its upper one leaves no frequency
// for any later statistics, which would all come out 0 without a word: it
// is refused and the stored range kept.
bool getFrequencyRange() {
  float low = 0.0f;
  float upp = 0.0f;
  int status = 0;
  XSGREA("Low", low, status);
  if (status != 0) return false;
  XSGREA("Upp", upp, status);
  if (status != 0) return false;
  if (!(low < upp)) {
    MSGPUT("The lower frequency must be less than the upper frequency.");
    MSGPUT("The frequency range is not changed.");
    MSGUSE(kMessageRefusal);
    return false;
  }
  return getDirectoryElement("Low", "LOWER FREQ") && getDirectoryElement("Upp", "UPPER FREQ");
}

// The leading non-zero entries of an array setting, up to the first 0,
// shown as a vector; none makes the item undefined.
template <typename Value>
int leadingNonZero(std::span<const Value> values) {
  const auto end = std::find(values.begin(), values.end(), Value{0});
  return static_cast<int>(end - values.begin());
}

bool putLevels(std::string_view ident) {
  RsWork& w = rswork();
  int count = 0;
  int status = 0;
  const std::span<int> values(w.integerList.data(), kArrayRoom);
  RAGEIA("L_T_PROBABILITY", kArrayRoom, 1, count, values, status);
  if (status != 0) return false;
  const int n = leadingNonZero<int>(values.first(static_cast<std::size_t>(std::clamp(count, 0, kArrayRoom))));
  if (n == 0) {
    XSPUND(ident, status);
  } else {
    int stored = 0;
    XSPIVC(ident, values.first(static_cast<std::size_t>(n)), n, stored, status);
  }
  return status == 0;
}

bool putPeriods(std::string_view ident) {
  RsWork& w = rswork();
  int count = 0;
  int status = 0;
  const std::span<float> values(w.realList.data(), kArrayRoom);
  RAGERA("RETURN PERIOD", kArrayRoom, 1, count, values, status);
  if (status != 0) return false;
  const int n = leadingNonZero<float>(values.first(static_cast<std::size_t>(std::clamp(count, 0, kArrayRoom))));
  if (n == 0) {
    XSPUND(ident, status);
  } else {
    int stored = 0;
    XSPRVC(ident, values.first(static_cast<std::size_t>(n)), n, stored, status);
  }
  return status == 0;
}

void tooManyLevels(std::string_view first, std::string_view second) {
  MSGPUT(first);
  MSGPUT(second);
  MSGUSE(kMessageRefusal);
}

// The number of values given in the dialog's list IDENT, at least room for
// the levels kept: the whole list is fetched, so that a list longer than
// what is kept is reported once, by the caller, and not also by the value
// buffer as a cut list.
std::size_t givenCount(std::string_view ident) {
  int n = 0;
  int length = 0;
  int status = 0;
  XSGNVL(ident, n, length, status);
  return std::max<std::size_t>(kPcDeffMaxLevels, status == 0 && n > 0 ? static_cast<std::size_t>(n) : 0);
}

// A list given without a value (all its values excluded again) would
// clear the setting: it is refused and the stored list kept.
bool someGiven(int n, std::string_view what, std::string_view kept) {
  if (n >= 1) return true;
  MSGPUT("No " + std::string(what) + " is given.");
  MSGPUT("The " + std::string(kept) + " are not changed.");
  MSGUSE(kMessageRefusal);
  return false;
}

bool getLevels() {
  std::vector<int> levels(givenCount("Prob"), 0);
  int n = 0;
  int status = 0;
  XSGIVC("Prob", levels, static_cast<int>(levels.size()), n, status);
  if (!someGiven(n, "probability level", "probability levels")) return false;
  // A level no long-term response could be computed at is refused here,
  // not at each computation.
  for (int i = 0; i < std::min(n, kPcDeffMaxLevels); ++i) {
    if (ltLevelComputable(levels[static_cast<std::size_t>(i)])) continue;
    MSGPUT(ltLevelRefusal(levels[static_cast<std::size_t>(i)]));
    MSGPUT("The probability levels are not changed.");
    MSGUSE(kMessageRefusal);
    return false;
  }
  // More than five given: the first five are kept and the dialog accepted.
  if (status != 0 || n > kPcDeffMaxLevels) {
    tooManyLevels("The user may only define 5 probability levels which",
                  "will be used in calculation of long term probabilities");
  }
  RACHIA("L_T_PROBABILITY", kPcDeffMaxLevels, std::span<const int>(levels).first(kPcDeffMaxLevels), 1, status);
  return status == 0;
}

bool getPeriods() {
  std::vector<float> periods(givenCount("Period"), 0.0f);
  int n = 0;
  int status = 0;
  XSGRVC("Period", periods, static_cast<int>(periods.size()), n, status);
  if (!someGiven(n, "return period", "return periods")) return false;
  if (status != 0 || n > kPcDeffMaxLevels) {
    tooManyLevels("The user may only define 5 return periods which",
                  "will be used in the print of long term probabilities");
  }
  RACHRA("RETURN PERIOD", kPcDeffMaxLevels, std::span<const float>(periods).first(kPcDeffMaxLevels), 1, status);
  return status == 0;
}

bool putPresentation() {
  for (const Alternative& a : kPresentation)
    if (!putAlternative(a)) return false;
  return putReals(kContours);
}

bool getPresentation() {
  int position = 0;
  if (!getAlternative(kPresentation[0], position)) return false;
  const bool single = position == 1;
  if (!requestState("ClrAppState", single ? "MBody" : "SBody")) return false;
  if (!requestState("SetAppState", single ? "SBody" : "MBody")) return false;
  for (std::size_t i = 1; i < kPresentation.size(); ++i)
    if (!getAlternative(kPresentation[i], position)) return false;
  return getReals(kContours);
}

bool getSpeedReduction() {
  int on = 0;
  int status = 0;
  XSGLOG("SpRed", on, status);
  // Every reader of the setting takes 1 for "on".
  const std::array<int, 1> value = {status == 0 && on != 0 ? 1 : 0};
  RACHIA("SPEED_REDUCT", 1, value, 1, status);
  return status == 0;
}

bool putOrientation() {
  int status = 0;
  RAPREA("StrOri", "STRUCT ORIENT", status);
  return status == 0;
}

bool getOrientation() {
  float value = 0.0f;
  int status = 0;
  XSGREA("StrOri", value, status);
  if (status != 0) return false;
  RACHRC("STRUCT ORIENT", value);
  return true;
}

struct Request {
  std::string_view action;
  bool (*run)();
};

const std::array<Request, 14> kRequests = {{
    {"Def+Con+Upd", [] { return putReals(kConstants); }},
    {"Def+Frq+Upd", [] { return putDirectoryElement("Low", "LOWER FREQ") && putDirectoryElement("Upp", "UPPER FREQ"); }},
    {"Def+LTP+Upd", [] { return putLevels("Prob"); }},
    {"Def+Pre+Upd", putPresentation},
    {"Def+ReP+Upd", [] { return putPeriods("Period"); }},
    // The speed-reduction dialog keeps its own last value.
    {"Def+SpR+Upd", [] { return true; }},
    {"Def+SOr+Upd", putOrientation},
    {"Def+Con+Acc", [] { return getReals(kConstants); }},
    {"Def+Frq+Acc", getFrequencyRange},
    {"Def+LTP+Acc", getLevels},
    {"Def+Pre+Acc", getPresentation},
    {"Def+ReP+Acc", getPeriods},
    {"Def+SpR+Acc", getSpeedReduction},
    {"Def+SOr+Acc", getOrientation},
}};

}  // namespace

void PCDEFF(FText action, int& status) {
  status = 0;
  const std::string_view text(action.data(), action.size());
  for (const Request& request : kRequests) {
    if (!ftEqual(text, request.action)) continue;
    if (!request.run()) {
      status = kPcDeffRefused;
      return;
    }
    return;
  }
  MSGPUT("Callback to S/R PCDEFF is illegal. Action code:");
  MSGPUT(text);
  MSGUSE(kMessageIllegal);
  status = kPcDeffRefused;
}

}  // namespace liskavor
