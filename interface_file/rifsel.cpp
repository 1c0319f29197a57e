// Selection of a results set of the direct-access input file: the set's
// block in the chain, its "PTAB" directory and the headers of its groups.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "filestore/cdstore.h"
#include "filestore/kaplmsg.h"
#include "filestore/mdxfer.h"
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

// Header start of the group at integer pointer p: name and up to 9
// integers; IB the words of its packed name.
bool readHeader(std::int64_t F, std::int64_t p, std::string& name, std::vector<std::int64_t>& header,
                std::int64_t& IB) {
  IB = 3;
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

// Why the selection failed, for the user; the print unit has the detail.
void fault(std::string text) { rifcom().fault = std::move(text); }

std::string position(std::int64_t p) { return "position " + std::to_string(p); }

// The 8 integers of the shortest header (a name of three and five values)
// at p reach past the end of the file.
bool headerPastEnd(std::int64_t F, std::int64_t p) { return rifPastFileEnd(F, p, 8, false); }

// Whether the COUNT items at p (4-byte values when VALUES, else integers)
// begin within the items the file holds and run past them: a read of them
// fails because the file is cut short inside what lies there.
bool cutInside(std::int64_t F, std::int64_t p, std::int64_t count, bool values) {
  return !rifPastFileEnd(F, p, 1, values) && rifPastFileEnd(F, p, count, values);
}

// The integers of the longest header: a name of three and nine values.
constexpr std::int64_t kLongestHeader = 12;

// A read at p that failed with the data handling system's flag `flag`:
// outside the data the file holds, or refused by the disk.
std::string unreadable(std::string_view what, std::int64_t p, std::int64_t flag) {
  if (flag == kMdReadOutside) return std::string(what) + " lies outside the file, at " + position(p) + ".";
  return std::string(what) + " at " + position(p) + " cannot be read.";
}

// The extents of a group's table, as "a x b x c".
std::string extentText(const RifGroup& g) {
  std::string text = std::to_string(g.NWALL);
  if (g.nref() >= 2) text += " x " + std::to_string(g.NWALL2);
  if (g.nref() == 3) text += " x " + std::to_string(g.NWALL3);
  return text;
}

void headerMessage(std::int64_t F, std::int64_t p, std::string_view name) {
  rifPrint(" *** Pointer table header is empty or destroyed.");
  rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(p, 12) + " Text:" + std::string(name));
}

// Where a table lies against its header (at p, IB + LH integers long):
// its word 0 lies past the header or before it, and holds 0, which no
// entry does. A header whose table position is a word or more off would
// read its entries from the words beside them, losing records without a
// word or taking others in their place. SUBJECT names the header ("The
// header of pointer table W1MOTION"). The fault, or "" when the table
// lies as it should (or its word 0 cannot be read, which the reads of its
// entries report).
std::string misplacedTable(std::int64_t F, std::int64_t p, std::int64_t IB, std::int64_t LH, const RifGroup& g,
                           std::string_view subject) {
  const std::int64_t headerEnd = p + IB + LH - 1;
  if (g.IPTAB <= headerEnd && g.IPTAB + rifTableExtent(g) >= p)
    return std::string(subject) + " at " + position(p) + " gives its table\nat " + position(g.IPTAB) +
           ", inside the header.";
  std::array<std::int64_t, 1> word0{};
  if (!rifReadIntegers(F, g.IPTAB, word0)) {
    rifKaplClear();
    return {};
  }
  if (word0[0] == 0) return {};
  return std::string(subject) + " gives its table at " + position(g.IPTAB) + ",\nwhose word 0 holds " +
         std::to_string(word0[0]) + ", not 0.";
}

// Whether the entries of group g's table that its readers read run past
// the words the file holds: for one reference number (or none) the NWTAB
// in use, as of the directory, the others being read by nothing; for two
// or three every allocated entry, which sequential reading steps through
// and a read by reference may ask for. A read there fails, and the
// records those entries give would be lost.
bool tableCutShort(std::int64_t F, const RifGroup& g) {
  const std::int64_t read = g.nref() <= 1 ? g.NWTAB : rifTableExtent(g);
  return read > 0 && rifPastFileEnd(F, g.IPTAB + 1, read, false);
}

