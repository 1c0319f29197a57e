// The rollback file of a page file (see rollback.h for its layout and the
// invariants R1-R7 kept here).
#include "platform/rollback.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/fileid.h"
#include "platform/plotnote.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"
#include "platform/regularfile.h"

namespace liskavor {

namespace {

constexpr char kMagic[8] = {'L', 'S', 'K', 'R', 'B', 'K', '0', '4'};
// The layout before, whose header does not name the guarded file by its
// identity: read as ever, its file is known by its content alone, so that
// it is never shown to be the file at the name it was written under.
constexpr std::string_view kWithoutIdentity = "LSKRBK03";
// Earlier layouts did not bind the pages nor the journal's content: such a
// file is refused, never applied to whatever model lies beside it.
constexpr std::string_view kOlderMagics[] = {"LSKRBK01", "LSKRBK02"};
constexpr char kImage = 'I';
constexpr char kNew = 'N';
constexpr char kMark = 'M';
constexpr char kJournal = 'J';
constexpr char kCommit = 'C';
constexpr char kOutput = 'F';
// The output record of an earlier version: it knew a file made anew by the
// file it replaced, not by its own identity, and every file by its device
// and inode alone, so that an undo cannot tell them from files put at
// their names since. Read (readEarlierOutput) so that the rest of its
// rollback file is applied; its files are left and named.
constexpr char kEarlierOutput = 'O';
// Its numbers: type, kind, begun, length, the file of its name (continued:
// the file written) and the older backup aside, each device and inode,
// the lengths of the two names.
constexpr std::size_t kEarlierOutputHead = 1 + 1 + 1 + 8 + 4 * 8 + 4 + 4;
// The length a begun file's record holds when the file is to get a name
// of its own before the name it is made for, and may get that name only
// after the record is on disk: a later record of the same file completes
// it (with the file made, or another name) and replaces it.
constexpr std::int64_t kNameFollows = -2;
// The guarded file's identity in the header: device, inode, birth time
// (seconds, nanoseconds).
constexpr std::size_t kIdentityBytes = 8 + 8 + 8 + 4;
// More words than this is no header of ours.
constexpr std::uint32_t kMaxWords = 16;
// The journal is known by the checksum of its last bytes up to its length
// at the begin: they hold the session's dated opening lines and its last
// commands, which a copy keeps and another journal does not have.
constexpr std::size_t kJournalTail = 4096;
// The head record is compared sector by sector: a write torn by a power
// loss leaves whole sectors of the old bytes and of the new ones.
constexpr std::size_t kSector = 512;
// A mark: type, its own offset, checksum.
constexpr std::size_t kMarkBytes = 13;
// Held records beyond this many bytes go to the file before more are
// held: the page pool's evictions then reach the disk in batches, and
// memory stays bounded whatever a command writes.
constexpr std::size_t kHeldLimit = std::size_t{4} << 20;
// Consecutive records go to the file in writes of up to this many bytes.
constexpr std::size_t kWriteRun = std::size_t{1} << 20;

// The files at a begun output file's names that the session holds open
// while its transaction lasts, so that they are known whatever the file
// system keeps of them (pinned).
struct OutputHolds {
  RioHeldFile moved;
  RioHeldFile kept;
};

// A print or plot file of a transaction (R7). Its names are absolute in
// the session; the rollback file holds them relative to its own folder
// where they lie in it (storedName), and recovery resolves them against
// the folder it finds the rollback file in (resolved).
struct Output {
  RbkOutputKind kind = RbkOutputKind::Print;
  bool begun = false;       // made anew by the transaction
  std::int64_t length = 0;  // continued: its length at the begin; begun: -1, or kNameFollows
  FileId file;              // the file written: continued, the file; begun, the file made
  FileId moved;             // begun: the file of its name at the begin (moved to name.bak)
  FileId keptId;            // begun: the older backup kept aside
  std::string path;
  std::string kept;  // that backup's name aside (empty: none)
  std::string temp;  // begun: the name the file was made under (empty: it had none)
  // In the session: the files held open (none in recovery).
  std::shared_ptr<const OutputHolds> holds;
};

// Whether the record of O completes the record BEFORE, which waited for
// the name of the same file begun: it replaces it, in the session as in
// the rollback file read back.
bool completes(const Output& before, const Output& o) {
  return o.begun && before.begun && before.length == kNameFollows && before.path == o.path;
}

// The output record's fields after its type, in their order: each number
// in the bytes given, little-endian; each name as a 4-byte length here and
// its bytes after the record's checksum, in the same order. The record is
// written (outputRecord) and read (readOutput) through this one list.
template <typename O, typename Field>
void outputFields(O& o, Field&& field) {
  field(o.kind, 1);
  field(o.begun, 1);
  field(o.length, 8);
  for (auto* id : {&o.file, &o.moved, &o.keptId}) {
    field(id->dev, 8);
    field(id->ino, 8);
    field(id->bornSec, 8);
    field(id->bornNsec, 4);
  }
  field(o.path, 4);
  field(o.kept, 4);
  field(o.temp, 4);
}

template <typename T>
constexpr bool kIsName = std::is_same_v<std::remove_cvref_t<T>, std::string>;

// The file made for a begun output file before it has its name
// (rbkOutputBegins), until it takes the name (rbkOutputPlace). It is held
// open all the while, so that no other file takes its number.
struct MadeFile {
  std::string path;  // the name it is to take (canonical)
  int fd = -1;
  std::string temp;  // the name it was made under (empty: it has none)
  FileId id;
};

// A descriptor of an open output file.
struct OutputWatch {
  std::string path;  // canonical
  RbkOutputKind kind = RbkOutputKind::Print;
  FileId id;
};

struct RbkCom {
  int unit = 0;  // the guarded unit, 0: none
  std::string path;
  std::string rollbackPath;
  RbkBinding binding;
  RbkKind nextKind = RbkKind::Command;
  int journalFd = -1;
  std::string journalPath;  // absolute
  // The open transaction: its rollback file (-1: none).
  int log = -1;
  // Whether a transaction has begun (records held since the last commit),
  // its kind, and what its header records of the files at the begin.
  bool begun = false;
  RbkKind kind = RbkKind::Command;
  std::int64_t beginLength = 0;
  std::string beginHead;
  FileId beginFile;  // the guarded file itself
  std::int64_t beginJournalLength = -1;
  std::string beginJournalTail;
  std::string beginJournalPath;
  // Records written by the file facility and not yet sent to the file.
  std::map<std::int64_t, std::string> held;
  std::size_t heldBytes = 0;
  std::size_t heldLimit = kHeldLimit;
  // A record of the rollback file could not be appended whole and not be
  // taken back: later records would follow a damaged one, which the undo
  // never reads, so nothing more may be written.
  bool broken = false;
  std::set<std::int64_t> saved;  // offsets of the records whose image is kept
  bool synced = true;            // the guarded file is on disk since its last write
  std::string pendingJournal;    // journal text written since the begin
  bool committing = false;       // a commit record is on disk, the journal is being appended
  bool textPending = false;      // journal text of the transaction given and not yet in the journal
  bool commitAppended = false;   // the commit record was appended whole (it may be on disk)
  std::int64_t commitAt = -1;    // where a commit record begins (or was to) in the rollback file
  // The command's journal text of that commit while the rollback file does
  // not hold it as text of the transaction ('J') before the commit record.
  std::string commitText;
  // The rollback file of a complete transaction that its removal left.
  RbkLeftover leftover;
  // After an undo in the session: the file on disk is no longer what the
  // session holds in memory, so nothing more of it may be written.
  bool sealed = false;
  // A release that failed: the error and the file it could not write (or
  // read). Its records stay held and read as written, so that the pages
  // the session let go of are not lost, and nothing more goes to the files
  // in this transaction, which can only be undone: the next flush reports
  // the failure.
  int failure = 0;
  std::string failedFile;
  // The print and plot files open, by descriptor, watched for their first
  // write in a transaction.
  std::map<int, OutputWatch> watches;
  // The output files of the open transaction as its rollback file records
  // them (R7), and a file made for one and not yet given its name.
  std::vector<Output> outputs;
  MadeFile made;
  // The last rbkOutputBegins found every name of its own taken: those
  // names in words (rbkOutputNamesTaken).
  std::string namesTaken;
  // The transaction wrote records of the guarded file or journal text
  // beyond its output records: only an undo may end it uncommitted.
  bool modelTouched = false;
  RbkCounters counters;
};

RbkCom gRbk;

// The checksum of every sector of TEXT.
std::vector<std::uint32_t> sectorSums(const std::string& text) {
  std::vector<std::uint32_t> sums;
  for (std::size_t at = 0; at < text.size(); at += kSector)
    sums.push_back(crc32Of(text.data() + at, std::min(kSector, text.size() - at)));
  return sums;
}

int appendLog(const std::string& record) {
  if (gRbk.broken) return EIO;
  const off_t before = ::lseek(gRbk.log, 0, SEEK_END);
  const int error = before < 0 ? errno : writeFileBytes(gRbk.log, record.data(), record.size(), -1);
  if (error == 0) {
    gRbk.counters.bytes += static_cast<std::int64_t>(record.size());
    return 0;
  }
  // A part of the record may be in the file: taken back, or nothing more
  // is appended after it.
  if (before < 0 || ::ftruncate(gRbk.log, before) != 0 || ::lseek(gRbk.log, before, SEEK_SET) < 0) gRbk.broken = true;
  return error;
}

std::string markRecord(std::int64_t at) {
  std::string record(1, kMark);
  putLittleEndian(record, static_cast<std::uint64_t>(at), 8);
  putLittleEndian(record, crc32Of(record), 4);
  return record;
}

// R4: everything before the mark was on disk before the mark was written,
// so a record there that fails its checksum was damaged afterwards. A mark
// that cannot be appended only weakens that test for what precedes it.
int syncLog() {
  gRbk.counters.syncs += 1;
  const int error = syncFileData(gRbk.log);
  if (error != 0) return error;
  const off_t end = ::lseek(gRbk.log, 0, SEEK_END);
  if (end >= 0) appendLog(markRecord(end));
  return 0;
}

int syncJournal() {
  gRbk.counters.journalSyncs += 1;
  return syncFileData(gRbk.journalFd);
}

int ioStatusOf(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT ? kIoNoSpace : kIoWriteError; }

// The lengths and identities a transaction's header records: those of the
// files at its first held write, before anything of it reached either.
void beginLogically(int fd) {
  if (gRbk.begun) return;
  gRbk.begun = true;
  gRbk.kind = gRbk.nextKind;
  gRbk.beginLength = fileLengthOf(fd);
  gRbk.beginFile = fileIdOfDescriptor(fd);
  if (gRbk.beginLength >= 0 && !readFileBytes(fd, 0, gRbk.binding.headBytes, gRbk.beginLength, gRbk.beginHead))
    gRbk.beginLength = -1;  // no header can be written: the first release fails
  gRbk.saved.clear();
  gRbk.pendingJournal.clear();
  gRbk.beginJournalLength = -1;
  gRbk.beginJournalTail.clear();
  gRbk.beginJournalPath = gRbk.journalPath;
  if (gRbk.journalFd < 0) return;
  // The journal may be open for writing only: its bytes are read through a
  // descriptor of its own.
  const int journal = reopenFile(gRbk.journalFd, gRbk.journalPath, O_RDONLY);
  const std::int64_t journalLength = fileLengthOf(gRbk.journalFd);
  const std::int64_t tailAt = std::max<std::int64_t>(0, journalLength - static_cast<std::int64_t>(kJournalTail));
  if (journal >= 0 && journalLength >= 0 &&
      readFileBytes(journal, tailAt, static_cast<std::size_t>(journalLength - tailAt), journalLength,
                    gRbk.beginJournalTail))
    gRbk.beginJournalLength = journalLength;
  if (journal >= 0) ::close(journal);
}

std::string headerRecord() {
  const std::int64_t journalLength = gRbk.beginJournalLength;
  std::string header(kMagic, sizeof kMagic);
  header.push_back(static_cast<char>(gRbk.kind));
  putLittleEndian(header, static_cast<std::uint64_t>(gRbk.beginLength), 8);
  putLittleEndian(header, gRbk.beginHead.size(), 4);
  putLittleEndian(header, crc32Of(gRbk.beginHead), 4);
  std::vector<std::size_t> words;
  for (std::size_t offset : gRbk.binding.wordOffsets)
    if (offset + 4 <= gRbk.beginHead.size() && words.size() < kMaxWords) words.push_back(offset);
  putLittleEndian(header, words.size(), 4);
  for (std::size_t offset : words) {
    putLittleEndian(header, offset, 4);
    putLittleEndian(header, getLittleEndian(gRbk.beginHead, offset, 4), 4);
  }
  putLittleEndian(header, static_cast<std::uint64_t>(journalLength), 8);
  putLittleEndian(header, gRbk.beginJournalTail.size(), 4);
  putLittleEndian(header, crc32Of(gRbk.beginJournalTail), 4);
  putLittleEndian(header, gRbk.beginFile.dev, 8);
  putLittleEndian(header, gRbk.beginFile.ino, 8);
  putLittleEndian(header, static_cast<std::uint64_t>(gRbk.beginFile.bornSec), 8);
  putLittleEndian(header, gRbk.beginFile.bornNsec, 4);
  putLittleEndian(header, crc32Of(header), 4);
  return header;
}

// The rollback file with its header, not yet on disk (R2 is kept by the
// caller, which syncs it with the first images). 0 or an errno.
int createLog() {
  if (gRbk.beginLength < 0) return EIO;
  const int log = ::open(gRbk.rollbackPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return errno;
  gRbk.log = log;
  gRbk.broken = false;
  const int error = appendLog(headerRecord());
  if (error != 0) {
    // Nothing of the guarded file has been touched: the file goes again.
    ::close(gRbk.log);
    gRbk.log = -1;
    ::unlink(gRbk.rollbackPath.c_str());
  }
  return error;
}

// R2 on its own: the header and the file's directory entry on disk (for
// journal text written while records are still held).
int beginTransaction() {
  int error = createLog();
  if (error == 0) error = syncLog();
  if (error == 0) error = rbkSyncDirectoryOf(gRbk.rollbackPath);
  return error;
}

void dropHeld() {
  gRbk.held.clear();
  gRbk.heldBytes = 0;
}

// The file made for a begun output file, once it took its name or did not
// (its open was refused): made without a name, it goes with its
// descriptor; made under a name of its own, that name goes while it is
// still the file (held, its number is its own).
void dropMade(MadeFile& made) {
  const MadeFile dropped = std::exchange(made, MadeFile{});
  if (!dropped.temp.empty() && matchOf(fileIdAt(dropped.temp), dropped.id, dropped.fd >= 0) == FileMatch::Same)
    ::unlink(dropped.temp.c_str());
  if (dropped.fd >= 0) ::close(dropped.fd);
}

void endTransaction() {
  dropMade(gRbk.made);
  if (gRbk.log >= 0) ::close(gRbk.log);
  gRbk.log = -1;
  gRbk.begun = false;
  gRbk.broken = false;
  dropHeld();
  gRbk.saved.clear();
  gRbk.pendingJournal.clear();
  gRbk.committing = false;
  gRbk.textPending = false;
  gRbk.commitAppended = false;
  gRbk.commitAt = -1;
  gRbk.commitText.clear();
  gRbk.synced = true;
  gRbk.failure = 0;
  gRbk.failedFile.clear();
  gRbk.outputs.clear();
  gRbk.modelTouched = false;
}

// A record whose HEAD (its type and numbers) is followed by the checksum
// of the head and PAYLOAD, then the payload.
std::string recordWith(std::string head, std::string_view payload) {
  std::uint32_t sum = crc32Of(head.data(), head.size());
  sum = crc32Of(payload.data(), payload.size(), sum);
  putLittleEndian(head, sum, 4);
  head += payload;
  return head;
}

// A record of journal text of the transaction (TYPE: written before the
// commit, or the commit itself).
std::string journalTextRecord(char type, std::string_view text) {
  std::string head(1, type);
  putLittleEndian(head, text.size(), 4);
  return recordWith(std::move(head), text);
}

// The output record of O (R7), its names as the rollback file holds them.
std::string outputRecord(const Output& o) {
  std::string head(1, kOutput);
  std::string names;
  outputFields(o, [&](const auto& value, int bytes) {
    if constexpr (kIsName<decltype(value)>) {
      putLittleEndian(head, value.size(), bytes);
      names += value;
    } else {
      putLittleEndian(head, static_cast<std::uint64_t>(value), bytes);
    }
  });
  return recordWith(std::move(head), names);
}

// The older backup that the file O began kept aside, when it is still
// there (the recorded file): named back when its name is free again (the
// file moved onto it was named back); its second name dropped when the
// name still holds it (the move never happened); let go, once the command
// is KEPT, when the file the command moved there holds the name, as that
// move let it go. The backup's name then holds what a session that did
// the same without the transaction leaves. Anything else is left:
// returns whether a file is left at the name aside (another file there,
// a copy say, or the backup itself when its name holds another file).
bool settleKept(const Output& o, bool kept) {
  if (o.kept.empty()) return false;
  const FileId aside = fileIdAt(o.kept);
  if (!aside.known()) return false;
  const std::string bak = o.path + ".bak";
  const FileId atBak = fileIdAt(bak);
  const bool bakFree = !atBak.known() && errno == ENOENT;
  // The second name of the file at name.bak now (the move onto it never
  // happened) goes whatever that file is: the file keeps its name.
  if (aside.sameNumber(atBak)) return ::unlink(o.kept.c_str()) != 0;
  const bool pinned = o.holds != nullptr;
  if (matchOf(aside, o.keptId, pinned) != FileMatch::Same) return true;
  if (bakFree) {
    if (::rename(o.kept.c_str(), bak.c_str()) != 0) return true;
    rbkSyncDirectoryOf(bak);
    return false;
  }
  if (matchOf(atBak, o.keptId, pinned) != FileMatch::Same &&
      !(kept && matchOf(atBak, o.moved, pinned) == FileMatch::Same))
    return true;
  return ::unlink(o.kept.c_str()) != 0;
}

// The name a begun file O was made under first, when a file is still
// there: removed when it is the file made, else left, and said
// (UNDONE.madeAt).
void settleMadeName(const Output& o, RbkOutputUndone& undone) {
  if (o.temp.empty()) return;
  const FileId there = fileIdAt(o.temp);
  if (!there.known()) return;
  if (matchOf(there, o.file) != FileMatch::Same || ::unlink(o.temp.c_str()) != 0) undone.madeAt = o.temp;
}

// R7: the output files on disk before the commit that keeps them. A file
// that cannot be opened now holds nothing to keep.
void syncOutputs() {
  for (const Output& o : gRbk.outputs) {
    const int fd = ::open(o.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) syncFileData(fd);
    ::close(fd);
  }
}

// R3: the rollback file goes only after what it protects is on disk. The
// transaction is complete then, whatever its removal meets: a rollback
// file that cannot be removed, or whose removal cannot be forced to disk
// (and may come back after a crash), must say so, with a commit record
// (a quiet commit has none yet, and its journal text is all in the
// journal), so that what is left of it changes nothing when it is met
// again. That is kept for the caller to tell (rbkTakeLeftover). Only a
// file that stays and cannot take the record leaves the transaction open,
// for its undo: the errno.
int removeLog() {
  for (const Output& o : gRbk.outputs)
    if (o.begun) settleKept(o, true);
  int error = ::unlink(gRbk.rollbackPath.c_str()) != 0 && errno != ENOENT ? errno : 0;
  const bool removed = error == 0;
  if (removed) error = rbkSyncDirectoryOf(gRbk.rollbackPath);
  if (error != 0 && !gRbk.commitAppended) {
    int sealed = appendLog(journalTextRecord(kCommit, gRbk.pendingJournal));
    if (sealed == 0) sealed = syncLog();
    if (sealed != 0 && !removed) return error;
  }
  if (error != 0) gRbk.leftover = {error, removed, gRbk.rollbackPath};
  endTransaction();
  return 0;
}

// ---- Reading a rollback file ------------------------------------------------

struct Image {
  std::int64_t offset = 0;
  std::string bytes;
};

enum class Found { Whole, TornHeader, Damaged, Older, Unknown };

struct Rollback {
  Found found = Found::Whole;
  RbkKind kind = RbkKind::Command;
  std::int64_t length = 0;
  std::uint32_t headLength = 0;
  std::uint32_t headSum = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> words;  // offset, value
  std::int64_t journalLength = -1;
  std::uint32_t journalTailLength = 0;
  std::uint32_t journalTailSum = 0;
  // The file it was written for (none in the layout without it).
  FileId file;
  std::vector<Image> images;
  // Per record and sector, the checksums of what releases wrote there.
  std::map<std::int64_t, std::vector<std::set<std::uint32_t>>> written;
  // The journal text the transaction wrote before its commit record.
  std::string pendingText;
  bool committed = false;
  std::string journalText;
  // The print and plot files of the transaction (R7), in their order.
  std::vector<Output> outputs;
  std::size_t damagedAt = 0;
};

bool readAll(const std::string& path, std::string& content, std::string& detail, int& error) {
  const int fd = rioOpenRegular(path, O_RDONLY | O_CLOEXEC, error);
  if (fd < 0) {
    detail = rioOpenErrorText(error);
    return false;
  }
  content.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      detail = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// A whole mark at AT: its type, its own offset and its checksum.
bool markAt(const std::string& in, std::size_t at) {
  return in.size() - at >= kMarkBytes && in[at] == kMark && getLittleEndian(in, at + 1, 8) == at &&
         getLittleEndian(in, at + 9, 4) == crc32Of(in.data() + at, 9);
}

// Whether a whole mark follows FROM: then what lies before it was on disk
// before the mark was written (R4).
bool markAfter(const std::string& in, std::size_t from) {
  for (std::size_t at = from + 1; at + kMarkBytes <= in.size(); ++at)
    if (markAt(in, at)) return true;
  return false;
}

// The header at the start of IN; AT is set past it. false when it is not
// whole.
bool readHeader(const std::string& in, Rollback& r, std::size_t& at) {
  auto have = [&](std::size_t n) { return in.size() - at >= n; };
  at = 0;
  if (!have(sizeof kMagic + 1 + 8 + 12)) return false;
  const bool identified = in.compare(0, sizeof kMagic, kMagic, sizeof kMagic) == 0;
  if (!identified && in.compare(0, kWithoutIdentity.size(), kWithoutIdentity) != 0) return false;
  at = sizeof kMagic;
  const char kind = in[at++];
  if (kind != static_cast<char>(RbkKind::Start) && kind != static_cast<char>(RbkKind::Command) &&
      kind != static_cast<char>(RbkKind::Close))
    return false;
  r.kind = static_cast<RbkKind>(kind);
  r.length = static_cast<std::int64_t>(getLittleEndian(in, at, 8));
  r.headLength = static_cast<std::uint32_t>(getLittleEndian(in, at + 8, 4));
  r.headSum = static_cast<std::uint32_t>(getLittleEndian(in, at + 12, 4));
  const std::uint32_t words = static_cast<std::uint32_t>(getLittleEndian(in, at + 16, 4));
  at += 20;
  const std::size_t identity = identified ? kIdentityBytes : 0;
  if (words > kMaxWords || !have(8 * std::size_t{words} + 20 + identity)) return false;
  for (std::uint32_t k = 0; k < words; ++k, at += 8)
    r.words.emplace_back(static_cast<std::uint32_t>(getLittleEndian(in, at, 4)),
                         static_cast<std::uint32_t>(getLittleEndian(in, at + 4, 4)));
  r.journalLength = static_cast<std::int64_t>(getLittleEndian(in, at, 8));
  r.journalTailLength = static_cast<std::uint32_t>(getLittleEndian(in, at + 8, 4));
  r.journalTailSum = static_cast<std::uint32_t>(getLittleEndian(in, at + 12, 4));
  at += 16;
  if (identified) {
    r.file = {getLittleEndian(in, at, 8), getLittleEndian(in, at + 8, 8),
              static_cast<std::int64_t>(getLittleEndian(in, at + 16, 8)),
              static_cast<std::uint32_t>(getLittleEndian(in, at + 24, 4))};
    at += identity;
  }
  if (getLittleEndian(in, at, 4) != crc32Of(in.data(), at)) return false;
  at += 4;
  return true;
}

// The output record at AT (R7), read through the layout that writes it
// (outputFields); AT is set past it.
bool readOutput(const std::string& in, Rollback& r, std::size_t& at) {
  Output o;
  std::size_t next = at + 1;
  bool whole = true;
  std::vector<std::size_t> lengths;
  outputFields(o, [&](auto& value, int bytes) {
    const std::size_t n = static_cast<std::size_t>(bytes);
    if (!whole || in.size() - next < n) {
      whole = false;
      return;
    }
    const std::uint64_t v = getLittleEndian(in, next, bytes);
    next += n;
    if constexpr (kIsName<decltype(value)>) {
      lengths.push_back(static_cast<std::size_t>(v));
    } else {
      value = static_cast<std::remove_cvref_t<decltype(value)>>(v);
    }
  });
  if (!whole || in.size() - next < 4) return false;
  const std::uint32_t sum = static_cast<std::uint32_t>(getLittleEndian(in, next, 4));
  const std::size_t payload = next + 4;
  std::size_t names = 0;
  for (std::size_t length : lengths) {
    if (in.size() - payload - names < length) return false;
    names += length;
  }
  std::uint32_t check = crc32Of(in.data() + at, next - at);
  check = crc32Of(in.data() + payload, names, check);
  if (check != sum || (o.kind != RbkOutputKind::Print && o.kind != RbkOutputKind::Plot)) return false;
  std::size_t from = payload;
  auto length = lengths.begin();
  outputFields(o, [&](auto& value, int) {
    if constexpr (kIsName<decltype(value)>) {
      value = in.substr(from, *length);
      from += *length++;
    }
  });
  // A begun file's record that waited for its file's name is replaced by
  // the record that completes it.
  if (!r.outputs.empty() && completes(r.outputs.back(), o)) r.outputs.pop_back();
  r.outputs.push_back(std::move(o));
  at = from;
  return true;
}

// The output record of an earlier version at AT; AT is set past it. Its
// identities have no birth time, and a begun file's record names the file
// of its name then, not the file made: none of its files can be shown to
// be the one recorded.
bool readEarlierOutput(const std::string& in, Rollback& r, std::size_t& at) {
  const std::size_t left = in.size() - at;
  if (left < kEarlierOutputHead + 4) return false;
  const char kind = in[at + 1];
  if (kind != static_cast<char>(RbkOutputKind::Print) && kind != static_cast<char>(RbkOutputKind::Plot)) return false;
  const std::size_t pathLength = getLittleEndian(in, at + 43, 4);
  const std::size_t keptLength = getLittleEndian(in, at + 47, 4);
  const std::uint32_t sum = static_cast<std::uint32_t>(getLittleEndian(in, at + 51, 4));
  const std::size_t payload = at + kEarlierOutputHead + 4;
  if (in.size() - payload < pathLength || in.size() - payload - pathLength < keptLength) return false;
  std::uint32_t check = crc32Of(in.data() + at, kEarlierOutputHead);
  check = crc32Of(in.data() + payload, pathLength + keptLength, check);
  if (check != sum) return false;
  Output o;
  o.kind = static_cast<RbkOutputKind>(kind);
  o.begun = in[at + 2] != 0;
  o.length = static_cast<std::int64_t>(getLittleEndian(in, at + 3, 8));
  const FileId named{getLittleEndian(in, at + 11, 8), getLittleEndian(in, at + 19, 8)};
  (o.begun ? o.moved : o.file) = named;
  o.keptId = {getLittleEndian(in, at + 27, 8), getLittleEndian(in, at + 35, 8)};
  o.path = in.substr(payload, pathLength);
  o.kept = in.substr(payload + pathLength, keptLength);
  r.outputs.push_back(std::move(o));
  at = payload + pathLength + keptLength;
  return true;
}

// The record at AT, whole and with its checksum; AT is set past it.
bool readRecord(const std::string& in, Rollback& r, std::size_t& at) {
  const std::size_t left = in.size() - at;
  switch (in[at]) {
    case kImage: {
      if (left < 17) return false;
      const std::uint64_t offset = getLittleEndian(in, at + 1, 8);
      const std::uint32_t length = static_cast<std::uint32_t>(getLittleEndian(in, at + 9, 4));
      const std::uint32_t sum = static_cast<std::uint32_t>(getLittleEndian(in, at + 13, 4));
      if (left - 17 < length || offset > static_cast<std::uint64_t>(INT64_MAX) - length) return false;
      std::uint32_t check = crc32Of(in.data() + at, 13);
      check = crc32Of(in.data() + at + 17, length, check);
      if (check != sum) return false;
      r.images.push_back({static_cast<std::int64_t>(offset), in.substr(at + 17, length)});
      at += 17 + length;
      return true;
    }
    case kNew: {
      if (left < 13) return false;
      const std::int64_t offset = static_cast<std::int64_t>(getLittleEndian(in, at + 1, 8));
      const std::uint32_t count = static_cast<std::uint32_t>(getLittleEndian(in, at + 9, 4));
      if (offset < 0 || (left - 13) / 4 < std::size_t{count} + 1) return false;
      const std::size_t end = at + 13 + 4 * std::size_t{count};
      if (getLittleEndian(in, end, 4) != crc32Of(in.data() + at, end - at)) return false;
      std::vector<std::set<std::uint32_t>>& sums = r.written[offset];
      if (sums.size() < count) sums.resize(count);
      for (std::uint32_t k = 0; k < count; ++k)
        sums[k].insert(static_cast<std::uint32_t>(getLittleEndian(in, at + 13 + 4 * k, 4)));
      at = end + 4;
      return true;
    }
    case kOutput: return readOutput(in, r, at);
    case kEarlierOutput: return readEarlierOutput(in, r, at);
    case kMark:
      if (!markAt(in, at)) return false;
      at += kMarkBytes;
      return true;
    case kJournal:
    case kCommit: {
      if (left < 9) return false;
      const std::uint32_t length = static_cast<std::uint32_t>(getLittleEndian(in, at + 1, 4));
      const std::uint32_t sum = static_cast<std::uint32_t>(getLittleEndian(in, at + 5, 4));
      if (left - 9 < length) return false;
      std::uint32_t check = crc32Of(in.data() + at, 5);
      check = crc32Of(in.data() + at + 9, length, check);
      if (check != sum) return false;
      if (in[at] == kJournal) {
        r.pendingText += in.substr(at + 9, length);
      } else {
        r.committed = true;
        r.journalText = in.substr(at + 9, length);
      }
      at += 9 + length;
      return true;
    }
    default: return false;
  }
}

// Whether IN is what a crash leaves of a header being written: a part of
// ours, or the zeros of space that was allocated and never written.
bool tornHeader(const std::string& in) {
  if (std::all_of(in.begin(), in.end(), [](char c) { return c == '\0'; })) return true;
  const std::size_t n = std::min(in.size(), sizeof kMagic);
  return in.compare(0, n, kMagic, n) == 0 || in.compare(0, n, kWithoutIdentity, 0, n) == 0;
}

// R4: a record is taken only whole and with its checksum; one that is not
// ends the file when no mark follows it (a cut-off tail, written last and
// never acted upon), and makes it damaged when one does.
Rollback readRollback(const std::string& in) {
  Rollback r;
  for (std::string_view older : kOlderMagics) {
    if (in.compare(0, older.size(), older) != 0) continue;
    r.found = Found::Older;
    return r;
  }
  std::size_t at = 0;
  if (!readHeader(in, r, at)) {
    r.found = markAfter(in, 0) ? Found::Damaged : tornHeader(in) ? Found::TornHeader : Found::Unknown;
    return r;
  }
  while (at < in.size()) {
    const std::size_t start = at;
    if (readRecord(in, r, at)) continue;
    if (markAfter(in, start)) {
      r.found = Found::Damaged;
      r.damagedAt = start;
    }
    break;
  }
  return r;
}

// R6: the file on FD is the one R was written for. The head record as it
// stood at the begin is the head as it is now with the images put back;
// it must be the head the header describes. And every record that an
// image covers holds, sector by sector, either its image or what a release
// wrote there: two models made by the same commands share their head, not
// the pages a transaction wrote.
bool bound(int fd, const Rollback& r, std::string& why) {
  const std::int64_t length = fileLengthOf(fd);
  if (length < r.length) {
    why = "the model file is shorter than when the rollback file was written";
    return false;
  }
  std::string now;
  if (!readFileBytes(fd, 0, r.headLength, length, now)) {
    why = std::strerror(errno);
    return false;
  }
  std::string begin = now;
  for (const Image& image : r.images) {
    if (image.offset >= static_cast<std::int64_t>(begin.size())) continue;
    const std::size_t at = static_cast<std::size_t>(image.offset);
    begin.replace(at, std::min(image.bytes.size(), begin.size() - at), image.bytes, 0,
                  std::min(image.bytes.size(), begin.size() - at));
  }
  bool same = begin.size() == r.headLength && crc32Of(begin) == r.headSum;
  for (const auto& [offset, value] : r.words)
    same = same && offset + 4 <= begin.size() && getLittleEndian(begin, offset, 4) == value;
  if (!same) {
    why = "its head record is not the one the rollback file was written for";
    return false;
  }
  for (const Image& image : r.images) {
    if (!readFileBytes(fd, image.offset, image.bytes.size(), length, now)) {
      why = std::strerror(errno);
      return false;
    }
    const auto sums = r.written.find(image.offset);
    for (std::size_t at = 0, k = 0; at < now.size(); at += kSector, ++k) {
      const std::size_t n = std::min(kSector, now.size() - at);
      if (now.compare(at, n, image.bytes, at, n) == 0) continue;
      if (sums != r.written.end() && k < sums->second.size() && sums->second[k].count(crc32Of(now.data() + at, n)) != 0)
        continue;
      why = "its record at byte " + std::to_string(image.offset) +
            " holds neither what the rollback file keeps of it nor what was written there";
      return false;
    }
  }
  return true;
}

// How a journal met by recovery stands to the transaction.
struct JournalMet {
  int fd = -1;  // open for reading when it is the transaction's journal
  std::int64_t length = 0;
  // Its last bytes up to the length at the begin are those the header
  // describes (else it is known by the transaction's text after them).
  bool tailHolds = false;
  std::string reason;  // why a journal there is left alone
  int error = 0;       // a journal there that cannot be read: the errno
};

// R6: the journal PATH (the one beside the model), when it is the one the
// transaction wrote to. It is at least as long as at the begin, and what
// follows that length is the transaction's own text OWN, whole or cut
// short: then the text before may have been edited since (a journal that
// went on holds other text there). With nothing after that length, its
// last bytes up to there must be those the header describes.
JournalMet journalOf(const Rollback& r, const std::string& path, const std::string& own) {
  JournalMet met;
  if (r.journalLength < 0 || path.empty()) return met;
  int error = 0;
  const int fd = rioOpenRegular(path, O_RDONLY | O_CLOEXEC, error);
  struct stat info {};
  std::string tail;
  std::string after;
  const std::int64_t tailAt = r.journalLength - static_cast<std::int64_t>(r.journalTailLength);
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    if (fd >= 0) error = errno;
    met.reason = error == ENOENT ? "it does not exist" : rioOpenErrorText(error);
    if (error == EACCES || error == EPERM) met.error = error;
  } else if ((met.length = static_cast<std::int64_t>(info.st_size)) < r.journalLength) {
    met.reason = "it is shorter than when the command began";
  } else if (!readFileBytes(fd, r.journalLength, own.size() + 1, met.length, after) ||
             !readFileBytes(fd, tailAt, r.journalTailLength, met.length, tail)) {
    met.reason = std::strerror(errno);
  } else {
    met.tailHolds = tailAt >= 0 && crc32Of(tail) == r.journalTailSum;
    const bool ownText = after.size() <= own.size() && own.compare(0, after.size(), after) == 0;
    // A committed transaction's text whole, whatever follows it: the
    // journal holds the command (and went on after it when its rollback
    // file could not be removed); nothing is to be done to it.
    const bool whole = r.committed && after.size() >= own.size() && after.compare(0, own.size(), own) == 0;
    if ((ownText && (met.tailHolds || !after.empty())) || whole) {
      met.fd = fd;
      return met;
    }
    if (met.tailHolds) {
      met.reason = "it holds lines that the command did not write";
    } else if (after.empty()) {
      // It ends where the command's text was to begin, but its text
      // before that is not what it was then (a line edited by hand, or
      // another journal of the same length): that is what is said, and
      // that a committed command is in the model alone.
      met.reason = "its text before the command changed after the command began";
      if (r.committed) met.reason += "; the command is in the model file and not in the journal";
    } else {
      met.reason = "it is not the journal that the command was written to";
    }
  }
  if (fd >= 0) ::close(fd);
  return met;
}

// The journal that recovery repairs, open for writing when it is to change.
struct JournalFix {
  int fd = -1;
  std::string path;
  std::int64_t length = 0;
};

// The journal of the transaction among PATHS: a model reached through a
// symbolic link has its journal beside the link when the session ran
// through it, beside the real file otherwise. One whose last bytes hold is
// taken before one known by the text after them alone. When none is the
// transaction's, the first that is left alone is reported. A journal that
// must change (cut back, or completed with the command's text, R5) and
// cannot be written, or one that cannot be read while the transaction has
// text for it, is refused: false, with REPORT saying which and why.
bool findJournal(const Rollback& r, const std::vector<std::string>& paths, const std::string& own,
                 RbkReport& report, JournalFix& fix) {
  JournalMet chosen;
  std::string unreadable;
  int unreadableError = 0;
  for (const std::string& candidate : paths) {
    JournalMet met = journalOf(r, candidate, own);
    if (met.fd >= 0 && (chosen.fd < 0 || (met.tailHolds && !chosen.tailHolds))) {
      if (chosen.fd >= 0) ::close(chosen.fd);
      chosen = met;
      fix.path = candidate;
      continue;
    }
    if (met.fd >= 0) ::close(met.fd);
    if (met.error != 0 && unreadable.empty()) {
      unreadable = candidate;
      unreadableError = met.error;
    }
    if (!met.reason.empty() && report.journalPath.empty()) {
      report.journalPath = candidate;
      report.journalReason = met.reason;
    }
  }
  if (chosen.fd < 0) {
    if (unreadable.empty() || own.empty()) return true;
    report.refusal = RbkRefusal::Journal;
    report.journalPath = unreadable;
    report.detail = std::strerror(unreadableError);
    return false;
  }
  report.journalPath.clear();
  report.journalReason.clear();
  fix.length = chosen.length;
  const std::int64_t kept = chosen.length - r.journalLength;
  const bool changes = r.committed ? kept < static_cast<std::int64_t>(own.size()) : kept > 0;
  if (!changes) {
    // Whole already: forced to disk before the rollback file goes (R3).
    fix.fd = chosen.fd;
    return true;
  }
  // The same file, now for writing: a journal that cannot be written is
  // refused before anything is changed, so that the rollback file still
  // holds what the journal lacks.
  fix.fd = reopenFile(chosen.fd, fix.path, O_WRONLY);
  const int error = errno;
  ::close(chosen.fd);
  if (fix.fd >= 0) return true;
  report.refusal = RbkRefusal::Journal;
  report.journalPath = fix.path;
  report.detail = std::strerror(error);
  return false;
}

// The journal back at its length at the begin, with the command's text
// after it when it committed (R5). OWN is the text the transaction wrote
// to it (or was to).
bool restoreJournal(const Rollback& r, JournalFix& fix, const std::string& own, RbkReport& report) {
  if (fix.fd < 0) return true;
  int error = 0;
  const std::size_t kept = static_cast<std::size_t>(fix.length - r.journalLength);
  if (r.committed) {
    if (kept < own.size()) {
      report.changed = true;
      error = writeFileBytes(fix.fd, own.data() + kept, own.size() - kept, fix.length);
    }
  } else if (kept > 0) {
    report.changed = true;
    if (::ftruncate(fix.fd, r.journalLength) != 0) error = errno;
  }
  if (error == 0) error = syncFileData(fix.fd);
  ::close(fix.fd);
  fix.fd = -1;
  if (error != 0) report.detail = fix.path + ": " + std::strerror(error);
  return error == 0;
}

// The images back in the file on FD, which is then cut to its length at
// the begin and forced to disk; images that the file holds already are
// not written. 0 or an errno.
int undoFile(int fd, const Rollback& r, RbkReport& report) {
  std::string now;
  for (const Image& image : r.images) {
    if (!readFileBytes(fd, image.offset, image.bytes.size(), fileLengthOf(fd), now)) return errno;
    if (now == image.bytes) continue;
    report.changed = true;
    if (const int error = writeFileBytes(fd, image.bytes.data(), image.bytes.size(), image.offset); error != 0)
      return error;
  }
  if (fileLengthOf(fd) > r.length) {
    report.changed = true;
    if (::ftruncate(fd, r.length) != 0) return errno;
  }
  return syncFileData(fd);
}

// Whether the file on FD was written after the rollback file ROLLBACKPATH
// was: a file that does not take its rollback file has changed since it
// was written (through another of its names, say), rather than being some
// other file that a rollback file was put beside.
bool writtenSince(int fd, const std::string& rollbackPath) {
  struct stat file {};
  struct stat rollback {};
  if (::fstat(fd, &file) != 0 || ::stat(rollbackPath.c_str(), &rollback) != 0) return false;
  return file.st_mtim.tv_sec != rollback.st_mtim.tv_sec ? file.st_mtim.tv_sec > rollback.st_mtim.tv_sec
                                                        : file.st_mtim.tv_nsec > rollback.st_mtim.tv_nsec;
}


// The output file O of the rollback file at ROLLBACKPATH with its names
// as they are to be reached now: one relative to the rollback file's
// folder is found in that folder where it lies now.
Output resolved(const Output& o, const std::string& rollbackPath) {
  const std::string folder = folderPrefixOf(rollbackPath);
  auto name = [&](const std::string& stored) {
    return stored.empty() || stored.front() == '/' ? stored : folder + stored;
  };
  Output now = o;
  now.path = name(o.path);
  now.kept = name(o.kept);
  now.temp = name(o.temp);
  return now;
}

// What the open did to O before it looked at it.
RbkOutputUndone nothingDone(const Output& o) {
  RbkOutputUndone undone;
  undone.kind = o.kind;
  undone.file = o.path;
  return undone;
}

// R7: a file continued, cut back to its length at the begin when it is
// still the file the transaction wrote to; any other file at its name is
// left.
RbkOutputUndone undoContinued(const Output& o) {
  RbkOutputUndone undone = nothingDone(o);
  const FileId now = fileIdAt(o.path, true);
  if (!now.known()) return undone;
  if (const FileMatch match = matchOf(now, o.file); match != FileMatch::Same) {
    undone.left = true;
    undone.unshown = match == FileMatch::Unshown;
    undone.length = o.length;
    return undone;
  }
  const int fd = ::open(o.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    undone.error = errno;
    return undone;
  }
  // Opened, it is still the file it was a moment ago.
  struct statx info {};
  if (statxOf(fd, "", AT_EMPTY_PATH, info) && matchOf(fileIdOf(info), o.file) == FileMatch::Same &&
      static_cast<std::int64_t>(info.stx_size) > o.length && o.length >= 0) {
    undone.error = ::ftruncate(fd, o.length) == 0 ? syncFileData(fd) : errno;
    undone.cutBack = undone.error == 0;
  }
  ::close(fd);
  return undone;
}

// R7: a file begun, removed when it is the file the transaction made; the
// file that was at its name at the begin named back from name.bak when
// that is free, and the older backup kept aside in turn. Any other file
// at those names is left, and where the older files are left is told.
// Each step looks at the files as they are, so that an undo interrupted
// and done again does what is left of it.
RbkOutputUndone undoBegun(const Output& o) {
  RbkOutputUndone undone = nothingDone(o);
  const std::string bak = o.path + ".bak";
  settleMadeName(o, undone);
  const FileId now = fileIdAt(o.path);
  if (const FileMatch match = matchOf(now, o.file); match == FileMatch::Same) {
    if (::unlink(o.path.c_str()) != 0) {
      undone.error = errno;
      return undone;
    }
    undone.removed = true;
  } else if (now.known() && !now.sameNumber(o.moved)) {
    // (The number of the file it replaced, still at the name, is no file
    // begun, which was made while that one had it; a file made there after
    // that one was removed is the user's too.)
    undone.left = true;
    // A record without the file made (an earlier version's) cannot tell
    // it from another file either.
    undone.unshown = match == FileMatch::Unshown || !o.file.known();
  }
  if (o.moved.known() && !fileIdAt(o.path).known() && matchOf(fileIdAt(bak), o.moved) == FileMatch::Same) {
    undone.restored = ::rename(bak.c_str(), o.path.c_str()) == 0;
    if (!undone.restored) undone.error = errno;
  }
  if (settleKept(o, false)) undone.keptAt = o.kept;
  if (o.moved.known() && !fileIdAt(o.path).sameNumber(o.moved) && fileIdAt(bak).known()) undone.movedTo = bak;
  rbkSyncDirectoryOf(o.path);
  return undone;
}

RbkRefusal refusalOf(Found found) {
  switch (found) {
    case Found::Damaged: return RbkRefusal::Damaged;
    case Found::Older: return RbkRefusal::Older;
    case Found::Unknown: return RbkRefusal::Unknown;
    default: return RbkRefusal::None;
  }
}

// The file of the folder that a rollback file met beside PATH's own name
// was written for, where PATH's file is shown to be another one (R6): the
// model renamed after its session was killed, while another file (a copy
// of it, say) was put at its name. The rollback file is that model's: it
// keeps its undo. UNSHOWN: that file has the recorded device and inode
// and nothing else tells (no birth time). Empty: none of the folder (a
// copy of the folder, whose model is the copy of the recorded one).
FileFound recordedInFolder(const std::string& path, const std::string& rollbackPath, const Rollback& r) {
  if (!r.file.known() || matchOf(fileIdAt(path, true), r.file) != FileMatch::Other) return {};
  return fileInFolder(folderPrefixOf(rbkModelOf(rollbackPath)), r.file);
}

// R5, R6.
// OUTPUTS: whether the output files are set back too (an undo in the
// session leaves them to the session, which has set them back itself).
// OWNNAME: the rollback file met beside PATH's own name, which is another
// file's when the file of the folder it was written for is not PATH's.
RbkRecovery apply(const std::string& path, const std::string& rollbackPath,
                  const std::vector<std::string>& journalPaths, RbkReport& report,
                  const std::string& alsoOwn = std::string(), bool outputs = true, bool ownName = false) {
  report.rollbackPath = rollbackPath;
  std::string content;
  int readError = 0;
  if (!readAll(rollbackPath, content, report.detail, readError)) {
    // A FIFO, a device or a directory at its name is no rollback file of
    // ours: the open is refused as for any foreign file, nothing touched.
    if (readError == kIoNotRegularFile) {
      report.refusal = RbkRefusal::Unknown;
      return RbkRecovery::Refused;
    }
    report.detail = rollbackPath + ": " + report.detail;
    return RbkRecovery::Failed;
  }
  const Rollback r = readRollback(content);
  // The files are as the rollback file describes them: it has nothing more
  // to do. One that cannot be removed is emptied, so that when it is met
  // again it has no header and nothing is done with it; kept for the
  // caller to tell (rbkTakeLeftover).
  auto done = [&](RbkRecovery result) {
    if (::unlink(rollbackPath.c_str()) == 0 || errno == ENOENT) {
      rbkSyncDirectoryOf(rollbackPath);
      return result;
    }
    gRbk.leftover = {errno, false, rollbackPath};
    const int fd = ::open(rollbackPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      if (::ftruncate(fd, 0) == 0) syncFileData(fd);
      ::close(fd);
    }
    return result;
  };
  if (r.found == Found::Damaged) {
    report.refusal = RbkRefusal::Damaged;
    report.detail = r.damagedAt == 0 ? "its header fails its checksum"
                                     : "a record at byte " + std::to_string(r.damagedAt) + " fails its checksum";
    return RbkRecovery::Refused;
  }
  if (r.found != Found::Whole && r.found != Found::TornHeader) {
    report.refusal = refusalOf(r.found);
    return RbkRecovery::Refused;
  }
  // No whole header: the file was never written while this one was made.
  if (r.found == Found::TornHeader) return done(RbkRecovery::Undone);
  report.kind = r.kind;
  const int fd = ::open(path.c_str(), r.committed ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    report.detail = path + ": " + std::strerror(errno);
    return RbkRecovery::Failed;
  }
  if (!bound(fd, r, report.detail)) {
    // Another model put at the name of one renamed after its kill, however
    // new: the renamed one, which keeps its undo here, is named for the
    // user.
    const FileFound owner = recordedInFolder(path, rollbackPath, r);
    report.refusal =
        owner.name.empty() && writtenSince(fd, rollbackPath) ? RbkRefusal::Changed : RbkRefusal::Foreign;
    report.owner = owner.name;
    report.unshown = owner.unshown;
    ::close(fd);
    return RbkRecovery::Refused;
  }
  if (ownName) {
    if (const FileFound owner = recordedInFolder(path, rollbackPath, r); !owner.name.empty()) {
      report.refusal = RbkRefusal::Renamed;
      report.owner = owner.name;
      report.unshown = owner.unshown;
      ::close(fd);
      return RbkRecovery::Refused;
    }
  }
  // The journal is looked at before anything is changed: one that is to
  // be repaired and cannot be written refuses the open (R5).
  const std::string own = r.committed ? r.journalText : r.pendingText + alsoOwn;
  JournalFix journal;
  if (!findJournal(r, journalPaths, own, report, journal)) {
    ::close(fd);
    return RbkRecovery::Refused;
  }
  if (!r.committed) {
    const int error = undoFile(fd, r, report);
    if (error != 0) {
      ::close(fd);
      if (journal.fd >= 0) ::close(journal.fd);
      report.detail = path + ": " + std::strerror(error);
      return RbkRecovery::Failed;
    }
  }
  ::close(fd);
  if (!restoreJournal(r, journal, own, report)) return RbkRecovery::Failed;
  // The output files follow the command: kept with it (their older
  // backups let go), or set back with it, the last first. Their names are
  // found from where the rollback file is now: a folder moved since takes
  // its files with it, and a copy of it has copies (other files, left).
  for (auto stored = r.outputs.rbegin(); outputs && stored != r.outputs.rend(); ++stored) {
    const Output o = resolved(*stored, rollbackPath);
    RbkOutputUndone undone = nothingDone(o);
    if (r.committed) {
      if (o.begun && settleKept(o, true)) undone.keptAt = o.kept;
      if (o.begun) settleMadeName(o, undone);
    } else {
      undone = o.begun ? undoBegun(o) : undoContinued(o);
    }
    const bool changed = undone.cutBack || undone.removed || undone.restored;
    if (!changed && undone.error == 0 && !undone.left && undone.movedTo.empty() && undone.keptAt.empty() &&
        undone.madeAt.empty())
      continue;
    report.changed = report.changed || changed;
    report.outputs.push_back(std::move(undone));
  }
  return done(r.committed ? RbkRecovery::Completed : RbkRecovery::Undone);
}

// What a rollback file in the folder of PATH, written under another name,
// has to do with PATH's file, which it is bound to (R6). It belongs to the
// model at the name it was written under while that is the file it was
// written for: a copy of that model beside it (another file with the same
// content) is left to open, while that model's command runs or after it
// was killed, and the rollback file waits for that model. It is PATH's
// when PATH is that file (a hard link, or a name it was given by a
// rename); when neither is, it is refused (Elsewhere): the file it was
// written for is another one that is not at its name (renamed or removed),
// or one that cannot be shown to be it. A rollback file of the layout that
// does not record its file is PATH's when its name holds PATH's file or
// none, and refused else.
struct Elsewhere {
  std::string rollbackPath;  // empty: none that PATH's file must heed
  bool own = false;          // PATH's file is the one it was written for
  bool ownerGone = false;    // refused, and no file is at its own name
  bool unshown = false;      // refused: PATH's file may be the one, but nothing shows it
  std::string recordedAt{};  // refused, PATH's file another: the file shown to be the one, under a third name
};

// Where the file system keeps no birth time, a file at the rollback file's
// own name with the recorded device and inode stands for the recorded
// file when PATH's file is another one: a copy opens, as beside a file
// shown to be it. PATH's file with the recorded device and inode is never
// taken for the recorded file on that ground alone: the rollback file is
// then refused, and at its recorded name the model takes it by its own
// name.
Elsewhere heedOf(const std::string& path, const std::string& rollbackPath, const Rollback& r) {
  const std::string guarded = rbkModelOf(rollbackPath);
  struct stat info {};
  const bool ownerThere = ::stat(guarded.c_str(), &info) == 0;
  Elsewhere heed{rollbackPath, false, !ownerThere};
  if (ownerThere && namesSameFile(guarded, path)) {
    heed.own = true;
  } else if (!r.file.known()) {
    heed.own = !ownerThere;
  } else {
    const FileMatch opened = matchOf(fileIdAt(path, true), r.file);
    const FileMatch owner = ownerThere ? matchOf(fileIdAt(guarded, true), r.file) : FileMatch::Other;
    if (opened == FileMatch::Same) {
      heed.own = true;
    } else if (owner == FileMatch::Same || (owner == FileMatch::Unshown && opened == FileMatch::Other)) {
      return {};
    }
    heed.unshown = opened == FileMatch::Unshown;
    if (opened == FileMatch::Other) {
      const FileFound recorded = fileInFolder(folderPrefixOf(guarded), r.file);
      if (!recorded.unshown) heed.recordedAt = recorded.name;
    }
  }
  return heed;
}

Elsewhere boundElsewhere(const std::string& path) {
  const std::string own = rbkRollbackPath(path);
  std::vector<std::string> candidates = rbkNamesEndingWith(folderPrefixOf(rbkModelOf(own)), rbkRollbackPath(""));
  std::erase(candidates, own);
  if (candidates.empty()) return {};
  int error = 0;
  const int fd = rioOpenRegular(path, O_RDONLY | O_CLOEXEC, error);
  if (fd < 0) return {};
  Elsewhere found;
  for (const std::string& candidate : candidates) {
    struct stat info {};
    std::string content;
    std::string why;
    if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readAll(candidate, content, why, error))
      continue;
    const Rollback r = readRollback(content);
    if (r.found != Found::Whole || !bound(fd, r, why)) continue;
    found = heedOf(path, candidate, r);
    if (!found.rollbackPath.empty()) break;
  }
  ::close(fd);
  return found;
}

}  // namespace

std::string rbkRollbackPath(const std::string& path) {
  // A symbolic link's rollback file lies beside the file it names, where
  // every other name of the file finds it.
  struct stat info {};
  if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr); real != nullptr) {
      std::string target = real;
      std::free(real);
      return target + "-rollback";
    }
  }
  return path + "-rollback";
}

