// The scaling of WAMIT's non-dimensional values, angle conversion and the
// line-by-line reading of WAMIT files.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/import/wamit.h"
#include "app/import/wamutil.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "platform/ftext.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

WamCom gWamCom;

WamCom& state() { return gWamCom; }

WamCom::UnitFile& unitFile(int unit) {
  WamCom& c = wamcom();
  for (WamCom::UnitFile& f : c.files)
    if (f.unit == unit) return f;
  WamCom::UnitFile& f = c.files.emplace_back();
  f.unit = unit;
  return f;
}

std::string withCase(std::string_view ext, char (*convert)(char)) {
  std::string s(ext);
  std::transform(s.begin(), s.end(), s.begin(), convert);
  return s;
}

}  // namespace

WamCom& wamcom() { return state(); }
void wamcomReset() { state() = WamCom{}; }

void RWDIMI(float RHO, float CLEN, float AMPLITUDE, float GRAV, float VOLUME) {
  WamScaling& s = wamcom().scaling;
  s.initialised = true;
  s.rho = RHO;
  s.length = CLEN;
  s.amplitude = AMPLITUDE;
  s.gravity = GRAV;
  s.volume = VOLUME;
}

void RWDIMF(std::string_view CONVERSION, std::string_view QUANTITY, float OMEGA, std::span<float> FACTORS) {
  std::fill(FACTORS.begin(), FACTORS.end(), kWamNoFactor);
  const WamScaling& s = wamcom().scaling;
  if (!s.initialised) {
    MSGPUT("The BRESK-WAMIT scaling sub-system");
    MSGPUT("has not been properly initialised.");
    MSGPUT("Include the entry RWDIMI prior to ");
    MSGPUT("this entry point (RWDIMF)");
    MSGUSE(2);
    return;
  }
  if (!ftEqual(ftStripped(CONVERSION), "WAMIT-TO-DIM")) return;
  // Products in double, so that L^5 of a large structure keeps its digits
  // until the one rounding to the stored real.
  const double r = s.rho, L = s.length, A = s.amplitude, g = s.gravity, w = OMEGA;
  const std::string_view q = ftStripped(QUANTITY);
  double f[3] = {kWamNoFactor, kWamNoFactor, kWamNoFactor};
  if (ftEqual(q, "ADDED-MASS")) {
    f[0] = r * L * L * L, f[1] = f[0] * L, f[2] = f[1] * L;
  } else if (ftEqual(q, "ADDED-DAMP")) {
    f[0] = r * w * L * L * L, f[1] = f[0] * L, f[2] = f[1] * L;
  } else if (ftEqual(q, "RESTORING")) {
    f[0] = r * g * L * L, f[1] = f[0] * L, f[2] = f[1] * L;
  } else if (ftEqual(q, "FORCE")) {
    f[0] = r * g * A * L * L, f[1] = f[0] * L;
  } else if (ftEqual(q, "PRESSURE")) {
    f[0] = r * g * A;
  } else if (ftEqual(q, "MOTION")) {
    f[0] = A, f[1] = A / L;
  } else if (ftEqual(q, "VELOCITY")) {
    f[0] = g * A / (L * w);
  } else if (ftEqual(q, "DRIFT") || ftEqual(q, "FORCE2")) {
    f[0] = r * g * A * A * L, f[1] = f[0] * L;
  } else if (ftEqual(q, "MOTION2")) {
    f[0] = A * A / L, f[1] = f[0] / L;
  } else if (ftEqual(q, "PRESS2")) {
    f[0] = r * g * A * A / L;
  }
  for (std::size_t i = 0; i < FACTORS.size() && i < 3; ++i) FACTORS[i] = static_cast<float>(f[i]);
}

float WAMANG(std::string_view CODE, float ANGLE) {
  if (ftEqual(CODE, "R2D")) return ANGLE * 57.295776f;
  if (ftEqual(CODE, "D2R")) return ANGLE * 0.017453292f;
  return 0.0f;
}

// ---------------------------------------------------------------------------
// WAMIT files
// ---------------------------------------------------------------------------

