// Reading records of the direct-access input file: in a group's sequential
// order, by reference numbers, counting them, and unpacking text records.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "filestore/kaplmsg.h"
#include "filestore/mdxfer.h"
#include "interface_file/rif.h"
#include "interface_file/rifcard.h"
#include "interface_file/rifrec.h"
#include "interface_file/rifseq.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Doubles converted at a time (the work area of eight-byte records).
constexpr std::int64_t kConversionSize = 1088;
// Work buffer of a text record.
constexpr int kTextBuffer = 1024;

int ps() { return rifcom().printSwitch; }

// The four printed values start as zeros, so a record with fewer values still gives four columns:
// with nw = 2 the line shows two values and two zeros. Both nw and the span's size bound the copy.
std::string echoLine(std::string_view name, std::span<const float> record, int nw) {
  std::string line(19, ' ');
  line += rifName8(name);
  std::array<double, 4> v{};
  for (int k = 0; k < 4 && k < nw && k < static_cast<int>(record.size()); ++k) v[static_cast<std::size_t>(k)] = record[static_cast<std::size_t>(k)];
  for (double x : v) line += rifFormatNumber(x, 16);
  return line;
}

int inputSlotNumber() { return rifcom().inputSlot; }

// Reads one table entry of group g.
bool readEntry(const RifGroup& g, std::int64_t position, std::int64_t& value) {
  std::array<std::int64_t, 1> v{};
  if (!rifTableRead(g, position, v)) return false;
  value = v[0];
  return true;
}

// Reads out.size() values of group g's precision from position `from` on,
// eight-byte values rounded to four-byte reals through the conversion
// array, the first of them word FIRSTWORD of its record; the first value
// that no four-byte real holds is noted with its word. False when the
// data handling system's flag is negative.
bool readValues(const RifGroup& g, std::int64_t from, std::span<float> out, std::int64_t firstWord) {
  std::int64_t q = from;
  const auto n = static_cast<std::int64_t>(out.size());
  // Groups whose ntab() is 2 hold eight-byte values and go through the conversion array further
  // down. Other groups are read straight into out.
  if (g.ntab() != 2) {
    if (n > 0) MARS02(g.IFTAB, q, n, out);
    return !rifKaplFailed();
  }
  std::array<double, kConversionSize> buffer{};
  RifCom& r = rifcom();
  // The values come in blocks of at most kConversionSize: n = 2500 is read as 1088, 1088 and 324.
  // The loop does not advance q itself, so it relies on MARD02 moving q past the values just read.
  for (std::int64_t done = 0; done < n;) {
    const std::int64_t m = std::min(kConversionSize, n - done);
    MARD02(g.IFTAB, q, m, std::span(buffer.data(), static_cast<std::size_t>(m)));
    if (rifKaplFailed()) return false;
    for (std::int64_t i = 0; i < m; ++i) {
      const double v = buffer[static_cast<std::size_t>(i)];
      // valueBeyondWord = 0 means that nothing is noted yet, so a caller must zero it before the
      // read or an old note would hide a new one. With firstWord 1, done 1088 and i 3 the noted
      // word is 1092.
      if (rifToSingle(v, out[static_cast<std::size_t>(done + i)]) == kRifSingleOverflow && r.valueBeyondWord == 0) {
        r.valueBeyond = v;
        r.valueBeyondWord = firstWord + done + i;
      }
    }
    done += m;
  }
  return true;
}

// The nearest integer of value 1 of the record at address A (its count).
bool readCount(const RifGroup& g, std::int64_t A, std::int64_t& count) {
  std::int64_t q = A;
  if (g.ntab() == 2) {
    std::array<double, 1> d{};
    MARD02(g.IFTAB, q, 1, d);
    count = rifNearest(d[0]);
  } else {
    std::array<float, 1> f{};
    MARS02(g.IFTAB, q, 1, f);
    count = rifNearest(f[0]);
  }
  // count has been assigned by now whether or not the read worked, so a caller may use it only
  // when this returns true.
  return !rifKaplFailed();
}

// Reads the record at address A: NW from value 1, cut to NDIM (7304). The
// status is 0, 7304, -7356 (value 1 not positive) or -7325 (not readable).
int readRecordAt(const RifGroup& g, std::int64_t A, std::span<float> RECORD, int NDIM, int& NW, std::int64_t& first) {
  NW = 0;
  first = 0;
  // These three notes tell the caller why a read ended badly. They are cleared first so that they
  // describe this read and not an earlier one.
  rifcom().emptyCount.reset();
  rifcom().unreadCount.reset();
  rifcom().outsideAt.reset();
  if (!readCount(g, A, first)) {
    // A position past what the data handling system addresses at all
    // (from 2^56 words on) lies outside the file as surely as one past
    // its data.
    if (rifKaplFlag() == kMdReadOutside || (A > 0 && rifKaplFlag() == kMdBadArgument)) rifcom().outsideAt = A;
    return kRifReadDirectFailed;
  }
  if (first <= 0) {
    // The count is noted here and also handed back in first, which the callers print in their
    // message about the destroyed record.
    rifcom().emptyCount = first;
    return kRifRecordDestroyed;
  }
  int status = 0;
  std::int64_t n = first;
  // The smaller of NDIM and the span's size is the limit, so an NDIM larger than the buffer cannot
  // make the read run past it. With a count of 500, NDIM 200 and a span of 300, 200 values are
  // read and the status is 7304. A negative NDIM gives no values.
  const std::int64_t room = std::min<std::int64_t>(NDIM, static_cast<std::int64_t>(RECORD.size()));
  if (n > room) {
    n = std::max<std::int64_t>(room, 0);
    status = kRifTruncated;
  }
  rifcom().valueBeyondWord = 0;
  if (!readValues(g, A, RECORD.first(static_cast<std::size_t>(n)), 1)) {
    // The count itself could be read but the values run outside the file, so the count is kept as
    // a sign of a record cut off by the file's end.
    if (rifKaplFlag() == kMdReadOutside) rifcom().unreadCount = first;
    return kRifReadDirectFailed;
  }
  // NW is set only once the values are in, so it stays 0 on the failure paths, although RECORD may
  // by then hold some of the values.
  NW = static_cast<int>(n);
  return status;
}

// The length of refs decides how many reference numbers are printed, and nrefDigits is the width
// of the NREF field, which directReadPart narrows to 4.
void destroyedLines(std::string_view name, std::int64_t pointer, std::int64_t nwg, std::int64_t nref,
                    std::span<const std::int64_t> refs, int nrefDigits = 8) {
  rifPrint("     Record is empty or destroyed. IDGR:" + rifName8(name));
  rifPrint("     POINTER:" + rioEditInt(pointer, 12) + " NWG:" + rioEditInt(nwg, 8));
  std::string line = "     NREF:" + rioEditInt(nref, nrefDigits) + " IREF:";
  for (std::int64_t r : refs) line += rioEditInt(r, 8);
  rifPrint(line);
}