std::string rbkModelOf(const std::string& rollbackPath) {
  const std::string suffix = rbkRollbackPath("");
  return rollbackPath.substr(0, rollbackPath.size() - suffix.size());
}

void rbkAttach(int unit, const std::string& path, const RbkBinding& binding) {
  endTransaction();
  gRbk.sealed = false;
  gRbk.unit = unit;
  gRbk.path = path;
  gRbk.rollbackPath = rbkRollbackPath(path);
  gRbk.binding = binding;
  gRbk.nextKind = RbkKind::Command;
}

void rbkNextKind(RbkKind kind) { gRbk.nextKind = kind; }

void rbkDetach() {
  endTransaction();
  gRbk.unit = 0;
  gRbk.sealed = false;
}

bool rbkGuards(int unit) { return gRbk.unit != 0 && unit == gRbk.unit; }

std::string rbkGuardedFile() { return gRbk.unit != 0 ? gRbk.path : std::string(); }

void rbkSetJournal(int fd, const std::string& path) {
  gRbk.journalFd = fd;
  gRbk.journalPath.clear();
  if (fd < 0 || path.empty()) return;
  // Recovery may run from another folder: the journal is named by a path
  // that does not depend on the current one.
  if (char* real = ::realpath(path.c_str(), nullptr); real != nullptr) {
    gRbk.journalPath = real;
    std::free(real);
  } else if (path.front() == '/') {
    gRbk.journalPath = path;
  } else if (char* cwd = ::getcwd(nullptr, 0); cwd != nullptr) {
    gRbk.journalPath = std::string(cwd) + "/" + path;
    std::free(cwd);
  }
}

