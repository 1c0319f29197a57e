// Selection of a results set of the direct-access input file: the set's
// block in the chain, its "PTAB" directory and the headers of its groups.
#include <algorithm>
#include <string>
#include <vector>

#include "filestore/cdstore.h"
#include "filestore/kaplmsg.h"
#include "interface_file/rif.h"
#include "interface_file/rifchain.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Groups that survive a change of results set.
bool kept(std::string_view name) {
  return ftEqual(name, "HIERARCH") || ftEqual(name, "HSUPTRAN") || ftEqual(name, "HSUPSTAT");
}

void dropGroups(std::int64_t F) {
  RifCom& r = rifcom();
  for (int g = r.groupCount; g >= 1; --g) {
    RifGroup& grp = r.groups[static_cast<std::size_t>(g - 1)];
    if (grp.IFTAB != F) continue;
    const std::string_view name = r.names[static_cast<std::size_t>(g - 1)].view();
    if (grp.NWTAB != 0 && kept(name)) continue;
    if (grp.IATAB > 0 && !grp.temporary()) {
      RECD03(grp.IATAB, grp.IPTAB, rifTableExtent(grp) + 1);
    } else if (grp.IATAB > 0) {
      int ignored = 0;
      UNSFRE(static_cast<int>(grp.IATAB), ignored);
    }
    rifClearGroup(g);
  }
}

std::string textLine(const RifBlock& b) {
  std::string name = b.name;
  name.resize(8, ' ');
  std::string line = "     CSEL73, Text: " + name + " Record:";
  for (int k = 1; k <= 4; ++k) line += rioEditInt(b.values[k], 12);
  line += rioEditInt(0, 12);
  return line;
}

// Header start of the group at integer pointer p: name and up to 9 integers.
bool readHeader(std::int64_t F, std::int64_t p, std::string& name, std::vector<std::int64_t>& header) {
  std::int64_t IB = 3;
  if (!rifReadHeaderStart(F, p, 3, name, IB, header)) return false;
  const std::int64_t LH = header.empty() ? 0 : header[0];
  if (LH == 7 || LH == 9) {
    std::vector<std::int64_t> rest(static_cast<std::size_t>(LH - 3));
    if (!rifReadIntegers(F, p + IB + 3, rest)) return false;
    header.insert(header.end(), rest.begin(), rest.end());
  } else if (LH == 5) {
    std::vector<std::int64_t> rest(2);
    if (!rifReadIntegers(F, p + IB + 3, rest)) return false;
    header.insert(header.end(), rest.begin(), rest.end());
  }
  return true;
}

void headerMessage(std::int64_t F, std::int64_t p, std::string_view name) {
  rifPrint(" *** Pointer table header is empty or destroyed.");
  rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(p, 12) + " Text:" + std::string(name));
}

enum class Walk { Found, NotFound, TooLong, ReadError };

Walk findSet(std::int64_t F, int& IREF, std::int64_t& directory, RifBlock& last) {
  const RifCom& r = rifcom();
  RifChainWalk walk(F);
  for (int blocks = 0; blocks < kRifMaxBlocks; ++blocks) {
    RifBlock b;
    if (!walk.read(b)) return Walk::ReadError;
    last = b;
    if (r.printSwitch >= 2) rifPrint(textLine(b));
    if (b.name == "RESULTS" && (IREF == 0 || IREF == b.values[2])) {
      if (IREF == 0) IREF = static_cast<int>(b.values[2]);
      directory = walk.pointer(b);
      if (r.printSwitch >= 4) rifPrint(textLine(b));
      return Walk::Found;
    }
    if (b.name == "IEXT") {
      if (!walk.follow(b)) return Walk::TooLong;
      continue;
    }
    if (b.name == "IEND") return Walk::NotFound;
    walk.next(b);
  }
  return Walk::TooLong;
}