// The next position of a group in its order; false when the positions run
// out. Positions of 0 mean before the first record.
bool step(const RifGroup& g, std::array<std::int64_t, 3>& r) {
  const std::int64_t nref = g.nref();
  // A table of at most one reference number is walked over its used extent, a larger one over its
  // allocated extents. The second walk therefore also meets allocated entries that were never
  // filled, and the caller must skip entries that hold no position.
  const std::array<std::int64_t, 3> m{nref <= 1 ? g.NWTAB : g.NWALL, g.NWALL2, g.NWALL3};
  if (nref <= 1) {
    ++r[0];
    return r[0] <= m[0];
  }
  auto valid = [&]() {
    for (std::int64_t k = 0; k < nref; ++k)
      if (r[static_cast<std::size_t>(k)] < 1 || r[static_cast<std::size_t>(k)] > m[static_cast<std::size_t>(k)])
        return false;
    return true;
  };
  // A first number of 0 means the walk has not begun. It then starts on the first entry instead of
  // stepping, which would skip that entry, and valid() ends the walk at once if an extent is 0.
  const bool fresh = r[0] == 0;
  if (fresh) {
    r = {1, 1, nref == 3 ? 1 : 0};
    return valid();
  }
  // Which reference steps fastest, then next, then slowest.
  std::array<int, 3> order{};
  // order lists indexes into r from the fastest to the slowest, with -1 closing the shorter list.
  // An ISQORD outside the listed values leaves r where it is, so the group stays on its present
  // record.
  const std::int64_t o = g.ISQORD;
  if (nref == 2) {
    if (o == 1) order = {1, 0, -1};
    else if (o == 2) order = {0, 1, -1};
    else return valid();
  } else {
    if (o == 1) order = {2, 1, 0};
    else if (o == 2) order = {2, 0, 1};
    else if (o == 3) order = {0, 1, 2};
    else return valid();
  }
  // The references turn like a counter: one at its limit goes back to 1 and carries into the next
  // slower one. With extents 3 by 4 and ISQORD 1, (1,4) is followed by (2,1); with ISQORD 2, (3,1)
  // is followed by (1,2). After (3,4) both are reset and the loop falls through to false.
  for (int k : order) {
    if (k < 0) break;
    const auto i = static_cast<std::size_t>(k);
    if (r[i] < m[i]) {
      ++r[i];
      return valid();
    }
    r[i] = 1;
  }
  return false;
}

// Entries are numbered from 1 after IPTAB, the last reference fastest. The strides are the
// allocated extents, not the used ones, since unused entries keep their place in the table. With
// IPTAB 100 and NWALL2 4, (2,3) is at 100 + 4 + 3 = 107; with NWALL3 5 as well, (2,3,1) is at 100
// + (4 + 2) x 5 + 1 = 131.
std::int64_t entryPosition(const RifGroup& g, const std::array<std::int64_t, 3>& r) {
  switch (g.nref()) {
    case 2: return g.IPTAB + (r[0] - 1) * g.NWALL2 + r[1];
    case 3: return g.IPTAB + ((r[0] - 1) * g.NWALL2 + (r[1] - 1)) * g.NWALL3 + r[2];
    default: return g.IPTAB + r[0];
  }
}

// Reads the record that follows the group's stored position: the next link if a chain is open,
// else the next table entry that holds a record. IERR must be 0 on entry, because a plain success
// does not set it. The position lives in IDSEQ, IDSEQ2, IDSEQ3 and IPSEQ of the group, shared with
// GRES73 and GREM73.
void directRead(FText IDGR, int& NW, std::span<float> RECORD, int NDIM, int& IERR) {
  const std::string name(std::string_view(IDGR.data(), IDGR.size()));
  if (ps() >= 3) rifPrint("     GREC73, IDGR: " + rifName8(name));
  int IND = 0, NREF = 0, IREC = 0, status = 0;
  FDGI73(name, IND, NREF, IREC, status);
  if (IND == 0) {
    IERR = kRifNoGroup;
    if (ps() >= 1) rifPrint("     Pointer table does not exist. IDGR: " + rifName8(name));
    return;
  }
  RifGroup& g = rifGroupAt(IND);
  std::int64_t A = 0;
  // The walk runs on a copy of the position and is stored back only when an entry has been found.
  // A table that cannot be read thus leaves the group where it was.
  std::array<std::int64_t, 3> r{g.IDSEQ, g.IDSEQ2, g.IDSEQ3};
  // IPSEQ above 0 is the address of the next record of a chain begun by an earlier call. It is
  // read without touching the table, and the reference numbers stay those of the chain's first
  // record.
  if (g.irec() == 5 && g.IPSEQ > 0) {
    A = g.IPSEQ;
  } else {
    // With two or three references the place of an entry depends on the allocated extents, so
    // nothing can be located while NWALL is not yet set.
    if (g.nref() >= 2 && g.NWALL <= 0) {
      IERR = kRifTemporaryTable;
      if (ps() >= 1) rifPrint("     Pointer table is temporary and not completed." + rifName8(name));
      return;
    }
    // Entries of 0 or less hold no record and are passed over, so gaps in the numbering do not end
    // the walk.
    while (A <= 0) {
      if (!step(g, r)) {
        // Running off the end clears the stored position, so the next call starts again at the
        // group's first record.
        g.IDSEQ = g.IDSEQ2 = g.IDSEQ3 = g.IPSEQ = 0;
        IERR = kRifEndOfGroup;
        if (ps() >= 1) rifPrint("     End of data group type." + rifName8(name));
        return;
      }
      if (!readEntry(g, entryPosition(g, r), A)) {
        rifKaplClear();
        IERR = kRifReadTableFailed;
        rifPrint("     Error reading pointer table.");
        rifErrorReturn("GREC73", IERR);
        return;
      }
      // An order that stays on the positioned record finds it empty once.
      if (A <= 0 && g.nref() >= 2 && !(g.ISQORD >= 1 && g.ISQORD <= (g.nref() == 2 ? 2 : 3)) && r[0] != 0) {
        // Such an order makes step() return the same entry again, so without this exit the loop
        // would never end on an empty one.
        g.IDSEQ = r[0];
        g.IDSEQ2 = r[1];
        g.IDSEQ3 = r[2];
        IERR = kRifEndOfGroup;
        return;
      }
    }
    g.IDSEQ = r[0];
    g.IDSEQ2 = r[1];
    g.IDSEQ3 = r[2];
  }
  if (g.irec() == 5) {
    std::int64_t next = 0;
    if (!rifReadChainWord(g.IFTAB, g.ntab(), A, next)) {
      rifKaplClear();
      IERR = kRifReadDirectFailed;
      rifPrint("     Error reading addressable results file." + rifName8(name));
      rifErrorReturn("GREC73", IERR);
      return;
    }
    // The link is stored before the record itself is read, and 0 closes the chain. The next call
    // then either follows the link or goes back to stepping through the table.
    g.IPSEQ = next > 0 ? next : 0;
    IERR = next > 0 ? kRifChainMore : kRifChainLast;
  }
  std::int64_t first = 0;
  const int st = readRecordAt(g, A, RECORD, NDIM, NW, first);
  if (st == kRifRecordDestroyed) {
    IERR = st;
    destroyedLines(name, A, first, g.nref(), r);
    rifErrorReturn("GREC73", IERR);
    return;
  }
  if (st == kRifReadDirectFailed) {
    rifKaplClear();
    IERR = st;
    rifPrint("     Error reading addressable results file." + rifName8(name) + rioEditInt(g.nref(), 8) + rioEditInt(g.irec(), 8) +
             rioEditInt(rifGroupOf(IND), 8) + rioEditInt(r[0], 8));
    rifErrorReturn("GREC73", IERR);
    return;
  }
  // Truncation replaces the chain status in IERR. IPSEQ still holds the link, so the next call
  // continues the chain all the same.
  if (st == kRifTruncated) IERR = st;
  TXTT73(name, inputSlotNumber(), RECORD, NW);
  if (ps() >= 3) rifPrint(echoLine(name, RECORD, NW));
}

}  // namespace

