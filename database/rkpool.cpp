// The RK page pool and the transfers between the pool and a model file.
#include "database/rkpool.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "database/rkcom.h"
#include "database/rkdir.h"
#include "database/rkerr.h"
#include "foundation/envlib.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

RkCom gRk;

std::int64_t W(int k) { return rkWord(k); }

// The I/O status of a page transfer as the value of a -13 report: the end
// of the file is reported as "empty or incomplete".
int readReportValue(int ios) { return ios == kUxPageEof || ios == kIoEndOfFile ? -1 : ios; }

// Moves whole records one at a time between the file and consecutive pool words. Testing the first
// and the last word covers the whole range before any transfer. A failure part way leaves the
// earlier records transferred and hands back the status of the failing one.
void transferRecords(std::string_view op, int unit, int nwpr, std::int64_t irec, int count, std::int64_t index,
                     int& status) {
  status = 0;
  if (count <= 0) return;
  const std::int64_t lastWord = index + static_cast<std::int64_t>(count) * nwpr - 1;
  if (!rkInBlock(index)) rkAddressFault(index);
  if (!rkInBlock(lastWord)) rkAddressFault(lastWord);
  RkCom& c = rkcom();
  for (int k = 0; k < count; ++k) {
    const std::int64_t rec = irec + k;
    if (rec < 1 || rec > JMXINT) {
      status = kIoRecordOutOfRange;
      return;
    }
    std::span<std::int32_t> page(c.ia.data() + index + static_cast<std::int64_t>(k) * nwpr,
                                 static_cast<std::size_t>(nwpr));
    UXPGIO(op, unit, static_cast<int>(rec), page, nwpr, status);
    if (status != 0) return;
  }
}

// Splits elements FIRST to LAST at record boundaries. With BASE 1, IREC 5 and 4096 words a record,
// element 4100 has offset 4099, so it is word 3 (from 0) of record 6, and the part that starts
// there takes at most 4093 elements.
void transferWords(bool write, int unit, int nwpr, std::int64_t irec, std::int64_t base, std::int64_t first,
                   std::int64_t last, std::span<std::int32_t> array, int& status) {
  status = 0;
  if (first > last) return;
  if (first < 1 || last > static_cast<std::int64_t>(array.size()) || first < base || nwpr < 1 ||
      nwpr > kRkPageWords)
    rkAddressFault(first < 1 ? first : last);
  RkCom& c = rkcom();
  std::span<std::int32_t> scratch(c.scratch.data(), static_cast<std::size_t>(nwpr));
  std::int64_t e = first;
  while (e <= last) {
    const std::int64_t offset = e - base;
    const std::int64_t rec = irec + offset / nwpr;
    const std::int64_t word = offset % nwpr;
    const std::int64_t n = std::min<std::int64_t>(nwpr - word, last - e + 1);
    if (rec < 1 || rec > JMXINT) {
      status = kIoRecordOutOfRange;
      return;
    }
    const int r = static_cast<int>(rec);
    std::span<std::int32_t> part = array.subspan(static_cast<std::size_t>(e - 1), static_cast<std::size_t>(n));
    if (word == 0 && n == nwpr) {
      UXPGIO(write ? "W" : "R", unit, r, part, nwpr, status);
      if (status != 0) return;
    } else {
      // A part of a record goes through the scratch page. A write has to read the record first, or
      // the words outside the part would be lost when the whole record is written back.
      UXPGIO("R", unit, r, scratch, nwpr, status);
      if (status != 0) return;
      if (write) {
        std::copy(part.begin(), part.end(), scratch.begin() + word);
        UXPGIO("W", unit, r, scratch, nwpr, status);
        if (status != 0) return;
      } else {
        std::copy_n(scratch.begin() + word, n, part.begin());
      }
    }
    e += n;
  }
}

