// Devices, device options and device windows.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/rtsup.h"
#include "foundation/utxlib.h"
#include "graphics/vorp.h"

namespace liskavor {

namespace {

// Starting colours for a slot; NITDEV copies them on opening, so a later change to one slot's map
// leaves the other slots alone.
constexpr std::array<int, 8> kColourMap = {100, 0, 60, 30, 20, 50, 10, 40};

// Capability limit from a 4-bit field of word 3: the field plus 2, but 127
// for 2 and 17.
int capabilityLimit(int field) {
  // The two ends of the 4-bit range, 0 and 15, both give 127, while 1 to 14 give 3 to 16. The fill
  // code compares its fill index with the result.
  const int v = field + 2;
  return (v == 2 || v == 17) ? 127 : v;
}

// The device slot (1-4) whose driver serves TYPE, 0 when none is open.
int slotOfType(int type) {
  const VorpDeviceState& d = vorpdev();
  for (int i = 0; i < kVorpDeviceSlots; ++i) {
    // A slot holds a driver number counted from 1, or 0 when free, so ds must be tested before
    // driverType is read at ds - 1.
    const int ds = d.deviceSlot[static_cast<std::size_t>(i)];
    if (ds > 0 && d.driverType[static_cast<std::size_t>(ds - 1)] == type) return i + 1;
  }
  return 0;
}

int checkedArgument(int position, int value, int low, int high) {
  // The position goes in first, so that an error raised inside RNGCHK finds it in err[2]. Callers
  // test the stop flag afterwards.
  vorpcom().err[2] = position;
  return RNGCHK(value, low, high);
}

// Moves an existing regular file NAME to NAME.bak; devices, pipes and other
// special files stay where they are. False when the file cannot be moved
// (its .bak is a folder, say): the new file would write over it. The
// reason is then in utxcom().moveAsideFailure, errno the system's error.
bool keepBackup(const std::string& name) {
  utxcom().moveAsideFailure.clear();
  struct stat st{};
  // A name that stat cannot find returns true as well, since there is nothing to keep.
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  int ios = 0;
  UXRENM(name, name + ".bak", ios);
  if (ios != -1) return true;
  // Building the message may change errno, so its value is saved here and put back before the
  // return.
  const int error = errno;
  utxcom().moveAsideFailure = name + " cannot be moved to " + name + ".bak: " + std::strerror(error);
  errno = error;
  return false;
}

}  // namespace

// Replaces all ten options at once: places beyond n or beyond the given values become 0. With n =
// 3 and two values, options 1 and 2 are set and 3 to 10 are cleared. DEVOPT, in contrast, leaves
// the options it is not given as they are.
void NITOPT(std::span<const int> values, int n) {
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(14, -1)) return;
  n = checkedArgument(2, n, 0, 10);
  if (vorpStopped()) return;
  for (int i = 0; i < 10; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    d.intOpt[k] = (i < n && k < values.size()) ? values[k] : 0;
  }
}

void DEVOPT(std::span<const int> integers, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> names, int nn) {
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(19, -1)) return;
  // The three counts are checked before anything is stored, so a call stopped by a bad count
  // changes no option.
  checkedArgument(2, ni, -20, 20);
  if (vorpStopped()) return;
  checkedArgument(4, nr, -20, 20);
  if (vorpStopped()) return;
  checkedArgument(6, nn, -10, 10);
  if (vorpStopped()) return;
  // A positive count sets options 1..count, a negative -k option k alone.
  auto apply = [](int count, std::size_t given, auto&& set) {
    // With ni = 3 and {4, 5, 6}, intOpt[0] to intOpt[2] are set; with ni = -3 and {7}, intOpt[2]
    // alone becomes 7. A count larger than the span ends with the span, and a count of 0 does
    // nothing.
    if (count > 0) {
      for (int i = 0; i < count && static_cast<std::size_t>(i) < given; ++i) set(i, static_cast<std::size_t>(i));
    } else if (count < 0 && given > 0) {
      set(-count - 1, 0);
    }
  };
  apply(ni, integers.size(), [&](int opt, std::size_t from) { d.intOpt[static_cast<std::size_t>(opt)] = integers[from]; });
  apply(nr, reals.size(), [&](int opt, std::size_t from) { d.realOpt[static_cast<std::size_t>(opt)] = reals[from]; });
  apply(nn, names.size(), [&](int opt, std::size_t from) {
    const std::string_view name = ftTrimmed(names[from]).substr(0, kVorpNameLength);
    d.nameOpt[static_cast<std::size_t>(opt)] = name;
    // The length is kept apart from the text, and readers cut the name to it. Setting the length
    // to 0 is therefore enough to withdraw a name, as NITDEV does after an open.
    d.nameLen[static_cast<std::size_t>(opt)] = static_cast<int>(name.size());
  });
}

