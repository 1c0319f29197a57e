// Declaring data groups on the output file: pointer tables (created,
// extended with their entries kept, completed from a temporary table in a
// scratch array), their headers, and the chunked space for records.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "filestore/alacct.h"
#include "filestore/cdstore.h"
#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "filestore/kaplparm.h"
#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/rifrec.h"
#include "interface_file/rifseq.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr std::int64_t kKaplWriteProtected = -219;
constexpr std::int64_t kKaplAllocProtected = -319;
constexpr std::string_view kTableOwner = "PTAB73";
constexpr std::string_view kTableDescription = "POINTER TABLE ";

int ps() { return rifcom().printSwitch; }

std::string extentsText(std::span<const int> ITAB, int width) {
  std::string t;
  for (std::size_t k = 0; k < 3; ++k) t += rioEditInt(k < ITAB.size() ? ITAB[k] : 0, width);
  return t;
}

int itab(std::span<const int> ITAB, std::size_t k) { return k < ITAB.size() ? ITAB[k] : 0; }

void protectedLines(std::string_view routine, int& IERR) {
  IERR = kRifWriteProtected;
  rifPrint("     Writing is not allowed on this file.");
  rifErrorReturn(routine, IERR);
  rifKaplClear();
}

// Reads or writes n words of a table held in scratch array IATAB (IATAB > 0)
// or on file F at pointer IPT.
bool tableRead(const RifGroup& g, std::int64_t IPT, std::span<std::int64_t> out) {
  if (out.empty()) return true;
  if (g.IATAB > 0) {
    std::int64_t p = IPT;
    NCDR01(g.IATAB, p, static_cast<std::int64_t>(out.size()), out);
    return !rifKaplFailed();
  }
  return rifReadIntegers(g.IFTAB, IPT, out);
}

bool tableWrite(const RifGroup& g, std::int64_t IPT, std::span<const std::int64_t> values) {
  if (values.empty()) return true;
  if (g.IATAB > 0) {
    std::int64_t p = IPT;
    NCDW01(g.IATAB, p, static_cast<std::int64_t>(values.size()), values);
    return !rifKaplFailed();
  }
  return rifWriteIntegers(g.IFTAB, IPT, values);
}

// Copies n table words from (from, fromPtr) to (to, toPtr) in blocks.
bool copyWords(const RifGroup& from, std::int64_t fromPtr, const RifGroup& to, std::int64_t toPtr, std::int64_t n) {
  std::array<std::int64_t, kRifCopyBlock> buffer{};
  for (std::int64_t done = 0; done < n;) {
    const std::int64_t m = std::min<std::int64_t>(kRifCopyBlock, n - done);
    const auto piece = std::span<std::int64_t>(buffer.data(), static_cast<std::size_t>(m));
    if (!tableRead(from, fromPtr + done, piece)) return false;
    if (!tableWrite(to, toPtr + done, piece)) return false;
    done += m;
  }
  return true;
}

void updateDirectory(std::string_view name, const RifGroup& g) {
  if (ftEqual(name, "PTAB") || g.IPDIR <= 0) return;
  const std::array<std::int64_t, 1> v{g.IATAB > 0 ? 0 : g.IHTAB};
  rifWriteIntegers(g.IFTAB, g.IPDIR, v);
  if (rifKaplFailed()) rifKaplClear();
}

// Gives a temporary table of `name` a scratch array. Returns 0 or -7311.
int takeScratchArray(std::string_view name, RifGroup& g) {
  const std::string description = std::string(kTableDescription) + rifName8(name);
  for (int attempt = 0; attempt < 2; ++attempt) {
    int slot = 0;
    int err = 0;
    UNSGET(kTableOwner, description, slot, err);
    if (err == 0) {
      g.IATAB = slot;
      g.IPTAB = IACD03(slot, 0);
      std::int64_t p = g.IPTAB;
      const std::array<std::int64_t, 1> zero{0};
      NCDW01(slot, p, 1, zero);
      if (rifKaplFailed() || g.IPTAB <= 0) {
        rifKaplClear();
        int ignored = 0;
        UNSFRE(slot, ignored);
        g.IATAB = 0;
        return kRifNoScratchArray;
      }
      return 0;
    }
    // All arrays are taken: complete another temporary table to free one.
    FixedText<50> other(kTableDescription);
    int found = 0;
    UNSFND(kTableOwner, other.span(), found, err);
    if (err != 0) break;
    int status = 0;
    PTCL73(other.view().substr(kTableDescription.size(), 8), status);
  }
  return kRifNoScratchArray;
}

// Clears n words of the table on file from pointer IPT on.
bool clearTable(std::int64_t F, std::int64_t IPT, std::int64_t n) {
  std::int64_t p = IPT;
  MDCI02(F, p, n, 0);
  return !rifKaplFailed();
}