// The outputs are cleared before the input's kind is looked at, since directRead reports a success
// without a chain or truncation by leaving IERR alone. Direct-access input goes through the
// pointer table, formatted and unformatted input through rifReadSequential, and other kinds are
// refused.
void GREC73(FText IDGR, int& NW, std::span<float> RECORD, int NDIM, int& IERR) {
  IERR = 0;
  NW = 0;
  const std::string_view kind = rifInputKind();
  if (kind == kKindKaplin) return directRead(IDGR, NW, RECORD, NDIM, IERR);
  if (kind == kKindFormatted || kind == kKindUnformatted) return rifReadSequential(IDGR, NW, RECORD, NDIM, IERR);
  IERR = kRifBadFileType;
  rifPrint("     Impossible file type for operation. " + std::string(kind));
  rifErrorReturn("GREC73", IERR);
}

// Looks up the entry for the given reference numbers, reads the record it points to and checks
// that the record carries the same numbers. The group is left positioned there, so a following
// GREC73 on direct-access input goes on from this record, or along its chain.
void GRES73(std::string_view IDGR, int& NW, std::span<const int> IREF, int NREF, std::span<float> RECORD, int NDIM,
            int& IERR) {
  IERR = 0;
  NW = 0;
  if (rifInputKind() != kKindKaplin) {
    IERR = kRifBadFileType;
    rifPrint("     Impossible file type for operation." + std::string(rifInputKind()));
    rifErrorReturn("GRES73", IERR);
    return;
  }
  const std::string name = rifName8(IDGR);
  std::array<std::int64_t, 3> ref{};
  // The first number is taken even when NREF is 0, because a group without reference numbers is
  // addressed by entry number: IREF {7} with NREF 0 means entry 7.
  for (std::size_t k = 0; k < 3 && k < IREF.size() && static_cast<int>(k) < std::max(NREF, 1); ++k) ref[k] = IREF[k];
  auto refsText = [&](std::int64_t n) {
    std::string t;
    for (std::int64_t k = 0; k < std::max<std::int64_t>(n, 1); ++k) t += rioEditInt(ref[static_cast<std::size_t>(k)], 8);
    return t;
  };
  if (ps() >= 3) rifPrint("     GRES73, IDGR: " + name + refsText(NREF));
  int IND = 0, nref = 0, irec = 0, status = 0;
  FDGI73(name, IND, nref, irec, status);
  if (IND == 0) {
    IERR = kRifNoGroup;
    if (ps() >= 1) rifPrint("     Pointer table does not exist, IDGR:" + name);
    return;
  }
  RifGroup& g = rifGroupAt(IND);
  // A group without reference numbers accepts whatever NREF the caller gives. For the others a
  // differing NREF is reported, but the read goes on with the group's own count.
  if (nref != 0 && NREF != nref) {
    rifPrint("     Wrong number of Reference values. IDGR:" + name);
    rifPrint(" NIREF:" + rioEditInt(NREF, 8) + " NREF:" + rioEditInt(nref, 8));
    // The group's own count governs: its missing references read as 0.
    for (std::size_t k = static_cast<std::size_t>(std::clamp(NREF, 0, 3)); k < 3; ++k) ref[k] = 0;
    // With NREF 1 for a group of two references, IREF {4, 9} still gives (4,9), as the second
    // number is there in the span. IREF {4} gives (4,0), which the range check then rejects.
    for (std::size_t k = 0; k < 3 && k < IREF.size(); ++k)
      if (static_cast<int>(k) < nref) ref[k] = IREF[k];
  }
  bool valid = false;
  std::int64_t entry = 0;
  // Two and three references are checked against the allocated extents that also form the strides.
  // A second number above NWALL2 would otherwise land in the next row: with NWALL2 4, (1,5) has
  // the same place as (2,1). With at most one reference the used extent is the limit.
  switch (g.nref()) {
    case 2:
      valid = g.NWALL != 0 && ref[0] >= 1 && ref[0] <= g.NWALL && ref[1] >= 1 && ref[1] <= g.NWALL2;
      break;
    case 3:
      valid = g.NWALL != 0 && ref[0] >= 1 && ref[0] <= g.NWALL && ref[1] >= 1 && ref[1] <= g.NWALL2 && ref[2] >= 1 &&
              ref[2] <= g.NWALL3;
      break;
    default: valid = ref[0] >= 1 && ref[0] <= g.NWTAB;
  }
  if (!valid || (g.temporary() && g.nref() >= 2)) {
    IERR = kRifOutsideTable;
    if (ps() >= 1)
      rifPrint("     Reference outside pointer table. IDGR:" + name + " NREF:" + rioEditInt(g.nref(), 8) + " IREF:" +
               refsText(g.nref()));
    return;
  }
  entry = entryPosition(g, ref);
  // The position is stored before the entry is read, so a reference with no record, or an entry
  // that cannot be read, still moves the group there.
  g.IDSEQ = ref[0];
  g.IDSEQ2 = ref[1];
  g.IDSEQ3 = ref[2];
  std::int64_t A = 0;
  if (!readEntry(g, entry, A)) {
    rifKaplClear();
    IERR = kRifReadTableFailed;
    rifPrint("     Error reading from pointer table.");
    rifErrorReturn("GRES73", IERR);
    return;
  }
  if (A <= 0) {
    IERR = kRifNoRecord;
    if (ps() >= 1)
      rifPrint("     Record does not exist. IDGR:" + name + " NREF:" + rioEditInt(g.nref(), 8) + " IREF:" + refsText(g.nref()));
    return;
  }
  if (g.irec() == 5) {
    std::int64_t next = 0;
    if (rifReadChainWord(g.IFTAB, g.ntab(), A, next)) {
      g.IPSEQ = next > 0 ? next : 0;
      IERR = next > 0 ? kRifChainMore : kRifChainLast;
    } else {
      // Unlike in directRead, a link that cannot be read does not end the call. The record is
      // still read, without a chain status.
      rifKaplClear();
    }
  }
  std::int64_t first = 0;
  const int st = readRecordAt(g, A, RECORD, NDIM, NW, first);
  if (st == kRifReadDirectFailed) {
    rifKaplClear();
    IERR = st;
    rifPrint("     Error reading from results file.");
    rifErrorReturn("GRES73", IERR);
    return;
  }
  // A readable record must also prove to be the one asked for: its own values at the places given
  // by rifReferenceValues have to round to the requested numbers.
  bool match = st != kRifRecordDestroyed;
  if (match && g.nref() >= 1 && g.nref() <= 3) {
    // k counts from 1. A place beyond the values read gives -1, which cannot equal a checked
    // reference, as those are at least 1. NDIM must therefore reach the last reference value, or a
    // sound record is reported as destroyed.
    auto value = [&](int k) -> std::int64_t { return k <= NW ? rifNearest(RECORD[static_cast<std::size_t>(k - 1)]) : -1; };
    const std::array<int, 3> at = rifReferenceValues(g);
    for (std::size_t k = 0; match && static_cast<std::int64_t>(k) < g.nref(); ++k) match = value(at[k]) == ref[k];
  }
  if (!match) {
    IERR = kRifRecordDestroyed;
    // The count shown is the record's own first value if that was not positive, else the number of
    // values read. In the first case NW is 0 and the loop that follows prints no values.
    destroyedLines(name, A, st == kRifRecordDestroyed ? first : NW, g.nref(), std::span(ref).first(static_cast<std::size_t>(std::max<std::int64_t>(g.nref(), 1))));
    rifPrint("     RECORD:");
    for (int k = 0; k < NW; k += 5) {
      std::string line;
      for (int j = k; j < std::min(NW, k + 5); ++j) {
        std::string field(12, ' ');
        int s = 0;
        rioWriteInternal(FText(field.data(), field.size()), "(1P,E12.4)", {static_cast<double>(RECORD[static_cast<std::size_t>(j)])}, s);
        line += field;
      }
      rifPrint(line);
    }
    rifErrorReturn("GRES73", IERR);
    return;
  }
  if (st == kRifTruncated) IERR = kRifTruncated;
  TXTT73(name, inputSlotNumber(), RECORD, NW);
  if (ps() >= 2) rifPrint(echoLine(name, RECORD, NW));
}