void OPTCPY(std::span<int> integers, int ni, std::span<float> reals, int nr, std::span<int> nameLengths,
            std::span<std::string> names, int nn) {
  const VorpDeviceState& d = vorpdev();
  // Each copy is limited by the request, the stored options and the caller's span, whichever is
  // smallest; a negative request copies nothing.
  const std::size_t kn = std::min({static_cast<std::size_t>(std::clamp(ni, 0, kVorpIntOptions)), integers.size()});
  std::copy_n(d.intOpt.begin(), kn, integers.begin());
  const std::size_t kr = std::min({static_cast<std::size_t>(std::clamp(nr, 0, kVorpRealOptions)), reals.size()});
  std::copy_n(d.realOpt.begin(), kr, reals.begin());
  const std::size_t kt =
      std::min({static_cast<std::size_t>(std::clamp(nn, 0, kVorpNameOptions)), names.size(), nameLengths.size()});
  for (std::size_t i = 0; i < kt; ++i) {
    nameLengths[i] = d.nameLen[i];
    names[i] = std::string(d.nameOpt[i].view().substr(0, static_cast<std::size_t>(d.nameLen[i])));
  }
}

// Prepares the output for a device type. Types 8 and 3 get 99 and only leave the name in
// nameOpt[0], where DRVCMD picks it up during the open; other types return what SYSOPEN gives. A
// refused name returns -1.
int NITTTY(int type, std::string_view name) {
  VorpDeviceState& d = vorpdev();
  ENTCHK(0, -1);
  const std::string_view trimmed = ftTrimmed(name);
  if (type == 8 || type == 3) {
    // The command-file driver opens the name itself; a name that does not
    // fit its option is refused rather than cut.
    if (trimmed.size() > static_cast<std::size_t>(kVorpNameLength)) {
      ERRLIN("File name longer than 40 characters:", static_cast<int>(trimmed.size()), 0);
      return -1;
    }
    d.nameOpt[0] = trimmed;
    d.nameLen[0] = static_cast<int>(trimmed.size());
    return 99;
  }
  if (trimmed.empty() || trimmed.front() == ' ') return -1;
  const std::string path(trimmed);
  // An existing file is moved away before SYSOPEN runs; if that fails nothing is opened, and the
  // reason stays in moveAsideFailure.
  if (!keepBackup(path)) return -1;
  std::vector<std::int32_t> chars(path.begin(), path.end());
  return SYSOPEN(chars, static_cast<int>(chars.size()));
}

void DEVCUR(int number) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (number == -1) {
    d.deviceNumber = -1;
    s.currentDevice = 0;
    d.driverSlot = 0;
    return;
  }
  // deviceNumber holds the type without its variant, so 108 does not match a current 8 here; it
  // takes the full lookup and ends on the same slot.
  if (number == d.deviceNumber) return;
  number = RNGCHK(number, 0, 9999);
  if (s.stopped) return;
  const int slot = slotOfType(number % 100);
  if (slot == 0) {
    ERRSIG(133, number);
    return;
  }
  // The old device gets its update while currentDevice and driverSlot still point to it. After the
  // assignments below it could no longer be reached this way.
  if (s.picture > 0 && slot != s.currentDevice && s.currentDevice > 0) DRVCTL(0, kCtlUpdate);
  if (s.stopped) return;
  s.currentDevice = slot;
  d.driverSlot = d.deviceSlot[static_cast<std::size_t>(slot - 1)];
  d.deviceNumber = number % 100;
}

