// The model database file: open, create, close, and the write after each
// command.
#include "database/rkfile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkerr.h"
#include "database/rkkey.h"
#include "database/rkpool.h"
#include "foundation/utxlib.h"
#include "foundation/version.h"
#include "platform/recio.h"
#include "platform/regularfile.h"
#include "platform/rollback.h"

namespace liskavor {

namespace {

using Header = std::array<std::int32_t, kRkHeaderWords>;

int readValue(int ios) { return ios == kUxPageEof || ios == kIoEndOfFile ? -1 : ios; }

std::int32_t& hw(Header& h, int word) { return h[static_cast<std::size_t>(word - 1)]; }

void markFile(int unit, bool open) {
  if (unit >= 0 && unit < kRkFileUnits) rkcom().fileOpen[static_cast<std::size_t>(unit)] = open;
  rkcom().fileEpoch += 1;
}

bool fileMarked(int unit) { return unit >= 0 && unit < kRkFileUnits && rkcom().fileOpen[static_cast<std::size_t>(unit)]; }

void closeQuietly(int unit, std::string_view disposition) {
  int ios = 0;
  RKIFCL(unit, disposition, ios);
  markFile(unit, false);
}

bool recordReadable(int unit, std::int64_t rec) {
  if (rec < 1 || rec > JMXINT) return false;
  RkCom& c = rkcom();
  int ios = 0;
  UXPGIO("R", unit, static_cast<int>(rec), std::span<std::int32_t>(c.scratch), kRkPageWords, ios);
  return ios == 0;
}

// The last record of the file that can be read whole (0: none). The
// readable records are always the first ones, so the search halves.
std::int64_t lastReadableRecord(int unit, std::int64_t hint) {
  std::int64_t lo = 0;  // readable (0 counts as such)
  std::int64_t hi = 0;  // first known unreadable
  if (hint >= 1 && recordReadable(unit, hint)) {
    lo = hint;
    std::int64_t step = 1;
    for (;;) {
      const std::int64_t probe = lo + step;
      if (probe > JMXINT || !recordReadable(unit, probe)) {
        hi = probe;
        break;
      }
      lo = probe;
      step *= 2;
    }
  } else {
    hi = hint >= 1 ? hint : 1;
    if (hi == 1) return recordReadable(unit, 1) ? 1 : 0;
  }
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (recordReadable(unit, mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Raises the close count in the header and closes the file, kept.
void closeCounting(int unit, int& status) {
  Header header{};
  int ios = 0;
  RKIRDW(unit, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
  if (ios != 0) {
    RKERRO(-13, "RKDBFS", {readValue(ios)}, rkUnitFileName(unit));
    if (status == 0) status = -13;
    return;
  }
  if (hw(header, RkHdr::CLOSES) < JMXINT) hw(header, RkHdr::CLOSES) += 1;
  RKIWRW(unit, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
  if (ios != 0) {
    RKERRO(-14, "RKDBFS", {ios}, rkUnitFileName(unit));
    if (status == 0) status = -14;
    return;
  }
  // Named before the close, which lets the unit go even when it fails.
  const std::string shown = rkUnitFileName(unit);
  RKIFCL(unit, "KEEP", ios);
  markFile(unit, false);
  if (ios != 0) {
    RKERRO(-15, "RKDBFS", {ios}, shown);
    if (status == 0) status = -15;
  }
}

}  // namespace

void RKDBFO(int dbuni, int jstat, std::string_view fileName, int& mxdir, int& status) {
  status = 0;
  rkcom().ioFailure = 0;  // a failure to open is reported by the open itself
  const bool recovered = std::exchange(rkcom().uncleanEndRecovered, false);
  if (dbuni < 1) RKERRO(-28, "RKDBFO", {dbuni}, " ");
  if (rioIsOpen(dbuni)) RKERRO(-29, "RKDBFO", {dbuni}, " ");
  std::string_view openStatus;
  if (jstat == JNEW) {
    if (mxdir < 1) RKERRO(-26, "RKDBFO", {mxdir}, " ");
    openStatus = "NEW";
  } else if (jstat == JSCR) {
    openStatus = "SCRATCH";
  } else if (jstat == JOLD) {
    openStatus = "OLD";
  } else {
    RKERRO(-27, "RKDBFO", {jstat}, " ");
  }
  const std::string name(ftTrimmed(fileName));
  int ios = 0;
  RKIFOP(dbuni, openStatus, kRkPageWords, jstat == JSCR ? std::string_view(" ") : std::string_view(name), ios);
  if (ios != 0) {
    RKERRO(-11, "RKDBFO", {ios}, name.empty() ? std::string(" ") : name);
    status = -11;
    return;
  }
  const std::string shown = rkUnitFileName(dbuni);
  Header header{};

  if (jstat != JOLD) {
    const std::int64_t npage = (23LL * mxdir + 27) / kRkPageWords + 1;
    RKIFA1(dbuni, kRkPageWords, 1, npage, ios);
    if (ios != 0) {
      // A half-made file is of no use and would keep the unit busy.
      RKERRO(-12, "RKDBFO", {ios}, shown);
      closeQuietly(dbuni, "DELETE");
      status = -12;
      return;
    }
    const std::int32_t values[kRkHeaderWords] = {
        kRkMagic, kRkVersion, kRkHeaderWords, kRkDirEntryWords, 1, 0, kRkPageWords, 0, 0, 0,
        kRkBytesPerInt, kRkBytesPerReal, kRkBytesPerDouble, kRkAllocUnit, kRkGenBits, kRkPageWords,
        kRkDirControlWords, kRkNameLength, kRkTextLength, kRkTableWords, kRkNameLength, kRkTextLength,
        kRkFieldWords, kRkAccessWords, kRkRecordHeadWords, kRkRecordTailWords, mxdir,
        static_cast<std::int32_t>(npage)};
    std::copy(std::begin(values), std::end(values), header.begin());
    RKIWRW(dbuni, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
    if (ios != 0) {
      RKERRO(-14, "RKDBFO", {ios}, shown);
      closeQuietly(dbuni, "DELETE");
      status = -14;
      return;
    }
    markFile(dbuni, true);
    return;
  }

  mxdir = 0;
  RKIRDW(dbuni, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
  if (ios != 0) {
    RKERRO(-13, "RKDBFO", {readValue(ios)}, shown);
    closeQuietly(dbuni, "KEEP");
    status = -13;
    return;
  }
  auto refuse = [&](int number, std::initializer_list<int> values) {
    RKERRO(number, "RKDBFO", values, shown);
    closeQuietly(dbuni, "KEEP");
    status = number;
  };
  if (hw(header, RkHdr::JCODEW) != kRkMagic) return refuse(-16, {});
  if (hw(header, RkHdr::JRKVNO) <= kRkOldestVersion) return refuse(-17, {hw(header, RkHdr::JRKVNO), kRkVersion});
  const int found[6] = {hw(header, RkHdr::NBYIN), hw(header, RkHdr::NBYRE), hw(header, RkHdr::NBYDP),
                        hw(header, RkHdr::NALLO), hw(header, RkHdr::NGBTS), hw(header, RkHdr::LNPAG)};
  const int required[6] = {kRkBytesPerInt, kRkBytesPerReal, kRkBytesPerDouble, kRkAllocUnit, kRkGenBits, kRkPageWords};
  if (!std::equal(std::begin(found), std::end(found), std::begin(required))) {
    return refuse(-18, {found[0], found[1], found[2], found[3], found[4], found[5], required[0], required[1],
                        required[2], required[3], required[4], required[5]});
  }
  // A header that passes the checks above may still describe a file that
  // is not there: a directory table of no entries, or one that reaches
  // past the records the file holds.
  const std::int64_t dirEntries = hw(header, RkHdr::MXDIR);
  if (dirEntries < 1) return refuse(-16, {});
  const std::int64_t tableRecords = (kRkHeaderWords + kRkDirEntryWords * dirEntries - 1) / kRkPageWords + 1;

  if (hw(header, RkHdr::OPENS) != hw(header, RkHdr::CLOSES)) {
    if (recovered) {
      rkReportRecoveredEnd(hw(header, RkHdr::OPENS), hw(header, RkHdr::CLOSES), shown);
    } else {
      RKERRO(-19, "RKDBFO", {hw(header, RkHdr::OPENS), hw(header, RkHdr::CLOSES)}, shown);
    }
    hw(header, RkHdr::LASTREC) =
        static_cast<std::int32_t>(lastReadableRecord(dbuni, hw(header, RkHdr::LASTREC)));
    // The unclean end is reported once: with the file's end recovered the
    // counts are made to agree, so that they tell whether the last session
    // closed the file (rkFileLeftOpen), and a later open reports only a
    // later unclean end.
    hw(header, RkHdr::CLOSES) = hw(header, RkHdr::OPENS);
  }
  const std::int64_t last = hw(header, RkHdr::LASTREC);
  if (last < tableRecords || !recordReadable(dbuni, last)) return refuse(-13, {-1});

  if (hw(header, RkHdr::OPENS) < JMXINT) hw(header, RkHdr::OPENS) += 1;
  RKIWRW(dbuni, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
  if (ios != 0) {
    RKERRO(-14, "RKDBFO", {ios}, shown);
    closeQuietly(dbuni, "KEEP");
    status = -14;
    return;
  }
  markFile(dbuni, true);
  mxdir = hw(header, RkHdr::MXDIR);
}

void RKDBFS(int dbuni, int option, int& status) {
  status = 0;
  if (option < 0 || option == 4 || option > 5) RKERRO(-27, "RKDBFS", {option}, " ");
  if (dbuni < 0 || (dbuni == 0 && option != 0)) RKERRO(-28, "RKDBFS", {dbuni}, " ");

  const std::int64_t mcdir = rkWord(RkCtl::MCDIR);
  std::vector<bool> failed(kRkFileUnits, false);
  bool found = false;
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    if (rkSlot(RkSlot::IDDIR, s) <= 0) continue;
    int unit = rkSlot(RkSlot::UNDIR, s);
    if (option != 0 && unit != dbuni) continue;
    found = true;
    int number = rkSlot(RkSlot::IDDIR, s);
    const int mode = option == 0 && unit == 0 ? 3 : option;
    int st = 0;
    const int before = unit;
    RKDIRS(unit, number, mode, st);
    if (st != 0) {
      if (status == 0) status = st;
      if (before >= 0 && before < kRkFileUnits) failed[static_cast<std::size_t>(before)] = true;
    }
  }
  if (option != 0 && !found) RKERRO(-65, "RKDBFS", {dbuni}, " ");

  if (option == 1 || option == 3) {
    if (!failed[static_cast<std::size_t>(dbuni < kRkFileUnits ? dbuni : 0)]) closeCounting(dbuni, status);
    return;
  }
  if (option == 5) {
    if (failed[static_cast<std::size_t>(dbuni < kRkFileUnits ? dbuni : 0)]) return;
    int ios = 0;
    const std::string shown = rkUnitFileName(dbuni);
    RKIFCL(dbuni, "DELETE", ios);
    markFile(dbuni, false);
    if (ios != 0) {
      RKERRO(-15, "RKDBFS", {ios}, shown);
      if (status == 0) status = -15;
    }
    return;
  }
  if (option == 2) return;

  // Option 0: each file once, first those the slots name, in slot order,
  // then any other file still open.
  std::vector<int> units;
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    const int unit = rkSlot(RkSlot::UNDIR, s);
    if (unit != 0 && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    if (rkSlot(RkSlot::IDDIR, s) == 0) rkSlot(RkSlot::UNDIR, s) = 0;
  }
  for (int unit = 1; unit < kRkFileUnits; ++unit)
    if (fileMarked(unit) && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
  for (int unit : units) {
    if (unit < 0 || unit >= kRkFileUnits || failed[static_cast<std::size_t>(unit)]) continue;
    if (!fileMarked(unit) && !rioIsOpen(unit)) continue;
    closeCounting(unit, status);
  }
}

namespace {

// Whether writing directory slot S back would change nothing in its file
// but the write time: no page of it is dirty, and its control area, its
// entry in the directory table and the file's last record are what the
// file holds. Such a directory is not written after a command, so that a
// command that changed nothing there leaves its pages alone. Without
// ACCESSCOUNTS the tables' counts of field accesses, which every read
// raises, are not compared: what is left differs only when the directory
// was changed.
bool directoryUpToDate(std::int64_t s, bool accessCounts = true) {
  const std::int64_t mxpag = rkWord(RkCtl::MXPAG);
  for (std::int64_t f = 0; f < mxpag; ++f)
    if (rkFrame(RkCtl::ALPAG, f) == s && rkFrame(RkCtl::TMPAG, f) > 0 &&
        rkFrame(RkCtl::CDPAG, f) == RkFrameState::kDirty)
      return false;
  const int unit = rkSlot(RkSlot::UNDIR, s);
  const std::int64_t a = rkSlot(RkSlot::CMDIR, s);
  const std::int64_t szddt = rkSlot(RkSlot::SZDDT, s);
  const std::int64_t words = szddt + rkSlot(RkSlot::MSDIR, s) / kRkPageWords;
  std::vector<std::int32_t> stored(static_cast<std::size_t>(words));
  int ios = 0;
  RKIRDW(unit, kRkPageWords, rkSlot(RkSlot::DBDIR, s), 1, 1, words, stored, ios);
  if (ios != 0) return false;
  // The access entries of tables 0 .. MXTAB follow the table and field
  // descriptors.
  const std::int64_t mxtab = rkWord(a + RkDct::MXTAB);
  const std::int64_t access = kRkTableWords * mxtab + kRkFieldWords * rkWord(a + RkDct::MXFLD) + 20;
  for (std::int64_t k = 0; k < words; ++k) {
    if (k >= RkDct::WTIME && k < RkDct::WTIME + kRkStampWords) continue;
    if (!accessCounts && k >= access && k <= access + kRkAccessWords * mxtab + RkRcaW::NAREC &&
        (k - access) % kRkAccessWords == RkRcaW::NAREC)
      continue;
    if (stored[static_cast<std::size_t>(k)] != rkWord(a + k)) return false;
  }
  FixedText<kRkTitleLength> title;
  int dbdir = 0;
  int size = 0;
  int msdir = 0;
  int status = 0;
  RKIDTE(1, unit, rkSlot(RkSlot::IDDIR, s), title.span(), dbdir, size, msdir, status);
  const std::string shown = rkUnpackAt(rkWord(RkSlot::TXDIR) + kRkTitleWords * (s - 1) + 1, kRkTitleWords, kRkTitleLength);
  if (status != 0 || dbdir != rkSlot(RkSlot::DBDIR, s) || size != szddt || msdir != rkSlot(RkSlot::MSDIR, s) ||
      !ftEqual(title.view(), shown))
    return false;
  Header header{};
  RKIRDW(unit, kRkPageWords, 1, 1, 1, kRkHeaderWords, header, ios);
  return ios == 0 && hw(header, RkHdr::LASTREC) == rkSlot(RkSlot::LSTRC, s);
}

}  // namespace

void rkWriteOpenDirectories(int& status) {
  status = 0;
  RkCom& c = rkcom();
  if (!c.started) return;
  const std::int64_t mcdir = rkWord(RkCtl::MCDIR);
  const std::int64_t mxpag = rkWord(RkCtl::MXPAG);
  std::vector<std::int64_t> written;
  std::vector<int> units;
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    if (rkSlot(RkSlot::IDDIR, s) <= 0 || rkSlot(RkSlot::UNDIR, s) <= 0) continue;
    int unit = rkSlot(RkSlot::UNDIR, s);
    if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    // Entries waiting for their place in a key index change no directory
    // word, but the pages must take them before the file is up to date.
    if (!rkHasPendingKeys(static_cast<int>(s)) && directoryUpToDate(s)) continue;
    int number = rkSlot(RkSlot::IDDIR, s);
    int st = 0;
    RKDIRS(unit, number, 2, st);
    if (st != 0) {
      if (status == 0) status = st;
      continue;
    }
    written.push_back(s);
  }
  // Written is not yet safe: a power loss may still lose what the system
  // holds back, so each file is forced to disk before its pages count as
  // clean.
  std::vector<int> synced;
  for (int unit : units) {
    int ios = 0;
    rioSync(unit, ios);
    if (ios == 0) {
      synced.push_back(unit);
      continue;
    }
    RKERRO(-14, "RKDIRS", {ios}, rkUnitFileName(unit));
    if (status == 0) status = -14;
  }
  // A failure reported on the way (a page that could not be written out to
  // make room, space that could not be allocated) means the file does not
  // hold what the session believes it does.
  if (c.ioFailure != 0 && status == 0) status = c.ioFailure;
  c.ioFailure = 0;
  // What is on disk now equals the frames: they are clean.
  for (std::int64_t s : written) {
    if (std::find(synced.begin(), synced.end(), rkSlot(RkSlot::UNDIR, s)) == synced.end()) continue;
    for (std::int64_t f = 0; f < mxpag; ++f)
      if (rkFrame(RkCtl::ALPAG, f) == s && rkFrame(RkCtl::CDPAG, f) == RkFrameState::kDirty)
        rkFrame(RkCtl::CDPAG, f) = RkFrameState::kClean;
  }
}

bool rkWriteFailed() { return rkcom().ioFailure != 0 || rbkFailure().error != 0; }

bool rkOpenDirectoriesChanged() {
  if (!rkcom().started) return false;
  const std::int64_t mcdir = rkWord(RkCtl::MCDIR);
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    if (rkSlot(RkSlot::IDDIR, s) <= 0 || rkSlot(RkSlot::UNDIR, s) <= 0) continue;
    if (!directoryUpToDate(s, false)) return true;
  }
  return false;
}

void rkAbandonFiles() {
  // What the files hold now is no state to keep: an open transaction stays
  // on disk as it is, for the next open to undo.
  rbkDetach();
  rkForgetPendingKeys(0);
  RkCom& c = rkcom();
  if (!c.started) return;
  const std::int64_t mcdir = rkWord(RkCtl::MCDIR);
  for (std::int64_t s = 1; s <= mcdir; ++s) {
    if (rkSlot(RkSlot::IDDIR, s) <= 0) continue;
    // Released by hand rather than through the close, which checks and
    // could itself stop on the damage that brought us here.
    const std::int64_t np = rkPagesOf(rkSlot(RkSlot::MSDIR, s));
    RKCURD(static_cast<int>(s));
    for (std::int64_t p = 0; p < np; ++p)
      if (rkInBlock(rkWord(RkCtl::OFCMA) + p)) rkPageMap(p) = kRkUndefined;
    RKCURD(0);
    rkSlot(RkSlot::IDDIR, s) = 0;
    rkSlot(RkSlot::CMDIR, s) = 0;
    rkSlot(RkSlot::UNDIR, s) = 0;
    rkWord(RkCtl::NODIR) -= 1;
    RKIFRE(0, static_cast<int>(s), 0);
  }
  for (int unit = 1; unit < kRkFileUnits; ++unit) {
    if (!c.fileOpen[static_cast<std::size_t>(unit)]) continue;
    closeQuietly(unit, "KEEP");
  }
}

bool rkFileLeftOpen(const std::string& path) {
  int error = 0;
  const int fd = rioOpenRegular(path, O_RDONLY | O_CLOEXEC, error);
  if (fd < 0) return false;
  std::array<char, sizeof(Header)> bytes{};
  const bool whole = ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!whole) return false;
  // The header's words as the page I/O writes them.
  Header header{};
  std::memcpy(header.data(), bytes.data(), bytes.size());
  return hw(header, RkHdr::JCODEW) == kRkMagic && hw(header, RkHdr::OPENS) != hw(header, RkHdr::CLOSES);
}

RbkBinding rkRollbackBinding() {
  constexpr std::size_t kWordBytes = 4;
  RbkBinding binding;
  binding.headBytes = kRkPageWords * kWordBytes;
  for (int word : {RkHdr::OPENS, RkHdr::CLOSES, RkHdr::LASTREC})
    binding.wordOffsets.push_back(static_cast<std::size_t>(word - 1) * kWordBytes);
  return binding;
}

void VERSION_11(FText n, FText s, FText v, FText i, FText r, FText d) {
  versionFill({"RK", "", "D6.5-09", "", "15-FEB-2011 14:17"}, n, s, v, i, r, d);
}

}  // namespace liskavor