namespace {

// NAME (canonical) as the rollback file holds it: relative to the
// rollback file's folder where it lies in it (or below it), so that the
// folder may be moved, or copied, with its files; absolute elsewhere.
std::string storedName(const std::string& name) {
  return nameWithin(folderPrefixOf(canonicalFilePath(gRbk.rollbackPath)), name);
}

// Output files are recorded while a file is guarded and may be written.
bool recordingOutputs() { return gRbk.unit != 0 && !gRbk.sealed; }

// R2 for an output record: the open transaction's rollback file on disk
// with its header, the transaction begun now when none is (with what the
// guarded file and the journal are now). 0 or an errno.
int outputTransaction() {
  if (gRbk.failure != 0) return gRbk.failure;
  const bool fresh = !gRbk.begun;
  if (fresh) {
    const int fd = ::open(gRbk.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    beginLogically(fd);
    ::close(fd);
  }
  const int error = gRbk.log >= 0 ? 0 : beginTransaction();
  if (error != 0 && fresh && gRbk.log < 0 && gRbk.held.empty()) gRbk.begun = false;
  return error;
}

// R7: the record of O appended to the open transaction and on disk.
int recordOutput(const Output& o) {
  Output stored = o;
  stored.path = storedName(o.path);
  stored.kept = storedName(o.kept);
  stored.temp = storedName(o.temp);
  int error = outputTransaction();
  if (error == 0) error = appendLog(outputRecord(stored));
  if (error == 0) error = syncLog();
  if (error != 0) return error;
  if (!gRbk.outputs.empty() && completes(gRbk.outputs.back(), o)) gRbk.outputs.pop_back();
  gRbk.outputs.push_back(o);
  return 0;
}

// Whether the writes of the file ID are covered by the open transaction:
// one it continues or began.
bool covered(const FileId& id) {
  return std::ranges::any_of(gRbk.outputs, [&](const Output& o) { return o.file == id; });
}

// How many names of its own a file begun, or an older backup kept aside,
// may take: tried in turn, a name that a file holds is passed over.
constexpr int kOwnNames = 100;

// That every name of its own, FIRST to LAST, that a file begun takes for
// WHAT, is taken.
std::string namesTakenText(const std::string& what, const std::string& first, const std::string& last) {
  return "Every name " + what + " is taken: " + first + " to " + last + ".";
}

// The file begun for O (canonical names), made with MODE and recorded on
// disk (R7) before it has any name that the rollback file does not hold,
// so that a kill at any moment leaves no file of it that the next open
// does not know of: without a name in O's folder, named at its place
// through /proc (rbkOutputPlace); where the file system makes no such
// files, or /proc is missing, under a name of its own beside the name,
// recorded before the file has it (kNameFollows) and again, with the file,
// once it has: a file without a name takes it through linkat by its
// descriptor where the system lets a program do so, else the file is made
// there exclusively. A name that a file took meanwhile is passed over for
// the next (SHOWN: the name as the caller gave it, to name those names
// when all are taken). 0 or an errno.
int makeBegun(Output& o, const std::string& shown, unsigned mode, MadeFile& made) {
  made = MadeFile{};
  made.path = o.path;
  const std::string folder = folderPrefixOf(o.path);
  errno = EOPNOTSUPP;
  made.fd = fileIdLacking().unnamedFiles ? -1
                                         : ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                                                  static_cast<mode_t>(mode));
  // Kernels and file systems without unnamed files refuse them so.
  if (made.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  auto failed = [&](int error) {
    dropMade(made);
    return error;
  };
  if (made.fd >= 0) {
    made.id = fileIdOfDescriptor(made.fd);
    if (!made.id.known()) return failed(errno);
    if (procReaches(made.fd, made.id)) {
      o.file = made.id;
      const int error = recordOutput(o);
      return error == 0 ? 0 : failed(error);
    }
  }
  const std::string stem = ".new-" + std::to_string(::getpid()) + "-";
  for (int k = 0; k < kOwnNames; ++k) {
    const std::string temp = o.path + stem + std::to_string(k);
    if (fileIdAt(temp).known() || errno != ENOENT) continue;
    o.temp = temp;
    o.file = made.id;
    o.length = kNameFollows;
    if (const int error = recordOutput(o); error != 0) return failed(error);
    if (made.fd >= 0 && !fileIdLacking().emptyPathLink &&
        ::linkat(made.fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0) {
      made.temp = temp;
    } else {
      // The file without a name is let go only once the new one is made,
      // so that this one cannot take its number (nor, within the
      // system's clock tick, its birth time), which a record holds.
      const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return failed(errno);
      if (made.fd >= 0) ::close(made.fd);
      made.fd = fd;
      made.temp = temp;
      made.id = fileIdOfDescriptor(made.fd);
      if (!made.id.known()) return failed(errno);
    }
    o.file = made.id;
    o.length = -1;
    const int error = recordOutput(o);
    return error == 0 ? 0 : failed(error);
  }
  gRbk.namesTaken = namesTakenText("a new file is made under first", shown + stem + "0",
                                   shown + stem + std::to_string(kOwnNames - 1));
  return failed(EEXIST);
}

std::string imageRecord(std::int64_t offset, const std::string& bytes) {
  std::string head(1, kImage);
  putLittleEndian(head, static_cast<std::uint64_t>(offset), 8);
  putLittleEndian(head, bytes.size(), 4);
  return recordWith(std::move(head), bytes);
}

// R6: the checksums of the sectors of BYTES, about to be written at OFFSET,
// as far as they lie within the file's length at the begin (beyond it the
// undo cuts the file back).
std::string newRecord(std::int64_t offset, const std::string& bytes) {
  const std::size_t within = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), gRbk.beginLength - offset));
  const std::vector<std::uint32_t> sums = sectorSums(bytes.substr(0, within));
  std::string record(1, kNew);
  putLittleEndian(record, static_cast<std::uint64_t>(offset), 8);
  putLittleEndian(record, sums.size(), 4);
  for (std::uint32_t sum : sums) putLittleEndian(record, sum, 4);
  putLittleEndian(record, crc32Of(record), 4);
  return record;
}