// The slot of an open directory on UNIT, 0 when none is open there.
int openSlotOfUnit(int unit) {
  const std::int64_t mcdir = W(RkCtl::MCDIR);
  for (std::int64_t s = 1; s <= mcdir; ++s)
    if (rkSlot(RkSlot::IDDIR, s) > 0 && rkSlot(RkSlot::UNDIR, s) == unit) return static_cast<int>(s);
  return 0;
}

// A frame whose page could not be written anywhere: its directory lives
// only in memory. Such frames stay where they are.
bool memoryOnly(std::int32_t owner) {
  return owner > 0 && owner <= W(RkCtl::MCDIR) && rkSlot(RkSlot::UNDIR, owner) == 0;
}

}  // namespace

RkCom& rkcom() { return gRk; }

void rkcomReset() { gRk = RkCom{}; }

bool rkInBlock(std::int64_t k) {
  const RkCom& c = gRk;
  return k >= 1 && static_cast<std::size_t>(k) < c.ia.size();
}

std::int32_t& rkWord(std::int64_t k) {
  if (!rkInBlock(k)) rkAddressFault(k);
  return gRk.ia[static_cast<std::size_t>(k)];
}

std::span<std::int32_t> rkPool() {
  RkCom& c = gRk;
  if (c.ia.empty()) return {};
  return std::span<std::int32_t>(c.ia.data() + 1, c.ia.size() - 1);
}

void rkPackAt(std::int64_t k, std::string_view text, int n) {
  for (int i = 0; i < n; ++i) rkWord(k + i);  // range check before the pack
  UXPACK(std::span<std::int32_t>(gRk.ia.data() + k, static_cast<std::size_t>(n)), text, n);
}