bool wamOpen(int unit, std::string_view prefix, std::string_view name, std::string_view ext) {
  // WAMIT runs name their files in either case (.gdf, .GDF); a case-sensitive
  // file system finds only the one written.
  // After a refused file nothing more of the run is read.
  if (wamcom().refusedFile) return false;
  const std::string tries[3] = {std::string(ext), withCase(ext, ftLowerChar), withCase(ext, ftUpperChar)};
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && tries[k] == tries[0]) continue;
    if (k == 2 && tries[2] == tries[1]) continue;
    int ios = 0;
    uxOpenDataFile(unit, prefix, name, tries[k], "FORMATTED", ios);
    if (ios == kIoNotRegularFile) {
      FixedText<kUxFileNameLength> file;
      int ignored = 0;
      UXCAT3(prefix, name, tries[k], file.span(), ignored);
      MSGPUT("The WAMIT file is not a regular file and cannot be read:");
      MSGPUT(file.trimmed());
      MSGUSE(2);
      wamcom().refusedFile = true;
      return false;
    }
    if (ios == 0) {
      WamCom::UnitFile& f = unitFile(unit);
      f.file = rioInquire(unit).file;
      f.line = 0;
      f.text = false;
      f.fault = WamLineFault::kNone;
      return true;
    }
  }
  return false;
}

void wamClose(int unit) {
  int ios = 0;
  UXCLOS(unit, ios);
}

std::string wamFileName(int unit) { return unitFile(unit).file; }
int wamLineNumber(int unit) { return unitFile(unit).line; }

namespace {

// One blank-separated field of a WAMIT line as a number: Fortran's forms
// ("1.0D+00", "1.E5", "+2", ".5", "1.0Q3") made into the form from_chars
// takes. False when the field is in none of them (a repeat count, an
// exponent given by its sign alone, INF, NAN ...) or out of the range of a
// double: the full list-directed reader then decides the line.
bool fastNumber(std::string_view field, double& value) {
  std::array<char, 64> text{};
  if (field.size() >= text.size()) return false;
  std::size_t k = 0;
  if (field[0] == '+' || field[0] == '-') ++k;
  // Digits or a point must follow the sign: "+-1", INF and NAN are left to
  // the full reader.
  if (k >= field.size() || !(std::isdigit(static_cast<unsigned char>(field[k])) || field[k] == '.')) return false;
  // from_chars takes no plus sign: the number starts after it.
  const std::string_view number = field[0] == '+' ? field.substr(1) : field;
  bool fortranExponent = false;
  for (const char c : number) fortranExponent = fortranExponent || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
  const char* first = number.data();
  const char* end = number.data() + number.size();
  if (fortranExponent) {
    std::size_t n = 0;
    for (char c : number) {
      if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'e';
      text[n++] = c;
    }
    first = text.data();
    end = text.data() + n;
  }
  const auto [ptr, ec] = std::from_chars(first, end, value, std::chars_format::general);
  return ec == std::errc() && ptr == end;
}

// The first values.size() fields of a line of numbers separated by blanks;
// false when a field needs the full list-directed reader.
bool fastFields(std::string_view line, std::span<double> values) {
  // One pass over the characters with a table: find_first_of would search
  // the set once for every character of the line.
  static constexpr std::array<bool, 256> kListDirected = [] {
    std::array<bool, 256> t{};
    for (const unsigned char c : {',', '/', '*', '\'', '"'}) t[c] = true;
    return t;
  }();
  bool special = false;
  for (const char c : line) special |= kListDirected[static_cast<unsigned char>(c)];
  if (special) return false;
  std::size_t at = 0;
  const std::size_t size = line.size();
  for (double& v : values) {
    while (at < size && line[at] == ' ') ++at;
    if (at == size) return true;
    std::size_t end = at;
    while (end < size && line[end] != ' ') ++end;
    if (!fastNumber(line.substr(at, end - at), v)) return false;
    at = end;
  }
  return true;
}

// The most numbers a line of any WAMIT file holds, and one more to tell a
// line that holds more than its kind.
constexpr std::size_t kWamMostFields = 16;

// A field of a line, as a Fortran reader writes a real ("1.0D+45",
// "1.0+45", "2*1.0E45"), whose magnitude no single-precision real holds;
// empty when no field is such a number.
std::string outOfRangeField(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" ,", at);
    if (at == std::string_view::npos || line[at] == '/') break;
    std::size_t end = line.find_first_of(" ,/", at);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = line.substr(at, end - at);
    at = end;
    std::string_view number = field;
    if (const std::size_t star = number.find('*'); star != std::string_view::npos) number.remove_prefix(star + 1);
    std::string text;
    for (std::size_t k = 0; k < number.size(); ++k) {
      char c = number[k];
      if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'E';
      // An exponent given by its sign alone.
      if ((c == '+' || c == '-') && k > 0 && std::isdigit(static_cast<unsigned char>(number[k - 1])) != 0)
        text.push_back('E');
      text.push_back(c);
    }
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.back())) != 0)) continue;
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) continue;
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      return std::string(field.substr(0, std::min<std::size_t>(field.size(), 40)));
  }
  return {};
}

