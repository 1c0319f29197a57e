#include "environment/commands/prframe.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "database/rasett.h"
#include "foundation/lexlib.h"
#include "foundation/messag.h"
#include "foundation/rtsup.h"
#include "foundation/typlex.h"
#include "foundation/typlor.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr int kLayoutKind = 3;
constexpr int kBlock = 1;
constexpr int kHeadingsBeforeRows = 2;
// A table whose definition keeps failing is given up after this many
// deletions, so a print module that always answers "exists" cannot hang
// the command.
constexpr int kRedefineLimit = 10;

// A value too wide for a fixed-form field of WIDTH characters and
// DECIMALS written as the field holds it still: with fewer decimals, else
// in the exponent form. Empty when even that does not fit (the field keeps
// its asterisks).
std::string narrowed(float value, int width, int decimals) {
  std::vector<std::string> formats;
  for (int d = decimals - 1; d >= 0; --d) formats.push_back("(F" + std::to_string(width) + "." + std::to_string(d) + ")");
  // One digit, the point, at least one decimal and four for the exponent.
  const int mantissa = width - 6 - (value < 0.0f ? 1 : 0);
  if (mantissa >= 1) formats.push_back("(1P,E" + std::to_string(width) + "." + std::to_string(mantissa) + "E2)");
  for (const std::string& format : formats) {
    std::string text(static_cast<std::size_t>(width), ' ');
    int ios = 0;
    rioWriteInternal(FText(text.data(), text.size()), format, {value}, ios);
    if (ios == 0 && text.find('*') == std::string::npos) return text;
  }
  return {};
}

}  // namespace

bool PrTable::failed(std::string_view routine, int status) {
  if (status == kPtOk) return false;
  // A print file that cannot be opened is the user's matter: it is named
  // with the reason, and nothing of the print module's inside is shown.
  if (status == kPtOpenFailed) {
    if (const PtOpenFailure failure = ptOpenFailure(); !failure.file.empty()) {
      MSGPUT("The print file " + failure.file + " cannot be opened:");
      MSGPUT(failure.reason);
    } else {
      MSGPUT("The print file is no longer open: choose it again with SET PRINT.");
    }
    MSGUSE(2);
    return true;
  }
  MSGPUT("Print table $$$$$$$$$$ could not be defined:");
  MSGPTS(name_);
  MSGPUT("S/R " + std::string(routine) + ", Status = $$$$$");
  MSGPTI(status);
  MSGUSE(2);
  return true;
}

bool PrTable::define(std::span<const std::string_view> titles, std::span<const PrColumn> columns, bool nomenclature,
                     int headingOption) {
  return defineAll(titles, columns, nomenclature, headingOption);
}

bool PrTable::define(std::span<const std::string> titles, std::span<const PrColumn> columns, bool nomenclature,
                     int headingOption) {
  std::vector<std::string_view> views(titles.begin(), titles.end());
  return defineAll(views, columns, nomenclature, headingOption);
}

bool PrTable::defineAll(std::span<const std::string_view> titles, std::span<const PrColumn> columns,
                        bool nomenclature, int headingOption) {
  PTLAYO();
  int st = 0;
  bool exists = true;
  for (int attempt = 0; exists; ++attempt) {
    PTDEFT(name_, kLayoutKind, index_, exists, st);
    if (failed("PTDEFT", st)) return false;
    if (!exists) break;
    if (attempt == kRedefineLimit) return failed("PTDELT", kPtDefinitionOpen);
    PTDELT(name_, st);
  }
  for (std::string_view title : titles) {
    if (ftTrimmed(title).empty()) continue;
    PTTITL(index_, title, st);
    if (failed("PTTITL", st)) return false;
  }
  PTBEGC(index_, st);
  if (failed("PTBEGC", st)) return false;
  int number = 0;
  for (const PrColumn& c : columns) {
    ++number;
    const char type[2] = {c.type, '\0'};
    PTDCOL(index_, kBlock, number, c.heading, c.description, type, st);
    if (failed("PTDCOL", st)) return false;
    PTCFMT(index_, kBlock, number, c.width, c.decimals, st);
    if (failed("PTCFMT", st)) return false;
  }
  PTENDC(index_, st);
  if (failed("PTENDC", st)) return false;
  PTENDD(index_, st);
  if (failed("PTENDD", st)) return false;
  if (headingOption != 0) PTHOPT(headingOption, 0);
  PTSTRT(name_, index_, st);
  if (failed("PTSTRT", st)) return false;
  if (nomenclature) {
    PTNOMC(index_, st);
    if (failed("PTNOMC", st)) return false;
  }
  return true;
}

