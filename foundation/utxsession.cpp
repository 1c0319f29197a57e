// UTXLIB: the process's own safety at start, one writer per named file, and
// writes that reach the disk.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <algorithm>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"
#include "foundation/utxlock.h"
#include "platform/fileid.h"

namespace liskavor {

namespace {

struct HeldLock {
  std::string name;
  std::string path;
  int fd = -1;
  // A child made by fork() inherits the list but holds none of these.
  pid_t owner = 0;
  // A lock on a file's own inode (uxLockFile): its file is never removed.
  bool onInode = false;
  // The lock file of a name lock is the program's (see ownLockFile): only
  // then is it written and removed.
  bool ours = false;
  // The lock file was at the name before the lock was taken: one that a
  // session which ended without removing it left there.
  bool found = false;
  dev_t device = 0;
  ino_t inode = 0;
};

std::vector<HeldLock>& heldLocks() {
  static std::vector<HeldLock> locks;
  return locks;
}

// Notes are small: more than this is no note of ours.
constexpr std::size_t kMaxNote = 65536;

// The content of the file open on FD, when it is a regular file of no more
// than kMaxNote bytes.
std::string noteOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kMaxNote)) return {};
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return text;
}

// Whether PATH still names the file open on FD itself, not through a
// symbolic link.
bool namesHeldFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat held {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(named.st_mode) &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Whether the lock file open on FD at PATH is one this program made (or
// left when killed): reached without a symbolic link, of no other name,
// and empty or holding a note. A file of the user's found at the name
// serves as the lock all the same, but is neither written nor removed.
bool ownLockFile(const std::string& path, int fd) {
  struct stat held {};
  if (!namesHeldFile(path, fd) || ::fstat(fd, &held) != 0 || held.st_nlink != 1) return false;
  return held.st_size == 0 || noteOf(fd).starts_with(kUxLockNoteHead);
}

void release(HeldLock& lock) {
  // Removed while still held: whoever opens the name afterwards finds a
  // new file, and whoever had the old one open sees that it is gone (see
  // uxLockName) and opens again.
  if (!lock.onInode && lock.ours && namesHeldFile(lock.path, lock.fd)) ::unlink(lock.path.c_str());
  ::close(lock.fd);
  lock.fd = -1;
}

extern "C" void releaseAllAtExit() {
  for (HeldLock& lock : heldLocks())
    if (lock.fd >= 0 && lock.owner == ::getpid()) release(lock);
}

}  // namespace

void uxSecureProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open() returns the lowest free descriptor, which is this one.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

std::string uxLockPath(const std::string& name) { return name + ".lock"; }

UxLockResult uxLockName(const std::string& name) {
  for (const HeldLock& lock : heldLocks())
    if (!lock.onInode && lock.name == name && lock.fd >= 0 && lock.owner == ::getpid()) return UxLockResult::Taken;
  const std::string path = uxLockPath(name);
  // A few tries: the file may be removed by its holder between our open
  // and our lock.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Made here, or found there: one removed by its holder before it is
    // opened leaves the name free to be tried anew (a symbolic link to no
    // file is opened as ever, which makes its target).
    bool found = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
      found = true;
      fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0) continue;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      }
    }
    if (fd < 0) return UxLockResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error == EWOULDBLOCK ? UxLockResult::Busy : UxLockResult::Failed;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      // An open-file-description lock as well, which another process can
      // test without taking it (uxLockNotesLeft): a test by flock would
      // take the lock for a moment, and a session starting then would be
      // turned away.
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      ::fcntl(fd, F_OFD_SETLK, &whole);
      static const bool registered = std::atexit(releaseAllAtExit) == 0;
      (void)registered;
      HeldLock lock{name, path, fd, ::getpid()};
      lock.ours = ownLockFile(path, fd);
      lock.found = found;
      heldLocks().push_back(lock);
      return UxLockResult::Taken;
    }
    ::close(fd);  // the holder removed it as we locked: the name is free now
  }
  return UxLockResult::Failed;
}

UxLockResult uxLockFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return UxLockResult::Failed;
  struct stat held {};
  if (::fstat(fd, &held) != 0) {
    ::close(fd);
    return UxLockResult::Failed;
  }
  for (const HeldLock& lock : heldLocks()) {
    if (lock.onInode && lock.fd >= 0 && lock.owner == ::getpid() && lock.device == held.st_dev &&
        lock.inode == held.st_ino) {
      ::close(fd);
      return UxLockResult::Taken;
    }
  }
  // An open-file-description lock belongs to this open of the file, not to
  // the process: it goes with the last descriptor of this open, conflicts
  // with every other open of the same inode (in this process too), and no
  // close of another descriptor of the file lets it go, as a POSIX record
  // lock would.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    const int error = errno;
    ::close(fd);
    return error == EAGAIN || error == EACCES ? UxLockResult::Busy : UxLockResult::Failed;
  }
  static const bool registered = std::atexit(releaseAllAtExit) == 0;
  (void)registered;
  HeldLock lock{path, path, fd, ::getpid()};
  lock.onInode = true;
  lock.device = held.st_dev;
  lock.inode = held.st_ino;
  heldLocks().push_back(lock);
  return UxLockResult::Taken;
}