// Makes the new table of group g (its NRTAB, IFTAB, ISQORD set) with the
// extents ITAB: temporary when one is unknown, else on the file. Returns
// the status.
int makeTable(std::string_view name, int IND, RifGroup& g, std::span<const int> ITAB) {
  const std::int64_t nref = g.nref();
  bool unknown = itab(ITAB, 0) <= 0;
  if (nref >= 2 && itab(ITAB, 1) <= 0) unknown = true;
  if (nref == 3 && itab(ITAB, 2) <= 0) unknown = true;
  g.NWTAB = g.NWTAB2 = g.NWTAB3 = 0;
  g.IDSEQ = g.IDSEQ2 = g.IDSEQ3 = 0;
  g.IPSEQ = 0;
  g.IATAB = 0;
  g.IHTAB = 0;
  g.IPTAB = 0;
  g.NWALL2 = g.NWALL3 = 0;
  if (unknown) {
    g.NWALL = -1;
    const int status = takeScratchArray(name, g);
    if (status != 0) {
      rifPrint(" *** ERROR PTAB73, FLAG=" + rioEditInt(status, 6) + " Scratch array not available.");
      return status;
    }
    return 0;
  }
  g.NWALL = itab(ITAB, 0);
  if (nref >= 2) g.NWALL2 = itab(ITAB, 1);
  if (nref == 3) g.NWALL3 = itab(ITAB, 2);
  if (nref == 2) g.IDSEQ = 1;
  int status = 0;
  PHED73(name, IND, static_cast<int>(nref), status);
  if (status != 0) return status;
  if (!clearTable(g.IFTAB, g.IPTAB, rifTableExtent(g) + 1)) {
    if (rifKaplFlag() == kKaplWriteProtected) {
      protectedLines("PTAB73", status);
      return status;
    }
    rifKaplClear();
    rifPrint("     Error writing to pointer table.");
    rifErrorReturn("PTAB73", kRifWriteTableFailed);
    return kRifWriteTableFailed;
  }
  if (nref == 2 && g.irec() == 0 && g.ntab() == 1) {
    std::int64_t ip = 0;
    const std::array<int, 1> first{itab(ITAB, 0)};
    CHNK73(name, first, 0, g.IFTAB, ip, 0, status);
  }
  return status;
}

// Whether the table of the extents WANTED may be made for group G (nullptr:
// a new one) of NREF reference numbers, declared with the extents ITAB: a
// table of more entries than it may have (rifTableRoom) gives IERR -7335.
bool tableAllowed(std::string_view name, const RifGroup* G, std::int64_t NREF, std::span<const int> ITAB,
                  std::span<const int> wanted, int code, int& IERR) {
  const std::array<std::int64_t, 3> table{itab(wanted, 0), itab(wanted, 1), itab(wanted, 2)};
  if (rifTableAllowed(name, NREF, table, rifTableRoom(G))) return true;
  IERR = kRifMaxReference;
  rifPrint(" *** ERROR PTAB73, ERROR FLAG=" + rioEditInt(IERR, 6));
  rifPrint("     Maximum reference value exceeded. IDGR: " + rifName8(name) + " NTAB:" + rioEditInt(code, 4) + " ITAB:" +
           extentsText(ITAB, 6));
  return false;
}

// A declaration read from a sequential input: when the table of the
// extents WANTED for group G (nullptr: a new one) of NREF reference
// numbers would have more entries than a declaration may make
// (RifTableLimits::declared, and the room the group has), each
// extent it gives is held to the group's allocated one (ALLOC, 0 for a new
// group), at least 1: the declaration then makes or extends no table
// beyond what the group has, and records extend it as far as their
// reference numbers need. An extent not given keeps the allocated one
// (for a new group it still asks for a temporary table).
void holdToGroup(const RifGroup* G, std::int64_t NREF, std::array<int, 3>& wanted,
                 const std::array<std::int64_t, 3>& alloc) {
  const std::int64_t declared = rifcom().tableLimits.declared;
  const std::int64_t room = rifTableRoom(G);
  const std::int64_t cap = declared > 0 ? std::min(declared, room) : room;
  std::array<std::int64_t, 3> asked{};
  for (std::size_t k = 0; k < 3; ++k) asked[k] = wanted[k] > 0 ? wanted[k] : alloc[k];
  if (rifTableEntries(NREF, asked, cap) <= cap) return;
  for (std::size_t k = 0; k < 3; ++k)
    if (wanted[k] > 0) wanted[k] = static_cast<int>(std::min<std::int64_t>(wanted[k], std::max<std::int64_t>(alloc[k], 1)));
}

// Words moved per transfer when an extended table is copied into its
// successor: a copy then costs a few transfers per table, not one per row.
constexpr std::int64_t kExtensionCopyBlock = 32768;

// A position in a table of up to three reference numbers, counted from 0
// in each (r1 - 1, r2 - 1, r3 - 1), and the strides of its second and
// third reference numbers (1 for a reference number the group lacks).
struct TablePlace {
  std::int64_t a = 0, b = 0, c = 0;
};
struct TableShape {
  std::int64_t n2 = 1, n3 = 1;
  std::int64_t offset(const TablePlace& p) const { return (p.a * n2 + p.b) * n3 + p.c + 1; }
  TablePlace place(std::int64_t offset) const {
    const std::int64_t row = n2 * n3, rest = (offset - 1) % row;
    return {(offset - 1) / row, rest / n3, rest % n3};
  }
};