// Reads the record whose address lastWrite.existing holds. A record cut to the span's size counts
// as success, so a caller must compare NW with the record's own count to know whether it is whole.
// With no such address, or no group, the answer is false and NW is 0.
bool rifReadExistingRecord(std::span<float> RECORD, int& NW) {
  NW = 0;
  const RifWrittenRecord& w = rifcom().lastWrite;
  if (w.existing <= 0 || w.IND == 0) return false;
  std::int64_t first = 0;
  const int st = readRecordAt(rifGroupAt(w.IND), w.existing, RECORD, static_cast<int>(RECORD.size()), NW, first);
  if (st == kRifReadDirectFailed) rifKaplClear();
  return st == 0 || st == kRifTruncated;
}

// Gives the used extents from the group's data and counts the records by reading the table,
// including those reached through chains. NREC stays 0 on error paths because it is assigned only
// once a count is complete.
void GNRC73(std::string_view IDGR, int& NREC, std::span<int> IMAX, int& NREF, int& IERR) {
  NREC = 0;
  IERR = 0;
  auto setMax = [&](std::size_t k, std::int64_t v) {
    if (k < IMAX.size()) IMAX[k] = static_cast<int>(v);
  };
  if (rifInputKind() != kKindKaplin) {
    IERR = kRifBadFileType;
    rifPrint(" *** ERROR GNRC73, FLAG=" + rioEditInt(IERR, 6) + " Impossible file type for operation.");
    return;
  }
  const std::string name = rifName8(IDGR);
  int IND = 0, irec = 0;
  FDGI73(name, IND, NREF, irec, IERR);
  if (IERR == kRifNoGroup) {
    if (ps() >= 1) rifPrint(" No records of type " + name);
    // NREF comes from FDGI73 here, and as many maxima as it names are set to 0, so the caller does
    // not go on with old values.
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::clamp(NREF, 0, 3)); ++k) setMax(k, 0);
    return;
  }
  if (IERR == kRifUnknownType) {
    if (ps() >= 1) rifPrint(" Unknown data group type " + name);
    setMax(0, 0);
    return;
  }
  const RifGroup& g = rifGroupAt(IND);
  const std::int64_t nref = g.nref();
  setMax(0, g.NWTAB);
  if (nref >= 2) setMax(1, g.NWTAB2);
  if (nref == 3) setMax(2, g.NWTAB3);
  // Without reference numbers the used extent is taken as the number of records, and the table is
  // not read.
  if (nref == 0) {
    NREC = static_cast<int>(g.NWTAB);
    return;
  }
  auto failed = [&]() {
    rifKaplClear();
    IERR = kRifReadTableFailed;
    rifPrint(" *** ERROR GNRC73, FLAG=" + rioEditInt(IERR, 6) + "     Error reading pointer table.");
  };
  // Counts the records of one run of entries (and their chains).
  std::int64_t count = 0;
  auto countRun = [&](std::int64_t from, std::int64_t n) {
    std::array<std::int64_t, kRifCopyBlock> buf{};
    for (std::int64_t done = 0; done < n;) {
      const std::int64_t m = std::min<std::int64_t>(kRifCopyBlock, n - done);
      const auto piece = std::span(buf.data(), static_cast<std::size_t>(m));
      if (!rifTableRead(g, from + done, piece)) return false;
      for (std::int64_t v : piece) {
        if (v <= 0) continue;
        ++count;
        if (g.irec() != 5) continue;
        std::int64_t at = v;
        // The entry itself has been counted, and each link found adds one more. The limit
        // kRifMaxChain makes the loop end even if the links lead back to an earlier record.
        for (std::int64_t k = 0; k < kRifMaxChain; ++k) {
          std::int64_t next = 0;
          if (!rifReadChainWord(g.IFTAB, g.ntab(), at, next)) return false;
          if (next <= 0) break;
          ++count;
          at = next;
        }
      }
      done += m;
    }
    return true;
  };
  bool ok = true;
  if (nref == 1) {
    ok = countRun(g.IPTAB + 1, g.NWTAB);
  } else if (nref == 2 && g.NWTAB && g.NWTAB2 && g.NWALL && g.NWALL2) {
    // Each row is a run of its own, since the unused entries at its end lie between it and the
    // next. With IPTAB 100, NWALL2 10 and NWTAB2 3, row 2 is read from 111 to 113. If an extent is
    // 0 no run is made and the count is 0 without an error.
    for (std::int64_t a = 1; ok && a <= g.NWTAB; ++a) ok = countRun(g.IPTAB + (a - 1) * g.NWALL2 + 1, g.NWTAB2);
  } else if (nref == 3 && g.NWTAB && g.NWTAB2 && g.NWTAB3 && g.NWALL && g.NWALL2 && g.NWALL3) {
    for (std::int64_t a = 1; ok && a <= g.NWTAB; ++a)
      for (std::int64_t b = 1; ok && b <= g.NWTAB2; ++b)
        ok = countRun(g.IPTAB + ((a - 1) * g.NWALL2 + (b - 1)) * g.NWALL3 + 1, g.NWTAB3);
  }
  if (!ok) return failed();
  // The count is kept in 64 bits and limited to the largest int, so that a large one does not turn
  // negative.
  NREC = static_cast<int>(std::min<std::int64_t>(count, 2147483647));
  if (ps() >= 3) rifPrint("     GNRC73, IDGR: " + name + " NREC:" + rioEditInt(NREC, 8) + " IREF:" + rioEditInt(g.NWTAB, 8));
}

namespace {

// The group IDGR of the direct-access input file, quietly: nullptr with
// IERR 7308 for an input that is not direct-access, or FDGI73's status.
const RifGroup* inputGroup(std::string_view IDGR, int& IERR) {
  IERR = 0;
  if (rifInputKind() != kKindKaplin) {
    IERR = kRifBadFileType;
    return nullptr;
  }
  int IND = 0, nref = 0, irec = 0;
  FDGI73(rifName8(IDGR), IND, nref, irec, IERR);
  return IERR == 0 ? &rifGroupAt(IND) : nullptr;
}

}  // namespace

// Serves groups of exactly one reference number and gives the others the same status as a wrong
// file type. The work is done by rifFiledReferenceSets, so a table that cannot be read leaves REFS
// empty with IERR set.
void rifFiledReferences(std::string_view IDGR, std::vector<int>& REFS, int& IERR) {
  REFS.clear();
  const RifGroup* group = inputGroup(IDGR, IERR);
  if (group == nullptr) return;
  if (group->nref() != 1) {
    IERR = kRifBadFileType;
    return;
  }
  std::vector<std::array<int, 3>> sets;
  rifFiledReferenceSets(IDGR, sets, IERR);
  REFS.reserve(sets.size());
  for (const std::array<int, 3>& s : sets) REFS.push_back(s[0]);
}

