// The note of the plot files a session holds open (see plotnote.h for its
// layout).
#include "platform/plotnote.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rollback.h"

namespace liskavor {

namespace {

constexpr char kPlotNoteMagic[8] = {'L', 'S', 'K', 'P', 'L', 'T', '0', '2'};
// The layout before, which does not name the model it was written for.
constexpr char kPlotNoteMagicBefore[8] = {'L', 'S', 'K', 'P', 'L', 'T', '0', '1'};
// The noted file is known by the checksum of its last bytes up to its
// noted length too: a copy has them, a file of the user's does not.
constexpr std::size_t kPlotTail = 4096;
// More than this is no note of ours.
constexpr std::size_t kMaxPlotNote = 65536;
constexpr std::uint32_t kMaxPlotsNoted = 64;
// A note's name is its model's with this after it; a note made under a
// name of its own before it takes the note's has the note's name, this,
// the process and a number.
constexpr std::string_view kPlotNoteSuffix = "-plot";
constexpr std::string_view kUnplacedStem = ".new-";
// How many names of its own a note may try before it takes the note's.
constexpr int kOwnNoteNames = 100;

// A plot file as the note holds it.
struct NotedPlot {
  FileId id;
  std::int64_t length = 0;
  std::uint32_t tailSum = 0;
  std::string end;
  std::string path;
};

// A note as it was read: the model it was written for (none in the layout
// before) and its plot files.
struct PlotNote {
  FileId model;
  std::vector<NotedPlot> plots;
};

// The note this session keeps: the name it placed it at and a descriptor
// of the note placed there (-1: none placed), and what it holds.
struct PlotNoteCom {
  std::string path;
  int fd = -1;
  std::vector<RbkOpenPlot> noted;
};
PlotNoteCom gPlotNote;

// The checksum of the bytes of the file on FD before LENGTH (at most
// kPlotTail of them); false when they cannot be read.
bool tailSumOf(int fd, std::int64_t length, std::uint32_t& sum) {
  const std::int64_t from = std::max<std::int64_t>(0, length - static_cast<std::int64_t>(kPlotTail));
  std::string bytes;
  if (!readFileBytes(fd, from, static_cast<std::size_t>(length - from), length, bytes) ||
      static_cast<std::int64_t>(bytes.size()) != length - from)
    return false;
  sum = crc32Of(bytes);
  return true;
}

void putId(std::string& text, const FileId& id) {
  putLittleEndian(text, id.dev, 8);
  putLittleEndian(text, id.ino, 8);
  putLittleEndian(text, static_cast<std::uint64_t>(id.bornSec), 8);
  putLittleEndian(text, id.bornNsec, 4);
}

FileId getId(const std::string& in, std::size_t at) {
  FileId id;
  id.dev = getLittleEndian(in, at, 8);
  id.ino = getLittleEndian(in, at + 8, 8);
  id.bornSec = static_cast<std::int64_t>(getLittleEndian(in, at + 16, 8));
  id.bornNsec = static_cast<std::uint32_t>(getLittleEndian(in, at + 24, 4));
  return id;
}

std::string plotNoteText(const PlotNote& note) {
  std::string text(kPlotNoteMagic, sizeof kPlotNoteMagic);
  putId(text, note.model);
  putLittleEndian(text, note.plots.size(), 4);
  for (const NotedPlot& n : note.plots) {
    putId(text, n.id);
    putLittleEndian(text, static_cast<std::uint64_t>(n.length), 8);
    putLittleEndian(text, n.tailSum, 4);
    putLittleEndian(text, n.end.size(), 4);
    putLittleEndian(text, n.path.size(), 4);
    text += n.end;
    text += n.path;
  }
  putLittleEndian(text, crc32Of(text), 4);
  return text;
}

// The note IN; false when IN is no whole note of ours. What follows its
// checksum is left over from a longer note before it (the layout before
// rewrote its note in place).
bool readPlotNote(const std::string& in, PlotNote& note) {
  std::size_t at = sizeof kPlotNoteMagic;
  auto has = [&](std::size_t n) { return n <= in.size() && at <= in.size() - n; };
  if (in.size() < at) return false;
  const bool current = in.compare(0, at, kPlotNoteMagic, sizeof kPlotNoteMagic) == 0;
  if (!current && in.compare(0, at, kPlotNoteMagicBefore, sizeof kPlotNoteMagicBefore) != 0) return false;
  if (current) {
    if (!has(28)) return false;
    note.model = getId(in, at);
    at += 28;
  }
  if (!has(4)) return false;
  const std::uint64_t count = getLittleEndian(in, at, 4);
  at += 4;
  if (count > kMaxPlotsNoted) return false;
  for (std::uint64_t k = 0; k < count; ++k) {
    if (!has(56)) return false;
    NotedPlot n;
    n.id = getId(in, at);
    n.length = static_cast<std::int64_t>(getLittleEndian(in, at + 28, 8));
    n.tailSum = static_cast<std::uint32_t>(getLittleEndian(in, at + 36, 4));
    const std::size_t endBytes = getLittleEndian(in, at + 40, 4);
    const std::size_t nameBytes = getLittleEndian(in, at + 44, 4);
    at += 48;
    if (!has(endBytes) || !has(endBytes + nameBytes) || n.length < 0) return false;
    n.end = in.substr(at, endBytes);
    n.path = in.substr(at + endBytes, nameBytes);
    at += endBytes + nameBytes;
    note.plots.push_back(std::move(n));
  }
  return has(4) && getLittleEndian(in, at, 4) == crc32Of(in.data(), at);
}

// The note at PATH, when it is a whole note of ours (a regular file of one
// name, no symbolic link, small enough).
bool loadPlotNote(const std::string& path, PlotNote& note) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {};
  std::string content;
  const bool regular = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink == 1 &&
                       held.st_size <= static_cast<off_t>(kMaxPlotNote);
  if (regular) readFileBytes(fd, 0, static_cast<std::size_t>(held.st_size), held.st_size, content);
  ::close(fd);
  return regular && readPlotNote(content, note);
}

// The note's name beside the guarded file.
std::string sessionPlotNote() { return rbkModelOf(rbkRollbackFile()) + std::string(kPlotNoteSuffix); }

// Whether the name PATH holds the file open on FD itself.
bool namesDescriptor(const std::string& path, int fd) {
  struct stat named {};
  struct stat held {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// The note goes: its name removed while it is still the note placed here.
int removePlotNote() {
  PlotNoteCom& n = gPlotNote;
  int error = 0;
  if (n.fd >= 0) {
    if (namesDescriptor(n.path, n.fd) && ::unlink(n.path.c_str()) != 0) error = errno;
    if (error == 0) error = rbkSyncDirectoryOf(n.path);
    ::close(n.fd);
  }
  n.fd = -1;
  n.path.clear();
  n.noted.clear();
  return error;
}

// SOURCE takes the name TARGET: over the file there (REPLACE), else never
// over one (EEXIST). 0 or an errno.
int renameNote(const std::string& source, const std::string& target, bool replace) {
  if (replace) return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename so: the name is linked, never over a
  // file, and the first name then goes.
  if (::link(source.c_str(), target.c_str()) != 0) return errno;
  ::unlink(source.c_str());
  return 0;
}

// A name of its own beside NOTE for a note about to take NOTE's name; it
// is free now. Empty when every one is taken.
std::string unplacedName(const std::string& note, int k) {
  return note + std::string(kUnplacedStem) + std::to_string(::getpid()) + "-" + std::to_string(k);
}

// TEXT written whole as the note NOTE and forced to disk before it has
// that name: made without a name in its folder and named through /proc
// (over the note placed before, when REPLACE, through a name of its own),
// else made under a name of its own beside it; then the folder is forced
// to disk. Returns the descriptor of the note placed, or -1 with ERROR
// (EEXIST: not REPLACE, and a file is at the name; the note's name is
// then as it was).
int placePlotNote(const std::string& note, const std::string& text, bool replace, int& error) {
  const std::string folder = folderPrefixOf(note);
  errno = EOPNOTSUPP;
  int fd = fileIdLacking().unnamedFiles
               ? -1
               : ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = errno;
    return -1;
  }
  if (fd >= 0 && !procReaches(fd, fileIdOfDescriptor(fd))) {
    ::close(fd);
    fd = -1;
  }
  std::string unplaced;
  if (fd < 0) {
    for (int k = 0; fd < 0 && k < kOwnNoteNames; ++k) {
      unplaced = unplacedName(note, k);
      fd = ::open(unplaced.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 && errno != EEXIST) {
        error = errno;
        return -1;
      }
    }
    if (fd < 0) {
      error = EEXIST;
      return -1;
    }
  }
  auto failed = [&](int why) {
    if (!unplaced.empty()) ::unlink(unplaced.c_str());
    ::close(fd);
    error = why;
    return -1;
  };
  error = writeFileBytes(fd, text.data(), text.size(), 0);
  if (error == 0) error = syncFileData(fd);
  if (error != 0) return failed(error);
  if (unplaced.empty()) {
    const std::string link = procLinkOf(fd);
    if (!replace) {
      if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, note.c_str(), AT_SYMLINK_FOLLOW) != 0) return failed(errno);
    } else {
      // A name can be taken over a file there only by a rename.
      for (int k = 0; unplaced.empty() && k < kOwnNoteNames; ++k) {
        const std::string name = unplacedName(note, k);
        if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
          unplaced = name;
        else if (errno != EEXIST)
          return failed(errno);
      }
      if (unplaced.empty()) return failed(EEXIST);
    }
  }
  if (!unplaced.empty()) {
    if (const int why = renameNote(unplaced, note, replace); why != 0) return failed(why);
  }
  // Placed: a failed sync of the folder is told, the note stays placed.
  error = rbkSyncDirectoryOf(note);
  return fd;
}