// Copies the used entries of table `old` into the new table of g, every
// entry to the place of its reference numbers at the new extents. The
// used part of the old table, laid out at the new extents, spans one run
// of the new table: its entries with zeros between them (the new table
// is clear). The run is written in large blocks, each filled from one
// read of the stretch of the old table it draws on. That stretch is no
// longer than the block when the extents grow; a declaration that narrows
// an inner extent to the used one can make it longer, and then the block
// is shortened until the stretch fits.
bool copyEntries(const RifGroup& old, const RifGroup& g) {
  const std::int64_t nref = g.nref();
  std::int64_t& copied = rifcom().extensionWordsCopied;
  if (nref <= 1) {
    if (!copyWords(old, old.IPTAB, g, g.IPTAB, old.NWTAB + 1)) return false;
    copied += old.NWTAB + 1;
    return true;
  }
  const TableShape from{old.NWALL2, nref == 3 ? old.NWALL3 : 1};
  const TableShape to{g.NWALL2, nref == 3 ? g.NWALL3 : 1};
  const std::int64_t used2 = old.NWTAB2, used3 = nref == 3 ? old.NWTAB3 : 1;
  if (old.NWTAB <= 0 || used2 <= 0 || used3 <= 0) return true;
  const std::int64_t end = to.offset({old.NWTAB - 1, used2 - 1, used3 - 1});
  // The first and the last used entry among the new table's entries start
  // .. start + n - 1; false when there is none.
  auto usedWithin = [&](std::int64_t start, std::int64_t n, TablePlace& first, TablePlace& last) {
    first = to.place(start);
    if (first.c >= used3) first = {first.a, first.b + 1, 0};
    if (first.b >= used2) first = {first.a + 1, 0, 0};
    last = to.place(start + n - 1);
    if (last.b >= used2) last = {last.a, used2 - 1, used3 - 1};
    else if (last.c >= used3) last.c = used3 - 1;
    return to.offset(first) <= to.offset(last);
  };
  const std::int64_t oldEnd = from.offset({old.NWTAB - 1, used2 - 1, used3 - 1});
  std::vector<std::int64_t> in(static_cast<std::size_t>(std::min(kExtensionCopyBlock, oldEnd)));
  std::vector<std::int64_t> out(static_cast<std::size_t>(std::min(kExtensionCopyBlock, end)));
  for (std::int64_t start = 1, n = 0; start <= end; start += n) {
    n = std::min(kExtensionCopyBlock, end - start + 1);
    TablePlace first, last;
    bool any = usedWithin(start, n, first, last);
    while (any && n > 1 && from.offset(last) - from.offset(first) >= kExtensionCopyBlock)
      any = usedWithin(start, n /= 2, first, last);
    if (!any) continue;
    const std::int64_t lo = to.offset(first), count = to.offset(last) - lo + 1;
    const std::int64_t oldLo = from.offset(first);
    const auto source = std::span(in).first(static_cast<std::size_t>(from.offset(last) - oldLo + 1));
    if (!tableRead(old, old.IPTAB + oldLo, source)) return false;
    TablePlace p = first;
    for (std::int64_t i = 0; i < count; ++i) {
      const bool used = p.b < used2 && p.c < used3;
      out[static_cast<std::size_t>(i)] = used ? source[static_cast<std::size_t>(from.offset(p) - oldLo)] : 0;
      if (++p.c == to.n3) {
        p.c = 0;
        if (++p.b == to.n2) {
          p.b = 0;
          ++p.a;
        }
      }
    }
    if (!tableWrite(g, g.IPTAB + lo, std::span(out).first(static_cast<std::size_t>(count)))) return false;
    copied += count;
  }
  return true;
}

// Gives back the space of a table that was replaced.
bool releaseOld(const RifGroup& old) {
  if (old.IATAB > 0) {
    int err = 0;
    UNSFRE(static_cast<int>(old.IATAB), err);
    return err == 0;
  }
  if (old.IHTAB > 0) {
    REMI03(old.IFTAB, old.IHTAB, (old.IPTAB - old.IHTAB) + rifTableExtent(old) + 1);
    if (rifKaplFailed()) return false;
    // The space given back is free for later areas, but in a chain of
    // extensions (references 1, 2, 4, ...) each new table is larger than
    // all the space the tables before it gave back, and the file grows by
    // each of them: while a limit holds the tables, a replaced table counts
    // as theirs, so the limit bounds the file too.
    RifCom& r = rifcom();
    if (r.tableLimits.entries > 0)
      r.replacedTableEntries += rifTableEntries(
          old.nref(), std::array<std::int64_t, 3>{old.NWALL, old.NWALL2, old.NWALL3}, r.tableLimits.entries);
  }
  return true;
}

}  // namespace