// Opens a device in steps that depend on each other: find the driver, take a free slot, make it
// current, send the open, ask for the status, and only then record the capabilities. A serious
// answer from the driver undoes the slot and goes back to the device that was current before.
void NITDEV(int number) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(1, 3)) return;
  const int remembered = d.deviceNumber;
  checkedArgument(1, number, 0, 9999);
  if (s.stopped) return;
  const int type = number % 100;
  // The last two digits are the type and the rest the variant: 108 is type 8, variant 1.
  const int variant = number / 100;
  int driverSlot = 0;
  for (int i = 0; i < d.driverCount && driverSlot == 0; ++i)
    if (d.driverType[static_cast<std::size_t>(i)] == type) driverSlot = i + 1;
  if (driverSlot == 0) {
    ERRSIG(133, number);
    return;
  }
  int free = 0;
  for (int i = 0; i < kVorpDeviceSlots; ++i) {
    // The scan goes on after a free slot is found, because a later slot may already hold the same
    // driver, and opening it twice is an error.
    const int ds = d.deviceSlot[static_cast<std::size_t>(i)];
    if (ds == driverSlot) {
      ERRSIG(133, number);
      return;
    }
    if (ds == 0 && free == 0) free = i + 1;
  }
  if (free == 0) {
    ERRSIG(133, number);
    return;
  }
  const std::size_t fs = static_cast<std::size_t>(free - 1);
  // The slot must be filled before DEVCUR, which looks the type up among the open slots.
  d.deviceSlot[fs] = driverSlot;
  DEVCUR(type);
  if (s.stopped) return;
  DRVDSP(kDrvOpen);
  // Variant and slot share one word: variant 1 in the second slot gives 1 + 4096 = 4097.
  d.ctl[1] = variant + (free - 1) * 4096;
  d.ctl[2] = 0;  // the buffer-list anchor: no buffer list exists
  d.ctl[3] = type * 256 + 2;
  d.ctl[4] = d.ctl[5] = d.ctl[6] = 0;
  // Option k arrives in ctl[6 + k], so integer option 3 is the ctl[9] that DRVCMD reads.
  for (int k = 0; k < 10; ++k) d.ctl[static_cast<std::size_t>(7 + k)] = d.intOpt[static_cast<std::size_t>(k)];
  DRVCTL(16, kCtlOpen);
  if (s.stopped) return;
  // The answers to the open are copied before ctl is used again for the status call.
  std::array<int, 3> words = {d.ctl[4], d.ctl[5], d.ctl[6]};
  // Cleared first, so a driver that ignores the status call counts as having no error.
  d.ctl[1] = 0;
  DRVCTL(1, kCtlStatus);
  if (s.stopped) return;
  if (const int answer = d.ctl[1]; answer != 0) {
    // The last digit tells how serious the answer is. 133 ends in 3, so the open is given up and
    // the slot freed; an answer ending in 0, 1 or 2 is reported, and the device stays open unless
    // the report stops the program.
    if (answer % 10 >= 3) {
      d.deviceSlot[fs] = 0;
      d.deviceNumber = -2;  // forces DEVCUR to look the remembered device up again
      DEVCUR(remembered >= 0 ? remembered : -1);
      if (s.stopped) return;
      s.err[2] = 1;
      ERRSIG(answer, number);
      return;
    }
    ERRSIG(answer, number);
    if (s.stopped) return;
  }
  // With word 3 equal to 1 none of the fill bits is set, so the fill code draws hatches for this
  // type line by line.
  if (type == 1) words[2] = 1;
  std::array<int, 5>& cap = d.capability[fs];
  cap = {words[0], words[1], words[2], capabilityLimit((words[2] >> 7) & 0xF), capabilityLimit((words[2] >> 11) & 0xF)};
  d.deviceWindow[fs] = 1;
  // A newly opened device has received no fill definitions, so the marks of the slot's previous
  // user must go; otherwise defineHatch and definePattern would skip sending them.
  d.hatchSent[fs].fill(false);
  d.patternSent[fs].fill(false);
  d.colourMap[fs] = kColourMap;
  if (s.retain != 0) PCATTR(8, 10, 1);
  if (s.stopped) return;
  // Options serve one successful open. The error returns above leave them in place.
  d.intOpt.fill(0);
  d.realOpt.fill(0);
  d.nameLen.fill(0);
}

