// Units of the record-oriented file facility over POSIX descriptors.
//
// Invariants kept here:
// - A unit's sequential position is rbufStart + rpos for a regular file;
//   rbuf holds file bytes from rbufStart on (read-ahead), nothing else. Any
//   write or repositioning empties rbuf, so a read never sees stale bytes.
// - Writes are not buffered: each record (or each statement's records) is
//   handed to the operating system at once, so a file is complete on disk
//   after every transfer and nothing is lost if the process dies.
// - A sequential write at a position before the end of a regular file first
//   cuts the file there: the record written becomes the last one, as for
//   any sequential file of records.
// - Direct-access records are whole: a write shorter than the record length
//   is padded, so every record in the file has the full length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/recio.h"
#include "platform/recio_outfile.h"
#include "platform/rollback.h"
#include "platform/recio_internal.h"
#include "platform/regularfile.h"
#include "platform/streaminput.h"

namespace liskavor {
namespace {

constexpr std::size_t kReadChunk = 65536;
// Largest data part of one unformatted sub-record (gfortran's limit).
constexpr std::int64_t kMaxSubrecord = 2147483639;

struct RioUnit {
  bool open = false;
  int fd = -1;
  bool ownsFd = true;  // false for the standard streams
  std::string name;
  RioForm form = RioForm::Formatted;
  RioAccess access = RioAccess::Sequential;
  std::int64_t recl = 0;
  bool readOnly = false;
  bool writeOnly = false;
  bool scratch = false;
  bool seekable = false;
  // Opened as input read once to its end (RioOpenSpec::streamInput): a
  // FIFO or a device is read through the wait of platform/streaminput.h.
  bool streamInput = false;
  std::string rbuf;
  std::size_t rpos = 0;
  std::int64_t rbufStart = 0;
  bool lastWasWrite = false;
  bool afterEndfile = false;  // a read met the end; a backspace steps back before it
  bool lastRecordUnended = false;  // the last record read had no line end after it
  // Bytes the file is known to hold, from the last fstat or a later write
  // of this unit; -1 when not known. A direct read inside it needs no
  // fstat. Every truncation through the unit forgets it.
  std::int64_t knownSize = -1;
  // Written since it was last forced to disk: a sync of a file that
  // nothing changed costs a disk flush for nothing.
  bool unsynced = false;
  // The errno of the first write that failed since the unit was opened or
  // its owner last cleared it (0: none), for the owner's message.
  int writeError = 0;
};

// Set up when the program is loaded: no code runs for its thousand units at
// start and none of their pages is touched. A unit comes into being at its
// first use; until then its slot is empty, which is all zeros, so the
// compiler can place the slots in zero-filled storage (a unit itself holds
// strings, which not every compiler can build at compile time). A slot is
// a pointer rather than the unit itself: the slots are then small enough
// that the walk over them when the program ends touches two pages, not the
// room of a thousand units. The standard streams are connected at the
// first use of the state.
struct RioState {
  std::array<std::unique_ptr<RioUnit>, kRioMaxUnit + 1> units;
  bool (*stop)() = nullptr;  // asked when a signal interrupts a read
  bool connected = false;    // the standard streams are on their units
  // The last failure of a system call that became a status number: the
  // status and the system's error number behind it (rioSystemErrorOf).
  int failedStatus = 0;
  int failedErrno = 0;
  void connectStandard();
  // The unit of a valid number, brought into being when it has none yet.
  RioUnit& unit(int number) {
    std::unique_ptr<RioUnit>& slot = units[static_cast<std::size_t>(number)];
    if (!slot) slot = std::make_unique<RioUnit>();
    return *slot;
  }
};

constinit RioState gRioState;

RioState& rioState() {
  if (!gRioState.connected) gRioState.connectStandard();
  return gRioState;
}

void connectStream(RioUnit& u, int fd, bool input) {
  u = RioUnit{};
  u.open = true;
  u.fd = fd;
  u.ownsFd = false;
  u.name = input ? "stdin" : "stdout";
  u.readOnly = input;
  u.writeOnly = !input;
  // Treated as streams even when redirected from a file: the process shares
  // these descriptors with code that does not go through the units.
  u.seekable = false;
}

void RioState::connectStandard() {
  connected = true;
  connectStream(unit(kRioStdIn), 0, true);
  connectStream(unit(kRioStdOut), 1, false);
}

int statusOfErrno(int err, int fallback) {
  switch (err) {
    case ENOENT: return kIoFileNotFound;
    case EEXIST: return kIoFileAlreadyExists;
    case EACCES:
    case EPERM: return kIoAccessNotAllowed;
    case EMFILE:
    case ENFILE: return kIoTooManyOpenFiles;
    case EROFS:
    case ETXTBSY: return kIoFileReadOnly;
    case ENOSPC:
    case EDQUOT: return kIoNoSpace;
    case ENAMETOOLONG: return kIoFileNameError;
    case ENOMEM: return kIoNoMemory;
    default: return fallback;
  }
}

// Remembers the system's error behind a failure that became STATUS, for
// its report (rioSystemErrorOf); ERROR 0 for one that came of no system
// call.
void noteFailure(int status, int error) {
  RioState& s = rioState();
  s.failedStatus = status;
  s.failedErrno = error;
}

// The status number of ERR, remembered with ERR.
int errnoStatus(int err, int fallback) {
  const int status = statusOfErrno(err, fallback);
  noteFailure(status, err);
  return status;
}

bool validUnit(int unit) { return unit >= 0 && unit <= kRioMaxUnit; }

// The connected unit for a transfer, or null with a status. Units 5 and 6
// reconnect to their standard streams when used while unconnected.
RioUnit* unitFor(int unit, int& status) {
  if (!validUnit(unit)) {
    status = kIoInvalidUnit;
    return nullptr;
  }
  RioUnit& u = rioState().unit(unit);
  if (!u.open) {
    if (unit == kRioStdIn) connectStream(u, 0, true);
    else if (unit == kRioStdOut) connectStream(u, 1, false);
    else {
      status = kIoNotOpen;
      return nullptr;
    }
  }
  status = 0;
  return &u;
}

RioUnit* sequentialUnit(int unit, RioForm form, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return nullptr;
  if (u->access != RioAccess::Sequential || u->form != form) {
    status = kIoMixedAccess;
    return nullptr;
  }
  return u;
}

std::int64_t position(const RioUnit& u) { return u.rbufStart + static_cast<std::int64_t>(u.rpos); }

void seekTo(RioUnit& u, std::int64_t pos) {
  u.rbuf.clear();
  u.rpos = 0;
  u.rbufStart = pos;
}

bool stopRequested() {
  bool (*stop)() = rioState().stop;
  return stop != nullptr && stop();
}

// Makes more input bytes available after those buffered. Returns the count
// added, 0 at the end of the data, -1 on error (status set).
long fillMore(RioUnit& u, int& status) {
  if (u.rpos > 0) {
    u.rbuf.erase(0, u.rpos);
    if (u.seekable) u.rbufStart += static_cast<std::int64_t>(u.rpos);
    u.rpos = 0;
  }
  // The standard streams are read a byte at a time: other code of the
  // process may read the same descriptor, and bytes read ahead here would be
  // lost to it.
  const std::size_t chunk = u.ownsFd ? kReadChunk : 1;
  const std::size_t old = u.rbuf.size();
  u.rbuf.resize(old + chunk);
  ssize_t n = 0;
  do {
    if (u.seekable) {
      n = ::pread(u.fd, u.rbuf.data() + old, chunk, u.rbufStart + static_cast<std::int64_t>(old));
    } else if (u.streamInput) {
      int error = 0;
      n = rioReadStreamInput(u.fd, u.rbuf.data() + old, chunk, rioState().stop, error);
      errno = error;
    } else {
      n = ::read(u.fd, u.rbuf.data() + old, chunk);
    }
  } while (n < 0 && errno == EINTR && !stopRequested());
  if (n < 0) {
    if (errno == EINTR) {
      u.rbuf.resize(old);
      status = kIoReadInterrupted;
      return -1;
    }
    u.rbuf.resize(old);
    status = errnoStatus(errno, kIoReadError);
    return -1;
  }
  u.rbuf.resize(old + static_cast<std::size_t>(n));
  return static_cast<long>(n);
}

int checkReadable(const RioUnit& u) { return u.writeOnly ? kIoNotOpenForReading : 0; }

// One formatted record without its line end (and without a "\r" before it).
// With a bound (maxLength > 0) a record longer than it, or holding a NUL,
// is refused as soon as the bytes read show it.
void readRecord(RioUnit& u, std::string& text, int& status, std::size_t maxLength = 0) {
  text.clear();
  status = checkReadable(u);
  if (status != 0) return;
  u.lastWasWrite = false;
  std::size_t scanFrom = u.rpos;
  for (;;) {
    const std::size_t nl = u.rbuf.find('\n', scanFrom);
    if (maxLength > 0) {
      const std::size_t end = nl == std::string::npos ? u.rbuf.size() : nl;
      // A "\r" before the line end is not part of the record.
      const std::size_t length = end - u.rpos - (nl != std::string::npos && end > u.rpos && u.rbuf[end - 1] == '\r');
      // Only the record's own bytes are searched: the buffer may hold much
      // of the file after it.
      const std::string_view unread = std::string_view(u.rbuf).substr(scanFrom, end - scanFrom);
      if (length > maxLength || unread.find('\0') != std::string_view::npos) {
        status = kIoUnreadableRecord;
        return;
      }
    }
    if (nl != std::string::npos) {
      text.assign(u.rbuf, u.rpos, nl - u.rpos);
      u.rpos = nl + 1;
      u.lastRecordUnended = false;
      break;
    }
    const std::size_t have = u.rbuf.size() - u.rpos;
    const long n = fillMore(u, status);
    if (n < 0) return;
    scanFrom = u.rpos + have;
    if (n == 0) {
      if (have == 0) {
        status = kIoEndOfFile;
        u.afterEndfile = true;
        return;
      }
      // The last record of a file that does not end with a line end.
      text.assign(u.rbuf, u.rpos, have);
      u.rpos += have;
      u.lastRecordUnended = true;
      break;
    }
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

// Exactly n bytes appended to out; returns how many arrived before the end.
std::size_t readBytes(RioUnit& u, std::size_t n, std::vector<std::byte>& out, int& status) {
  std::size_t got = 0;
  status = 0;
  while (got < n) {
    if (u.rpos >= u.rbuf.size()) {
      const long m = fillMore(u, status);
      if (m < 0) return got;
      if (m == 0) return got;
    }
    const std::size_t take = std::min(n - got, u.rbuf.size() - u.rpos);
    const auto* p = reinterpret_cast<const std::byte*>(u.rbuf.data() + u.rpos);
    out.insert(out.end(), p, p + take);
    u.rpos += take;
    got += take;
  }
  return got;
}

std::int32_t markerValue(const std::byte* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint32_t>(p[i]);
  return static_cast<std::int32_t>(v);
}

void appendMarker(std::vector<std::byte>& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}

int writeAll(int fd, const void* data, std::size_t n, std::int64_t offset, bool positioned) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = positioned ? ::pwrite(fd, p, n, offset) : ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errnoStatus(errno, kIoWriteError);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    offset += w;
  }
  return 0;
}

// Appends bytes at the unit's sequential position.
void writeSequential(RioUnit& u, const void* data, std::size_t n, int& status) {
  if (u.readOnly) {
    status = kIoWriteToReadOnly;
    return;
  }
  // A print or plot file is in the transaction of the command that writes
  // it before its first byte is (a failure there is the write's).
  if (const int error = rbkBeforeOutput(u.fd); error != 0) {
    if (u.writeError == 0) u.writeError = error;
    errno = error;
    status = errnoStatus(error, kIoWriteError);
    return;
  }
  u.afterEndfile = false;
  if (!u.seekable) {
    u.unsynced = true;
    status = writeAll(u.fd, data, n, 0, false);
    if (status != 0 && u.writeError == 0) u.writeError = errno != 0 ? errno : EIO;
    return;
  }
  const std::int64_t pos = position(u);
  if (!u.lastWasWrite) {
    struct stat st {};
    u.knownSize = -1;
    if (::fstat(u.fd, &st) == 0 && st.st_size > pos && ::ftruncate(u.fd, pos) != 0) {
      if (u.writeError == 0) u.writeError = errno;
      status = errnoStatus(errno, kIoWriteError);
      return;
    }
  }
  u.unsynced = true;
  status = writeAll(u.fd, data, n, pos, true);
  if (status != 0 && u.writeError == 0) u.writeError = errno != 0 ? errno : EIO;
  seekTo(u, pos + (status == 0 ? static_cast<std::int64_t>(n) : 0));
  u.lastWasWrite = status == 0;
}

void closeUnit(RioUnit& u, RioDisposition disposition, int& status) {
  status = 0;
  if (!u.open) return;
  if (u.ownsFd && ::close(u.fd) != 0) status = kIoCloseError;
  if (u.ownsFd && (u.scratch || disposition == RioDisposition::Delete) && !u.name.empty()) {
    if (::unlink(u.name.c_str()) != 0 && status == 0) status = kIoCloseError;
  }
  u = RioUnit{};
}

int openScratch(RioUnit& u) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  if (path.back() != '/') path.push_back('/');
  path += "liskavor-XXXXXX";
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errnoStatus(errno, kIoOpenFailure);
  u.fd = fd;
  u.name = name.data();
  u.scratch = true;
  return 0;
}

int openNamed(RioUnit& u, const std::string& name, const RioOpenSpec& opening) {
  int flags = O_CLOEXEC | (opening.readOnly ? O_RDONLY : O_RDWR);
  if (opening.status == RioStatus::New) flags |= O_CREAT | O_EXCL;
  if (opening.status == RioStatus::Unknown) flags |= O_CREAT;
  int error = 0;
  if (opening.streamInput) {
    if (!opening.readOnly || opening.status != RioStatus::Old) return kIoInconsistentOpen;
    const int fd = rioOpenStreamInput(name, error);
    if (fd < 0) return error == kIoNotStreamInput ? kIoNotStreamInput : errnoStatus(error, kIoOpenFailure);
    u.fd = fd;
    u.name = name;
    u.readOnly = true;
    u.streamInput = true;
    return 0;
  }
  auto openAs = [&](int how) {
    if (opening.regularOnly) return rioOpenRegular(name, how, error);
    const int fd = ::open(name.c_str(), how, 0666);
    error = fd < 0 ? errno : 0;
    return fd;
  };
  // A print or plot file begun by a command was made already, recorded
  // by its rollback file before the file of its name was moved aside: it
  // takes the name here.
  int fd = opening.status == RioStatus::New ? rbkOutputPlace(name, error) : -1;
  if (fd < 0 && error == 0) fd = openAs(flags);
  bool readOnly = opening.readOnly;
  if (fd < 0 && !opening.readOnly && (error == EACCES || error == EROFS) && opening.status != RioStatus::New) {
    // A file we may only read is still opened, as Fortran units are when no
    // action is given; writing to it is then refused.
    fd = openAs(O_CLOEXEC | O_RDONLY);
    if (fd >= 0) readOnly = true;
    else if (error != kIoNotRegularFile) error = EACCES;
  }
  if (fd < 0) return error == kIoNotRegularFile ? kIoNotRegularFile : errnoStatus(error, kIoOpenFailure);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return kIoOpenFailure;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return kIoOpenFailure;
  }
  u.fd = fd;
  u.name = name;
  u.readOnly = readOnly;
  return 0;
}

}  // namespace