std::array<int, 3> rifGrownExtents(const RifGroup& g, std::span<const std::int64_t, 3> ref) {
  const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(g.nref(), 1, 3));
  const std::array<std::int64_t, 3> ext{g.NWALL, g.NWALL2, g.NWALL3};
  const bool own = g.IPDIR == 0;
  const std::int64_t largest = rifTableRoom(&g);
  std::array<std::int64_t, 3> exact{}, grown{};
  for (std::size_t k = 0; k < n; ++k) {
    exact[k] = std::min<std::int64_t>(std::max(ref[k], ext[k]), 2147483647);
    grown[k] = exact[k];
    if (own && ref[k] > ext[k]) grown[k] = std::max(exact[k], std::min(2 * ext[k], largest));
  }
  // A product beyond the largest table takes the growth back, innermost
  // extent first, as far as needed.
  auto product = [&](std::size_t skip) {
    std::int64_t p = 1;
    for (std::size_t k = 0; k < n; ++k) {
      if (k == skip) continue;
      const std::int64_t e = std::max<std::int64_t>(grown[k], 1);
      p = p > largest / e ? largest + 1 : p * e;
    }
    return p;
  };
  if (n >= 2)
    for (std::size_t k = n; k-- > 0 && product(n) > largest;)
      grown[k] = std::max(exact[k], std::min(grown[k], largest / product(k)));
  return {static_cast<int>(grown[0]), static_cast<int>(grown[1]), static_cast<int>(grown[2])};
}

std::vector<double> rifDeclarationRecord(int ITYP, std::span<const int> ITAB) {
  const int nref = ITYP % 10;
  if (nref < 0) return {static_cast<double>(-1 - nref), static_cast<double>(itab(ITAB, 0)), 0.0, 0.0};
  const int ntab = std::max(1, ITYP / 100);
  const int n = ntab == 2 ? std::max(4, nref + 3) : std::max(4, nref + 2);
  std::vector<double> v(static_cast<std::size_t>(n), 0.0);
  v[0] = -n;
  v[1] = ntab == 2 ? ITYP : ITYP % 100;
  v[2] = itab(ITAB, 0);
  for (int k = 2; k <= nref; ++k) v[static_cast<std::size_t>(k + 1)] = itab(ITAB, static_cast<std::size_t>(k - 1));
  if (ntab == 2) v[static_cast<std::size_t>(nref + 2)] = 24.16;
  return v;
}

