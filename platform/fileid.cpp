// A file's identity, the names of a folder and the small byte work that
// the rollback file and the note of plot files share (see fileid.h).
#include "platform/fileid.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace liskavor {

namespace {

// What the system is taken to lack (tests, rbkPretendLacking).
RbkLacking gLacking;

}  // namespace

// The order of the tests matters. Differing numbers settle it at once, and an unknown NOW, as for
// a missing file, counts as Other. A pinned file needs no birth time, since its number cannot be
// given away while it is open. Otherwise both birth times are needed: same number but born at 100
// and at 200 is Other, a reused inode, while a record without a birth time gives Unshown.
FileMatch matchOf(const FileId& now, const FileId& recorded, bool pinned) {
  if (!now.sameNumber(recorded)) return FileMatch::Other;
  if (pinned) return FileMatch::Same;
  if (!now.whole() || !recorded.whole()) return FileMatch::Unshown;
  return now == recorded ? FileMatch::Same : FileMatch::Other;
}

bool statxOf(int dir, const char* path, int flags, struct statx& info) {
  if (::statx(dir, path, flags, STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BTIME, &info) != 0) return false;
  // Clearing the bit is enough to hide the birth time, because fileIdOf reads it only when the
  // mask has it. The call still succeeds.
  if (gLacking.birthTime) info.stx_mask &= ~static_cast<unsigned>(STATX_BTIME);
  return true;
}

