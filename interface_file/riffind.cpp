// Lookup of data groups by name on the input and output side, and the
// restoration of packed texts read from a byte-swapped file.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "filestore/cio.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"
#include "interface_file/rif.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Groups are numbered from 1 while the arrays start at 0, so g must lie in 1 .. groupCount; a g of
// 0 would wrap to a huge index.
bool sameName(int g, std::string_view name) {
  return ftEqual(rifcom().names[static_cast<std::size_t>(g - 1)].view(), name);
}

std::int64_t fileOf(int g) { return rifcom().groups[static_cast<std::size_t>(g - 1)].IFTAB; }

// The first group 1 .. count of the name on file F (F < 0: none).
int findOn(std::string_view name, std::int64_t F) {
  if (F < 0) return 0;
  const RifCom& r = rifcom();
  for (int g = 1; g <= r.groupCount; ++g)
    if (fileOf(g) == F && sameName(g, name)) return g;
  return 0;
}

// Type slots count from 1, which leaves 0 free to mean that the name is not predefined.
int predefinedSlot(std::string_view name) {
  for (int k = 1; k <= kRifTypeSlots; ++k)
    if (ftEqual(rifType(k).name, name)) return k;
  return 0;
}

// Leaves IERR alone: both lookups have set it to 0 by then, so a hit reports success.
void found(int g, std::string_view name, int& IND, int& NREF, int& IREC) {
  const RifGroup& grp = rifcom().groups[static_cast<std::size_t>(g - 1)];
  IND = rifIndOf(g);
  NREF = static_cast<int>(grp.nref());
  IREC = static_cast<int>(grp.irec());
  if (rifcom().printSwitch >= 4)
    rifPrint("     Pointer table, IDGR: " + rifName8(name) + "  IND:" + rioEditInt(IND, 4) + "  NREF:" + rioEditInt(NREF, 2) +
             "  IREC:" + rioEditInt(IREC, 2));
}

// Predefined name, or unknown: the common tail of both lookups. Returns
// true when the name is predefined.
bool predefined(std::string_view name, int& NREF, int& IREC, int& IERR) {
  const int k = predefinedSlot(name);
  if (k == 0) return false;
  // The decimal digits of the code hold the kind: 41 gives NREF 1 and IREC 4, and a hundreds digit
  // is dropped.
  const int code = rifType(k).code;
  NREF = code % 10;
  IREC = code % 100 / 10;
  // IND stays 0 and the error is set although the kind is known. PTAB73 relies on this code to
  // create the group with the predefined NREF and IREC, not those in its ITYP.
  IERR = kRifNoGroup;
  if (rifcom().printSwitch >= 4)
    rifPrint("     Predefined data group, IDGR: " + rifName8(name) + "  NREF:" + rioEditInt(NREF, 2) + "  IREC:" + rioEditInt(IREC, 2));
  return true;
}

void unknown(std::string_view name, int& IERR) {
  // NREF and IREC stay 0 here; on this status PTAB73 takes both from its ITYP argument.
  IERR = kRifUnknownType;
  if (rifcom().printSwitch >= 4) rifPrint("     Unknown data group type, IDGR: " + rifName8(name));
}

}  // namespace

void FDGI73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR) {
  IND = NREF = IREC = IERR = 0;
  RifCom& r = rifcom();
  const std::int64_t in = rifInputFile();
  const std::int64_t out = rifOutputFile();
  int g = 0;
  // The remembered group is only a shortcut and is checked again, since closing resets the group
  // count and a new selection changes the file. It must lie on the input file: a group remembered
  // from the output side fails this test, so the input file is still searched first.
  if (r.lastInput > 0 && r.lastInput <= r.groupCount && in >= 0 && fileOf(r.lastInput) == in &&
      sameName(r.lastInput, IDGR))
    g = r.lastInput;
  if (g == 0) g = findOn(IDGR, in);
  if (g == 0) g = findOn(IDGR, out);
  if (g > 0) {
    r.lastInput = g;
    return found(g, IDGR, IND, NREF, IREC);
  }
  if (predefined(IDGR, NREF, IREC, IERR)) return;
  unknown(IDGR, IERR);
}