// What a field of a line holds until a number is read into it: a NaN of
// its own payload, which no number read gives (a field that reads "NaN"
// holds the quiet NaN without one), so that a field the line leaves out is
// told from one that holds NaN.
constexpr std::uint64_t kUnsetFieldBits = 0x7FF8'0000'0000'0A11ULL;
bool unsetField(double v) { return std::bit_cast<std::uint64_t>(v) == kUnsetFieldBits; }

// Reads the unit's next record into LINE: kWamLineOk, with BLANK telling
// whether it holds nothing but blanks; kWamLineEnd; or kWamLineBad with
// the unit's fault set.
int nextRecord(int unit, WamCom::UnitFile& f, std::string& line, bool& blank) {
  int ios = 0;
  rioReadLine(unit, line, kWamMaxLine, ios);
  if (ios == kIoEndOfFile) {
    if (f.text) return kWamLineEnd;
    f.fault = WamLineFault::kEmpty;
    return kWamLineBad;
  }
  ++f.line;
  if (ios != 0) {
    f.fault = WamLineFault::kUnreadable;
    return kWamLineBad;
  }
  // A copy cut short ends inside a line, perhaps inside a number: what the
  // line holds is not what the run wrote.
  if (rioLastRecordUnended(unit)) {
    f.fault = WamLineFault::kUnended;
    return kWamLineBad;
  }
  blank = line.find_first_not_of(" \t\r\f\v") == std::string::npos;
  f.text = f.text || !blank;
  return kWamLineOk;
}

}  // namespace

int wamSkipLine(int unit) {
  WamCom::UnitFile& f = unitFile(unit);
  f.fault = WamLineFault::kNone;
  std::string line;
  bool blank = false;
  return nextRecord(unit, f, line, blank);
}

int wamReadLine(int unit, std::span<double> values, int& count) {
  count = 0;
  WamCom::UnitFile& f = unitFile(unit);
  f.fault = WamLineFault::kNone;
  // One buffer for every line of the run rather than one allocation each.
  static std::string line;
  for (bool blank = true; blank;) {
    const int read = nextRecord(unit, f, line, blank);
    if (read != kWamLineOk) return read;
  }
  // Tabs are field separators in files edited by hand.
  if (line.find('\t') != std::string::npos) std::replace(line.begin(), line.end(), '\t', ' ');
  // A line that cannot be read for a number beyond single precision says
  // so, naming the number (Infinity and NaN are no numbers to name).
  auto bad = [&](WamLineFault fault) {
    f.fault = fault;
    if (fault == WamLineFault::kUnreadable || fault == WamLineFault::kOutOfRange) {
      f.value = outOfRangeField(line);
      f.fault = f.value.empty() ? WamLineFault::kUnreadable : WamLineFault::kOutOfRange;
    }
    return kWamLineBad;
  };
  // The fields of the line's kind and one more: a number there is one more
  // than the kind holds.
  const std::size_t n = values.size();
  const std::size_t want = std::min(n + 1, kWamMostFields);
  std::array<double, kWamMostFields> buffer;
  const std::span<double> fields(buffer.data(), want);
  const double unset = std::bit_cast<double>(kUnsetFieldBits);
  std::fill(fields.begin(), fields.end(), unset);
  // A number beyond the kind that the full reader cannot take.
  bool hiddenSurplus = false;
  if (!fastFields(line, fields)) {
    std::fill(fields.begin(), fields.end(), unset);
    int ios = 0;
    rioReadListInternal(line, {RioIn(fields)}, ios);
    if (ios != 0 && ios != kIoEndOfFile && want > n) {
      // Text after the line's numbers (a comment) is no field of the kind,
      // unless it is a number that no real holds.
      std::fill(fields.begin(), fields.end(), unset);
      rioReadListInternal(line, {RioIn(fields.first(n))}, ios);
      hiddenSurplus = (ios == 0 || ios == kIoEndOfFile) && !outOfRangeField(line).empty();
    }
    if (ios != 0 && ios != kIoEndOfFile) return bad(WamLineFault::kUnreadable);
  }
  // A short line leaves the remaining values unset; an empty field ("2*"
  // or ",,") in the middle of those read makes the line unreadable, and so
  // does a NaN: it is no number, and no value of a run.
  for (std::size_t i = 0; i < n; ++i) {
    if (unsetField(fields[i])) {
      for (std::size_t j = i + 1; j < want; ++j)
        if (!unsetField(fields[j])) return bad(WamLineFault::kUnreadable);
      break;
    }
    if (std::isnan(fields[i])) return bad(WamLineFault::kUnreadable);
    // The values are kept in single precision: one that no float holds
    // would be stored as Infinity.
    if (!(std::fabs(fields[i]) <= static_cast<double>(std::numeric_limits<float>::max())))
      return bad(WamLineFault::kOutOfRange);
    values[i] = fields[i];
    ++count;
  }
  for (std::size_t i = static_cast<std::size_t>(count); i < n; ++i) values[i] = std::nan("");
  // A NaN after the line's numbers is one more field, as a number is.
  if (hiddenSurplus || (want > n && !unsetField(fields[n]))) {
    f.fields = static_cast<int>(n);
    return bad(WamLineFault::kSurplus);
  }
  return kWamLineOk;
}

