// Where the numerical library's messages go.
//
// This file is the only place that decides it: the lines are put into the
// message module, their fields filled in order, and the message issued with
// its severity (and so copied to the message log).
#include "numerics/nmerrout.h"

#include "foundation/messag.h"
#include "platform/ftext.h"
#include "platform/recio.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace liskavor {

namespace {

NmErrOutState gNmErrOut;

constexpr int kStarField = 5;
constexpr int kHighestSeverity = 2;

struct Field {
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t width = 0;
  int decimals = 0;
  char format = 'I';
};

bool isFormatLetter(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// The next $-field at or after (line, column), scanning line by line.
bool findField(const std::vector<std::string>& lines, std::size_t& line, std::size_t& column,
               Field& field) {
  for (; line < lines.size(); ++line, column = 0) {
    const std::string& text = lines[line];
    for (std::size_t j = column; j < text.size(); ++j) {
      const bool dollar = text[j] == '$';
      const bool letterFirst = isFormatLetter(text[j]) && j + 1 < text.size() && text[j + 1] == '$';
      if (!dollar && !letterFirst) continue;
      field = Field{};
      field.line = line;
      field.column = j;
      std::size_t k = j;
      if (letterFirst) {
        field.format = text[k] == '.' ? 'F' : text[k];
        ++k;
      } else {
        while (k < text.size() && text[k] == '$') ++k;
        if (k < text.size() && isFormatLetter(text[k]) && k + 1 < text.size() && text[k + 1] == '$') {
          field.format = text[k] == '.' ? 'F' : text[k];
          ++k;
        }
      }
      if (field.format != 'I') {
        const std::size_t start = k;
        while (k < text.size() && text[k] == '$') ++k;
        field.decimals = static_cast<int>(k - start);
      }
      field.width = k - j;
      column = k;
      return true;
    }
  }
  return false;
}

// A number in its field as the message module writes it: I for integers,
// 1PE, F or G with the field's decimals for doubles.
std::string fieldText(const NmMessageField& value, const Field& f) {
  const int w = static_cast<int>(f.width);
  switch (value.kind) {
    case NmMessageField::Kind::Integer:
      if (f.format != 'I') break;
      return rioEditInt(value.integer, w);
    case NmMessageField::Kind::Text: {
      const std::string_view t = ftTrimmed(value.text);
      if (t.size() > f.width) break;
      return ftPadded(t, f.width);
    }
    case NmMessageField::Kind::Double:
      switch (f.format) {
        case 'E': return rioEditExp(value.value, w, f.decimals, 0, 1);
        case 'F': return rioEditFixed(value.value, w, f.decimals);
        case 'G': return rioEditGeneral(value.value, w, f.decimals);
        default: break;
      }
      break;
  }
  return std::string(f.width, '*');
}

std::string valueText(const NmMessageField& value) {
  switch (value.kind) {
    case NmMessageField::Kind::Integer: return std::to_string(value.integer);
    case NmMessageField::Kind::Text: return value.text;
    case NmMessageField::Kind::Double: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.14G", value.value);
      return buf;
    }
  }
  return {};
}

}  // namespace

NmErrOutState& nmerroutState() { return gNmErrOut; }

void nmerroutReset() { gNmErrOut = NmErrOutState{}; }

std::vector<std::string> nmComposeLines(const NmMessage& message) {
  std::vector<std::string> lines = message.lines;
  std::size_t line = 0;
  std::size_t column = 0;
  for (const NmMessageField& value : message.fields) {
    Field f;
    if (findField(lines, line, column, f)) {
      lines[f.line].replace(f.column, f.width, fieldText(value, f));
    } else {
      if (lines.empty()) lines.emplace_back();
      lines.back() = std::string(ftTrimmed(lines.back())) + " " + valueText(value);
    }
  }

  std::vector<std::string> out;
  if (message.systemError) {
    out.push_back(std::string(kStarField, '*') + " SYSTEM ERROR IN ROUTINE: " + message.routine +
                  " " + std::string(kStarField, '*'));
    for (const std::string& l : lines) out.push_back(std::string(kStarField + 1, ' ') + std::string(ftTrimmed(l)));
    out.emplace_back();
    return out;
  }
  const int s = std::clamp(message.isev, 0, kHighestSeverity);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string prefix(kStarField + 1, ' ');
    if (i == 0) std::fill(prefix.begin() + (kStarField - s), prefix.begin() + kStarField, '*');
    out.push_back(prefix + std::string(ftTrimmed(lines[i])));
  }
  return out;
}

void nmerrout(const NmMessage& message) {
  NmErrOutState& state = nmerroutState();
  if (state.capture) {
    state.capture(message);
    return;
  }
  // The library runs in its recoverable mode: even a system error is issued
  // as an error message naming the routine, and the caller refuses the
  // command in progress; nothing here ends the process.
  if (message.systemError) MSGPUT("SYSTEM ERROR IN ROUTINE: " + message.routine);
  for (const std::string& line : message.lines) MSGPUT(line);
  for (const NmMessageField& field : message.fields) {
    switch (field.kind) {
      case NmMessageField::Kind::Integer:
        MSGPTI(static_cast<int>(std::clamp<long long>(field.integer, INT_MIN, INT_MAX)));
        break;
      case NmMessageField::Kind::Text: MSGPTS(field.text); break;
      case NmMessageField::Kind::Double: MSGPTD(field.value); break;
    }
  }
  MSGUSE(message.systemError ? kNmSevError : message.isev);
}

}  // namespace liskavor
