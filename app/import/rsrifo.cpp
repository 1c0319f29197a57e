#include "app/import/rsrifo.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/import/hdcheck.h"
#include "app/import/hdread.h"
#include "app/import/hdrecords.h"
#include "database/rasett.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"
#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"
#include "interface_file/rifrec.h"
#include "platform/recio.h"
#include "ui/zbline.h"

namespace liskavor {

namespace {

constexpr int kRefusal = 2;
constexpr std::size_t kJoinedNameLength = 90;
constexpr int kPrintSwitch = 0;

std::string joinedName(std::string_view prefix, std::string_view name, std::string_view ext) {
  std::string joined(kJoinedNameLength, ' ');
  int status = 0;
  UXCAT3(prefix, name, ext, FText(joined.data(), joined.size()), status);
  return std::string(ftTrimmed(joined));
}

// Whether a path names something that is there but is no regular file (a
// FIFO, a device, a directory), for the refusal's explanation.
bool notRegular(const std::string& file) {
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Whether a path names nothing (a link to nothing included); one that
// cannot be looked at for another reason is left to the open to refuse.
bool absent(const std::string& file) {
  struct stat st {};
  return file.empty() || (::stat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR));
}

// Whether a path names a regular file of no bytes.
bool emptyFile(const std::string& file) {
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

void refuse(std::string_view line, const std::string& file, int& status, std::string_view reason = {}) {
  MSGPUT(line);
  if (!file.empty()) MSGPUT(file);
  if (notRegular(file)) MSGPUT("It is not a regular file and cannot be read.");
  // A reason of more than one line (the toolkit's reasons run to two) is
  // put line by line.
  for (std::size_t from = 0; from < reason.size();) {
    const std::size_t end = std::min(reason.find('\n', from), reason.size());
    MSGPUT(reason.substr(from, end - from));
    from = end + 1;
  }
  MSGUSE(kRefusal);
  status = -1;
}

void scratchRefusal() {
  MSGPUT("Cannot open scratch uin file");
  MSGUSE(kRefusal);
}

// Both sides of the toolkit on the interface file. A full file table
// (a positive status) leaves the file unselected: that is a failure too.
bool selectInterfaceFile() {
  int in = kRsRifFile;
  int out = kRsRifFile;
  int ierr = 0;
  SFIL73(in, kKindKaplin, out, kKindKaplin, kPrintSwitch, ierr);
  return ierr >= 0 && ierr != kRifNoFileSlot;
}

// The groups of a direct-access file whose records the transfer reads, by
// their layout or as text records (which have none); IDENT is not read.
std::vector<std::string_view> readGroups() {
  std::vector<std::string_view> groups;
  for (const HdDeclaration& d : kHdDeclarations)
    if (!ftEqual(d.name, kHdIdent)) groups.push_back(d.name);
  groups.push_back(kHdDate);
  groups.push_back(kHdText);
  return groups;
}

bool textGroup(std::string_view name) {
  return ftEqual(name, kHdBodyName) || ftEqual(name, kHdScatterName) || ftEqual(name, kHdDate) ||
         ftEqual(name, kHdText);
}

// The reference numbers that a record of NW words of group g holds, where
// the toolkit finds them: as many as its words hold.
std::vector<std::int64_t> heldReferences(std::span<const float> record, int nw, const RifGroup& g) {
  const std::array<int, 3> words = rifReferenceValues(g);
  std::vector<std::int64_t> held;
  for (std::size_t k = 0; k < words.size() && static_cast<std::int64_t>(k) < g.nref(); ++k) {
    if (words[k] > nw) break;
    held.push_back(rifNearest(record[static_cast<std::size_t>(words[k] - 1)]));
  }
  return held;
}

// Where the records read from a direct-access file lie, by their bytes
// (the values of a group of 8-byte reals take 8 bytes each), to find two
// entries of the pointer tables that place records one over the other.
class RecordPlaces {
 public:
  // Adds the record at PLACE of NW values of BYTES bytes each from
  // POSITION (counted from 1 in values of that size). False, with
  // FAULT, when it lies over a record added before.
  bool add(const HdPlace& place, std::int64_t position, std::int64_t nw, std::int64_t bytes, HdRecordFault& fault) {
    const std::int64_t from = (position - 1) * bytes;
    const std::int64_t to = from + std::max<std::int64_t>(nw, 1) * bytes;
    auto next = taken_.lower_bound(from);
    auto over = taken_.end();
    if (next != taken_.end() && next->first < to) over = next;
    if (next != taken_.begin() && std::prev(next)->second.to > from) over = std::prev(next);
    if (over != taken_.end()) {
      fault.kind = HdRecordFault::Kind::SharedPlace;
      fault.place = place;
      fault.name = place.name;
      fault.earlier = over->second.place;
      fault.per = over->second.position;
      fault.given = position;
      return false;
    }
    taken_.emplace(from, Taken{to, place, position});
    return true;
  }
  // Whether a record added lies at POSITION (counted in values of BYTES
  // bytes).
  bool holds(std::int64_t position, std::int64_t bytes) const { return taken_.contains((position - 1) * bytes); }

 private:
  struct Taken {
    std::int64_t to;
    HdPlace place;
    std::int64_t position;
  };
  std::map<std::int64_t, Taken> taken_;  // by the first byte
};

// The extents of a group's table, used (NWTAB ...) or allocated (NWALL
// ...), as "1 x 6".
std::string extentsText(const RifGroup& g, bool used) {
  const std::array<std::int64_t, 3> e =
      used ? std::array<std::int64_t, 3>{g.NWTAB, g.NWTAB2, g.NWTAB3} : std::array<std::int64_t, 3>{g.NWALL, g.NWALL2, g.NWALL3};
  std::string text = std::to_string(e[0]);
  for (std::int64_t k = 1; k < std::min<std::int64_t>(g.nref(), 3); ++k)
    text += " x " + std::to_string(e[static_cast<std::size_t>(k)]);
  return text;
}

// A record that the integer after a group's table gives, of reference
// numbers past the table's extents (rifRecordPastTable): the group and
// the fault that names it, should no table reach it.
struct PastTable {
  HdRecordFault fault;
  std::int64_t bytes = 4;  // of its values
};

// Checks the pointer table of group NAME (g) of a direct-access file as a
// whole, where a read of its entries one by one cannot see a fault: its
// count of reference numbers must be that of its group's records (else
// every entry is read at another place), and no entry past the extents
// its header gives as used may hold a record, which neither the count of
// its records nor the reads by reference would reach. False with FAULT
// when one fails. A record that the integer after the table gives, of
// reference numbers past its extents, goes to PAST: when no table reaches
// it, the table is larger than its header says, and that record would be
// lost without a word.
bool checkTable(std::string_view name, const RifGroup& g, HdRecordFault& fault, std::vector<PastTable>& past) {
  const std::string group(ftTrimmed(name));
  const auto declared = std::find_if(kHdDeclarations.begin(), kHdDeclarations.end(),
                                     [&](const HdDeclaration& d) { return ftEqual(d.name, name); });
  if (declared != kHdDeclarations.end() && g.nref() != declared->nref) {
    fault.kind = HdRecordFault::Kind::GroupReferences;
    fault.name = group;
    fault.place = {0, group, {}};
    fault.given = g.nref();
    fault.per = declared->nref;
    return false;
  }
  const auto named = [&](HdRecordFault& f, HdRecordFault::Kind kind, const RifFiledEntry& e, bool used) {
    f.kind = kind;
    f.name = group;
    const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(g.nref(), 1, 3));
    f.place = {0, group, std::vector<std::int64_t>(e.refs.begin(), e.refs.begin() + static_cast<std::ptrdiff_t>(n))};
    f.given = e.position;
    f.what = extentsText(g, used);
  };
  RifFiledEntry entry;
  int ierr = 0;
  if (rifEntryPastUsed(name, entry, ierr)) {
    named(fault, HdRecordFault::Kind::EntryPastUsed, entry, true);
    return false;
  }
  if (rifRecordPastTable(name, entry, ierr)) {
    past.emplace_back();
    named(past.back().fault, HdRecordFault::Kind::RecordPastTable, entry, false);
    past.back().bytes = g.ntab() == 2 ? 8 : 4;
  }
  return true;
}

// Checks the records of a direct-access file that the transfer reads as
// the records of a sequential file are checked as they are copied: false
// with FAULT when one cannot be read. Each is found through its
// pointer-table entry, which must give a position in the file (not one
// below 0 or outside it) where a record lies that holds the entry's
// reference numbers and lies over no other record: a damaged table would
// otherwise lose the record, or give another in its place, without a
// word. A record whose count is below 1 holds no word of its layout, as one
// of count 0 in a sequential file; one whose count runs past the end of
// the file is cut short, or longer than the transfer reads, as it is in a
// sequential file. Another that the toolkit cannot read is left to the
// transfer, which passes it over as it did.
bool checkDirectAccess(HdRecordFault& fault) {
  HdRecordCheck check;
  RecordPlaces places;
  std::vector<PastTable> past;
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  for (const std::string_view name : readGroups()) {
    std::vector<RifFiledEntry> entries;
    int ierr = 0;
    rifFiledEntries(name, entries, ierr);
    if (ierr != 0) continue;
    int ind = 0, nref = 0, irec = 0;
    FDGI73(name, ind, nref, irec, ierr);
    if (ind == 0) continue;
    if (!checkTable(name, rifGroupAt(ind), fault, past)) return false;
    const std::int64_t bytes = rifGroupAt(ind).ntab() == 2 ? 8 : 4;
    const int n = std::clamp(nref, 0, 3);
    for (const RifFiledEntry& e : entries) {
      const std::vector<std::int64_t> refs(e.refs.begin(), e.refs.begin() + std::max(n, 1));
      const HdPlace place{0, std::string(ftTrimmed(name)), refs};
      const auto refuse = [&](HdRecordFault::Kind kind) {
        fault.kind = kind;
        fault.place = place;
        fault.name = place.name;
        return false;
      };
      if (e.position < 0) {
        fault.given = e.position;
        return refuse(HdRecordFault::Kind::EntryBelowZero);
      }
      int nw = 0;
      GRES73(name, nw, std::span<const int>(e.refs.data(), static_cast<std::size_t>(std::max(n, 1))), n, record,
             kHdRecordWords, ierr);
      nw = std::clamp(nw, 0, kHdRecordWords);
      const RifCom& r = rifcom();
      if (ierr == kRifRecordDestroyed && r.emptyCount) {
        fault.given = *r.emptyCount;
        return refuse(HdRecordFault::Kind::Empty);
      }
      if (ierr == kRifRecordDestroyed) {
        fault.given = e.position;
        fault.refs = heldReferences(record, nw, rifGroupAt(ind));
        fault.held = nw;
        return refuse(HdRecordFault::Kind::OtherReferences);
      }
      if (ierr == kRifReadDirectFailed && r.unreadCount) {
        fault.given = *r.unreadCount;
        return refuse(fault.given > kHdRecordWords ? HdRecordFault::Kind::TooLong : HdRecordFault::Kind::CutShort);
      }
      if (ierr == kRifReadDirectFailed && r.outsideAt) {
        fault.given = e.position;
        return refuse(HdRecordFault::Kind::EntryOutside);
      }
      if (ierr != 0 && ierr != kRifTruncated) continue;
      if (ierr == kRifTruncated) {
        fault.given = std::max<std::int64_t>(hdInt(record[0]), 0);
        return refuse(HdRecordFault::Kind::TooLong);
      }
      if (!places.add(place, e.position, nw, bytes, fault)) return false;
      if (textGroup(name)) continue;
      // An 8-byte value that its 4-byte word cannot hold (the record holds
      // 0 or the largest 4-byte real in its place).
      if (r.valueBeyondWord > 0) {
        fault.value = r.valueBeyond;
        fault.word = static_cast<int>(r.valueBeyondWord);
        return refuse(HdRecordFault::Kind::Value);
      }
      if (check.add(name, std::span<const float>(record.data(), static_cast<std::size_t>(nw)), nw, place)) continue;
      fault = check.fault();
      return false;
    }
  }
  // A record after a table that an entry of the groups read reaches is
  // another's, or the table's own: no record is lost there.
  for (const PastTable& p : past) {
    if (places.holds(p.fault.given, p.bytes)) continue;
    fault = p.fault;
    return false;
  }
  if (check.finish()) return true;
  fault = check.fault();
  return false;
}

void openDirectAccess(std::string_view prefix, std::string_view name, std::string_view ext, int& status) {
  const std::string file = joinedName(prefix, name, ext);
  std::array<char, 16> word{};
  // Read only: the results file is never written by reading it.
  ftAssign(word, "READ");
  OPEN73(kRsRifFile, prefix, name, ext, word);
  const std::string_view answer = ftTrimmed(std::string_view(word.data(), word.size()));
  // Why a file that is there is none the toolkit can read (empty, a
  // formatted file under the name, a byte order it does not know), or why
  // its results set cannot be made current (none in it, a damaged chain or
  // directory, a file cut short), goes to its print unit only: the user is
  // told too.
  if (answer == "EMPTY" || answer == "ERROR")
    return refuse("Cannot open Results Interface File", file, status,
                  emptyFile(file) ? std::string("The file is empty.") : rifcom().fault);
  int iref = 0;
  int ierr = 0;
  CSEL73(iref, ierr);
  if (ierr != 0 || !selectInterfaceFile()) {
    const std::string why = rifcom().fault;
    int ignored = 0;
    CLOS73(0, ignored);
    return refuse("Cannot set current Result Interface File", file, status, why);
  }
  HdRecordFault fault;
  if (!checkDirectAccess(fault)) {
    int ignored = 0;
    CLOS73(0, ignored);
    hdRefuseRecord(file, fault, HdEncoding::DirectAccess, status);
  }
}

// Whether the transfer reads records of group NAME (into its array of
// kHdRecordWords): the groups FILE READ declares, and DATE and TEXT.
// Records of other groups the file may hold are copied, when the file
// declares their group, but nothing reads them.
bool transferReads(std::string_view name) {
  return ftEqual(name, kHdDate) || ftEqual(name, kHdText) ||
         std::any_of(kHdDeclarations.begin(), kHdDeclarations.end(),
                     [&](const HdDeclaration& d) { return ftEqual(name, d.name); });
}

// The line or record of the input where the first record of group NAME
// filed under REF begins, read again from the start before the record at
// BEFORE; 0 when none is found.
std::int64_t earlierRecord(std::string_view name, const std::array<std::int64_t, 3>& ref, std::int64_t before) {
  if (!rifRewindSequentialInput()) return 0;
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  for (;;) {
    FixedText<8> read;
    int nw = 0;
    int ierr = 0;
    GREC73(read.span(), nw, record, kHdRecordWords, ierr);
    const std::int64_t at = rifSequentialInputPosition().headingRead;
    if (ierr < 0 || at >= before || read.trimmed() == kHdIend) return 0;
    std::array<std::int64_t, 3> r{};
    if (ierr == 0 && ftEqual(read.view(), name) && rifOutputReferences(name, record, nw, r) && r == ref) return at;
  }
}

// Copies the records of the selected sequential input into the output
// file up to IEND: 0 when done, else the negative status of the read
// (READ true) or of the write that failed. A record the transfer cannot
// read as the file gives it stops the copy (status -1) with FAULT saying
// which: one filed under a reference number below 1, a second record under
// the reference numbers of an earlier one with other values (a record
// repeated whole changes nothing), one longer than the transfer reads, one
// that the next record began before its count of words was met, one that
// holds a value its 4-byte words cannot, and those that the checks of
// every encoding refuse (HdRecordCheck). The transfer would pass them
// over, or over a part of them, without a word, or store what they do not
// give. Where each record copied lies is kept for the read's end.
int copyRecords(bool& read, HdRecordFault& fault) {
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  std::vector<float> earlier(static_cast<std::size_t>(kHdRecordWords));
  HdRecordCheck check;
  for (;;) {
    FixedText<8> name;
    int nw = 0;
    int ierr = 0;
    read = true;
    // A record of a count of 0 places no word: its count must not be read
    // from the record before it.
    record[0] = 0.0f;
    GREC73(name.span(), nw, record, kHdRecordWords, ierr);
    if (name.trimmed() == kHdIend && ierr >= 0) break;
    if (ierr < 0) return ierr;
    const RifSequentialPosition position = rifSequentialInputPosition();
    const HdPlace place{position.headingRead, std::string(name.trimmed()), {}};
    const auto refuse = [&](HdRecordFault::Kind kind) {
      fault.kind = kind;
      fault.place = place;
      fault.name = place.name;
      return -1;
    };
    // A record that the array cannot hold whole: the transfer reads no
    // more of a record either. (A longer one of a group nothing reads is
    // passed over as before.) Word 1 holds the count of a count-first
    // record (0 for the others, whose length is not known until read).
    if (ierr == kRifTruncated && transferReads(name.view())) {
      fault.given = std::max<std::int64_t>(hdInt(record[0]), 0);
      return refuse(HdRecordFault::Kind::TooLong);
    }
    if (ierr > 0) continue;  // a notice such as a width change: nothing to copy
    if (position.endedBeforeCount) {
      fault.given = hdInt(record[0]);
      fault.held = nw;
      return refuse(HdRecordFault::Kind::EndedBeforeCount);
    }
    // The file ended inside the record: the next read says so.
    if (nw < hdInt(record[0])) continue;
    // Named by the card that holds it.
    if (position.valueBeyondAt > 0) {
      fault.value = position.valueBeyond;
      refuse(HdRecordFault::Kind::Value);
      fault.place.at = position.valueBeyondAt;
      return -1;
    }
    if (!check.add(name.view(), record, nw, place)) {
      fault = check.fault();
      return -1;
    }
    int ndim = kHdRecordWords;
    int werr = 0;
    read = false;
    PRES73(name.view(), nw, record, ndim, werr);
    const RifWrittenRecord& written = rifcom().lastWrite;
    const std::vector<std::int64_t> refs(written.ref.begin(),
                                         written.ref.begin() + std::clamp<std::int64_t>(written.nref, 1, 3));
    if (werr == kRifZeroReference) {
      fault.refs = refs;
      return refuse(HdRecordFault::Kind::ZeroReference);
    }
    if (werr < 0) return werr;
    if (werr == kRifRecordExists) {
      int nwEarlier = 0;
      const bool same = rifReadExistingRecord(earlier, nwEarlier) && nwEarlier == nw &&
                        std::equal(record.begin(), record.begin() + nw, earlier.begin());
      if (same) continue;
      fault.refs = refs;
      fault.earlier.at = earlierRecord(name.view(), written.ref, place.at);
      return refuse(HdRecordFault::Kind::Repeated);
    }
    hdfilerecords().lines.try_emplace({place.name, written.ref[0], written.ref[1], written.ref[2]}, place.at);
  }
  if (check.finish()) return 0;
  fault = check.fault();
  return -1;
}

// Why the copy of FILE stopped at the read that failed with status IERR,
// and where: the line (formatted) or record (unformatted) of the file.
void refuseUnreadable(const std::string& file, int ierr, const RifSequentialPosition& at, int& status) {
  const std::string number = std::to_string(at.recordsRead);
  if (ierr == kRifEndOfFile) {
    MSGPUT("The Result Interface File ends at " + std::string(at.formatted ? "line " : "record ") + number +
           " before its IEND record:");
    MSGPUT(file);
    MSGPUT("It is cut short.");
  } else {
    MSGPUT(std::string(at.formatted ? "Line " : "Record ") + number + " of the Result Interface File cannot be read:");
    MSGPUT(file);
    if (at.readStatus == kIoInputConversionError) {
      MSGPUT("It does not hold a name in columns 1-8 and four numbers after it.");
    } else if (at.readStatus == kIoInputNeedsTooMuchData) {
      MSGPUT("Its length is not that of a record of the file's layout.");
    } else if (at.readStatus == kIoEndDuringRead) {
      MSGPUT("The file ends inside it: it is cut short.");
    } else if (at.readStatus != 0) {
      FixedText<80> text;
      UXIOER(at.readStatus, text.span());
      MSGPUT("The system reports: " + std::string(ftTrimmed(text.view())));
    } else {
      MSGPUT("It is no record of an interface file (interface-file error " + std::to_string(ierr) + ").");
    }
  }
  MSGUSE(kRefusal);
  status = -1;
}

// What the copy of a sequential file holds its pointer tables to. A table
// grows with the reference numbers its records use, which may be sparse;
// all tables together may have kCopyTableEntries, and a record whose
// reference numbers would make its table pass what the others leave is
// refused before the table is written, so that a few bytes cannot fill the
// scratch folder. A declaration in the file gives the largest reference
// numbers its writer expected: a table as large as those FILE READ
// declares itself (kHdInitialExtents) is made as declared, a larger one
// only as its records fill it.
constexpr std::int64_t kCopyTableEntries = std::int64_t{1} << 26;
// Bytes of the scratch file that a table entry takes (an integer of 8
// bytes).
constexpr std::int64_t kTableEntryBytes = 8;

RifTableLimits copyTableLimits() {
  std::int64_t declared = 1;
  for (int extent : kHdInitialExtents) declared *= extent;
  return {kCopyTableEntries, declared};
}

// The copy of FILE stopped at a pointer table that it may not make; AT is
// where it stood.
void refuseTable(const std::string& file, const RifTableRefusal& table, const RifSequentialPosition& at, int& status) {
  MSGPUT(std::string(at.formatted ? "Line " : "Record ") + std::to_string(at.headingRead) +
         " of the Result Interface File cannot be read:");
  MSGPUT(file);
  std::string extents;
  for (std::int64_t k = 0; k < table.nref; ++k)
    extents += (k > 0 ? " x " : "") + std::to_string(table.extents[static_cast<std::size_t>(k)]);
  MSGPUT("It asks for a pointer table of " + extents + " entries for " + std::string(table.name.trimmed()) + ",");
  MSGPUT("more than the " + std::to_string(table.room) + " entries left of the " + std::to_string(table.limit) + " (" +
         std::to_string(table.limit * kTableEntryBytes >> 20) + " MB)");
  MSGPUT("that the tables of its copy may have in all.");
  MSGUSE(kRefusal);
  status = -1;
}

void openSequential(std::string_view prefix, std::string_view name, std::string_view code, std::string_view ext,
                    int& status) {
  int unit = 0;
  RAGEIC("SCRATCH RIF", unit);
  const bool formatted = code == "UIF";
  const std::string_view kind = formatted ? kKindFormatted : kKindUnformatted;
  const std::string file = joinedName(prefix, name, ext);
  int ios = 0;
  ENOPRD(unit, prefix, name, ext, "OLD", formatted ? "FORMATTED" : "UNFORMATTED", ios);
  if (ios != 0) return refuse("Cannot open Result Interface File", file, status);

  std::array<char, 16> word{};
  ftAssign(word, "SCRATCH");
  OPEN73(kRsRifFile, " ", " ", "UIN", word);
  const bool scratchOpened = ftTrimmed(std::string_view(word.data(), word.size())) != "ERROR";
  if (!scratchOpened) scratchRefusal();

  int copied = -1;
  bool readFailed = false;
  HdRecordFault fault;
  RifSequentialPosition at;
  std::optional<RifTableRefusal> tooLarge;
  int in = unit;
  int out = kRsRifFile;
  int ierr = 0;
  SFIL73(in, kind, out, kKindKaplin, kPrintSwitch, ierr);
  if (ierr >= 0) {
    int declared = 0;
    RSRIFD(declared);
    if (declared >= 0) {
      rifLimitTables(copyTableLimits());
      copied = copyRecords(readFailed, fault);
      tooLarge = rifTakeTableRefusal();
      rifLimitTables({});
    }
    at = rifSequentialInputPosition();
  }
  // The sequential file has served its purpose once copied: its unit is
  // closed and the toolkit lets it go, so that the next read of a file on
  // that unit starts afresh.
  int closed = 0;
  UXCLOS(unit, closed);
  int gone = -unit;
  int none = 0;
  int released = 0;
  SFIL73(gone, kind, none, "DEFAULT", kPrintSwitch, released);
  if (copied != 0 || !selectInterfaceFile()) {
    int ignored = 0;
    CLOS73(0, ignored);
    // A scratch file that failed (it could not be made, or the disk filled
    // under the copy) is no fault of the results file, which is not named.
    if (!scratchOpened || rsReportTransferFailure()) {
      status = -1;
    } else if (fault.kind != HdRecordFault::Kind::None) {
      hdRefuseRecord(file, fault, formatted ? HdEncoding::Formatted : HdEncoding::Unformatted, status);
    } else if (copied < 0 && tooLarge && at.sequential) {
      refuseTable(file, *tooLarge, at, status);
    } else if (copied < 0 && readFailed && at.sequential) {
      refuseUnreadable(file, copied, at, status);
    } else {
      refuse("Cannot open Result Interface File", file, status);
    }
  }
}

}  // namespace

std::vector<std::string> rsTransferFailureLines(bool& write) {
  KaplTransferFailure failure;
  write = false;
  if (!kaplTakeTransferFailure(failure)) return {};
  write = failure.write;
  const std::string_view what = failure.open ? " could not be made:" : write ? " could not be written:" : " could not be read:";
  std::vector<std::string> lines{"File " + failure.file + std::string(what), systemErrorText(failure.error)};
  // The data handling system writes only its scratch files, in the folder
  // that TMPDIR names (else /tmp): the user may give it room, or another.
  if (write) {
    const std::size_t slash = failure.file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : failure.file.substr(0, std::max<std::size_t>(slash, 1));
    lines.push_back("Scratch files are written in " + folder + ":");
    lines.push_back(failure.open && failure.error != ENOSPC && failure.error != EDQUOT
                        ? "it must be a folder that may be written, or set TMPDIR to another one."
                        : "give it room, or set TMPDIR to another folder.");
  }
  return lines;
}

bool rsReportTransferFailure() {
  bool write = false;
  const std::vector<std::string> lines = rsTransferFailureLines(write);
  if (lines.empty()) return false;
  for (const std::string& line : lines) MSGPUT(line);
  MSGUSE(kRefusal);
  if (write) ZbLineWriteFailed("a scratch file");
  return true;
}

void RSRIFO(std::string_view prefix, std::string_view name, std::string_view format, int& file, int& status) {
  status = 0;
  file = kRsRifFile;
  const std::string code(format.substr(0, std::min<std::size_t>(3, format.size())));
  hdFileRecordsReset();
  HdFileRecords& records = hdfilerecords();
  records.interfaceFile = code == "UIN" || code == "UIF" || code == "UIU";
  records.encoding = code == "UIF"   ? HdEncoding::Formatted
                     : code == "UIU" ? HdEncoding::Unformatted
                                     : HdEncoding::DirectAccess;
  std::string ext = "." + code;
  if (code == "UIN" || code == "UIF" || code == "UIU") {
    // Files written on Linux are mostly named with the extension in lower
    // case: when there is no file of the extension in capitals, one of it
    // in lower case is read.
    std::string lower = ext;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string upperFile = joinedName(prefix, name, ext);
    const std::string lowerFile = joinedName(prefix, name, lower);
    if (absent(upperFile)) {
      if (absent(lowerFile)) {
        return refuse(code == "UIN" ? "Cannot open Results Interface File" : "Cannot open Result Interface File",
                      upperFile, status, "There is no such file: neither " + upperFile + " nor " + lowerFile + " exists.");
      }
      ext = lower;
    }
  }
  if (code == "UIN") {
    openDirectAccess(prefix, name, ext, status);
  } else if (code == "UIF" || code == "UIU") {
    openSequential(prefix, name, code, ext, status);
  } else {
    MSGPUT("Result file $$$ type does not exist");
    MSGPTS(code);
    MSGUSE(kRefusal);
    status = -1;
  }
}

}  // namespace liskavor
