/*
 * Turns word-addressed requests into positioned system reads and writes on file descriptors, and
 * keeps two tables in the shared state, indexed by descriptor: a byte-swap flag and a mark for
 * files already removed from their directory. An open sets both entries afresh; a caller may then
 * set the swap flag, which makes reads reverse bytes and writes fail. The single-buffer and the
 * multi-piece transfer check their arguments and then share one loop that copes with partial
 * transfers. Apart from that, a per-slot swap mode is kept, and an old file can be renamed out of
 * the way before a new one is created.
 */
#include "filestore/cio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "filestore/kaplctrl.h"
#include "filestore/kaplmsg.h"
#include "platform/ftext.h"

namespace liskavor {

namespace {

// Name without trailing blanks; a name of blanks only keeps its first one.
std::string_view cioName(std::string_view name) {
  std::string_view t = ftTrimmed(name);
  if (t.empty() && !name.empty()) t = name.substr(0, 1);
  return t;
}

// Grows the table on demand, so the reference holds only until the next growth. The handle must
// not be negative: the cast would turn it into a huge index, which is why callers check first.
std::int32_t& swapFlag(std::int64_t handle) {
  auto& flags = kaplState().swapFlags;
  if (handle >= static_cast<std::int64_t>(flags.size())) flags.resize(static_cast<std::size_t>(handle) + 1, 0);
  return flags[static_cast<std::size_t>(handle)];
}

std::uint8_t& unlinkedFlag(std::int64_t handle) {
  auto& flags = kaplState().unlinkedHandles;
  if (handle >= static_cast<std::int64_t>(flags.size())) flags.resize(static_cast<std::size_t>(handle) + 1, 0);
  return flags[static_cast<std::size_t>(handle)];
}

// Looks up without growing the table; a handle it has no entry for counts as native.
bool swapped(std::int64_t handle) {
  const auto& flags = kaplState().swapFlags;
  return handle >= 0 && handle < static_cast<std::int64_t>(flags.size()) &&
         flags[static_cast<std::size_t>(handle)] != 0;
}

// Reverses bytes within 4-byte groups, so 01 02 03 04 becomes 04 03 02 01 while the two halves of
// an 8-byte word keep their places. The group count rounds up: 5 bytes give 2 groups. A count of 0
// would still give 1 group, so the caller must pass at least 1.
void reverseGroups(unsigned char* bytes, std::int64_t count) {
  const std::int64_t groups = (count - 1) / 4 + 1;
  for (std::int64_t g = 0; g < groups; ++g) {
    unsigned char* p = bytes + 4 * g;
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

// Moves the pieces in turn between memory and the file from word address
// `address` on: one positioned read or write for the whole stretch, more
// only when the system moves less than asked. result: the whole words
// moved (fewer at the end of the file on reading), or -1 with errno.
void movePieces(std::int64_t handle, bool write, std::int64_t address, std::span<const std::span<std::int64_t>> pieces,
                std::int64_t& error, std::int64_t& result) {
  if (write && swapped(handle)) {
    // A file in the other byte order is only ever read.
    error = EBADF;
    result = -1;
    return;
  }
  constexpr std::size_t kOnStack = 64;
  iovec stackIov[kOnStack];
  // Stays empty for up to 64 pieces, so the usual small transfer needs no heap allocation.
  std::vector<iovec> heapIov(pieces.size() > kOnStack ? pieces.size() : 0);
  iovec* iov = pieces.size() > kOnStack ? heapIov.data() : stackIov;
  std::int64_t total = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    iov[i] = {pieces[i].data(), 8 * pieces[i].size()};
    total += 8 * static_cast<std::int64_t>(pieces[i].size());
  }
  std::int64_t done = 0;
  std::size_t first = 0;  // the first piece not yet moved whole
  while (done < total) {
    // Computed anew on each pass, so a retry resumes after the bytes already moved: word address
    // 10 with 4096 bytes done gives offset 4176.
    const off_t at = static_cast<off_t>(8 * address + done);
    const int count = static_cast<int>(pieces.size() - first);
    const ssize_t n = write ? ::pwritev(static_cast<int>(handle), iov + first, count, at)
                            : ::preadv(static_cast<int>(handle), iov + first, count, at);
    if (n < 0) {
      // A signal arrived before anything moved; the vectors and the offset are unchanged, so the
      // same call can be repeated.
      if (errno == EINTR) continue;
      error = errno;
      result = -1;
      return;
    }
    if (n == 0) {
      if (write) {  // no progress on a write: the device is full
        error = ENOSPC;
        result = -1;
        return;
      }
      break;  // end of file
    }
    done += n;
    // Skip what was moved; a piece moved in part goes on where it stopped.
    for (std::size_t left = static_cast<std::size_t>(n); left > 0 && first < pieces.size();) {
      // With two pieces of 512 bytes and 700 moved, the first is dropped with 188 left over; the
      // second then starts 188 bytes further on and has 324 to go.
      if (left < iov[first].iov_len) {
        iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
        iov[first].iov_len -= left;
        left = 0;
      } else {
        left -= iov[first].iov_len;
        ++first;
      }
    }
  }
  // Swapping waits until the loop ends, because a partial read may stop inside a 4-byte group. It
  // walks the caller's pieces, since the vectors have been advanced by now, and touches only the
  // part that was filled.
  if (!write && swapped(handle) && done > 0) {
    std::int64_t left = done;
    for (std::size_t i = 0; i < pieces.size() && left > 0; ++i) {
      const std::int64_t bytes = std::min<std::int64_t>(left, 8 * static_cast<std::int64_t>(pieces[i].size()));
      if (bytes > 0) reverseGroups(reinterpret_cast<unsigned char*>(pieces[i].data()), bytes);
      left -= bytes;
    }
  }
  // A trailing partial word is not counted: 20 bytes read give 2 words.
  result = done / 8;
}

}  // namespace

void CIOOPN(std::int64_t mode, std::int64_t& error, std::int64_t& handle, std::int64_t& length,
            std::string_view name) {
  error = 0;
  handle = 0;
  length = 0;
  const std::string_view n = cioName(name);
  if (n.size() > kMaxFileName) {
    handle = -1;
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode) {
    case kCioNew:
    // O_EXCL makes the open fail when the name exists, so a file already there is never
    // overwritten by these two modes.
    case kCioScratch: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case kCioOld: flags |= O_RDWR; break;
    case kCioUnknown: flags |= O_RDWR | O_CREAT; break;
    // A file opened only to be read is one named by the user; a FIFO
    // would hold the open until a writer came, so the open does not wait
    // and anything but a regular file is refused below.
    case kCioRead: flags |= O_RDONLY | O_NONBLOCK; break;
    default:
      error = EINVAL;
      handle = -1;
      return;
  }
  const std::string path(n);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd == 0) {
    // Handles below 1 mean failure to the callers; keep descriptor 0 free.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    ::close(fd);
    fd = moved;
  }
  if (fd < 1) {
    error = errno;
    handle = fd;
    return;
  }
  if (mode == kCioRead) {
    struct stat st {};
    // The error is taken from the zeroed or filled st and not from errno, so the close before it
    // cannot disturb it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      handle = -1;
      return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (mode == kCioScratch) ::unlink(path.c_str());
  handle = fd;
  // Moving the file offset to the end does no harm, as transfers pass their own offset. The length
  // rounds down to whole words.
  const off_t end = ::lseek(fd, 0, SEEK_END);
  length = end > 0 ? static_cast<std::int64_t>(end) / 8 : 0;
  // The system reuses descriptor numbers, and closing leaves the swap flag standing; without this
  // reset a new file could inherit the flag of an earlier one.
  swapFlag(handle) = 0;
  unlinkedFlag(handle) = mode == kCioScratch ? 1 : 0;
}

void CIOXFR(std::int64_t handle, std::int64_t operation, std::int64_t address, std::int64_t count,
            std::span<std::int64_t> buffer, std::int64_t& error, std::int64_t& result) {
  error = 0;
  result = 0;
  if (address < 0 || address > std::numeric_limits<std::int64_t>::max() / 8 || count < 0 ||
      count > static_cast<std::int64_t>(buffer.size())) {
    error = EINVAL;
    result = -1;
    return;
  }
  // A count of 0 makes an empty piece; the transfer loop then never runs and the result is 0.
  const std::span<std::int64_t> whole[] = {buffer.first(static_cast<std::size_t>(count))};
  movePieces(handle, operation == 1, address, whole, error, result);
}

void cioTransferPieces(std::int64_t handle, std::int64_t operation, std::int64_t address,
                       std::span<const std::span<std::int64_t>> pieces, std::int64_t& error, std::int64_t& result) {
  error = 0;
  result = 0;
  std::int64_t total = 0;
  for (const std::span<std::int64_t> piece : pieces) total += static_cast<std::int64_t>(piece.size());
  // Subtracting the total keeps the byte offset of the last word within 64 bits. The piece count
  // is limited because all pieces go to the system in one vectored call.
  if (address < 0 || address > std::numeric_limits<std::int64_t>::max() / 8 - total || pieces.empty() ||
      pieces.size() > static_cast<std::size_t>(IOV_MAX)) {
    error = EINVAL;
    result = -1;
    return;
  }
  movePieces(handle, operation == 1, address, pieces, error, result);
}

void CIOCMT(std::int64_t handle, std::int64_t& error, std::int64_t& result) {
  error = 0;
  result = ::fsync(static_cast<int>(handle));
  if (result < 0) error = errno;
}

void CIOCLS(std::int64_t handle, std::int64_t& error, std::int64_t& result) {
  error = 0;
  // Cleared before the close, while the number still belongs to this file.
  if (handle >= 0) unlinkedFlag(handle) = 0;
  result = ::close(static_cast<int>(handle));
  if (result < 0) error = errno;
}

bool cioUnlinked(std::int64_t handle) {
  const auto& flags = kaplState().unlinkedHandles;
  return handle >= 0 && handle < static_cast<std::int64_t>(flags.size()) && flags[static_cast<std::size_t>(handle)] != 0;
}

void CIOSWP(std::int64_t handle, std::int64_t flag) {
  if (handle < 0) return;
  // Only the low 32 bits are stored; readers merely test for nonzero.
  swapFlag(handle) = static_cast<std::int32_t>(flag & 0xffffffff);
}

void CIOREN(std::string_view oldName, std::string_view newName, std::int64_t& error, std::int64_t& result) {
  error = 0;
  result = 0;
  const std::string_view o = cioName(oldName);
  const std::string_view n = cioName(newName);
  if (o.size() > kMaxFileName || n.size() > kMaxFileName) {
    result = kRenameNameTooLong;
    return;
  }
  const std::string from(o);
  const std::string to(n);
  if (::access(from.c_str(), F_OK) != 0) {
    result = errno == ENOENT ? kRenameNothing : 0;
    return;
  }
  // Tests the old file itself, although a rename depends on the directory's permissions; a
  // write-protected file is thus left where it is.
  if (::access(from.c_str(), W_OK) != 0) {
    error = errno;
    result = kRenameNotWritable;
    return;
  }
  // An existing target is removed first, so at most one earlier generation is kept under the new
  // name.
  if (::access(to.c_str(), F_OK) == 0 && ::unlink(to.c_str()) != 0) {
    error = errno;
    result = kRenameTargetStays;
    return;
  }
  result = ::rename(from.c_str(), to.c_str());
  if (result < 0) error = errno;
}

std::int64_t ISWP00(std::int64_t value, std::int64_t slot) {
  // Slots outside the table cannot be marked; they read as native.
  if (slot < 1 || slot > kSwapSlots) return value == 0 ? -1 : value;
  // Since 0 is the question, it can never be stored. Entries start at -2, which is what a slot
  // answers until a mode is set.
  auto& mode = kaplState().swapMode[static_cast<std::size_t>(slot)];
  if (value != 0) mode = value;
  return mode;
}

std::int64_t DAOP00(std::string_view name, std::int64_t status) {
  if (status != kCioNew) return 0;
  const std::string_view t = ftTrimmed(name);
  if (t.empty()) return 0;
  std::int64_t error = 0;
  std::int64_t result = 0;
  // For example, "run.dat" goes to "run.dat.bak". The suffix counts towards the 512-character
  // limit, so a name of 509 characters already ends in the failure report below, with error 0.
  CIOREN(t, std::string(t) + ".bak", error, result);
  if (result == 0 || result == kRenameNothing) return 0;
  const std::string banner = " *** ERROR ***, DAOP00 has detected CIO Rename  error:";
  CMSG00(banner);
  kaplWrline(banner);
  const std::string text = "     " + systemErrorText(static_cast<int>(error));
  CMSG00(text);
  kaplWrline(text);
  return kMoveAsideFailed;
}

}  // namespace liskavor
