// Records and the allocation of their blocks.
#include "database/rkrec.h"

#include <algorithm>
#include <cstring>

#include "database/rkcom.h"
#include "database/rkerr.h"
#include "database/rkkey.h"
#include "database/rkpage.h"
#include "database/rkpool.h"
#include "database/rktab.h"

namespace liskavor {

namespace {

std::int32_t& W(std::int64_t k) { return rkWord(k); }

int checkLevel() { return static_cast<int>(W(RkCtl::ICHCK)); }

void needCurrent(const char* routine) {
  if (W(RkCtl::CCDIR) <= 0) RKERRO(-71, routine, {}, " ");
}

// The generation that follows G (7 and 0 are followed by 1).
int nextGeneration(int g) { return g >= 1 && g < 7 ? g + 1 : 1; }

// Word K (from 1) of the block at ADDRESS, fetched afresh.
std::int32_t blockWord(int address, int k) { return W(rkRecordIndex(address, "RKIDLB") + k - 1); }
// Fetches, writes and marks dirty in one go, because RKPAGE marks nothing once the page has left
// memory.
void setBlockWord(int address, int k, std::int32_t value) {
  W(rkRecordIndex(address, "RKIDLB") + k - 1) = value;
  RKPAGE(kRkDirty, address);
}

// Takes the free block ADDRESS out of the ring: its neighbours are linked
// to each other. True when it was alone.
bool ringUnlink(int address) {
  // Words 2 and 3 of a free block are its previous and next neighbour. In a ring of two both calls
  // below change the same block, which ends up linked to itself. IADEL and the counters are the
  // caller's to adjust.
  const std::int32_t prev = blockWord(address, 2);
  const std::int32_t next = blockWord(address, 3);
  if (next == address) return true;
  setBlockWord(prev, 3, next);
  setBlockWord(next, 2, prev);
  return false;
}

// A free neighbour leaves the ring while a release joins it.
void ringDropNeighbour(int address) {
  const std::int32_t prev = blockWord(address, 2);
  const bool alone = ringUnlink(address);
  if (rkDct(RkDct::IADEL) == address) rkDct(RkDct::IADEL) = alone ? -1 : prev;
}

// The field chain of table T: from IFFLD along INFLD while the fields are
// the table's own.
template <typename F>
void forEachField(int t, F f) {
  const int mxfld = static_cast<int>(rkDct(RkDct::MXFLD));
  int id = rkTab(t, RkTabW::IFFLD);
  for (int guard = 0; id >= 1 && id <= mxfld && guard < mxfld; ++guard) {
    if (rkFld(id, RkFldW::IDTBF) != t) break;
    f(id);
    id = rkFld(id, RkFldW::INFLD);
  }
}

// The words of a variable-length area of N elements for each kind, and its
// size in bytes as the running offset of the record layout counts it.
std::int64_t areaWords(int kind, std::int64_t n, std::int64_t e) {
  // Rounds up to words of 4 bytes: three JDARV elements take 23 / 4 + 1 = 6 words, a JCVAV area of
  // ten takes 9 / 4 + 1 = 3. With N = 0 the JRARV, JDARV and JCVAV cases still give one word,
  // since -1 / 4 is 0.
  switch (kind) {
    case JIARV:
    case JAARV:
      return n;
    case JRARV:
      return (4 * n - 1) / 4 + 1;
    case JDARV:
      return (8 * n - 1) / 4 + 1;
    case JCVAV:
      return (n - 1) / 4 + 1;
    case JCAVF:
      return ((e - 1) / 4 + 1) * n;
    default:
      return n;
  }
}
std::int64_t areaBytes(int kind, std::int64_t n, std::int64_t e) {
  switch (kind) {
    case JDARV:
      return 8 * n;
    case JCVAV:
      return 4 * ((n - 1) / 4 + 1);
    case JCAVF:
      return 4 * ((e - 1) / 4 + 1) * n;
    default:
      return 4 * n;
  }
}

// Stores count, -1 and offset in the element type of the area, so a JDARV header fills six words
// and the others three. The bits of the reals are copied, since plain assignment would turn them
// into integers.
void writeHeader(std::int64_t at, int kind, std::int64_t n, std::int64_t off) {
  if (kind == JRARV) {
    const float v[3] = {static_cast<float>(n), -1.0f, static_cast<float>(off)};
    std::memcpy(&W(at), &v[0], 4);
    std::memcpy(&W(at + 1), &v[1], 4);
    std::memcpy(&W(at + 2), &v[2], 4);
  } else if (kind == JDARV) {
    const double v[3] = {static_cast<double>(n), -1.0, static_cast<double>(off)};
    std::int32_t words[6];
    std::memcpy(words, v, sizeof v);
    for (int k = 0; k < 6; ++k) W(at + k) = words[k];
  } else {
    W(at) = static_cast<std::int32_t>(n);
    W(at + 1) = -1;
    W(at + 2) = static_cast<std::int32_t>(off);
  }
}

// Adds a new record to its table's key indexes; a failure takes the record
// out again, so that the caller sees IAREC -1 and nothing left behind.
void joinKeys(int idtab, int& iarec, int& status) {
  const int nokey = rkTab(idtab, RkTabW::NOKEY);
  if (nokey <= 0) return;
  const std::int32_t index = rkRecordIndex(iarec, "RKRECN");
  RKIKYA(nokey, idtab, rkRca(idtab, RkRcaW::NOREC), index, iarec, status);
  if (status == 0) return;
  // The record leaves the chain before its block is released, because RKIDLB puts ring links over
  // the chain links in words 2 and 3. The index is looked up again each time, as the calls in
  // between may have moved the page.
  RKIRCD(idtab, rkRecordIndex(iarec, "RKRECN"), iarec);
  RKIDLB(rkRecordIndex(iarec, "RKRECN"), iarec);
  iarec = -1;
}

}  // namespace

// The index holds only while the page stays resident: a later look-up may evict it unless it is
// pinned, so callers fetch it again after other records have been touched.
std::int32_t rkRecordIndex(int iarec, const char* routine) {
  const std::int64_t w = static_cast<std::int64_t>(iarec) / 8;
  const std::int64_t p = w / kRkPageWords;
  // The resident case is the hot path of every key search: read the
  // control words straight from the block, each index checked once.
  const auto& ia = rkcom().ia;
  const std::int32_t* words = ia.data();
  const auto size = static_cast<std::int64_t>(ia.size());
  const std::int64_t slot = words[RkCtl::CCDIR];
  if (iarec > 0 && slot > 0) {
    const std::int64_t msWord = static_cast<std::int64_t>(words[RkSlot::MSDIR]) + slot;
    const std::int64_t mapWord = static_cast<std::int64_t>(words[RkCtl::OFCMA]) + p;
    if (msWord > 0 && msWord < size && p < rkPagesOf(words[msWord]) && mapWord > 0 && mapWord < size) {
      const std::int32_t map = words[mapWord];
      if (map != kRkUndefined) return static_cast<std::int32_t>(map + (w - p * kRkPageWords));
    }
  }
  int address = iarec;
  const std::int32_t index = RKAFRM(address, 0, 0);
  if (index == kRkUndefined || !rkInBlock(index)) {
    RKERRO(-40, routine, {iarec, static_cast<int>(p)}, " ");
  }
  return index;
}

// ---- Allocation --------------------------------------------------------------------

void RKIDAL(int idtab, int& length, std::int32_t& index, int& iarec, int& status) {
  (void)idtab;
  index = kRkUndefined;
  iarec = -1;
  status = 0;
  // At least 6 words hold the five header words and the closing address; an even size keeps SZDIR
  // even, which is checked below; more than a page becomes whole pages. So 3 gives 6, 7 gives 8
  // and 5000 gives 8192.
  std::int64_t n = length < 6 ? 6 : length;
  if (n % 2 != 0) ++n;
  if (n > kRkPageWords) n = ((n - 1) / kRkPageWords + 1) * kRkPageWords;

  // Next fit in the free ring, only when its largest block may serve.
  if (rkDct(RkDct::IADEL) != -1 && rkDct(RkDct::MXDEL) >= n) {
    // MXDEL is an upper bound: releases can raise it, and a full round without a fit sets it to
    // the largest block seen, so later requests above that skip the ring.
    const int head = rkDct(RkDct::IADEL);
    int at = head;
    std::int64_t largest = 0;
    do {
      const std::int32_t fi = rkRecordIndex(at, "RKIDAL");
      const std::int64_t b = W(fi + 4);
      const int next = W(fi + 2);
      if (b >= n && (b <= kRkPageWords || n > kRkPageWords)) {
        if (W(fi) > 0) RKERRO(-3, "RKIDAL", {at, 0}, " ");
        const std::int64_t r = b - n;
        const std::int64_t wa = at / 8;
        // The new generation makes the block's former address stale, as the first word will no
        // longer match it. Address 8193, word 1024 in generation 1, comes back as 8194; generation
        // 7 is followed by 1.
        const int generation = nextGeneration(at % 8);
        // A small remainder goes with the block. For 60 words out of 100 the 40 left are fewer
        // than the request, so the caller gets all 100 and LENGTH says so; out of 200 the block is
        // split if SZMIN is at most 140.
        if (r < rkDct(RkDct::SZMIN) || r < n) {
          const bool alone = ringUnlink(at);
          if (alone) {
            rkDct(RkDct::IADEL) = -1;
            rkDct(RkDct::SDDIR) = 0;
            rkDct(RkDct::NDDIR) = 0;
            rkDct(RkDct::MXDEL) = 0;
          } else {
            rkDct(RkDct::IADEL) = next;
            rkDct(RkDct::SDDIR) -= static_cast<std::int32_t>(b);
            rkDct(RkDct::NDDIR) -= 1;
          }
          length = static_cast<int>(b);
          iarec = static_cast<int>(8 * wa + generation);
          index = rkRecordIndex(at, "RKIDAL");
          return;
        }
        // Split: the free block keeps its first R words.
        W(fi + 4) = static_cast<std::int32_t>(r);
        // The start stays put, so the ring links remain valid and NDDIR does not change; length
        // and closing word are renewed for the shorter block.
        W(fi + r - 1) = -at;
        rkDct(RkDct::IADEL) = at;
        rkDct(RkDct::SDDIR) -= static_cast<std::int32_t>(n);
        RKPAGE(kRkDirty, at);
        if (r >= kRkPageWords) {
          if (r % kRkPageWords != 0 || (fi - 1) % kRkPageWords != 0) {
            RKERRO(-3, "RKIDAL", {at, static_cast<int>(r)}, " ");
          }
          const std::int64_t p = wa / kRkPageWords;
          // The tail becomes a run of its own and needs a page map entry, a record number and a
          // positive stamp on its first frame, which was a continuation until now. Cutting one
          // page off three at page 5 leaves r = 8192, so the tail is page 7 and its record is the
          // first one plus 2.
          const std::int64_t q = (wa + r) / kRkPageWords;
          rkPageMap(q) = static_cast<std::int32_t>(fi + r);
          const std::int32_t record = rkPageRecord(p);
          rkPageRecord(q) = record < 0 ? record : static_cast<std::int32_t>(record + r / kRkPageWords);
          const std::int64_t f = rkFrameOf(fi + r);
          rkFrame(RkCtl::TMPAG, f) = W(RkCtl::TIMEC);
          rkFrame(RkCtl::CDPAG, f) = RkFrameState::kDirty;
        }
        length = static_cast<int>(n);
        iarec = static_cast<int>(8 * (wa + r) + generation);
        index = static_cast<std::int32_t>(fi + r);
        return;
      }
      largest = std::max(largest, b);
      at = next;
    } while (at != head);
    rkDct(RkDct::MXDEL) = static_cast<std::int32_t>(largest);
  }

  // At the high-water mark.
  std::int64_t d = rkDct(RkDct::SZDIR);
  if (d % 2 != 0) RKERRO(-3, "RKIDAL", {static_cast<int>(d), 2}, " ");
  const std::int64_t slot = W(RkCtl::CCDIR);
  const std::int64_t msdir = rkSlot(RkSlot::MSDIR, slot);
  // Fits when the page at the high-water mark is already begun and the block ends on it. At d =
  // 4000, 90 words end at 4089 on page 0, while 100 would end at 4099 on page 1.
  const bool fitsHere = n <= kRkPageWords && d % kRkPageWords != 0 && (d + n - 1) / kRkPageWords == d / kRkPageWords;
  if (!fitsHere) {
    if (d % kRkPageWords != 0) {
      // The rest of the page becomes a free block of its own.
      const std::int64_t rest = kRkPageWords - d % kRkPageWords;
      // The rest is dressed up as a live block, with its address at both ends and its length in
      // word 5, because RKIDLB reads these to release it and to join it to a free block before it.
      const int address = static_cast<int>(8 * d + 1);
      const std::int32_t ri = rkRecordIndex(address, "RKIDAL");
      W(ri) = address;
      W(ri + 4) = static_cast<std::int32_t>(rest);
      W(ri + rest - 1) = address;
      d += rest;
      rkDct(RkDct::SZDIR) = static_cast<std::int32_t>(d);
      RKIDLB(ri, address);
    }
    if (d + n - 1 >= msdir) {
      RKERRO(-9, "RKIDAL", {static_cast<int>(n), static_cast<int>(msdir)}, " ");
      status = -9;
      return;
    }
    const std::int64_t npage = (n - 1) / kRkPageWords + 1;
    const std::int64_t p = d / kRkPageWords;
    std::int32_t first = 0;
    RKIPAL(-1, static_cast<int>(npage), static_cast<int>(slot), RkFrameState::kDirty, static_cast<int>(p), first,
           status);
    if (status != 0) return;
    for (std::int64_t k = 0; k < npage * kRkPageWords; ++k) W(first + k) = kRkUndefined;
    std::int32_t record = kRkUndefined;
    const int unit = rkSlot(RkSlot::UNDIR, slot);
    if (unit > 0) {
      // The file is extended before the page map names the run and SZDIR moves past it, so on
      // failure freeing the frames is enough to drop the new pages.
      RKIADP(unit, static_cast<int>(npage), 1, record, status);
      if (status != 0) {
        RKIFRE(static_cast<int>(npage), static_cast<int>(slot), first);
        return;
      }
    }
    rkPageMap(p) = first;
    rkPageRecord(p) = record;
    rkTouch(rkFrameOf(first));
  }
  if (n <= kRkPageWords) {
    // A remainder of the page below SZMIN or below N is added to the block: 3000 words on a new
    // page leave 1096, so the block takes all 4096.
    const std::int64_t h = kRkPageWords - ((d + n) % kRkPageWords);
    if (h != kRkPageWords && (h < rkDct(RkDct::SZMIN) || h < n)) n += h;
  }
  rkDct(RkDct::SZDIR) = static_cast<std::int32_t>(d + n);
  iarec = static_cast<int>(8 * d + 1);
  length = static_cast<int>(n);
  index = rkRecordIndex(iarec, "RKIDAL");
}

// ---- Release ----------------------------------------------------------------------------

void RKIDLB(std::int32_t index, int iarec) {
  (void)index;
  const int a = iarec;
  // Brings the page in, since RKPAGE pins nothing when the page is absent.
  rkRecordIndex(a, "RKIDLB");
  RKPAGE(kRkPin, a);
  // The frame is pinned now: the pool index holds for the whole release.
  const std::int32_t pi = rkRecordIndex(a, "RKIDLB");
  const std::int64_t f = W(pi + 4);
  const std::int64_t wa = a / 8;
  int carried = a;
  std::int32_t ci = pi;
  std::int64_t length = f;
  int joined = 0;
  auto fail = [&](int v1, int v2) {
    RKPAGE(kRkUnpinDirty, a);
    RKERRO(-3, "RKIDLB", {v1, v2}, " ");
  };

  // Longer blocks cover whole pages and share them with no neighbour. Joining is therefore for
  // blocks of up to a page and stays within that page, which the pin holds.
  if (f <= kRkPageWords) {
    if (wa % kRkPageWords != 0) {
      // The word before the block closes the previous one and holds its address, negated when it
      // is free. Before it is used it must point into the same page and match that block's first
      // word.
      const std::int32_t b = W(pi - 1);
      const int absB = b < 0 ? -b : b;
      if (absB / 8 >= wa || absB / 8 < wa - (wa % kRkPageWords)) return fail(b, b);
      const std::int32_t bi = rkRecordIndex(absB, "RKIDLB");
      if (W(bi) != b) return fail(W(bi), b);
      if (b < 0) {
        ringDropNeighbour(absB);
        W(bi + 4) += static_cast<std::int32_t>(f);
        W(pi) = -a;
        carried = absB;
        ci = bi;
        length = W(bi + 4);
        ++joined;
      }
    }
    // A following block exists unless this one ends at the page's end or at SZDIR. Its first word
    // must name word END.
    const std::int64_t end = carried / 8 + length;
    if (end % kRkPageWords != 0 && end != rkDct(RkDct::SZDIR)) {
      const std::int32_t h = W(ci + length);
      const int absH = h < 0 ? -h : h;
      if (absH / 8 != end) return fail(h, static_cast<int>(8 * end));
      if (h < 0) {
        const std::int64_t hl = W(ci + length + 4);
        ringDropNeighbour(absH);
        W(ci + length - 1) = -a;
        length += hl;
        W(ci + 4) = static_cast<std::int32_t>(length);
        ++joined;
      }
    }
  }

  W(ci) = -carried;
  W(ci + length - 1) = -carried;
  const int head = rkDct(RkDct::IADEL);
  if (head == -1) {
    W(ci + 1) = carried;
    W(ci + 2) = carried;
  } else {
    // The block goes in just after the ring's head. When the head is alone, AFTER is the head
    // itself and both of its links are set to the new block.
    const std::int32_t after = blockWord(head, 3);
    W(ci + 1) = head;
    W(ci + 2) = after;
    setBlockWord(head, 3, carried);
    setBlockWord(after, 2, carried);
  }
  rkDct(RkDct::IADEL) = carried;
  // Joined neighbours were counted already, so only F is added. Joining both sides turns two free
  // blocks and the released one into a single block: NDDIR changes by 1 - 2 = -1.
  rkDct(RkDct::SDDIR) += static_cast<std::int32_t>(f);
  rkDct(RkDct::NDDIR) += 1 - joined;
  rkDct(RkDct::MXDEL) = std::max<std::int32_t>(rkDct(RkDct::MXDEL), static_cast<std::int32_t>(length));
  RKPAGE(kRkUnpinDirty, a);
}

// ---- Table chains ----------------------------------------------------------------------

void RKIRCA(int idtab, int length, std::int32_t index, int iarec) {
  (void)index;
  const std::int32_t pi = rkRecordIndex(iarec, "RKIRCA");
  const int last = rkRca(idtab, RkRcaW::IALST);
  W(pi) = iarec;
  W(pi + 1) = last;
  W(pi + 2) = -1;
  W(pi + 3) = idtab;
  W(pi + 4) = length;
  W(pi + length - 1) = iarec;
  RKPAGE(kRkDirty, iarec);
  if (last != -1) {
    RKPAGE(kRkPin, iarec);
    W(rkRecordIndex(last, "RKIRCA") + 2) = iarec;
    RKPAGE(kRkDirty, last);
    RKPAGE(kRkUnpin, iarec);
  } else {
    rkRca(idtab, RkRcaW::IAFST) = iarec;
  }
  rkRca(idtab, RkRcaW::NOREC) += 1;
  rkRca(idtab, RkRcaW::IALST) = iarec;
  rkRca(idtab, RkRcaW::SZREC) += length;
}

void RKIRCD(int idtab, std::int32_t index, int iarec) {
  (void)index;
  const std::int32_t pi = rkRecordIndex(iarec, "RKIRCD");
  const int own = W(pi + 3);
  if (own != idtab) RKERRO(-76, "RKIRCD", {idtab, iarec, own}, " ");
  // Links are copied out first, because mending the neighbours may bring other pages in and move
  // this one out.
  const int prev = W(pi + 1);
  const int next = W(pi + 2);
  rkRca(idtab, RkRcaW::NOREC) -= 1;
  rkRca(idtab, RkRcaW::SZREC) -= W(pi + 4);
  rkRca(idtab, RkRcaW::NDREC) += 1;
  if (rkRca(idtab, RkRcaW::NOREC) == 0) {
    rkRca(idtab, RkRcaW::IAFST) = -1;
    rkRca(idtab, RkRcaW::IALST) = -1;
  } else if (rkRca(idtab, RkRcaW::IAFST) == iarec) {
    rkRca(idtab, RkRcaW::IAFST) = next;
  } else if (rkRca(idtab, RkRcaW::IALST) == iarec) {
    rkRca(idtab, RkRcaW::IALST) = prev;
  }
  if (prev != -1) setBlockWord(prev, 3, next);
  if (next != -1) setBlockWord(next, 2, prev);
}

void RKIRCI(int idtab, std::int32_t index) {
  forEachField(idtab, [&](int id) {
    const int kind = rkFld(id, RkFldW::KDFLD);
    const std::int64_t at = index + rkFld(id, RkFldW::IOFLD);
    if (kind == JAVAR) {
      W(at) = -1;
    } else if (kind == JAARF) {
      for (std::int64_t k = 0; k < rkFld(id, RkFldW::LAFLD); ++k) W(at + k) = -1;
    } else if (kind == JAARV) {
      // Count and offset come from the header that RKRECV writes, so the headers must be in place
      // before this runs.
      const std::int64_t n = W(at);
      const std::int64_t off = W(at + 2);
      for (std::int64_t k = 0; k < n; ++k) W(at + off + k) = -1;
    }
  });
}

// ---- Records -------------------------------------------------------------------------------

void RKRECN(int idtab, int& iarec, int& status) {
  status = 0;
  iarec = -1;
  needCurrent("RKRECN");
  if (checkLevel() == 5) {
    RKICTB(1, idtab, status);
    if (rkTab(idtab, RkTabW::ILTAB) < 0) RKERRO(-81, "RKRECN", {idtab}, " ");
  }
  const std::int64_t l = rkTab(idtab, RkTabW::ILTAB);
  // ILTAB is the fixed size in bytes; one word is added for the closing address. 42 bytes give 41
  // / 4 + 2 = 12 words, which RKIDAL may raise.
  int length = static_cast<int>((l - 1) / 4 + 2);
  std::int32_t index = 0;
  RKIDAL(idtab, length, index, iarec, status);
  if (status != 0) return;
  RKIRCA(idtab, length, index, iarec);
  if (rkTab(idtab, RkTabW::INIST) == JINIT) {
    const std::int32_t pi = rkRecordIndex(iarec, "RKRECN");
    for (int k = 6; k <= length - 1; ++k) W(pi + k - 1) = 0;
    RKIRCI(idtab, pi);
    RKPAGE(kRkDirty, iarec);
  }
  joinKeys(idtab, iarec, status);
}

void RKRECV(int idtab, int nvfld, std::span<const int> aszfld, std::span<const int> aidfld, int& iarec, int& status) {
  status = 0;
  iarec = -1;
  needCurrent("RKRECV");
  // The lists are never read beyond what the caller owns.
  const auto listed = static_cast<std::size_t>(std::max(nvfld, 0));
  if (listed > aszfld.size() || listed > aidfld.size()) {
    RKERRO(-86, "RKRECV", {nvfld, static_cast<int>(std::min(aszfld.size(), aidfld.size()))}, " ");
  }
  if (checkLevel() == 5) {
    RKICTB(1, idtab, status);
    if (rkTab(idtab, RkTabW::ILTAB) > 0) RKERRO(-82, "RKRECV", {idtab}, " ");
    if (nvfld != rkTab(idtab, RkTabW::IVFLD)) RKERRO(-86, "RKRECV", {nvfld, rkTab(idtab, RkTabW::IVFLD)}, " ");
    for (std::size_t i = 0; i < listed; ++i) {
      const int id = aidfld[i];
      int st = 0;
      RKICFL(1, id, st);
      if (!rkKindIsVariable(rkFld(id, RkFldW::KDFLD))) RKERRO(-83, "RKRECV", {id}, " ");
      if (rkFld(id, RkFldW::IDTBF) != idtab) RKERRO(-84, "RKRECV", {id, idtab}, " ");
      if (aszfld[i] < 0) RKERRO(-85, "RKRECV", {static_cast<int>(i + 1), aszfld[i], id}, " ");
      for (std::size_t j = 0; j < i; ++j) {
        if (aidfld[j] == id) RKERRO(-87, "RKRECV", {id, static_cast<int>(j + 1), static_cast<int>(i + 1)}, " ");
      }
    }
  }
  const std::int64_t l = -static_cast<std::int64_t>(rkTab(idtab, RkTabW::ILTAB));
  std::int64_t words = (l - 1) / 4 + 2;
  // The first pass only adds up sizes, in bytes here and in words for the block. From 44 bytes on,
  // a JDARV area must start at 48, which costs one padding word. The second pass has to place the
  // areas by the same rounding, or they could overrun the block.
  std::int64_t running = l;
  for (std::size_t i = 0; i < listed; ++i) {
    const int id = aidfld[i];
    const int kind = rkFld(id, RkFldW::KDFLD);
    if (!rkKindIsVariable(kind)) RKERRO(-2, "RKRECV", {}, " ");
    const std::int64_t n = std::max(aszfld[i], 0);
    const std::int64_t e = rkFld(id, RkFldW::LSFLD);
    running = (running + 3) / 4 * 4;
    if (kind == JDARV && running % 8 != 0) {
      running += 4;
      words += 1;
    }
    words += areaWords(kind, n, e);
    running += areaBytes(kind, n, e);
  }
  if (words > kRkDirSizeLimitHalf) {
    RKERRO(-9, "RKRECV", {JMXINT, static_cast<int>(rkSlot(RkSlot::MSDIR, W(RkCtl::CCDIR)))}, " ");
    status = -9;
    return;
  }
  int length = static_cast<int>(words);
  std::int32_t index = 0;
  RKIDAL(idtab, length, index, iarec, status);
  if (status != 0) return;
  RKIRCA(idtab, length, index, iarec);
  const std::int32_t pi = rkRecordIndex(iarec, "RKRECV");
  const bool clear = rkTab(idtab, RkTabW::INIST) == JINIT;
  if (clear) {
    for (std::int64_t k = 6; k <= length - 1; ++k) W(pi + k - 1) = 0;
  }
  running = l;
  for (std::size_t i = 0; i < listed; ++i) {
    const int id = aidfld[i];
    const int kind = rkFld(id, RkFldW::KDFLD);
    const std::int64_t n = std::max(aszfld[i], 0);
    const std::int64_t e = rkFld(id, RkFldW::LSFLD);
    const std::int64_t size = kind == JDARV ? 8 : 4;
    running = (running + size - 1) / size * size;
    const std::int64_t io = rkFld(id, RkFldW::IOFLD);
    // IOFLD counts in elements of the area's own size, and the offset runs from the header's first
    // element. For a JDARV field with IOFLD 3 and data at byte 48 the header starts 6 words in and
    // the offset is 48 / 8 - 3 = 3.
    writeHeader(pi + io * (size / 4), kind, n, running / size - io);
    running += areaBytes(kind, n, e);
  }
  if (clear) RKIRCI(idtab, pi);
  RKPAGE(kRkDirty, iarec);
  joinKeys(idtab, iarec, status);
}

void RKRECD(int idtab, int iarec) {
  needCurrent("RKRECD");
  const int level = checkLevel();
  if (level < 1 || level > 5) RKERRO(-2, "RKRECD", {}, " ");
  int status = 0;
  if (level == 5) RKICTB(1, idtab, status);
  if (level >= 2) RKICAD(idtab, iarec, status);
  rkRecordIndex(iarec, "RKRECD");
  RKPAGE(kRkPin, iarec);
  const int nokey = rkTab(idtab, RkTabW::NOKEY);
  // Keys go first, while the record's fields are still whole; the chain follows, and the release,
  // which overwrites the links, comes last.
  if (nokey > 0) RKIKYD(true, nokey, idtab, rkRca(idtab, RkRcaW::NOREC), iarec);
  RKIRCD(idtab, rkRecordIndex(iarec, "RKRECD"), iarec);
  RKIDLB(rkRecordIndex(iarec, "RKRECD"), iarec);
  RKPAGE(kRkUnpinDirty, iarec);
}

void RKADAD(int idtab, int jdirct, int& iarec) {
  needCurrent("RKADAD");
  const int level = checkLevel();
  if (level < 1 || level > 5) RKERRO(-2, "RKADAD", {}, " ");
  int status = 0;
  if (level == 5) RKICTB(1, idtab, status);
  if (level >= 2 && iarec != -1) RKICAD(idtab, iarec, status);
  if (jdirct != JALLNX && jdirct != JALLPV) {
    RKERRO(-89, "RKADAD", {jdirct}, " ");
    jdirct = JALLNX;
  }
  // Passing -1 starts at either end of the chain, and -1 comes back after the last record or for
  // an empty table.
  if (iarec == -1) {
    iarec = rkRca(idtab, jdirct == JALLNX ? RkRcaW::IAFST : RkRcaW::IALST);
    return;
  }
  iarec = W(rkRecordIndex(iarec, "RKADAD") + (jdirct == JALLNX ? 2 : 1));
}

bool RKRECQ(int iarec, int idtab) {
  if (iarec == -1) return false;
  const std::int64_t slot = W(RkCtl::CCDIR);
  if (slot <= 0) return false;
  // Tested before RKAFRM, which reports an error for a page past the end. At check level 1 the
  // answer is true without a look at the record's words.
  if (iarec <= 0 || iarec / 8 / kRkPageWords >= rkPagesOf(rkSlot(RkSlot::MSDIR, slot))) {
    return checkLevel() == 1;
  }
  int address = iarec;
  const std::int32_t index = RKAFRM(address, 0, 0);
  if (checkLevel() == 1) return true;
  if (index == kRkUndefined || !rkInBlock(index) || !rkInBlock(index + 3)) return false;
  if (idtab > 0 && W(index + 3) != idtab) return false;
  return W(index) == iarec;
}

}  // namespace liskavor