void SELDEV(int number) {
  if (!ENTCHK(3, 3)) return;
  checkedArgument(1, number, 0, 9999);
  if (vorpStopped()) return;
  DEVCUR(number);
}

void DEVCLR(int mode) {
  const VorpState& s = vorpcom();
  PCATTR(8, 4, mode);
  // No picture buffer exists in this program, so there is none to clear.
  (void)s;
}

// Works on the named device and then returns to the remembered one. A stop on the way returns
// early and leaves the named device current.
void CLRDEV(int number, int mode) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(4, 3)) return;
  checkedArgument(1, number, 0, 9999);
  if (s.stopped) return;
  const int remembered = d.deviceNumber;
  DEVCUR(number);
  if (s.stopped) return;
  checkedArgument(2, mode, 0, 255);
  if (s.stopped) return;
  DEVCLR(mode);
  if (s.stopped) return;
  DEVCUR(remembered);
}

void RLSDEV(int number) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(2, 3)) return;
  const int remembered = d.deviceNumber;
  checkedArgument(1, number, 0, 9999);
  if (s.stopped) return;
  DEVCUR(number);
  if (s.stopped) return;
  DEVCLR(255);
  if (s.stopped) return;
  // The driver is told while the device is still current; the slot is freed afterwards.
  DRVDSP(kDrvRelease);
  const int type = number % 100;
  if (s.currentDevice > 0) d.deviceSlot[static_cast<std::size_t>(s.currentDevice - 1)] = 0;
  // The value -2 matches no device number, so DEVCUR cannot take its early return and looks the
  // remembered device up afresh.
  d.deviceNumber = -2;
  if (type == remembered || remembered < 0) {
    DEVCUR(-1);
  } else {
    DEVCUR(remembered);
  }
  if (type == d.background) d.background = -1;
}

// Answers -2 when no driver has the type, -1 when only a stub stands in for it, and 1 otherwise.
// No device needs to be open, because the driver is reached by setting driverSlot for one call.
void INQDRV(int type, int& answer) {
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(5, 3)) return;
  int slot = 0;
  for (int i = 0; i < d.driverCount && slot == 0; ++i)
    if (d.driverType[static_cast<std::size_t>(i)] == type) slot = i + 1;
  if (slot == 0) {
    answer = -2;
    return;
  }
  // A zero word is the question: DRVSTB replies by changing it to -1, and a word still 0
  // afterwards counts as a driver that is present.
  d.out[2] = 0;
  d.out[1] = 1;
  const int previous = d.driverSlot;
  d.driverSlot = slot;
  DRVDSP(kDrvOutput);
  d.driverSlot = previous;
  answer = d.out[2] != 0 ? -1 : 1;
}

// Sends the selection and then asks for the status, so that deviceWindow changes only when the
// driver reports no error.
void SELDWI(int window) {
  VorpState& s = vorpcom();
  VorpDeviceState& d = vorpdev();
  if (!ENTCHK(403, 2)) return;
  const std::int32_t word[] = {pcWord(2, 3, static_cast<std::uint32_t>(window))};
  d.out[1] = 1;
  d.out[2] = word[0];
  PCSEND();
  if (s.stopped) return;
  d.ctl[1] = 0;
  DRVCTL(1, kCtlStatus);
  if (s.stopped) return;
  if (d.ctl[1] != 0) {
    ERRSIG(d.ctl[1], window);
    return;
  }
  d.deviceWindow[static_cast<std::size_t>(s.currentDevice - 1)] = window;
}

}  // namespace liskavor
