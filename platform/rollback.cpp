// The rollback file of a page file (see rollback.h for its layout and the
// invariants R1-R5 kept here).
#include "platform/rollback.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/recio.h"

namespace liskavor {

namespace {

constexpr char kMagic[8] = {'L', 'S', 'K', 'R', 'B', 'K', '0', '1'};
constexpr char kImage = 'I';
constexpr char kCommit = 'C';
// A journal path longer than this is no header of ours.
constexpr std::uint32_t kMaxPath = 4096;
// Held records beyond this many bytes go to the file before more are
// held: the page pool's evictions then reach the disk in batches, and
// memory stays bounded whatever a command writes.
constexpr std::size_t kHeldLimit = std::size_t{4} << 20;
// Consecutive records go to the file in writes of up to this many bytes.
constexpr std::size_t kWriteRun = std::size_t{1} << 20;

struct RbkCom {
  int unit = 0;  // the guarded unit, 0: none
  std::string path;
  std::string rollbackPath;
  int journalFd = -1;
  std::string journalPath;
  // The open transaction: its rollback file (-1: none).
  int log = -1;
  // Whether a transaction has begun (records held since the last commit),
  // and the lengths its header records.
  bool begun = false;
  std::int64_t beginLength = 0;
  std::int64_t beginJournalLength = -1;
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
  // After an undo in the session: the file on disk is no longer what the
  // session holds in memory, so nothing more of it may be written.
  bool sealed = false;
  RbkCounters counters;
};

RbkCom gRbk;

std::uint32_t crc32(const void* data, std::size_t n, std::uint32_t crc = 0) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  const auto* p = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t get(const std::string& in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

int writeFully(int fd, const char* p, std::size_t n, std::int64_t offset) {
  while (n > 0) {
    const ssize_t w = offset >= 0 ? ::pwrite(fd, p, n, offset) : ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    if (offset >= 0) offset += w;
  }
  return 0;
}

int syncFd(int fd) {
  if (::fdatasync(fd) == 0 || errno == EINVAL) return 0;
  return errno;
}

int appendLog(const std::string& record) {
  if (gRbk.broken) return EIO;
  const off_t before = ::lseek(gRbk.log, 0, SEEK_END);
  const int error = before < 0 ? errno : writeFully(gRbk.log, record.data(), record.size(), -1);
  if (error == 0) {
    gRbk.counters.bytes += static_cast<std::int64_t>(record.size());
    return 0;
  }
  // A part of the record may be in the file: taken back, or nothing more
  // is appended after it.
  if (before < 0 || ::ftruncate(gRbk.log, before) != 0 || ::lseek(gRbk.log, before, SEEK_SET) < 0) gRbk.broken = true;
  return error;
}

int syncLog() {
  gRbk.counters.syncs += 1;
  return syncFd(gRbk.log);
}

int syncJournal() {
  gRbk.counters.journalSyncs += 1;
  return syncFd(gRbk.journalFd);
}

int ioStatusOf(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT ? kIoNoSpace : kIoWriteError; }

std::int64_t lengthOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

// The lengths a transaction's header records: those of the files at its
// first held write, before anything of it reached either.
void beginLogically(int fd) {
  if (gRbk.begun) return;
  gRbk.begun = true;
  gRbk.beginLength = lengthOf(fd);
  gRbk.beginJournalLength = gRbk.journalFd >= 0 ? lengthOf(gRbk.journalFd) : -1;
  gRbk.saved.clear();
  gRbk.pendingJournal.clear();
}

// The rollback file with its header, not yet on disk (R2 is kept by the
// caller, which syncs it with the first images). 0 or an errno.
int createLog() {
  if (gRbk.beginLength < 0) return EIO;
  const int log = ::open(gRbk.rollbackPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return errno;
  gRbk.log = log;
  gRbk.broken = false;
  const std::int64_t journalLength = gRbk.beginJournalLength;
  const std::string& journal = journalLength >= 0 ? gRbk.journalPath : std::string();
  std::string header(kMagic, sizeof kMagic);
  put(header, static_cast<std::uint64_t>(gRbk.beginLength), 8);
  put(header, static_cast<std::uint64_t>(journalLength), 8);
  put(header, journal.size(), 4);
  header += journal;
  put(header, crc32(header.data(), header.size()), 4);
  const int error = appendLog(header);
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

void endTransaction() {
  if (gRbk.log >= 0) ::close(gRbk.log);
  gRbk.log = -1;
  gRbk.begun = false;
  gRbk.broken = false;
  dropHeld();
  gRbk.saved.clear();
  gRbk.pendingJournal.clear();
  gRbk.committing = false;
  gRbk.synced = true;
}

// R3: the rollback file goes only after what it protects is on disk.
int removeLog() {
  endTransaction();
  if (::unlink(gRbk.rollbackPath.c_str()) != 0 && errno != ENOENT) return errno;
  return rbkSyncDirectoryOf(gRbk.rollbackPath);
}

// ---- Reading a rollback file ------------------------------------------------

struct Image {
  std::int64_t offset = 0;
  std::string bytes;
};

struct Rollback {
  bool headerValid = false;
  std::int64_t length = 0;
  std::int64_t journalLength = -1;
  std::string journalPath;
  std::vector<Image> images;
  bool committed = false;
  std::string journalText;
};

bool readAll(const std::string& path, std::string& content, std::string& detail) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    detail = std::strerror(errno);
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

// R4: a record is taken only whole and with its checksum; a cut-off tail
// was written last and never acted upon.
Rollback parse(const std::string& in) {
  Rollback r;
  std::size_t at = sizeof kMagic + 20;
  if (in.size() < at || in.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) return r;
  const std::uint32_t pathLength = static_cast<std::uint32_t>(get(in, sizeof kMagic + 16, 4));
  if (pathLength > kMaxPath || in.size() < at + pathLength + 4) return r;
  at += pathLength;
  if (get(in, at, 4) != crc32(in.data(), at)) return r;
  r.headerValid = true;
  r.length = static_cast<std::int64_t>(get(in, sizeof kMagic, 8));
  r.journalLength = static_cast<std::int64_t>(get(in, sizeof kMagic + 8, 8));
  r.journalPath = in.substr(sizeof kMagic + 20, pathLength);
  at += 4;
  while (at < in.size()) {
    const char type = in[at];
    if (type == kImage) {
      if (in.size() < at + 17) break;
      const std::uint64_t offset = get(in, at + 1, 8);
      const std::uint32_t length = static_cast<std::uint32_t>(get(in, at + 9, 4));
      const std::uint32_t sum = static_cast<std::uint32_t>(get(in, at + 13, 4));
      if (in.size() - (at + 17) < length) break;
      std::uint32_t check = crc32(in.data() + at, 13);
      check = crc32(in.data() + at + 17, length, check);
      if (check != sum) break;
      r.images.push_back({static_cast<std::int64_t>(offset), in.substr(at + 17, length)});
      at += 17 + length;
    } else if (type == kCommit) {
      if (in.size() < at + 9) break;
      const std::uint32_t length = static_cast<std::uint32_t>(get(in, at + 1, 4));
      const std::uint32_t sum = static_cast<std::uint32_t>(get(in, at + 5, 4));
      if (in.size() - (at + 9) < length) break;
      std::uint32_t check = crc32(in.data() + at, 5);
      check = crc32(in.data() + at + 9, length, check);
      if (check != sum) break;
      r.committed = true;
      r.journalText = in.substr(at + 9, length);
      break;
    } else {
      break;
    }
  }
  return r;
}

// The journal back at its length at the begin, then TEXT after it.
bool restoreJournal(const Rollback& r, const std::string& text, std::string& detail) {
  if (r.journalLength < 0 || r.journalPath.empty()) return true;
  const int fd = ::open(r.journalPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    // A journal removed since is no longer ours to mend.
    if (errno == ENOENT) return true;
    detail = r.journalPath + ": " + std::strerror(errno);
    return false;
  }
  int error = 0;
  const std::int64_t now = lengthOf(fd);
  if (now > r.journalLength && ::ftruncate(fd, r.journalLength) != 0) error = errno;
  if (error == 0 && now >= r.journalLength)
    error = writeFully(fd, text.data(), text.size(), r.journalLength);
  if (error == 0) error = syncFd(fd);
  ::close(fd);
  if (error != 0) detail = r.journalPath + ": " + std::strerror(error);
  return error == 0;
}

// R5.
RbkRecovery apply(const std::string& path, const std::string& rollbackPath, std::string& detail) {
  std::string content;
  if (!readAll(rollbackPath, content, detail)) {
    detail = rollbackPath + ": " + detail;
    return RbkRecovery::Failed;
  }
  const Rollback r = parse(content);
  auto done = [&](RbkRecovery result) {
    if (::unlink(rollbackPath.c_str()) != 0 && errno != ENOENT) {
      detail = rollbackPath + ": " + std::strerror(errno);
      return RbkRecovery::Failed;
    }
    rbkSyncDirectoryOf(rollbackPath);
    return result;
  };
  // No valid header: the file was never written while this one was made.
  if (!r.headerValid) return done(RbkRecovery::Undone);
  if (r.committed) {
    if (!restoreJournal(r, r.journalText, detail)) return RbkRecovery::Failed;
    return done(RbkRecovery::Completed);
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    detail = path + ": " + std::strerror(errno);
    return RbkRecovery::Failed;
  }
  int error = 0;
  for (const Image& image : r.images) {
    error = writeFully(fd, image.bytes.data(), image.bytes.size(), image.offset);
    if (error != 0) break;
  }
  if (error == 0 && ::ftruncate(fd, r.length) != 0) error = errno;
  if (error == 0) error = syncFd(fd);
  ::close(fd);
  if (error != 0) {
    detail = path + ": " + std::strerror(error);
    return RbkRecovery::Failed;
  }
  if (!restoreJournal(r, std::string(), detail)) return RbkRecovery::Failed;
  return done(RbkRecovery::Undone);
}

}  // namespace

int rbkSyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

std::string rbkRollbackPath(const std::string& path) { return path + "-rollback"; }

void rbkAttach(int unit, const std::string& path) {
  endTransaction();
  gRbk.sealed = false;
  gRbk.unit = unit;
  gRbk.path = path;
  gRbk.rollbackPath = rbkRollbackPath(path);
}

void rbkDetach() {
  endTransaction();
  gRbk.unit = 0;
  gRbk.sealed = false;
}

bool rbkGuards(int unit) { return gRbk.unit != 0 && unit == gRbk.unit; }

void rbkSetJournal(int fd, const std::string& path) {
  gRbk.journalFd = fd;
  gRbk.journalPath = path;
}

namespace {

// The bytes of the file on FD from OFFSET, up to LENGTH of them and not
// past END (the file's length). false on a failed read.
bool readOld(int fd, std::int64_t offset, std::size_t length, std::int64_t end, std::string& bytes) {
  const std::int64_t want = std::max<std::int64_t>(0, std::min<std::int64_t>(static_cast<std::int64_t>(length), end - offset));
  bytes.assign(static_cast<std::size_t>(want), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<std::int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // shorter than its length only if cut by someone else
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

std::string imageRecord(std::int64_t offset, const std::string& bytes) {
  std::string record(1, kImage);
  put(record, static_cast<std::uint64_t>(offset), 8);
  put(record, bytes.size(), 4);
  std::uint32_t sum = crc32(record.data(), record.size());
  sum = crc32(bytes.data(), bytes.size(), sum);
  put(record, sum, 4);
  record += bytes;
  return record;
}

// The held records go to the file: those whose bytes the file holds
// already are dropped; the old bytes of the others, where they lie below
// the file's length at the begin and were not kept before, go to the
// rollback file in one append, and it is made durable once (with its
// header and directory entry when it is new: R2) before the first of
// them is written (R1). Consecutive records are written together.
int release(int fd, bool& wrote) {
  wrote = false;
  if (gRbk.held.empty()) return 0;
  const std::int64_t end = lengthOf(fd);
  if (end < 0) return kIoReadError;
  std::vector<std::map<std::int64_t, std::string>::const_iterator> changed;
  std::string images;
  std::vector<std::int64_t> imaged;
  std::string old;
  for (auto it = gRbk.held.cbegin(); it != gRbk.held.cend(); ++it) {
    const auto& [offset, bytes] = *it;
    if (!readOld(fd, offset, bytes.size(), end, old)) return kIoReadError;
    if (old == bytes) continue;
    changed.push_back(it);
    if (offset >= gRbk.beginLength || gRbk.saved.count(offset) != 0) continue;
    // A record appended after the begin has nothing to restore: the undo
    // cuts the file back to its length at the begin.
    old.resize(static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(old.size()),
                                                               gRbk.beginLength - offset)));
    images += imageRecord(offset, old);
    imaged.push_back(offset);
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
  if (error != 0) return ioStatusOf(error);
  gRbk.saved.insert(imaged.begin(), imaged.end());
  gRbk.synced = false;
  std::string run;
  std::int64_t runAt = -1;
  auto flush = [&]() {
    if (run.empty()) return 0;
    wrote = true;
    const int e = writeFully(fd, run.data(), run.size(), runAt);
    if (e == 0) gRbk.counters.fileBytes += static_cast<std::int64_t>(run.size());
    run.clear();
    return e;
  };
  for (const auto& it : changed) {
    const auto& [offset, bytes] = *it;
    if (run.empty() || runAt + static_cast<std::int64_t>(run.size()) != offset || run.size() + bytes.size() > kWriteRun) {
      error = flush();
      if (error != 0) return ioStatusOf(error);
      runAt = offset;
    }
    run += bytes;
  }
  error = flush();
  if (error != 0) return ioStatusOf(error);
  dropHeld();
  return 0;
}

}  // namespace

int rbkWrite(int fd, std::int64_t offset, std::span<const std::byte> data) {
  if (gRbk.sealed) return kIoWriteError;
  beginLogically(fd);
  gRbk.synced = false;
  std::string& slot = gRbk.held[offset];
  gRbk.heldBytes -= slot.size();
  slot.assign(reinterpret_cast<const char*>(data.data()), data.size());
  gRbk.heldBytes += slot.size();
  if (gRbk.heldBytes <= gRbk.heldLimit) return 0;
  bool wrote = false;
  return release(fd, wrote);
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
  return release(fd, wrote);
}

void rbkSynced() { gRbk.synced = true; }

bool rbkActive() { return gRbk.begun; }

int rbkJournalAppendBegin(std::string_view text) {
  gRbk.committing = false;
  if (!gRbk.begun) return 0;
  if (!gRbk.synced) {
    // A journal opened after the transaction began is not cut back by its
    // undo: its text needs no rollback file (the session's start writes its
    // first journal lines so, with the reopened model's records held).
    if (gRbk.beginJournalLength < 0) return 0;
    // Journal text of a transaction whose records are all still held: the
    // rollback file must exist first, so that a crash cuts the text back.
    if (gRbk.log < 0) {
      const int error = beginTransaction();
      if (error != 0) return error;
    }
    // The command is not complete on disk yet: an undo takes this text
    // back out of the journal with the rest.
    gRbk.pendingJournal += text;
    return 0;
  }
  // R3: the commit record says the file is complete; it holds the text the
  // journal is to end with, so that a journal cut short is made whole.
  const std::string all = gRbk.pendingJournal + std::string(text);
  std::string record(1, kCommit);
  put(record, all.size(), 4);
  std::uint32_t sum = crc32(record.data(), record.size());
  sum = crc32(all.data(), all.size(), sum);
  put(record, sum, 4);
  record += all;
  int error = appendLog(record);
  if (error == 0) error = syncLog();
  if (error != 0) return error;
  gRbk.committing = true;
  return 0;
}

int rbkJournalAppendEnd() {
  if (!gRbk.committing) return 0;
  gRbk.committing = false;
  const int error = gRbk.journalFd >= 0 ? syncJournal() : 0;
  if (error != 0) return error;
  return removeLog();
}

int rbkCommitQuiet(bool forceFile) {
  if (!gRbk.begun) return 0;
  if (forceFile) {
    const int fd = ::open(gRbk.path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = syncFd(fd);
    ::close(fd);
    if (error != 0) return error;
    gRbk.synced = true;
  }
  if (!gRbk.synced) return 0;
  // Only a journal the transaction covers must be on disk before its
  // rollback file goes (R3); another one holds no text of it.
  const int error = gRbk.journalFd >= 0 && gRbk.beginJournalLength >= 0 ? syncJournal() : 0;
  if (error != 0) return error;
  return removeLog();
}

RbkRecovery rbkRecover(const std::string& path, std::string& detail) {
  const std::string rollbackPath = rbkRollbackPath(path);
  struct stat info {};
  if (::lstat(rollbackPath.c_str(), &info) != 0) return RbkRecovery::None;
  // Without its file a rollback file has nothing to restore: the file was
  // removed or renamed since, by hand.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    ::unlink(rollbackPath.c_str());
    return RbkRecovery::None;
  }
  return apply(path, rollbackPath, detail);
}

RbkRecovery rbkUndo(std::string& detail) {
  const bool begun = gRbk.begun;
  const bool open = gRbk.log >= 0;
  endTransaction();
  gRbk.sealed = gRbk.unit != 0;
  if (!begun) return RbkRecovery::None;
  // Records only held never reached the file.
  if (!open) return RbkRecovery::Undone;
  return apply(gRbk.path, gRbk.rollbackPath, detail);
}

void rbkUnseal() { gRbk.sealed = false; }

RbkCounters rbkCounters() { return gRbk.counters; }

void rbkHoldLimit(std::size_t bytes) { gRbk.heldLimit = bytes; }

void rbkReset() {
  if (gRbk.log >= 0) ::close(gRbk.log);
  gRbk = RbkCom{};
}

}  // namespace liskavor
