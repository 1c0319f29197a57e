#include "app/statistics/ltsupport.h"

#include <algorithm>
#include <array>

#include "app/rstrc.h"
#include "app/rswork.h"
#include "app/statistics/strsea.h"
#include "database/rasett.h"
#include "database/rkdir.h"
#include "environment/motab.h"
#include "foundation/messag.h"
#include "platform/ftext.h"
#include "ui/zbvalue.h"

namespace liskavor {

StEnvSettings stEnvSettings() {
  StEnvSettings s;
  int directory = 0;
  RSGETD(directory);
  std::array<float, kRsMaxDirectories> lengths{};
  int count = 0, st = 0;
  RAGERA("CHAR LENGTH", kRsMaxDirectories, 1, count, lengths, st);
  if (directory >= 1 && directory <= std::min(count, kRsMaxDirectories))
    s.charl = lengths[static_cast<std::size_t>(directory - 1)];
  RAGERC("GRAVITY", s.grav);
  RAGERC("TOLERANCE TZ", s.toltz);
  std::array<int, 1> speed{};
  RAGEIA("SPEED_REDUCT", 1, 1, count, speed, st);
  s.speedReduct = st == 0 && count >= 1 ? speed[0] : 0;
  return s;
}

int stNotDrift(std::string_view name, std::string_view driftMessage) {
  constexpr int kTextLength = 72;
  FixedText<16> type;
  std::array<char, 3 * kTextLength> lines;
  int cpx = 0, st = 0;
  float depth = 0.0f;
  RSTRCA("GET", name, type.span(), RkTexts{FText(lines), kTextLength}, cpx, depth, st);
  if (st != 0) return st;
  if (!stIsDrift(type.view())) return 0;
  MSGPUT(driftMessage);
  MSGUSE(0);
  return -1;
}

bool stChosenForCreateOrChange(std::string_view ident, std::string_view key, std::string_view what, bool create,
                               std::vector<std::string>& names) {
  names.clear();
  int n = 0, length = 0, xs = 0;
  XSGNVL(ident, n, length, xs);
  if (xs != kXsOk) n = 0;
  bool refused = false;
  for (int i = 1; i <= n; ++i) {
    FixedText<8> name;
    XSGTV1(ident, i, name.span(), xs);
    if (xs != kXsOk || name.trimmed().empty()) continue;
    const bool exists = MOKEYX(key, " ", name.view());
    if (create == exists) {
      // A variable passed over here would leave the command done for the
      // others while this one keeps its old results, or has none.
      MSGPUT(std::string(what) + (create ? " already exist for $$$$$$$$ " : " does not exist for $$$$$$$$ "));
      MSGPTS(name.view());
      MSGPUT(create ? "It can be modified by use of the CHANGE command" : "It can be created by use of the CREATE command");
      MSGUSE(2);
      refused = true;
      continue;
    }
    names.emplace_back(name.trimmed());
  }
  if (refused) {
    MSGPUT("No " + ftLowerCopy(what) + (create ? " is created" : " is changed") + ": the command is refused.");
    MSGUSE(2);
    names.clear();
  }
  return !refused;
}

}  // namespace liskavor