void wamBadLine(int unit) {
  const WamCom::UnitFile& f = unitFile(unit);
  switch (f.fault) {
    case WamLineFault::kUnended:
      MSGPUT("The WAMIT file ends inside its last line, line");
      MSGAPI(1, f.line);
      MSGAPT(0, ":");
      break;
    case WamLineFault::kEmpty:
      MSGPUT("The WAMIT file is empty:");
      break;
    case WamLineFault::kSurplus:
      MSGPUT("Line");
      MSGAPI(1, f.line);
      MSGAPT(1, "of WAMIT file holds more than");
      MSGAPI(1, f.fields);
      MSGAPT(1, "numbers:");
      break;
    case WamLineFault::kOutOfRange:
      // The records hold single-precision reals (at most FLT_MAX).
      MSGPUT(f.value + " is out of range: the largest accepted magnitude is 3.4E+38.");
      MSGPUT("Line");
      MSGAPI(1, f.line);
      MSGAPT(1, "of WAMIT file cannot be converted:");
      break;
    default:
      MSGPUT("Line");
      MSGAPI(1, f.line);
      MSGAPT(1, "of WAMIT file cannot be read as numbers:");
      break;
  }
  MSGPUT(f.file);
  MSGUSE(2);
}

void wamRewind(int unit) {
  int ios = 0;
  rioRewind(unit, ios);
  WamCom::UnitFile& f = unitFile(unit);
  f.line = 0;
  f.text = false;
  f.fault = WamLineFault::kNone;
}

}  // namespace liskavor