// A release that met ERROR at FILE: the failure is kept for the
// transaction (the first one, which caused the others). STATUS is
// returned.
int releaseFailed(int error, const std::string& file, int status) {
  if (gRbk.failure == 0) {
    gRbk.failure = error != 0 ? error : EIO;
    gRbk.failedFile = file;
  }
  return status;
}

// The held records go to the file: those whose bytes the file holds
// already are dropped; the old bytes of the others, where they lie below
// the file's length at the begin and were not kept before, go to the
// rollback file in one append with the checksums of their new bytes, and
// it is made durable once (with its header and directory
// entry when it is new: R2) before the first of them is written (R1).
// Consecutive records are written together.
int release(int fd, bool& wrote) {
  wrote = false;
  if (gRbk.held.empty()) return 0;
  const std::int64_t end = fileLengthOf(fd);
  if (end < 0) return releaseFailed(errno, gRbk.path, kIoReadError);
  std::vector<std::map<std::int64_t, std::string>::const_iterator> changed;
  std::string images;
  std::vector<std::int64_t> imaged;
  std::string old;
  for (auto it = gRbk.held.cbegin(); it != gRbk.held.cend(); ++it) {
    const auto& [offset, bytes] = *it;
    if (!readFileBytes(fd, offset, bytes.size(), end, old)) return releaseFailed(errno, gRbk.path, kIoReadError);
    if (old == bytes) continue;
    changed.push_back(it);
    // A record appended after the begin has nothing to restore: the undo
    // cuts the file back to its length at the begin.
    if (offset >= gRbk.beginLength) continue;
    if (gRbk.saved.count(offset) == 0) {
      old.resize(static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(old.size()),
                                                                 gRbk.beginLength - offset)));
      images += imageRecord(offset, old);
      imaged.push_back(offset);
    }
    images += newRecord(offset, bytes);
  }
  if (changed.empty()) {
    dropHeld();
    // Nothing of the transaction reached a file: it has not begun.
    if (gRbk.log < 0) gRbk.begun = false;
    return 0;
  }
  const bool fresh = gRbk.log < 0;
  int error = fresh ? createLog() : 0;
  if (error == 0 && !images.empty()) error = appendLog(images);
  if (error == 0 && (fresh || !images.empty())) error = syncLog();
  if (error == 0 && fresh) error = rbkSyncDirectoryOf(gRbk.rollbackPath);
  if (error != 0) return releaseFailed(error, gRbk.rollbackPath, ioStatusOf(error));
  gRbk.modelTouched = true;
  gRbk.saved.insert(imaged.begin(), imaged.end());
  gRbk.synced = false;
  std::string run;
  std::int64_t runAt = -1;
  auto flush = [&]() {
    if (run.empty()) return 0;
    wrote = true;
    const int e = writeFileBytes(fd, run.data(), run.size(), runAt);
    if (e == 0) gRbk.counters.fileBytes += static_cast<std::int64_t>(run.size());
    run.clear();
    return e;
  };
  for (const auto& it : changed) {
    const auto& [offset, bytes] = *it;
    if (run.empty() || runAt + static_cast<std::int64_t>(run.size()) != offset ||
        run.size() + bytes.size() > kWriteRun) {
      error = flush();
      if (error != 0) return releaseFailed(error, gRbk.path, ioStatusOf(error));
      runAt = offset;
    }
    run += bytes;
  }
  error = flush();
  if (error != 0) return releaseFailed(error, gRbk.path, ioStatusOf(error));
  dropHeld();
  return 0;
}

}  // namespace