bool PrTable::text(std::string_view line) {
  int st = 0;
  PTTEXT(index_, line.empty() ? std::string_view(" ") : line, st);
  return !stopped();
}

bool PrTable::blank(int n) {
  for (int i = 0; i < n; ++i)
    if (!text(" ")) return false;
  return true;
}

bool PrTable::bodyLine() {
  if (prInt("MULTIPLE BODY") < 1) return true;
  return text("Current body: " + prPad(prText("BODY NAME"), 8)) && blank();
}

bool PrTable::spacing() {
  int mode = kHeadingsBeforeRows;
  int st = 0;
  PTHEAD(index_, mode, st);
  return !stopped();
}

bool PrTable::need(int n, int mode) {
  int st = 0;
  PTNEED(index_, n, mode, st);
  return !stopped();
}

void PrTable::put(int column, std::string_view text) {
  int st = 0;
  PTPTXT(index_, kBlock, column, text.empty() ? std::string_view(" ") : text, st);
}

// A value its cell cannot hold in the column's own form goes in a form the
// cell can hold that reads back as the value, rather than as asterisks.
void PrTable::put(int column, float value) {
  int st = 0;
  const PtValueField f = ptValueField(index_, column);
  if (f.kind == kPtReal && f.form == kPtFixed && std::isfinite(value) && ptFixedOverflows(value, f.width, f.decimals)) {
    if (const std::string text = narrowed(value, f.width, f.decimals); !text.empty()) {
      putFrom(column, text, 1);
      return;
    }
  }
  PTPVAL(index_, kBlock, column, value, st);
}

void PrTable::putInt(int column, int value) {
  int st = 0;
  PTPINT(index_, kBlock, column, value, st);
}

void PrTable::putFrom(int column, std::string_view text, int mode) {
  int st = 0;
  PTPCTX(index_, kBlock, column, text, mode, st);
}

bool PrTable::row() {
  int st = 0;
  PTPROW(index_, st);
  return !stopped();
}

void PrTable::remove() {
  int st = 0;
  PTDELT(name_, st);
}

void PrTable::clearPageHeadings() {
  const std::array<std::string_view, 1> none = {" "};
  MAIHDG(none, 0, false);
  SUBHDG(none, 0, false);
  TABHDG(none, 0);
}

bool PrTable::stopped() { return PTSTOP(); }

// ---- Settings and texts --------------------------------------------------------

int prInt(std::string_view key, int fallback) {
  int value = fallback;
  RAGEIC(key, value);
  return value;
}

float prReal(std::string_view key, float fallback) {
  float value = fallback;
  RAGERC(key, value);
  return value;
}

std::string prText(std::string_view key) {
  FixedText<kRaTextLength> value;
  RAGETC(key, value.span());
  return std::string(value.trimmed());
}

std::string prReal(float value, std::string_view format, int width) {
  std::array<char, 40> text{};
  text.fill(' ');
  int length = 0;
  LXRTXT(value, "Left", format, 0, FText(text), static_cast<int>(text.size()), length);
  const std::string s(ftTrimmed(std::string_view(text.data(), text.size())));
  if (width <= 0 || static_cast<int>(s.size()) >= width) return s;
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string prInt(int value) { return std::to_string(value); }

std::string prShortest(float value) {
  // The fewest digits that read back as VALUE, in a fixed form or with a
  // power of ten, whichever is shorter (the fixed one when both are as
  // long).
  std::array<char, 64> buffer{};
  const auto shortest = [&](std::chars_format form) {
    const std::to_chars_result r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, form);
    return std::string(buffer.data(), r.ptr);
  };
  const std::string fixed = shortest(std::chars_format::fixed);
  std::string power = shortest(std::chars_format::scientific);
  // 2.5e+05 is written 2.5E5.
  const std::size_t e = power.find('e');
  if (e != std::string::npos) power = power.substr(0, e) + "E" + std::to_string(std::atoi(power.c_str() + e + 1));
  return power.size() < fixed.size() ? power : fixed;
}

std::string prPad(std::string_view text, std::size_t length) {
  std::string s(text.substr(0, std::min(text.size(), length)));
  s.resize(length, ' ');
  return s;
}

void prPlace(std::string& line, int column, std::string_view text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (line.size() < at) line.resize(at, ' ');
  line = line.substr(0, at) + std::string(text);
}

}  // namespace liskavor