namespace liskavor {

float wamDirectionTolerance(float degrees) { return WAMANG("D2R", degrees); }

bool wamLimitPeriod(double period) { return period <= static_cast<double>(std::numeric_limits<float>::epsilon()); }

float wamFrequency(double period) { return static_cast<float>(2.0 * 3.1415927 / period); }

void WamLimitCount::report(int unit) const {
  wamcom().skippedLimits = lines;
  if (lines == 0) return;
  MSGAPI(0, lines);
  MSGAPT(1, lines == 1 ? "line" : "lines");
  MSGAPT(1, "with period 0 or -1 (infinite or zero frequency) skipped in");
  MSGPUT(wamFileName(unit));
  MSGUSE(0);
}

void wamLimitMessage(std::string_view what, int limit, int unit) {
  MSGPUT("The WAMIT file holds more");
  MSGAPT(1, what);
  MSGAPT(1, "than the limit of");
  MSGAPI(1, limit);
  MSGAPT(0, ". It cannot be converted:");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

int wamReserve(std::string_view name, int nref, int first, int second, int third) {
  const std::array<int, 3> extents{std::max(first, 1), std::max(second, 1), std::max(third, 1)};
  int ierr = 0;
  PTAB73(name, std::span<const int>(extents).first(static_cast<std::size_t>(std::clamp(nref, 1, 3))), nref, ierr);
  return ierr;
}

std::string wamNumberText(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

bool wamPeriodKnown(int unit, double period) {
  if (!(period < 0.0) || period == -1.0) return true;
  MSGPUT("Line " + std::to_string(wamLineNumber(unit)) + " of WAMIT file holds period " + wamNumberText(period) +
         "; below 0 WAMIT writes");
  MSGPUT("only -1 (zero frequency):");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
  return false;
}

void wamModeMessage(int unit, int mode, bool drift) {
  const std::string line = "Line " + std::to_string(wamLineNumber(unit)) + " of WAMIT file holds mode " +
                           std::to_string(mode) + "; a mode must be 1 or more";
  if (drift) {
    MSGPUT(line);
    MSGPUT("(below 0 in the body's moving frame):");
  } else {
    MSGPUT(line + ":");
  }
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

void wamRepeatMessage(int unit, int earlier, int later, std::string_view what) {
  MSGPUT("Lines " + std::to_string(earlier) + " and " + std::to_string(later) +
         " of WAMIT file hold other values for");
  MSGPUT(std::string(what) + ":");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

void wamUnmatchedMessage(int unit, bool heading) {
  MSGPUT(std::string(heading ? "The period and heading of line " : "The period of line ") +
         std::to_string(wamLineNumber(unit)) + " of WAMIT file");
  MSGPUT(std::string(heading ? "are" : "is") + " not among those of the run:");
  MSGPUT(wamFileName(unit));
  MSGUSE(2);
}

int wamFirstLineWhere(int unit, int width, const std::function<bool(std::span<const double>, int)>& same) {
  wamRewind(unit);
  std::vector<double> v(static_cast<std::size_t>(std::max(width, 1)));
  for (;;) {
    int count = 0;
    const int read = wamReadLine(unit, v, count);
    if (read == kWamLineEnd) return 0;
    if (read == kWamLineOk && same(v, count)) return wamLineNumber(unit);
    // A line that cannot be read ends the file for this search too.
    if (read != kWamLineOk) return 0;
  }
}

int wamNextLine(int unit, std::span<double> values, int need, std::initializer_list<int> integers,
                WamLimitCount& skipped) {
  for (;;) {
    int count = 0;
    const int read = wamReadLine(unit, values, count);
    if (read == kWamLineEnd) return read;
    bool ok = read == kWamLineOk && count >= need;
    for (const int k : integers) ok = ok && wamIsInteger(values[static_cast<std::size_t>(k)]);
    if (!ok) {
      wamBadLine(unit);
      return kWamLineBad;
    }
    if (!wamPeriodKnown(unit, values[0])) return kWamLineBad;
    if (!wamLimitPeriod(values[0])) return kWamLineOk;
    ++skipped.lines;
  }
}

WamCoverage::WamCoverage(int npair, std::span<const WamPair> pairs, float dirtol, float frqtol, bool byFrequency)
    : pairs_(pairs.first(static_cast<std::size_t>(std::clamp(npair, 0, static_cast<int>(pairs.size()))))),
      byFrequency_(byFrequency),
      slotOf_(pairs_.size() + 1, -1) {
  // Every pair; or the first pair of each frequency, where WAMMCH places a
  // line matched by frequency alone.
  const int n = static_cast<int>(pairs_.size());
  for (int k = 1; k <= n; ++k) {
    if (byFrequency && wamMatch(2, 0.0f, pairs_[static_cast<std::size_t>(k - 1)].frequency, n, pairs_, dirtol,
                                frqtol) != k)
      continue;
    slotOf_[static_cast<std::size_t>(k)] = static_cast<int>(wanted_.size());
    wanted_.push_back(k);
  }
}

void WamCoverage::add(int item, int pair) {
  std::vector<bool>& held = held_[item];
  if (held.empty()) held.resize(wanted_.size(), false);
  if (pair < 1 || static_cast<std::size_t>(pair) >= slotOf_.size()) return;
  const int slot = slotOf_[static_cast<std::size_t>(pair)];
  if (slot >= 0) held[static_cast<std::size_t>(slot)] = true;
}

bool WamCoverage::whole(int unit, std::string (*itemText)(int item)) const {
  for (const auto& [item, held] : held_) {
    for (std::size_t s = 0; s < wanted_.size(); ++s) {
      if (held[s]) continue;
      const WamPair& p = pairs_[static_cast<std::size_t>(wanted_[s] - 1)];
      // The period as the file writes it: the inverse of wamFrequency.
      std::string where = "period " + wamNumberText(2.0 * 3.1415927 / static_cast<double>(p.frequency));
      if (!byFrequency_) where += ", heading " + wamNumberText(static_cast<double>(WAMANG("R2D", p.direction)));
      MSGPUT("The WAMIT file lacks " + where + " for " + itemText(item) + ":");
      MSGPUT(wamFileName(unit));
      MSGUSE(2);
      return false;
    }
  }
  return true;
}

void wamFailure(std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) MSGPUT(line);
  MSGPUT("The operation has been aborted.");
  MSGUSE(2);
}

void wamTransferFailed(std::string_view what) {
  const std::string_view lines[] = {"Error detected when transferring", what};
  wamFailure(lines);
}

int wamPut(std::string_view name, std::span<const float> record) {
  int ndim = static_cast<int>(record.size());
  int ierr = 0;
  PRES73(name, static_cast<int>(record.size()), record, ndim, ierr);
  return ierr;
}

}  // namespace liskavor
