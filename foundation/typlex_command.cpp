// The print files of one command. A command that is refused or undone
// (its own refusal, a failed write of the model, of the journal, or of a
// print file) leaves nothing of itself in them: as it begins, the length of
// every open print file and the page state of the print unit are marked;
// a take-back cuts each file back to that length, so that a retried PRINT
// prints once, on the page numbers it would have had.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/ptfiles.h"
#include "foundation/typlex.h"
#include "foundation/typlex_internal.h"
#include "foundation/typlor.h"
#include "foundation/utxlib.h"
#include "foundation/utxoutfile.h"
#include "platform/recio.h"
#include "platform/recio_outfile.h"

namespace liskavor {

namespace {

PtCommandMark gMark;  // reached through ptcommandmark()

// The length of the file that UNIT holds, -1 when it cannot be told.
std::int64_t unitLength(int unit) {
  std::int64_t length = 0;
  int ios = 0;
  rioTell(unit, length, ios);
  return ios == 0 ? length : -1;
}

// Whether UNIT holds the file PATH now.
bool unitHolds(int unit, const std::string& path) {
  const RioUnitInfo info = rioInquire(unit);
  return info.open && info.file == path;
}

// A file the command opened: a new one is closed and removed (and the old
// file it had moved aside named back), one of the session's own is cut back
// to its length before the command and closed. Either way the destination
// opens its file again at its next print, as it would have.
PtTakenBack takeBackOpened(const PtOpenedFile& f) {
  PtTakenBack result{f.path};
  PTCOM& c = ptcom();
  if (f.destination >= 1 && f.destination <= c.destinationCount)
    c.destinations[static_cast<std::size_t>(f.destination - 1)].open = false;
  if (!unitHolds(f.unit, f.path)) return result;
  const std::int64_t length = uxFileLength(f.path);
  int ios = 0;
  if (f.appended) {
    result.written = std::max<std::int64_t>(length - f.lengthBefore, 0);
    if (result.written > 0) rioCutBack(f.unit, f.lengthBefore, ios);
    if (ios != 0) result.error = errno != 0 ? errno : EIO;
    int closing = 0;
    UXCLOS(f.unit, closing);
    return result;
  }
  result.written = std::max<std::int64_t>(length, 0);
  rioClose(f.unit, RioDisposition::Delete, ios);
  if (ios != 0) {
    result.error = errno != 0 ? errno : EIO;
    return result;
  }
  result.removed = true;
  if (f.movedAside) {
    UXRENM(f.path + ".bak", f.path, ios);
    result.restored = ios == 0;
  }
  return result;
}

}  // namespace

PtCommandMark& ptcommandmark() { return gMark; }
void ptCommandMarkReset() { gMark = PtCommandMark{}; }

void ptMarkFiles() {
  PTCOM& c = ptcom();
  PtCommandMark& m = gMark;
  m.active = true;
  m.files.clear();
  m.opened.clear();
  m.sessionFilesMade = c.sessionFilesMade;
  m.pages = pagcom();
  for (int i = 1; i <= c.destinationCount; ++i) {
    const PtDestination& d = c.destinations[static_cast<std::size_t>(i - 1)];
    if (!ptFileOpen(d)) continue;
    const std::int64_t length = unitLength(d.unit);
    if (length < 0) continue;
    m.files.push_back({i, d.unit, ptFilePath(d.prefix.view(), d.fileName.view(), d.kind), length});
  }
}

PtWriteFailure ptWriteFailure() {
  const PTCOM& c = ptcom();
  for (int i = 1; i <= c.destinationCount; ++i) {
    const PtDestination& d = c.destinations[static_cast<std::size_t>(i - 1)];
    if (!ptFileOpen(d)) continue;
    if (const int error = rioWriteError(d.unit); error != 0)
      return {ptFilePath(d.prefix.view(), d.fileName.view(), d.kind), error};
  }
  return {};
}

std::vector<PtWriteFailure> ptCloseFiles() {
  PTCOM& c = ptcom();
  std::vector<PtWriteFailure> failed;
  for (int i = 1; i <= c.destinationCount; ++i) {
    PtDestination& d = c.destinations[static_cast<std::size_t>(i - 1)];
    if (!ptFileOpen(d)) continue;
    PtWriteFailure result{ptFilePath(d.prefix.view(), d.fileName.view(), d.kind), rioWriteError(d.unit)};
    int ios = 0;
    errno = 0;
    rioSync(d.unit, ios);
    if (ios != 0 && result.error == 0) result.error = errno != 0 ? errno : EIO;
    errno = 0;
    UXCLOS(d.unit, ios);
    if (ios != 0 && result.error == 0) result.error = errno != 0 ? errno : EIO;
    d.open = false;
    if (result.error != 0) failed.push_back(result);
  }
  return failed;
}

std::vector<PtTakenBack> ptTakeBackFiles() {
  PTCOM& c = ptcom();
  PtCommandMark& m = gMark;
  std::vector<PtTakenBack> done;
  if (!m.active) return done;
  m.active = false;
  // Files opened by the command, the last first: a file it opened twice
  // is back as the first open found it.
  for (auto f = m.opened.rbegin(); f != m.opened.rend(); ++f) done.push_back(takeBackOpened(*f));
  std::erase_if(c.sessionFiles, [&m](const PtSessionFile& f) { return f.serial >= m.sessionFilesMade; });
  // Files open as the command began that still hold their unit.
  for (const PtFileMark& f : m.files) {
    const bool reopened = std::ranges::any_of(m.opened, [&f](const PtOpenedFile& o) { return o.path == f.path; });
    if (reopened || !unitHolds(f.unit, f.path)) continue;
    PtTakenBack result{f.path};
    // The file's own length: a line whose write failed may have left a
    // part of it past the unit's position.
    result.written = std::max<std::int64_t>(uxFileLength(f.path) - f.length, 0);
    int ios = 0;
    if (result.written > 0 || rioWriteError(f.unit) != 0) {
      errno = 0;
      rioCutBack(f.unit, f.length, ios);
      if (ios != 0) result.error = errno != 0 ? errno : EIO;
    }
    done.push_back(result);
  }
  pagcom() = m.pages;
  m.files.clear();
  m.opened.clear();
  return done;
}

}  // namespace liskavor
