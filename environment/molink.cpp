#include "environment/molink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/rasett.h"
#include "foundation/messag.h"
#include "platform/recio.h"

namespace liskavor {

namespace {
MoLinkState gMolink;
}  // namespace

MoLinkState& molink() { return gMolink; }

void resetMolink() { molink() = MoLinkState{}; }

void moEmitLines(const MoLines& lines) {
  if (molink().capture) {
    molink().capture(lines);
    return;
  }
  if (lines.unit == kMoMessageModule) {
    for (const std::string& line : lines.lines) MSGPUT(line);
    MSGUSE(lines.severity);
    return;
  }
  // Records on the caller's unit; a unit that cannot take them loses only
  // these diagnostic lines, which the caller's status already reports.
  int status = 0;
  for (const std::string& line : lines.lines) {
    rioWriteLine(lines.unit, line, status);
    if (status != 0) break;
  }
}

namespace {

std::string rightAligned(const std::string& text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

}  // namespace

std::string moIntegerField(long long value, int width) {
  return rightAligned(std::to_string(value), width);
}

std::string moFixedField(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 20), value);
  return rightAligned(buf, width);
}

float moGravity() {
  // Without an open model file there is no dictionary to ask: the
  // setting's standard value holds, and nothing is reported.
  float g = kMoStandardGravity;
  if (raDictionaryOpen()) RAGERC("GRAVITY", g);
  return g;
}

}  // namespace liskavor
