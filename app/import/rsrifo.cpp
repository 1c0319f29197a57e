#include "app/import/rsrifo.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/import/hdrecords.h"
#include "database/rasett.h"
#include "filestore/kaplmsg.h"
#include "filestore/slots.h"
#include "foundation/envlib.h"
#include "foundation/messag.h"
#include "foundation/utxlib.h"
#include "interface_file/rif.h"
#include "interface_file/rifcom.h"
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
  if (!reason.empty()) MSGPUT(reason);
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
}

// The result records that the transfer finds through their result
// reference (a WDRESREF record), and the word that holds it.
struct ResultRecordType {
  std::string_view name;
  int referenceWord;
};
constexpr std::array<ResultRecordType, 13> kResultRecords{{
    {kHdSectionalForce, 4},
    {kHdExcitationForce, 3},
    {kHdMotion, 3},
    {kHdHorizontalDrift, 3},
    {kHdMeanDrift, 3},
    {kHdFluidKinematics, 2},
    {kHdGeneralResponse, 4},
    {kHdPanelPressure, 3},
    {kHdPanelPressureOld, 3},
    {kHdForceDifference, 3},
    {kHdForceSum, 3},
    {kHdMotionDifference, 3},
    {kHdMotionSum, 3},
}};

// Why the copy of a sequential file stopped short of its IEND record,
// beside a failed read or write: a record the copy cannot keep as the
// file gives it.
struct CopyFault {
  enum class Kind {
    None,
    ZeroReference,
    Repeated,
    NoResultReference,
    TooLong,           // longer than the transfer's record array
    EndedBeforeCount,  // the next record began before its count of words was met
    Entries,           // its count of entries gives other words than it holds
    ScatterCells,      // a diagram's parts hold other values than its cells
  };
  Kind kind = Kind::None;
  std::string name;  // the record's group
  std::vector<std::int64_t> refs;  // its reference numbers (the result reference; a diagram's number)
  std::int64_t at = 0;  // its line or record
  std::int64_t earlier = 0;  // a repeat: the line or record of the first one (0 not found)
  std::int64_t others = 0;  // more records without a result reference
  // What the record gives (its words, entries or cells; 0 when not known),
  // the words of one entry, what it holds, and the first part missing
  // before other parts of a diagram (0 none).
  std::int64_t given = 0;
  std::int64_t per = 0;
  std::int64_t held = 0;
  std::int64_t gap = 0;
};

// Whether the transfer reads records of group NAME (into its array of
// kHdRecordWords): the groups FILE READ declares, and DATE and TEXT.
// Records of other groups the file may hold are copied, when the file
// declares their group, but nothing reads them.
bool transferReads(std::string_view name) {
  return ftEqual(name, kHdDate) || ftEqual(name, kHdText) ||
         std::any_of(kHdDeclarations.begin(), kHdDeclarations.end(),
                     [&](const HdDeclaration& d) { return ftEqual(name, d.name); });
}

// A record whose count of entries (WBODCON, WDRESREF of the first or second
// order) gives other words than it holds: the transfer reads the entries
// by position, and would pass over the missing ones, or those beyond the
// count, without a word.
bool entriesDisagree(std::string_view name, std::span<const float> record, int nw, CopyFault& fault) {
  std::int64_t per = 0;
  if (ftEqual(name, kHdBodyCondition)) {
    per = HdBodyCondition::kEntryWords;
  } else if (ftEqual(name, kHdResultReference)) {
    const int order = hdInt(hdWord(record, nw, HdResultReference::kOrder));
    per = order == 1 ? HdResultReference::kFirstOrderEntryWords
                     : order == 2 ? HdResultReference::kSecondOrderEntryWords : 0;
  }
  // The count is word 4 of both; a record too short to hold it gives none.
  static_assert(HdBodyCondition::kEntries == HdResultReference::kEntries);
  constexpr int kCount = HdBodyCondition::kEntries;
  if (per == 0 || nw < kCount) return false;
  const std::int64_t entries = hdInt(hdWord(record, nw, kCount));
  if (kCount + per * entries == nw) return false;
  fault.kind = CopyFault::Kind::Entries;
  fault.name = std::string(ftTrimmed(name));
  fault.given = entries;
  fault.per = per;
  fault.held = nw;
  return true;
}