// Enters the group whose header is at p (directory entry at `entry`).
// Returns a negative status to stop the loading, 7337 for a skipped entry.
int loadGroup(std::int64_t F, std::int64_t p, std::int64_t entry, int IREF) {
  RifCom& r = rifcom();
  std::string name;
  std::vector<std::int64_t> header;
  if (!readHeader(F, p, name, header)) {
    rifPrint("     Error reading pointer table.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(p, 12));
    rifErrorReturn("CSEL73", kRifReadTableFailed);
    return kRifReadTableFailed;
  }
  if (ftTrimmed(name).empty()) {
    headerMessage(F, p, name);
    std::string line = "     Header:";
    for (std::int64_t v : header) line += rioEditInt(v, 12);
    rifPrint(line);
    return kRifBlankHeaderSkipped;
  }
  RifGroup g;
  g.IFTAB = F;
  if (!rifHeaderRead(header, g) || !rifCheckLoadedGroup(g)) {
    headerMessage(F, p, name);
    rifErrorReturn("CSEL73", kRifHeaderCorrupt);
    return kRifHeaderCorrupt;
  }
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGI73(name, IND, NREF, IREC, status);
  int target = 0;
  if (IND > 0 && rifGroupAt(IND).IFTAB == F) {
    target = rifGroupOf(IND);
    if (r.printSwitch >= 3)
      rifPrint("     CSEL73, Data group restored, IDGR: " + name + rioEditInt(IND, 8) + rioEditInt(g.NWTAB, 8) +
               rioEditInt(g.NWALL, 8) + rioEditInt(p, 12));
  } else {
    for (int k = 1; k <= r.groupCount && target == 0; ++k)
      if (r.names[static_cast<std::size_t>(k - 1)].blank()) target = k;
    if (target == 0) {
      if (r.groupCount >= kRifMaxGroups) {
        rifPrint("     Maximum number of Pointer tables exceeded.");
        rifErrorReturn("CSEL73", kRifTooManyGroups);
        return kRifTooManyGroups;
      }
      target = ++r.groupCount;
    }
  }
  g.ISQORD = r.defaultOrder;
  g.IHTAB = p;
  g.IPDIR = entry;
  g.IRSET = IREF;
  r.groups[static_cast<std::size_t>(target - 1)] = g;
  r.names[static_cast<std::size_t>(target - 1)] = name;
  if (header[0] == 5 && g.nref() >= 2) {
    if (r.printSwitch >= 1) rifPrint("     Pointer table header " + name + " expanded in memory.");
  } else if (header[0] != 5 && r.printSwitch >= 3) {
    rifPrint("     Expanded pointer table header " + name + " read from file.");
  }
  return 0;
}

}  // namespace

void CSEL73(int& IREF, int& IERR) {
  RifCom& r = rifcom();
  IERR = 0;
  if (rifInputKind() != kKindKaplin) {
    if (rifKaplFailed()) {
      IERR = kRifReadDirectFailed;
      rifPrint("     Error reading addressable result file.");
      rifErrorReturn("CSEL73", IERR);
    }
    return;
  }
  RifFileSlot& slot = r.slots[static_cast<std::size_t>(r.inputSlot)];
  const std::int64_t F = slot.number;
  if (IREF == slot.selectedSet) return;
  slot.selectedSet = -1;
  dropGroups(F);

  std::int64_t directory = 0;
  RifBlock last;
  Walk w = findSet(F, IREF, directory, last);
  if (w == Walk::NotFound) {
    IERR = kRifSetNotFound;
    if (r.printSwitch >= 1) rifPrint("     Specified Reference not found. IREF:" + rioEditInt(IREF, 8));
    if (IREF != 1) return;
    IREF = 0;
    w = findSet(F, IREF, directory, last);
    if (w == Walk::NotFound) {
      IREF = 1;
      return;
    }
    // The first set of the file stands in for set 1.
    if (w == Walk::Found) IERR = 0;
  }
  if (w == Walk::TooLong) {
    IERR = kRifSuperelementNotFound;
    rifKaplClear();
    if (r.printSwitch >= 1) {
      rifPrint("     Superelement result data not found. IREF:" + rioEditInt(IREF, 8));
      rifPrint(textLine(last));
    }
    rifErrorReturn("CSEL73", IERR);
    return;
  }
  if (w == Walk::ReadError) {
    IERR = kRifReadDirectFailed;
    rifPrint("     Error reading addressable result file.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(last.position, 12));
    rifErrorReturn("CSEL73", IERR);
    rifKaplClear();
    return;
  }
  slot.directoryPointer = directory;

  std::string name;
  std::vector<std::int64_t> header;
  const bool read = directory > 0 && readHeader(F, directory, name, header);
  if (!read) {
    IERR = kRifReadTableFailed;
    rifPrint("     Error reading pointer table.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(directory, 12));
    rifErrorReturn("CSEL73", IERR);
    rifKaplClear();
    return;
  }
  RifGroup dir;
  dir.IFTAB = F;
  if (!ftEqual(name, "PTAB") || !rifHeaderRead(header, dir) || dir.nref() > 1 || dir.IPTAB <= 0) {
    IERR = kRifHeaderCorrupt;
    headerMessage(F, directory, name);
    rifErrorReturn("CSEL73", IERR);
    return;
  }
  const std::int64_t entries = dir.NWTAB % kRifDirectoryModulus;
  std::vector<std::int64_t> pointers(static_cast<std::size_t>(entries));
  if (!rifReadIntegers(F, dir.IPTAB + 1, pointers)) {
    IERR = kRifReadTableFailed;
    rifPrint("     Error reading pointer table.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(dir.IPTAB, 12));
    rifErrorReturn("CSEL73", IERR);
    rifKaplClear();
    return;
  }
  for (std::int64_t k = 0; k < entries; ++k) {
    const std::int64_t p = pointers[static_cast<std::size_t>(k)];
    if (p <= 0) continue;
    const int status = loadGroup(F, p, dir.IPTAB + 1 + k, IREF);
    if (status < 0) {
      IERR = status;
      rifKaplClear();
      return;
    }
    if (status > 0) IERR = status;
  }
  slot.selectedSet = IREF;
}

}  // namespace liskavor