namespace {

// PTAB73; FROMINPUT: a declaration read from a sequential input file.
void declareTable(std::string_view IDGR, std::span<const int> ITAB, int ITYP, bool fromInput, int& IERR) {
  RifCom& r = rifcom();
  IERR = 0;
  const std::string_view kind = rifOutputKind();
  if (kind == kKindFormatted || kind == kKindUnformatted) {
    rifWriteDeclaration(IDGR, ITAB, ITYP, IERR);
    return;
  }
  if (kind != kKindKaplin) return;
  const std::string name = rifName8(IDGR);
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGO73(IDGR, IND, NREF, IREC, status);
  const int ntabAsked = std::max(1, ITYP / 100);
  RifGroup old;
  bool extending = false;
  std::array<int, 3> wanted{itab(ITAB, 0), itab(ITAB, 1), itab(ITAB, 2)};
  if (IND == 0) {
    int ntab = ntabAsked;
    if (status == kRifUnknownType) {
      IREC = ITYP % 100 / 10;
      NREF = ITYP % 10;
    } else if (status != kRifNoGroup) {
      IERR = kRifCreateFailed;
      rifPrint(" *** ERROR PTAB73, FLAG=" + rioEditInt(IERR, 6) + " Failure to create pointer table. IDGR: " + name +
               rioEditInt(ITYP, 6) + extentsText(ITAB, 6));
      return;
    }
    if (NREF < 0 || NREF > 3) {
      IERR = kRifCreateFailed;
      rifPrint(" *** ERROR PTAB73, FLAG=" + rioEditInt(IERR, 6) + " Failure to create pointer table. IDGR: " + name +
               rioEditInt(ITYP, 6) + extentsText(ITAB, 6));
      return;
    }
    if (r.groupCount >= kRifMaxGroups) {
      IERR = kRifTooManyGroups;
      rifPrint(" *** ERROR PTAB73, ERROR FLAG=" + rioEditInt(IERR, 6) + " NGROUP:" + rioEditInt(r.groupCount, 4));
      rifPrint("     Too many pointer tables. IDGR: " + name);
      return;
    }
    if (fromInput) holdToGroup(nullptr, NREF, wanted, {0, 0, 0});
    // The extents are checked before the group is entered, so that a
    // refused declaration leaves no group without a table behind.
    if (!tableAllowed(name, nullptr, NREF, ITAB, wanted, ITYP, IERR)) return;
    const int g = ++r.groupCount;
    r.names[static_cast<std::size_t>(g - 1)] = name;
    RifGroup& grp = r.groups[static_cast<std::size_t>(g - 1)];
    grp = RifGroup{};
    grp.NRTAB = 100 * ntab + 10 * IREC + NREF;
    IND = rifIndOf(g);
    r.lastOutput = g;
    if (ps() >= 3) {
      rifPrint("     Pointer table to be created. IDGR: " + name + " IND:" + rioEditInt(IND, 8));
      rifPrint("     NTAB:" + rioEditInt(ntab, 8) + " NREF:" + rioEditInt(NREF, 8) + " IREC:" + rioEditInt(IREC, 8) + " ITAB:" +
               extentsText(ITAB, 8));
    }
  } else {
    RifGroup& grp = rifGroupAt(IND);
    if (grp.temporary()) {
      PTCL73(IDGR, status);
      if (status < 0) {
        IERR = status;
        return;
      }
    }
    IERR = kRifTableExists;
    if (ps() >= 1) rifPrint(" Pointer table already exists. IDGR: " + name);
    const std::array<std::int64_t, 3> used{grp.NWTAB, grp.NWTAB2, grp.NWTAB3};
    const std::array<std::int64_t, 3> alloc{grp.NWALL, grp.NWALL2, grp.NWALL3};
    const int n = std::max<int>(1, static_cast<int>(grp.nref()));
    for (int k = 0; k < n; ++k) {
      if (wanted[static_cast<std::size_t>(k)] > 0 && wanted[static_cast<std::size_t>(k)] < used[static_cast<std::size_t>(k)]) {
        IERR = kRifReduceIgnored;
        if (ps() >= 0) {
          rifPrint("     WARNING PTAB73, IDGR: " + name);
          rifPrint("     Attempt to reduce pointer table size is ignored.");
        }
        return;
      }
    }
    if (fromInput) holdToGroup(&grp, n, wanted, alloc);
    // An unknown extent keeps the table's allocated one.
    bool same = true;
    for (int k = 0; k < n; ++k) {
      if (wanted[static_cast<std::size_t>(k)] <= 0) wanted[static_cast<std::size_t>(k)] = static_cast<int>(alloc[static_cast<std::size_t>(k)]);
      if (wanted[static_cast<std::size_t>(k)] != alloc[static_cast<std::size_t>(k)]) same = false;
    }
    if (same) {
      if (ps() >= 1) rifPrint("     Pointer table already has requested size. IDGR: " + name);
      return;
    }
    if (!tableAllowed(name, &grp, grp.nref(), ITAB, wanted, static_cast<int>(grp.NRTAB), IERR)) return;
    IERR = 0;
    old = grp;
    extending = true;
    // Only the precision is taken from the call; kind-4 records are always
    // single precision.
    const std::int64_t ntab = grp.irec() == 4 ? 1 : std::max<std::int64_t>(1, grp.NRTAB / 100);
    grp.NRTAB = 100 * ntab + grp.NRTAB % 100;
  }

  RifGroup& g = rifGroupAt(IND);
  g.IFTAB = rifOutputFile();
  g.ISQORD = r.defaultOrder;
  const int made = makeTable(name, IND, g, wanted);
  if (made < 0) {
    IERR = made;
    return;
  }
  if (extending) {
    if (!copyEntries(old, g)) {
      if (rifKaplFlag() == kKaplWriteProtected) return protectedLines("PTAB73", IERR);
      rifKaplClear();
      IERR = kRifWriteTableFailed;
      rifPrint("     Error writing to pointer table.");
      rifErrorReturn("PTAB73", IERR);
      return;
    }
    g.NWTAB = old.NWTAB;
    g.NWTAB2 = old.NWTAB2;
    g.NWTAB3 = old.NWTAB3;
    g.IDSEQ = old.IDSEQ;
    g.IDSEQ2 = old.IDSEQ2;
    g.IDSEQ3 = old.IDSEQ3;
    g.ISQORD = old.ISQORD;
    g.IPDIR = old.IPDIR;
    g.IRSET = old.IRSET;
    if (!g.temporary()) {
      int status = 0;
      PHED73(name, IND, static_cast<int>(g.nref()), status);
    }
    if (!releaseOld(old)) {
      if (rifKaplFlag() == kKaplWriteProtected) return protectedLines("PTAB73", IERR);
      rifKaplClear();
      IERR = kRifReleaseFailed;
      rifPrint(" *** ERROR PTAB73, ERROR FLAG=" + rioEditInt(IERR, 6) + "     Error releasing pointer table.");
      return;
    }
  }
  updateDirectory(name, g);
  if (ps() >= 2) {
    rifPrint("     Pointer table created. IDGR: " + name + " IND:" + rioEditInt(IND, 8));
    rifPrint("     NREF:" + rioEditInt(g.nref(), 8) + "ITAB:" + extentsText(wanted, 8));
  }
}

}  // namespace

void PTAB73(std::string_view IDGR, std::span<const int> ITAB, int ITYP, int& IERR) {
  declareTable(IDGR, ITAB, ITYP, false, IERR);
}