namespace {

// Visits the entries of the used part of group g's pointer table, in its
// order of sequential reading 1 (the last reference fastest): VISIT(the
// reference numbers of the entry, what it holds). A group of no reference
// numbers has its NWTAB entries, numbered from 1. False when the table
// cannot be read.
template <typename Visit>
bool walkEntries(const RifGroup& g, Visit visit) {
  const auto clamp32 = [](std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, 2147483647)); };
  // The entries of one run, the last reference number from 1 on after the
  // leading ones in LEAD, read in blocks.
  const auto run = [&](std::int64_t from, std::int64_t n, std::array<int, 3> lead, std::size_t last) {
    std::array<std::int64_t, kRifCopyBlock> buf{};
    for (std::int64_t done = 0; done < n;) {
      const std::int64_t m = std::min<std::int64_t>(kRifCopyBlock, n - done);
      const auto piece = std::span(buf.data(), static_cast<std::size_t>(m));
      if (!rifTableRead(g, from + done, piece)) return false;
      for (std::int64_t i = 0; i < m; ++i) {
        // lead is the lambda's own copy, so writing the running number into it does not disturb
        // the caller's leading references. Numbers go on across blocks because done is part of the
        // sum.
        lead[last] = clamp32(done + i + 1);
        visit(lead, piece[static_cast<std::size_t>(i)]);
      }
      done += m;
    }
    return true;
  };
  if (g.nref() <= 1) return run(g.IPTAB + 1, g.NWTAB, {}, 0);
  bool ok = true;
  // The used extent is cut to the allocated one, as a longer run would read the next row's entries
  // under wrong numbers. A table with a zero extent is not an error: nothing is visited and the
  // result is true.
  if (g.nref() == 2 && g.NWALL2 > 0) {
    for (std::int64_t a = 1; ok && a <= g.NWTAB; ++a)
      ok = run(g.IPTAB + (a - 1) * g.NWALL2 + 1, std::min(g.NWTAB2, g.NWALL2), {clamp32(a), 0, 0}, 1);
  } else if (g.nref() == 3 && g.NWALL2 > 0 && g.NWALL3 > 0) {
    for (std::int64_t a = 1; ok && a <= g.NWTAB; ++a)
      for (std::int64_t b = 1; ok && b <= std::min(g.NWTAB2, g.NWALL2); ++b)
        ok = run(g.IPTAB + ((a - 1) * g.NWALL2 + (b - 1)) * g.NWALL3 + 1, std::min(g.NWTAB3, g.NWALL3),
                 {clamp32(a), clamp32(b), 0}, 2);
  }
  return ok;
}

// Common ending of the listing functions when the table cannot be read. Unlike the record reads it
// does not call rifErrorReturn, so the caller learns of the failure through IERR.
void tableUnreadable(int& IERR) {
  rifKaplClear();
  IERR = kRifReadTableFailed;
  rifPrint("     Error reading pointer table.");
}

}  // namespace

// Lists the reference numbers of entries that hold a record, in table order. A group without
// reference numbers gives 1 to NWTAB without a look at the table, so a number listed there does
// not prove that its entry holds a record.
void rifFiledReferenceSets(std::string_view IDGR, std::vector<std::array<int, 3>>& REFS, int& IERR) {
  REFS.clear();
  const RifGroup* group = inputGroup(IDGR, IERR);
  if (group == nullptr) return;
  const RifGroup& g = *group;
  if (g.nref() == 0) {
    for (std::int64_t k = 1; k <= g.NWTAB; ++k)
      REFS.push_back({static_cast<int>(std::min<std::int64_t>(k, 2147483647)), 0, 0});
    return;
  }
  if (walkEntries(g, [&](const std::array<int, 3>& ref, std::int64_t value) {
        if (value > 0) REFS.push_back(ref);
      }))
    return;
  // Entries are added while the table is being read, so a failure part of the way leaves a partial
  // list that must not reach the caller.
  REFS.clear();
  tableUnreadable(IERR);
}

// Keeps entries of any value but 0, negative ones included, where rifFiledReferenceSets keeps
// positive ones alone. The value is passed on with the numbers so that a caller can judge the
// address itself.
void rifFiledEntries(std::string_view IDGR, std::vector<RifFiledEntry>& ENTRIES, int& IERR) {
  ENTRIES.clear();
  const RifGroup* group = inputGroup(IDGR, IERR);
  if (group == nullptr) return;
  if (walkEntries(*group, [&](const std::array<int, 3>& ref, std::int64_t value) {
        if (value != 0) ENTRIES.push_back({ref, value});
      }))
    return;
  ENTRIES.clear();
  tableUnreadable(IERR);
}

// Looks for the first entry other than 0 in the part of the table that is allocated but lies
// beyond the used extents. False with IERR 0 means that none was found or that the table is
// temporary; a failed read gives false with IERR set.
bool rifEntryPastUsed(std::string_view IDGR, RifFiledEntry& ENTRY, int& IERR) {
  ENTRY = {};
  const RifGroup* group = inputGroup(IDGR, IERR);
  if (group == nullptr || group->temporary()) return false;
  const RifGroup& g = *group;
  const auto clamp32 = [](std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, 2147483647)); };
  bool found = false;
  // The entries from FROM on, N of them, the first standing for REF;
  // the reference numbers step as the table's layout has them (the last
  // fastest, within the allocated extents).
  const std::array<std::int64_t, 3> alloc{g.NWALL, g.NWALL2, g.NWALL3};
  const std::int64_t nref = std::clamp<std::int64_t>(g.nref(), 1, 3);
  // Entries past the words written hold no record: the allocated entries
  // of a table of one reference number that lie there are not read.
  const std::int64_t readable = g.IATAB == 0 ? rifReadableItems(g.IFTAB, false) : -1;
  const auto run = [&](std::int64_t from, std::int64_t n, std::array<std::int64_t, 3> ref) {
    // A readable of -1 means no limit. With readable 1000, from 990 and n 50, n becomes 11, which
    // covers 990 to 1000. A run starting past the limit gets n of 0 or less and ends as read with
    // nothing found.
    if (readable >= 0) n = std::min(n, readable - from + 1);
    std::array<std::int64_t, kRifCopyBlock> buf{};
    for (std::int64_t done = 0; done < n && !found;) {
      const std::int64_t m = std::min<std::int64_t>(kRifCopyBlock, n - done);
      const auto piece = std::span(buf.data(), static_cast<std::size_t>(m));
      if (!rifTableRead(g, from + done, piece)) return false;
      for (std::int64_t i = 0; i < m; ++i) {
        if (piece[static_cast<std::size_t>(i)] != 0) {
          found = true;
          ENTRY.position = piece[static_cast<std::size_t>(i)];
          for (std::size_t k = 0; k < 3; ++k) ENTRY.refs[k] = clamp32(ref[k]);
          return true;
        }
        // Moves the numbers on by one entry, the last fastest: with two references and NWALL2 4,
        // (2,4) becomes (2,5), then (3,1). The first reference has no upper limit here, so a run
        // past the allocated rows still gets numbers that grow.
        for (auto k = static_cast<std::size_t>(nref); k-- > 0;) {
          if (++ref[k] <= alloc[k] || k == 0) break;
          ref[k] = 1;
        }
      }
      done += m;
    }
    return true;
  };
  const auto at = [&](std::int64_t a, std::int64_t b, std::int64_t c) {
    if (nref == 2) return g.IPTAB + (a - 1) * g.NWALL2 + b;
    if (nref == 3) return g.IPTAB + ((a - 1) * g.NWALL2 + (b - 1)) * g.NWALL3 + c;
    return g.IPTAB + a;
  };
  const std::int64_t extent = rifTableExtent(g);
  bool ok = true;
  if (nref == 1) {
    // With NWTAB 5 and NWALL 8 this looks at entries 6 to 8.
    ok = run(at(g.NWTAB + 1, 0, 0), g.NWALL - g.NWTAB, {g.NWTAB + 1, 0, 0});
  } else if (nref == 2 && g.NWALL2 > 0) {
    // The unused end of each used row comes first, then whatever follows the used rows. With NWTAB
    // 2, NWTAB2 4 and NWALL2 6, entries 5 and 6 of rows 1 and 2 are looked at, then extent - 12
    // entries from (3,1) on.
    for (std::int64_t a = 1; ok && !found && a <= g.NWTAB; ++a)
      ok = run(at(a, g.NWTAB2 + 1, 0), g.NWALL2 - g.NWTAB2, {a, g.NWTAB2 + 1, 0});
    // The rows past the used ones run on to the table's end.
    if (ok && !found) ok = run(at(g.NWTAB + 1, 1, 0), extent - g.NWTAB * g.NWALL2, {g.NWTAB + 1, 1, 0});
  } else if (nref == 3 && g.NWALL2 > 0 && g.NWALL3 > 0) {
    // Within each used first number, the ends of the used rows are looked at, then the whole
    // unused rows as one run of (NWALL2 - NWTAB2) x NWALL3 entries. What lies past the used first
    // numbers follows after the loop.
    for (std::int64_t a = 1; ok && !found && a <= g.NWTAB; ++a) {
      for (std::int64_t b = 1; ok && !found && b <= g.NWTAB2; ++b)
        ok = run(at(a, b, g.NWTAB3 + 1), g.NWALL3 - g.NWTAB3, {a, b, g.NWTAB3 + 1});
      if (ok && !found) ok = run(at(a, g.NWTAB2 + 1, 1), (g.NWALL2 - g.NWTAB2) * g.NWALL3, {a, g.NWTAB2 + 1, 1});
    }
    if (ok && !found) ok = run(at(g.NWTAB + 1, 1, 1), extent - g.NWTAB * g.NWALL2 * g.NWALL3, {g.NWTAB + 1, 1, 1});
  }
  if (ok) return found;
  tableUnreadable(IERR);
  return false;
}