std::string rkUnpackAt(std::int64_t k, int n, std::size_t length) {
  for (int i = 0; i < n; ++i) rkWord(k + i);
  std::string text(length, ' ');
  UXUNPK(FText(text.data(), text.size()), std::span<const std::int32_t>(gRk.ia.data() + k, static_cast<std::size_t>(n)),
         n);
  // A word of zeros unpacks to NUL characters: shown as blanks.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

// ---- Start -------------------------------------------------------------------

void RKINIT(int mcdir, int nbyin, int nbyre, int nbydp, int ichck, int ieuni, int iduni, int sizia) {
  if (nbyin != kRkBytesPerInt) RKERRO(-21, "RKINIT", {nbyin, kRkBytesPerInt}, " ");
  if (nbyre != kRkBytesPerReal) RKERRO(-22, "RKINIT", {nbyre, kRkBytesPerReal}, " ");
  if (nbydp != kRkBytesPerDouble) RKERRO(-23, "RKINIT", {nbydp, kRkBytesPerDouble}, " ");
  if (mcdir < 1) RKERRO(-24, "RKINIT", {mcdir}, " ");

  const std::int64_t size = sizia <= 0 ? kRkDefaultSize : sizia;
  const std::int64_t npg = size / kRkPageWords;
  const std::int64_t d = mcdir;
  // The control table must fit before any of it is written.
  const std::int64_t need = 31 * d + 4 * npg + 154;
  // The last word cleared below is SLOTEND + 99 = 4 * npg + 31 * d + 153, and one more is asked
  // for. With 10 slots and 64 frames that makes 310 + 256 + 154 = 720 words.
  if (size < need) {
    RKERRO(-25, "RKINIT", {mcdir, static_cast<int>(std::min<std::int64_t>(need, JMXINT)), static_cast<int>(size)},
           " ");
  }

  RkCom& c = gRk;
  // Stays false until the tables stand, because RKIFOP stores into the unit table behind SLOTEND
  // as soon as it is true.
  c.started = false;
  try {
    c.ia.assign(static_cast<std::size_t>(size) + 1, 0);
  } catch (const std::bad_alloc&) {
    c.ia.clear();
    RKERRO(-25, "RKINIT", {mcdir, static_cast<int>(need), static_cast<int>(size)}, " ");
  }

  rkWord(RkCtl::SIZIA) = static_cast<std::int32_t>(size);
  rkWord(RkCtl::MXPAG) = static_cast<std::int32_t>(npg);
  for (int k = RkCtl::NOPAG; k <= RkCtl::FLPAG; ++k) rkWord(k) = 0;
  for (int k = 0; k < 4; ++k) rkWord(RkCtl::ALPAG + k) = static_cast<std::int32_t>(49 + k * npg);
  rkWord(RkCtl::TIMEC) = 1;
  rkWord(RkCtl::ICHCK) = std::clamp(ichck, 1, 5);
  rkWord(RkCtl::IEUNI) = ieuni;
  rkWord(RkCtl::IDUNI) = iduni;
  for (int k = RkCtl::JFALMD; k <= RkCtl::JFSWDP; ++k) rkWord(k) = 0;
  // The look-aside table: capacity 1, used 0, five arrays of one entry.
  rkWord(RkCtl::LOOKASIDE) = 1;
  rkWord(RkCtl::LOOKASIDE + 1) = 0;
  for (int k = 0; k < 5; ++k) rkWord(RkCtl::LOOKASIDE + 2 + k) = static_cast<std::int32_t>(48 + 4 * npg + k);
  rkWord(RkCtl::MCDIR) = mcdir;
  rkWord(RkCtl::NODIR) = 0;
  rkWord(RkCtl::CCDIR) = 0;
  for (int k = RkCtl::OFDCT; k <= RkCtl::OFCMA; ++k) rkWord(k) = kRkUndefined;
  // Slots count from 1, so each base lies one word before its first entry: with 64 frames the base
  // is 309 and slot 1 uses word 310. Six arrays of d words, then 20 * d words for TXDIR and five
  // more arrays make up the 31 * d words.
  const std::int64_t slotBase = 4 * npg + 53;
  for (int k = 0; k < 6; ++k) rkWord(RkSlot::UNDIR + k) = static_cast<std::int32_t>(slotBase + k * d);
  rkWord(RkSlot::TXDIR) = static_cast<std::int32_t>(slotBase + 6 * d);
  for (int k = 0; k < 5; ++k) rkWord(RkSlot::CMDIR + k) = static_cast<std::int32_t>(slotBase + (26 + k) * d);
  rkWord(RkCtl::SLOTEND) = static_cast<std::int32_t>(4 * npg + 31 * d + 54);

  const std::int64_t end = W(RkCtl::SLOTEND) + 99;
  for (std::int64_t k = 49; k <= end; ++k) rkWord(k) = 0;

  std::int32_t first = 0;
  int status = 0;
  // The control table takes its own frames last, since RKIPAL already works on the frame arrays
  // inside it. The negative owner keeps them from eviction. With all frames free and the search
  // starting at frame 0, the run must begin at pool index 1; any other answer is an error.
  RKIPAL(-1, static_cast<int>((W(RkCtl::SLOTEND) + 98) / kRkPageWords + 1), -(mcdir + 1), RkFrameState::kClean, 0,
         first, status);
  if (status != 0 || first != 1) RKERRO(-2, "RKINIT", {}, " ");
  c.started = true;
}

void RKINQP(int& version, int& nbyin, int& nbyre, int& nbydp, int& titleLength, int& pages, int& pageLength) {
  version = kRkVersion;
  nbyin = kRkBytesPerInt;
  nbyre = kRkBytesPerReal;
  nbydp = kRkBytesPerDouble;
  titleLength = kRkTitleLength;
  const int mxpag = gRk.ia.empty() ? 0 : static_cast<int>(W(RkCtl::MXPAG));
  pages = std::max(mxpag, kRkDefaultPages);
  pageLength = kRkPageWords;
}

// ---- Frames ------------------------------------------------------------------

int rkRunLength(std::int64_t f) {
  const std::int64_t mxpag = W(RkCtl::MXPAG);
  const std::int32_t owner = rkFrame(RkCtl::ALPAG, f);
  int n = 1;
  for (std::int64_t g = f + 1; g < mxpag; ++g) {
    if (rkFrame(RkCtl::TMPAG, g) >= 0 || rkFrame(RkCtl::ALPAG, g) != owner) break;
    ++n;
  }
  return n;
}

std::int64_t rkPageOfFrame(std::int64_t f) {
  if (W(RkCtl::CCDIR) <= 0) return -1;
  const std::int64_t slot = W(RkCtl::CCDIR);
  const std::int64_t np = rkPagesOf(rkSlot(RkSlot::MSDIR, slot));
  const std::int64_t index = f * kRkPageWords + 1;
  // The block at the start of the frame names its own page; the page map
  // decides, so that a damaged first word cannot point elsewhere.
  std::int64_t word = rkWord(index);
  if (word < 0) word = -word;
  // An address divided by 8 * 4096 gives its page: 32769 / 32768 is page 1. The sign is dropped
  // first because a free block holds its address negated. When the page map disagrees, the loop
  // below searches the pages one by one.
  const std::int64_t guess = word / (8 * kRkPageWords);
  if (guess < np && rkPageMap(guess) == index) return guess;
  for (std::int64_t p = 0; p < np; ++p)
    if (rkPageMap(p) == index) return p;
  return -1;
}

void rkTouch(std::int64_t f) {
  std::int32_t& clock = rkWord(RkCtl::TIMEC);
  // Zero is left out on wrapping, because a stamp of 0 marks a free frame.
  clock = clock >= JMXINT ? 1 : clock + 1;
  // A continuation frame stands for its run: the stamp goes on the head, so
  // that the run keeps one positive stamp.
  while (f > 0 && rkFrame(RkCtl::TMPAG, f) < 0) --f;
  if (rkFrame(RkCtl::TMPAG, f) > 0) rkFrame(RkCtl::TMPAG, f) = clock;
}

void rkiWriteRun(std::int64_t f, int& status) {
  status = 0;
  const std::int64_t slot = W(RkCtl::CCDIR);
  if (slot <= 0) return;
  const std::int64_t p = rkPageOfFrame(f);
  if (p < 0) return;
  const int unit = rkSlot(RkSlot::UNDIR, slot);
  const int n = rkRunLength(f);
  int ios = 0;
  RKIPWR(unit, kRkPageWords, rkPageRecord(p), n, f * kRkPageWords + 1, ios);
  if (ios != 0) {
    RKERRO(-14, "RKIPWR", {ios}, rkUnitFileName(unit));
    status = -14;
  }
}

// Walks round the frames, counting how many in a row are free and how many are free or evictable.
// The first free run long enough wins at once; otherwise the evictable stretch whose head has the
// greatest age is taken. Write-back comes before any change to the frame arrays, so a failed write
// leaves the old owners and page maps in force.
void RKIPAL(int report, int npage, int owner, int state, int page, std::int32_t& first, int& status) {
  (void)page;
  status = 0;
  first = kRkUndefined;
  const std::int64_t mxpag = W(RkCtl::MXPAG);

  std::int64_t chosen = -1;
  bool takenFree = false;
  if (npage >= 1 && npage <= mxpag) {
    std::int64_t s = W(RkCtl::RBPAG);
    std::int64_t stop = 0;
    bool stopKnown = false;
    // RBPAG is where the last eviction ended. It may equal MXPAG, in which case the walk starts at
    // frame 0 and one pass to the last frame is enough.
    if (s >= mxpag || s < 0) {
      s = 0;
      stop = mxpag - 1;
      stopKnown = true;
    }
    const std::int64_t clock = W(RkCtl::TIMEC);
    std::int64_t freeRun = 0;
    std::int64_t usableRun = 0;
    std::int64_t bestAge = -1;
    std::int64_t f = s;
    for (;;) {
      const std::int32_t own = rkFrame(RkCtl::ALPAG, f);
      const std::int32_t fix = rkFrame(RkCtl::FXPAG, f);
      if (own == 0) {
        ++freeRun;
        ++usableRun;
      } else if (own < 0 || fix > 0 || memoryOnly(own)) {
        freeRun = 0;
        usableRun = 0;
        // The walk ends just before the first frame that no run can cross;
        // before frame 0 lies the last frame.
        if (!stopKnown) {
          // Stopping at the starting frame would miss a run that spans it, so the walk goes on
          // past it. With a start at 10 and a pinned frame at 12 it ends at 11, after trying runs
          // over frames 9 and 10.
          stop = f == 0 ? mxpag - 1 : f - 1;
          stopKnown = true;
        }
      } else if (fix == 0) {
        ++usableRun;
        freeRun = 0;
      }
      if (freeRun >= npage) {
        chosen = f - npage + 1;
        takenFree = true;
        break;
      }
      if (usableRun >= npage) {
        const std::int64_t head = f - npage + 1;
        const std::int64_t stamp = rkFrame(RkCtl::TMPAG, head);
        // Only a stretch that starts on a run's head qualifies: a continuation has a negative
        // stamp and a free frame 0. That keeps the stretch from starting inside a run.
        if (stamp > 0) {
          std::int64_t age = clock - stamp;
          // The clock has wrapped since this stamp. With the clock at 5 and a stamp of JMXINT - 2
          // the age is 5 - (JMXINT - 2) + JMXINT = 7.
          if (stamp > clock) age += JMXINT;
          if (age > bestAge) {
            bestAge = age;
            chosen = head;
          }
        }
      }
      if (stopKnown && f == stop) break;
      ++f;
      if (f >= mxpag) {
        // The last frame and frame 0 are not adjacent in the pool, so no run is counted across the
        // wrap.
        f = 0;
        freeRun = 0;
        usableRun = 0;
        if (!stopKnown) {
          stop = mxpag - 1;
          stopKnown = true;
        }
      }
    }
  }

  if (chosen < 0) {
    status = -10;
    // In C++ -1 % 2 is -1, so a REPORT of -1 counts as odd and asks for the dump and the report.
    if (report % 2 != 0) {
      RKIDMP(static_cast<int>(W(RkCtl::IDUNI)), 0);
      const std::int64_t words = static_cast<std::int64_t>(npage) * kRkPageWords;
      RKERRO(-10, "RKIPAL", {static_cast<int>(std::clamp<std::int64_t>(words, -JMXINT, JMXINT))}, " ");
    }
    return;
  }
  if (!takenFree) rkWord(RkCtl::RBPAG) = static_cast<std::int32_t>(chosen + npage);

  // rkiWriteRun and rkPageOfFrame work on the current directory, so each owner is made current in
  // turn and the caller's is restored on both ways out.
  const std::int32_t saved = static_cast<std::int32_t>(W(RkCtl::CCDIR));
  // Dirty runs are written back first; a failed write leaves every frame
  // as it was (the page stays resident and dirty).
  for (std::int64_t f = chosen; f < chosen + npage; ++f) {
    const std::int32_t own = rkFrame(RkCtl::ALPAG, f);
    // Only heads are looked at, since rkiWriteRun writes the continuations along with them.
    if (own <= 0 || rkFrame(RkCtl::TMPAG, f) <= 0) continue;
    if (rkFrame(RkCtl::CDPAG, f) != RkFrameState::kDirty) continue;
    RKCURD(own);
    rkiWriteRun(f, status);
    if (status != 0) {
      RKCURD(saved);
      return;
    }
  }
  const std::int64_t clock = W(RkCtl::TIMEC);
  for (std::int64_t f = chosen; f < chosen + npage; ++f) {
    const std::int32_t own = rkFrame(RkCtl::ALPAG, f);
    if (own != 0) {
      // Occupied frames leave the count here and all NPAGE join it at the end: a run of three
      // taken from two occupied frames and one free frame raises NOPAG by 1.
      rkWord(RkCtl::NOPAG) -= 1;
      if (own > 0 && rkFrame(RkCtl::TMPAG, f) > 0) {
        RKCURD(own);
        const std::int64_t p = rkPageOfFrame(f);
        if (p >= 0) rkPageMap(p) = kRkUndefined;
      }
    }
    rkFrame(RkCtl::ALPAG, f) = owner;
    rkFrame(RkCtl::FXPAG, f) = 0;
    rkFrame(RkCtl::CDPAG, f) = state;
    rkFrame(RkCtl::TMPAG, f) = static_cast<std::int32_t>(f == chosen ? clock : -clock);
  }
  // Continuations of an evicted run that was longer than the new one.
  for (std::int64_t g = chosen + npage; g < mxpag && rkFrame(RkCtl::TMPAG, g) < 0; ++g) {
    // Left as they are, these frames would follow the new run with negative stamps, and rkTouch
    // would walk back from them to the wrong head. A one-frame request that evicts a run of three
    // frees two here.
    rkFrame(RkCtl::ALPAG, g) = 0;
    rkFrame(RkCtl::FXPAG, g) = 0;
    rkFrame(RkCtl::CDPAG, g) = RkFrameState::kFree;
    rkFrame(RkCtl::TMPAG, g) = 0;
    rkWord(RkCtl::NOPAG) -= 1;
  }
  RKCURD(saved);
  rkWord(RkCtl::NOPAG) += npage;
  first = static_cast<std::int32_t>(chosen * kRkPageWords + 1);
}

// Writes nothing back and leaves the page maps alone, so a caller that frees the head of a mapped
// run clears the map entry itself, as RKAFRM does before it reads a run again. Frames that are
// free already do not lower NOPAG a second time.
void RKIFRE(int n, int owner, std::int32_t first) {
  const std::int64_t mxpag = W(RkCtl::MXPAG);
  auto freeFrame = [](std::int64_t f) {
    if (rkFrame(RkCtl::ALPAG, f) != 0) rkWord(RkCtl::NOPAG) -= 1;
    rkFrame(RkCtl::ALPAG, f) = 0;
    rkFrame(RkCtl::FXPAG, f) = 0;
    rkFrame(RkCtl::CDPAG, f) = RkFrameState::kFree;
    rkFrame(RkCtl::TMPAG, f) = 0;
  };
  if (n == 0) {
    const std::int64_t target = owner < 0 ? -static_cast<std::int64_t>(owner) : owner;
    for (std::int64_t f = 0; f < mxpag; ++f) {
      const std::int64_t own = rkFrame(RkCtl::ALPAG, f);
      if (own != 0 && (own < 0 ? -own : own) == target) freeFrame(f);
    }
    return;
  }
  const std::int64_t f0 = rkFrameOf(first);
  for (std::int64_t f = f0; f < f0 + n && f < mxpag; ++f)
    if (f >= 0) freeFrame(f);
}

// ---- Page look-up --------------------------------------------------------------

std::int32_t RKAFRM(int& iarec, int len, int mode) {
  (void)mode;
  bool adjust = true;
  if (iarec < 0) {
    // The most negative int has no positive counterpart. For other negative values the caller's
    // variable changes sign too, so RKICAD and rkRecordIndex pass a copy.
    if (iarec == std::numeric_limits<int>::min()) RKERRO(-72, "RKAFRM", {iarec}, " ");
    iarec = -iarec;
    adjust = false;
  }
  const std::int64_t slot = W(RkCtl::CCDIR);
  if (slot <= 0) RKERRO(-71, "RKAFRM", {}, " ");
  rkWord(RkCtl::ACPAG) += 1;
  const std::int64_t w = iarec / 8;
  const std::int64_t p = w / kRkPageWords;
  const std::int64_t offset = w - kRkPageWords * p;
  const std::int64_t np = rkPagesOf(rkSlot(RkSlot::MSDIR, slot));
  if (p >= np) RKERRO(-72, "RKAFRM", {iarec}, " ");
  // Address 32801 is word 4100, hence page 1 and offset 4; with page 1 at pool index 8193 the
  // answer is 8197. A hit does not stamp the frame; RKPAGE does that.
  const std::int64_t hit = static_cast<std::int64_t>(rkPageMap(p)) + offset;
  if (rkPageMap(p) != kRkUndefined && hit >= 0) return static_cast<std::int32_t>(hit);

  rkWord(RkCtl::FLPAG) += 1;
  const int unit = rkSlot(RkSlot::UNDIR, slot);
  // A block never reaches past the end of its directory's address space.
  std::int64_t npage = len < 1 ? 1 : (static_cast<std::int64_t>(len) - 1) / kRkPageWords + 1;
  npage = std::min(npage, np - p);

  // The map entry is set only after a good read, and a failed read gives the frames back, so the
  // page map does not name frames that lack the page's contents.
  auto readRun = [&](std::int64_t pages, std::int32_t& first) -> bool {
    int status = 0;
    RKIPAL(-1, static_cast<int>(pages), static_cast<int>(slot), RkFrameState::kClean, static_cast<int>(p), first,
           status);
    if (status != 0) return false;
    int ios = 0;
    RKIPRD(unit, kRkPageWords, rkPageRecord(p), static_cast<int>(pages), first, ios);
    if (ios != 0) {
      RKIFRE(static_cast<int>(pages), static_cast<int>(slot), first);
      return false;
    }
    rkPageMap(p) = first;
    return true;
  };

  std::int32_t first = 0;
  if (!readRun(npage, first)) return kRkUndefined;
  std::int64_t result = first + offset;
  // Word 5 of a block holds its length, so the run can be fitted to it once the first page is in.
  // A guess of one page for a block of 10000 words gives 9999 / 4096 + 1 = 3 pages and a second
  // read; a guess too long frees the surplus frames. The test makes sure that word 5 lies in the
  // run just read.
  if (adjust && offset + 4 < npage * kRkPageWords) {
    const std::int64_t length = rkWord(result + 4);
    std::int64_t nb = length < 1 ? 1 : (length - 1) / kRkPageWords + 1;
    nb = std::min(nb, np - p);
    if (nb < npage) {
      RKIFRE(static_cast<int>(npage - nb), static_cast<int>(slot),
             static_cast<std::int32_t>(first + nb * kRkPageWords));
    } else if (nb > npage) {
      RKIFRE(static_cast<int>(npage), static_cast<int>(slot), first);
      // Cleared before the second read, which may fail and would otherwise leave the entry on
      // freed frames.
      rkPageMap(p) = kRkUndefined;
      if (!readRun(nb, first)) return kRkUndefined;
      result = first + offset;
    }
  }
  return static_cast<std::int32_t>(result);
}

// ---- Transfers -------------------------------------------------------------------

void RKIPRD(int unit, int nwpr, std::int64_t irec, int count, std::int64_t index, int& status) {
  transferRecords("R", unit, nwpr, irec, count, index, status);
}

void RKIPWR(int unit, int nwpr, std::int64_t irec, int count, std::int64_t index, int& status) {
  transferRecords("W", unit, nwpr, irec, count, index, status);
}

void RKIRDW(int unit, int nwpr, std::int64_t irec, std::int64_t base, std::int64_t first, std::int64_t last,
            std::span<std::int32_t> array, int& status) {
  transferWords(false, unit, nwpr, irec, base, first, last, array, status);
}

void RKIWRW(int unit, int nwpr, std::int64_t irec, std::int64_t base, std::int64_t first, std::int64_t last,
            std::span<std::int32_t> array, int& status) {
  transferWords(true, unit, nwpr, irec, base, first, last, array, status);
}

void RKIFA1(int unit, int nwpr, std::int64_t irec, std::int64_t count, int& status) {
  status = 0;
  RkCom& c = gRk;
  c.scratch.fill(0);
  std::span<std::int32_t> page(c.scratch.data(), static_cast<std::size_t>(std::clamp(nwpr, 1, kRkPageWords)));
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t rec = irec + k;
    if (rec < 1 || rec > JMXINT) {
      status = kIoRecordOutOfRange;
      return;
    }
    UXPGIO("W", unit, static_cast<int>(rec), page, static_cast<int>(page.size()), status);
    if (status != 0) return;
  }
}

