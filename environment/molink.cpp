#include "environment/molink.h"

#include <string>

#include "database/rasett.h"
#include "foundation/messag.h"
#include "platform/recio.h"

namespace liskavor {

namespace {
MoLinkState gMolink;
}  // namespace

MoLinkState& molink() { return gMolink; }

void molinkReset() { molink() = MoLinkState{}; }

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

std::string moIntegerField(long long value, int width) { return rioEditInt(value, width); }

std::string moFixedField(double value, int width, int decimals) { return rioEditFixed(value, width, decimals); }

float moGravity() {
  // Without an open model file there is no dictionary to ask: the
  // setting's standard value holds, and nothing is reported.
  float g = kMoStandardGravity;
  if (raDictionaryOpen()) RAGERC("GRAVITY", g);
  return g;
}

}  // namespace liskavor