namespace {

// Whether some table of extents at least ALLOC (NREF of them, E entries)
// and at least REF holds the entry of REF as its entry E + 1, the one
// just after the E entries: what a header whose extents are too small
// leaves after its table. The word after a complete table (the first word
// of the next header, or the chain word before a record) may give a record
// whose numbers lie past the extents too, but not, save by chance, with
// this entry.
bool entryJustAfter(const std::array<std::int64_t, 3>& ref, const std::array<std::int64_t, 3>& alloc,
                    std::int64_t nref, std::int64_t E) {
  const std::int64_t index = E + 1;
  // The smallest extent a fitting table may have for reference k: no less than the allocated one,
  // large enough for the reference itself, and at least 1 so that it can serve as a divisor.
  const auto least = [&](std::size_t k) { return std::max<std::int64_t>({alloc[k], ref[k], 1}); };
  if (nref == 1) return ref[0] == index;
  if (nref == 2) {
    // (r1 - 1) x T2 + r2 = index, for an extent T2.
    if (ref[0] == 1) return ref[1] == index;
    // With extents 2 by 4, E is 8 and the index 9. For (3,1) rest is 8, and 8 / 2 gives T2 = 4,
    // which fits: it is the first entry of a third row. For (3,2) rest is 7, which 2 does not
    // divide, so no table fits.
    const std::int64_t rest = index - ref[1];
    return rest > 0 && rest % (ref[0] - 1) == 0 && rest / (ref[0] - 1) >= least(1);
  }
  // ((r1 - 1) x T2 + r2 - 1) x T3 + r3 = index: T3 divides index - r3.
  const std::int64_t rest = index - ref[2];
  // With both leading numbers 1 the index is r3 alone, whatever T2 and T3 are, so rest must be 0.
  // For other numbers rest is a positive multiple of T3.
  if (ref[0] == 1 && ref[1] == 1) return rest == 0;
  if (rest <= 0) return false;
  // Divisors come in pairs, so trying d up to the square root and rest / d beside it covers them:
  // 12 gives 1 and 12, 2 and 6, 3 and 4. Comparing d with rest / d also avoids forming d x d,
  // which could overflow.
  for (std::int64_t d = 1; d <= rest / d; ++d) {
    if (rest % d != 0) continue;
    for (const std::int64_t T3 : {d, rest / d}) {
      if (T3 < least(2)) continue;
      const std::int64_t q = rest / T3 - (ref[1] - 1);  // (r1 - 1) x T2
      // With extents 1, 2, 3 and E = 6, (2,1,1) has rest 6. T3 = 6 leaves q = 1, too small for T2,
      // but T3 = 3 leaves q = 2, so T2 = 2 fits and the answer is true. For r1 = 1 the product
      // must vanish, and T2 is then free.
      if (ref[0] == 1 ? q == 0 : q > 0 && q % (ref[0] - 1) == 0 && q / (ref[0] - 1) >= least(1)) return true;
    }
  }
  return false;
}

}  // namespace

// Takes the word just after the allocated table as a possible record address, reads the start of
// that record and accepts it only if its reference numbers lie past the extents and fit that very
// entry. Read failures during this trial give false without setting IERR, since a word that leads
// nowhere is an ordinary outcome.
bool rifRecordPastTable(std::string_view IDGR, RifFiledEntry& ENTRY, int& IERR) {
  ENTRY = {};
  const RifGroup* group = inputGroup(IDGR, IERR);
  if (group == nullptr || group->temporary() || group->IATAB != 0) return false;
  const RifGroup& g = *group;
  const std::int64_t nref = g.nref();
  if (nref < 1 || nref > 3) return false;
  // Entries run from IPTAB + 1 to IPTAB + extent, so with IPTAB 100 and extent 8 the word looked
  // at is 109. The end of the file is tested first, and the read is not tried beyond it.
  const std::int64_t after = g.IPTAB + rifTableExtent(g) + 1;
  std::array<std::int64_t, 1> word{};
  if (rifPastFileEnd(g.IFTAB, after, 1, false) || !rifReadIntegers(g.IFTAB, after, word)) {
    rifKaplClear();
    return false;
  }
  const std::int64_t A = word[0];
  if (A <= 0) return false;
  const std::array<int, 3> where = rifReferenceValues(g);
  // Reading stops at the highest reference value, as nothing later is needed. The places given by
  // rifReferenceValues must not exceed 6, the size of record.
  const int words = *std::max_element(where.begin(), where.begin() + nref);
  std::array<float, 6> record{};
  int NW = 0;
  std::int64_t first = 0;
  const int status = readRecordAt(g, A, std::span(record.data(), static_cast<std::size_t>(words)), words, NW, first);
  RifCom& r = rifcom();
  // readRecordAt leaves its notes in the shared state. They concern a trial address here, so they
  // are cleared before anyone can take them for the outcome of a requested read.
  r.emptyCount.reset();
  r.unreadCount.reset();
  r.outsideAt.reset();
  r.valueBeyondWord = 0;
  if (status == kRifReadDirectFailed) rifKaplClear();
  // Truncation is the normal case, because the room asked for ends at the last reference value. A
  // record too short to hold these values is turned down.
  if ((status != 0 && status != kRifTruncated) || NW < words) return false;
  const std::array<std::int64_t, 3> alloc{g.NWALL, g.NWALL2, g.NWALL3};
  std::array<std::int64_t, 3> refs{};
  bool past = false;
  for (std::size_t k = 0; k < static_cast<std::size_t>(nref); ++k) {
    // A record of the group holds its reference numbers as whole numbers:
    // words that do not are no record of it, whatever the word after the
    // table happens to give.
    const float value = record[static_cast<std::size_t>(where[k] - 1)];
    // A value that is not a number fails here too, since it compares unequal even to itself.
    if (value != std::trunc(value)) return false;
    const std::int64_t ref = rifNearest(value);
    if (ref < 1 || ref > kRifMaxTableExtent) return false;
    // One reference beyond its allocated extent is enough. A record whose numbers fit within the
    // extents has its own entry in the table and is not what is looked for.
    past = past || ref > alloc[k];
    refs[k] = ref;
    ENTRY.refs[k] = static_cast<int>(ref);
  }
  if (!past || !entryJustAfter(refs, alloc, nref, rifTableExtent(g))) {
    // The loop has already put the numbers into ENTRY, so they are taken out again when the record
    // is turned down.
    ENTRY = {};
    return false;
  }
  ENTRY.position = A;
  return true;
}