// How the file at a noted name stands to a noted state of it: the file's
// LENGTH and the bytes it has past the noted length (at most its end's).
struct PlotAt {
  std::int64_t length = -1;
  std::string past;
  std::uint32_t tailSum = 0;
  bool tailRead = false;
};

// Whether the file found (AT) holds the noted file's bytes N, or those and
// a part of its end, or its whole end.
bool holdsNoted(const PlotAt& at, const NotedPlot& n) {
  return at.tailRead && at.tailSum == n.tailSum && at.length >= n.length &&
         at.length - n.length <= static_cast<std::int64_t>(n.end.size()) &&
         n.end.compare(0, at.past.size(), at.past) == 0;
}

// What the file open on FD holds past the noted length of N.
PlotAt plotAt(int fd, const NotedPlot& n) {
  PlotAt at;
  at.length = fileLengthOf(fd);
  if (at.length < n.length) return at;
  at.tailRead = tailSumOf(fd, n.length, at.tailSum);
  const std::int64_t past = std::min<std::int64_t>(at.length - n.length, static_cast<std::int64_t>(n.end.size()));
  if (!readFileBytes(fd, n.length, static_cast<std::size_t>(past), at.length, at.past)) at.tailRead = false;
  return at;
}

// The noted states of one file (the note holds a file as a command began
// and as it drew into it): the one it is in ended, or the file left and
// told of.
RbkPlotLeft endPlot(const std::string& path, const std::vector<const NotedPlot*>& states) {
  RbkPlotLeft left;
  left.file = path;
  const FileId now = fileIdAt(path, true);
  if (!now.known()) return left;
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  struct statx info {};
  if (fd < 0 || !statxOf(fd, "", AT_EMPTY_PATH, info) || !S_ISREG(info.stx_mode)) {
    if (fd >= 0) ::close(fd);
    left.left = true;
    return left;
  }
  // The latest state it is in (a file is longer after each drawing).
  const NotedPlot* state = nullptr;
  PlotAt at;
  for (const NotedPlot* n : states) {
    const PlotAt here = plotAt(fd, *n);
    if (holdsNoted(here, *n) && (state == nullptr || n->length > state->length)) {
      state = n;
      at = here;
    }
  }
  const FileMatch match =
      state != nullptr ? matchOf(fileIdOf(info), state->id) : matchOf(fileIdOf(info), states.front()->id);
  if (state == nullptr || match != FileMatch::Same) {
    // A file that has its end is as its close leaves it: nothing to say.
    const bool whole = state != nullptr && at.past.size() == state->end.size();
    left.left = !whole;
    left.unshown = match == FileMatch::Unshown;
    left.changed = match == FileMatch::Same;
    left.unended = state != nullptr;
    ::close(fd);
    return left;
  }
  const std::string rest = state->end.substr(at.past.size());
  if (!rest.empty()) {
    left.error =
        writeFileBytes(fd, rest.data(), rest.size(), state->length + static_cast<std::int64_t>(at.past.size()));
    if (left.error == 0) left.error = syncFileData(fd);
    left.ended = left.error == 0;
  }
  ::close(fd);
  return left;
}