void RKIADP(int unit, int npage, int wflag, std::int32_t& first, int& status) {
  first = 0;
  status = 0;
  const int slot = openSlotOfUnit(unit);
  std::int64_t last = 0;
  std::array<std::int32_t, kRkHeaderWords> header{};
  // While a directory is open on UNIT its slot holds the current last record; otherwise the number
  // comes from the LASTREC word in record 1 of the file.
  if (slot > 0) {
    last = rkSlot(RkSlot::LSTRC, slot);
  } else {
    int ios = 0;
    RKIRDW(unit, kRkPageWords, 1, 1, RkHdr::LASTREC, RkHdr::LASTREC, header, ios);
    if (ios != 0) {
      RKERRO(-13, "RKIADP", {readReportValue(ios)}, rkUnitFileName(unit));
      status = -13;
      return;
    }
    last = header[RkHdr::LASTREC - 1];
  }
  const std::int64_t newLast = last + npage;
  if (last < 1 || npage < 0 || newLast > JMXINT) {
    RKERRO(-12, "RKIADP", {kIoNoSpace}, rkUnitFileName(unit));
    status = -12;
    return;
  }
  if (wflag % 2 != 0) {
    int ios = 0;
    // The pages are written before the last record is raised, so a failed write leaves the old
    // count in force.
    RKIFA1(unit, kRkPageWords, last + 1, npage, ios);
    if (ios != 0) {
      RKERRO(-12, "RKIADP", {ios}, rkUnitFileName(unit));
      status = -12;
      return;
    }
  }
  if (slot > 0) {
    // Several directories may be open on one unit; they share the file, so each of their slots
    // gets the new last record.
    const std::int64_t mcdir = W(RkCtl::MCDIR);
    for (std::int64_t s = 1; s <= mcdir; ++s)
      if (rkSlot(RkSlot::IDDIR, s) > 0 && rkSlot(RkSlot::UNDIR, s) == unit)
        rkSlot(RkSlot::LSTRC, s) = static_cast<std::int32_t>(newLast);
  } else {
    header[RkHdr::LASTREC - 1] = static_cast<std::int32_t>(newLast);
    int ios = 0;
    // Only the one word changes: the transfer rereads record 1 and keeps its other words, so the
    // zeros in the rest of the local array do not reach the file.
    RKIWRW(unit, kRkPageWords, 1, 1, RkHdr::LASTREC, RkHdr::LASTREC, header, ios);
    if (ios != 0) {
      RKERRO(-14, "RKIADP", {ios}, rkUnitFileName(unit));
      status = -14;
      return;
    }
  }
  first = static_cast<std::int32_t>(last + 1);
}