// The answer comes from the group's data without reading the table. IMAX is zeroed first, so
// elements beyond the group's references, and the whole span on an error, hold 0.
void rifHighestReferences(std::string_view IDGR, std::span<int> IMAX, int& IERR) {
  std::fill(IMAX.begin(), IMAX.end(), 0);
  const RifGroup* group = inputGroup(IDGR, IERR);
  if (group == nullptr) return;
  const RifGroup& g = *group;
  const std::array<std::int64_t, 3> used{g.NWTAB, g.nref() >= 2 ? g.NWTAB2 : 0, g.nref() == 3 ? g.NWTAB3 : 0};
  for (std::size_t k = 0; k < IMAX.size() && k < used.size(); ++k) IMAX[k] = static_cast<int>(used[k]);
}

// Fetches the record through GRES73 and then unpacks its lines one after another. start is the
// place of the next packed line and moves on by the words each line took, so the lines must be
// unpacked in order, name lines before text lines.
void GTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, FText TNAME, int& NNAME, int MAXL,
            std::span<const FText> TEXT, int& NLINES, int& IERR) {
  NNAME = 0;
  NLINES = 0;
  IERR = 0;
  const std::string name = rifName8(IDGR);
  if (rifInputKind() != kKindKaplin) {
    IERR = kRifBadFileType;
    rifPrint("     Impossible file type for operation." + std::string(rifInputKind()));
    rifErrorReturn("GTXT73", IERR);
    return;
  }
  if (ps() >= 3) rifPrint("     GTXT73, IDGR: " + name);
  std::vector<float> record(kTextBuffer);
  int NW = 0;
  GRES73(name, NW, IREF, NREF, record, kTextBuffer, IERR);
  // GRES73 has already dealt with these three outcomes, so they are passed on as they are.
  // Negative statuses go through rifErrorReturn, while a truncated record goes on to be unpacked
  // as far as it reaches.
  if (IERR == kRifOutsideTable || IERR == kRifNoRecord || IERR == kRifNoGroup) return;
  if (IERR < 0) {
    rifErrorReturn("GTXT73", IERR);
    return;
  }
  int IND = 0, nref = 0, irec = 0, status = 0;
  FDGI73(name, IND, nref, irec, status);
  if (IND == 0) {
    IERR = kRifNoGroup;
    if (ps() >= 1) rifPrint("     Pointer table does not exist, IDGR:" + name);
    return;
  }
  if (irec != 4) {
    IERR = kRifEndOfFile;
    rifPrint("     Impossible data group type.");
    rifErrorReturn("GTXT73", IERR);
    return;
  }
  // Places past the values read count as 0, so a short record gives no lines instead of counts
  // taken from the unused part of the buffer.
  auto value = [&](int k) { return k <= NW ? rifNearest(record[static_cast<std::size_t>(k - 1)]) : 0; };
  std::int64_t nameLines = 0, textLines = 0, start = 0;
  if (nref == 0) {
    textLines = value(4);
    start = 6;
  } else if (nref == 1) {
    // The integer division drops the last two digits, so a value of 350 stands for 3 lines. In a
    // group without reference numbers the count is used as it is, and the packed lines start one
    // place later.
    nameLines = value(3) / 100;
    textLines = value(4) / 100;
    start = 5;
  } else {
    return;
  }
  bool dropped = false;
  // Unpacks the packed line at `start` into `target`; false when it would
  // start beyond the record.
  auto unpack = [&](FText target, std::int64_t line) {
    if (start > NW) {
      IERR = kRifMaxReference;
      rifPrint("     Error decoding Text record, IDGR:" + name);
      rifPrint("     IPB" + rioEditInt(start, 8) + " NWR" + rioEditInt(NW, 8) + " TNAME" + std::string(TNAME.data(), TNAME.size()));
      rifPrint("     ILINE" + rioEditInt(line, 8));
      rifErrorReturn("GTXT73", IERR);
      return false;
    }
    // At most 21 words are handed over, fewer at the record's end: with start 1020 and NW 1024
    // there are 5. This keeps the copy within the values read.
    std::vector<std::int32_t> words(static_cast<std::size_t>(std::min<std::int64_t>(NW - start + 1, 21)));
    // The characters are packed in the bit patterns of the four-byte reals, so the bytes are
    // copied. Converting the values to integers would destroy the text.
    std::memcpy(words.data(), &record[static_cast<std::size_t>(start - 1)], words.size() * 4);
    std::string text(80, ' ');
    std::int64_t nchar = 0, nwords = 0;
    TPAK73(FText(text.data(), text.size()), nchar, words, nwords, 2);
    // A step of at least 2 words makes start move on even when unpacking reports no words, so the
    // same place is not unpacked again.
    if (nwords < 2) nwords = 2;
    if (static_cast<std::size_t>(nchar) > target.size()) dropped = true;
    ftAssign(target, std::string_view(text).substr(0, static_cast<std::size_t>(std::max<std::int64_t>(nchar, 0))));
    if (ps() >= 2) rifPrint(text.substr(0, 72));
    start += nwords;
    return true;
  };
  for (std::int64_t k = 1; k <= nameLines; ++k) {
    std::string skipped(80, ' ');
    // Only the first name line is returned. The others go into a scratch text, because they must
    // still be unpacked for start to reach the text lines.
    FText target = k == 1 ? TNAME : FText(skipped.data(), skipped.size());
    if (!unpack(target, k)) return;
    if (k == 1) NNAME = 1;
  }
  for (std::int64_t k = 1; k <= textLines; ++k) {
    // Lines beyond MAXL or beyond the caller's span are left out. IERR does not show this, only a
    // message at print switch 2 or more, and NLINES counts the lines delivered.
    if (k > MAXL || k > static_cast<std::int64_t>(TEXT.size())) {
      dropped = true;
      break;
    }
    // The line is blanked before unpacking, so one that cannot be decoded stays blank, and NLINES
    // does not include it.
    ftBlank(TEXT[static_cast<std::size_t>(k - 1)]);
    if (!unpack(TEXT[static_cast<std::size_t>(k - 1)], k)) return;
    NLINES = static_cast<int>(k);
  }
  // A caller that looks at the first text line without testing NLINES finds blanks instead of an
  // earlier text.
  if (nref == 1 && textLines == 0 && MAXL > 0 && !TEXT.empty()) ftBlank(TEXT[0]);
  if (dropped && ps() >= 2) rifPrint("     Data group longer than buffer.");
}

}  // namespace liskavor