FileId fileIdOf(const struct statx& info) {
  FileId id{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
  if ((info.stx_mask & STATX_BTIME) != 0) {
    id.bornSec = info.stx_btime.tv_sec;
    id.bornNsec = info.stx_btime.tv_nsec;
  }
  return id;
}

FileId fileIdOfDescriptor(int fd) {
  struct statx info {};
  // With AT_EMPTY_PATH the empty name stands for the descriptor itself. The test for a negative FD
  // matters because AT_FDCWD is negative too and would identify the current folder.
  return fd >= 0 && statxOf(fd, "", AT_EMPTY_PATH, info) ? fileIdOf(info) : FileId{};
}

FileId fileIdAt(const std::string& path, bool follow) {
  struct statx info {};
  return statxOf(AT_FDCWD, path.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, info) ? fileIdOf(info) : FileId{};
}

FileFound fileInFolder(const std::string& folder, const FileId& id) {
  if (!id.known()) return {};
  // The empty suffix lets every name through, in sorted order, so among several hard links the
  // first by name is returned.
  for (const std::string& name : rbkNamesEndingWith(folder, "")) {
    const FileMatch match = matchOf(fileIdAt(name), id);
    if (match != FileMatch::Other) return {name, match == FileMatch::Unshown};
  }
  return {};
}

// stat follows symbolic links, so a link and its target count as the same file. If either name
// cannot be read the answer is false.
bool namesSameFile(const std::string& a, const std::string& b) {
  struct stat one {};
  struct stat two {};
  return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

bool noFileAt(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling link counts as something at the name. Other
  // failures, such as a folder that may not be searched, give false: absence is then not
  // established.
  return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

std::string procLinkOf(int fd) { return gLacking.procLinks ? std::string() : "/proc/self/fd/" + std::to_string(fd); }

bool procReaches(int fd, const FileId& id) {
  const std::string link = procLinkOf(fd);
  struct statx info {};
  // Flags of 0 follow the link; otherwise the identity would be that of the link in /proc and not
  // of the open file.
  return !link.empty() && statxOf(AT_FDCWD, link.c_str(), 0, info) && fileIdOf(info).sameNumber(id);
}

int reopenFile(int fd, const std::string& path, int flags) {
  const std::string link = procLinkOf(fd);
  // Opening through /proc does not depend on the name, so it can still work after the file was
  // renamed or removed.
  int again = link.empty() ? -1 : ::open(link.c_str(), flags | O_CLOEXEC);
  if (again >= 0 || path.empty()) return again;
  // (Not waiting for the other end of a FIFO put at the name.)
  again = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (again < 0) return -1;
  struct stat held {};
  struct stat opened {};
  // The name may by now lead to another file, so device and inode are compared with those of FD.
  // F_SETFL then takes off the O_NONBLOCK added for the open, leaving the flags the caller asked
  // for.
  if (::fstat(fd, &held) == 0 && ::fstat(again, &opened) == 0 && held.st_dev == opened.st_dev &&
      held.st_ino == opened.st_ino && ::fcntl(again, F_SETFL, flags & ~O_ACCMODE) == 0)
    return again;
  ::close(again);
  // Set after the close, which may change errno itself.
  errno = ENOENT;
  return -1;
}

void rbkPretendLacking(const RbkLacking& lacking) { gLacking = lacking; }

const RbkLacking& fileIdLacking() { return gLacking; }

std::string folderPrefixOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The slash is kept: "a/b" gives "a/", "/b" gives "/" and "b" gives an empty prefix.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string pathFromRoot(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  // Given no buffer, getcwd allocates one of the needed size, which must be freed here. If it
  // fails, the path goes back still relative.
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return path;
  std::string whole = std::string(cwd) + "/" + path;
  std::free(cwd);
  return whole;
}

std::string canonicalFilePath(const std::string& path) {
  // Only the folder is resolved; the last part is appended as it stands, so it may be missing or
  // be a symbolic link itself. With d a link to /e, "d/x" becomes "/e/x".
  const std::string folder = folderPrefixOf(path);
  char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (real == nullptr) return pathFromRoot(path);
  std::string whole = real;
  std::free(real);
  // realpath gives no final slash except for the root, where adding one would make "//".
  if (whole.back() != '/') whole += '/';
  return whole + path.substr(folder.size());
}

std::string nameWithin(const std::string& folder, const std::string& name) {
  // FOLDER must end in '/', or "/a/b" would also match "/a/bc". "/a/b/c" within "/a/b/" gives "c",
  // while the folder's own path is returned whole.
  if (name.empty() || folder.empty() || name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0)
    return name;
  return name.substr(folder.size());
}

int rbkSyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "x" syncs ".", "/x" syncs "/" and "a/x" syncs "a". Without the middle case a file in the root
  // would give an empty folder name.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // errno is taken before the close can change it.
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

std::vector<std::string> rbkNamesEndingWith(const std::string& folder, std::string_view suffix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
      names.push_back(folder + std::string(name));
  }
  ::closedir(dir);
  // readdir promises no order; sorting makes the result repeatable, and fileInFolder relies on it
  // for its first name.
  std::sort(names.begin(), names.end());
  return names;
}

std::uint32_t crc32Of(const void* data, std::size_t n, std::uint32_t crc) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // The bits run lowest first, so each step shifts right and applies the polynomial when a 1
      // falls out.
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  const auto* p = static_cast<const unsigned char*>(data);
  // Inverting on entry undoes the inversion at the end of an earlier call, so the CRC of one block
  // passed in with the next gives the CRC of both joined. With no bytes, crc comes back unchanged.
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t crc32Of(const std::string& text) { return crc32Of(text.data(), text.size()); }

// 0x0102 in 2 bytes is appended as 02 01. BYTES may be at most 8, since a shift by 64 is
// undefined.
void putLittleEndian(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t getLittleEndian(const std::string& in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  // Starts from the highest byte, which is stored last. The cast keeps bytes of 0x80 and above
  // from being sign-extended over the others. The index is not checked: AT + BYTES must lie within
  // IN.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

int writeFileBytes(int fd, const char* p, std::size_t n, std::int64_t offset) {
  while (n > 0) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped. After a
    // failure, a first part may already be in the file.
    const ssize_t w = offset >= 0 ? ::pwrite(fd, p, n, offset) : ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    // A negative offset must stay negative, or the next round would switch from write to pwrite.
    if (offset >= 0) offset += w;
  }
  return 0;
}

int syncFileData(int fd) {
  // EINVAL is the answer for a descriptor that does not support syncing, such as a pipe.
  if (::fdatasync(fd) == 0 || errno == EINVAL) return 0;
  return errno;
}

std::int64_t fileLengthOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool readFileBytes(int fd, std::int64_t offset, std::size_t length, std::int64_t end, std::string& bytes) {
  // With END 100 and OFFSET 90, a LENGTH of 20 is cut to 10. An OFFSET of 120 gives -20, raised to
  // 0, so the result is empty and still a success.
  const std::int64_t want =
      std::max<std::int64_t>(0, std::min<std::int64_t>(static_cast<std::int64_t>(length), end - offset));
  bytes.assign(static_cast<std::size_t>(want), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<std::int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // shorter than its length only if cut by someone else
    got += static_cast<std::size_t>(n);
  }
  // Drops the zero bytes that were not filled. The result is true even when fewer bytes came than
  // asked for, so the caller must look at the size of BYTES.
  bytes.resize(got);
  return true;
}

}  // namespace liskavor