void RKIFOP(int unit, std::string_view statusText, int nwpr, std::string_view fileName, int& status) {
  status = 0;
  ENOPDA(unit, " ", fileName, " ", statusText, nwpr, "UNFORMATTED", status);
  if (status != 0) {
    int ios = 0;
    rioClose(unit, RioDisposition::Keep, ios);
  }
  // The position of the unit table is known only after RKINIT has finished.
  if (gRk.started && unit >= 1 && unit <= kRkMaxUnit) rkWord(W(RkCtl::SLOTEND) + unit) = 0;
}

void RKIFCL(int unit, std::string_view disposition, int& status) {
  status = 0;
  UXCLSD(unit, disposition, status);
}

// ---- Dates ---------------------------------------------------------------------

void RKIDAT(FText text) {
  FixedText<11> date;
  UXDATE(date.span());
  std::string out(date.view().substr(0, 7));
  out += date.view().substr(9, 2);
  ftAssign(text, out);
}

void RKITIM(FText text) {
  FixedText<8> time;
  UXTIME(time.span());
  ftAssign(text, time.view());
}

std::string rkTimeStamp() {
  FixedText<9> date;
  FixedText<8> time;
  RKIDAT(date.span());
  RKITIM(time.span());
  return std::string(date.view()) + " " + std::string(time.view());
}

}  // namespace liskavor