int rbkOutputBegins(const std::string& path, RbkOutputKind kind, unsigned mode) {
  gRbk.namesTaken.clear();
  if (!recordingOutputs()) return 0;
  dropMade(gRbk.made);
  // The files at the names are held open while the transaction lasts and
  // known by what is held, so that the session knows them whatever the
  // file system keeps of them, and no other file takes their numbers.
  auto holds = std::make_shared<OutputHolds>();
  holds->moved = RioHeldFile::atName(path);
  struct statx info {};
  const bool named = holds->moved.held() && statxOf(holds->moved.descriptor(), "", AT_EMPTY_PATH, info);
  // A folder of the name is the user's: its open refuses it.
  if (named && S_ISDIR(info.stx_mode)) return 0;
  Output o;
  o.kind = kind;
  o.begun = true;
  o.length = -1;
  o.path = canonicalFilePath(path);
  const std::string bak = o.path + ".bak";
  if (named) {
    o.moved = fileIdOf(info);
    // A regular file is moved onto name.bak: what that holds is kept under
    // a free name beside it until the transaction ends.
    RioHeldFile older = S_ISREG(info.stx_mode) ? RioHeldFile::atName(bak) : RioHeldFile();
    struct statx olderInfo {};
    if (older.held() && statxOf(older.descriptor(), "", AT_EMPTY_PATH, olderInfo) && !S_ISDIR(olderInfo.stx_mode)) {
      o.keptId = fileIdOf(olderInfo);
      holds->kept = std::move(older);
      for (int k = 0; k < kOwnNames && o.kept.empty(); ++k) {
        std::string name = bak + ".kept" + (k == 0 ? std::string() : std::to_string(k));
        if (!fileIdAt(name).known() && errno == ENOENT) o.kept = std::move(name);
      }
      if (o.kept.empty()) {
        gRbk.namesTaken = namesTakenText("the older backup is kept under", path + ".bak.kept, " + path + ".bak.kept1",
                                         path + ".bak.kept" + std::to_string(kOwnNames - 1));
        return EEXIST;
      }
    }
  }
  o.holds = std::move(holds);
  // The file begun is made and recorded first, by its own identity,
  // before anything is moved: an undo removes that file and no other (not
  // one the user puts at the name after a crash).
  MadeFile made;
  if (const int error = makeBegun(o, path, mode, made); error != 0) return error;
  gRbk.made = std::move(made);
  if (o.kept.empty()) return 0;
  // A second name keeps it where hard links can be made; elsewhere it is
  // moved.
  if (::link(bak.c_str(), o.kept.c_str()) != 0 && (errno == EEXIST || ::rename(bak.c_str(), o.kept.c_str()) != 0)) {
    const int error = errno;
    dropMade(gRbk.made);
    return error;
  }
  return rbkSyncDirectoryOf(o.kept);
}

