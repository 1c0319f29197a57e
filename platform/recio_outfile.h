// Output files that a refused command takes back: the error of a unit's
// failed write, a unit's position and a cut back to it. Part of the record
// facility (recio.cpp), for the owners of output files.
#pragma once

#include <cstdint>
#include <string>

namespace liskavor {

// The errno of the first write of UNIT that failed since the unit was
// opened, cut back or cleared (0: none failed, or the unit is not open),
// so that its owner can name the system's error. Writes go on being tried
// after a failure: an owner that must not write past one stops itself.
int rioWriteError(int unit);
void rioClearWriteError(int unit);
// The byte offset of a seekable sequential unit's position (for a unit
// being written, its length so far); kIoMixedAccess on a pipe or terminal.
void rioTell(int unit, std::int64_t& offset, int& status);
// Cuts the file of a sequential unit open for writing back to LENGTH bytes
// and goes on writing there, its write error cleared: what was written
// after rioTell gave LENGTH is taken back. A failed cut keeps the file as
// it was (status from the system's error).
void rioCutBack(int unit, std::int64_t length, int& status);
// The descriptor UNIT holds its file on (-1: not open).
int rioDescriptor(int unit);

// Whether a name still reaches the file that a descriptor (or a unit)
// holds open: a file removed, or renamed away, while it is held goes on
// taking writes that no name will ever show. Same: PATH names the held
// file (a change of its permissions leaves it the same file); Gone: PATH
// names nothing; Folder: a folder; Other: another file. A descriptor that
// cannot be asked, or a unit not open, counts as Same.
enum class RioNameReach { Same, Gone, Folder, Other };
RioNameReach rioNameReaches(int fd, const std::string& path);
RioNameReach rioUnitNameReaches(int unit, const std::string& path);

// A file of the session's own, known by a descriptor held on it. A device
// and inode number alone do not tell a file: once the file is removed and
// closed, ext4 gives its number to the next file made, which may be the
// user's. While a descriptor is held the number stays with this file, so a
// name that reaches the number reaches this file. The descriptor is a
// close-on-exec duplicate (or a path-only open) that nothing writes
// through; it is closed with the object.
class RioHeldFile {
 public:
  RioHeldFile() = default;
  // The file open on FD; the file PATH names now. None held when FD is not
  // open, PATH names nothing or no descriptor is left.
  static RioHeldFile ofDescriptor(int fd);
  static RioHeldFile atPath(const std::string& path);
  // The file at the name PATH itself: a symbolic link there is held, not
  // followed.
  static RioHeldFile atName(const std::string& path);
  RioHeldFile(RioHeldFile&& other) noexcept;
  RioHeldFile& operator=(RioHeldFile&& other) noexcept;
  RioHeldFile(const RioHeldFile&) = delete;
  RioHeldFile& operator=(const RioHeldFile&) = delete;
  ~RioHeldFile();

  bool held() const { return fd_ >= 0; }
  // The descriptor held (-1: none), for asking the system about the file
  // (statx with AT_EMPTY_PATH); it stays the object's.
  int descriptor() const { return fd_; }
  // Whether PATH names this file now (never when none is held).
  bool reachedBy(const std::string& path) const;
  // Whether some name still reaches the file: one removed from every
  // folder can never be reached again, and holding it only keeps its
  // space from being freed.
  bool linked() const;

 private:
  explicit RioHeldFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace liskavor