void rifDeclareFromInput(std::string_view IDGR, std::span<const int> ITAB, int ITYP, int& IERR) {
  declareTable(IDGR, ITAB, ITYP, true, IERR);
}

void PTCL73(std::string_view IDGR, int& IERR) {
  IERR = 0;
  if (rifOutputKind() != kKindKaplin) return;
  const std::string name = rifName8(IDGR);
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGO73(IDGR, IND, NREF, IREC, status);
  if (IND == 0) return;
  RifGroup& g = rifGroupAt(IND);
  if (!g.temporary()) return;
  const RifGroup temp = g;
  auto writeFailed = [&]() {
    rifKaplClear();
    IERR = kRifWriteTableFailed;
    rifPrint(" *** ERROR FROM PTCL73, ERROR FLAG=" + rioEditInt(IERR, 6));
    rifPrint("     Error writing to pointer table.");
  };
  auto readFailed = [&]() {
    rifKaplClear();
    IERR = kRifReadTableFailed;
    rifPrint(" *** ERROR FROM PTCL73, ERROR FLAG=" + rioEditInt(IERR, 6));
    rifPrint("     Error reading from pointer table.");
  };
  const std::int64_t nref = g.nref();
  g.IFTAB = rifOutputFile();
  g.IHTAB = 0;
  g.IPTAB = 0;
  g.IATAB = 0;
  g.NWALL = g.NWTAB;
  if (nref >= 2) g.NWALL2 = g.NWTAB2;
  if (nref == 3) g.NWALL3 = g.NWTAB3;
  PHED73(name, IND, static_cast<int>(nref), status);
  if (status < 0) {
    IERR = status;
    return;
  }
  if (nref <= 1) {
    if (!copyWords(temp, temp.IPTAB, g, g.IPTAB, temp.NWTAB + 1)) return writeFailed();
    g.IDSEQ = 0;
  } else {
    if (!clearTable(g.IFTAB, g.IPTAB, rifTableExtent(g) + 1)) return writeFailed();
    const bool chained = g.irec() == 5;
    const std::int64_t ntab = g.ntab();
    std::array<std::int64_t, kRifCopyBlock> list{};
    for (std::int64_t done = 0; done < temp.IDSEQ;) {
      const std::int64_t m = std::min<std::int64_t>(kRifCopyBlock, temp.IDSEQ - done);
      if (!tableRead(temp, temp.IPTAB + 1 + done, std::span(list.data(), static_cast<std::size_t>(m))))
        return readFailed();
      for (std::int64_t i = 0; i < m; ++i) {
        const std::int64_t p = list[static_cast<std::size_t>(i)];
        if (p == 0) continue;
        std::array<std::int64_t, 3> ref{};
        if (!rifRecordReferences(g, p, ref)) return readFailed();
        bool inside = true;
        const std::array<std::int64_t, 3> ext{g.NWALL, g.NWALL2, g.NWALL3};
        for (std::int64_t k = 0; k < nref; ++k)
          if (ref[static_cast<std::size_t>(k)] < 1 || ref[static_cast<std::size_t>(k)] > ext[static_cast<std::size_t>(k)])
            inside = false;
        if (!inside) return readFailed();
        const std::int64_t entry = nref == 2 ? g.IPTAB + (ref[0] - 1) * g.NWALL2 + ref[1]
                                             : g.IPTAB + ((ref[0] - 1) * g.NWALL2 + (ref[1] - 1)) * g.NWALL3 + ref[2];
        std::array<std::int64_t, 1> current{};
        if (!rifReadIntegers(g.IFTAB, entry, current)) return readFailed();
        if (current[0] == 0) {
          const std::array<std::int64_t, 1> v{p};
          if (!rifWriteIntegers(g.IFTAB, entry, v)) return writeFailed();
          g.IPSEQ = entry;
          continue;
        }
        if (chained) {
          std::int64_t last = 0;
          if (!rifAppendToChain(g.IFTAB, ntab, current[0], p, last)) {
            rifKaplClear();
            IERR = kRifHeaderOnFile;
            rifPrint(" *** ERROR FROM PTCL73, ERROR FLAG=" + rioEditInt(IERR, 6));
            rifPrint("     Error in chaining of records. IDGR:" + name);
            rifPrint(std::string(16, ' ') + rioEditInt(IND, 8) + rioEditInt(temp.IATAB, 8) + rioEditInt(g.IFTAB, 8) + rioEditInt(entry, 8) +
                     rioEditInt(current[0], 8) + rioEditInt(p, 8) + rioEditInt(ref[0], 8) + rioEditInt(ref[1], 8));
            return;
          }
          g.IPSEQ = last;
          continue;
        }
        IERR = kRifRecordExists;
        if (ps() >= 1) {
          std::string line = "     Record is already established. IDGR:" + name + rioEditInt(nref, 8);
          for (std::int64_t k = 0; k < nref; ++k) line += rioEditInt(ref[static_cast<std::size_t>(k)], 8);
          rifPrint(line);
          rifPrint(std::string(20, ' ') + rioEditInt(IND, 8) + rioEditInt(temp.IATAB, 8) + rioEditInt(g.IFTAB, 8) + rioEditInt(entry, 8) +
                   rioEditInt(current[0], 8) + rioEditInt(p, 8));
        }
      }
      done += m;
    }
    // The header's used extents follow the records entered.
    int st = 0;
    PHED73(name, IND, static_cast<int>(nref), st);
  }
  int err = 0;
  UNSFRE(static_cast<int>(temp.IATAB), err);
  if (err != 0) {
    IERR = kRifNoScratchArray;
    rifPrint(" *** ERROR PTCL73, FLAG=" + rioEditInt(IERR, 6) + " Scratch array not available.");
  }
  updateDirectory(name, g);
  if (ps() >= 2) rifPrint("     Pointer table completed. IDGR: " + name + rioEditInt(IND, 8));
}