const std::string& rbkOutputNamesTaken() { return gRbk.namesTaken; }

int rbkOutputPlace(const std::string& path, int& error) {
  error = 0;
  if (!gRbk.made.id.known() || canonicalFilePath(path) != gRbk.made.path) return -1;
  MadeFile made = std::exchange(gRbk.made, MadeFile{});
  // The name is taken only where it is free, as an exclusive create does.
  // A file without a name takes it through /proc, which makeBegun found
  // to reach it (else the file got a name of its own there).
  int placed = -1;
  if (made.temp.empty()) {
    const std::string link = procLinkOf(made.fd);
    errno = ENOENT;
    if (!link.empty()) placed = ::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  } else {
    placed = ::link(made.temp.c_str(), path.c_str());
    if (placed != 0 && errno != EEXIST)
      placed = ::renameat2(AT_FDCWD, made.temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  }
  int fd = -1;
  if (placed != 0) {
    error = errno;
  } else {
    // Opened by its name, so that the descriptor has that name (a file
    // made without one keeps none), and known to be the file made (held
    // until here, its number is its own).
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    error = fd < 0 ? errno : matchOf(fileIdOfDescriptor(fd), made.id, true) == FileMatch::Same ? 0 : EEXIST;
    if (error != 0 && fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
  dropMade(made);
  return fd;
}

void rbkOutputWatch(int fd, const std::string& path, RbkOutputKind kind) {
  struct statx info {};
  if (fd < 0 || !statxOf(fd, "", AT_EMPTY_PATH, info) || !S_ISREG(info.stx_mode)) {
    gRbk.watches.erase(fd);
    return;
  }
  gRbk.watches[fd] = OutputWatch{canonicalFilePath(path), kind, fileIdOf(info)};
}

int rbkBeforeOutput(int fd) {
  if (gRbk.watches.empty()) return 0;
  const auto it = gRbk.watches.find(fd);
  if (it == gRbk.watches.end()) return 0;
  struct statx info {};
  // The descriptor now holds another file: the watch is stale.
  if (!statxOf(fd, "", AT_EMPTY_PATH, info) || !S_ISREG(info.stx_mode) || fileIdOf(info) != it->second.id) {
    gRbk.watches.erase(it);
    return 0;
  }
  const OutputWatch& w = it->second;
  if (!recordingOutputs() || covered(w.id)) return 0;
  Output o;
  o.kind = w.kind;
  o.length = static_cast<std::int64_t>(info.stx_size);
  o.file = w.id;
  o.path = w.path;
  return recordOutput(o);
}

void rbkOutputsTakenBack() {
  dropMade(gRbk.made);
  for (auto o = gRbk.outputs.rbegin(); o != gRbk.outputs.rend(); ++o)
    if (o->begun) settleKept(*o, false);
  const bool had = !gRbk.outputs.empty();
  gRbk.outputs.clear();
  if (!had || gRbk.modelTouched || gRbk.log < 0) return;
  // Nothing but output records: the rollback file goes, so that no later
  // open sets back the files again. One that stays is emptied, which a
  // later open takes for nothing done.
  if (::unlink(gRbk.rollbackPath.c_str()) == 0) {
    rbkSyncDirectoryOf(gRbk.rollbackPath);
  } else if (::ftruncate(gRbk.log, 0) == 0) {
    syncFileData(gRbk.log);
  }
  ::close(gRbk.log);
  gRbk.log = -1;
  gRbk.broken = false;
  if (gRbk.held.empty()) endTransaction();
}

int rbkWrite(int fd, std::int64_t offset, std::span<const std::byte> data) {
  if (gRbk.sealed) return kIoWriteError;
  beginLogically(fd);
  gRbk.synced = false;
  std::string& slot = gRbk.held[offset];
  gRbk.heldBytes -= slot.size();
  slot.assign(reinterpret_cast<const char*>(data.data()), data.size());
  gRbk.heldBytes += slot.size();
  if (gRbk.heldBytes <= gRbk.heldLimit || gRbk.failure != 0) return 0;
  // The record is held whatever the release meets: a failure keeps every
  // record held and readable, so that the caller may let its copy go (the
  // page pool evicts the page as written and reads it back from here), and
  // waits for the next flush.
  bool wrote = false;
  release(fd, wrote);
  return 0;
}

bool rbkReadHeld(std::int64_t offset, std::span<std::byte> data) {
  const auto it = gRbk.held.find(offset);
  if (it == gRbk.held.end()) return false;
  const std::size_t n = std::min(data.size(), it->second.size());
  std::memcpy(data.data(), it->second.data(), n);
  std::fill(data.begin() + static_cast<std::ptrdiff_t>(n), data.end(), std::byte{0});
  return true;
}

int rbkFlush(int fd, bool& wrote) {
  wrote = false;
  if (gRbk.sealed && !gRbk.held.empty()) return kIoWriteError;
  if (gRbk.failure != 0) return ioStatusOf(gRbk.failure);
  return release(fd, wrote);
}

RbkFailure rbkFailure() { return {gRbk.failure, gRbk.failedFile}; }

RbkLeftover rbkTakeLeftover() { return std::exchange(gRbk.leftover, RbkLeftover{}); }

void rbkSynced() { gRbk.synced = true; }

bool rbkActive() { return gRbk.begun; }

RbkKind rbkActiveKind() { return gRbk.kind; }

int rbkJournalAppendBegin(std::string_view text) {
  gRbk.committing = false;
  if (!gRbk.begun) return 0;
  if (!gRbk.synced) {
    // A journal opened after the transaction began is not cut back by its
    // undo: its text needs no rollback file (the session's start writes its
    // first journal lines so, with the reopened model's records held).
    if (gRbk.beginJournalLength < 0) return 0;
    // From here on the text is a command's: if the journal cannot take
    // it, the command is undone with it. (A session's close is undone by
    // the next open.)
    gRbk.textPending = gRbk.kind == RbkKind::Command;
    // Journal text of a transaction whose records are all still held: the
    // rollback file must exist first, so that a crash cuts the text back.
    if (gRbk.log < 0) {
      const int error = beginTransaction();
      if (error != 0) return error;
    }
    // The command is not complete on disk yet: an undo takes this text
    // back out of the journal with the rest, and only this text.
    int error = appendLog(journalTextRecord(kJournal, text));
    if (error == 0) gRbk.modelTouched = true;
    if (error == 0) error = syncLog();
    if (error != 0) return error;
    gRbk.pendingJournal += text;
    return 0;
  }
  // R3: the commit record says the file is complete; it holds the text the
  // journal is to end with, so that a journal cut short is made whole. The
  // output files it keeps are on disk first (R7).
  syncOutputs();
  const off_t at = ::lseek(gRbk.log, 0, SEEK_END);
  if (at < 0) return errno;
  // From here on the commit is pending: a record that could not be
  // appended, or that was appended and could not be forced to disk (and
  // may be there all the same), is taken back by the undo that refuses the
  // command, as is one whose journal text fails after it.
  gRbk.commitAt = at;
  gRbk.commitText = text;
  // The command's text goes first as text of the transaction, in the same
  // append and sync: a commit that is taken back is cut off the file, and
  // the text stays there, so that whatever part of it reached the journal
  // is still known as the transaction's and cut back by an undo that only
  // the next open can finish.
  const std::string own = journalTextRecord(kJournal, text);
  int error = appendLog(own + journalTextRecord(kCommit, gRbk.pendingJournal + std::string(text)));
  if (error == 0) {
    gRbk.modelTouched = true;
    gRbk.commitAt = at + static_cast<off_t>(own.size());
    gRbk.commitText.clear();
    gRbk.commitAppended = true;
    error = syncLog();
  }
  if (error != 0) return error;
  gRbk.committing = true;
  return 0;
}

int rbkJournalAppendEnd() {
  gRbk.textPending = false;
  if (!gRbk.committing) return 0;
  gRbk.committing = false;
  const int error = gRbk.journalFd >= 0 ? syncJournal() : 0;
  if (error != 0) return error;
  return removeLog();
}

bool rbkCommitPending() { return gRbk.commitAt >= 0 || gRbk.textPending; }

const std::string& rbkRollbackFile() { return gRbk.rollbackPath; }

int rbkCommitQuiet(bool forceFile) {
  if (!gRbk.begun) return 0;
  if (forceFile) {
    const int fd = ::open(gRbk.path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = syncFileData(fd);
    ::close(fd);
    if (error != 0) return error;
    gRbk.synced = true;
  }
  if (!gRbk.synced) return 0;
  // Only a journal the transaction covers must be on disk before its
  // rollback file goes (R3); another one holds no text of it.
  syncOutputs();
  const int error = gRbk.journalFd >= 0 && gRbk.beginJournalLength >= 0 ? syncJournal() : 0;
  if (error != 0) return error;
  return removeLog();
}

namespace {

// The journals that may be a transaction's: the one beside the name its
// rollback file was written for, then, when the model is opened through
// another name, the one beside that name.
std::vector<std::string> journalsOf(const RbkJournalOf& journalOf, const std::string& guarded,
                                    const std::string& opened) {
  std::vector<std::string> paths{journalOf(guarded)};
  if (std::string beside = journalOf(opened); beside != paths.front()) paths.push_back(std::move(beside));
  return paths;
}

// Whether the rollback file FILE is what a kill left of its header being
// written: nothing was written under it.
bool headerCutAt(const std::string& file) {
  std::string content;
  std::string why;
  int error = 0;
  return readAll(file, content, why, error) && readRollback(content).found == Found::TornHeader;
}

}  // namespace

RbkRecovery rbkRecover(const std::string& path, const RbkJournalOf& journalOf, RbkReport& report) {
  report = RbkReport{};
  const std::string rollbackPath = rbkRollbackPath(path);
  struct stat info {};
  if (::lstat(rollbackPath.c_str(), &info) == 0) {
    // Without its file at its name a rollback file is the model's that was
    // there: renamed since (its open applies it) or removed. It is left for
    // that model, or for the user, never taken by another at the name.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
      report.rollbackPath = rollbackPath;
      report.refusal = RbkRefusal::Gone;
      report.owner = path;
      report.ownerGone = true;
      report.headerCut = headerCutAt(rollbackPath);
      return RbkRecovery::Refused;
    }
    return apply(path, rollbackPath, journalsOf(journalOf, rbkModelOf(rollbackPath), path), report, std::string(),
                 true, true);
  }
  // A session that reached the file through another name left its rollback
  // file under that name: applied when this is the file it was written
  // for, left to a model at that name that is, refused else.
  const Elsewhere other = boundElsewhere(path);
  if (other.rollbackPath.empty()) return RbkRecovery::None;
  const std::string guarded = rbkModelOf(other.rollbackPath);
  if (other.own) return apply(path, other.rollbackPath, journalsOf(journalOf, guarded, path), report);
  report.rollbackPath = other.rollbackPath;
  report.refusal = RbkRefusal::Elsewhere;
  report.owner = guarded;
  report.ownerGone = other.ownerGone;
  report.unshown = other.unshown;
  report.recordedAt = other.recordedAt;
  return RbkRecovery::Refused;
}

bool rbkWaitsFor(const std::string& path) {
  struct stat info {};
  return ::lstat(rbkRollbackPath(path).c_str(), &info) == 0 || !boundElsewhere(path).rollbackPath.empty();
}

RbkRecovery rbkUndo(RbkReport& report) {
  report = RbkReport{};
  report.kind = gRbk.kind;
  const bool begun = gRbk.begun;
  const bool open = gRbk.log >= 0;
  // R3: a commit whose journal text did not follow is taken off the
  // rollback file first, so that an undo that is itself interrupted is
  // finished by the next open instead of completed.
  if (open && gRbk.commitAt >= 0) {
    int error = ::ftruncate(gRbk.log, gRbk.commitAt) == 0 ? 0 : errno;
    if (error == 0) error = syncFileData(gRbk.log);
    // A commit record whose append failed is not whole in the file (it is
    // appended last): read back, it is a torn tail and counts for nothing,
    // so the undo goes on without the cut.
    if (error != 0 && gRbk.commitAppended) {
      report.detail = gRbk.rollbackPath + ": " + std::strerror(error);
      for (const Output& o : gRbk.outputs)
        if (o.begun) settleKept(o, true);
      endTransaction();
      gRbk.sealed = gRbk.unit != 0;
      return RbkRecovery::Completed;
    }
  }
  // What the journal got of the taken-back commit's text is the
  // transaction's own: the undo cuts it back with the rest (the rollback
  // file holds it, unless the commit's append failed).
  const std::string commitText = gRbk.commitAt >= 0 ? gRbk.commitText : std::string();
  const std::string journalPath = gRbk.beginJournalPath;
  endTransaction();
  gRbk.sealed = gRbk.unit != 0;
  if (!begun) return RbkRecovery::None;
  // Records only held never reached the file.
  if (!open) return RbkRecovery::Undone;
  const RbkRecovery result = apply(gRbk.path, gRbk.rollbackPath, {journalPath}, report, commitText, false);
  // The session's own rollback file is not refused: a failure to read it
  // back whole, or a journal that cannot be cut back, leaves it for the
  // next open, which says why.
  if (result == RbkRecovery::Refused && report.refusal == RbkRefusal::Journal)
    report.detail = report.journalPath + ": " + report.detail;
  return result == RbkRecovery::Refused ? RbkRecovery::Failed : result;
}

void rbkUnseal() { gRbk.sealed = false; }

RbkCounters rbkCounters() { return gRbk.counters; }

void rbkHoldLimit(std::size_t bytes) { gRbk.heldLimit = bytes; }

namespace {

// The folder of the model PATH as the rollback files and notes beside it
// are named (the folder of the file a symbolic link names), as a prefix,
// and the model there.
struct ModelFolder {
  std::string prefix;  // empty for the current folder
  std::string model;
};

ModelFolder modelFolderOf(const std::string& path) {
  const std::string real = rbkModelOf(rbkRollbackPath(path));
  return {folderPrefixOf(real), real};
}

// The file of the folder that ONE, left beside a name whose model is no
// longer there, was written for (RECORDED): that model renamed.
void ownerOf(const FileId& recorded, RbkFileLeft& one) {
  const FileFound owner = fileInFolder(folderPrefixOf(one.model), recorded);
  one.owner = owner.name;
  one.ownerUnshown = owner.unshown;
}

// The rollback file FILE of the model MODEL, passed over, to LEFT: when
// it is a regular file that can be read.
void rollbackLeft(const std::string& file, const std::string& model, std::vector<RbkFileLeft>& left) {
  struct stat info {};
  std::string content;
  std::string why;
  int error = 0;
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !readAll(file, content, why, error)) return;
  RbkFileLeft one{RbkFileLeft::Kind::Rollback, file, model};
  const Rollback r = readRollback(content);
  one.headerCut = r.found == Found::TornHeader;
  if (r.found == Found::Whole) ownerOf(r.file, one);
  left.push_back(std::move(one));
}

// The note FILE of the model MODEL, passed over, to LEFT (OPENED: the
// model opened, which it may be bound to by device and inode alone).
void noteLeft(const std::string& file, const std::string& model, const FileId& opened, std::vector<RbkFileLeft>& left) {
  FileId noted;
  RbkFileLeft one{RbkFileLeft::Kind::Note, file, model};
  if (!rbkReadPlotNote(file, noted)) {
    one.kind = RbkFileLeft::Kind::NotANote;
  } else {
    one.unshown = noted.known() && matchOf(opened, noted) == FileMatch::Unshown;
    if (!one.unshown) ownerOf(noted, one);
  }
  left.push_back(std::move(one));
}

}  // namespace

std::vector<RbkFileLeft> rbkFilesLeftAt(const std::string& path) {
  std::vector<RbkFileLeft> left;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 || errno != ENOENT) return left;
  const std::string model = rbkModelOf(rbkRollbackPath(path));
  rollbackLeft(rbkRollbackPath(path), model, left);
  // A file at the note's name that is no note of ours is the user's: a
  // session notes no plot file while it is there, and says so.
  noteLeft(rbkPlotNotePath(path), model, FileId{}, left);
  std::erase_if(left, [](const RbkFileLeft& f) { return f.kind == RbkFileLeft::Kind::NotANote; });
  return left;
}

std::vector<RbkFileLeft> rbkFilesLeft(const std::string& path,
                                      const std::function<bool(const std::string& model)>& ignored) {
  std::vector<RbkFileLeft> left;
  const ModelFolder here = modelFolderOf(path);
  const FileId opened = fileIdAt(path, true);
  // The model of a file's name is no longer there, and no session of it
  // runs (one that a rename took it from, say).
  auto gone = [&](const std::string& model) { return model != here.model && noFileAt(model) && !ignored(model); };
  for (const std::string& file : rbkNamesEndingWith(here.prefix, rbkRollbackPath(""))) {
    const std::string model = rbkModelOf(file);
    if (gone(model)) rollbackLeft(file, model, left);
  }
  const std::string noteSuffix = rbkPlotNotePath("");
  for (const std::string& file : rbkNamesEndingWith(here.prefix, noteSuffix)) {
    const std::string model = file.substr(0, file.size() - noteSuffix.size());
    if (gone(model)) noteLeft(file, model, opened, left);
  }
  // Notes made under a name of their own, which a kill left there before
  // they took the note's name: of the model opened, or of one gone.
  DIR* dir = ::opendir(here.prefix.empty() ? "." : here.prefix.c_str());
  std::vector<std::string> unplaced;
  const std::string stem = rbkUnplacedNoteStem();
  while (dir != nullptr) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    const std::size_t at = name.rfind(stem);
    if (at == std::string::npos || at == 0) continue;
    const std::string model = here.prefix + name.substr(0, at);
    if (model == here.model || gone(model)) unplaced.push_back(here.prefix + name);
  }
  if (dir != nullptr) ::closedir(dir);
  std::sort(unplaced.begin(), unplaced.end());
  for (const std::string& file : unplaced)
    left.push_back({RbkFileLeft::Kind::UnplacedNote, file, file.substr(0, file.rfind(stem))});
  return left;
}

void rbkReset() {
  rbkPlotNoteReset();
  if (gRbk.log >= 0) ::close(gRbk.log);
  if (gRbk.made.fd >= 0) ::close(gRbk.made.fd);
  gRbk = RbkCom{};
}

}  // namespace liskavor