// The plot files of NOTE, read at NOTEPATH, ended or told of; the note is
// then removed. Its names are found from where the note is now: a folder
// moved takes its files with it, and a copy of it has copies.
RbkPlotNote endNoted(const std::string& notePath, PlotNote& note) {
  RbkPlotNote result;
  result.note = notePath;
  const std::string folder = folderPrefixOf(notePath);
  std::vector<std::string> names;
  for (NotedPlot& n : note.plots) {
    if (!n.path.empty() && n.path.front() != '/') n.path = folder + n.path;
    if (std::find(names.begin(), names.end(), n.path) == names.end()) names.push_back(n.path);
  }
  for (const std::string& name : names) {
    std::vector<const NotedPlot*> states;
    for (const NotedPlot& n : note.plots)
      if (n.path == name) states.push_back(&n);
    RbkPlotLeft left = endPlot(name, states);
    if (left.ended || left.left || left.error != 0) result.files.push_back(std::move(left));
  }
  if (::unlink(notePath.c_str()) == 0) rbkSyncDirectoryOf(notePath);
  return result;
}

// Whether the note NOTE beside PATH's own name is the note of the model
// at PATH, as a rollback file there is: a file is there, and it is not
// shown to be another than the model the note records while that model
// is a file of the folder under another name (renamed after the kill). A
// note of the layout before records no model; where the file system keeps
// no birth time, the model at the note's own name with the recorded
// device and inode is taken for it; in a copy of the folder the note is
// the copy's.
bool ownNote(const std::string& path, const PlotNote& note) {
  const FileId model = fileIdAt(path, true);
  if (!model.known()) return false;
  if (!note.model.known() || matchOf(model, note.model) != FileMatch::Other) return true;
  return fileInFolder(folderPrefixOf(rbkModelOf(rbkRollbackPath(path))), note.model).name.empty();
}

}  // namespace