// The parts of the scatter diagrams copied so far: the transfer reads a
// diagram's cells from part 1 on, part after part, until it has as many as
// part 1 gives or a part is missing.
class ScatterParts {
 public:
  void add(std::span<const float> record, int nw, std::int64_t at) {
    Diagram& d = diagrams_[hdInt(hdWord(record, nw, HdScatter::kDiagram))];
    const std::int64_t part = hdInt(hdWord(record, nw, HdScatter::kPart));
    d.values[part] = std::max(nw - HdScatter::kHeaderWords, 0);
    if (part != 1) return;
    d.at = at;
    d.cells = hdInt(hdWord(record, nw, HdScatter::kCells));
    d.columns = hdInt(hdWord(record, nw, HdScatter::kColumns));
  }
  // The first diagram (by number) whose cells its parts do not hold; one
  // of other than three columns is refused with its own message by the
  // transfer.
  bool disagree(CopyFault& fault) const {
    for (const auto& [number, d] : diagrams_) {
      if (d.at == 0 || d.columns != HdScatter::kCellValues) continue;
      std::int64_t held = 0;
      std::int64_t part = 1;
      for (auto it = d.values.find(part); it != d.values.end(); it = d.values.find(++part)) held += it->second;
      const bool gap = d.values.rbegin()->first > part;
      if (!gap && held == d.cells * HdScatter::kCellValues) continue;
      fault = {CopyFault::Kind::ScatterCells, std::string(kHdScatter), {number}, d.at};
      fault.given = d.cells;
      fault.per = HdScatter::kCellValues;
      fault.held = held;
      fault.gap = gap ? part : 0;
      return true;
    }
    return false;
  }

 private:
  struct Diagram {
    std::int64_t at = 0;  // the line or record of part 1 (0: none)
    std::int64_t cells = 0;
    std::int64_t columns = 0;
    std::map<std::int64_t, std::int64_t> values;  // by part
  };
  std::map<std::int64_t, Diagram> diagrams_;
};

