// The graphics package's device lists.
#include "graphics/grdvce.h"

#include <algorithm>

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

}  // namespace

DevLstCom& devlstcom() { return gDevLst; }
void devlstReset() { gDevLst = DevLstCom{}; }

void DEVLST(std::string_view keyword, std::span<FixedText<kDevNameLength>> names, std::span<int> numbers, int& number,
            int& count, int& status) {
  DevLstCom& s = gDevLst;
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