std::string rbkPlotNotePath(const std::string& path) {
  return rbkModelOf(rbkRollbackPath(path)) + std::string(kPlotNoteSuffix);
}

std::string rbkSessionPlotNote() { return !rbkGuardedFile().empty() ? sessionPlotNote() : std::string(); }

int rbkNotePlots(const std::vector<RbkOpenPlot>& plots) {
  PlotNoteCom& n = gPlotNote;
  if (plots.empty()) return removePlotNote();
  if (rbkGuardedFile().empty() || (plots == n.noted && n.fd >= 0)) return 0;
  PlotNote note;
  note.model = fileIdAt(rbkGuardedFile(), true);
  for (const RbkOpenPlot& plot : plots) {
    NotedPlot one;
    one.id = fileIdOfDescriptor(plot.fd);
    one.length = plot.length;
    one.end = plot.end;
    one.path = nameWithin(folderPrefixOf(canonicalFilePath(rbkRollbackFile())), canonicalFilePath(plot.path));
    if (!one.id.known() || !tailSumOf(plot.fd, plot.length, one.tailSum)) return EIO;
    note.plots.push_back(std::move(one));
  }
  const std::string path = sessionPlotNote();
  // A note placed before is written over only while its name still holds
  // it: a file put there since is not the session's.
  const bool replace = n.fd >= 0 && n.path == path && namesDescriptor(path, n.fd);
  int error = 0;
  const int fd = placePlotNote(path, plotNoteText(note), replace, error);
  if (fd >= 0) {
    if (n.fd >= 0) ::close(n.fd);
    n.fd = fd;
    n.path = path;
  }
  n.noted = error == 0 ? plots : std::vector<RbkOpenPlot>{};
  return error;
}

const std::vector<RbkOpenPlot>& rbkNotedPlots() { return gPlotNote.noted; }

bool rbkNotesPlots() { return !rbkGuardedFile().empty(); }

std::vector<RbkPlotNote> rbkEndPlots(const std::string& path, const std::string& applied) {
  std::vector<RbkPlotNote> result;
  const std::string own = rbkPlotNotePath(path);
  PlotNote note;
  struct stat info {};
  if (::lstat(own.c_str(), &info) == 0) {
    const bool ours = loadPlotNote(own, note);
    if (ours && ownNote(path, note)) {
      result.push_back(endNoted(own, note));
    } else if (ours) {
      // Of the model that was at PATH's name: it waits for that model.
      RbkPlotNote another;
      another.note = own;
      another.another = true;
      result.push_back(std::move(another));
    } else {
      RbkPlotNote foreign;
      foreign.note = own;
      foreign.foreign = true;
      result.push_back(std::move(foreign));
    }
  }
  // A note beside another name: the model's under a name it had (renamed,
  // or another name of it).
  // (The folder of the file a symbolic link names, as the note's name.)
  const std::string folder = folderPrefixOf(rbkModelOf(rbkRollbackPath(path)));
  const FileId opened = fileIdAt(path, true);
  for (const std::string& other : rbkNamesEndingWith(folder, kPlotNoteSuffix)) {
    if (other == own) continue;
    const std::string model = other.substr(0, other.size() - kPlotNoteSuffix.size());
    note = PlotNote{};
    if (!loadPlotNote(other, note)) continue;
    const bool mine = note.model.known() ? namesSameFile(model, path) || matchOf(opened, note.model) == FileMatch::Same
                                         : (namesSameFile(model, path) || noFileAt(model)) && !applied.empty() &&
                                               rbkModelOf(applied) == model;
    if (mine) result.push_back(endNoted(other, note));
  }
  return result;
}

bool rbkReadPlotNote(const std::string& file, FileId& model) {
  PlotNote note;
  if (!loadPlotNote(file, note)) return false;
  model = note.model;
  return true;
}

std::string rbkUnplacedNoteStem() { return std::string(kPlotNoteSuffix) + std::string(kUnplacedStem); }

void rbkPlotNoteReset() {
  if (gPlotNote.fd >= 0) ::close(gPlotNote.fd);
  gPlotNote = PlotNoteCom{};
}

}  // namespace liskavor