std::string referencesText(const std::vector<std::int64_t>& refs) {
  std::string t;
  for (std::int64_t r : refs) t += (t.empty() ? "" : ", ") + std::to_string(r);
  return t;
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
// (READ true) or of the write that failed. A record filed under a
// reference number below 1, a second record under the reference numbers
// of an earlier one with other values (a record repeated whole changes
// nothing), a result record whose result reference no WDRESREF record
// gives, a record longer than the transfer reads, and one whose counts
// (of words, entries or a diagram's cells) disagree with what it holds
// stop the copy (status -1) with FAULT saying which: the transfer would
// pass them over, or over a part of them, without a word.
int copyRecords(bool& read, CopyFault& fault) {
  std::vector<float> record(static_cast<std::size_t>(kHdRecordWords));
  std::vector<float> earlier(static_cast<std::size_t>(kHdRecordWords));
  // The result references given so far, and the result records read before
  // theirs (checked at the end).
  std::set<std::int64_t> resultReferences;
  struct Waiting {
    std::int64_t at;
    std::string_view name;
    std::int64_t ref;
  };
  std::vector<Waiting> waiting;
  ScatterParts scatter;
  for (;;) {
    FixedText<8> name;
    int nw = 0;
    int ierr = 0;
    read = true;
    GREC73(name.span(), nw, record, kHdRecordWords, ierr);
    if (name.trimmed() == kHdIend && ierr >= 0) break;
    if (ierr < 0) return ierr;
    const RifSequentialPosition position = rifSequentialInputPosition();
    const std::int64_t at = position.headingRead;
    // A record that the array cannot hold whole: the transfer reads no
    // more of a record either. (A longer one of a group nothing reads is
    // passed over as before.) Word 1 holds the count of a count-first
    // record (0 for the others, whose length is not known until read).
    if (ierr == kRifTruncated && transferReads(name.view())) {
      fault = {CopyFault::Kind::TooLong, std::string(name.trimmed()), {}, at};
      fault.given = std::max<std::int64_t>(hdInt(record[0]), 0);
      return -1;
    }
    if (ierr > 0) continue;  // a notice such as a width change: nothing to copy
    if (position.endedBeforeCount) {
      fault = {CopyFault::Kind::EndedBeforeCount, std::string(name.trimmed()), {}, at};
      fault.given = hdInt(record[0]);
      fault.held = nw;
      return -1;
    }
    if (entriesDisagree(name.view(), record, nw, fault)) {
      fault.at = at;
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
      fault = {CopyFault::Kind::ZeroReference, std::string(name.trimmed()), refs, at};
      return -1;
    }
    if (werr < 0) return werr;
    if (werr == kRifRecordExists) {
      int nwEarlier = 0;
      const bool same = rifReadExistingRecord(earlier, nwEarlier) && nwEarlier == nw &&
                        std::equal(record.begin(), record.begin() + nw, earlier.begin());
      if (!same) {
        fault = {CopyFault::Kind::Repeated, std::string(name.trimmed()), refs, at,
                 earlierRecord(name.view(), written.ref, at)};
        return -1;
      }
    }
    if (name.trimmed() == kHdScatter) scatter.add(record, nw, at);
    if (name.trimmed() == kHdResultReference) {
      resultReferences.insert(hdInt(hdWord(record, nw, HdResultReference::kReference)));
      continue;
    }
    for (const ResultRecordType& t : kResultRecords) {
      if (name.trimmed() != t.name) continue;
      const std::int64_t ref = hdInt(hdWord(record, nw, t.referenceWord));
      if (!resultReferences.contains(ref)) waiting.push_back({at, t.name, ref});
    }
  }
  for (const Waiting& w : waiting) {
    if (resultReferences.contains(w.ref)) continue;
    if (fault.kind == CopyFault::Kind::None) {
      fault = {CopyFault::Kind::NoResultReference, std::string(w.name), {w.ref}, w.at};
    } else {
      ++fault.others;
    }
  }
  if (fault.kind == CopyFault::Kind::None) scatter.disagree(fault);
  return fault.kind == CopyFault::Kind::None ? 0 : -1;
}

// The copy of FILE stopped at a record it cannot keep.
void refuseRecord(const std::string& file, const CopyFault& fault, bool formatted, int& status) {
  const std::string unit = formatted ? "Line " : "Record ";
  const std::string at = std::to_string(fault.at);
  const std::string refs = fault.name + " " + referencesText(fault.refs);
  const auto cannotRead = [&]() {
    MSGPUT(unit + at + " of the Result Interface File cannot be read:");
    MSGPUT(file);
  };
  const auto count = [](std::int64_t n, std::string_view one, std::string_view more) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : more);
  };
  switch (fault.kind) {
    case CopyFault::Kind::ZeroReference:
      cannotRead();
      MSGPUT("It gives " + fault.name + " the reference number" + (fault.refs.size() > 1 ? "s " : " ") +
             referencesText(fault.refs) + "; a reference number must be 1 or more.");
      break;
    case CopyFault::Kind::Repeated:
      if (fault.earlier > 0) {
        MSGPUT((formatted ? "Lines " : "Records ") + std::to_string(fault.earlier) + " and " + at +
               " of the Result Interface File hold other values for");
        MSGPUT(refs + ":");
      } else {
        MSGPUT(unit + at + " of the Result Interface File holds other values for");
        MSGPUT(refs + " than an earlier record:");
      }
      MSGPUT(file);
      break;
    case CopyFault::Kind::NoResultReference:
      MSGPUT(unit + at + " of the Result Interface File holds " + fault.name + " for result reference " +
             referencesText(fault.refs) + ",");
      MSGPUT("which no WDRESREF record of the file gives:");
      MSGPUT(file);
      if (fault.others > 0)
        MSGPUT("So do " + std::to_string(fault.others) + " more of its records; none of them could be read.");
      break;
    case CopyFault::Kind::TooLong:
      cannotRead();
      MSGPUT("Its " + fault.name + " record has " +
             (fault.given > kHdRecordWords ? std::to_string(fault.given) : "more than " + std::to_string(kHdRecordWords)) +
             " words; the limit is " + std::to_string(kHdRecordWords) + ".");
      break;
    case CopyFault::Kind::EndedBeforeCount:
      cannotRead();
      MSGPUT("Its " + fault.name + " record gives " + std::to_string(fault.given) + " words, but the next record");
      MSGPUT("begins after " + std::to_string(fault.held) + ": it is cut short.");
      break;
    case CopyFault::Kind::Entries:
      cannotRead();
      MSGPUT("Its " + fault.name + " record gives " + count(fault.given, "entry", "entries") + " of " +
             std::to_string(fault.per) + " words, " + std::to_string(HdBodyCondition::kEntries + fault.per * fault.given) +
             " words in all,");
      MSGPUT("but holds " + std::to_string(fault.held) + ".");
      break;
    case CopyFault::Kind::ScatterCells:
      cannotRead();
      MSGPUT("Its " + fault.name + " record gives scatter diagram " + referencesText(fault.refs) + " " +
             count(fault.given, "cell", "cells") + " of " + std::to_string(fault.per) + " values,");
      MSGPUT(std::to_string(fault.per * fault.given) + " values in all, but " +
             (fault.gap > 0 ? "its parts 1 to " + std::to_string(fault.gap - 1) + " hold " + std::to_string(fault.held) +
                                  " and part " + std::to_string(fault.gap) + " is missing."
                            : "the diagram's parts hold " + std::to_string(fault.held) + "."));
      break;
    case CopyFault::Kind::None:
      break;
  }
  MSGUSE(kRefusal);
  status = -1;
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
  CopyFault fault;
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
    } else if (fault.kind != CopyFault::Kind::None) {
      refuseRecord(file, fault, formatted, status);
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
