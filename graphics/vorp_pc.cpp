// Picture code, the driver table and the dispatch to drivers.
#include <algorithm>

#include "graphics/vorp.h"

namespace liskavor {

namespace {

enum class SlotKind { Buffer, Dummy, Stub, CommandFile, Installable };

struct SlotDef {
  int type;
  SlotKind kind;
  std::string_view code;  // stub code, or the code an absent driver answers with
};

// Driver slots 1-62 with their device types. A driver of another library
// (screen, printer, plot files) is installed at start; until it is, its slot
// answers as an unlinked stub under the code given here.
constexpr SlotDef kSlots[kVorpDriverSlots] = {
    {0, SlotKind::Buffer, ""},       {1, SlotKind::Dummy, ""},        {2, SlotKind::Stub, "SNAP"},
    {3, SlotKind::Stub, "META"},     {4, SlotKind::Installable, "H04"}, {5, SlotKind::Stub, "HP20"},
    {6, SlotKind::Installable, "PRN"}, {94, SlotKind::Stub, "VPPM"},  {8, SlotKind::CommandFile, ""},
    {9, SlotKind::Installable, "H09"}, {10, SlotKind::Stub, "TX63"},  {11, SlotKind::Stub, "HP21"},
    {12, SlotKind::Stub, "TX62"},    {13, SlotKind::Stub, "CALC"},    {14, SlotKind::Stub, "KING"},
    {15, SlotKind::Stub, "VERS"},    {16, SlotKind::Stub, "PRIN"},    {18, SlotKind::Installable, "H18"},
    {19, SlotKind::Stub, "CC81"},    {20, SlotKind::Stub, "TX14"},    {21, SlotKind::Stub, "TX14"},
    {22, SlotKind::Stub, "TX44"},    {95, SlotKind::Stub, "SVGD"},    {33, SlotKind::Stub, "APOL"},
    {40, SlotKind::Stub, "C600"},    {41, SlotKind::Stub, "ALTK"},    {51, SlotKind::Stub, "HP48"},
    {52, SlotKind::Stub, "RAMT"},    {53, SlotKind::Stub, "TX27"},    {54, SlotKind::Stub, "TX25"},
    {55, SlotKind::Stub, "TD22"},    {57, SlotKind::Stub, "REGI"},    {58, SlotKind::Stub, "TX42"},
    {59, SlotKind::Stub, "TX43"},    {61, SlotKind::Stub, "IRGW"},    {62, SlotKind::Stub, "TX05"},
    {63, SlotKind::Stub, "TDGO"},    {64, SlotKind::Stub, "REGI"},    {65, SlotKind::Stub, "WW32"},
    {66, SlotKind::Stub, "WW32"},    {67, SlotKind::Stub, "TX29"},    {68, SlotKind::Stub, "TPAZ"},
    {69, SlotKind::Stub, "WWGM"},    {80, SlotKind::Installable, "H80"}, {81, SlotKind::Stub, "CPCI"},
    {82, SlotKind::Stub, "CNA2"},    {83, SlotKind::Installable, "H83"}, {84, SlotKind::Stub, "TA10"},
    {85, SlotKind::Stub, "VCOL"},    {86, SlotKind::Stub, "CC81"},    {87, SlotKind::Stub, "LASR"},
    {70, SlotKind::Stub, "TPAZ"},    {88, SlotKind::Stub, "CCOL"},    {71, SlotKind::Stub, "RUBY"},
    {89, SlotKind::Stub, "TX45"},    {35, SlotKind::Installable, "CGM"}, {72, SlotKind::Installable, "WIN"},
    {90, SlotKind::Installable, "PSC"}, {74, SlotKind::Stub, "REGI"}, {92, SlotKind::Stub, "GTEC"},
    {91, SlotKind::Stub, "NDLA"},    {93, SlotKind::Installable, "HP2"},
};

struct DriverRegistry {
  std::array<VorpDriver, kVorpDriverSlots> routine;
  std::array<VorpDriverKeeper, kVorpDriverSlots> keeper;
};
DriverRegistry gDrivers;

SegStore gSegStore;

void sendBlock(std::span<const std::int32_t> words) {
  VorpDeviceState& d = vorpdev();
  const std::size_t n = std::min(words.size(), static_cast<std::size_t>(kVorpBlockWords - 2));
  d.out[1] = static_cast<std::int32_t>(n);
  std::copy_n(words.begin(), n, d.out.begin() + 2);
  PCSEND();
}

// The index of TYPE's slot in the driver table, -1 when none has it.
int slotOfType(int type) {
  for (int i = 0; i < kVorpDriverSlots; ++i)
    if (kSlots[i].type == type) return i;
  return -1;
}

// The device slot (0-based) that driver slot DRIVER (1-based) is open in,
// -1 when it is not open.
int deviceSlotOf(const VorpDeviceState& d, int driver) {
  for (int i = 0; i < kVorpDeviceSlots; ++i)
    if (driver > 0 && d.deviceSlot[static_cast<std::size_t>(i)] == driver) return i;
  return -1;
}

// True when no device is current; reports it the first time.
bool noDevice() {
  VorpState& s = vorpcom();
  if (s.currentDevice > 0) return false;
  if (s.currentDevice == 0) ERRSIG(43, 0);
  s.currentDevice = -1;
  return true;
}

}  // namespace

SegStore& segstore() { return gSegStore; }

bool vorpInstallDriver(int type, VorpDriver routine) {
  const int i = slotOfType(type);
  if (i < 0) return false;
  gDrivers.routine[static_cast<std::size_t>(i)] = std::move(routine);
  return true;
}

bool vorpInstallDriverKeeper(int type, VorpDriverKeeper keeper) {
  const int i = slotOfType(type);
  if (i < 0) return false;
  gDrivers.keeper[static_cast<std::size_t>(i)] = std::move(keeper);
  return true;
}

VorpSaved vorpSaveDevice(int type) {
  VorpSaved saved;
  const int i = slotOfType(type);
  if (i < 0) return saved;
  const VorpDriverKeeper& keeper = gDrivers.keeper[static_cast<std::size_t>(i)];
  const VorpDeviceState& d = vorpdev();
  if (!keeper.save || deviceSlotOf(d, i + 1) < 0) return saved;
  saved.valid = true;
  saved.type = type;
  saved.state = vorpcom();
  saved.device = d;
  saved.driver = keeper.save();
  return saved;
}

namespace {

// The device slot that SAVED's device goes back into, -1 when it cannot:
// nothing valid is saved, the driver has no keeper, the slot holds another
// device now or the driver is open in another slot.
int restoreSlot(const VorpSaved& saved) {
  if (!saved.valid) return -1;
  const int i = slotOfType(saved.type);
  if (i < 0 || !gDrivers.keeper[static_cast<std::size_t>(i)].restore) return -1;
  const int driver = i + 1;
  const int k = deviceSlotOf(saved.device, driver);
  if (k < 0) return -1;
  const VorpDeviceState& now = vorpdev();
  const int there = now.deviceSlot[static_cast<std::size_t>(k)];
  if (there != 0 && there != driver) return -1;
  const int elsewhere = deviceSlotOf(now, driver);
  return elsewhere >= 0 && elsewhere != k ? -1 : k;
}

}  // namespace

bool vorpDeviceRestorable(const VorpSaved& saved) { return restoreSlot(saved) >= 0; }

bool vorpRestoreDevice(const VorpSaved& saved) {
  const int k = restoreSlot(saved);
  if (k < 0) return false;
  const int i = slotOfType(saved.type);
  const VorpDriverKeeper& keeper = gDrivers.keeper[static_cast<std::size_t>(i)];
  const int driver = i + 1;
  const std::size_t own = static_cast<std::size_t>(k);
  VorpDeviceState& now = vorpdev();
  VorpDeviceState d = saved.device;
  for (std::size_t j = 0; j < static_cast<std::size_t>(kVorpDeviceSlots); ++j) {
    if (j == own) continue;
    d.deviceSlot[j] = now.deviceSlot[j];
    d.capability[j] = now.capability[j];
    d.deviceWindow[j] = now.deviceWindow[j];
    d.colourMap[j] = now.colourMap[j];
    d.hatchSent[j] = now.hatchSent[j];
    d.patternSent[j] = now.patternSent[j];
  }
  VorpState s = saved.state;
  s.stopped = false;
  s.shuttingDown = false;
  // The device current as saved may have been released since: the saved
  // one is current instead.
  if (s.currentDevice > 0 && d.deviceSlot[static_cast<std::size_t>(s.currentDevice - 1)] == 0) {
    s.currentDevice = k + 1;
    d.driverSlot = driver;
    d.deviceNumber = saved.type;
  }
  now = d;
  vorpcom() = s;
  keeper.restore(saved.driver);
  return true;
}

void vorpDriversReset() { gDrivers = DriverRegistry{}; }

void PCWORD(int cls, int n) {
  const std::int32_t w[] = {static_cast<std::int32_t>((static_cast<std::uint32_t>(n) << 4) | static_cast<std::uint32_t>(cls))};
  sendBlock(w);
}

void PCATTR(int cls, int sub, int value) {
  const std::int32_t w[] = {pcWord(cls, sub, static_cast<std::uint32_t>(value))};
  sendBlock(w);
}

void PCOPND(int cls, int sub, std::span<const std::int32_t> operands, int m) {
  std::array<std::int32_t, kVorpBlockWords> w{};
  const std::size_t k = std::min(static_cast<std::size_t>(std::max(m, 0)), std::min(operands.size(), w.size() - 3));
  w[0] = pcWord(cls, sub, cls == 5 ? 0u : static_cast<std::uint32_t>(k));
  std::copy_n(operands.begin(), k, w.begin() + 1);
  sendBlock(std::span<const std::int32_t>(w.data(), k + 1));
}

void PCOPND(int cls, int sub, std::span<const float> operands, int m) {
  std::array<std::int32_t, kVorpBlockWords> w{};
  const std::size_t k = std::min(static_cast<std::size_t>(std::max(m, 0)), std::min(operands.size(), w.size()));
  for (std::size_t i = 0; i < k; ++i) w[i] = realWord(operands[i]);
  PCOPND(cls, sub, std::span<const std::int32_t>(w.data(), k), static_cast<int>(k));
}

void PCTEXT(int cls, int sub, std::span<const int> codes, int n) {
  std::array<std::int32_t, kVorpBlockWords> w{};
  // Two codes a word, at most what the block holds.
  const std::size_t count = std::min({static_cast<std::size_t>(std::max(n, 0)), codes.size(), (w.size() - 3) * 2});
  w[0] = pcWord(cls, sub, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = static_cast<std::uint32_t>(codes[i]) & 0xFF;
    std::uint32_t& word = reinterpret_cast<std::uint32_t&>(w[1 + i / 2]);
    word |= (i % 2 == 0) ? (c << 8) : c;
  }
  sendBlock(std::span<const std::int32_t>(w.data(), 1 + (count + 1) / 2));
}

void PCSEND() {
  VorpDeviceState& d = vorpdev();
  if (noDevice()) return;
  d.out[0] = 0;
  if (d.storeOnly != 0 || d.storeAndDraw != 0) {
    SEGDRV(kDrvOutput);
    if (d.out[0] == 0 && (d.storeAndDraw != 0 || d.drawFlag != 0)) DRVDSP(kDrvOutput);
  } else {
    DRVDSP(kDrvOutput);
  }
  // No picture buffer is ever attached, so an end of medium cannot be
  // mended by extending one: every status but 0 is a driver failure.
  if (d.out[0] != 0) ERRSIG(233, d.out[0]);
}

void DRVCTL(int argument, int sub) {
  VorpDeviceState& d = vorpdev();
  d.ctl[0] = argument * 256 + sub;
  if (noDevice()) return;
  if (sub >= kCtlPictureState && sub <= kCtlEndPicture && d.segmentBypass == 0) SEGDRV(kDrvControl);
  DRVDSP(kDrvControl);
}

void DRVDSP(int operation) {
  const int slot = vorpdev().driverSlot;
  if (slot < 1 || slot > kVorpDriverSlots) {
    DRVBUF(operation);
    return;
  }
  const SlotDef& def = kSlots[slot - 1];
  switch (def.kind) {
    case SlotKind::Buffer:
      DRVBUF(operation);
      return;
    case SlotKind::Dummy:
      return;
    case SlotKind::CommandFile:
    case SlotKind::Stub:
    case SlotKind::Installable:
      break;
  }
  // An installed routine takes precedence, so tests can stand a recording
  // driver in any slot.
  if (const VorpDriver& routine = gDrivers.routine[static_cast<std::size_t>(slot - 1)]) {
    const VorpDriver keep = routine;  // the routine may reinstall drivers
    keep(operation);
    return;
  }
  if (def.kind == SlotKind::CommandFile) {
    DRVCMD(operation);
    return;
  }
  DRVSTB(operation, def.code);
}

void DRVTAB() {
  VorpDeviceState& d = vorpdev();
  d.deviceNumber = -1;
  d.driverSlot = 0;
  d.deviceSlot.fill(0);
  d.driverCount = kVorpDriverSlots;
  for (int i = 0; i < kVorpDriverSlots; ++i) d.driverType[static_cast<std::size_t>(i)] = kSlots[i].type;
}

void SEGDRV(int operation) {
  VorpDeviceState& d = vorpdev();
  SegStore& g = gSegStore;
  if (operation != kDrvControl) return;
  switch (d.ctl[0] & 0x7F) {
    case kCtlPictureState:
      g.base = d.ctl[5];
      g.start = d.ctl[6];
      g.lastUsable = d.ctl[2] + d.ctl[6] - 1;
      g.nextFree = d.ctl[3] + d.ctl[6] - 1;
      g.mode = d.ctl[4] & 7;
      g.pending = 0;
      break;
    case kCtlSegment:
      g.segMemory = d.ctl[3];
      g.segOffset = d.ctl[4];
      break;
    case kCtlEndPicture:
      d.ctl[1] = g.lastLength;
      break;
    default:
      break;
  }
}

}  // namespace liskavor
