// The rollback file of a page file (see rollback.h for its layout and the
// invariants R1-R5 kept here).
#include "platform/rollback.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

struct RbkCom {
  int unit = 0;  // the guarded unit, 0: none
  std::string path;
  std::string rollbackPath;
  int journalFd = -1;
  std::string journalPath;
  // The open transaction: its rollback file (-1: none).
  int log = -1;
  std::int64_t beginLength = 0;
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
  const int error = writeFully(gRbk.log, record.data(), record.size(), -1);
  if (error == 0) gRbk.counters.bytes += static_cast<std::int64_t>(record.size());
  return error;
}

int syncLog() {
  gRbk.counters.syncs += 1;
  return syncFd(gRbk.log);
}

int ioStatusOf(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT ? kIoNoSpace : kIoWriteError; }

std::int64_t lengthOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

// R2: the header and the file's directory entry are on disk before the
// guarded file is first written.
int beginTransaction(int fd) {
  const std::int64_t length = lengthOf(fd);
  if (length < 0) return errno;
  const int log = ::open(gRbk.rollbackPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return errno;
  gRbk.log = log;
  gRbk.beginLength = length;
  gRbk.saved.clear();
  gRbk.pendingJournal.clear();
  std::int64_t journalLength = -1;
  if (gRbk.journalFd >= 0) journalLength = lengthOf(gRbk.journalFd);
  const std::string& journal = journalLength >= 0 ? gRbk.journalPath : std::string();
  std::string header(kMagic, sizeof kMagic);
  put(header, static_cast<std::uint64_t>(length), 8);
  put(header, static_cast<std::uint64_t>(journalLength), 8);
  put(header, journal.size(), 4);
  header += journal;
  put(header, crc32(header.data(), header.size()), 4);
  int error = appendLog(header);
  if (error == 0) error = syncLog();
  if (error == 0) error = rbkSyncDirectoryOf(gRbk.rollbackPath);
  if (error != 0) {
    // Nothing of the guarded file has been touched: the file goes again.
    ::close(gRbk.log);
    gRbk.log = -1;
    ::unlink(gRbk.rollbackPath.c_str());
  }
  return error;
}

void endTransaction() {
  if (gRbk.log >= 0) ::close(gRbk.log);
  gRbk.log = -1;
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

int rbkBeforeWrite(int fd, std::int64_t offset, std::int64_t length) {
  if (gRbk.sealed) return kIoWriteError;
  if (gRbk.log < 0) {
    const int error = beginTransaction(fd);
    if (error != 0) return ioStatusOf(error);
  }
  gRbk.synced = false;
  // A record appended after the begin has nothing to restore: the undo
  // cuts the file back to its length at the begin.
  if (offset >= gRbk.beginLength || length <= 0 || gRbk.saved.count(offset) != 0) return 0;
  // R1: the old bytes, up to the old end of the file, are kept and on disk
  // before the caller overwrites them.
  const std::int64_t keep = std::min(length, gRbk.beginLength - offset);
  std::string bytes(static_cast<std::size_t>(keep), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<std::int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kIoReadError;
    if (n == 0) break;  // shorter than at the begin only if cut by someone else
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  std::string record(1, kImage);
  put(record, static_cast<std::uint64_t>(offset), 8);
  put(record, bytes.size(), 4);
  std::uint32_t sum = crc32(record.data(), record.size());
  sum = crc32(bytes.data(), bytes.size(), sum);
  put(record, sum, 4);
  record += bytes;
  int error = appendLog(record);
  if (error == 0) error = syncLog();
  if (error != 0) return ioStatusOf(error);
  gRbk.saved.insert(offset);
  return 0;
}

void rbkSynced() { gRbk.synced = true; }

bool rbkActive() { return gRbk.log >= 0; }

int rbkJournalAppendBegin(std::string_view text) {
  gRbk.committing = false;
  if (gRbk.log < 0) return 0;
  if (!gRbk.synced) {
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
  const int error = gRbk.journalFd >= 0 ? syncFd(gRbk.journalFd) : 0;
  if (error != 0) return error;
  return removeLog();
}

int rbkCommitQuiet(bool forceFile) {
  if (gRbk.log < 0) return 0;
  if (forceFile) {
    const int fd = ::open(gRbk.path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = syncFd(fd);
    ::close(fd);
    if (error != 0) return error;
    gRbk.synced = true;
  }
  if (!gRbk.synced) return 0;
  const int error = gRbk.journalFd >= 0 ? syncFd(gRbk.journalFd) : 0;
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
  const bool open = gRbk.log >= 0;
  endTransaction();
  gRbk.sealed = gRbk.unit != 0;
  if (!open) return RbkRecovery::None;
  return apply(gRbk.path, gRbk.rollbackPath, detail);
}

RbkCounters rbkCounters() { return gRbk.counters; }

void rbkReset() {
  if (gRbk.log >= 0) ::close(gRbk.log);
  gRbk = RbkCom{};
}

}  // namespace liskavor