// Unlike FDGI73, only a group on the output file gives a nonzero IND, so callers never declare or
// complete a table that belongs to another file.
void FDGO73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR) {
  IND = NREF = IREC = IERR = 0;
  RifCom& r = rifcom();
  const std::int64_t out = rifOutputFile();
  int g = 0;
  if (r.lastOutput > 0 && r.lastOutput <= r.groupCount && out >= 0 && fileOf(r.lastOutput) == out &&
      sameName(r.lastOutput, IDGR))
    g = r.lastOutput;
  if (g == 0) g = findOn(IDGR, out);
  if (g > 0) {
    r.lastOutput = g;
    return found(g, IDGR, IND, NREF, IREC);
  }
  if (predefined(IDGR, NREF, IREC, IERR)) return;
  // A group of that name on another file still tells its kind.
  for (int k = 1; k <= r.groupCount; ++k) {
    if (!sameName(k, IDGR)) continue;
    const RifGroup& grp = r.groups[static_cast<std::size_t>(k - 1)];
    NREF = static_cast<int>(grp.nref());
    IREC = static_cast<int>(grp.irec());
    // IND remains 0: the caller learns the kind of the group but must still create it on the
    // output file.
    IERR = kRifNoGroup;
    return;
  }
  unknown(IDGR, IERR);
}

void TXTT73(std::string_view IDGR, int ISLOT, std::span<float> REC, int NW) {
  RifCom& r = rifcom();
  if (ISLOT < 1 || ISLOT > kRifFileSlots) return;
  const RifFileSlot& slot = r.slots[static_cast<std::size_t>(ISLOT)];
  if (slot.free() || slot.kind.trimmed() != kKindKaplin) return;
  KaplState& k = kaplState();
  if (slot.number <= 0 || slot.number > k.ctrl.NMDF) return;
  const std::int64_t kaplinSlot = slotNumber(kEntryLength * slot.number - 18);
  if (ISWP00(0, kaplinSlot) <= 0) return;
  // The names are gathered at the first need and kept in the shared state, so later records skip
  // the scan of the type table.
  if (r.textTypeNames.empty())
    for (int t = 1; t <= kRifTypeSlots; ++t)
      if (rifType(t).code == 41) r.textTypeNames.emplace_back(rifType(t).name);
  // Position, counted from 1, of the first packed text in the record; 0 means the group holds none
  // and the record is left as it is.
  std::int64_t start = 0;
  if (ftEqual(IDGR, "DATE") || ftEqual(IDGR, "TEXT")) {
    start = 6;
  } else {
    for (const std::string& n : r.textTypeNames)
      if (ftEqual(IDGR, n)) start = 5;
  }
  if (start == 0) return;
  // Bounded by the buffer as well as by NW, so an NW larger than REC cannot lead past its end.
  const std::int64_t last = std::min<std::int64_t>(NW, static_cast<std::int64_t>(REC.size()));
  // SWTX73 works on 8-byte words holding the 4 characters in their first
  // bytes; a packed text spans at most 21 values.
  while (start <= last) {
    // A text of 80 characters takes one count and 20 values of 4 characters, 21 in all; near the
    // end of the record fewer remain.
    const std::int64_t n = std::min<std::int64_t>(21, last - start + 1);
    std::array<std::int64_t, 21> words{};
    for (std::int64_t i = 0; i < n; ++i) {
      std::memset(&words[static_cast<std::size_t>(i)], ' ', 8);
      // The bytes are copied, not converted, because the floats carry characters and a numeric
      // conversion would change them.
      std::memcpy(&words[static_cast<std::size_t>(i)], &REC[static_cast<std::size_t>(start - 1 + i)], 4);
    }
    // The first value is a count, not characters, so its blank-padded form is replaced by the
    // sign-extended integer.
    std::int32_t first = 0;
    std::memcpy(&first, &REC[static_cast<std::size_t>(start - 1)], 4);
    words[0] = first;
    const std::int64_t spanned = SWTX73(kaplinSlot, std::span<std::int64_t>(words.data(), static_cast<std::size_t>(n)));
    // Starts at 1, so the count in REC keeps the bits it came with and only the character values
    // are replaced.
    for (std::int64_t i = 1; i < n; ++i)
      std::memcpy(&REC[static_cast<std::size_t>(start - 1 + i)], &words[static_cast<std::size_t>(i)], 4);
    // Without a positive span the position would not advance and the loop would not end.
    if (spanned <= 0) return;
    // Moves to the next text of the same record: from 5, a span of 4 leads to 9.
    start += spanned;
  }
}

}  // namespace liskavor