// ---- Opening and closing ------------------------------------------------

int rioStatusOfErrno(int error, int fallback) { return errnoStatus(error, fallback); }

int rioSystemErrorOf(int status) {
  const RioState& s = rioState();
  return status != 0 && s.failedStatus == status ? s.failedErrno : 0;
}

int rioOpenRegular(const std::string& path, int flags, int& error, unsigned mode) {
  error = 0;
  // Without O_NONBLOCK a FIFO's open waits for its other end; O_NOCTTY keeps
  // a terminal in the file's place from becoming ours.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, static_cast<mode_t>(mode));
  struct stat st {};
  if (fd < 0) {
    error = errno;
    // A FIFO without a reader refuses a writer (ENXIO); a directory one
    // that would write it (EISDIR).
    if ((error == ENXIO || error == EISDIR) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      error = kIoNotRegularFile;
    return -1;
  }
  if (::fstat(fd, &st) != 0) error = errno;
  else if (!S_ISREG(st.st_mode)) error = kIoNotRegularFile;
  if (error != 0) {
    ::close(fd);
    return -1;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* rioOpenRegularStream(const std::string& path, const char* mode, int& error) {
  const std::string_view how(mode);
  const bool both = how.find('+') != std::string_view::npos;
  int flags = O_CLOEXEC | (both ? O_RDWR : how.front() == 'r' ? O_RDONLY : O_WRONLY);
  if (how.front() == 'w') flags |= O_CREAT | O_TRUNC;
  if (how.front() == 'a') flags |= O_CREAT | O_APPEND;
  // "x": made here or not at all; a file of the name fails with EEXIST.
  if (how.front() == 'w' && how.find('x') != std::string_view::npos) flags |= O_EXCL;
  const int fd = rioOpenRegular(path, flags, error);
  if (fd < 0) return nullptr;
  std::string streamMode(how);
  std::erase(streamMode, 'x');
  std::FILE* stream = ::fdopen(fd, streamMode.c_str());
  if (stream == nullptr) {
    error = errno;
    ::close(fd);
  }
  return stream;
}

std::string rioOpenErrorText(int error) {
  if (error == kIoNotRegularFile) return "Not a regular file: a FIFO, a device or a directory";
  if (error == kIoNotStreamInput) return "A directory, a socket or a block device: not a file to read lines from";
  return std::strerror(error);
}


void rioOpen(int unit, const RioOpenSpec& opening, int& status) {
  if (!validUnit(unit)) {
    status = kIoInvalidUnit;
    return;
  }
  RioUnit& u = rioState().unit(unit);
  int ignored = 0;
  closeUnit(u, RioDisposition::Keep, ignored);

  const std::string name(ftTrimmed(opening.file));
  if (opening.recl < 0) {
    status = kIoKeywordValueError;
    return;
  }
  const bool scratch = opening.status == RioStatus::Scratch;
  if ((opening.access == RioAccess::Direct && opening.recl == 0) ||
      (opening.access == RioAccess::Direct && opening.append) || (scratch && (!name.empty() || opening.readOnly))) {
    status = kIoInconsistentOpen;
    return;
  }
  if (!scratch && name.empty()) {
    status = kIoFileNameError;
    return;
  }
  RioUnit fresh;
  status = scratch ? openScratch(fresh) : openNamed(fresh, name, opening);
  if (status != 0) return;
  struct stat st {};
  ::fstat(fresh.fd, &st);
  fresh.open = true;
  fresh.seekable = S_ISREG(st.st_mode);
  fresh.form = opening.form;
  fresh.access = opening.access;
  fresh.recl = opening.recl;
  seekTo(fresh, opening.append && fresh.seekable ? static_cast<std::int64_t>(st.st_size) : 0);
  u = std::move(fresh);
}

namespace {

bool keywordIs(std::string_view text, std::string_view keyword) { return ftTrimmed(text) == keyword; }

}  // namespace

void rioStatusFromText(std::string_view text, RioStatus& value, int& status) {
  status = 0;
  if (keywordIs(text, "OLD")) value = RioStatus::Old;
  else if (keywordIs(text, "NEW")) value = RioStatus::New;
  else if (keywordIs(text, "SCRATCH")) value = RioStatus::Scratch;
  else if (keywordIs(text, "UNKNOWN")) value = RioStatus::Unknown;
  else status = kIoKeywordValueError;
}

void rioFormFromText(std::string_view text, RioForm& value, int& status) {
  status = 0;
  if (keywordIs(text, "FORMATTED")) value = RioForm::Formatted;
  else if (keywordIs(text, "UNFORMATTED")) value = RioForm::Unformatted;
  else status = kIoKeywordValueError;
}

void rioAccessFromText(std::string_view text, RioAccess& value, int& status) {
  status = 0;
  if (keywordIs(text, "SEQUENTIAL")) value = RioAccess::Sequential;
  else if (keywordIs(text, "DIRECT")) value = RioAccess::Direct;
  else status = kIoKeywordValueError;
}

void rioClose(int unit, RioDisposition disposition, int& status) {
  if (!validUnit(unit)) {
    status = kIoInvalidUnit;
    return;
  }
  RioUnit& u = rioState().unit(unit);
  // Held records of a guarded file go to it before it is closed.
  int flushed = 0;
  if (u.open && rbkGuards(unit)) {
    bool wrote = false;
    flushed = rbkFlush(u.fd, wrote);
    if (flushed != 0) noteFailure(flushed, rbkFailure().error);
  }
  closeUnit(u, disposition, status);
  if (status == 0) status = flushed;
}

void rioCloseAll() {
  for (std::unique_ptr<RioUnit>& slot : rioState().units) {
    if (!slot) continue;
    int ignored = 0;
    closeUnit(*slot, RioDisposition::Keep, ignored);
  }
}

void rioReset() {
  rioCloseAll();
  rioState().connectStandard();
  rioState().failedStatus = 0;
  rioState().failedErrno = 0;
}

bool rioIsOpen(int unit) {
  if (!validUnit(unit)) return false;
  const std::unique_ptr<RioUnit>& slot = rioState().units[static_cast<std::size_t>(unit)];
  return slot && slot->open;
}

void rioRenamed(int unit, const std::string& name) {
  if (rioIsOpen(unit)) rioState().unit(unit).name = name;
}

RioUnitInfo rioInquire(int unit) {
  RioUnitInfo info;
  if (!rioIsOpen(unit)) return info;
  const RioUnit& u = rioState().unit(unit);
  info.open = true;
  info.file = u.name;
  info.form = u.form;
  info.access = u.access;
  info.recl = u.recl;
  info.readOnly = u.readOnly;
  info.scratch = u.scratch;
  return info;
}

int rioDescriptor(int unit) { return rioIsOpen(unit) ? rioState().unit(unit).fd : -1; }

int rioWriteError(int unit) {
  if (!rioIsOpen(unit)) return 0;
  return rioState().unit(unit).writeError;
}

void rioClearWriteError(int unit) {
  if (rioIsOpen(unit)) rioState().unit(unit).writeError = 0;
}

// ---- Positioning ------------------------------------------------------------

void rioTell(int unit, std::int64_t& offset, int& status) {
  offset = 0;
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return;
  if (!u->seekable) {
    status = kIoMixedAccess;
    return;
  }
  offset = position(*u);
}

void rioCutBack(int unit, std::int64_t length, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return;
  if (u->access != RioAccess::Sequential || u->readOnly || !u->seekable || length < 0) {
    status = kIoMixedAccess;
    return;
  }
  u->knownSize = -1;
  if (::ftruncate(u->fd, length) != 0) {
    status = errnoStatus(errno, kIoEndfileError);
    return;
  }
  seekTo(*u, length);
  u->afterEndfile = false;
  // The next write goes on at the end, where the cut left it.
  u->lastWasWrite = true;
  u->writeError = 0;
}

RioNameReach rioNameReaches(int fd, const std::string& path) {
  struct stat held {};
  if (fd < 0 || ::fstat(fd, &held) != 0) return RioNameReach::Same;
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return RioNameReach::Gone;
  if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) return RioNameReach::Same;
  return S_ISDIR(named.st_mode) ? RioNameReach::Folder : RioNameReach::Other;
}

RioNameReach rioUnitNameReaches(int unit, const std::string& path) {
  if (!rioIsOpen(unit)) return RioNameReach::Same;
  return rioNameReaches(rioState().unit(unit).fd, path);
}

RioHeldFile RioHeldFile::ofDescriptor(int fd) {
  return RioHeldFile(fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

RioHeldFile RioHeldFile::atPath(const std::string& path) {
  // A path-only open needs no permission to read or write the file.
  return RioHeldFile(::open(path.c_str(), O_PATH | O_CLOEXEC));
}

RioHeldFile RioHeldFile::atName(const std::string& path) {
  return RioHeldFile(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

RioHeldFile::RioHeldFile(RioHeldFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RioHeldFile& RioHeldFile::operator=(RioHeldFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

RioHeldFile::~RioHeldFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RioHeldFile::reachedBy(const std::string& path) const {
  struct stat held {};
  struct stat named {};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool RioHeldFile::linked() const {
  struct stat held {};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && held.st_nlink > 0;
}

void rioRewind(int unit, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return;
  u->afterEndfile = false;
  u->lastWasWrite = false;
  if (u->seekable) seekTo(*u, 0);
}

namespace {

// Offset of the start of the formatted record that ends just before `pos`.
bool previousLineStart(RioUnit& u, std::int64_t pos, std::int64_t& start, int& status) {
  std::int64_t end = pos;
  char last = 0;
  if (::pread(u.fd, &last, 1, pos - 1) != 1) {
    status = kIoBackspaceError;
    return false;
  }
  if (last == '\n') --end;  // the line end of the record itself
  std::vector<char> chunk(4096);
  while (end > 0) {
    const std::int64_t from = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(chunk.size()));
    const auto len = static_cast<std::size_t>(end - from);
    if (::pread(u.fd, chunk.data(), len, from) != static_cast<ssize_t>(len)) {
      status = kIoBackspaceError;
      return false;
    }
    for (std::size_t i = len; i-- > 0;) {
      if (chunk[i] == '\n') {
        start = from + static_cast<std::int64_t>(i) + 1;
        return true;
      }
    }
    end = from;
  }
  start = 0;
  return true;
}

// Offset of the start of the unformatted record (all its sub-records) that
// ends just before `pos`.
bool previousUnformattedStart(RioUnit& u, std::int64_t pos, std::int64_t& start, int& status) {
  for (;;) {
    std::array<std::byte, 4> tail{};
    if (pos < 8 || ::pread(u.fd, tail.data(), 4, pos - 4) != 4) {
      status = kIoBadUnformattedStructure;
      return false;
    }
    const std::int32_t m = markerValue(tail.data());
    const std::int64_t len = m < 0 ? -static_cast<std::int64_t>(m) : m;
    pos -= len + 8;
    if (pos < 0) {
      status = kIoBadUnformattedStructure;
      return false;
    }
    if (m >= 0) break;  // a negative tail: more sub-records before this one
  }
  start = pos;
  return true;
}

}  // namespace

void rioBackspace(int unit, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return;
  if (u->access == RioAccess::Direct) {
    status = kIoMixedAccess;
    return;
  }
  if (!u->seekable) {
    status = kIoBackspaceError;
    return;
  }
  u->lastWasWrite = false;
  if (u->afterEndfile) {
    // Stepping back over the end of the file only: the next read meets the
    // end again, a write appends.
    u->afterEndfile = false;
    seekTo(*u, position(*u));
    return;
  }
  const std::int64_t pos = position(*u);
  if (pos == 0) return;
  std::int64_t start = 0;
  const bool ok = u->form == RioForm::Formatted ? previousLineStart(*u, pos, start, status)
                                                 : previousUnformattedStart(*u, pos, start, status);
  if (ok) seekTo(*u, start);
}

void rioEndfile(int unit, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return;
  if (u->access == RioAccess::Direct) {
    status = kIoMixedAccess;
    return;
  }
  if (u->readOnly) {
    status = kIoWriteToReadOnly;
    return;
  }
  if (!u->seekable) {
    status = kIoEndfileError;
    return;
  }
  const std::int64_t pos = position(*u);
  u->knownSize = -1;
  if (::ftruncate(u->fd, pos) != 0) {
    status = kIoEndfileError;
    return;
  }
  seekTo(*u, pos);
  u->afterEndfile = true;
  u->lastWasWrite = false;
}

void rioFlush(int unit, int& status) {
  // Writes go straight to the operating system; nothing is held back.
  unitFor(unit, status);
}

void rioSync(int unit, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return;
  if (rbkGuards(unit)) {
    bool wrote = false;
    status = rbkFlush(u->fd, wrote);
    if (status != 0) return noteFailure(status, rbkFailure().error);
    if (wrote) u->unsynced = true;
  }
  if (!u->unsynced) {
    if (rbkGuards(unit)) rbkSynced();
    return;
  }
  // A pipe or terminal has nothing to force (EINVAL).
  if (::fdatasync(u->fd) != 0 && errno != EINVAL) {
    status = kIoWriteError;
    return noteFailure(status, errno);
  }
  u->unsynced = false;
  if (rbkGuards(unit)) rbkSynced();
}

// ---- Direct access ----------------------------------------------------------

namespace {

RioUnit* recordUnit(int unit, std::int64_t rec, std::size_t size, std::int64_t& offset, int& status) {
  RioUnit* u = unitFor(unit, status);
  if (u == nullptr) return nullptr;
  if (u->recl <= 0 || !u->seekable) {
    status = kIoMixedAccess;
    return nullptr;
  }
  if (rec < 1 || rec - 1 > std::numeric_limits<std::int64_t>::max() / u->recl - 1) {
    status = kIoRecordOutOfRange;
    return nullptr;
  }
  if (static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(u->recl)) {
    status = kIoInconsistentRecordLength;
    return nullptr;
  }
  offset = (rec - 1) * u->recl;
  return u;
}

}  // namespace

void rioReadRec(int unit, std::int64_t rec, std::span<std::byte> data, int& status) {
  std::int64_t offset = 0;
  RioUnit* u = recordUnit(unit, rec, data.size(), offset, status);
  if (u == nullptr) return;
  // A record past the known end is checked against the file's real size
  // first, so that a read at the end leaves the caller's buffer as it was.
  // Inside the known size the read goes straight to pread: the record is
  // there unless someone else cut the file, which the short read reports.
  if (rbkGuards(unit) && rbkReadHeld(offset, data)) return;
  const auto size = static_cast<std::int64_t>(data.size());
  if (u->knownSize < 0 || offset > u->knownSize - size) {
    struct stat st {};
    if (::fstat(u->fd, &st) != 0) {
      status = kIoReadError;
      return;
    }
    u->knownSize = st.st_size;
    if (offset > st.st_size || size > st.st_size - offset) {
      status = kIoEndOfFile;
      return;
    }
  }
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::pread(u->fd, data.data() + got, data.size() - got, offset + static_cast<std::int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = errnoStatus(errno, kIoReadError);
      return;
    }
    if (n == 0) {
      status = kIoEndOfFile;
      return;
    }
    got += static_cast<std::size_t>(n);
  }
}

void rioWriteRec(int unit, std::int64_t rec, std::span<const std::byte> data, int& status) {
  std::int64_t offset = 0;
  RioUnit* u = recordUnit(unit, rec, data.size(), offset, status);
  if (u == nullptr) return;
  if (u->readOnly) {
    status = kIoWriteToReadOnly;
    return;
  }
  std::vector<std::byte> whole;
  std::span<const std::byte> out = data;
  if (static_cast<std::int64_t>(data.size()) < u->recl) {
    whole.assign(data.begin(), data.end());
    whole.resize(static_cast<std::size_t>(u->recl),
                 u->form == RioForm::Formatted ? static_cast<std::byte>(' ') : std::byte{0});
    out = whole;
  }
  // A guarded page file's records are held, to reach it together with
  // their old bytes kept first.
  if (rbkGuards(unit)) {
    status = rbkWrite(u->fd, offset, out);
    if (status != 0) noteFailure(status, rbkFailure().error);
    return;
  }
  if (const int error = rbkBeforeOutput(u->fd); error != 0) {
    if (u->writeError == 0) u->writeError = error;
    errno = error;
    status = errnoStatus(error, kIoWriteError);
    return;
  }
  u->unsynced = true;
  status = writeAll(u->fd, out.data(), out.size(), offset, true);
  if (status == 0 && u->knownSize >= 0)
    u->knownSize = std::max(u->knownSize, offset + static_cast<std::int64_t>(out.size()));
  // The read-ahead of sequential transfers may hold the old bytes.
  seekTo(*u, position(*u));
}

// ---- Formatted sequential -----------------------------------------------

void rioWriteLine(int unit, std::string_view text, int& status) {
  RioUnit* u = sequentialUnit(unit, RioForm::Formatted, status);
  if (u == nullptr) return;
  std::string line(text);
  line.push_back('\n');
  writeSequential(*u, line.data(), line.size(), status);
}

void rioReadLine(int unit, std::string& text, int& status) {
  text.clear();
  RioUnit* u = sequentialUnit(unit, RioForm::Formatted, status);
  if (u == nullptr) return;
  readRecord(*u, text, status);
}

void rioReadLine(int unit, std::string& text, std::size_t maxLength, int& status) {
  text.clear();
  RioUnit* u = sequentialUnit(unit, RioForm::Formatted, status);
  if (u == nullptr) return;
  readRecord(*u, text, status, std::max<std::size_t>(maxLength, 1));
}

bool rioLastRecordUnended(int unit) {
  if (!rioIsOpen(unit)) return false;
  return rioState().unit(unit).lastRecordUnended;
}

void rioSetStopCheck(bool (*stop)()) { rioState().stop = stop; }

void rioWriteFmt(int unit, std::string_view format, std::span<const RioOut> items, int& status) {
  RioUnit* u = sequentialUnit(unit, RioForm::Formatted, status);
  if (u == nullptr) return;
  std::vector<std::string> records;
  rioFormat(format, items, records, status);
  if (status != 0) return;
  std::string out;
  for (const std::string& r : records) {
    out += r;
    out.push_back('\n');
  }
  writeSequential(*u, out.data(), out.size(), status);
}

void rioWriteFmt(int unit, std::string_view format, RioOutList items, int& status) {
  rioWriteFmt(unit, format, std::span<const RioOut>(items.begin(), items.size()), status);
}

namespace {

RioRecordSource unitSource(RioUnit& u) {
  return [&u](std::string& record, int& st) { readRecord(u, record, st); };
}

}  // namespace

void rioReadFmt(int unit, std::string_view format, std::span<const RioIn> items, int& status) {
  RioUnit* u = sequentialUnit(unit, RioForm::Formatted, status);
  if (u == nullptr) return;
  rioFormatInput(format, items, unitSource(*u), true, status);
}

void rioReadFmt(int unit, std::string_view format, RioInList items, int& status) {
  rioReadFmt(unit, format, std::span<const RioIn>(items.begin(), items.size()), status);
}

void rioReadList(int unit, std::span<const RioIn> items, int& status) {
  RioUnit* u = sequentialUnit(unit, RioForm::Formatted, status);
  if (u == nullptr) return;
  rioListInput(items, unitSource(*u), status);
}

void rioReadList(int unit, RioInList items, int& status) {
  rioReadList(unit, std::span<const RioIn>(items.begin(), items.size()), status);
}

// ---- Unformatted sequential -------------------------------------------------

void rioWriteUnfBytes(int unit, std::span<const std::byte> record, int& status) {
  RioUnit* u = sequentialUnit(unit, RioForm::Unformatted, status);
  if (u == nullptr) return;
  std::vector<std::byte> out;
  out.reserve(record.size() + 8);
  std::size_t at = 0;
  bool first = true;
  do {
    const std::size_t len = std::min<std::size_t>(record.size() - at, static_cast<std::size_t>(kMaxSubrecord));
    const bool more = at + len < record.size();
    const auto m = static_cast<std::int32_t>(len);
    appendMarker(out, more ? -m : m);
    out.insert(out.end(), record.begin() + static_cast<std::ptrdiff_t>(at),
               record.begin() + static_cast<std::ptrdiff_t>(at + len));
    appendMarker(out, first ? m : -m);
    at += len;
    first = false;
  } while (at < record.size());
  writeSequential(*u, out.data(), out.size(), status);
}

void rioWriteUnf(int unit, std::span<const RioOut> items, int& status) {
  std::vector<std::byte> bytes;
  rioPackItems(items, bytes);
  rioWriteUnfBytes(unit, bytes, status);
}

void rioWriteUnf(int unit, RioOutList items, int& status) {
  rioWriteUnf(unit, std::span<const RioOut>(items.begin(), items.size()), status);
}

void rioReadUnfBytes(int unit, std::vector<std::byte>& record, int& status) {
  record.clear();
  RioUnit* u = sequentialUnit(unit, RioForm::Unformatted, status);
  if (u == nullptr) return;
  status = checkReadable(*u);
  if (status != 0) return;
  u->lastWasWrite = false;
  bool firstPart = true;
  for (;;) {
    std::vector<std::byte> mark;
    const std::size_t got = readBytes(*u, 4, mark, status);
    if (status != 0) return;
    if (got == 0 && firstPart) {
      status = kIoEndOfFile;
      u->afterEndfile = true;
      return;
    }
    if (got < 4) {
      status = kIoEndDuringRead;
      return;
    }
    const std::int32_t head = markerValue(mark.data());
    const std::int64_t len = head < 0 ? -static_cast<std::int64_t>(head) : head;
    // Data are appended as they arrive, so a damaged length marker cannot
    // make us reserve more memory than the file holds.
    if (readBytes(*u, static_cast<std::size_t>(len), record, status) < static_cast<std::size_t>(len)) {
      if (status == 0) status = kIoEndDuringRead;
      return;
    }
    mark.clear();
    if (readBytes(*u, 4, mark, status) < 4) {
      if (status == 0) status = kIoEndDuringRead;
      return;
    }
    const std::int32_t tail = markerValue(mark.data());
    const std::int64_t tailLen = tail < 0 ? -static_cast<std::int64_t>(tail) : tail;
    if (tailLen != len || (tail < 0) == firstPart) {
      status = kIoBadUnformattedStructure;
      return;
    }
    if (head >= 0) return;
    firstPart = false;
  }
}

void rioReadUnf(int unit, std::span<const RioIn> items, int& status) {
  std::vector<std::byte> record;
  rioReadUnfBytes(unit, record, status);
  if (status != 0) return;
  rioUnpackItems(record, items, status);
}

void rioReadUnf(int unit, RioInList items, int& status) {
  rioReadUnf(unit, std::span<const RioIn>(items.begin(), items.size()), status);
}

}  // namespace liskavor