void PHED73(std::string_view IDGR, int IND, int /*NREF: the group's own count governs*/, int& IERR) {
  IERR = 0;
  const std::string name = rifName8(IDGR);
  auto fail = [&](int code, std::initializer_list<std::string> lines) {
    IERR = code;
    for (const std::string& l : lines) rifPrint(l);
    rifErrorReturn("PHED73", IERR);
  };
  if (rifOutputKind() != kKindKaplin) return fail(kRifBadFileType, {"     Impossible file type."});
  RifGroup& g = rifGroupAt(IND);
  const std::int64_t F = g.IFTAB;
  if (F <= 0) return;
  const std::int64_t L = rifIntegerLength(F);
  std::int64_t IB = 3;
  std::int64_t LH = 0;
  auto corrupt = [&]() {
    IERR = kRifHeaderCorrupt;
    rifPrint("     Pointer table is empty or corrupted, IDGR:" + name);
    const std::array<std::pair<const char*, std::int64_t>, 8> fields{{{"         IATAB", g.IATAB},
                                                                      {"         IPTAB", g.IPTAB},
                                                                      {"         NWTAB", g.NWTAB},
                                                                      {"         NWALL", g.NWALL},
                                                                      {"         IDSEQ", g.IDSEQ},
                                                                      {"         IFTAB", g.IFTAB},
                                                                      {"         NRTAB", g.NRTAB},
                                                                      {"         IPSEQ", g.IPSEQ}}};
    for (const auto& [label, value] : fields) rifPrint(std::string(label) + rioEditInt(value, 10));
    rifErrorReturn("PHED73", IERR);
  };
  if (ftTrimmed(name).empty()) return corrupt();
  if (g.IHTAB > 0) {
    std::string onFile;
    std::vector<std::int64_t> after;
    if (!rifReadHeaderStart(F, g.IHTAB, 1, onFile, IB, after) || after.empty()) {
      rifKaplClear();
      return fail(kRifReadTableFailed, {"     Error reading from to pointer table."});
    }
    if (ftTrimmed(onFile).empty() || !ftEqual(onFile, name)) return corrupt();
    LH = after[0];
  }
  const std::int64_t nref = g.nref();
  auto writeFailed = [&]() {
    if (rifKaplFlag() == kKaplWriteProtected) return protectedLines("PHED73", IERR);
    rifKaplClear();
    fail(kRifWriteTableFailed, {"     Error writing to pointer table."});
  };
  if (g.IATAB == 0 && g.IHTAB > 0) {
    if (nref <= 1 && LH != 5) {
      rifKaplClear();
      return fail(kRifHeaderOnFile, {"     Error in pointer table header on file."});
    }
    const std::vector<std::int64_t> words = rifHeaderWords(g);
    if (LH == 5) {
      const std::array<std::int64_t, 1> used{words[3]};
      if (!rifWriteIntegers(F, g.IHTAB + IB + 3, used)) return writeFailed();
      return;
    }
    const std::array<std::int64_t, 1> a{g.NWTAB};
    const std::array<std::int64_t, 1> b{g.NWTAB2};
    const std::array<std::int64_t, 1> c{g.NWTAB3};
    if (!rifWriteIntegers(F, g.IHTAB + IB + 3, a) || !rifWriteIntegers(F, g.IHTAB + IB + 5, b)) return writeFailed();
    if (nref == 3 && !rifWriteIntegers(F, g.IHTAB + IB + 7, c)) return writeFailed();
    return;
  }
  if (g.IHTAB != 0) return;  // a table in a scratch array keeps its header
  std::vector<std::int64_t> words = rifHeaderWords(g);
  LH = static_cast<std::int64_t>(words.size());
  const std::int64_t total = IB + LH + rifTableExtent(g) + 1;
  std::int64_t file = F;
  const std::int64_t p = IAMI03(file, total);
  if (rifKaplFailed() || p <= 0) {
    if (rifKaplFlag() == kKaplAllocProtected) return protectedLines("PHED73", IERR);
    const std::int64_t flag = rifKaplFlag();
    rifKaplClear();
    IERR = kRifAllocTableFailed;
    rifPrint(" *** ERROR PHED73, FLAG=" + rioEditInt(IERR, 6) + " REZ ERROR FLAG=" + rioEditInt(flag, 6));
    rifPrint("     Error in allocation of pointer table." + rioEditInt(F, 8) + rioEditInt(total, 12) + rioEditInt(nref, 8) +
             rioEditInt(IND, 8));
    rifErrorReturn("PHED73", IERR);
    return;
  }
  g.IHTAB = p;
  if (nref <= 1 || g.IPTAB == 0) g.IPTAB = p + IB + LH;
  words[2] = g.IPTAB;
  const std::array<std::int32_t, 3> packed = rifPackName(name);
  bool ok = true;
  if (L == 1) {
    std::int64_t q = p;
    mdWriteValues(F, q, 3, packed);
    ok = !rifKaplFailed() && rifWriteIntegers(F, p + 3, words);
  } else {
    std::vector<std::int64_t> all{packed[0], packed[1], packed[2]};
    all.insert(all.end(), words.begin(), words.end());
    ok = rifWriteIntegers(F, p, all);
  }
  if (!ok) return writeFailed();
  if (nref >= 2 && ps() >= 1)
    rifPrint("     Pointer table for " + name + (LH == 5 ? " in compatible form on file." : " in expanded format on file."));
}