void uxUnlockFile(const std::string& path) {
  auto& locks = heldLocks();
  for (HeldLock& lock : locks)
    if (lock.onInode && lock.path == path && lock.fd >= 0 && lock.owner == ::getpid()) release(lock);
  std::erase_if(locks, [](const HeldLock& lock) { return lock.fd < 0; });
}

void uxUnlockName(const std::string& name) {
  auto& locks = heldLocks();
  for (HeldLock& lock : locks)
    if (!lock.onInode && lock.name == name && lock.fd >= 0 && lock.owner == ::getpid()) release(lock);
  std::erase_if(locks, [](const HeldLock& lock) { return lock.fd < 0; });
}

namespace {

// The lock of NAME held by this process (nullptr: none).
HeldLock* heldName(const std::string& name) {
  for (HeldLock& lock : heldLocks())
    if (!lock.onInode && lock.name == name && lock.fd >= 0 && lock.owner == ::getpid()) return &lock;
  return nullptr;
}

}  // namespace

bool uxLockFound(const std::string& name) {
  const HeldLock* lock = heldName(name);
  return lock != nullptr && lock->found;
}

bool uxLockLeave(const std::string& name) {
  HeldLock* lock = heldName(name);
  if (lock == nullptr) return false;
  return std::exchange(lock->ours, false);
}

int uxLockNote(const std::string& name, const std::string& text) {
  const HeldLock* lock = heldName(name);
  if (lock == nullptr || !lock->ours) return EPERM;
  // Written over the old note before it is cut to length: a kill between
  // the two leaves the whole new note (and a tail of the old one).
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(lock->fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(lock->fd, static_cast<off_t>(text.size())) != 0) return errno;
  return uxSyncDescriptor(lock->fd);
}

std::string uxLockNoteHeld(const std::string& name) {
  const HeldLock* lock = heldName(name);
  return lock == nullptr || !lock->ours ? std::string() : noteOf(lock->fd);
}

namespace {

// Whether a session holds the lock on the file open on FD (its
// open-file-description lock, which a test does not take): this process
// too, or one whose lock cannot be asked about.
bool lockHeld(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &whole) != 0 || whole.l_type != F_UNLCK;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> uxLockNotesLeft(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> notes;
  const std::string suffix = uxLockPath("");
  for (const std::string& path : rbkNamesEndingWith(folder, suffix)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Held: its holder is alive and its note its own.
    const std::string note = lockHeld(fd) ? std::string() : noteOf(fd);
    ::close(fd);
    if (!note.empty()) notes.emplace_back(path.substr(0, path.size() - suffix.size()), std::move(note));
  }
  return notes;
}

bool uxNameInUse(const std::string& name) {
  const int fd = ::open(uxLockPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = lockHeld(fd);
  ::close(fd);
  return held;
}

bool uxLockLeftAt(const std::string& name) {
  const std::string path = uxLockPath(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool left = ownLockFile(path, fd) && !lockHeld(fd);
  ::close(fd);
  return left;
}

std::vector<std::string> uxLocksLeft(const std::string& name) {
  std::vector<std::string> left;
  const std::size_t slash = name.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const std::string suffix = uxLockPath("");
  for (const std::string& path : rbkNamesEndingWith(folder, suffix)) {
    const std::string locked = path.substr(0, path.size() - suffix.size());
    struct stat info {};
    if (locked == name || ::lstat(locked.c_str(), &info) == 0 || errno != ENOENT) continue;
    if (uxLockLeftAt(locked)) left.push_back(path);
  }
  return left;
}

int uxSyncDescriptor(int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; }

int uxSyncDirectoryOf(const std::string& path) { return rbkSyncDirectoryOf(path); }

std::int64_t uxFileLength(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

int uxCutFile(const std::string& path, std::int64_t length) {
  return ::truncate(path.c_str(), length) == 0 ? 0 : errno;
}

int uxRemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int uxCutDescriptor(int fd, std::int64_t length) {
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0) return errno;
  return ::lseek(fd, static_cast<off_t>(length), SEEK_SET) < 0 ? errno : 0;
}

}  // namespace liskavor