// The groups a directory's entries gave so far in one selection, to find
// two entries of one header or of one group: the second would replace the
// first, whose group would be lost without a word.
struct DirectoryEntries {
  struct Given {
    std::int64_t entry = 0;  // its number, from 1
    std::string name;
    std::int64_t position = 0;
  };
  std::vector<Given> given;
  const Given* at(std::int64_t p) const {
    for (const Given& g : given)
      if (g.position == p) return &g;
    return nullptr;
  }
  const Given* named(std::string_view name) const {
    for (const Given& g : given)
      if (ftEqual(g.name, name)) return &g;
    return nullptr;
  }
};

std::string entryPair(std::int64_t first, std::int64_t second) {
  return "Entries " + std::to_string(first) + " and " + std::to_string(second) +
         " of its directory of pointer tables";
}

int corruptHeader(std::int64_t F, std::int64_t p, std::string_view name, std::string text) {
  fault(std::move(text));
  headerMessage(F, p, name);
  rifErrorReturn("CSEL73", kRifHeaderCorrupt);
  return kRifHeaderCorrupt;
}

enum class Walk { Found, NotFound, TooLong, ReadError };

// Walks the chain for set IREF. `last` is the last block read, `reached`
// the position of the block the walk stopped at.
Walk findSet(std::int64_t F, int& IREF, std::int64_t& directory, RifBlock& last, std::int64_t& reached) {
  const RifCom& r = rifcom();
  RifChainWalk walk(F);
  for (int blocks = 0; blocks < kRifMaxBlocks; ++blocks) {
    RifBlock b;
    reached = walk.position();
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

// Enters the group whose header is at p (directory entry number K at
// `entry`). Returns a negative status to stop the loading, 7337 for a
// skipped entry.
int loadGroup(std::int64_t F, std::int64_t p, std::int64_t K, std::int64_t entry, int IREF,
              DirectoryEntries& entries) {
  RifCom& r = rifcom();
  std::string name;
  std::vector<std::int64_t> header;
  std::int64_t IB = 3;
  if (!readHeader(F, p, name, header, IB)) {
    fault(cutInside(F, p, kLongestHeader, false)
              ? "It ends inside the pointer table header at " + position(p) + ": it is cut short."
              : unreadable("A pointer table header", p, rifKaplFlag()));
    rifPrint("     Error reading pointer table.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(p, 12));
    rifErrorReturn("CSEL73", kRifReadTableFailed);
    return kRifReadTableFailed;
  }
  if (ftTrimmed(name).empty()) {
    // The first empty header is told; the loading goes on.
    if (r.fault.empty())
      fault(headerPastEnd(F, p) ? "It ends before the pointer table header at " + position(p) + ": it is cut short."
                                : "The pointer table header at " + position(p) + " is empty.");
    headerMessage(F, p, name);
    std::string line = "     Header:";
    for (std::int64_t v : header) line += rioEditInt(v, 12);
    rifPrint(line);
    return kRifBlankHeaderSkipped;
  }
  RifGroup g;
  g.IFTAB = F;
  const RifLoadedTable table = rifHeaderRead(header, g) ? rifCheckLoadedGroup(g) : RifLoadedTable::Destroyed;
  if (table != RifLoadedTable::Fits) {
    const std::string group(ftTrimmed(name));
    if (headerPastEnd(F, p))
      fault("It ends inside the header of pointer table " + group + ": it is cut short.");
    else if (table == RifLoadedTable::Destroyed)
      fault("The header of pointer table " + group + " at " + position(p) + " is destroyed.");
    else if (rifFileIntegers(F) - g.IPTAB > kRifMaxTableExtent)
      fault("Pointer table " + group + " declares " + extentText(g) + " entries, more than a table may hold.");
    else
      fault("Pointer table " + group + " declares " + extentText(g) + " entries, more than the file holds.");
    headerMessage(F, p, name);
    rifErrorReturn("CSEL73", kRifHeaderCorrupt);
    return kRifHeaderCorrupt;
  }
  const std::string group(ftTrimmed(name));
  if (ftEqual(name, "PTAB"))
    return corruptHeader(F, p, name,
                         "Entry " + std::to_string(K) +
                             " of its directory of pointer tables gives the header of a\ndirectory, at " +
                             position(p) + ".");
  if (const DirectoryEntries::Given* before = entries.named(name))
    return corruptHeader(F, p, name,
                         entryPair(before->entry, K) + " give two headers of\npointer table " + group + ", at " +
                             position(before->position) + " and " + std::to_string(p) + ".");
  if (const std::string misplaced = misplacedTable(F, p, IB, header[0], g, "The header of pointer table " + group);
      !misplaced.empty())
    return corruptHeader(F, p, name, misplaced);
  if (tableCutShort(F, g)) {
    fault("It ends inside pointer table " + group + ": it is cut short.");
    rifPrint("     Error reading pointer table.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(g.IPTAB, 12));
    rifErrorReturn("CSEL73", kRifReadTableFailed);
    return kRifReadTableFailed;
  }
  entries.given.push_back({K, group, p});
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
        fault("It holds more than " + std::to_string(kRifMaxGroups) + " pointer tables.");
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

// The first entry past a directory's count (its number and what it holds)
// that is not 0, among those its table holds in the file: a group it
// gives would be lost without a word.
std::optional<std::pair<std::int64_t, std::int64_t>> entryPastCount(std::int64_t F, const RifGroup& dir,
                                                                    std::int64_t count) {
  std::int64_t last = std::min(dir.NWALL, rifFileIntegers(F) - dir.IPTAB);
  // Entries past the words written hold nothing: no group is lost there.
  if (const std::int64_t items = rifReadableItems(F, false); items >= 0) last = std::min(last, items - dir.IPTAB);
  std::array<std::int64_t, kRifCopyBlock> block{};
  for (std::int64_t k = count + 1; k <= last;) {
    const std::int64_t n = std::min<std::int64_t>(kRifCopyBlock, last - k + 1);
    const auto piece = std::span(block.data(), static_cast<std::size_t>(n));
    if (!rifReadIntegers(F, dir.IPTAB + k, piece)) {
      // Past the data the file holds there is no entry to lose.
      rifKaplClear();
      return std::nullopt;
    }
    for (std::int64_t i = 0; i < n; ++i)
      if (piece[static_cast<std::size_t>(i)] != 0) return std::make_pair(k + i, piece[static_cast<std::size_t>(i)]);
    k += n;
  }
  return std::nullopt;
}

}  // namespace

void CSEL73(int& IREF, int& IERR) {
  RifCom& r = rifcom();
  IERR = 0;
  r.fault.clear();
  if (rifInputKind() != kKindKaplin) {
    if (rifKaplFailed()) {
      IERR = kRifReadDirectFailed;
      fault("Error reading addressable result file.");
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

  const int asked = IREF;
  std::int64_t directory = 0;
  RifBlock last;
  std::int64_t reached = 0;
  Walk w = findSet(F, IREF, directory, last, reached);
  if (w == Walk::NotFound) {
    IERR = kRifSetNotFound;
    if (r.printSwitch >= 1) rifPrint("     Specified Reference not found. IREF:" + rioEditInt(IREF, 8));
    fault(asked == 0 ? "It holds no results set." : "It holds no results set " + std::to_string(asked) + ".");
    if (IREF != 1) return;
    IREF = 0;
    w = findSet(F, IREF, directory, last, reached);
    if (w == Walk::NotFound) {
      fault("It holds no results set.");
      IREF = 1;
      return;
    }
    // The first set of the file stands in for set 1.
    if (w == Walk::Found) {
      IERR = 0;
      r.fault.clear();
    }
  }
  if (w == Walk::TooLong) {
    IERR = kRifSuperelementNotFound;
    // Past the end of a file cut short the walk reads blocks of zeros.
    fault(rifPastFileEnd(F, reached, 6, true)
              ? "It ends inside its control blocks: it is cut short."
              : "Its chain of control blocks is damaged: no results set is found in it.");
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
    fault(unreadable("Its control block", reached, rifKaplFlag()));
    rifPrint("     Error reading addressable result file.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(last.position, 12));
    rifErrorReturn("CSEL73", IERR);
    rifKaplClear();
    return;
  }
  slot.directoryPointer = directory;

  std::string name;
  std::vector<std::int64_t> header;
  std::int64_t IB = 3;
  const bool read = directory > 0 && readHeader(F, directory, name, header, IB);
  if (!read) {
    IERR = kRifReadTableFailed;
    fault(directory <= 0 ? "Its results set has no directory of pointer tables."
          : cutInside(F, directory, kLongestHeader, false)
              ? "It ends inside its directory of pointer tables: it is cut short."
              : unreadable("Its directory of pointer tables", directory, rifKaplFlag()));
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
    fault(headerPastEnd(F, directory)
              ? "It ends before its directory of pointer tables: it is cut short."
              : "Its directory of pointer tables at " + position(directory) + " is empty or destroyed.");
    headerMessage(F, directory, name);
    rifErrorReturn("CSEL73", IERR);
    return;
  }
  const std::int64_t entries = dir.NWTAB % kRifDirectoryModulus;
  // A count past the entries the table holds would read the words after
  // it as entries; one that leaves entries of the table out loses their
  // groups (below). Either way the groups are not those written.
  if (entries > dir.NWALL) {
    IERR = corruptHeader(F, directory, name,
                         "Its directory of pointer tables gives " + std::to_string(entries) + " entries" +
                             (dir.NWTAB >= kRifDirectoryModulus
                                  ? " (" + std::to_string(dir.NWTAB) + " modulo " +
                                        std::to_string(kRifDirectoryModulus) + ")"
                                  : std::string()) +
                             ",\nbut its table holds " + std::to_string(dir.NWALL) + ".");
    return;
  }
  if (const std::string misplaced =
          misplacedTable(F, directory, IB, header[0], dir, "The header of its directory of pointer tables");
      !misplaced.empty()) {
    IERR = corruptHeader(F, directory, name, misplaced);
    return;
  }
  std::vector<std::int64_t> pointers(static_cast<std::size_t>(entries));
  // Entries past the end of a file cut short would read as zeros, empty
  // entries: the groups behind them would be lost without a word.
  const bool pastEnd = rifPastFileEnd(F, dir.IPTAB + 1, entries, false);
  if (pastEnd || !rifReadIntegers(F, dir.IPTAB + 1, pointers)) {
    IERR = kRifReadTableFailed;
    fault(pastEnd ? "It ends inside its directory of pointer tables: it is cut short."
                  : unreadable("Its directory of pointer tables", dir.IPTAB + 1, rifKaplFlag()));
    rifPrint("     Error reading pointer table.");
    rifPrint("     File:" + rioEditInt(F, 8) + " Pointer:" + rioEditInt(dir.IPTAB, 12));
    rifErrorReturn("CSEL73", IERR);
    rifKaplClear();
    return;
  }
  if (const std::optional<std::pair<std::int64_t, std::int64_t>> past = entryPastCount(F, dir, entries)) {
    IERR = corruptHeader(F, directory, name,
                         "Its directory of pointer tables gives " + std::to_string(entries) + " entries,\nbut entry " +
                             std::to_string(past->first) + " past them holds " + std::to_string(past->second) + ".");
    return;
  }
  DirectoryEntries given;
  for (std::int64_t k = 0; k < entries; ++k) {
    const std::int64_t p = pointers[static_cast<std::size_t>(k)];
    if (p < 0) {
      // No header lies there: a damaged entry, skipped as one whose header
      // is empty, which would lose its group without a word.
      if (r.fault.empty())
        fault("Its directory of pointer tables is damaged: entry " + std::to_string(k + 1) + " holds " +
              std::to_string(p) + ".");
      rifPrint(" *** Pointer table entry is destroyed.");
      rifPrint("     File:" + rioEditInt(F, 8) + " Entry:" + rioEditInt(k + 1, 8) + " Pointer:" + rioEditInt(p, 12));
      IERR = kRifBlankHeaderSkipped;
      continue;
    }
    if (p == 0) continue;
    if (p == directory) {
      IERR = corruptHeader(F, p, name,
                           "Entry " + std::to_string(k + 1) +
                               " of its directory of pointer tables gives the directory's own\nheader, at " +
                               position(p) + ".");
      return;
    }
    if (const DirectoryEntries::Given* before = given.at(p)) {
      IERR = corruptHeader(F, p, before->name,
                           entryPair(before->entry, k + 1) + " give one header,\nthat of pointer table " +
                               before->name + " at " + position(p) + ".");
      return;
    }
    const int status = loadGroup(F, p, k + 1, dir.IPTAB + 1 + k, IREF, given);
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
