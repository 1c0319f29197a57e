// A file's identity: what tells the file at a name from every other, so
// that the program changes or removes only files it made. The rollback
// file (platform/rollback.h) and the note of plot files held open
// (platform/plotnote.h) record files by it, and find them again by it
// after a kill.
//
// A file is known by its device and inode, and by its birth time where
// the file system keeps one. The inode number alone is not enough: a file
// system may give it to the next file made once the file is removed (ext4
// does at once), while the birth time, to the nanosecond, is that of the
// file made then. A copy of the file is another file.
//
// Here too: the small reads, writes and checksums of a file's bytes that
// the rollback file and the note share, the names of a folder, and the
// paths by which a file is recorded.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace liskavor {

// A file by what no other file has: its device and inode, and its birth
// time where the file system keeps one. None: all zero. A birth time of
// zero is none (no file is born at the epoch's first nanosecond); the
// record of a file without one holds zero there.
struct FileId {
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  std::int64_t bornSec = 0;
  std::uint32_t bornNsec = 0;
  bool known() const { return dev != 0 || ino != 0; }
  // Whether it tells the file from every other, even from one made once
  // the file is removed: not without the birth time.
  bool whole() const { return known() && (bornSec != 0 || bornNsec != 0); }
  bool sameNumber(const FileId& other) const { return known() && dev == other.dev && ino == other.ino; }
  bool operator==(const FileId&) const = default;
};

// How a file found at a name stands to a recorded one. Same only where
// that can be shown: by the whole identity, or, in the session, by a
// descriptor held on the recorded file, which keeps its number from every
// other file. Unshown: device and inode agree and nothing else tells the
// two apart; the file is then taken as not the recorded one.
enum class FileMatch { Same, Other, Unshown };

// NOW against RECORDED; PINNED: the session holds the recorded file open.
FileMatch matchOf(const FileId& now, const FileId& recorded, bool pinned = false);

// What the file system says of the file at DIR/PATH (FLAGS as statx's:
// type, inode, size and birth time); false when it says nothing.
bool statxOf(int dir, const char* path, int flags, struct statx& info);
FileId fileIdOf(const struct statx& info);
// The file open on FD; none when the system says nothing of it.
FileId fileIdOfDescriptor(int fd);
// The file at the name PATH itself, or with FOLLOW the file a symbolic
// link there names; none when there is none (errno then says why).
FileId fileIdAt(const std::string& path, bool follow = false);
// A file of FOLDER (a prefix, as rbkNamesEndingWith takes it) that the
// recorded file ID may be, by the first of its names in order: shown to
// be it, or (UNSHOWN) with its device and inode where nothing else tells.
// Empty NAME: none. A symbolic link is not the file it names.
struct FileFound {
  std::string name;
  bool unshown = false;
};
FileFound fileInFolder(const std::string& folder, const FileId& id);
// Whether A and B name the same file (device and inode).
bool namesSameFile(const std::string& a, const std::string& b);
// Whether no file at all is at the name PATH.
bool noFileAt(const std::string& path);

// The link of /proc that reaches the file open on FD, and through which
// it is opened again or given a name (empty where /proc is taken to be
// missing: the open or link then fails as without /proc).
std::string procLinkOf(int fd);
// Whether the link of /proc reaches the file ID made without a name and
// open on FD: the road to give it its name then.
bool procReaches(int fd, const FileId& id);
// The file open on FD opened again with FLAGS (another access mode):
// through /proc, else through PATH, its name, when that still reaches the
// very file (FD keeps its number from every other). -1 with errno.
int reopenFile(int fd, const std::string& path, int flags);

// Tests: what the system is taken to lack, as some file systems and
// containers do: a birth time in what statx says of a file, files made
// without a name (O_TMPFILE), the descriptor links of /proc, and naming a
// descriptor's file with linkat(AT_EMPTY_PATH), which needs a capability.
// Kept until set again (rbkReset, which stands for a process's end, keeps
// it).
struct RbkLacking {
  bool birthTime = false;
  bool unnamedFiles = false;
  bool procLinks = false;
  bool emptyPathLink = false;
};
void rbkPretendLacking(const RbkLacking& lacking);
const RbkLacking& fileIdLacking();

// ---- Names -------------------------------------------------------------------

// The folder of PATH as a prefix ("dir/", or empty for the current one).
std::string folderPrefixOf(const std::string& path);
// PATH from the root: recovery may run from another folder.
std::string pathFromRoot(const std::string& path);
// PATH from the root through no symbolic link of its folders, so that two
// names of one file in one folder compare equal and a folder's files
// begin with the folder's own path. The file itself need not exist.
std::string canonicalFilePath(const std::string& path);
// NAME (canonical) relative to FOLDER (a canonical prefix) where it lies
// in it (or below it), so that the folder may be moved, or copied, with
// its files; as it is elsewhere.
std::string nameWithin(const std::string& folder, const std::string& name);

// Forces the directory entry of PATH to disk (a created, renamed or
// removed name is durable only then): 0, or the errno of the failure.
int rbkSyncDirectoryOf(const std::string& path);

// The names in FOLDER (a prefix: empty for the current folder, else ending
// in '/') that end with SUFFIX and are longer than it, each with the
// prefix, in order; none when the folder cannot be read.
std::vector<std::string> rbkNamesEndingWith(const std::string& folder, std::string_view suffix);

// ---- Bytes -------------------------------------------------------------------

// The CRC-32 of N bytes at DATA, going on from CRC.
std::uint32_t crc32Of(const void* data, std::size_t n, std::uint32_t crc = 0);
std::uint32_t crc32Of(const std::string& text);
// V as BYTES bytes, little-endian, appended to OUT; and read back from IN
// at AT.
void putLittleEndian(std::string& out, std::uint64_t v, int bytes);
std::uint64_t getLittleEndian(const std::string& in, std::size_t at, int bytes);
// N bytes at P written whole to FD at OFFSET (-1: at its position). 0 or
// an errno.
int writeFileBytes(int fd, const char* p, std::size_t n, std::int64_t offset);
// The data of the file on FD forced to disk (a descriptor that cannot be,
// a FIFO say, is no failure). 0 or an errno.
int syncFileData(int fd);
// The length of the file on FD; -1 when the system says nothing.
std::int64_t fileLengthOf(int fd);
// The bytes of the file on FD from OFFSET, up to LENGTH of them and not
// past END (the file's length). false on a failed read.
bool readFileBytes(int fd, std::int64_t offset, std::size_t length, std::int64_t end, std::string& bytes);

}  // namespace liskavor
