// The graphics package's device lists.
#include "graphics/grdvce.h"

#include <algorithm>

#include "graphics/vorp.h"

namespace liskavor {

namespace {

DevLstCom gDevLst;

using DeviceList = std::vector<std::pair<std::string, int>>;

// Position (from 1) of device NUMBER in LIST, 0 when it is not offered.
int positionOf(const DeviceList& list, int number) {
  const auto at = std::find_if(list.begin(), list.end(), [number](const auto& d) { return d.second == number; });
  return at == list.end() ? 0 : static_cast<int>(at - list.begin()) + 1;
}

void firstName(std::span<FixedText<kDevNameLength>> names, std::string_view name) {
  if (!names.empty()) names[0] = name;
}

struct Compiled {
  std::string_view name;
  int number;
};
constexpr Compiled kDisplay[] = {{"WINDOWS", 72}, {"DUMMY", 1}};
constexpr Compiled kHardcopy[] = {{"ULVAR-NEUTRAL", 13}, {"POSTSCRIPT", 90}, {"HPGL-7550", 80},
                                  {"WINDOWS-PRINTER", 6}, {"HPGL-2", 93},       {"LN03-PLUS", 87},
                                  {"", 235},              {"CGM-BINARY", 335},  {"", 435}};

// The offered entries of COMPILED (named, with a present driver), in order;
// DEFAULT becomes the first compiled number, or the first offered one.
void offer(std::span<const Compiled> compiled, DeviceList& list, int& deflt) {
  list.clear();
  for (const Compiled& c : compiled) {
    if (c.name.empty()) continue;
    int answer = 0;
    INQDRV(c.number % 100, answer);
    if (answer == 1) list.emplace_back(std::string(c.name), c.number);
  }
  deflt = list.empty() ? compiled.front().number : list.front().second;
}

void build(DevLstCom& s) {
  s.built = true;
  if (!s.display.empty() || !s.hardcopy.empty()) return;
  offer(kDisplay, s.display, s.displayDefault);
  offer(kHardcopy, s.hardcopy, s.hardcopyDefault);
}

}  // namespace

DevLstCom& devlstcom() { return gDevLst; }
void devlstReset() { gDevLst = DevLstCom{}; }

void DEVLST(std::string_view keyword, std::span<FixedText<kDevNameLength>> names, std::span<int> numbers, int& number,
            int& count, int& status) {
  DevLstCom& s = gDevLst;
  if (!s.built) build(s);
  const std::string_view key = ftTrimmed(keyword);
  const bool display = key.starts_with("DISPLAY-");
  if (key == "DISPLAY-LIST" || key == "HARDCOPY-LIST") {
    const DeviceList& list = display ? s.display : s.hardcopy;
    // The caller's capacity, but never beyond the arrays it really gave.
    const std::size_t room = std::min({static_cast<std::size_t>(std::max(number, 0)), names.size(), numbers.size()});
    const std::size_t n = std::min(room, list.size());
    for (std::size_t i = 0; i < n; ++i) {
      names[i] = list[i].first;
      numbers[i] = list[i].second;
    }
    count = static_cast<int>(n);
    if (list.size() > room) {
      status = kDevListTooLong;
      return;
    }
    const int at = positionOf(list, display ? s.displayDefault : s.hardcopyDefault);
    status = at > 0 ? at : 1;
    return;
  }
  if (key == "DISPLAY-DEFAULT" || key == "HARDCOPY-DEFAULT") {
    const DeviceList& list = display ? s.display : s.hardcopy;
    int& current = display ? s.displayDefault : s.hardcopyDefault;
    if (number > 0) current = number;
    const int at = positionOf(list, current);
    if (at == 0) {
      firstName(names, "UNKNOWN");
      status = kDevDefaultUnknown;
      return;
    }
    firstName(names, list[static_cast<std::size_t>(at - 1)].first);
    number = current;
    status = 0;
    return;
  }
  if (key == "DEVICE-NAME") {
    if (const int at = positionOf(s.display, number); at > 0) {
      firstName(names, s.display[static_cast<std::size_t>(at - 1)].first);
      status = 1;
    } else if (const int hc = positionOf(s.hardcopy, number); hc > 0) {
      firstName(names, s.hardcopy[static_cast<std::size_t>(hc - 1)].first);
      status = 2;
    } else {
      firstName(names, "UNKNOWN");
      status = kDevNumberUnknown;
    }
    return;
  }
  status = kDevBadKeyword;
}

}  // namespace liskavor