void CHNK73(std::string_view IDGR, std::span<const int> IREF, int, std::int64_t IFILE, std::int64_t& IP,
            std::int64_t NW, int& IERR) {
  RifCom& r = rifcom();
  IERR = 0;
  auto failed = [&]() {
    const std::int64_t flag = rifKaplFlag();
    rifKaplClear();
    if (flag == kKaplAllocProtected) {
      IERR = kRifWriteProtected;
      rifPrint("     Writing is not allowed on this file.");
      return;
    }
    IERR = kRifAllocRecordFailed;
    rifPrint(" *** ERROR CHNK73, FLAG=" + rioEditInt(IERR, 6) + " REZ ERROR FLAG=" + rioEditInt(flag, 6));
    rifPrint("     Error in allocation of result file record." + rifName8(IDGR) + rioEditInt(IFILE, 8) + rioEditInt(NW, 8));
  };
  if (IFILE < 0) return;
  if (IFILE == 0) {
    for (int s = 1; s <= r.streamCount; ++s) {
      RifChunkStream& st = r.streams[static_cast<std::size_t>(s)];
      // The data handling system takes back only whole allocation blocks:
      // a chunk is given back when nothing of it was used.
      if (st.remaining > 0 && st.remaining == r.chunkSize && r.chunkFile > 0)
        REMS03(r.chunkFile, st.position, st.remaining);
      st = RifChunkStream{};
    }
    r.streamCount = 0;
    r.chunkFile = 0;
    r.chunkGroup = FixedText<8>{};
    if (rifKaplFailed()) failed();
    return;
  }
  if (r.chunkFile == 0) {
    r.chunkFile = IFILE;
    r.chunkGroup = IDGR;
    std::int64_t nwr = 1024;
    std::int64_t nspi = 2;
    IDHS00("NWR", nwr, kParmGet);
    IDHS00("NSPI", nspi, kParmGet);
    r.chunkNspi = std::max<std::int64_t>(nspi, 1);
    r.chunkSize = std::max<std::int64_t>(nwr * r.chunkNspi, 1);
  }
  auto direct = [&](std::int64_t n) {
    std::int64_t f = IFILE;
    IP = IAMS03(f, n);
    if (rifKaplFailed() || IP <= 0) failed();
  };
  if (IFILE != r.chunkFile) {
    if (NW > 0) direct(NW);
    return;
  }
  auto newChunk = [&](RifChunkStream& st) {
    std::int64_t f = IFILE;
    const std::int64_t p = IAMS03(f, r.chunkSize);
    if (rifKaplFailed() || p <= 0) return false;
    std::int64_t size = r.chunkSize;
    const std::int64_t rest = p % r.chunkSize;
    if (rest >= 2) {
      REMS03(IFILE, p + r.chunkSize - (rest - 1), rest - 1);
      if (rifKaplFailed()) return false;
      size -= rest - 1;
    }
    st.position = p;
    st.remaining = size;
    return true;
  };
  const int first = IREF.empty() ? 1 : IREF[0];
  const int stream = std::clamp(first, 1, kRifMaxStreams);
  for (int s = r.streamCount + 1; s <= stream; ++s) {
    if (!newChunk(r.streams[static_cast<std::size_t>(s)])) return failed();
    r.streamCount = s;
  }
  if (NW <= 0) return;
  if (NW >= r.chunkSize) return direct(NW);
  const std::int64_t n = (NW + r.chunkNspi - 1) / r.chunkNspi * r.chunkNspi;
  RifChunkStream& st = r.streams[static_cast<std::size_t>(stream)];
  while (st.remaining < n)
    if (!newChunk(st)) return failed();
  IP = st.position;
  st.position += n;
  st.remaining -= n;
}

}  // namespace liskavor