namespace liskavor {

namespace {

// The reference numbers a partial access names: IREF(1) alone for NIREF 0
// or 1, else IREF(1..NIREF) (at most 3; missing ones read as 0).
std::array<std::int64_t, 3> partReferences(std::span<const int> IREF, int NIREF, std::int64_t& shown) {
  std::array<std::int64_t, 3> ref{};
  // shown is the number of references used and printed: NIREF 0 gives 1, and values above 3 give
  // 3.
  shown = std::clamp(NIREF, 1, 3);
  for (std::size_t k = 0; k < 3 && k < IREF.size() && static_cast<std::int64_t>(k) < shown; ++k) ref[k] = IREF[k];
  return ref;
}

std::string referencesText(const std::array<std::int64_t, 3>& ref, std::int64_t shown) {
  std::string t;
  for (std::int64_t k = 0; k < shown; ++k) t += rioEditInt(ref[static_cast<std::size_t>(k)], 8);
  return t;
}

// Reads part of a record, from word IPREC on. The caller's NIREF, not the group's own count,
// chooses the address formula, so it must agree with the group for P to be the entry meant. NREC
// is the room available and is not changed.
void directReadPart(const std::string& name, int& NWR, std::span<const int> IREF, int NIREF, int IPREC,
                    std::span<float> RECORD, int& NREC, int& IERR) {
  std::int64_t shown = 1;
  const std::array<std::int64_t, 3> ref = partReferences(IREF, NIREF, shown);
  const std::string refs = referencesText(ref, shown);
  int IND = 0, nref = 0, irec = 0, status = 0;
  FDGI73(name, IND, nref, irec, status);
  if (ps() > 3) rifPrint("     GREM73, IDGR: " + name + refs);
  if (IND == 0) {
    IERR = kRifNoGroup;
    if (ps() > 0) rifPrint("     Pointer table does not exist, IDGR: " + name);
    return;
  }
  RifGroup& g = rifGroupAt(IND);
  bool valid = false;
  std::int64_t P = 0;
  // An NIREF outside 0 to 3 matches none of the branches, so valid stays false and the call ends
  // as a reference outside the table.
  if (NIREF == 0 || NIREF == 1) {
    valid = ref[0] > 0 && ref[0] <= g.NWTAB;
    P = g.IPTAB + ref[0];
  } else if (NIREF == 2) {
    if (g.NWALL <= 0) {
      IERR = kRifTemporaryTable;
      if (ps() > 0) rifPrint("     Pointer table is temporary and not completed." + name);
      return;
    }
    valid = ref[0] > 0 && ref[0] <= g.NWALL && ref[1] > 0 && ref[1] <= g.NWALL2;
    P = g.IPTAB + (ref[0] - 1) * g.NWALL2 + ref[1];
  } else if (NIREF == 3) {
    valid = g.NWALL > 0 && ref[0] > 0 && ref[0] <= g.NWALL && ref[1] > 0 && ref[1] <= g.NWALL2 && ref[2] > 0 &&
            ref[2] <= g.NWALL3;
    P = g.IPTAB + ((ref[0] - 1) * g.NWALL2 + (ref[1] - 1)) * g.NWALL3 + ref[2];
  }
  if (!valid) {
    IERR = kRifOutsideTable;
    if (ps() > 0)
      rifPrint("     Reference outside pointer table. IDGR: " + name + " NREF:" + rioEditInt(NIREF, 4) + " IREF:" + refs);
    return;
  }
  // Storing the position here means that a following GREC73 goes on from these numbers, even if
  // the entry turns out to be empty.
  g.IDSEQ = ref[0];
  g.IDSEQ2 = ref[1];
  g.IDSEQ3 = ref[2];
  std::int64_t Q = 0;
  if (!readEntry(g, P, Q)) {
    rifKaplClear();
    IERR = kRifReadTableFailed;
    rifPrint("     Error reading from pointer table. IDGR: " + name);
    rifErrorReturn("GREM73", IERR);
    return;
  }
  if (Q <= 0) {
    IERR = kRifNoRecord;
    if (ps() > 0) rifPrint("     Record does not exist. IDGR: " + name + " NREF:" + rioEditInt(NIREF, 4) + " IREF:" + refs);
    return;
  }
  std::int64_t NWG = 0;
  if (!readCount(g, Q, NWG)) {
    rifKaplClear();
    IERR = kRifReadDirectFailed;
    rifPrint("     Error reading from results file. IDGR: " + name + rioEditInt(IPREC, 8) + rioEditInt(NREC, 8));
    rifErrorReturn("GREM73", IERR);
    return;
  }
  // NWR is an int, so the record's count is limited to that range before it is handed out. The
  // comparisons below use the full NWG.
  const int nwg = static_cast<int>(std::clamp<std::int64_t>(NWG, -2147483647, 2147483647));
  if (NWG <= 0) {
    IERR = kRifRecordDestroyed;
    NWR = nwg;
    destroyedLines(name, Q, NWG, NIREF, std::span(ref).first(static_cast<std::size_t>(shown)), 4);
    rifErrorReturn("GREM73", IERR);
    return;
  }
  // A position before the record's first word is outside it as well.
  if (IPREC > NWG || IPREC < 1) {
    IERR = kRifPointerOutside;
    // NWR returns the record's full count here, not a number of values read, so the caller can see
    // how far a valid IPREC may go.
    NWR = nwg;
    if (ps() > 0) rifPrint("     Pointer is outside record size. " + name + rioEditInt(ref[0], 8) + rioEditInt(IPREC, 8));
    return;
  }
  // With 50 words and IPREC 41, n is 10. If NREC is 6, the 6 values from word 41 on are read and
  // the status is 7304.
  std::int64_t n = NWG - IPREC + 1;
  const std::int64_t room = std::clamp<std::int64_t>(NREC, 0, static_cast<std::int64_t>(RECORD.size()));
  if (n > room) {
    n = room;
    IERR = kRifTruncated;
  }
  NWR = static_cast<int>(n);
  rifcom().valueBeyondWord = 0;
  // Word 1 lies at Q, hence the - 1. Passing IPREC as the first word makes a noted value too large
  // for a four-byte real carry its place in the record, not in the part read.
  if (!readValues(g, Q + IPREC - 1, RECORD.first(static_cast<std::size_t>(n)), IPREC)) {
    rifKaplClear();
    IERR = kRifReadDirectFailed;
    rifPrint("     Error reading from results file. IDGR: " + name + rioEditInt(IPREC, 8) + rioEditInt(NREC, 8));
    rifErrorReturn("GREM73", IERR);
    return;
  }
  if (ps() > 3) {
    // Four values to a line, the first after the name.
    std::string line = std::string(19, ' ') + name;
    for (std::int64_t k = 0; k < n; ++k) {
      if (k > 0 && k % 4 == 0) {
        rifPrint(line);
        // The 27 blanks equal the 19 blanks and an eight-character name of the first line, which
        // keeps the columns aligned.
        line = std::string(27, ' ');
      }
      line += rioEditExp(RECORD[static_cast<std::size_t>(k)], 16, 8);
    }
    rifPrint(line);
  }
}

}  // namespace

// Sends direct-access input through the pointer table and formatted or unformatted input to
// rifReadRemainder, which gets neither IREF nor NIREF. NWR is cleared for direct access only; in
// the other cases the caller's value is left as it came.
void GREM73(std::string_view CNAME, int& NWR, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<float> RECORD, int& NREC, int& IERR) {
  IERR = 0;
  const std::string_view kind = rifInputKind();
  const std::string name = rifName8(CNAME);
  if (kind == kKindKaplin) {
    NWR = 0;
    return directReadPart(name, NWR, IREF, NIREF, IPREC, RECORD, NREC, IERR);
  }
  if (kind == kKindFormatted || kind == kKindUnformatted)
    return rifReadRemainder(name, NWR, IPREC, RECORD, NREC, IERR);
  IERR = kRifBadFileType;
  rifPrint("     Impossible file type for operation. " + std::string(kind));
  rifErrorReturn("GREM73", IERR);
}

}  // namespace liskavor
